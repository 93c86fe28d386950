/*
 * Answers questions about files for the application: attributes, times, existence and whether a
 * save will fit on the disk. Failures come back as false, empty text or a size of zero, except
 * that an unknown amount of free space counts as enough. The disk check adds up file sizes by stem
 * in the working folder and again in the target folder.
 */
#include "app/procedures/file_queries.h"

#include "app/procedures/shell_open.h"
#include "platform/files/properties.h"
#include "platform/text/strings.h"

#include <QFile>

#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

std::string getfileattrib(const fs::path& file)
{
    const auto a = files::attributes_of(file);
    if (!a) return {};
    std::string out;
    if (a->read_only) out += 'R';
    if (a->hidden) out += 'H';
    if (a->system) out += 'S';
    if (a->archive) out += 'A';
    if (a->directory) out += 'D';
    return out;
}

bool getfiletime(const fs::path& file, std::string& created_date, std::string& created_time,
                 std::string& accessed_date, std::string& accessed_time, std::string& written_date,
                 std::string& written_time)
{
    if (file.empty()) return false;
    QFile f(QString::fromStdString(file.string()));
    // Opening serves only as the test that the file exists and can be read; the times come from
    // the path. The outputs are assigned after the last check, so a failure leaves them untouched.
    if (!f.open(QIODevice::ReadOnly)) return false;
    const auto t = files::times_of(file);
    if (!t || !t->accessed.isValid() || !t->modified.isValid()) return false;
    const QDateTime created = t->created.isValid() ? t->created : t->modified;
    auto date = [](const QDateTime& d) { return d.toString("dd-MM-yyyy").toStdString(); };
    auto time = [](const QDateTime& d) { return d.toString("HH:mm:ss.zzz").toStdString(); };
    created_date = date(created);
    created_time = time(created);
    accessed_date = date(t->accessed);
    accessed_time = time(t->accessed);
    written_date = date(t->modified);
    written_time = time(t->modified);
    return true;
}

std::string getdosname(const fs::path& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec) ? path.string() : std::string();
}

namespace {

// The total size of the files in `folder` named `stem` or `stem`admi with any extension.
std::uintmax_t size_of_stems(const fs::path& folder, const std::string& stem)
{
    std::uintmax_t total = 0;
    std::error_code ec;
    // The whole stem must match, ignoring case: for "plan", Plan.bst and PLANADMI.dbf count, but
    // plan2.bst does not.
    const std::string own = text::upper(stem), admi = own + "ADMI";
    // A folder that cannot be opened yields 0, and an error while stepping on ends the loop with
    // the total so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A file that goes while it is counted counts nothing and does not end the count.
        std::error_code file_ec;
        if (!it->is_regular_file(file_ec)) continue;
        const std::string s = text::upper(it->path().stem().string());
        if (s != own && s != admi) continue;
        const std::uintmax_t size = it->file_size(file_ec);
        if (!file_ec) total += size;
    }
    return total;
}

} // namespace

bool pastbestekopdisk(const save_target& t)
{
    const std::int64_t free = t.free_space ? t.free_space(t.target.parent_path())
                                           : files::free_space(t.target.parent_path());
    // Must come before the cast below, which would turn -1 into an enormous free space.
    if (free < 0) return true;
    const std::uintmax_t needed = size_of_stems(t.temp_folder, t.working_stem);
    const std::string stem = t.target.stem().string();
    const std::uintmax_t used =
        text::upper(text::left(t.target.filename().string(), 7)) == "NIEUW: "
            ? 0
            : size_of_stems(t.target.parent_path(), stem);
    // The space to be released is added to the free side, which avoids an unsigned subtraction
    // going below zero. With 1000 needed, 600 free and 500 used, 1100 < 1100 fails; one more byte
    // free would pass.
    return needed + 100 < static_cast<std::uintmax_t>(free) + used;
}

void starthelp(std::string_view target)
{
    shellexec("open", target);
}

} // namespace tarnok
