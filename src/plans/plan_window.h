#pragma once
// What the plan operations call of their document window beyond the content face: the
// choice of a source document, the library dialog of the safety-and-health plan, the busy
// pointer, the journal's reset, the switch to a plan module and the screen steps of a new
// plan line. The document window
// implements it; tests implement it with a recording double. Nothing here includes a
// window header.

#include "plans/merge_readers.h"
#include "platform/printsurface/file_print.h"

#include <optional>

#include <string>
#include <vector>

namespace office {
class spreadsheet_app;
}

namespace tarnok {

class plan_window
{
public:
    virtual ~plan_window() = default;

    // The document whose plan documents are taken: the central file dialog's action 9
    // when it is in use, else the simple open dialog for .BST files in the document
    // folder. The chosen path, empty when cancelled.
    virtual std::string kies_keuringsplanbestek() { return {}; }
    // The document whose safety-and-health documents are taken: the central file dialog's
    // action 8 when it is in use, else the simple open dialog "Open V&G-plan" for .BST
    // files in the document folder. The chosen path, empty when cancelled.
    virtual std::string kies_vgplanbestek() { return {}; }
    // `frmvgplaninvoegen`: the libraries and the precedence chosen, two characters; two
    // blanks when cancelled.
    virtual std::string frmvgplaninvoegen() { return "  "; }
    // After an inserted safety-and-health plan: the structure tree rebuilt (keeping the
    // open nodes) when shown, and the window switched to the module "VGPL" with that
    // module's view settings applied afresh.
    virtual void toon_vgplan() {}
    // `sheet.startedit("xx")`: the cell being edited stored and closed.
    virtual void celbewerking_sluiten() {}
    // The busy pointer on or off.
    virtual void set_busy(bool /*on*/) {}
    // `undo.reset`: the journal emptied.
    virtual void undo_reset() {}
    // After a generation: the window activated and switched to the module "KEUR" with
    // its default view, its structure tree rebuilt (keeping the open nodes) when shown.
    virtual void toon_keuringsplan() {}
    // `addkpregel`'s screen part: the caret moved below the current plan line (or the
    // item's text line), room made there and the number column opened for a new entry
    // ("nieuwkpregel").
    virtual void nieuwe_kpregel() {}
    // After a deleted point: the screen rebuilt from the current record and the scroll
    // bar put on it.
    virtual void verversen() {}

    // `frmnieuwebepaling`: the number of a new provision asked in the dialog "Nieuwe
    // bepaling", proposed from the current row; empty when cancelled.
    virtual std::string frmnieuwebepaling() { return {}; }
    // `frmbestek.checktitles`: the missing chapter, paragraph and article titles of the
    // provision's key added, each recorded in the open undo step.
    virtual void checktitles(const std::string& /*key*/) {}
    // After a new provision: the caret five lines below the top of the document area, the
    // scroll bar on the current record, the window repainted, column 2 the current and
    // the input column.
    virtual void bepaling_tonen() {}
    // After a note was added or found: the text column current, the scroll bar on the
    // current record, the window repainted and the text cell opened with the caret at
    // `caret` (1 its start).
    virtual void notitie_bewerken(int /*caret*/) {}

    // The merge of outside files. `frmcommondialog`: the central file dialog with the
    // action (6 a notice, 10 a drawing's link file, 11 a bill of quantities), or the
    // simple open prompt where the window has no common dialog; the path, empty when
    // cancelled.
    virtual std::string frmcommondialog(int /*action*/) { return {}; }
    // `imp_rsu` and `imp_rsx` (with the window) into the document-layout table open under
    // the stem of `table`, a path without extension; false when the file was refused.
    virtual bool imp_rsu(const std::string& /*file*/, const std::string& /*table*/)
    {
        return false;
    }
    virtual bool imp_rsx(const std::string& /*file*/, const std::string& /*table*/)
    {
        return false;
    }
    // `savebestekas`: true when the document was saved under a new name.
    virtual bool savebestekas() { return false; }
    // `frmmemo`: the text under the caption in the memo window.
    virtual void frmmemo(const std::string& /*text*/, const std::string& /*caption*/,
                         bool /*saving*/)
    {
    }
    // `calc.sethoeveelheid` on the current row, without redraw.
    virtual void sethoeveelheid(double /*old*/, double /*quantity*/) {}
    // The registration forms and linked documents. After inserted forms: the scroll bar
    // on the current row, the window redrawn, the structure tree rebuilt when shown.
    virtual void registratie_tonen() {}
    // After a new entry: the scroll bar set, the window redrawn and the first column's
    // cell opened, with `number` as a new entry ("nieuwbestekspost") when given.
    virtual void registratieregel_bewerken(const std::string& /*number*/) {}
    // After a restored version: the scroll bar set, the window repainted, the Edit menu
    // refreshed.
    virtual void formulier_tonen() {}
    // The file ("Kies een document", action 13) or folder ("Map toevoegen") to link;
    // empty when cancelled.
    virtual std::string kies_document(bool /*folder*/) { return {}; }
    // The structure tree rebuilt (keeping the open nodes) when the window shows it.
    virtual void bestektree_bijwerken() {}
    // A document opened in a window of its own (`doform` "bestek1").
    virtual void bestek_openen(const std::string& /*path*/) {}
    // A file or folder handed to the desktop to open.
    virtual void starthelp(const std::string& /*path*/) {}
    // `frmregistratiedocumenten`: the form chosen from `names`; empty when cancelled.
    virtual std::string frmregistratiedocumenten(const std::vector<std::string>& /*names*/)
    {
        return {};
    }
    // `createguid`: a new GUID of 36 characters.
    virtual std::string createguid() { return {}; }
    // The document folder setting (`bestekdirectory`), the base of an unsaved
    // document's relative links.
    virtual std::string bestekdirectory() { return {}; }
    // The programs linked documents are printed with (CUPS's print command, the office
    // program), as installed.
    virtual printsurface::file_print_programs afdrukprogrammas()
    {
        return printsurface::installed_file_print_programs();
    }
    // The printer chooser: the chosen printer's name; nothing when cancelled.
    virtual std::optional<std::string> kies_printer() { return std::nullopt; }
    // The spreadsheet application that fills an .xls workbook's named cells: LibreOffice
    // Calc as installed, which answers "not installed" where it is absent.
    virtual office::spreadsheet_app& rekenbladprogramma();
    // The bill-of-quantities and drawing imports the window installs.
    virtual merge_readers& readers()
    {
        static neutral_merge_readers none;
        return none;
    }
};

} // namespace tarnok
