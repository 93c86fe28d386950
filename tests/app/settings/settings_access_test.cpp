/*
 * Tests the reading and writing of user settings through settings_access on top of a real
 * default_store, and the reading of INI files through leesrawini and rawini_file. Writes made
 * through settings_access are checked in the store as well, so both must agree on group and user.
 * The fixture passes the current user as a callback over user_, which a test can change between
 * calls.
 */
#include "../../settings_store/settings_fixture.h"
#include "app/settings/ini_file.h"
#include "app/settings/settings_access.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using tarnok::default_store;
using tarnok::settings_access;
using xbase::value;

class settings_access_test : public settings_test::temp_folder_test
{
protected:
    void SetUp() override
    {
        temp_folder_test::SetUp();
        tarnok::default_store_options o;
        o.start_folder = root_;
        store_ = std::make_unique<default_store>(session_, o);
        // The callback reads user_ when it is called, so assigning user_ switches the user without
        // building a new access_.
        access_ = std::make_unique<settings_access>(*store_, [this] { return user_; });
        for (const char* u : {"ABCjan", "ABCpiet"})
            store_->setkey(u, "algemeen", "Username", value(u));
    }

    xbase::session session_;
    // Members are destroyed in reverse order: access_ goes before the store it was built on, and
    // the store before its session.
    std::unique_ptr<default_store> store_;
    std::unique_ptr<settings_access> access_;
    std::string user_ = "ABCjan";
};

TEST_F(settings_access_test, groups_of_former_field_names_map_to_todays_groups)
{
    // An empty group gives algemeen, the former names match without regard to letter case, and an
    // unknown name such as afdruk1 passes through unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "algemeen"},
        {"default.zp_bestand", "algemeen"},
        {"DEFAULT.ZP_WINDOW", "scherm"},
        {"Default.Zp_Bst", "history"},
        {"afdruk1", "afdruk1"},
    };
    for (const auto& [given, used] : cases)
        EXPECT_EQ(settings_access::settingsgroup(given), used) << given;

    access_->setdefaultvalue("_screen", value("0,0,600,800"), "DEFAULT.ZP_WINDOW");
    EXPECT_EQ(store_->getkey("ABCjan", "scherm", "_screen", value(""), "C"), value("0,0,600,800"));
    EXPECT_EQ(access_->text("_screen", "scherm"), "0,0,600,800");
}

TEST_F(settings_access_test, reads_are_for_the_current_user_with_the_type_asked)
{
    access_->setdefaultvalue("AutoOpslaanTijd", value(20.0));
    access_->setdefaultvalue("AutoOpslaanTijd", value(30.0), {}, "ABCpiet");
    EXPECT_EQ(access_->number("AutoOpslaanTijd", {}, 15), 20);
    user_ = "ABCpiet";
    // 15 is the fallback, so 30 shows that the row of the new user was found.
    EXPECT_EQ(access_->number("AutoOpslaanTijd", {}, 15), 30);
    // With no fallback given, the type letter decides the empty value: false for L, 0 for N and an
    // empty string for C.
    EXPECT_EQ(access_->getdefaultvalue("missing", "L"), value(false));
    EXPECT_EQ(access_->getdefaultvalue("missing", "N"), value(0.0));
    EXPECT_EQ(access_->getdefaultvalue("missing", "C"), value(""));
    EXPECT_EQ(access_->getdefaultvalue("missing", "N", {}, value(8.0)), value(8.0));
}

TEST_F(settings_access_test, the_pseudo_user_writes_and_deletes_for_every_user)
{
    access_->setdefaultvalue("IsAutoOpslaan", value(true), {}, tarnok::all_users);
    for (const char* u : {"ABCjan", "ABCpiet"})
        EXPECT_TRUE(store_->getkey(u, "algemeen", "IsAutoOpslaan", value(false), "L").as_logical())
            << u;
    EXPECT_FALSE(store_->keyexist(std::string(tarnok::all_users), "algemeen", "IsAutoOpslaan"));

    EXPECT_TRUE(access_->deletedefaultvalue("IsAutoOpslaan", {}, "ABCjan"));
    EXPECT_FALSE(store_->keyexist("ABCjan", "algemeen", "IsAutoOpslaan"));
    EXPECT_TRUE(store_->keyexist("ABCpiet", "algemeen", "IsAutoOpslaan"));
    // ABCjan no longer has the key at this point; one user who still has it is enough for true.
    EXPECT_TRUE(access_->deletedefaultvalue("IsAutoOpslaan", {}, tarnok::all_users));
    EXPECT_FALSE(store_->keyexist("ABCpiet", "algemeen", "IsAutoOpslaan"));
}

TEST_F(settings_access_test, ini_values_are_read_as_the_profile_functions_read_them)
{
    const fs::path ini = root_ / "Tarnok.INI";
    {
        // Binary, so that the line ends stay \r\n on every platform.
        std::ofstream out(ini, std::ios::binary);
        out << "; comment\r\n[ZoekPaden]\r\n  Data =  /srv/data  \r\nbestek=\"/srv/b\"\r\n"
               "leeg=\r\n[taal]\r\ntaal=en\r\nlang="
            << std::string(300, 'x') << "\r\n"
            << "naam=caf\xe9\r\n[zoekpaden]\r\ndefault=/tweede\r\n";
    }
    struct ini_case
    {
        const char* section;
        const char* key;
        std::string expected;
    };
    // Blanks around key and value and the enclosing quotes are dropped, and a value of 300
    // characters comes back as 254.
    const std::vector<ini_case> cases = {
        {"zoekpaden", "data", "/srv/data"},
        {"ZOEKPADEN", "BESTEK", "/srv/b"},
        {"zoekpaden", "leeg", ""},
        {"zoekpaden", "default", ""}, // only the first section of a name counts
        {"taal", "taal", "en"},
        {"taal", "lang", std::string(254, 'x')},
        {"taal", "naam", "caf\xc3\xa9"}, // written in Windows-1252
        {"taal", "data", ""},
        {"geen", "taal", ""},
    };
    EXPECT_EQ(tarnok::rawini_file({}, root_), ini);
    for (const auto& c : cases)
        EXPECT_EQ(tarnok::leesrawini(ini, c.section, c.key), c.expected)
            << c.section << "/" << c.key;
    EXPECT_EQ(tarnok::leesrawini(root_ / "missing.ini", "taal", "taal"), "");

    std::ofstream(root_ / "ander.ini") << "[taal]\ntaal=de\n";
    EXPECT_EQ(tarnok::rawini_file(root_ / "ander.ini", root_), root_ / "ander.ini");
    EXPECT_EQ(tarnok::rawini_file(root_ / "weg.ini", root_), ini);
    fs::remove(ini);
    // With neither file there the answer is still a path, under the name raw.ini.
    EXPECT_EQ(tarnok::rawini_file({}, root_), root_ / "raw.ini");
}

} // namespace
