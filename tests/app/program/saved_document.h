#pragma once
// The table of a document the program saved: the file itself, or the document table
// unpacked from a container into "members" beside it.

#include "platform/text/strings.h"
#include "platform/zip/archive.h"

#include <filesystem>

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
