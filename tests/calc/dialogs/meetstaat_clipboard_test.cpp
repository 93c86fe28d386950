// The take-off sheet on an X server, with a second process that owns the clipboard: the
// measuring line it puts there becomes a row, and the sheet empties the clipboard. Run
// with "--put TEXT" the program is that second process: it keeps the text on the
// clipboard while another program has not taken it over (at most 15 seconds).

#include "tests/app/qt_app.h"
#include "tests/calc/calc_fixture.h"

#include "calc/dialogs/frmmeetstaat.h"
#include "document/schema_upgrade.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/scripted_prompter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

using namespace calc_test;

std::string self;

int print_clipboard(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::fputs(QGuiApplication::clipboard()->text().toUtf8().constData(), stdout);
    return 0;
}

// What a third program finds on the clipboard.
std::string read_elsewhere()
{
    QProcess reader;
    reader.start(QString::fromStdString(self), {"--print"});
    if (!reader.waitForStarted(5000)) return "(not started)";
    while (reader.state() != QProcess::NotRunning)
        QTest::qWait(20);
    return reader.readAllStandardOutput().toStdString();
}

int put_on_clipboard(int argc, char** argv)
{
    QApplication app(argc, argv);
    QClipboard* c = QGuiApplication::clipboard();
    c->setText(QString::fromUtf8(argv[2]));
    QTimer owner;
    QObject::connect(&owner, &QTimer::timeout, [c] {
        if (!c->ownsClipboard()) QCoreApplication::quit();
    });
    owner.start(50);
    QTimer::singleShot(15000, &app, &QCoreApplication::quit);
    return app.exec();
}

class meetstaat_clipboard : public calc_fixture
{
protected:
    void SetUp() override
    {
        test_application();
        calc_fixture::SetUp();
        tarnok::document_settings with_sheets;
        with_sheets.meetstaat = true;
        tarnok::document::testbestek1(s_, host_, with_sheets);
        make_engine();
    }
};

TEST_F(meetstaat_clipboard, a_measuring_line_of_another_program_becomes_a_row)
{
    const long head = add_item("101010", 0);
    at(head + 1);
    tarnok::frmmeetstaat d(s_, host_.alias, calc());
    d.show();
    QProcess writer;
    writer.start(QString::fromStdString(self), {"--put", "TARNOK#Trottoir#A2L12,5O31,25I"});
    ASSERT_TRUE(writer.waitForStarted(5000));
    // Held back until a third program sees the line, so that its later look counts.
    d.timer.stop();
    const std::string line = "TARNOK#Trottoir#A2L12,5O31,25I";
    for (int i = 0; i < 100 && read_elsewhere() != line; ++i)
        QTest::qWait(50);
    ASSERT_EQ(read_elsewhere(), line);
    d.timer.start(200);
    QTRY_COMPARE_WITH_TIMEOUT(d.grdMeetstaat->rows(), 3, 10000);
    EXPECT_EQ(d.grdMeetstaat->cell_text(2, 1), "Trottoir");
    EXPECT_EQ(d.grdMeetstaat->cell_text(2, 2), "2");
    EXPECT_EQ(d.grdMeetstaat->cell_text(2, 3), "12,5");
    EXPECT_EQ(d.grdMeetstaat->cell_text(2, 4), "31,25");
    EXPECT_EQ(d.grdMeetstaat->cell_text(2, 5), "0");
    // The sheet emptied the clipboard, for this program and for others, so the line is
    // not taken twice.
    EXPECT_EQ(ui::clipboard::plain_text(), "");
    EXPECT_EQ(read_elsewhere(), "");
    d.tick();
    EXPECT_EQ(d.grdMeetstaat->rows(), 3);
    writer.kill();
    writer.waitForFinished(5000);
    ui::scripted_prompter prompts;
    const ui::scoped_prompter use{prompts};
    prompts.answer(ui::button::no);
    d.sluiten();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--put") == 0) return put_on_clipboard(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--print") == 0) return print_clipboard(argc, argv);
    self = argv[0];
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
