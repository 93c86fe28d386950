#include "tree_fixture.h"
#include "writing_windows.h"

#include "../app/sample_data_lock.h"
#include "../calc/dropped_tariff.h"
#include "../content/received_content.h"
#include "../grid/exchange_document.h"
#include "../started_document.h"

#include "calc/calc.h"
#include "document/admi_check.h"
#include "document/container.h"
#include "document/fixed_document_host.h"
#include "document/typed_item.h"
#include "explorer/document_copy.h"
#include "platform/files/folders.h"
#include "platform/zip/archive.h"

#include <algorithm>
#include <fstream>

#include <QByteArray>

#include <sys/wait.h>
#include <unistd.h>

namespace explorer_test {
namespace {

using tarnok::oletree2;
using strings = std::vector<std::string>;

struct line
{
    const char* part;
    const char* key;
    double number;
    const char* text;
    const char* layout = "";
    const char* package = "";
};

class document_tree : public tree_fixture
{
protected:
    // The names in the program's temp folder, sorted.
    static strings temp_names()
    {
        strings out;
        for (const auto& e : fs::directory_iterator(files::temp_folder()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // A document table of these lines in the temp folder, not opened.
    fs::path write_document(const std::string& name, const std::vector<line>& lines,
                            int key_width = 8)
    {
        const fs::path file = folder_ / name;
        xbase::table::create(file,
                             xbase::parse_field_list(
                                 "bestekdeel C(2); indicatief C(" + std::to_string(key_width) +
                                 "); regelnr N(6,2); tekst C(100); opmaakcode C(1); "
                                 "versie_rb C(1); wpakket C(12); hoofdcode C(22); calcset N(6)"),
                             xbase::table_variant::visual_foxpro);
        auto t = xbase::table::open(file);
        for (const line& l : lines) {
            t->append_blank();
            t->set("bestekdeel", std::string(l.part));
            t->set("indicatief", std::string(l.key));
            t->set("regelnr", l.number);
            t->set("tekst", std::string(l.text));
            t->set("opmaakcode", std::string(l.layout));
            t->set("wpakket", std::string(l.package));
        }
        t->flush();
        return file;
    }

    // The document `name` in the temp folder, made from the shipped file `from` as a window
    // opens it and written through the window's content object and plans.
    using writer = std::function<void(document_writers&)>;
    fs::path written(const std::string& name, const std::string& from, const writer& write)
    {
        sample_data_lock lock;
        const fs::path file = folder_ / (name + ".bst");
        write_document_file(SAMPLE_DATA_DIR, from, file, write);
        return file;
    }
    // The document `name` that `made` puts in the temp folder, written as above.
    fs::path written(const std::string& name, const std::function<void(const fs::path&)>& made,
                     const writer& write)
    {
        sample_data_lock lock;
        const fs::path file = folder_ / (name + ".bst");
        write_made_document(SAMPLE_DATA_DIR, made, file, write);
        return file;
    }
    // The shipped sample with the safety plan of the design phase.
    fs::path sample_with_plan()
    {
        return written("plan", "voorbeeld",
                       [](document_writers& w) { ASSERT_TRUE(w.plans.invoegenvgplan(1));
                       });
    }

    // The shipped sample document under `name` in the temp folder, with its memo and index.
    fs::path shipped_sample(const std::string& name)
    {
        copy_sample_files("voorbeeld", folder_, name);
        return folder_ / (name + ".bst");
    }
    // The number of rows of the document `file`.
    static long rows_of(const fs::path& file) { return xbase::table::open(file)->reccount(); }

    // Provisions laid out as a general bestek of another source lays them out: each heading
    // with a title row on line 1 as well, which this tree's part list counts on. The
    // program's provision commands and its RAW readers (XML and text) write headings on
    // line 0 alone, so these rows are written here.
    fs::path provisions()
    {
        const std::string clause(90, 'x');
        return write_document("bepalingen.bst",
                              {{"30", "", 1, "Bepalingen"},
                               {"30", "01000000", 0, "", "L"},
                               {"30", "01000000", 0, "Algemeen"},
                               {"30", "01000000", 1, "Algemeen"},
                               {"30", "01020000", 0, "Werkterrein"},
                               {"30", "01020100", 0, "Toegang"},
                               {"30", "01020101", 1, ("Lid " + clause).c_str()},
                               {"30", "013 0000", 0, "Groep drie"},
                               {"30", "01310000", 0, "Drie een"}});
    }

    bool build(const fs::path& file, const std::string& code = "BESTEK3")
    {
        host_.files[4] = file.string();
        return tree_->Init(code, 4);
    }
};

TEST_F(document_tree, parts_show_their_titles_and_hide_27_and_29)
{
    // The sample's claims (part 27) stay hidden; the plan's parts show their own titles.
    ASSERT_TRUE(build(sample_with_plan()));
    EXPECT_EQ(top_texts(),
              (strings{"Vrije gedeelte voor bestek", "Deel 1. Algemeen",
                       "Deel 2.1. Algemene gegevens", "Verklaring Deel 2.2",
                       "Deel 2.2. Werkbeschrijvingen", "Deel 3. Bepalingen",
                       "Vrije gedeelte na bestek", "Vrije gedeelte voor inschrijvingsdocumenten",
                       "Inschrijvingsbiljet", "Kennisgevingsformulier",
                       "Veiligheids- en gezondheidsplan ontwerpfase",
                       "Veiligheids- en gezondheidsdossier", "Overige documenten",
                       "Tarieven in dit bestek"}));
    EXPECT_EQ(oletree2::key(top(0)), "05_");
    // Deel 10 is the general part where deel 11 is missing: in a client's bestek of a
    // catalogue before 2005, read in and started (the start drops deel 11 there); from 2005
    // it is the making of the agreement.
    struct older_case
    {
        const char* catalogue;
        std::vector<std::string> records;
        strings titles; // of parts 10 and 11, where there is one
    };
    const older_case cases[] = {
        {"1995", bestek_1995_records(), {"Deel 1. Algemeen", "Deel 2.1. Algemene gegevens"}},
        {"2005",
         bestek_2005_records(),
         {"Deel 0. Totstandkoming overeenkomst", "Deel 1. Algemeen"}},
    };
    for (const older_case& c : cases) {
        SCOPED_TRACE(c.catalogue);
        const fs::path file = folder_ / ("ouder" + std::string(c.catalogue) + ".bst");
        read_raw_text_document_as(file, c.records);
        started_document::opened_from(file, SAMPLE_DATA_DIR, "aangeleverd.rsu");
        ASSERT_TRUE(build(file));
        ASSERT_GE(top_texts().size(), 3u);
        EXPECT_EQ(oletree2::key(top(1)), "10_");
        EXPECT_EQ((strings{top_texts()[1], top_texts()[2]}), c.titles);
    }
}

TEST_F(document_tree, part_23_lists_headings_and_items_level_by_level)
{
    // The sample's heading 010 with its items, and as the new-item command adds them: a
    // heading 020 without items, an empty sub-heading 0105 and a sub-heading 0106 with a
    // catalogue item.
    ASSERT_TRUE(build(written("items", "voorbeeld",
                              [](document_writers& w) {
                                  ASSERT_TRUE(w.plans.addtussenhoofd("020"));
                                  ASSERT_TRUE(w.plans.addtussenhoofd("0105"));
                                  ASSERT_TRUE(w.plans.addtussenhoofd("0106"));
                                  ASSERT_TRUE(w.plans.insertbestekspost("010610", "721010", {}));
                              })));
    treeview::node* part = tree_->find("23_");
    expand(part);
    // The new headings' titles are still to be typed.
    EXPECT_EQ(child_texts(part), (strings{"010  Grondwerk", "020  ", "9  STAARTPOSTEN"}));
    treeview::node* heading = tree_->find("23010_");
    ASSERT_TRUE(heading);
    EXPECT_EQ(oletree2::key(child(heading, 0)), "23010010_");
    EXPECT_EQ(oletree2::image(tree_->find("23020_")), "Doc");
    expand(heading);
    EXPECT_EQ(child_texts(heading), (strings{"010010  Ontgraven van proefgrond", "010020  Aanvullen",
                                             "010030  Proefsleuven", "0105  ", "0106  "}));
    // A heading below a heading has its button even with nothing below it.
    EXPECT_EQ(oletree2::key(child(tree_->find("230105_"), 0)), "230105D_");
    expand(tree_->find("230106_"));
    EXPECT_EQ(child_texts(tree_->find("230106_")),
              (strings{"010610  Aanbrengen van proefbestrating"}));
    EXPECT_EQ(oletree2::image(tree_->find("23010610_")), "Doc");
}

TEST_F(document_tree, a_notice_of_information_leaves_out_its_zero_items)
{
    // A client's notice of information read in: item 101010 as typed on a row of the head
    // document's items (change flag 0), and items 101010 and 202020 changed by the notice,
    // inserted from the catalogue (flag 1).
    ASSERT_TRUE(build(written("notice", received_notice, [](document_writers& w) {
        tarnok::document::write_new_item(w.session.get("doc"), "101010", "0");
        ASSERT_TRUE(w.plans.insertbestekspost("101010", "711010", {}));
        ASSERT_TRUE(w.plans.insertbestekspost("202020", "721010", {}));
    })));
    expand(tree_->find("23_"));
    EXPECT_EQ(child_texts(tree_->find("23_")),
              (strings{"101010  Ontgraven van proefgrond", "202020  Aanbrengen van proefbestrating"}));
}

TEST_F(document_tree, provisions_number_their_groups_and_cut_long_texts)
{
    ASSERT_TRUE(build(provisions()));
    treeview::node* part = tree_->find("30_");
    expand(part);
    ASSERT_EQ(child_texts(part), (strings{"01  ALGEMEEN"}));
    treeview::node* chapter = tree_->find("3001_");
    EXPECT_EQ(oletree2::key(child(chapter, 0)), "3001__");
    expand(chapter);
    // The one-character paragraph groups the paragraphs that begin with it.
    EXPECT_EQ(child_texts(chapter), (strings{"01 02  WERKTERREIN", "01 3   GROEP DRIE"}));
    expand(tree_->find("30013_"));
    EXPECT_EQ(child_texts(tree_->find("30013_")), (strings{"01 31  DRIE EEN"}));
    expand(tree_->find("300102_"));
    EXPECT_EQ(child_texts(tree_->find("300102_")), (strings{"01 02 01  TOEGANG"}));
    treeview::node* article = tree_->find("30010201_");
    expand(article);
    ASSERT_EQ(oletree2::child_count(article), 1);
    const std::string clause = oletree2::text(child(article, 0));
    EXPECT_EQ(clause, "01  Lid " + std::string(72, 'x') + "...");
    EXPECT_EQ(oletree2::image(child(article, 0)), "Doc");
}

// A part's button comes from its text lines: the part list holds one row per key of line 1,
// and a part other than the health parts expands when the row two places after its title
// is still its own. The provision commands write headings on line 0 and a clause's first
// line on line 1.
TEST_F(document_tree, provisions_show_their_button_once_two_clauses_have_text_lines)
{
    struct case_
    {
        const char* name;
        int clauses;
        bool button;
    };
    const case_ cases[] = {{"a chapter, paragraph and article alone", 0, false},
                           {"one clause", 1, false},
                           {"two clauses", 2, true}};
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(build(written("bepalingen" + std::to_string(c.clauses), "2015 bestek.zps",
                                  [&c](document_writers& w) {
                                      ASSERT_TRUE(w.plans.insertbepaling("01", "Algemeen"));
                                      for (int level : {2, 3})
                                          ASSERT_TRUE(w.plans.insertbepaling(level));
                                      for (int i = 0; i < c.clauses; ++i)
                                          ASSERT_TRUE(w.plans.insertbepaling(4));
                                  })));
        treeview::node* part = tree_->find("30_");
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(oletree2::child_count(part) > 0, c.button);
        if (!c.button) continue;
        expand(part);
        EXPECT_EQ(child_texts(part), (strings{"01  ALGEMEEN"}));
        expand(tree_->find("3001_"));
        expand(tree_->find("300101_"));
        expand(tree_->find("30010101_"));
        EXPECT_EQ(oletree2::child_count(tree_->find("30010101_")), 2);
    }
}

TEST_F(document_tree, health_parts_number_with_points_and_tariffs_carry_their_set)
{
    ASSERT_TRUE(build(sample_with_plan()));
    expand(tree_->find("42_"));
    EXPECT_EQ(child_texts(tree_->find("42_")), (strings{"1  Melding vooraf"}));
    expand(tree_->find("44_"));
    EXPECT_EQ(child_texts(tree_->find("44_")), (strings{"1  Algemeen", "2.3.2  Overleg"}));
    // The sample's tariff list: the number, the work package and the set in the key.
    expand(tree_->find("80_"));
    EXPECT_EQ(child_texts(tree_->find("80_")),
              (strings{"T100  Grondwerker", "T200  Hydraulische kraan 20 ton"}));
    EXPECT_TRUE(tree_->find("80     0T100_"));
}

TEST_F(document_tree, tariff_texts_lose_their_line_breaks)
{
    // Shovel T500 of set 0, its description on two lines as the element window stores it.
    enter_elements(
        0, "00",
        {{"T500",
          {{"opmerking", "Shovel\nmet machinist"}, {"eenheid_c", "uur"}, {"bedrag", "60"}}}});
    const fs::path data = folder_;
    ASSERT_TRUE(build(written("tarieven", "voorbeeld", [&data](document_writers& w) {
        w.session.open(data / "_element.dbf", "tari").set_order("tari_n");
        tarnok::data master(w.session, data);
        tarnok::calc_settings settings;
        settings.data_folder = data;
        tarnok::calc engine(w.session, "doc", w.locals, master, settings);
        // A01 of set 1, whose description has two lines too, dropped on item 010010: the
        // drop keeps the first line.
        tarnok::calc::tariff_insertion drop = tariff_drop("A01", "010010", 4);
        drop.calcset = 1;
        ASSERT_NE(drop_tariff(engine, w.session, "doc", drop), 0);
        // T500 stored as the administration's hours page stores a tariff typed there: with
        // the element's whole description.
        ASSERT_TRUE(master.zoekelement(0, "00", "T500"));
        const std::string description =
            text::rtrim(master.master_table("tari")->get("opmerking").as_string());
        ASSERT_NE(description.find("\r\n"), std::string::npos);
        engine.bewaartariefinbestek2("T500", description, "uur", 60, 60, 0, 0, "00", false);
    })));
    expand(tree_->find("80_"));
    EXPECT_EQ(child_texts(tree_->find("80_")),
              (strings{"A01  Graafmachine", "T100  Grondwerker", "T200  Hydraulische kraan 20 ton",
                       "T500  Shovelmet machinist"}));
    EXPECT_TRUE(tree_->find("80     1A01_"));
    EXPECT_TRUE(tree_->find("80     0T500_"));
}

TEST_F(document_tree, a_document_open_elsewhere_keeps_its_line)
{
    const fs::path file = shipped_sample("voorbeeld");
    xbase::session window;
    xbase::table& open = window.open(file, "bestek");
    open.go(7);
    ASSERT_TRUE(build(file));
    EXPECT_EQ(open.recno(), 7);
    EXPECT_EQ(s_.get("bestek3").reccount(), open.reccount());
}

TEST_F(document_tree, an_unreadable_source_gives_an_empty_tree_and_writes_nothing)
{
    ASSERT_TRUE(build(shipped_sample("voorbeeld")));
    EXPECT_TRUE(fs::exists(tarnok::document_copy_path("BESTEK3")));
    {
        std::ofstream(folder_ / "kapot.bst") << "geen tabel";
    }
    xbase::table::create(folder_ / "ander.dbf", xbase::parse_field_list("naam C(10)"));
    struct
    {
        fs::path file;
        const char* why;
    } cases[] = {{folder_ / "weg.bst", "missing"},
                 {folder_ / "kapot.bst", "damaged"},
                 {folder_ / "ander.dbf", "not a document"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(build(c.file)) << c.why;
        EXPECT_EQ(tree_->node_count(), 0) << c.why;
        EXPECT_FALSE(tree_->isHidden()) << c.why;
        EXPECT_FALSE(fs::exists(tarnok::document_copy_path("BESTEK3"))) << c.why;
    }
    EXPECT_TRUE(fs::exists(folder_ / "kapot.bst"));
    host_.files.clear();
    EXPECT_FALSE(tree_->Init("BESTEK3", 4));
}

// A container's unpacked working set, companions and all, is gone once its copy is made.
TEST_F(document_tree, a_container_source_leaves_nothing_in_the_temp_folder)
{
    const fs::path table = shipped_sample("_werkset");
    const long rows = rows_of(table);
    {
        // Its companion as the administration makes it.
        xbase::session window;
        tarnok::fixed_document_host host;
        host.alias = "_WERKSET";
        host.temporary = (folder_ / "_werkset").string();
        window.open(table, host.alias);
        tarnok::document_settings settings;
        settings.data_folder = SAMPLE_DATA_DIR;
        tarnok::createadmitable(window, host, settings);
        window.close_all();
    }
    tarnok::zipfll zip;
    ASSERT_TRUE(zip.inpakken((folder_ / "_werkset").string(), (folder_ / "bak").string()));
    // A temp folder of the test's own, so that no other test's files count.
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((folder_ / "cache").string()));
    ASSERT_NE(tarnok::make_document_copy(s_, "BESTEK3", folder_ / "bak.bst"), nullptr);
    EXPECT_EQ(s_.get("bestek3").reccount(), rows);
    const std::string copy = tarnok::document_copy_path("BESTEK3").stem().string();
    for (const auto& e : fs::directory_iterator(files::temp_folder()))
        if (!e.path().filename().string().starts_with(copy)) {
            ADD_FAILURE() << "left in the temp folder: " << e.path().filename();
        }
    s_.close("bestek3");
    if (cache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", cache);
}

// A container another program wrote, with a member of its own: every unpacked file goes,
// and the private copy with the explorer.
TEST_F(document_tree, a_foreign_member_and_the_private_copy_leave_the_temp_folder)
{
    const long rows = rows_of(shipped_sample("_werkset"));
    std::ofstream(folder_ / "leesmij.txt") << std::string(1 << 20, 'x');
    auto w = zipfile::writer::create(folder_ / "vreemd.bst");
    ASSERT_TRUE(w);
    for (const char* member : {"_werkset.bst", "_werkset.fpt", "_werkset.cdx", "leesmij.txt"})
        ASSERT_TRUE(w->add(folder_ / member));
    ASSERT_TRUE(w->close());
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((folder_ / "cache").string()));
    const strings before = temp_names();
    ASSERT_NE(tarnok::make_document_copy(s_, "BESTEK3", folder_ / "vreemd.bst"), nullptr);
    EXPECT_EQ(s_.get("bestek3").reccount(), rows);
    const std::string copy = tarnok::document_copy_path("BESTEK3").stem().string();
    const strings shown = temp_names();
    EXPECT_FALSE(shown.empty());
    for (const std::string& name : shown)
        EXPECT_TRUE(name.starts_with(copy)) << name << ": only the private copy stays";
    tarnok::remove_document_copies(s_);
    EXPECT_FALSE(s_.used("bestek3"));
    EXPECT_EQ(temp_names(), before);
    if (cache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", cache);
}

// A run that ends without closing its explorer leaves its copy; the next start removes the
// copies of programs no longer running and keeps a running one's and the folder's others.
TEST_F(document_tree, the_copies_of_a_program_no_longer_running_go_at_the_next_start)
{
    const fs::path document = shipped_sample("_werkset");
    const strings before = temp_names();
    // The ended run: a process of its own that makes its copy and stops at once.
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) {
        xbase::session own;
        ::_exit(tarnok::make_document_copy(own, "BESTEK3", document) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(ended, &status, 0), ended);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string ended_copy = "tarnokv8_" + std::to_string(ended) + "_verkenner_bestek3";
    const strings left = temp_names();
    EXPECT_TRUE(std::any_of(left.begin(), left.end(), [&](const std::string& n) {
        return n.starts_with(ended_copy);
    })) << "the ended run's copy is there to remove";
    ASSERT_NE(tarnok::make_document_copy(s_, "BESTEK4", document), nullptr);
    const strings running = temp_names();

    tarnok::remove_orphaned_document_copies();

    strings kept = running;
    std::erase_if(kept, [&](const std::string& n) { return n.starts_with(ended_copy); });
    EXPECT_NE(kept, running);
    EXPECT_EQ(temp_names(), kept) << "only the ended run's copy goes";
    EXPECT_EQ(s_.get("bestek4").reccount(), rows_of(document));
    tarnok::remove_document_copies(s_);
    EXPECT_EQ(temp_names(), before);
}

TEST_F(document_tree, the_general_bestek_tree_remembers_its_open_nodes)
{
    const fs::path file = fs::path(SAMPLE_DATA_DIR) / "abb-2015-01.bst";
    ASSERT_TRUE(build(file, "BESTEK1"));
    expand(tree_->find("30_"));
    tree_->select(tree_->find("3022_"));
    tree_->Destroy();
    EXPECT_EQ(globals_.verkenner_treeabb, (strings{"3022_", "30_"}));
    ASSERT_TRUE(build(file, "BESTEK1"));
    EXPECT_TRUE(oletree2::is_expanded(tree_->find("30_")));
    EXPECT_EQ(tree_->selected(), tree_->find("3022_"));
}

TEST_F(document_tree, the_sample_general_bestek_file_can_be_walked)
{
    ASSERT_TRUE(build(fs::path(SAMPLE_DATA_DIR) / "abb-2015-01.bst", "BESTEK1"));
    EXPECT_EQ(top_texts(),
              (strings{"Deel 1. Algemeen", "Deel 2.2. Werkbeschrijvingen", "Deel 3. Bepalingen"}));
    expand(tree_->find("30_"));
    EXPECT_EQ(child_texts(tree_->find("30_")), (strings{"01  ALGEMEEN", "22  GRONDWERK"}));
    expand(tree_->find("3022_"));
    expand(tree_->find("302201_"));
    expand(tree_->find("30220101_"));
    EXPECT_EQ(child_texts(tree_->find("30220101_")),
              (strings{"01  De ontgravingsdiepte is aangegeven op tekening."}));
}

} // namespace
} // namespace explorer_test
