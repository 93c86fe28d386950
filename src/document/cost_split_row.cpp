/*
 * Adds a cost-split row to an item or claim, and stores a cost kind, amount or percentage in the
 * current split row. Split rows carry the first six key characters of their item with position
 * code "FF"; the amount they share is found through the item's "00" rows. In a split row
 * `hoeveelhd` holds the amount and `prijs` the percentage, and storing one also computes the
 * other. The store functions check the other split rows before they write, and return a message on
 * refusal or an empty text on success. They depend on the table's current row, which the look-ups
 * therefore restore.
 */
#include "document/cost_split_row.h"

#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok::document {

namespace {

std::string field(const xbase::table& t, const char* name)
{
    return t.get(name).as_string();
}

std::string part_of(const xbase::table& t)
{
    return text::alltrim(field(t, "bestekdeel"));
}

// An item, not a heading: its sixth key character is not blank.
bool is_item(const std::string& indicatief)
{
    // A key shorter than six characters gives an empty text and counts as a heading.
    const std::string sixth = text::substr(indicatief, 6, 1);
    return !sixth.empty() && sixth != " ";
}

// A variation item may be split only when none of its rows is unvaried; "*" marks the
// new row as part of the variation.
bool variation_of(xbase::table& t, const std::string& key, std::string& variation)
{
    // Only part 23 rows marked "*" are checked; for others `variation` stays as it was passed in.
    if (part_of(t) != "23" || !t.has_field("versie_rb") ||
        text::alltrim(field(t, "versie_rb")) != "*")
        return true;
    const xbase::position_guard keep(t);
    // One row of the same item with a blank `versie_rb` is enough to refuse.
    for (t.go_top(); !t.eof(); t.skip())
        if (part_of(t) == "23" && text::left(field(t, "indicatief"), 6) == text::left(key, 6) &&
            text::alltrim(field(t, "versie_rb")).empty()) {
            xakkoord("Aan deze bestekswijziging kunnen geen kostenverdelingsregels "
                     "toegevoegd worden.",
                     "Toevoegen", 64);
            return false;
        }
    variation = "*";
    return true;
}

double number(const xbase::table& t, const char* name)
{
    // A field the table lacks counts as 0.
    return t.has_field(name) ? t.get(name).as_number() : 0;
}

std::string split_noun(const std::string& part)
{
    return part == "27" ? "extra declaratie" : "bestekspost";
}

// The amount the cost-split rows of the current row's item (or claim) share.
double split_base(xbase::table& t, bool calculation_module)
{
    const std::string part = text::rtrim(field(t, "bestekdeel"));
    const std::string item = text::left(field(t, "indicatief"), 6);
    const xbase::position_guard keep(t);
    if (part == "27") {
        // Claims with the same key are told apart by the first three characters of `wpakket`.
        const std::string group = text::left(field(t, "wpakket"), 3);
        if (!seek_row(t, "27" + item + "00")) return 0;
        for (; !t.eof(); t.skip()) {
            if (field(t, "indicatief") != item + "00") return 0;
            if (text::left(field(t, "wpakket"), 3) != group) continue;
            // Price and quantity are read from the row after the first one of the sequence: 12.50
            // times 4 gives 50.00.
            t.skip();
            if (t.eof()) return 0;
            return text::round(number(t, "prijs") * number(t, "hoeveelhd"), 2);
        }
        return 0;
    }
    // Without a "00" row the base is 0, and `store_cost_split_amount` then refuses any amount that
    // lifts the total above 0.
    if (!seek_row(t, part + item + "00")) return 0;
    if (text::rtrim(field(t, "code_hvh")) == "O" && !calculation_module) return 0;
    const double a = number(t, "admibedrag");
    return item.starts_with("95") ? a : text::round(a, 2);
}

// Sum of a field over the other cost-split rows of the item (claim: of its group).
double other_splits(xbase::table& t, const char* name)
{
    const std::string part = text::rtrim(field(t, "bestekdeel")), key = field(t, "indicatief");
    const long here = t.recno();
    const std::string group = text::left(field(t, "wpakket"), 3);
    const xbase::position_guard keep(t);
    double sum = 0;
    // The loop compares the whole key with that of the current row, so the sum works only from a
    // split row; from another position code it ends at once with 0.
    if (!seek_row(t, part + text::left(key, 6) + "FF")) return 0;
    for (; !t.eof(); t.skip()) {
        if (text::rtrim(field(t, "bestekdeel")) != part || field(t, "indicatief") != key) break;
        // The row's old value is left out, because the caller adds the new one.
        if (t.recno() == here) continue;
        if (part == "27" && text::left(field(t, "wpakket"), 3) != group) continue;
        sum += number(t, name);
    }
    return sum;
}

} // namespace

bool add_cost_split_row(xbase::table& doc, const std::string& number, const std::string& name)
{
    xbase::table& t = doc;
    const std::string part = part_of(t), key = field(t, "indicatief");
    // Headings of part 23, part 29 and claims with a blank key are refused without a message; the
    // refusal in `variation_of` does show one.
    if ((part == "23" && !is_item(key)) || part == "29" ||
        (part == "27" && text::alltrim(key).empty()))
        return false;
    std::string variation;
    if (!variation_of(t, key, variation)) return false;
    // Put together before the append, which makes the new row current. Claim "001" with centre
    // "4100" gives "0014100".
    const std::string wpakket =
        part == "27" ? text::left(field(t, "wpakket"), 3) + number : number;
    t.append_blank();
    t.set("bestekdeel", xbase::value(std::string(part == "27" ? "27" : "23")));
    t.set("indicatief", xbase::value(text::left(key, 6) + "FF"));
    t.set("regelnr", xbase::value(1.0));
    const std::pair<const char*, std::string> values[] = {
        {"wpakket", wpakket}, {"tekstrtf", name}, {"tekst", name},
        {"aard_regel", "9"},  {"code_aanw", "9"}, {"versie_rb", variation}};
    // Fields the table lacks are passed over, so the name lands in `tekstrtf`, `tekst` or both.
    for (const auto& [field_name, v] : values)
        if (t.has_field(field_name)) t.set(field_name, xbase::value(v));
    return true;
}

std::string store_cost_kind(xbase::table& doc, const std::string& kind)
{
    xbase::table& t = doc;
    // The centre's number, in part "27" after the claim's three-digit sequence.
    auto centre = [](const xbase::table& row) {
        const std::string p = field(row, "wpakket");
        return text::alltrim(part_of(row) == "27" ? text::substr(p, 4) : p);
    };
    const std::string mine = centre(t), part = part_of(t),
                      item = item_number(field(t, "indicatief"));
    const std::string package3 = text::left(field(t, "wpakket"), 3);
    const long here = t.recno();
    // An empty kind is not checked, so one centre may have several rows without a kind. The guard
    // ends with this block, so the write below falls on the original row again.
    if (!kind.empty()) {
        const xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip()) {
            if (t.recno() == here || part_of(t) != part ||
                item_number(field(t, "indicatief")) != item ||
                position_code(field(t, "indicatief")) != "FF" ||
                (part == "27" && text::left(field(t, "wpakket"), 3) != package3))
                continue;
            // `kind` is compared as passed with the trimmed field, so a kind with blanks around it
            // would not match.
            if (centre(t) == mine && text::alltrim(field(t, "hoofdcode")) == kind)
                return "Deze combinatie kostenplaats - kostensoort bestaat al.";
        }
    }
    t.set("hoofdcode", xbase::value(kind));
    return {};
}

std::string store_cost_split_amount(xbase::table& doc, double amount, bool calculation_module)
{
    xbase::table& t = doc;
    const std::string part = text::rtrim(field(t, "bestekdeel"));
    const double base = split_base(t, calculation_module);
    // Reaching the base exactly is allowed: 600 beside 400 fits 1000, 600.01 does not.
    if (amount + other_splits(t, "hoeveelhd") > base)
        return "Het totaal van de budgetregels wordt groter dan het bedrag van de " +
               split_noun(part);
    // 100 of 300 gives 33.333; a base of 0 gives 0 instead of a division by zero.
    const double pct = base != 0 ? text::round(amount / base * 100, 3) : 0;
    t.set("hoeveelhd", xbase::value(amount));
    t.set("prijs", xbase::value(pct));
    // `perc1` takes the first percentage stored and keeps it as long as it is not 0.
    if (part == "23" && number(t, "perc1") == 0) t.set("perc1", xbase::value(pct));
    return {};
}

std::string store_cost_split_percentage(xbase::table& doc, double percentage)
{
    xbase::table& t = doc;
    const std::string part = text::rtrim(field(t, "bestekdeel")), key = field(t, "indicatief");
    // Percentages are checked against the item amount; the amounts follow them. A refused
    // value leaves the table as it was; a stored one where the look-up left its order.
    xbase::position_guard keep(t);
    // The inner guard brings the table back to the split row, whose record number and `wpakket`
    // are read next.
    const double base = [&] {
        const xbase::position_guard k(t);
        if (!seek_row(t, part + text::left(key, 6) + "00")) return 0.0;
        return text::round(number(t, "admibedrag"), 2);
    }();
    double own = text::round(base / 100 * percentage, 2);
    double amounts = own, percentages = percentage;
    const long here = t.recno();
    // The claims of one day share their key: a claim's lines are those of its sequence.
    const std::string sequence = text::left(field(t, "wpakket"), 3);
    if (seek_row(t, part + key)) {
        for (; !t.eof(); t.skip()) {
            if (text::rtrim(field(t, "bestekdeel")) != part || field(t, "indicatief") != key)
                break;
            if (t.recno() == here) continue;
            if (part == "27" && text::left(field(t, "wpakket"), 3) != sequence) continue;
            amounts += number(t, "hoeveelhd");
            percentages += number(t, "prijs");
        }
    }
    // The walk has moved the table, and the writes below must fall on the split row.
    t.go(here);
    // Without an item amount only the percentages can be limited, and the amount stored is 0.
    if (base == 0 && percentages > 100)
        return "Het totaal van de budgetregels wordt groter dan 100%";
    if (base == 0) own = 0;
    // A negative base is exceeded downwards: -110 goes beyond -100.
    if (base != 0 && ((base >= 0 && amounts > base) || (base < 0 && amounts < base))) {
        if (text::round(percentages, 3) != 100)
            return "Het totaal van de budgetregels wordt groter dan het bedrag van de " +
                   split_noun(part);
        // At 100% in all, the excess is treated as rounding and taken off this row: 200 split as
        // 33.333, 33.333 and 33.334 gives 66.67 three times, 0.01 too much, so this row gets
        // 66.66.
        own += base - amounts;
    }
    t.set("prijs", xbase::value(percentage));
    if (part == "23" && number(t, "perc1") == 0) t.set("perc1", xbase::value(percentage));
    t.set("hoeveelhd", xbase::value(text::round(own, 2)));
    keep.dismiss();
    return {};
}

} // namespace tarnok::document
