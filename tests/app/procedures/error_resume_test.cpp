/*
 * Checks that run_handled passes a runtime_error to the installed handler, that an errorresume
 * object mutes it for its lifetime, and that setlog builds its timed lines. The handler and the
 * log variables are shared by the whole program, so the tests put them back or clear them.
 */
#include "app/procedures/error_resume.h"
#include "app/procedures/timing_log.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using tarnok::runtime_error;

class error_handlers : public testing::Test
{
protected:
    // Installing an empty handler returns the previous one, which TearDown puts back.
    void SetUp() override { saved_ = tarnok::set_error_handler({}); }
    void TearDown() override { tarnok::set_error_handler(saved_); }

    tarnok::error_handler saved_;
};

TEST_F(error_handlers, errorresume_swallows_for_its_span_and_puts_the_handler_back)
{
    std::vector<int> seen;
    tarnok::set_error_handler([&](const runtime_error& e) { seen.push_back(e.number()); });

    tarnok::run_handled([] { throw runtime_error(1705, "bezet"); });
    EXPECT_EQ(seen, std::vector<int>{1705});
    {
        tarnok::errorresume resume;
        bool after = false;
        tarnok::run_handled([] { throw runtime_error(1, "weg"); });
        // Reached only if run_handled returned normally instead of letting the error through.
        after = true;
        EXPECT_TRUE(after);
        {
            // Ending the inner object must bring back the outer one's silence, not the recording
            // handler; error 2 below checks that.
            tarnok::errorresume nested;
        }
        tarnok::run_handled([] { throw runtime_error(2, "weg"); });
    }
    EXPECT_EQ(seen, std::vector<int>{1705}) << "nothing reached the handler meanwhile";
    tarnok::run_handled([] { throw runtime_error(3, "weer"); });
    EXPECT_EQ(seen, (std::vector<int>{1705, 3}));
}

TEST_F(error_handlers, without_a_handler_the_error_goes_on_up)
{
    EXPECT_THROW(tarnok::run_handled([] { throw runtime_error(5, "x"); }), runtime_error);
    tarnok::run_handled([] {}); // nothing to hand over
}

TEST(setlog, lines_with_the_time_and_the_span_since_the_line_before)
{
    tarnok::gclog.clear();
    tarnok::gllog = false;
    tarnok::setlog("Start");
    EXPECT_EQ(tarnok::gclog, "") << "the log is off at start";

    tarnok::gllog = true;
    tarnok::setlog("Start");
    tarnok::setlog("Sluiten");
    tarnok::gllog = false;
    // The bracketed span stands behind Start, while Sluiten, the last line, has none. regex_match
    // has to cover the whole log, so extra text fails.
    const std::regex line("\r\n\\d\\d:\\d\\d:\\d\\d  Start   \\(\\d+\\)"
                          "\r\n\\d\\d:\\d\\d:\\d\\d  Sluiten");
    EXPECT_TRUE(std::regex_match(tarnok::gclog, line)) << tarnok::gclog;
    EXPECT_GT(tarnok::gnlog, 0);
    tarnok::gclog.clear();
}

} // namespace
