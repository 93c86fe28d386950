#pragma once
// The print options of the estimate reports (`tarieven`, `tarievensamenvatting`,
// `samenvatting`, `budget`, `controlecalc`, `dekking`, `kostenoverzichtvorad`) without
// their widgets: what each page starts from, the tariff breakdowns with the orientation
// they force, the VAT boxes of the summary, and what "Afdrukken" hands on and stores. All
// keys are in group "algemeen".

#include <string>
#include <utility>
#include <vector>

namespace tarnok {

struct settings;
class option_store;

struct tariff_breakdown
{
    const char* caption;
    const char* code;
    bool landscape;
};
// The breakdowns of the list; the last three only in the ERP customer mode.
std::vector<tariff_breakdown> tariff_breakdowns(bool issap);

// The page "Tarieven": "Calculatieset:" (descriptions and their numbers, 9999 for all) and
// the breakdown list, with "Aantal cijfers:" shown only for the chapters.
struct tariff_page
{
    std::vector<std::pair<std::string, int>> calcsets;
    std::vector<tariff_breakdown> breakdowns;
    int calcset = 0, breakdown = 0;
    bool digits_shown = false;
    void choose_breakdown(int index);
};

// `calcsets` are the calculation sets in the order of their numbers: description, number.
void open_report(const std::string& kind, settings& o, tariff_page& page, option_store& store,
                 bool issap, const std::vector<std::pair<std::string, int>>& calcsets);
// The kind's steps before its page layout is stored, and those after.
void save_report(const std::string& kind, settings& o, const tariff_page& page,
                 option_store& store);
void after_report_layout(const std::string& kind, settings& o);

// "BTW afdrukken" and "BTW over de posten verdelen" of the summary untick each other.
void btw_ticked(settings& o, bool spread);

} // namespace tarnok
