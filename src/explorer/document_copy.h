#pragma once
// The private copy of a document that the explorer's tree reads: every row and column of
// the document table, written into the temp folder under the program's name, its process
// number and the source code, and opened in the session under the source code in lower case,
// ordered part, key, version flag, then sequence or work package and main code, then line number.
//
// The document is read shared through a table of its own, so a window that has it open
// keeps its position; a container is unpacked to a temporary copy that is removed after.
// A missing file, a damaged container or a table without the document's columns gives no
// copy and writes nothing; only an earlier copy of the same source code is dropped.

#include <filesystem>
#include <string>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

// The copy's table, or nullptr when the document cannot be read.
xbase::table* make_document_copy(xbase::session& s, const std::string& code,
                                 const std::filesystem::path& document);
// Where the copy of a source code lives.
std::filesystem::path document_copy_path(const std::string& code);
// Every copy this program made closed and removed, as the explorer closes.
void remove_document_copies(xbase::session& s);
// The copies of programs no longer running (a run that ended without closing its explorer),
// removed at the start.
void remove_orphaned_document_copies();

} // namespace tarnok
