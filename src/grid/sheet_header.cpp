// The header band with the captions of the current layout's columns.
#include "document/locals.h"
#include "grid/sheet.h"
#include "platform/gdi/colours.h"

namespace tarnok {

// Paints the header band: background first, then a vertical line and one or two caption lines per
// column, and last the line under the band. It uses the columns and the left scroll offset as they
// stand, so both must be set before the call. The smaller font and the paint flag apply only
// during the drawing and are put back at the end; without a device context nothing is touched.
void sheet::kopafdrukken()
{
    gdi::device_context* d = dc();
    if (!d) return;
    const bool was = window_.ignoreonpaint;
    window_.ignoreonpaint = true;
    const double document_size = window_.fontsize;
    const double points = ypixeltorow <= 15 ? 8 : 7;
    printex(22, points);
    sethfont(points);
    const int top = window_.bestektop;
    const int right = window_.width;
    d->set_bk_color(gdi::colour(kopachtergrond));
    printex(3, std::string(), -margelinks, -1, right, top - 1, 1);
    printex(26, 0LL);
    const locals& l = window_.getlocals();
    const bool ruled = indeling && indelingen[std::size_t(indeling)].lijnen;
    // A ruled layout gets one extra step, which reuses the last column and draws only the line at
    // its right edge.
    const int steps = kolomaantal + (ruled && kolomaantal > 0 ? 1 : 0);
    for (int i = 1; i <= steps; ++i) {
        const bool closing = i > kolomaantal;
        const tarnok::kolom& k = *kolom[std::size_t(closing ? kolomaantal : i)];
        const double x = (closing ? k.x + k.width : k.x) + kantlijn - margelinks;
        // Columns that start left of the window or past its right edge are skipped whole, line and
        // captions alike.
        if (x < 0 || x >= right) continue;
        printex(7, (long long)koplijnkleur, x - 3, -1, x - 3, top - 1);
        if (closing) continue;
        const bool admi = !k.captionadmi.empty() && l.fold_mode == "ADMI";
        const std::string first = admi ? k.captionadmi : k.caption.value_or("");
        auto centred = [&](const std::string& caption) {
            return k.captionalignment == 3 ? x + (k.width - 3 - textwidth(caption)) / 2 : x;
        };
        if (!k.caption2) {
            // A caption that would run past the window edge is left out, not cut off.
            const double cx = centred(first);
            if (cx + textwidth(first) < right)
                printex(2, first, cx, std::max(0, (top - 13) / 2), k.width - 2, 0, 1);
            continue;
        }
        const std::string second = admi ? k.caption2admi : *k.caption2;
        const double cx = centred(first);
        if (cx + textwidth(first) < right) printex(2, first, cx, 1, k.width - 2, 0, 1);
        // This caption is spread as single digits over six equal cells, the same division that the
        // ruling uses for postdeficode.
        if (second == "123456") {
            for (int n = 1; n <= 6; ++n)
                printex(2, std::to_string(n), x + (n - 1) * k.width / 6, 13, 99, 0, 1);
        } else if (x + textwidth(second) < right) {
            printex(2, second, x, 13, k.width - 2, 0, 1);
        }
    }
    const double from = (l.bestektree ? kantlijn : 0) - margelinks;
    printex(7, (long long)koplijnkleur, from, top - 2, right, top - 2);
    d->set_bk_color(gdi::colour(window_.fcbackground()));
    // Later measuring uses the document size again.
    printex(22, document_size);
    window_.ignoreonpaint = was;
    sethfont();
}

} // namespace tarnok
