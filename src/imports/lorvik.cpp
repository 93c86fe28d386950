/*
 * Reads a space-separated text with quoted fields into element rows and hands them to the shared
 * import run. The data stands on the line after a marker line; that line is split into fields, and
 * positions in it decide what becomes number, description, unit and price. All rows are read and
 * checked before run_import is called, so the skipped count it receives is final.
 */
#include "imports/tariff_imports.h"

#include "imports/text_import.h"
#include "platform/text/strings.h"

namespace tarnok {

std::vector<std::string> lorvik_fields(const std::string& line)
{
    // Text glued to a closing quote stays in the same field: `"a b"c d` gives `a bc` and `d`. An
    // empty pair of quotes gives an empty field, which keeps later positions right.
    std::vector<std::string> out;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string f;
        if (line[i] == '"') {
            // A quote that is never closed takes the rest of the line.
            const std::size_t close = line.find('"', i + 1);
            const std::size_t end = close == std::string::npos ? n : close;
            f = line.substr(i + 1, end - i - 1);
            i = close == std::string::npos ? n : close + 1;
        }
        while (i < n && line[i] != ' ')
            f += line[i++];
        out.push_back(std::move(f));
    }
    return out;
}

namespace {

const char* const marker = "\"prj_calksr\"";

std::vector<element_row> read_lorvik(const std::vector<std::string>& lines, row_check& check)
{
    std::vector<element_row> out;
    // A marker on the last line has no data line after it and is passed over.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind(marker, 0) != 0) continue;
        const std::vector<std::string> f = lorvik_fields(lines[i + 1]);
        // The highest position read below is 16, hence at least 17 fields.
        if (f.size() < 17 || f.size() > 40) continue;
        element_row e;
        e.number = text::alltrim(f[16]);
        if (e.number.empty()) continue;
        e.description = text::alltrim(f[15]);
        // A number such as "1234" becomes a heading without unit or price; "12345" gets both.
        if (text::len(e.number) < 5) {
            e.kop = 1;
        } else {
            e.unit = text::alltrim(f[4]);
            e.bedrag = comma_number(f[11]);
        }
        if (check.ok(e)) out.push_back(std::move(e));
    }
    return out;
}

} // namespace

bool imp_lorviktarieven(const import_env& env, double set)
{
    const auto file = choose_source("", "van Lorvik tarieven", "*.txt");
    if (!file) return false;
    row_check check(env, set);
    const std::vector<element_row> tariffs = read_lorvik(read_lines(*file, 150), check);
    auto write = [&](set_writer& w, long row) {
        if (!w.exists("00", tariffs[row].number)) w.insert(tariffs[row]);
    };
    return run_import(env, set,
                      {.progress_title = "Importeren van Lorvik tarieven",
                       .done_message = "Klaar met importeren van Lorvik tarievenbestand",
                       .rows = static_cast<long>(tariffs.size()),
                       .skipped = check.skipped,
                       .write = write});
}

} // namespace tarnok
