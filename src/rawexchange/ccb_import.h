#pragma once
// CCB files, the estimates of the CalcMatic package: a RAW XML bestek as the document
// element's first child and, in `Begroting`, the tariffs used and the links between items
// and tariffs. The opening saves the RAW part (`ccb_raw_part`) for `imp_rsx`, then
// `imp_ccb` adds the tariffs and turns every link into a calculation line of its item.

#include "rawexchange/exchange_context.h"

#include "document/calc_interface.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tarnok::raw {

// The RAW part of a CCB file as a file of its own, under the CCB file's name and extension
// (the reader's messages name the kind "CCB") in a folder of its own in the temp folder;
// the folder goes with the object.
class ccb_raw_part
{
public:
    // Nothing when the CCB file does not parse or its document element has no element.
    static std::optional<ccb_raw_part> save(const std::filesystem::path& ccb,
                                            const std::filesystem::path& temp_folder);
    ccb_raw_part(ccb_raw_part&& other) noexcept;
    ccb_raw_part& operator=(ccb_raw_part&&) = delete;
    ~ccb_raw_part();

    const std::filesystem::path& file() const { return file_; }
    // The RAW part's root element, which chooses the template of the working copy.
    const std::string& root() const { return root_; }

private:
    ccb_raw_part(std::filesystem::path folder, std::filesystem::path file, std::string root);
    std::filesystem::path folder_, file_;
    std::string root_;
};

// The empty template of catalogue year 2010 for a RAW part's root: "dinschr2010" for a
// bid form, "dnota" for a notice, "dbstk2010" for every other root.
std::string ccb_template(const std::string& root);

// `imp_ccb`: reads the CCB file itself (not the saved part) into the window's document
// table, selected: tariffs through `calc.bewaartariefinbestek`, one calculation line
// ("CC") per link, then the tender prices and totals recomputed. False, with `llsucces`
// cleared, when the file does not parse or its document element has no child.
bool imp_ccb(exchange_context& ctx, exchange_window& window, calc_interface& calc,
             const std::filesystem::path& ccb, bool& llsucces);

} // namespace tarnok::raw
