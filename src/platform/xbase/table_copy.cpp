// Copying records between tables: copy to a new table, copy structure, append from.

#include "platform/xbase/dbf_layout.h"
#include "platform/xbase/error.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_store.h"

#include <cstring>

namespace xbase {

namespace {

// Copies records and structures between tables. All record copying runs through the append_from
// that takes two open tables: copy_to first creates the destination from the chosen fields and
// opens it, and the path overload opens its source read-only. That function pairs fields by name,
// walks the source's visible records in their current order and appends one converted row for each
// record the condition accepts. Afterwards the source is put back where it stood.
std::vector<field_def> chosen_fields(const table& source, const std::vector<std::string>& names,
                                     std::optional<table_variant> variant)
{
    std::vector<field_def> out;
    if (names.empty()) {
        out = source.fields();
    } else {
        for (const auto& n : names)
            out.push_back(source.field(source.require_field(n)));
    }
    if (variant.value_or(source.variant()) == table_variant::older) {
        // What the older variant cannot hold is converted, general fields left out.
        std::vector<field_def> kept;
        // Each f is a copy, since as_older_field adapts it in place and the adapted definition is
        // what is kept.
        for (auto f : out)
            if (detail::as_older_field(f)) kept.push_back(f);
        out = std::move(kept);
    }
    for (auto& f : out)
        if (f.type == field_type::memo || f.type == field_type::general) f.width = 0;
    return out;
}

// Walks the visible records of `t` in its order, restoring its position afterwards.
template <class F> void for_each_visible(table& t, F&& f)
{
    const long saved = t.recno();
    const bool was_eof = t.eof();
    for (t.go_top(); !t.eof(); t.skip())
        f();
    // At eof recno() is reccount() + 1, which go() refuses: with 10 records, go(11) would throw.
    // Eof is therefore reached by skipping past the last visible record.
    if (!was_eof && saved <= t.reccount())
        t.go(saved);
    else
        t.go_bottom(), t.skip();
}

} // namespace

void copy_structure(const table& source, const std::filesystem::path& dest,
                    const std::vector<std::string>& fields, std::optional<table_variant> variant)
{
    table::create(dest, chosen_fields(source, fields, variant),
                  variant.value_or(source.variant()));
}

long copy_to(table& source, const std::filesystem::path& dest, const copy_options& options)
{
    copy_structure(source, dest, options.fields, options.variant);
    open_options o;
    o.mode = open_mode::exclusive;
    auto out = table::open(dest, o);
    // Fields left out of options.fields do not exist in the new table, so the name matching drops
    // them here.
    long n = append_from(*out, source,
                         [&](const table&) { return !options.condition || options.condition(); });
    out->flush();
    return n;
}

long append_from(table& dest, const std::filesystem::path& source,
                 const std::function<bool(const table& source)>& condition)
{
    open_options o;
    o.read_only = true;
    o.again = true; // a file this process holds, even exclusively, is read as it is
    auto src = table::open(source, o);
    return append_from(dest, *src, condition);
}

long append_from(table& dest, table& source,
                 const std::function<bool(const table& source)>& condition)
{
    // Pairs of destination and source index: destination ID, NAME, AGE with source NAME, ID gives
    // (0,1) and (1,0), and AGE stays blank.
    std::vector<std::pair<int, int>> mapping;
    for (int i = 0; i < dest.field_count(); ++i) {
        int s = source.field_index(dest.field(i).name);
        if (s >= 0) mapping.emplace_back(i, s);
    }
    auto& to = *dest.store_;
    auto& from = *source.store_;
    std::vector<std::uint8_t> rec(to.layout().record_length);
    long n = 0, last = 0;
    for_each_visible(source, [&] {
        if (condition && !condition(source)) return;
        // The buffer is reused for each row, so it starts from the blank record again.
        std::memcpy(rec.data(), to.blank(), rec.size());
        to.fill_from(rec.data(), from, from.record(source.recno()), mapping);
        last = to.append(rec.data());
        ++n;
    });
    // With nothing appended, last is still 0, no valid record number, and dest keeps its position.
    if (n > 0) dest.go(last);
    return n;
}

} // namespace xbase
