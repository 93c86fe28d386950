#pragma once
// The environment of a program started as a new user would start it: its own home,
// configuration, cache, data and runtime folders under `root` (made here), and no shared GL
// context. The help browser's shared GL context would load the X server's software GL
// driver, whose unload at exit leaves allocations no leak checker can attribute.

#include <QProcessEnvironment>
#include <QString>

#include <filesystem>
#include <fstream>
#include <utility>

inline QProcessEnvironment new_user_environment(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [var, sub] : {std::pair{"HOME", "home"},
                                   {"XDG_CONFIG_HOME", "config"},
                                   {"XDG_CACHE_HOME", "cache"},
                                   {"XDG_DATA_HOME", "home/.local/share"},
                                   {"XDG_RUNTIME_DIR", "runtime"},
                                   {"TMPDIR", "tmp"}}) {
        fs::create_directories(root / sub);
        env.insert(var, QString::fromStdString((root / sub).string()));
    }
    fs::permissions(root / "runtime", fs::perms::owner_all);
    env.insert("QT_XCB_GL_INTEGRATION", "none");
    return env;
}

// A desktop whose program for workbooks is not there, whatever the machine has installed:
// the user's own default for the spreadsheet types names an entry whose program is missing.
// `root` is the folder the session's environment is made under.
inline void no_spreadsheet_program(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    const char* types = "application/vnd.ms-excel;"
                        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;";
    fs::create_directories(root / "home/.local/share/applications");
    std::ofstream(root / "home/.local/share/applications/geen-rekenblad.desktop")
        << "[Desktop Entry]\nType=Application\nName=Geen rekenblad\n"
           "Exec=geen-rekenbladprogramma %f\nMimeType="
        << types << "\n";
    fs::create_directories(root / "config");
    std::ofstream list(root / "config/mimeapps.list");
    list << "[Default Applications]\n";
    for (const char* type : {"application/vnd.ms-excel",
                             "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"})
        list << type << "=geen-rekenblad.desktop\n";
}
