// mkstartfolder <program-folder> <data-folder>: writes tarnok.ini beside the program with
// [zoekpaden] data naming the data folder, makes the settings table in rawdata there and
// the default document folder rawdata/bestek with the sample documents in it, so that a
// start in the build folder finds everything without asking and its file dialogs open on
// the samples. A sample already there is left as the user left it.

#include "settings_store/settings_store.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

namespace fs = std::filesystem;

// The sample documents of the data folder, each a table with its memo and index file.
void copy_samples(const fs::path& data, const fs::path& documents)
{
    for (const char* stem : {"voorbeeld", "Voorbeeldbestek"})
        for (const char* ext : {".bst", ".fpt", ".cdx"}) {
            const fs::path from = data / (std::string(stem) + ext);
            const fs::path to = documents / from.filename();
            if (fs::exists(from) && !fs::exists(to)) fs::copy_file(from, to);
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mkstartfolder <program-folder> <data-folder>\n";
        return 2;
    }
    const std::filesystem::path program = argv[1];
    const std::filesystem::path data = std::filesystem::absolute(argv[2]);
    std::filesystem::create_directories(program / "rawdata" / "bestek");
    copy_samples(data, program / "rawdata" / "bestek");
    {
        std::ofstream ini(program / "tarnok.ini");
        ini << "[zoekpaden]\ndata=" << data.string() << "\n";
    }
    xbase::session s;
    tarnok::default_store_options o;
    o.start_folder = program;
    tarnok::default_store store(s, o);
    std::cout << "mkstartfolder: " << (program / "tarnok.ini").string() << ", "
              << store.cdefaulttable().string() << "\n";
    return 0;
}
