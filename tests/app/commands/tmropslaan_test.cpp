/*
 * Runs tarnok::tmropslaan on a Qt event loop with the minute shortened to 100 ms, and checks when
 * it backs up which documents. The fixture puts an explorer and three documents into test_host,
 * and their on_backup hooks note name and time. A test either lets ticks happen through wait() or
 * calls timer() itself for a single pass. The timer gets its settings through a function, so a
 * changed settings_ reaches it when instellen() asks again.
 */
#include "app/commands/tmropslaan.h"
#include "test_forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <thread>

namespace {

using namespace commands_test;
using clock_type = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A test minute of 100 ms.
constexpr auto minute = 100ms;

// Qt timers need an application object. It is made once and kept for the whole run, and argc and
// argv are static because QCoreApplication refers to them for as long as it lives.
QCoreApplication& core()
{
    static int argc = 1;
    static char name[] = "app_commands_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

// Processes events for the given time; a plain sleep would not let the timer fire.
void wait(std::chrono::milliseconds span)
{
    core();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < span.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class autosave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core();
        for (auto* d : {&one_, &two_, &three_}) {
            // A document without a file name is passed over by the timer, so each one gets a name
            // here.
            d->originalfilename = "/bestekken/" + d->name() + ".bst";
            d->on_backup = [this](test_document& w) {
                order_.push_back(w.name());
                at_.push_back(clock_type::now());
            };
        }
        // Only _ONE and _THREE have something to back up; _TWO stays unchanged to show that it is
        // skipped.
        one_.ischanged = true;
        three_.ischanged = true;
        host_.forms = {&explorer_, &one_, &two_, &three_};
    }

    test_form explorer_{"_CATALOGUS"};
    test_document one_{"_ONE"}, two_{"_TWO"}, three_{"_THREE"};
    test_host host_;
    tarnok::autosave_settings settings_{true, 1};
    std::vector<std::string> order_;
    std::vector<clock_type::time_point> at_;
};

TEST_F(autosave, backs_up_the_changed_windows_at_each_tick_in_form_list_order)
{
    // A backup takes 30 ms, without letting events through.
    for (auto* d : {&one_, &three_})
        d->on_backup = [this](test_document& w) {
            order_.push_back(w.name());
            at_.push_back(clock_type::now());
            std::this_thread::sleep_for(30ms);
        };
    tarnok::tmropslaan timer(
        host_, [this] { return settings_; }, {}, minute);
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), minute);
    const auto started = clock_type::now();
    // Ends as soon as two ticks have backed up both windows, and gives up after about 3 seconds on
    // a slow machine.
    for (int i = 0; i < 300 && order_.size() < 4; ++i)
        wait(10ms);
    ASSERT_GE(order_.size(), 4u);
    for (std::size_t i = 0; i < order_.size(); ++i)
        EXPECT_EQ(order_[i], i % 2 == 0 ? "_ONE" : "_THREE") << i;
    EXPECT_EQ(two_.backups, 0) << "unchanged";
    // The first tick one interval after the start, the next one after the last backup.
    EXPECT_GE(at_[0] - started, minute - 2ms);
    // at_[1] is noted before the 30 ms pause of _THREE, and the interval restarts after it, so the
    // next tick is at least 130 ms later; 2 ms are allowed for timer rounding.
    EXPECT_GE(at_[2] - at_[1], minute + 30ms - 2ms);
    EXPECT_TRUE(one_.ischanged) << "a backup is no save";
}

TEST_F(autosave, passes_over_a_window_that_is_storing_a_cell_edit_or_is_no_document)
{
    // _ONE is busy, _THREE has no file name and _TWO is unchanged, so the first pass finds nothing
    // to do. Clearing the flag brings back _ONE alone.
    one_.indeactivate = true;
    three_.originalfilename.clear();
    tarnok::tmropslaan timer(
        host_, [this] { return settings_; }, {}, minute);
    timer.timer();
    EXPECT_TRUE(order_.empty());
    one_.indeactivate = false;
    timer.timer();
    EXPECT_EQ(order_, std::vector<std::string>{"_ONE"});
}

TEST_F(autosave, with_autosave_off_no_backup_is_made)
{
    settings_.isautoopslaan = false;
    tarnok::tmropslaan timer(
        host_, [this] { return settings_; }, {}, minute);
    EXPECT_FALSE(timer.enabled());
    // Two and a half intervals, long enough for a tick to show if the timer were running.
    wait(250ms);
    EXPECT_TRUE(order_.empty());
}

TEST_F(autosave, an_interval_of_no_time_keeps_it_off)
{
    // Zero and negative times, a fraction of a minute included, count as off even though
    // isautoopslaan is true.
    for (const double minutes : {0.0, -1.0, -0.5}) {
        settings_.autoopslaantijd = minutes;
        tarnok::tmropslaan timer(
            host_, [this] { return settings_; }, {}, minute);
        EXPECT_FALSE(timer.enabled()) << minutes;
        wait(50ms);
        EXPECT_TRUE(order_.empty()) << minutes;
    }
}

TEST_F(autosave, a_backup_that_lets_events_through_starts_no_second_one)
{
    int depth = 0, deepest = 0;
    one_.on_backup = [&](test_document&) {
        // A tick that started a backup inside this one would raise depth to 2, and deepest would
        // keep that value.
        deepest = std::max(deepest, ++depth);
        wait(250ms); // more than two intervals with events let through
        --depth;
    };
    tarnok::tmropslaan timer(
        host_, [this] { return settings_; }, {}, minute);
    wait(450ms);
    EXPECT_GE(one_.backups, 1);
    EXPECT_EQ(deepest, 1);
}

TEST_F(autosave, a_failing_backup_is_reported_and_leaves_the_timer_on)
{
    std::vector<int> reported;
    one_.on_backup = [](test_document&) {
        // _ONE comes before _THREE in the form list, so the backup of _THREE shows that the pass
        // goes on after the error.
        throw tarnok::runtime_error(1105, "Error writing to file");
    };
    tarnok::tmropslaan timer(
        host_, [this] { return settings_; },
        [&](const tarnok::runtime_error& e) { reported.push_back(e.number()); }, minute);
    timer.timer();
    EXPECT_EQ(reported, std::vector<int>{1105});
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(three_.backups, 1) << "the other windows still get theirs";
}

TEST_F(autosave, instellen_takes_a_new_interval_and_switch)
{
    tarnok::tmropslaan timer(
        host_, [this] { return settings_; }, {}, minute);
    settings_.autoopslaantijd = 2;
    timer.instellen();
    // The interval is the setting times the length of a minute: 2 times 100 ms.
    EXPECT_EQ(timer.interval(), 200ms);
    EXPECT_TRUE(timer.enabled());
    settings_.isautoopslaan = false;
    timer.instellen();
    EXPECT_FALSE(timer.enabled());
    // Off stays off after a backup made by hand.
    timer.timer();
    EXPECT_FALSE(timer.enabled());
}

} // namespace
