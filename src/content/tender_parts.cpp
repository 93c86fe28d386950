// A dropped tender part: the template rows of the program's data folder, with the target's
// tender-form version and the name of its tender rules.

#include "app/datafolder/temp_tables.h"
#include "content/rows_p.h"
#include "content/tender_parts_p.h"
#include "document/document_table.h"
#include "document/tender_rules.h"
#include "platform/files/lookup.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

using content::field;

namespace {

// Joins two choices into the template's base name: the kind of table and the form year. An
// s_versie of 2016 gives "insbestek2015" and 2014 gives "insbestek2013"; when the three conditions
// for open items hold, these become "insomop2015" and "insomop2013".
std::string template_table(clipboard_window& w, const std::filesystem::path& data,
                           xbase::table& doc)
{
    const locals& l = w.window_locals();
    // has_field goes first, so require_field is asked only of a table that has the column.
    const bool two_wide =
        doc.has_field("defi_inh") && doc.field(doc.require_field("defi_inh")).width == 2;
    const bool open_items = l.s_overeenkomst && two_wide &&
                            files::find_nocase(data / "Raw Overeenkomst met open posten.zpd");
    const std::string year = l.s_versie >= 2015 ? "2015" : "2013";
    return (open_items ? "insomop" : "insbestek") + year;
}

// The tender rules of the target: the first eight characters of record "03000003".
std::string target_rules(xbase::table& doc)
{
    const xbase::position_guard keep(doc);
    doc.clear_filter();
    for (doc.go_top(); !doc.eof(); doc.skip())
        if (text::alltrim(field(doc, "bestekdeel")) == "03" &&
            text::alltrim(field(doc, "indicatief")) == "000003") {
            const std::string rules = text::alltrim(text::left(field(doc, "tekst"), 8));
            // A record with a blank name and no record at all have different defaults: "ARW 2016"
            // here, "ARW 2005" after the loop.
            return rules.empty() ? "ARW 2016" : rules;
        }
    return "ARW 2005";
}

// Sets the version both in the window's locals and in the document's "01"/"30" row. The first such
// row is overwritten; one is appended only when the scan finds none.
void set_tender_version(clipboard_window& w, xbase::table& doc)
{
    w.window_locals().biljetversie = "1.5";
    const xbase::position_guard keep(doc);
    doc.clear_filter();
    for (doc.go_top(); !doc.eof(); doc.skip())
        if (text::alltrim(field(doc, "bestekdeel")) == "01" &&
            text::alltrim(field(doc, "indicatief")) == "30") {
            doc.set("wpakket", xbase::value(std::string("1.5")));
            return;
        }
    doc.append_blank();
    doc.set("bestekdeel", xbase::value(std::string("01")));
    doc.set("indicatief", xbase::value(std::string("30")));
    doc.set("wpakket", xbase::value(std::string("1.5")));
}

} // namespace

// "Volgens {x} geldt" becomes "Volgens {", the name and "} geldt": the braces stay, what stood
// between them goes. Text without "{" comes back unchanged; with "{" but no "}" everything after
// the brace is dropped.
std::string with_rules_name(const std::string& plain, const std::string& rules)
{
    const auto open = plain.find('{');
    if (open == std::string::npos) return plain;
    const auto close = plain.find('}');
    return plain.substr(0, open + 1) + tender_rules_name(rules) +
           (close == std::string::npos ? std::string() : plain.substr(close));
}

bool tender_parts(clipboard_window& w, const std::filesystem::path& data, const std::string& part)
{
    xbase::session& s = w.session();
    xbase::table& doc = s.get(w.alias());
    const auto file = files::find_nocase(data / (template_table(w, data, doc) + ".dbf"));
    // Leaves before delrawcopytemp and the version update, so a missing template changes neither
    // the buffer nor the document.
    if (!file) return false;
    delrawcopytemp(&s);
    {
        // The template gets a session of its own, which ends with this block, before the copy is
        // opened exclusively.
        xbase::session templ;
        xbase::table& t = templ.open(*file, "template");
        xbase::copy_options rows;
        rows.condition = [&t, &part] { return text::alltrim(field(t, "bestekdeel")) == part; };
        xbase::copy_to(t, _rawcopytemp + ".dbf", rows);
    }
    xbase::open_options exclusive;
    exclusive.mode = xbase::open_mode::exclusive;
    xbase::table& buffer = s.open(_rawcopytemp + ".dbf", "_rawcopytemp", exclusive);
    set_tender_version(w, doc);
    const std::string rules = target_rules(doc);
    // Handles the first rule row and stops there, whether or not it holds a "{". The buffer has
    // the rows of one part, so for part "39" the loop changes nothing.
    for (buffer.go_top(); !buffer.eof(); buffer.skip()) {
        if (text::alltrim(field(buffer, "bestekdeel")) != "40" || field(buffer, "code_hvh") != "r")
            continue;
        const std::string plain = rtf::rtf2tekst(field(buffer, "tekstrtf"));
        // A row with a "{" is stored back as plain text; one without keeps its RTF.
        if (plain.find('{') != std::string::npos)
            buffer.set("tekstrtf", xbase::value(with_rules_name(plain, rules)));
        break;
    }
    s.select(w.alias());
    return true;
}

} // namespace tarnok
