/*
 * Copies the first sheet of a workbook to a new one, turning element codes into prices on the way.
 * fill_profile_workbook builds the price list once, then offers each text cell of the profile
 * block to profile_formula, which answers with a formula or with nothing. Numbers and the
 * remaining texts go over as they are, at their own row and column.
 */
#include "masterdata/profile_prices.h"

#include "app/procedures/progress.h"
#include "masterdata/element_key.h"
#include "platform/office/workbook_reader.h"
#include "platform/office/xlsx_writer.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

namespace tarnok {

// The filter is lifted for the walk so that it hides no element, and is put back if there was one.
// When a number occurs more than once in the set, emplace keeps the price met first.
std::map<std::string, double> profile_price_list(xbase::session& s, double calcset)
{
    xbase::table& tari = s.get("tari");
    xbase::position_guard keep(tari);
    const std::function<bool()> filter = tari.filter();
    tari.clear_filter();
    std::map<std::string, double> prices;
    for (tari.go_top(); !tari.eof(); tari.skip(1))
        if (number_of(tari, "calcset") == calcset)
            prices.emplace(trimmed(tari, "nummer"), number_of(tari, "bedrag"));
    if (filter) tari.set_filter(filter);
    return prices;
}

std::optional<std::string> profile_formula(const std::map<std::string, double>& prices,
                                           const std::string& cell_text)
{
    // Without an operator find_first_of gives npos, which min cuts down to the length, so the
    // whole text is then the code.
    const std::string code = text::alltrim(
        cell_text.substr(0, std::min(cell_text.find_first_of("/\\+*-"), cell_text.size())));
    // An empty code is a prefix of every number and would take the first price in the list.
    if (code.empty()) return std::nullopt;
    // Numbers that start with the code sort directly from the lower bound on, so one look decides:
    // "IPE2" gets the price of "IPE200" when that is the first such number.
    const auto it = prices.lower_bound(code);
    if (it == prices.end() || !it->first.starts_with(code)) return std::nullopt;
    const std::string formula =
        text::strtran(cell_text, code, text::alltrim(text::str(it->second, 30, 5)));
    // Only arithmetic becomes a formula: nothing else in a cell is ever evaluated.
    if (formula.find_first_not_of("0123456789.+-*/() ") != std::string::npos) return std::nullopt;
    return "=" + formula;
}

std::string fill_profile_workbook(xbase::session& s, double calcset,
                                  const std::filesystem::path& source,
                                  const std::filesystem::path& target)
{
    std::string error;
    const std::optional<office::sheet> sheet = office::read_first_sheet(source, &error);
    if (!sheet) return error;
    const std::map<std::string, double> prices = profile_price_list(s, calcset);
    office::xlsx_writer out;
    const int rows = static_cast<int>(sheet->rows.size());
    for (int r = 0; r < rows; ++r) {
        if (r < 300) progress(double(r + 1), 300, "Profiel-prijzen berekenen");
        for (int c = 0; c < static_cast<int>(sheet->rows[r].size()); ++c) {
            const office::sheet_cell& cell = sheet->rows[r][c];
            if (cell.empty) continue;
            if (!cell.is_text) {
                out.number(r, c, cell.number);
                continue;
            }
            // Rows and columns count from 0 here, so 10 up to 29 are the columns K to AD.
            const std::optional<std::string> formula =
                r < 300 && c >= 10 && c < 30 ? profile_formula(prices, cell.text) : std::nullopt;
            if (formula)
                out.formula(r, c, formula->substr(1));
            else
                out.text(r, c, cell.text);
        }
    }
    // Completes the progress also for a sheet with fewer than 300 rows.
    progress(1, 1);
    if (!out.save(target))
        return "Het bestand " + target.string() + " kon niet worden geschreven.";
    return {};
}

} // namespace tarnok
