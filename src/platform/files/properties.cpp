#include "platform/files/properties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <system_error>

#include <unistd.h>

namespace files {

namespace fs = std::filesystem;

namespace {

QString qt_path(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

} // namespace

std::optional<file_times> times_of(const fs::path& p)
{
    const QFileInfo info(qt_path(p));
    if (!info.exists()) return std::nullopt;
    return file_times{info.birthTime(), info.lastRead(), info.lastModified()};
}

std::optional<file_attributes> attributes_of(const fs::path& p)
{
    std::error_code ec;
    const fs::file_status status = fs::status(p, ec);
    if (ec || !fs::exists(status)) return std::nullopt;
    file_attributes a;
    a.directory = fs::is_directory(status);
    a.archive = fs::is_regular_file(status);
    // Read-only is also a file this user may not write, such as another user's: the owner's
    // write bit alone would let it be saved over.
    a.read_only = (status.permissions() & fs::perms::owner_write) == fs::perms::none ||
                  ::access(p.c_str(), W_OK) != 0;
    const std::string name = p.filename().string();
    a.hidden = name.size() > 1 && name.front() == '.' && name != "..";
    return a;
}

bool set_read_only(const fs::path& p, bool read_only)
{
    std::error_code ec;
    fs::permissions(p, fs::perms::owner_write,
                    read_only ? fs::perm_options::remove : fs::perm_options::add, ec);
    return !ec;
}

std::int64_t free_space(const fs::path& p)
{
    std::error_code ec;
    fs::path where = p;
    // The file itself may not exist yet: ask for the nearest folder that does.
    while (!where.empty() && !fs::exists(where, ec) && where != where.parent_path())
        where = where.parent_path();
    const fs::space_info info = fs::space(where.empty() ? fs::path(".") : where, ec);
    return ec ? -1 : static_cast<std::int64_t>(info.available);
}

bool move_to_trash(const fs::path& p)
{
    // Qt makes the Trash folder only inside an existing data folder, and without one
    // it files the trashed file under the current folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data)) return false;
    QString in_trash;
    return QFile::moveToTrash(qt_path(p), &in_trash) && QFileInfo(in_trash).isAbsolute();
}

std::string new_guid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
}

} // namespace files
