// The head document of a new notice of information or call-off order: refused by its
// kind with the Dutch messages, or accepted with its number and description taken over.
#include "../saved_settings.h"
#include "app/procedures/questions.h"
#include "content_fixture.h"
#include "document/properties_general.h"
#include "platform/ui/scripted_prompter.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

struct head_kind
{
    bool notice = false;
    int year = 2015;
    bool open = true;
};

class head_document : public ::testing::Test
{
protected:
    // A head document of that kind, its number and description given on the general page
    // of its properties and saved with its settings.
    std::string make_head(const head_kind& k)
    {
        const std::string file = f.dir.filePath(QString("hoofd%1.bst").arg(++heads)).toStdString();
        tarnok::document::create_document_table(file, tarnok::document::document_fields(k.notice));
        xbase::open_options o;
        o.tags = {{"zp1", "bestekdeel+indicatief+IIF(versie_rb=\"*\",\"1\",\"0\")+wpakket+"
                          "hoofdcode+STR(regelnr,6,2)"}};
        f.session.open(file, "_hoofd", o);
        saved_settings::save_settings(
            f.session, "_hoofd",
            [&](tarnok::locals& l) {
                l.s_versie = k.year;
                l.s_open = k.open;
                l.s_nota = k.notice;
                xbase::table& t = f.session.current();
                tarnok::general_properties p = tarnok::read_general_properties(t, l, false);
                p.besteknummer = std::string(40, '7') + " rest";
                p.omschrijving = "Onderhoud wegen";
                tarnok::write_general(t, l, p, false);
            },
            f.dir.path().toStdString());
        f.session.close("_hoofd");
        f.session.select(f.host.alias);
        return file;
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
        bool call_off, open;
        int year;
        head_kind head;
        const char* message;
    };
    const refusal_case cases[] = {
        {"a notice as head of a call-off order",
         true,
         false,
         2015,
         {true},
         "Dit is geen raamovereenkomst."},
        {"an agreement of 2010 as head of a call-off order",
         true,
         false,
         2015,
         {false, 2010},
         "Dit is geen raamovereenkomst.\rDeze deelopdracht kan alleen bij een raamovereenkomst "
         "horen."},
        {"a notice as head of a notice", false, true, 2015, {true}, "Dit is geen bestek."},
        {"an open notice of 2015, a head without open items",
         false,
         true,
         2015,
         {false, 2015, false},
         "Dit is geen raamovereenkomst.\rDeze nota van inlichtingen kan alleen bij een "
         "raamovereenkomst horen."},
        {"an open notice of 2010, a head without open items",
         false,
         true,
         2010,
         {false, 2010, false},
         "Dit is geen overeenkomst met open posten.\rDeze nota van inlichtingen kan alleen bij "
         "een overeenkomst met open posten horen."},
        {"a closed notice, a head with open items",
         false,
         false,
         2015,
         {},
         "Dit is een raamovereenkomst.\rDeze nota van inlichtingen kan niet bij een "
         "raamovereenkomst."},
    };
    for (const auto& c : cases) {
        f.loc->s_deelopdracht = c.call_off;
        f.loc->s_open = c.open;
        f.loc->s_versie = c.year;
        const std::string head = make_head(c.head);
        const auto before = document_snapshot(*f.doc);
        prompts.answer(ui::button::ok);
        EXPECT_TRUE(f.bestek->controlehoofdbestek(head)) << c.reason;
        ASSERT_FALSE(prompts.questions.empty());
        EXPECT_EQ(prompts.questions.back().text, c.message) << c.reason;
        EXPECT_EQ(prompts.questions.back().title, "Aanmaken bestek");
        EXPECT_EQ(document_snapshot(*f.doc), before) << c.reason;
        EXPECT_FALSE(f.session.used("__tmp2__"));
        EXPECT_TRUE(f.loc->besteknummer.empty());
    }
}

TEST_F(head_document, an_accepted_head_gives_its_number_and_description)
{
    f.loc->s_open = true;
    const std::string head = make_head({});
    const auto head_time = std::filesystem::last_write_time(head);
    EXPECT_FALSE(f.bestek->controlehoofdbestek(head));
    EXPECT_EQ(f.loc->besteknummer, std::string(38, '7'));
    f.go("03000001");
    EXPECT_EQ(text::rtrim(f.doc->get("tekst").as_string()), "Onderhoud wegen");
    EXPECT_EQ(std::filesystem::last_write_time(head), head_time);
    EXPECT_FALSE(f.session.used("__tmp2__"));
    // A call-off order takes nothing over.
    f.loc->s_deelopdracht = true;
    f.loc->besteknummer.clear();
    EXPECT_FALSE(f.bestek->controlehoofdbestek(head));
    EXPECT_TRUE(f.loc->besteknummer.empty());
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
