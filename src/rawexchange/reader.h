#pragma once
// `imp_rsu`: an RSU, NSU or ZSU file, or the RAW text of the clipboard, read into the
// rows of a document table in its line form (one printed line a row). Every line is
// checked before any row is added: a damaged file is refused with a message and leaves
// the table as it was.

#include "rawexchange/exchange_context.h"
#include "rawexchange/records.h"

#include <string>

namespace tarnok::raw {

struct rsu_read_args
{
    std::string tcrsufile;     // a path (quotes allowed) or "_cliptext"
    std::string tctmppathfile; // the target table's path without extension; its stem is the alias
    int tnjaarversie = 0;      // paste only
    bool tlcalc = false;       // paste only
};

struct rsu_read_result
{
    bool result =
        true; // false only when the file was refused or the further-part question cancelled
    bool llsucces = true; // the caller's success flag
    registration reg;     // what the registration record held (only zeros count as empty)
};

rsu_read_result imp_rsu(exchange_context& ctx, const rsu_read_args& args);

// The working copy that opening an RSU, NSU or ZSU file reads into: the kind's template
// (a "_" copy first) copied into `working_stem` (.bst, .fpt, .cdx), opened exclusively
// under its stem, every row removed but those of parts 01 to 04 and those with no key.
void prepare_working_copy(exchange_context& ctx, rsu_kind kind,
                          const std::filesystem::path& working_stem);

// The opening road of an RSU, NSU or ZSU file: the kind's template (a "_" copy first)
// copied into `working_stem` (.bst, .fpt, .cdx), opened exclusively under its stem, every
// row removed but those of parts 01 to 04 and those with an empty key, then read.
// The window keeps the registration values of the result.
// The reader writes the older layout, a printed line a row in `tekst`; a copy opened as a
// document (`rich_text`) has its lines joined into `tekstrtf` afterwards, which the window
// draws; a tender schedule read into an estimate keeps its printed lines.
enum class rsu_layout { printed_lines, rich_text };
rsu_read_result open_rsu(exchange_context& ctx, const std::filesystem::path& file,
                         const std::filesystem::path& working_stem,
                         rsu_layout layout = rsu_layout::printed_lines);

} // namespace tarnok::raw
