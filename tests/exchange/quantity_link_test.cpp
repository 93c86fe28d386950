// The quantity link: the workbook's path kept in the document's rows, and the quantities
// read from a workbook's defined names, on the sample document with links made through F3
// and the window's own calculation engine.

#include "exchange/quantity_link.h"
#include "linked_sample.h"
#include "names_workbook.h"

#include "platform/office/spreadsheet_app.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using link_test::linked_sample;

// Keeps one sample document in a temporary folder and sets its stored path and linked rows against
// workbooks written on the spot. The update tests write a workbook, let linked() make the links
// through the cusexcel object, then change, delete or spoil the file and run
// update_linked_quantities. They check the returned log, missing and failure texts, the rows, and
// what the engine recorded. The window and the update share doc_.engine, so linked() has to empty
// its record before the update under test.
class quantity_link : public ::testing::Test
{
protected:
    // The members are built before SetUp runs, so this check stops the test body, not the making
    // of doc_ in the folder.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    tarnok::cusexcel link()
    {
        tarnok::workbook_link_env env;
        // The window gets a reference to the engine that doc_ owns, through a lambda holding this,
        // so the returned object must not outlive the fixture.
        env.calc = [this]() -> tarnok::calc_interface& { return *doc_.engine; };
        return tarnok::cusexcel(std::move(env));
    }
    // Links made by F3 on a workbook the user changes afterwards: the engine's record starts
    // after them.
    void linked(tarnok::cusexcel& l, const fs::path& book,
                const std::vector<std::pair<long, std::string>>& links)
    {
        tarnok::store_linked_workbook(*doc_.document, book.string());
        for (const auto& [recno, name] : links) {
            prompts_.answer(ui::button::ok);
            // A fatal assertion in a helper only leaves the helper. Callers therefore wrap
            // linked() in ASSERT_NO_FATAL_FAILURE, or they would go on with links half made.
            ASSERT_TRUE(doc_.link(l, recno, name)) << name;
        }
        doc_.engine->carried.clear();
        doc_.engine->recalculated = 0;
    }
    // The order of these members matters: root_ is read from dir_, doc_ is built on root_, and
    // answers_ takes prompts_. Destruction runs the other way, so the folder goes after the
    // document in it.
    QTemporaryDir dir_;
    const fs::path root_ = dir_.path().toStdString();
    linked_sample doc_{root_};
    ui::scripted_prompter prompts_;
    const ui::scoped_prompter answers_{prompts_};
};

TEST_F(quantity_link, a_long_path_goes_in_rows_of_65_and_an_empty_one_keeps_it)
{
    xbase::table& t = *doc_.document;
    const long item = doc_.quantity_row("010010");
    // One slash, 148 letters and the x make 150 characters, which is 65 + 65 + 20: two full rows
    // and a last one partly filled.
    const std::string path = "/" + std::string(148, 'p') + "x";
    ASSERT_EQ(path.size(), 150u);
    tarnok::store_linked_workbook(t, path);
    std::vector<std::size_t> pieces;
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("indicatief").as_string()) == "excel")
            pieces.push_back(text::rtrim(t.get("tekst").as_string()).size());
    EXPECT_EQ(pieces, (std::vector<std::size_t>{65, 65, 20}));
    // The loop above ran to the end of the table, so the record is set again before checking that
    // reading the path leaves it alone.
    t.go(item);
    EXPECT_EQ(tarnok::linked_workbook(t), path);
    EXPECT_EQ(t.recno(), item) << "the record stays";

    tarnok::store_linked_workbook(t, "   ");
    EXPECT_EQ(tarnok::linked_workbook(t), path) << "an empty path keeps the stored one";
    // Ten characters fit in one row. If the second and third rows of the 150-character path stayed
    // behind, their pieces would be read back as part of this one.
    tarnok::store_linked_workbook(t, "/kort.xlsx");
    EXPECT_EQ(tarnok::linked_workbook(t), "/kort.xlsx");
}

// The names "Grondwerk", "tekst" (a text), "leeg" (an empty cell) and, while `with_weg`,
// "weg" (3).
bool write_staat(const fs::path& file, double grondwerk, bool with_weg)
{
    // Each number is the place, counted from 1, of the name's value in the list below: "leeg" is
    // 3, the empty one. Without "weg" the fourth value is still written, but no name leads to it.
    std::vector<std::pair<std::string, int>> names{{"Grondwerk", 1}, {"tekst", 2}, {"leeg", 3}};
    if (with_weg) names.push_back({"weg", 4});
    return write_names_workbook(file, {grondwerk, std::string("abc"), {}, 3.0}, names);
}

TEST_F(quantity_link, all_links_updated_logged_and_a_bad_name_unlinked)
{
    const fs::path book = root_ / "staat.xlsx";
    ASSERT_TRUE(write_staat(book, 12.5, true));
    auto l = link();
    const long item = doc_.quantity_row("010010"), first = doc_.build_up_line("010010", 0),
               second = doc_.build_up_line("010010", 1), gone = doc_.quantity_row("010020"),
               text_cell = doc_.quantity_row("010030");
    // "GRONDWERK" and "grondwerk" both find the workbook's "Grondwerk", so the case of a linked
    // name does not count.
    ASSERT_NO_FATAL_FAILURE(linked(l, book,
                                   {{item, "GRONDWERK"},
                                    {first, "grondwerk"},
                                    {gone, "weg"},
                                    {text_cell, "tekst"},
                                    {second, "leeg"}}));
    EXPECT_DOUBLE_EQ(doc_.quantity(item), 12.5) << "a chosen name is read at once";
    EXPECT_DOUBLE_EQ(doc_.quantity(text_cell), 80) << "a text is no quantity";
    // The user changes the workbook: Grondwerk becomes 14 and "weg" is gone.
    ASSERT_TRUE(write_staat(book, 14, false));

    xbase::table& t = *doc_.document;
    t.go(first);
    const auto r = tarnok::update_linked_quantities(t, *doc_.engine, book, true);
    EXPECT_TRUE(r.missing.empty());
    EXPECT_TRUE(r.failure.empty()) << r.failure;
    // The item's new quantity carries to its build-up line before that line's own link
    // is read: the same, nothing logged, still carried.
    EXPECT_EQ(r.log, "Post 010010 Hoeveelheid is gewijzigd van 12,50 in 14,00.\r"
                     "Post 010010 Naam leeg Hoeveelheid is niet geldig.\r"
                     "Post 010020 Naam weg is ongeldig; koppeling is verwijderd.\r"
                     "Post 010030 Naam tekst Hoeveelheid is niet geldig.\r");
    EXPECT_EQ(doc_.engine->carried,
              (std::vector<std::string>{"01001000 12.50>14.00", "010010CC 14.00>14.00"}));
    // Two quantities were carried, yet the document is recalculated once for the whole run.
    EXPECT_EQ(doc_.engine->recalculated, 1);
    EXPECT_EQ(t.recno(), first) << "the record stays";
    EXPECT_DOUBLE_EQ(doc_.quantity(item), 14);
    EXPECT_DOUBLE_EQ(doc_.quantity(first), 14);
    EXPECT_EQ(doc_.name_of(gone), "") << "the link of a name the workbook lacks goes";
    EXPECT_DOUBLE_EQ(doc_.quantity(gone), 3) << "its quantity stays as last read";
    EXPECT_EQ(doc_.name_of(text_cell), "tekst");

    // One row, the same quantity again: nothing to tell.
    doc_.engine->carried.clear();
    // With false as the last argument only the current record is updated, so the position set here
    // picks the row. Its 14 is carried again though nothing changed.
    t.go(first);
    const auto single = tarnok::update_linked_quantities(t, *doc_.engine, book, false);
    EXPECT_EQ(single.log, "");
    EXPECT_EQ(doc_.engine->carried, (std::vector<std::string>{"010010CC 14.00>14.00"}));
}

TEST_F(quantity_link, a_missing_workbook_changes_nothing)
{
    const fs::path book = root_ / "staat.xlsx";
    ASSERT_TRUE(write_staat(book, 12.5, true));
    auto l = link();
    const long item = doc_.quantity_row("010010");
    ASSERT_NO_FATAL_FAILURE(linked(l, book, {{item, "Grondwerk"}}));
    fs::remove(book);
    const auto r = tarnok::update_linked_quantities(*doc_.document, *doc_.engine, book, true);
    // A file that is not there is told in missing, with its path on the first line, and the links
    // stay for when it is back.
    EXPECT_EQ(r.missing, book.string() + "\nDeze excel-sheet bestaat niet.");
    EXPECT_TRUE(doc_.engine->carried.empty());
    EXPECT_EQ(doc_.engine->recalculated, 0);
    EXPECT_EQ(doc_.name_of(item), "Grondwerk");
    EXPECT_DOUBLE_EQ(doc_.quantity(item), 12.5);
}

TEST_F(quantity_link, an_unreadable_workbook_or_a_broken_name_is_told)
{
    const fs::path book = root_ / "staat.xlsx";
    ASSERT_TRUE(write_staat(book, 12.5, true));
    auto l = link();
    const long item = doc_.quantity_row("010010");
    ASSERT_NO_FATAL_FAILURE(linked(l, book, {{item, "Grondwerk"}}));
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the update reads the file.
    std::ofstream(book, std::ios::trunc) << "geen rekenblad";
    const auto r = tarnok::update_linked_quantities(*doc_.document, *doc_.engine, book, true);
    EXPECT_EQ(r.failure, "Dit rekenblad kan niet worden gelezen.");
    EXPECT_TRUE(doc_.engine->carried.empty());
    EXPECT_EQ(doc_.engine->recalculated, 0);
    EXPECT_EQ(doc_.name_of(item), "Grondwerk");

    // A name whose cells were deleted in the workbook loses its link.
    office_test::workbook_parts w;
    w.sheets = {{"Staat", R"(<row r="1"><c r="A1"><v>3</v></c></row>)"}};
    // The sheet itself can be read and the name exists, but it points at no cell. It is treated
    // like a name that is gone: the link is removed and the quantity stays 12.5.
    w.names = {{"Grondwerk", "Staat!#REF!"}};
    ASSERT_TRUE(office_test::write_workbook(book, w));
    const auto lost = tarnok::update_linked_quantities(*doc_.document, *doc_.engine, book, true);
    EXPECT_EQ(lost.log, "Post 010010 Naam Grondwerk is ongeldig; koppeling is verwijderd.\r");
    EXPECT_EQ(doc_.name_of(item), "");
    EXPECT_DOUBLE_EQ(doc_.quantity(item), 12.5);
}

} // namespace
