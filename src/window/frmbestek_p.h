/*
 * Lets the grid and the content operations work with the document window through two narrow
 * interfaces instead of the widget itself. Both adapters hold a reference to the same frmbestek,
 * so the window must outlive them. Calls from the grid are mostly passed on to the window's
 * handlers, while the content side reaches undo, administration and the catalogue through the
 * grid's adapter, which must therefore exist first. The table is looked up in the session by the
 * window's name at each call. Several getters have a fallback for a window without settings,
 * locals or engines.
 */
#pragma once
// The document window as the grid sees it: a face of `frmbestek` kept apart, because the
// grid's names for the window's state (its cursor, width and height) are the widget's too.
// The handlers the key and mouse routing fill answer nothing until then.

#include "app/procedures/catalogue_codes.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "content/content_window.h"
#include "document/document_settings.h"
#include "document/explorer_pickers.h"
#include "document/locals.h"
#include "grid/document_window.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "menus/kelm.h"
#include "window/forms/frmomnummervraag.h"
#include "window/forms/frmpostnummer.h"
#include "window/frmbestek.h"
#include "window/journal/undo.h"

namespace tarnok {

class frmbestek::grid_face : public document_window
{
public:
    explicit grid_face(frmbestek& w) : w_(w)
    {
        // Program settings are taken into global here, at construction, whereas the colour methods
        // below read app_.global at each call. With goKelm present, a set colour_scheme gives
        // visualtheme 7 and overrides the theme's own number.
        if (const rawglobals* g = w.app_.global.get())
            take_program_settings(global, *g, w.app_.acl);
        if (goKelm) {
            global.visualtheme = goKelm->theme.colour_scheme ? 7 : goKelm->theme.number;
            global.customtheme = goKelm->customtheme;
        }
    }

    viewctl::zpwindow* view() override { return control; }
    void bars_changed() override { w_.bars_changed(); }
    void zoeken_bijwerken(int kind, const std::string& text) override
    {
        w_.cntzoeken_bijwerken(kind, &text);
    }
    void bijwerken_structuur() override { w_.cntzoeken_bijwerken(0); }
    void zoektarief(const std::string& number) override { w_.pane_zoektarief(number); }
    void zoekopslagelementen() override { w_.pane_zoekopslagelementen(); }
    bool zoekvenster_actief() const override { return w_.pane_has_input(); }
    bool has_locals() const override { return w_.locals_ != nullptr; }
    bool has_table() const override { return w_.session().used(w_.name_); }
    void select_table() override
    {
        if (has_table()) w_.session().select(w_.name_);
    }
    tarnok::locals& getlocals() override { return w_.window_locals(); }
    // Selects the table as well as returning it, and without the test that select_table makes, so
    // ask has_table first.
    xbase::table& document_table() override { return w_.session().select(w_.name_); }
    bool readonly() const override { return w_.locals_ && w_.locals_->isreadonly; }
    // Found under the window's name plus admi. The result can be null, and cell_click tests it
    // before seeking.
    xbase::table* admi_table() override { return w_.session().find(w_.name_ + "admi"); }
    tarnok::admi& getadmi() override;
    tarnok::bestek* getbestek() override { return w_.content(); }
    // The program's choice, the one the content operations take.
    std::string& deficodesgeselecteerd() override;
    // The document year's catalogue, as the content operations open it.
    xbase::table* catalogue() override { return w_.session().find("cat"); }
    std::string catalogusmodal(const std::string& source, const std::string& start,
                               const std::string& extra) override
    {
        // extra is added only when it is not empty, so the dialog gets three parameters or four,
        // never an empty fourth.
        std::vector<std::string> params{"xx", source, start};
        if (!extra.empty()) params.push_back(extra);
        return tarnok::catalogusmodal(params);
    }
    tarnok::master_data& getdata() override
    {
        // Without data of its own the window leaves the answer to the base class; getcalc and
        // getundo do the same.
        return w_.app_.data ? *w_.app_.data : document_window::getdata();
    }
    tarnok::calc_interface& getcalc() override
    {
        return w_.calc_engine_ ? *w_.calc_engine_ : document_window::getcalc();
    }
    tarnok::spreadsheet_link& getspreadsheetlink() override { return w_.quantity_link(); }

    double fontsizeoverig() const override { return w_.locals_ ? w_.locals_->fontsizeoverig : 9; }
    long fcedittekst() const override
    {
        return w_.app_.global ? w_.app_.global->fcedittekst : 32768;
    }
    long fcbackground() const override
    {
        // The fallback 16777215 equals 0xffffff, the value scheme_colour gives without goKelm.
        return w_.app_.global ? w_.app_.global->fcbackground : 16777215;
    }
    long scheme_colour(int number) const override
    {
        return goKelm ? goKelm->scheme_colour(number) : 0xffffff;
    }

    void keypress(short code, short shift) override { w_.KeyPress(code, shift); }
    void mousedown(short button, short shift, float x, float y) override
    {
        w_.MouseDown(button, shift, x, y);
    }
    void mousemove(short button, short shift, float x, float y) override
    {
        w_.MouseMove(button, shift, x, y);
    }
    void mouseup(short button, short shift, float x, float y) override
    {
        w_.MouseUp(button, shift, x, y);
    }
    void rightclick() override;
    void menubewerk() override { w_.menubewerk(); }
    void toolbar_calculatie() override;
    void knopaanpassen(const std::string& name) override;
    void toolbar_opmaak(int mode, bool enabled) override;
    void knoppen_kopierenplakken() override;
    void dblclick() override { w_.DblClick(); }
    tarnok::undo_interface& getundo() override;
    int omnummer(bool no_repaint, int row, const std::string& old_number,
                 const std::string& new_number, const std::string& nota_key,
                 bool new_item) override;
    int omnummervraag(const std::string& question) override;
    void set_ischanged(bool on) override { w_.set_ischanged(on); }
    void afdrukken_regel() override;
    void mypaint() override { w_.mypaint(); }
    void mypaint_lines(int start, int end, bool text_only) override
    {
        w_.mypaint(start, end, text_only);
    }
    void myselect() override;
    // testforeditobject is true while an editor stays open, so the answer is turned round: true
    // here means that no cell editor is left open.
    bool close_cell_editor() override { return !w_.testforeditobject(); }
    void set_noactivate(bool on) override { w_.noactivate = on; }
    bool make_cell_editor(const std::string& classname, int top, int column, long record) override;
    bool has_cell_editor() const override;
    void remove_cell_editor() override;
    void dragover(const QMimeData*, float, float, short) override {}
    void dragdrop(const QMimeData* data, float x, float y) override
    {
        w_.drop_on_view(data, x, y);
    }
    QMimeData* drag_data() override;
    bool oledragdrop(const std::string& drag_text) override
    {
        // The grid supplies only the text, so the remaining arguments are passed as 0.
        return w_.OLEDragDrop(drag_text, 0, 0, 0);
    }
    bool isshortcut(short nkeycode, short nshiftaltctrl) override
    {
        return goKelm && goKelm->isshortcut(nkeycode, nshiftaltctrl);
    }
    void zetcursor() override { cursor.zetcursor(); }
    void wiscursor() override { cursor.wiscursor(); }
    void zettekstcursor(bool show, int n) override { cursor.zettekstcursor(show, n); }
    void zettabs() override;
    void frmkolommen() override;
    std::string originalfilename() const override { return w_.originalfilename(); }
    void bitmapterugzetten() override;
    void afdrukken() override;
    void kopafdrukken() override;
    std::string getkey() override
    {
        // The three fields are joined without a separator and without trimming here: 23, 123456
        // and 00 make 2312345600. Asking for the key also selects the table.
        const xbase::table& t = document_table();
        return t.get("bestekdeel").as_string() + t.get("indicatief").as_string() +
               t.get("hoofdcode").as_string();
    }

    // Starts as null, and view hands it out as it is, so a caller may get null before it is set.
    viewctl::zpwindow* control = nullptr;

private:
    frmbestek& w_;
};

// The document window as its content operations see it.
class frmbestek::content_face : public content_window
{
public:
    explicit content_face(frmbestek& w) : w_(w) {}
    // Undo and administration come from grid_, so that both adapters work with the same objects.
    undo_interface& getundo() override { return w_.grid_->getundo(); }
    admi& getadmi() override { return w_.grid_->getadmi(); }
    bool issap() const override { return w_.grid_->global.issap; }
    int undonummer() const override { return w_.undo_ ? w_.undo_->undonummer : 0; }
    std::string defaultcode_aanw() const override
    {
        return w_.app_.global ? w_.app_.global->defaultcode_aanw : "V";
    }
    bool iseerstedeficodes() const override
    {
        // Without program settings this answers true, whereas ispostnummervragen below answers
        // false.
        return !w_.app_.global || w_.app_.global->iseerstedeficodes;
    }
    bool ispostnummervragen() const override
    {
        return w_.app_.global && w_.app_.global->ispostnummervragen;
    }
    int omnummervraag(const std::string& question) override
    {
        return frmomnummervraag(question, "nieuwepost", &w_).vraag();
    }
    std::string frmpostnummer(const std::string& proposal) override
    {
        // Item numbers use width 6, part 23 and the administration's bestekswijziging.
        // frmpostnummer_deel below passes width 0, the caller's part and false instead.
        tarnok::frmpostnummer form(w_.doc(), w_.window_locals(), proposal, 6, "23",
                                   w_.grid_->getadmi().bestekswijziging, &w_);
        return form.vraag();
    }
    std::string frmpostnummer_deel(const std::string& proposal, const std::string& part) override
    {
        tarnok::frmpostnummer form(w_.doc(), w_.window_locals(), proposal, 0, part, false, &w_);
        return form.vraag();
    }
    bool insertpost(const std::string& number, int step) override
    {
        return w_.insertpost(number, step);
    }
    void clear_selection() override;
    std::string catalogusmodal() override { return w_.grid_->catalogusmodal("cat", "", ""); }
    std::string catalogusmodaltree() override
    {
        return tarnok::catalogusmodaltree({"cat", "hoofdcode"});
    }
    bool invoerkolom_wijzigbaar() override
    {
        // An index of 0 or less means no input column; an index past the end or an empty slot also
        // answers false. The sheet is asked last, when the column is known to exist.
        sheet* sh = w_.sheet_.get();
        if (!sh || sh->invoerkolomnr <= 0 ||
            sh->invoerkolomnr >= static_cast<int>(sh->kolom.size()) ||
            !sh->kolom[sh->invoerkolomnr])
            return false;
        return sh->wijzigbaar(*sh->kolom[sh->invoerkolomnr]);
    }
    void toon_verkenner(const std::vector<std::string>& params) override
    {
        application& app = w_.app_;
        QWidget* open = app.isformactive("_catalogus");
        // Without parameters an explorer that is already open is left as it is, and one is opened
        // only if there is none.
        if (params.empty()) {
            if (!open) app.doform("catalogus");
            return;
        }
        // An open explorer is made anew on the list.
        if (open) open->close();
        std::vector<form_argument> args(params.begin(), params.end());
        app.doform("catalogus", args);
    }
    // The item-number cell of the line the content object made current.
    void nieuwe_postregels(const std::string& proposal) override
    {
        // The order matters: the screen lines are rebuilt first so that they include the new
        // record, then column 1 becomes current, and only then is its cell opened with the
        // proposal.
        if (!w_.sheet_) return;
        w_.scm_verversen();
        w_.sheet_->kolomnr = 1;
        w_.sheet_->startedit("nieuwbestekspost", proposal);
    }
    long caret_line_start() override
    {
        // -1 stands for no position: no text editor, no screen, or a line number past the list. A
        // negative line number turns into a very large one in the cast and fails the same test.
        if (!w_.rtfedit_ || !w_.scm_) return -1;
        const auto& lines = w_.scm_->regels;
        const auto n = static_cast<std::size_t>(w_.scm_->regelnummer());
        return n < lines.size() ? w_.rtfedit_->regelindex(lines[n].regelnr) : -1;
    }
    void setwindowcaption() override { w_.setwindowcaption(); }
    bool testforeditobject() override { return w_.testforeditobject(); }
    std::string abb_bestek() const override
    {
        // The same search path serves twice, first to work out the name and then to find where it
        // lies.
        return found_on_search_path(tarnok::abb_bestek(search_of(w_.settings_)));
    }
    std::string abb_bestek_d() const override
    {
        return found_on_search_path(tarnok::abb_bestek_d(search_of(w_.settings_)));
    }
    // Returns a reference, so a caller can write the choice as well as read it. A write lands in
    // the program's settings, or in own_choice_ when there are none.
    std::string& deficodesgeselecteerd() override
    {
        return w_.app_.global ? w_.app_.global->deficodesgeselecteerd : own_choice_;
    }
    void mypaint() override
    {
        // The position is set before painting, a step that grid_face::mypaint does not take.
        w_.grid_->zetpositie();
        w_.mypaint();
    }

private:
    // The file where the look-up found it: the current folder is the temp folder, not the
    // folder that holds it. A name found nowhere ("****") stays as it is.
    std::string found_on_search_path(const std::string& name) const
    {
        const auto found = find_on_search_path(name, search_of(w_.settings_));
        return found ? found->string() : name;
    }

    frmbestek& w_;
    // Stands in for the program's choice when there are no settings; it starts at XX and lasts as
    // long as this object.
    std::string own_choice_ = "XX";
};

} // namespace tarnok
