/*
 * Carries out the sheet's drawing on the window's device context. Callers hand printex an action
 * number with a value and coordinates; it either draws at once or sets state that later actions
 * use, such as the font name, the style flags or the text colour. The small helpers turn the mixed
 * value type into text, number or logical, and coordinates into whole pixels. Fonts pass through
 * select_grid_font, which keeps the last one made, so a changed font name takes effect at the next
 * text that selects a font.
 */
#include "grid/sheet.h"

#include "platform/files/folders.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/fonts.h"
#include "viewctl/zpwindow_api.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace tarnok {

namespace {

// The sheet's icons are the program's own files in the temp folder, written at the start
// and not changed while it runs: each is read once, by name, ready to copy from. An item's
// number draws one at every line; finding the temp folder again cost more than the copy.
const gdi::device_context* sheet_icon(const std::string& name)
{
    // A std::map leaves its entries in place when others are added, so the pointers handed out
    // earlier stay valid.
    static std::map<std::string, gdi::device_context> read;
    if (const auto it = read.find(name); it != read.end()) return &it->second;
    const std::optional<QImage> bitmap = gdi::load_bitmap(files::temp_folder() / name);
    // A failed load is not remembered: the next call for the same name tries the file again.
    if (!bitmap) return nullptr;
    gdi::device_context memory;
    memory.select_bitmap(*bitmap);
    return &read.emplace(name, std::move(memory)).first->second;
}

std::string text_of(const printex_value& v)
{
    // A number or logical gives an empty text; nothing is converted.
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

double number_of(const printex_value& v)
{
    if (const auto* n = std::get_if<long long>(&v)) return double(*n);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (const auto* s = std::get_if<std::string>(&v)) {
        try {
            // stod reads the leading number and ignores the rest, so "12abc" gives 12. Text that
            // starts with no number, or one out of range, throws and ends as 0.
            return std::stod(*s);
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

bool logical_of(const printex_value& v)
{
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    // So the text "2" counts as true, while "0" and plain words count as false.
    return number_of(v) != 0;
}

QColor colour_of(double windows_colour)
{
    return gdi::colour(long(windows_colour));
}

int px(double v)
{
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return int(std::lround(v));
}

// GDI rectangles leave out their right and bottom edges.
QRect gdi_rect(double x1, double y1, double x2, double y2)
{
    // A QRect made from two corner points includes both of them, hence the minus 1: from 10 to 20
    // covers pixels 10 to 19, ten wide.
    return QRect(QPoint(px(x1), px(y1)), QPoint(px(x2) - 1, px(y2) - 1));
}

} // namespace

sheet::sheet(document_window& window) : window_(window)
{
    // The device context is taken over before sethfont, which selects a font into it; without one,
    // select_grid_font returns at once.
    if (viewctl::zpwindow* view = window_.view()) window_.hdc = view->hdc();
    sethfont();
    getpixelspercm();
    initkleur();
    zetbasiskolommen();
    margelinks = 0;
    window_.hscroll.min = 0;
    window_.hscroll.max = 0;
    window_.hscroll.value = 0;
}

sheet::~sheet()
{
    // A pen still held in hpen is taken out of the device by selecting the earlier one again.
    if (hpen && dc()) dc()->select_pen(hpenold);
}

void sheet::select_grid_font(int pixels, int weight, bool italic, bool underline)
{
    if (!dc()) return;
    grid_font_key key{window_.fontname, pixels, weight, italic, underline};
    // Same font as last time: nothing is made. It is selected again just when something else has
    // put another font in the device.
    if (grid_font_ && key == grid_font_key_) {
        if (dc()->selected_font() != grid_font_) dc()->select_font(grid_font_);
        return;
    }
    QFont f(gdi::family_for(window_.fontname));
    f.setPixelSize(std::max(1, pixels));
    // Weight 0 means normal, 400; anything else is kept within the 1 to 1000 that QFont accepts.
    f.setWeight(QFont::Weight(std::clamp(weight == 0 ? 400 : weight, 1, 1000)));
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    gdi::font_handle made = gdi::make_font(QFont(f, gdi::reference_device()));
    // The new font goes into the device before grid_font_ lets go of the old one, so the device
    // does not lose the font it is using.
    dc()->select_font(made);
    // The font replaced was either ours, dropped here, or someone else's, whose owner
    // keeps it.
    grid_font_ = std::move(made);
    grid_font_key_ = std::move(key);
}

void sheet::sethfont(std::optional<double> lngrootte)
{
    const double size = lngrootte.value_or(window_.fontsizeoverig());
    // Points to pixels: 9 points at 96 pixels per inch gives 12.
    select_grid_font(px(size * gdi::device_context::logpixelsy / 72.0), 400, false, false);
}

int sheet::textwidth(const std::string& ctext) const
{
    if (ctext.empty() || !dc()) return 0;
    return dc()->text_extent(ctext).width();
}

void sheet::translatecolor(long lncolor, int& tnr, int& tng, int& tnb) const
{
    const auto c = gdi::ole_translate_color(std::uint32_t(lncolor));
    // A colour that cannot be translated leaves the three outputs as the caller set them.
    if (!c) return;
    // Red is the lowest byte and blue the third: 0x0000FF is pure red.
    tnr = int(*c & 0xFF);
    tng = int((*c >> 8) & 0xFF);
    tnb = int((*c >> 16) & 0xFF);
}

void sheet::getpixelspercm()
{
    // An inch is 2.54 cm, so 96 pixels per inch gives about 37.8 per cm.
    pixelspercm = gdi::device_context::logpixelsx / 2.54;
}

// Draws a line one pixel wide and puts the former pen back on both paths. With keep_in_hpen the
// pen stands in the members hpen and hpenold while the line is drawn, and hpen is empty again on
// return.
void sheet::line(const printex_value& colour, double x1, double y1, double x2, double y2,
                 bool keep_in_hpen)
{
    const gdi::device_context::pen made{colour_of(number_of(colour)), 1};
    if (keep_in_hpen) {
        if (!hpen) {
            hpen = made;
            hpenold = dc()->select_pen(*hpen);
        }
        dc()->move_to(px(x1), px(y1));
        dc()->line_to(px(x2), px(y2));
        dc()->select_pen(hpenold);
        hpen.reset();
        return;
    }
    const gdi::device_context::pen old = dc()->select_pen(made);
    dc()->move_to(px(x1), px(y1));
    dc()->line_to(px(x2), px(y2));
    dc()->select_pen(old);
}

void sheet::printex(int tnactie, const printex_value& tctekst, double tnx1, double tny1,
                    double tnx2, double tny2, long long tnkop)
{
    gdi::device_context* d = dc();
    if (!d) return;
    // Texts at a fixed 4/3 pixels per point, whatever the screen.
    const int text_pixels = px(window_.fontsizeoverig() * 20 / 15);
    // For action 2, tnx2 is a width and the height is one row; action 3 reads tnx2 and tny2 as the
    // far edges instead.
    const QRect row_rect(px(tnx1), px(tny1), px(tnx2), ypixeltorow);
    switch (tnactie) {
    case 1:
        select_grid_font(text_pixels, fontbold ? 1000 : 0, fontitalic, fontunderline);
        d->text_out(px(tnx1), px(tny1), text_of(tctekst));
        // Bold and underline hold for one text of this action; italic stays on until action 24
        // changes it.
        fontbold = false;
        fontunderline = false;
        break;
    case 2:
        // With tnkop 1 the text keeps the font and colours already in the device and is cut off at
        // the row's rectangle.
        if (tnkop == 1) {
            d->ext_text_out(px(tnx1), px(tny1), gdi::eto_opaque | gdi::eto_clipped, row_rect,
                            text_of(tctekst));
            break;
        }
        select_grid_font(text_pixels, 0, fontitalic, fontunderline);
        d->set_bk_mode(gdi::opaque);
        d->set_bk_color(colour_of(window_.scheme_colour(6)));
        d->set_text_color(colour_of(window_.fcedittekst()));
        d->ext_text_out(px(tnx1), px(tny1), gdi::eto_opaque, row_rect, text_of(tctekst));
        d->set_bk_color(Qt::white);
        break;
    case 3:
        // With tnkop 1 the fill uses the background colour the device already has, so the caller
        // sets it beforehand.
        if (tnkop != 1) d->set_bk_color(colour_of(window_.fcbackground()));
        d->ext_text_out(px(tnx1), px(tny1), gdi::eto_opaque, gdi_rect(tnx1, tny1, tnx2, tny2), {});
        break;
    case 4:
        line(tctekst, tnx1, tny1, tnx2, tny2, true);
        break;
    case 7:
        line(tctekst, tnx1, tny1, tnx2, tny2, false);
        break;
    case 5: {
        const gdi::device_context* memory = sheet_icon(text_of(tctekst));
        if (!memory) break;
        d->bit_blt(px(tnx1), px(tny1), 12, 12, *memory, 0, 0, gdi::srccopy);
        break;
    }
    case 6: {
        const QColor old = d->select_brush(colour_of(double(tnkop)));
        const int w = px(tnx2) - px(tnx1);
        // Together the two steps turn each pixel d into not (d xor colour): white becomes the
        // colour itself and black its complement. Drawing the same bar a second time brings back
        // the old pixels, so a highlight is removed by repeating it.
        d->pat_blt(px(tnx1), px(tny1), w, ypixeltorow, gdi::patinvert);
        d->pat_blt(px(tnx1), px(tny1), w, ypixeltorow, gdi::dstinvert);
        d->select_brush(old);
        break;
    }
    case 21:
        // Actions 21 to 26 draw nothing; they set what later texts use.
        window_.fontname = text_of(tctekst);
        if (viewctl::zpwindow* view = window_.view()) view->setFontName(window_.fontname);
        break;
    case 22:
        window_.fontsize = number_of(tctekst);
        if (viewctl::zpwindow* view = window_.view()) view->setFontSize(float(window_.fontsize));
        break;
    case 23:
        fontbold = logical_of(tctekst);
        break;
    case 24:
        fontitalic = logical_of(tctekst);
        break;
    case 25:
        fontunderline = logical_of(tctekst);
        break;
    case 26:
        d->set_text_color(colour_of(number_of(tctekst)));
        break;
    default:
        break;
    }
}

} // namespace tarnok
