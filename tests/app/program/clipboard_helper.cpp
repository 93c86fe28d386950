// The other program of the clipboard road: puts a text on the X clipboard and keeps it
// there until it is ended. "raw <data folder> <work folder>" writes a clause, an item and
// a tail item of catalogue 2015 as RAW text with the program's own writer first; "text <text>"
// puts the text as it is. It writes the text and then "klaar" on its output once the clipboard
// holds it. "read" waits for text on the clipboard that another program put there, writes it
// on its output and ends; it ends with 3 when none comes within ten seconds. "window <title>"
// shows a small window of that title until it is ended: another program to take the
// keyboard focus from the one under test.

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

namespace {

namespace fs = std::filesystem;

std::optional<std::string> raw_text(const fs::path& data, const fs::path& work)
{
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        fs::copy_file(data / (std::string("dbstk2015") + ext), work / (std::string("ander") + ext),
                      fs::copy_options::overwrite_existing);
    xbase::session s;
    xbase::open_options exclusive;
    exclusive.mode = xbase::open_mode::exclusive;
    xbase::table& t = s.open(work / "ander.dbf", "ander", exclusive);
    struct row
    {
        const char* part;
        const char* key;
        double line;
        const char* code;
        const char* text;
    };
    // A clause, an item and a tail item, each with its heading line and one text line: the
    // other application's own document, so its rows are laid out here.
    const row rows[] = {
        {"30", "05010100", 0, "", "Bepaling uit de andere toepassing"},
        {"30", "05010100", 1, "", "Bepaling uit de andere toepassing\r"},
        {"23", "71000100", 0, "711010", "Uit de andere toepassing"},
        {"23", "71000100", 1, "711010", "Uit de andere toepassing\r"},
        {"23", "91000100", 0, "911010", "Staartpost uit de andere toepassing"},
        {"23", "91000100", 1, "911010", "Staartpost uit de andere toepassing\r"},
    };
    for (const row& r : rows) {
        t.append_blank();
        t.set("bestekdeel", xbase::value(std::string(r.part)));
        t.set("indicatief", xbase::value(std::string(r.key)));
        t.set("regelnr", xbase::value(r.line));
        t.set("tekst", xbase::value(std::string(r.text)));
        t.set("hoofdcode", xbase::value(std::string(r.code)));
        if (std::string(r.part) == "23") {
            t.set("eenheid", xbase::value(std::string("m3")));
            t.set("hoeveelhd", xbase::value(42.0));
            t.set("code_hvh", xbase::value(std::string("V")));
        }
        t.set("aard_regel", xbase::value(std::string("0")));
        t.set("defi_inh", xbase::value(std::string("00")));
    }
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
