/*
 * Gives a scripted prompter one chosen path and then a cancel, and checks both the request that
 * ask_file_on_prompter builds from a file_question and the path it returns.
 */
#include "settings_store/file_question.h"

#include "platform/ui/scripted_prompter.h"

#include <gtest/gtest.h>

namespace {

TEST(file_question, is_asked_as_an_open_question_of_the_prompter)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter scope(prompter);
    const tarnok::file_question q{"Waar is het bestand", "DBF-bestanden", "dbf", "Naam", "OK"};
    prompter.answer_file(ui::file_choice{"/data/Settings.DBF"});
    EXPECT_EQ(tarnok::ask_file_on_prompter(q), "/data/Settings.DBF");
    const ui::file_request& r = prompter.file_requests.back();
    EXPECT_EQ(r.mode, ui::file_request::kind::open);
    EXPECT_EQ(r.title, "Waar is het bestand");
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].first, "DBF-bestanden");
    // The bare "dbf" of the question becomes a "*.dbf" pattern here and ".dbf" as default
    // extension.
    EXPECT_EQ(r.filters[0].second, "*.dbf");
    EXPECT_EQ(r.default_extension, ".dbf");

    prompter.answer_file(std::nullopt);
    EXPECT_TRUE(tarnok::ask_file_on_prompter(q).empty()) << "cancelled";
}

} // namespace
