/*
 * Builds ZIP files under a temporary name, puts them in place by rename, and clears temporaries
 * that earlier writers left. writer::create reserves the temporary file and opens it with libzip;
 * add compresses a file at once and hands the result to libzip as a callback source; close has
 * libzip write the archive and then renames it. Once close has run the handle is null, so further
 * calls to add or close return false. The names made by temporary_beside are matched again by
 * temporary_of, so the two must change together.
 */
#include "platform/zip/archive.h"

#include "platform/files/on_disk.h"
#include "platform/zip/deflate_p.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <random>
#include <system_error>

namespace zipfile {

namespace fs = std::filesystem;

namespace {

// Shared by all writers; a negative value means no limit.
std::atomic<int> fail_after{-1};

// The 36 characters must agree with the modulus in temporary_beside and with the ranges is_tag
// accepts.
const char tag_digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr const char* temporary_mark = ".tarnok-";
constexpr const char* temporary_end = ".part";

// ".<name>.tarnok-" and eight tag characters and ".part": the program's name in it, so
// that what we remove later is never another program's file.
fs::path temporary_beside(const fs::path& target)
{
    static std::mt19937_64 gen{std::random_device{}()};
    std::string tag;
    for (int i = 0; i < 8; ++i)
        tag += tag_digits[gen() % 36];
    // Placed in the target's own folder, because a rename cannot cross file systems.
    return target.parent_path() /
           ("." + target.filename().string() + temporary_mark + tag + temporary_end);
}

bool is_tag(std::string_view s)
{
    return s.size() == 8 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

// Whether `name` is a temporary file of a writer of the file named `target`: ours, or the
// library's beside it (ours, "." and six characters).
bool temporary_of(const std::string& name, const std::string& target)
{
    const std::string head = "." + target + temporary_mark;
    if (name.rfind(head, 0) != 0) return false;
    const std::string_view rest = std::string_view(name).substr(head.size());
    if (rest.size() < 8 || !is_tag(rest.substr(0, 8))) return false;
    const std::string_view tail = rest.substr(8);
    const std::string_view end = temporary_end;
    // The 7 is a dot and six characters: a tail of ".part.Ab12Cd" matches, ".part.Ab1" does not.
    return tail == end ||
           (tail.rfind(end, 0) == 0 && tail.size() == end.size() + 7 && tail[end.size()] == '.');
}

// The name the writers gave their temporary files before they bore the program's name:
// taken only when it holds nothing or the start of an archive.
bool earlier_temporary_of(const fs::path& file, const std::string& target)
{
    const std::string name = file.filename().string();
    const std::string head = "." + target + ".";
    // Tag and end take 8 and 5 characters: for target "a.zip" the head ".a.zip." has 7, so only
    // names of exactly 20 go on to the other tests.
    if (name.size() != head.size() + 8 + 5 || name.rfind(head, 0) != 0 ||
        !name.ends_with(temporary_end) || !is_tag(std::string_view(name).substr(head.size(), 8)))
        return false;
    std::ifstream in(file, std::ios::binary);
    return in.peek() == std::char_traits<char>::eof() || is_archive(file);
}

void remove_quietly(const fs::path& file)
{
    std::error_code ec;
    fs::remove(file, ec);
}

bool readable_file(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    return in.good();
}

// A member deflated already: libzip copies the stream as it stands and takes size and CRC
// from the stat, so the library never compresses on its own.
struct precompressed
{
    detail::deflated member;
    std::time_t mtime = 0;
    // How far libzip has read into member.data; each open sets it back to the start.
    std::size_t offset = 0;
    zip_error_t error{};

    // libzip calls this for every step of reading the source; state is the object that
    // precompressed_source allocated.
    static zip_int64_t callback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        auto* self = static_cast<precompressed*>(state);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            self->offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // Once everything is delivered n becomes 0, which libzip takes as the end of the data.
            const std::size_t n =
                std::min<std::size_t>(len, self->member.data.size() - self->offset);
            std::memcpy(data, self->member.data.data() + self->offset, n);
            self->offset += n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &self->error);
            if (!st) return -1;
            zip_stat_init(st);
            // libzip believes only the fields flagged here. Size and compressed size both have to
            // be given, as the data handed over is already deflated.
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                        ZIP_STAT_MTIME | ZIP_STAT_ENCRYPTION_METHOD;
            st->size = self->member.size;
            st->comp_size = self->member.data.size();
            st->comp_method = ZIP_CM_DEFLATE;
            st->encryption_method = ZIP_EM_NONE;
            st->crc = self->member.crc;
            st->mtime = self->mtime;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->error, data, len);
        // The object's one end after a source was made: libzip sends this when it drops the
        // source, so nobody else may delete the state.
        case ZIP_SOURCE_FREE:
            zip_error_fini(&self->error);
            delete self;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The -1 ends the argument list. Seeking is not offered, so libzip reads the stream
            // from front to back.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

zip_source_t* precompressed_source(zip_t* za, const fs::path& file)
{
    std::optional<detail::deflated> member = detail::deflate_file(file);
    if (!member) return nullptr;
    auto* state = new precompressed{std::move(*member)};
    zip_error_init(&state->error);
    struct stat st
    {
    };
    // When the file's time cannot be read, the member gets the current time.
    state->mtime = ::stat(file.c_str(), &st) == 0 ? st.st_mtime : std::time(nullptr);
    zip_source_t* src = zip_source_function(za, precompressed::callback, state);
    // Without a source libzip never took over the state, so it is released here.
    if (!src) {
        zip_error_fini(&state->error);
        delete state;
    }
    return src;
}

} // namespace

struct writer::impl
{
    fs::path target;
    fs::path temp;
    // Null from the moment close() takes it over; the other methods test this.
    zip_t* za = nullptr;
    // Successful adds, compared with fail_after.
    int added = 0;
    bool failed = false;
};

writer::writer(std::unique_ptr<impl> d) : d_(std::move(d)) {}

std::unique_ptr<writer> writer::create(const fs::path& target)
{
    auto d = std::make_unique<impl>();
    d->target = target;
    d->temp = temporary_beside(target);
    // Reserve the temporary name now, so that a folder we cannot write in fails here.
    int fd = ::open(d->temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0) return nullptr;
    ::close(fd);
    int error = 0;
    // ZIP_TRUNCATE starts a new archive whatever the reserved file holds.
    d->za = zip_open(d->temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!d->za) {
        remove_quietly(d->temp);
        return nullptr;
    }
    return std::unique_ptr<writer>(new writer(std::move(d)));
}

writer::~writer()
{
    // Still set only when close() was never called; discarding writes nothing to the file.
    if (d_->za) zip_discard(d_->za);
    remove_quietly(d_->temp);
}

bool writer::add(const fs::path& file)
{
    if (!d_->za) return false;
    int limit = fail_after.load();
    // With a limit of 2 the third add fails, as added is 2 by then.
    if (limit >= 0 && d_->added >= limit) return false;
    if (!readable_file(file)) return false;
    zip_source_t* src = precompressed_source(d_->za, file);
    if (!src) return false;
    const std::string name = file.filename().string();
    // A second file with the same bare name, even from another folder, replaces the earlier
    // member. On success the archive owns src.
    const zip_int64_t index =
        zip_file_add(d_->za, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // A refused source still belongs to us; freeing it also deletes its precompressed state.
        zip_source_free(src);
        return false;
    }
    ++d_->added;
    return true;
}

bool writer::close()
{
    if (!d_->za) return false;
    zip_t* za = d_->za;
    // Cleared first, so that the destructor does not discard a handle that is finished here.
    d_->za = nullptr;
    bool ok = zip_close(za) == 0;
    // A failed zip_close leaves the archive open, and only a discard releases it.
    if (!ok) zip_discard(za);
    // An archive without members is not written at all by the library.
    std::error_code ec;
    // The rename comes last: a missing or empty temporary file, or a false from on_disk, leaves
    // the target untouched.
    if (ok && fs::is_regular_file(d_->temp, ec) && fs::file_size(d_->temp, ec) > 0 &&
        files::on_disk(d_->temp)) {
        fs::rename(d_->temp, d_->target, ec);
        ok = !ec;
        if (ok) files::sync_folder(d_->target.parent_path());
    } else {
        ok = false;
    }
    // After a successful rename nothing bears this name any more, and the call does nothing.
    remove_quietly(d_->temp);
    return ok;
}

bool is_archive(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char sig[4] = {};
    in.read(sig, 4);
    // These four bytes open a first member's header, so an archive without members gives false, as
    // does a file shorter than four bytes.
    return in.gcount() == 4 && std::memcmp(sig, "PK\x03\x04", 4) == 0;
}

void remove_leftovers(const fs::path& target)
{
    const std::string name = target.filename().string();
    std::error_code ec;
    // Collected first and removed after the walk, so that the folder does not change under its
    // iterator.
    std::vector<fs::path> doomed;
    // A bare file name has an empty parent path, which cannot be listed.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        if (!it->is_regular_file(ec)) continue;
        if (temporary_of(p.filename().string(), name) || earlier_temporary_of(p, name))
            doomed.push_back(p);
    }
    for (const auto& p : doomed)
        remove_quietly(p);
}

namespace testing {
void fail_add_after(int members)
{
    // Counts already reached stay: a writer holding that many members fails at its next add.
    fail_after = members;
}
} // namespace testing

} // namespace zipfile
