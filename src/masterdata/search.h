#pragma once
// The search of the master-data windows without its window: an answer typed by the user
// looked for in the table by key and in its text fields. The answer is matched as data,
// never evaluated.

#include <string>

namespace xbase {
class table;
}

namespace tarnok {

// Looks for `answer` (trimmed) from the current record of `t`: a repetition goes on with
// the text search from the next record; otherwise by the current record's calculation set
// followed by the answer (a table with a numeric `calcset`), by the answer's number (a
// table whose first tag and current order are numeric), then from the top in the text
// fields, ignoring case. Found: `t` stands on the record; not found: back where it was.
bool zoekstam(xbase::table& t, const std::string& answer, bool repetition);

// The text and memo fields of the current record joined, for the text search.
std::string search_text(const xbase::table& t);

} // namespace tarnok
