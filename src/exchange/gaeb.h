#pragma once
// GAEB 90 bills and offers: `imp_d83` reads a D83 bill (sections, items, quantities and
// texts, code page 850) into the new estimate of the window that opens it; `exp_d84`
// writes the priced items of the open estimate as a D84 offer (unit prices and section
// totals, 80-character records with a running counter). The bill's ordinal numbers live
// in the items' `postext`, their item flags in the column `d831`, from which the offer
// writes them back.

#include "exchange/estimate_frame.h"

#include <filesystem>

namespace xbase {
class table;
}

namespace tarnok {

class backup_host;

namespace estimates {

// The fields of a document opened from a D83 bill, added to `t` with its tags kept: the
// bill's item flags (`d831`) and ordinal numbers (`postext`).
void add_d83_fields(xbase::table& t);

// Fills the window's document table and its settings records. False, with nothing of the
// bill kept, after "Dit is geen D83-bestand." (a file that cannot be read or holds no
// section or item) or "De D83-hoeveelhedenstaat heeft meer onderdelen dan de nummering
// toelaat." (a group beyond the numbering).
bool imp_d83(backup_host& window, const estimate_settings& settings,
             const std::filesystem::path& file);

// Writes the offer under exactly `target`. False, with nothing written, when a value is
// negative or wider than its field (the message names the item), or the file cannot be
// written.
bool exp_d84(backup_host& window, const std::filesystem::path& target);

} // namespace estimates
} // namespace tarnok
