#pragma once
// A template of the sample data folder copied as the new-document dialog's choice is copied.

#include <filesystem>
#include <string>

// The template file `name` of the data folder (with its memo and index files) copied over
// `target`.
inline void copy_template(const std::string& name, const std::filesystem::path& target)
{
    namespace fs = std::filesystem;
    const fs::path from = fs::path(SAMPLE_DATA_DIR) / name;
    constexpr auto over = fs::copy_options::overwrite_existing;
    fs::copy_file(from, target, over);
    for (const char* ext : {".fpt", ".cdx"}) {
        fs::path f = from, t = target;
        if (fs::exists(f.replace_extension(ext))) fs::copy_file(f, t.replace_extension(ext), over);
    }
}
