// The final print of a statement from the preview: fixed through the dialog's
// administration, every page marked as a copy or a concept beside the heading or the mark's
// place cleared, and nothing fixed when the printer or the file is not chosen.

#include "statement_fixture.h"

#include "document/admi.h"
#include "print/dialog/preview_run.h"
#include "print/dialog/report_builders.h"
#include "reports/admin/admi_report.h"
#include "tests/platform/printsurface/pdf_tools.h"
#include "tests/platform/rtf/gui_app.h"
#include "tests/print/engine/host_double.h"
#include "tests/visi/loopback_service.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <cmath>
#include <deque>
#include <fstream>
#include <sstream>

namespace tarnok {
namespace {

namespace fs = std::filesystem;

// The sample's administration behind the print dialog, with a progress statement prepared
// in its preview and drawn by the administration's report builders: "Definitief" of the
// fixing window answers as `made->fixing_answer` says.
struct final_print : statement_fixture
{
    // `folder()` belongs to the base fixture, which is constructed before this member is
    // initialised.
    fs::path out = folder();
    // A `viewpro_run` keeps working with these options after it is made: a test can change a field
    // between two prints of one run and the next print follows it. They are members so that they
    // outlive the runs.
    settings options;
    report_cells cells;
    print_rows rows;
    report_context run;
    // Declared before `builder`, which is initialised with it; members are initialised in order of
    // declaration.
    no_report_builders others;
    admi_report_builders builder{others};
    host_double host;
    // What the callbacks of `env()` answer. With `dialog_open` false the run gets no
    // administration, and with `printer_chosen` false the printer dialog counts as cancelled.
    bool dialog_open = true, printer_chosen = true;
    // File names for the PDF dialog, used from the front. An empty list stands for a cancelled
    // dialog.
    std::vector<std::string> files;
    int printed = 0;

    // The dialog's preview of `kind` on period `n`, which leaves the administration holding
    // the period's figures, and the options, rows and run values the dialog hands the
    // preview.
    void previewed(const std::string& kind = "termijnstaat", int n = 1)
    {
        // A failed ASSERT in this helper returns from the helper only, and the test that called it
        // runs on with the failure recorded.
        copy_again();
        statement_print p = opened();
        ASSERT_TRUE(p.open(kind)) << kind;
        if (kind == "termijnstaat") p.choose_period(n);
        // Emptied first, so that nothing of an earlier preview is left in what `prepare` fills.
        run = {};
        rows = {};
        ASSERT_TRUE(p.prepare(kind, print_view::preview, run, rows)) << kind;
        // The prepared options replace `options` as a whole. Duplex and the two side margins are
        // saved around that, so a test can set them before it calls `previewed`; other fields have
        // to be set afterwards.
        const settings kept = options;
        options = o;
        options.preview = true;
        options.dubbelzijdig = kept.dubbelzijdig;
        options.margelinks = kept.margelinks;
        options.margerechts = kept.margerechts;
    }
    // 0 as long as no period has been fixed. A concept leaves it at 0 as well.
    int last_fixed() { return made->administration().getlaatstetermijn("docadmi"); }

    void SetUp() override
    {
        statement_fixture::SetUp();
        ensure_gui_app();
        ASSERT_TRUE(made->day_report(text::date::from_ymd(2012, 10, 3), "Aanvang werk"));
        // Set before `previewed`, which carries it over into the new options.
        options.dubbelzijdig = 0;
        previewed();
        host.v.besteknummer = "B-2026-01";
    }
    // Takes `run` as it is at the time of the call, so `previewed` has to come before it.
    viewpro_env env()
    {
        viewpro_env e;
        e.builders = &builder;
        e.host = &host;
        e.temp_folder = out;
        e.context = run;
        // Asked through a callback, so the answer follows `dialog_open` at that moment.
        e.statement_admi = [this]() -> admi* {
            return dialog_open ? &made->administration() : nullptr;
        };
        e.ask_printer = [this] { return printer_chosen; };
        e.ask_pdf_file = [this] {
            std::string f = files.empty() ? std::string() : files.front();
            if (!files.empty()) files.erase(files.begin());
            return f;
        };
        return e;
    }
    // Replaces the printing step of this one run, so no printer is needed. `printed` counts print
    // jobs and not pages. The replacement belongs to the run's own job, so each run that may print
    // needs its own call.
    void printer(viewpro_run& r)
    {
        r.job().printcontrol.vsprint.print_pages = [this](int, int) {
            ++printed;
            return printsurface::print_outcome::printed;
        };
    }
    // Finds runs whose whole text equals `t`, not those that merely contain it. The pointers lead
    // into the page's operations, so collect them again after something more has been drawn.
    static std::vector<const printsurface::text_run*> texts(const printsurface::page& p,
                                                            const std::string& t)
    {
        std::vector<const printsurface::text_run*> out;
        for (const auto& op : p.operations)
            if (const auto* run = std::get_if<printsurface::text_run>(&op))
                if (run->text == t) out.push_back(run);
        return out;
    }
    // Collects only filled rectangles in plain white, which leaves lines, frames and shaded areas
    // out.
    static std::vector<const printsurface::rectangle*> white_boxes(const printsurface::page& p)
    {
        std::vector<const printsurface::rectangle*> out;
        for (const auto& op : p.operations)
            if (const auto* r = std::get_if<printsurface::rectangle>(&op))
                if (r->filled && r->fill == 0xFFFFFF) out.push_back(r);
        return out;
    }
};

} // namespace

TEST_F(final_print, a_concept_then_definitive_in_one_preview_leaves_a_white_box)
{
    // The fixing window answers -1 for a concept and 1 for definitive.
    made->fixing_answer(-1);
    viewpro_run r(env(), options, cells, rows);
    printer(r);
    ASSERT_TRUE(r.start(3, "Termijnstaat"));
    r.afdrukken();
    // A reference and not a copy: the same `pages` is looked at again after the second print and
    // then has to show what that print drew.
    const auto& pages = r.job().printcontrol.vsprint.pages().pages();
    ASSERT_EQ(pages.size(), 4u) << "items, tail costs, amounts, signature";
    for (const auto& p : pages)
        EXPECT_EQ(texts(p, "(CONCEPT)").size(), 1u);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(r.fixed_answer, -1);
    EXPECT_EQ(last_fixed(), 0) << "a concept";

    // The second print uses the same run, so its pages already carry the mark. The mark stays
    // among the operations and a white box is drawn for it, which is why both are expected below.
    made->fixing_answer(1);
    r.afdrukken();
    EXPECT_EQ(r.fixed_answer, 1);
    EXPECT_EQ(last_fixed(), 1);
    EXPECT_EQ(printed, 2);
    EXPECT_TRUE(r.termijndefinitief);
    vsview& s = r.job().printcontrol;
    // Widths and heights are measured in the current font, so bold 11 has to be set before
    // measuring. The expected box is as wide as the mark with eight more letters X.
    s.fontbold(true);
    s.fontsize(11);
    const double cover = s.gettextw("(CONCEPT)XXXXXXXX");
    for (const auto& p : pages) {
        const auto mark = texts(p, "(CONCEPT)");
        const auto boxes = white_boxes(p);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NEAR(boxes[0]->x1, mark[0]->x, 1) << "the box starts on the mark";
        EXPECT_NEAR(boxes[0]->x2 - boxes[0]->x1, cover, 1) << "and covers it whole";
        // The height is checked as a minimum: the box has to reach at least the bottom of the
        // mark's line, with 1 unit of tolerance.
        EXPECT_GE(boxes[0]->y2, mark[0]->y + s.textheight() - 1);
    }
}

TEST_F(final_print, the_document_window_is_repainted_when_a_fixed_statement_s_preview_ends)
{
    struct repaint_case
    {
        const char* why;
        std::string afdruk;
        bool printer;
        int repaints;
    };
    // The order counts. The first case fixes period 1, and the later ones expect that period still
    // to be the last one fixed.
    const repaint_case cases[] = {
        {"a progress statement fixed", "termijn", true, 1},
        {"nothing fixed: the printer was not chosen", "termijn", false, 0},
        {"a settlement statement fixed", "afrekenstaat", true, 0},
    };
    // `repaints` starts at 0 for each case, while the administration is carried along from case to
    // case.
    for (const repaint_case& c : cases) {
        options.afdruk = c.afdruk;
        printer_chosen = c.printer;
        made->fixing_answer(1);
        int repaints = 0;
        viewpro_env e = env();
        e.repaint_document = [&repaints] { ++repaints; };
        {
            // The inner scope ends the preview. The repaint is expected when the run is destroyed,
            // so it is counted once inside the scope, as 0, and once after it.
            viewpro_run r(std::move(e), options, cells, rows);
            printer(r);
            r.start(3, "Termijnstaat");
            r.afdrukken();
            EXPECT_EQ(repaints, 0) << c.why << ": not while the preview is open";
        }
        EXPECT_EQ(repaints, c.repaints) << c.why;
        EXPECT_EQ(last_fixed(), 1) << c.why << ": fixed by the first";
    }
}

TEST_F(final_print, a_copy_stands_beside_the_heading_at_the_width_of_period_99)
{
    // Duplex with unequal margins, 2.5 and 1, makes odd and even pages differ. `previewed` keeps
    // these three values.
    options.dubbelzijdig = 1;
    options.margelinks = 2.5;
    options.margerechts = 1;
    // Period 1 is fixed first and then previewed again, so the run below starts on a statement
    // that is already definitive.
    print_and_fix(1);
    previewed();
    files = {(out / "kopie.pdf").string()};
    viewpro_run r(env(), options, cells, rows);
    ASSERT_TRUE(r.start(3, "Termijnstaat"));
    r.pdf();
    EXPECT_EQ(r.fixed_answer, 0) << "fixed before: a copy";
    EXPECT_EQ(pdf_tools::info((out / "kopie.pdf").string())["Title"], "Termijnstaat")
        << "the toolbar's PDF titled as the preview";
    const auto boxes = pdf_tools::words((out / "kopie.pdf").string());
    // Returns the first box with this word on the page. A missing word is recorded as a failure
    // and gives an empty box, so the remaining checks still run.
    auto find = [&](int page, const std::string& word) {
        for (const auto& b : boxes)
            if (b.page == page && b.text == word) return b;
        ADD_FAILURE() << word << " on page " << page;
        return pdf_tools::word_box{};
    };
    vsview& s = r.job().printcontrol;
    s.fontbold(true);
    s.fontsize(11);
    // The measured widths are in twentieths of a point and the PDF's boxes in points. Subtracting
    // "9" from "99" leaves the advance of one digit: a difference of 120, for example, would be 6
    // points.
    const double digit = (s.gettextw("99") - s.gettextw("9")) / 20.0; // points
    // Odd page: after the heading, one digit's width beyond the real number.
    const auto termijn1 = find(1, "Termijn"), mark1 = find(1, "(KOPIE)");
    // Looks for the leftmost word to the right of "Termijn" on the same line, allowing 1 point of
    // difference in height. The starting value of 1e9 makes the first match count as nearer.
    pdf_tools::word_box number;
    number.x_min = 1e9;
    for (const auto& b : boxes)
        if (b.page == 1 && std::abs(b.y_min - termijn1.y_min) < 1 && b.x_min > termijn1.x_max &&
            b.x_min < number.x_min)
            number = b;
    EXPECT_EQ(number.text, "1") << "the period's number";
    // The place is reckoned for a number of two digits and the real one has one digit, so a gap of
    // about one digit remains. Half a digit is asked for, to leave room for rounding.
    EXPECT_GT(mark1.x_min, number.x_max + digit * 0.5);
    EXPECT_NEAR(mark1.y_min, termijn1.y_min, 1) << "on the heading's line";
    // Even page: just before the right-aligned heading.
    const auto termijn2 = find(2, "Termijn"), mark2 = find(2, "(KOPIE)");
    EXPECT_LT(mark2.x_max, termijn2.x_min);
    // Keeps the mark close to the heading: its right edge may lie at most six digit widths before
    // it.
    EXPECT_GT(mark2.x_max, termijn2.x_min - 3 * digit * 2);
}

TEST_F(final_print, nothing_is_fixed_without_a_printer_a_file_or_an_open_dialog)
{
    // The fixing window would answer definitive, so only the cancelled dialogs or the closed print
    // dialog can keep the period from being fixed.
    made->fixing_answer(1);
    {
        // `files` is empty in this test, so the PDF dialog is cancelled as well and both ways out
        // of the preview are covered.
        printer_chosen = false;
        viewpro_run r(env(), options, cells, rows);
        printer(r);
        ASSERT_TRUE(r.start(3, "Termijnstaat"));
        r.afdrukken();
        r.pdf(); // the file dialog cancelled
        EXPECT_EQ(last_fixed(), 0);
        EXPECT_EQ(printed, 0);
        EXPECT_FALSE(r.termijndefinitief);
    }
    {
        // The printer is chosen again here, so that the missing administration is the only thing
        // that can stop the print. The preview itself still opens without it.
        printer_chosen = true;
        dialog_open = false;
        viewpro_run r(env(), options, cells, rows);
        printer(r);
        ASSERT_TRUE(r.start(3, "Termijnstaat"));
        r.afdrukken();
        EXPECT_EQ(last_fixed(), 0);
        EXPECT_EQ(printed, 0) << "no print dialog open: nothing happens";
    }
}

TEST_F(final_print, a_prognosis_is_printed_as_any_report)
{
    // Set before the preview is prepared. The same day comes back at the end as the date of the
    // final account, "05-02-2013".
    made->today_is(text::date::from_ymd(2013, 2, 5));
    previewed("afrekenstaat");
    ASSERT_EQ(options.afdruk, "afreken");
    // Changed after `previewed`, which replaces the options and would drop it.
    options.a_verwachting = 1;
    viewpro_run r(env(), options, cells, rows);
    printer(r);
    ASSERT_TRUE(r.start(3, "Afrekenstaat"));
    r.afdrukken();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(made->settings().a_afrekenstaat, "") << "a prognosis fixes nothing";
    // The same run prints again and now fixes the account, because it reads this option at the
    // moment of printing.
    options.a_verwachting = 0;
    r.afdrukken();
    EXPECT_EQ(r.fixed_answer, 1);
    EXPECT_EQ(made->settings().a_afrekenstaat, "05-02-2013") << "the final account fixed";
}

} // namespace tarnok

namespace tarnok {

TEST_F(final_print, attached_documents_reach_the_bestek_in_order_after_a_print_only)
{
    options.afdruk = "week";
    // The empty name in the middle is skipped, so two documents are expected from three entries,
    // in the order given.
    options.documenten = {"a.pdf", "", "b.doc"};
    std::vector<std::string> seen;
    int mailed = 0;
    viewpro_env e = env();
    e.verzenden = [&](const std::string&, const std::string&, const std::string&) { ++mailed; };
    // Each call becomes one line of text, so file, flag, printer and order are compared together.
    // The expected lines have no "registratie", so the flag has to be false.
    e.documentafdrukken = [&](const std::string& f, bool registratie, const std::string& printer) {
        seen.push_back(f + (registratie ? " registratie " : " ") + printer);
    };
    const std::vector<std::string> both = {"a.pdf Kantoor", "b.doc Kantoor"};
    struct view_case
    {
        const char* name;
        bool preview, pdf, mail;
        std::vector<std::string> expected;
    };
    // Without a preview `start` does the printing itself; with one, the documents have to wait for
    // `afdrukken`. The two PDF cases hand over no documents, and the mailed one sends one mail.
    for (const view_case& c : {view_case{"a print without preview", false, false, false, both},
                               view_case{"the preview's Afdrukken", true, false, false, both},
                               view_case{"a PDF", false, true, false, {}},
                               view_case{"a mailed PDF", false, false, true, {}}}) {
        seen.clear();
        mailed = 0;
        options.preview = c.preview;
        options.pdf = c.pdf;
        options.pdfzenden = c.mail;
        options.pdfbestand = (out / "week.pdf").string();
        viewpro_run r(e, options, cells, rows);
        printer(r);
        // Set before `start`, which already prints in the case without preview. The name has to
        // arrive with each document.
        r.job().printcontrol.device("Kantoor");
        r.start(3, "Weekrapport");
        if (c.preview) r.afdrukken();
        EXPECT_EQ(seen, c.expected) << c.name;
        EXPECT_EQ(mailed, c.mail ? 1 : 0) << c.name;
    }
}

} // namespace tarnok

// The preview's VISI upload of the statement against a loopback stand-in of the
// clipboard service (tests/visi/fixtures/statement_clipboard.py), through the service
// description and SOAP calls the program makes.
namespace tarnok {
namespace {

struct visi_upload_run : final_print
{
    // The name ends at the first bar and the rest is the password, so this is "jan" with the
    // password "ge|heim". The second bar shows that the password is not cut off.
    std::string login = "jan|ge|heim";
    // Log-in windows and messages go into one list, so a test also checks the order in which they
    // appear.
    std::vector<std::string> boxes, opened, remembered;

    viewpro_env upload_env(const std::string& url)
    {
        viewpro_env e = env();
        statement_upload_env& v = e.visi;
        v.login = [this](const std::string& name, const std::string&, const std::string& caption) {
            boxes.push_back("login " + name + " " + caption);
            return login;
        };
        // The name proposed in the first log-in window of a run.
        v.inlognaam = "oud";
        v.remember_name = [this](const std::string& n) { remembered.push_back(n); };
        v.visiurl = url;
        v.message = [this](const std::string& t, const std::string& title, int style) {
            // Recorded as title, style and text with bars between them, for example
            // "Visi|48|Klembord vol".
            boxes.push_back(title + "|" + std::to_string(style) + "|" + t);
        };
        v.open_address = [this](const std::string& a) { opened.push_back(a); };
        return e;
    }
    void SetUp() override
    {
        final_print::SetUp();
        // Set after the base `SetUp`, because `previewed` replaces the options there. The name of
        // the root element comes back in what the service receives.
        options.domdocument = "<raveRovoduda xmlns=\"urn:x\"><metaData/></raveRovoduda>";
    }
};

} // namespace

TEST_F(visi_upload_run, two_uploads_around_a_mark_send_one_pdf_of_all_pages)
{
    visi_test::statement_clipboard service("ge|heim", "OK, geplaatst");
    made->fixing_answer(-1);
    viewpro_run r(upload_env(service.url("/wsdl")), options, cells, rows);
    printer(r);
    ASSERT_TRUE(r.start(3, "Termijnstaat"));
    ASSERT_TRUE(r.visi_offered());
    // The first upload comes before the mark and the second after it. The PDF of the first is sent
    // again, so the pages in it are without "(CONCEPT)".
    r.visi();
    r.afdrukken(); // "(CONCEPT)" laid on the pages
    r.visi();
    const std::string placed =
        "Termijnstaat|64|De termijnstaat is op het klembord van Z&P Visi geplaatst.";
    EXPECT_EQ(boxes, (std::vector<std::string>{"login oud Inloggen Visi", placed,
                                               "login jan Inloggen Visi", placed}))
        << "the second upload proposes the name that worked";
    EXPECT_EQ(remembered, (std::vector<std::string>{"jan", "jan"}));
    const std::string log = service.log();
    EXPECT_NE(log.find("AuthenticateUser jan ok"), std::string::npos) << log;
    EXPECT_EQ(log.find("heim"), std::string::npos) << "the password is not logged: " << log;
    const auto sent = service.posts();
    ASSERT_EQ(sent.size(), 2u) << log;
    EXPECT_EQ(sent[0], sent[1]) << "the second upload sends the same attachment";
    // The post starts with the name, the root element and a 1. This prefix is 3 + 1 + 12 + 1 + 1 +
    // 1 = 19 characters long, so the attachment begins at index 19.
    ASSERT_EQ(sent[0].rfind("jan raveRovoduda 1 ", 0), 0u) << sent[0].substr(0, 80);
    // With this option Qt gives an empty array when the text is not valid base64, and the check
    // for "%PDF" then fails instead of passing on half a file.
    const QByteArray pdf = QByteArray::fromBase64(QByteArray::fromStdString(sent[0].substr(19)),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(pdf.startsWith("%PDF")) << pdf.left(40).toStdString();
    const fs::path file = out / "gepost.pdf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the PDF tools read it.
    std::ofstream(file, std::ios::binary).write(pdf.constData(), pdf.size());
    const auto info = pdf_tools::info(file.string());
    // `at` throws on a missing key. The count turns a missing entry into an empty string, and so
    // into an ordinary failed comparison.
    EXPECT_EQ(info.count("Pages") ? info.at("Pages") : "", "4");
    EXPECT_EQ(info.count("Subject") ? info.at("Subject") : "", "B-2026-01");
    const std::string words =
        pdf_tools::run("pdftotext " + pdf_tools::quoted(file.string()) + " -");
    EXPECT_NE(words.find("010010 Ontgraven van proefgrond"), std::string::npos) << words;
    EXPECT_EQ(words.find("(CONCEPT)"), std::string::npos) << "the pages as first previewed";
    // The only PDF left in the folder may be the one this test wrote itself; the upload has to
    // remove its own.
    for (const auto& e : fs::directory_iterator(out))
        EXPECT_EQ(e.path().extension() == ".pdf" && e.path() != file, false)
            << "left behind: " << e.path();
}

TEST_F(visi_upload_run, the_services_answers_and_failures_through_its_description)
{
    struct service_case
    {
        const char* name;
        std::string login, answer, path;
        std::vector<std::string> boxes, opened, remembered;
    };
    const std::string ask = "login oud Inloggen Visi";
    // An address in the answer is opened without a message, and other text is shown with style 48.
    // The name is remembered once the clipboard has given an answer, even an unexpected one, but
    // not after a refused log-in, an empty answer or a fault.
    for (const service_case& c : {
             service_case{"OK with more text",
                          "jan|ge|heim",
                          "OK",
                          "/wsdl",
                          {ask, "Termijnstaat|64|De termijnstaat is op het klembord van Z&P Visi "
                                "geplaatst."},
                          {},
                          {"jan"}},
             service_case{"an address",
                          "jan|ge|heim",
                          "https://visi.test/klembord?id=7",
                          "/wsdl",
                          {ask},
                          {"https://visi.test/klembord?id=7"},
                          {"jan"}},
             service_case{"a text that is no address",
                          "jan|ge|heim",
                          "rm -rf /",
                          "/wsdl",
                          {ask, "Visi|48|rm -rf /"},
                          {},
                          {"jan"}},
             service_case{"a refused log-in keeps the old name",
                          "jan|fout",
                          "OK",
                          "/wsdl",
                          {ask, "Visi|48|Het aanmelden is niet gelukt."},
                          {},
                          {}},
             service_case{"a name without password",
                          "jan",
                          "OK",
                          "/wsdl",
                          {ask, "Visi|48|Het aanmelden is niet gelukt."},
                          {},
                          {}},
             service_case{"an empty answer of the clipboard",
                          "jan|ge|heim",
                          "EMPTY",
                          "/wsdl",
                          {ask, "Visi|48|Het plaatsen op het klembord is niet gelukt."},
                          {},
                          {}},
             service_case{"a fault of the clipboard",
                          "jan|ge|heim",
                          "FAULT",
                          "/wsdl",
                          {ask, "Visi|48|Klembord vol"},
                          {},
                          {}},
             service_case{"no service description at the address",
                          "jan|ge|heim",
                          "OK",
                          "/geen",
                          {ask, "Visi|48|De webservice is niet bekend."},
                          {},
                          {}},
             service_case{"a cancelled log-in",
                          "",
                          "OK",
                          "/wsdl",
                          {ask, "Visi|48|Inloggegevens zijn niet ingevoerd."},
                          {},
                          {}},
         }) {
        // Each case gets its own service, declared before the run so that it is still there when
        // the run ends.
        visi_test::statement_clipboard service("ge|heim", c.answer);
        // The three lists belong to the fixture and would otherwise still hold the entries of the
        // previous case.
        boxes.clear();
        opened.clear();
        remembered.clear();
        login = c.login;
        // The path is part of the case: "/geen" reaches the running service at a place where it
        // offers no description.
        viewpro_run r(upload_env(service.url(c.path)), options, cells, rows);
        ASSERT_TRUE(r.start(3, "Termijnstaat"));
        r.visi();
        EXPECT_EQ(boxes, c.boxes) << c.name;
        EXPECT_EQ(opened, c.opened) << c.name;
        EXPECT_EQ(remembered, c.remembered) << c.name;
    }
    // No address set at all.
    boxes.clear();
    login = "jan|ge|heim";
    // With an empty address the log-in window still comes first, and the user then gets the same
    // message as for an address without a description.
    viewpro_run r(upload_env(""), options, cells, rows);
    ASSERT_TRUE(r.start(3, "Termijnstaat"));
    r.visi();
    EXPECT_EQ(boxes, (std::vector<std::string>{ask, "Visi|48|De webservice is niet bekend."}));
}

} // namespace tarnok
