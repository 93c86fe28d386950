/*
 * Reads screenshots pixel by pixel, with no state kept between calls. The steps in judge build on
 * each other: the changed box limits the search for the header, the header's place gives the ruler
 * rows above and the line area below, and the text and rule counts are taken in that line area.
 * Text is recognised row by row as several short runs of ink, after columns that look like grid
 * rules are masked out. Callers pass rectangles that lie inside the images, as most loops read
 * pixels without a bounds check.
 */
#include "screen_judge.h"

#include <algorithm>
#include <map>

namespace screen_judge {

namespace {

// Either test is enough: pure yellow has a grey value of 215, too light for the first, but its
// full saturation makes it ink.
bool ink(QRgb p)
{
    // Text and marks: far from white and from the light colours of bands and frames.
    return qGray(p) < 170 || QColor(p).hsvSaturation() > 120;
}

QRect changed_box(const QImage& a, const QImage& b)
{
    // The box starts inside out, so the first differing pixel sets all four edges; right still at
    // -1 means no difference and gives an empty rectangle.
    int left = a.width(), top = a.height(), right = -1, bottom = -1;
    // Only the part both images share is compared, so the box lies inside both and later reads
    // within it stay in bounds.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The colour most pixels of row y inside [left, right] have, with its share.
std::pair<QRgb, double> dominant(const QImage& img, int y, int left, int right)
{
    // Needs left <= right: with no pixel counted there would be no largest entry to read. On a tie
    // the lowest colour value wins.
    std::map<QRgb, int> count;
    for (int x = left; x <= right; ++x)
        ++count[img.pixel(x, y)];
    const auto most =
        std::max_element(count.begin(), count.end(),
                         [](const auto& l, const auto& r) { return l.second < r.second; });
    return {most->first, double(most->second) / (right - left + 1)};
}

// Runs of ink in row y that are at most `longest` pixels, columns in `skip` left out.
int short_runs(const QImage& img, int y, int left, int right, int longest,
               const std::vector<bool>& skip)
{
    int runs = 0, length = 0;
    // One step past the right edge, always off, closes a run that touches the edge. A skipped
    // column ends a run too.
    for (int x = left; x <= right + 1; ++x) {
        const bool on = x <= right && !skip[std::size_t(x)] && ink(img.pixel(x, y));
        if (on) {
            ++length;
        } else {
            if (length > 0 && length <= longest) ++runs;
            length = 0;
        }
    }
    return runs;
}

std::vector<bool> rule_columns(const QImage& img, const QRect& r)
{
    // Indexed by the image's own x, not relative to r, so short_runs can look columns up directly.
    std::vector<bool> rule(std::size_t(img.width()), false);
    for (int x = r.left(); x <= r.right(); ++x) {
        int on = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (ink(img.pixel(x, y)) || qGray(img.pixel(x, y)) < 235) ++on;
        // More than a third of the rows is enough: in an area 440 high, 147 marked rows make a
        // rule. Pale greys below 235 count here although ink() passes them over.
        rule[std::size_t(x)] = on > r.height() / 3;
    }
    return rule;
}

} // namespace

std::vector<band> text_bands(const QImage& img, const QRect& r)
{
    std::vector<band> bands;
    if (r.isEmpty()) return bands;
    const std::vector<bool> skip = rule_columns(img, r);
    bool open = false;
    for (int y = r.top(); y <= r.bottom() + 1; ++y) {
        const bool text =
            y <= r.bottom() && short_runs(img, y, r.left(), r.right(), 12, skip) >= 3;
        if (text && !open) bands.push_back({y, y});
        if (text) bands.back().bottom = y;
        open = text;
    }
    // A single row with fewer than three short runs ends a band, so specks under 3 rows and blocks
    // over 30 are dropped only once all bands are known.
    std::erase_if(bands, [](const band& b) { return b.height() < 3 || b.height() > 30; });
    return bands;
}

double changed_share(const QImage& a, const QImage& b, const QRect& r)
{
    long changed = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
    return r.isEmpty() ? 0 : double(changed) / (double(r.width()) * r.height());
}

band last_band_in(const QImage& img, const QRect& r, QColor colour, int min_left, int& left)
{
    band found;
    left = 0;
    for (const band& b : text_bands(img, r)) {
        int first = -1;
        for (int y = b.top; y <= b.bottom && first < 0; ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixel(x, y) == colour.rgb()) {
                    // This is the leftmost match in the topmost row that has the exact colour, not
                    // the leftmost of the whole band.
                    first = x;
                    break;
                }
        // A band without the colour keeps -1 and fails for a min_left of -1 or more; a later match
        // overwrites an earlier one.
        if (first > min_left) {
            found = b;
            left = first;
        }
    }
    return found;
}

document_view judge(const QImage& without_document, const QImage& shot)
{
    document_view v;
    v.area = changed_box(without_document, shot);
    if (v.area.isEmpty()) return v;
    const int left = v.area.left(), right = v.area.right();
    // The header: the first run of at least ten changed rows that one light, non-white
    // colour fills for the most part; its captions are ink inside it. The menu bar, which
    // is of such a colour too, stays mostly as it was.
    auto header_row = [&](int y, QRgb& colour) {
        const auto [c, share] = dominant(shot, y, left, right);
        colour = c;
        return share >= 0.5 && c != qRgb(255, 255, 255) && qGray(c) >= 180 &&
               changed_share(without_document, shot, QRect(left, y, right - left + 1, 1)) >= 0.5;
    };
    for (int y = v.area.top(); y <= v.area.bottom() && v.header.height() == 0; ++y) {
        QRgb c = 0, c2 = 0;
        if (!header_row(y, c)) continue;
        int end = y;
        while (end + 1 <= v.area.bottom() && header_row(end + 1, c2) && c2 == c)
            ++end;
        if (end - y + 1 >= 10) {
            v.header = {y, end};
            v.header_colour = QColor(c);
        }
        // Goes on after the run just measured: one over rows 40 to 45 is too short, and the search
        // resumes at 46.
        y = end;
    }
    // Without a header only the area is filled in; the counts stay 0.
    if (v.header.height() == 0) return v;
    const std::vector<bool> none(std::size_t(shot.width()), false);
    for (int y = std::max(v.area.top(), v.header.top - 30); y < v.header.top; ++y)
        v.ruler_ticks = std::max(v.ruler_ticks, short_runs(shot, y, left, right, 3, none));
    v.lines = QRect(QPoint(left, v.header.bottom + 1), QPoint(right - 20, v.area.bottom() - 20));
    v.text_lines = int(text_bands(shot, v.lines).size());
    const QRect& l = v.lines;
    for (int y = l.top(); y <= l.bottom(); ++y) {
        int run = 0, longest = 0;
        for (int x = l.left(); x <= l.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            // Counts pixels equal to their left neighbour, so a run of 150 is a line of 151
            // pixels; white never counts. A rule two rows thick adds two.
            run = p != qRgb(255, 255, 255) && x > l.left() && p == shot.pixel(x - 1, y) ? run + 1
                                                                                        : 0;
            longest = std::max(longest, run);
        }
        if (longest >= 150) ++v.horizontal_rules;
    }
    for (int x = l.left(); x <= l.right(); ++x) {
        int run = 0, longest = 0;
        for (int y = l.top(); y <= l.bottom(); ++y) {
            const QRgb p = shot.pixel(x, y);
            run =
                p != qRgb(255, 255, 255) && y > l.top() && p == shot.pixel(x, y - 1) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= 30) ++v.vertical_rules;
    }
    return v;
}

std::vector<std::pair<int, int>> ink_runs(const QImage& img, int top, int bottom, int left,
                                          int right, int gap)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = left; x < right; ++x) {
        bool ink = false;
        for (int y = top; y <= bottom && !ink; ++y)
            ink = qGray(img.pixel(x, y)) < 110;
        if (!ink) continue;
        // With a gap of 5, dark columns 10 and 15 join, while 10 and 16 stay apart. Here bottom is
        // inclusive but right is not.
        if (!runs.empty() && x - runs.back().second <= gap)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

} // namespace screen_judge
