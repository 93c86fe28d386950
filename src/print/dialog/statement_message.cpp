/*
 * Builds the exchange message from the totals in a report_context and returns it as text. In those
 * totals, the `tot` fields hold what came before the term and the `tm` fields what is reached
 * including it, so a figure for the term itself is the difference between the two. Amounts go
 * through message_amount() and dates through iso_date(), which fixes their notation whatever the
 * value.
 */
#include "print/dialog/statement_message.h"

#include "app/procedures/weeks.h"
#include "platform/text/number.h"
#include "platform/xml/document.h"
#include "print/engine/print_job.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace tarnok {

namespace {

// An empty date gives an empty string, so its attribute is still written, with an empty value.
// Month and day are filled with zeros to two digits.
std::string iso_date(text::date d)
{
    if (d.empty()) return {};
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return b;
}

std::string author_of(const statement_message_inputs& in)
{
    std::string name = in.username;
    // An empty prefix has to leave here: find() would match it at once, erase nothing and repeat
    // forever.
    if (in.user_prefix.empty()) return name;
    // Removes every occurrence, not just one at the start. The search resumes at the cut, so a
    // prefix formed by joining the two sides is left: "ab" taken from "aabb" gives "ab".
    for (auto at = name.find(in.user_prefix); at != std::string::npos;
         at = name.find(in.user_prefix, at))
        name.erase(at, in.user_prefix.size());
    return name;
}

} // namespace

std::string message_amount(double value)
{
    // Rounding comes before the zero test, so that -0.004 first becomes zero and then loses its
    // sign.
    double v = text::round(value, 2);
    if (v == 0) v = 0; // no "-0,00"
    char b[64];
    std::snprintf(b, sizeof b, "%.2f", v);
    std::string s = b;
    // Where the C locale already writes a decimal comma, there is no dot to find and the text
    // stays as it is.
    if (const auto dot = s.find('.'); dot != std::string::npos) s[dot] = ',';
    return s;
}

std::string termijnstaatinvisi(const report_context& r, const statement_message_inputs& in)
{
    xml::document doc = xml::document::create("raveRovoduda");
    xml::node root = doc.root();
    root.set_attribute("xmlns", exchange_namespace);

    xml::node meta = root.append_element("metaData");
    char moment[32];
    const text::date day = in.moment.day();
    std::snprintf(moment, sizeof moment, "%04d-%02d-%02dT%02d:%02d:%02d", day.year(), day.month(),
                  day.day(), in.moment.hour(), in.moment.minute(), in.moment.second());
    meta.append_element("date").append_text(moment);
    meta.append_element("author").append_text(author_of(in));
    meta.append_element("source").append_text("Z&P Tarnok");
    meta.append_element("type").append_text("Termijnstaat");
    // The project id, like `inReplyTo` below, is written as an empty element.
    root.append_element("project").append_element("projectId");
    xml::node message = root.append_element("message");
    message.append_element("inReplyTo");
    xml::node attributes = message.append_element("attributes");

    // `v` is the total before the term and `w` the total including it. Extra declarations are left
    // out of both and added only in the closing `totaal` figures.
    const double v = r.totsub + r.totstaart + r.totmeerwerk + r.totwijziging;
    const double w = r.tmsub + r.tmstaart + r.tmmeerwerk + r.tmwijziging;
    // Each running base is rounded before subtracting, so the terms add up to the rounded running
    // amount. Bases of 10.10 and 20.20 give 0.61 and 1.21, hence 0.60, where 6% of the difference
    // would give 0.61.
    const double lowvat =
        text::round(r.tmbtwlaag * 6.0 / 100, 2) - text::round(r.totbtwlaag * 6.0 / 100, 2);
    // A vector keeps the attributes in the order written here. With `totsub` 1000 and `tmsub`
    // 1250, the three subtotal figures are "1000,00", "250,00" and "1250,00". The base for the
    // high rate is also reduced by `pninhoudingbedrag`, and its tax is taken from `inbtwhoogecht`
    // instead of being calculated here.
    const std::vector<std::pair<const char*, std::string>> figures = {
        {"besteksnummer", in.besteknummer},
        {"termijnnummer", std::to_string(r.ntermijn)},
        {"van_weeknummer", std::to_string(woy(r.startdatum))},
        {"van_weekdatum", iso_date(r.startdatum)},
        {"tot_weeknummer", std::to_string(woy(r.enddatum))},
        {"tot_weekdatum", iso_date(r.enddatum)},
        {"verwerkt_van_subtotaal_tot_termijn", message_amount(r.totsub)},
        {"verwerkt_van_subtotaal_in_termijn", message_amount(r.tmsub - r.totsub)},
        {"verwerkt_van_subtotaal_tm_termijn", message_amount(r.tmsub)},
        {"verwerkt_van_staartposten_tot_termijn", message_amount(r.totstaart)},
        {"verwerkt_van_staartposten_in_termijn", message_amount(r.tmstaart - r.totstaart)},
        {"verwerkt_van_staartposten_tm_termijn", message_amount(r.tmstaart)},
        {"overschrijdingen_tot_termijn", message_amount(r.totmeerwerk)},
        {"overschrijdingen_in_termijn", message_amount(r.tmmeerwerk - r.totmeerwerk)},
        {"overschrijdingen_tm_termijn", message_amount(r.tmmeerwerk)},
        {"kosten_buiten_aannemingssom_tot_termijn", message_amount(r.totwijziging)},
        {"kosten_buiten_aannemingssom_in_termijn", message_amount(r.tmwijziging - r.totwijziging)},
        {"kosten_buiten_aannemingssom_tm_termijn", message_amount(r.tmwijziging)},
        {"totaal_verwerkt_tot_termijn", message_amount(v)},
        {"totaal_verwerkt_in_termijn", message_amount(w - v)},
        {"totaal_verwerkt_tm_termijn", message_amount(w)},
        {"totaal_extra_declaraties_excl_ophoogpercentage_tot_termijn",
         message_amount(r.totextradeclaraties)},
        {"totaal_extra_declaraties_excl_ophoogpercentage_in_termijn",
         message_amount(r.tmextradeclaraties - r.totextradeclaraties)},
        {"totaal_extra_declaraties_excl_ophoogpercentage_tm_termijn",
         message_amount(r.tmextradeclaraties)},
        {"totaal_tot_termijn", message_amount(v + r.totextradeclaraties)},
        {"totaal_in_termijn",
         message_amount((w + r.tmextradeclaraties) - (v + r.totextradeclaraties))},
        {"totaal_tm_termijn", message_amount(w + r.tmextradeclaraties)},
        {"btwhoog_over_bedrag", message_amount(r.tmbtwhoog - r.totbtwhoog - r.pninhoudingbedrag)},
        {"btwhoog_bedrag", message_amount(r.inbtwhoogecht)},
        {"btwlaag_over_bedrag", message_amount(r.tmbtwlaag - r.totbtwlaag)},
        {"btwlaag_bedrag", message_amount(lowvat)},
        {"btwgeen_over_bedrag", message_amount(r.tmbtwnul - r.totbtwnul)},
    };
    for (const auto& [name, value] : figures) {
        xml::node a = attributes.append_element("attribute");
        a.set_attribute("name", name);
        a.set_attribute("value", value);
    }
    std::string text = doc.serialise_without_declaration();
    // Strips line ends left by the serialiser; the empty test must come first, as back() needs at
    // least one character.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace tarnok
