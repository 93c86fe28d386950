// The registration forms of a document (part "60"): the standard forms put in, and the
// entries of the list forms added and deleted.

#include "plans/plans.h"
#include "plans/plans_p.h"

#include "app/procedures/questions.h"
#include "document/container.h"
#include "document/document_table.h"
#include "document/table_rewrite.h"
#include "platform/files/lookup.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <optional>

namespace tarnok {

using document::field_text;
using xbase::field_def;
using xbase::field_type;
using xbase::table;
using xbase::value;

namespace {

constexpr const char* forms_title = "Registratieformulieren";
constexpr const char* no_serial = "Er kan geen volgnummer meer worden toegevoegd.";
constexpr const char* source_alias = "__regform__";

bool in_part60(const table& t)
{
    return field_text(t, "bestekdeel") == "60";
}

std::string form_code(const table& t)
{
    return text::left(t.get("indicatief").as_string(), 2);
}

bool locked(const table& t)
{
    return t.has_field("versie_rb") && field_text(t, "versie_rb") == "1";
}

// The live rows of one form in key order (the table's order and filter kept).
template <class visit> void each_row_of(table& t, const std::string& form, visit f)
{
    const xbase::position_guard keep(t);
    t.clear_filter();
    t.set_order(document::tag_zp1);
    for (bool at = document::seek_row(t, "60" + form); at && !t.eof(); t.skip(1)) {
        if (!in_part60(t) || form_code(t) != form) break;
        f(t);
    }
}

bool has_key(table& t, const std::string& key)
{
    bool found = false;
    each_row_of(t, text::left(key, 2), [&](const table& row) {
        found = found || text::rtrim(row.get("indicatief").as_string()) == key;
    });
    return found;
}

// The highest serial a form's rows carry (0 for none); `entries_only`: rows of line 1.
long highest_serial(table& t, const std::string& form, bool entries_only)
{
    long high = 0;
    each_row_of(t, form, [&](const table& row) {
        if (entries_only && row.get("regelnr").as_number() != 1) return;
        const std::string key = text::alltrim(text::substr(row.get("indicatief").as_string(), 3));
        high = std::max(high, static_cast<long>(text::val(key)));
    });
    return high;
}

// A new entry row of part 60 with `key`; false (said) when its serial would not fit.
bool append_entry(table& t, const std::string& key, bool fits)
{
    if (!fits) {
        xakkoord(no_serial, forms_title, 48);
        return false;
    }
    t.append_blank();
    t.set("bestekdeel", value("60"));
    t.set("indicatief", value(key));
    t.set("regelnr", value(1.0));
    return true;
}

std::string padded(long n, long width)
{
    return text::padl(std::to_string(n), width, U'0');
}

// The master line's text as the document keeps it: a run of eight blanks before a colon
// is the tab the master stood for.
std::string master_text(const table& source)
{
    std::string s = source.has_field("tekstrtf")
                        ? rtf::rtf2tekst(source.get("tekstrtf").as_string())
                        : text::rtrim(source.get("tekst").as_string());
    return text::strtran(s, "        :", "\t:");
}

struct form_row
{
    std::string indicatief, rtf, regdatum1, regdatum2, regtekst, opmaakcode;
    double regelnr = 0, inspring = 0;
    std::string aard_regel;
};

std::string optional_text(const table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_string() : std::string();
}

std::vector<form_row> master_rows(table& source)
{
    std::vector<form_row> rows;
    source.set_order("");
    for (source.go_top(); !source.eof(); source.skip(1)) {
        if (field_text(source, "bestekdeel") != "60") continue;
        form_row r;
        r.indicatief = source.get("indicatief").as_string();
        r.regelnr = source.get("regelnr").as_number();
        r.inspring = source.has_field("inspring") ? source.get("inspring").as_number() : 0;
        r.aard_regel = optional_text(source, "aard_regel");
        r.opmaakcode = optional_text(source, "opmaakcode");
        if (!text::rtrim(r.indicatief).empty()) {
            r.regdatum1 = optional_text(source, "regdatum1");
            r.regdatum2 = optional_text(source, "regdatum2");
            r.regtekst = optional_text(source, "regtekst");
        }
        r.rtf = master_text(source);
        rows.push_back(std::move(r));
    }
    return rows;
}

// The master's rows; nothing when it cannot be read.
std::optional<std::vector<form_row>> read_master(xbase::session& s,
                                                 const std::filesystem::path& master)
{
    try {
        plan_source_table source(s, master, source_alias, true);
        if (table* from = source.get()) return master_rows(*from);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace

bool plans::invoegenregistratieformulieren()
{
    pw_.celbewerking_sluiten();
    table* t = &s_.select(host_.name());
    bool has_forms = false;
    {
        const xbase::position_guard keep(*t);
        t->clear_filter();
        has_forms = document::seek_row(*t, "60");
    }
    if (has_forms && xakkoord("Dit bestek bevat al registratieformulieren.\rMoeten deze "
                              "formulieren overschreven worden?",
                              forms_title, 52) != "J")
        return false;
    // The data folder's files are found whatever the case of their names.
    const std::filesystem::path wanted = data_folder_of(settings_) / "registratieformulieren.dbf";
    const auto master = files::find_nocase(wanted);
    if (!master) {
        xakkoord("Het bestand " + wanted.string() +
                     " ontbreekt. De registratieformulieren zijn niet ingevoegd.",
                 forms_title, 48);
        return false;
    }
    busy_pointer_guard busy(pw_);
    // The master is read before the forms go: one that cannot be read changes nothing.
    const std::optional<std::vector<form_row>> rows = read_master(s_, *master);
    s_.select(host_.name());
    if (!rows) {
        xakkoord("Het bestand registratieformulieren kan niet worden geopend.", forms_title, 48);
        return false;
    }
    // The added columns need the table to itself: refused before anything changes.
    const bool add_columns = !t->has_field("regdatum1");
    renewed_ = false;
    if (add_columns && !hold_exclusively(forms_title)) return false;
    t = &s_.select(host_.name());
    // A table rewritten for the columns is a new one: the old filter does not apply to it.
    auto filter = t->filter();
    if (renewed_ || add_columns) filter = {};
    t->clear_filter();
    t->set_order("");
    for (t->go_top(); !t->eof(); t->skip(1))
        if (in_part60(*t)) t->remove();
    if (add_columns) {
        std::vector<field_def> fields = t->fields();
        // Null-allowed where the table's kind has such fields.
        const bool nullable = t->variant() == xbase::table_variant::visual_foxpro;
        for (const char* name : {"regdatum1", "regdatum2"})
            fields.push_back({name, field_type::character, 10, 0, nullable});
        fields.push_back({"regtekst", field_type::character, 100, 0, nullable});
        rewrite_document(fields);
        t = &s_.select(host_.name());
    }
    t = &s_.select(host_.name());
    for (const form_row& r : *rows) {
        if (settings_.isregistratie2 && text::left(r.indicatief, 2) > "05") continue;
        t->append_blank();
        t->set("bestekdeel", value("60"));
        t->set("indicatief", value(r.indicatief));
        t->set("regelnr", value(r.regelnr));
        t->set("inspring", value(r.inspring));
        t->set("aard_regel", value(r.aard_regel));
        if (t->has_field("opmaakcode")) t->set("opmaakcode", value(r.opmaakcode));
        t->set("regdatum1", value(r.regdatum1));
        t->set("regdatum2", value(r.regdatum2));
        t->set("regtekst", value(r.regtekst));
        t->set("tekstrtf", value(r.rtf));
        t->flush();
    }
    l_.isregistratie = true;
    if (settings_.isregistratie2) l_.isregistratie2 = true;
    if (filter) t->set_filter(filter);
    t->set_order(document::tag_zp1);
    if (!document::seek_row(*t, "60")) t->go_top();
    pw_.registratie_tonen();
    pw_.undo_reset();
    host_.set_ischanged(true);
    return true;
}

void plans::addregistratiemeerminder()
{
    table& t = s_.select(host_.name());
    if (t.eof() || t.bof() || !in_part60(t) || locked(t)) return;
    const std::string form = form_code(t);
    long n = static_cast<long>(
        text::val(text::rtrim(text::substr(t.get("indicatief").as_string(), 3))));
    if (n <= 0) n = 100000;
    while (n <= 999999 && has_key(t, form + std::to_string(n)))
        n += 10;
    const std::string number = std::to_string(n);
    const std::string jaarmaand = t.get("jaarmaand").as_string();
    if (!append_entry(t, form + number, n <= 999999)) return;
    t.set("jaarmaand", value(jaarmaand));
    t.flush();
    host_.set_ischanged(true);
    pw_.registratieregel_bewerken(number);
}

void plans::addregistratieoverdracht()
{
    table& t = s_.select(host_.name());
    if (t.eof() || t.bof() || !in_part60(t) || locked(t)) return;
    const std::string form = form_code(t);
    // The highest serial in use, not the last key: " 1000" sorts before " 999".
    const long next = highest_serial(t, form, false) + 1;
    if (!append_entry(t, form + padded(next, 6), next <= 999999)) return;
    if (form == "62")
        for (const char* f : {"regdatum1", "regdatum2", "regtekst"})
            if (t.has_field(f)) t.set(f, value("0.00"));
    t.flush();
    host_.set_ischanged(true);
    pw_.registratieregel_bewerken({});
}

void plans::addregistratietekening()
{
    table& t = s_.select(host_.name());
    if (t.eof() || t.bof() || !in_part60(t) || locked(t)) return;
    const std::string form = form_code(t);
    const long next = highest_serial(t, form, true) + 1;
    if (!append_entry(t, form + " " + padded(next, 3), next <= 999)) return;
    t.flush();
    host_.set_ischanged(true);
    pw_.registratieregel_bewerken({});
}

void plans::delregistratieregel()
{
    table& t = s_.select(host_.name());
    if (t.eof() || t.bof() || !in_part60(t) || locked(t)) return;
    const std::string ind = t.get("indicatief").as_string();
    const std::string form = text::left(ind, 2);
    std::string question;
    if (form == "70")
        question =
            text::rtrim("Tekening " + text::substr(ind, 3, 6) + t.get("hoofdcode").as_string()) +
            " verwijderen?";
    else if (form == "47" || form == "62")
        question = "Deze regel verwijderen?";
    else
        question = "Post " + text::rtrim(text::substr(ind, 3)) + " verwijderen?";
    if (xakkoord(question, "Verwijderen", 36) != "J") return;
    const std::string key = text::rtrim(ind);
    const long before = remove_run(
        t, [&] { return in_part60(t) && text::rtrim(t.get("indicatief").as_string()) == key; });
    if (before > 0)
        t.go(before);
    else
        t.go_top();
    if (!t.eof() && in_part60(t) &&
        (form_code(t) == "10" || form_code(t) == "15" || form_code(t) == "20"))
        gelijk60();
    host_.set_ischanged(true);
    pw_.verversen();
}

} // namespace tarnok
