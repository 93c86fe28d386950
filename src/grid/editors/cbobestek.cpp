/*
 * Edits one grid cell through a drop-down list laid over it. After construction, init moves the
 * table to the edited record, lets the derived class fill the list and remembers the value shown;
 * close_editor compares against that value and either drops the undo step or has the derived class
 * store the new one. Derived classes differ in their list, in what counts as the shown value, in
 * the store and in how much is redrawn. The table's current record is shared state: the setvalue
 * and savefield methods here rely on it being the edited row.
 */
#include "grid/editors/cbobestek.h"

#include "grid/editors/list_editors.h"

#include "document/locals.h"
#include "document/typed_cells.h"
#include "grid/document_window.h"
#include "grid/kolom.h"
#include "grid/rtfedit_record.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "viewctl/keys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace tarnok {

menu_shortcuts::menu_shortcuts(document_window& window, QComboBox& editor) : window_(window)
{
    editor.installEventFilter(this);
    // After the list's own filter, so that this one is asked first.
    editor.view()->installEventFilter(this);
}

// Returning true swallows the key, false lets it travel on to the editor or its list. A key
// without Ctrl, with code 0 or without a matching menu command therefore still reaches the list.
bool menu_shortcuts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!(key.modifiers() & Qt::ControlModifier)) return false;
    const viewctl::key_code code = viewctl::key_down(key);
    // The command may close the editor: nothing of it is touched afterwards.
    return code.code != 0 && window_.isshortcut(code.code, code.shift);
}

// Only position and record are kept here. The list is filled in init, because a virtual setvalue
// called from this constructor would not reach the derived class.
cbobestek::cbobestek(sheet& sh, kolom& column, int top, long recno, QWidget* host)
    : QComboBox(host), sh_(sh), column_(column), window_(sh.window()), host_(host),
      shortcuts_(sh.window(), *this)
{
    currrow = top;
    currrecno = recno;
    setEditable(false);
    setFrame(false);
}

cbobestek::~cbobestek() = default;

void cbobestek::init()
{
    window_.wiscursor();
    // The host is a child of the view control, so the row top is its top.
    host_->setGeometry(sh_.kantlijn + int(column_.x) - sh_.margelinks - 2, currrow,
                       int(column_.width) + 15, sh_.ypixeltorow);
    // Coordinates are relative to the host, hence 0, 0 while the host itself carries the cell's
    // position.
    setGeometry(0, 0, host_->width(), host_->height());
    xbase::table& t = window_.document_table();
    // Must precede setvalue and the undo action, which read the current record.
    t.go(currrecno);
    setvalue();
    currvalue = shown();
    const record_view r(t);
    window_.getundo().nieuw("Intypen");
    window_.getundo().nieuweactie("DIVERSE", r.part(), text::left(r.indicatief(), 6));
    // Taken from the list, not from the field. An empty unit shows the currency entry, and that
    // entry becomes the start value, so closing untouched leaves the field empty.
    startvalue = shown();
    host_->show();
    show();
    setFocus();
}

void cbobestek::close_editor()
{
    if (closed_) return;
    // Set before anything else happens, so a second or nested call returns at once and cannot
    // store or drop the step twice.
    closed_ = true;
    xbase::table& t = window_.document_table();
    if (shown() == startvalue) {
        // Nothing chosen: neither a step nor a default value is written.
        window_.getundo().nieuwwissen();
    } else {
        // savefield reads currvalue, so it is refreshed first.
        currvalue = shown();
        // Taken before the table moves; a store may also walk the table itself, as cbovgplan does.
        xbase::position_guard keep(t);
        t.go(currrecno);
        savefield();
        window_.set_ischanged(true);
    }
    hidePopup();
    hide();
    paintform();
    window_.zetcursor();
}

void cbobestek::setvalue() {}

// The full redraw suits cbovgplan, whose store can change several rows. Editors that need just the
// current line override this.
void cbobestek::paintform()
{
    window_.afdrukken();
}

std::string cbobestek::shown() const
{
    return currentText().toStdString();
}

void cbobestek::fill_from_array(const std::string& value)
{
    clear();
    for (const auto& entry : acodehvh)
        addItem(QString::fromStdString(entry));
    // The match is exact and case-sensitive: with "st" in the list, "ST" is not found and the
    // first entry is shown.
    const int at = findText(QString::fromStdString(value));
    setCurrentIndex(at >= 0 ? at : 0);
}

void cbobestek::keyPressEvent(QKeyEvent* event)
{
    // Enter goes to the window as key 13 and is kept from the combo box. The handler may close the
    // editor, so nothing of it is used afterwards.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        window_.keypress(13, 0);
        return;
    }
    QComboBox::keyPressEvent(event);
}

void cboeenheid99::setvalue()
{
    const locals& l = window_.getlocals();
    acodehvh = {text::alltrim(l.valuta_short), "%", "st"};
    const std::string unit = record_view(window_.document_table()).text("eenheid");
    fill_from_array(unit.empty() ? acodehvh[0] : unit);
}

void cboeenheid99::savefield()
{
    document::store_budget_unit(window_.document_table(), currvalue);
}

void cboeenheid99::paintform()
{
    window_.afdrukken_regel();
}

void cbocodehvh::setvalue()
{
    acodehvh = document::settlement_choices(window_.document_table(), window_.getlocals());
    fill_from_array(record_view(window_.document_table()).text("code_hvh"));
}

void cbocodehvh::savefield()
{
    document::store_settlement_code(window_.document_table(), currvalue);
}

void cbocodehvh::paintform()
{
    window_.afdrukken_regel();
}

void cbobtw::setvalue()
{
    const xbase::table& t = window_.document_table();
    std::string high = "21.0";
    // The d831 field outranks the date. Otherwise the day decides: 30 September 2012 gives 19.0, 1
    // October 2012 gives 21.0.
    if (t.has_field("d831"))
        high = "16.0";
    else if (vandaag < text::date::from_ymd(2012, 10, 1))
        high = "19.0";
    clear();
    for (const std::string& rate : {high, std::string("6.0"), std::string("0.0")})
        addItem(QString::fromStdString(rate));
    const int code = int(record_view(t).number("btw"));
    // Codes count from 1, list positions from 0. Code 2 selects position 1 (6.0); an unset code 0
    // is raised to 1 and shows the high rate.
    setCurrentIndex(std::max(code, 1) - 1);
}

// Yields the code instead of the rate text, so both the comparison on closing and the store work
// with codes: choosing 6.0 gives "2".
std::string cbobtw::shown() const
{
    return std::to_string(currentIndex() + 1);
}

void cbobtw::savefield()
{
    document::store_vat_code(window_.document_table(), std::stod(currvalue));
}

void cbobtw::paintform()
{
    window_.afdrukken_regel();
}

void cbovgplan::setvalue()
{
    clear();
    addItem("Ontwerpfase", "O");
    addItem("Uitvoeringsfase", "U");
    const std::string code = record_view(window_.document_table()).text("code_hvh");
    // Any code other than "2", an empty one included, shows the design phase.
    setCurrentIndex(code == "2" ? 1 : 0);
}

std::string cbovgplan::shown() const
{
    return std::to_string(currentIndex() + 1);
}

void cbovgplan::savefield()
{
    xbase::table& t = window_.document_table();
    // The key of the risk is read before go_top leaves the edited record.
    const std::string ind = t.get("indicatief").as_string();
    const std::string package = t.get("wpakket").as_string();
    std::vector<long> risk;
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("indicatief").as_string() == ind && t.get("wpakket").as_string() == package)
            risk.push_back(t.recno());
    // Writing starts after the walk has ended, so no field changes while the rows are still being
    // collected. The table is left on the last row written; close_editor holds the position guard.
    for (long recno : risk) {
        t.go(recno);
        t.set("code_hvh", currvalue);
    }
}

// The name is lowered first, so "cboBTW" finds cbobtw. The editor comes back without a filled
// list: the caller still has to run init. The caller owns it although the host is its Qt parent,
// so it must be destroyed before the host, which would otherwise delete it too.
std::unique_ptr<cbobestek> make_cbobestek(const std::string& classname, sheet& sh, kolom& column,
                                          int top, long recno, QWidget* host)
{
    const std::string name = text::lower_ascii(classname);
    if (name == "cboeenheid99")
        return std::make_unique<cboeenheid99>(sh, column, top, recno, host);
    if (name == "cbocodehvh") return std::make_unique<cbocodehvh>(sh, column, top, recno, host);
    if (name == "cbovgplan") return std::make_unique<cbovgplan>(sh, column, top, recno, host);
    if (name == "cbobtw") return std::make_unique<cbobtw>(sh, column, top, recno, host);
    if (name == "cbocalcset") return std::make_unique<cbocalcset>(sh, column, top, recno, host);
    if (name == "cboprijsindex")
        return std::make_unique<cboprijsindex>(sh, column, top, recno, host);
    if (name == "cboadmikostensoort")
        return std::make_unique<cboadmikostensoort>(sh, column, top, recno, host);
    if (name == "cbobedrijfsonderdelen")
        return std::make_unique<cbobedrijfsonderdelen>(sh, column, top, recno, host);
    if (name == "cbokeuringsplan")
        return std::make_unique<cbokeuringsplan>(sh, column, top, recno, host);
    if (name == "cboproductrisico")
        return std::make_unique<cboproductrisico>(sh, column, top, recno, host);
    return nullptr;
}

} // namespace tarnok
