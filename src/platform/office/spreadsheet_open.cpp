/*
 * Finds the command that the desktop has registered for Excel files and starts it detached with
 * the workbook. The lookup goes from the type to a desktop entry id, from there to its Exec line
 * and then to an argument list. When a stage yields nothing or the start fails, LibreOffice is
 * started directly with its Calc option. On both routes a LibreOffice program is first checked for
 * the ability to open a window, because a detached start says nothing about what happens
 * afterwards.
 */
#include "platform/office/spreadsheet_open.h"

#include "platform/office/document_converter.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

namespace office {

namespace {

// The desktop file id xdg-mime gives for the spreadsheet type; empty when none.
QString default_application()
{
    // A missing xdg-mime, a run of over five seconds and a nonzero exit all give an empty id,
    // which sends the caller on to LibreOffice.
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                         QStringLiteral("application/vnd.ms-excel")});
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The `Exec` line of the desktop entry `id`, from the first data folder that holds it.
QString exec_line(const QString& id)
{
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&f);
    // Only the main group counts: an entry may have further groups, such as extra actions, with
    // Exec lines of their own.
    bool entry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('['))
            entry = line == QStringLiteral("[Desktop Entry]");
        else if (entry && line.startsWith(QStringLiteral("Exec=")))
            return line.mid(5);
    }
    return {};
}

// The entry's command with the file for its field code; the other codes dropped. Not
// started when its program is not there or is a LibreOffice that cannot show a workbook.
bool start_entry(const QString& exec, const std::filesystem::path& file)
{
    QStringList args = QProcess::splitCommand(exec);
    if (args.isEmpty()) return false;
    const QString found = QStandardPaths::findExecutable(args.front());
    if (found.isEmpty()) return false;
    // The name is taken from the path as found, without following links; shows_workbooks resolves
    // the links itself.
    const QString name = QFileInfo(found).fileName();
    if ((name == QStringLiteral("soffice") || name == QStringLiteral("libreoffice") ||
         name == QStringLiteral("localc")) &&
        !shows_workbooks(found.toStdString()))
        return false;
    const QString path = QString::fromStdString(file.string());
    QStringList out;
    for (const QString& a : args) {
        if (a == QStringLiteral("%f") || a == QStringLiteral("%F"))
            out << path;
        else if (a == QStringLiteral("%u") || a == QStringLiteral("%U"))
            out << QUrl::fromLocalFile(path).toString();
        else if (!(a.size() == 2 && a.front() == '%'))
            out << a;
    }
    const QString program = out.takeFirst();
    return QProcess::startDetached(program, out);
}

} // namespace

bool shows_workbooks(const std::filesystem::path& soffice)
{
    std::error_code ec;
    // The program found on the path is often a link, while the libraries looked for here lie
    // beside the real file, so the link is resolved before the folder is taken.
    const std::filesystem::path folder = std::filesystem::canonical(soffice, ec).parent_path();
    if (ec || !std::filesystem::exists(folder / "libsclo.so", ec)) return false;
    // If the folder cannot be opened, the iterator starts at its end, the loop is skipped and the
    // answer is false.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename().string().starts_with("libvclplug_")) return true;
    return false;
}

bool open_in_spreadsheet_program(const std::filesystem::path& file)
{
    // True ends the search as soon as the entry's program has started; an empty id, a missing Exec
    // line or a refused start all fall through to LibreOffice below.
    if (const QString id = default_application(); !id.isEmpty())
        if (const QString exec = exec_line(id); !exec.isEmpty() && start_entry(exec, file))
            return true;
    const std::filesystem::path calc = soffice_program();
    return !calc.empty() && shows_workbooks(calc) &&
           QProcess::startDetached(
               QString::fromStdString(calc.string()),
               {QStringLiteral("--calc"), QString::fromStdString(file.string())});
}

} // namespace office
