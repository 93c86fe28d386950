// The display figures of calculation lines, tariff-list rows and administration items,
// with a calculation engine that answers from the row.
#include "admin/admi_object.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "grid/sheet.h"
#include "recording_window.h"
#include "tests/admin/quiet_admi_view.h"

namespace {

using tarnok::sheet;

// Unit price: the row's `prijs`; item quantity: a fixed number.
class fake_calc : public tarnok::no_calc
{
public:
    explicit fake_calc(xbase::table& t) : t(t) {}
    using no_calc::gettariefbedrag2;
    double gettariefbedrag2(const tarnok::tariff_query*, tarnok::tariff_results*) override
    {
        return t.get("prijs").as_number();
    }
    double gethoeveelhd(std::string_view, bool) override { return item_quantity; }
    xbase::table& t;
    double item_quantity = 0;
};

class found_element : public tarnok::master_data
{
public:
    bool zoekelement(tarnok::calcset_argument, std::string_view, std::string_view,
                     std::optional<bool>) override
    {
        return true;
    }
    bool zoekkoppeling(tarnok::calcset_argument, std::string_view, std::string_view) override
    {
        return false;
    }
};

class sheet_figures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.calc = &calc;
        window.getlocals().prijs_decimals = 2;
        sh = std::make_unique<sheet>(window);
    }
    long row(const std::vector<std::pair<std::string, xbase::value>>& values)
    {
        window.add_row(values);
        return window.document_table().recno();
    }

    recording_window window;
    fake_calc calc{window.document_table()};
    std::unique_ptr<sheet> sh;
};

TEST_F(sheet_figures, a_calculation_line_with_two_surcharges)
{
    calc.item_quantity = 4;
    const long line = row({{"bestekdeel", "23"},
                           {"indicatief", "010010CC"},
                           {"regelnr", 1},
                           {"tekst", "Graafmachine\r\n inzet   "},
                           {"eenheid", "uur "},
                           {"hoeveelhd", 2.0},
                           {"prijs", 100.0},
                           {"perc1", 10.0},
                           {"perc2", 5.0}});
    sh->berekentarief();
    EXPECT_EQ(window.document_table().recno(), line);
    EXPECT_DOUBLE_EQ(sh->tariefprijs, 100);
    EXPECT_NEAR(sh->tariefbedrag, 231.0, 1e-9);
    EXPECT_DOUBLE_EQ(sh->tariefdeelprijs, 57.75);
    EXPECT_EQ(sh->tarieftekst, "Graafmachine inzet");
    EXPECT_EQ(sh->tariefeenheid, "uur");
    EXPECT_TRUE(sh->tariefedittekst);
    EXPECT_TRUE(sh->tariefeditbedrag);

    calc.item_quantity = 0;
    sh->berekentarief();
    EXPECT_EQ(sh->tariefdeelprijs, 0);

    // A master-data element locks what the settings say.
    found_element element;
    window.data = &element;
    window.global.istariefbedragnietaanpassen = true;
    sh->berekentarief();
    EXPECT_FALSE(sh->tariefeditbedrag);
    EXPECT_TRUE(sh->tariefedittekst);

    // Another row of the line: no unit.
    row({{"bestekdeel", "23"},
         {"indicatief", "010010CC"},
         {"regelnr", 2},
         {"tekst", "vervolg"},
         {"eenheid", "uur"}});
    sh->berekentarief();
    EXPECT_EQ(sh->tariefeenheid, "");
    EXPECT_EQ(sh->tarieftekst, "vervolg");
}

TEST_F(sheet_figures, a_work_package_takes_its_items_quantity_when_it_has_none)
{
    struct package_case
    {
        double own, item, price;
    };
    for (auto [own, item, price] :
         {package_case{4, 0, 25}, package_case{0, 8, 12.5}, package_case{0, 0, 0}}) {
        recording_window w;
        w.getlocals().prijs_decimals = 2;
        sheet s(w);
        w.add_row({{"bestekdeel", "23"}, {"indicatief", "01001000"}, {"regelnr", 0}});
        w.add_row({{"bestekdeel", "23"},
                   {"indicatief", "01001000"},
                   {"regelnr", 1},
                   {"hoeveelhd", item}});
        w.add_row({{"bestekdeel", "23"},
                   {"indicatief", "010010CC"},
                   {"regelnr", 1},
                   {"aard_regel", "W"},
                   {"hoeveelhd", own},
                   {"calcbedrag", 100.004}});
        w.document_table().add_tag({"zp1", "bestekdeel+indicatief+str(regelnr,6,2)"});
        w.document_table().go(3);
        s.berekentarief();
        EXPECT_DOUBLE_EQ(s.tariefprijs, price) << own << " " << item;
        EXPECT_DOUBLE_EQ(s.tariefbedrag, 100);
        EXPECT_EQ(w.document_table().recno(), 3);
    }
}

TEST_F(sheet_figures, a_tariff_list_row_adds_up_its_build_up_lines)
{
    window.global.levprijzen = true;
    auto line = [&](const char* code, double set, const char* supplier, double q, double p,
                    const char* kind = "") {
        row({{"bestekdeel", "23"},
             {"indicatief", "010010CC"},
             {"regelnr", 1},
             {"hoofdcode", code},
             {"calcset", set},
             {"levnr", supplier},
             {"hoeveelhd", q},
             {"prijs", p},
             {"aard_regel", kind},
             {"perc1", 10.0}});
    };
    line("T100", 1, "L1", 2, 10);
    line("T100", 1, "L1", 3, 20);
    line("T100", 1, "L2", 5, 30);      // another supplier
    line("T100", 2, "L1", 7, 30);      // another set
    line("T1001", 1, "L1", 7, 30);     // another tariff
    line("T100", 1, "L1", 9, 30, "W"); // a work package
    // The tariff row, under a filter that hides the build-up lines.
    const long tariff = row({{"bestekdeel", "80"},
                             {"indicatief", "T1"},
                             {"wpakket", "00"},
                             {"calcset", 1.0},
                             {"levnr", "L1"}});
    xbase::table& t = window.document_table();
    t.set_filter([&t] { return t.get("bestekdeel").as_string() == "80"; });
    t.go(tariff);
    sh->tariefafprijzen = false;
    sh->berekentarief();
    EXPECT_DOUBLE_EQ(sh->tariefprijs, 5);
    EXPECT_DOUBLE_EQ(sh->tariefbedrag, 2 * 11.0 + 3 * 22.0);
    EXPECT_TRUE(sh->tariefafprijzen);
    EXPECT_EQ(t.recno(), tariff);
    EXPECT_TRUE(t.has_filter());

    // A tariff nobody uses.
    t.clear_filter();
    row({{"bestekdeel", "80"}, {"indicatief", "X9"}, {"calcset", 1.0}});
    sh->berekentarief();
    EXPECT_EQ(sh->tariefprijs, 0);
    EXPECT_EQ(sh->tariefbedrag, 0);
}

TEST_F(sheet_figures, executed_quantities_up_to_and_on_the_report_date)
{
    // The window's administration as the program writes it: the item's days, its changed
    // price and its declaration as finished, and a day of its contract variation.
    QTemporaryDir dir;
    tarnok::fixed_document_host host;
    host.alias = "_GRIDDOC1";
    host.temporary = dir.filePath("_griddoc1").toStdString();
    window.document_table().add_tag({"zp1", "bestekdeel+indicatief+IIF(versie_rb=\"*\",\"1\","
                                            "\"0\")+wpakket+hoofdcode+STR(regelnr,6,2)"});
    window.document_table().set_order("zp1");
    tarnok::document_settings settings;
    settings.data_folder = SAMPLE_DATA_DIR;
    tarnok::createadmitable(window.session(), host, settings);
    xbase::table* admi = &window.session().get(host.alias + "admi");
    const text::date d1 = text::date::from_dmy("04-03-2024"),
                     d2 = text::date::from_dmy("11-03-2024"),
                     d3 = text::date::from_dmy("18-03-2024");
    const tarnok::document::admi_item item{"010010", ""}, variation{"010010", "*"};
    tarnok::document::store_day_quantity(*admi, item, d1, 3);
    tarnok::document::store_day_quantity(*admi, item, d2, 4);
    tarnok::document::store_day_quantity(*admi, item, d3, 5);
    tarnok::document::store_changed_price(*admi, item, d1, 12.5);
    tarnok::document::store_day_quantity(*admi, variation, d1, 100);
    row({{"bestekdeel", "23"}, {"indicatief", "01001000"}, {"regelnr", 1}});
    {
        quiet_admi_view view;
        window.getlocals().fold_datum = d1;
        tarnok::admi_object administration(window.session(), host, window.getlocals(), view,
                                           settings);
        administration.setgereed();
    }
    window.admi = admi;
    window.getlocals().fold_datum = d2;

    sh->berekenverwerkt();
    EXPECT_EQ(sh->verwerktdag, 4);
    EXPECT_EQ(sh->verwerkttotaaltot, 3);
    EXPECT_EQ(sh->verwerkttotaal, 12);
    EXPECT_EQ(sh->verwerktgereed, "G");
    EXPECT_EQ(sh->verwerktprijs, 12.5);

    // The variation is looked up under "1".
    row({{"bestekdeel", "23"}, {"indicatief", "01001000"}, {"regelnr", 1}, {"versie_rb", "*"}});
    sh->berekenverwerkt();
    EXPECT_EQ(sh->verwerkttotaal, 100);
    EXPECT_EQ(sh->verwerkttotaaltot, 100);
    EXPECT_EQ(sh->verwerktdag, 0);
    EXPECT_EQ(sh->verwerktgereed, "");
    EXPECT_EQ(sh->verwerktprijs, 0);

    // Rows that do not carry the item's figures, and no table: all reset.
    row({{"bestekdeel", "23"}, {"indicatief", "01001000"}, {"regelnr", 2}});
    sh->berekenverwerkt();
    EXPECT_EQ(sh->verwerkttotaal, 0);
    window.admi = nullptr;
    sh->verwerktdag = 9;
    sh->berekenverwerkt();
    EXPECT_EQ(sh->verwerktdag, 0);
}

} // namespace
