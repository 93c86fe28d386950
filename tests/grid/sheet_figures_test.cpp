// The display figures of work packages, further rows of lines and administration items
// (those of calculation lines and tariff-list rows, which the engine works out, are
// tested on the column tests' document with the window's real engine).
#include "admin/admi_object.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/typed_item.h"
#include "grid/sheet.h"
#include "recording_window.h"
#include "tests/admin/quiet_admi_view.h"
#include "window/editor/line_rows.h"

namespace {

using tarnok::sheet;

class sheet_figures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.getlocals().prijs_decimals = 2;
        sh = std::make_unique<sheet>(window);
    }
    long row(const std::vector<std::pair<std::string, xbase::value>>& values)
    {
        window.add_row(values);
        return window.document_table().recno();
    }

    recording_window window;
    std::unique_ptr<sheet> sh;
};

// A further row of a calculation line asks the engine nothing: it shows its own text on
// one line and no unit.
TEST_F(sheet_figures, a_further_row_of_a_line_shows_its_text_without_breaks_and_no_unit)
{
    row({{"bestekdeel", "23"},
         {"indicatief", "010010CC"},
         {"regelnr", 2},
         {"tekst", "Graafmachine\r\n inzet   "},
         {"eenheid", "uur"}});
    sh->tariefeenheid = "uur";
    sh->berekentarief();
    EXPECT_EQ(sh->tarieftekst, "Graafmachine inzet");
    EXPECT_EQ(sh->tariefeenheid, "");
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
    // Item 010010 typed into the item-number column, its contract variation added, and a
    // second text row of the item as Enter in its text adds one.
    xbase::table& t = window.document_table();
    tarnok::document::write_new_item(t, "010010", "");
    tarnok::document::write_variation_item(t, "010010", "");
    const auto text_row = [&](bool varied, double line) {
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("indicatief").as_string() == "01001000" &&
                t.get("regelnr").as_number() == line &&
                (t.get("versie_rb").as_string() == "*") == varied)
                return t.recno();
        ADD_FAILURE() << "no line " << line << " of 010010";
        return 0L;
    };
    const long item_text = text_row(false, 1);
    tarnok::line_rows::regelinvoegen(t, 1, false);
    t.go(item_text);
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
    t.go(text_row(true, 1));
    sh->berekenverwerkt();
    EXPECT_EQ(sh->verwerkttotaal, 100);
    EXPECT_EQ(sh->verwerkttotaaltot, 100);
    EXPECT_EQ(sh->verwerktdag, 0);
    EXPECT_EQ(sh->verwerktgereed, "");
    EXPECT_EQ(sh->verwerktprijs, 0);

    // Rows that do not carry the item's figures, and no table: all reset.
    t.go(text_row(false, 2));
    sh->berekenverwerkt();
    EXPECT_EQ(sh->verwerkttotaal, 0);
    window.admi = nullptr;
    sh->verwerktdag = 9;
    sh->berekenverwerkt();
    EXPECT_EQ(sh->verwerktdag, 0);
}

} // namespace
