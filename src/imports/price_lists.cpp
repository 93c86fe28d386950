#include "imports/tariff_imports.h"

#include "imports/text_import.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <optional>

namespace tarnok {

namespace {

struct nre_article
{
    std::string group, group_description;
    element_row tariff;
};

// The six fields of a line: the first five separators close fields 1 to 5, the rest of
// the line is field 6. Fewer than five separators: no fields.
std::vector<std::string> nre_fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (int i = 0; i < 5; ++i) {
        const std::size_t bar = line.find('|', from);
        if (bar == std::string::npos) return {};
        out.push_back(text::alltrim(line.substr(from, bar - from)));
        from = bar + 1;
    }
    out.push_back(text::alltrim(line.substr(from)));
    return out;
}

std::vector<nre_article> read_nre(const std::vector<std::string>& lines, row_check& check)
{
    std::vector<nre_article> out;
    for (const std::string& line : lines) {
        if (text::val(text::left(line, 10)) <= 0 || line.find('|') == std::string::npos) continue;
        const std::vector<std::string> f = nre_fields(line);
        if (f.empty()) continue;
        nre_article a{f[0], f[1], {}};
        a.tariff.number = f[2];
        a.tariff.description = f[3];
        a.tariff.bedrag = comma_number(f[4]);
        a.tariff.unit = f[5];
        a.tariff.type = 4;
        if (check.ok(a.tariff)) out.push_back(std::move(a));
    }
    return out;
}

// A field of a semicolon list, counted from 1; beyond the end of the line empty.
std::string field(const std::vector<std::string>& fields, std::size_t n)
{
    return n <= fields.size() ? fields[n - 1] : std::string();
}

std::vector<std::string> split(const std::string& line, char separator)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = line.find(separator, from);
        out.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

double surcharge(double net, double gross)
{
    return gross == 0 ? 0 : text::round(net * 100 / gross - 100, 3);
}

std::vector<element_row> read_wavin(const std::vector<std::string>& lines, bool csv,
                                    row_check& check)
{
    std::vector<element_row> out;
    for (const std::string& line : lines) {
        element_row e;
        if (csv) {
            const std::vector<std::string> f = split(line, ';');
            e.number = text::alltrim(field(f, 2));
            if (text::left(field(f, 1), 1) != "V" || e.number.empty()) continue;
            e.description = text::alltrim(field(f, 3));
            e.bedragex = text::val(field(f, 4)) / 100;
            e.bedrag = text::val(field(f, 8)) / 100;
            e.unit = text::rtrim(field(f, 15));
            if (e.unit.empty()) e.unit = text::alltrim(field(f, 13));
        } else {
            e.number = text::alltrim(text::substr(line, 2, 10));
            if (e.number.empty()) continue;
            e.description = text::alltrim(text::substr(line, 12, 33));
            e.bedragex = text::val(text::substr(line, 45, 7)) / 100;
            e.bedrag = text::val(text::substr(line, 64, 7)) / 100;
            e.unit = text::alltrim(text::substr(line, 84, 2));
        }
        e.opslag = surcharge(e.bedrag, e.bedragex);
        e.type = 4;
        if (check.ok(e)) out.push_back(std::move(e));
    }
    return out;
}

element_row heading(const std::string& number, const std::string& description)
{
    element_row h;
    h.number = number;
    h.description = description;
    h.kop = 1;
    h.type = 4;
    return h;
}

} // namespace

bool imp_nre(const import_env& env, double set)
{
    const auto file = choose_source("", "NRE (artikelen.txt)", "*.txt");
    if (!file) return false;
    row_check check(env, set);
    const std::vector<nre_article> articles = read_nre(read_lines(*file, 130), check);
    std::optional<std::string> group; // of the last heading made
    auto write = [&](set_writer& w, long row) {
        const nre_article& a = articles[row];
        if (!group || a.group.compare(0, group->size(), *group) != 0) {
            w.insert(heading(a.group, a.group_description));
            group = a.group;
        }
        if (!w.exists("00", a.tariff.number)) w.insert(a.tariff);
    };
    return run_import(env, set,
                      {.progress_title = "Importeren NRE tarieven",
                       .done_message = "Klaar met importeren NRE tarievenbestand",
                       .rows = static_cast<long>(articles.size()),
                       .skipped = check.skipped,
                       .write = write});
}

bool imp_wavin(const import_env& env, double set)
{
    const auto file = choose_source("", "Wavin-artikelen (*.asc, *.csv)", "*.asc;*.csv");
    if (!file) return false;
    const bool csv = text::lower_ascii(file->extension().string()) == ".csv";
    row_check check(env, set);
    const std::vector<element_row> articles =
        read_wavin(read_lines(*file, csv ? 200 : 130), csv, check);
    auto write = [&](set_writer& w, long row) {
        const element_row& e = articles[row];
        const std::string head = text::left(e.number, 2);
        if (!w.exists("00", head)) w.insert(heading(head, ""));
        if (!w.exists("00", e.number)) w.insert(e);
    };
    return run_import(env, set,
                      {.progress_title = "Importeren Wavin-tarieven",
                       .done_message = "Klaar met importeren Wavin tarievenbestand",
                       .rows = static_cast<long>(articles.size()),
                       .skipped = check.skipped,
                       .write = write});
}

} // namespace tarnok
