// Loading, measuring, writing back and painting of the rich-text line formatter.
#include "grid/rtfedit.h"

#include "document/locals.h"
#include "document/row_editor_text.h"
#include "grid/rtfedit_record.h"
#include "grid/sheet.h"
#include "platform/gdi/colours.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <QPainter>

namespace tarnok {

rtfedit::rtfedit(sheet& grid) : sheet_(grid)
{
    // There are 1440 twips to the inch, so 96 pixels per inch gives 15 twips per pixel.
    twipsperpixelx = 1440.0 / gdi::device_context::logpixelsx;
    twipsperpixely = 1440.0 / gdi::device_context::logpixelsy;
    document_window& w = sheet_.window();
    if (w.has_locals()) control_.set_default_font(w.fontname, w.getlocals().fontsizeoverig);
}

void rtfedit::select_all()
{
    control_.select(0, control_.length());
}

void rtfedit::opmaak(const std::string& tekst, long record, bool layout, bool kopregels)
{
    if (record == recno) return;
    // The waiting edit belongs to the earlier record and must be written before the control's text
    // is replaced.
    flush();
    document_window& w = sheet_.window();
    if (layout) sheet_.zethuidigeindeling(true);
    xbase::table& t = w.document_table();
    std::string text = tekst;
    const record_view r(t);
    if (r.part() == "23" && r.position() == "00" && r.regelnr() == 1 &&
        w.getlocals().fold_all == 3 && t.has_field("tekstrtf")) {
        // The compact view shows the item's head row's text on its first text row.
        const xbase::position_guard keep(t);
        // The guard returns the table to the first text row at the end of this block, so look
        // still judges by that row. Without a row before it the given text stays.
        t.skip(-1);
        if (!t.bof()) text = field_memo(t, "tekstrtf");
    }
    // look sets a greatest length for some kinds of record only, so the one from the previous line
    // must not remain.
    control_.set_max_length(0);
    load(text);
    look(layout, kopregels);
    // Set last, since it marks the line as loaded and makes later calls for the same record return
    // at once.
    recno = record;
}

void rtfedit::load(const std::string& text)
{
    document_window& w = sheet_.window();
    const double points = w.has_locals() ? w.getlocals().fontsizeoverig : w.fontsize;
    document::load_row_text(control_, text, w.fontname, points);
    select_all();
    control_.set_sel_numbering(rtf::numbering::none);
    control_.set_sel_protect(false);
    zetachtergrond(-1);
}

void rtfedit::zetrtf(long record)
{
    if (record == recno) return;
    flush();
    // A waiting edit is written even when no record is asked for.
    if (record <= 0) return;
    xbase::table& t = sheet_.window().document_table();
    t.go(record);
    opmaak(field_memo(t, "tekstrtf"), record, true);
}

void rtfedit::flush()
{
    if (changerecno == 0) return;
    xbase::table& t = sheet_.window().document_table();
    // The rules after the write see the written row.
    const xbase::position_guard keep(t);
    t.go(changerecno);
    document::store_row_text(t, changerecno, editrtf);
    // Cleared before the rules run, so a rule that loads another line does not write the same edit
    // twice.
    changerecno = 0;
    if (regels0en1) regels0en1();
    if (regeltarief) regeltarief();
}

long rtfedit::regelindex(int n) const
{
    // A line that does not exist gives 0, so regelbreedte then measures from the start of the
    // text.
    const long at = control_.line_index(n);
    return at < 0 ? 0 : at;
}

long rtfedit::regellengte(int n) const
{
    if (control_.line_index(n) < 0) return 0;
    return control_.line_length(n);
}

std::string rtfedit::regel(int n) const
{
    if (control_.line_index(n) < 0) return {};
    return control_.line_text(n);
}

double rtfedit::regelbreedte(int n, long x) const
{
    return control_.x_from_char(regelindex(n) + x);
}

void rtfedit::positiebepalen(long pos, int& line, long& offset) const
{
    line = control_.line_from_char(pos);
    offset = pos - regelindex(line);
}

void rtfedit::zetachtergrond(long colour)
{
    // Selects the whole text and leaves it selected; with a real colour the caller's selection is
    // used.
    if (colour == -1) {
        select_all();
        control_.set_sel_background(std::nullopt);
        return;
    }
    control_.set_sel_background(rtf::rgb::from_colorref(std::uint32_t(colour)));
}

void rtfedit::zetopsomming(int kind)
{
    control_.set_sel_numbering(rtf::numbering(std::clamp(kind, 0, 6)));
}

bool rtfedit::isopsomming() const
{
    // A selection without one single numbering gives no value and counts as not numbered.
    const auto n = control_.sel_numbering();
    return n && *n != rtf::numbering::none;
}

void rtfedit::zetsubsuperscript(int kind)
{
    const rtf::script wanted = kind == 128 ? rtf::script::subscript : rtf::script::superscript;
    // Works as a switch: asking for the script the selection already has puts it back to normal.
    control_.set_sel_script(issubsuperscript(kind) ? rtf::script::normal : wanted);
}

bool rtfedit::issubsuperscript(int kind) const
{
    const rtf::script wanted = kind == 128 ? rtf::script::subscript : rtf::script::superscript;
    const auto v = control_.sel_format().vertical;
    return v && *v == wanted;
}

void rtfedit::zethidden(bool on)
{
    control_.set_sel_hidden(on);
}

bool rtfedit::ishidden() const
{
    return control_.sel_format().hidden.value_or(false);
}

void rtfedit::zettekst(double x1, double y1, double x2, double y2, int regelnr)
{
    gdi::device_context* dc = sheet_.window().hdc;
    if (!dc) return;
    const double left = sheet_.kantlijn + x1 - sheet_.margelinks;
    const double right = sheet_.kantlijn + x2 - sheet_.margelinks;
    // The second corner of a QRect lies inside it, hence the 1 less on both sides; the line itself
    // is laid out in the unrounded rectangle.
    const QRect cell(QPoint(int(left), int(y1)), QPoint(int(right) - 1, int(y2) - 1));
    dc->render(cell, [&](QPainter& p) {
        control_.draw_line(p, regelnr, QRectF(left, y1, right - left, y2 - y1));
    });
    // The grid goes on drawing its own text in the same device context, so its font is chosen
    // again.
    sheet_.sethfont();
}

} // namespace tarnok
