#include "app/procedures/shell_open.h"

#include "app/procedures/error_resume.h"
#include "app/procedures/questions.h"
#include "platform/files/lookup.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <array>
#include <filesystem>
#include <string>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

bool runnable(const fs::path& file)
{
    static constexpr std::array<const char*, 6> kinds = {
        "application/x-executable", "application/x-sharedlib",         "application/x-shellscript",
        "application/x-desktop",    "application/x-ms-dos-executable", "application/x-msdownload"};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(file.string()));
    for (const char* kind : kinds)
        if (type.inherits(kind)) return true;
    return false;
}

// What may be opened: a web or mail link, or an existing file or folder that is not a
// program.
QUrl target_of(std::string_view file, std::string_view folder)
{
    const QString text = QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size()));
    if (text.contains("://") || text.startsWith("mailto:", Qt::CaseInsensitive) ||
        text.startsWith("www.", Qt::CaseInsensitive)) {
        const QUrl url = QUrl::fromUserInput(text);
        const QString scheme = url.scheme().toLower();
        if (scheme == "http" || scheme == "https" || scheme == "mailto") return url;
        if (scheme != "file") return {};
    }
    std::error_code ec;
    const fs::path base = folder.empty() ? fs::current_path(ec) : fs::path(std::string(folder));
    const fs::path path = files::from_windows(file, base);
    if (!fs::exists(path, ec)) return {};
    if (!fs::is_directory(path, ec) && runnable(path)) return {};
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

} // namespace

bool hand_to_desktop(const fs::path& path)
{
    // The opener's exit status, written by the shell that runs it: the opener may go on
    // running as the program it started, or end at once when it found none.
    QTemporaryDir status_folder;
    if (!status_folder.isValid()) return false;
    const QString status = status_folder.filePath(QStringLiteral("status"));
    if (!QProcess::startDetached(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("xdg-open \"$1\" >/dev/null 2>&1; echo $? > \"$2\""),
             QStringLiteral("sh"), QString::fromStdString(path.string()), status}))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 2000) {
        QFile f(status);
        if (f.open(QIODevice::ReadOnly))
            if (const QByteArray code = f.readAll().trimmed(); !code.isEmpty()) return code == "0";
        QThread::msleep(50);
    }
    return true;
}

void desktop_file_handler::open(const QUrl& url)
{
    const std::string path = url.toLocalFile().toStdString();
    if (!hand_to_desktop(path))
        xakkoord(path + "\rDit kan op deze computer niet worden geopend: er is geen programma "
                        "voor ingesteld.",
                 "Openen", 48);
}

void shellexec(std::string_view /*action*/, std::string_view file, std::string_view /*parameters*/,
               std::string_view folder)
{
    errorresume resume;
    run_handled([&] {
        if (const QUrl url = target_of(file, folder); url.isValid())
            QDesktopServices::openUrl(url);
    });
}

} // namespace tarnok
