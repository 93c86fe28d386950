#pragma once
// Writes the tables of a data folder with the table engine, and copies its plain files.

#include "folder.h"

#include "platform/text/date.h"

#include <filesystem>
#include <string>
#include <vector>

namespace mkdata {

struct build_options
{
    // Stored as every table's last-update date, so that the same text gives the same
    // bytes on every build.
    text::date header_date = text::date::from_ymd(2026, 1, 1);
};

// What a build did beyond writing rows, for the tool to print.
struct build_report
{
    int tables = 0;
    int rows = 0;
    int tags = 0;
    int files = 0;
    int tags_not_stored = 0; // tables whose tags the engine built but wrote no .cdx for
    std::vector<std::string> notes;
};

// Writes one table into `out_dir` (replacing the table and its memo and index files),
// then builds its tags from `defs`. Throws parse_error naming the row or definition
// the engine refused, with the engine's message.
void write_table(const table_source& source, const std::vector<index_def>& defs,
                 const std::filesystem::path& out_dir, const build_options& options,
                 build_report& report);

// Every table of the folder, then its files. Creates `out_dir` when missing.
build_report build(const data_folder& folder, const std::filesystem::path& out_dir,
                   const build_options& options = {});

} // namespace mkdata
