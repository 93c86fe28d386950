#pragma once
// The program's own clipboard of document lines: the table `_rawcopytemp` that keeps
// every column of the copied rows, with the marker "9999999999999" on the system
// clipboard; the copy, cut and delete of the row selection; and the paste of whatever
// the clipboard holds (the table, RAW text, or plain text for the line editor) group by
// group into the window's document.
//
// What callers rely on: a copy replaces the table as a whole; a paste leaves the table
// as it found it, so the same rows paste again; a paste is one undo step "Plakken"
// (a refusal in a later group closes the step over the groups already pasted), a cut
// or delete one step "Selectie wissen". Refusals are said and change nothing more.

#include "content/clipboard_window.h"

#include <filesystem>
#include <string>

namespace tarnok {

// The copy's buffer: the table `file` made anew from the rows of `doc` marked selected,
// with every column of the document, opened exclusively as `_rawcopytemp`.
xbase::table& write_copy_buffer(xbase::session& s, xbase::table& doc,
                                const std::filesystem::path& file);

// `frmbestek.copy`: "C" copy, "X" cut, "del" delete, "U" the rows as RAW text.
void copy_rows(clipboard_window& w, const std::string& type = "C");

// The arguments of `frmbestek.paste` other than type "U" (which undo and redo use).
struct paste_args
{
    std::string type;    // empty, or "R" with the rows already in `_rawtemp`
    std::string source;  // the alias a drag came from
    std::string new_key; // the key a drag chose for the first group
    bool spreadsheet = false;
};

// `frmbestek.paste`: true when any rows were pasted.
bool paste_rows(clipboard_window& w, const paste_args& args = {});

// `pastexml`: tariffs, or elements with their tariffs, given as XML on the clipboard
// become build-up lines of the current item, pasted as prepared rows (one undo step). A
// text that does not load, yields no row, or a current row that is not a full item of
// part 23 changes nothing. True when rows were pasted.
bool pastexml(clipboard_window& w);

// Whether a paste of this clipboard text is structured: the marker, or thirteen digits
// and blanks.
bool structured_text(const std::string& text);

// The document a completion of titles writes into: the table under `alias`, the journal
// that records each title, and the general bestek file and its companion the texts are
// sought in ("****" or empty: none).
struct title_target
{
    xbase::session& session;
    std::string alias;
    undo_interface& undo;
    std::string abb_bestek, abb_bestek_d;
};

// `frmbestek.checktitles`: the chapter, paragraph and article titles above the provision
// with key `key` inserted where missing, their text from the source, the general bestek
// file, or a placeholder.
void checktitles(const title_target& d, const std::string& key, const std::string& source = {});
void checktitles(clipboard_window& w, const std::string& key, const std::string& source = {});

// `frmbestek.getnewtussenpostnr`: a free heading number of `length` digits, empty when
// none (said) or cancelled.
std::string getnewtussenpostnr(clipboard_window& w, int length);

} // namespace tarnok
