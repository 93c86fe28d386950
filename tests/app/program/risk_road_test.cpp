// The risk settlement of the shipped program as a user meets it, judged from the PDF it
// writes: the publisher's index figures of a delivery brought in through "Extra" ›
// "Importeren" › "Risicoregeling-indexcijfers..."; the sample, its item 010030 priced at
// 100.000,00, made an administration through the properties, with the risk scheme on and
// a share of 10.000,00 for index product 01 typed on the page "Risicoregeling"; the whole
// item booked on a day of period 1 and the period fixed from the progress statement's
// preview. "Verrekening risicoregeling..." then prints the share's settlement: the
// delivered index doubled from the tender month to the period's month, so the share is
// paid in full, 10.000,00.

#include "day_report_road.h"
#include "print_road.h"
#include "real_program.h"
#include "saved_document.h"
#include "x_screen.h"

#include "../../platform/printsurface/pdf_tools.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/risk-%2.png").arg(folder, name));
}

// The index publisher's delivery, in the layouts it delivers: the codes 01 to 04 with names
// of the delivery's own, and the figures of product 01 for January and February 2021.
void delivery(const fs::path& folder)
{
    fs::create_directories(folder);
    xbase::table::create(folder / "stanpl40.dbf",
                         xbase::parse_field_list("indexcode C(2); kort1 C(10); kort2 C(10); "
                                                 "kort C(20); lang C(60)"));
    xbase::table::create(folder / "stanpl41.dbf",
                         xbase::parse_field_list("indexcode C(2); jaar C(4); maandnr N(2); "
                                                 "waarde C(10)"));
    auto codes = xbase::table::open(folder / "stanpl40.dbf");
    for (const char* code : {"01", "02", "03", "04"}) {
        codes->append_blank();
        codes->set("indexcode", xbase::value(std::string(code)));
        codes->set("lang", xbase::value("Geleverde index " + std::string(code)));
    }
    auto figures = xbase::table::open(folder / "stanpl41.dbf");
    for (const auto& [month, figure] : {std::pair{1.0, "100,00"}, std::pair{2.0, "200,00"}}) {
        figures->append_blank();
        figures->set("indexcode", xbase::value(std::string("01")));
        figures->set("jaar", xbase::value(std::string("2021")));
        figures->set("maandnr", xbase::value(month));
        figures->set("waarde", xbase::value(std::string(figure)));
    }
}

// The tender price of item 010030 (80 m2): 100.000,00, the whole contract sum.
void priced(const fs::path& document)
{
    xbase::session s;
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    xbase::table& t = s.open(document, "doc", o);
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
            text::rtrim(t.get("indicatief").as_string()) == "01003000" &&
            t.get("regelnr").as_number() == 0)
            t.set("calcbedrag", xbase::value(100000.0));
}

class risk_road : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensure_core_application();
        ASSERT_TRUE(dir_.isValid());
        document_ = sample_document_in(work_);
        priced(document_);
        delivery(root_ / "levering");
    }

    // "Extra" › "Importeren" › "Risicoregeling-indexcijfers..." (the submenu's last entry)
    // with no document open (the submenu is greyed while one is; the menu bar is
    // "Bestand", "Extra", "Help"), the file dialog answered with the delivery.
    void import_index_figures()
    {
        x_keyboard::focus(x_screen::window_of(p_.pid(), "Z&P Tarnok", 120000));
        walk_menu(
            {"alt", "Right", ">Down", "Down", "Down", "Down", "Down", ">Right", "Up", "Return"});
        ASSERT_TRUE(p_.window_shown("Kies het bestand stanpl40.dbf", 120000)) << "no file dialog";
        keep(x_screen::settled(), "import-dialog");
        p_.answer_file_dialog("Kies het bestand stanpl40.dbf",
                              root_ / "levering" / "stanpl40.dbf");
    }

    // A report of the print menu's preview through its dialog to the preview's "PDF" as
    // `name`: its words. `fixing`: the question to fix the period is answered "Definitief".
    std::string words_of(int item, const std::string& name, bool fixing)
    {
        const auto fix = [&] {
            if (!p_.window_shown("Termijn definitief maken", 120000)) return false;
            x_screen::press({"space"}); // "Definitief"
            return true;
        };
        return preview_pdf_words(
            p_, x_screen::window_of(p_.pid(), "Z&P Tarnok", 120000), item, work_, name + ".pdf",
            [&](const QImage& shown, const std::string& what) {
                keep(shown, (name + "-" + what).c_str());
            },
            fixing ? std::function<bool()>(fix) : std::function<bool()>());
    }

    QTemporaryDir dir_;
    const fs::path root_ = dir_.path().toStdString();
    const fs::path work_ = root_ / "work";
    fs::path document_;
    real_program p_{root_ / "run"};
};

TEST_F(risk_road, a_share_typed_on_the_risk_page_is_settled_with_the_imported_figures)
{
    ASSERT_TRUE(p_.start(TARNOK_PROGRAM, {}, work_));
    ASSERT_NO_FATAL_FAILURE(import_index_figures());
    // "Indexcijfers van de risicoregeling zijn bijgewerkt."
    ASSERT_TRUE(p_.window_shown("Tarnok", 120000)) << "no done message";
    keep(x_screen::settled(), "imported");
    EXPECT_TRUE(p_.keyboard_in("Tarnok"));
    x_screen::press({"Return"});
    ASSERT_TRUE(eventually([&] { return !p_.window_shown("Tarnok", 0); }, 60000))
        << "the done message stays";

    // The sample opened (Ctrl+O) and made an administration: "Beeld" › "Administratie",
    // the tender prices taken over.
    x_keyboard::focus(x_screen::window_of(p_.pid(), "Z&P Tarnok", 120000));
    x_screen::press({"ctrl+o"});
    p_.answer_file_dialog("Kies een besteksbestand", document_);
    ASSERT_TRUE(p_.document_shown("voorbeeld"));
    p_.menu_item(2, 2);
    ASSERT_TRUE(p_.window_shown("Administratie", 120000)) << "no take-over question";
    EXPECT_TRUE(p_.keyboard_in("Administratie"));
    x_screen::press({"space"}); // "Ja"
    const unsigned long props =
        x_screen::window_of(p_.pid(), "Eigenschappen van de administratie", 120000);
    ASSERT_NE(props, 0u) << "no properties";
    const QRect g = x_screen::geometry_of(props);
    keep(x_screen::settled(), "properties");
    const int dx = g.x() - 165, dy = g.y();
    x_screen::type_into(QPoint(dx + 560, dy + 112), "15012021"); // "Datum aanbesteding:"
    x_screen::type_into(QPoint(dx + 560, dy + 140), "01022021"); // "Datum aanvang werk:"
    x_screen::click(dx + 299, dy + 23);                          // "Instellingen"
    ASSERT_TRUE(x_screen::picked_from_list([&] { x_screen::click(dx + 600, dy + 164); },
                                           {"Up", "Return"})) // "Risicoregeling:" "Ja"
        << "the list \"Risicoregeling\" did not open and close";
    keep(x_screen::settled(), "settings");
    x_screen::click(dx + 394, dy + 23); // "Risicoregeling"
    x_screen::click(dx + 600, dy + 72); // the first code's "Bedrag"
    x_screen::type("10.000,00");
    x_screen::press({"Return"});
    keep(x_screen::settled(), "risk-page");
    x_screen::click(dx + 214, dy + 23); // "Algemeen"
    ASSERT_TRUE(x_screen::picked_from_list([&] { x_screen::click(dx + 360, dy + 196); },
                                           {"Down", "Return"})) // "Versie:" "definitief"
        << "the version list did not open and close";
    x_screen::click(dx + 702, dy + 558); // OK
    ASSERT_TRUE(eventually(
        [&] { return !x_screen::window_of(p_.pid(), "Eigenschappen van de administratie", 0); },
        60000))
        << "OK left the properties open";

    // The whole item 010030 booked on Monday 8 February 2021, in period 1.
    ASSERT_TRUE(book_day_report(p_, "08022021")) << "no day report through Ctrl+Insert";
    const QImage weekly = x_screen::settled();
    keep(weekly, "weekly");
    x_screen::click(960, 569);
    x_screen::type("80");
    x_screen::press({"Return"});
    keep(x_screen::changed_from(weekly, QRect(900, 560, 120, 18), 0.002, 60000), "booked");

    // Period 1 fixed from the progress statement's preview.
    words_of(5, "termijnstaat", true);

    // The settlement of risk period 1: the delivered product's name and figures, the share
    // of 10.000,00 over the contract sum of 100.000,00 (0,1000), the period's 100.000,00.
    const std::string settled = words_of(13, "risicoregeling", false);
    EXPECT_NE(settled.find("01 Geleverde index 01"), std::string::npos) << settled;
    EXPECT_NE(settled.find("200,0 - 100,0"), std::string::npos) << settled;
    const auto line_of = [&](const std::string& start) {
        const std::size_t at = settled.find(start);
        return at == std::string::npos ? std::string()
                                       : settled.substr(at, settled.find('\n', at) - at);
    };
    const std::string month = line_of("01-02-2021 - 28-02-2021 :");
    for (const char* word : {"0,1000", "100.000,00", "10.000,00"})
        EXPECT_NE(month.find(word), std::string::npos) << word << " in\n" << settled;
    EXPECT_NE(line_of("Totaal te verrekenen").find("EUR 10.000,00"), std::string::npos) << settled;
    EXPECT_EQ(p_.end(), 0);
}

} // namespace
