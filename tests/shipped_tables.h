#pragma once
// Tables of the sample data folder (SAMPLE_DATA_DIR, as the build installs it for a user)
// copied into a test's own folder: each stem's .dbf with its .cdx and .fpt where it has
// them, over any there.

#include <filesystem>
#include <initializer_list>
#include <string>

inline void copy_shipped_tables(const std::filesystem::path& into,
                                std::initializer_list<const char*> stems)
{
    namespace fs = std::filesystem;
    for (const char* stem : stems)
        for (const char* ext : {".dbf", ".cdx", ".fpt"}) {
            const fs::path from = fs::path(SAMPLE_DATA_DIR) / (std::string(stem) + ext);
            if (fs::exists(from))
                fs::copy_file(from, into / from.filename(), fs::copy_options::overwrite_existing);
        }
}
