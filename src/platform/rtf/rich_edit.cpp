#include "platform/rtf/rich_edit.h"

#include "platform/gdi/fonts.h"
#include "platform/rtf/layout.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"
#include "platform/text/strings.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace rtf {

namespace {

constexpr double twips = gdi::twips_per_pixel;

int to_twips(double px)
{
    return static_cast<int>(std::lround(std::clamp(px, -2000.0, 2000.0) * twips));
}

} // namespace

rich_edit::rich_edit() = default;
rich_edit::~rich_edit() = default;

void rich_edit::set_default_font(std::string_view name, double points)
{
    if (!name.empty()) default_.font = std::string(name);
    default_.half_points = std::clamp(static_cast<int>(std::lround(points * 2)), 2, 3276);
}

void rich_edit::set_text(std::string_view plain)
{
    set_content(read_plain(plain, default_));
}

std::string rich_edit::text() const
{
    return doc_.plain_text();
}

void rich_edit::set_rtf(std::string_view rtf)
{
    set_content(read(rtf, default_));
}

std::string rich_edit::rtf() const
{
    return write(doc_, default_);
}

void rich_edit::set_content(document doc)
{
    doc_ = std::move(doc);
    sel_start_ = sel_length_ = 0;
    changed();
}

void rich_edit::select(long start, long length)
{
    if (length < 0) {
        start += length;
        length = -length;
    }
    sel_start_ = std::clamp(start, 0L, doc_.size());
    sel_length_ = std::clamp(length, 0L, doc_.size() - sel_start_);
    insertion_.reset();
}

std::string rich_edit::sel_text() const
{
    return doc_.slice(sel_start_, sel_length_).plain_text();
}

std::string rich_edit::sel_rtf() const
{
    return write(doc_.slice(sel_start_, sel_length_), insertion_format());
}

void rich_edit::replace_selection(std::string_view plain)
{
    const para_format para = doc_.paragraph(doc_.paragraph_of(sel_start_));
    insert(read_plain(plain, insertion_format(), para));
}

void rich_edit::replace_selection_rtf(std::string_view rtf)
{
    if (!is_rtf(rtf)) return replace_selection(rtf);
    insert(read(rtf, insertion_format()));
}

void rich_edit::insert(document ins)
{
    if (max_length_ > 0) {
        long room = std::max(0L, max_length_ - (doc_.size() - sel_length_));
        if (room < ins.size()) {
            if (room > 0 && ins.chars()[room - 1] == U'\r') --room;
            ins = ins.slice(0, room);
        }
    }
    const long end = doc_.replace(sel_start_, sel_length_, ins);
    sel_start_ = end;
    sel_length_ = 0;
    insertion_.reset();
    changed();
}

char_format rich_edit::insertion_format() const
{
    if (insertion_) return *insertion_;
    const long p = sel_start_;
    const auto& t = doc_.chars();
    if (sel_length_ > 0) return doc_.format_at(p);
    if (p > 0 && t[p - 1] != U'\n') return doc_.format_at(p - 1);
    if (p < doc_.size() && t[p] != U'\r') return doc_.format_at(p);
    if (p > 0) return doc_.format_at(p - 1);
    return default_;
}

rich_edit::selection_format rich_edit::sel_format() const
{
    selection_format out;
    auto take = [&out](const char_format& f) {
        out.bold = f.bold;
        out.italic = f.italic;
        out.underline = f.underline;
        out.strike = f.strike;
        out.hidden = f.hidden;
        out.shadow = f.shadow;
        out.protect = f.protect;
        out.vertical = f.vertical;
        out.font = f.font;
        out.points = f.half_points / 2.0;
        out.colour = f.colour.value_or(rgb{});
    };
    if (sel_length_ == 0) {
        take(insertion_format());
        return out;
    }
    take(doc_.format_at(sel_start_));
    auto merge = [](auto& field, const auto& value) {
        if (field && !(*field == value)) field.reset();
    };
    const char_format* last = nullptr;
    for (long i = sel_start_ + 1; i < sel_start_ + sel_length_; ++i) {
        const char_format& f = doc_.format_at(i);
        if (&f == last) continue;
        last = &f;
        merge(out.bold, f.bold);
        merge(out.italic, f.italic);
        merge(out.underline, f.underline);
        merge(out.strike, f.strike);
        merge(out.hidden, f.hidden);
        merge(out.shadow, f.shadow);
        merge(out.protect, f.protect);
        merge(out.vertical, f.vertical);
        merge(out.font, f.font);
        merge(out.points, f.half_points / 2.0);
        merge(out.colour, f.colour.value_or(rgb{}));
    }
    return out;
}

template <class F> void rich_edit::change_chars(F change)
{
    if (sel_length_ == 0) {
        char_format f = insertion_format();
        change(f);
        insertion_ = f;
        return;
    }
    doc_.change_formats(sel_start_, sel_length_, change);
    changed();
}

void rich_edit::set_sel_bold(bool on)
{
    change_chars([on](char_format& f) { f.bold = on; });
}
void rich_edit::set_sel_italic(bool on)
{
    change_chars([on](char_format& f) { f.italic = on; });
}
void rich_edit::set_sel_underline(bool on)
{
    change_chars([on](char_format& f) { f.underline = on; });
}
void rich_edit::set_sel_strike(bool on)
{
    change_chars([on](char_format& f) { f.strike = on; });
}
void rich_edit::set_sel_hidden(bool on)
{
    change_chars([on](char_format& f) { f.hidden = on; });
}
void rich_edit::set_sel_shadow(bool on)
{
    change_chars([on](char_format& f) { f.shadow = on; });
}
void rich_edit::set_sel_protect(bool on)
{
    change_chars([on](char_format& f) { f.protect = on; });
}
void rich_edit::set_sel_script(script s)
{
    change_chars([s](char_format& f) { f.vertical = s; });
}
void rich_edit::set_sel_font(std::string_view name)
{
    if (name.empty()) return;
    change_chars([n = std::string(name)](char_format& f) { f.font = n; });
}
void rich_edit::set_sel_points(double points)
{
    const int half = std::clamp(static_cast<int>(std::lround(points * 2)), 2, 3276);
    change_chars([half](char_format& f) { f.half_points = half; });
}
void rich_edit::set_sel_colour(std::optional<rgb> c)
{
    change_chars([c](char_format& f) { f.colour = c; });
}
void rich_edit::set_sel_background(std::optional<rgb> c)
{
    change_chars([c](char_format& f) { f.background = c; });
}

std::pair<int, int> rich_edit::sel_paragraphs() const
{
    const int first = doc_.paragraph_of(sel_start_);
    const int last = sel_length_ > 0 ? doc_.paragraph_of(sel_start_ + sel_length_ - 1) : first;
    return {first, last};
}

template <class T, class F> std::optional<T> rich_edit::common(F get) const
{
    const auto [first, last] = sel_paragraphs();
    T value = get(doc_.paragraph(first));
    for (int p = first + 1; p <= last; ++p)
        if (!(get(doc_.paragraph(p)) == value)) return std::nullopt;
    return value;
}

template <class F> void rich_edit::change_paragraphs(F change)
{
    const auto [first, last] = sel_paragraphs();
    for (int p = first; p <= last; ++p)
        change(doc_.paragraph(p));
    changed();
}

std::optional<double> rich_edit::sel_indent() const
{
    return common<double>([](const para_format& f) { return f.indent / twips; });
}
std::optional<double> rich_edit::sel_right_indent() const
{
    return common<double>([](const para_format& f) { return f.right_indent / twips; });
}
std::optional<double> rich_edit::sel_hanging_indent() const
{
    return common<double>([](const para_format& f) { return f.hanging / twips; });
}
std::optional<std::vector<double>> rich_edit::sel_tabs() const
{
    return common<std::vector<double>>([](const para_format& f) {
        std::vector<double> px;
        for (const tab_stop& t : f.tabs)
            px.push_back(t.position / twips);
        return px;
    });
}
std::optional<numbering> rich_edit::sel_numbering() const
{
    return common<numbering>([](const para_format& f) { return f.number; });
}
std::optional<alignment> rich_edit::sel_alignment() const
{
    return common<alignment>([](const para_format& f) { return f.align; });
}

void rich_edit::set_sel_indent(double px)
{
    change_paragraphs([t = to_twips(px)](para_format& f) { f.indent = t; });
}
void rich_edit::set_sel_right_indent(double px)
{
    change_paragraphs([t = to_twips(px)](para_format& f) { f.right_indent = t; });
}
void rich_edit::set_sel_hanging_indent(double px)
{
    change_paragraphs([t = to_twips(px)](para_format& f) { f.hanging = t; });
}
void rich_edit::set_sel_tabs(const std::vector<double>& px)
{
    std::vector<int> t;
    for (double p : px)
        if (t.size() < 64) t.push_back(to_twips(p));
    std::sort(t.begin(), t.end());
    t.erase(std::unique(t.begin(), t.end()), t.end());
    std::vector<tab_stop> stops;
    for (int position : t)
        stops.push_back({position, tab_stop::kind::left});
    change_paragraphs([&stops](para_format& f) { f.tabs = stops; });
}
void rich_edit::set_sel_numbering(numbering kind)
{
    change_paragraphs([kind](para_format& f) {
        f.number = kind;
        f.number_start = 1;
        f.number_tab = 300;
    });
}
void rich_edit::set_sel_alignment(alignment a)
{
    change_paragraphs([a](para_format& f) { f.align = a; });
}

void rich_edit::set_wrap_width(double px)
{
    if (px == wrap_width_) return;
    wrap_width_ = px;
    layout_.reset();
}

void rich_edit::changed()
{
    layout_.reset();
}

const detail::text_layout& rich_edit::layout() const
{
    if (!layout_) layout_ = laid_out_.layout(doc_, wrap_width_);
    return *layout_;
}

int rich_edit::line_count() const
{
    return layout().line_count();
}

double rich_edit::line_height(int line) const
{
    if (line < 0 || line >= line_count()) return 0;
    return layout().extent(line).height();
}

double rich_edit::line_spacing_gain(int line) const
{
    if (line < 0 || line >= line_count()) return 0;
    return layout().line(line).gain;
}

long rich_edit::line_index(int line) const
{
    if (line < 0 || line >= line_count()) return -1;
    return layout().line(line).start;
}

long rich_edit::line_length(int line) const
{
    if (line < 0 || line >= line_count()) return 0;
    return layout().line(line).length;
}

long rich_edit::line_length_at(long pos) const
{
    return layout().line(line_from_char(pos)).length;
}

int rich_edit::line_from_char(long pos) const
{
    return layout().line_of(std::clamp(pos, 0L, doc_.size()));
}

double rich_edit::x_from_char(long pos) const
{
    return layout().x_of(std::clamp(pos, 0L, doc_.size()));
}

std::string rich_edit::line_text(int line) const
{
    const long start = line_index(line);
    if (start < 0) return {};
    if (const QString row = layout().row_continuation(line); !row.isEmpty())
        return row.toStdString();
    std::string out;
    const long end = start + line_length(line);
    for (long i = start; i < end; ++i)
        text::append_utf8(out, doc_.chars()[i]);
    return out;
}

void rich_edit::draw_line(QPainter& painter, int line, const QRectF& rect) const
{
    const QPaintDevice* device = painter.device();
    const double scale = device ? device->logicalDpiX() / double(gdi::logical_dpi) : 1.0;
    draw_line(painter, line, rect, scale);
}

void rich_edit::draw_line(QPainter& painter, int line, const QRectF& rect, double scale) const
{
    if (line < 0 || line >= line_count() || scale <= 0) return;
    const detail::text_layout& l = layout();
    if (scale == 1 && painter.transform().isIdentity()) {
        // Most lines fit their cell: they need no clipping and no transform.
        if (rect.contains(l.extent(line).translated(rect.topLeft()))) {
            l.draw(painter, line, rect.topLeft());
            return;
        }
        // Cheaper than save() and restore(), which copy the whole painter state.
        if (!painter.hasClipping()) {
            painter.setClipRect(rect);
            l.draw(painter, line, rect.topLeft());
            painter.setClipRect(QRectF(), Qt::NoClip);
            return;
        }
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    l.draw(painter, line, QPointF(0, 0));
    painter.restore();
}

} // namespace rtf
