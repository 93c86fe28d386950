/*
 * Checks the clean-up of four temp tables that have fixed names, through one test body per rule
 * that runs for each table's own delete function. Their paths are variables outside the fixture,
 * which SetUp saves and points at the test's temp folder and TearDown restores. Each test lays
 * tables with memo and index files there, calls a delete function with or without a session, and
 * looks at which files are left.
 */
#include "../datafolder_fixture.h"
#include "app/datafolder/temp_tables.h"

#include <array>
#include <fstream>

namespace {

using namespace datafolder_test;

// A table's fixed name with the function that deletes it; the four functions share one signature,
// so a plain pointer is enough.
struct temp_table_case
{
    const char* name;
    void (*del)(xbase::session*);
};

class temp_tables : public datafolder, public ::testing::WithParamInterface<temp_table_case>
{
protected:
    // The old paths are saved before set_temp_table_paths replaces them, in the same sequence in
    // which TearDown puts them back.
    void SetUp() override
    {
        datafolder::SetUp();
        saved_ = {tarnok::_rawtemp, tarnok::_rawcopytemp, tarnok::_rawcopytemp2,
                  tarnok::_rawreport};
        tarnok::set_temp_table_paths(temp_.string());
    }
    void TearDown() override
    {
        tarnok::_rawtemp = saved_[0];
        tarnok::_rawcopytemp = saved_[1];
        tarnok::_rawcopytemp2 = saved_[2];
        tarnok::_rawreport = saved_[3];
        datafolder::TearDown();
    }

    // The table of that fixed name with its memo and index files; what it holds does not
    // matter to the clean-up, so a row of the engine's own fills its memo file.
    void make_temp_table(const std::string& name)
    {
        const fs::path file = temp_ / (name + ".dbf");
        xbase::table::create(file, xbase::parse_field_list("a C(4); m M"));
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        auto t = xbase::table::open(file, o);
        t->append_blank();
        t->set("m", "memo");
        t->flush();
        t->add_tag({"a", "a"});
    }
    // True only if all three files are there, or all three are gone. A half-deleted table
    // therefore fails either question.
    bool files_of(const std::string& name, bool present) const
    {
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            if (fs::exists(temp_ / (name + ext)) != present) return false;
        return true;
    }

    std::array<std::string, 4> saved_;
};

TEST_F(temp_tables, paths_are_the_temp_folder_and_the_fixed_names)
{
    EXPECT_EQ(tarnok::_rawtemp, (temp_ / "_rawtemp").string());
    EXPECT_EQ(tarnok::_rawcopytemp, (temp_ / "_rawcopytemp").string());
    EXPECT_EQ(tarnok::_rawcopytemp2, (temp_ / "_rawcopytemp2").string());
    EXPECT_EQ(tarnok::_rawreport, (temp_ / "_rawreport").string());
}

TEST_P(temp_tables, deletes_its_own_three_files_only)
{
    const char* names[] = {"_rawtemp", "_rawcopytemp", "_rawcopytemp2", "_rawreport"};
    for (const char* name : names)
        make_temp_table(name);

    // A null session means that there is no open table to close, only files to delete.
    GetParam().del(nullptr);

    // The other three tables must still be complete. Deleting _rawcopytemp, for example, may not
    // touch _rawcopytemp2, whose name begins the same.
    for (const char* name : names)
        EXPECT_TRUE(files_of(name, name != std::string(GetParam().name))) << name;
}

TEST_P(temp_tables, missing_files_are_no_error)
{
    EXPECT_NO_THROW(GetParam().del(nullptr));
    // A second call finds nothing to delete either.
    make_temp_table(GetParam().name);
    GetParam().del(nullptr);
    EXPECT_NO_THROW(GetParam().del(nullptr));
    EXPECT_TRUE(files_of(GetParam().name, false));
}

// The table is open under its fixed name, so it has to be closed before its files can go. The
// table "keep" shows that the rest of the session is left alone.
TEST_P(temp_tables, closes_the_table_in_the_program_session)
{
    xbase::session session;
    make_temp_table(GetParam().name);
    make("keep", "a C(4)");
    session.open(temp_ / (std::string(GetParam().name) + ".dbf"), GetParam().name);
    session.open(data_ / "keep.dbf", "keep");

    GetParam().del(&session);

    EXPECT_FALSE(session.used(GetParam().name));
    EXPECT_TRUE(session.used("keep"));
    EXPECT_TRUE(files_of(GetParam().name, false));
}

INSTANTIATE_TEST_SUITE_P(fixed, temp_tables,
                         ::testing::Values(temp_table_case{"_rawtemp", tarnok::delrawtemp},
                                           temp_table_case{"_rawcopytemp", tarnok::delrawcopytemp},
                                           temp_table_case{"_rawcopytemp2",
                                                           tarnok::delrawcopytemp2},
                                           temp_table_case{"_rawreport", tarnok::delrawreport}));

// With an empty path, adding the extension gives just ".dbf", a file in the current folder. The
// test moves to temp_ and puts such a file there as bait.
TEST_F(temp_tables, before_the_paths_are_set_no_file_is_deleted)
{
    tarnok::_rawtemp.clear();
    const fs::path here = fs::current_path();
    fs::current_path(temp_);
    std::ofstream(temp_ / ".dbf") << "x";
    tarnok::delrawtemp(nullptr);
    EXPECT_TRUE(fs::exists(temp_ / ".dbf"));
    fs::current_path(here);
}

} // namespace
