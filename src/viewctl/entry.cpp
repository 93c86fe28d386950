// The C entry points of one control library: the class factory and the registration
// of its class id with the library's path. Compiled once per build.

#include "platform/registry/registry.h"
#include "viewctl/zpwindow.h"

#include <dlfcn.h>

#include <string>

#ifndef ZP_EDIT_BUILD
#error "ZP_EDIT_BUILD must say which build this is"
#endif

namespace {

constexpr viewctl::build this_build =
    ZP_EDIT_BUILD ? viewctl::build::edit : viewctl::build::viewer;
constexpr std::string_view class_id =
    ZP_EDIT_BUILD ? viewctl::zpedit_class_id : viewctl::zpviewer_class_id;
constexpr long selfreg_e_class = static_cast<long>(0x80040201); // SELFREG_E_CLASS

std::string class_key()
{
    return "CLSID\\" + std::string(class_id);
}

std::string library_path()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&class_key), &info) == 0 || !info.dli_fname) return {};
    return info.dli_fname;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int zp_abi()
{
    return viewctl::abi_version;
}

__attribute__((visibility("default"))) viewctl::zpwindow* zp_create_window(QWidget* parent)
{
    return new viewctl::zp_window(this_build, parent);
}

// zpContainer: a plain container the host puts its own controls in.
__attribute__((visibility("default"))) QWidget* zp_create_container(QWidget* parent)
{
    return new QWidget(parent);
}

__attribute__((visibility("default"))) long DllRegisterServer()
{
    const std::string path = library_path();
    if (path.empty()) return selfreg_e_class;
    registry::store reg;
    const bool ok =
        reg.write_string(registry::hive::classes_root, class_key(), "", "zpWindow Class") &&
        reg.write_string(registry::hive::classes_root, class_key() + "\\InprocServer32", "", path);
    return ok ? 0 : selfreg_e_class;
}

__attribute__((visibility("default"))) long DllUnregisterServer()
{
    registry::store reg;
    if (!reg.key_exists(registry::hive::classes_root, class_key())) return 0;
    return reg.delete_key(registry::hive::classes_root, class_key()) ? 0 : selfreg_e_class;
}
}
