// What every writer of other packages' files shares through the save-as: an estimate
// without items writes the format's fixed lines and the start's tail headings, and a
// failure while writing keeps an earlier file byte for byte with the message.

#include "writer_fixture.h"

namespace {

using namespace writer_fixture;

struct format_case
{
    const char* writer;
    const char* chosen;
    const char* written;
    // What an estimate without items writes: the fixed lines and, where the format writes
    // headings, the start's "9" and "91"; "@" is the document.
    std::vector<std::string> without_items;
};

// A heading's record of the BouwInfosys and AccountView files: only its code and text.
std::string heading_302(const std::string& code, const std::string& text)
{
    std::string out = "302|" + blank(12) + "|" + l(code, 17) + "|" + l(text, 50) + "|";
    for (const long width : {17, 17, 12, 4, 20, 1, 20, 1, 1, 17})
        out += blank(width) + "|";
    return out;
}

// Their project record and the two tail headings.
const std::vector<std::string> bouwinfosys_lines = {
    "301|" + blank(12) + "|" + l("Weg Oost", 50) + "|" + blank(5) + "|EUR |" + l("P-17", 15) +
        "|Ja |",
    heading_302("9", "STAARTPOSTEN"), heading_302("91", "EENMALIGE KOSTEN")};

const format_case formats[] = {
    {"exp_bouwinfosys", "Weg.BTX", "Weg.txt", bouwinfosys_lines},
    {"exp_bouwinfosys", "Weg.VTX", "Weg.txt", bouwinfosys_lines},
    {"exp_4ps",
     "Weg.4PS",
     "Weg.4PS",
     {"Calculatie @", "", "P;9     ;STAARTPOSTEN;;;;", "P;91    ;EENMALIGE KOSTEN;;;;", "end"}},
    {"exp_rvld", "Weg.ATX", "Weg.txt", {}},
    {"exp_primaplan",
     "Weg.CSX",
     "weg.csx",
     {"MPX,CS Project,4.0,ANSI", "10,E", "11,2,0,1,8.00,40.00", "12,1,0,480,-,:,AM,PM,0", "30,@",
      "41,40,49,1,42,41,48,43,44,5,6", "61,90,98,1,40,41,42,58,59,44",
      "70,1,9     ,STAARTPOSTEN,0h", "70,2,91    ,EENMALIGE KOSTEN,0h"}},
    {"exp_qem", "Weg.QEM", "Weg.csv", {}},
};

class estimate_writers : public writers
{
};

TEST_F(estimate_writers, an_estimate_without_items_writes_the_fixed_lines_and_tail_headings)
{
    for (const format_case& c : formats) {
        SCOPED_TRACE(c.chosen);
        auto w = window();
        open(w);
        typed_document(w).work("Weg Oost", "P-17");
        save_as(w, c.chosen);
        std::vector<std::string> want = c.without_items;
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
