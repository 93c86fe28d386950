/*
 * Tests the document properties dialog on a scratch copy of the sample document, with real tables,
 * settings and a calculation engine behind it. The fixture opens the document and master tables in
 * one session, sets up the document's locals on them and then builds the engine; the dialog
 * receives all of these through a context. Tests change the locals, the settings or the window
 * before they construct the dialog, then work its widgets. Results are checked in three places:
 * the table rows, the locals and the log of calls made to the window.
 */
#include "tests/document/properties_engine.h"

#include "calc/calc.h"
#include "calc/dialogs/euro.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/forms/frminfobestek.h"
#include "document/locals.h"
#include "forms_app.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "tests/app/sample_data_lock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Stands in for the document window and logs the calls in order, so that a test can compare the
// whole sequence and not just whether a call came. Its name matches the alias under which the
// fixture opens the document. The default file name is that of a document not yet saved.
class recording_window : public tarnok::properties_window
{
public:
    std::string name() const override { return "BESTEK1"; }
    std::string originalfilename() const override { return original; }
    void normalise() override { calls.push_back("testbestek"); }
    void zetpositie() override { calls.push_back("zetpositie"); }
    void mypaint() override { calls.push_back("mypaint"); }
    void set_ischanged() override { calls.push_back("ischanged"); }
    void set_caption(const std::string& c) override { calls.push_back("caption " + c); }
    // These two record nothing, so calls to them do not show up in the compared sequences.
    void scope(int) override {}
    std::string getcalcdirname(double) override { return {}; }
    std::string original = "NIEUW: 1";
    std::vector<std::string> calls;
};

class frminfobestek_test : public ::testing::Test
{
protected:
    // The order matters: the files are copied before the table is opened, the tables are open
    // before the locals are initialised, and the engine comes last because it is built on the
    // locals.
    void SetUp() override
    {
        app();
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        // The shipped sample document, with its memo and index.
        copy_sample_files("voorbeeld", root_, "Weg");
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table& t = s_.open(root_ / "Weg.bst", "BESTEK1", o);
        t.set_order(tarnok::document::tag_zp1);
        host_.alias = "BESTEK1";
        // The shipped master tables, opened as the program opens them at its start.
        settings_.data_folder = root_ / "data";
        fs::create_directories(settings_.data_folder);
        {
            // The lock is held just for this block, while the master tables are set up, and is
            // released before the locals and the engine are made.
            sample_data_lock copying;
            started_master_tables(s_, settings_.data_folder, root_, "BESTEK1");
        }
        l_ = std::make_unique<tarnok::locals>(s_, host_, settings_);
        l_->Init();
        engine(); // the window's engine, with which OK recalculates
    }
    // The window's engine made afresh, under the program's settings `chosen`.
    properties_engine<>& engine(const chosen_settings& chosen = {})
    {
        // The old engine is destroyed first. With the assignment alone, the new one would be
        // constructed while the old one still existed on the same session and locals.
        engine_.reset();
        engine_ = std::make_unique<properties_engine<>>(s_, host_.alias, *l_, settings_, nullptr,
                                                        chosen);
        return *engine_;
    }
    // The dialog's context as the window hands it.
    tarnok::frminfobestek_context context()
    {
        // Reads from the current engine, so a test that wants other settings calls engine() before
        // this. The euro panel is not filled in here; the conversion test adds it to the context
        // itself.
        return {s_,
                window_,
                *l_,
                engine_->engine(),
                engine_->modes(),
                engine_->global().isbeheerder,
                engine_->calcsets(),
                {},
                {}};
    }
    static std::vector<std::string> tabs(const tarnok::frminfobestek& d)
    {
        std::vector<std::string> out;
        for (int i = 0; i < d.tabs()->count(); ++i)
            out.push_back(d.tabs()->tabText(i).toStdString());
        return out;
    }
    // Gives the text of the row with this key, without trailing blanks. "(missing)" keeps an
    // absent row apart from one whose text is empty, a difference the test of OK relies on.
    std::string row_text(const std::string& key)
    {
        xbase::table& t = s_.get("BESTEK1");
        // A filter left on the table could hide the row, so it is removed before the search. It is
        // not put back, and the search moves the table's current record.
        t.clear_filter();
        return tarnok::document::seek_row(t, key) ? text::rtrim(t.get("tekst").as_string())
                                                  : "(missing)";
    }

    // The prices of the document's item rows and build-up lines.
    double item_prices()
    {
        // Adds up "prijs" over the rows whose "bestekdeel" is "23" after trimming. The filter is
        // dropped first so that no row is skipped, and the table is left at its end.
        xbase::table& t = s_.get("BESTEK1");
        t.clear_filter();
        double sum = 0;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "23")
                sum += t.get("prijs").as_number();
        return sum;
    }

    // Members are destroyed in reverse order, so the engine, the locals and the session are gone
    // before the folder that holds their files is removed. Keep this one first.
    QTemporaryDir dir_;
    fs::path root_;
    xbase::session s_;
    tarnok::fixed_document_host host_;
    tarnok::document_settings settings_;
    // Held by pointer, like the engine, because it can be built only after SetUp has opened the
    // tables.
    std::unique_ptr<tarnok::locals> l_;
    recording_window window_;
    std::unique_ptr<properties_engine<>> engine_;
};

TEST_F(frminfobestek_test, the_switches_and_the_currency_decide_which_tabs_exist)
{
    struct tabs_case
    {
        const char* why;
        std::string currency;
        chosen_settings chosen;
        std::vector<std::string> expected;
    };
    // The currency adds "Euro-conversie", whether written "gld" or "GLD". The Kramel switch adds
    // "Opslag" after it, which moves the later tabs up by one.
    const std::vector<tabs_case> cases = {
        {"a euro document without switches",
         "EUR",
         {},
         {"Algemeen", "Samenvatting", "Inschrijvers", "Calculatie", "Extra info", "Parameters"}},
        {"a guilder document",
         "gld",
         {},
         {"Algemeen", "Samenvatting", "Inschrijvers", "Calculatie", "Euro-conversie", "Extra info",
          "Parameters"}},
        {"the Kramel mode",
         "GLD",
         {.ini = "[klant]\nkramel=1\n"},
         {"Algemeen", "Samenvatting", "Inschrijvers", "Calculatie", "Euro-conversie", "Opslag",
          "Extra info", "Parameters"}},
    };
    for (const tabs_case& c : cases) {
        l_->valuta_short = c.currency;
        // The engine is rebuilt with the row's settings before the context is taken, since the
        // dialog gets its modes from the engine. The resulting mode also decides whether
        // txtNetwerk exists.
        const bool kramel = engine(c.chosen).modes().issap;
        tarnok::frminfobestek d(context());
        EXPECT_EQ(d.windowTitle(), "Eigenschappen van het bestek");
        EXPECT_EQ(tabs(d), c.expected) << c.why;
        EXPECT_EQ(d.tabs()->currentIndex(), 1) << "opens on Samenvatting";
        EXPECT_EQ(d.findChild<QLineEdit*>("txtNetwerk") != nullptr, kramel) << c.why;
    }
}

TEST_F(frminfobestek_test, samenvatting_shows_a_saved_file_and_a_new_document)
{
    {
        // The window still has its default name here, so there is no file to describe: the
        // captions about a file stay empty and just the type is filled in.
        tarnok::frminfobestek d(context());
        EXPECT_EQ(d.summary(""), "Nieuw");
        for (const char* caption :
             {"Locatie:", "Grootte:", "Korte naam:", "Gemaakt:", "Gewijzigd:"})
            EXPECT_EQ(d.summary(caption), "") << caption;
        EXPECT_EQ(d.summary("Type:"), "Z&P Tarnok-document");
    }
    fs::create_directories(root_ / "Werk");
    // The size must cover the table and its companions, 2048 + 1000 + 100 = 3148 bytes.
    // "Planb.bst" starts with the same letters but is another document, so its 5000 bytes must not
    // be counted.
    for (auto [name, bytes] : {std::pair{"Plan.bst", 2048}, std::pair{"Plan.fpt", 1000},
                               std::pair{"Planadmi.bwk", 100}, std::pair{"Planb.bst", 5000}}) {
        std::ofstream out(root_ / "Werk" / name, std::ios::binary);
        out << std::string(bytes, 'x');
    }
    window_.original = (root_ / "Werk" / "Plan.bst").string();
    tarnok::frminfobestek d(context());
    EXPECT_EQ(d.summary(""), "Plan.bst");
    // The folder is shown in lower case with a slash at the end, so the expected path is converted
    // in the same way.
    EXPECT_EQ(d.summary("Locatie:").toStdString(), text::lower((root_ / "Werk").string()) + "/");
    EXPECT_EQ(d.summary("Grootte:"), "3 kB (3148 bytes)");
    // The time depends on when the test runs, so just the length of the text is checked.
    EXPECT_EQ(d.summary("Gewijzigd:").size(), 19);
}

TEST_F(frminfobestek_test, ok_writes_the_pages_and_annuleren_writes_nothing)
{
    {
        // The first dialog is changed and cancelled. The description must still be the sample's,
        // and the window must not have been called at all.
        tarnok::frminfobestek d(context());
        d.findChild<QLineEdit*>("txtOmschrijving")->setText("Niet opgeslagen");
        d.annuleren_button()->click();
    }
    EXPECT_EQ(row_text("03000001"), "Reconstructie Dorpsstraat");
    EXPECT_TRUE(window_.calls.empty());

    tarnok::frminfobestek d(context());
    d.findChild<QLineEdit*>("txtOmschrijving")->setText("Nieuwe weg");
    d.findChild<QLineEdit*>("txtProjectplaats")->setText("Gouda");
    d.findChild<QComboBox*>("cboCalcset")->setCurrentIndex(1);
    auto* extra = d.findChild<QTableWidget*>("grdExtraInfo");
    // The grid starts with one row whose third column already reads "nieuw". Only the second
    // column is changed, and that third column is what is later found as the text of row
    // 03info0000.
    ASSERT_EQ(extra->rowCount(), 1);
    EXPECT_EQ(extra->item(0, 2)->text(), "nieuw");
    extra->item(0, 1)->setText("Opdrachtgever");
    d.findChild<QPushButton*>("cmdNieuw")->click();
    d.ok_button()->click();
    EXPECT_EQ(row_text("03000001"), "Nieuwe weg");
    EXPECT_EQ(row_text("03000030"), "Gouda");
    EXPECT_EQ(row_text("03info0000"), "nieuw");
    // Empty and not "(missing)": the parameter row exists but has no text yet.
    EXPECT_EQ(row_text("03para0000"), "");
    EXPECT_EQ(l_->calcset, 1) << "the data folder's second set";
    // The sequence is compared as a whole, so an extra, lost or reordered call fails. "testbestek"
    // must not occur, and the caption is the file name in lower case.
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"zetpositie", "caption nieuw: 1",
                                                       "zetpositie", "mypaint", "ischanged"}))
        << "the parameter page was edited: a repaint";
}

TEST_F(frminfobestek_test, choosing_two_price_decimals_informs_and_three_says_nothing)
{
    // Set before the dialog is built, so that it opens with three decimals and choosing 3 is no
    // change.
    l_->prijs_decimals = 3;
    ui::scripted_prompter prompts;
    ui::scoped_prompter answering{prompts};
    tarnok::frminfobestek d(context());
    auto* decimals = d.findChild<QComboBox*>("cboPrijsDecimalen");
    ASSERT_NE(decimals, nullptr);
    const auto choose = [decimals](int n) {
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // signal is emitted by hand. The entry is looked up by its stored number and not by its
        // position in the list.
        decimals->setCurrentIndex(decimals->findData(n));
        emit decimals->activated(decimals->currentIndex());
    };
    choose(3);
    EXPECT_TRUE(prompts.questions.empty());
    // The answer is queued first because the question is asked while choose(2) is still running.
    prompts.answer(ui::button::ok);
    choose(2);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Door het aantal decimalen in 2 te veranderen, worden\r"
                                         "door afrondingen de inschrijfprijzen aangepast.\r"
                                         "Daardoor wordt ook de aannemingssom gewijzigd.");
    EXPECT_EQ(prompts.questions[0].title, "Inschrijfprijzen");
    EXPECT_EQ(prompts.questions[0].code, 64);
    EXPECT_EQ(decimals->currentData().toInt(), 2) << "the choice stands";
    d.annuleren_button()->click();
}

TEST_F(frminfobestek_test, a_euro_conversion_on_its_page_stays_after_annuleren)
{
    // The window's engine, its question answered yes.
    struct answering_window : tarnok::calc_window
    {
        // Answers yes to every question and keeps its title, so the test can check that exactly
        // one was asked.
        bool ask_yes_no(const std::string&, const std::string& title) override
        {
            asked.push_back(title);
            return true;
        }
        std::vector<std::string> asked;
    } answering;
    // Replaces the engine from SetUp with one whose questions go to the answering window. The
    // context is taken after this, so the dialog works with the new engine.
    engine_ = std::make_unique<properties_engine<>>(s_, host_.alias, *l_, settings_, &answering);
    l_->valuta_short = "gld";
    const double guilders = item_prices();
    // With a sum of zero the comparison after the conversion would prove nothing.
    ASSERT_GT(guilders, 0);
    auto ctx = context();
    // The panel must be in the context before the dialog is constructed from it.
    ctx.euro_panel = tarnok::properties_euro_panel(engine_->engine(), l_.get());
    tarnok::frminfobestek d(ctx);
    ASSERT_EQ(d.tabs()->tabText(4), "Euro-conversie");
    auto* convert = d.findChild<QPushButton*>("Command1");
    ASSERT_NE(convert, nullptr);
    d.tabs()->setCurrentIndex(4);
    convert->click();
    EXPECT_EQ(answering.asked, (std::vector<std::string>{"Omrekenen bestek naar euro's"}));
    EXPECT_EQ(d.tabs()->currentIndex(), 0);
    EXPECT_EQ(d.findChild<QComboBox*>("cboMunteenheid")->currentText(), "Euro");
    EXPECT_TRUE(d.findChild<QCheckBox*>("chkEuro")->isHidden());
    // Cancelling does not undo the conversion: it was carried out on the table and the locals at
    // the click. The currency stays "EUR", the prices stay converted and the window receives no
    // calls.
    d.annuleren_button()->click();
    EXPECT_EQ(l_->valuta_short, "EUR");
    // One euro is 2.20371 guilders. The margin grows with the sum to allow for rounding of the
    // separate prices: 22037.10 guilders should give 10000 euros, give or take about 2.25.
    EXPECT_NEAR(item_prices(), guilders / 2.20371, 0.05 + guilders * 1e-4);
    EXPECT_TRUE(window_.calls.empty());
}

} // namespace
