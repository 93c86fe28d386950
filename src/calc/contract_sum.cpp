// The contract-sum overview: how the contract sum of a document is built up from its
// main groups and tail groups, with VAT, and in the calculation module each line's cost.
#include "calc/calc.h"

#include "app/procedures/amounts.h"
#include "calc/rows_p.h"
#include "document/locals.h"
#include "document/row_plain_text.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <map>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

// A percentage with three decimals and a decimal comma, the decimals left off at ",000".
std::string percentage_label(double p)
{
    std::string s = text::alltrim(text::str(p, 20, 3));
    // Has to come before the point turns into a comma. Only a full ".000" goes: 6 becomes "6%",
    // but 7.5 stays "7,500%".
    if (s.ends_with(".000")) s.resize(s.size() - 4);
    for (char& c : s)
        if (c == '.') c = ',';
    return s + "%";
}

// Line breaks are dropped without a space in their place, and only the first letter stays a
// capital: "RUWBOUW" followed by a line break becomes "Ruwbouw".
std::string group_text(const std::string& plain)
{
    std::string s;
    for (char c : plain)
        if (c != '\r' && c != '\n') s += c;
    s = text::lower(s);
    if (!s.empty()) s = text::upper(text::left(s, 1)) + text::substr(s, 2);
    return s;
}

} // namespace

// Recalculates the document, collects the counted rows in one walk, and then builds the lines from
// that list and from kostprijs(). Amounts are added as whole mills, so long sums gather no
// floating-point error.
std::vector<contract_sum_line> calc::aannemingssom()
{
    table& t = s_.select(alias_);
    xbase::position_guard keep(t);
    t.set_order("zp1");
    // Has to run before the walk, which reads the amounts from the rows.
    recalcall();
    t.clear_filter();
    const bool admin = l_.fold_mode == "ADMI";
    // Administration mode has its own amount and percentage fields; otherwise insbedrag goes
    // before calcbedrag where the table has it.
    const std::string amount_field = admin                      ? "admibedrag"
                                     : t.has_field("insbedrag") ? "insbedrag"
                                                                : "calcbedrag";
    const std::string perc_field = admin ? "admiperc" : "calcperc";
    const bool agreement = framework();

    // One walk: the counted rows' amounts by item, each group's first text.
    struct counted
    {
        std::string item;
        double amount, quantity, perc;
        int btw;
    };
    std::vector<counted> rows;
    std::map<char, std::string> first_text;
    std::map<std::string, std::string> tail_text;
    // The near seek may land on a row of a later part when there is no "23"; the loop condition
    // then ends the walk at once.
    for (t.seek(value("23"), {.near = true}); !t.eof() && part(t) == "23"; t.skip(1)) {
        const std::string ind = indicatief(t);
        // Texts are taken before the test for counted rows, so a group's first row supplies its
        // text even if its amount does not count.
        if (!ind.empty() && !first_text.contains(ind[0]))
            first_text[ind[0]] = document::row_plain_text(t);
        const std::string two = text::left(ind, 2);
        if ((two == "97" || two == "98") && !tail_text.contains(two))
            tail_text[two] = document::row_plain_text(t);
        // Counted are rows with line number 0 whose indicatief ends in "000", variations left out.
        if (regelnr(t) != 0 || !ind.ends_with("000") || is_variation(t)) continue;
        rows.push_back({item_of(t), numeric(t, amount_field), numeric(t, "hoeveelhd"),
                        numeric(t, perc_field), static_cast<int>(numeric(t, "btw"))});
    }
    // Adds the amounts, or with quantity set the hoeveelhd, of the rows whose item is accepted by
    // takes. Rounding to cents comes once, after the adding.
    const auto sum = [&](auto&& takes, bool quantity = false) {
        long long m = 0;
        for (const counted& r : rows)
            if (takes(r.item)) m += mills(quantity ? r.quantity : r.amount);
        return text::round(from_mills(m), 2);
    };
    const auto prefixed = [&](const std::string& p, bool quantity = false) {
        return sum([&p](const std::string& item) { return item.starts_with(p); }, quantity);
    };
    // The first row with exactly this item decides; without one the percentage is 0.
    const auto perc_of = [&](const std::string& item) {
        for (const counted& r : rows)
            if (r.item == item) return r.perc;
        return 0.0;
    };

    std::vector<contract_sum_line> out;
    // A cost of nullopt leaves the cost column out of the line; administration mode leaves it out
    // of every line.
    const auto line = [&](std::string code, std::string text, double amount,
                          std::optional<double> cost, bool bold = false) {
        contract_sum_line l;
        l.code = std::move(code);
        l.text = std::move(text);
        l.amount = amount;
        l.bold = bold;
        l.with_cost = !admin && cost.has_value();
        l.cost = l.with_cost ? *cost : 0;
        out.push_back(std::move(l));
    };
    const auto rule = [&](bool with_cost) {
        contract_sum_line l;
        l.what = contract_sum_line::kind::rule;
        l.with_cost = !admin && with_cost;
        out.push_back(l);
    };
    contract_sum_line header;
    header.what = contract_sum_line::kind::header;
    header.text = "Inschrijving";
    header.bold = true;
    header.with_cost = !admin;
    out.push_back(header);

    long long subtotal = 0, cost_subtotal = 0;
    // Groups 1 to 8 get a line even at zero, group 0 only with an amount.
    for (char g = '0'; g <= '8'; ++g) {
        const std::string p(1, g);
        const double a = prefixed(p), k = kostprijs(p);
        subtotal += mills(a);
        cost_subtotal += mills(k);
        if (g == '0' && a == 0) continue;
        line(p, first_text.contains(g) ? group_text(first_text[g]) : "", a, k);
    }
    const double s = text::round(from_mills(subtotal), 2);
    const double ks = text::round(from_mills(cost_subtotal), 2);
    rule(true);
    line("Subtotaal", "", s, ks, true);

    // Compared as text, this takes the items from "9" up to but not including "919990", the total
    // row of group 91, which would otherwise count its own details twice.
    const double e = sum([](const std::string& item) {
        return item.starts_with("9") && item < std::string("919990");
    });
    const double u = prefixed("92"), g = prefixed("93"), w = prefixed("94");
    // Outside administration mode group 95 is summed from the quantities, not from the amount
    // field.
    const double p95 = admin ? prefixed("95") : prefixed("95", true);
    const double b = prefixed("96"), a97 = prefixed("97"), a98 = prefixed("98");
    const double a99 = prefixed("99");
    std::map<std::string, double> k;
    for (const char* p : {"91", "92", "93", "94", "95", "96", "97", "98"})
        k[p] = kostprijs(p);
    // An agreement shows the percentage stored in the row. Otherwise it is the share of the
    // subtotal: 5000 on 40000 gives "12,500%". A subtotal of 0 gets no percentage, as it would be
    // the divisor.
    const auto label = [&](const std::string& text, const std::string& item, double amount,
                           bool first) {
        if (agreement) return text + "  " + percentage_label(perc_of(item));
        if (first || s == 0) return text + "  ";
        return text + "  " + percentage_label(amount / s * 100);
    };
    line("91", label("Eenmalige kosten", "918870", e, true), e, k["91"]);
    line("92", label("Uitvoeringskosten", "929990", u, false), u, k["92"]);
    line("93", label("Algemene kosten", "939990", g, false), g, k["93"]);
    line("94", label("Winst en risico", "949990", w, false), w, k["94"]);
    line("95", "Stelposten", p95, k["95"]);
    line("96", "Bijdragen", b, k["96"]);
    // Groups 97 and 98 carry the document's own text instead of a fixed one, and appear only with
    // an amount.
    if (a97 != 0) line("97", group_text(tail_text["97"]), a97, k["97"]);
    if (a98 != 0) line("98", group_text(tail_text["98"]), a98, k["98"]);
    rule(true);
    // Starts from the rounded subtotals and adds each tail group rounded to cents, so the total
    // agrees with the lines above it. Group 99 stays outside the contract sum.
    long long total = mills(s), cost_total = mills(ks);
    for (const double v : {e, u, g, w, p95, b, a97, a98})
        total += mills(text::round(v, 2));
    for (const char* p : {"91", "92", "93", "94", "95", "96", "97", "98"})
        cost_total += mills(text::round(k[p], 2));
    const double contract_sum = from_mills(total);
    line("Aannemingssom, de omzetbelasting niet inbegrepen", "", contract_sum,
         from_mills(cost_total), true);
    // Budgets come after the contract sum and, when present, get a total of their own. They have
    // no cost column.
    if (a99 != 0) {
        line("99", "Budgetten", a99, std::nullopt);
        rule(false);
        line("Totaal", "", from_mills(total + mills(a99)), std::nullopt);
    }

    // VAT bases over every counted row; of group 91 only its total, outside agreements.
    long long v1 = 0, v2 = 0, v3 = 0;
    for (const counted& r : rows) {
        // Item "919990" already holds the group's total, so its details are left out here. Budget
        // rows do count, in step with the closing total, which includes group 99.
        if (r.item.starts_with("91") && r.item != "919990" && !agreement) continue;
        (r.btw == 2 ? v2 : r.btw == 3 ? v3 : v1) += mills(r.amount);
    }
    const int high = high_rate(t);
    // Rounds once per rate, over the whole base and not per row: a base of 250.00 at 6 percent
    // gives 15.00. Codes other than 2 and 3, 0 among them, fall under the high rate.
    const auto vat = [](long long base, int rate) {
        return text::round(from_mills(base) * rate / 100, 2);
    };
    const double vat_high = vat(v1, high), vat_low = vat(v2, 6);
    // The high rate is shown even over a base of 0; the other two only when their base is not 0.
    line("Omzetbelasting " + std::to_string(high) + ",0% over " +
             maakgetal(from_mills(v1), true, 2),
         "", vat_high, std::nullopt);
    if (v2 != 0)
        line("Omzetbelasting 6,0% over " + maakgetal(from_mills(v2), true, 2), "", vat_low,
             std::nullopt);
    if (v3 != 0)
        line("Omzetbelasting 0,0% over " + maakgetal(from_mills(v3), true, 2), "", 0,
             std::nullopt);
    rule(false);
    // Adds the VAT amounts as rounded above, so the closing total matches the printed lines.
    // Without budgets a99 is 0 and adds nothing.
    line(a99 != 0 ? "Totaal incl. omzetbelasting" : "Aannemingssom incl. omzetbelasting", "",
         from_mills(total + mills(a99) + mills(vat_high) + mills(vat_low)), std::nullopt, true);
    return out;
}

} // namespace tarnok
