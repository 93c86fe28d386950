#pragma once
// Internal: an .xlsx package's shared strings and a worksheet read as a stream of XML
// (libxml2's reader over the inflating member), so that what a read costs follows what the
// file holds, within bounds, never what a count or a reference in it claims.

#include "platform/office/workbook_reader.h"
#include "platform/office/zip_package_p.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace office::detail {

// The cells a sheet may span (rows times the widest row), and those it may hold: some fifty
// thousand rows of forty columns, far past any bill or price list.
inline constexpr std::size_t max_cells = std::size_t(2) << 20;
// The bytes of text all cells of a sheet may hold together (a shared string counts for
// every cell that shows it), and those of the shared strings.
inline constexpr std::size_t max_text_bytes = std::size_t(128) << 20;
inline constexpr std::size_t max_shared_bytes = std::size_t(64) << 20;
inline constexpr std::size_t max_shared_strings = std::size_t(4) << 20;

// The workbook's shared strings, one text after another.
class shared_strings
{
public:
    // Reads the member "xl/sharedStrings.xml" when there is one; false when it cannot be
    // read, is no XML or passes the bounds.
    bool read(const zip_package& package);
    std::size_t size() const { return ends_.size(); }
    std::string_view at(std::size_t i) const
    {
        const std::uint32_t from = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(pool_).substr(from, ends_[i] - from);
    }

private:
    std::string pool_;
    std::vector<std::uint32_t> ends_;
};

// The worksheet member `part` into `out`: every row as wide as the widest. A row or a cell
// without a reference takes the place after the one before it. False when the member
// cannot be read, is no XML, or a reference or the cells pass the bounds.
bool read_worksheet(const zip_package& package, const std::string& part,
                    const shared_strings& strings, sheet& out);

} // namespace office::detail
