#include "app/procedures/catalogue_codes.h"
#include "app/settings/rawglobals.h"
#include "document/normalise.h"
#include "platform/xbase/table.h"

#include <exception>

namespace tarnok {

normalise_context normalise_context_of(const rawglobals* g, const document_settings& settings)
{
    normalise_context c;
    if (g) {
        c.iscalcvrijdeel = g->iscalcvrijdeel;
        c.defaultcode_aanw = g->defaultcode_aanw;
        if (!g->versie.empty()) c.program_version = g->versie;
    }
    // Without it the type record, the standard tail items and the fixed paragraphs of a
    // window's document are never refreshed from the general bestek file.
    const search_folders folders = search_of(settings);
    for (const std::string& name : {abb_bestek(folders), abb_bestek_d(folders)}) {
        const auto found = find_on_search_path(name, folders);
        if (!found) continue;
        // As for the type record of a save: a file that reads as no table counts as absent.
        try {
            xbase::open_options o;
            o.read_only = true;
            o.ignore_index = true;
            xbase::table::open(*found, o);
        } catch (const std::exception&) {
            continue;
        }
        c.general_file = *found;
        break;
    }
    return c;
}

normalise_result normalise_open_document(xbase::session& s, document_host& host, locals& l,
                                         const document_settings& settings, calc_interface& calc,
                                         const rawglobals* global)
{
    return testbestek(s, host, l, settings, calc, normalise_context_of(global, settings), false,
                      true);
}

} // namespace tarnok
