#pragma once
// Saving a document window: `savebestek` writes the working copy back to the document
// file in place, `savebestekas` under a name the user picks (or exports it to another
// format by the name's extension, leaving the window as it was), and `newbestek` makes
// the working copy of a new document from a template.
//
// A save writes in place only when the lock beside the document is this window's; else
// it hands over to save-as. A write that fails answers false and keeps the window's name,
// lock, backup and changed flag.

#include "document/backup.h"

#include <string>

namespace tarnok {

// `tcaction` "x" saves to the document file; "database" (or any action for a document
// with a code of the store) stores it; "mapi" writes an unpacked mail copy to the stem of
// `mapifilename`, "mapizip" a container, "mapirsx"/"mapizsx" a RAW XML file. `tlauto`
// the automatic save, which keeps the free and instruction rows and the current row.
bool savebestek(backup_host& host, const std::string& tcaction = "x", bool tlauto = false);

// `tcaction` "t": the caller repaints. True only when saved under the new name.
bool savebestekas(backup_host& host, const std::string& tcaction = "x");

// `template_path` empty: frmnewbestek asks. True when the working copy exists (unopened).
bool newbestek(backup_host& host, const std::string& template_path = {});

// The target of an RSU-like export: a "0" ends the stem.
std::string rsu_target(const std::string& target);

} // namespace tarnok
