#pragma once
// The state one repair run shares between its steps, and the steps themselves.

#include "document/repair.h"
#include "platform/xbase/table.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnok::repair {

struct run
{
    const repair_services& sv;
    const repair_settings& cfg;
    xbase::table& t;
    bool catalogue = false; // the alias cat was open at the start
    std::string options;
    std::string report;

    bool option(std::string_view word) const { return options.find(word) != std::string::npos; }
    // A report section: two line breaks before its header, none before the first.
    void section(std::string_view header);
    void line(std::string_view text);

    std::string part() const;       // bestekdeel, trimmed
    std::string indicatief() const; // as stored
    std::string item() const;       // the first six characters of indicatief
    std::string position() const;   // the position code
    double regelnr() const;
    bool buildup_code(std::string_view position) const;
    // A part-"23" row with a line code whose position code is no build-up code.
    bool item_row() const;
    bool calculation_line() const;
    // 7 in a notice of information, 6 otherwise.
    int group_width() const;
    std::string group() const; // part + the group's characters of indicatief
    std::string plain() const; // the plain text of tekstrtf
    // The live rows in the current order (filter included), as record numbers.
    std::vector<long> rows();
    // A copy of the current row (memos included) appended and made current.
    void append_copy();
};

// A line number as the report writes it: 2 characters, right-aligned.
std::string line_number(double n);
// 0 with the padding of xBase: a blank sixth character of the line code is a heading.
bool sixth_blank(std::string_view indicatief);

void general_check(run& r);
void tariff_list(run& r);
void tariff_structure(run& r);
void tariffs_from_master_data(run& r);
void versions_of_main_codes(run& r);
void duplicate_lines(run& r);
void missing_tail_items(run& r);
void bid_form_lines_from_items(run& r);
void cut_multi_line_bid_forms(run& r);
void formula_references(run& r);
void tariff_quantities(run& r);
void tender_prices(run& r);
void tender_form(run& r);
void duplicate_instruction_rows(run& r);

} // namespace tarnok::repair
