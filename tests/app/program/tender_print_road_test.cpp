// The tender documents and the error report in the shipped program as a user meets them:
// on the sample document with a tender form, a cover and tenderer A "Bouw {Noord} \ Zn",
// the estimate's "Bestand" › "Afdrukvoorbeeld" › "Inschrijvingsstaat...", with
// "Inschrijvingsbiljet afdrukken" ticked, "Afdrukken" (the check's message answered)
// previews a drawn page, whose "PDF" holds the filled form: A's name as typed and the sum;
// in the bestek, "Foutrapport..." previews a drawn page, whose PDF lists the empty fill-in
// first. A schedule of extra and less work made with "Nieuw..." from its template prints
// its tender schedule in two amount columns with their totals and balance.

#include "print_road.h"
#include "real_program.h"
#include "x_screen.h"

#include "../../platform/printsurface/pdf_tools.h"
#include "document/settings_rows.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const tenderer = "Bouw {Noord} \\ Zn";

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/tender-%2.png").arg(folder, name));
}

std::string rich(const std::string& body)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 " + body + "\\par}";
}

// The sample document with a cover, a tender form, tenderer A and an item whose fill-in is
// left empty, ahead of the sample's own items.
void with_tender_rows(const fs::path& document)
{
    xbase::session s;
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    xbase::table& t = s.open(document, "doc", o);
    auto add = [&](const std::string& part, const std::string& ind, double regelnr,
                   const std::string& plain, const std::string& stored,
                   const std::string& unit = "") {
        t.append_blank();
        t.set("bestekdeel", xbase::value(part));
        t.set("indicatief", xbase::value(ind));
        t.set("regelnr", xbase::value(regelnr));
        t.set("tekst", xbase::value(plain));
        t.set("tekstrtf", xbase::value(stored));
        if (!unit.empty()) t.set("eenheid", xbase::value(unit));
    };
    // A price for the sample's first document tariff and a tender amount for its item.
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string part = text::alltrim(t.get("bestekdeel").as_string());
        const std::string ind = text::rtrim(t.get("indicatief").as_string());
        if (part == "80" && ind == "00010000") t.set("prijs", xbase::value(50.0));
        if (part == "23" && ind == "01001000" && t.get("regelnr").as_number() == 0)
            t.set("calcbedrag", xbase::value(1234.5));
    }
    // Tenderer A in the settings records the properties dialog writes.
    for (const auto& [key, value] : {std::pair{"02010001", tenderer}, {"02010005", "Assen"}}) {
        tarnok::document::ensure_settings_row(t, key);
        t.set("tekst", xbase::value(std::string(value)));
    }
    add("39", "", 1, "titel 39", "titel 39");
    add("39", "01    01", 1, "VOORBLAD STAAT", rich("VOORBLAD STAAT"));
    add("39", "01    02", 1, "A) ......", rich("A) ......"), "1)");
    add("40", "", 1, "titel 40", "titel 40");
    add("40", "01    01", 1, "INSCHRIJVINGSBILJET", rich("\\b INSCHRIJVINGSBILJET\\b0"));
    add("40", "01    02", 1, "A) ......", rich("A) ..........."), "1)");
    add("40", "01    03", 1, "gevestigd te ....", rich("gevestigd te ......."), "2)");
    add("40", "01    04", 1, "Aannemingssom ....", rich("Aannemingssom ..........."), "4)");
    for (double line : {0.0, 1.0}) {
        add("23", "00501000", line, "Blanko {  } stuks", rich("Blanko \\{  \\} stuks"), "m2");
        t.set("hoeveelhd", xbase::value(5.0));
        t.set("code_hvh", xbase::value("N"));
    }
    t.flush();
}

// The dark pixels inside a rectangle of the screen: text drawn there.
long ink_in(const QImage& img, const QRect& r)
{
    long dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 110) ++dark;
    return dark;
}

class tender_print_road : public sample_document_road
{
protected:
    void SetUp() override
    {
        sample_document_road::SetUp();
        with_tender_rows(document_);
    }

    // The preview of the entry `down` of the view's print menu: judged from its pixels, and
    // saved through its "PDF" button; the first page's text.
    std::string preview_and_save(real_program& p, unsigned long main, int down, const char* name,
                                 bool with_form = false)
    {
        x_keyboard::focus(main);
        print_preview_entry(down);
        if (!p.window_shown("Afdrukinstellingen")) return "no print dialog";
        if (with_form) {
            // "Inschrijvingsbiljet afdrukken", the second box of the first tab, ticked; it
            // shows more ink than the unticked box two rows below it.
            QThread::msleep(1500);
            const QRect d =
                x_screen::geometry_of(x_screen::window_of(p.pid(), "Afdrukinstellingen", 5000));
            const QRect box(d.left() + 23, d.top() + 75, 12, 12);
            const QRect unticked = box.translated(0, 52);
            for (int i = 0; i < 3 && ink_in(x_screen::settled(), box) <=
                                         ink_in(x_screen::settled(), unticked) + 5;
                 ++i) {
                x_screen::click(box.center().x(), box.center().y());
                QThread::msleep(800);
            }
            const QImage ticked = x_screen::settled();
            EXPECT_GT(ink_in(ticked, box), ink_in(ticked, unticked) + 5)
                << "the box shows its tick";
        }
        keep(x_screen::settled(), (std::string(name) + "-dialog").c_str());
        x_screen::press({"Return"}); // "Afdrukken"
        // The estimate's check before the tender documents tells of a large gap between
        // cost and tender price in a message ("Tarnok"), answered with OK.
        for (int i = 0; i < 5; ++i) {
            unsigned long message = 0;
            eventually(
                [&] {
                    message = x_screen::window_titled(p.pid(), "Tarnok", 0);
                    return message || x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 0);
                },
                60000);
            if (!message) break;
            keep(x_screen::settled(), (std::string(name) + "-message").c_str());
            x_keyboard::focus(message);
            x_screen::press({"Return"});
            ++messages_;
            QThread::msleep(1000);
        }
        if (!p.window_shown("Afdrukvoorbeeld")) {
            keep(x_screen::settled(), (std::string(name) + "-no-preview").c_str());
            return "no preview";
        }
        const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 5000);
        const QRect at = x_screen::geometry_of(preview);
        QThread::msleep(1500);
        const QImage shown = x_screen::settled();
        keep(shown, (std::string(name) + "-preview").c_str());
        const QRect page =
            preview_page(shown, QRect(at.left(), at.top() + 45, at.width(), at.height() - 70));
        EXPECT_GT(page.height(), page.width()) << name << ": a portrait page";
        EXPECT_GT(page.height(), 200) << name << ": a page is shown";
        EXPECT_GT(ink_in(shown, page.adjusted(2, 2, -2, -2)), 30) << name << ": text drawn on it";

        if (!click_preview_button(shown, at, "PDF")) return "no \"PDF\"";
        if (!p.window_shown("Afdruk opslaan als pdf-bestand")) return "no save dialog";
        p.answer_file_dialog("Afdruk opslaan als pdf-bestand",
                             work_ / (std::string(name) + ".pdf"));
        fs::path pdf;
        const bool written = eventually(
            [&] {
                for (const auto& e : fs::directory_iterator(work_))
                    if (text::upper(e.path().filename().string()) ==
                            text::upper(std::string(name) + ".pdf") &&
                        fs::file_size(e.path()) > 0)
                        pdf = e.path();
                return !pdf.empty();
            },
            10000);
        QThread::msleep(500);
        const std::string first = written ? pdf_tools::run("pdftotext -layout -f 1 -l 1 " +
                                                           pdf_tools::quoted(pdf.string()) + " -")
                                          : "no PDF";
        x_keyboard::focus(preview);
        x_screen::press({"Escape"});
        EXPECT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
        EXPECT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
        return first;
    }
    int messages_ = 0;
};

TEST_F(tender_print_road, tender_documents_in_the_estimate_and_the_error_report_in_the_bestek)
{
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 5000);
    ASSERT_NE(main, 0u);
    x_keyboard::focus(main);
    p.menu_item(2, 1); // "Beeld" › "Calculatie"
    QThread::msleep(2000);

    const std::string tender = preview_and_save(p, main, 0, "inschrijving", true);
    EXPECT_NE(tender.find("INSCHRIJVINGSBILJET"), std::string::npos)
        << "the form first: " << tender;
    EXPECT_NE(tender.find(std::string("A) ") + tenderer), std::string::npos)
        << "tenderer A as typed on the first page: " << tender;
    EXPECT_NE(tender.find("EUR "), std::string::npos) << "the sum filled in: " << tender;
    EXPECT_NE(tender.find("EUR 1.234,50"), std::string::npos)
        << "the tender amount of 010010 as the sum: " << tender;
    EXPECT_EQ(messages_, 1) << "the check told of 010010's cost of 2,000 against 1,234.50";
    EXPECT_EQ(tender.find("....."), std::string::npos) << "no dotted line left: " << tender;

    x_keyboard::focus(main);
    p.menu_item(2, 0); // "Beeld" › "Bestek"
    QThread::msleep(2000);
    messages_ = 0;
    const std::string errors = preview_and_save(p, main, 3, "foutrapport");
    EXPECT_EQ(messages_, 0);
    EXPECT_NE(errors.find("Foutrapport"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Invultekst ontbreekt"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Blanko"), std::string::npos) << errors;

    x_keyboard::focus(main);
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.end(), 0);
}

// A schedule of extra and less work made with "Nieuw..." from its standard template (the
// second of the page "RAW 2015"): its "Inschrijvingsstaat..." prints the extra and the
// less work in two amount columns and closes with their totals and balance.
TEST_F(tender_print_road, a_new_schedule_of_extra_and_less_work_prints_both_columns_and_balance)
{
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work_));
    const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 5000);
    ASSERT_NE(main, 0u);
    x_keyboard::focus(main);
    p.menu_item(0, 0); // "Nieuw..."
    ASSERT_TRUE(p.window_shown("Nieuw bestek")) << "no template chooser";
    keep(x_screen::settled(), "new-chooser");
    // Its second template, under "2015 bestek", and "OK".
    const QRect chooser =
        x_screen::geometry_of(x_screen::window_of(p.pid(), "Nieuw bestek", 5000));
    x_screen::click(chooser.x() + 130, chooser.y() + 75);
    keep(x_screen::settled(), "new-chosen");
    x_screen::click(chooser.x() + 337, chooser.y() + 303);
    ASSERT_TRUE(gone(p.pid(), "Nieuw bestek"));
    QThread::msleep(3000);
    keep(x_screen::settled(), "new-schedule");
    EXPECT_NE(p.main_title().indexOf("staat van meer- en minderwerk"), -1)
        << p.main_title().toStdString();

    const std::string cover = preview_and_save(p, main, 1, "staat");
    EXPECT_NE(cover.find("Voorblad van de inschrijvingsstaat"), std::string::npos) << cover;
    const std::string schedule = pdf_tools::run(
        "pdftotext -layout " + pdf_tools::quoted((work_ / "staat.pdf").string()) + " -");
    for (const char* w :
         {"MEERWERK", "MINDERWERK", "TOTAAL AAN MEER/MINDER WERK", "SALDO AAN MEER/MINDER WERK"})
        EXPECT_NE(schedule.find(w), std::string::npos) << w << "\n" << schedule;
    x_keyboard::focus(main);
    EXPECT_TRUE(p.running());
    p.menu_item(0, -1); // "Afsluiten", the new document not saved
    p.decline_save_question(5000);
    EXPECT_EQ(p.exit_code(), 0);
}

} // namespace
