#pragma once
// What the document trees of the navigation pane use of the document window that holds
// them: the document table (open in the window's session under the window's name, in
// order zp1 under the window's view filter), the document's settings, and the window's
// moves of the view. A window answers the moves itself; tests record them.

#include <filesystem>
#include <string>

namespace xbase {
class session;
}

namespace tarnok {

class locals;

class bestektree_host
{
public:
    virtual ~bestektree_host() = default;
    virtual xbase::session& session() = 0;
    // The window's name: the alias of its document table.
    virtual std::string name() const = 0;
    virtual tarnok::locals& locals() = 0;
    // The document's path, or "NIEUW: " and a number.
    virtual std::string originalfilename() const = 0;
    // `oapp.global.bestekdirectory`.
    virtual std::filesystem::path bestekdirectory() const = 0;
    // `oapp.global.v_isbestek`: the bestek functions are there.
    virtual bool v_isbestek() const { return true; }

    // `sheet.startedit("xx")`: any cell editing ended.
    virtual void end_cell_edit() {}
    // `frmbestek.initbestektree(.t.)`.
    virtual void initbestektree_toggle() {}
    // The tree, `cntZoeken` and `olbZoeken` enabled, or disabled again so that the
    // keyboard stays with the document (after a refresh; a press enables them).
    virtual void enable_pane() {}
    virtual void disable_pane() {}
    // `frmbestek.eigenschappen`.
    virtual void eigenschappen() {}
    // The view laid out from the current record at the top of the document area and
    // drawn, the caret placed (`zethuidigeindeling`, `startpagina`, `wissen`,
    // `afdrukken`, `zetcursor`).
    virtual void show_current() {}
    // The caret hidden (`cursor.wiscursor`) and placed again (`cursor.zetcursor`).
    virtual void hide_caret() {}
    virtual void place_caret() {}
    // The screen redrawn and `length` characters from `start` (0-based, in the row's
    // plain text) selected in the current row.
    virtual void select_in_current(long /*start*/, long /*length*/) {}
    // The plain text of a row's rich text as the formatter gives it (`rtfedit.zetrtf`).
    virtual std::string formatter_text(const std::string& rich) const;
    // `bestek.documentopenen(path[, registration])`, `bestek.deldocument(path, number)`,
    // `goKelm.menu_popuptree(tree, window)`; nothing here, the document window does them.
    virtual void documentopenen(const std::filesystem::path& /*path*/, bool /*registration*/) {}
    virtual void deldocument(const std::filesystem::path& /*path*/, const std::string& /*n*/) {}
    virtual void menu_popuptree(int /*x*/, int /*y*/) {}
    // `xakkoord` as an information message with OK.
    virtual void message(const std::string& /*text*/, const std::string& /*title*/) {}
};

} // namespace tarnok
