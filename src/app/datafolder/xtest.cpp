/*
 * Brings the master tables of a data folder up to the program's version. A run first makes small
 * repairs and sees to it that the version table exists, then compares the stored stamp with the
 * program's and stops there when no upgrade is due. Otherwise it creates missing tables as the
 * switches ask, applies column rules to existing ones, rebuilds tags, refreshes the document
 * templates and writes the new stamp last. The session's aliases are shared state throughout:
 * steps close and reopen them, so a table reference does not outlast the step that obtained it.
 * The stamp can also be read and written by itself.
 */
#include "app/datafolder/xtest.h"

#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/master_layouts.h"
#include "app/procedures/questions.h"
#include "app/settings/ini_file.h"
#include "app/settings/rawglobals.h"
#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"

#include <map>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::session;
using xbase::table;
using xbase::value;

namespace {

const std::string status_prefix = "Z&P Tarnok-bestanden testen, ";

// One run of the upgrade over one data folder.
class upgrade
{
public:
    upgrade(session& s, const xtest_context& c, xtest_report& r)
        : s_(s), c_(c), sw_(c.switches), report_(r),
          data_(c.data_folder.empty() ? files::data_folder() : c.data_folder)
    {
    }

    void run();

private:
    std::optional<fs::path> find(std::string_view stem) const
    {
        return files::find_nocase(data_ / (std::string(stem) + ".dbf"));
    }
    bool exists(std::string_view stem) const { return find(stem).has_value(); }
    // A damaged index file is rebuilt first, as the engine cannot open the table with it.
    table& open_exclusive(std::string_view stem)
    {
        // An alias left open by an earlier step would stand in the way of the exclusive open.
        s_.close(stem);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        const fs::path file = find(stem).value_or(data_ / (std::string(stem) + ".dbf"));
        try {
            return s_.open(file, stem, o);
        } catch (const xbase::error& e) {
            // Any other error, such as a table in use elsewhere, leaves the run at this point,
            // before the new stamp is written.
            if (e.number() != xbase::err_index_missing) throw;
        }
        tags(stem);
        return s_.open(file, stem, o);
    }
    void tags(std::string_view stem)
    {
        // A reference to this table obtained earlier is dead from here on; callers open the table
        // again when they need it.
        s_.close(stem);
        indexrebuild(s_, stem, true, {data_, c_.current_folder});
    }
    // Creates the table when missing; true when it did.
    bool create(std::string_view stem, bool with_tags, bool converted = false)
    {
        // An existing table is left as it is, its tags included, so calling this twice for one
        // stem does no harm.
        if (exists(stem)) return false;
        create_master_table(data_, stem, converted);
        if (with_tags) tags(stem);
        return true;
    }
    void status(const std::string& text) { zetmessage(text); }
    // Runs column rules on an existing table, then rebuilds its tags when asked.
    template <class Rules> void rules(std::string_view stem, Rules&& apply, bool tags_when_changed)
    {
        rule_outcome r = apply(open_exclusive(stem));
        // The table is closed before its tags are rebuilt, so r must hold all that is still needed
        // from the rules.
        s_.close(stem);
        for (auto& n : r.notes) {
            // The note is logged before it is moved into the report, which leaves it empty.
            if (c_.log) c_.log(n);
            report_.notes.push_back(std::move(n));
        }
        // An outcome with tags set rebuilds in any case. One with only changed set rebuilds for
        // medew, which passes true, but not for ukraw, which passes false.
        if (r.tags || (tags_when_changed && r.changed)) tags(stem);
    }

    void repairs();
    bool version_rule();
    void plan_conversion();
    void templates();
    void mark_code_page(const fs::path& file);

    session& s_;
    const xtest_context& c_;
    const xtest_switches& sw_;
    xtest_report& report_;
    fs::path data_;
};

// The repairs run even on an up-to-date folder, because they provide the version table that the
// version test reads. The order of the later steps matters: tables are created before the rules
// that look for them.
void upgrade::run()
{
    repairs();
    if (!version_rule()) return;
    report_.upgraded = true;
    s_.close_all();
    status("Testen van de Z&P Tarnok-bestanden");
    if (sw_.iscalc) {
        create("nivo", true);
        create("tsoort", true);
        create("bibNamen", false);
        create("bibData", false);
        create("prijsidx", true);
        create("tarsub", true);
        create("calcsets", true);
    }
    // A bedrijfson table created just now skips its rules; they are for a table that was already
    // there.
    if (sw_.issap && !create("bedrijfson", true)) rules("bedrijfson", rules_bedrijfson, false);
    if (sw_.isadmibudget) {
        create("kostplaats", true);
        create("kostsoort", true);
    }
    if (sw_.levprijzen) {
        create("levprijs", true);
        create("reken", true);
    }
    if (exists("plandir")) {
        status(status_prefix + "keuringsplan");
        rules("plandir", rules_plandir_bron, false);
        tags("plandir");
        tags("planopz");
    }
    create("ukraw", true);
    if (exists("ukraw")) {
        status(status_prefix + "ukraw");
        rules("ukraw", rules_ukraw, false);
    }
    if (sw_.isnacalculatie || sw_.isnacalculatie2) {
        status(status_prefix + "nacalculatie");
        // With levprijzen on, reken may exist already from the step above, and this call then does
        // nothing.
        for (const char* stem : {"ukrb", "medew", "machine", "project", "reken"})
            create(stem, true);
    }
    // Depends on the table alone, so an existing ukrb is brought up to date even with both
    // nacalculatie switches off.
    if (exists("ukrb")) {
        status(status_prefix + "nacalculatie ukrb");
        rules("ukrb", rules_ukrb, true);
    }
    if (exists("medew")) {
        status(status_prefix + "medewerker");
        rules("medew", rules_medew, true);
    }
    if (exists("plandir")) {
        status(status_prefix + "keuringsplan plandir");
        rules("plandir", rules_plandir_opmerking, false);
        if (exists("planopz")) rules("planopz", rules_planopz, false);
    }
    create("werksrt", true);
    if (exists("ptari")) {
        status(status_prefix + "project tarieven");
        rules("ptari", rules_ptari, false);
    }
    if (exists("prijsidx")) {
        status(status_prefix + "prijsindexen");
        rules("prijsidx", rules_prijsidx, true);
    }
    if (exists("levprijs")) rules("levprijs", rules_levprijs, true);
    if (exists("default")) {
        status(status_prefix + "default");
        rules("default", rules_default, false);
    }
    if (exists("trans")) {
        status(status_prefix + "trans");
        if (!files::exists_nocase(data_ / "trans.cdx")) tags("trans");
    }
    // The element tables are passed over when the setting is "1" and the user is no beheerder.
    // With "1" and a beheerder, or with any other setting, they are handled.
    if (!(sw_.localdata_elementen == "1" && !sw_.isbeheerder)) {
        if (exists("_element")) {
            status(status_prefix + "elementen");
            // The rules helper passes just the table, so the lambda carries the two extra switches
            // along.
            const bool vorda = sw_.isvorda, sap = sw_.issap;
            rules(
                "_element", [&](table& t) { return rules_element(t, vorda, sap); }, false);
        }
        if (exists("_koppeling")) {
            status(status_prefix + "koppeling");
            rules("_koppeling", rules_koppeling, false);
        }
        if (exists("calcsets")) {
            status(status_prefix + "calcsets");
            rules("calcsets", rules_calcsets, false);
        }
    }
    if (exists("imag")) {
        status(status_prefix + "imag");
        rules("imag", rules_imag, true);
    }
    // The templates are opened outside the session, so no alias may still hold one of those files.
    s_.close_all();
    if (exists("dbstk")) {
        status(status_prefix + "zpd bestekken");
        templates();
    }
    zetmessage();
    // Stamping comes last, so a run broken off by an error keeps the old stamp and is tried again
    // next time. The stamp is raised, never lowered; an empty target in the report tells that none
    // was written.
    if (compare_versions(report_.target, report_.stored) > 0 || report_.stored.empty())
        setversion(s_, report_.target, data_);
    else
        report_.target.clear();
    s_.close_all();
}

void upgrade::repairs()
{
    if (!exists("tarnokcom")) create_master_table(data_, "tarnokcom");
    if (sw_.iscalc && exists("tsoort")) {
        table& t = open_exclusive("tsoort");
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted()) continue;
            if (text::alltrim(t.get("omschrijf").as_string()) == "arbied") {
                t.set("omschrijf", "arbeid");
                // Stops at the first live record with the misspelling, so one record at most is
                // corrected in a run.
                break;
            }
        }
        s_.close("tsoort");
    }
    if (sw_.isvgplan) {
        // The conversion has to come before the two create calls: it fills only tables that are
        // missing, and would pass over the empty ones made here.
        plan_conversion();
        create("vgplan31", true);
        create("vgplan32", true);
    }
    if (!exists("version")) create_master_table(data_, "version");
    // version_rule fetches the table by this alias and does not open it itself. The lookup cannot
    // come back empty, as the line above made the table if it was missing.
    if (!s_.used("version")) s_.open(*find("version"), "version");
}

// True when the upgrade runs; sets the stamps of the report.
bool upgrade::version_rule()
{
    table& v = s_.get("version");
    v.go_top();
    // A version table without records gives an empty stamp, which matches none of the prefixes
    // below and equals no version.
    report_.stored = v.eof() ? std::string() : text::alltrim(v.get("version").as_string());
    const std::string& stored = report_.stored;
    if (stored == master_version) return false;
    struct line
    {
        const char* prefix;
        const char* threshold;
        const char* target;
    };
    for (const line& l : {line{"7.2", "002", "7.2.2"}, line{"7.1", "023", "7.1.23"},
                          line{"7.0", "071", "7.0.71"}}) {
        if (stored.rfind(l.prefix, 0) != 0) continue;
        // Padding to three digits makes the text comparison agree with the numeric one: "9"
        // becomes "009" and sorts before "023". A 7.1 stamp whose tail pads to "022" gets target
        // 7.1.23, while "023" or higher needs no upgrade. These older lines stay within their own
        // line instead of moving to master_version.
        if (text::padl(text::substr(stored, 5), 3, U'0') >= l.threshold) return false;
        report_.target = l.target;
        return true;
    }
    // A folder stamped by a newer program is left as that program made it.
    if (compare_versions(stored, master_version) > 0) return false;
    report_.target = std::string(master_version);
    return true;
}

// Splits vgplan2 into vgplan31, with one record per volgnummer, and vgplan32, with one for each
// live record. A target that already exists is not touched, and vgplan2 itself is only read.
void upgrade::plan_conversion()
{
    auto old = find("vgplan2");
    if (!old) return;
    // Both answers are taken before anything is created, since creating a table changes what
    // exists returns.
    const bool make31 = !exists("vgplan31"), make32 = !exists("vgplan32");
    if (!make31 && !make32) return;
    xbase::open_options ro;
    ro.read_only = true;
    auto src = table::open(*old, ro);
    const int volg = src->require_field("volgnummer");
    const int decimals = src->field(volg).decimals;
    auto nummer_of = [&] {
        // Written with the column's own number of decimals, so that both new tables carry the same
        // text: 2.5 gives "2.5" with one decimal, and 3 gives "3" with none.
        return text::alltrim(text::str(src->get(volg).as_number(), 20, decimals));
    };
    auto text_of = [&](std::string_view name) -> value {
        int f = src->field_index(name);
        // A column that this vgplan2 lacks gives an empty text instead of an error.
        return f < 0 ? value(std::string()) : src->get(f);
    };
    if (make31) {
        create_master_table(data_, "vgplan31", true);
        tags("vgplan31");
        s_.close("vgplan");
        std::map<double, long> last; // per volgnummer the last record in file order
        for (long n = 1; n <= src->reccount(); ++n) {
            src->go(n);
            // A later record replaces an earlier one with the same number. Records numbered 2, 1,
            // 2 leave 1 at record 2 and 2 at record 3, and the map hands them out by ascending
            // number.
            if (!src->deleted()) last[src->get(volg).as_number()] = n;
        }
        table& dst = open_exclusive("vgplan31");
        for (const auto& [number, n] : last) {
            src->go(n);
            dst.append_blank();
            dst.set("nummer", nummer_of());
            for (const char* f :
                 {"knelpunt", "maatregel", "verantw", "overleggen", "opmerking", "fase"})
                dst.set(f, text_of(f));
            dst.set("kop", 0);
        }
        for (long n = 1; n <= dst.reccount(); ++n) {
            dst.go(n);
            // The table was created above, so this recoding touches converted records only.
            if (text::alltrim(dst.get("fase").as_string()) == "V") dst.set("fase", "U");
        }
        s_.close("vgplan31");
    }
    if (make32) {
        create_master_table(data_, "vgplan32");
        tags("vgplan32");
        table& dst = open_exclusive("vgplan32");
        // Records with equal numbers all stay here, in file order, unlike in vgplan31.
        for (long n = 1; n <= src->reccount(); ++n) {
            src->go(n);
            if (src->deleted()) continue;
            dst.append_blank();
            dst.set("nummer", nummer_of());
            dst.set("hoofdcode", text_of("hoofdcode"));
            dst.set("tekst", text_of("tekst"));
        }
        s_.close("vgplan32");
    }
}

void upgrade::mark_code_page(const fs::path& file)
{
    try {
        xbase::open_options ro;
        ro.read_only = true;
        ro.ignore_index = true;
        // Opening tells a table from a packed document file, whose bytes stay untouched.
        table::open(file, ro).reset();
        // The header is written only when the mark differs, so a file already marked is not
        // modified.
        if (xbase::read_header(file).code_page != xbase::code_page_1252)
            xbase::write_code_page(file, xbase::code_page_1252);
    } catch (const std::exception&) {
        // Not a table, or held elsewhere: passed over, as a missing index would be.
    }
}

void upgrade::templates()
{
    std::vector<fs::path> zpd, dtables;
    for (const auto& e : fs::directory_iterator(data_)) {
        if (!e.is_regular_file()) continue;
        const std::string name = text::lower(e.path().filename().string());
        const std::string ext = text::lower(e.path().extension().string());
        if (ext == ".zpd") zpd.push_back(e.path());
        if (ext == ".dbf" && name.starts_with("d")) dtables.push_back(e.path());
    }
    // Directory iteration has no defined order; sorting makes the tables come up in the same order
    // on each run.
    std::sort(dtables.begin(), dtables.end());
    if (!zpd.empty()) {
        for (const auto& f : zpd)
            mark_code_page(f);
        for (const auto& f : dtables)
            mark_code_page(f);
    }
    for (const auto& f : dtables)
        mark_code_page(f);

    // run calls this after finding dbstk, so the lookup has a value.
    const fs::path dbstk = *find("dbstk");
    for (const auto& f : dtables) {
        const std::string stem = text::upper(f.stem().string());
        // dbstk is the source of the rows and must not be filled from itself. Names are compared
        // in upper case, so the case on disk does not matter.
        if (stem == "DBSTK" || stem.find("CALC") != std::string::npos ||
            stem.find("DTXT") != std::string::npos)
            continue;
        std::unique_ptr<table> t;
        try {
            xbase::open_options o;
            o.mode = xbase::open_mode::exclusive;
            t = table::open(f, o);
        } catch (const std::exception&) {
            // A table that cannot be opened exclusively is skipped and the others still get their
            // turn.
            continue;
        }
        const int deel = t->field_index("bestekdeel");
        if (deel < 0) continue;
        // Tests the current record of the table it is given, so it serves both for counting in the
        // template and for choosing rows from dbstk.
        auto is39 = [&](const table& x) {
            return text::alltrim(x.get("bestekdeel").as_string()) == "39";
        };
        long count = 0;
        for (t->go_top(); !t->eof(); t->skip())
            if (is39(*t)) ++count;
        // Five or more such rows count as a complete set. With 4 they are removed and the rows of
        // dbstk appended, which also replaces a partial set instead of doubling it.
        if (count >= 5) continue;
        status("Invoegen voorblad inschrijfstaat " + f.string());
        for (long n = 1; n <= t->reccount(); ++n) {
            t->go(n);
            if (!t->deleted() && is39(*t)) t->remove();
        }
        xbase::append_from(*t, dbstk, is39);
    }
}

} // namespace

xtest_switches xtest_switches_of(const rawglobals& g)
{
    xtest_switches s;
    s.iscalc = g.iscalc;
    s.isvgplan = g.isvgplan;
    s.issap = g.issap;
    s.isadmibudget = g.isadmibudget;
    s.levprijzen = g.levprijzen;
    s.isnacalculatie = g.isnacalculatie;
    s.isnacalculatie2 = g.isnacalculatie2;
    s.isvorda = g.isvorda;
    s.isbeheerder = g.isbeheerder;
    // Unlike the other switches, this one is read from the INI file at the moment of the call.
    s.localdata_elementen = leesrawini("localdata", "elementen");
    return s;
}

xtest_report xtest(session& s, const xtest_context& context)
{
    xtest_report report;
    upgrade(s, context, report).run();
    return report;
}

bool setversion(session& s, std::string_view version, const fs::path& data_folder)
{
    const fs::path data = data_folder.empty() ? files::data_folder() : data_folder;
    const std::string previous = s.selected_alias();
    if (!s.used("version"))
        s.open(files::find_nocase(data / "version.dbf").value_or(data / "version.dbf"), "version");
    table& v = s.get("version");
    v.go_top();
    // The stamp lives in the first record, which is added when the table is empty.
    if (v.eof()) v.append_blank();
    v.set("version", std::string(version));
    v.flush();
    if (!previous.empty() && s.used(previous)) s.select(previous);
    // Closes the whole session and not just version, so callers must reopen their tables
    // afterwards. Failure shows as an engine error; the result is true whenever the function
    // returns.
    s.close_all();
    return true;
}

std::string getversion(session& s, const fs::path& data_folder)
{
    const fs::path data = data_folder.empty() ? files::data_folder() : data_folder;
    if (!s.used("version"))
        s.open(files::find_nocase(data / "version.dbf").value_or(data / "version.dbf"), "version");
    table& v = s.get("version");
    v.go_top();
    // The text is taken out before close_all, which ends the life of v and closes the caller's
    // tables as well. An empty result means that the table has no record or a blank stamp.
    std::string stamp = v.eof() ? std::string() : text::alltrim(v.get("version").as_string());
    s.close_all();
    return stamp;
}

} // namespace tarnok
