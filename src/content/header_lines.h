#pragma once
// The header texts of a document's parts, as the header-lines editor reads and stores
// them: one row of part "00" (the administration's in "03") per header key, line 0, its
// rich text in `tekstrtf`. Every function leaves the table's record, order and filter.

#include <string>
#include <vector>

namespace xbase {
class table;
}

namespace tarnok {

struct header_part
{
    std::string code, name;
};

// The parts that have a title row (empty key, line 1), by part code, named by the plain
// title without line breaks and "- "; without parts 27, 29, 39, 42, 44, 46, 48, 60, 68, 80
// and those titled "Zelfstandig". With `tender` part 39 is listed, as "Inschrijvingsstaat",
// when it has a title row.
std::vector<header_part> header_parts(xbase::table& doc, bool tender);

// The text the editor shows for the key (part prefix and header key): its own row; in the
// administration ("03") the document's row of the same header key; else the whole
// document's header "00" + "20010000"; else empty.
std::string header_text(xbase::table& doc, const std::string& key);

// Stores the text under the key: its rows removed, one new row appended.
void write_header(xbase::table& doc, const std::string& key, const std::string& rich);

// Removes the parts' own headers of part "00" (keys "20…0000"); those of keys "21…" stay.
void remove_part_headers(xbase::table& doc);

} // namespace tarnok
