/*
 * Runs the spelling checker over short texts against a seven-word dictionary. A check begins with
 * start, which returns true when it stops at a word; the test may then act on that word, and
 * resume goes on until it returns false. The handlers set up here log each stop with its offset,
 * so a test can compare either the log or the changed text.
 */
#include "../datafolder_fixture.h"
#include "../qt_app.h"
#include "app/windows/wspell.h"

#include <QLineEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// A small dictionary of its own, so that the words are known: the main dictionaries come
// with the system, and the program only reads them.
class wspell_test : public datafolder_test::datafolder
{
protected:
    void SetUp() override
    {
        datafolder::SetUp();
        // The affix file names only the encoding and has no rules, so no inflected forms are
        // derived. Both streams are temporaries, closed at the end of their statement, so the
        // files are complete before a check reads them.
        std::ofstream(data_ / "mini.aff") << "SET UTF-8\n";
        std::ofstream(data_ / "mini.dic") << "7\nde\nman\nloopt\nnaar\nhuis\nzee-eend\nauto's\n";
        spell_.maindictionaryfiles = (data_ / "mini.dic").string();
        spell_.userdictionaryfiles = (temp_ / "eigen.dic").string();
        spell_.on_misspelled = [this](const std::string& w, long at) {
            events_.push_back("fout " + w + " " + std::to_string(at));
        };
        spell_.on_doubled = [this](const std::string& w, long at) {
            events_.push_back("dubbel " + w + " " + std::to_string(at));
        };
    }
    // Every word the check stops at, resuming after each.
    std::vector<std::string> all(const std::string& text)
    {
        // Only the log is reset; options set on the checker carry over to the next call within a
        // test.
        events_.clear();
        spell_.text = text;
        for (bool more = spell_.start(); more; more = spell_.resume()) {
        }
        return events_;
    }

    tarnok::wspell spell_;
    std::vector<std::string> events_;
};

TEST_F(wspell_test, words_the_check_stops_at)
{
    using v = std::vector<std::string>;
    EXPECT_EQ(all("de man loopt naar huis"), v{});
    EXPECT_EQ(all("de mna loopt"), v{"fout mna 3"});
    // The offset is that of the repeated word, counted from 0. The man at 11 follows a comma and
    // does not count as doubled; the one at 15 does.
    EXPECT_EQ(all("de de man, man man"), (v{"dubbel de 3", "dubbel man 15"}));
    EXPECT_EQ(all("zee-eend auto's"), v{});
    EXPECT_EQ(all("Huis naar HUIS"), v{}) << "case forms of a known word";
    EXPECT_EQ(all("hUis B25"), v{});

    spell_.catchmixedcasewords = true;
    spell_.catchwordswithdigits = true;
    EXPECT_EQ(all("hUis B25"), (v{"fout hUis 0", "fout B25 5"}));
    // The catch options are still on, so an empty result shows that ignoring wins over catching.
    spell_.ignoremixedcasewords = true;
    spell_.ignorewordswithdigits = true;
    EXPECT_EQ(all("hUis B25"), v{});

    spell_.ignoreallcapswords = true;
    spell_.ignorecapitalizedwords = true;
    EXPECT_EQ(all("RAW Tarnok xyz"), v{"fout xyz 11"});

    spell_.catchdoubledwords = false;
    EXPECT_EQ(all("de de"), v{});
}

TEST_F(wspell_test, word_actions)
{
    spell_.text = "de mna loopt naar naar huis";
    ASSERT_TRUE(spell_.start());
    EXPECT_EQ(spell_.currentword, "mna");
    EXPECT_EQ(spell_.wordoffset, 3);
    spell_.suggest();
    ASSERT_GT(spell_.suggestioncount(), 0);
    EXPECT_EQ(spell_.suggestion(0), "man");
    // An index past the last suggestion gives an empty string.
    EXPECT_EQ(spell_.suggestion(99), "");
    spell_.replacementword = spell_.suggestion(0);
    spell_.replaceword();
    EXPECT_EQ(spell_.text, "de man loopt naar naar huis");

    ASSERT_TRUE(spell_.resume());
    EXPECT_EQ(events_.back(), "dubbel naar 18");
    // Deleting takes one adjoining space along, so a single space is left between naar and huis.
    spell_.deleteword();
    EXPECT_EQ(spell_.text, "de man loopt naar huis");
    EXPECT_FALSE(spell_.resume());
}

TEST_F(wspell_test, ignore_and_user_dictionary)
{
    spell_.text = "tarnok en tarnok";
    ASSERT_TRUE(spell_.start());
    spell_.ignoreallword();
    // Resuming stops at "en", and after that is added the second tarnok passes without a stop.
    ASSERT_TRUE(spell_.resume());
    EXPECT_EQ(spell_.currentword, "en");
    EXPECT_TRUE(spell_.addtouserdictionary());
    EXPECT_FALSE(spell_.resume());
    std::ifstream in(temp_ / "eigen.dic");
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(content.find("en"), std::string::npos);

    // The check has already run to its end here; the new start covers the whole text again, so
    // both acceptances must outlast a single run.
    spell_.ignoreword();
    EXPECT_FALSE(spell_.start()) << "both words are accepted from now on";
}

TEST_F(wspell_test, text_controls_are_read_and_changed)
{
    test_application();
    QTextEdit edit;
    edit.setHtml("<b>de</b> mna <i>loopt</i>");
    // With a control set, the text is taken from it and the replacement is written back into it.
    spell_.textcontrolhwnd = &edit;
    ASSERT_TRUE(spell_.start());
    spell_.replacementword = "man";
    spell_.replaceword();
    EXPECT_EQ(edit.toPlainText().toStdString(), "de man loopt");
    // The italics belong to the word after the replaced one; setting the whole text anew as plain
    // text would lose them.
    EXPECT_TRUE(edit.toHtml().contains("font-style:italic")) << "formatting kept";

    QLineEdit line("huis mna");
    spell_.textcontrolhwnd = &line;
    ASSERT_TRUE(spell_.start());
    // The last word has no space after it, so the one before it goes.
    spell_.deleteword();
    EXPECT_EQ(line.text().toStdString(), "huis");
}

} // namespace
