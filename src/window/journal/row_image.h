#pragma once
// Row images of the undo journal: the rows a change will touch, written as text into a
// memo. Each row ends with byte 1; each field is byte 0, its name in upper case, "=" and
// its value (character and memo right-trimmed; logical "-1" or "0"; date "yyyymmdd";
// date-time "yyyymmddhhmmss"; numbers as 15 characters with 5 decimals). Bytes 0, 1
// and 2 inside a value are written as byte 2 followed by "0", "1" or "2", so any value
// comes back as it was; images written without escapes read the same. A field that holds
// what a blank record holds (and allows no null) has an empty value, and an empty value
// restores as a blank field: a number never set comes back blank, not zero.

#include "platform/xbase/table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok::journal {

// Appends the current record of `t` as one row.
void append_row_image(const xbase::table& t, std::string& out);

// Images many rows of one table, as append_row_image does, with what they share made
// once: the field names, and a field's text while its stored bytes equal the last row's.
// For a run of rows during which the table's structure stays as it is.
class row_imager
{
public:
    explicit row_imager(const xbase::table& t);
    void append(const xbase::table& t, std::string& out);

private:
    struct field
    {
        int index;
        bool memo;
        std::string head;  // the field mark, the name in capitals and "="
        std::string blank; // the bytes of a blank record; empty for a field allowing null
        std::string raw;   // the stored bytes the text below was made from
        bool null = false, known = false;
        std::string text; // escaped
    };
    std::vector<field> fields_;
};
// The rows of an image, each without its closing byte 1.
std::vector<std::string_view> image_rows(std::string_view image);
// The value of a field (name in any case) in a row, unescaped; nullopt when the row
// does not hold it.
std::optional<std::string> row_field(std::string_view row, std::string_view name);
// Writes a row into the current record: each field of `t` the row holds takes its
// value (an empty one leaves the field blank); fields it lacks are blanked.
void restore_row(xbase::table& t, std::string_view row);

} // namespace tarnok::journal
