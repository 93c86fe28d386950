// The documents a document links to: part "03" rows "DC", a reference's text in pieces
// of 100 characters under its number.

#include "plans/plans.h"

#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "platform/printsurface/file_print.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <map>

namespace tarnok {

using document::field_text;
using xbase::table;
using xbase::value;

namespace fs = std::filesystem;

namespace {

// Shared by the writing in insertdocument() and the joining in references(); the two must agree,
// or stored pieces join with gaps.
constexpr long piece_width = 100;

// Decides which rows count as references, for reading as well as for removal.
bool reference_row(const table& t)
{
    return field_text(t, "bestekdeel") == "03" && field_text(t, "indicatief") == "DC";
}

// Every reference's text by its number (the pieces joined in piece order).
std::map<long, std::string> references(table& t)
{
    // Pieces are gathered per number first, since a scan in record order need not meet them in
    // piece order.
    std::map<long, std::vector<std::pair<double, std::string>>> pieces;
    const xbase::position_guard keep(t);
    // Filter and order are dropped so that the scan meets the whole table; a hidden reference
    // would escape the duplicate check and its number could be given out again.
    t.clear_filter();
    t.set_order("");
    // Each piece is padded back to full width, so that blanks at the end of a piece, as in a path
    // with a space at character 100, survive the join.
    for (t.go_top(); !t.eof(); t.skip(1))
        if (reference_row(t))
            pieces[static_cast<long>(text::val(t.get("hoofdcode").as_string()))].emplace_back(
                t.get("regelnr").as_number(), text::padr(t.get("tekst").as_string(), piece_width));
    std::map<long, std::string> out;
    for (auto& [number, list] : pieces) {
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string joined;
        for (const auto& p : list)
            joined += p.second;
        // Takes off the padding of the last piece, which insertdocument() needs for comparing with
        // an unpadded new text.
        out[number] = text::rtrim(joined);
    }
    return out;
}

// The reference text of a target: its absolute path, "*" and its path from `base`.
std::string reference_text(const fs::path& target, const fs::path& base, bool folder)
{
    // For a target /p/docs/a.pdf and base /p/plan the result is "/p/docs/a.pdf*../docs/a.pdf".
    // With an empty base, or when no relative path can be formed, the absolute path stands alone
    // without "*".
    const fs::path absolute = fs::absolute(target).lexically_normal();
    std::string text = absolute.string();
    // The closing slash marks a folder, the sign by which documentopenen() tells one from a file.
    if (folder && !text.ends_with('/')) text += '/';
    if (base.empty()) return text;
    const fs::path relative = absolute.lexically_relative(fs::absolute(base).lexically_normal());
    if (relative.empty()) return text;
    std::string rel = relative.string();
    if (folder && !rel.ends_with('/')) rel += '/';
    return text + "*" + rel;
}

bool opens_in_a_window(const fs::path& file)
{
    // Upper-cased first, so ".bst" and ".BST" both match.
    const std::string ext = text::upper(file.extension().string());
    for (const char* e : {".BST", ".RSX", ".NSX", ".ZSX", ".RSU", ".NSU", ".ZSU"})
        if (ext == e) return true;
    return false;
}

// A program or a desktop launcher, which opening would start.
bool starts_something(const fs::path& file)
{
    // Tested by extension because a launcher need not carry an execute permission, which is what
    // the test below looks at.
    if (text::lower(file.extension().string()) == ".desktop") return true;
    std::error_code e;
    const fs::perms p = fs::status(file, e).permissions();
    return !e && (p & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
                     fs::perms::none;
}

// The kinds the office program prints (made a PDF first).
bool office_kind(const fs::path& file)
{
    const std::string ext = text::upper(file.extension().string());
    for (const char* e : {".DOC", ".DOT", ".RTF", ".XLS", ".XLT", ".XLSX"})
        if (ext == e) return true;
    return false;
}

} // namespace

void plans::insertdocument(bool folder)
{
    const std::string chosen = pw_.kies_document(folder);
    if (text::alltrim(chosen).empty()) return;
    // A document whose name starts with "NIEUW: " has no folder to take from that name, so the
    // relative path starts from bestekdirectory(); otherwise from the folder of the document's
    // file.
    const std::string original = host_.originalfilename();
    const fs::path base = original.starts_with("NIEUW: ") ? fs::path(pw_.bestekdirectory())
                                                          : fs::path(original).parent_path();
    const std::string reference = reference_text(chosen, base, folder);
    table& t = s_.select(host_.name());
    // One pass finds both the highest number and a duplicate. References 1 and 3 make the new one
    // 4, gaps are not filled, and a table without references starts at 1. A duplicate, compared
    // without regard to case, ends the method before anything is written.
    long highest = 0;
    for (const auto& [number, known] : references(t)) {
        highest = std::max(highest, number);
        if (text::same_nocase(known, reference, text::trimming::none)) {
            xakkoord(reference + "\rDit document is al opgenomen.", "Document invoegen", 64);
            return;
        }
    }
    const std::string number = std::to_string(highest + 1);
    {
        const xbase::position_guard keep(t);
        std::string rest = reference;
        // A reference of 250 characters becomes rows 1, 2 and 3 with 100, 100 and 50 characters;
        // one of exactly 100 stays a single row. The rows share one number and the folder mark,
        // and regelnr keeps their order for references().
        for (int piece = 1; piece == 1 || !rest.empty(); ++piece) {
            t.append_blank();
            t.set("bestekdeel", value("03"));
            t.set("indicatief", value("DC"));
            t.set("hoofdcode", value(number));
            t.set("regelnr", value(static_cast<double>(piece)));
            t.set("tekst", value(text::left(rest, piece_width)));
            t.set("code_hvh", value(folder ? "M" : ""));
            rest = text::len(rest) > piece_width ? text::substr(rest, piece_width + 1) : "";
        }
        t.flush();
    }
    pw_.bestektree_bijwerken();
    host_.set_ischanged(true);
}

void plans::deldocument(const std::string& path, const std::string& number)
{
    // Trailing slashes go first because filename() of a path ending in one is empty: "docs\map\"
    // is shown as "map".
    std::string name = text::strtran(path, "\\", "/");
    while (name.ends_with('/'))
        name.pop_back();
    name = fs::path(name).filename().string();
    // Any answer other than "J" leaves the table untouched.
    if (xakkoord(name + "\rMoet de verwijzing naar dit document uit de besteksstructuur "
                        "verwijderd worden?",
                 "Document verwijderen", 36) != "J")
        return;
    table& t = s_.select(host_.name());
    {
        const xbase::position_guard keep(t);
        // The whole table is walked, since a long reference has several rows under its number and
        // leaving one behind would keep a broken reference alive.
        t.clear_filter();
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip(1))
            if (reference_row(t) &&
                text::rtrim(t.get("hoofdcode").as_string()) == text::alltrim(number))
                t.remove();
    }
    pw_.bestektree_bijwerken();
    host_.set_ischanged(true);
}

void plans::documentopenen(const std::string& path)
{
    std::error_code e;
    // The closing slash alone decides that a folder is meant; a folder that does not exist is
    // passed over silently.
    if (path.ends_with('/') || path.ends_with('\\')) {
        if (fs::is_directory(path, e)) pw_.starthelp(path);
        return;
    }
    if (!fs::is_regular_file(path, e)) return;
    // Tested before the execute permission, so a file of these kinds opens in the program even
    // when it is marked executable.
    if (opens_in_a_window(path)) {
        pw_.bestek_openen(path);
        return;
    }
    // A linked file may come from another's document: nothing it names is started.
    if (starts_something(path)) {
        // For an executable /p/run.sh the folder "/p/" is opened instead.
        pw_.starthelp(fs::path(path).parent_path().string() + "/");
        return;
    }
    pw_.starthelp(path);
}

void plans::documentafdrukken(const std::string& file, bool registratie,
                              const std::string& printer)
{
    if (registratie) {
        registratiedocumentafdrukken(file);
        return;
    }
    using printsurface::file_print_result;
    std::error_code e;
    const printsurface::file_print_programs programs = pw_.afdrukprogrammas();
    // The order matters: a missing file reaches neither print call, an office file is tried
    // through print_office_file() first, and when that does not print, print_file() gets its turn.
    // The message below appears only when none of this printed.
    const bool printed =
        fs::is_regular_file(file, e) &&
        ((office_kind(file) && printsurface::print_office_file(programs, file, printer) ==
                                   file_print_result::printed) ||
         // As the desktop would print it.
         printsurface::print_file(programs, file, printer) == file_print_result::printed);
    if (!printed)
        xakkoord(file + "\rDocument kan niet geopend worden. Afdrukken van dit document is niet "
                        "mogelijk.",
                 "Afdrukken", 64);
}

} // namespace tarnok
