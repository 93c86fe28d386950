#pragma once
// The small file queries of the application object: attributes as letters, the six file
// times as texts, the short name, whether a document fits where it is to be saved, and
// the help opener. They answer false or empty text instead of raising errors.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tarnok {

// "R", "H", "S", "A", "D" for the attributes set, in that order; empty when the file does
// not exist.
std::string getfileattrib(const std::filesystem::path& file);

// Dates "dd-mm-yyyy", times "hh:mm:ss.zzz", local time. False for an empty name or a
// missing or unreadable file; the six are then left as they were. A file system that keeps
// no birth time answers the last write for the creation.
bool getfiletime(const std::filesystem::path& file, std::string& created_date,
                 std::string& created_time, std::string& accessed_date, std::string& accessed_time,
                 std::string& written_date, std::string& written_time);

// Paths have no short form here: the path itself when it exists, else empty.
std::string getdosname(const std::filesystem::path& path);

struct save_target
{
    std::filesystem::path temp_folder; // where the working copy lies
    std::string working_stem;          // the working copy's name without extension
    std::filesystem::path target;      // the file to be written
    // Bytes free on the target's file system; -1 when that cannot be asked.
    std::function<std::int64_t(const std::filesystem::path&)> free_space;
};

// Whether the working copy (its stem and its administration companion "<stem>admi", any
// extension) fits beside what the target's files of the same stems free when replaced, with
// 100 bytes to spare. Every target is measured; a failing free-space query answers true.
bool pastbestekopdisk(const save_target& t);

// Hands a help file, folder or address to the desktop's open action; nothing is reported.
void starthelp(std::string_view target);

} // namespace tarnok
