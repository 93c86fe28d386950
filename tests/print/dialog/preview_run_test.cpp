// The preview's steps without its window: the outputs of each view, paging and zoom, the
// PDF of the preview onto names that can and cannot be replaced, and the voucher number.

#include "platform/printsurface/printing.h"
#include "platform/ui/scripted_prompter.h"
#include "print/dialog/preview_run.h"
#include "tests/platform/printsurface/pdf_tools.h"
#include "tests/platform/rtf/gui_app.h"
#include "tests/print/dialog/page_builder.h"
#include "tests/print/engine/host_double.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace tarnok {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that the bytes come back unaltered. A file that cannot be opened gives an
// empty string, so a match with non-empty text also proves that the file is there.
std::string contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The doubles and the records of one run. The environment made from it points to its builder and
// host, and the callbacks hold its address, so the fixture has to outlive the run and must stay
// where it is. That is why each test declares it before its viewpro_run.
struct run_fixture
{
    QTemporaryDir dir;
    // Made from dir, so dir has to stay declared above it. The directory and what is in it go when
    // the fixture is destroyed.
    fs::path folder = dir.path().toStdString();
    settings options;
    report_cells cells;
    print_rows rows;
    // The run's own steps want a known number of pages that differ, and a job of none,
    // which no document the program writes gives; the pages the program's builders draw
    // into a preview, a PDF, a print and a mail are judged where the program wires them
    // (the print windows' and the document window's tests).
    page_builder builder;
    host_double host;
    std::vector<std::pair<int, int>> printed;
    std::vector<std::string> messages, mails, choices;
    std::vector<std::vector<std::string>> attached;
    int vouchers = 0;

    run_fixture()
    {
        ensure_gui_app();
        // This number comes back in two places: as the Subject of a PDF and at the end of the
        // subject of a mail.
        host.v.besteknummer = "B-2026-01";
    }
    // Every callback writes into the fixture's lists or counters, so a test can judge what the run
    // asked for after the call has returned.
    viewpro_env env()
    {
        viewpro_env e;
        e.builders = &builder;
        e.host = &host;
        e.temp_folder = folder;
        // The PDF test expects the author "jansen" for this user name, so the first three
        // characters must not reach the document.
        e.username = "ZPTjansen";
        // Title and text are kept as one string, "title: text", which is the form the tests
        // compare with. The answer is "J" to every message.
        e.message = [this](const std::string& t, const std::string& title, int) {
            messages.push_back(title + ": " + t);
            return std::string("J");
        };
        // Hands out the prepared answers from the front, one for each question. When none are left
        // the answer is empty, which the run takes as a cancelled question.
        e.ask_pdf_file = [this] {
            std::string a = choices.empty() ? "" : choices.front();
            if (!choices.empty()) choices.erase(choices.begin());
            return a;
        };
        e.verzenden = [this](const std::string& action, const std::string& file,
                             const std::string& subject) {
            mails.push_back(action + "|" + file + "|" + subject);
            // The page count is read inside the callback, so the file has to be complete at the
            // moment it is handed over for sending, not just by the end of the run.
            EXPECT_EQ(pdf_tools::info(file)["Pages"], std::to_string(builder.pages));
        };
        e.raise_bonnummer = [this] { ++vouchers; };
        e.documenten = [this](const std::vector<std::string>& d) { attached.push_back(d); };
        return e;
    }
    // A purchase order of a chosen supplier, whose print takes the next voucher number.
    void supplier_voucher(bool preview)
    {
        options.preview = preview;
        options.afdruk = "nacalculatie";
        options.nc_leverancierselectie = 1;
        options.nc_leverancier = "L0042";
    }
    // The surface prints by recording the range.
    void printer(viewpro_run& r)
    {
        r.job().printcontrol.vsprint.print_pages = [this](int first, int last) {
            printed.push_back({first, last});
            return printsurface::print_outcome::printed;
        };
    }
};

TEST(preview_run, a_preview_starts_on_page_one_and_pages_within_its_count)
{
    run_fixture f;
    f.options.preview = true;
    viewpro_run r(f.env(), f.options, f.cells, f.rows);
    bool shown = false;
    // Set before start, since start itself calls it; the flag is checked as soon as start returns.
    r.show_preview = [&] { shown = true; };
    ASSERT_TRUE(r.start(1, "Bestek"));
    EXPECT_TRUE(shown);
    print_job& job = r.job();
    EXPECT_EQ(job.printcontrol.currentpage(), 1);
    EXPECT_EQ(job.statusbar, "Pagina 1 van 3");
    EXPECT_EQ(job.toolbarpagina, "1/3");

    struct step
    {
        void (viewpro_run::*go)();
        int page;
    };
    // The steps follow on from each other in one run, so their order matters. From page 1 vorige
    // stays on 1; volgende goes to 2, then 3, then stays on 3; eerste gives 1, laatste 3, and the
    // last vorige 2. Both ends of the count are thus tried, with a normal step in each direction.
    const step steps[] = {{&viewpro_run::vorige, 1},   {&viewpro_run::volgende, 2},
                          {&viewpro_run::volgende, 3}, {&viewpro_run::volgende, 3},
                          {&viewpro_run::eerste, 1},   {&viewpro_run::laatste, 3},
                          {&viewpro_run::vorige, 2}};
    for (const step& s : steps) {
        (r.*s.go)();
        EXPECT_EQ(job.printcontrol.currentpage(), s.page);
        EXPECT_EQ(job.statusbar, "Pagina " + std::to_string(s.page) + " van 3");
    }
    EXPECT_TRUE(f.printed.empty()) << "a preview prints nothing by itself";
}

TEST(preview_run, zoom_choices_set_the_surfaces_mode)
{
    run_fixture f;
    f.options.preview = true;
    viewpro_run r(f.env(), f.options, f.cells, f.rows);
    r.start(1, "");
    vsview& s = r.job().printcontrol;
    struct zoom_case
    {
        const char* choice;
        int mode, percent;
    };
    // A named choice selects a mode, while a number, with or without the percent sign, gives mode
    // 0 and that percentage. The cases share one run and the zoom carries over, so keep
    // "Miniatuur" straight after "75%": it expects the same 75.
    const zoom_case cases[] = {{"Heel", 3, 100}, {"Breedte", 4, 100}, {"Twee", 2, 100},
                               {"150", 0, 150},  {"75%", 0, 75},      {"Miniatuur", 1, 75}};
    for (const zoom_case& c : cases) {
        // Puts the preview on page 3 before every choice. Without it the page could already be 1
        // at the end, and the last check would not show that the thumbnails moved it.
        r.laatste();
        r.zoom(c.choice);
        EXPECT_EQ(s.zoommode(), c.mode) << c.choice;
        EXPECT_EQ(s.zoom(), c.percent) << c.choice;
    }
    EXPECT_EQ(s.currentpage(), 1) << "thumbnails start on page 1";
}

// Each block has its own fixture, so files, mails and records of one view cannot be counted for
// another. In the PDF, mail and print blocks start returns false, where a preview returns true.
TEST(preview_run, each_view_delivers_the_pages_and_an_empty_job_delivers_nothing)
{
    {
        run_fixture f;
        f.options.pdf = true;
        f.options.pdfbestand = (f.folder / "bestek.pdf").string();
        viewpro_run r(f.env(), f.options, f.cells, f.rows);
        EXPECT_FALSE(r.start(1, "Bestek"));
        auto info = pdf_tools::info(f.options.pdfbestand);
        EXPECT_EQ(info["Pages"], "3");
        EXPECT_EQ(info["Title"], "Bestek");
        EXPECT_EQ(info["Subject"], "B-2026-01");
        EXPECT_EQ(info["Author"], "jansen");
    }
    {
        run_fixture f;
        f.options.pdfzenden = true;
        viewpro_run r(f.env(), f.options, f.cells, f.rows);
        EXPECT_FALSE(r.start(1, "Bestek"));
        ASSERT_EQ(f.mails.size(), 1u);
        // rfind from position 0 can match only at the very start, so this checks the action in
        // front of the first bar.
        EXPECT_EQ(f.mails[0].rfind("mapipdf|", 0), 0u);
        EXPECT_NE(f.mails[0].find("|Bestek B-2026-01"), std::string::npos);
        // "mapipdf|" is 8 characters long, so the file name starts at 8 and runs to the next bar.
        // With that bar at 38 the length is 38 - 8 = 30.
        const fs::path mailed = f.mails[0].substr(8, f.mails[0].find('|', 8) - 8);
        EXPECT_EQ(mailed.parent_path(), f.folder);
        EXPECT_EQ(mailed.filename().string().size(), 13u) << "_ + 8 + .pdf";
    }
    {
        run_fixture f;
        f.options.documenten = {"/tmp/a.pdf", "/tmp/b.doc"};
        viewpro_run r(f.env(), f.options, f.cells, f.rows);
        f.printer(r);
        // Chooses a printer by name before the job. After the print the same name must be set and
        // must not count as the default device, so the run has to put back both.
        r.job().printcontrol.device("Kantoor");
        EXPECT_FALSE(r.start(1, "Bestek"));
        // One call with the whole range: three pages are sent as 1 to 3, not page by page.
        EXPECT_EQ(f.printed, (std::vector<std::pair<int, int>>{{1, 3}}));
        EXPECT_EQ(f.attached, (std::vector<std::vector<std::string>>{f.options.documenten}));
        EXPECT_EQ(r.job().printcontrol.device(), "Kantoor") << "the earlier printer is back";
        EXPECT_FALSE(r.job().printcontrol.defaultdevice());
    }
    // The same empty job goes once to a PDF and once to a mail. The check on the empty folder also
    // covers a temporary file that a mail might leave behind.
    for (const bool mail : {false, true}) {
        run_fixture f;
        f.builder.pages = 0;
        f.options.pdf = !mail;
        f.options.pdfzenden = mail;
        f.options.pdfbestand = (f.folder / "leeg.pdf").string();
        viewpro_run r(f.env(), f.options, f.cells, f.rows);
        r.start(1, "Bestek");
        EXPECT_FALSE(fs::exists(f.options.pdfbestand));
        EXPECT_TRUE(f.mails.empty());
        EXPECT_TRUE(f.messages.empty());
        EXPECT_TRUE(fs::is_empty(f.folder));
    }
}

TEST(preview_run, pdf_onto_a_file_that_cannot_be_replaced_asks_again_and_leaves_it)
{
    run_fixture f;
    f.options.preview = true;
    const fs::path locked = f.folder / "vast.pdf";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the write permission goes.
    std::ofstream(locked) << "oude inhoud";
    // Without a third argument the permissions are replaced, not added to, so only these two read
    // bits remain.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    const fs::path fresh = f.folder / "nieuw.pdf";
    // A single call of pdf() uses both answers: the first is refused with a message, the second is
    // written.
    f.choices = {locked.string(), fresh.string()};
    viewpro_run r(f.env(), f.options, f.cells, f.rows);
    std::vector<bool> toolbar;
    r.enable_toolbar = [&](bool on) { toolbar.push_back(on); };
    r.start(1, "Bestek");
    r.pdf();
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0], "Opslaan als PDF: " + locked.string() +
                                 "\nDit bestand kan niet vervangen worden.\nSla het "
                                 "PDF-document met een andere naam op.");
    EXPECT_EQ(contents(locked), "oude inhoud");
    auto info = pdf_tools::info(fresh.string());
    EXPECT_EQ(info["Pages"], "3");
    EXPECT_EQ(info["Title"], "Bestek");
    EXPECT_EQ(info["Subject"], "B-2026-01");
    // Off once and on once, although the file name was asked twice: the toolbar stays off over the
    // repeated question.
    EXPECT_EQ(toolbar, (std::vector<bool>{false, true}));

    // With no answers left the next question counts as cancelled. The count of messages stays at
    // the 1 from the first call.
    f.choices = {};
    r.pdf();
    EXPECT_EQ(f.messages.size(), 1u) << "cancelling says nothing";
}

TEST(preview_run, a_voucher_printed_from_the_preview_takes_the_next_number)
{
    for (const bool preview : {true, false}) {
        run_fixture f;
        f.supplier_voucher(preview);
        viewpro_run r(f.env(), f.options, f.cells, f.rows);
        f.printer(r);
        r.start(3, "Nacalculatie");
        // A direct print is already done inside start; calling this there as well would print
        // twice. Both ways print once, but only the print from the preview raises the number.
        if (preview) r.afdrukken();
        EXPECT_EQ(f.printed.size(), 1u);
        EXPECT_EQ(f.vouchers, preview ? 1 : 0) << (preview ? "preview" : "direct");
    }
    run_fixture f;
    f.options.preview = true;
    f.options.afdruk = "nacalculatie";
    viewpro_run r(f.env(), f.options, f.cells, f.rows);
    f.printer(r);
    r.start(3, "");
    r.afdrukken();
    EXPECT_EQ(f.vouchers, 0) << "without a chosen supplier there is no voucher";
}

// The print from the preview and the direct print went on as printed when the pages never
// reached the printer; a cancelled printer dialog is no failure to tell.
TEST(preview_run, a_print_that_does_not_reach_the_printer_is_said)
{
    for (const bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "from the preview" : "direct");
        run_fixture f;
        f.supplier_voucher(preview);
        viewpro_run r(f.env(), f.options, f.cells, f.rows);
        printsurface::print_request to_file;
        to_file.dialog = false;
        // The folder "geen map" is never made, so writing the output fails and the print fails
        // without a real printer. The recording printer of the fixture is left out here, because
        // it would report success.
        to_file.output_file = (f.folder / "geen map" / "afdruk.pdf").string();
        printsurface::print_on(r.job().printcontrol.vsprint, to_file);
        r.start(3, "Nacalculatie");
        if (preview) r.afdrukken();
        // Compares the whole list, so the failure has to be told exactly once, whether start or
        // afdrukken did the printing.
        EXPECT_EQ(f.messages, std::vector<std::string>{"Afdrukken: Printer is niet beschikbaar."});
        EXPECT_EQ(f.vouchers, 0) << "nothing printed takes no voucher number";
    }
    run_fixture f;
    f.options.preview = true;
    viewpro_run r(f.env(), f.options, f.cells, f.rows);
    r.job().printcontrol.vsprint.print_pages = [](int, int) {
        return printsurface::print_outcome::cancelled;
    };
    r.start(3, "");
    r.afdrukken();
    EXPECT_TRUE(f.messages.empty());
}

TEST(preview_run, the_close_tells_the_dialog_whether_to_come_back_and_drops_the_print_rows)
{
    run_fixture f;
    f.options.preview = true;
    // Gives the run something to drop: open, with four rows. Closing leaves these alone in the
    // checks; it is after end() that they must be gone.
    f.rows.open = true;
    f.rows.rows.resize(4);
    viewpro_run r(f.env(), f.options, f.cells, f.rows);
    int closed = 0;
    r.on_close = [&] { ++closed; };
    r.start(1, "");
    // The answer goes into the caller's own options, which the dialog reads afterwards. With true
    // the settings come back; without an argument the flag is cleared again, and on_close is
    // called both times.
    r.sluiten(true);
    EXPECT_TRUE(f.options.tooninstellingen);
    r.sluiten();
    EXPECT_FALSE(f.options.tooninstellingen);
    EXPECT_EQ(closed, 2);
    r.end();
    EXPECT_TRUE(f.rows.rows.empty());
    EXPECT_FALSE(f.rows.open);

    run_fixture g;
    viewpro_env missing = g.env();
    // Changed before the run is made, because the run gets its environment at construction.
    missing.print_component = false;
    viewpro_run none(missing, g.options, g.cells, g.rows);
    EXPECT_FALSE(none.available());
    EXPECT_EQ(g.messages, std::vector<std::string>{
                              "Afdrukken: Het afdrukcomponent is niet geïnstalleerd. De afdruk "
                              "kan niet gemaakt worden."});
}

} // namespace
} // namespace tarnok
