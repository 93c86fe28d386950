// The vertical bar's positions, moves and part-name tooltip; the horizontal bar's shift.
#include "grid/scrollbar.h"

#include "document/document_table.h"
#include "document/locals.h"
#include "grid/rtfedit_record.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/fonts.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"
#include "viewctl/zpwindow_api.h"

#include <QLabel>
#include <QWidget>

namespace tarnok {

namespace {

// wmreflectcommand acts only on a message whose code and wparam equal this pair.
constexpr long thumb_track = 1000007;
constexpr long sb_thumbtrack = 5;

std::string row_text(const xbase::table& t)
{
    return text::rtrim(rtf::rtf2tekst(field_memo(t, "tekstrtf")));
}

// The first row whose part + line code begins with `key`, its text; nothing when none.
std::optional<std::string> text_of_first(xbase::table& t, const std::string& key)
{
    // The search moves the table; the guard returns it to the caller's row on each way out.
    const xbase::position_guard keep(t);
    bool found = false;
    if (t.has_tag(document::tag_zp1)) {
        found = document::seek_row(t, key);
    } else {
        for (t.go_top(); !t.eof(); t.skip(1)) {
            const record_view r(t);
            // A prefix is enough, so a key of part and chapter finds the first row of that chapter
            // in table order.
            if ((r.part() + r.indicatief()).starts_with(key)) {
                found = true;
                break;
            }
        }
    }
    if (!found) return std::nullopt;
    // The text is taken while the table still stands on the found row; the guard moves it back
    // only after the result has been made.
    return row_text(t);
}

// "05" .. "38": the chapter of the row.
std::string chapter_line(xbase::table& t, const record_view& r)
{
    const std::string ind = r.indicatief();
    // A row without a code has no heading of its own, and the tooltip then shows just the part's
    // title.
    if (text::alltrim(ind).empty()) return {};
    const std::string two = text::left(ind, 2);
    // For part "10" and code "0203" the key is "1002", and the line becomes " 02 " followed by
    // that row's text.
    const auto chapter = text_of_first(t, r.part() + two);
    return chapter ? " " + two + " " + *chapter : std::string();
}

std::string item_line(xbase::table& t, const record_view& r)
{
    const std::string ind = r.indicatief();
    if (text::alltrim(ind).empty()) return {};
    const std::string item = text::left(ind, 6);
    const auto first = text_of_first(t, "23" + item);
    if (!first) return {};
    std::string line = " " + text::rtrim(item) + "  " + *first;
    if (r.ind(4) == ' ') line = text::upper(line);
    if (item.starts_with("9")) {
        // Both letter cases are needed because the line may have been put in capitals just above.
        // The replacement is as long as the original, five characters, so the text does not shift.
        line = text::strtran(line, "f ...", "EUR .");
        line = text::strtran(line, "F ...", "EUR .");
    }
    return line;
}

std::string provision_line(xbase::table& t, const record_view& r)
{
    // Padding to 8 characters guarantees four pairs to cut from, however short the code is.
    const std::string ind = text::padr(r.indicatief(), 8);
    if (text::alltrim(ind).empty()) return {};
    const std::string key = text::left(ind, 8);
    const auto found = text_of_first(t, "30" + key);
    if (!found) return {};
    // Joins the first n pairs of the key with dots: "01020300" with n = 3 gives "01.02.03".
    auto pairs = [&](int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += (i ? "." : "") + text::substr(key, i * 2 + 1, 2);
        return out;
    };
    // The document keys a chapter "01  0000" as well as "01000000".
    const auto absent = [&](long at) {
        const std::string level = text::alltrim(text::substr(key, at, 2));
        return level.empty() || level == "00";
    };
    std::string number;
    // The first absent pair ends the number: "01000000" becomes "01" and "01020000" becomes
    // "01.02".
    if (absent(3))
        number = text::left(key, 2);
    else if (absent(5))
        number = pairs(2);
    else if (absent(7))
        number = pairs(3);
    else
        number = pairs(4);
    return " " + number + "  " + *found;
}

std::string form_line(const record_view& r)
{
    static const std::pair<const char*, const char*> forms[] = {
        {"05", "Standaardgegevens"},
        {"10", "Registratie meer- en minderwerk"},
        {"12", "Registratie meer- en minderwerk"},
        {"15", "Prijsvorming meer- en minderwerk"},
        {"17", "Prijsvorming meer- en minderwerk"},
        {"20", "Opdracht meer- en minderwerk"},
        {"22", "Opdracht meer- en minderwerk"},
        {"25", "Verklaring ingebruikname bouwterrein"},
        {"30", "Startmeling uitvoering"},
        {"35", "Gereedmelding uitvoering"},
        {"40", "Procesverbaal van oplevering"},
        {"45", "Procesverbaal van overdracht"},
        {"47", "Procesverbaal van overdracht"},
        {"49", "Procesverbaal van overdracht"},
        {"50", "Procesverbaal van overdracht"},
        {"60", "Grondwateronttrekking"},
        {"62", "Grondwaterbelasting"},
        {"65", "Rolbericht"},
        {"70", "Tekeningenlijst"},
        {"72", "Tekeningenlijst"},
        {"75", "Schade-aangifte"},
        {"77", "Begeleidingsformulier bouwplaatsen"},
        {"79", "Kennisgevingsformulier"},
    };
    const std::string code = text::left(r.indicatief(), 2);
    for (const auto& [c, name] : forms)
        if (code == c) return name;
    // An unknown code gives an empty string, which two_lines leaves out.
    return {};
}

// The document's orders all sort by part first; a tag read from the index file has its
// name in capitals.
bool ordered_by_part(const xbase::table& t)
{
    const std::string order = text::lower(t.order());
    return order == "zp1" || order == "zp2" || order == "zp3" || order == "zp5";
}

} // namespace

// Rows before the current one (of part "05" or later), which is itself of part "05" on.
// In an order by part the rows from the first of part "05" on are one run: the table's
// kept counts give the place without a walk.
long scrollbarv::rows_before(xbase::table& t)
{
    const long record = t.recno();
    long count = 0;
    if (ordered_by_part(t)) {
        // The difference of two counts from the start of the table: with 120 visible rows before
        // this one and 20 before the first row of part "05", the result is 100.
        const long here = t.visible_before();
        goto_first_05(t);
        count = here - t.visible_before();
    } else {
        goto_first_05(t);
        for (; !t.eof() && t.recno() != record; t.skip(1))
            ++count;
    }
    // Both branches have moved the table, and zetpositie goes on counting from the current row
    // with rows_from.
    t.go(record);
    return count;
}

// Rows from the current one to the end, the current one included; 0 at eof.
long scrollbarv::rows_from(xbase::table& t)
{
    if (t.eof()) return 0;
    // A current row the filter hides counts as one, as a walk from it would.
    if (ordered_by_part(t)) return t.visible_count() - t.visible_before() + (t.visible() ? 0 : 1);
    long count = 0;
    // This walk leaves the table at eof, so the caller has to hold a position guard.
    for (; !t.eof(); t.skip(1))
        ++count;
    return count;
}

// Builds the tooltip from the part's title and, where one is found, the heading of the chapter,
// item, provision or form the row belongs to. An unknown part gives an empty text.
std::string scrollbarv::tooltiptekst(xbase::table& t, const locals& l)
{
    const record_view r(t);
    const std::string part = r.part();
    static const std::pair<const char*, const char*> chapters[] = {
        {"05", "Vrije gedeelte voor bestek"},
        {"06", "Vrije gedeelte voor begroting"},
        {"11", "Deel 1. Algemeen"},
        {"21", "Deel 2.1. Algemene gegevens"},
        {"22", "Deel 2.2. Verklaring"},
        {"32", "Vrije gedeelte na bestek"},
        {"38", "Vrije gedeelte voor inschrijvingsdocumenten"},
    };
    // The "\r" also tells wmreflectcommand that the box needs the height for two lines.
    auto two_lines = [](const std::string& first, const std::string& second) {
        return second.empty() ? first : first + "\r" + second;
    };
    if (part == "10")
        return two_lines(l.s_versie >= 2005 ? "Deel 0. Totstandkoming overeenkomst"
                                            : "Deel 1. Algemeen",
                         chapter_line(t, r));
    for (const auto& [p, name] : chapters)
        if (part == p) return two_lines(name, chapter_line(t, r));
    if (part == "23") return two_lines("Deel 2.2. Nadere beschrijving", item_line(t, r));
    if (part == "30") return two_lines("Deel 3. Bepalingen", provision_line(t, r));
    if (part == "40") return "Inschrijvingsbiljet";
    if (part == "60") return two_lines("Registratieformulieren", form_line(r));
    if (part == "27") return "Extra declaraties";
    if (part == "29") return "Kortingen";
    if (part == "80") return "Tarieven in dit bestek";
    return {};
}

scrollbarv::scrollbarv(document_window& window, sheet& grid, schermmanager& scm)
    : window_(window), sheet_(grid), scm_(scm)
{
    // Assigned directly and not through set_value, so that change() does not run during
    // construction.
    window_.vscroll.value = 0;
}

void scrollbarv::set_value(int v)
{
    if (v == window_.vscroll.value) return;
    window_.vscroll.value = v;
    change();
}

// Makes the bar follow the table. While inchange is set, the change() that set_value triggers
// returns without scrolling, so the page stays as it is.
void scrollbarv::zetpositie()
{
    if (inchange) return;
    inchange = true;
    window_.select_table();
    xbase::table& t = window_.document_table();
    {
        const xbase::position_guard keep(t);
        long position = 0;
        if (t.eof() || record_view(t).part() < "05") {
            goto_first_05(t);
        } else {
            position = rows_before(t);
        }
        // The total number of rows: 100 before the current one and 30 from it on make 130.
        realmax = position + rows_from(t);
        // A bar with a page size can be dragged no further than its maximum less largechange plus
        // 1, so the maximum is raised by the same amount: with 130 rows and largechange 10 it is
        // 139, and 130 stays reachable.
        set_max(int(realmax) + window_.vscroll.largechange - 1);
        set_value(int(position));
    }
    // The next change() measures its step from this value.
    oldvalue = value();
    inchange = false;
    window_.bars_changed();
}

void scrollbarv::hide_tooltip()
{
    if (label()) window_.tooltip_container()->hide();
}

QLabel* scrollbarv::label() const
{
    QWidget* box = window_.tooltip_container();
    // Looks the label up by its object name; null until wmreflectcommand has created it at the
    // first drag.
    return box ? box->findChild<QLabel*>("tooltipLabel") : nullptr;
}

// Makes the page follow the bar. A step of one row scrolls by a line, a larger one lays out a new
// page, and inchange keeps the calls made here from starting it again.
void scrollbarv::change()
{
    if (window_.bars_blocked()) return;
    const int open = sheet_.invoerkolomnr;
    if (!inchange && open >= 1 && open <= sheet_.kolomaantal) {
        kolom& k = *sheet_.kolom[std::size_t(open)];
        // An open editor in such a column holds the page in place: a changed cell is sent Enter,
        // and zetpositie returns the bar to the table's row.
        if (k.edit && (k.nieuw || open != sheet_.tekstkolom)) {
            if (!k.nieuw && k.gewijzigd) window_.keypress(13, 0);
            zetpositie();
            return;
        }
    }
    if (inchange) return;
    inchange = true;
    hide_tooltip();
    sheet_.startedit("xx");
    window_.select_table();
    xbase::table& t = window_.document_table();
    long v = value();
    if (v > realmax) {
        v = realmax;
        // Written directly, as set_value would call change() again.
        window_.vscroll.value = int(v);
    }
    if (oldvalue > realmax) oldvalue = realmax;
    const long step = v - oldvalue;
    const std::string part = record_view(t).part();
    window_.wiscursor();
    if (step == 1) {
        scm_.set_regelnummer(scm_.regelaantal());
        scm_.cursoromlaag();
    } else if (step == -1) {
        scm_.set_regelnummer(1);
        scm_.cursoromhoog();
    } else if (step != 0) {
        // The value counts rows from the first one of part "05", so 0 is that row itself.
        goto_first_05(t);
        t.skip(v);
        // With 130 rows the values 0 to 129 are rows and 130 lies past the end; the page then
        // starts from the last row and the bar goes to 129.
        if (t.eof()) {
            t.go_bottom();
            window_.vscroll.value = int(std::max(0L, realmax - 1));
        }
        scm_.startpagina();
        scm_.wissen();
        scm_.afdrukken();
        scm_.set_regelnummer(1);
    }
    // The moves may leave the table past the end or on a row before part "05"; the lines below
    // read the part of the current row.
    if (t.eof() || record_view(t).part() < "05") goto_first_05(t);
    oldvalue = value();
    if (record_view(t).part() != part) {
        // Another part can need another column layout, so the sheet is made to set it up anew.
        sheet_.bestekdeel = "xx";
        sheet_.zethuidigeindeling();
    }
    if (!nostartedit) sheet_.startedit("");
    // Ends the suppression that dragging the thumb switched on.
    window_.ignoreonpaint = false;
    inchange = false;
}

void scrollbarv::thumb_released()
{
    hide_tooltip();
    window_.ignoreonpaint = false;
}

// While the thumb is dragged only the tooltip changes: the page is not scrolled, and the guard
// puts the table back on its row afterwards.
void scrollbarv::wmreflectcommand(long code, long wparam, long lparam)
{
    if (code != thumb_track || wparam != sb_thumbtrack || continuousscroll) return;
    if (inchange) return;
    // Stays on after this method returns, until thumb_released or change() clears it.
    window_.ignoreonpaint = true;
    window_.select_table();
    xbase::table& t = window_.document_table();
    const xbase::position_guard keep(t);
    window_.wiscursor();
    QWidget* box = window_.tooltip_container();
    if (!box) return;
    QLabel* tip = label();
    if (!tip) {
        // Made once; as a child of the box it is deleted along with it, and later drags find it by
        // its name.
        tip = new QLabel(box);
        tip->setObjectName("tooltipLabel");
        tip->setVisible(true);
    }
    const int bar_left = window_.width - window_.vscroll.width;
    // Place, font and colours are set only when the box is about to appear, so its height on the
    // screen stays the same during a drag.
    if (!box->isVisible()) {
        const int row = sheet_.ypixeltorow;
        viewctl::zpwindow* view = window_.view();
        // At least 1, because the mouse position is divided by it.
        const int text_row = view ? std::max(1, int(view->TextHeight("W"))) : row;
        int top = (view ? view->MouseY() / text_row : 0) * row;
        if (top < window_.bestektop) top = window_.bestektop + row;
        // Keeps the box above the bottom edge: with bestekbottom 600, a top of 580 becomes 568.
        if (top + 30 > window_.bestekbottom) top = window_.bestekbottom - 32;
        // The width comes from a sample text, so the box does not grow or shrink as the thumb
        // passes other rows.
        const std::string widest = "Deel 2.2 Werkbeschrijvingen  xxxxxxxx";
        const int width = view ? int(view->TextWidth(widest)) : sheet_.textwidth(widest);
        box->setGeometry(bar_left - 50, top, width, box->height());
        tip->setFrameStyle(QFrame::Box | QFrame::Plain);
        tip->setFont(QFont(gdi::family_for("Tahoma"), 8));
        const long theme = window_.global.visualtheme;
        const QColor back =
            theme >= 7 ? gdi::colour(window_.scheme_colour(219)) : QColor(255, 255, 224);
        // A child widget in Qt does not paint its background by default, and without this the
        // palette colour would not show.
        tip->setAutoFillBackground(true);
        QPalette p = tip->palette();
        p.setColor(QPalette::Window, back);
        tip->setPalette(p);
        tip->setGeometry(0, 0, width, tip->height());
    }
    // Reads the thumb position just as change() does, so the tooltip names the row where a jump
    // would land; past the end that is the last row.
    goto_first_05(t);
    t.skip(lparam);
    if (t.eof()) t.go_bottom();
    const std::string tekst = tooltiptekst(t, window_.getlocals());
    const int height = tekst.find('\r') != std::string::npos ? 28 : 17;
    box->resize(box->width(), height);
    tip->resize(tip->width(), height);
    tip->setText(QString::fromStdString(" " + tekst + " ").replace('\r', '\n'));
    // Sets the box left of the bar with a gap of 2 pixels: with the bar at 800 and a width of 200,
    // it goes to 598.
    box->move(bar_left - box->width() - 2, box->y());
    box->show();
}

scrollbarh::scrollbarh(document_window& window, sheet& grid, schermmanager& scm)
    : window_(window), sheet_(grid), scm_(scm)
{
}

void scrollbarh::set_value(int v)
{
    if (v == window_.hscroll.value) return;
    window_.hscroll.value = v;
    change();
}

// Shifts the sheet sideways, but only after the cell editor has closed; if it stays open,
// margelinks is left unchanged.
void scrollbarh::change()
{
    if (window_.bars_blocked()) return;
    if (!window_.close_cell_editor() || window_.ignoreevent) return;
    // Must be set before the header and the body are drawn, as both are redrawn for the new shift.
    sheet_.margelinks = value();
    // The lock spans both redraws, so header and body appear shifted together.
    window_.lock_screen(true);
    sheet_.kopafdrukken();
    window_.mypaint();
    window_.lock_screen(false);
    window_.zetcursor();
    // The current line is printed once more, after the cursor has been put back.
    scm_.afdrukken(scm_.regelnummer());
}

} // namespace tarnok
