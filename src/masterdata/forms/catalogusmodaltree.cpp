#include "masterdata/forms/catalogusmodaltree.h"

namespace tarnok {

namespace {

catalogus_picker& installed()
{
    static catalogus_picker picker;
    return picker;
}

} // namespace

std::string catalogusmodaltree(const std::string& display, const std::string& alias)
{
    return installed() ? installed()(display, alias) : std::string();
}

void set_catalogusmodaltree(catalogus_picker picker)
{
    installed() = std::move(picker);
}

} // namespace tarnok
