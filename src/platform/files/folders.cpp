/*
 * Asks Qt's standard locations for the folders and falls back on the system where Qt cannot
 * answer. The data folder alone is state: a variable that lives as long as the process, so it must
 * be set before code that reads it. The others are worked out anew at each call.
 */
#include "platform/files/folders.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <system_error>

namespace files {

namespace {

std::filesystem::path chosen_data_folder;

std::filesystem::path from_qt(const QString& s)
{
    return std::filesystem::path(s.toStdString());
}

} // namespace

std::filesystem::path program_folder()
{
    // applicationDirPath needs the application object; before that exists, the link in /proc names
    // the running file, and failing that the current folder is used.
    if (QCoreApplication::instance()) return from_qt(QCoreApplication::applicationDirPath());
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path data_folder()
{
    return chosen_data_folder;
}

void set_data_folder(std::filesystem::path folder)
{
    chosen_data_folder = std::move(folder);
}

std::filesystem::path temp_folder()
{
    const std::filesystem::path folder =
        from_qt(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)) /
        "tarnok" / "temp";
    std::error_code ec;
    // create_directories gives true only when it made the folder, so one that was already there
    // keeps its permissions.
    if (std::filesystem::create_directories(folder, ec))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    return folder;
}

std::filesystem::path user_data_folder()
{
    return from_qt(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) /
           "tarnokv8";
}

std::filesystem::path documents_folder()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt gives an empty string when it cannot determine the location.
    if (docs.isEmpty()) docs = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return from_qt(docs);
}

} // namespace files
