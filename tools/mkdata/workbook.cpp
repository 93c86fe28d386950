#include "workbook.h"

#include "source.h"

#include "platform/office/xlsx_writer.h"
#include "platform/text/strings.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace mkdata {

namespace fs = std::filesystem;

namespace {

// "B3" as the absolute reference a defined name holds; empty when it is no cell name.
std::string absolute_cell(const std::string& cell)
{
    std::size_t letters = 0;
    while (letters < cell.size() && std::isupper(static_cast<unsigned char>(cell[letters])))
        ++letters;
    if (letters == 0 || letters == cell.size()) return {};
    for (std::size_t i = letters; i < cell.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(cell[i])) || cell[letters] == '0') return {};
    return "Blad1!$" + cell.substr(0, letters) + "$" + cell.substr(letters);
}

std::vector<std::string_view> split_cells(std::string_view line)
{
    std::vector<std::string_view> raw;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i; // the escaped character never separates
        else if (line[i] == '|') {
            raw.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    raw.push_back(line.substr(start));
    return raw;
}

} // namespace

workbook_source parse_workbook(std::string_view text, const std::string& name)
{
    workbook_source out;
    out.source_name = name;
    bool in_rows = false;
    int line_no = 0;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (in_rows) {
            std::vector<std::string> cells;
            for (std::string_view raw : split_cells(line)) {
                try {
                    cells.push_back(text::rtrim(unescape(raw)));
                } catch (const std::invalid_argument& e) {
                    throw parse_error(name, line_no, e.what());
                }
            }
            out.rows.push_back(std::move(cells));
            continue;
        }
        std::istringstream words(line);
        std::string directive, first, second, extra;
        words >> directive >> first >> second >> extra;
        if (directive == "rows" && first.empty()) {
            in_rows = true;
        } else if (directive == "file" && !first.empty() && second.empty()) {
            if (text::lower(fs::path(first).extension().string()) != ".xlsx" ||
                first.find("..") != std::string::npos || fs::path(first).is_absolute())
                throw parse_error(name, line_no, "a workbook is an .xlsx file inside the folder");
            out.file = first;
        } else if (directive == "name" && !second.empty() && extra.empty()) {
            if (absolute_cell(second).empty())
                throw parse_error(name, line_no, "'" + second + "' is no cell such as B3");
            out.names.emplace_back(first, second);
        } else {
            throw parse_error(name, line_no, "expected file, name or rows");
        }
    }
    if (out.file.empty()) throw parse_error(name, 1, "no file directive");
    if (!in_rows) throw parse_error(name, line_no, "no rows line");
    return out;
}

workbook_source parse_workbook_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw parse_error(path.filename().string(), 0, "cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    return parse_workbook(text, path.filename().string());
}

void write_workbook(const workbook_source& source, const fs::path& out_dir)
{
    office::xlsx_writer w;
    // The tables' fixed date for the members too.
    w.member_date(2026, 1, 1);
    for (std::size_t r = 0; r < source.rows.size(); ++r)
        for (std::size_t c = 0; c < source.rows[r].size(); ++c)
            if (!source.rows[r][c].empty())
                w.text(static_cast<int>(r), static_cast<int>(c), source.rows[r][c]);
    for (const auto& [name, cell] : source.names)
        w.name(name, absolute_cell(cell));
    const fs::path target = out_dir / source.file;
    fs::create_directories(target.parent_path());
    if (!w.save(target))
        throw parse_error(source.source_name, 0, "cannot write " + target.string());
}

} // namespace mkdata
