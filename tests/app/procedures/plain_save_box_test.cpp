// The plain save box: the name as the user gives it, an extension the box allows kept in
// the case typed, one it supplies in lower case.

#include "app/procedures/plain_save_box.h"

#include "platform/ui/scripted_prompter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(plain_save_box, the_name_keeps_its_case_and_takes_an_allowed_extension)
{
    struct answer
    {
        std::optional<ui::file_choice> given;
        std::string result;
    };
    const std::vector<answer> cases = {
        {ui::file_choice{"/Werk/Map/Uit.GBB", 1}, "/Werk/Map/Uit.GBB"},
        {ui::file_choice{"/Werk/uit.gbb", 1}, "/Werk/uit.gbb"},
        {ui::file_choice{"/Werk/uit.txt", 2}, "/Werk/uit.rsx"},
        {ui::file_choice{"/Werk/uit", 3}, "/Werk/uit.gbb"},
        {ui::file_choice{"/Werk/uit.v2", 9}, "/Werk/uit.bst"}, // no such entry: the first
        {ui::file_choice{"  ", 1}, ""},
        {std::nullopt, ""},
    };
    for (const answer& a : cases) {
        SCOPED_TRACE(a.given ? a.given->path : "(cancelled)");
        ui::scripted_prompter prompter;
        ui::scoped_prompter scope{prompter};
        prompter.answer_file(a.given);
        EXPECT_EQ(tarnok::putfile("Opslaan als:", "*.bst", {"BST", "RSX", "GBB"}, "/Werk"),
                  a.result);
        ASSERT_EQ(prompter.file_requests.size(), 1u);
        const ui::file_request& r = prompter.file_requests[0];
        EXPECT_EQ(r.mode, ui::file_request::kind::save);
        EXPECT_EQ(r.folder, "/Werk");
        EXPECT_EQ(r.filters.size(), 3u);
    }
}

// An extension the box supplies over an existing file is asked about; "Nee" opens the
// box again.
TEST(plain_save_box, a_supplied_extension_over_an_existing_file_asks_first)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string d = dir.path().toStdString();
    std::ofstream(d + "/uit.bst") << "x";
    ui::scripted_prompter prompter;
    ui::scoped_prompter scope{prompter};
    prompter.answer_file(ui::file_choice{d + "/uit.txt", 1});
    prompter.answer(ui::button::no);
    prompter.answer_file(ui::file_choice{d + "/uit.txt", 2});
    EXPECT_EQ(tarnok::putfile("Opslaan als:", "*.bst", {"BST", "RSX"}, d), d + "/uit.rsx");
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text, "uit.bst bestaat al.\nWilt u het vervangen?");
    EXPECT_EQ(prompter.questions[0].title, "Opslaan als");
    EXPECT_EQ(prompter.file_requests.size(), 2u);
}

} // namespace
