#include "platform/access/database.h"

#include "platform/text/strings.h"

#include <mdbtools.h>

namespace accessdb {

namespace {

// Room for one value: a memo of a thousand lines of 65 characters fits with room to spare.
constexpr std::size_t bind_size = 256 * 1024;
// Room for a value that lies within one row of a page (text, numbers, dates, logicals) in
// any form libmdb gives it: a 4 KiB page of one-byte characters as UTF-8, a double in full.
constexpr std::size_t in_row_size = 16 * 1024;
// Jet's own limit; a definition that counts more is damage.
constexpr unsigned max_columns = 255;

column_kind kind_of(int col_type)
{
    switch (col_type) {
    case MDB_TEXT:
        return column_kind::text;
    case MDB_MEMO:
        return column_kind::memo;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return column_kind::number;
    default:
        return column_kind::other;
    }
}

// The bytes libmdb may write for one value of a column of this type. It is told the
// largest, so a type whose values may run past a page (memo, OLE object, anything else)
// gets that.
std::size_t buffer_size(int col_type)
{
    const column_kind k = kind_of(col_type);
    const bool in_row = k == column_kind::text || k == column_kind::number ||
                        col_type == MDB_BOOL || col_type == MDB_DATETIME || col_type == MDB_REPID;
    return in_row ? in_row_size : bind_size;
}

class mdb_database : public database
{
public:
    explicit mdb_database(MdbHandle* h) : h_(h)
    {
        mdb_set_bind_size(h_, bind_size);
        for (unsigned i = 0; i < h_->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h_->catalog, i));
            if (e->object_type == MDB_TABLE && !mdb_is_system_table(e)) entries_.push_back(e);
        }
    }
    ~mdb_database() override { mdb_close(h_); }
    mdb_database(const mdb_database&) = delete;
    mdb_database& operator=(const mdb_database&) = delete;

    bool empty() const { return entries_.empty(); }

    // Every table yields the rows its definition counts. libmdb skips a row or page it
    // cannot make sense of with at most a warning, so a damaged file would read short.
    bool whole() const
    {
        for (MdbCatalogEntry* e : entries_) {
            const table_guard t{mdb_read_table(e)};
            if (!readable(t.t)) return false;
            mdb_rewind_table(t.t);
            unsigned rows = 0;
            while (rows <= t.t->num_rows && mdb_fetch_row(t.t))
                ++rows;
            if (rows != t.t->num_rows) return false;
        }
        return true;
    }

    std::vector<std::string> tables() const override
    {
        std::vector<std::string> out;
        for (const MdbCatalogEntry* e : entries_)
            out.emplace_back(e->object_name);
        return out;
    }

    std::optional<table_data> read(std::string_view name) const override
    {
        MdbCatalogEntry* entry = nullptr;
        for (MdbCatalogEntry* e : entries_)
            if (text::same_nocase_ascii(e->object_name, name)) entry = e;
        if (!entry) return std::nullopt;
        const table_guard guard{mdb_read_table(entry)};
        MdbTableDef* t = guard.t;
        if (!readable(t)) return std::nullopt;
        table_data out;
        const unsigned n = t->num_cols;
        std::vector<std::string> buffers(n);
        std::vector<int> lens(n, 0);
        for (unsigned i = 0; i < n; ++i) {
            auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            out.columns.push_back({c->name, kind_of(c->col_type)});
            buffers[i].assign(buffer_size(c->col_type) + 1, '\0');
            mdb_bind_column(t, static_cast<int>(i + 1), buffers[i].data(), &lens[i]);
        }
        mdb_rewind_table(t);
        while (mdb_fetch_row(t)) {
            std::vector<std::string> row(n);
            for (unsigned i = 0; i < n; ++i)
                if (lens[i] > 0)
                    row[i].assign(buffers[i].data(), std::min(static_cast<std::size_t>(lens[i]),
                                                              buffers[i].size() - 1));
            out.rows.push_back(std::move(row));
            if (out.rows.size() > t->num_rows) return std::nullopt;
        }
        if (out.rows.size() != t->num_rows) return std::nullopt;
        return out;
    }

private:
    // A table whose usage map libmdb could not find is damaged: its row fetch would follow
    // a null map. So is one that counts more columns than Jet allows: each asks for a
    // buffer.
    static bool readable(MdbTableDef* t)
    {
        return t && t->num_cols <= max_columns && t->usage_map && t->map_sz > 0 &&
               mdb_read_columns(t);
    }

    struct table_guard
    {
        MdbTableDef* t = nullptr;
        ~table_guard()
        {
            if (t) mdb_free_tabledef(t);
        }
    };

    MdbHandle* h_;
    std::vector<MdbCatalogEntry*> entries_;
};

} // namespace

std::unique_ptr<database> open_mdb(const std::filesystem::path& file)
{
    MdbHandle* h = mdb_open(file.c_str(), MDB_NOFLAGS);
    if (!h) return nullptr;
    // Dates as the ODBC road gives them: libmdb's own form has a two-digit year and
    // follows the locale (also for columns formatted as a short date).
    mdb_set_date_fmt(h, "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(h, "%Y-%m-%d");
    if (!mdb_read_catalog(h, MDB_TABLE)) {
        mdb_close(h);
        return nullptr;
    }
    auto db = std::make_unique<mdb_database>(h);
    if (db->empty() || !db->whole()) return nullptr;
    return db;
}

} // namespace accessdb
