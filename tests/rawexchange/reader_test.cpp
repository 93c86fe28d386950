// Files written by the test in the format versions the reader meets, and damaged ones.

#include "fixture.h"
#include "raw_text_record.h"

#include "rawexchange/document_rows.h"

#include "platform/text/cp1252.h"

namespace {

using namespace rawexchange_test;
using tarnok::raw::doc_row;

// Fixed-column records are built with rec, joined into the bytes of a file and read by imp_rsu
// into DOEL, a stripped copy of a template, where the tests then look up rows and settings. rec
// takes pairs of a column, counted from 1, and the text that starts there. The tests go through
// the layouts of 0309, 0310, 0312, 0313 and of notices, then further parts, refusals and the
// clipboard. An answer must be queued before the read that asks for it, and DOEL closed before a
// read that should start from a fresh copy.
constexpr auto rec = raw_text_record;

// The opening record of a file. The version in columns 7 to 10 decides where the reader looks for
// the fields of the records after it. Other fields come back as settings: the 0312 test finds
// BESTEK-12 under 03/000002 and 0012 in the hoofdcode of 00/10010312.
std::string header(const char* version, const char* kind_letter = "B")
{
    return rec({{1, "001001"},
                {7, version},
                {11, "00"},
                {13, "200507"},
                {19, "0N0"},
                {22, kind_letter},
                {23, "BESTEK-12"},
                {62, "200507"},
                {68, "20261227"},
                {76, "0012"},
                {80, "EUR"}});
}

// rows() and row() show DOEL as the latest read left it; they do not read a file themselves.
class reader : public exchange_test
{
protected:
    // Reads the lines as a file of that extension into a stripped template copy.
    tarnok::raw::rsu_read_result read(const std::vector<std::string>& lines,
                                      const std::string& extension = "rsu",
                                      const std::string& templ = "dbstk")
    {
        // A second call with the same extension writes over the file of the first.
        const fs::path file = path("in." + extension);
        write_bytes(file, raw_text_file(lines));
        return read_bytes_file(file, templ);
    }
    tarnok::raw::rsu_read_result read_bytes_file(const fs::path& file, const std::string& templ)
    {
        // A DOEL that is open already is kept, rows and all. The tests on damaged files rely on
        // this to note its contents before the read.
        if (!session_.used("DOEL")) stripped(templ, "DOEL");
        return tarnok::raw::imp_rsu(context(), {.tcrsufile = "\"" + file.string() + "\"",
                                                .tctmppathfile = target_of("DOEL")});
    }
    // Gives the rows of one part, or of the whole table when part is empty, in the order zp1.
    std::vector<doc_row> rows(std::string_view part = {})
    {
        auto& t = session_.select("DOEL");
        t.set_order("zp1");
        return tarnok::raw::read_rows(
            t, [&](const doc_row& r) { return part.empty() || r.bestekdeel == part; });
    }
    // Keys are trimmed before the comparison, which is for the whole key: "01" finds the row with
    // the short key and not 01000100. Gives a copy of the first match, or nothing.
    std::optional<doc_row> row(std::string_view part, std::string_view key, double line)
    {
        const auto all = rows(part);
        for (const auto& r : all)
            if (text::rtrim(r.indicatief) == key && r.regelnr == line) return r;
        return std::nullopt;
    }
};

// The item lines of a catalogue item with a fill-in block of three, one continuation
// and two blank fill-in lines, in the columns of a version from 311 on (`o` shifts the
// release field left by one for 0310).
std::vector<std::string> items(int o = 0, int e = 0, const std::string& seventh = "")
{
    // seventh makes the key nine characters wide for a notice: 220010, 1 and 00 give 220010100.
    // The fields behind the key then start one column later, which is what e = 1 does.
    const std::string n = "220010" + seventh;
    return {
        rec({{1, "23"},
             {3, n + "00"},
             {11 + e, "00"},
             {13 + e, "0"},
             {14 + e, "0"},
             {15 + e, "Ontgraven van proefgrond"},
             {65 + e, "1"},
             {66 + e, "711010"},
             {72 + e, "00"},
             {87 + e, "0"},
             {89 + e, "D"},
             {90 + e - o, "200507"}}),
        rec({{1, "23"},
             {3, n + "00"},
             {11 + e, "01"},
             {13 + e, "0"},
             {14 + e, "0"},
             {15 + e, "Ontgraven van grond #tek 1}"},
             {65 + e, "1"},
             {66 + e, "711010"},
             {72 + e, "00"},
             {74 + e, "m3"},
             {78 + e, "*********"},
             {90 + e - o, "200507"}}),
        rec({{1, "23"},
             {3, n + "10"},
             {11 + e, "01"},
             {13 + e, "0"},
             {14 + e, "4"},
             {15 + e, "ontgraven grond {.....}"},
             {65 + e, "0"},
             {66 + e, "711010"},
             {72 + e, "01"},
             {88 + e, "3"}}),
        rec({{1, "23"},
             {3, n + "10"},
             {11 + e, "02"},
             {13 + e, "0"},
             {14 + e, "9"},
             {15 + e, "eerste invulregel"},
             {65 + e, "1"},
             {66 + e, "711010"},
             {72 + e, "01"}}),
        rec({{1, "23"},
             {3, n + "10"},
             {11 + e, "03"},
             {13 + e, "0"},
             {14 + e, "9"},
             {65 + e, "1"},
             {66 + e, "711010"},
             {72 + e, "01"}}),
        rec({{1, "23"},
             {3, n + "10"},
             {11 + e, "04"},
             {13 + e, "0"},
             {14 + e, "9"},
             {65 + e, "1"},
             {66 + e, "711010"},
             {72 + e, "01"}}),
    };
}

// Found by the fuzz target: a stop of 30 digits overflowed its conversion to a number.
TEST_F(reader, ATabStopOfTooManyDigitsIsLeftOut)
{
    std::vector<std::string> lines = {header("0312"), "0010020007AB   sleutel"};
    // L020 becomes 2000 and L050 becomes 5000. The stop between them has thirty digits, more than
    // a 64-bit integer can hold; it is dropped and its neighbours stay.
    lines.push_back(
        rec({{1, "0501000100"}, {16, "TABS;L020;L" + std::string(30, '2') + ";L050"}}));
    lines.push_back(rec({{1, "05"},
                         {3, "01000100"},
                         {11, "001"},
                         {14, "0"},
                         {15, "1"},
                         {16, "Vrije tekst"},
                         {81, "1"}}));
    // The end record. Without it the reader would ask for a further part.
    lines.push_back("500000000000B");
    ASSERT_TRUE(read(lines).result);
    ASSERT_TRUE(row("05", "01", 0));
    EXPECT_EQ(text::rtrim(row("05", "01", 0)->tekst), "2000;5000");
}

TEST_F(reader, Version0312WithTabStopsFillInBlocksAndAThreeDigitTenderForm)
{
    // The second record is the registration: behind 001002 come four characters, then five, then
    // up to 32. They return in result.reg as 0007, AB with three blanks, and sleutel padded to 32.
    std::vector<std::string> lines = {header("0312"), "0010020007AB   sleutel"};
    lines.push_back(rec({{1, "0501000100"}, {16, "TABS;L020;L050"}}));
    // The yen sign comes out as a tab. The 1 just before the text goes with opmaakcode V; the 0309
    // test has the same pair one column to the left.
    lines.push_back(rec({{1, "05"},
                         {3, "01000100"},
                         {11, "001"},
                         {14, "0"},
                         {15, "1"},
                         {16, "Vrije\u00a5tekst"},
                         {81, "1"}}));
    for (const auto& l : items())
        lines.push_back(l);
    // The line number takes columns 11 to 13 here and the text starts in column 15.
    lines.push_back(rec({{1, "40"},
                         {3, "00000000"},
                         {11, "001"},
                         {14, "0"},
                         {15, "Behoort bij bestek 12"},
                         {80, "1"}}));
    // Besides becoming a row, this line names the regulation, which is also expected as setting
    // 03/000003.
    lines.push_back(rec({{1, "40"},
                         {3, "00000000"},
                         {11, "002"},
                         {14, "0"},
                         {15, "doen overeenkomstig de bepalingen van de UAR 2001"},
                         {80, "1"}}));
    lines.push_back(rec({{1, "40"},
                         {3, "00000000"},
                         {11, "003"},
                         {14, "0"},
                         {15, "en met inachtneming van de nota"},
                         {80, "1"}}));
    lines.push_back("500000000000B");
    auto result = read(lines);
    ASSERT_TRUE(result.result);
    EXPECT_EQ(result.reg, (tarnok::raw::registration{"0007", "AB   ", text::padr("sleutel", 32)}));

    ASSERT_TRUE(row("05", "01", 0));
    EXPECT_EQ(text::rtrim(row("05", "01", 0)->tekst), "2000;5000"); // the pending stops
    EXPECT_EQ(text::rtrim(row("05", "01000100", 1)->tekst), "Vrije\ttekst\r");
    EXPECT_EQ(row("05", "01000100", 1)->opmaakcode, "V");

    const auto head = row("23", "22001000", 1);
    ASSERT_TRUE(head);
    EXPECT_EQ(text::rtrim(head->tekst), "Ontgraven van grond {tek 1}\r"); // "#" opens a field
    EXPECT_DOUBLE_EQ(head->hoeveelhd, 9999999.99);
    // The title record states no quantity; its row is given that of the text line after it.
    EXPECT_DOUBLE_EQ(row("23", "22001000", 0)->hoeveelhd, 9999999.99);
    EXPECT_EQ(row("23", "22001000", 0)->jaarmaand, "200507");
    const auto block = row("23", "22001010", 1);
    ASSERT_TRUE(block);
    // Stands in column 88 of the block's first record.
    EXPECT_EQ(block->code_aanw, "3");
    // That record has 0 in column 65 where the other item records have 1, and its text ends in a
    // line feed instead of a carriage return.
    EXPECT_EQ(text::rtrim(block->tekst), "ontgraven grond {.....}\n");
    EXPECT_TRUE(row("23", "22001010", 2));
    EXPECT_FALSE(row("23", "22001010", 3)); // the blank fill-in lines leave no rows
    EXPECT_FALSE(row("23", "22001010", 4));

    // "Behoort bij" in column 15: three-digit numbers, key of zeros kept.
    ASSERT_TRUE(row("40", "00000000", 1));
    EXPECT_EQ(text::rtrim(row("40", "00000000", 1)->tekst), "Behoort bij bestek 12\r");
    auto& t = session_.select("DOEL");
    auto rules = tarnok::raw::find_setting(t, "03", "000003");
    ASSERT_TRUE(rules);
    // The regulation is looked for in the first twenty characters of the field; what follows them
    // is not compared.
    EXPECT_EQ(text::rtrim(text::left(rules->tekst, 20)), "UAR 2001");
    EXPECT_EQ(text::rtrim(tarnok::raw::find_setting(t, "03", "000002")->tekst), "BESTEK-12");
    // The key joins 1001 and the version, so it differs per version: 10010312 here, 10010309 for
    // the older file. eenheid holds the year, 2005 out of 200507.
    auto kind = tarnok::raw::find_setting(t, "00", "10010312");
    ASSERT_TRUE(kind);
    EXPECT_EQ(text::rtrim(kind->eenheid), "2005");
    EXPECT_EQ(text::rtrim(kind->hoofdcode), "0012");
}

// items(1) moves the release to column 89. The quantity from column 78 must read as it does in the
// 0312 test, so the shift may not touch the fields before the release.
TEST_F(reader, Version0310ReadsTheReleaseOneColumnLeft)
{
    std::vector<std::string> lines = {header("0310")};
    for (const auto& l : items(1))
        lines.push_back(l);
    lines.push_back("500000000000B");
    ASSERT_TRUE(read(lines).result);
    EXPECT_EQ(row("23", "22001000", 0)->jaarmaand, "200507");
    EXPECT_DOUBLE_EQ(row("23", "22001000", 1)->hoeveelhd, 9999999.99);
}

// The item fields behind the text start one column to the left of those in items(): hoofdcode in
// 65 and not 66, quantity in 77 and not 78. Line numbers in part 05 have two digits instead of
// three.
TEST_F(reader, Version0309HasTheOlderLayout)
{
    const std::vector<std::string> lines = {
        rec({{1, "001001"}, {7, "0309"}, {11, "00"}, {13, "95"}, {15, "0N0"}, {19, "OUD-1"}}),
        rec({{1, "05"},
             {3, "01000100"},
             {11, "01"},
             {13, "0"},
             {14, "1"},
             {15, "Oude vrije tekst"}}),
        rec({{1, "21"}, {3, "01000100"}, {11, "01"}, {13, "0"}, {14, "Algemeen"}}),
        rec({{1, "23"},
             {3, "22001000"},
             {11, "00"},
             {13, "0"},
             {14, "0"},
             {15, "Oude post"},
             {65, "711010"},
             {71, "00"},
             {73, "m3  "},
             {77, "     1250"},
             {86, "0"}}),
        rec({{1, "23"},
             {3, "22001000"},
             {11, "01"},
             {13, "0"},
             {14, "0"},
             {15, "Oude post tekst"},
             {65, "711010"},
             {71, "00"},
             {73, "m3  "},
             {77, "     1250"},
             {86, "0"}}),
        "500000000000B"};
    ASSERT_TRUE(read(lines).result);
    EXPECT_EQ(text::rtrim(row("05", "01000100", 1)->tekst), "Oude vrije tekst\r");
    EXPECT_EQ(row("05", "01000100", 1)->opmaakcode, "V");
    EXPECT_EQ(text::rtrim(row("21", "01000100", 1)->tekst), "Algemeen\r");
    const auto item = row("23", "22001000", 1);
    ASSERT_TRUE(item);
    EXPECT_EQ(text::rtrim(item->hoofdcode), "711010");
    // The quantity has two implied decimals, so 1250 in the file is 12.50.
    EXPECT_DOUBLE_EQ(item->hoeveelhd, 12.5);
    EXPECT_EQ(text::rtrim(item->eenheid), "m3");
    auto kind = tarnok::raw::find_setting(session_.select("DOEL"), "00", "10010309");
    ASSERT_TRUE(kind);
    // The header gives the year in two digits, and it is stored that way, with no century added.
    EXPECT_EQ(text::rtrim(kind->eenheid), "95");
}

// Keys of a notice are nine characters wide, so the line number starts in column 12 instead of 11.
// The extension nsu, the template dnota and the N in header and end record go with it.
TEST_F(reader, NoticeColumnsAreShiftedByOne)
{
    // Written out because header() has the release in column 13. A notice has it in 14, while the
    // kind letter stays in 22.
    std::vector<std::string> lines = {rec({{1, "001001"},
                                           {7, "0312"},
                                           {11, "0"},
                                           {12, "00"},
                                           {14, "200507"},
                                           {22, "N"},
                                           {80, "EUR"}})};
    for (const auto& l : items(0, 1, "1"))
        lines.push_back(l);
    lines.push_back(rec({{1, "30"},
                         {3, "010203000"},
                         {12, "01"},
                         {14, "0"},
                         {15, "Bepaling van de nota"},
                         {74, "1"},
                         {75, "1"}}));
    lines.push_back(rec({{1, "40"}, {3, "000000000"}, {12, "01"}, {15, "niet gelezen"}}));
    lines.push_back("500000000000N");
    ASSERT_TRUE(read(lines, "nsu", "dnota").result);
    // The same values as in the 0312 test, now under the longer keys, which shows that the shifted
    // columns are read in step.
    const auto item = row("23", "220010100", 1);
    ASSERT_TRUE(item);
    EXPECT_DOUBLE_EQ(item->hoeveelhd, 9999999.99);
    EXPECT_EQ(row("23", "220010110", 1)->code_aanw, "3");
    // The provision key gets its "0" back in seventh place.
    ASSERT_TRUE(row("30", "010203000", 1));
    EXPECT_EQ(text::rtrim(row("30", "010203000", 1)->tekst), "Bepaling van de nota\r");
    EXPECT_TRUE(rows("40").empty()); // a notice reads no tender form
}

// The counterpart of the form in the 0312 test: the same opening words one column earlier mean
// that the line number takes two digits, columns 11 and 12.
TEST_F(reader, TenderFormWithTwoDigitNumbersWhenBehoortBijStandsInColumn14)
{
    const std::vector<std::string> lines = {
        header("0312"),
        rec({{1, "40"},
             {3, "00000000"},
             {11, "01"},
             {13, "0"},
             {14, "Behoort bij bestek 12"},
             {79, "1"}}),
        rec({{1, "40"},
             {3, "00000000"},
             {11, "02"},
             {13, "0"},
             {14, "doen overeenkomstig de bepalingen van de ARW"},
             {79, "1"}}),
        rec({{1, "40"},
             {3, "00000000"},
             {11, "03"},
             {13, "0"},
             {14, "zonder jaartal"},
             {79, "1"}}),
        rec({{1, "40"},
             {3, "00000000"},
             {11, "04"},
             {13, "0"},
             {14, "en met inachtneming van"},
             {79, "1"}}),
        "500000000000B"};
    ASSERT_TRUE(read(lines).result);
    ASSERT_TRUE(row("40", "00000000", 1));
    EXPECT_EQ(text::rtrim(row("40", "00000000", 1)->tekst), "Behoort bij bestek 12\r");
    // The lines that state the regulation share the opening line's number.
    auto tender = rows("40");
    // The count comes first, because the third row is then taken by index.
    ASSERT_EQ(tender.size(), 4u);
    EXPECT_EQ(tender[2].regelnr, 2);
    EXPECT_EQ(text::rtrim(tender[2].defi_inh), "2");
    // The text names the ARW without a year; the regulation is stored with one all the same, 2005.
    auto rules = tarnok::raw::find_setting(session_.select("DOEL"), "03", "000003");
    EXPECT_EQ(text::rtrim(text::left(rules->tekst, 20)), "ARW 2005");
}

// The euro sign tells Windows-1252 from Latin-1: byte 0x80 is a euro in the first and a control
// code in the second. Tilde and yen sign both come out as tabs.
TEST_F(reader, CodePageAndTabs)
{
    const std::vector<std::string> lines = {
        header("0313"),
        rec({{1, "05"},
             {3, "01000100"},
             {11, "001"},
             {14, "0"},
             {15, "0"},
             {16, "financi\u00eble \u20ac \u00bd stra\u00dfe a~b\u00a5c"},
             {81, "1"}}),
        "500000000000B"};
    ASSERT_TRUE(read(lines).result);
    EXPECT_EQ(text::rtrim(row("05", "01000100", 1)->tekst),
              "financi\u00eble \u20ac \u00bd stra\u00dfe a\tb\tc\r");
}

TEST_F(reader, FurtherPartsAreAskedForYesNoAndCancel)
{
    // No end record closes this part, and that is what raises the question.
    std::vector<std::string> first = {header("0313"), rec({{1, "05"},
                                                           {3, "01000100"},
                                                           {11, "001"},
                                                           {14, "00"},
                                                           {16, "eerste deel"},
                                                           {81, "1"}})};
    const fs::path second = path("deel2.rsu");
    write_bytes(second, raw_text_file({rec({{1, "05"},
                                            {3, "02000100"},
                                            {11, "001"},
                                            {14, "00"},
                                            {16, "tweede deel"},
                                            {81, "1"}}),
                                       "500000000000B"}));
    // Yes, the second part chosen: both parts read; the end record asks no more.
    prompter_.answer(ui::button::yes);
    // The file the test supplies for the part that is asked for.
    next_part = second;
    ASSERT_TRUE(read(first).result);
    EXPECT_TRUE(row("05", "01000100", 1));
    EXPECT_TRUE(row("05", "02000100", 1));
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text,
              "Dit RSU bestand bestaat mogelijk uit meerdere delen, wilt u nog een deel inlezen");
    EXPECT_EQ(prompter_.questions[0].code, 35);
    // With DOEL still open the next read would keep it, and the row checked there could be left
    // over from this one.
    session_.close("DOEL");

    // No: what was read is stored.
    prompter_.answer(ui::button::no);
    ASSERT_TRUE(read(first).result);
    EXPECT_TRUE(row("05", "01000100", 1));
    session_.close("DOEL");

    // Cancel: false, the flag cleared, nothing stored.
    prompter_.answer(ui::button::cancel);
    auto result = read(first);
    EXPECT_FALSE(result.result);
    EXPECT_FALSE(result.llsucces);
    EXPECT_FALSE(row("05", "01000100", 1));
}

// A snapshot of rows as text. Two dumps are equal when the rows agree in number, order and these
// six fields.
std::string dump(const std::vector<doc_row>& rows)
{
    std::string out;
    for (const auto& r : rows)
        out += r.bestekdeel + "|" + r.indicatief + "|" + std::to_string(r.regelnr) + "|" +
               r.tekst + "|" + r.hoofdcode + "|" + std::to_string(r.hoeveelhd) + "\n";
    return out;
}

// There are two outcomes: a refusal with one message, or, for the file that merely stops too
// early, the question about further parts. In both the target must be as before, so a reader that
// stored rows while still reading would fail here.
TEST_F(reader, DamagedFilesAreRefusedAndLeaveTheTargetAsItWas)
{
    // A correct item, which the cases below damage, leave without a header or leave without an end
    // record. Its quantity takes columns 78 to 86.
    const std::string good_item = rec({{1, "23"},
                                       {3, "22001000"},
                                       {11, "01"},
                                       {13, "0"},
                                       {14, "9"},
                                       {15, "Post"},
                                       {65, "1"},
                                       {66, "000000"},
                                       {72, "00"},
                                       {74, "m3"},
                                       {78, "     1250"}});
    struct damaged
    {
        const char* why;
        std::string bytes;
        bool question; // the further-part question instead of the refusal
    };
    // The binary case states its length, because a string made from the literal alone would end at
    // the leading zero byte. In the quantity case abc replaces columns 80 to 82, inside the
    // quantity field. The long line is 23 and 99,998 letters, 100,000 in all.
    const std::vector<damaged> cases = {
        {"empty", "", false},
        {"binary", std::string("\x00\x01\x02\xff\xfe", 5) + "001001", false},
        {"utf-8 with a byte-order mark",
         "\xEF\xBB\xBF" + raw_text_file({header("0313"), "500000000000B"}), false},
        {"no header", raw_text_file({good_item, "500000000000B"}), false},
        {"letters in a quantity",
         raw_text_file({header("0313"), text::stuff(good_item, 80, 3, "abc"), "500000000000B"}),
         false},
        {"a 100,000-character line",
         raw_text_file({header("0313"), "23" + std::string(99998, 'x'), "500000000000B"}), false},
        {"truncated before its end record", raw_text_file({header("0313"), good_item}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets a fresh copy, so a change left by one cannot pass for the starting state
        // of the next.
        session_.close("DOEL");
        stripped("dbstk", "DOEL");
        const std::string before = dump(rows());
        const fs::path file = path("kapot.rsu");
        write_bytes(file, c.bytes);
        // Emptied because the check below counts the questions of this case alone.
        prompter_.questions.clear();
        // The truncated file is answered with cancel: yes would go on to a next part and no would
        // store what was read, and neither leaves the target as it was.
        prompter_.answer(c.question ? ui::button::cancel : ui::button::ok);
        tarnok::raw::rsu_read_result result;
        // An exception is recorded as a failure of this case, and the remaining cases still run.
        try {
            result = read_bytes_file(file, "dbstk");
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_FALSE(result.result);
        EXPECT_FALSE(result.llsucces);
        ASSERT_EQ(prompter_.questions.size(), 1u);
        if (c.question) {
            EXPECT_NE(prompter_.questions[0].text.find("meerdere delen"), std::string::npos);
        } else {
            // 61 is the length of the fixed sentence. The line number behind it differs per case,
            // so just the word before it is looked for.
            EXPECT_EQ(text::left(prompter_.questions[0].text, 61),
                      "Dit RSU-bestand is niet correct en kan niet worden ingelezen.");
            EXPECT_NE(prompter_.questions[0].text.find("Regel "), std::string::npos);
            EXPECT_EQ(prompter_.questions[0].title, "Inlezen RSU-bestand");
        }
        EXPECT_EQ(dump(rows()), before);
    }
}

TEST_F(reader, ClipboardOfAnotherCatalogueYearIsReportedNotPasted)
{
    // Opened here because this test calls imp_rsu directly and not through read().
    stripped("dbstk", "DOEL");
    // The first record states the year 2000, while the call passes 2005 as tnjaarversie.
    clipboard = rec({{1, "0010"}, {13, "2000"}}) + "\r\n" +
                rec({{1, "05"}, {3, "01000100"}, {11, "001"}, {14, "00"}, {16, "x"}, {81, "1"}});
    auto result = tarnok::raw::imp_rsu(
        context(),
        {.tcrsufile = "_cliptext", .tctmppathfile = target_of("DOEL"), .tnjaarversie = 2005});
    // Unlike a refused file this returns true. The mismatch shows in the missing row and in the
    // status message, which names the year 2000.
    EXPECT_TRUE(result.result);
    EXPECT_FALSE(row("05", "01000100", 1));
    ASSERT_FALSE(prompter_.statuses.empty());
    EXPECT_NE(prompter_.statuses.back().find("2000"), std::string::npos);
}

} // namespace

namespace {

// A file cut off in the middle of its records used to be read without a word, the cut
// fields blank. Every kind of record, cut in half, refuses the file with its line number.
TEST_F(reader, RecordsCutInHalfAreRefusedWithTheirLineNumber)
{
    // The position in this list is the line number in the file, less one. The registration record
    // must stay at index 1, because the loop gives that index a cut of its own.
    const std::vector<std::string> whole = {
        header("0313"),
        "001002" + std::string(4, '0') + std::string(5, '0') + std::string(32, '0'),
        rec({{1, "00"}, {3, "20010000"}, {11, "00"}, {13, "Onderhoud kade"}, {78, "1"}}),
        rec({{1, "05"},
             {3, "01000000"},
             {11, "000"},
             {14, "0"},
             {15, "0"},
             {16, "Vrij"},
             {81, "1"}}),
        rec({{1, "10"},
             {3, "01000000"},
             {11, "000"},
             {14, "0"},
             {15, "Deel"},
             {80, "1"},
             {81, "200507"}}),
        rec({{1, "30"},
             {3, "01010100"},
             {11, "00"},
             {13, "0"},
             {14, "BEPALING"},
             {73, "1"},
             {74, "0"},
             {75, "200507"}}),
        items()[0],
        items()[4],
        rec({{1, "40"}, {3, "00000000"}, {11, "01"}, {13, "0"}, {14, "Inschrijving"}, {79, "1"}}),
        "500000000000B",
    };
    // The whole file has to be accepted first; otherwise the refusals below could have another
    // cause than the cut.
    ASSERT_TRUE(read(whole).result);
    ASSERT_TRUE(row("30", "01010100", 0).has_value());
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(whole[cut]);
        session_.close("DOEL");
        stripped("dbstk", "DOEL");
        const std::string before = dump(rows());
        // A new copy in each round, so one record is cut while the other nine stay whole.
        auto lines = whole;
        // The registration fields may end in trimmed blanks: only its first field must be there.
        const long keep = cut == 1 ? 8 : static_cast<long>(lines[cut].size() / 2);
        // Half of the record is kept. Of the registration record it is 8 of 47 characters, which
        // ends in the middle of its first field, columns 7 to 10.
        lines[cut] = text::left(lines[cut], keep);
        prompter_.questions.clear();
        prompter_.answer(ui::button::ok);
        const auto result = read(lines);
        EXPECT_FALSE(result.result);
        ASSERT_EQ(prompter_.questions.size(), 1u);
        // Lines are counted from 1, so a cut in the header, index 0, is reported as Regel 1.
        EXPECT_EQ(prompter_.questions[0].text,
                  "Dit RSU-bestand is niet correct en kan niet worden ingelezen.\nRegel " +
                      std::to_string(cut + 1));
        EXPECT_EQ(dump(rows()), before);
    }
}

// Longer lines are read as their first 130 characters, and fields a writer left blank at
// the end of a record may be trimmed.
TEST_F(reader, LongLinesAndTrimmedBlankFieldsAreStillRead)
{
    auto lines = std::vector<std::string>{header("0313")};
    // The record runs to column 95, and sixty more characters take it past 130. The release in
    // columns 90 to 95 lies within the part that is read, so it must come through unchanged.
    lines.push_back(items()[0] + std::string(60, 'x'));
    // A fill-in line without text, stripped of any blanks at its end; it must not be taken for a
    // record that was cut off.
    lines.push_back(text::rtrim(items()[4]));
    lines.push_back("500000000000B");
    ASSERT_TRUE(read(lines).result);
    const auto head = row("23", "22001000", 0);
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(text::rtrim(head->jaarmaand), "200507");
}

} // namespace
