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
#include <thread>

namespace zipfile {

namespace fs = std::filesystem;

namespace {

std::atomic<int> fail_after{-1};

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
    return tail == end ||
           (tail.rfind(end, 0) == 0 && tail.size() == end.size() + 7 && tail[end.size()] == '.');
}

// The name the writers gave their temporary files before they bore the program's name:
// taken only when it holds nothing or the start of an archive.
bool earlier_temporary_of(const fs::path& file, const std::string& target)
{
    const std::string name = file.filename().string();
    const std::string head = "." + target + ".";
    if (name.size() != head.size() + 8 + 5 || name.rfind(head, 0) != 0 ||
        !name.ends_with(temporary_end) || !is_tag(std::string_view(name).substr(head.size(), 8)))
        return false;
    std::ifstream in(file, std::ios::binary);
    char sig[4] = {};
    in.read(sig, 4);
    return in.gcount() == 0 || (in.gcount() == 4 && std::memcmp(sig, "PK\x03\x04", 4) == 0);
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

bool is_link(zip_t* za, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0) return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Copies one member into a new file; false when the member cannot be read whole.
bool extract(zip_t* za, zip_uint64_t index, int fd)
{
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    if (!zf) return false;
    std::array<char, 1 << 16> buf;
    bool ok = true;
    for (;;) {
        zip_int64_t n = zip_fread(zf, buf.data(), buf.size());
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        for (zip_int64_t done = 0; done < n;) {
            ssize_t w = ::write(fd, buf.data() + done, static_cast<size_t>(n - done));
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    if (zip_fclose(zf) != 0) ok = false;
    return ok;
}

// A member deflated already: libzip copies the stream as it stands and takes size and CRC
// from the stat, so the library never compresses on its own.
struct precompressed
{
    detail::deflated member;
    std::time_t mtime = 0;
    std::size_t offset = 0;
    zip_error_t error{};

    static zip_int64_t callback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        auto* self = static_cast<precompressed*>(state);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            self->offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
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
        case ZIP_SOURCE_FREE:
            zip_error_fini(&self->error);
            delete self;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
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
    state->mtime = ::stat(file.c_str(), &st) == 0 ? st.st_mtime : std::time(nullptr);
    zip_source_t* src = zip_source_function(za, precompressed::callback, state);
    if (!src) {
        zip_error_fini(&state->error);
        delete state;
    }
    return src;
}

// Members up to this size are inflated in memory in one go; larger ones, and members not
// deflated, stream through the library.
constexpr zip_uint64_t whole_member_limit = zip_uint64_t{1} << 30;

bool write_all(int fd, const unsigned char* bytes, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, bytes, n);
        if (w <= 0) return false;
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// A deflated member read raw, to be inflated whole and checked before a byte of it is
// written.
struct raw_member
{
    std::vector<unsigned char> data;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

// Reads a deflated member raw; nothing when the member is not one for this road, false
// when it cannot be read.
std::optional<bool> read_raw(zip_t* za, zip_uint64_t index, raw_member& m)
{
    zip_stat_t st;
    if (zip_stat_index(za, index, 0, &st) != 0) return false;
    constexpr zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                                    ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
    if ((st.valid & needed) != needed || st.comp_method != ZIP_CM_DEFLATE ||
        st.encryption_method != ZIP_EM_NONE || st.size > whole_member_limit ||
        st.comp_size > whole_member_limit)
        return std::nullopt;
    m.data.resize(st.comp_size);
    m.size = st.size;
    m.crc = st.crc;
    zip_file_t* zf = zip_fopen_index(za, index, ZIP_FL_COMPRESSED);
    if (!zf) return false;
    const zip_int64_t got = zip_fread(zf, m.data.data(), m.data.size());
    return zip_fclose(zf) == 0 && got == static_cast<zip_int64_t>(m.data.size());
}

// A member read raw, waiting to be inflated into its new file.
struct inflation
{
    fs::path target;
    int fd = -1;
    raw_member raw;
    bool written = false;

    void run() noexcept
    {
        try {
            auto out = detail::inflate_checked(raw.data, raw.size, raw.crc);
            written = out && write_all(fd, out->data(), raw.size);
        } catch (...) {
            written = false; // out of memory
        }
        if (::close(fd) != 0) written = false;
        fd = -1;
        std::vector<unsigned char>().swap(raw.data);
    }
};

// Each member is a file of its own, so they are inflated and written side by side.
void inflate_all(std::vector<inflation>& jobs)
{
    std::vector<std::jthread> pool;
    std::size_t started = 1;
    try {
        for (; started < jobs.size(); ++started)
            pool.emplace_back([&job = jobs[started]] { job.run(); });
    } catch (const std::system_error&) {
        // No more threads to be had: this one takes the members left.
    }
    for (std::size_t i = started; i < jobs.size(); ++i)
        jobs[i].run();
    if (!jobs.empty()) jobs.front().run();
}

} // namespace

struct writer::impl
{
    fs::path target;
    fs::path temp;
    zip_t* za = nullptr;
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
    d->za = zip_open(d->temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!d->za) {
        remove_quietly(d->temp);
        return nullptr;
    }
    return std::unique_ptr<writer>(new writer(std::move(d)));
}

writer::~writer()
{
    if (d_->za) zip_discard(d_->za);
    remove_quietly(d_->temp);
}

bool writer::add(const fs::path& file)
{
    if (!d_->za) return false;
    int limit = fail_after.load();
    if (limit >= 0 && d_->added >= limit) return false;
    if (!readable_file(file)) return false;
    zip_source_t* src = precompressed_source(d_->za, file);
    if (!src) return false;
    const std::string name = file.filename().string();
    const zip_int64_t index =
        zip_file_add(d_->za, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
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
    d_->za = nullptr;
    bool ok = zip_close(za) == 0;
    if (!ok) zip_discard(za);
    // An archive without members is not written at all by the library.
    std::error_code ec;
    if (ok && fs::is_regular_file(d_->temp, ec) && fs::file_size(d_->temp, ec) > 0 &&
        files::on_disk(d_->temp)) {
        fs::rename(d_->temp, d_->target, ec);
        ok = !ec;
        if (ok) files::sync_folder(d_->target.parent_path());
    } else {
        ok = false;
    }
    remove_quietly(d_->temp);
    return ok;
}

void remove_leftovers(const fs::path& target)
{
    const std::string name = target.filename().string();
    std::error_code ec;
    std::vector<fs::path> doomed;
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

bool looks_like_zip(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::array<char, 2> sig{};
    return in.read(sig.data(), sig.size()) && sig[0] == 'P' && sig[1] == 'K';
}

bool plain_member_name(const std::string& name)
{
    if (name.empty() || name == ".") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return name.find("..") == std::string::npos;
}

unpack_result unpack_all(const fs::path& archive, const fs::path& folder)
{
    unpack_result result;
    if (!looks_like_zip(archive)) return result; // not_zip
    result.status = unpack_status::damaged;
    int error = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!za) return result;
    zip_int64_t count = zip_get_num_entries(za, 0);
    bool ok = count >= 0;
    std::vector<inflation> jobs;
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(za, index, ZIP_FL_ENC_GUESS);
        if (!raw) {
            ok = false;
            break;
        }
        const std::string name = raw;
        if (!plain_member_name(name) || is_link(za, index)) {
            result.refused.push_back(name);
            continue;
        }
        const fs::path target = folder / fs::u8path(name);
        int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd < 0) {
            result.refused.push_back(name);
            continue;
        }
        inflation job{target, fd};
        const std::optional<bool> whole = read_raw(za, index, job.raw);
        if (whole && *whole) {
            jobs.push_back(std::move(job));
            result.files.push_back(target);
            continue;
        }
        bool written = !whole && extract(za, index, fd);
        if (::close(fd) != 0) written = false;
        if (!written) {
            remove_quietly(target);
            ok = false;
            break;
        }
        result.files.push_back(target);
    }
    zip_discard(za);
    inflate_all(jobs);
    for (const inflation& job : jobs) {
        if (job.written) continue;
        remove_quietly(job.target);
        std::erase(result.files, job.target);
        ok = false;
    }
    if (ok) result.status = unpack_status::ok;
    return result;
}

namespace testing {
void fail_add_after(int members)
{
    fail_after = members;
}
} // namespace testing

} // namespace zipfile
