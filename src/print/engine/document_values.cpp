/*
 * Copies the settings a print job needs out of the document window's state into a plain value.
 */
#include "print/engine/document_values.h"

#include "document/locals.h"

namespace tarnok {

// Fields not assigned here keep what the caller passed in, so a new document setting reaches the
// print only once it has a line in this list.
print_document_values document_values_of(const locals& l, print_document_values v)
{
    // The year goes under another name here; the layout and heading tests compare it with 2005 and
    // 2015.
    v.s_versie = l.jaarversie;
    v.fontsizeoverig = l.fontsizeoverig;
    v.kolommenbstkbreedte = l.kolommenbstkbreedte;
    v.breedtetekstkolom = l.breedtetekstkolom;
    v.s_deelopdracht = l.s_deelopdracht;
    v.s_overeenkomst = l.s_overeenkomst;
    v.s_open = l.s_open;
    v.level = l.level;
    v.admi_isrisicoraam = l.admi_isrisicoraam;
    v.s_totaalbinnen = l.s_totaalbinnen;
    v.s_totaalbuiten = l.s_totaalbuiten;
    v.besteknummer = l.besteknummer;
    v.valuta_short = l.valuta_short;
    v.valuta_koers = l.valuta_koers;
    v.prijs_decimals = l.prijs_decimals;
    v.calc_opslag = l.calc_opslag;
    v.opslagen = l.opslagen;
    v.admi_ondertekeningweekrapport = l.admi_ondertekeningweekrapport;
    v.admi_ondertekeningtermijnstaat = l.admi_ondertekeningtermijnstaat;
    v.admi_ondertekeningafrekenstaat = l.admi_ondertekeningafrekenstaat;
    v.admi_ondertekeningeindafrekening = l.admi_ondertekeningeindafrekening;
    v.admi_hoevdecimalen = l.admi_hoevdecimalen;
    v.valuta_sign = l.valuta_sign;
    return v;
}

} // namespace tarnok
