#pragma once
// The watch over a road program, from its first event on. Every modal window that stands
// open is offered to the road's answer on each tick; one the road does not take, one that
// stays open for `stand_seconds` after being taken, a road still running after
// `road_seconds` and an event loop that stops for `still_seconds` each end the program at
// once with status 3 and a last line in the log that names the window left open (its
// class and title), so that a road which would wait for a user fails fast and says why.

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct road_watch
{
    std::function<void(const std::string&)> note;
    // True when the road takes this modal window (answers it, or is still answering it).
    std::function<bool(QWidget& modal)> answer;
    int stand_seconds = 20;
    int road_seconds = 150;
    int still_seconds = 60;
};

// The modal window as the log names it: class and title, and a message box's text.
inline std::string describe_window(QWidget& w)
{
    std::string s =
        std::string(w.metaObject()->className()) + " \"" + w.windowTitle().toStdString() + "\"";
    if (auto* box = qobject_cast<QMessageBox*>(&w)) s += ": " + box->text().toStdString();
    return s;
}

// Starts the watch; call it once the application object exists.
inline void start_road_watch(road_watch watch)
{
    struct state
    {
        road_watch watch;
        QElapsedTimer road, open;
        QPointer<QWidget> modal;
        std::atomic<long long> last_tick{0};
        std::mutex noting;
        std::string open_window = "none";
        void fail(const std::string& why)
        {
            {
                const std::lock_guard<std::mutex> lock(noting);
                watch.note(why);
            }
            std::_Exit(3);
        }
    };
    // Lives as long as the process: the still-loop thread may look at it to the end.
    static state* s = new state;
    s->watch = std::move(watch);
    s->road.start();
    auto now_ms = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    s->last_tick = now_ms();
    auto* tick = new QTimer(QCoreApplication::instance());
    QObject::connect(tick, &QTimer::timeout, tick, [now_ms] {
        s->last_tick = now_ms();
        QWidget* modal = QApplication::activeModalWidget();
        {
            const std::lock_guard<std::mutex> lock(s->noting);
            s->open_window = modal ? describe_window(*modal) : "none";
        }
        if (s->road.elapsed() > s->watch.road_seconds * 1000LL)
            s->fail("road still running after " + std::to_string(s->watch.road_seconds) +
                    " s; modal window: " + s->open_window);
        if (!modal) {
            s->modal = nullptr;
            return;
        }
        if (modal != s->modal) {
            s->modal = modal;
            s->open.start();
        }
        const std::string shown = s->open_window;
        if (!s->watch.answer(*modal)) s->fail("unexpected window: " + shown);
        if (s->modal && s->open.elapsed() > s->watch.stand_seconds * 1000LL)
            s->fail("window stood open for " + std::to_string(s->watch.stand_seconds) +
                    " s: " + shown);
    });
    tick->start(50);
    std::thread([now_ms] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (now_ms() - s->last_tick > s->watch.still_seconds * 1000LL) {
                std::string open;
                {
                    const std::lock_guard<std::mutex> lock(s->noting);
                    open = s->open_window;
                }
                s->fail("event loop stood still for " + std::to_string(s->watch.still_seconds) +
                        " s; modal window: " + open);
            }
        }
    }).detach();
}
