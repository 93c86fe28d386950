/*
 * Turns the rows of part "23" into one of several sheet layouts and writes the sheet as an Excel
 * file. `exp_excel` asks for the layout, `spreadsheet_rows` reads the table into `line` records
 * and hands them to the builder for that layout, and the cells then go to the writer. The builders
 * work on copies in memory, so no document row is changed. Reading does move the record pointer
 * and may change the order, and `spreadsheet_rows` puts both back.
 */
#include "document/spreadsheet_export.h"

#include "app/procedures/questions.h"
#include "document/calc_interface.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "platform/office/xls_writer.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <set>

namespace tarnok {

namespace {

// The sub-line kinds (`regelsoort`) and the same without "CC" (`regelsoort2`).
const std::set<std::string> sub_lines = {"CC", "VG", "KP", "QQ", "ZZ", "OA", "OB", "OC", "FF"};
const std::set<std::string> sub_lines_2 = {"VG", "KP", "QQ", "ZZ", "OA", "OB", "OC", "FF"};

// One row of part "23" as the layouts see it.
struct line
{
    std::string indicatief, postnr, defi_pos, defi_inh, tekst, tekstrtf, eenheid, code_hvh;
    std::string nivo, aard_regel, nummer;
    double regelnr = 0, hoeveelhd = 0, prijs = 0, calcbedrag = 0, calcset = 0;
    double ehprijs = 0, bedrag = 0;

    bool head() const { return regelnr == 0; }
    // Decided by the sixth character of the item number: "210010" is a main item, "210011" is not.
    bool main_item() const { return text::substr(postnr, 6, 1) == "0"; }
    bool calculation() const { return defi_pos == "CC"; }
    // The first text line of position "00": the item's description.
    bool description() const { return regelnr == 1 && defi_pos == "00"; }
};

// A negative index means that the table lacks the field, which then reads as empty; `number_of`
// gives 0 in the same case.
std::string text_of(const xbase::table& t, int f)
{
    return f < 0 ? std::string() : text::rtrim(t.get(f).as_string());
}
double number_of(const xbase::table& t, int f)
{
    return f < 0 ? 0.0 : t.get(f).as_number();
}

std::string plain(const std::string& rtf)
{
    return rtf::rtf2tekst(rtf);
}

// The live rows of part "23" with a line code, item "919990" left out when asked.
std::vector<line> read_lines(xbase::table& t, bool in_main_order, bool skip_total)
{
    // Field positions are looked up once, before the loop, with a negative index for a field that
    // is absent.
    const auto f = [&](const char* name) { return t.field_index(name); };
    const int deel = f("bestekdeel"), ind = f("indicatief"), nr = f("regelnr"), tekst = f("tekst"),
              rtf = f("tekstrtf"), eenh = f("eenheid"), hvh = f("hoeveelhd"), prijs = f("prijs"),
              calc = f("calcbedrag"), set = f("calcset"), nivo = f("nivo"), aard = f("aard_regel"),
              hoofd = f("hoofdcode"), defi = f("defi_inh"), code = f("code_hvh");
    std::vector<line> lines;
    const auto take = [&] {
        if (t.deleted() || text_of(t, deel) != "23") return;
        line l;
        l.indicatief = t.get(ind).as_string();
        if (text::alltrim(l.indicatief).empty()) return;
        l.postnr = document::item_number(l.indicatief);
        if (skip_total && l.postnr == "919990") return;
        l.defi_pos = document::position_code(l.indicatief);
        l.defi_inh = text_of(t, defi);
        l.regelnr = number_of(t, nr);
        l.tekst = text_of(t, tekst);
        l.tekstrtf = text_of(t, rtf);
        l.eenheid = text_of(t, eenh);
        l.code_hvh = text_of(t, code);
        l.hoeveelhd = number_of(t, hvh);
        l.prijs = number_of(t, prijs);
        l.calcbedrag = number_of(t, calc);
        l.calcset = number_of(t, set);
        l.nivo = text_of(t, nivo);
        l.aard_regel = text_of(t, aard);
        l.nummer = text_of(t, hoofd);
        lines.push_back(std::move(l));
    };
    // `materials` needs tag order because it groups neighbouring rows and does not sort. The other
    // layouts sort for themselves, so record order is enough; it is also the fallback when the tag
    // is missing.
    if (in_main_order && t.has_tag(document::tag_zp1)) {
        t.set_order(document::tag_zp1);
        for (t.go_top(); !t.eof(); t.skip())
            take();
    } else {
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            take();
        }
    }
    return lines;
}

// Derived from the amount when possible: 1000 over a quantity of 3 gives 333.33. With a zero
// quantity or amount the stored price is used, which also avoids dividing by zero.
double unit_price(const line& l)
{
    return l.hoeveelhd != 0 && l.calcbedrag != 0 ? text::round(l.calcbedrag / l.hoeveelhd, 2)
                                                 : l.prijs;
}
// Sub-items give 0. In group "95" the quantity field supplies the amount.
double amount(const line& l)
{
    if (!l.main_item()) return 0;
    return text::left(l.postnr, 2) == "95" ? l.hoeveelhd : l.calcbedrag;
}

// Only the units "GLD" and "EUR", in any case and with blanks around them, give way to the
// window's currency; other units are returned unchanged.
std::string currency_unit(const std::string& unit, const locals& l)
{
    const std::string u = text::upper(text::alltrim(unit));
    return u == "GLD" || u == "EUR" ? l.valuta_short : unit;
}

export_cell txt(const std::string& s, long width)
{
    return {text::rtrim(text::left(s, width))};
}
export_cell num(double v)
{
    return {{}, v, true};
}

export_sheet bid_schedule(std::vector<line> lines, const locals& l)
{
    // Keeps just the head rows outside the sub-line kinds. The stable sort leaves rows with the
    // same item number in the order they were read.
    std::erase_if(lines, [](const line& x) { return !x.head() || sub_lines.count(x.defi_pos); });
    std::stable_sort(lines.begin(), lines.end(),
                     [](const line& a, const line& b) { return a.postnr < b.postnr; });
    export_sheet s{{"postnr", "romptekst", "eenheid", "hoeveelhd", "code_hvh", "prijs", "bedrag"}};
    for (const line& x : lines) {
        std::string romp = text::left(plain(x.tekstrtf), 50);
        double qty = x.hoeveelhd, price = unit_price(x), total = amount(x);
        // The length of the number tells the level: "21" is a heading in capitals without figures,
        // "2100" keeps its case but still has no figures, and "210010" shows quantity, price and
        // amount.
        const long len = text::len(text::alltrim(x.postnr));
        if (len < 4) romp = text::upper(romp);
        if (len < 6) qty = price = total = 0;
        s.rows.push_back({txt(x.postnr, 6), txt(romp, 100), txt(currency_unit(x.eenheid, l), 4),
                          num(qty), txt(x.code_hvh, 1), num(price), num(text::round(total, 2))});
    }
    return s;
}

// Digits sort before letters, so within an item the rows of position "00" come before the "CC"
// calculation lines.
void sort_lines(std::vector<line>& lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const line& a, const line& b) {
        if (a.postnr != b.postnr) return a.postnr < b.postnr;
        if (a.defi_pos != b.defi_pos) return a.defi_pos < b.defi_pos;
        if (a.defi_inh != b.defi_inh) return a.defi_inh < b.defi_inh;
        return a.regelnr < b.regelnr;
    });
}

// Every further line of a row's plain text becomes a row of its own after it.
std::vector<line> split_texts(const std::vector<line>& lines)
{
    std::vector<line> out;
    for (const line& x : lines) {
        if (x.tekstrtf.empty()) {
            out.push_back(x);
            continue;
        }
        // Lines are split at the carriage return alone, so line feeds are removed first to keep
        // them out of the pieces.
        const std::string p = text::strtran(plain(x.tekstrtf), "\n", "");
        std::vector<std::string> pieces;
        std::size_t from = 0;
        for (std::size_t cr; (cr = p.find('\r', from)) != std::string::npos; from = cr + 1)
            pieces.push_back(p.substr(from, cr - from));
        pieces.push_back(p.substr(from));
        line first = x;
        first.tekst = pieces.front();
        out.push_back(first);
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            line more = x;
            more.tekst = pieces[i];
            more.tekstrtf.clear();
            // Row 1 with three lines of text becomes rows 1, 2 and 3, so a later sort keeps the
            // pieces in sequence. The copies also keep the quantity and codes of their source.
            more.regelnr = x.regelnr + static_cast<double>(i);
            out.push_back(more);
        }
    }
    return out;
}

export_sheet texts_and_build_ups(backup_host& host, std::vector<line> lines, int layout,
                                 const locals& l)
{
    // Head rows get the derived price and amount here; other rows start with their stored price
    // and no amount.
    for (line& x : lines) {
        x.ehprijs = x.head() ? unit_price(x) : x.prijs;
        x.bedrag = x.head() ? amount(x) : 0;
    }
    sort_lines(lines);
    std::erase_if(lines, [&](const line& x) {
        if (layout == 2) return sub_lines.count(x.defi_pos) > 0;
        return x.regelnr > 1 || (x.regelnr == 1 && x.defi_pos != "CC" && x.defi_pos != "00") ||
               sub_lines_2.count(x.defi_pos) > 0;
    });
    lines = split_texts(lines);
    // Sorted again because the split rows carry new line numbers that may fall among existing
    // ones.
    sort_lines(lines);
    calc_interface* calc = host.calc();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        line& x = lines[i];
        // A head row is blanked further down, so its figures move to the row after it: quantity
        // 10, price 12.5 and amount 125 then show beside the description. The loop runs forward,
        // so a calculation line that receives them works out its own price and amount on its turn.
        if (x.head() && i + 1 < lines.size()) {
            lines[i + 1].hoeveelhd = x.hoeveelhd;
            lines[i + 1].ehprijs = x.ehprijs;
            lines[i + 1].bedrag = x.bedrag;
        }
        // Both patterns and "EUR ." are five characters long, so "f ......" becomes "EUR ...." and
        // the text keeps its length. Skipped when the window's currency is guilders.
        if (text::left(x.postnr, 2) == "91" && x.regelnr <= 1 &&
            text::upper(l.valuta_short) != "GLD" &&
            text::upper(x.tekst).find("F ...") != std::string::npos)
            x.tekst = text::strtran(text::strtran(x.tekst, "f ...", "EUR ."), "F ...", "EUR .");
        if (x.calculation()) {
            // Starts again from the stored price, dropping one passed on by a head row. Without a
            // calculation interface that price stands; the amount is price times quantity, rounded
            // to cents.
            x.ehprijs = x.prijs;
            if (calc) x.ehprijs = calc->gettariefbedrag(x.calcset, x.nummer, x.nivo, x.ehprijs);
            x.bedrag = text::round(x.ehprijs * x.hoeveelhd, 2);
        }
    }
    // Removes the empty pieces left by the splitting and head rows without text, which have passed
    // on their figures by now.
    std::erase_if(lines, [](const line& x) { return text::alltrim(x.tekst).empty(); });
    for (line& x : lines) {
        x.eenheid = currency_unit(x.eenheid, l);
        // Must come before the item numbers are cleared below; a cleared number has length 0 and
        // would lose its figures here.
        if (text::len(text::alltrim(x.postnr)) < 6) {
            x.eenheid.clear();
            x.hoeveelhd = x.ehprijs = x.bedrag = 0;
        }
        // The item number stays on description rows alone, since calculation lines lose theirs
        // further down. Continuation lines show no unit price.
        if (!x.calculation() && !x.description()) {
            x.postnr.clear();
            x.ehprijs = 0;
        }
        // A head row that had text stays in the sheet as an empty row ahead of its item.
        if (x.head()) {
            x.postnr.clear();
            x.tekst.clear();
            x.eenheid.clear();
            x.hoeveelhd = x.ehprijs = x.bedrag = 0;
        }
        if (x.calculation()) {
            x.postnr.clear();
            x.tekst = text::left(x.tekst, 50);
        }
        if (layout == 31 && !x.calculation()) x.nummer.clear();
    }
    export_sheet s;
    s.columns = {"postnr", "tekst", "eenheid", "hoeveelhd", "ehprijs", "bedrag"};
    // The rows below insert `nummer` at the same second place; the two must change together.
    if (layout == 31) s.columns.insert(s.columns.begin() + 1, "nummer");
    for (const line& x : lines) {
        std::vector<export_cell> row = {txt(x.postnr, 6),  txt(x.tekst, 100),
                                        txt(x.eenheid, 4), num(x.hoeveelhd),
                                        num(x.ehprijs),    num(text::round(x.bedrag, 2))};
        if (layout == 31) row.insert(row.begin() + 1, txt(x.nummer, 22));
        s.rows.push_back(std::move(row));
    }
    return s;
}

export_sheet materials(const std::vector<line>& lines, int layout)
{
    const std::string codes = layout == 41 ? "LTI" : layout == 42 ? "L" : layout == 43 ? "T" : "I";
    const auto in_set = [&](const line& x) {
        // The size test matters: searching for an empty code would succeed at position 0 and count
        // the row as a match.
        return x.code_hvh.size() == 1 && codes.find(x.code_hvh) != std::string::npos;
    };
    export_sheet s{{"postnr", "tekst", "eenheid", "hoeveelhd", "code_hvh"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const line& first = lines[i];
        // A group opens at a first text line whose item number has six characters, the last not
        // blank, outside the sub-line kinds.
        if (first.regelnr != 1 || text::substr(first.postnr, 6, 1) == " " ||
            text::len(first.postnr) < 6 || sub_lines.count(first.defi_pos))
            continue;
        // `end` is one past the last neighbouring row with the same line code, which relies on the
        // rows having been read in tag order.
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].indicatief == first.indicatief)
            ++end;
        // A later first text line of the same line code is part of this group, not one
        // of its own: the catalogue's own-text deficodes write such rows.
        const std::size_t group = i;
        // The loop's own increment then moves on to `end`: for rows 4 to 6, `end` is 7 and `i`
        // becomes 6, so row 7 is next.
        i = end - 1;
        const auto counts = [](const line& x) { return x.hoeveelhd != 0 && !x.description(); };
        const bool exported = std::any_of(lines.begin() + group, lines.begin() + end,
                                          [&](const line& x) { return counts(x) && in_set(x); });
        // One matching row is enough to export the group. Its other rows come along with their own
        // quantity and code, even when that code is not in the chosen set.
        if (!exported) continue;
        for (std::size_t k = group; k < end; ++k) {
            const line& x = lines[k];
            const std::string p = plain(x.tekstrtf);
            // Rows without text and quantity are dropped, except the first, which carries the item
            // number for the group.
            if (p.empty() && x.hoeveelhd == 0 && k != group) continue;
            const bool own = counts(x);
            s.rows.push_back({txt(k == group ? x.postnr : std::string(), 6),
                              txt(text::strtran(text::strtran(p, "{", " "), "}", " "), 100),
                              txt(own ? x.eenheid : std::string(), 4), num(own ? x.hoeveelhd : 0),
                              txt(own ? x.code_hvh : std::string(), 1)});
        }
    }
    return s;
}

} // namespace

export_sheet spreadsheet_rows(backup_host& host, int layout)
{
    xbase::table& t = host.session().select(host.name());
    // Order and record are saved because the table belongs to the open window and reading moves
    // through it.
    const std::string order = t.order();
    const long recno = t.recno();
    const locals& l = host.window_locals();
    export_sheet s;
    if (layout == 1)
        s = bid_schedule(read_lines(t, false, true), l);
    else if (layout == 2 || layout == 30 || layout == 31)
        s = texts_and_build_ups(host, read_lines(t, false, true), layout, l);
    else if (layout >= 41 && layout <= 44)
        s = materials(read_lines(t, true, false), layout);
    t.set_order(order);
    // At end of file the record number can lie past the last record, as 121 in a table of 120, and
    // is then not restored.
    if (recno > 0 && recno <= t.reccount()) t.go(recno);
    return s;
}

bool exp_excel(backup_host& host, const std::string& target)
{
    const int layout = host.frmexportxls();
    const export_sheet s = spreadsheet_rows(host, layout);
    // A layout that `spreadsheet_rows` does not handle gives a sheet without columns; the export
    // ends here with false, no message and no file.
    if (s.columns.empty()) return false;
    office::xls_writer w;
    for (std::size_t c = 0; c < s.columns.size(); ++c)
        w.text(0, static_cast<int>(c), s.columns[c]);
    for (std::size_t r = 0; r < s.rows.size(); ++r)
        for (std::size_t c = 0; c < s.rows[r].size(); ++c) {
            const export_cell& cell = s.rows[r][c];
            // Row 0 holds the column names, so the data starts one row lower.
            const int row = static_cast<int>(r + 1), col = static_cast<int>(c);
            if (cell.is_number)
                w.number(row, col, cell.number);
            else
                w.text(row, col, cell.text);
        }
    if (w.save(target)) return true;
    xakkoord("Het Excel-bestand kan niet worden geschreven: " + target, "Bestek opslaan als", 48);
    return false;
}

} // namespace tarnok
