#include "app/rawglobals.h"
#include "app/tabellenopenen.h"
#include "app/xtest.h"
#include "datafolder_fixture.h"

#include "xbase/error.h"

#include "text/strings.h"

#include <chrono>

namespace {

using namespace datafolder_test;
using tarnok::tabellenopenen;

class shared_tables : public datafolder
{
protected:
    tarnok::tabellen_context context() const
    {
        tarnok::tabellen_context c;
        c.data_folder = data_;
        c.temp_folder = temp_;
        return c;
    }
    // The sample folder with element tables of the test's own making for the level
    // repair: set 0 holds W1 at level 01, W2 only at level 02, T1 at 00, T2 at 03.
    void make_elements()
    {
        copy_sample();
        const std::string element = "calcset N(6); nummer C(22); elementsoo C(2); nivo C(2)";
        make("_element", element,
             {{0, "W1", "01", "01"},
              {0, "W2", "02", "02"},
              {0, "T1", "00", "00"},
              {0, "T2", "03", "03"},
              {0, "E", " ", " "},
              {0, "F", "04", " "}});
        make("_koppeling",
             "calcset N(6) null; nivo C(2); wpakket C(22); tcalcset N(6) null; tnivo C(2); "
             "tarief C(22); elementsoo C(2)",
             {{0, " ", "W1", 0, " ", "T1"},
              {0, " ", "W2", 0, " ", "T2"},
              {0, " ", "W9", 0, " ", "T9"},
              {0, "02", "W2", 0, " ", "T1"}});
    }
    std::string path_of(const std::string& alias) { return session_.get(alias).path().string(); }
};

TEST_F(shared_tables, sample_folder_opens_under_fixed_aliases)
{
    copy_sample();
    auto r = tabellenopenen(session_, context());
    EXPECT_TRUE(r.v_isbestek);
    EXPECT_FALSE(r.local_copy);
    EXPECT_EQ(session_.get("cat").path().filename(), "cat2010.dbf");
    EXPECT_EQ(text::lower(session_.get("tari").order()), "tari_n");
    EXPECT_EQ(text::lower(session_.get("pm").order()), "pmn");
    EXPECT_EQ(text::lower(session_.get("prijsidx").order()), "nummer");
    EXPECT_EQ(text::lower(session_.get("ptari").order()), "ptari");
    EXPECT_EQ(text::lower(session_.get("medew").order()), "nummer");
    EXPECT_FALSE(session_.used("levprijs"));
    EXPECT_TRUE(prompter_.questions.empty());
    // The element tags can be sought on at once.
    xbase::table& tari = session_.get("tari");
    tari.go_top();
    std::string first = tari.key_value("tari_n").as_string();
    EXPECT_TRUE(tari.seek(value(first)));
}

TEST_F(shared_tables, levels_of_the_build_up_are_repaired)
{
    make_elements();
    tabellenopenen(session_, context());
    session_.close_all();
    auto nivo = column("_koppeling", "nivo");
    auto soo = column("_koppeling", "elementsoo");
    auto tnivo = column("_koppeling", "tnivo");
    ASSERT_EQ(nivo.size(), 4u);
    // W1 at level 01; W2 only at 02; W9 missing; a filled nivo is kept.
    EXPECT_EQ(nivo, (std::vector<value>{"01", "02", "00", "02"}));
    EXPECT_EQ(soo[0], value("01"));
    EXPECT_EQ(soo[1], value("02"));
    EXPECT_EQ(soo[2], value("00"));
    // T1 at 00; T2 only at 03; T9 missing; the row with a filled nivo gets its tnivo too.
    EXPECT_EQ(tnivo, (std::vector<value>{"00", "03", "00", "00"}));
    auto enivo = column("_element", "nivo");
    auto esoo = column("_element", "elementsoo");
    EXPECT_EQ(esoo[4], value("00"));
    EXPECT_EQ(enivo[4], value("00"));
    EXPECT_EQ(enivo[5], value("04"));
}

TEST_F(shared_tables, newest_catalogue_wins_and_none_switches_the_module_off)
{
    copy_sample();
    fs::rename(data_ / "cat2010.dbf", data_ / "cat2000.dbf");
    fs::rename(data_ / "cat2010.fpt", data_ / "cat2000.fpt");
    auto r = tabellenopenen(session_, context());
    EXPECT_EQ(session_.get("cat").path().filename(), "cat2000.dbf");
    session_.close_all();
    fs::copy_file(data_ / "cat2000.dbf", data_ / "cat2010.dbf");
    fs::copy_file(data_ / "cat2000.fpt", data_ / "cat2010.fpt");
    tabellenopenen(session_, context());
    EXPECT_EQ(session_.get("cat").path().filename(), "cat2010.dbf");
    session_.close_all();
    for (const char* f : {"cat2000.dbf", "cat2000.fpt", "cat2010.dbf", "cat2010.fpt"})
        fs::remove(data_ / f);
    r = tabellenopenen(session_, context());
    EXPECT_FALSE(r.v_isbestek);
    EXPECT_FALSE(session_.used("cat"));
}

TEST_F(shared_tables, switches_choose_the_optional_tables)
{
    copy_sample();
    make("registratieformulieren", "naam C(10)");
    auto c = context();
    c.levprijzen = true;
    c.isnacalculatie = c.isnacalculatie2 = false;
    auto r = tabellenopenen(session_, c);
    EXPECT_TRUE(r.isregistratie);
    EXPECT_EQ(text::lower(session_.get("levprijs").order()), "nummer");
    EXPECT_FALSE(session_.used("medew"));
}

TEST_F(shared_tables, missing_required_table_is_an_error)
{
    copy_sample();
    fs::remove(data_ / "ptari.dbf");
    try {
        tabellenopenen(session_, context());
        FAIL() << "expected an error";
    } catch (const xbase::error& e) {
        EXPECT_EQ(e.number(), xbase::err_file_not_found);
    }
}

TEST_F(shared_tables, local_copy_is_made_once_and_refreshed_when_older)
{
    copy_sample();
    auto c = context();
    c.localdata_elementen = "1";
    auto first = tabellenopenen(session_, c);
    EXPECT_TRUE(first.local_copy);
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
    fs::last_write_time(temp_ / "_element.dbf", later);
    EXPECT_FALSE(tabellenopenen(session_, c).copied);
    session_.close_all();
    fs::last_write_time(data_ / "_element.dbf", later + std::chrono::hours(1));
    EXPECT_TRUE(tabellenopenen(session_, c).copied);
}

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
    EXPECT_FALSE(fs::exists(temp_ / "_element.dbf"));
}

INSTANTIATE_TEST_SUITE_P(cases, no_local_copy,
                         ::testing::Values(no_copy_case{"administrator", true, "", "1"},
                                           no_copy_case{"document", false, "plan.bst", "1"},
                                           no_copy_case{"switch_off", false, "", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(shared_tables, opening_again_closes_tari_and_pm_itself)
{
    copy_sample();
    tabellenopenen(session_, context());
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
    fs::copy(SAMPLE_DATA_DIR, data, fs::copy_options::recursive);
    fs::remove(data / "cat2010.dbf");
    xbase::table::create(data / "registratieformulieren.dbf",
                         xbase::parse_field_list("naam C(10)"));
    {
        xbase::session store_session;
        tarnok::default_store_options o;
        o.start_folder = root_;
        tarnok::default_store store(store_session, o);
        tarnok::rawglobals_env env;
        env.store = &store;
        env.program_folder = root_;
        env.ini = [](std::string_view, std::string_view) { return std::string(); };
        env.ask_file = [](const tarnok::file_question&) { return fs::path(); };
        tarnok::rawglobals g("tester", env);
        ASSERT_EQ(g.datadirectory, data.string());
        g.issap = true;
        g.levprijzen = true;
        g.isbeheerder = true;
        auto sw = tarnok::xtest_switches_of(g);
        EXPECT_TRUE(sw.issap && sw.levprijzen && sw.isbeheerder);
        EXPECT_EQ(sw.iscalc, g.iscalc);

        tabellenopenen(session_, g);
        EXPECT_FALSE(g.v_isbestek);
        EXPECT_TRUE(g.isregistratie);
        EXPECT_TRUE(g.isregistratie2);
        EXPECT_TRUE(g.isarchidat);
        EXPECT_FALSE(g.localdata);
        EXPECT_EQ(path_of("tari"), (data / "_element.dbf").string());
        EXPECT_TRUE(session_.used("levprijs"));
    }
}

TEST(file_stamps, date_then_time_or_the_old_default)
{
    EXPECT_EQ(tarnok::file_stamp("/no/such/file"), "20000101");
    std::string stamp = tarnok::file_stamp(SAMPLE_DATA_DIR "/index.dbf");
    ASSERT_EQ(stamp.size(), 16u);
    EXPECT_EQ(stamp[10], ':');
    EXPECT_EQ(stamp[13], ':');
}

} // namespace
