/*
 * Turns a start command into a program path and a parameter text, then launches the program
 * detached from this process. The command comes from the caller or, when that is empty, from a
 * lookup by manufacturer code in gwwindex.dbf. Either way the name is lowercased, loses its folder
 * prefix and must pass program_inside before anything is started.
 */
#include "app/procedures/service_start.h"

#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/table.h"

#include <QProcess>
#include <QString>

#include <optional>
#include <string>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

// `opstart_cd` of the manufacturer's general row (no main codes).
std::string manufacturer_command(const fs::path& data, std::string_view fabr_code)
{
    // A missing table, a read error and an absent row all end as an empty command, which
    // program_inside turns down.
    const auto file = files::find_nocase(data / "gwwindex.dbf");
    if (!file) return {};
    try {
        xbase::open_options o;
        o.read_only = true;
        auto t = xbase::table::open(*file, o);
        const std::string code = text::rtrim(fabr_code);
        for (t->go_top(); !t->eof(); t->skip()) {
            // The first row with this code and both main codes blank decides; later rows are not
            // looked at.
            if (text::rtrim(t->get("fabr_code").as_string()) == code &&
                text::alltrim(t->get("hfdcode1").as_string()).empty() &&
                text::alltrim(t->get("hfdcode2").as_string()).empty())
                return text::rtrim(t->get("opstart_cd").as_string());
        }
    } catch (const tarnok::runtime_error&) {
    }
    return {};
}

// The program file inside the service folder, resolved; nothing when it is missing or
// its real path (links followed) lies outside the folder.
std::optional<fs::path> program_inside(const fs::path& service, const std::string& program)
{
    std::error_code ec;
    if (service.empty() || program.empty()) return std::nullopt;
    const fs::path root = fs::canonical(service, ec);
    if (ec) return std::nullopt;
    const fs::path target = fs::canonical(files::from_windows(program, root), ec);
    if (ec || !fs::is_regular_file(target, ec)) return std::nullopt;
    // Both paths are canonical here, so a comparison of their parts is enough: root /s/bs and
    // target /s/x.exe give ../x.exe, whose first part is "..", and nothing is returned.
    const fs::path inside = target.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    return target;
}

} // namespace

bool startbestekservice(const bestekservice_folders& folders, std::string_view fabr_code,
                        std::string_view start_command)
{
    std::string program, parameters;
    if (!start_command.empty()) {
        // Positions count from 1. In "x.exe abc" the match is at 2, so the program is the first 5
        // characters and the parameters start at 7, past the space.
        if (const long exe = text::at(".exe", start_command); exe > 0) {
            program = text::left(start_command, exe + 3);
            parameters = text::alltrim(text::substr(start_command, exe + 5));
        } else {
            program = text::rtrim(start_command);
        }
    } else {
        program = manufacturer_command(folders.data, fabr_code);
    }
    program = text::strtran(text::lower(program), "\\prg\\bestekservice\\", "");

    const auto file = program_inside(folders.service, program);
    if (!file) return false;
    const QString path = QString::fromStdString(file->string());
    return QProcess::startDetached(path,
                                   QProcess::splitCommand(QString::fromStdString(parameters)),
                                   QString::fromStdString(file->parent_path().string()));
}

} // namespace tarnok
