// The window caption by document kind, the split of an item's text where a unit is typed,
// and the framework-agreement status.
#include "../plans/retyped_row.h"
#include "app/procedures/questions.h"
#include "platform/ui/scripted_prompter.h"
#include "received_content.h"
#include "window/views/view_switch.h"

#include <gtest/gtest.h>

namespace {

using rows = std::vector<std::string>;

TEST(window_caption, names_the_file_and_the_kind_of_document)
{
    struct caption_case
    {
        const char* reason;
        std::function<void(tarnok::locals&, tarnok::caption_facts&)> set;
        const char* caption;
        document_maker document;      // the document read in or made new
        bool made_definitive = false; // the agreement's status command answered yes
    };
    // A bid form or schedule of the 2015 catalogue from the client's file of root `root`.
    const auto schedule = [](const std::string& root) -> document_maker {
        return [=](const std::filesystem::path& file) {
            received_as(file, exchange_file(root, "raw.contractinfo.orig", ""), "rsx");
        };
    };
    // A statement of only extra or only less work comes in another party's older RAW text
    // file: the closed agreement's header with that variation (column 20).
    const auto statement = [](char variation) -> document_maker {
        return [=](const std::filesystem::path& file) {
            std::vector<std::string> records = closed_agreement_2005_records();
            records[0][19] = variation;
            received_raw_text(file, records);
        };
    };
    // A bestek as "Nieuw bestek" makes one; the rows' other settings (module, read-only
    // opening, the window's facts) are the caption's input, since this library opens no
    // window: the window's own caption tests open a document read-only as a user does.
    const document_maker bestek = new_of_template("2015 bestek.zps");
    const caption_case cases[] = {
        {"a bestek", {}, "werk.bst - bestek", bestek},
        {"calculation only", [](auto&, auto& f) { f.calculation_only = true; },
         "werk.bst - calculatie", bestek},
        {"framework bid form",
         {},
         "werk.bst - inschrijvingsstaat raamovereenkomst",
         schedule("raw.inschrijvingsstaat.raamovereenkomst")},
        {"bid form of extra and less work",
         {},
         "werk.bst - inschrijvingsstaat staat van meer- en minderwerk",
         schedule("raw.inschrijvingsstaat.meer.minder")},
        {"stand-alone bid form",
         {},
         "werk.bst - zelfstandige inschrijvingsstaat",
         schedule("raw.inschrijvingsstaat")},
        {"call-off order",
         {},
         "werk.bst - deelopdracht raamovereenkomst",
         read_in(call_off_order_file())},
        {"provisional agreement, read-only", [](auto&, auto& f) { f.read_only_file = true; },
         "werk.bst - raamovereenkomst (nog niet definitief) (alleen-lezen)",
         read_in(framework_agreement_file())},
        {"definitive agreement",
         {},
         "werk.bst - raamovereenkomst (definitief)",
         read_in(framework_agreement_file()),
         true},
        {"older agreement with open items",
         {},
         "werk.bst - overeenkomst met open posten",
         read_in(open_agreement_2010_file())},
        {"statement of less work", {}, "werk.bst - staat van minderwerk", statement('3')},
        {"statement of extra work",
         {},
         "werk.bst - staat van meerwerk zonder open posten",
         statement('2')},
        {"extra and less work without open items",
         {},
         "werk.bst - staat van meer- en minderwerk",
         schedule("raw.stt.meer.minder")},
        {"notice 2010 with open items",
         {},
         "werk.bst - nota van inlichtingen met open posten",
         read_in(open_notice_file("2010-01"), true)},
        {"notice 2015 with open items",
         {},
         "werk.bst - nota van inlichtingen raamovereenkomst",
         read_in(open_notice_file(), true)},
        {"notice 2015",
         {},
         "werk.bst - nota van inlichtingen bestek",
         read_in(closed_notice_file(), true)},
        {"calculation module of an agreement",
         [](auto& l, auto& f) {
             tarnok::views::switch_module(l, "CALC");
             f.calcset_name = "2 Wegen";
         },
         "werk.bst - raamovereenkomst (nog niet definitief) - calculatieset 2 Wegen",
         read_in(framework_agreement_file())},
        {"administration module", [](auto& l, auto&) { tarnok::views::switch_module(l, "ADMI"); },
         "werk.bst", bestek},
        {"opened read-only", [](auto& l, auto&) { l.readonlygeopend = true; },
         "werk.bst - bestek (alleen-lezen)", bestek},
        {"without the application", [](auto&, auto& f) { f.application = false; }, "werk.bst",
         bestek},
    };
    for (const auto& c : cases) {
        const auto f = std::make_unique<content_fixture>(c.document);
        tarnok::caption_facts facts;
        tarnok::views::switch_module(*f->loc, "BSTK");
        if (c.made_definitive) {
            ui::scripted_prompter yes;
            ui::scoped_prompter on{yes};
            yes.answer(ui::button::yes);
            ASSERT_TRUE(f->bestek->raamovereenkomststatus()) << c.reason;
        }
        if (c.set) c.set(*f->loc, facts);
        EXPECT_EQ(tarnok::bestek_caption("/docs/werk.bst", *f->loc, facts), c.caption) << c.reason;
    }
    // A new document's window keeps its name whole.
    content_fixture f;
    EXPECT_EQ(tarnok::bestek_caption("NIEUW: 1", *f.loc, {}), "NIEUW: 1 - bestek");
}

TEST(free_item_split, the_rest_of_the_text_moves_to_a_new_row_below)
{
    content_fixture f;
    // A free item whose text row is typed and split once, then typed over: three rows.
    f.item("220010", "711099", "", "Kop");
    ASSERT_TRUE(retype_row(*f.doc, "2322001000", "eerste regel\r\nderde", 1));
    f.window_face.line_start = 13; // before "derde"
    ASSERT_TRUE(f.bestek->splitsvrijepost());
    ASSERT_TRUE(retype_row(*f.doc, "2322001000", "eerste {invul\r\ntweede regel", 1));
    const long own = f.doc->recno();
    f.window_face.line_start = -1;
    EXPECT_FALSE(f.bestek->splitsvrijepost()); // no formatter: nothing
    f.window_face.line_start = 14;             // the second display line
    ASSERT_TRUE(f.bestek->splitsvrijepost());
    EXPECT_EQ(f.doc->get("regelnr").as_number(), 2);
    EXPECT_EQ(f.doc->get("hoofdcode").as_string().substr(0, 6), "711099");
    rows texts;
    for (const std::string& r : f.part23())
        if (r.starts_with("220010")) texts.push_back(r);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "22001000 0 00 0 Kop");
    for (std::size_t i = 1; i <= 3; ++i)
        EXPECT_TRUE(texts[i].starts_with("22001000 " + std::to_string(i) + " 00 0 {\\rtf"))
            << texts[i];
    EXPECT_TRUE(texts[4].starts_with("220010ZZ 99")) << texts[4];
    struct split_case
    {
        double line;
        const char* text;
    };
    for (const split_case& c : {split_case{1, "eerste {invul\r\n"}, split_case{2, "{tweede regel"},
                                split_case{3, "derde"}}) {
        f.go("2322001000");
        while (!f.doc->eof() && f.doc->get("regelnr").as_number() != c.line)
            f.doc->skip();
        ASSERT_FALSE(f.doc->eof()) << c.line;
        EXPECT_EQ(f.bestek->rtf2tekst(f.doc->get("tekstrtf").as_string()), c.text) << c.line;
    }
    f.doc->go(own);
    EXPECT_EQ(f.doc->get("regelnr").as_number(), 1);
}

TEST(framework_status, items_are_stamped_and_the_agreement_made_definitive_on_yes)
{
    // The client's framework agreement read in, provisional as every one the reader gives.
    const auto received_agreement = received(framework_agreement_file());
    content_fixture& f = *received_agreement;
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
    ASSERT_EQ(f.loc->statusraam, 1);
    // Each part-23 row but the part's title: key, line and framework status.
    const auto stamps = [&f] {
        std::vector<std::string> found;
        f.doc->set_order("zp1");
        for (f.doc->go_top(); !f.doc->eof(); f.doc->skip())
            if (journal_fixture::text_of(*f.doc, "bestekdeel") == "23" &&
                !journal_fixture::text_of(*f.doc, "indicatief").empty())
                found.push_back(journal_fixture::text_of(*f.doc, "indicatief") + " " +
                                content_fixture::number(f.doc->get("regelnr").as_number()) + " " +
                                content_fixture::number(f.doc->get("inraam").as_number()));
        return found;
    };
    // The start adds the tail items an agreement of 2015 keeps (the headings 9 and 91 and the
    // discount 918870) without a status: the next stamp gives them the one that holds then.
    EXPECT_EQ(stamps(),
              (std::vector<std::string>{"9     00 0 0", "9     00 1 0", "9     ZZ 99 0",
                                        "91    00 0 0", "91    00 1 0", "91    ZZ 99 0",
                                        "91887000 0 0", "91887000 1 0", "918870ZZ 99 0"}));
    // An item with a deficode chosen, inserted while the agreement is provisional.
    f.item("220010", "711010", "1001");
    prompts.answer(ui::button::yes);
    EXPECT_TRUE(f.bestek->raamovereenkomststatus());
    EXPECT_EQ(f.loc->statusraam, 2);
    EXPECT_EQ(prompts.questions.back().text,
              "Moet deze raamovereemkomst definitief gemaakt worden?");
    EXPECT_EQ(prompts.questions.back().title, "Raamovereenkomst");
    // Added after it became definitive: outside the agreement.
    f.item("220020", "711020");
    prompts.answer(ui::button::no);
    EXPECT_FALSE(f.bestek->raamovereenkomststatus());
    EXPECT_EQ(prompts.questions.back().text,
              "Moet deze raamovereemkomst weer op voorlopig gezet worden?");
    EXPECT_EQ(f.loc->statusraam, 2);
    EXPECT_EQ(f.window_face.captions, 2);
    // The head and first text rows carry the status they were stamped with, the first item's
    // and the tail items' as it was before it became definitive; the deficode row and the
    // rows after the first text row none.
    EXPECT_EQ(stamps(), (std::vector<std::string>{"22001000 0 1", "22001000 1 1", "22001000 2 0",
                                                  "22001010 1 0", "220010ZZ 99 0", "22002000 0 2",
                                                  "22002000 1 2", "220020ZZ 99 0", "9     00 0 1",
                                                  "9     00 1 1", "9     ZZ 99 0", "91    00 0 1",
                                                  "91    00 1 1", "91    ZZ 99 0", "91887000 0 1",
                                                  "91887000 1 1", "918870ZZ 99 0"}));
}

} // namespace
