#pragma once
// `imp_gwwcalc`: a KPD estimate database (GCB) read into the new estimate of the window
// that opens it: items with their texts and prices, their chains of links as build-up
// lines, tail items and the total of one-off costs. The file is only read, through a copy
// in the temp folder that goes on every way out.
//
// The tariff list and the layer columns belong to the calculation engine, which the
// window makes after the reader: what the read leaves for it is handed back and applied
// by `apply` once the engine is there.

#include "exchange/kpd_context.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnok {
class calc_interface;
class document_host;
class locals;
} // namespace tarnok

namespace tarnok::kpd {

struct gcb_options
{
    bool metlagen = false;       // INI calc `gcbmetlagen`: layered build-ups
    bool geenvolgnummer = false; // INI calc `gcbgeenvolgnummer`: no sequence suffix
};

// What the engine does after the read: layer columns and levels, the tariff list.
class gcb_engine_steps
{
public:
    struct tariff
    {
        std::string code, text, unit;
        double price = 0;
    };
    struct layer
    {
        long recno = 0;
        int level = 0, status = 0, volgnr = 0;
    };
    std::vector<tariff> tariffs;
    std::vector<layer> layers;
    bool layered = false;

    // Gives the table its layer columns and the read lines their levels, then keeps the
    // tariffs; the document table of `alias` is selected afterwards.
    void apply(xbase::session& s, const std::string& alias, calc_interface& calc) const;
};

// Fills the window's document table. Nothing, after the message "Dit bestand is geen
// leesbare KPD-database.", when the file cannot be opened as a database; a failed step
// is skipped, reading goes on, and the skipped ones are listed in `frmmemo` at the end.
std::optional<gcb_engine_steps> imp_gwwcalc(const kpd_context& c, document_host& window,
                                            tarnok::locals& locals, const std::string& file,
                                            const gcb_options& options);

} // namespace tarnok::kpd
