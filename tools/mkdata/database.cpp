/*
 * Turns a line-based description of tables into a Jet 4 database file. Parsing goes line by line:
 * a file line names the output, a table line opens a table, column lines describe it, and after a
 * rows line the lines are its data until the next table line. Column and row lines belong to the
 * table opened last, so their order in the source matters. The result is tried out in memory
 * before it is returned, and writing it to disk is a separate step. Errors in the source are
 * reported as parse_error with the source's name and a line number, 0 when no single line is to
 * blame.
 */
#include "database.h"

#include "source.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace mkdata {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Splits at each bar, so "A1||x" gives A1, a null and x, and a bar at the end adds one more null.
// A bar cannot be part of a value.
std::vector<jet4::value> values(const std::string& line)
{
    std::vector<jet4::value> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        // At the last value bar is npos; the count is then larger than what is left, and substr
        // stops at the end of the line.
        const std::string v = text::rtrim(line.substr(start, bar - start));
        // An empty value is a null, as the other package leaves a column it does not fill.
        out.push_back(v.empty() ? jet4::value() : jet4::value(v));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

// The words are those of the whole line, so w[0] is "column", w[1] the name, w[2] the kind and
// w[3] a text column's length.
jet4::column column_of(const std::vector<std::string>& w, const std::string& name, int line)
{
    static const std::pair<const char*, jet4::kind> kinds[] = {
        {"text", jet4::kind::text},         {"memo", jet4::kind::memo},
        {"byte", jet4::kind::byte},         {"integer", jet4::kind::integer},
        {"long", jet4::kind::long_integer}, {"currency", jet4::kind::currency},
        {"double", jet4::kind::real},       {"date", jet4::kind::date_time},
        {"yesno", jet4::kind::yes_no}};
    if (w.size() < 3) throw parse_error(name, line, "a column needs a name and a kind");
    for (const auto& [word, k] : kinds) {
        if (w[2] != word) continue;
        jet4::column c{w[1], k};
        if (k == jet4::kind::text) {
            if (w.size() != 4) throw parse_error(name, line, "a text column needs its length");
            c.length = static_cast<int>(text::val(w[3]));
        } else if (w.size() != 3) {
            throw parse_error(name, line, "only a text column has a length");
        }
        return c;
    }
    throw parse_error(name, line, "unknown column kind '" + w[2] + "'");
}

} // namespace

database_source parse_database(std::string_view source, const std::string& name)
{
    database_source out;
    out.source_name = name;
    bool in_rows = false;
    int line_no = 0;
    std::istringstream in{std::string(source)};
    for (std::string line; std::getline(in, line);) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Skipped among the rows too, but already counted, so reported line numbers match the
        // source.
        if (line.empty() || line[0] == '#') continue;
        const auto w = words(line);
        if (w.empty()) continue;
        // Tested before in_rows because only a table line ends the rows; a row therefore cannot
        // begin with the separate word "table".
        if (w[0] == "table") {
            if (w.size() != 2) throw parse_error(name, line_no, "a table needs one name");
            out.tables.push_back({w[1], {}, {}});
            in_rows = false;
        } else if (in_rows) {
            // in_rows is set only once a table exists, so back() is valid here.
            jet4::table& t = out.tables.back();
            t.rows.push_back(values(line));
            if (t.rows.back().size() != t.columns.size())
                throw parse_error(name, line_no,
                                  "the row has " + std::to_string(t.rows.back().size()) +
                                      " values, the table " + std::to_string(t.columns.size()) +
                                      " columns");
        } else if (w[0] == "file" && w.size() == 2) {
            out.file = w[1];
        } else if (w[0] == "column" && !out.tables.empty()) {
            out.tables.back().columns.push_back(column_of(w, name, line_no));
        } else if (w[0] == "rows" && !out.tables.empty()) {
            in_rows = true;
        } else {
            throw parse_error(name, line_no, "unknown line '" + line + "'");
        }
    }
    if (out.file.empty()) throw parse_error(name, 0, "no file line");
    if (out.tables.empty()) throw parse_error(name, 0, "no table");
    // The writer's own check, so a value its column cannot hold is found here.
    try {
        // Called only for what it throws; the bytes it makes are dropped.
        jet4::make(out.tables);
    } catch (const jet4::refusal& r) {
        throw parse_error(name, 0, r.what());
    }
    return out;
}

database_source parse_database_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw parse_error(path.string(), 0, "cannot read the file");
    std::ostringstream s;
    s << in.rdbuf();
    return parse_database(s.str(), path.filename().string());
}

void write_database(const database_source& source, const fs::path& out_dir)
{
    const fs::path target = out_dir / source.file;
    try {
        // The file line may name a subfolder, so the target's own parent is created and not just
        // out_dir.
        fs::create_directories(target.parent_path());
        jet4::write(target, source.tables);
    } catch (const std::exception& e) {
        throw parse_error(source.source_name, 0, e.what());
    }
}

} // namespace mkdata
