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

#include <filesystem>
#include <string>

namespace xbase {
class session;
}

namespace tarnok {

class locals;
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
