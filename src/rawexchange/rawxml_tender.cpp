// The tender documents of a RAW XML file, parts "39" (cover of the bid schedule) and "40"
// (tender form): rebuilt from a template file's own text, or taken from the standard
// table of the kind and bid-form version with the file's fill-in values put in.

#include "rawexchange/rawxml_p.h"
#include "rawexchange/rawxml_text.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "document/document_table.h"

#include "platform/files/lookup.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"

#include <array>

namespace tarnok::raw {

namespace {

using namespace detail;

// Divides the widths of a file's columns: a width of 264 becomes 100 pixels.
constexpr double file_units_per_pixel = 2.64;
constexpr double default_column = 28; // pixels
// Both limits cut off silently: further cells of a row and further lines of a cell are left out.
// `table` sizes its width list by the same column limit, so a cell index stays inside that list.
constexpr std::size_t max_columns = 100;
constexpr std::size_t max_lines = 100;
// Searched as one string, so "2)" and also a run such as "1),2)" count as a mark, while "10)" does
// not.
constexpr std::string_view footnotes = "1),2),3),4),5),6),7),8),9)";
// The key shared by the rows that `template_reader` writes; they differ by part and line number.
const std::string key = "00000000";

bool footnote(const std::string& s)
{
    // The test for empty is needed because searching for an empty string succeeds at position 0.
    return !s.empty() && footnotes.find(s) != std::string_view::npos;
}

std::string fill_in(const std::string& content, bool closed)
{
    // The closing brace tells the two kinds of field apart: an empty one gives "{.....}" when
    // closed and "{....." when free. `put_value` accepts both forms.
    if (content.empty()) return closed ? "{.....}" : "{.....";
    return "{" + content + (closed ? "}" : "");
}

// `invultype` as the code of a tender-form row; `free_text` tells a free text, which
// knows "omschrijvingperceel" and takes "omschrijving" only whole.
std::string template_code(const std::string& type, bool free_text)
{
    if (type == "besteknummer") return "b";
    if (type == "toelichting") return "t";
    if (type == "reglement") return "r";
    // In a closed field any type that begins with "omschrijving" gives "o", "omschrijvingperceel"
    // included. In a free text that longer type falls to the next line and gives "p".
    if (free_text ? type == "omschrijving" : starts(type, "omschrijving")) return "o";
    if (free_text && type == "omschrijvingperceel") return "p";
    return {};
}

// A table line's cells, one a column.
using table_line = std::vector<std::string>;

// Rows from a template file's block. Unit (footnote mark), length and code are shared by
// every level of one call, so that what a deeper level finds reaches the row.
class template_reader
{
public:
    // The line counter belongs to the caller and is advanced in place; the part is copied.
    template_reader(std::string_view part, double& regelnr, rsx_rows& out)
        : part_(part), regelnr_(regelnr), out_(out)
    {
    }

    std::string gather(const xml::node& n, std::string text)
    {
        // `gather` and `child` call each other down the tree. The text travels by value into a
        // level and comes back with what that level added, less what it already wrote out as rows.
        for (const auto& c : n.children())
            child(c, text);
        return text;
    }

private:
    rsx_row& write(std::string text)
    {
        regelnr_ += 1;
        rsx_row& r = add_row(out_, part_, key, regelnr_, std::move(text));
        r.eenheid = unit_;
        r.maxvrij = length_;
        return r;
    }

    void fill(const xml::node& c, std::string& text, bool closed)
    {
        // The last field of a line determines mark and length: earlier values are dropped, also
        // when this field has no "lengte".
        unit_.clear();
        length_.clear();
        // Blanks ahead of the field are removed, so "Nummer " with content "12" becomes
        // "Nummer{12}".
        text = text::rtrim(text) + fill_in(c.text(), closed);
        if (const auto l = c.attribute("lengte")) length_ = *l;
        // Only a field with exactly two attributes sets the code; otherwise the code found earlier
        // in the line stays. `tekst40_2` applies the same count.
        if (c.attribute_count() == 2)
            code_ = template_code(c.attribute("invultype").value_or(""), !closed);
    }

    void child(const xml::node& c, std::string& text)
    {
        if (c.kind() == xml::node_kind::text || c.kind() == xml::node_kind::cdata) {
            const std::string t = without_breaks(c.text());
            // A text node that consists wholly of a footnote mark goes to the row's unit and does
            // not appear in the text.
            if (footnote(t))
                unit_ = t;
            else
                text += t;
            return;
        }
        if (!c.is_element()) return;
        const std::string name = c.name();
        if (starts(name, "alinea")) {
            // Cleared ahead of the gathering, so that a paragraph without a field or mark does not
            // inherit those of the previous one.
            unit_.clear();
            length_.clear();
            code_.clear();
            // Starts from an empty text instead of the outer one. The row is written only
            // afterwards, because the children supply its mark, length and code.
            const std::string line = gather(c, {});
            write(line).code_hvh = code_;
            // The line is written; it is not gathered again ahead of a following table.
            text.clear();
        } else if (name == "hoofdcode.vastetekst") {
            // Only the mark is reset; length and code from an earlier field in the same paragraph
            // stay. The text so far is passed in and continued.
            unit_.clear();
            text = gather(c, std::move(text));
        } else if (name == "hoofdcode.invultekst")
            fill(c, text, true);
        else if (name == "hoofdcode.vrijetekst")
            fill(c, text, false);
        else if (name == "tab")
            text += '\t';
        else if (name == "br")
            text += '\r';
        else if (starts(name, "tabel"))
            table(c, text);
        else if (name != "aanwijzings.tekst")
            text += without_breaks(c.text());
    }

    // Code and tenderer letter of a table row, with its fixed cells when the row is one of
    // the fixed ones; otherwise the cells are read from the file.
    struct row_kind
    {
        std::string code, letter;
        std::optional<table_line> fixed;
    };

    static row_kind kind_of(const std::string& markup)
    {
        // The whole markup of the row is searched as text and the first hit decides, so the order
        // of these tests is part of the result.
        if (markup.find("Gedaan op") != std::string::npos)
            return {"g", "", table_line{"Gedaan op{.....}", "(datum), te{.....}"}};
        // The letter is the last character of the field name: "inschrijverplaatsb" gives code "w"
        // with letter "b". The empty first cell makes the text start after a tab.
        for (const std::string l : {"a", "b", "c"}) {
            if (markup.find("inschrijverplaats" + l) != std::string::npos)
                return {"w", l, table_line{"", "gevestigd te:\t{....}"}};
            if (markup.find("inschrijverkvknummer" + l) != std::string::npos)
                return {"k", l, table_line{"", "KVK-nummer:\t{....}"}};
        }
        // Each entry is the name sought, the code and the letter. For the four amounts the letter
        // is "c" or "l", for figures or words, and not a tenderer.
        static const std::array<std::array<std::string_view, 3>, 13> names = {{
            {"inschrijverbedrijfa", "c", "a"},
            {"inschrijvernaama", "n", "a"},
            {"inschrijverfunctiea", "i", "a"},
            {"inschrijverbedrijfb", "c", "b"},
            {"inschrijvernaamb", "n", "b"},
            {"inschrijverfunctieb", "i", "b"},
            {"inschrijverbedrijfc", "c", "c"},
            {"inschrijvernaamc", "n", "c"},
            {"inschrijverfunctiec", "i", "c"},
            {"aannemingssomexclusiefcijfers", "a", "c"},
            {"aannemingssomexclusiefletters", "a", "l"},
            {"omzetbelastingcijfers", "e", "c"},
            {"omzetbelastingletters", "e", "l"},
        }};
        for (const auto& n : names)
            if (markup.find(n[0]) != std::string::npos)
                return {std::string(n[1]), std::string(n[2]), std::nullopt};
        // A row of no known kind is still written, with its own cells and an empty code.
        return {};
    }

    // The cells of a row as lines; a `br` starts the next line of its cell.
    std::vector<table_line> cells(const xml::node& tr)
    {
        // Indexed by line first and column second, and grown only as cells need it.
        std::vector<table_line> lines;
        std::size_t column = 0;
        for (const auto& td : tr.children()) {
            if (!td.is_element() || !starts(td.name(), "td") || column == max_columns) continue;
            std::size_t line = 0;
            // Stores at the current line and column and replaces what is there, so of several
            // pieces on one line of a cell the last remains.
            auto put = [&](std::string s) {
                if (line >= max_lines) return;
                if (lines.size() <= line) lines.resize(line + 1);
                if (lines[line].size() <= column) lines[line].resize(column + 1);
                lines[line][column] = std::move(s);
            };
            // Creates the cell even when it has no content; a row with at least one cell therefore
            // gives at least one line.
            put({});
            for (const auto& c : td.children()) {
                if (c.kind() == xml::node_kind::text || c.kind() == xml::node_kind::cdata) {
                    put(without_breaks(c.text()));
                    continue;
                }
                if (!c.is_element()) continue;
                const std::string name = c.name();
                std::optional<xml::node> field;
                if (name == "bestekschrijvers.invultekst")
                    field = c;
                else if (starts(name, "alinea.inschrijvingsdocument"))
                    field = c.first_child();
                if (field) {
                    // The field's text is put in braces as a closed field, and its length is left
                    // in the shared field for the row written next.
                    put(fill_in(field->text(), true));
                    if (const auto l = field->attribute("lengte")) length_ = *l;
                } else if (name == "br") {
                    ++line;
                    put(without_breaks(c.text()));
                }
            }
            ++column;
        }
        // Brings each line to the full column count. If the first cell has one line and the second
        // has two, the second line becomes an empty cell followed by its text, and the tab stops
        // still fit.
        for (auto& l : lines)
            l.resize(column);
        return lines;
    }

    void table(const xml::node& t, std::string& text)
    {
        // Text gathered ahead of the table becomes a row of its own first, so the order of the
        // document is kept. Clearing it through the reference stops the caller from writing it
        // again.
        if (!text.empty()) {
            write(text);
            text.clear();
        }
        length_.clear();
        // Columns without a "col" element, or whose "col" has no width, keep the default. Such a
        // "col" still uses up its place in the count.
        std::vector<double> widths(max_columns, default_column);
        std::size_t next_width = 0;
        for (const auto& c : t.children()) {
            if (!c.is_element()) continue;
            const std::string name = c.name();
            if (name == "col") {
                if (next_width == max_columns) continue;
                if (const auto w = c.attribute("width"))
                    widths[next_width] = text::val(*w) / file_units_per_pixel;
                ++next_width;
            } else if (starts(name, "tr")) {
                const row_kind k = kind_of(c.markup());
                // A fixed row takes its text from `kind_of` and ignores the file's cells; one
                // table row can otherwise give several lines, each stored as its own row with the
                // same code and letter.
                const std::vector<table_line> lines =
                    k.fixed ? std::vector<table_line>{*k.fixed} : cells(c);
                for (const auto& l : lines)
                    table_row(l, widths, k);
            }
        }
        text.clear();
        length_.clear();
    }

    void table_row(const table_line& cells, const std::vector<double>& widths, const row_kind& k)
    {
        rtf::rich_edit e;
        unit_.clear();
        std::string line;
        std::vector<double> stops;
        double sum = 0, hanging = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // A mark in any cell but the first moves to the unit and adds neither tab nor text.
            // The first cell is always kept as text.
            if (i > 0 && footnote(text::alltrim(cells[i])))
                unit_ = text::alltrim(cells[i]);
            else {
                if (i > 0) line += '\t';
                line += cells[i];
                // The left edge of the last text cell, so that wrapped lines hang under it. With
                // widths 100, 50 and 28 the stops are 100 and 150; the indent is 150, or 100 when
                // the third cell is a footnote mark.
                hanging = sum;
            }
            sum += widths[i];
            if (i + 1 < cells.size()) stops.push_back(sum);
        }
        // The order counts: the text must be in place before it is selected, and tabs and indent
        // act on the selection.
        e.set_text(line);
        e.select(0, e.length());
        e.set_sel_tabs(stops);
        e.set_sel_hanging_indent(hanging);
        rsx_row& r = write(e.rtf());
        r.code_hvh = k.code;
        r.code_aanw = k.letter;
        // Cleared once used, so that the next row does not take over this length.
        length_.clear();
    }

    std::string part_;
    double& regelnr_;
    rsx_rows& out_;
    std::string unit_, length_, code_;
};

std::string text_of(const copied_row& row, std::string_view field)
{
    // A missing field and one that is not of character type both read as empty.
    for (const auto& [name, v] : row)
        if (name == field && v.kind() == xbase::value_kind::character) return v.as_string();
    return {};
}

template <class Change> void change_text(copied_row& row, std::string_view field, Change change)
{
    for (auto& [name, v] : row)
        if (name == field) {
            // The change works on a copy that is then stored as a new character value, so it is
            // meant for character fields such as "tekstrtf".
            std::string s = text_of(row, field);
            change(s);
            v = xbase::value(std::move(s));
        }
}

std::string trimmed(const copied_row& row, std::string_view field)
{
    return text::alltrim(text_of(row, field));
}

// The braces of a row's fill-in: escaped inside RTF.
std::pair<std::string_view, std::string_view> braces_of(const std::string& s)
{
    // Inside RTF a bare brace opens or closes a group; a visible brace is written with a backslash
    // before it.
    if (starts(s, "{\\rtf")) return {"\\{", "\\}"};
    return {"{", "}"};
}

// The value put between the row's first opening brace and the closing brace after it.
// In a row held as RTF the value is escaped, and a value without a field goes inside the
// RTF's outer group: put there as it stands it would break the text.
void put_value(std::string& s, const std::string& given)
{
    const std::string value = document::fill_in_value(given);
    const bool rtf = starts(s, "{\\rtf");
    std::string v = rtf ? std::string() : value;
    for (std::size_t at = 0; rtf && at < value.size();) {
        const char32_t ch = text::decode_utf8(value, at);
        if (ch == '\\' || ch == '{' || ch == '}')
            v += std::string("\\") + static_cast<char>(ch);
        else if (ch == '\r')
            v += "\\line ";
        else if (ch < 0x80)
            v += static_cast<char>(ch);
        else if (ch <= 0xFFFF)
            v += "\\u" + std::to_string(ch >= 0x8000 ? static_cast<long>(ch) - 0x10000 : ch) + "?";
        else
            v += "?";
    }
    const auto [open, close] = braces_of(s);
    const std::size_t o = s.find(open);
    // Without a field, plain text simply gets the value at its end. In RTF it goes before the last
    // closing brace and ahead of a final \par, so it stays in the last paragraph instead of
    // starting a new one.
    if (o == std::string::npos) {
        std::size_t end = s.find_last_of('}');
        if (!rtf || end == std::string::npos) {
            s += v;
            return;
        }
        // Before the paragraph mark that closes the text, if there is one.
        while (end > 0 && (s[end - 1] == '\r' || s[end - 1] == '\n' || s[end - 1] == ' '))
            --end;
        if (end >= 4 && s.compare(end - 4, 4, "\\par") == 0) end -= 4;
        s.insert(end, v);
        return;
    }
    // "Nr {.....} van" with 7 becomes "Nr {7} van". When no closing brace follows, everything
    // after the opening one is replaced and the field stays open: "Nr {....." becomes "Nr {7".
    const std::size_t c = s.find(close, o + open.size());
    s = s.substr(0, o + open.size()) + v + (c == std::string::npos ? "" : s.substr(c));
}

// A tenderer's field emptied to ".....", what followed its closing brace kept.
void empty_field(std::string& s)
{
    const auto [open, close] = braces_of(s);
    const std::size_t o = s.find(open);
    // A row without a field is left untouched.
    if (o == std::string::npos) return;
    const std::size_t c = s.find(close);
    std::string out = s.substr(0, o + open.size()) + ".....";
    // The remainder is trimmed on both sides, so "{abc} 1)" becomes "{.....}1)". Without a closing
    // brace all that followed the opening one gives way to the dots.
    if (c != std::string::npos)
        out += std::string(close) + text::alltrim(s.substr(c + close.size()));
    s = out;
}

std::string regulation_name(const std::string& text)
{
    // Only the last four characters count: a text ending in "1991" becomes "UAR EG 1991", and one
    // ending in an unlisted year is returned unchanged.
    const std::string tail = text::right(text, 4);
    static const std::array<std::pair<std::string_view, std::string_view>, 6> names = {{
        {"2001", "UAR 2001"},
        {"1986", "UAR 1986"},
        {"1991", "UAR EG 1991"},
        {"2004", "ARW 2004"},
        {"2005", "ARW 2005"},
        {"2012", "ARW 2012"},
    }};
    for (const auto& [year, name] : names)
        if (tail == year) return std::string(name);
    return text;
}

std::string fill_value(const xml::node& field)
{
    std::string v;
    for (const auto& c : field.children()) {
        if (c.kind() == xml::node_kind::text || c.kind() == xml::node_kind::cdata)
            v += c.text();
        else if (c.is_element())
            v += c.name() == "br" ? std::string("\r") : c.text();
    }
    return v;
}

std::string standard_table(const rsx_read_state& st)
{
    // An agreement with version "1.71" gives "insomop2015"; a version not listed gives the name
    // without a year.
    const std::string base = st.agreement ? "insomop" : "insbestek";
    if (st.biljetversie == "1.5") return base + "2013";
    if (st.biljetversie == "1.6" || st.biljetversie == "1.71") return base + "2015";
    return base;
}

std::vector<copied_row> standard_rows(const std::filesystem::path& file)
{
    std::vector<copied_row> rows;
    xbase::session s;
    xbase::table& t = s.open(file, "_inschrijving", {.read_only = true});
    for (t.go_top(); !t.eof(); t.skip()) {
        // Character fields in such tables are padded with blanks, so the part has to be trimmed
        // before it is compared.
        const std::string part = text::rtrim(t.get("bestekdeel").as_string());
        if (part != "39" && part != "40") continue;
        copied_row r;
        // Takes over each field as a pair of name and value, so the rows can be changed in memory
        // after the session has ended; the table is opened read-only.
        for (const auto& f : t.fields())
            r.emplace_back(f.name, t.get(f.name));
        rows.push_back(std::move(r));
    }
    return rows;
}

void from_template_file(const xml::node& root, rsx_read_out& out)
{
    progress(1, 100);
    zetmessage("Inlezen inschrijvingsbiljet");
    struct document_part
    {
        std::string_view part, title, element, block;
    };
    static const std::array<document_part, 2> parts = {{
        {"40", "Inschijvingsbiljet", "dlx.inschrijvingsbiljet", "inschrijvingsbiljet"},
        {"39", "Voorblad inschijvingsstaat", "dlx.voorblad.inschrijvingsstaat",
         "inschrijvingsstaat"},
    }};
    for (const auto& p : parts) {
        // Comes before the check for the block: a template without it still empties the part and
        // leaves its two opening rows.
        out.emptied_parts.emplace_back(p.part);
        add_row(out.rows, std::string(p.part), "", 0, "");
        add_row(out.rows, std::string(p.part), "", 1, std::string(p.title));
        double line = 0;
        if (const auto block = root.select(std::string(p.element) + "/" + std::string(p.block)))
            tekst40(p.part, *block, line, out.rows);
    }
}

void from_standard_table(const xml::node& root, const rsx_read_state& st, rsx_read_out& out)
{
    const std::string stem = standard_table(st);
    const auto file = files::find_nocase(st.data_folder / (stem + ".dbf"));
    // Returns before `emptied_parts` is touched, which is what keeps both parts as they are. The
    // user learns of it through the notice.
    if (!file) {
        out.notices.push_back("De standaardtabel " + stem +
                              " van de inschrijvingsdocumenten ontbreekt in de datamap.\n\n"
                              "Deel 39 en deel 40 blijven zoals het sjabloon ze heeft.");
        return;
    }
    out.emptied_parts.insert(out.emptied_parts.end(), {"39", "40"});
    std::vector<copied_row> rows = standard_rows(*file);
    // Both calls work on the same list of rows; each one fills only the rows of its own part.
    if (const auto b = root.select("dlx.inschrijvingsbiljet/inschrijvingsbiljet"))
        tekst40_2("40", *b, rows, out.regulation);
    if (const auto b = root.select("dlx.voorblad.inschrijvingsstaat/inschrijvingsstaat"))
        tekst40_2("39", *b, rows, out.regulation);
    for (auto& r : rows) {
        const std::string letter = trimmed(r, "code_aanw"), code = trimmed(r, "code_hvh");
        // The length test is needed because the search is for a substring: an empty code or one
        // such as "cw" would be found too.
        if ((letter == "a" || letter == "b" || letter == "c") && code.size() == 1 &&
            std::string_view("cwkni").find(code) != std::string_view::npos)
            change_text(r, "tekstrtf", empty_field);
    }
    for (auto& r : rows)
        out.copied_rows.push_back(std::move(r));
}

} // namespace

void tekst40(std::string_view part, const xml::node& block, double& regelnr, rsx_rows& out)
{
    // A new reader starts without mark, length or code, while the line number runs on in the
    // caller's variable. Rows arise from paragraphs and tables only.
    template_reader(part, regelnr, out).gather(block, {});
}

void tekst40_2(std::string_view part, const xml::node& block, std::vector<copied_row>& rows,
               std::optional<std::string>& regulation)
{
    bool number_seen = false;
    for (const auto& a : block.children()) {
        if (!a.is_element() || !starts(a.name(), "alinea")) continue;
        // A closed field takes precedence; the free text is looked at only when the paragraph has
        // none.
        const bool closed = a.child("hoofdcode.invultekst").has_value();
        const auto field =
            closed ? a.child("hoofdcode.invultekst") : a.child("hoofdcode.vrijetekst");
        if (!field || field->attribute_count() != 2) continue;
        const std::string type = field->attribute("invultype").value_or("");
        // Always asks as for a free text, so "omschrijving" must match whole here, for closed
        // fields as well.
        std::string code = template_code(type, true);
        if (code.empty()) continue;
        if (code == "b" && closed) {
            // Within one call the first closed number field fills the rows with code "b", and each
            // later one those with code "x". Free-text number fields do not count and keep "b".
            if (number_seen) code = "x";
            number_seen = true;
        }
        // Recorded even if no row has code "r"; with several such fields the last one stands.
        if (code == "r") regulation = regulation_name(field->text());
        const std::string value = fill_value(*field);
        for (auto& r : rows)
            if (trimmed(r, "bestekdeel") == part && trimmed(r, "code_hvh") == code)
                change_text(r, "tekstrtf", [&](std::string& t) { put_value(t, value); });
    }
}

void read_tender_documents(const xml::node& root, const rsx_read_state& st, rsx_read_out& out)
{
    // The choice rests on the file name alone, whatever its case: "Sjabloon_x.xml" is read as a
    // template, and other names use the standard table.
    if (starts(text::lower_ascii(st.file_name), "sjabloon_"))
        from_template_file(root, out);
    else
        from_standard_table(root, st, out);
}

} // namespace tarnok::raw
