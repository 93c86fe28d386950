// The inspection plan of a document: generated from the master tables, its documents
// taken from plandoc or another document, one line deleted.
#include "plan_fixture.h"

#include "../platform/xbase/child_process.h"
#include "app/datafolder/index_rebuild.h"

#include <gtest/gtest.h>

namespace {

using button = ui::button;
using strings = std::vector<std::string>;

class inspection_plan : public ::testing::Test, public plan_fixture
{
protected:
    void SetUp() override
    {
        directie({}, {});
        opzichter({}, {});
    }
    // The plan rows' rich text of line `number` under `item`, CR LF shown as "|".
    std::string rich(const std::string& item, const std::string& number)
    {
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
    const strings rows = tarnok::keuringsplan_rows(words);
    ASSERT_EQ(rows.size(), 3u);
    for (const std::string& r : rows)
        EXPECT_EQ(text::len(r), 50);
    EXPECT_EQ(rows[0], std::string(text::left(words, 49)) + "\n");
    EXPECT_EQ(text::rtrim(rows[1]), text::substr(words, 51, 49) + "\n");
    EXPECT_EQ(text::rtrim(rows[2]), text::substr(words, 101) + "\r");

    const std::string fifty(50, 'x');
    EXPECT_EQ(tarnok::keuringsplan_rows(fifty), strings{fifty}); // the CR falls outside
    EXPECT_EQ(tarnok::keuringsplan_rows(std::string(70, 'y')),
              (strings{std::string(50, 'y'), text::padr(std::string(20, 'y') + "\r", 50)}));
    EXPECT_EQ(tarnok::keuringsplan_rows("kort"), strings{text::padr("kort\r", 50)});
    // Characters, not bytes: "ë" counts once.
    const std::string dutch = std::string(45, 'a') + " ëëëë ëëë";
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
        std::vector<values> dir_lines, dir_codes, opz_lines, opz_codes;
        std::function<void(plan_fixture&)> document;
        strings lines;
    };
    auto opz = [](const char* n, const char* freq) {
        return values{n, std::string("Punt ") + n, "A", "", "", "", freq, "foto"};
    };
    const generation_case cases[] = {
        {"a line without codes always, one coded 22 only with a 22 item",
         {{"1", "Algemeen"}, {"1.1", "Altijd"}, {"1.2", "Grond"}, {"1.3", "Verharding"}},
         {{"1.2", "22"}, {"1.3", "31"}},
         {},
         {},
         [](plan_fixture& f) { f.item("100010", "220101"); },
         {"0:0", "000000:1", "000000:1.1", "000000:1.2"}},
        {"a heading's code counts as an item's; no head rows, no coded line",
         {{"1.2", "Grond"}},
         {{"1.2", "22"}},
         {},
         {},
         [](plan_fixture& f) { f.item("22    ", "22"); },
         {"0:0", "000000:1.2"}},
        {"a work package of 2201 gives a line linked to 2201 once, one linked to 22 and "
         "2201 once",
         {},
         {},
         {opz("2.1", ""), opz("2.2", "")},
         {{"2.1", "2201"}, {"2.2", "22"}, {"2.2", "2201"}},
         [](plan_fixture& f) {
             f.item("100010", "220101", {"220102W1", "220101W2"});
         },
         {"0:0", "100010:2.1", "100010:2.2"}},
        {"frequency 1 under the first item only, 1.1 not stopped by 1.10, 10 under all",
         {},
         {},
         {opz("1.1", "1"), opz("1.10", ""), opz("3", "10"), opz("3.1", "1")},
         {{"1.1", "31"}, {"1.10", "22"}, {"3", "22"}, {"3.1", ""}},
         [](plan_fixture& f) {
             f.item("100010", "220101");
             f.item("100020", "310101");
             f.item("100030", "310102");
         },
         {"0:0", "100010:1.10", "100010:3", "100010:3.1", "100020:1.1"}},
        {"000000, a short code and no packages: no site inspector's line",
         {},
         {},
         {opz("4", "")},
         {{"4", ""}},
         [](plan_fixture& f) {
             f.item("100010", "000000");
             f.item("100020", "2201");
         },
         {"0:0"}},
        {"a missing line of a code row is passed over",
         {},
         {},
         {opz("5", "")},
         {{"9.9", "22"}, {"5", "22"}},
         [](plan_fixture& f) { f.item("100010", "220101"); },
         {"0:0", "100010:5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        plan_fixture f;
        f.directie(c.dir_lines, c.dir_codes);
        f.opzichter(c.opz_lines, c.opz_codes);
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
    opzichter({{"1.1", "Kort", "", "", words}}, {{"1.1", "22"}});
    directie({{"1.2", std::string(50, 'x')},
              {"1.3", std::string(70, 'y')},
              {"1.4", "Kort", "D", "Vooraf", "Lange omschrijving"}},
             {});
    item("100010", "220101");
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    EXPECT_EQ(rich("100010", "1.1"), words);
    EXPECT_EQ(rich("000000", "1.2"), std::string(50, 'x'));
    EXPECT_EQ(rich("000000", "1.3"), std::string(50, 'y') + "|" + std::string(20, 'y'));
    EXPECT_EQ(rich("000000", "1.4"), "Lange omschrijving");
    EXPECT_EQ(rich("0     ", "0"), "Algemene aandachtspunten");
    EXPECT_EQ(text::rtrim(plan_field("000000", "1.4", "kpactie")), "D");
    EXPECT_EQ(text::rtrim(plan_field("000000", "1.4", "kptijdstip")), "Vooraf");
    EXPECT_EQ(plan_field("000000", "1.4", "aard_regel"), "4");
    EXPECT_EQ(plan_field("000000", "1.4", "code_aanw"), "9");
    EXPECT_EQ(text::rtrim(plan_field("000000", "1.4", "wpakket")), "1.4");
    // The continuation rows are gone.
    long rows = 0;
    for (table().go_top(); !table().eof(); table().skip())
        rows += text::rtrim(table().get("indicatief").as_string()).ends_with("KP");
    EXPECT_EQ(rows, 5);
}

TEST_F(inspection_plan, afterwards_the_plan_is_set_the_journal_empty_and_the_columns_added_once)
{
    directie({{"1.1", "Altijd", "A"}}, {});
    opzichter({{"2", "Punt", "D/A", "Bij start", "", "", "1", "foto"}}, {{"2", "22"}});
    item("100010", "220101");
    const long there = add_row({{"bestekdeel", "30"}, {"indicatief", "010101"}});
    table().go(there);
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    EXPECT_TRUE(loc->iskeuringsplan);
    EXPECT_TRUE(host.changed);
    EXPECT_EQ(plan_face.resets, 1);
    EXPECT_EQ(plan_face.shown, 1);
    EXPECT_EQ(table().get("bestekdeel").as_string(), "30"); // the current row stays
    EXPECT_EQ(text::rtrim(plan_field("100010", "2", "kpfreq")), "1");
    EXPECT_EQ(text::rtrim(plan_field("100010", "2", "kpverslag")), "foto");
    EXPECT_EQ(text::rtrim(plan_field("100010", "2", "kpactie")), "D/A");
    auto plan_columns = [this] {
        long n = 0;
        for (const auto& f : table().fields())
            n += f.name.rfind("kp", 0) == 0;
        return n;
    };
    EXPECT_EQ(plan_columns(), 12);
    EXPECT_TRUE(text::same_nocase(table().order(), "zp1", text::trimming::none));

    // Regenerating asks first and loses the ticks.
    table().go_top();
    for (; !table().eof(); table().skip())
        if (text::rtrim(table().get("indicatief").as_string()) == "100010KP")
            table().set("kpklaar", true);
    prompts.answer(button::no);
    EXPECT_TRUE(plan->invoegenkeuringsplan(2));
    EXPECT_EQ(prompts.questions.back().text,
              "Dit bestek bevat al een keuringsplan.\rMoeten de keuringsplanpunten overschreven "
              "worden?");
    EXPECT_TRUE(plan_value("100010", "2", "kpklaar").as_logical());
    prompts.answer(button::yes);
    EXPECT_TRUE(plan->invoegenkeuringsplan(2));
    EXPECT_FALSE(plan_value("100010", "2", "kpklaar").as_logical());
    EXPECT_EQ(plan_columns(), 12);
    EXPECT_EQ(plan_lines(), (strings{"0:0", "000000:1.1", "100010:2"}));
}

} // namespace

namespace {

class plan_documents : public inspection_plan
{
protected:
    // A document table with the plan documents `texts` in part "68" (after its titles).
    std::filesystem::path document_with(const std::filesystem::path& file, const strings& texts)
    {
        tarnok::document::create_document_table(file);
        auto t = xbase::table::open(file);
        auto row = [&](const char* part, const std::string& ind, double line,
                       const std::string& text) {
            t->append_blank();
            t->set("bestekdeel", part);
            t->set("indicatief", ind);
            t->set("regelnr", line);
            t->set("tekstrtf", text);
            t->set("inspring", 2.0);
        };
        row("00", "10", 0, "");
        if (!texts.empty()) {
            row("68", "", 0, "");
            row("68", "", 1, "Keuringsplandocumenten");
        }
        for (std::size_t i = 0; i < texts.size(); ++i)
            row("68", "680" + std::to_string(i + 1), 1, texts[i]);
        return file;
    }
    // Part "68" of the document in main order, as "key line text".
    strings part68()
    {
        strings out;
        xbase::table& t = table();
        xbase::position_guard keep(t);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == "68")
                out.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                              std::to_string(static_cast<int>(t.get("regelnr").as_number())) +
                              " " + t.get("tekstrtf").as_string());
        return out;
    }
    void own_documents(int count)
    {
        add_row({{"bestekdeel", "68"}, {"regelnr", 0.0}});
        add_row({{"bestekdeel", "68"}, {"regelnr", 1.0}, {"tekstrtf", "Keuringsplandocumenten"}});
        for (int i = 1; i <= count; ++i)
            add_row({{"bestekdeel", "68"},
                     {"indicatief", "6809"},
                     {"regelnr", static_cast<double>(i)},
                     {"tekstrtf", "Eigen"}});
    }
};

TEST_F(plan_documents, plandoc_replaces_only_titles_without_asking_and_asks_over_documents)
{
    document_with(data / "plandoc.dbf", {"Keuringsschema"});
    own_documents(0);
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(part68(), (strings{" 0 ", " 1 Keuringsplandocumenten", "6801 1 Keuringsschema"}));

    // Now three rows: the question comes, and No keeps them.
    document_with(data / "plandoc.dbf", {"Ander schema"});
    prompts.answer(button::yes); // the points
    prompts.answer(button::no);  // the documents
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[1].text, "Moeten de keuringsplandocumenten overschreven worden?");
    EXPECT_EQ(prompts.questions[1].code, 52);
    EXPECT_EQ(part68().back(), "6801 1 Keuringsschema");
    prompts.answer(button::yes);
    prompts.answer(button::yes);
    ASSERT_TRUE(plan->invoegenkeuringsplan(2));
    EXPECT_EQ(part68().back(), "6801 1 Ander schema");
}

TEST_F(plan_documents, without_plandoc_the_present_documents_stay_and_titles_are_added)
{
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    EXPECT_EQ(part68(), (strings{" 0 ", " 1 Keuringsplandocumenten"}));
    own_documents(2);
    prompts.answer(button::yes);
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    EXPECT_EQ(part68().size(), 6u); // two titles before, and the two own ones with theirs
    EXPECT_EQ(prompts.questions.size(), 1u);
}

TEST_F(plan_documents, another_document_gives_its_documents_and_stays_as_it_was)
{
    const std::filesystem::path source =
        document_with(dir.filePath("bron.bst").toStdString(), {"Uit bron", "Tweede"});
    auto memo = [&] { return bytes(std::filesystem::path(source).replace_extension(".fpt")); };
    const std::string before = bytes(source), memo_before = memo();
    own_documents(1);
    directie({{"1.1", "Altijd"}}, {});
    plan_face.chosen = source.string();
    prompts.answer(button::yes); // three rows: take the documents
    ASSERT_TRUE(plan->invoegenkeuringsplan(3));
    EXPECT_EQ(part68(),
              (strings{" 0 ", " 1 Keuringsplandocumenten", "6801 1 Uit bron", "6802 1 Tweede"}));
    EXPECT_EQ(plan_lines(), (strings{"0:0", "000000:1.1"})); // no plan yet: generated too
    EXPECT_EQ(bytes(source), before);
    EXPECT_EQ(memo(), memo_before);
    EXPECT_FALSE(session.used("__kpbron__"));
    EXPECT_FALSE(std::filesystem::exists(host.temporary + "kp.dbf"));

    // With a plan the points stay; a source without documents says so.
    table().go_top();
    for (; !table().eof(); table().skip())
        if (text::rtrim(table().get("indicatief").as_string()) == "000000KP")
            table().set("kpopmerk", "gezien");
    plan_face.chosen = document_with(dir.filePath("leeg.bst").toStdString(), {}).string();
    prompts.answer(button::yes);
    prompts.answer(button::ok);
    ASSERT_TRUE(plan->invoegenkeuringsplan(3));
    EXPECT_EQ(prompts.questions.back().text, "Dit bestek bevat geen keuringsplandocumenten.");
    EXPECT_EQ(text::rtrim(plan_field("000000", "1.1", "kpopmerk")), "gezien");
    EXPECT_EQ(part68().size(), 4u);
}

TEST_F(plan_documents, a_cancelled_choice_or_the_own_file_changes_nothing)
{
    own_documents(0);
    item("100010", "220101");
    const strings before = document_snapshot(table());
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
    item("100010", "220101");
    session.select(host.alias);
    tarnok::indexbst(session, {data, {}});
    session.close(host.alias);
    session.open(file, host.alias).set_order("zp1");
    make_plans(true);
    directie({{"1.1", "Altijd"}}, {});
    const std::vector<std::string> files = table_files(file);
    ASSERT_FALSE(files[2].empty()) << "the index file";
    while_held_elsewhere(file, [&] {
        prompts.answer(button::ok);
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
    EXPECT_EQ(plan_lines(), (strings{"0:0", "000000:1.1"}));
}

TEST_F(inspection_plan, deleting_a_point_asks_and_removes_its_rows_and_every_free_row)
{
    opzichter({{"1.1", "Eerste"}, {"1.2", "Tweede"}}, {{"1.1", "22"}, {"1.2", "22"}});
    item("100010", "220101", {"220101W1"});
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    add_row({{"bestekdeel", ""}}); // a free row elsewhere
    xbase::table& t = table();
    auto go_line = [&](const std::string& number) {
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "100010KP" &&
                text::rtrim(t.get("hoofdcode").as_string()) == number)
                return;
    };
    const long rows_before = t.reccount();
    go_line("1.2");
    prompts.answer(button::no);
    plan->delkeuringspunt();
    EXPECT_EQ(prompts.questions[0].text, "Keuringspunt 1.2 verwijderen?");
    EXPECT_EQ(prompts.questions[0].title, "Verwijderen");
    EXPECT_EQ(prompts.questions[0].code, 36);
    EXPECT_EQ(plan_lines(), (strings{"0:0", "100010:1.1", "100010:1.2"}));

    host.changed = false;
    go_line("1.2");
    prompts.answer(button::yes);
    plan->delkeuringspunt();
    EXPECT_EQ(plan_lines(), (strings{"0:0", "100010:1.1"}));
    EXPECT_EQ(text::rtrim(t.get("hoofdcode").as_string()), "1.1"); // the row before
    EXPECT_TRUE(host.changed);
    EXPECT_EQ(plan_face.refreshes, 1);
    long live = 0, free = 0;
    for (t.go_top(); !t.eof(); t.skip()) {
        ++live;
        free += tarnok::document::is_free_row(t);
    }
    EXPECT_EQ(free, 0);
    EXPECT_EQ(live, rows_before - 2);
    // The item's own rows are untouched.
    EXPECT_TRUE(tarnok::document::seek_row(t, "23100010CC"));

    plan->addkpregel();
    EXPECT_EQ(plan_face.new_lines, 1);
}

} // namespace
