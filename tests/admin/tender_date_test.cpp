// The tender date counts only with a start of work: the properties write a blank start as
// an empty date, which a test on blanks alone takes for a filled one.

#include "admin/properties.h"
#include "admin/tender_date.h"
#include "calc/calc.h"
#include "masterdata/data.h"

#include "admin_fixture.h"

using namespace admin_test;

namespace {

class tender_date : public admin_folder
{
protected:
    // The properties saved with a tender date and the given start, as the dialog's OK does.
    text::date saved_with_start(text::date start)
    {
        administered_items({"010010"});
        // The window's engine, with which the properties compute the contract sum.
        tarnok::data master(session_, data_);
        tarnok::calc engine(session_, host_.alias, *locals_, master, tarnok::calc_settings{});
        tarnok::properties_env env;
        env.calc = &engine;
        env.ini = [](std::string_view, std::string_view) { return std::string(); };
        env.refresh_window = [] {};
        tarnok::admin_properties p(session_, host_, *locals_, settings_, *object_, env);
        EXPECT_TRUE(p.open(view_));
        p.info.aanbesteding = day(1, 12, 2023);
        p.info.aanvang = start;
        EXPECT_TRUE(p.save());
        xbase::table& zp = doc();
        zp.clear_filter();
        return tarnok::tender_date(zp);
    }
};

TEST_F(tender_date, is_read_only_when_the_start_of_work_is_filled_in)
{
    EXPECT_EQ(saved_with_start(day(8, 1, 2024)), day(1, 12, 2023));
    fresh();
    EXPECT_TRUE(saved_with_start({}).empty()) << "a blank start is stored as \"  -  -    \"";
}

} // namespace
