/*
 * Checks the import of an Archidat database into the master element and link tables. Three small
 * source tables go through two selections, archidat_elements and archidat_links, whose rows
 * archidat_into merges into existing master tables or turns into new ones; imp_archidat runs the
 * same path from a file the user picks. The tests share the fixture's data folder, scratch folder
 * and scripted prompter, so answers have to be queued before the import that asks for them.
 * Refused imports are judged by the message shown and by files that stay unchanged, successful
 * ones by the rows read back.
 */
#include "import_fixture.h"

#include "imports/master_hold.h"

#include "imports/archidat.h"
#include "platform/access/jet4_writer.h"

namespace imports_test {
namespace {

using accessdb::table_data;

// Makes each column a text column, so numbers and dates reach the selections as strings and an
// empty string stands for a missing value. Row widths are not checked here: a row must have one
// value per column, in column order.
table_data table_of(const std::vector<std::string>& columns,
                    const std::vector<std::vector<std::string>>& rows)
{
    table_data t;
    for (const std::string& c : columns)
        t.columns.push_back({c, accessdb::column_kind::text});
    t.rows = rows;
    return t;
}

// Each row is there for one rule: two date notations, a level 03 that the selection drops, a row
// without a price that becomes a heading, and a unit 9 that the unit table does not have. Later
// tests count on the seven rows this gives, so a new row here changes their figures.
const table_data element_table =
    table_of({"ElementSoort", "Code", "Omschrijving", "Eenheid", "PrijsPerEenheid", "MutatieDatum",
              "Onderbouwd"},
             {{"01", "W100", "Ontgraven opnieuw", "2", "8.5", "03/01/24 00:00:00", "1"},
              {"00", "T100", "Grondwerker nieuw", "1", "47", "2024-02-01 00:00:00", "0"},
              {"03", "X1", "Te hoog", "1", "1", "", ""},
              {"00", "K", "Kopje", "1", "", "", ""},
              {"02", "C1", "Constructie", "9", "100", "", "0"}});
// Unit 1 matches by its key; the Status 1 row pairs with every element.
const table_data unit_table = table_of({"Eenheid", "Code", "Status"},
                                       {{"1", "uur", "0"}, {"2", "m3", "0"}, {"7", "st", "1"}});

// Covers the production types V, R, N and one unknown, a lower-case v, a production of 0, and a
// level 03 row that is dropped. Six of the seven rows remain after selection, a count the import
// tests rely on.
const table_data link_table = table_of({"ElementSoort", "Code", "LagerCode", "Lagernivo", "Aantal",
                                        "ProductieAantal", "ProductieType"},
                                       {{"01", "W100", "T100", "00", "3", "4", "V"},
                                        {"01", "W100", "T300", "00", "2", "0", "v"},
                                        {"01", "W200", "T200", "00", "5", "8", "R"},
                                        {"02", "C1", "W100", "01", "6", "2", "N"},
                                        {"02", "C1", "T200", "00", "6", "2", "X"},
                                        {"01", "W300", "T100", "00", "0", "0", "V"},
                                        {"03", "Z", "T100", "00", "1", "1", "V"}});

// One line of text per row, so a failed comparison shows the whole row. An empty date prints as
// eight spaces, because dtos keeps its fixed width.
std::string shown(const tarnok::archidat_element& e)
{
    std::ostringstream o;
    o << e.level << "|" << e.number << "|" << e.description << "|" << e.unit << "|" << e.bedrag
      << "|" << e.kop << "|" << e.hoeveelhd << "|" << e.datum.dtos() << "|" << e.onderbouwd;
    return o.str();
}

// The order is level, composite, component, component level, type, quantity, production; the last
// two are the derived figures.
std::string shown(const tarnok::archidat_link& l)
{
    std::ostringstream o;
    o << l.level << "|" << l.composite << "|" << l.component << "|" << l.component_level << "|"
      << l.prodtype << "|" << l.hoeveelhd << "|" << l.productie;
    return o.str();
}

// The order is by code across the levels, so C1 of level 02 comes before T100 of level 00.
TEST(archidat_selection, elements_pair_with_their_units_in_code_order)
{
    std::vector<std::string> got;
    for (const auto& e : tarnok::archidat_elements(element_table, unit_table))
        got.push_back(shown(e));
    // An element gives one row for its own unit and one for the Status 1 unit: W100 with unit 2
    // gives m3 and st. C1 has the unmatched unit 9 and gives st alone, and X1 of level 03 is gone.
    // The date 03/01/24 is read month first, as 20240301.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "02|C1|Constructie|st|100|0|1|        |0",
                       // A heading: price 0, no unit, quantity 0, each row of it.
                       "00|K|Kopje||0|1|0|        |", "00|K|Kopje||0|1|0|        |",
                       "00|T100|Grondwerker nieuw|uur|47|0|1|20240201|0",
                       "00|T100|Grondwerker nieuw|st|47|0|1|20240201|0",
                       "01|W100|Ontgraven opnieuw|m3|8.5|0|1|20240301|1",
                       "01|W100|Ontgraven opnieuw|st|8.5|0|1|20240301|1"}));
}

// For V and N the quantity is the production amount and the production its inverse: 4 gives 4 and
// 0.25. R turns this round: 8 gives 0.125 and 8.
TEST(archidat_selection, link_figures_follow_the_production_type)
{
    std::vector<std::string> got;
    for (const auto& l : tarnok::archidat_links(link_table))
        got.push_back(shown(l));
    // W100 with T300 has production 0, so its Aantal 2 takes that place and gives 2 and 0.5; its v
    // comes out as V. Type X keeps 6 and 2 as they are. With both figures 0 the result is 0 and 0,
    // without a division.
    EXPECT_EQ(got, (std::vector<std::string>{"01|W100|T100|00|V|4|0.25", "01|W100|T300|00|V|2|0.5",
                                             "01|W200|T200|00|R|0.125|8", "02|C1|W100|01|N|2|0.5",
                                             "02|C1|T200|00|X|6|2", "01|W300|T100|00|V|0|0"}));
}

// Adds a short way to read the element table to the shared import fixture.
class archidat : public import_fixture
{
protected:
    // Each row comes back as "field=value|" pieces in the order of the fields asked for, the form
    // in which the tests below search and compare.
    std::vector<std::string> elements(const std::vector<std::string>& fields)
    {
        return rows("tari", 0, fields);
    }
};

TEST_F(archidat, the_merge_replaces_what_the_database_brings_and_keeps_the_rest)
{
    // nummer may not come first in this list: the searches below look for "|nummer=", with the bar
    // that closes the field before it.
    const std::vector<std::string> f = {"nivo",      "elementsoo", "nummer",
                                        "opmerking", "eenheid_c",  "bedrag",
                                        "kop",       "hoeveelhd",  "datum"};
    // Read before the import, because the expected counts and the untouched rows are worked out
    // from the sample's own contents.
    const auto before = elements(f);
    const auto links_before = rows("pm", 0, {"wpakket", "tarief", "hoeveelhd"});
    ASSERT_TRUE(tarnok::archidat_into(env_, 0,
                                      tarnok::archidat_elements(element_table, unit_table),
                                      tarnok::archidat_links(link_table)));
    const auto after = elements(f);
    // T100 and W100 of the sample are overwritten in place (the second row of each last),
    // their kind kept; K and C1 are new and have none.
    auto find = [&](const std::string& number) {
        // The bars on both sides make the match exact, so looking for K cannot find a longer
        // number that begins with it.
        std::vector<std::string> out;
        for (const std::string& r : after)
            if (r.find("|nummer=" + number + "|") != std::string::npos) out.push_back(r);
        return out;
    };
    EXPECT_EQ(find("T100"), (std::vector<std::string>{
                                "nivo=00|elementsoo=00|nummer=T100|opmerking=Grondwerker nieuw|"
                                "eenheid_c=st|bedrag=47|kop=0|hoeveelhd=1|datum=20240201|"}));
    EXPECT_EQ(find("W100"), (std::vector<std::string>{
                                "nivo=01|elementsoo=01|nummer=W100|opmerking=Ontgraven opnieuw|"
                                "eenheid_c=st|bedrag=8.5|kop=0|hoeveelhd=1|datum=20240301|"}));
    EXPECT_EQ(find("K"), (std::vector<std::string>{
                             "nivo=00|elementsoo=|nummer=K|opmerking=Kopje|eenheid_c=|bedrag=0|"
                             "kop=1|hoeveelhd=0|datum=        |"}));
    EXPECT_EQ(find("C1").size(), 1u);
    // The seven selected rows cover four codes. T100 and W100 already exist and K's two rows end
    // in one record, so K and C1 make the only two additions.
    EXPECT_EQ(after.size(), before.size() + 2);
    // These two occur in the source only as components of links, not as elements, so their records
    // must come through the merge unchanged.
    for (const char* kept : {"T200", "T300"}) {
        const auto was = std::find_if(before.begin(), before.end(), [&](const std::string& r) {
            return r.find(std::string("|nummer=") + kept + "|") != std::string::npos;
        });
        // Stops the test when the sample has no such row; the next line would otherwise
        // dereference the end iterator.
        ASSERT_NE(was, before.end());
        EXPECT_EQ(find(kept), (std::vector<std::string>{*was}));
    }
    // W100's build-up replaced; other packages' rows stay, W200 and W300's added beside.
    const auto links = rows("pm", 0, {"nivo", "wpakket", "tarief", "hoeveelhd", "productie"});
    // Searched without a leading bar, unlike the elements: wpakket is the second field here but
    // the first in links_before, and both lists have to match.
    std::vector<std::string> w100;
    for (const std::string& r : links)
        if (r.find("wpakket=W100|") != std::string::npos) w100.push_back(r);
    EXPECT_EQ(w100, (std::vector<std::string>{
                        "nivo=01|wpakket=W100|tarief=T100|hoeveelhd=4|productie=0.25|",
                        "nivo=01|wpakket=W100|tarief=T300|hoeveelhd=2|productie=0.5|"}));
    // Counts the earlier links of the other packages, which must survive. The six selected links
    // come on top of them, two of these being W100's new build-up.
    std::size_t kept_links = 0;
    for (const std::string& r : links_before)
        if (r.find("wpakket=W100|") == std::string::npos) ++kept_links;
    EXPECT_EQ(links.size(), kept_links + 6);
    // The import has to leave the table open in shared mode; an exclusive one would shut out other
    // users of the same data folder.
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
}

TEST_F(archidat, the_first_import_makes_the_master_tables_and_opens_them)
{
    // Tables are closed before their files are deleted, since an open file may refuse deletion and
    // the import must start without master tables in use. Each table has three files: records,
    // memo texts and index.
    s_.close_all();
    for (const char* f : {"_element.dbf", "_element.fpt", "_element.cdx", "_koppeling.dbf",
                          "_koppeling.fpt", "_koppeling.cdx"})
        fs::remove(data_ / f);
    ASSERT_TRUE(tarnok::archidat_into(env_, 0,
                                      tarnok::archidat_elements(element_table, unit_table),
                                      tarnok::archidat_links(link_table)));
    ASSERT_TRUE(s_.used("tari"));
    ASSERT_TRUE(s_.used("pm"));
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
    EXPECT_TRUE(tari().has_tag("tari_n"));
    EXPECT_TRUE(pm().has_tag("pmn"));
    EXPECT_TRUE(tari().has_field("bedragex")) << "the current layout";
    // A new table takes the selection row by row. T100, W100 and K are there twice, where the
    // merge into an existing table leaves one record of each code.
    EXPECT_EQ(tari().reccount(), 7) << "every row of the selection";
    EXPECT_EQ(pm().reccount(), 6);
    EXPECT_TRUE(fs::is_empty(temp_)) << "no scratch table left";
}

// The tables copied in but failing their check after the copy go again, so the next first
// import is not refused for files that are there.
TEST_F(archidat, a_first_import_whose_check_fails_leaves_no_table_behind)
{
    s_.close_all();
    for (const char* f : {"_element.dbf", "_element.fpt", "_element.cdx", "_koppeling.dbf",
                          "_koppeling.fpt", "_koppeling.cdx"})
        fs::remove(data_ / f);
    // Stands in for the index rebuild and throws, so the import fails at that step and has to undo
    // what it has already put in the data folder.
    env_.rebuild = [](xbase::session&, std::string_view,
                      const tarnok::index_folders&) -> tarnok::index_report {
        throw std::runtime_error("rebuild");
    };
    // Queued beforehand for the one message that the failure brings up.
    prompter_.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::archidat_into(env_, 0,
                                       tarnok::archidat_elements(element_table, unit_table),
                                       tarnok::archidat_links(link_table)));
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text, tarnok::not_updated_message);
    // Tables, memo files and indexes must all be gone: a single one left behind would make the
    // next first import refuse.
    for (const char* f : {"_element.dbf", "_element.fpt", "_element.cdx", "_koppeling.dbf",
                          "_koppeling.fpt", "_koppeling.cdx"})
        EXPECT_FALSE(fs::exists(data_ / f)) << f;
    EXPECT_TRUE(fs::is_empty(temp_)) << "no scratch table left";

    // Emptying the replacement brings back the ordinary rebuild. The same import then succeeds in
    // the same folder, which shows that the failed one left no obstacle.
    env_.rebuild = {};
    ASSERT_TRUE(tarnok::archidat_into(env_, 0,
                                      tarnok::archidat_elements(element_table, unit_table),
                                      tarnok::archidat_links(link_table)))
        << "the next import makes them";
    EXPECT_EQ(tari().reccount(), 7);
}

// With the element table gone and the link table still there, the import may not treat the folder
// as new. One existing file of the pair is enough to refuse both.
TEST_F(archidat, an_existing_link_table_is_never_overwritten)
{
    s_.close_all();
    for (const char* f : {"_element.dbf", "_element.fpt", "_element.cdx"})
        fs::remove(data_ / f);
    const std::string links = bytes_of(data_ / "_koppeling.dbf");
    prompter_.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::archidat_into(env_, 0,
                                       tarnok::archidat_elements(element_table, unit_table),
                                       tarnok::archidat_links(link_table)));
    // The message has to name the file in the way, and the missing element table may not be made
    // either, as that would leave a new table beside old links.
    EXPECT_NE(prompter_.questions.back().text.find("_koppeling"), std::string::npos);
    EXPECT_EQ(bytes_of(data_ / "_koppeling.dbf"), links);
    EXPECT_FALSE(fs::exists(data_ / "_element.dbf"));
}

// A memo file left without its table (the sample's, whose table went) is never joined to
// a new table, under any case of its name.
TEST_F(archidat, a_stray_memo_file_stops_the_first_import_before_anything_is_copied)
{
    s_.close_all();
    for (const char* f :
         {"_element.dbf", "_element.cdx", "_koppeling.dbf", "_koppeling.fpt", "_koppeling.cdx"})
        fs::remove(data_ / f);
    ASSERT_TRUE(fs::exists(data_ / "_element.fpt"));
    // On a file system that tells upper from lower case, a plain look for _element.fpt would miss
    // this name, so the import has to compare names without regard to case.
    fs::rename(data_ / "_element.fpt", data_ / "_ELEMENT.FPT");
    // Takes the name and the bytes of each file, so an added, renamed or altered file shows up.
    // Sorted, because a directory iterator gives no fixed order; a subfolder counts by its name
    // alone.
    auto folder = [this] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(data_))
            out.push_back(e.path().filename().string() + "=" +
                          (e.is_regular_file() ? bytes_of(e.path()) : std::string()));
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = folder();
    prompter_.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::archidat_into(env_, 0,
                                       tarnok::archidat_elements(element_table, unit_table),
                                       tarnok::archidat_links(link_table)));
    // One message and no more, with the file under its usual lower-case name although it is on
    // disk in capitals.
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text, "Het bestand _element.fpt bestaat al en wordt niet "
                                           "overschreven. Het importeren is niet uitgevoerd.");
    EXPECT_EQ(folder(), before);
}

TEST_F(archidat, a_file_that_is_no_database_changes_nothing)
{
    const auto before = table_files();
    // The text holds the words of a Jet header but nothing of the structure behind it, so finding
    // those words may not be enough to accept the file.
    write_file(root_ / "kosten.gcs", "Standard Jet DB maar niet echt");
    prompter_.answer_file(ui::file_choice{(root_ / "kosten.gcs").string()});
    prompter_.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::imp_archidat(env_, 0));
    EXPECT_EQ(
        prompter_.questions.back().text,
        "Het bestand kosten.gcs is geen Archidat-database. Het importeren is niet uitgevoerd.");
    EXPECT_EQ(table_files(), before);
    EXPECT_TRUE(fs::is_empty(temp_));
    // Read with at(0), the request of the first import, so that the second import below does not
    // disturb it; at() also fails the test cleanly when no file was asked for.
    EXPECT_EQ(prompter_.file_requests.at(0).title, "Archidat importeren");
    EXPECT_EQ(prompter_.file_requests.at(0).name_caption, "Archidat bestand");
    EXPECT_EQ(prompter_.file_requests.at(0).accept_caption, "Importeren");
    // No file: said until acknowledged.
    prompter_.answer_file(std::nullopt);
    // Cancelling the file dialog also returns false, but it gives a notice instead of a question,
    // so no answer is queued for it.
    EXPECT_FALSE(tarnok::imp_archidat(env_, 0));
    EXPECT_EQ(prompter_.notices.back(), "! geen database gekozen...");
}

// The same three tables as an Archidat file would hold them, typed as Access keeps them.
std::vector<jet4::table> archidat_file()
{
    using jet4::kind;
    // An empty string becomes an empty jet4::value, as a numeric column cannot hold an empty text.
    // K's missing price thus enters the file as no value, and the import has to treat that like
    // the empty string of the direct tests.
    auto rows_of = [](const table_data& t) {
        std::vector<std::vector<jet4::value>> out;
        for (const auto& r : t.rows) {
            std::vector<jet4::value> row;
            for (const std::string& v : r)
                row.push_back(v.empty() ? jet4::value{} : jet4::value{v});
            out.push_back(std::move(row));
        }
        return out;
    };
    // The order of the tables matters to the test that leaves out the link table by its position.
    // Values are handed over as text for each column kind, numbers included, and the widths must
    // fit the longest value in the tables above.
    return {{"Element",
             {{"ElementSoort", kind::text, 2},
              {"Code", kind::text, 20},
              {"Omschrijving", kind::memo},
              {"Eenheid", kind::long_integer},
              {"PrijsPerEenheid", kind::real},
              {"MutatieDatum", kind::text, 30},
              {"Onderbouwd", kind::long_integer}},
             rows_of(element_table)},
            {"Eenheid",
             {{"Eenheid", kind::long_integer},
              {"Code", kind::text, 10},
              {"Status", kind::long_integer}},
             rows_of(unit_table)},
            {"Koppeling",
             {{"ElementSoort", kind::text, 2},
              {"Code", kind::text, 20},
              {"LagerCode", kind::text, 20},
              {"Lagernivo", kind::text, 2},
              {"Aantal", kind::real},
              {"ProductieAantal", kind::real},
              {"ProductieType", kind::text, 1}},
             rows_of(link_table)}};
}

TEST_F(archidat, the_first_import_of_a_jet_file_opens_the_new_master_tables)
{
    s_.close_all();
    for (const char* f : {"_element.dbf", "_element.fpt", "_element.cdx", "_koppeling.dbf",
                          "_koppeling.fpt", "_koppeling.cdx"})
        fs::remove(data_ / f);
    const fs::path source = root_ / "kosten.gcs";
    // Builds a real database file, so this test also covers the file dialog and the reading that
    // the direct calls to archidat_into pass by.
    jet4::write(source, archidat_file());
    // Kept to compare after the import, which may not write to the user's own file.
    const std::string source_bytes = bytes_of(source);
    prompter_.answer_file(ui::file_choice{source.string()});
    ASSERT_TRUE(tarnok::imp_archidat(env_, 0));
    ASSERT_TRUE(s_.used("tari"));
    ASSERT_TRUE(s_.used("pm"));
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
    EXPECT_TRUE(tari().has_tag("tari_n"));
    EXPECT_TRUE(pm().has_tag("pmn"));
    EXPECT_EQ(tari().reccount(), 7) << "every row of the selection";
    EXPECT_EQ(pm().reccount(), 6);
    // Numbers and memo texts of the file came through libmdb as the rows handed over.
    const auto w100 = rows("tari", 0, {"nummer", "opmerking", "eenheid_c", "bedrag", "datum"});
    // The list holds all rows of the table, in spite of its name. The m3 row is looked up, W100's
    // match by unit key; its st row is there too, as a first import keeps both.
    EXPECT_NE(std::find(w100.begin(), w100.end(),
                        "nummer=W100|opmerking=Ontgraven opnieuw|eenheid_c=m3|bedrag=8.5|"
                        "datum=20240301|"),
              w100.end());
    const auto links = rows("pm", 0, {"wpakket", "tarief", "hoeveelhd", "productie"});
    // The R link checks the inverse on figures read from the file: production 8 gives quantity
    // 0.125.
    EXPECT_NE(std::find(links.begin(), links.end(),
                        "wpakket=W200|tarief=T200|hoeveelhd=0.125|productie=8|"),
              links.end());
    EXPECT_EQ(bytes_of(source), source_bytes) << "the source is only read";
    EXPECT_TRUE(fs::is_empty(temp_)) << "no copy or scratch table left";
}

TEST_F(archidat, a_jet_file_that_is_no_archidat_database_changes_nothing)
{
    const fs::path source = root_ / "kosten.gcs";
    // Built once in memory as a valid file, from which the damaged versions below are cut.
    const std::string whole = jet4::make(archidat_file());
    struct refused
    {
        const char* why;
        std::string content;
    };
    auto others = archidat_file();
    others.erase(others.begin() + 2); // no Koppeling
    const refused cases[] = {
        {"cut after its first pages", whole.substr(0, 3 * 4096)},
        {"cut inside a page", whole.substr(0, whole.size() - 1000)},
        {"a database of other tables", jet4::make(others)},
        {"empty", ""},
    };
    // Taken once for the whole loop: no case may change a table, so each is held against the same
    // starting state.
    const auto before = table_files();
    for (const refused& c : cases) {
        SCOPED_TRACE(c.why);
        write_file(source, c.content);
        prompter_.answer_file(ui::file_choice{source.string()});
        prompter_.answer(ui::button::ok);
        EXPECT_FALSE(tarnok::imp_archidat(env_, 0));
        // Questions pile up over the cases, so the last one belongs to the current case. Each kind
        // of damage must give this same message and leave no working copy in the scratch folder.
        EXPECT_EQ(prompter_.questions.back().text,
                  "Het bestand kosten.gcs is geen Archidat-database. Het importeren is niet "
                  "uitgevoerd.");
        EXPECT_EQ(table_files(), before);
        EXPECT_TRUE(fs::is_empty(temp_));
    }
}

} // namespace

} // namespace imports_test
