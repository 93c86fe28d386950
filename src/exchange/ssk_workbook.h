#pragma once
// `frmexportssk`'s fill: the estimate put into one sheet of an SSK cost-estimate model (.xls)
// through the spreadsheet application. No macro of the model runs. Everything is checked
// before anything is written; the fill works on a copy in the temp folder and the model is
// replaced only after the copy was saved, its earlier state kept as "<name>.bak".

#include "platform/office/spreadsheet_app.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarnok {

// An item of the document (part "23", line 0, position "00"), its text already plain.
struct ssk_item
{
    std::string number;
    std::string text;
    std::string unit;
    double quantity = 0;
    double price = 0;  // `prijs`
    double amount = 0; // `calcbedrag`
};

struct ssk_estimate
{
    std::vector<ssk_item> items{}; // in the document's order
    std::string besteknummer{};
    std::string original_filename{};
};

struct ssk_fill_result
{
    std::string error; // in Dutch for the user; the model is then as it was
    bool ok() const { return error.empty(); }
};

// The sheets offered for the fill: the visible ones from the sixth on.
std::vector<std::string> ssk_sheets(const std::vector<office::sheet_entry>& sheets);

// Fills `sheet` of `workbook`: the direct construction costs and their subtotal, the one-off
// costs, the execution costs, general costs and profit and risk with their VAT, the provisional
// sums, C5; rows of an earlier, longer fill go. `status` is told each item as it goes in.
ssk_fill_result fill_ssk_workbook(office::spreadsheet_app& app,
                                  const std::filesystem::path& workbook, const std::string& sheet,
                                  const ssk_estimate& estimate,
                                  const std::filesystem::path& temp_folder,
                                  const std::function<void(const std::string&)>& status = {});

} // namespace tarnok
