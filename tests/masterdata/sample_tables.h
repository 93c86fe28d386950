#pragma once
// The sample data folder copied into a temporary folder, with the element, build-up and
// calculation-set tables open under their program aliases, and rows added to it by hand.

#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace masterdata_test {

namespace fs = std::filesystem;

class sample_tables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        fs::copy(SAMPLE_DATA_DIR, data_, fs::copy_options::recursive);
        open_tables();
    }
    void open_tables()
    {
        s_.open(data_ / "_element.dbf", "tari").set_order("tari_n");
        s_.open(data_ / "_koppeling.dbf", "pm").set_order("pmn");
        s_.open(data_ / "calcsets.dbf", "calcsets").set_order("nummer");
    }
    void TearDown() override { s_.close_all(); }

    xbase::table& tari() { return s_.get("tari"); }
    xbase::table& pm() { return s_.get("pm"); }

    long add_component(double set, const std::string& level, const std::string& number,
                       const std::string& component, double quantity, double production)
    {
        xbase::table& t = pm();
        t.append_blank();
        t.set("calcset", set);
        t.set("nivo", level);
        t.set("wpakket", number);
        t.set("tcalcset", set);
        t.set("tnivo", "00");
        t.set("tarief", component);
        t.set("hoeveelhd", quantity);
        t.set("productie", production);
        return t.recno();
    }
    void add_set(double number, bool active)
    {
        xbase::table& t = s_.get("calcsets");
        t.append_blank();
        t.set("nummer", number);
        t.set("omschrijf", "set " + std::to_string(static_cast<int>(number)));
        t.set("actief", active);
    }

    QTemporaryDir dir_;
    const fs::path data_ = fs::path(dir_.path().toStdString()) / "data";
    xbase::session s_;
};

} // namespace masterdata_test
