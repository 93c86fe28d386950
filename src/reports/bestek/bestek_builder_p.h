#pragma once
// The stages of `bstk_bestek` over one selection: the selection of the print copy, the
// estimate's amounts, the line loop and the appendices, sharing the state of one pass.

#include "print/engine/print_host.h"
#include "print/engine/print_rows.h"
#include "print/layouts/calculatie_totals.h"
#include "reports/bestek/bestek_print.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace xbase {
class table;
}

namespace tarnok {

class calc_interface;
class rawprint;
class vsview;
struct settings;

// A document row as the builders read it: the print row and the fields only the
// selection reads.
struct bestek_copy_row
{
    print_row p;
    int defisel = 0;
    std::string sapbo, sapqual, sapdisp;
    // The tariff's level and supplier, for the calculation reports' price lookup, and
    // its tariff kind and cost type, for the coverage overview.
    std::string nivo, levnr;
    double tsoort = 0, kostentype = 0;
    // A build-up line's place in its item's tree of a layered calculation.
    double volgnr = 0;
    // The price index and ERP activity, for the tariff overviews.
    double prijsindex = 0;
    std::string sapactiv;
    // The ERP article, contract and a tariff's validity dates, for the ERP budget list.
    std::string sapartikel, contractnr, begindatum, einddatum;
};

// The live rows of the job's document table in its main order, read once per pass; the
// table's record, order and filter are as before afterwards.
struct document_copy
{
    std::vector<bestek_copy_row> rows;
    int indicatief_width = 8, defi_inh_width = 2;
    bool has_postext = false, has_insbedrag = false, has_d831 = false, has_sapdisp = false;
    std::string besteksoort; // `opmaakcode` and `aard_regel` of settings record "0010"
};
document_copy read_document(const print_job& job);
// The same of a table of the document's structure (a scratch copy), from its current
// area: its filter cleared, its order `zp1` when it has the tag.
void read_rows(xbase::table& t, document_copy& doc);
// `addaanwijzingen` of the window's `bestek` on a scratch copy of `rows` (rows of the
// job's document): the instruction rows among them made again from the catalogue. The
// rows come back in the main order; a new instruction row has no document record.
// Without a `bestek` the rows stay as they are.
void fetch_instructions(const print_job& job, std::vector<bestek_copy_row>& rows);
// A table file in the temp folder under a name no other print shares.
std::filesystem::path scratch_file(const std::string& prefix);

// The parts of `indicatief`: item number (6), its sixth character, the position code.
std::string item_number(const print_row& r);
std::string sixth(const print_row& r);
std::string position(const print_row& r);
// The item number without trailing blanks, and its length.
std::string trimmed_number(const print_row& r);
// The first text line of an item or heading (part "23", line 1, position "00").
bool first_text_line(const print_row& r);
// That first text line of a main item (sixth character "0").
bool main_item_line(const print_row& r);
// Rows in the document's main order `zp1`, stable for equal keys.
void sort_main_order(std::vector<print_row>& rows);
// The print rows of a selection, with the copy's widths and fields.
void load_print_rows(print_rows& target, const std::vector<bestek_copy_row>& rows,
                     const document_copy& doc);

// Asks the engine on the document record a print row was made from (the document table
// selected on it, everything put back afterwards); `no_calc` answers without a window.
double ask_engine(const print_job& job, long recno,
                  const std::function<double(calc_interface&)>& f);
calc_interface& engine_of(const print_job& job);

// `geentoeslagen` of the engine for the span of a call, cleared on every path.
class without_surcharges
{
public:
    explicit without_surcharges(calc_interface& c);
    ~without_surcharges();
    without_surcharges(const without_surcharges&) = delete;
    without_surcharges& operator=(const without_surcharges&) = delete;

private:
    calc_interface& c_;
};

// `calccontrole` over the job's print rows: with `llzelf` and `c_tarieven` 0 it lends the
// document's calculation lines for the check and takes them away again on every path.
void calccontrole(print_job& job, const document_copy& doc, bool llzelf);
// `haalinschrijvers`: the tenderers A, B and C into the job's options.
void haalinschrijvers(print_job& job, const document_copy& doc);

// `voegtussenhoofdentoe`: from catalogue year 2015 the headings of the tail items 92, 93
// and 94 joined to the tender schedule's rows, in their order.
void voegtussenhoofdentoe(print_rows& rows, int s_versie);
// Within and outside the framework (`s_totaalbinnen`, `s_totaalbuiten`): the amounts of
// the main items before the tail by their `inraam`.
std::pair<double, double> framework_totals(print_job& job, print_rows& rows);
// The tender schedule of the tender documents behind what the job holds (a new page first
// when `earlier`), priced in the calculation module.
void inschrijfstaat_print(print_job& job, const document_copy& doc, bool earlier,
                          double fontsize23);

class bestek_builder
{
public:
    bestek_builder(print_job& job, page_totals& totals, bestek_window_state& window,
                   bool llnewpage, std::string selectie);
    bool run();

private:
    // The selection and its preparation.
    void set_up();
    void select_bestek();
    void select_estimate();
    void business_unit_selection();
    void prepare();
    // The estimate's amounts before printing.
    void estimate_amounts();
    void spread_vat();
    void spread_tail();
    void erp_surcharges();
    double item_amount(std::size_t line);
    void store_amount(std::size_t line, double amount, bool quantity_too = false);
    double rounded_to_price(std::size_t line, double amount) const;
    bool counted_line(const print_row& r) const;
    // The line loop and its parts.
    void line_loop();
    bool page_control(std::size_t i);
    void print_row_at(std::size_t i);
    void estimate_item_row(std::size_t i);
    void buildup_costs(std::size_t i, double amount);
    void heading_total(std::size_t i);
    bool widow_break(std::size_t i);
    void after_row(std::size_t i);
    void tender_sum_block(bool signature, const std::string& selection);
    void contents_entry(const std::string& label);
    void blank_line(double lines = 1);
    void set_part_font(const std::string& part);
    // The appendices and the contents.
    void appendices();
    void tender_schedule();
    void contribution_form();
    void contents();
    // A new page with the header of `header`, then every row through the form printer.
    void form_pages(const std::string& header);
    void load_selection(const std::function<bool(const bestek_copy_row&)>& keep);

    print_job& job_;
    page_totals& totals_;
    bestek_window_state& window_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    print_document_values v_;
    locals* locals_;
    bool llnewpage_;
    std::string selectie_;
    document_copy doc_;
    std::vector<bestek_copy_row> rows_;
    bool estimate_ = false, notice_ = false, calc_only_ = false, vorad_ = false;
    double fontsize23_ = 9;
    bool result_ = false;

    // Running values of the estimate.
    double tender_total_ = 0, cost_total_ = 0, vat_total_ = 0;
    double surcharges_ = 0, material_ = 0;
    vat_bases vat_;
    int high_rate_ = 21;

    // The loop's state.
    std::string part_;
    bool first_line_ = false, page_start_ = false;
    bool first_tail_ = true, first_budget_ = true, sum_printed_ = false;
    std::string item_, main_item_;
    double main_price_ = 0, item_quantity_ = 0;
    double main_tariff_cost_ = 0, main_package_cost_ = 0, tariff_cost_ = 0, package_cost_ = 0;
    bool buildup_head_ = false;
    std::string heading_, previous_item_;
    // The amounts of the main items' first lines, by row, for the heading totals.
    std::map<std::size_t, double> item_amounts_;
};

} // namespace tarnok
