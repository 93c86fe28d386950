#pragma once
// `converteernaarrtf`: converts a document table of the older text layout (one row per
// printed line, text in `tekst`) to the memo-text layout (the whole text of a line
// group in `tekstrtf` of its first row, fill-in fields in braces with their lengths in
// `maxvrij`). Writes plain text. A table that has `tekstrtf` is left untouched.

#include "document/document_settings.h"
#include "platform/xbase/session.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarnok::document {

struct conversion_options
{
    // Pasted clipboard rows: the tender form is not replaced, header lines not joined.
    bool paste = false;
    // The last fixed paragraph of part "10" ("07" or "11"); empty: from the table's
    // catalogue year.
    std::string last_paragraaf_10;
    // The container seam (`zip.openbestand`): the table file inside a document
    // container, or nothing. Until the container library provides it, a container that
    // is not a plain table yields nothing and the standard template is used.
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path&)> openbestand;
};

// `alias` becomes the selected table; after a conversion it is open again under that
// alias (shared with the direct-access setting, else exclusively), tags rebuilt, order
// zp1. The structure change is written beside the table and put in place only when
// complete. Returns whether the table was converted.
bool converteernaarrtf(xbase::session& s, std::string_view alias,
                       const document_settings& settings, const conversion_options& options = {});

// The catalogue year of a document table by its type record "0010" (the reading rule of
// the settings records): 90, 95, 2005, 2010 or 2015.
int catalogue_year(xbase::table& t);

} // namespace tarnok::document
