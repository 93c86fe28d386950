#pragma once
// `imp_excel`: a workbook's first sheet, a bill of quantities or an estimate with the
// build-up of its items in the two layouts the document's own spreadsheet export writes,
// read into a document table. The workbook is only read; no macro runs.

#include "exchange/imported_estimate.h"
#include "platform/office/workbook_reader.h"

#include <functional>
#include <optional>
#include <string>

namespace tarnok {
class master_data;
}

namespace tarnok::estimates {

struct spreadsheet_bill_options
{
    bool build_up = false;
    std::string defaultcode_aanw = "V";
    int decimalenproductie = 5;
    // `zoekelement` at level "00" of the calculation set: the element's number as stored,
    // nothing when there is no such element.
    std::function<std::optional<std::string>(const std::string& number)> element{};
    std::function<void(double row, double rows)> step{};
};

struct spreadsheet_bill_read
{
    std::string log; // a line (CR LF) per item that came more than once
    bool euro = true;
};

// The target emptied (its part titles stay), `hoofdcode` widened to 12, and the sheet's
// items, headings and build-up lines written to part 23. Rows it cannot take are skipped.
spreadsheet_bill_read fill_spreadsheet_bill(xbase::table& target, const office::sheet& sheet,
                                            spreadsheet_bill_options o);

// "Dit rekenblad kan niet worden gelezen." under the file's shortened path.
void refuse_workbook(const std::string& file);

// Into the new document of the window that opens `file`: its settings written, the log
// shown through `memo` (caption, text). False, after the refusal, for an unreadable
// workbook.
bool imp_excel(const estimate_context& c, document_host& window, tarnok::locals& l,
               const std::string& file,
               const std::function<void(const std::string&, const std::string&)>& memo);

// Into the open table `alias` in the build-up layout, the elements looked up in calculation
// set `calcset`: no settings, no log. False for an unreadable workbook.
bool imp_excel(xbase::session& s, const std::string& alias, const std::string& file,
               double calcset, master_data& data);

} // namespace tarnok::estimates
