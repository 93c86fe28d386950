#pragma once
// A document window for the column tests: the grid's recording window with a real undo
// journal beside a working copy in a temporary folder, the content operations' equal
// forms, a calculation stand-in that writes the fields and records its calls, an
// administration that locks the dates it is given, and a driver that opens a cell, types
// keys into it through the grid's key rules and leaves it as the sheet's protocol does.

#include "../recording_window.h"
#include "content/references.h"
#include "document/bestek.h"
#include "document/fields_calc.h"
#include "document/fixed_document_host.h"
#include "grid/cell_typing.h"
#include "grid/columns/figure_columns.h"
#include "grid/columns/kolomposttekst.h"
#include "grid/rtfedit_record.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "window/journal/undo.h"

#include <set>

class recording_calc : public tarnok::fields_calc
{
public:
    void sethoeveelheid(xbase::table& t, double old, double q, const std::string& typed) override
    {
        calls.push_back("sethoeveelheid " + text::str(old, 10, 2) + " " + text::str(q, 10, 2));
        fields_calc::sethoeveelheid(t, old, q, typed);
    }
    void prijsovernemenrvp(int, bool, bool, bool) override
    {
        calls.push_back("prijsovernemenrvp");
    }
    void prijsovernemen(int, bool, bool, bool) override { calls.push_back("prijsovernemen"); }
    void recalcopslagelemententarief(const std::string& tariff) override
    {
        calls.push_back("recalcopslagelemententarief " + tariff);
    }
    void inschrijfprijzenrefresh(const std::string&, const std::string&, bool,
                                 const std::string& tariff, bool) override
    {
        calls.push_back("inschrijfprijzenrefresh " + tariff);
    }
    bool istariefonderbouwd() override { return onderbouwd; }
    bool onderbouwd = false;
    std::vector<std::string> calls;
};

class locking_admi : public tarnok::admi
{
public:
    bool istermijnlocked(const std::string& date, std::string_view) override
    {
        return locked.count(date) > 0;
    }
    void recalcbudget() override { ++budgets; }
    std::set<std::string> locked;
    int budgets = 0;
};

// The content operations as far as the columns call them.
class forms_bestek : public tarnok::bestek
{
public:
    explicit forms_bestek(recording_window& w) : w_(w) {}
    void addaanwijzingen(bool) override {}
    void removeaanwijzingen(bool) override {}
    void insertnotawijzigingstekst() override {}
    void gelijk60() override { tarnok::gelijk60(w_.document_table(), w_.getundo()); }

private:
    recording_window& w_;
};

class column_window : public recording_window
{
public:
    column_window()
    {
        document_table().add_tag({"zp1", "bestekdeel+indicatief+IIF(versie_rb=\"*\",\"1\",\"0\")+"
                                         "wpakket+hoofdcode+STR(regelnr,6,2)"});
        document_table().set_order("zp1");
        host.alias = "_GRIDDOC1";
        host.temporary = dir.filePath("_werkkopie").toStdString();
        journal = std::make_unique<tarnok::undo>(session(), host, getlocals(), journal_view);
        session().select(host.alias);
        calc = &fields;
    }
    tarnok::undo_interface& getundo() override { return *journal; }
    tarnok::bestek* getbestek() override { return &content; }
    tarnok::admi& getadmi() override { return administration; }
    void set_ischanged(bool c) override { host.changed = c; }
    void afdrukken_regel() override { calls.push_back("afdrukken_regel"); }
    void mypaint_lines(int a, int b, bool t) override
    {
        calls.push_back("mypaint " + std::to_string(a) + " " + std::to_string(b) +
                        (t ? " tekst" : ""));
    }

    QTemporaryDir dir;
    tarnok::fixed_document_host host;
    tarnok::journal_window journal_view;
    recording_calc fields;
    locking_admi administration;
    forms_bestek content{*this};
    std::unique_ptr<tarnok::undo> journal;
};

// Opening, typing and leaving a cell as the sheet does it (the grid's editing protocol).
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
    bool may_edit(tarnok::kolom& k)
    {
        const tarnok::locals& l = w_.getlocals();
        if ((l.fold_mode == "BSTK" || l.fold_mode == "CALC") && !l.s_tari_aut) return false;
        const auto answer = k.wijzigbaar();
        return answer.has_value() && *answer;
    }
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
    // Opens the cell on the current record.
    void open(tarnok::kolom& k)
    {
        k_ = &k;
        w_.getundo().disabled = false;
        k.nieuw = k.geenundo = k.gewijzigd = false;
        k.bewaar.clear();
        k.afdruk = shown(k);
        k.afdruky = 20;
        k.startedit("");
        k.recno = w_.document_table().recno();
        k.edit = true;
    }
    // Takes a cell the test opened itself as the one typed into and left.
    void adopt(tarnok::kolom& k) { k_ = &k; }
    // Types the keys of a text over the buffer, selected whole as opening selects it,
    // through the grid's key rules for the column's kind; false when no key was taken.
    bool type(const std::string& typed)
    {
        if (!may_edit(*k_)) return false;
        tarnok::tekstcursor& caret = w_.cursor;
        const std::string key = w_.getkey();
        caret.seltop = caret.selbottom = key;
        caret.selleft = 1;
        caret.selright = int(text::len(text::rtrim(k_->afdruk))) + 1;
        caret.xpos = 1;
        tarnok::cell_buffer buffer;
        buffer.max_length = k_->editlengte;
        buffer.decimals = k_->editdecimalen;
        buffer.extra = k_->editextra;
        buffer.allowed = k_->editkarakters;
        buffer.kind = k_->isbestekeenheid ? tarnok::buffer_kind::unit
                      : k_->editnumeriek  ? tarnok::buffer_kind::numeric
                      : k_->editdatum     ? tarnok::buffer_kind::date
                      : k_->editbepaling  ? tarnok::buffer_kind::provision_number
                                          : tarnok::buffer_kind::text;
        bool taken = false;
        for (unsigned char c : typed) {
            std::string next = k_->afdruk;
            if (!tarnok::invoerkarakter(c, next, buffer, caret, true)) continue;
            taken = true;
            if (!k_->gewijzigd) {
                k_->bewaar = k_->afdruk;
                if (!k_->geenundo) {
                    const tarnok::record_view r(w_.document_table());
                    w_.getundo().nieuw("Intypen");
                    w_.getundo().nieuweactie("DIVERSE", r.part(), text::left(r.indicatief(), 6));
                    w_.getundo().disabled = true;
                }
            }
            k_->afdruk = next;
            k_->gewijzigd = true;
        }
        return taken;
    }
    // Leaves the cell: a changed cell is stored into the record it was opened on.
    void leave()
    {
        tarnok::kolom& k = *k_;
        k.edit = false;
        xbase::table& t = w_.document_table();
        if (!k.opgeslagen && k.gewijzigd) {
            const long back = t.recno();
            t.go(k.recno);
            k.gewijzigd = false;
            k.opslaan();
            if (!k.huidigerecordgezet) t.go(back);
        }
        k.nieuw = k.gewijzigd = k.huidigerecordgezet = k.geenundo = k.opgeslagen = false;
        w_.getundo().disabled = false;
    }

private:
    column_window& w_;
    tarnok::sheet& sh_;
    tarnok::kolom* k_ = nullptr;
};

// A window of the column tests with its sheet and cell driver, and the scripted
// prompter that answers a refusal or question with `answer`.
template <class window_type> class cell_fixture
{
public:
    // Builds the sheet once the rows are in.
    void make_sheet()
    {
        w.document_table().flush();
        sh = std::make_unique<tarnok::sheet>(w);
        cells = std::make_unique<cell_driver>(w, *sh);
    }
    xbase::table& t() { return w.document_table(); }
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
