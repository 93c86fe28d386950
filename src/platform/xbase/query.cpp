/*
 * Builds a selection step by step and turns it into a new table. The chained methods just record
 * what is asked; run() does the work, so a wrong expression or column name shows up there. It
 * compiles columns and conditions, moves the tables from record to record while a shared scope
 * reads the current positions, and gathers what passes as rows in memory. Value fields are settled
 * from those rows, then come grouping, distinct and sorting, in that order. into_cursor and
 * into_table write the outcome to disk, and a process-wide set of cursor files tells close_cursor
 * which ones to delete.
 */
#include "platform/xbase/query.h"

#include "platform/xbase/error.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/query_fields.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include "platform/text/strings.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>

namespace xbase {

namespace {

using row = std::vector<value>;
using column_kind = query::column_kind;

// Longest output column name: longer ones are cut to it, and all_fields keeps two places of it
// free for a suffix.
constexpr std::size_t max_name = 10;

bool same_name(std::string_view a, std::string_view b)
{
    return text::same_nocase(a, b, text::trimming::none);
}

std::string field_name(std::string_view name)
{
    return text::left(name, max_name);
}

// The fields of the source, and of a joined table, as an unqualified or qualified name
// finds them; RECNO() and DELETED() without an alias are the source's.
class query_scope : public eval_scope
{
public:
    // Keeps a reference to the session, which must outlive the scope. An empty right alias means
    // there is no join.
    query_scope(const session& s, std::string left, std::string right)
        : s_(s), left_(std::move(left)), right_(std::move(right))
    {
    }
    int find_field(std::string_view alias, std::string_view name) const override
    {
        if (!alias.empty()) return s_.find_field(alias, name);
        // The source goes first, so a bare name that both tables have is the source's. plain_field
        // must keep the same order, or a column would get its definition from one table and its
        // values from the other.
        int handle = s_.find_field(left_, name);
        if (handle < 0 && !right_.empty()) handle = s_.find_field(right_, name);
        return handle;
    }
    value field_value(int handle) const override { return s_.field_value(handle); }
    long recno(std::string_view alias) const override
    {
        return s_.recno(alias.empty() ? std::string_view(left_) : alias);
    }
    bool deleted(std::string_view alias) const override
    {
        return s_.deleted(alias.empty() ? std::string_view(left_) : alias);
    }

private:
    const session& s_;
    std::string left_, right_;
};

bool is_name_char(char c, bool first)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           (!first && c >= '0' && c <= '9');
}

bool is_name(std::string_view s)
{
    // The empty case has to be refused before s[0] is read. Digits are allowed from the second
    // character on.
    if (s.empty() || !is_name_char(s[0], true)) return false;
    return std::ranges::all_of(s.substr(1), [](char c) { return is_name_char(c, false); });
}

// The definition of the field an expression names on its own ("nummer", "b.nummer",
// "b->nummer"); nullopt for any other expression.
std::optional<field_def> plain_field(std::string_view text, const session& s, const table& left,
                                     const table* right)
{
    std::string t = text::alltrim(text);
    std::string alias, name = t;
    if (auto arrow = t.find("->"); arrow != std::string::npos) {
        alias = text::alltrim(t.substr(0, arrow));
        name = text::alltrim(t.substr(arrow + 2));
    } else if (auto dot = t.find('.'); dot != std::string::npos) {
        alias = text::alltrim(t.substr(0, dot));
        name = text::alltrim(t.substr(dot + 1));
    }
    // Refusing all but bare names keeps literals out: "1.5" splits at its dot into "1" and "5",
    // which both start with a digit, and ".T." leaves the name "T." with a dot in it. "prijs * 2"
    // fails on its blanks.
    if (!is_name(name) || (!alias.empty() && !is_name(alias))) return std::nullopt;
    const table* owner = nullptr;
    if (!alias.empty())
        owner = s.find(alias);
    else if (left.has_field(name))
        owner = &left;
    else if (right && right->has_field(name))
        owner = right;
    if (!owner || !owner->has_field(name)) return std::nullopt;
    return owner->field(owner->field_index(name));
}

void to_eof(table& t)
{
    // From the bottom a single skip reaches eof. Where go_bottom itself ends at eof, the second
    // test prevents a further skip.
    if (t.eof()) return;
    t.go_bottom();
    if (!t.eof()) t.skip(1);
}

struct compiled_column
{
    // A copy, because compile_column writes the final name into it while the query's own item
    // stays as it was recorded.
    query::column_item item;
    std::optional<expression> expr{};
    std::optional<field_def> source{}; // the field a plain-field column names
    std::optional<value> sample{};     // the value on the blank record

    bool aggregate() const { return item.kind != column_kind::value; }
    value evaluate(const eval_scope& scope) const
    {
        // An expression goes before a lambda; a column with neither, or with an empty
        // std::function, gives an empty value.
        if (expr) return expr->evaluate(scope);
        if (item.compute) return item.compute();
        return {};
    }
};

// Position counts from zero, so an unnamed expression in second place is exp_2. The name may still
// be too long: a sum over calcprijs gives sum_calcprijs here, which compile_column cuts to
// sum_calcpr.
std::string default_name(const compiled_column& c, std::size_t position)
{
    std::string exp = "exp_" + std::to_string(position + 1);
    switch (c.item.kind) {
    case column_kind::value:
        return c.source ? c.source->name : exp;
    case column_kind::count:
        return "cnt";
    case column_kind::sum:
        return c.source ? "sum_" + c.source->name : exp;
    case column_kind::min:
        return c.source ? "min_" + c.source->name : exp;
    case column_kind::max:
        return c.source ? "max_" + c.source->name : exp;
    }
    return exp;
}

std::size_t column_index(const std::vector<compiled_column>& columns, std::string_view name)
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (same_name(columns[i].item.name, name)) return i;
    throw error(err_field_not_found, "Column '" + text::upper(name) + "' is not found.");
}

// SELECT *: the source's fields, then the joined table's, a shared name told apart.
std::vector<query::column_item> all_fields(const table& left, std::string_view left_alias,
                                           const table* right, std::string_view right_alias)
{
    auto shared = [&](const field_def& f, const table* other) {
        return other && other->has_field(f.name);
    };
    std::vector<query::column_item> columns;
    for (const field_def& f : left.fields()) {
        // Two characters make room for the suffix, so the name stays within max_name: a shared
        // omschrijvi becomes omschrij_a.
        std::string name = shared(f, right) ? text::left(f.name, max_name - 2) + "_a" : f.name;
        columns.push_back({.expression = std::string(left_alias) + "." + f.name, .name = name});
    }
    if (right)
        for (const field_def& f : right->fields()) {
            std::string name = shared(f, &left) ? text::left(f.name, max_name - 2) + "_b" : f.name;
            // The alias has to be written out: a bare shared name would find the source's field
            // and repeat its values here.
            columns.push_back(
                {.expression = std::string(right_alias) + "." + f.name, .name = name});
        }
    return columns;
}

// Running state of one group. aggregates has one slot per column, null until a value arrives. last
// points into the rows given to group(), so these must neither move nor change until group_row has
// read them.
struct group_state
{
    long count = 0;
    row aggregates;
    const row* last = nullptr;
};

// Amounts of 5, null and 7 give count 3, sum 12, min 5 and max 7. The count and the last row are
// updated before nulls are passed over, so a row full of nulls still counts and can still be the
// last one. An aggregate that meets nothing but nulls stays null.
void accumulate(group_state& g, const row& r, const std::vector<compiled_column>& columns)
{
    ++g.count;
    g.last = &r;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const value& v = r[i];
        value& acc = g.aggregates[i];
        if (v.is_null()) continue;
        switch (columns[i].item.kind) {
        case column_kind::sum:
            if (v.kind() != value_kind::number)
                throw error(err_type_mismatch, "Sum of a value that is not a number.");
            acc = acc.is_null() ? v : value(acc.as_number() + v.as_number());
            break;
        case column_kind::min:
            if (acc.is_null() || detail::compare_values(v, acc) < 0) acc = v;
            break;
        case column_kind::max:
            if (acc.is_null() || detail::compare_values(v, acc) > 0) acc = v;
            break;
        default:
            break;
        }
    }
}

row group_row(const group_state& g, const std::vector<compiled_column>& columns)
{
    row out(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        switch (columns[i].item.kind) {
        case column_kind::value:
            // A group without rows has no last row: its value columns stay null, while its count
            // gives 0.
            if (g.last) out[i] = (*g.last)[i];
            break;
        case column_kind::count:
            out[i] = value(g.count);
            break;
        default:
            out[i] = g.aggregates[i];
            break;
        }
    }
    return out;
}

// The field of column i, learnt from the values it got.
field_def column_field(const compiled_column& c, const std::vector<row>& rows, std::size_t i)
{
    // A given definition settles type and width without a look at the values; only its name is
    // replaced.
    if (c.item.def) {
        field_def f = *c.item.def;
        f.name = c.item.name;
        return f;
    }
    // Count and sum are left out because a total can need more digits than the field it adds up.
    // Their width is measured from the results instead.
    const bool keeps_source = c.item.kind == column_kind::value ||
                              c.item.kind == column_kind::min || c.item.kind == column_kind::max;
    if (c.source && keeps_source) {
        field_def f = *c.source;
        f.name = c.item.name;
        // The output holds values copied from the source, so the field must not number records by
        // itself.
        f.autoincrement = false;
        // A min or max over no rows is null even of a field without nulls.
        if (c.aggregate())
            f.nullable = f.nullable ||
                         std::ranges::any_of(rows, [&](const row& r) { return r[i].is_null(); });
        return f;
    }
    // The blank record goes in first, marked as a sample: it sets the kind and a least width for
    // characters, but its digits and nulls do not count.
    detail::field_probe probe(c.item.name);
    if (c.sample) probe.add(*c.sample, true);
    for (const row& r : rows)
        probe.add(r[i]);
    // Used when neither the sample nor a row gave a kind, as for an expression that failed on
    // blanks in a query without rows.
    value_kind fallback = c.expr ? c.expr->result_kind() : value_kind::null;
    if (c.item.kind == column_kind::count || c.item.kind == column_kind::sum)
        fallback = value_kind::number;
    // Keeps the decimals of the summed field: 1.50 and 2.50 add up to 4, which by itself would ask
    // for none.
    int min_decimals = c.source && c.item.kind == column_kind::sum ? c.source->decimals : 0;
    return probe.result(fallback, min_decimals);
}

// The field of column i, with its character values cut or padded to it as the table
// will hold them, so that distinct and order by see what is stored.
field_def settle_column(const compiled_column& c, std::vector<row>& rows, std::size_t i)
{
    // Changes the rows as well as returning the field. If an expression gives "ab" and "abcd", the
    // width is 4 and "ab" gets two blanks. Memo texts and nulls stay as they are.
    field_def f = column_field(c, rows, i);
    if (f.type == field_type::character)
        for (row& r : rows)
            if (r[i].kind() == value_kind::character) r[i] = text::padr(r[i].as_string(), f.width);
    return f;
}

// `before` holds the columns compiled so far: its size is the position for a default name, and its
// names are checked for a clash. The check comes after the cut, so two names that differ only past
// the tenth character count as the same.
compiled_column compile_column(const query::column_item& item,
                               const std::vector<compiled_column>& before, const eval_scope& scope,
                               const session& s, const table& left, const table* right)
{
    compiled_column c{item};
    if (!item.expression.empty()) {
        c.expr = expression::compile(item.expression, scope);
        c.source = plain_field(item.expression, s, left, right);
    }
    c.item.name = field_name(item.name.empty() ? default_name(c, before.size()) : item.name);
    for (const compiled_column& other : before)
        if (same_name(other.item.name, c.item.name))
            throw error(err_invalid_structure,
                        "Column name '" + text::upper(c.item.name) + "' is used twice.");
    return c;
}

using take_row = std::function<void(std::vector<row>&)>;

// Goes by record number, which is why the table's own order and filter play no part. `take` reads
// the current record through the table's position and decides itself whether to append a row.
std::vector<row> collect(table& source, const take_row& take)
{
    std::vector<row> rows;
    for (long n = 1; n <= source.reccount(); ++n) {
        source.go(n);
        if (!source.deleted()) take(rows);
    }
    return rows;
}

// Indexes the right table by key in one pass and then looks up each left record, so the right
// table is not searched again for every left one. If right records 2 and 5 have key 7, a left
// record with key 7 gives two rows, first with 2 and then with 5.
std::vector<row> collect_joined(table& left, table& right, const query::join_item& join,
                                const take_row& take)
{
    // Equal keys in record-number order, so that matches come in physical order.
    std::map<value, std::vector<long>, detail::value_less> matches;
    expression right_key = expression::compile(join.right_key, right);
    for (long n = 1; n <= right.reccount(); ++n) {
        right.go(n);
        if (right.deleted()) continue;
        value key = right_key.evaluate(right);
        if (!key.is_null()) matches[std::move(key)].push_back(n);
    }
    std::vector<row> rows;
    expression left_key = expression::compile(join.left_key, left);
    for (long n = 1; n <= left.reccount(); ++n) {
        left.go(n);
        if (left.deleted()) continue;
        value key = left_key.evaluate(left);
        // A null left key counts as unmatched without a lookup, just as null right keys were kept
        // out of the index.
        auto it = key.is_null() ? matches.end() : matches.find(key);
        // Only the keys decide whether a left record is unmatched. The where conditions are tested
        // later, inside take, so a record whose matches they all refuse gives no row with a blank
        // right side.
        if (it != matches.end()) {
            for (long m : it->second) {
                right.go(m);
                take(rows);
            }
        } else if (join.kind == join_kind::left) {
            // take reads whatever record the right table stands on, so without this move the row
            // would show the fields of an earlier match.
            to_eof(right);
            take(rows);
        }
    }
    return rows;
}

// The blank record tells the kind and width of an expression that no row told.
void take_samples(std::vector<compiled_column>& columns, const eval_scope& scope, table& left,
                  table* right)
{
    // This moves the tables, so it must not run while rows are being collected. The guard in run()
    // restores the positions.
    to_eof(left);
    if (right) to_eof(*right);
    for (compiled_column& c : columns) {
        // A lambda has no expression to try, and a plain field already has its definition.
        if (!c.expr || c.source) continue;
        try {
            c.sample = c.expr->evaluate(scope);
        } catch (const std::exception&) {
            // an expression that fails on blanks (a division by zero) has no sample
        }
    }
}

// One row per key in ascending key order; with no keys, one row even for no rows.
std::vector<row> group(const std::vector<row>& rows, const std::vector<compiled_column>& columns,
                       const std::vector<std::size_t>& keys)
{
    // Without keys each row gets the same empty key, so all rows fall into the single group of a
    // grand total.
    std::map<row, group_state, detail::row_less> groups;
    for (const row& r : rows) {
        row key;
        for (std::size_t i : keys)
            key.push_back(r[i]);
        auto [it, fresh] = groups.try_emplace(std::move(key));
        // accumulate writes to one slot per column, so the slots must exist before the first row
        // goes in.
        if (fresh) it->second.aggregates.resize(columns.size());
        accumulate(it->second, r, columns);
    }
    if (groups.empty() && keys.empty()) groups[row()].aggregates.resize(columns.size());
    std::vector<row> out;
    for (const auto& [key, g] : groups)
        out.push_back(group_row(g, columns));
    return out;
}

// The files of the cursors into_cursor made, deleted when their alias is closed.
struct cursor_files
{
    // Guards paths. The counter is atomic and is raised outside the lock.
    std::mutex mutex;
    std::set<std::filesystem::path> paths;
    std::atomic<long> next{1};
};

// One instance for the whole process, made on first use, so a cursor made by one query is known to
// a later close_cursor call.
cursor_files& cursors()
{
    static cursor_files c;
    return c;
}

// The process id keeps programs that share the folder apart, and the counter does so for cursors
// within one process: alias __tmp__ in process 4711 gives __tmp___4711_1.dbf, then
// __tmp___4711_2.dbf. The path is recorded here, before the file exists.
std::filesystem::path new_cursor_file(const std::filesystem::path& folder, std::string_view alias)
{
    cursor_files& c = cursors();
    std::filesystem::path file = folder / (text::lower(alias) + "_" + std::to_string(::getpid()) +
                                           "_" + std::to_string(c.next++) + ".dbf");
    std::lock_guard lock(c.mutex);
    c.paths.insert(file);
    return file;
}

// Errors end in ec and are passed over, since a table need not have a memo or index file. Both
// spellings of each extension are tried because a file system may tell upper from lower case.
void remove_table_files(const std::filesystem::path& file)
{
    std::error_code ec;
    std::filesystem::remove(file, ec);
    for (const char* ext : {".fpt", ".FPT", ".cdx", ".CDX"}) {
        std::filesystem::path other = file;
        std::filesystem::remove(other.replace_extension(ext), ec);
    }
}

} // namespace

// Stores the reference and the alias without looking the table up. The session must outlive the
// query, but the table need not be open until the query runs.
query::query(session& s, std::string_view alias) : session_(s), alias_(alias) {}

query& query::column(std::string_view expression, std::string_view name)
{
    columns_.push_back({.expression = std::string(expression), .name = std::string(name)});
    return *this;
}

query& query::column(std::string_view expression, std::string_view name, const field_def& def)
{
    columns_.push_back(
        {.expression = std::string(expression), .name = std::string(name), .def = def});
    return *this;
}

query& query::column(std::string_view name, std::function<value()> compute,
                     std::optional<field_def> def)
{
    columns_.push_back(
        {.compute = std::move(compute), .name = std::string(name), .def = std::move(def)});
    return *this;
}

query& query::aggregate(column_kind kind, std::string_view expression, std::string_view name)
{
    columns_.push_back(
        {.kind = kind, .expression = std::string(expression), .name = std::string(name)});
    return *this;
}

query& query::count(std::string_view name)
{
    // Has no expression to evaluate: run() puts an empty value in each row's column, and
    // accumulate counts the rows themselves.
    return aggregate(column_kind::count, {}, name);
}
query& query::sum(std::string_view expression, std::string_view name)
{
    return aggregate(column_kind::sum, expression, name);
}
query& query::min(std::string_view expression, std::string_view name)
{
    return aggregate(column_kind::min, expression, name);
}
query& query::max(std::string_view expression, std::string_view name)
{
    return aggregate(column_kind::max, expression, name);
}

query& query::where(std::string_view expression)
{
    where_texts_.emplace_back(expression);
    return *this;
}

query& query::where(std::function<bool()> predicate)
{
    // An empty std::function becomes an empty condition, which every row meets.
    where_predicates_.push_back(std::move(predicate));
    return *this;
}

query& query::join(std::string_view alias, std::string_view left_key, std::string_view right_key,
                   join_kind kind)
{
    // A query has one join at most: another call replaces it, whereas where, group_by and order_by
    // add to what is there.
    join_ = join_item{std::string(alias), std::string(left_key), std::string(right_key), kind};
    return *this;
}

query& query::group_by(std::string_view column)
{
    group_by_.emplace_back(column);
    return *this;
}

query& query::order_by(std::string_view column, bool descending)
{
    // The first call gives the main sort key; later ones decide between rows that are equal so
    // far.
    order_by_.push_back({std::string(column), descending});
    return *this;
}

query& query::distinct()
{
    distinct_ = true;
    return *this;
}

query& query::temp_folder(std::filesystem::path folder)
{
    folder_ = std::move(folder);
    return *this;
}

// Leaves the recorded settings as they are, so a query can run more than once. In the result,
// fields[i] describes element i of each row.
query::result query::run()
{
    table& left = session_.get(alias_);
    table* right = join_ ? &session_.get(join_->alias) : nullptr;
    const std::string right_alias = join_ ? join_->alias : std::string();
    // Must exist before the first table is moved; as a local object it also does its work when an
    // expression throws halfway. Without a join it is given the source's alias twice.
    position_guard guard(session_, {alias_, right ? std::string_view(right_alias) : alias_});
    query_scope scope(session_, alias_, right_alias);

    std::vector<compiled_column> columns;
    // compile_column copies each item, so no compiled column refers to this temporary list after
    // the loop.
    for (const column_item& item :
         columns_.empty() ? all_fields(left, alias_, right, right_alias) : columns_)
        columns.push_back(compile_column(item, columns, scope, session_, left, right));

    std::vector<condition> conditions;
    // Text conditions are tested before predicates, whatever the order of the where() calls.
    for (const std::string& text : where_texts_)
        conditions.emplace_back(text, scope);
    for (const auto& predicate : where_predicates_)
        conditions.emplace_back(predicate);
    auto take = [&](std::vector<row>& rows) {
        // Conditions come first, so columns are evaluated only for rows that pass: where("aantal >
        // 0") keeps a column "prijs / aantal" from dividing by zero.
        for (const condition& c : conditions)
            if (!c()) return;
        row r;
        r.reserve(columns.size());
        for (const compiled_column& c : columns)
            r.push_back(c.item.kind == column_kind::count ? value() : c.evaluate(scope));
        rows.push_back(std::move(r));
    };
    std::vector<row> rows =
        right ? collect_joined(left, *right, *join_, take) : collect(left, take);
    take_samples(columns, scope, left, right);

    // Value columns are settled before grouping because keys must be compared as they will be
    // stored: with a given width of 2, "abc" and "abd" both become "ab" and share a group.
    // Aggregate columns still hold their inputs here, so they wait.
    std::vector<field_def> fields(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!columns[i].aggregate()) fields[i] = settle_column(columns[i], rows, i);

    const bool grouped = !group_by_.empty() ||
                         std::ranges::any_of(columns, [](const auto& c) { return c.aggregate(); });
    if (grouped) {
        std::vector<std::size_t> keys;
        for (const std::string& name : group_by_) {
            std::size_t i = column_index(columns, name);
            if (columns[i].aggregate())
                throw error(err_syntax,
                            "Cannot group by the aggregate " + text::upper(name) + ".");
            keys.push_back(i);
        }
        // The groups point into the old rows, which are replaced only after group() has returned
        // its own.
        rows = group(rows, columns, keys);
        // The aggregate columns now hold results, so their fields fit these: 600 and 700 have
        // three digits, their sum 1300 has four.
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].aggregate()) fields[i] = settle_column(columns[i], rows, i);
    }

    if (distinct_) {
        std::set<row, detail::row_less> seen;
        // insert reports false for a row equal to one already seen. This follows grouping, so it
        // compares finished rows, and precedes sorting.
        std::erase_if(rows, [&](const row& r) { return !seen.insert(r).second; });
    }

    if (!order_by_.empty()) {
        std::vector<std::pair<std::size_t, bool>> keys;
        for (const order_item& o : order_by_)
            keys.emplace_back(column_index(columns, o.column), o.descending);
        // The first key that differs decides. Descending turns the sign round instead of reversing
        // the rows, so rows equal on all keys keep their order either way; for these the
        // comparison must return false, as a sort requires.
        std::ranges::stable_sort(rows, [&](const row& a, const row& b) {
            for (auto [i, descending] : keys)
                if (int c = detail::compare_values(a[i], b[i])) return descending ? c > 0 : c < 0;
            return false;
        });
    }
    return {std::move(fields), std::move(rows)};
}

table& query::into_cursor(std::string_view alias)
{
    // Must come before close_cursor: the query may read the very table now open under the target
    // alias, and its rows have to be in memory before that table is closed and perhaps deleted.
    result r = run();
    std::filesystem::path folder =
        folder_.empty() ? std::filesystem::temp_directory_path() / "tarnok" : folder_;
    std::filesystem::create_directories(folder);
    close_cursor(session_, alias);
    std::filesystem::path file = new_cursor_file(folder, alias);
    table::create(file, r.fields, detail::variant_for(r.fields));
    open_options options;
    options.mode = open_mode::exclusive;
    table& t = session_.open(file, alias, options);
    detail::write_rows(t, r.rows);
    return t;
}

long query::into_table(const std::filesystem::path& file)
{
    result r = run();
    table::create(file, r.fields, detail::variant_for(r.fields));
    open_options options;
    options.mode = open_mode::exclusive;
    // Opened directly and not through the session, so no alias is taken and the table is released
    // on return. The path is not recorded as a cursor's, so close_cursor will not delete this
    // file.
    std::unique_ptr<table> t = table::open(file, options);
    detail::write_rows(*t, r.rows);
    return static_cast<long>(r.rows.size());
}

void close_cursor(session& s, std::string_view alias)
{
    table* t = s.find(alias);
    if (!t) return;
    // The path has to be taken now, since the table may not be used after the session has closed
    // it.
    std::filesystem::path file = t->path();
    s.close(alias);
    cursor_files& c = cursors();
    std::lock_guard lock(c.mutex);
    // erase returns 0 for a path that new_cursor_file did not record, which leaves other tables'
    // files alone. Deleting comes after closing, so the files are no longer open here.
    if (c.paths.erase(file)) remove_table_files(file);
}

} // namespace xbase
