// The priced body of a RAW XML file: items in result-obligation groups, tail items with
// the fixed tail items of format 1.71, and the stand-alone bid form with its tail.

#include "rawexchange/rsxw_p.h"

#include "platform/text/strings.h"

#include <map>

namespace tarnok::raw::rsxw {

namespace {

// Writes the priced parts: the schedule, its tail, and the bid form with its own tail. Each writer
// walks all rows, picks the head rows on its side of the split at a leading '9', and sets the
// cursor before asking for element names, since those are derived from the cursor row. Schedule
// and tail items go into a group element and are finished by postresultaatsverpl, while the bid
// form and the fixed tail items of format 1.71 are built here. Both tail writers record which 95
// and 96 headings and items they met, for the checks at the end.
bool head_row(const row& r)
{
    return r.bestekdeel == "23" && r.regelnr == 0 && !text::alltrim(r.indicatief).empty();
}

std::string family(const row& r)
{
    return post_of(r).substr(0, 2);
}

// Headings and items are kept apart because either can occur without the other. An item without
// its heading is reported when the item is met; a heading without items can only be known after
// the last row.
struct presence
{
    bool heading95 = false, item95 = false, heading96 = false, item96 = false;
};

void closing_checks(writer& w, const presence& p)
{
    if (p.heading95 && !p.item95) w.problem("Post 95 bestaat, maar bevat geen stelposten.");
    if (p.heading96 && !p.item96) w.problem("Post 96 bestaat, maar bevat geen bijdragen.");
}

struct fixed_tail
{
    const char* text;
    const char* sub_heading; // with its number element and number
    const char* sub_number_element;
    const char* sub_number;
};

// The last return stands for 94 without testing it, so callers must pass one of the three 91
// numbers or a number in 92 to 94. The 91 numbers have no sub-heading of their own, hence the null
// pointers.
fixed_tail fixed_of(const std::string& number)
{
    if (number == "918870") return {"Korting", nullptr, nullptr, nullptr};
    if (number == "918880") return {"Overige eenmalige kosten", nullptr, nullptr, nullptr};
    if (number == "919990") return {"Totaal eenmalige kosten", nullptr, nullptr, nullptr};
    if (number.rfind("92", 0) == 0)
        return {"Uitvoeringskosten", "dl22.staart.2cijfer.uk", "dl22.staart.nr2.uk", "92"};
    if (number.rfind("93", 0) == 0)
        return {"Algemene kosten", "dl22.staart.2cijfer.ak", "dl22.staart.nr2.ak", "93"};
    return {"Winst en risico", "dl22.staart.2cijfer.wr", "dl22.staart.nr2.wr", "94"};
}

// Runs once for each fixed item, so in format 1.71 every 92, 93 or 94 item is preceded by its own
// heading.
void sub_heading(xml::node part, const fixed_tail& f)
{
    if (!f.sub_heading) return;
    xml::node h = part.append_element(f.sub_heading);
    h.append_element(f.sub_number_element).append_text(f.sub_number);
    h.append_element("romptekst").append_text(f.text);
}

// Format 1.5 has no fixed items: there "929990" takes the ordinary route through tail_group and
// postresultaatsverpl.
bool is_fixed_tail(const writer& w, const std::string& number)
{
    if (!w.v171) return false;
    return number == "918870" || number == "918880" || number == "919990" ||
           number.rfind("92", 0) == 0 || number.rfind("93", 0) == 0 || number.rfind("94", 0) == 0;
}

// The description comes from fixed_of and not from the row, so whatever text the user gave this
// item is left out.
void staartpost91929394(writer& w, xml::node part)
{
    const std::string number = post_of(w.r());
    const fixed_tail f = fixed_of(number);
    sub_heading(part, f);
    // Agreements and call-off orders settle these items as a percentage from calcperc. For the
    // other kinds the unit is EUR and the quantity is left open, marked with xsi:nil so that the
    // empty element is explicit.
    const bool ro = w.agreement() || w.call_off();
    xml::node item = part.append_element(el_post(w));
    item.append_element(el_postnr(w)).append_text(number);
    item.append_element("romptekst").append_text(f.text);
    item.append_element(el_eenheid(w)).append_text(ro ? "%" : "EUR");
    xml::node q = item.append_element(el_hoeveelheid(w));
    q.set_attribute("kenmerk", ro ? "" : "N");
    if (ro)
        q.append_text(
            w.number(number.rfind("91", 0) == 0 ? -w.r().calcperc : w.r().calcperc, number));
    else
        q.set_xsi_attribute("nil", "true");
}

// Names the group element around one tail item. In a statement the 91 to 94 and 96 groups drop the
// suffix, but the 95 group keeps it.
std::string tail_group(const writer& w, const std::string& fam)
{
    const std::string& s = w.item_suffix;
    const bool st = w.statement();
    if (fam == "91") return "dl22.staart.6cijfer.ek" + (st ? std::string() : s);
    if (fam == "92" || fam == "93" || fam == "94")
        return "dl22.staart.6cijfer" + (st ? std::string() : s);
    if (fam == "95") {
        // The open notice is tested here, ahead of the general notice test, because it satisfies
        // both and must get the suffix instead of .nvi.
        if (st || w.agreement() || w.notice_open()) return "dl22.staart.6cijfer.stelpost" + s;
        if (w.notice()) return "dl22.staart.6cijfer.stelpost.nvi";
        return "dl22.staart.6cijfer.stelpost";
    }
    if (w.call_off()) return "dl22.staart.6cijfer.bijdrage.ro";
    if (st) return "dl22.staart.6cijfer.bijdrage";
    return "dl22.staart.6cijfer.bijdrage" + s;
}

// The settlement code of a bid-form or tail row.
std::string kenmerk_of(const row& r)
{
    // A code on the row itself goes first. Without one, "950010" gives "V", any other tail number
    // such as "910010" gives "N", and body items give "V".
    if (!r.code_hvh.empty()) return r.code_hvh;
    const std::string n = post_of(r);
    if (n.rfind("95", 0) == 0) return "V";
    return n.rfind('9', 0) == 0 ? "N" : "V";
}

} // namespace

void posten(writer& w, xml::node part)
{
    // Counted beforehand, because the loop below must know at the head row whether more rows at
    // position "00" belong to the post. A count of 1 leaves the post out, 2 lets it through.
    std::map<std::string, int> text_rows;
    for (const row& r : w.rows)
        if (r.bestekdeel == "23" && position_of(r) == "00") ++text_rows[post_of(r)];
    std::optional<xml::node> group;
    bool zero_seen = false;
    for (std::size_t i = 0; i < w.rows.size(); ++i) {
        const row& r = w.rows[i];
        // head_row() has to be tested first: it rules out an empty indicatief, so that reading its
        // first character is valid.
        if (!head_row(r) || r.indicatief[0] >= '9') continue;
        w.cur = i;
        if (is_heading(r)) {
            // A heading ends the group, so the next item opens a new element behind the heading
            // and needs a zero item of its own.
            group.reset();
            zero_seen = false;
            posttussenhoofd(w, part);
            continue;
        }
        if (text_rows[post_of(r)] <= 1) continue;
        if (is_zero(r)) {
            group = part.append_element("dl22.resultaatsverpl" + w.item_suffix);
            zero_seen = true;
        } else {
            // A follow-up item without a zero item gets a group so that it is not lost. Outside a
            // notice it is also reported, and zero_seen stays false, so the next such item is
            // reported as well.
            if (!group) group = part.append_element("dl22.resultaatsverpl" + w.item_suffix);
            if (!w.notice() && !zero_seen)
                w.problem("Post " + post_of(r) + " heeft geen nulpost.");
        }
        w.cur = i;
        postresultaatsverpl(w, *group);
    }
}

void staartposten(writer& w, xml::node part)
{
    presence p;
    for (std::size_t i = 0; i < w.rows.size(); ++i) {
        const row& r = w.rows[i];
        if (!head_row(r) || r.indicatief[0] != '9') continue;
        const std::string fam = family(r);
        // Text comparison on two characters: leaves out 97, 98 and 99 besides 90, while the single
        // "9" heading sorts before "97" and passes.
        if (fam >= "97" || fam == "90") continue;
        w.cur = i;
        if (is_heading(r)) {
            if (fam == "95") p.heading95 = true;
            if (fam == "96") p.heading96 = true;
            posttussenhoofd(w, part);
            continue;
        }
        const std::string number = post_of(r);
        // Must come before the grouping below, as fixed items are written straight into the part
        // without a group element.
        if (is_fixed_tail(w, number)) {
            staartpost91929394(w, part);
            continue;
        }
        if (fam == "95") {
            p.item95 = true;
            // The heading has to come before its items in row order; each 95 item met without it
            // adds a problem line.
            if (!p.heading95 && !w.notice()) w.problem("Post 95 ontbreekt.");
        }
        if (fam == "96") p.item96 = true;
        xml::node group = part.append_element(tail_group(w, fam));
        w.cur = i;
        postresultaatsverpl(w, group);
    }
    closing_checks(w, p);
    // A notice ends with its last item and gets no total line or signature block.
    if (w.notice()) return;
    xml::node end = part.append_element("dl22.staart.eindtekst");
    end.append_element("em").append_text("Aannemingssom, de omzetbelasting niet inbegrepen");
    end.append_element("br");
    end.append_element("br");
    end.append_text("Gedaan te ");
    end.append_element("br");
    end.append_element("br");
    end.append_text("de " + std::string(85, '.') + " 20" + std::string(5, '.'));
    end.append_element("br");
    end.append_element("br");
    end.append_text("De inschrijver(s),");
}

void inschrijvingsstaat(writer& w, xml::node part)
{
    for (std::size_t i = 0; i < w.rows.size(); ++i) {
        const row& r = w.rows[i];
        if (!head_row(r) || r.indicatief[0] >= '9') continue;
        w.cur = i;
        const std::string body = text::left(plain(r), 50);
        if (is_heading(r)) {
            xml::node h = part.append_element("dl22.bpost.tussenhoofd");
            h.append_element("dl22.bpost.tussenhoofdnr")
                .append_text(text::rtrim(text::left(r.indicatief, 4)));
            h.append_element("romptekst").append_text(body);
            // The row right after the heading is taken as its text, whatever it is; a heading on
            // the last row gets an empty text instead of a read past the end.
            tekstsimpel(h.append_element("dl22.tussenhfd.tekst"),
                        i + 1 < w.rows.size() ? plain(w.rows[i + 1]) : std::string());
            continue;
        }
        // The bid form lists zero items only, so follow-up items are passed over.
        if (!is_zero(r)) continue;
        const std::string number = text::rtrim(post_of(r));
        const std::string unit = text::rtrim(r.eenheid);
        xml::node item = part.append_element(w.v171 ? el_ins_post(w) : "ins.stt.bpost.6cijfer.0");
        item.append_element(w.v171 ? el_ins_postnr(w) : "dl22.bpost.nr6.0").append_text(number);
        item.append_element("romptekst").append_text(body);
        xml::node u = item.append_element(w.v171 ? el_ins_eenheid(w) : "dl22.eenheid.res.verpl");
        u.append_text(unit);
        u.set_attribute("eenheidwijzigbaar", "ja");
        // An item in euros has no measured quantity, so its amount goes in that place, or "0.00"
        // when amounts are not wanted. Unit "EUR" with a calcbedrag of 1250 gives "1250.00"; unit
        // "m3" with a hoeveelhd of 12.5 gives "12.50".
        const bool euro = text::upper_ascii(unit).rfind("EUR", 0) == 0;
        xml::node q =
            item.append_element(w.v171 ? el_ins_hoeveelheid(w) : "ins.stt.hoev.res.verpl");
        q.append_text(euro ? (w.amounts ? w.number(r.calcbedrag, number) : "0.00")
                           : w.number(r.hoeveelhd, number));
        q.set_attribute("kenmerk", kenmerk_of(r));
        if (w.amounts)
            item.append_element("ins.stt.totaal.bedrag")
                .append_text(w.number(r.calcbedrag, number));
        if (w.v171 && (w.loc.s_inschr_raamovereenkomst || w.loc.s_overeenkomst))
            item.append_element("behoort.tot.raamovk")
                .append_text(r.inraam == 1   ? "ja"
                             : r.inraam == 3 ? "0"
                                             : "nee");
        // The byte sequence is the euro sign in UTF-8, so a unit written with the sign is reported
        // like one that starts with EUR. The item has already been written; the problem does not
        // remove it.
        if (w.v171 && w.agreement_kinds() && (euro || unit.rfind("\xE2\x82\xAC", 0) == 0))
            w.problem("Post " + number + " is een EUR-post.");
    }
}

void inschrijvingsstaatstaart(writer& w, xml::node part)
{
    presence p;
    for (std::size_t i = 0; i < w.rows.size(); ++i) {
        const row& r = w.rows[i];
        if (!head_row(r) || r.indicatief[0] != '9') continue;
        w.cur = i;
        const std::string fam = family(r);
        const std::string body = plain(r);
        if (is_heading(r)) {
            const std::string n4 = text::rtrim(text::left(r.indicatief, 4));
            std::string text171, e15, nr15;
            if (n4 == "9") {
                text171 = "Staartposten";
                e15 = "dl22.staart.1cijfer";
                nr15 = "dl22.staart.nr1";
            } else if (n4 == "91") {
                text171 = w.agreement_kinds() ? "Korting" : "Eenmalige kosten";
                e15 = "dl22.staart.2cijfer.ek";
                nr15 = "dl22.staart.nr2.ek";
            } else if (fam == "91") {
                text171 = body;
                e15 = "dl22.staart.tussenhfd.ek";
                nr15 = "dl22.staart.tussenhoofdnr.ek";
            } else if (fam == "95") {
                text171 = "Stelposten";
                e15 = "dl22.staart.2cijfer.stelpost";
                nr15 = "dl22.staart.nr2.stelpost";
                p.heading95 = true;
            } else if (fam == "96") {
                text171 = "Bijdragen";
                e15 = "dl22.staart.2cijfer.bijdrage";
                nr15 = "dl22.staart.nr2.bijdrage";
                p.heading96 = true;
            } else {
                // Headings of 92, 93 and 94 end up here; in format 1.71 sub_heading supplies a
                // fixed one in front of each item instead.
                continue;
            }
            xml::node h = part.append_element(w.v171 ? el_ins_post(w) : e15);
            h.append_element(w.v171 ? el_ins_postnr(w) : nr15).append_text(n4);
            h.append_element("romptekst").append_text(w.v171 ? text171 : body);
            continue;
        }
        if (!is_zero(r) || fam < "91" || fam > "96") continue;
        const std::string number = text::rtrim(post_of(r));
        if (w.v171 && (fam == "92" || fam == "93" || fam == "94"))
            sub_heading(part, fixed_of(number));
        if (fam == "95") {
            p.item95 = true;
            if (!p.heading95 && !w.notice()) w.problem("Post 95 ontbreekt.");
        }
        if (fam == "96") {
            p.item96 = true;
            // Stricter than staartposten, which reports a missing heading for 95 only.
            if (!p.heading96 && !w.notice()) w.problem("Post 96 ontbreekt.");
        }
        std::string e15 = "ins.stt.staart.6cijfer.0", nr15 = "dl22.staart.nr6";
        if (fam == "91") {
            e15 += ".ek";
            nr15 = "dl22.staart.nr6.0.ek";
        } else if (fam == "95") {
            e15 += ".stelpost";
            nr15 = "dl22.staart.nr6.0.stelpost";
        } else if (fam == "96") {
            e15 += ".bijdrage";
            nr15 = "dl22.staart.nr6.0.bijdrage";
        }
        xml::node item = part.append_element(w.v171 ? el_ins_post(w) : e15);
        item.append_element(w.v171 ? el_ins_postnr(w) : nr15).append_text(number);
        item.append_element("romptekst").append_text(body);
        // Format 1.5 has a separate element for the percentage of a contribution.
        if (!w.v171 && fam == "96")
            item.append_element("dl22.staart.bijdrage.percentage")
                .append_text(w.number(r.calcperc, number));
        if (w.v171)
            item.append_element(el_ins_eenheid(w)).append_text(w.agreement_kinds() ? "%" : "EUR");
        else
            item.append_element("dl22.staart.eenheid").append_text("EUR");
        // In format 1.71 a 91 item of an agreement kind is written as a deduction: a calcbedrag of
        // 250 becomes "-250.00", in the quantity and in the total alike.
        const bool negate = w.v171 && fam == "91" && w.agreement_kinds();
        const double amount = negate ? -r.calcbedrag : r.calcbedrag;
        // 95 items carry their amount even when amounts are switched off; the other families need
        // both w.amounts and fold mode "CALC". The total below depends on w.amounts alone, so in
        // another fold mode a 92 item of 300 shows "0.00" as quantity and "300.00" as total.
        const bool carries = (w.amounts && w.loc.fold_mode == "CALC") || fam == "95";
        xml::node q =
            item.append_element(w.v171 ? el_ins_hoeveelheid(w) : "ins.stt.hoev.res.verpl");
        q.append_text(carries ? w.number(amount, number) : "0.00");
        q.set_attribute("kenmerk", w.v171 && w.agreement_kinds() ? "" : kenmerk_of(r));
        if (w.amounts)
            item.append_element("ins.stt.totaal.bedrag").append_text(w.number(amount, number));
    }
    closing_checks(w, p);
}

} // namespace tarnok::raw::rsxw
