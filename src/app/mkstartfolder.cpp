// mkstartfolder <program-folder> <data-folder>: writes tarnok.ini beside the program with
// [zoekpaden] data naming the data folder, makes the settings table in rawdata there and
// the default document folder rawdata/bestek, so that a start in the build folder finds
// everything without asking and its file dialogs open in the document folder.

#include "settings_store/settings_store.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mkstartfolder <program-folder> <data-folder>\n";
        return 2;
    }
    const std::filesystem::path program = argv[1];
    const std::filesystem::path data = std::filesystem::absolute(argv[2]);
    std::filesystem::create_directories(program / "rawdata" / "bestek");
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
