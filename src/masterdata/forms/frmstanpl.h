#pragma once
// `frmstanpl`, the index codes (`stanpl`, table stanpl50) and monthly index figures
// (table stanpl51) of the price-risk scheme: codes on the Details page, the figures of the
// chosen code, year and month on the list. Both tables are edited unbuffered.

#include "masterdata/forms/frmstamgegevens.h"

#include <filesystem>
#include <string>

class QComboBox;

namespace tarnok {

class frmstanpl : public frmstamgegevens
{
    Q_OBJECT
public:
    // The table the window cannot do without, when one is missing; empty when both are there.
    static std::string missing_table(const std::filesystem::path& data_folder);

    frmstanpl(kelm& menus, stam_env env, QWidget* parent = nullptr);

    void cmdNew() override;
    void cmdDelete() override;
    void refresh() override;
    // Clears the three selectors ("*").
    void clear_selectors();

    QComboBox *cboIndexcode = nullptr, *cboJaar = nullptr, *cboMaand = nullptr;

protected:
    // The year 1995 to 2035, the month 1 to 12, the figure as "999.9".
    bool accept_value(const std::string& field, const std::string& typed) override;

private:
    void apply_filter();
    void fill_years();
    bool on_list() const;
};

} // namespace tarnok
