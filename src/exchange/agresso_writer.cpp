/*
 * Turns the build-up lines of part "23" into fixed-width text records and writes them to a ".txt"
 * file. `exp_rvld` runs `build` inside the writer frame, which supplies the filtered rows and the
 * table. Item heads come along only to supply the item text for the lines below them, so the rows
 * must stay in document order. The file is written only when the frame returns lines.
 */
#include "exchange/agresso_writer.h"

#include "document/backup.h"
#include "document/calc_interface.h"
#include "document/master_data.h"
#include "document/row_plain_text.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

namespace tarnok::estimates {

namespace {

const char* const message_title = "Agresso-bestand aanmaken";

std::string left_in(std::string_view s, long width)
{
    return text::padr(text::left(s, width), width);
}

// A whole number of hundredths, right-aligned; one wider than its field stops the export.
std::string hundredths(double x, long width, const std::string& item, const char* field)
{
    const std::string s = decimal(x * 100, 0);
    // The width is checked before padding, so a value is never cut to fit: 12.5 becomes "1250" and
    // is padded to ten positions, while an eleven-character result throws.
    if (static_cast<long>(text::len(s)) > width) throw field_overflow{item, field};
    return text::padl(s, width);
}

// `abwvrij` of the price index `number`; empty when there is none.
std::string free_tariff(master_data* data, double number)
{
    xbase::table* index = data ? data->master_table("prijsidx") : nullptr;
    if (!index) return {};
    xbase::position_guard keep(*index);
    for (index->go_top(); !index->eof(); index->skip())
        if (index->get("nummer").as_number() == number)
            return text::rtrim(index->get("abwvrij").as_string());
    return {};
}

std::vector<std::string> build(backup_host& w, const estimate_settings& s, writer_frame& frame)
{
    const std::string project = left_in(settings_tekst(frame.table(), "03000026"), 12);
    const std::vector<estimate_row> rows = frame.rows([](const estimate_row& r) {
        return r.in_part("23") && !r.is_heading() &&
               (r.is_head() || (r.is_priced_line() && r.regelnr == 1));
    });
    calc_interface* calc = w.calc();
    std::vector<std::string> out;
    std::string item_text;
    double done = 0;
    for (const estimate_row& r : rows) {
        frame.progress(++done, static_cast<double>(rows.size()));
        if (r.is_head()) {
            item_text = text::left(document::row_plain_text(r.tekstrtf, r.tekst), 50);
            continue;
        }
        // Price indexes 1, 2 and 3 are kept as the kind; any other value becomes 4, which has no
        // product code unless the main code ends in "99".
        const int kind = r.prijsindex == 1 || r.prijsindex == 2 || r.prijsindex == 3
                             ? static_cast<int>(r.prijsindex)
                             : 4;
        const std::string code = text::rtrim(r.hoofdcode);
        std::string product = kind == 4 ? std::string() : text::substr(r.hoofdcode, 6);
        if (text::right(code, 2) == "99") product = free_tariff(s.data, r.prijsindex);
        // `gettariefbedrag2` takes no row, so the table must stand on this line before the price
        // is asked.
        frame.table().go(r.recno);
        const double price = calc ? calc->gettariefbedrag2() : 0;
        // Kind 2 carries the text of the item head, up to 50 characters; the other kinds carry
        // their own line's text, cut to 30.
        const std::string name =
            kind == 2 ? item_text : text::left(document::row_plain_text(r.tekstrtf, r.tekst), 30);
        // The fields add up to 12 + 6 + 15 + 10 + 3 + 10 + 50 = 106 characters. Changing one width
        // shifts everything after it.
        out.push_back(project + text::padl(std::to_string(kind), 6, U'0') + left_in(product, 15) +
                      hundredths(r.hoeveelhd, 10, r.item, "hoeveelheid") +
                      left_in(text::left(r.eenheid, 3), 3) +
                      hundredths(price, 10, r.item, "prijs") +
                      left_in(without_line_breaks(name), 50));
    }
    return out;
}

} // namespace

bool exp_rvld(backup_host& window, const estimate_settings& settings,
              const std::filesystem::path& chosen)
{
    const std::filesystem::path target = output_name(chosen, ".txt");
    const auto lines = lines_in_frame(
        window, "Exporteren Agresso",
        [&](writer_frame& frame) { return build(window, settings, frame); }, "Agresso",
        message_title);
    if (!lines) return false;
    return write_file(target, text_file(*lines), message_title);
}

} // namespace tarnok::estimates
