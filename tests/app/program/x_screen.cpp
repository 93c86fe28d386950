#include "x_screen.h"

#include "screen_judge.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <functional>
#include <map>

namespace x_screen {

QImage shot()
{
    // A loaded machine can keep one import from ending in time; the next one mostly does.
    for (int tries = 0; tries < 3; ++tries) {
        QProcess p;
        p.start("import", {"-window", "root", "-depth", "8", "png:-"});
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished(1000);
            continue;
        }
        const QImage img = QImage::fromData(p.readAllStandardOutput(), "PNG");
        if (!img.isNull()) return img.convertToFormat(QImage::Format_RGB32);
    }
    return {};
}

void move_to(int x, int y)
{
    run("xdotool", {"mousemove", QString::number(x), QString::number(y)});
    QThread::msleep(100);
}

void click(int x, int y, int button)
{
    move_to(x, y);
    run("xdotool", {"click", QString::number(button)});
}

void double_click(int x, int y)
{
    move_to(x, y);
    run("xdotool", {"click", "--repeat", "2", "--delay", "80", "1"});
}

void drag(int x1, int y1, int x2, int y2)
{
    move_to(x1, y1);
    run("xdotool", {"mousedown", "1"});
    // A loaded program must see the press before the moves, and each move, or it takes the
    // whole drag for a click.
    QThread::msleep(150);
    for (int step = 1; step <= 5; ++step) {
        move_to(x1 + (x2 - x1) * step / 5, y1 + (y2 - y1) * step / 5);
        QThread::msleep(60);
    }
    run("xdotool", {"mouseup", "1"});
}

void hand_drag(int x1, int y1, int x2, int y2)
{
    move_to(x1, y1);
    run("xdotool", {"mousedown", "1"});
    QThread::msleep(300);
    move_to(x1 + 4, y1 + 2);
    QThread::msleep(300);
    for (int step = 1; step <= 8; ++step) {
        move_to(x1 + 4 + (x2 - x1 - 4) * step / 8, y1 + 2 + (y2 - y1 - 2) * step / 8);
        QThread::msleep(150);
    }
    run("xdotool", {"mouseup", "1"});
}

QImage settled_when(const std::function<bool(const QImage&)>& holds, int max_ms,
                    std::source_location where)
{
    QElapsedTimer t;
    t.start();
    QImage last = shot();
    while (t.elapsed() < max_ms) {
        QThread::msleep(300);
        QImage next = shot();
        if (!next.isNull() && next == last && holds(next)) return next;
        last = next;
    }
    // A road may go on and judge what it got; the log says where the time went.
    if (max_ms >= 10000)
        std::fprintf(stderr, "x_screen: the screen waited for at %s:%u did not come in %d ms\n",
                     where.file_name(), unsigned(where.line()), max_ms);
    return last;
}

QImage settled(int max_ms)
{
    return settled_when([](const QImage&) { return true; }, max_ms);
}

QImage changed_from(const QImage& from, const QRect& area, double share, int max_ms,
                    std::source_location where)
{
    double most = 0;
    QImage now = settled_when(
        [&](const QImage& now) {
            const double changed = screen_judge::changed_share(from, now, area);
            most = std::max(most, changed);
            return changed >= share;
        },
        max_ms, where);
    if (most < share && max_ms >= 10000)
        std::fprintf(stderr, "x_screen: at most %.5f of the area changed, %.5f asked\n", most,
                     share);
    return now;
}

QImage back_to(const QImage& to, const QRect& area, double share, int max_ms,
               std::source_location where)
{
    return settled_when(
        [&](const QImage& now) { return screen_judge::changed_share(to, now, area) < share; },
        max_ms, where);
}

QImage drawn_over(const QImage& before, unsigned long window, int max_ms,
                  std::source_location where)
{
    return changed_from(before, geometry_of(window) & before.rect(), 0.3, max_ms, where);
}

window_paint paint_of(const QImage& screen, const QRect& window)
{
    window_paint p;
    p.area = window & screen.rect();
    if (p.area.isEmpty()) return p;
    long black = 0;
    for (int y = p.area.top(); y <= p.area.bottom(); ++y)
        for (int x = p.area.left(); x <= p.area.right(); ++x)
            if (screen.pixel(x, y) == qRgb(0, 0, 0)) ++black;
    p.background = double(black) / (double(p.area.width()) * p.area.height());
    // The captions, darker than the bar, stand a few pixels apart within a word and further
    // between the items; greyed while a dialog of the start holds the program.
    const int top = p.area.top(), bottom = std::min(top + 15, p.area.bottom());
    std::map<QRgb, int> count;
    for (int x = p.area.left(); x <= p.area.right(); ++x)
        ++count[screen.pixel(x, top + 2)];
    const int bar = qGray(std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                              return a.second < b.second;
                          })->first);
    int last_ink = -100;
    for (int x = p.area.left(); x <= p.area.right(); ++x) {
        bool ink = false;
        for (int y = top + 3; y <= bottom && !ink; ++y)
            ink = qGray(screen.pixel(x, y)) < bar - 20;
        if (!ink) continue;
        if (x - last_ink > 6) ++p.menu_words;
        last_ink = x;
    }
    return p;
}

namespace {

QRect largest_window(qint64 pid, const QString& title)
{
    const x_keyboard::tool_run ids =
        run("xdotool", {"search", "--all", "--onlyvisible", "--pid", QString::number(pid),
                        "--name", "^" + QRegularExpression::escape(title)});
    QRect largest;
    for (const QString& id : QString::fromStdString(ids.output).split('\n', Qt::SkipEmptyParts))
        if (const QRect r = geometry_of(id.toULong());
            qint64(r.width()) * r.height() > qint64(largest.width()) * largest.height())
            largest = r;
    return largest;
}

} // namespace

QImage drawn(qint64 pid, const QString& title, int max_ms, window_paint& seen)
{
    // Looked up at each shot: a window can still move or grow between its mapping and its
    // first paint.
    const QImage screen = settled_when(
        [&](const QImage& now) {
            seen = paint_of(now, largest_window(pid, title));
            return seen.drawn();
        },
        max_ms);
    if (seen.drawn()) return screen;
    seen = paint_of(screen, largest_window(pid, title));
    return {};
}

unsigned long window_of(qint64 pid, const QString& title, int max_ms)
{
    QElapsedTimer t;
    t.start();
    // Looked for once at least, so that a wait of 0 asks whether it is there now.
    do {
        const x_keyboard::tool_run ids =
            run("xdotool", {"search", "--all", "--onlyvisible", "--pid", QString::number(pid),
                            "--name", "^" + QRegularExpression::escape(title)});
        if (ids.ok && !ids.output.empty()) return std::stoul(ids.output);
        QThread::msleep(300);
    } while (t.elapsed() < max_ms);
    return 0;
}

namespace {

// Whether the window is typed a tooltip, which the pointer resting on a widget brings up
// and which is no popup of what was pressed.
bool tooltip(Display* d, Window w)
{
    const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const Atom tip = XInternAtom(d, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, type, 0, 16, False, XA_ATOM, &actual, &format, &count, &after,
                           &data) != Success ||
        !data)
        return false;
    const Atom* types = reinterpret_cast<const Atom*>(data);
    const bool is = std::find(types, types + count, tip) != types + count;
    XFree(data);
    return is;
}

} // namespace

// A display of our own for questions the tools cannot ask. A window may go between being
// listed and being asked about: Xlib's own handler would end the whole test process for
// that, so the failed request is answered as failed instead.
static Display* open_display()
{
    static const bool handled = [] {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        return true;
    }();
    (void)handled;
    return XOpenDisplay(nullptr);
}

bool is_popup(unsigned long w)
{
    Display* d = open_display();
    if (!d) return false;
    XWindowAttributes a;
    const bool popup = XGetWindowAttributes(d, w, &a) && a.override_redirect;
    XCloseDisplay(d);
    return popup;
}

int shown_windows()
{
    // Asked of the server, not by title: a popup menu has none.
    Display* d = open_display();
    if (!d) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    int shown = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
                !tooltip(d, children[i]))
                ++shown;
        }
        XFree(children);
    }
    XCloseDisplay(d);
    return shown;
}

bool popup_after(const std::function<void()>& act, int max_ms)
{
    const int before = shown_windows();
    act();
    QElapsedTimer t;
    t.start();
    while (shown_windows() <= before) {
        if (t.elapsed() > max_ms) return false;
        QThread::msleep(100);
    }
    return true;
}

bool picked_from_list(const std::function<void()>& open, const QStringList& keys, int max_ms)
{
    const int before = shown_windows();
    if (!popup_after(open, max_ms)) return false;
    for (const QString& k : keys)
        press({k});
    QElapsedTimer t;
    t.start();
    while (shown_windows() > before) {
        if (t.elapsed() > max_ms) return false;
        QThread::msleep(100);
    }
    return true;
}

unsigned long window_titled(qint64 pid, const QString& title, int max_ms)
{
    return window_of(pid, title, max_ms);
}

bool has_keyboard(unsigned long window, int max_ms)
{
    QElapsedTimer t;
    t.start();
    do {
        const x_keyboard::tool_run r = run("xdotool", {"getwindowfocus"});
        if (r.ok && !r.output.empty() && std::stoul(r.output) == window) return true;
        QThread::msleep(100);
    } while (t.elapsed() < max_ms);
    return false;
}

QRect geometry_of(unsigned long window)
{
    const x_keyboard::tool_run r =
        run("xdotool", {"getwindowgeometry", "--shell", QString::number(window)});
    if (!r.ok) return {};
    std::map<QString, int> v;
    for (const QString& line : QString::fromStdString(r.output).split('\n'))
        if (const int eq = line.indexOf('='); eq > 0) v[line.left(eq)] = line.mid(eq + 1).toInt();
    return QRect(v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]);
}

void close_box(unsigned long window)
{
    Display* d = open_display();
    if (!d) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &e);
    XCloseDisplay(d);
}

std::string clipboard_text()
{
    static const char* const script = R"(
import sys
from Xlib import X, display
d = display.Display()
w = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
clip, utf8, prop = (d.intern_atom(n) for n in ("CLIPBOARD", "UTF8_STRING", "TARNOK_ROAD"))
w.convert_selection(clip, utf8, prop, X.CurrentTime)
d.flush()
while True:
    e = d.next_event()
    if e.type == X.SelectionNotify:
        break
if e.property == X.NONE:
    sys.exit(1)
v = w.get_full_property(prop, X.AnyPropertyType).value
sys.stdout.write(v.decode("utf-8") if isinstance(v, bytes) else str(v))
)";
    // The owner answers once it has taken the copy; a loaded one may take long for that.
    x_keyboard::tool_run r;
    QElapsedTimer t;
    t.start();
    do {
        r = x_screen::run("/usr/bin/python3", {"-c", script}, 30000);
        if (r.ok) return r.output;
        QThread::msleep(300);
    } while (t.elapsed() < 60000);
    return "(no clipboard: " + r.output + ")";
}

std::string box_text(const QPoint& at)
{
    click(at.x(), at.y());
    QThread::msleep(300);
    press({"ctrl+a", "ctrl+c"});
    QThread::msleep(300);
    return clipboard_text();
}

QImage typed_in_cell(const QImage& before, const QRect& cell, const QString& text,
                     const QStringList& first, std::source_location where)
{
    click(cell.left() + 10, cell.center().y());
    for (const QString& key : first)
        press({key});
    type(text);
    press({"Down"});
    return changed_from(before, cell, 0.02, 60000, where);
}

void type_into(const QPoint& at, const QString& text)
{
    click(at.x(), at.y());
    QThread::msleep(300);
    press({"ctrl+a"});
    type(text);
    press({"Tab"});
    QThread::msleep(800);
}

cover::cover(const QRect& area)
{
    Display* d = open_display();
    if (!d) return;
    display_ = d;
    XSetWindowAttributes a{};
    // Past any window manager, and in a colour no window of the program shows.
    a.override_redirect = True;
    a.background_pixel = 0xff00ff;
    window_ = XCreateWindow(d, DefaultRootWindow(d), area.x(), area.y(),
                            static_cast<unsigned>(area.width()),
                            static_cast<unsigned>(area.height()), 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, window_);
    XFlush(d);
}

void cover::remove()
{
    if (!display_ || !window_) return;
    auto* d = static_cast<Display*>(display_);
    XDestroyWindow(d, window_);
    XFlush(d);
    window_ = 0;
}

cover::~cover()
{
    remove();
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

} // namespace x_screen
