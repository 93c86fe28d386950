// The element column of build-up lines: a new tariff typed on the entry line that Ctrl+T
// opens, a work package on Ctrl+W's, another number on an existing line, and the element
// picker's choices and cancels.

#include "calculation_window.h"

#include "calc/dialogs/frmopslagelement.h"
#include "document/explorer_pickers.h"
#include "program/parts/imports.h"
#include "tests/imports/erp/article_server.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <tuple>

#include <gtest/gtest.h>

namespace {

using namespace calculation_test;

class element_column : public calculation_window
{
protected:
    void TearDown() override
    {
        tarnok::set_explorer_pickers({}, {});
        calculation_window::TearDown();
    }
    // The picker answers with `answer` and records what it was asked.
    void pick(const std::string& answer)
    {
        tarnok::set_explorer_pickers(
            [this, answer](const std::vector<std::string>& p) {
                asked_ = p;
                return answer;
            },
            {});
    }
    std::string open_column(tarnok::frmbestek& w)
    {
        const tarnok::sheet& g = *w.grid_sheet();
        if (g.invoerkolomnr < 1 || g.invoerkolomnr > g.kolomaantal) return {};
        return g.kolom[std::size_t(g.invoerkolomnr)]->id;
    }
    // The tariff list holds the number (key and work-package field together).
    bool listed(tarnok::frmbestek& w, const std::string& number)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "80" &&
                text::rtrim(t.get("indicatief").as_string() + t.get("wpakket").as_string()) ==
                    number)
                return true;
        return false;
    }
    void new_entry(tarnok::frmbestek& w, Qt::Key key)
    {
        stand_on(w, row_of(w, "01000100", 1));
        press(w, key, Qt::ControlModifier);
        ASSERT_EQ(open_column(w), "postwerkpakket");
    }

    // The ERP link's article import as its menu command runs it, from `server` into the
    // data folder of the fixture's element table: the build-up and set tables beside it
    // and the index definitions its hold rebuilds the tags from.
    void import_articles(const net_test::ftp_server& server)
    {
        const fs::path own(master_.path().toStdString());
        copy_shipped_tables(own, {"index"});
        xbase::session& s = app_->session();
        for (const auto& [stem, alias, order] : {std::tuple{"_koppeling", "pm", "pmn"},
                                                 std::tuple{"calcsets", "calcsets", "nummer"}}) {
            s.close(alias);
            s.open(own / (std::string(stem) + ".dbf"), alias).set_order(order);
        }
        // The customer's installation: the ERP link and its server; the stand-in server has
        // no TLS.
        start_with_settings({.ini = "[klant]\nkramel=1\n[sap]\nsap_ftpadres=" + server.address() +
                                    "\nsap_ftptls=0\nsap_ftpgebruiker=tavrik\n"
                                    "sap_ftpwachtwoord=import wachtwoord\nsap_ftpdir=artikelen/\n"
                                    "sap_ftpdoel=" +
                                    (temp_ / "tavrik").string() + "\n"});
        app_->global->datadirectory = own.string();
        fs::create_directories(temp_ / "tavrik");
        tarnok::register_imports(*app_);
        run("imp_kramel()");
        tari_ = &s.get("tari");
    }
    // The number the import gave the article in set 10, empty when it made none.
    std::string imported_number(const std::string& article)
    {
        const xbase::position_guard keep(*tari_);
        for (tari_->go_top(); !tari_->eof(); tari_->skip())
            if (tari_->get("calcset").as_number() == 10 &&
                text::rtrim(tari_->get("nivo").as_string()) == "00" &&
                text::rtrim(tari_->get("nummer").as_string()).ends_with(" " + article))
                return text::rtrim(tari_->get("nummer").as_string());
        return {};
    }

    std::vector<std::string> asked_;
};

const char* const columns = "postnr;postwerkpakket;posttekst;";

// Case A: the number as typed, the source of the tariffs (the master data, as the template
// has it, or a project chosen in the properties) and the numbering decide the line's
// number; master data and tariff list give its text, unit and kinds.
TEST_F(element_column, a_typed_tariff_becomes_a_line_priced_from_the_master_data)
{
    enter_elements(0, "00",
                   {{"T5000", {{"opmerking", "Vijf tekens"}, {"eenheid_c", "st"}, {"bedragex", "3"}}}});
    tarnok::frmbestek& w = open_calc(columns);
    struct entry
    {
        const char* reason;
        const char* typed;
        bool project;
        int numbering;
        const char* stored;
        const char* text;
        const char* unit;
        double kind, index;
        bool listed;
    };
    const entry cases[] = {
        {"an element of the set", "T200", false, 12, "T200", "Hydraulische kraan 20 ton", "uur", 2,
         2, true},
        {"no element: no text, tariff kind of type 0", "4711", false, 12, "4711", "", "", -1, 0,
         true},
        {"five characters, no element, six-character numbering", "12345", false, 6, "12345", "",
         "", -1, 0, true},
        {"the same with project tariffs keeps the blank", "12345", true, 6, " 12345", "", "", -1,
         0, false},
        // A new element of the element window has no price index: -2.
        {"five characters of an element take no blank", "T5000", false, 6, "T5000", "Vijf tekens",
         "st", -1, -2, true},
    };
    for (const entry& c : cases) {
        SCOPED_TRACE(c.reason);
        if ((w.window_locals().tarieveninbestek == 3) != c.project)
            link_tariffs(w, c.project ? "P1" : "");
        // The program always reads the twelve-character numbering (the table opening
        // keeps the archive tables on), so only the sheet's own copy can be six.
        w.grid().global.tari = c.numbering;
        new_entry(w, Qt::Key_T);
        type(w, c.typed);
        press(w, Qt::Key_Return);
        const long rec = row_of(w, "010001CC", 1, c.stored);
        ASSERT_GT(rec, 0) << c.reason;
        EXPECT_EQ(text_of(w, rec, "tekst"), c.text) << c.reason;
        EXPECT_EQ(text_of(w, rec, "eenheid"), c.unit) << c.reason;
        EXPECT_EQ(text_of(w, rec, "nivo"), "00") << c.reason;
        EXPECT_EQ(number_of(w, rec, "tsoort"), c.kind) << c.reason;
        EXPECT_EQ(number_of(w, rec, "prijsindex"), c.index) << c.reason;
        EXPECT_EQ(listed(w, c.stored), c.listed) << c.reason;
        EXPECT_EQ(last_step(w), std::string("Tarief ") + c.stored + " toevoegen") << c.reason;
    }
    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_EQ(row_of(w, "010001CC", 1, "T5000"), -1) << "undo takes the last line away";
    EXPECT_GT(row_of(w, "010001CC", 1, "T200"), 0);
}

TEST_F(element_column, an_external_number_is_stored_as_the_elements_full_number)
{
    enter_elements(0, "00", {{"ABCDEEXT42",
                              {{"opmerking", "Extern element"}, {"eenheid_c", "m3"}, {"bedragex", "7"}}}});
    start_with_settings({.ini = "[calc]\nextelementnr=1\n"});
    tarnok::frmbestek& w = open_calc(columns);
    new_entry(w, Qt::Key_T);
    type(w, "EXT42");
    press(w, Qt::Key_Return);
    const long rec = row_of(w, "010001CC", 1, "ABCDEEXT42");
    ASSERT_GT(rec, 0);
    EXPECT_EQ(text_of(w, rec, "tekst"), "Extern element");
    EXPECT_EQ(last_step(w), "Tarief ABCDEEXT42 toevoegen");
}

// The ERP discipline of a free tariff follows its first letter; an element's
// qualification "A" takes the document's default surcharge.
// However a tariff comes onto the line, typed on Ctrl+T's entry line, chosen in its picker
// or dropped from the element window, its ERP fields follow one rule.
TEST_F(element_column, erp_lines_take_qualification_and_discipline)
{
    // The ERP import writes the elements with their qualification and discipline into the
    // sets from 10 up, fetched from the customer's server into the data folder.
    net_test::ftp_server server{"tavrik", "import wachtwoord"};
    erp_test::put_articles(server, "artikelen",
                           {"A;H100;Inhuur;R1;Regio een;CS1;0007;Grond;Materieel;;;;60;uur;;",
                            "W;H200;Uurloon;R1;Regio een;CS1;9002;Werk;Uren;;;;45;uur;;"});
    import_articles(server);
    enter_elements(0, "00", {{"A20099", {{"opmerking", "Vrij materiaal"}, {"eenheid_c", "st"}}}});
    // With the ERP link on, the open adds the ERP fields to the document.
    tarnok::frmbestek& w = open_calc(columns);
    ASSERT_TRUE(table(w).has_field("sapdisp"));
    // The document's default surcharge: no dialog or command of the program sets it; only
    // the settings row of a document saved with one gives it.
    w.window_locals().calc_opslag = 7.5;
    struct entry
    {
        const char* number;
        const char* qual;
        const char* disp;
        double perc2;
    };
    // Free tariffs, which no master data holds: the first letter is the qualification, so
    // a free material tariff carries the surcharge as a material element does.
    const entry typed[] = {
        {"A10099", "A", "Materiaal", 7.5}, {"S10099", "S", "Diensten", 0}, {"B10099", "B", "", 0}};
    for (const entry& c : typed) {
        new_entry(w, Qt::Key_T);
        type(w, c.number);
        press(w, Qt::Key_Return);
        const long rec = row_of(w, "010001CC", 1, c.number);
        ASSERT_GT(rec, 0) << c.number;
        EXPECT_EQ(text_of(w, rec, "sapqual"), c.qual) << c.number;
        EXPECT_EQ(text_of(w, rec, "sapdisp"), c.disp) << c.number;
        EXPECT_EQ(number_of(w, rec, "perc2"), c.perc2) << c.number;
    }
    // The imported elements of set 10, and one of set 0 entered in the element window with a
    // free number and no discipline, which its number then gives.
    struct element
    {
        int set;
        const char* number; // the article of an imported element
        const char* qual;
        const char* disp;
        double perc2;
    };
    const element elements[] = {{10, "H100", "A", "Materieel", 7.5},
                                {10, "H200", "W", "Uren", 0},
                                {0, "A20099", "", "Materiaal", 0}};
    enum class way { picked, typed, dropped };
    int document_set = 0;
    for (const way how : {way::picked, way::dropped, way::typed}) {
        SCOPED_TRACE(how == way::picked    ? "picked"
                     : how == way::dropped ? "dropped from the element window"
                                           : "typed");
        for (const element& c : elements) {
            const std::string number = c.set == 10 ? imported_number(c.number) : c.number;
            ASSERT_FALSE(number.empty()) << c.number;
            const std::vector<long> before = lines_of(w, "010001", number);
            if (how == way::dropped) {
                const long item = row_of(w, "01000100", 1);
                stand_on(w, item);
                window_test::drop_tree_entry(w, app_->global.get(), number, "00", y_of(w, item),
                                             c.set);
            } else if (how == way::picked) {
                new_entry(w, Qt::Key_T);
                const std::string set = std::to_string(c.set);
                pick("00" + std::string(6 - set.size(), ' ') + set + number);
                w.grid_sheet()->invoer(-2);
            } else {
                // Typed numbers are looked up in the document's set, chosen in the properties.
                if (document_set != c.set) choose_set(w, document_set = c.set);
                new_entry(w, Qt::Key_T);
                type(w, number);
                press(w, Qt::Key_Return);
            }
            long rec = -1;
            for (long line : lines_of(w, "010001", number))
                if (std::find(before.begin(), before.end(), line) == before.end()) rec = line;
            ASSERT_GT(rec, 0) << c.number;
            EXPECT_EQ(number_of(w, rec, "calcset"), c.set) << c.number;
            EXPECT_EQ(text_of(w, rec, "sapqual"), c.qual) << c.number;
            EXPECT_EQ(text_of(w, rec, "sapdisp"), c.disp) << c.number;
            EXPECT_EQ(number_of(w, rec, "perc2"), c.perc2) << c.number;
        }
    }
}

// Case B: a work package comes with its build-up from the master data as one step.
TEST_F(element_column, a_typed_work_package_arrives_with_its_build_up)
{
    tarnok::frmbestek& w = open_calc(columns);
    new_entry(w, Qt::Key_W);
    type(w, "W100");
    press(w, Qt::Key_Return);
    EXPECT_EQ(build_up_lines(w, "010001"),
              (std::vector<std::string>{"W100", "W100 T100", "W100 T200"}));
    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_TRUE(build_up_lines(w, "010001").empty());
}

// Case C: another number on an existing line, table of what the line keeps.
TEST_F(element_column, an_existing_line_takes_another_number_in_one_step)
{
    const struct
    {
        const char* reason;
        const char* typed;
        const char* number;
        const char* text;
        const char* unit;
        bool step;
    } cases[] = {
        {"another element", "T200", "T200", "Hydraulische kraan 20 ton", "uur", true},
        {"no element: no text, the unit stays", "9876", "9876", "", "st", true},
        {"a free tariff keeps its own text", "A199", "A199", nullptr, "st", true},
        {"its own number stores nothing", "T100", "T100", nullptr, "st", false},
    };
    // The unit of a master element may be typed over: the user switched the tariff locks off.
    tariff_locks_off();
    for (const auto& c : cases) {
        // T100 dragged onto item 010001, its unit typed over.
        tarnok::frmbestek& w = open_calc("postnr;postwerkpakket;posttekst;posteenheid;");
        const long rec = drop_tariff(w, row_of(w, "01000100", 1), "T100");
        type_at(w, rec, "posteenheid", "st");
        // The dropped line keeps its text in the text field the editor writes.
        const std::string own = text_of(w, rec, "tekstrtf");
        ASSERT_FALSE(own.empty());
        stand_on(w, rec);
        const int steps = w.journal()->undonummer;
        enter(w, "postwerkpakket", c.typed);
        EXPECT_EQ(text_of(w, rec, "hoofdcode"), c.number) << c.reason;
        EXPECT_EQ(text_of(w, rec, "tekstrtf"), c.text ? c.text : own) << c.reason;
        EXPECT_EQ(text_of(w, rec, "eenheid"), c.unit) << c.reason;
        EXPECT_EQ(w.journal()->undonummer != steps, c.step) << c.reason;
        if (c.step) {
            EXPECT_EQ(last_step(w), "Tariefnummer aanpassen") << c.reason;
        }
    }
}

// The picker's choice replaces level and set: on an existing line the line takes the set
// too; on a new tariff entry a work package chosen there is inserted as a package.
TEST_F(element_column, the_pickers_choice_sets_level_set_and_number)
{
    // T100 of set 1, entered through the element window, added to item 010001 by the
    // engine as the tree of set 1 adds it.
    enter_elements(1, "00",
                   {{"T100", {{"opmerking", "Uurloon set 1"}, {"eenheid_c", "uur"}, {"bedragex", "40"}}}});
    tarnok::frmbestek& w = open_calc(columns);
    stand_on(w, row_of(w, "01000100", 1));
    w.grid().getcalc().addfromtarieven("1", "00", "T100", "010001", {}, 0, 1, "", "", 1, 1, 0);
    const long rec = row_of(w, "010001CC", 1, "T100");
    ASSERT_GT(rec, 0);
    ASSERT_EQ(number_of(w, rec, "calcset"), 1);
    stand_on(w, rec);
    open_cell(w, column(w, "postwerkpakket").kolomnr);
    pick("00     0T200");
    w.grid_sheet()->invoer(-2);
    ASSERT_GE(asked_.size(), 3u);
    EXPECT_EQ(asked_[1], "elementen");
    EXPECT_EQ(asked_[2], "00T100");
    EXPECT_EQ(text_of(w, rec, "hoofdcode"), "T200");
    EXPECT_EQ(number_of(w, rec, "calcset"), 0) << "the line belongs to the chosen set";
    EXPECT_EQ(text_of(w, rec, "tekst"), "Hydraulische kraan 20 ton");

    new_entry(w, Qt::Key_T);
    pick("01     0W100");
    w.grid_sheet()->invoer(-2);
    EXPECT_EQ(build_up_lines(w, "010001"),
              (std::vector<std::string>{"T200", "W100", "W100 T100", "W100 T200"}));
}

TEST_F(element_column, a_cancelled_pick_ends_a_new_entry_of_either_kind)
{
    tarnok::frmbestek& w = open_calc(columns);
    for (Qt::Key key : {Qt::Key_T, Qt::Key_W}) {
        new_entry(w, key);
        const long started = w.grid_sheet()->oldrecno;
        pick("");
        w.grid_sheet()->invoer(-2);
        EXPECT_EQ(table(w).recno(), started) << key;
        EXPECT_FALSE(column(w, "postwerkpakket").nieuw) << key;
        // A number typed afterwards finds no entry to complete.
        type(w, "T100");
        press(w, Qt::Key_Return);
        EXPECT_TRUE(build_up_lines(w, "010001").empty()) << key;
    }
}

// The cell on the line kinds: the number of a line, the package of its head line, nothing
// on a surcharge element; editable on tariff lines only.
TEST_F(element_column, lines_show_their_element_and_only_tariff_lines_take_one)
{
    // The installation's Korvel mode changes none of it.
    for (const bool korvel : {false, true}) {
        SCOPED_TRACE(korvel ? "Korvel mode" : "plain");
        start_with_settings({.ini = korvel ? "[module]\nkorvel=1\n" : ""});
        // The sample's package W100 dragged onto item 010001 and a surcharge element of 5 %
        // on its tariffs added by the command, its dialog answered.
        tarnok::frmbestek& w = open_calc(columns);
        const long item = row_of(w, "01000100", 1);
        stand_on(w, item);
        window_test::drop_tree_entry(w, app_->global.get(), "W100", "01", y_of(w, item));
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&answer] {
            auto* d = dynamic_cast<tarnok::frmopslagelement*>(QApplication::activeModalWidget());
            if (!d) return;
            answer.stop();
            d->optTariffs->setChecked(true);
            d->txtVan->setText("T100");
            d->txtTm->setText("T200");
            d->txtTekst->setText("Opslag");
            d->txtOpslag->setText("5");
            d->cmdAkkoord->click();
        });
        answer.start(10);
        stand_on(w, row_of(w, "010001CC", 1, "T100"));
        w.grid().getcalc().addopslagelement(true);
        answer.stop();
        long surcharge = -1;
        {
            xbase::table& t = table(w);
            const xbase::position_guard keep(t);
            t.clear_filter();
            for (t.go_top(); !t.eof(); t.skip())
                if (text::rtrim(t.get("indicatief").as_string()) == "010001CC" &&
                    text::alltrim(t.get("aard_regel").as_string()) == "O")
                    surcharge = t.recno();
        }
        ASSERT_GT(surcharge, 0) << "the surcharge element";
        const struct
        {
            const char* reason;
            long rec;
            const char* shown;
            bool editable;
        } cases[] = {{"the package's head line", row_of(w, "010001CC", 1, ""), "W100", false},
                     {"a tariff of the package", row_of(w, "010001CC", 1, "T100"), "T100", true},
                     {"a surcharge element", surcharge, "", false}};
        for (const auto& c : cases) {
            stand_on(w, c.rec);
            EXPECT_EQ(shown(w, "postwerkpakket"), c.shown) << c.reason;
            EXPECT_EQ(may_edit(w, "postwerkpakket"), c.editable) << c.reason;
        }
        // Where a store would change nothing the cell stays closed.
        stand_on(w, row_of(w, "01000100", 1));
        EXPECT_FALSE(may_edit(w, "postwerkpakket")) << "an item row";
    }
}

} // namespace
