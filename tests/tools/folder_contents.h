#pragma once
// The files of a folder and its subfolders, by their path inside it, with their bytes: to
// compare two builds.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

inline std::map<std::string, std::string> folder_contents(const std::filesystem::path& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[std::filesystem::relative(e.path(), dir).string()] = {
            std::istreambuf_iterator<char>(in), {}};
    }
    return out;
}
