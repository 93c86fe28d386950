/*
 * Lays text out on a row of 25 tab stops and derives an indentation level from the result.
 * `settabarray` fills the stops in pixels, `mytextwidth` walks a text across them tab by tab, and
 * `bepaalinspring` turns the column it reaches back into a stop number. The constructor sets the
 * default stops, so measuring works before a caller gives a list.
 */
#include "rawexchange/rsuinspring.h"

#include "platform/gdi/fonts.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <QString>

#include <algorithm>

namespace tarnok {

namespace {

constexpr int stop_count = 25;

double tahoma_width(std::string_view s)
{
    static const QFont f = gdi::font("Tahoma", 8);
    return gdi::text_width(f, QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
}

} // namespace

rsuinspring::rsuinspring(measure width, double pixels_per_inch)
    : width_(width ? std::move(width) : measure(tahoma_width)),
      pixels_per_cm_(pixels_per_inch / 2.54)
{
    settabarray();
}

void rsuinspring::settabarray(std::string_view tab_positions)
{
    atab_.clear();
    std::string list(tab_positions);
    std::size_t start = 0;
    while (!list.empty() && start <= list.size()) {
        const auto end = list.find(';', start);
        const double entry =
            text::val(list.substr(start, end == std::string::npos ? end : end - start));
        // Zero, negative and empty entries are dropped here, so the single 0 added below can only
        // mean that no stops were given.
        if (entry > 0) atab_.push_back(entry / 1000 * pixels_per_cm_);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::sort(atab_.begin(), atab_.end());
    if (atab_.empty()) atab_.push_back(0);

    const double step = 1.5 * pixels_per_cm_;
    ataballe_.assign(stop_count, 0);
    for (int i = 0; i < stop_count; ++i) {
        if (i < static_cast<int>(atab_.size()))
            ataballe_[i] = (i == 0 && atab_.size() == 1 && atab_[0] == 0) ? step : atab_[i];
        else
            ataballe_[i] = text::round(ataballe_[i - 1] / step + 0.51, 0) * step;
    }
}

double rsuinspring::stop(int i) const
{
    if (i <= 0) return 0;
    return ataballe_[static_cast<std::size_t>(std::min(i, stop_count) - 1)];
}

double rsuinspring::mytextwidth(std::string_view s, int level) const
{
    const std::string t(s);
    if (t.find('\t') == std::string::npos) return width_(t) + (level > 0 ? stop(level) : 0);
    double column = stop(level);
    int next = level + 1;
    std::size_t start = 0;
    for (auto tab = t.find('\t'); tab != std::string::npos; tab = t.find('\t', start)) {
        // The extra pixel keeps a tab from ending right against the text before it. `next` never
        // goes back, so each tab takes a later stop until the last one is reached.
        const double target = column + width_(t.substr(start, tab - start)) + 1;
        while (next <= stop_count && stop(next) < target)
            ++next;
        column = stop(std::min(next, stop_count));
        ++next;
        start = tab + 1;
    }
    return column + width_(t.substr(start));
}

int rsuinspring::bepaalinspring(std::string_view s, int level) const
{
    const std::string t(s);
    const auto last_tab = t.rfind('\t');
    if (last_tab != std::string::npos) {
        // Cut just after the last tab, the text ends on a stop, so its column can be compared with
        // the stops; the tolerance absorbs floating-point error.
        const double column = mytextwidth(t.substr(0, last_tab + 1), level);
        for (int i = 1; i <= 20; ++i)
            if (std::abs(column - stop(i)) < 1e-6) level = std::min(i, 9);
    }
    if (t.find('\r') != std::string::npos) level = 0;
    return level;
}

} // namespace tarnok
