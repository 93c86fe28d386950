/*
 * Keeps whole documents as rows in SQL tables and turns those rows back into xBase working files.
 * On the way out a plan pairs each working field with its store column, `send_rows` adds missing
 * columns, inserts the live rows and records the field list; on the way in `write_rows` rebuilds
 * the file from that list. Saving parks the old rows under the negated code, sends the new ones
 * and then deletes the parked ones, all in one transaction. The working tables must carry
 * `bestekcode` before a plan is made, because the code reaches the store as an ordinary field.
 */
#include "document/database_store.h"

#include "app/procedures/questions.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

using xbase::field_def;
using xbase::field_type;

constexpr const char* not_saved = "Het bestek is niet bewaard in de database\r\nBewaar het "
                                  "bestek onder een andere naam of op de harde schijf";

// Widens the code to the 64-bit integer that `odbc::value` holds, so that every comparison on
// `bestekcode` binds the same type.
odbc::value code_value(long code)
{
    return std::int64_t{code};
}

bool table_there(odbc::connection& db, const std::string& table)
{
    // The condition 1=0 matches no row, so the query only tests whether the table can be read. Any
    // database error counts as absent, whatever its cause.
    try {
        db.query("select * from " + table + " where 1=0");
        return true;
    } catch (const odbc::error&) {
        return false;
    }
}

// Has to agree with `to_column`, which applies the same test for whole numbers. A numeric field of
// width 6 without decimals becomes bigint; with 2 decimals, or wider than 10, it becomes double
// precision.
std::string column_type(const field_def& f)
{
    switch (f.type) {
    case field_type::numeric:
        // Codes and flags are whole numbers.
        return f.decimals == 0 && f.width <= 10 ? "bigint" : "double precision";
    case field_type::integer:
        return "bigint";
    case field_type::floating:
    case field_type::currency:
    case field_type::double_:
        return "double precision";
    case field_type::logical:
        return "integer";
    case field_type::date:
        return "date";
    default:
        return "text";
    }
}

// Field names are pasted into the SQL text, where a parameter cannot be bound, so each must be a
// plain identifier. The refusal is an `odbc::error`, which makes `saveindatabase` roll back as for
// any database failure.
std::string checked_name(const std::string& name)
{
    const std::string n = text::lower(name);
    if (!odbc::plain_identifier(n))
        throw odbc::error("42000", 0, "Ongeldige veldnaam '" + name + "'", "database");
    return n;
}

// Adds to the store's `table` a column for every field of `fields` it lacks.
void add_columns(odbc::connection& db, const std::string& table,
                 const std::vector<field_def>& fields)
{
    // Fetches no rows; only the column names of the result are wanted.
    const odbc::result have = db.query("select * from " + table + " where 1=0");
    for (const auto& f : fields) {
        const std::string n = checked_name(f.name);
        if (have.index(n) < 0)
            db.execute("alter table " + table + " add column " + n + " " + column_type(f));
    }
}

// The text kept in `velden`; `write_rows` hands it to `parse_field_list`, so the separator and the
// form of each field must stay readable there.
std::string field_list(const std::vector<field_def>& fields)
{
    std::string s;
    for (const auto& f : fields)
        s += (s.empty() ? "" : "; ") + xbase::to_string(f);
    return s;
}

// The value of field `i` in the current row, as it is bound for the store. Character values lose
// their trailing blanks, and an empty date or a kind not handled here becomes null.
odbc::value to_column(const xbase::table& t, int i)
{
    const xbase::value v = t.get(i);
    switch (v.kind()) {
    case xbase::value_kind::character:
        return text::rtrim(v.as_string());
    case xbase::value_kind::number:
        // The same whole-number test as in `column_type`, so that a bigint column is given an
        // integer and not a double.
        if (const field_def& f = t.field(i);
            f.type == field_type::integer ||
            (f.type == field_type::numeric && f.decimals == 0 && f.width <= 10))
            return static_cast<std::int64_t>(v.as_number());
        return v.as_number();
    case xbase::value_kind::logical:
        return std::int64_t{v.as_logical() ? 1 : 0};
    case xbase::value_kind::date: {
        const text::date d = v.as_date();
        if (d.empty()) return {};
        return odbc::date{d.year(), d.month(), d.day()};
    }
    default:
        return {};
    }
}

// Converts by the type of the receiving field, not by that of the column, since a driver may
// return a date or number as text. Null stays null, which `write_rows` takes as leaving the field
// blank.
xbase::value to_field(const field_def& f, const odbc::value& v)
{
    if (std::holds_alternative<std::monostate>(v)) return {};
    const auto number = [&]() -> double {
        // Text is read as far as it is numeric, so "12.5" gives 12.5 and text without a leading
        // number gives 0. A date value also gives 0.
        if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
        if (const auto* r = std::get_if<double>(&v)) return *r;
        if (const auto* s = std::get_if<std::string>(&v)) return std::atof(s->c_str());
        return 0;
    };
    switch (f.type) {
    case field_type::logical:
        // True for exactly 1, the value `to_column` writes for a set logical; other numbers count
        // as false.
        return number() == 1;
    case field_type::date:
        if (const auto* d = std::get_if<odbc::date>(&v))
            return text::date::from_ymd(d->year, d->month, d->day);
        // A date that arrives as text loses its dashes first: "2024-03-05" is read as "20240305".
        if (const auto* s = std::get_if<std::string>(&v))
            return text::date::from_dtos(text::strtran(*s, "-", ""));
        return {};
    case field_type::character:
    case field_type::memo:
        if (const auto* s = std::get_if<std::string>(&v)) return *s;
        // A number met in a text field is formatted to the width and decimals of that field.
        return text::str(number(), f.width, f.decimals);
    default:
        return number();
    }
}

// The fields of a table loaded without a stored field list: from the result's columns.
std::vector<field_def> fields_of(const odbc::result& r)
{
    std::vector<field_def> fields;
    for (const auto& c : r.columns) {
        field_def f;
        f.name = c.name;
        switch (c.kind) {
        case odbc::column_kind::integer:
        case odbc::column_kind::real:
            // The result does not tell the original widths, so numbers get a wide field: 16
            // positions, with 4 decimals for a real column and none for an integer one.
            f.type = field_type::numeric;
            f.width = 16;
            f.decimals = c.kind == odbc::column_kind::real ? 4 : 0;
            break;
        case odbc::column_kind::date:
            f.type = field_type::date;
            break;
        default:
            // A character field holds at most 254 characters. A column of size 254 stays
            // character; one of 255, or of unknown size 0, becomes a memo.
            f.type = c.size > 0 && c.size <= 254 ? field_type::character : field_type::memo;
            f.width = f.type == field_type::character ? static_cast<int>(c.size) : 0;
        }
        fields.push_back(f);
    }
    return fields;
}

// Writes the rows of `r` into a new table at `file` with the stored field list `stored`
// (or the result's own columns).
// The administration's rows go to the store with their empty dates as 0001-01-01 (see
// `send_rows`); `dated_empty` turns those back into empty dates, by which the
// administration finds an item's own row.
void write_rows(const odbc::result& r, const std::optional<std::string>& stored,
                const fs::path& file, bool dated_empty = false)
{
    const xbase::value stored_empty(text::date::from_ymd(1, 1, 1));
    std::vector<field_def> fields = stored ? xbase::parse_field_list(*stored) : fields_of(r);
    // Columns alone never yield a logical field, as the store keeps logicals as integers. Without
    // a stored list `selected` is therefore made logical by name.
    for (auto& f : fields)
        if (!stored && f.name == "selected") f = {"selected", field_type::logical};
    xbase::table::create(file, fields);
    auto t = xbase::table::open(file);
    std::vector<int> column(fields.size());
    // Matches fields to columns by name, so the column order in the store does not matter. A
    // negative index means the result lacks the field, which then stays blank in every row.
    for (std::size_t i = 0; i < fields.size(); ++i)
        column[i] = r.index(fields[i].name);
    for (const auto& row : r.rows) {
        t->append_blank();
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (column[i] >= 0) {
                const xbase::value v = to_field(fields[i], row[column[i]]);
                // Skipped values leave what `append_blank` put there, an empty field of the right
                // type.
                if (v.is_null() || (dated_empty && v == stored_empty)) continue;
                t->set(static_cast<int>(i), v);
            }
    }
    // `createofflineview` opens the companion file again right after this, so the rows must have
    // been written out.
    t->flush();
}

// Nothing is returned both when no list is stored and when its value is not text; `write_rows`
// then derives the fields from the result.
std::optional<std::string> stored_fields(odbc::connection& db, long code, const char* table)
{
    const auto r = db.query("select velden from bststructuur where bestekcode=? and tabel=?",
                            {code_value(code), std::string(table)});
    if (r.rows.empty()) return std::nullopt;
    if (const auto* s = std::get_if<std::string>(&r.rows[0][0])) return *s;
    return std::nullopt;
}

// How a field of the working table goes to the store: `as` is the store's field.
struct store_field
{
    int index;
    field_def as;
};

// Every field of `t` as it is.
std::vector<store_field> plain_plan(const xbase::table& t)
{
    std::vector<store_field> plan;
    for (int i = 0; i < t.field_count(); ++i)
        plan.push_back({i, t.field(i)});
    return plan;
}

// Sends every live row of `t` to the store's `table` under `code`, with its field list.
// An empty date goes as 1-1-1 when `dated_empty` is set (the administration's rule).
void send_rows(odbc::connection& db, xbase::table& t, const std::string& table, long code,
               const std::vector<store_field>& plan, bool dated_empty = false)
{
    std::vector<field_def> fields;
    for (const auto& p : plan)
        fields.push_back(p.as);
    // The columns must exist before the insert that names them is prepared.
    add_columns(db, table, fields);
    std::string names, marks;
    for (const auto& f : fields) {
        names += (names.empty() ? "" : ", ") + checked_name(f.name);
        marks += marks.empty() ? "?" : ", ?";
    }
    auto insert = db.prepare("insert into " + table + " (" + names + ") values (" + marks + ")");
    // One buffer is reused for all rows. Its positions follow the plan, as do the names and marks
    // of the statement, so the three must stay in the same order.
    std::vector<odbc::value> values(plan.size());
    // The rows are visited by record number up to `reccount`; a filter left on the table must not
    // keep any of them from the store.
    t.clear_filter();
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.deleted()) continue;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            values[i] = to_column(t, plan[i].index);
            // `to_column` has already turned an empty date into null, so null in a date field
            // means empty here.
            if (dated_empty && plan[i].as.type == field_type::date &&
                std::holds_alternative<std::monostate>(values[i]))
                values[i] = odbc::date{1, 1, 1};
        }
        insert.execute(values);
    }
    // Written after the rows and also when there were none, so that an empty table still comes
    // back with its own fields.
    db.execute("insert into bststructuur (bestekcode, tabel, velden) values (?, ?, ?)",
               {code_value(code), table, field_list(fields)});
}

// The working table under `code`: a `bestekcode` field on every row.
void mark_code(xbase::table& t, long code)
{
    // Width 10 without decimals makes the store column a bigint. The field is added once and
    // travels in the plan from then on, so this must run before the plan is built.
    if (!t.has_field("bestekcode")) t.add_field({"bestekcode", field_type::numeric, 10});
    const int f = t.field_index("bestekcode");
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        t.set(f, static_cast<double>(code));
    }
}

// Reads a flag in either form, logical or number. A number other than 1, or any other kind of
// value, counts as not set.
bool flag_set(const xbase::value& v)
{
    if (v.kind() == xbase::value_kind::logical) return v.as_logical();
    return v.kind() == xbase::value_kind::number && v.as_number() == 1;
}

// The companion as the store keeps it: integer `gereed` and `chverr`, a date in `datum`.
// The working table keeps its logical flags; their integer twins follow them.
std::vector<store_field> companion_for_store(xbase::table& t, long code)
{
    // Comes first because it may add a field, which the loop over `field_count` below must
    // include.
    mark_code(t, code);
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        for (const char* f : {"gereed", "chverr"})
            if (t.has_field(f) && t.has_field(std::string(f) + "2"))
                t.set(std::string(f) + "2", flag_set(t.get(f)) ? 1.0 : 0.0);
    }
    std::vector<store_field> plan;
    for (int i = 0; i < t.field_count(); ++i) {
        const field_def& f = t.field(i);
        const std::string n = text::lower(f.name);
        // Both names are six letters and a "2", so cutting to six gives the logical field. The
        // twin is left out only when that field exists, since the logical one already goes to the
        // store as a number.
        if ((n == "gereed2" || n == "chverr2") && t.has_field(n.substr(0, 6))) continue;
        if (n == "gereed" || n == "chverr")
            plan.push_back({i, {n, field_type::numeric, 1}});
        else
            plan.push_back({i, f});
    }
    return plan;
}

// Moves the rows of a document out of the way: those of code 12 go to -12, leaving 12 free for the
// new rows. The code must not be 0, which has no negative of its own.
void park(odbc::connection& db, const std::string& table, long code)
{
    db.execute("update " + table + " set bestekcode=? where bestekcode=?",
               {code_value(-code), code_value(code)});
}

// Deletes what `park` set aside. Run it only after the new rows are in, within the same
// transaction.
void remove_parked(odbc::connection& db, const std::string& table, long code)
{
    db.execute("delete from " + table + " where bestekcode=?", {code_value(-code)});
}

} // namespace

std::string store_source(const fs::path& data_folder, const std::vector<std::string>& names)
{
    // The name is compared without regard to case, but the connection string always uses the one
    // spelling.
    if (std::any_of(names.begin(), names.end(),
                    [](const std::string& n) { return text::lower(n) == "sqlraw"; }))
        return "sqlRAW";
    return "Driver=SQLite3;Database=" + (data_folder / "bestekken.db").string() + ";";
}

void make_store_tables(odbc::connection& db)
{
    // The two row tables start with the code alone; `add_columns` widens them as documents bring
    // their fields.
    const std::pair<const char*, const char*> tables[] = {
        {"bstnames", "owner varchar(50), name varchar(254), bestekcode integer"},
        {"bestekken", "bestekcode integer"},
        {"administraties", "bestekcode integer"},
        {"bststructuur", "bestekcode integer, tabel varchar(20), velden text"},
    };
    for (const auto& [name, columns] : tables)
        if (!table_there(db, name))
            db.execute(std::string("create table ") + name + " (" + columns + ")");
}

std::optional<long> find_stored(odbc::connection& db, const std::string& owner,
                                const std::string& name)
{
    const auto r = db.query("select bestekcode from bstnames where trim(owner)=? and trim(name)=?",
                            {text::alltrim(owner), text::alltrim(name)});
    if (r.rows.empty()) return std::nullopt;
    // Drivers may return the code as an integer or as a real, so both are accepted. Any other type
    // counts as not found.
    if (const auto* i = std::get_if<std::int64_t>(&r.rows[0][0])) return static_cast<long>(*i);
    if (const auto* d = std::get_if<double>(&r.rows[0][0])) return static_cast<long>(*d);
    return std::nullopt;
}

std::vector<std::string> stored_names(odbc::connection& db, const std::string& owner)
{
    std::vector<std::string> names;
    const auto r = db.query("select name from bstnames where trim(owner)=? order by "
                            "substr(name, 1, 50)",
                            {text::alltrim(owner)});
    // A name that is null or not text is passed over.
    for (const auto& row : r.rows)
        if (const auto* s = std::get_if<std::string>(&row[0])) names.push_back(text::alltrim(*s));
    return names;
}

bool delete_stored(odbc::connection& db, const std::string& owner, const std::string& name)
{
    // The lookup lies outside the `try`, so a database error here reaches the caller instead of
    // being answered with false.
    const auto code = find_stored(db, owner, name);
    if (!code) return false;
    try {
        db.begin();
        for (const char* table : {"bestekken", "administraties", "bststructuur"})
            db.execute(std::string("delete from ") + table + " where bestekcode=?",
                       {code_value(*code)});
        db.execute("delete from bstnames where trim(owner)=? and trim(name)=?",
                   {text::alltrim(owner), text::alltrim(name)});
        db.commit();
        return true;
    } catch (const odbc::error&) {
        db.rollback();
        return false;
    }
}

void createofflineview(odbc::connection& db, long code, const std::string& working)
{
    const auto rows =
        db.query("select * from bestekken where bestekken.bestekcode=?", {code_value(code)});
    // The document file is written even when no rows were found; the companion below is made only
    // when there are some.
    write_rows(rows, stored_fields(db, code, "bestekken"), working + ".bst");
    odbc::result admi;
    try {
        admi = db.query("select * from administraties where administraties.bestekcode=?",
                        {code_value(code)});
    } catch (const odbc::error&) {
        return; // a store without administration rows
    }
    if (admi.rows.empty()) return;
    const fs::path file = working + "admi.bwk";
    write_rows(admi, stored_fields(db, code, "administraties"), file, true);
    xbase::session s;
    xbase::open_options ex;
    // Renaming and adding fields changes the table's structure, for which it must be opened
    // exclusively.
    ex.mode = xbase::open_mode::exclusive;
    auto& t = s.open(file, "_ADMI", ex);
    for (const char* f : {"gereed", "chverr"}) {
        if (!t.has_field(f)) continue;
        const std::string twin = std::string(f) + "2";
        // The rename has to come before the new field, which takes over the freed name. The
        // integers then stand in the twin, from which the loop fills the logical field.
        t.rename_field(f, twin);
        t.add_field({f, field_type::logical});
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            t.set(f, flag_set(t.get(twin)));
        }
    }
}

bool saveindatabase(backup_host& host, odbc::connection& db, long code)
{
    xbase::session& s = host.session();
    const std::string companion = host.name() + "admi";
    // Asked once, so that parking, sending and removing all agree on whether the companion takes
    // part.
    const bool with_admi = s.used(companion);
    bool sent = true;
    try {
        db.begin();
        park(db, "bestekken", code);
        park(db, "bststructuur", code);
        if (with_admi) park(db, "administraties", code);
        host.zetmessage("Bezig met opslaan in database");
        xbase::table& t = s.select(host.name());
        // Adds or fills `bestekcode` before `plain_plan` reads the fields; otherwise the rows
        // would go to the store without their code.
        mark_code(t, code);
        send_rows(db, t, "bestekken", code, plain_plan(t));
        if (with_admi) {
            xbase::table& a = s.select(companion);
            send_rows(db, a, "administraties", code, companion_for_store(a, code), true);
        }
        remove_parked(db, "bestekken", code);
        remove_parked(db, "bststructuur", code);
        if (with_admi) remove_parked(db, "administraties", code);
        db.commit();
    } catch (const odbc::error&) {
        db.rollback();
        sent = false;
    }
    // The progress message is cleared and the document table made current again on success and
    // failure alike, as sending the companion selects another table.
    host.zetmessage("");
    s.select(host.name());
    if (!sent) xakkoord(not_saved, "Opslaan", 48);
    return sent;
}

fs::path stored_document_path(const fs::path& data_folder, const std::string& name)
{
    std::string stem;
    for (std::size_t at = 0; at < name.size();) {
        // Decodes a whole character at a time, so one of several bytes gives a single "_": "Brug
        // é/2" becomes "Brug __2.bst". Different names can therefore share a path.
        const char32_t c = text::decode_utf8(name, at);
        const bool keep =
            c < 128 && (std::isalnum(static_cast<int>(c)) || c == ' ' || c == '-' || c == '_');
        // The cast loses nothing, since a character that is kept is below 128.
        stem += keep ? static_cast<char>(c) : '_';
    }
    return data_folder / (stem + ".bst");
}

fs::path lock_document(const backup_host& host)
{
    // A code other than 0 marks a document of the store, whose name is no path; otherwise the name
    // is taken as a UTF-8 path.
    if (host.bestekcode() != 0)
        return stored_document_path(host.files().datadirectory, host.originalfilename());
    return fs::u8path(host.originalfilename());
}

} // namespace tarnok
