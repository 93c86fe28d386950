// The document window under its copy and paste of lines: the face the program clipboard
// works through, and the window's copy and paste commands handed to it.

#include "app/datafolder/temp_tables.h"
#include "app/procedures/paths.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "content/bestek_content.h"
#include "content/clipboard_window.h"
#include "content/program_clipboard.h"
#include "document/conversion.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/xbase/guard.h"
#include "rawexchange/conversie2015.h"
#include "rawexchange/forms/frmconversie2015.h"
#include "rawexchange/reader.h"
#include "rawexchange/writer.h"
#include "window/deletion/tverw.h"
#include "window/editor/editor.h"
#include "window/exchange_formats.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"
#include "window/numbering/numbering.h"
#include "window/selection/line_selection.h"

#include <filesystem>

namespace tarnok {

// Serves the copy and paste of lines in the document window, by lending the shared clipboard
// procedures an adapter through which they reach the window. The window methods at the end check
// that the locals and the table are there, then pass that adapter on. The adapter keeps no data of
// its own, only a reference, so what it changes is the state of the window, its grid and the
// application. Calls that import, convert codes or convert to RTF select the window's table again
// before they return, since the steps that follow work on the selected table.
class frmbestek::clipboard_face : public clipboard_window
{
public:
    explicit clipboard_face(frmbestek& w) : w_(w) {}

    std::string alias() const override { return w_.name_; }
    xbase::session& session() override { return w_.session(); }
    tarnok::locals& window_locals() override { return *w_.locals_; }
    undo_interface& getundo() override { return w_.grid_->getundo(); }
    calc_interface& getcalc() override { return w_.grid_->getcalc(); }

    std::string clipboard_text() override { return ui::clipboard::plain_text(); }
    void set_clipboard_text(const std::string& text) override
    {
        // An empty text empties the system clipboard instead of placing a zero-length text on it.
        if (text.empty())
            ui::clipboard::empty();
        else
            ui::clipboard::set_text(text);
    }
    void clear_cliptext() override
    {
        // Both copies have to go: tekstkopieren fills the grid's and then the application's, so
        // clearing one would leave the old formatted text in the other.
        w_.app_.cliptext.clear();
        w_.grid_->global.cliptext.clear();
    }

    bool iscopyvastpostnr() const override { return g() && g()->iscopyvastpostnr; }
    // Without the program's globals this answers true, where the flags around it answer false; the
    // drop face starts from the same value.
    bool iscopyvastbepalingnr() const override { return !g() || g()->iscopyvastbepalingnr; }
    bool kopierenmetopslag() const override { return g() && g()->kopierenmetopslag; }
    bool ispostenkopieren() const override { return w_.ispostenkopieren; }
    bool copybinnenbestek() const override { return w_.copybinnenbestek; }
    void set_ispostenkopieren(bool on) override { w_.ispostenkopieren = on; }
    void set_kopierenmetopslag(bool on) override
    {
        // Without globals the request is dropped and kopierenmetopslag() goes on answering false.
        if (rawglobals* gl = w_.app_.global.get()) gl->kopierenmetopslag = on;
    }
    bool ispostnummervragen() const override { return g() && g()->ispostnummervragen; }

    long sellength() override { return w_.grid_->cursor.sellength; }
    void tekstkopieren(bool cut) override
    {
        // The grid has to fill its own cliptext first, as the assignment below takes its content
        // from there.
        w_.scm_->tekstkopieren(cut);
        // The program's own copy is the application's, so that every window pastes it
        // formatted.
        w_.app_.cliptext = w_.grid_->global.cliptext;
    }
    void hide_caret() override { w_.grid_->wiscursor(); }
    void show_caret() override { w_.grid_->zetcursor(); }

    // Both ends are handed out as references, so a procedure that assigns to them changes the
    // window's selection itself.
    std::string& selstart() override { return w_.selection_->selstart; }
    std::string& selend() override { return w_.selection_->selend; }
    void myselect(bool cut) override
    {
        // The false is the argument that clear_selection passes as true; cut or copy changes only
        // the purpose given at the end.
        w_.selection_->myselect(w_.doc(), *w_.locals_, w_.selection_face(), false, true,
                                cut ? selecting_for::cut : selecting_for::copy);
    }
    void clear_selection() override
    {
        w_.selection_->myselect(w_.doc(), *w_.locals_, w_.selection_face(), true);
    }

    void statusbar(const std::string& text) override { w_.statusbarzetplaatstekst(text); }
    void checkkopiebuffer(const std::string& source, int year) override
    {
        w_.checkkopiebuffer(source, year);
    }
    bool copy_raw_text() override
    {
        xbase::table& t = w_.doc();
        // Made before the filter is set, so the position it remembers is the caller's row and not
        // one the export has moved to.
        const xbase::position_guard keep(t);
        // The export gets no list of rows; this filter limits it to the rows whose selected field
        // is true.
        t.set_filter([&t] { return t.get("selected").as_logical(); });
        raw::exchange_context c = exchange_context_of(w_.app_);
        raw::rsu_write_target target;
        target.pcvaluta_short = w_.locals_->valuta_short;
        target.pcvaluta_long = w_.locals_->valuta_long;
        raw::rsu_write_args args;
        args.iscopy = true;
        args.tnversie = w_.locals_->s_versie;
        args.tccrownr = w_.locals_->crownrvanbestek;
        return raw::exp_rsu(c, target, args);
    }
    bool read_raw_text(const std::string&) override
    {
        raw::exchange_context c = exchange_context_of(w_.app_);
        raw::rsu_read_args args;
        args.tcrsufile = "_cliptext";
        args.tctmppathfile = _rawtemp;
        args.tnjaarversie = w_.locals_->s_versie;
        // True only for a document whose defi_inh field is exactly 3 wide; a width of 4 gives
        // false, as does a missing field. has_field comes first so that require_field is asked
        // only about a field that exists.
        args.tlcalc = w_.doc().has_field("defi_inh") &&
                      w_.doc().field(w_.doc().require_field("defi_inh")).width == 3;
        const bool read = raw::imp_rsu(c, args).result;
        // Done before the result is returned, so a failed import leaves the window's table
        // selected too.
        session().select(w_.name_);
        return read;
    }
    bool conversion2015(int target_year) override
    {
        xbase::session& s = session();
        // True means go on: without copied rows or a catalogue there is nothing to convert, and
        // the paste continues with the codes as they are.
        if (!s.used("_rawcopytemp") || !s.used("cat")) return true;
        // A drop gets here while the source window, with its own year's catalogue, is still
        // the active one: the codes are looked up in the target's.
        const std::filesystem::path before = s.get("cat").path();
        // The old path is noted before this call, because afterwards cat may stand for another
        // file or not be open at all.
        if (before != w_.catalogue_file()) w_.open_catalogue_of_year();
        raw::conversion_context ctx{s, s.get("_rawcopytemp"), target_year};
        // Without the log an OK that refused every item would paste nothing unexplained.
        ctx.frmmemo = [this](const std::string& caption, const std::string& text) {
            w_.memo_window(text, caption, true);
        };
        const bool go_on = raw::frmconversie2015(ctx, &tarnok::frmconversie2015::show);
        // Puts back the catalogue that was open on entry, whatever the answer was. If cat still
        // has that path nothing happens; if it has another path it is closed first, and if it is
        // closed it is only opened.
        if (!s.used("cat") || s.get("cat").path() != before) {
            if (s.used("cat")) s.close("cat");
            s.open(before, "cat");
        }
        s.select(w_.name_);
        return go_on;
    }
    void selectieplakken() override
    {
        if (w_.edit_) w_.edit_->selectieplakken();
    }
    bool testforeditobject() override { return w_.testforeditobject(); }
    void finish_edit() override
    {
        if (w_.sheet_) w_.sheet_->startedit("xx");
    }

    std::string getnewpostnr(bool follow_on) override { return w_.getnewpostnr(follow_on); }
    bool insertpost(const std::string& start, int step) override
    {
        return w_.insertpost(start, step);
    }
    bool insertposts(const std::vector<std::pair<std::string, int>>& places) override
    {
        // Takes several places in one call, each a start with its step, where insertpost handles a
        // single one.
        numbering_context c = w_.numbering();
        return tarnok::insertposts(c, places);
    }
    std::string getnewbepalingnr() override { return w_.getnewbepalingnr(); }
    bool insertbepaling(const std::string& start, int step) override
    {
        return w_.insertbepaling(start, step);
    }
    bool insertlid(const std::string& start, int step) override
    {
        return w_.insertlid(start, step);
    }
    std::string getnewtussenbepalingnr(const std::string& key) override
    {
        return w_.getnewtussenbepalingnr(key);
    }
    bool tverw_silent() override
    {
        // Without globals the document counts as v_isbestek and not as issap, the same defaults
        // the delete command uses. Unlike that command this neither redraws nor marks the document
        // changed; redraw and set_changed are there for the caller.
        const rawglobals* gl = g();
        tverw_context c{w_.doc(),  *w_.locals_,           getundo(),
                        getcalc(), !gl || gl->v_isbestek, gl && gl->issap};
        return tverw(c, "no");
    }
    void zetfont(const std::string& alias) override
    {
        if (w_.bestek_) w_.bestek_->zetfont(alias);
    }
    void converteernaarrtf(const std::string& alias) override
    {
        document::conversion_options paste;
        paste.paste = true;
        document::converteernaarrtf(session(), alias, w_.settings_, paste);
        session().select(w_.name_);
    }
    bool addtussenhoofd(const std::string& number) override
    {
        // A window without bestek_ answers false, so the caller sees that no heading was added.
        return w_.bestek_ && w_.bestek_->addtussenhoofd(number);
    }
    std::string abb_bestek() const override { return w_.content_face_->abb_bestek(); }
    std::string abb_bestek_d() const override { return w_.content_face_->abb_bestek_d(); }
    std::string createguid() override { return tarnok::createguid(); }

    void redraw() override
    {
        // The scope is renewed before the screen is refreshed, in the same order as after a
        // delete.
        w_.scope(0);
        w_.scm_verversen();
    }
    void structure_changed() override
    {
        if (w_.locals_->bestektree) w_.grid_->zoeken_bijwerken(0, {});
    }
    void set_changed() override { w_.set_ischanged(true); }

private:
    // Null for a window made without the program's globals, so a caller has to test it and choose
    // its own default.
    const rawglobals* g() const { return w_.app_.global.get(); }
    frmbestek& w_;
};

// Builds the adapter at the first request and keeps it, so later calls, those of a drop included,
// get the same object. It refers back to this window and must not be used after the window is
// gone.
clipboard_window& frmbestek::program_clipboard()
{
    if (!clipboard_) clipboard_ = std::make_unique<clipboard_face>(*this);
    return *clipboard_;
}

// An empty type becomes "C"; another one, such as the "del" of the delete command, is passed on
// unchanged. A window that is not fully set up does nothing.
void frmbestek::copy(const std::string& type)
{
    if (!locals_ || !scm_ || !session().used(name_)) return;
    copy_rows(program_clipboard(), type.empty() ? "C" : type);
}

// False stands both for a window that is not ready and for a paste that paste_rows did not carry
// out.
bool frmbestek::paste_lines(const std::string& type, const std::string& source,
                            const std::string& new_key, bool spreadsheet)
{
    if (!locals_ || !scm_ || !session().used(name_)) return false;
    return paste_rows(program_clipboard(), {type, source, new_key, spreadsheet});
}

void frmbestek::checktitles(const std::string& key, const std::string& source)
{
    if (locals_ && session().used(name_)) tarnok::checktitles(program_clipboard(), key, source);
}

// An empty string is the answer when the window has no locals or its table is not open.
std::string frmbestek::getnewtussenpostnr(int length)
{
    if (!locals_ || !session().used(name_)) return {};
    return tarnok::getnewtussenpostnr(program_clipboard(), length);
}

} // namespace tarnok
