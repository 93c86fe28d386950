// The new-provision dialog: the level it preselects, the numbers it proposes and its
// answers.
#include "../content_fixture.h"
#include "platform/ui/scripted_prompter.h"
#include "content/forms/frmnieuwebepaling.h"
#include "content/provision_number.h"

#include "forms_app.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The provisions as the content object's commands write them: chapters by number, the
// rest numbered on from the current row.
class written_provisions : public ::testing::Test
{
protected:
    // Returns the record the insertion leaves the table on, so a test can go back to this chapter
    // after later insertions have moved the current row.
    long chapter(const char* number)
    {
        EXPECT_TRUE(f.bestek->insertbepaling(number, "Hoofdstuk"));
        return f.doc->recno();
    }
    // Goes to `stand` first because the numbering starts from the current row. Levels 2, 3 and 4
    // make a paragraph, an article and a clause, which the dialog counts as options 3, 4 and 5.
    // The returned row can be the `stand` of a next call, which is why calls nest.
    long below(long stand, int level)
    {
        f.doc->go(stand);
        EXPECT_TRUE(f.bestek->insertbepaling(level)) << level;
        return f.doc->recno();
    }
    content_fixture f;
    // A refusal's message would stop the test.
    ui::scripted_prompter prompts;
    // Declared after `prompts`, so it is destroyed first and the prompter outlives its
    // installation.
    ui::scoped_prompter installed{prompts};
};

// The buttons are placed at the bottom after the layout: the number stays visible.
TEST_F(written_provisions, the_number_is_not_covered_by_the_buttons)
{
    forms_app();
    f.doc->go(chapter("22"));
    tarnok::frmnieuwebepaling d(*f.doc, false);
    // Qt settles the layout when the dialog is shown, so the rectangles are read only after this.
    d.show();
    const QRect number = d.txtnummer->geometry();
    EXPECT_TRUE(d.rect().contains(number));
    for (const QPushButton* b : {d.cmdok, d.cmdannuleren})
        EXPECT_FALSE(number.intersects(b->geometry())) << b->text().toStdString();
}

TEST_F(written_provisions, the_level_and_number_follow_the_current_row)
{
    f.item("220010", "711010");
    f.go("2322001000");
    const long outside = f.doc->recno();
    const long chapter22 = chapter("22");
    const long chapter03 = chapter("03");
    const long article = below(below(chapter03, 2), 3);
    long clause = 0;
    // Makes 03010101 to 03010103 under article 030101 and keeps the second, so that the number
    // right after it is taken and the proposal has to skip to 03010104.
    for (int n = 1; n <= 3; ++n) {
        const long made = below(article, 4);
        if (n == 2) clause = made;
    }
    // Paragraph 0302 with article 030201, filled up to clause 03020199: each clause is made from
    // the one before it, until the two digits are used up.
    long last_clause = below(below(chapter03, 2), 3);
    for (int n = 1; n <= 99; ++n)
        last_clause = below(last_clause, 4);
    for (const auto& [stand, key] : {std::pair{clause, "03010102"}, {last_clause, "03020199"}}) {
        f.doc->go(stand);
        ASSERT_EQ(text::rtrim(f.doc->get("indicatief").as_string()), key);
    }
    struct proposal_case
    {
        const char* reason;
        long current;
        int option;
        const char* proposal;
    };
    const proposal_case cases[] = {
        {"outside part 30: chapter 01", outside, 1, "01"},
        {"a chapter without paragraphs", chapter22, 3, "2201"},
        {"the first free clause after it", clause, 5, "03010104"},
        {"no clause past 99 into the next article", last_clause, 5, "03020199"},
        {"an article after the paragraph's clauses", chapter03, 4, "030102"},
    };
    for (const auto& c : cases) {
        f.doc->go(c.current);
        EXPECT_EQ(tarnok::provision_proposal(*f.doc, c.option, false), c.proposal) << c.reason;
        // Working out a proposal may not move the table off the user's row.
        EXPECT_EQ(f.doc->recno(), c.current) << c.reason;
    }
    f.doc->go(outside);
    EXPECT_EQ(tarnok::provision_option(*f.doc), 1);
    f.doc->go(chapter22);
    EXPECT_EQ(tarnok::provision_option(*f.doc), 3);
    f.doc->go(clause);
    EXPECT_EQ(tarnok::provision_option(*f.doc), 5);
    // With 2201 now in use, the same option proposes 2202. The insertion leaves the table on the
    // new paragraph, hence the return to the chapter before asking.
    below(chapter22, 2);
    f.doc->go(chapter22);
    EXPECT_EQ(tarnok::provision_proposal(*f.doc, 3, false), "2202");
}

TEST_F(written_provisions, the_dialog_proposes_and_answers_the_typed_number)
{
    forms_app();
    f.doc->go(chapter("03"));
    tarnok::frmnieuwebepaling d(*f.doc, false);
    EXPECT_EQ(d.windowTitle(), "Nieuwe bepaling");
    // The buttons count from 0 and the options from 1: option 3, a paragraph under the chapter, is
    // button 2.
    EXPECT_TRUE(d.opgbepaling[2]->isChecked());
    EXPECT_FALSE(d.opgbepaling[1]->isEnabled()); // a number beginning with 0
    EXPECT_EQ(d.opgbepaling[3]->text(), "Atikel");
    EXPECT_EQ(d.txtnummer->text(), "0301");
    d.opgbepaling[0]->setChecked(true);
    EXPECT_EQ(d.txtnummer->text(), "04"); // chapter 03 is in use
    EXPECT_EQ(d.txtnummer->maxLength(), 2);
    // Queued before `vraag`, which waits for the user: the click arrives once its event loop runs.
    QTimer::singleShot(0, [&] {
        d.txtnummer->setText("04");
        d.cmdok->click();
    });
    EXPECT_EQ(d.vraag(), "04");
    QTimer::singleShot(0, [&] { d.cmdannuleren->click(); });
    EXPECT_EQ(d.vraag(), "");
}

} // namespace
