// The head document of a new notice of information or call-off order: refused by its
// kind with the Dutch messages, or accepted with its number and description taken over.
#include "../grid/exchange_document.h"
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
    // A head document of that kind beside `g`'s, its number and description given on the
    // general page of its properties and saved with its settings.
    std::string make_head(content_fixture& g, const head_kind& k)
    {
        const std::string file = g.dir.filePath(QString("hoofd%1.bst").arg(++heads)).toStdString();
        tarnok::document::create_document_table(file, tarnok::document::document_fields(k.notice));
        xbase::open_options o;
        o.tags = {{"zp1", "bestekdeel+indicatief+IIF(versie_rb=\"*\",\"1\",\"0\")+wpakket+"
                          "hoofdcode+STR(regelnr,6,2)"}};
        g.session.open(file, "_hoofd", o);
        saved_settings::save_settings(
            g.session, "_hoofd",
            [&](tarnok::locals& l) {
                l.s_versie = k.year;
                l.s_open = k.open;
                l.s_nota = k.notice;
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
    // The new document of the client's exchange file `xml`, a notice's (`notice`) or a
    // call-off order's, as the program reads it in.
    static std::unique_ptr<content_fixture> received(const std::string& xml, bool notice)
    {
        return std::make_unique<content_fixture>([&](const std::filesystem::path& file) {
            read_exchange_document_as(file, xml, notice ? "nsx" : "rsx",
                                      notice ? "dnota" : "dbstk2010");
        });
    }
    // Only another party's package writes notices of information and call-off orders.
    static std::string open_notice(const char* year = "2015-01")
    {
        return std::string(year) < "2015" ? exchange_file("raw.nvi.mop", "raw.contractinfo.orig",
                                                          "<dl2.compleet.nvi.mop/>", year)
                                          : exchange_file("raw.nvi.ro", "raw.contractinfo.orig",
                                                          "<dl2.compleet.nvi.ro/>", year);
    }
    static std::string closed_notice()
    {
        return exchange_file("raw.nvi", "raw.contractinfo.orig", "<dl2.compleet.nvi/>");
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
        head_kind head;
        const char* message;
    };
    const refusal_case cases[] = {
        {"a notice as head of a call-off order",
         call_off_order_file(),
         false,
         {true},
         "Dit is geen raamovereenkomst."},
        {"an agreement of 2010 as head of a call-off order",
         call_off_order_file(),
         false,
         {false, 2010},
         "Dit is geen raamovereenkomst.\rDeze deelopdracht kan alleen bij een raamovereenkomst "
         "horen."},
        {"a notice as head of a notice", open_notice(), true, {true}, "Dit is geen bestek."},
        {"an open notice of 2015, a head without open items",
         open_notice(),
         true,
         {false, 2015, false},
         "Dit is geen raamovereenkomst.\rDeze nota van inlichtingen kan alleen bij een "
         "raamovereenkomst horen."},
        {"an open notice of 2010, a head without open items",
         open_notice("2010-01"),
         true,
         {false, 2010, false},
         "Dit is geen overeenkomst met open posten.\rDeze nota van inlichtingen kan alleen bij "
         "een overeenkomst met open posten horen."},
        {"a closed notice, a head with open items",
         closed_notice(),
         true,
         {},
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
    const std::unique_ptr<content_fixture> notice = received(open_notice(), true);
    const std::string head = make_head(*notice, {});
    const auto head_time = std::filesystem::last_write_time(head);
    EXPECT_FALSE(notice->bestek->controlehoofdbestek(head));
    EXPECT_EQ(notice->loc->besteknummer, std::string(38, '7'));
    notice->go("03000001");
    EXPECT_EQ(text::rtrim(notice->doc->get("tekst").as_string()), "Onderhoud wegen");
    EXPECT_EQ(std::filesystem::last_write_time(head), head_time);
    EXPECT_FALSE(notice->session.used("__tmp2__"));
    // A call-off order takes nothing over.
    const std::unique_ptr<content_fixture> order = received(call_off_order_file(), false);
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
