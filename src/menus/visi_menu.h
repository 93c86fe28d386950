#pragma once
// The VISI pad (12, "Z&P VISI", only with the VISI plug-in: a click opens the VISI screen)
// and the VISI toolbar (new transaction, print list, refresh), whose states the VISI
// screen drives.

#include "menus/kelm.h"

#include <string>

namespace tarnok {

// Builds the toolbar's buttons, disabled, and registers pad 12's command; the pad itself
// is made by the builder only when the plug-in is configured.
void add_visi_menu(kelm& k);

// build true makes the buttons; false sets every button's enabled state and, when enabled,
// enables "Bericht" and "Transactiediagram" only with a transaction number.
void toolbar_visi(kelm& k, bool build, bool enabled, const std::string& transaction = {});

} // namespace tarnok
