/*
 * Turns an XML text block into RTF by building it up in the rich edit that the text_formatter
 * holds. Each running_text call empties that edit, and a short-lived running object walks the XML
 * nodes, appending text, indents, tab stops and table lines at the end. Instruction texts travel
 * as ordinary characters between two markers, or wait in the formatter's tag while the edit is
 * still empty. Only after the tag has been added and the end trimmed is the RTF taken out and the
 * markers turned into control words. The edit and tag are shared state, so a block must be
 * finished before the next one starts.
 */
#include "rawexchange/rawxml_running.h"

#include "rawexchange/rawxml_p.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <vector>

namespace tarnok::raw {

namespace {

using namespace detail;

// Divisor for column widths, indents and tab positions from the file: 66 in the file becomes 66 /
// 2.64 = 25 pixels.
constexpr double file_units_per_pixel = 2.64;
constexpr double default_column = 65 / file_units_per_pixel; // 24.621212 pixels
// Both markers hold no character that RTF escapes, so they come through the edit's RTF output
// intact and can be replaced there.
const std::string open_marker = "@NOT@";
const std::string close_marker = "@NOT0@";

bool ends(const std::string& s, std::string_view p)
{
    // The size test must come first: the subtraction is unsigned and would wrap for a text shorter
    // than the suffix.
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// Writes one block at the end of the edit. It keeps references to the formatter and a view of the
// part, so both must outlive it.
class running
{
public:
    running(text_formatter& f, std::string_view part) : f_(f), e_(f.edit), part_(part) {}

    // The hanging indent is shared by the children of this block through a reference, so a tab or
    // paragraph affects the siblings after it. A nested block starts again at zero and leaves its
    // parent's value alone.
    void block(const xml::node& n, bool instruction)
    {
        double hanging = 0;
        for (const auto& c : n.children())
            child(c, instruction, hanging);
    }

private:
    std::string text() const { return e_.text(); }
    void to_end() { e_.select(e_.length(), 0); }
    // Text after a formatted piece would take its format; it is set plain again.
    void append(std::string_view s)
    {
        // The start is measured before the insertion, so the format reset below covers exactly the
        // new text and not the formatted piece before it.
        to_end();
        const long from = e_.length();
        e_.replace_selection(s);
        if (!after_format_) return;
        after_format_ = false;
        e_.select(from, e_.length() - from);
        e_.set_sel_bold(false);
        e_.set_sel_italic(false);
        e_.set_sel_script(rtf::script::normal);
        to_end();
    }
    // The text appended with a format, switched off again for what follows.
    template <class Set> void append_formatted(const std::string& s, Set set)
    {
        // Going through append first strips the format of a preceding formatted piece, so an em
        // directly followed by a sup does not make the superscript bold. The flag set at the end
        // leaves the next append to do the same here.
        const long from = e_.length();
        append(s);
        e_.select(from, e_.length() - from);
        set(true);
        to_end();
        after_format_ = true;
    }
    void end_hanging(double px)
    {
        to_end();
        e_.set_sel_hanging_indent(px);
    }
    // The count is in characters and must not exceed the text; callers first test the ending they
    // replace.
    void replace_end(long count, std::string_view with)
    {
        e_.select(e_.length() - count, count);
        e_.replace_selection(with);
    }

    // Consecutive instructions are merged into one marked span: the closing marker is taken off
    // and put back behind the added text. A and then B give the opening marker, A, B and the
    // closing marker, each text on its own line.
    void instruction_text(const std::string& t)
    {
        const std::string span = open_marker + "\r\n" + t + close_marker;
        // With nothing in the edit yet, the instruction is kept in the tag, which running_text
        // places after the body.
        if (e_.length() == 0) {
            if (f_.tag.empty())
                f_.tag = span;
            else
                f_.tag = f_.tag.substr(0, f_.tag.size() - close_marker.size()) + "\r\n" + t +
                         close_marker;
            return;
        }
        const std::string now = text();
        if (ends(now, close_marker)) {
            replace_end(static_cast<long>(close_marker.size()), "\r\n" + t + close_marker);
            return;
        }
        if (part_ == "30") {
            to_end();
            e_.set_sel_hanging_indent(0);
            e_.set_sel_tabs({});
        }
        // The span opens with its own line break behind the marker, so a break already at the end
        // is replaced instead of doubled.
        if (ends(now, "\r\n"))
            replace_end(2, span);
        else if (ends(now, "\n"))
            replace_end(1, span);
        else
            append(span);
    }

    void child(const xml::node& c, bool instruction, double& hanging)
    {
        switch (c.kind()) {
        case xml::node_kind::text:
        case xml::node_kind::cdata: {
            const std::string t = without_breaks(c.text());
            if (instruction) return instruction_text(t);
            end_hanging(hanging);
            // Body text after an instruction starts on a new line; without this it would run on
            // from the closing marker.
            if (ends(text(), close_marker)) append("\r\n");
            append(t);
            return;
        }
        case xml::node_kind::comment: // skipped, as in every other block
        case xml::node_kind::other:
            return;
        case xml::node_kind::element:
            break;
        }
        const std::string name = c.name();
        if (starts(name, "alinea.paragraaf")) {
            to_end();
            const auto in = c.attribute("inspring");
            // Minus one stands for an inspring attribute that is present but empty: neither the
            // indent nor the hanging value is then touched. A missing attribute means zero, which
            // does reset both.
            double indent = -1;
            if (!in)
                indent = 0;
            else if (!in->empty())
                indent = text::val(*in) / file_units_per_pixel;
            if (indent >= 0) e_.set_sel_indent(indent);
            block(c, false);
            append("\r\n");
            // What follows the paragraph at this level hangs as far as it is indented.
            if (indent >= 0) hanging = indent;
        } else if (name == "em") {
            append_formatted(without_breaks(c.text()), [this](bool on) {
                e_.set_sel_bold(on);
                e_.set_sel_italic(on);
            });
        } else if (name == "br") {
            if (instruction) return;
            end_hanging(hanging);
            append("\r\n");
        } else if (name == "tab") {
            append("\t");
            // Text after a tab hangs at the default column, so its wrapped lines do not fall back
            // to the margin.
            hanging = default_column;
        } else if (name == "sup") {
            append_formatted(without_breaks(c.text()), [this](bool on) {
                e_.set_sel_script(on ? rtf::script::superscript : rtf::script::normal);
            });
        } else if (starts(name, "tabel") || starts(name, "table")) {
            table(c);
        } else if (name == "aanwijzings.tekst") {
            block(c, true);
        } else {
            end_hanging(hanging);
            e_.set_sel_tabs({});
            append(without_breaks(c.text()));
        }
    }

    // One output line of a table row. A single row can need several, through br elements or an
    // inner table; nested marks those from an inner table, which table_line indents.
    struct grid_line
    {
        std::vector<std::string> cells;
        bool nested = false;
    };

    static void cell_text(const xml::node& n, std::string& out)
    {
        for (const auto& c : n.children()) {
            if (c.kind() == xml::node_kind::text || c.kind() == xml::node_kind::cdata)
                out += without_breaks(c.text());
            else if (c.is_element() && c.name() == "sup")
                out += "<sup>" + without_breaks(c.text()) + "</sup>";
            else if (c.is_element() && c.name() != "aanwijzings.tekst")
                out += without_breaks(c.text());
        }
    }

    // One cell's children into the grid from `line`, column `col`.
    void fill_cell(const xml::node& td, std::vector<grid_line>& grid, std::size_t& line,
                   std::size_t col)
    {
        // Grows the grid on demand, so cells of one row may have different numbers of lines. The
        // reference is good only until the next growth.
        auto at = [&](std::size_t l) -> std::string& {
            while (grid.size() <= l)
                grid.push_back({});
            if (grid[l].cells.size() <= col) grid[l].cells.resize(col + 1);
            return grid[l].cells[col];
        };
        for (const auto& c : td.children()) {
            if (c.kind() == xml::node_kind::text || c.kind() == xml::node_kind::cdata) {
                at(line) += without_breaks(c.text());
                continue;
            }
            if (!c.is_element()) continue;
            const std::string name = c.name();
            if (name == "sup")
                at(line) += "<sup>" + without_breaks(c.text()) + "</sup>";
            else if (name == "br") {
                ++line;
                at(line) += without_breaks(c.text());
            } else if (starts(name, "alinea.paragraaf"))
                cell_text(c, at(line));
            else if (name == "tabel.uitgebreid") {
                for (const auto& tr : c.children()) {
                    if (!tr.is_element() || !starts(tr.name(), "tr")) continue;
                    // Inner rows start on the line after the cell's current one, and their columns
                    // count from zero, not from the outer column. A cell holding just an inner
                    // table therefore leaves its own first line empty.
                    ++line;
                    std::size_t column = 0;
                    for (const auto& inner : tr.children()) {
                        if (!inner.is_element() || !starts(inner.name(), "td")) continue;
                        while (grid.size() <= line)
                            grid.push_back({});
                        grid[line].nested = true;
                        if (grid[line].cells.size() <= column) grid[line].cells.resize(column + 1);
                        cell_text(inner, grid[line].cells[column]);
                        ++column;
                    }
                }
            } else if (name != "aanwijzings.tekst")
                at(line) += without_breaks(c.text());
        }
    }

    void superscript_markers()
    {
        // The text is fetched again on each pass because every removal shifts later positions. An
        // opening tag without a closing one ends the loop.
        for (;;) {
            const std::string all = text();
            // Positions are characters; the markers are ASCII, so count characters before.
            const std::size_t open = all.find("<sup>", 0);
            if (open == std::string::npos) return;
            const std::size_t close = all.find("</sup>", open);
            if (close == std::string::npos) return;
            const long o = static_cast<long>(text::len(all.substr(0, open)));
            const long inner =
                static_cast<long>(text::len(all.substr(open + 5, close - open - 5)));
            // The closing tag goes first so the opening tag's position still holds. In
            // "m<sup>2</sup>" o and inner are both 1: six characters go at 7, five at 1, and the
            // "2" left at 1 is raised.
            e_.select(o + inner + 5, 6);
            e_.replace_selection("");
            e_.select(o, 5);
            e_.replace_selection("");
            e_.select(o, inner);
            e_.set_sel_script(rtf::script::superscript);
            to_end();
        }
    }

    void table(const xml::node& t)
    {
        const std::string now = text();
        if (text::len(now) > 2 && !ends(now, "\n")) {
            append("\r\n");
            e_.set_sel_hanging_indent(0);
            e_.set_sel_tabs({});
        }
        std::vector<double> widths;
        std::size_t next_col = 0;
        // Columns without a col element, or without a positive width, get the default column.
        auto width = [&](std::size_t i) {
            return i < widths.size() && widths[i] > 0 ? widths[i] : default_column;
        };
        // Children are handled in document order, so a col gives its width to the rows that follow
        // it.
        for (const auto& r : t.children()) {
            if (!r.is_element()) continue;
            if (r.name() == "col") {
                if (widths.size() <= next_col) widths.resize(next_col + 1, 0);
                if (const auto w = r.attribute("width"))
                    widths[next_col] = text::val(*w) / file_units_per_pixel;
                ++next_col;
                continue;
            }
            if (!starts(r.name(), "tr")) continue;
            std::vector<grid_line> grid(1);
            std::size_t col = 0;
            for (const auto& td : r.children()) {
                if (!td.is_element() || !starts(td.name(), "td")) continue;
                std::size_t line = 0;
                fill_cell(td, grid, line, col);
                ++col;
            }
            const std::size_t n = col;
            std::size_t first = 0;
            // A second grid line can come only from a cell, so n is at least 1 here and the index
            // n - 1 is valid.
            if (grid.size() > 1 && grid[1].nested &&
                (grid[0].cells.size() < n || grid[0].cells[n - 1].empty()))
                first = 1;
            for (std::size_t l = first; l < grid.size(); ++l)
                table_line(grid[l], n, width);
        }
    }

    template <class Width> void table_line(grid_line& g, std::size_t n, Width width)
    {
        // Cells may be missing on lines that just some columns reach; padding to n makes every
        // index in the loop valid.
        g.cells.resize(std::max(n, g.cells.size()));
        std::string line;
        std::vector<double> stops;
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) line += '\t';
            line += g.cells[i].empty() ? std::string(" ") : g.cells[i];
            // The last column needs no stop, as no tab follows it. Three columns with widths 25
            // and 50 first give stops at 25 and 75, and 75 is also the hanging indent, so wrapped
            // text stays under the last column.
            if (i + 1 < n) {
                sum += width(i);
                stops.push_back(sum);
            }
        }
        const long from = e_.length();
        append(line);
        e_.select(from, e_.length() - from);
        e_.set_sel_tabs(stops);
        e_.set_sel_indent(g.nested ? sum : 0);
        e_.set_sel_hanging_indent(sum);
        // The break is added before the superscripts are applied, so text appended later does not
        // follow directly on a raised character.
        append("\r\n");
        superscript_markers();
    }

    text_formatter& f_;
    rtf::rich_edit& e_;
    std::string_view part_;
    // Set after a formatted piece; the next append clears it and resets bold, italic and script.
    bool after_format_ = false;
};

void replace_all(std::string& s, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text cannot loop. An empty search text must not be passed.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

} // namespace

void tekst(text_formatter& f, const xml::node& block, std::string_view part, bool instruction)
{
    running(f, part).block(block, instruction);
}

// Reads a semicolon-separated list, dropping each letter L and skipping empty entries: "66L;;132L"
// gives 25 and 50 pixels.
std::vector<double> tab_positions(std::string_view list)
{
    std::string s(list);
    std::erase(s, 'L');
    std::vector<double> out;
    // For the last entry semi is the string's length, so from becomes one more than that and the
    // loop ends.
    for (std::size_t from = 0; from <= s.size();) {
        const std::size_t semi = std::min(s.find(';', from), s.size());
        const std::string one = text::alltrim(s.substr(from, semi - from));
        if (!one.empty()) out.push_back(text::val(one) / file_units_per_pixel);
        from = semi + 1;
    }
    return out;
}

std::string running_text(text_formatter& f, const xml::node& block, std::string_view part,
                         const running_options& options, std::string* plain_out)
{
    f.edit.set_text("");
    f.tag.clear();
    tekst(f, block, part, false);
    // Applied to the whole body, so these stops take the place of those set for table lines. It
    // comes before the tag is added, which is not part of this selection.
    if (!options.tabs.empty()) {
        f.edit.select(0, f.edit.length());
        f.edit.set_sel_tabs(options.tabs);
    }
    if (!f.tag.empty()) {
        f.edit.select(f.edit.length(), 0);
        f.edit.replace_selection(f.tag);
        f.tag.clear();
    }
    auto drop_end = [&f](long count, std::string_view with) {
        f.edit.select(f.edit.length() - count, count);
        f.edit.replace_selection(with);
    };
    if (options.join_end_note) {
        // The counts are the six characters of the closing marker plus the break before it: eight
        // for a carriage return with line feed, seven for a lone line feed.
        if (ends(f.edit.text(), "\r\n" + close_marker)) drop_end(8, close_marker);
        if (ends(f.edit.text(), "\n" + close_marker)) drop_end(7, close_marker);
    }
    // Breaks are counted on a copy and then cut from the edit in one step, so the plain text and
    // the RTF end at the same place. The plain text keeps the instruction markers; just the RTF
    // has them replaced.
    std::string plain = f.edit.text();
    long trailing = 0;
    while (!plain.empty() && (plain.back() == '\r' || plain.back() == '\n')) {
        plain.pop_back();
        ++trailing;
    }
    if (trailing > 0) drop_end(trailing, "");
    if (plain_out) *plain_out = plain;
    std::string rtf_text = f.edit.rtf();
    replace_all(rtf_text, open_marker, "\\shad ");
    replace_all(rtf_text, close_marker, "\\shad0 ");
    return rtf_text;
}

} // namespace tarnok::raw
