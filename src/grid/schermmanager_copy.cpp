// The off-screen copy of the window, the splitter bar and the selection band.
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"
#include "viewctl/zpwindow_api.h"

namespace tarnok {

namespace {

constexpr int splitter_top = 25;

gdi::device_context* view_dc(document_window& w)
{
    viewctl::zpwindow* view = w.view();
    return view ? view->hdc() : w.hdc;
}

} // namespace

void schermmanager::bitmapmaken()
{
    if (window_.ignorebitmap) return;
    gdi::device_context* own = view_dc(window_);
    if (!own) return;
    window_.wiscursor();
    window_.select_table();
    xbase::table& t = window_.document_table();
    {
        const xbase::position_guard keep(t);
        const QSize size = own->image().size();
        if (!maskdc_) maskdc_ = std::make_unique<gdi::device_context>(size);
        maskdc_->bit_blt(0, 0, size.width(), size.height(), *own, 0, 0);
        window_.schermkopie = false;
        window_.hdc = maskdc_.get();
        wissen();
        sheet_.kopafdrukken();
        afdrukken();
        window_.hdc = own;
    }
    sheet_.sethfont();
    sheet_.zethuidigeindeling(true);
    window_.schermkopie = true;
}

void schermmanager::bitmapterugzetten()
{
    if (!window_.schermkopie || !maskdc_) return;
    gdi::device_context* own = view_dc(window_);
    if (!own) return;
    window_.wiscursor();
    const QSize size = own->image().size();
    if (maskdc_->image().size() == size) {
        own->bit_blt(0, 0, size.width(), size.height(), *maskdc_, 0, 0);
    } else {
        // The window took another size since the copy (a window the document area laid
        // away and back): the copy shows no longer what belongs there, so it is drawn anew.
        maskdc_.reset();
        window_.schermkopie = false;
        window_.select_table();
        verversen();
    }
    if (sheet_.invoerkolomnr == 0) sheet_.invoerkolomnr = sheet_.tekstkolom;
    if (!window_.ignorezetcursor) window_.zetcursor();
}

void schermmanager::bitmapweg()
{
    // Only a copy goes back on the window; a splitter's strip is not a picture of it.
    if (maskdc_ && window_.schermkopie) bitmapterugzetten();
    maskdc_.reset();
    window_.schermkopie = false;
}

void schermmanager::splitter(int x, int previous)
{
    gdi::device_context* d = view_dc(window_);
    if (!d) return;
    if (!maskdc_)
        maskdc_ = std::make_unique<gdi::device_context>(QSize(window_.width, window_.height));
    const int h = window_.height - splitter_top;
    const int keep_x = sheet_.kantlijn;
    if (previous > 0) d->bit_blt(previous, splitter_top, 2, h, *maskdc_, keep_x, splitter_top);
    maskdc_->bit_blt(keep_x, splitter_top, 2, h, *d, x, splitter_top);
    const QColor old = d->select_brush(Qt::black);
    d->pat_blt(x, splitter_top, 2, h, gdi::dstinvert);
    d->select_brush(old);
}

void schermmanager::splitterweg(int x)
{
    gdi::device_context* d = view_dc(window_);
    if (d && maskdc_)
        d->bit_blt(x, splitter_top, 2, window_.height - splitter_top, *maskdc_, sheet_.kantlijn,
                   splitter_top);
    maskdc_.reset();
}

void schermmanager::afdrukkenselectie(std::optional<int> n)
{
    const tekstcursor& c = window_.cursor;
    if (c.sellength == 0) return;
    if (!n && rtf_.recno != c.selrecno && c.selrecno > 0) {
        // The band is applied to the row it belongs to, also when another is loaded.
        xbase::table& t = window_.document_table();
        const xbase::position_guard keep(t);
        rtf_.zetrtf(c.selrecno);
    }
    rtf_.zetachtergrond(-1);
    if (rtf_.recno == c.selrecno) {
        long start = c.selstart, length = c.sellength;
        if (length < 0) {
            start += length;
            length = -length;
        }
        rtf_.control().select(start, length);
        rtf_.zetachtergrond(window_.scheme_colour(6));
    }
    if (!n) redraw_record(c.selrecno);
}

} // namespace tarnok
