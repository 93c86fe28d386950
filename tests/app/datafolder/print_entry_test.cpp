/*
 * Runs tarnok::print on real copies of a sample document and checks what it does around the report
 * dialog. The fixture lays the print copy first and derives the administration copy from it, then
 * replaces dialog and deletion with callbacks that append to one shared event list. Comparing that
 * list gives both the calls and their order, while the prompter records the questions asked. Other
 * tests check the table state print leaves behind, or let the real deletion work on files in a
 * temporary folder.
 */
#include "../datafolder_fixture.h"
#include "app/datafolder/print_entry.h"
#include "document/admi_check.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "platform/text/date.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"

#include "tests/app/sample_data_lock.h"
#include "tests/saved_settings.h"
#include "tests/temp_table_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

namespace {

namespace fs = std::filesystem;

using datafolder_test::value;

// A print copy `zp` and an administration copy `admi`, and a print context whose dialog
// and deletion of the print line table are recorded.
class print_entry : public datafolder_test::datafolder
{
protected:
    // The order matters: the base class comes first, and the administration copy is made from the
    // open zp and ends by selecting it again. The callbacks capture this and the context points to
    // session_, so both are bound to the life of the fixture.
    void SetUp() override
    {
        datafolder::SetUp();
        make_zp(text::date::from_ymd(2026, 3, 1));
        make_admi_copy();
        context_.session = &session_;
        context_.fold_mode = "ADMI";
        context_.frmafdrukraw = [this](const std::string& kind, const std::string& mode) {
            events_.push_back("dialog " + kind + " " + mode + " afdruk=" + tarnok::afdruk());
        };
        context_.delrawtemp = [this](xbase::session*) { events_.push_back("delrawtemp"); };
    }

    // The print copy of the shipped sample document, as a file copy of its table, index and
    // memo, with its first item current and the start of work `start` (none when empty) as
    // its settings object saved it.
    void make_zp(text::date start)
    {
        // Tests call this again to get a fresh copy, so the alias is closed before its files are
        // replaced. Removing a file that does not exist is no error, which covers the first call.
        session_.close("zp");
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            fs::remove(data_ / (std::string("zp") + ext));
        copy_sample_files("voorbeeld", data_, "zp");
        // The sample's table has the extension bst, while the index and memo already carry the
        // names that belong to zp.dbf. The rename has to come before the open.
        fs::rename(data_ / "zp.bst", data_ / "zp.dbf");
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table& zp = session_.open(data_ / "zp.dbf", "zp", o);
        // The seek needs a controlling order, so the tag is set first. The row found is remembered
        // by record number, which does not depend on the order.
        zp.set_order(tarnok::document::tag_zp1);
        ASSERT_TRUE(tarnok::document::seek_row(zp, "2301001000"));
        item_ = zp.recno();
        if (!start.empty())
            saved_settings::save_settings(session_, "zp", saved_settings::work_from(start));
        // Puts zp back on the item, whatever row saving the settings left current.
        zp.go(item_);
    }
    // The administration's print copy as the window makes it: the companion the
    // administration makes, copied with its tags.
    void make_admi_copy()
    {
        tarnok::fixed_document_host window;
        window.alias = "zp";
        window.temporary = (data_ / "werk").string();
        tarnok::document_settings settings;
        settings.data_folder = SAMPLE_DATA_DIR;
        tarnok::createadmitable(session_, window, settings);
        xbase::table& companion = session_.get("zpadmi");
        const fs::path copy = data_ / "admi.dbf";
        // The data is copied first and the tags are then rebuilt on the copy, opened exclusively.
        // The companion may be closed only after its tags were read, since the reference points
        // into the session's open table.
        xbase::copy_to(companion, copy);
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        session_.open(copy, "admi", ex).replace_tags(companion.tags());
        session_.close("zpadmi");
        session_.select("zp").go(item_);
    }
    // A start of work as a document of another program may hold it, where the settings
    // object's save never writes one: its text at the start date's place, whatever it is.
    void foreign_start(const std::string& text)
    {
        // Starts from a copy without saved settings, so that the row appended below is the one
        // that supplies the start date.
        make_zp({});
        xbase::table& zp = session_.get("zp");
        zp.append_blank();
        zp.set("bestekdeel", value(std::string("03")));
        zp.set("indicatief", value(std::string("020005")));
        // The 22 blanks put the text at character 23 of the field. An empty text leaves a row that
        // exists but holds no date.
        zp.set("tekst", value(std::string(22, ' ') + text));
        zp.go(item_);
    }

    // Record number of the current item, set anew by each make_zp; print must leave zp on it.
    long item_ = 0;
    tarnok::print_context context_;
    // Filled by the callbacks, so a test that calls print several times clears it before each
    // call.
    std::vector<std::string> events_;
    ui::scripted_prompter prompter_;
};

TEST_F(print_entry, report_kinds_and_their_dialogs)
{
    ui::scoped_prompter installed(prompter_);
    struct
    {
        const char* rule;
        const char* kind;
        const char* dialog; // nullptr: no dialog opens
    } cases[] = {
        {"a kind opens the dialog of its name", "postenboek", "postenboek"},
        {"a kind shares the dialog of another", "termijnstaat2", "termijnstaat"},
        {"a kind opens a dialog of another name", "risicoverreken", "risicoregeling"},
        {"an unknown kind opens nothing", "termijnstaat3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        events_.clear();
        tarnok::print(context_, c.kind, "preview");
        // The deletion before the dialog is expected for unknown kinds too; the second one follows
        // only when a dialog was opened.
        std::vector<std::string> expected{"delrawtemp"};
        if (c.dialog) {
            // afdruk must hold the kind that was asked for, not the name of the dialog:
            // termijnstaat2 opens termijnstaat with afdruk=termijnstaat2. That is how a shared
            // dialog can tell its kinds apart.
            expected.push_back("dialog " + std::string(c.dialog) + " preview afdruk=" + c.kind);
            expected.push_back("delrawtemp");
        }
        EXPECT_EQ(events_, expected);
        EXPECT_EQ(tarnok::afdruk(), "") << "only while the dialog is open";
    }
    EXPECT_TRUE(prompter_.questions.empty());
    EXPECT_EQ(session_.get("admi").order(), "dp");
}

// Kinds are matched with regard to case, so Termijnstaat with a capital is as unknown as an empty
// name. No mode is passed, which uses the default argument.
TEST_F(print_entry, unknown_kinds_open_nothing)
{
    for (const char* kind : {"Termijnstaat", "termijnstaat3", "", "bestek"}) {
        SCOPED_TRACE(kind);
        events_.clear();
        tarnok::print(context_, kind);
        EXPECT_EQ(events_, std::vector<std::string>{"delrawtemp"});
    }
}

TEST_F(print_entry, the_print_line_table_is_gone_before_and_after_the_dialog)
{
    fs::create_directories(temp_);
    // Directs the temporary table paths to temp_ until the end of the test; the folder has to
    // exist before files are written there.
    const scoped_temp_table_paths paths(temp_.string());
    auto print_table_files = [this] {
        int n = 0;
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            n += fs::exists(temp_ / (std::string("_rawtemp") + ext));
        return n;
    };
    // Each stream is a temporary that closes at the end of its statement, so no handle is open on
    // the files when print deletes them.
    for (const char* ext : {".dbf", ".cdx", ".fpt"})
        std::ofstream(temp_ / (std::string("_rawtemp") + ext)) << "left over";
    tarnok::print_context context; // deletes the real print line table
    context.session = &session_;
    context.frmafdrukraw = [&](const std::string&, const std::string&) {
        // The count is taken while the dialog is open, so 0 proves that the old files went before
        // it. The file written next makes the final count meaningful: it reaches 0 only through a
        // second deletion.
        events_.push_back("files at dialog: " + std::to_string(print_table_files()));
        std::ofstream(temp_ / "_rawtemp.dbf") << "made by the report";
    };
    tarnok::print(context, "postenboek");
    EXPECT_EQ(events_, std::vector<std::string>{"files at dialog: 0"});
    EXPECT_EQ(print_table_files(), 0);
}

TEST_F(print_entry, the_print_copy_returns_to_its_row_in_order_zp1)
{
    tarnok::print(context_, "postenboek", "print");
    const xbase::table& zp = session_.get("zp");
    EXPECT_EQ(zp.recno(), item_);
    EXPECT_EQ(text::lower(zp.order()), "zp1") << "tag names are stored in capitals";
    EXPECT_EQ(session_.selected_alias(), "zp");
    // Event 0 is the first deletion, so the dialog is event 1. This also checks that the mode
    // print is passed on.
    EXPECT_EQ(events_[1], "dialog postenboek print afdruk=postenboek");
}

// Four forms count as no start date: no saved settings at all, an empty text, a date without
// leading zeros and a date mask with blanks. Each must give one message and no dialog, with only
// the first deletion done and zp still on its item.
TEST_F(print_entry, a_missing_start_date_stops_the_administration_print)
{
    for (const char* date : {"none", "", "1-3-2026", "  -  -    "}) {
        SCOPED_TRACE(date);
        if (date == std::string("none"))
            make_zp({});
        else
            foreign_start(date);
        // A new prompter for each round keeps the count of questions at one; the answer has to be
        // queued before print asks.
        ui::scripted_prompter prompter;
        ui::scoped_prompter installed(prompter);
        prompter.answer(ui::button::ok);
        events_.clear();
        tarnok::print(context_, "termijnstaat");
        EXPECT_EQ(events_, std::vector<std::string>{"delrawtemp"});
        ASSERT_EQ(prompter.questions.size(), 1u);
        EXPECT_EQ(prompter.questions[0].text,
                  "U heeft nog geen aanvangsdatum ingevoerd bij [Bestand: info]");
        EXPECT_EQ(prompter.questions[0].code, 48);
        EXPECT_EQ(session_.get("zp").recno(), item_);
    }
    // Outside the administration module the start date is not asked for.
    context_.fold_mode = "BSTK";
    // zp still holds the blank date mask of the last round, so only the changed fold_mode lets
    // print go on. The three events are deletion, dialog and deletion.
    events_.clear();
    tarnok::print(context_, "termijnstaat");
    EXPECT_EQ(events_.size(), 3u);
}

} // namespace
