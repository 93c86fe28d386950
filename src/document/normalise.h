#pragma once
// `testbestek`: the normalisation of an opened document's content to the conventions of
// this program (type record, part titles, standard tail items, settings rows, item
// codes, units and prices). It runs once when a window starts on a writable document,
// records no undo steps and leaves `ischanged` alone: its effects reach the file with
// the next save. Opening a normalised document again changes nothing more.
//
// Rows that held content (a text, a quantity or an amount) and that the run deletes
// without adding them again are listed in the result, so that the window can show them.

#include "document/calc_interface.h"
#include "document/document_host.h"
#include "document/document_settings.h"
#include "document/locals.h"
#include "platform/text/date.h"
#include "platform/xbase/session.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tarnok {

// What the normalisation reads beyond the window, locals and the document settings.
struct normalise_context
{
    // The general bestek file (abb_bestek, else abb_bestek_d) when one exists.
    std::filesystem::path general_file;
    // "07" from catalogue 2005, "11" before (last_paragraaf_10).
    std::string last_paragraaf_10 = "07";
    bool iscalcvrijdeel = false;        // oapp.global.iscalcvrijdeel
    std::string defaultcode_aanw = "V"; // oapp.global.defaultcode_aanw
    bool sjabloongebruikt = false;      // the new document came from an own template
    std::string program_version = "8.0.0000";
    text::datetime now = text::datetime::now();
};

class rawglobals;

// The context a window's open and its properties dialog normalise with: the program's
// settings and the general bestek file found on the search path.
normalise_context normalise_context_of(const rawglobals* global, const document_settings& settings);

struct normalise_result
{
    // One line per deleted row with content: part, line code, line number and its text.
    std::vector<std::string> removed;
};

// The document table of the window must be open under its name; it is selected and in
// order zp1 afterwards. `calc` receives the calculation calls.
normalise_result testbestek(xbase::session& s, document_host& host, locals& l,
                            const document_settings& settings, calc_interface& calc,
                            const normalise_context& context, bool llnieuwbestek,
                            bool llgeenprogress = false);

// The normalisation a window runs again on its open document when its properties changed
// what the content depends on (the companies' surcharges): as the start's of a document
// that is not new, in that context, without progress.
normalise_result normalise_open_document(xbase::session& s, document_host& host, locals& l,
                                         const document_settings& settings, calc_interface& calc,
                                         const rawglobals* global);

// The text the window shows (frmmemo, "Bestek openen") when rows were removed.
std::string removed_content_text(const normalise_result& result);

} // namespace tarnok
