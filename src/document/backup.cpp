/*
 * Makes and removes the backup of a document, and composes the status bar text for the part being
 * shown. A backup goes in two stages: the document and its open companions are copied to dated
 * files in a folder beside the working copy, then packed into one container beside the document,
 * after which the copies go. A new document, or a window without a zip, stops after the first
 * stage. Writing and removing both take the container's name from backup_stem, so they must keep
 * agreeing on it.
 */
#include "document/backup.h"

#include "document/container.h"
#include "document/database_store.h"
#include "document/locals.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <exception>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

// Each serves twice: behind the window's name as the alias, and behind the working copy's path as
// the file name.
const char* const companions[] = {"admi", "versie", "wrap"};
const char* const backup_suffix = " (Reservekopie)";

// Every row of `t`, deleted ones left out, into the table file `dest`.
void copy_rows(xbase::table& t, const fs::path& dest)
{
    // Lifting the filter brings hidden rows into the copy as well. The old table and its memo file
    // go first, so no memo of an earlier copy stays beside a new table without one.
    xbase::position_guard keep(t);
    t.clear_filter();
    std::error_code ec;
    fs::remove(dest, ec);
    fs::path memo = dest;
    fs::remove(memo.replace_extension(".fpt"), ec);
    xbase::copy_to(t, dest);
}

void remove_files_starting(const fs::path& folder, const std::string& prefix)
{
    std::error_code ec;
    // The names are collected before removal, since changing a folder while iterating over it
    // gives no certain result.
    std::vector<fs::path> doomed;
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) doomed.push_back(e.path());
    for (auto& p : doomed)
        fs::remove(p, ec);
}

bool write_backup(backup_host& host, text::date day)
{
    xbase::session& s = host.session();
    const std::string name = host.name();
    xbase::position_guard keep(s);
    xbase::table& doc = s.select(name);
    // Saved before the tables are copied, so the copies are made after the window's state has been
    // stored.
    host.window_locals().save();

    const fs::path folder = snapshot_folder(host.temporyfilename());
    fs::create_directories(folder);
    const fs::path stem = snapshot_stem(host.originalfilename(), host.temporyfilename(), day);
    // concat adds to the end, where replacing an extension would cut a name that contains a dot.
    // It changes the path in place, hence the copy of `stem`.
    copy_rows(doc, fs::path(stem).concat(".bst"));
    for (auto c : companions) {
        // A companion that is not open, or has no file, is passed over without failing the backup.
        xbase::table* t = s.find(name + c);
        if (t && fs::exists(host.temporyfilename() + c + ".bwk"))
            copy_rows(*t, fs::path(stem).concat(std::string(c) + ".bwk"));
    }
    zipfll* zip = host.zip();
    // The dated copies remain in the folder here, being the only backup; this counts as success.
    if (is_new_document(host.originalfilename()) || !zip) return true;
    // When packing fails the copies are kept too, as they are removed only after this.
    if (!zip->inpakken(stem.string(), backup_stem(lock_document(host).string()).string(), false,
                       ".zpr"))
        return false;
    remove_files_starting(folder, stem.filename().string());
    return true;
}

} // namespace

bool is_new_document(const std::string& originalfilename)
{
    return originalfilename.rfind("NIEUW: ", 0) == 0 || originalfilename.empty();
}

fs::path snapshot_folder(const std::string& temporyfilename)
{
    return fs::u8path(temporyfilename + "_reservekopie");
}

fs::path snapshot_stem(const std::string& originalfilename, const std::string& temporyfilename,
                       text::date day)
{
    // The colon of "NIEUW: " cannot stand in a Windows file name, so "NIEUW: Brug" becomes "NIEUW
    // Brug" followed by the date.
    const std::string stem = is_new_document(originalfilename)
                                 ? text::strtran(originalfilename, ":", "")
                                 : fs::u8path(originalfilename).stem().string();
    return snapshot_folder(temporyfilename) / fs::u8path(stem + " " + day.dmy());
}

// Gives no extension: "werk/plan.bst" becomes "werk/plan (Reservekopie)", and the packing step
// passes ".zpr" separately.
fs::path backup_stem(const std::string& originalfilename)
{
    const fs::path doc = fs::u8path(originalfilename);
    return doc.parent_path() / fs::u8path(doc.stem().string() + backup_suffix);
}

bool reservekopie(backup_host& host, text::date day)
{
    bool written = false;
    // A failed backup must not break off the caller's work, so a standard exception becomes the
    // same message and false as a failed packing.
    try {
        written = write_backup(host, day);
    } catch (const std::exception&) {
        written = false;
    }
    if (!written) host.zetmessage("Er kon geen reservekopie worden gemaakt.");
    return written;
}

void reservekopieverwijderen(backup_host& host)
{
    // After an error the backup is kept, as it may be needed.
    if (host.foutopgetreden() || is_new_document(host.originalfilename())) return;
    const fs::path stem = backup_stem(lock_document(host).string());
    const std::string wanted = text::upper(stem.filename().string() + ".");
    std::error_code ec;
    std::vector<fs::path> doomed;
    for (auto& e : fs::directory_iterator(stem.parent_path(), ec)) {
        const std::string n = text::upper(e.path().filename().string());
        // The name must have exactly one extension behind the stem, in any case of letters: "plan
        // (Reservekopie).zpr" goes, "plan (Reservekopie).old.zpr" stays.
        if (n.rfind(wanted, 0) == 0 && n.find('.', wanted.size()) == std::string::npos)
            doomed.push_back(e.path());
    }
    for (auto& p : doomed)
        fs::remove(p, ec);
}

// "BSTK" and "CALC" are refined by `fold_all`, "ADMI" by `fold_romp`; an unknown mode gives an
// empty text.
std::string statusonderdeel_text(const std::string& fold_mode, int fold_all, int fold_romp)
{
    const std::string sep = "  -  ";
    auto view = [&](const std::string& base) {
        if (fold_all == 1) return base + sep + "Werkbeschrijvingen";
        if (fold_all == 3) return base + sep + "Inschrijvingsstaat";
        return base;
    };
    if (fold_mode == "BSTK") return view("DOR-Ediriv");
    if (fold_mode == "CALC") return view("Calculatie");
    if (fold_mode == "ADMI") {
        static const char* const romp[] = {
            "Inschrijfprijzen", "Weekrapport",     "Gewijzigde verrekenprijzen",
            "Risicoregeling",   "Kostenverdeling", "Werkbeschrijvingen"};
        const std::string base = "ZID-Udozazevodeva";
        // The list starts at value 2, so 3 gives "Weekrapport"; outside 2 to 7 the bare title is
        // shown and the list is not read. A new entry must widen this range as well.
        return fold_romp >= 2 && fold_romp <= 7 ? base + sep + romp[fold_romp - 2] : base;
    }
    if (fold_mode == "VGPL") return "Veiligheids- en gezondheidsplan";
    if (fold_mode == "KEUR") return "Kwaliteits- en keuringsplan";
    return {};
}

void zetstatusonderdeel(backup_host& host)
{
    const locals& l = host.window_locals();
    host.statusbarzetplaatstekst(statusonderdeel_text(l.fold_mode, l.fold_all, l.fold_romp));
}

} // namespace tarnok
