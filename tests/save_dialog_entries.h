#pragma once
// The entries (description|patterns) the file dialog's save code offers for a document.

#include <string>

namespace save_dialog_entries {

inline const std::string bst = "Bestek|*.bst", oud = "Bestek (Oud formaat)|*.bst",
                         zpd = "Sjabloon|*.zpd", nsx = "NSX-bestand (Nota van Inlichtingen)|*.nsx",
                         rsx = "RSX-bestand (RAW Uitwisselformaat)|*.rsx",
                         dsx = "DSX-bestand (RAW Uitwisselformaat)|*.dsx",
                         zsx = "ZSX-bestand (Zelfstandinge Inschrijvingsstaat)|*.zsx",
                         zsu = "ZSU-bestand (Zelfstandinge Inschrijvingsstaat)|*.zsu",
                         xls = "Excel-sheet|*.xls";

} // namespace save_dialog_entries
