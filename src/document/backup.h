#pragma once
// The document window's autosave backup (`reservekopie`), its removal after a save or
// close (`reservekopieverwijderen`) and the module text of the status bar
// (`zetstatusonderdeel`). They work on the window through `backup_host`.
//
// A backup is a snapshot of the document table and its open companions (rows only, no
// index files) in a folder of the window's own beside its working copy, packed for a
// stored document into "<stem> (Reservekopie).zpr" beside the document. Nothing a backup
// does changes the document file or the window's state; a backup that cannot be written
// says so in the status bar.

#include "document/document_host.h"
#include "platform/text/date.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace xbase {
class session;
}

namespace tarnok {

class bestek;
class calc_interface;
class locals;

// The program's settings and identity that opening and saving read.
struct file_settings
{
    std::filesystem::path bestekdirectory; // document folder: bare names and dialogs
    std::filesystem::path datadirectory;   // templates and protected files
    std::filesystem::path tempfolder;      // gettemppad
    std::string identity;                  // the logon's "computer#user"
    bool isdirectaccess = false;
    bool isnietgeziptopslaan = false;
    bool v_isbestek = true;
    // oapp.global.comdlg32: the save-as asks through the central file dialog; else
    // through the plain save box.
    bool comdlg32 = true;
    bool isxlsinbestek = false; // the plain save box offers XLS in the bestek module
    // Where the tariff text export goes after every save; empty: none is written.
    std::filesystem::path tarievencvsdirectory;
    // The folder where "force.net" switches the save checks off (the current folder).
    std::filesystem::path force_folder = ".";
    // oapp.pastbestekopdisk: bytes free on the drive of a path; empty: the file system's.
    std::function<std::uintmax_t(const std::filesystem::path&)> free_space;
};
class zipfll;

// What these operations need of the document window beyond its document_host share.
class backup_host : public document_host
{
public:
    virtual xbase::session& session() = 0;
    // The window's settings object: written into the working table before a snapshot,
    // its module and view named in the status bar.
    virtual locals& window_locals() = 0;
    // The window's container member when ZIP support is present (oapp.global.zip).
    virtual zipfll* zip() = 0;
    // oapp.foutopgetreden: an error shown in the error window is pending.
    virtual bool foutopgetreden() const = 0;
    // oapp.statusbarzetplaatstekst: the position panel of the status bar.
    virtual void statusbarzetplaatstekst(const std::string& text) = 0;
    // zetmessage: the message panel of the status bar.
    virtual void zetmessage(const std::string& text) = 0;
    // oapp.statusbarzeticon: the icon panel of the status bar (2 save, 1 print, 0 none).
    virtual void statusbarzeticon(int /*icon*/) {}
    // cntzoeken.bijwerken: the navigation pane's trees told of a change (3: the root of
    // the contents tree renamed after the document; `text` the rich text of mode 1).
    virtual void zoeken_bijwerken(int /*kind*/, const std::string& /*text*/) {}

    // What opening and saving set and ask of the window and the program around it.
    virtual void set_name(const std::string& name) = 0;
    virtual void set_originalfilename(const std::string& path) = 0;
    virtual void set_temporyfilename(const std::string& path) = 0;
    virtual const file_settings& files() const = 0;
    // Captions of every window of the program; `originalfilename` of every registered form.
    virtual std::vector<std::string> window_captions() const { return {}; }
    virtual std::vector<std::string> open_documents() const { return {}; }
    virtual void addtorecentfilelist(const std::string& path) = 0;
    // frmcommondialog: action 1 open, 2 save as; the chosen path or "".
    virtual std::string frmcommondialog(int action, const std::string& initial) = 0;
    // frmreservekopie on `path`: 1 the abandoned working copy, 2 the backup, 3 the
    // original, 0 cancelled.
    virtual int frmreservekopie(const std::string& path, bool working_copy, bool backup) = 0;
    // frmnewbestek: folder and stem of the chosen template, or "".
    virtual std::string frmnewbestek() { return {}; }
    // oapp.getnewbestek: "NIEUW: " and the next number.
    virtual std::string getnewbestek() = 0;
    // bestek.setwindowcaption: the caption from the file name and the document kind.
    virtual void setwindowcaption() {}
    virtual bool uitversie7() const { return false; }
    virtual bool opslaanalsviaopslaan() const = 0;
    virtual void set_opslaanalsviaopslaan(bool on) = 0;
    virtual void set_sjabloongebruikt(bool on) = 0;
    // oapp.global.readonlygeopend: the open dialog's read-only box, or an unwritable lock.
    virtual bool readonlygeopend() const = 0;
    virtual void set_readonlygeopend(bool on) = 0;
    // The content object: instruction rows, framework status, duplicate post numbers.
    virtual bestek* content() { return nullptr; }
    // The code of a document of the database store; 0 for a document kept in a file.
    virtual long bestekcode() const { return 0; }
    virtual void set_bestekcode(long code) { (void)code; }
    // frmkiesbestek: the name of the stored document the user picks, or "".
    virtual std::string frmkiesbestek() { return {}; }
    // frmexportxls: the layout code of a spreadsheet export (1, 2, 30, 31, 41-44), 0
    // when cancelled.
    virtual int frmexportxls() { return 0; }
    // The target of a mail copy, set by the mail operation before it saves.
    virtual std::string mapifilename() const { return {}; }
    // The window's calculation engine, when it has one.
    virtual calc_interface* calc() { return nullptr; }
};

// Whether the window holds a document that has no file yet.
bool is_new_document(const std::string& originalfilename);

// The folder of the window's snapshots: beside its working copy, named after it.
std::filesystem::path snapshot_folder(const std::string& temporyfilename);
// The snapshot stem: the document's stem (a new document: its caption without ":"),
// a blank and the date as dd-mm-yyyy, in the window's snapshot folder.
std::filesystem::path snapshot_stem(const std::string& originalfilename,
                                    const std::string& temporyfilename, text::date day);
// "<folder>/<stem> (Reservekopie)" of a stored document, without extension.
std::filesystem::path backup_stem(const std::string& originalfilename);

// Writes the backup as of `day`. False when it could not be written (the status bar then
// says "Er kon geen reservekopie worden gemaakt.").
bool reservekopie(backup_host& host, text::date day = text::date::today());
// Deletes the backup of a stored document, unless an error is pending.
void reservekopieverwijderen(backup_host& host);

// The status-bar text of a module and its view.
std::string statusonderdeel_text(const std::string& fold_mode, int fold_all, int fold_romp);
void zetstatusonderdeel(backup_host& host);

} // namespace tarnok
