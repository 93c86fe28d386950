/*
 * Checks the settings store end to end: a default_store is built over a temporary program folder,
 * written and read through setkey and getkey, and then compared with the rows that raw_rows reads
 * straight from settings.dbf. The store_test cases written with TEST_P run twice, with the
 * parameter passed on as geenindex. The finding_test cases cover how the store picks, creates,
 * converts or remembers its table, and what two processes writing together leave behind. Stores
 * from make share the fixture's session_, so session_.close_all() also closes the table under a
 * store that is still alive.
 */
#include "settings_fixture.h"
#include "settings_store/settings_store.h"

#include "platform/crypto/protect.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using settings_test::temp_folder_test;
using tarnok::default_store;
using tarnok::default_store_options;
using xbase::value;

// GetParam has a value only inside TEST_P. Tests written with TEST_F on this fixture or a derived
// one must pass geenindex themselves or take the default, false.
class store_test : public temp_folder_test, public ::testing::WithParamInterface<bool>
{
protected:
    // The options hold a callback that captures this, so they must not outlive the fixture.
    default_store_options options(bool geenindex = false)
    {
        default_store_options o;
        o.start_folder = root_;
        o.geenindex = geenindex;
        // The title is recorded before answering, so asked_ shows both whether and how often the
        // store asked. answer_ is read at the moment of the question, so a test may set it at any
        // time before building the store; left alone it is an empty path, which counts as a
        // refusal.
        o.ask_file = [this](const tarnok::file_question& q) {
            asked_.push_back(q.title);
            return answer_;
        };
        return o;
    }
    std::unique_ptr<default_store> make(bool geenindex = false)
    {
        return std::make_unique<default_store>(session_, options(geenindex));
    }
    // settings.dbf made by the store, in the first place it looks.
    void make_table_in(const fs::path& folder)
    {
        fs::create_directories(folder);
        xbase::table::create(
            folder / "settings.dbf",
            xbase::parse_field_list("datum D; username C(24); group C(20); key C(40); "
                                    "waardekort C(24); waardelang M; type C(1)"));
    }
    // Gives the path held in init.dbf's first row. The field has a fixed width, so its padding is
    // trimmed before comparing.
    std::string remembered()
    {
        auto t = xbase::table::open(root_ / "init.dbf");
        t->go_top();
        return text::rtrim(t->get("default").as_string());
    }

    xbase::session session_;
    std::vector<std::string> asked_;
    fs::path answer_;
};

// Every value kind through its type letter, with and without the index.
TEST_P(store_test, values_come_back_by_their_type_letter)
{
    auto store = make(GetParam());
    // The two lengths sit on either side of a limit: 19 characters stay in waardekort, 20 go to
    // the memo waardelang, although waardekort is 24 wide. The differing last character of text20
    // would show a value cut off by one.
    const std::string text19(19, 'a'), text20 = std::string(19, 'b') + "c";
    const auto day = text::date::from_ymd(2012, 10, 1);
    ASSERT_TRUE(store->setkey("ABCjan", "algemeen", "t19", value(text19)));
    // 23 characters with the blanks, but both the value read back and the stored memo are the 20
    // without them: trailing blanks are dropped on writing.
    ASSERT_TRUE(store->setkey("ABCjan", "algemeen", "t20", value(text20 + "   ")));
    ASSERT_TRUE(store->setkey("ABCjan", "algemeen", "num", value(12.5)));
    ASSERT_TRUE(store->setkey("ABCjan", "algemeen", "zero", value(0.0)));
    ASSERT_TRUE(store->setkey("ABCjan", "algemeen", "day", value(day)));
    ASSERT_TRUE(store->setkey("ABCjan", "algemeen", "yes", value(true)));
    ASSERT_TRUE(store->setkey("ABCjan", "algemeen", "no", value(false)));
    // The empty fourth argument stores a blank type letter, so the text is only interpreted when
    // read, by the letter the reader passes.
    ASSERT_TRUE(store->setkey("ABCjan", "algemeen", "conv1", value("1"), ""));
    ASSERT_TRUE(store->setkey("ABCjan", "algemeen", "convT", value("T"), ""));

    struct read_case
    {
        const char* key;
        const char* type;
        value expected;
    };
    // A stored letter must match the one asked for, otherwise the reader gets the empty value of
    // the type asked for: "num" holds N, so reading it as C gives "". A number read as L is the
    // exception: 12.5 gives true and 0.0 gives false.
    const std::vector<read_case> cases = {
        {"t19", "C", value(text19)},
        {"t20", "C", value(text20)},
        {"num", "N", value(12.5)},
        {"num", "L", value(true)},
        {"zero", "L", value(false)},
        {"day", "D", value(day)},
        {"yes", "L", value(true)},
        {"no", "L", value(false)},
        {"t19", "N", value(0.0)}, // no conversion from text to number
        {"t19", "c", value("")},  // a lower-case letter never matches
        {"num", "C", value("")},
        {"day", "N", value(0.0)},
        {"yes", "D", value(text::date())},
        {"conv1", "N", value(1.0)}, // no stored letter: the reader's decides
        {"conv1", "C", value("1")},
        {"conv1", "L", value(false)},
        {"convT", "L", value(true)},
        {"T19", "C", value(text19)}, // keys ignore letter case
        {"missing", "C", value("")},
        {"missing", "N", value(0.0)},
    };
    // User and group are spelled in another case than they were written in. The default passed is
    // a logical, so an expected "" or 0.0 cannot be that default handed back.
    for (const auto& c : cases)
        EXPECT_EQ(store->getkey("abcJAN", "ALGEMEEN", c.key, value(false), c.type), c.expected)
            << c.key << " as " << c.type;

    // A missing key returns the default only when its type fits the letter: 7.0 fits N and comes
    // back, while the text "x" does not and gives 0.0.
    EXPECT_EQ(store->getkey("ABCjan", "algemeen", "missing", value(7.0), "N"), value(7.0));
    EXPECT_EQ(store->getkey("ABCjan", "algemeen", "missing", value("x"), "N"), value(0.0));
    // With neither a stored letter nor one from the reader there is no type to convert to, so the
    // result is null and errmessage tells why.
    EXPECT_TRUE(store->getkey("ABCjan", "algemeen", "conv1", value(false), "").is_null());
    EXPECT_EQ(store->errmessage(), "fout in getkey, type onbekend");

    // Read from the file itself, so padding and the choice of field are visible, which getkey
    // hides. The map is keyed by the spelling used at writing, and unlike getkey it does
    // distinguish letter case.
    std::map<std::string, settings_test::temp_folder_test::raw_row> by_key;
    for (const auto& r : raw_rows(store->cdefaulttable()))
        by_key[text::rtrim(r.key)] = r;
    EXPECT_EQ(by_key["t19"].waardekort, text::padr(text19, 24));
    EXPECT_EQ(by_key["t19"].waardelang, "");
    EXPECT_EQ(text::rtrim(by_key["t20"].waardekort), "");
    EXPECT_EQ(by_key["t20"].waardelang, text20);
    // Numbers are stored as text, right-aligned in 15 positions with four decimals: eight blanks
    // and "12.5000", then padded to the field's 24.
    EXPECT_EQ(by_key["num"].waardekort, text::padr("        12.5000", 24));
    EXPECT_EQ(by_key["num"].type, "N");
    // Day first, then month: 1 October 2012.
    EXPECT_EQ(text::rtrim(by_key["day"].waardekort), "01-10-2012");
    EXPECT_EQ(text::rtrim(by_key["yes"].waardekort), "T");
    EXPECT_EQ(by_key["conv1"].type, " ");
}

TEST_P(store_test, a_write_replaces_the_row_of_the_same_user_group_and_key)
{
    auto store = make(GetParam());
    ASSERT_TRUE(store->setkey("ABCjan", "algemeen", "IsAutoOpslaan", value(true)));
    ASSERT_TRUE(store->setkey("abcjan", "Algemeen", "isautoopslaan", value(false)));
    EXPECT_EQ(store->getkey("ABCJAN", "algemeen", "ISAUTOOPSLAAN", value(true), "L"),
              value(false));
    // raw_rows returns deleted rows too, so a count of one means the second write reused the row
    // instead of deleting it and appending another.
    const auto rows = raw_rows(store->cdefaulttable());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(text::rtrim(rows[0].key), "IsAutoOpslaan"); // the case of the first write
}

TEST_P(store_test, refused_writes_leave_the_table_alone)
{
    auto store = make(GetParam());
    // One character more than the key field C(40) holds. Such a key is refused, not cut off, and
    // the message names it; the 40-character key further down just fits.
    const std::string long_key(41, 'k');
    EXPECT_FALSE(store->setkey("ABCjan", "algemeen", long_key, value("x")));
    EXPECT_NE(store->errmessage().find(long_key), std::string::npos);
    // A null value has no type letter to be stored under; the datetime below is refused as well.
    EXPECT_FALSE(store->setkey("ABCjan", "algemeen", "nothing", value()));
    EXPECT_EQ(store->errmessage(), "fout in preparevalues");
    EXPECT_FALSE(store->setkey("ABCjan", "algemeen", "stamp", value(text::datetime::now())));
    EXPECT_FALSE(store->setkeyall("algemeen", long_key, value(1.0)));
    EXPECT_TRUE(raw_rows(store->cdefaulttable()).empty());
    EXPECT_TRUE(store->setkey("ABCjan", "algemeen", std::string(40, 'k'), value("x")));
    EXPECT_EQ(store->getkey("ABCjan", "algemeen", std::string(40, 'k'), value(""), "C"),
              value("x"));
}

TEST_P(store_test, users_are_listed_written_for_and_deleted)
{
    auto store = make(GetParam());
    // Written out of alphabetical order, so the sorted list from getusers cannot simply be the
    // order of the rows.
    for (const char* user : {"ABCpiet", "ABCjan", "ABCanna"})
        ASSERT_TRUE(store->setkey(user, "algemeen", "Username", value(user)));
    // A second row for ABCjan, in another group: getusers must still list that user once.
    ASSERT_TRUE(store->setkey("ABCjan", "scherm", "_screen", value("0,0,600,800")));
    EXPECT_EQ(store->getusers(), (std::vector<std::string>{"ABCanna", "ABCjan", "ABCpiet"}));

    // setkeyall writes one row for each user already in the table. That makes 3 Username rows, 1
    // _screen row and 3 new ones, the 7 counted below; ABCnieuw has no rows and so gets none.
    ASSERT_TRUE(store->setkeyall("algemeen", "AutoOpslaanTijd", value(20.0)));
    for (const char* user : {"ABCpiet", "ABCjan", "ABCanna"})
        EXPECT_EQ(store->getkey(user, "algemeen", "AutoOpslaanTijd", value(15.0), "N"),
                  value(20.0));
    EXPECT_FALSE(store->keyexist("ABCnieuw", "algemeen", "AutoOpslaanTijd"));
    EXPECT_EQ(raw_rows(store->cdefaulttable()).size(), 7u);

    EXPECT_TRUE(store->deletekey("abcjan", "ALGEMEEN", "autoopslaantijd"));
    EXPECT_FALSE(store->keyexist("ABCjan", "algemeen", "AutoOpslaanTijd"));
    EXPECT_TRUE(store->keyexist("ABCpiet", "algemeen", "AutoOpslaanTijd"));

    store->deleteuser("abcpiet"); // another letter case: nothing
    EXPECT_TRUE(store->keyexist("ABCpiet", "algemeen", "Username"));
    // Trailing blanks in the name are ignored, though letter case is not, unlike in deletekey
    // above.
    store->deleteuser("ABCpiet  ");
    EXPECT_FALSE(store->keyexist("ABCpiet", "algemeen", "Username"));
    EXPECT_FALSE(store->keyexist("ABCpiet", "algemeen", "AutoOpslaanTijd"));
    EXPECT_EQ(store->getusers(), (std::vector<std::string>{"ABCanna", "ABCjan"}));
}

TEST_P(store_test, passwords_are_never_stored_in_the_clear)
{
    auto store = make(GetParam());
    ASSERT_TRUE(store->setkey("ABCjan", "algemeen", "proxypassword", value("geheim")));
    // Reaches ABCjan because the write before it made that user known to the table.
    ASSERT_TRUE(store->setkeyall("algemeen", "VISIpassword", value("ook geheim")));
    for (const auto& r : raw_rows(store->cdefaulttable())) {
        // Both value fields are searched together, so the clear text may not turn up in either.
        // The protected form is expected in waardelang, even for a value as short as "geheim".
        EXPECT_EQ((r.waardekort + r.waardelang).find("geheim"), std::string::npos);
        EXPECT_TRUE(crypto::is_protected(r.waardelang)) << r.key;
    }
    EXPECT_EQ(store->getkey("ABCjan", "algemeen", "PROXYPASSWORD", value(""), "C"),
              value("geheim"));
    EXPECT_EQ(store->getkey("ABCjan", "algemeen", "visipassword", value(""), "C"),
              value("ook geheim"));

    // A clear value of an earlier installation is read, and rewritten protected.
    {
        // Appended through a table handle of its own, past setkey, which would have protected the
        // value. The block closes that handle before the store reads.
        auto t = xbase::table::open(store->cdefaulttable());
        t->append_blank();
        t->set("username", value("ABCjan"));
        t->set("group", value("algemeen"));
        t->set("key", value("bolpassword"));
        t->set("waardekort", value("oud"));
        t->set("type", value("C"));
    }
    // Makes the store open the table afresh for the next read, after the row was added outside its
    // session.
    session_.close_all();
    EXPECT_EQ(store->getkey("ABCjan", "algemeen", "bolpassword", value(""), "C"), value("oud"));
    for (const auto& r : raw_rows(store->cdefaulttable())) {
        if (text::rtrim(r.key) == "bolpassword" && !r.deleted) {
            EXPECT_TRUE(crypto::is_protected(r.waardelang));
        }
    }
    // The first read replaced the clear value, so this one has to get the same text out of the
    // protected form.
    EXPECT_EQ(store->getkey("ABCjan", "algemeen", "bolpassword", value(""), "C"), value("oud"));

    // Another key (another user or machine): the password is to be typed again.
    fs::remove_all(root_ / "config");
    // The fixture points XDG_CONFIG_HOME at the removed folder, so the key went with it. A value
    // that can no longer be decrypted reads as empty text instead of failing or showing its stored
    // form.
    EXPECT_EQ(store->getkey("ABCjan", "algemeen", "proxypassword", value(""), "C"), value(""));
}

TEST_P(store_test, the_table_is_opened_again_after_all_tables_were_closed)
{
    auto store = make(GetParam());
    // A second alias on the table the store made in rawdata. Opening it selects it, and setkey
    // must leave that selection as it found it, because other code in the same session relies on
    // its current table.
    session_.open(root_ / "rawdata" / "settings.dbf", "other");
    ASSERT_TRUE(store->setkey("ABCjan", "algemeen", "a", value(1.0)));
    EXPECT_EQ(session_.selected_alias(), "other");
    session_.close_all();
    EXPECT_EQ(store->getkey("ABCjan", "algemeen", "a", value(0.0), "N"), value(1.0));
    EXPECT_TRUE(session_.used("settings"));
}

// The last argument names the two runs: "ugk" with the index, "geenindex" without.
INSTANTIATE_TEST_SUITE_P(index, store_test, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "geenindex" : "ugk"; });

// Takes over the helpers of store_test but is used with TEST_F, so these tests run once, with the
// index.
class finding_test : public store_test
{
};

TEST_F(finding_test, the_first_place_that_holds_settings_dbf_wins)
{
    struct place_case
    {
        std::vector<std::string> folders; // relative to the program folder
        bool zoekpaden;                   // INI [zoekpaden] default names "elders"
        std::string remembered;           // init.dbf's path, relative; empty: no init.dbf
        std::string expected;
    };
    // Together the cases fix the search order: the zoekpaden folder, rawdata, the program folder,
    // then the path in init.dbf. In the fourth, for example, both "." and "gedeeld" hold a table
    // and init.dbf names the latter, yet "." wins.
    const std::vector<place_case> cases = {
        {{"elders", "rawdata", "."}, true, "", "elders"},
        {{"rawdata", "."}, true, "", "rawdata"}, // zoekpaden without the file
        {{"elders", "rawdata", "."}, false, "", "rawdata"},
        {{".", "gedeeld"}, false, "gedeeld/settings.dbf", "."},
        {{"gedeeld"}, false, "gedeeld/settings.dbf", "gedeeld"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Also removes the temporary folder itself; creating "elders" brings it back, so each case
        // starts without tables of the one before.
        fs::remove_all(root_);
        fs::create_directories(root_ / "elders");
        for (const auto& f : c.folders)
            make_table_in(root_ / f);
        if (!c.remembered.empty()) {
            // Hand-made: init.dbf comes with an installation; the program only reads it.
            xbase::table::create(root_ / "init.dbf", xbase::parse_field_list("default C(254)"));
            auto t = xbase::table::open(root_ / "init.dbf");
            t->append_blank();
            t->set("default", value((root_ / c.remembered).string()));
        }
        auto o = options();
        if (c.zoekpaden) o.zoekpaden_default = root_ / "elders";
        {
            // A session per case, declared before the store so that it outlives it, and gone
            // before the next case deletes the folder.
            xbase::session s;
            default_store store(s, o);
            // For the "." case the joined path contains "/./", which has to be normalised before
            // it equals the store's path.
            EXPECT_EQ(store.cdefaulttable(),
                      (root_ / c.expected / "settings.dbf").lexically_normal());
            EXPECT_TRUE(s.used("settings"));
        }
        // Not cleared between cases, so a question asked in an earlier one would show here too.
        EXPECT_TRUE(asked_.empty());
        // The first three cases put no init.dbf there, so in those it was made while the store was
        // being built.
        EXPECT_TRUE(fs::exists(root_ / "init.dbf"));
    }
}

TEST_F(finding_test, nothing_found_asks_and_a_refused_answer_makes_a_new_table_in_rawdata)
{
    // Two ways of getting no usable answer: an empty path, and a path to a file that does not
    // exist and is not called settings.dbf.
    for (const fs::path& answer : {fs::path(), root_ / "elders" / "ander.dbf"}) {
        // The first pass leaves a table and an init.dbf behind. Either would be found in the
        // second pass, and the question would not be asked.
        fs::remove_all(root_ / "rawdata");
        fs::remove(root_ / "init.dbf");
        asked_.clear();
        answer_ = answer;
        {
            auto store = make();
            EXPECT_EQ(store->cdefaulttable(), root_ / "rawdata" / "settings.dbf");
            EXPECT_TRUE(store->setkey("ABCjan", "algemeen", "Username", value("ABCjan")));
        }
        EXPECT_EQ(asked_,
                  std::vector<std::string>{"Waar is het bestand 'Settings.dbf' of 'Default.dbf'"});
        EXPECT_EQ(remembered(), (root_ / "rawdata" / "settings.dbf").string());
    }
}

TEST_F(finding_test, a_chosen_settings_dbf_is_used_and_remembered)
{
    make_table_in(root_ / "net");
    // Spelled differently from the file on disk. The store must arrive at the real name,
    // settings.dbf, since on a case-sensitive file system the chosen spelling does not exist.
    answer_ = root_ / "net" / "Settings.DBF";
    {
        auto store = make();
        EXPECT_EQ(store->cdefaulttable(), root_ / "net" / "settings.dbf");
    }
    EXPECT_EQ(remembered(), (root_ / "net" / "settings.dbf").string());
    asked_.clear();
    auto again = make(); // found through init.dbf now
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(again->cdefaulttable(), root_ / "net" / "settings.dbf");
}

TEST_F(finding_test, an_older_default_dbf_is_converted)
{
    fs::create_directories(root_ / "rawdata");
    // Hand-made: the layout of an older version's Default.dbf, which this one only converts.
    const fs::path old = root_ / "rawdata" / "Default.dbf";
    xbase::table::create(
        old, xbase::parse_field_list("user C(24); zp_bestand M; zp_window M; zp_bst M"));
    {
        auto t = xbase::table::open(old);
        t->append_blank();
        t->set("user", value("ABCjan"));
        // Each "name=value" line becomes a row in group algemeen, with blanks around the sign
        // dropped. The value ends at a second "=", so "/data/bestek=oud" gives "/data/bestek". The
        // lines without a value or without a sign give no row.
        t->set("zp_bestand", value("IsAutoOpslaan = T\r\nAutoOpslaanTijd=20\r\n"
                                   "BestekDirectory=/data/bestek=oud\r\ngeenwaarde=\r\n"
                                   "zonder teken\r\n"));
        t->set("zp_window", value("_screen=0,0,600,800\r\n"));
        t->set("zp_bst", value("/data/a.bst\r\n\r\n/data/c.bst"));
        t->append_blank();
        t->set("user", value("ABCpiet"));
        t->set("zp_bestand", value("VerkennerFontSize=9"));
    }
    auto store = make();
    EXPECT_EQ(store->cdefaulttable(), root_ / "rawdata" / "settings.dbf");
    EXPECT_EQ(remembered(), store->cdefaulttable().string());

    struct row_case
    {
        const char* user;
        const char* group;
        const char* key;
        const char* type;
        value expected;
    };
    // Converted values are read with different letters although the old memos held only text, so
    // "20" must come back as the number 20 and "T" as true.
    const std::vector<row_case> cases = {
        {"ABCjan", "algemeen", "IsAutoOpslaan", "L", value(true)},
        {"ABCjan", "algemeen", "AutoOpslaanTijd", "N", value(20.0)},
        {"ABCjan", "algemeen", "BestekDirectory", "C", value("/data/bestek")},
        {"ABCjan", "scherm", "_screen", "C", value("0,0,600,800")},
        {"ABCjan", "history", "Recent1", "C", value("/data/a.bst")},
        {"ABCjan", "history", "Recent3", "C", value("/data/c.bst")},
        {"ABCpiet", "algemeen", "VerkennerFontSize", "N", value(9.0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store->getkey(c.user, c.group, c.key, value(false), c.type), c.expected)
            << c.key;
    EXPECT_FALSE(store->keyexist("ABCjan", "history", "Recent2"));
    EXPECT_FALSE(store->keyexist("ABCjan", "algemeen", "geenwaarde"));
    // One row per case and no more, which rules out stray rows from the skipped lines.
    EXPECT_EQ(raw_rows(store->cdefaulttable()).size(), cases.size());
}

// Two workstations write at once, each its own user's rows: none may be lost.
TEST_F(finding_test, two_processes_write_at_once_without_losing_a_row)
{
    // Made before the fork, so both children find the same file and neither has to ask or create
    // one.
    make_table_in(root_ / "rawdata");
    constexpr int per_process = 60;
    std::vector<pid_t> children;
    for (const char* user : {"ABCjan", "ABCpiet"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit, which runs no destructors of the parent's objects;
        // otherwise it would remove the temporary folder while the other process is still writing.
        if (pid == 0) {
            int failures = 0;
            {
                // A session of the child's own, not the inherited session_. The inner block closes
                // store and session before _exit, which would skip their destructors.
                xbase::session s;
                default_store store(s, options());
                for (int i = 0; i < per_process; ++i) {
                    const std::string key = "k" + std::to_string(i);
                    if (!store.setkey(user, "algemeen", key, value(double(i)))) ++failures;
                    // Every third key, 20 of the 60, is written again with a text of 34
                    // characters. That is long enough for the memo, so both processes also extend
                    // the memo file and change the type of an existing row.
                    if (i % 3 == 0 && !store.setkey(user, "algemeen", key,
                                                    value("lang genoeg om "
                                                          "in de memo "
                                                          "te staan")))
                        ++failures;
                }
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    // Both children must have ended before the table is read, and a failed setkey reaches this
    // process only through the exit status.
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto store = make();
    for (const char* user : {"ABCjan", "ABCpiet"}) {
        for (int i = 0; i < per_process; ++i) {
            const std::string key = "k" + std::to_string(i);
            if (i % 3 == 0) {
                EXPECT_EQ(store->getkey(user, "algemeen", key, value(false), "C"),
                          value("lang genoeg om in de memo te staan"))
                    << user << key;
            } else {
                EXPECT_EQ(store->getkey(user, "algemeen", key, value(false), "N"),
                          value(double(i)))
                    << user << key;
            }
        }
    }
    // 120 rows: the second writes replaced rows, and no row was doubled or lost.
    EXPECT_EQ(raw_rows(store->cdefaulttable()).size(), 2u * per_process);
}

} // namespace

namespace {

// The tag ugk lives in settings.cdx like every other tag: made once, found at each open,
// made again when the file is damaged.
TEST_F(store_test, the_ugk_tag_lives_in_the_index_file)
{
    // This table comes without the tag; building the store has to add it.
    make_table_in(root_ / "rawdata");
    const fs::path table = root_ / "rawdata" / "settings.dbf";
    auto store = make();
    ASSERT_EQ(store->cdefaulttable(), table);
    ASSERT_TRUE(store->setkey("ABCjan", "algemeen", "k", value("v")));
    // The session lets go of its files first, so that the helper below sees what is really on
    // disk.
    session_.close_all();
    auto tags_on_file = [&] {
        auto t = xbase::table::open(table);
        std::vector<std::string> names;
        for (const auto& d : t->tags())
            names.push_back(d.name + "=" + d.key);
        return names;
    };
    // Upper case over the three joined fields is what lets a lookup ignore letter case. The fields
    // keep their fixed widths of 24, 20 and 40, so the parts cannot run into each other.
    EXPECT_EQ(tags_on_file(), std::vector<std::string>{"UGK=UPPER(USERNAME+GROUP+KEY)"});

    // Leaves five bytes that are no index. The next store must rebuild it from the table, which
    // still holds the row.
    std::ofstream(root_ / "rawdata" / "settings.cdx", std::ios::trunc) << "kapot";
    auto again = make();
    EXPECT_EQ(again->getkey("abcjan", "ALGEMEEN", "K", value(""), "C"), value("v"));
    session_.close_all();
    EXPECT_EQ(tags_on_file(), std::vector<std::string>{"UGK=UPPER(USERNAME+GROUP+KEY)"});

    // Without the index no index file is made.
    fs::remove(root_ / "rawdata" / "settings.cdx");
    // The lookup has to work from the table alone here, and neither opening nor reading may bring
    // the index file back.
    auto plain = make(true);
    EXPECT_EQ(plain->getkey("ABCjan", "algemeen", "k", value(""), "C"), value("v"));
    session_.close_all();
    EXPECT_FALSE(fs::exists(root_ / "rawdata" / "settings.cdx"));
}

} // namespace
