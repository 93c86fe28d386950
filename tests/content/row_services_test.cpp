// The filler rows, the company unit of an item and the header-line keys of the parts.
#include "content_fixture.h"
#include "document/typed_item.h"

#include <gtest/gtest.h>

namespace {

TEST(filler_rows, one_per_head_row_however_often_they_are_made)
{
    content_fixture f;
    // Hand-laid: a row of part 22 for the filter to hide, and a stale "QQ" row only an older
    // version wrote, which the rebuild removes.
    f.add({{"bestekdeel", "22"}, {"indicatief", "01"}, {"regelnr", 0.0}});
    ASSERT_TRUE(f.bestek->addtussenhoofd("2200"));
    f.item("220010", "711010", "1001");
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
    EXPECT_EQ(f.part23(),
              (std::vector<std::string>{
                  "2200  00 0  0 ", "2200  00 1  0 ", "2200  ZZ 99  0 ",
                  "22001000 0 00 0 Ontgraven van proefgrond",
                  "22001000 1 00 0 Ontgraven van grond in den droge, volgens tekening {.....}.",
                  "22001000 2 00 0 Verrekening naar het profiel van ontgraving.",
                  "22001010 1 01 0 grondsoort: klei", "220010ZZ 99  0 "}));
    f.go("23220010ZZ");
    EXPECT_EQ(f.doc->get("hoofdcode").as_string().substr(0, 6), "ZZZZZZ");
}

TEST(filler_rows, a_notice_keeps_the_change_flag_in_the_key)
{
    content_fixture f(2015, true);
    // The item as it stood and as the notice changes it.
    for (const char* flag : {"0", "1"})
        tarnok::document::write_new_item(*f.doc, "100010", flag);
    f.bestek->legeregelsinvoegen();
    EXPECT_EQ(f.part23(), (std::vector<std::string>{"100010000 0  0 ", "100010000 1  0 ",
                                                    "1000100ZZ 99  0 ", "100010100 0  0 ",
                                                    "100010100 1  0 ", "1000101ZZ 99  0 "}));
}

// Items dropped from the catalogue one after another: each keeps one filler row and no other
// item's rows are taken away and laid again, in a bestek as in a notice (whose keys carry
// the change flag after the number the drop names).
TEST(filler_rows, a_dropped_item_leaves_the_other_items_rows_alone)
{
    for (const bool notice : {false, true}) {
        SCOPED_TRACE(notice ? "notice" : "bestek");
        content_fixture f(2015, notice);
        for (const char* item : {"100010", "100020", "100030", "100040"})
            ASSERT_TRUE(f.bestek->insertbestekspost(item, "711010", {})) << item;
        long removed = 0, fillers = 0;
        for (long r = 1; r <= f.doc->reccount(); ++r) {
            f.doc->go(r);
            if (f.doc->deleted())
                ++removed;
            else
                fillers += text::rtrim(f.doc->get("indicatief").as_string()).ends_with("ZZ");
        }
        EXPECT_EQ(removed, 0);
        EXPECT_EQ(fillers, 4);
    }
}

// Headings written one after another: the fillers already laid stay, so the document does
// not grow by a removed record per heading with every new one.
TEST(filler_rows, new_headings_leave_the_fillers_laid_before)
{
    content_fixture f(2015, false);
    for (const char* heading : {"10", "20", "30", "40", "91"})
        ASSERT_TRUE(f.bestek->addtussenhoofd(heading)) << heading;
    long removed = 0;
    std::vector<std::string> fillers;
    for (long r = 1; r <= f.doc->reccount(); ++r) {
        f.doc->go(r);
        if (f.doc->deleted())
            ++removed;
        else if (const std::string ind = text::rtrim(f.doc->get("indicatief").as_string());
                 ind.ends_with("ZZ"))
            fillers.push_back(ind);
    }
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(fillers, (std::vector<std::string>{"10    ZZ", "20    ZZ", "30    ZZ", "40    ZZ",
                                                 "91    ZZ"}));
}

class company_unit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.doc->add_field({"sapbo", xbase::field_type::character, 2});
        f.window_face.sap = true;
    }
    long row(const char* part, const char* ind, double line, const char* unit = "")
    {
        return f.add(
            {{"bestekdeel", part}, {"indicatief", ind}, {"regelnr", line}, {"sapbo", unit}});
    }
    std::string unit_of(long n)
    {
        f.doc->go(n);
        return text::rtrim(f.doc->get("sapbo").as_string());
    }
    content_fixture f;
};

TEST_F(company_unit, an_item_takes_the_unit_of_the_heading_above_it)
{
    row("22", "01", 0, "09");
    row("23", "2200  00", 0, "01");
    row("23", "2200  00", 1, "03");
    const long head = row("23", "22001000", 0);
    const long text_row = row("23", "22001000", 1);
    const long stand = row("30", "01010100", 0);
    f.bestek->setbedrijfsonderdeel("220010");
    EXPECT_EQ(f.doc->recno(), stand);
    EXPECT_EQ(unit_of(head), "03");
    EXPECT_EQ(unit_of(text_row), "03");
}

TEST_F(company_unit, without_a_heading_the_row_before_the_part_gives_it)
{
    row("22", "01", 0, "09");
    const long head = row("23", "22001000", 0);
    const long text_row = row("23", "22001000", 1);
    f.doc->go(text_row);
    f.bestek->setbedrijfsonderdeel();
    EXPECT_EQ(unit_of(head), "09");
    EXPECT_EQ(unit_of(text_row), "09");
}

TEST_F(company_unit, nothing_without_the_erp_switch_or_a_text_row)
{
    row("23", "2200  00", 1, "03");
    const long head = row("23", "22001000", 0);
    f.window_face.sap = false;
    f.bestek->setbedrijfsonderdeel("220010");
    EXPECT_EQ(unit_of(head), "");
    f.window_face.sap = true;
    f.bestek->setbedrijfsonderdeel("220010"); // the item has no text row
    EXPECT_EQ(unit_of(head), "");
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
    for (const auto& c : cases) {
        content_fixture f(c.year == 2015 ? 2015 : 2005);
        f.loc->s_versie = c.year;
        std::string key = "given", caption = "as given";
        f.bestek->kopregelcode(c.part, key, caption, c.footer);
        EXPECT_EQ(key, c.key) << c.part;
        EXPECT_EQ(caption, c.caption) << c.part;
    }
}

} // namespace
