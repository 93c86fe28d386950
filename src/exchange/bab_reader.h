#pragma once
// `imp_gwwbesteksadministratie`: a KPD administration database (BAB) read into the new
// administration of the window that opens it: the items with their amounts, the processed
// day quantities, the extra claims, the work administration, the settings and the header
// lines. The file is only read, through a copy in the temp folder that goes on every way
// out.

#include "exchange/kpd_context.h"

#include <functional>
#include <string>

namespace tarnok {
class admi;
class document_host;
class locals;
} // namespace tarnok

namespace tarnok::kpd {

// What of the administration the read needs: its empty table made (`createadmitable`) and
// its work-report table made (`admi.createwraptable`, with the work administration on).
struct bab_administration
{
    std::function<void()> createadmitable;
    tarnok::admi* admi = nullptr;
};

// Fills the window's document table, its "admi.bwk" and "wrap.bwk" and its settings.
// False, after the message "Dit bestand is geen leesbare KPD-database.", when the file
// cannot be opened as a database; a failed step is skipped, reading goes on, and the
// skipped ones are listed in `frmmemo` at the end.
bool imp_gwwbesteksadministratie(const kpd_context& c, document_host& window,
                                 tarnok::locals& locals, const bab_administration& admi,
                                 const std::string& file);

} // namespace tarnok::kpd
