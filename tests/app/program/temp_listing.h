#pragma once
// The files a program left in its temp folder.

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The files of the temp folder, sorted; the view control's state icons, which it puts
// there once for the run, are no part of a document.
inline std::vector<std::string> listing(const std::filesystem::path& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() != ".bmp") out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}
