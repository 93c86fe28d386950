// A program folder its user may not write, as a program installed by root has: the start
// keeps the user's settings in the user's own data folder, made once from the copies the
// program folder delivers, and they last from one start to the next.

#include "../../other_user.h"
#include "../../settings_store/settings_fixture.h"
#include "../qt_app.h"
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
            tarnok::main_window window;
            application app(window, program_, hooks_);
            std::string answer = app.init() ? then(app) : "de start brak af";
            for (const auto& q : prompter.questions)
                answer += "\ngevraagd: " + q.text;
            return answer;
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

} // namespace
