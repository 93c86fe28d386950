#pragma once
// The state icons the grid draws (check cells, formula markers, spreadsheet link,
// expanded and collapsed levels), written as Windows bitmap files into the temp folder.

#include <QColor>

#include <filesystem>
#include <string>
#include <vector>

namespace viewctl {

// A paletted picture: one palette index per pixel, row by row from the top.
struct icon
{
    std::string key;
    int width = 0, height = 0, depth = 4; // 4 or 8 bits per pixel
    std::vector<QColor> palette;
    std::vector<unsigned char> pixels;
};

// The picture stored under a key ("checked2", "unchecked2", "formule", "geenformule",
// "sheet", "plus", "min"); an empty key when there is none.
icon state_icon(const std::string& key);

// Writes a bottom-up BMP with its palette; false when the file cannot be written.
bool write_bitmap(const std::filesystem::path& file, const icon& picture);

// The icons into `folder`: the six when "unchecked2.bmp" is missing there, and with
// `with_geenformule` "geenformule.bmp" when that is missing. Existing files are never
// overwritten; a file that fails is passed over. Returns the files it wrote.
std::vector<std::filesystem::path> write_state_icons(const std::filesystem::path& folder,
                                                     bool with_geenformule);

} // namespace viewctl
