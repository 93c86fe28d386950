#include "document/properties_ok.h"

#include "platform/xbase/guard.h"

namespace tarnok {

namespace {

void go_back(xbase::table& t, long record)
{
    if (record >= 1 && record <= t.reccount()) t.go(record);
}

} // namespace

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
    bool repaint = write_calculation(t, l, p.calculation, calc, w, w.originalfilename());
    t.clear_filter();
    write_extra_info(t, p.extra_info);
    write_parameters(t, p.parameters, p.wijzigparameters, p.currbestekrecno, calc);
    repaint = repaint || p.wijzigparameters;
    if (filter) t.set_filter(filter);
    if (p.surcharges)
        repaint = write_surcharges(
                      t, l, *p.surcharges, [&w] { w.normalise(); }, calc) ||
                  repaint;
    xbase::table& end = s.select(w.name());
    go_back(end, p.currbestekrecno);
    if (repaint) {
        w.zetpositie();
        w.mypaint();
    }
    w.set_ischanged();
}

} // namespace tarnok
