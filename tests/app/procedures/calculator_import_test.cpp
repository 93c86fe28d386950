/*
 * Runs the import offer on a temporary folder of small XML exports, with the user's answers
 * scripted and the import itself replaced by a callback that notes the path. Answers are queued
 * before calculatorimport is called; afterwards the tests look at the questions asked, the paths
 * noted and the files left on disk.
 */
#include "app/procedures/calculator_import.h"

#include "platform/ui/scripted_prompter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

namespace fs = std::filesystem;

struct calculator_test : ::testing::Test
{
    // The order of these members matters: folder is taken from dir, scope refers to prompter, and
    // the callback in context fills imported. Destruction runs the other way, so scope ends before
    // its prompter.
    QTemporaryDir dir;
    fs::path folder = dir.path().toStdString();
    ui::scripted_prompter prompter;
    ui::scoped_prompter scope{prompter};
    std::vector<fs::path> imported;
    tarnok::calculator_import_context context{
        folder, [this](const fs::path& p) { imported.push_back(p); }};

    // Hand-made: the exports come from the maker's calculation product.
    void write(const std::string& name, const std::string& xml)
    {
        std::ofstream(folder / name) << xml;
    }
    void two_exports()
    {
        write("mei.xml", R"(<export datum="2026-05-01"><element/></export>)");
        write("november.xml", R"(<export datum="2026-11-03"><element/></export>)");
    }
};

TEST_F(calculator_test, the_newest_export_is_offered_and_no_twice_keeps_both)
{
    two_exports();
    // The first No declines the import, the second one the deletion of the file.
    prompter.answer(ui::button::no);
    prompter.answer(ui::button::no);
    tarnok::calculatorimport(context);
    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(prompter.questions[0].title, "Z&P Calculator");
    EXPECT_EQ(prompter.questions[0].code, 36);
    EXPECT_EQ(prompter.questions[0].text,
              "Er zijn nieuwe Elementen-stamgegevens, afkomstig van de Z&P Calculator, "
              "beschikbaar.\nDatum: 03-11-2026\nBestand: november.xml\n\n"
              "Moeten deze stamgegevens ingelezen worden?");
    EXPECT_EQ(prompter.questions[1].text,
              "november.xml\nMoet dit importbestand verwijderd worden?");
    EXPECT_TRUE(fs::exists(folder / "mei.xml"));
    EXPECT_TRUE(fs::exists(folder / "november.xml"));
    EXPECT_TRUE(imported.empty());

    prompter.answer(ui::button::no);
    prompter.answer(ui::button::yes);
    tarnok::calculatorimport(context);
    // The list of questions grows over both calls, so index 2 is the first question of the second
    // call.
    EXPECT_NE(prompter.questions[2].text.find("november.xml"), std::string::npos)
        << "offered again at the next start";
    EXPECT_FALSE(fs::exists(folder / "november.xml")) << "the second Yes deletes it";
    EXPECT_TRUE(fs::exists(folder / "mei.xml"));
}

TEST_F(calculator_test, yes_runs_the_import)
{
    two_exports();
    prompter.answer(ui::button::yes);
    tarnok::calculatorimport(context);
    EXPECT_EQ(imported, (std::vector<fs::path>{folder / "november.xml"}));
    EXPECT_EQ(prompter.answers_left(), 0u);
}

TEST_F(calculator_test, unusable_exports_are_passed_over)
{
    // The unusable files are dated 2027, later than the good ones below, so one wrongly accepted
    // would be offered first.
    write("leeg.xml", R"(<export datum="2027-01-01"></export>)");           // no child
    write("kapot.xml", R"(<export datum="2027-02-01"><element></export>)"); // bad XML
    write("entiteit.xml", "<!DOCTYPE x [<!ENTITY e \"y\">]>"
                          "<export datum=\"2027-03-01\"><element>&e;</element></export>");
    write("tekst.txt", R"(<export datum="2027-04-01"><element/></export>)");
    tarnok::calculatorimport(context); // nothing to offer: no question
    EXPECT_TRUE(prompter.questions.empty());

    // b.xml is written before a.xml, so the order of writing does not explain the choice of a.xml.
    write("b.xml", R"(<export datum="2026-06-01"><element/></export>)");
    write("a.xml", R"(<export datum="2026-06-01"><element/></export>)");
    prompter.answer(ui::button::yes);
    tarnok::calculatorimport(context);
    EXPECT_EQ(imported, (std::vector<fs::path>{folder / "a.xml"})) << "of equal dates the first";
}

TEST_F(calculator_test, no_folder_no_offer)
{
    two_exports();
    // First a folder that does not exist, then an empty path; the exports still lie in the real
    // folder.
    context.calculatordirectory = folder / "weg";
    tarnok::calculatorimport(context);
    context.calculatordirectory.clear();
    tarnok::calculatorimport(context);
    EXPECT_TRUE(prompter.questions.empty());
}

} // namespace
