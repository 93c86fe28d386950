// The matching command: the current row brought into part 23 before the dialog opens.

#include "calc_fixture.h"
#include "recording_window.h"

namespace calc_test {
namespace {

class matching_window : public recording_window
{
public:
    void match_dialog() override { calls.push_back("dialog " + current()); }
    void zetpositie() override { calls.push_back("zetpositie " + current()); }
    void repaint() override { calls.push_back("repaint"); }
    std::string current() const
    {
        return text::rtrim(table->get("bestekdeel").as_string() +
                           table->get("indicatief").as_string()) +
               "." + text::alltrim(text::str(table->get("regelnr").as_number(), 2, 0));
    }
    xbase::table* table = nullptr;
    std::vector<std::string> calls;
};

class matching : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        window.table = &doc();
        make_engine(&window);
        item = add_item("010010", 1);
        add_item("010020", 1);
        // The heading over them, and a paragraph of the free part 05, which sorts before
        // part 23, as the explorer's commands add them with the window on the heading.
        at(add_heading("01"));
        content().insertparagraaf("05");
        paragraph = doc().recno();
    }
    matching_window window;
    long paragraph = 0, item = 0;
};

// Outside part 23 the window moves to its fourth row first (three rows past the first: in a
// new document past the part's two title rows and the heading's head row) and shows it;
// inside, the dialog opens on the row the user stands on (a row as key.line).
TEST_F(matching, the_dialog_opens_on_a_row_of_part_23)
{
    ASSERT_EQ(text::rtrim(at(paragraph).get("bestekdeel").as_string()), "05");
    calc().matchen();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"zetpositie 2301    00.1", "repaint",
                                                      "dialog 2301    00.1", "repaint"}));
    window.calls.clear();
    at(item);
    calc().matchen();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"dialog 2301001000.0", "repaint"}));
}

} // namespace
} // namespace calc_test
