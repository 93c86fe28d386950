// The risk settlement of the shipped program as a user meets it, judged from the PDF it
// writes: the publisher's index figures of a delivery brought in through "Extra" ›
// "Importeren" › "Risicoregeling-indexcijfers..."; the sample, its item 010030 priced at
// 100.000,00, made an administration through the properties, with the risk scheme on and
// a share of 10.000,00 for index product 01 typed on the page "Risicoregeling"; the whole
// item booked on a day of period 1 and the period fixed from the progress statement's
// preview. "Verrekening risicoregeling..." then prints the share's settlement: the
// delivered index of product 01 stands at 100,0 in the tender month January and at 100,8
// in February; the period, from the Monday of the start's week, has 3 days in January
// (nothing to pay) and 25 of its 28 in February: 0,8 % of the share for 25/28, 71,43.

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
#include <vector>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/risk-%2.png").arg(folder, name));
}

// The index publisher's delivery as the program installs it in its data folder `data`
// (the codes and the figures of January and February 2024) copied to `folder`; then the
// figures taken out of `data`, as on an installation that has had none delivered yet, so
// that the settlement has figures only when the import brings them.
void delivery(const fs::path& data, const fs::path& folder)
{
    fs::create_directories(folder);
    std::vector<fs::path> figures;
    for (const auto& e : fs::directory_iterator(data)) {
        const std::string name = text::lower(e.path().filename().string());
        if (name.starts_with("stanpl40.") || name.starts_with("stanpl41."))
            fs::copy_file(e.path(), folder / name);
        if (name.starts_with("stanpl41.") || name.starts_with("stanpl51."))
            figures.push_back(e.path());
    }
    for (const fs::path& f : figures)
        fs::remove(f);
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
        const fs::path data = p_.own_data_folder(TARNOK_PROGRAM);
        ASSERT_FALSE(data.empty()) << "no data folder installed";
        delivery(data, root_ / "levering");
        ASSERT_TRUE(fs::exists(root_ / "levering" / "stanpl41.dbf")) << "no figures installed";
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

    // The long name the delivery gives index code `code`.
    std::string delivered_name(const std::string& code)
    {
        xbase::open_options o;
        o.read_only = true;
        auto codes = xbase::table::open(root_ / "levering" / "stanpl40.dbf", o);
        for (codes->go_top(); !codes->eof(); codes->skip())
            if (text::alltrim(codes->get("indexcode").as_string()) == code)
                return text::rtrim(codes->get("lang").as_string());
        return "(no code " + code + ")";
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
    x_screen::type_into(QPoint(dx + 560, dy + 112), "15012024"); // "Datum aanbesteding:"
    x_screen::type_into(QPoint(dx + 560, dy + 140), "01022024"); // "Datum aanvang werk:"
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

    // The whole item 010030 booked on Monday 5 February 2024, in period 1.
    ASSERT_TRUE(book_day_report(p_, "05022024")) << "no day report through Ctrl+Insert";
    const QImage weekly = x_screen::settled();
    keep(weekly, "weekly");
    x_screen::click(985, 569); // the day's column, the last
    x_screen::type("80");
    x_screen::press({"Return"});
    keep(x_screen::changed_from(weekly, QRect(900, 560, 120, 18), 0.002, 60000), "booked");

    // Period 1 fixed from the progress statement's preview.
    words_of(5, "termijnstaat", true);

    // The settlement of risk period 1: the delivered product's name and figures, the share
    // of 10.000,00 over the contract sum of 100.000,00 (0,1000), the period's 100.000,00.
    const std::string settled = words_of(13, "risicoregeling", false);
    EXPECT_NE(settled.find("01 " + delivered_name("01")), std::string::npos) << settled;
    EXPECT_NE(settled.find("100,8 - 100,0"), std::string::npos) << settled;
    const auto line_of = [&](const std::string& start) {
        const std::size_t at = settled.find(start);
        return at == std::string::npos ? std::string()
                                       : settled.substr(at, settled.find('\n', at) - at);
    };
    EXPECT_TRUE(text::rtrim(line_of("29-01-2024 - 31-01-2024 :")).ends_with(" 0,00")) << settled;
    const std::string month = line_of("01-02-2024 - 25-02-2024 :");
    for (const char* word : {"0,1000", "100.000,00", "71,43"})
        EXPECT_NE(month.find(word), std::string::npos) << word << " in\n" << settled;
    const std::string total = text::rtrim(line_of("Totaal te verrekenen"));
    EXPECT_NE(total.find("EUR"), std::string::npos) << settled;
    EXPECT_TRUE(total.ends_with(" 71,43")) << settled;
    EXPECT_EQ(p_.end(), 0);
}

} // namespace
