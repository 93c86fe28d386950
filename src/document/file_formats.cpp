#include "document/file_formats.h"

#include "document/spreadsheet_export.h"

#include <map>

namespace tarnok {

namespace {
std::map<std::string, format_call>& formats()
{
    // The writers built into the document library; the exchange subsystems add theirs.
    static std::map<std::string, format_call> table = {{"exp_excel", exp_excel}};
    return table;
}
} // namespace

void register_format(const std::string& name, format_call call)
{
    formats()[name] = std::move(call);
}

void unregister_format(const std::string& name)
{
    formats().erase(name);
}

const format_call* find_format(const std::string& name)
{
    const auto it = formats().find(name);
    return it == formats().end() ? nullptr : &it->second;
}

} // namespace tarnok
