/*
 * Runs the export and import of a settings store on real table files in a temporary folder. Every
 * test starts from one store with rows of three users; the tests export one user's rows to a table
 * with a memo file beside it, import under a chosen user name, and read the outcome back through
 * getkey or as raw rows. Failed calls are checked by comparing file bytes, and the last test forks
 * a process that writes to the table during imports.
 */
#include "settings_fixture.h"
#include "settings_store/settings_store.h"

#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using settings_test::temp_folder_test;
using tarnok::default_store;
using xbase::value;

std::string bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class exchange_test : public temp_folder_test
{
protected:
    void SetUp() override
    {
        temp_folder_test::SetUp();
        store_ = make();
        store_->setkey("ABCjan", "algemeen", "BestekDirectory", value("/jan/bestek"));
        store_->setkey("ABCjan", "algemeen", "Lang", value(std::string(60, 'x')));
        store_->setkey("ABCjan", "history", "Recent1", value("/jan/a.bst"));
        store_->setkey("ABCpiet", "algemeen", "BestekDirectory", value("/piet/bestek"));
        // Differs from ABCjan in case alone, so a match that ignores case would mix the rows of
        // two users.
        store_->setkey("abcjan", "algemeen", "Ander", value("ander geval"));
    }
    std::unique_ptr<default_store> make()
    {
        tarnok::default_store_options o;
        o.start_folder = root_;
        return std::make_unique<default_store>(session_, o);
    }
    // user|group|key=value of the rows as written.
    std::multiset<std::string> rows_of(const fs::path& table)
    {
        // A multiset keeps a row that was written twice visible; the count of exactly 1 in the
        // last test depends on it.
        std::multiset<std::string> out;
        // Deleting in an xbase table only marks the record, so marked rows still turn up here and
        // are passed over.
        for (const auto& r : raw_rows(table))
            if (!r.deleted)
                out.insert(text::rtrim(r.username) + "|" + text::rtrim(r.group) + "|" +
                           text::rtrim(r.key));
        return out;
    }

    // Declared before store_, so it is destroyed after the store that was built on it.
    xbase::session session_;
    std::unique_ptr<default_store> store_;
};

TEST_F(exchange_test, a_file_exported_by_one_user_lands_under_the_importer)
{
    const fs::path file = root_ / "Settings.RBF";
    ASSERT_TRUE(store_->export_settings("ABCjan", file));
    EXPECT_TRUE(fs::exists(root_ / "Settings.fpt")) << "the memo file beside it";
    EXPECT_EQ(rows_of(file),
              (std::multiset<std::string>{"ABCjan|algemeen|BestekDirectory",
                                          "ABCjan|algemeen|Lang", "ABCjan|history|Recent1"}));

    store_->setkey("ABCpiet", "algemeen", "Eigen", value("weg"));
    ASSERT_TRUE(store_->import_settings("ABCpiet", file)) << store_->errmessage();
    EXPECT_EQ(store_->getkey("ABCpiet", "algemeen", "BestekDirectory", value(), "C"),
              value("/jan/bestek"));
    EXPECT_EQ(store_->getkey("ABCpiet", "algemeen", "Lang", value(), "C"),
              value(std::string(60, 'x')));
    EXPECT_FALSE(store_->keyexist("ABCpiet", "algemeen", "Eigen")) << "replaced, not merged";
    // The rows in the file came from ABCjan, yet importing them for ABCpiet leaves ABCjan's own
    // rows in place.
    EXPECT_EQ(store_->getkey("ABCjan", "algemeen", "BestekDirectory", value(), "C"),
              value("/jan/bestek"));
    EXPECT_EQ(store_->getusers(), (std::vector<std::string>{"ABCjan", "ABCpiet", "abcjan"}));
    EXPECT_EQ(store_->getkey("abcjan", "algemeen", "Ander", value(), "C"), value("ander geval"));
}

TEST_F(exchange_test, the_rows_of_several_users_all_go_to_the_importer)
{
    const fs::path file = root_ / "twee.RBF";
    {
        // A separate session and folder keep these rows out of the table of store_.
        xbase::session s;
        tarnok::default_store_options o;
        o.start_folder = root_ / "elders";
        fs::create_directories(o.start_folder);
        default_store other(s, o);
        other.setkey("XYZa", "algemeen", "Een", value(1.0));
        other.setkey("XYZb", "algemeen", "Twee", value(2.0));
        ASSERT_TRUE(other.export_settings("XYZa", root_ / "a.RBF"));
        // Importing XYZa's own export replaces that user's rows by their copy and leaves XYZb's,
        // so the table still holds a key of each.
        ASSERT_TRUE(other.import_settings("XYZa", root_ / "a.RBF"));
        // Rows of a and b in one table: the store's own file serves.
        fs::copy_file(other.cdefaulttable(), file);
        // The memo file must take the base name of the copied table, or the import would refuse it
        // as it does zondermemo.RBF below.
        fs::copy_file(fs::path(other.cdefaulttable()).replace_extension(".fpt"),
                      root_ / "twee.fpt");
    }
    ASSERT_TRUE(store_->import_settings("ABCpiet", file)) << store_->errmessage();
    EXPECT_EQ(store_->getkey("ABCpiet", "algemeen", "Een", value(), "N"), value(1.0));
    EXPECT_EQ(store_->getkey("ABCpiet", "algemeen", "Twee", value(), "N"), value(2.0));
    EXPECT_FALSE(store_->keyexist("ABCpiet", "algemeen", "BestekDirectory"));
}

TEST_F(exchange_test, a_file_that_is_no_table_leaves_the_settings_as_they_were)
{
    const fs::path good = root_ / "goed.RBF";
    ASSERT_TRUE(store_->export_settings("ABCjan", good));
    const fs::path no_memo = root_ / "zondermemo.RBF";
    fs::copy_file(good, no_memo);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // import reads it.
    std::ofstream(root_ / "tekst.RBF") << "dit is geen tabel";
    const std::string before = bytes(store_->cdefaulttable());
    for (const fs::path& f : {no_memo, root_ / "tekst.RBF", root_ / "ontbreekt.RBF"}) {
        EXPECT_FALSE(store_->import_settings("ABCpiet", f)) << f;
        EXPECT_FALSE(store_->errmessage().empty()) << f;
        EXPECT_EQ(bytes(store_->cdefaulttable()), before) << f;
    }
}

TEST_F(exchange_test, an_export_that_cannot_be_written_leaves_nothing_behind)
{
    // A regular file used as a folder: no path below it can be created, whatever the user's
    // rights.
    std::ofstream(root_ / "bezet") << "";
    EXPECT_FALSE(store_->export_settings("ABCjan", root_ / "bezet" / "Settings.RBF"));
    const fs::path file = root_ / "Settings.RBF";
    ASSERT_TRUE(store_->export_settings("ABCpiet", file));
    const std::string first = bytes(file);
    // A directory where the memo file must go: the export fails, the old file stays.
    fs::remove(root_ / "Settings.fpt");
    // With something inside it, the directory can't be removed by a plain delete or replaced by a
    // rename.
    fs::create_directories(root_ / "Settings.fpt" / "x");
    EXPECT_FALSE(store_->export_settings("ABCjan", file));
    EXPECT_EQ(bytes(file), first);
    for (const auto& e : fs::directory_iterator(root_))
        EXPECT_FALSE(e.path().filename().string().starts_with("~")) << e.path();
}

// B writes from another process while A imports: every row of B stays.
TEST_F(exchange_test, an_import_loses_no_row_another_process_writes_meanwhile)
{
    const fs::path file = root_ / "Settings.RBF";
    ASSERT_TRUE(store_->export_settings("ABCjan", file));
    constexpr int rows = 80;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Failures are counted and passed on as exit status, because a gtest failure recorded in
        // the child never reaches the parent.
        int failures = 0;
        {
            // The child opens its own session, since file descriptors inherited through fork share
            // their offset with the parent. The block closes it before _exit, which runs no
            // destructors.
            xbase::session s;
            tarnok::default_store_options o;
            o.start_folder = root_;
            default_store b(s, o);
            for (int i = 0; i < rows; ++i)
                if (!b.setkey("ABCpiet", "algemeen", "k" + std::to_string(i), value(double(i))))
                    ++failures;
        }
        ::_exit(failures == 0 ? 0 : 1);
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(store_->import_settings("ABCjan", file)) << store_->errmessage();
    int status = 0;
    // Waiting first guarantees that the child has finished its 80 writes before the rows are read
    // back.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int i = 0; i < rows; ++i)
        EXPECT_EQ(store_->getkey("ABCpiet", "algemeen", "k" + std::to_string(i), value(), "N"),
                  value(double(i)))
            << i;
    // Twenty imports of the same file still leave one row, so each import removed what the
    // previous one wrote.
    EXPECT_EQ(rows_of(store_->cdefaulttable()).count("ABCjan|algemeen|BestekDirectory"), 1u);
}

} // namespace
