/*
 * Turns a fixed-width text file into work packages, their components and the links between them,
 * and prices a package from the sum of its components. read_ibis() parses and checks all lines
 * before run_import() is called, so the row count and the skipped rows are settled by then. The
 * write callback carries the current package and its sum from row to row and therefore needs the
 * rows in file order.
 */
#include "imports/tariff_imports.h"

#include "imports/text_import.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok {

namespace {

struct ibis_line
{
    bool package = false;
    element_row element;
    link_row link;    // component lines
    double price = 0; // the component's summed price parts
};

double figure(const std::string& line, long from, long count)
{
    return comma_number(text::substr(line, from, count));
}

// The lines of the file as packages and their components; components before the first
// package have no package to belong to and are left out.
std::vector<ibis_line> read_ibis(const std::vector<std::string>& lines, row_check& check)
{
    std::vector<ibis_line> out;
    std::string package;
    // Quantity of the current package, to which the component lines below it are scaled.
    double base = 0;
    for (const std::string& line : lines) {
        const std::string number = text::alltrim(text::substr(line, 1, 6));
        if (number.empty()) continue;
        ibis_line l;
        // A "#" in column 7 marks a package line; other numbered lines are components of the
        // package above.
        l.package = text::substr(line, 7, 1) == "#";
        element_row& e = l.element;
        e.number = number;
        e.description = text::alltrim(text::substr(line, 8, 39));
        e.unit = text::alltrim(text::substr(line, 70, 4));
        e.type = 4;
        if (l.package) {
            e.level = "01";
            e.kop = text::len(number) < 6 ? 1 : 0;
            e.hoeveelhd = figure(line, 62, 8);
            e.bedrag = e.bedragex = figure(line, 106, 8);
            // Clearing the package when its line is refused makes the components below it drop out
            // too, instead of landing under the previous package.
            if (!check.ok(e)) {
                package.clear();
                continue;
            }
            package = number;
            base = e.hoeveelhd;
        } else {
            if (package.empty()) continue;
            const double count = figure(line, 48, 8), production = figure(line, 56, 6);
            // Base 100, production 50 and count 2 give 100 / 50 * 2 = 4. A production of 0 gives
            // quantity 0 instead of a division by zero, so that line adds nothing to the sum.
            const double quantity = production == 0 ? 0 : base / production * count;
            l.price = figure(line, 74, 8) + figure(line, 82, 8) + figure(line, 90, 8) +
                      figure(line, 98, 8);
            e.hoeveelhd = quantity;
            e.bedrag = e.bedragex = l.price;
            l.link = {package, number, "01", "00", quantity, production, count};
            if (!check.ok(e) || !check.ok(l.link)) continue;
        }
        out.push_back(std::move(l));
    }
    return out;
}

} // namespace

bool imp_ibis(const import_env& env, double set)
{
    const auto file = choose_source("", "Ibis-werkpakketten (*.txt)", "*.txt");
    if (!file) return false;
    row_check check(env, set);
    const std::vector<ibis_line> lines = read_ibis(read_lines(*file, 130), check);
    // The package whose components are being summed, and their sum.
    std::string package;
    double sum = 0;
    auto close_package = [&](set_writer& w) {
        // A sum of 0, as for a package without components, leaves the price read from the file in
        // place.
        if (!package.empty() && sum != 0) w.set_price("01", package, sum);
    };
    auto write = [&](set_writer& w, long row) {
        const ibis_line& l = lines[row];
        if (l.package) {
            close_package(w);
            if (!w.exists("01", l.element.number)) w.insert(l.element);
            package = l.element.number;
            sum = 0;
            return;
        }
        // A component used in several packages is inserted once, with the figures of its first
        // line, but linked for each of them.
        if (!w.exists("00", l.element.number)) w.insert(l.element);
        w.link(l.link);
        // Rounded per line before adding, with this line's own price even if the element already
        // existed: 4 * 12.345 adds 49.38.
        sum += text::round(l.link.hoeveelhd * l.price, 2);
    };
    return run_import(env, set,
                      {.progress_title = "Importeren Ibis-tarieven",
                       .done_message = "Klaar met importeren Ibis-werkpakketten",
                       .links = true,
                       .rows = static_cast<long>(lines.size()),
                       .skipped = check.skipped,
                       .write = write,
                       .after_rows = close_package});
}

} // namespace tarnok
