#pragma once
// The rich-edit object that stands in for the platform's rich-text edit control: one
// text (RTF or plain), a selection, character and paragraph formats of the selection,
// and display lines at a wrap width in pixels (96 per inch), independent of any window.
//
// What callers rely on:
//  - positions count characters from 0 and a paragraph break is two, CR LF;
//  - measures (indents, tab stops, wrap width, x) are pixels at 96 dpi, kept in twips;
//  - hidden (\v) characters keep their positions and appear in text(), but take no room
//    and are not drawn;
//  - a selection's format field is empty ("mixed") when its characters differ; with an
//    empty selection the formats read and set are those of the insertion point, which
//    the next replace_selection uses;
//  - the end-of-line rule of the control: the position just after the last character of
//    a wrapped display line is the first position of the next line (line_from_char and
//    x_from_char answer for that line); a paragraph break belongs to the line it ends.
// Layout needs a QGuiApplication (fonts) and the thread it runs on; reading and writing
// need neither.

#include "platform/rtf/document.h"
#include "platform/rtf/layout_cache.h"

#include <QRectF>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace rtf {

class rich_edit
{
public:
    rich_edit();
    ~rich_edit();
    rich_edit(const rich_edit&) = delete;
    rich_edit& operator=(const rich_edit&) = delete;

    // The default font: plain text loaded and an empty text take it.
    void set_default_font(std::string_view name, double points);
    const char_format& default_format() const { return default_; }

    // Content. set_rtf takes a text that does not begin with "{\rtf" as plain text.
    // Setting content puts the caret at 0.
    void set_text(std::string_view plain);
    std::string text() const;
    void set_rtf(std::string_view rtf);
    std::string rtf() const;
    void set_content(document doc);
    const document& content() const { return doc_; }
    long length() const { return doc_.size(); }

    // Selection; a negative length selects backwards from start. Clamped to the text.
    void select(long start, long length);
    long sel_start() const { return sel_start_; }
    long sel_length() const { return sel_length_; }
    std::string sel_text() const;
    std::string sel_rtf() const;
    // Replaces the selection and leaves the caret after the new text. CR LF, CR and LF
    // of a plain text become paragraph breaks of the current paragraph's format. With a
    // maximum length the new text is cut to what still fits.
    void replace_selection(std::string_view plain);
    void replace_selection_rtf(std::string_view rtf);
    void set_max_length(long n) { max_length_ = n; } // 0: no limit
    long max_length() const { return max_length_; }

    struct selection_format
    {
        std::optional<bool> bold, italic, underline, strike, hidden, shadow, protect;
        std::optional<script> vertical;
        std::optional<std::string> font;
        std::optional<double> points;
        std::optional<rgb> colour; // automatic colour reads as black
    };
    selection_format sel_format() const;
    void set_sel_bold(bool on);
    void set_sel_italic(bool on);
    void set_sel_underline(bool on);
    void set_sel_strike(bool on);
    void set_sel_hidden(bool on);
    void set_sel_shadow(bool on);
    void set_sel_protect(bool on);
    void set_sel_script(script s);
    void set_sel_font(std::string_view name);
    void set_sel_points(double points);
    void set_sel_colour(std::optional<rgb> c);     // empty: automatic
    void set_sel_background(std::optional<rgb> c); // empty: automatic

    // Formats of the paragraphs the selection touches, in pixels; empty when they differ.
    std::optional<double> sel_indent() const;
    std::optional<double> sel_right_indent() const;
    std::optional<double> sel_hanging_indent() const;
    std::optional<std::vector<double>> sel_tabs() const;
    std::optional<numbering> sel_numbering() const;
    std::optional<alignment> sel_alignment() const;
    void set_sel_indent(double px);
    void set_sel_right_indent(double px);
    void set_sel_hanging_indent(double px);
    void set_sel_tabs(const std::vector<double>& px); // sorted ascending
    // Numbering from 1 with 300 twips between number and text.
    void set_sel_numbering(numbering kind);
    void set_sel_alignment(alignment a);

    // Display lines at the wrap width; 0 or less: lines break only at paragraph ends.
    void set_wrap_width(double px);
    double wrap_width() const { return wrap_width_; }
    int line_count() const;
    long line_index(int line) const;     // first position, -1 beyond the last line
    long line_length(int line) const;    // without its break; 0 beyond the last line
    long line_length_at(long pos) const; // of the line holding pos
    int line_from_char(long pos) const;
    double x_from_char(long pos) const; // left edge, from the left of the layout
    // Pixels; 0 beyond the last line and for a line of hidden text only.
    double line_height(int line) const;
    // The part of line_height that the paragraph's spacing adds (space before and after,
    // line spacing); 0 beyond the last line.
    double line_spacing_gain(int line) const;
    // A table row's first line holds its characters, cells separated by tabs; the lines
    // below give the cells' wrapped texts on them, separated by tabs.
    std::string line_text(int line) const;

    // Draws display line `line` with the layout's left edge at rect.left() and the line's
    // top at rect.top(), clipped to rect (in the painter's coordinates). The 96-dpi
    // layout is scaled by the device's dpi / 96, so the same lines come out on a screen
    // image and on a printer (glyphs keep their whole 96-dpi pixel size: 10 pt prints
    // 13/96 inch high); the second form gives the scale.
    void draw_line(QPainter& painter, int line, const QRectF& rect) const;
    void draw_line(QPainter& painter, int line, const QRectF& rect, double scale) const;

private:
    const detail::text_layout& layout() const;
    void changed();
    char_format insertion_format() const;
    std::pair<int, int> sel_paragraphs() const;
    void insert(document insert);
    template <class F> void change_chars(F change);
    template <class F> void change_paragraphs(F change);
    template <class T, class F> std::optional<T> common(F get) const;

    document doc_;
    char_format default_;
    long sel_start_ = 0, sel_length_ = 0;
    std::optional<char_format> insertion_;
    long max_length_ = 0;
    double wrap_width_ = 0;
    mutable std::shared_ptr<const detail::text_layout> layout_;
    mutable detail::layout_cache laid_out_;
};

} // namespace rtf
