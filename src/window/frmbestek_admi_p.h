/*
 * Adapts the document window to admi_view, so that the administration can redraw, ask, save and
 * move the caret without knowing the window class. Short forwards stand inline, and the others are
 * defined beside the window's administration methods. Every call goes through one reference to the
 * window, and the adapter keeps no state of its own.
 */
#pragma once
// What the administration member calls of the document window.

#include "admin/admi_object.h"
#include "window/frmbestek.h"

namespace tarnok {

class frmbestek::admi_face : public admi_view
{
public:
    explicit admi_face(frmbestek& w) : w_(w) {}
    // True means that a cell editor is still open, the reverse of what close_cell_editor answers
    // in the calculation.
    bool testforeditobject() override { return w_.testforeditobject(); }
    void end_edit() override;
    void redraw_line() override;
    void redraw_all() override;
    void set_caption(const std::string& caption) override;
    void set_status(const std::string& text) override;

    text::date today() const override;
    int frmtermijnvastleggen(int period) override;
    std::string frmMemoAdmi(const std::string& text, const std::string& caption) override;
    void frmInfoAdmi() override;
    std::string choose_administration(bool merge) override;
    int frmInvoegenKeet(int first, int last) override;
    bool frminvoerweekrapport(const std::string& keuze) override;
    void frmmemo(const std::string& text, const std::string& caption) override;
    bool savebestek(const std::string& action, bool automatic) override;
    bool savebestekas(const std::string& action) override;
    void recalcall() override;
    void scope() override;
    void mychangeview(const std::string& view, bool repaint) override;
    void reindex() override;
    void keypress(int code, int shift) override;
    void addbestekspost() override;
    void zetpositie() override;
    void postafdrukken() override;
    void caret_below_headings() override;
    void edit_first_column() override;
    void knopaanpassen(const std::string& command) override;
    undo_interface* undo() override;
    calc_interface* calc() override { return w_.calc(); }
    std::string username() const override;
    void across_rewrite(const std::function<void()>& rewrite) override;

private:
    // Not owned: the window holds this adapter in admi_face_ and so outlives it.
    frmbestek& w_;
};

} // namespace tarnok
