#pragma once
// What the road tests of printing share: the sample document in a fresh work folder,
// waiting for a window to go, and the buttons of a toolbar found by their ink.

#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "../sample_data_lock.h"
#include "saved_document.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

inline bool gone(qint64 pid, const QString& title)
{
    return eventually([&] { return x_screen::window_of(pid, title, 0) == 0; }, 10000);
}

using screen_judge::ink_runs;

// "Bestand" › "Afdrukvoorbeeld" › the n-th entry from the first (from 0); a negative n
// counts up from the first, wrapping to the last (-1 the last).
inline void print_preview_entry(int n)
{
    QStringList keys{"alt", "Down", "Down", "Down", "Down", "Down", "Down", "Right"};
    for (int i = 0; i < (n < 0 ? -n : n); ++i)
        keys << (n < 0 ? "Up" : "Down");
    keys << "Return";
    for (const QString& k : keys) {
        x_screen::press({k});
        QThread::msleep(250);
    }
}

// The white page through the middle of the preview's `area`, found by its runs of white
// pixels.
inline QRect preview_page(const QImage& img, const QRect& area)
{
    auto white = [&](int x, int y) { return qGray(img.pixel(x, y)) > 245; };
    const int cy = area.center().y(), cx = area.center().x();
    int left = cx, right = cx, top = cy, bottom = cy;
    while (left > area.left() && white(left - 1, cy))
        --left;
    while (right < area.right() && white(right + 1, cy))
        ++right;
    while (top > area.top() && white(cx, top - 1))
        --top;
    while (bottom < area.bottom() && white(cx, bottom + 1))
        ++bottom;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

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
