#pragma once
// The procedures that the import dialog's modules name, and the dialog's module table
// over them: each runs on the import environment as it stands when OK is pressed.

#include "imports/forms/frmimporteermisset.h"
#include "imports/import_env.h"

#include <functional>
#include <map>
#include <string>

namespace tarnok {

using import_procedure = bool (*)(const import_env&, double set);

const std::map<std::string, import_procedure>& import_procedures();

import_modules modules_over(std::function<import_env()> env);

} // namespace tarnok
