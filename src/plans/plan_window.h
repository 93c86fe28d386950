#pragma once
// What the plan operations call of their document window beyond the content face: the
// choice of a source document, the library dialog of the safety-and-health plan, the busy
// pointer, the journal's reset, the switch to a plan module and the screen steps of a new
// plan line. The document window
// implements it; tests implement it with a recording double. Nothing here includes a
// window header.

#include <string>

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
};

} // namespace tarnok
