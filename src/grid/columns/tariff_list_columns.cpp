#include "grid/columns/tariff_list_columns.h"

#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/master_data.h"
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

// The master price of the tariff: the element's, or the last supplier price of the line's
// supplier when supplier prices are on.
double master_price(document_window& w, double set, const std::string& level,
                    const std::string& number, const std::string& supplier)
{
    master_data& data = w.getdata();
    double price = data.master_table("tari")->get("bedrag").as_number();
    if (!w.global.levprijzen || supplier.empty()) return price;
    if (xbase::table* lev = data.master_table("levprijs")) {
        const xbase::position_guard keep(*lev);
        for (lev->go_top(); !lev->eof(); lev->skip()) {
            const record_view v(*lev);
            if (v.number("calcset") == set && text::left(v.raw("nivo"), 2) == level &&
                text::rtrim(v.raw("nummer")) == number && text::rtrim(v.raw("lev")) == supplier)
                price = v.number("bedrag");
        }
    }
    return price;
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
    locals& l = w.getlocals();
    const record_view v(t);
    const std::string number = text::rtrim(v.raw("indicatief") + v.raw("wpakket"));
    const std::string level = text::left(v.raw("nivo"), 2);
    const double set = v.number("calcset");
    const bool from_master = l.tarieveninbestek == 1 || l.tarieveninbestek == 2;
    const bool own = v.text("code_aanw") == "1";
    double price = 0;
    if (from_master && own) {
        if (!l.s_tari_aut || !w.getdata().zoekelement(set, level, number)) {
            to_text_column(*this);
            return;
        }
        price = master_price(w, set, level, number, text::rtrim(v.raw("levnr")));
    }
    undo_interface& u = w.getundo();
    u.nieuw("Intypen");
    u.nieuweactie("DIVERSE", "80", v.indicatief());
    if (own) {
        t.set("code_aanw", xbase::value(std::string()));
        if (from_master) t.set("hoeveelhd", xbase::value(price));
    } else {
        t.set("code_aanw", xbase::value(std::string("1")));
    }
    w.afdrukken_regel();
    calc_interface& calc = w.getcalc();
    calc.recalcopslagelemententarief(number);
    if (l.iscalcauto == 2) calc.inschrijfprijzenrefresh("000000", "999999", false, number, false);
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
    columns::draw(*this, y, columns::cell_number(parent->tariefprijs, 2), parent->kleurlocked);
}

void kolomtarieftotaal::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!parent || !tariff_line(parent->window())) return;
    parent->printex(26, static_cast<long long>(parent->kleurlocked));
    parent->afdrukkenitem(columns::cell_number(parent->tariefbedrag, 2), y, *this, 3, 45);
    const double total = parent->window().getlocals().s_totaal;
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
