#pragma once
// The files of a folder with their bytes, to show that something left the folder as it was.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

// Every file directly in `folder`, by name, with its bytes.
inline std::map<std::string, std::string> folder_bytes(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}
