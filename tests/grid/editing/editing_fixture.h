#pragma once
// A document window whose caret is the text cursor's, over a new bestek: its free text and
// part titles and two items typed in with texts, units and quantities, laid out by the
// screen manager, with the window's undo journal. The look-up picker answers from a script.

#include "../../admin/quiet_admi_view.h"
#include "../../document/calculation_properties_ok.h"
#include "../../quiet_content_window.h"
#include "../../shipped_tables.h"
#include "../columns/column_window.h"
#include "../dropped_package.h"
#include "../written_part_rows.h"
#include "admin/admi_object.h"
#include "content/bestek_content.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/row_editor_text.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "grid/columns/all_columns.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "viewctl/zpwindow.h"
#include "window/journal/undo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The window's content object, its deficode choice recorded among the window's forms before
// it is shown.
class deficode_bestek : public forms_bestek
{
public:
    deficode_bestek(recording_window& w, std::vector<std::string>& forms)
        : forms_bestek(w), forms_(forms)
    {
    }
    void showdeficodes() override
    {
        forms_.push_back("showdeficodes");
        forms_bestek::showdeficodes();
    }

private:
    std::vector<std::string>& forms_;
};

class caret_window : public column_window
{
public:
    // On a new document of the template `templ`.
    explicit caret_window(const new_document_of& templ = {}) : column_window(templ) {}
    // On a copy of a document the program read or wrote.
    explicit caret_window(const std::filesystem::path& document) : column_window(document) {}
    void zettekstcursor(bool show, int n) override { cursor.zettekstcursor(show, n); }
    void zetcursor() override { cursor.zetcursor(); }
    void wiscursor() override { cursor.wiscursor(); }
    bool zoekvenster_actief() const override { return search_pane; }
    std::string catalogusmodal(const std::string& source, const std::string& start,
                               const std::string& extra) override
    {
        lookups.push_back(source + "|" + start + "|" + extra);
        return answer;
    }
    void doform(const std::string& name, const std::string& parameters) override
    {
        forms.push_back(name + "(" + parameters + ")");
    }
    void close_form(const std::string& name) override { forms.push_back("close " + name); }
    tarnok::bestek* getbestek() override { return &deficodes; }
    void frmkolommen() override { forms.push_back("frmkolommen"); }
    void zoeken_bijwerken(int kind, const std::string& text) override
    {
        forms.push_back("bijwerken " + std::to_string(kind) + " " + text);
    }
    std::string originalfilename() const override { return "/tmp/weg.bst"; }
    bool search_pane = false;
    std::vector<std::string> forms;
    std::string answer;
    std::vector<std::string> lookups;
    deficode_bestek deficodes{*this, forms};
};

// The fixture over any window of the kind above.
template <class window_type> class editing_fixture_base : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every column class, as the program registers them at start-up.
        tarnok::register_all_columns();
        w.parent_widget().resize(1300, 400);
        w.control().setGeometry(0, 0, 1200, 300);
        w.width = 1200;
        w.height = 300;
        w.bestektop = 30;
        w.bestekbottom = 30 + 10 * 15;
        settings = template_row("00", 0);
        // The template has only part 05's title; its free text is a paragraph added to it.
        free_text = paragraph_text("05");
        title = template_row("23", 1);
        text1 = typed_item("010010", "een twee drie\r\nvier", 12.5);
        head1 = head_of(text1);
        text2 = typed_item("010020", "vijf {zes} zeven", 3);
        head2 = head_of(text2);
        w.document_table().flush();
        sh = std::make_unique<tarnok::sheet>(w);
        fe = std::make_unique<tarnok::rtfedit>(*sh);
        w.rtf = fe.get();
        scm = std::make_unique<tarnok::schermmanager>(w, *sh, *fe);
        sh->kantlijn = 20;
        w.cursor.attach(*sh);
        screen_from(title); // part 23's title: both items well inside the screen
    }
    void TearDown() override { w.rtf = nullptr; }

    // The screen drawn from record r, then the layout of its part chosen anew in full, as
    // the window does once it has drawn its screen (a screen of one part switches no layout
    // on the way, and the formatter's choice leaves the text column unset).
    void screen_from(long r)
    {
        go(r);
        scm->startpagina();
        sh->bestekdeel = "xx";
        sh->zethuidigeindeling();
    }

    // The window x the ruler hands on for position `p` of the text column (`less` the
    // marker's own offset): its pixels start right of the bestek tree when the window has one.
    std::string ruler_x(double p, int less)
    {
        const tarnok::locals& l = w.getlocals();
        const double tree = l.bestektree ? l.kantlijn : 0;
        return std::to_string(std::lround(tree + sh->kolom[std::size_t(sh->tekstkolom)]->x -
                                          sh->margelinks + p + less));
    }

    // The text row of a new paragraph of `part`, as "Paragraaf toevoegen" adds it after
    // its title row.
    long paragraph_text(const std::string& part)
    {
        write_paragraph(w, part);
        xbase::table& t = w.document_table();
        const long r = t.recno() + 1;
        t.go(r);
        if (t.get("bestekdeel").as_string() != part || t.get("regelnr").as_number() != 1)
            throw std::logic_error("no text row of the paragraph");
        return r;
    }
    // The template's first row of the part with that line number.
    long template_row(const std::string& part, double line)
    {
        xbase::table& t = w.document_table();
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == part && t.get("regelnr").as_number() == line)
                return t.recno();
        throw std::logic_error("no row of part " + part + " in the template");
    }
    // The template's row of the part with that key and line number.
    long template_row(const std::string& part, const std::string& ind, double line)
    {
        xbase::table& t = w.document_table();
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == part &&
                text::rtrim(t.get("indicatief").as_string()) == ind &&
                t.get("regelnr").as_number() == line)
                return t.recno();
        throw std::logic_error("no row " + part + ind + " in the template");
    }
    // Item `number` typed into the item-number column, its text typed in (as the text
    // cell editor stores it), unit m3 and the quantity typed into their columns; answers
    // its text row.
    long typed_item(const std::string& number, const std::string& text, double quantity)
    {
        xbase::table& t = w.document_table();
        tarnok::document::write_new_item(t, number, "");
        const long row = item_text_row(number);
        tarnok::document::store_row_text(t, row, text);
        tarnok::document::store_unit(t, "m3");
        w.engine.sethoeveelheid(t, t.get("hoeveelhd").as_number(), quantity, {});
        w.session().select(w.host.alias);
        t.go(row);
        return row;
    }
    // The text row of item `number`, found by its key.
    long item_text_row(const std::string& number)
    {
        xbase::table& t = w.document_table();
        if (!tarnok::document::seek_row(t, "23" + number + "00"))
            throw std::logic_error("no item " + number);
        t.skip(1);
        return t.recno();
    }
    // The sample's work package W100 dropped on `item`: the line's record.
    long dropped_package_line(const std::string& item)
    {
        return drop_package(w.session(), w.host, w.getlocals(), w.dir.path().toStdString(), item);
    }
    // The same drop, then the calculation made one of more layers in its properties
    // ("Meer lagen" ticked, OK): the first line of the package's contents, at layer 1.
    long layered_package_line(const std::string& item)
    {
        dropped_package_line(item);
        tarnok::calc_settings settings;
        settings.data_folder = SAMPLE_DATA_DIR; // its index definitions
        tarnok::calc engine{w.session(), w.host.alias, w.getlocals(), w.master, settings};
        calculation_properties_ok(w.document_table(), w.getlocals(), engine, w.master,
                                  w.host.originalfilename(),
                                  [](tarnok::calculation_properties& p) { p.meer_lagen = true; });
        xbase::table& t = w.session().select(w.host.alias);
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("indicatief").as_string().starts_with(item + "CC") &&
                t.get("level").as_number() == 1)
                return t.recno();
        throw std::logic_error("no line at layer 1 under " + item);
    }
    // Item `number` inserted from the sample catalogue of the document's year as a drop of
    // its main code `code` inserts it; the record of its first row at `position`.
    long catalogue_row(const std::string& number, const std::string& code,
                       const std::string& position)
    {
        const std::filesystem::path folder = w.dir.path().toStdString();
        const std::string stem = "cat" + std::to_string(w.getlocals().s_versie);
        copy_shipped_tables(folder, {stem.c_str()});
        w.take_catalogue(folder / (stem + ".dbf"));
        w.session().select(w.host.alias);
        {
            quiet_content_window view;
            tarnok::bestek_content(w.session(), w.host, w.getlocals(), view)
                .insertbestekspost(number, code, {});
        }
        w.session().close("cat");
        xbase::table& t = w.session().select(w.host.alias);
        if (!tarnok::document::seek_row(t, "23" + number + position))
            throw std::logic_error("no row " + position + " of " + number);
        return t.recno();
    }
    // The first instruction row of item `number` inserted from the sample catalogue (as
    // `catalogue_row`) once the window shows the instructions, which adds their rows.
    long catalogue_instruction_row(const std::string& number, const std::string& code)
    {
        const long head = catalogue_row(number, code, "00");
        const std::filesystem::path folder = w.dir.path().toStdString();
        const std::string stem = "cat" + std::to_string(w.getlocals().s_versie);
        w.take_catalogue(folder / (stem + ".dbf"));
        {
            quiet_content_window view;
            tarnok::bestek_content(w.session(), w.host, w.getlocals(), view).addaanwijzingen();
        }
        w.session().close("cat");
        xbase::table& t = w.session().select(w.host.alias);
        for (t.go(head); !t.eof(); t.skip())
            if (text::alltrim(t.get("code_aanw").as_string()) == "A") return t.recno();
        throw std::logic_error("no instruction row under " + number);
    }
    // The text row of a new extra claim, as the administration's add command makes it, its
    // text typed in (as the text cell editor stores it) when one is given.
    long claim(const std::string& text = {})
    {
        tarnok::document_settings settings;
        settings.data_folder = SAMPLE_DATA_DIR;
        quiet_admi_view view;
        tarnok::admi_object administration(w.session(), w.host, w.getlocals(), view, settings);
        administration.addextradeclaratie();
        xbase::table& t = w.session().select(w.host.alias);
        if (t.get("bestekdeel").as_string() != "27") throw std::logic_error("no claim added");
        const long r = t.recno();
        if (!text.empty()) tarnok::document::store_row_text(t, r, text);
        t.go(r);
        return r;
    }
    // `text` typed into row r (as the text cell editor stores it), laid out likewise.
    long on_typed_text(long r, const std::string& text, int xpos)
    {
        tarnok::document::store_row_text(w.document_table(), r, text);
        return on_row(r, xpos);
    }
    // The row laid out with the caret at xpos on its first display line.
    long on_row(long r, int xpos)
    {
        fe->recno = 0; // the formatter reads the row anew
        screen_from(r);
        stand_on(r);
        w.cursor.xpos = xpos;
        return r;
    }
    std::string typed_text() { return fe->control().text(); }
    // `text` typed into row r with the caret at xpos, then the key pressed: the text after.
    std::string typed_with_key(long r, const std::string& text, int xpos, int key)
    {
        fe->flush();
        on_typed_text(r, text, xpos);
        EXPECT_EQ(typed_text(), text);
        scm->invoer(key);
        return typed_text();
    }
    // A typing step open in the window's journal, as the first key typed into a text opens
    // it.
    void open_typing_step()
    {
        w.journal->nieuw("Intypen");
        ASSERT_TRUE(step_open());
    }
    bool step_open() const { return w.journal->nieuweacties; }
    // The journal's steps, each as its caption, the row it was taken on and the kinds of
    // its actions.
    std::vector<std::string> journal_steps()
    {
        std::vector<std::string> out;
        xbase::table& st = w.journal->steps();
        xbase::table& ac = w.journal->actions();
        for (st.go_top(); !st.eof(); st.skip()) {
            std::string step = text::rtrim(st.get("tekst").as_string()) + " on " +
                               text::rtrim(st.get("post").as_string());
            for (ac.go_top(); !ac.eof(); ac.skip())
                if (ac.get("nummer").as_number() == st.get("nummer").as_number())
                    step += ", " + text::rtrim(ac.get("actie").as_string());
            out.push_back(step);
        }
        return out;
    }
    long head_of(long text_row)
    {
        xbase::table& t = w.document_table();
        t.go(text_row);
        t.skip(-1);
        return t.recno();
    }
    void go(long record) { w.document_table().go(record); }
    // The screen line of the record's display line.
    int line_of(long record, int display_line = 0) const
    {
        for (int i = 1; i <= scm->regelaantal(); ++i)
            if (scm->regels[std::size_t(i)].recno == record &&
                scm->regels[std::size_t(i)].regelnr == display_line)
                return i;
        return 0;
    }
    // Makes that screen line current (the caret goes there).
    void stand_on(long record, int display_line = 0)
    {
        const int n = line_of(record, display_line);
        ASSERT_GT(n, 0);
        scm->set_regelnummer(n);
    }
    viewctl::zp_window& view() { return w.control(); }
    tarnok::kolom& column(const std::string& id)
    {
        tarnok::kolom* k = sh->getkolom(id);
        if (!k) throw std::logic_error("no column " + id);
        return *k;
    }

    window_type w;
    std::unique_ptr<tarnok::sheet> sh;
    std::unique_ptr<tarnok::rtfedit> fe;
    std::unique_ptr<tarnok::schermmanager> scm;
    long settings = 0, free_text = 0, title = 0, head1 = 0, text1 = 0, head2 = 0, text2 = 0;
};

using editing_fixture = editing_fixture_base<caret_window>;
