// The amounts of fixed billing periods as the statements read them, the check of a
// progress statement against them, and the VAT bases of the tender schedule.

#include "admin/admi_object.h"

#include "admin/statement_p.h"
#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <array>

namespace tarnok {

using namespace detail;

namespace {

// The day the high rate went from 19 % to 21 %.
const text::date rate_change = text::date::from_ymd(2012, 10, 1);

// The nine amounts of a billing-period record, in their stored order: subtotal, tail,
// overruns, variations, high, low and zero VAT base, extra claims, discounts.
std::array<double, 9> amounts_of(const xbase::table& a)
{
    // The text holds nine columns of 15 characters, counted from 1, so index 4, the high VAT base,
    // is read from characters 61 to 75. Both readers below pick their amounts by these indexes.
    const std::string opmerking = a.get("opmerking").as_string();
    std::array<double, 9> out{};
    for (int i = 0; i < 9; ++i)
        out[i] = text::val(text::substr(opmerking, 1 + 15 * i, 15));
    return out;
}

// Positioned on the billing-period record of the number in the print copy, in order pd.
bool seek_period(xbase::table& a, int number)
{
    // A filter could hide the record and the key below fits order pd, so both are set before the
    // seek. Number 7 is sought as "0007" plus two blanks.
    a.clear_filter();
    a.set_order("pd");
    const std::string post = text::padl(std::to_string(number), 4, U'0');
    if (!a.seek(xbase::value(text::padr(post, 6)))) return false;
    // Other records may carry the same number, so the walk goes on until one is a period record.
    // On true the table stays on that row, and the callers read their fields from it.
    for (; !a.eof() && text::rtrim(a.get("post").as_string()) == post; a.skip())
        if (is_period_record(a)) return true;
    return false;
}

std::string plain(double x)
{
    return text::alltrim(text::str(x, 40, 2));
}

} // namespace

// Adds up periods 1 to `tntermijn` - 1; a period without a record adds nothing. The result does
// not tell success: it is true only when the last of those periods has a filled `bouwstof`. For
// period 1, or without the table, all sums are zero and the result is false.
bool admi_object::getbedragentottermijn(int tntermijn, fixed_period_sums& m)
{
    m = {};
    xbase::table* a = s_.find("admi");
    if (!a) return false;
    bool converted = false;
    const xbase::position_guard keep(*a);
    for (int t = 1; t < tntermijn; ++t) {
        if (!seek_period(*a, t)) continue;
        const auto x = amounts_of(*a);
        m.tnsubtotaal += x[0];
        m.tnstaart += x[1];
        m.tnmeerwerk += x[2];
        m.tnwijziging += x[3];
        m.tnbtwlaag += x[5];
        m.tnbtwnul += x[6];
        m.tnextradeclaraties += x[7];
        m.tnkortingen += x[8];
        // The period's end date stands as yyyymmdd in characters 17 to 24; the padding lets a
        // shorter text be cut at the same place.
        const text::date end = text::date::from_dtos(
            text::substr(text::padr(a->get("afspraken").as_string(), 24), 17, 8));
        // The end date picks the rate for the whole period, and the VAT is rounded per period
        // before it is summed. A base of 1000 gives 190.00 for a period ending 20120930 and 210.00
        // for one ending 20121001.
        if (end < rate_change) {
            m.tnbtwhoog2000 += x[4];
            m.tnbtwhoogecht += text::round(x[4] * 19 / 100, 2);
        } else {
            m.tnbtwhoog2001 += x[4];
            m.tnbtwhoogecht += text::round(x[4] * 21 / 100, 2);
        }
        if (t == tntermijn - 1) converted = !text::alltrim(a->get("bouwstof").as_string()).empty();
    }
    for (double* v : {&m.tnsubtotaal, &m.tnstaart, &m.tnmeerwerk, &m.tnwijziging,
                      &m.tnextradeclaraties, &m.tnkortingen, &m.tnbtwhoog2000, &m.tnbtwhoog2001,
                      &m.tnbtwlaag, &m.tnbtwnul, &m.tnbtwhoogecht})
        *v = text::round(*v, 2);
    return converted;
}

// One period's own amounts, with the high base undivided. Unlike the sum above, the result says
// whether the record was found; on false all amounts are zero.
bool admi_object::getbedragenintermijn(int tntermijn, fixed_period_amounts& m)
{
    m = {};
    xbase::table* a = s_.find("admi");
    if (!a) return false;
    const xbase::position_guard keep(*a);
    if (!seek_period(*a, tntermijn)) return false;
    const auto x = amounts_of(*a);
    m.tnsubtotaal = x[0];
    m.tnstaart = x[1];
    m.tnmeerwerk = x[2];
    m.tnwijziging = x[3];
    m.tnbtwhoog = x[4];
    m.tnbtwlaag = x[5];
    m.tnbtwnul = x[6];
    m.tnextradeclaraties = x[7];
    m.tnkortingen = x[8];
    return true;
}

// Works on the head lines (`regelnr` 0) of part 23 in the document's own table. Variations, open
// items (code "O"), item 919990 and items starting with 99 stay out.
void admi_object::getbtwinschrijfstaat(double& tnbtwhoog, double& tnbtwlaag, double& tnbtwnul)
{
    tnbtwhoog = tnbtwlaag = tnbtwnul = 0;
    xbase::table* t = s_.find(host_.name());
    if (!t) return;
    const xbase::position_guard keep(s_, {host_.name()});
    t->clear_filter();
    double total = 0;
    for (t->go_top(); !t->eof(); t->skip()) {
        if (trimmed(*t, "bestekdeel") != "23" || t->get("regelnr").as_number() != 0) continue;
        const std::string code = text::padr(t->get("indicatief").as_string(), 8);
        const std::string item = text::left(code, 6);
        if (text::substr(code, 6, 3) != "000" || is_variation(*t) || item == item_som91 ||
            trimmed(*t, "code_hvh") == "O" || text::left(item, 2) == "99")
            continue;
        const double amount = t->get("admibedrag").as_number();
        total += amount;
        const int btw = int(t->get("btw").as_number());
        if (btw == 2) tnbtwlaag += amount;
        if (btw == 3) tnbtwnul += amount;
    }
    // The high base is what remains, so a line whose `btw` is neither 2 nor 3 counts as high.
    // Amounts of 1000 with 1, 200 with 2 and 50 with 3 give 1250 - 200 - 50 = 1000.
    tnbtwhoog = total - tnbtwlaag - tnbtwnul;
}

void admi_object::check_fixed_periods(statement_totals& totals)
{
    // Taken before the paid amounts overwrite the same totals below; read later, the comparison
    // would set the paid amounts against themselves. The order must match `fixed` and `names`.
    const std::array<double, 6> computed = {
        totals.totsub,       totals.totstaart,           totals.totmeerwerk,
        totals.totwijziging, totals.totextradeclaraties, totals.totkortingen};
    fixed_period_sums m;
    const bool converted = getbedragentottermijn(ntermijn, m);
    totals.totsub = m.tnsubtotaal;
    totals.totstaart = m.tnstaart;
    totals.totmeerwerk = m.tnmeerwerk;
    totals.totwijziging = m.tnwijziging;
    totals.totextradeclaraties = m.tnextradeclaraties;
    totals.totkortingen = m.tnkortingen;
    // The VAT totals are optional: one the caller left empty stays empty.
    if (totals.totbtwlaag) *totals.totbtwlaag = m.tnbtwlaag;
    if (totals.totbtwnul) *totals.totbtwnul = m.tnbtwnul;
    if (totals.totbtwhoogecht) *totals.totbtwhoogecht = m.tnbtwhoogecht;
    if (totals.totbtwhoog) *totals.totbtwhoog = m.tnbtwhoog2000 + m.tnbtwhoog2001;
    // The totals have been replaced by now, so a converted period only suppresses the message.
    if (converted) return;

    const std::array<double, 6> fixed = {m.tnsubtotaal, m.tnstaart,           m.tnmeerwerk,
                                         m.tnwijziging, m.tnextradeclaraties, m.tnkortingen};
    const char* const names[6] = {"het subtotaal",        "de staart",
                                  "de overschrijdingen",  "de bestekswijzigingen\r\n",
                                  "de extra declaraties", "de kortingten"};
    std::string parts;
    for (int i = 0; i < 6; ++i) {
        // Compared to the cent: binary noise is no difference, a cent always is.
        if (text::round(computed[i], 2) == text::round(fixed[i], 2)) continue;
        if (!parts.empty()) parts += "\r\n";
        parts += std::string(names[i]) + " (uitbetaald: " + plain(fixed[i]) +
                 " berekend: " + plain(computed[i]) + ")";
    }
    if (parts.empty()) return;
    xakkoord("Tussen de berekende bedragen van de voorgaande termijnen en de werkelijke "
             "uitbetaalde bedragen van de voorgaande termijnen is een verschil geconstateerd "
             "in: \r\n" +
                 parts,
             "Termijnstaat", 48);
}

} // namespace tarnok
