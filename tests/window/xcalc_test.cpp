// XCalc estimate folders: read through the real open of their SMT file, written through
// the real save-as; the tables built with the table engine, read back by python's dbfread.

#include "estimate_open_fixture.h"

#include "document/save_document.h"
#include "platform/xbase/guard.h"

#include "../plans/retyped_row.h"
#include "../read_only_at_rename.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

using namespace estimate_test;
using xbase::value;

class xcalc_test : public estimate_open_test
{
protected:
    // A folder with its SMT file and the three tables; bron in FoxPro with a memo and an
    // index tag of its own.
    fs::path folder(const std::string& name, bool with_rows = true)
    {
        const fs::path f = docs_ / name;
        fs::create_directories(f);
        std::ofstream(f / "werk.smt") << "XCALC\r\n";
        std::vector<std::vector<value>> items, sources, lines;
        if (with_rows) {
            items = {{"22", "Grondwerk", "", 0.0, "", 0.0},
                     {"220010", "Ontgraven", "m3", 100.0, "V", 0.0},
                     {"220020", "Stelpost", "EUR", 1500.0, "N", 0.0}};
            sources = {{"A.12.3", "Kraan", "u", 40.0, "notitie"}};
            lines = {{"220010", "A.12.3", "met machinist", 10.0, "u", 2.0, 4.0},
                     {"220010", "ZZ", "zonder bron", 10.0, "st", 0.0, 4.0}};
        } else {
            sources = {{"ZZ", "Bestond al", "st", 1.0, ""}};
        }
        write_table(f / "begrpst.dbf",
                    "rbgkode C(6); romschr C(60); reenh C(4); rhoev N(12,2); raardhoe C(1); "
                    "reenhpr N(12,2)",
                    items);
        write_table(f / "bron.dbf",
                    "rbrkode C(12); romschr C(40); reenh C(4); reenhpr N(12,2); "
                    "memo M",
                    sources, xbase::table_variant::visual_foxpro);
        {
            xbase::session s;
            xbase::table& t = s.open(f / "bron.dbf", "b", {.mode = xbase::open_mode::exclusive});
            t.add_tag({"code", "rbrkode"});
        }
        write_table(f / "begritm.dbf",
                    "rbgkode C(6); rbrkode C(12); romschr C(40); rhoev N(12,2); reenh C(4); "
                    "rprod N(10,3); rnorm N(10,3)",
                    lines);
        return f;
    }
    // dbfread's rows of a table, one line each: the named fields joined by "|".
    std::string dbfread(const fs::path& table, const std::string& fields)
    {
        const fs::path script = root_ / "read.py";
        std::ofstream(script)
            << "import sys\nfrom dbfread import DBF\n"
               "for r in DBF(sys.argv[1], char_decode_errors='replace'):\n"
               "    print('|'.join(str(r[f.upper()]).strip() for f in sys.argv[2].split(',')))\n";
        std::string out;
        FILE* p = popen(
            ("/usr/bin/python3 " + script.string() + " " + table.string() + " " + fields + " 2>&1")
                .c_str(),
            "r");
        if (!p) return out;
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
        return out;
    }
    static int first_byte(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return in.get();
    }
    bool save_as(const fs::path& target)
    {
        prompts_.answer_file(ui::file_choice{target.string()});
        return tarnok::savebestekas(*active());
    }
};

TEST_F(xcalc_test, a_folder_opens_as_a_new_estimate)
{
    const fs::path f = folder("xcalc");
    open(f / "werk.smt");
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: werk");
    EXPECT_EQ(rows("01000000", "05").at(2).tekst,
              "Deze calculatie is geïmporteerd (Quendam,XCALC)");

    const auto lump = rows("22002000");
    ASSERT_EQ(lump.size(), 2u);
    EXPECT_EQ(lump[0].tekst.substr(50), "   1500.00");
    EXPECT_EQ(lump[1].tekst.substr(50), "   1500.00") << "both rows carry the amount";
    EXPECT_EQ(lump[0].hoeveelhd, 0);
    EXPECT_EQ(rows("22    00")[0].tekst, "Grondwerk");

    const auto build = rows("220010CC");
    ASSERT_EQ(build.size(), 2u);
    // 10 x 2 / 4 = 5; the item's 100 over 5, times 1000, at positions 44 to 51.
    EXPECT_EQ(build[0].hoofdcode, "A123");
    EXPECT_EQ(build[0].hoeveelhd, 5);
    EXPECT_EQ(build[0].prod_norm, "     4.000");
    EXPECT_EQ(build[0].tekst, text::padr("Kraan", 35) + "    4000" + "   20000");
    EXPECT_EQ(build[0].prijs, 40);
    EXPECT_EQ(build[0].eenheid, "u");
    // Without its source: no text, price 0; without production: quantity 0.
    EXPECT_EQ(build[1].hoofdcode, "ZZ");
    EXPECT_EQ(build[1].hoeveelhd, 0);
    EXPECT_EQ(build[1].tekst.substr(35), "       0       0");

    std::string list;
    for (const doc_row& r : rows("", "80"))
        list += r.key + ";";
    EXPECT_NE(list.find("A123"), std::string::npos) << list;
    EXPECT_EQ(list.find("ZZ"), std::string::npos) << "a missing source is no tariff";
}

TEST_F(xcalc_test, a_folder_without_its_tables)
{
    const fs::path f = folder("zonder");
    fs::remove(f / "begritm.dbf");
    open(f / "werk.smt");
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(rows("22001000").size(), 2u);
    EXPECT_TRUE(rows("220010CC").empty());
    EXPECT_TRUE(active()->close());

    fs::remove(f / "begrpst.dbf");
    prompts_.answer(ui::button::ok);
    open(f / "werk.smt");
    EXPECT_EQ(active(), nullptr);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text, "Het X-Calc-bestand mist de tabel begrpst.dbf.");
    EXPECT_TRUE(temp_files().empty()) << temp_files().front();
}

// Save-as adds the estimate's rows to the folder's tables, in their own formats and with
// their own index; twice, twice.
TEST_F(xcalc_test, save_as_appends_to_the_folder)
{
    open(folder("bron") / "werk.smt");
    ASSERT_NE(active(), nullptr);
    const fs::path target = folder("doel", false);
    const int header = first_byte(target / "bron.dbf");
    EXPECT_FALSE(save_as(target / "werk.smt")) << "an export saves nothing";
    EXPECT_TRUE(prompts_.questions.empty()) << prompts_.questions.front().text;

    const std::string items = dbfread(target / "begrpst.dbf", "rbgkode,reenh,rhoev,reenhpr");
    EXPECT_NE(items.find("220020|EUR|1500.0|1.0"), std::string::npos) << items;
    EXPECT_NE(items.find("220010|m3|100.0|2.0"), std::string::npos)
        << "200 of build-up over 100: " << items;
    EXPECT_NE(items.find("22||0.0|None"), std::string::npos)
        << "a heading has no price: " << items;
    const std::string sources = dbfread(target / "bron.dbf", "rbrkode,romschr,reenh,reenhpr");
    EXPECT_EQ(sources, "ZZ|Bestond al|st|1.0\nA123|Kraan|u|40.0\n")
        << "only the codes the folder lacks";
    const std::string lines = dbfread(target / "begritm.dbf", "rbgkode,rbrkode,rhoev,rprod");
    EXPECT_EQ(lines, "220010|A123|10.0|2.0\n220010|ZZ|10.0|0.0\n");
    EXPECT_EQ(first_byte(target / "bron.dbf"), header) << "bron keeps its FoxPro header";
    {
        xbase::session s;
        xbase::table& t = s.open(target / "bron.dbf", "b", {.read_only = true});
        ASSERT_EQ(t.tags().size(), 1u) << "no tag of ours stays behind";
        t.set_order("code");
        t.seek(value("A123"));
        EXPECT_TRUE(t.found()) << "the folder's own index knows the new row";
    }
    for (const auto& e : fs::directory_iterator(temp_))
        EXPECT_EQ(e.path().filename().string().rfind("_xcalc", 0), std::string::npos);

    EXPECT_FALSE(save_as(target / "werk.smt"));
    const std::string twice = dbfread(target / "begritm.dbf", "rbgkode,rbrkode");
    EXPECT_EQ(twice, "220010|A123\n220010|ZZ\n220010|A123\n220010|ZZ\n");
}

// The text editor keeps an item's title in the rich text only; the folder gets what the user
// typed, not the title the row was read with.
TEST_F(xcalc_test, save_as_takes_a_retyped_item_title)
{
    open(folder("bron") / "werk.smt");
    ASSERT_NE(active(), nullptr);
    {
        xbase::table& t = app_->session().select(active()->name());
        const xbase::position_guard keep(t);
        ASSERT_TRUE(retype_row(t, "2322001000", "Ontgraven en afvoeren"));
    }
    const fs::path target = folder("doel", false);
    EXPECT_FALSE(save_as(target / "werk.smt"));
    const std::string items = dbfread(target / "begrpst.dbf", "rbgkode,romschr");
    EXPECT_NE(items.find("220010|Ontgraven en afvoeren\n"), std::string::npos) << items;
    EXPECT_NE(items.find("22|Grondwerk\n"), std::string::npos)
        << "a row never retyped keeps its title: " << items;
}

// A missing SMT file, a table that cannot be written and a failing rename: the message, the
// folder as it was.
TEST_F(xcalc_test, a_refused_save_as_leaves_the_folder)
{
    open(folder("bron") / "werk.smt");
    ASSERT_NE(active(), nullptr);
    const fs::path target = folder("doel", false);
    struct refused
    {
        const char* why;
        std::function<void()> setup;
        fs::path smt;
        const char* message;
    };
    const refused cases[] = {
        {"no SMT file", [] {}, target / "anders.smt",
         "Voor export naar X-Calc moet er al een X-Calc map met begroting aanwezig zijn."
         "\rBegroting wordt nu niet geexporteerd!"},
        {"begritm is no table",
         [&] { std::ofstream(target / "begritm.dbf", std::ios::trunc) << "kapot"; },
         target / "werk.smt", "De X-Calc-map kon niet worden bijgewerkt; er is niets geschreven."},
        // The last table's old file cannot be set aside (a folder in the way): the ones
        // renamed before it were already in.
        {"the last rename fails",
         [&] {
             folder("doel", false);
             fs::create_directories(target / "begritm.dbf.tarnokoud" / "in de weg");
         },
         target / "werk.smt", "De X-Calc-map kon niet worden bijgewerkt; er is niets geschreven."},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(c.why);
        c.setup();
        const auto before = checksums(target);
        prompts_.answer(ui::button::ok);
        EXPECT_FALSE(save_as(c.smt));
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].text.rfind(c.message, 0), 0u)
            << prompts_.questions[0].text;
        EXPECT_EQ(checksums(target), before);
        prompts_.questions.clear();
    }
}

// The folder turns read-only once the first table is in, as a share may: that table's old
// file cannot come back. The message names it and where the old one is kept, which holds
// it as it was; never that nothing was written.
TEST_F(xcalc_test, a_put_back_that_fails_names_the_file_and_keeps_the_old_one)
{
    open(folder("bron") / "werk.smt");
    ASSERT_NE(active(), nullptr);
    const fs::path target = folder("doel", false);
    const auto before = checksums(target);
    bool turned = false;
    {
        read_only_at_rename share(target, (target / "bron.").string());
        if (!share.armed()) GTEST_SKIP() << "a folder turned read-only needs root and ptrace";
        prompts_.answer(ui::button::ok);
        EXPECT_FALSE(save_as(target / "werk.smt"));
        turned = share.turned();
    }
    ASSERT_TRUE(turned) << "bron's tables were never renamed";
    ASSERT_EQ(prompts_.questions.size(), 1u);
    const std::string& said = prompts_.questions[0].text;
    EXPECT_EQ(said.rfind("De X-Calc-map kon niet worden bijgewerkt.\r", 0), 0u) << said;
    EXPECT_EQ(said.find("niets"), std::string::npos) << said;
    const fs::path items = target / "begrpst.dbf";
    EXPECT_NE(said.find("Het bestand " + items.string() +
                        " kan niet worden teruggezet. Zoals het was, staat het in " +
                        items.string() + ".tarnokoud.\r"),
              std::string::npos)
        << said;
    const auto after = checksums(target);
    EXPECT_EQ(after.at("begrpst.dbf.tarnokoud"), before.at("begrpst.dbf"));
    EXPECT_NE(after.at("begrpst.dbf"), before.at("begrpst.dbf")) << "the new one is in";
    for (const char* kept : {"bron.dbf", "begritm.dbf", "werk.smt"})
        EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
}

} // namespace
