/*
 * Lets the user type a tariff or work-package number, either for a line still to be made or for an
 * existing element line. startedit sets the mode and, in extrainfo5, the level; opslaan then adds
 * a line through store_new_tariff or addfromelement, or renumbers the current one through
 * store_other_number. nieuw marks the first mode until opslaan or back clears it, and escape
 * leaves either mode. Calculation and master-data calls alternate with writes to the document row,
 * so the document table is selected again before its fields are set.
 */
#include "app/procedures/questions.h"
#include "document/calc_interface.h"
#include "document/document_table.h"
#include "document/erp_line.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "document/undo_interface.h"
#include "grid/columns/column_rows.h"
#include "grid/columns/item_columns.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace {

// A tariff or element line: a build-up line that heads no work package and is no
// surcharge element.
bool element_line(const columns::row& r)
{
    return r.calculation_line() && !r.work_package() && !r.surcharge_element();
}

// What a new tariff line takes of its element in the master data; all empty when the
// number is no element of the set.
struct element_fields
{
    bool found = false;
    std::string remark, artikelnr, contractnr, sapqual, sapdisp;
    double type = 0, kostentype = 0, prijsindex = 0;
};

std::string field_of(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? text::rtrim(t.get(name).as_string()) : std::string();
}

double number_of(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_number() : 0;
}

// Relies on zoekelement leaving the tari table on the element it found, so the fields are read
// before another lookup can move it. When the lookup fails or there is no tari table, found stays
// false and the rest empty or zero.
element_fields element_of(master_data& data, double set, const std::string& number, bool external)
{
    element_fields e;
    if (!data.zoekelement(set, "00", number, external)) return e;
    const xbase::table* tari = data.master_table("tari");
    if (!tari) return e;
    e.found = true;
    std::string remark = field_of(*tari, "opmerking");
    // Only the first line of the remark is kept; without a line break find_first_of returns npos
    // and the remark is taken whole.
    e.remark = remark.substr(0, remark.find_first_of("\r\n"));
    e.artikelnr = field_of(*tari, "artikelnr");
    e.contractnr = field_of(*tari, "contractnr");
    e.sapqual = field_of(*tari, "sapqual");
    e.sapdisp = field_of(*tari, "sapdisp");
    e.type = number_of(*tari, "type");
    e.kostentype = number_of(*tari, "kostentype");
    e.prijsindex = number_of(*tari, "prijsindex");
    return e;
}

void set_if(xbase::table& t, const char* name, const xbase::value& v)
{
    if (t.has_field(name)) t.set(name, v);
}

// The ERP fields of a new line, when document and element table carry them, and the
// activity from the item.
void complete_erp_fields(document_window& w, const element_fields& e, const std::string& number,
                         double set)
{
    xbase::table& t = w.document_table();
    const xbase::table* tari = w.getdata().master_table("tari");
    if (!t.has_field("sapactiv") || !tari || !tari->has_field("sapactiv")) return;
    document::store_erp_tariff_fields(
        t, document::erp_fields_of_tariff(number, e.found, e.sapqual, e.sapdisp),
        w.getlocals().calc_opslag);
    w.getcalc().setsapactiv(t.alias(), set);
}

} // namespace

kolompostwerkpakket::kolompostwerkpakket()
{
    editlengte = 22;
    uitlijnen = 1;
}

std::optional<bool> kolompostwerkpakket::wijzigbaar()
{
    // A line being added has no row of its own yet, so the current row has no say in whether it
    // can be edited.
    if (nieuw) return true;
    // Item rows stay closed in the Korvel mode too: a store there would change nothing.
    return parent && element_line(columns::row(parent->window()));
}

// The two command words open an empty cell for a new line; other words edit the current row. For a
// new line extrainfo2, extrainfo3 and extrainfo4 are not filled here, so they must hold their
// values before opslaan reads them.
void kolompostwerkpakket::startedit(std::string_view word)
{
    kolom::startedit(word);
    geenundo = true;
    if (word == "nieuwtarief" || word == "nieuwwerkpakket") {
        const bool tariff = word == "nieuwtarief";
        nieuw = gewijzigd = true;
        afdruk.clear();
        bewaar.clear();
        editlengte = tariff ? 22 : 10;
        extrainfo5 = tariff ? "00" : "01";
        zetmessage(tariff ? "Voer het tariefnummer in; Toets <F3> voor het tarieven-overzicht"
                          : "Voer het werkpakketnummer in; Toets <F3> voor het "
                            "werkpakketten-overzicht");
        return;
    }
    editlengte = 22;
    if (!parent) return;
    const record_view r(parent->window().document_table());
    extrainfo4 = text::alltrim(text::str(r.number("calcset"), 10, 0));
    extrainfo5 = text::left(r.raw("nivo"), 2);
    zetmessage("Voer het tariefnummer in; Toets <F3> voor het tarieven-overzicht");
}

// Gives up a new line and returns to the record and scroll position kept in oldrecno and
// oldcursortop; a record number outside the table is skipped. Needs a parent, which escape checks
// before it calls.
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
    w.zetpositie();
    w.mypaint();
}

void kolompostwerkpakket::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    if (text::alltrim(afdruk).empty()) {
        escape();
        return;
    }
    zetmessage();
    if (nieuw) {
        nieuw = gewijzigd = false;
        xbase::table& t = w.document_table();
        if (currrecno >= 1 && currrecno <= t.reccount()) t.go(currrecno);
        // Only level 00 with locals.level off is built here; work packages, at level 01, and
        // tariffs with that setting on go to addfromelement.
        if (extrainfo5 == "00" && !w.getlocals().level)
            store_new_tariff();
        else
            w.getcalc().addfromelement(int(text::val(extrainfo4)), extrainfo5,
                                       text::alltrim(afdruk), extrainfo2, 0, "");
    } else if (element_line(columns::row(w))) {
        // For an unchanged number escape has already restored the cell and redrawn its line, so
        // the window repaint is skipped.
        if (!store_other_number()) return;
    } else {
        return;
    }
    w.select_table();
    w.zetpositie();
    w.mypaint();
    huidigerecordgezet = true;
}

// Settles the number, prices it, reads the element, saves the tariff in the document when
// tarieveninbestek is 1 or 2, and only then appends the row. The price query has to come first
// because the row takes its text and unit from the result.
void kolompostwerkpakket::store_new_tariff()
{
    document_window& w = parent->window();
    xbase::table& t = w.document_table();
    const locals& l = w.getlocals();
    calc_interface& calc = w.getcalc();
    master_data& data = w.getdata();
    const double set = text::val(extrainfo4);
    std::string buffer = text::rtrim(afdruk);
    // The typed text is the element number from its sixth position on.
    const bool external =
        w.global.extelementnr && data.zoekelement(set, "00", std::string(5, ' ') + buffer, true);
    if (external)
        if (const xbase::table* tari = data.master_table("tari"))
            buffer = field_of(*tari, "nummer");
    // With tari at 6, a five-character number that is unknown as typed gets a blank in front, so
    // 12345 becomes six characters long.
    if (w.global.tari == 6 && text::len(buffer) == 5 && !data.zoekelement(set, "00", buffer))
        buffer = " " + buffer;
    const bool from_master = l.tarieveninbestek == 1 || l.tarieveninbestek == 2;
    // In modes 1 and 2 that leading blank is trimmed off again for storing; the price query below
    // still uses buffer with the blank in it.
    const std::string number = from_master ? text::alltrim(buffer) : text::rtrim(buffer);

    tariff_query q;
    q.calcset = set;
    q.number = buffer;
    q.level = "00";
    tariff_results found;
    // Raised for this one query only; left on, it would still be set for later price queries.
    calc.nieuwtarief = true;
    const double price = calc.gettariefbedrag2(&q, &found);
    calc.nieuwtarief = false;
    w.select_table();
    // A number that is no external one (a free tariff) is looked up as typed: cut at the
    // sixth position it would match another element's tail.
    const element_fields e = element_of(data, set, number, external);
    const std::string description = !found.tekst.empty() ? found.tekst : e.remark;
    const int kind = calc.bepaaltariefsoort(int(e.type));
    if (from_master)
        calc.bewaartariefinbestek2(number, description, found.eenheid, found.bedragex, price,
                                   found.opslag, set, "00", false);
    w.select_table();

    undo_interface& u = w.getundo();
    u.nieuw("Tarief " + number + " toevoegen");
    u.nieuweactie("NIEUWTARIEF", "23", extrainfo2);
    u.nieuwafsluiten();

    t.append_blank();
    t.set("bestekdeel", xbase::value(std::string("23")));
    // The item number is padded to six positions so that CC lands in the seventh and eighth: 1010
    // gets two blanks before CC, 101010 none.
    t.set("indicatief", xbase::value(text::padr(extrainfo2, 6) + "CC"));
    t.set("regelnr", xbase::value(1.0));
    t.set("tekst", xbase::value(description));
    set_if(t, "tekstrtf", xbase::value(description));
    t.set("eenheid", xbase::value(found.eenheid));
    t.set("hoofdcode", xbase::value(number));
    t.set("nivo", xbase::value(std::string("00")));
    t.set("calcset", xbase::value(set));
    t.set("wpakket", xbase::value(extrainfo3));
    calc.setwerksoort(t.alias());
    set_if(t, "tsoort", xbase::value(double(kind)));
    set_if(t, "kostentype", xbase::value(e.kostentype));
    set_if(t, "prijsindex", xbase::value(e.prijsindex));
    set_if(t, "artikelnr", xbase::value(e.artikelnr));
    set_if(t, "contractnr", xbase::value(e.contractnr));
    complete_erp_fields(w, e, number, set);
    w.select_table();
    w.set_ischanged(true);
}

// Returns false only when the typed number equals the one on the row; nothing is written then.
// Otherwise the row gets the number, level and set, and the text and unit as far as the conditions
// below allow.
bool kolompostwerkpakket::store_other_number()
{
    document_window& w = parent->window();
    xbase::table& t = w.document_table();
    const locals& l = w.getlocals();
    calc_interface& calc = w.getcalc();
    std::string number = l.tarieveninbestek == 2 ? text::alltrim(afdruk) : text::rtrim(afdruk);
    const record_view r(t);
    if (number == text::rtrim(r.raw("hoofdcode"))) {
        escape();
        return false;
    }
    undo_interface& u = w.getundo();
    u.nieuw("Tariefnummer aanpassen");
    u.nieuweactie("DIVERSE", r.part(), text::left(r.indicatief(), 6));
    u.nieuwafsluiten();

    const double set = text::val(extrainfo4);
    const std::string level = extrainfo5.empty() ? std::string("00") : extrainfo5;
    master_data& data = w.getdata();
    // The number as typed wins; the form with a leading blank is taken only when the set holds
    // that one and not the other.
    if (!data.zoekelement(set, level, number) && data.zoekelement(set, level, " " + number))
        number = " " + number;
    w.select_table();
    tariff_query q;
    q.calcset = set;
    q.number = number;
    q.level = level;
    tariff_results found;
    // The former setting is put back after the query, so a caller that had surcharges switched off
    // keeps them off.
    const bool was = calc.geentoeslagen;
    calc.geentoeslagen = true;
    const double price = calc.gettariefbedrag2(&q, &found);
    calc.geentoeslagen = was;
    w.select_table();
    if (l.tarieveninbestek == 1 || l.tarieveninbestek == 2)
        calc.bewaartariefinbestek2(number, found.tekst, found.eenheid, price, price, 0, set, "00",
                                   false);
    w.select_table();
    t.set("hoofdcode", xbase::value(number));
    t.set("nivo", xbase::value(level));
    // A line given an element of another set from the picker belongs to that set.
    t.set("calcset", xbase::value(set));
    // A number ending in 99 keeps the text already on the line: 101299 leaves tekst alone, 101201
    // replaces it, even by an empty text.
    if (text::right(number, 2) != "99") {
        t.set("tekst", xbase::value(found.tekst));
        set_if(t, "tekstrtf", xbase::value(found.tekst));
    }
    if (!found.eenheid.empty()) t.set("eenheid", xbase::value(found.eenheid));
    if (l.iscalcauto == 2) {
        // The price update belongs to the renumbering step opened above, so undo is off while it
        // runs.
        u.disabled = true;
        calc.prijsovernemen(0, false, true, false);
        u.disabled = false;
    }
    w.set_ischanged(true);
    return true;
}

void kolompostwerkpakket::escape()
{
    if (!parent) return;
    if (nieuw) {
        back();
        return;
    }
    afdruk = bewaar;
    parent->window().afdrukken_regel();
}

void kolompostwerkpakket::afdrukken(int y)
{
    if (!parent) return;
    const columns::row r(parent->window());
    kolom::afdrukken(y);
    // The number appears on the first screen line only: the package number for a work package,
    // otherwise the element number.
    if (!parent->scherm_eerste || !r.calculation_line() || r.surcharge_element()) return;
    const record_view v(parent->window().document_table());
    columns::draw(*this, y, text::rtrim(v.raw(r.work_package() ? "wpakket" : "hoofdcode")));
}

} // namespace tarnok
