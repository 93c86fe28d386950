// Two users of one administered document opened in place and shared (direct access), each
// in a process of its own: fixing the same period at once fixes it once, claims added at
// once on one date get numbers of their own, and one opens the document while the other
// writes its settings.

#include "admin_fixture.h"

#include "document/settings_rows.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <stdexcept>
#include <thread>

namespace admin_test {
namespace {

constexpr int rounds = 12;
constexpr int claims_each = 50;

// Where each user waits for the other, and for at most `limit` seconds: a user who died
// or hangs fails the test instead of leaving the other waiting for ever.
class meeting
{
public:
    static constexpr int limit = 60;

    void init()
    {
        pthread_mutexattr_t m;
        pthread_mutexattr_init(&m);
        pthread_mutexattr_setpshared(&m, PTHREAD_PROCESS_SHARED);
        pthread_mutex_init(&mutex_, &m);
        pthread_mutexattr_destroy(&m);
        pthread_condattr_t c;
        pthread_condattr_init(&c);
        pthread_condattr_setpshared(&c, PTHREAD_PROCESS_SHARED);
        pthread_condattr_setclock(&c, CLOCK_MONOTONIC);
        pthread_cond_init(&come_, &c);
        pthread_condattr_destroy(&c);
    }
    void destroy()
    {
        pthread_cond_destroy(&come_);
        pthread_mutex_destroy(&mutex_);
    }
    // Throws when the other user has not come within the limit.
    void wait(const std::string& where)
    {
        timespec until{};
        clock_gettime(CLOCK_MONOTONIC, &until);
        until.tv_sec += limit;
        pthread_mutex_lock(&mutex_);
        const unsigned round = round_;
        if (++waiting_ == 2) {
            waiting_ = 0;
            ++round_;
            pthread_cond_broadcast(&come_);
        }
        while (round_ == round)
            if (pthread_cond_timedwait(&come_, &mutex_, &until) == ETIMEDOUT) break;
        const bool met = round_ != round;
        pthread_mutex_unlock(&mutex_);
        if (!met)
            throw std::runtime_error("the other user did not come within " +
                                     std::to_string(limit) + " s, " + where);
    }

private:
    pthread_mutex_t mutex_;
    pthread_cond_t come_;
    int waiting_ = 0;
    unsigned round_ = 0;
};

// What the two processes share: the meeting that starts each round at once, the answers
// of every fixing, and what made a user fail.
struct shared_block
{
    meeting meet;
    int answers[2][rounds + 1];
    char failure[2][240];
};

// A user who answers the fixing question only when the other user has come as far: both
// have found the period open before either writes.
class racing_view : public recording_view
{
public:
    explicit racing_view(meeting& meet) : meet_(meet) {}
    int frmtermijnvastleggen(int period) override
    {
        meet_.wait("at the question of period " + std::to_string(period));
        return 1;
    }

private:
    meeting& meet_;
};

class shared_use : public admin_folder
{
protected:
    // An administered document on disk, opened in place (direct access), every table
    // closed for the users to open shared.
    void shared_document()
    {
        settings_.isdirectaccess = true;
        administered_items({"010010"}, work_from("10-01-2024", 4));
        object_.reset();
        locals_.reset();
        session_.close_all();
    }
    // The block the users share, in memory that a fork keeps shared; nothing when it
    // cannot be had.
    static shared_block* share()
    {
        void* memory = mmap(nullptr, sizeof(shared_block), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) return nullptr;
        auto* shared = new (memory) shared_block{};
        shared->meet.init();
        return shared;
    }
    static void unshare(shared_block* shared)
    {
        shared->meet.destroy();
        munmap(shared, sizeof(shared_block));
    }
    // Waits for a user to end and fails with what failed it; past the meeting's limit a
    // user that has not ended hangs in the program itself and is ended here.
    static void await(pid_t user, const char* failure)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(3 * meeting::limit);
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(user, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended == 0) {
            ADD_FAILURE() << "a user still runs after " << 3 * meeting::limit << " s";
            kill(user, SIGKILL);
            waitpid(user, &status, 0);
            return;
        }
        ASSERT_EQ(ended, user);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a user failed: " << failure;
    }

    tarnok::termijn_vastleggen period_of(int n)
    {
        tarnok::termijn_vastleggen p;
        p.ntermijn = n;
        p.printdatum = day(1, 6, 2025);
        p.startdatum = day(8, 1, 2024) + 28 * (n - 1);
        p.enddatum = p.startdatum + 27;
        p.alias = host_.alias;
        p.subtotaal = n;
        return p;
    }

    // One user: the document and its administration opened shared in a session of its
    // own, then the rounds of fixing and the claims, each started with the other user.
    [[noreturn]] void user(int who, shared_block& shared)
    {
        try {
            rounds_of(who, shared);
        } catch (const std::exception& e) {
            std::strncpy(shared.failure[who], e.what(), sizeof shared.failure[who] - 1);
            _exit(1);
        }
        _exit(0);
    }
    void rounds_of(int who, shared_block& shared)
    {
        xbase::session s;
        xbase::open_options o;
        o.mode = xbase::open_mode::shared;
        s.open(host_.temporary + ".bst", host_.alias, o);
        s.open(host_.temporary + "admi.bwk", host_.alias + "admi", o);
        s.select(host_.alias).set_order("zp1");
        tarnok::locals l(s, host_, settings_);
        l.Init();
        racing_view view(shared.meet);
        view.clock = day(12, 2, 2024);
        tarnok::admi_object a(s, host_, l, view, settings_);
        for (int n = 1; n <= rounds; ++n) {
            shared.meet.wait("before period " + std::to_string(n));
            shared.answers[who][n] = a.savetermijn(period_of(n));
        }
        shared.meet.wait("before the claims");
        for (int n = 0; n < claims_each; ++n)
            a.addextradeclaratie();
        s.close_all();
    }
};

TEST_F(shared_use, a_period_is_fixed_once_and_claims_are_numbered_apart)
{
    shared_document();

    shared_block* const shared = share();
    ASSERT_TRUE(shared);
    pid_t users[2];
    for (int who = 0; who < 2; ++who) {
        users[who] = fork();
        ASSERT_GE(users[who], 0);
        if (users[who] == 0) user(who, *shared);
    }
    for (int who = 0; who < 2; ++who)
        await(users[who], shared->failure[who]);
    for (int n = 1; n <= rounds; ++n) {
        const std::multiset<int> answers{shared->answers[0][n], shared->answers[1][n]};
        EXPECT_EQ(answers, (std::multiset<int>{0, 1})) << "period " << n;
    }
    unshare(shared);

    xbase::open_options o;
    o.mode = xbase::open_mode::shared;
    xbase::table& a = session_.open(host_.temporary + "admi.bwk", host_.alias + "admi", o);
    std::multiset<std::string> periods;
    for (a.go_top(); !a.eof(); a.skip())
        if (a.get("datum").as_date().empty() &&
            text::len(text::rtrim(a.get("post").as_string())) == 4)
            periods.insert(text::rtrim(a.get("post").as_string()));
    ASSERT_EQ(periods.size(), std::size_t(rounds));
    for (int n = 1; n <= rounds; ++n)
        EXPECT_EQ(periods.count(text::padl(std::to_string(n), 4, U'0')), 1u) << n;

    xbase::table& t = session_.open(host_.temporary + ".bst", host_.alias, o);
    std::set<std::string> numbers;
    long heads = 0;
    for (t.go_top(); !t.eof(); t.skip())
        // The part's title, which the start's check of the administration adds, is no claim.
        if (text::alltrim(t.get("bestekdeel").as_string()) == "27" &&
            t.get("regelnr").as_number() == 0 &&
            !text::alltrim(t.get("indicatief").as_string()).empty()) {
            ++heads;
            // After the fixed periods: the day after the end of period 12.
            EXPECT_EQ(text::rtrim(t.get("indicatief").as_string()), "24120900");
            numbers.insert(text::rtrim(t.get("wpakket").as_string()));
        }
    EXPECT_EQ(heads, 2 * claims_each);
    EXPECT_EQ(numbers.size(), std::size_t(2 * claims_each));
    EXPECT_EQ(*numbers.rbegin(), "100");
}

// Opening reads the settings while another user holds the lock of a settings row, as
// one does for the moment of writing it when saving or opening the same document.
TEST_F(shared_use, a_document_opens_while_another_user_writes_its_settings)
{
    shared_document();
    xbase::open_options o;
    o.mode = xbase::open_mode::shared;

    shared_block* const shared = share();
    ASSERT_TRUE(shared);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        try {
            xbase::session s;
            xbase::table& t = s.open(host_.temporary + ".bst", host_.alias, o);
            if (!tarnok::document::find_settings_row(t, "03000081") || !t.lock_record())
                throw std::runtime_error("the pane row could not be locked");
            shared->meet.wait("with the row locked");
            shared->meet.wait("until the document is open");
        } catch (const std::exception& e) {
            std::strncpy(shared->failure[1], e.what(), sizeof shared->failure[1] - 1);
            _exit(1);
        }
        _exit(0);
    }
    shared->meet.wait("for the row locked");
    session_.open(host_.temporary + ".bst", host_.alias, o);
    session_.open(host_.temporary + "admi.bwk", host_.alias + "admi", o);
    session_.select(host_.alias).set_order("zp1");
    tarnok::locals l(session_, host_, settings_);
    std::string failure;
    try {
        l.Init();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    shared->meet.wait("with the document open");
    await(other, shared->failure[1]);
    unshare(shared);
    EXPECT_EQ(failure, "");
}

} // namespace
} // namespace admin_test
