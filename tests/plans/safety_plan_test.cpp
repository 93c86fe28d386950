// The safety-and-health plan of a document: an item's risk rows from the libraries and by
// hand, and the insertion of a plan with its documents from the templates or another
// document.
#include "notice_files.h"
#include "plan_fixture.h"

#include "../platform/xbase/child_process.h"
#include "app/datafolder/index_rebuild.h"
#include "document/document_table.h"
#include "document/risk_library.h"
#include "print/dialog/print_dialog.h"
#include "print/dialog/session_document.h"
#include "tests/platform/rtf/gui_app.h"
#include "tests/print/dialog/dialog_doubles.h"
#include "tests/print/dialog/printed_plan_phase.h"

#include <gtest/gtest.h>

namespace {

using button = ui::button;
using strings = std::vector<std::string>;
using values = std::vector<xbase::value>;

constexpr const char* risk_fields = "nummer C(16); knelpunt M; verantw M; maatregel M; "
                                    "overleggen M; opmerking M; fase C(1); kop N(1)";
constexpr const char* link_fields = "nummer C(16); hoofdcode C(22); tekst C(50)";

class safety_fixture : public plan_fixture
{
public:
    explicit safety_fixture(const document_maker& made = new_bestek) : plan_fixture(made) {}

    // A library as a party outside this program delivers it, or an own library of an
    // older data folder: risks as (number, risk text, phase), links as (number, main code).
    void library(const std::string& prefix, const std::vector<values>& risks,
                 const std::vector<values>& links)
    {
        std::vector<values> rows;
        for (const values& r : risks)
            rows.push_back({r[0], r[1], xbase::value("verantw " + r[0].as_string()),
                            xbase::value("maat\nregel " + r[0].as_string()),
                            xbase::value("overleg"), xbase::value("opm"), r[2],
                            xbase::value(0.0)});
        make_table(prefix + "31", risk_fields, rows);
        std::vector<values> link_rows;
        for (const values& l : links)
            link_rows.push_back({l[0], l[1], xbase::value("")});
        make_table(prefix + "32", link_fields, link_rows);
    }
    // The plan printed from the print dialog's page "Veiligheids- en gezondheidsplan" with
    // `phase` chosen (1 the design, 2 the execution): the window keeps it for the risks it
    // adds afterwards.
    void printed_in_phase(int phase) { ::printed_in_phase(session, host, *loc, *plan, phase); }
    // The safety-and-health rows in main order as "key|number|type|phase|text".
    strings vg_rows()
    {
        strings out;
        xbase::table& t = table();
        xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()).ends_with("VG"))
                out.push_back(text::rtrim(t.get("indicatief").as_string()) + "|" +
                              text::rtrim(t.get("wpakket").as_string()) + "|" +
                              text::rtrim(t.get("hoofdcode").as_string()) + "|" +
                              text::rtrim(t.get("code_hvh").as_string()) + "|" +
                              t.get("tekstrtf").as_string());
        return out;
    }
    // The risks of an item as "number:risk text" (rows of type "1").
    strings risks_of(const std::string& item)
    {
        strings out;
        for (const std::string& r : vg_rows()) {
            const strings f = split(r);
            if (f[0] == item + "VG" && f[2] == "1") out.push_back(f[1] + ":" + f[4]);
        }
        return out;
    }
    static strings split(const std::string& row)
    {
        strings out;
        std::string part;
        for (char c : row) {
            if (c == '|') {
                out.push_back(part);
                part.clear();
            } else {
                part += c;
            }
        }
        out.push_back(part);
        return out;
    }
    // The own library the sample data folder ships: the heading 1, the risks 1.1
    // (execution, on 711010), 1.2 (design, on 22 and 711099) and 1.3 (execution, on 2200 and
    // 711099).
    void sample_library() { sample_tables({"vgplan31", "vgplan32"}); }
    // The template of the data folder (a document table is all a template is), its plan
    // documents typed in a document: the notice's paragraph 1, the plan's 1, 2.3.1 (never
    // taken) and 2.3.2, the dossier's 2 and a document of the others. `head_row`: the
    // template made from a document that got its plan from that one, so that it holds the
    // dossier's head row and the others' titles as the insertion wrote them.
    void template_with(bool head_row, const char* stem = "vgplani")
    {
        const std::vector<typed_paragraph> typed = {
            {"42", "1", "Kennisgeving"}, {"44", "1", "Plan"},    {"44", "2.3.1", "Weggelaten"},
            {"44", "2.3.2", "Blijft"},   {"46", "2", "Dossier"}, {"48", "", "Weg"}};
        const std::filesystem::path file = data / (std::string(stem) + ".dbf");
        if (!head_row) {
            typed_document(file, typed);
            return;
        }
        typed_document(file, {}, [&typed](plan_fixture& made) {
            typed_document(made.data / "vgplani.dbf", typed);
            ASSERT_TRUE(made.plan->invoegenvgplan(1));
        });
    }
};

class safety_rows : public ::testing::Test, public safety_fixture
{
};

TEST_F(safety_rows, sources_and_precedence_choose_the_libraries_of_an_item)
{
    sample_library();
    // The outside party's library as that party delivers it: one number the sample's own
    // library has too, on the same code.
    library("vgaboma", {{"1.1", "Aboma ontgraving", "U"}, {"7", "Aboma verharding", "U"}},
            {{"1.1", "7110"}, {"7", "72"}});
    // The sample's risks on these codes are of the execution, the phase the plan was last
    // printed in. No plan is inserted: it would give each item its risks as the item comes
    // in, where each case gives them with its own source and precedence.
    printed_in_phase(2);
    struct source_case
    {
        const char* reason;
        const char* main;
        const char* source;
        const char* precedence;
        strings risks;
    };
    const std::string own = "1.1:Instorten van de ontgraving";
    const source_case cases[] = {
        {"both, both linked, precedence both: outside first, the own renumbered",
         "711010",
         "3",
         "1",
         {"1.1:Aboma ontgraving", "1.11:Instorten van de ontgraving"}},
        {"both linked, precedence outside", "711010", "3", "2", {"1.1:Aboma ontgraving"}},
        {"both linked, precedence own", "711010", "3", "3", {own}},
        {"only the own links, precedence outside",
         "220099",
         "3",
         "2",
         {"1.3:Instorten van de sleuf"}},
        {"the outside library alone", "711010", "1", "", {"1.1:Aboma ontgraving"}},
        {"an unknown source is the outside library", "721010", "9", "", {"7:Aboma verharding"}},
        {"the own library alone", "220099", "2", "", {"1.3:Instorten van de sleuf"}},
        {"defaults with the outside library: both, both taken",
         "711010",
         "",
         "",
         {"1.1:Aboma ontgraving", "1.11:Instorten van de ontgraving"}},
        {"no link at all", "991099", "3", "1", {}},
    };
    int n = 0;
    for (const source_case& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::string number = "1000" + std::to_string(10 + n++);
        item(number, c.main);
        plan->addvgplan(c.main, number, {}, {}, c.source, c.precedence);
        EXPECT_EQ(risks_of(number), c.risks);
        EXPECT_EQ(session.selected_alias(), host.alias);
        ASSERT_TRUE(session.used("vgplan"));
        EXPECT_NE(session.get("vgplan").path().filename().string().find("vgplan31"),
                  std::string::npos)
            << "the own library is left open";
        EXPECT_TRUE(session.used("vgplan32"));
    }
    // Without the own risk table nothing is added.
    std::filesystem::remove(data / "vgplan31.dbf");
    item("200010", "711010");
    plan->addvgplan("711010", "200010", {}, {}, "1", "1");
    EXPECT_TRUE(risks_of("200010").empty());
}

TEST_F(safety_rows, a_library_risk_takes_five_sorted_rows_and_a_free_suffixed_number)
{
    // Stands for the own library of an older data folder: the old phase letter "V" and a
    // risk without a phase, which the risk library window no longer enters.
    library("vgplan",
            {{"1", "Een", "O"},
             {"12", "Twaalf", "O"},
             {"5", "Vijf", "O"},
             {"8", "Oud", "V"},
             {"9", "Leeg", ""},
             {"5", "Vijf uitvoering", "U"}},
            {});
    // A plan of the design phase first, so that its print dialog's page sets the phases below.
    ASSERT_TRUE(plan->invoegenvgplan(1));
    item("100010", "711010");
    tarnok::document::open_risk_library(session, data, false);
    auto add = [&](const char* number, const std::string& phases = {}) {
        plan->addvgplanknelpunt(number, "100010", {}, {}, 500, phases);
    };
    add("12");
    add("1");
    EXPECT_EQ(risks_of("100010"), (strings{"11:Een", "12:Twaalf"}))
        << "\"1\" against \"12\": the first number no risk begins with";
    add("5");
    add("5");
    add("5");
    EXPECT_EQ(risks_of("100010"),
              (strings{"11:Een", "12:Twaalf", "5:Vijf", "51:Vijf", "52:Vijf"}));
    // The five rows sort risk to remark, whatever the order of appending; line feeds go.
    strings kinds;
    for (const std::string& r : vg_rows())
        if (split(r)[1] == "5") kinds.push_back(split(r)[2] + ":" + split(r)[4]);
    EXPECT_EQ(kinds, (strings{"1:Vijf", "2:maatregel 5", "3:verantw 5", "4:overleg", "5:opm"}));
    EXPECT_EQ(session.selected_alias(), "vgplan");

    // The phases, as the plan was last printed: "V" and a blank phase never by default;
    // "V" asked for is execution.
    const strings before = vg_rows();
    printed_in_phase(2);
    add("8");
    add("9");
    printed_in_phase(1);
    add("8");
    EXPECT_EQ(vg_rows(), before);
    add("8", "V");
    EXPECT_EQ(split(vg_rows().back())[1], "8");
    EXPECT_EQ(split(vg_rows().back())[3], "2");
    printed_in_phase(2);
    add("5");
    for (const std::string& r : vg_rows())
        if (split(r)[1] == "53") {
            EXPECT_EQ(split(r)[3], "2");
            if (split(r)[2] == "1") {
                EXPECT_EQ(split(r)[4], "Vijf uitvoering");
            }
        }
    EXPECT_EQ(risks_of("100010").size(), 7u);
}

TEST_F(safety_rows, a_risk_by_hand_is_numbered_after_the_highest_and_refused_at_ten)
{
    item("100010", "711010");
    item("100020", "711010");
    go("23100010");
    plan->addvgplanregel();
    EXPECT_EQ(risks_of("100010"), (strings{"1:"}));
    EXPECT_EQ(text::rtrim(table().get("hoofdcode").as_string()), "1") << "the risk row current";
    EXPECT_EQ(plan_face.refreshes, 1);
    EXPECT_TRUE(host.changed);
    // With risks "2" and "10" left of ten, the others deleted, the next is "11".
    xbase::table& t = table();
    go("23100020");
    for (int i = 0; i < 10; ++i)
        plan->addvgplanregel();
    for (int number : {1, 3, 4, 5, 6, 7, 8, 9}) {
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "100020VG" &&
                text::rtrim(t.get("wpakket").as_string()) == std::to_string(number))
                break;
        prompts.answer(button::yes);
        plan->delvgplanregel();
    }
    ASSERT_EQ(risks_of("100020"), (strings{"10:", "2:"}));
    prompts.questions.clear();
    go("23100020");
    plan->addvgplanregel();
    EXPECT_EQ(risks_of("100020"), (strings{"10:", "11:", "2:"}));

    // Up to ten by hand; the eleventh is refused with the message.
    go("23100010");
    for (int i = 0; i < 8; ++i)
        plan->addvgplanregel();
    EXPECT_EQ(risks_of("100010").size(), 9u);
    plan->addvgplanregel();
    EXPECT_EQ(risks_of("100010").size(), 10u);
    const strings before = vg_rows();
    const long here = table().recno();
    prompts.answer(button::ok);
    plan->addvgplanregel();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "Maximaal 10 V&G-planregels kunnen aan een bestekspost toegevoegd worden.");
    EXPECT_EQ(prompts.questions[0].title, "Toevoegen");
    EXPECT_EQ(prompts.questions[0].code, 64);
    EXPECT_EQ(vg_rows(), before);
    EXPECT_EQ(table().recno(), here);
}

TEST_F(safety_rows, adding_and_deleting_by_hand_are_undone_exactly)
{
    sample_library();
    item("100010", "220099");
    item("100020", "721010");
    // A plan of the execution phase gives the first item its risk 1.3.
    ASSERT_TRUE(plan->invoegenvgplan(2));
    tarnok::document::open_risk_library(session, data, false);
    for (const char* risk : {"1.1", "1.3"})
        plan->addvgplanknelpunt(risk, "100010", {}, {}, 500);
    EXPECT_EQ(risks_of("100010"),
              (strings{"1.1:Instorten van de ontgraving", "1.3:Instorten van de sleuf",
                       "1.31:Instorten van de sleuf"}));
    const auto start = document_snapshot(table());

    go("23100010");
    plan->addvgplanregel();
    EXPECT_EQ(steps().back(), "V&G-planregel toevoegen: DIVERSE");
    journal->maakongedaan();
    EXPECT_EQ(document_snapshot(table()), start);

    // Deleting the middle risk: asked first; the others keep their numbers.
    xbase::table& t = table();
    auto go_risk = [&](const std::string& number) {
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "100010VG" &&
                text::rtrim(t.get("wpakket").as_string()) == number &&
                text::rtrim(t.get("hoofdcode").as_string()) == "3")
                return;
    };
    go_risk("1.3");
    prompts.answer(button::no);
    plan->delvgplanregel();
    ASSERT_FALSE(prompts.questions.empty()) << "not asked";
    EXPECT_EQ(prompts.questions.back().text, "Moet deze V&G-planregel verwijderd worden?");
    EXPECT_EQ(prompts.questions.back().title, "Verwijderen");
    EXPECT_EQ(prompts.questions.back().code, 36);
    EXPECT_EQ(document_snapshot(table()), start);
    go_risk("1.3");
    prompts.answer(button::yes);
    plan->delvgplanregel();
    EXPECT_EQ(risks_of("100010"),
              (strings{"1.1:Instorten van de ontgraving", "1.31:Instorten van de sleuf"}));
    EXPECT_EQ(text::rtrim(t.get("wpakket").as_string()), "1.1");
    EXPECT_EQ(text::rtrim(t.get("hoofdcode").as_string()), "5") << "the remark of the risk before";
    EXPECT_EQ(steps().back(), "V&G-planregel verwijderen: DIVERSE");
    journal->maakongedaan();
    EXPECT_EQ(document_snapshot(table()), start);
}

TEST_F(safety_rows, a_new_catalogue_item_in_a_plan_document_gets_its_risks)
{
    sample_library();
    // Without a plan the window is in the design phase, whose risk 1.2 the sample links to
    // 711099: only the missing plan keeps it away.
    ASSERT_FALSE(loc->isvgplan);
    ASSERT_TRUE(plan->addfromcatalogus("711099", "00", "00", "100010"));
    EXPECT_TRUE(risks_of("100010").empty()) << "no plan, no risks";
    // A plan of the execution phase, as its insertion command makes it.
    ASSERT_TRUE(plan->invoegenvgplan(2));
    ASSERT_TRUE(plan->addfromcatalogus("711010", "00", "00", "100020"));
    EXPECT_EQ(risks_of("100020"), (strings{"1.1:Instorten van de ontgraving"}));
    EXPECT_EQ(session.selected_alias(), host.alias);
}

class notice_rows : public ::testing::Test, public safety_fixture
{
protected:
    notice_rows() : safety_fixture(received_notice) {}
};

TEST_F(notice_rows, nine_character_keys_end_in_vg_whoever_adds_the_risk)
{
    sample_library();
    ASSERT_TRUE(plan->invoegenvgplan(2));
    // Inserted in a notice under that plan, the item's key gets the notice character; the
    // insertion's own risks go under its seven-character key.
    item("100010", "711010");
    // The explorer's drop: six characters, the key character from the current row.
    go("23100010100");
    tarnok::document::open_risk_library(session, data, false);
    plan->addvgplanknelpunt("1.1", "100010", {}, {}, 500);
    // By hand.
    go("23100010100");
    plan->addvgplanregel();
    strings keys, numbers;
    for (const std::string& r : vg_rows()) {
        keys.push_back(split(r)[0]);
        if (split(r)[2] == "1") numbers.push_back(split(r)[1]);
    }
    EXPECT_EQ(keys, strings(15, "1000101VG"));
    EXPECT_EQ(numbers, (strings{"1.1", "1.11", "2"}));
}

class safety_plan : public ::testing::Test, public safety_fixture
{
protected:
    // The template's paragraphs as the paragraph insertion wrote them: a head row under the
    // short number, then the title and the text row.
    const strings notice = {"010000/0/", "01000000/0/", "01000000/1/Kennisgeving"};
    // The titles of part 48 as the plan's insertion writes them.
    const strings others = {"/0/", "/1/- Overige documenten"};
    static strings plan_paragraphs(const std::string& first)
    {
        return {"010000/0/", "01000000/0/", "01000000/1/" + first,
                "020302/0/", "02030200/0/", "02030200/1/Blijft"};
    }

    void SetUp() override
    {
        sample_library();
        template_with(false);
        item("100010", "711010");
        item("100020", "220099");
        coded_heading("10", "22"); // a heading gets no risks, even on a linked code
    }
};

TEST_F(safety_plan, a_first_plan_brings_the_template_documents_and_the_design_risks)
{
    ASSERT_TRUE(plan->invoegenvgplan(1));
    EXPECT_TRUE(prompts.questions.empty()) << "no plan yet, no outside library: nothing asked";
    EXPECT_EQ(plan_face.dialogs, 0);
    EXPECT_EQ(part("42"), notice);
    EXPECT_EQ(part("44"), plan_paragraphs("Plan")) << "without 2.3.1";
    EXPECT_EQ(part("46"), (strings{"010000/0/", "020000/0/", "02000000/0/", "02000000/1/Dossier"}))
        << "the head row added";
    EXPECT_EQ(part("48"), others) << "its document gone, the titles added";
    EXPECT_TRUE(risks_of("100010").empty()) << "its risk is of the execution";
    EXPECT_EQ(risks_of("100020"), (strings{"1.2:Kabels en leidingen in het tracé"}));
    for (const std::string& r : vg_rows())
        EXPECT_TRUE(r.starts_with("100020VG|")) << r << ": none under another item or the heading";
    EXPECT_EQ(loc->print_vgfase, 1);
    EXPECT_TRUE(loc->isvgplan);
    EXPECT_TRUE(host.changed);
    EXPECT_EQ(plan_face.resets, 1);
    EXPECT_EQ(plan_face.vg_shown, 1);
    EXPECT_EQ(table().get("bestekdeel").as_string(), "23") << "on the first row of part 23";
    EXPECT_FALSE(session.used("vgplan42"));
    EXPECT_FALSE(session.used("__tmp__"));
}

TEST_F(safety_plan, a_template_head_row_is_not_doubled_and_part_48_keeps_its_titles)
{
    template_with(true);
    ASSERT_TRUE(plan->invoegenvgplan(1));
    EXPECT_EQ(part("46"),
              (strings{"010000/0/", "020000/0/", "02000000/0/", "02000000/1/Dossier"}));
    EXPECT_EQ(part("48"), others) << "the template's own titles, once";
}

TEST_F(safety_plan, renewing_asks_twice_and_no_keeps_the_documents_but_prunes_part_48)
{
    ASSERT_TRUE(plan->invoegenvgplan(1));
    const auto first = document_snapshot(table());
    host.changed = false;
    // The first question declined: nothing changes.
    prompts.answer(button::no);
    EXPECT_FALSE(plan->invoegenvgplan(1));
    EXPECT_EQ(prompts.questions[0].text,
              "Dit bestek bevat al veiligheids- en gezondheidsplanregels.\rMoeten deze regels "
              "overschreven worden?");
    EXPECT_EQ(prompts.questions[0].code, 52);
    EXPECT_EQ(document_snapshot(table()), first);
    EXPECT_FALSE(host.changed);

    // A document text changed in the text cell editor, and an added part-48 document.
    ASSERT_TRUE(retype_row(table(), "4401000000", "Eigen plan", 1));
    type_plan_paragraph("48", "", "Bijlage");
    prompts.questions.clear();
    prompts.answer(button::yes);
    prompts.answer(button::no);
    ASSERT_TRUE(plan->invoegenvgplan(1));
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[1].text,
              "Kennisgevingsformulier, veiligheids- en gezondheidsplan en \rveiligheids- en "
              "gezondheidsdossier ook overschrijven?");
    EXPECT_EQ(part("44"), plan_paragraphs("Eigen plan"));
    EXPECT_EQ(part("48"), others);
    EXPECT_EQ(risks_of("100020"), (strings{"1.2:Kabels en leidingen in het tracé"})) << "renewed";

    // Yes to both: the documents come from the template again.
    prompts.answer(button::yes);
    prompts.answer(button::yes);
    ASSERT_TRUE(plan->invoegenvgplan(1));
    EXPECT_EQ(part("44"), plan_paragraphs("Plan"));
}

TEST_F(safety_plan, the_execution_phase_after_the_design_leaves_execution_risks_only)
{
    template_with(false, "vgplanu");
    ASSERT_TRUE(plan->invoegenvgplan(1));
    prompts.answer(button::yes);
    prompts.answer(button::no);
    ASSERT_TRUE(plan->invoegenvgplan(2));
    EXPECT_EQ(risks_of("100010"), (strings{"1.1:Instorten van de ontgraving"}));
    EXPECT_EQ(risks_of("100020"), (strings{"1.3:Instorten van de sleuf"})) << "not the design's";
    for (const std::string& r : vg_rows())
        EXPECT_EQ(split(r)[3], "2");
    EXPECT_EQ(loc->print_vgfase, 2);
}

TEST_F(safety_plan, a_missing_template_still_gives_the_risks)
{
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        std::filesystem::remove(data / (std::string("vgplani") + ext));
    ASSERT_TRUE(plan->invoegenvgplan(1));
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(part("42").empty());
    EXPECT_EQ(risks_of("100020"), (strings{"1.2:Kabels en leidingen in het tracé"}));
    EXPECT_TRUE(loc->isvgplan);
}

TEST_F(safety_plan, a_chosen_container_whose_table_cannot_be_opened_leaves_no_copy)
{
    const own_temp_folder temp(std::filesystem::path(dir.path().toStdString()) / "cache");
    plan_face.chosen = dir.filePath("kapot.bst").toStdString();
    text_container(plan_face.chosen);
    const auto before = document_snapshot(table());
    const strings listed = temp_listing();
    prompts.answer(button::ok);
    EXPECT_FALSE(plan->invoegenvgplan(3));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "Het bestand " + plan_face.chosen + " kan niet worden geopend.");
    EXPECT_EQ(document_snapshot(table()), before);
    EXPECT_EQ(temp_listing(), listed) << "the unpacked copy is left behind";
}

TEST_F(safety_plan, the_outside_library_asks_its_dialog_first)
{
    // The outside party's library as that party delivers it, with the number of a sample
    // risk on the same code.
    library("vgaboma", {{"1.2", "Aboma kabels", "O"}}, {{"1.2", "22"}});
    // Cancelled (or OK without a source ticked): nothing.
    const auto before = document_snapshot(table());
    for (const char* answer : {"  ", " 1"}) {
        plan_face.dialog_answer = answer;
        EXPECT_FALSE(plan->invoegenvgplan(1));
        EXPECT_EQ(document_snapshot(table()), before);
        EXPECT_FALSE(loc->isvgplan);
    }
    plan_face.dialog_answer = "3 ";
    ASSERT_TRUE(plan->invoegenvgplan(1));
    EXPECT_EQ(risks_of("100020"),
              (strings{"1.2:Aboma kabels", "1.21:Kabels en leidingen in het tracé"}))
        << "a blank precedence is \"1\": the outside first, the own renumbered";
    // Fetching the documents only never shows it.
    plan_face.chosen = dir.filePath("ander.bst").toStdString();
    typed_document(plan_face.chosen, {{"42", "1", "Anders"}});
    const int dialogs = plan_face.dialogs;
    prompts.answer(button::yes);
    ASSERT_TRUE(plan->invoegenvgplan(3));
    EXPECT_EQ(plan_face.dialogs, dialogs);
}

TEST_F(safety_plan, fetching_documents_from_another_document_leaves_risks_and_phase_alone)
{
    const std::string other = dir.filePath("ander.bst").toStdString();
    typed_document(other, {{"42", "1", "Andere kennisgeving"},
                           {"44", "2.3.1", "Niet"},
                           {"46", "1", "Kop"},
                           {"48", "", "Weg"}});
    const std::string source_bytes = bytes(other);
    ASSERT_TRUE(plan->invoegenvgplan(1));
    const strings risks = vg_rows();

    // No choice or the own file: nothing, not even asked.
    const auto before = document_snapshot(table());
    for (const std::string& chosen : {std::string(), text::upper(host.original)}) {
        plan_face.chosen = chosen;
        prompts.answer(button::yes);
        EXPECT_FALSE(plan->invoegenvgplan(3));
        EXPECT_EQ(document_snapshot(table()), before);
        prompts.questions.clear();
    }
    // A document without a plan: said, nothing changed.
    const std::string plain = dir.filePath("zonder.bst").toStdString();
    typed_document(plain, {{"44", "1", "Geen kennisgeving"}});
    plan_face.chosen = plain;
    prompts.answer(button::yes);
    prompts.answer(button::ok);
    EXPECT_FALSE(plan->invoegenvgplan(3));
    EXPECT_EQ(prompts.questions.back().text,
              "Dit bestek bevat geen veiligheids- en gezondheidsplan.");
    EXPECT_EQ(prompts.questions.back().code, 64);
    EXPECT_EQ(document_snapshot(table()), before);

    // The window's phase, the plan printed in the execution phase, stays as it is.
    printed_in_phase(2);
    plan_face.chosen = other;
    prompts.answer(button::yes);
    ASSERT_TRUE(plan->invoegenvgplan(3));
    EXPECT_EQ(part("42"), (strings{"010000/0/", "01000000/0/", "01000000/1/Andere kennisgeving"}))
        << "replaced without asking";
    EXPECT_TRUE(part("44").empty());
    EXPECT_EQ(part("46"), (strings{"010000/0/", "01000000/0/", "01000000/1/Kop"}))
        << "its own head row, not a second";
    EXPECT_EQ(part("48"), others);
    EXPECT_EQ(vg_rows(), risks);
    EXPECT_EQ(loc->print_vgfase, 2);
    EXPECT_EQ(bytes(other), source_bytes);
}

TEST_F(safety_plan, a_table_without_the_columns_gets_them_and_another_holder_stops_it)
{
    // A document table of the older layout, open shared in place: laid by hand, as every
    // writer of ours makes the columns (documents of older program versions lack them).
    std::vector<xbase::field_def> fields;
    for (const xbase::field_def& f : tarnok::document::document_fields())
        if (!f.name.starts_with("vg")) fields.push_back(f);
    const std::filesystem::path file = table().path();
    session.close(host.alias);
    for (const char* ext : {".cdx", ".fpt"})
        std::filesystem::remove(std::filesystem::path(file).replace_extension(ext));
    tarnok::document::create_document_table(file, fields);
    session.open(file, host.alias);
    tarnok::indexbst(session, {data, {}});
    session.close(host.alias);
    session.open(file, host.alias).set_order("zp1");
    make_plans(true);
    item("100010", "711010");
    table().flush();
    const std::vector<std::string> files = table_files(file);
    ASSERT_FALSE(files[2].empty()) << "the index file";
    while_held_elsewhere(file, [&] {
        prompts.answer(button::ok);
        EXPECT_FALSE(plan->invoegenvgplan(1));
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text,
                  "De tabel kan nu niet worden aangepast: het bestek is ook door een ander "
                  "geopend.");
    });
    EXPECT_EQ(table_files(file), files);
    EXPECT_FALSE(loc->isvgplan);
    ASSERT_TRUE(session.used(host.alias));
    // Alone, the columns come and the table stays shared.
    ASSERT_TRUE(plan->invoegenvgplan(1));
    EXPECT_TRUE(table().has_field("vgmaat"));
    EXPECT_TRUE(table().has_field("vgselect"));
    EXPECT_EQ(table().mode(), xbase::open_mode::shared);
    EXPECT_TRUE(risks_of("100010").empty()) << "its risk is of the execution";
    EXPECT_EQ(part("42"), notice);
}

} // namespace
