// Newly inserted catalogue lines brought to rich text, and the plain text of a text.
#include "content_fixture.h"

#include <gtest/gtest.h>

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
    content_fixture f{2005};
};

TEST_F(item_rtf, texts_their_fill_ins_and_joined_lines)
{
    struct rtf_case
    {
        const char* reason;
        line row;
        const char* rtf;
        const char* maxvrij;
    };
    const rtf_case cases[] = {
        {"one closed field",
         {"22001000", 1, "711010", "", "0", "", "volgens {.....}."},
         "volgens {.....}.",
         "5"},
        {"a second field is dotted over its length",
         {"22001010", 1, "711010", "01", "0", "", "{.....} en {abcdefg}"},
         "{.....} en {.......}",
         "5,7"},
        {"an open field runs to the end of its instruction's lines",
         {"22001020", 1, "711010", "01", "0", "1", "diepte {"},
         "diepte {.....",
         "142"},
        {"a free line of a coded item opens with a fill-in",
         {"22005000", 1, "711010", "", "9", "", "eigen tekst"},
         "{eigen tekst",
         "99"},
        {"a free main code gets no fill-in mark",
         {"22002000", 1, "009999", "", "9", "", "eigen tekst"},
         "eigen tekst",
         ""},
        {"a calculation line takes 50 characters",
         {"220030CC", 1, "711010", "", "9", "",
          "12345678901234567890123456789012345678901234567890voorbij"},
         "12345678901234567890123456789012345678901234567890",
         ""},
        {"a line that only continues another is no text of its own",
         {"22006010", 2, "711010", "01", "9", "", "vervolg"},
         "",
         ""},
        {"rich text stays",
         {"22004000", 1, "711010", "", "0", "", "", "{\\rtf1 klaar}"},
         "{\\rtf1 klaar}",
         ""},
    };
    std::vector<long> rows;
    for (const auto& c : cases)
        rows.push_back(add(c.row));
    const long stand = rows[0];
    f.doc->go(stand);
    f.bestek->postnaarrtf("23", "");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(of(rows[i]),
                  std::make_pair(std::string(cases[i].rtf), std::string(cases[i].maxvrij)))
            << cases[i].reason;
    }
    f.doc->go(rows[0]);
    EXPECT_EQ(f.doc->get("tekst").as_string().find_first_not_of(' '), std::string::npos);
}

TEST_F(item_rtf, continuation_lines_are_joined_and_removed)
{
    const long first = add({"22001000", 1, "711010", "", "0", "", "Ontgraven van grond "});
    add({"22001000", 1, "711010", "", "9", "", "in den droge\n "});
    add({"22001000", 1, "711010", "", "9", "", "volgens tekening.\r"});
    const long other = add({"22002000", 1, "711010", "", "0", "", "Andere post"});
    f.doc->go(other);
    f.bestek->postnaarrtf("23", "220010");
    EXPECT_EQ(f.doc->recno(), other);
    EXPECT_EQ(of(first).first, "Ontgraven van grondin den droge volgens tekening.");
    EXPECT_EQ(f.part23(), (std::vector<std::string>{
                              "22001000 1  0 Ontgraven van grondin den droge volgens tekening.",
                              "22002000 1  0 Andere post"}));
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
