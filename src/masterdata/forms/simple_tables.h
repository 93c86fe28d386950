#pragma once
// The windows of the simple master tables (employees, projects, work kinds, suppliers,
// machines, company units, cost centres, cost kinds): each a master-data window on one
// table with its detail boxes and list columns, the employee and machine windows with a
// tariff look-up box.

#include "masterdata/forms/frmstamgegevens.h"

#include <string>
#include <vector>

namespace tarnok {

struct simple_field
{
    std::string field, details, list; // list empty: not a list column
};

struct simple_table
{
    std::string form;    // "frmmedewerker"
    std::string object;  // window object name
    std::string caption; // window caption
    std::string table;   // table file stem and alias
    bool buffered = true;
    bool tariff = false; // a tariff look-up box on `tarief_gr`
    std::vector<simple_field> fields{};
    std::vector<std::string> list_order{}; // list columns in this order; empty: field order
};

// The eight windows, as the master-data menu opens them.
const std::vector<simple_table>& simple_tables();

class frmsimpel : public frmstamgegevens
{
    Q_OBJECT
public:
    frmsimpel(kelm& menus, stam_env env, const simple_table& layout, QWidget* parent = nullptr);
};

} // namespace tarnok
