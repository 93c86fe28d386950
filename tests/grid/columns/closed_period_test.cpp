// Cells against closed billing periods: the date and VAT code of extra claims and
// discounts, and the administration's cells of the report date, in billing periods the
// window's administration fixed as the print of a progress statement fixes them.
#include "figure_columns_fixture.h"
#include "grid/columns/admin_columns.h"
#include "grid/columns/attribute_columns.h"
#include "grid/columns/risk_columns.h"
#include "window/views/view_switch.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

const char* const closed_period_message =
    "Deze datum valt in een afgesloten termijn. U kunt binnen deze termijn\r\n"
    "geen gegevens meer wijzigen of toevoegen. \r\n"
    "Bij [Bestand: Eigenschappen] kunt u termijnen verwijderen";

// The claim, VAT and administration columns' classes registered before the fixture's
// sheet makes its layouts.
struct risk_columns_registered
{
    risk_columns_registered()
    {
        tarnok::register_risk_columns();
        tarnok::register_attribute_columns();
        tarnok::register_admin_columns();
    }
};

struct period_fixture : risk_columns_registered, columns_fixture
{
    QColor colour(long windows_colour) const
    {
        int r = 0, g = 0, b = 0;
        sh->translatecolor(windows_colour, r, g, b);
        return QColor(r, g, b);
    }
};

// An entry whose own date lies in a closed period is drawn locked and its date and VAT
// code cannot be opened; a period that ended the day before leaves it open.
TEST(claim_date_column, an_entry_dated_in_a_closed_period_is_locked)
{
    const struct
    {
        const char* reason;
        const char* layout;
        const char* id;
        const char* key;
        const char* closed;
        bool editable;
        const char* shown;
    } cases[] = {
        {"an open claim", "deel27", "decldatum", "2726010500", "", true, "05-01-2026"},
        {"a claim in a closed period", "deel27", "decldatum", "2726010500", "20260105", false,
         "05-01-2026"},
        {"a claim after the closed period", "deel27", "decldatum", "2726010500", "20260104", true,
         "05-01-2026"},
        {"an open claim's VAT code", "deel27", "declbtw", "2726010500", "", true, "21,0"},
        {"the VAT code of a claim in a closed period", "deel27", "declbtw", "2726010500",
         "20260105", false, "21,0"},
        {"an open discount", "deel29", "kortdatum", "2926010700", "", true, "07-01-2026"},
        {"a discount in a closed period", "deel29", "kortdatum", "2926010700", "20260107", false,
         "07-01-2026"},
        {"a discount after the closed period", "deel29", "kortdatum", "2926010700", "20260106",
         true, "07-01-2026"},
    };
    for (const auto& c : cases) {
        period_fixture f;
        if (*c.closed) f.w.close_period(text::date::from_dtos(c.closed));
        f.at(c.key, 1);
        kolom& k = f.cells->column(c.layout, c.id);
        ASSERT_NE(f.sh->kleurlocked, f.sh->kleuredit);
        EXPECT_EQ(f.cells->may_edit(k), c.editable) << c.reason;
        EXPECT_EQ(f.cells->shown(k), c.shown) << c.reason;
        EXPECT_EQ(f.w.hdc->text_color(),
                  f.colour(c.editable ? f.sh->kleuredit : f.sh->kleurlocked))
            << c.reason;
    }
}

// A new date in a closed period (up to 2 January) is refused with its message and every row
// keeps its key; a date after it re-keys the entry.
TEST(claim_date_column, a_new_date_in_a_closed_period_is_refused)
{
    const struct
    {
        const char* reason;
        const char* layout;
        const char* id;
        const char* key;
        const char* typed;
        bool refused;
        const char* new_key;
    } cases[] = {
        {"a claim moved into the closed period", "deel27", "decldatum", "2726010500", "02-01-2026",
         true, "26010500"},
        {"a claim moved after it", "deel27", "decldatum", "2726010500", "03-01-2026", false,
         "26010300"},
        {"a discount moved into the closed period", "deel29", "kortdatum", "2926010700",
         "02-01-26", true, "26010700"},
        {"a discount moved after it", "deel29", "kortdatum", "2926010700", "03-01-26", false,
         "26010300"},
    };
    for (const auto& c : cases) {
        period_fixture f;
        f.w.close_period(text::date::from_ymd(2026, 1, 2));
        const std::string part = std::string(c.key).substr(0, 2);
        const std::vector<std::string> before = f.keys(part);
        ASSERT_TRUE(f.store(c.layout, c.id, c.key, 1, c.typed)) << c.reason;
        if (c.refused) {
            ASSERT_EQ(f.prompts.questions.size(), 1u) << c.reason;
            EXPECT_EQ(f.asked(), closed_period_message) << c.reason;
            EXPECT_EQ(f.prompts.questions[0].code, 48) << c.reason;
            EXPECT_EQ(f.keys(part), before) << c.reason;
            continue;
        }
        EXPECT_TRUE(f.prompts.questions.empty()) << c.reason;
        f.at(part + c.new_key, 1);
        EXPECT_EQ(f.cells->shown(f.cells->column(c.layout, c.id)),
                  std::string(c.typed).substr(0, 6) + "2026")
            << c.reason;
    }
}

// The changed unit price and the day's progress are entered on the report date only while
// its billing period is open.
TEST(administration_cells, close_with_the_report_dates_billing_period)
{
    const text::date report = text::date::from_ymd(2026, 1, 12);
    const struct
    {
        const char* reason;
        const char* id;
        text::date day;
        bool closed;
        bool editable;
    } cases[] = {
        {"a changed price on an open report date", "postgewijzigdeprijs", report, false, true},
        {"a changed price in a closed period", "postgewijzigdeprijs", report, true, false},
        {"a changed price without a report date", "postgewijzigdeprijs", {}, false, false},
        {"a day's progress on an open report date", "postverwerkt", report, false, true},
        {"a day's progress in a closed period", "postverwerkt", report, true, false},
        {"a day's percentage in a closed period", "postpercdagverwerkt", report, true, false},
    };
    for (const auto& c : cases) {
        period_fixture f;
        f.definitive();
        tarnok::views::switch_module(f.l(), "ADMI");
        // Without a report date: none reported since the administration became definitive.
        if (!c.day.empty()) f.w.reported(c.day);
        if (c.closed) f.w.close_period(report);
        f.at("2301001000", 1);
        EXPECT_EQ(f.cells->may_edit(f.cells->column("deel22", c.id)), c.editable) << c.reason;
    }
}

} // namespace
