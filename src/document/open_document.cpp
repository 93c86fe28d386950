#include "document/open_document.h"

#include "app/procedures/delimited.h"
#include "app/procedures/header_repair.h"
#include "app/procedures/questions.h"
#include "app/settings/recent_files.h"
#include "document/admi_check.h"
#include "document/container.h"
#include "document/database_store.h"
#include "document/file_formats.h"
#include "document/locals.h"
#include "document/lock_file.h"
#include "document/schema_upgrade.h"
#include "document/start_tables.h"
#include "platform/files/properties.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "platform/zip/archive.h"

#include <unistd.h>

#include <array>
#include <optional>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

constexpr const char* title = "Openen";

bool file_there(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string ext_upper(const fs::path& p)
{
    std::string e = p.extension().string();
    return text::upper(e.empty() ? e : e.substr(1));
}

std::string path30(const std::string& path)
{
    return padnaaminkorten(path, 30) + "\r";
}

bool starts_with(const std::string& s, const std::string& head)
{
    return s.compare(0, head.size(), head) == 0;
}

// Copies `from` to `to` when `from` exists; a failure is an error of the open.
void copy_if_there(const fs::path& from, const fs::path& to)
{
    if (file_there(from)) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Table, memo and index of a plain document, and the companions beside it.
void copy_plain(const fs::path& source, const std::string& work)
{
    const std::string stem = (source.parent_path() / source.stem()).string();
    fs::copy_file(source, work + ".bst", fs::copy_options::overwrite_existing);
    copy_if_there(stem + ".cdx", work + ".cdx");
    copy_if_there(stem + ".fpt", work + ".fpt");
    for (const char* companion : {"admi", "versie", "wrap"}) {
        if (!file_there(stem + companion + ".bwk")) continue;
        for (const char* e : {".bwk", ".cdx", ".fpt"})
            copy_if_there(stem + companion + e, work + companion + e);
    }
}

struct foreign_entry
{
    const char* ext;
    bool prefix; // also matches a longer extension that begins with it
    const char* templ;
    const char* reader;
};

// The importers by extension, in the order they are tried.
constexpr std::array<foreign_entry, 25> foreign_table{{
    {"CCB", false, "dbstk2010", "imp_ccb"},
    {"RAW", true, "dbstk", "imp_rawacad"},
    {"ZNP", false, "dbstk2010", "imp_ravendul"},
    {"CSV", false, "dbstk2010", "imp_ravendul"},
    {"W01", true, "dcalcraw", "implorvikcalc4"},
    {"SMT", true, "dcalcraw", "impxcalc"},
    {"GBB", true, "dbstk", "imp_gwwbestek"},
    {"GCB", true, "dcalcraw", "imp_gwwcalc"},
    {"BAB", true, "dcalcraw", "imp_gwwbesteksadministratie"},
    {"DAT", true, "dcalcraw", "implorvik"},
    {"DCR", true, "dcalcraw", "imp_hesper"},
    {"XLS", true, "dcalcraw", "imp_excel"},
    {"RSX", false, "dbstk2010", "imp_rsx"},
    {"NSX", false, "dnota", "imp_rsx"},
    {"ZSX", false, "dinschr2010", "imp_rsx"},
    {"DSX", false, "dbstk2010", "imp_rsx"},
    {"RSU", false, "dbstk", "imp_rsu"},
    {"NSU", false, "dnota", "imp_rsu"},
    {"ZSU", false, "dinschr", "imp_rsu"},
    {"SVH", false, "dbstk", "imp_isis"},
    {"D83", true, "dcalcraw", "imp_d83"},
    {"P01", true, "dcalcraw", "imp_lorvikp01"},
    {"BGR", true, "dcalcraw", "imp_lorvikbgr"},
    {"IBI", true, "dcalcraw", "imp_ibiscalc"},
    {"GWB", true, "dcalcraw", "imp_boot"},
}};

const foreign_entry* foreign_entry_of(const std::string& path)
{
    const std::string e = ext_upper(path);
    for (const auto& f : foreign_table)
        if (f.prefix ? starts_with(e, f.ext) : e == f.ext) return &f;
    return nullptr;
}

fs::path template_table(const fs::path& data, const std::string& stem)
{
    if (stem != "dcalcraw" && file_there(data / ("_" + stem + ".dbf")))
        return data / ("_" + stem + ".dbf");
    return data / (stem + ".dbf");
}

bool open_foreign(backup_host& host, const std::string& path, const foreign_entry& kind)
{
    host.set_readonlygeopend(false);
    const format_call* reader = find_format(kind.reader);
    if (!reader) {
        xakkoord(path30(path) + format_missing, title, 48);
        return false;
    }
    const fs::path templ = template_table(host.files().datadirectory, kind.templ);
    const std::string work = new_working_stem(host.files().tempfolder).string();
    const std::string tstem = (templ.parent_path() / templ.stem()).string();
    fs::copy_file(templ, work + ".bst");
    copy_if_there(tstem + ".cdx", work + ".cdx");
    copy_if_there(tstem + ".fpt", work + ".fpt");
    host.set_temporyfilename(work);
    host.set_name(text::upper(fs::path(work).filename().string()));
    xbase::open_options ex;
    ex.mode = xbase::open_mode::exclusive;
    host.session().open(work + ".bst", host.name(), ex);
    const bool read = (*reader)(host, path);
    host.set_originalfilename("NIEUW: " + fs::path(path).stem().string());
    // Only these readers' outcome counts; the others open with whatever they wrote.
    const std::string k = kind.ext;
    const bool exchange = k == "CCB" || k == "RSX" || k == "NSX" || k == "ZSX" || k == "DSX" ||
                          k == "RSU" || k == "NSU" || k == "ZSU" || k == "SVH";
    if (exchange && read) host.set_ischanged(false);
    const bool counted = exchange || k == "ZNP" || k == "CSV" || k == "GBB" || k == "GCB" ||
                         k == "D83" || k == "DCR" || k == "IBI" || k == "GWB" || k == "SMT" ||
                         k == "BAB" || k == "XLS";
    if (counted && !read) {
        // A refused file leaves nothing of its opening in the temp folder.
        host.session().close(host.name());
        remove_working_set(host.temporyfilename());
    }
    return counted ? read : true;
}

// The lock of `document` found by the open: nothing to do, our own abandoned copy, or
// another's claim that the user answered.
enum class lock_answer { none, abandoned, copy, cancel };

lock_answer check_lock(backup_host& host, const std::string& document, lock_owner& found)
{
    const auto lock = read_lock(document);
    if (!lock) return lock_answer::none;
    found = *lock;
    const lock_owner me = identity_owner(host.files().identity);
    if (same_user(*lock, me) && !lock->tempfile.empty() && !bare_stem(lock->tempfile)) {
        // A stem that is a path would have the recovery rewrite, and the close delete,
        // files outside the temp folder.
        remove_lock(document);
        return lock_answer::none;
    }
    if (same_user(*lock, me)) {
        // The working copy the lock names: by its full path, which also finds the copy of a
        // run with a temp folder of its own, else (an older lock) by its stem in ours.
        const fs::path here = host.files().tempfolder / (lock->tempfile + ".bst");
        const fs::path working = lock->working.empty() ? here : fs::path(lock->working);
        const bool left =
            (!lock->tempfile.empty() || !lock->working.empty()) && file_there(working);
        // Our own session elsewhere still at work on it is asked about as anyone else is.
        if (!left || !working_copy_in_use(working)) {
            remove_lock(document);
            const bool ours = left && !lock->tempfile.empty() && working == here;
            return ours ? lock_answer::abandoned : lock_answer::none;
        }
    }
    const std::string q = path30(document) + "Dit bestand is in gebruik bij iemand anders:\r\r" +
                          "Machine: " + lock->machine + "\rNaam: " + lock->username +
                          "\r\rWilt u een kopie maken?";
    if (xakkoord(q, title, 49) != "J") return lock_answer::cancel;
    // Whoever holds it then finds no lock of its own, and saves it only under a name asked.
    remove_lock(document);
    return lock_answer::copy;
}

std::string copy_name(const std::string& document)
{
    const fs::path p(document);
    return (p.parent_path() / (p.stem().string() + " kopie" + p.extension().string())).string();
}

// Whether `file` is a table to the engine. Other faults (a wrong record count, a memo
// file missing) are no answer here: the start repairs or reports them.
bool is_table(const fs::path& file)
{
    try {
        xbase::open_options ro;
        ro.read_only = true;
        xbase::table::open(file, ro);
        return true;
    } catch (const xbase::error& e) {
        return e.number() != xbase::err_not_a_table;
    }
}

// A full temp folder is no damaged document: said, naming the folder.
bool temp_folder_full(const std::string& shown, const std::string& work)
{
    remove_working_set(work);
    xakkoord(path30(shown) + "De map voor tijdelijke bestanden is vol:\r" +
                 fs::path(work).parent_path().string() +
                 "\r\rMaak ruimte vrij en open het bestand opnieuw.",
             title, 48);
    return false;
}

// A temp folder the user may not write is no damaged document either: said, naming it.
bool temp_folder_not_writable(const std::string& shown, const std::string& work)
{
    remove_working_set(work);
    xakkoord(path30(shown) + "In de map voor tijdelijke bestanden kan niet worden geschreven:\r" +
                 fs::path(work).parent_path().string() +
                 "\r\rGeef schrijfrechten op deze map of kies een andere en open het bestand "
                 "opnieuw.",
             title, 48);
    return false;
}

// The working copy of `source` at `work`; false for a damaged container, a file that is
// no table (said, naming the user's file) or a temp folder that is full or may not be
// written (said, naming it).
bool make_working_copy(backup_host& host, const std::string& source, const std::string& work,
                       const std::string& shown)
{
    host.zetmessage("Bestek openen");
    // A temp folder that could not be made (its parent is another user's) is no damaged
    // document: the copy would fail for a folder that is not there.
    std::error_code there;
    if (!fs::is_directory(fs::path(work).parent_path(), there))
        return temp_folder_not_writable(shown, work);
    bool unpacked = false;
    if (zipfll* zip = host.zip()) {
        unpacked = !zip->uitpakken(source, work, ext_upper(source) == "ZPD").empty();
        if (!unpacked && zip->outcome() == unpack_outcome::no_room)
            return temp_folder_full(shown, work);
        if (!unpacked && zip->outcome() == unpack_outcome::not_writable)
            return temp_folder_not_writable(shown, work);
        if (!unpacked && zip->outcome() == unpack_outcome::damaged) {
            remove_working_set(work);
            xakkoord(path30(shown) + "Dit bestand is beschadigd en kan niet worden geopend.",
                     title, 48);
            return false;
        }
    }
    if (!unpacked) {
        try {
            copy_plain(source, work);
        } catch (const fs::filesystem_error& e) {
            // A source the user may not read is not the temp folder's fault.
            if (may_not_write(e.code()) &&
                ::access(fs::path(work).parent_path().c_str(), W_OK) != 0)
                return temp_folder_not_writable(shown, work);
            if (e.code() != std::errc::no_space_on_device) throw;
            return temp_folder_full(shown, work);
        }
    }
    std::error_code ec;
    fs::remove(work + ".cdx", ec);
    if (!is_table(work + ".bst")) {
        remove_working_set(work);
        xakkoord(path30(shown) + "Dit bestand is beschadigd en kan niet worden geopend.", title,
                 48);
        return false;
    }
    return true;
}

// A document of the database store: looked up by the user's name and its own, claimed
// by a lock in the data folder, fetched into a fresh working copy. Another's lock opens
// a copy as a new document, which has no code in the store.
bool open_stored(backup_host& host, const std::string& requested, open_trace* trace)
{
    const file_settings& cfg = host.files();
    const std::string name = text::alltrim(requested);
    const std::string shown = "db:" + name;
    const std::string wanted = text::upper(name);
    for (const auto& caption : host.window_captions())
        if (starts_with(text::upper(caption), wanted)) return false;
    for (const auto& open : host.open_documents())
        if (text::lower(text::rtrim(open)) == text::lower(name)) {
            xakkoord(path30(shown) + "Dit bestand is al geopend.", title, 48);
            return false;
        }
    const lock_owner me = identity_owner(cfg.identity);
    std::optional<odbc::connection> db;
    std::optional<long> code;
    try {
        db.emplace(store_source(cfg.datadirectory));
        make_store_tables(*db);
        code = find_stored(*db, me.username, name);
    } catch (const odbc::error& e) {
        xakkoord(path30(shown) + "De database is niet bereikbaar:\r" + e.what(), title, 48);
        return false;
    }
    if (!code) {
        xakkoord(path30(shown) + "Dit bestek staat niet in de database.", title, 48);
        return false;
    }

    const std::string lock_of = stored_document_path(cfg.datadirectory, name).string();
    lock_owner found;
    const lock_answer lock = check_lock(host, lock_of, found);
    if (lock == lock_answer::cancel) return false;
    const bool copy = lock == lock_answer::copy;
    // The backup lies beside the lock; a copy under a new name has none of its own.
    const fs::path backup = fs::path(backup_stem(lock_of)).concat(".zpr");
    const bool has_backup = !copy && file_there(backup);
    int answer = 3;
    if (lock == lock_answer::abandoned || has_backup) {
        splashweg();
        answer = host.frmreservekopie(shown, lock == lock_answer::abandoned, has_backup);
        if (answer == 0) return false;
    }
    const bool recovered = answer == 1 && lock == lock_answer::abandoned;
    std::string work;
    if (recovered) {
        work = (cfg.tempfolder / found.tempfile).string();
        if (!in_folder(work, cfg.tempfolder)) return false;
        repareren(work + ".bst");
    } else if (answer == 2 && has_backup) {
        work = new_working_stem(cfg.tempfolder).string();
        if (!make_working_copy(host, backup.string(), work, shown)) return false;
        if (trace) trace->fresh_copy = true;
    } else {
        work = new_working_stem(cfg.tempfolder).string();
        try {
            createofflineview(*db, *code, work);
        } catch (const std::exception& e) {
            remove_working_set(work);
            xakkoord(path30(shown) + "De database is niet bereikbaar:\r" + e.what(), title, 48);
            return false;
        }
        if (trace) trace->fresh_copy = true;
    }
    if (copy) {
        host.set_originalfilename(host.getnewbestek());
    } else {
        // A recovered copy claims nothing: without a lock its first save asks for a name.
        lock_owner mine = me;
        mine.tempfile = fs::path(work).filename().string();
        mine.working = work + ".bst";
        if (!recovered && write_lock(lock_of, mine) == lock_outcome::written && trace)
            trace->lock_of = lock_of;
        host.set_bestekcode(*code);
        host.set_originalfilename(name);
    }
    host.set_temporyfilename(work);
    host.addtorecentfilelist(shown);
    return true;
}

} // namespace

std::string complete_request(const std::string& request, const fs::path& folder)
{
    if (starts_with(request, "db:")) return request;
    std::string path = request;
    if (path.find('/') == std::string::npos && path.find('\\') == std::string::npos)
        path = (folder / path).string();
    if (fs::path(path).extension().empty()) path += ".bst";
    return path;
}

std::string foreign_kind(const std::string& path)
{
    const foreign_entry* f = foreign_entry_of(path);
    return f ? f->ext : "";
}

void remove_working_set(const std::string& stem)
{
    std::error_code ec;
    for (const fs::path& f : working_set_files(stem))
        fs::remove(f, ec);
}

bool openbestek(backup_host& host, const std::string& request_in, open_trace* trace,
                bool database_list)
{
    host.set_readonlygeopend(false);
    const file_settings& cfg = host.files();
    std::string request = request_in;
    if (database_list) {
        request = host.frmkiesbestek();
        if (request.empty()) return false;
        request = "db:" + request;
    } else if (request.empty()) {
        request = host.frmcommondialog(1, {});
        if (request.empty()) return false;
    }
    if (starts_with(request, "db:")) return open_stored(host, request.substr(3), trace);
    std::string path = complete_request(request, cfg.bestekdirectory);

    // Step 2: a window showing it already; a file that is not there.
    if (file_there(path)) {
        const std::string wanted = text::upper(path);
        for (const auto& caption : host.window_captions())
            if (starts_with(text::upper(caption), wanted)) return false;
    } else if (!text::upper(path).ends_with("IBI")) {
        xakkoord(path30(path) + "Bestand bestaat niet.", title, 48);
        return false;
    }
    if (const foreign_entry* kind = foreign_entry_of(path)) return open_foreign(host, path, *kind);

    // Own documents: the source by kind.
    const fs::path req(path);
    std::string ext = ".bst";
    if (text::upper(req.filename().string()) == "REGISTRATIEFORMULIEREN.DBF")
        ext = ".dbf";
    else if (ext_upper(req) == "ZPD")
        ext = ".zpd";
    std::string source = (req.parent_path() / req.stem()).string() + ext;
    // A document kept in its container cannot be opened in place: it gets a working copy.
    if (cfg.isdirectaccess && !zipfile::is_archive(fs::u8path(path))) {
        host.set_originalfilename(path);
        host.set_temporyfilename(path);
        return true;
    }
    if (!file_there(source)) return false;
    const std::string stem_up = text::upper(req.stem().string());
    if (!cfg.datadirectory.empty() &&
        fs::weakly_canonical(req.parent_path()) == fs::weakly_canonical(cfg.datadirectory) &&
        (starts_with(stem_up, "ABB") || starts_with(stem_up, "RAW") ||
         starts_with(stem_up, "EXPORT"))) {
        xakkoord(path30(path) + "Dit bestand mag niet worden geopend.", title, 64);
        return false;
    }
    for (const auto& open : host.open_documents())
        if (text::lower(text::rtrim(open)) == text::lower(text::rtrim(path))) {
            xakkoord(path30(path) + "Dit bestand is al geopend.", title, 48);
            return false;
        }

    std::string document = path;
    lock_owner found;
    const lock_answer lock = check_lock(host, document, found);
    if (lock == lock_answer::cancel) return false;
    if (lock == lock_answer::copy) document = copy_name(document);

    const fs::path dp(document);
    const fs::path backup = dp.parent_path() / (dp.stem().string() + " (Reservekopie).zpr");
    const bool has_backup = file_there(backup);
    int answer = 3;
    if (lock == lock_answer::abandoned || has_backup) {
        splashweg();
        answer = host.frmreservekopie(document, lock == lock_answer::abandoned, has_backup);
        if (answer == 0) return false;
    }

    const lock_owner me = identity_owner(cfg.identity);
    std::string work;
    const bool recovered = answer == 1 && lock == lock_answer::abandoned;
    if (recovered) {
        work = (cfg.tempfolder / found.tempfile).string();
        if (!in_folder(work, cfg.tempfolder)) return false;
        repareren(work + ".bst");
    } else {
        if (answer == 2 && has_backup) source = backup.string();
        work = new_working_stem(cfg.tempfolder).string();
        if (!make_working_copy(host, source, work, path)) return false;
        if (trace) trace->fresh_copy = true;
    }

    // The claim; one made meanwhile is another's, and asks as any other lock does. A
    // recovered copy claims nothing: without a lock its first save asks for a name.
    while (!recovered) {
        lock_owner mine = me;
        mine.tempfile = fs::path(work).filename().string();
        mine.working = work + ".bst";
        const lock_outcome written = write_lock(document, mine);
        if (written == lock_outcome::written) {
            if (trace) trace->lock_of = document;
            // Ours now: what a killed save of it left beside it goes.
            zipfile::remove_leftovers(fs::u8path(document));
            break;
        }
        if (written == lock_outcome::failed) {
            xakkoord(text::rtrim(document) +
                         "\rDit bestand staat in een alleen-lezenmap.\rU kunt het bestek "
                         "bewerken, maar de wijzigingen kunnen niet in hetzelfde bestand "
                         "opgeslagen worden.\rU kunt het bestek in een andere map opslaan.",
                     title, 64);
            host.set_readonlygeopend(true);
            break;
        }
        const lock_answer again = check_lock(host, document, found);
        if (again == lock_answer::cancel) {
            if (trace && trace->fresh_copy) remove_working_set(work);
            return false;
        }
        if (again == lock_answer::copy) document = copy_name(document);
    }

    host.set_originalfilename(document);
    host.set_temporyfilename(work);
    host.addtorecentfilelist(document);
    return true;
}

void discard_open(backup_host& host, const open_trace& trace)
{
    host.session().close(host.name());
    if (!trace.lock_of.empty()) remove_lock(trace.lock_of);
    if (trace.fresh_copy) remove_working_set(host.temporyfilename());
}

void reopen_working_table(backup_host& host)
{
    xbase::session& s = host.session();
    xbase::open_options o;
    o.mode = host.files().isdirectaccess ? xbase::open_mode::shared : xbase::open_mode::exclusive;
    if (s.used(host.name())) s.close(host.name());
    s.open(host.files().isdirectaccess ? host.temporyfilename() : host.temporyfilename() + ".bst",
           host.name(), o);
}

void open_working_table(backup_host& host, const document_settings& settings, bool nieuw)
{
    xbase::session& s = host.session();
    try {
        reopen_working_table(host);
    } catch (const std::exception&) {
        repareren(host.temporyfilename() + ".bst");
        reopen_working_table(host);
    }
    document::testbestek1(s, host, settings, nieuw);
    xbase::table& t = s.select(host.name());
    if (nieuw && t.has_tag("zp1")) {
        xbase::position_guard keep(s, {host.name()});
        t.set_order("zp1");
        t.go_top();
        if (!t.eof()) t.set("hoofdcode", xbase::value(settings.crowlicentienr));
    }
}

normalise_result normalise_working_copy(backup_host& host, locals& l,
                                        const document_settings& settings, calc_interface& calc,
                                        const normalise_context& context, bool nieuw)
{
    xbase::session& s = host.session();
    const auto attributes = files::attributes_of(host.originalfilename());
    if ((attributes && attributes->read_only) || l.readonlygeopend) {
        // Nothing of a document that cannot be saved is changed; its administration state
        // is still read.
        testbestekadmi(s, host, l, settings);
        return {};
    }
    return testbestek(s, host, l, settings, calc, context, nieuw);
}

void take_new_document_columns(locals& l, const xbase::table& t, double pixelspercm)
{
    l.kolommenbstkbreedte = removeoptie("posttekst", l.kolommenbstkbreedte);
    l.kolommenbstkbreedte +=
        "|posttekst=" + std::to_string(static_cast<long>(l.breedtetekstkolom * pixelspercm + 0.5));
    l.neembreedtetekstkolom = true;
    if (t.has_field("defi_inh") && t.field(t.field_index("defi_inh")).width == 3) l.fold_all = 1;
}

normalise_result start_working_copy(backup_host& host, const document_settings& settings,
                                    calc_interface& calc, const normalise_context& context,
                                    bool nieuw)
{
    open_working_table(host, settings, nieuw);
    locals& l = host.window_locals();
    l.Init();
    l.readonlygeopend = host.readonlygeopend();
    host.set_readonlygeopend(false);
    xbase::table& t = host.session().select(host.name());
    if (t.has_tag("zp1")) t.set_order("zp1");
    const normalise_result result =
        normalise_working_copy(host, l, settings, calc, context, nieuw);
    if (host.files().v_isbestek)
        open_year_catalogue(host.session(), host.files().datadirectory, l.s_versie);
    host.session().select(host.name());
    // The index file written meanwhile is in place, or its failure thrown, before the start ends.
    host.session().get(host.name()).wait_for_index();
    return result;
}

} // namespace tarnok
