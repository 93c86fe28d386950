/*
 * Makes a new document from a template and appends to it the rows that `listing_rows` finds in a
 * chosen listing. The questions, the checks and the reading of the listing all come before
 * `copy_template`, so a cancel or refusal leaves no new document behind. From then on the table is
 * open under one alias, through which `prepare` and the append loop reach it in the session, and a
 * local object closes it at the end.
 */
#include "exchange/lorvik_listing.h"

#include "exchange/imported_estimate.h"
#include "exchange/w01_reader.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "document/settings_rows.h"
#include "platform/text/date.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"

#include <optional>
#include <system_error>

namespace tarnok::estimates {

namespace fs = std::filesystem;

namespace {

constexpr const char* caption = "Importeren calculatie";
// The work table of the older document layout.
constexpr const char* work_alias = "_zp";

// A directory counts as not there, and so does a path that cannot be examined, since the error
// goes into `ec` instead of being thrown.
bool file_there(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// A cancelled dialog and a blank path give the same empty answer.
std::optional<fs::path> ask(const ui::file_request& r)
{
    const auto chosen = ui::current().choose_file(r);
    if (!chosen || text::alltrim(chosen->path).empty()) return std::nullopt;
    return fs::path(text::alltrim(chosen->path));
}

// The template's table under the document's name, its memo and index beside it.
void copy_template(const fs::path& templ, const fs::path& document)
{
    // Without options `copy_file` fails with an exception if the target exists, so it never
    // overwrites a document.
    fs::copy_file(templ, document);
    for (const char* e : {".fpt", ".cdx"}) {
        // Fresh copies in each round, because `replace_extension` changes the path it is called
        // on. A companion file the template lacks is skipped.
        fs::path from = templ, to = document;
        if (file_there(from.replace_extension(e))) fs::copy_file(from, to.replace_extension(e));
    }
}

// The template's free rows of part 23 kept, the package column added, the tags built and
// the view record set to open the calculation module.
void prepare(const listing_context& c, xbase::table& t)
{
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
            !text::rtrim(t.get("indicatief").as_string()).empty())
            t.remove();
    t.pack();
    if (!t.has_field("wpakket")) t.add_field({"wpakket", xbase::field_type::character, 9});
    indexbst(c.session, index_folders{c.data_folder, {}});
    xbase::table& doc = c.session.select(work_alias);
    document::ensure_settings_row(doc, "0120");
    document::put_settings_text(doc, 17, 4, "CALC");
    document::put_settings_text(doc, 21, 10, text::date::today().dmy());
}

} // namespace

bool implorvikcalc(const listing_context& c)
{
    ui::file_request open;
    open.mode = ui::file_request::kind::open;
    open.title = "Lorvik-calculatie openen";
    open.filters = {{"Alle bestanden (*.*)", "*.*"}};
    const auto listing = ask(open);
    if (!listing) return false;
    ui::file_request save;
    save.mode = ui::file_request::kind::save;
    save.title = "Bewaar bestand als";
    save.filters = {{"Bestekken (*.bst)", "*.BST"}};
    save.default_extension = ".bst";
    save.folder = c.document_folder.string();
    auto document = ask(save);
    if (!document) return false;
    // Done before the existence test, so that "werk" is checked as "werk.bst". An extension the
    // user typed is kept.
    if (!document->has_extension()) document->replace_extension(".bst");
    if (file_there(*document)) {
        xakkoord("Bestek bestaat al...", caption, 48);
        return false;
    }
    const fs::path templ = c.data_folder / "dcalcraw.dbf";
    if (!file_there(templ)) {
        xakkoord("Basisbestand bestek niet gevonden...", caption, 48);
        return false;
    }
    // Read first: a listing that cannot be read makes no document.
    const auto lines = text_lines(listing->string(), 130);
    if (!lines) {
        refuse_estimate(listing->string());
        return false;
    }
    copy_template(templ, *document);
    xbase::open_options ex;
    ex.mode = xbase::open_mode::exclusive;
    xbase::table& t = c.session.open(*document, work_alias, ex);
    // Closes the table on the normal return and also when `prepare` or `append_row` throws. It is
    // declared after the open, so it runs only for a table that was opened.
    struct closing
    {
        xbase::session& s;
        ~closing() { s.close(work_alias); }
    } closes{c.session};
    prepare(c, t);
    xbase::table& doc = c.session.select(work_alias);
    const std::vector<imported_row> rows = listing_rows(*lines);
    // Raised before each report, so the first of 40 rows shows as 1 of 40. A listing without rows
    // skips the loop and still ends with true.
    double done = 0;
    for (const imported_row& r : rows) {
        progress(++done, static_cast<double>(rows.size()), caption);
        append_row(doc, r);
    }
    progress(1, 1, "");
    doc.go_top();
    xakkoord("Klaar met importeren calculatie", caption, 64);
    return true;
}

} // namespace tarnok::estimates
