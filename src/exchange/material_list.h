#pragma once
// `imp_materiaallijst`: a material list (XML, root `zp-tarnok`, `element` children with
// `code`, `hoeveelheid` and an optional `productie`) that another application writes for
// one item, turned into build-up lines priced from the master elements. The calculation
// pastes them (`calc.invoegenmateriaallijst`).

#include "calc/outside_readers.h"

namespace tarnok::estimates {

class exchange_outside_readers : public outside_readers
{
public:
    std::optional<material_list> imp_materiaallijst(const std::string& file, double item_quantity,
                                                    double calcset, master_data& data) override;
    bool imp_excel(xbase::session& s, const std::string& alias, const std::string& file,
                   double calcset, master_data& data) override;
};

} // namespace tarnok::estimates
