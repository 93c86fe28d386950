// The administration's prints that need its billing periods, opened before the first day
// or week report: one information box under the kind's title, and the dialog stays shut.

#include "statement_fixture.h"

#include "print/dialog/admin_kinds_print.h"
#include "print/dialog/postcalc_print.h"
#include "print/dialog/site_report_print.h"

namespace tarnok {

namespace {

const std::string no_report =
    "64|Er is nog geen dag- of weekrapport ingevoerd.\nVul eerst een dag- of weekrapport in "
    "(menukeuze Bewerken - Dag- en/of weekrapport invullen...).";

struct no_report_print : statement_fixture
{
    void SetUp() override
    {
        statement_fixture::SetUp();
        a->reports_entered = false;
    }

    bool open(const std::string& kind)
    {
        if (kind == "termijnstaat") return make().open(kind);
        if (kind == "weekrapport") return site_report_print(s, *a, store, o, {}, env).open(kind);
        if (kind == "nacalculatie") {
            postcalc_print p(s, *a, store, o, [] { return text::date::from_ymd(2013, 2, 5); });
            p.xakkoord = env.xakkoord;
            return p.open(kind);
        }
        admin_kinds_document d;
        d.alias = "doc";
        d.s_admin = true;
        return admin_kinds_print(s, *a, store, o, d, env).open(kind);
    }
};

} // namespace

TEST_F(no_report_print, each_kind_says_why_it_does_not_open)
{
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
    // Monday 26 December 1949 is the first week of a start on Sunday 1 January 1950.
    a->start_of_work = text::date::from_ymd(1950, 1, 1);
    EXPECT_FALSE(open("termijnstaat"));
    EXPECT_TRUE(boxes.empty());
    a->start_of_work = text::date::from_ymd(1950, 1, 2);
    EXPECT_FALSE(open("termijnstaat"));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(no_report_print, with_a_report_the_statement_opens_in_silence)
{
    a->reports_entered = true;
    EXPECT_TRUE(open("termijnstaat"));
    EXPECT_TRUE(boxes.empty());
}

} // namespace tarnok
