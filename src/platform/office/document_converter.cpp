/*
 * Finds an installed LibreOffice and runs it as a child process to convert one document, within a
 * time limit. The outer call looks up the program and makes a temporary profile, then hands both
 * to the inner call, which builds the arguments, waits and works out the name of the output file.
 * Failures come back as an empty optional, with a message when the caller passed a place for it.
 */
#include "platform/office/document_converter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <signal.h>
#include <unistd.h>

namespace office {

std::filesystem::path soffice_program()
{
    // The order is a preference: `libreoffice` is looked for only when `soffice` is not on the
    // path.
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found.toStdString();
    }
    return {};
}

std::optional<std::filesystem::path>
convert_document(const std::filesystem::path& file, std::string_view extension,
                 const std::filesystem::path& folder, std::string* error,
                 std::chrono::seconds limit)
{
    const std::filesystem::path program = soffice_program();
    if (program.empty()) {
        if (error) *error = "LibreOffice is op deze computer niet geïnstalleerd.";
        return std::nullopt;
    }
    // A profile of its own: a running LibreOffice of the user is not disturbed and does
    // not take the job over.
    QTemporaryDir profile;
    if (!profile.isValid()) {
        if (error) *error = "Er kan geen tijdelijke map worden aangemaakt.";
        return std::nullopt;
    }
    // The temporary profile directory is removed when `profile` goes out of scope, which is after
    // the conversion has ended.
    return convert_document_by(program, profile.path().toStdString(), file, extension, folder,
                               error, limit);
}

std::optional<std::filesystem::path>
convert_document_by(const std::filesystem::path& program, const std::filesystem::path& profile,
                    const std::filesystem::path& file, std::string_view extension,
                    const std::filesystem::path& folder, std::string* error,
                    std::chrono::seconds limit)
{
    // Every failure in this function leaves through here, so a null `error` needs checking in one
    // place only.
    const auto fail = [&](std::string why) -> std::optional<std::filesystem::path> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const std::string format(extension);
    QStringList args{
        QStringLiteral("-env:UserInstallation=") +
            QUrl::fromLocalFile(QString::fromStdString(profile.string())).toString(),
        QStringLiteral("--headless"), QStringLiteral("--norestore"),
        QStringLiteral("--convert-to"), QString::fromStdString(format),
        QStringLiteral("--outdir"), QString::fromStdString(folder.string()),
        QString::fromStdString(file.string())};
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A session of its own: soffice.bin lives under oosplash, and the time-out ends both.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QString::fromStdString(program.string()), args);
    if (!p.waitForStarted(10000)) return fail("LibreOffice kan niet worden gestart.");
    if (!p.waitForFinished(int(std::chrono::milliseconds(limit).count()))) {
        // After `setsid` the child's process id is also its group id, so the negative number kills
        // the whole group. Killing the child alone would leave its own children running.
        if (const qint64 pid = p.processId(); pid > 0) ::kill(-pid_t(pid), SIGKILL);
        p.kill();
        // Gives the killed process up to five seconds to be collected before `p` is destroyed.
        p.waitForFinished(5000);
        return fail("LibreOffice heeft het bestand " + file.string() +
                    " niet binnen de tijd omgezet.");
    }
    // The part after a colon names an export filter and is no part of the file name: "txt:Text"
    // gives "txt". Without a colon `find` returns npos and the whole text is kept.
    const std::string suffix = format.substr(0, format.find(':'));
    std::filesystem::path out = folder / file.stem();
    // Appended rather than set as an extension, so dots in the stem survive: "report.v2.doc"
    // becomes "report.v2.txt".
    out += "." + suffix;
    std::error_code ec;
    // A zero exit code is not enough; the expected file must be there as well.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 ||
        !std::filesystem::exists(out, ec))
        return fail("LibreOffice kan het bestand " + file.string() + " niet omzetten.");
    return out;
}

} // namespace office
