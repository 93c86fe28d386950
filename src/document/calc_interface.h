#pragma once
// The calls that document operations make into the window's `calc` member (the
// calculation engine, `calc` of src/calc/). The document window makes and installs the
// engine when it opens its document; where no window is, `no_calc` stands in and does
// nothing (no amount is written, nothing is recalculated, prices and quantities are 0),
// and tests record the calls with a double. The defaults below are what `no_calc` answers.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace xbase {
class table;
}

namespace tarnok {

// The tariff `gettariefbedrag2` prices when it is not the current row's: set, number,
// level and supplier; a fallback price; the table whose tariff list is searched (empty:
// the document table).
struct tariff_query
{
    double calcset = 0;
    std::string number, level, supplier;
    std::optional<double> fallback;
    std::string alias;
};

// The four further results of `gettariefbedrag2`: the price without the element's own
// surcharge, that surcharge in percent, and the tariff's text (50 characters) and unit,
// which are set only when the price came from the master data or the tariff list.
struct tariff_results
{
    double bedragex = 0, opslag = 0;
    std::string tekst, eenheid;
};

class calc_interface
{
public:
    virtual ~calc_interface() = default;

    // `calc.geentoeslagen`: while set, tariff prices come without their surcharges.
    bool geentoeslagen = false;
    // Set by the sheet around storing an amount, price or percentage the user entered:
    // only such an amount is explained back into the build-up (`iscalcback`).
    bool typed_in_sheet = false;
    // `calc.nieuwtarief`: while set, a tariff is priced for a line not yet written, so the
    // current row's own price and the price rounding do not count.
    bool nieuwtarief = false;

    // `calc.setinschrijfbedrag`: the tender amount of the item whose head row is the
    // current row of `document`, with `price` as its unit price (left out: derived).
    virtual void setinschrijfbedrag(xbase::table& document, double amount,
                                    std::optional<double> price) = 0;
    void setinschrijfbedrag(xbase::table& document, double amount)
    {
        setinschrijfbedrag(document, amount, std::nullopt);
    }
    // `calc.recalcopslagelemententarief`: the surcharge elements of a tariff recalculated;
    // an empty tariff: of all tariffs.
    virtual void recalcopslagelemententarief(const std::string& tariff) = 0;
    // `calc.addfromelement`: the element of the master data added to the item; line
    // number -99 means the call comes from the SVH import (works on the selected table,
    // records no undo step).
    virtual void addfromelement(int calcset, std::string_view level, std::string_view element,
                                std::string_view item, double line, std::string_view tekst) = 0;
    // `calc.gettariefbedrag2`: the unit price of a tariff in this document with the
    // document's surcharges; without a query the tariff of the current calculation line.
    // The four further results go to `results` when given. The current record and filter
    // are the same afterwards.
    virtual double gettariefbedrag2(const tariff_query* query, tariff_results* results) = 0;
    double gettariefbedrag2() { return gettariefbedrag2(nullptr, nullptr); }
    // `calc.gethoeveelhd` with "hoeveelhd": the quantity of the item the current row
    // belongs to.
    virtual double gethoeveelhd(std::string_view field, bool flag) = 0;

    // The calls of the grid's columns. Each works on the current row of `document` (as
    // `setinschrijfbedrag` does); the defaults change nothing.
    // `calc.sethoeveelheid`: the typed quantity carried through the item.
    virtual void sethoeveelheid(xbase::table&, double /*old*/, double /*new_quantity*/,
                                const std::string& /*typed*/)
    {
    }
    // `calc.setinschrijfbedragadmi`: the administration amount of the item.
    virtual void setinschrijfbedragadmi(xbase::table&, double /*amount*/) {}
    // `calc.storepercentage`: the item's percentage of the document total.
    virtual void storepercentage(xbase::table&, double /*percentage*/) {}
    // `calc.settariefbedrag`: the price of the calculation line, as a surcharge of its
    // tariff when asked.
    virtual void settariefbedrag(xbase::table&, double /*price*/, bool /*as_surcharge*/) {}
    virtual void recalcall() {}
    // `calc.recalcalladmi`: the administration totals `s_totaaladmi` and `s_subtotadmi`.
    virtual void recalcalladmi() {}
    // `calc.plaatsinschrijvers`: the tenderers written into the tender form of the selected
    // table (the print copy); false without a first tenderer or a form.
    virtual bool plaatsinschrijvers() { return false; }
    // `calc.recalc`: the document totals moved from the old to the new amount of the item
    // at the current row.
    virtual void recalc(double /*old_amount*/, double /*new_amount*/) {}
    // `calc.inschrijfprijzenrefresh` over the items from first to last.
    virtual void inschrijfprijzenrefresh(const std::string& /*first*/, const std::string& /*last*/,
                                         bool /*no_undo*/, const std::string& /*tariff*/,
                                         bool /*store_zero*/)
    {
    }
    // `calc.prijsovernemen`, `calc.prijsovernemenrvp`: the tender price of the current
    // item (of its main item) taken over from its build-up.
    virtual void prijsovernemen(int /*row*/, bool /*repaint*/, bool /*no_undo*/,
                                bool /*store_zero*/)
    {
    }
    virtual void prijsovernemenrvp(int /*row*/, bool /*repaint*/, bool /*no_undo*/,
                                   bool /*store_zero*/)
    {
    }
    // What the window's keys and mouse start under the current item: a new tariff line,
    // work package, free work package, surcharge element, and the two formula dialogs;
    // nothing without an engine.
    virtual void addnieuwtarief() {}
    virtual void addnieuwwerkpakket() {}
    virtual void addvrijwerkpakket() {}
    virtual void addopslagelement(bool /*edit*/) {}
    virtual void frmformule() {}
    // The delete command's calculation rows: a tariff line or surcharge element, an
    // element of a layered calculation, a work package, a tariff kept in the document;
    // nothing without an engine.
    virtual void deltarief() {}
    virtual void delelement() {}
    virtual void delwerkpakket() {}
    virtual void delstamregel() {}
    virtual void frmformuletarief2() {}
    // `calc.istariefonderbouwd`: the current line has lines below it (layered).
    virtual bool istariefonderbouwd() { return false; }
    // `calc.retrievebedrag`: the calculation amount of the current item.
    virtual double retrievebedrag(xbase::table&) { return 0; }
    // `calc.openformule`: the formula window of the current line.
    virtual void openformule() {}
    // `calc.addfromtarieven`: a tariff line added to the item at the current row; nothing
    // without an engine (callers look for the added line). `text` names a tariff
    // that becomes an item of its own; empty, the element's description does.
    virtual void addfromtarieven(const std::string& /*calcset*/, const std::string& /*level*/,
                                 const std::string& /*number*/, const std::string& /*item*/,
                                 const std::string& /*text*/, double /*quantity*/,
                                 double /*regelnr*/, const std::string& /*wpakket*/,
                                 const std::string& /*prod_norm*/, double /*aant_norm*/,
                                 double /*prod_kader*/, double /*hvrtarief*/)
    {
    }
    // `calc.setimagtijdnorm`: the time norm of that number on the current calculation line;
    // nothing without an engine.
    virtual void setimagtijdnorm(const std::string& /*number*/) {}
    // `calc.bewaartariefinbestek2`: a tariff row of that number added to the tariff list.
    virtual void bewaartariefinbestek2(const std::string& /*number*/,
                                       const std::string& /*calcset*/,
                                       const std::string& /*level*/)
    {
    }
    // The same with the tariff's values: an existing list row of that number, set and
    // level gets text, unit and prices where empty (always with `change`).
    virtual void bewaartariefinbestek2(const std::string& /*number*/, const std::string& /*text*/,
                                       const std::string& /*unit*/, double /*price_ex*/,
                                       double /*price*/, double /*surcharge*/, double /*calcset*/,
                                       const std::string& /*level*/, bool /*change*/)
    {
    }
    // `calc.berekenformule2`: the quantities of the rows whose formula holds `text` (a
    // parameter's name or a line identifier) computed again; nothing without an engine.
    virtual void berekenformule2(const std::string& /*text*/, bool /*no_repaint*/) {}
    // `calc.checkformules`: line identifiers made unique again after a paste; nothing
    // without an engine.
    virtual void checkformules() {}
    // `calc.opslagelementencheck`: the surcharge lines whose range holds the item marked
    // (`postrange`) after the item was renumbered; nothing without an engine.
    virtual void opslagelementencheck(const std::string& /*item*/) {}
    // `calc.converteernaarlagen`: the document table (or, with `scratch`, `_rawtemp`)
    // given the layer columns and its build-up numbered into layers; nothing without an
    // engine.
    virtual void converteernaarlagen(bool /*scratch*/) {}
    // `calc.converteernaareenlaag`: the layered lines of `_rawtemp` made single-layer, the
    // first two levels kept, the first as work packages; nothing without an engine.
    virtual void converteernaareenlaag() {}
    // `calc.tarieventussenvoegen`: the layered lines of `_rawtemp` fitted into the item's
    // build-up below the current line (levels, fold state, sequence numbers; the item's
    // later lines move up), with `append` also added to the document, their quantities
    // from `third`, the quantity above them; nothing without an engine.
    virtual void tarieventussenvoegen(const std::string& /*item*/, bool /*append*/,
                                      double /*third*/)
    {
    }
    // `frmafronding`, the question after the rounding step changed: true when it changed
    // prices; without an engine it asks nothing and changes nothing.
    virtual bool frmafronding() { return false; }
    // The calls of the calculation-line columns on the current line: the production norm
    // stored (`setproductie`), its quantity worked out again from norm and basis
    // (`sethvhtarief`), its work kind and ERP activity taken from its item
    // (`setwerksoort`, `setsapactiv` on the table of that alias); the tariff kind of an
    // element type (-1 when unknown). Without an engine nothing changes.
    virtual void setproductie(const std::string& /*norm*/) {}
    virtual void sethvhtarief() {}
    virtual void setwerksoort(const std::string& /*alias*/) {}
    virtual void setsapactiv(const std::string& /*alias*/, double /*set*/) {}
    virtual int bepaaltariefsoort(int /*tariefsoort*/) { return -1; }
    // `calc.getpakkhvh`: the quantity of the work package at the current row.
    virtual double getpakkhvh(xbase::table& document);
    // `calc.getproductie`: the production of the current calculation line (0 without an
    // engine); `calc.berekenhvhtarief`: its quantity from its tariff quantity (without one
    // the line's own quantity).
    virtual double getproductie() { return 0; }
    virtual double berekenhvhtarief(xbase::table& document) { return getpakkhvh(document); }
    // `calc.berekenformule`: a line's quantity after its item's went from old to new;
    // without an engine the current quantity.
    virtual double berekenformule(const std::string& /*excelname*/, const std::string& /*formule*/,
                                  double /*old*/, double /*new_quantity*/, double quantity)
    {
        return quantity;
    }

    // `calc.gettariefbedrag`: the tariff amount of a calculation set, number and level,
    // from the start value `price`; the document table is selected. Without an engine the
    // start value stands.
    virtual double gettariefbedrag(double calcset, std::string_view number, std::string_view level,
                                   double price)
    {
        (void)calcset, (void)number, (void)level;
        return price;
    }
    // `calc.gettariefbedrag` of the current build-up line: its unit price, without the
    // surcharges while `geentoeslagen` is set; with a query that tariff, its fallback price
    // where it is found nowhere; `calc.getkostprijs`: an item's build-up priced without
    // surcharges; `calc.berekenkramelopslagen`: the business units' surcharges and the sum
    // of the item amounts taken. Without an engine: 0, or the query's fallback.
    virtual double gettariefbedrag(const tariff_query* query, tariff_results* /*results*/)
    {
        return query && query->fallback ? *query->fallback : 0;
    }
    virtual double getkostprijs(const std::string& /*indicatief*/) { return 0; }
    virtual double berekenkramelopslagen(bool /*print*/, const std::string& /*prefix*/,
                                         bool /*totals_only*/)
    {
        return 0;
    }
    // `calc.controlekopiebuffer`: the build-up lines of the copy buffer `_rawcopytemp`
    // checked against the tariff list of the document `source`; with `seek` false the
    // lines are found by scanning. Nothing without an engine.
    virtual void controlekopiebuffer(bool /*seek*/, const std::string& /*source*/) {}
    // `calc.bewaartariefinbestek`: the tariff kept in the document's tariff list, part
    // "80" (a code ending in "99" is not kept; an entry there keeps its values).
    // `calc.maaktabeltarievenuitbestek`: the table of tariffs of the document, one row per
    // build-up line, written as the free table `name` in `folder` and left open under that
    // name; false (nothing written) without an engine.
    virtual bool maaktabeltarievenuitbestek(const std::filesystem::path& /*folder*/,
                                            const std::string& /*name*/, bool /*uitgebreid*/ = false)
    {
        return false;
    }
    virtual void bewaartariefinbestek(const std::string& /*code*/,
                                      const std::string& /*description*/,
                                      const std::string& /*unit*/, double /*price*/)
    {
    }
};

// Marks the span in which the sheet stores what the user entered (`typed_in_sheet`).
class typed_entry
{
public:
    explicit typed_entry(calc_interface& calc) : calc_(calc) { calc_.typed_in_sheet = true; }
    ~typed_entry() { calc_.typed_in_sheet = false; }
    typed_entry(const typed_entry&) = delete;
    typed_entry& operator=(const typed_entry&) = delete;

private:
    calc_interface& calc_;
};

class no_calc : public calc_interface
{
public:
    using calc_interface::gettariefbedrag2;
    using calc_interface::setinschrijfbedrag;
    void setinschrijfbedrag(xbase::table&, double, std::optional<double>) override {}
    void recalcopslagelemententarief(const std::string&) override {}
    void addfromelement(int, std::string_view, std::string_view, std::string_view, double,
                        std::string_view) override
    {
    }
    double gettariefbedrag2(const tariff_query*, tariff_results*) override { return 0; }
    double gethoeveelhd(std::string_view, bool) override { return 0; }
};

} // namespace tarnok
