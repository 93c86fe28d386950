// New provisions by their number and clauses numbered consecutively.
#include "../app/program/made_administration.h"
#include "notice_files.h"
#include "plan_fixture.h"
#include "window/editor/line_rows.h"

#include <gtest/gtest.h>

namespace {

// The rows of part "30" in main order as "key line layout text", the part's heading left
// out.
std::vector<std::string> provisions(xbase::table& t)
{
    std::vector<std::string> out;
    // Puts the table back on its row afterwards, so a test can still check which row is current
    // after taking this list.
    xbase::position_guard keep(t);
    t.clear_filter();
    t.set_order("zp1");
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("bestekdeel").as_string() == "30" &&
            !text::rtrim(t.get("indicatief").as_string()).empty())
            out.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                          content_fixture::number(t.get("regelnr").as_number()) + " " +
                          text::rtrim(t.get("opmaakcode").as_string()) + " " +
                          text::rtrim(t.get("tekst").as_string()));
    return out;
}

// A test sets the number the recording window will give as the dialog's answer, runs the command
// on the fixture's document and compares rows, journal and window calls. The constructor's
// argument makes the document, which lets the derived classes use the same helpers on an
// administered bestek or a client's notice.
class provision : public ::testing::Test
{
protected:
    explicit provision(const document_maker& made = plan_fixture::new_bestek) : f(made) {}
    // Provision `number` as "Bepaling toevoegen" adds it; current afterwards its text row
    // (a clause's first line).
    void add(const std::string& number)
    {
        // The answer stays set after the call, so a further addbepaling() enters the same number
        // again.
        f.plan_face.provision_number = number;
        f.plan->addbepaling();
        ASSERT_EQ(text::rtrim(f.doc->get("bestekdeel").as_string()), "30") << number;
    }
    // `count` more lines under the current row's, each as Enter at the end of the last
    // line adds one.
    void add_lines(int count)
    {
        const double last = f.doc->get("regelnr").as_number();
        for (int n = 0; n < count; ++n)
            tarnok::line_rows::regelinvoegen(*f.doc, last + n, false);
    }
    // Positions on line `line` of provision `key`.
    void go_to(const std::string& key, double line)
    {
        // The layout code must be empty because an article's marker and its text row both have
        // line number 0; only the marker's "L" tells them apart.
        for (f.doc->go_top(); !f.doc->eof(); f.doc->skip())
            if (f.doc->get("bestekdeel").as_string() == "30" &&
                text::rtrim(f.doc->get("indicatief").as_string()) == key &&
                f.doc->get("regelnr").as_number() == line &&
                text::rtrim(f.doc->get("opmaakcode").as_string()).empty())
                return;
        FAIL() << "no line " << line << " of " << key;
    }
    // The fixture installs a prompter of its own. The one below is installed after it and receives
    // the questions, so tests must queue their answers on this class's prompts and not on
    // f.prompts.
    plan_fixture f;
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
};

const std::string paragraph_end =
    "Ongeldig paragraafnummer.\r\rParagraafnummers die eindigen op 0, 8 of 9\rzijn niet "
    "toegestaan in de RAW-systematiek.";
const std::string chapter02 = "Ongeldig paragraafnummer.\r\rIn hoofdstuk 02 is paragraaf 03 het "
                              "hoogste paragraafnummer (volgens de RAW-systematiek).";

TEST_F(provision, refusals_change_neither_the_document_nor_the_journal)
{
    add("1201");
    add("120101");
    // Every case starts from this row again, so the position check at the end of the loop compares
    // with a known row.
    const long stand = f.doc->recno();
    const std::vector<std::string> titled = f.plan_face.titled;
    const int steps = f.journal->undonummer;
    // "1 2 0 1" is refused as existing because blanks are dropped before the number is looked up,
    // which makes it the 1201 added above.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1", "Dit nummer is niet correct."},
        {"12345", "Dit nummer is niet correct."},
        {"1234567", "Dit nummer is niet correct."},
        {"12ab", "Dit nummer is niet correct."},
        {"0230", paragraph_end},
        {"1298", paragraph_end},
        {"0203", chapter02},
        {"020301", chapter02},
        {"0207", chapter02},
        {"015", "Dit nummer is niet geldig."},
        {"12", "Dit nummer bestaat al."},
        {"1 2 0 1", "Dit nummer bestaat al."},
    };
    const auto before = document_snapshot(*f.doc);
    for (const auto& [typed, message] : cases) {
        SCOPED_TRACE(typed);
        // Emptied for each case, so the count of one below means exactly one message for this
        // number.
        prompts.questions.clear();
        f.doc->go(stand);
        prompts.answer(ui::button::ok);
        f.plan_face.provision_number = typed;
        f.plan->addbepaling();
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text, message);
        EXPECT_EQ(prompts.questions[0].title, "Toevoegen");
        EXPECT_EQ(prompts.questions[0].code, 64);
        EXPECT_EQ(document_snapshot(*f.doc), before);
        EXPECT_EQ(f.journal->undonummer, steps);
        EXPECT_EQ(f.doc->recno(), stand);
    }
    // The titles are not checked for a refused number: the list still holds just the keys of the
    // two provisions added at the start.
    EXPECT_EQ(f.plan_face.titled, titled);
}

TEST_F(provision, accepted_numbers_become_a_marker_and_a_text_row)
{
    struct accepted
    {
        std::string typed, key, caption;
    };
    // The typed digits are filled up with zeros to an eight-character key, so " 1 2" becomes 12
    // and then 12000000. A paragraph of three digits keeps a blank in the fourth place: 135 gives
    // "135 0000". The caption's word follows the length: two digits a chapter, three or four a
    // paragraph, six an article. 0130 is accepted although 0230, which also ends in 0, is refused.
    const std::vector<accepted> cases = {
        {"0130", "01300000", "Paragraaf 0130 toevoegen"},
        {"0202", "02020000", "Paragraaf 0202 toevoegen"},
        {"0214", "02140000", "Paragraaf 0214 toevoegen"},
        {" 1 2", "12000000", "Hoofdstuk 12 toevoegen"},
        {"135", "135 0000", "Paragraaf 135 toevoegen"},
        {"123401", "12340100", "Artikel 123401 toevoegen"},
    };
    for (const accepted& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new document for each case, so the list below can name every provision row there is.
        plan_fixture g;
        g.plan_face.provision_number = c.typed;
        g.plan->addbepaling();
        EXPECT_EQ(provisions(*g.doc),
                  (std::vector<std::string>{c.key + " 0 L 0000", c.key + " 0  "}));
        EXPECT_EQ(g.plan_face.titled, std::vector<std::string>{c.key});
        EXPECT_EQ(g.journal->caption(g.journal->undonummer), c.caption);
        EXPECT_EQ(text::rtrim(g.doc->get("indicatief").as_string()), c.key);
        EXPECT_EQ(text::rtrim(g.doc->get("opmaakcode").as_string()), "");
        EXPECT_EQ(g.plan_face.provisions_shown, 1);
        EXPECT_TRUE(g.host.changed);
    }
}

TEST_F(provision, a_clause_without_its_article_brings_the_article_and_is_undone_exactly)
{
    add("0214");
    const long stand = f.doc->recno();
    const auto before = document_snapshot(*f.doc);
    add("02140103");
    EXPECT_EQ(provisions(*f.doc),
              (std::vector<std::string>{"02140000 0 L 0000", "02140000 0  ", "02140100 0 L 0000",
                                        "02140100 0  ", "02140103 0 L 0000", "02140103 1  "}));
    EXPECT_EQ(f.doc->get("regelnr").as_number(), 1);
    EXPECT_EQ(f.journal->caption(f.journal->undonummer), "Lid 02140103 toevoegen");
    // One undo takes away the article together with the clause, so both must be recorded in the
    // same step.
    f.journal->maakongedaan();
    EXPECT_EQ(document_snapshot(*f.doc), before);
    f.doc->go(stand);

    // Now the clause exists: refused, nothing recorded.
    f.journal->reset();
    // The number is still 02140103 from add(), and after the undo it is free again. This call
    // records step 1; the refused one after it must leave the count there.
    f.plan->addbepaling();
    EXPECT_EQ(f.journal->undonummer, 1);
    prompts.answer(ui::button::ok);
    f.plan->addbepaling();
    EXPECT_EQ(prompts.questions.back().text, "Dit nummer bestaat al.");
    EXPECT_EQ(f.journal->undonummer, 1);
}

// The new bestek with its administration made definitive through its properties.
class administered_provision : public provision
{
protected:
    // The administration is made in the file before the fixture starts the document, so it is
    // already in force when the test's first command runs.
    administered_provision()
        : provision([](const std::filesystem::path& bst) {
              plan_fixture::new_bestek(bst);
              made_administration made(bst, SAMPLE_DATA_DIR);
              ASSERT_TRUE(made.properties(2)) << "the properties refused their OK";
          })
    {
    }
};

TEST_F(administered_provision, nothing_once_the_administration_has_started)
{
    // Without this check the test could pass for another reason than the administration.
    ASSERT_TRUE(f.loc->s_admin);
    f.plan_face.provision_number = "12";
    f.plan->addbepaling();
    // The command stops before the number dialog is opened, so no typed number can get through.
    EXPECT_EQ(f.plan_face.provision_dialogs, 0);
    EXPECT_TRUE(provisions(*f.doc).empty());
}

class notice_provision : public provision
{
protected:
    notice_provision() : provision(received_notice) {}
};

TEST_F(notice_provision, the_seventh_character_is_the_change_flag)
{
    f.plan_face.provision_number = "02140103";
    f.plan->addbepaling();
    // The key has nine characters here: six of the article, the flag, two of the clause. 02140103
    // becomes 021401, 0 and 03, so 021401003. The user types the number without the flag.
    EXPECT_EQ(provisions(*f.doc),
              (std::vector<std::string>{"021401000 0 L 0000", "021401000 0  ",
                                        "021401003 0 L 0000", "021401003 1  "}));
    f.plan_face.provision_number = "12";
    f.plan->addbepaling();
    EXPECT_EQ(f.plan_face.titled, (std::vector<std::string>{"021401003", "120000000"}));
    prompts.answer(ui::button::ok);
    f.plan_face.provision_number = "02140103";
    // The eight typed digits must still be found as the nine-character key already stored.
    f.plan->addbepaling();
    EXPECT_EQ(prompts.questions.back().text, "Dit nummer bestaat al.");
}

// The clause numbers of an article's rows in main order (other rows of parts 23 and 30 as
// they are; the template's settings, headings and tender form left out).
std::vector<std::string> keys_of(xbase::table& t)
{
    std::vector<std::string> out;
    xbase::position_guard keep(t);
    t.set_order("zp1");
    std::string last;
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string part = text::rtrim(t.get("bestekdeel").as_string()),
                          key = text::rtrim(t.get("indicatief").as_string());
        if ((part != "23" && part != "30") || key.empty()) continue;
        const std::string k = part + ":" + key;
        // Only a repeat of the row just before is dropped. A clause whose rows were split by
        // another's would therefore be listed twice and fail the comparison.
        if (k != last) out.push_back(k);
        last = k;
    }
    return out;
}

TEST_F(provision, clauses_are_numbered_one_after_another)
{
    // Enough lines per clause that the walk spans many index pages.
    for (const char* clause : {"02", "05", "09"}) {
        // The gaps are what the command has to close: 02, 05 and 09 become 01, 02 and 03, each
        // with its 148 extra lines.
        add(std::string("021401") + clause);
        add_lines(148);
    }
    // An item of the same number, whose rows are no clause's; the tail headings 9 and 91
    // are the opening's.
    f.item("021401", "711010");
    // A clause of the next article, which must keep its number 03 although it has no 01 or 02
    // before it.
    add("02140203");
    // A second row of clause 05 physically last.
    go_to("02140105", 1);
    tarnok::line_rows::regelinvoegen(*f.doc, 1, false);
    // The current row is inside a clause that gets another number; the command must return to the
    // same record, whose key has changed by then.
    go_to("02140102", 3);
    const long current = f.doc->recno();
    const auto before = document_snapshot(*f.doc);
    f.plan->ledenopeenvolgendnummeren();
    EXPECT_EQ(keys_of(*f.doc), (std::vector<std::string>{
                                   "23:02140100", "23:02140110", "23:02140120", "23:021401ZZ",
                                   "23:9     00", "23:91    00", "30:02140100", "30:02140101",
                                   "30:02140102", "30:02140103", "30:02140200", "30:02140203"}));
    EXPECT_EQ(f.doc->recno(), current);
    EXPECT_EQ(f.journal->caption(f.journal->undonummer), "Leden van 021401 hernummeren");
    std::size_t in_clause2 = 0;
    for (f.doc->go_top(); !f.doc->eof(); f.doc->skip())
        if (f.doc->get("indicatief").as_string() == "02140102" &&
            f.doc->get("bestekdeel").as_string() == "30")
            ++in_clause2;
    // Old clause 05 is now 02: its marker, 149 lines from add() and add_lines(), and the one
    // inserted last make 151. Rows left behind, or mixed with those of old clause 02, would change
    // the count.
    EXPECT_EQ(in_clause2, 151u);
    // The renumbering of all three clauses is one step in the journal.
    f.journal->maakongedaan();
    EXPECT_EQ(document_snapshot(*f.doc), before);
}

TEST_F(notice_provision, a_renumbered_clause_keeps_the_seventh_character)
{
    // Added out of order on purpose: the new numbers follow the main order of the keys, not the
    // order of entry.
    for (const char* clause : {"02140105", "02140102", "02140109"})
        add(clause);
    go_to("021401005", 1);
    tarnok::line_rows::regelinvoegen(*f.doc, 1, false);
    // Started from the article's own text row this time, so the command does not need a clause as
    // the current row. The flag 0 stays in the seventh place and only the last two characters
    // change, as from 021401005 to 021401002.
    go_to("021401000", 0);
    f.plan->ledenopeenvolgendnummeren();
    EXPECT_EQ(keys_of(*f.doc), (std::vector<std::string>{"30:021401000", "30:021401001",
                                                         "30:021401002", "30:021401003"}));
}

} // namespace
