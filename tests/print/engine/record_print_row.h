/*
 * Fills a print_row from the record a table stands on, pairing field names with members in lists:
 * trimmed texts, texts as stored, then numbers. Two whole numbers and the record number are set
 * last. The table is only read and is not moved, so the caller must put it on the wanted record
 * first.
 */
#pragma once
// The print table's row of a document table's current record, as the document holds it,
// naming the record so that the engine answers on it.

#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "print/engine/print_rows.h"

#include <string>
#include <utility>

namespace tarnok {

inline print_row print_row_of(const xbase::table& t)
{
    // has_field comes before get, so get is not asked for a name the table lacks. A missing field
    // then looks the same in the row as an empty one, and in num below the same as a stored 0.
    auto str = [&](const char* f) {
        return t.has_field(f) ? t.get(f).as_string() : std::string();
    };
    auto num = [&](const char* f) { return t.has_field(f) ? t.get(f).as_number() : 0.0; };
    print_row r;
    using text_field = std::pair<const char*, std::string print_row::*>;
    // Codes without their padding; texts and keys as stored.
    for (const auto& [name, member] :
         {text_field{"bestekdeel", &print_row::bestekdeel}, {"indicatief", &print_row::indicatief},
          {"code_aanw", &print_row::code_aanw}, {"opmaakcode", &print_row::opmaakcode},
          {"versie_rb", &print_row::versie_rb}})
        r.*member = text::rtrim(str(name));
    for (const auto& [name, member] :
         {text_field{"tekstrtf", &print_row::tekstrtf}, {"tekst", &print_row::tekst},
          {"eenheid", &print_row::eenheid}, {"aard_regel", &print_row::aard_regel},
          {"hoofdcode", &print_row::hoofdcode}, {"code_hvh", &print_row::code_hvh},
          {"wpakket", &print_row::wpakket}, {"prod_norm", &print_row::prod_norm},
          {"defi_inh", &print_row::defi_inh}, {"postext", &print_row::postext}})
        r.*member = str(name);
    using number_field = std::pair<const char*, double print_row::*>;
    for (const auto& [name, member] :
         {number_field{"regelnr", &print_row::regelnr}, {"hoeveelhd", &print_row::hoeveelhd},
          {"calcbedrag", &print_row::calcbedrag}, {"prijs", &print_row::prijs},
          {"aant_norm", &print_row::aant_norm}, {"calcperc", &print_row::calcperc},
          {"admibedrag", &print_row::admibedrag}, {"insbedrag", &print_row::insbedrag},
          {"hvrtarief", &print_row::hvrtarief}, {"prod_kader", &print_row::prod_kader},
          {"perc1", &print_row::perc1}, {"perc2", &print_row::perc2},
          {"perc3", &print_row::perc3}, {"calcset", &print_row::calcset},
          {"level", &print_row::level}, {"werksoort", &print_row::werksoort}})
        r.*member = num(name);
    // These two members take whole numbers, so they cannot stand in the list of double members
    // above. The cast cuts the fraction off: 1.9 becomes 1.
    r.btw = int(num("btw"));
    r.inraam = int(num("inraam"));
    // The record number is the table's position and not a field, so it needs no has_field check.
    r.recno = t.recno();
    return r;
}

} // namespace tarnok
