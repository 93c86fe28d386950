/*
 * Turns the texts recorded from a printed report, each with a sheet, page, height and column, into
 * the XML of a workbook. prepared sorts them, thins out repeated headings, numbers the rows and
 * joins texts that share a cell; report_workbook then walks that list by sheet, row and column,
 * since cells that belong together stand next to each other. Each sheet is first collected as rows
 * and column widths, because the widths must be written ahead of the rows. report2excelxml passes
 * the result to the clipboard, saves it under a random name and has it opened.
 */
#include "exchange/report_workbook.h"

#include "platform/files/replace.h"
#include "platform/text/strings.h"
#include "platform/xml/document.h"

#include <algorithm>
#include <map>
#include <random>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

// A recorded cell while it is being arranged. It points into the caller's vector, which must
// outlive it and must not grow meanwhile; text is a copy of its own, so joining leaves the
// recorded value as it was.
struct work_cell
{
    const report_cell* from;
    long row = 0;
    std::string text;
};

// The row numbering and the joining compare only neighbours and depend on this order. With a
// stable sort, cells equal in all four keys keep the order in which they were recorded.
bool sorted_before(const work_cell& a, const work_cell& b)
{
    const report_cell &x = *a.from, &y = *b.from;
    if (x.tab_name != y.tab_name) return x.tab_name < y.tab_name;
    if (x.page != y.page) return x.page < y.page;
    if (x.ypos != y.ypos) return x.ypos < y.ypos;
    return x.xkolom < y.xkolom;
}

// Steps 1 to 5: the cells to write, by sheet, page, row and column.
std::vector<work_cell> prepared(const std::vector<report_cell>& cells)
{
    std::vector<work_cell> w;
    // Cells in column 100 or higher take no part, not even in the row numbering.
    for (const report_cell& c : cells)
        if (c.xkolom < 100) w.push_back({&c, 0, c.value});
    std::stable_sort(w.begin(), w.end(), sorted_before);
    // Column headings only on the first page of a sheet that has any.
    std::map<std::string, int> heading_page;
    // try_emplace keeps the first page it is given, and as the list is sorted by page that is the
    // lowest one with headings on the sheet.
    for (const work_cell& c : w)
        if (c.from->type == "kopregels") heading_page.try_emplace(c.from->tab_name, c.from->page);
    std::erase_if(w, [&](const work_cell& c) {
        return c.from->type == "kopregels" && heading_page[c.from->tab_name] != c.from->page;
    });
    // Rows by y, counted on over the pages of a sheet.
    for (std::size_t i = 0; i < w.size(); ++i) {
        // Heights 100, 100 and 250 give rows 1, 1 and 2. A new page does not start again: its
        // first cell gets row 3 if its height differs from 250, and stays on row 2 if it is 250 as
        // well. A row number can therefore span two pages, which is why later steps compare the
        // page too.
        const bool new_sheet = i == 0 || w[i].from->tab_name != w[i - 1].from->tab_name;
        w[i].row = new_sheet ? 1 : w[i - 1].row + (w[i].from->ypos != w[i - 1].from->ypos);
    }
    // Texts of one row joined.
    for (std::size_t start = 0; start < w.size();) {
        std::size_t end = start;
        while (end < w.size() && w[end].from->tab_name == w[start].from->tab_name &&
               w[end].row == w[start].row)
            ++end;
        // The highest column reached so far in this row; it stays put when a cell lies to its
        // left.
        std::optional<int> remembered;
        for (std::size_t i = start; i < end; ++i) {
            const int col = w[i].from->xkolom;
            if (remembered && col == *remembered) {
                // Texts in the same column go to the first cell of the row in that column, with
                // one blank between them: "a", "b" and "c" become "a b c". The emptied cells are
                // removed further down.
                for (std::size_t j = start; j < i; ++j)
                    if (w[j].from->xkolom == col) {
                        w[j].text = text::rtrim(w[j].text) + " " + text::rtrim(w[i].text);
                        w[i].text.clear();
                        break;
                    }
            } else if (remembered && col < *remembered) {
                // Within a page the columns only rise, so a step back means the row has run on
                // into a next page. The text is then added, without a blank, to a cell of its own
                // page in the remembered column; if there is none it stays where it is.
                for (std::size_t j = start; j < end; ++j)
                    if (j != i && w[j].from->page == w[i].from->page &&
                        w[j].from->xkolom == *remembered) {
                        w[j].text += w[i].text;
                        w[i].text.clear();
                        break;
                    }
            } else {
                remembered = col;
            }
        }
        start = end;
    }
    // This has to wait until after the joining: cells in column 0 take part in it but are not
    // written, and the cells emptied by it go here too.
    std::erase_if(w, [](const work_cell& c) { return c.text.empty() || c.from->xkolom == 0; });
    // report_workbook finds the end of a sheet and of a row by looking at adjacent cells, so equal
    // sheet, page and row must stand together with the columns rising.
    std::stable_sort(w.begin(), w.end(), [](const work_cell& a, const work_cell& b) {
        const report_cell &x = *a.from, &y = *b.from;
        if (x.tab_name != y.tab_name) return x.tab_name < y.tab_name;
        if (x.page != y.page) return x.page < y.page;
        if (a.row != b.row) return a.row < b.row;
        return x.xkolom < y.xkolom;
    });
    return w;
}

// An optional minus, digits, groups of a comma or point and digits; with a comma.
bool is_number_text(const std::string& s)
{
    // A sign counts only as the first character, and a leading blank is enough to make the whole a
    // text.
    std::size_t i = s.starts_with('-') ? 1 : 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        return i > from;
    };
    if (!digits()) return false;
    while (i < s.size()) {
        if (s[i] != ',' && s[i] != '.') return false;
        ++i;
        if (!digits()) return false;
    }
    // Without a comma it stays a text, so "2024" and "1.234" are not turned into numbers;
    // "1.234,56" and "-3,0" are. "12," fails earlier, because digits must follow each separator.
    return s.find(',') != std::string::npos;
}

// One style as lists of attribute names and values. The pointers refer to string literals and so
// stay valid; an empty list means that the element is left out.
struct style_def
{
    const char* id;
    std::vector<std::pair<const char*, const char*>> font, alignment, number_format;
};

void add_styles(xml::node root)
{
    // The ids are what cells refer to by ss:StyleID; a style name chosen in report_workbook must
    // appear in this list.
    const std::vector<style_def> styles = {
        {"heading", {{"ss:Bold", "0"}, {"ss:Size", "7"}}, {}, {}},
        {"headingc",
         {{"ss:Bold", "0"}, {"ss:Size", "7"}},
         {{"ss:Horizontal", "Center"}, {"ss:Vertical", "Bottom"}},
         {}},
        {"kopregels", {{"ss:Bold", "1"}, {"ss:Size", "9"}}, {}, {}},
        {"text", {{"ss:Size", "9"}}, {}, {}},
        {"textbold", {{"ss:Size", "9"}, {"ss:Bold", "1"}}, {}, {}},
        {"textunder", {{"ss:Size", "9"}, {"ss:Underline", "Single"}}, {}, {}},
        {"currency", {}, {}, {}},
        {"number", {}, {}, {}},
        {"number00", {}, {}, {{"ss:Format", "Fixed"}}},
        {"number00bold", {{"ss:Size", "9"}, {"ss:Bold", "1"}}, {}, {{"ss:Format", "Fixed"}}},
        {"date", {}, {}, {{"ss:Format", "dd\\-mm\\-yyyy"}}},
    };
    xml::node list = root.append_element("Styles");
    for (const style_def& s : styles) {
        xml::node style = list.append_element("Style");
        style.set_attribute("ss:ID", s.id);
        // Writes a child element only when it has attributes, so "currency" becomes a Style with
        // nothing inside.
        const auto part = [&style](const char* name, const auto& attributes) {
            if (attributes.empty()) return;
            xml::node n = style.append_element(name);
            for (const auto& [k, v] : attributes)
                n.set_attribute(k, v);
        };
        part("Font", s.font);
        part("Alignment", s.alignment);
        part("NumberFormat", s.number_format);
    }
}

struct out_cell
{
    int column;
    std::string style, type, data;
};

// One row to be written; gap_before asks for an empty row ahead of it.
struct out_row
{
    bool gap_before = false;
    std::vector<out_cell> cells;
};

} // namespace

// Both the cells and the measuring function may be empty: no cells gives a workbook with styles
// but without sheets, and without text_width no Column elements are written.
std::string report_workbook(const std::vector<report_cell>& cells,
                            const std::function<int(std::string_view)>& text_width)
{
    xml::document d = xml::document::create("Workbook");
    // This instruction lets an .xml file be recognised as an Excel workbook, which matters because
    // report2excelxml saves with that extension.
    d.add_processing_instruction("mso-application", "progid=\"Excel.Sheet\"");
    xml::node root = d.root();
    root.set_attribute("xmlns", "urn:schemas-microsoft-com:office:spreadsheet");
    root.set_attribute("xmlns:o", "urn:schemas-microsoft-com:office:office");
    root.set_attribute("xmlns:x", "urn:schemas-microsoft-com:office:excel");
    root.set_attribute("xmlns:ss", "urn:schemas-microsoft-com:office:spreadsheet");
    root.set_attribute("xmlns:html", "http://www.w3.org/TR/REC-html40");
    add_styles(root);

    const std::vector<work_cell> w = prepared(cells);
    for (std::size_t start = 0; start < w.size();) {
        const std::string& sheet = w[start].from->tab_name;
        std::size_t end = start;
        while (end < w.size() && w[end].from->tab_name == sheet)
            ++end;
        std::map<int, int> widths;
        std::vector<out_row> rows;
        // Starts empty for each sheet, so the first row of a sheet never gets a gap.
        std::optional<double> previous_y;
        for (std::size_t i = start; i < end;) {
            std::size_t row_end = i;
            while (row_end < end && w[row_end].row == w[i].row &&
                   w[row_end].from->page == w[i].from->page)
                ++row_end;
            out_row r;
            const double y = w[i].from->ypos;
            // After a row at height 1000 a row at 1301 gets an empty row before it, one at 1300
            // does not. A next page that begins higher up has a smaller height and so adds no gap.
            r.gap_before = previous_y && y > *previous_y + 300;
            std::optional<int> last_column;
            for (std::size_t j = i; j < row_end; ++j) {
                const report_cell& c = *w[j].from;
                // A column may occur once in a written row; the first cell wins and later ones are
                // passed over.
                if (last_column && *last_column == c.xkolom) continue;
                last_column = c.xkolom;
                const std::string cell_text = text::rtrim(w[j].text);
                out_cell o{c.xkolom, {}, "String", text::alltrim(cell_text)};
                // The order of the tests matters: a heading stays a String even if it looks like a
                // number. The number test sees the text with its leading blanks, so " 12,50" is
                // written as the text "12,50".
                if (c.type == "kopregels") {
                    o.style = o.data.starts_with("OMSCHRIJVING") ? "headingc" : "heading";
                } else if (is_number_text(cell_text)) {
                    o.type = "Number";
                    o.style = c.fontbold ? "number00bold" : "number00";
                    // A spreadsheet reads a Number's data as a plain number: the
                    // thousands points go and the decimal comma becomes a point
                    // ("1.234,56" is 1234.56).
                    const std::size_t decimal = o.data.rfind(',');
                    std::string plain;
                    for (std::size_t k = 0; k < o.data.size(); ++k)
                        if (k == decimal) plain += '.';
                        else if (o.data[k] != '.' && o.data[k] != ',') plain += o.data[k];
                    o.data = plain;
                } else {
                    o.style = c.fontbold ? "textbold" : c.fontunderline ? "textunder" : "text";
                }
                // Headings do not widen a column; only the other cells are measured, after the
                // number text has been rewritten.
                if (o.style != "heading" && o.style != "headingc" && text_width) {
                    const int px = text_width(o.data);
                    int& running = widths[o.column];
                    // The margin is part of the stored value: widths of 40, 43 and 50 give 45,
                    // then still 45 as 43 is not larger, then 55. Writing adds another 5, so the
                    // column becomes 60, with 200 as the upper limit.
                    if (px > running) running = px + 5;
                }
                r.cells.push_back(std::move(o));
            }
            if (!r.cells.empty()) {
                rows.push_back(std::move(r));
                previous_y = y;
            }
            i = row_end;
        }
        start = end;
        if (rows.empty()) continue;
        xml::node ws = root.append_element("Worksheet");
        ws.set_attribute("ss:Name", text::rtrim(sheet));
        xml::node table = ws.append_element("Table");
        for (const auto& [column, running] : widths) {
            // A column whose texts all measured zero has an entry in the map but gets no Column
            // element.
            if (running == 0) continue;
            xml::node c = table.append_element("Column");
            c.set_attribute("ss:Index", std::to_string(column));
            c.set_attribute("ss:Width", std::to_string(std::min(200, running + 5)));
        }
        // Rows are written without an index and so follow each other directly; the row numbers
        // from prepared serve only to group cells. Cells do carry their column, so unused columns
        // stay empty.
        for (const out_row& r : rows) {
            if (r.gap_before) table.append_element("Row");
            xml::node row = table.append_element("Row");
            for (const out_cell& o : r.cells) {
                xml::node cell = row.append_element("Cell");
                cell.set_attribute("ss:Index", std::to_string(o.column));
                cell.set_attribute("ss:StyleID", o.style);
                xml::node data = cell.append_element("Data");
                data.set_attribute("ss:Type", o.type);
                data.append_text(o.data);
            }
        }
    }
    return d.serialise_cp1252();
}

std::optional<fs::path> report2excelxml(const report_cells& cells, const report_workbook_env& env)
{
    const std::string text = report_workbook(cells.rows, env.text_width);
    // The clipboard is filled before the file is tried, so the text is there even when no file can
    // be made, and the message about a missing program can refer to it.
    if (env.clipboard) env.clipboard(text);
    // A name of its own, never one that is there.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    // Both bounds are included, which covers the 36 characters of letters; a change to that list
    // must change the upper bound with it.
    std::uniform_int_distribution<int> letter(0, 35);
    fs::path file;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name;
        for (int i = 0; i < 8; ++i)
            name += letters[letter(pick)];
        file = env.temp_folder / (name + ".xml");
        const files::new_file_result made = files::create_new_file(file, text);
        // Only a name already in use leads to another attempt, at most 100 in all. Any other
        // failure ends the loop, and the message then names the last file tried.
        if (made == files::new_file_result::exists) continue;
        if (made == files::new_file_result::failed) break;
        // A missing or failing program is no failure of the export: the user is told where the
        // file is, and the file is still returned.
        if (!env.open_spreadsheet || !env.open_spreadsheet(file)) {
            if (env.tell)
                env.tell("Er is geen rekenbladprogramma gevonden. Het rekenblad staat op het "
                         "klembord en in " +
                         file.string());
        }
        return file;
    }
    if (env.tell)
        env.tell("Het bestand " + file.string() + " kan niet worden aangemaakt.");
    return std::nullopt;
}

} // namespace tarnok
