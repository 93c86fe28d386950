// The other program of the clipboard road: puts a text on the X clipboard and keeps it
// there until it is ended. "raw <data folder> <work folder>" makes a new 2015 bestek with a
// provision's article, an item and a tail item as the program makes them and writes those
// as RAW text with the program's own writer first; "text <text>" puts the text as it is. It writes
// the text and then "klaar" on its output once the clipboard holds it. "read" waits for text on
// the clipboard that another program put there, writes it on its output and ends; it ends with 3
// when none comes within ten seconds. "window <title>" shows a small window of that title until it
// is ended: another program to take the keyboard focus from the one under test.

#include "../../started_document.h"
#include "catalogue_items.h"
#include "content/bestek_content.h"
#include "document/row_editor_text.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "rawexchange/writer.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRasterWindow>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The title row of the provision `key` made current, as the user stands on it; answers it.
long stand_on_title(xbase::table& t, const std::string& key)
{
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "30" &&
            text::rtrim(t.get("indicatief").as_string()) == key &&
            text::rtrim(t.get("opmaakcode").as_string()) != "L")
            return t.recno();
    return 0;
}

// The text row of the clause `key`, where its words are typed.
long text_row(xbase::table& t, const std::string& key)
{
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "30" &&
            text::rtrim(t.get("indicatief").as_string()) == key &&
            t.get("regelnr").as_number() == 1)
            return t.recno();
    return 0;
}

// The other application's own document, as that program makes one: a new bestek of the
// 2015 template, a provision's article with its typed title and a clause with its typed
// words, a catalogue item and a free tail item with its own text; false when one of them
// was refused.
bool write_other_document(const fs::path& data, const fs::path& file)
{
    started_document::new_of_template("2015 bestek.zps", data, file);
    bool made = false;
    write_through_content(file, data, [&made](tarnok::bestek_content& content, xbase::table& t) {
        if (!content.insertbepaling("05", "Hoofdstuk uit de andere toepassing")) return;
        for (const auto& [key, level] : std::vector<std::pair<std::string, int>>{
                 {"05000000", 2}, {"05010000", 3}, {"05010100", 4}}) {
            if (!stand_on_title(t, key) || !content.insertbepaling(level)) return;
        }
        const long title = stand_on_title(t, "05010100"), words = text_row(t, "05010101");
        if (!title || !words) return;
        tarnok::document::store_row_text(t, title, "Bepaling uit de andere toepassing");
        tarnok::document::store_row_text(t, words, "Lid uit de andere toepassing");
        made =
            content.insertbestekspost("710001", "711010", {}) &&
            content.insertbestekspost("910001", "910099", "Staartpost uit de andere toepassing");
    });
    return made;
}

std::optional<std::string> raw_text(const fs::path& data, const fs::path& work)
{
    if (!write_other_document(data, work / "ander.bst")) return std::nullopt;
    xbase::session s;
    xbase::open_options exclusive;
    exclusive.mode = xbase::open_mode::exclusive;
    xbase::table& t = s.open(work / "ander.bst", "ander", exclusive);
    t.set_order("zp1");
    // Only these rows go out, as a copy of the chosen lines does.
    t.set_filter([&t] {
        const std::string key = t.get("indicatief").as_string();
        return key.starts_with("050101") || key.starts_with("710001") || key.starts_with("910001");
    });
    tarnok::raw::exchange_context c{s};
    c.data_folder = data;
    c.crowlicentienr = "77";
    tarnok::raw::rsu_write_args args;
    args.iscopy = true;
    args.tnversie = 2015;
    const auto text = tarnok::raw::build_rsu_text(c, {}, args);
    s.close_all();
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "read") == 0) {
        // The owner answers through its own event loop, so ask again until it has.
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const QString text = QGuiApplication::clipboard()->text();
            if (!text.isEmpty()) {
                std::fputs(text.toStdString().c_str(), stdout);
                std::fflush(stdout);
                app.exit(0);
            } else if (waited.elapsed() > 10000) {
                app.exit(3);
            }
        });
        poll.start(100);
        return app.exec();
    }
    if (argc == 3 && std::strcmp(argv[1], "window") == 0) {
        QRasterWindow w;
        w.setTitle(QString::fromLocal8Bit(argv[2]));
        w.setGeometry(10, 450, 180, 100);
        w.show();
        return app.exec();
    }
    std::string text;
    if (argc == 4 && std::strcmp(argv[1], "raw") == 0) {
        const auto made = raw_text(argv[2], argv[3]);
        if (!made) return 2;
        text = *made;
    } else if (argc == 3 && std::strcmp(argv[1], "text") == 0) {
        text = argv[2];
    } else {
        return 1;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    std::printf("%s\nklaar\n", text.c_str());
    std::fflush(stdout);
    return app.exec();
}
