// mkdata <data-dir> <out-dir>: builds the sample data folder from its text sources.
// mkdata --check <data-dir>: only parses and checks the sources.

#include "folder.h"
#include "writer.h"

#include <cstring>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 3) {
        std::cerr << "usage: mkdata <data-dir> <out-dir>\n       mkdata --check <data-dir>\n";
        return 2;
    }
    try {
        const auto folder = mkdata::load_folder(check ? argv[2] : argv[1]);
        if (check) {
            std::cout << "mkdata: " << folder.tables.size() << " table sources, "
                      << folder.index.size() << " tag definitions, " << folder.files.size()
                      << " files\n";
            return 0;
        }
        const auto report = mkdata::build(folder, argv[2]);
        for (const auto& note : report.notes)
            std::cerr << "mkdata: note: " << note << "\n";
        std::cout << "mkdata: " << report.tables << " tables, " << report.rows << " rows, "
                  << report.tags << " tags, " << report.files << " files into " << argv[2] << "\n";
        return 0;
    } catch (const std::exception& e) {
        // parse_error already reads "file:line: message", the form editors jump to.
        std::cerr << "mkdata: " << e.what() << "\n";
        return 1;
    }
}
