/*
 * Feeds series of calls to progress and compares the window events a scripted prompter records.
 * What a call does depends on the ones before it: the first opens the window, later ones move it
 * and one that reaches its total closes it. The whole event list is compared, so a superfluous
 * event fails a case just as a missing one does.
 */
#include "app/procedures/progress.h"
#include "platform/ui/scripted_prompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The arguments of one call to progress.
struct step
{
    double done;
    double total;
    std::string title;
};

struct progress_case
{
    // Becomes part of the test's name, for which GoogleTest accepts letters, digits and
    // underscores.
    const char* name;
    std::vector<step> calls;
    std::vector<std::string> events;
};

class progress_cases : public ::testing::TestWithParam<progress_case>
{
};

TEST_P(progress_cases, drives_the_window)
{
    ui::scripted_prompter prompter;
    // Declared after the prompter, so it is taken down first and never refers to one that is gone.
    ui::scoped_prompter installed(prompter);
    for (const step& s : GetParam().calls)
        tarnok::progress(s.done, s.total, s.title);
    EXPECT_EQ(prompter.progress_events, GetParam().events);
}

// In the first case the window opens for 12 with title Openen; the later titles and the total of
// 20 change nothing. A call with 0 done opens without a set, as the window already stands at 0.
// Closing looks at the numbers of the call itself: 1 of 1 closes a window opened for 4.
INSTANTIATE_TEST_SUITE_P(
    windows, progress_cases,
    ::testing::Values(progress_case{"keeps_first_title_and_total",
                                    {{3, 12, "Openen"}, {4, 12, "Opslaan"}, {5, 20, "Anders"}},
                                    {"open 12 Openen", "set 3", "set 4", "set 5"}},
                      progress_case{"closes_when_done_reaches_total",
                                    {{0, 3, "Lezen"}, {1, 3, ""}, {3, 3, ""}},
                                    {"open 3 Lezen", "set 1", "close"}},
                      progress_case{"closing_call_without_window_does_nothing", {{1, 1, ""}}, {}},
                      progress_case{"zero_total_never_opens", {{0, 0, "Leeg"}}, {}},
                      progress_case{"same_value_is_not_set_again",
                                    {{2, 10, "Tellen"}, {2, 10, "Tellen"}},
                                    {"open 10 Tellen", "set 2"}},
                      progress_case{"new_title_after_closing",
                                    {{1, 4, "Eerste"}, {1, 1, ""}, {1, 5, "Tweede"}},
                                    {"open 4 Eerste", "set 1", "close", "open 5 Tweede", "set 1"}},
                      progress_case{"done_past_total_closes",
                                    {{1, 5, "A"}, {9, 5, ""}},
                                    {"open 5 A", "set 1", "close"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(progress, shows_nothing_while_suppressed)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    tarnok::set_geenprogress(true);
    tarnok::progress(1, 10, "Startdocument openen");
    // The switch lasts beyond a single call, so it is turned off here and not left on for other
    // tests.
    tarnok::set_geenprogress(false);
    EXPECT_TRUE(prompter.progress_events.empty());
    tarnok::progress(1, 10, "Daarna");
    // The first event carries the new title, so the suppressed call has left no title behind.
    EXPECT_EQ(prompter.progress_events.front(), "open 10 Daarna");
}

} // namespace
