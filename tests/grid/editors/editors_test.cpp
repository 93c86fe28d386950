// The in-place list editors over a real document table and journal: where they sit,
// what they list, what closing them stores, and Enter handed to the window.
#include "../exchange_document.h"
#include "editor_fixture.h"
#include "tests/received_d83.h"
#include "window/views/view_switch.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using tarnok::cbobestek;

using editor_fixture = editor_fixture_of<column_window>;

TEST(list_editors, sit_over_the_cell_and_list_what_the_row_allows)
{
    struct list_case
    {
        const char* reason;
        const char* editor;
        const char* id;
        const char* key;
        long line;
        text::date day;
        std::vector<std::string> listed;
        std::string shown;
        // The client's exchange file of the document the standard document is typed into:
        // by default a bestek of the 2010 catalogue (a new document is of 2015).
        std::function<std::string()> received = bestek_2010_file;
        // The standard document typed into the estimate the D83 import read from a bill.
        bool d83 = false;
    };
    const auto before = text::date::from_ymd(2012, 9, 30);
    const auto after = text::date::from_ymd(2012, 10, 1);
    const std::vector<list_case> cases{
        {"VAT on 30-09-2012",
         "cboBTW",
         "postbtw",
         "2301001000",
         1,
         before,
         {"19.0", "6.0", "0.0"},
         "19.0"},
        {"VAT on 01-10-2012",
         "cboBTW",
         "postbtw",
         "2301001000",
         1,
         after,
         {"21.0", "6.0", "0.0"},
         "21.0"},
        {"VAT of a document opened from a D83 bill",
         "cbobtw",
         "postbtw",
         "2301001000",
         1,
         after,
         {"16.0", "6.0", "0.0"},
         "16.0",
         {},
         true},
        {"budget unit",
         "cboeenheid99",
         "posteenheid",
         "2399001000",
         1,
         after,
         // in the currency the new document is started in
         {"EUR", "%", "st"},
         "%"},
        {"codes of a 2010 bestek item",
         "cbocodehvh",
         "postcodehoeveelheid",
         "2301001000",
         1,
         after,
         {"V", "N", "A"},
         "V"},
        {"a provisional sum of a 2015 agreement, whose items are open",
         "cbocodehvh",
         "postcodehoeveelheid",
         "2395001000",
         1,
         after,
         {"F", "V"},
         "F",
         framework_agreement_file},
        {"a provisional sum of a 2010 bestek",
         "cbocodehvh",
         "postcodehoeveelheid",
         "2395001000",
         1,
         after,
         {"V"},
         "V"},
        {"a material line",
         "cbocodehvh",
         "postcodehoeveelheid",
         "2301001010",
         1,
         after,
         {"L", "T", "I"},
         "L"},
    };
    for (const auto& c : cases) {
        QTemporaryDir read;
        const std::unique_ptr<editor_fixture> made =
            c.d83 ? std::make_unique<editor_fixture>(d83_test::received_d83(
                        read.path().toStdString(), SAMPLE_DATA_DIR, "rekening", ".bst"))
                  : fixture_on<editor_fixture>(read, c.received);
        editor_fixture& f = *made;
        auto e = f.open(c.editor, "deel22", c.id, c.key, c.line, c.day);
        EXPECT_EQ(f.items(*e), c.listed) << c.reason;
        EXPECT_EQ(e->currentText().toStdString(), c.shown) << c.reason;
        EXPECT_EQ(f.host->geometry(), QRect(f.sh->kantlijn + 120 - 2, 45, 55, f.sh->ypixeltorow))
            << c.reason;
        EXPECT_EQ(e->geometry(), QRect(0, 0, 55, f.sh->ypixeltorow)) << c.reason;
        EXPECT_TRUE(e->isVisible()) << c.reason;
        e->close_editor();
    }
}

TEST(list_editors, closing_stores_a_choice_and_an_unchanged_value_stores_nothing)
{
    {
        editor_fixture f;
        auto e = f.open("cbobtw", "deel22", "postbtw", "2301001000", 1);
        e->close_editor();
        EXPECT_EQ(f.number("2301001000", 1, "btw"), 0); // no VAT code 1 written
        EXPECT_EQ(f.number("2301001000", 0, "btw"), 0);
        EXPECT_TRUE(f.steps().empty());
    }
    {
        editor_fixture f;
        auto e = f.open("cbobtw", "deel22", "postbtw", "2301001000", 1);
        e->setCurrentIndex(1);
        e->close_editor();
        EXPECT_EQ(f.number("2301001000", 1, "btw"), 2);
        EXPECT_EQ(f.number("2301001000", 0, "btw"), 2);
        EXPECT_EQ(f.steps(), (std::vector<std::string>{"Intypen: DIVERSE"}));
        EXPECT_TRUE(f.w.host.changed);
    }
    {
        editor_fixture f;
        // The budget's figures as a document of the older layout keeps them in the text: its
        // amount at 51, its percentage at 61. Laid by hand: the program's own documents keep
        // them in fields, and its RAW text leaves budgets out, so no file it writes brings
        // them back through the reader.
        f.at("2399001000", 0);
        f.t().set("tekst", std::string(50, 'x') + "      1.00" + "12345");
        f.at("2399001000", 1);
        f.t().set("tekst", std::string(50, 'x') + "      1.00" + "12345");
        auto e = f.open("cboeenheid99", "deel22", "posteenheid", "2399001000", 1);
        e->setCurrentIndex(2); // "st"
        e->close_editor();
        for (long line : {0L, 1L}) {
            f.at("2399001000", line);
            EXPECT_EQ(tarnok::record_view(f.t()).text("eenheid"), "st");
            EXPECT_EQ(text::substr(f.t().get("tekst").as_string(), 51, 15), "      1.00     ");
        }
    }
}

TEST(list_editors, a_phase_goes_to_every_row_of_the_risk)
{
    editor_fixture f;
    // Two empty risks of item 010010, as Ctrl+Insert in the safety plan adds them.
    {
        window_plans plans(f.w);
        const std::string was = f.l().fold_mode;
        tarnok::views::switch_module(f.l(), "VGPL");
        for (int n = 0; n < 2; ++n) {
            f.at("2301001000", 1);
            plans.plan.addvgplanregel();
        }
        tarnok::views::switch_module(f.l(), was);
        f.w.journal->reset();
    }
    // The phase each risk row was written with.
    const auto phases = [&] {
        std::vector<std::pair<std::string, std::string>> out;
        for (f.t().go_top(); !f.t().eof(); f.t().skip()) {
            const tarnok::record_view r(f.t());
            if (r.position() == "VG") out.emplace_back(r.text("wpakket"), r.text("code_hvh"));
        }
        return out;
    };
    const auto written = phases();
    ASSERT_EQ(written.size(), 10u);
    auto unchanged = f.open("cbovgplan", "deel22", "vgfase", "23010010VG", 1);
    const std::string chosen = tarnok::record_view(f.t()).text("wpakket");
    EXPECT_EQ(f.items(*unchanged), (std::vector<std::string>{"Ontwerpfase", "Uitvoeringsfase"}));
    unchanged->close_editor(); // entering and leaving writes nothing: one step below
    auto e = f.open("cbovgplan", "deel22", "vgfase", "23010010VG", 1);
    e->setCurrentIndex(1);
    e->close_editor();
    // Every row of the chosen risk takes the phase, the other risk's keep theirs.
    const auto after = phases();
    ASSERT_EQ(after.size(), written.size());
    int rows = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool of_chosen = after[i].first == chosen;
        rows += of_chosen;
        if (of_chosen) {
            EXPECT_NE(written[i].second, "2") << "the change shows";
        }
        EXPECT_EQ(after[i].second, of_chosen ? "2" : written[i].second) << after[i].first;
    }
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(f.steps(), (std::vector<std::string>{"Intypen: DIVERSE"}));
}

TEST(list_editors, enter_goes_to_the_window)
{
    editor_fixture f;
    auto e = f.open("cbocodehvh", "deel22", "postcodehoeveelheid", "2301001000", 1);
    f.w.calls.clear();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(e.get(), &enter);
    EXPECT_EQ(f.w.calls, (std::vector<std::string>{"keypress 13 0"}));
    e->close_editor();
}

} // namespace
