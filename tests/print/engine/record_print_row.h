#pragma once
// The print table's row of a document table's current record, as the document holds it,
// naming the record so that the engine answers on it.

#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "print/engine/print_rows.h"

namespace tarnok {

inline print_row print_row_of(const xbase::table& t)
{
    auto str = [&](const char* f) {
        return t.has_field(f) ? t.get(f).as_string() : std::string();
    };
    auto num = [&](const char* f) { return t.has_field(f) ? t.get(f).as_number() : 0.0; };
    print_row r;
    r.bestekdeel = text::rtrim(str("bestekdeel"));
    r.indicatief = text::rtrim(str("indicatief"));
    r.regelnr = num("regelnr");
    r.tekstrtf = str("tekstrtf");
    r.tekst = str("tekst");
    r.eenheid = str("eenheid");
    r.aard_regel = str("aard_regel");
    r.hoofdcode = str("hoofdcode");
    r.code_hvh = str("code_hvh");
    r.wpakket = str("wpakket");
    r.prod_norm = str("prod_norm");
    r.hoeveelhd = num("hoeveelhd");
    r.calcbedrag = num("calcbedrag");
    r.prijs = num("prijs");
    r.aant_norm = num("aant_norm");
    r.btw = int(num("btw"));
    r.code_aanw = text::rtrim(str("code_aanw"));
    r.opmaakcode = text::rtrim(str("opmaakcode"));
    r.versie_rb = text::rtrim(str("versie_rb"));
    r.calcperc = num("calcperc");
    r.admibedrag = num("admibedrag");
    r.insbedrag = num("insbedrag");
    r.defi_inh = str("defi_inh");
    r.postext = str("postext");
    r.inraam = int(num("inraam"));
    r.hvrtarief = num("hvrtarief");
    r.prod_kader = num("prod_kader");
    r.perc1 = num("perc1");
    r.perc2 = num("perc2");
    r.perc3 = num("perc3");
    r.calcset = num("calcset");
    r.level = num("level");
    r.werksoort = num("werksoort");
    r.recno = t.recno();
    return r;
}

} // namespace tarnok
