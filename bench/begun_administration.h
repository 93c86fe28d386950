#pragma once
// An administration begun on a bench's document as a user begins one: through the
// administration's properties, the dialog's widget-free steps.

#include "admin/admi_object.h"
#include "admin/properties.h"
#include "admin/windowless_admi_view.h"
#include "document/document_settings.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "platform/text/date.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "tests/calc/typed_item_figures.h"

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace bench {

// The administration's properties opened on the document of `window`, what `chosen` chooses
// in them (false when the dialog refused it), OK, and the document saved. The first opening
// makes the administration table, "Ja" answered to taking over the estimate's tender
// prices, and its header record with the computed contract sum.
inline void properties_ok(xbase::session& s, tarnok::fixed_document_host& window,
                          const tarnok::document_settings& ds,
                          const std::function<bool(tarnok::admin_properties&)>& chosen)
{
    s.select(window.alias);
    tarnok::locals l(s, window, ds);
    l.Init();
    tarnok::quiet_admi_view view;
    tarnok::admi_object own(s, window, l, view, ds);
    tarnok::typed_item_figures figures(s, window.alias, l, ds.data_folder);
    tarnok::properties_env env;
    env.calc = &figures.engine();
    tarnok::admin_properties p(s, window, l, ds, own, env);
    ui::scripted_prompter answers;
    if (!std::filesystem::exists(window.temporary + "admi.bwk")) answers.answer(ui::button::yes);
    ui::prompter* const before = ui::set_current(&answers);
    const bool opened = p.open(view);
    ui::set_current(before);
    if (!opened || answers.answers_left() != 0)
        throw std::runtime_error("the administration's properties did not open as expected");
    if (!chosen(p)) throw std::runtime_error("the administration's properties refused");
    if (!p.save()) throw std::runtime_error("the administration's properties were not saved");
    // The window's save writes what the properties left in its settings.
    s.select(window.alias);
    l.save();
    s.select(window.alias).set_order("zp1");
}

// The administration begun in its properties: work begun on `start` in billing periods of
// `weeks` weeks typed, and what `chosen` chooses besides.
inline void begin_administration(xbase::session& s, tarnok::fixed_document_host& window,
                                 const tarnok::document_settings& ds, text::date start, int weeks,
                                 const std::function<bool(tarnok::admin_properties&)>& chosen = {})
{
    properties_ok(s, window, ds, [&](tarnok::admin_properties& p) {
        p.info.aanvang = start;
        p.info.weken = weeks;
        return !chosen || chosen(p);
    });
}

// "Definitief" chosen in the administration's properties.
inline void definitive_administration(xbase::session& s, tarnok::fixed_document_host& window,
                                      const tarnok::document_settings& ds)
{
    properties_ok(s, window, ds, [](tarnok::admin_properties& p) { return p.choose_state(2); });
}

} // namespace bench
