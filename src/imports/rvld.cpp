/*
 * Turns worksheets into rows of one calculation set: tariffs at level "00", and work packages at
 * level "01" with links to those tariffs. Both importers read the sheet as text rows below a
 * recognised header and hand run_import a plan that writes row by row. Tariffs are sorted and
 * checked beforehand; packages are worked through in sheet order with state carried between rows.
 * Package prices are summed from tariffs found in the set, so the tariffs must be there first.
 */
#include "imports/tariff_imports.h"

#include "imports/text_import.h"
#include "platform/office/workbook_reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

namespace tarnok {

namespace {

// A sheet row as text by column letter, as the engine's import of a worksheet gives it.
class sheet_row
{
public:
    explicit sheet_row(const std::vector<office::sheet_cell>& cells)
    {
        for (const office::sheet_cell& c : cells)
            texts_.push_back(text_of(c));
    }
    std::string operator[](char column) const
    {
        const std::size_t i = static_cast<std::size_t>(column - 'A');
        // Column 'A' is index 0 and 'N' is 13; a row that ends before the column asked for gives
        // an empty text.
        return i < texts_.size() ? texts_[i] : std::string();
    }
    std::string trimmed(char column) const { return text::alltrim((*this)[column]); }
    double number(char column) const { return text::val(text::ltrim((*this)[column])); }

private:
    static std::string text_of(const office::sheet_cell& c)
    {
        if (c.empty) return {};
        if (c.is_text) return c.text;
        char buffer[32];
        // Fifteen significant digits drop binary noise and trailing zeros: 12 becomes "12" and 0.1
        // + 0.2 becomes "0.3", so codes typed as numbers compare as text.
        std::snprintf(buffer, sizeof buffer, "%.15g", c.number);
        return buffer;
    }
    std::vector<std::string> texts_;
};

// The rows below the header row; nothing when the sheet cannot be read or has no header.
std::optional<std::vector<sheet_row>> rows_below(const std::filesystem::path& file,
                                                 bool (*header)(const sheet_row&))
{
    std::string error;
    const std::optional<office::sheet> sheet = office::read_first_sheet(file, &error);
    if (!sheet) return std::nullopt;
    std::vector<sheet_row> rows;
    bool below = false;
    for (const auto& cells : sheet->rows) {
        sheet_row r(cells);
        if (below)
            rows.push_back(std::move(r));
        else
            below = header(r);
    }
    // A header in the last row gives an empty list instead; both callers turn either result into
    // zero rows, which run_import refuses before deleting anything.
    if (!below) return std::nullopt;
    return rows;
}

std::string upper_trimmed(const sheet_row& r, char column)
{
    return text::upper(r.trimmed(column));
}

// The group code in five characters and the product number.
std::string number_of(const sheet_row& r, char group, char product)
{
    // The fixed group width keeps codes apart: "1" with "23" gives "1    23", "12" with "3" gives
    // "12   3". Tariffs and package components both get their number here, which lets a component
    // find its tariff.
    return text::padr(text::left(r[group], 5), 5) + text::rtrim(r[product]);
}

int vat_of(const sheet_row& r)
{
    const std::string f = text::upper(text::ltrim(r['F']));
    if (f.starts_with("L")) return 2;
    if (f.starts_with("G")) return 1;
    return 0;
}

} // namespace

bool imp_rvldtarieven(const import_env& env, double set)
{
    const auto file = choose_source("", "Waterbedrijf Hessendam tarieven", "*.xls");
    if (!file) return false;
    std::vector<sheet_row> rows = rows_below(*file, [](const sheet_row& r) {
                                      return upper_trimmed(r, 'B') == "PRODUKT" ||
                                             upper_trimmed(r, 'A').starts_with("HFDGRP");
                                  }).value_or(std::vector<sheet_row>{});
    std::erase_if(rows, [](const sheet_row& r) { return r.trimmed('A').empty(); });
    // Equal keys keep their sheet order, so the first of two rows with the same A and B is the one
    // written. Keys compare as text: "10" comes before "9".
    std::stable_sort(rows.begin(), rows.end(), [](const sheet_row& a, const sheet_row& b) {
        return std::pair(a['A'], a['B']) < std::pair(b['A'], b['B']);
    });
    row_check check(env, set);
    std::vector<element_row> tariffs;
    const text::date today = text::date::today();
    for (const sheet_row& r : rows) {
        element_row e;
        e.number = number_of(r, 'A', 'B');
        e.description = r.trimmed('C');
        e.unit = r.trimmed('D');
        e.bedrag = r.number('E');
        e.btw_code = vat_of(r);
        e.prijsindex = r.number('H');
        e.type = static_cast<int>(r.number('J'));
        e.kop = upper_trimmed(r, 'N') == "J" ? 1 : 0;
        e.datum = today;
        // Rows that do not fit drop out before the old tariffs are deleted, so a sheet with no
        // fitting row leaves the set alone.
        if (check.ok(e)) tariffs.push_back(std::move(e));
    }
    return run_import(env, set,
                      {.progress_title = "Importeren Waterbedrijf Hessendam tarieven",
                       .done_message =
                           "Klaar met het importeren van de Waterbedrijf Hessendam tarieven",
                       .level = "00",
                       .rows = static_cast<long>(tariffs.size()),
                       .skipped = check.skipped,
                       .write =
                           [&](set_writer& w, long i) {
                               if (!w.exists("00", tariffs[i].number)) w.insert(tariffs[i]);
                           },
                       .after_rows = {}});
}

bool imp_rvldwerkpakketten(const import_env& env, double set)
{
    const auto file = choose_source("", "Waterbedrijf Hessendam werkpakketten", "*.xls");
    if (!file) return false;
    const std::vector<sheet_row> rows =
        rows_below(*file, [](const sheet_row& r) { return upper_trimmed(r, 'B') == "STUKLIJST"; })
            .value_or(std::vector<sheet_row>{});
    const text::date today = text::date::today();
    std::string heading, package;
    bool headed = false;
    double sum = 0;
    std::set<std::string> components; // of the current package
    // Runs when a row with a filled column A arrives, and after the last row for the package still
    // open. It captures by reference, so the plan's copy sees the same package and sum.
    auto close_package = [&](set_writer& w) {
        if (!package.empty() && sum != 0) w.set_price("01", package, sum);
    };
    auto write = [&](set_writer& w, long i) {
        const sheet_row& r = rows[i];
        if (!r.trimmed('A').empty()) {
            close_package(w);
            const std::string group = r.trimmed('A');
            // After heading "A", group "A1" adds no heading and "B" does. The flag serves the
            // first group, since any text starts with the empty heading.
            if (!headed || !group.starts_with(heading)) {
                heading = group;
                headed = true;
                element_row h;
                h.level = "01";
                h.number = group;
                h.kop = 1;
                if (!w.exists("01", h.number)) w.insert(h);
            }
            const std::string number = number_of(r, 'A', 'B');
            // A repeat of the open package's number keeps adding to it; a different number
            // restarts the sum and the component list.
            if (number != package) {
                package = number;
                sum = 0;
                components.clear();
                element_row e;
                e.level = "01";
                e.number = number;
                e.description = r.trimmed('C');
                e.unit = r.trimmed('D');
                e.type = static_cast<int>(r.number('I'));
                e.prijsindex = r.number('G');
                e.btw_code = vat_of(r);
                e.hoeveelhd = 1;
                e.datum = today;
                if (!w.exists("01", number)) w.insert(e);
            }
        }
        if (package.empty()) return; // components before the first package
        const std::string tariff = number_of(r, 'M', 'N');
        // A component without a tariff in the set, or already in this package, is left out
        // uncounted. The lookup also puts `tari` on the tariff whose price is read next, so it
        // must come first.
        if (!w.exists("00", tariff) || !components.insert(tariff).second) return;
        const double price = env.s.get("tari").get("bedrag").as_number();
        const double quantity = r.number('Q');
        link_row l;
        l.composite = package;
        l.component = tariff;
        l.hoeveelhd = quantity;
        // The reciprocal of the quantity: 0.25 gives 4, and 0 gives 0 instead of a division by
        // zero.
        l.productie = quantity == 0 ? 0 : 1 / quantity;
        w.link(l);
        // Quantities 2 at 15 and 0.5 at 8 make a package price of 34.
        sum += quantity * price;
    };
    return run_import(env, set,
                      {.progress_title = "Importeren Waterbedrijf Hessendam werkpakketten",
                       .done_message =
                           "Klaar met het importeren van de Waterbedrijf Hessendam werkpakketten",
                       .links = true,
                       .level = "01",
                       .rows = static_cast<long>(rows.size()),
                       .skipped = 0,
                       .write = write,
                       .after_rows = close_package});
}

} // namespace tarnok
