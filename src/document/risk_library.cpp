#include "document/risk_library.h"

#include "platform/files/lookup.h"

namespace tarnok::document {

xbase::table* open_risk_library(xbase::session& s, const std::filesystem::path& folder,
                                bool outside)
{
    const std::string selected = s.selected_alias();
    if (s.used("vgplan")) s.close("vgplan");
    xbase::table* t = nullptr;
    if (const auto file =
            files::find_nocase(folder / (outside ? "vgaboma31.dbf" : "vgplan31.dbf")))
        t = &s.open(*file, "vgplan");
    if (!selected.empty() && selected != "vgplan" && s.used(selected)) s.select(selected);
    return t;
}

} // namespace tarnok::document
