#pragma once
// The sample data folder copied into a temporary folder, with the element, build-up and
// calculation-set tables open under their program aliases.

#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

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

    QTemporaryDir dir_;
    const fs::path data_ = fs::path(dir_.path().toStdString()) / "data";
    xbase::session s_;
};

} // namespace masterdata_test
