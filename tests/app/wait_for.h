#pragma once
// Waiting for a browser engine or another process, long enough for a loaded machine.

#include <QElapsedTimer>
#include <QTest>

#include <functional>

inline bool wait_for(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(20);
    return done();
}
