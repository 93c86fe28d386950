/*
 * These tests pin how a supplier's relation is looked up by number and how a voucher run is
 * filled. The first feeds an in-memory relation table to `relation_of` and `addressee`, so
 * matching, trimming and salutation rules are checked without a database file. The second works on
 * the fixture's document and its print copy, then calls `voucher_values` with a database path for
 * which the test creates no file.
 */
#include "statement_fixture.h"

#include "document/properties_general.h"
#include "platform/access/database.h"
#include "platform/text/strings.h"
#include "print/dialog/supplier_voucher.h"

namespace tarnok {

namespace {

// A relation database read through the access layer's interface.
struct relations_table : accessdb::database
{
    // Unset means the table does not exist: `tables` then lists nothing and `read` returns
    // `nullopt`, which the last `relation_of` check relies on.
    std::optional<accessdb::table_data> blad1;
    std::vector<std::string> tables() const override
    {
        return blad1 ? std::vector<std::string>{"Blad1"} : std::vector<std::string>{};
    }
    std::optional<accessdb::table_data> read(std::string_view table) const override
    {
        if (!blad1 || text::lower(table) != "blad1") return std::nullopt;
        return blad1;
    }
};

accessdb::table_data relations(const std::vector<std::vector<std::string>>& rows)
{
    // A row's cells are matched to these columns by position, so each row needs nine values in
    // this order. There is no fax column, which the `fax` check below depends on.
    accessdb::table_data t;
    for (const char* name : {"Relatie", "naam", "ADRESREGEL", "POSTCODE", "PLAATS", "BTW_NUMMER",
                             "OMSCHRIJVI", "CNT_M_NAME", "CNT_L_NAME"})
        t.columns.push_back({name, accessdb::column_kind::text});
    t.rows = rows;
    return t;
}

} // namespace

TEST(supplier_voucher, the_one_relation_of_the_number_gives_name_addressee_and_address)
{
    relations_table db;
    db.blad1 = relations({
        {" 12 ", "Grondbedrijf De Vries", "Dorpsstraat 1", "1234 AB", "Ede", "NL001", "De heer",
         "van", "Vries  "},
        {"13", "Twee keer", "", "", "", "", "", "", ""},
        {"13", "Twee keer", "", "", "", "", "", "", ""},
        {"14", "Onbekend bv", "", "", "", "", "--", "", "Jansen"},
    });
    const auto found = relation_of(db, "12  ");
    ASSERT_TRUE(found) << "numbers compared trimmed";
    EXPECT_EQ(found->naam, "Grondbedrijf De Vries") << "column names without regard to case";
    EXPECT_EQ(found->adres, "Dorpsstraat 1");
    EXPECT_EQ(found->plaats, "Ede");
    EXPECT_EQ(found->persoon, "De heer van Vries");
    EXPECT_EQ(found->fax, "") << "a missing column reads as empty";
    // Row 14 has a last name, yet the salutation "--" alone turns the addressee into "L.S.".
    EXPECT_EQ(relation_of(db, "14")->persoon, "L.S.");
    EXPECT_FALSE(relation_of(db, "13")) << "several relations leave the supplier empty";
    EXPECT_FALSE(relation_of(db, "99")) << "no relation";
    EXPECT_FALSE(relation_of(relations_table{}, "12")) << "no table blad1";

    struct row_case
    {
        const char *salutation, *middle, *last, *shown;
    };
    for (const row_case& c :
         {row_case{"Onbekend", "", "X", "L.S."}, row_case{"L.S. ", "", "", "L.S."},
          row_case{"Mevrouw", "", "Bakker", "Mevrouw Bakker"},
          row_case{"Mevrouw ", "de ", "Boer", "Mevrouw de Boer"}})
        EXPECT_EQ(addressee(c.salutation, c.middle, c.last), c.shown) << c.salutation;
}

TEST_F(statement_fixture,
       the_voucher_takes_the_project_from_the_print_copy_and_no_file_leaves_the_supplier_empty)
{
    // The project's description and place typed on the properties' general page, stored as
    // its OK stores them, and the print copy made anew.
    xbase::table& d = s.select("doc");
    general_properties typed = read_general_properties(d, made->settings(), false);
    typed.omschrijving = "Riolering Ede  ";
    typed.projectplaats = "Ede";
    write_general(d, made->settings(), typed, false);
    // The copy must be remade after `write_general` and before `voucher_values`, or the typed
    // values would not be in it.
    copy_again();
    report_context run;
    // A recognisable old value shows whether the supplier fields were touched.
    run.nc_levnaam = "oud";
    voucher_values(folder() / "Pelgrun.mdb", "12", s, run);
    EXPECT_EQ(run.nc_projectnaam, "Riolering Ede");
    EXPECT_EQ(run.nc_projectplaats, "Ede");
    EXPECT_EQ(run.nc_contactpersoon, "") << "a missing record reads as empty";
    EXPECT_EQ(run.nc_levnaam, "oud") << "without the relation database nothing is read";
}

} // namespace tarnok
