/*
 * Decides whether a text names something that may be opened, and has the desktop open it.
 * shellexec turns the text into a link through target_of, where an empty link means refusal, and
 * passes valid links to QDesktopServices. With desktop_file_handler installed for file links,
 * these come back to its open slot, which starts xdg-open through hand_to_desktop and polls a
 * status file for the outcome. The polling runs on a timer, so the caller is not held up and needs
 * a running event loop for the failure message.
 */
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
#include <QTimer>
#include <QUrl>

#include <array>
#include <filesystem>
#include <memory>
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
    // A type derived from one of these kinds counts as well, so a more specific script or program
    // type is refused too.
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
    // Folders skip the type test, which is meant for files.
    if (!fs::is_directory(path, ec) && runnable(path)) return {};
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

} // namespace

bool hand_to_desktop(const fs::path& path, const QString& status)
{
    // The path and the status file are positional arguments ($1 and $2, after "sh" as $0), so the
    // shell does not parse quotes or spaces in them as part of the script. The true result means
    // that the shell started, not that the document opened.
    return QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("xdg-open \"$1\" >/dev/null 2>&1; echo $? > \"$2\""),
         QStringLiteral("sh"), QString::fromStdString(path.string()), status});
}

void desktop_file_handler::open(const QUrl& url)
{
    const std::string path = url.toLocalFile().toStdString();
    const auto tell = [path] {
        xakkoord(path + "\rDit kan op deze computer niet worden geopend: er is geen programma "
                        "voor ingesteld.",
                 "Openen", 48);
    };
    // The opener's exit status is watched, not waited for: it may go on running as the
    // program it started, or end with a failure when it found none, however slowly.
    auto folder = std::make_shared<QTemporaryDir>();
    const QString status = folder->filePath(QStringLiteral("status"));
    if (!folder->isValid() || !hand_to_desktop(path, status)) {
        tell();
        return;
    }
    auto* watch = new QTimer(this);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    // The lambda holds the shared temporary folder, so the folder lasts as long as the timer's
    // connection and is removed along with it.
    connect(watch, &QTimer::timeout, this, [watch, folder, status, waited, tell] {
        QFile f(status);
        const QByteArray code = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
        // An empty or absent status file means the opener has not ended yet. After 120000 ms the
        // watch stops without a message, since the opener may still be running as the program
        // itself.
        if (code.isEmpty() && waited->elapsed() < 120000) return;
        watch->stop();
        watch->deleteLater();
        if (!code.isEmpty() && code != "0") tell();
    });
    watch->start(100);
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
