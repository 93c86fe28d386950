#pragma once
// `sheet`, the owner-drawn grid of a document window. This part holds its drawing
// state and the one drawing primitive, `printex`, through which everything the grid
// shows is drawn into the window's device context (`document_window::hdc`): the font
// flags of the next text, the pen of a line, the row height and the pixel metrics.
//
// The sheet keeps exactly one font of its own selected in the context and deletes
// only fonts it made; pens and brushes live for one action. A failed drawing step is
// left undone and nothing is reported.

#include "grid/document_window.h"
#include "platform/gdi/device_context.h"

#include <optional>
#include <string>
#include <variant>

namespace tarnok {

// An argument of printex: text, whole number, number or logical, as callers pass them.
using printex_value = std::variant<std::string, long long, double, bool>;

class sheet
{
public:
    // Takes the window's device context from its view control, selects the base font
    // and measures the pixels per centimetre.
    explicit sheet(document_window& window);
    ~sheet();
    sheet(const sheet&) = delete;
    sheet& operator=(const sheet&) = delete;

    // Actions: 1 text in a fresh font, 2 header text (tnkop 1) or highlighted text,
    // 3 fill (tnkop 1) or erase in the background colour, 4 and 7 a line, 5 an icon
    // from the temp folder, 6 an inverted band, 21 and 22 the document font name and
    // size, 23 to 25 bold, italic and underline, 26 the text colour. Any other: nothing.
    void printex(int tnactie, const printex_value& tctekst = std::string(), double tnx1 = 0,
                 double tny1 = 0, double tnx2 = 0, double tny2 = 0, long long tnkop = 0);
    // The base font at `lngrootte` points (default the document font size).
    void sethfont(std::optional<double> lngrootte = {});
    // Width in pixels in the font selected now; 0 for an empty text.
    int textwidth(const std::string& ctext) const;
    // Colour components of a Windows or OLE system colour; unchanged on failure.
    void translatecolor(long lncolor, int& tnr, int& tng, int& tnb) const;
    void getpixelspercm();

    int ypixeltorow = 15;
    bool fontbold = false, fontunderline = false, fontitalic = false;
    // The pen of the line being drawn and the one it replaced.
    std::optional<gdi::device_context::pen> hpen;
    gdi::device_context::pen hpenold;
    double pixelspercm = 0;
    int kantlijn = 0;   // left edge of the grid in the view
    int margelinks = 0; // horizontal scroll offset

    // The last font the sheet made (and selected); empty before the first.
    const gdi::font_handle& grid_font() const noexcept { return grid_font_; }

private:
    gdi::device_context* dc() const { return window_.hdc; }
    // Makes a font of the window's face at `pixels` and selects it as the grid font.
    void select_grid_font(int pixels, int weight, bool italic, bool underline);
    void line(const printex_value& colour, double x1, double y1, double x2, double y2,
              bool keep_in_hpen);

    document_window& window_;
    gdi::font_handle grid_font_;
};

} // namespace tarnok
