// The inspection plan of a document: generated from the master tables, its documents
// taken from plandoc or another document, one line deleted. The master tables are the
// sample's: the supervisor's heading 1 and points 1.1 (no code), 1.2 (22) and 1.3
// (3130); the inspector's heading 2 and points 2.1 (once, "1") and 2.2 (weekly), both on
// 2200. Further lines are entered through the master-data windows.
#include "dropped_packages.h"
#include "plan_fixture.h"
#include "plan_master_entry.h"

#include "../app/program/document_rows.h"
#include "../content/received_content.h"
#include "../platform/xbase/child_process.h"
#include "app/datafolder/index_rebuild.h"
#include "document/typed_cells.h"
#include "window/mouse/mouse_routing.h"

#include <gtest/gtest.h>

namespace {

using button = ui::button;
using strings = std::vector<std::string>;
using plan_master_entry::enter_plan_lines;
using entered = std::vector<plan_master_entry::line>;
// Names for the flag that tells enter_plan_lines which party's master lines it enters.
constexpr bool supervisor = false, inspector = true;

// plan_fixture is an ordinary base next to the test class, so a case can also make fixtures of its
// own. The generation cases do this to give each one fresh tables.
class inspection_plan : public ::testing::Test, public plan_fixture
{
protected:
    // The plan rows' rich text of line `number` under `item`, CR LF shown as "|".
    std::string rich(const std::string& item, const std::string& number)
    {
        // A CR followed by LF is stepped over as one, so "a\r\nb" shows as "a|b". A CR or LF
        // standing alone gives a bar as well.
        std::string t = plan_field(item, number, "tekstrtf"), shown;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
            shown += t[i] == '\r' || t[i] == '\n' ? '|' : t[i];
        }
        return shown;
    }
};

TEST(keuringsplan_rows, break_after_the_last_blank_within_fifty_characters)
{
    std::string words;
    for (int i = 0; i < 24; ++i)
        words += "abcd ";
    words = text::rtrim(words); // 119 characters
    // Each group is four letters and a blank, so blanks fall on places 5, 10 and so on up to 50.
    // The first row takes 49 characters with the LF in place 50, and the second starts at 51 and
    // the third at 101. A row broken at a blank ends in LF, the last one in CR, and each is padded
    // to 50.
    const strings rows = tarnok::keuringsplan_rows(words);
    ASSERT_EQ(rows.size(), 3u);
    for (const std::string& r : rows)
        EXPECT_EQ(text::len(r), 50);
    EXPECT_EQ(rows[0], std::string(text::left(words, 49)) + "\n");
    EXPECT_EQ(text::rtrim(rows[1]), text::substr(words, 51, 49) + "\n");
    EXPECT_EQ(text::rtrim(rows[2]), text::substr(words, 101) + "\r");

    const std::string fifty(50, 'x');
    EXPECT_EQ(tarnok::keuringsplan_rows(fifty), strings{fifty}); // the CR falls outside
    // Without a blank the text is cut hard at 50 and that row gets no LF. The other 20 characters
    // follow with their CR.
    EXPECT_EQ(tarnok::keuringsplan_rows(std::string(70, 'y')),
              (strings{std::string(50, 'y'), text::padr(std::string(20, 'y') + "\r", 50)}));
    EXPECT_EQ(tarnok::keuringsplan_rows("kort"), strings{text::padr("kort\r", 50)});
    // Characters, not bytes: "ë" counts once.
    const std::string dutch = std::string(45, 'a') + " ëëëë ëëë";
    // The blanks stand at places 46 and 51. The second lies beyond fifty, so the break comes after
    // the first, which stays in the row with the LF behind it. Padding must count characters too,
    // or the second row would come out too short.
    const strings split = tarnok::keuringsplan_rows(dutch);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0], text::padr(std::string(45, 'a') + " \n", 50));
    EXPECT_EQ(split[1], text::padr("ëëëë ëëë\r", 50));
}

TEST_F(inspection_plan, the_lines_that_apply_go_under_the_general_points_and_the_items)
{
    struct generation_case
    {
        const char* reason;
        entered inspector_lines;
        strings deleted; // inspector lines deleted in the window afterwards
        std::function<void(plan_fixture&)> document;
        // The expected plan as "item:line number" in document order. The general points stand
        // under item 000000.
        strings lines;
        document_maker made = plan_fixture::new_bestek;
    };
    // The fields are number, short text, action, moment, long text, frequency and codes. Only
    // those that decide where a line goes vary between the cases.
    auto opz = [](const char* n, const char* freq, strings codes) {
        return plan_master_entry::line{n, std::string("Punt ") + n, "A", "", "", freq, codes};
    };
    // The lines expected wherever something is coded under 22: the title, heading 1, point 1.1
    // without a code and point 1.2 on 22. Point 1.3 on 3130 is in none of the cases.
    const strings general = {"0:0", "000000:1", "000000:1.1", "000000:1.2"};
    auto with = [&](strings more) {
        strings all = general;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const generation_case cases[] = {
        {"lines without codes always, one coded 22 with a 22 item, 3130 not with a 3101 one",
         {},
         {},
         [](plan_fixture& f) {
             // A line applies when the item's code begins with the line's code. 220199 begins with
             // 22 and brings in 1.2, but it does not begin with 2200, so the inspector's 2.1 and
             // 2.2 stay out. 310199 does not begin with 3130, so 1.3 stays out too.
             f.item("100010", "220199");
             f.item("100020", "310199");
         },
         general},
        {"a heading's code counts as an item's",
         {},
         {},
         [](plan_fixture& f) { f.coded_heading("22", "22"); },
         general},
        {"work packages of 2201 on a 3101 item give a line linked to 2201 once, one linked "
         "to 22 and 2201 once; the supervisor's 22 goes by the item's own code",
         {opz("2.3", "", {"2201"}), opz("2.4", "", {"22", "2201"})},
         {},
         [](plan_fixture& f) {
             // The item's own code is 310199, so only its packages bring in the work under 2201.
             // Two packages of that group must not give 2.3 twice, and two matching codes must not
             // give 2.4 twice. Point 1.2 is absent because packages do not count for the
             // supervisor.
             f.item("100010", "310199");
             package_drops(f).drop("100010", {"220102W1", "220101W2"});
         },
         {"0:0", "000000:1", "000000:1.1", "100010:2.3", "100010:2.4"}},
        {"frequency 1 under the first item only, 2.1 not stopped by 2.10, 10 under all",
         {opz("2.10", "1", {"22"}), opz("2.5", "10", {"22"})},
         {},
         [](plan_fixture& f) {
             // 2.10 has frequency 1 and stops after the first item. 2.1, also once, matches 2200
             // and so first appears under 100020, even though 2.10 is already placed: line numbers
             // must be compared whole. Frequency "10" is not "1", so 2.5 stands under all three
             // items.
             f.item("100010", "220199");
             f.item("100020", "220099");
             f.item("100030", "220099");
         },
         with({"100010:2.10", "100010:2.5", "100020:2.1", "100020:2.2", "100020:2.5", "100030:2.2",
               "100030:2.5"})},
        {"a heading's 000000, a short code and no packages: no site inspector's line",
         {opz("2.3", "", {"22", "000000"})},
         {},
         [](plan_fixture& f) {
             f.item("10", "");
             // Makes sure that the received file really gave the item its four-digit code.
             // Otherwise the expected absence of inspector's lines would prove nothing.
             ASSERT_TRUE(tarnok::document::seek_row(f.table(), "23100020"));
             ASSERT_EQ(text::rtrim(f.table().get("hoofdcode").as_string()), "2201");
         },
         general,
         // Only another party's file gives an item a short main code, as its package wrote
         // it: the catalogue's codes have six digits.
         [](const std::filesystem::path& file) {
             received_raw_text(
                 file, client_bestek_2005_file(
                           {client_item_line("10002000", "00", "0", "Grondwerk", "2201  00"),
                            client_item_line("10002000", "01", "0", "Grondwerk", "2201  00", "m3",
                                             "400", "1")}));
         }},
        {"the codes of a line deleted in the window are passed over",
         {opz("2.9", "", {"22"}), opz("2.5", "", {"22"})},
         {"2.9"},
         [](plan_fixture& f) { f.item("100010", "220199"); },
         with({"100010:2.5"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each case gets a fixture and master tables of its own, so lines entered for one do not
        // reach the next. The lines must be entered before the plan is generated, as it reads the
        // master tables then.
        plan_fixture f(c.made);
        if (!c.inspector_lines.empty())
            enter_plan_lines(f.data, inspector, c.inspector_lines, c.deleted);
        c.document(f);
        EXPECT_TRUE(f.plan->invoegenkeuringsplan(1));
        EXPECT_EQ(f.plan_lines(), c.lines);
    }
}

TEST_F(inspection_plan, texts_are_written_in_rows_and_joined_into_one_rich_text)
{
    std::string words;
    for (int i = 0; i < 24; ++i)
        words += "abcd ";
    words = text::rtrim(words);
    // 2.3 has a long text of 119 characters, which takes three rows when written out. The points
    // 1.5 and 1.6 have no long text, so their short text is what must be shown.
    enter_plan_lines(data, inspector, {{"2.3", "Kort", "", "", words, "", {"22"}}});
    enter_plan_lines(data, supervisor,
                     {{"1.5", std::string(50, 'x')},
                      {"1.6", std::string(70, 'y')},
                      {"1.7", "Kort", "D", "Vooraf", "Lange omschrijving"}});
    item("100010", "220199");
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    // The breaks put in at blanks turn into blanks again, so the text comes back as it was typed.
    // A hard cut in a text without blanks stays visible as a line break, as 1.6 shows.
    EXPECT_EQ(rich("100010", "2.3"), words);
    EXPECT_EQ(rich("000000", "1.5"), std::string(50, 'x'));
    EXPECT_EQ(rich("000000", "1.6"), std::string(50, 'y') + "|" + std::string(20, 'y'));
    EXPECT_EQ(rich("000000", "1.7"), "Lange omschrijving");
    // The title's item key is a single zero padded to six places, unlike the six zeros of the
    // general points.
    EXPECT_EQ(rich("0     ", "0"), "Algemene aandachtspunten");
    EXPECT_EQ(text::rtrim(plan_field("000000", "1.7", "kpactie")), "D");
    EXPECT_EQ(text::rtrim(plan_field("000000", "1.7", "kptijdstip")), "Vooraf");
    EXPECT_EQ(plan_field("000000", "1.7", "aard_regel"), "4");
    EXPECT_EQ(plan_field("000000", "1.7", "code_aanw"), "9");
    EXPECT_EQ(text::rtrim(plan_field("000000", "1.7", "wpakket")), "1.7");
    // The continuation rows are gone: the title, the sample's 1, 1.1 and 1.2, the three
    // entered and the inspector's one under the item.
    long rows = 0;
    for (table().go_top(); !table().eof(); table().skip())
        rows += text::rtrim(table().get("indicatief").as_string()).ends_with("KP");
    EXPECT_EQ(rows, 8);
}

TEST_F(inspection_plan, afterwards_the_plan_is_set_the_journal_empty_and_the_columns_added_once)
{
    // 220099 begins with 2200, so both of the sample's inspector points apply to this item.
    item("100010", "220099");
    // The current row a chapter of the provisions, as adding one leaves it.
    ASSERT_TRUE(plan->insertbepaling("01", "Algemeen"));
    ASSERT_EQ(table().get("bestekdeel").as_string(), "30");
    // The table is written anew for the columns: the row is known by its key.
    const std::string there = tarnok::document::zp1_key(table());
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    EXPECT_TRUE(loc->iskeuringsplan);
    EXPECT_TRUE(host.changed);
    EXPECT_EQ(plan_face.resets, 1);
    EXPECT_EQ(plan_face.shown, 1);
    EXPECT_EQ(tarnok::document::zp1_key(table()), there); // the current row stays
    EXPECT_EQ(text::rtrim(plan_field("100010", "2.1", "kpfreq")), "1");
    EXPECT_EQ(text::rtrim(plan_field("100010", "2.1", "kpverslag")), "R");
    EXPECT_EQ(text::rtrim(plan_field("100010", "2.2", "kpactie")), "D/A");
    EXPECT_EQ(text::rtrim(plan_field("100010", "2.2", "kptijdstip")), "Per laag");
    auto plan_columns = [this] {
        // Counts the columns whose name begins with "kp"; rfind from position 0 tests the start
        // only. The same count is taken after the plan has been generated again, when the columns
        // must not have been added a second time.
        long n = 0;
        for (const auto& f : table().fields())
            n += f.name.rfind("kp", 0) == 0;
        return n;
    };
    EXPECT_EQ(plan_columns(), 12);
    EXPECT_TRUE(text::same_nocase(table().order(), "zp1", text::trimming::none));

    // Regenerating asks first and loses the ticks: point 2.1 ticked in its check-box column.
    xbase::table& t = table();
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("indicatief").as_string()) == "100010KP" &&
            text::rtrim(t.get("hoofdcode").as_string()) == "2.1")
            break;
    // Without this the tick would be tried on no row at all if the point had not been found.
    ASSERT_FALSE(t.eof());
    ASSERT_TRUE(tarnok::mouserouting::toggle_kpklaar(t, "ukrawtester", text::date::today()));
    prompts.answer(button::no);
    // Answering No still returns true: the call succeeded and the points were left alone, so the
    // tick is there. After Yes the points are written anew and the tick is gone, although the
    // lines are the same.
    EXPECT_TRUE(plan->invoegenkeuringsplan(2));
    EXPECT_EQ(prompts.questions.back().text,
              "Dit bestek bevat al een keuringsplan.\rMoeten de keuringsplanpunten overschreven "
              "worden?");
    EXPECT_TRUE(plan_value("100010", "2.1", "kpklaar").as_logical());
    prompts.answer(button::yes);
    EXPECT_TRUE(plan->invoegenkeuringsplan(2));
    EXPECT_FALSE(plan_value("100010", "2.1", "kpklaar").as_logical());
    EXPECT_EQ(plan_columns(), 12);
    EXPECT_EQ(plan_lines(), (strings{"0:0", "000000:1", "000000:1.1", "000000:1.2", "100010:2.1",
                                     "100010:2.2"}));
}

} // namespace

namespace {

// Adds what the cases about part 68 need: a second document with plan documents typed in it, and
// the part's rows as comparable text. The tests of the base are not run again for this class.
class plan_documents : public inspection_plan
{
protected:
    // A document whose plan got its titles from the generation and then had the documents
    // `texts` typed in part "68", each a new document.
    std::filesystem::path document_with(const std::filesystem::path& file, const strings& texts)
    {
        std::vector<typed_paragraph> typed;
        // An empty middle value starts a new document in the part. The cases below pass "1" there
        // to add a paragraph to the document already present.
        for (const std::string& t : texts)
            typed.push_back({"68", "", t});
        typed_document(file, typed, [](plan_fixture& made) {
            ASSERT_TRUE(made.plan->invoegenkeuringsplan(1));
        });
        return file;
    }
    // Part "68" of the document in main order, as "key line text".
    strings part68()
    {
        // A title row has an empty key, so its text begins with a blank: " 1
        // Keuringsplandocumenten". A document's row shows its key first, as in "6801 1
        // Keuringsschema van de directie".
        strings out;
        xbase::table& t = table();
        xbase::position_guard keep(t);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == "68")
                out.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                              std::to_string(static_cast<int>(t.get("regelnr").as_number())) +
                              " " + tarnok::document::row_plain_text(t));
        return out;
    }
    // A document typed in part "68" as the new document writes it: its head row, its title
    // and the text typed.
    static strings new_document(const std::string& number, const std::string& words)
    {
        // One typed document makes three rows. Number "01" with the text "Tweede" gives "01 0 ",
        // "01000000 0 NIEUW DOCUMENT" and "01000000 1 Tweede". The row counts checked below build
        // on this.
        return {number + " 0 ", number + "000000 0 NIEUW DOCUMENT", number + "000000 1 " + words};
    }
    // The two rows the part holds after a generation without documents. They do not count as
    // documents, so replacing them asks nothing.
    const strings titles = {" 0 ", " 1 Keuringsplandocumenten"};
    static strings joined(std::initializer_list<strings> parts)
    {
        strings out;
        for (const strings& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    }
};

TEST_F(plan_documents, plandoc_replaces_only_titles_without_asking_and_asks_over_documents)
{
    // Generated without plandoc first: the part holds its titles only.
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    ASSERT_EQ(part68(), titles);
    sample_tables({"plandoc"});
    prompts.answer(button::yes); // the points
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    // The points exist from the first run, so they are asked about. The part held its two title
    // rows only, so the documents are put in without a question.
    EXPECT_EQ(prompts.questions.size(), 1u) << "only the points asked over";
    EXPECT_EQ(part68(), (strings{" 0 ", " 1 Keuringsplandocumenten",
                                 "6801 1 Keuringsschema van de directie",
                                 "6802 1 Keuringsschema van de opzichter"}));

    // Now four rows: the question comes, and No keeps them. A data folder's own plandoc
    // other than the shipped one: a document table, typed in a document.
    document_with(data / "plandoc.dbf", {"Ander schema"});
    prompts.questions.clear();
    // The answers are used in the order of the questions: first the points, then the documents.
    // Yes followed by No therefore writes the points anew and keeps the documents.
    prompts.answer(button::yes); // the points
    prompts.answer(button::no);  // the documents
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[1].text, "Moeten de keuringsplandocumenten overschreven worden?");
    EXPECT_EQ(prompts.questions[1].code, 52);
    EXPECT_EQ(part68().back(), "6802 1 Keuringsschema van de opzichter");
    prompts.answer(button::yes);
    prompts.answer(button::yes);
    // With Yes to both questions the old documents are replaced and not added to: the titles and
    // the three rows of the one new document remain.
    ASSERT_TRUE(plan->invoegenkeuringsplan(2));
    EXPECT_EQ(part68(), joined({titles, new_document("01", "Ander schema")}));
}

TEST_F(plan_documents, without_plandoc_the_present_documents_stay_and_titles_are_added)
{
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    EXPECT_EQ(part68(), titles);
    type_plan_paragraph("68", "", "Eigen");
    type_plan_paragraph("68", "1", "Eigen paragraaf");
    // Eight rows: the two titles, three for the new document and three that came with the
    // paragraph. The generation must leave exactly these, without a second set of titles and with
    // a question about the points only.
    const strings own = part68();
    ASSERT_EQ(own.size(), 8u);
    prompts.answer(button::yes);
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    EXPECT_EQ(part68(), own) << "the titles not added again";
    EXPECT_EQ(prompts.questions.size(), 1u);
}

TEST_F(plan_documents, another_document_gives_its_documents_and_stays_as_it_was)
{
    const std::filesystem::path source =
        document_with(dir.filePath("bron.bst").toStdString(), {"Uit bron", "Tweede"});
    // The bytes of the source are kept to show afterwards that taking its documents did not change
    // it.
    const std::string before = bytes(source);
    item("10", "");
    type_plan_paragraph("68", "", "Eigen");
    // Stands for the file the user picks; the call with 3 takes the documents from there.
    plan_face.chosen = source.string();
    prompts.answer(button::yes); // three rows: take the documents
    ASSERT_TRUE(plan->invoegenkeuringsplan(3));
    // The document has no plan yet, so there are no points to ask about, and the one question is
    // about its own typed document.
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Moeten de keuringsplandocumenten overschreven worden?");
    EXPECT_EQ(part68(),
              joined({titles, new_document("01", "Uit bron"), new_document("02", "Tweede")}));
    // No plan yet: generated too, with a heading only the lines without codes.
    EXPECT_EQ(plan_lines(), (strings{"0:0", "000000:1", "000000:1.1"}));
    EXPECT_EQ(bytes(source), before);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(source).replace_extension(".fpt")))
        << "nothing unpacked beside it";
    // The source is read under an alias and a temporary copy of its own. Both must be gone
    // afterwards, or they would stay behind in the session and the temporary folder.
    EXPECT_FALSE(session.used("__kpbron__"));
    EXPECT_FALSE(std::filesystem::exists(host.temporary + "kp.dbf"));

    // With a plan the points stay (a remark typed in point 1.1's cell); a source without
    // documents says so.
    xbase::table& t = table();
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("indicatief").as_string()) == "000000KP" &&
            text::rtrim(t.get("hoofdcode").as_string()) == "1.1" &&
            t.get("regelnr").as_number() == 1)
            break;
    ASSERT_FALSE(t.eof());
    // The remark marks the existing point. Points generated anew would have lost it, so finding it
    // afterwards shows that they were left alone.
    tarnok::document::store_plan_text(t, "kpopmerk", "gezien");
    plan_face.chosen = dir.filePath("leeg.bst").toStdString();
    typed_document(plan_face.chosen, {});
    // The first answer is for the question about overwriting the documents, the second for the
    // message that the source has none. After that message the documents already taken must still
    // be there: two titles and twice three rows.
    prompts.answer(button::yes);
    prompts.answer(button::ok);
    ASSERT_TRUE(plan->invoegenkeuringsplan(3));
    EXPECT_EQ(prompts.questions.back().text, "Dit bestek bevat geen keuringsplandocumenten.");
    EXPECT_EQ(text::rtrim(plan_field("000000", "1.1", "kpopmerk")), "gezien");
    EXPECT_EQ(part68().size(), 8u);
}

TEST_F(plan_documents, a_cancelled_choice_or_the_own_file_changes_nothing)
{
    item("100010", "220199");
    host.changed = false; // the insertion's own change
    const strings before = document_snapshot(table());
    // An empty name is a cancelled choice. The other is the document's own path in capitals, which
    // must be recognised as the same file whatever the case of its letters.
    for (const std::string& chosen : {std::string(), text::upper(host.original)}) {
        SCOPED_TRACE(chosen);
        plan_face.chosen = chosen;
        EXPECT_FALSE(plan->invoegenkeuringsplan(3));
        EXPECT_EQ(document_snapshot(table()), before);
        EXPECT_FALSE(loc->iskeuringsplan);
        EXPECT_FALSE(host.changed);
    }
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(plan_face.resets, 0);
}

TEST_F(plan_documents, another_user_holding_the_document_stops_the_generation_untouched)
{
    // The document open shared in place, as direct access opens it.
    const std::filesystem::path file = table().path();
    item("100010", "220199");
    // The index is made first, then the table is closed and opened again under the same alias.
    // References to the old table end there, so the plan objects are made again afterwards and the
    // table is asked for anew.
    session.select(host.alias);
    tarnok::indexbst(session, {data, {}});
    session.close(host.alias);
    session.open(file, host.alias).set_order("zp1");
    make_plans(true);
    // The contents of the table's files, taken after the reopening. The check on the third makes
    // sure that there is an index to compare, so an index rebuilt or emptied by the refused
    // attempt would show.
    const std::vector<std::string> files = table_files(file);
    ASSERT_FALSE(files[2].empty()) << "the index file";
    while_held_elsewhere(file, [&] {
        prompts.answer(button::ok);
        // The refusal must come before anything is written: the files stay the same, no plan is
        // noted and the table remains open under its alias.
        EXPECT_FALSE(plan->invoegenkeuringsplan(1));
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text,
                  "De tabel kan nu niet worden aangepast: het bestek is ook door een ander "
                  "geopend.");
    });
    EXPECT_EQ(table_files(file), files);
    EXPECT_FALSE(loc->iskeuringsplan);
    EXPECT_TRUE(session.used(host.alias));
    // Alone again, the generation goes through and the table stays shared.
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    EXPECT_EQ(table().mode(), xbase::open_mode::shared);
    EXPECT_EQ(plan_lines(), (strings{"0:0", "000000:1", "000000:1.1", "000000:1.2"}));
}

TEST_F(inspection_plan, deleting_a_point_asks_and_removes_its_rows_and_every_free_row)
{
    enter_plan_lines(
        data, inspector,
        {{"2.3", "Eerste", "", "", "", "", {"22"}}, {"2.4", "Tweede", "", "", "", "", {"22"}}});
    item("100010", "220199");
    package_drops(*this).drop("100010", {"220101W1"});
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    // Free rows elsewhere: another item's instruction rows shown and hidden again.
    item("100020", "711010");
    // Showing the instruction rows and taking them away again leaves free rows in the table. They
    // belong to another item, so the case can show that deleting a point clears free rows
    // everywhere.
    plan->addaanwijzingen();
    plan->removeaanwijzingen();
    xbase::table& t = table();
    auto free_rows = [&] {
        long n = 0;
        for (t.go_top(); !t.eof(); t.skip())
            n += tarnok::document::is_free_row(t);
        return n;
    };
    const long free_before = free_rows();
    // Without free rows beforehand the later check for none would prove nothing.
    ASSERT_GT(free_before, 0);
    // Leaves the table on the first row of that point, since delkeuringspunt works on the current
    // row. If the point is missing, the table ends at the end of file.
    auto go_line = [&](const std::string& number) {
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "100010KP" &&
                text::rtrim(t.get("hoofdcode").as_string()) == number)
                return;
    };
    // Live rows: the sample's long texts leave their continuation rows deleted.
    auto live_rows = [&] {
        long n = 0;
        for (t.go_top(); !t.eof(); t.skip())
            ++n;
        return n;
    };
    const long rows_before = live_rows();
    go_line("2.4");
    prompts.answer(button::no);
    plan->delkeuringspunt();
    EXPECT_EQ(prompts.questions[0].text, "Keuringspunt 2.4 verwijderen?");
    EXPECT_EQ(prompts.questions[0].title, "Verwijderen");
    EXPECT_EQ(prompts.questions[0].code, 36);
    EXPECT_EQ(plan_lines(), (strings{"0:0", "000000:1", "000000:1.1", "000000:1.2", "100010:2.3",
                                     "100010:2.4"}));

    // Cleared so that the later check sees the change made by the deletion and not one left from
    // the steps before.
    host.changed = false;
    // The comparison in between reads the whole plan, so the point is looked up again before the
    // second attempt.
    go_line("2.4");
    prompts.answer(button::yes);
    plan->delkeuringspunt();
    EXPECT_EQ(plan_lines(),
              (strings{"0:0", "000000:1", "000000:1.1", "000000:1.2", "100010:2.3"}));
    EXPECT_EQ(text::rtrim(t.get("hoofdcode").as_string()), "2.3"); // the row before
    EXPECT_TRUE(host.changed);
    // One refresh after two calls: the one answered with No must not have refreshed anything.
    EXPECT_EQ(plan_face.refreshes, 1);
    EXPECT_EQ(free_rows(), 0);
    // The point had one live row. That row and all the free ones are gone, and nothing else is.
    EXPECT_EQ(live_rows(), rows_before - 1 - free_before);
    // The item's own rows are untouched.
    EXPECT_TRUE(tarnok::document::seek_row(t, "23100010CC"));

    plan->addkpregel();
    // The new line is handed to the plan's screen side, which counts the requests here.
    EXPECT_EQ(plan_face.new_lines, 1);
}

} // namespace
