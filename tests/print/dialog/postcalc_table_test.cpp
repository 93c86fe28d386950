#include "recording_master_data.h"
#include "statement_fixture.h"
#include "tests/print/layouts/postcalc_job.h"
#include "tests/registered_hours.h"

#include "../../calc/dropped_tariff.h"
#include "../../calc/typed_item_figures.h"
#include "../../masterdata/details_entry.h"
#include "../../plans/retyped_row.h"
#include "../../received_d83.h"
#include "../../shipped_tables.h"
#include "../../started_document.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/amounts.h"
#include "app/datafolder/temp_tables.h"
#include "calc/calc.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/calc_interface.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/master_data.h"
#include "document/typed_cells.h"
#include "masterdata/data.h"
#include "platform/text/strings.h"
#include "print/dialog/postcalc_print.h"
#include "print/dialog/postcalc_table.h"
#include "print/engine/print_job.h"
#include "print/layouts/nacalculatie_lines.h"

#include <fstream>
#include <map>
#include <stdexcept>

namespace tarnok {

namespace {

using text::date;
using xbase::value;

date jan(int day)
{
    return date::from_ymd(2026, 1, day);
}

// The sample window's calculation engine, noting the tariffs the table asks it to price
// before it prices them.
struct tariff_calc : calc
{
    using calc::calc;
    using calc::gettariefbedrag;
    double gettariefbedrag(const tariff_query* q, tariff_results* r) override
    {
        asked.push_back(q ? q->number : std::string());
        return calc::gettariefbedrag(q, r);
    }
    std::vector<std::string> asked;
};

struct work_row_seen
{
    std::string nummer, omschrijf, eenheid;
    double bedrag, werksoort, nc_aantal, nc_ehpr, nc_bedrag, id;
};

struct postcalc_table_prep : statement_fixture
{
    using statement_fixture::statement_fixture;
    postcalc_sources src;
    // The sample's own administration, its range set as the print sets it.
    admi_object* a = nullptr;
    std::unique_ptr<recording_master_data> master;
    std::unique_ptr<data> engine_master;
    std::unique_ptr<tariff_calc> engine;
    report_context run;

    void SetUp() override
    {
        statement_fixture::SetUp();
        // The sample's element table as the program opens it: T100 "Grondwerker" at 45,00
        // an hour in the standard set 0, the only active one.
        if (!s.used("tari")) s.open(folder() / "data" / "_element.dbf", "tari");
        s.get("tari").set_order("tari_n");
        master = std::make_unique<recording_master_data>(s, folder() / "data");
        a = &made->administration();
        // The window's engine on the sample, its own tariff T400 "Eigen tarief van het
        // bestek" at 50,00 an hour kept in the sample's tariff list as the reading of an
        // estimate keeps the tariffs it brings.
        engine_master = std::make_unique<data>(s, folder() / "data");
        engine = std::make_unique<tariff_calc>(s, "doc", made->settings(), *engine_master,
                                               calc_settings{});
        engine->bewaartariefinbestek("T400", "Eigen tarief van het bestek", "uur", 50);
        engine->asked.clear();
        src.ukrs_project = "P26";
        src.tarieveninbestek = 3;
        src.ukrb = folder() / "ukrb.dbf";
        src.data = master.get();
        src.calc = engine.get();
        src.temp_folder = folder();
        src.username = "jansen";
    }

    // The range the print works on: from `start` to `end`, none for the whole project.
    void range(date start, date end) { set_period_range(*a, {}, 0, start, end); }

    // The registrations stored by the day registration one after another in the order of
    // `order`, so that the program numbers them in that order.
    void registrations(std::vector<std::pair<int, typed_hours>> rows)
    {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<typed_hours> typed;
        for (const auto& [order, h] : rows)
            typed.push_back(h);
        register_hours(folder(), typed);
    }

    // employee, tariff, quantity, remark, own price, order, supplier, item, work kind, day,
    // project
    static std::pair<int, typed_hours> reg(const char* employee, const char* tariff,
                                           double quantity, const char* remark, double own_price,
                                           int order, const char* supplier = "",
                                           const char* item = "", double kind = 0, int day = 14,
                                           const char* project = "P26")
    {
        typed_hours h;
        h.project = project;
        h.employee = employee;
        h.tariff = tariff;
        h.day = jan(day);
        h.quantity = quantity;
        h.remark = remark;
        h.supplier = supplier;
        h.own_price = own_price;
        h.item = item;
        h.kind = kind;
        return {order, h};
    }

    std::vector<work_row_seen> fill()
    {
        fill_postcalc_table(s, src, o, *a, run);
        std::vector<work_row_seen> out;
        xbase::table& t = s.get("ukraw");
        for (t.go_top(); !t.eof(); t.skip()) {
            auto num = [&](const char* f) { return t.has_field(f) ? t.get(f).as_number() : 0.0; };
            out.push_back({text::rtrim(t.get("nummer").as_string()),
                           text::rtrim(t.get("omschrijf").as_string()),
                           text::rtrim(t.get("eenheid").as_string()), num("bedrag"),
                           num("werksoort"), num("nc_aantal"), num("nc_ehpr"), num("nc_bedrag"),
                           num("id")});
        }
        return out;
    }

    // The rows the registrations made: the print copy's own build-up lines bring rows of
    // their own, with nothing registered on them.
    std::vector<work_row_seen> registered()
    {
        std::vector<work_row_seen> rows = fill();
        std::erase_if(rows,
                      [](const work_row_seen& r) { return r.nc_aantal == 0 && r.nc_bedrag == 0; });
        return rows;
    }
};

} // namespace

TEST_F(postcalc_table_prep, registrations_of_a_tariff_gather_in_one_row_costed_at_its_first_price)
{
    registrations({reg("PIET", "T100", 2, "", 14.00, 12), reg("JAN", "T100", 3, "", 12.50, 11),
                   reg("KEES", "T100", 1, "", 0, 13, "", "", 0, 14, "P99"),
                   reg("JAN", "T210", 2, "Kraan~uur~80,00", 0, 14),
                   reg("JAN", "T310", 4, "Schop~st~geen getal", 0, 15),
                   reg("JAN", "T400", 1, "", 0, 16)});
    range(jan(12), jan(18));
    const auto rows = registered();
    ASSERT_EQ(rows.size(), 4u);
    // The master element's text, unit and price; the first registration's own price 12,50
    // for the summed 5 units; the last registration's id (the second stored).
    EXPECT_EQ(rows[0].nummer, "T100");
    EXPECT_EQ(rows[0].omschrijf, "Grondwerker");
    EXPECT_EQ(rows[0].eenheid, "uur");
    EXPECT_DOUBLE_EQ(rows[0].bedrag, 45);
    EXPECT_DOUBLE_EQ(rows[0].nc_aantal, 5);
    EXPECT_DOUBLE_EQ(rows[0].nc_ehpr, 12.50);
    EXPECT_DOUBLE_EQ(rows[0].nc_bedrag, 62.50);
    EXPECT_DOUBLE_EQ(rows[0].id, 2);
    // Not a master element: the remark's price, its whole text as the description, and
    // costed at the planned price without an own one.
    EXPECT_EQ(rows[1].omschrijf, "Kraan~uur~80,00");
    EXPECT_DOUBLE_EQ(rows[1].bedrag, 80);
    EXPECT_DOUBLE_EQ(rows[1].nc_bedrag, 160);
    // A price that is no number reads as 0.
    EXPECT_DOUBLE_EQ(rows[2].bedrag, 0);
    EXPECT_DOUBLE_EQ(rows[2].nc_bedrag, 0);
    // The estimate's own tariff list is asked only when the document does not take its
    // tariffs from the master data.
    EXPECT_EQ(rows[3].omschrijf, "");
    EXPECT_TRUE(engine->asked.empty());
    EXPECT_EQ(master->calls.front(), "0|00|T100");
}

TEST_F(postcalc_table_prep, the_estimates_own_tariff_describes_a_registration_without_a_remark)
{
    registrations({reg("JAN", "T400", 2, "", 0, 1), reg("JAN", "T500", 1, "", 0, 2)});
    src.tarieveninbestek = 2;
    const auto rows = registered();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].omschrijf, "Eigen tarief van het bestek");
    EXPECT_DOUBLE_EQ(rows[0].bedrag, 50);
    EXPECT_DOUBLE_EQ(rows[0].nc_bedrag, 100);
    EXPECT_EQ(rows[1].omschrijf, "");
    // The registrations are asked first, the print copy's build-up lines after them.
    ASSERT_GE(engine->asked.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(engine->asked.begin(), engine->asked.begin() + 2),
              (std::vector<std::string>{"T400", "T500"}));
}

TEST_F(postcalc_table_prep, the_range_and_the_chosen_supplier_decide_which_registrations_count)
{
    registrations({reg("JAN", "T100", 1, "", 0, 1, "L1", "", 0, 11),
                   reg("JAN", "T100", 2, "", 0, 2, "L1", "", 0, 12),
                   reg("JAN", "T100", 4, "", 0, 3, "L2", "", 0, 18),
                   reg("JAN", "T100", 8, "", 0, 4, "L1", "", 0, 19)});
    struct range_case
    {
        const char* name;
        date start, end;
        int selectie;
        const char* supplier;
        double quantity;
    };
    for (const range_case& c :
         {range_case{"week", jan(12), jan(18), 0, "", 6},
          range_case{"whole project", {}, {}, 0, "", 15},
          range_case{"supplier L1", {}, {}, 1, "L1  ", 11},
          range_case{"supplier not ticked", {}, {}, 0, "L1", 15},
          range_case{"supplier in the week", jan(12), jan(18), 1, "L2", 4}}) {
        range(c.start, c.end);
        o.nc_leverancierselectie = c.selectie;
        o.nc_leverancier = c.supplier;
        const auto rows = registered();
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(rows[0].nc_aantal, c.quantity) << c.name;
    }
}

TEST_F(postcalc_table_prep, the_key_follows_the_layout_and_the_grouping)
{
    // Employees in order: A's remark names the row when grouping on the number alone.
    registrations({reg("B", "T600", 1, "Tweede", 0, 1, "", "", 3),
                   reg("A", "T600", 2, "Eerste", 0, 2, "", "", 7),
                   reg("C", "T100", 4, "", 0, 3, "", "", 5)});
    struct key_case
    {
        const char* name;
        int afdruk, group;
        std::vector<std::string> order;
    };
    for (const key_case& c :
         {key_case{"tariffs", 1, 0, {"T100|Grondwerker", "T600|Eerste", "T600|Tweede"}},
          key_case{"tariffs on number", 1, 1, {"T100|Grondwerker", "T600|Eerste"}},
          key_case{"work kinds", 3, 0, {"T600|Tweede", "T100|Grondwerker", "T600|Eerste"}},
          key_case{
              "work kinds on number", 3, 1, {"T600|Tweede", "T100|Grondwerker", "T600|Eerste"}}}) {
        o.nc_afdruk = c.afdruk;
        o.nc_groeperenopnummer = c.group;
        std::vector<std::string> seen;
        for (const auto& r : registered())
            seen.push_back(r.nummer + "|" + r.omschrijf);
        EXPECT_EQ(seen, c.order) << c.name;
        EXPECT_EQ(text::upper(s.get("ukraw").order()), "NUMMER") << c.name;
    }
    o.nc_afdruk = 1;
    o.nc_groeperenopnummer = 1;
    EXPECT_DOUBLE_EQ(registered()[1].nc_aantal, 3);
}

TEST_F(postcalc_table_prep, items_gather_the_registered_cost_of_their_item_number)
{
    registrations({reg("JAN", "T100", 3, "", 12.50, 1, "", "000020"),
                   reg("JAN", "T100", 2, "", 0, 2, "", "000020"),
                   reg("JAN", "T210", 1, "", 7.333, 3, "", "000010"),
                   reg("JAN", "T210", 2, "", 10, 4, "", ""),
                   reg("JAN", "T210", 1, "", 5, 5, "", "")});
    o.nc_afdruk = 2;
    // A chosen supplier plays no part in the item layout.
    o.nc_leverancierselectie = 1;
    o.nc_leverancier = "L9";
    const auto rows = registered();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].nummer, "");
    EXPECT_DOUBLE_EQ(rows[0].nc_bedrag, 25);
    EXPECT_EQ(rows[1].nummer, "000010");
    EXPECT_DOUBLE_EQ(rows[1].nc_bedrag, 7.33);
    EXPECT_EQ(rows[2].nummer, "000020");
    EXPECT_DOUBLE_EQ(rows[2].nc_bedrag, 37.50);
    EXPECT_TRUE(s.get("ukraw").has_field("wsoort"));
    EXPECT_FALSE(s.get("ukraw").has_field("nivo"));
}

TEST_F(postcalc_table_prep, the_file_stays_in_the_temp_folder_and_goes_when_a_step_fails)
{
    registrations({reg("JAN", "T100", 1, "", 0, 1)});
    src.username = "../../etc/j.de vries";
    fill();
    const std::filesystem::path file = folder() / "ukrawetcjdevries.dbf";
    EXPECT_EQ(run.ukraw, file.string());
    EXPECT_TRUE(std::filesystem::exists(file));

    src.ukrb = folder() / "geen_ukrb.dbf";
    run.ukraw.clear();
    EXPECT_ANY_THROW(fill_postcalc_table(s, src, o, *a, run));
    EXPECT_FALSE(s.used("ukraw"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(run.ukraw.empty());
}

// The work table's rows as the post-calculation lines print them, each figure flush on
// the stop of its column in the layout the table was filled for.
TEST_F(postcalc_table_prep, the_lines_of_each_layout_stand_flush_on_their_stops)
{
    struct column
    {
        const char* field; // "verschil": planned less actual cost
        int stop;
    };
    struct layout_case
    {
        int layout;
        int number, description, unit; // stops
        std::vector<column> figures;
    };
    const layout_case cases[] = {
        {1, 1, 2, 3,
         {{"bedrag", 5}, {"vc_aantal", 6}, {"vc_bedrag", 7}, {"nc_ehpr", 8}, {"nc_aantal", 9},
          {"nc_bedrag", 10}, {"verschil", 11}}},
        {2, 1, 2, 3,
         {{"hoeveelhd", 5}, {"bedrag", 6}, {"vc_aantal", 7}, {"vc_bedrag", 8}, {"nc_bedrag", 9},
          {"verschil", 10}}},
        {3, 2, 3, 4,
         {{"bedrag", 6}, {"vc_aantal", 7}, {"vc_bedrag", 8}, {"nc_ehpr", 9}, {"nc_aantal", 10},
          {"nc_bedrag", 11}, {"verschil", 12}}},
    };
    // Work kind 12 typed on the text row of the sample's item 010010, whose build-up plans
    // T100, and 400 m3 of it booked; nine hours of T100 registered on the item at an own
    // price of 47,50, in work kind 12; the whole project.
    xbase::table& d = s.select("doc");
    ASSERT_TRUE(document::seek_row(d, "2301001000"));
    d.skip(1);
    document::store_work_kind(d, 12);
    made->booked("010010", date::from_ymd(2012, 10, 10), 400);
    copy_again();
    registrations({reg("JAN", "T100", 9, "", 47.50, 1, "", "010010", 12)});
    for (const layout_case& k : cases) {
        const std::string why = "layout " + std::to_string(k.layout);
        o.nc_afdruk = k.layout;
        fill();
        xbase::table& t = s.get("ukraw");
        for (t.go_top(); !t.eof() && t.get("nc_bedrag").as_number() == 0; t.skip()) {
        }
        ASSERT_FALSE(t.eof()) << why << ": the registered row";
        auto figure = [&t](const std::string& field) {
            return field == "verschil"
                       ? t.get("vc_bedrag").as_number() - t.get("nc_bedrag").as_number()
                       : t.get(field).as_number();
        };
        for (const column& c : k.figures)
            ASSERT_NE(figure(c.field), 0) << why << " " << c.field << ": a figure to place";
        postcalc_job f(k.layout);
        nacalculatieregel(f.job, t);
        const std::string number = text::rtrim(t.get("nummer").as_string());
        const std::string description = text::rtrim(t.get("omschrijf").as_string());
        ASSERT_FALSE(number.empty()) << why;
        f.expect_at(number, k.number, why);
        ASSERT_FALSE(description.empty()) << why;
        // The description's first word starts the column.
        f.expect_at(description.substr(0, description.find(' ')), k.description, why);
        f.expect_at(text::rtrim(t.get("eenheid").as_string()), k.unit, why);
        // Equal figures are told apart by their order on the line.
        std::map<std::string, int> seen;
        for (const column& c : k.figures) {
            const std::string shown = maakgetal(figure(c.field));
            f.flush(shown, c.stop, why + " " + c.field, ++seen[shown]);
        }
        EXPECT_EQ(f.word("12"), nullptr) << why << ": no work kind on a row";
        bool recorded = false;
        for (const auto& cell : f.cells.rows)
            if (cell.value == description && cell.xkolom == k.description) {
                recorded = true;
                EXPECT_EQ(cell.type, "row") << why;
            }
        EXPECT_TRUE(recorded) << why << ": recorded under the report part";
    }
    // The work-kind heading: the kind's number and the text after three blanks.
    postcalc_job heading(3);
    nacalculatieregel(heading.job, s.get("ukraw"), 1, "Grondwerk");
    heading.expect_at("12", 1, "the work kind");
    EXPECT_TRUE(heading.has_line_with("12 Grondwerk"));
    const auto* text = heading.word("Grondwerk");
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->x_min, heading.pt(heading.r.calcx(heading.r.tabs23(1)) +
                                        heading.s.gettextw("12   ")),
                0.6)
        << "three blanks after the digits";
}

// A supplier's voucher prints the registered side of a row: the work kind, the text, the
// actual unit price and quantity, the unit and the actual cost.
TEST_F(postcalc_table_prep, the_voucher_lines_print_the_registered_side)
{
    registrations({reg("JAN", "T100", 9, "", 47.50, 1, "L001", "", 12),
                   reg("JAN", "T100", 4, "", 0, 2, "L002", "", 12)});
    o.nc_afdruk = 3;
    o.nc_leverancierselectie = 1;
    o.nc_leverancier = "L001";
    const auto rows = registered();
    ASSERT_EQ(rows.size(), 1u) << "the chosen supplier's registration alone";
    xbase::table& t = s.get("ukraw");
    for (t.go_top(); !t.eof() && t.get("nc_aantal").as_number() == 0; t.skip()) {
    }
    ASSERT_FALSE(t.eof());
    for (int action : {0, 1}) {
        postcalc_job f(3, true);
        nacalculatieregel(f.job, t, action, "Grondwerk");
        const std::string why = "voucher, action " + std::to_string(action);
        f.expect_at("12", 1, why);
        f.expect_at("Grondwerker", 2, why);
        f.flush("47,50", 4, why);
        f.flush("9,00", 5, why);
        f.expect_at("uur", 6, why);
        f.flush("427,50", 8, why);
        EXPECT_EQ(f.word("Grondwerk"), nullptr) << why << ": no heading in voucher mode";
    }
}

namespace {

struct planned_prep : postcalc_table_prep
{
    // The administered sample with a site-cost item: "92" typed as a new item, and 10 % of
    // the items' total typed as its price.
    planned_prep() : postcalc_table_prep(site_cost_prices(), {{"92"}}) {}

    static std::vector<unit_price> site_cost_prices()
    {
        std::vector<unit_price> prices = sample_prices();
        prices.push_back({"929990", 10});
        return prices;
    }

    // The estimate as its window holds it, with the administration table the window makes
    // beside it: calculated on a data folder of its own, whose tariffs T800 and T900 the
    // sample's lacks.
    void SetUp() override
    {
        postcalc_table_prep::SetUp();
        src.zp_alias = "pczp";
        src.admi_alias = "pcadmi";
        src.valuta_short = "EUR";
        src.tarieveninbestek = 2;
        fixed_document_host window;
        window.alias = "raming";
        window.temporary = (folder() / "raming").string();
        window.original = (folder() / "raming.bst").string();
        const index_folders data{folder() / "data", {}};
        calculated(window, data);
        xbase::open_options exclusive;
        exclusive.mode = xbase::open_mode::exclusive;
        xbase::table& t = s.open(window.temporary + ".bst", window.alias, exclusive);
        s.select(window.alias);
        indexbst(s, data);
        document_settings ds;
        ds.data_folder = data.data;
        createadmitable(s, window, ds);
        // The quantities typed in the items' day columns; 000099 has no row.
        xbase::table& admi = s.get(window.alias + "admi");
        for (const auto& [item, day, quantity] : {std::tuple{"000010", 13, 3.0},
                                                  {"000010", 20, 5.0},
                                                  {"929990", 13, 7.0},
                                                  {"000099", 13, 7.0}})
            document::store_day_quantity(admi, {item, ""}, jan(day), quantity);
        // The print copies, as the window makes them before a print.
        xbase::copy_to(t, folder() / "ramingtmp.tmp");
        s.open(folder() / "ramingtmp.tmp", "pczp", exclusive);
        s.select("pczp");
        indexbst(s, data);
        xbase::copy_to(admi, folder() / "ramingadmitmp.tmp");
        s.open(folder() / "ramingadmitmp.tmp", "pcadmi", exclusive).replace_tags(admi.tags());
        registrations({reg("JAN", "T100", 2, "", 0, 1), reg("JAN", "T800", 1, "", 0, 2)});
    }

    // Typed in a session of its own: 000010 "Ontgraven" 10 m3 at 45,00 with T100 and T800
    // dropped on it and work package WP1 from the element list, 000020 "Aanvullen" 5 m3 with
    // T800, and the site-cost item 929990 at 200,00 with T900.
    void calculated(const fixed_document_host& window, const index_folders& index)
    {
        const std::filesystem::path own = folder() / "eigen";
        std::filesystem::create_directories(own);
        copy_shipped_tables(own, {"_element", "_koppeling", "calcsets"});
        // A stand-alone estimate as a user gets one: none of the sample's templates that the
        // new-document dialog offers is one, so it is a client's D83 bill of a section heading
        // alone, opened and started as the window starts an opened document.
        const std::filesystem::path bill_file = folder() / "raming.d83";
        const std::filesystem::path file = d83_test::received_d83(
            folder(), index.data, "raming", ".bst", [](const std::filesystem::path& bill) {
                std::ofstream(bill, std::ios::binary)
                    << "00 Straat\r\n1101\r\n12Grondwerk\r\n99\r\n";
                return bill;
            });
        ASSERT_EQ(file, std::filesystem::path(window.temporary + ".bst"));
        started_document::opened_from(file, index.data, bill_file.string());
        xbase::session c;
        xbase::open_options exclusive;
        exclusive.mode = xbase::open_mode::exclusive;
        c.open(window.temporary + ".bst", window.alias, exclusive);
        indexbst(c, index);
        c.open(own / "_element.dbf", "tari").set_order("tari_n");
        c.open(own / "_koppeling.dbf", "pm").set_order("pmn");
        c.open(own / "calcsets.dbf", "calcsets").set_order("nummer");
        for (const details_entry::element& e :
             {details_entry::element{0, "00", "T800",
                                     {{"opmerking", "Stelpost"}, {"eenheid_c", "uur"},
                                      {"bedragex", "30"}, {"bedrag", "30"}}},
              details_entry::element{0, "00", "T900",
                                     {{"opmerking", "Keet"}, {"eenheid_c", "EUR"},
                                      {"bedragex", "1"}, {"bedrag", "1"}}},
              details_entry::element{0, "01", "WP1", {{"opmerking", "Pakket"}}}})
            ASSERT_NE(details_entry::enter_element(c, e), 0) << e.number;
        c.select(window.alias);
        document_settings ds;
        ds.data_folder = own;
        fixed_document_host host = window;
        locals l(c, host, ds);
        l.Init();
        {
            typed_item_figures figures(c, window.alias, l, own);
            calc& engine = figures.engine();
            const auto drop = [&](const char* tariff, const char* item, double quantity) {
                EXPECT_NE(drop_tariff(engine, c, window.alias, tariff, item, quantity), 0)
                    << tariff << " on " << item;
            };
            const auto item = [&](const char* number, const char* text, const char* unit,
                                  double quantity, double price) {
                figures.type_new_item(number, unit, quantity, price);
                EXPECT_TRUE(
                    retype_row(c.select(window.alias), std::string("23") + number + "00", text))
                    << number;
            };
            item("000010", "Ontgraven", "m3", 10, 45);
            drop("T100", "000010", 4);
            drop("T800", "000010", 2);
            engine.addfromelement(0, "01", "WP1", "000010", 1, {});
            item("000020", "Aanvullen", "m3", 5, 0);
            drop("T800", "000020", 1);
            item("929990", "Bouwplaatskosten", "", 0, 0);
            drop("T900", "929990", 50);
            figures.type_amount("929990", 200);
        }
        c.close_all();
    }

    double planned(const std::vector<work_row_seen>& rows, const std::string& number,
                   const std::string& description)
    {
        xbase::table& t = s.get("ukraw");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("nummer").as_string()) == number &&
                text::rtrim(t.get("omschrijf").as_string()) == description)
                return t.get("vc_aantal").as_number();
        ADD_FAILURE() << number << " " << description << " has no row of " << rows.size();
        return -1;
    }
};

} // namespace

TEST_F(planned_prep, the_administered_quantities_plan_the_tariffs_of_the_items_build_up)
{
    range(jan(12), jan(18));
    const auto rows = fill();
    // T100 registered and planned alike: one row, 1,20 planned from 3 of 10 units and 4
    // hours; the work-package line plans nothing. T800's planned price 30 differs from the
    // registration's 0: a second row. The site-cost item plans nothing without a résumé.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_DOUBLE_EQ(planned(rows, "T100", "Grondwerker"), 1.20);
    EXPECT_DOUBLE_EQ(rows[0].nc_aantal, 2);
    EXPECT_DOUBLE_EQ(planned(rows, "T800", ""), 0);
    EXPECT_DOUBLE_EQ(planned(rows, "T800", "Stelpost"), 0.6);
    EXPECT_DOUBLE_EQ(planned(rows, "T900", "Keet"), 0);

    // With a résumé: 25,00 of 50 from the site-cost part 100,00 of a reference of 200,00.
    fill_postcalc_table(s, src, o, *a, run, {1000, 10});
    EXPECT_DOUBLE_EQ(planned(rows, "T900", "Keet"), 25);

    // The whole project: every dated record, and the site-cost lines' own quantity.
    range({}, {});
    fill();
    EXPECT_DOUBLE_EQ(planned(rows, "T100", "Grondwerker"), 3.20);
    EXPECT_DOUBLE_EQ(planned(rows, "T900", "Keet"), 50);
    xbase::table& t = s.get("ukraw");
    t.go_top();
    EXPECT_DOUBLE_EQ(t.get("vc_bedrag").as_number(), 144) << "3,20 at 45,00";

    // A supplier's voucher lists its registrations alone.
    o.nc_leverancierselectie = 1;
    o.nc_leverancier = "";
    EXPECT_EQ(fill().size(), 4u) << "no supplier picked";
    o.nc_leverancier = "L1";
    EXPECT_EQ(fill().size(), 0u);
}

TEST_F(planned_prep, the_revenue_of_a_period_gives_the_site_cost_lines_their_part)
{
    // Period 1 (from 1 October 2012) earned 40 m3 at 10,00; period 2 (from 29 October) 100
    // m3 more: 1.000,00 at 10 % site costs, a part of 100,00.
    made->booked("010010", date::from_ymd(2012, 10, 10), 40);
    made->booked("010010", date::from_ymd(2012, 11, 7), 100);
    print_and_fix(1);
    copy_again();
    postcalc_print p(s, made->administration(), store, o,
                     [] { return date::from_ymd(2013, 2, 5); });
    p.sources = src;
    ASSERT_TRUE(p.open("nacalculatie2"));
    p.choose_period(2);
    o.nc_termijn = 1;
    o.nc_afdruk = 1;
    for (int resume : {1, 0}) {
        o.nc_resume = resume;
        ASSERT_TRUE(p.prepare("nacalculatie2", run));
        EXPECT_DOUBLE_EQ(planned({}, "T900", "Keet"), resume ? 25 : 0) << resume;
    }
}

TEST_F(planned_prep, items_plan_their_administered_quantity_at_their_unit_price)
{
    o.nc_afdruk = 2;
    registrations({reg("JAN", "T100", 2, "", 40, 1, "", "000010"),
                   reg("JAN", "T100", 1, "", 40, 2, "", "000020")});
    range(jan(12), jan(18));
    struct item_seen
    {
        std::string nummer, omschrijf, eenheid;
        double hoeveelhd, bedrag, totaal, vc_aantal, vc_bedrag, nc_bedrag;
    };
    auto items = [this] {
        std::vector<item_seen> out;
        xbase::table& t = s.get("ukraw");
        for (t.go_top(); !t.eof(); t.skip()) {
            auto n = [&](const char* f) { return t.get(f).as_number(); };
            out.push_back({text::rtrim(t.get("nummer").as_string()),
                           text::rtrim(t.get("omschrijf").as_string()),
                           text::rtrim(t.get("eenheid").as_string()), n("hoeveelhd"), n("bedrag"),
                           n("totaal"), n("vc_aantal"), n("vc_bedrag"), n("nc_bedrag")});
        }
        return out;
    };
    fill();
    auto rows = items();
    // 000099 has no head row; every item with build-up lines has a row.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].nummer, "000010");
    EXPECT_EQ(rows[0].omschrijf, "Ontgraven");
    EXPECT_DOUBLE_EQ(rows[0].hoeveelhd, 10);
    EXPECT_DOUBLE_EQ(rows[0].bedrag, 45);
    EXPECT_DOUBLE_EQ(rows[0].totaal, 450);
    EXPECT_DOUBLE_EQ(rows[0].vc_aantal, 3);
    EXPECT_DOUBLE_EQ(rows[0].vc_bedrag, 135);
    EXPECT_DOUBLE_EQ(rows[0].nc_bedrag, 80);
    EXPECT_EQ(rows[1].omschrijf, "Aanvullen") << "a row of registrations alone gets its text";
    EXPECT_DOUBLE_EQ(rows[1].nc_bedrag, 40);
    EXPECT_EQ(rows[2].nummer, "929990");
    EXPECT_DOUBLE_EQ(rows[2].vc_bedrag, 0) << "no site-cost part without a résumé";

    fill_postcalc_table(s, src, o, *a, run, {1000, 10});
    rows = items();
    EXPECT_DOUBLE_EQ(rows[2].vc_aantal, 100);
    EXPECT_DOUBLE_EQ(rows[2].vc_bedrag, 100);

    range({}, {});
    fill();
    rows = items();
    EXPECT_DOUBLE_EQ(rows[2].vc_bedrag, 200) << "the whole project: its estimated amount";
    EXPECT_DOUBLE_EQ(rows[0].vc_aantal, 8);

    // Site costs as items of their own: administered like any tail item, in money.
    src.admi_ukakwr = 1;
    fill();
    rows = items();
    EXPECT_EQ(rows[2].eenheid, "EUR");
    EXPECT_DOUBLE_EQ(rows[2].vc_aantal, 7);
    EXPECT_DOUBLE_EQ(rows[2].vc_bedrag, 7);
    EXPECT_DOUBLE_EQ(rows[2].hoeveelhd, 200);
}

namespace {

// The sample's own print copies: the items priced by the engine, which keeps their
// estimated amounts in their rows and writes none into their texts.
struct own_document_prep : postcalc_table_prep
{
    own_document_prep() : postcalc_table_prep(planned_prep::site_cost_prices(), {{"92"}}) {}

    void SetUp() override
    {
        postcalc_table_prep::SetUp();
        src.valuta_short = "EUR";
        o.nc_afdruk = 2;
    }

    struct item_seen
    {
        double hoeveelhd, bedrag, totaal, vc_aantal, vc_bedrag;
        std::string omschrijf;
    };

    item_seen item(const std::string& number)
    {
        xbase::table& t = s.get("ukraw");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("nummer").as_string()) == number) {
                auto n = [&](const char* f) { return t.get(f).as_number(); };
                return {n("hoeveelhd"), n("bedrag"),
                        n("totaal"),    n("vc_aantal"),
                        n("vc_bedrag"), text::rtrim(t.get("omschrijf").as_string())};
            }
        ADD_FAILURE() << number << " has no row";
        return {};
    }
};

} // namespace

TEST_F(own_document_prep, items_plan_at_the_estimated_amounts_the_calculation_stored)
{
    made->booked("010010", date::from_ymd(2012, 10, 10), 40);
    made->booked("929990", date::from_ymd(2012, 10, 10), 100);
    copy_again();
    registrations({reg("JAN", "T100", 2, "", 40, 1, "", "010010")});
    range({}, {});
    fill();
    // 1250 m3 at 10,00: the unit price out of the estimated amount 12.500,00.
    const item_seen ordinary = item("010010");
    EXPECT_DOUBLE_EQ(ordinary.hoeveelhd, 1250);
    EXPECT_DOUBLE_EQ(ordinary.totaal, 12500);
    EXPECT_DOUBLE_EQ(ordinary.bedrag, 10);
    EXPECT_DOUBLE_EQ(ordinary.vc_bedrag, 400);
    EXPECT_EQ(ordinary.omschrijf, "Ontgraven van proefgrond") << "the item's text, kept as rich text";
    // The site costs, 10 % of 14.270,00: planned in money against their estimated amount.
    const item_seen site_costs = item("929990");
    EXPECT_DOUBLE_EQ(site_costs.hoeveelhd, 1427);
    EXPECT_DOUBLE_EQ(site_costs.totaal, 1427);
    EXPECT_DOUBLE_EQ(site_costs.bedrag, 1);
    EXPECT_DOUBLE_EQ(site_costs.vc_bedrag, 100);
}

} // namespace tarnok
