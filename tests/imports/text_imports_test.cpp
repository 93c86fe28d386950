/*
 * Feeds small supplier price lists to the four text importers and compares the table rows, the
 * closing message and the state of the tables afterwards. A test builds its lines, run() writes
 * them to disk and queues the user's answers, and the importer then works on the fixture's tables
 * through env_. An import replaces the elements of its set, so several runs on one set within a
 * test do not add up. The last tests cover input without usable rows, figures that are skipped, a
 * table held elsewhere and an error midway.
 */
#include "import_fixture.h"

#include "imports/master_hold.h"
#include "imports/tariff_imports.h"
#include "imports/text_import.h"
#include "platform/text/strings.h"

namespace imports_test {
namespace {

// rows() output is compared as text, name by name in this order, so adding or moving a field means
// rewriting the literals checked through elements().
const std::vector<std::string> element_fields = {"nivo",      "nummer", "kop",      "opmerking",
                                                 "eenheid_c", "bedrag", "bedragex", "opslag",
                                                 "hoeveelhd", "type"};

class text_imports : public import_fixture
{
protected:
    // Runs the importer on a file of the lines, written in the suppliers' code page; the
    // done message is answered.
    bool run(bool (*importer)(const tarnok::import_env&, double), double set,
             const std::vector<std::string>& lines, const std::string& name = "bron.txt")
    {
        // Lines are passed without their ending; each gets CRLF here, so an empty string in a test
        // becomes a blank line in the file.
        std::string content;
        for (const std::string& l : lines)
            content += l + "\r\n";
        // In this code page ë and € take one byte each. Finding both intact in the expected rows
        // shows that the importer converted the text.
        write_cp1252(root_ / name, content);
        // Both answers have to be queued before the importer starts, since it asks for the file
        // and shows its message within the one call.
        prompter_.answer_file(ui::file_choice{(root_ / name).string()});
        prompter_.answer(ui::button::ok);
        return importer(env_, set);
    }
    std::vector<std::string> elements(double set) { return rows("tari", set, element_fields); }
    // Needs at least one question to have been asked: back() on an empty list is undefined.
    std::string message() const { return prompter_.questions.back().text; }
};

TEST_F(text_imports, ibis_packages_their_components_and_prices)
{
    // A # in column 7 marks a package, and the component lines after it belong to that package.
    // T09999 comes before the first package and leaves neither an element nor a link. Columns 74,
    // 82, 90 and 98 add up to a component's price: 10 + 5.5 + 0 + 0 = 15.5.
    const std::vector<std::string> lines = {
        columns({{1, "T09999"}, {8, "voor het eerste pakket"}, {74, "1"}}),
        columns({{1, "P10001"},
                 {7, "#"},
                 {8, "Financiële kosten"},
                 {62, "10"},
                 {70, "m2"},
                 {106, "99"}}),
        columns({{1, "T00001"},
                 {7, " "},
                 {8, "Grondwerker"},
                 {48, "2"},
                 {56, "5"},
                 {70, "uur"},
                 {74, "10"},
                 {82, "5,5"},
                 {90, "0"},
                 {98, "0"}}),
        columns({{1, "T00002"}, {8, "Kraan €"}, {48, "1"}, {56, "0"}, {74, "7"}}),
        columns({{1, "P10002"}, {7, "#"}, {8, "Som nul"}, {62, "4"}, {106, "50"}}),
        columns({{1, "T00002"}, {8, "Kraan opnieuw"}, {48, "0"}, {56, "2"}, {74, "8"}}),
        "",
        columns({{1, "P1"}, {7, "#"}, {8, "Kop"}}),
        columns({{1, "T00001"}, {48, "1"}, {56, "1"}, {74, "3"}}),
        columns({{1, "P10001"}, {7, "#"}, {8, "Tweede keer"}, {62, "10"}, {106, "1"}}),
        columns({{1, "T00001"}, {48, "1"}, {56, "5"}, {74, "20"}}),
    };
    ASSERT_TRUE(run(tarnok::imp_ibis, 0, lines));
    // The first occurrence of a number fixes its element: T00001 keeps 15.5 although later lines
    // price it at 3 and 20, and "Tweede keer" does not replace the first description. P10002 keeps
    // the 50 from its own line because its only component adds up to nothing. The short number P1
    // becomes a heading, without price or quantity.
    EXPECT_EQ(elements(0),
              (std::vector<std::string>{
                  "nivo=01|nummer=P10001|kop=0|opmerking=Financiële kosten|eenheid_c=m2|"
                  "bedrag=40|bedragex=40|opslag=0|hoeveelhd=10|type=4|",
                  "nivo=00|nummer=T00001|kop=0|opmerking=Grondwerker|eenheid_c=uur|"
                  "bedrag=15.5|bedragex=15.5|opslag=0|hoeveelhd=4|type=4|",
                  "nivo=00|nummer=T00002|kop=0|opmerking=Kraan €|eenheid_c=|bedrag=7|"
                  "bedragex=7|opslag=0|hoeveelhd=0|type=4|",
                  "nivo=01|nummer=P10002|kop=0|opmerking=Som nul|eenheid_c=|bedrag=50|"
                  "bedragex=50|opslag=0|hoeveelhd=4|type=4|",
                  "nivo=01|nummer=P1|kop=1|opmerking=Kop|eenheid_c=|bedrag=0|bedragex=0|"
                  "opslag=0|hoeveelhd=0|type=4|"}));
    // 4 x 15.5 = 62 first; the second occurrence's 2 x 20 = 40 replaces it.
    EXPECT_EQ(rows("pm", 0, {"wpakket", "tarief", "hoeveelhd", "productie", "hvrtarief"}),
              (std::vector<std::string>{
                  "wpakket=P10001|tarief=T00001|hoeveelhd=4|productie=5|hvrtarief=2|",
                  "wpakket=P10001|tarief=T00002|hoeveelhd=0|productie=0|hvrtarief=1|",
                  "wpakket=P10002|tarief=T00002|hoeveelhd=0|productie=2|hvrtarief=0|",
                  "wpakket=P1|tarief=T00001|hoeveelhd=0|productie=1|hvrtarief=1|",
                  "wpakket=P10001|tarief=T00001|hoeveelhd=2|productie=5|hvrtarief=1|"}));
    // A link's quantity is the package quantity times column 48, divided by column 56: 10 x 2 / 5
    // = 4 for the first T00001 and 10 x 1 / 5 = 2 for the last. With a production of 0, as in the
    // first T00002, the quantity is 0 instead of a division by zero.
    EXPECT_EQ(message(), "Klaar met importeren Ibis-werkpakketten");
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(prompter_.progress_events.front().rfind("open", 0), 0u);
    EXPECT_NE(prompter_.progress_events.front().find("Importeren Ibis-tarieven"),
              std::string::npos);
    EXPECT_FALSE(prompter_.progress_showing());
    // A finished import must hand both tables back in shared mode.
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
    EXPECT_EQ(pm().mode(), xbase::open_mode::shared);
}

TEST_F(text_imports, nre_groups_make_headings_and_prices_read_a_decimal_comma)
{
    // The fields are group, group name, number, description, price and unit. The row with four
    // fields and the one in group 0 leave neither an element nor a heading.
    ASSERT_TRUE(run(tarnok::imp_nre, 0,
                    {"1|Grondwerk|A100|Zand ë|12,50|m3", "12|Grond sub|A200|Klei|1.234,56|ton",
                     "2|Bestrating|B100|Klinker €|3,00|st", "1|Grondwerk|A300|Terug|1,00|m3",
                     "3|te kort|X|1,00", "0|nul|N1|nul|1,00|st",
                     "1|Grondwerk|A100|dubbel|9,99|m3|met|meer"}));
    // A heading is written when the rows move on to another group. Group 12 after group 1 opens
    // none, while returning to group 1 after group 2 writes heading 1 a second time, without
    // looking for the earlier one.
    EXPECT_EQ(rows("tari", 0, {"nummer", "kop", "opmerking", "eenheid_c", "bedrag", "type"}),
              (std::vector<std::string>{
                  "nummer=1|kop=1|opmerking=Grondwerk|eenheid_c=|bedrag=0|type=4|",
                  "nummer=A100|kop=0|opmerking=Zand ë|eenheid_c=m3|bedrag=12.5|type=4|",
                  "nummer=A200|kop=0|opmerking=Klei|eenheid_c=ton|bedrag=1.234|type=4|",
                  "nummer=2|kop=1|opmerking=Bestrating|eenheid_c=|bedrag=0|type=4|",
                  "nummer=B100|kop=0|opmerking=Klinker €|eenheid_c=st|bedrag=3|type=4|",
                  "nummer=1|kop=1|opmerking=Grondwerk|eenheid_c=|bedrag=0|type=4|",
                  "nummer=A300|kop=0|opmerking=Terug|eenheid_c=m3|bedrag=1|type=4|"}));
    // The work package's build-up rows stay, its element went with the set's others.
    EXPECT_EQ(rows("pm", 0, {"wpakket"}).size(), 2u);
    // Rows dropped for their form are not counted: the message has no line about skipped rows
    // here.
    EXPECT_EQ(message(), "Klaar met importeren NRE tarievenbestand");
}

TEST_F(text_imports, wavin_lists_as_semicolon_text_and_as_fixed_columns)
{
    // Only lines starting with V and carrying a number are articles. Prices are in cents, gross in
    // the fourth field and net in the eighth. The unit may stand in the thirteenth field, as for
    // W1001, or in the fifteenth, as for W1002. The capitals in .CSV do not matter for choosing
    // the semicolon layout.
    ASSERT_TRUE(run(tarnok::imp_wavin, 0,
                    {"V;W1001;Buis ë;1000;;;;900;;;;;st;;", "V;W1002;Bocht;0;;;;500;;;;;;;stuk",
                     "X;W1003;Geen artikel;1;;;;1", "V; ;Geen nummer;1;;;;1",
                     "V;AB01;Ver weg;200;;;;200", "V;W1004;Mof €;400;;;;500;;;;;;;st  "},
                    "prijzen.CSV"));
    // The heading is the first two characters of the number and is written once: W1004 finds W1
    // already there. The surcharge follows from net against gross: (9 - 10) / 10 gives -10 and (5
    // - 4) / 4 gives 25. A gross price of 0 gives a surcharge of 0, which avoids dividing by it.
    EXPECT_EQ(rows("tari", 0,
                   {"nummer", "kop", "opmerking", "eenheid_c", "bedrag", "bedragex", "opslag"}),
              (std::vector<std::string>{
                  "nummer=W1|kop=1|opmerking=|eenheid_c=|bedrag=0|bedragex=0|opslag=0|",
                  "nummer=W1001|kop=0|opmerking=Buis ë|eenheid_c=st|bedrag=9|bedragex=10|"
                  "opslag=-10|",
                  "nummer=W1002|kop=0|opmerking=Bocht|eenheid_c=stuk|bedrag=5|bedragex=0|"
                  "opslag=0|",
                  "nummer=AB|kop=1|opmerking=|eenheid_c=|bedrag=0|bedragex=0|opslag=0|",
                  "nummer=AB01|kop=0|opmerking=Ver weg|eenheid_c=|bedrag=2|bedragex=2|opslag=0|",
                  "nummer=W1004|kop=0|opmerking=Mof €|eenheid_c=st|bedrag=5|bedragex=4|"
                  "opslag=25|"}));
    // With .asc the same importer reads fixed columns: gross from column 45, net from column 64,
    // again in cents.
    ASSERT_TRUE(
        run(tarnok::imp_wavin, 0,
            {columns({{2, "K200"}, {12, "Koppeling ë"}, {45, "1234"}, {64, "1000"}, {84, "st"}}),
             columns({{12, "zonder nummer"}, {45, "1"}})},
            "prijzen.asc"));
    // Nothing of the semicolon list is left, as the second run replaced the set's elements. The
    // surcharge is (10 - 12.34) / 12.34, or -18.963 percent in three decimals.
    EXPECT_EQ(
        rows("tari", 0, {"nummer", "opmerking", "eenheid_c", "bedrag", "bedragex", "opslag"}),
        (std::vector<std::string>{
            "nummer=K2|opmerking=|eenheid_c=|bedrag=0|bedragex=0|opslag=0|",
            "nummer=K200|opmerking=Koppeling ë|eenheid_c=st|bedrag=10|bedragex=12.34|"
            "opslag=-18.963|"}));
    EXPECT_EQ(message(), "Klaar met importeren Wavin tarievenbestand");
}

TEST_F(text_imports, lorvik_records_follow_their_marker_lines)
{
    // Counting from one, field 5 is the unit, 12 the price, 16 the description and 17 the number.
    // The empty quoted field must count as a field, or everything after it would shift by one.
    const std::string record = R"(a b c d "m2" f "" h i j k "12,50" m n o "Zand ë fijn" )";
    // A line is read as a record only directly after a marker line, which may carry more text. The
    // record of sixteen letters has no seventeenth field and gives no row, and the repeated 10001
    // adds nothing.
    ASSERT_TRUE(run(tarnok::imp_lorviktarieven, 0,
                    {"\"prj_calksr\" 1", record + "10001", "\"prj_calksr\"",
                     R"(a b c d "uur" f g h i j k "99,00" m n o "Kop van vier" 1000)",
                     "\"prj_calksr\"", "a b c d e f g h i j k l m n o p", "niet na een merkteken",
                     "\"prj_calksr\"", record + "10001", "\"prj_calksr\"",
                     R"(a b c d "st" f g h i j k "1,5" m n o "x"y 10002 zo)"}));
    // The four-digit number 1000 becomes a heading, so its unit and its price of 99 are dropped.
    EXPECT_EQ(rows("tari", 0, {"nummer", "kop", "opmerking", "eenheid_c", "bedrag", "type"}),
              (std::vector<std::string>{
                  "nummer=10001|kop=0|opmerking=Zand ë fijn|eenheid_c=m2|bedrag=12.5|type=0|",
                  "nummer=1000|kop=1|opmerking=Kop van vier|eenheid_c=|bedrag=0|type=0|",
                  "nummer=10002|kop=0|opmerking=xy|eenheid_c=st|bedrag=1.5|type=0|"}));
    EXPECT_EQ(message(), "Klaar met importeren van Lorvik tarievenbestand");
}

TEST_F(text_imports, lorvik_fields_keep_their_ordinals)
{
    // Two blanks separate just once, an empty pair of quotes is a field, and text right after a
    // closing quote joins the same field: "d"e reads as de.
    EXPECT_EQ(tarnok::lorvik_fields(R"(a  "b c" "" "d"e f)"),
              (std::vector<std::string>{"a", "b c", "", "de", "f"}));
    // A quote that is never closed runs to the end of the line instead of losing the field.
    EXPECT_EQ(tarnok::lorvik_fields(R"("open tot het eind)"),
              (std::vector<std::string>{"open tot het eind"}));
}

TEST_F(text_imports, existence_follows_the_lookup_of_the_set)
{
    // An inactive set: nothing is found, so every row is added.
    ASSERT_TRUE(
        run(tarnok::imp_wavin, 1, {"V;W1001;a;100;;;;100", "V;W1001;b;100;;;;100"}, "w.csv"));
    // The heading is looked up in the same way as the article, so it is doubled too.
    EXPECT_EQ(
        rows("tari", 1, {"nummer"}),
        (std::vector<std::string>{"nummer=W1|", "nummer=W1001|", "nummer=W1|", "nummer=W1001|"}));
    // Numbers equal in their first 22 characters are one number.
    const std::string long_number(22, '7');
    ASSERT_TRUE(run(tarnok::imp_nre, 0,
                    {"1|g|" + long_number + "1|a|1,00|st", "1|g|" + long_number + "2|b|1,00|st"}));
    // The stored number is cut to those 22 characters as well, and the second row finds it there.
    EXPECT_EQ(rows("tari", 0, {"nummer"}),
              (std::vector<std::string>{"nummer=1|", "nummer=" + long_number + "|"}));
    // External numbering compares from the sixth character on.
    external_ = true;
    ASSERT_TRUE(
        run(tarnok::imp_nre, 0,
            {"1|g|XX001ABC|a|1,00|st", "1|g|YY001ABC|b|1,00|st", "1|g|YY001ABD|c|1,00|st"}));
    // XX001ABC and YY001ABC both compare as ABC, so the second is dropped; YY001ABD compares as
    // ABD and is added.
    EXPECT_EQ(rows("tari", 0, {"nummer"}),
              (std::vector<std::string>{"nummer=1|", "nummer=XX001ABC|", "nummer=YY001ABD|"}));
}

TEST_F(text_imports, a_file_without_usable_rows_changes_nothing)
{
    const auto before = table_files();
    // The explicit length is needed because the bytes contain zeros: built from the pointer alone,
    // the string would end after the first eight bytes.
    write_file(root_ / "plaatje.txt", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    for (auto importer : {tarnok::imp_nre, tarnok::imp_ibis, tarnok::imp_lorviktarieven}) {
        prompter_.answer_file(ui::file_choice{(root_ / "plaatje.txt").string()});
        prompter_.answer(ui::button::ok);
        EXPECT_FALSE(importer(env_, 0));
        EXPECT_EQ(message(), tarnok::no_usable_rows_message);
        EXPECT_EQ(table_files(), before);
    }
    // No file chosen, or one that is not there: nothing asked, nothing done.
    prompter_.answer_file(std::nullopt);
    EXPECT_FALSE(tarnok::imp_wavin(env_, 0));
    prompter_.answer_file(ui::file_choice{(root_ / "weg.csv").string()});
    EXPECT_FALSE(tarnok::imp_wavin(env_, 0));
    // The three come from the loop above, one message for each importer; the two Wavin calls added
    // none.
    EXPECT_EQ(prompter_.questions.size(), 3u);
    EXPECT_EQ(table_files(), before);
}

TEST_F(text_imports, figures_that_do_not_fit_skip_their_row)
{
    ASSERT_TRUE(
        run(tarnok::imp_nre, 0,
            {"1|g|A1|a|1,00|st", "1|g|A2|te duur|99999999999999999,00|st", "1|g|A3|c|2,00|st"}));
    // Only the row with the figure that does not fit is lost; the rows before and after it are
    // imported.
    EXPECT_EQ(rows("tari", 0, {"nummer"}),
              (std::vector<std::string>{"nummer=1|", "nummer=A1|", "nummer=A3|"}));
    EXPECT_EQ(message(), "Klaar met importeren NRE tarievenbestand\nRegels overgeslagen: 1");
}

TEST_F(text_imports, master_tables_in_use_elsewhere_refuse_the_import)
{
    const auto before = table_files();
    {
        // The block limits how long the other holder exists, so the files are compared after it
        // has let go.
        held_elsewhere other(data_ / "_element.dbf");
        EXPECT_FALSE(run(tarnok::imp_nre, 0, {"1|g|A1|a|1,00|st"}));
    }
    EXPECT_EQ(message(), tarnok::tables_in_use_message);
    EXPECT_EQ(table_files(), before);
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
    EXPECT_EQ(tari().order(), "TARI_N");
    // The fixture's six elements are still there, so the refusal came before the set was cleared.
    EXPECT_EQ(rows("tari", 0, {"nummer"}).size(), 6u);
}

TEST_F(text_imports, an_error_halfway_puts_the_tables_back)
{
    const auto before = table_files();
    failing_lookup failing(lookup_, 3);
    // Built by hand instead of using env_, so that only the lookup differs from a normal run.
    tarnok::import_env env{s_, failing, data_, temp_};
    write_cp1252(root_ / "ibis.txt",
                 columns({{1, "P10001"}, {7, "#"}, {62, "1"}}) + "\r\n" +
                     columns({{1, "T00001"}, {48, "1"}, {56, "1"}, {74, "1"}}) + "\r\n" +
                     columns({{1, "T00002"}, {48, "1"}, {56, "1"}, {74, "1"}}) + "\r\n");
    prompter_.answer_file(ui::file_choice{(root_ / "ibis.txt").string()});
    // The error reaches the caller, and no message is shown before it, which is why only the file
    // choice is queued.
    EXPECT_THROW(tarnok::imp_ibis(env, 0), xbase::error);
    EXPECT_EQ(table_files(), before);
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
    EXPECT_EQ(pm().mode(), xbase::open_mode::shared);
    EXPECT_FALSE(prompter_.progress_showing());
    // The temporary folder must be empty after the restore, or each failed import would leave
    // files behind.
    EXPECT_TRUE(fs::is_empty(temp_));
}

} // namespace
} // namespace imports_test
