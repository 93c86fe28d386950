// The dialogs of the RAW XML writer and of the 2015 conversion, shown offscreen.

#include "rawexchange/conversie2015.h"
#include "rawexchange/forms/frmconversie2015.h"
#include "rawexchange/forms/frmzsx.h"

#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using xbase::value;

QApplication& app()
{
    static int argc = 1;
    static char name[] = "frmconversie2015_tests";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

QPushButton* button(QWidget& w, const QString& caption)
{
    for (auto* b : w.findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

TEST(frmzsx, AsksForTheZsxFile)
{
    app();
    tarnok::frmzsx d;
    EXPECT_EQ(d.windowTitle(), "Aanmaken ZSX-bestand");
    EXPECT_EQ(d.with_amounts()->text(), "ZSX-bestand inclusief bedragen");
    EXPECT_EQ(d.without_amounts()->text(), "ZSX-bestand zonder bedragen");
    QTimer::singleShot(0, [&] {
        d.without_amounts()->setChecked(true);
        button(d, "OK")->click();
    });
    EXPECT_EQ(d.ask(), 2);
    QTimer::singleShot(0, [&] { d.close(); });
    EXPECT_EQ(d.ask(), 0);
}

class frmconversie2015_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app();
        root_ = dir_.path().toStdString();
        const fs::path data = SAMPLE_DATA_DIR;
        for (const char* stem : {"cat2015", "Conv2015", "Conv1015", "dbstk2010"})
            for (const char* ext : {".dbf", ".fpt", ".cdx"})
                if (fs::exists(data / (std::string(stem) + ext)))
                    fs::copy_file(data / (std::string(stem) + ext),
                                  root_ / (std::string(stem) + ext));
        session_.open(root_ / "cat2015.dbf", "cat");
        session_.open(root_ / "Conv2015.dbf", "conv2015");
        session_.open(root_ / "Conv1015.dbf", "conv1015");
        xbase::table& c = session_.open(root_ / "dbstk2010.dbf", "_rawcopytemp",
                                        {.mode = xbase::open_mode::exclusive});
        for (c.go_top(); !c.eof(); c.skip())
            c.remove();
        c.pack();
        for (const auto& [key, line, text] :
             std::vector<std::tuple<std::string, double, std::string>>{
                 {"01    00", 0, "Grondwerk"},
                 {"01001000", 0, "Ontgraven"},
                 {"01001000", 1, "Ontgraven {klei}"},
                 {"01001001", 1, "deficode"}}) {
            c.append_blank();
            c.set("bestekdeel", value("23"));
            c.set("indicatief", value(key));
            c.set("regelnr", value(line));
            c.set("tekstrtf", value(text));
            if (key != "01    00") {
                c.set("hoofdcode", value("712010"));
                c.set("jaarmaand", value("201007"));
            }
            if (key == "01001001") c.set("defi_inh", value("01"));
        }
    }

    tarnok::raw::conversion_context ctx()
    {
        return {.session = session_, .clipboard = session_.select("_rawcopytemp")};
    }

    std::string code_after()
    {
        xbase::table& c = session_.select("_rawcopytemp");
        for (c.go_top(); !c.eof(); c.skip())
            if (c.get("indicatief").as_string() == "01001000")
                return text::rtrim(c.get("hoofdcode").as_string());
        return {};
    }

    QTemporaryDir dir_;
    fs::path root_;
    xbase::session session_;
    ui::scripted_prompter prompter_;
    ui::scoped_prompter guard_{prompter_};
};

TEST_F(frmconversie2015_test, SplitCodeChosenInTheGrid)
{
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
            EXPECT_EQ(d.choice(0), nullptr);
            QComboBox* box = d.choice(1);
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->isEditable());
            ASSERT_EQ(box->count(), 3);
            // OK without a choice keeps the dialog open with the message.
            prompter_.answer(ui::button::ok);
            button(d, "OK")->click();
            EXPECT_TRUE(d.isVisible());
            box->setCurrentIndex(2);
            button(d, "OK")->click();
        });
        return d.ask();
    });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(answer);
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text, "Kies bij bestekspost 010010 een hoofdcode.");
    EXPECT_EQ(code_after(), "711020");
}

TEST_F(frmconversie2015_test, CancelAndTheFrameLeaveTheClipboard)
{
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        const bool answer =
            tarnok::raw::frmconversie2015(ctx(), [&](tarnok::raw::conversie2015& c) {
                tarnok::frmconversie2015 d(c);
                QTimer::singleShot(0, [&] {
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
