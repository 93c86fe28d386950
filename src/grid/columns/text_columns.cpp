/*
 * Draws the number and text cells of paragraphs, provisions and other text rows, and renumbers
 * paragraphs and provisions when an edited number is stored. Keys are kept as two-digit groups
 * without separators, so drawing turns a key into a readable number and storing turns the entry
 * back into key digits. Both renumberings first validate the entry, putting the old text back if
 * it is refused, then record one "OMNUMMERPOST" action and finish on the new number. Paragraph
 * rows get their keys rewritten in place, whereas provisions are copied through the window's drag
 * and drop and the old rows cut afterwards.
 */
#include "grid/columns/text_columns.h"

#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "grid/columns/column_rows.h"
#include "grid/document_window.h"
#include "grid/rtfedit.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <cstdlib>
#include <vector>

namespace tarnok {

namespace {

// Compares as text, which matches numeric order because part codes have two digits. Parts in this
// range take dotted numbers.
bool plan_part(std::string_view part)
{
    return part >= "42" && part <= "68";
}

std::string last_paragraph_10(const locals& l)
{
    return l.jaarversie >= 2005 ? "07" : "11";
}

// Fixed paragraphs of the standard: locked, and no other paragraph may take them.
std::string highest_fixed(const locals& l, std::string_view part)
{
    if (part == "10") return last_paragraph_10(l);
    if (part == "11") return "06";
    if (part == "21") return "02";
    return {};
}

// Only the first two digits count: in part "11" the top is "06", so key "06120000" is fixed and
// "07000000" is free. An empty top means that the part has no fixed paragraphs.
bool fixed_paragraph(const locals& l, std::string_view part, std::string_view ind)
{
    const std::string top = highest_fixed(l, part);
    return !top.empty() && text::left(ind, 2) <= top;
}

// The copy gives atoi a terminated string, which a view does not promise. Blank or non-numeric
// text yields 0.
int two_digits(std::string_view s)
{
    return std::atoi(std::string(s).c_str());
}

// Keeps a group at exactly two characters, since key positions depend on it: 7 becomes "07".
std::string pad2(int n)
{
    const int v = n % 100;
    return (v < 10 ? "0" : "") + std::to_string(v);
}

// The digits of a dotted entry as a six-digit plan number.
std::string dotted_to_number(std::string_view entry, std::string_view part, std::string_view ind)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : entry) {
        if (c == '.') {
            pieces.push_back(piece);
            piece.clear();
        } else if (c != ' ') {
            piece += c;
        }
    }
    pieces.push_back(piece);
    // Groups that were not typed count as 0, so in part "42" the entry "3.12" becomes "031200".
    // Parts "48" and "68" keep the row's own first group and take two groups from the entry: "3.1"
    // on a key starting with "02" becomes "020301".
    auto at = [&](std::size_t i) { return i < pieces.size() ? two_digits(pieces[i]) : 0; };
    if (part == "48" || part == "68") return text::left(ind, 2) + pad2(at(0)) + pad2(at(1));
    return pad2(at(0)) + pad2(at(1)) + pad2(at(2));
}

bool title_row(const xbase::table& t)
{
    return record_view(t).text("opmaakcode") == "L";
}

// Chapter, paragraph, article and clause of a provision key (the nota key skipped).
struct provision
{
    explicit provision(const std::string& ind)
    {
        chapter = text::substr(ind, 1, 2);
        paragraph = text::substr(ind, 3, 2);
        article = text::substr(ind, 5, 2);
        // Positions are counted from 1. An eight-character key such as "31120304" has its clause
        // "04" at position 7; in a nine-character key the character at position 7 is passed over
        // and the clause starts at 8.
        clause = text::len(ind) == 9 ? text::substr(ind, 8, 2) : text::substr(ind, 7, 2);
    }
    // Stops at the deepest group in use: "31120300" shows "31  12  03" and "31120000" shows "31
    // 12". The clause is left out, because its own row draws it.
    std::string display() const
    {
        if (article != "00") return chapter + "  " + paragraph + "  " + article;
        if (paragraph != "00") return chapter + "  " + paragraph;
        return chapter;
    }
    std::string all_groups() const
    {
        return chapter + "  " + paragraph + "  " + article + "  " + clause;
    }
    std::string chapter, paragraph, article, clause;
};

// The text cell's common end: no buffer, the caret's x from the column.
void finish_text_cell(kolom& k, const sheet& sh)
{
    k.afdruk.clear();
    k.afdrukx = int(k.x - sh.margelinks);
}

void draw_rich_text(kolom& k, sheet& sh, int y, double width)
{
    document_window& w = sh.window();
    if (!sh.celnietwissen && !sh.noprint) sh.wiscel(k, y);
    // The window may have no rich text control, in which case the cell is just erased.
    if (!sh.noprint && w.rtf)
        w.rtf->zettekst(k.x, y, k.x + width, y + sh.ypixeltorow, sh.scherm_regelnr);
}

} // namespace

// Counterpart of dotted_to_number. In part "42" the key "031200" reads "3.12", ending at the first
// group that is "00" or blank. In part "48" the first group is a letter, shown only when the
// second is "00": "020000" reads "B", and "020301" reads "3.1". Other parts show the first two
// characters unchanged.
std::string paragraph_number(std::string_view part, std::string_view ind)
{
    const std::string key(ind);
    if (part == "42" || part == "44" || part == "46") {
        std::string out;
        for (long i = 1; i <= 5; i += 2) {
            const std::string g = text::substr(key, i, 2);
            if (g == "00" || text::alltrim(g).empty()) break;
            out += (out.empty() ? "" : ".") + std::to_string(two_digits(g));
        }
        return out;
    }
    if (part == "48" || part == "68") {
        const std::string n = text::substr(key, 3, 2), m = text::substr(key, 5, 2);
        if (n == "00") return std::string(1, char('A' + two_digits(text::left(key, 2)) - 1));
        return std::to_string(two_digits(n)) +
               (m == "00" ? "" : "." + std::to_string(two_digits(m)));
    }
    return text::left(key, 2);
}

kolomparnr::kolomparnr()
{
    editlengte = 2;
    editkarakters = "0123456789";
}

std::optional<bool> kolomparnr::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const record_view r(w.document_table());
    return r.regelnr() == 0 && text::len(text::rtrim(r.indicatief())) > 2 &&
           !fixed_paragraph(w.getlocals(), r.part(), r.indicatief());
}

void kolomparnr::startedit(std::string_view word)
{
    kolom::startedit(word);
    geenundo = true;
    const std::string part = parent ? record_view(parent->window().document_table()).part() : "";
    // Eight characters hold three dotted groups such as "03.12.04", five hold two, and two hold a
    // plain paragraph number. This follows the base call because it depends on the part of the row
    // being edited.
    editlengte = part == "42" || part == "44" || part == "48" ? 8
                 : part == "46" || part == "68"               ? 5
                                                              : 2;
    editkarakters = plan_part(part) ? "0123456789." : "0123456789";
}

void kolomparnr::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    const record_view r(w.document_table());
    if (r.regelnr() != 0 || text::alltrim(r.position()).empty()) return;
    kolom::afdrukken(y);
    parent->printex(23, true);
    columns::draw(*this, y, paragraph_number(r.part(), r.indicatief()),
                  fixed_paragraph(w.getlocals(), r.part(), r.indicatief()) ? parent->kleurlocked
                                                                           : -1);
}

void kolomparnr::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    xbase::table& t = w.document_table();
    const record_view r(t);
    const std::string part = r.part();
    // An unchanged number ends here, without validation, question or undo step.
    if (text::rtrim(afdruk) == text::rtrim(bewaar)) return;
    std::string entry = text::rtrim(afdruk);
    // Only the text up to the first blank counts as the number, and a single digit outside the
    // plan parts gets a leading zero: "5" becomes "05", the form used in the key.
    if (const auto blank = entry.find(' '); blank != std::string::npos) entry.resize(blank + 1);
    entry = text::alltrim(entry);
    if (!plan_part(part) && text::len(entry) == 1) entry = "0" + entry;
    std::string message;
    const std::string top = highest_fixed(l, part);
    const double value = text::val(entry);
    // The top number itself is refused too: with top "06", entry "06" fails and "07" passes.
    if (!top.empty() && value <= text::val(top))
        message = " Geen geldig paragraafnummer. Kies een nummer hoger dan " + top;
    else if (value < 1)
        message = "Het laagste toegestane paragraafnummer is '01'";
    std::string old_number = text::left(r.indicatief(), 2);
    std::string new_number = entry;
    if (message.empty() && plan_part(part)) {
        new_number = dotted_to_number(entry, part, r.indicatief());
        // A plan number is compared and replaced over six digits, a paragraph over two; old and
        // new must have the same length for the replacement below to keep the key's width.
        old_number = text::left(r.indicatief(), 6);
    }
    const int width = r.field_width("indicatief");
    if (message.empty()) {
        xbase::position_guard keep(t);
        // Without the filter, rows hidden from view also count as duplicates. The entry is padded
        // with zeros to the field width, so that "05" in an eight-wide field is compared as
        // "05000000" with the paragraph head rows only.
        t.clear_filter();
        const std::string padded = text::padr(new_number, width, U'0');
        for (t.go_top(); !t.eof(); t.skip()) {
            const record_view o(t);
            if (o.part() == part && o.regelnr() == 0 && o.position() == "00" &&
                o.indicatief() == padded) {
                message = "Paragraaf bestaat al";
                break;
            }
        }
    }
    if (!message.empty()) {
        xakkoord(message, "", 48);
        afdruk = bewaar;
        parent->afdrukken(afdruky, kolomnr);
        return;
    }
    const std::string shown_old =
        plan_part(part) ? paragraph_number(part, old_number) : text::rtrim(bewaar);
    // Plan parts are renumbered without a question, as the condition ends before the dialog is
    // shown.
    if (!plan_part(part) &&
        xakkoord("Paragraaf " + shown_old + " omnummeren naar " + entry, "Tarnok", 36) != "J") {
        afdruk = bewaar;
        parent->afdrukken(afdruky, kolomnr);
        return;
    }
    undo_interface& journal = w.getundo();
    journal.disabled = false;
    journal.nieuw("Paragraaf " + shown_old + " omnummeren");
    // Each number is padded to six characters, so the new one starts at a fixed position. The
    // journal is enabled for this one action and disabled before the rows are rewritten, so the
    // renumbering is a single step instead of one entry per row.
    journal.nieuweactie("OMNUMMERPOST", part,
                        text::padr(old_number, 6) + text::padr(new_number, 6));
    journal.nieuwafsluiten();
    journal.disabled = true;
    {
        xbase::position_guard keep(t);
        t.clear_filter();
        const long n = long(text::len(new_number));
        // Collected first: a changed key moves its row in the order being walked.
        std::vector<long> moving;
        for (t.go_top(); !t.eof(); t.skip()) {
            const record_view o(t);
            if (o.part() == part && text::left(o.indicatief(), n) == text::left(old_number, n))
                moving.push_back(t.recno());
        }
        for (long recno : moving) {
            t.go(recno);
            // Replaces the leading digits and leaves the rest of the key: with "05" to "08",
            // "05120300" becomes "08120300".
            t.set("indicatief", text::stuff(record_view(t).indicatief(), 1, n, new_number));
        }
    }
    if (document::seek_row(t, part + new_number)) t.skip();
    huidigerecordgezet = true;
    // Storing the same text again now ends at the comparison at the top.
    bewaar = afdruk;
    w.mypaint();
}

kolombepalingnr::kolombepalingnr()
{
    editlengte = 10;
    editkarakters = "1234567890";
    editbepaling = true;
}

std::optional<bool> kolombepalingnr::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    if (w.getlocals().s_admin) return false;
    const xbase::table& t = w.document_table();
    const record_view r(t);
    if (title_row(t)) return false;
    const provision p(r.indicatief());
    if (p.clause != "00") return r.regelnr() == 1;
    return r.regelnr() == 0 && r.position() == "00";
}

void kolombepalingnr::startedit(std::string_view word)
{
    kolom::startedit(word);
    geenundo = true;
    if (!parent) return;
    parent->printex(26, static_cast<long long>(parent->kleuredit));
}

void kolombepalingnr::escape()
{
    if (parent) parent->afdrukken(afdruky, kolomnr);
}

void kolombepalingnr::afdrukken(int y)
{
    if (!parent) return;
    const xbase::table& t = parent->window().document_table();
    const record_view r(t);
    if (title_row(t) || text::alltrim(r.indicatief()).empty()) return;
    const provision p(r.indicatief());
    if (r.position() == "00" && r.regelnr() == 0 && p.clause == "00") {
        kolom::afdrukken(y);
        parent->printex(23, true);
        columns::draw(*this, y, p.display());
        return;
    }
    if (p.clause != "00" && r.regelnr() == 1 && parent->scherm_eerste) {
        kolom::afdrukken(y);
        // The clause number alone is drawn, indented by the width of three groups so that it lines
        // up as the fourth. The edit text is then set to the whole number, for instance "31  12
        // 03  04", starting at the column's left edge, because opslaan reads all groups from it.
        parent->afdrukkenitem(p.clause, y, *this, 1, parent->textwidth("99  99  99  "));
        afdruk = p.all_groups();
        afdrukx = int(x - parent->margelinks);
    }
}

void kolombepalingnr::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    xbase::table& t = w.document_table();
    const record_view r(t);
    if (text::rtrim(afdruk) == text::rtrim(bewaar)) return;
    std::string digits;
    for (char c : afdruk)
        if (c != ' ') digits += c;
    // Missing digits become zeros, so "31  12  05" turns into "31120500" and each group can be
    // read at a fixed position.
    digits = text::padr(digits, 8, U'0');
    const provision row_key(r.indicatief());
    // The row's own key decides how deep the number goes. On an article row "31120300" the entry
    // above gives old "311203" and new "311205"; on a chapter row the digits after the second are
    // ignored.
    std::string new_number = text::left(digits, 2), old_number = row_key.chapter;
    const bool paragraph = row_key.paragraph != "00", article = row_key.article != "00",
               clause = row_key.clause != "00";
    if (paragraph) new_number += text::substr(digits, 3, 2), old_number += row_key.paragraph;
    if (article) new_number += text::substr(digits, 5, 2), old_number += row_key.article;
    if (clause) new_number += text::right(digits, 2), old_number += row_key.clause;
    const std::string chapter = text::left(new_number, 2);
    const std::string par = text::substr(new_number, 3, 2);
    std::string message;
    if (paragraph && (par.ends_with("0") || par.ends_with("8") || par.ends_with("9")) &&
        chapter != "01")
        message = "Ongeldig paragraafnummer.\r\n\r\nParagraafnummers die eindigen op 0, 8 of 9\r\n"
                  "zijn niet toegestaan in de RAW-systematiek";
    // Runs after the check above and replaces its message: paragraph 08 in chapter 02 reports the
    // limit of 03.
    if (chapter == "02" && paragraph && par > "03")
        message = "Ongeldig paragraafnummer.\r\n\r\nIn hoofdstuk 02 is paragraaf 03 het hoogste "
                  "paragraafnummer (volgens de RAW-systematiek)";
    if (!message.empty()) {
        xakkoord(message, "", 48);
        afdruk = bewaar;
        parent->afdrukken(afdruky, kolomnr);
        return;
    }
    const std::size_t level = old_number.size();
    const std::string noun = level == 2   ? "Hoofdstuk"
                             : level == 4 ? "Paragraaf"
                             : level == 6 ? "Artikel"
                                          : "Lid";
    const int answer = w.omnummervraag("Artikel " + old_number + " verplaatsen of kopiëren naar " +
                                       new_number + "?");
    const long edited = t.recno();
    // Shared way out for a refused question and a failed copy: it returns to the edited row, since
    // the copy may have moved the record pointer, and shows the old number again.
    auto cancelled = [&] {
        t.go(edited);
        afdruk = bewaar;
        w.afdrukken_regel();
    };
    // Answers 1 and 2 both copy; only 1 also cuts the old rows, further down.
    if (answer != 1 && answer != 2) return cancelled();
    undo_interface& journal = w.getundo();
    // The copy runs with the journal off, so that the renumbering is recorded below as one action
    // of its own, with both numbers padded to eight characters.
    journal.disabled = true;
    const bool copied = w.oledragdrop(t.alias() + "|30" + old_number + "|" + new_number);
    journal.disabled = false;
    // Nothing copied: nothing may be cut, and there is nothing to undo.
    if (!copied) return cancelled();
    journal.nieuw(noun + " " + old_number + " omnummeren");
    journal.nieuweactie("OMNUMMERPOST", "30",
                        text::padr(old_number, 8) + text::padr(new_number, 8));
    journal.nieuwafsluiten();
    // The old rows go only after the copy has succeeded, and they are looked up again because the
    // copy may have changed the current row.
    if (answer == 1 && document::seek_row(t, "30" + old_number)) {
        w.myselect();
        w.cut();
    }
    if (document::seek_row(t, "30" + new_number)) t.skip();
    huidigerecordgezet = true;
    w.mypaint();
}

// Rows without a position get no text, yet the edit buffer is still emptied, so nothing of a
// previously drawn row stays in it.
void kolompartekst::afdrukken(int y)
{
    if (!parent) return;
    if (columns::part_title_row(parent->window().document_table()))
        return columns::draw_part_title(*this, y);
    const record_view r(parent->window().document_table());
    if (!text::alltrim(r.position()).empty()) draw_rich_text(*this, *parent, y, width - 3);
    finish_text_cell(*this, *parent);
}

void kolombepalingtekst::afdrukken(int y)
{
    if (!parent) return;
    const xbase::table& t = parent->window().document_table();
    if (columns::part_title_row(t)) return columns::draw_part_title(*this, y);
    const record_view r(t);
    if (!text::alltrim(r.position()).empty() && !title_row(t) && !parent->noprint)
        draw_rich_text(*this, *parent, y, width - 3);
    finish_text_cell(*this, *parent);
}

void kolomtekst::afdrukken(int y)
{
    if (!parent) return;
    const record_view r(parent->window().document_table());
    if (columns::part_title_row(parent->window().document_table()))
        return columns::draw_part_title(*this, y);
    if (r.part() == "60" && r.regelnr() == 0) {
        // A form's head row: its title line across the grid, or nothing.
        if (r.text("aard_regel") == "0") return columns::draw_part_title(*this, y);
        if (!parent->celnietwissen && !parent->noprint) parent->wiscel(*this, y);
    } else if (!text::alltrim(r.indicatief()).empty()) {
        draw_rich_text(*this, *parent, y, breedte - 3);
    }
    finish_text_cell(*this, *parent);
}

void kolominsnummers::afdrukken(int y)
{
    // Draws the unit once, on the row's first screen line, and not again on continuation lines.
    if (!parent || !parent->scherm_eerste) return;
    kolom::afdrukken(y);
    columns::draw(*this, y, record_view(parent->window().document_table()).text("eenheid"),
                  parent->kleurlocked);
}

// Pairs each class name with a factory that returns a new column; a column class added above needs
// an entry here to be created by name.
void register_text_columns()
{
    register_kolom_class("kolomparnr", [] { return std::make_unique<kolomparnr>(); });
    register_kolom_class("kolombepalingnr", [] { return std::make_unique<kolombepalingnr>(); });
    register_kolom_class("kolompartekst", [] { return std::make_unique<kolompartekst>(); });
    register_kolom_class("kolombepalingtekst",
                         [] { return std::make_unique<kolombepalingtekst>(); });
    register_kolom_class("kolomtekst", [] { return std::make_unique<kolomtekst>(); });
    register_kolom_class("kolominsnummers", [] { return std::make_unique<kolominsnummers>(); });
}

} // namespace tarnok
