#pragma once
// The view control's libraries at start: `testocx` finds the edit build in the program
// folder and registers it when its class key is missing; the start then loads the edit
// build, else the viewer build, and keeps the choice in `global.zpedit`. Document
// windows make their controls from the library so loaded.
//
// A control file named as on Windows ("ZPEDIT.OCX") is the shared library of its stem
// in lower case ("zpedit.so"), found without regard to case; only the program folder
// is searched.

#include "viewctl/zpwindow_api.h"

#include <QLibrary>

#include <filesystem>
#include <memory>
#include <string_view>

class QWidget;

namespace registry {
class store;
}

namespace tarnok {

class application;

// The library file of a control file in `folder`; empty when it is not there.
std::filesystem::path control_library(const std::filesystem::path& folder, std::string_view file);

// True when the file lies in the program folder and, for "ZPEDIT.OCX", its class key
// opens or its register entry answers 0. `flag` is not used by the search.
bool testocx(const std::filesystem::path& program_folder, std::string_view file, bool flag,
             registry::store& reg);

// One loaded control library; it stays loaded while the process runs.
class view_library
{
public:
    // Nothing when the file does not load or lacks an entry point of this version.
    static std::unique_ptr<view_library> load(const std::filesystem::path& file, bool edit);

    bool edit() const noexcept { return edit_; }
    const std::filesystem::path& file() const noexcept { return file_; }
    viewctl::zpwindow* create_window(QWidget* parent) const { return window_(parent); }
    QWidget* create_container(QWidget* parent) const { return container_(parent); }

private:
    view_library() = default;
    QLibrary library_;
    std::filesystem::path file_;
    bool edit_ = false;
    viewctl::create_window_function window_ = nullptr;
    viewctl::create_container_function container_ = nullptr;
};

// The start's choice: the edit build when testocx says so and it loads, else the
// viewer build; `zpedit` tells which. Nothing when neither loads.
std::unique_ptr<view_library> load_view_library(const std::filesystem::path& program_folder,
                                                registry::store& reg, bool& zpedit);
// The `components` step of the initialisation: the above into `app.viewlib()` and
// `app.global->zpedit`.
void load_view_components(application& app);

// Asked before a document window is made: false, after saying why, when no build of
// the view control was loaded.
bool view_control_available(const view_library* loaded);

} // namespace tarnok
