// Newly inserted catalogue lines brought to rich text, and the plain text of a text.
#include "../plans/retyped_row.h"
#include "../shipped_tables.h"
#include "received_content.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct line
{
    const char* ind;
    double regelnr;
    const char* hoofdcode;
    const char* defi_inh;
    const char* aard;
    const char* aanw;
    const char* tekst;
    const char* rtf = "";
};

class item_rtf : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(f.loc->s_versie, 2005); }
    // Hand-laid: a calculation line with figures past its 50 characters, which only the
    // link rows of a link table with a conversion factor and a measure write (the sample's
    // has neither column); and the joining test's item lines, as the insertions convert
    // each text as they write it, so that only the inspection plan's lines come here to be
    // joined.
    long add(const line& l)
    {
        return f.add({{"bestekdeel", "23"},
                      {"indicatief", l.ind},
                      {"regelnr", l.regelnr},
                      {"hoofdcode", l.hoofdcode},
                      {"defi_inh", l.defi_inh},
                      {"aard_regel", l.aard},
                      {"code_aanw", l.aanw},
                      {"tekst", l.tekst},
                      {"tekstrtf", l.rtf}});
    }
    std::pair<std::string, std::string> of(long n)
    {
        f.doc->go(n);
        return {f.doc->get("tekstrtf").as_string(),
                text::rtrim(f.doc->get("maxvrij").as_string())};
    }
    // The sample's catalogue of 2005 with main codes of our own after it: 712010, whose
    // text lines hold two fill-ins and an open one, a deficode of 712020 whose line has
    // one line of instruction, and the free main code 712099 with two deficodes: the
    // catalogue is the standards body's file, which the program only reads.
    void own_catalogue()
    {
        const std::filesystem::path folder = f.dir.filePath("catalogus").toStdString();
        std::filesystem::create_directories(folder);
        copy_shipped_tables(folder, {"cat2005"});
        f.session.close("cat");
        xbase::table& cat = f.session.open(folder / "cat2005.dbf", "cat");
        struct catalogue_line
        {
            const char* soort;
            const char* main;
            const char* position;
            const char* content;
            double line;
            const char* text;
            const char* aanw;
        };
        for (const catalogue_line& c :
             {catalogue_line{"43", "712010", "00", "00", 0, "Twee velden", ""},
              catalogue_line{"44", "712010", "00", "00", 1, "{.....} en {abcdefg}", ""},
              catalogue_line{"45", "712010", "00", "00", 2, "diepte {", "1"},
              catalogue_line{"45", "712020", "10", "01", 1, "eigen tekst", "0"},
              catalogue_line{"43", "712099", "00", "00", 0, "Eigen werk", ""},
              catalogue_line{"44", "712099", "00", "00", 1, "Eigen omschrijving", ""},
              catalogue_line{"45", "712099", "10", "01", 1, "grondsoort: veen", ""},
              catalogue_line{"45", "712099", "20", "01", 1, "dikte {...} m", ""}}) {
            cat.append_blank();
            for (const auto& [field, v] :
                 std::vector<std::pair<const char*, xbase::value>>{{"soortregel", c.soort},
                                                                   {"hoofdcode", c.main},
                                                                   {"defi_pos", c.position},
                                                                   {"defi_inh", c.content},
                                                                   {"regelnr", c.line},
                                                                   {"tekst", c.text},
                                                                   {"code_aanw", c.aanw},
                                                                   {"eenheid", "m"},
                                                                   {"muteer", "0"},
                                                                   {"jaarmaand", "200507"}})
                cat.set(field, v);
        }
        cat.flush();
        f.session.select(f.host.alias);
    }
    // The row of `part_and_key` at line `line`; 0 without one.
    long row_of(const std::string& part_and_key, double line)
    {
        f.doc->set_order("zp1");
        if (!tarnok::document::seek_row(*f.doc, part_and_key)) return 0;
        while (!f.doc->eof() && f.doc->get("regelnr").as_number() != line)
            f.doc->skip();
        return f.doc->eof() ? 0 : f.doc->recno();
    }
    content_fixture f{received_2005_bestek};
};

// An older document's items come from the catalogue with their text in `tekst`; the
// insertion brings it to rich text, the fill-ins dotted and measured.
TEST_F(item_rtf, texts_their_fill_ins_and_joined_lines)
{
    own_catalogue();
    f.item("220010", "711010");
    f.item("220030", "712010");
    f.item("220020", "009999", "", "eigen tekst");
    // The row retyped in the editor before the next conversion.
    ASSERT_TRUE(retype_row(*f.doc, "2322001000", "klaar", 2));
    const long typed = f.doc->recno();
    const std::string typed_rtf = f.doc->get("tekstrtf").as_string();
    // A deficode of another main code dropped on a coded item is the user's own line of it;
    // a catalogue deficode dropped on a free item goes on under its text.
    f.item("220050", "711010");
    ASSERT_TRUE(f.bestek->addfromcatalogus("712020", "10", "01", "220050"));
    ASSERT_TRUE(f.bestek->addfromcatalogus("711010", "10", "01", "220020"));
    const std::string link_text = "12345678901234567890123456789012345678901234567890    1250";
    const long calculation = add({"220030CC", 1, "711010", "", "9", "", link_text.c_str()});
    f.doc->go(typed);
    f.bestek->postnaarrtf("23", "");

    struct rtf_case
    {
        const char* reason;
        const char* row;
        double line;
        std::string rtf;
        const char* maxvrij;
    };
    const rtf_case cases[] = {
        {"one closed field", "2322001000", 1,
         "Ontgraven van grond in den droge, volgens tekening {.....}.", "5"},
        {"a second field is dotted over its length", "2322003000", 1, "{.....} en {.......}",
         "5,7"},
        {"an open field runs to the end of its instruction's lines", "2322003000", 2,
         "diepte {.....", "142"},
        {"a free main code gets no fill-in mark", "2322002000", 1, "eigen tekst", ""},
        {"a free line of a coded item opens with a fill-in", "2322005010", 1, "{eigen tekst",
         "99"},
        {"a line under a text that is rich already is a text of its own", "2322002000", 2,
         "grondsoort: klei", ""},
        {"a calculation line takes 50 characters", "23220030CC", 1,
         "12345678901234567890123456789012345678901234567890", ""},
    };
    for (const auto& c : cases) {
        const long n = row_of(c.row, c.line);
        ASSERT_NE(n, 0) << c.reason;
        EXPECT_EQ(of(n), std::make_pair(c.rtf, std::string(c.maxvrij))) << c.reason;
    }
    EXPECT_EQ(of(typed).first, typed_rtf) << "rich text stays";
    EXPECT_EQ(f.doc->recno(), typed);
    f.doc->go(row_of("2322001000", 1));
    EXPECT_EQ(f.doc->get("tekst").as_string().find_first_not_of(' '), std::string::npos);
    f.doc->go(row_of("2322002000", 2));
    EXPECT_EQ(text::rtrim(f.doc->get("tekst").as_string()), "");
    f.doc->go(calculation);
    EXPECT_EQ(text::rtrim(f.doc->get("tekst").as_string()), link_text)
        << "a calculation line keeps the link's figures past its text";
}

// A free main code of the catalogue brings its first deficode, and a second one is dropped
// on the item later: each goes on under a text that is rich already, and the grid and the
// print show a line only from its rich text.
TEST_F(item_rtf, lines_added_under_a_rich_text_get_their_own)
{
    own_catalogue();
    f.item("220040", "712099", "1001");
    ASSERT_TRUE(f.bestek->addfromcatalogus("712099", "20", "01", "220040"));
    const std::pair<std::string, std::string> lines[] = {
        {"Eigen omschrijving", ""}, {"grondsoort: veen", ""}, {"dikte {...} m", "3"}};
    for (double line = 1; line <= 3; ++line) {
        const long n = row_of("2322004000", line);
        ASSERT_NE(n, 0) << line;
        EXPECT_EQ(of(n), lines[int(line) - 1]) << line;
        EXPECT_EQ(text::rtrim(f.doc->get("tekst").as_string()), "") << line;
    }
    // Converting again changes nothing and joins no rich line into another.
    const auto before = f.part23();
    f.bestek->postnaarrtf("23", "");
    EXPECT_EQ(f.part23(), before);
}

TEST_F(item_rtf, continuation_lines_are_joined_and_removed)
{
    std::vector<std::string> rows = f.part23();
    const long first = add({"22001000", 1, "711010", "", "0", "", "Ontgraven van grond "});
    add({"22001000", 1, "711010", "", "9", "", "in den droge\n "});
    add({"22001000", 1, "711010", "", "9", "", "volgens tekening.\r"});
    const long other = add({"22002000", 1, "711010", "", "0", "", "Andere post"});
    f.doc->go(other);
    f.bestek->postnaarrtf("23", "220010");
    EXPECT_EQ(f.doc->recno(), other);
    EXPECT_EQ(of(first).first, "Ontgraven van grondin den droge volgens tekening.");
    // The document's own items, read in before, and the tail items its start added stay as
    // they were; the joined items sort before the tail.
    const auto tail = std::find_if(rows.begin(), rows.end(),
                                   [](const std::string& r) { return r.starts_with("9"); });
    rows.insert(tail, {"22001000 1  0 Ontgraven van grondin den droge volgens tekening.",
                       "22002000 1  0 Andere post"});
    EXPECT_EQ(f.part23(), rows);
    // Another part than 23 does nothing.
    f.bestek->postnaarrtf("30", "");
    EXPECT_EQ(of(other).first, "");
}

TEST(rtf2tekst, plain_text_of_rich_and_plain_texts)
{
    content_fixture f;
    EXPECT_EQ(f.bestek->rtf2tekst("{\\rtf1\\ansi een\\par twee}"), "een\r\ntwee");
    EXPECT_EQ(f.bestek->rtf2tekst("plat   "), "plat");
    EXPECT_EQ(f.bestek->rtf2tekst(), "plat");
}

} // namespace
