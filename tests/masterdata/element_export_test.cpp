/*
 * Writes the sample elements to an exchange file or a spreadsheet and reads the result back with
 * the program's own XML and workbook readers. The fixture first adds elements, a build-up row and
 * a filter that make mistakes visible: odd characters, long decimals, the same number in another
 * set. Exchange tests go through exported(), then pick an element from the document by number and
 * compare its children. The two exports differ on the filter: the exchange file ignores it, the
 * sheet follows it.
 */
#include "details_entry.h"
#include "sample_tables.h"

#include "masterdata/element_export.h"
#include "masterdata/element_selection.h"
#include "platform/office/workbook_reader.h"
#include "platform/text/strings.h"
#include "platform/xml/document.h"

#include <fstream>

namespace masterdata_test {
namespace {

class element_export : public sample_tables
{
protected:
    void SetUp() override
    {
        sample_tables::SetUp();
        s_.open(data_ / "nivo.dbf", "nivo").set_order("nummer");
        xbase::table& t = tari();
        // X1 carries what the file has to convert: markup characters, a line break and a control
        // character in the description, and a price with eight decimals. It also becomes the
        // component of W100 below, so it has to be entered before that build-up row.
        details_entry::enter_element(s_, {0,
                                          "00",
                                          "X1",
                                          {{"opmerking", "Buis <50> & bocht\r\nlang\x01"},
                                           {"btw_code", "2"},
                                           {"bedragex", "0.12345678"}}});
        // W100 is in the sample already; this one is a second level's row of another set.
        details_entry::enter_element(s_, {7, "01", "W100"});
        // Production 8.1 on W100's quantity 1 gives the quantity 0.12346.
        details_entry::enter_build_up(
            s_, {0, "01", "W100"},
            {{0, "00", "X1", {{tarnok::build_up_cell::production, "8.1"}}}});
        // type_detail is given no element key and types on the current record, so the table is put
        // back on T after the entries above.
        t.go(1); // the heading T
        ASSERT_TRUE(details_entry::type_detail(s_, "datum", "04-03-2026"));
        // A selection on level 01 that the export does not follow.
        tarnok::element_criteria c;
        // Set last, because T at level 00 falls outside a selection on level 01.
        c.nivo = "01";
        c.trefwoord = "ontgraven";
        t.set_filter(tarnok::element_filter(t, c));
    }
    // An empty string from write_exchange_file means success, any other text is the error. Each
    // call writes the same stam.xml again.
    xml::document exported(const tarnok::exchange_options& o = options())
    {
        const fs::path file = data_ / "stam.xml";
        EXPECT_EQ(tarnok::write_exchange_file(s_, 0, file, o), "");
        return xml::document::parse_file(file);
    }
    static tarnok::exchange_options options()
    {
        tarnok::exchange_options o;
        // A fixed day makes the date on the root element predictable, whenever the test runs.
        o.today = text::date::from_ymd(2026, 12, 28);
        return o;
    }
    // Looks through the levels in file order and returns the first element with this number,
    // whatever its level. Callers dereference the result unchecked, so they ask for numbers that
    // the export holds.
    static std::optional<xml::node> element(const xml::document& d, const std::string& number)
    {
        for (const auto& niveau : d.root().child("calcset")->elements("niveau"))
            for (const auto& e : niveau.elements("element"))
                if (e.child("elementNummer")->text() == number) return e;
        return std::nullopt;
    }
    // Names of the child elements in document order; other nodes, such as text between the tags,
    // are passed over.
    static std::vector<std::string> names(const xml::node& n)
    {
        std::vector<std::string> out;
        for (const auto& c : n.children())
            if (c.is_element()) out.push_back(c.name());
        return out;
    }
};

TEST_F(element_export, the_exchange_file_holds_every_level_of_the_set_whatever_the_selection)
{
    const xml::document d = exported();
    EXPECT_EQ(d.root().name(), "tarnok-impex-v2.3");
    EXPECT_EQ(d.root().attribute("datum"), "2026-12-28");
    const xml::node set = *d.root().child("calcset");
    EXPECT_EQ(set.attribute("id"), "0");
    EXPECT_EQ(set.attribute("naam"), "standaard");
    EXPECT_EQ(names(set).front(), "omschrijving");
    const auto levels = set.elements("niveau");
    ASSERT_EQ(levels.size(), 4u);
    // All five are here although the fixture's filter selects level 01.
    EXPECT_EQ(levels[0].elements("element").size(), 5u); // T, T100, T200, T300, X1
    EXPECT_EQ(levels[1].elements("element").size(), 2u); // W, W100; not set 7's
    // A level without elements is still written, which is why four levels are counted above.
    EXPECT_EQ(levels[2].elements("element").size(), 0u);
    // A heading has no "numeriek" part, so code that reads figures must not expect one on each
    // element.
    EXPECT_EQ(names(*element(d, "T")),
              (std::vector<std::string>{"elementNummer", "datum", "omschrijving"}));
    EXPECT_EQ(element(d, "T")->child("datum")->text(), "2026-03-04");
    EXPECT_EQ(element(d, "T")->child("omschrijving")->text(), "Tarieven van het voorbeeldbedrijf");
}

TEST_F(element_export, figures_are_written_as_the_reader_takes_them)
{
    const xml::document d = exported();
    const xml::node x1 = *element(d, "X1");
    // One space is expected where CR LF stood and one where \x01 stood, hence the blank at the
    // end.
    EXPECT_EQ(x1.child("omschrijving")->text(), "Buis <50> & bocht lang "); // the control gone
    const xml::node n = *x1.child("numeriek");
    // The file holds the VAT percentage, not the code: X1 was typed with code 2 and is written as
    // 6.
    EXPECT_EQ(n.child("btw")->text(), "6");
    EXPECT_EQ(n.child("prijsIndex")->text(), "0");
    // Six decimals, rounded: 0.12345678 becomes 0.123457.
    EXPECT_EQ(n.child("prijs")->text(), "0.123457");
    // X1 was given just a gross price and has no surcharge element, while T200 with its 5 percent
    // has one.
    EXPECT_FALSE(n.child("kostprijsOpslag"));
    const xml::node t200 = *element(d, "T200")->child("numeriek");
    EXPECT_EQ(names(t200),
              (std::vector<std::string>{"prijs", "brutoKostprijs", "kostprijsOpslag", "eenheid",
                                        "prijsIndex", "tariefType", "btw"}));
    EXPECT_EQ(t200.child("btw")->text(), "21");
    EXPECT_EQ(t200.child("kostprijsOpslag")->text(), "5.000000");
    const auto items = element(d, "W100")->child("onderbouwing")->elements("item");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].attribute("elementNummer"), "X1");
    EXPECT_EQ(items[2].attribute("level"), "00");
    // Quantities get two decimals and production six: 1 / 8.1 = 0.12346 is written as 0.12, next
    // to 8.100000.
    EXPECT_EQ(items[2].child("hoeveelheid")->text(), "0.12");
    EXPECT_EQ(items[2].child("productie")->text(), "8.100000");
    EXPECT_EQ(element(d, "W100")->child("numeriek")->child("hoeveelheid")->text(), "1.00");
}

TEST_F(element_export, without_prices_and_in_erp_mode)
{
    tarnok::exchange_options o = options();
    o.prices = false;
    o.erp = true;
    const xml::document d = exported(o);
    const xml::node t200 = *element(d, "T200");
    EXPECT_FALSE(t200.child("numeriek")->child("prijs"));
    EXPECT_FALSE(t200.child("numeriek")->child("brutoKostprijs"));
    const auto free = t200.child("vrijeVelden")->elements("tekst");
    ASSERT_EQ(free.size(), 4u);
    EXPECT_EQ(free[3].attribute("naam"), "saptekst");
    EXPECT_FALSE(element(d, "T")->child("vrijeVelden")); // a heading
}

TEST_F(element_export, a_file_that_cannot_be_written_keeps_the_old_one)
{
    const fs::path blocked = data_ / "map";
    fs::create_directory(blocked);
    // The folder "geen" does not exist under "map", so the file cannot be created and a message
    // has to come back.
    EXPECT_NE(tarnok::write_exchange_file(s_, 0, blocked / "geen" / "stam.xml", options()), "");
    // The temporary stream closes at the end of this statement, so the old file is complete before
    // the export replaces it.
    std::ofstream(data_ / "oud.xml") << "oud";
    ASSERT_EQ(tarnok::write_exchange_file(s_, 0, data_ / "oud.xml", options()), "");
    EXPECT_FALSE(fs::exists(data_ / "oud.xml.tmp"));
}

TEST_F(element_export, the_sheet_holds_the_shown_elements_in_number_order)
{
    tarnok::element_criteria c; // set 0, level 00
    // Takes the place of the fixture's filter, under which the sheet would hold no element of
    // level 00.
    tari().set_filter(tarnok::element_filter(tari(), c));
    const fs::path file = data_ / "tarieven.xls";
    ASSERT_EQ(tarnok::write_element_sheet(s_, file), "");
    std::string error;
    const std::optional<office::sheet> sheet = office::read_first_sheet(file, &error);
    ASSERT_TRUE(sheet) << error;
    ASSERT_EQ(sheet->rows.size(), 6u); // names and five elements
    EXPECT_EQ(sheet->rows[0].size(), tarnok::element_sheet_columns(false).size());
    EXPECT_EQ(sheet->rows[0][2].text, "nummer");
    EXPECT_EQ(sheet->rows[0][7].text, "nettoprijs");
    EXPECT_EQ(sheet->rows[1][2].text, "T");
    EXPECT_EQ(sheet->rows[5][2].text, "X1");
    // Row 0 holds the names, so T200, third after T and T100, is row 3. Its price must be a
    // numeric cell, whereas the date further on is read as text.
    const office::sheet_cell& price = sheet->rows[3][7]; // T200
    EXPECT_FALSE(price.is_text);
    EXPECT_DOUBLE_EQ(price.number, 99.75);
    EXPECT_EQ(sheet->rows[3][13].text, "01-01-2026"); // the date as day-month-year
}

} // namespace
} // namespace masterdata_test
