// The dialogs of the RAW XML writer and of the 2015 conversion, shown offscreen.

#include "rawexchange/conversie2015.h"
#include "rawexchange/forms/frmconversie2015.h"
#include "rawexchange/forms/frmzsx.h"

#include "../../admin/forms/forms_app.h"
#include "../../app/program/catalogue_items.h"
#include "../../shipped_tables.h"
#include "../moved_catalogue_codes.h"

#include "content/bestek_content.h"
#include "content/program_clipboard.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "window/selection/line_selection.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xbase::value;

// Matches the whole caption among all descendants of `w` and gives null when none fits. The tests
// below click the result without a check, so a caption must be spelled exactly as the dialog shows
// it.
QPushButton* button(QWidget& w, const QString& caption)
{
    for (auto* b : w.findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

TEST(frmzsx, AsksForTheZsxFile)
{
    forms_app();
    tarnok::frmzsx d;
    EXPECT_EQ(d.windowTitle(), "Aanmaken ZSX-bestand");
    EXPECT_EQ(d.with_amounts()->text(), "ZSX-bestand inclusief bedragen");
    EXPECT_EQ(d.without_amounts()->text(), "ZSX-bestand zonder bedragen");
    // ask() does not return until the dialog closes, so the clicks are queued first and run from
    // its event loop. The captured locals outlive them because ask() returns within this scope.
    QTimer::singleShot(0, [&] {
        d.without_amounts()->setChecked(true);
        button(d, "OK")->click();
    });
    // 2 stands for the choice without amounts; closing the window, below, gives 0 although that
    // option was checked before.
    EXPECT_EQ(d.ask(), 2);
    QTimer::singleShot(0, [&] { d.close(); });
    EXPECT_EQ(d.ask(), 0);
}

class frmconversie2015_test : public ::testing::Test
{
protected:
    // The tables are copied to a temporary folder first, so a conversion works on copies and not
    // on the samples. The copied document comes last and leaves the `_rawcopytemp` table that the
    // tests select as their clipboard.
    void SetUp() override
    {
        forms_app();
        root_ = dir_.path().toStdString();
        const fs::path data = SAMPLE_DATA_DIR;
        for (const char* stem : {"cat2015", "Conv2015", "Conv1015"})
            for (const char* ext : {".dbf", ".fpt", ".cdx"})
                if (fs::exists(data / (std::string(stem) + ext)))
                    fs::copy_file(data / (std::string(stem) + ext),
                                  root_ / (std::string(stem) + ext));
        session_.open(root_ / "cat2015.dbf", "cat");
        session_.open(root_ / "Conv2015.dbf", "conv2015");
        session_.open(root_ / "Conv1015.dbf", "conv1015");
        copy_from_a_2010_document();
    }

    // A 2010 document written by the program: heading 01 and item 010010 of main code
    // 712010 with its deficode, inserted from the catalogue; the heading's rows, its item's
    // with them, marked as a click in the margin marks them and copied as the copy command
    // writes its buffer.
    void copy_from_a_2010_document()
    {
        // The 2010 tables get a folder of their own, which also serves as the data folder in the
        // settings further down, apart from the 2015 tables in the root.
        const fs::path folder = root_ / "2010";
        fs::create_directories(folder);
        copy_shipped_tables(folder, {"cat2010", "dbstk2010"});
        add_moved_catalogue_codes(folder / "cat2010.dbf");
        const fs::path document = root_ / "werk.dbf";
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            if (fs::exists(folder / (std::string("dbstk2010") + ext)))
                fs::copy_file(folder / (std::string("dbstk2010") + ext),
                              root_ / (std::string("werk") + ext));
        write_through_content(document, folder, [](tarnok::bestek_content& c, xbase::table&) {
            ASSERT_TRUE(c.addtussenhoofd("01"));
            ASSERT_TRUE(c.insertbestekspost("010010", "712010", {}));
            c.adddeficodes();
        });
        tarnok::fixed_document_host host;
        host.alias = "werk";
        host.original = document.string();
        host.temporary = (root_ / "werk").string();
        tarnok::document_settings settings;
        settings.data_folder = folder;
        // Opened under the host's alias, so that the locals built from that host find this table
        // by name.
        xbase::table& doc =
            session_.open(document, host.alias, {.mode = xbase::open_mode::exclusive});
        doc.set_order(tarnok::document::tag_zp1);
        tarnok::locals l(session_, host, settings);
        l.Init();
        // The scenario rests on a 2010 document, so setup stops here if Init derived another year.
        ASSERT_EQ(l.s_versie, 2010);
        // The key is the part followed by the eight-character code: "23", then "01", four spaces
        // and "00" for the heading. The item 010010 has "01001000" in the same place.
        ASSERT_TRUE(tarnok::document::seek_row(doc, "2301    00"));
        // The question whether the items beneath the heading go with it: Yes.
        prompter_.answer(ui::button::yes);
        // The answer is queued before this call because the question comes up during it. No
        // answers left afterwards proves it was asked; the list is then cleared so that a test
        // counts only the dialog's own messages.
        tarnok::line_selection().myselect(doc, l, {}, false, false);
        ASSERT_EQ(prompter_.answers_left(), 0u);
        prompter_.questions.clear();
        tarnok::write_copy_buffer(session_, doc, root_ / "rawcopy.dbf");
    }

    tarnok::raw::conversion_context ctx()
    {
        return {.session = session_, .clipboard = session_.select("_rawcopytemp")};
    }

    // Reads the main code from the first clipboard row of item 010010, whose code is stored with
    // "00" appended. Trailing blanks are cut for the comparison, and an empty string means no such
    // row.
    std::string code_after()
    {
        xbase::table& c = session_.select("_rawcopytemp");
        for (c.go_top(); !c.eof(); c.skip())
            if (c.get("indicatief").as_string() == "01001000")
                return text::rtrim(c.get("hoofdcode").as_string());
        return {};
    }

    // Declared first and so destroyed last: the folder outlives the session whose tables lie in
    // it. In the same way the guard goes before the prompter it refers to.
    QTemporaryDir dir_;
    fs::path root_;
    xbase::session session_;
    ui::scripted_prompter prompter_;
    ui::scoped_prompter guard_{prompter_};
};

TEST_F(frmconversie2015_test, SplitCodeChosenInTheGrid)
{
    // Set inside the queued step, because the expectations there would pass unnoticed if the
    // dialog never ran.
    bool seen = false;
    const bool answer = tarnok::raw::frmconversie2015(ctx(), [&](tarnok::raw::conversie2015& c) {
        tarnok::frmconversie2015 d(c);
        QTimer::singleShot(0, [&] {
            seen = true;
            QTableWidget* g = d.grdposten();
            EXPECT_EQ(d.windowTitle(), "Besteksposten plakken");
            EXPECT_EQ(g->rowCount(), 2);
            EXPECT_EQ(g->horizontalHeaderItem(2)->text(), "Nieuwe hoofdcode");
            EXPECT_EQ(g->item(0, 0)->text(), "01");
            EXPECT_EQ(g->item(1, 0)->text(), "010010");
            EXPECT_EQ(g->item(1, 0)->foreground().color(), QColor(Qt::blue));
            // Row 0 is the heading, which has nothing to choose; only the item in row 1 carries a
            // box.
            EXPECT_EQ(d.choice(0), nullptr);
            QComboBox* box = d.choice(1);
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->isEditable());
            ASSERT_EQ(box->count(), 3);
            // OK without a choice keeps the dialog open with the message.
            prompter_.answer(ui::button::ok);
            // click() runs the handler at once, message included, so its answer had to be queued
            // beforehand.
            button(d, "OK")->click();
            EXPECT_TRUE(d.isVisible());
            // The last of the three entries; the second OK accepts it, and 712010 becomes 711020
            // in the clipboard.
            box->setCurrentIndex(2);
            button(d, "OK")->click();
        });
        return d.ask();
    });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(answer);
    // One message in all: the first OK was refused and the second raised nothing.
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text, "Kies bij bestekspost 010010 een hoofdcode.");
    EXPECT_EQ(code_after(), "711020");
}

TEST_F(frmconversie2015_test, CancelAndTheFrameLeaveTheClipboard)
{
    // Pass 0 presses the cancel button, pass 1 closes the window. Both share one clipboard, so the
    // second also relies on the first having left it alone.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        const bool answer =
            tarnok::raw::frmconversie2015(ctx(), [&](tarnok::raw::conversie2015& c) {
                tarnok::frmconversie2015 d(c);
                QTimer::singleShot(0, [&] {
                    // A code is picked first, so the unchanged 712010 shows that the choice was
                    // dropped and not merely never made.
                    d.choice(1)->setCurrentIndex(1);
                    if (way == 0)
                        button(d, "Annuleren")->click();
                    else
                        d.close();
                });
                return d.ask();
            });
        EXPECT_FALSE(answer);
        EXPECT_EQ(code_after(), "712010");
    }
}

} // namespace
