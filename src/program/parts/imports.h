#pragma once
// The master-data imports in the program: the import dialog `frmimporteermisset` known to
// doform, the command `imp_zpcalculatie` bound, and the start's offer of a calculator
// export handed to the same import; the ERP link's article import as the command
// `imp_kramel` and as the start's IMP_SAP.

namespace tarnok {

class application;
struct startup_hooks;

void register_imports(application& app);
// Chains register_imports after the forms the hooks register already and fills the
// start's `imp_zpcalculatie`.
void add_imports(startup_hooks& hooks);

} // namespace tarnok
