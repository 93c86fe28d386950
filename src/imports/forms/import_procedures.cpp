/*
 * Maps procedure names to functions and wraps each in a closure that takes only the set number,
 * the form the dialog calls.
 */
#include "imports/forms/import_procedures.h"

#include "imports/archidat.h"
#include "imports/publisher/publisher_imports.h"
#include "imports/tariff_imports.h"

namespace tarnok {

const std::map<std::string, import_procedure>& import_procedures()
{
    static const std::map<std::string, import_procedure> m = {
        {"imp_ibis", imp_ibis},
        {"imp_nre", imp_nre},
        {"imp_wavin", imp_wavin},
        {"imp_lorviktarieven", imp_lorviktarieven},
        {"imp_elsevier", imp_elsevier},
        {"impxcalcstam", impxcalcstam},
        {"impxcalcwpstam", impxcalcwpstam},
        {"imp_hespertarieven", imp_hespertarieven},
        {"imp_rvldtarieven", imp_rvldtarieven},
        {"imp_rvldwerkpakketten", imp_rvldwerkpakketten},
        {"imp_archidat", imp_archidat},
    };
    return m;
}

import_modules modules_over(std::function<import_env()> env)
{
    import_modules m;
    for (const auto& [name, procedure] : import_procedures())
        m[name] = [env, procedure = procedure](double set) { procedure(env(), set); };
    return m;
}

} // namespace tarnok
