/*
 * Turns fixed-width lines into estimate rows in two passes over the same list: "300" lines become
 * items and headings, then the "200" lines behind a "102" line become build-up rows of the item
 * that line names. The first pass must be complete before the second, because a "102" block is
 * dropped when has_item does not find its number. One counter runs through both passes, so both
 * kinds are counted beforehand. An unreadable file is refused before the document is touched.
 */
#include "exchange/bgr_reader.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok::estimates {

namespace {

std::string type_of(const std::string& line)
{
    return columns(line, 2, 4);
}

std::string field(const std::string& line, long from, long to)
{
    return text::alltrim(columns(line, from, to));
}

} // namespace

std::optional<estimate_engine_steps> imp_lorvikbgr(const estimate_context& c,
                                                   document_host& window, tarnok::locals& l,
                                                   const std::string& file)
{
    const auto read = text_lines(file, 130);
    if (!read) {
        refuse_estimate(file);
        return std::nullopt;
    }
    const std::vector<std::string>& lines = *read;
    imported_estimate f(c, window, l, "Importeren van Lorvik BGR-begroting");
    f.set_options(true, true);
    f.delete_rows([](const std::string& key) { return !text::rtrim(key).empty(); });
    f.widen_columns();
    long total = 0, done = 0;
    for (const std::string& line : lines)
        if (type_of(line) == "102" || type_of(line) == "300") ++total;
    auto step = [&] { f.step(static_cast<double>(++done), static_cast<double>(total)); };

    for (const std::string& line : lines) {
        if (type_of(line) != "300") continue;
        step();
        lorvik_item it;
        it.number = field(line, 6, 11);
        // A number under six characters makes a heading: "1234" is one, "123410" is an item.
        it.heading = text::len(it.number) < 6;
        it.text = columns(line, 13, 62);
        it.unit = field(line, 64, 67);
        it.quantity = number_of(columns(line, 68, 80));
        it.code = field(line, 82, 82);
        it.price = number_of(columns(line, 83, 97));
        settle(it);
        f.insert_item(it.number, it.text, it.amount, it.unit, it.quantity, it.code,
                      it.heading ? "" : "999999");
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (type_of(lines[i]) != "102") continue;
        step();
        const std::string number = field(lines[i], 11, 16);
        if (number.empty() || !f.has_item(number)) continue;
        // Ends at the first line of another type, so a "200" line elsewhere in the file is not
        // read.
        for (std::size_t j = i + 1; j < lines.size() && type_of(lines[j]) == "200"; ++j) {
            const std::string& line = lines[j];
            imported_row b;
            b.key = text::padr(number, 6) + "CC";
            b.regelnr = 1;
            b.hoofdcode = field(line, 6, 10);
            const double price = number_of(columns(line, 82, 95));
            // Behind 20 characters of text and 15 blanks comes the price in whole cents, eight
            // wide: 12.50 is written as 1250.
            b.tekst = fit(columns(line, 12, 31), 20) + text::space(15) +
                      text::str(text::round(price * 100, 0), 8, 0);
            b.prijs = price;
            b.has_prijs = true;
            b.eenheid = field(line, 78, 81);
            b.hoeveelhd = number_of(columns(line, 62, 76));
            b.aant_norm = number_of(columns(line, 33, 46));
            // prod_norm stays text, hence the comma is replaced here and not by number_of.
            b.prod_norm = text::strtran(field(line, 47, 61), ",", ".");
            f.insert(b);
        }
    }
    f.to_first_item();
    f.finish();
    return std::move(f.engine);
}

} // namespace tarnok::estimates
