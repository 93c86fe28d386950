#pragma once
// A table's indexes as Jet 4 keeps them: each a tree of index pages over the table's rows,
// leaves first, whose entries are the rows' keys (as bytes that sort as the values do)
// followed by where the row lies; and their entries in the table's definition.

#include "platform/access/jet4_bytes.h"
#include "platform/access/jet4_writer.h"

#include <cstdint>
#include <vector>

namespace jet4::detail {

// Where a row lies: its data page and its number on that page.
struct row_address
{
    std::uint32_t page = 0;
    std::uint32_t row = 0;
};

// An index's pages before they have numbers: per level (leaves first, the root last) its
// pages, each the entries it holds; an entry above the leaves is the last entry of the page
// below it, to which the page's number is added once pages have numbers.
struct index_tree
{
    std::vector<std::vector<std::vector<bytes>>> levels;
    std::size_t entries = 0;
    std::size_t page_count() const;
};

// Refuses what a table's indexes cannot be written as: a key column the table lacks, of a
// kind no key is written for (text, memo), more than ten keys, or rows that break them.
void check_indexes(const table& t);

// The tree of index `x` of `t`, whose rows lie at `rows`.
index_tree build_index(const table& t, const index& x, const std::vector<row_address>& rows);

// The tree's pages from page `first`, of the table whose definition is on page `owner`;
// the root is the last.
std::vector<bytes> render_index(const index_tree& tree, std::uint32_t first, std::uint32_t owner);

// Where an index's pages lie once numbered.
struct index_place
{
    std::uint32_t used_map = 0; // pointer to the row of its usage map
    std::uint32_t root = 0;
    std::size_t entries = 0;
};

// The table definition's block of counts per index (before the columns), and its index
// entries and names (after the column names).
bytes index_counts(const table& t, const std::vector<index_place>& places);
bytes index_definitions(const table& t, const std::vector<index_place>& places);

} // namespace jet4::detail
