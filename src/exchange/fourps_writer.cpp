/*
 * Turns the estimate rows of part 23 into ";"-separated lines and writes them in one go. `build`
 * collects all lines inside the writer frame; a quantity too long for its field is thrown from
 * there as `field_overflow`, before `write_file` is reached. "T" lines belong to the "P" line
 * before them, so the row order of the frame decides which item they fall under.
 */
#include "exchange/fourps_writer.h"

#include "document/backup.h"
#include "document/calc_interface.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

namespace tarnok::estimates {

namespace {

const char* const message_title = "4PS-bestand aanmaken";

// Blanks the separator inside a value, so that a ";" in a text cannot shift the fields after it.
std::string field(std::string_view s)
{
    return blanked(s, ";");
}

// A separator is put only once `out` holds something, so the first field must not be empty; the
// callers pass "P" or "T".
std::string line(std::initializer_list<std::string> fields)
{
    std::string out;
    for (const std::string& f : fields)
        out += (out.empty() ? "" : ";") + f;
    return out;
}

// A quantity of at most 8 characters with 2 decimals.
std::string quantity(double q, const std::string& item)
{
    // 99999.99 takes exactly 8 characters and passes, 100000.00 takes 9 and stops the export.
    const std::string s = decimal(q, 2);
    if (text::len(s) > 8) throw field_overflow{item, "hoeveelheid"};
    return s;
}

// The price of an item's "P" line; later rules win.
double item_price(const estimate_row& r, const locals& l)
{
    // The amount is rounded before it is divided: 100.00 over a quantity of 3 gives 33.33. With a
    // zero quantity, items above "919" give their percentage instead. The tests after this chain
    // overwrite its result, so their order matters: in "ADMI" a zero quantity gives 1, unless code
    // "O" puts the whole amount there.
    const int d = l.fold_mode == "ADMI" ? l.prijs_decimals : 2;
    const double a = text::round(r.insbedrag.value_or(text::round(r.calcbedrag, 2)), d);
    const double q = r.hoeveelhd;
    double price = 0;
    if (q == 0 && r.calcperc == 0)
        price = 0;
    else if (q == 0 && text::left(r.item, 3) > "919")
        price = text::round(r.calcperc, d);
    else if (a != 0 && q != 0)
        price = text::round(a / q, d);
    if (l.fold_mode == "ADMI" && q == 0) price = 1;
    if (r.code_hvh == "O" && l.fold_mode != "CALC") price = a;
    const std::string unit = text::upper(text::alltrim(r.eenheid));
    if ((unit == "EUR" || unit == "GLD") && r.calcperc == 0) price = 0;
    return price;
}

std::vector<std::string> build(backup_host& w, writer_frame& frame)
{
    const std::vector<estimate_row> rows = frame.rows([](const estimate_row& r) {
        return r.in_part("23") && (r.regelnr == 0 || r.is_priced_line()) &&
               !text::alltrim(r.indicatief).empty();
    });
    std::vector<std::string> out{"Calculatie " + w.originalfilename(), ""};
    const locals& l = w.window_locals();
    calc_interface* calc = w.calc();
    std::string item;
    double done = 0;
    for (const estimate_row& r : rows) {
        frame.progress(++done, static_cast<double>(rows.size()));
        // A text's closing line break is no blank of the name.
        const std::string name = text::rtrim(field(plain_text(r)));
        // A row without "CC" in its key opens an item and sets `item`; the "CC" rows that follow
        // repeat that number in their "T" line.
        if (r.indicatief.find("CC") == std::string::npos) {
            item = r.item;
            if (r.is_heading())
                out.push_back(line({"P", field(r.item), name, "", "", "", ""}));
            else
                out.push_back(line({"P", field(r.item), name, field(text::rtrim(r.eenheid)),
                                    quantity(r.hoeveelhd, r.item), decimal(item_price(r, l), 2),
                                    field(r.code_hvh)}));
            continue;
        }
        // `gettariefbedrag2` takes no row, so the table is first put on the record this line came
        // from.
        frame.table().go(r.recno);
        const double price = calc ? calc->gettariefbedrag2() : 0;
        out.push_back(
            line({"T", field(item), field(text::rtrim(r.hoofdcode)), name,
                  field(text::rtrim(r.eenheid)), decimal(price, 2), quantity(r.hoeveelhd, item)}));
    }
    out.push_back("end");
    return out;
}

} // namespace

bool exp_4ps(backup_host& window, const std::filesystem::path& chosen)
{
    const auto lines = lines_in_frame(
        window, "Exporteren 4PS", [&](writer_frame& frame) { return build(window, frame); }, "4PS",
        message_title);
    if (!lines) return false;
    return write_file(chosen, text_file(*lines), message_title);
}

} // namespace tarnok::estimates
