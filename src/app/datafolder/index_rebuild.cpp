/*
 * Rebuilds the index tags of tables from the definition rows of index.dbf. A run can save the open
 * tables to a view file first; it then sorts and groups the definitions by table, opens each table
 * exclusively, packs it, swaps in its new tag set and finally restores the view. A table that
 * cannot be opened is passed over and the run goes on with the next. Two lighter paths only add
 * missing tags, without a pack. The selected alias of the session is shared state: a condition is
 * evaluated with its own table selected, and the rebuild puts the earlier selection back if that
 * alias is still open.
 */
#include "app/datafolder/index_rebuild.h"

#include "app/procedures/questions.h"
#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/expression.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::session;
using xbase::table;

namespace {

// Tables with these names are rebuilt in place on the selected alias, whatever file that has open;
// the others are looked up in the data folder. Lower case, because is_document_name compares
// exactly.
const char* const document_names[] = {"bestek", "admi", "versie", "wrap"};

bool is_document_name(const std::string& lower_file)
{
    return std::find(std::begin(document_names), std::end(document_names), lower_file) !=
           std::end(document_names);
}

fs::path data_or_default(const fs::path& p)
{
    return p.empty() ? files::data_folder() : p;
}

// A column that is absent or not of character type reads as empty text, so a definition table
// without, say, a `condition` column still yields rows, and an empty condition holds.
std::string field_text(const table& t, std::string_view name)
{
    int f = t.field_index(name);
    if (f < 0) return {};
    xbase::value v = t.get(f);
    if (v.kind() != xbase::value_kind::character) return {};
    return text::alltrim(v.as_string());
}

// An exception of another type has no engine number and is passed on as 0.
int error_number(const std::exception& e)
{
    if (auto* r = dynamic_cast<const tarnok::runtime_error*>(&e)) return r->number();
    return 0;
}

// Shows the wait cursor for the length of a scope. Qt keeps override cursors on a stack, so each
// set needs exactly one restore; that is why the class cannot be copied and why `on_` remembers
// whether a cursor was set.
class busy_cursor
{
public:
    busy_cursor()
    {
        // Without a GUI application (none at all, or a plain QCoreApplication) the cast gives null
        // and the cursor is left alone.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            on_ = true;
        }
    }
    ~busy_cursor()
    {
        if (on_) QGuiApplication::restoreOverrideCursor();
    }
    busy_cursor(const busy_cursor&) = delete;
    busy_cursor& operator=(const busy_cursor&) = delete;

private:
    bool on_ = false;
};

// An empty condition means the tag is wanted. A condition that does not compile throws, and the
// caller decides what that costs.
bool condition_holds(session& s, const std::string& condition)
{
    if (condition.empty()) return true;
    auto e = xbase::expression::compile(condition, s);
    return e.evaluate_logical(s);
}

// The type text is searched for words, in any case: "candidate descending" gives a unique,
// descending tag, and an empty type leaves uniqueness to the `unique` column and the order
// ascending.
xbase::tag_def make_tag(const index_definition& d)
{
    const std::string options = text::upper(d.type);
    return xbase::tag_def(d.tag, d.key, d.filter,
                          d.unique || options.find("CANDIDATE") != std::string::npos,
                          options.find("DESC") != std::string::npos);
}

// What replace_tags would refuse of one definition, so that a definition that cannot be
// built costs only its own tag: the key and filter must compile, the name must fit.
void check_definition(const table& t, const xbase::tag_def& def)
{
    if (def.name.empty() || def.name.size() > 10)
        throw xbase::error(xbase::err_invalid_structure, "Invalid tag name '" + def.name + "'.");
    xbase::expression::compile(def.key, t);
    // A filter of blanks only counts as no filter and is not compiled.
    if (!text::alltrim(def.filter).empty()) xbase::expression::compile(def.filter, t);
}

// The set a table's tags are replaced by; a later definition of a name takes the place
// of the earlier one, as building them one after another would.
class tag_set
{
public:
    void put(xbase::tag_def def)
    {
        for (auto& d : defs_)
            if (text::same_nocase(d.name, def.name, text::trimming::none)) {
                // The later definition takes over the position of the earlier one: A, B and then a
                // leave a, B.
                d = std::move(def);
                return;
            }
        defs_.push_back(std::move(def));
    }
    bool has(std::string_view name) const
    {
        return std::any_of(defs_.begin(), defs_.end(), [&](const auto& d) {
            return text::same_nocase(d.name, name, text::trimming::none);
        });
    }
    const std::vector<xbase::tag_def>& defs() const { return defs_; }

private:
    std::vector<xbase::tag_def> defs_;
};

// Deletes the rows whose character field `nummer` is blank; a table without that field, or with
// one of another type, is left as it is. The walk goes by record number over all rows and leaves
// the table on the last one.
void remove_empty_numbers(table& t)
{
    int f = t.field_index("nummer");
    if (f < 0) return;
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.deleted()) continue;
        xbase::value v = t.get(f);
        if (v.kind() == xbase::value_kind::character && text::alltrim(v.as_string()).empty())
            t.remove();
    }
}

// Tabs separate the fields of the view file and newlines its rows, so neither may stand bare in a
// value. The backslash is doubled as well: without that, the path C:\temp would read back with a
// tab in it.
std::string escape(std::string_view s)
{
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string unescape(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            // Any character other than t or n stands for itself, which turns a doubled backslash
            // into one. A single backslash at the very end of the text is kept by the other
            // branch.
            out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Cuts at the tabs first and unescapes each part afterwards, so a tab inside a value does not
// split it. An empty line gives one empty part, so the result has at least one element.
std::vector<std::string> split_tabs(const std::string& line)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        // For the last part `tab` is npos; the length is then larger than what remains, and substr
        // stops at the end of the line.
        parts.push_back(unescape(std::string_view(line).substr(start, tab - start)));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return parts;
}

} // namespace

std::vector<index_definition> read_index_definitions(const fs::path& data_folder)
{
    const fs::path folder = data_or_default(data_folder);
    // When no spelling of the name is found, the plain path is opened all the same, so that the
    // caller gets the engine's own error for it.
    fs::path file = files::find_nocase(folder / "index.dbf").value_or(folder / "index.dbf");
    xbase::open_options o;
    o.read_only = true;
    auto t = table::open(file, o);
    std::vector<index_definition> rows;
    const int unique = t->field_index("unique");
    for (long n = 1; n <= t->reccount(); ++n) {
        t->go(n);
        if (t->deleted()) continue;
        index_definition d;
        d.file = field_text(*t, "file");
        d.file_oms = field_text(*t, "file_oms");
        d.key = field_text(*t, "index");
        d.tag = field_text(*t, "tag");
        d.type = field_text(*t, "type");
        d.filter = field_text(*t, "filter");
        d.condition = field_text(*t, "condition");
        d.index_oms = field_text(*t, "index_oms");
        // Without a `unique` column, or with one that is not logical, the definition stays
        // non-unique; its type text can still make it a candidate.
        if (unique >= 0) {
            xbase::value u = t->get(unique);
            d.unique = u.kind() == xbase::value_kind::logical && u.as_logical();
        }
        rows.push_back(std::move(d));
    }
    return rows;
}

// The answer depends on the error and on the stage. Trouble with the definitions ends the run,
// except for a missing index, since without them nothing can be built. At the open stage only a
// missing index gives go_on, which open_exclusive takes as leave to try once more.
index_lock_action errIndexLock(int number, const std::string& name, index_lock_stage stage)
{
    const std::string key = "\nDruk een toets in...";
    if (number == xbase::err_index_missing) {
        zetmessage("Herstellen index");
        return index_lock_action::go_on;
    }
    if (number == xbase::err_file_in_use || number == xbase::err_alias_in_use) {
        xakkoord("Het bestand " + name +
                     " is in gebruik.\nDit bestand kan nu niet worden gereorganiseerd. Sluit "
                     "alle schermen en probeer het nog eens." +
                     key,
                 "", 48);
        return stage == index_lock_stage::definitions ? index_lock_action::end_run
                                                      : index_lock_action::pass_over;
    }
    if (number == xbase::err_access_denied) {
        if (stage == index_lock_stage::definitions) {
            xakkoord("Het bestand " + name +
                         " is in gebruik bij een andere\ngebruiker. Het reorganiseren wordt "
                         "afgebroken." +
                         key,
                     "", 48);
            return index_lock_action::end_run;
        }
        xakkoord("Het bestand " + name +
                     " is in gebruik bij een andere\ngebruiker. Dit bestand wordt niet "
                     "gereorganiseerd." +
                     key,
                 "", 48);
        return stage == index_lock_stage::import ? index_lock_action::end_run
                                                 : index_lock_action::pass_over;
    }
    if (stage == index_lock_stage::import) {
        xakkoord(name + ".dbf is geen geldig bestand, of een oude versie.\nneem contact op met "
                        "Zandrel & Pormis" +
                     key,
                 "", 48);
        return index_lock_action::end_run;
    }
    xakkoord("Er is een probleem met " + name + ".dbf. (fout: " + std::to_string(number) +
                 "). Dit bestand wordt nu niet gereorganiseerd\nProbeer het later nog eens, bij "
                 "voorkeur direct na opstarten van het programma." +
                 key,
             "", 48);
    switch (stage) {
    case index_lock_stage::definitions:
        return index_lock_action::end_run;
    case index_lock_stage::open:
        return index_lock_action::pass_over;
    case index_lock_stage::tag:
    case index_lock_stage::import:
        break;
    }
    return index_lock_action::go_on;
}

namespace {

using definition_range = std::span<const index_definition>;

// Opens `file` exclusively under `alias`; a missing or damaged index file is no obstacle,
// as the tags are built anew. nullptr (after the message) when the open fails.
table* open_exclusive(session& s, const fs::path& file, const std::string& alias,
                      xbase::open_options o, const std::string& name)
{
    // The mode is set here over whatever the caller's options say; the other options, such as the
    // tags to carry over, are kept.
    o.mode = xbase::open_mode::exclusive;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            return &s.open(file, alias, o);
        } catch (const std::exception& e) {
            if (errIndexLock(error_number(e), name, index_lock_stage::open) !=
                index_lock_action::go_on)
                break;
            // Reached only when the first error was a missing index: the second attempt opens the
            // table without looking for one. If that fails too, the loop ends and the result is
            // nullptr.
            o.ignore_index = true;
        }
    }
    return nullptr;
}

// The selected document table, reopened exclusively under its alias when it is shared;
// nullptr (after the message) when that fails.
table* open_document(session& s, const std::string& alias, const std::string& name)
{
    table* t = &s.get(alias);
    if (t->mode() == xbase::open_mode::exclusive) return t;
    // Path and tags are copied before the close, because `t` is not to be used after it.
    const fs::path file = t->path();
    // Tags held in memory only would go with the close; they are the old set, which
    // stays until the new one is built.
    xbase::open_options o;
    o.tags = t->tags();
    s.close(alias);
    if (table* reopened = open_exclusive(s, file, alias, o, name)) return reopened;
    // The exclusive open failed, for instance because another user has the table open. It is
    // opened shared again under the same alias, so the caller keeps its table, but the result
    // stays nullptr and the rebuild passes it over.
    try {
        o.mode = xbase::open_mode::shared;
        s.open(file, alias, o);
    } catch (const std::exception&) {
        // The caller finds its table closed; nothing more can be done here.
    }
    return nullptr;
}

// Without a deleted row the pack would only copy the table and its memos once more.
bool has_deleted(table& t)
{
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.deleted()) return true;
    }
    return false;
}

// Packs `t` and replaces its tags by those of `defs` in one step, so that the index file
// is either the old one or the complete new one. Empty when the old tags stayed.
std::optional<std::vector<std::string>> rebuild_table(session& s, table& t,
                                                      const std::string& alias,
                                                      definition_range defs, bool document,
                                                      bool& status_shown)
{
    // The group holds at least one row, as indexrebuild forms it from a row it has just read;
    // front() relies on that.
    const std::string lower_file = text::lower(defs.front().file);
    const std::string& name = defs.front().file_oms;
    try {
        if (has_deleted(t))
            t.pack();
        else
            t.go_top();
        if (lower_file == "tari" || lower_file == "pakk95") remove_empty_numbers(t);
    } catch (const std::exception& e) {
        // A failed pack costs only a message: the action returned is not looked at and the tags
        // are still rebuilt over the rows as they are.
        errIndexLock(error_number(e), name, index_lock_stage::tag);
    }
    // A copy of the set as it was, from which the tags are taken that stand in for definitions
    // that fail below.
    const std::vector<xbase::tag_def> old = t.tags();
    std::vector<std::string> built;
    tag_set next;
    for (const index_definition& d : defs) {
        if (!document) {
            zetmessage("Reorganiseren van  " + d.file_oms + " - " + d.index_oms);
            status_shown = true;
        }
        try {
            s.select(alias);
            // A definition whose condition is false never enters `next`, so a tag it built in an
            // earlier run disappears with the replacement.
            if (!condition_holds(s, d.condition)) continue;
            xbase::tag_def def = make_tag(d);
            check_definition(t, def);
            next.put(std::move(def));
            // Only definitions that passed the check are reported as built; an old tag kept in
            // place of a failed one is not in this list.
            built.push_back(d.tag);
        } catch (const std::exception& e) {
            errIndexLock(error_number(e), name, index_lock_stage::tag);
            // The old tag of the name stands in for a definition that cannot be built.
            if (next.has(d.tag)) continue;
            for (const auto& o : old)
                if (text::same_nocase(o.name, d.tag, text::trimming::none)) next.put(o);
        }
    }
    try {
        t.replace_tags(next.defs());
    } catch (const std::exception& e) {
        errIndexLock(error_number(e), name, index_lock_stage::tag);
        return std::nullopt;
    }
    return built;
}

} // namespace

index_report indexrebuild(session& s, std::string_view table_arg, bool close_tables,
                          const index_folders& folders)
{
    const fs::path data = data_or_default(folders.data);
    const fs::path current = folders.current.empty() ? files::temp_folder() : folders.current;
    const std::string arg = text::lower(text::alltrim(table_arg));
    // An empty argument means all master tables. "all" means the same only together with
    // `close_tables`; without it the word is matched as the beginning of a table name, like any
    // other argument.
    const bool all_run = arg.empty() || (arg == "all" && close_tables);
    const std::string selected = s.selected_alias();
    const fs::path vue = current / "temp.vue";
    index_report report;

    if (close_tables) {
        // The error code keeps a view file that does not exist from throwing.
        std::error_code ec;
        fs::remove(vue, ec);
        // The view has to be written before close_all, since it is read from the tables that are
        // open.
        save_view(s, vue);
        if (arg == "all") s.close_all();
    }
    bool status_shown = false;
    {
        // The block ends before restore_view, so the normal cursor is back by then, and also when
        // an exception leaves it.
        busy_cursor busy;
        std::vector<index_definition> defs;
        try {
            defs = read_index_definitions(data);
        } catch (const std::exception& e) {
            // A folder without definitions has nothing to rebuild, as a missing table.
            if (error_number(e) != xbase::err_file_not_found)
                errIndexLock(error_number(e), "index", index_lock_stage::definitions);
            // `defs` is empty now, so the loop below does nothing, but the selection and the saved
            // view are still restored.
            report.ended = true;
        }
        // Brings the rows of one table together, whatever their case. The sort must be stable: the
        // order of rows within a table decides which of two definitions with the same tag name
        // wins.
        std::stable_sort(defs.begin(), defs.end(), [](const auto& a, const auto& b) {
            return text::lower(a.file) < text::lower(b.file);
        });
        std::erase_if(defs, [&](const index_definition& d) {
            const std::string f = text::lower(d.file);
            if (all_run) return is_document_name(f);
            // Keeps names that begin with the argument: "cat20" takes cat2000 as well as cat2010,
            // while a name shorter than the argument never matches.
            return f.compare(0, arg.size(), arg) != 0;
        });

        for (std::size_t i = 0; i < defs.size();) {
            const std::string lower_file = text::lower(defs[i].file);
            const std::size_t first = i;
            while (i < defs.size() && text::lower(defs[i].file) == lower_file)
                ++i;
            const definition_range group(defs.data() + first, i - first);
            if (lower_file == "projekt") continue;
            const bool document = is_document_name(lower_file);
            const std::string& stem = group.front().file;
            const std::string& name = group.front().file_oms;

            std::string alias;
            table* t = nullptr;
            if (document) {
                // Without an open selected table a document group is skipped silently; it appears
                // neither as rebuilt nor as passed over. The same goes for a master table whose
                // file is not in the folder.
                if (selected.empty() || !s.used(selected)) continue;
                alias = selected;
                t = open_document(s, alias, name);
            } else {
                auto file = files::find_nocase(data / (stem + ".dbf"));
                if (!file) continue;
                alias = stem;
                t = open_exclusive(s, *file, alias, {}, name);
            }
            if (!t) {
                report.passed_over.push_back(stem);
                continue;
            }
            auto built = rebuild_table(s, *t, alias, group, document, status_shown);
            if (built) {
                report.tags[stem] = std::move(*built);
                report.rebuilt.push_back(stem);
            } else {
                report.passed_over.push_back(stem);
            }
            // A master table was opened only for the rebuild. A document table stays open under
            // its alias, now in exclusive mode.
            if (!document) s.close(alias);
        }

        // After close_all the alias is no longer in use and this is skipped; restore_view then
        // reopens the table and selects it.
        if (!selected.empty() && s.used(selected)) {
            s.select(selected);
            if (arg == "bestek" && s.current().has_tag("zp1")) s.current().set_order("zp1");
        }
        if (status_shown) zetmessage();
    }
    if (close_tables) restore_view(s, vue, data);
    return report;
}

// With `close_tables` off, no view file is written and the other tables stay open.
void indexbst(session& s, const index_folders& folders)
{
    indexrebuild(s, "bestek", false, folders);
}

// If all three index files are missing and the first rebuild makes them all, the result is 1,
// because the files are looked for again before each call.
int catalogue_index_check(const fs::path& data_folder, const std::function<void()>& rebuild)
{
    int runs = 0;
    for (const char* cat : {"cat2000", "cat2005", "cat2010"}) {
        const std::string stem = cat;
        if (files::exists_nocase(data_folder / (stem + ".dbf")) &&
            !files::exists_nocase(data_folder / (stem + ".cdx"))) {
            rebuild();
            ++runs;
        }
    }
    return runs;
}

// All checks come before the first change, so a false result leaves the tags as they were. The
// table must be selected and open exclusively; the walk over its rows does move the record
// pointer.
bool complete_tags(session& s, std::string_view stem, const fs::path& data_folder)
{
    if (!s.has_current() || s.current().mode() != xbase::open_mode::exclusive) return false;
    table& t = s.current();
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.deleted()) return false;
    }
    std::vector<xbase::tag_def> wanted;
    try {
        const std::string want = text::lower(stem);
        for (const auto& d : read_index_definitions(data_or_default(data_folder))) {
            if (text::lower(d.file) != want || !condition_holds(s, d.condition)) continue;
            wanted.push_back(make_tag(d));
            check_definition(t, wanted.back());
        }
    } catch (const std::exception&) {
        return false; // the rebuild reports it
    }
    // Names are compared without regard to case, but key and filter as exact text: a key spelled
    // differently counts as another tag and sends the caller to the full rebuild.
    const auto same = [](const xbase::tag_def& a, const xbase::tag_def& b) {
        return text::same_nocase(a.name, b.name, text::trimming::none) && a.key == b.key &&
               a.filter == b.filter && a.unique == b.unique && a.descending == b.descending;
    };
    const std::vector<xbase::tag_def> have = t.tags();
    for (const auto& h : have)
        if (std::none_of(wanted.begin(), wanted.end(), [&](auto& w) { return same(h, w); }))
            return false;
    if (have.empty()) {
        t.replace_tags_meanwhile(wanted);
    } else {
        // Comparing by name is enough here, as the loop above has shown that every tag present
        // equals a definition.
        for (const auto& w : wanted)
            if (!t.has_tag(w.name)) t.add_tag(w);
    }
    return true;
}

// Works by name only: a tag that exists is left alone even if its definition now has another key.
// Unreadable definitions or an alias that is not open give 0.
int ensure_tags(session& s, std::string_view alias, std::string_view stem,
                const fs::path& data_folder)
{
    std::vector<index_definition> defs;
    try {
        defs = read_index_definitions(data_folder);
    } catch (const xbase::error&) {
        return 0;
    }
    table* t = s.find(alias);
    if (!t) return 0;
    // The loop selects `alias` for the conditions, so the caller's selection is kept here and put
    // back at the end.
    const std::string previous = s.selected_alias();
    int added = 0;
    const std::string want = text::lower(stem);
    for (const auto& d : defs) {
        if (text::lower(d.file) != want || t->has_tag(d.tag)) continue;
        try {
            s.select(alias);
            if (!condition_holds(s, d.condition)) continue;
            t->add_tag(make_tag(d));
            ++added;
        } catch (const std::exception&) {
            // A definition that does not build is the rebuild's to report.
        }
    }
    if (!previous.empty() && s.used(previous)) s.select(previous);
    return added;
}

// Writes one "select" line, then for each table a "table" line followed by its "tag" lines. A
// shared table at record 12 in order zp1 ends in: shared, 0, zp1, 12. Record 0 stands for end of
// file.
void save_view(const session& s, const fs::path& file)
{
    std::ofstream out(file, std::ios::trunc);
    out << "select\t" << escape(s.selected_alias()) << "\n";
    for (const auto& alias : s.aliases()) {
        const table& t = s.get(alias);
        out << "table\t" << escape(alias) << "\t" << escape(t.path().string()) << "\t"
            << (t.mode() == xbase::open_mode::exclusive ? "exclusive" : "shared") << "\t"
            << (t.read_only() ? 1 : 0) << "\t" << escape(t.order()) << "\t"
            << (t.eof() ? 0 : t.recno()) << "\n";
        for (const auto& d : t.tags())
            out << "tag\t" << escape(d.name) << "\t" << escape(d.key) << "\t" << escape(d.filter)
                << "\t" << d.unique << "\t" << d.descending << "\n";
    }
}

void restore_view(session& s, const fs::path& file, const fs::path& data_folder)
{
    std::ifstream in(file);
    if (!in) return;
    struct entry
    {
        std::vector<std::string> fields;
        std::vector<xbase::tag_def> tags;
    };
    std::string selected;
    std::vector<entry> entries;
    std::string line;
    while (std::getline(in, line)) {
        auto parts = split_tabs(line);
        if (parts[0] == "select" && parts.size() > 1) {
            selected = parts[1];
        } else if (parts[0] == "table" && parts.size() >= 7) {
            entries.push_back({parts, {}});
        } else if (parts[0] == "tag" && parts.size() >= 6 && !entries.empty()) {
            // A tag line belongs to the last table line read, so the order of the lines matters.
            // Lines with too few fields are ignored.
            entries.back().tags.emplace_back(parts[1], parts[2], parts[3], parts[4] == "1",
                                             parts[5] == "1");
        }
    }
    for (const auto& e : entries) {
        const std::string& alias = e.fields[1];
        const fs::path path = e.fields[2];
        table* t = s.find(alias);
        if (t) {
            std::error_code ec;
            // The alias now belongs to another file, or the files cannot be compared: order and
            // record of the saved table would not fit, so it is left alone.
            if (!fs::equivalent(t->path(), path, ec)) continue;
        } else {
            try {
                xbase::open_options o;
                o.mode = e.fields[3] == "exclusive" ? xbase::open_mode::exclusive
                                                    : xbase::open_mode::shared;
                o.read_only = e.fields[4] == "1";
                t = &s.open(path, alias, o);
            } catch (const std::exception&) {
                continue;
            }
            // The definitions go first; the saved tags then fill in only the names that are still
            // lacking.
            ensure_tags(s, alias, path.stem().string(), data_folder);
            for (const auto& d : e.tags) {
                if (t->has_tag(d.name)) continue;
                try {
                    t->add_tag(d);
                } catch (const std::exception&) {
                    // A key over a field that is gone stays out.
                }
            }
        }
        try {
            const std::string& order = e.fields[5];
            if (order.empty() || t->has_tag(order)) t->set_order(order);
            long recno = std::stol(e.fields[6]);
            // A saved 0, or a record beyond the present count such as 12 in a table of 10 rows,
            // puts the table at end of file by skipping past the last row.
            if (recno > 0 && recno <= t->reccount()) {
                t->go(recno);
            } else {
                t->go_bottom();
                t->skip();
            }
        } catch (const std::exception&) {
            // Best effort, as the guard restores positions.
        }
    }
    // Done last, because opening tables and adding tags can change the selection.
    if (!selected.empty() && s.used(selected)) s.select(selected);
}

} // namespace tarnok
