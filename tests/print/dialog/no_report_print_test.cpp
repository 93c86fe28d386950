// The administration's prints that need its billing periods, opened before the first day
// or week report: one information box under the kind's title, and the dialog stays shut.
// The administration is the sample document's, made through its properties, and the
// periods are checked by the administration object a window opening it makes.

#include "administered_sample.h"
#include "dialog_doubles.h"

#include "print/dialog/admin_kinds_print.h"
#include "print/dialog/postcalc_print.h"
#include "print/dialog/site_report_print.h"
#include "print/dialog/statement_print.h"
#include "print/engine/settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarnok {

namespace {

namespace fs = std::filesystem;

const std::string no_report =
    "64|Er is nog geen dag- of weekrapport ingevoerd.\nVul eerst een dag- of weekrapport in "
    "(menukeuze Bewerken - Dag- en/of weekrapport invullen...).";

struct no_report_print : ::testing::Test
{
    QTemporaryDir dir;
    memory_store store;
    settings o;
    statement_env env;
    std::vector<std::string> boxes;
    std::unique_ptr<made_administration> made;

    fs::path folder() const { return dir.path().toStdString(); }

    void SetUp() override
    {
        env.xakkoord = [this](const std::string& t, const std::string& title, int style) {
            boxes.push_back(title + "|" + std::to_string(style) + "|" + t);
            return std::string("J");
        };
        env.today = [] { return text::date::today(); };
    }

    // The sample document administered through its properties from `start` in periods of
    // four weeks, with the day report of that day when `reported`; then the print copies
    // as the window makes them before a print.
    void administer(text::date start, bool reported)
    {
        made = administered_sample(folder(), [&](admin_info& i) {
            i.aanvang = start;
            i.weken = 4;
        });
        ASSERT_FALSE(HasFailure());
        if (reported) {
            ASSERT_TRUE(made->day_report(start, "Start van het werk"));
        }
        make_print_copies(*made, folder());
    }

    bool open(const std::string& kind)
    {
        xbase::session& s = made->session();
        admi& a = made->administration();
        if (kind == "termijnstaat") {
            statement_document d;
            d.alias = "doc";
            return statement_print(s, a, store, o, d, env).open(kind);
        }
        if (kind == "weekrapport") return site_report_print(s, a, store, o, {}, env).open(kind);
        if (kind == "nacalculatie") {
            postcalc_print p(s, a, store, o, [] { return text::date::today(); });
            p.xakkoord = env.xakkoord;
            return p.open(kind);
        }
        admin_kinds_document d;
        d.alias = "doc";
        // What the print dialog hands on of the window's settings.
        d.s_admin = made->settings().s_admin;
        return admin_kinds_print(s, a, store, o, d, env).open(kind);
    }
};

} // namespace

TEST_F(no_report_print, each_kind_says_why_it_does_not_open)
{
    administer(text::date::today() - 30, false);
    if (HasFatalFailure()) return;
    const struct
    {
        const char* kind;
        const char* title;
    } cases[] = {{"termijnstaat", "Termijn"},
                 {"weekrapport", "Weekrapport"},
                 {"nacalculatie", "Nacalculatie"},
                 {"admibudget", "Afdrukinstellingen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        boxes.clear();
        EXPECT_FALSE(open(c.kind));
        EXPECT_EQ(boxes, std::vector<std::string>{std::string(c.title) + "|" + no_report});
    }
}

TEST_F(no_report_print, a_start_of_work_the_administration_refused_is_not_told_twice)
{
    // Monday 26 December 1949 is the first week of a start on Sunday 1 January 1950: the
    // administration says so itself, and the print adds nothing.
    administer(text::date::from_ymd(1950, 1, 1), false);
    if (HasFatalFailure()) return;
    const std::size_t asked = made->prompts().questions.size();
    made->prompts().answer(ui::button::ok);
    EXPECT_FALSE(open("termijnstaat"));
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(made->prompts().questions.size(), asked + 1);
    EXPECT_EQ(made->prompts().questions.back().text, "Ongeldig jaar in datum aanvang werk");
}

TEST_F(no_report_print, a_start_on_the_first_monday_of_1950_is_told_once)
{
    administer(text::date::from_ymd(1950, 1, 2), false);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(open("termijnstaat"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Termijn|" + no_report});
}

TEST_F(no_report_print, with_a_report_the_statement_opens_in_silence)
{
    administer(text::date::today() - 30, true);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(open("termijnstaat"));
    EXPECT_TRUE(boxes.empty());
}

} // namespace tarnok
