#pragma once
// What the site-hut take-over and the merge share: another administration opened as a
// private copy in the temp folder (the chosen files are never written), and the item
// texts, keys and records they compare and take over.

#include "admin/admi_object.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarnok::takeover {

// The document table (`__tmp__`) and administration table (`__tmpAdmi__`) of a copy of
// the chosen file; closed and deleted with the object.
class private_copy
{
public:
    private_copy(xbase::session& s, const std::filesystem::path& data_folder);
    ~private_copy();
    private_copy(const private_copy&) = delete;
    private_copy& operator=(const private_copy&) = delete;

    // False for a damaged container or a file that is no administration (the message is
    // the caller's); the tables are then closed.
    bool open(const std::filesystem::path& chosen);
    void close();
    xbase::table& document() { return s_.get(document_alias); }
    xbase::table& admi() { return s_.get(admi_alias); }

    static constexpr const char* document_alias = "__tmp__";
    static constexpr const char* admi_alias = "__tmpAdmi__";

private:
    xbase::session& s_;
    std::filesystem::path data_folder_;
    std::vector<std::filesystem::path> stems_; // the working sets made, without extension
};

// Asks for the next administration until one opens as `copy`: the own document and a
// file that is no administration are said and asked again; each path chosen goes to
// `chosen` before it is opened. Empty when cancelled.
std::string next_administration(admi_view& view, bool merge, const std::string& own,
                                private_copy& copy,
                                const std::function<void(const std::string&)>& chosen);

// The document table's row and filter while the filter is lifted.
class kept_place
{
public:
    explicit kept_place(xbase::table& t);
    // Back in order zp1 on the row, the filter on again.
    void restore(xbase::table& t) const;

private:
    long row_ = 0;
    std::function<bool()> filter_;
};

// Whether two paths name the same file.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);
// The first 50 characters of `tekst`, line breaks as blanks.
std::string item_text(const xbase::table& t);
// "1" for a variation (`wijziging` or `versie_rb` "*"), else "0".
std::string version_flag(std::string_view mark);
// A main item's head row: part "23", position "00", sixth character "0", line 0.
bool is_main_head_row(const xbase::table& t);
// The amount text of an item row: `admibedrag` with 2 decimals, or characters 51 to 60
// of `tekst` without that field.
std::string amount_text(const xbase::table& t);
// Copies every field of the same name of the current record of `from` into `to`.
void copy_record(const xbase::table& from, xbase::table& to);
// The last record of `admi` in order `dp` with a date; empty date when none.
text::date latest_date(xbase::table& admi);
// Adds `q` to `totaal` of the item record (empty date) of post and flag in order `pd`,
// appended with `post`, `wijziging` and `totaal` = q when missing.
void add_to_item_record(xbase::table& admi, const std::string& post, const std::string& wijziging,
                        double q);

// A variation that only the other document has: its head and first text row appended.
void add_variation_item(xbase::table& doc, const std::string& item, const std::string& text,
                        const std::string& amount, double q, const std::string& unit);
// The other administration's current record taken into `admi`: added to the record of
// the same date, post and flag, else copied whole; an item's executed total grows.
void merge_record(xbase::table& admi, const xbase::table& theirs);

} // namespace tarnok::takeover
