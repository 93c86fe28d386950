#include "app/datafolder/temp_tables.h"

#include "platform/files/lookup.h"

#include <filesystem>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

void delete_temp_table(xbase::session* session, std::string_view alias, const std::string& path)
{
    if (session) session->close(alias);
    if (path.empty()) return; // an empty path would name files in the current folder
    for (const char* ext : {".dbf", ".cdx", ".fpt"}) {
        std::error_code ec;
        if (auto file = files::find_nocase(path + ext)) fs::remove(*file, ec);
    }
}

} // namespace

void set_temp_table_paths(std::string_view folder)
{
    const fs::path base{std::string(folder)};
    _rawtemp = (base / "_rawtemp").string();
    _rawcopytemp = (base / "_rawcopytemp").string();
    _rawcopytemp2 = (base / "_rawcopytemp2").string();
    _rawreport = (base / "_rawreport").string();
}

void delrawtemp(xbase::session* session)
{
    delete_temp_table(session, "_rawtemp", _rawtemp);
}

void delrawcopytemp(xbase::session* session)
{
    delete_temp_table(session, "_rawcopytemp", _rawcopytemp);
}

void delrawcopytemp2(xbase::session* session)
{
    delete_temp_table(session, "_rawcopytemp2", _rawcopytemp2);
}

void delrawreport(xbase::session* session)
{
    delete_temp_table(session, "_rawreport", _rawreport);
}

} // namespace tarnok
