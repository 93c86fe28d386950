/*
 * Writes the document table of a window out as a KPD bestek database, by filling the tables of a
 * copy made from a template. exp_gwwbestek reads the document and catalogue rows into memory,
 * hands them to a gbb_writer, and returns the writer's notes to the function that made the copy.
 * The writer filters the rows once, then fills one group of tables after another from that same
 * list. Most steps recognise a heading, tab line or continuation by its place among its
 * neighbours, so the rows must arrive in document order. Fill-in fields, marked by braces in the
 * text, are turned into column numbers by vrij_omzetten.
 */
#include "exchange/gbb_writer.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "document/document_host.h"
#include "document/locals.h"
#include "exchange/kpd_text.h"
#include "exchange/kpd_write.h"
#include "platform/odbc/connection.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <unistd.h>

namespace tarnok::kpd {

namespace fs = std::filesystem;

namespace {

const char* const title = "Exporteren KPD-bestand";
const char* const progress_title = "Exporteren naar KPD-GwwBestek";

// Trailing blanks removed, line feeds turned into blanks.
std::string joined(std::string_view s)
{
    return text::strtran(text::rtrim(s), "\n", " ");
}

// Trailing blanks removed before a line end, which stays.
std::string trimmed_keep_end(std::string_view s)
{
    // Splits the string before its run of CR and LF characters, so blanks in front of the line end
    // go while the end itself survives: "abc  " followed by CR LF becomes "abc" followed by CR LF.
    std::size_t end = s.size();
    while (end > 0 && (s[end - 1] == '\r' || s[end - 1] == '\n'))
        --end;
    return text::rtrim(s.substr(0, end)) + std::string(s.substr(end));
}

std::string without_closing_cr(std::string s)
{
    // One CR at most is removed. body_line ends each tabbed line with a CR, and the last of them
    // would otherwise close the whole text.
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}

std::string decimals(double x, int n)
{
    // Rounding is done by text::round before printing, so printf has no rounding left to decide. A
    // small negative value can still print as "-0.00", from which the sign is taken off.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", n, text::round(x, n));
    std::string s = buf;
    if (s == "-0.00" || s == "-0") s.erase(0, 1);
    return s;
}

// Hundredths separated by ";" to whole millimetres separated by ",".
std::string tab_list(std::string_view hundredths)
{
    // "1500;2500" becomes "15,25", and "1250" becomes "13" because 12.5 is rounded. Entries that
    // are empty or zero are dropped without leaving a comma.
    std::string out, part;
    auto flush = [&] {
        const double v = text::val(text::alltrim(part));
        if (v != 0) {
            if (!out.empty()) out += ",";
            out += std::to_string(static_cast<long>(std::lround(v / 100)));
        }
        part.clear();
    };
    for (char ch : hundredths) {
        if (ch == ';')
            flush();
        else
            part += ch;
    }
    // The last entry has no ";" after it, so it is flushed here.
    flush();
    return out;
}

bool amount_unit(std::string_view unit)
{
    // Compared without regard to case or surrounding blanks. A unit that is an amount of money is
    // replaced by the document's own currency in unit_of.
    const std::string u = text::upper(text::alltrim(unit));
    return u == "EUR" || u == "GLD";
}

// `n` added to a list separated by ", " unless it is on it.
void add_once(std::string& list, const std::string& n)
{
    // Both the list and the number are wrapped in separators, so "1010" is not taken as present
    // because "101010" is on the list.
    if ((", " + list + ", ").find(", " + n + ", ") != std::string::npos) return;
    list += (list.empty() ? "" : ", ") + n;
}

bool flag_kind(std::string_view kind)
{
    // Expects the kind already trimmed; " 1" would not match.
    return kind == "1" || kind == "5" || kind == "9";
}

// One row of the document table, as the writer reads it.
struct doc_row
{
    // `key` is the right-trimmed "indicatief"; `pos`, `number` and `postdeel` are cut from it in
    // document_rows. In parts 23 and 30 a `pos` of "00" marks an item's or article's own rows.
    // `regelnr` 0 marks a heading or tab line, and text lines count from 1.
    std::string part, key, pos, number, postdeel;
    double regelnr = 0;
    std::string tekst;
    int inspring = 0;
    std::string hoofdcode, eenheid, defi_inh, code_hvh, code_aanw, aard_regel, versie_rb,
        excelname, jaarmaand, opmaakcode;
    double hoeveelhd = 0;
    // 2: a deficode content offered while the item's choices are shown, not chosen.
    int defisel = 0;
    // `tekst` is the plain text of the rich field; the line goes on in the next row; it is
    // a later line of such a row's paragraph.
    bool rich = false, goes_on = false, later = false;
};

// One catalogue row. catalogue_rows fills it by position in a braced list, so the order of the
// members here must match the order there.
struct cat_row
{
    std::string hoofdcode, defi_pos, defi_inh, tekst, code_aanw, eenheid, jaarmaand;
    double regelnr = 0;
};

// A field as text; a number (the catalogues differ in the kinds of their fields) written
// as a whole number when it is one.
std::string field_text(const xbase::table& t, const char* name)
{
    // A missing field reads as empty text, and so does a value that is neither text nor number.
    // This lets one reader serve tables whose columns differ.
    if (!t.has_field(name)) return {};
    const xbase::value v = t.get(name);
    switch (v.kind()) {
    case xbase::value_kind::character:
        return v.as_string();
    case xbase::value_kind::number: {
        const double n = v.as_number();
        return n == std::floor(n) ? std::to_string(static_cast<long long>(n))
                                  : text::str(n, 20, 2);
    }
    default:
        return {};
    }
}

bool rich_line(const xbase::table& t)
{
    // A table that has the rich column counts a row with an empty `tekst` as rich even when the
    // rich field is empty too; item_lines allows for such a row having no text.
    return text::rtrim(field_text(t, "tekst")).empty() && t.has_field("tekstrtf");
}

// The line layout of a row: `tekst`, else the plain text of the rich field.
std::string line_text(const xbase::table& t)
{
    if (!rich_line(t)) return field_text(t, "tekst");
    // Content that does not start with the RTF signature is taken as plain text and passed on
    // unchanged.
    const std::string rtf = t.get("tekstrtf").as_string();
    return rtf.rfind("{\\rtf", 0) == 0 ? rtf::rtf2tekst(rtf) : rtf;
}

bool non_text_position(std::string_view pos)
{
    // The transparent comparison std::less<> lets a string_view be looked up without building a
    // string. Rows at these positions are left out by passes.
    static const std::set<std::string, std::less<>> codes = {"CC", "VG", "KP", "QQ", "ZZ",
                                                             "OA", "OB", "OC", "FF"};
    return codes.contains(pos);
}

// One row of the table "22Result". It is filled by position in several braced lists, and as the
// members are all strings, a change of order would compile and silently put values in the wrong
// columns.
struct result_row
{
    std::string post, postdeel, deficode, regelnr, tekst, selekt, type, aanwijzing, release, vrij,
        bouwstof;
};

class gbb_writer
{
public:
    // `rich`: the document keeps its lines in the rich layout, uncut, without tab stops
    // from position 51.
    gbb_writer(document_host& w, const tarnok::locals& l, kpd_tables& tables,
               std::vector<doc_row> all, std::vector<cat_row> cat, bool rich)
        : w_(w), l_(l), tables_(tables), cat_(std::move(cat)), rich_(rich)
    {
        // The type and number records are copied before the filter and the move, as passes may
        // refuse a row and a moved row has lost its text. The type record is the first that
        // matches, the number record the last.
        for (doc_row& r : all) {
            if (r.part == "00" && begins(r.key, "10") && !type_record_) type_record_ = r;
            if (r.part == "03" && r.key == "000002") number_record_ = r;
            if (passes(r)) rows_.push_back(std::move(r));
        }
        // Counts toward the progress total only. Parts below "05" hold settings and header lines,
        // for which count is not called.
        for (const doc_row& r : rows_)
            if (r.part >= "05") ++total_;
    }

    void run()
    {
        // From 2005 on, part 11 fills the "1" tables and part 10 the "0" tables. For earlier
        // editions part 10 fills the "1" tables, and the empty part name makes title_part clear
        // the "0" tables and write nothing.
        const bool from2005 = l_.s_versie >= 2005;
        title_part("1Titel", "1Paragraaf", from2005 ? "11" : "10");
        title_part("21Titel", "21Paragraaf", "21");
        title_part("Vrij1Titel", "Vrij1Paragraaf", "05");
        title_part("Vrij2Titel", "Vrij2Paragraaf", "32");
        title_part("Vrij3Titel", "Vrij3Paragraaf", "38");
        title_part("0Titel", "0Paragraaf", from2005 ? "10" : "");
        declaration();
        items();
        item_texts();
        part3();
        tender_form();
        header_lines();
        settings();
    }

    // What the run had to change: more than five fields, lines beyond 99.
    std::string notes() const
    {
        std::string out;
        if (!extra_fields_.empty())
            out += "Meer dan vijf invulvelden op een regel (de rest is als tekst geschreven) "
                   "bij post: " +
                   extra_fields_ + "\r";
        if (!joined_lines_.empty())
            out += "Regels na regel 99 van een deficode zijn bij regel 99 gevoegd bij post: " +
                   joined_lines_ + "\r";
        return out;
    }

private:
    bool passes(const doc_row& r) const
    {
        // Parts are compared as text, which works because they have two digits: "05" sorts before
        // "40". An empty part sorts before "00" and is refused too.
        if (r.part < "00" || r.part > "40" || r.part == "39") return false;
        if (r.key.empty() || non_text_position(r.pos)) return false;
        if (r.part == "23" && (begins(r.number, "99") || begins(r.number, "90"))) return false;
        // The catalogue's alternatives are written from the catalogue, not chosen; an offered
        // row of the document would be written as chosen.
        if (r.part == "23" && r.defisel == 2) return false;
        return r.versie_rb != "*";
    }

    void count()
    {
        // The total is kept at one or more, so a document without countable rows does not report
        // progress out of zero.
        progress(static_cast<double>(++done_), static_cast<double>(std::max(total_, 1L)),
                 progress_title);
    }

    std::string body_line(const doc_row& r) const
    {
        // A line with a tab, from its indent or its own text, stays a line of its own and ends in
        // a CR. A line without one has its line feeds turned into blanks and runs on into the next
        // line of the paragraph.
        std::string line =
            std::string(static_cast<std::size_t>(std::max(r.inspring, 0)), '\t') + r.tekst;
        if (line.find('\t') != std::string::npos) return text::rtrim(without_breaks(line)) + "\r";
        return joined(line);
    }

    static bool comment_line(const doc_row& r) { return begins(text::ltrim(r.tekst), "@"); }

    void title_part(const char* titel, const char* paragraaf, const std::string& part)
    {
        // A table that the template does not name is skipped here. Once it exists, its paragraph
        // table is required as well, and both are emptied before the part is looked at, so no
        // template rows are left behind.
        const std::string tn = tables_.table_name(titel);
        if (tn.empty()) return;
        const std::string pn = tables_.required(paragraaf);
        tables_.empty_table(tn);
        tables_.empty_table(pn);
        if (part.empty()) return;
        std::vector<std::vector<std::string>> titles, texts;
        std::string chapter, body, tabs;
        // Writes the paragraph of the chapter that has just ended. Before the first heading there
        // is no chapter, so nothing is written, and text that came earlier is cleared when that
        // heading arrives.
        auto close = [&] {
            if (!chapter.empty()) texts.push_back({chapter, "010", "S", without_closing_cr(body)});
        };
        for (const doc_row& r : rows_) {
            if (r.part != part) continue;
            count();
            // A row with line number 0 and no position holds the tab stops for the heading that
            // follows. They are kept until that heading uses them and then cleared, so a chapter
            // without a tab row does not inherit those of the one before.
            if (r.regelnr == 0 && r.pos.empty()) {
                tabs = tab_list(r.tekst);
            } else if (r.regelnr == 0) {
                close();
                chapter = text::left(r.key, 2);
                titles.push_back(
                    {chapter, text::upper(text::rtrim(without_breaks(r.tekst))), tabs});
                body.clear();
                tabs.clear();
            } else if (!comment_line(r)) {
                body += body_line(r);
            }
        }
        close();
        tables_.insert(tn, {"post", "titel", "tab"}, titles);
        tables_.insert(pn, {"post", "regelnr", "type", "tekst"}, texts);
    }

    void declaration()
    {
        const std::string tn = tables_.required("Verklaring");
        tables_.empty_table(tn);
        std::vector<std::vector<std::string>> out;
        std::string chapter, head, body;
        bool open = false;
        auto close = [&] {
            // A flag marks an open declaration here, so one whose key gives an empty chapter would
            // still be written.
            if (open) out.push_back({chapter, head, without_closing_cr(body)});
        };
        for (const doc_row& r : rows_) {
            if (r.part != "22" || r.pos != "00") continue;
            count();
            if (r.regelnr == 0) {
                close();
                open = true;
                chapter = text::left(r.key, 2);
                head = text::upper(text::rtrim(without_breaks(r.tekst)));
                body.clear();
            } else {
                // The window keeps each line of a declaration as a rich row of its own,
                // without the line feed that stood for the blank where it was cut.
                if (r.rich && !body.empty() && body.back() != ' ' && body.back() != '\r')
                    body += ' ';
                body += joined(r.tekst);
            }
        }
        close();
        tables_.insert(tn, {"par", "titel", "tekst"}, out);
    }

    bool skipped_item(const doc_row& r) const
    {
        // An item starting with "91" whose hoofdcode is all zeros is left out of both "22Inschr"
        // and "22Result"; items and item_texts must go on using the same test, or texts would be
        // written without their item.
        return begins(r.number, "91") && text::alltrim(r.hoofdcode) == "000000";
    }

    static bool information_item(const std::string& n)
    {
        return n == "918880" || n == "919990" || n == "929990" || n == "939990" || n == "949990";
    }

    std::string unit_of(const std::string& unit) const
    {
        return amount_unit(unit) ? l_.valuta_short : text::alltrim(unit);
    }

    void items()
    {
        // Takes the heading row of each item, which has position "00" and line number 0, and
        // writes one row for it. The lines below it are left to item_texts.
        const std::string tn = tables_.required("22Inschr");
        tables_.empty_table(tn);
        std::vector<std::vector<std::string>> out;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const doc_row& r = rows_[i];
            if (r.part != "23" || r.pos != "00" || r.regelnr != 0 || skipped_item(r)) continue;
            const std::string& n = r.number;
            std::string romp = text::rtrim(text::left(without_breaks(r.tekst), 50));
            // Numbers of fewer than four characters are headings above the items and get capitals.
            // Only full six-digit numbers get a code, unit and quantity below.
            if (text::len(n) < 4) romp = text::upper(romp);
            std::string hoofdcode, unit, release, quantity, aard, status, type;
            // The next row in the list is normally the item's first text line, which carries the
            // flag and tab stops that belong to this heading. It is null after the last row, so
            // each use tests it.
            const doc_row* next = i + 1 < rows_.size() ? &rows_[i + 1] : nullptr;
            if (text::len(n) == 6) {
                hoofdcode = text::alltrim(r.hoofdcode);
                unit = unit_of(r.eenheid);
                release = text::alltrim(r.jaarmaand);
                quantity = decimals(r.hoeveelhd, 2);
                aard = text::alltrim(r.code_hvh);
                status = "D";
                // An item priced as an amount carries no quantity, except in the "95" group, where
                // it is kept.
                if (amount_unit(r.eenheid) && !begins(n, "95")) quantity.clear();
                if (next && flag_kind(text::alltrim(next->aard_regel)) && !begins(n, "9") &&
                    !unit.empty())
                    unit = flag_unit(unit);
            }
            if (information_item(n)) {
                type = "I";
                status.clear();
                quantity.clear();
            }
            // In the older line layout the first 50 columns are text and the tab stops start at
            // column 51. The rich layout uses those columns for text, so nothing may be read from
            // them as tab stops.
            const std::string tabs = next && !rich_ ? tab_list(text::substr(next->tekst, 51)) : "";
            out.push_back({n, r.postdeel, hoofdcode, romp, unit, quantity, aard, release, type,
                           status, tabs});
        }
        tables_.insert(tn,
                       {"post", "postdeel", "hoofdcode", "romptekst", "eenheid", "hoeveelheid",
                        "aard", "release", "type", "status", "tab"},
                       out);
    }

    // A "22Result" row being built. Successive document lines are added to `text` until a line
    // starts a new run, and `lines` numbers them from 1 for the option strings.
    struct run_state
    {
        bool open = false;
        std::string post, postdeel, deficode, text, regelnr, selekt, options, remark, aanwijzing,
            release, vrij;
        int lines = 0;
    };

    void add_result(const result_row& r) { results_.push_back(r); }

    // A row unless it is an empty text with only a remark; the remark as a comment after it.
    void write_text_row(const result_row& row, const std::string& remark)
    {
        // A line that was only a remark leaves no text row, just the comment. The comment takes
        // the line number with a closing 5, so text row "010" gets its remark at "015", ahead of
        // "020".
        if (!(row.tekst.empty() && row.vrij == "0000" && !remark.empty())) add_result(row);
        if (!remark.empty())
            add_result({row.post, row.postdeel, row.deficode, text::left(row.regelnr, 2) + "5",
                        "  " + remark, "", "C", "", "", "", ""});
    }

    void close_run(run_state& run)
    {
        // Closing a run that is not open does nothing, so item_texts can call this before the
        // first run and once more at the end.
        if (!run.open) return;
        run.open = false;
        // A chosen deficode replaces the catalogue's alternative with the same code, remarks
        // included. This happens only for line "010": at "020" the rows already there are the
        // chosen text's own earlier lines and must stay.
        if (run.deficode != "0000" && run.regelnr == "010") {
            // The item's rows are the last ones written.
            auto from = results_.end();
            while (from != results_.begin() && std::prev(from)->post == run.post &&
                   std::prev(from)->postdeel == run.postdeel)
                --from;
            results_.erase(
                std::remove_if(from, results_.end(),
                               [&](const result_row& r) { return r.deficode == run.deficode; }),
                results_.end());
        }
        write_text_row({run.post, run.postdeel, run.deficode, run.regelnr,
                        without_closing_cr(run.text), run.selekt, "S", run.aanwijzing, run.release,
                        run.vrij, run.options},
                       run.remark);
    }

    std::string two_digits(long n) const
    {
        // Clamped to 0 to 99 so that the result keeps two digits: 7 gives "07" and 120 gives "99".
        return text::padl(std::to_string(std::clamp(n, 0L, 99L)), 2, U'0');
    }

    vrij_result convert(const std::string& line, const std::string& number)
    {
        // Goes through here rather than straight to vrij_omzetten so that the item is noted when a
        // line has too many fields.
        vrij_result v = vrij_omzetten(line);
        if (v.extra_fields) add_once(extra_fields_, number);
        return v;
    }

    void catalogue_alternatives(const std::string& hoofdcode, const std::string& post,
                                const std::string& postdeel)
    {
        // Alternatives are grouped by a change of position, so catalogue rows of one position must
        // be adjacent. `previous` starts at a value that an ordinary first position differs from.
        std::string previous = "99";
        long line = 0;
        for (const cat_row& k : cat_) {
            // Passed over are rows of another code, the own text at position "00", and contents
            // ending in "-".
            if (!begins(text::alltrim(k.hoofdcode), hoofdcode) || k.defi_pos == "00" ||
                (!k.defi_inh.empty() && k.defi_inh.back() == '-'))
                continue;
            if (k.defi_pos != previous) {
                // Each new position first gets an open choice of dots, whose field covers columns
                // 1 to 50. Its code ends in "09" when the second digit of the position is 0, else
                // in "99": position "10" gives "1009" and "11" gives "1199".
                const std::string free =
                    k.defi_pos + (text::substr(k.defi_pos, 2, 1) == "0" ? "09" : "99");
                add_result({post, postdeel, free, "010", ".....", "", "S", "98", "", "0150", ""});
                previous = k.defi_pos;
            }
            const bool instruction = text::alltrim(k.code_aanw) == "A";
            line = instruction ? line + 1 : static_cast<long>(k.regelnr);
            result_row row{post,
                           postdeel,
                           k.defi_pos + k.defi_inh,
                           two_digits(line) + (instruction ? "5" : "0"),
                           text::rtrim(k.tekst),
                           "",
                           instruction ? "C" : "S",
                           text::alltrim(k.code_aanw),
                           text::alltrim(k.jaarmaand),
                           "",
                           ""};
            std::string remark;
            if (!instruction) {
                const vrij_result v = convert(row.tekst, post);
                row.tekst = v.line;
                row.vrij = v.code;
                remark = v.remark;
                // An alternative states its unit only; quantity and kind stay empty because they
                // belong to a chosen line, for which option_of fills them.
                if (!text::alltrim(k.eenheid).empty())
                    row.bouwstof = "[|r=1|e=" + text::alltrim(k.eenheid) + "|h=|a=|]";
            }
            write_text_row(row, remark);
        }
    }

    std::string option_of(const doc_row& r, int line, double item_quantity) const
    {
        std::string unit = unit_of(r.eenheid);
        if (flag_kind(text::alltrim(r.aard_regel))) unit = flag_unit(unit);
        std::string o = "[|r=" + std::to_string(line) + "|e=" + unit +
                        "|h=" + decimals(r.hoeveelhd, 2) + "|a=" + text::alltrim(r.code_hvh) +
                        "|]";
        // The division below needs an item quantity other than zero, and a zero line quantity has
        // no useful ratio, so in both cases the string ends without a formula.
        if (item_quantity == 0 || r.hoeveelhd == 0) return o;
        const std::string excel = text::alltrim(r.excelname);
        if (excel.empty()) {
            o += "|f=<hr>";
            // The ratio is written only when the quantities differ: a line of 250 in an item of
            // 100 gives "<hr> * 2.50000000".
            if (r.hoeveelhd != item_quantity)
                o += " * " + decimals(r.hoeveelhd / item_quantity, 8);
            // Without it a reader rounds the line's quantity to whole numbers.
            return o + "|fa=2";
        }
        // Text before the bar is the formula and the digit after it, less one, becomes `fa`. A
        // field "a*2,5|4" gives "|f=a*2.5|fa=3". Without a bar the search returns npos, the whole
        // field is the formula, and `fa` is 2.
        const std::size_t bar = excel.find('|');
        const std::string formula = text::strtran(excel.substr(0, bar), ",", ".");
        const int fa = bar == std::string::npos
                           ? 2
                           : static_cast<int>(text::val(excel.substr(bar + 1, 1))) - 1;
        return o + "|f=" + formula + "|fa=" + std::to_string(fa);
    }

    // The item rows as the reader will cut them: a rich row's paragraph in lines of 50, the
    // lines after the first going on in its run, or starting one of their own where they hold
    // a fill-in field, whose positions then count in that line. Line numbers go on past the
    // lines of the rows before, as the reader numbers them.
    std::vector<doc_row> item_lines() const
    {
        std::vector<doc_row> out;
        std::map<std::string, double> last;
        for (const doc_row& r : rows_) {
            if (r.part != "23") continue;
            // Rows that need no cutting pass through with their own number and do not touch
            // `last`. Instructions are among them, as item_texts drops them anyway.
            if (!r.rich || r.regelnr <= 0 || text::alltrim(r.code_aanw) == "A") {
                out.push_back(r);
                continue;
            }
            // Identifies an item, its postdeel and its deficode. The separators keep different
            // combinations from running together into the same key.
            const std::string key =
                r.number + "\x01" + r.postdeel + "\x01" + r.pos + text::left(r.defi_inh, 2);
            const std::vector<std::string> pieces = format_memo(r.tekst, 50);
            auto field = [&](std::size_t i) {
                return pieces[i].find_first_of("{}") != std::string::npos;
            };
            // A row without text gives no pieces, yet still yields one empty line, so that its
            // unit and quantity are not lost.
            for (std::size_t i = 0; i < std::max<std::size_t>(pieces.size(), 1); ++i) {
                doc_row line = r;
                line.tekst = pieces.empty() ? std::string() : pieces[i];
                line.regelnr = std::max(r.regelnr, last[key] + 1);
                last[key] = line.regelnr;
                line.goes_on = i + 1 < pieces.size() && !field(i + 1);
                if (i > 0) {
                    line.later = true;
                    // Unit, quantity and formula stay on the first piece only; otherwise each
                    // piece would add another option for the same quantity.
                    line.eenheid.clear();
                    line.hoeveelhd = 0;
                    line.excelname.clear();
                    // "9" makes item_texts add the piece to the open run. "4" makes it start a new
                    // run, which is needed for a field because only the first line of a run goes
                    // through convert.
                    line.aard_regel = field(i) ? "4" : "9";
                    if (!field(i)) line.code_aanw.clear();
                }
                out.push_back(std::move(line));
            }
        }
        return out;
    }

    // Builds "22Result" in memory and inserts it in one go at the end, because close_run must
    // still be able to take out catalogue alternatives that were added earlier.
    void item_texts()
    {
        const std::string tn = tables_.required("22Result");
        tables_.empty_table(tn);
        run_state run;
        double item_quantity = 0;
        std::string last_item = "\x01";
        for (const doc_row& r : item_lines()) {
            if (r.regelnr <= 0 || text::alltrim(r.code_aanw) == "A" || skipped_item(r)) continue;
            // A cut row gives several lines but was counted once in the total, so its later pieces
            // do not advance the progress.
            if (!r.later) count();
            const std::string& n = r.number;
            const bool main_item = text::substr(n, 6, 1) == "0";
            const bool own_first = r.regelnr == 1 && r.pos == "00" && main_item;
            if (own_first) item_quantity = r.hoeveelhd;
            const std::string deficode = r.pos + text::left(r.defi_inh, 2);
            const bool same_run = run.open && run.post == n && run.postdeel == r.postdeel &&
                                  run.deficode == deficode;
            bool continues = same_run && text::alltrim(r.code_aanw).empty() &&
                             text::alltrim(r.aard_regel) == "9";
            // Line numbers stop at 99, so further lines of the same deficode would all become
            // "990". They are added to the open run instead, and the item is mentioned in the
            // notes.
            if (same_run && !continues && r.regelnr > 99) {
                continues = true;
                add_once(joined_lines_, n);
            }
            std::string line = rich_ ? r.tekst : text::left(r.tekst, 50);
            if (!continues) {
                // The order matters: the previous run must be written before the new item's
                // alternatives, because close_run finds its item's rows by scanning back from the
                // end of the results.
                close_run(run);
                const std::string item = n + "\x01" + r.postdeel;
                const std::string hc = text::alltrim(r.hoofdcode);
                // Alternatives are added once per item and postdeel, ahead of its own texts. They
                // need a full catalogue code, so own codes in "99" and the all-zero code get none.
                if (item != last_item && text::len(n) == 6 && text::len(hc) == 6 &&
                    !begins(hc, "99") && hc != "000000")
                    catalogue_alternatives(hc, n, r.postdeel);
                last_item = item;
                run = {};
                run.open = true;
                run.post = n;
                run.postdeel = r.postdeel;
                run.deficode = deficode;
                run.regelnr = two_digits(static_cast<long>(r.regelnr)) + "0";
                run.selekt = deficode == "0000" ? "" : "T";
                // For own texts the whole line is the field, columns 1 to 50, and it does not go
                // through convert. This covers short numbers, codes ending in "99" and contents
                // with a 9 in them.
                if (text::len(n) < 6 || text::substr(hc, 5, 2) == "99" ||
                    r.defi_inh.find('9') != std::string::npos) {
                    run.aanwijzing = "98";
                    run.vrij = "0150";
                } else {
                    run.aanwijzing = text::alltrim(r.code_aanw);
                    run.release = text::alltrim(r.jaarmaand);
                    const vrij_result v = convert(line, n);
                    line = v.line;
                    run.vrij = v.code;
                    run.remark = v.remark;
                    // A continuation line that had no run to join starts one here, and its field
                    // is then the whole line, whatever convert found.
                    if (text::alltrim(r.aard_regel) == "9") run.vrij = "0150";
                }
            }
            // A rich line keeps the blank where it was cut.
            run.text += r.goes_on ? text::strtran(line, "\n", " ") : joined(line);
            if (r.regelnr == 1 && (text::len(n) < 6 || begins(n, "92") || begins(n, "93") ||
                                   begins(n, "94") || begins(n, "96")))
                run.text.clear();
            ++run.lines;
            // The item's own first line is left out here: its quantity is the one that the other
            // lines are measured against.
            if (!text::alltrim(r.eenheid).empty() && text::len(n) == 6 && !own_first) {
                if (!run.options.empty()) run.options += ",";
                run.options += option_of(r, run.lines, item_quantity);
            }
        }
        close_run(run);
        std::vector<std::vector<std::string>> out;
        out.reserve(results_.size());
        for (const result_row& r : results_)
            out.push_back({r.post, r.postdeel, r.deficode, r.regelnr, r.tekst, r.selekt, r.type,
                           r.aanwijzing, r.release, r.vrij, r.bouwstof});
        tables_.insert(tn,
                       {"post", "postdeel", "deficode", "regelnr", "tekst", "selekt", "type",
                        "aanwijzing", "release", "vrij", "bouwstof"},
                       out);
    }

    void part3()
    {
        const std::string an = tables_.required("3Artikel");
        tables_.empty_table(an);
        std::vector<std::vector<std::string>> articles;
        const doc_row* first = nullptr;
        for (const doc_row& r : rows_) {
            if (r.part != "30" || r.regelnr != 0 || r.pos != "00") {
                first = nullptr;
                continue;
            }
            count();
            if (!first) {
                first = &r;
                continue;
            }
            // The document keys a chapter "01  0000" as well as "01000000".
            std::string post = text::left(r.key, 2);
            // Levels that are blank or "00" are dropped: "01020000" gives "0102", and both
            // "01000000" and "01  0000" give "01".
            for (const long at : {3L, 5L}) {
                const std::string level = text::alltrim(text::substr(r.key, at, 2));
                if (!level.empty() && level != "00") post += level;
            }
            articles.push_back(
                {post, text::upper(text::rtrim(without_breaks(r.tekst))), tab_list(first->tekst)});
            first = nullptr;
        }
        tables_.insert(an, {"post", "tekst", "tab"}, articles);

        const std::string ln = tables_.required("3Leden");
        tables_.empty_table(ln);
        std::vector<std::vector<std::string>> members;
        std::string key, article, body;
        auto close = [&] {
            if (!key.empty())
                members.push_back(
                    {article, text::right(key, 2), "010", "S", without_closing_cr(body)});
            key.clear();
        };
        for (const doc_row& r : rows_) {
            if (r.part != "30" || r.pos <= "00") continue;
            if (r.regelnr == 0) {
                close();
            } else if (r.regelnr == 1) {
                close();
                key = r.key;
                article = text::left(r.key, 6);
                body = joined(r.tekst);
            } else if (!comment_line(r) && !key.empty()) {
                body += body_line(r);
            }
        }
        close();
        tables_.insert(ln, {"post", "lid", "regelnr", "type", "tekst"}, members);
    }

    void tender_form()
    {
        const std::string tn = tables_.required("Inschrijvingsbiljet");
        tables_.empty_table(tn);
        std::vector<std::vector<std::string>> out;
        std::vector<const doc_row*> part;
        for (const doc_row& r : rows_)
            if (r.part == "40") part.push_back(&r);
        // Rows before the first "Behoort bij" are counted for the progress but not written.
        bool started = false;
        int n = 0;
        for (std::size_t i = 0; i < part.size(); ++i) {
            const doc_row& r = *part[i];
            count();
            if (!started && !begins(r.tekst, "Behoort bij")) continue;
            started = true;
            const std::string kind = text::alltrim(r.aard_regel);
            // These rows have no row of their own, as `follow` adds them to the text of the row
            // they continue.
            if (kind == "9" || (kind == "4" && begins(r.tekst, "voor"))) continue;
            std::string tekst = text::rtrim(without_breaks(r.tekst)), vrij = "0000", aanw;
            // Gathers the row and the continuations directly after it into one text, keeping their
            // line ends. It stops at the first row of another kind, so a "9" further on is not
            // drawn in.
            auto follow = [&](bool with4) {
                std::string t = trimmed_keep_end(text::strtran(r.tekst, "{", " "));
                for (std::size_t j = i + 1; j < part.size(); ++j) {
                    const std::string k = text::alltrim(part[j]->aard_regel);
                    if (!(k == "9" || (with4 && k == "4"))) break;
                    t += trimmed_keep_end(part[j]->tekst);
                }
                // A closing line feed would come back as an empty line.
                if (!t.empty() && t.back() == '\n') t.pop_back();
                return t;
            };
            if (begins(r.tekst, "Behoort bij")) {
                vrij = "1465";
                aanw = text::alltrim(r.code_aanw);
                tekst = follow(false);
            } else if (begins(r.tekst, "uitvoering van")) {
                vrij = "1665";
                aanw = "8";
                tekst = follow(true);
            }
            out.push_back({two_digits(++n) + "0", tekst, vrij, aanw});
        }
        tables_.insert(tn, {"regelnr", "tekst", "vrij", "aanwijzing"}, out);
    }

    void header_lines()
    {
        const std::string tn = tables_.required("Kopregels");
        tables_.empty_table(tn);
        // Maps the code of a header's first line to its table key. Codes that are not listed,
        // including those of second and third lines, start no row of their own.
        static const std::map<int, std::string> deel = {
            {1, "99"},  {11, "00"}, {21, "01"}, {31, "02"}, {41, "03"},
            {61, "04"}, {87, "05"}, {93, "06"}, {71, "07"}, {81, "08"}};
        std::vector<const doc_row*> part;
        for (const doc_row& r : rows_)
            if (r.part == "00" && begins(r.key, "20")) part.push_back(&r);
        auto code = [](const doc_row& r) {
            return static_cast<int>(text::val(text::substr(r.key, 3, 2)));
        };
        std::vector<std::vector<std::string>> out;
        for (std::size_t i = 0; i < part.size(); ++i) {
            const auto d = deel.find(code(*part[i]));
            if (d == deel.end()) continue;
            std::string lines[3] = {text::rtrim(without_breaks(part[i]->tekst)), "", ""};
            // The second and third lines must be the next rows and have codes one and two higher:
            // code 11 takes 12 and 13. A missing line leaves its field empty.
            for (int k = 1; k <= 2; ++k)
                if (i + k < part.size() && code(*part[i + k]) == d->first + k)
                    lines[k] = text::rtrim(without_breaks(part[i + k]->tekst));
            out.push_back({d->second, lines[0], lines[1], lines[2]});
        }
        tables_.insert(tn, {"deel", "regel1", "regel2", "regel3"}, out);
    }

    // `SetIni`: the keyword's rows of any case replaced by one.
    void set_ini(const std::string& tn, const std::vector<std::string>& keywords,
                 const std::string& k, const std::string& v)
    {
        // The spellings are collected in a set first, so each stored form is removed once, even
        // when the table holds it several times.
        std::set<std::string> spelled;
        for (const std::string& each : keywords)
            if (text::same_nocase(each, k, text::trimming::both)) spelled.insert(each);
        for (const std::string& each : spelled)
            tables_.remove_where(tn, "keyword", each);
        tables_.insert(tn, {"keyword", "setting"}, std::vector<std::vector<std::string>>{{k, v}});
    }

    std::string kind_name() const
    {
        // The kind is found only when all three codes of the type record match an entry. Without a
        // record or a match the name is "Bestek".
        if (type_record_)
            for (const document_kind& k : document_kinds())
                if (text::alltrim(type_record_->opmaakcode) == k.opmaakcode &&
                    text::alltrim(type_record_->code_aanw) == k.code_aanw &&
                    text::alltrim(type_record_->aard_regel) == k.aard_regel)
                    return k.name;
        return "Bestek";
    }

    void settings()
    {
        const std::string tn = tables_.required("Ini");
        progress(static_cast<double>(std::max(total_ - 1, 0L)),
                 static_cast<double>(std::max(total_, 1L)), progress_title);
        // Read through the writer's own connection: the transaction sees its work.
        const std::vector<std::string> ini = tables_.column_values(tn, "keyword");
        auto size = [](double v) {
            return text::padl(std::to_string(static_cast<long>(std::lround(v))), 10);
        };
        std::vector<std::pair<std::string, std::string>> values = {
            {"FontName", w_.fontname()},
            {"FontSizeBesteksposten", size(l_.fontsize23)},
            {"FontSizeOverig", size(l_.fontsizeoverig)},
            {"EuroBestek",
             text::same_nocase_ascii(text::alltrim(l_.valuta_short), "GLD") ? "0" : "1"}};
        // The edition is read from the text of the first catalogue row. Without a catalogue both
        // strings are empty, so the year follows from `s_versie` and the release stays empty.
        const std::string edition = cat_.empty() ? "" : text::left(cat_.front().tekst, 8);
        const std::string jm = cat_.empty() ? "" : text::alltrim(cat_.front().jaarmaand);
        if (begins(edition, "95") || begins(edition, "1995")) {
            values.push_back({"Jaarversie", "199510"});
            values.push_back({"Releaseversie", "199811"});
        } else if (begins(edition, "90") || begins(edition, "1990")) {
            values.push_back({"Jaarversie", "199000"});
            values.push_back({"Releaseversie", "199000"});
        } else {
            values.push_back({"Jaarversie", l_.s_versie >= 2005 ? "200510" : "200009"});
            values.push_back({"Releaseversie", jm});
        }
        // Carriage returns are taken out before the cut, so they do not use up any of the 38
        // characters.
        const std::string number =
            number_record_
                ? text::rtrim(text::left(text::strtran(number_record_->tekst, "\r", ""), 38))
                : "";
        values.push_back({"Besteksvorm", kind_name()});
        values.push_back({"Besteknummer", number});
        values.push_back({"Staatnummer", "x"});
        values.push_back({"Auteur", "xx"});
        values.push_back({"Bedrijf", "xx"});
        values.push_back({"Kolom_22", "1,13,25,42,134,142,162,166,187,191"});
        values.push_back({"Linkermarge", "4"});
        values.push_back({"Invoermode", "1"});
        if (l_.s_versie < 2005) values.push_back({"RAWnummer", l_.crownrvanbestek});
        for (const auto& [k, v] : values)
            set_ini(tn, ini, k, v);
    }

    // The writer does not own what it refers to: the window, the locals and the tables must
    // outlive it.
    document_host& w_;
    const tarnok::locals& l_;
    kpd_tables& tables_;
    std::vector<doc_row> rows_;
    std::vector<cat_row> cat_;
    std::vector<result_row> results_;
    std::optional<doc_row> type_record_, number_record_;
    // Advanced by count and reported against the total set in the constructor.
    long total_ = 0, done_ = 0;
    bool rich_ = false;
    std::string extra_fields_, joined_lines_;
};

std::vector<doc_row> document_rows(xbase::table& t)
{
    std::vector<doc_row> out;
    // The layout of the key depends on the width of its column. Without the column the width is
    // taken as 8, and the key is empty, so passes later refuses the row.
    const long width = t.has_field("indicatief")
                           ? static_cast<long>(t.field(t.field_index("indicatief")).width)
                           : 8;
    for (t.go_top(); !t.eof(); t.skip()) {
        doc_row r;
        r.part = text::alltrim(field_text(t, "bestekdeel"));
        r.key = text::rtrim(field_text(t, "indicatief"));
        // The position is in the last two places of the full column, so the trimmed key is padded
        // again first. With width 8, "101010" has a blank position, where its own last two
        // characters would wrongly give "10"; "10101000" gives "00".
        const std::string padded = text::padr(r.key, std::max(width, 8L));
        r.pos = text::alltrim(text::substr(padded, text::len(padded) - 1, 2));
        r.number = text::rtrim(text::left(r.key, 6));
        // Only a column of nine or more has room for a postdeel, in the seventh place; a narrower
        // column or shorter key counts as postdeel "1".
        r.postdeel = width >= 9 && text::len(r.key) >= 9 ? text::substr(r.key, 7, 1) : "1";
        r.regelnr = field_number(t, "regelnr");
        r.tekst = line_text(t);
        r.rich = rich_line(t);
        r.inspring = static_cast<int>(field_number(t, "inspring"));
        r.hoofdcode = field_text(t, "hoofdcode");
        r.eenheid = field_text(t, "eenheid");
        r.hoeveelhd = field_number(t, "hoeveelhd");
        // A blank content is the own text's "00", as the file's deficodes have four digits.
        r.defi_inh = text::padl(text::alltrim(field_text(t, "defi_inh")), 2, U'0');
        r.code_hvh = field_text(t, "code_hvh");
        r.code_aanw = field_text(t, "code_aanw");
        r.aard_regel = field_text(t, "aard_regel");
        r.versie_rb = text::alltrim(field_text(t, "versie_rb"));
        r.excelname = field_text(t, "excelname");
        r.jaarmaand = field_text(t, "jaarmaand");
        r.opmaakcode = field_text(t, "opmaakcode");
        r.defisel = static_cast<int>(field_number(t, "defisel"));
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<cat_row> catalogue_rows(xbase::session& s)
{
    std::vector<cat_row> out;
    xbase::table* cat = s.find("cat");
    // An open catalogue is optional: without it the export goes on, but offers no alternatives.
    if (!cat) return out;
    xbase::position_guard guard(*cat);
    // The reading order matters to the writer: settings takes the edition from the first row, and
    // catalogue_alternatives expects the rows of one position together.
    cat->set_order("");
    for (cat->go_top(); !cat->eof(); cat->skip())
        out.push_back({field_text(*cat, "hoofdcode"), text::alltrim(field_text(*cat, "defi_pos")),
                       text::alltrim(field_text(*cat, "defi_inh")), field_text(*cat, "tekst"),
                       field_text(*cat, "code_aanw"), field_text(*cat, "eenheid"),
                       field_text(*cat, "jaarmaand"), field_number(*cat, "regelnr")});
    return out;
}

} // namespace

vrij_result vrij_omzetten(std::string_view input)
{
    // Works on wide characters, so that columns count characters and not the bytes of an accented
    // letter. Positions in the helpers below start at 1, and 0 means not found.
    std::u32string l = wide(input);
    struct field
    {
        long first, last;
    };
    std::vector<field> fields;
    auto find = [&l](char32_t ch, std::size_t from = 0) -> long {
        const std::size_t p = l.find(ch, from);
        return p == std::u32string::npos ? 0 : static_cast<long>(p) + 1;
    };
    auto put = [&l](long pos, char32_t ch) {
        if (pos >= 1 && static_cast<std::size_t>(pos) <= l.size()) l[pos - 1] = ch;
    };
    auto at = [&l](long pos) {
        return pos >= 1 && static_cast<std::size_t>(pos) <= l.size() ? l[pos - 1] : U'\0';
    };
    // A field holding nothing but asterisks is an empty place to fill in and becomes blanks. A
    // field with any other character is left as it is, and an empty range is skipped.
    auto blank_stars = [&](long first, long last) {
        if (last < first) return;
        bool stars = true;
        for (long p = first; p <= last; ++p)
            stars = stars && at(p) == U'*';
        if (stars)
            for (long p = first; p <= last; ++p)
                put(p, U' ');
    };
    vrij_result out;
    // A closing mark before any opening one ends a field that began at column 1: "abc} def" gives
    // a field from 1 to 3.
    const long open0 = find(U'{'), close0 = find(U'}');
    if (close0 > 0 && (open0 == 0 || close0 < open0)) {
        fields.push_back({1, close0 - 1});
        put(close0, U' ');
    }
    for (;;) {
        const long o = find(U'{');
        if (o == 0 && find(U'}') == 0) break;
        if (fields.size() >= 5) {
            // The rest stays text: its marks become blanks.
            out.extra_fields = true;
            for (char32_t& ch : l)
                if (ch == U'{' || ch == U'}') ch = U' ';
            break;
        }
        if (o > 0) {
            // A one-character field directly followed by another, as for a sign and a height.
            // "{+{12,34}m" becomes " + 12,34 m" with the fields 2 to 2 and 4 to 8, so the code is
            // "02020408".
            const bool nap = wide(input).find(U"N.A.P") != std::u32string::npos;
            if (at(o + 2) == U'{' && (nap || at(o + 9) == U'm')) {
                fields.push_back({o + 1, o + 1});
                const long c = find(U'}', static_cast<std::size_t>(o + 2));
                put(o, U' ');
                put(o + 2, U' ');
                if (c > 0) {
                    fields.push_back({o + 3, c - 1});
                    put(c, U' ');
                } else {
                    // Without a closing mark the field runs to column 50, the width of a line.
                    fields.push_back({o + 3, 50});
                    break;
                }
                continue;
            }
            // A "#" ends one field where the next begins.
            long c = 0;
            for (std::size_t p = static_cast<std::size_t>(o); p < l.size(); ++p)
                if (l[p] == U'}' || l[p] == U'#') {
                    c = static_cast<long>(p) + 1;
                    break;
                }
            if (c == 0) {
                put(o, U' ');
                // An opening mark in column 1 is removed rather than blanked, so "{abc" becomes
                // "abc" with the code "0150".
                if (o == 1) {
                    l.erase(0, 1);
                    fields.push_back({1, 50});
                } else {
                    fields.push_back({o + 1, 50});
                }
                break;
            }
            const bool hash = at(c) == U'#';
            // Must come before the mark is erased, as the positions still refer to the unshifted
            // line.
            blank_stars(o + 1, c - 1);
            put(o, U' ');
            // A "#" becomes the opening mark of the next field, which the next round picks up.
            // "{abc#def}" first becomes "abc {def}" with field 1 to 4, then "abc  def " with field
            // 6 to 8, so the code is "01040608".
            put(c, hash ? U'{' : U' ');
            if (o == 1) {
                // Moved one to the left with a blank after it: what follows keeps its place.
                l.erase(0, 1);
                l.insert(static_cast<std::size_t>(c - 2), 1, U' ');
                fields.push_back({1, c - 1});
            } else {
                fields.push_back({o + 1, c - 1});
            }
        } else {
            // Only a closing mark is left, so the field is taken to start at column 1.
            const long c = find(U'}');
            blank_stars(1, c - 1);
            put(c, U' ');
            fields.push_back({1, c - 1});
        }
    }
    std::string line = narrow(l);
    if (!fields.empty()) {
        // A remark is looked for only after the last field, so a bracket inside a field stays
        // text. "{abc} [def]" gives the line "abc" and the remark "[def]". When the field's end
        // lies beyond the line, the search finds nothing.
        const long end = fields.back().last;
        const std::size_t bracket = l.find(U'[', static_cast<std::size_t>(std::max(end, 0L)));
        if (bracket != std::u32string::npos) {
            out.remark = text::rtrim(without_breaks(narrow(l.substr(bracket))));
            line = text::rtrim(narrow(l.substr(0, bracket)));
        }
    } else if (l.find(U']') != std::u32string::npos) {
        // A line without fields but with a closing bracket is a remark as a whole. The empty line
        // and the code "0000" then make write_text_row write only the comment.
        out.remark = text::alltrim(line);
        line.clear();
    }
    out.line = line;
    if (fields.empty()) {
        out.code = "0000";
    } else {
        for (const field& f : fields) {
            char buf[16];
            // Each field gives two digits for its first and two for its last column: 3 to 12
            // becomes "0312". The clamp keeps both at two digits, so the joined code can be cut in
            // fours.
            std::snprintf(buf, sizeof buf, "%04ld",
                          std::clamp(f.first, 0L, 99L) * 100 + std::clamp(f.last, 0L, 99L));
            out.code += buf;
        }
    }
    return out;
}

bool exp_gwwbestek(const kpd_context& c, document_host& window, const tarnok::locals& l,
                   const std::string& target)
{
    return write_from_template(c, "export.gbb", target, title, [&](kpd_tables& tables) {
        zetmessage("Bezig met het exporteren naar een KPD-GwwBestek-bestek");
        std::vector<doc_row> rows;
        bool rich = false;
        {
            // The inner block ends the guard once the rows are in memory; the writer works on
            // those copies and not on the window's table.
            xbase::position_guard guard(c.session);
            xbase::table& t = c.session.select(window.name());
            t.clear_filter();
            // With the tag the rows come in its order, otherwise in the order already set. The
            // pairing of headings, tab lines and continuations in the writer rests on this order.
            if (t.has_tag("zp1")) t.set_order("zp1");
            rows = document_rows(t);
            rich = t.has_field("tekstrtf");
        }
        gbb_writer w(window, l, tables, std::move(rows), catalogue_rows(c.session), rich);
        // The notes are gathered while item_texts runs, so they can only be asked for after this
        // call.
        w.run();
        return w.notes();
    });
}

} // namespace tarnok::kpd
