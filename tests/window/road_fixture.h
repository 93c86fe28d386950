#pragma once
// A test that runs road programs on the sample data, each run in a folder of its own
// under `root`: the sample data held for the test, an application object for the
// processes it starts.

#include "../app/sample_data_lock.h"
#include "road_run.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

class road_fixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

private:
    int argc_ = 1;
    char name_[11] = "road_tests";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication qapp_{argc_, argv_};
    sample_data_lock data_lock_;
    QTemporaryDir dir_;

protected:
    const std::filesystem::path root = dir_.path().toStdString();
};
