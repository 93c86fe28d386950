// Real keys on an X server, layout by layout, into the view control made from the
// built library as the program loads and makes it: the codes each key raises, once.

#include "app/startup/view_components.h"
#include "control_fixture.h"
#include "x11/x_keyboard.h"

#include <QGuiApplication>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using codes = std::vector<std::pair<int, int>>;

struct x_case
{
    const char* layout;
    const char* variant;
    // Each entry is pressed in turn, with "+" joining a modifier to its key. A dead key and its
    // letter are therefore two entries that together give one code.
    QStringList keys; // for xdotool key; empty: `text` is typed
    const char16_t* text;
    codes want;
};

// Cases of one layout stand together because the layout is set only when it changes. Caps_Lock is
// pressed again at the end of a case, or the lock would stay on for the next one. In the alt cases
// {18, 4} comes from the Alt key itself; the key pressed with it adds nothing.
const x_case cases[] = {
    {"us", "intl", {"dead_acute", "e"}, u"", {{233, 0}}},
    {"us", "intl", {"dead_diaeresis", "e"}, u"", {{235, 0}}},
    {"us", "intl", {"dead_acute", "space"}, u"", {{39, 0}}},
    {"us", "intl", {"e"}, u"", {{101, 0}}},
    {"us", "intl", {"ctrl+a"}, u"", {{1, 2}, {1, 0}}},
    {"us", "intl", {"ctrl+End"}, u"", {{149, 2}}},
    {"us", "intl", {"ctrl+BackSpace"}, u"", {{127, 2}}},
    {"be", "", {"ccedilla"}, u"", {{231, 0}}},
    {"de", "", {"adiaeresis"}, u"", {{228, 0}}},
    {"de", "", {"Adiaeresis"}, u"", {{196, 0}}},
    {"de", "", {"Caps_Lock", "adiaeresis", "Caps_Lock"}, u"", {{196, 0}}},
    {"de", "", {"ctrl+adiaeresis"}, u"", {}},
    {"de", "", {"ctrl+Adiaeresis"}, u"", {}},
    {"de", "", {"odiaeresis"}, u"", {{246, 0}}},
    {"de", "", {"Udiaeresis"}, u"", {{220, 0}}},
    {"de", "", {"Caps_Lock", "a", "Caps_Lock"}, u"", {{65, 0}}},
    {"de", "", {"EuroSign"}, u"", {{128, 0}}},
    {"de", "", {"alt+adiaeresis"}, u"", {{18, 4}}},
    {"de", "", {"alt+5"}, u"", {{18, 4}}},
    {"de", "", {}, u"\u00E4\u00F6\u00FC", {{228, 0}, {246, 0}, {252, 0}}},
    {"es", "", {"ntilde"}, u"", {{241, 0}}},
    {"es", "", {"Ntilde"}, u"", {{209, 0}}},
    {"es", "", {"Caps_Lock", "ntilde", "Caps_Lock"}, u"", {{209, 0}}},
};

// F12 closes each case: its code shows that everything before it has arrived.
const std::pair<int, int> closing_key{134, 0};

// Gives for instance "us intl: dead_acute e", or for typed text "de: type " followed by the
// characters.
std::string name_of(const x_case& c)
{
    std::string keys = c.keys.isEmpty() ? "type " + QString::fromUtf16(c.text).toStdString()
                                        : c.keys.join(' ').toStdString();
    return std::string(c.layout) + (*c.variant ? std::string(" ") + c.variant : "") + ": " + keys;
}

class x_keys : public ::testing::TestWithParam<which>
{
protected:
    // The order matters: real keys go to whichever window has the focus, so the window is shown,
    // activated and seen to be active before the X focus is set on it. Each ASSERT ends the
    // set-up, as later steps use what the earlier ones made.
    void SetUp() override
    {
        test_application();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb")
            << "run on an X server (tests/x11/own_display.sh)";
        ASSERT_EQ(x_keyboard::missing_tools(), "");
        const bool edit = GetParam() == which::edit;
        const fs::path file =
            tarnok::control_library(fs::path(library_path(GetParam())).parent_path(),
                                    edit ? "ZPEDIT.OCX" : "ZPVIEWER.OCX");
        library = tarnok::view_library::load(file, edit);
        ASSERT_TRUE(library) << file;
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        control = library->create_window(window.get());
        control->widget()->setGeometry(0, 0, 400, 300);
        control->set_events(&events);
        window->show();
        window->activateWindow();
        control->widget()->setFocus();
        ASSERT_TRUE(x_keyboard::wait_until([&] { return window->isActiveWindow(); }));
        const x_keyboard::tool_run focused = x_keyboard::focus(window->winId());
        ASSERT_TRUE(focused.ok) << focused.output;
    }
    // This also runs after a set-up that stopped halfway, hence the test on `control`. The
    // recorder is detached before the window goes, so that closing it can't report into the log.
    // The layout belongs to the X server and would otherwise outlast the test.
    void TearDown() override
    {
        if (control) control->set_events(nullptr);
        window.reset();
        x_keyboard::set_layout("us");
    }

    // The codes the keys raise, up to the closing key.
    codes send(const x_case& c)
    {
        events.log.clear();
        const x_keyboard::tool_run sent = c.keys.isEmpty()
                                              ? x_keyboard::type(QString::fromUtf16(c.text))
                                              : x_keyboard::press(c.keys);
        EXPECT_TRUE(sent.ok) << sent.output;
        EXPECT_TRUE(x_keyboard::press({"F12"}).ok);
        codes got;
        x_keyboard::wait_until([&] {
            // The list is built anew from the whole log at each try; without the clear, codes seen
            // in an earlier try would be counted twice.
            got.clear();
            for (const recorded& r : events.log)
                if (r.event == "KeyPress") got.emplace_back(int(r.args[0]), int(r.args[1]));
            return !got.empty() && got.back() == closing_key;
        });
        // For ctrl+adiaeresis the log should hold just {134, 0}, which leaves an empty list as
        // wanted. If F12 never arrives, the added pair makes the comparison fail; otherwise a
        // control that receives no keys at all would pass each case that wants nothing.
        if (!got.empty() && got.back() == closing_key)
            got.pop_back();
        else
            got.emplace_back(-1000, -1000); // the closing key never came
        return got;
    }

    // Declared before `window` so that it is destroyed after it: the control's code lives in this
    // library and must stay loaded while the control exists.
    std::unique_ptr<tarnok::view_library> library;
    std::unique_ptr<QWidget> window;
    viewctl::zpwindow* control = nullptr;
    recorder events;
};

TEST_P(x_keys, each_key_of_each_layout_gives_its_code_once)
{
    std::string layout;
    for (const x_case& c : cases) {
        const std::string this_layout = std::string(c.layout) + " " + c.variant;
        // `layout` starts empty and this_layout holds at least a space, so the first case sets its
        // layout too. A failure there ends the test, since further codes would belong to the wrong
        // layout.
        if (this_layout != layout) {
            const x_keyboard::tool_run set = x_keyboard::set_layout(c.layout, c.variant);
            ASSERT_TRUE(set.ok) << set.output;
            layout = this_layout;
        }
        EXPECT_EQ(send(c), c.want) << name_of(c);
    }
}

INSTANTIATE_TEST_SUITE_P(builds, x_keys, ::testing::Values(which::edit, which::viewer),
                         build_name);

} // namespace
