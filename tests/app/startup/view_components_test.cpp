// The start's choice of the view control build, with both built libraries copied into a
// program folder of the test's own and the registry in a config folder of its own.
#include "../app_object_fixture.h"
#include "../qt_app.h"
#include "app/startup/view_components.h"
#include "platform/registry/registry.h"
#include "platform/ui/scripted_prompter.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace tarnok;

const std::string class_key = "CLSID\\{E826F89E-918E-4820-8875-4DEA1BF48987}";

class view_components : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test_application();
        ASSERT_TRUE(program.isValid() && config.isValid());
        previous_config_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        setenv("XDG_CONFIG_HOME", config.path().toStdString().c_str(), 1);
    }
    void TearDown() override
    {
        if (previous_config_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", previous_config_.c_str(), 1);
    }
    fs::path folder() const { return program.path().toStdString(); }
    // Copies a built library in under the name the program looks for.
    void install(const char* built, const char* name) { fs::copy_file(built, folder() / name); }
    bool class_key_present()
    {
        registry::store reg;
        return reg.key_exists(registry::hive::classes_root, class_key);
    }

    QTemporaryDir program, config;

private:
    std::string previous_config_;
};

TEST_F(view_components, with_both_and_the_class_key_the_edit_build_is_used)
{
    install(ZPEDIT_LIBRARY, "zpedit.so");
    install(ZPVIEWER_LIBRARY, "zpviewer.so");
    registry::store reg;
    ASSERT_TRUE(reg.write_string(registry::hive::classes_root, class_key, "", "zpWindow"));
    bool zpedit = false;
    const auto lib = load_view_library(folder(), reg, zpedit);
    ASSERT_TRUE(lib);
    EXPECT_TRUE(zpedit);
    EXPECT_TRUE(lib->edit());
    EXPECT_EQ(lib->file(), folder() / "zpedit.so");
    QWidget parent;
    viewctl::zpwindow* control = lib->create_window(&parent);
    ASSERT_NE(control, nullptr);
    EXPECT_NE(control->edit(), nullptr) << "the edit build has Scroll";
    EXPECT_NE(lib->create_container(&parent), nullptr);
    EXPECT_TRUE(view_control_available(lib.get()));
}

TEST_F(view_components, a_missing_class_key_is_registered_by_the_library)
{
    install(ZPEDIT_LIBRARY, "ZPEDIT.so"); // found without regard to case
    install(ZPVIEWER_LIBRARY, "zpviewer.so");
    ASSERT_FALSE(class_key_present());
    registry::store reg;
    bool zpedit = false;
    const auto lib = load_view_library(folder(), reg, zpedit);
    ASSERT_TRUE(lib);
    EXPECT_TRUE(zpedit);
    EXPECT_TRUE(lib->edit());
    registry::store after;
    EXPECT_EQ(after.read_string(registry::hive::classes_root, class_key + "\\InprocServer32", ""),
              (folder() / "ZPEDIT.so").string());
    // The unregister entry takes the key away again.
    QLibrary edit(QString::fromStdString((folder() / "ZPEDIT.so").string()));
    const auto unregister =
        reinterpret_cast<viewctl::register_function>(edit.resolve("DllUnregisterServer"));
    ASSERT_NE(unregister, nullptr);
    EXPECT_EQ(unregister(), 0);
    EXPECT_FALSE(class_key_present());
}

TEST_F(view_components, a_register_entry_answering_non_zero_gives_the_viewer)
{
    install(ZPEDIT_LIBRARY, "zpedit.so");
    install(ZPVIEWER_LIBRARY, "zpviewer.so");
    // The registry's folder is a file: nothing can be read or written there.
    std::ofstream(config.path().toStdString() + "/tarnokv8") << "in the way";
    registry::store reg;
    bool zpedit = true;
    const auto lib = load_view_library(folder(), reg, zpedit);
    ASSERT_TRUE(lib);
    EXPECT_FALSE(zpedit);
    EXPECT_FALSE(lib->edit());
    QWidget parent;
    EXPECT_EQ(lib->create_window(&parent)->edit(), nullptr);
}

TEST_F(view_components, without_the_edit_library_the_viewer_is_used_and_never_registered)
{
    install(ZPVIEWER_LIBRARY, "zpviewer.so");
    registry::store reg;
    bool zpedit = true;
    const auto lib = load_view_library(folder(), reg, zpedit);
    ASSERT_TRUE(lib);
    EXPECT_FALSE(zpedit);
    EXPECT_EQ(lib->file(), folder() / "zpviewer.so");
    EXPECT_FALSE(class_key_present());
    EXPECT_FALSE(testocx(folder(), "ZPEDIT.OCX", false, reg));
    EXPECT_TRUE(testocx(folder(), "ZPVIEWER.OCX", false, reg)) << "found, never registered";
}

TEST_F(view_components, with_neither_no_window_opens_and_the_message_says_why)
{
    std::ofstream(folder() / "zpedit.so") << "not a library";
    registry::store reg;
    ASSERT_TRUE(reg.write_string(registry::hive::classes_root, class_key, "", "zpWindow"));
    bool zpedit = true;
    const auto lib = load_view_library(folder(), reg, zpedit);
    EXPECT_FALSE(lib);
    EXPECT_FALSE(zpedit) << "a file that does not load is not the edit build";
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    prompter.answer(ui::button::ok);
    EXPECT_FALSE(view_control_available(lib.get()));
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_NE(prompter.questions[0].text.find("geen document"), std::string::npos);
    EXPECT_NE(prompter.questions[0].text.find("zpviewer.so"), std::string::npos);
    EXPECT_EQ(prompter.questions[0].code, 48);
}

// The initialisation's step, on an application object whose program folder holds both
// (the fixture keeps the registry in its own config folder).
using view_components_step = app_test::app_object_test;

TEST_F(view_components_step, sets_global_zpedit_and_keeps_the_library_on_oapp)
{
    fs::copy_file(ZPEDIT_LIBRARY, app_->program_folder() / "zpedit.so");
    fs::copy_file(ZPVIEWER_LIBRARY, app_->program_folder() / "zpviewer.so");
    make_globals().zpedit = false;
    load_view_components(*app_);
    ASSERT_TRUE(app_->viewlib());
    EXPECT_TRUE(app_->global->zpedit);
    EXPECT_TRUE(app_->viewlib()->edit());
    EXPECT_TRUE(view_control_available(app_->viewlib()));
}

} // namespace
