#pragma once
// What the copy, cut, delete and paste of document lines call of their document window
// (`frmbestek` implements it; it is the window's face, so nothing here includes a window
// header): its table and settings, the system clipboard, the row selection, the
// numbering, the silent delete, the RAW text reader and writer and the line editor.

#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/undo_interface.h"
#include "platform/xbase/session.h"

#include <string>
#include <utility>
#include <vector>

namespace tarnok {

class clipboard_window
{
public:
    virtual ~clipboard_window() = default;

    // The window's name, which is the alias of its document table.
    virtual std::string alias() const = 0;
    virtual xbase::session& session() = 0;
    virtual tarnok::locals& window_locals() = 0;
    virtual undo_interface& getundo() = 0;
    virtual calc_interface& getcalc() = 0;

    // The system clipboard's plain text; setting an empty text empties the clipboard.
    virtual std::string clipboard_text() = 0;
    virtual void set_clipboard_text(const std::string& text) = 0;
    // `oapp.cliptext` emptied.
    virtual void clear_cliptext() = 0;

    // Of `oapp.global`.
    virtual bool iscopyvastpostnr() const { return false; }
    virtual bool iscopyvastbepalingnr() const { return true; }
    virtual bool kopierenmetopslag() const { return false; }
    // `ispostenkopieren`: a caller filled `_rawcopytemp` itself; `copybinnenbestek`: a
    // drag within this window.
    virtual bool ispostenkopieren() const { return false; }
    virtual bool copybinnenbestek() const { return false; }
    // Set around a paste of rows the caller prepared.
    virtual void set_ispostenkopieren(bool on) = 0;
    virtual void set_kopierenmetopslag(bool on) = 0;

    // The caret's text selection in the current cell and the grid's text copy of it.
    virtual long sellength() = 0;
    virtual void tekstkopieren(bool cut) = 0;
    virtual void hide_caret() {}
    virtual void show_caret() {}

    // The row selection: its bounds, `myselect` at the current row in copy or cut mode,
    // and `myselect` in clear mode.
    virtual std::string& selstart() = 0;
    virtual std::string& selend() = 0;
    virtual void myselect(bool cut) = 0;
    virtual void clear_selection() = 0;

    virtual void statusbar(const std::string& text) = 0;
    // `checkkopiebuffer` with the source alias and catalogue year.
    virtual void checkkopiebuffer(const std::string& source, int year) = 0;
    // `exp_rsu` in clipboard mode over the selected rows (the document filtered to them).
    virtual bool copy_raw_text() = 0;
    // `imp_rsu` in clipboard mode: the RAW text read into the table open as `_rawtemp`.
    virtual bool read_raw_text(const std::string& text) = 0;
    // `frmconversie2015` over `_rawcopytemp`; false stops the paste.
    virtual bool conversion2015(int target_year) = 0;
    // `edit.selectieplakken`: the clipboard text pasted into the line at the caret.
    virtual void selectieplakken() = 0;
    // `testforeditobject`: true while an in-place cell editor stays open.
    virtual bool testforeditobject() = 0;
    // Any cell edit finished (`sheet.startedit("xx")`).
    virtual void finish_edit() {}

    // The numbering of the window (each leaves the table on its row).
    virtual std::string getnewpostnr(bool follow_on) = 0;
    virtual bool insertpost(const std::string& start, int step) = 0;
    // `insertpost` at each (number, step) in turn where an item is in use there then.
    virtual bool insertposts(const std::vector<std::pair<std::string, int>>& places) = 0;
    virtual std::string getnewbepalingnr() = 0;
    virtual bool insertbepaling(const std::string& start, int step) = 0;
    virtual bool insertlid(const std::string& start, int step) = 0;
    virtual std::string getnewtussenbepalingnr(const std::string& pasted_key) = 0;
    // `oapp.global.ispostnummervragen` and `frmPostnummer` with a maximum length.
    virtual bool ispostnummervragen() const { return false; }
    virtual std::string frmpostnummer(const std::string& proposal, int /*length*/)
    {
        return proposal;
    }
    // `tverw` with "no" on the current row: its element deleted into the open undo step.
    virtual bool tverw_silent() = 0;
    // `bestek.zetfont` on the table under the alias.
    virtual void zetfont(const std::string& /*alias*/) {}
    // `oapp.converteernaarrtf` in paste mode on the table under the alias.
    virtual void converteernaarrtf(const std::string& /*alias*/) {}
    // `bestek.addtussenhoofd`, `addaanwijzingen`/`removeaanwijzingen` on `_rawtemp`.
    virtual bool addtussenhoofd(const std::string& /*number*/) { return false; }

    // `abb_bestek`, `abb_bestek_d`: the newest general bestek file and its companion, as
    // paths to open where they were found ("****" when there is none).
    virtual std::string abb_bestek() const { return "****"; }
    virtual std::string abb_bestek_d() const { return "****"; }
    virtual std::string createguid() = 0;

    // The grid rebuilt and drawn from the current record; the structure pane refreshed.
    virtual void redraw() {}
    virtual void structure_changed() {}
    virtual void set_changed() {}
};

} // namespace tarnok
