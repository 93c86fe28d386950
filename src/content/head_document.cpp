/*
 * Checks whether a chosen file can serve as the head document of the one being made, and takes
 * number and description over from it. `controlehoofdbestek` opens the file read-only under a
 * temporary alias, hands the table to `check_head`, then closes it and deletes an unpacked copy.
 * In both methods true means refused, with the message already shown, and false means accepted.
 */
#include "app/procedures/questions.h"
#include "content/bestek_content.h"
#include "content/rows_p.h"
#include "document/container.h"
#include "platform/xbase/guard.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace tarnok {

using content::field;

namespace {

const char* const title = "Aanmaken bestek";

// Returns true whatever the user answers, so a check can show its message and refuse in one
// statement.
bool refused(const std::string& message)
{
    xakkoord(message, title, 48);
    return true;
}

// The unpacked copy of a container head: every file of its stem and of its
// administration companion.
void remove_copy(const std::filesystem::path& copy)
{
    const std::string stem = copy.stem().string();
    // Names are gathered first, so nothing is deleted while the directory is being read. For a
    // stem "x" this takes "x.*" and "xadmi.*".
    std::vector<std::filesystem::path> files;
    std::error_code e;
    for (const auto& entry : std::filesystem::directory_iterator(copy.parent_path(), e))
        if (const std::string s = entry.path().stem().string(); s == stem || s == stem + "admi")
            files.push_back(entry.path());
    for (const auto& f : files)
        std::filesystem::remove(f, e);
}

} // namespace

bool bestek_content::controlehoofdbestek(const std::string& path)
{
    const std::optional<std::filesystem::path> table = openbestand(path);
    if (!table) return refused("Het bestand " + path + " kan niet worden geopend.");
    // A different path means the head was unpacked to a copy. Only then may files be deleted at
    // the end; otherwise the table is the chosen file itself.
    const bool copied = *table != std::filesystem::path(path);
    const std::string alias = "__tmp2__";
    xbase::position_guard keep(s_);
    bool refusal = false;
    try {
        xbase::open_options o;
        o.read_only = true;
        xbase::table& head = s_.open(*table, alias, o);
        refusal = check_head(head);
    } catch (const std::exception& e) {
        refusal = refused(e.what());
    }
    // Reached after an exception too, when the alias may not have been opened. The table is closed
    // before its files are removed.
    if (s_.used(alias)) s_.close(alias);
    keep.restore();
    if (copied) remove_copy(*table);
    return refusal;
}

// With `s_deelopdracht` set only the framework tests count and nothing is copied. Otherwise the
// code of the kind row must agree with `s_open` before number and description are taken over.
bool bestek_content::check_head(xbase::table& head)
{
    const bool eight = head.field(head.require_field("indicatief")).width == 8;
    std::string kind_row_unit, kind_row_code, kind_row_variation;
    bool has_type = false;
    for (head.go_top(); !head.eof(); head.skip(1))
        if (field(head, "bestekdeel") == "00" && field(head, "indicatief").starts_with("10")) {
            has_type = true;
            kind_row_unit = text::alltrim(field(head, "eenheid"));
            kind_row_code = field(head, "code_aanw");
            kind_row_variation = field(head, "aard_regel");
            break;
        }
    if (l_.s_deelopdracht) {
        if (!eight) return refused("Dit is geen raamovereenkomst.");
        // The unit is compared as text: "2014" and an empty unit are refused, "2015" and "2016"
        // pass.
        if (!has_type || kind_row_variation != "0" || kind_row_unit < "2015")
            return refused("Dit is geen raamovereenkomst.\rDeze deelopdracht kan alleen bij een "
                           "raamovereenkomst horen.");
        return false;
    }
    if (!eight) return refused("Dit is geen bestek.");
    const std::string kind =
        l_.s_versie >= 2015 ? "raamovereenkomst" : "overeenkomst met open posten";
    if (l_.s_open && kind_row_code != "J")
        return refused("Dit is geen " + kind +
                       ".\rDeze nota van inlichtingen kan alleen bij een " + kind + " horen.");
    if (!l_.s_open && kind_row_code == "J")
        return refused("Dit is een " + kind + ".\rDeze nota van inlichtingen kan niet bij een " +
                       kind + ".");
    std::string number, description;
    bool has_number = false, has_description = false;
    for (head.go_top(); !head.eof(); head.skip(1)) {
        if (field(head, "bestekdeel") != "03") continue;
        const std::string key = text::rtrim(field(head, "indicatief"));
        if (key == "000002" && !has_number) {
            has_number = true;
            number = text::left(head.get("tekst").as_string(), 38);
        } else if (key == "000001" && !has_description) {
            has_description = true;
            description = head.get("tekst").as_string();
        }
    }
    if (has_number) l_.besteknummer = number;
    if (has_description) {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        // A filter could hide the description row, and a second one would then be appended.
        t.clear_filter();
        if (!document::seek_row(t, "03000001")) {
            t.append_blank();
            t.set("bestekdeel", "03");
            t.set("indicatief", "000001");
        }
        t.set("tekst", description);
        t.flush();
    }
    return false;
}

} // namespace tarnok
