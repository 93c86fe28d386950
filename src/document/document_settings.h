#pragma once
// The program-wide settings (`oapp.global`) that the document operations read, taken
// once from the global settings object and passed in, so that the operations do not
// reach for the application object.

#include "app/procedures/search_path.h"

#include <filesystem>
#include <string>

namespace tarnok {

class rawglobals;

struct document_settings
{
    bool ishoeveelhedenonderbouwing3cijfers = false; // three-decimal quantities
    bool issap = false;
    bool meetstaat = false;
    bool isvorda = false;
    bool isdirectaccess = false;
    std::string crowlicentienr = "****";
    bool geenkeuzenieuwtariefkoppelen = true;
    bool romptekstenaan = false;
    bool isaanwijzingenaan = false;
    bool bestektree = true;
    bool isadmi3 = true;
    bool isregistratie = false;
    bool isregistratie2 = false;
    // Over- and underruns of non-settleable items at 0 the raised settlement price, at 1
    // the changed tender price; read, never written, by the statements.
    int afwijkingnietverrekenbaar = 0;

    // Where index.dbf and the templates lie (empty: files::data_folder()).
    std::filesystem::path data_folder;
    // Where the general bestek files are looked for; empty folders: those of the run,
    // with `data_folder` as the data folder when it is set.
    search_folders search{};
};

document_settings document_settings_of(const rawglobals& global);

// The data folder the settings name: `data_folder`, or the run's when it is empty.
std::filesystem::path data_folder_of(const document_settings& settings);

// The search folders the settings give.
search_folders search_of(const document_settings& settings);

} // namespace tarnok
