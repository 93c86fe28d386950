#include "app/procedures/questions.h"
#include "document/calc_interface.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "grid/columns/column_rows.h"
#include "grid/columns/item_columns.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok {

kolompostwerkpakket::kolompostwerkpakket()
{
    editlengte = 22;
    uitlijnen = 1;
}

std::optional<bool> kolompostwerkpakket::wijzigbaar()
{
    return nieuw;
}

void kolompostwerkpakket::startedit(std::string_view word)
{
    kolom::startedit(word);
    if (word != "nieuwtarief" && word != "nieuwwerkpakket") return;
    const bool tariff = word == "nieuwtarief";
    nieuw = gewijzigd = geenundo = true;
    afdruk.clear();
    bewaar.clear();
    extrainfo5 = tariff ? "00" : "01";
    zetmessage(tariff
                   ? "Voer het tariefnummer in; Toets <F3> voor het tarieven-overzicht"
                   : "Voer het werkpakketnummer in; Toets <F3> voor het werkpakketten-overzicht");
}

void kolompostwerkpakket::back()
{
    document_window& w = parent->window();
    nieuw = gewijzigd = false;
    w.select_table();
    xbase::table& t = w.document_table();
    if (parent->oldrecno >= 1 && parent->oldrecno <= t.reccount()) t.go(parent->oldrecno);
    w.cursor.top = parent->oldcursortop;
    huidigerecordgezet = true;
    zetmessage();
    w.mypaint();
}

void kolompostwerkpakket::opslaan()
{
    if (!parent || !nieuw) return;
    const std::string typed = text::alltrim(afdruk);
    if (typed.empty()) {
        back();
        return;
    }
    nieuw = gewijzigd = false;
    document_window& w = parent->window();
    w.select_table();
    xbase::table& t = w.document_table();
    if (currrecno >= 1 && currrecno <= t.reccount()) t.go(currrecno);
    calc_interface& calc = w.getcalc();
    zetmessage();
    if (extrainfo == "Tarief" && extrainfo5 == "00" && !w.getlocals().level)
        calc.addfromtarieven(extrainfo4, extrainfo5, typed, extrainfo2, {}, 0, 1, extrainfo3, {},
                             1, 1, 0);
    else
        calc.addfromelement(int(text::val(extrainfo4)), extrainfo5, typed, extrainfo2, 0, "");
    huidigerecordgezet = true;
    w.mypaint();
}

void kolompostwerkpakket::escape()
{
    if (parent && nieuw) back();
}

void kolompostwerkpakket::afdrukken(int y)
{
    if (!parent) return;
    const columns::row r(parent->window());
    kolom::afdrukken(y);
    if (r.calculation_line())
        columns::draw(*this, y, record_view(parent->window().document_table()).text("wpakket"));
}

} // namespace tarnok
