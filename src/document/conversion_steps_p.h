#pragma once
// Private: the text helpers the memo-text conversion shares between its steps.

#include "platform/xbase/table.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok::document::detail {

// The join rule of continuation rows: hyphen, line feed and carriage return at the end
// of the text so far decide how the next row's text is added.
std::string join_line(std::string so_far, std::string_view row_text);
// One trailing CR LF, then one CR, then one LF removed.
std::string trim_end(std::string s);
// The same, each as long as it applies.
std::string trim_end_fully(std::string s);

// The records that directly follow the current one in the current order while `same`
// holds for them; the current record is kept.
std::vector<long> following_rows(xbase::table& t, const std::function<bool()>& same);

// The records in the current order for which `test` holds.
std::vector<long> rows_where(xbase::table& t, const std::function<bool()>& test);

std::string tekst_of(const xbase::table& t); // `tekst`, trailing blanks cut
std::string first50(const xbase::table& t);  // its first 50 characters, so cut
std::string key_of(const xbase::table& t);   // part + line code
std::string remove_chars(std::string s, std::string_view chars);

} // namespace tarnok::document::detail

#include "document/conversion.h"

namespace tarnok::document::detail {

// What the old tender form said: to which document it belongs, and the work.
struct tender_values
{
    std::string belongs_to, work;
};
tender_values read_tender_values(xbase::table& t);
// Parts 39, 40 and 50 from the standard template, with the old form's values.
void replace_tender_documents(xbase::table& t, const document_settings& settings,
                              const conversion_options& options, const tender_values& values,
                              bool open_agreement);
// Each header line of the settings part joined with up to two following lines.
void join_header_lines(xbase::table& t);

} // namespace tarnok::document::detail
