/*
 * Draws a centimetre ruler and turns mouse presses and drags on it into input codes for the screen
 * manager. The constructor builds all child widgets once; after that zetshapelinks places the grey
 * shapes and indent markers from the sheet's columns, and zettabs places the tab and indent
 * markers from the formatter's selection. A marker turns its mouse position into window
 * coordinates and hands it to the ruler, which moves the splitter line during the drag and sends
 * the result to invoer on release. The ruler stores no tab stops itself: after a drag it reads
 * them back from the formatter.
 */
#include "grid/lineaal.h"

#include "document/locals.h"
#include "grid/document_window.h"
#include "grid/rtfedit.h"
#include "grid/rtfedit_record.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace tarnok {

namespace {

const QColor grey(245, 245, 245);

// The marker pictures, drawn here: a small triangle pointing at its position.
QPixmap marker_picture(lineaal::marker::kind k)
{
    // The tip of the triangle is at x 4 of the 9 pixels, which is why the indent markers are
    // placed at their position less 4.
    QPixmap p(9, 6);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(QColor(200, 200, 200));
    // The indent marker hangs from the top edge and points down; the others stand on the bottom
    // edge and point up.
    const bool up = k != lineaal::marker::kind::indent;
    const QPolygon shape = up ? QPolygon({QPoint(4, 0), QPoint(8, 5), QPoint(0, 5)})
                              : QPolygon({QPoint(0, 0), QPoint(8, 0), QPoint(4, 5)});
    painter.drawPolygon(shape);
    return p;
}

QWidget* filled(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, grey);
    w->setPalette(pal);
    return w;
}

} // namespace

lineaal::marker::marker(lineaal& ruler, kind k) : QLabel(&ruler), soort(k), ruler_(ruler)
{
    setPixmap(marker_picture(k));
    resize(pixmap().size());
}

// Adds the marker's place on the ruler and the ruler's place in its parent: a press at 3 in a
// marker at 100 on a ruler at 17 gives 120.
int lineaal::marker::window_x(QMouseEvent* e) const
{
    return int(std::lround(e->position().x())) + x() + ruler_.x();
}

void lineaal::marker::mousePressEvent(QMouseEvent* e)
{
    ruler_.marker_mousedown(*this, e->button() == Qt::RightButton ? 2 : 1, window_x(e));
}

void lineaal::marker::mouseMoveEvent(QMouseEvent* e)
{
    ruler_.marker_mousemove(*this, window_x(e));
}

void lineaal::marker::mouseReleaseEvent(QMouseEvent* e)
{
    ruler_.marker_mouseup(*this, window_x(e));
}

lineaal::lineaal(document_window& window, sheet& grid, schermmanager& screen, QWidget* parent,
                 int main_width, int tab_markers)
    : QWidget(parent), window_(window), sheet_(grid), scm_(screen)
{
    hide();
    setGeometry(17, 5, main_width, 14);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Must be set before page_width is used below. It is copied once, so a later change in the
    // sheet does not reach the ruler by itself.
    pixelspercm = sheet_.pixelspercm;
    // Children made later lie on top, so the grey shapes come first and the numbers stay readable
    // over them.
    shaperechts = filled(this);
    shaperechts->setGeometry(page_width(), 0, width(), height());
    shapelinks = filled(this);
    shapelinks->setGeometry(0, 0, 0, height());
    shapelinks->hide();
    QFont small("Tahoma");
    small.setPixelSize(9);
    const int digit = QFontMetrics(small).horizontalAdvance("1");
    for (int i = 1; i <= 35; ++i) {
        auto* l = new QLabel(QString::number(i), this);
        l->setFont(small);
        l->setStyleSheet("color: rgb(112,112,112); background: transparent");
        l->adjustSize();
        // Numbers from 10 on move half a digit to the left. The numbers are placed once and stay
        // put when the ruler is resized.
        l->move(int(i * pixelspercm) - (i > 9 ? digit / 2 : 0), 1);
        l->setEnabled(false);
        l->setObjectName(QString("label%1").arg(i));
    }
    resize(int(35.5 * pixelspercm), height());
    // A fixed stock of hidden markers; zettabs shows as many as the selection has tab stops.
    for (int i = 0; i < tab_markers; ++i) {
        auto* m = new marker(*this, marker::kind::tab);
        m->move(0, height() - m->height());
        m->hide();
        tabstekst.push_back(m);
    }
    // Made after the numbers and tab markers, so it covers them while shown. The two indent
    // markers are made later and lie above it, so zetshapelinks has to hide them itself in ADMI.
    lblAdmi = new QLabel(this);
    lblAdmi->setGeometry(0, 0, width(), height());
    lblAdmi->setStyleSheet("background: white");
    lblAdmi->hide();
    indent = new marker(*this, marker::kind::indent);
    hangingindent = new marker(*this, marker::kind::hangingindent);
    indent->move(0, 0);
    hangingindent->move(0, height() - hangingindent->height());
    indent->hide();
    hangingindent->hide();
    show();
}

// With the text column at 120, the first column at 20 and a scroll of 30 the result is 70. It goes
// below 0 when the text column is scrolled past the ruler's left.
int lineaal::offset_t() const
{
    if (sheet_.tekstkolom < 1 || sheet_.kolomaantal < 1) return 0;
    return int(sheet_.kolom[std::size_t(sheet_.tekstkolom)]->x - sheet_.margelinks -
               sheet_.kolom[1]->x);
}

int lineaal::page_width() const
{
    return int(scm_.paginabreedte * pixelspercm);
}

// The splitter works with positions that leave out the left margin taken up while bestektree is
// on; invoer gets the window position instead.
int lineaal::surface_x(int x) const
{
    const locals& l = window_.getlocals();
    return x - (l.bestektree ? l.kantlijn : 0);
}

void lineaal::zetshapelinks()
{
    if (sheet_.tekstkolom == 0) return;
    const int t = offset_t();
    shapelinks->setGeometry(0, 0, std::max(0, t), height());
    shapelinks->show();
    const int tk = sheet_.tekstkolom, count = sheet_.kolomaantal;
    const bool item = record_view(window_.document_table()).part() == "23";
    int right = page_width(), ruler_width = page_width() + 60;
    // For part 23 the right grey begins at the column after the text and the ruler ends 50 pixels
    // past the last column. The test on tk and count keeps tk + 1 within the columns; otherwise
    // the page width applies.
    if (item && tk < count && count < int(sheet_.kolom.size())) {
        right = int(sheet_.kolom[std::size_t(tk + 1)]->x - sheet_.margelinks - sheet_.kolom[1]->x);
        const kolom& last = *sheet_.kolom[std::size_t(count)];
        ruler_width = int(last.x + last.width + 50);
    }
    resize(ruler_width, height());
    shaperechts->setGeometry(right, 0, std::max(0, ruler_width - right), height());
    lblAdmi->resize(width(), height());
    indent->move(t - 4, 0);
    indent->show();
    hangingindent->move(t - 4, height() - hangingindent->height());
    hangingindent->show();
    if (window_.getlocals().fold_mode == "ADMI") {
        shapelinks->hide();
        indent->hide();
        hangingindent->hide();
    }
}

void lineaal::zettabs(bool)
{
    // All are hidden first, so a selection with fewer tab stops leaves no old markers standing.
    for (marker* m : tabstekst)
        m->hide();
    if (sheet_.tekstkolom == 0 || !window_.rtf) return;
    const rtf::rich_edit& c = window_.rtf->control();
    const int t = offset_t();
    if (const auto tabs = c.sel_tabs()) {
        for (std::size_t i = 0; i < tabs->size() && i < tabstekst.size(); ++i) {
            marker& m = *tabstekst[i];
            m.move(int(std::lround((*tabs)[i])) + t, m.y());
            // The tab's number counting from 1. The mouse handlers read it back to tell invoer
            // which tab is meant.
            m.setProperty("tag", QString::number(i + 1));
            m.show();
        }
    }
    const double left = c.sel_indent().value_or(0);
    indent->move(left > 0 ? int(std::lround(left)) + t - 4 : t - 4, indent->y());
    // The hanging indent counts from the left indent, so both are added: with left 20, hanging 15
    // and t 100 the markers come at 116 and 131.
    const double hanging = c.sel_hanging_indent().value_or(0);
    hangingindent->move(int(std::lround(hanging + left)) + t - 4, hangingindent->y());
}

void lineaal::strip_mousedown(int, int x)
{
    // Number 0, since a press on the bare strip belongs to no existing tab marker; those count
    // from 1.
    scm_.invoer(-3, std::to_string(x), 0);
}

bool lineaal::dragging(const marker& m) const
{
    // The tab markers share one flag in the sheet, while each indent marker has its own.
    return (m.soort == marker::kind::tab ? sheet_.verschuiftab : m.verschuiven) == 1;
}

void lineaal::set_dragging(marker& m, int on)
{
    (m.soort == marker::kind::tab ? sheet_.verschuiftab : m.verschuiven) = on;
}

void lineaal::marker_mousedown(marker& m, int button, int x)
{
    const int number = m.property("tag").toString().toInt();
    // A right press sends "-1" in place of a position and returns before a drag is begun, so the
    // release that follows does nothing.
    if (m.soort == marker::kind::tab && button == 2) {
        scm_.invoer(-3, "-1", number);
        return;
    }
    // Stays on for the whole drag; marker_mouseup puts it off again.
    window_.ignoreonpaint = true;
    const int p = surface_x(x);
    scm_.splitter(p, 0);
    set_dragging(m, 1);
    m.drag_x = p;
}

void lineaal::marker_mousemove(marker& m, int x)
{
    if (!dragging(m)) return;
    const int p = surface_x(x);
    // The previous position goes along with the new one, so drag_x may be updated only after this
    // call.
    scm_.splitter(p, m.drag_x);
    m.drag_x = p;
    m.move(x - this->x() - (m.soort == marker::kind::tab ? 0 : 6), m.y());
}

void lineaal::marker_mouseup(marker& m, int x)
{
    if (!dragging(m)) return;
    // The line is taken away before invoer changes the text. zettabs comes last, so that the
    // markers show what the formatter really holds and not where the mouse let go.
    scm_.splitterweg(surface_x(x));
    set_dragging(m, 0);
    const int code = m.soort == marker::kind::tab ? -3 : m.soort == marker::kind::indent ? -5 : -4;
    scm_.invoer(code, std::to_string(x), code == -3 ? m.property("tag").toString().toInt() : 0);
    window_.ignoreonpaint = false;
    zettabs();
}

void lineaal::mousePressEvent(QMouseEvent* e)
{
    strip_mousedown(e->button() == Qt::RightButton ? 2 : 1,
                    int(std::lround(e->position().x())) + x());
}

void lineaal::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    QPainter p(this);
    p.setPen(QColor(135, 135, 135));
    const int h = height();
    for (int k = 0; k < 35; ++k) {
        // At a height of 14 the half-centimetre ticks run from 4 to 9 and the quarter ticks from 6
        // to 8.
        const int half = int((k + 0.5) * pixelspercm);
        p.drawLine(half, h / 3, half, 2 * h / 3);
        for (double q : {0.25, 0.75}) {
            const int at = int((k + q) * pixelspercm);
            p.drawLine(at, h / 3 + 2, at, h - (h / 3 + 2));
        }
    }
}

} // namespace tarnok
