/*
 * Copies the global settings into a plain structure and works out the folders that go with it. An
 * empty folder means that none was chosen, and the two lookup functions fill it in when asked.
 */
#include "document/document_settings.h"

#include "app/settings/rawglobals.h"
#include "platform/files/folders.h"

namespace tarnok {

document_settings document_settings_of(const rawglobals& g)
{
    document_settings s;
    s.ishoeveelhedenonderbouwing3cijfers = g.ishoeveelhedenonderbouwing3cijfers;
    s.issap = g.issap;
    s.meetstaat = g.meetstaat;
    s.isvorda = g.isvorda;
    s.isdirectaccess = g.isdirectaccess;
    s.crowlicentienr = g.crowlicentienr;
    s.geenkeuzenieuwtariefkoppelen = g.geenkeuzenieuwtariefkoppelen;
    s.romptekstenaan = g.romptekstenaan;
    s.isaanwijzingenaan = g.isaanwijzingenaan;
    s.bestektree = g.bestektree;
    s.isadmi3 = g.isadmi3;
    s.isregistratie = g.isregistratie;
    s.isregistratie2 = g.isregistratie2;
    s.afwijkingnietverrekenbaar = int(g.afwijkingnietverrekenbaar);
    // Set, so that the operations that join a file name to it find the run's data folder.
    s.data_folder = g.datadirectory;
    s.search.data = g.datadirectory;
    s.search.bestek = g.bestekdirectory;
    s.search.program = files::program_folder();
    return s;
}

std::filesystem::path data_folder_of(const document_settings& settings)
{
    return settings.data_folder.empty() ? files::data_folder() : settings.data_folder;
}

search_folders search_of(const document_settings& settings)
{
    search_folders f = settings.search;
    // The defaults apply only when all three folders are empty; with one of them set, the others
    // stay as given.
    if (f.data.empty() && f.bestek.empty() && f.program.empty()) f = default_search_folders();
    // Tests the original setting, not `f.data`, which the defaults may just have filled. The
    // settings' own data folder thus wins over the default one.
    if (settings.search.data.empty() && !settings.data_folder.empty())
        f.data = settings.data_folder;
    return f;
}

} // namespace tarnok
