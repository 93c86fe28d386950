/*
 * Drives two look-up boxes on a bare widget against a copy of the sample tables. A typed value or
 * an F3 pick goes through the look-up, which writes its result into the label both boxes name, and
 * the validator records the value it is given. SetUp opens the tables, names the label and sets
 * the box properties before it calls init().
 */
#include "master_window_fixture.h"

#include "../element_entry.h"

#include "masterdata/forms/catalogusmodaltree.h"
#include "masterdata/forms/lookup_boxes.h"
#include "platform/xbase/session.h"

#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

namespace masterdata_test {
namespace {

class lookup_boxes : public master_window
{
protected:
    void SetUp() override
    {
        // C1 is entered in set 5 alone, so a tariff box that ignored the set would find it and
        // fail the second case of the first test.
        element_entry::enter_elements(data_, 5, "00",
                                      {{"C1", {{"opmerking", "alleen in set 5"}}}});
        s.open(data_ / "_element.dbf", "tari");
        s.open(data_ / "tsoort.dbf", "tsoort");
        label->setObjectName("lblOmschrijving");
        for (auto* b : {static_cast<tarnok::zplookuptxt*>(&tariff), &kind}) {
            b->cobjectomschrijving = "lblOmschrijving";
            b->uservalid = [this](const std::string& v) {
                validated.push_back(v);
                return true;
            };
        }
        kind.clookupfile = "tsoort";
        kind.clookupfield = "nummer";
        kind.corder = "tsoort";
        kind.numeric = false;
        ASSERT_TRUE(tariff.init());
        ASSERT_TRUE(kind.init());
    }
    // The picker is a program-wide hook, and the one set in the F3 test captures a local vector by
    // reference; left in place it would refer to a dead variable.
    void TearDown() override { tarnok::set_catalogusmodaltree({}); }
    std::string description() const { return label->text().toStdString(); }
    static void press_f3(QWidget& box)
    {
        QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &f3);
    }

    // Declared before the boxes, which take the session and the owner in their constructors.
    // Members are destroyed in reverse order, so the boxes go while both still exist.
    xbase::session s;
    QWidget owner;
    QLabel* label = new QLabel(&owner);
    tarnok::zplookuptaritxt tariff{s, &owner};
    tarnok::zplookuptxt kind{s, &owner};
    std::vector<std::string> validated;
};

TEST_F(lookup_boxes, a_tariff_is_looked_up_in_calculation_set_0)
{
    EXPECT_EQ(tariff.maxLength(), 22);
    EXPECT_EQ(tariff.toolTip().toStdString(), "Toets F3 voor zoeklijst, F8 voor stamgegevens");
    struct
    {
        const char* reason;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"an element of set 0", "T200", "Hydraulische kraan 20 ton"},
        {"only in set 5", "C1", "Waarde niet gevonden"},
        {"unknown", "X9", "Waarde niet gevonden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        tariff.setText(c.typed);
        EXPECT_TRUE(tariff.leave());
        EXPECT_EQ(description(), c.shown);
        EXPECT_EQ(tariff.text().toStdString(), c.typed); // the value stays
        EXPECT_EQ(validated.back(), c.typed);
    }
}

TEST_F(lookup_boxes, another_master_table_by_its_order)
{
    // The description follows setText at once, without leave().
    kind.setText("  3");
    EXPECT_EQ(description(), "materiaal");
    kind.setText("  9");
    // An unknown value is reported in the label but does not hold the user in the box.
    EXPECT_TRUE(kind.leave());
    EXPECT_EQ(description(), "Waarde niet gevonden");
}

TEST_F(lookup_boxes, f3_cancelled_leaves_the_value_and_still_validates)
{
    tariff.setText("T100");
    // No picker is set yet, so F3 ends without a choice.
    press_f3(tariff);
    EXPECT_EQ(tariff.text().toStdString(), "T100");
    EXPECT_EQ(validated, (std::vector<std::string>{"T100"}));
    EXPECT_EQ(prompts.statuses.back(), "Zoeken...");

    std::vector<std::string> asked;
    tarnok::set_catalogusmodaltree([&](const std::string& display, const std::string& alias) {
        asked.push_back(display + "|" + alias);
        // Five blanks and a 0 stand for the set, then comes the number: the box keeps only T300.
        return std::string("     0T300");
    });
    press_f3(tariff);
    EXPECT_EQ(asked, (std::vector<std::string>{"T100|tari"}));
    EXPECT_EQ(tariff.text().toStdString(), "T300");
    EXPECT_EQ(description(), "Zand 0/2 mm, geleverd");
    EXPECT_EQ(validated.back(), "T300");
    tariff.setReadOnly(true);
    press_f3(tariff);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(lookup_boxes, txt_validates_only_a_changed_value)
{
    tarnok::txt box;
    int valid_calls = 0;
    box.uservalid = [&] {
        ++valid_calls;
        return false;
    };
    // enter() notes "a", so the first leave() skips the validator. "b" differs, so the second one
    // calls it and passes its false on: one call in all.
    box.setText("a");
    EXPECT_TRUE(box.enter());
    EXPECT_TRUE(box.leave());
    box.setText("b");
    EXPECT_FALSE(box.leave());
    EXPECT_EQ(valid_calls, 1);
}

} // namespace
} // namespace masterdata_test
