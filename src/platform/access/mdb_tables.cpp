#include "platform/access/jet4_tables.h"

#include <mdbtools.h>

#include <memory>
#include <string>

namespace accessdb {

namespace {

// Room for one value: a memo of a thousand lines of 65 characters fits with room to spare.
constexpr std::size_t bind_size = 256 * 1024;

std::optional<jet4::kind> kind_of(int col_type)
{
    switch (col_type) {
    case MDB_BOOL:
        return jet4::kind::yes_no;
    case MDB_BYTE:
        return jet4::kind::byte;
    case MDB_INT:
        return jet4::kind::integer;
    case MDB_LONGINT:
        return jet4::kind::long_integer;
    case MDB_MONEY:
        return jet4::kind::currency;
    case MDB_FLOAT:
    case MDB_DOUBLE:
        return jet4::kind::real;
    case MDB_DATETIME:
        return jet4::kind::date_time;
    case MDB_TEXT:
        return jet4::kind::text;
    case MDB_MEMO:
        return jet4::kind::memo;
    default:
        return std::nullopt;
    }
}

struct handle_closer
{
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct table_closer
{
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

std::optional<jet4::table> read_table(MdbCatalogEntry* entry)
{
    const std::unique_ptr<MdbTableDef, table_closer> t(mdb_read_table(entry));
    if (!t || !t->usage_map || t->map_sz <= 0 || !mdb_read_columns(t.get())) return std::nullopt;
    jet4::table out{entry->object_name, {}, {}};
    const unsigned n = t->num_cols;
    std::vector<std::string> buffers(n, std::string(bind_size + 1, '\0'));
    std::vector<int> lens(n, 0);
    for (unsigned i = 0; i < n; ++i) {
        auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        const auto k = kind_of(c->col_type);
        if (!k) return std::nullopt;
        // A text column's size counts bytes of two per character.
        const int length = *k == jet4::kind::text ? std::max(1, c->col_size / 2) : 255;
        out.columns.push_back({c->name, *k, std::min(length, 255)});
        mdb_bind_column(t.get(), static_cast<int>(i + 1), buffers[i].data(), &lens[i]);
    }
    mdb_read_indices(t.get());
    for (unsigned i = 0; t->indices && i < t->indices->len; ++i) {
        auto* x = static_cast<MdbIndex*>(g_ptr_array_index(t->indices, i));
        // A foreign key's index belongs to a relationship between tables, which is not
        // carried over.
        if (x->index_type == 2) continue;
        jet4::index index{x->name, {}};
        for (unsigned k = 0; k < x->num_keys && k < MDB_MAX_IDX_COLS; ++k)
            if (x->key_col_num[k] >= 1 && static_cast<unsigned>(x->key_col_num[k]) <= n)
                index.keys.push_back(
                    {out.columns[static_cast<std::size_t>(x->key_col_num[k] - 1)].name,
                     x->key_col_order[k] == MDB_ASC});
        index.primary = x->index_type == 1;
        index.unique = (x->flags & MDB_IDX_UNIQUE) != 0;
        index.ignore_nulls = (x->flags & MDB_IDX_IGNORENULLS) != 0;
        index.required = (x->flags & MDB_IDX_REQUIRED) != 0;
        out.indexes.push_back(std::move(index));
    }
    mdb_rewind_table(t.get());
    while (mdb_fetch_row(t.get())) {
        std::vector<jet4::value> row(n);
        for (unsigned i = 0; i < n; ++i)
            if (lens[i] > 0)
                row[i] = std::string(
                    buffers[i].data(),
                    std::min<std::size_t>(static_cast<std::size_t>(lens[i]), bind_size));
        out.rows.push_back(std::move(row));
        if (out.rows.size() > t->num_rows) return std::nullopt;
    }
    if (out.rows.size() != t->num_rows) return std::nullopt;
    return out;
}

} // namespace

std::optional<std::vector<jet4::table>> read_tables(const std::filesystem::path& file)
{
    const std::unique_ptr<MdbHandle, handle_closer> h(mdb_open(file.c_str(), MDB_NOFLAGS));
    if (!h) return std::nullopt;
    mdb_set_bind_size(h.get(), bind_size);
    // Dates in the form the writer takes.
    mdb_set_date_fmt(h.get(), "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(h.get(), "%Y-%m-%d");
    if (!mdb_read_catalog(h.get(), MDB_TABLE)) return std::nullopt;
    std::vector<jet4::table> out;
    for (unsigned i = 0; i < h->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h->catalog, i));
        if (e->object_type != MDB_TABLE || mdb_is_system_table(e)) continue;
        auto t = read_table(e);
        if (!t) return std::nullopt;
        out.push_back(std::move(*t));
    }
    return out;
}

} // namespace accessdb
