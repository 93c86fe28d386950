#pragma once
// The table of a document the program saved: the file itself, or the document table
// unpacked from a container into "members" beside it.

#include "../sample_data_lock.h"
#include "platform/text/strings.h"
#include "platform/zip/archive.h"
#include "real_program.h"

#include <QThread>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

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

// The file in `folder` whose name begins with `name` (case-blind: the dialog may add an
// extension of its own) once it is written and not empty, waited for; empty when none came.
inline std::filesystem::path written_file(const std::filesystem::path& folder,
                                          const std::string& name, int max_ms)
{
    namespace fs = std::filesystem;
    fs::path found;
    eventually(
        [&] {
            for (const auto& e : fs::directory_iterator(folder))
                if (text::upper(e.path().filename().string()).starts_with(text::upper(name)) &&
                    fs::file_size(e.path()) > 0)
                    found = e.path();
            return !found.empty();
        },
        max_ms);
    return found;
}

// Whether `file` has stopped growing (the same size over half a second) within `max_ms`, as a
// file written to its end has.
inline bool file_settled(const std::filesystem::path& file, int max_ms = 60000)
{
    std::error_code e;
    std::uintmax_t last = std::filesystem::file_size(file, e);
    return eventually(
        [&] {
            QThread::msleep(500);
            const std::uintmax_t now = std::filesystem::file_size(file, e);
            const bool same = !e && now == last && now > 0;
            last = now;
            return same;
        },
        max_ms);
}

// The sample document "voorbeeld" copied into `work`/docs, as a user keeps one; its path.
inline std::filesystem::path sample_document_in(const std::filesystem::path& work)
{
    copy_sample_files("voorbeeld", work / "docs", "voorbeeld");
    return work / "docs" / "voorbeeld.bst";
}

// The sample data folder copied to `data`, and a new settings table in `settings`, as a
// road test's own folders.
inline void copy_sample_folders(const std::filesystem::path& data,
                                const std::filesystem::path& settings)
{
    namespace fs = std::filesystem;
    copy_sample_data(data);
    new_settings_table(settings);
}

// The sample document copied by sample_document_in as `plain`, packed into `container` as
// another program packs it: its table, memo and index as the members `stem`.*, beside a
// member `extra` of `size` bytes `fill`; false when it could not be written.
inline bool pack_with_member(const std::filesystem::path& plain,
                             const std::filesystem::path& container, const std::string& stem,
                             const std::string& extra, std::size_t size, char fill)
{
    namespace fs = std::filesystem;
    auto w = zipfile::writer::create(container);
    if (!w) return false;
    const fs::path members = plain.parent_path() / stem;
    for (const char* ext : {".bst", ".fpt", ".cdx"}) {
        fs::copy_file(fs::path(plain).replace_extension(ext), fs::path(members).concat(ext));
        if (!w->add(fs::path(members).concat(ext))) return false;
    }
    const fs::path other = plain.parent_path() / extra;
    std::ofstream(other, std::ios::binary) << std::string(size, fill);
    return w->add(other) && w->close();
}
