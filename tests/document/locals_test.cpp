/*
 * Tests how a document's settings are read from its table and written back. `Init` fills a
 * `locals` object from the settings rows and `save` writes such rows from the object, so many
 * tests save one object and compare it with a second one made by `init()`. Rows are found by a key
 * of `bestekdeel` followed by `indicatief`, such as "03" and "000081" for "03000081". The fixture
 * shares one session, host and settings, and loops over cases close the tables before laying the
 * next document. The last tests add the administration companion and the company units.
 */
#include "document_fixture.h"

#include "../calc/dropped_tariff.h"
#include "../calc/typed_item_figures.h"

#include "admin/admi_object.h"
#include "admin/properties.h"
#include "app/datafolder/index_rebuild.h"
#include "calc/calc.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/locals.h"
#include "document/properties_calculation.h"
#include "document/properties_lists.h"
#include "document/typed_cells.h"
#include "masterdata/data.h"
#include "platform/text/strings.h"
#include "tests/admin/quiet_admi_view.h"
#include "tests/admin/window_properties.h"
#include "tests/app/program/catalogue_items.h"

#include <functional>

namespace document_test {
namespace {

using fields_t = std::vector<xbase::field_def>;
using row_t = std::map<std::string, value>;

// The part and line are written into `more` last, so they win over entries of the same name there.
// `more` is a copy, which leaves the caller's map unchanged.
row_t settings_row(const std::string& part, const std::string& line, row_t more = {})
{
    more["bestekdeel"] = part;
    more["indicatief"] = line;
    return more;
}

// Text at fixed positions: pairs of (position, text).
std::string at_positions(const std::vector<std::pair<int, std::string>>& parts)
{
    // Positions count from 1 and must ascend, since each part is appended after padding. With
    // "euro" at 1 and a rate at 9, the string is padded to 8 characters before the rate follows.
    std::string s;
    for (const auto& [pos, txt] : parts)
        s = text::padr(s, pos - 1) + txt;
    return s;
}

// Fixture that lays a document from rows given as maps, or opens one that a test received or
// created, and reads its settings with a new object.
class locals_test : public document_folder
{
protected:
    // Lays the rows in the given order, so a test can reach a row by its record number. The index
    // is rebuilt afterwards because the rows are found by key, and the document is selected
    // because the tests go on with `session_.current()`.
    xbase::table& document(const std::vector<row_t>& rows,
                           fields_t f = tarnok::document::document_fields())
    {
        std::vector<std::vector<value>> values;
        for (const auto& r : rows)
            values.push_back(row_values(f, r));
        make_document(f, values);
        tarnok::indexbst(session_, tarnok::index_folders{data_, {}});
        session_.select(host_.alias);
        return session_.current();
    }
    // The engine's settings as the window gives them: its data folder.
    tarnok::calc_settings engine_settings() const
    {
        tarnok::calc_settings c;
        c.data_folder = data_;
        return c;
    }
    // Makes a new object on each call, so a second call acts as a reopening: its values cannot
    // come from the fields of an object saved earlier.
    std::unique_ptr<tarnok::locals> init()
    {
        auto l = std::make_unique<tarnok::locals>(session_, host_, settings_);
        l->Init();
        return l;
    }
    // Live rows whose key begins with `key`.
    std::vector<long> rows_of(const std::string& key)
    {
        // Goes through the physical records and skips deleted ones itself. The fields are compared
        // untrimmed, so a blank in `key` matches the padding of a short code. The record pointer
        // is moved, so a caller that needs its place must restore it.
        std::vector<long> out;
        xbase::table& t = session_.current();
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && (t.get("bestekdeel").as_string() + t.get("indicatief").as_string())
                                    .starts_with(key))
                out.push_back(n);
        }
        return out;
    }
};

// The type row that many cases start with, giving the year 2010, so that the row a case adds is
// what differs.
const row_t type_2010 = settings_row("00", "10", {{"eenheid", "2010"}, {"opmaakcode", "B"}});

// One table to lay and the check on what `Init` made of it. The flag drops a field from the table,
// for a layout without it.
struct init_case
{
    const char* name;
    std::vector<row_t> rows;
    std::function<void(const tarnok::locals&)> check;
    bool without_jaarmaand = false;
};

// Laid by hand: the reader meets settings rows as older versions and other programs left
// them (no jaarmaand, a guilder rate, an unknown module, a pane of 44, flags without their
// date), which no writer or reader of this program makes.
TEST_F(locals_test, init_reads_the_settings_rows_by_their_rules)
{
    using L = const tarnok::locals&;
    // The first two cases have the same row without a year; just the presence of the field
    // `jaarmaand` turns the result from 2010 into 2005.
    const std::vector<init_case> cases{
        {"no year in a table with jaarmaand",
         {settings_row("00", "10")},
         [](L l) { EXPECT_EQ(l.s_versie, 2005); }},
        {"no year in a table without jaarmaand",
         {settings_row("00", "10")},
         [](L l) { EXPECT_EQ(l.s_versie, 2010); },
         true},
        {"a tenderer row is no currency row",
         {type_2010, settings_row("02", "010001", {{"tekst", "Aannemer BV"}, {"eenheid", "EUR"}})},
         [](L l) {
             // The line code "010001" begins with the "01" of the currency row. Were it taken by
             // its beginning, EUR would be read; instead the guilder values stay.
             EXPECT_EQ(l.valuta_short, "gld");
             EXPECT_EQ(l.valuta_long, "gulden");
             EXPECT_EQ(l.valuta_sign, "f");
         }},
        {"a stored rate reads as 1",
         {type_2010, settings_row("02", "01",
                                  {{"eenheid", "EUR"},
                                   {"opmaakcode", "2"},
                                   {"tekst", at_positions({{1, "euro"}, {9, "   2.20371"}})}})},
         [](L l) {
             // The name at position 1 is taken over, while the 2.20371 at position 9 is not: the
             // rate comes out as 1.
             EXPECT_EQ(l.valuta_koers, 1.0);
             EXPECT_EQ(l.valuta_long, "euro");
             EXPECT_EQ(l.valuta_sign, "EUR"); // empty sign of EUR
         }},
        {"an unknown module opens the bestek",
         {type_2010,
          settings_row("01", "20", {{"tekst", at_positions({{1, "1"}, {17, "XXXX"}})}})},
         [](L l) { EXPECT_EQ(l.fold_mode, "BSTK"); }},
        {"the bestek of a 2005 document opens the calculation",
         {settings_row("00", "10", {{"eenheid", "2005"}}),
          settings_row("01", "20", {{"tekst", at_positions({{1, "1"}, {17, "BSTK"}})}})},
         [](L l) {
             // The stored module is BSTK, but the year 2005 makes it CALC, with fold levels that
             // the row does not give.
             EXPECT_EQ(l.fold_mode, "CALC");
             EXPECT_EQ(l.fold_all, 3);
             EXPECT_EQ(l.fold_romp, 1);
         }},
        {"left pane 0 reads as 100",
         {type_2010, settings_row("03", "000081", {{"hoeveelhd", 0.0}})},
         [](L l) { EXPECT_EQ(l.kantlijn, 100); }},
        {"left pane 44 reads as 42",
         {type_2010, settings_row("03", "000081", {{"hoeveelhd", 44.0}})},
         [](L l) { EXPECT_EQ(l.kantlijn, 42); }},
        {"no pane row gives 220", {type_2010}, [](L l) { EXPECT_EQ(l.kantlijn, 220); }},
        {"administration flags need a start date",
         {type_2010, settings_row("03", "020005",
                                  {{"code_aanw", "1"},
                                   {"versie_rb", "1"},
                                   {"aard_regel", "1"},
                                   {"tekst", "01-02-2020"}})},
         [](L l) {
             // All three flags are stored as "1", yet they read as off. The date in `tekst` does
             // not count as the start date, which stays empty.
             EXPECT_TRUE(l.admi_startdatum.empty());
             EXPECT_FALSE(l.admi_isrisico);
             EXPECT_EQ(l.admi_ukakwr, 0);
             EXPECT_EQ(l.admi_korting, 0);
         }},
        {"price decimals 4 read as 2",
         {type_2010, settings_row("03", "020016", {{"tekst", "4 3"}})},
         [](L l) {
             // The two digits are judged apart: the 4 falls back to 2 while the 3 for quantities
             // is kept. The rounding of 0.01 belongs to the two decimals used, not to the stored
             // 4.
             EXPECT_EQ(l.prijs_decimals, 2);
             EXPECT_EQ(l.admi_hoevdecimalen, 3);
             EXPECT_EQ(l.calc_afronding, 0.01);
         }},
        {"a missing calculation row gives the defaults of an empty row",
         {type_2010},
         [](L l) {
             // Missing does not mean zero throughout: `s_tari_aut` is on and `tarieveninbestek` is
             // 2.
             EXPECT_EQ(l.iscalcauto, 0);
             EXPECT_TRUE(l.s_tari_aut);
             EXPECT_EQ(l.tarieveninbestek, 2);
             EXPECT_FALSE(l.calc_tarievenkoppelen);
         }},
        {"no voucher count reads as 1",
         {type_2010, settings_row("03", "000030", {{"opmaakcode", "0"}})},
         [](L l) { EXPECT_EQ(l.nc_bonnummer, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.close_all();
        // A new field list per case, so that erasing `jaarmaand` for one does not reach the next.
        auto f = tarnok::document::document_fields();
        if (c.without_jaarmaand)
            std::erase_if(f, [](const xbase::field_def& d) { return d.name == "jaarmaand"; });
        document(c.rows, f);
        c.check(*init());
    }
}

// The kinds and years only a client's file brings, read in and started as the window starts
// it: the older catalogues from a RAW text file, a tender form of a framework agreement from
// its XML.
TEST_F(locals_test, init_reads_the_kind_and_year_of_a_clients_file)
{
    using L = const tarnok::locals&;
    // `read` must leave a complete document at the path it is given; the loop then opens that file
    // and hands the settings to `check`.
    struct received_case
    {
        const char* name;
        std::function<void(const fs::path&)> read;
        std::function<void(L)> check;
    };
    // The returned function holds a copy of the records, because the list passed in is gone by the
    // time the loop calls it.
    const auto raw_text = [](std::vector<std::string> records) {
        return [records](const fs::path& file) {
            read_raw_text_document_as(file, records);
            started_document::opened_from(file, SAMPLE_DATA_DIR, "aangeleverd.rsu");
        };
    };
    // The header of a bestek of catalogue release `release` by its columns (see
    // `closed_agreement_2005_records`), and the end record.
    const auto bestek_of = [](const std::string& release) {
        // The columns are fixed, so the name is padded to 37 characters: "BST-200001" takes 10 and
        // 27 blanks follow. A release of another length than six would shift the columns behind
        // it.
        return std::vector<std::string>{"001001031300" + release + "B0NB" +
                                            text::padr("BST-" + release, 37) + "  " + release +
                                            "202601050077EUR",
                                        "500000000000B"};
    };
    const received_case cases[] = {
        {"catalogue 95", raw_text(bestek_1995_records()), [](L l) { EXPECT_EQ(l.s_versie, 95); }},
        {"catalogue 2000 is taken as 2005", raw_text(bestek_of("200001")),
         [](L l) {
             // The header says 2000, but the settings give 2005.
             EXPECT_EQ(l.s_versie, 2005);
             EXPECT_TRUE(l.s_isbstk);
         }},
        {"a tender form of a framework agreement",
         [](const fs::path& file) {
             received_as(file,
                         exchange_file("raw.inschrijvingsstaat.raamovereenkomst",
                                       "raw.contractinfo.orig", ""),
                         "zsx");
         },
         [](L l) {
             // A form of this kind sets the general tender flag as well as the one for framework
             // agreements, so code that tests `s_inschr` alone also meets these documents.
             EXPECT_EQ(l.s_versie, 2015);
             EXPECT_TRUE(l.s_inschr);
             EXPECT_TRUE(l.s_inschr_raamovereenkomst);
             EXPECT_TRUE(l.s_overeenkomst);
             EXPECT_TRUE(l.s_open);
             EXPECT_EQ(l.s_vno, "V,N,A,O");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.close_all();
        c.read(working_copy());
        // The order is set and the document selected before the settings are read, as `init()`
        // works on an opened document.
        open_document().set_order(tarnok::document::tag_zp1);
        session_.select(host_.alias);
        c.check(*init());
    }
}

// Laid by hand: tail items without unit and settlement code come only from documents of
// older versions; the catalogue gives today's their own, and the start's normalisation
// gives those of a client's file read in theirs before this conversion runs.
TEST_F(locals_test, the_tail_items_are_converted_once_per_document)
{
    // Builds the head row of an item: line number 0 and the item code followed by "00", so
    // "950000" is stored as "95000000".
    auto head = [](const std::string& item, const std::string& unit, const std::string& code) {
        return row_t{{"bestekdeel", "23"},
                     {"indicatief", item + "00"},
                     {"regelnr", 0.0},
                     {"eenheid", unit},
                     {"code_hvh", code}};
    };
    // One ordinary item and three tail items, to show that the conversion leaves 711010 alone.
    document({type_2010, settings_row("01", "10"), head("711010", "m3", "V"),
              head("918000", "EUR", "N"), head("950000", "", ""), head("960000", "", "")});
    init();
    // Returns the fields with their padding: the unit is four characters wide and the code one, so
    // "m3" and "V" read as "m3  /V" and a blank pair as four blanks, a slash and a blank.
    auto unit_and_code = [&](const std::string& item) {
        xbase::table& t = session_.current();
        tarnok::document::seek_row(t, "23" + item);
        return t.get("eenheid").as_string() + "/" + t.get("code_hvh").as_string();
    };
    EXPECT_EQ(unit_and_code("711010"), "m3  /V");
    // This head loses the EUR and N it was laid with, whereas the next two are filled from blank.
    EXPECT_EQ(unit_and_code("918000"), "    / ");
    EXPECT_EQ(unit_and_code("950000"), "EUR /V");
    EXPECT_EQ(unit_and_code("960000"), "EUR /N");

    // The mark keeps a second opening from converting again. Hand-made like the rows above:
    // the unit cell writes any unit of a tail item's head as "EUR".
    xbase::table& t = session_.current();
    tarnok::document::seek_row(t, "23960000");
    // A value that a second conversion would overwrite with EUR, so its survival shows that none
    // took place.
    t.set("eenheid", "%");
    init();
    EXPECT_EQ(unit_and_code("960000"), "%   /N");
}

TEST_F(locals_test, calculation_rows_add_their_columns_once)
{
    // A new document whose item got a tariff dropped on it from the tariff list, its
    // tariff quantity, count and production frame then typed in the line's calculation
    // columns.
    for (const char* stem : {"_element", "calcsets"})
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (stem + std::string(ext)),
                          data_ / (stem + std::string(ext)));
    // The master files are copied before this point, since the tariff list is opened from `data_`
    // below.
    new_document();
    tarnok::typed_item_figures(session_, host_, data_).type_new_item("100010", "m3", 10, 4);
    {
        // This object is not saved in the block, so the columns expected after it come from the
        // figures on the line and not from a stored list.
        auto opened = init();
        // The tariffs as the window opens them.
        session_.open(data_ / "_element.dbf", "tari").set_order("tari_n");
        session_.select(host_.alias);
        tarnok::data master(session_, data_);
        tarnok::calc engine(session_, host_.alias, *opened, master, engine_settings());
        // Gives the record number of the new calculation line, which is used to return to it
        // below; 0 or less means that nothing was dropped.
        const long line =
            drop_tariff(engine, session_, host_.alias, tariff_drop("T100", "100010", 2));
        ASSERT_GT(line, 0);
        xbase::table& t = session_.get(host_.alias);
        ASSERT_EQ(text::rtrim(t.get("eenheid").as_string()), "uur") << "the master data's tariff";
        const std::vector<std::pair<const char*, double>> typed = {
            {"hvrtarief", 3}, {"aant_norm", 2}, {"prod_kader", 0.5}};
        // Returns to the line before each figure and selects the document after it, so that the
        // loop does not depend on where storing a figure leaves the table.
        for (const auto& [field, value] : typed) {
            t.go(line);
            tarnok::document::store_norm_figure(t, engine, field, value);
            session_.select(host_.alias);
        }
        t.go(line);
        ASSERT_EQ(t.get("hvrtarief").as_number(), 3);
        ASSERT_EQ(t.get("prod_kader").as_number(), 0.5);
    }
    // One name for each figure typed. The count typed is 2 because a count of 1 would add no
    // column.
    const std::string columns = "kolomposthvrtarief;kolompostaantaltarief;kolompostprodkader;";
    auto l = init();
    EXPECT_EQ(l->kolommencalc, columns);
    l->save();
    // Now the stored list and the figures on the line name the same columns; an equal string shows
    // that they are not added twice.
    EXPECT_EQ(init()->kolommencalc, columns);
}

// Only live calculation lines of part 23 (line code ending in "CC") add columns; a
// registration form is any live row of part 60. Laid by hand: the cases stand at the
// edges of the rule (CC inside a code, a short code, another part), where no writer puts
// a line; a dropped tariff with its figures typed is the case above.
TEST_F(locals_test, calculation_columns_and_registration_forms_come_from_live_rows)
{
    const auto row = [](const char* part, const char* code, row_t more = {}) {
        more["bestekdeel"] = part;
        more["indicatief"] = code;
        more["regelnr"] = 1.0;
        return more;
    };
    // `deleted_last` removes the case's own row before the reading, which turns a row that would
    // count into one that must not.
    struct columns_case
    {
        const char* why;
        std::vector<row_t> rows;
        bool deleted_last;
        std::string columns;
        bool registration;
    };
    // The first case has the count 1, which adds nothing; the others that test columns have 2, so
    // they fail or pass on the code, the part or the deletion. The short code "7110CC" is padded
    // in its field, so its ending must be judged without the trailing blanks.
    const std::vector<columns_case> cases = {
        {"one is no count", {row("23", "711010CC", {{"aant_norm", 1.0}})}, false, "", false},
        {"not a calculation line",
         {row("23", "71101000", {{"aant_norm", 2.0}})},
         false,
         "",
         false},
        {"CC not at the end", {row("23", "7110CC10", {{"aant_norm", 2.0}})}, false, "", false},
        {"a short code ending in CC",
         {row("23", "7110CC", {{"aant_norm", 2.0}})},
         false,
         "kolompostaantaltarief;",
         false},
        {"another part", {row("30", "711010CC", {{"aant_norm", 2.0}})}, false, "", false},
        {"a deleted line", {row("23", "711010CC", {{"aant_norm", 2.0}})}, true, "", false},
        {"a registration form", {row("60", "70 001")}, false, "", true},
        {"a deleted registration form", {row("60", "70 001")}, true, "", false},
    };
    for (const auto& c : cases) {
        session_.close_all();
        // The file goes too, so that no row of the previous case can add a column or a form.
        fs::remove(working_copy());
        std::vector<row_t> rows = {type_2010};
        rows.insert(rows.end(), c.rows.begin(), c.rows.end());
        xbase::table& t = document(rows);
        if (c.deleted_last) {
            // The type row is laid first and the case has one row, so the last record is the
            // case's row: record 2.
            t.go(t.reccount());
            t.remove();
        }
        auto l = init();
        EXPECT_EQ(l->kolommencalc, c.columns) << c.why;
        EXPECT_EQ(l->isregistratie, c.registration) << c.why;
    }
}

// Sets values, saves, reads them with a second object and compares. Some come back changed by the
// rules of reading or writing, and those expectations are as deliberate as the equal ones.
TEST_F(locals_test, save_and_init_give_the_same_properties)
{
    // The properties' extra information is a row of another owner.
    xbase::table& t = new_document();
    tarnok::write_extra_info(t, {{1, "", "Opdrachtgever", "Gemeente Ede", false}});
    ASSERT_TRUE(tarnok::document::seek_row(t, "03000001"));
    const std::string title = tarnok::document::field_text(t, "tekst");
    // With an empty title the comparison at the end would also pass after the row had been
    // blanked.
    ASSERT_FALSE(title.empty());
    // Every value below is the save's input: what is tested is that the opening reads back
    // what the save wrote, whatever set it.
    auto l = init();
    l->fold_mode = "ADMI";
    l->fold_all = 3;
    l->fold_romp = 4;
    l->fold_datum = text::date::from_ymd(2024, 5, 6);
    l->fold_risico = 2;
    l->fold_vgplan = 1;
    l->besteknummer = "B-2024-17";
    l->iskeuringsplan = true;
    l->statusraam = 2;
    // Written with its padding to ten characters, and expected back with it.
    l->s_projekt = "PRJ01     ";
    l->valuta_short = "EUR";
    l->valuta_long = "euro";
    l->valuta_sign = "EUR";
    l->valuta_koers = 2.20371;
    l->calcineuro = 1;
    l->iscalcauto = 2;
    l->level = true;
    l->prijs_decimals = 3;
    l->admi_hoevdecimalen = 3;
    // Needed for the risk flag set next: without a start date the opening leaves the
    // administration flags off.
    l->admi_startdatum = text::date::from_ymd(2024, 1, 15);
    l->admi_isrisico = true;
    l->admi_wekenpertermijn = 2;
    l->admi_inhoudingbedrag = 1500.5;
    l->nc_bonnummer = 12;
    l->kantlijn = 180;
    l->kolommencalc = "kolompostnr;kolomposttekst;";
    // Widths are kept as a bar, the column's name, an equals sign and the width, repeated for each
    // column.
    l->kolommencalcbreedte = "|kolompostnr=9|kolomposttekst=10";
    l->kolommenbstk = "kolompostnr;";
    l->kolommenbstkbreedte = "|kolompostnr=55";
    l->kolommenvgpl = "kolomvg;";
    l->kolommenvgplbreedte = "|kolomvg=30";
    l->afdrukdatum_bstk = "01-02-20241530";
    l->save();

    // `l` keeps what was put in, so the two dates below are compared with it directly.
    auto r = init();
    EXPECT_EQ(r->fold_mode, "ADMI");
    EXPECT_EQ(r->fold_all, 3);
    EXPECT_EQ(r->fold_romp, 4);
    EXPECT_EQ(r->fold_datum, l->fold_datum);
    EXPECT_EQ(r->fold_risico, 2);
    EXPECT_EQ(r->fold_vgplan, 1);
    EXPECT_EQ(r->besteknummer, "B-2024-17");
    EXPECT_TRUE(r->iskeuringsplan);
    EXPECT_EQ(r->statusraam, 2);
    EXPECT_EQ(r->s_projekt, "PRJ01     ");
    EXPECT_EQ(r->valuta_short, "EUR");
    EXPECT_EQ(r->valuta_long, "euro");
    // The save was given 2.20371, but a stored rate reads as 1.
    EXPECT_EQ(r->valuta_koers, 1.0);
    // The 1 given to the save does not return either.
    EXPECT_EQ(r->calcineuro, 0);
    EXPECT_EQ(r->iscalcauto, 2);
    EXPECT_TRUE(r->level);
    EXPECT_EQ(r->prijs_decimals, 3);
    EXPECT_EQ(r->admi_hoevdecimalen, 3);
    EXPECT_EQ(r->admi_startdatum, l->admi_startdatum);
    EXPECT_TRUE(r->admi_isrisico);
    EXPECT_EQ(r->admi_wekenpertermijn, 2);
    EXPECT_EQ(r->admi_inhoudingbedrag, 1500.5);
    EXPECT_EQ(r->nc_bonnummer, 12);
    EXPECT_EQ(r->kantlijn, 180);
    // A width of 9 is written as 0 and not read back; 10 survives.
    EXPECT_EQ(r->kolommencalc, "kolompostnr;kolomposttekst;");
    EXPECT_EQ(r->kolommencalcbreedte, "|kolomposttekst=10");
    // These two layouts keep their widths only.
    EXPECT_EQ(r->kolommenbstk, "");
    EXPECT_EQ(r->kolommenbstkbreedte, "|kolompostnr=55");
    EXPECT_EQ(r->kolommenvgpl, "");
    EXPECT_EQ(r->kolommenvgplbreedte, "|kolomvg=30");
    EXPECT_EQ(r->afdrukdatum_bstk, "01-02-20241530");

    // Rows of other owners are left as they were.
    ASSERT_TRUE(tarnok::document::seek_row(t, "03000001"));
    EXPECT_EQ(tarnok::document::field_text(t, "tekst"), title);
    ASSERT_TRUE(tarnok::document::seek_row(t, "03info0000"));
    EXPECT_EQ(tarnok::document::field_text(t, "tekst"), "Gemeente Ede");
    // The save has rewritten the type row in place; a second live one would make this 2.
    EXPECT_EQ(rows_of("0010").size(), 1u);
}

TEST_F(locals_test, voucher_counts_up_to_9_stay_in_the_layout_code)
{
    // These are the edges: 0 is raised to 1 on reading, 9 is the highest count that fits the
    // one-character code and 10 is the first that does not.
    for (int count : {0, 9, 10}) {
        SCOPED_TRACE(count);
        session_.close_all();
        new_document();
        auto l = init();
        l->nc_bonnummer = count;
        l->save();
        xbase::table& t = session_.current();
        ASSERT_TRUE(tarnok::document::seek_row(t, "03000030"));
        // For 10 the code stays at "9", yet the reading below gives 10. The code alone is
        // therefore not the count once it shows 9.
        EXPECT_EQ(t.get("opmaakcode").as_string(), count > 9 ? "9" : std::to_string(count));
        EXPECT_EQ(init()->nc_bonnummer, count == 0 ? 1 : count);
    }
}

// Laid by hand: a document that lacks its settings rows, beside the maker's general file;
// the program's templates carry those rows, so none of its writers makes the first.
TEST_F(locals_test, save_creates_missing_rows_and_the_type_row_from_the_general_file)
{
    // The general bestek file of the data folder carries the type row to copy.
    const auto f = tarnok::document::document_fields();
    fill_table(data_ / "abb-2010-12.bst", f,
               {row_values(f, settings_row("00", "10",
                                           {{"regelnr", 0.0},
                                            {"hoofdcode", "1234"},
                                            {"eenheid", "2010"},
                                            {"opmaakcode", "B"}}))});
    // The only row belongs to part 23, so each settings row found after the save was made by it.
    document({settings_row("23", "", {{"regelnr", 1.0}, {"tekstrtf", "Deel 2.2"}})});
    host_.original = (data_ / "werk.bst").string();
    auto l = init();
    // With no type row at all the year is 2010, unlike the 2005 read from a type row that has no
    // year.
    EXPECT_EQ(l->s_versie, 2010);
    l->save();
    // The blank in "0201 " matters: it matches the padded code "01" of the currency row and leaves
    // out longer codes such as "010001". One row per key also shows that nothing was written
    // twice.
    for (const char* key :
         {"0010", "0110", "0120", "0121", "0200", "0201 ", "03000002", "03000004", "03000010",
          "03000011", "03000030", "03000016", "03000017", "03020016", "03000075", "03000081"})
        EXPECT_EQ(rows_of(key).size(), 1u) << key;
    xbase::table& t = session_.current();
    ASSERT_TRUE(tarnok::document::seek_row(t, "0010"));
    EXPECT_EQ(tarnok::document::field_text(t, "hoofdcode"), "1234");
    EXPECT_EQ(tarnok::document::field_text(t, "eenheid"), "2010");
    EXPECT_EQ(t.get("opmaakcode").as_string(), "B");
    // The row laid in the general file gives no value for this field, so the N does not come from
    // there.
    EXPECT_EQ(t.get("code_aanw").as_string(), "N");
    // Only optional rows with values are written.
    EXPECT_TRUE(rows_of("03020005").empty());
    EXPECT_TRUE(rows_of("03020007").empty());

    // A changed document takes the licence number of the program.
    settings_.crowlicentienr = "5678";
    // The licence number and the mark of a change are set together; the first save kept the copied
    // 1234.
    host_.changed = true;
    tarnok::locals(session_, host_, settings_).save();
    ASSERT_TRUE(tarnok::document::seek_row(t, "0010"));
    EXPECT_EQ(tarnok::document::field_text(t, "hoofdcode"), "5678");
}

TEST_F(locals_test, save_restores_filter_and_record)
{
    new_document();
    // The insertion below works on the file by its path, so the session lets go of it first and
    // opens it again afterwards.
    session_.close_all();
    sample_catalogue("2015");
    ASSERT_TRUE(insert_from_catalogue(working_copy(), data_,
                                      {{"711010", "711010"}, {"711020", "711020"}}));
    open_document().set_order(tarnok::document::tag_zp1);
    xbase::table& t = session_.select(host_.alias);
    // Hides the settings rows, which are the very rows the reading and the save have to reach.
    // Both must get past the filter and the save must leave it in force.
    t.set_filter([&] { return t.get("bestekdeel").as_string() == "23"; });
    tarnok::document::seek_row(t, "23711020");
    const long at = t.recno();
    auto l = init();
    // Reading the settings may have moved the record, so the place is set again just before the
    // save that has to keep it.
    t.go(at);
    l->save();
    EXPECT_EQ(t.recno(), at);
    // With the filter gone, a settings row of a lower part would come first in this order.
    t.go_top();
    EXPECT_EQ(t.get("bestekdeel").as_string(), "23");
    // The position row remembers where the document stood.
    t.clear_filter();
    ASSERT_TRUE(tarnok::document::seek_row(t, "0110"));
    // The stored place is the part and the line code joined, "23" and "711020", and not a record
    // number.
    EXPECT_EQ(tarnok::document::field_text(t, "wpakket"), "23711020");
}

TEST_F(locals_test, the_administration_flags_are_read_with_the_start_date)
{
    struct flags_case
    {
        bool risico;
        int ukakwr;
    };
    // The flags differ, so that each is seen read from its own field.
    for (const flags_case c : {flags_case{true, 0}, flags_case{false, 1}}) {
        SCOPED_TRACE(c.risico);
        session_.close_all();
        // The companion is a file beside the document. It is removed so that the flags of the
        // first round cannot be read in the second.
        fs::remove(fs::path(host_.temporary + "admi.bwk"));
        new_document();
        tarnok::createadmitable(session_, host_, settings_);
        {
            // The administration's properties stored as their dialog stores them, then the
            // document saved with them.
            auto l = init();
            quiet_admi_view view;
            tarnok::admi_object own(session_, host_, *l, view, settings_);
            in_window_properties(session_, host_, *l, settings_, own, SAMPLE_DATA_DIR,
                                 [&](tarnok::admin_properties& p) {
                                     ASSERT_TRUE(p.open(view));
                                     // Set between `open` and `save` of the dialog. The start date
                                     // goes with both rounds, as the flags are not read without
                                     // one.
                                     p.info.aanvang = text::date::from_ymd(2021, 4, 3);
                                     p.info.risico = c.risico;
                                     p.info.ukakwr = c.ukakwr;
                                     ASSERT_TRUE(p.save());
                                 });
            // The dialog's save and this one are separate steps: this writes the values held by
            // `l` into the document's rows.
            l->save();
        }
        session_.select(host_.alias);
        auto l = init();
        EXPECT_EQ(l->admi_startdatum, text::date::from_ymd(2021, 4, 3));
        EXPECT_EQ(l->admi_isrisico, c.risico);
        EXPECT_EQ(l->admi_ukakwr, c.ukakwr);
    }
}

TEST_F(locals_test, the_administration_companion_gets_its_header_record)
{
    // `write` is run after the new document and its companion exist, so it may fetch the companion
    // from the session. The other members are what the next reading must give.
    struct companion_case
    {
        const char* reason;
        std::function<void()> write;
        long records_after;
        double aanneemsom;
        bool finished;
    };
    const text::date report = text::date::from_ymd(2024, 3, 1);
    const std::vector<companion_case> cases{
        {"a quantity booked before any header: a blank header is appended",
         [&] {
             // Books 5 on the report date for an item without any header present. By the expected
             // count, the booking leaves two records and the reading adds the header as the third.
             tarnok::document::store_day_quantity(session_.get(host_.alias + "admi"),
                                                  {"010010", ""}, report, 5);
         },
         3, 0, false},
        {"the header the properties wrote and the fixing declared is taken",
         [&] {
             // This object is not saved, so the sum and the fixing checked below have to come from
             // the companion.
             auto l = init();
             quiet_admi_view view;
             tarnok::admi_object own(session_, host_, *l, view, settings_);
             in_window_properties(session_, host_, *l, settings_, own, SAMPLE_DATA_DIR,
                                  [&](tarnok::admin_properties& p) {
                                      ASSERT_TRUE(p.open(view));
                                      p.info.aanneemsom = 12345.67;
                                      ASSERT_TRUE(p.save());
                                  });
             // Comes after the dialog has stored the header, and makes the next reading set
             // `s_admin`.
             own.setadmidefinitief(true);
         },
         1, 12345.67, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        session_.close_all();
        fs::remove(fs::path(host_.temporary + "admi.bwk"));
        new_document();
        tarnok::createadmitable(session_, host_, settings_);
        c.write();
        session_.select(host_.alias);
        auto l = init();
        // The second case stays at 1: a header that exists is taken and no blank one is put beside
        // it.
        EXPECT_EQ(session_.get(host_.alias + "admi").reccount(), c.records_after);
        EXPECT_EQ(l->admi_aanneemsom, c.aanneemsom);
        EXPECT_EQ(l->s_admin, c.finished);
        // The reading also works in the companion's table, but callers go on with the current
        // table, so the document must be selected again.
        EXPECT_EQ(session_.selected_alias(), host_.alias);
    }
}

TEST_F(locals_test, company_units_come_from_the_program_data_folder_when_none_is_named)
{
    for (const char* f : {"bedrijfson.dbf", "bedrijfson.cdx"})
        if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data_ / f);
    settings_.issap = true;
    // The copied table lies in `data_`, so with no folder named here the units are found only if
    // the program's own data folder is used instead.
    settings_.data_folder.clear();
    new_document();
    auto l = init();
    ASSERT_EQ(l->opslagen.size(), 2u);
    EXPECT_EQ(l->opslagen[0][1], "Vestiging Noord");
}

TEST_F(locals_test, company_unit_surcharges_come_from_the_document_before_the_master)
{
    for (const char* f : {"bedrijfson.dbf", "bedrijfson.cdx"})
        if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data_ / f);
    settings_.issap = true;
    // An earlier opening's calculation properties gave the second unit its own surcharges.
    {
        // The scope stands for the earlier opening: it ends with its save, and what the checks
        // below see has been read again.
        new_document();
        auto earlier = init();
        auto rows = tarnok::read_surcharges(*earlier);
        ASSERT_EQ(rows.size(), 2u);
        // Only the second unit is changed, so that the first shows the master's values beside it.
        rows[1].opslag1 = 1.5;
        rows[1].opslag2 = 2.5;
        rows[1].opslag3 = 3.5;
        rows[1].vast1 = 99;
        // The window's engine, which the page's OK has recalculate the document.
        tarnok::data master(session_, data_);
        tarnok::calc engine(session_, host_.alias, *earlier, master, engine_settings());
        // Passing `rows` whole also hands over the first unit with the values it was read with.
        // The empty function is a callback that this test has no use for.
        ASSERT_TRUE(tarnok::write_surcharges(
            session_.select(host_.alias), *earlier, rows, [] {}, engine));
        earlier->save();
    }
    auto l = init();
    ASSERT_EQ(l->opslagen.size(), 2u);
    EXPECT_EQ(l->opslagen[0][0], "01");
    // The surcharges are text of a fixed width, percentages five characters and amounts six, so
    // the leading blanks count in a comparison.
    EXPECT_EQ(l->opslagen[0][2], " 8.00");
    EXPECT_EQ(l->opslagen[0][11], "  0.00");
    EXPECT_EQ(l->opslagen[1][1], "Vestiging Zuid");
    // The places follow from the values given: `opslag1` of 1.5 is at index 2, `opslag3` of 3.5 at
    // index 4 and `vast1` of 99 at index 11.
    EXPECT_EQ(l->opslagen[1][2], " 1.50");
    EXPECT_EQ(l->opslagen[1][4], " 3.50");
    EXPECT_EQ(l->opslagen[1][11], " 99.00");

    // Index 3 is the second percentage, as the `perc2` below shows. The text keeps the
    // five-character form of its neighbours.
    l->opslagen[0][3] = " 6.25";
    l->save();
    xbase::table& t = session_.current();
    ASSERT_TRUE(tarnok::document::seek_row(t, "03500001"));
    EXPECT_EQ(t.get("perc2").as_number(), 6.25);
    // The first percentage was not touched here, yet it stands in the document's row, so the save
    // writes the unit's other values along with the changed one.
    EXPECT_EQ(t.get("perc1").as_number(), 8.0);
}

} // namespace
} // namespace document_test
