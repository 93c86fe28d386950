#pragma once
// The work table `ukraw` of the dialog's own post-calculation (`nacalculatie2`): per tariff,
// per item or per work kind, the registered quantities and actual costs of the hours
// registration of the document's project within the range.

#include <filesystem>
#include <string>

namespace xbase {
class session;
}

namespace tarnok {

class admi;
class master_data;
class calc_interface;
struct settings;
struct report_context;

// What the work table reads besides the options object and the range.
struct postcalc_sources
{
    std::string ukrs_project; // the document's hours-registration project code
    int tarieveninbestek = 1;
    int admi_ukakwr = 0;      // 0: the site costs are a percentage
    std::string valuta_short; // the document's currency short name
    // The print copies of the document table (order zp1) and the administration table.
    std::string zp_alias = "zp", admi_alias = "admi";
    std::filesystem::path ukrb; // the hours registration's table file
    master_data* data = nullptr;
    xbase::session* tari_session = nullptr; // where the master data keeps `tari`; null: the print's
    calc_interface* calc = nullptr;
    std::filesystem::path temp_folder;
    std::string username;
};

// What the revenue step left: the items earned in the range (up to its end less before
// it) and the site-cost percentage; 0 without a résumé.
struct postcalc_earned
{
    double items = 0, percuitvoering = 0;
};

// Makes `ukraw` afresh in the layout of `nc_afdruk` and fills it for the range of the
// administration object (none set: every registration), and leaves its file in the
// print-run values. A half-built table is deleted when a step throws.
void fill_postcalc_table(xbase::session& s, const postcalc_sources& src, const settings& options,
                         const admi& range, report_context& run,
                         const postcalc_earned& earned = {});

} // namespace tarnok
