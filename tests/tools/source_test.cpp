/*
 * Parses short table sources given as text and checks the table that results, or the file, line
 * and message of the error thrown. Cell escapes and faulty sources have a parameterised suite
 * each; the other tests take a rule of the format at a time. The last three write layout or part
 * files to a temp folder and pass it to parse_table, whose third argument holds the layout folder
 * and then the parts folder. Expected line numbers start at 1 and count comments and blank lines.
 */
#include "source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using mkdata::parse_table;

constexpr const char* nivo = "file nivo.dbf\n"
                             "variant fox2x\n"
                             "field nummer C 2\n"
                             "field omschrijf C 35\n"
                             "rows\n";

TEST(MkdataSource, ReadsHeaderAndRows)
{
    const auto t = parse_table(
        std::string(nivo) + "00|Tarieven\n# a comment\n\n01|Werkpakketten\n", "nivo.txt");
    EXPECT_EQ(t.file_name, "nivo.dbf");
    EXPECT_EQ(t.kind, mkdata::variant::fox2x);
    EXPECT_EQ(t.codepage, 1252);
    // Without a tags line, the name is the file's own less its extension.
    EXPECT_EQ(t.tags_from, "nivo");
    ASSERT_EQ(t.fields.size(), 2u);
    EXPECT_EQ(t.fields[1].name, "omschrijf");
    EXPECT_EQ(t.fields[1].width, 35);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[1][1], "Werkpakketten");
    EXPECT_EQ(t.row_lines[1], 9);
}

TEST(MkdataSource, ColumnsLeaveOtherFieldsBlank)
{
    // The columns line orders the values in the source, not the cells: "T|xy" goes to c and a,
    // while a parsed row keeps the order of the fields. The unlisted b becomes empty text, not
    // null.
    const auto t = parse_table("file t.dbf\nvariant fox2x\nfield a C 2\nfield b N 5 2\n"
                               "field c L\ncolumns c|a\nrows\nT|xy\n",
                               "t.txt");
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][0], "xy");
    EXPECT_EQ(t.rows[0][1], "");
    EXPECT_EQ(t.rows[0][2], "T");
}

TEST(MkdataSource, TagsDirective)
{
    EXPECT_EQ(
        parse_table("file dbstk.dbf\nvariant fox2x\ntags bestek\nfield a C 1\n", "x").tags_from,
        "bestek");
    EXPECT_EQ(parse_table("file v.dbf\nvariant fox2x\ntags none\nfield a C 1\n", "x").tags_from,
              "");
}

TEST(MkdataSource, NullOnlyWhereAllowed)
{
    const auto t = parse_table(
        "file t.dbf\nvariant vfp\nfield a C 4 null\nfield b I\nrows\n\\N|7\n", "t.txt");
    EXPECT_FALSE(t.rows[0][0].has_value());
    EXPECT_EQ(t.rows[0][1], "7");
}

// One cell of a C(20) field, as written in the source, and what it holds.
struct cell_case
{
    const char* raw;
    const char* value;
};

class MkdataCell : public testing::TestWithParam<cell_case>
{
};

TEST_P(MkdataCell, Unescapes)
{
    // The same text goes into a C and an M field, once before a separator and once at the line's
    // end, so a case has to hold for both types and both places.
    const auto t = parse_table(std::string("file t.dbf\nvariant fox2x\nfield a C 20\nfield m M\n"
                                           "rows\n") +
                                   GetParam().raw + "|" + GetParam().raw + "\n",
                               "t.txt");
    EXPECT_EQ(t.rows[0][0], GetParam().value);
    EXPECT_EQ(t.rows[0][1], GetParam().value);
}

// Trailing blanks are cut, so \s keeps one at the end, and \e writes an empty cell. \# gives a "#"
// that does not open a comment. \@5; pads with blanks until the next character lands in column 5:
// "ab" gets two, and c is the fifth.
INSTANTIATE_TEST_SUITE_P(
    Cells, MkdataCell,
    testing::Values(cell_case{"a\\|b", "a|b"}, cell_case{"back\\\\slash", "back\\slash"},
                    cell_case{"two\\nlines", "two\nlines"}, cell_case{"tab\\there", "tab\there"},
                    cell_case{"  lead kept   ", "  lead kept"}, cell_case{"end\\s", "end "},
                    cell_case{"\\e", ""}, cell_case{"\\#hash", "#hash"},
                    cell_case{"ab\\@5;c", "ab  c"}, cell_case{"financiële", "financiële"}));

// A source with one fault, the line it is reported on and a part of the message.
struct bad_case
{
    const char* name;
    const char* text;
    int line;
    const char* message;
};

class MkdataBadSource : public testing::TestWithParam<bad_case>
{
};

TEST_P(MkdataBadSource, NamesFileLineAndFault)
{
    try {
        parse_table(GetParam().text, "bad.txt");
        FAIL() << "no error for " << GetParam().name;
    } catch (const mkdata::parse_error& e) {
        EXPECT_EQ(e.file(), "bad.txt");
        EXPECT_EQ(e.line(), GetParam().line) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        // Searching back from position 0 can match at the start alone, so the message has to open
        // with file and line, as in "bad.txt:3:".
        EXPECT_EQ(
            std::string(e.what()).rfind("bad.txt:" + std::to_string(GetParam().line) + ":", 0),
            0u);
    }
}

#define HDR "file t.dbf\nvariant fox2x\n"
#define DOC                                                                                       \
    HDR "field bestekdeel C 2\nfield indicatief C 8\nfield regelnr N 4\n"                         \
        "field hoofdcode C 11\nfield eenheid C 4\nfield hoeveelhd N 10 2\n"                       \
        "field code_hvh C 1\nrows\n"
// A missing file line is reported where the header ends, at 3, not at 1. Numbers are measured with
// all their decimals: 1234.5 in N 6 2 is "1234.50", seven characters for six, and N 3 2 leaves no
// digit before the point. In the 1252 case the euro sign is in the code page and the snowman after
// it is not. "abcdef" is already past column 3, so the pad would have to go back.
INSTANTIATE_TEST_SUITE_P(
    Faults, MkdataBadSource,
    testing::Values(
        bad_case{"no file", "variant fox2x\nfield a C 1\nrows\n", 3, "file line is missing"},
        bad_case{"no extension", "file t\nvariant fox2x\nfield a C 1\n", 3, "extension"},
        bad_case{"no fields", HDR "rows\n", 3, "no fields"},
        bad_case{"unknown directive", HDR "colour red\n", 3, "unknown directive 'colour'"},
        bad_case{"bad variant", "file t.dbf\nvariant dbase4\n", 2, "fox2x or vfp"},
        bad_case{"variant after fields", HDR "field a C 1\nvariant vfp\n", 4, "before the field"},
        bad_case{"long name", HDR "field verylongname C 1\n", 3, "longer than 10"},
        bad_case{"bad name", HDR "field a-b C 1\n", 3, "holds '-'"},
        bad_case{"unknown type", HDR "field a Q 1\n", 3, "unknown field type 'Q'"},
        bad_case{"C without width", HDR "field a C\n", 3, "takes a width"},
        bad_case{"C too wide", HDR "field a C 255\n", 3, "1 to 254"},
        bad_case{"N decimals", HDR "field a N 3 2\n", 3, "room for the point"},
        bad_case{"D width", HDR "field a D 6\n", 3, "8 wide"},
        bad_case{"I in fox2x", HDR "field a I\n", 3, "needs variant vfp"},
        bad_case{"null in fox2x", HDR "field a C 2 null\n", 3, "null needs variant vfp"},
        bad_case{"duplicate field", HDR "field a C 1\nfield A N 2\n", 4, "defined twice"},
        bad_case{"unknown column", HDR "field a C 1\ncolumns a|b\n", 4, "'b', which is no field"},
        bad_case{"too few values", HDR "field a C 1\nfield b C 1\nrows\nx\n", 6, "1 values"},
        bad_case{"too many values", HDR "field a C 1\nrows\nx|y\n", 5, "2 values"},
        bad_case{"C too long", HDR "field a C 3\nrows\nabcd\n", 5, "longer than 3"},
        bad_case{"not cp1252", HDR "field a M\nrows\n\xe2\x82\xac ok \xe2\x98\x83\n", 5, "1252"},
        bad_case{"not a number", HDR "field a N 5 2\nrows\n1,5\n", 5, "no number"},
        bad_case{"too many decimals", HDR "field a N 6 2\nrows\n1.234\n", 5,
                 "more than 2 decimals"},
        bad_case{"number too wide", HDR "field a N 6 2\nrows\n1234.5\n", 5, "does not fit"},
        bad_case{"bad logical", HDR "field a L\nrows\nY\n", 5, "not T or F"},
        bad_case{"bad date", HDR "field a D\nrows\n20230230\n", 5, "no date"},
        bad_case{"null not allowed", HDR "field a C 1\nrows\n\\N\n", 5, "does not allow null"},
        bad_case{"unknown escape", HDR "field a C 5\nrows\na\\qb\n", 5, "unknown escape \\q"},
        bad_case{"lone backslash", HDR "field a C 5\nrows\nab\\\n", 5, "lone"},
        bad_case{"pad backwards", HDR "field a C 9\nrows\nabcdef\\@3;x\n", 5, "6 characters"},
        bad_case{"field after columns", HDR "field a C 1\ncolumns a\nfield b C 1\n", 5,
                 "before the columns"},
        bad_case{"missing layout", HDR "layout document\n", 3, "no layout folder"},
        bad_case{"item's text line without the unit",
                 DOC "23|01001000|0||m3|5|V\n"
                     "23|01001000|1|||0|V\n",
                 12, "differs from its head row (line 11)"},
        bad_case{"item's text line of another code",
                 DOC "23|01001000|0||m3|5|V\n"
                     "23|01001000|1||m3|5|\n",
                 12, "unit, quantity or code"},
        bad_case{"continuation line with a tariff",
                 DOC "23|010010CC|1|T01|h|4|\n"
                     "23|010010CC|2|T02|||\n",
                 12, "continuation line"},
        bad_case{"continuation line with a quantity", DOC "23|010010CC|2|||4|\n", 11,
                 "tariff, unit or quantity"}),
    [](const testing::TestParamInfo<bad_case>& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });
#undef DOC
#undef HDR

// What the document readers take as one item and one tariff each: rows that agree, a
// continuation line of text only, and parts other than the items, which the rule leaves alone.
TEST(MkdataSource, DocumentRowsThatFollowTheRowModelParse)
{
    // The first pair agrees although one quantity is 5 and the other 5.00: they are compared as
    // numbers. In the second, the continuation line's quantity of 0 counts as none. The pair of
    // part 27 differs in unit and quantity, a fault if it were an item of part 23.
    const auto t = parse_table("file t.bst\nvariant fox2x\nfield bestekdeel C 2\n"
                               "field indicatief C 8\nfield regelnr N 4\nfield eenheid C 4\n"
                               "field hoeveelhd N 10 2\nfield code_hvh C 1\nrows\n"
                               "23|01001000|0|m3|5|V\n23|01001000|1|m3|5.00|V\n"
                               "23|010010CC|1|h|4|\n23|010010CC|2||0|\n"
                               "27|26031600|0||0|\n27|26031600|1|post|1|\n",
                               "doc.txt");
    EXPECT_EQ(t.rows.size(), 6u);
}

TEST(MkdataSource, LayoutFieldsAndOverride)
{
    const auto dir =
        std::filesystem::path(testing::TempDir()) / ("mkdata_layouts_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "doc.txt") << "# shared\nfield bestekdeel C 2\nfield indicatief C 8\n"
                                      "field regelnr N 6 2\n";
    // A field line after the layout replaces the layout's field of that name where it stands, here
    // a C 8 by a C 9 that has room for the nine characters below; a new name goes to the end. Two
    // field lines of one name in the table itself are still a fault.
    const auto t = parse_table("file dnota.dbf\nvariant fox2x\nlayout doc\nfield indicatief C 9\n"
                               "field extra L\nrows\n23|123456100|1.00|T\n",
                               "dnota.txt", {dir, {}});
    ASSERT_EQ(t.fields.size(), 4u);
    EXPECT_EQ(t.fields[1].name, "indicatief");
    EXPECT_EQ(t.fields[1].width, 9);
    EXPECT_EQ(t.fields[3].name, "extra");
    EXPECT_EQ(t.rows[0][1], "123456100");

    std::ofstream(dir / "broken.txt") << "field a C 1\nrows\n";
    try {
        parse_table("file x.dbf\nvariant fox2x\nlayout broken\n", "x.txt", {dir, {}});
        FAIL();
    } catch (const mkdata::parse_error& e) {
        EXPECT_EQ(e.file(), "broken.txt");
        EXPECT_EQ(e.line(), 2);
    }
    std::filesystem::remove_all(dir);
}

TEST(MkdataSource, AppendTakesRowsOfAPart)
{
    const auto dir =
        std::filesystem::path(testing::TempDir()) / ("mkdata_parts_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // This columns line rules the part alone: its values come as b|a, while the table's own row
    // below is read as a|b. "40|two" is the part's fifth line, after the comment and the blank
    // one.
    std::ofstream(dir / "tender.txt") << "# shared rows\ncolumns b|a\n39|one\n\n40|two\n";
    const auto t = parse_table("file t.dbf\nvariant fox2x\nfield a C 5\nfield b C 2\n"
                               "append tender\nrows\nzero|05\n",
                               "t.txt", {{}, dir});
    ASSERT_EQ(t.rows.size(), 3u);
    // The table's own rows come first, although append stands above them in the header.
    EXPECT_EQ(t.rows[0][0], "zero");
    EXPECT_EQ(t.rows[2][0], "two");
    EXPECT_EQ(t.rows[2][1], "40");
    EXPECT_EQ(t.row_files[2], "tender.txt");
    EXPECT_EQ(t.row_lines[2], 5);

    // A fault in a part is reported in the part, not in the table that appends it.
    std::ofstream(dir / "wide.txt") << "columns a\ntoo long\n";
    try {
        parse_table("file t.dbf\nvariant fox2x\nfield a C 5\nappend wide\n", "t.txt", {{}, dir});
        FAIL();
    } catch (const mkdata::parse_error& e) {
        EXPECT_EQ(e.file(), "wide.txt");
        EXPECT_EQ(e.line(), 2);
    }
    try {
        // A part that can't be found has no line to point to, so the fault is put at the append
        // line, the table's fourth.
        parse_table("file t.dbf\nvariant fox2x\nfield a C 5\nappend absent\n", "t.txt", {{}, dir});
        FAIL();
    } catch (const mkdata::parse_error& e) {
        EXPECT_EQ(e.file(), "t.txt");
        EXPECT_EQ(e.line(), 4);
    }
    std::filesystem::remove_all(dir);
}

// The program finds a form's lines by `tekst`; rows that give only `tekstrtf` get its plain
// text there, in a part for the part's rows, in a table's header for the table's own.
TEST(MkdataSource, PlaintextFillsABlankTekstFromTekstrtf)
{
    const auto dir =
        std::filesystem::path(testing::TempDir()) / ("mkdata_plain_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The directive stands in the part and so rules the part's rows. The doubled backslashes are
    // the source's own escape: once the cell is parsed, the RTF starts with a single one.
    std::ofstream(dir / "form.txt") << "columns k|tekst|tekstrtf\nplaintext tekst tekstrtf\n"
                                       "1||A) .....   \n"
                                       "2||{\\\\rtf1\\\\ansi {\\\\b gevestigd} te ....}\n"
                                       "3|eigen|ander\n"
                                       "4||0123456789ABC\n"
                                       "5||\n"
                                       "6||Bestek nummer: {.....}\n";
    const std::string head = "file t.dbf\nvariant fox2x\nfield k C 1\nfield tekst C 10\n"
                             "field tekstrtf M\n";
    // Row 0 is the table's own and the part's six follow, so the key in k equals the row's index.
    const auto t = parse_table(head + "append form\nrows\n0||kop\n", "t.txt", {{}, dir});
    struct row_case
    {
        const char* why;
        std::size_t row;
        std::string tekst;
    };
    // The RTF's plain text goes on after "gevestigd", but the field takes ten characters: those
    // nine letters and a blank, which is then cut.
    const row_case cases[] = {
        {"the table's own row, without the directive", 0, ""},
        {"plain text, trailing blanks cut", 1, "A) ....."},
        {"RTF read as plain text", 2, "gevestigd"},
        {"a tekst of its own is kept", 3, "eigen"},
        {"cut to the field's width", 4, "0123456789"},
        {"no text, none", 5, ""},
        {"a fill-in field is filled in tekstrtf alone", 6, ""},
    };
    ASSERT_EQ(t.rows.size(), std::size(cases));
    for (const row_case& c : cases)
        EXPECT_EQ(t.rows[c.row][1].value_or("(null)"), c.tekst) << c.why;

    const auto own =
        parse_table(head + "plaintext tekst tekstrtf\nrows\n0||kop\n", "t.txt", {{}, dir});
    EXPECT_EQ(own.rows.at(0)[1], "kop") << "in the header, for the table's own rows";
    for (const char* bad : {"plaintext tekst\n", "plaintext tekst absent\n", "plaintext k k x\n",
                            "plaintext tekstrtf tekst\n"}) {
        try {
            parse_table(head + bad + "rows\n", "t.txt", {{}, dir});
            ADD_FAILURE() << "no error for " << bad;
        } catch (const mkdata::parse_error& e) {
            EXPECT_EQ(e.line(), 6) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}
} // namespace
