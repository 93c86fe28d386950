// jet4mk OUT.mdb TABLE.tsv...: a Jet 4 file of one table per tab-separated file, named
// after the file. The first line gives the columns as name:text, name:text(50), name:memo,
// name:long, name:integer, name:byte, name:double, name:currency, name:yesno or name:date
// (yyyy-mm-dd); each further line a row, "\N" a null,
// "\t" "\n" "\r" "\\" escaped.

#include "platform/access/jet4_writer.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Splits at each tab and keeps empty fields: n tabs give n + 1 fields, and an empty line gives one
// empty field.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out(1);
    for (char c : line)
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

// Works on a field already split off, so an escaped tab cannot break a row apart. Only a field
// that is exactly \N is a null; an empty field stays an empty string.
jet4::value unescape(const std::string& f)
{
    if (f == "\\N") return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        // A backslash that ends the field has nothing to escape and is kept as it is.
        if (f[i] != '\\' || i + 1 == f.size()) {
            out += f[i];
            continue;
        }
        const char e = f[++i];
        // Any other escaped character stands for itself, which is how a doubled backslash becomes
        // one.
        out += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    }
    return out;
}

jet4::column column_of(const std::string& heading)
{
    // The last colon separates the type, so a name may hold colons: "a:b:long" is column "a:b" of
    // type long.
    const auto colon = heading.rfind(':');
    if (colon == std::string::npos) throw std::invalid_argument("no type in column " + heading);
    jet4::column c{heading.substr(0, colon)};
    const std::string type = heading.substr(colon + 1);
    static const std::pair<const char*, jet4::kind> kinds[] = {
        {"memo", jet4::kind::memo},       {"long", jet4::kind::long_integer},
        {"integer", jet4::kind::integer}, {"byte", jet4::kind::byte},
        {"double", jet4::kind::real},     {"currency", jet4::kind::currency},
        {"yesno", jet4::kind::yes_no},    {"date", jet4::kind::date_time}};
    for (const auto& [word, k] : kinds)
        if (type == word) {
            c.type = k;
            return c;
        }
    // Text is matched apart because it may carry a length; without one the column keeps its
    // default length.
    if (type.rfind("text", 0) == 0) {
        // For "text(50)" this passes "50)" to stoi, which reads 50 and stops at the bracket.
        if (type.size() > 4) c.length = std::stoi(type.substr(5));
    } else
        throw std::invalid_argument("unknown type " + type);
    return c;
}

jet4::table read_table(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::invalid_argument("cannot read " + file.string());
    jet4::table t{file.stem().string(), {}, {}};
    std::string line;
    if (!std::getline(in, line)) throw std::invalid_argument(file.string() + " is empty");
    for (const std::string& f : fields(line))
        t.columns.push_back(column_of(f));
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<jet4::value> row;
        for (const std::string& f : fields(line))
            row.push_back(unescape(f));
        t.rows.push_back(std::move(row));
    }
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: jet4mk OUT.mdb TABLE.tsv...\n";
        return 2;
    }
    try {
        std::vector<jet4::table> tables;
        for (int i = 2; i < argc; ++i)
            tables.push_back(read_table(argv[i]));
        // Reached only when every input was read without an error, so a bad table file stops the
        // run before the output is touched.
        jet4::write(argv[1], tables);
    } catch (const std::exception& e) {
        std::cerr << "jet4mk: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
