#include "admin/index_import.h"

#include "app/procedures/questions.h"
#include "document/start_tables.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <cstdlib>
#include <exception>
#include <system_error>
#include <vector>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

// A folder of the call's own in the temp folder, removed with everything in it.
class private_folder
{
public:
    explicit private_folder(const fs::path& temp)
    {
        std::string name = (temp / "stanplXXXXXX").string();
        if (::mkdtemp(name.data())) path_ = name;
    }
    ~private_folder()
    {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    private_folder(const private_folder&) = delete;
    private_folder& operator=(const private_folder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct refused : std::exception
{
    explicit refused(std::string why) : reason(std::move(why)) {}
    std::string reason;
};

// One delivered table read whole: its fields and, per row, the values by field name.
struct delivered
{
    std::vector<xbase::field_def> fields;
    std::vector<std::vector<std::pair<std::string, xbase::value>>> rows;
};

delivered read_delivered(const fs::path& folder, const std::string& stem,
                         const std::vector<std::string>& names, const fs::path& own)
{
    const auto table = files::find_nocase(folder / (stem + ".dbf"));
    if (!table)
        throw refused("Het bestand " + stem + ".dbf ontbreekt in " + folder.string() + ".");
    for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
        const auto f = files::find_nocase(folder / (stem + ext));
        if (!f) continue;
        std::error_code ec;
        fs::copy_file(*f, own / (stem + ext), fs::copy_options::overwrite_existing, ec);
        if (ec) throw refused("Het bestand " + f->string() + " kan niet worden gelezen.");
    }
    delivered out;
    try {
        xbase::open_options o;
        o.read_only = true;
        o.ignore_index = true;
        auto t = xbase::table::open(own / (stem + ".dbf"), o);
        for (const std::string& n : names)
            t->require_field(n);
        out.fields = t->fields();
        for (t->go_top(); !t->eof(); t->skip()) {
            std::vector<std::pair<std::string, xbase::value>> row;
            for (const std::string& n : names)
                row.emplace_back(n, t->get(n));
            out.rows.push_back(std::move(row));
        }
    } catch (const std::exception&) {
        throw refused("Het bestand " + table->string() + " is beschadigd of is geen tabel.");
    }
    return out;
}

// The working table `stem` of the data folder open under `alias` and locked; refused when
// another user holds it. A missing one is made from the data folder's own `from` with its
// index, as a document's start makes it, else with the delivered fields.
xbase::table& locked_table(xbase::session& s, const fs::path& data_folder, const std::string& stem,
                           const std::string& from, const std::string& alias, const delivered& d)
{
    const fs::path file = data_folder / (stem + ".dbf");
    if (!s.used(alias)) {
        // A table that was there keeps its files until both locks are held.
        const bool made = !files::find_nocase(file);
        make_price_index_table(data_folder, from, stem);
        if (!files::find_nocase(file)) xbase::table::create(file, d.fields);
        s.open(*files::find_nocase(file), alias,
               made ? price_index_options(stem) : xbase::open_options{});
    }
    xbase::table& t = s.get(alias);
    if (!t.lock_table()) throw refused("De tabel " + file.filename().string() + " is in gebruik.");
    return t;
}

// What replace_rows changed in a table so far, to take it back.
struct replaced
{
    std::vector<long> removed, appended;
};

// The publisher's rows of the locked table replaced by the delivered ones; `done` follows
// every change, also when a write throws halfway.
void replace_rows(xbase::table& t, const delivered& d, replaced& done)
{
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("indexcode").as_string()) < "50") {
            t.remove();
            done.removed.push_back(t.recno());
        }
    for (const auto& row : d.rows) {
        t.append_blank();
        done.appended.push_back(t.recno());
        for (const auto& [name, v] : row)
            if (t.has_field(name)) t.set(name, v);
    }
    t.flush();
}

// The table as replace_rows found it; false when that too fails.
bool put_back(xbase::table& t, const replaced& done) noexcept
{
    try {
        for (long n : done.appended) {
            t.go(n);
            t.remove();
        }
        for (long n : done.removed) {
            t.go(n);
            t.recall();
        }
        t.flush();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Both tables replaced, or, when either fails, both as they were.
void replace_both(xbase::table& codes_table, const delivered& codes, xbase::table& values_table,
                  const delivered& values)
{
    replaced codes_done, values_done;
    const xbase::table* writing = &codes_table;
    try {
        replace_rows(codes_table, codes, codes_done);
        writing = &values_table;
        replace_rows(values_table, values, values_done);
    } catch (const std::exception&) {
        std::string why = "De tabel " + writing->path().string() + " kan niet worden geschreven.";
        for (auto [t, done] :
             {std::pair{&values_table, &values_done}, std::pair{&codes_table, &codes_done}})
            if (!put_back(*t, *done))
                why += "\r\nDe tabel " + t->path().string() +
                       " kan niet worden teruggezet; herhaal het bijwerken.";
        throw refused(why);
    }
}

} // namespace

bool impindexrisico(index_import_context& c)
{
    zetmessage("Kies het stanpl-bestand...");
    fs::path chosen;
    for (;;) {
        const std::string answer = c.choose ? c.choose() : std::string();
        if (answer.empty()) {
            zetmessage();
            return false;
        }
        chosen = fs::u8path(answer);
        if (text::lower(text::left(chosen.filename().string(), 6)) != "stanpl") {
            xakkoord("Dit is geen stanpl-bestand", "", 48);
            continue;
        }
        std::error_code ec;
        if (fs::exists(chosen, ec)) break;
    }
    const fs::path folder = chosen.parent_path();
    try {
        const private_folder own(c.temp_folder);
        if (own.path().empty()) throw refused("Er kan geen tijdelijke map worden gemaakt.");
        const delivered codes = read_delivered(
            folder, "stanpl40", {"indexcode", "kort1", "kort2", "kort", "lang"}, own.path());
        const delivered values = read_delivered(
            folder, "stanpl41", {"indexcode", "jaar", "maandnr", "waarde"}, own.path());
        // Both locks before either table changes: codes without their values are no index.
        xbase::table& code_table =
            locked_table(c.session, c.data_folder, "stanpl50", "stanpl40", "stanpl", codes);
        const struct unlock
        {
            xbase::table& t;
            ~unlock() { t.unlock(); }
        } codes_held{code_table};
        xbase::table& value_table =
            locked_table(c.session, c.data_folder, "stanpl51", "stanpl41", "stanpl51", values);
        const unlock values_held{value_table};
        replace_both(code_table, codes, value_table, values);
    } catch (const refused& r) {
        xakkoord("De indexcijfers zijn niet bijgewerkt.\r\n" + r.reason, "", 48);
        zetmessage();
        return false;
    }
    xakkoord("Indexcijfers van de risicoregeling zijn bijgewerkt.", "", 64);
    zetmessage();
    return true;
}

} // namespace tarnok
