#pragma once
// The recent-file list `arecent` of the File menu: newest first, no path twice, a fixed
// length; loaded from and stored to the settings group "history". Also `padnaaminkorten`,
// which shortens paths for captions.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

class settings_access;

// A path no longer than `width` characters as it is; a longer one as its drive (or
// network server), the marker "\..." and its tail from the rightmost separator that
// has at least `width` characters after it. Leading double backslashes are dropped.
std::string padnaaminkorten(std::string_view path, int width);

struct recent_entry
{
    std::string path;    // empty: no entry
    std::string display; // the shortened path with every "&" doubled, for the menu
};

class recent_files
{
public:
    static constexpr int most = 9;

    // `temp_folder`: files there (working copies) never enter the list.
    explicit recent_files(std::filesystem::path temp_folder);

    // Keys "recent1" up to `aantalrecentfiles` of group "history", in order; empty values
    // and files in the temp folder are left out; the list has that many rows.
    void load(settings_access& settings);
    // Empties the nine keys, then writes the non-empty rows in order from "recent1".
    void store(settings_access& settings) const;

    // The path first (double quotes removed), then the old rows without it (compared
    // trimmed and ignoring case); the list keeps its length. New unsaved documents, the
    // registration-forms table and files in the temp folder are ignored.
    void addtorecentfilelist(std::string_view path);

    const std::vector<recent_entry>& arecent() const noexcept { return rows_; }
    std::size_t length() const noexcept { return rows_.size(); }

private:
    bool ignored(std::string_view path) const;

    std::filesystem::path temp_folder_;
    std::vector<recent_entry> rows_;
};

// The start-up document, else the last one when `IsOpenLaatsteBestek` is on: `doform`
// opens the path (with the template flag for the start-up argument), while the global
// `geenprogress` is on.
void openlaatstebestek(std::string_view progparameter, bool isopenlaatstebestek,
                       std::string_view recent1,
                       const std::function<void(const std::string&, bool)>& doform);

} // namespace tarnok
