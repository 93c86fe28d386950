#include "source.h"

#include "platform/rtf/reader.h"
#include "platform/text/cp1252.h"
#include "platform/text/date.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace mkdata {

parse_error::parse_error(std::string file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
      file_(std::move(file)), line_(line)
{
}

int table_source::field_index(std::string_view name) const
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (text::lower(fields[i].name) == text::lower(name)) return static_cast<int>(i);
    return -1;
}

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view trim_right(std::string_view s)
{
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> words(std::string_view s)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && blank(s[i]))
            ++i;
        std::size_t j = i;
        while (j < s.size() && !blank(s[j]))
            ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool parse_int(std::string_view s, int& out)
{
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool all_digits(std::string_view s)
{
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where a layout's or a table's field line came from, for the override rule.
struct field_origin
{
    bool from_layout = false;
};

class parser
{
public:
    parser(std::string name, const include_dirs& dirs) : name_(std::move(name)), dirs_(dirs) {}

    table_source run(std::string_view text)
    {
        out_.source_name = name_;
        bool in_rows = false;
        bool tags_given = false;
        int line_no = 0;
        for (std::string_view line : split_lines(text)) {
            ++line_no;
            line_ = line_no;
            if (in_rows) {
                std::string_view t = trim(line);
                if (t.empty() || t.front() == '#') continue;
                row(trim_right(line), columns_, name_, line_no, own_plain_);
                continue;
            }
            std::string_view t = trim(line);
            if (t.empty() || t.front() == '#') continue;
            auto w = words(t);
            const std::string_view key = w[0];
            if (key == "file") {
                // The rest of the line: standard templates have blanks in their names.
                need(w.size() >= 2, "file takes one name, for example: file nivo.dbf");
                out_.file_name = std::string(trim(t.substr(key.size())));
                out_.file_line = line_no;
            } else if (key == "variant") {
                need(w.size() == 2 && (w[1] == "fox2x" || w[1] == "vfp"),
                     "variant is fox2x or vfp");
                need(out_.fields.empty(), "variant comes before the field lines");
                out_.kind = w[1] == "vfp" ? variant::vfp : variant::fox2x;
            } else if (key == "codepage") {
                need(w.size() == 2 && parse_int(w[1], out_.codepage) && out_.codepage > 0,
                     "codepage takes a number, for example: codepage 1252");
            } else if (key == "tags") {
                need(w.size() == 2, "tags takes one table name, or none");
                out_.tags_from = w[1] == "none" ? std::string() : std::string(w[1]);
                tags_given = true;
            } else if (key == "layout") {
                need(w.size() == 2, "layout takes one name");
                layout(w[1]);
            } else if (key == "field") {
                field(w, false, name_, line_no);
            } else if (key == "columns") {
                need(w.size() == 2, "columns takes the field names joined by |, without blanks");
                need(!out_.fields.empty(), "columns comes after the field lines");
                need(columns_.empty(), "columns is given twice");
                columns_ = columns(w[1], name_, line_no);
            } else if (key == "append") {
                need(w.size() == 2, "append takes one name");
                appends_.emplace_back(w[1], line_no);
            } else if (key == "plaintext") {
                need(!out_.fields.empty(), "plaintext comes after the field lines");
                own_plain_ = plain_fill_of(w);
            } else if (key == "rows") {
                need(w.size() == 1, "rows stands alone on its line");
                finish_header();
                in_rows = true;
            } else {
                fail("unknown directive '" + std::string(key) + "'");
            }
        }
        if (!in_rows) finish_header();
        for (const auto& [part, at] : appends_)
            append(part, at);
        if (!tags_given) out_.tags_from = text::lower(stem(out_.file_name));
        return std::move(out_);
    }

private:
    static std::vector<std::string_view> split_lines(std::string_view text)
    {
        std::vector<std::string_view> lines;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view l = text.substr(start, end - start);
            if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
            lines.push_back(l);
            start = end + 1;
        }
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }

    static std::string stem(const std::string& file)
    {
        auto dot = file.rfind('.');
        return dot == std::string::npos ? file : file.substr(0, dot);
    }

    [[noreturn]] void fail(const std::string& message) const { fail_at(*file_, line_, message); }
    [[noreturn]] static void fail_at(const std::string& file, int line, const std::string& m)
    {
        throw parse_error(file, line, m);
    }
    void need(bool ok, const std::string& message) const
    {
        if (!ok) fail(message);
    }

    // The text of an included file, or a fault on the line that names it.
    std::string include(const std::filesystem::path& dir, std::string_view name, const char* what,
                        int at) const
    {
        if (dir.empty())
            fail_at(name_, at,
                    std::string(what) + " '" + std::string(name) + "' but no " + what + " folder");
        const auto path = dir / (std::string(name) + ".txt");
        std::ifstream in(path, std::ios::binary);
        if (!in)
            fail_at(name_, at,
                    std::string(what) + " '" + std::string(name) +
                        "' not found: " + path.string());
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    void layout(std::string_view name)
    {
        const std::string text = include(dirs_.layouts, name, "layout", line_);
        const std::string file = std::string(name) + ".txt";
        int n = 0;
        for (std::string_view line : split_lines(text)) {
            ++n;
            std::string_view t = trim(line);
            if (t.empty() || t.front() == '#') continue;
            auto w = words(t);
            if (w[0] != "field") fail_at(file, n, "a layout holds only field lines");
            field(w, true, file, n);
        }
    }

    void field(const std::vector<std::string_view>& w, bool from_layout, const std::string& file,
               int line)
    {
        auto bad = [&](const std::string& m) { fail_at(file, line, m); };
        if (!columns_.empty()) bad("field lines come before the columns line");
        if (w.size() < 3) bad("field takes: name type [width [decimals]] [null]");
        field_def f;
        f.name = text::lower(w[1]);
        if (f.name.size() > 10) bad("field name '" + f.name + "' is longer than 10 characters");
        if (!(std::isalpha(static_cast<unsigned char>(f.name[0])) || f.name[0] == '_'))
            bad("field name '" + f.name + "' must begin with a letter");
        for (char c : f.name)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
                bad("field name '" + f.name + "' holds '" + std::string(1, c) + "'");
        if (w[2].size() != 1) bad("field type is one letter: C N F L D M I T Y B");
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(w[2][0])));
        std::vector<int> numbers;
        for (std::size_t i = 3; i < w.size(); ++i) {
            if (w[i] == "null") {
                if (i + 1 != w.size()) bad("null comes last on a field line");
                f.nullable = true;
                break;
            }
            int v = 0;
            if (!parse_int(w[i], v)) bad("'" + std::string(w[i]) + "' is not a width or decimals");
            numbers.push_back(v);
        }
        if (numbers.size() > 2) bad("a field has at most a width and decimals");
        const auto fixed = [&](int width) {
            if (!numbers.empty() && (numbers[0] != width || numbers.size() > 1))
                bad(std::string("type ") + f.type + " is " + std::to_string(width) + " wide");
            f.width = width;
        };
        switch (f.type) {
        case 'C':
            if (numbers.size() != 1) bad("a C field takes a width");
            f.width = numbers[0];
            if (f.width < 1 || f.width > 254) bad("a C field is 1 to 254 wide");
            break;
        case 'N':
        case 'F':
            if (numbers.empty()) bad(std::string("an ") + f.type + " field takes a width");
            f.width = numbers[0];
            f.decimals = numbers.size() > 1 ? numbers[1] : 0;
            if (f.width < 1 || f.width > 20) bad("a numeric field is 1 to 20 wide");
            if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2))
                bad("decimals must leave room for the point and one digit");
            break;
        case 'L':
            fixed(1);
            break;
        case 'D':
            fixed(8);
            break;
        case 'M':
            fixed(out_.kind == variant::vfp ? 4 : 10);
            break;
        case 'I':
        case 'T':
        case 'Y':
        case 'B':
            if (out_.kind != variant::vfp)
                bad(std::string("type ") + f.type + " needs variant vfp");
            if (f.type == 'B') {
                if (numbers.size() > 1 && (numbers[0] != 8 || numbers[1] < 0 || numbers[1] > 18))
                    bad("a B field is 8 wide with 0 to 18 decimals");
                f.width = 8;
                f.decimals = numbers.size() > 1 ? numbers[1] : 0;
            } else {
                fixed(f.type == 'I' ? 4 : 8);
                if (f.type == 'Y') f.decimals = 4;
            }
            break;
        default:
            bad(std::string("unknown field type '") + f.type + "'");
        }
        if (f.nullable && out_.kind != variant::vfp) bad("null needs variant vfp");

        const int at = out_.field_index(f.name);
        if (at >= 0) {
            if (from_layout || !origin_[at].from_layout)
                bad("field '" + f.name + "' is defined twice");
            out_.fields[at] = f; // a table's own line overrides its layout's
            origin_[at].from_layout = false;
            return;
        }
        out_.fields.push_back(f);
        origin_.push_back({from_layout});
    }

    std::vector<int> columns(std::string_view list, const std::string& file, int line) const
    {
        std::vector<int> out;
        std::set<int> seen;
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t end = list.find('|', start);
            if (end == std::string_view::npos) end = list.size();
            const std::string_view name = list.substr(start, end - start);
            const int at = out_.field_index(name);
            if (at < 0)
                fail_at(file, line,
                        "columns names '" + std::string(name) + "', which is no field");
            if (!seen.insert(at).second)
                fail_at(file, line, "columns names '" + std::string(name) + "' twice");
            out.push_back(at);
            start = end + 1;
        }
        return out;
    }

    // Rows shared by several tables: a columns line, then rows, in a part file.
    void append(const std::string& name, int at)
    {
        const std::string text = include(dirs_.parts, name, "part", at);
        const std::string file = name + ".txt";
        std::vector<int> cols;
        std::optional<plain_fill> plain;
        int n = 0;
        bool in_rows = false;
        for (std::string_view line : split_lines(text)) {
            ++n;
            std::string_view t = trim(line);
            if (t.empty() || t.front() == '#') continue;
            if (cols.empty()) {
                auto w = words(t);
                if (w[0] != "columns" || w.size() != 2)
                    fail_at(file, n, "a part begins with its columns line");
                cols = columns(w[1], file, n);
                continue;
            }
            if (!in_rows && words(t)[0] == "plaintext") {
                file_ = &file;
                line_ = n;
                plain = plain_fill_of(words(t));
                file_ = &name_;
                continue;
            }
            in_rows = true;
            row(trim_right(line), cols, file, n, plain);
        }
    }

    // "plaintext tekst tekstrtf": a row whose `tekst` is blank gets the plain text of its
    // `tekstrtf`, cut to the field's width as the table engine cuts what a writer stores, so
    // that the program's lookups by `tekst` find the row. A line with a fill-in field keeps
    // a blank `tekst`: the program fills the field in `tekstrtf` alone, and readers that
    // prefer a non-blank `tekst` would then read the unfilled copy.
    struct plain_fill
    {
        int to, from;
    };
    plain_fill plain_fill_of(const std::vector<std::string_view>& w)
    {
        need(w.size() == 3, "plaintext takes two field names: the character field to fill and "
                            "the field whose plain text fills it");
        const int to = out_.field_index(w[1]);
        const int from = out_.field_index(w[2]);
        need(to >= 0 && from >= 0, "plaintext names a field the table does not have");
        need(out_.fields[to].type == 'C', "plaintext fills a character field");
        need(out_.fields[from].type == 'C' || out_.fields[from].type == 'M',
             "plaintext takes its text from a character or memo field");
        return {to, from};
    }
    void fill_plain(std::vector<cell>& r, const plain_fill& p) const
    {
        if (!r[p.from] || (r[p.to] && !text::alltrim(*r[p.to]).empty())) return;
        const std::string plain = rtf::rtf2tekst(*r[p.from]);
        if (plain.find('{') != std::string::npos) return;
        r[p.to] = text::rtrim(text::left(plain, out_.fields[p.to].width));
    }

    void finish_header()
    {
        need(!out_.file_name.empty(), "the file line is missing");
        need(out_.file_name.find('.') != std::string::npos,
             "the file name needs its extension, for example nivo.dbf");
        need(!out_.fields.empty(), "the table has no fields");
        need(out_.fields.size() <= 255, "a table has at most 255 fields");
        int record = 1;
        for (const auto& f : out_.fields)
            record += f.width;
        need(record <= 65500, "the record is longer than 65500 bytes");
        if (columns_.empty())
            for (std::size_t i = 0; i < out_.fields.size(); ++i)
                columns_.push_back(static_cast<int>(i));
    }

    void row(std::string_view line, const std::vector<int>& cols, const std::string& file,
             int line_no, const std::optional<plain_fill>& plain)
    {
        file_ = &file;
        line_ = line_no;
        std::vector<std::string_view> raw;
        std::size_t start = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\') {
                ++i; // the escaped character never separates
            } else if (line[i] == '|') {
                raw.push_back(line.substr(start, i - start));
                start = i + 1;
            }
        }
        raw.push_back(line.substr(start));
        need(raw.size() == cols.size(), "the row has " + std::to_string(raw.size()) +
                                            " values, the table " + std::to_string(cols.size()) +
                                            " columns");
        std::vector<cell> r(out_.fields.size(), cell(std::string()));
        for (std::size_t c = 0; c < raw.size(); ++c)
            r[cols[c]] = value(out_.fields[cols[c]], raw[c]);
        if (plain) fill_plain(r, *plain);
        out_.rows.push_back(std::move(r));
        out_.row_lines.push_back(line_);
        out_.row_files.push_back(file);
        file_ = &name_;
    }

    cell value(const field_def& f, std::string_view raw)
    {
        const bool textual = f.type == 'C' || f.type == 'M';
        raw = textual ? trim_right(raw) : trim(raw);
        if (raw == "\\N") {
            need(f.nullable, "field '" + f.name + "' does not allow null");
            return std::nullopt;
        }
        std::string v;
        try {
            v = unescape(raw);
        } catch (const std::invalid_argument& e) {
            fail("field '" + f.name + "': " + e.what());
        }
        if (!textual) v = std::string(trim(v));
        const auto bad = [&](const std::string& m) { fail("field '" + f.name + "': " + m); };
        switch (f.type) {
        case 'C':
            if (text::len(v) > static_cast<std::size_t>(f.width))
                bad("'" + v + "' is longer than " + std::to_string(f.width) + " characters");
            [[fallthrough]];
        case 'M':
            if (!text::fits_cp1252(v)) bad("'" + v + "' holds a character outside code page 1252");
            break;
        case 'N':
        case 'F':
        case 'Y':
        case 'B':
            if (!v.empty()) v = number(f, v, bad);
            break;
        case 'I':
            if (!v.empty()) {
                long long n = 0;
                auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                if (ec != std::errc() || p != v.data() + v.size() || n < -2147483648LL ||
                    n > 2147483647LL)
                    bad("'" + v + "' is no 32-bit integer");
            }
            break;
        case 'L':
            if (v == "t" || v == "f") v = v == "t" ? "T" : "F";
            if (!v.empty() && v != "T" && v != "F") bad("'" + v + "' is not T or F");
            break;
        case 'D':
            if (!v.empty() &&
                (!all_digits(v) || v.size() != 8 || text::date::from_dtos(v).empty()))
                bad("'" + v + "' is no date yyyymmdd");
            break;
        case 'T':
            if (!v.empty()) {
                int h = 0, m = 0, s = 0;
                const bool ok = all_digits(v) && v.size() == 14 &&
                                !text::date::from_dtos(v.substr(0, 8)).empty() &&
                                parse_int(v.substr(8, 2), h) && parse_int(v.substr(10, 2), m) &&
                                parse_int(v.substr(12, 2), s) && h < 24 && m < 60 && s < 60;
                if (!ok) bad("'" + v + "' is no date-time yyyymmddhhmmss");
            }
            break;
        }
        return v;
    }

    template <class Bad> static std::string number(const field_def& f, std::string v, Bad bad)
    {
        std::size_t i = 0;
        bool negative = false;
        if (v[i] == '-' || v[i] == '+') negative = v[i++] == '-';
        std::size_t int_start = i;
        while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])))
            ++i;
        std::string_view int_part(v.data() + int_start, i - int_start);
        std::string_view frac;
        if (i < v.size() && v[i] == '.') {
            std::size_t fs = ++i;
            while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])))
                ++i;
            frac = std::string_view(v.data() + fs, i - fs);
        }
        if (i != v.size() || (int_part.empty() && frac.empty())) bad("'" + v + "' is no number");
        const int max_decimals = f.type == 'B' && f.decimals == 0 ? 18 : f.decimals;
        if (frac.size() > static_cast<std::size_t>(max_decimals))
            bad("'" + v + "' has more than " + std::to_string(max_decimals) + " decimals");
        if (f.type == 'N' || f.type == 'F') {
            while (int_part.size() > 1 && int_part.front() == '0')
                int_part.remove_prefix(1);
            const bool zero =
                std::all_of(int_part.begin(), int_part.end(), [](char c) { return c == '0'; }) &&
                std::all_of(frac.begin(), frac.end(), [](char c) { return c == '0'; });
            const std::size_t len = (negative && !zero ? 1 : 0) +
                                    std::max<std::size_t>(int_part.size(), 1) +
                                    (f.decimals > 0 ? 1 + f.decimals : 0);
            if (len > static_cast<std::size_t>(f.width))
                bad("'" + v + "' does not fit in " + std::to_string(f.width) + "," +
                    std::to_string(f.decimals));
        }
        if (v.front() == '+') v.erase(0, 1);
        return v;
    }

    std::string name_;
    include_dirs dirs_;
    table_source out_;
    std::vector<field_origin> origin_;
    std::vector<int> columns_;
    std::vector<std::pair<std::string, int>> appends_;
    std::optional<plain_fill> own_plain_;
    const std::string* file_ = &name_; // the file whose line_ is being read
    int line_ = 0;
};

// A cell's text without surrounding blanks; an absent field or a null reads as blank.
std::string cell_text(const table_source& t, std::size_t row, int field)
{
    if (field < 0 || !t.rows[row][field]) return {};
    return text::alltrim(*t.rows[row][field]);
}

double cell_number(const table_source& t, std::size_t row, int field)
{
    const std::string v = cell_text(t, row, field);
    return v.empty() ? 0.0 : std::stod(v);
}

// The rules of the item rows of a document that the program's readers rely on: an item's
// head row and its first text line hold the same unit, quantity and code (the grid and
// the print read one, the checks the other), and a continuation line of a calculation
// row holds no tariff, unit or quantity (never counted).
void check_document_rows(const table_source& t)
{
    const int part = t.field_index("bestekdeel"), key = t.field_index("indicatief"),
              line = t.field_index("regelnr");
    if (part < 0 || key < 0 || line < 0) return;
    const int unit = t.field_index("eenheid"), quantity = t.field_index("hoeveelhd"),
              code = t.field_index("code_hvh"), tariff = t.field_index("hoofdcode");
    const auto fail = [&](std::size_t r, const std::string& m) {
        throw parse_error(t.row_files[r], t.row_lines[r], m);
    };
    std::map<std::string, std::size_t> heads;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const std::string ind = t.rows[r][key].value_or("");
        if (cell_text(t, r, part) != "23") continue;
        const std::string row_key = text::rtrim(ind);
        const std::string position = text::substr(text::padr(ind, 8), 7, 2);
        const double n = cell_number(t, r, line);
        if (n == 0 && position == "00") heads[row_key] = r;
        if (n == 1 && position == "00") {
            const auto head = heads.find(row_key);
            if (head == heads.end()) continue;
            const std::size_t h = head->second;
            if (cell_text(t, h, unit) != cell_text(t, r, unit) ||
                cell_number(t, h, quantity) != cell_number(t, r, quantity) ||
                cell_text(t, h, code) != cell_text(t, r, code))
                fail(r, "the first text line differs from its head row (line " +
                            std::to_string(t.row_lines[h]) + ") in unit, quantity or code");
        }
        if (n > 1 && position == "CC" &&
            (!cell_text(t, r, tariff).empty() || !cell_text(t, r, unit).empty() ||
             cell_number(t, r, quantity) != 0))
            fail(r, "a continuation line of a calculation row holds a tariff, unit or quantity");
    }
}

} // namespace

std::string unescape(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (++i == raw.size()) throw std::invalid_argument("a lone \\ at the end");
        switch (raw[i]) {
        case '\\':
            out += '\\';
            break;
        case '|':
            out += '|';
            break;
        case '#':
            out += '#';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 's':
            out += ' ';
            break;
        case 'e':
            break;
        case '@': {
            const std::size_t end = raw.find(';', i + 1);
            int pos = 0;
            if (end == std::string_view::npos || !parse_int(raw.substr(i + 1, end - i - 1), pos) ||
                pos < 1)
                throw std::invalid_argument("\\@ takes a position and ';', for example \\@40;");
            const long have = static_cast<long>(text::len(out));
            if (have >= pos)
                throw std::invalid_argument("\\@" + std::to_string(pos) + "; but the text has " +
                                            std::to_string(have) + " characters already");
            out.append(static_cast<std::size_t>(pos - 1 - have), ' ');
            i = end;
            break;
        }
        case 'N':
            throw std::invalid_argument("\\N (null) stands alone in its cell");
        default:
            throw std::invalid_argument(std::string("unknown escape \\") + raw[i]);
        }
    }
    return out;
}

table_source parse_table(std::string_view text, const std::string& name, const include_dirs& dirs)
{
    table_source t = parser(name, dirs).run(text);
    check_document_rows(t);
    return t;
}

table_source parse_table_file(const std::filesystem::path& path, const include_dirs& dirs)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw parse_error(path.filename().string(), 0, "cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_table(ss.str(), path.filename().string(), dirs);
}

} // namespace mkdata
