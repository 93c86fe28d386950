/*
 * Packs the files of a working set into one ZIP document and unpacks such a document into a
 * working set. Packing adds the table and the side files that exist, closes the container and only
 * then clears old side files. Unpacking goes through a temporary folder: members are extracted
 * there, given working-set names and moved out, and a failed move undoes the earlier ones.
 * `outcome_` records how far the last unpacking came, and `openbestand` uses it to tell a plain
 * file from a damaged one.
 */
#include "document/container.h"

#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/zip/archive.h"

#include <random>
#include <set>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

// Name parts between stem and extension; packing, unpacking and the clearing of leftovers all go
// by this list.
const std::vector<std::string> companions = {"admi", "versie", "wrap"};

bool ends_with_nocase(std::string_view s, std::string_view tail)
{
    return text::upper(text::right(s, static_cast<long>(text::len(tail)))) == text::upper(tail);
}

bool file_exists(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(p, ec);
}

std::string unique_tag(std::string_view prefix)
{
    static std::mt19937_64 gen{std::random_device{}()};
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string tag(prefix);
    // 36 is the number of characters in `chars` without its closing zero; the two must change
    // together.
    for (int i = 0; i < 8; ++i)
        tag += chars[gen() % 36];
    return tag;
}

bool folder_has_prefix(const fs::path& folder, const std::string& prefix)
{
    std::error_code ec;
    // Compares in capitals, so a stem also counts as taken where file names differ only in case.
    for (auto& e : fs::directory_iterator(folder, ec))
        if (text::upper(e.path().filename().string()).rfind(text::upper(prefix), 0) == 0)
            return true;
    return false;
}

// Side files of a previous unpacked document at `stem`, unless a plain table of the same
// stem under another extension than `container` still owns them.
void remove_unpacked_leftovers(const std::string& stem, const fs::path& container)
{
    for (auto ext : {".bst", ".zpd", ".dbf"}) {
        fs::path main = fs::u8path(stem + ext);
        // A plain table keeps its index and memo in files of its own, while a ZIP document carries
        // them inside. So after saving "work.bst", a plain "work.dbf" protects "work.cdx" and
        // "work.fpt", but a zipped one does not.
        if (main != container && file_exists(main) && !zipfile::looks_like_zip(main)) return;
    }
    std::error_code ec;
    fs::remove(fs::u8path(stem + ".cdx"), ec);
    fs::remove(fs::u8path(stem + ".fpt"), ec);
    const fs::path base = fs::u8path(stem);
    const std::string name = base.filename().string();
    for (auto& e :
         fs::directory_iterator(base.parent_path().empty() ? "." : base.parent_path(), ec)) {
        const std::string f = e.path().filename().string();
        for (auto& c : companions)
            if (f.rfind(name + c + ".", 0) == 0 && e.is_regular_file()) fs::remove(e.path(), ec);
    }
}

// Where an unpacked member goes in the working set `tctemp`, by the ending of its name;
// an ending in capitals ("PROJECT.BST") is the same file as in lower case.
std::string working_name(const std::string& member, const std::string& tctemp)
{
    // The member's own stem is dropped: with `tctemp` "_X", "PROJECT.CDX" becomes "_X.cdx" and
    // "PROJECTADMI.CDX" becomes "_Xadmi.cdx".
    const std::string ending = text::lower(text::right(member, 4));
    const std::string stem = text::upper(fs::u8path(member).stem().string());
    for (auto& c : companions)
        if (ends_with_nocase(stem, c)) return tctemp + c + ending;
    // A template's table is stored as ".bst" too, so `uitpakken` needs only one name to recognise
    // the document table.
    if (ends_with_nocase(member, ".zpd")) return tctemp + ".bst";
    return tctemp + ending;
}

} // namespace

bool may_not_write(const std::error_code& ec)
{
    return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
           ec == std::errc::read_only_file_system;
}

const std::vector<std::string>& working_set_suffixes()
{
    // Built once, on the first call: three files for the table and three for each companion,
    // twelve in all. The table must stay in front, as `inpakken` treats the first suffix as
    // compulsory.
    static const std::vector<std::string> order = [] {
        std::vector<std::string> v = {".bst", ".cdx", ".fpt"};
        for (auto& c : companions)
            for (auto ext : {".bwk", ".cdx", ".fpt"})
                v.push_back(c + ext);
        return v;
    }();
    return order;
}

std::vector<fs::path> working_set_files(const std::string& stem)
{
    std::vector<fs::path> out;
    const fs::path base = fs::u8path(stem);
    const std::string name = base.filename().string();
    // An empty name is a prefix of every file name, so without this line the whole folder would be
    // listed.
    if (name.empty()) return out;
    std::error_code ec;
    for (auto& e :
         fs::directory_iterator(base.parent_path().empty() ? "." : base.parent_path(), ec))
        if (e.path().filename().string().rfind(name, 0) == 0 && e.is_regular_file(ec))
            out.push_back(e.path());
    return out;
}

fs::path new_working_stem(const fs::path& folder)
{
    // Remembers stems whose files may not exist yet, which a look in the folder cannot show.
    static std::set<std::string> handed_out;
    for (;;) {
        std::string stem = unique_tag("_");
        if (handed_out.insert(stem).second && !folder_has_prefix(folder, stem))
            return folder / stem;
    }
}

bool zipfll::inpakken(const std::string& tctemp, const std::string& tcbestand, bool tlsjabloon,
                      const std::string& tcext)
{
    const std::string ext = !tcext.empty() ? tcext : tlsjabloon ? ".zpd" : ".bst";
    const fs::path container = fs::u8path(tcbestand + ext);
    // The caller holds the document: what a killed save of it left goes now.
    zipfile::remove_leftovers(container);
    auto w = zipfile::writer::create(container);
    if (!w) return false;
    const auto& suffixes = working_set_suffixes();
    // Without the table there is no document, so here a missing file fails the save; the side
    // files below may be absent.
    if (!w->add(fs::u8path(tctemp + suffixes.front()))) return false;
    for (std::size_t i = 1; i < suffixes.size(); ++i) {
        const fs::path file = fs::u8path(tctemp + suffixes[i]);
        if (file_exists(file) && !w->add(file))
            return false; // a side file that does not reach the container fails the save
    }
    // The order matters: until the container is closed, the old side files may still belong to the
    // previous document.
    if (!w->close()) return false;
    remove_unpacked_leftovers(tcbestand, container);
    return true;
}

std::string zipfll::uitpakken(const std::string& tcbestand, const std::string& tctemp_in,
                              bool tlsjabloon)
{
    aantal = 0;
    abestanden.clear();
    // The outcome starts as `plain`, turns to `damaged` once the file proves to be a container,
    // and becomes `unpacked` only after the last move. Each early return thus leaves the right
    // answer behind.
    outcome_ = unpack_outcome::plain;
    const std::string tctemp =
        tctemp_in.empty() ? new_working_stem(files::temp_folder()).string() : tctemp_in;

    std::string source = tcbestand;
    bool known = false;
    // Without a known extension one is added: "project" becomes "project.bst", while "project.zip"
    // is used as it is.
    for (auto ext : {".BST", ".ZPD", ".DBF", ".ZIP", ".ZPR"})
        known = known || ends_with_nocase(tcbestand, ext);
    if (!known) source += tlsjabloon ? ".zpd" : ".bst";

    fs::path folder = fs::u8path(tctemp).parent_path();
    if (folder.empty()) folder = ".";
    // Lies in the same folder as the working set, so the renames below stay within one file system
    // and need no copying.
    const fs::path extraction = folder / unique_tag("RAWDATA");
    std::error_code ec;
    if (!fs::create_directory(extraction, ec)) {
        outcome_ = ec == std::errc::no_space_on_device ? unpack_outcome::no_room
                   : may_not_write(ec)                 ? unpack_outcome::not_writable
                                                       : unpack_outcome::damaged;
        return {};
    }
    // Its destructor clears the extraction folder on every return below, together with members
    // that were not moved. It uses an error code, so a failed removal does not throw.
    struct remove_folder
    {
        fs::path p;
        ~remove_folder()
        {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    } cleanup{extraction};

    auto result = zipfile::unpack_all(fs::u8path(source), extraction);
    if (result.status == zipfile::unpack_status::not_zip) return {};
    outcome_ = unpack_outcome::damaged;
    if (result.status == zipfile::unpack_status::no_room) outcome_ = unpack_outcome::no_room;
    if (result.status == zipfile::unpack_status::not_writable)
        outcome_ = unpack_outcome::not_writable;
    if (result.status != zipfile::unpack_status::ok) return {};
    std::vector<std::pair<fs::path, std::string>> moves;
    bool table = false;
    for (auto& f : result.files) {
        const std::string name = f.filename().string();
        abestanden.push_back(name);
        const std::string target = working_name(name, tctemp);
        // One member that maps to the main table is enough; the names and their count are filled
        // in even when there is none.
        table = table || target == tctemp + ".bst";
        moves.emplace_back(f, target);
    }
    aantal = static_cast<int>(abestanden.size());
    if (!table) return {};
    std::vector<fs::path> moved;
    for (auto& [from, to] : moves) {
        const fs::path dest = fs::u8path(to);
        // A file already there is never overwritten, so of two members with the same target the
        // first wins. It is not entered in `moved` either, and the undo below leaves it alone.
        if (file_exists(dest)) continue;
        fs::rename(from, dest, ec);
        if (ec) {
            // A member that does not reach the working set is a document not opened whole.
            for (const fs::path& f : moved)
                fs::remove(f, ec);
            return {};
        }
        moved.push_back(dest);
    }
    outcome_ = unpack_outcome::unpacked;
    return tctemp + (tlsjabloon ? ".zpd" : ".bst");
}

std::string zipfll::openbestand(const std::string& tcopenbestek)
{
    // Passes no stem, so each call unpacks into a new working set.
    std::string unpacked = uitpakken(tcopenbestek);
    if (!unpacked.empty()) return unpacked;
    return outcome_ == unpack_outcome::damaged ? std::string() : tcopenbestek;
}

std::optional<fs::path> openbestand(const fs::path& document)
{
    zipfll zip;
    const std::string table = zip.openbestand(document.string());
    if (table.empty()) return std::nullopt;
    return fs::u8path(table);
}

} // namespace tarnok
