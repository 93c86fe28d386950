#pragma once
// A real document window, offscreen, on a document the program's writers made: a new
// bestek of the new-document dialog's 2015 template as the window starts it, then a
// paragraph of part 05 and one of part 21 as the paragraph command adds them, and items
// 010001 (main code 711010, three text rows) and 010002 (721010, two) as the catalogue
// insertion makes them. The menus' status bar exists; a recording input
// stands before the grid's typing and caret inputs, so a test sees which of them a key or
// click reached and what it did.

#include "../app/program/catalogue_items.h"
#include "chosen_columns.h"
#include "typed_cell.h"
#include "window_fixture.h"

#include "content/bestek_content.h"

#include "document/document_table.h"
#include "grid/kolom.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "menus/kelm.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"
#include "window/editor/editor.h"
#include "window/grid_input.h"
#include "window/memo/frmmemo.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include <cctype>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace window_test {

// What reached the grid's inputs, as "scm 97", "sheet 53", "kolom 1", "move 23/2", …;
// every call then goes on to the grid's own input, so the document changes as it would.
class recording_input : public tarnok::grid_input
{
public:
    void scm_invoer(int key) override
    {
        calls.push_back("scm " + std::to_string(key));
        inner->scm_invoer(key);
    }
    void scm_invoer_text(const std::string& text) override
    {
        calls.push_back("text " + text);
        inner->scm_invoer_text(text);
    }
    bool sheet_invoer(int key) override
    {
        calls.push_back("sheet " + std::to_string(key));
        return inner->sheet_invoer(key);
    }
    void volgendekolom(int step) override
    {
        calls.push_back("kolom " + std::to_string(step));
        inner->volgendekolom(step);
    }
    void verplaatscursor(int code, int shift) override
    {
        calls.push_back("move " + std::to_string(code) + "/" + std::to_string(shift));
        inner->verplaatscursor(code, shift);
    }
    void verplaatsen(int y, int x) override { inner->verplaatsen(y, x); }
    void selecteren(int mode, int code, int y, int x) override
    {
        selects.push_back(std::to_string(mode) + "/" + std::to_string(code));
        inner->selecteren(mode, code, y, x);
    }
    // The grid's own input.
    tarnok::grid_input* inner = nullptr;
    std::vector<std::string> calls;
    // The caret's text selection: "mode/code".
    std::vector<std::string> selects;
};

// The text window that the next step opens modally, read into `log` ("caption: text")
// and closed.
inline void read_next_memo(std::string& log)
{
    QTimer::singleShot(0, [&log] {
        auto* memo = dynamic_cast<tarnok::frmmemo*>(QApplication::activeModalWidget());
        if (!memo) return;
        log = memo->windowTitle().toStdString() + ": " + memo->text();
        memo->sluiten();
    });
}

// Appends a text row with its plain and rich text, only for rows as an older version left
// them, which no writer of this program makes (each caller says why); an empty `aard` or
// `opmaak` leaves that field as the blank row has it.
inline void add_text_row(xbase::table& t, const std::string& part, const std::string& key,
                         double line, const std::string& text, const std::string& aard = "9",
                         const std::string& opmaak = {})
{
    t.append_blank();
    t.set("bestekdeel", xbase::value(part));
    t.set("indicatief", xbase::value(key));
    t.set("regelnr", xbase::value(line));
    t.set("tekst", xbase::value(text));
    t.set("tekstrtf", xbase::value(text));
    if (!opmaak.empty()) t.set("opmaakcode", xbase::value(opmaak));
    if (!aard.empty()) t.set("aard_regel", xbase::value(aard));
}

// The fixture document's rows, written by the program into the document `bst` before it is
// opened.
inline void write_fixture_document(const fs::path& bst)
{
    write_through_content(bst, SAMPLE_DATA_DIR, [](tarnok::bestek_content& c, xbase::table&) {
        c.insertparagraaf("05");
        c.insertparagraaf("21");
        c.insertbestekspost("010001", "711010", {});
        c.insertbestekspost("010002", "721010", {});
    });
}

class open_window_test : public window_fixture
{
protected:
    void SetUp() override
    {
        window_fixture::SetUp();
        tarnok::kelm_env env;
        env.run = [this](const std::string& c) { app_->commands().run(c); };
        menus_ = std::make_unique<tarnok::kelm>(*window_, env);
        tarnok::goKelm = menus_.get();
        menus_->initmenu();
        // A switch into the administration opens its properties while the basic data are
        // incomplete, as in most fixtures: they are cancelled and counted.
        QObject::connect(&properties_watch_, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->windowTitle() != "Eigenschappen van de administratie") return;
            ++properties_shown_;
            if (answer_properties_)
                answer_properties_(*d);
            else
                d->reject();
        });
        properties_watch_.start(10);
    }
    void TearDown() override
    {
        properties_watch_.stop();
        window_fixture::TearDown();
        tarnok::goKelm = nullptr;
        menus_.reset();
    }

    // Switches the window's module; when the switch opened the administration's
    // properties, the window is activated again, as the desktop does once the dialog has
    // closed. The answer says whether they opened.
    bool into_module(tarnok::frmbestek& w, const std::string& module)
    {
        const int before = properties_shown_;
        w.mychangefoldmode(module);
        if (properties_shown_ == before) return false;
        w.window()->activateWindow();
        QApplication::processEvents();
        w.Activate();
        return true;
    }
    bool into_administration(tarnok::frmbestek& w) { return into_module(w, "ADMI"); }

    // Opens the fixture document in a window of 800 by 600 and activates it; `more` adds
    // fields or rows to the document's table first, `templ` names what it is made of (see
    // `make_document`) and `name` the document (a second one of the same test gets a name of
    // its own). With direct access on, the window opens the document's table itself.
    tarnok::frmbestek& open(const std::function<void(xbase::table&)>& more = {},
                            const std::string& templ = new_bestek_template,
                            const std::string& name = {})
    {
        return open_document(more, {}, templ, name);
    }
    // The fixture document kept as "abb-2010-12.bst", the name of the newest general bestek
    // file, which the window opens protected. It is written under a name of its own: with
    // the sample's general bestek file on the search path the writers, too, find a set of
    // that name protected.
    tarnok::frmbestek& open_as_general_bestek_file()
    {
        const fs::path written =
            make_document("algemeen", {}, new_bestek_template,
                          [](const fs::path& bst) { write_fixture_document(bst); });
        const fs::path general = docs_ / "abb-2010-12.bst";
        fs::copy_file(written, general);
        return open_file(general);
    }
    // Opens the fixture document as `open` does, `written` making more rows through the
    // content object after the fixture's own.
    tarnok::frmbestek&
    open_written(const std::function<void(tarnok::bestek_content&, xbase::table&)>& written)
    {
        return open_document({}, written, new_bestek_template, {});
    }
    tarnok::frmbestek&
    open_document(const std::function<void(xbase::table&)>& more,
                  const std::function<void(tarnok::bestek_content&, xbase::table&)>& written,
                  const std::string& templ, const std::string& name)
    {
        const std::string stem = next_stem(name);
        make_document(stem, more, templ, [&written](const fs::path& bst) {
            write_fixture_document(bst);
            if (written) write_through_content(bst, SAMPLE_DATA_DIR, written);
        });
        return open_made(stem);
    }
    // Opens the fixture document as `open` does, the item numbers `typed` entered first in
    // new rows of the item-number column, as a user types them.
    tarnok::frmbestek& open_typed(const std::vector<std::string>& typed)
    {
        const std::string stem = next_stem({});
        make_document(stem, {}, new_bestek_template, [&typed](const fs::path& bst) {
            write_fixture_document(bst);
            for (const std::string& refusal : typed_item_numbers(bst, SAMPLE_DATA_DIR, typed))
                EXPECT_EQ(refusal, "");
        });
        return open_made(stem);
    }

    // Opens, as `open_file` does, the document `read` makes by reading the client's file
    // over the path it is given, as the program saved it after reading; `stem` its name.
    tarnok::frmbestek& open_received(const std::string& stem,
                                     const std::function<void(const fs::path&)>& read)
    {
        return open_file(make_document(stem, {}, received_file_table, read));
    }

    // The document `stem` that `make_document` made, opened as `open` does: with direct access
    // on, the window opens the document's table itself.
    tarnok::frmbestek& open_made(const std::string& stem)
    {
        const fs::path doc = docs_ / (stem + ".bst");
        return open_file(app_->global && app_->global->isdirectaccess ? as_direct_table(stem)
                                                                      : doc);
    }
    // The name `name`, or the next of "werk", "werk1", ... when it is empty.
    std::string next_stem(const std::string& name)
    {
        if (!name.empty()) return name;
        return opened_++ ? "werk" + std::to_string(opened_) : "werk";
    }

    // Opens a document file in a window of 800 by 600, as `open` does, and activates it.
    tarnok::frmbestek& open_file(const fs::path& opened)
    {
        app_->doform("bestek1", {opened.string()});
        return opened_window();
    }
    // Opens `file` as "Openen..." does, the user picking it in the open dialog, its
    // read-only box ticked when `read_only`; then as `open_file` does.
    tarnok::frmbestek& open_chosen(const fs::path& file, bool read_only)
    {
        prompts_.answer_file(ui::file_choice{file.string(), 1, read_only});
        app_->doform("bestek1", {std::string("open")});
        return opened_window();
    }
    // The window just opened, sized, shown and activated.
    tarnok::frmbestek& opened_window()
    {
        tarnok::frmbestek* w = active();
        EXPECT_NE(w, nullptr);
        w->resize(800, 600);
        w->show();
        w->window()->show();
        QApplication::processEvents();
        EXPECT_TRUE(w->Activate());
        input_.inner = own_input(*w);
        w->set_grid_input(&input_);
        // Without the structure pane unless a test shows it.
        w->window_locals().bestektree = false;
        w->initbestektree();
        w->formresize();
        w->view_widget()->setFocus();
        QApplication::processEvents();
        input_.calls.clear();
        input_.selects.clear();
        return *w;
    }

    xbase::table& table(tarnok::frmbestek& w) { return app_->session().select(w.name()); }

    // The item rows (part 23, numbers below 9) the table's filter shows, as "number/line".
    std::vector<std::string> shown_items(tarnok::frmbestek& w)
    {
        xbase::table& t = table(w);
        std::vector<std::string> out;
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string code = text::alltrim(t.get("indicatief").as_string());
            if (text::alltrim(t.get("bestekdeel").as_string()) == "23" && !code.empty() &&
                code < "9")
                out.push_back(code + "/" + std::to_string(int(t.get("regelnr").as_number())));
        }
        return out;
    }

    // The current row as "part number line".
    static std::string row_key(xbase::table& t)
    {
        return text::rtrim(t.get("bestekdeel").as_string()) + " " +
               text::alltrim(t.get("indicatief").as_string()) + " " +
               std::to_string(int(t.get("regelnr").as_number()));
    }

    // The rows of the window's screen lines in screen order, as `row_key` gives them; "?n"
    // for a line whose record number the table no longer has.
    std::vector<std::string> screen_rows(tarnok::frmbestek& w)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        const tarnok::schermmanager& scm = *w.grid_scm();
        std::vector<std::string> out;
        for (int i = 1; i <= scm.regelaantal(); ++i) {
            const long rec = scm.regels[std::size_t(i)].recno;
            if (rec < 1 || rec > t.reccount()) {
                out.push_back("?" + std::to_string(rec));
                continue;
            }
            t.go(rec);
            out.push_back(row_key(t));
        }
        return out;
    }

    int opened_ = 0;

    // Makes the row the window's current screen line (line 1).
    void go_row(tarnok::frmbestek& w, const std::string& part, const std::string& code,
                double regelnr)
    {
        xbase::table& t = table(w);
        t.set_order(tarnok::document::tag_zp1);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == part &&
                text::alltrim(t.get("indicatief").as_string()) == code &&
                t.get("regelnr").as_number() == regelnr)
                break;
        ASSERT_FALSE(t.eof()) << part << " " << code << " " << regelnr;
        show_row(w, t.recno());
    }
    // Makes the record the window's current screen line (line 1), the caret on it.
    void show_row(tarnok::frmbestek& w, long rec)
    {
        xbase::table& t = table(w);
        tarnok::schermmanager& scm = *w.grid_scm();
        scm.startpagina();
        t.go(rec);
        scm.startpagina();
        scm.set_regelnummer(1);
        ASSERT_EQ(scm.regels[1].recno, rec);
        w.grid().cursor.top = scm.regels[1].y;
        // The caret placed there lays the line's columns out.
        w.grid().cursor.zetcursor();
    }

    // The columns `columns` ("id;id;") chosen in the column chooser, on the first shown
    // line of `part` when the caret stands in another part; the caret goes back after.
    void choose_columns_on(tarnok::frmbestek& w, const std::string& columns,
                           const std::string& part = "23")
    {
        xbase::table& t = table(w);
        const long here = t.recno();
        const bool elsewhere = text::alltrim(t.get("bestekdeel").as_string()) != part;
        if (elsewhere) {
            t.set_order(tarnok::document::tag_zp1);
            for (t.go_top(); !t.eof(); t.skip())
                if (text::alltrim(t.get("bestekdeel").as_string()) == part) break;
            ASSERT_FALSE(t.eof()) << "no line of part " << part << " is shown";
            show_row(w, t.recno());
        }
        choose_columns(w, column_ids(columns));
        if (elsewhere) show_row(w, here);
    }
    // Opens the cell of column n on the current line, as a click on it does.
    void open_cell(tarnok::frmbestek& w, int n)
    {
        tarnok::sheet& g = *w.grid_sheet();
        g.kolomnr = n;
        g.startedit(g.kolom[std::size_t(n)]->id);
        ASSERT_EQ(g.invoerkolomnr, n);
        ASSERT_EQ(g.kolomnr, n);
    }

    // Sends a key to the view control.
    void press(tarnok::frmbestek& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
               const QString& text = {})
    {
        press_key(w, key, mods, text);
    }

    // The shown column of that id; throws when the sheet does not show it.
    tarnok::kolom& column(tarnok::frmbestek& w, const std::string& id)
    {
        tarnok::kolom* k = w.grid_sheet()->getkolom(id);
        if (!k || k->kolomnr < 1) throw std::logic_error("column " + id + " is not shown");
        return *k;
    }
    // Keys of a text, as the keyboard sends them.
    void type(tarnok::frmbestek& w, const std::string& s) { type_keys(w, s); }
    // The text of the row typed into its text column, as a user gives a new paragraph its
    // words; the formatter writes it to the row.
    void write_text(tarnok::frmbestek& w, const std::string& part, const std::string& code,
                    double line, const std::string& words)
    {
        go_row(w, part, code, line);
        open_cell(w, w.grid_sheet()->tekstkolom);
        w.grid().cursor.xpos = 1;
        type(w, words);
        w.grid_rtfedit()->flush();
    }
    // Opens the cell on the current line as a click does, types over its text and leaves
    // it with Enter.
    void enter(tarnok::frmbestek& w, const std::string& id, const std::string& typed)
    {
        tarnok::kolom& k = column(w, id);
        open_cell(w, k.kolomnr);
        tarnok::tekstcursor& c = w.grid().cursor;
        c.xpos = 1;
        c.selleft = 1;
        c.selright = int(text::len(k.afdruk)) + 1;
        type(w, typed);
        press(w, Qt::Key_Return);
    }
    // The screen left edge of column i.
    static int left_of(tarnok::frmbestek& w, int i) { return column_left(w, i); }
    // The pixel row inside the screen line of the row.
    int y_of(tarnok::frmbestek& w, long recno) { return line_y(w, recno); }
    long recno_of(tarnok::frmbestek& w, const std::string& part, const std::string& code,
                  double regelnr)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == part &&
                text::alltrim(t.get("indicatief").as_string()) == code &&
                t.get("regelnr").as_number() == regelnr)
                return t.recno();
        ADD_FAILURE() << part << " " << code;
        return 0;
    }
    // The build-up lines of the item in sheet order, as "package number" (or "package").
    std::vector<std::string> build_up_lines(tarnok::frmbestek& w, const std::string& item)
    {
        std::vector<std::string> out;
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("indicatief").as_string()) == item + "CC")
                out.push_back(text::alltrim(text::alltrim(t.get("wpakket").as_string()) + " " +
                                            text::alltrim(t.get("hoofdcode").as_string())));
        return out;
    }
    // The record of part and key `key` and that line, filtered or not; 0 without one.
    long record_at(tarnok::frmbestek& w, const std::string& key, double line)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string() + t.get("indicatief").as_string()) ==
                    key &&
                t.get("regelnr").as_number() == line)
                return t.recno();
        return 0;
    }
    // A field of the row of part and key `key` and that line, trimmed; "(none)" without one.
    std::string value_at(tarnok::frmbestek& w, const std::string& key, double line,
                         const char* name)
    {
        const long rec = record_at(w, key, line);
        if (!rec) return "(none)";
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(rec);
        return text::rtrim(t.get(name).as_string());
    }
    // A drag of `data` let go over the screen line of the row: the pointer enters the view
    // control first, as in a real drag.
    void drop_on(tarnok::frmbestek& w, QMimeData& data, long recno)
    {
        const QPoint at(40, y_of(w, recno));
        QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w.view_widget(), &enter);
        QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w.view_widget(), &drop);
    }
    // A left click at (x, y) of the view control: press and release.
    void click(tarnok::frmbestek& w, int x, int y, Qt::KeyboardModifiers mods = {})
    {
        click_view(w, x, y, mods);
    }

    static tarnok::grid_input* own_input(tarnok::frmbestek& w)
    {
        w.set_grid_input(nullptr);
        return w.current_grid_input();
    }

    std::unique_ptr<tarnok::kelm> menus_;
    QTimer properties_watch_;
    int properties_shown_ = 0;
    // Set: answers the administration's properties in place of cancelling them.
    std::function<void(QDialog&)> answer_properties_;
    recording_input input_;
};

} // namespace window_test
