#include "platform/printsurface/file_print.h"

#include "platform/files/folders.h"
#include "platform/office/document_converter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <system_error>

#include <csignal>
#include <unistd.h>

namespace printsurface {

namespace fs = std::filesystem;

namespace {

QString q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

fs::path found(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name)).toStdString();
}

// The program run with `args` until it ends or the limit passes; true when it ended by
// itself with 0.
bool run(const fs::path& program, const QStringList& args, std::chrono::seconds limit)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A session of its own: what the command starts ends with it at the limit.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(q(program), args);
    if (!p.waitForStarted(10000)) return false;
    if (!p.waitForFinished(static_cast<int>(std::chrono::milliseconds(limit).count()))) {
        if (const qint64 pid = p.processId(); pid > 0) ::kill(-pid_t(pid), SIGKILL);
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

file_print_programs installed_file_print_programs()
{
    return {found("lp"), office::soffice_program(), files::temp_folder()};
}

file_print_result print_file(const file_print_programs& programs, const fs::path& file,
                             const std::string& printer)
{
    if (programs.lp.empty()) return file_print_result::no_program;
    QStringList args;
    if (!printer.empty()) args << "-d" << QString::fromStdString(printer);
    // The file's name as the job's title in the queue; "--" ends the options, whatever
    // the file is called.
    args << "-t" << q(file.filename()) << "--" << q(file);
    return run(programs.lp, args, programs.limit) ? file_print_result::printed
                                                  : file_print_result::refused;
}

file_print_result print_office_file(const file_print_programs& programs, const fs::path& file,
                                    const std::string& printer)
{
    if (programs.office.empty() || programs.lp.empty()) return file_print_result::no_program;
    std::error_code e;
    fs::create_directories(programs.temp, e);
    // The PDF and the office program's profile in a folder of their own: a running
    // office program of the user neither takes the job over nor is disturbed.
    QTemporaryDir work(q(programs.temp / "afdruk-XXXXXX"));
    if (!work.isValid()) return file_print_result::not_converted;
    const fs::path folder = work.path().toStdString();
    const auto pdf =
        office::convert_document_by(programs.office, folder / "profiel", fs::absolute(file), "pdf",
                                    folder / "pdf", nullptr, programs.limit);
    if (!pdf || !fs::is_regular_file(*pdf, e)) return file_print_result::not_converted;
    return print_file(programs, *pdf, printer);
}

} // namespace printsurface
