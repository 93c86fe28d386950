/*
 * Reads the document table and its settings into one document_properties value and writes that
 * value back on OK. The record number read at opening travels along in currbestekrecno, and the
 * parameter formulas are recomputed with the table on that row. The apply call writes page by page
 * in a fixed order, and selects the table by name again after steps that can put another table
 * object behind the alias.
 */
#include "document/properties_ok.h"

#include "document/master_data.h"
#include "document/table_rewrite.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

namespace {

// A record number outside 1 to reccount leaves the table where it is, so 0 or a row that no longer
// exists does no harm.
void go_back(xbase::table& t, long record)
{
    if (record >= 1 && record <= t.reccount()) t.go(record);
}

} // namespace

std::vector<std::pair<double, std::string>> calcsets_of(master_data& data)
{
    std::vector<std::pair<double, std::string>> out;
    xbase::table* sets = data.master_table("calcsets");
    if (!sets) return out;
    for (sets->go_top(); !sets->eof(); sets->skip())
        out.emplace_back(sets->get("nummer").as_number(),
                         text::rtrim(sets->get("omschrijf").as_string()));
    return out;
}

document_properties read_document_properties(xbase::session& s, properties_window& w,
                                             const locals& l, const properties_modes& modes,
                                             const std::vector<double>& calcsets)
{
    xbase::table& t = s.select(w.name());
    document_properties p;
    p.currbestekrecno = t.recno();
    {
        xbase::position_guard keep(t);
        t.clear_filter();
        p.general = read_general_properties(t, l, modes.isvaluta);
        p.extra_info = read_extra_info(t);
        p.parameters = read_parameters(t);
    }
    p.calculation = read_calculation_properties(l, calcsets);
    if (modes.issap) p.surcharges = read_surcharges(l);
    go_back(t, p.currbestekrecno);
    return p;
}

void apply_document_properties(xbase::session& s, properties_window& w, locals& l,
                               const document_properties& p, const properties_modes& modes,
                               calc_interface& calc)
{
    xbase::table& t = s.select(w.name());
    const long remembered = t.recno();
    const std::function<bool()> filter = t.filter();
    t.clear_filter();
    write_general(t, l, p.general, modes.issap || modes.isrvld);
    write_tender_form(t, p.general);
    if (write_currency(l, p.general)) {
        go_back(t, remembered);
        w.zetpositie();
    }
    write_tenderers(t, l, p.general);
    if (filter) t.set_filter(filter);
    go_back(t, remembered);
    // More layers can write the table anew without its deleted rows: another table
    // object, its rows after them renumbered, the view filter set on it by the window.
    const std::size_t fields = t.fields().size();
    // Worked out before write_calculation, while the old rows are still there to count; after a
    // rewrite the old number could point at another row.
    const long current_after = document::recno_after_rewrite(t, p.currbestekrecno);
    bool repaint = write_calculation(t, l, p.calculation, calc, w, w.originalfilename());
    // `t` is not used from here on, because the alias may now stand for another table object. A
    // changed number of fields is the sign of that.
    xbase::table& now = s.select(w.name());
    const bool rewritten = now.fields().size() != fields;
    const long current = rewritten ? current_after : p.currbestekrecno;
    const std::function<bool()> view = rewritten ? now.filter() : filter;
    now.clear_filter();
    write_extra_info(now, p.extra_info);
    write_parameters(now, p.parameters, p.wijzigparameters, current, calc);
    repaint = repaint || p.wijzigparameters;
    if (view) now.set_filter(view);
    // write_surcharges stands left of the ||, so it runs even when a repaint is already due.
    if (p.surcharges)
        repaint = write_surcharges(
                      now, l, *p.surcharges, [&w] { w.normalise(); }, calc) ||
                  repaint;
    xbase::table& end = s.select(w.name());
    go_back(end, current);
    if (repaint) {
        w.zetpositie();
        w.mypaint();
    }
    w.set_ischanged();
}

} // namespace tarnok
