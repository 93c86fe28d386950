// The clipboard between the shipped program and another program on the same X server: a
// helper process puts RAW text made by the program's own writer, a text of thirteen
// digits or XML on the clipboard, and Ctrl+V in the document pastes it by its kind; the
// saved document holds the rows.

#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "../sample_data_lock.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every row of the saved document as "part key/line code|text|rich text".
std::vector<std::string> saved_rows(const fs::path& document)
{
    xbase::session s;
    xbase::table& t = s.open(table_of(document), "doc", {});
    std::vector<std::string> rows;
    for (t.go_top(); !t.eof(); t.skip())
        rows.push_back(text::alltrim(t.get("bestekdeel").as_string()) + " " +
                       text::rtrim(t.get("indicatief").as_string()) + "/" +
                       std::to_string(int(t.get("regelnr").as_number())) + " " +
                       text::alltrim(t.get("hoofdcode").as_string()) + "|" +
                       text::alltrim(t.get("tekst").as_string()) + "|" +
                       text::alltrim(t.get("tekstrtf").as_string()));
    return rows;
}

// Whether a row holds the text.
bool any_holds(const std::vector<std::string>& rows, const std::string& text)
{
    for (const std::string& r : rows)
        if (r.find(text) != std::string::npos) return true;
    return false;
}

// The helper holding the clipboard until it is ended.
class other_program
{
public:
    bool start(const QStringList& args)
    {
        // On the X server, as the program is: never the test's offscreen platform.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        p_.setProcessEnvironment(env);
        p_.start(CLIPBOARD_HELPER, args);
        if (!p_.waitForStarted()) return false;
        return eventually(
            [&] {
                p_.waitForReadyRead(200);
                out_ += p_.readAllStandardOutput();
                return out_.contains("klaar");
            },
            20000);
    }
    ~other_program()
    {
        p_.kill();
        p_.waitForFinished();
    }

private:
    QProcess p_;
    QByteArray out_;
};

const char* const xml_tariff =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lijst><tarief><info>"
    "<tariefCol id=\"o4\">T100</tariefCol><tariefCol id=\"o5\">Graafmachine</tariefCol>"
    "<tariefCol id=\"o6\">uur</tariefCol><tariefCol id=\"o7\">12,50</tariefCol>"
    "</info></tarief></lijst>";

TEST(clipboard_road, what_another_program_puts_on_the_clipboard_is_pasted_by_its_kind)
{
    struct road_case
    {
        const char* name;
        QStringList helper; // the helper's arguments after its mode
        const char* mode;
        std::string arrives;   // a row holding this is saved, none before
        std::string stays_out; // no row holds this
        bool shown = false;    // the view shows the pasted rows
    };
    const road_case cases[] = {
        {"RAW text of the program's own writer becomes an item after the caret's",
         {},
         "raw",
         "23 01001100/0 711010|Uit de andere toepassing",
         "",
         true},
        {"thirteen digits are read as RAW text, not typed into the line",
         {"1234567890123 geen regel"},
         "text",
         "",
         "geen regel"},
        {"XML gives its tariff as a line of the item at the caret",
         {xml_tariff},
         "text",
         // The view of the bestek module hides build-up lines.
         "23 010010CC/1 T100|Graafmachine",
         ""},
    };
    ensure_core_application();
    sample_data_lock lock;
    for (const road_case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path root = dir.path().toStdString();
        const fs::path work = root / "work";
        const fs::path document = sample_document_in(work);
        if (!c.arrives.empty()) {
            ASSERT_FALSE(any_holds(saved_rows(document), c.arrives));
        }
        real_program p(root / "run");
        ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work));
        ASSERT_TRUE(p.window_shown("Z&P Tarnok"));
        QThread::msleep(3000);
        QImage before;
        {
            other_program helper;
            QStringList args{c.mode};
            if (std::string(c.mode) == "raw")
                args << SAMPLE_DATA_DIR << QString::fromStdString(work.string());
            args << c.helper;
            ASSERT_TRUE(helper.start(args));
            x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 5000));
            // The caret into the text of the first item, 010010, as a click puts it there.
            x_screen::click(600, 524);
            QThread::msleep(1000);
            before = x_screen::settled();
            x_screen::press({"ctrl+v"});
            QThread::msleep(3000);
        }
        const QImage pasted = x_screen::settled();
        if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
            pasted.save(QString(keep) + "/clipboard_" + c.mode + ".png");
        if (c.shown) {
            EXPECT_GT(screen_judge::changed_share(before, pasted, QRect(220, 110, 800, 480)),
                      0.002)
                << "the document shows nothing pasted";
        }
        EXPECT_EQ(p.end(), 0);
        const auto rows = saved_rows(document);
        if (!c.arrives.empty()) {
            EXPECT_TRUE(any_holds(rows, c.arrives)) << ::testing::PrintToString(rows);
        }
        if (!c.stays_out.empty()) {
            EXPECT_FALSE(any_holds(rows, c.stays_out));
        }
    }
}

} // namespace
