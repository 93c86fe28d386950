/*
 * Stores a width the user dragged for a shown column. `store_dragged_width` checks the column,
 * turns the release point into a width with `dragged_width`, and then writes it to one of two
 * places: the module's option list on an item row, or the base column of the current layout on
 * other rows. It ends by having the sheet take its layout again, so the new width has to be stored
 * before that call.
 */
#include "grid/column_widths.h"

#include "app/procedures/delimited.h"
#include "document/locals.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <cmath>

namespace tarnok {

double dragged_width(int x, int left)
{
    // With `left` 100 and x 110 the minimum applies: 125 + 0.3 - 100 = 25.3, which `with_width`
    // later stores as 25.
    return std::max(x, left + 25) + 0.3 - left;
}

const std::string* width_list(const locals& l, const std::string& module)
{
    if (module == "CALC") return &l.kolommencalcbreedte;
    if (module == "BSTK") return &l.kolommenbstkbreedte;
    if (module == "ADMI") return &l.kolommenadmibreedte;
    if (module == "VGPL") return &l.kolommenvgplbreedte;
    if (module == "KEUR") return &l.kolommenkeurbreedte;
    return nullptr;
}

std::string* width_list(locals& l, const std::string& module)
{
    // Casting the const away is defined here because `l` itself is not const; only the call to the
    // other overload adds it.
    return const_cast<std::string*>(width_list(static_cast<const locals&>(l), module));
}

std::string with_width(const std::string& list, const std::string& id, double width)
{
    const long pixels = static_cast<long>(std::llround(width));
    // The old entry is removed first, so a column has one entry and the newest width stands last.
    return removeoptie(id + "=", list) + "|" + id + "=" + std::to_string(pixels);
}

bool store_dragged_width(sheet& g, int column, int x)
{
    if (column < 1 || column >= int(g.kolom.size()) || !g.kolom[std::size_t(column)]) return false;
    kolom& resized = *g.kolom[std::size_t(column)];
    const int left = g.kantlijn + static_cast<int>(resized.x) - g.margelinks;
    const double width = dragged_width(x, left);
    locals& l = g.window().getlocals();
    const xbase::table& t = g.window().document_table();
    if (text::alltrim(t.get("bestekdeel").as_string()) == "23") {
        if (std::string* list = width_list(l, l.fold_mode))
            *list = with_width(*list, resized.id, width);
    } else if (g.indeling > 0 && g.indeling < int(g.basiskolommen.size()) && resized.basisnr > 0 &&
               resized.basisnr < int(g.basiskolommen[std::size_t(g.indeling)].size())) {
        g.basiskolommen[std::size_t(g.indeling)][std::size_t(resized.basisnr)]->breedte = width;
    }
    g.bestekdeel = "xx";
    g.zethuidigeindeling();
    return true;
}

} // namespace tarnok
