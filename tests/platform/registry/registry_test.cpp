/*
 * Tests registry::store, which keeps hives, keys and typed values in memory and in an ini-like
 * text file. The fixture names a file in a temporary folder; a test usually writes through one
 * store and opens another on the same path, so that both the values in memory and those on disk
 * are compared. Further tests feed it a hand-written file, let two stores write in turn, and make
 * writes fail through a size limit or folder rights. The last test leaves the fixture aside and
 * checks how the default path follows XDG_CONFIG_HOME.
 */
#include "platform/registry/registry.h"

#include "../../other_user.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using registry::hive;

namespace {

class registry_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        // The tarnokv8 folder is not made here: the store's first write has to create it, and a
        // test that places a file by hand makes the folder itself.
        file_ = root_ / "tarnokv8" / "registry.ini";
    }
    void TearDown() override
    {
        // A test that stops while the folder is read-only would keep QTemporaryDir from removing
        // its contents, so the owner's rights are put back. Tests that wrote nothing have no such
        // folder; the error code overload keeps that from throwing.
        std::error_code ec;
        fs::permissions(root_ / "tarnokv8", fs::perms::owner_all, ec);
    }

    static std::string contents(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Counts everything beside the registry file as well, so a leftover temporary file makes it
    // more than one. The folder must exist, or the iterator throws.
    std::size_t files_in_folder() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(file_.parent_path()), {}));
    }

    QTemporaryDir dir_; // removed with the fixture
    fs::path root_;
    fs::path file_;
};

const char* const oaccess = "Software\\ODBC\\ODBC.INI\\oaccess";

TEST_F(registry_test, values_round_trip_in_memory_and_through_the_file)
{
    struct row
    {
        std::string name;
        registry::value v;
    };
    // The names and texts imitate the file's own syntax: sections, comments, equals signs, quotes
    // and line ends. The default value has an empty name and stands in the file as a bare @, so a
    // value really named @ must stay apart from it. The text with control characters is given its
    // length, 16 bytes, since building it from the literal alone would stop at the NUL after 12.
    const row rows[] = {
        {"DBQ", std::string("C:\\data\\bestek.mdb")},
        {"", std::string("RAW.document")}, // the key's default value
        {"@", std::string("a value named @, not the default")},
        {"empty", std::string()},
        {"with = sign", std::string("a=b==c")},
        {"lines", std::string("line 1\nline 2\r\nline 3\n")},
        {"quotes", std::string("\"quoted\" and \\\" mixed")},
        {"ini look-alikes", std::string("[section]\n; comment\nkey=value")},
        {"[name]", std::string("name looks like a section")},
        {";name", std::string("name looks like a comment")},
        {"\"=\"", std::string("name of quote, equals, quote")},
        {"controls", std::string("tab\tbell\x07nul\0end", 16)},
        {"blanks", std::string("  leading and trailing  ")},
        {"unicode", std::string("financiële €uro ✓")},
        {"zoek de Z&P Tarnok Programmamap op a.u.b.", std::string("/opt/tarnokv8")},
        {"DriverId", std::uint32_t{25}},
        {"zero", std::uint32_t{0}},
        {"max", std::uint32_t{0xffffffff}},
    };
    registry::store reg(file_);
    for (const auto& r : rows)
        ASSERT_TRUE(reg.write(hive::current_user, oaccess, r.name, r.v)) << r.name;

    // Opened after the last write, so what it answers comes from the file, while reg answers from
    // the values it holds.
    registry::store reread(file_);
    for (const auto& r : rows) {
        EXPECT_EQ(reg.read(hive::current_user, oaccess, r.name), r.v) << r.name;
        EXPECT_EQ(reread.read(hive::current_user, oaccess, r.name), r.v) << r.name;
    }
    // The names all differ, so an equal count shows that none was merged, dropped or made up from
    // a text that looks like a line of the file.
    EXPECT_EQ(reread.value_names(hive::current_user, oaccess).size(), std::size(rows));
}

TEST_F(registry_test, typed_reads_answer_only_their_type)
{
    registry::store reg(file_);
    reg.write_string(hive::current_user, oaccess, "FIL", "MS Access;");
    reg.write_number(hive::current_user, oaccess, "DriverId", 25);
    EXPECT_EQ(reg.read_string(hive::current_user, oaccess, "FIL"), "MS Access;");
    EXPECT_EQ(reg.read_number(hive::current_user, oaccess, "DriverId"), 25u);
    // Asking for the wrong type gives the same empty answer as a missing value or key; a number is
    // not turned into text, nor text into a number.
    EXPECT_EQ(reg.read_number(hive::current_user, oaccess, "FIL"), std::nullopt);
    EXPECT_EQ(reg.read_string(hive::current_user, oaccess, "DriverId"), std::nullopt);
    EXPECT_EQ(reg.read_string(hive::current_user, oaccess, "missing"), std::nullopt);
    EXPECT_EQ(reg.read_string(hive::current_user, "Software\\Missing", "FIL"), std::nullopt);

    // A later write of the other type replaces the value.
    reg.write_string(hive::current_user, oaccess, "DriverId", "25");
    EXPECT_EQ(reg.read_string(hive::current_user, oaccess, "DriverId"), "25");
    EXPECT_EQ(reg.read_number(hive::current_user, oaccess, "DriverId"), std::nullopt);
}

TEST_F(registry_test, keys_and_names_ignore_case_and_keep_the_first_spelling)
{
    registry::store reg(file_);
    reg.write_string(hive::current_user, oaccess, "DBQ", "first");
    // Key and name differ from the first write in case alone, so this replaces its value. The
    // spellings \"oaccess\" and \"DBQ\" of the first write stay, in memory and in the file.
    reg.write_string(hive::current_user, "SOFTWARE\\odbc\\odbc.ini\\OACCESS", "dbq", "second");

    registry::store reread(file_);
    for (const registry::store* r : {&reg, &reread}) {
        EXPECT_EQ(r->read_string(hive::current_user, "software\\ODBC\\Odbc.Ini\\oAccess", "Dbq"),
                  "second");
        EXPECT_EQ(r->value_names(hive::current_user, oaccess), std::vector<std::string>{"DBQ"});
        EXPECT_EQ(r->subkeys(hive::current_user, "SOFTWARE\\ODBC\\ODBC.INI"),
                  std::vector<std::string>{"oaccess"});
    }
    // Letters beyond ASCII are compared as they are.
    reg.write_string(hive::current_user, "Software\\Financiële", "x", "1");
    // Only ASCII letters are folded: \"FINANCI\" matches \"Financi\", but Ë and ë are different
    // letters here. The next line keeps the ë and does find the key.
    EXPECT_FALSE(reg.key_exists(hive::current_user, "Software\\FINANCIËLE"));
    EXPECT_TRUE(reg.key_exists(hive::current_user, "Software\\FINANCIëLE"));
}

TEST_F(registry_test, key_paths_are_normalised_and_hives_kept_apart)
{
    registry::store reg(file_);
    // The leading, doubled and trailing backslashes are dropped, so this is the same key as the
    // plain path read below, and the section line in the file carries the plain path too.
    reg.write_string(hive::local_machine, "\\SOFTWARE\\Novell\\\\NWGINA\\Login Screen\\",
                     "DefaultNetWareUserName", "jansen");
    EXPECT_EQ(reg.read_string(hive::local_machine, "SOFTWARE\\Novell\\NWGINA\\Login Screen",
                              "DefaultNetWareUserName"),
              "jansen");
    EXPECT_EQ(reg.read_string(hive::current_user, "SOFTWARE\\Novell\\NWGINA\\Login Screen",
                              "DefaultNetWareUserName"),
              std::nullopt);
    EXPECT_FALSE(reg.key_exists(hive::current_user, "SOFTWARE\\Novell"));
    // An empty path stands for the hive itself, so this lists its top keys.
    EXPECT_EQ(reg.subkeys(hive::local_machine, ""), std::vector<std::string>{"SOFTWARE"});
    EXPECT_TRUE(contents(file_).find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Novell\\NWGINA\\Login "
                                     "Screen]\n") != std::string::npos);
}

TEST_F(registry_test, key_existence)
{
    registry::store reg(file_);
    reg.write_string(hive::current_user, oaccess, "DBQ", "");
    // A key without values has no value line to carry it, so it must be stored by itself to be
    // found by the second store.
    reg.create_key(hive::classes_root, "RAW.document\\DefaultIcon");
    struct row
    {
        hive h;
        std::string key;
        bool exists;
    };
    // Keys above a written one exist without having been created themselves. Names are compared as
    // whole path parts, so \"Software\\OD\" is not found by way of \"Software\\ODBC\". A path with
    // a control character is answered with false.
    const row rows[] = {
        {hive::current_user, oaccess, true},
        {hive::current_user, "Software\\ODBC", true}, // above a written key
        {hive::current_user, "Software", true},
        {hive::current_user, "", true}, // the hive itself
        {hive::users, "", true},
        {hive::current_user, "Software\\OD", false}, // a prefix of a name is no key
        {hive::current_user, "Software\\ODBC\\ODBC.INI\\oaccess\\Engines", false},
        {hive::classes_root, "RAW.document\\DefaultIcon", true}, // made empty
        {hive::classes_root, "RAW.document\\Shell", false},
        {hive::current_user, "Software\nODBC", false},
    };
    registry::store reread(file_);
    for (const auto& r : rows) {
        EXPECT_EQ(reg.key_exists(r.h, r.key), r.exists) << r.key;
        EXPECT_EQ(reread.key_exists(r.h, r.key), r.exists) << r.key;
    }
}

TEST_F(registry_test, enumerates_values_in_order_and_direct_subkeys_sorted)
{
    registry::store reg(file_);
    const std::string jet = std::string(oaccess) + "\\Engines\\Jet";
    for (const char* name : {"ImplicitCommitSync", "MaxBufferSize", "PageTimeout", "Threads"})
        reg.write_string(hive::current_user, jet, name, "");
    reg.write_string(hive::current_user, "Software\\ODBC\\ODBC.INI\\zeta", "x", "");
    // Beta is first reached through a deeper key and then written as BETA. Both are one key, so
    // four subkeys are expected below, and either spelling is accepted.
    reg.write_string(hive::current_user, "Software\\ODBC\\ODBC.INI\\Beta\\deep\\deeper", "x", "");
    reg.write_string(hive::current_user, "Software\\ODBC\\ODBC.INI\\BETA", "y", "");
    reg.create_key(hive::current_user, "Software\\ODBC\\ODBC.INI\\alpha");

    EXPECT_EQ(reg.value_names(hive::current_user, jet),
              (std::vector<std::string>{"ImplicitCommitSync", "MaxBufferSize", "PageTimeout",
                                        "Threads"}));
    auto subkeys = reg.subkeys(hive::current_user, "Software\\ODBC\\ODBC.INI");
    ASSERT_EQ(subkeys.size(), 4u);
    // Sorting ignores case: in byte order the capital B would come before \"alpha\".
    EXPECT_EQ(subkeys[0], "alpha");
    EXPECT_TRUE(subkeys[1] == "Beta" || subkeys[1] == "BETA") << subkeys[1];
    EXPECT_EQ(subkeys[2], "oaccess");
    EXPECT_EQ(subkeys[3], "zeta");
    EXPECT_EQ(reg.subkeys(hive::current_user, jet), std::vector<std::string>{});
    // A missing key gives an empty list, the same as a key that has no values.
    EXPECT_EQ(reg.value_names(hive::current_user, "Software\\Missing"),
              std::vector<std::string>{});
}

TEST_F(registry_test, deletes_values_and_keys_with_their_subkeys)
{
    registry::store reg(file_);
    reg.write_string(hive::current_user, oaccess, "DBQ", "x.mdb");
    reg.write_string(hive::current_user, oaccess, "UID", "");
    reg.write_number(hive::current_user, std::string(oaccess) + "\\Engines\\Jet", "Threads", 3);
    // This neighbour's name begins with the deleted key's name; it must survive, so deletion has
    // to stop at a path separator and not go by leading text.
    reg.write_string(hive::current_user, "Software\\ODBC\\ODBC.INI\\oaccess2", "DBQ", "keep");

    EXPECT_TRUE(reg.delete_value(hive::current_user, oaccess, "dbq"));
    // The line above removed the value under another spelling, so nothing is left to delete, and
    // false reports that.
    EXPECT_FALSE(reg.delete_value(hive::current_user, oaccess, "DBQ"));
    EXPECT_FALSE(reg.delete_value(hive::current_user, "Software\\Missing", "DBQ"));
    EXPECT_EQ(reg.value_names(hive::current_user, oaccess), std::vector<std::string>{"UID"});

    // Takes the Engines\\Jet key below it along; the loop checks that Engines is gone from memory
    // and from the file.
    EXPECT_TRUE(reg.delete_key(hive::current_user, "SOFTWARE\\odbc\\odbc.ini\\OACCESS"));
    EXPECT_FALSE(reg.delete_key(hive::current_user, oaccess));
    // The empty path is the hive itself, which cannot be deleted.
    EXPECT_FALSE(reg.delete_key(hive::current_user, ""));
    registry::store reread(file_);
    for (const registry::store* r : {&reg, &reread}) {
        EXPECT_FALSE(r->key_exists(hive::current_user, oaccess));
        EXPECT_FALSE(r->key_exists(hive::current_user, std::string(oaccess) + "\\Engines"));
        EXPECT_EQ(r->read_string(hive::current_user, "Software\\ODBC\\ODBC.INI\\oaccess2", "DBQ"),
                  "keep");
    }
}

TEST_F(registry_test, writers_keep_each_others_changes)
{
    registry::store first(file_);
    // Both stores are opened before anything is written, so neither starts with the other's value.
    // The second's write must take in what the first has put in the file meanwhile; writing out
    // just its own values would lose \"datamap\".
    registry::store second(file_);
    first.write_string(hive::current_user, "Software\\WinRAR SFX", "datamap", "/srv/data");
    second.write_string(hive::current_user, "Software\\WinRAR SFX",
                        "zoek de RAW Programmamap op a.u.b.", "/opt/tarnokv8");
    EXPECT_EQ(second.read_string(hive::current_user, "Software\\WinRAR SFX", "datamap"),
              "/srv/data");
    // The first sees the second's change only after a reload.
    EXPECT_EQ(first.read_string(hive::current_user, "Software\\WinRAR SFX",
                                "zoek de RAW Programmamap op a.u.b."),
              std::nullopt);
    // Reading does not look at the file again; a store picks up another's changes when it reloads
    // or, as the second one above, when it writes.
    ASSERT_TRUE(first.reload());
    EXPECT_EQ(first.read_string(hive::current_user, "Software\\WinRAR SFX",
                                "zoek de RAW Programmamap op a.u.b."),
              "/opt/tarnokv8");
}

TEST_F(registry_test, reads_a_hand_edited_file)
{
    fs::create_directories(file_.parent_path());
    // Lines that cannot be read are skipped one at a time and do not spoil those after them. Line
    // ends may be CRLF or LF, and blanks around a line and its equals sign are allowed. \"count\"
    // stands twice: 0000000A is 10, then 0000000b replaces it with 11. Values under an unknown
    // hive are dropped until the next section, whose hive name may be in lower case.
    std::ofstream(file_, std::ios::binary) << "; made by hand\r\n"
                                              "\r\n"
                                              "[HKEY_CURRENT_USER\\Software\\WinRAR SFX]\r\n"
                                              "  \"datamap\" = \"/srv/data\"  \r\n"
                                              "@=\"default\"\r\n"
                                              "not a value line\r\n"
                                              "\"bad escape\"=\"\\q\"\r\n"
                                              "\"bad number\"=dword:xyz\r\n"
                                              "\"unterminated\"=\"abc\r\n"
                                              "\"count\"=dword:0000000A\r\n"
                                              "\"count\"=dword:0000000b\r\n"
                                              "[HKEY_NOWHERE\\Software]\r\n"
                                              "\"lost\"=\"x\"\r\n"
                                              "[hkey_current_user\\Software\\Other]\n"
                                              "\"found\"=\"y\"\n";
    registry::store reg(file_);
    const char* sfx = "Software\\WinRAR SFX";
    EXPECT_EQ(reg.read_string(hive::current_user, sfx, "datamap"), "/srv/data");
    EXPECT_EQ(reg.read_string(hive::current_user, sfx, ""), "default");
    EXPECT_EQ(reg.read_number(hive::current_user, sfx, "count"), 11u);
    // The order is that of the file. The doubled name is listed once, and the skipped lines leave
    // no name behind.
    EXPECT_EQ(reg.value_names(hive::current_user, sfx),
              (std::vector<std::string>{"datamap", "", "count"}));
    EXPECT_EQ(reg.read_string(hive::current_user, "Software\\Other", "found"), "y");
    EXPECT_EQ(reg.subkeys(hive::current_user, "Software"),
              (std::vector<std::string>{"Other", "WinRAR SFX"}));
}

TEST_F(registry_test, refuses_key_paths_with_control_characters)
{
    registry::store reg(file_);
    // Section lines hold the key path as it is, so a line break in it would end the section line
    // early and start another line of the file.
    EXPECT_FALSE(reg.write_string(hive::current_user, "Software\nInjected]", "x", "y"));
    EXPECT_FALSE(reg.create_key(hive::current_user, "Software\r"));
    // The refusal comes before any writing, so not even an empty file is made.
    EXPECT_FALSE(fs::exists(file_));
}

// A write that fails half-way (here: the file size limit, which binds root as well) must leave
// the old file and the store's values as they were.
TEST_F(registry_test, failed_write_leaves_old_file_intact)
{
    registry::store reg(file_);
    ASSERT_TRUE(reg.write_string(hive::current_user, oaccess, "DBQ", "old.mdb"));
    const std::string before = contents(file_);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write call fail with an error that the store can report.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary user can raise the soft
    // one again afterwards. The old content fits in 4096 bytes, the 100000 characters written
    // below do not.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = reg.write_string(hive::current_user, oaccess, "DBQ", std::string(100000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and signal handler are put back before the checks, so that a failed check cannot leave
    // them changed for later tests.
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(written);
    EXPECT_EQ(contents(file_), before);
    EXPECT_EQ(files_in_folder(), 1u) << "a temporary file was left behind";
    // The failed value must not stay in memory either, or the store would answer something the
    // file does not hold.
    EXPECT_EQ(reg.read_string(hive::current_user, oaccess, "DBQ"), "old.mdb");
    EXPECT_EQ(registry::store(file_).read_string(hive::current_user, oaccess, "DBQ"), "old.mdb");
}

// Root writes into any folder, so as root the writes are tried by another user who owns
// the registry's folder.
TEST_F(registry_test, write_into_read_only_folder_fails_cleanly)
{
    registry::store reg(file_);
    ASSERT_TRUE(reg.write_string(hive::current_user, oaccess, "DBQ", "old.mdb"));
    const std::string before = contents(file_);
    const fs::path folder = file_.parent_path();
    // Gives one line of text with the outcome of the write, the outcome of the deletion and the
    // value still held. That way the same steps can run directly or as another user, with one
    // comparison for both.
    const auto write_refused = [&] {
        // Without the write bit nothing can be created, renamed or removed in the folder, while
        // the file in it can still be opened and read.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        // Opened inside the lambda, so the file is loaded by the user who then tries the write.
        registry::store user(file_);
        const bool written = user.write_string(hive::current_user, oaccess, "DBQ", "new.mdb");
        const bool deleted = user.delete_key(hive::current_user, oaccess);
        fs::permissions(folder, fs::perms::owner_all);
        return std::string(written ? "geschreven" : "geweigerd") + " " +
               (deleted ? "gewist" : "geweigerd") + " " +
               user.read_string(hive::current_user, oaccess, "DBQ").value_or("(geen)");
    };
    std::string answer;
    if (::geteuid() == 0) {
        const uid_t nobody = 65534;
        // The new user needs all three: the temporary folder to pass through it, the registry's
        // folder to change its rights, and the file, which only its owner may read.
        ASSERT_EQ(::chown(root_.c_str(), nobody, nobody), 0);
        ASSERT_EQ(::chown(folder.c_str(), nobody, nobody), 0);
        ASSERT_EQ(::chown(file_.c_str(), nobody, nobody), 0);
        const auto seen = other_user::run_as(nobody, write_refused);
        ASSERT_TRUE(seen.has_value()) << "the user id cannot be changed here";
        answer = *seen;
    } else {
        answer = write_refused();
    }
    // Both changes are refused, and the store still answers the old value after its failed
    // deletion.
    EXPECT_EQ(answer, "geweigerd geweigerd old.mdb");
    EXPECT_EQ(contents(file_), before);
    EXPECT_EQ(registry::store(file_).read_string(hive::current_user, oaccess, "DBQ"), "old.mdb");
}

TEST_F(registry_test, file_is_owner_only_and_made_with_its_folder)
{
    registry::store reg(file_);
    // The read comes before the first write, since after that the file exists anyway.
    EXPECT_TRUE(reg.key_exists(hive::current_user, ""));
    EXPECT_FALSE(fs::exists(file_)) << "reading alone makes no file";
    ASSERT_TRUE(reg.write_number(hive::current_user, oaccess, "DriverId", 25));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    // The mask leaves the nine permission bits; 0600 lets the owner read and write and gives
    // others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(registry_default_file, follows_xdg_config_home)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because setenv may overwrite or free the text getenv pointed to.
    std::string saved_value = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/config-here", 1);
    // An EXPECT, so the environment is restored below even when the comparison fails.
    EXPECT_EQ(registry::default_file(), fs::path("/tmp/config-here/tarnokv8/registry.ini"));
    // A variable that was unset is removed again, not left behind as an empty one.
    if (saved)
        ::setenv("XDG_CONFIG_HOME", saved_value.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
