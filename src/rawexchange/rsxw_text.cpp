// The text blocks of the RAW XML writers: running text, plain text, heading text, item-text
// rows and bid-form rows turned into elements; and the row helpers every builder shares.

#include "rawexchange/rsxw_p.h"

#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarnok::raw {

std::string rsx_plain(const std::string& stored)
{
    return rtf::rtf2tekst(stored, true);
}

namespace rsxw {

namespace {

// An index of -1 stands for a column the table lacks and reads as an empty string, so tables with
// fewer fields can be read by the same code.
std::string field_text(xbase::table& t, int i)
{
    return i < 0 ? std::string() : text::rtrim(t.get(i).as_string());
}

double field_number(xbase::table& t, int i)
{
    return i < 0 ? 0.0 : t.get(i).as_number();
}

bool starts(std::string_view s, std::string_view p)
{
    return s.substr(0, p.size()) == p;
}

} // namespace

std::vector<row> read_document(xbase::table& t)
{
    // Field positions are looked up once, before the loop; -1 marks an absent field for field_text
    // and field_number.
    auto idx = [&t](std::string_view f) { return t.has_field(f) ? t.field_index(f) : -1; };
    const int bestekdeel = idx("bestekdeel"), indicatief = idx("indicatief"),
              tekstrtf = idx("tekstrtf"), tekst = idx("tekst"), hoofdcode = idx("hoofdcode"),
              defi_inh = idx("defi_inh"), eenheid = idx("eenheid"), code_hvh = idx("code_hvh"),
              code_aanw = idx("code_aanw"), aard_regel = idx("aard_regel"),
              opmaakcode = idx("opmaakcode"), jaarmaand = idx("jaarmaand"), vdatum = idx("vdatum"),
              vmutatie = idx("vmutatie"), bouwstof = idx("bouwstof"), niet = idx("niet"),
              maxvrij = idx("maxvrij"), regelnr = idx("regelnr"), hoeveelhd = idx("hoeveelhd"),
              inraam = idx("inraam"), prijs = idx("prijs"), calcbedrag = idx("calcbedrag"),
              calcperc = idx("calcperc"), defisel = idx("defisel");
    std::vector<row> out;
    out.reserve(static_cast<std::size_t>(std::max(0L, t.reccount())));
    for (t.go_top(); !t.eof(); t.skip()) {
        row r;
        r.recno = t.recno();
        r.bestekdeel = field_text(t, bestekdeel);
        // Kept with its trailing blanks, unlike most text fields: position_of counts from the
        // right and would pick other characters from a trimmed key.
        r.indicatief = indicatief < 0 ? std::string() : t.get(indicatief).as_string();
        r.tekstrtf = field_text(t, tekstrtf);
        r.tekst = field_text(t, tekst);
        r.hoofdcode = field_text(t, hoofdcode);
        r.defi_inh = field_text(t, defi_inh);
        r.eenheid = field_text(t, eenheid);
        r.code_hvh = field_text(t, code_hvh);
        r.code_aanw = field_text(t, code_aanw);
        r.aard_regel = field_text(t, aard_regel);
        r.opmaakcode = field_text(t, opmaakcode);
        r.jaarmaand = field_text(t, jaarmaand);
        r.vdatum = field_text(t, vdatum);
        r.vmutatie = field_text(t, vmutatie);
        r.bouwstof = bouwstof < 0 ? std::string() : t.get(bouwstof).as_string();
        r.niet = field_text(t, niet);
        r.maxvrij = field_text(t, maxvrij);
        r.regelnr = field_number(t, regelnr);
        r.hoeveelhd = field_number(t, hoeveelhd);
        r.inraam = field_number(t, inraam);
        r.prijs = field_number(t, prijs);
        r.calcbedrag = field_number(t, calcbedrag);
        r.calcperc = field_number(t, calcperc);
        r.defisel = field_number(t, defisel);
        out.push_back(std::move(r));
    }
    return out;
}

// The first six characters are the item and the last two the position within it: "21131001" splits
// into "211310" and "01".
std::string post_of(const row& r)
{
    return text::left(r.indicatief, 6);
}

std::string position_of(const row& r)
{
    return text::right(r.indicatief, 2);
}

// Tests the sixth character after padding, so a key shorter than six counts as a heading as well:
// "2113" becomes "2113  " and passes, "211310" does not.
bool is_heading(const row& r)
{
    return text::substr(text::padr(r.indicatief, 6), 6, 1) == " ";
}

// Looks at the sixth character, the last digit of the item number: "211310" passes, "211311" does
// not.
bool is_zero(const row& r)
{
    return text::substr(r.indicatief, 6, 1) == "0";
}

std::string plain(const row& r)
{
    return rsx_plain(r.tekstrtf);
}

bool blank(std::string_view s)
{
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// Lays the text out for one kind of use and returns the formatter, from which callers read the
// lines. Without a callback in the context that is the writer's single own_formatter, so the next
// call replaces the text behind every reference handed out before. Copy what is needed before
// calling anything that formats again.
rtf::rich_edit& writer::opmaak(const std::string& text, rsx_layout_use use)
{
    if (ctx.opmaak) return ctx.opmaak(text, r().recno, use);
    double margin = 2000;
    switch (use) {
    case rsx_layout_use::running:
        margin = 2000;
        break;
    case rsx_layout_use::heading:
        margin = 1000;
        break;
    // Comes to 20.9 / 2.54 * 96 = 789.9, less 220, so about 570.
    case rsx_layout_use::bid_form:
        // The page width of 20.9 cm at 96 dpi less the left edge of the first column.
        margin = 20.9 / 2.54 * 96 - 220;
        break;
    case rsx_layout_use::first_line:
        margin = 20000;
        break;
    }
    own_formatter.set_rtf(text);
    // The wrap width decides where lines break, and with that the line count and line texts the
    // callers turn into elements.
    own_formatter.set_wrap_width(margin);
    return own_formatter;
}

// Two decimals, at most twelve characters with sign and point. 999999999.99 just fits;
// 1234567890.00 takes thirteen, so it is reported as a problem and written as "0.00".
std::string writer::number(double v, const std::string& post)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%12.2f", text::round(v, 2));
    std::string s = buffer;
    if (s.size() > 12) {
        problem("Getal " + text::alltrim(s) + " bij post " + text::rtrim(post) +
                " past niet in het bestand.");
        return "0.00";
    }
    s = text::alltrim(s);
    // A small negative such as -0.001 rounds to minus zero, and its sign should not reach the
    // file.
    return s == "-0.00" ? "0.00" : s;
}

// Gives entry n, counted from 1, of the row's comma-separated maxvrij list. A blank list, an empty
// entry or an n past the end falls back on "20" for kind 1 and "500" for other kinds. With
// "37,,200" and kind 1, n = 1 gives "37", 2 gives "20", 3 gives "200" and 4 gives "20".
std::string writer::geefmaxvrij(int kind, int n) const
{
    std::string out = kind == 1 ? "20" : "500";
    const std::string list = r().maxvrij;
    if (text::alltrim(list).empty()) return out;
    int i = 1;
    for (std::size_t from = 0; from <= list.size(); ++i) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        if (i == n) {
            const std::string one = text::alltrim(list.substr(from, comma - from));
            return one.empty() ? out : one;
        }
        from = comma + 1;
    }
    return out;
}

// --- running text --------------------------------------------------------------------

namespace {

// Removes every span from `open` (a control word ended by a blank or a backslash) through
// the first `close` after it; an opening word without a closing one goes alone.
std::string drop_spans(std::string s, std::string_view open, std::string_view close)
{
    std::size_t from = 0;
    for (;;) {
        std::size_t at = s.find(open, from);
        while (at != std::string::npos) {
            const std::size_t after = at + open.size();
            // The character after the word must end it. Otherwise "\v" would also be found at the
            // start of "\v0" or "\viewkind".
            if (after < s.size() && (s[after] == ' ' || s[after] == '\\')) break;
            at = s.find(open, at + 1);
        }
        if (at == std::string::npos) return s;
        const std::size_t word_end = at + open.size();
        std::size_t end = s.find(close, word_end);
        while (end != std::string::npos) {
            const std::size_t after = end + close.size();
            // A longer word or number that merely starts like the closing word, such as "\v05",
            // does not end the span.
            if (after >= s.size() || !std::isalnum(static_cast<unsigned char>(s[after]))) break;
            end = s.find(close, end + 1);
        }
        if (end == std::string::npos) {
            // Without a closing word the text itself stays; just the control word goes, with the
            // one blank that delimits it. Reading s[word_end] is in range because the search above
            // required a character there.
            s.erase(at, open.size() + (s[word_end] == ' ' ? 1 : 0));
            from = at;
            continue;
        }
        std::size_t stop = end + close.size();
        // The blank after the closing word belongs to it and not to the text: "a\v x\v0 b" becomes
        // "ab".
        if (stop < s.size() && s[stop] == ' ') ++stop;
        s.erase(at, stop - at);
        from = at;
    }
}

} // namespace

// Prepares stored RTF for layout. Hidden and shadowed passages lose their text too, not just the
// attribute. With v171 the "\*\pn" marker goes as well, but what follows it stays.
std::string cleaned_rtf(std::string rtf_text, bool v171)
{
    rtf_text = drop_spans(std::move(rtf_text), "\\v", "\\v0");
    rtf_text = drop_spans(std::move(rtf_text), "\\shad", "\\shad0");
    if (v171) rtf_text = text::strtran(rtf_text, "\\*\\pn", "");
    return rtf_text;
}

std::vector<long> col_widths(const std::vector<double>& stops, bool v171)
{
    std::vector<long> out;
    double previous = 0;
    for (double stop : stops) {
        long w = std::lround((stop - previous) * 2.64);
        if (v171 && w < 0) w = 0;
        out.push_back(w);
        previous = stop;
    }
    return out;
}

namespace {

// Writes one col for each tab stop, not for each cell, so a paragraph without stops gets a table
// without col elements.
void add_cols(writer& w, xml::node table, const std::vector<double>& stops)
{
    for (long width : col_widths(stops, w.v171))
        table.append_element("col").set_attribute("width", std::to_string(width));
}

struct paragraph_look
{
    double indent = 0;
    std::vector<double> tabs;
};

// Puts an empty selection at the start of the line, since indent and tabs are read from the
// selection. This moves the formatter's selection. Where it reports no value, 0 and an empty list
// are used.
paragraph_look look_at(rtf::rich_edit& e, int line)
{
    e.select(e.line_index(line), 0);
    return {e.sel_indent().value_or(0), e.sel_tabs().value_or(std::vector<double>{})};
}

// Empty pieces are kept, so n tabs always give n + 1 pieces and cells stay in their column: two
// tabs in a row make an empty cell between them.
std::vector<std::string> split_tabs(const std::string& s)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = s.find('\t', from);
        out.push_back(s.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) return out;
        from = tab + 1;
    }
}

std::string without_cr_lf(std::string s)
{
    std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
    return s;
}

} // namespace

// Turns each laid-out line into a paragraph, or into a table row when it has a tab or an indent.
// Neighbouring rows with equal cell counts share a table.
void tekst(writer& w, xml::node parent, const std::string& rtf_text)
{
    rtf::rich_edit& e = w.opmaak(cleaned_rtf(rtf_text, w.v171), rsx_layout_use::running);
    const int lines = e.line_count();
    if (e.length() == 0 || lines == 0) {
        // Empty text still leaves one empty paragraph, so the parent is not left without content.
        parent.append_element("alinea.paragraaf");
        return;
    }
    std::size_t columns = 0;
    std::optional<xml::node> table;
    for (int i = 0; i < lines; ++i) {
        const std::string line = without_cr_lf(e.line_text(i));
        const paragraph_look look = look_at(e, i);
        const bool indented = look.indent > 0;
        if (line.find('\t') == std::string::npos && !indented) {
            parent.append_element("alinea.paragraaf").append_text(line);
            // Resetting the count ends the running table: a row has at least one cell, so the next
            // tabbed line differs from 0 and opens a new one.
            columns = 0;
            continue;
        }
        const std::vector<std::string> pieces = split_tabs(line);
        // An indent counts as an empty first cell: an indented "a", tab, "b" makes three cells.
        const std::size_t cells = pieces.size() + (indented ? 1 : 0);
        // A new table starts when the cell count changes, so rows of 2, 2 and 3 cells make two
        // tables. The col widths come from the first line of each; different stops on later rows
        // are not looked at.
        if (cells != columns || !table) {
            table = parent.append_element("tabel.uitgebreid");
            add_cols(w, *table, look.tabs);
        }
        xml::node tr = table->append_element("tr.uitgebreid");
        if (indented) tr.append_element("td.uitgebreid").append_element("alinea.paragraaf");
        for (const auto& p : pieces)
            tr.append_element("td.uitgebreid").append_element("alinea.paragraaf").append_text(p);
        columns = cells;
    }
}

// Every line feed becomes a br, a trailing one too. Carriage returns are not handled here, so
// callers remove them first.
void tekstsimpel(xml::node parent, const std::string& text)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', from);
        if (lf == std::string::npos) {
            parent.append_text(text.substr(from));
            return;
        }
        parent.append_text(text.substr(from, lf - from));
        parent.append_element("br");
        from = lf + 1;
    }
}

void tekstsimpeltussenhoofd(writer& w, xml::node parent, const std::string& text)
{
    rtf::rich_edit& e = w.opmaak(text, rsx_layout_use::heading);
    for (int i = 1; i < e.line_count(); ++i) {
        if (i > 1) parent.append_element("br");
        parent.append_text(without_cr_lf(e.line_text(i)));
    }
}

// Splits heading text into fixed text, closed fill-ins and an open free part. "Beton {C20} m2"
// gives fixed "Beton" with two blanks, a fill-in "C20" and fixed " m2".
void teksthoofdtekst(writer& w, xml::node parent, std::string text, const std::string& material,
                     const std::string& infix)
{
    // Without v171 the infix is dropped and the element names are the plain hoofdcode ones.
    const std::string inner = w.v171 ? infix : std::string();
    const std::string fixed = "hoofdcode" + inner + ".vastetekst";
    const std::string free = "hoofdcode" + inner + ".vrijetekst";
    // Brings all line ends down to a line feed: lone carriage returns are converted, but next to
    // line feeds they are simply dropped.
    if (text.find('\r') != std::string::npos && text.find('\n') == std::string::npos)
        std::replace(text.begin(), text.end(), '\r', '\n');
    else
        std::erase(text, '\r');
    if (!material.empty()) {
        std::string look = text;
        // Braces are blanked in a copy, so that they cannot hide the material. The copy keeps the
        // length, so a position found in it also holds for text.
        std::replace(look.begin(), look.end(), '{', ' ');
        const std::size_t at = look.find(material);
        if (at != std::string::npos) {
            const std::string before = text.substr(0, at);
            if (!blank(before)) parent.append_element(fixed).append_text(before);
            text = text.substr(at);
            parent.append_element(fixed).append_text(material);
            const std::string trimmed = text::rtrim(material);
            // The material was just written as its own element. Taking out every occurrence keeps
            // the loop below from writing it again.
            if (!trimmed.empty()) text = text::strtran(text, trimmed, "");
        }
    }
    int n = 0;
    for (;;) {
        const std::size_t open = text.find('{');
        if (open == std::string::npos) break;
        // Numbers the fill-ins from 1, which picks the matching entry of maxvrij for the length.
        ++n;
        if (open > 0) parent.append_element(fixed).append_text(text.substr(0, open) + " ");
        const std::size_t close = text.find('}', open + 1);
        // A brace that is never closed makes all remaining text one free part, line breaks
        // included, and ends the work.
        if (close == std::string::npos) {
            xml::node f = parent.append_element(free);
            tekstsimpel(f, text.substr(open + 1));
            text.clear();
            return;
        }
        std::string value = text.substr(open + 1, close - open - 1);
        std::replace(value.begin(), value.end(), '\r', ' ');
        // A closed fill-in is kept on one line, so tekstsimpel finds no line feed and writes no br
        // here.
        std::erase(value, '\n');
        xml::node f = parent.append_element("hoofdcode.invultekst");
        f.set_attribute("lengte", w.geefmaxvrij(1, n));
        tekstsimpel(f, value);
        text = text.substr(close + 1);
    }
    if (!blank(text)) parent.append_element(fixed).append_text(text);
}

// Turns a bid-form row into tables for its tabbed lines and paragraphs for the others. The row's
// unit and maxvrij come from the writer's current row, which the caller must have set.
void tekst40(writer& w, xml::node parent, const std::string& rtf_text)
{
    std::string source = rtf_text;
    const std::string mark = text::alltrim(w.r().eenheid);
    if (!mark.empty()) {
        // The mark becomes the last cell of the row's last line.
        std::string plain_text = rsx_plain(source);
        // Trailing line ends have to go first, or the mark would land on an empty line of its own.
        // A row with a mark is laid out from plain text, so its RTF formatting is lost.
        while (!plain_text.empty() && (plain_text.back() == '\r' || plain_text.back() == '\n'))
            plain_text.pop_back();
        source = plain_text + "\t" + mark;
    }
    rtf::rich_edit& e = w.opmaak(source, rsx_layout_use::bid_form);
    // All lines and tab stops are copied before any element is built: tekst, called below for a
    // cell, formats again and may overwrite the text behind e.
    std::vector<std::pair<std::string, std::vector<double>>> lines;
    for (int i = 0; i < e.line_count(); ++i)
        lines.emplace_back(without_cr_lf(e.line_text(i)), look_at(e, i).tabs);
    // A row without text still gives one empty paragraph.
    if (lines.empty()) lines.emplace_back(std::string(), std::vector<double>{});
    const std::string length = w.geefmaxvrij(1, 1);
    std::size_t columns = 0;
    std::optional<xml::node> table;
    for (const auto& [line, tabs] : lines) {
        if (line.find('\t') != std::string::npos) {
            const std::vector<std::string> pieces = split_tabs(line);
            if (pieces.size() != columns || !table) {
                table = parent.append_element("tabel.eenvoudig");
                table->set_attribute("muteren", "nee");
                add_cols(w, *table, tabs);
            }
            xml::node tr = table->append_element("tr.eenvoudig");
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                xml::node td = tr.append_element("td.eenvoudig");
                const std::string& p = pieces[i];
                const std::size_t open = p.find('{');
                // The last cell is never made a fill-in; its text is written as it stands, braces
                // included.
                if (i + 1 < pieces.size() && open != std::string::npos) {
                    td.append_text(p.substr(0, open));
                    xml::node f = td.append_element("bestekschrijvers.invultekst");
                    f.set_attribute("lengte", length);
                    tekst(w, f, text::strtran(p.substr(open + 1), "}", ""));
                } else {
                    td.append_text(p);
                }
            }
            columns = pieces.size();
            continue;
        }
        columns = 0;
        xml::node a = parent.append_element("alinea.inschrijvingsdocument");
        const std::size_t open = line.find('{');
        if (open == std::string::npos) {
            a.append_element("hoofdcode.vastetekst").append_text(line);
            continue;
        }
        a.append_element("hoofdcode.vastetekst").append_text(line.substr(0, open));
        const bool closed = line.find('}', open) != std::string::npos;
        xml::node f = a.append_element(closed ? "hoofdcode.invultekst" : "hoofdcode.vrijetekst");
        f.set_attribute("lengte", length);
        std::string type;
        // The kind of fill-in is derived from the start of its length: "37" gives besteknummer,
        // "500" omschrijving, and "200" one of two by a word in the line. The default "20" matches
        // none of them, so no invultype is set.
        if (starts(length, "37"))
            type = "besteknummer";
        else if (starts(length, "200"))
            type = line.find("verklaart") != std::string::npos ? "reglement" : "toelichting";
        else if (starts(length, "500"))
            type = "omschrijving";
        if (!type.empty()) f.set_attribute("invultype", type);
        // Just the closing braces are removed; text after them stays in the value. "Nr {12} stuk"
        // gives fixed text "Nr " and the value "12 stuk".
        tekstsimpel(f, text::strtran(line.substr(open + 1), "}", ""));
    }
}

} // namespace rsxw
} // namespace tarnok::raw
