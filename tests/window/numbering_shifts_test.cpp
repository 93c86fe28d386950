// Room made at a run of new item numbers in one go gives the document that one shift per
// number gives, with the references following their items, and one undo restores it.

#include "tests/window/journal/journal_fixture.h"

#include "../app/program/catalogue_items.h"
#include "../plans/retyped_row.h"
#include "../started_document.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "masterdata/data.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "window/numbering/numbering.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <utility>

namespace {

using places = std::vector<std::pair<std::string, int>>;

const char* const numbers[] = {"100210", "100211", "100212", "100219", "100220",
                               "100221", "100230", "100250", "1003",   "100310",
                               "100320", "100410", "100412", "100600"};

// A new bestek with sub-items up to 9, gaps of one and of ten, a heading inside the run and
// texts that name items: the numbers typed into the item-number column, each item's text
// typed into its text row.
void write_items(const std::filesystem::path& bst)
{
    started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR, bst);
    for (const std::string& refusal :
         typed_item_numbers(bst, SAMPLE_DATA_DIR, {std::begin(numbers), std::end(numbers)}))
        ASSERT_EQ(refusal, "");
    write_through_content(bst, SAMPLE_DATA_DIR, [](tarnok::bestek_content&, xbase::table& t) {
        for (const std::string n : numbers)
            ASSERT_TRUE(
                retype_row(t, "23" + text::padr(n, 6) + "00",
                           n == "100600" ? "zie post 100220, 100230 en 100412" : "post " + n, 1));
    });
}

// An item with only a build-up line: laid by hand, as no writer of the program leaves a
// build-up line without its item; the shift still has to refuse the number.
void add_bare_build_up_line(journal_fixture& f)
{
    f.add(
        {{"bestekdeel", "23"}, {"indicatief", "100260CC"}, {"regelnr", 1.0}, {"hoofdcode", "T1"}});
}

struct shift_case
{
    const char* name;
    places at;
};

TEST(numbering_shifts, one_go_equals_a_shift_per_number)
{
    const shift_case cases[] = {
        {"zero items pasted onto a run of tens", {{"100220", 10}, {"100230", 10}, {"100240", 10}}},
        {"follow-up items onto sub-items", {{"100211", 1}, {"100212", 1}, {"100213", 1}}},
        {"a sub-item 9 jumps over the zero item", {{"100219", 1}, {"100220", 1}}},
        {"mixed steps", {{"100219", 1}, {"100220", 10}, {"100221", 1}, {"100222", 1}}},
        {"a run across a heading", {{"100310", 10}, {"100320", 10}, {"100330", 10}}},
        {"gaps absorbed one by one", {{"100410", 1}, {"100411", 1}, {"100412", 1}, {"100413", 1}}},
        {"a number not in use moves nothing", {{"100500", 10}}},
        {"a shift onto a number with only a build-up line is refused",
         {{"100250", 10}, {"100260", 10}}},
    };
    for (const shift_case& c : cases) {
        SCOPED_TRACE(c.name);
        journal_fixture f(SAMPLE_DATA_DIR, write_items);
        add_bare_build_up_line(f);
        // The window's engine, which checks the surcharge elements of each moved item.
        tarnok::data master(f.session, SAMPLE_DATA_DIR);
        tarnok::calc calc(f.session, f.host.alias, *f.loc, master, tarnok::calc_settings{});
        tarnok::numbering_context n{*f.doc, *f.loc, *f.journal, calc};
        const auto before = document_snapshot(*f.doc);

        ui::scripted_prompter one_by_one;
        {
            const ui::scoped_prompter installed(one_by_one);
            f.journal->nieuw("Plakken");
            for (const auto& [number, step] : c.at)
                if (tarnok::document::seek_row(*f.doc, "23" + number))
                    tarnok::insertpost(n, number, step);
            f.journal->nieuwafsluiten();
        }
        const auto expected = document_snapshot(*f.doc);
        f.journal->maakongedaan();
        ASSERT_EQ(document_snapshot(*f.doc), before);

        ui::scripted_prompter in_one_go;
        {
            const ui::scoped_prompter installed(in_one_go);
            f.journal->nieuw("Plakken");
            EXPECT_TRUE(tarnok::insertposts(n, c.at));
            f.journal->nieuwafsluiten();
        }
        EXPECT_EQ(document_snapshot(*f.doc), expected);
        EXPECT_EQ(in_one_go.statuses, one_by_one.statuses);
        f.journal->maakongedaan();
        EXPECT_EQ(document_snapshot(*f.doc), before);
    }
}

} // namespace
