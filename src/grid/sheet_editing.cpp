// Opening, typing into, storing and leaving the cells of the sheet.
#include "document/bestek.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/typed_cells.h"
#include "grid/cell_typing.h"
#include "grid/rtfedit.h"
#include "grid/rtfedit_record.h"
#include "grid/schermmanager.h"
#include "grid/scrollbar.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <algorithm>

namespace tarnok {

namespace {

// Tells whether the document's mode closes its cells to typing. s_tari_aut lifts this for every
// mode. "KEUR" counts when with_inspection is set: startedit and invoer ask for it, wijzigbaar
// does not.
bool fixed_document(const locals& l, bool with_inspection)
{
    return !l.s_tari_aut && (l.fold_mode == "BSTK" || l.fold_mode == "CALC" ||
                             (with_inspection && l.fold_mode == "KEUR"));
}

void clear_cell_selection(tekstcursor& c)
{
    c.seltop.clear();
    c.selbottom.clear();
    c.selleft = c.selright = 0;
}

cell_buffer buffer_of(const kolom& k)
{
    cell_buffer b;
    b.max_length = k.editlengte;
    b.decimals = k.editdecimalen;
    b.extra = k.editextra;
    b.allowed = k.editkarakters;
    // The first flag that is set wins, so a column marked both numeric and date is typed as a
    // number.
    b.kind = k.isbestekeenheid  ? buffer_kind::unit
             : k.editnumeriek   ? buffer_kind::numeric
             : k.editdatum      ? buffer_kind::date
             : k.editbepaling   ? buffer_kind::provision_number
             : k.editwerkpakket ? buffer_kind::work_package
                                : buffer_kind::text;
    return b;
}

// The answer's code: its text before the first blank. Leading blanks are dropped first,
// so that a chosen entry never gives an empty code.
std::string first_word(const std::string& answer)
{
    const std::string s = text::alltrim(answer);
    const long blank = text::at(" ", s);
    // "123456 Hout" has its blank at 7, so six characters are kept; without a blank the whole text
    // is the code.
    return blank > 0 ? text::left(s, blank - 1) : s;
}

// The deficode choice of the current row's item, through the content object.
void show_deficodes(document_window& w)
{
    if (bestek* b = w.getbestek()) b->showdeficodes();
}

bool is_deficode_row(const std::string& position)
{
    // The length test is needed because the comparison is by text: "5" and "123" also lie between
    // "01" and "99". "00" stays out.
    return position.size() == 2 && position >= "01" && position <= "99";
}

} // namespace

bool sheet::wijzigbaar(tarnok::kolom& k)
{
    if (fixed_document(window_.getlocals(), false)) return false;
    const std::optional<bool> answer = k.wijzigbaar();
    // A column that gives no answer counts as not changeable.
    return answer.has_value() && *answer;
}

// Closes the cell that was open, then opens the one in column kolomnr of the current row. The
// word, a column's id or a special word, decides whether the content is selected, where the caret
// goes and whether a cell opens at all. The bewaar members filled in at the end describe this cell
// to the next call, which needs them to redraw its row.
void sheet::startedit(std::string_view word, const std::string& initial)
{
    document_window& w = window_;
    if (!w.has_table() || !w.has_locals()) return;
    const locals& l = w.getlocals();
    if (fixed_document(l, true)) {
        // The column still follows the caret, but no cell is opened and nothing is stored.
        invoerkolomnr = kolomnr;
        return;
    }
    w.select_table();
    xbase::table& t = w.document_table();
    tekstcursor& c = w.cursor;
    huidigerecordgezet = false;
    const std::string lword = text::lower_ascii(word);
    // This comes before opslaan below: with edit and gewijzigd cleared there, the abandoned entry
    // is not stored after all.
    if (lword == "xx" && invoerkolomnr == 1 && kolomaantal >= 1 && kolom[1]->nieuw) {
        // The pending new entry is abandoned.
        tarnok::kolom& first = *kolom[1];
        clear_cell_selection(c);
        first.edit = false;
        first.escape();
        first.gewijzigd = false;
    }
    if (w.has_cell_editor()) {
        w.remove_cell_editor();
        updatewindow();
        // The line remembered at the last opening may no longer exist, so it is checked against
        // the present number of lines.
        if (scm && bewaarregelnummer >= 1 && bewaarregelnummer <= scm->regelaantal()) {
            scm->afdrukken(bewaarregelnummer);
            afdrukkenlijnen(bewaarregelnummer, bewaarregelnummer);
        }
    } else {
        opslaan();
    }
    w.set_keypreview(false);
    w.getundo().disabled = false;
    // Changed after opslaan, which finds the cell to close by the old invoerkolomnr.
    invoerkolomnr = kolomnr;
    c.wiscursor();
    if (w.rtf) w.rtf->flush();

    // select marks the whole content, place puts the caret in the cell, and clear wipes the
    // message.
    bool select = true, place = true, clear = true;
    static const std::string plain_words[] = {
        "postnr",         "bepalingnr", "parnr",        "posthoofdcode", "kpvolgnummer",
        "postwerkpakket", "tariefnr",   "nieuwkpregel", "nieuwtarief",   "nieuwwerkpakket"};
    if (lword == "xx") {
        // Zero fails the range test below, so the word "xx" closes the old cell without opening
        // another.
        invoerkolomnr = 0;
    } else if (lword.empty()) {
    } else if (std::string("tekst").find(lword) != std::string::npos) {
        // The search runs the other way round: any piece of "tekst", such as "tek", matches. An
        // empty word would match too, which is why it has its own branch before this one.
        select = false;
    } else if (lword == "nieuwbestekspost") {
        c.xpos = 1;
        place = false;
    } else if (std::find(std::begin(plain_words), std::end(plain_words), lword) !=
               std::end(plain_words)) {
        select = false;
    } else if (lword.find("defi") != std::string::npos) {
        // An id with "defi" in it shows the choice instead of opening a cell.
        show_deficodes(w);
        invoerkolomnr = 0;
    } else if (lword.find("tariefstam") != std::string::npos) {
        kolomnr = invoerkolomnr = tekstkolom;
    } else {
        // Any other word, such as the id of a quantity column, keeps the message on screen and
        // selects the content.
        clear = false;
    }
    if (clear) w.clear_message();
    if (invoerkolomnr < 1 || invoerkolomnr > kolomaantal) return;

    tarnok::kolom& k = *kolom[std::size_t(invoerkolomnr)];
    if (place) c.zetcursor();
    scroll_to_cell(k);
    // Reset before k.startedit, so that the test of k.nieuw after it sees what that call has set.
    k.nieuw = k.geenundo = k.gewijzigd = false;
    k.bewaar.clear();
    k.startedit(word);
    // A new entry starts from the given text even when that is empty; an existing cell keeps its
    // own content unless a text was given.
    if (!initial.empty() || k.nieuw) k.afdruk = initial;
    // opslaan goes back to this record, wherever the table stands by then.
    k.recno = t.recno();
    k.edit = true;
    if (k.editobject && wijzigbaar(k)) {
        w.set_noactivate(true);
        const int row_top = w.bestektop + (c.top - w.bestektop);
        // An editor that cannot be made leaves the cell open without it.
        if (w.make_cell_editor(k.editobjectname, row_top, kolomnr, t.recno())) c.wiscursor();
        w.set_noactivate(false);
    } else if (!k.editobject) {
        if (!k.istekst && !text::rtrim(k.afdruk).empty() && wijzigbaar(k)) {
            printex(21, w.fontname);
            printex(22, l.fontsizeoverig);
            printex(26, (long long)w.fcedittekst());
            if (select && !geenselect) {
                // The bewaar members still describe the previous opening here. Opening the same
                // cell again drops the selection instead of marking everything once more.
                if (bewaarrecno == t.recno() && bewaarkolomnr == kolomnr &&
                    lword != "nieuwbestekspost") {
                    clear_cell_selection(c);
                } else {
                    c.seltop = c.selbottom = w.getkey();
                    c.selleft = 1;
                    // The right end lies one past the last character: "abc" is selected from 1 to
                    // 4.
                    c.selright = int(text::len(text::rtrim(k.afdruk))) + 1;
                    wiscel(k, k.afdruky);
                    afdrukkenitem(k.afdruk, k.afdruky, k);
                    afdrukkenselectie(k.afdruk, k.afdruky, k);
                }
            } else {
                c.xpos = 1;
                wiscel(k, k.afdruky);
                afdrukkenitem(k.afdruk, k.afdruky, k);
            }
        }
        if (place) c.zetcursor();
    }
    bewaarkolomnr = kolomnr;
    bewaarrecno = t.recno();
    bewaarafdruky = k.afdruky;
    bewaarregelnummer = scm ? scm->regelnummer() : 0;
    geenselect = false;
}

// Scrolls sideways just far enough to bring the cell into view. Only part "23" scrolls; elsewhere,
// and for the text column, the scroll goes back to 0.
void sheet::scroll_to_cell(const tarnok::kolom& k)
{
    document_window& w = window_;
    int value = 0;
    if (record_view(w.document_table()).part() == "23") {
        const int room = w.width - w.vscroll.width;
        const double right = kantlijn + k.x + k.width;
        value = w.hscroll.value;
        if (k.istekst)
            value = 0;
        else if (right - margelinks > room)
            value = int(right - room);
        else if (kantlijn + k.x - margelinks < 0)
            value = right < room ? 0 : int(k.x);
    }
    // An unchanged scroll needs no repaint, so the layout is left alone.
    if (value == w.hscroll.value) return;
    // The flag covers just the assignment; the scroll itself is carried out once, further down.
    w.ignoreevent = true;
    w.hscroll.value = value;
    w.ignoreevent = false;
    // The repaint after the scroll chooses the layout again, which makes the text column
    // current; the opened cell stays the current column.
    const int column = kolomnr;
    if (hbar)
        hbar->change();
    else
        margelinks = value;
    kolomnr = column;
}

// In these modes, and for part "80" in any mode, the columns have their own window. "ADMI" belongs
// to them when fold_all is 3. Otherwise the widths return to the standard after a yes, and any
// other answer changes nothing.
void sheet::menukolommen()
{
    const locals& l = window_.getlocals();
    const bool chooser = l.fold_mode == "CALC" || l.fold_mode == "KEUR" ||
                         (l.fold_mode == "ADMI" && l.fold_all == 3) ||
                         record_view(window_.document_table()).part() == "80";
    if (chooser) {
        window_.frmkolommen();
        return;
    }
    if (ui::current().ask("Moeten de kolombreedtes gewijzigd worden in de standaardinstelling?",
                          "Kolommen", 4 + 32) == ui::button::yes) {
        window_.getlocals().neembreedtetekstkolom = true;
        zetkolomaanuit("");
    }
}

// Closes the cell of invoerkolomnr. A changed cell is stored in its own record; an unchanged one
// is drawn again as an ordinary cell. Afterwards the table, the caret's top and the current column
// are as before, unless the column itself chose the record to stay on. A second call before the
// next startedit finds the cell closed and does nothing more to it.
void sheet::opslaan()
{
    document_window& w = window_;
    tekstcursor& c = w.cursor;
    c.wiscursor();
    if (invoerkolomnr < 1 || invoerkolomnr > kolomaantal) return;
    tarnok::kolom& k = *kolom[std::size_t(invoerkolomnr)];
    if (!k.istekst) {
        w.select_table();
        xbase::table& t = w.document_table();
        // A cell closed before (stored, escaped, or its rows moved) is not stored again.
        const bool open = k.edit;
        k.edit = false;
        k.huidigerecordgezet = false;
        // A cell the window marked as entered without opening it has no record to store.
        const bool on_record = k.recno >= 1 && k.recno <= t.reccount();
        // nietafdrukken holds back the redrawing of an unchanged cell, not the storing of a
        // changed one.
        if (open && on_record && !k.opgeslagen && (k.gewijzigd || !nietafdrukken)) {
            const int top = c.top, column = kolomnr;
            const long record = t.recno();
            clear_cell_selection(c);
            // The table may have moved on since the cell was opened, so the cell's own record is
            // looked up first.
            t.go(k.recno);
            bool keep_record = false;
            if (k.gewijzigd) {
                // Cleared before the call, so that coming back into this method while storing does
                // not store the same entry twice.
                k.gewijzigd = false;
                k.opslaan();
                // The column reports through this flag that it has set the current record itself,
                // for instance after a store that ends on another row; then record and top are not
                // put back.
                huidigerecordgezet = k.huidigerecordgezet;
                keep_record = huidigerecordgezet;
            } else if (!w.has_line_selection()) {
                const int y = bewaarafdruky != 0 ? bewaarafdruky : k.afdruky;
                // Only where the screen still shows the cell's row: lines drawn anew since
                // (a window laid away and back) may show another row there.
                const bool shown =
                    scm && std::any_of(scm->regels.begin(), scm->regels.end(),
                                       [&](const schermregel& line) {
                                           return line.recno == k.recno && line.y == y;
                                       });
                if (shown) afdrukken(y, k.kolomnr, false, true);
            }
            if (!keep_record) {
                t.go(record);
                c.top = top;
            }
            kolomnr = column;
        }
        k.nieuw = k.gewijzigd = k.huidigerecordgezet = k.geenundo = k.opgeslagen = false;
    }
    // Columns other than the text column had gewijzigd cleared just above, so it is the text
    // column that can still be stored here.
    if (k.opslaanmoet && k.gewijzigd) {
        k.opslaan();
        k.gewijzigd = false;
    }
}

// Handles one key in the open cell. True means the key was used up and changed something in the
// cell or its row; false leaves it without such a change, also after a look-up, which stores its
// own answer.
bool sheet::invoer(int key)
{
    document_window& w = window_;
    if (invoerkolomnr < 1 || invoerkolomnr > kolomaantal) return false;
    tarnok::kolom& k = *kolom[std::size_t(invoerkolomnr)];
    // A fixed inspection plan opened no cell: its keys change nothing either.
    if (!wijzigbaar(k) || fixed_document(w.getlocals(), true)) return false;
    w.select_table();
    xbase::table& t = w.document_table();
    tekstcursor& c = w.cursor;
    undo_interface& u = w.getundo();
    // Copied again at each key until the first change, so bewaar holds the text from before the
    // typing and Escape can bring it back.
    if (!k.gewijzigd) k.bewaar = k.afdruk;
    const record_view r(t);
    const std::string id = text::lower_ascii(k.id), position = r.position();
    // Key 96 is a second form of F3: the two share most branches, but 96 removes a link and opens
    // the tariff list.
    const bool f3 = key == -2, any_f3 = f3 || key == 96;
    auto close_cell = [&] {
        k.edit = false;
        k.escape();
        k.afdruk.clear();
        k.gewijzigd = false;
        c.xpos = 1;
    };
    bool changed = false;
    if (key == 27) {
        clear_cell_selection(c);
        k.edit = false;
        k.escape();
        if (k.gewijzigd) {
            // The first typed key made an undo entry and then switched undo off. It is switched on
            // again before that entry is dropped.
            u.disabled = false;
            u.nieuwwissen();
            k.afdruk = k.bewaar;
            k.gewijzigd = false;
            c.xpos = 1;
            // The restored text still has to be drawn, so this goes on to the redraw at the end.
            changed = true;
        }
    } else if (id == "postvast") {
        // Only the space bar flips the mark; other keys keep their meaning.
        if (key != 32) return false;
        document::store_fixed_mark(t);
        w.set_ischanged(true);
        w.mypaint();
        close_cell();
        return true;
    } else if (any_f3 && (id == "posthoeveelheid" || id == "postinlichting")) {
        const std::string item = text::rtrim(r.item());
        const bool six = text::len(item) == 6;
        const bool formula =
            position < "99" &&
            ((position == "00" && r.regelnr() == 1 && !(six && text::right(item, 1) == "0")) ||
             (!(position == "00" && r.regelnr() == 1) && six));
        if (!formula) {
            // Key 96 on a linked row offers to remove the link. Without a link it goes on to
            // choose a name, as F3 does.
            if (key == 96 && !text::alltrim(r.raw("excelname")).empty()) {
                if (ui::current().ask("Koppeling met het rekenblad verwijderen?",
                                      "Excel-koppeling", 4 + 32) != ui::button::yes)
                    return false;
                document::store_link_name(t, {});
                c.zetcursor();
                return true;
            }
            // Leaving the choice without a name keeps the cell open as it was.
            if (!w.getspreadsheetlink().choose_name(t)) return false;
            close_cell();
            w.set_ischanged(true);
            w.mypaint();
            return true;
        }
        w.getcalc().openformule();
        // The quantity is read back from the record, so opslaan has no typed text left to store
        // over it.
        k.gewijzigd = false;
        k.afdruk = text::str(r.number("hoeveelhd"), 12, 2);
        return true;
    } else if (f3 && (id == "postwerksoort" || id == "postleverancier")) {
        look_up(k, id == "postwerksoort" ? "werksrt" : "reken", k.afdruk, {});
        return false;
    } else if (f3 && (id == "postwerkpakket" || id == "tariefnr")) {
        // The start text carries two characters in front: "01" for a new entry whose last answer
        // also began with "01", otherwise "00".
        const bool new_package = k.nieuw && k.extrainfo5 == "01";
        look_up(k, "elementen", (new_package ? "01" : "00") + k.afdruk, k.extrainfo4);
        // False although the cell may have a new value: look_up has already stored it.
        return false;
    } else if ((f3 || (key == 13 && text::len(text::alltrim(k.afdruk)) < 6)) &&
               id == "posthoofdcode" && r.part() == "23") {
        // F3 on a row "01" to "99" opens nothing here, but Enter with a short code still does.
        if (!(f3 && is_deficode_row(position))) {
            // Keeps the table's place over the look-up, which stores its answer before it returns.
            const xbase::position_guard keep(t);
            look_up(k, "cat", text::left(k.afdruk, 6), {});
        }
        return false;
    } else if (any_f3) {
        const std::string module = w.getlocals().fold_mode;
        if (module == "CALC" && key == 96) {
            w.close_form("_catalogus");
            // Key 96 closes an open catalogue first, since it must start again with the tariff
            // list; plain F3 brings forward the one that is open.
            w.doform("catalogus", "\"" + w.originalfilename() + "\",\"tarievenlijst\"");
        } else if (module == "CALC") {
            if (!w.activate_form("_catalogus")) w.doform("catalogus", "\"xx\",\"elementen\"");
        } else if (position == "00" && r.regelnr() == 1) {
            if (!w.activate_form("_catalogus")) w.doform("catalogus", "\"xx\",\"cat\"");
        } else if ((position == "00" && r.regelnr() > 1) ||
                   (is_deficode_row(position) && r.regelnr() > 0)) {
            show_deficodes(w);
        } else {
            c.zetcursor();
        }
        return false;
    } else {
        // Typing works on a copy, so a refused key leaves the cell's text as it was.
        std::string next = k.afdruk;
        if (!invoerkarakter(key, next, buffer_of(k), c, w.invoegen())) return false;
        // One undo entry covers the whole typing: the first accepted key makes it and switches
        // undo off for the keys after it. The test relies on gewijzigd, so it has to come before
        // that is set.
        if (!k.geenundo && !k.gewijzigd) {
            u.nieuw("Intypen");
            u.nieuweactie("DIVERSE", r.part(), text::left(r.indicatief(), 6));
            u.disabled = true;
        }
        k.afdruk = next;
        k.gewijzigd = true;
        changed = true;
    }
    if (!changed) return false;
    wiscel(k, k.afdruky);
    printex(26, (long long)kleuredit);
    std::string shown = k.afdruk;
    const double value = text::typed_number(k.afdruk);
    // Only the drawn text is formatted: 1234.5 with two decimals shows as "1234,50", while
    // k.afdruk keeps what was typed. A value of zero is shown as typed, so an emptied cell stays
    // empty.
    if (k.editnumeriek && value != 0)
        shown = text::strtran(text::alltrim(text::str(value, 15, k.editdecimalen)), ".", ",");
    afdrukkenitem(shown, c.top, k);
    return true;
}

// Lets the user pick an entry from a catalogue and stores it in the cell at once. An empty answer
// is a cancelled pick, which goes through the column's escape and stores nothing.
void sheet::look_up(tarnok::kolom& k, const std::string& source, const std::string& start,
                    const std::string& extra)
{
    document_window& w = window_;
    w.set_noactivate(true);
    const std::string answer = w.catalogusmodal(source, start, extra);
    // Set before the test for an empty answer, so a cancelled pick empties extrainfo5 too.
    if (source == "elementen") k.extrainfo5 = text::left(answer, 2);
    if (answer.empty()) {
        // A cancelled pick ends a new work package's entry as it ends a new tariff's.
        k.escape();
    } else {
        if (source == "elementen") {
            // The answer is packed: two characters of kind, six of number, then the text.
            // "01001234ABC" gives "01", "1234" without its leading zeros, and "ABC".
            k.extrainfo4 = text::alltrim(text::str(text::val(text::substr(answer, 3, 6))));
            k.afdruk = text::substr(answer, 9);
        } else if (source == "cat") {
            // A short code is filled up with nines to six characters: "12 Hout" becomes "129999".
            // A longer one is cut off.
            k.afdruk = text::left(text::padr(first_word(answer), 6, U'9'), 6);
        } else {
            k.afdruk = first_word(answer);
        }
        k.gewijzigd = true;
        k.opslaan();
        // Lowered again, so that closing the cell later does not store the pick a second time.
        k.gewijzigd = false;
    }
    w.set_noactivate(false);
}

} // namespace tarnok

namespace tarnok {

namespace {

// Where the caret stands: the current screen line's row and display line.
struct caret_place
{
    int line = 0;
    long recno = 0;
    int regelnr = 0;
    // All three must match. When the rows scroll under a caret that stays on the same screen line,
    // recno or regelnr differs and the move still counts.
    bool operator==(const caret_place&) const = default;
};

caret_place place_of(const schermmanager& scm)
{
    const int n = scm.regelnummer();
    // A caret outside the lines has record 0, which no table row has; volgendekolom checks for it
    // before going to the record.
    if (n < 1 || n > scm.regelaantal()) return {n, 0, 0};
    return {n, scm.regels[std::size_t(n)].recno, scm.regels[std::size_t(n)].regelnr};
}

bool is_form_text_line(const record_view& r)
{
    const std::string ind = text::alltrim(r.indicatief());
    return r.part() == "60" && text::len(ind) == 2 && ind != "70" && r.regelnr() > 0;
}

} // namespace

// Takes the caret to the next place to type. Direction 2 or -2 keeps the column and walks the
// lines down or up; other directions walk the columns, or, in the form texts of part "60", the
// places marked with a brace. The walk ends in startedit, except in form texts, where just the
// caret moves.
void sheet::volgendekolom(int direction)
{
    // The open cell is stored first, while the row it belongs to is still on screen.
    opslaan();
    document_window& w = window_;
    if (!scm || !w.has_table()) return;
    w.select_table();
    xbase::table& t = w.document_table();
    tekstcursor& c = w.cursor;
    const caret_place start = place_of(*scm);
    auto move_line = [&](int dir) {
        const caret_place before = place_of(*scm);
        if (dir > 0)
            scm->cursoromlaag();
        else
            scm->cursoromhoog();
        // False means that the caret is where it was, at the first or last row; without this the
        // walks below would not end there.
        return !(place_of(*scm) == before);
    };
    auto back_to_start = [&] {
        scm->set_regelnummer(start.line);
        // Putting the line number back is enough unless the rows have scrolled; then the old
        // record is looked up and the screen rebuilt from it.
        if (place_of(*scm).recno != start.recno) {
            t.go(start.recno);
            scm->verversen();
        }
    };

    if (direction == 2 || direction == -2) {
        // Kept because moving over the lines can change both; a walk without result puts them
        // back.
        const int text_column = tekstkolom, column = kolomnr;
        c.xpos = 1;
        // Raised for the whole walk, so that the lines passed on the way do not open cells. Both
        // ways out of the loop reach the line that lowers it.
        if (scm->scrollbar) scm->scrollbar->nostartedit = true;
        std::string target;
        bool found = false;
        for (int moves = 1;; ++moves) {
            const bool moved = move_line(direction);
            // The walk gives up at the edge, at a row without a code, or at the twentieth move.
            // That last line is not tested, so at most nineteen are.
            if (!moved || text::alltrim(record_view(t).indicatief()).empty() || moves == 20) {
                back_to_start();
                tekstkolom = text_column;
                kolomnr = column;
                break;
            }
            if (column >= 1 && column <= kolomaantal) {
                tarnok::kolom& k = *kolom[std::size_t(column)];
                // A cell shows on its row's first display line only: the column judges the
                // line the walk stands on, not the one drawn last.
                const bool drawn_first = scherm_eerste;
                scherm_eerste = place_of(*scm).regelnr == 0;
                // A column without an id has no word to open it with and is passed over.
                const bool open = !k.id.empty() && wijzigbaar(k);
                scherm_eerste = drawn_first;
                if (open) {
                    kolomnr = column;
                    target = k.id;
                    found = true;
                    break;
                }
            }
        }
        if (scm->scrollbar) scm->scrollbar->nostartedit = false;
        if (kolomnr >= 1 && kolomnr <= kolomaantal && !kolom[std::size_t(kolomnr)]->istekst)
            w.reeks_wissen();
        c.xpos = 1;
        // With 0, the opslaan inside startedit has no cell to close; it was stored at the start.
        // Without a result the empty target opens the cell the walk began in.
        invoerkolomnr = found ? 0 : column;
        startedit(target);
        c.zetcursor();
        return;
    }

    if (start.recno) t.go(start.recno);
    if (is_form_text_line(record_view(t))) {
        const int xpos = c.xpos;
        while (is_form_text_line(record_view(t))) {
            // The text as the caret sees it, when there is one; otherwise the stored field.
            const std::string own = w.tekst2afdruk().value_or(record_view(t).text("tekst"));
            const std::string rest = text::substr(own, c.xpos);
            const long brace = text::at("{", rest);
            const std::string bare = text::strtran(text::strtran(own, "{", ""), "}", "");
            // A stop needs an opening brace after the caret, some text besides braces in the row,
            // and no empty pair "{}" after the caret.
            if (brace > 0 && !text::alltrim(bare).empty() && text::at("{}", rest) == 0) {
                // Lands just behind the brace: in "Naam {x}" from position 1 the brace is the
                // sixth character, so the caret goes to 7, on the x.
                c.xpos += int(brace);
                // Tabs behind the brace are skipped, but a single tab that fills the braces is
                // itself the place to type, so the caret stays before it.
                if (text::substr(own, c.xpos, 2) != "\t}")
                    while (text::substr(own, c.xpos, 1) == "\t")
                        ++c.xpos;
                break;
            }
            // The first and the last row end the search where it began.
            if (!move_line(direction > 0 ? 1 : -1)) {
                back_to_start();
                c.xpos = xpos;
                break;
            }
            c.xpos = 1;
            // The loop reads the row from the table, so the table has to follow the caret to its
            // new line.
            t.go(place_of(*scm).recno);
        }
        c.zetcursor();
        return;
    }

    std::string target;
    // A row without a code has no cells to look for: the column stays and startedit gets an empty
    // word.
    if (!text::alltrim(record_view(t).indicatief()).empty()) {
        for (int i = kolomnr + direction;; i += direction) {
            // Past the first or last column the search ends in the text column, with an empty
            // target.
            if (i < 1 || i > kolomaantal) {
                kolomnr = tekstkolom;
                break;
            }
            tarnok::kolom& k = *kolom[std::size_t(i)];
            // postdeficode is passed over, because startedit answers its id by showing the choice
            // rather than opening a cell.
            if (!k.id.empty() && k.id != "postdeficode" && wijzigbaar(k)) {
                kolomnr = i;
                target = k.id;
                break;
            }
        }
    }
    c.xpos = 1;
    // The cell left behind is already stored, so startedit must not find it again.
    invoerkolomnr = 0;
    startedit(target);
}

} // namespace tarnok
