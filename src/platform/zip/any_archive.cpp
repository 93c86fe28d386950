/*
 * Unpacks an archive in two passes through libarchive: the first reads only the headers and checks
 * member count and declared sizes against the limits, the second writes the plain members into the
 * folder. Each pass opens the file afresh, because a libarchive reader only moves forward. Bytes
 * are counted again while writing, since a header may carry no size. A failure once writing has
 * begun leaves through one exit, which deletes the files listed so far.
 */
#include "platform/zip/any_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <fstream>
#include <memory>
#include <system_error>

namespace zipfile {

namespace fs = std::filesystem;

namespace {

struct reader_closer
{
    void operator()(archive* a) const { archive_read_free(a); }
};
using reader = std::unique_ptr<archive, reader_closer>;

reader open_reader(const fs::path& file)
{
    reader a(archive_read_new());
    if (!a) return a;
    archive_read_support_filter_all(a.get());
    archive_read_support_format_all(a.get());
    if (archive_read_open_filename(a.get(), file.c_str(), 64 * 1024) != ARCHIVE_OK) a.reset();
    return a;
}

bool is_plain_file(archive_entry* e)
{
    return archive_entry_filetype(e) == AE_IFREG && !archive_entry_symlink(e) &&
           !archive_entry_hardlink(e);
}

// A first pass over the headers: whether the archive stays within the limits.
bool within_limits(const fs::path& file, const unpack_limits& limits, bool& any_entry)
{
    reader a = open_reader(file);
    if (!a) return false;
    std::uint64_t members = 0, total = 0;
    archive_entry* e = nullptr;
    int r = ARCHIVE_OK;
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
        any_entry = true;
        if (++members > limits.members) return false;
        // An entry without a declared size adds nothing to this sum; the copy loop in unpack_any
        // counts its real bytes.
        if (archive_entry_size_is_set(e)) {
            const la_int64_t size = archive_entry_size(e);
            // The sum grows inside the test: with a limit of 100, sizes 60 and 50 give 110 at the
            // second entry and end the pass.
            if (size < 0 || (total += static_cast<std::uint64_t>(size)) > limits.total_size)
                return false;
        }
    }
    // Any other result than the end of the archive, a warning included, counts as not fitting.
    return r == ARCHIVE_EOF;
}

} // namespace

unpack_result unpack_any(const fs::path& file, const fs::path& folder, const unpack_limits& limits)
{
    unpack_result out;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return out;
    bool any_entry = false;
    const bool fits = within_limits(file, limits, any_entry);
    reader a = open_reader(file);
    if (!a || (!fits && !any_entry)) return out; // no archive of any known format
    out.status = unpack_status::damaged;
    // At least one header was read, so the file is an archive, but over the limits or broken
    // further on; nothing has been written yet.
    if (!fits) return out;

    const auto fail = [&out](unpack_status s) {
        std::error_code rc;
        for (const fs::path& p : out.files)
            fs::remove(p, rc);
        out.files.clear();
        out.status = s;
        return out;
    };
    std::uint64_t total = 0;
    archive_entry* e = nullptr;
    int r = ARCHIVE_OK;
    std::vector<char> buffer(64 * 1024);
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
        const char* raw = archive_entry_pathname(e);
        // A member without a readable name gets an empty one, which plain_member_name refuses.
        const std::string name = raw ? raw : "";
        if (!is_plain_file(e) || !plain_member_name(name)) {
            out.refused.push_back(name);
            continue;
        }
        const fs::path target = folder / name;
        // A link planted under the member's name is removed, never written through.
        std::error_code rc;
        fs::remove(target, rc);
        std::ofstream f(target, std::ios::binary | std::ios::trunc);
        if (!f) return fail(unpack_status::damaged);
        // Listed before its first byte is written, so that fail removes a half-written member too.
        out.files.push_back(target);
        la_ssize_t n = 0;
        while ((n = archive_read_data(a.get(), buffer.data(), buffer.size())) > 0) {
            total += static_cast<std::uint64_t>(n);
            if (total > limits.total_size) return fail(unpack_status::damaged);
            f.write(buffer.data(), n);
            if (!f) return fail(unpack_status::no_room);
        }
        // Closing flushes what the stream still buffers, so a full disk may show only here; f is
        // therefore tested once more below.
        f.close();
        if (n < 0) return fail(unpack_status::damaged);
        if (!f) return fail(unpack_status::no_room);
    }
    if (r != ARCHIVE_EOF) return fail(unpack_status::damaged);
    out.status = unpack_status::ok;
    return out;
}

} // namespace zipfile
