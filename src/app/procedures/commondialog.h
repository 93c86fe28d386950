#pragma once
// What `frmcommondialog` does for one action code: the open or save question that the
// code chooses (title, filters, extension, folder, name, options), asked through the
// current ui::prompter, and the check of the chosen name. The caller passes the
// settings in and takes the remembered folder and the read-only flag back out.

#include <functional>
#include <string>
#include <string_view>

namespace tarnok {

// The active document window as codes 2 and 6 read it (its `locals`, its table and the
// window's own flags).
struct commondialog_document
{
    std::string fold_mode = "BSTK"; // the module
    double s_versie = 2010;         // the catalogue year
    bool isreadonly = false;
    bool s_deelopdracht = false; // a sub-order
    bool s_inschr = false;       // a tender form
    bool notice = false;         // `indicatief` is nine characters wide
    bool raw = true;             // `defi_inh` is two characters wide
    bool uitversie7 = false;     // the document came from the previous major version
    // The KPD estimate and administration can be written: the template in the data folder
    // and a writing driver in the user's source.
    bool kpd_gcb = false, kpd_bab = false;
};

struct commondialog_context
{
    // In: the global settings the codes read.
    std::string bestekdirectory;
    std::string moederbestekravendul;
    bool iscalc = false, isadmin = false, isbootinlezen = false, issap = false;
    bool isxlsinbestek = false, isrvld = false, isqem = false, v_isbestek = true;
    bool isnietgeziptopslaan = false, zip = false;
    bool debug = false; // INI [diversen] debug = 1
    // The active document window; none: codes 2 and 6 read the defaults above.
    commondialog_document document;
    // The translator of titles; none leaves them as they are.
    std::function<std::string(std::string_view)> translate;

    // In and out: the remembered folder, and the read-only choice of code 1.
    std::string lastuseddirectory;
    bool readonlygeopend = false;
};

// Runs the question of `actie` (codes 1 to 20, 25, 26, 28); `filename` serves codes 2,
// 12 and 14. The chosen path, trimmed; empty when cancelled, when no name was given or
// when the name fails the code's check. A code outside the tables asks nothing and
// answers empty.
std::string commondialog(int actie, std::string_view filename, commondialog_context& context);

} // namespace tarnok
