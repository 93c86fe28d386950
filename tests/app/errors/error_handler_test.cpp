#include "app/commands/state.h"
#include "app/errors/error_handler.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <new>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// A child that runs out of address space must get no memory, not a sanitizer stop.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

namespace {

namespace fs = std::filesystem;
using tarnok::runtime_error;
using namespace std::chrono_literals;

struct shown
{
    std::string text, title;
    int code;
};

// The handler over a real data session, with what the user sees and what the program
// does recorded.
class handler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        make("cat", "code C(8)");
        make("doc", "tekst C(10); memo M");
        runtime_error::selected_alias_probe() = [this] { return session_.selected_alias(); };
    }
    void TearDown() override
    {
        runtime_error::selected_alias_probe() = nullptr;
        session_.close_all();
    }

    // A table of the engine's own with one row, for the engine's errors on it (read-only,
    // held, locked) that the handler reports: no stored layout of the program matters.
    void make(const std::string& stem, const std::string& fields)
    {
        const fs::path file = root_ / (stem + ".dbf");
        xbase::table::create(file, xbase::parse_field_list(fields));
        auto t = xbase::table::open(file);
        t->append_blank();
        t->set(0, xbase::value(std::string("een")));
    }

    tarnok::error_handler_env env()
    {
        tarnok::error_handler_env e;
        e.message = [this](const std::string& t, const std::string& title, int code) {
            messages_.push_back({t, title, code});
        };
        e.close_splash = [this] { ++splash_closed_; };
        e.open_window = [this](tarnok::_error& h) {
            windows_.push_back(h.icurrenterror);
            flag_at_window_ = flag_;
            h.licontinue = window_answer_;
        };
        e.app_exists = [this] { return app_; };
        e.set_foutopgetreden = [this](bool on) { flag_ = on; };
        e.cleanup_after_error = [this] { ++cleanups_; };
        e.end_program = [this] { ++ended_; };
        e.selected_alias = [this] { return session_.selected_alias(); };
        e.select_alias = [this](const std::string& a) { session_.select(a); };
        e.now = [this] { return now_; };
        e.program_file = "/opt/tarnok/tarnokv8";
        e.program_name = "TARNOKV8 versie 8.0.0";
        return e;
    }

    // Runs `step` as an entry point whose errors go to the handler.
    void entry(tarnok::_error& h, const std::string& name, const std::function<void()>& step)
    {
        tarnok::run_entry(
            name, [&h](const runtime_error& e) { h.handle(e); }, step);
    }

    QTemporaryDir dir_; // removed with the fixture
    fs::path root_;
    xbase::session session_;
    std::vector<shown> messages_;
    std::vector<int> windows_;
    int window_answer_ = 0;
    bool app_ = true, flag_ = false, flag_at_window_ = false;
    int splash_closed_ = 0, cleanups_ = 0, ended_ = 0;
    tarnok::error_clock::time_point now_ = tarnok::error_clock::time_point(1000000s);
};

TEST_F(handler, damaged_index_missing_table_and_damaged_memo_open_the_window)
{
    tarnok::_error h(env());
    // 1707: an index file that is not one.
    {
        auto t = xbase::table::open(root_ / "cat.dbf");
        t->replace_tags({xbase::tag_def{"code", "code"}});
    }
    std::ofstream(root_ / "cat.cdx", std::ios::trunc) << "kapot";
    entry(h, "tabellenopenen", [&] { session_.open(root_ / "cat.dbf"); });
    // 1: a table that is not there.
    entry(h, "tabellenopenen", [&] { session_.open(root_ / "weg.dbf"); });
    // 41: the memo file gone.
    fs::remove(root_ / "doc.fpt");
    entry(h, "bestek.openen", [&] { session_.open(root_ / "doc.dbf"); });
    EXPECT_EQ(windows_, (std::vector<int>{1707, 1, 41}));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(h.ccurrentclass, "file");
    EXPECT_EQ(h.ccurrentmethod, "bestek.openen");
    EXPECT_GT(h.icurrentline, 0);
    EXPECT_TRUE(flag_at_window_) << "the error flag is set before the window opens";
    EXPECT_EQ(ended_, 0);
    EXPECT_EQ(splash_closed_, 3);
}

// Runs `step` as a user without the root's rights over files: in a child process when
// the test runs as root. The child's exit code is what `step` returns.
int as_plain_user(const std::function<int()>& step)
{
    if (::geteuid() != 0) return step();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(100);
        std::_Exit(step());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// A failed copy of the file system is ours, not an outside component's: it gets the
// number of its cause and reaches the user; an outside component's error stays ignored.
TEST_F(handler, file_system_failures_get_file_numbers_and_are_shown)
{
    std::ofstream(root_ / "bron.bst") << "inhoud";
    std::ofstream(root_ / "bestand") << "geen map";
    fs::create_directory(root_ / "alleenlezen");
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(root_ / "alleenlezen", fs::perms::owner_read | fs::perms::owner_exec |
                                               fs::perms::group_read | fs::perms::group_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(root_ / "bron.bst",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    struct copy_case
    {
        const char* why;
        fs::path from, to;
        int number;
    };
    const copy_case cases[] = {
        {"the source is gone", root_ / "weg.bst", root_ / "_kopie.bst", 1},
        {"the target folder is a file", root_ / "bron.bst", root_ / "bestand" / "_kopie.bst", 202},
        {"the target folder is read-only", root_ / "bron.bst", root_ / "alleenlezen" / "_k.bst",
         111},
    };
    tarnok::_error h(env());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const int seen = as_plain_user([&] {
            int number = 0;
            tarnok::run_entry(
                "bestek1.init", [&](const runtime_error& e) { number = e.number(); },
                [&] { fs::copy_file(c.from, c.to); });
            return number;
        });
        EXPECT_EQ(seen, c.number);
        if (::geteuid() != 0 || c.number != 111)
            entry(h, "bestek1.init", [&] { fs::copy_file(c.from, c.to); });
    }
    // Shown: a window for the missing file, the known message for a bad path.
    EXPECT_EQ(windows_, std::vector<int>{1});
    ASSERT_GE(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Zoekpaden");
    EXPECT_EQ(ended_, 0);

    const std::size_t before = windows_.size() + messages_.size();
    entry(h, "bestek1.init", [] { throw std::logic_error("buiten"); });
    entry(h, "bestek1.init", [] { throw std::future_error(std::future_errc::no_state); });
    EXPECT_EQ(windows_.size() + messages_.size(), before) << "outside components: 1429";
}

TEST_F(handler, read_only_table_names_the_alias_selected_at_the_error)
{
    tarnok::_error h(env());
    xbase::open_options ro;
    ro.read_only = true;
    session_.open(root_ / "cat.dbf", "cat", ro);
    entry(h, "catalogus.opslaan", [&] { session_.current().set("code", xbase::value("x")); });
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Niet genoeg rechten op een directory\nof een bestand is "
                                 "read-only (cat).\nNeem contact op met uw netwerk "
                                 "administrateur en/of Zandrel & Pormis.");
    EXPECT_EQ(messages_[0].title, "Toegang geweigerd");
    EXPECT_EQ(messages_[0].code, 64);
}

TEST_F(handler, read_only_without_a_selected_table_leaves_the_parentheses_out)
{
    tarnok::_error h(env());
    xbase::open_options ro;
    ro.read_only = true;
    auto t = xbase::table::open(root_ / "cat.dbf", ro);
    entry(h, "opslaan", [&] { t->set("code", xbase::value("x")); });
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].text.find("read-only.\n"), std::string::npos);
    EXPECT_TRUE(windows_.empty());
}

TEST_F(handler, harmless_errors_and_the_grids_drawing_show_nothing)
{
    tarnok::_error h(env());
    session_.open(root_ / "cat.dbf");
    entry(h, "bestek.ga", [&] { session_.current().go(99); });
    entry(h, "_ABCD1234.sheet.paint", [&] { session_.select("nergens"); });
    entry(h, "_ABCD1234.sheet.paint", [] { throw std::logic_error("component"); }); // 1429
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(windows_.empty());
    EXPECT_EQ(splash_closed_, 0);
    // A failed store of the grid's edit is reported.
    entry(h, "_ABCD1234.sheet.opslaan", [&] { session_.select("nergens"); });
    EXPECT_EQ(windows_, std::vector<int>{13});
}

// A second process holding `file`: exclusively, or shared with record 1 locked.
class holder
{
public:
    holder(const fs::path& file, bool exclusive)
    {
        int ready[2], release[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(release[1]);
            char b = 1;
            try {
                xbase::open_options o;
                o.mode = exclusive ? xbase::open_mode::exclusive : xbase::open_mode::shared;
                auto t = xbase::table::open(file, o);
                if (!exclusive) t->lock_record(1);
                [[maybe_unused]] auto w = ::write(ready[1], &b, 1);
                [[maybe_unused]] auto r = ::read(release[0], &b, 1);
            } catch (const std::exception&) {
                b = 0;
                [[maybe_unused]] auto w = ::write(ready[1], &b, 1);
            }
            std::_Exit(0);
        }
        char b = 0;
        [[maybe_unused]] auto r = ::read(ready[0], &b, 1);
        EXPECT_EQ(b, 1) << "the second process holds the table";
        release_ = release[1];
        ::close(ready[0]);
        ::close(ready[1]);
        ::close(release[0]);
    }
    ~holder()
    {
        ::close(release_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_;
    int release_;
};

TEST_F(handler, a_table_held_elsewhere_ends_the_program_and_keeps_the_working_files)
{
    tarnok::_error h(env());
    holder other(root_ / "doc.dbf", true);
    std::ofstream(root_ / "~doc.tmp") << "lock";
    entry(h, "bestek.openen", [&] { session_.open(root_ / "doc.dbf"); });
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Toegang geweigerd");
    EXPECT_NE(messages_[0].text.find("Het programma wordt nu afgesloten."), std::string::npos);
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(cleanups_, 0) << "no form is asked, nothing is saved";
    EXPECT_TRUE(windows_.empty());
    for (const char* kept : {"doc.dbf", "doc.fpt", "~doc.tmp"})
        EXPECT_TRUE(fs::exists(root_ / kept)) << kept;
}

// The refusal that ends the program says which file it refused: one held elsewhere, and
// one the user may not write (the child's own handler, its message handed up).
TEST_F(handler, a_refused_table_is_named_in_the_message_that_ends_the_program)
{
    const std::string named = "read-only.\nBestand: " + (root_ / "doc.dbf").string() + "\n";
    {
        tarnok::_error h(env());
        holder other(root_ / "doc.dbf", true);
        entry(h, "bestek.openen", [&] { session_.open(root_ / "doc.dbf"); });
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].text.find(named), std::string::npos) << messages_[0].text;
    }
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root";
    fs::permissions(root_, fs::perms(0755));
    fs::permissions(root_ / "doc.dbf", fs::perms(0644));
    const int seen = as_plain_user([&] {
        messages_.clear();
        ended_ = 0;
        tarnok::_error h(env());
        entry(h, "bestek.openen", [&] { session_.open(root_ / "doc.dbf"); });
        return messages_.size() == 1 && messages_[0].text.find(named) != std::string::npos &&
                       ended_ == 1
                   ? 0
                   : 1;
    });
    EXPECT_EQ(seen, 0);
}

TEST_F(handler, lock_class_says_try_again_and_goes_on)
{
    tarnok::_error h(env());
    xbase::open_options exclusive;
    exclusive.mode = xbase::open_mode::exclusive;
    session_.open(root_ / "cat.dbf", "cat", exclusive);
    // 3: held exclusively by this program.
    entry(h, "catalogus.openen", [&] { session_.open(root_ / "cat.dbf", "cat2"); });
    // 109: a record another user has locked.
    holder other(root_ / "doc.dbf", false);
    session_.open(root_ / "doc.dbf");
    entry(h, "bestek.wijzigen", [&] {
        session_.current().set("tekst", xbase::value("twee"));
        session_.current().flush();
    });
    ASSERT_EQ(messages_.size(), 2u);
    for (const shown& m : messages_) {
        EXPECT_EQ(m.text.rfind("Een bestand is niet beschikbaar:\n\n", 0), 0u) << m.text;
        EXPECT_NE(m.text.find("\n\nProbeer het nog een keer"), std::string::npos);
        EXPECT_EQ(m.title, "Systeemmelding");
        EXPECT_EQ(m.code, 48);
    }
    EXPECT_NE(messages_[1].text.find("Record is in use by another user."), std::string::npos);
    EXPECT_EQ(ended_, 0);
    EXPECT_TRUE(windows_.empty());
}

TEST_F(handler, memory_runs_out_in_a_child_with_a_low_address_space_limit)
{
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        tarnok::error_handler_env e;
        e.message = [&](const std::string& t, const std::string&, int code) {
            const std::string line = std::to_string(code) + "|" + t;
            [[maybe_unused]] auto w = ::write(out[1], line.data(), line.size());
        };
        e.program_file = "/opt/tarnok/tarnokv8";
        tarnok::_error h(std::move(e));
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = 64ull << 40; // far below what is asked for below
        ::setrlimit(RLIMIT_AS, &limit);
        tarnok::run_entry(
            "calc.herberekenen", [&](const runtime_error& err) { h.handle(err); },
            [] {
                // malloc: the sanitizer stops a failing operator new itself.
                void* huge = std::malloc(std::size_t(128) << 40);
                if (!huge) throw std::bad_alloc();
                std::free(huge);
            });
        std::_Exit(0); // not reached: the handler ends the program
    }
    ::close(out[1]);
    std::string seen;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        seen.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "ended by the handler";
    EXPECT_EQ(seen.rfind("16|Ernstige fout in class:  MEMORY\nHet programma wordt afgesloten", 0),
              0u)
        << seen;
    EXPECT_NE(seen.find("/opt/tarnok/tarnokv8\n\n#43 calc.herberekenen, "), std::string::npos);
    EXPECT_NE(seen.find("Wilt U aub. deze melding noteren."), std::string::npos);
}

TEST_F(handler, known_causes_each_with_its_message)
{
    tarnok::_error h(env());
    struct known
    {
        runtime_error error;
        const char* text;
        const char* title;
        int code;
        int ends;
    };
    const known cases[] = {
        {runtime_error(202, "File not found").with_parameter("c:\\raw\\cat2010.dbf"),
         "Bestand of pad niet gevonden:\nc:\\raw\\cat2010.dbf", "Zoekpaden", 64, 0},
        {runtime_error(1733, "Class definition not found"),
         "Installatie van RAW is niet compleet.\n\nInstalleer RAW opnieuw of neem contact op "
         "met Zandrel & Pormis.",
         "Installatie niet compleet", 64, 0},
        {runtime_error(1958, "Printer"), "Printer is niet beschikbaar.", "Afdrukken", 0, 0},
    };
    for (const known& k : cases) {
        messages_.clear();
        h.handle(k.error);
        ASSERT_EQ(messages_.size(), 1u) << k.text;
        EXPECT_EQ(messages_[0].text, k.text);
        EXPECT_EQ(messages_[0].title, k.title);
        EXPECT_EQ(messages_[0].code, k.code);
    }
    EXPECT_EQ(ended_, 0);
    EXPECT_TRUE(windows_.empty());
}

TEST_F(handler, the_other_classes_through_the_number_table)
{
    tarnok::_error h(env());
    struct by_class
    {
        int number;
        const char* start; // of the message; empty: the window opens
        int ends;
    };
    for (const by_class& c : {by_class{56, "Ernstige fout in class:  DISK", 1},
                              by_class{1193, "Ernstige fout in class:  PROGRAM OR RESOURCE", 1},
                              by_class{124,
                                       "De printer of printer driver die U opvraag is "
                                       "niet beschikbaar:\n\n\"geen printer\"",
                                       0},
                              by_class{1643, "", 0}, by_class{1405, "", 0}, by_class{1466, "", 0},
                              by_class{1480, "", 0}, by_class{1545, "", 0}, by_class{2007, "", 0},
                              by_class{1531, "", 0}, by_class{216, "", 0}, by_class{60, "", 0}}) {
        messages_.clear();
        windows_.clear();
        ended_ = 0;
        h.handle(runtime_error(c.number, "geen printer"));
        if (*c.start) {
            ASSERT_EQ(messages_.size(), 1u) << c.number;
            EXPECT_EQ(messages_[0].text.rfind(c.start, 0), 0u) << messages_[0].text;
            EXPECT_TRUE(windows_.empty()) << c.number;
        } else {
            EXPECT_EQ(windows_, std::vector<int>{c.number});
        }
        EXPECT_EQ(ended_, c.ends) << c.number;
    }
}

TEST_F(handler, quitting_from_the_window_cleans_up_then_ends)
{
    window_answer_ = 2;
    tarnok::_error h(env());
    h.handle(runtime_error(1105, "Error writing to file"));
    EXPECT_EQ(cleanups_, 1);
    EXPECT_EQ(ended_, 1);

    // Without the application object: no flag, no clean-up, but the end.
    app_ = false;
    flag_ = false;
    h.handle(runtime_error(1105, "Error writing to file"));
    EXPECT_FALSE(flag_);
    EXPECT_EQ(cleanups_, 1);
    EXPECT_EQ(ended_, 2);
}

TEST_F(handler, continuing_goes_on_and_selects_the_remembered_table_again)
{
    session_.open(root_ / "cat.dbf");
    session_.open(root_ / "doc.dbf");
    session_.select("cat");
    tarnok::error_handler_env e = env();
    e.open_window = [this](tarnok::_error&) { session_.select("doc"); };
    tarnok::_error h(std::move(e));
    entry(h, "x", [&] { session_.select("weg"); });
    EXPECT_EQ(session_.selected_alias(), "cat");
    EXPECT_EQ(ended_, 0);
    EXPECT_EQ(cleanups_, 0);
}

TEST_F(handler, after_a_mail_the_next_120_seconds_cannot_be_mailed_again)
{
    tarnok::_error h(env());
    h.handle(runtime_error(1105, "een"));
    EXPECT_EQ(h.dtimelasterror, h.dtimeerror);
    h.lmailsend = true;
    const auto mailed = h.dtimeerror;
    now_ += 60s;
    h.handle(runtime_error(1105, "twee"));
    EXPECT_NE(h.dtimelasterror, h.dtimeerror) << "Mailen disabled";
    EXPECT_EQ(h.dtimelasterror, mailed);
    now_ += 90s; // 150 s after the mailed one
    h.handle(runtime_error(1105, "drie"));
    EXPECT_EQ(h.dtimelasterror, h.dtimeerror);
}

TEST_F(handler, an_error_inside_the_handler_is_shown_once)
{
    tarnok::error_handler_env e = env();
    int nested = 0;
    tarnok::_error* self = nullptr;
    e.open_window = [&](tarnok::_error&) {
        ++nested;
        // The handler's own code fails, and the failure reaches the handler again.
        self->handle(runtime_error(12, "Variable 'LCX' is not found."));
        throw runtime_error(9, "Operator/operand type mismatch.");
    };
    tarnok::_error h(std::move(e));
    self = &h;
    h.handle(runtime_error(1105, "Error writing to file"));
    EXPECT_EQ(nested, 1);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].text.rfind("fout in errorcode:\n#12\ngcErrorHandler ", 0), 0u);
    EXPECT_NE(messages_[0].text.find("\nVariable 'LCX' is not found."), std::string::npos);
    EXPECT_EQ(messages_[1].text.rfind("fout in errorcode:\n#9\n", 0), 0u);
    EXPECT_EQ(ended_, 0);
    // The handler works again for the next error.
    h.handle(runtime_error(1105, "weer"));
    EXPECT_EQ(nested, 2);
}

} // namespace
