// The data folder's test and schema upgrade. Tables laid by hand are in the layouts older
// versions left, which the upgrade is for; today's come from create_master_table or the
// sample data folder, and stamps from setversion.
#include "../datafolder_fixture.h"
#include "app/datafolder/master_layouts.h"
#include "app/datafolder/xtest.h"

#include "platform/xbase/dbf_format.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace {

using namespace datafolder_test;
using tarnok::xtest;

// Runs xtest on the fixture's folders. Tests lay tables or a stamp first, call run(), and then
// read the files through handles of their own.
class schema_upgrade : public datafolder
{
protected:
    // Turns on the switches that make tables conditional, so that a test has to switch off what it
    // does not want. The log function keeps a pointer to the fixture, so a context may not outlive
    // its test.
    tarnok::xtest_context context()
    {
        tarnok::xtest_context c;
        c.data_folder = data_;
        c.current_folder = temp_;
        c.switches.iscalc = c.switches.isvgplan = c.switches.issap = true;
        c.switches.isadmibudget = c.switches.levprijzen = true;
        c.switches.isnacalculatie = c.switches.isnacalculatie2 = true;
        c.log = [this](const std::string& line) { log_.push_back(line); };
        return c;
    }
    tarnok::xtest_report run() { return run(context()); }
    tarnok::xtest_report run(const tarnok::xtest_context& c)
    {
        // The session is closed after the run so that the tests can open the same tables
        // themselves, exclusively too.
        auto r = xtest(session_, c);
        session_.close_all();
        return r;
    }
    std::string stamp() { return tarnok::getversion(session_, data_); }
    // The stamp an older program left, written as every program writes it.
    void set_version(const std::string& stored) { tarnok::setversion(session_, stored, data_); }
    // Every table of the folder with its fields and record count.
    std::map<std::string, std::string> snapshot()
    {
        // One entry per table, such as "2;" followed by the field declarations for a table of two
        // records. Contents are not included, so equal snapshots prove equal layouts and record
        // counts, not equal values.
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(data_)) {
            if (e.path().extension() != ".dbf") continue;
            auto t = xbase::table::open(e.path());
            std::string s = std::to_string(t->reccount());
            for (const auto& f : t->fields())
                s += ";" + xbase::to_string(f);
            out[e.path().filename().string()] = s;
        }
        return out;
    }
    std::vector<std::string> log_;
};

// The stamp found in the folder, whether the upgrade should run, and the stamp expected
// afterwards.
struct version_case
{
    const char* stored;
    bool upgraded;
    const char* after;
};

class version_rule : public schema_upgrade, public ::testing::WithParamInterface<version_case>
{
};

// The ukraw table is the probe: its narrow nummer C(12) becomes C(22) if the upgrade ran and stays
// as it was if not. The status message must appear in just the same cases, so a skipped upgrade is
// silent as well.
TEST_P(version_rule, decides_whether_to_upgrade_and_what_to_stamp)
{
    const auto& c = GetParam();
    tarnok::create_master_table(data_, "version");
    set_version(c.stored);
    make("ukraw", "nummer C(12); calcset N(2)");
    auto r = run();
    EXPECT_EQ(r.upgraded, c.upgraded);
    EXPECT_EQ(stamp(), c.after);
    EXPECT_EQ(field_decl("ukraw", "nummer"), c.upgraded ? "nummer C(22)" : "nummer C(12)");
    const bool status = std::count(prompter_.statuses.begin(), prompter_.statuses.end(),
                                   "Testen van de Z&P Tarnok-bestanden") > 0;
    EXPECT_EQ(status, c.upgraded);
}

// The 7.x stamps are not lifted to 8.0.60 but to the end of their own line: 7.0.70 to 7.0.71,
// 7.1.9 to 7.1.23 and 7.2 to 7.2.2. A stamp at or past that end, such as 7.1.23 or 7.2.5, gives no
// upgrade. An empty stamp counts as old and gets 8.0.60. 8.0.5 is older than 8.0.60 because the
// parts compare as numbers.
INSTANTIATE_TEST_SUITE_P(stamps, version_rule,
                         ::testing::Values(version_case{"8.0.60", false, "8.0.60"},
                                           version_case{"7.2.5", false, "7.2.5"},
                                           version_case{"7.2", true, "7.2.2"},
                                           version_case{"7.1.9", true, "7.1.23"},
                                           version_case{"7.1.23", false, "7.1.23"},
                                           version_case{"7.0.70", true, "7.0.71"},
                                           version_case{"", true, "8.0.60"},
                                           version_case{"8.0.5", true, "8.0.60"},
                                           // A folder stamped by a newer program is left alone.
                                           version_case{"8.0.61", false, "8.0.61"},
                                           version_case{"9.0.1", false, "9.0.1"}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and no empty name, so 7.1.9 becomes v7_1_9 and the empty
                             // stamp becomes "empty".
                             std::string n = info.param.stored;
                             std::replace(n.begin(), n.end(), '.', '_');
                             return n.empty() ? std::string("empty") : "v" + n;
                         });

TEST_F(schema_upgrade, empty_folder_gets_every_table_and_the_stamp)
{
    auto r = run();
    EXPECT_TRUE(r.upgraded);
    EXPECT_EQ(stamp(), "8.0.60");
    for (const char* stem :
         {"tarnokcom",  "version",   "vgplan31", "vgplan32", "nivo",     "tsoort",
          "bibNamen",   "bibData",   "prijsidx", "tarsub",   "calcsets", "bedrijfson",
          "kostplaats", "kostsoort", "levprijs", "reken",    "ukraw",    "ukrb",
          "medew",      "machine",   "project",  "werksrt"})
        EXPECT_TRUE(fs::exists(data_ / (std::string(stem) + ".dbf"))) << stem;
    // These two tables are not just created but also filled, with four and six rows.
    EXPECT_EQ(column("nivo", "nummer").size(), 4u);
    EXPECT_EQ(column("tsoort", "nummer").size(), 6u);
    EXPECT_EQ(field_decl("calcsets", "nummer"), "nummer N(6)");
    EXPECT_EQ(field_decl("prijsidx", "nummer"), "nummer N(5)");
    EXPECT_TRUE(prompter_.questions.empty());

    // A second run finds the stamp of the first and must change nothing.
    auto before = snapshot();
    auto again = run();
    EXPECT_FALSE(again.upgraded);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(schema_upgrade, switches_off_create_only_the_unconditional_tables)
{
    auto c = context();
    // Puts each switch back to its default; the lines after it then set the named ones off
    // whatever that default is.
    c.switches = {};
    c.switches.iscalc = c.switches.isvgplan = c.switches.isadmibudget = false;
    c.switches.isnacalculatie = c.switches.isnacalculatie2 = false;
    run(c);
    for (const char* stem : {"tarnokcom", "version", "ukraw", "werksrt"})
        EXPECT_TRUE(fs::exists(data_ / (std::string(stem) + ".dbf"))) << stem;
    for (const char* stem : {"nivo", "calcsets", "vgplan31", "ukrb", "kostplaats", "levprijs"})
        EXPECT_FALSE(fs::exists(data_ / (std::string(stem) + ".dbf"))) << stem;
}

// Today's layouts must pass through the upgrade steps of each version line unchanged, even when
// the stamp claims that the folder is older.
TEST_F(schema_upgrade, sample_folder_at_older_stamps_keeps_its_layouts)
{
    copy_sample();
    EXPECT_FALSE(run().upgraded); // stamped 8.0.60
    // Each round sets its own stamp, because the round before has moved it on: 7.1.9 ends as
    // 7.1.23 and 7.2.1 as 7.2.2. The last round brings the folder back to 8.0.60.
    for (const char* stored : {"7.1.9", "7.2.1", "8.0.59"}) {
        set_version(stored);
        auto before = snapshot();
        auto r = run();
        EXPECT_TRUE(r.upgraded) << stored;
        auto after = snapshot();
        // The version table is the one the run writes its stamp to, so it is kept out of the
        // comparison.
        before.erase("version.dbf");
        after.erase("version.dbf");
        EXPECT_EQ(after, before) << stored;
        EXPECT_TRUE(r.notes.empty());
    }
    EXPECT_EQ(stamp(), "8.0.60");
    EXPECT_TRUE(prompter_.questions.empty());
}

// Each table here has a layout that needs a different repair: a wider or renamed field, a new
// column, or a value worked out from an old one. The stamp 7.1.9 makes the run take the 7.1 path,
// so it ends at 7.1.23.
TEST_F(schema_upgrade, old_layouts_are_brought_up_to_date)
{
    tarnok::create_master_table(data_, "version");
    set_version("7.1.9");
    // Two rows carry the same misspelling on purpose: one run corrects only the first of them, as
    // the checks below show.
    make("tsoort", "nummer N(3); omschrijf C(35)", {{1, "arbied"}, {2, "arbied"}});
    make("ukrb", "week N(2); post C(6); medewerker N(4); calcset N(2)", {{1, "p1", 42, 3}});
    make("_element", "calcset N(2); nummer C(12); bedrag N(10,2); korting N(7,3); prijsindex N(3)",
         {{0, "t1", 4, 5, 1}});
    make("_koppeling", "wpakket C(12); tarief C(12); hoeveelhd N(8,2)", {{"w", "t", 2}});
    make("calcsets", "nummer N(2); omschrijf C(50)", {{0, "standaard"}});
    make("imag", "nummer C(10)", {{"1234500"}});
    make("default", "username C(10)");
    make("medew", "nummer N(4); omschrijf C(35)", {{7, "Piet"}});

    auto r = run();
    EXPECT_TRUE(r.upgraded);
    EXPECT_EQ(stamp(), "7.1.23");
    EXPECT_EQ(trimmed(column("tsoort", "omschrijf")[0]), "arbeid");
    EXPECT_EQ(trimmed(column("tsoort", "omschrijf")[1]), "arbied");
    // The field post has become postnr and its value came along. The other columns of ukrb are
    // kept as well, with calcset widened from two digits to six.
    EXPECT_EQ(trimmed(column("ukrb", "postnr")[0]), "p1");
    EXPECT_EQ(trimmed(column("ukrb", "medewerker")[0]), "42");
    EXPECT_EQ(field_decl("ukrb", "calcset"), "calcset N(6)");
    // A discount turns into a surcharge with the opposite sign, so korting 5 gives opslag -5. The
    // amount 4 from bedrag arrives in bedragex.
    EXPECT_EQ(column("_element", "opslag")[0].as_number(), -5);
    EXPECT_EQ(column("_element", "bedragex")[0].as_number(), 4);
    EXPECT_EQ(field_decl("_koppeling", "hoeveelhd"), "hoeveelhd N(10,5)");
    EXPECT_EQ(field_decl("_koppeling", "calcset"), "calcset N(6) null");
    EXPECT_EQ(column("calcsets", "actief")[0], value(true));
    // The stored 1234500 loses its two closing zeros.
    EXPECT_EQ(trimmed(column("imag", "nummer")[0]), "12345");
    EXPECT_EQ(field_decl("default", "naam"), "naam M null");
    EXPECT_EQ(trimmed(column("medew", "nummer")[0]), "7");

    // Runs the same upgrade again on tables that are already up to date. The snapshot must not
    // change: no column is added twice and no row is doubled. It does not see values, which is why
    // the second misspelling can still be corrected in this run.
    auto before = snapshot();
    set_version("7.1.9");
    run();
    auto after = snapshot();
    EXPECT_EQ(after, before);
    EXPECT_EQ(trimmed(column("tsoort", "omschrijf")[1]), "arbeid"); // the repair runs again
}

// With localdata_elementen at "1" the _element table is upgraded only for an administrator. The
// first run is without that switch and leaves the single field; the second has it and adds kop.
TEST_F(schema_upgrade, element_data_of_administrators_only_is_left_alone)
{
    make("_element", "nummer C(12)", {{"a"}});
    auto c = context();
    c.switches.localdata_elementen = "1";
    run(c);
    EXPECT_EQ(field_names("_element"), (std::vector<std::string>{"nummer"}));
    c.switches.isbeheerder = true;
    // The first run has stamped the folder, so without an older stamp the second would skip the
    // upgrade and prove nothing.
    set_version("8.0.5");
    run(c);
    EXPECT_EQ(field_decl("_element", "kop"), "kop N(1)");
}

// The old table repeats a number for each code that belongs to it. The upgrade splits this:
// vgplan31 gets one row per number and vgplan32 one row per old row. Here three rows with the
// numbers 2, 1 and 1 give two rows and three.
TEST_F(schema_upgrade, old_plan_catalogue_is_converted)
{
    make("vgplan2",
         "volgnummer N(4); knelpunt M; maatregel M; verantw M; overleggen M; opmerking M; "
         "fase C(1); hoofdcode C(22); tekst C(50)",
         {{2, "k2", "m2", "v2", "o2", "op2", "V", "h2", "t2"},
          {1, "k1a", "m1", "v1", "o1", "op1", "B", "h1a", "t1a"},
          {1, "k1b", "m1", "v1", "o1", "op1", "V", "h1b", "t1b"}});
    run();
    // The numbers come out sorted, although 2 was first in the old table, and as text: the digit
    // on the left, filled with blanks to sixteen characters.
    EXPECT_EQ(column("vgplan31", "nummer"),
              (std::vector<value>{std::string("1") + std::string(15, ' '),
                                  std::string("2") + std::string(15, ' ')}));
    // Two old rows share number 1 with different texts, k1a and k1b; the later one is kept.
    EXPECT_EQ(column("vgplan31", "knelpunt")[0], value("k1b"));
    EXPECT_EQ(column("vgplan31", "fase"), (std::vector<value>{"U", "U"}));
    EXPECT_EQ(column("vgplan31", "kop")[0].as_number(), 0);
    // The codes stay in the old file order, so the first row belongs to number 2 and the last is
    // the second row of number 1.
    auto hoofdcodes = column("vgplan32", "hoofdcode");
    ASSERT_EQ(hoofdcodes.size(), 3u);
    EXPECT_EQ(trimmed(hoofdcodes[2]), "h1b");
    EXPECT_EQ(trimmed(column("vgplan32", "nummer")[0]), "2");
}

// The tender cover's rows (part 39) of a template, by line, in file order, each with its
// record number.
std::vector<std::pair<long, std::string>> cover_rows(xbase::table& t)
{
    std::vector<std::pair<long, std::string>> out;
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (!t.deleted() && trimmed(t.get("bestekdeel")) == "39")
            out.emplace_back(n, trimmed(t.get("indicatief")) + " " +
                                    std::to_string(t.get("regelnr").as_number()));
    }
    return out;
}

// Leaves out the record numbers, so that the covers of two tables can be compared although they
// lie at different places in their files.
std::vector<std::string> lines_of(const std::vector<std::pair<long, std::string>>& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.second);
    return out;
}

TEST_F(schema_upgrade, templates_get_the_tender_cover_and_code_page)
{
    copy_sample();
    set_version("8.0.59");
    // Copies of the sample's templates as an older program left them: the first rows of
    // the cover only, which today's templates carry whole.
    auto older_template = [this](const std::string& from, const std::string& to, int kept) {
        // The table is copied with whichever of its memo and index files exist, so that the copy
        // opens under its new name.
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            if (fs::exists(data_ / (from + ext)))
                fs::copy_file(data_ / (from + ext), data_ / (to + ext));
        // Opened exclusively because pack rewrites the file.
        auto t = open(to, true);
        int seen = 0;
        for (long n = 1; n <= t->reccount(); ++n) {
            t->go(n);
            // The counter goes up only for cover rows, since the part is tested first. With kept
            // at 3 and a cover of ten rows, the first three stay and seven are removed.
            if (trimmed(t->get("bestekdeel")) == "39" && ++seen > kept) t->remove();
        }
        // Without the pack the removed rows would still count in the number returned, which the
        // test uses below as the end of the old file.
        t->pack();
        return t->reccount();
    };
    // Only dthree is expected to get the whole cover. The copy with five rows keeps those five,
    // and dcalcx keeps its single row.
    const long three_before = older_template("dinschr", "dthree", 3);
    older_template("dinschr2010", "dfive", 5);
    older_template("dcalcraw", "dcalcx", 1);
    // Gives the table a code page mark other than 1252, so that the check after the run shows a
    // real change.
    xbase::write_code_page(data_ / "dthree.dbf", 0x02);
    // A file with a zip signature under the .zpd extension: the run must pass over it without an
    // error and leave its bytes alone.
    std::ofstream(data_ / "sjabloon.zpd") << "PK\x03\x04 not a table";
    const auto cover = lines_of(cover_rows(*open("dbstk")));
    // Stops the test if dbstk has no full cover, because the comparisons below would otherwise be
    // made against the wrong rows.
    ASSERT_EQ(cover.size(), 10u);

    run();

    // The old rows of the cover are gone and the whole cover of dbstk follows the rest.
    const auto three = cover_rows(*open("dthree"));
    EXPECT_EQ(lines_of(three), cover);
    // Old rows are only marked as deleted and keep their record numbers, so the new ones start
    // after the old record count. Had an old row been reused, its number would be three_before or
    // lower.
    for (const auto& row : three)
        EXPECT_GT(row.first, three_before) << row.second;
    EXPECT_EQ(xbase::read_header(data_ / "dthree.dbf").code_page, xbase::code_page_1252);
    EXPECT_EQ(cover_rows(*open("dfive")).size(), 5u);
    EXPECT_EQ(cover_rows(*open("dcalcx")).size(), 1u);
    EXPECT_EQ(lines_of(cover_rows(*open("dbstk"))), cover);
    EXPECT_EQ(lines_of(cover_rows(*open("dinschr"))), cover) << "a template of today's";
    std::ifstream zpd(data_ / "sjabloon.zpd");
    std::string bytes((std::istreambuf_iterator<char>(zpd)), {});
    EXPECT_EQ(bytes, "PK\x03\x04 not a table");
    EXPECT_NE(std::find_if(prompter_.statuses.begin(), prompter_.statuses.end(),
                           [](const std::string& s) {
                               // rfind with position 0 tests whether the message begins with this
                               // text; the file name may stand anywhere after it.
                               return s.rfind("Invoegen voorblad inschrijfstaat ", 0) == 0 &&
                                      s.find("dthree.dbf") != std::string::npos;
                           }),
              prompter_.statuses.end());
}

// 8.1.0 is newer than 8.0.60, so even a ukrb in the oldest layout is left as it is and the stamp
// is not lowered.
TEST_F(schema_upgrade, newer_stamp_leaves_old_layouts_untouched)
{
    tarnok::create_master_table(data_, "version");
    set_version("8.1.0");
    make("ukrb", "week N(2); post C(6)");
    run();
    EXPECT_EQ(field_names("ukrb"), (std::vector<std::string>{"week", "post"}));
    EXPECT_EQ(stamp(), "8.1.0");
}

// The upgrade wants hoeveelhd as N(10,5), which has room for four digits before the point.
// 123456.5 needs six, so the column keeps its old declaration and the run reports this once, in
// the log and in the notes alike.
TEST_F(schema_upgrade, kept_columns_are_logged)
{
    tarnok::create_master_table(data_, "version");
    make("_koppeling", "hoeveelhd N(11,2)", {{123456.5}});
    auto r = run();
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(r.notes, log_);
    EXPECT_EQ(field_decl("_koppeling", "hoeveelhd"), "hoeveelhd N(11,2)");
}

// Cuts the index files of four master tables and one template short. The run must neither stop nor
// ask a question, and it must still reach its closing stamp.
TEST_F(schema_upgrade, damaged_index_files_do_not_stop_it)
{
    copy_sample();
    set_version("8.0.59");
    const char* const damaged[] = {"tsoort", "medew", "prijsidx", "_element", "dinschr2015"};
    for (const char* stem : damaged)
        damage(data_ / (std::string(stem) + ".cdx"));
    // The wrong mark gives the run something to correct in a template whose index cannot be read.
    xbase::write_code_page(data_ / "dinschr2015.dbf", 0x02);

    auto r = run();

    EXPECT_TRUE(r.upgraded);
    EXPECT_EQ(stamp(), "8.0.60");
    EXPECT_TRUE(prompter_.questions.empty());
    // The master tables it opened have their index again.
    for (const char* stem : {"tsoort", "medew", "prijsidx", "_element"})
        EXPECT_NO_THROW(open(stem)) << stem;
    // A template's damaged index does not keep its code page from being marked.
    EXPECT_EQ(xbase::read_header(data_ / "dinschr2015.dbf").code_page, xbase::code_page_1252);
}

// As text "9" would come after "23"; as a number it comes before, so 7.1.9 is the older one. A
// part that is left out counts as zero, which makes 7.2 equal to 7.2.0. An empty or non-numeric
// version ranks below 7.0.1.
TEST(version_compare, orders_parts_as_numbers)
{
    EXPECT_EQ(tarnok::compare_versions("8.0.60", "8.0.60"), 0);
    EXPECT_EQ(tarnok::compare_versions("8.0.61", "8.0.60"), 1);
    EXPECT_EQ(tarnok::compare_versions("7.1.9", "7.1.23"), -1);
    EXPECT_EQ(tarnok::compare_versions("7.2", "7.2.0"), 0);
    EXPECT_EQ(tarnok::compare_versions("", "7.0.1"), -1);
    EXPECT_EQ(tarnok::compare_versions("x.y", "7.0.1"), -1);
}

} // namespace
