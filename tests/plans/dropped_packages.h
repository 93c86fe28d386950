#pragma once
// Work packages put on an item of a plan fixture's document as the user puts them there:
// each work-package element entered in the data folder's element table (set 0, level 01)
// as the element window enters one, then dropped from the element list on the item
// through the calculation engine.

#include "plan_fixture.h"

#include "../content/sample_engine.h"
#include "../masterdata/details_entry.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

class package_drops
{
public:
    explicit package_drops(plan_fixture& f) : f_(f), calc_(f) {}

    // The elements `numbers` entered once each and dropped on `item` in order.
    void drop(const std::string& item, const std::vector<std::string>& numbers)
    {
        for (const std::string& n : numbers) {
            if (entered_.insert(n).second) {
                ASSERT_NE(details_entry::enter_element(
                              f_.session, {0, "01", n, {{"opmerking", "Werkpakket " + n}}}),
                          0)
                    << n;
            }
            xbase::table& t = f_.session.select(f_.host.alias);
            const long before = t.reccount();
            calc_.engine().addfromelement(0, "01", n, item, 1, {});
            f_.session.select(f_.host.alias);
            ASSERT_GT(t.reccount(), before) << n << " on " << item;
        }
    }

private:
    plan_fixture& f_;
    sample_engine calc_;
    std::set<std::string> entered_;
};
