#pragma once
// `openbestek`: settles which document a new window is for, refuses what may not be
// opened and leaves a working copy in the temp folder with the window's properties set;
// `start_working_copy` then opens it the way the window's start does. The document
// itself is not touched.
//
// A lock file beside the document claims it for this computer and user. Another's lock
// asks whether to open a copy instead (and stays); an abandoned working copy of our own
// and the autosave backup are offered for recovery.

#include "document/backup.h"
#include "document/calc_interface.h"
#include "document/normalise.h"

#include <string>

namespace tarnok {

// The request completed: a bare name lies in the document folder, a name without
// extension gets ".bst"; "db:" names are returned as they are.
std::string complete_request(const std::string& request, const std::filesystem::path& folder);

// The extension (upper case) of a format read by an importer, or "" for an own document.
std::string foreign_kind(const std::string& path);

// What an open left on disk, for the window to undo when its start is refused.
struct open_trace
{
    std::filesystem::path lock_of; // the document whose lock this open wrote
    bool fresh_copy = false;       // the working copy was made by this open
};

// No argument (empty `request`): the open dialog asks; `database_list`: frmkiesbestek
// asks for a document of the database store, as a request "db:" and its name does.
// True when the working copy is in place; false when refused or cancelled, with nothing
// of the open left behind.
bool openbestek(backup_host& host, const std::string& request = {}, open_trace* trace = nullptr,
                bool database_list = false);

// Deletes the fresh working files and the lock that the open wrote (a start refused after
// `openbestek` succeeded). A recovered working copy stays.
void discard_open(backup_host& host, const open_trace& trace);

// Deletes every file of the working set `stem` (`working_set_files`).
void remove_working_set(const std::string& stem);

// The start of a window on its working copy, in two steps around the making of its
// settings object and engine. First the table: opened under the window's name (shared on
// direct access, else exclusively; its header repaired when it will not open) and its
// layout upgraded; a new document's first row takes the licence number as its main code.
void open_working_table(backup_host& host, const document_settings& settings, bool nieuw);

// The table alone, closed first when open, as the start opens it.
void reopen_working_table(backup_host& host);

// Then its content normalised (`testbestek`), unless the document is read-only (its file,
// or `l.readonlygeopend`): then only its administration companion is checked.
normalise_result normalise_working_copy(backup_host& host, locals& l,
                                        const document_settings& settings, calc_interface& calc,
                                        const normalise_context& context, bool nieuw);

// A new document's columns, taken once the window's sheet knows its pixels per
// centimetre: the bestek's text column as wide as `l.breedtetekstkolom` (the page's) and
// kept so, and a calculation-only document (deficodes three wide) on its work descriptions.
void take_new_document_columns(locals& l, const xbase::table& t, double pixelspercm);

// Both steps as the window takes them, `locals` read between them, then the catalogue of
// a bestek's year opened from the data folder; where no window is, as for a document
// opened without one.
normalise_result start_working_copy(backup_host& host, const document_settings& settings,
                                    calc_interface& calc, const normalise_context& context,
                                    bool nieuw = false);

} // namespace tarnok
