/*
 * Picks and loads the shared library that document windows make their view controls from. testocx
 * decides whether the edit build may be used, view_library::load opens a library and checks its
 * entry points, and load_view_library tries the edit build before falling back to the viewer.
 * load_view_components stores the result in the application, and view_control_available tells the
 * user when there is none.
 */
#include "app/startup/view_components.h"

#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "platform/files/lookup.h"
#include "platform/registry/registry.h"
#include "platform/text/strings.h"

#include <string>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

bool is_edit_build(std::string_view file)
{
    return text::same_nocase(file, "ZPEDIT.OCX", text::trimming::none);
}

QString qt_path(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

} // namespace

fs::path control_library(const fs::path& folder, std::string_view file)
{
    // "ZPEDIT.OCX" has the stem "ZPEDIT", so the search is for "zpedit.so". A folder of that name
    // does not count as found.
    const std::string stem = text::lower_ascii(fs::path(file).stem().string());
    const auto found = files::find_nocase(folder / (stem + ".so"));
    return found && fs::is_regular_file(*found) ? *found : fs::path();
}

bool testocx(const fs::path& program_folder, std::string_view file, bool, registry::store& reg)
{
    const fs::path library = control_library(program_folder, file);
    if (library.empty()) return false;
    // For any other build, being in the folder is enough; the registry is neither read nor
    // changed.
    if (!is_edit_build(file)) return true;
    reg.reload();
    if (reg.key_exists(registry::hive::classes_root,
                       "CLSID\\" + std::string(viewctl::zpedit_class_id)))
        return true;
    // With the class key missing, the library registers itself. A library that does not load or
    // lacks the entry gives a null pointer, and the answer is then false.
    QLibrary lib(qt_path(library));
    const auto entry =
        reinterpret_cast<viewctl::register_function>(lib.resolve("DllRegisterServer"));
    return entry && entry() == 0;
}

std::unique_ptr<view_library> view_library::load(const fs::path& file, bool edit)
{
    std::unique_ptr<view_library> lib(new view_library);
    lib->library_.setFileName(qt_path(file));
    if (!lib->library_.load()) return nullptr;
    const auto abi = reinterpret_cast<viewctl::abi_function>(lib->library_.resolve("zp_abi"));
    lib->window_ = reinterpret_cast<viewctl::create_window_function>(
        lib->library_.resolve("zp_create_window"));
    lib->container_ = reinterpret_cast<viewctl::create_container_function>(
        lib->library_.resolve("zp_create_container"));
    // The version is compared before any window is made, because the resolved pointers are cast
    // without a type check. One missing entry point rejects the whole library.
    if (!abi || abi() != viewctl::abi_version || !lib->window_ || !lib->container_) return nullptr;
    lib->file_ = file;
    lib->edit_ = edit;
    return lib;
}

std::unique_ptr<view_library> load_view_library(const fs::path& program_folder,
                                                registry::store& reg, bool& zpedit)
{
    zpedit = testocx(program_folder, "ZPEDIT.OCX", false, reg);
    // testocx can say yes on the class key alone, without opening the library, so the load below
    // can still fail.
    if (zpedit) {
        if (auto lib = view_library::load(control_library(program_folder, "ZPEDIT.OCX"), true))
            return lib;
        zpedit = false; // registered but not loadable: the viewer serves
    }
    const fs::path viewer = control_library(program_folder, "ZPVIEWER.OCX");
    return viewer.empty() ? nullptr : view_library::load(viewer, false);
}

void load_view_components(application& app)
{
    // app.global must exist by now, since its zpedit is written through the reference.
    registry::store reg;
    app.set_viewlib(load_view_library(app.program_folder(), reg, app.global->zpedit));
}

bool view_control_available(const view_library* loaded)
{
    if (loaded) return true;
    xakkoord("Er kan geen document worden geopend: het weergaveonderdeel ontbreekt. Zet "
             "zpedit.so of zpviewer.so in de programmamap en start het programma opnieuw.",
             "Z&P Tarnok", 48);
    return false;
}

} // namespace tarnok
