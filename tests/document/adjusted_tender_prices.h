#pragma once
// "Inschrijfprijzen aanpassen" chosen on the calculation page of a document's properties and
// OK pressed: from then on an item's tender price follows its build-up.

#include "calculation_properties_ok.h"

#include <string>

inline void adjust_tender_prices(xbase::table& doc, tarnok::locals& l,
                                 tarnok::calc_interface& calc, tarnok::master_data& data,
                                 const std::string& originalfilename)
{
    calculation_properties_ok(doc, l, calc, data, originalfilename,
                              [](tarnok::calculation_properties& p) { p.iscalcauto = 2; });
}
