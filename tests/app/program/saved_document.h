#pragma once
// The table of a document the program saved: the file itself, or the document table
// unpacked from a container into "members" beside it.

#include "platform/text/strings.h"
#include "platform/zip/archive.h"

#include <filesystem>
#include <string>

inline std::filesystem::path table_of(const std::filesystem::path& document)
{
    namespace fs = std::filesystem;
    fs::path table = document;
    if (zipfile::looks_like_zip(document)) {
        const fs::path members = document.parent_path() / "members";
        fs::remove_all(members);
        fs::create_directories(members);
        for (const fs::path& f : zipfile::unpack_all(document, members).files)
            if (text::upper(f.extension().string()) == ".BST") table = f;
    }
    return table;
}

// The sample document "voorbeeld" copied into `work`/docs, as a user keeps one; its path.
inline std::filesystem::path sample_document_in(const std::filesystem::path& work)
{
    namespace fs = std::filesystem;
    fs::create_directories(work / "docs");
    for (const char* ext : {".bst", ".fpt", ".cdx"})
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("voorbeeld") + ext),
                      work / "docs" / (std::string("voorbeeld") + ext));
    return work / "docs" / "voorbeeld.bst";
}
