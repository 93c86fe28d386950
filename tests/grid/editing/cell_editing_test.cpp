// Opening, typing into, escaping and leaving cells through the sheet, with the real
// quantity column.
#include "../fixed_tariffs.h"
#include "calc/calc.h"
#include "editing_fixture.h"
#include "exchange/forms/rangenames.h"
#include "exchange/forms/workbook_link.h"
#include "exchange/quantity_link.h"
#include "grid/kolomkeuze.h"
#include "masterdata/data.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "tests/exchange/names_workbook.h"
#include "window/views/view_switch.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <set>
#include <variant>

namespace {

class cell_editing : public editing_fixture
{
protected:
    tarnok::kolom& open(const std::string& id, long record)
    {
        stand_on(record);
        tarnok::kolom& k = column(id);
        sh->kolomnr = k.kolomnr;
        sh->startedit(id);
        return k;
    }
};

TEST_F(cell_editing, opening_selects_the_whole_text_and_the_same_cell_again_nothing)
{
    tarnok::kolom& k = open("posthoeveelheid", text1);
    EXPECT_TRUE(k.edit);
    EXPECT_EQ(sh->invoerkolomnr, k.kolomnr);
    EXPECT_EQ(w.cursor.seltop, w.getkey());
    EXPECT_EQ(w.cursor.selbottom, w.getkey());
    EXPECT_EQ(w.cursor.selleft, 1);
    EXPECT_EQ(w.cursor.selright, int(text::len(text::rtrim(k.afdruk))) + 1);
    sh->startedit("posthoeveelheid");
    EXPECT_TRUE(w.cursor.seltop.empty());
    EXPECT_EQ(w.cursor.selleft, 0);
}

TEST_F(cell_editing, the_first_key_opens_one_step_and_esc_takes_it_back)
{
    tarnok::kolom& k = open("posteenheid", text1);
    ASSERT_FALSE(k.geenundo);
    const std::string before = k.afdruk;
    ASSERT_TRUE(journal_steps().empty());
    EXPECT_TRUE(sh->invoer('k'));
    EXPECT_TRUE(sh->invoer('g'));
    EXPECT_EQ(journal_steps(), std::vector<std::string>{"Intypen on 2301001000, DIVERSE"});
    EXPECT_TRUE(w.getundo().disabled);
    EXPECT_TRUE(k.gewijzigd);
    EXPECT_EQ(text::alltrim(k.afdruk), "kg");
    EXPECT_FALSE(sh->invoer('%')) << "not a character of a unit";

    EXPECT_TRUE(sh->invoer(27));
    EXPECT_EQ(k.afdruk, before);
    EXPECT_FALSE(k.gewijzigd);
    EXPECT_FALSE(w.getundo().disabled);
    EXPECT_TRUE(journal_steps().empty()) << "Esc takes the typing step away";
    EXPECT_EQ(text::rtrim(w.document_table().get("eenheid").as_string()), "m3");
    sh->startedit("posteenheid");
    EXPECT_FALSE(sh->invoer(27)) << "Esc without a change";
}

TEST_F(cell_editing, a_number_cell_holds_its_shown_form_and_opens_no_typing_step)
{
    // The quantity column records its own step when it stores.
    tarnok::kolom& k = open("posthoeveelheid", text1);
    EXPECT_TRUE(sh->invoer('7'));
    EXPECT_TRUE(sh->invoer('5'));
    EXPECT_EQ(text::alltrim(k.afdruk), "75,00");
    EXPECT_FALSE(sh->invoer('x')) << "a letter in a number cell";
    EXPECT_TRUE(journal_steps().empty());
}

// The window's calculation engine, noting the quantities the grid hands it and the
// record each is for; no master tables are open beside the document.
class quantity_calc : public tarnok::calc
{
public:
    quantity_calc(recording_window& w, tarnok::data& master)
        : tarnok::calc(w.session(), "_GRIDDOC1", w.getlocals(), master, tarnok::calc_settings{})
    {
    }
    void sethoeveelheid(xbase::table& t, double old, double q, const std::string& typed) override
    {
        stored.push_back(q);
        on_record.push_back(t.recno());
        tarnok::calc::sethoeveelheid(t, old, q, typed);
    }
    std::vector<double> stored;
    std::vector<long> on_record;
};

TEST_F(cell_editing, a_typed_quantity_is_stored_when_the_cell_is_left)
{
    QTemporaryDir dir;
    tarnok::data master(w.session(), dir.path().toStdString());
    quantity_calc engine(w, master);
    w.calc = &engine;
    tarnok::kolom& k = open("posthoeveelheid", text1);
    EXPECT_TRUE(sh->invoer('8'));
    EXPECT_TRUE(engine.stored.empty()) << "nothing is stored while the cell is open";
    sh->startedit("xx");
    EXPECT_EQ(sh->invoerkolomnr, 0);
    EXPECT_FALSE(k.edit);
    EXPECT_EQ(engine.stored, std::vector<double>{8});
    EXPECT_EQ(engine.on_record, std::vector<long>{text1});
    // The engine carries the quantity through the item: its text row and head row.
    for (long rec : {text1, head1}) {
        w.document_table().go(rec);
        EXPECT_EQ(w.document_table().get("hoeveelhd").as_number(), 8) << rec;
    }
    EXPECT_FALSE(w.getundo().disabled);
    w.calc = nullptr;
}

TEST_F(cell_editing, next_column_past_either_end_reaches_the_text_column)
{
    open("posthoeveelheid", text1);
    int last = 0, first = 0;
    for (int i = 1; i <= sh->kolomaantal; ++i) {
        tarnok::kolom& c = *sh->kolom[std::size_t(i)];
        if (!c.id.empty() && c.id != "postdeficode" && sh->wijzigbaar(c)) {
            if (!first) first = i;
            last = i;
        }
    }
    ASSERT_GT(last, 0);
    for (const auto& [from, direction] : {std::pair{last, 1}, std::pair{first, -1}}) {
        if (from == sh->tekstkolom) continue;
        sh->kolomnr = from;
        sh->startedit(sh->kolom[std::size_t(from)]->id);
        sh->volgendekolom(direction);
        EXPECT_EQ(sh->kolomnr, sh->tekstkolom) << "from " << from << " by " << direction;
    }
}

TEST_F(cell_editing, a_fixed_document_opens_no_cell_in_three_modules)
{
    fix_tariffs(w, w.dir.path().toStdString());
    for (const char* module : {"BSTK", "CALC", "KEUR"}) {
        tarnok::views::switch_module(w.getlocals(), module);
        stand_on(text1);
        tarnok::kolom& k = column("posthoeveelheid");
        k.edit = false;
        sh->kolomnr = k.kolomnr;
        sh->startedit("posthoeveelheid");
        EXPECT_FALSE(k.edit) << module;
        EXPECT_FALSE(sh->invoer('7')) << module;
    }
}

} // namespace

namespace {

// The window's columns on the caret's row; in the calculation module with every column it
// offers chosen in the column chooser, as its OK stores the choice.
class real_column_editing : public cell_editing
{
protected:
    void calculation_columns(long record)
    {
        tarnok::views::switch_module(w.getlocals(), "CALC");
        w.global.levprijzen = true; // the supplier columns offered
        stand_on(record);
        std::vector<std::string> all;
        for (const tarnok::kolomkeuze_item& item : tarnok::kolommen_lijst(*sh, *scm))
            all.push_back(item.id);
        tarnok::kolommen_ok(*sh, *scm, all);
    }
};

TEST_F(real_column_editing, a_look_up_answer_is_stored_by_the_column)
{
    // A calculation line of the sample's package under item 010020.
    const long line = dropped_package_line("010020");
    go(title);
    scm->startpagina();
    struct look_up
    {
        const char* id;
        long record;
        const char* source;
        std::string answer;
        const char* field;
        std::variant<double, std::string> stored;
    };
    const look_up cases[] = {
        {"postwerksoort", text1, "werksrt", "12 grondwerk", "werksoort", 12.0},
        {"postleverancier", line, "reken", "  LEV1  ", "levnr", std::string("LEV1")},
    };
    for (const look_up& c : cases) {
        calculation_columns(c.record);
        tarnok::kolom& k = open(c.id, c.record);
        ASSERT_TRUE(k.edit) << c.id;
        const std::string shown = k.afdruk;
        w.lookups.clear();
        w.answer = c.answer;
        EXPECT_FALSE(sh->invoer(-2)) << c.id;
        EXPECT_EQ(w.lookups, std::vector<std::string>{std::string(c.source) + "|" + shown + "|"})
            << c.id;
        EXPECT_FALSE(k.gewijzigd) << c.id;
        go(c.record);
        const xbase::value stored = w.document_table().get(c.field);
        if (const double* number = std::get_if<double>(&c.stored))
            EXPECT_EQ(stored.as_number(), *number) << c.id;
        else
            EXPECT_EQ(text::alltrim(stored.as_string()), std::get<std::string>(c.stored)) << c.id;
    }
}

TEST_F(real_column_editing, the_space_bar_in_the_fixing_column_toggles_the_items_rows_0_and_1)
{
    calculation_columns(text1);
    tarnok::kolom& k = open("postvast", text1);
    ASSERT_TRUE(k.edit);
    EXPECT_FALSE(sh->invoer('x')) << "another key keeps its meaning";
    EXPECT_FALSE(w.document_table().get("vast").as_logical());
    EXPECT_TRUE(sh->invoer(' '));
    auto fixed = [&](long r) {
        go(r);
        return w.document_table().get("vast").as_logical();
    };
    EXPECT_TRUE(fixed(head1));
    EXPECT_TRUE(fixed(text1));
    EXPECT_FALSE(fixed(text2));
    EXPECT_FALSE(k.edit);
    EXPECT_TRUE(k.afdruk.empty());
    EXPECT_NE(std::find(w.calls.begin(), w.calls.end(), "mypaint"), w.calls.end());
    open("postvast", text1);
    sh->invoer(' ');
    EXPECT_FALSE(fixed(head1));
}

TEST_F(real_column_editing, down_finds_the_column_on_a_following_line_or_stays)
{
    // The quantity is open on the items' text rows: from the first item's it is found on
    // the next item's, and opened.
    tarnok::kolom& k = open("posthoeveelheid", text1);
    sh->volgendekolom(2);
    EXPECT_EQ(w.document_table().recno(), text2);
    EXPECT_EQ(sh->kolomnr, k.kolomnr);
    EXPECT_TRUE(k.edit);

    // Open nowhere below the last item up to the next part: the caret comes back to the
    // starting line (the walk over the tail items' headings may have scrolled the screen)
    // and the cell opens again. The walk onto the next part laid the part's columns out
    // anew: the one at that place.
    open("posthoeveelheid", text2);
    sh->volgendekolom(2);
    EXPECT_EQ(scm->regelnummer(), line_of(text2, 0));
    EXPECT_EQ(w.document_table().recno(), text2);
    EXPECT_EQ(sh->kolomnr, k.kolomnr);
    EXPECT_EQ(sh->invoerkolomnr, k.kolomnr);
    EXPECT_TRUE(sh->kolom[std::size_t(k.kolomnr)]->edit);
}

TEST_F(real_column_editing, other_f3_keys_open_the_explorer)
{
    struct key
    {
        const char* module;
        const char* id; // a column F3 means nothing special to
        long record;
        int code;
        std::vector<std::string> forms;
    };
    const key cases[] = {
        {"BSTK", "posteenheid", text1, -2, {"catalogus(\"xx\",\"cat\")"}},
        {"BSTK", "posteenheid", text1, 96, {"catalogus(\"xx\",\"cat\")"}},
        {"CALC", "posteenheid", text1, -2, {"catalogus(\"xx\",\"elementen\")"}},
        {"CALC", "posteenheid", text1, 96,
         {"close _catalogus", "catalogus(\"/tmp/weg.bst\",\"tarievenlijst\")"}},
    };
    for (const key& c : cases) {
        if (std::string(c.module) == "CALC")
            calculation_columns(c.record);
        else
            tarnok::views::switch_module(w.getlocals(), c.module);
        open(c.id, c.record);
        w.forms.clear();
        EXPECT_FALSE(sh->invoer(c.code));
        EXPECT_EQ(w.forms, c.forms) << c.module << " " << c.code;
    }
}

TEST_F(real_column_editing, opening_a_cell_beyond_the_window_scrolls_it_into_view)
{
    w.width = 300;
    tarnok::kolom& k = open("posthoeveelheid", text1);
    const int room = w.width - w.vscroll.width;
    ASSERT_GT(sh->kantlijn + k.x + k.width, room) << "the cell lies beyond the window";
    EXPECT_EQ(w.hscroll.value, int(sh->kantlijn + k.x + k.width - room));
    EXPECT_EQ(sh->margelinks, w.hscroll.value);
    // The text column scrolls home.
    sh->kolomnr = sh->tekstkolom;
    sh->startedit("");
    EXPECT_EQ(w.hscroll.value, 0);
}

} // namespace

namespace {

// A column of the test's own in place of the quantity column, recording the buffer the
// sheet hands its store and its escapes: the sheet's side of the column interface, for the
// look-ups whose real stores build an item from the catalogue or drop a package (their
// columns' own tests), a cancelled look-up, and a cell on a deficode row, where no real
// column opens one.
class own_column : public tarnok::kolom
{
public:
    std::optional<bool> wijzigbaar() override { return true; }
    void opslaan() override { stored.push_back(afdruk); }
    void escape() override { ++escapes; }
    std::vector<std::string> stored;
    int escapes = 0;
};

class own_column_editing : public cell_editing
{
protected:
    // Puts the column in the place of the quantity column and opens it on the record.
    own_column& put(const std::string& id, long record)
    {
        stand_on(record);
        if (!shown_) shown_ = &column("posthoeveelheid");
        const tarnok::kolom& shown = *shown_;
        mine.id = id;
        mine.parent = sh.get();
        mine.kolomnr = shown.kolomnr;
        mine.x = shown.x;
        mine.width = shown.width;
        sh->kolom[std::size_t(shown.kolomnr)] = &mine;
        sh->kolomnr = mine.kolomnr;
        sh->startedit(id);
        return mine;
    }
    own_column mine;
    tarnok::kolom* shown_ = nullptr;
};

TEST_F(own_column_editing, each_look_up_answer_becomes_the_buffer_and_is_stored)
{
    struct look_up
    {
        std::string id;
        int key;
        std::string buffer, extra4, answer;
        std::string asked, stored, extra4_after, extra5_after;
    };
    const look_up cases[] = {
        {"postwerkpakket", -2, "12", "7", "01000042E100", "elementen|0012|7", "E100", "42", "01"},
        {"posthoofdcode", -2, "71", "", "71 grondwerk", "cat|71|", "719999", "", ""},
        {"posthoofdcode", 13, "71", "", "7110101", "cat|71|", "711010", "", ""},
    };
    for (const look_up& c : cases) {
        own_column& k = put(c.id, text1);
        k.stored.clear();
        k.afdruk = c.buffer;
        k.extrainfo4 = c.extra4;
        w.lookups.clear();
        w.answer = c.answer;
        EXPECT_FALSE(sh->invoer(c.key)) << c.id;
        EXPECT_EQ(w.lookups, std::vector<std::string>{c.asked}) << c.id;
        EXPECT_EQ(k.stored, std::vector<std::string>{c.stored}) << c.id;
        EXPECT_FALSE(k.gewijzigd) << c.id;
        if (!c.extra4_after.empty()) {
            EXPECT_EQ(k.extrainfo4, c.extra4_after);
        }
        if (!c.extra5_after.empty()) {
            EXPECT_EQ(k.extrainfo5, c.extra5_after);
        }
    }
}

// No column of the bestek module opens a cell on a deficode row (the text is the line
// editor's): F3 in a cell there is the sheet's own answer.
TEST_F(own_column_editing, f3_in_a_cell_on_a_deficode_row_shows_the_deficode_choices)
{
    // The ground type chosen under item 010040 as a drop of the sample catalogue's main code
    // 711010 brings it.
    const long deficode = catalogue_row("010040", "711010", "10");
    go(title);
    scm->startpagina();
    put("postx", deficode);
    w.forms.clear();
    EXPECT_FALSE(sh->invoer(-2));
    EXPECT_EQ(w.forms, std::vector<std::string>{"showdeficodes"});
}

TEST_F(own_column_editing, a_cancelled_look_up_escapes_also_for_a_new_work_package)
{
    own_column& k = put("postwerksoort", text1);
    w.answer.clear();
    const int before = k.escapes;
    sh->invoer(-2);
    EXPECT_EQ(k.escapes, before + 1);
    EXPECT_TRUE(k.stored.empty());

    put("postwerkpakket", text1);
    k.nieuw = true;
    k.extrainfo5 = "01";
    const int open = k.escapes;
    sh->invoer(-2);
    EXPECT_EQ(w.lookups.back(), "elementen|01|");
    EXPECT_EQ(k.escapes, open + 1) << "the entry ends as a new tariff's does";
}

} // namespace

namespace {

// The window's link of quantities to a workbook, over a workbook of two defined names
// chosen in the link form "Koppeling met Excel" (as its OK stores the path); the names list
// F3 shows is answered with `choice` (cancelled when empty) and its showings counted.
class workbook_linking : public cell_editing
{
protected:
    void SetUp() override
    {
        cell_editing::SetUp();
        ASSERT_TRUE(write_names_workbook(book, {14.0, 20.0}, {{"Grondwerk", 1}, {"Zand", 2}}));
        tarnok::store_linked_workbook(w.document_table(), book.string());
        w.link = &link;
        QObject::connect(&names_list, &QTimer::timeout, [this] { answer_names_list(); });
        names_list.start(10);
    }
    void TearDown() override
    {
        names_list.stop();
        w.link = nullptr;
        cell_editing::TearDown();
    }
    void answer_names_list()
    {
        auto* form = dynamic_cast<tarnok::rangenames*>(QApplication::activeModalWidget());
        if (!form || !form->isVisible()) return;
        ++lists_shown;
        const auto found = form->lstNames->findItems(QString::fromStdString(choice),
                                                     Qt::MatchExactly);
        if (choice.empty() || found.isEmpty()) {
            form->cmdAnnuleren->click();
            return;
        }
        form->lstNames->setCurrentItem(found[0]);
        form->cmdOK->click();
    }
    tarnok::workbook_link_env env()
    {
        tarnok::workbook_link_env e;
        e.calc = [this]() -> tarnok::calc_interface& { return w.getcalc(); };
        return e;
    }
    std::string link_name(long record)
    {
        go(record);
        return text::alltrim(w.document_table().get("excelname").as_string());
    }
    QTemporaryDir folder;
    const std::filesystem::path book = folder.filePath("staat.xlsx").toStdString();
    tarnok::cusexcel link{env()};
    QTimer names_list;
    std::string choice;
    int lists_shown = 0;
};

TEST_F(workbook_linking, ctrl_f3_removes_a_spreadsheet_link_after_yes)
{
    // The text row of an item whose sixth digit is "0" is a link row, no formula's; linked
    // to "Grondwerk" by F3 and its names list.
    const long linked = typed_item("010040", "gekoppeld", 0);
    go(title);
    scm->startpagina();
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
    choice = "Grondwerk";
    open("posthoeveelheid", linked);
    ASSERT_TRUE(sh->invoer(-2));
    ASSERT_EQ(link_name(linked), "Grondwerk");
    for (const auto& [answer, removed] :
         {std::pair{ui::button::no, false}, std::pair{ui::button::yes, true}}) {
        open("posthoeveelheid", linked);
        prompts.answer(answer);
        EXPECT_EQ(sh->invoer(96), removed);
        EXPECT_EQ(link_name(linked).empty(), removed);
    }
    EXPECT_EQ(lists_shown, 1) << "Ctrl+F3 on a linked row shows no names list";
    ASSERT_FALSE(prompts.questions.empty());
    EXPECT_EQ(prompts.questions.back().text, "Koppeling met het rekenblad verwijderen?");
    EXPECT_EQ(prompts.questions.back().title, "Excel-koppeling");
}

TEST_F(workbook_linking, f3_on_a_link_row_goes_to_the_spreadsheet_link)
{
    // An item number of six characters with "0" as the sixth: its quantity row is a link row;
    // with "1" there the quantity is a formula's (a sub-item's, open in the calculation
    // module).
    const long formula_row = typed_item("010011", "formule", 2);
    // From part 23's title: above it the opening gives parts 10 to 22 their titles.
    go(title);
    scm->startpagina();
    // The names list's messages on a link that changed nothing.
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
    struct step
    {
        const char* module;
        int key;
        long record;
        const char* choice;
        bool handled;
        bool listed;
        std::optional<double> cell; // the chosen name's, read at once
    };
    for (const step& s : {step{"BSTK", -2, text1, "", false, true, {}},
                          step{"BSTK", -2, text1, "Grondwerk", true, true, 14},
                          step{"BSTK", 96, text1, "Zand", true, true, 20},
                          step{"CALC", -2, formula_row, "Grondwerk", true, false, {}}}) {
        tarnok::views::switch_module(w.getlocals(), s.module);
        lists_shown = 0;
        choice = s.choice;
        go(s.record);
        tarnok::document::store_link_name(w.document_table(), {});
        const double before = w.document_table().get("hoeveelhd").as_number();
        tarnok::kolom& k = open("posthoeveelheid", s.record);
        ASSERT_TRUE(k.edit);
        EXPECT_EQ(sh->invoer(s.key), s.handled) << s.key << " " << s.record;
        EXPECT_EQ(lists_shown, s.listed ? 1 : 0) << s.key << " " << s.record;
        if (s.listed && s.handled) {
            EXPECT_FALSE(k.edit) << "a chosen name ends the cell's editing";
        }
        EXPECT_EQ(link_name(s.record), s.listed ? s.choice : "") << s.key << " " << s.record;
        EXPECT_DOUBLE_EQ(w.document_table().get("hoeveelhd").as_number(), s.cell.value_or(before))
            << s.key << " " << s.record;
    }
}

} // namespace
