/*
 * Runs the passes that cut or drop rows of the print table, and the choice of the item font size,
 * on small tables built by hand. A pass is called on the job's rawprint with the table as its
 * argument and changes it in place; the rows left over are compared as short strings of part, key
 * and line number. One test ties the job to a real document table as well, to show that the passes
 * leave it alone. The last test varies the width of the text column and looks at the font size
 * chosen.
 */
#include "document/typed_item.h"
#include "platform/text/strings.h"
#include "tests/print/engine/headed_document.h"
#include "tests/print/engine/job_fixture.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// Print rows laid by hand: the print engine is the subject and prints whatever rows its print
// table holds.
print_row line(const char* part, const char* key, double regelnr, std::string tekst = {},
               std::string rtf = {}, std::string hoofdcode = {})
{
    // The third positional field is the rich text, while plain text has a field of its own. Calls
    // that need just rich text therefore pass "" first.
    print_row r{part, key, std::move(rtf)};
    r.regelnr = regelnr;
    r.tekst = std::move(tekst);
    r.hoofdcode = std::move(hoofdcode);
    return r;
}

// Writes each row as part:key:line, for example 23:01020000:0, so that a failed comparison shows
// at once which row is missing or extra.
std::vector<std::string> keys(const print_rows& t)
{
    std::vector<std::string> out;
    for (const auto& r : t.rows)
        out.push_back(r.bestekdeel + ":" + r.indicatief + ":" + std::to_string(int(r.regelnr)));
    return out;
}

TEST(print_cleanup, instruction_text_is_cut_from_the_item_lines)
{
    for (int instructions : {0, 1}) {
        job_fixture f;
        f.options.b_aanwijzingen = instructions;
        print_rows& t = f.rows;
        t.rows = {
            line("23", "01020000", 0, "Kop [blijft]"),
            line("23", "01020000", 1, "Eerste regel [blijft ook]"),
            line("23", "01020000", 2, "financiële [aanwijzing"),
            line("23", "01020000", 3, "tussen de haken"),
            line("23", "01020000", 4, "einde aanwijzing]"),
            line("23", "01020000", 5, "[alleen aanwijzing]"),
            line("23", "010200CC", 1, "rekenregel [x]"),
            line("30", "01010100", 2, "bepaling [x]"),
        };
        // The text column is 50 characters wide and other values follow it. The cut may blank text
        // inside the column but must not shift what starts at character 51.
        t.rows[2].tekst = text::padr(t.rows[2].tekst, 50) + "waarden achter de tekst";
        t.current = 3;
        f.job.raw.del_hekje(t);
        // With instructions printed, the pass leaves all eight rows and the open bracket in place.
        if (instructions == 1) {
            EXPECT_EQ(t.rows.size(), 8u);
            EXPECT_EQ(text::left(t.rows[2].tekst, 12), "financiële [");
            continue;
        }
        EXPECT_EQ(keys(t),
                  (std::vector<std::string>{"23:01020000:0", "23:01020000:1", "23:01020000:2",
                                            "23:01020000:3", "23:010200CC:1", "30:01010100:2"}));
        // The ë takes two bytes in UTF-8, so counting bytes would cut in the wrong place.
        EXPECT_EQ(text::rtrim(text::left(t.rows[2].tekst, 50)), "financiële")
            << "the letters before the bracket are kept, counted in characters";
        EXPECT_EQ(text::rtrim(text::substr(t.rows[2].tekst, 51)), "waarden achter de tekst");
        // Rows have been removed, so the check goes by line number and not by index.
        EXPECT_EQ(t.rows[t.current].regelnr, 3) << "the current row stays the current row";
    }
}

// Item 91001000 has hoofdcode 000000 and goes with its text; 91002000 has 910201 and stays, which
// also keeps heading 91. Headings 92, 93 and 96 have no items and are dropped, 96 even though it
// ends the table. Item 95001000 stays without a hoofdcode.
TEST(print_cleanup, empty_tail_items_and_headings_are_dropped)
{
    job_fixture f;
    print_rows& t = f.rows;
    t.rows = {
        line("23", "01020000", 0),
        line("23", "01020000", 1, "", "Grondwerk"),
        line("23", "9     00", 0),
        line("23", "9     00", 1, "", "STAARTPOSTEN"),
        line("23", "91    00", 0),
        line("23", "91    00", 1, "", "Algemeen"),
        line("23", "91001000", 0, "", "", "000000"),
        line("23", "91001000", 1, "", "Leeg"),
        line("23", "91002000", 0, "", "", "910201"),
        line("23", "91002000", 1, "", "Uitvoering"),
        line("23", "92    00", 0),
        line("23", "92    00", 1, "", "Winst"),
        line("23", "93    00", 0),
        line("23", "93    00", 1, "", "Risico"),
        line("23", "95001000", 0),
        line("23", "95001000", 1, "", "Stelpost"),
        line("23", "96    00", 0),
        line("23", "96    00", 1, "", "Laatste"),
    };
    f.job.raw.removeemptystaartposten(t);
    EXPECT_EQ(keys(t), (std::vector<std::string>{"23:01020000:0", "23:01020000:1", "23:9     00:0",
                                                 "23:9     00:1", "23:91    00:0", "23:91    00:1",
                                                 "23:91002000:0", "23:91002000:1", "23:95001000:0",
                                                 "23:95001000:1"}));
}

// Parts 05 and 21 each have a single text line beyond their heading and vanish completely, while
// part 10 has two and stays whole. Part 23 keeps its heading and one line, and loses just its
// empty QQ and ZZ rows.
TEST(print_cleanup, parts_without_text_of_their_own_and_filler_rows_are_dropped)
{
    job_fixture f;
    print_rows& t = f.rows;
    t.rows = {
        line("05", "00000000", 0, "", "VRIJE TEKST"),
        line("05", "01000000", 1, "", "Een regel"),
        line("10", "00000000", 0, "", "DEEL 0"),
        line("10", "01000000", 1, "", "Eerste"),
        line("10", "02000000", 1, "", "Tweede"),
        line("21", "00000000", 0, "", ""),
        line("21", "01000000", 0, "", ""),
        line("21", "02000000", 1, "", "Alleen deze"),
        line("23", "01020000", 0, "", "Kop"),
        line("23", "01020000", 1, "", "Grondwerk"),
        line("23", "010200QQ", 1, "", ""),
        line("23", "010200ZZ", 1, "", ""),
    };
    f.job.raw.del_empty(t);
    EXPECT_EQ(keys(t), (std::vector<std::string>{"10:00000000:0", "10:01000000:1", "10:02000000:1",
                                                 "23:01020000:0", "23:01020000:1"}));
}

TEST(print_cleanup, the_document_table_is_not_the_print_copy_and_stays_untouched)
{
    job_fixture f;
    headed_document doc;
    doc.header("00", "2001", "Kop");
    document::write_new_item(*doc.t, "010200", "");
    const long written = doc.t->reccount();
    // Session and alias lead the job to the real table, so a pass that worked there instead of on
    // the copy would change the count below.
    f.host.session = &doc.session;
    f.host.alias = "dijk";
    // One filler row, which del_empty() removes; the empty table afterwards proves that the passes
    // did run.
    f.rows.rows = {line("23", "010200QQ", 1)};
    f.job.raw.del_empty(f.rows);
    f.job.raw.removeemptystaartposten(f.rows);
    f.job.raw.del_hekje(f.rows);
    EXPECT_TRUE(f.rows.rows.empty());
    int count = 0;
    for (doc.t->go_top(); !doc.t->eof(); doc.t->skip())
        ++count;
    EXPECT_EQ(count, written) << "the clean-ups reach only the print copy they are given";
}

// The size starts at fontgrootte23 and comes down until the text fits its column, with 8 as the
// lowest result even if the text is still too wide. A start of 8 is returned at once, here with a
// column of just 0.01 cm.
TEST(print_cleanup, the_item_font_size_is_the_largest_at_which_numbers_and_lines_fit)
{
    struct row
    {
        const char* why;
        double start;
        const char* text;
        double text_cm; // width of the text column
        double result;
    };
    const row rows[] = {
        {"8 is returned without measuring", 8, "x", 0.01, 8},
        {"a line that fits keeps 12", 12, "Grondwerk", 10, 12},
        {"a column too narrow at any size", 12, "Een veel te lange regel voor deze kolom", 0.5, 8},
    };
    for (const row& c : rows) {
        job_fixture f;
        f.options.fontgrootte23 = c.start;
        f.options.fontgrootte = 9;
        rawprint& r = f.job.raw;
        // The text column runs from the stop at 2 cm to the next one, so text_cm is its width.
        r.tabs23 = stops{0, 2, 2 + c.text_cm, 20};
        r.ipostnr = 1;
        r.i23tekst = 2;
        r.iclose = 4;
        f.rows.rows = {line("23", "01020000", 1, c.text)};
        EXPECT_EQ(r.bepaalfontgrootte(), c.result) << c.why;
        // Measuring tries other sizes on the surface, which has to be back at the normal size
        // afterwards.
        EXPECT_EQ(f.s.fontsize(), 9) << c.why;
    }
    job_fixture f;
    f.options.fontgrootte23 = 12;
    rawprint& r = f.job.raw;
    // gettextw() measures in the font now set, so the size must be 9 before the width is taken.
    f.s.fontsize(9);
    const double line_width = f.s.gettextw("financiële zaken");
    // The column is 2 percent wider than the heading in small letters at 9 points. It would fit at
    // 9 as written, so a smaller result shows that the wider capitals were measured.
    r.tabs23 = stops{0, 2, 2 + line_width * 1.02 / r.twipspercm, 20};
    r.ipostnr = 1;
    r.i23tekst = 2;
    f.rows.rows = {line("23", "01    00", 1, "financiële zaken\r\n")};
    const double fitted = r.bepaalfontgrootte();
    EXPECT_LT(fitted, 9) << "a short heading is measured in capitals";
    EXPECT_EQ(r.calcxtekst(2), 2 * r.twipspercm);
}

} // namespace
} // namespace tarnok
