/*
 * Fills a drop-down with the version numbers of the form on one document row, highest first, and
 * swaps the form's content when another number is picked. init() places and fills the list, a pick
 * runs chosen(), and that ends in close_chooser(). The document table is shared with the window,
 * so its record pointer is put on currrecno before the row is read.
 */
#include "grid/editors/cboversie.h"

#include "document/bestek.h"
#include "grid/document_window.h"
#include "grid/rtfedit_record.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"

#include <QScopedValueRollback>

namespace tarnok {

cboversie::cboversie(sheet& sh, int top, long recno, QWidget* parent)
    : QComboBox(parent), sh_(sh), window_(sh.window()), shortcuts_(sh.window(), *this)
{
    currrow = top;
    currrecno = recno;
    setEditable(false);
    setFrame(false);
}

cboversie::~cboversie() = default;

// Works on the first two characters and folds just the listed codes together: 17 gives 10 and 72
// gives 70, while 11 or 30 comes back unchanged.
std::string cboversie::form_code(const std::string& indicatief)
{
    const std::string code = text::left(indicatief, 2);
    for (const char* c : {"10", "12", "15", "17", "20", "22"})
        if (code == c) return "10";
    for (const char* c : {"45", "47", "49"})
        if (code == c) return "45";
    if (code == "70" || code == "72") return "70";
    return code;
}

void cboversie::init()
{
    window_.wiscursor();
    setGeometry(sh_.kantlijn + 17 - sh_.margelinks + 450, currrow, 40, sh_.ypixeltorow);
    window_.document_table().go(currrecno);
    setvalue();
    currvalue = startvalue = currentText().toStdString();
    // activated also fires when the entry already shown is picked again; chosen() then finds
    // currvalue equal to startvalue and merely closes.
    connect(this, &QComboBox::activated, this, [this](int index) { chosen(index); });
    show();
    setFocus();
}

void cboversie::setvalue()
{
    clear();
    bestek* content = window_.getbestek();
    const std::string form = form_code(record_view(window_.document_table()).indicatief());
    const int current = content ? content->formulierversie(form, false) : 1;
    const int last = content ? content->formulierversie(form, true) : 1;
    for (int v = last; v >= 1; --v)
        addItem(QString::number(v));
    const int at = findText(QString::number(current));
    setCurrentIndex(at >= 0 ? at : 0);
}

void cboversie::chosen(int index)
{
    currvalue = itemText(index).toStdString();
    if (currvalue != startvalue) {
        const QScopedValueRollback<bool> busy(storing_, true);
        if (bestek* content = window_.getbestek()) {
            xbase::table& t = window_.document_table();
            t.go(currrecno);
            const std::string form = form_code(record_view(t).indicatief());
            // The present content is frozen before the chosen version is fetched over it; in the
            // other order it would be the fetched content that got frozen.
            content->formuliervastleggen(form, true);
            content->formulierophalen(form, std::stoi(currvalue));
            window_.set_ischanged(true);
        }
    }
    close_chooser();
}

void cboversie::close_chooser()
{
    if (closed_) return;
    // Set before hide(), which can move the focus and lead back here; a second call then returns
    // at once.
    closed_ = true;
    hide();
    move(x(), window_.height + 5);
    window_.afdrukken_regel();
    window_.zetcursor();
}

} // namespace tarnok
