/*
 * Turns a document into one RTF string in two passes. The constructor walks the text and the table
 * rows to collect the fonts and colours in use, because the header tables stand before the body
 * that refers to them by index. run() then writes the header and goes through the paragraphs,
 * giving row and paragraph words first and character words where the format differs from the
 * running state. The index lookups rely on the constructor having collected what the body names.
 */
#include "platform/rtf/writer.h"

#include "platform/rtf/code_page.h"

#include <algorithm>

namespace rtf {

namespace {

void append_number(std::string& out, long n)
{
    out += std::to_string(n);
}

// Leaves the control word open: the caller must follow it with a backslash, a brace or a blank, or
// text behind it would be read as part of the word.
void word(std::string& out, const char* w)
{
    out += '\\';
    out += w;
}

void word(std::string& out, const char* w, long n)
{
    word(out, w);
    append_number(out, n);
}

// Takes the low eight bits and gives two digits even for small values, as \'hh has a fixed length:
// 0x0B becomes \'0b.
void hex_byte(std::string& out, int b)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[(b >> 4) & 15];
    out += digits[b & 15];
}

// `code_page`: the one the reader takes the character's \'hh in.
void escape(std::string& out, char32_t c, int code_page)
{
    // These characters have a meaning or a word of their own in RTF. The blank after \tab and
    // \line ends the word and is not text.
    switch (c) {
    case U'\\':
        out += "\\\\";
        return;
    case U'{':
        out += "\\{";
        return;
    case U'}':
        out += "\\}";
        return;
    case U'\t':
        out += "\\tab ";
        return;
    case 0x0B:
        out += "\\line ";
        return;
    default:
        break;
    }
    if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
        return;
    }
    if (const int b = detail::encode(code_page, c); b >= 0x80 || (b >= 0 && c < 0x80)) {
        if (b > 0xFF) hex_byte(out, b >> 8);
        hex_byte(out, b & 0xFF);
        return;
    }
    auto unit = [&out](long u) {
        word(out, "u", u >= 0x8000 ? u - 0x10000 : u);
        out += '?';
    };
    if (c > 0xFFFF) {
        const long v = static_cast<long>(c) - 0x10000;
        unit(0xD800 + (v >> 10));
        unit(0xDC00 + (v & 0x3FF));
    } else {
        unit(static_cast<long>(c));
    }
}

// Keeps a reference to the document, which must outlive the writer and stay unchanged between
// construction and run().
class writer
{
public:
    writer(const document& doc, const char_format& base) : doc_(doc)
    {
        const char_format* last = nullptr;
        for (long i = 0; i < doc.size(); ++i) {
            const char_format& f = doc.format_at(i);
            if (&f == last) continue; // runs share their format
            last = &f;
            add_font(f);
            add_colour(f.colour);
            add_colour(f.background);
        }
        // Border and shading colours belong to the rows, not to character formats, so they need a
        // pass of their own; a colour left out here would be written as index 0, automatic.
        for (int p = 0; p < doc.paragraph_count(); ++p)
            if (const auto& row = doc.paragraph(p).row)
                for (const cell_look& cell : row->cells) {
                    for (const cell_border& side : cell.sides)
                        add_colour(side.colour);
                    add_colour(cell.shading);
                }
        // An empty text has collected no font, yet \deff0 and \f0 need an entry 0 to refer to.
        if (fonts_.empty()) add_font(base);
        base_ = base;
    }

    std::string run()
    {
        std::string out;
        out.reserve(static_cast<std::size_t>(doc_.size()) * 2 + 200);
        out += "{\\rtf1\\ansi";
        word(out, "ansicpg", doc_.code_page());
        out += "\\deff0{\\fonttbl";
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            out += "{\\f";
            append_number(out, static_cast<long>(i));
            out += "\\fnil";
            word(out, "fcharset", fonts_[i].charset);
            out += ' ';
            // These characters would end the entry or upset the group structure, so they are
            // dropped from the name.
            for (char c : fonts_[i].name)
                if (c != ';' && c != '{' && c != '}' && c != '\\') out += c;
            out += ";}";
        }
        out += "}\r\n";
        if (!colours_.empty()) {
            // The empty entry before the first semicolon is colour 0, automatic; the collected
            // colours therefore count from 1.
            out += "{\\colortbl ;";
            for (const rgb& c : colours_) {
                word(out, "red", c.r);
                word(out, "green", c.g);
                word(out, "blue", c.b);
                out += ';';
            }
            out += "}\r\n";
        }
        out += "\\uc1";

        char_format state; // what a reader starts from, apart from font and size
        bool first = true;
        const para_format* previous = nullptr;
        int number = 0; // place of the paragraph in its run of numbered paragraphs
        // Makes the first start 0, as each paragraph begins two positions (CR LF) after the end of
        // the one before. For "ab", CR LF, "cd" the ranges are 0 to 2 and 4 to 6.
        long end = -2;
        for (int p = 0; p < doc_.paragraph_count(); ++p) {
            const para_format& pf = doc_.paragraph(p);
            const long start = end + 2;
            const auto cr = doc_.chars().find(U'\r', start);
            end = cr == std::u32string::npos ? doc_.size() : static_cast<long>(cr);
            // A row always says it is one: a reader takes a \row as the end of its row.
            if (pf.row) row_words(out, *pf.row);
            // Paragraph properties carry over to the next paragraph in RTF, so an equal format
            // needs no words.
            if (!previous || !(pf == *previous) || pf.row) paragraph_words(out, pf);
            // Only the kind of numbering is compared, so a change of indent does not restart the
            // count. The start value comes from the first paragraph of the run: with number_start
            // 5 three paragraphs get the labels 5, 6 and 7.
            number = previous && previous->number == pf.number ? number + 1 : 0;
            if (number == 0) first_numbered_ = &pf;
            previous = &pf;
            if (pf.number != numbering::none) {
                // The label takes the font of the paragraph's first character, or of its break
                // when it is empty. An empty last paragraph has neither and uses the base format.
                // The group's braces keep this font from reaching the text.
                const char_format& lf = start < doc_.size() ? doc_.format_at(start) : base_;
                out += "{\\pntext\\f";
                append_number(out, font_index(lf));
                out += ' ';
                for (char32_t c :
                     numbering_label(pf.number, first_numbered_->number_start + number))
                    escape(out, c, code_page_of(lf));
                out += "\\tab}";
            }
            for (long i = start; i < end; ++i) {
                const char_format& f = doc_.format_at(i);
                // The state lasts across paragraphs, because \pard resets paragraph properties but
                // leaves character formats alone.
                if (first || !(f == state)) {
                    format_words(out, state, f, first);
                    state = f;
                    first = false;
                }
                const char32_t c = doc_.chars()[i];
                if (pf.row && c == U'\t')
                    out += "\\cell ";
                else
                    escape(out, c, code_page_of(f));
            }
            if (end < doc_.size()) {
                // The break has a format of its own, written before \par so that it survives even
                // in an empty paragraph.
                const char_format& f = doc_.format_at(end);
                if (first || !(f == state)) {
                    format_words(out, state, f, first);
                    state = f;
                    first = false;
                }
            } else if (first) {
                // Reached only for an empty text, where no character has yet set the font and
                // size.
                format_words(out, state, base_, true);
                state = base_;
                first = false;
            }
            out += pf.row ? "\\row\r\n" : "\\par\r\n";
        }
        out += "}";
        return out;
    }

private:
    // The same name with two charsets makes two entries, since the charset decides the code page
    // of the \'hh bytes.
    struct font_entry
    {
        std::string name;
        int charset = 0;
        bool operator==(const font_entry&) const = default;
    };

    void add_font(const char_format& f)
    {
        const font_entry e{f.font, f.charset};
        if (std::find(fonts_.begin(), fonts_.end(), e) == fonts_.end()) fonts_.push_back(e);
    }

    int code_page_of(const char_format& f) const
    {
        return detail::code_page_for(f.charset, doc_.code_page());
    }

    void add_colour(const std::optional<rgb>& c)
    {
        if (c && std::find(colours_.begin(), colours_.end(), *c) == colours_.end())
            colours_.push_back(*c);
    }

    // A font that was not collected falls back to entry 0.
    long font_index(const char_format& f) const
    {
        const auto it = std::find(fonts_.begin(), fonts_.end(), font_entry{f.font, f.charset});
        return it == fonts_.end() ? 0 : static_cast<long>(it - fonts_.begin());
    }

    long colour_index(const std::optional<rgb>& c) const
    {
        if (!c) return 0;
        const auto it = std::find(colours_.begin(), colours_.end(), *c);
        return it == colours_.end() ? 0 : static_cast<long>(it - colours_.begin()) + 1;
    }

    void row_words(std::string& out, const table_row& row) const
    {
        word(out, "trowd");
        word(out, "trgaph", row.gap);
        word(out, "trleft", row.left);
        for (std::size_t i = 0; i < row.cell_edges.size(); ++i) {
            // \cellx closes the definition of a cell, so its borders and shading must come before
            // it. Edges without a matching look are written bare.
            if (i < row.cells.size()) cell_words(out, row.cells[i]);
            word(out, "cellx", row.cell_edges[i]);
        }
    }

    void cell_words(std::string& out, const cell_look& cell) const
    {
        // Indexed by the place in cell.sides, so both must keep the order top, left, bottom,
        // right.
        static const char* const sides[] = {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr"};
        for (std::size_t s = 0; s < cell.sides.size(); ++s) {
            const cell_border& b = cell.sides[s];
            if (b.width <= 0) continue;
            word(out, sides[s]);
            word(out, "brdrs");
            word(out, "brdrw", b.width);
            if (b.colour) word(out, "brdrcf", colour_index(b.colour));
        }
        if (cell.shading) word(out, "clcbpat", colour_index(cell.shading));
    }

    void paragraph_words(std::string& out, const para_format& f)
    {
        // Resets the paragraph to its defaults, which is why zero values below can be left out.
        word(out, "pard");
        if (f.row) word(out, "intbl");
        if (f.right_indent) word(out, "ri", f.right_indent);
        // \li places the lines after the first and \fi moves the first line relative to them:
        // indent 360 with hanging 200 gives \li560\fi-200, so the first line starts at 360.
        if (f.indent + f.hanging) word(out, "li", f.indent + f.hanging);
        if (f.hanging) word(out, "fi", -f.hanging);
        if (f.space_before) word(out, "sb", f.space_before);
        if (f.space_after) word(out, "sa", f.space_after);
        if (f.line_spacing) {
            word(out, "sl", f.line_spacing);
            word(out, "slmult", f.line_multiple ? 1 : 0);
        }
        // The alignment word applies to the \tx that follows it; a left stop needs none.
        for (const tab_stop& t : f.tabs) {
            if (t.align == tab_stop::kind::right) word(out, "tqr");
            if (t.align == tab_stop::kind::centre) word(out, "tqc");
            if (t.align == tab_stop::kind::decimal) word(out, "tqdec");
            word(out, "tx", t.position);
        }
        switch (f.align) {
        case alignment::right:
            word(out, "qr");
            break;
        case alignment::centre:
            word(out, "qc");
            break;
        case alignment::justify:
            word(out, "qj");
            break;
        default:
            break;
        }
        // Ends the last word, since text may follow directly when the character format is
        // unchanged: \qc before "abc" would otherwise read as \qcabc.
        out += ' ';
        if (f.number != numbering::none) {
            // The \* lets a reader that does not know \pn skip the whole group.
            out += "{\\*\\pn";
            if (f.number == numbering::bullet) {
                out += "\\pnlvlblt";
            } else {
                out += "\\pnlvlbody";
            }
            out += "\\pnf0";
            word(out, "pnindent", f.number_tab);
            word(out, "pnstart", f.number_start);
            switch (f.number) {
            case numbering::bullet:
                out += "{\\pntxtb\\'95}";
                break;
            case numbering::lower_letter:
                out += "\\pnlcltr{\\pntxta.}";
                break;
            case numbering::upper_letter:
                out += "\\pnucltr{\\pntxta.}";
                break;
            case numbering::lower_roman:
                out += "\\pnlcrm{\\pntxta.}";
                break;
            case numbering::upper_roman:
                out += "\\pnucrm{\\pntxta.}";
                break;
            default:
                out += "\\pndec{\\pntxta.}";
            }
            out += "}";
        }
    }

    // Hidden and shadow come last when they switch on, so that "\v " and "\shad "
    // stand as the callers look for them.
    void format_words(std::string& out, const char_format& from, const char_format& to, bool all)
    {
        // With `all` set, font and size are written even if equal to the starting state, as a
        // reader's own defaults for them may differ.
        if (all || from.font != to.font || from.charset != to.charset)
            word(out, "f", font_index(to));
        if (all || from.half_points != to.half_points) word(out, "fs", to.half_points);
        if (from.colour != to.colour) word(out, "cf", colour_index(to.colour));
        if (from.background != to.background) word(out, "highlight", colour_index(to.background));
        if (from.bold != to.bold) word(out, to.bold ? "b" : "b0");
        if (from.italic != to.italic) word(out, to.italic ? "i" : "i0");
        if (from.underline != to.underline) word(out, to.underline ? "ul" : "ulnone");
        if (from.strike != to.strike) word(out, to.strike ? "strike" : "strike0");
        if (from.protect != to.protect) word(out, to.protect ? "protect" : "protect0");
        // The three positions exclude each other, so one word is enough, and \nosupersub ends
        // either of the raised or lowered ones.
        if (from.vertical != to.vertical)
            word(out, to.vertical == script::subscript     ? "sub"
                      : to.vertical == script::superscript ? "super"
                                                           : "nosupersub");
        // Switching off comes first, so going from shadow to hidden gives "\shad0\v ".
        if (from.shadow && !to.shadow) word(out, "shad0");
        if (from.hidden && !to.hidden) word(out, "v0");
        if (!from.shadow && to.shadow) word(out, "shad");
        if (!from.hidden && to.hidden) word(out, "v");
        out += ' ';
    }

    const document& doc_;
    char_format base_;
    // Points into the document's paragraphs; set by run() at the start of each numbering run.
    const para_format* first_numbered_ = nullptr;
    std::vector<font_entry> fonts_;
    std::vector<rgb> colours_;
};

} // namespace

// Besides an empty text, `base` also serves the label of an empty numbered last paragraph; if its
// font is not in the table, that label uses font 0.
std::string write(const document& doc, const char_format& base)
{
    return writer(doc, base).run();
}

} // namespace rtf
