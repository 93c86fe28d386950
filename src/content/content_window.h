#pragma once
// What the content operations call of their document window (`frmbestek`, which
// implements it; tests implement it with a recording double): its undo journal, its
// administration, the ERP switch, and the repaint after a change. Nothing here
// includes a window header.

#include "document/admi.h"
#include "document/undo_interface.h"

#include <string>
#include <vector>

namespace tarnok {

class content_window
{
public:
    virtual ~content_window() = default;

    virtual undo_interface& getundo() = 0;
    virtual admi& getadmi() = 0;
    // `oapp.global.issap`: the company-unit field of items is kept.
    virtual bool issap() const { return false; }
    // `undo.undonummer`: the number of the journal's last step (0 none).
    virtual int undonummer() const { return 0; }
    // Of `oapp.global`: the default settlement code, whether a new item takes the first
    // deficode of every position, and the explorer's deficode choice ("XX" none made,
    // empty no deficodes, else position and content in groups of four).
    virtual std::string defaultcode_aanw() const { return "V"; }
    virtual bool iseerstedeficodes() const { return true; }
    virtual std::string& deficodesgeselecteerd() = 0;
    // `catalogusmodaltree("cat", "hoofdcode")`: the chosen node's text (code, two blanks,
    // title); empty when cancelled.
    virtual std::string catalogusmodaltree() { return {}; }
    // The new-item command's dialogs and window steps, each answering "cancelled" or doing
    // nothing until the window has them: `oapp.global.ispostnummervragen`; the number
    // dialog `frmPostnummer` in item mode (the number, or empty); the renumber question
    // `frmomnummervraag` in its new-item form (1 insert, 2 overwrite, 3 or 0 cancel);
    // `frmbestek.insertpost` (false while a cell editor stays open); the catalogue
    // picker `catalogusmodal` on "cat" (the node's text, or empty); and the direct path's
    // screen part: two empty rows opened at the current line and the item-number cell
    // opened in new-item mode with the proposal.
    virtual bool ispostnummervragen() const { return false; }
    virtual std::string frmpostnummer(const std::string& /*proposal*/) { return {}; }
    virtual int omnummervraag(const std::string& /*question*/) { return 0; }
    virtual bool insertpost(const std::string& /*number*/, int /*step*/) { return false; }
    virtual std::string catalogusmodal() { return {}; }
    virtual void nieuwe_postregels(const std::string& /*proposal*/) {}
    // `rtfedit.regelindex` of the caret's display line in the row being edited; -1 when
    // the window has no formatter.
    virtual long caret_line_start() { return -1; }
    // `abb_bestek`, `abb_bestek_d`: the newest general bestek file and its companion, as
    // paths to open where they were found ("****" when there is none).
    virtual std::string abb_bestek() const { return "****"; }
    virtual std::string abb_bestek_d() const { return "****"; }
    // `frmPostnummer` for a plan-document part ("42" to "48", "68"): the number, or empty.
    virtual std::string frmpostnummer_deel(const std::string& /*proposal*/,
                                           const std::string& /*part*/)
    {
        return {};
    }
    // `bestek.showdeficodes`'s window part: whether the input column may be edited on the
    // current row (`sheet.invoerkolomnr` above 0 and `sheet.wijzigbaar`); the explorer
    // on the deficode list with the five parameters (an open one made anew), or, without
    // parameters, the explorer opened when it is not open.
    virtual bool invoerkolom_wijzigbaar() { return false; }
    virtual void toon_verkenner(const std::vector<std::string>& /*params*/) {}
    // `frmbestek.testforeditobject`: true while an in-place cell editor stays open.
    virtual bool testforeditobject() { return false; }
    // `setwindowcaption`: the window's caption made again.
    virtual void setwindowcaption() {}
    // `frmbestek.myselect` with clear: the row selection removed.
    virtual void clear_selection() {}
    // The window redrawn from its current record, the scroll bar following it and the
    // caret placed; nothing in a window that draws nothing.
    virtual void mypaint() {}
};

} // namespace tarnok
