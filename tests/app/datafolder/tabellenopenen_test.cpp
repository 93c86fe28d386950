/*
 * Checks the opening of the shared tables at start: which file comes under which alias and order,
 * and what is repaired, copied or rebuilt on the way. Apart from the last, each test works on a
 * copy of the sample folder, mostly changes something in it or in the context, calls
 * tabellenopenen, and then looks at the returned flags, the session's tables and the files on
 * disk. The tables stay open in the fixture's session after the call. A test that goes on to
 * change those files or read them through its own handle therefore closes the session's tables
 * first.
 */
#include "../datafolder_fixture.h"
#include "app/datafolder/tabellenopenen.h"
#include "app/datafolder/xtest.h"
#include "app/settings/rawglobals.h"

#include "platform/xbase/error.h"

#include "platform/text/strings.h"

#include <algorithm>
#include <chrono>

namespace {

using namespace datafolder_test;
using tarnok::tabellenopenen;

class shared_tables : public datafolder
{
protected:
    // Sets only the two folders and leaves the switches at their defaults. It returns a copy, so a
    // test can change its own context without touching the next call's.
    tarnok::tabellen_context context() const
    {
        tarnok::tabellen_context c;
        c.data_folder = data_;
        c.temp_folder = temp_;
        return c;
    }
    // The sample folder's element tables, as shipped, with rows of set 0 appended as older
    // versions left them, their levels blank where the repair is to fill them: S1 at level
    // 01, S2 only at level 02, D1 at 00, D2 at 03; S3 and D3 at two levels, the level
    // the repair prefers (01 and 00) second; S4 only at 02 and D4 missing, where S45 is at
    // 01 and D45 at 03: a number is found whole, not as the start of another. Hand-made
    // rows: the program's own writers never leave a level blank.
    void make_elements()
    {
        // Must come first: append opens the copied tables and adds to them.
        copy_sample();
        elements_ = append("_element", {"calcset", "nummer", "elementsoo", "nivo"},
                           {{0, "S1", "01", "01"},
                            {0, "S2", "02", "02"},
                            {0, "D1", "00", "00"},
                            {0, "D2", "03", "03"},
                            {0, "E", " ", " "},
                            {0, "F", "04", " "},
                            {0, "S3", "02", "02"},
                            {0, "S3", "01", "01"},
                            {0, "D3", "02", "02"},
                            {0, "D3", "00", "00"},
                            {0, "S4", "02", "02"},
                            {0, "S45", "01", "01"},
                            {0, "D45", "03", "03"}});
        links_ =
            append("_koppeling", {"calcset", "nivo", "wpakket", "tcalcset", "tnivo", "tarief"},
                   {{0, " ", "S1", 0, " ", "D1"},
                    {0, " ", "S2", 0, " ", "D2"},
                    {0, " ", "S9", 0, " ", "D9"},
                    {0, "02", "S2", 0, " ", "D1"},
                    {0, " ", "S3", 0, " ", "D3"},
                    {0, " ", "S4", 0, " ", "D4"}});
    }
    // Appends `rows` of `fields` to a table of the data folder; the records it had before.
    long append(const std::string& stem, const std::vector<std::string>& fields,
                const std::vector<std::vector<value>>& rows)
    {
        // The count is taken before the first append, so the new rows are records before + 1 up to
        // reccount. With 100 records there already, the first new one is 101.
        auto t = open(stem, true);
        const long before = t->reccount();
        for (const auto& row : rows) {
            t->append_blank();
            // The loop runs over the row, not the field names: a shorter row leaves its last
            // fields blank, but a longer one would read past the end of fields.
            for (std::size_t i = 0; i < row.size(); ++i)
                t->set(fields[i], row[i]);
        }
        // Written out before the handle goes, because the code under test reads the file through
        // its own session.
        t->flush();
        return before;
    }
    // The values of `field` in the rows make_elements appended to `stem`.
    std::vector<value> appended(const std::string& stem, const std::string& field)
    {
        auto t = open(stem);
        std::vector<value> out;
        // Index 0 of the result is the first appended row. Any stem other than _element takes the
        // start of _koppeling, so this serves only those two tables, and only after make_elements;
        // before that both starts are 0 and the sample's own rows would come along.
        for (long n = (stem == "_element" ? elements_ : links_) + 1; n <= t->reccount(); ++n) {
            t->go(n);
            out.push_back(t->get(field));
        }
        return out;
    }
    long elements_ = 0, links_ = 0;
    std::string path_of(const std::string& alias) { return session_.get(alias).path().string(); }
};

TEST_F(shared_tables, sample_folder_opens_under_fixed_aliases)
{
    copy_sample();
    auto r = tabellenopenen(session_, context());
    EXPECT_TRUE(r.v_isbestek);
    EXPECT_FALSE(r.local_copy);
    // The sample also holds a catalogue of 2005; the one of 2010 has to win.
    EXPECT_EQ(session_.get("cat").path().filename(), "cat2010.dbf");
    EXPECT_EQ(text::lower(session_.get("tari").order()), "tari_n");
    EXPECT_EQ(text::lower(session_.get("pm").order()), "pmn");
    EXPECT_EQ(text::lower(session_.get("prijsidx").order()), "nummer");
    EXPECT_EQ(text::lower(session_.get("ptari").order()), "ptari");
    EXPECT_EQ(text::lower(session_.get("medew").order()), "nummer");
    // levprijs is opened only when its switch asks for it; switches_choose_the_optional_tables
    // covers the other side.
    EXPECT_FALSE(session_.used("levprijs"));
    EXPECT_TRUE(prompter_.questions.empty());
    // The element tags can be sought on at once.
    xbase::table& tari = session_.get("tari");
    tari.go_top();
    // The key comes from the first record in the current order, so the seek must succeed if index
    // and table agree.
    std::string first = tari.key_value("tari_n").as_string();
    EXPECT_TRUE(tari.seek(value(first)));
}

TEST_F(shared_tables, levels_of_the_build_up_are_repaired)
{
    make_elements();
    tabellenopenen(session_, context());
    // Closed so that appended reads the repaired values from the files through handles of its own.
    session_.close_all();
    auto nivo = appended("_koppeling", "nivo");
    // make_elements does not fill this field in _koppeling, so what is found here comes from the
    // repair.
    auto soo = appended("_koppeling", "elementsoo");
    auto tnivo = appended("_koppeling", "tnivo");
    ASSERT_EQ(nivo.size(), 6u);
    // S1 at level 01; S2 only at 02; S9 missing; a filled nivo is kept; S3 at 01 too; S4
    // only at 02.
    EXPECT_EQ(nivo, (std::vector<value>{"01", "02", "00", "02", "01", "02"}));
    // Index 3, the row whose nivo was already filled, is not checked for elementsoo. In the last
    // row a match on the start of the number would take S45 for S4 and give 01 instead of 02.
    EXPECT_EQ(soo[0], value("01"));
    EXPECT_EQ(soo[1], value("02"));
    EXPECT_EQ(soo[2], value("00"));
    EXPECT_EQ(soo[4], value("01"));
    EXPECT_EQ(soo[5], value("02"));
    // D1 at 00; D2 only at 03; D9 missing; the row with a filled nivo gets its tnivo too;
    // D3 at 00 too; D4 missing.
    EXPECT_EQ(tnivo, (std::vector<value>{"00", "03", "00", "00", "00", "00"}));
    // Indexes 4 and 5 are E and F. E has neither value and gets 00 in both fields; F has
    // elementsoo 04 and takes its level from that.
    auto enivo = appended("_element", "nivo");
    auto esoo = appended("_element", "elementsoo");
    EXPECT_EQ(esoo[4], value("00"));
    EXPECT_EQ(enivo[4], value("00"));
    EXPECT_EQ(enivo[5], value("04"));
}

TEST_F(shared_tables, newest_catalogue_wins_and_none_switches_the_module_off)
{
    copy_sample();
    // Between cat2000 and cat2010 only: the sample's stand-in of 2005 goes.
    for (const char* f : {"cat2005.dbf", "cat2005.fpt", "cat2005.cdx"})
        fs::remove(data_ / f);
    // Only the .dbf and .fpt are renamed. The .cdx stays behind under the 2010 name, and the
    // catalogue must open all the same.
    fs::rename(data_ / "cat2010.dbf", data_ / "cat2000.dbf");
    fs::rename(data_ / "cat2010.fpt", data_ / "cat2000.fpt");
    auto r = tabellenopenen(session_, context());
    EXPECT_EQ(session_.get("cat").path().filename(), "cat2000.dbf");
    session_.close_all();
    // Both catalogues now have the same contents, so the file name is what the check below tells
    // them apart by.
    fs::copy_file(data_ / "cat2000.dbf", data_ / "cat2010.dbf");
    fs::copy_file(data_ / "cat2000.fpt", data_ / "cat2010.fpt");
    tabellenopenen(session_, context());
    EXPECT_EQ(session_.get("cat").path().filename(), "cat2010.dbf");
    session_.close_all();
    // With no catalogue left the call still succeeds: it reports v_isbestek false and leaves the
    // alias unused, whereas a missing ptari, _element or _koppeling is an error.
    for (const char* f : {"cat2000.dbf", "cat2000.fpt", "cat2010.dbf", "cat2010.fpt"})
        fs::remove(data_ / f);
    r = tabellenopenen(session_, context());
    EXPECT_FALSE(r.v_isbestek);
    EXPECT_FALSE(session_.used("cat"));
}

TEST_F(shared_tables, switches_choose_the_optional_tables)
{
    copy_sample(); // with the sample's registration forms
    auto c = context();
    c.levprijzen = true;
    // With both switches off medew stays closed; the default context opens it, as the first test
    // shows.
    c.isnacalculatie = c.isnacalculatie2 = false;
    auto r = tabellenopenen(session_, c);
    EXPECT_TRUE(r.isregistratie);
    EXPECT_EQ(text::lower(session_.get("levprijs").order()), "nummer");
    EXPECT_FALSE(session_.used("medew"));
}

// A missing table is a run-time error for the handler, with a Dutch text (the engine's
// own was English): the element table too, which the index rebuild came to first.
TEST_F(shared_tables, missing_required_table_is_an_error)
{
    for (const char* stem : {"ptari", "_element", "_koppeling"}) {
        SCOPED_TRACE(stem);
        // Copied again in each round, which brings back the table removed in the round before, so
        // that just one is missing at a time.
        copy_sample();
        fs::remove(data_ / (std::string(stem) + ".dbf"));
        try {
            tabellenopenen(session_, context());
            // FAIL leaves the test at once. An exception of another type is not caught below and
            // fails the test as well.
            FAIL() << "expected an error";
        } catch (const xbase::error& e) {
            EXPECT_EQ(e.number(), xbase::err_file_not_found);
            EXPECT_EQ(std::string(e.what()), "Het bestand " +
                                                 (data_ / (std::string(stem) + ".dbf")).string() +
                                                 " bestaat niet.");
        }
        // The call may have opened tables before it met the missing one; they are closed before
        // the next round copies over the files.
        session_.close_all();
    }
}

TEST_F(shared_tables, local_copy_is_made_once_and_refreshed_when_older)
{
    copy_sample();
    auto c = context();
    // "1" asks for the element tables to be used from the temp folder; no_local_copy has the
    // conditions that override it.
    c.localdata_elementen = "1";
    auto first = tabellenopenen(session_, c);
    EXPECT_TRUE(first.local_copy);
    // local_copy says that the session works on the temp folder, copied that this very call made
    // the copy. The second call below therefore gives true and false.
    EXPECT_TRUE(first.copied);
    EXPECT_EQ(path_of("tari"), (temp_ / "_element.dbf").string());
    EXPECT_EQ(path_of("pm"), (temp_ / "_koppeling.dbf").string());
    EXPECT_EQ(path_of("subsets"), (temp_ / "subsets.dbf").string());
    session_.close_all();

    auto second = tabellenopenen(session_, c);
    EXPECT_TRUE(second.local_copy);
    EXPECT_FALSE(second.copied);
    session_.close_all();

    // A newer local copy stays; a newer data folder table is copied again.
    auto later = fs::last_write_time(data_ / "_element.dbf") + std::chrono::hours(1);
    // The times are set by hand, a full hour apart, so the outcome does not hang on how fast the
    // test runs or how finely the file system keeps time. Here the local table is one hour newer
    // than the data folder's and stays.
    fs::last_write_time(temp_ / "_element.dbf", later);
    EXPECT_FALSE(tabellenopenen(session_, c).copied);
    session_.close_all();
    // Now the data folder's table is one hour newer than the local one, which is enough for a new
    // copy.
    fs::last_write_time(data_ / "_element.dbf", later + std::chrono::hours(1));
    EXPECT_TRUE(tabellenopenen(session_, c).copied);
}

// One reason not to work on a local copy. The first two cases keep elementen at "1", so that the
// administrator flag or the program parameter alone decides.
struct no_copy_case
{
    const char* name;
    bool isbeheerder;
    const char* progparameter;
    const char* elementen;
};

class no_local_copy : public shared_tables, public ::testing::WithParamInterface<no_copy_case>
{
};

TEST_P(no_local_copy, works_on_the_data_folder)
{
    copy_sample();
    auto c = context();
    c.isbeheerder = GetParam().isbeheerder;
    c.progparameter = GetParam().progparameter;
    c.localdata_elementen = GetParam().elementen;
    auto r = tabellenopenen(session_, c);
    EXPECT_FALSE(r.local_copy);
    EXPECT_EQ(path_of("tari"), (data_ / "_element.dbf").string());
    // The copy must not be made at all, not merely left unused.
    EXPECT_FALSE(fs::exists(temp_ / "_element.dbf"));
}

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores. The same goes for the other name functions below.
INSTANTIATE_TEST_SUITE_P(cases, no_local_copy,
                         ::testing::Values(no_copy_case{"administrator", true, "", "1"},
                                           no_copy_case{"document", false, "plan.bst", "1"},
                                           no_copy_case{"switch_off", false, "", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(shared_tables, opening_again_closes_tari_and_pm_itself)
{
    copy_sample();
    tabellenopenen(session_, context());
    // These aliases are freed by hand. tari and pm stay open, so the second call has to close them
    // itself before it can use the aliases again.
    for (const char* alias :
         {"cat", "prijsidx", "ptari", "project", "medew", "machine", "werksrt", "reken"})
        session_.close(alias);
    EXPECT_NO_THROW(tabellenopenen(session_, context()));
    EXPECT_TRUE(session_.used("tari"));
}

TEST_F(shared_tables, global_settings_give_the_switches_and_take_the_results)
{
    // The crypto key of the settings store goes into the test's folder.
    struct config_home
    {
        // Keeps the former value and puts it back on destruction, since the environment belongs to
        // the whole test process. An empty old stands for a variable that was not set, and the
        // destructor then removes it.
        explicit config_home(const fs::path& p)
        {
            if (const char* c = std::getenv("XDG_CONFIG_HOME")) old = c;
            ::setenv("XDG_CONFIG_HOME", p.c_str(), 1);
        }
        ~config_home()
        {
            if (old.empty())
                ::unsetenv("XDG_CONFIG_HOME");
            else
                ::setenv("XDG_CONFIG_HOME", old.c_str(), 1);
        }
        std::string old;
    } config(root_ / "config");
    // The global settings find their data folder under the program folder.
    const fs::path data = root_ / "rawdata" / "data";
    fs::create_directories(data);
    copy_sample_data(data);
    fs::remove(data / "cat2010.dbf");
    fs::remove(data / "cat2005.dbf"); // no catalogue at all: also not the stand-in of 2005
    ASSERT_TRUE(fs::exists(data / "registratieformulieren.dbf")) << "the sample's forms";
    {
        // The store gets a session of its own, apart from session_, where the tables are opened.
        // The inner block also ends the settings and their store before config puts the
        // environment back.
        xbase::session store_session;
        tarnok::default_store_options o;
        o.start_folder = root_;
        tarnok::default_store store(store_session, o);
        tarnok::rawglobals_env env;
        env.store = &store;
        env.program_folder = root_;
        // Neither an ini file nor a user is involved: both callbacks answer at once with an empty
        // result.
        env.ini = [](std::string_view, std::string_view) { return std::string(); };
        env.ask_file = [](const tarnok::file_question&) { return fs::path(); };
        tarnok::rawglobals g("tester", env);
        // An assertion that stops the test, because everything after it relies on the settings
        // having found the prepared folder.
        ASSERT_EQ(g.datadirectory, data.string());
        g.issap = true;
        g.levprijzen = true;
        g.isbeheerder = true;
        auto sw = tarnok::xtest_switches_of(g);
        EXPECT_TRUE(sw.issap && sw.levprijzen && sw.isbeheerder);
        // The test does not set iscalc, so it is compared with whatever value the settings hold.
        EXPECT_EQ(sw.iscalc, g.iscalc);

        // This overload takes its switches from g and writes its results back into it; the checks
        // below read g and not a return value.
        tabellenopenen(session_, g);
        EXPECT_FALSE(g.v_isbestek);
        EXPECT_TRUE(g.isregistratie);
        EXPECT_TRUE(g.isregistratie2);
        EXPECT_TRUE(g.isarchidat);
        EXPECT_FALSE(g.localdata);
        // The administrator flag set above keeps the work on the data folder itself, as in
        // no_local_copy.
        EXPECT_EQ(path_of("tari"), (data / "_element.dbf").string());
        EXPECT_TRUE(session_.used("levprijs"));
    }
}

// What the start finds of an index file on a copy of the sample folder.
enum class index_state { as_built, missing, damaged };

// A missing index and a damaged one are treated differently: without the file calcsets stays
// closed, while a damaged file is restored and the table opens.
struct calcsets_case
{
    const char* name;
    index_state cdx;
    bool opened;
};

class calcsets_index : public shared_tables, public ::testing::WithParamInterface<calcsets_case>
{
};

TEST_P(calcsets_index, decides_whether_calcsets_is_opened)
{
    copy_sample();
    const fs::path cdx = data_ / "calcsets.cdx";
    if (GetParam().cdx == index_state::missing) fs::remove(cdx);
    if (GetParam().cdx == index_state::damaged) damage(cdx);

    tabellenopenen(session_, context());

    EXPECT_TRUE(prompter_.questions.empty());
    EXPECT_TRUE(session_.used("tari"));
    // Stops the test on a mismatch, because the branch below asks the session for the alias and
    // needs it to be open.
    ASSERT_EQ(session_.used("calcsets"), GetParam().opened);
    if (GetParam().opened) {
        EXPECT_EQ(text::lower(session_.get("calcsets").order()), "nummer");
        // The session lets go of the table first, so that the next line reads table and index
        // afresh from disk.
        session_.close_all();
        EXPECT_TRUE(open("calcsets")->has_tag("nummer")); // the file reads again
    } else {
        EXPECT_FALSE(fs::exists(cdx)); // left as it was found
    }
}

INSTANTIATE_TEST_SUITE_P(
    cases, calcsets_index,
    ::testing::Values(calcsets_case{"with_index", index_state::as_built, true},
                      calcsets_case{"without_index", index_state::missing, false},
                      calcsets_case{"damaged_index", index_state::damaged, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The element tables' index as the start may find it; each needs the rebuild.
struct element_index_case
{
    const char* name;
    // Gets the data folder of the copied sample and spoils an index in it before the tables are
    // opened.
    std::function<void(const fs::path& data)> spoil;
    bool issap = false;
};

class element_index : public shared_tables,
                      public ::testing::WithParamInterface<element_index_case>
{
};

// Leaves the table with exactly these tags. It is opened exclusively for this, and the handle is a
// temporary that is gone at the end of the statement, so the opening under test does not meet a
// table still in use.
void keep_tags(const fs::path& table, const std::vector<xbase::tag_def>& tags)
{
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    xbase::table::open(table, o)->replace_tags(tags);
}

TEST_P(element_index, is_rebuilt_before_the_element_tables_open)
{
    copy_sample();
    GetParam().spoil(data_);
    auto c = context();
    c.issap = GetParam().issap;

    auto r = tabellenopenen(session_, c);

    // Spoiling the index of one of the two tables is enough; the checks below look at both.
    EXPECT_TRUE(r.rebuilt);
    EXPECT_TRUE(prompter_.questions.empty());
    EXPECT_EQ(text::lower(session_.get("tari").order()), "tari_n");
    EXPECT_EQ(text::lower(session_.get("pm").order()), "pmn");
    session_.close_all();
    // All three tags are expected in every case, also where issap is off: the rebuild does not
    // make tari_sap only on demand. This handle has a name and outlives the loop, so it is
    // released by hand before the next opening.
    auto element = open("_element");
    for (const char* tag : {"tari_n", "tari_c", "tari_sap"})
        EXPECT_TRUE(element->has_tag(tag)) << tag;
    EXPECT_TRUE(open("_koppeling")->has_tag("pmn"));
    // Once rebuilt, the next start finds nothing to do.
    element.reset();
    EXPECT_FALSE(tabellenopenen(session_, c).rebuilt);
}

INSTANTIATE_TEST_SUITE_P(
    cases, element_index,
    ::testing::Values(
        element_index_case{"no_element_index",
                           [](const fs::path& d) { fs::remove(d / "_element.cdx"); }},
        element_index_case{"no_koppeling_index",
                           [](const fs::path& d) { fs::remove(d / "_koppeling.cdx"); }},
        element_index_case{"damaged_element_index",
                           [](const fs::path& d) { damage(d / "_element.cdx"); }},
        element_index_case{"damaged_koppeling_index",
                           [](const fs::path& d) { damage(d / "_koppeling.cdx"); }},
        element_index_case{
            "no_tari_n",
            [](const fs::path& d) {
                // tari_c alone remains, so the index file is there and readable but lacks the tag
                // that tari is opened on.
                keep_tags(d / "_element.dbf", {{"tari_c", "STR(calcset,6)+nummer"}});
            }},
        element_index_case{"tari_n_after_ten_tags",
                           [](const fs::path& d) {
                               // Tags a0 to a9 come first, which makes tari_n the eleventh. The
                               // tag exists with its usual key and the rebuild is still expected,
                               // so a check for its presence alone would not do.
                               std::vector<xbase::tag_def> tags;
                               for (int i = 0; i < 10; ++i)
                                   tags.push_back({"a" + std::to_string(i), "nummer"});
                               tags.push_back({"tari_n", "STR(calcset,6)+nivo+nummer"});
                               keep_tags(d / "_element.dbf", tags);
                           }},
        element_index_case{"no_tari_sap_for_kramel",
                           [](const fs::path& d) {
                               // The two other tags are in place, so the missing tari_sap is the
                               // only ground for a rebuild. The true that follows sets issap.
                               keep_tags(d / "_element.dbf",
                                         {{"tari_n", "STR(calcset,6)+nivo+nummer"},
                                          {"tari_c", "STR(calcset,6)+nummer"}});
                           },
                           true},
        element_index_case{
            "no_pmn",
            [](const fs::path& d) {
                // Only pmn2 is kept. The index of _element is untouched here, so the rebuild must
                // come from _koppeling.
                keep_tags(d / "_koppeling.dbf", {{"pmn2", "STR(tcalcset,6)+tnivo+tarief"}});
            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(shared_tables, complete_element_index_is_left_alone)
{
    copy_sample();
    const auto before = index_files(data_);
    auto c = context();
    // With issap on, tari_sap is needed too, so this is the widest demand on the index that must
    // still be met without a rebuild.
    c.issap = true;
    EXPECT_FALSE(tabellenopenen(session_, c).rebuilt);
    session_.close_all();
    // Goes further than the flag: the index files themselves must be as they were before the
    // opening.
    EXPECT_TRUE(index_files(data_) == before);
}

// A damaged index file of any table opened at start is rebuilt, and the table opens.
class damaged_index : public shared_tables, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(damaged_index, is_rebuilt_and_the_table_opens)
{
    copy_sample();
    const std::string stem = GetParam();
    damage(data_ / (stem + ".cdx"));
    auto c = context();
    // levprijs is among the tables tried and is opened only with this switch on.
    c.levprijzen = true;

    ASSERT_NO_THROW(tabellenopenen(session_, c));

    EXPECT_TRUE(prompter_.questions.empty());
    // Through the index rebuild, which says so on the status bar.
    EXPECT_NE(std::find(prompter_.statuses.begin(), prompter_.statuses.end(), "Herstellen index"),
              prompter_.statuses.end());
    // The catalogue is the one table here whose alias differs from its file name.
    const std::string alias = stem == "cat2010" ? "cat" : stem;
    ASSERT_TRUE(session_.used(alias));
    session_.close_all();
    // Opens the table outside tabellenopenen, so a file that was only passed over and not mended
    // would show.
    EXPECT_NO_THROW(open(stem)) << "the index file of " << stem << " is still damaged";
}

// _element, _koppeling and calcsets are left out, as element_index and calcsets_index cover their
// damaged index files.
INSTANTIATE_TEST_SUITE_P(tables, damaged_index,
                         ::testing::Values("cat2010", "levprijs", "prijsidx", "ptari", "medew",
                                           "reken"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(shared_tables, damaged_local_copy_index_is_built_anew)
{
    copy_sample();
    auto c = context();
    c.localdata_elementen = "1";
    // The first opening makes the local copy that is damaged below.
    tabellenopenen(session_, c);
    session_.close_all();
    damage(temp_ / "_element.cdx");
    // Newer than the data folder's, so that it is not copied again.
    fs::last_write_time(temp_ / "_element.cdx",
                        fs::last_write_time(data_ / "_element.cdx") + std::chrono::hours(1));

    auto r = tabellenopenen(session_, c);

    EXPECT_TRUE(r.local_copy);
    // The damage must be mended in the temp folder itself; a fresh copy from the data folder would
    // hide whether that happens.
    EXPECT_FALSE(r.copied);
    EXPECT_EQ(path_of("tari"), (temp_ / "_element.dbf").string());
    EXPECT_EQ(text::lower(session_.get("tari").order()), "tari_n");
    session_.close_all();
    xbase::open_options ro;
    // Read-only, so that this check cannot mend the index on its own.
    ro.read_only = true;
    EXPECT_NO_THROW(xbase::table::open(temp_ / "_element.dbf", ro));
}

TEST(file_stamps, date_then_time_or_the_old_default)
{
    // A file that does not exist gives a fixed date without a time, and no error.
    EXPECT_EQ(tarnok::file_stamp("/no/such/file"), "20000101");
    std::string stamp = tarnok::file_stamp(SAMPLE_DATA_DIR "/index.dbf");
    // Eight characters of date, then hh:mm:ss, as in 2024030109:05:07: 8 + 8 = 16, with the colons
    // at positions 10 and 13. The size is asserted because the lines below index into the text.
    ASSERT_EQ(stamp.size(), 16u);
    EXPECT_EQ(stamp[10], ':');
    EXPECT_EQ(stamp[13], ':');
}

} // namespace
