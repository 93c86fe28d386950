// What every writer of other packages' files shares through the save-as: an empty
// estimate writes only the format's fixed lines, and a failure while writing keeps an
// earlier file byte for byte with the message.

#include "writer_fixture.h"

namespace {

using namespace writer_fixture;

struct format_case
{
    const char* writer;
    const char* chosen;
    const char* written;
    std::vector<std::string> fixed; // what an empty estimate writes; "@" is the document
};

const format_case formats[] = {
    {"exp_bouwinfosys",
     "Weg.BTX",
     "Weg.txt",
     {"301|" + blank(12) + "|" + l("Weg Oost", 50) + "|" + blank(5) + "|EUR |" + l("P-17", 15) +
      "|Ja |"}},
    {"exp_bouwinfosys",
     "Weg.VTX",
     "Weg.txt",
     {"301|" + blank(12) + "|" + l("Weg Oost", 50) + "|" + blank(5) + "|EUR |" + l("P-17", 15) +
      "|Ja |"}},
    {"exp_4ps", "Weg.4PS", "Weg.4PS", {"Calculatie @", "", "end"}},
    {"exp_rvld", "Weg.ATX", "Weg.txt", {}},
    {"exp_primaplan",
     "Weg.CSX",
     "weg.csx",
     {"MPX,CS Project,4.0,ANSI", "10,E", "11,2,0,1,8.00,40.00", "12,1,0,480,-,:,AM,PM,0", "30,@",
      "41,40,49,1,42,41,48,43,44,5,6", "61,90,98,1,40,41,42,58,59,44"}},
    {"exp_qem", "Weg.QEM", "Weg.csv", {}},
};

class estimate_writers : public writers
{
};

TEST_F(estimate_writers, an_empty_estimate_writes_only_the_fixed_lines)
{
    for (const format_case& c : formats) {
        SCOPED_TRACE(c.chosen);
        auto w = window();
        open(w);
        typed_document(w).work("Weg Oost", "P-17");
        save_as(w, c.chosen);
        std::vector<std::string> want = c.fixed;
        for (std::string& line : want)
            line = text::strtran(line, "@", (docs / "Weg.bst").string());
        EXPECT_EQ(lines_of(docs / c.written), want);
        EXPECT_TRUE(prompts.questions.empty());
        fs::remove(docs / c.written);
        w.s.close_all();
    }
}

TEST_F(estimate_writers, a_failure_while_writing_keeps_the_earlier_file_byte_equal)
{
    for (const format_case& c : formats) {
        SCOPED_TRACE(c.chosen);
        auto w = window();
        open(w);
        typed_document d(w);
        d.own_item("100010", "Ontgraven");
        // Two tariffs: the shortest file, the tariff list's, outgrows the limit too.
        EXPECT_NE(d.line("100010", "T100", 1), 0);
        EXPECT_NE(d.line("100010", "T200", 1), 0);
        w.s.get(w.alias).flush();
        std::ofstream(docs / c.written, std::ios::binary) << "eerder\r\n";
        prompts.answer(ui::button::ok);
        {
            // Larger than the earlier file, smaller than any new one.
            const file_size_limit limit(64);
            const tarnok::format_call* writer = tarnok::find_format(c.writer);
            ASSERT_TRUE(writer);
            EXPECT_FALSE((*writer)(w, (docs / c.chosen).string()));
        }
        EXPECT_EQ(bytes_of(docs / c.written), "eerder\r\n");
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text,
                  "Het bestand " + (docs / c.written).string() + " kan niet worden geschreven.");
        fs::remove(docs / c.written);
        prompts.questions.clear();
        w.s.close_all();
    }
}

} // namespace
