#include "../qt_app.h"
#include "app/procedures/questions.h"
#include "app/windows/frmsplash.h"
#include "platform/ui/scripted_prompter.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using ui::button;

struct question_case
{
    const char* name;
    std::optional<std::string> context_title; // a question_context while asking
    std::optional<int> context_code;
    int form; // arguments: 0, 1, 3, or -3 for code before title
    std::string text;
    std::string title;
    int code;
    button answer;
    // expected
    std::string shown_text;
    std::string shown_title;
    int shown_code;
    std::string result;
};

class xakkoord_cases : public ::testing::TestWithParam<question_case>
{
};

TEST_P(xakkoord_cases, shows_and_answers)
{
    const question_case& c = GetParam();
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    prompter.answer(c.answer);
    std::optional<tarnok::question_context> context;
    if (c.context_title || c.context_code)
        context.emplace(c.context_title.value_or(""), c.context_code);

    std::string result;
    switch (c.form) {
    case 0:
        tarnok::akkoord = c.text;
        result = tarnok::xakkoord();
        break;
    case 1:
        result = tarnok::xakkoord(c.text);
        break;
    case 3:
        result = tarnok::xakkoord(c.text, c.title, c.code);
        break;
    default:
        result = tarnok::xakkoord(c.text, c.code, c.title);
        break;
    }

    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text, c.shown_text);
    EXPECT_EQ(prompter.questions[0].title, c.shown_title);
    EXPECT_EQ(prompter.questions[0].code, c.shown_code);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(tarnok::akkoord, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    questions, xakkoord_cases,
    ::testing::Values(question_case{"prefix_gets_question_mark",
                                    {},
                                    {},
                                    3,
                                    "J|Opvolgende besteksposten omnummeren",
                                    "Omnummeren",
                                    36,
                                    button::yes,
                                    "Opvolgende besteksposten omnummeren?",
                                    "Omnummeren",
                                    36,
                                    "J"},
                      question_case{"context_of_the_delete_command", "Verwijderen", 36, 0,
                                    "N|Dit werkpakket verwijderen?", "", 0, button::no,
                                    "Dit werkpakket verwijderen?", "Verwijderen", 36, "N"},
                      question_case{"context_code_keeps_prefix_without_mark", "", 36, 1,
                                    "N,Regel wissen", "", 0, button::yes, "Regel wissen", "Tarnok",
                                    36, "J"},
                      question_case{"context_title_only_still_appends_mark",
                                    "Wissen",
                                    {},
                                    1,
                                    "N,Regel wissen",
                                    "",
                                    0,
                                    button::cancel,
                                    "Regel wissen?",
                                    "Wissen",
                                    35,
                                    " "},
                      question_case{"empty_title_is_default",
                                    {},
                                    {},
                                    3,
                                    "Doorgaan",
                                    "",
                                    33,
                                    button::ok,
                                    "Doorgaan",
                                    "Tarnok",
                                    33,
                                    "J"},
                      question_case{"code_before_title_is_swapped",
                                    {},
                                    {},
                                    -3,
                                    "Het ophalen van de gegevens is niet gelukt.",
                                    "Ophalen",
                                    48,
                                    button::ok,
                                    "Het ophalen van de gegevens is niet gelukt.",
                                    "Ophalen",
                                    48,
                                    "J"},
                      question_case{"cancel_on_35_is_blank",
                                    {},
                                    {},
                                    1,
                                    "Wijzigingen opslaan",
                                    "",
                                    0,
                                    button::cancel,
                                    "Wijzigingen opslaan",
                                    "Tarnok",
                                    35,
                                    " "},
                      question_case{"no_on_35",
                                    {},
                                    {},
                                    1,
                                    "Wijzigingen opslaan",
                                    "",
                                    0,
                                    button::no,
                                    "Wijzigingen opslaan",
                                    "Tarnok",
                                    35,
                                    "N"},
                      question_case{"ok_on_64",
                                    {},
                                    {},
                                    3,
                                    "Dit is de meest recente versie.",
                                    "Versie",
                                    64,
                                    button::ok,
                                    "Dit is de meest recente versie.",
                                    "Versie",
                                    64,
                                    "J"},
                      question_case{"three_argument_form_ignores_context_title",
                                    "Verwijderen",
                                    {},
                                    3,
                                    "Bestanden niet aanwezig in deze directory",
                                    "Openen",
                                    16,
                                    button::ok,
                                    "Bestanden niet aanwezig in deze directory",
                                    "Openen",
                                    16,
                                    "J"},
                      question_case{"retry_counts_as_no",
                                    {},
                                    {},
                                    3,
                                    "Printer niet gereed",
                                    "Afdrukken",
                                    5,
                                    button::retry,
                                    "Printer niet gereed",
                                    "Afdrukken",
                                    5,
                                    "N"},
                      question_case{"prefix_with_multibyte_first_letter",
                                    {},
                                    {},
                                    1,
                                    "\xc3\x8b|Financi\xc3\xabn",
                                    "",
                                    0,
                                    button::yes,
                                    "Financi\xc3\xabn?",
                                    "Tarnok",
                                    35,
                                    "J"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(question_context, lapses_when_its_caller_ends)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    prompter.answer(button::yes);
    prompter.answer(button::yes);
    {
        tarnok::question_context outer("Buiten", 36);
        {
            tarnok::question_context inner("Binnen", 52);
        }
        tarnok::xakkoord("Eerste");
    }
    tarnok::xakkoord("Tweede");
    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(prompter.questions[0].title, "Buiten");
    EXPECT_EQ(prompter.questions[0].code, 36);
    EXPECT_EQ(prompter.questions[1].title, "Tarnok");
    EXPECT_EQ(prompter.questions[1].code, 35);
}

TEST(xakkoord, passes_text_and_title_through_the_translator)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    prompter.answer(button::ok);
    tarnok::set_question_translator([](const std::string& s) { return "<" + s + ">"; });
    tarnok::xakkoord("Klaar", "Info", 64);
    tarnok::set_question_translator({});
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text, "<Klaar>");
    EXPECT_EQ(prompter.questions[0].title, "<Info>");
}

TEST(xakkoord, closes_the_startup_splash_first)
{
    test_application();
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    prompter.answer(button::ok);
    tarnok::varsplash = new tarnok::frmsplash(2);
    tarnok::varsplash->show();
    QPointer<tarnok::frmsplash> watch = tarnok::varsplash.data();
    tarnok::xakkoord("Bericht", "", 64);
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(tarnok::varsplash.isNull());
}

TEST(splashweg, without_splash_does_nothing)
{
    tarnok::varsplash = nullptr;
    tarnok::splashweg();
    EXPECT_TRUE(tarnok::varsplash.isNull());
}

struct xmess_case
{
    const char* name;
    std::string text;
    std::string box;    // text of the error box, empty when none
    std::string status; // status text, empty when none
};

class xmess_cases : public ::testing::TestWithParam<xmess_case>
{
};

TEST_P(xmess_cases, goes_to_box_or_status)
{
    const xmess_case& c = GetParam();
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    if (!c.box.empty()) prompter.answer(button::ok);
    tarnok::xmess(c.text);
    if (c.box.empty()) {
        EXPECT_TRUE(prompter.questions.empty());
        ASSERT_EQ(prompter.statuses.size(), 1u);
        EXPECT_EQ(prompter.statuses[0], c.status);
    } else {
        EXPECT_TRUE(prompter.statuses.empty());
        ASSERT_EQ(prompter.questions.size(), 1u);
        EXPECT_EQ(prompter.questions[0].text, c.box);
        EXPECT_EQ(prompter.questions[0].title, "Tarnok");
        EXPECT_EQ(prompter.questions[0].code, 48);
    }
}

INSTANTIATE_TEST_SUITE_P(
    messages, xmess_cases,
    ::testing::Values(
        xmess_case{"error_marker", "fout,Ongeldige datum", "Ongeldige datum", ""},
        xmess_case{"error_marker_in_longer_marker", "Fout1,Geen toegang", "Geen toegang", ""},
        xmess_case{"comma_past_sixth_character",
                   "Fout: Er is nog geen aanvangsdatum ingevoerd bij [Bestand - Eigenschappen]",
                   "",
                   "Fout: Er is nog geen aanvangsdatum ingevoerd bij [Bestand - Eigenschappen]"},
        xmess_case{"other_marker", "f,U kunt alleen andere gebruikers verwijderen", "",
                   "U kunt alleen andere gebruikers verwijderen"},
        xmess_case{"backslashes_leave_status", "i,Opgeslagen in C:\\data\\x.bst", "",
                   "Opgeslagen in C:datax.bst"},
        xmess_case{"backslashes_stay_in_box", "fout,Niet gevonden: C:\\data\\x.bst",
                   "Niet gevonden: C:\\data\\x.bst", ""},
        xmess_case{"status_cut_to_79", "i," + std::string(100, 'x'), "", std::string(79, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(zetmessage, sets_and_clears_the_panel)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    tarnok::zetmessage("Bezig met opslaan");
    tarnok::zetmessage();
    EXPECT_EQ(prompter.statuses, (std::vector<std::string>{"Bezig met opslaan", ""}));
}

} // namespace
