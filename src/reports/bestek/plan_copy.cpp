/*
 * Gathers document rows with their plan fields, puts them in order and hands them to the print
 * engine. `start_plan_print` prepares the engine and returns the rows; the caller may then filter
 * or extend them, and passes them through `sort_plan_rows` and `load_plan_rows` before printing
 * lines. `end_plan_print` comes last, because it empties the line table that the printing reads.
 */
#include "reports/bestek/plan_copy.h"

#include "app/procedures/progress.h"
#include "document/row_plain_text.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "reports/bestek/bestek_builder_p.h"

#include <algorithm>

namespace tarnok {

namespace {

// A field the table lacks (negative index) and a null value both read as empty text.
std::string text_of(const xbase::table& t, int f)
{
    if (f < 0 || t.is_null(f)) return {};
    const xbase::value v = t.get(f);
    return v.is_null() ? std::string() : v.as_string();
}

// Each part is padded to a fixed width, so that a short code cannot run into the next part when
// the keys are compared as text. Rows with `versie_rb` "*" get '1' and sort after the others of
// the same code.
std::string main_key(const print_row& r)
{
    return text::padr(r.bestekdeel, 2) + text::padr(r.indicatief, 9) +
           (r.versie_rb == "*" ? '1' : '0') + text::padr(r.wpakket, 12) +
           text::padr(r.hoofdcode, 22);
}

} // namespace

std::vector<plan_copy_row> read_plan_rows(const print_job& job, std::string* besteksoort)
{
    std::vector<plan_copy_row> out;
    const document_copy doc = read_document(job);
    if (besteksoort) *besteksoort = doc.besteksoort;
    // Returning here keeps the session from being touched when there are no rows to look up.
    if (doc.rows.empty()) return out;
    xbase::session& s = *job.host->document_session();
    // The guard puts the table's position back on return, so the filter may be cleared and the
    // record moved below.
    const xbase::position_guard keep(s, {job.host->document_alias()});
    xbase::table& t = s.select(job.host->document_alias());
    t.clear_filter();
    const int vgdatum = t.field_index("vgdatum"), vgduur = t.field_index("vgduur"),
              vgselect = t.field_index("vgselect"), jaarmaand = t.field_index("jaarmaand"),
              regdatum1 = t.field_index("regdatum1"), regdatum2 = t.field_index("regdatum2"),
              regtekst = t.field_index("regtekst");
    out.reserve(doc.rows.size());
    for (const bestek_copy_row& r : doc.rows) {
        plan_copy_row row;
        row.p = r.p;
        // The plan fields are read from the very record the print row came from, found by its
        // record number.
        t.go(r.p.recno);
        row.vgdatum = text::alltrim(text_of(t, vgdatum));
        if (vgduur >= 0 && !t.is_null(vgduur)) row.vgduur = t.get(vgduur).as_number();
        row.vgselect = vgselect >= 0 && !t.is_null(vgselect) && t.get(vgselect).as_logical();
        row.jaarmaand = text::rtrim(text_of(t, jaarmaand));
        row.regdatum1 = text::rtrim(text_of(t, regdatum1));
        row.regdatum2 = text::rtrim(text_of(t, regdatum2));
        row.regtekst = text::rtrim(text_of(t, regtekst));
        out.push_back(std::move(row));
    }
    return out;
}

void sort_plan_rows(std::vector<plan_copy_row>& rows)
{
    std::vector<std::pair<std::string, double>> keys;
    keys.reserve(rows.size());
    for (const plan_copy_row& r : rows)
        keys.emplace_back(main_key(r.p), r.p.regelnr);
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<plan_copy_row> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

void load_plan_rows(print_job& job, const std::vector<plan_copy_row>& rows)
{
    print_rows& t = job.rawtemp;
    t.open = true;
    t.rows.clear();
    t.rows.reserve(rows.size());
    for (const plan_copy_row& r : rows)
        t.rows.push_back(r.p);
    t.current = 0;
}

std::string plain_of(const print_row& p)
{
    return document::row_plain_text(p.tekstrtf, p.tekst);
}

bool page_break_mark(const print_row& r)
{
    if (r.opmaakcode.empty()) return false;
    // Only the first byte decides: "A" is 65 and breaks the page, "B" is 66 and does not.
    return r.opmaakcode == "1" || (static_cast<unsigned char>(r.opmaakcode[0]) % 2) == 1;
}

std::vector<plan_copy_row> start_plan_print(print_job& job)
{
    rawprint& r = job.raw;
    r.settings_ = &job.options;
    r.fold_mode = "BSTK";
    r.fold_all = 1;
    r.rawlogopagina = -1;
    std::vector<plan_copy_row> rows = read_plan_rows(job, &r.besteksoort);
    job.printcontrol.orientation(job.options.landscape == 1 ? 1 : 0);
    job.printcontrol.startdoc();
    job.printcontrol.fontname(job.options.fontname);
    return rows;
}

void end_plan_print(print_job& job)
{
    const settings& o = job.options;
    // The value is 1 without double-sided printing, 2 for double-sided with the horizontal option
    // and 3 without it.
    job.printcontrol.duplex(o.dubbelzijdig == 1 ? (o.dubbelhorizontaal == 1 ? 2 : 3) : 1);
    progress(1, 1);
    job.rawtemp.rows.clear();
    job.rawtemp.current = 0;
    job.rawtemp.open = false;
}

} // namespace tarnok
