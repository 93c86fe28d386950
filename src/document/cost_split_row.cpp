#include "document/cost_split_row.h"

#include "app/procedures/questions.h"
#include "document/document_table.h"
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
    const std::string sixth = text::substr(indicatief, 6, 1);
    return !sixth.empty() && sixth != " ";
}

// A variation item may be split only when none of its rows is unvaried; "*" marks the
// new row as part of the variation.
bool variation_of(xbase::table& t, const std::string& key, std::string& variation)
{
    if (part_of(t) != "23" || !t.has_field("versie_rb") ||
        text::alltrim(field(t, "versie_rb")) != "*")
        return true;
    const xbase::position_guard keep(t);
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

} // namespace

bool add_cost_split_row(xbase::table& doc, const std::string& number, const std::string& name)
{
    xbase::table& t = doc;
    const std::string part = part_of(t), key = field(t, "indicatief");
    if ((part == "23" && !is_item(key)) || part == "29" ||
        (part == "27" && text::alltrim(key).empty()))
        return false;
    std::string variation;
    if (!variation_of(t, key, variation)) return false;
    const std::string wpakket =
        part == "27" ? text::left(field(t, "wpakket"), 3) + number : number;
    t.append_blank();
    t.set("bestekdeel", xbase::value(std::string(part == "27" ? "27" : "23")));
    t.set("indicatief", xbase::value(text::left(key, 6) + "FF"));
    t.set("regelnr", xbase::value(1.0));
    const std::pair<const char*, std::string> values[] = {
        {"wpakket", wpakket}, {"tekstrtf", name}, {"tekst", name},
        {"aard_regel", "9"},  {"code_aanw", "9"}, {"versie_rb", variation}};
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
    if (!kind.empty()) {
        const xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip()) {
            if (t.recno() == here || part_of(t) != part ||
                item_number(field(t, "indicatief")) != item ||
                position_code(field(t, "indicatief")) != "FF" ||
                (part == "27" && text::left(field(t, "wpakket"), 3) != package3))
                continue;
            if (centre(t) == mine && text::alltrim(field(t, "hoofdcode")) == kind)
                return "Deze combinatie kostenplaats - kostensoort bestaat al.";
        }
    }
    t.set("hoofdcode", xbase::value(kind));
    return {};
}

} // namespace tarnok::document
