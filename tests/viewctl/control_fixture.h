/*
 * Loads one of the two control libraries, creates its control on a parent widget and records the
 * events it raises. `library_path` picks the library from the test's parameter, and `control_test`
 * attaches a `recorder` once the control is shown, so the log starts empty. The parent widget owns
 * the control: the fixture holds a plain pointer and never deletes it.
 */
#pragma once
// Both built control libraries, loaded as the program loads them, and a recording
// event sink. A test made with TEST_P runs once per build.

#include "viewctl/zpwindow_api.h"

#include <QApplication>
#include <QLibrary>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// QApplication keeps references to `argc` and `argv`, so these are static. An application that
// already exists is reused, as Qt allows one per process.
inline QApplication& test_application()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "viewctl_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

struct recorded
{
    std::string event;
    std::vector<double> args;
    // Compares arguments exactly, so expected values must be representable in a float, such as
    // 10.5.
    bool operator==(const recorded&) const = default;
};

// Lets gtest print a readable log when a comparison fails.
inline std::ostream& operator<<(std::ostream& os, const recorded& r)
{
    os << r.event;
    for (double a : r.args)
        os << " " << a;
    return os;
}

class recorder : public viewctl::zpwindow_events
{
public:
    void DblClick() override { log.push_back({"DblClick", {}}); }
    void KeyPress(short& code, short& shift) override
    {
        log.push_back({"KeyPress", {double(code), double(shift)}});
    }
    void MouseDown(short& b, short& s, float& x, float& y) override
    {
        mouse("MouseDown", b, s, x, y);
    }
    void MouseMove(short& b, short& s, float& x, float& y) override
    {
        mouse("MouseMove", b, s, x, y);
    }
    void MouseUp(short& b, short& s, float& x, float& y) override { mouse("MouseUp", b, s, x, y); }
    void MouseWheel(short& d, short& s, float& x, float& y) override
    {
        mouse("MouseWheel", d, s, x, y);
    }
    void Paint() override
    {
        // Logged before the callback runs, so the callback finds its own Paint already in the log.
        log.push_back({"Paint", {}});
        if (on_paint) on_paint();
    }
    void Resize() override { log.push_back({"Resize", {}}); }
    void RightClick() override { log.push_back({"RightClick", {}}); }
    void GotFocus() override { log.push_back({"GotFocus", {}}); }
    void LostFocus() override { log.push_back({"LostFocus", {}}); }

    std::vector<recorded> log;
    std::function<void()> on_paint;

private:
    void mouse(const char* name, short b, short s, float x, float y)
    {
        log.push_back({name, {double(b), double(s), double(x), double(y)}});
    }
};

enum class which { edit, viewer };

inline const char* library_path(which w)
{
    return w == which::edit ? ZPEDIT_LIBRARY : ZPVIEWER_LIBRARY;
}

// A control of the build on a parent widget, its events recorded.
class control_test : public ::testing::TestWithParam<which>
{
protected:
    void SetUp() override
    {
        test_application();
        // A QLibrary that goes out of scope does not unload the library, so the control's code
        // stays in place.
        QLibrary lib(QString::fromUtf8(library_path(GetParam())));
        ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
        auto create =
            reinterpret_cast<viewctl::create_window_function>(lib.resolve("zp_create_window"));
        ASSERT_NE(create, nullptr);
        parent = std::make_unique<QWidget>();
        parent->resize(640, 480);
        control = create(parent.get());
        control->widget()->setGeometry(0, 0, 600, 400);
        parent->show(); // a hidden widget gets its resize only when shown
        // Attached last, to keep the events of creation and first showing out of the log.
        control->set_events(&events);
    }
    void TearDown() override
    {
        // The sink goes first, so destroying the widget raises nothing into it. `control` is null
        // when `SetUp` stopped early.
        if (control) control->set_events(nullptr);
        parent.reset();
    }
    QWidget* widget() const { return control->widget(); }

    std::unique_ptr<QWidget> parent;
    viewctl::zpwindow* control = nullptr;
    recorder events;
};

inline std::string build_name(const ::testing::TestParamInfo<which>& info)
{
    return info.param == which::edit ? "zpedit" : "zpviewer";
}
