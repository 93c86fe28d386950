#pragma once
// A new document as the program makes one: a copy of one of the data folder's templates,
// its indexes with it.

#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <utility>

// The template copied as "<dir>/new.bst" with its memo and index files; answers the path.
// "dcalcraw" is the template of a calculation-only document.
inline std::filesystem::path new_document(const QTemporaryDir& dir,
                                          const std::string& stem = "dbstk2010")
{
    namespace fs = std::filesystem;
    const fs::path data = SAMPLE_DATA_DIR, target = dir.filePath("new.bst").toStdString();
    for (const auto& [from, to] : {std::pair{".dbf", ".bst"}, {".fpt", ".fpt"}, {".cdx", ".cdx"}}) {
        fs::path t = target;
        fs::copy_file(data / (stem + from), t.replace_extension(to));
    }
    return target;
}
