/*
 * Keeps the field lists of the master tables as text, creates missing tables from them and brings
 * existing tables up to date. Each rules function builds a `layout_plan` from the open table,
 * records its changes in that model and passes it to `finish`, so that a table is restructured at
 * most once however many columns change. Tests within a rule see the model, with earlier adds and
 * renames already in it, while the table still has its old columns. Filling or trimming values
 * therefore comes after `finish`, when the new columns exist.
 */
#include "app/datafolder/master_layouts.h"

#include "platform/text/strings.h"
#include "platform/xbase/error.h"

#include <cstdio>
#include <map>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::field_def;
using xbase::field_type;
using xbase::table;
using xbase::value;

namespace {

// Parses the text of one field, such as "nummer C(22)", and takes the first result. The text must
// hold a field, since `front()` on an empty list is undefined.
field_def fd(std::string_view text_form)
{
    return xbase::parse_field_list(text_form).front();
}

// Integer, double and currency fields do not count as numeric here. In `rules_ukrb`, for instance,
// a `calcset` of type integer is replaced by N(6) whatever its width.
bool is_numeric(field_type t)
{
    return t == field_type::numeric || t == field_type::floating;
}

bool is_text(field_type t)
{
    return t == field_type::character || t == field_type::memo;
}

// The memo test comes first so that a memo compares as 4 whatever width its definition carries. A
// threshold of 100 thus also catches a memo field.
int effective_width(const field_def& d)
{
    if (d.type == field_type::memo) return 4;
    if (d.width > 0) return d.width;
    switch (d.type) {
    case field_type::logical:
        return 1;
    case field_type::date:
    case field_type::datetime:
    case field_type::double_:
    case field_type::currency:
        return 8;
    case field_type::integer:
        return 4;
    default:
        return 0;
    }
}

// Prints the value with the target's decimals and counts the characters, sign and decimal point
// included. For N(5,2), 99.99 takes five and fits, while 123.45 takes six and does not. `snprintf`
// returns the full length even when the text is longer than the buffer, so a huge number is still
// measured correctly.
bool number_fits(double v, const field_def& to)
{
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%.*f", to.decimals, v);
    return n > 0 && n <= to.width;
}

// Whether every value of field `from` survives the change to `to`; only narrowing of
// numbers and texts is looked at.
bool values_fit(table& t, const field_def& from, const field_def& to)
{
    const bool numbers = is_numeric(from.type) && is_numeric(to.type);
    // A memo going to a character field is measured in every case; a character field only when it
    // gets narrower.
    const bool texts = is_text(from.type) && to.type == field_type::character &&
                       (from.type == field_type::memo || to.width < from.width);
    // Other changes, such as number to text or text to memo, pass without a look at the values.
    if (!numbers && !texts) return true;
    const int f = t.require_field(from.name);
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        value v = t.get(f);
        if (v.is_null()) continue;
        if (numbers && !number_fits(v.as_number(), to)) return false;
        // Trailing blanks do not count, so a C(50) text with 20 characters in use still fits
        // C(22).
        if (texts && static_cast<int>(text::len(text::rtrim(v.as_string()))) > to.width)
            return false;
    }
    return true;
}

// Goes by record number, so a body that changes a field used in an index key cannot make the walk
// skip or repeat records. The table is left on its last record.
void for_each_record(table& t, const std::function<void()>& body)
{
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        body();
    }
    t.flush();
}

rule_outcome finish(table& t, layout_plan& plan, rule_outcome r = {})
{
    // Read before `apply`, which replaces the plan by a fresh one whose `changed()` is false. An
    // outcome passed in that is already marked changed stays so.
    if (plan.changed()) r.changed = true;
    plan.apply(t, r.notes);
    return r;
}

} // namespace

// ---- layout_plan

layout_plan::layout_plan(const table& t)
    : nulls_(t.variant() == xbase::table_variant::visual_foxpro)
{
    // The second member of each model field is the column its data comes from. It keeps the old
    // name when the field is renamed; `original_` keeps the names for `existed`.
    for (const auto& d : t.fields()) {
        fields_.push_back({d, d.name});
        original_.push_back(d.name);
    }
}

// Looks at the names as they stand in the model, so a renamed field is found under its new name
// only. Case is ignored, blanks are not trimmed, and a missing name gives -1.
int layout_plan::index_of(std::string_view name) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (text::same_nocase(fields_[i].def.name, name, text::trimming::none))
            return static_cast<int>(i);
    return -1;
}

// The pointer leads into `fields_`: a later `add` can make it dangle, and `change` or `rename`
// alters what it points to. Read what is needed from it before changing the plan.
const field_def* layout_plan::find(std::string_view name) const
{
    int i = index_of(name);
    return i < 0 ? nullptr : &fields_[i].def;
}

// Adding or renaming a field does not alter the answer: an added column still counts as not having
// existed, and a renamed one is known by its old name.
bool layout_plan::existed(std::string_view name) const
{
    for (const auto& n : original_)
        if (text::same_nocase(n, name, text::trimming::none)) return true;
    return false;
}

int layout_plan::width(std::string_view name) const
{
    const field_def* d = find(name);
    return d ? effective_width(*d) : 0;
}

bool layout_plan::add(const field_def& def)
{
    if (find(def.name)) return false;
    field_def d = def;
    // Only the Visual FoxPro variant takes null-allowed fields; in other tables the column is
    // added without that mark.
    if (!nulls_) d.nullable = false;
    // The empty source marks a column without old data, which `apply` need not check.
    fields_.push_back({d, {}});
    changed_ = true;
    return true;
}

// The threshold decides whether to act, and `def` then replaces the whole definition, type and
// decimals included. With N(16,6) and threshold 16, a `bedrag` of N(12,2) is changed and one of
// N(18,2) is left alone.
bool layout_plan::widen(std::string_view name, const field_def& def, int threshold)
{
    if (!find(name) || width(name) >= threshold) return false;
    return change(name, def);
}

bool layout_plan::change(std::string_view name, const field_def& def)
{
    int i = index_of(name);
    if (i < 0) return false;
    field_def d = def;
    // The field keeps its own name, whatever name `def` carries; only `rename` alters names.
    d.name = fields_[i].def.name;
    if (!nulls_) d.nullable = false;
    // An equal definition is no change, so running the rules again on an up-to-date table does not
    // rewrite it.
    if (d == fields_[i].def) return false;
    fields_[i].def = d;
    changed_ = true;
    return true;
}

// Only the name in the model changes. The source stays the old column, so its values move along to
// the new name. A `to` already in use refuses the rename, which includes a new name differing only
// in case.
bool layout_plan::rename(std::string_view from, std::string_view to)
{
    int i = index_of(from);
    if (i < 0 || find(to)) return false;
    fields_[i].def.name = std::string(to);
    changed_ = true;
    return true;
}

void layout_plan::apply(table& t, std::vector<std::string>& notes)
{
    if (!changed_) return;
    const std::string stem = t.path().stem().string();
    for (auto& f : fields_) {
        if (f.source.empty()) continue;
        // The old definition is read from the table by source name, because the model already
        // holds the planned one.
        const field_def& from = t.field(t.require_field(f.source));
        // A new name or null mark alone cannot lose a value, so the records are not read for it.
        if (f.def.type == from.type && f.def.width == from.width &&
            f.def.decimals == from.decimals)
            continue;
        if (values_fit(t, from, f.def)) continue;
        notes.push_back(stem + ": " + f.def.name + " stays " + xbase::to_string(from) +
                        ", a value does not fit " + xbase::to_string(f.def));
        std::string name = f.def.name;
        // The whole old definition comes back, decimals and null mark included, but a planned new
        // name is kept. The other changes of the plan still go through.
        f.def = from;
        f.def.name = name;
    }
    t.restructure(fields_);
    // The plan now describes the table as it is.
    *this = layout_plan(t);
}

// The rules use this to decide on a tag rebuild: a tag in eleventh place or later counts as
// missing, just like one that is not there.
bool among_first_tags(const table& t, std::string_view name)
{
    auto tags = t.tags();
    for (std::size_t i = 0; i < tags.size() && i < 10; ++i)
        if (text::same_nocase(tags[i].name, name, text::trimming::none)) return true;
    return false;
}

// ---- layouts of new tables

std::vector<field_def> master_layout(std::string_view table_name, bool converted)
{
    // Built on the first call and kept. The keys must be in lower case, because the lookup lowers
    // the name asked for.
    static const std::map<std::string, std::string> layouts = {
        {"tarnokcom", "item C(50); element C(50)"},
        {"version", "version C(11)"},
        {"vgplan31", "nummer C(16); knelpunt M; verantw M; maatregel M; overleggen M; "
                     "opmerking M; fase C(1); kop N(1)"},
        {"vgplan32", "nummer C(16); hoofdcode C(22); tekst C(50)"},
        {"nivo", "nummer C(2); omschrijf C(35)"},
        {"tsoort", "nummer N(3); omschrijf C(35)"},
        {"bibnamen", "id I; locatie M"},
        {"bibdata", "id I; post C(6); tekst C(50); hoofdcode C(6); deficode C(6); "
                    "eenheid C(4); hoeveelhd N(12,2); bedrag N(12,2); onderbouw L"},
        {"prijsidx", "nummer N(3); omschrijf C(35)"},
        {"tarsub", "calcset N(2); tarief C(12); subtarief C(12); hoeveelhd N(13,2); "
                   "periode C(4); productie N(10,3); omr_factor N(6,2)"},
        {"calcsets", "nummer N(2); omschrijf C(50); soort N(2); actief L"},
        {"bedrijfson", "nummer C(2); omschrijf C(35); opslag1 N(5,2); opslag2 N(5,2); "
                       "opslag3 N(5,2); vast1 N(6,2)"},
        {"kostplaats", "nummer C(5); omschrijf C(35)"},
        {"kostsoort", "nummer C(5); omschrijf C(35)"},
        {"levprijs", "calcset N(2); nivo C(2); nummer C(22); lev C(8); extlevnr C(20); "
                     "bedrag N(10,2)"},
        {"reken", "nummer C(8); omschrijf C(35)"},
        {"ukraw", "nummer C(22); omschrijf C(35); hoeveelhd N(12,2); eenheid C(4); "
                  "bedrag N(12,2); totaal N(12,2); type N(1); calcset N(2); "
                  "vc_aantal N(12,2); nc_aantal N(12,2); vc_bedrag N(12,2); nc_bedrag N(12,2)"},
        {"ukrb", "week N(2); dag N(1); code N(1); aantal N(12,2); adatum T; mdatum T; "
                 "username C(25); reken C(8); project C(10); medewerker C(8); tarief C(22); "
                 "werksoort N(6); machine C(8); postnr C(6); hoofdcode C(12); uitv N(6); id I; "
                 "opmerking M"},
        {"medew", "nummer C(8); omschrijf C(35); tarief_gr C(12); ploeg N(6); uitv N(6)"},
        {"machine", "nummer C(8); omschrijf C(35); tarief_gr C(12)"},
        {"project", "nummer C(10); omschrijf M"},
        {"werksrt", "nummer N(6); omschrijf C(35)"},
    };
    const std::string key = text::lower(table_name);
    // The converted form has the same fields but puts `maatregel` before `verantw`, which matters
    // to code that goes by field position.
    if (key == "vgplan31" && converted)
        return xbase::parse_field_list("nummer C(16); knelpunt M; maatregel M; verantw M; "
                                       "overleggen M; opmerking M; fase C(1); kop N(1)");
    auto it = layouts.find(key);
    if (it == layouts.end())
        throw xbase::error(xbase::err_file_not_found,
                           "No layout for table " + std::string(table_name));
    return xbase::parse_field_list(it->second);
}

void create_master_table(const fs::path& folder, std::string_view table_name, bool converted)
{
    // The file name takes the spelling of `table_name` as given; only the lookups of layout and
    // default rows ignore case.
    const fs::path file = folder / (std::string(table_name) + ".dbf");
    table::create(file, master_layout(table_name, converted), xbase::table_variant::visual_foxpro);
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    auto t = table::open(file, o);
    const std::string key = text::lower(table_name);
    // Fills the first two fields by position, so it suits only layouts that begin with a number
    // and a description. The new record stays current afterwards.
    auto row = [&](const value& a, const value& b) {
        t->append_blank();
        t->set(0, a);
        t->set(1, b);
    };
    if (key == "version") {
        // The single row stays empty, so the table has a record to write the version into.
        t->append_blank();
    } else if (key == "nivo") {
        row("00", "Tarieven");
        row("01", "Werkpakketten");
        row("02", "Constructies");
        row("03", "Profielen");
    } else if (key == "tsoort") {
        const char* names[] = {"arbeid",  "materieel",       "materiaal",
                               "overige", "diensten derden", "beplanting"};
        // The numbers start at 1: "arbeid" gets 1 and "beplanting" gets 6.
        for (int i = 0; i < 6; ++i)
            row(i + 1, names[i]);
    } else if (key == "calcsets") {
        row(0, "standaard");
        // Still on the row just added, so this marks the standard set 0 as active.
        t->set("actief", true);
    }
    t->flush();
}

// ---- column rules

rule_outcome rules_ukraw(table& t)
{
    // A table fresh from `master_layout` changes here too: it starts with `calcset` N(2) and
    // without `nc_ehpr`.
    layout_plan p(t);
    p.add(fd("nc_ehpr N(12,2)"));
    p.widen("nummer", fd("nummer C(22)"), 22);
    p.widen("calcset", fd("calcset N(6)"), 6);
    return finish(t, p);
}

rule_outcome rules_ukrb(table& t)
{
    layout_plan p(t);
    p.add(fd("opmerking M"));
    // A refused `add` means that the field is there, so the `find` that follows cannot return
    // null. The same holds for `reken` below.
    if (!p.add(fd("calcset N(6)"))) {
        const field_def* c = p.find("calcset");
        if (!is_numeric(c->type) || p.width("calcset") < 6)
            p.change("calcset", fd("calcset N(6)"));
    }
    p.add(fd("jaar N(4)"));
    p.add(fd("nc_ehpr N(10,2)"));
    // Only a character `post` is renamed; one of another type stays as it is, as does one in a
    // table that already has `postnr`.
    if (const field_def* post = p.find("post"); post && post->type == field_type::character)
        p.rename("post", "postnr");
    if (!p.add(fd("reken C(8)")) && is_numeric(p.find("reken")->type))
        p.change("reken", fd("reken C(8)"));
    p.add(fd("eenheid C(4)"));
    bool trim_medewerker = false;
    if (const field_def* m = p.find("medewerker"); m && is_numeric(m->type))
        trim_medewerker = p.change("medewerker", fd("medewerker C(8)"));
    p.add(fd("machine C(8)"));
    p.widen("tarief", fd("tarief C(22)"), 22);
    rule_outcome r = finish(t, p);
    // Has to wait for `finish`, because until then the column still holds numbers. The type test
    // keeps text from being written to a column that stayed numeric.
    if (trim_medewerker && t.field(t.require_field("medewerker")).type == field_type::character)
        for_each_record(
            t, [&] { t.set("medewerker", text::alltrim(t.get("medewerker").as_string())); });
    return r;
}

rule_outcome rules_medew(table& t)
{
    layout_plan p(t);
    bool trim = false;
    // A numeric `nummer` becomes text here and is trimmed after the rewrite, in the same two steps
    // as `medewerker` in `rules_ukrb`.
    if (const field_def* n = p.find("nummer"); n && is_numeric(n->type))
        trim = p.change("nummer", fd("nummer C(8)"));
    rule_outcome r = finish(t, p);
    if (trim && t.field(t.require_field("nummer")).type == field_type::character)
        for_each_record(t, [&] { t.set("nummer", text::alltrim(t.get("nummer").as_string())); });
    return r;
}

rule_outcome rules_bedrijfson(table& t)
{
    layout_plan p(t);
    // Adds the column when missing and otherwise replaces it only when it is not numeric; a
    // numeric one keeps its width and decimals.
    if (!p.add(fd("vast1 N(6,2)")) && !is_numeric(p.find("vast1")->type))
        p.change("vast1", fd("vast1 N(6,2)"));
    return finish(t, p);
}

rule_outcome rules_levprijs(table& t)
{
    layout_plan p(t);
    // A table without `calcset` stays without it, since `widen` never adds a field.
    p.widen("calcset", fd("calcset N(6)"), 6);
    return finish(t, p);
}

rule_outcome rules_prijsidx(table& t)
{
    layout_plan p(t);
    p.add(fd("abwvrij C(22) null"));
    p.widen("nummer", fd("nummer N(5)"), 5);
    return finish(t, p);
}

rule_outcome rules_ptari(table& t)
{
    layout_plan p(t);
    const bool had_calcset = p.existed("calcset");
    p.widen("tarief", fd("tarief C(22)"), 22);
    p.add(fd("calcset N(6) null"));
    p.add(fd("opmerking M null"));
    // A `calcset` added above is N(6) already; only one that was in the table before can be too
    // narrow.
    if (had_calcset) p.widen("calcset", fd("calcset N(6) null"), 6);
    rule_outcome r = finish(t, p);
    auto tags = t.tags();
    // Besides a changed structure, a table without tags or with a first key that does not mention
    // the set calls for new tags. The empty test must come before `front()`.
    r.tags = r.changed || tags.empty() ||
             text::upper(tags.front().key).find("CALCSET") == std::string::npos;
    return r;
}

rule_outcome rules_plandir_bron(table& t)
{
    layout_plan p(t);
    // A character `bron` shows that this step has been done. The step then leaves `opmerking`
    // alone, so it does not turn the C(100) of the second step back into a memo.
    const field_def* bron = p.find("bron");
    if (!bron || bron->type != field_type::character) {
        if (!p.add(fd("bron C(100) null"))) p.change("bron", fd("bron C(100) null"));
        p.change("opmerking", fd("opmerking M null"));
    }
    return finish(t, p);
}

rule_outcome rules_plandir_opmerking(table& t)
{
    layout_plan p(t);
    // A memo counts as 4 wide and so is always planned as C(100). When one of its texts is longer
    // than 100 characters, `apply` keeps the memo and adds a note.
    p.widen("opmerking", fd("opmerking C(100) null"), 100);
    return finish(t, p);
}

rule_outcome rules_planopz(table& t)
{
    layout_plan p(t);
    // The two fields are tested apart from each other, unlike in `rules_plandir_bron`, where
    // `bron` decides for both.
    if (const field_def* o = p.find("opmerking"); o && o->type != field_type::memo)
        p.change("opmerking", fd("opmerking M null"));
    if (const field_def* b = p.find("bron"); !b || b->type != field_type::character)
        if (!p.add(fd("bron C(100) null"))) p.change("bron", fd("bron C(100) null"));
    return finish(t, p);
}

rule_outcome rules_default(table& t)
{
    layout_plan p(t);
    // A missing `naam` brings in both columns; a table that has `naam` does not get `groep` from
    // here.
    if (!p.find("naam")) {
        p.add(fd("naam M null"));
        p.add(fd("groep M null"));
    }
    return finish(t, p);
}

rule_outcome rules_element(table& t, bool isvorda, bool issap)
{
    rule_outcome r;
    if (t.has_field("nummer")) {
        for (long n = 1; n <= t.reccount() && n <= 10; ++n) {
            t.go(n);
            std::string nummer = text::alltrim(t.get("nummer").as_string());
            if (!nummer.empty() && nummer.back() == '.') {
                t.set("nummer", text::strtran(nummer, ".", ""));
                r.changed = true;
                break;
            }
        }
    }
    layout_plan p(t);
    p.add(fd("btw_code N(2)"));
    p.add(fd("kop N(1)"));
    // Tells an old column from the one added on the next line: only an old one is widened to N(5)
    // further down, a new one stays N(3) in this run.
    const bool had_prijsindex = p.existed("prijsindex");
    p.add(fd("prijsindex N(3)"));
    // The values of `mutatiedat` live on as `datum`. With neither field in the table, no `datum`
    // is added.
    if (!p.find("datum")) p.rename("mutatiedat", "datum");
    p.add(fd("hoeveelhd N(12,2)"));
    p.widen("bedrag", fd("bedrag N(16,6)"), 16);
    p.add(fd("elementsoo C(2)"));
    p.add(fd("tag C(12)"));
    p.add(fd("nivo C(2)"));
    p.add(fd("factor N(3)"));
    p.add(fd("import L"));
    // A missing `type` enters the model as N(1) and is widened to N(6) further down, so the single
    // rewrite creates it as N(6) at once.
    p.add(fd("type N(1)"));
    p.add(fd("fotopad M"));
    p.add(fd("uitleg M"));
    p.widen("nummer", fd("nummer C(22)"), 22);
    p.add(fd("indeling M"));
    p.add(fd("leverancr C(8)"));
    p.add(fd("jaarlasten N(1)"));
    if (!p.add(fd("levensduur N(6,1)"))) p.widen("levensduur", fd("levensduur N(6,1)"), 6);
    p.add(fd("recalc L"));
    // The three flags record which columns are new, because only those are filled after the
    // rewrite; existing amounts stay untouched.
    const bool add_bedragex = p.add(fd("bedragex N(16,6)"));
    const bool add_korting = p.add(fd("korting N(7,3)"));
    p.add(fd("pr_intern N(16,6)"));
    const bool add_opslag = p.add(fd("opslag N(7,3)"));
    p.add(fd("kostentype N(1)"));
    p.widen("type", fd("type N(6)"), 6);
    if (had_prijsindex) p.widen("prijsindex", fd("prijsindex N(5)"), 5);
    p.widen("calcset", fd("calcset N(6)"), 6);
    p.add(fd("werksoort N(6)"));
    p.add(fd("artikelnr C(22)"));
    p.add(fd("gtincode C(22)"));
    p.add(fd("begindatum D null"));
    p.add(fd("einddatum D null"));
    p.add(fd("contractnr C(22)"));
    if (isvorda) p.add(fd("sapartikel N(15)"));
    // Taken before `finish` resets the plan. It differs from `r.changed`, which the number repair
    // alone can also set and which by itself asks for no tags.
    const bool rules_applied = p.changed();
    r = finish(t, p, r);
    if (add_bedragex || add_korting || add_opslag) {
        const bool has_bedrag = t.has_field("bedrag");
        for_each_record(t, [&] {
            if (add_bedragex && has_bedrag) t.set("bedragex", t.get("bedrag"));
            if (add_korting) t.set("korting", 0);
            if (add_opslag) {
                // An old discount becomes a negative surcharge: `korting` 5 gives `opslag` -5 and
                // `korting` 0. The value must be read before it is cleared. When `korting` is new
                // as well, both end at zero.
                t.set("opslag", -t.get("korting").as_number());
                t.set("korting", 0);
            }
        });
    }
    bool kop_zero = false;
    // The first record stands for the whole table, and an empty table is skipped because it has no
    // record 1 to go to.
    if (int k = t.field_index("kop"); k >= 0 && is_numeric(t.field(k).type) && t.reccount() > 0) {
        t.go(1);
        kop_zero = t.get(k).as_number() == 0;
    }
    r.tags = rules_applied || kop_zero || !among_first_tags(t, "tari_n") ||
             (issap && !among_first_tags(t, "tari_sap"));
    return r;
}

rule_outcome rules_koppeling(table& t)
{
    layout_plan p(t);
    bool tags = false;
    // `|=` evaluates its right side every time; with `||` an `add` after the first success would
    // be skipped and its column would be missing.
    tags |= p.add(fd("calcset N(2) null"));
    tags |= p.add(fd("tcalcset N(2) null"));
    p.add(fd("elementsoo C(2)"));
    // The threshold is wider than the new field: N(12,2) is left alone and N(10,2) becomes
    // N(10,5). A field that is N(10,5) already counts as unchanged.
    if (p.find("hoeveelhd") && p.width("hoeveelhd") < 12)
        p.change("hoeveelhd", fd("hoeveelhd N(10,5)"));
    p.widen("productie", fd("productie N(15,7)"), 15);
    if (!p.find("prod_kader")) {
        p.add(fd("prod_kader N(8,2) null"));
        p.add(fd("hvrtarief N(12,2) null"));
        tags = true;
    } else {
        p.widen("prod_kader", fd("prod_kader N(8,2) null"), 8);
    }
    p.add(fd("opmerking M"));
    p.widen("wpakket", fd("wpakket C(22)"), 22);
    p.widen("tarief", fd("tarief C(22)"), 22);
    tags |= p.add(fd("nivo C(2)"));
    tags |= p.add(fd("tnivo C(2)"));
    // The width of `calcset` decides for both fields. It also catches the N(2) just added above,
    // so new columns end as N(6) in the same rewrite.
    if (p.find("calcset") && p.width("calcset") < 6) {
        for (const char* name : {"calcset", "tcalcset"}) {
            if (const field_def* c = p.find(name)) {
                field_def d = fd(std::string(name) + " N(6)");
                // Carries over whether the field allows null, so that null values in it stay
                // possible.
                d.nullable = c->nullable;
                p.change(name, d);
            }
        }
    }
    tags |= p.add(fd("prodtype C(1)"));
    tags |= p.add(fd("aant_norm N(10,3)"));
    rule_outcome r = finish(t, p);
    r.tags = tags || !among_first_tags(t, "pmn") || !among_first_tags(t, "pmn2");
    return r;
}

rule_outcome rules_calcsets(table& t)
{
    layout_plan p(t);
    // A missing `opmerking` stands for all three columns; `add` skips those that are there.
    if (!p.find("opmerking")) {
        p.add(fd("prijspeil N(4) null"));
        p.add(fd("opmerking M null"));
        p.add(fd("datum D null"));
    }
    const bool add_actief = p.add(fd("actief L null"));
    p.widen("nummer", fd("nummer N(6)"), 6);
    rule_outcome r = finish(t, p);
    // Sets that existed before the column did all count as active.
    if (add_actief) for_each_record(t, [&] { t.set("actief", true); });
    return r;
}

rule_outcome rules_imag(table& t)
{
    layout_plan p(t);
    const bool add_kop = p.add(fd("kop N(1) null"));
    p.add(fd("calcset N(2) null"));
    p.add(fd("nivo C(2) null"));
    rule_outcome r = finish(t, p);
    // Done only in the run that adds `kop`, so numbers entered later are not cut.
    if (add_kop && t.has_field("nummer")) {
        for_each_record(t, [&] {
            std::string nummer = t.get("nummer").as_string();
            // A number with "00" in positions 6 and 7 is cut to its first five characters:
            // "1234500" becomes "12345". The next line reads the field again, finds fewer than
            // seven characters and sets `kop` to 1; "1234567" keeps its number and gets no mark.
            if (text::substr(nummer, 6, 2) == "00") t.set("nummer", text::left(nummer, 5));
            if (text::len(text::alltrim(t.get("nummer").as_string())) < 7) t.set("kop", 1);
        });
    }
    return r;
}

} // namespace tarnok
