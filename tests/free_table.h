#pragma once
// A free table of a test's own making: made anew (its memo and index files gone) in the
// Visual FoxPro variant and filled with the rows given field by field. Only for tables no
// writer of the program makes (another party's deliveries, an older version's layout, the
// engine's own); each use says which.

#include "platform/xbase/table.h"

#include <filesystem>
#include <string>
#include <vector>

inline void make_free_table(const std::filesystem::path& file, const std::string& fields,
                            const std::vector<std::vector<xbase::value>>& rows)
{
    for (const char* ext : {".cdx", ".fpt"})
        std::filesystem::remove(std::filesystem::path(file).replace_extension(ext));
    xbase::table::create(file, xbase::parse_field_list(fields),
                         xbase::table_variant::visual_foxpro);
    auto t = xbase::table::open(file);
    for (const auto& r : rows) {
        t->append_blank();
        for (std::size_t i = 0; i < r.size(); ++i)
            t->set(static_cast<int>(i), r[i]);
    }
}
