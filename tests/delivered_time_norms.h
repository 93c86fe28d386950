#pragma once
// The IMAG time norms as their publisher delivers them into a data folder: imag.dbf in
// the publisher's layout (a file from outside, so written here), then brought to the
// program's layout and indexed as the data-folder check does it: its column rules, and its
// tag built by the index rebuild from the folder's index definitions (index.dbf, the
// sample's when the folder has none).

#include "app/sample_data_lock.h"

#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/master_layouts.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace delivered_time_norms {

struct time_norm
{
    std::string nummer, omschrijf;
    std::string eenheid = {};
    double minutes = 0;
};

// Replaces the folder's imag.dbf, which no session may hold open.
inline void deliver(const std::filesystem::path& folder, const std::vector<time_norm>& norms)
{
    namespace fs = std::filesystem;
    if (!fs::exists(folder / "index.dbf")) {
        const sample_data_lock copying;
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, folder / f);
    }
    for (const char* f : {"imag.dbf", "imag.cdx", "imag.fpt"})
        fs::remove(folder / f);
    const fs::path file = folder / "imag.dbf";
    xbase::table::create(
        file,
        xbase::parse_field_list("nummer C(10); omschrijf C(60); eenheid_c C(5); tijdnorm N(8,2)"),
        xbase::table_variant::visual_foxpro);
    xbase::open_options ex;
    ex.mode = xbase::open_mode::exclusive;
    {
        auto t = xbase::table::open(file, ex);
        for (const time_norm& n : norms) {
            t->append_blank();
            t->set("nummer", xbase::value(n.nummer));
            t->set("omschrijf", xbase::value(n.omschrijf));
            t->set("eenheid_c", xbase::value(n.eenheid));
            t->set("tijdnorm", xbase::value(n.minutes));
        }
        tarnok::rules_imag(*t);
    }
    xbase::session s;
    tarnok::indexrebuild(s, "imag", true, tarnok::index_folders{folder, folder});
}

} // namespace delivered_time_norms
