#pragma once
// Work packages put on an item of a plan fixture's document as the user puts them there:
// each work-package element entered in the data folder's element table (set 0, level 01)
// as the element window enters one, then dropped from the element list on the item
// through the calculation engine.

#include "plan_fixture.h"

#include "../masterdata/details_entry.h"
#include "calc/calc.h"
#include "masterdata/data.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

class package_drops
{
public:
    explicit package_drops(plan_fixture& f) : f_(f)
    {
        copy_shipped_tables(f.data, {"_element", "_koppeling", "calcsets"});
        xbase::session& s = f.session;
        s.open(f.data / "_element.dbf", "tari").set_order("tari_n");
        s.open(f.data / "_koppeling.dbf", "pm").set_order("pmn");
        s.open(f.data / "calcsets.dbf", "calcsets").set_order("nummer");
        s.select(f.host.alias);
        lookup_ = std::make_unique<tarnok::data>(s, f.data);
        tarnok::calc_settings settings;
        settings.data_folder = f.data;
        engine_ = std::make_unique<tarnok::calc>(s, f.host.alias, *f.loc, *lookup_, settings);
    }
    ~package_drops()
    {
        engine_.reset();
        for (const char* alias : {"tari", "pm", "calcsets"})
            f_.session.close(alias);
        f_.session.select(f_.host.alias);
    }
    package_drops(const package_drops&) = delete;
    package_drops& operator=(const package_drops&) = delete;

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
            engine_->addfromelement(0, "01", n, item, 1, {});
            f_.session.select(f_.host.alias);
            ASSERT_GT(t.reccount(), before) << n << " on " << item;
        }
    }

private:
    plan_fixture& f_;
    std::unique_ptr<tarnok::data> lookup_;
    std::unique_ptr<tarnok::calc> engine_;
    std::set<std::string> entered_;
};
