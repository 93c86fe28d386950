// The display figures of calculation lines, tariff-list rows and administration items,
// with a calculation engine that answers from the row.
#include "document/locals.h"
#include "grid/sheet.h"
#include "recording_window.h"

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
    QTemporaryDir dir;
    const std::string file = dir.filePath("admi.dbf").toStdString();
    const std::vector<xbase::field_def> fields = {{"post", xbase::field_type::character, 6},
                                                  {"wijziging", xbase::field_type::character, 1},
                                                  {"pdflag", xbase::field_type::character, 1},
                                                  {"datum", xbase::field_type::date},
                                                  {"hoeveelhd", xbase::field_type::numeric, 12, 3},
                                                  {"gereed", xbase::field_type::logical}};
    xbase::table::create(file, fields, xbase::table_variant::older);
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    auto admi = xbase::table::open(file, o);
    auto report = [&](const char* post, bool variation, text::date d, double q,
                      bool ready = false) {
        admi->append_blank();
        admi->set("post", post);
        admi->set("wijziging", variation ? "*" : " ");
        admi->set("pdflag", variation ? "1" : "0");
        if (!d.empty()) admi->set("datum", d);
        admi->set("hoeveelhd", q);
        admi->set("gereed", ready);
    };
    const text::date d1 = text::date::from_dmy("04-03-2024"),
                     d2 = text::date::from_dmy("11-03-2024"),
                     d3 = text::date::from_dmy("18-03-2024");
    report("010010", false, {}, 12.5, true);
    report("010010", false, d1, 3);
    report("010010", false, d2, 4);
    report("010010", false, d3, 5);
    report("010010", true, {}, 0);
    report("010010", true, d1, 100);
    ASSERT_NO_THROW(admi->add_tag({"pd", "post+pdflag+dtos(datum)"}));
    window.admi = admi.get();
    window.getlocals().fold_datum = d2;

    row({{"bestekdeel", "23"}, {"indicatief", "01001000"}, {"regelnr", 1}});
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
