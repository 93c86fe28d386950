#include "grid/columns/tariff_list_columns.h"

#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "document/typed_cells.h"
#include "document/undo_interface.h"
#include "grid/columns/column_rows.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <cmath>
#include <memory>

namespace tarnok {

namespace {

// A row of the tariff list (not one of the part's title rows).
bool listed(document_window& w)
{
    const record_view v(w.document_table());
    return v.part() == "80" && !text::alltrim(v.indicatief()).empty();
}

bool tariff_line(document_window& w)
{
    return listed(w) && record_view(w.document_table()).regelnr() == 1;
}

void to_text_column(kolom& k)
{
    k.parent->kolomnr = k.parent->tekstkolom;
}

} // namespace

std::optional<bool> kolomtariefstam::wijzigbaar()
{
    if (!parent || parent->window().getlocals().s_admin) return false;
    return listed(parent->window());
}

void kolomtariefstam::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!parent || !listed(parent->window())) return;
    // A code_aanw of "1" marks a price of the tariff's own; every other value, blank included,
    // gets the checked icon.
    const bool own = record_view(parent->window().document_table()).text("code_aanw") == "1";
    parent->afdrukkenico(own ? "unchecked2.bmp" : "checked2.bmp", y + 3, *this, 2);
}

void kolomtariefstam::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    if (!tariff_line(w)) return;
    xbase::table& t = w.document_table();
    const locals& l = w.getlocals();
    const std::optional<document::own_price_switch> change =
        document::own_price_switch_of(t, l, w.getdata(), w.global.levprijzen);
    // An empty result means there is nothing to switch. Leaving here, before the undo step is
    // opened, keeps an empty step out of the journal.
    if (!change) {
        to_text_column(*this);
        return;
    }
    undo_interface& u = w.getundo();
    u.nieuw("Intypen");
    // Noted before the store changes the row; the step stays open until the redraw is done.
    u.nieuweactie("DIVERSE", "80", record_view(t).indicatief());
    document::store_own_price_switch(t, l, w.getcalc(), *change);
    w.afdrukken_regel();
    w.select_table();
    w.mypaint();
    w.set_ischanged(true);
    to_text_column(*this);
    u.nieuwafsluiten();
}

void kolomtariefhoeveelheid::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!parent || !tariff_line(parent->window())) return;
    columns::draw(*this, y, text::shown_number(parent->tariefprijs, 2), parent->kleurlocked);
}

void kolomtarieftotaal::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!parent || !tariff_line(parent->window())) return;
    parent->printex(26, static_cast<long long>(parent->kleurlocked));
    parent->afdrukkenitem(text::shown_number(parent->tariefbedrag, 2), y, *this, 3, 45);
    const double total = parent->window().getlocals().s_totaal;
    // Guards the division below: with a zero total only the amount is drawn. Otherwise 333 of 1000
    // gives 33.3, shown as "33%".
    if (total == 0) return;
    const double share = text::round(parent->tariefbedrag / total * 100, 0);
    parent->afdrukkenitem(text::alltrim(text::str(share, 12, 0)) + "%", y, *this, 3);
}

void kolomtariefdatum::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!parent || !tariff_line(parent->window())) return;
    columns::draw(*this, y, record_view(parent->window().document_table()).raw("einddatum"),
                  parent->kleurlocked);
}

void register_tariff_list_columns()
{
    register_kolom_class("kolomtariefstam", [] { return std::make_unique<kolomtariefstam>(); });
    register_kolom_class("kolomtariefhoeveelheid",
                         [] { return std::make_unique<kolomtariefhoeveelheid>(); });
    register_kolom_class("kolomtarieftotaal",
                         [] { return std::make_unique<kolomtarieftotaal>(); });
    register_kolom_class("kolomtariefdatum", [] { return std::make_unique<kolomtariefdatum>(); });
}

} // namespace tarnok
