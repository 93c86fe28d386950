// Merging a notice of information into the document, and the bill-of-quantities and
// drawing imports handed their file.
#include "notice_files.h"
#include "plan_fixture.h"
#include "retyped_row.h"

#include "../calc/typed_item_figures.h"
#include "document/document_table.h"
#include "document/row_plain_text.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using row = journal_fixture::row;

std::string bytes_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The document table of `from` as the program wrote it, copied to `file` with its memo
// and index files.
void copy_table_of(plan_fixture& from, const fs::path& file)
{
    from.doc->flush();
    const fs::path table = from.host.temporary + ".bst";
    for (const char* ext : {".bst", ".fpt", ".cdx"})
        if (fs::exists(fs::path(table).replace_extension(ext)))
            fs::copy_file(fs::path(table).replace_extension(ext),
                          fs::path(file).replace_extension(ext),
                          fs::copy_options::overwrite_existing);
}

// The main codes of the items: two of the 2015 catalogue and a free one.
const std::string excavation = "711010", filling = "711020", free_item = "221099";

struct new_item
{
    std::string number, main, text = {};
};
// Items put in as the explorer's drop of a catalogue code puts them in; a free main code's
// with its own text.
void insert_items(plan_fixture& into, const std::vector<new_item>& items)
{
    for (const new_item& i : items)
        EXPECT_TRUE(into.plan->insertbestekspost(i.number, i.main, i.text)) << i.number;
}

const std::string excavation_head = "Ontgraven van proefgrond",
                  excavation_text = "Ontgraven van grond in den droge, volgens tekening {.....}.",
                  filling_head = "Aanvullen met zand",
                  filling_text = "Aanvullen van ontgravingen met zand, in lagen verdicht.";

class notice_merge : public ::testing::Test
{
protected:
    notice_merge()
    {
        // The document as the program writes it: items from the 2015 catalogue (A an
        // excavation; B and D fillings; each with its default deficodes), free items of
        // their own text (C, E, G), paragraphs of parts 1 and 2.1 and a provision.
        insert_items(f, {{"100010", excavation},
                         {"100020", filling},
                         {"100030", free_item, "Kop C"},
                         {"100040", filling},
                         {"100050", free_item, "Kop E"},
                         {"100070", free_item, "Kop G"}});
        f.plan->insertparagraaf("10");
        f.plan->insertparagraaf("21");
        EXPECT_TRUE(f.plan->insertbepaling("10", "bepaling"));
        f.go("2310005000");
        f.doc->skip(1);
        stand = f.doc->recno();
        notice = fs::path(f.dir.path().toStdString()) / "nota.bst";
        write_notice();
        f.plan_face.file_answer = notice.string();
        f.plan_face.on_quantity = [this](double old, double q) {
            return text::rtrim(f.doc->get("indicatief").as_string()) + " " +
                   content_fixture::number(f.doc->get("regelnr").as_number()) + " " +
                   content_fixture::number(old) + " " + content_fixture::number(q);
        };
    }

    // The notice as the principal writes it in this program, a document of the notice
    // layout: A again with a deficode more, B with its quantity typed, D as an excavation,
    // F new, G's text typed over and split in two lines, and paragraphs and a provision,
    // which are not taken. With `exchange_files` also saved as NSX and NSU.
    void write_notice(bool exchange_files = false)
    {
        plan_fixture principal{received_notice};
        insert_items(principal, {{"100010", excavation},
                                 {"100020", filling},
                                 {"100040", excavation},
                                 {"100060", free_item, "Kop F"},
                                 {"100070", free_item, "Kop G"}});
        EXPECT_TRUE(principal.plan->addfromcatalogus(excavation, "10", "02", "100010", "", {}, 0));
        tarnok::typed_item_figures(principal.session, principal.host.alias, *principal.loc,
                                   SAMPLE_DATA_DIR)
            .type_quantity("1000201", 8);
        ASSERT_TRUE(retype_row(*principal.doc, "23100070100", "G nieuw 1G nieuw 2", 1));
        principal.window_face.line_start = 9;
        ASSERT_TRUE(principal.plan->splitsvrijepost());
        principal.plan->insertparagraaf("10");
        principal.plan->insertparagraaf("21");
        EXPECT_TRUE(principal.plan->insertbepaling("10", "andere bepaling"));
        // Hand-made: the heads of the items as they were before the notice (A and B changed,
        // C withdrawn). No command of this program writes them; the notice readers bring them
        // from another package's file (an NSX item marked "wijzigingspost", an NSU key whose
        // change digit is 0), but read in first they hold the items' numbers, and the item
        // insertion then leaves A and B out.
        for (const auto& [key, main, text] :
             std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"100010000", excavation, excavation_head},
                 {"100020000", filling, filling_head},
                 {"100030000", free_item, "Kop C"}})
            principal.add({{"bestekdeel", "23"},
                           {"indicatief", key},
                           {"regelnr", 0.0},
                           {"hoofdcode", main},
                           {"tekstrtf", text}});
        copy_table_of(principal, notice);
        if (exchange_files) write_exchange_files(principal);
    }

    // The program folder with its RSX layouts, the data folder with the empty notice that a
    // notice file is read into.
    fs::path program_folder()
    {
        copy_shipped_tables(f.data, {"dnota"});
        const fs::path program = fs::path(f.dir.path().toStdString()) / "programma";
        fs::create_directories(program);
        fs::copy(RSX_SOURCE_DIR, program / "RSX", fs::copy_options::recursive);
        return program;
    }

    // The principal's notice saved as NSX and as NSU by our writers, which lay texts out
    // in fonts.
    void write_exchange_files(plan_fixture& principal)
    {
        static int argc = 1;
        static char name[] = "plans_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
        const notice_files files = write_notice_files(principal, f.dir.path().toStdString(),
                                                      RSX_SOURCE_DIR, SAMPLE_DATA_DIR);
        nsx = files.nsx;
        nsu = files.nsu;
    }

    // Every live row of the document in main order as "part:key line text", the text as
    // the user reads it.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        xbase::position_guard keep(*f.doc);
        f.doc->clear_filter();
        f.doc->set_order("zp1");
        for (f.doc->go_top(); !f.doc->eof(); f.doc->skip()) {
            const std::string part = text::rtrim(f.doc->get("bestekdeel").as_string()),
                              key = text::rtrim(f.doc->get("indicatief").as_string());
            // The template's settings, part headings and tender form are not merged.
            if (part < "10" || part >= "39" || key.empty()) continue;
            out.push_back(part + ":" + key + " " +
                          content_fixture::number(f.doc->get("regelnr").as_number()) + " " +
                          tarnok::document::row_plain_text(*f.doc));
        }
        return out;
    }
    // The files of the folder the working copy lies in.
    std::vector<std::string> temp_files()
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(f.dir.path().toStdString()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // G's head typed over in the window's editor, which stores rich text.
    void head_of_the_same_words(const std::string& typed)
    {
        ASSERT_TRUE(retype_row(*f.doc, "2310007000", typed));
        f.doc->flush();
        ASSERT_TRUE(f.doc->get("tekstrtf").as_string().starts_with("{\\rtf"));
        f.go("2310007000");
        const long head = f.doc->recno();
        prompts.answer(ui::button::ok);
        prompts.answer(ui::button::ok);
        ASSERT_TRUE(f.plan->invoegennota());
        ASSERT_EQ(f.plan_face.memos.size(), 1u);
        EXPECT_EQ(f.plan_face.memos[0].find("100070 andere romptekst"), std::string::npos)
            << f.plan_face.memos[0];
        f.go("2310007000");
        EXPECT_EQ(f.doc->recno(), head) << "the head is replaced";
    }

    plan_fixture f;
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
    fs::path notice, nsx, nsu;
    long stand = 0;
};

TEST_F(notice_merge, changed_items_replace_the_documents_and_withdrawn_ones_go)
{
    const std::string before = bytes_of(notice);
    const auto files = temp_files();
    f.doc->set_filter([&] { return f.doc->get("bestekdeel").as_string() != "10"; });
    f.doc->go(stand);
    prompts.answer(ui::button::ok); // the explanation
    prompts.answer(ui::button::ok); // done: save under another name
    EXPECT_TRUE(f.plan->invoegennota());
    EXPECT_EQ(f.doc->recno(), stand);

    // Parts 1, 2.1, the template's declaration of 2.2, the opening's tail headings and the
    // provisions as they were, E untouched; of A its main text and deficodes taken, of B
    // its head and main text line and deficode, of D everything, but no item's closing row
    // of the notice.
    const std::string settlement = "Verrekening naar het profiel van ontgraving.",
                      clay = "grondsoort: klei", sand = "grondsoort: zand",
                      depot = "ontgraven grond in depot zetten binnen het werk",
                      declaration = "De posten van deel 2.2 beschrijven het werk in de "
                                    "volgorde van uitvoering.";
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "10:01 0 ",
                          "10:01000000 0 ",
                          "10:01000000 1 ",
                          "21:01 0 ",
                          "21:01000000 0 ",
                          "21:01000000 1 ",
                          "22:01 0 ",
                          "22:01000000 0 VERKLARING",
                          "22:01000000 1 " + declaration,
                          "23:10001000 0 " + excavation_head,
                          "23:10001000 1 " + excavation_text,
                          "23:10001000 2 " + settlement,
                          "23:10001010 1 " + clay,
                          "23:10001010 1 " + sand,
                          "23:10001020 1 " + depot,
                          "23:100010ZZ 99 ",
                          "23:10002000 0 " + filling_head,
                          "23:10002000 1 " + filling_text,
                          "23:10002010 1 zand 0/2 mm",
                          "23:100020ZZ 99 ",
                          "23:10004000 0 " + excavation_head,
                          "23:10004000 1 " + excavation_text,
                          "23:10004000 2 " + settlement,
                          "23:10004010 1 " + clay,
                          "23:10004020 1 " + depot,
                          "23:10005000 0 Kop E",
                          "23:10005000 1 Kop E",
                          "23:100050ZZ 99 ",
                          "23:10006000 0 Kop F",
                          "23:10006000 1 Kop F",
                          "23:10007000 0 Kop G",
                          "23:10007000 1 G nieuw 1",
                          "23:10007000 2 G nieuw 2",
                          "23:100070ZZ 99 ",
                          "23:9     00 0 STAARTPOSTEN",
                          "23:9     00 1 STAARTPOSTEN",
                          "23:91    00 0 EENMALIGE KOSTEN",
                          "23:91    00 1 EENMALIGE KOSTEN",
                          "30:10000000 0 bepaling",
                          "30:10000000 0 bepaling",
                      }));
    // The items whose head changed are recalculated from their text row, through the
    // engine, from the old value 0.
    EXPECT_EQ(f.plan_face.quantities,
              (std::vector<std::string>{"10002000 1 0 8", "10004000 1 0 0"}));
    f.go("2310002000");
    EXPECT_EQ(f.doc->get("hoeveelhd").as_number(), 8);
    EXPECT_EQ(f.doc->get("inraam").as_number(), 1);

    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[0].title, "Inlezen Nota van Inlichtingen");
    EXPECT_EQ(prompts.questions[0].code, 65);
    EXPECT_EQ(prompts.questions[1].text,
              "Klaar met invoegen.\r\rBewaar nu dit bestek onder een andere naam.");
    EXPECT_EQ(prompts.statuses.front(), "Bewaar dit bestek nu onder een andere naam...");
    EXPECT_EQ(f.plan_face.dialog_actions, std::vector<int>{6});
    EXPECT_EQ(f.plan_face.saves_asked, 1);
    ASSERT_EQ(f.plan_face.memos.size(), 1u);
    const std::string memo = f.plan_face.memos[0];
    const std::string log =
        "Bestek: weg.bst\r\nNota: " + notice.string() +
        "\r\n\r\n"
        "Aangepast: postnr  100010 hoofdtekst \r\n"
        "Aangepast: postnr  100010 deficode 1\r\n"
        "Aangepast: postnr  100010 deficode 2\r\n"
        "Aangepast: postnr  100020 andere romptekst, eenheid code hoveelheid of hoeveelheid\r\n"
        "Aangepast: postnr  100020 deficode 1\r\n"
        "Verwijderd: postnr100030\r\n"
        "Aangepast: postnr  100040 andere romptekst, eenheid code hoveelheid of hoeveelheid\r\n"
        "Aangepast: postnr  100040 andere hoofdcode\r\n"
        "Aangepast: postnr  100070 hoofdtekst \r\n"
        "\r\nBestek niet onder een andere naam bewaard!!\r\n";
    EXPECT_TRUE(memo.starts_with("Invoegen Nota van inlichtingen (opslaan)\nAlleen de "
                                 "werkbeschrijvingen worden aangepast"))
        << memo;
    EXPECT_TRUE(memo.ends_with("origineel te houden!\r\n\r\n" + log)) << memo;

    EXPECT_EQ(f.plan_face.resets, 1);
    EXPECT_TRUE(f.host.changed);
    EXPECT_TRUE(f.doc->has_filter());
    EXPECT_EQ(bytes_of(notice), before);
    EXPECT_EQ(temp_files(), files);
}

// A head the window stored differently, in the same words, is no change: not logged, and
// the head keeps its row.
TEST_F(notice_merge, a_head_stored_as_rich_text_in_the_same_words_is_no_change)
{
    head_of_the_same_words("Kop G");
}

TEST_F(notice_merge, a_head_with_trailing_blanks_is_no_change)
{
    head_of_the_same_words("Kop G   ");
}

TEST_F(notice_merge, saved_under_a_new_name_the_log_says_so)
{
    f.plan_face.save_answer = true;
    f.host.original = "/tmp/nieuw.bst"; // what save-as leaves
    prompts.answer(ui::button::ok);
    prompts.answer(ui::button::ok);
    EXPECT_TRUE(f.plan->invoegennota());
    ASSERT_EQ(f.plan_face.memos.size(), 1u);
    EXPECT_TRUE(f.plan_face.memos[0].ends_with("\r\nBestek bewaard als:/tmp/nieuw.bst\r\n"));
}

TEST_F(notice_merge, refusals_leave_the_document_as_it_was)
{
    const fs::path folder = f.dir.path().toStdString();
    copy_table_of(f, folder / "bestek.bst");
    std::ofstream(folder / "kapot.nsx") << "<raw.nvi><niet dicht>";
    std::ofstream(folder / "leeg.nsx") << "<raw.nvi/>";
    std::ofstream(folder / "ander.nsx") << "<raw.bestek><deel/></raw.bestek>";
    std::ofstream(folder / "nota.txt") << "tekst";
    struct refusal
    {
        const char* why;
        std::string file;
        bool explained = true; // the explanation is accepted
        std::string message{}; // empty: none
        std::string title{};
    };
    const std::vector<refusal> cases = {
        {"explanation cancelled", notice.string(), false},
        {"nothing chosen", ""},
        {"the document's own file", f.host.original},
        {"another kind of file", (folder / "nota.txt").string()},
        {"missing", (folder / "weg2.bst").string(), true, "Dit bestand bestaat niet.",
         "Inlezen Nota van Inlichtingen"},
        {"no notice", (folder / "bestek.bst").string(), true, "Dit is geen nota van inlichtingen",
         "Inlezen nota van inlichtingen"},
        {"a foreign NSX", (folder / "ander.nsx").string(), true,
         "Dit is geen nota van inlichtingen", "Inlezen nota van inlichtingen"},
        {"a damaged NSX", (folder / "kapot.nsx").string(), true, "\rNSX-bestand is niet correct.",
         "Openen"},
        {"an empty NSX", (folder / "leeg.nsx").string(), true, "\rNSX-bestand is leeg.", "Openen"},
    };
    copy_table_of(f, f.host.original);
    f.doc->set_filter([&] { return f.doc->get("bestekdeel").as_string() != "10"; });
    const auto before = document_snapshot(*f.doc);
    const auto files = temp_files();
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.why);
        prompts.questions.clear();
        f.doc->go(stand);
        f.plan_face.file_answer = c.file;
        prompts.answer(c.explained ? ui::button::ok : ui::button::cancel);
        if (!c.message.empty()) prompts.answer(ui::button::ok);
        EXPECT_FALSE(f.plan->invoegennota());
        EXPECT_EQ(prompts.answers_left(), 0u);
        if (!c.message.empty()) {
            ASSERT_EQ(prompts.questions.size(), 2u);
            EXPECT_TRUE(prompts.questions[1].text.ends_with(c.message))
                << prompts.questions[1].text;
            EXPECT_EQ(prompts.questions[1].title, c.title);
        }
        EXPECT_EQ(document_snapshot(*f.doc), before);
        EXPECT_EQ(text::upper(f.session.selected_alias()), text::upper(f.host.alias));
        EXPECT_TRUE(f.doc->has_filter());
        EXPECT_EQ(f.doc->recno(), stand);
        EXPECT_TRUE(f.plan_face.memos.empty());
        EXPECT_EQ(f.plan_face.resets, 0);
    }
    EXPECT_EQ(temp_files(), files);
}

// The NSX and NSU of the principal's notice, written by our writers, are read by our
// readers into a copy of the empty notice and merged as the notice document is.
TEST_F(notice_merge, nsx_and_nsu_files_are_read_into_a_copy_of_the_empty_notice)
{
    write_notice(true);
    const fs::path program = program_folder();
    tarnok::raw::exchange_context reading{f.session};
    reading.data_folder = f.data;
    std::vector<std::string> read;
    // The table handed over: a copy of the empty notice that keeps only its settings.
    auto handed = [&](const std::string& reader, const std::string& given,
                      const std::string& table) {
        xbase::table& t = f.session.get(fs::path(table).filename().string());
        read.push_back(reader + " " + given + " " +
                       std::to_string(t.field(t.require_field("indicatief")).width));
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string part = t.get("bestekdeel").as_string();
            EXPECT_TRUE((part >= "01" && part <= "04") ||
                        text::alltrim(t.get("indicatief").as_string()).empty())
                << part;
        }
    };
    // As the document window hands the file on.
    f.plan_face.read_rsu = [&](const std::string& given, const std::string& table) {
        handed("rsu", given, table);
        return read_notice_rsu(reading, given, table);
    };
    f.plan_face.read_rsx = [&](const std::string& given, const std::string& table) {
        handed("rsx", given, table);
        return read_notice_rsx(reading, *f.loc, given, table, program);
    };
    struct reading_case
    {
        fs::path file;
        std::string reader;
        bool quoted;        // the RSU reader takes its path in double quotes
        int messages;       // the reader's own messages, each answered
        std::string logged; // a change the file carries that the one before did not
    };
    // The XML reader says the data folder lacks the tender tables. The NSU holds C's head
    // as it was, which the XML writer leaves out of the NSX.
    const std::vector<reading_case> cases = {
        {nsx, "rsx", false, 1,
         "Aangepast: postnr  100020 andere romptekst, eenheid code hoveelheid of hoeveelheid\r\n"},
        {nsu, "rsu", true, 0, "Verwijderd: postnr100030\r\n"},
    };
    for (const reading_case& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        const auto files = temp_files();
        f.plan_face.file_answer = c.file.string();
        f.plan_face.memos.clear();
        read.clear();
        for (int n = 0; n < 2 + c.messages; ++n)
            prompts.answer(ui::button::ok);
        EXPECT_TRUE(f.plan->invoegennota());
        EXPECT_EQ(prompts.answers_left(), 0u);
        const std::string given = c.quoted ? "\"" + c.file.string() + "\"" : c.file.string();
        EXPECT_EQ(read, std::vector<std::string>{c.reader + " " + given + " 9"});
        ASSERT_EQ(f.plan_face.memos.size(), 1u);
        const std::string& memo = f.plan_face.memos[0];
        EXPECT_NE(memo.find("Nota: " + c.file.string() + "\r\n"), std::string::npos) << memo;
        EXPECT_NE(memo.find(c.logged), std::string::npos) << memo;
        EXPECT_EQ(temp_files(), files);
    }
    const auto left = rows();
    EXPECT_EQ(std::count_if(left.begin(), left.end(),
                            [](const std::string& r) { return r.starts_with("23:100030"); }),
              0);
    f.go("2310002000");
    EXPECT_EQ(f.doc->get("hoeveelhd").as_number(), 8);
}

// Another package's NSX notice withdraws an item by its old version alone (marked
// "wijzigingspost"): the XML reader brings it as a head as it was, and the merge takes the
// item out.
TEST_F(notice_merge, an_old_version_alone_in_another_packages_nsx_withdraws_its_item)
{
    const fs::path program = program_folder();
    tarnok::raw::exchange_context reading{f.session};
    reading.data_folder = f.data;
    f.plan_face.read_rsx = [&](const std::string& given, const std::string& table) {
        return read_notice_rsx(reading, *f.loc, given, table, program);
    };
    const std::string withdrawn = xml_element(
        "dl22.resultaatsverpl.nvi",
        xml_element("dl22.bpost.6cijfer.0.nvi",
                    xml_element("dl22.bpost.nr6.0", "100030") + xml_element("romptekst", "Kop C") +
                        xml_element("dl22.eenheid.res.verpl", "", " eenheidwijzigbaar=\"ja\"") +
                        xml_element("dl22.hoev.res.verpl", "0.00", " kenmerk=\"V\"") +
                        xml_element("hoofdcode.hoofdtekst",
                                    xml_element("hoofdcode.titel.vastetekst", "Kop C")),
                    " wijzigingspost=\"ja\""));
    const fs::path file = fs::path(f.dir.path().toStdString()) / "ander.nsx";
    std::ofstream(file) << exchange_file(
        "raw.nvi", "raw.contractinfo.orig",
        xml_element(
            "dl2.compleet.nvi",
            xml_element("dl22.compleet.nvi", xml_element("dl22.vsub.compleet.nvi", withdrawn) +
                                                 "<dl22.staart.compleet.nvi/>")));
    f.plan_face.file_answer = file.string();
    for (int n = 0; n < 3; ++n) // the explanation, the reader's message, done
        prompts.answer(ui::button::ok);
    EXPECT_TRUE(f.plan->invoegennota());
    EXPECT_EQ(prompts.answers_left(), 0u);
    ASSERT_EQ(f.plan_face.memos.size(), 1u);
    EXPECT_NE(f.plan_face.memos[0].find("Verwijderd: postnr100030\r\n"), std::string::npos)
        << f.plan_face.memos[0];
    const auto left = rows();
    EXPECT_EQ(std::count_if(left.begin(), left.end(),
                            [](const std::string& r) { return r.starts_with("23:100030"); }),
              0);
    EXPECT_NE(std::find(left.begin(), left.end(), "23:10005000 0 Kop E"), left.end())
        << "the items the notice does not name stay";
}

class recording_imports : public tarnok::merge_readers
{
public:
    bool imp_ravendul(tarnok::document_host&, const std::string& file, bool new_document) override
    {
        calls.push_back("ravendul " + file + (new_document ? " nieuw" : ""));
        return succeed;
    }
    bool imp_rawacad(tarnok::document_host&, const std::string& file, bool new_document) override
    {
        calls.push_back("rawacad " + file + (new_document ? " nieuw" : ""));
        return succeed;
    }
    std::vector<std::string> calls;
    bool succeed = true;
};

TEST_F(notice_merge, a_bill_and_a_drawing_are_remembered_only_when_read)
{
    recording_imports imports;
    f.plan_face.imports = &imports;
    const fs::path drawing = fs::path(f.dir.path().toStdString()) / "tekening.raw";
    std::ofstream(drawing) << "";

    // Nothing chosen: false, nothing handed over.
    f.plan_face.file_answer.clear();
    EXPECT_FALSE(f.plan->invoegenravendul());
    EXPECT_FALSE(f.plan->invoegenrawautocad());
    EXPECT_TRUE(imports.calls.empty());

    // A failed import remembers nothing.
    imports.succeed = false;
    f.plan_face.file_answer = "/data/staat.csv";
    EXPECT_TRUE(f.plan->invoegenravendul());
    f.plan_face.file_answer = drawing.string();
    EXPECT_TRUE(f.plan->invoegenrawautocad());
    EXPECT_TRUE(f.loc->invoegbestandravendul.empty());
    EXPECT_TRUE(f.loc->invoegbestandautocad.empty());

    imports.succeed = true;
    f.plan_face.file_answer = "/data/staat.csv";
    EXPECT_TRUE(f.plan->invoegenravendul());
    EXPECT_EQ(f.loc->invoegbestandravendul, "/data/staat.csv");
    f.plan_face.file_answer = drawing.string();
    EXPECT_TRUE(f.plan->invoegenrawautocad());
    EXPECT_EQ(f.loc->invoegbestandautocad, drawing.string());
    // The bill is asked every time; the drawing's file, once remembered, is not.
    f.plan_face.file_answer = "/data/staat2.csv";
    EXPECT_TRUE(f.plan->invoegenravendul());
    EXPECT_TRUE(f.plan->invoegenrawautocad());
    EXPECT_EQ(f.plan_face.dialog_actions, (std::vector<int>{11, 10, 11, 10, 11, 10, 11}));
    EXPECT_EQ(imports.calls, (std::vector<std::string>{
                                 "ravendul /data/staat.csv", "rawacad " + drawing.string(),
                                 "ravendul /data/staat.csv", "rawacad " + drawing.string(),
                                 "ravendul /data/staat2.csv", "rawacad " + drawing.string()}));

    // The neutral imports of the window report failure.
    f.plan_face.imports = nullptr;
    f.loc->invoegbestandravendul.clear();
    EXPECT_TRUE(f.plan->invoegenravendul());
    EXPECT_TRUE(f.loc->invoegbestandravendul.empty());
}

} // namespace
