#pragma once
// What the tariff and work-package importers write into one calculation set: elements
// into `tari`, build-up rows into `pm`, each existence test through `oapp.data`. Values
// are checked against the fields before anything is written, so that a figure that does
// not fit skips its row instead of stopping the import halfway.

#include "imports/import_env.h"
#include "platform/text/date.h"
#include "platform/xbase/value.h"

#include <string>
#include <utility>
#include <vector>

namespace xbase {
class table;
}

namespace tarnok {

// Field name and value; fields the table lacks are passed over.
using row_values = std::vector<std::pair<std::string, xbase::value>>;

// Whether every number of `values` fits its numeric field of `t`.
bool fits(const xbase::table& t, const row_values& values);
// Appends a row holding `values`.
void append_row(xbase::table& t, const row_values& values);

struct element_row
{
    std::string level = "00";
    std::string number, description, unit;
    double bedrag = 0, bedragex = 0, opslag = 0, hoeveelhd = 0, pr_intern = 0;
    int kop = 0;
    int type = 0;
    // Left as the blank row has them unless given.
    int btw_code = 0;
    double prijsindex = 0;
    text::date datum;
};

struct link_row
{
    std::string composite, component;
    std::string level = "01", component_level = "00";
    double hoeveelhd = 0, productie = 0, hvrtarief = 0;
    double omr_factor = 0; // older link tables only; 0: left blank
    double prod_kader = 0; // 0: left blank
    std::string description{};
};

row_values values_of(double set, const element_row& e);
row_values values_of(double set, const link_row& l);

class set_writer
{
public:
    set_writer(const import_env& env, double set);

    // `oapp.data.zoekelement` on the set, the level and the number as `nummer` holds it
    // (cut to 22 characters); `tari` then stands on it.
    bool exists(const std::string& level, const std::string& number);
    void insert(const element_row& e);
    void link(const link_row& l);
    // The element's net and gross price, when it is found and the price fits.
    void set_price(const std::string& level, const std::string& number, double price);

    long skipped = 0; // rows whose figures did not fit

private:
    const import_env& env_;
    double set_;
};

} // namespace tarnok
