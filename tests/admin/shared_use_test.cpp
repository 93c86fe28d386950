// Two users of one administered document opened in place and shared (direct access), each
// in a process of its own: fixing the same period at once fixes it once, and claims added
// at once on one date get numbers of their own.

#include "admin_fixture.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

namespace admin_test {
namespace {

constexpr int rounds = 12;
constexpr int claims_each = 50;

// What the two processes share: a barrier that starts each round at once, and the
// answers of every fixing.
struct shared_block
{
    pthread_barrier_t barrier;
    int answers[2][rounds + 1];
};

// A user who answers the fixing question only when the other user has come as far: both
// have found the period open before either writes.
class racing_view : public recording_view
{
public:
    explicit racing_view(pthread_barrier_t& barrier) : barrier_(barrier) {}
    int frmtermijnvastleggen(int) override
    {
        pthread_barrier_wait(&barrier_);
        return 1;
    }

private:
    pthread_barrier_t& barrier_;
};

class shared_use : public admin_folder
{
protected:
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
        xbase::session s;
        xbase::open_options o;
        o.mode = xbase::open_mode::shared;
        s.open(host_.temporary + ".bst", host_.alias, o);
        s.open(host_.temporary + "admi.bwk", host_.alias + "admi", o);
        s.select(host_.alias).set_order("zp1");
        tarnok::locals l(s, host_, settings_);
        l.Init();
        racing_view view(shared.barrier);
        view.clock = day(12, 2, 2024);
        tarnok::admi_object a(s, host_, l, view, settings_);
        for (int n = 1; n <= rounds; ++n) {
            pthread_barrier_wait(&shared.barrier);
            shared.answers[who][n] = a.savetermijn(period_of(n));
        }
        pthread_barrier_wait(&shared.barrier);
        for (int n = 0; n < claims_each; ++n)
            a.addextradeclaratie();
        s.close_all();
        _exit(0);
    }
};

TEST_F(shared_use, a_period_is_fixed_once_and_claims_are_numbered_apart)
{
    settings_.isdirectaccess = true;
    administered_items({"010010"}, work_from("10-01-2024", 4));
    object_.reset();
    locals_.reset();
    session_.close_all();

    void* memory = mmap(nullptr, sizeof(shared_block), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) shared_block{};
    pthread_barrierattr_t attributes;
    pthread_barrierattr_init(&attributes);
    pthread_barrierattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_barrier_init(&shared->barrier, &attributes, 2);

    pid_t users[2];
    for (int who = 0; who < 2; ++who) {
        users[who] = fork();
        ASSERT_GE(users[who], 0);
        if (users[who] == 0) user(who, *shared);
    }
    for (pid_t p : users) {
        int status = 0;
        ASSERT_EQ(waitpid(p, &status, 0), p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a user failed";
    }
    for (int n = 1; n <= rounds; ++n) {
        const std::multiset<int> answers{shared->answers[0][n], shared->answers[1][n]};
        EXPECT_EQ(answers, (std::multiset<int>{0, 1})) << "period " << n;
    }
    pthread_barrier_destroy(&shared->barrier);
    munmap(memory, sizeof(shared_block));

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
        if (text::alltrim(t.get("bestekdeel").as_string()) == "27" &&
            t.get("regelnr").as_number() == 0) {
            ++heads;
            // After the fixed periods: the day after the end of period 12.
            EXPECT_EQ(text::rtrim(t.get("indicatief").as_string()), "24120900");
            numbers.insert(text::rtrim(t.get("wpakket").as_string()));
        }
    EXPECT_EQ(heads, 2 * claims_each);
    EXPECT_EQ(numbers.size(), std::size_t(2 * claims_each));
    EXPECT_EQ(*numbers.rbegin(), "100");
}

} // namespace
} // namespace admin_test
