/*
 * Lays out the document table and handles its rows and its way of being open. A row whose
 * `bestekdeel` is blank is free: `free_row` makes one, `take_free_row` uses it again before the
 * table grows, and `purge_free_rows` removes those left over. Keyed access goes through the `zp1`
 * tag. The functions work on the current row and several of them move it or change the active
 * order, so callers must not count on either staying put.
 */
#include "document/document_table.h"

#include "document/field_kinds_p.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/expression.h"

#include <algorithm>
#include <memory>

namespace tarnok::document {

namespace {

using xbase::field_def;
using xbase::field_type;
using namespace detail;

} // namespace

// `notice` changes only the width of `indicatief`, 9 instead of 8. Other code tells the two kinds
// apart by that width.
std::vector<field_def> document_fields(bool notice)
{
    return {c("bestekdeel", 2),
            c("indicatief", notice ? 9 : 8),
            n("regelnr", 6, 2),
            c("tekst", 100),
            c("hoofdcode", 22),
            c("defi_inh", 2),
            c("eenheid", 4),
            n("hoeveelhd", 10, 2),
            c("code_hvh", 1),
            c("code_aanw", 1),
            c("aard_regel", 1),
            c("opmaakcode", 1),
            c("versie_rb", 1),
            l("selected"),
            c("wpakket", 12),
            n("calcset", 6),
            n("ehprijs", 15, 2),
            n("inspring", 1),
            n("btw", 1),
            c("jaarmaand", 6),
            n("inraam", 1),
            n("prod_kader", 8, 2),
            n("aant_norm", 8, 3),
            n("hvrtarief", 10, 2),
            c("eenheidtar", 4),
            n("perc1", 10, 5),
            n("perc2", 10, 5),
            n("perc3", 10, 5),
            n("prijsindex", 5),
            n("kostentype", 3),
            n("tsoort", 6),
            c("hiddenid", 32),
            m("formule"),
            c("formulea", 1),
            l("vast"),
            n("prijs", 16, 6),
            n("calcbedrag", 16, 3),
            n("calcperc", 7, 2),
            c("levnr", 8),
            c("prod_norm", 15),
            c("postext", 15),
            c("nivo", 2),
            n("werksoort", 6),
            c("postrange", 60),
            c("opslagtype", 1),
            n("afgerond", 1),
            n("verwacht", 16, 3),
            n("admibedrag", 16, 3),
            n("admiperc", 7, 2),
            n("defisel", 1),
            c("excelname", 60),
            c("vgmaat", 50),
            c("vgverantw", 50),
            c("vgoverleg", 50),
            c("vgopmerk", 50),
            c("vgdatum", 10),
            n("vgduur", 3),
            l("vgselect"),
            m("bouwstof"),
            c("vdatum", 10),
            c("vmutatie", 10),
            m("tekstrtf"),
            c("niet", 2),
            c("maxvrij", 20)};
}

void create_document_table(const std::filesystem::path& file, const std::vector<field_def>& fields)
{
    xbase::table::create(file, fields, xbase::table_variant::older);
}

// Both positions are included: from 3 to 5 takes three characters, 5 - 3 + 1.
double number_at(std::string_view tekst, long a, long b)
{
    return text::val(text::substr(tekst, a, b - a + 1));
}

// With `item_number` this splits an eight-character `indicatief`: "12345678" gives item "123456"
// and position "78".
std::string position_code(std::string_view indicatief)
{
    return text::right(indicatief, 2);
}

std::string item_number(std::string_view indicatief)
{
    return text::left(indicatief, 6);
}

// Names its tag, so the order active on the table does not matter.
std::string zp1_key(const xbase::table& t)
{
    return t.key_value(tag_zp1).as_string();
}

// Leaves the `zp1` order active, also when nothing is found. The order is set only when it
// differs.
bool seek_row(xbase::table& t, std::string_view key)
{
    // A tag read from the index file has its name in capitals.
    if (text::lower(t.order()) != tag_zp1) t.set_order(tag_zp1);
    return t.seek(xbase::value(std::string(key)));
}

bool is_free_row(const xbase::table& t)
{
    return text::alltrim(field_text(t, "bestekdeel")).empty();
}

// Leaves a row current for the caller to fill, either a free one used again or a new one at the
// end.
void take_free_row(xbase::table& t)
{
    // Blanked as the paste blanks the free rows it takes: a cut leaves the rich text and the
    // VAT code behind, which would otherwise reach the new rows (the code one row only).
    if (seek_row(t, "  ") && is_free_row(t)) {
        t.blank();
        return;
    }
    t.append_blank();
}

// Empties the current row but does not delete it; the blank `bestekdeel` is what marks it free.
// Text fields and `selected` may be missing from a table, while `regelnr` and `hoeveelhd` must be
// there.
void free_row(xbase::table& t)
{
    for (const char* name :
         {"bestekdeel", "indicatief", "tekst", "hoofdcode", "defi_inh", "eenheid", "code_hvh",
          "code_aanw", "aard_regel", "opmaakcode", "versie_rb"})
        if (t.has_field(name)) t.set(name, xbase::value(std::string()));
    t.set("regelnr", xbase::value(0.0));
    t.set("hoeveelhd", xbase::value(0.0));
    if (t.has_field("selected")) t.set("selected", xbase::value(false));
}

// Only the trailing blanks go; leading ones belong to the value.
std::string field_text(const xbase::table& t, std::string_view field)
{
    return text::rtrim(t.get(field).as_string());
}

// Each brace becomes one parenthesis, so the length of the value stays the same.
std::string fill_in_value(std::string value)
{
    std::replace(value.begin(), value.end(), '{', '(');
    std::replace(value.begin(), value.end(), '}', ')');
    return value;
}

xbase::table& reopen_exclusively(xbase::session& s, const std::string& alias)
{
    xbase::table& t = s.select(alias);
    if (t.mode() == xbase::open_mode::exclusive) return t;
    // Copied before the close, after which `t` must no longer be used. Callers likewise have to go
    // on with the returned reference.
    const std::filesystem::path file = t.path();
    s.close(alias);
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    return s.open(file, alias, o);
}

// True means the table is now open exclusively, false that it is open but shared with another
// user. Any error other than a denied access is passed on.
bool hold_exclusively(xbase::session& s, const std::string& alias)
{
    xbase::table& t = s.get(alias);
    if (t.mode() == xbase::open_mode::exclusive) return true;
    const std::filesystem::path file = t.path();
    try {
        reopen_exclusively(s, alias);
        return true;
    } catch (const xbase::error& e) {
        if (e.number() != xbase::err_access_denied) throw;
    }
    // The failed attempt had already closed the alias, so it is opened again in the default mode
    // to leave the caller a usable table.
    if (!s.used(alias)) s.open(file, alias);
    return false;
}

void set_view_filter(xbase::table& t, const std::string& scope)
{
    // An empty scope means all rows, so the filter is removed instead of being set to an empty
    // condition.
    if (scope.empty()) {
        t.clear_filter();
        return;
    }
    t.set_filter_condition(scope);
}

// Works in two steps: free rows are marked deleted, then one pack drops them with those deleted
// earlier. Record numbers hold during the loop but not after the pack, and packing needs the table
// open exclusively.
void purge_free_rows(xbase::table& t)
{
    bool purge = false;
    const int part = t.field_index("bestekdeel");
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.deleted()) {
            purge = true;
        } else if (text::alltrim(t.get(part).as_string()).empty()) {
            t.remove();
            purge = true;
        }
    }
    // A pack rewrites table and memo file: only for rows to purge.
    if (purge) t.pack();
}

} // namespace tarnok::document
