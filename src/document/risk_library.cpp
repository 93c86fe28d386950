#include "document/risk_library.h"

#include "platform/files/lookup.h"

namespace tarnok::document {

namespace {

xbase::table* reopen(xbase::session& s, const std::filesystem::path& file, const char* alias,
                     const xbase::open_options& options)
{
    const std::string selected = s.selected_alias();
    if (s.used(alias)) s.close(alias);
    xbase::table* t = nullptr;
    if (const auto found = files::find_nocase(file)) t = &s.open(*found, alias, options);
    if (!selected.empty() && selected != alias && s.used(selected)) s.select(selected);
    return t;
}

} // namespace

xbase::table* open_risk_library(xbase::session& s, const std::filesystem::path& folder,
                                bool outside, const xbase::open_options& options)
{
    return reopen(s, folder / (outside ? "vgaboma31.dbf" : "vgplan31.dbf"), "vgplan", options);
}

xbase::table* open_risk_links(xbase::session& s, const std::filesystem::path& folder, bool outside,
                              const xbase::open_options& options)
{
    return reopen(s, folder / (outside ? "vgaboma32.dbf" : "vgplan32.dbf"), "vgplan32", options);
}

bool outside_library_present(const std::filesystem::path& folder)
{
    return files::find_nocase(folder / "vgaboma31.dbf").has_value();
}

} // namespace tarnok::document
