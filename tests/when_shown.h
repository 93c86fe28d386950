#pragma once
// Drives a modal window from the event loop: a step that runs once a visible top-level
// window of a type is there.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarnok {

// Runs `step` once a visible window of that type is there (up to 20 s), on the event loop.
template <class W> void when_shown(std::function<void(W&)> step)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, step] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = dynamic_cast<W*>(w); found && found->isVisible()) {
                timer->stop();
                timer->deleteLater();
                step(*found);
                return;
            }
        if (++*tries > 400) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the window did not show";
        }
    });
    timer->start(50);
}

} // namespace tarnok
