#pragma once
// The exchange readers and writers that exist, entered in the document's table of file
// formats: the RAW text files (RSU, NSU, ZSU) and the RAW XML files (RSX, NSX, ZSX, DSX),
// both ways, and the CCB estimates read. They work on the document window that the open
// or save-as names. The KPD bestek database (GBB) is read.

#include "exchange/bill_reader.h"
#include "exchange/drawing_link.h"
#include "exchange/estimate_frame.h"
#include "exchange/forms/application_estimates.h"
#include "exchange/kpd_context.h"
#include "rawexchange/exchange_context.h"

namespace tarnok {

class application;
class backup_host;

void register_exchange_formats(application& app);

// The exchange's context for the application: its session, data folder, licence code,
// the ZSU dialog, the clipboard and the further-part file dialog.
raw::exchange_context exchange_context_of(application& app);

// The KPD readers' context: the temp folder, the source "oaccess"'s driver from the
// registry layer, the installation's KPD password and the text window.
kpd::kpd_context kpd_context_of(application& app);

// The drawing link's context on `window`: the source "oAccess" of the registry layer, the
// window's catalogue insertion and link-file dialog, the undo switch.
estimates::drawing_context drawing_context_of(application& app, backup_host& window);

} // namespace tarnok
