#pragma once
// `print`: the print entry of the administration reports, called by the document
// window's print command once it has made the print copy `zp` (and, in the
// administration module, the copy `admi`).

#include "app/datafolder/temp_tables.h"
#include "platform/xbase/session.h"

#include <functional>
#include <string>
#include <string_view>

namespace tarnok {

struct print_context
{
    xbase::session* session = nullptr; // holds `zp` and `admi`
    std::string fold_mode;             // the document's module: "ADMI", "BSTK", …
    // The print dialog `frmafdrukraw` with its dialog kind and view mode; it returns
    // when the dialog has closed. Empty: there is no print dialog.
    std::function<void(const std::string& kind, const std::string& view_mode)> frmafdrukraw;
    // Deletes the print line table, closing it in `session`.
    std::function<void(xbase::session*)> delrawtemp = &tarnok::delrawtemp;
};

// Opens the print dialog for the report kind ("termijnstaat2" opens "termijnstaat"); a
// kind the dialog does not know opens nothing. In the administration module a missing
// start date stops it with a message. View mode: "print", "preview", "pdf", "pdfsend",
// "visi" or empty.
void print(const print_context& context, std::string_view report_kind,
           std::string_view view_mode = {});

// The report kind asked for while its print dialog is open (`afdruk`); empty otherwise.
const std::string& afdruk();

} // namespace tarnok
