/*
 * Swaps the tender form of a document for the one in a template while keeping what was filled in
 * on the old one. `read_tender_values` must run before `replace_tender_documents`, which deletes
 * the old rows, copies those of the template and puts the values into them. Separately,
 * `join_header_lines` merges groups of header rows into one row each. The look-ups lean on the
 * table's order: rows of part 40 lie together, so a scan ends at the first row of another part.
 */
#include "document/conversion_steps_p.h"
#include "document/document_table.h"
#include "platform/files/folders.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"

#include <filesystem>
#include <memory>

namespace tarnok::document::detail {

namespace fs = std::filesystem;

namespace {

// The texts of the fill-in rows after the current one; the current row is kept.
std::string kind_nine_texts(xbase::table& t)
{
    // The caller's scan goes on from this row, so the position is put back at the end. The pieces
    // are joined without a separator, up to the first row that is not kind 9 of part 40.
    const long here = t.recno();
    std::string out;
    for (long n : following_rows(t, [&] {
             return t.get("bestekdeel").as_string() == "40" &&
                    t.get("aard_regel").as_string() == "9";
         })) {
        t.go(n);
        out += tekst_of(t);
    }
    t.go(here);
    return out;
}

// The template table whose tender parts replace the document's.
std::unique_ptr<xbase::table> open_template(const document_settings& settings,
                                            const conversion_options& options, bool open_agreement)
{
    const fs::path data = data_folder_of(settings);
    xbase::open_options o;
    o.read_only = true;
    // The template is read by record number, so it needs no index.
    o.ignore_index = true;
    const fs::path agreement = data / "Raw Overeenkomst met open posten.zpd";
    // Each failure in this block falls through to the standard template; a failure to open that
    // one goes on to the caller.
    if (open_agreement && fs::exists(agreement)) {
        try {
            return xbase::table::open(agreement, o);
        } catch (const std::exception&) {
            // A container: its table comes through the container seam.
        }
        if (options.openbestand) {
            if (auto inside = options.openbestand(agreement)) {
                try {
                    return xbase::table::open(*inside, o);
                } catch (const std::exception&) {
                }
            }
        }
    }
    return xbase::table::open(data / "dbstk2010.dbf", o);
}

std::string mapped_rules(std::string rules)
{
    // "ARW 2005" becomes "Aanbestedingsreglement Werken 2005", and an empty entry counts as that.
    // The tests run from top to bottom; a text that matches none gets the 2001 rules.
    if (rules.empty()) rules = "ARW 2005";
    if (text::at("ARW", rules) > 0)
        return "Aanbestedingsreglement Werken " + text::right(rules, 4);
    if (text::at("EG", rules) > 0) return "Uniform Aanbestedingsreglement EG 1991";
    if (text::at("1986", rules) > 0) return "Uniform Aanbestedingsreglement 1986";
    if (text::at("Ander", rules) > 0) return rules;
    return "Uniform Aanbestedingsreglement 2001";
}

// The first part-"40" row for which `test` holds; positioned there.
bool first_form_row(xbase::table& t, const std::function<bool()>& test)
{
    // When nothing matches, the table no longer stands on a matching row, so callers test the
    // result before they read or write.
    if (!seek_row(t, "40")) return false;
    for (; !t.eof() && t.get("bestekdeel").as_string() == "40"; t.skip(1))
        if (test()) return true;
    return false;
}

std::string rtf_of(const xbase::table& t)
{
    return t.get("tekstrtf").as_string();
}

// The plain text of a stored text, RTF or plain.
std::string plain_of(const std::string& text)
{
    return text.starts_with("{\\rtf") ? rtf::read(text).plain_text() : text;
}

} // namespace

tender_values read_tender_values(xbase::table& t)
{
    tender_values v;
    // Without this row both values stay empty; the work is then not looked for.
    if (!first_form_row(t, [&] { return text::at("Behoort bij", tekst_of(t)) > 0; })) return v;
    // "Behoort bij" has 11 characters, so the value starts at 12. "Behoort bij:{AB 12" leaves
    // ":{AB 12"; the brace goes first, then the colon, which gives "AB 12".
    v.belongs_to = text::rtrim(text::substr(tekst_of(t), 12));
    v.belongs_to += kind_nine_texts(t);
    v.belongs_to = remove_chars(v.belongs_to, "{");
    if (v.belongs_to.starts_with(":")) v.belongs_to.erase(0, 1);
    // The scan goes on from the row just found, so the work is looked for there and in later rows,
    // not in earlier ones.
    for (; !t.eof() && t.get("bestekdeel").as_string() == "40"; t.skip(1)) {
        const std::string tekst = tekst_of(t);
        const long at = text::at("uitvoering van", tekst);
        if (at == 0) continue;
        // The phrase has 14 characters: found at position 1, the value starts at 15.
        v.work = text::substr(tekst, at + 14);
        v.work += kind_nine_texts(t);
        v.work = remove_chars(v.work, "{");
        break;
    }
    return v;
}

void replace_tender_documents(xbase::table& t, const document_settings& settings,
                              const conversion_options& options, const tender_values& values,
                              bool open_agreement)
{
    // A document without part 40 is left as it is, parts 39 and 50 included.
    if (!seek_row(t, "40")) return;
    std::string rules;
    // Eight characters hold exactly "ARW 2005", the form `mapped_rules` takes the year from.
    if (seek_row(t, "03000003")) rules = text::alltrim(text::left(t.get("tekst").as_string(), 8));
    for (long n : rows_where(t, [&] {
             const std::string part = t.get("bestekdeel").as_string();
             return part == "39" || part == "40" || part == "50";
         })) {
        t.go(n);
        t.remove();
    }
    auto source = open_template(settings, options, open_agreement);
    for (long n = 1; n <= source->reccount(); ++n) {
        source->go(n);
        const std::string part = source->get("bestekdeel").as_string();
        // Going by record number also reaches deleted template rows, hence the test.
        if (source->deleted() || (part != "39" && part != "40" && part != "50")) continue;
        t.append_blank();
        // A field the template lacks stays blank in the new row.
        for (const char* f :
             {"bestekdeel", "indicatief", "regelnr", "hoofdcode", "eenheid", "code_aanw",
              "aard_regel", "opmaakcode", "tekstrtf", "maxvrij", "code_hvh"})
            if (source->has_field(f)) t.set(f, source->get(f));
    }
    if (!values.belongs_to.empty() &&
        first_form_row(t, [&] { return text::at("Behoort bij", rtf_of(t)) > 0; }))
        t.set("tekstrtf", "Behoort bij{" + values.belongs_to + "}");
    if (!values.work.empty() &&
        first_form_row(t, [&] { return t.get("code_hvh").as_string() == "o"; })) {
        const std::string text = rtf_of(t);
        const long brace = text::at("{", text);
        // "voor de {....." has its brace at 9: the first 8 characters stay, then "{" and the work
        // follow. The field is not closed.
        t.set("tekstrtf", (brace > 0 ? text::left(text, brace - 1) : text) + "{" + values.work);
    }
    if (first_form_row(t, [&] { return t.get("code_hvh").as_string() == "r"; })) {
        const std::string text = rtf_of(t);
        // RTF source starts with a brace of its own, so the test for a fill-in field is made on
        // the plain text.
        if (text::at("{", plain_of(text)) > 0) {
            const long brace = text::at("{", text);
            t.set("tekstrtf", text::left(text, brace) + mapped_rules(rules));
        }
    }
}

void join_header_lines(xbase::table& t)
{
    for (const char* group : {"002001", "002011", "002021", "002026", "002031", "002041", "002051",
                              "002061", "002071", "002081", "002087", "002093", "032001"}) {
        if (!seek_row(t, group)) continue;
        const long first = t.recno();
        std::string text = text::rtrim(text::left(t.get("tekst").as_string(), 65));
        std::vector<long> more;
        std::string next = group;
        for (int step = 0; step < 2; ++step) {
            // "002001" is followed by "002002" and "002003". No group in the list ends above 7, so
            // the last character stays a digit after two steps.
            next.back() = static_cast<char>(next.back() + 1);
            t.skip(1);
            // The first gap ends the group: without "002002", a row "002003" is not joined.
            if (t.eof() || !key_of(t).starts_with(next)) break;
            text += "\r" + text::rtrim(text::left(t.get("tekst").as_string(), 65));
            more.push_back(t.recno());
        }
        // Empty lines at the end leave no line breaks behind; an empty middle line keeps its
        // place.
        while (text.ends_with("\r"))
            text.pop_back();
        t.go(first);
        t.set("tekstrtf", text);
        t.set("tekst", "");
        // Deleted only now, so that the walk above went over unchanged rows.
        for (long n : more) {
            t.go(n);
            t.remove();
        }
    }
}

} // namespace tarnok::document::detail
