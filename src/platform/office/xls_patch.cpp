/*
 * Repairs a saved .xls: names whose "." was saved as "_" get their dots back and, if asked, one
 * sheet and cell become the active ones. Records keep their size, so bytes are changed in place
 * and the compound file around them stays as it is. libgsf supplies the workbook stream,
 * compound_places works out where each of its bytes lies in the file, and the two must agree
 * before anything is edited. The result goes to a temporary copy that is read back and only then
 * renamed over the workbook. Every step reports failure by throwing patch_failed, which
 * patch_saved_xls turns into a message.
 */
#include "platform/office/xls_patch.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <QString>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <system_error>

namespace office {

namespace fs = std::filesystem;

namespace {

struct patch_failed
{
    // Part of a sentence: patch_saved_xls puts it after a colon and adds the full stop, so it
    // starts small and ends without one.
    std::string why;
};

constexpr std::uint16_t bof_type = 0x0809, eof_type = 0x000A, name_type = 0x0018,
                        continue_type = 0x003C, sheet_type = 0x0085, window1_type = 0x003D,
                        window2_type = 0x023E, selection_type = 0x001D;

const char* const not_a_workbook = "het is geen Excel-werkmap die dit programma kent";

// The workbook stream, edited in place: the record sizes never change, so every offset the
// stream holds stays right.
class stream_bytes
{
public:
    explicit stream_bytes(std::vector<std::uint8_t> data) : data_(std::move(data)) {}

    std::uint8_t get8(std::size_t at) const
    {
        // The other accessors all go through this check, so a wrong offset or length in the file
        // ends in patch_failed instead of a read past the end.
        if (at >= data_.size()) throw patch_failed{not_a_workbook};
        return data_[at];
    }
    std::uint16_t get16(std::size_t at) const
    {
        // The stream is little-endian, low byte first, whatever the machine.
        return std::uint16_t(get8(at) | get8(at + 1) << 8);
    }
    std::uint32_t get32(std::size_t at) const
    {
        return get16(at) | std::uint32_t(get16(at + 2)) << 16;
    }
    void put8(std::size_t at, std::uint8_t v)
    {
        // Called only for its bounds check.
        get8(at);
        data_[at] = v;
    }
    void put16(std::size_t at, std::uint16_t v)
    {
        put8(at, std::uint8_t(v & 0xFF));
        put8(at + 1, std::uint8_t(v >> 8));
    }
    std::size_t size() const { return data_.size(); }
    const std::vector<std::uint8_t>& data() const { return data_; }

private:
    std::vector<std::uint8_t> data_;
};

struct record_at
{
    std::uint16_t type = 0;
    std::size_t body = 0, size = 0; // where its data starts in the stream, and its length
};

// The records of the substream whose BOF is at `from`, up to its own EOF; those of substreams
// nested in it (a chart on a sheet) are left out.
std::vector<record_at> substream(const stream_bytes& s, std::size_t from)
{
    std::vector<record_at> out;
    // Counts the open BOF records. Only records at depth 1 are kept, and the closing EOF is among
    // them because it is added before the depth drops.
    int depth = 0;
    for (std::size_t at = from; at + 4 <= s.size();) {
        const record_at r{s.get16(at), at + 4, s.get16(at + 2)};
        // A record that runs past the end of the stream means damage; leaving the loop leads to
        // the throw below, as does a stream that ends before the EOF.
        if (r.body + r.size > s.size()) break;
        at = r.body + r.size;
        // The first record has to be a BOF, so a returned list is never empty and callers may use
        // front() without asking.
        if (out.empty() && depth == 0 && r.type != bof_type) break;
        if (r.type == bof_type) ++depth;
        if (depth == 1) out.push_back(r);
        if (r.type == eof_type && --depth == 0) return out;
    }
    throw patch_failed{not_a_workbook};
}

// A record's data with its CONTINUE records after it, as stream positions.
std::vector<std::size_t> joined(const std::vector<record_at>& records, std::size_t i)
{
    // Positions are collected one by one because the four header bytes of each CONTINUE lie
    // between the pieces; a field at byte k of the joined data is then at[k], whichever record it
    // fell in.
    std::vector<std::size_t> at;
    do {
        for (std::size_t k = 0; k < records[i].size; ++k)
            at.push_back(records[i].body + k);
        ++i;
    } while (i < records.size() && records[i].type == continue_type);
    return at;
}

std::u16string utf16(const std::string& utf8)
{
    return QString::fromStdString(utf8).toStdU16String();
}

bool same_letters(char16_t a, char16_t b)
{
    // Folds one UTF-16 unit at a time, so characters outside the basic plane match only when they
    // are identical.
    return QChar(a).toCaseFolded() == QChar(b).toCaseFolded();
}

// The spelling of `names` this saved name had: the same but for "." saved as "_"; none
// when it already is one of them.
const std::u16string* dotted_spelling(const std::u16string& saved,
                                      const std::vector<std::u16string>& names)
{
    // The whole list is gone through before a dotted match is returned, because an exact match
    // further on overrules it. Saved "btw_hoog" with only "btw.hoog" in the list gives "btw.hoog";
    // with "btw_hoog" also in the list it gives null, since that name rightly has its underscore.
    // The pointer leads into names.
    const std::u16string* found = nullptr;
    for (const std::u16string& n : names) {
        if (n.size() != saved.size()) continue;
        bool plain = true, dotted = true;
        for (std::size_t i = 0; i < n.size(); ++i) {
            plain = plain && same_letters(n[i], saved[i]);
            dotted = dotted && (n[i] == u'.' ? saved[i] == u'_' : same_letters(n[i], saved[i]));
        }
        if (plain) return nullptr;
        if (dotted && !found) found = &n;
    }
    return found;
}

void restore_names(stream_bytes& s, const std::vector<record_at>& globals,
                   const std::vector<std::u16string>& names)
{
    for (std::size_t i = 0; i < globals.size(); ++i) {
        if (globals[i].type != name_type) continue;
        const std::vector<std::size_t> at = joined(globals, i);
        const auto byte = [&](std::size_t k) {
            // Checks against the joined record; the stream's own check would let a too long name
            // run on into the next record.
            if (k >= at.size()) throw patch_failed{not_a_workbook};
            return s.get8(at[k]);
        };
        const bool builtin = byte(0) & 0x20;
        // A built-in name holds a code instead of letters, so there is no spelling to restore.
        if (builtin) continue;
        const std::size_t length = byte(3);
        // The name's characters after its flags byte, one or two bytes each.
        const bool wide = byte(14) & 0x01;
        // Character 2 starts at byte 17 in a narrow name and at byte 19 in a wide one.
        const auto place = [&](std::size_t c) { return 15 + c * (wide ? 2 : 1); };
        std::u16string saved;
        for (std::size_t c = 0; c < length; ++c)
            saved += wide ? char16_t(byte(place(c)) | byte(place(c) + 1) << 8)
                          : char16_t(byte(place(c)));
        const std::u16string* spelling = dotted_spelling(saved, names);
        if (!spelling) continue;
        // Only the dots are written; the other letters keep the case they were saved with. One
        // byte is enough in a wide name too: "_" is 0x005F and "." is 0x002E, so the high byte is
        // zero in both.
        for (std::size_t c = 0; c < length; ++c)
            if ((*spelling)[c] == u'.') s.put8(at[place(c)], '.');
    }
}

QString sheet_name(const stream_bytes& s, const record_at& r)
{
    // The name follows the four-byte stream position, the state and the type: its length is at 6,
    // its flags at 7 and its characters start at 8.
    const std::size_t length = s.get8(r.body + 6);
    const bool wide = s.get8(r.body + 7) & 0x01;
    std::u16string name;
    for (std::size_t c = 0; c < length; ++c)
        name += wide ? char16_t(s.get16(r.body + 8 + 2 * c)) : char16_t(s.get8(r.body + 8 + c));
    return QString::fromStdU16String(name);
}

// Edits every sheet, not just the chosen one, because the selected and shown flags of the others
// have to be cleared. The edits touch only the stream in memory, so a throw halfway leaves the
// workbook on disk as it was.
void make_active(stream_bytes& s, const std::vector<record_at>& globals, const xls_view& view)
{
    constexpr std::uint16_t selected = 0x0200, shown = 0x0400, frozen = 0x0008;
    const QString wanted = QString::fromStdString(view.sheet);
    std::vector<std::size_t> sheets;
    int index = -1;
    for (const record_at& r : globals) {
        if (r.type != sheet_type) continue;
        // The index counts sheets of every type in stream order, which is how the window record
        // numbers its tabs. The first sheet with the wanted name wins, and case counts.
        if (index < 0 && sheet_name(s, r) == wanted) index = int(sheets.size());
        sheets.push_back(s.get32(r.body));
    }
    if (index < 0) throw patch_failed{"het rekenblad " + view.sheet + " ontbreekt"};
    bool window = false, selection = false;
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        const bool chosen = int(k) == index;
        for (const record_at& r : substream(s, sheets[k])) {
            if (r.type == window2_type) {
                const std::uint16_t flags = s.get16(r.body);
                // If another sheet kept its selected flag, the two would open as a group and
                // typing in one would change both.
                s.put16(r.body, chosen ? flags | selected | shown
                                       : flags & std::uint16_t(~(selected | shown)));
                // The first visible row and column move only when the cell lies above or to the
                // left of them: a top row of 40 becomes 4 for row 4, while a top row of 2 stays.
                // With frozen panes these fields belong to the frozen part and are left alone.
                if (chosen && !(flags & frozen)) {
                    if (s.get16(r.body + 2) > view.row)
                        s.put16(r.body + 2, std::uint16_t(view.row));
                    if (s.get16(r.body + 4) > view.column)
                        s.put16(r.body + 4, std::uint16_t(view.column));
                }
                window = window || chosen;
            } else if (r.type == selection_type && chosen) {
                // The record keeps its size: each of its areas becomes the one cell.
                const std::size_t areas = s.get16(r.body + 7);
                // Nine fixed bytes and six for each area, so two areas need 21. Without this check
                // the writes below could land in the next record.
                if (r.size < 9 + 6 * areas) throw patch_failed{not_a_workbook};
                s.put16(r.body + 1, std::uint16_t(view.row));
                s.put16(r.body + 3, std::uint16_t(view.column));
                // The number of the area that holds the active cell; all areas are the same now,
                // so the first one will do.
                s.put16(r.body + 5, 0);
                for (std::size_t a = 0; a < areas; ++a) {
                    const std::size_t ref = r.body + 9 + 6 * a;
                    s.put16(ref, std::uint16_t(view.row));
                    s.put16(ref + 2, std::uint16_t(view.row));
                    // Columns take one byte in an area, so view.column has to be below 256 to
                    // arrive whole.
                    s.put8(ref + 4, std::uint8_t(view.column));
                    s.put8(ref + 5, std::uint8_t(view.column));
                }
                // A record without areas selects nothing and therefore does not count as a
                // selection.
                selection = selection || areas > 0;
            }
        }
    }
    // A sheet without these records, as a chart sheet can be, cannot show a chosen cell, and this
    // is reported rather than half done.
    if (!window || !selection)
        throw patch_failed{"het rekenblad " + view.sheet + " heeft geen eigen weergave"};
    for (const record_at& r : globals)
        if (r.type == window1_type) {
            // The active tab is at 10, the first visible tab at 12 and the number of selected tabs
            // at 14. The last must be 1 to agree with the flags set above, and the first visible
            // tab may not come after the active one.
            s.put16(r.body + 10, std::uint16_t(index));
            if (s.get16(r.body + 12) > index) s.put16(r.body + 12, std::uint16_t(index));
            s.put16(r.body + 14, 1);
        }
}

// Owns one GObject reference and gives it up at the end of the scope. It may hold null, which
// callers test through p; a copy would release the same reference twice, so copying is ruled out.
template <class T> struct gsf_ref
{
    T* p = nullptr;
    gsf_ref(T* object) : p(object) {}
    gsf_ref(const gsf_ref&) = delete;
    gsf_ref& operator=(const gsf_ref&) = delete;
    ~gsf_ref()
    {
        if (p) g_object_unref(p);
    }
};

bool is_workbook_stream(const char* name)
{
    return name && g_ascii_strcasecmp(name, "Workbook") == 0;
}

// The root's workbook stream as libgsf reads it; none when the file has no such stream.
std::optional<std::vector<std::uint8_t>> workbook_of(const fs::path& file)
{
    // A file that cannot be opened throws, while one that is no compound file gives an empty
    // result, which lets write_patched name the two differently.
    gsf_ref<GsfInput> input(gsf_input_stdio_new(file.c_str(), nullptr));
    if (!input.p) throw patch_failed{"het bestand kan niet worden gelezen"};
    gsf_ref<GsfInfile> ole(gsf_infile_msole_new(input.p, nullptr));
    if (!ole.p) return std::nullopt;
    for (int i = 0; i < gsf_infile_num_children(ole.p); ++i)
        if (is_workbook_stream(gsf_infile_name_by_index(ole.p, i))) {
            gsf_ref<GsfInput> stream(gsf_infile_child_by_index(ole.p, i));
            if (!stream.p) return std::nullopt;
            std::vector<std::uint8_t> out(std::size_t(gsf_input_size(stream.p)));
            // An empty stream skips the read, so that a zero-length request is not taken for a
            // failure.
            if (!out.empty() && !gsf_input_read(stream.p, out.size(), out.data()))
                return std::nullopt;
            return out;
        }
    return std::nullopt;
}

// Where each byte of the root's workbook stream lies in the compound file, from its
// header, allocation tables and directory. The stream keeps its size, so its bytes are
// written in their places and the rest of the file stays byte for byte.
class compound_places
{
public:
    explicit compound_places(const std::vector<std::uint8_t>& file) : f_(file)
    {
        static const std::uint8_t magic[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        if (f_.size() < 512 || !std::equal(std::begin(magic), std::end(magic), f_.data().begin()))
            throw patch_failed{not_a_workbook};
        const int shift = f_.get16(30), mini_shift = f_.get16(32);
        // Sector sizes from 512 to 4096 bytes are accepted, with mini sectors of at least 64 bytes
        // and smaller than a sector. The limits are tested before the shifts are used.
        if (shift < 9 || shift > 12 || mini_shift < 6 || mini_shift >= shift)
            throw patch_failed{not_a_workbook};
        sector_ = std::size_t(1) << shift;
        mini_ = std::size_t(1) << mini_shift;
        // fat_ lists the sectors that hold the allocation table. The header has room for the first
        // 109; values from free_sector up are markers and not sector numbers.
        for (std::size_t i = 0; i < 109; ++i)
            if (const std::uint32_t s = f_.get32(76 + 4 * i); s < free_sector) fat_.push_back(s);
        std::uint32_t more = f_.get32(68);
        for (std::uint32_t n = f_.get32(72); n > 0 && more < free_sector; --n) {
            const std::size_t at = offset(more);
            // The last four bytes of such a sector are the link to the next one, so a 512-byte
            // sector gives 127 entries and not 128.
            for (std::size_t i = 0; i + 1 < sector_ / 4; ++i)
                if (const std::uint32_t s = f_.get32(at + 4 * i); s < free_sector)
                    fat_.push_back(s);
            more = f_.get32(at + sector_ - 4);
        }
    }

    std::vector<std::size_t> workbook()
    {
        const std::vector<std::uint32_t> directory = chain(f_.get32(48), false);
        const auto entry = [&](std::uint32_t id) {
            // Directory entries are 128 bytes and follow the directory's chain of sectors. With
            // 512-byte sectors entry 5 starts at byte 640, which is byte 128 of the second sector
            // in the chain.
            const std::size_t at = std::size_t(id) * 128;
            if (at / sector_ >= directory.size()) throw patch_failed{not_a_workbook};
            return offset(directory[at / sector_]) + at % sector_;
        };
        const std::size_t root = entry(0);
        // Starts at the root's child and follows only the sibling links at 68 and 72. The children
        // of other storages are not visited, so the workbook of an embedded object is not taken
        // for this one.
        std::vector<std::uint32_t> todo{f_.get32(root + 76)};
        // Zero can mean "not found" because the header comes first in the file and no entry starts
        // there.
        std::size_t found = 0;
        for (std::size_t steps = 0; !todo.empty() && !found; ++steps) {
            const std::uint32_t id = todo.back();
            todo.pop_back();
            if (id >= free_sector - 1) continue; // no sibling
            if (steps > directory.size() * sector_ / 128) throw patch_failed{not_a_workbook};
            const std::size_t e = entry(id);
            std::u16string name;
            // The length is in bytes and includes the closing zero: "Workbook" has 18, so c runs
            // from 0 to 14 and gives eight characters.
            for (std::size_t c = 0; c + 2 < std::min<std::size_t>(f_.get16(e + 64), 64); c += 2)
                name += char16_t(f_.get16(e + c));
            if (f_.get8(e + 66) == 2 &&
                QString::fromStdU16String(name).compare("Workbook", Qt::CaseInsensitive) == 0)
                found = e;
            todo.push_back(f_.get32(e + 68));
            todo.push_back(f_.get32(e + 72));
        }
        if (!found) throw patch_failed{not_a_workbook};
        const std::size_t size = f_.get32(found + 120);
        std::vector<std::size_t> out;
        // The header holds the size from which a stream has sectors of its own.
        if (size >= f_.get32(56)) {
            for (const std::uint32_t s : chain(f_.get32(found + 116), false))
                for (std::size_t k = 0; k < sector_ && out.size() < size; ++k)
                    out.push_back(offset(s) + k);
        } else {
            // A small stream lies in the mini stream, which lies in the root's sectors.
            const std::vector<std::uint32_t> container = chain(f_.get32(root + 116), false);
            for (const std::uint32_t m : chain(f_.get32(found + 116), true))
                for (std::size_t k = 0; k < mini_ && out.size() < size; ++k) {
                    // The mini sector number gives a place in the container, which is itself
                    // spread over sectors. Mini sector 9 of 64 bytes starts at 576, which is byte
                    // 64 of the container's second 512-byte sector.
                    const std::size_t at = std::size_t(m) * mini_ + k;
                    if (at / sector_ >= container.size()) throw patch_failed{not_a_workbook};
                    out.push_back(offset(container[at / sector_]) + at % sector_);
                }
        }
        // A chain that ends too early would leave the last bytes of the stream without a place.
        if (out.size() != size) throw patch_failed{not_a_workbook};
        return out;
    }

private:
    static constexpr std::uint32_t free_sector = 0xFFFFFFFA, end_of_chain = 0xFFFFFFFE;

    std::size_t offset(std::uint32_t sector) const
    {
        // The header takes the room of one sector, so sector 0 starts at sector_. The whole sector
        // has to lie within the file.
        const std::size_t at = (std::size_t(sector) + 1) * sector_;
        if (at + sector_ > f_.size()) throw patch_failed{not_a_workbook};
        return at;
    }
    std::uint32_t next(std::uint32_t s, bool mini)
    {
        const std::size_t per = sector_ / 4;
        if (!mini) {
            if (s / per >= fat_.size()) throw patch_failed{not_a_workbook};
            // The table is itself spread over the sectors in fat_. With 128 entries in each, the
            // entry of sector 300 is number 44 in the third one, at byte 176.
            return f_.get32(offset(fat_[s / per]) + 4 * (s % per));
        }
        // Loaded at the first use, since only a small stream needs it. The inner call follows
        // ordinary sectors and so does not come back here.
        if (mini_fat_.empty()) mini_fat_ = chain(f_.get32(60), false);
        if (s / per >= mini_fat_.size()) throw patch_failed{not_a_workbook};
        return f_.get32(offset(mini_fat_[s / per]) + 4 * (s % per));
    }
    std::vector<std::uint32_t> chain(std::uint32_t s, bool mini)
    {
        std::vector<std::uint32_t> out;
        for (; s != end_of_chain; s = next(s, mini)) {
            // A chain cannot have more sectors than fit in the file; a longer one runs in a circle
            // and would never end.
            if (s >= free_sector || out.size() > f_.size() / (mini ? mini_ : sector_))
                throw patch_failed{not_a_workbook};
            out.push_back(s);
        }
        return out;
    }

    stream_bytes f_;
    std::size_t sector_ = 512, mini_ = 64;
    std::vector<std::uint32_t> fat_, mini_fat_;
};

std::vector<std::uint8_t> file_bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> out((std::istreambuf_iterator<char>(in)), {});
    // The iterators read from the buffer and leave the stream's state alone, so this catches a
    // file that did not open.
    if (!in.eof() && !in) throw patch_failed{"het bestand kan niet worden gelezen"};
    return out;
}

// Reads the workbook and writes only to target, so a failure at any point leaves file unchanged.
void write_patched(const fs::path& file, const fs::path& target, const xls_view& view,
                   const std::vector<std::string>& names)
{
    auto data = workbook_of(file);
    if (!data) throw patch_failed{not_a_workbook};
    std::vector<std::uint8_t> whole = file_bytes(file);
    const std::vector<std::size_t> places = compound_places(whole).workbook();
    for (std::size_t k = 0; k < places.size(); ++k)
        if (places.size() != data->size() || whole[places[k]] != (*data)[k])
            throw patch_failed{not_a_workbook};

    stream_bytes s(std::move(*data));
    const std::vector<record_at> globals = substream(s, 0);
    // The stream has to open with the globals of a BIFF8 workbook; the offsets used in the edits
    // hold for that version only.
    if (globals.front().size < 4 || s.get16(globals.front().body) != 0x0600 ||
        s.get16(globals.front().body + 2) != 0x0005)
        throw patch_failed{not_a_workbook};
    std::vector<std::u16string> spellings;
    for (const std::string& n : names)
        spellings.push_back(utf16(n));
    restore_names(s, globals, spellings);
    // An empty sheet name means that only the names are restored.
    if (!view.sheet.empty()) make_active(s, globals, view);

    // Works because the edits never change the length: byte k of the stream still belongs at
    // places[k].
    for (std::size_t k = 0; k < places.size(); ++k)
        whole[places[k]] = s.data()[k];
    {
        // The braces close the file before it is read back; the flush brings out a write error
        // such as a full disk.
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(whole.data()), std::streamsize(whole.size()));
        if (!out.flush()) throw patch_failed{"de kopie kan niet worden geschreven"};
    }
    // Reads the copy back through libgsf. A copy without a readable stream gives an empty
    // optional, which is unequal to the data and so fails too.
    if (workbook_of(target) != s.data()) throw patch_failed{"de kopie kan niet worden geschreven"};
}

} // namespace

std::string patch_saved_xls(const fs::path& workbook, const std::vector<std::string>& names,
                            const xls_view& view)
{
    static std::once_flag once;
    // libgsf has to be initialised before its first use, and once per process is enough even when
    // several threads call this.
    std::call_once(once, [] { gsf_init(); });
    fs::path temporary = workbook;
    // Appended to the full name, so "boek.xls" gives "boek.xls.herstel" in the same folder, where
    // a rename need not cross file systems. A file already there is overwritten.
    temporary += ".herstel";
    std::error_code ec;
    try {
        write_patched(workbook, temporary, view, names);
        fs::rename(temporary, workbook, ec);
        if (ec) throw patch_failed{"het bestand kan niet worden vervangen"};
        // An empty text means success; any other is the message for the user.
        return {};
    } catch (const patch_failed& f) {
        // The result of the removal is ignored, since the copy may not have been made yet and the
        // first failure is the one to report.
        fs::remove(temporary, ec);
        return "De namen en de selectie van " + workbook.string() +
               " konden niet worden hersteld: " + f.why + ".";
    }
}

} // namespace office
