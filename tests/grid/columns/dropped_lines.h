#pragma once
// A drop of document lines on the column tests' window as the program's window makes it:
// the drag string through the program's `oledragdrop`, which copies the dragged rows into
// the clipboard table (in the window's own folder) and hands them to the program
// clipboard's paste, numbered by the window's numbering and recorded in its journal.

#include "../../temp_table_paths.h"
#include "app/procedures/paths.h"
#include "column_window.h"
#include "content/drag_drop.h"
#include "content/program_clipboard.h"
#include "platform/text/strings.h"
#include "window/deletion/tverw.h"
#include "window/numbering/numbering.h"

#include <filesystem>
#include <string>
#include <utility>

class dropped_lines
{
public:
    // `beside`: the alias of another document window's table open in the window's session,
    // a drag source too.
    explicit dropped_lines(column_window& w, std::string beside = {})
        : paths_(w.dir.path().toStdString()), clipboard_(w, flags_),
          drop_(w, clipboard_, flags_, std::move(beside))
    {
    }
    // True when rows were pasted.
    bool drop(const std::string& drag) { return tarnok::oledragdrop(drop_, drag, 0, 0, 0); }

private:
    // The window's copy settings and the flags a drop sets around its paste.
    struct flags
    {
        bool vastpost = false, vastbepaling = true, postenkopieren = false, binnen = false;
    };

    // The window as its copy and paste see it.
    class clipboard_face : public tarnok::clipboard_window
    {
    public:
        clipboard_face(column_window& w, flags& f) : w_(w), f_(f) {}
        std::string alias() const override { return w_.host.alias; }
        xbase::session& session() override { return w_.session(); }
        tarnok::locals& window_locals() override { return w_.getlocals(); }
        tarnok::undo_interface& getundo() override { return w_.getundo(); }
        tarnok::calc_interface& getcalc() override { return w_.getcalc(); }
        // A drop leaves the system clipboard alone.
        std::string clipboard_text() override { return {}; }
        void set_clipboard_text(const std::string&) override {}
        void clear_cliptext() override {}
        bool iscopyvastpostnr() const override { return f_.vastpost; }
        bool iscopyvastbepalingnr() const override { return f_.vastbepaling; }
        bool ispostenkopieren() const override { return f_.postenkopieren; }
        bool copybinnenbestek() const override { return f_.binnen; }
        void set_ispostenkopieren(bool on) override { f_.postenkopieren = on; }
        void set_kopierenmetopslag(bool) override {}
        long sellength() override { return 0; }
        void tekstkopieren(bool) override {}
        std::string& selstart() override { return selstart_; }
        std::string& selend() override { return selend_; }
        void myselect(bool) override {}
        void clear_selection() override { selstart_.clear(); }
        void statusbar(const std::string&) override {}
        // The window completes build-up lines from another document; the items dropped
        // here come from the window's own.
        void checkkopiebuffer(const std::string&, int) override {}
        bool copy_raw_text() override { return false; }
        bool read_raw_text(const std::string&) override { return false; }
        // No catalogue is open beside the column tests' document: nothing to convert.
        bool conversion2015(int) override { return true; }
        void selectieplakken() override {}
        bool testforeditobject() override { return false; }
        std::string getnewpostnr(bool follow_on) override
        {
            tarnok::numbering_context c = numbering();
            return tarnok::getnewpostnr(c, follow_on);
        }
        bool insertpost(const std::string& start, int step) override
        {
            tarnok::numbering_context c = numbering();
            return tarnok::insertpost(c, start, step);
        }
        bool insertposts(const std::vector<std::pair<std::string, int>>& places) override
        {
            tarnok::numbering_context c = numbering();
            return tarnok::insertposts(c, places);
        }
        std::string getnewbepalingnr() override
        {
            tarnok::numbering_context c = numbering();
            return tarnok::getnewbepalingnr(c);
        }
        bool insertbepaling(const std::string& start, int step) override
        {
            tarnok::numbering_context c = numbering();
            return tarnok::insertbepaling(c, start, step);
        }
        bool insertlid(const std::string& start, int step) override
        {
            tarnok::numbering_context c = numbering();
            return tarnok::insertlid(c, start, step);
        }
        std::string getnewtussenbepalingnr(const std::string& key) override
        {
            tarnok::numbering_context c = numbering();
            return tarnok::getnewtussenbepalingnr(c, key);
        }
        bool tverw_silent() override
        {
            tarnok::tverw_context c{w_.document_table(), w_.getlocals(), w_.getundo(),
                                    w_.getcalc()};
            return tarnok::tverw(c, "no");
        }
        std::string createguid() override { return tarnok::createguid(); }
        void set_changed() override { w_.set_ischanged(true); }

    private:
        tarnok::numbering_context numbering()
        {
            return {w_.document_table(), w_.getlocals(), w_.getundo(), w_.getcalc()};
        }
        column_window& w_;
        flags& f_;
        std::string selstart_, selend_;
    };

    // The window as the drop sees it: its own document and the one beside it are drag
    // sources.
    class drop_face : public tarnok::drop_window
    {
    public:
        drop_face(column_window& w, clipboard_face& c, flags& f, std::string beside)
            : w_(w), c_(c), f_(f), beside_(std::move(beside))
        {
        }
        tarnok::clipboard_window& clipboard() override { return c_; }
        bool drag_source(const std::string& alias) override
        {
            const auto is = [&](const std::string& a) {
                return !a.empty() && text::same_nocase(alias, a, text::trimming::both);
            };
            return w_.session().used(alias) && (is(w_.host.alias) || is(beside_));
        }
        void verplaatsen(int, int) override {}
        bool& iscopyvastpostnr() override { return f_.vastpost; }
        bool& iscopyvastbepalingnr() override { return f_.vastbepaling; }
        std::string tarievennietgeselecteerd() const override { return {}; }
        void set_postenkopieren(bool on) override { f_.postenkopieren = on; }
        void set_copybinnenbestek(bool on) override { f_.binnen = on; }
        bool paste(const std::string& source, const std::string& new_key) override
        {
            return tarnok::paste_rows(c_, {{}, source, new_key});
        }
        std::filesystem::path data_folder() const override { return SAMPLE_DATA_DIR; }

    private:
        column_window& w_;
        clipboard_face& c_;
        flags& f_;
        std::string beside_;
    };

    // The clipboard table in the window's own folder for the time of the test.
    scoped_temp_table_paths paths_;
    flags flags_;
    clipboard_face clipboard_;
    drop_face drop_;
};

