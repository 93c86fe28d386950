// Fuzz target of the Access reader over Jet pages: a sound file made with the Jet 4 maker
// keeps its first page (the database header) and takes its other pages from the input. A
// file is refused, or every table reads whole as its definition counts.

#include "platform/access/jet4_writer.h"
#include "platform/access/database.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t page = 4096;

const std::string& sound()
{
    static const std::string bytes = [] {
        jet4::table posten{"Posten",
                           {{"nummer", jet4::kind::long_integer, 0},
                            {"tekst", jet4::kind::text, 40},
                            {"memo", jet4::kind::memo, 0},
                            {"prijs", jet4::kind::real, 0},
                            {"datum", jet4::kind::date_time, 0}},
                           {}};
        for (int i = 0; i < 120; ++i)
            posten.rows.push_back({std::to_string(i), "post " + std::to_string(i),
                                   std::string(std::size_t(i % 7) * 30, 'm'),
                                   std::to_string(i * 1.25),
                                   "2024-01-0" + std::to_string(1 + i % 9)});
        jet4::table ini{"Ini", {{"keyword"}, {"setting"}}, {{"jaar", "2024"}, {"versie", {}}}};
        return jet4::make({posten, ini});
    }();
    return bytes;
}

const fs::path& file()
{
    static const fs::path p =
        fs::temp_directory_path() / ("jet_fuzz_" + std::to_string(::getpid()) + ".mdb");
    return p;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The sound pages as the first seed.
    if (const char* seeds = std::getenv("JET_FUZZ_SEEDS"))
        std::ofstream(fs::path(seeds) / "heel", std::ios::binary) << sound().substr(page);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes = sound().substr(0, page);
    bytes.append(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    const auto db = accessdb::open_mdb(file());
    if (!db) return 0;
    for (const std::string& name : db->tables())
        if (!db->read(name)) std::abort(); // the opening found it whole
    return 0;
}
