#pragma once
// What both RAW exchange fuzz targets start from: a folder of the process with a data folder
// of sample tables, and the offscreen application whose fonts the readers measure in.

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace rawexchange_fuzz {

// `<temp>/<name>_<pid>` with the sample files that `wanted` takes copied into its "data".
template <class Wanted> std::filesystem::path make_folder(const std::string& name, Wanted wanted)
{
    namespace fs = std::filesystem;
    auto d = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    fs::create_directories(d / "data");
    for (const auto& entry : fs::directory_iterator(SAMPLE_DATA_DIR))
        if (wanted(entry.path()))
            fs::copy_file(entry.path(), d / "data" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    return d;
}

inline void start_application(int* argc, char*** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QGuiApplication(*argc, *argv);
}

} // namespace rawexchange_fuzz
