/*
 * Passes a pick on to the installed picker, or to the explorer's own when none is installed.
 */
#include "masterdata/forms/catalogusmodaltree.h"

#include "document/explorer_pickers.h"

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
    // The braces choose the explorer's overload; two plain strings would call this function again.
    return installed() ? installed()(display, alias)
                       : tarnok::catalogusmodaltree({display, alias});
}

void set_catalogusmodaltree(catalogus_picker picker)
{
    installed() = std::move(picker);
}

} // namespace tarnok
