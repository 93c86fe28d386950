/*
 * Turns element and link rows into lists of field names and values, and appends them to `tari` and
 * `pm`. Each row is tested against the field widths before it is appended; one that does not fit
 * is counted in `skipped`, which run_import reports at the end. Lookups move the record position
 * of `tari`, and set_price writes at that position.
 */
#include "imports/set_writer.h"

#include "document/master_data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"

namespace tarnok {

bool fits(const xbase::table& t, const row_values& values)
{
    for (const auto& [name, v] : values) {
        const int i = t.field_index(name);
        // Fields the table lacks and values that are not numbers cannot fail the test.
        if (i < 0 || v.kind() != xbase::value_kind::number) continue;
        const xbase::field_def& f = t.field(i);
        if (f.type != xbase::field_type::numeric && f.type != xbase::field_type::floating)
            continue;
        // The number is formatted as the field would hold it, and asterisks mean overflow: 1234567
        // does not go into a width of 6.
        if (text::str(v.as_number(), f.width, f.decimals).find('*') != std::string::npos)
            return false;
    }
    return true;
}

void append_row(xbase::table& t, const row_values& values)
{
    // The blank row comes first, so fields that `values` does not name keep their blank contents.
    t.append_blank();
    for (const auto& [name, v] : values)
        if (const int i = t.field_index(name); i >= 0) t.set(i, v);
}

row_values values_of(double set, const element_row& e)
{
    row_values v = {{"calcset", set},
            {"nivo", e.level},
            {"elementsoo", e.level},
            {"nummer", e.number},
            {"opmerking", e.description},
            {"eenheid_c", e.unit},
            {"bedrag", e.bedrag},
            {"bedragex", e.bedragex},
            {"opslag", e.opslag},
            {"hoeveelhd", e.hoeveelhd},
            {"kop", e.kop},
            {"type", e.type}};
    // A zero here means not given: the field is left out of the list, so it is neither tested nor
    // written.
    if (e.pr_intern != 0) v.emplace_back("pr_intern", e.pr_intern);
    if (e.btw_code != 0) v.emplace_back("btw_code", e.btw_code);
    if (e.prijsindex != 0) v.emplace_back("prijsindex", e.prijsindex);
    if (!e.datum.empty()) v.emplace_back("datum", e.datum);
    return v;
}

row_values values_of(double set, const link_row& l)
{
    // Both ends of the link get the same set number, so a composite refers to components of its
    // own set.
    row_values v = {{"calcset", set},           {"nivo", l.level},
                    {"elementsoo", l.level},    {"wpakket", l.composite},
                    {"tcalcset", set},          {"tnivo", l.component_level},
                    {"tarief", l.component},    {"hoeveelhd", l.hoeveelhd},
                    {"productie", l.productie}, {"hvrtarief", l.hvrtarief}};
    // Left as the blank row has them unless given.
    if (l.omr_factor != 0) v.emplace_back("omr_factor", l.omr_factor);
    if (l.prod_kader != 0) v.emplace_back("prod_kader", l.prod_kader);
    if (!l.description.empty()) v.emplace_back("opmerking", l.description);
    return v;
}

set_writer::set_writer(const import_env& env, double set) : env_(env), set_(set) {}

bool set_writer::exists(const std::string& level, const std::string& number)
{
    // Padding makes the key as long as the stored number: "12   345" gets 14 blanks to reach 22.
    return env_.lookup.zoekelement(set_, level, text::padr(number, 22));
}

void set_writer::insert(const element_row& e)
{
    xbase::table& tari = env_.s.get("tari");
    const row_values v = values_of(set_, e);
    // Testing before the append keeps a rejected element from leaving a blank row behind.
    if (!fits(tari, v)) {
        ++skipped;
        return;
    }
    append_row(tari, v);
}

void set_writer::link(const link_row& l)
{
    xbase::table& pm = env_.s.get("pm");
    const row_values v = values_of(set_, l);
    if (!fits(pm, v)) {
        ++skipped;
        return;
    }
    append_row(pm, v);
}

void set_writer::set_price(const std::string& level, const std::string& number, double price)
{
    // This puts `tari` on the element, so it must precede the writes below; an element not found
    // is passed over uncounted.
    if (!exists(level, number)) return;
    xbase::table& tari = env_.s.get("tari");
    if (!fits(tari, {{"bedrag", price}})) {
        ++skipped;
        return;
    }
    tari.set("bedrag", price);
    tari.set("bedragex", price);
}

} // namespace tarnok
