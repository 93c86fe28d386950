// "Afdrukken" of the print dialog without its window: what the preview is given, what is
// stored, and when the dialog comes back, closes or stays open.

#include "platform/ui/scripted_prompter.h"
#include "print/dialog/print_dialog.h"
#include "tests/platform/rtf/gui_app.h"
#include "tests/print/dialog/dialog_doubles.h"
#include "tests/print/dialog/linked_documents.h"
#include "tests/print/dialog/written_bestek.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace tarnok {
namespace {

// What the preview was given at the moment of the call. The values are copied, since the options
// and the cells are changed later in the same call.
struct preview_call
{
    int action = 0;
    std::string title, afdruk, pdfbestand;
    std::vector<std::string> documenten;
    bool cells_open = false;
    std::size_t cells = 0;
};

// Holds the written document, its opened view and the records of the doubles. The opened view is
// declared after the written document, so it is destroyed first.
struct flow_fixture
{
    memory_store store;
    written_bestek written;
    std::unique_ptr<opened_bestek> opened;
    print_dialog_document* document = nullptr;
    long user_record = 0;
    std::vector<preview_call> calls;
    // What the preview does with the options before it ends.
    std::function<void(settings&)> during = [](settings&) {};
    std::vector<std::string> pdf_answers;
    // The starting values of icon and status differ from the 0 and the empty text the tests
    // expect, so these can only come from the dialog.
    int icon = -1;
    std::string status = "(none)";

    // A written bestek opened, the user on its last row (the window keeps off the settings
    // rows at its top).
    flow_fixture()
    {
        ensure_gui_app();
        written.type_numbers({"01", "0101", "0102"});
        opened = std::make_unique<opened_bestek>(written);
        document = &opened->view();
        xbase::table& t = opened->table();
        t.go_bottom();
        // The record the dialog has to return to. The doubles move to the top of the table, so a
        // dialog that does not restore the position ends on another record.
        user_record = t.recno();
    }
    // `files` linked to the document by the plans' insert-document command, and the
    // document opened again.
    void link(const std::vector<std::filesystem::path>& files)
    {
        opened.reset();
        link_documents(written.file(), files);
        opened = std::make_unique<opened_bestek>(written);
        document = &opened->view();
    }
    // A pass over the document, as a builder's or a kind's reading leaves it.
    void walk() { opened->table().go_top(); }
    long record() { return opened->table().recno(); }

    print_dialog_env env()
    {
        print_dialog_env e;
        e.document = document;
        e.store = &store;
        // A fixed time, so that nothing in a test depends on the clock.
        e.now = [] { return std::string("0905"); };
        e.zetmessage = [this](const std::string& t) { status = t; };
        e.statusbarzeticon = [this](int i) { icon = i; };
        // Moves the record before it answers, so a cancelled question also shows whether the
        // dialog puts the user's record back.
        e.ask_pdf_file = [this] {
            walk();
            std::string a = pdf_answers.empty() ? "" : pdf_answers.front();
            if (!pdf_answers.empty()) pdf_answers.erase(pdf_answers.begin());
            return a;
        };
        // The call is recorded first and the options are changed last, so a test sees what the
        // dialog handed over and not what the preview made of it.
        e.viewpro = [this](int action, settings& o, const std::string& title, report_cells& cells,
                           print_rows&) {
            calls.push_back({action, title, o.afdruk, o.pdfbestand, o.documenten, cells.open,
                             cells.rows.size()});
            // Leaves one row behind. If the dialog did not empty the cells for the next job, the
            // next call would record 1 row where the test expects 0.
            cells.rows.push_back({});
            walk();
            during(o);
            // True for a preview only, just as the run's own start returns.
            return o.preview;
        };
        return e;
    }
};

TEST(print_dialog_flow, afdrukken_stores_the_options_and_starts_the_kinds_action_and_title)
{
    flow_fixture f;
    print_dialog d(f.env(), "preview", "Inschrijfstaat");
    ASSERT_TRUE(d.setup());
    d.SETTINGS1.margelinks = 2.5;
    d.SETTINGS1.isdatumafdrukken = 1;
    EXPECT_EQ(d.afdrukken(), print_dialog::outcome::closes);
    ASSERT_EQ(f.calls.size(), 1u);
    EXPECT_EQ(f.calls[0].action, 1);
    EXPECT_EQ(f.calls[0].title, "Inschrijvingsstaat");
    EXPECT_EQ(f.calls[0].afdruk, "inschrijfstaat");
    // With nothing ticked the list holds one empty string; it is not an empty list.
    EXPECT_EQ(f.calls[0].documenten, std::vector<std::string>{""});
    EXPECT_TRUE(f.calls[0].cells_open);
    // Numbers are stored as text with four decimals, so 2.5 becomes "2.5000" and the ticked 1
    // becomes "1.0000".
    EXPECT_EQ(f.store.at("MargeLinks"), "2.5000");
    EXPECT_EQ(f.store.at("IsDatumAfdrukken"), "1.0000");
    EXPECT_EQ(f.status, "") << "the status text is cleared after the print";
    EXPECT_EQ(f.icon, 0);
    EXPECT_EQ(f.record(), f.user_record) << "the window's record is the user's again";
}

TEST(print_dialog_flow,
     afdrukinstellingen_brings_the_dialog_back_and_the_next_print_is_the_same_kind)
{
    flow_fixture f;
    print_dialog d(f.env(), "preview", "afrekenstaat");
    ASSERT_TRUE(d.setup());
    // Stays in place for two prints. Each one overwrites the kind's code in the options, so the
    // second print is right only if the dialog sets the code again before it calls the preview.
    f.during = [](settings& o) {
        // A builder that drew the overview of payments leaves its own code.
        o.afdruk = "overzichttermijnen";
        o.tooninstellingen = true;
    };
    EXPECT_EQ(d.afdrukken(), print_dialog::outcome::shown_again);
    EXPECT_EQ(d.afdrukken(), print_dialog::outcome::shown_again);
    ASSERT_EQ(f.calls.size(), 2u);
    EXPECT_EQ(f.calls[0].afdruk, "afreken") << "the builders' code of the kind";
    EXPECT_EQ(f.calls[1].afdruk, "afreken");
    EXPECT_EQ(f.calls[1].cells, 0u) << "the report cells are made empty for every job";

    f.during = [](settings& o) { o.tooninstellingen = false; };
    EXPECT_EQ(d.afdrukken(), print_dialog::outcome::closes) << "Sluiten closes the dialog";

    flow_fixture g;
    print_dialog printing(g.env(), "print", "bestek");
    ASSERT_TRUE(printing.setup());
    // Sets the same flag as the preview did, so the different outcome comes from the view alone.
    g.during = [](settings& o) { o.tooninstellingen = true; };
    EXPECT_EQ(printing.afdrukken(), print_dialog::outcome::closes)
        << "only a preview brings the dialog back";
}

TEST(print_dialog_flow, a_cancelled_pdf_question_keeps_the_dialog_open_and_asks_again)
{
    flow_fixture f;
    print_dialog d(f.env(), "pdf", "bestek");
    ASSERT_TRUE(d.setup());
    // No answer is prepared, so the question is cancelled. The settings are stored before the
    // question is asked, which is why the margin is found in the store although nothing was
    // printed.
    EXPECT_EQ(d.afdrukken(), print_dialog::outcome::stays_open);
    EXPECT_TRUE(f.calls.empty());
    EXPECT_EQ(f.status, "");
    EXPECT_EQ(f.record(), f.user_record);
    EXPECT_EQ(f.store.at("MargeLinks"), "1.0000") << "what was stored stays stored";

    // The same dialog goes on without a second setup, and now asks again and gets a name.
    f.pdf_answers = {"/tmp/uit.pdf"};
    EXPECT_EQ(d.afdrukken(), print_dialog::outcome::closes);
    ASSERT_EQ(f.calls.size(), 1u);
    EXPECT_EQ(f.calls[0].pdfbestand, "/tmp/uit.pdf");
}

TEST(print_dialog_flow, margins_that_leave_no_page_stop_with_the_engines_message)
{
    flow_fixture f;
    ui::scripted_prompter prompts;
    // Has to be in use, with its answer ready, before afdrukken puts the question. The fixture's
    // callbacks do not see this message; it goes through the prompter.
    ui::scoped_prompter use(prompts);
    prompts.answer(ui::button::ok);
    print_dialog d(f.env(), "preview", "bestek");
    ASSERT_TRUE(d.setup());
    // Top and bottom together take 34, which leaves no height for a page. The dialog must stop
    // before the preview is called and stay open for a correction.
    d.SETTINGS1.margeboven = 14;
    d.SETTINGS1.margeonder = 20;
    EXPECT_EQ(d.afdrukken(), print_dialog::outcome::stays_open);
    EXPECT_TRUE(f.calls.empty());
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].title, "Afdrukken");
}

TEST(print_dialog_flow, the_ticked_documents_travel_in_the_options)
{
    flow_fixture f;
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/bijlage.pdf").toStdString();
    std::ofstream(file) << "x";
    // Linked before env() is called, since linking replaces the view the environment points to.
    f.link({file});
    print_dialog d(f.env(), "print", "bestek");
    ASSERT_TRUE(d.setup());
    ASSERT_EQ(d.pages().back(), "Documenten");
    // Index 0 is the only linked document. Its full path, not just its name, must arrive in the
    // options.
    d.documents().nodecheck(0, true);
    d.afdrukken();
    ASSERT_EQ(f.calls.size(), 1u);
    EXPECT_EQ(f.calls[0].documenten, std::vector<std::string>{file});

    flow_fixture g;
    // The same file is linked here too, so the absent page is due to the PDF view and not to a
    // document without links.
    g.link({file});
    print_dialog pdf(g.env(), "pdf", "bestek");
    ASSERT_TRUE(pdf.setup());
    EXPECT_EQ(pdf.pages().back(), "Pagina-instelling") << "a PDF offers no documents";
}

} // namespace
} // namespace tarnok
