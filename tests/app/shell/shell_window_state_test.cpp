/*
 * Checks how a form's placement is turned into text and back, which font sizes are offered, and
 * how open windows switch the bars off. Placement is tested first as a calculation on text, then
 * through two forms of the same name sharing one settings store in a temporary folder. The bar
 * checks share one kelm, reached through the global goKelm, and ask isbestekactive before looking
 * at the bars. Widgets need the application object first, so the tests that make them see to that
 * before anything else.
 */
#include "../../settings_store/settings_fixture.h"
#include "../qt_app.h"
#include "app/settings/settings_access.h"
#include "app/shell/application.h"
#include "app/shell/mainwindow.h"
#include "app/shell/qt_form_host.h"
#include "app/shell/window_state.h"
#include "app/windows/list_controls.h"
#include "menus/kelm.h"

#include <QDialog>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

TEST(formextensions, a_stored_placement_is_kept_on_the_main_window)
{
    struct placement_case
    {
        const char* stored;
        bool keep_outside;
        // The stored text runs top, left, height, width, so "50,60,300,400" becomes QRect(60, 50,
        // 400, 300). Against a 1000 by 800 area, a top of 900 becomes 0 while a left of 20 stays;
        // keep_outside leaves even -5 and 1200 alone.
        QRect expected; // left, top, width, height
    };
    const placement_case cases[] = {
        {"50,60,300,400", false, QRect(60, 50, 400, 300)},
        {"-5,1200,300,400", false, QRect(0, 0, 400, 300)},
        {"900,20,300,400", false, QRect(20, 0, 400, 300)},
        {"-5,1200,300,400", true, QRect(1200, -5, 400, 300)},
    };
    for (const auto& c : cases) {
        const auto r =
            tarnok::formextensions::placement(c.stored, QSize(1000, 800), c.keep_outside);
        ASSERT_TRUE(r) << c.stored;
        EXPECT_EQ(*r, c.expected) << c.stored;
    }
    EXPECT_FALSE(tarnok::formextensions::placement("", QSize(1000, 800), false));
}

class formextensions_store_test : public settings_test::temp_folder_test
{
};

TEST_F(formextensions_store_test, the_placement_is_stored_when_the_form_goes_and_read_back)
{
    test_application();
    xbase::session s;
    tarnok::default_store_options o;
    o.start_folder = root_;
    tarnok::default_store store(s, o);
    tarnok::settings_access settings(store, [] { return std::string("ZPTjan"); });
    QWidget main;
    main.resize(1000, 800);
    {
        QWidget form;
        form.setObjectName("frmzoeken");
        // Declared after the form, so it is destroyed first, while the form still has the geometry
        // to store.
        tarnok::formextensions ext(form, settings, main);
        form.setGeometry(60, 50, 400, 300);
    }
    EXPECT_EQ(settings.text("frmzoeken", "scherm"), "50,60,300,400");
    QWidget again;
    again.setObjectName("frmzoeken");
    tarnok::formextensions ext(again, settings, main);
    EXPECT_EQ(again.geometry(), QRect(60, 50, 400, 300));
}

TEST(cbofontsize, sizes_between_8_and_18)
{
    EXPECT_EQ(tarnok::cbofontsize::sizes(true, {}),
              (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    // Without the first flag the given list is filtered: 6 and 24 fall outside the limits.
    EXPECT_EQ(tarnok::cbofontsize::sizes(false, {6, 8, 10, 12, 14, 24}),
              (std::vector<int>{8, 10, 12, 14}));
    EXPECT_EQ(tarnok::cbofontsize::sizes(true, {}, 10, 12), (std::vector<int>{10, 11, 12}));
}

// As a base class it is constructed before the fixture's members, so the application exists before
// the QMainWindow.
struct with_app
{
    with_app() { test_application(); }
};

class guard_test : public testing::Test, with_app
{
protected:
    guard_test()
    {
        tarnok::kelm_env env;
        k = std::make_unique<tarnok::kelm>(window, env);
        tarnok::goKelm = k.get();
    }
    // The body runs before the members are destroyed, so goKelm is cleared while k still exists.
    ~guard_test() override { tarnok::goKelm = nullptr; }

    QMainWindow window;
    std::unique_ptr<tarnok::kelm> k;
    // The dispatcher over the program's windows.
    tarnok::qt_form_host host;
    tarnok::_state state{host};
};

TEST_F(guard_test, the_print_dialog_or_a_modal_window_disables_the_bars_until_it_goes)
{
    EXPECT_FALSE(state.isbestekactive());
    EXPECT_TRUE(k->toolbarenabled);
    {
        QWidget dialog;
        dialog.setObjectName("frmafdrukraw");
        dialog.show();
        EXPECT_TRUE(state.isbestekactive());
        EXPECT_FALSE(k->toolbarenabled);
        EXPECT_FALSE(k->bars().menubar()->isEnabled());
    }
    EXPECT_FALSE(state.isbestekactive());
    EXPECT_TRUE(k->bars().menubar()->isEnabled());
    {
        QDialog modal;
        modal.setModal(true);
        modal.show();
        EXPECT_TRUE(state.isbestekactive());
        EXPECT_FALSE(k->toolbarenabled);
    }
    EXPECT_FALSE(state.isbestekactive());
    {
        // The print preview leaves the bars as they are.
        QWidget preview;
        // The preview counts as active without being shown, and with its name in capitals.
        preview.setObjectName("FRMAFDRUKKEN");
        EXPECT_TRUE(state.isbestekactive());
        EXPECT_TRUE(k->toolbarenabled);
    }
}

} // namespace
