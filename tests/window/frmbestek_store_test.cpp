// The document window on a document of the database store: its lock and backup in the
// data folder, from the open to the close.
#include "window_fixture.h"

#include "document/database_store.h"
#include "document/lock_file.h"
#include "tests/platform/odbc/private_odbc.h"

#include <gtest/gtest.h>

namespace {

using window_test::window_fixture;
namespace fs = std::filesystem;

class frmbestek_store : public window_fixture
{
protected:
    void SetUp() override
    {
        window_fixture::SetUp();
        // A data folder of the test's own: the stored documents' locks lie in it.
        data_ = own_data_folder("data");
        odbc_test::fresh_sqlite_source("sqlRAW");
        ASSERT_EQ(tarnok::store_source(data_), "sqlRAW");
        db_.emplace("sqlRAW");
        tarnok::make_store_tables(*db_);
    }
    void TearDown() override
    {
        db_.reset();
        window_fixture::TearDown();
    }

    // The document "Opslag" of the user, stored from a window on a file of that content.
    void store_opslag()
    {
        const fs::path doc = make_document("winkel");
        app_->doform("bestek1", {doc.string()});
        tarnok::frmbestek* w = active();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(tarnok::saveindatabase(*w, *db_, 31));
        db_->execute("insert into bstnames (owner, name, bestekcode) values (?, ?, ?)",
                     {std::string("ABCjan"), std::string("Opslag"), std::int64_t{31}});
        w->set_ischanged(false);
        ASSERT_TRUE(w->close());
    }

    fs::path data_;
    std::optional<odbc::connection> db_;
};

TEST_F(frmbestek_store, the_close_removes_the_lock_and_the_backup_it_wrote_in_the_data_folder)
{
    store_opslag();
    const fs::path lock = tarnok::lock_path(data_ / "Opslag.bst");
    const fs::path backup = data_ / "Opslag (Reservekopie).zpr";
    app_->doform("bestek1", {std::string("db:Opslag")});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(fs::exists(lock));
    w->set_ischanged(true);
    w->reservekopie();
    EXPECT_TRUE(fs::exists(backup));
    EXPECT_FALSE(fs::exists(fs::current_path() / "Opslag (Reservekopie).zpr"));
    w->set_ischanged(false);
    ASSERT_TRUE(w->close());
    EXPECT_FALSE(fs::exists(lock)) << "another user is not told the document is in use";
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_TRUE(temp_files().empty());

    EXPECT_FALSE(fs::exists(tarnok::lock_path(fs::current_path() / "Opslag.bst")));
}

} // namespace
