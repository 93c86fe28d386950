#pragma once
// The general, currency and tenderer properties of a document as the properties dialog
// shows and edits them, read from the settings records and `locals`, and what its OK
// writes back: the settings records, the currency of `locals` and the tender form's
// fill-in fields. Widget-free: the dialog fills and reads these values.

#include "document/locals.h"
#include "platform/xbase/table.h"

#include <array>
#include <string>

namespace tarnok {

struct tenderer
{
    std::string naam, gevestigd, kvk, contactpersoon, functie;
};

struct general_properties
{
    std::string omschrijving, besteknummer, netwerk, projectplaats, contactpersoon;
    std::string aanbesteding;      // one of the tender-rules choices
    std::string aanbestedingtekst; // the free text of "Ander"
    std::string munteenheid;       // "Gulden", "Euro" or "Zie tabblad"
    bool euro_in_print = false;    // chkEuro
    // The currency page.
    std::string valuta_long, valuta_short, valuta_sign;
    double valuta_koers = 1;
    int valuta_decimals = 2;
    std::array<tenderer, 3> inschrijvers;
    // As shown at opening.
    std::string oldsoortaanbesteding, oldaanbestedingtekst, oldmunteenheid;
};

// The tender-rules choices, in list order.
inline constexpr std::array<const char*, 7> aanbesteding_choices = {
    "UAR 2001", "UAR EG 1991", "ARW 2004", "ARW 2005", "ARW 2012", "ARW 2016", "Ander"};

// The values at opening; `isvaluta` the currency switch. The table's filter must be clear;
// its current row moves.
general_properties read_general_properties(xbase::table& t, const locals& l, bool isvaluta);

// The OK steps, in the dialog's order. `network_mode`: the Kramel or RVLD mode, whose
// network number or project code is stored.
void write_general(xbase::table& t, locals& l, const general_properties& p, bool network_mode);
// Only when the document holds part "40"; false (nothing written) otherwise.
bool write_tender_form(xbase::table& t, const general_properties& p);
// True when a currency was stored (the caller re-synchronises the scroll bar).
bool write_currency(locals& l, const general_properties& p);
void write_tenderers(xbase::table& t, const locals& l, const general_properties& p);

} // namespace tarnok
