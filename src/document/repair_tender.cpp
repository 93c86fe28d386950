// The tender form of a repair: parts "39" and "40" replaced by the current template's,
// with the user's fill-ins carried over.
#include "document/repair_p.h"
#include "document/tender_rules.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"

#include <filesystem>

namespace tarnok::repair {

namespace {

// An empty replacement list makes chrtran drop both braces: "{abc}" becomes "abc".
std::string without_braces(const std::string& s)
{
    return text::chrtran(s, "{}", "");
}

bool tender_part(const run& r)
{
    return r.part() == "39" || r.part() == "40";
}

// The user's fill-ins, read from the part-"40" rows with fill-in lengths.
struct fill_ins
{
    std::string belongs_to, signer, work, free;
};

// Recognises a fill-in by the start of maxvrij and, under "37", by fixed words in the text. When
// several rows qualify for the same fill-in, the last one read counts.
fill_ins read_fill_ins(run& r)
{
    fill_ins f;
    xbase::table& t = r.t;
    for (long rec : r.rows()) {
        t.go(rec);
        const std::string maxvrij = text::alltrim(t.get("maxvrij").as_string());
        if (r.part() != "40" || maxvrij.empty()) continue;
        const std::string p = r.plain();
        if (maxvrij.starts_with("37")) {
            if (p.find("Behoort bij") != std::string::npos)
                f.belongs_to = without_braces(text::strtran(p, "Behoort bij", ""));
            if (p.find("ondertekening dezes") != std::string::npos)
                if (const auto open = p.find('{'); open != std::string::npos)
                    f.signer = text::chrtran(p.substr(open + 1), "}", "");
        } else if (maxvrij.starts_with("500")) {
            f.work = without_braces(p);
        } else if (maxvrij.starts_with("200") &&
                   p.find("overeenkomstig de bepalingen") == std::string::npos) {
            f.free = without_braces(p);
        }
    }
    return f;
}

// Removes the old rows of parts "39" and "40" and appends those of the template in the template's
// order. read_fill_ins must have run before this, since the user's texts disappear with the old
// rows.
void replace_from_template(run& r)
{
    xbase::table& t = r.t;
    for (long rec : r.rows()) {
        t.go(rec);
        if (tender_part(r)) t.remove();
    }
    std::error_code ec;
    const std::filesystem::path file = r.cfg.data_folder / "dbstk2010.dbf";
    if (!std::filesystem::is_regular_file(file, ec)) return;
    xbase::open_options o;
    o.read_only = true;
    auto source = xbase::table::open(file, o);
    const char* const fields[] = {"bestekdeel", "indicatief", "regelnr",    "hoofdcode",
                                  "eenheid",    "code_aanw",  "aard_regel", "opmaakcode",
                                  "tekstrtf",   "maxvrij",    "code_hvh"};
    for (source->go_top(); !source->eof(); source->skip()) {
        const std::string part = text::alltrim(source->get("bestekdeel").as_string());
        if (part != "39" && part != "40") continue;
        t.append_blank();
        for (const char* f : fields)
            if (source->has_field(f) && t.has_field(f)) t.set(f, source->get(f));
        // The template names the year 2010; for a version before that, each "2010" in the text is
        // turned into "2005".
        if (r.cfg.s_versie < 2010)
            t.set("tekstrtf", text::strtran(t.get("tekstrtf").as_string(), "2010", "2005"));
    }
}

// The text up to and including its first "{", then `value` and `tail`.
std::string filled(const std::string& plain, const std::string& value, const std::string& tail)
{
    return plain.substr(0, plain.find('{') + 1) + value + tail;
}

// The first row of part "03" whose indicatief starts with "000003" decides, by the first eight
// characters of tekst: "ARW 2010 en verder" counts as "ARW 2010". A missing row or an empty text
// gives the 2005 rules.
std::string tender_rules(run& r)
{
    xbase::table& t = r.t;
    std::string rules;
    for (long rec : r.rows()) {
        t.go(rec);
        if (r.part() == "03" && r.indicatief().starts_with("000003")) {
            rules = text::alltrim(text::left(t.get("tekst").as_string(), 8));
            break;
        }
    }
    if (rules.empty()) rules = "ARW 2005";
    return tender_rules_name(rules);
}

// Fills the template rows according to code_hvh. The rules are looked up before the loop because
// that search moves the table.
void put_fill_ins(run& r, const fill_ins& f)
{
    xbase::table& t = r.t;
    const std::string rules = tender_rules(r);
    // For codes "o" and "r" just the first row in part "40" is filled; later ones keep the
    // template's text.
    bool work_done = false, rules_done = false;
    for (long rec : r.rows()) {
        t.go(rec);
        if (!tender_part(r)) continue;
        const std::string code = t.get("code_hvh").as_string();
        const std::string p = r.plain();
        const bool brace = p.find('{') != std::string::npos;
        // Code "b" serves two rows, told apart by the words "Behoort bij"; the other one takes the
        // signer. An empty fill-in leaves the template's wording in place.
        if (code == "b") {
            std::string text = p;
            if (p.find("Behoort bij") != std::string::npos) {
                if (!f.belongs_to.empty() && brace) text = filled(p, f.belongs_to, "}");
            } else if (!f.signer.empty() && brace) {
                text = filled(p, f.signer, "}");
            }
            t.set("tekstrtf", text);
        } else if (code == "o" && r.part() == "40" && !work_done) {
            work_done = true;
            t.set("tekstrtf", "{" + f.work);
        } else if (code == "t") {
            if (!f.free.empty()) t.set("tekstrtf", "{" + f.free + "}");
        } else if (code == "r" && r.part() == "40" && !rules_done) {
            rules_done = true;
            if (brace) t.set("tekstrtf", filled(p, rules, ""));
        }
    }
}

} // namespace

// The filter must be off, or rows() could miss rows of the form. The fill-ins are read before the
// old rows are removed and written back once the new rows exist.
void tender_form(run& r)
{
    r.t.clear_filter();
    const fill_ins f = read_fill_ins(r);
    replace_from_template(r);
    put_fill_ins(r, f);
}

} // namespace tarnok::repair

namespace tarnok {

// The tests run from top to bottom and the first match wins. For ARW the last four characters are
// taken as the year, so "ARW 2012" gives "Aanbestedingsreglement Werken 2012". A text with "Ander"
// is returned unchanged, and an unknown one falls back to the 2001 rules.
std::string tender_rules_name(const std::string& rules)
{
    if (rules.find("ARW") != std::string::npos)
        return "Aanbestedingsreglement Werken " + text::right(rules, 4);
    if (rules.find("EG") != std::string::npos) return "Uniform Aanbestedingsreglement EG 1991";
    if (rules.find("1986") != std::string::npos) return "Uniform Aanbestedingsreglement 1986";
    if (rules.find("Ander") != std::string::npos) return rules;
    return "Uniform Aanbestedingsreglement 2001";
}

} // namespace tarnok
