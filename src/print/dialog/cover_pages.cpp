/*
 * Keeps the free cover text of a report in the administration table and turns texts into print
 * lines, which add_line appends to the caller's print_rows. Reading and writing both look records
 * up through matching, so leesvoorblad and schrijfvoorblad agree on what belongs to a key and
 * number. weekrapportvoorblad gathers the day records of a period first and then walks that list
 * once per section, while invullijstvoorblad writes headings alone. The lookups and the weekly
 * sections clear the table's filter and move its record pointer, so a position_guard has to be in
 * place before they start.
 */
#include "print/dialog/cover_pages.h"

#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"
#include "print/engine/print_rows.h"
#include "print/engine/settings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tarnok {

namespace {

constexpr std::size_t line_width = 100;

bool numbered(const std::string& key)
{
    return key == "VBTER" || key == "VBWEE";
}

// A field the table lacks reads as an empty string, the same as a field without text.
std::string field_text(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_string() : std::string();
}

bool matches(const xbase::table& t, const std::string& key, const std::string& number)
{
    if (text::alltrim(field_text(t, "post")) != key) return false;
    const std::string m = field_text(t, "materieel");
    // Numbered keys compare by value, so "07" in the table matches "7". atof gives 0 for blank
    // text, so an empty materieel matches number "0".
    if (numbered(key)) return std::atof(text::alltrim(m).c_str()) == std::atof(number.c_str());
    // The day text compares as text; trailing blanks are ignored but leading ones count.
    if (key == "VBDAG") return text::rtrim(m) == text::rtrim(number);
    return true;
}

// Every matching record, or the first for a key without number.
std::vector<long> matching(xbase::table& t, const std::string& key, const std::string& number)
{
    std::vector<long> found;
    t.set_filter(nullptr);
    for (t.go_top(); !t.eof(); t.skip()) {
        if (t.deleted() || !matches(t, key, number)) continue;
        found.push_back(t.recno());
        // Keys other than VBTER, VBWEE and VBDAG match on post alone, so the first undeleted
        // record settles it. For those three the scan runs to the end and can return several
        // records, in table order.
        if (!numbered(key) && key != "VBDAG") break;
    }
    return found;
}

void add_line(print_rows& rows, const std::string& part, const std::string& key, int regelnr,
              const std::string& tekst, const std::string& rtf, const std::string& opmaak = {})
{
    print_row r;
    r.bestekdeel = part;
    r.indicatief = key;
    r.regelnr = regelnr;
    r.tekst = tekst;
    r.tekstrtf = rtf;
    r.opmaakcode = opmaak;
    rows.rows.push_back(std::move(r));
}

} // namespace

std::vector<std::string> cover_lines(const std::string& text)
{
    std::vector<std::string> out;
    std::string line;
    auto flush = [&out](std::string piece) {
        while (piece.size() > line_width) {
            // The search starts at index 100, one past the last character that fits, so a word
            // ending exactly at 100 characters stays whole. The blank at the cut is dropped.
            std::size_t cut = piece.rfind(' ', line_width);
            // Without a usable blank the piece is cut hard: 250 characters without blanks give
            // lines of 100, 100 and 50. A blank at index 0 counts as unusable, since cutting there
            // would yield an empty line.
            if (cut == std::string::npos || cut == 0) {
                out.push_back(piece.substr(0, line_width));
                piece.erase(0, line_width);
                continue;
            }
            out.push_back(piece.substr(0, cut));
            piece.erase(0, cut + 1);
        }
        out.push_back(piece);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one line break; a lone CR or a lone LF ends a line too.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            flush(std::exchange(line, {}));
        } else {
            line += c;
        }
    }
    // The rest is flushed even when empty, so the result has at least one line and a text ending
    // in a break gets an empty last line.
    flush(line);
    return out;
}

std::string leesvoorblad(xbase::table* admi, const std::string& key, const std::string& number)
{
    if (!admi) return {};
    const xbase::position_guard keep(*admi);
    const std::vector<long> found = matching(*admi, key, number);
    if (found.empty()) return {};
    // Among several matches the last in table order is read. schrijfvoorblad writes the same text
    // to all of them, so after a write they agree.
    admi->go(found.back());
    return text::rtrim(field_text(*admi, "opmerking"));
}

void schrijfvoorblad(xbase::table* admi, const std::string& key, const std::string& number,
                     const std::string& text, settings& options, print_rows& rows)
{
    if (!admi || key == "VBINS" || key == "VBPOS" || key == "VBOVT" || key == "VBVER") {
        rows.rows.clear();
        rows.current = 0;
    }
    if (!admi) return;
    {
        // The block ends the guard before the print lines are built. A blank text is stored as
        // well, which is how an earlier cover text is cleared.
        const xbase::position_guard keep(*admi);
        const std::vector<long> found = matching(*admi, key, number);
        for (long n : found) {
            admi->go(n);
            admi->set("opmerking", xbase::value(text));
        }
        // The first text for a key makes its record. materieel is filled just for the keys whose
        // lookup compares it; for the others post alone identifies the record.
        if (found.empty()) {
            admi->append_blank();
            admi->set("post", xbase::value(key));
            if (numbered(key) || key == "VBDAG")
                admi->set("materieel", xbase::value(key == "VBDAG" ? text::alltrim(number)
                                                                   : text::alltrim(number)));
            admi->set("opmerking", xbase::value(text));
        }
    }
    // Cleared before the blank test, so a blank text switches off a flag left on by an earlier
    // call.
    options.a_voorblad = false;
    if (text::rtrim(text).empty()) return;
    add_line(rows, "10", "01000000", 0, {}, {});
    int n = 0;
    for (const std::string& piece : cover_lines(text::rtrim(text)))
        add_line(rows, "10", "01000000", ++n, {}, piece);
    options.a_voorblad = true;
}

std::string extra_section_key(int column)
{
    char b[32];
    // Column 1 builds "071000000", cut to "07100000", which follows the fixed sections 01 to 06.
    // Column 93 gives "99930000"; column 94 would need three digits for 100, so it becomes
    // "99990940", which still sorts after it.
    if (column + 6 > 99)
        std::snprintf(b, sizeof b, "9999%03d0", column);
    else
        std::snprintf(b, sizeof b, "%02d%d000000", column + 6, column);
    return std::string(b).substr(0, 8);
}

void weekrapportvoorblad(xbase::table& t, const week_cover_inputs& in, print_rows& rows)
{
    const xbase::position_guard keep(t);
    t.set_filter(nullptr);
    struct day
    {
        text::date datum;
        long recno;
    };
    std::vector<day> days;
    long header = 0;
    std::string header_key;
    for (t.go_top(); !t.eof(); t.skip()) {
        if (t.deleted()) continue;
        const text::date d = t.get("datum").as_date();
        const std::string key = d.dtos();
        // The header is the undeleted record with the lowest date key, the first one on a tie. It
        // is picked before the period and post tests below, so it may lie outside the period; its
        // tab fields supply the headings of the extra columns.
        if (header == 0 || key < header_key) {
            header = t.recno();
            header_key = key;
        }
        const std::string post = text::alltrim(field_text(t, "post"));
        if (d.empty() || d < in.start || d > in.end) continue;
        if (post.size() >= 6 || text::left(post, 1) == "D") continue;
        days.push_back({d, t.recno()});
    }
    // A stable sort keeps several records of one date in table order.
    std::stable_sort(days.begin(), days.end(),
                     [](const day& a, const day& b) { return a.datum < b.datum; });

    // One section: its heading, then per day with a text its (date and) lines.
    auto section = [&](const std::string& key, const std::string& heading, const char* field,
                       bool weather) {
        add_line(rows, "21", key, 0, heading, {});
        int n = 0;
        bool first = true;
        for (const day& d : days) {
            t.go(d.recno);
            const std::string body = text::rtrim(field_text(t, field));
            const bool morning = weather && t.has_field("gereed") && t.get("gereed").as_logical();
            const bool afternoon = weather && t.has_field("chverr") && t.get("chverr").as_logical();
            // A day with neither text nor an unworkable half day leaves no trace, not even its
            // date.
            if (body.empty() && !morning && !afternoon) continue;
            // Outside the day report a date line precedes each day's text, with an empty line
            // between days. Two days of one line each number as 1 date, 2 text, 3 empty, 4 date, 5
            // text.
            if (!in.day_report) {
                if (!first) add_line(rows, "21", key, ++n, {}, {});
                add_line(rows, "21", key, ++n, d.datum.dmy(), {}, "V");
            }
            first = false;
            if (morning) add_line(rows, "21", key, ++n, "*** Onwerkbare morgen ***", {});
            if (afternoon) add_line(rows, "21", key, ++n, "*** Onwerkbare middag ***", {});
            if (!body.empty())
                for (const std::string& piece : cover_lines(body))
                    add_line(rows, "21", key, ++n, piece, {});
        }
        // A section without any day text still gets one empty line under its heading.
        if (n == 0) add_line(rows, "21", key, 1, {}, {});
    };

    if (!in.work_administration) {
        struct fixed
        {
            const char* key;
            const char* ini;
            const char* heading;
            const char* field;
        };
        static constexpr std::array<fixed, 6> sections{{
            {"01000000", "afspraken", "Afspraken, opneming, goedkeuring en oplevering",
             "afspraken"},
            {"02000000", "materieel", "Aan- en afvoer van materieel en hulpmiddelen", "materieel"},
            {"03000000", "bouwstoffen", "Aan- en afvoer en goedkeuring van bouwstoffen",
             "bouwstof"},
            {"04000000", "stukken", "Ingekomen stukken en verstrekte tekeningen", "tekening"},
            {"05000000", "wijzigingen", "Bestekswijzigingen, meer en minderwerk, stelposten",
             "toezicht"},
            {"06000000", "weer", "Weersgesteldheid", "weer"},
        }};
        for (const fixed& f : sections) {
            std::string heading = f.heading;
            const std::string value = in.ini ? in.ini(f.ini) : std::string();
            // The part after the bar replaces the fixed heading, so "x|Weer" gives "Weer" and "x|"
            // an empty heading. Without a bar, or without an ini function, the fixed one stays.
            if (const auto bar = value.find('|'); bar != std::string::npos)
                heading = value.substr(bar + 1);
            section(f.key, heading, f.field, std::string(f.key) == "06000000");
        }
    }
    for (int n = 1; n <= 100; ++n) {
        const std::string column = "tab" + std::to_string(n);
        // Extra columns must be numbered without gaps: with tab1 and tab3 but no tab2, tab3 is not
        // reached.
        if (!t.has_field(column)) break;
        std::string heading;
        if (header) {
            // section moves the table through the days, so the header record has to be fetched
            // again for each column.
            t.go(header);
            heading = t.get(column).as_string();
            // When the field has a line break, the heading is what follows the first CR and its
            // LF; otherwise it is the whole field.
            if (const auto cr = heading.find('\r'); cr != std::string::npos) {
                heading = heading.substr(cr + 1);
                if (!heading.empty() && heading.front() == '\n') heading.erase(0, 1);
            }
        }
        section(extra_section_key(n), heading, column.c_str(), false);
    }
}

void invullijstvoorblad(print_rows& rows)
{
    static constexpr std::array<const char*, 6> headings{
        "Afspraken, opneming, goedkeuring en oplevering",
        "Aan- en afvoer van materieel en hulpmiddelen",
        "Aan- en afvoer en goedkeuring van bouwstoffen",
        "Ingekomen stukken en verstrekte tekeningen",
        "Bestekswijzigingen, meer en minderwerk, stelposten",
        "Weersgesteldheid",
    };
    for (std::size_t i = 0; i < headings.size(); ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%02d000000", int(i + 1));
        // The keys run from "01000000" to "06000000", as for the fixed weekly sections, but the
        // heading goes into tekstrtf instead of tekst.
        add_line(rows, "21", key, 0, {}, headings[i]);
    }
}

} // namespace tarnok
