// The inspection-plan master without its window, on the sample's plan tables: the
// supervisor's heading 1 and points 1.1, 1.2 (codes 22, 71) and 1.3 (3130).
#include "plans/plan_master.h"

#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using strings = std::vector<std::string>;
using tarnok::plan_master;
using tarnok::plan_text;

// Each test works on its own copy of the sample's plan tables in a temporary folder. The master is
// driven directly and its result read back from the files, so a check through stored() shows what
// was written and not what the master still holds.
class plan_master_rules : public ::testing::Test
{
protected:
    // Files are chosen by the start of their name alone, so whatever lies beside a plan table
    // under the same name comes along with it.
    void SetUp() override
    {
        for (const fs::directory_entry& f : fs::directory_iterator(SAMPLE_DATA_DIR))
            if (f.path().filename().string().starts_with("plan"))
                fs::copy_file(f.path(), data_ / f.path().filename());
    }
    // The stored rows of a table as "number:field", read apart from the master's session.
    strings stored(const std::string& stem, const char* field)
    {
        // No order is set, so the rows come in file order with new ones last; the tests that count
        // from the end of this list depend on that. Rows marked deleted are left out.
        strings out;
        xbase::open_options ro;
        ro.read_only = true;
        auto t = xbase::table::open(data_ / (stem + ".dbf"), ro);
        for (t->go_top(); !t->eof(); t->skip())
            if (!t->deleted())
                out.push_back(plan_text(*t, "volgnummer") + ":" + plan_text(*t, field));
        return out;
    }
    static void go_to(plan_master& m, const std::string& number)
    {
        // Moves the master's own table, so the line found is the one delete_line() then works on.
        xbase::table& t = m.lines();
        for (t.go_top(); !t.eof(); t.skip())
            if (plan_text(t, "volgnummer") == number) return;
        FAIL() << number;
    }

    QTemporaryDir dir_;
    // Initialised from dir_, so it must stay declared after it.
    fs::path data_ = dir_.path().toStdString();
    xbase::session s_;
    ui::scripted_prompter prompts_;
    ui::scoped_prompter answer_{prompts_};
};

TEST_F(plan_master_rules, a_heading_keeps_its_texts_only_and_a_point_takes_every_field)
{
    plan_master m(s_, data_, true);
    struct typed
    {
        const char* field;
        bool on_heading;
    };
    const typed fields[] = {{"omschr", true},    {"bron", true},        {"actie", false},
                            {"tijdstip", false}, {"frequentie", false}, {"verslag", false}};
    // "3" becomes a heading and "3.1" a point under it: setting actie gives false on the first and
    // true on the second, while omschr gives true on both.
    for (const std::string number : {"3", "3.1"}) {
        m.new_line();
        ASSERT_TRUE(m.accept_number(number));
        for (const typed& f : fields)
            EXPECT_EQ(m.set_field(f.field, "X"), number == "3.1" || f.on_heading)
                << number << " " << f.field;
    }
    ASSERT_TRUE(m.write());
    EXPECT_EQ(stored("planopz", "actie").back(), "3.1:X");
    // 3 was added before 3.1, so it is the last row but one. The empty value shows that the
    // refused "X" did not reach the file either.
    EXPECT_EQ(stored("planopz", "verslag").end()[-2], "3:") << "a heading's plan field";
    EXPECT_EQ(stored("planopz", "bron").end()[-2], "3:X");
}

TEST_F(plan_master_rules, the_actions_each_party_takes)
{
    // No value means the code is refused; an empty string is an accepted answer that clears the
    // action.
    struct action
    {
        const char* typed;
        std::optional<std::string> supervisor, inspector;
    };
    const action cases[] = {
        {" a ", "A", "A"}, // trimmed and upper case
        {"D", "D", "D"},
        {"", "", ""},                 // emptied
        {"d/a", std::nullopt, "D/A"}, // both parties: the site inspector's only
        {"X", std::nullopt, std::nullopt},
    };
    plan_master supervisor(s_, data_, false), inspector(s_, data_, true);
    for (const action& c : cases) {
        EXPECT_EQ(supervisor.action_code(c.typed), c.supervisor) << c.typed;
        EXPECT_EQ(inspector.action_code(c.typed), c.inspector) << c.typed;
    }
}

TEST_F(plan_master_rules, a_deleted_lines_number_is_free_again_and_keeps_its_codes)
{
    plan_master m(s_, data_, false);
    go_to(m, "1.2");
    m.delete_line();
    // Heading 1 and points 1.1 to 1.3 make four lines, less one is three, without a call of
    // write().
    EXPECT_EQ(stored("plandir", "omschr").size(), 3u) << "written at once";
    go_to(m, "1.3");
    prompts_.answer(ui::button::ok);
    EXPECT_FALSE(m.accept_number("1.1")) << "still taken";
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text, "Dit nummer komt al een keer voor in het bestand.");
    m.new_line();
    ASSERT_TRUE(m.accept_number("1.2"));
    ASSERT_TRUE(m.drop_code("7110  Grondwerk"));
    // Accepted, yet it adds no row: the list below holds 1.2:22 once.
    ASSERT_TRUE(m.drop_code("22  Grondwerk")) << "a code the number has already";
    ASSERT_TRUE(m.write());
    // 22 and 71 are the rows the deleted 1.2 left behind, now under the new 1.2. Of the dropped
    // text only the code before the blank is stored.
    EXPECT_EQ(stored("plandirh", "hoofdcode"),
              (strings{"1.2:22", "1.2:71", "1.3:3130", "1.2:7110"}));
}

} // namespace
