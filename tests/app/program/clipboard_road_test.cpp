// The clipboard between the shipped program and another program on the same X server: a
// helper process puts RAW text made by the program's own writer, plain text, a text of
// thirteen digits or XML on the clipboard, and Ctrl+V in the document pastes it by its
// kind; the saved document holds the rows.

#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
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

// The rows of items and provisions, which a paste adds to; the program adds headings,
// closing rows and settings of its own when it saves.
long content_rows(const std::vector<std::string>& rows)
{
    return long(std::count_if(rows.begin(), rows.end(), [](const std::string& r) {
        return (r.starts_with("23 ") || r.starts_with("30 ")) && r.size() > 3 && r[3] >= '0' &&
               r[3] <= '8' && r.find("ZZ/") == std::string::npos;
    }));
}

// A saved row: its start ("part key/line code|") and a text it holds, in its rich text
// (what the window shows) when `shown`.
struct row_like
{
    std::string starts;
    std::string holds;
    bool shown = false;
};

// The place of the first row like `want` in the file; -1 when there is none.
long place_of(const std::vector<std::string>& rows, const row_like& want)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].starts_with(want.starts) &&
            rows[i].find(want.holds, want.shown ? rows[i].rfind('|') : 0) != std::string::npos)
            return long(i);
    return -1;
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
            120000);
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
        QPoint click; // where the caret goes before Ctrl+V
        // Rows like these are saved, none before, in this order in the file.
        std::vector<row_like> arrives;
        std::vector<std::string> stays_out; // no row holds these
        bool same_rows = false;             // the document keeps its number of rows
        bool shown = false;                 // the view shows the pasted rows
    };
    // The caret into the fixed text of the first item, 010010, or into the free text of
    // the opening part, as a click puts it there.
    const QPoint item_text(600, 524), free_text(700, 163);
    const road_case cases[] = {
        {"plain text goes into the line at the caret",
         {"Geplakte woorden"},
         "text",
         free_text,
         {{"05 01000000/1 |", "Geplakte woorden"}},
         {},
         true,
         true},
        {"plain text does not change the fixed text of an item",
         {"Geplakte woorden"},
         "text",
         item_text,
         {},
         {"Geplakte woorden"},
         true},
        {"RAW text pastes its provision first, then its item after the caret's, and leaves "
         "its tail item out",
         {},
         "raw",
         item_text,
         // An article's title is written in capitals.
         {{"30 05010100/0 |", "BEPALING UIT DE ANDERE TOEPASSING", true},
          {"30 05010101/1 |", "Lid uit de andere toepassing", true},
          {"23 01001100/0 711010|", "Ontgraven van proefgrond", true},
          {"23 01001100/1 711010|", "Ontgraven van grond in den droge", true}},
         {"Staartpost uit de andere toepassing"},
         false,
         true},
        {"thirteen digits are read as RAW text, not typed into the line",
         {"1234567890123 geen regel"},
         "text",
         item_text,
         {},
         {"geen regel"},
         true},
        {"XML gives its tariff as a line of the item at the caret",
         {xml_tariff},
         "text",
         item_text,
         // The view of the bestek module hides build-up lines.
         {{"23 010010CC/1 T100|", "Graafmachine"}},
         {}},
    };
    ensure_core_application();
    for (const road_case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path root = dir.path().toStdString();
        const fs::path work = root / "work";
        const fs::path document = sample_document_in(work);
        const auto rows_before = saved_rows(document);
        for (const row_like& a : c.arrives) {
            ASSERT_EQ(place_of(rows_before, a), -1) << a.starts << a.holds;
        }
        real_program p(root / "run");
        ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work));
        ASSERT_TRUE(p.document_shown("voorbeeld"));
        QImage before, pasted;
        {
            other_program helper;
            QStringList args{c.mode};
            if (std::string(c.mode) == "raw")
                args << QString::fromStdString((root / "run" / "data").string())
                     << QString::fromStdString(work.string());
            args << c.helper;
            ASSERT_TRUE(helper.start(args));
            x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
            const QImage unclicked = x_screen::settled();
            if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
                unclicked.save(QString(keep) + "/clipboard_unclicked_" + c.mode + ".png");
            x_screen::click(c.click.x(), c.click.y());
            // The row the click selects is drawn before the paste, so that the paste is what
            // changes next.
            before = x_screen::changed_from(unclicked, QRect(220, 110, 800, 480), 0.002, 60000);
            if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
                before.save(QString(keep) + "/clipboard_before_" + c.mode + ".png");
            x_screen::press({"ctrl+v"});
            if (c.shown) {
                pasted = x_screen::changed_from(before, QRect(220, 110, 800, 480), 0.002, 60000);
                if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
                    pasted.save(QString(keep) + "/clipboard_" + c.mode + ".png");
                EXPECT_GT(screen_judge::changed_share(before, pasted, QRect(220, 110, 800, 480)),
                          0.002)
                    << "the document shows nothing pasted";
            }
            // The other program holds the clipboard until the program has ended: the paste
            // has read it by then, whether it shows or not.
            EXPECT_EQ(p.end(), 0);
        }
        const auto rows = saved_rows(document);
        long last = -1;
        for (const row_like& a : c.arrives) {
            const long at = place_of(rows, a);
            EXPECT_GT(at, last) << a.starts << a.holds << " missing or out of order\n"
                                << ::testing::PrintToString(rows);
            last = std::max(last, at);
        }
        for (const std::string& out : c.stays_out)
            EXPECT_FALSE(any_holds(rows, out)) << out;
        if (c.same_rows) {
            EXPECT_EQ(content_rows(rows), content_rows(rows_before));
        }
    }
}

} // namespace
