/*
 * Runs the file dialog function against scripted answers and checks the path it returns together
 * with the global settings it reads and changes. An answer is queued before the call that uses it,
 * and the request recorded by the prompter is inspected afterwards.
 */
#include "../app_object_fixture.h"
#include "app/dialogs/frmcommondialog.h"
#include "app/settings/ini_file.h"
#include "platform/ui/scripted_prompter.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class frmcommondialog_test : public app_test::app_object_test
{
protected:
    ui::scripted_prompter prompter;
    // Declared after the prompter, so it is destroyed first and the prompter outlives its
    // installation.
    ui::scoped_prompter scope{prompter};

    void TearDown() override
    {
        // The ini path is kept outside the fixture, so it is cleared here; otherwise debug=1 could
        // carry over into a later test.
        tarnok::set_rawini_file({});
        app_object_test::TearDown();
    }
};

TEST_F(frmcommondialog_test, reads_and_writes_the_global_settings)
{
    tarnok::rawglobals& g = make_globals();
    g.bestekdirectory = "/docs";
    g.lastuseddirectory = "/docs";
    g.readonlygeopend = false;

    // The last member is the read-only choice, which has to arrive in readonlygeopend.
    prompter.answer_file(ui::file_choice{"/elders/brug.bst", 1, true});
    EXPECT_EQ(tarnok::frmcommondialog(*app_, 1), "/elders/brug.bst");
    EXPECT_EQ(prompter.file_requests.back().folder, "/docs");
    EXPECT_EQ(g.lastuseddirectory, "/elders");
    EXPECT_TRUE(g.readonlygeopend);

    prompter.answer_file(std::nullopt);
    EXPECT_EQ(tarnok::frmcommondialog(*app_, 4), "");
    EXPECT_EQ(prompter.file_requests.back().folder, "/elders") << "the remembered folder";
    EXPECT_EQ(g.lastuseddirectory, "/elders") << "a cancel leaves it";
}

TEST_F(frmcommondialog_test, debug_mode_offers_the_old_format_and_the_document_is_read)
{
    tarnok::rawglobals& g = make_globals();
    g.zip = true;
    g.isnietgeziptopslaan = false;
    g.iscalc = false;
    const auto ini = root_ / "tarnok.ini";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // its path is handed over.
    std::ofstream(ini) << "[diversen]\ndebug=1\n";
    tarnok::set_rawini_file(ini);

    // What a window of a call-off order hands the dialog, its input: the window, a layer
    // above, fills it from its settings.
    tarnok::commondialog_document sub_order;
    sub_order.s_deelopdracht = true;
    // Filters count from 1: number 4 is the DSX entry of the list below, and its extension
    // replaces the .doc of the answer.
    prompter.answer_file(ui::file_choice{"/w/deel.doc", 4});
    EXPECT_EQ(tarnok::frmcommondialog(*app_, 2, "/w/deel.bst", sub_order), "/w/deel.dsx");
    std::vector<std::string> entries;
    for (const auto& f : prompter.file_requests.back().filters)
        entries.push_back(f.first);
    EXPECT_EQ(entries,
              (std::vector<std::string>{"Bestek", "Bestek (Oud formaat)", "Sjabloon",
                                        "DSX-bestand (RAW Uitwisselformaat)",
                                        "ZSX-bestand (Zelfstandinge Inschrijvingsstaat)"}));

    // Filter 2 is the old format, so the .bst of the answer turns into .oud.
    prompter.answer_file(ui::file_choice{"/w/oud.bst", 2});
    EXPECT_EQ(tarnok::frmcommondialog(*app_, 2, "/w/deel.bst"),
              "/w/oud.oud"); // supplied by the program: lower case
}

} // namespace
