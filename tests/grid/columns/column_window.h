#pragma once
// A document window for the column tests: the grid's recording window with a real undo
// journal beside a working copy in a temporary folder, the content operations' equal
// forms, the real calculation engine and administration the window hands its columns,
// and a driver that opens, types into and leaves cells through the sheet's own editing.

#include "../recording_window.h"
#include "admin/admi_object.h"
#include "admin/day_report.h"
#include "admin/properties.h"
#include "admin/windowless_admi_view.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "content/content_window.h"
#include "content/references.h"
#include "document/admi_check.h"
#include "document/bestek.h"
#include "document/calc_interface.h"
#include "document/fixed_document_host.h"
#include "document/head_record.h"
#include "document/properties_general.h"
#include "grid/columns/figure_columns.h"
#include "grid/columns/kolomposttekst.h"
#include "grid/kolomkeuze.h"
#include "grid/rtfedit.h"
#include "grid/rtfedit_record.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "masterdata/data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/guard.h"
#include "window/journal/undo.h"

#include <algorithm>
#include <filesystem>

// The window as its administration sees it: nothing drawn, a fixing answered
// "Definitief", and the document saved when the fixing saves it.
class fixing_admi_view : public tarnok::quiet_admi_view
{
public:
    int frmtermijnvastleggen(int) override { return 1; }
    bool savebestek(const std::string&, bool) override { return true; }
};

// The window as its content object sees it: its journal, administration and deficode
// choice; nothing drawn.
class content_face : public tarnok::content_window
{
public:
    explicit content_face(recording_window& w) : w_(w) {}
    tarnok::undo_interface& getundo() override { return w_.getundo(); }
    tarnok::admi& getadmi() override { return w_.getadmi(); }
    std::string& deficodesgeselecteerd() override { return chosen_; }

private:
    recording_window& w_;
    std::string chosen_ = "XX";
};

// The window's content object, the program's own over the window's document; the deficode
// choice the sheet asks it for is counted, then shown as the program shows it.
class forms_bestek : public tarnok::bestek_content
{
public:
    explicit forms_bestek(recording_window& w)
        : tarnok::bestek_content(w.session(), w.host(), w.getlocals(), face_), face_(w)
    {
    }
    void showdeficodes() override
    {
        ++deficode_choices;
        tarnok::bestek_content::showdeficodes();
    }
    int deficode_choices = 0;

private:
    content_face face_;
};

class column_window : public recording_window
{
public:
    // On a new bestek as "Nieuw bestek" makes one of `templ`, started.
    explicit column_window(const new_document_of& templ = {}) : recording_window(templ)
    {
        attach();
    }
    // On a copy of a document the program wrote, its own indexes with it.
    explicit column_window(const std::filesystem::path& document,
                           document_start how = document_start::opened)
        : recording_window(document, how)
    {
        attach();
    }
    tarnok::undo_interface& getundo() override { return *journal; }

private:
    void attach()
    {
        document_table().set_order("zp1");
        host.alias = "_GRIDDOC1";
        host.temporary = dir.filePath("_werkkopie").toStdString();
        journal = std::make_unique<tarnok::undo>(session(), host, getlocals(), journal_view);
        session().select(host.alias);
        calc = &engine;
        data = &master;
    }

public:
    tarnok::bestek* getbestek() override { return &content; }
    tarnok::admi& getadmi() override { return administration; }
    void set_ischanged(bool c) override { host.changed = c; }
    // The administration declared definitive in its properties as a user does: work begun
    // on `start`, the contract sum the tender schedule computes, "definitief" chosen, OK.
    // Its table is made when missing, the tender prices not taken over (the caller answers
    // that question).
    void declare_definitive(text::date start = text::date::from_ymd(2026, 1, 5))
    {
        const tarnok::document_settings sample = sample_settings();
        tarnok::admi_object own(session(), host, getlocals(), admi_view, sample);
        tarnok::properties_env env;
        env.calc = &engine;
        tarnok::admin_properties p(session(), host, getlocals(), sample, own, env);
        if (!p.open(admi_view)) throw std::logic_error("the properties did not open");
        p.info.aanvang = start;
        p.info.aanneemsom = p.computed_sum();
        if (!p.choose_state(2) || !p.save()) throw std::logic_error("not made definitive");
        session().select(host.alias);
    }
    // The next billing period, up to and including `end`, fixed as the print of its
    // progress statement fixes it; the administration table made first, as an
    // administered document brings it along.
    void close_period(text::date end)
    {
        if (!session().used(host.alias + "admi"))
            tarnok::createadmitable(session(), host, sample_settings());
        tarnok::termijn_vastleggen p;
        p.ntermijn = administration.getlaatstetermijn() + 1;
        p.printdatum = end;
        p.startdatum = end - 13;
        p.enddatum = end;
        p.alias = host.alias;
        if (administration.savetermijn(p) != 1) throw std::logic_error("period not fixed");
        session().select(host.alias);
    }
    // The report window's OK on `d` with nothing typed: `d` the report day, and a day
    // record on it unless a fixed period holds it.
    void reported(text::date d)
    {
        tarnok::confirm_report(
            getlocals(), session().get(host.alias + "admi"), d, {},
            [this](text::date on) { return administration.istermijnlocked(on.dtos(), "notalk"); });
        session().select(host.alias);
    }
    // The administration table's index definitions come from the sample data folder.
    static tarnok::document_settings sample_settings()
    {
        tarnok::document_settings sample;
        sample.data_folder = SAMPLE_DATA_DIR;
        return sample;
    }
    void afdrukken_regel() override { calls.push_back("afdrukken_regel"); }
    void mypaint_lines(int a, int b, bool t) override
    {
        calls.push_back("mypaint " + std::to_string(a) + " " + std::to_string(b) +
                        (t ? " tekst" : ""));
    }

    QTemporaryDir dir;
    tarnok::fixed_document_host host;
    tarnok::journal_window journal_view;
    // The window's calculation engine; no master tables are open beside the document.
    tarnok::data master{session(), dir.path().toStdString()};
    tarnok::calc engine{session(), "_GRIDDOC1", getlocals(), master, tarnok::calc_settings{}};
    fixing_admi_view admi_view;
    tarnok::admi_object administration{session(), host, getlocals(), admi_view};
    forms_bestek content{*this};
    std::unique_ptr<tarnok::undo> journal;
};

// Opening, typing and leaving a cell through the sheet's own editing: the layout of the
// current row applied, the cell opened by `sheet.startedit`, each key through
// `sheet.invoer`, the cell left by `sheet.opslaan` and editing ended.
class cell_driver
{
public:
    cell_driver(column_window& w, tarnok::sheet& sh) : w_(w), sh_(sh) {}

    // The column of that id in the named layout.
    tarnok::kolom& column(const std::string& layout, const std::string& id)
    {
        const int i = sh_.indeling_index(layout);
        for (auto& k : sh_.basiskolommen.at(std::size_t(i)))
            if (k && k->id == id) return *k;
        throw std::logic_error("no column " + id + " in " + layout);
    }

    // May the cell of the current record be edited (`sheet.wijzigbaar`)?
    bool may_edit(tarnok::kolom& k) { return sh_.wijzigbaar(k); }
    // What the cell shows for the current record (drawn without drawing).
    std::string shown(tarnok::kolom& k)
    {
        k.edit = false;
        k.afdruk.clear();
        sh_.noprint = true;
        k.afdrukken(20);
        sh_.noprint = false;
        return k.afdruk;
    }
    // Opens the cell on the current record as the caret arriving there does; with a
    // start word and text as the entry commands open a new entry.
    void open(tarnok::kolom& k, std::string_view word = {}, const std::string& initial = {})
    {
        sh_.bestekdeel = "xx";
        sh_.zethuidigeindeling();
        sh_.kolomnr = position_of(k);
        sh_.invoerkolomnr = 0;
        w_.cursor.xpos = 1;
        sh_.startedit(word, initial);
    }
    // Types the keys of a text into the open cell through the sheet's key input; false
    // when no key was taken.
    bool type(const std::string& typed)
    {
        bool taken = false;
        for (unsigned char c : typed)
            taken = sh_.invoer(c) || taken;
        return taken;
    }
    // One key of the view control's codes (F3 -2, Enter 13, Esc 27, ...).
    bool key(int code) { return sh_.invoer(code); }
    // Leaves the cell: the sheet stores it, then editing ends as a click elsewhere ends it.
    void leave()
    {
        sh_.opslaan();
        sh_.startedit("xx");
    }

private:
    int position_of(const tarnok::kolom& k) const
    {
        for (int i = 1; i <= sh_.kolomaantal; ++i)
            if (sh_.kolom[std::size_t(i)] == &k) return i;
        throw std::logic_error("column " + k.id + " is not shown on this row");
    }

    column_window& w_;
    tarnok::sheet& sh_;
};

// A window of the column tests with its sheet and cell driver, and the scripted
// prompter that answers a refusal or question with `answer`.
template <class window_type> class cell_fixture
{
public:
    cell_fixture() = default;
    // On a copy of a document the program wrote or read, opened as the window opens it.
    explicit cell_fixture(const std::filesystem::path& document,
                          document_start how = document_start::opened)
        : w(document, how)
    {
    }
    // Builds the sheet once the rows are in.
    void make_sheet()
    {
        w.document_table().flush();
        sh = std::make_unique<tarnok::sheet>(w);
        w.cursor.attach(*sh);
        w.cursor.top = 20; // the caret's screen line
        cells = std::make_unique<cell_driver>(w, *sh);
    }
    xbase::table& t() { return w.document_table(); }
    // The column chooser on the current row, its list and OK as the chooser form calls them:
    // every listed column but `ids` switched off. A column it does not list for the row and
    // module fails the test: no user could choose that.
    void chooser_ok(const std::vector<std::string>& ids)
    {
        tarnok::rtfedit formatter(*sh);
        tarnok::schermmanager screen(w, *sh, formatter);
        // The form stores its checked items in the order it lists them.
        std::vector<std::string> listed, checked;
        for (const tarnok::kolomkeuze_item& item : tarnok::kolommen_lijst(*sh, screen)) {
            listed.push_back(item.id);
            if (std::find(ids.begin(), ids.end(), item.id) != ids.end())
                checked.push_back(item.id);
        }
        for (const std::string& id : ids)
            EXPECT_NE(std::find(listed.begin(), listed.end(), id), listed.end())
                << id << " is not offered by the column chooser";
        tarnok::kolommen_ok(*sh, screen, checked);
    }
    // `munteenheid` ("Euro", "Gulden") chosen on the general page of the document's
    // properties and stored by their OK; the current row stays.
    void choose_currency(const std::string& munteenheid)
    {
        const xbase::position_guard keep(t());
        tarnok::general_properties p = tarnok::read_general_properties(t(), w.getlocals(), false);
        p.munteenheid = munteenheid;
        tarnok::write_currency(w.getlocals(), p);
    }
    // The column chooser on the current row with `id` switched on beside the columns shown.
    void chooser_add(const std::string& id)
    {
        tarnok::rtfedit formatter(*sh);
        tarnok::schermmanager screen(w, *sh, formatter);
        std::vector<std::string> ids{id};
        for (const tarnok::kolomkeuze_item& item : tarnok::kolommen_lijst(*sh, screen))
            if (item.shown) ids.push_back(item.id);
        chooser_ok(ids);
    }
    // Stands on the row of that part + key (and main code) and line number.
    void at(const std::string& key, long line, const std::string& hoofdcode = {})
    {
        for (t().go_top(); !t().eof(); t().skip()) {
            const tarnok::record_view r(t());
            if (text::rtrim(r.part() + r.indicatief()) == text::rtrim(key) &&
                r.regelnr() == line && (hoofdcode.empty() || r.text("hoofdcode") == hoofdcode))
                return;
        }
        throw std::logic_error("no row " + key);
    }
    // Opens the column on the row, types, leaves; false when the cell refused the keys.
    bool store(const std::string& layout, const std::string& id, const std::string& key, long line,
               const std::string& typed, const std::string& hoofdcode = {})
    {
        at(key, line, hoofdcode);
        prompts.answer(answer); // for a refusal or question, if one comes
        tarnok::kolom& k = cells->column(layout, id);
        cells->open(k);
        if (!cells->type(typed)) return false;
        cells->leave();
        w.journal->nieuwafsluiten(); // the caret leaves the cell
        return true;
    }
    // Each journal step as its caption and the kinds of its actions.
    std::vector<std::string> steps()
    {
        std::vector<std::string> out;
        xbase::table& st = w.journal->steps();
        xbase::table& ac = w.journal->actions();
        for (st.go_top(); !st.eof(); st.skip()) {
            std::string s = text::rtrim(st.get("tekst").as_string()) + ":";
            for (ac.go_top(); !ac.eof(); ac.skip())
                if (ac.get("nummer").as_number() == st.get("nummer").as_number())
                    s += " " + text::rtrim(ac.get("actie").as_string());
            out.push_back(s);
        }
        return out;
    }
    // The rows of a part as key/line, in the table's order.
    std::vector<std::string> keys(const std::string& part)
    {
        std::vector<std::string> out;
        for (t().go_top(); !t().eof(); t().skip()) {
            const tarnok::record_view r(t());
            if (r.part() == part)
                out.push_back(text::rtrim(r.indicatief()) + "/" + std::to_string(r.regelnr()));
        }
        return out;
    }
    // The administration made definitive through its properties (see `declare_definitive`).
    void definitive(text::date start = text::date::from_ymd(2026, 1, 5))
    {
        prompts.answer(ui::button::no);
        w.declare_definitive(start);
        prompts.questions.clear(); // what the properties asked is not the case's
    }
    std::string asked() const
    {
        return prompts.questions.empty() ? "" : prompts.questions.back().text;
    }

    window_type w;
    std::unique_ptr<tarnok::sheet> sh;
    std::unique_ptr<cell_driver> cells;
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
    ui::button answer = ui::button::ok;
};
