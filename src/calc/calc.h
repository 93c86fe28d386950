#pragma once
// `calc`, the calculation engine of one document window: unit prices of tariffs and
// build-up lines, the quantities of build-up lines, item amounts taken over from their
// build-up and the document's totals. It works on the document table under `alias` at its
// current record and on the window's `locals`; every operation puts the selected table,
// record, order and filter back before it returns. The master data is reached only
// through `master_data`; the session must hold the tables the look-ups name ("tari",
// "levprijs", "ptari", "tsoort") for their prices to count.

#include "document/calc_interface.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class admi;
class locals;
class master_data;
class rawglobals;
class undo_interface;

// The program-wide settings the engine reads, taken from `oapp.global` by the window.
struct calc_settings
{
    bool levprijzen = false;
    bool extelementnr = false;
    bool issap = false;
    bool ishoeveelhedenonderbouwing3cijfers = false;
    bool isvolgpostaanpassen = true; // read; sub-items always follow their main item
    int decimalenproductie = 5;
    std::filesystem::path data_folder; // where `tsoort` is opened from when not open
    // A new document tariff keeps the element's own surcharge as `perc1`.
    bool tariefovernemenmetopslag = false;
    // A tariff dropped on an item's head row becomes an item of its own.
    bool iscopytariefaspost = false;
    // Copied lines take their source's document tariffs along (else their prices).
    bool kopierenmetopslag = false;
    bool stamgegevenswijzigen = false;
    // Build-up lines are kept sorted by tariff number: they cannot be moved.
    bool tariefsort = true;
    std::string defaultcode_aanw = "V";
    // A user name and a password for the building-cost site are stored.
    // Position codes of the special rows.
    std::string regelsoort = "CC,VG,KP,QQ,ZZ,OA,OB,OC,FF";
};

// What a document window hands its engine: the program's settings `g` (the defaults
// without them) and the data folder.
calc_settings calc_settings_of(const rawglobals* g, const std::filesystem::path& data_folder);

// The explorer's selection as `oapp.global` holds it: whether tariffs were checked, and
// their numbers (each followed by "|"); the supplier chosen in the explorer.
struct explorer_selection
{
    bool tarievenselectie = false;
    std::string tarievengeselecteerd, verkennerselect;
};

// What the surcharge-element dialog shows and hands back: the type ("1" items, "2"
// tariffs), the description, the bounds and the percentage.
struct surcharge_element_values
{
    std::string type = "1", description, lower, upper;
    double percentage = 0;
};

// What "Tariefbedragen indexeren" offers on the document's current line: whether the
// selected tariffs (1) and the current tariff (2) can be raised, the caption of the
// second and the option chosen on opening.
struct surcharge_raise_options
{
    bool selected = false, current = false;
    std::string current_caption = "Tarief aanpassen";
    int preselected = 3;
};

// One raise: the percentage, which tariffs (1 selected, 2 current, 3 all, 4 by the
// criteria given) and which surcharge it goes into (1 to 3: `perc1` to `perc3`).
struct surcharge_raise
{
    double percentage = 0;
    int selectie = 3;
    int plaats = 1;
    std::optional<double> calcset;
    std::optional<std::string> prefix;
    std::optional<int> tariefsoort, kostentype;
};

// An entry line opened in the sheet's tariff/work-package number column: the kind
// ("Tarief" or "Werkpakket"), the item, the work-package argument (the package code, or
// in a layered document the layer and the sequence number in three positions each), the
// calculation set, the current row's `postext`, the row to return to on cancel and the
// row the entry line opens below.
struct sheet_entry_values
{
    std::string kind, item, wpakket, calcset, postext;
    long return_recno = 0, below_recno = 0;
};

// What "Eindtotaal aanpassen" is asked: the total wanted, excluding or including VAT,
// and the method (1 the one-off costs, 2 profit and risk, 3 the tender prices).
struct final_total_request
{
    double amount = 0;
    bool including = false;
    int method = 1;
};

// One line of the contract-sum overview as it is drawn: the header, a line with code, text
// and amount (and in the calculation module its cost), or a rule under the amounts.
struct contract_sum_line
{
    enum class kind { header, line, rule };
    kind what = kind::line;
    std::string code, text;
    double amount = 0, cost = 0;
    bool bold = false;
    bool with_cost = false; // the cost and margin columns hold something
};

// A row of a cost build-up taken over from outside, as it goes into the copy buffer: the
// work-package head first ("W"), then its lines.
struct cost_line
{
    std::string aard_regel, wpakket, hoofdcode, tekst, eenheid, prod_norm;
    std::optional<double> prijs, hoeveelhd, prijsindex;
    double calcset = 9;
};

class outside_readers;

// What the engine asks of its window; the defaults do nothing.
class calc_window
{
public:
    virtual ~calc_window() = default;
    virtual void repaint() {}
    virtual void redraw_item() {}
    virtual void status(const std::string& /*message*/) {}
    // "Alle inschrijfprijzen aanpassen aan de tarieven?": true only on Yes.
    virtual bool ask_yes_no(const std::string& /*question*/, const std::string& /*title*/)
    {
        return false;
    }
    virtual undo_interface* undo() { return nullptr; }
    // The window's administration object, which spreads item amounts over their budget
    // lines (`recalcbudget`); none where no window is.
    virtual admi* administration() { return nullptr; }
    // The calculation toolbar shows the totals again.
    virtual void refresh_toolbar() {}
    // A failure told to the user.
    virtual void message(const std::string& /*text*/) {}
    // Today, for the VAT rate (tests inject it).
    virtual int today_yyyymmdd() const;

    // A message under a title, OK only (`xakkoord` with the icon: 64 information, 48
    // warning).
    virtual void inform(const std::string& /*text*/, const std::string& /*title*/,
                        int /*icon*/ = 64)
    {
    }
    // The explorer's selection, read and written back (`oapp.global`).
    virtual explorer_selection selection() const { return selection_; }
    virtual void set_selection(const explorer_selection& s) { selection_ = s; }
    // `scope(0)`: the view filter rebuilt after the build-up lines were shown.
    virtual void scope() {}
    // `scrollbarv.zetpositie`, the busy pointer, `ischanged`.
    virtual void zetpositie() {}
    virtual void set_busy(bool /*busy*/) {}
    virtual void set_changed() {}
    // The progress window: rows done of count under a text; closed.
    virtual void progress(long /*done*/, long /*count*/, const std::string& /*text*/) {}
    virtual void progress_done() {}
    // `bestek.postnaarrtf("23", item)`: the rich text of the item's rows from their text.
    virtual void postnaarrtf(const std::string& /*item*/) {}
    // The element form `frmelementen2` on an element; the explorer's tree rebuilt when it
    // shows a work-package source.
    virtual void open_element(double /*set*/, const std::string& /*number*/,
                              const std::string& /*level*/)
    {
    }
    virtual void packages_changed() {}
    // The dialog `frmopslagelement`; nothing when cancelled.
    virtual std::optional<surcharge_element_values>
    frmopslagelement(const std::string& /*item*/, bool /*nieuw*/,
                     const surcharge_element_values& /*values*/)
    {
        return std::nullopt;
    }
    // The text cell of the current line opened for editing (`sheet.startedit`).
    virtual void start_text_edit() {}
    // Before a line is added in the sheet: an open cell edit finished and, when asked,
    // the calculation module shown.
    virtual void prepare_entry(bool /*to_calculation*/) {}
    // The current layered line, folded, unfolded with its direct sub-lines shown.
    virtual void unfold_line() {}
    // The entry line opened in the number column; the column completes it.
    virtual void open_entry(const sheet_entry_values& /*values*/) {}
    // The navigation pane: shown (`initbestektree(.t.)` when off or narrow), its
    // contents tree rebuilt, its searches for a tariff and for surcharge elements.
    virtual void show_structure_pane() {}
    virtual void structure_changed() {}
    virtual void zoektarief(const std::string& /*number*/) {}
    virtual void zoekopslagelementen() {}
    // The formula dialog of the current line: `frmformuletarief2` with its variables, or
    // `frmformule` for the tie to the main item.
    virtual void formula_dialog(bool /*with_variables*/) {}
    // `testforeditobject`: false while the open cell editor cannot be closed.
    virtual bool close_cell_editor() { return true; }
    // The window's `selstart`, the key where the last line selection began.
    virtual std::string selection_start() const { return {}; }
    // The dialog `frmindexerentarieven`, modal, raising through `indexeren`.
    virtual void raise_dialog() {}
    // The dialog `frmafronding`: the option chosen (1 to 3), 0 when cancelled.
    virtual int rounding_dialog() { return 0; }
    // The dialogs `frmindexeren` and `frmeindprijs`, modal, working through
    // `indexereninschrijfprijzen` and `eindtotaalaanpassen`.
    virtual void index_dialog() {}
    virtual void final_total_dialog() {}
    // The rows put into the copy buffer `_rawcopytemp` (made anew from the document's
    // columns) and pasted into the current item as the program's own rows, the user's
    // clipboard and the surcharge setting kept; false when nothing was pasted.
    virtual bool paste_cost_lines(const std::string& /*item*/,
                                  const std::vector<cost_line>& /*lines*/)
    {
        return false;
    }
    // The central file dialog of that action: the file chosen, empty when cancelled.
    virtual std::string choose_file(int /*action*/) { return {}; }
    // The document's own file name.
    virtual std::string document_file() const { return {}; }
    // `bestek.addtussenhoofd`: the heading of a tail group, false when it was there.
    virtual bool add_heading(const std::string& /*number*/) { return false; }
    // The take-off sheet `frmmeetstaat`, modal, over the current row; the caret put back
    // afterwards.
    virtual void takeoff_sheet() {}
    // The matching dialog `frmmatch` over this window, not modal; it stays open.
    virtual void match_dialog() {}
    // Every step of the undo journal dropped: its row images no longer fit the document.
    virtual void forget_undo() {}

    // The log-in dialog `frmdrawinloggen`: "name|password", empty when cancelled.
    virtual std::string log_in(const std::string& /*name*/, const std::string& /*password*/,
                               const std::string& /*caption*/)
    {
        return {};
    }
    // The stored account of the building-cost site (`bolname`, `bolpassword`), and storing
    // it (the password in protected form).
    virtual std::pair<std::string, std::string> bol_account() const { return {}; }
    virtual void store_bol_account(const std::string& /*name*/, const std::string& /*password*/) {}
    // `oapp.doform(form)` with run-time errors ignored while it opens.
    virtual void open_form(const std::string& /*form*/) {}

    // The Edit menu and the sheet's colours after the budget was fixed or released.
    virtual void fixing_changed() {}
    // A ZSU or ZSX file read by the RAW readers into a fresh copy of the tender-schedule
    // template at `working` (path without extension), left open under its stem; false
    // when the reader refused it.
    virtual bool read_tender_schedule(const std::string& /*file*/,
                                      const std::filesystem::path& /*working*/)
    {
        return false;
    }
    // The calculation module shown.
    virtual void show_calculation() {}
    // The build-up in the work table `_rawtemp` pasted under the item the document stands
    // on (type "R", its own undo step "Plakken"); false when nothing was pasted.
    virtual bool paste_reference() { return false; }
    // The readers of outside files the window installed; none: not in this version.
    virtual outside_readers* readers() { return nullptr; }
    // A log in the text window `frmmemo` under its caption, with its save button.
    virtual void show_log(const std::string& /*text*/, const std::string& /*caption*/) {}
    // The build-up lines shown (`mychangeview("tarieven")`).
    virtual void show_build_up() {}

private:
    explorer_selection selection_;
};

class calc : public calc_interface
{
public:
    calc(xbase::session& s, std::string alias, locals& l, master_data& data,
         calc_settings settings, calc_window* window = nullptr);

    // The program's settings again, after the options changed them.
    void take_settings(calc_settings settings) { settings_ = std::move(settings); }

    using calc_interface::gettariefbedrag2;
    using calc_interface::setinschrijfbedrag;

    bool geenrecalcopslagelementen = false;

    // Unit prices (the document's tariff list, the master data, supplier and project
    // prices).
    double gettariefbedrag2(const tariff_query* query, tariff_results* results) override;
    // The unit price of the current build-up line: the tariff's price with the line's own
    // two surcharges.
    double gettariefbedrag(const tariff_query* query = nullptr,
                           tariff_results* results = nullptr) override;
    double gettariefbedrag(double calcset, std::string_view number, std::string_view level,
                           double price) override;
    // Sum of quantity x price without any of the document's surcharges over the item's
    // build-up lines (a main item's number takes its sub-items in); not rounded.
    double getkostprijs(const std::string& indicatief) override;
    // The element type when the tariff-kind table knows it, else -1.
    int bepaaltariefsoort(int tariefsoort) override;

    // Quantities of build-up lines: the production of the current line, its norm, its
    // quantity by the norm rule and its reference quantity.
    double getproductie() override;
    void setproductie(const std::string& norm) override;
    double berekenhvhtarief(std::optional<double> production, const std::string& alias,
                            std::optional<double> reference);
    double berekenhvhtarief(xbase::table& document) override;
    double getpakkhvh(xbase::table& document) override;
    double getpakkhvh(const std::string& alias);
    // The quantity of a sub-item (empty: the current row's).
    double gethvhsubpost(const std::string& sub_item = {});
    // The quantity the current line refers to (another `field` than "hoeveelhd": 0).
    double gethoeveelhd(std::string_view field, bool own_reference) override;
    // The current line's quantity again after its norm, number of norms or frame changed.
    void sethvhtarief() override;
    // After the quantity of the current build-up line was carried on: an ordinary line's
    // quantity by its norm again; in a work-package head, every letter-norm line of the
    // package, then the item's price taken over when prices follow the build-up.
    void carry_on_line(xbase::table& t);
    // A production as the line's norm text: the production decimals, no trailing zeros.
    std::string production_norm(double production) const;
    // Quantity formulas: a line's quantity under its tie to its main item; the variable
    // formulas that name a line identifier or a parameter evaluated and carried on (the
    // current line's identifier when empty); identifiers made unique after a paste.
    double berekenformule(const std::string& excelname, const std::string& formule, double old,
                          double new_quantity, double quantity) override;
    void berekenformule2(const std::string& text, bool no_repaint) override;
    void checkformules() override;
    void openformule() override { window_->formula_dialog(true); }
    void frmformuletarief2() override { window_->formula_dialog(true); }
    void frmformule() override { window_->formula_dialog(false); }
    // A quantity set on the current row of `t`, carried through the item.
    void sethoeveelheid(xbase::table& t, double old, double new_quantity,
                        const std::string& typed) override;
    void sethoeveelheid(xbase::table& t, double old, double new_quantity, const std::string& typed,
                        bool no_paint);

    // Item amounts from the build-up: one item with its sub-items, several items (a range,
    // or the items that use a tariff), and all items after the question.
    void prijsovernemen(int row, bool repaint, bool no_undo, bool after_delete) override;
    void prijsovernemenrvp(int row, bool repaint, bool no_undo, bool after_delete) override;
    void inschrijfprijzenrefresh(const std::string& first, const std::string& last, bool no_undo,
                                 const std::string& tariff, bool after_delete) override;
    bool inschrijfprijzenrefresh();
    // The item's amount stored with its unit price rounded to the document's step.
    void setinschrijfbedrag(xbase::table& document, double amount,
                            std::optional<double> price) override;
    double retrievebedrag(xbase::table& document) override;

    // The totals: incremental after one item amount changed, full with every computed
    // tail item and the VAT (and then the administration's); the administration twins.
    void recalc(double old_amount, double new_amount) override;
    void recalcall() override;
    void recalcall(bool refresh);
    void recalcadmi(double old_amount, double new_amount);
    void recalcalladmi(bool refresh);
    void recalcalladmi() override { recalcalladmi(true); }
    void setinschrijfbedragadmi(xbase::table& document, double amount) override;
    void storepercentage(xbase::table& document, double percentage) override;
    double retrievepercentage();
    // The budgets heading replaced by a new one.
    void invoegenbudget(bool no_paint = false);

    // Layered build-up: the document (or the paste buffer `_rawtemp`) put into layers; the
    // amount of the current row from its build-up, storing composite lines' prices; whether
    // the current line has lines below it; layered rows of `_rawtemp` merged into an item
    // (`append` false: only prepared, `third` the quantity above them); the layered rows of
    // `_rawtemp` made single-layer, two levels kept, the first as work packages.
    void converteernaarlagen(bool scratch) override;
    void converteernaareenlaag() override;
    double doorrekenen();
    bool istariefonderbouwd() override;
    void tarieventussenvoegen(const std::string& item, bool append, double third) override;
    // A layered line deleted with the lines below it, after the question; a single-layer
    // line exchanged with its neighbour (-1 above, 1 below) in the same work package,
    // the current record following it; false when nothing moved.
    void delelement() override;
    bool verplaatselement(int richting);

    // The document's tariff list (part "80"). A missing set is `calcset` of `locals`;
    // a free tariff (ending in "99") is never stored.
    using calc_interface::bewaartariefinbestek2;
    void bewaartariefinbestek(const std::string& number, const std::string& tekst,
                              const std::string& unit, double price) override;
    void bewaartariefinbestek(const std::string& number, const std::string& tekst,
                              const std::string& unit, double price, std::optional<double> set,
                              const std::string& level, bool change, const std::string& supplier);
    void bewaartariefinbestek2(const std::string& number, const std::string& calcset,
                               const std::string& level) override;
    void bewaartariefinbestek2(const std::string& number, const std::string& tekst,
                               const std::string& unit, double price_ex, double price,
                               double surcharge, double calcset, const std::string& level,
                               bool change) override;
    void bewaartariefinbestek2(const std::string& number, const std::string& tekst,
                               const std::string& unit, double price_ex, double price,
                               double surcharge, std::optional<double> calcset,
                               const std::string& level, bool change, const std::string& supplier);
    void settariefbedrag(xbase::table& line, double price, bool as_surcharge) override;
    void bewaartariefinproject(double set, const std::string& level, const std::string& number,
                               double price);
    void delstamregel() override;
    void tarievenlijstopschonen();
    void tariefuitstam();
    void postenbijtarief();

    // Completing a new build-up line: its work kind, ERP activity and price-index code.
    void setwerksoort(const std::string& alias) override;
    void setsapactiv(const std::string& alias, double set) override;
    int bepaalprijsindex(int code);
    // The table of tariffs of the document, one row per build-up line, written as the free
    // table `name` in `folder` and left open under that name; false (nothing written) for
    // a name that is not a plain table name.
    bool maaktabeltarievenuitbestek(const std::filesystem::path& folder, const std::string& name,
                                    bool uitgebreid = false) override;

    // Inserting tariffs, elements and work packages under an item. Lines dropped on a
    // contract variation's row are marked as the variation's (`versie_rb` "*"), so that
    // they stay out of the build-up of the item it varies.
    struct tariff_insertion
    {
        double calcset = 0;
        std::string level = "00", number, item, text;
        double quantity = 0, regelnr = 0;
        std::string wpakket, prod_norm;
        double aant_norm = 1, prod_kader = 1, hvrtarief = 0;
        bool no_paint = false;
    };
    void addfromtarieven(const std::string& calcset, const std::string& level,
                         const std::string& number, const std::string& item,
                         const std::string& text, double quantity, double regelnr,
                         const std::string& wpakket, const std::string& prod_norm,
                         double aant_norm, double prod_kader, double hvrtarief) override;
    void addfromtarieven(const tariff_insertion& insertion);
    void addfromelement(int calcset, std::string_view level, std::string_view element,
                        std::string_view item, double line, std::string_view tekst) override;
    void addmaatregelen(double set, const std::string& item, const std::string& element,
                        const std::string& target = {}, const std::string& level = "00",
                        int layer = 0, std::optional<std::string> wpakket = std::nullopt,
                        bool variation = false);

    // Lines added in the sheet: an entry line for a tariff (at the end of the current
    // work package, or as a child of the current layered line) or a work package (below
    // the item's lines); a free work package under the current item (numbered
    // after the nearest free package above, later ones moving up); an IMAG time norm
    // applied to the current tariff line (nothing for an unknown number, a message and
    // no change for another unit or a norm of 0); the unit of a time norm as items write
    // it; the element behind the current line opened in the master-data form.
    void addvrijwerkpakket() override;
    void addnieuwtarief() override;
    void addnieuwwerkpakket() override;
    void setimagtijdnorm(const std::string& number) override;
    static std::string converteenheid(const std::string& unit);
    void openelement();

    // Deleting build-up lines and saving an item's build-up as a work package.
    void deltarief() override;
    void delwerkpakket() override;
    void bewaarwerkpakket();

    // Surcharge elements: added or edited through the dialog, recomputed over item
    // ranges (the current item's number when empty) and tariff ranges, marked.
    void addopslagelement(bool nieuw) override;
    void recalcopslagelemententarief(const std::string& tariff) override;
    void recalcopslagelementen(const std::string& item = {});
    void opslagelementencheck(const std::string& item) override;
    void zoekopslagelementen();
    // The surcharge-element rows are found again from the table (after rows came in that
    // the engine did not write).
    void forget_surcharge_elements()
    {
        elements_.clear();
        elements_count_ = -1;
    }

    // Raising tariff surcharges: the dialog opened (false while the cell editor stays
    // open), its options on the current line, one raise as one undo step followed by the
    // re-pricing of every item (false, with nothing changed, when criteria are asked for
    // but none is given).
    bool indexerentarieven();
    surcharge_raise_options indexeren_opties();
    bool indexeren(const surcharge_raise& raise);
    // After the rounding step changed: the question, then the unit prices rounded or
    // the items re-priced (true), or nothing (false).
    bool frmafronding() override;
    void eenheidsprijzenafronden();
    // Every build-up line and the whole tariff list moved to one calculation set.
    void aanpassencalcset(double set);

    // Indexing tender prices: the dialog opened (false while the cell editor stays
    // open); the totals brought up to date for it; every priced item of the subtotal
    // scaled by 100 + `change` percent and its unit price rounded to the step, one undo
    // step (false, with nothing changed, at -100 %).
    bool indexereninschrijfprijzen();
    void refresh_totals();
    bool indexereninschrijfprijzen(double change);
    // Adjusting the final total: the dialog opened (false while the cell editor stays
    // open or in an agreement); the estimate brought to the total asked in at most ten
    // rounds, one undo step (false, with nothing changed, when there is nothing to do).
    bool bewerkeindprijs();
    bool eindtotaalaanpassen(const final_total_request& request);
    // The contract-sum overview after a full recomputation: group and tail lines, the
    // contract sum, budgets, VAT and the total; costs in the calculation module. The cost
    // of the items whose number begins with `prefix` (build-up without surcharges).
    std::vector<contract_sum_line> aannemingssom();
    // Outside cost data: the building-cost site (warns without an account, and warns that
    // the installation lacks the site's token maker), the cost-data library (its window
    // "frmreed" opened), a cost build-up in XML taken over as a work package of the
    // current item (empty on success, else the message), a material list read into it.
    void bol();
    void reed();
    std::string reedovernemen(const std::string& xml);
    bool invoegenmateriaallijst();
    double kostprijs(const std::string& prefix);
    // Tender forms, tender prices and reference budgets from outside, and fixing: the
    // tender form inserted from its template; the tenderers written into the form of the
    // selected table (false without a first tenderer or a form); the prices of a tender
    // schedule (a document, a ZSU or ZSX file) or the tender-price XML taken into the
    // items, one undo step (false when refused or cancelled); the build-up of every item
    // without an amount taken from a reference budget (false when refused or cancelled);
    // the budget fixed or released after the question (false when not answered yes).
    void invoegeninschrijvingsbiljet();
    bool plaatsinschrijvers() override;
    bool invoegeninschrijfstaat();
    bool invoegenreferentiebegroting();
    bool fixeren();
    // The take-off sheet of the current line (nothing while the cell editor stays open);
    // the current record is the same afterwards. What the sheet stores on the current
    // line: the sheet's XML, the total chosen, the formula and the quantity as shown. An
    // item's quantity row carries the quantity through the item and its formulas; any
    // other line takes it alone and is untied from its main item. No undo step.
    void meetstaat();
    struct takeoff_store
    {
        std::string sheet;
        int choice = 0;
        std::string formula;
        double quantity = 0;
        std::string shown;
    };
    void bewaarmeetstaat(const takeoff_store& store);

    // Matching items with reference documents: the current row moved into part 23 when
    // it is elsewhere, the dialog opened, the grid's lines redrawn.
    void matchen();

    // The currency conversion: every amount of the document and of its open administration
    // table from guilders to euros (`naar_euro`) or back, after the question, outside the
    // undo journal. It runs to its end (true) or leaves both tables and the settings as
    // they were, with a message; false too when the user says no.
    bool euroconversie(bool naar_euro);

    // The copy buffer `_rawcopytemp` completed against its source table.
    void controlekopiebuffer(bool seek, const std::string& source) override;
    // The customer surcharges per company unit into `opslagen` of `locals` and the company
    // units' tail items; the sum of the item amounts taken, 0 with the switch off.
    // `print`: on the selected table, into the print columns; `totals_only`: the bases.
    double berekenkramelopslagen(bool print = false, const std::string& prefix = {},
                                 bool totals_only = false) override;

    // The unit price on which all pricing rests, rounded to the document's price decimals.
    int price_decimals() const;

protected:
    xbase::table& document() const;
    // The item amounts spread over their budget lines by the window's administration.
    void recalcbudget();
    xbase::session& s_;
    std::string alias_;
    locals& l_;
    master_data& data_;
    calc_settings settings_;
    calc_window* window_;
    calc_window no_window_;
    // The rows whose variable formula is being evaluated, outermost first.
    std::vector<long> evaluating_;

private:
    // The amounts and totals one recomputation works on: the estimate's or the
    // administration's.
    struct ledger
    {
        const char* amount;
        const char* perc;
        double& work;
        double& tail;
        bool admin;
    };
    struct head_row
    {
        long recno;
        std::string item;
    };
    struct framework_split
    {
        long long within = 0, outside = 0, extra = 0;
    };
    ledger estimate_ledger();
    ledger administration_ledger();
    bool framework() const;
    static std::vector<head_row> main_heads(xbase::table& t, bool tail_only = false);
    // The same of the document table without a filter; in exclusive use kept until a field
    // that chooses them changes or rows come or go.
    std::vector<head_row> document_heads(xbase::table& t, bool tail_only = false);
    struct head_index
    {
        const xbase::table* table = nullptr;
        std::vector<head_row> heads;
        std::uint64_t stamp = 0;
    };
    head_index heads_;
    // Walks part 23 in item order from `key` on, visiting the rows that may be a main
    // item's head row and passing the rest of each item where its number allows. `visit`
    // gets whether the row is such a head and answers false to stop.
    static void walk_main_heads(xbase::table& t, const std::string& key,
                                const std::function<bool(bool head)>& visit);
    long long amount_of(const xbase::table& t, const ledger& L) const;
    static void set_amount(xbase::table& t, const ledger& L, long long amount);
    framework_split split_work(xbase::table& t, const std::vector<head_row>& heads,
                               const ledger& L);
    static long long framework_amount(const std::string& item, const framework_split& s,
                                      double perc);
    void contributions(xbase::table& t, const std::vector<head_row>& heads, const ledger& L,
                       long long work, long long& tail);
    int high_rate(const xbase::table& t) const;
    void recompute(xbase::table& t, const ledger& L, std::vector<head_row>& heads);
    void administration_pass(bool refresh, std::vector<head_row>& heads);
    void follow_change(xbase::table& t, const ledger& L, const std::string& item, long long old,
                       long long fresh);
    void back_calculate(xbase::table& t, double d);

    struct priced_row
    {
        long recno;
        std::string item, package;
        bool head, line;
    };
    double rounding_step() const;
    // A unit price brought to the rounding step (upwards when the document says so) and
    // to the price decimals.
    double step_rounded(double unit_price) const;
    double cost_of(const std::string& prefix, const std::string& except);
    struct final_total_pass;
    std::string head_key(const xbase::table& t, const std::string& item) const;
    void store_amount(xbase::table& caller, double amount, std::optional<double> price);
    void write_amount(xbase::table& head, double amount, double unit_price);
    bool prijsovernemen_item(bool repaint, bool no_undo, bool after_delete);
    static std::vector<std::string> items_using(xbase::table& t, const std::string& tariff);
    bool refresh_items(const std::string& first, const std::string& last, bool no_undo,
                       const std::string& tariff, bool after_delete, bool everything);
    bool refresh_single_layer(xbase::table& t, const std::vector<priced_row>& rows, bool record,
                              bool after_delete);
    bool refresh_by_item(xbase::table& t, const std::vector<priced_row>& rows, bool record,
                         bool after_delete);
    bool close_package(xbase::table& t, const std::string& item, const std::string& package,
                       long long total);
    void store_sub_item(xbase::table& t, const std::string& sub, long long total);
    std::array<std::string, 14>* company_unit(const std::string& code);
    struct layer_row
    {
        long recno;
        int level;
        long volgnr;
        int regelnr;
    };
    static std::vector<layer_row> layer_rows(xbase::table& t, const std::string& item,
                                             bool first_lines_only);
    double layered_amount(xbase::table& t, long recno, const std::vector<layer_row>& rows);
    double single_layer_amount(xbase::table& t, const std::string& item);
    void number_layers(xbase::table& t);
    void price_package_line(xbase::table& t);
    static std::pair<long, int> prepare_merge(xbase::table& temp, int level, long anchor);
    void quantities_in_buffer(xbase::table& temp, int first_level, double quantity);

    int quantity_decimals() const;
    static void hide_tabs(xbase::table& t);
    double package_production(xbase::table& t);
    static double package_quantity(xbase::table& t);
    void line_quantity_typed(xbase::table& t, double q, bool no_paint);
    void package_quantity_typed(xbase::table& t, double q, bool no_paint);
    void item_quantity_typed(xbase::table& t, double old, double q, const std::string& typed,
                             bool no_paint);
    void scale_item_amount(xbase::table& head, double old, double q, bool tail);
    void carry_quantity(xbase::table& t, double old, double q, bool main,
                        std::vector<long>& sub_items);
    void administration_quantity_typed(xbase::table& t, double old, double q, bool no_paint);

    // `texts`: the element's text and unit are read into `r` too.
    bool element_price(double set, const std::string& number, const std::string& level,
                       const std::string& supplier, double& price, tariff_results& r,
                       bool texts = true);
    // The master prices one pass asked for, by set, level, number and supplier, kept while
    // this process writes none of the master tables: a pass sees the master data as they
    // were when it first asked.
    struct element_memo
    {
        struct entry
        {
            bool found;
            double price, bedragex, opslag;
        };
        std::unordered_map<std::string, entry> entries;
        std::uint64_t stamp = 0;
    };
    element_memo* element_memo_ = nullptr;
    // Keeps the master prices from here to the end of the scope, unless an outer scope does.
    struct element_memo_scope
    {
        explicit element_memo_scope(calc& c) : c(c), outer(c.element_memo_ == nullptr)
        {
            if (outer) c.element_memo_ = &memo;
        }
        ~element_memo_scope()
        {
            if (outer) c.element_memo_ = nullptr;
        }
        element_memo_scope(const element_memo_scope&) = delete;
        element_memo_scope& operator=(const element_memo_scope&) = delete;
        calc& c;
        bool outer;
        element_memo memo;
    };
    std::uint64_t master_stamp();
    bool master_price(double set, const std::string& number, const std::string& level,
                      const std::string& supplier, double& price, tariff_results& r, bool texts);
    bool project_price(double set, const std::string& number, double& price);
    bool find_list_row(xbase::table& list, double set, const std::string& number,
                       const std::string& supplier, bool supplier_counts);
    bool find_document_tariff(xbase::table& t, const std::string& number);
    bool has_list_header(xbase::table& t);

    struct element_source;
    std::string package_code(xbase::table& t, const std::string& item,
                             const std::string& element) const;
    bool framework_refuses(const std::string& item);
    void fill_line_from_element(xbase::table& t, xbase::table* tari, const std::string& number);
    // The element table put back on the element after other look-ups moved it.
    void zoekelement_again(double set, const std::string& level, const std::string& number);
    void explode(double set, const std::string& item, const std::string& element,
                 const std::string& target, const std::string& level, int layer,
                 const std::string& wpakket, std::vector<std::string>& path, bool variation);
    void new_element_item(xbase::table& t, xbase::table& target, double set,
                          const std::string& level, const std::string& element,
                          const std::string& item, std::string_view tekst, bool found, bool import,
                          int& landing);
    void delete_rows(xbase::table& t, const std::vector<long>& rows);
    // The undo step of a deletion under its caption: the item's rows before it.
    void record_delete(const std::string& caption, const std::string& item);
    void after_line_delete(bool tariff_line, const std::string& number);
    // The item's price taken over from its build-up when prices follow it (or the document
    // is layered), with the undo journal switched off.
    void follow_build_up(bool after_delete);
    void start_entry(bool tariff);

    struct surcharge_row
    {
        long recno;
        bool tariffs;
        std::string lower, upper;
        double percentage;
        bool marked;
    };
    std::vector<long>& element_rows(xbase::table& t);
    static surcharge_row read_element(const xbase::table& t);
    double items_amount(xbase::table& t, const std::string& lower, const std::string& upper,
                        double percentage);
    double line_share(xbase::table& t);
    std::vector<long> elements_;
    long elements_count_ = -1;
    // The build-up lines that tariff ranges sum over, by tariff number when `sorted`.
    struct tariff_line
    {
        std::string code; // padded to 22
        long recno;
        bool same_code = false; // as the line before it, in a sorted index
    };
    struct tariff_line_index
    {
        std::vector<tariff_line> lines;
        bool sorted = false;
        std::uint64_t stamp = 0;
    };
    const tariff_line_index& tariff_lines(xbase::table& t);
    tariff_line_index tariff_lines_;
    std::vector<long> visiting_;
    int visit_depth_ = 0;
    // While items are priced in bulk, the items whose item-range elements wait.
    int defer_elements_ = 0;
    std::vector<std::string> pending_items_;
    void recalc_item_ranges(std::vector<std::string> items);

    struct raise_pass;
    struct currency_pass;
    long list_row_of_line(xbase::table& t);

    bool tender_prices_from_xml(const std::string& file);
    void take_schedule_prices(xbase::table& source);
    void after_schedule(long start, const std::function<bool()>& filter);
    void freeze_prices();
    struct reference_pass;
};

// The high VAT rate in percent on a day (yyyymmdd): 16 for a document of the D83 import
// (its table has `d831`), 21 from 1 October 2012, 19 before. The engine and the priced
// reports and the offer letter take it from here.
int high_vat_rate(bool d831, int yyyymmdd);

} // namespace tarnok
