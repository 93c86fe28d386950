#pragma once
// The database store of documents: the catalogue of stored documents per user
// (`bstnames`), the rows of every stored document (`bestekken`) and of their
// administration companions (`administraties`), each row under its document's code.
// A document is loaded into a working copy (`createofflineview`) and written back by
// `saveindatabase`, which replaces all rows of its code in one transaction: a failure
// leaves the store as it was.
//
// Owner, name and code are always bound parameters. Every field of a working table is
// kept (as a column of its own, added to the store when missing), and the field list of
// each stored table with its widths in `bststructuur`, so a document comes back whole.

#include "document/backup.h"
#include "platform/odbc/connection.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarnok {

// The store's connection: the data source "sqlRAW" when it is among the `configured`
// ones, else the SQLite driver on "bestekken.db" in the data folder. The tables are made
// when missing.
std::string store_source(const std::filesystem::path& data_folder,
                         const std::vector<std::string>& configured = odbc::data_source_names());
void make_store_tables(odbc::connection& db);

// The code of `owner`'s document `name` (both compared trimmed); nothing when absent.
std::optional<long> find_stored(odbc::connection& db, const std::string& owner,
                                const std::string& name);
// `owner`'s document names, ordered by their first 50 characters.
std::vector<std::string> stored_names(odbc::connection& db, const std::string& owner);
// Deletes `owner`'s document `name` with its rows in one transaction; false when it
// failed (rolled back) or was not there.
bool delete_stored(odbc::connection& db, const std::string& owner, const std::string& name);

// Loads the document of `code` into `working` + ".bst", and its administration rows
// (when it has any) into `working` + "admi.bwk" with logical `gereed` and `chverr`
// beside their integer twins `gereed2` and `chverr2`.
void createofflineview(odbc::connection& db, long code, const std::string& working);

// The save rule for the window's document of `code`: its table and, when open, its
// administration companion replace the stored rows. False after the message when a send
// failed; the store is then as before, the working copy keeps its changes.
bool saveindatabase(backup_host& host, odbc::connection& db, long code);

// Where a stored document's lock and backup lie: in the data folder, named after it with
// every character but letters, digits, blank, "-" and "_" made "_".
std::filesystem::path stored_document_path(const std::filesystem::path& data_folder,
                                           const std::string& name);
// The path the window's lock and backup are named after: its document's, or for a
// document of the store `stored_document_path` of its name.
std::filesystem::path lock_document(const backup_host& host);

} // namespace tarnok
