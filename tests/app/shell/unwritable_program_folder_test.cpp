// A program folder its user may not write, as a program installed by root has: the start
// keeps the user's settings in the user's own data folder, made once from the copies the
// program folder delivers, and they last from one start to the next.

#include "../../other_user.h"
#include "../../settings_store/settings_fixture.h"
#include "../qt_app.h"
#include "app/errors/error_handler.h"
#include "app/procedures/error_resume.h"
#include "app/settings/ini_file.h"
#include "app/shell/application.h"
#include "app/shell/mainwindow.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "settings_store/settings_store.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using tarnok::application;

constexpr uid_t plain_user = 65534;

class unwritable_program_folder : public settings_test::temp_folder_test
{
protected:
    void SetUp() override
    {
        test_application();
        temp_folder_test::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "a folder of another user needs root";
        fs::permissions(root_, fs::perms(0755));
        program_ = root_ / "program";
        data_ = root_ / "data";
        fs::create_directories(data_);
        for (const char* f : {"dbstk.dbf", "insbestek2013.dbf"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data_ / f);
        std::ofstream(data_ / "sjabloon_bestek.xml") << "<x/>";
        // The installation delivers a settings table with a row for the user.
        {
            xbase::session s;
            tarnok::default_store_options o;
            o.start_folder = program_;
            tarnok::default_store store(s, o);
            store.setkey("ZPTjan", "algemeen", "Geleverd", xbase::value(std::string("ja")));
        }
        std::ofstream(program_ / "tarnok.ini") << "[zoekpaden]\ndata=" << data_.string() << "\n";
        tarnok::set_rawini_file(program_ / "tarnok.ini");
        // Root's, readable by all; its files read-only, as a package may deliver them.
        for (const auto& e : fs::recursive_directory_iterator(program_))
            fs::permissions(e.path(), e.is_directory() ? fs::perms(0755) : fs::perms(0444));
        fs::permissions(program_, fs::perms(0755));
        home_ = root_ / "home";
        fs::create_directories(home_);
        ASSERT_EQ(::chown(home_.c_str(), plain_user, plain_user), 0);
        hooks_.login_name = [] { return std::string("jan"); };
        hooks_.program_version = [] { return std::string("8.0.1"); };
    }
    void TearDown() override
    {
        tarnok::set_rawini_file({});
        temp_folder_test::TearDown();
    }

    // One start of the program's application object as the plain user, with its own
    // data and cache folders under home_; what `then` answers, or why there was none.
    std::string start_as_plain_user(const std::function<std::string(application&)>& then)
    {
        const auto out = other_user::run_as(plain_user, [&] {
            ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
            ::setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
            ui::scripted_prompter prompter;
            ui::scoped_prompter installed(prompter);
            // The program's handler, its message and its end recorded.
            std::string handled;
            tarnok::error_handler_env env;
            env.message = [&](const std::string& text, const std::string&, int) {
                handled += "\ngemeld: " + text;
            };
            env.end_program = [&] { handled += "\nafgesloten"; };
            tarnok::_error handler(env);
            tarnok::set_error_handler([&](const tarnok::runtime_error& e) { handler.handle(e); });
            tarnok::main_window window;
            std::string answer;
            {
                application app(window, program_, hooks_);
                answer = app.init() ? then(app) : "de start brak af";
            }
            tarnok::set_error_handler({});
            for (const auto& q : prompter.questions)
                answer += "\ngevraagd: " + q.text;
            return answer + handled;
        });
        return out.value_or("geen ander id");
    }

    static std::string text_setting(application& app, const char* key)
    {
        return app.default_
            ->getkey(app.username, "algemeen", key, xbase::value(std::string()), "C")
            .as_string();
    }

    fs::path program_, data_, home_;
    tarnok::application_hooks hooks_;
};

TEST_F(unwritable_program_folder, the_settings_live_in_the_user_s_folder_from_start_to_start)
{
    const fs::path own = home_ / "data" / "tarnokv8";
    const std::string first = start_as_plain_user([](application& app) {
        app.default_->setkey(app.username, "algemeen", "Kleur", xbase::value(std::string("rood")));
        return app.default_->cdefaulttable().string() + "|" + text_setting(app, "Geleverd") + "|" +
               text_setting(app, "Kleur") + "|" + app.global->bestekdirectory;
    });
    EXPECT_EQ(first, (own / "rawdata" / "settings.dbf").string() + "|ja|rood|" +
                         (own / "rawdata" / "bestek").string());

    // The delivered row changes after the first start: the user's copy was made once.
    {
        xbase::session s;
        tarnok::default_store_options o;
        o.start_folder = program_;
        tarnok::default_store store(s, o);
        store.setkey("ZPTjan", "algemeen", "Geleverd", xbase::value(std::string("later")));
    }
    const std::string second = start_as_plain_user([](application& app) {
        return text_setting(app, "Geleverd") + "|" + text_setting(app, "Kleur");
    });
    EXPECT_EQ(second, "ja|rood");

    // The program folder holds what it was delivered with; the copy is the user's.
    EXPECT_EQ(raw_rows(program_ / "rawdata" / "settings.dbf").size(), 1u);
    struct stat own_stat
    {
    };
    ASSERT_EQ(::stat((own / "rawdata" / "settings.dbf").c_str(), &own_stat), 0);
    EXPECT_EQ(own_stat.st_uid, plain_user);
}

// A program folder its user may write keeps the tables there, as it always did.
TEST_F(unwritable_program_folder, a_writable_one_keeps_its_tables)
{
    fs::permissions(program_ / "rawdata", fs::perms(0777));
    fs::permissions(program_ / "init.dbf", fs::perms(0666));
    for (const char* f : {"settings.dbf", "settings.fpt", "settings.cdx", "settings.lck"})
        if (fs::exists(program_ / "rawdata" / f))
            fs::permissions(program_ / "rawdata" / f, fs::perms(0666));
    const std::string answer = start_as_plain_user([](application& app) {
        return app.default_->cdefaulttable().string() + "|" + text_setting(app, "Geleverd");
    });
    EXPECT_EQ(answer, (program_ / "rawdata" / "settings.dbf").string() + "|ja");
    EXPECT_FALSE(fs::exists(home_ / "data" / "tarnokv8"));
}

// Where the user's folder cannot be made, or is there but not the user's to write, the
// program folder's tables took its place without a word: the start ends, naming it.
TEST_F(unwritable_program_folder, a_user_folder_that_cannot_be_had_ends_the_start_naming_it)
{
    const fs::path share = home_ / "data";
    const fs::path own = share / "tarnokv8";
    struct way
    {
        const char* why;
        std::function<void()> setup;
    };
    const way ways[] = {
        {"a data folder of another user", [&] { fs::create_directories(share); }},
        {"a user's folder of another user",
         [&] {
             fs::create_directories(own / "rawdata");
             fs::copy(program_ / "rawdata", own / "rawdata", fs::copy_options::recursive);
         }},
        {"a delivered file the user may not read",
         [&] {
             fs::create_directories(share);
             ASSERT_EQ(::chown(share.c_str(), plain_user, plain_user), 0);
             fs::permissions(program_ / "rawdata", fs::perms(0755));
             std::ofstream(program_ / "rawdata" / "eigen.dbf") << "alleen root";
             fs::permissions(program_ / "rawdata" / "eigen.dbf", fs::perms(0600));
             fs::permissions(program_ / "rawdata", fs::perms(0555));
         }},
    };
    for (const way& w : ways) {
        SCOPED_TRACE(w.why);
        fs::remove_all(share);
        fs::create_directories(home_);
        w.setup();
        const std::string answer = start_as_plain_user([](application&) { return "gestart"; });
        if (answer == "geen ander id") GTEST_SKIP() << "the user id cannot be changed here";
        EXPECT_EQ(answer.rfind("de start brak af", 0), 0u) << answer;
        EXPECT_NE(answer.find("gemeld: Niet genoeg rechten op een directory.\nof een bestand is "
                              "read-only.\nMap: " +
                              (own / "").string() + "\n"),
                  std::string::npos)
            << answer;
        EXPECT_NE(answer.find("Het programma wordt nu afgesloten.\nafgesloten"), std::string::npos)
            << answer;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(share, ec))
            EXPECT_EQ(e.path().filename().string().find(".new-"), std::string::npos) << e.path();
    }
}

// A start killed while it copied left its side folder; the next start removes it, and
// leaves the one of a start still at work.
TEST_F(unwritable_program_folder, a_killed_start_s_side_folder_goes_at_the_next_start)
{
    const fs::path share = home_ / "data";
    fs::create_directories(share);
    ASSERT_EQ(::chown(share.c_str(), plain_user, plain_user), 0);
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const fs::path killed = share / ("tarnokv8.new-" + std::to_string(gone));
    const fs::path at_work = share / ("tarnokv8.new-" + std::to_string(::getpid()));
    for (const fs::path& side : {killed, at_work}) {
        fs::create_directories(side / "rawdata");
        std::ofstream(side / "rawdata" / "settings.dbf") << "half";
        for (const fs::path& f : {side, side / "rawdata", side / "rawdata" / "settings.dbf"})
            ASSERT_EQ(::chown(f.c_str(), plain_user, plain_user), 0);
    }
    const std::string answer = start_as_plain_user([](application&) { return "gestart"; });
    if (answer == "geen ander id") GTEST_SKIP() << "the user id cannot be changed here";
    EXPECT_EQ(answer, "gestart");
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(at_work / "rawdata" / "settings.dbf"));
    EXPECT_TRUE(fs::exists(share / "tarnokv8" / "rawdata" / "settings.dbf"));
}

} // namespace
