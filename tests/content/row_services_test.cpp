// The filler rows, the company unit of an item and the header-line keys of the parts.
#include "document/schema_upgrade.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "received_content.h"
#include "sample_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

TEST(filler_rows, one_per_head_row_however_often_they_are_made)
{
    // A client's 2010 bestek read in, whose opening writes the rows of part 22 that the filter
    // hides.
    content_fixture f{received_2010_bestek};
    ASSERT_TRUE(f.bestek->addtussenhoofd("2200"));
    f.item("220010", "711010", "1001");
    // Hand-laid: a stale "QQ" row only an older version wrote, which the rebuild removes.
    f.add({{"bestekdeel", "23"}, {"indicatief", "220010QQ"}, {"regelnr", 99.0}});
    ASSERT_TRUE(f.bestek->insertbepaling("01", "Algemeen"));
    const long stand = f.doc->recno();
    f.doc->set_filter([&] { return f.doc->get("bestekdeel").as_string() != "22"; });
    f.doc->go(stand);
    f.bestek->legeregelsinvoegen();
    f.bestek->legeregelsinvoegen();
    EXPECT_EQ(f.doc->recno(), stand);
    EXPECT_TRUE(f.doc->has_filter());
    f.doc->clear_filter();
    EXPECT_EQ(
        f.part23(),
        (std::vector<std::string>{
            " 0  0 ", " 1  0 Deel 2.2. Nadere beschrijving", "2200  00 0  0 ", "2200  00 1  0 ",
            "2200  ZZ 99  0 ", "22001000 0 00 0 Ontgraven van proefgrond",
            "22001000 1 00 0 Ontgraven van grond in den droge, volgens tekening {.....}.",
            "22001000 2 00 0 Verrekening naar het profiel van ontgraving.",
            "22001010 1 01 0 grondsoort: klei", "220010ZZ 99  0 ", "9     00 0 00 0 STAARTPOSTEN",
            "9     00 1 00 0 STAARTPOSTEN", "9     ZZ 99  0 ", "91    00 0 00 0 EENMALIGE KOSTEN",
            "91    00 1 00 0 EENMALIGE KOSTEN", "91    ZZ 99  0 "}));
    f.go("23220010ZZ");
    EXPECT_EQ(f.doc->get("hoofdcode").as_string().substr(0, 6), "ZZZZZZ");
}

TEST(filler_rows, a_notice_keeps_the_change_flag_in_the_key)
{
    content_fixture f(received_notice);
    // The item as it stood and as the notice changes it.
    for (const char* flag : {"0", "1"})
        tarnok::document::write_new_item(*f.doc, "100010", flag);
    f.bestek->legeregelsinvoegen();
    EXPECT_EQ(f.part23(), (std::vector<std::string>{
                              " 0  0 ", " 1  0 Deel 2.2. Nadere beschrijving", "100010000 0  0 ",
                              "100010000 1  0 ", "1000100ZZ 99  0 ", "100010100 0  0 ",
                              "100010100 1  0 ", "1000101ZZ 99  0 "}));
}

// The removed records of a document and its filler rows' keys, sorted: a new document
// already holds some of each.
struct removed_and_fillers
{
    long removed = 0;
    std::vector<std::string> fillers;
};
removed_and_fillers count_removed_and_fillers(xbase::table& t)
{
    removed_and_fillers out;
    for (long r = 1; r <= t.reccount(); ++r) {
        t.go(r);
        if (t.deleted())
            ++out.removed;
        else if (const std::string ind = text::rtrim(t.get("indicatief").as_string());
                 ind.ends_with("ZZ"))
            out.fillers.push_back(ind);
    }
    std::sort(out.fillers.begin(), out.fillers.end());
    return out;
}

// Items dropped from the catalogue one after another: each keeps one filler row and no other
// item's rows are taken away and laid again, in a bestek as in a notice (whose keys carry
// the change flag after the number the drop names).
TEST(filler_rows, a_dropped_item_leaves_the_other_items_rows_alone)
{
    for (const bool notice : {false, true}) {
        SCOPED_TRACE(notice ? "notice" : "bestek");
        content_fixture f(notice ? document_maker(received_notice)
                                 : new_of_template("2015 bestek.zps"));
        const removed_and_fillers before = count_removed_and_fillers(*f.doc);
        for (const char* item : {"100010", "100020", "100030", "100040"})
            ASSERT_TRUE(f.bestek->insertbestekspost(item, "711010", {})) << item;
        const removed_and_fillers after = count_removed_and_fillers(*f.doc);
        EXPECT_EQ(after.removed, before.removed);
        EXPECT_EQ(after.fillers.size() - before.fillers.size(), 4u);
    }
}

// Headings written one after another: the fillers already laid stay, so the document does
// not grow by a removed record per heading with every new one.
TEST(filler_rows, new_headings_leave_the_fillers_laid_before)
{
    content_fixture f(new_of_template("2015 bestek.zps"));
    const removed_and_fillers before = count_removed_and_fillers(*f.doc);
    for (const char* heading : {"10", "20", "30", "40"})
        ASSERT_TRUE(f.bestek->addtussenhoofd(heading)) << heading;
    const removed_and_fillers after = count_removed_and_fillers(*f.doc);
    EXPECT_EQ(after.removed, before.removed);
    // Beside those the window's opening laid for the new document's own headings 9 and 91.
    EXPECT_EQ(after.fillers, (std::vector<std::string>{"10    ZZ", "20    ZZ", "30    ZZ",
                                                       "40    ZZ", "9     ZZ", "91    ZZ"}));
}

// A document opened with the ERP switch on, whose open adds the company-unit column;
// units chosen in the unit cell of an item's or heading's text row, as the user chooses
// them, and items inserted from the catalogue, which take their unit as they come in.
class company_unit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.settings.issap = true;
        // The sample's index definitions give the rewritten table its tags.
        f.settings.data_folder = SAMPLE_DATA_DIR;
        tarnok::document::testbestek1(f.session, f.host, f.settings);
        f.doc = &f.session.select(f.host.alias);
        ASSERT_TRUE(f.doc->has_field("sapbo"));
        f.window_face.sap = true;
    }
    void choose(const std::string& item, const std::string& unit)
    {
        ASSERT_TRUE(tarnok::document::seek_row(*f.doc, "23" + text::padr(item, 6) + "00"));
        f.doc->skip(1);
        ASSERT_EQ(f.doc->get("regelnr").as_number(), 1) << item;
        tarnok::document::store_company_unit(*f.doc, calc.engine(), unit);
        f.session.select(f.host.alias);
    }
    // The units of the item's head and text row, as "head/text".
    std::string units_of(const std::string& item)
    {
        xbase::position_guard keep(*f.doc);
        f.doc->set_order("zp1");
        if (!tarnok::document::seek_row(*f.doc, "23" + item + "00")) return "<none>";
        std::string out = text::rtrim(f.doc->get("sapbo").as_string()) + "/";
        f.doc->skip(1);
        return out + text::rtrim(f.doc->get("sapbo").as_string());
    }
    content_fixture f;
    sample_engine calc{f};
};

TEST_F(company_unit, an_item_takes_the_unit_of_the_heading_above_it)
{
    ASSERT_TRUE(f.bestek->addtussenhoofd("2200"));
    choose("2200", "03");
    f.item("220010", "711010");
    EXPECT_EQ(units_of("220010"), "03/03") << "inserted under the heading";
    // The heading's unit changed: the item takes it again, and the user stays where he is.
    choose("2200", "05");
    ASSERT_TRUE(f.bestek->insertbepaling("01", "Algemeen"));
    const long stand = f.doc->recno();
    f.bestek->setbedrijfsonderdeel("220010");
    EXPECT_EQ(f.doc->recno(), stand);
    EXPECT_EQ(units_of("220010"), "05/05");
}

TEST_F(company_unit, without_a_heading_the_row_before_the_part_gives_it)
{
    // The rows before the part are no item's: no unit is chosen there, so the item's own
    // goes.
    f.item("220010", "711010");
    choose("220010", "07");
    ASSERT_EQ(units_of("220010"), "07/07");
    ASSERT_TRUE(tarnok::document::seek_row(*f.doc, "2322001000"));
    f.doc->skip(1);
    f.bestek->setbedrijfsonderdeel();
    EXPECT_EQ(units_of("220010"), "/");
}

TEST_F(company_unit, nothing_without_the_erp_switch_or_a_text_row)
{
    ASSERT_TRUE(f.bestek->addtussenhoofd("2200"));
    choose("2200", "03");
    f.window_face.sap = false;
    f.item("220010", "711010");
    EXPECT_EQ(units_of("220010"), "/");
    f.window_face.sap = true;
    const auto before = document_snapshot(*f.doc);
    f.bestek->setbedrijfsonderdeel("220020"); // no such item
    EXPECT_EQ(document_snapshot(*f.doc), before);
}

TEST(header_keys, every_part_has_its_key_and_caption)
{
    struct header_case
    {
        const char* part;
        bool footer;
        int year;
        const char* key;
        const char* caption;
    };
    const header_case cases[] = {
        {"00", false, 2015, "20010000", "algemeen"},
        {"03", false, 2015, "20010000", "administratie"},
        {"03", true, 2015, "21010000", "administratie"},
        {"05", false, 2015, "20110000", "vrij gedeelte voor bestek"},
        {"06", false, 2015, "20110000", "vrij gedeelte voor bestek"},
        {"10", false, 2005, "20210000", "deel 0"},
        {"10", false, 95, "20210000", "deel 1"},
        {"11", false, 2015, "20260000", "deel 1"},
        {"21", false, 2015, "20310000", "deel 2.1"},
        {"22", false, 2015, "20410000", "deel 2.2 verklaring"},
        {"23", true, 2015, "20510000", "deel 2.2 werkbeschrijving"},
        {"30", false, 2015, "20610000", "deel 3  bepalingen"},
        {"32", false, 2015, "20870000", "vrij gedeelte na bestek"},
        {"38", false, 2015, "20930000", "vrij gedeelte voor inschrijvingsdocumenten"},
        {"39", false, 2015, "20810000", "inschrijvingsstaat"},
        {"40", false, 2015, "20710000", "inschrijvingsbiljet"},
        {"42", false, 2015, "21010000", "kennisgevingsformulier"},
        {"44", false, 2015, "21110000", "veiligheids- en gezondheidsplan"},
        {"46", false, 2015, "21210000", "veiligheids- en gezondheidsdossier"},
        {"50", false, 2015, "21410000", "bijdrageformulier"},
        {"60", false, 2015, "21310000", "registratieformulieren"},
        {"48", false, 2015, "given", "as given"},
    };
    // A document of each year: a new bestek, the client's older ones read in.
    std::map<int, std::unique_ptr<content_fixture>> documents;
    documents[2015] = std::make_unique<content_fixture>();
    documents[2005] = std::make_unique<content_fixture>(received_2005_bestek);
    documents[95] = std::make_unique<content_fixture>(received_1995_bestek);
    for (const auto& [year, f] : documents)
        ASSERT_EQ(f->loc->s_versie, year);
    for (const auto& c : cases) {
        std::string key = "given", caption = "as given";
        documents.at(c.year)->bestek->kopregelcode(c.part, key, caption, c.footer);
        EXPECT_EQ(key, c.key) << c.part;
        EXPECT_EQ(caption, c.caption) << c.part;
    }
}

} // namespace
