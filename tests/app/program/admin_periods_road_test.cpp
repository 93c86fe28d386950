// The progress statement of the shipped program as a user prints it, on a document whose
// work started about fourteen weeks ago in periods of four weeks (five periods up to
// today): "Bestand" › "Afdrukvoorbeeld" › "Termijnstaat..." offers the first period not yet
// fixed, or the last when all are; "PDF" in the preview asks to fix a new period and writes
// a concept, and writes a fixed one as a copy; a period's stored cover text comes with it;
// a closed administration, read-only, refuses a new period. A period fixed from the
// preview is saved with the document: the preview closes, the program lives on, and the
// next run prints it as a copy.
// Judged from the PDF's words.

#include "made_administration.h"
#include "print_road.h"
#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "../../platform/printsurface/pdf_tools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct period_case
{
    const char* name;
    int fixed;           // periods fixed before, of the five
    int offered;         // the period the dialog offers
    bool asks;           // whether "PDF" asks to fix it
    const char* mark;    // beside the heading
    std::string cover;   // the offered period's cover text
    bool closed = false; // the administration closed: the document is read-only
    bool fixes = false;  // "Definitief" at the question instead of "Concept"
};

class admin_periods_road : public ::testing::TestWithParam<period_case>
{
protected:
    void SetUp() override
    {
        ensure_core_application();
        ASSERT_TRUE(dir_.isValid());
        work_ = fs::path(dir_.path().toStdString()) / "work";
        document_ = sample_document_in(work_);
        const text::date today = text::date::today();
        const text::date start = today - 100;
        text::date monday = start;
        for (int n = 1; n <= 7; ++n)
            if ((start + n).dow() == 2) monday = start + n - 7;
        // Made an administration through its properties: work started 100 days ago in
        // periods of four weeks, the day report of its first day, the first periods fixed
        // as "Definitief" fixes them, and a closed one closed through its properties.
        const period_case& c = GetParam();
        made_administration m(document_, SAMPLE_DATA_DIR);
        ASSERT_TRUE(m.properties(2, [&](tarnok::admin_info& i) {
            i.aanvang = start;
            i.weken = 4;
        }));
        ASSERT_TRUE(m.day_report(start, "Start van het werk"));
        for (int n = 1; n <= c.fixed; ++n) {
            const text::date from = monday + 28 * (n - 1);
            ASSERT_EQ(m.fix_period(n, std::min(from + 29, today), from, from + 27), 1)
                << "period " << n;
        }
        if (!c.cover.empty()) m.period_cover(c.offered, c.cover);
        if (c.closed) {
            ASSERT_TRUE(m.properties(3));
        }
        m.report_date(today);
    }

    void keep(const QImage& shot, const std::string& name)
    {
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            shot.save(QString("%1/periods-%2-%3.png")
                          .arg(folder, GetParam().name, QString::fromStdString(name)));
    }

    // From the shown dialog's answer to the preview's "PDF" written as `name`: its words.
    // `asks`: the fixing question comes, answered "Definitief" when `fixes`.
    std::string preview_to_pdf(real_program& p, const char* name, bool asks, bool fixes)
    {
        // A difference between the document and a fixed period is told before the preview.
        const bool shown = eventually(
            [&] {
                if (x_screen::window_of(p.pid(), "Termijnstaat", 0)) x_screen::press({"Return"});
                return x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 0) != 0;
            },
            60000);
        EXPECT_TRUE(shown) << "no preview";
        if (!shown) return {};
        const QRect rect =
            x_screen::geometry_of(x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 0));
        const QImage preview = x_screen::settled();
        keep(preview, std::string("preview-") + name);
        EXPECT_TRUE(click_preview_button(preview, rect, "PDF"));
        EXPECT_TRUE(p.window_shown("Afdruk opslaan als pdf-bestand", 120000));
        p.answer_file_dialog("Afdruk opslaan als pdf-bestand", work_ / name);
        if (asks) {
            EXPECT_TRUE(p.keyboard_in("Termijn definitief maken")) << "fixing not asked";
            if (!fixes) x_screen::press({"Tab"}); // from "Definitief" to "Concept"
            x_screen::press({"space"});
        } else {
            EXPECT_FALSE(p.window_shown("Termijn definitief maken", 3000))
                << "a fixed period asked";
        }
        const fs::path pdf = written_file(work_, name, 120000);
        keep(x_screen::settled(), std::string("pdf-") + name);
        EXPECT_FALSE(pdf.empty()) << "no PDF written";
        if (pdf.empty()) return {};
        // Its title stands in it once it is written to its end.
        eventually([&] { return !pdf_tools::info(pdf.string())["Title"].empty(); }, 60000);
        EXPECT_EQ(pdf_tools::info(pdf.string())["Title"], "Termijnstaat")
            << "titled as the preview";
        return pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(pdf.string()) + " -");
    }

    QTemporaryDir dir_;
    fs::path work_, document_;
};

TEST_P(admin_periods_road, the_offered_period_goes_to_a_pdf_with_its_mark)
{
    const period_case& c = GetParam();
    real_program p(fs::path(dir_.path().toStdString()) / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    print_preview_entry(5); // "Termijnstaat..."
    ASSERT_TRUE(p.keyboard_in("Afdrukinstellingen")) << "the dialog opens";
    keep(x_screen::settled(), "dialog");
    x_screen::press({"Return"});
    if (c.closed) {
        // "Er kunnen geen nieuwe termijnen aangemaakt worden.", and the dialog stays.
        EXPECT_TRUE(p.window_shown("Termijn", 120000)) << "the read-only refusal";
        keep(x_screen::settled(), "refused");
        EXPECT_TRUE(p.keyboard_in("Termijn"));
        x_screen::press({"Return"});
        EXPECT_FALSE(p.window_shown("Afdrukvoorbeeld", 3000)) << "a new period was printed";
        EXPECT_TRUE(p.window_shown("Afdrukinstellingen", 120000));
        EXPECT_TRUE(p.take_keyboard("Afdrukinstellingen"));
        x_screen::press({"Escape"});
        EXPECT_TRUE(gone(p.pid(), "Afdrukinstellingen")) << "the dialog stays";
        EXPECT_EQ(p.end(), 0);
        return;
    }
    const std::string words = preview_to_pdf(p, "termijn.pdf", c.asks, c.fixes);
    const std::string heading = "Termijn " + std::to_string(c.offered);
    EXPECT_NE(words.find(heading), std::string::npos) << words.substr(0, 1500);
    EXPECT_EQ(words.find("Termijn " + std::to_string(c.offered + 1) + " "), std::string::npos);
    EXPECT_NE(words.find(c.mark), std::string::npos) << words.substr(0, 1500);
    if (!c.cover.empty()) {
        EXPECT_NE(words.find(c.cover), std::string::npos) << words.substr(0, 3000);
    }
    // Numbered pages, the amount to be claimed and both signature blocks.
    for (const char* w : {"Bladnr. 1 van", "Totaal te declareren bedrag",
                          "VOOR AKKOORD NAMENS DE AANNEMER:", "Handtekening uitvoerder",
                          "VOOR AKKOORD NAMENS DE OPDRACHTGEVER:", "Handtekening toezichthouder"})
        EXPECT_NE(words.find(w), std::string::npos) << w << "\n" << words;

    x_keyboard::focus(x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000));
    x_screen::press({"Escape"});
    EXPECT_TRUE(eventually([&] { return x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 0) == 0; },
                           60000));
    EXPECT_TRUE(p.running()) << "the program died closing the preview";
    EXPECT_EQ(p.end(), 0);
    if (!c.fixes || HasFailure()) return;

    // The fixed period was saved with the document: the last, now printed as a copy.
    real_program again(fs::path(dir_.path().toStdString()) / "run2");
    ASSERT_TRUE(again.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
    ASSERT_TRUE(again.document_shown("voorbeeld"));
    x_keyboard::focus(x_screen::window_of(again.pid(), "Z&P Tarnok", 120000));
    print_preview_entry(5);
    ASSERT_TRUE(again.keyboard_in("Afdrukinstellingen")) << "the dialog opens again";
    x_screen::press({"Return"});
    const std::string copy = preview_to_pdf(again, "kopie.pdf", false, false);
    EXPECT_NE(copy.find(heading), std::string::npos) << copy.substr(0, 1500);
    EXPECT_NE(copy.find("(KOPIE)"), std::string::npos) << copy.substr(0, 1500);
    x_keyboard::focus(x_screen::window_of(again.pid(), "Afdrukvoorbeeld", 120000));
    x_screen::press({"Escape"});
    // The menu's "Afsluiten" is out of reach while the preview is still up.
    EXPECT_TRUE(eventually(
        [&] { return x_screen::window_of(again.pid(), "Afdrukvoorbeeld", 0) == 0; }, 60000));
    EXPECT_EQ(again.end(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    cases, admin_periods_road,
    ::testing::Values(period_case{"none_fixed", 0, 1, true, "(CONCEPT)", ""},
                      period_case{"one_fixed", 1, 2, true, "(CONCEPT)", ""},
                      period_case{"two_fixed", 2, 3, true, "(CONCEPT)", ""},
                      period_case{"three_fixed", 3, 4, true, "(CONCEPT)",
                                  "Voorblad bij de vierde termijn"},
                      period_case{"all_fixed", 5, 5, false, "(KOPIE)", ""},
                      period_case{"closed", 3, 4, false, "", "", true},
                      period_case{"last_fixed", 4, 5, true, "", "", false, true}),
    [](const ::testing::TestParamInfo<period_case>& i) { return std::string(i.param.name); });

} // namespace
