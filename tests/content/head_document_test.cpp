// The head document of a new notice of information or call-off order: refused by its
// kind with the Dutch messages, or accepted with its number and description taken over.
#include "../saved_settings.h"
#include "app/procedures/questions.h"
#include "document/properties_general.h"
#include "platform/ui/scripted_prompter.h"
#include "received_content.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

class head_document : public ::testing::Test
{
protected:
    // A head document that `made` makes beside `g`'s, its number and description given on
    // the general page of its properties and saved with its settings.
    std::string make_head(content_fixture& g, const document_maker& made)
    {
        const std::string file = g.dir.filePath(QString("hoofd%1.bst").arg(++heads)).toStdString();
        made(file);
        g.session.open(file, "_hoofd").set_order("zp1");
        saved_settings::save_settings(
            g.session, "_hoofd",
            [&](tarnok::locals& l) {
                xbase::table& t = g.session.current();
                tarnok::general_properties p = tarnok::read_general_properties(t, l, false);
                p.besteknummer = std::string(40, '7') + " rest";
                p.omschrijving = "Onderhoud wegen";
                tarnok::write_general(t, l, p, false);
            },
            g.dir.path().toStdString());
        g.session.close("_hoofd");
        g.session.select(g.host.alias);
        return file;
    }
    // The heads a user has: notices, agreements and framework agreements only read in, as
    // no package of ours writes them; a 2015 bestek new of its template, a 2010 one read in,
    // as the dialog offers no 2010 bestek template.
    static document_maker open_notice_head() { return read_in(open_notice_file(), true); }
    static document_maker agreement_2010_head() { return read_in(open_agreement_2010_file()); }
    static document_maker framework_agreement_head()
    {
        return read_in(framework_agreement_file());
    }
    static document_maker bestek_head(int year)
    {
        if (year >= 2015) return new_of_template("2015 bestek.zps");
        return received_2010_bestek;
    }

    content_fixture f;
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
    int heads = 0;
};

TEST_F(head_document, heads_of_the_wrong_kind_are_refused)
{
    struct refusal_case
    {
        const char* reason;
        std::string document; // the client's exchange file of the new document
        bool notice;
        document_maker head;
        const char* message;
    };
    const refusal_case cases[] = {
        {"a notice as head of a call-off order", call_off_order_file(), false, open_notice_head(),
         "Dit is geen raamovereenkomst."},
        {"an agreement of 2010 as head of a call-off order", call_off_order_file(), false,
         agreement_2010_head(),
         "Dit is geen raamovereenkomst.\rDeze deelopdracht kan alleen bij een raamovereenkomst "
         "horen."},
        {"a notice as head of a notice", open_notice_file(), true, open_notice_head(),
         "Dit is geen bestek."},
        {"an open notice of 2015, a head without open items", open_notice_file(), true,
         bestek_head(2015),
         "Dit is geen raamovereenkomst.\rDeze nota van inlichtingen kan alleen bij een "
         "raamovereenkomst horen."},
        {"an open notice of 2010, a head without open items", open_notice_file("2010-01"), true,
         bestek_head(2010),
         "Dit is geen overeenkomst met open posten.\rDeze nota van inlichtingen kan alleen bij "
         "een overeenkomst met open posten horen."},
        {"a closed notice, a head with open items", closed_notice_file(), true,
         framework_agreement_head(),
         "Dit is een raamovereenkomst.\rDeze nota van inlichtingen kan niet bij een "
         "raamovereenkomst."},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<content_fixture> made = received(c.document, c.notice);
        content_fixture& g = *made;
        const std::string head = make_head(g, c.head);
        const auto before = document_snapshot(*g.doc);
        const std::string own_number = g.loc->besteknummer; // the file's own
        prompts.answer(ui::button::ok);
        EXPECT_TRUE(g.bestek->controlehoofdbestek(head)) << c.reason;
        ASSERT_FALSE(prompts.questions.empty());
        EXPECT_EQ(prompts.questions.back().text, c.message) << c.reason;
        EXPECT_EQ(prompts.questions.back().title, "Aanmaken bestek");
        EXPECT_EQ(document_snapshot(*g.doc), before) << c.reason;
        EXPECT_FALSE(g.session.used("__tmp2__"));
        EXPECT_EQ(g.loc->besteknummer, own_number) << c.reason;
    }
}

TEST_F(head_document, an_accepted_head_gives_its_number_and_description)
{
    const std::unique_ptr<content_fixture> notice = received(open_notice_file(), true);
    const std::string head = make_head(*notice, framework_agreement_head());
    const auto head_time = std::filesystem::last_write_time(head);
    EXPECT_FALSE(notice->bestek->controlehoofdbestek(head));
    EXPECT_EQ(notice->loc->besteknummer, std::string(38, '7'));
    notice->go("03000001");
    EXPECT_EQ(text::rtrim(notice->doc->get("tekst").as_string()), "Onderhoud wegen");
    EXPECT_EQ(std::filesystem::last_write_time(head), head_time);
    EXPECT_FALSE(notice->session.used("__tmp2__"));
    // A call-off order takes nothing over.
    const std::unique_ptr<content_fixture> order = received(call_off_order_file());
    const std::string own_number = order->loc->besteknummer;
    EXPECT_FALSE(order->bestek->controlehoofdbestek(head));
    EXPECT_EQ(order->loc->besteknummer, own_number);
}

TEST_F(head_document, a_head_that_cannot_be_opened_is_refused)
{
    const std::string bad = f.dir.filePath("kapot.bst").toStdString();
    std::ofstream(bad) << "geen tabel";
    prompts.answer(ui::button::ok);
    EXPECT_TRUE(f.bestek->controlehoofdbestek(bad));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].title, "Aanmaken bestek");
    EXPECT_FALSE(prompts.questions[0].text.empty());
}

} // namespace
