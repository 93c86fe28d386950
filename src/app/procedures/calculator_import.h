#pragma once
// `calculatorimport`: the administrator's offer, at start, to import the newest element
// master data that the maker's calculation product exported into the calculator folder.

#include <filesystem>
#include <functional>

namespace tarnok {

struct calculator_import_context
{
    std::filesystem::path calculatordirectory; // empty or missing: no offer
    // The import of one export (`imp_zpcalculatie`); it asks itself whether to delete it.
    std::function<void(const std::filesystem::path&)> imp_zpcalculatie;
};

// Of the ".xml" files of the folder, in name order, the first with the highest root
// attribute "datum" (year-month-day text) among those that parse and whose root has a
// child element is offered; Yes imports it, No offers to delete it. Unreadable files are
// passed over silently.
void calculatorimport(const calculator_import_context& context);

} // namespace tarnok
