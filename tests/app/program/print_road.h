#pragma once
// What the road tests of printing share: the sample document in a fresh work folder,
// waiting for a window to go, and the buttons of a toolbar found by their ink.

#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "../sample_data_lock.h"
#include "saved_document.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

inline bool gone(qint64 pid, const QString& title)
{
    return eventually([&] { return x_screen::window_of(pid, title, 0) == 0; }, 10000);
}

using screen_judge::ink_runs;

// The sample document copied into a work folder of its own, under the sample data lock.
class sample_document_road : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensure_core_application();
        ASSERT_TRUE(dir_.isValid());
        document_ = sample_document_in(work_);
    }
    sample_data_lock lock_;
    QTemporaryDir dir_;
    const std::filesystem::path root_ = dir_.path().toStdString();
    const std::filesystem::path work_ = root_ / "work";
    std::filesystem::path document_;
};
