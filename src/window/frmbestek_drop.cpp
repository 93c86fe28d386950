// The document window under drag and drop: the start of a drag of lines, the view
// control's drop of the program's drag formats, and the face the drops work through.

#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "content/explorer_drop.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "grid/zpwindow.h"
#include "platform/text/strings.h"
#include "platform/ui/clipboard/drag.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"
#include "window/grid_input.h"
#include "window/selection/line_selection.h"

#include <QGuiApplication>

#include <algorithm>

namespace tarnok {

// Starts a drag of lines from the document window and receives drops on it, both of lines and from
// an explorer control. startdrag puts the table's name, with the row's key if the drag is not on a
// selection, in the program's globals and starts the drag. A drop enters at drop_on_view, which
// tells the formats apart and goes on to OLEDragDrop or DragDrop. These build a face for that one
// call, and the shared drop procedures reach the window through it. The text in the globals links
// the two ends, so it must be set before DragDrop runs.
class frmbestek::drop_face : public drop_window, public explorer_drop_window
{
public:
    explicit drop_face(frmbestek& w) : w_(w) {}

    clipboard_window& clipboard() override { return w_.program_clipboard(); }
    bool drag_source(const std::string& alias) override
    {
        // A table that is no longer open cannot be a source, even if its name would match below.
        if (!w_.session().used(alias)) return false;
        // Forms of another kind give a null cast and are skipped. Names are compared without
        // regard to case or outer blanks.
        for (const auto& row : w_.app_.forms)
            if (auto* other = qobject_cast<frmbestek*>(row.form.data()))
                if (text::same_nocase(other->name(), alias, text::trimming::both)) return true;
        // The explorer's copy of a reference document.
        return text::upper_ascii(alias).starts_with("BESTEK");
    }
    void verplaatsen(int y, int x) override
    {
        if (w_.input_) w_.input_->verplaatsen(y, x);
    }
    // Handed out as a reference so that a drop can change it. With globals the change outlasts the
    // drop; in own_ it ends with the face.
    bool& iscopyvastpostnr() override { return g() ? g()->iscopyvastpostnr : own_.vastpost; }
    bool& iscopyvastbepalingnr() override
    {
        return g() ? g()->iscopyvastbepalingnr : own_.vastbepaling;
    }
    std::string tarievennietgeselecteerd() const override
    {
        return w_.app_.global ? w_.app_.global->tarievennietgeselecteerd : std::string();
    }
    void set_postenkopieren(bool on) override { w_.ispostenkopieren = on; }
    void set_copybinnenbestek(bool on) override { w_.copybinnenbestek = on; }
    bool paste(const std::string& source, const std::string& new_key) override
    {
        return w_.paste({}, source, new_key);
    }
    void activate() override { w_.Activate(); }
    void busy(bool on) override
    {
        // Qt stacks override cursors, so each busy(true) needs its own busy(false); one without a
        // cursor set does nothing.
        if (on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    std::filesystem::path data_folder() const override { return w_.files_.datadirectory; }
    void refresh_structure(int action) override { w_.cntzoeken_bijwerken(action); }

    // One object plays both roles, so an explorer drop that turns into a drop of lines works on
    // the same state.
    drop_window& lines() override { return *this; }
    bestek_content* content() override { return w_.bestek_.get(); }
    master_data& data() override { return w_.grid_->getdata(); }
    bool bestekswijziging() override { return w_.grid_->getadmi().bestekswijziging; }
    std::string& dragdata() override { return g() ? g()->dragdata : own_.dragdata; }
    bool& tarievenselectie() override { return g() ? g()->tarievenselectie : own_.selectie; }
    std::string& tarievengeselecteerd() override
    {
        return g() ? g()->tarievengeselecteerd : own_.geselecteerd;
    }
    bool iscopytariefaspost() const override
    {
        return w_.app_.global && w_.app_.global->iscopytariefaspost;
    }
    bool verkennerlistview() const override
    {
        return w_.app_.global && w_.app_.global->verkennerlistview;
    }
    void set_noactivatecat(bool on) override { w_.app_.noactivatecat = on; }
    void prepare_line() override
    {
        sheet& s = *w_.sheet_;
        s.zethuidigeindeling();
        // Read after the layout call above. With a text column of 0 or less both column numbers
        // stay as they were.
        if (s.tekstkolom > 0) s.kolomnr = s.invoerkolomnr = s.tekstkolom;
    }
    int omnummervraag(const std::string& question) override
    {
        return w_.grid_->omnummervraag(question);
    }
    void redraw() override
    {
        w_.scope(0);
        w_.scm_verversen();
    }
    int caret_top() const override { return w_.grid().cursor.top; }
    // At least 1, so that a caller can divide a distance by it even when the cursor has no height
    // yet.
    int line_height() const override { return std::max(1, w_.grid().cursor.height); }
    std::pair<int, int> text_area() const override
    {
        return {w_.grid().bestektop, w_.grid().bestekbottom};
    }
    void place_caret(int top) override
    {
        redraw();
        document_window& g = w_.grid();
        // Set after the refresh and before the paint, so that mypaint and zetpositie both work
        // from the new top.
        g.cursor.top = top;
        w_.mypaint();
        g.zetpositie();
        g.cursor.wiscursor();
    }

private:
    // Not const, because its callers hand out references into the globals; the const methods test
    // app_.global themselves.
    rawglobals* g() { return w_.app_.global.get(); }
    // Without the program's globals (a window made alone) the drop keeps its own values.
    struct
    {
        bool vastpost = false, vastbepaling = true, selectie = false;
        std::string dragdata, geselecteerd;
    } own_;
    frmbestek& w_;
};

namespace {

// The source of a drop of lines: no explorer control.
class no_explorer_source : public explorer_source
{
public:
    std::string control() const override { return {}; }
    std::string currentalias() const override { return {}; }
    std::string nodx_key() const override { return {}; }
    std::string nodx_text() const override { return {}; }
    std::string nodx_tag() const override { return {}; }
    bool nodx_expanded() const override { return false; }
    std::string getparentnivo() const override { return "00"; }
    std::string hoofdcode() const override { return {}; }
    std::string defipos() const override { return {}; }
    std::string defiinh() const override { return {}; }
    int button() const override { return 1; }
    // The setters ignore their value. dragdrop takes its source by reference, so a drop of lines
    // needs an object here that answers without an explorer behind it.
    void set_button(int) override {}
    void set_dragok(bool) override {}
    void getselection() override {}
};

// The free explorer window holding the dragged control; nullptr when none shows it. A modal
// picker is never a drag's source.
explorer_source* explorer_of_control(application& app, const std::string& name)
{
    QWidget* explorer = app.isformactive("_catalogus");
    // The cast gives null both when no such form is active and when it is no explorer source, so
    // the test below covers the two.
    auto* source = dynamic_cast<explorer_source*>(explorer);
    if (!source || explorer->isModal()) return nullptr;
    // The control is looked up by its object name among the explorer's children, so a name from
    // elsewhere yields nullptr.
    return explorer->findChild<QWidget*>(QString::fromStdString(name)) ? source : nullptr;
}

} // namespace

// Supplies the text that startdrag left in the globals; without globals the drag carries an empty
// text.
QMimeData* frmbestek::grid_face::drag_data()
{
    return ui::drag::lines(w_.app_.global ? w_.app_.global->dragdata : std::string());
}

void frmbestek::startdrag()
{
    if (!locals_ || !session().used(name_)) return;
    xbase::table& t = doc();
    // A selection elsewhere in the document is not enough: the row at the caret must itself be
    // marked, otherwise only that row is dragged.
    const bool on_selection =
        !selection_->selstart.empty() && t.has_field("selected") && t.get("selected").as_logical();
    std::string data = name_;
    // For a table "doc1" with the row at part "23" and indicatief "100010CC" the text becomes
    // "doc1|23100010". On a selection it stays "doc1", and the missing bar tells the two apart.
    if (!on_selection)
        data +=
            "|" + t.get("bestekdeel").as_string() + text::left(t.get("indicatief").as_string(), 6);
    // Stored before the drag starts, since drag_data reads it back from here.
    if (app_.global) app_.global->dragdata = data;
    if (zpwindow_) zpwindow_->dragicon = "dragmove.cur";
    // A drag_runner that is set takes the place of the view control's own drag and gets the data
    // directly, so it also works without a zpwindow_.
    if (drag_runner)
        drag_runner(ui::drag::lines(data));
    else if (zpwindow_)
        zpwindow_->control().OleDrag();
}

// The face lives for this call only; false also means that the window was not ready for a drop.
bool frmbestek::OLEDragDrop(const std::string& data, int effect, int x, int y)
{
    if (!locals_ || !session().used(name_)) return false;
    drop_face face(*this);
    return oledragdrop(face, data, effect, x, y);
}

void frmbestek::DragDrop(explorer_source& source, std::optional<std::pair<int, int>> at)
{
    if (!locals_ || !session().used(name_)) return;
    drop_face face(*this);
    // The view's points lie below the ruler already.
    tarnok::dragdrop(face, source, at, 0);
}

void frmbestek::drop_on_view(const QMimeData* data, float x, float y)
{
    // Fractions are cut off, so 12.9 becomes 12.
    const std::pair<int, int> at{int(x), int(y)};
    if (const auto lines = ui::drag::lines_of(data)) {
        // Without globals DragDrop would find an empty dragdata in its new face, so the text goes
        // along as an argument instead.
        if (!app_.global) {
            OLEDragDrop(*lines, 0, at.first, at.second);
            return;
        }
        // DragDrop has no parameter for the text; the drop reads it through the face's dragdata(),
        // which returns this field.
        app_.global->dragdata = *lines;
        no_explorer_source none;
        DragDrop(none, at);
    } else if (const auto control = ui::drag::explorer_of(data)) {
        explorer_source* source = explorer_of_control(app_, *control);
        // With no free explorer showing the control, the drop is ignored.
        if (!source) return;
        // The source has to know which of its controls was dragged before the drop asks it for a
        // node or selection.
        source->dragged_from(*control);
        DragDrop(*source, at);
    }
}

} // namespace tarnok
