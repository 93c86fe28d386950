// The display figures of work packages, further rows of lines and administration items
// (those of calculation lines and tariff-list rows, which the engine works out, are
// tested on the column tests' document with the window's real engine).
#include "../calc/typed_item_figures.h"
#include "../document/calculation_properties_ok.h"
#include "admin/admi_object.h"
#include "admin/day_report.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/locals.h"
#include "document/typed_item.h"
#include "dropped_package.h"
#include "grid/sheet.h"
#include "masterdata/data.h"
#include "platform/text/strings.h"
#include "recording_window.h"
#include "tests/admin/quiet_admi_view.h"
#include "window/editor/line_rows.h"

namespace {

using tarnok::sheet;

class sheet_figures : public ::testing::Test
{
protected:
    void SetUp() override { sh = std::make_unique<sheet>(window); }
    // Item 010010 typed into the item-number column of a new bestek and the sample's work
    // package W100 dropped on it.
    static xbase::table& package_on_item(recording_window& w, const QTemporaryDir& folder)
    {
        xbase::table& t = w.document_table();
        tarnok::document::write_new_item(t, "010010", "");
        drop_package(w.session(), w.host(), w.getlocals(), folder.path().toStdString(), "010010");
        return w.document_table();
    }
    xbase::table& package_on_item()
    {
        xbase::table& t = package_on_item(window, folder);
        engine = std::make_unique<tarnok::typed_item_figures>(
            window.session(), window.host().name(), window.getlocals(),
            std::filesystem::path(folder.path().toStdString()));
        window.calc = &engine->engine();
        return t;
    }
    // The package's line of 010010 with that main code ("": the package's own line).
    static long content_line(recording_window& w, const std::string& code)
    {
        xbase::table& t = w.document_table();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "010010CC" &&
                text::rtrim(t.get("hoofdcode").as_string()) == code &&
                t.get("regelnr").as_number() == 1)
                return t.recno();
        ADD_FAILURE() << "no line " << code << " under 010010";
        return 0;
    }
    long content_line(const std::string& code) { return content_line(window, code); }

    QTemporaryDir folder;
    recording_window window{new_document_of{}};
    std::unique_ptr<tarnok::typed_item_figures> engine;
    std::unique_ptr<sheet> sh;
};

// A calculation line shows its text, which the drop stores with its line break, on one
// line; a further row of the line asks the engine nothing and shows no unit.
TEST_F(sheet_figures, a_line_shows_its_text_without_breaks_and_a_further_row_no_unit)
{
    // W100 dropped on item 010010; Enter in its tariff line T100 adds the line's row 2.
    xbase::table& t = package_on_item();
    const long line = content_line("T100");
    ASSERT_NE(t.get("tekst").as_string().find('\r'), std::string::npos);
    sh->berekentarief();
    EXPECT_EQ(sh->tarieftekst, "Grondwerker");
    EXPECT_EQ(sh->tariefeenheid, "uur");
    EXPECT_EQ(sh->tariefprijs, 45);

    tarnok::line_rows::regelinvoegen(t, 1, false);
    t.go(line);
    t.skip();
    ASSERT_EQ(t.get("regelnr").as_number(), 2);
    ASSERT_EQ(text::rtrim(t.get("hoofdcode").as_string()), "T100");
    sh->tariefprijs = -1;
    sh->berekentarief();
    EXPECT_EQ(sh->tarieftekst, "");
    EXPECT_EQ(sh->tariefeenheid, "");
    EXPECT_EQ(sh->tariefprijs, -1) << "the engine was asked the line's tariff";
}

TEST_F(sheet_figures, a_work_package_takes_its_items_quantity_when_it_has_none)
{
    // W100 dropped on 010010, the item's quantity and the package's own typed or not, then
    // T100 2 uur at 45 and T200 1.5 uur at 99.75 typed into its contents: the package
    // amounts to 239.63 (to the cent).
    struct package_case
    {
        const char* reason;
        double own, item, price;
    };
    const package_case cases[] = {
        {"its own quantity", 4, 8, 59.91},
        {"the item's quantity", 0, 8, 29.95},
        {"no quantity at all", 0, 0, 0},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        recording_window w{new_document_of{}};
        xbase::table& t = package_on_item(w, folder);
        const std::filesystem::path data_folder = folder.path().toStdString();
        tarnok::typed_item_figures typed(w.session(), w.host().name(), w.getlocals(), data_folder);
        tarnok::data master(w.session(), data_folder);
        // The build-up's amounts follow their lines: chosen in the calculation properties.
        calculation_properties_ok(t, w.getlocals(), typed.engine(), master,
                                  w.host().originalfilename(),
                                  [](tarnok::calculation_properties& p) { p.iscalcauto = 2; });
        w.session().select(w.host().name());
        if (c.item != 0) typed.type_quantity("010010", c.item);
        const auto type_line = [&](long record, double q) {
            t.go(record);
            typed.engine().sethoeveelheid(t, t.get("hoeveelhd").as_number(), q, {});
            w.session().select(w.host().name());
        };
        const long package = content_line(w, "");
        if (c.own != 0) type_line(package, c.own);
        type_line(content_line(w, "T100"), 2);
        type_line(content_line(w, "T200"), 1.5);
        t.go(package);
        ASSERT_EQ(text::rtrim(t.get("aard_regel").as_string()), "W") << c.reason;
        ASSERT_DOUBLE_EQ(t.get("calcbedrag").as_number(), 239.63) << c.reason;
        sheet s(w);
        s.berekentarief();
        EXPECT_DOUBLE_EQ(s.tariefprijs, c.price) << c.reason;
        EXPECT_DOUBLE_EQ(s.tariefbedrag, 239.63) << c.reason;
        EXPECT_EQ(t.recno(), package) << c.reason;
    }
}

TEST_F(sheet_figures, executed_quantities_up_to_and_on_the_report_date)
{
    // The window's administration as the program writes it beside the window's working
    // copy, where the window finds it: the item's days, its changed price and its
    // declaration as finished, and a day of its contract variation.
    tarnok::document_host& host = window.host();
    tarnok::document_settings settings;
    settings.data_folder = SAMPLE_DATA_DIR;
    tarnok::createadmitable(window.session(), host, settings);
    xbase::table* admi = &window.session().get(host.name() + "admi");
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
        // Each report day as the report window's OK leaves it, with nothing typed.
        quiet_admi_view view;
        tarnok::admi_object administration(window.session(), host, window.getlocals(), view,
                                           settings);
        const auto reported = [&](text::date d) {
            tarnok::confirm_report(window.getlocals(), *admi, d, {}, [&](text::date on) {
                return administration.istermijnlocked(on.dtos(), "notalk");
            });
            window.session().select(host.name());
        };
        reported(d1);
        t.go(item_text);
        administration.setgereed();
        reported(d2);
        t.go(item_text);
    }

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

    // Rows that do not carry the item's figures, and the administration closed: all reset.
    t.go(text_row(false, 2));
    sh->berekenverwerkt();
    EXPECT_EQ(sh->verwerkttotaal, 0);
    t.go(item_text);
    window.session().close(host.name() + "admi");
    window.session().select(host.name());
    sh->verwerktdag = 9;
    sh->berekenverwerkt();
    EXPECT_EQ(sh->verwerktdag, 0);
}

} // namespace
