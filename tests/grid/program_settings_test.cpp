// The program's settings as the sheet meets them: chosen in the options dialog, read by the
// program's settings reader and handed to the window as it opens.
#include "chosen_settings.h"
#include "columns/figure_columns_fixture.h"
#include "grid/columns/item_columns.h"
#include "written_part_rows.h"

#include <gtest/gtest.h>

namespace {

// The standard document with the sample's element T200 dropped on 010011, the master
// elements open beside it, in the calculation module.
struct settings_fixture : columns_fixture
{
    explicit settings_fixture(const chosen_settings& chosen)
    {
        open_master_tables(w);
        EXPECT_NE(drop_tariff(w.engine, w.session(), w.host.alias, "T200", "010011", 3), 0);
        w.session().select(w.host.alias);
        take_chosen_settings(w, chosen);
        tarnok::views::switch_module(l(), "CALC");
    }
    bool may_edit(const std::string& id)
    {
        at("23010011CC", 1, "T200");
        return cells->may_edit(cells->column("deel22", id));
    }
};

TEST(program_settings, a_master_element_keeps_the_amount_and_text_the_options_lock)
{
    struct lock_case
    {
        const char* why;
        std::vector<std::pair<std::string, xbase::value>> options;
        bool amount_editable, text_editable;
    };
    const lock_case cases[] = {
        {"the program's defaults lock both", {}, false, false},
        {"the amount's lock switched off", {{"IsTariefBedragNietAanpassen", false}}, true, false},
        {"the text's lock switched off", {{"IsTariefTekstNietAanpassen", false}}, false, true},
        {"both locks switched off",
         {{"IsTariefBedragNietAanpassen", false}, {"IsTariefTekstNietAanpassen", false}},
         true,
         true},
    };
    for (const lock_case& c : cases) {
        settings_fixture f({c.options});
        EXPECT_EQ(f.may_edit("postprijs"), c.amount_editable) << c.why;
        EXPECT_EQ(f.may_edit("posteenheid"), c.text_editable) << c.why;
        f.sh->berekentarief();
        EXPECT_EQ(f.sh->tariefeditbedrag, c.amount_editable) << c.why;
        EXPECT_EQ(f.sh->tariefedittekst, c.text_editable) << c.why;
    }
}

TEST(program_settings, a_calculation_lines_quantity_takes_the_decimals_the_options_give)
{
    struct decimals_case
    {
        const char* why;
        std::vector<std::pair<std::string, xbase::value>> options;
        int decimals, length;
        const char* shown;
    };
    const decimals_case cases[] = {
        {"the program's default: two", {}, 2, 10, "3,00"},
        {"three decimals chosen", {{"ishoeveelhedenonderbouwing3cijfers", true}}, 3, 11, "3,000"},
    };
    for (const decimals_case& c : cases) {
        settings_fixture f({c.options});
        f.at("23010011CC", 1, "T200");
        kolom& k = f.cells->column("deel22", "posthoeveelheid");
        EXPECT_EQ(f.cells->shown(k), c.shown) << c.why;
        f.cells->open(k);
        EXPECT_EQ(k.editdecimalen, c.decimals) << c.why;
        EXPECT_EQ(k.editlengte, c.length) << c.why;
    }
}

TEST(program_settings, a_catalogue_items_number_shows_the_deficode_choice_by_default)
{
    // The icons are written into the temp folder, which the cache folder holds.
    QTemporaryDir cache;
    setenv("XDG_CACHE_HOME", cache.path().toStdString().c_str(), 1);
    tarnok::register_item_columns(); // the item number's own column, as the program has it
    columns_fixture f;
    f.w.control().InitIcons();
    insert_catalogue_item(f.w, f.w.dir, "033000", "711020");
    take_chosen_settings(f.w, {});
    // Where the item number's cell draws its icon, left of the number.
    auto icon_frame = [&f](const char* module) {
        tarnok::views::switch_module(f.l(), module);
        f.at("2303300000", 1);
        f.sh->bestekdeel = "xx";
        f.sh->zethuidigeindeling();
        kolom& k = f.cells->column("deel22", "postnr");
        f.w.control().hdc()->fill_rect(QRect(0, 0, 1200, 60), Qt::white);
        k.edit = false;
        k.afdrukken(20);
        const int x = int(f.sh->kantlijn + k.x - 15 - f.sh->margelinks);
        return f.w.control().hdc()->image().pixel(x, 23) & 0xFFFFFF;
    };
    EXPECT_EQ(icon_frame("BSTK"), 0x808080u) << "the plus's frame";
    EXPECT_EQ(icon_frame("CALC"), 0xFFFFFFu) << "only the bestek module offers the choice";
    unsetenv("XDG_CACHE_HOME");
}

} // namespace
