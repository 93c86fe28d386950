#pragma once
// `exp_rsu`: the selected document table (at its current order) written as an RSU, NSU or
// ZSU file, or its filtered rows put on the clipboard as RAW text. The document's content
// is left as it was, and so are the table's record and the alias `cat`.

#include "rawexchange/exchange_context.h"
#include "rawexchange/records.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tarnok::raw {

// The arguments of `exp_rsu`, with their defaults.
struct rsu_write_args
{
    bool iscopy = false;
    std::string tcfilter{};
    int tnversie = 0;       // 0: 2010 in file mode
    std::string tccrownr{}; // empty: the installation's code
    registration reg{};
    bool llomop = false;
};

// What the caller sets for the call: the target (file mode) and the currency names.
struct rsu_write_target
{
    std::filesystem::path path;
    std::string pcextensie;
    std::string pcvaluta_short = "EUR";
    std::string pcvaluta_long = "euro";
};

// The file is written beside the target and renamed over it when complete, so that a
// failure (no space, a cancelled dialog, an error) leaves a former file as it was.
// Returns true when a file was written or the clipboard set.
bool exp_rsu(exchange_context& ctx, const rsu_write_target& target, const rsu_write_args& args);

// The RAW text of the selected table as `exp_rsu` builds it, without writing it;
// nothing when the ZSU dialog was cancelled.
std::optional<std::string> build_rsu_text(exchange_context& ctx, const rsu_write_target& target,
                                          const rsu_write_args& args, rsu_kind* kind = nullptr);

// Save-as of a document with an extension holding "SU": the arguments from the window's
// `locals` and registration values, the stem made to end in "0". Returns the path written.
std::optional<std::filesystem::path> save_as_rsu(exchange_context& ctx, exchange_window& window,
                                                 std::filesystem::path target);

} // namespace tarnok::raw
