#pragma once
// The publisher's cost data into one calculation set: the product files of a medium
// (`imp_elsevier`, whose reader the web import shares) and the older LIS files
// (`imp_mis`). Both replace the set's elements and build-up rows; the source is read and
// checked whole before anything is deleted, and a failure on the way puts the tables back.

#include "imports/import_env.h"
#include "imports/set_writer.h"
#include "platform/text/date.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tarnok {

// "Reed Business Information <product> inlezen".
std::string elsevier_title();

// What the product files of one run give, in document order.
struct product_rows
{
    std::vector<element_row> elements; // the first of a level and number wins
    std::vector<link_row> links;       // every one is written
    text::date date;                   // the last file's price date; empty: none read
};

// Reads one product file into `out`. False, and `out` as it was, when the file does not
// parse or declares entities of its own; its DTD is never read. `web`: a file of the web
// service, whose untitled chapters, paragraphs and tables give no heading and whose tables
// without a publication code continue the code in force.
bool read_product_file(const std::filesystem::path& file, product_rows& out, bool web = false);

// The product files "GWW01_PRODUCT.XML" to "GWW99_PRODUCT.XML" of the folder that are
// there, in product order (names in any case).
std::vector<std::filesystem::path> product_files(const std::filesystem::path& folder);

// Replaces set `set` with the rows and gives the set the date when there is one; true
// when it ran to the end. No row at all: the no-usable-row message, nothing changed,
// unless `empty_allowed` (the set is then emptied).
bool write_product_rows(const import_env& env, double set, const product_rows& rows,
                        const std::string& title, bool empty_allowed = false);

bool imp_elsevier(const import_env& env, double set);

// `imp_mis`: the five LIS files of the folder of the file the user chooses; false when it
// ends early (cancelled, a file missing or unreadable, tables in use).
bool imp_mis(const import_env& env, double set);

} // namespace tarnok
