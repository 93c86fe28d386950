#pragma once
// An estimate entered into a document before the program opens it, as the estimate
// window's engine stores it: quantities typed into an item's quantity column, tariffs
// dropped from the explorer onto an item's build-up, and their quantities typed into the
// line's quantity column. The engine runs over the data folder's master tables with the
// settings the window reads from the document; what it stores is saved.

#include <filesystem>
#include <string>
#include <vector>

// A quantity typed into the item `item` (six characters).
struct typed_item_quantity
{
    std::string item;
    double quantity;
};

// The element `number` of calculation set `calcset` dropped onto the item `item`, then
// `quantity` typed into the new line's quantity column.
struct dropped_tariff
{
    std::string item;
    double calcset;
    std::string number;
    double quantity;
};

// The quantities, then the tariffs, entered into the document `document` with the master
// tables of `data`; false when a tariff line did not come to stand under its item.
bool enter_estimate(const std::filesystem::path& document, const std::filesystem::path& data,
                    const std::vector<typed_item_quantity>& quantities,
                    const std::vector<dropped_tariff>& tariffs);
