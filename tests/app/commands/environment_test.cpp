/*
 * Checks the conventions that hold once the environment is set, and the return to the start
 * folder. The first test covers seeking, comparing, dates and shared opening; the second calls
 * `reset` and then lets the destructor do the same.
 */
#include "app/commands/environment.h"
#include "test_forms.h"

#include "platform/text/date.h"
#include "platform/xbase/expression.h"

namespace {

using namespace commands_test;

using environment_test = tables;

// The conventions every part relies on, as the engine and the text layer keep them.
TEST_F(environment_test, seek_exact_dates_and_shared_opening_after_set)
{
    tarnok::environment env(fs::current_path());
    // Comes before the table is opened, since the shared opening tested at the end depends on it.
    env.set();
    xbase::table& t = open("_abcd1234", "doc");
    t.replace_tags({xbase::tag_def{"tekst", "tekst"}});
    t.set_order("tekst");
    EXPECT_FALSE(t.seek(xbase::value("c")));
    EXPECT_TRUE(t.eof()) << "a missed seek is past the end";
    EXPECT_TRUE(t.seek(xbase::value("dr"))) << "a partial key finds";

    auto holds = [&](const char* source) {
        return xbase::expression::compile(source, host_.session_).evaluate_logical(host_.session_);
    };
    EXPECT_TRUE(holds("tekst = 'dr'")) << "= as far as the right-hand text reaches";
    // The right-hand side is now the longer text, so 'dr' does not reach far enough to match.
    EXPECT_FALSE(holds("'dr' = tekst"));

    EXPECT_EQ(text::date::from_ymd(2026, 12, 27).dmy(), "27-12-2026");
    EXPECT_EQ(text::date::from_dmy("27-12-2026"), text::date::from_ymd(2026, 12, 27));

    // Shared: a second open of the same file goes.
    xbase::session other;
    EXPECT_NO_THROW(other.open(root_ / "_abcd1234.dbf", "again"));
}

TEST_F(environment_test, reset_makes_the_start_folder_current_again)
{
    // The current folder belongs to the whole process, so it is remembered here and put back by
    // hand.
    const fs::path before = fs::current_path();
    {
        tarnok::environment env(root_);
        fs::current_path(fs::temp_directory_path());
        env.reset();
        EXPECT_EQ(fs::current_path(), root_);
        // Moved away again, so that the check after the block can succeed only through the
        // destructor.
        fs::current_path(before);
    }
    EXPECT_EQ(fs::current_path(), root_) << "the end restores too";
    fs::current_path(before);
    tarnok::environment gone(root_ / "weg");
    gone.reset();
    EXPECT_EQ(fs::current_path(), before) << "a folder that is gone is left";
}

} // namespace
