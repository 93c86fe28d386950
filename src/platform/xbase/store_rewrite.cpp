// Storing and converting field values, and rewriting a table file (pack, restructure).

#include "platform/xbase/table_store.h"

#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace xbase::detail {

namespace {

bool is_text(field_type t)
{
    return t == field_type::character || t == field_type::memo;
}

bool is_number(field_type t)
{
    return t == field_type::numeric || t == field_type::floating || t == field_type::integer ||
           t == field_type::currency || t == field_type::double_;
}

// The text form follows the source field, not the target. An integer gets 11 places, enough for
// -2147483648; a currency value gets 20 with 4 decimals, and a double 20 with the decimals of its
// definition.
std::string number_text(double d, const field_def& from)
{
    int width = from.width, decimals = from.decimals;
    if (from.type == field_type::integer) width = 11;
    if (from.type == field_type::currency) width = 20, decimals = 4;
    if (from.type == field_type::double_) width = 20;
    return text::str(d, width, decimals);
}

// The copy stays in the table's own directory, so the memo file can later be renamed into place
// within one file system. For orders.dbf the name is ~orders_rw.tmp.
std::filesystem::path temp_path(const std::filesystem::path& p)
{
    auto t = p;
    t.replace_filename("~" + p.stem().string() + "_rw.tmp");
    return t;
}

} // namespace

void create_files(const std::filesystem::path& file, const table_layout& layout)
{
    // Asked before anything is written, so a refusal leaves the open file alone.
    if (table_store::is_open(file))
        throw error(err_file_in_use, "File is in use: " + file.string());
    auto header = build_header(layout, 0);
    // The end-of-file mark of a DBF, which in a table without records follows the header at once.
    header.push_back(0x1A);
    table_file f = table_file::create(file);
    f.write_at(0, header.data(), header.size());
    if (layout.has_memo) {
        auto m = file;
        memo_file::create(m.replace_extension(".fpt"));
    }
}

// Chooses by the target type first, then by the kind of the value. A kind with no counterpart
// gives an empty value of the target (0, false, an empty date) instead of an error, so one odd
// value does not stop a conversion. Null passes through for the caller to deal with. The source
// field matters only for text targets, where it sets the layout of numbers and whether padding is
// cut.
value table_store::convert(const value& v, const field_def& from, const field_def& to)
{
    if (v.is_null()) return v;
    const field_type t = to.type;
    const value_kind k = v.kind();
    if (is_text(t)) {
        switch (k) {
        case value_kind::character:
            // A character field's value is padded to its width, and in a memo those blanks would
            // become part of the text: "Smith" from a field 10 wide goes in as 5 characters, not
            // 10.
            return from.type == field_type::character && t == field_type::memo
                       ? value(text::rtrim(v.as_string()))
                       : v;
        case value_kind::number:
            return value(number_text(v.as_number(), from));
        case value_kind::logical:
            return value(std::string(v.as_logical() ? "T" : "F"));
        case value_kind::date:
            return value(v.as_date().dtos());
        case value_kind::datetime:
            return value(v.as_datetime().ttos());
        default:
            return value(std::string());
        }
    }
    if (is_number(t)) {
        switch (k) {
        case value_kind::number:
            return v;
        case value_kind::character:
            return value(text::val(v.as_string()));
        case value_kind::logical:
            return value(v.as_logical() ? 1.0 : 0.0);
        default:
            return value(0.0);
        }
    }
    if (t == field_type::logical) {
        switch (k) {
        case value_kind::logical:
            return v;
        case value_kind::number:
            return value(v.as_number() != 0.0);
        case value_kind::character: {
            std::string s = text::alltrim(v.as_string());
            // Only the first character left after trimming decides, so "yes" and "T" are true
            // while "1" and a blank text are false.
            return value(!s.empty() && std::string_view("TtYyJj").find(s[0]) != std::string::npos);
        }
        default:
            return value(false);
        }
    }
    if (t == field_type::date) {
        switch (k) {
        case value_kind::date:
            return v;
        case value_kind::datetime:
            return value(v.as_datetime().day());
        case value_kind::character: {
            std::string s = text::alltrim(v.as_string());
            // The dtos form is tried first, as it is what a date becomes when converted to text
            // above; day-month-year is the second attempt.
            text::date d = text::date::from_dtos(s);
            return value(d.empty() ? text::date::from_dmy(s) : d);
        }
        default:
            return value(text::date());
        }
    }
    if (t == field_type::datetime) {
        switch (k) {
        case value_kind::datetime:
            return v;
        case value_kind::date:
            return value(text::datetime(v.as_date(), 0));
        default:
            return value(text::datetime());
        }
    }
    return value(); // general fields are not converted into
}

// Changes the record buffer the caller passes in; only memo text goes further, with its block
// noted in the buffer. The null flag is set last, so an exception on the way leaves the flag as it
// was.
void table_store::put_field(int field, std::uint8_t* rec, const value& v, bool lenient)
{
    const field_layout& f = layout_.fields[field];
    if (v.is_null()) {
        if (f.null_bit < 0)
            throw error(err_null_not_allowed,
                        "Field " + f.def.name + " does not accept null values.");
        // No old value stays behind under the null flag: a memo gets block 0, meaning no text, and
        // other fields get the bytes of the blank record.
        if (f.def.type == field_type::memo) {
            put_memo_block(f, rec, 0);
        } else {
            std::memcpy(rec + f.offset, blank_.data() + f.offset, f.def.width);
        }
        set_null(layout_, f, rec, true);
        return;
    }
    if (f.def.type == field_type::general)
        throw error(err_read_only, "Field " + f.def.name + " is read-only.");
    if (f.def.type == field_type::memo) {
        // ASCII is its own cp1252: a long text is not copied for nothing.
        const std::string& s = v.as_string();
        const bool ascii = std::all_of(
            s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const std::string converted = ascii ? std::string() : text::to_cp1252(s);
        // New blocks, the old text left whole: a tag reading the memo still finds its old
        // key, and a write cut short leaves the record pointing at the old text.
        put_memo_block(f, rec, write_memo(ascii ? std::string_view(s) : converted));
    } else {
        try {
            encode(f, rec, v);
        } catch (const error& e) {
            // A lenient caller converts whole tables and must not stop at one number: 12345 bound
            // for a numeric field 3 wide is stored as "***". Other errors still get out.
            if (!lenient || e.number() != err_numeric_overflow) throw;
            std::memset(rec + f.offset, '*', f.def.width);
        }
    }
    set_null(layout_, f, rec, false);
}

// Takes the cheapest way for each pair of (destination, source) field numbers: raw bytes when the
// definitions agree, memo text as stored, else decode, convert and encode. The destination must
// already hold a blank record, since skipped fields are left as they are.
void table_store::fill_from(std::uint8_t* dest, const table_store& src,
                            const std::uint8_t* src_rec,
                            const std::vector<std::pair<int, int>>& mapping)
{
    for (auto [d, s] : mapping) {
        const field_layout& df = layout_.fields[d];
        const field_layout& sf = src.layout_.fields[s];
        bool src_null = sf.null_bit >= 0 && is_null(src.layout_, sf, src_rec);
        // Memo and general fields are kept out of the raw copy even when their definitions agree:
        // their bytes are block numbers in the source's own memo file and would point at the wrong
        // place in another.
        if (!src_null && df.def.type == sf.def.type && df.def.width == sf.def.width &&
            df.def.decimals == sf.def.decimals && df.def.type != field_type::memo &&
            df.def.type != field_type::general) {
            std::memcpy(dest + df.offset, src_rec + sf.offset, df.def.width);
            set_null(layout_, df, dest, false);
            continue;
        }
        if (df.def.type == field_type::general) continue;
        if (sf.def.type == field_type::memo && df.def.type == field_type::memo && !src_null) {
            // Moved as stored bytes, with no decoding and encoding again. An empty text takes no
            // block.
            std::string bytes = src.memo_bytes(sf, src_rec);
            put_memo_block(df, dest, bytes.empty() ? 0 : write_memo(bytes));
            set_null(layout_, df, dest, false);
            continue;
        }
        value v = convert(src.field_value(s, src_rec), sf.def, df.def);
        // put_field would throw for this null.
        if (v.is_null() && df.null_bit < 0) continue; // stays blank
        put_field(d, dest, v, true);
    }
}

// Copies the records into a temporary table of the new layout, puts that copy in place of the old
// contents, then reloads the layout and builds the tags again. A field with an empty source is
// new; otherwise the source names the old field to take values from. Needs the table open
// exclusively.
void table_store::restructure(std::span<const restructure_field> fields, table_variant variant,
                              bool drop_deleted)
{
    require_exclusive("structure change");
    settle_index_write();
    flush();
    std::vector<field_def> defs;
    for (const auto& f : fields)
        defs.push_back(f.def);
    table_layout target = make_layout(defs, variant);

    const auto temp = temp_path(path_);
    auto temp_memo = temp;
    temp_memo.replace_extension(".fpt");
    // Until the copy is whole the table is as it was, and a failed copy (a full disk)
    // leaves no file of its own behind.
    struct copy_guard
    {
        // These refer to the two paths above, which are declared earlier and so outlive the guard.
        const std::filesystem::path &dbf, &memo;
        bool done = false;
        ~copy_guard()
        {
            if (done) return;
            // The error code keeps remove from throwing, which in a destructor would end the
            // program.
            std::error_code ec;
            std::filesystem::remove(dbf, ec);
            std::filesystem::remove(memo, ec);
        }
    } guard{temp, temp_memo};
    create_files(temp, target);
    // Saved now because the tags themselves are discarded before they are built again.
    std::vector<std::pair<tag_def, bool>> tag_defs; // and whether in the index file
    for (const auto& t : tags_)
        tag_defs.emplace_back(t->def(), t->persisted);
    {
        // The copy's store is let go at the end of this block, before its files are renamed or
        // removed. On an exception it also goes before the guard deletes them.
        open_options o;
        o.mode = open_mode::exclusive;
        auto dest = table_store::open(temp, o);
        std::vector<std::pair<int, int>> mapping;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].source.empty()) continue;
            int s = layout_.find(fields[i].source);
            if (s < 0)
                throw error(err_field_not_found,
                            "Variable '" + fields[i].source + "' is not found.");
            mapping.emplace_back(static_cast<int>(i), s);
        }
        std::vector<std::uint8_t> rec(target.record_length);
        for (long n = 1; n <= count_; ++n) {
            const std::uint8_t* src = record(n);
            // Dropping renumbers what follows: if record 2 of 3 is deleted, the old record 3
            // becomes record 2.
            if (drop_deleted && src[0] == '*') continue;
            // The buffer is shared by all records, so it starts blank each time; otherwise a field
            // that is not filled would carry over from the record before.
            std::memcpy(rec.data(), dest->blank(), rec.size());
            dest->fill_from(rec.data(), *this, record(n), mapping);
            // As in ALTER TABLE, a new null-allowed field is null in the existing records.
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (fields[i].source.empty() && fields[i].def.nullable)
                    set_null(target, target.fields[i], rec.data(), true);
            // The blank record overwrote the mark, so a deleted record that is kept has to be
            // marked again.
            rec[0] = src[0] == '*' ? '*' : ' ';
            dest->append(rec.data());
        }
        dest->flush();
    }
    // The copy is whole. From here the steps below move or remove the temporary files themselves.
    guard.done = true;
    cdx_.reset();
    // The memo file is replaced by renaming: no lock lives on it.
    memo_.reset();
    std::error_code ec;
    // The new memo file is always an FPT file; a .dbt it replaces goes.
    auto new_memo = memo_path_;
    const auto ext = memo_path_.extension().string();
    if (ext != ".fpt" && ext != ".FPT")
        new_memo = std::filesystem::path(path_).replace_extension(".fpt");
    if (layout_.has_memo && new_memo != memo_path_) std::filesystem::remove(memo_path_, ec);
    if (target.has_memo) {
        std::filesystem::rename(temp_memo, new_memo, ec);
        if (ec) throw error(err_write_failed, "Error writing to file " + new_memo.string());
    } else if (layout_.has_memo) {
        // The new layout has no memo field left, so the old memo file goes too.
        std::filesystem::remove(new_memo, ec);
    }
    // The table file is refilled from the copy, not renamed over as the memo file is, which is why
    // the temporary file still has to be removed afterwards.
    replace_contents(temp);
    std::filesystem::remove(temp, ec);
    // Has to come before the tags are compiled, as their expressions bind to the fields of the new
    // layout.
    load_layout();
    ++structure_gen_;
    for (auto& t : tags_)
        t->mark_dropped();
    tags_.clear();
    foreign_.clear();
    bool persisted = false;
    for (const auto& d : tag_defs)
        persisted = persisted || d.second;
    for (const auto& [def, in_file] : tag_defs) {
        // Caught for each tag on its own, so one that cannot be built does not cost the others.
        try {
            auto t = compile_tag(def);
            build_tag(*t);
            t->persisted = in_file;
            tags_.push_back(std::move(t));
        } catch (const error&) {
            // A key over a field that is gone: the tag goes with it.
        }
    }
    // Decided from the old definitions, not the rebuilt tags: the index is written even when the
    // one tag it held was lost with its field.
    if (persisted) write_index(tags_);
}

} // namespace xbase::detail
