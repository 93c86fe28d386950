#pragma once
// The rich-text model that the RTF reader fills, the writer writes and the rich-edit
// object edits: the characters of the text with a character format each, and one
// paragraph format per paragraph. Plain-text positions count characters from 0, and a
// paragraph break is the two characters CR LF, as in the rich-edit control the
// program was written against.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

struct rgb
{
    std::uint8_t r = 0, g = 0, b = 0;

    // Windows colour integers hold 0x00BBGGRR.
    static rgb from_colorref(std::uint32_t c)
    {
        return {std::uint8_t(c & 0xFF), std::uint8_t((c >> 8) & 0xFF),
                std::uint8_t((c >> 16) & 0xFF)};
    }
    std::uint32_t colorref() const { return r | (g << 8) | (std::uint32_t(b) << 16); }
    bool operator==(const rgb&) const = default;
};

enum class script : std::uint8_t { normal, subscript, superscript };

struct char_format
{
    std::string font = "Arial"; // the Windows face name as stored; gdi/ maps it
    int charset = 0;            // the font's \fcharset: 0 writes in the document's code page
    int half_points = 20;       // size in half points, as RTF counts it
    bool bold = false, italic = false, underline = false, strike = false;
    bool hidden = false; // \v: kept in the text and its positions, never shown
    bool shadow = false; // \shad: stored and written, shown as ordinary text
    bool protect = false;
    script vertical = script::normal;
    std::optional<rgb> colour;     // empty: automatic (black)
    std::optional<rgb> background; // empty: automatic (none)

    bool operator==(const char_format&) const = default;
};

// The numbering kinds of the rich-edit control, in its order (0 none ... 6 capital
// roman); numbers and letters are followed by a period.
enum class numbering : std::uint8_t {
    none,
    bullet,
    arabic,
    lower_letter,
    upper_letter,
    lower_roman,
    upper_roman
};

enum class alignment : std::uint8_t { left, right, centre, justify };

// A tab stop in twips from the left edge; a decimal stop aligns the decimal comma (or,
// without one, the end of the number) on it.
struct tab_stop
{
    enum class kind : std::uint8_t { left, right, centre, decimal };
    int position = 0;
    kind align = kind::left;

    bool operator==(const tab_stop&) const = default;
};

// One side of a cell's border (\clbrdrt ...): its width in twips, 0 for none, and its
// colour, empty for automatic (black).
struct cell_border
{
    int width = 0;
    std::optional<rgb> colour;

    bool operator==(const cell_border&) const = default;
};

// A cell's borders and its shading (\clcbpat).
struct cell_look
{
    enum side : std::uint8_t { top, left, bottom, right };
    std::array<cell_border, 4> sides;
    std::optional<rgb> shading;

    bool operator==(const cell_look&) const = default;
};

// A table row (\trowd): the right edge of each cell (\cellx), in twips from the left
// edge, where the row starts and the room each cell keeps on either side of its text.
// The cells' texts are the paragraph's, each ended by a tab.
struct table_row
{
    std::vector<int> cell_edges; // ascending
    int left = 0;
    int gap = 0;
    // One per edge, or none when no cell has a border or shading.
    std::vector<cell_look> cells;

    bool operator==(const table_row&) const = default;
};

// Measures in twips. `indent` is where the first line starts, `hanging` how far the
// following lines start to the right of it (the rich-edit control's terms; RTF's \li
// is indent + hanging and \fi is -hanging).
struct para_format
{
    int indent = 0;
    int hanging = 0;
    int right_indent = 0;
    std::vector<tab_stop> tabs; // ascending positions
    alignment align = alignment::left;
    // Space before and after the paragraph in twips, and its line spacing: 0 single,
    // more than 0 at least that many twips, less than 0 exactly as many; with
    // `line_multiple` a multiple of single spacing in 240ths.
    int space_before = 0, space_after = 0;
    int line_spacing = 0;
    bool line_multiple = false;
    std::optional<table_row> row; // set: the paragraph is a row of a table
    numbering number = numbering::none;
    int number_start = 1;
    int number_tab = 300; // minimum room between the number and the text

    bool operator==(const para_format&) const = default;
};

// Label shown before a numbered paragraph: "•", "3.", "c.", "iv." ...; empty for none.
std::u32string numbering_label(numbering kind, int value);

class document
{
public:
    document();

    // The characters, paragraph breaks as CR LF; never a lone CR or LF.
    const std::u32string& chars() const { return text_; }
    long size() const { return static_cast<long>(text_.size()); }
    std::string plain_text() const; // UTF-8
    // The code page the text was written in (\ansicpg) and is written back in.
    int code_page() const { return code_page_; }
    void set_code_page(int cp) { code_page_ = cp; }

    const char_format& format_at(long pos) const { return formats_[format_ids_[pos]]; }
    int paragraph_count() const { return static_cast<int>(paragraphs_.size()); }
    const para_format& paragraph(int i) const { return paragraphs_[i]; }
    para_format& paragraph(int i) { return paragraphs_[i]; }
    // Paragraph holding position `pos` (a break belongs to the paragraph it ends).
    int paragraph_of(long pos) const;
    // First character of paragraph `i`, and the end of its text (where its break starts).
    long paragraph_start(int i) const;
    long paragraph_end(int i) const;
    // The numbering label of paragraph `i`, counted over the numbered paragraphs of the
    // same kind directly before it.
    std::u32string label_of(int i) const;

    // Appending, for the reader: characters get `format`; a CR, LF or CR LF in `s`
    // becomes a paragraph break whose new paragraph copies the paragraph format.
    void append(std::u32string_view s, const char_format& format);
    void append_break(const char_format& format, const para_format& next);
    // The format of the paragraph being appended to (the last one).
    para_format& last_paragraph() { return paragraphs_.back(); }

    // Replaces [start, start + length) with `insert`; the range is widened so that it
    // never splits a CR LF. Paragraphs merged by the deletion keep the first one's
    // format. When `insert` holds breaks, the paragraph at `start` takes the format of
    // its first paragraph and the text after the insertion keeps the old format, as a
    // word processor pastes. Returns the position after the inserted text.
    long replace(long start, long length, const document& insert);
    // The characters [start, start + length) with their formats, as a document.
    document slice(long start, long length) const;

    // Calls `change` on the format of every character of [start, start + length).
    template <class F> void change_formats(long start, long length, F change);
    // Sets one format on every character.
    void set_all_formats(const char_format& f);

    bool operator==(const document& other) const;

    // Widens [start, end) so that it does not cut a CR LF in two; an empty range inside
    // a break moves before it.
    void widen(long& start, long& end) const;

private:
    std::uint16_t intern(const char_format& f);
    void compact_formats();

    std::u32string text_;
    std::vector<std::uint16_t> format_ids_; // one per character
    std::vector<char_format> formats_;      // table the ids point into
    std::vector<para_format> paragraphs_;   // breaks + 1 entries
    int code_page_ = 1252;
};

template <class F> void document::change_formats(long start, long length, F change)
{
    long end = start + std::max(0L, length);
    widen(start, end);
    if (formats_.size() > 1024) compact_formats();
    std::uint16_t last_from = 0xFFFF, last_to = 0;
    for (long i = start; i < end; ++i) {
        const std::uint16_t id = format_ids_[i];
        if (id != last_from) {
            char_format f = formats_[id];
            change(f);
            last_from = id;
            last_to = intern(f);
        }
        format_ids_[i] = last_to;
    }
}

} // namespace rtf
