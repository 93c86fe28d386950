/*
 * Saves the window's document, saves it under another name or exports it, and starts a new one
 * from a template. The window works on tables at a temporary stem; a save tidies these, closes
 * them, has them written to the document and opens them again, after which the user's row, order
 * and filter are put back. A plain save turns into a save-as when the name, the lock or the
 * read-only state does not let it write in place. References to a table do not outlive the
 * closing, so the code selects it again by alias.
 */
#include "document/save_document.h"

#include "app/procedures/plain_save_box.h"
#include "app/procedures/questions.h"
#include "app/procedures/replace_question.h"
#include "document/bestek.h"
#include "document/container.h"
#include "document/database_store.h"
#include "document/document_table.h"
#include "document/file_formats.h"
#include "document/locals.h"
#include "document/lock_file.h"
#include "document/open_document.h"
#include "document/writer.h"
#include "platform/files/properties.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/session.h"

#include <system_error>
#include <vector>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

bool file_there(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// "x.rsx" gives "RSX". The empty case is kept apart because `substr(1)` throws on an empty string.
std::string ext_upper(const std::string& path)
{
    const std::string e = fs::path(path).extension().string();
    return text::upper(e.empty() ? e : e.substr(1));
}

// Only the last extension goes: "a.b.bst" gives "a.b", with its folder in front.
std::string stem_of(const std::string& path)
{
    const fs::path p(path);
    return (p.parent_path() / p.stem()).string();
}

// The current row, filter and selected table of the window's document table, put back
// after a save or an export.
struct view_state
{
    long recno = 0;
    std::function<bool()> filter;
    bool reopened = false; // the table was closed and opened again since
};

view_state take_view(xbase::table& t)
{
    return {t.recno(), t.filter()};
}

// Selects the table by alias, so it also works after `reopen`. A filter comes back only if there
// was one when the view was taken; after a reopening with an empty scope the table stays
// unfiltered. The record number is checked against the count, because a purge can leave fewer
// records than before.
void restore_view(backup_host& host, const view_state& v)
{
    auto& t = host.session().select(host.name());
    if (t.has_tag("zp1")) t.set_order("zp1");
    if (v.filter && v.reopened) {
        // The hook of the closed table may hold that table: the window's scope is made
        // again on the table opened since.
        const std::string& scope = host.window_locals().fold_scope;
        if (!scope.empty()) document::set_view_filter(t, scope);
    } else if (v.filter) {
        t.set_filter(v.filter);
    }
    if (v.recno > 0 && v.recno <= t.reccount()) t.go(v.recno);
}

// Walks by record number and leaves the pointer on the last record, so callers clear the filter
// first and put the row back afterwards. Only rows that are marked get written.
void clear_selected(xbase::table& t)
{
    if (!t.has_field("selected")) return;
    const int f = t.field_index("selected");
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.get(f).as_logical()) t.set(f, xbase::value(false));
    }
}

// A working copy needs no sync of its own: the save writes it into a container that is
// synced before it replaces the document. Opened directly, the table is the document.
void close_document(backup_host& host)
{
    auto& s = host.session();
    for (const char* suffix : {"", "admi", "versie", "wrap"}) {
        const std::string alias = host.name() + suffix;
        if (xbase::table* t = s.find(alias); t && !host.files().isdirectaccess)
            t->skip_sync_at_close();
        s.close(alias);
    }
}

// Counterpart of `close_document`. A document opened in place is shared with others and its path
// is used as it stands; a working copy is opened exclusively, with ".bst" added to its stem.
void reopen(backup_host& host)
{
    xbase::open_options o;
    o.mode = host.files().isdirectaccess ? xbase::open_mode::shared : xbase::open_mode::exclusive;
    auto& s = host.session();
    const std::string work = host.temporyfilename();
    if (file_there(work + "admi.bwk")) s.open(work + "admi.bwk", host.name() + "admi", o);
    // Opened in place, the working path is the document's own file, extension and all.
    auto& t = s.open(host.files().isdirectaccess ? work : work + ".bst", host.name(), o);
    if (t.has_tag("zp1")) t.set_order("zp1");
}

// What the writer needs from the window, handed over as values. Its messages go through
// `xakkoord`, whose answer is dropped here.
save_environment environment(backup_host& host)
{
    save_environment env;
    env.zip = host.zip() != nullptr;
    env.datadirectory = host.files().datadirectory;
    env.xakkoord = [](const std::string& text, const std::string& title, int code) {
        xakkoord(text, title, code);
    };
    return env;
}

// Adds up the files as they lie at the working stem, before any packing; a suffix without a file
// adds nothing.
std::uintmax_t working_set_size(const std::string& work)
{
    std::uintmax_t size = 0;
    std::error_code ec;
    for (const std::string& suffix : working_set_suffixes())
        if (file_there(work + suffix)) size += fs::file_size(work + suffix, ec);
    return size;
}

// oapp.pastbestekopdisk: whether the working set fits beside `target`.
bool fits_on_disk(backup_host& host, const std::string& target)
{
    const fs::path folder = fs::path(target).parent_path();
    std::uintmax_t free = 0;
    // A host can supply its own measure of free space; otherwise the file system is asked. When
    // that gives an error the answer is yes, so a folder that cannot be measured does not hold up
    // the save.
    if (host.files().free_space) {
        free = host.files().free_space(folder);
    } else {
        std::error_code ec;
        free = fs::space(folder, ec).available;
        if (ec) return true;
    }
    return working_set_size(host.temporyfilename()) <= free;
}

std::string no_room_text(const std::string& target)
{
    // "D:\werk\a.bst" names "D:"; a path without a drive names its root instead.
    const std::string drive = fs::path(target).root_name().string();
    return fs::path(target).filename().string() + "\r\nEr is niet voldoende ruimte op schijf " +
           text::upper(drive.empty() ? fs::path(target).root_path().string() : drive) +
           "\r\nom dit bestand op te slaan.\r\nBewaar het bestand op een andere locatie.";
}

bool read_only_file(const std::string& path)
{
    const auto a = files::attributes_of(path);
    return a && a->read_only;
}

// The user alone is not enough, since one user can have several windows open: the lock must also
// name this window's working stem, which `savebestekas` writes into it. Without a lock the answer
// is no.
bool lock_is_this_window(backup_host& host, const std::string& document)
{
    const auto lock = read_lock(document);
    return lock && same_user(*lock, identity_owner(host.files().identity)) &&
           lock->tempfile == fs::path(host.temporyfilename()).filename().string();
}

// All of these must hold: a catalogue before 2010, the version 7 flag, a `defi_inh` field two wide
// and a document that is a bestek. A successful save-as clears the flag, so the warning does not
// return after it.
bool version_warning_applies(backup_host& host)
{
    auto& t = host.session().get(host.name());
    const int f = t.field_index("defi_inh");
    return host.window_locals().s_versie < 2010 && host.uitversie7() && f >= 0 &&
           t.field(f).width == 2 && host.files().v_isbestek;
}

const char* const warning_head = "Als dit bestek nu wordt opslagen in versie 8:\r"
                                 "- De module Bestek is geblokkeerd.\r"
                                 "- Het is alleen mogelijk dit bestek te begroten en te "
                                 "administreren.\r";
const char* const warning_tail = "- Het bestek kan alleen geëxporteerd worden naar het "
                                 "ZSX-formaat.\r"
                                 "- Exporteren naar het RSU-, ZSU- en RSX-formaat is niet "
                                 "mogelijk.";

// `full`: the text of the plain save for a stored document, with its closing advice.
bool version_warning_ok(backup_host& host, bool full)
{
    std::string text;
    int code = 64 + 1;
    if (is_new_document(host.originalfilename())) {
        text = std::string("Dit bestek is gemaakt met RAW-catalogus 2008 of eerder.\r\r") +
               warning_head + "- Het bestek kan niet worden geopend in versie 7.\r" + warning_tail;
    } else {
        text = std::string("Dit bestek is gemaakt in Z&P Tarnok versie 7.\r\r") + warning_head +
               "- Het bestek kan niet meer worden geopend in versie 7.\r" + warning_tail;
        if (full) {
            text += "\r\rOm het originele bestek te behouden, moet dit bestek onder een "
                    "andere naam weggeschreven worden.";
            code = 32 + 1;
        }
    }
    return xakkoord(text, "Bestek opslaan", code) == "J";
}

// The writer of a save-as target's extension, "" to save, or nothing to stop.
struct dispatch
{
    std::string writer; // empty: save under the target
    bool stop = false;
};

// Parts are sought anywhere in the extension, so the order of the tests decides. "CSX" contains
// "SX" and must come first, or it would go to the RSX writer. `target` and `unpacked` are changed
// for the caller where the chosen format asks for it.
dispatch export_for(backup_host& host, std::string& target, bool& unpacked)
{
    const std::string e = ext_upper(target);
    const auto has = [&](const char* part) { return e.find(part) != std::string::npos; };
    bestek* b = host.content();
    if (has("CSX")) return {"exp_primaplan"};
    if (has("SX") || has("SU")) {
        // Duplicate items stop both the SX and the SU exports before a writer is chosen.
        if (b && b->checkdubbeleposten()) return {{}, true};
        if (has("SU")) {
            target = rsu_target(target);
            return {"exp_rsu"};
        }
        // The name stays as typed: "x.RSX" is written as "x.RSX".
        return {host.window_locals().s_versie >= 2015 ? "exp_rsx2015" : "exp_rsx"};
    }
    static const std::pair<const char*, const char*> writers[] = {
        {"XLS", "exp_excel"},
        {"SMT", "expxcalc"},
        {"D84", "exp_d84"},
        {"QEM", "exp_qem"},
        {"GBB", "exp_gwwbestek"},
        {"GCB", "exp_gwwcalc"},
        {"BAB", "exp_gwwbesteksadministratie"},
        {"4PS", "exp_4ps"},
    };
    for (const auto& [part, writer] : writers)
        if (has(part)) return {writer};
    // "x.oud" is no export but a save without packing, under "x.bst". The empty result sends the
    // caller on to its own save.
    if (has("OUD")) {
        target = stem_of(target) + ".bst";
        unpacked = true;
        return {};
    }
    static const std::pair<const char*, const char*> later[] = {
        {"ATX", "exp_rvld"}, {"BTX", "exp_bouwinfosys"}, {"VTX", "exp_bouwinfosys"},
        {"CUF", "exp_cuf"},  {"ADM", "exp_cuf"},
    };
    for (const auto& [part, writer] : later)
        if (has(part)) return {writer};
    // No writer matched, so the target is saved as a document; "BST" and "ZPD" end here.
    return {};
}

// The extensions the plain save box allows: by the document's kind and module, the KPD
// kinds only when their export template lies in the data folder.
std::vector<std::string> plain_save_extensions(backup_host& host, const xbase::table& t)
{
    const file_settings& cfg = host.files();
    const bool gbb = file_there(cfg.datadirectory / "export.gbb");
    const bool gcb = file_there(cfg.datadirectory / "export.gcb");
    const bool bab = file_there(cfg.datadirectory / "export.bab");
    std::vector<std::string> out;
    const auto add_if = [&](bool on, const char* e) {
        if (on) out.push_back(e);
    };
    // The width of `indicatief` tells a notice from other documents, and this is tested before the
    // fold mode.
    const bool notice =
        t.has_field("indicatief") && t.field(t.field_index("indicatief")).width == 9;
    if (notice) {
        out = {"BST", "NSX"};
        add_if(gbb, "GBB");
    } else if (host.window_locals().fold_mode != "BSTK") {
        out = {"BST", "ZSX", "XLS"};
        add_if(gcb, "GCB");
        add_if(bab && host.window_locals().fold_mode == "ADMI", "BAB");
    } else {
        out = {"BST", "RSX", "ZSX"};
        add_if(cfg.isxlsinbestek, "XLS");
        add_if(gbb, "GBB");
        add_if(gcb, "GCB");
    }
    out.push_back("SMT");
    return out;
}

// The target of a save-as: the central file dialog, or the plain save box where the
// common-dialog control is missing.
std::string ask_save_target(backup_host& host, const xbase::table& t)
{
    const file_settings& cfg = host.files();
    if (cfg.comdlg32) return host.frmcommondialog(2, host.originalfilename());
    std::error_code ec;
    // The folder is offered only when it is set and exists; otherwise the box gets an empty path.
    const bool folder = !cfg.bestekdirectory.empty() && fs::is_directory(cfg.bestekdirectory, ec);
    return putfile("Opslaan als:", "*.bst", plain_save_extensions(host, t),
                   folder ? cfg.bestekdirectory : fs::path());
}

std::string remove_bangs(std::string s)
{
    std::erase(s, '!');
    return s;
}

// The first save-as check that refuses `target`, said; false when none does.
bool save_as_refused(backup_host& host, const std::string& target)
{
    const std::string t = "Bestek opslaan als";
    if (host.window_locals().readonlygeopend &&
        text::upper(target) == text::upper(host.originalfilename())) {
        xakkoord(target + "\rDit bestand is geopend als alleen-lezen. Kies een andere "
                          "bestandsnaam.",
                 t, 64);
        return true;
    }
    if (read_only_file(target)) {
        xakkoord(target + "\rDit bestand is gemarkeerd of geopend als alleen-lezen. Kies een "
                          "andere bestandsnaam.",
                 t, 64);
        return true;
    }
    if (!fits_on_disk(host, target)) {
        xakkoord(no_room_text(target), "Opslaan", 48);
        return true;
    }
    const auto lock = read_lock(target);
    if (lock && !same_user(*lock, identity_owner(host.files().identity))) {
        xakkoord(target + "\rDit bestand is in gebruik bij iemand anders:\r\rMachine: " +
                     lock->machine + "\rNaam: " + lock->username +
                     "\r\rKies een andere "
                     "bestandsnaam.",
                 t, 48);
        return true;
    }
    return false;
}

// The RAW XML mail copy at `mapifilename`, by the writer of the catalogue generation.
bool write_mail_xml(backup_host& host)
{
    const char* name = host.window_locals().s_versie >= 2015 ? "exp_rsx2015" : "exp_rsx";
    if (const format_call* writer = find_format(name)) return (*writer)(host, host.mapifilename());
    xakkoord(format_missing, "Opslaan", 48);
    return false;
}

// The save rule of the store on its own connection; false after the message.
bool store_document(backup_host& host, long code)
{
    // Connecting, making the tables and saving share one handler, so a database failure in any of
    // them ends in the same message and a false. Errors of another kind go on to the caller.
    try {
        odbc::connection db(store_source(host.files().datadirectory));
        make_store_tables(db);
        return saveindatabase(host, db, code);
    } catch (const odbc::error& e) {
        xakkoord(std::string("De database is niet bereikbaar:\r") + e.what(), "Opslaan", 48);
        return false;
    }
}

} // namespace

// "plan.rsu" becomes "plan0.rsu" and "plan0.rsu" stays as it is, so applying it twice changes
// nothing more. An empty stem becomes "0".
std::string rsu_target(const std::string& target)
{
    const fs::path p(target);
    std::string stem = p.stem().string();
    if (stem.empty() || stem.back() != '0') stem += "0";
    return (p.parent_path() / (stem + p.extension().string())).string();
}

// `exp_tarievencvs` after a save, when a folder for it is set and the writer is built.
void write_tariff_export(backup_host& host)
{
    if (host.files().tarievencvsdirectory.empty()) return;
    if (const format_call* writer = find_format("exp_tarievencvs"))
        (*writer)(host, host.files().tarievencvsdirectory.string());
}

// Runs `write` on the working copy; a full temp folder is said as such, and gives false
// with the document file and its backup untouched.
template <class F> bool in_working_copy(backup_host& host, F&& write)
{
    try {
        write();
        return true;
    } catch (const xbase::error& e) {
        // Only a full disk is turned into a message; another table error is thrown on unchanged.
        if (!e.disk_full()) throw;
        xakkoord("Het bestek kan niet worden opgeslagen: de map voor tijdelijke bestanden is "
                 "vol:\r" +
                     fs::path(host.temporyfilename()).parent_path().string() +
                     "\r\rMaak ruimte vrij en sla het bestek opnieuw op.",
                 "Opslaan", 48);
        return false;
    }
}

bool savebestek(backup_host& host, const std::string& tcaction, bool tlauto)
{
    auto& s = host.session();
    auto& t = s.select(host.name());
    if (host.editor_blocks()) return false;
    host.sheet_startedit("xx");
    const file_settings& cfg = host.files();
    // Taken before the filter is cleared, because the user's filter and row must come back on each
    // way out.
    view_state view = take_view(t);
    t.clear_filter();
    if (!in_working_copy(host, [&] { clear_selected(t); })) {
        restore_view(host, view);
        return false;
    }
    bestek* b = host.content();
    if (b) b->zetraamovereenkomststatus();
    // Clearing the marks moved the pointer. The user's row must be current again before its key is
    // read as the bookmark.
    if (view.recno > 0 && view.recno <= t.reccount()) t.go(view.recno);
    const bool ordered = t.has_tag("zp1");
    if (ordered) t.set_order("zp1");
    // The key finds the row again after free rows are purged, when its record number may have
    // changed.
    xbase::value bookmark = ordered ? t.key_value("zp1") : xbase::value();
    // For giving up once the instructions may have been taken out of the table: they are put back
    // when the window shows them. The tables have not been closed at this point, so the old filter
    // can be set again as it was.
    const auto given_up = [&] {
        restore_view(host, view);
        if (b && host.window_locals().showaanwijzing) b->addaanwijzingen();
        host.scm_verversen();
        return false;
    };
    // An automatic save skips the removal and the purge, so its record numbers stay valid and it
    // can return by number at the end. A document opened in place is not purged either.
    if (!cfg.isdirectaccess && !tlauto) {
        if (b) b->removeaanwijzingen();
        // Read again, since removing the instructions comes between the first reading and the
        // purge.
        if (ordered) bookmark = t.key_value("zp1");
        const bool written = in_working_copy(host, [&] { document::purge_free_rows(t); });
        if (ordered) t.set_order("zp1");
        if (!written) return given_up();
    }

    const std::string document = host.originalfilename();
    // A document of the store has a code; without one there is nothing to store under.
    const long code = host.bestekcode();
    const bool stored = code != 0;
    bool as = is_new_document(document);
    if (stored) {
        const std::string lock_of = lock_document(host).string();
        // The presence of "force.net" lifts the demand for a lock and the refusal of a document
        // opened read-only.
        const bool forced = file_there(cfg.force_folder / "force.net");
        if (host.window_locals().readonlygeopend && !forced) as = true;
        // With a lock present it must be this window's, whether forced or not; with none present
        // only "force.net" allows a save in place.
        if (read_lock(lock_of) ? !lock_is_this_window(host, lock_of) : !forced) as = true;
    } else if (!as && !file_there(cfg.force_folder / "force.net")) {
        if (!fits_on_disk(host, document)) {
            xakkoord(no_room_text(document), "Opslaan", 48);
            as = true;
        }
        if (read_only_file(document) || host.window_locals().readonlygeopend) as = true;
        // A document opened in place never has a lock of its own to miss.
        if (!cfg.isdirectaccess && !read_lock(document)) as = true;
    }
    // Someone else's lock is never written over, "force.net" or not.
    if (!stored && !as && read_lock(document) && !lock_is_this_window(host, document)) as = true;
    host.set_opslaanalsviaopslaan(false);
    // Agreeing to the warning does not save in place: the document goes on to a save-as, which
    // leaves the version 7 file under its own name unless the user picks that name again.
    if (version_warning_applies(host)) {
        if (!version_warning_ok(host, true)) {
            restore_view(host, view);
            host.scm_verversen();
            return false;
        }
        as = true;
    }
    if (as) {
        // The view is put back first, because `savebestekas` takes its own and would otherwise
        // record the cleared filter. The flag tells it that the version warning has had its turn,
        // so the user is not asked twice.
        restore_view(host, view);
        host.set_opslaanalsviaopslaan(true);
        return savebestekas(host);
    }

    const std::string target = stem_of(document);
    const bool tpl = ext_upper(document) == "ZPD";
    const bool packed =
        !cfg.isnietgeziptopslaan &&
        text::upper(fs::path(document).filename().string()) != "REGISTRATIEFORMULIEREN.DBF";
    // A document of the store ignores the mail actions and is saved to the database. Of the
    // others, "mapirsx" and "mapizsx" make XML, and a different action containing "mapi" makes a
    // container copy.
    const bool mail = !stored && tcaction.find("mapi") != std::string::npos;
    const bool mail_xml = mail && (tcaction == "mapirsx" || tcaction == "mapizsx");
    // The window's settings go into the working copy before it is closed and written, or the saved
    // document would lack them.
    if (!mail_xml && !in_working_copy(host, [&] { host.window_locals().save(); }))
        return given_up();
    bool written = true;
    if (stored) {
        written = store_document(host, code);
    } else if (mail_xml) {
        written = write_mail_xml(host);
    } else {
        // A mail copy goes to the stem the mail operation chose, renaming nothing.
        const std::string to = mail ? stem_of(host.mapifilename()) : target;
        // The tables are closed so that the files on disk are complete when they are read. Opened
        // in place, closing and reopening is the whole save, and `written` stays true.
        close_document(host);
        if (!cfg.isdirectaccess)
            written = bestekopslaan(host.zip(), host.temporyfilename(), to, tpl,
                                    mail ? tcaction == "mapizip" : packed, mail ? 3 : 1,
                                    environment(host));
        // Done whether the writing succeeded or not, as the window needs its table either way. The
        // flag makes `restore_view` build the filter anew.
        reopen(host);
        view.reopened = true;
    }
    // `t` may refer to the table that was just closed and must not be used from here on.
    auto& again = s.select(host.name());
    if (!written) {
        restore_view(host, view);
        return false;
    }
    // The store and the mail copies leave the changed flag and the backup as they were.
    if (!stored && !mail) {
        reservekopieverwijderen(host);
        write_tariff_export(host);
        host.set_ischanged(false);
    }

    restore_view(host, view);
    if (b && host.window_locals().showaanwijzing) b->addaanwijzingen();
    // An automatic save leaves the screen unrefreshed and returns by record number; another save
    // seeks the bookmark, since a purge can have moved the rows.
    if (tlauto) {
        if (view.recno > 0 && view.recno <= again.reccount()) again.go(view.recno);
    } else {
        if (ordered) again.seek(bookmark);
        host.scm_verversen();
    }
    return true;
}

bool savebestekas(backup_host& host, const std::string& tcaction)
{
    if (host.editor_blocks()) return false;
    auto& s = host.session();
    // Coming from `savebestek` with its flag set, the user has already answered this question.
    if (!host.opslaanalsviaopslaan() && version_warning_applies(host)) {
        if (!version_warning_ok(host, false)) {
            host.scm_verversen();
            return false;
        }
    }
    host.sheet_startedit("xx");
    auto& t = s.select(host.name());
    view_state view = take_view(t);
    std::string target = ask_save_target(host, t);
    host.set_opslaanalsviaopslaan(false);
    bool icon = false;
    // The way out for a cancelled, refused or failed save, and also for an export. The status icon
    // is reset only if it was set, and action "t" leaves out the refresh.
    const auto back = [&] {
        restore_view(host, view);
        if (icon) host.statusbarzeticon(0);
        if (tcaction != "t") host.scm_verversen();
        return false;
    };
    if (target.empty()) return back();
    const std::string chosen = target;
    // "a!b.bst" is written as "ab.bst". `chosen` keeps the name as the user gave it, because
    // `may_replace` needs both: this step and `export_for` can each change the target.
    target = remove_bangs(target);
    host.statusbarzeticon(2);
    icon = true;
    t.clear_filter();
    clear_selected(t);
    if (bestek* b = host.content()) b->zetraamovereenkomststatus();

    bool unpacked = host.files().isnietgeziptopslaan;
    const dispatch d = export_for(host, target, unpacked);
    if (d.stop || !may_replace(target, chosen, "Bestek opslaan als")) return back();
    // An export returns false even when the writer ran, since the document itself was not saved:
    // its name, lock, backup and changed flag stay. It runs while the tables are still open.
    if (!d.writer.empty()) {
        if (const format_call* writer = find_format(d.writer))
            (*writer)(host, target);
        else
            xakkoord(format_missing, "Bestek opslaan als", 48);
        return back();
    }
    locals& l = host.window_locals();
    // Placed after the exports, so a version 7 document that is read-only can still be exported
    // but not saved.
    if (l.s_versie < 2010 && l.isreadonly) {
        xakkoord("Dit bestek is gemaakt in Z&P Tarnok versie 7 en moet in die versie bewerkt "
                 "worden.\rAls dit bestek in versie 8.0 zou worden opgeslagen, kan dit bestek "
                 "niet meer worden geopend in versie 7.\rDaarom kan dit bestek niet opgeslagen "
                 "worden.",
                 "Bestek opslaan", 64);
        return back();
    }

    // Both are read now, because the old lock can be released only after the new file has been
    // written.
    const std::string old = host.originalfilename();
    const std::string old_lock = lock_document(host).string();
    const bool tpl = ext_upper(target) == "ZPD";
    l.save();
    close_document(host);
    bool saved = false;
    // The refusals are tested with the tables closed; a refused target skips the writing but still
    // passes through `reopen` below.
    if (!save_as_refused(host, target)) {
        saved = bestekopslaan(host.zip(), host.temporyfilename(), stem_of(target), tpl, !unpacked,
                              2, environment(host));
    }
    if (saved) {
        const lock_owner me = identity_owner(host.files().identity);
        // Another window's lock on the old document is left alone.
        if (!is_new_document(old) && lock_is_this_window(host, old_lock)) remove_lock(old_lock);
        // When the name is unchanged, the line above may just have removed this window's lock; the
        // second test then finds none and a new one is written.
        if (fs::path(old) != fs::path(target) || !lock_is_this_window(host, target)) {
            remove_lock(target);
            lock_owner mine = me;
            // This must be the bare name of the working stem, without a folder:
            // `lock_is_this_window` compares exactly that, and with anything else the next save
            // would turn into a save-as.
            mine.tempfile = fs::path(host.temporyfilename()).filename().string();
            mine.working = host.temporyfilename() + ".bst";
            write_lock(target, mine);
        }
        reservekopieverwijderen(host);
        host.addtorecentfilelist(target);
    }
    reopen(host);
    view.reopened = true;
    if (!saved) return back();
    // Only from here on does the window count as holding the new document; a failure up to this
    // point keeps the old name.
    host.set_originalfilename(target);
    host.setwindowcaption();
    host.set_uitversie7(false);
    host.set_opslaanalsviaopslaan(false);
    write_tariff_export(host);
    restore_view(host, view);
    if (tcaction != "t") host.scm_verversen();
    host.set_ischanged(false);
    // The tree names its root itself: the document number, else the file name.
    host.zoeken_bijwerken(3, {});
    host.statusbarzeticon(0);
    return true;
}

bool newbestek(backup_host& host, const std::string& template_path)
{
    const file_settings& cfg = host.files();
    std::error_code ec;
    if (cfg.datadirectory.empty() || !fs::is_directory(cfg.datadirectory, ec)) return false;
    // The lookups below add the extensions themselves, so a given path loses its own: "raw.zpd"
    // becomes "raw". An empty choice ends without anything being created.
    const std::string chosen =
        template_path.empty() ? host.frmnewbestek() : stem_of(template_path);
    if (chosen.empty()) return false;
    host.zetmessage("Nieuw bestek aanmaken");
    const std::string work = new_working_stem(cfg.tempfolder).string();
    bool ready = false;
    // A packed template is tried first. If there is no unpacker, or it yields nothing, the loop
    // below takes the file as a plain table, so a ".zpd" that is not a container still works.
    if (zipfll* zip = host.zip(); zip && file_there(chosen + ".zpd"))
        ready = !zip->uitpakken(chosen + ".zpd", work, true).empty();
    if (!ready) {
        // The first extension found wins, and whatever it was the copy is called ".bst", the name
        // `reopen` expects. The ".fpt" goes along because it holds the table's memo texts.
        for (const char* e : {".zpd", ".zps", ".bst", ".dbf"}) {
            if (!file_there(chosen + e)) continue;
            fs::copy_file(chosen + e, work + ".bst", fs::copy_options::overwrite_existing);
            if (file_there(chosen + ".fpt"))
                fs::copy_file(chosen + ".fpt", work + ".fpt",
                              fs::copy_options::overwrite_existing);
            ready = true;
            break;
        }
    }
    host.zetmessage("");
    if (!ready) return false;
    // The host gets its new name and stem only once the working files are there; a failed template
    // leaves its current document as it was.
    host.set_originalfilename(host.getnewbestek());
    host.set_temporyfilename(work);
    const fs::path tp(chosen);
    const std::string stem = text::upper(tp.filename().string());
    // Both folders are brought to canonical form, so two spellings of the same folder compare
    // equal. "raw2012" in the data folder is standard; the same name elsewhere counts as a
    // template of the user's own.
    const bool standard = fs::weakly_canonical(tp.parent_path(), ec) ==
                              fs::weakly_canonical(cfg.datadirectory, ec) &&
                          (stem.starts_with("ABB") || stem.starts_with("RAW"));
    host.set_sjabloongebruikt(!standard);
    // The new document exists only as a working copy, so it starts out as changed.
    host.set_ischanged(true);
    return true;
}

} // namespace tarnok
