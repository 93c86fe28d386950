#pragma once
// The link with a drawing add-on: a ".raw" link file names type documents, and the
// Access database beside it (same stem, ".mdb", table `RawTekening`) holds one row per
// drawn object with its item number, quantity and factor. `imp_rawacad` reads the
// quantities into the window's document; `exp_rawacad` writes renumbered items back.
// The database is read whole from a private copy; only the write-back opens the file
// itself, and only through a driver that can write Access files. Type documents are
// opened read-only and shared, so their files stay as they were.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnok {

class backup_host;
class calc_interface;

namespace estimates {

struct drawing_context
{
    std::filesystem::path temp_folder{};
    // `Driver` and password of the data source "oAccess"; a driver that cannot write
    // leaves the database to libmdb and the write-back refused.
    std::string driver{}, password{};
    // Any driver taken as one that writes Access files (INI `[kpd] elkstuurprogramma=1`).
    bool any_driver = false;
    // Points the data source's "DBQ" at the database; none: left as it is.
    std::function<void(const std::filesystem::path&)> point_source{};
    // `bestek.addfromcatalogus` (main code, deficode position, content, item, text) on the
    // window whose document is read; none: catalogue items are not made.
    std::function<bool(const std::string&, const std::string&, const std::string&,
                       const std::string&, const std::string&)>
        addfromcatalogus{};
    // frmcommondialog action 10: the link file chosen for a write-back, "" when cancelled.
    std::function<std::string()> choose_link{};
    // oapp.global.isundo, off while a drawing is read; nullptr: none.
    bool* isundo = nullptr;
};

// One "Bestek\catalogus" block: the kind (lower case) and the type document's path.
struct link_block
{
    std::string kind;
    std::filesystem::path type_document;
};

// The blocks of a link file in file order; none for a file without the marker.
std::vector<link_block> read_link_file(const std::filesystem::path& link);

// The database a link file is kept with.
std::filesystem::path drawing_database(const std::filesystem::path& link);

// The drawing's rows, read once, as the import works on them.
struct drawing_rows
{
    struct row
    {
        std::string postnr, hoofdcode, tekst, link, vgdatum;
        double quantity = 0, factor = 0, vgduur = 0;
        bool has_factor = false;
    };
    std::vector<row> rows;
    bool has_vgdatum = false, has_vgduur = false;
};

// What the open and the content operation read before the document changes.
struct drawing_read
{
    std::filesystem::path link;
    std::vector<link_block> blocks;
    drawing_rows drawing;
};

// The link file and its database read; nothing, after "Dit bestand bestaat niet." under
// `title`, when the database is missing, or after "Dit is geen leesbare
// tekeningdatabase." when it cannot be read.
std::optional<drawing_read> read_drawing(const drawing_context& c,
                                         const std::filesystem::path& link, const char* title);

// Every block applied to the window's document through `calc`, then recalculated; with
// `new_document`, the window's settings are those of a drawing's new document and saved.
void apply_drawing(const drawing_context& c, backup_host& window, calc_interface& calc,
                   const drawing_read& read, bool new_document);

// The content operation's read into the open document: false when the database is
// missing (nothing changed).
bool imp_rawacad(const drawing_context& c, backup_host& window, const std::filesystem::path& link,
                 bool new_document);

// `imp_rawacad` entered in the document's table of file formats for the open of a RAW
// file: the drawing is read at once, and applied to the new document by `after_calc`
// once the window has made its engine and content object.
struct drawing_formats_setup
{
    std::function<drawing_context(backup_host&)> context;
    std::function<void(backup_host&, std::function<bool(calc_interface&)>)> after_calc;
};
void register_drawing_formats(drawing_formats_setup setup);

// Writes the current item numbers of the linked items back as `postnr`. False when no
// link file is chosen, its database is missing or cannot be written.
bool exp_rawacad(const drawing_context& c, backup_host& window);

} // namespace estimates
} // namespace tarnok
