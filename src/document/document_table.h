#pragma once
// The document table: one row per line of a document (settings records, part titles,
// texts, items with their deficode rows and calculation lines, tariffs, forms, notes).
// Every subsystem addresses it by the field names and codes below and by the main
// order zp1 (part, line code, version flag, work package, main code, line number).
// The tags themselves are defined in index.dbf under the table kind "bestek".

#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok::document {

inline constexpr std::string_view tag_zp1 = "zp1";
inline constexpr std::string_view tag_zp2 = "zp2";

// The fields of a current document table in their order: the twenty core fields, those
// the schema upgrade adds, and `tekstrtf`, `niet`, `maxvrij` of the memo-text layout.
// `notice` widens `indicatief` to 9 (a notice of information).
std::vector<xbase::field_def> document_fields(bool notice = false);

// Creates an empty document table in the older variant (with its memo file).
void create_document_table(const std::filesystem::path& file,
                           const std::vector<xbase::field_def>& fields = document_fields());

// The decimal number written at the start of `tekst` positions a to b (1-based, leading
// blanks skipped); 0 when the slice holds none.
double number_at(std::string_view tekst, long a, long b);

// Position code of a part-"23" line code: its last two characters.
std::string position_code(std::string_view indicatief);

// The item number of a part-"23" line code (its first six characters).
std::string item_number(std::string_view indicatief);

// Main-order key of the current row as zp1 gives it.
std::string zp1_key(const xbase::table& t);

// The first row in zp1 whose part + line code begins with `key`; true and positioned
// there when found (order zp1 is set). Deleted rows are never found.
bool seek_row(xbase::table& t, std::string_view key);

// A free row: blank `bestekdeel`, reused by the next insert.
bool is_free_row(const xbase::table& t);
// Makes the first free row current, blanked as an appended one, or appends a row when
// there is none (order zp1).
void take_free_row(xbase::table& t);
// The current row made free as a cut leaves its rows: part, key, the plain text and the
// codes blank, line and quantity 0, unselected; its other fields keep what they held.
void free_row(xbase::table& t);
// The free rows deleted and the table packed when it holds deleted rows, as a save
// writes the document; the table's filter must be clear.
void purge_free_rows(xbase::table& t);

// The table under `alias`, opened exclusively again when it was shared, and selected.
// A filter hook taken from the table before is bound to the closed one: set the view
// filter again with set_view_filter.
xbase::table& reopen_exclusively(xbase::session& s, const std::string& alias);
// The same, answering false (the table open shared again) while another user has it
// open.
bool hold_exclusively(xbase::session& s, const std::string& alias);

// The window's view filter (`locals.fold_scope`, an engine expression) set on `t` as a
// hook bound to `t`; an empty text clears the filter.
void set_view_filter(xbase::table& t, const std::string& scope);

// Text of a character field without trailing blanks.
std::string field_text(const xbase::table& t, std::string_view field);

// A value to stand between a fill-in field's braces: braces of its own would end the field
// early, the rest of the value then standing as fixed text that every later fill keeps.
std::string fill_in_value(std::string value);

} // namespace tarnok::document
