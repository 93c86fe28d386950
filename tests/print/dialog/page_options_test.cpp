// The page options of the three layout families: their start values without stored
// values, reading stored values back, and what storing them leaves for the next print.

#include "print/dialog/page_options.h"
#include "print/engine/settings.h"
#include "tests/print/dialog/dialog_doubles.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// Family 1 takes both the name and the size 10 from here, while families 2 and 3 start at size 8,
// so the start values show which source the size came from.
const document_fonts window_fonts{"Courier New", 10, 12};

TEST(page_options, start_values_of_each_family_with_an_empty_store)
{
    struct start
    {
        int family;
        int datum, tijd, nvan;
        std::string font;
        double size;
        std::string manual;
    };
    const start cases[] = {
        {1, 0, 0, 0, "Courier New", 10, "Voor bestek:"},
        {2, 1, 0, 1, "Courier New", 8, "Handmatig ingevoerd:"},
        {3, 1, 0, 1, "Courier New", 8, "Handmatig ingevoerd:"},
    };
    // The store and the settings are made anew for each family, so no value of one case can reach
    // the next.
    for (const start& c : cases) {
        SCOPED_TRACE(c.family);
        memory_store store;
        settings o;
        // The last argument is the clock as four digits. Loading passes it on unchanged as
        // printtijd; the colon is only put in when the options are saved.
        const layout_controls shown = initopmaak(o, c.family, "", store, window_fonts, "1432");
        EXPECT_EQ(o.isdatumafdrukken, c.datum);
        EXPECT_EQ(o.istijdafdrukken, c.tijd);
        EXPECT_EQ(o.ispaginanr1van, c.nvan);
        EXPECT_EQ(o.fontname, c.font);
        EXPECT_EQ(o.fontgrootte, c.size);
        EXPECT_EQ(o.dubbelzijdig, 0) << "the class starts double-sided; the dialog does not";
        EXPECT_EQ(o.margeboven, 1.3);
        EXPECT_EQ(o.margelinks, 1);
        EXPECT_EQ(o.printlogo, 0);
        EXPECT_EQ(o.printtijd, "1432");
        // The controls shown are complementary: families 2 and 3 offer the font, family 1 offers
        // the rule under the header instead.
        EXPECT_EQ(shown.font_shown, c.family != 1);
        EXPECT_EQ(shown.streep_shown, c.family == 1);
        EXPECT_EQ(shown.manual_last_page, c.manual);
        EXPECT_TRUE(store.values.empty()) << "loading stores nothing";
    }
}

TEST(page_options, stored_values_are_read_under_the_familys_keys_and_group)
{
    memory_store store;
    // Family 2 starts with the date on, so this stored 0 can only come back if the prefixed key
    // was really read. The unprefixed key below holds the opposite value and would give 1.
    store.set("a_IsDatumAfdrukken", "algemeen", "0.0000");
    store.set("a_afdrukfontnaam", "algemeen", "Arial");
    store.set("a_afdrukfontgrootte", "algemeen", "11.0000");
    store.set("IsDatumAfdrukken", "algemeen", "1.0000");
    // The margins have no family prefix: family 2 reads them here and family 1 reads them below.
    // Only the group keeps them apart.
    store.set("MargeBoven", "algemeen", "2.5000");
    store.set("MargeOnder", "algemeen", "1,7"); // not a number as the store keeps them
    store.set("MargeLinks", "set B", "3.0000");
    store.set("landscape", "set B", "1.0000");

    settings admi;
    initopmaak(admi, 2, "algemeen", store, window_fonts, "0800");
    EXPECT_EQ(admi.isdatumafdrukken, 0) << "family 2 reads its own key";
    EXPECT_EQ(admi.fontname, "Arial");
    EXPECT_EQ(admi.fontgrootte, 11);
    EXPECT_EQ(admi.margeboven, 2.5);
    EXPECT_EQ(admi.margeonder, 1.3) << "a text that is no number gives the default";
    EXPECT_EQ(admi.margelinks, 1) << "another group's margin is not this one";

    // Group "algemeen" holds a 1 under family 1's date key, so the 0 expected here also shows that
    // a missing value does not fall back to another group.
    settings family_one;
    initopmaak(family_one, 1, "set B", store, window_fonts, "0800");
    EXPECT_EQ(family_one.margelinks, 3);
    EXPECT_EQ(family_one.landscape, 1);
    EXPECT_EQ(family_one.isdatumafdrukken, 0) << "in its own group nothing was stored";
    EXPECT_EQ(family_one.fontname, "Courier New") << "family 1 never keeps its font";
}

TEST(page_options, the_logo_prints_only_with_a_stored_file_name)
{
    struct logo_case
    {
        const char* why;
        const char* file;
        const char* printlogo;
        int expected;
    };
    // A missing switch counts as on once there is a file, but a switch that is on cannot make up
    // for a missing file.
    const logo_case cases[] = {
        {"a file and no switch stored", "C:\\logo.bmp", "", 1},
        {"a file with the switch off", "C:\\logo.bmp", "0.0000", 0},
        {"no file, switch on", "", "1.0000", 0},
    };
    for (const logo_case& c : cases) {
        SCOPED_TRACE(c.why);
        memory_store store;
        // A key is set only when the case has a text for it, so "not stored" is tested as a key
        // that is absent, not as one with a blank value.
        if (*c.file) store.set("LogoBestandnaam", "algemeen", c.file);
        if (*c.printlogo) store.set("PrintLogo", "algemeen", c.printlogo);
        settings o;
        initopmaak(o, 1, "", store, window_fonts, "0800");
        EXPECT_EQ(o.printlogo, c.expected);
    }
}

TEST(page_options, storing_writes_numbers_with_a_point_and_reads_them_back)
{
    memory_store store;
    settings o;
    initopmaak(o, 2, "", store, window_fonts, "0905");
    o.margeboven = 1.3;
    o.margelinks = 2.25;
    o.fontgrootte = 0;
    o.istijdafdrukken = 1;
    // Saving also changes the settings it is given: the size 0 becomes 9 in o as well as in the
    // store, and printtijd goes from "0905" to " 09:05", with the leading blank that separates it
    // from the date.
    saveopmaak(o, 2, "", store);
    EXPECT_EQ(store.at("MargeBoven"), "1.3000");
    EXPECT_EQ(store.at("MargeLinks"), "2.2500");
    EXPECT_EQ(store.at("a_afdrukfontgrootte"), "9.0000") << "a size of 0 is stored as 9";
    EXPECT_EQ(o.fontgrootte, 9);
    EXPECT_EQ(store.at("streepkopregels"), "(none)") << "family 2 keeps no rule";
    EXPECT_EQ(o.printtijd, " 09:05") << "the time prints after the date";

    // A fresh settings object with another clock time shows that the values come from the store
    // and not from what o still holds.
    settings again;
    initopmaak(again, 2, "", store, window_fonts, "1000");
    EXPECT_EQ(again.margeboven, 1.3);
    EXPECT_EQ(again.margelinks, 2.25);
    EXPECT_EQ(again.istijdafdrukken, 1);

    settings untimed;
    initopmaak(untimed, 1, "", store, window_fonts, "0905");
    untimed.istijdafdrukken = 0;
    saveopmaak(untimed, 1, "", store);
    EXPECT_EQ(untimed.printtijd, "") << "without the time option nothing follows the date";
}

TEST(page_options,
     a_calculation_report_sets_the_date_and_numbering_the_next_bestek_starts_with)
{
    memory_store store;
    settings report;
    initopmaak(report, 3, "", store, window_fonts, "0800");
    ASSERT_EQ(report.isdatumafdrukken, 1);
    ASSERT_EQ(report.ispaginanr1van, 1);
    // Family 3 writes its own prefixed date key and also the date and numbering values that family
    // 1 reads. Family 1 starts both at 0 on an empty store, so the 1s below can only come from
    // this save.
    saveopmaak(report, 3, "", store);
    EXPECT_EQ(store.at("c_IsDatumAfdrukken"), "1.0000");

    settings family_one;
    initopmaak(family_one, 1, "", store, window_fonts, "0800");
    EXPECT_EQ(family_one.isdatumafdrukken, 1);
    EXPECT_EQ(family_one.ispaginanr1van, 1);
    EXPECT_EQ(family_one.istijdafdrukken, 0) << "the time has a key per family";

    // What the report passes on stays within its group: "Optieset 2" still gives family 1's start
    // value.
    settings other_group;
    initopmaak(other_group, 1, "Optieset 2", store, window_fonts, "0800");
    EXPECT_EQ(other_group.isdatumafdrukken, 0);
}

TEST(page_options, numbers_as_the_store_keeps_them)
{
    EXPECT_EQ(stored_number(1.3), "1.3000");
    EXPECT_EQ(stored_number(0), "0.0000");
    // The second argument is what comes back for an unreadable text; 7 occurs in none of the
    // texts, so a default cannot be mistaken for a number read.
    EXPECT_EQ(read_number("1.3000", 7), 1.3);
    EXPECT_EQ(read_number(" 2 ", 7), 2);
    // The whole text has to be a number: "1.3cm" gives 7, not the 1.3 it begins with. Blanks
    // around a number are accepted, as " 2 " shows.
    for (const char* bad : {"", "1,3", "abc", "1.3cm"})
        EXPECT_EQ(read_number(bad, 7), 7) << bad;
}

} // namespace
} // namespace tarnok
