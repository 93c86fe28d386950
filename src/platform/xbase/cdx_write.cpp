/*
 * Builds a whole index file from entries that are already sorted, and puts it in place by rename.
 * All tags are checked first; then each tag's header space and tree are appended to a temporary
 * file, and its header is patched in once the root is known. The directory, a tree of tag names
 * that points to those headers, is written last into space reserved at the front. Pages go through
 * page_sink, whose finish must be called, as its destructor writes nothing.
 */
#include "platform/xbase/cdx_file.h"
#include "platform/xbase/cdx_page.h"
#include "platform/xbase/error.h"
#include "platform/xbase/index_write_error_p.h"

#include "platform/text/cp1252.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace xbase {

using namespace detail;

// Keys lie end to end without separators, key i at i times the key length, so a key of another
// length would shift all that follow. It is refused before anything is added.
void cdx_entries::add(std::string_view key, std::uint32_t recno)
{
    if (key.size() != static_cast<std::size_t>(key_length_))
        throw std::invalid_argument("cdx: key of the wrong length");
    keys_.append(key);
    recnos_.push_back(recno);
}

void cdx_entries::reserve(std::size_t n)
{
    keys_.reserve(n * static_cast<std::size_t>(key_length_));
    recnos_.reserve(n);
}

namespace {

[[noreturn]] void bad(const std::string& what)
{
    throw std::invalid_argument("cdx: " + what);
}

// Refused access is 1705, any other failure (a full disk, a broken device) 1105, as for a
// table write.
[[noreturn]] void write_failed(const std::filesystem::path& path, int err)
{
    throw index_write_error(
        err, path, "Cannot write index file " + path.string() + ": " + std::strerror(err) + ".");
}

// Pages go out in file order through a buffer; headers written before their tree is
// known are patched at the end.
class page_sink
{
public:
    // Keeps a reference to the path for error messages, so the path must outlive the sink. `next_`
    // is the offset the next page will get, `written_` the one where the buffer begins; they
    // differ by the buffer's size.
    page_sink(int fd, const std::filesystem::path& path, std::uint32_t start)
        : fd_(fd), path_(path), next_(start), written_(start)
    {
    }

    std::uint32_t next() const noexcept { return next_; }
    std::uint32_t append(const std::uint8_t* data, std::uint32_t size)
    {
        // Leaves room for one more page beyond this one, so that the offset of a right neighbour,
        // computed as next() plus a page, cannot wrap around 32 bits.
        if (next_ > 0xFFFFFFFFu - size - cdx_page_size)
            throw std::length_error("cdx: file too large");
        const std::uint32_t at = next_;
        buffer_.insert(buffer_.end(), data, data + size);
        next_ += size;
        if (buffer_.size() >= (1u << 20)) drain();
        return at;
    }
    void patch(std::uint32_t at, std::vector<std::uint8_t> data)
    {
        patches_.emplace_back(at, std::move(data));
    }
    void finish()
    {
        // The buffer must go first: it may still hold the zeros reserved for a header, which would
        // overwrite the patch.
        drain();
        for (const auto& [at, data] : patches_)
            put(at, data.data(), data.size());
    }

private:
    void drain()
    {
        put(written_, buffer_.data(), buffer_.size());
        written_ += static_cast<std::uint32_t>(buffer_.size());
        buffer_.clear();
    }
    void put(std::uint32_t at, const std::uint8_t* p, std::size_t n)
    {
        // A write may be short, so it goes on from where it stopped. One that makes no progress is
        // reported as an I/O error instead of being repeated forever. The explicit offset lets two
        // sinks share one descriptor.
        while (n > 0) {
            ssize_t w = ::pwrite(fd_, p, n, static_cast<off_t>(at));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) write_failed(path_, w < 0 ? errno : EIO);
            p += w, n -= static_cast<std::size_t>(w), at += static_cast<std::uint32_t>(w);
        }
    }

    int fd_;
    const std::filesystem::path& path_;
    std::uint32_t next_;
    std::uint32_t written_;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> patches_;
};

struct separator
{
    const std::uint8_t* key; // into the entries or the separators of the level below
    std::uint32_t recno;
    std::uint32_t child;
};

// Writes the B-tree of `n` sorted entries bottom-up, leaves filled as far as they go;
// returns the root's offset.
std::uint32_t build_tree(page_sink& sink, const std::uint8_t* keys, const std::uint32_t* recnos,
                         std::size_t n, int key_length, std::uint8_t pad)
{
    const auto kl = static_cast<std::size_t>(key_length);
    std::uint8_t page[cdx_page_size];
    cdx_node node;
    node.attributes = cdx_leaf;
    // An empty tree is still one page, a leaf that is also the root.
    if (n == 0) {
        node.attributes = cdx_leaf | cdx_root;
        cdx_encode(node, key_length, pad, page);
        return sink.append(page, cdx_page_size);
    }

    std::vector<separator> level;
    std::vector<std::uint8_t> level_keys; // separator keys of the level being built
    cdx_leaf_packer packer(key_length, pad);
    std::size_t begin = 0;
    // Emits the entries [begin, end) as one leaf. It takes the packing gathered so far, so the
    // packer may be reset only afterwards. Leaves are appended one after another, so the right
    // neighbour's offset is known before it exists: it is the next page.
    auto emit_leaf = [&](std::size_t end, bool last) {
        node.keys.assign(keys + begin * kl, keys + end * kl);
        node.recnos.assign(recnos + begin, recnos + end);
        node.packing = packer.packing();
        cdx_total(node, key_length);
        const std::uint32_t at = sink.next();
        node.left = level.empty() ? cdx_none : level.back().child;
        node.right = last ? cdx_none : at + cdx_page_size;
        node.attributes = cdx_leaf | (last && level.empty() ? cdx_root : 0);
        cdx_encode(node, key_length, pad, page);
        sink.append(page, cdx_page_size);
        // The highest entry of the leaf becomes its separator in the level above.
        level.push_back({keys + (end - 1) * kl, recnos[end - 1], at});
        begin = end;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* k = keys + i * kl;
        cdx_packing p = packer.pack(k);
        // The entry that no longer fits closes the leaf and starts the next. The count test
        // ensures that no empty leaf is emitted.
        if (packer.count() > 0 && packer.bytes_with(p, recnos[i]) > cdx_leaf_room) {
            emit_leaf(i, false);
            packer.reset();
            p.dup = 0; // a leaf's first key shares nothing
        }
        packer.add(k, p, recnos[i]);
    }
    emit_leaf(n, true);

    const auto cap = static_cast<std::size_t>(cdx_interior_capacity(key_length));
    // One level per round until a single page is left. With a capacity of 10, 25 leaves need 3
    // pages above them, and those 3 fit under one root.
    while (level.size() > 1) {
        std::vector<separator> up;
        // Sized in full beforehand, because `up` points into it and growth would move the keys.
        // The division rounds up: (25 + 9) / 10 gives 3.
        std::vector<std::uint8_t> up_keys((level.size() + cap - 1) / cap * kl);
        const bool root = level.size() <= cap;
        for (std::size_t b = 0; b < level.size(); b += cap) {
            const std::size_t e = std::min(level.size(), b + cap);
            cdx_node in;
            in.attributes = root ? cdx_root : 0;
            in.keys.resize((e - b) * kl);
            for (std::size_t i = b; i < e; ++i) {
                std::memcpy(in.keys.data() + (i - b) * kl, level[i].key, kl);
                in.recnos.push_back(level[i].recno);
                in.children.push_back(level[i].child);
            }
            const std::uint32_t at = sink.next();
            in.left = up.empty() ? cdx_none : up.back().child;
            in.right = e == level.size() ? cdx_none : at + cdx_page_size;
            cdx_encode(in, key_length, pad, page);
            sink.append(page, cdx_page_size);
            std::uint8_t* k = up_keys.data() + up.size() * kl;
            std::memcpy(k, level[e - 1].key, kl);
            up.push_back({k, level[e - 1].recno, at});
        }
        level = std::move(up);
        level_keys = std::move(up_keys); // keeps the keys `level` points into alive
    }
    return level.front().child;
}

std::vector<std::uint8_t> tag_header(std::uint32_t root, int key_length, std::uint8_t options,
                                     bool descending, const std::string& key,
                                     const std::string& filter)
{
    // The zeros also end both expressions, which is why each length counts one byte more than its
    // text. For the key NAME and no filter the lengths are 5 and 1, and the filter begins 5 bytes
    // into the pool. The caller must have checked that both fit.
    std::vector<std::uint8_t> h(cdx_header_size, 0);
    put_le(h.data() + cdx_at_root, root, 4);
    put_le(h.data() + cdx_at_free, cdx_none, 4);
    put_le(h.data() + cdx_at_key_length, static_cast<std::uint32_t>(key_length), 2);
    h[cdx_at_options] = options;
    h[cdx_at_signature] = 1;
    put_le(h.data() + cdx_at_order, descending ? 1 : 0, 2);
    const auto key_pool = static_cast<std::uint32_t>(key.size() + 1);
    const auto for_pool = static_cast<std::uint32_t>(filter.size() + 1);
    put_le(h.data() + cdx_at_for_length, for_pool, 2);
    put_le(h.data() + cdx_at_key_pool_length, key_pool, 2);
    std::memcpy(h.data() + cdx_at_pool, key.data(), key.size());
    std::memcpy(h.data() + cdx_at_pool + key_pool, filter.data(), filter.size());
    return h;
}

using text::upper_ascii;

// Throws on the first problem, so that write_cdx fails before it creates any file. build_tree
// relies on the order and never checks it.
void check(const cdx_tag& t)
{
    const cdx_tag_def& d = t.def;
    if (d.name.empty() || d.name.size() > 10) bad("tag name must have 1-10 characters");
    for (std::size_t i = 0; i < d.name.size(); ++i) {
        const auto c = static_cast<unsigned char>(d.name[i]);
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!alpha && !(i > 0 && c >= '0' && c <= '9')) bad("bad tag name " + d.name);
    }
    if (d.key_length < 1 || d.key_length > cdx_max_key_length) bad("bad key length");
    if ((t.kind == cdx_key_kind::number || t.kind == cdx_key_kind::date) && d.key_length != 8)
        bad("number keys have 8 bytes");
    if (t.kind == cdx_key_kind::logical && d.key_length != 1) bad("logical keys have 1 byte");
    if (t.entries.key_length() != d.key_length) bad("entries of another key length");
    if (d.key_expression.empty()) bad("empty key expression");
    const auto kl = static_cast<std::size_t>(d.key_length);
    const auto* keys = reinterpret_cast<const std::uint8_t*>(t.entries.keys().data());
    const auto& recnos = t.entries.recnos();
    for (std::size_t i = 0; i < recnos.size(); ++i) {
        if (recnos[i] == 0) bad("record number 0");
        if (i == 0) continue;
        const std::uint8_t* a = keys + (i - 1) * kl;
        const std::uint8_t* b = keys + i * kl;
        // Strictly ascending, so the same key with the same record number twice is refused as
        // well.
        if (cdx_compare(a, recnos[i - 1], b, recnos[i], d.key_length) >= 0)
            bad("entries of tag " + d.name + " are not in ascending order");
        // The order puts equal keys side by side, so comparing neighbours finds every repeat.
        if (d.unique && std::memcmp(a, b, kl) == 0)
            bad("unique tag " + d.name + " has a key twice");
    }
}

// Removes the unfinished file however write_cdx is left; on success both members are emptied so
// that nothing is closed or unlinked.
struct temp_file
{
    std::filesystem::path path;
    int fd = -1;
    ~temp_file()
    {
        if (fd >= 0) ::close(fd);
        if (!path.empty()) ::unlink(path.c_str());
    }
};

} // namespace

void write_cdx(const std::filesystem::path& path, std::span<const cdx_tag> tags)
{
    struct prepared
    {
        const cdx_tag* tag;
        std::string name, key, filter;
    };
    std::vector<prepared> order;
    for (const cdx_tag& t : tags) {
        check(t);
        // Names are upper-cased before the comparison below, so Age and AGE count as the same tag.
        prepared p{&t, upper_ascii(t.def.name), text::to_cp1252(t.def.key_expression),
                   text::to_cp1252(text::alltrim(t.def.filter_expression))};
        // The 2 is for the zero byte after each expression.
        if (p.key.size() + p.filter.size() + 2 > cdx_header_size - cdx_at_pool)
            bad("expressions of tag " + t.def.name + " are too long");
        order.push_back(std::move(p));
    }
    // The directory is sorted by name; the tags themselves follow in the order given, which
    // is the order readers list them in (the order they were made).
    std::vector<std::size_t> by_name(order.size());
    for (std::size_t i = 0; i < by_name.size(); ++i)
        by_name[i] = i;
    std::sort(by_name.begin(), by_name.end(),
              [&](std::size_t a, std::size_t b) { return order[a].name < order[b].name; });
    for (std::size_t i = 1; i < by_name.size(); ++i)
        if (order[by_name[i]].name == order[by_name[i - 1]].name)
            bad("tag " + order[by_name[i]].name + " twice");

    // The directory: tag names blank-padded to 10 bytes, with the offset of each tag's header
    // as record number. Its pages come first; their number does not depend on the offsets
    // by more than the widest record number field, so it is counted with that one.
    constexpr int name_length = 10;
    std::string names;
    // The subtraction cannot go below zero, since check limits names to 10 characters.
    for (std::size_t i : by_name)
        names += order[i].name + std::string(name_length - order[i].name.size(), ' ');
    const auto* name_keys = reinterpret_cast<const std::uint8_t*>(names.data());

    // The temporary file is made in the target's folder, as rename works only within one file
    // system.
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    temp_file tmp;
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    tmp.fd = ::mkstemp(pattern.data());
    if (tmp.fd < 0) write_failed(path, errno);
    // Set after mkstemp, which replaces the X characters in `pattern` with the name it chose.
    tmp.path = pattern;
    struct stat old
    {
    };
    ::fchmod(tmp.fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);

    std::uint32_t directory_pages = 0;
    {
        std::vector<std::uint32_t> widest(order.size(), 0xFFFFFFFFu);
        int devnull = ::open("/dev/null", O_WRONLY);
        // A dry run: only the number of bytes appended counts, and what gets written is discarded.
        // It starts behind the directory's header, so the difference divided by the page size is
        // the number of pages.
        page_sink counter(devnull, path, cdx_header_size);
        build_tree(counter, name_keys, widest.data(), order.size(), name_length, ' ');
        directory_pages = (counter.next() - cdx_header_size) / cdx_page_size;
        ::close(devnull);
    }

    // Starts behind the directory's header and pages, so the later directory writes do not overlap
    // the tags.
    page_sink sink(tmp.fd, path, cdx_header_size + directory_pages * cdx_page_size);
    std::vector<std::uint32_t> header_at(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const prepared& p = order[i];
        const cdx_tag& t = *p.tag;
        const std::uint8_t zero[cdx_header_size] = {};
        // Reserves the header right before the tree; its content needs the root, known only when
        // the tree is done.
        const std::uint32_t at = sink.append(zero, cdx_header_size);
        header_at[i] = at;
        const std::uint32_t root = build_tree(
            sink, reinterpret_cast<const std::uint8_t*>(t.entries.keys().data()),
            t.entries.recnos().data(), t.entries.size(), t.def.key_length, cdx_pad_byte(t.kind));
        std::uint8_t options = cdx_opt_compact;
        if (t.def.unique) options |= cdx_opt_unique;
        if (!p.filter.empty()) options |= cdx_opt_for;
        sink.patch(at,
                   tag_header(root, t.def.key_length, options, t.def.descending, p.key, p.filter));
    }

    {
        // Now that the offsets are known, into the pages kept for it.
        page_sink dsink(tmp.fd, path, cdx_header_size);
        std::vector<std::uint32_t> directory_at;
        // Offsets in name order, to match the keys. They need not ascend, as the names differ and
        // alone decide the order.
        for (std::size_t i : by_name)
            directory_at.push_back(header_at[i]);
        const std::uint32_t root =
            build_tree(dsink, name_keys, directory_at.data(), order.size(), name_length, ' ');
        dsink.finish();
        std::vector<std::uint8_t> h =
            tag_header(root, name_length, cdx_opt_compact | cdx_opt_compound | cdx_opt_structural,
                       false, "", "");
        sink.patch(0, std::move(h));
    }
    sink.finish();
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(tmp.fd) != 0) write_failed(path, errno);
    if (::close(tmp.fd) != 0) {
        // The descriptor is given up even though close failed, so the destructor does not close it
        // a second time.
        tmp.fd = -1;
        write_failed(path, errno);
    }
    tmp.fd = -1;
    // Replaces an existing index in one step: whoever opens the path gets either the old file or
    // the complete new one.
    if (::rename(tmp.path.c_str(), path.c_str()) != 0) write_failed(path, errno);
    tmp.path.clear();
    // Syncing the folder makes the rename itself durable. The new file is already in place, so a
    // failure here is not reported.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace xbase
