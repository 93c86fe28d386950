/*
 * Brings an opened document table up to the current field layout. The field list is copied into a
 * `plan`, the checks edit that copy, and when it changed the table is rewritten in one pass, with
 * first values for new fields read from the old positions in `tekst`. `testbestek1` sets the
 * order: rewrite, tags, the step that seeks by key, then the conversion to memo text. Where
 * `tekst` is narrowed depends on the table: before the tags when it already had `tekstrtf`, after
 * the conversion when it had not.
 */
#include "document/schema_upgrade.h"

#include "app/datafolder/index_rebuild.h"
#include "document/conversion.h"
#include "document/document_table.h"
#include "document/field_kinds_p.h"
#include "document/table_rewrite.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <filesystem>
#include <set>

namespace tarnok::document {

namespace {

using xbase::field_def;
using xbase::field_type;
using namespace detail;
namespace fs = std::filesystem;

// The kinds accepted as a number by the kind checks, so a `btw` stored as integer or currency
// stays as it is instead of being retyped.
bool numeric(field_type t)
{
    return t == field_type::numeric || t == field_type::floating || t == field_type::integer ||
           t == field_type::currency || t == field_type::double_;
}

// The structure the checks arrive at, in field order; a field that exists with another
// kind than a check asks for is changed in place (two fields cannot share a name).
class plan
{
public:
    explicit plan(std::vector<field_def> fields) : fields_(std::move(fields)) {}

    const std::vector<field_def>& fields() const { return fields_; }
    bool changed() const { return changed_; }
    // Also true for a field retyped by `of_kind`, which needs a first value as much as a new one.
    // A widened field answers false, so the value it already holds is not overwritten.
    bool added(std::string_view name) const { return added_.count(text::lower(name)) > 0; }

    // The pointer goes into the vector and may dangle once another field is added; use it before
    // the next check.
    const field_def* find(std::string_view name) const
    {
        int i = index(name);
        return i < 0 ? nullptr : &fields_[i];
    }
    bool missing(std::string_view name) const { return index(name) < 0; }

    // A field that exists under this name is left alone here, whatever its kind or width.
    void add_missing(const field_def& def)
    {
        if (missing(def.name)) add(def);
    }
    // Added when missing, widened (keeping its place) when narrower than `def`.
    void add_or_widen(const field_def& def)
    {
        // Only the width is compared: `perc1` at width 6 is replaced by the whole of `def` at
        // width 10, while one already 10 or wider is not touched.
        int i = index(def.name);
        if (i < 0)
            add(def);
        else if (fields_[i].width < def.width)
            put(i, def);
    }
    // Never adds the field. `below` is the width under which `def` takes over; with 22 for
    // `hoofdcode`, a width of 20 is replaced and 22 or 30 stays.
    void widen_present(const field_def& def, int below)
    {
        int i = index(def.name);
        if (i >= 0 && fields_[i].width < below) put(i, def);
    }
    // Added when missing, changed in place when of another kind.
    template <typename Kind> void of_kind(const field_def& def, Kind is_kind)
    {
        // Width plays no part when the kind already fits, which is why `wpakket` gets a separate
        // `widen_present` after this check.
        int i = index(def.name);
        if (i < 0)
            add(def);
        else if (!is_kind(fields_[i].type))
            put(i, def, true);
    }
    // Replaces the definition at its own index, so field order is kept. `i` must come from `index`
    // and not be -1. Without `retyped` the change is not reported by `added`.
    void put(int i, const field_def& def, bool retyped = false)
    {
        fields_[i] = def;
        if (retyped) added_.insert(text::lower(def.name));
        changed_ = true;
    }
    // Compares names in lower case, as `added_` does, so the spelling in the table's header does
    // not matter; -1 when absent.
    int index(std::string_view name) const
    {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (text::lower(fields_[i].name) == text::lower(name)) return static_cast<int>(i);
        return -1;
    }

private:
    // New fields go to the end, which leaves the positions of the existing ones unchanged.
    void add(const field_def& def)
    {
        fields_.push_back(def);
        added_.insert(text::lower(def.name));
        changed_ = true;
    }

    std::vector<field_def> fields_;
    std::set<std::string> added_;
    bool changed_ = false;
};

auto is_char = [](field_type t) { return t == field_type::character; };
auto is_num = [](field_type t) { return numeric(t); };
auto is_logical = [](field_type t) { return t == field_type::logical; };
auto is_memo = [](field_type t) { return t == field_type::memo; };

// Each check sees the result of those before it, so a field added early is found by a later check
// on the same name. Nothing here touches the table; only the plan changes.
void run_checks(plan& p, const document_settings& settings)
{
    p.add_missing(n("inraam", 1));
    if (settings.ishoeveelhedenonderbouwing3cijfers) p.widen_present(n("hoeveelhd", 11, 3), 11);
    p.add_or_widen(n("prod_kader", 8, 2));
    p.add_or_widen(n("aant_norm", 8, 3));
    p.add_missing(n("hvrtarief", 10, 2));
    p.add_missing(c("eenheidtar", 4));
    p.add_or_widen(n("calcset", 6));
    if (settings.issap) {
        for (const auto& f : {c("sapactiv", 4), c("saptekst", 40), c("sapqual", 1),
                              c("sapdisp", 30), c("sapbo", 2)})
            p.add_missing(f);
    }
    for (const char* f : {"perc1", "perc2", "perc3"})
        p.add_or_widen(n(f, 10, 5));
    p.add_or_widen(n("prijsindex", 5));
    p.add_missing(n("kostentype", 3));
    p.add_missing(n("tsoort", 6));
    p.add_missing(c("hiddenid", 32));
    p.of_kind(m("formule"), is_memo);
    p.of_kind(c("formulea", 1), is_char);
    p.of_kind(l("vast"), is_logical);
    p.add_missing(n("prijs", 16, 6));
    p.add_missing(n("calcbedrag", 16, 3));
    p.add_missing(n("calcperc", 7, 2));
    p.add_missing(c("levnr", 8));
    p.add_or_widen(c("prod_norm", 15));
    p.add_or_widen(c("postext", 15));
    p.widen_present(n("regelnr", 6, 2), 6);
    p.of_kind(n("btw", 1), is_num);
    p.add_missing(c("nivo", 2));
    p.add_missing(l("selected"));
    p.add_missing(c("jaarmaand", 6));
    p.of_kind(c("wpakket", 12), is_char);
    p.add_missing(n("werksoort", 6));
    p.of_kind(n("werksoort", 6), is_num);
    p.widen_present(c("hoofdcode", 22), 22);
    p.widen_present(c("wpakket", 12), 12);
    p.add_or_widen(c("postrange", 60));
    p.add_missing(c("opslagtype", 1));
    p.of_kind(n("inspring", 1), is_num);
    p.of_kind(n("afgerond", 1), is_num);
    // Check 37 (tekst exactly C(100)) runs apart: see narrow_tekst.
    if (const field_def* f = p.find("volgnr"); f && f->width == 3)
        p.put(p.index("volgnr"), n("volgnr", 5));
    if (!p.missing("vgmaat")) {
        p.add_missing(c("vgdatum", 10));
        p.add_missing(n("vgduur", 3));
    }
    // These fields follow only in a table that already has `kpactie`; no check here adds `kpactie`
    // itself.
    if (!p.missing("kpactie")) {
        for (const auto& f :
             {l("kpklaar"), c("kpuser", 25), c("kpdatum", 10), c("kpopmerk", 50),
              c("kpartikel", 30), c("kpafwijk", 10), l("kpcontrole"), c("kphandel", 30)})
            p.add_missing(f);
    }
    p.add_missing(n("verwacht", 16, 3));
    p.add_missing(n("admibedrag", 16, 3));
    p.add_missing(n("admiperc", 7, 2));
    p.add_missing(n("defisel", 1));
    p.add_or_widen(c("excelname", 60));
    for (const char* f : {"vgmaat", "vgverantw", "vgoverleg", "vgopmerk"})
        p.of_kind(c(f, 50), is_char);
    p.of_kind(c("vgdatum", 10), is_char);
    p.of_kind(n("vgduur", 3), is_num);
    p.of_kind(l("vgselect"), is_logical);
    p.add_missing(m("bouwstof"));
    p.add_missing(c("vdatum", 10));
    p.add_missing(c("vmutatie", 10));
    // Fields of a setting that is off are not added, but if present they are not removed either.
    if (settings.meetstaat) {
        p.of_kind(m("meetstaat"), is_memo);
        p.of_kind(n("meetkolom", 1), is_num);
        p.of_kind(m("meetform"), is_memo);
    }
    if (settings.isvorda) {
        for (const auto& f : {c("artikelnr", 22), c("contractnr", 22), c("einddatum", 10),
                              c("begindatum", 10), c("sapartikel", 15)})
            p.of_kind(f, is_char);
    }
}

// Group "95" is not among them: its head rows get no percentage from the text.
bool percentage_group(std::string_view indicatief)
{
    const std::string g = text::left(indicatief, 2);
    return g == "92" || g == "93" || g == "94" || g == "96";
}

// The first values of the fields this run added, from what older documents kept in
// `tekst`.
void fill_first_values(xbase::table& t, const plan& p, bool companion)
{
    // Works on the current row of the fresh table. Each value is set only if its field was added
    // or retyped in this run; otherwise the row already holds a value that must survive.
    const std::string tekst = t.get("tekst").as_string();
    const std::string deel = t.get("bestekdeel").as_string();
    const std::string ind = t.get("indicatief").as_string();
    const std::string pos = position_code(ind);
    // Two tests on purpose: "CC" anywhere in the line code is enough for the norm fields, while
    // type and price need it as the position code.
    const bool cc_anywhere = text::at("CC", ind) > 0;
    const bool calc_line = pos == "CC";
    const bool head = deel == "23" && pos == "00" && t.get("regelnr").as_number() == 0;

    if (p.added("aant_norm") && cc_anywhere) t.set("aant_norm", 1.0);
    if (p.added("tsoort") && calc_line) t.set("tsoort", -1.0);
    // The text holds the price in hundredths: 1250 becomes 12.5. Rows of kind "W" are passed over.
    if (p.added("prijs") && deel == "23" && calc_line && t.get("aard_regel").as_string() != "W")
        t.set("prijs", number_at(tekst, 36, 43) / 100);
    if (p.added("calcbedrag") && head) t.set("calcbedrag", number_at(tekst, 51, 60));
    if (p.added("calcperc") && head && percentage_group(ind))
        t.set("calcperc", number_at(tekst, 61, 65) / 100);
    // The text holds thousandths, so 1500 becomes 1.5, written as text with three decimals because
    // `prod_norm` is a character field.
    if (p.added("prod_norm") && cc_anywhere)
        t.set("prod_norm", text::str(text::round(number_at(tekst, 44, 51) / 1000, 3), 10, 3));
    // With the companion file present, the administrative amount starts out equal to the
    // calculated one, read from the same positions.
    if (companion && p.added("admibedrag") && head) t.set("admibedrag", number_at(tekst, 51, 60));
    if (companion && p.added("admiperc") && head && percentage_group(ind))
        t.set("admiperc", number_at(tekst, 61, 65) / 100);
    if (p.added("defisel")) t.set("defisel", 0.0);
}

// Item "960020" is a contribution: zero rate on its head row and first line.
void contribution_vat(xbase::table& t)
{
    // The key is part "23" followed by item "960020". The search needs the index tags, so this
    // runs after they are in order.
    if (!seek_row(t, "23960020")) return;
    if (t.get("regelnr").as_number() != 0) return;
    t.set("btw", 3.0);
    t.skip(1);
    if (t.eof()) return;
    // The row after the head may belong to another item or part, so line number, part and item are
    // all checked before it is changed.
    if (t.get("regelnr").as_number() == 1 && t.get("bestekdeel").as_string() == "23" &&
        item_number(t.get("indicatief").as_string()) == "960020")
        t.set("btw", 3.0);
}

// Check 37: `tekst` brought to exactly C(100). Rows whose text reaches past position
// 100 are reported, never cut silently.
bool narrow_tekst(xbase::session& s, const std::string& alias, xbase::open_mode mode,
                  std::vector<cut_text>& cut)
{
    // Returns false without touching the table when `tekst` is absent, not a character field or
    // already 100 wide. A field narrower than 100 takes the same route and is widened.
    xbase::table& t = s.get(alias);
    const int i = t.field_index("tekst");
    if (i < 0 || t.field(i).type != field_type::character || t.field(i).width == 100) return false;
    // Rows hidden by a filter lose text too, so they must be seen by the loop.
    t.clear_filter();
    for (long r = 1; r <= t.reccount(); ++r) {
        t.go(r);
        if (t.deleted()) continue;
        const std::string tekst = text::rtrim(t.get(i).as_string());
        // Trailing blanks do not count as text: 130 characters report the last 30, while 100
        // characters followed by blanks report nothing.
        if (text::len(tekst) > 100)
            cut.push_back({t.get("bestekdeel").as_string(), t.get("indicatief").as_string(),
                           text::substr(tekst, 101)});
    }
    std::vector<field_def> fields = t.fields();
    fields[i] = c("tekst", 100);
    rewrite_beside(s, alias, fields, {}, mode);
    return true;
}

} // namespace

upgrade_report testbestek1(xbase::session& s, document_host& host,
                           const document_settings& settings, bool llnieuwbestek)
{
    if (!s.has_current() || !s.current().has_field("bestekdeel")) s.select(host.name());
    // Kept by name because the rewrites and the conversion can change the selected table; each
    // later step selects this alias again.
    const std::string alias = s.selected_alias();
    const xbase::open_mode mode =
        settings.isdirectaccess ? xbase::open_mode::shared : xbase::open_mode::exclusive;
    const index_folders folders{data_folder_of(settings), {}};
    upgrade_report report;

    xbase::table& t = s.current();
    // Read before any structure change, as it tells later on which layout the table came in with.
    const bool had_rtf = t.has_field("tekstrtf");
    plan p(t.fields());
    run_checks(p, settings);
    const bool btw_added = p.added("btw");
    if (p.changed()) {
        // Looked up once, before the rewrite, and passed to the filling of each row.
        const bool companion = fs::exists(fs::path(host.temporyfilename() + "admi.bwk"));
        rewrite_beside(
            s, alias, p.fields(),
            [&](xbase::table& fresh) { fill_first_values(fresh, p, companion); }, mode);
        report.rewritten = true;
    }
    // An older-layout table is converted from its full-width text first.
    if (had_rtf && narrow_tekst(s, alias, mode, report.cut)) report.rewritten = true;

    s.select(alias);
    // A current table with nothing to purge only lacks the tags of a fresh working copy.
    if (report.rewritten || !complete_tags(s, "bestek", folders.data)) indexbst(s, folders);
    s.select(alias);
    // Waits for the tags, since it finds its row by key. A `btw` that was there before keeps its
    // rates.
    if (btw_added) contribution_vat(s.current());
    // Marks a document that arrived without `tekstrtf`; a new document made from a template is
    // left unmarked.
    if (!had_rtf && !llnieuwbestek) host.set_uitversie7(true);

    // The conversion works on the window's own alias, which need not be the table selected here,
    // and is skipped when that alias is not open.
    if (s.used(host.name())) {
        converteernaarrtf(s, host.name(), settings);
        s.select(alias);
    }
    // Narrowing earlier would cut text past position 100 before the conversion could read it. This
    // second rewrite needs its tags built again.
    if (!had_rtf && narrow_tekst(s, alias, mode, report.cut)) {
        report.rewritten = true;
        indexbst(s, folders);
    }
    s.select(alias);
    s.current().set_order(tag_zp1);
    return report;
}

} // namespace tarnok::document
