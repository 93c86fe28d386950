// Fuzz target of the container unpack: the input is the container file, unpacked into an
// empty folder. Whatever the bytes, nothing is written outside that folder, a damaged
// container leaves the folder empty, and an unpacked one holds exactly the files it names.

#include "platform/zip/archive.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path& root()
{
    static const fs::path p = [] {
        auto d = fs::temp_directory_path() / ("container_fuzz_" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return p;
}

std::vector<fs::path> files_below(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (auto& e : fs::recursive_directory_iterator(folder))
        found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

void require(bool holds)
{
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path archive = root() / "input.bst";
    const fs::path folder = root() / "out";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fs::create_directory(folder);
    // Small limits keep each run short; the limits themselves are what is tried.
    const zipfile::unpack_limits limits{4u << 20, 64};
    const auto r = zipfile::unpack_all(archive, folder, limits);

    std::vector<fs::path> named = r.files;
    std::sort(named.begin(), named.end());
    require(files_below(folder) == named);
    require(r.status == zipfile::unpack_status::ok || r.files.empty());
    std::uintmax_t total = 0;
    for (const auto& f : r.files) {
        require(f.parent_path() == folder && fs::is_regular_file(fs::symlink_status(f)));
        total += fs::file_size(f);
    }
    require(total <= limits.total_size);
    fs::remove_all(folder);
    require(files_below(root()) == std::vector<fs::path>{archive});
    return 0;
}
