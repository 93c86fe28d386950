// A workbook handed to a program that shows it: known before the start whether there is
// one. Stand-ins on the path play the desktop's default query and LibreOffice; a LibreOffice
// without a window system plugin (the "nogui" packages) is none.

#include "platform/office/spreadsheet_open.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, closed before the permissions are set and the file is run: Linux
// refuses to execute a file that is still open for writing.
void script(const fs::path& file, const std::string& body)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n" << body;
    fs::permissions(file, fs::perms::owner_all);
}

// Environment variables set for the scope, as they were afterwards.
class scoped_env
{
public:
    scoped_env(const char* name, const std::string& value) : name_(name), was_(qgetenv(name))
    {
        // Asked before qputenv, which would make the answer true in any case. qgetenv gives an
        // empty array both for an unset and for an empty variable, so this flag decides between
        // restoring and unsetting.
        had_ = qEnvironmentVariableIsSet(name);
        qputenv(name, QByteArray::fromStdString(value));
    }
    ~scoped_env()
    {
        if (had_)
            qputenv(name_, was_);
        else
            qunsetenv(name_);
    }
    scoped_env(const scoped_env&) = delete;
    scoped_env& operator=(const scoped_env&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name_;
    QByteArray was_;
    bool had_ = false;
};

// The started program runs on its own, so its record is awaited for up to 3 seconds. With no
// record the result is an empty line.
std::string started(const fs::path& record)
{
    QElapsedTimer t;
    t.start();
    while (!fs::exists(record) && t.elapsed() < 3000)
        QThread::msleep(50);
    std::ifstream in(record);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(spreadsheet_open, only_a_program_that_can_show_the_workbook_is_started)
{
    struct row
    {
        const char* reason;
        bool desktop_entry;       // xdg-mime names an entry
        bool entry_program;       // the entry's program is there
        bool calc, window_plugin; // beside the LibreOffice stand-in
        bool opened;
        const char* by; // which one was started
    };
    // With no desktop entry LibreOffice needs both its calc library and its window plugin; the
    // desktop default does without that plugin, but its program has to exist.
    const std::vector<row> rows = {
        {"a_libreoffice_without_window_system", false, true, true, false, false, ""},
        {"a_libreoffice_without_calc", false, true, false, true, false, ""},
        {"a_libreoffice_that_shows_it", false, true, true, true, true, "soffice"},
        {"the_desktop_default", true, true, true, false, true, "rekenblad"},
        {"a_desktop_default_whose_program_is_gone", true, false, true, false, false, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.reason);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path root = dir.path().toStdString();
        const fs::path bin = root / "bin", program = root / "libreoffice" / "program";
        const fs::path record = root / "gestart.txt";
        const std::string rec = "echo \"$(basename \"$0\") $*\" > '" + record.string() + "'\n";
        script(program / "soffice", rec);
        fs::create_directories(bin);
        // The libraries are put beside the link's target and not in bin, so finding them takes
        // following the link.
        fs::create_symlink(program / "soffice", bin / "soffice");
        if (r.calc) std::ofstream(program / "libsclo.so") << "";
        if (r.window_plugin) std::ofstream(program / "libvclplug_gen.so") << "";
        const fs::path apps = root / "share" / "applications";
        fs::create_directories(apps);
        script(bin / "xdg-mime", r.desktop_entry ? "echo rekenblad.desktop\n" : "exit 0\n");
        if (r.entry_program) script(bin / "rekenblad", rec);
        std::ofstream(apps / "rekenblad.desktop")
            << "[Desktop Entry]\nType=Application\nExec=rekenblad %f\n";
        const scoped_env path("PATH", bin.string() + ":/usr/bin:/bin");
        const scoped_env data("XDG_DATA_HOME", (root / "share").string());
        const fs::path workbook = root / "rapport.xml";
        std::ofstream(workbook) << "<Workbook/>";
        EXPECT_EQ(office::open_in_spreadsheet_program(workbook), r.opened);
        if (r.opened) {
            EXPECT_EQ(started(record), std::string(r.by) +
                                           (std::string(r.by) == "soffice" ? " --calc " : " ") +
                                           workbook.string());
        } else {
            // Gives a program started by mistake the time to write its record; checked at once,
            // the file would be absent either way.
            QThread::msleep(300);
            EXPECT_FALSE(fs::exists(record)) << "started though it cannot show the workbook";
        }
    }
}

} // namespace
