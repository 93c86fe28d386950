#pragma once
// The sample document priced as a calculator prices it before it is administered: the
// calculation engine of its window, made over the sample's master tables, stores the
// unit prices typed into the price column of its items (into the amount column of an item
// in money); the properties then take the
// calculation's prices over ("Calculatie overnemen") and declare the version definitive.

#include "administered_sample.h"

#include "tests/calc/typed_item_figures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnok {

// The engine a window opening the sample makes, on the sample's own session.
class sample_calculation
{
public:
    sample_calculation(made_administration& made, const std::filesystem::path& data)
        : typed_(made.session(), "doc", made.settings(), data)
    {
    }

    calc& engine() { return typed_.engine(); }
    void type_unit_price(const std::string& item, double price)
    {
        typed_.type_unit_price(item, price);
    }
    void type_amount(const std::string& item, double amount) { typed_.type_amount(item, amount); }

private:
    typed_item_figures typed_;
};

// A unit price typed into an item's price column or, `amount`, an amount into its amount
// column (an item in money takes no price).
struct unit_price
{
    std::string item;
    double price;
    bool amount = false;
};

// An item a calculator adds: its number typed into a new row's item-number column, then
// the unit (none: the one the new row got), the settlement code (none: the one the new row
// got; "O" an open item) and the quantity (0: none) typed into their columns on the item
// as numbered.
struct typed_new_item
{
    std::string typed;
    std::string unit = {};
    double quantity = 0;
    std::string code = {};
};

// The sample (or the document `made_from` gives) administered from its
// calculation: the document and data folder as `sample_document` lays them out, the items
// `typed_items` added, `prices` typed in the calculation, then the properties with `edit` typed,
// the prices taken over, "definitief".
struct priced_administration
{
    std::unique_ptr<made_administration> made;
    std::unique_ptr<sample_calculation> calculation;
};

inline priced_administration priced_sample(const std::filesystem::path& folder,
                                           const std::vector<unit_price>& prices,
                                           const std::function<void(admin_info&)>& edit,
                                           bool price_indices = false,
                                           const std::vector<typed_new_item>& typed_items = {},
                                           const document_source& made_from = {})
{
    priced_administration out;
    out.made = sample_document(folder, price_indices, made_from);
    out.calculation = std::make_unique<sample_calculation>(*out.made, folder / "data");
    out.made->use_calculation(out.calculation->engine());
    for (const typed_new_item& i : typed_items) {
        EXPECT_EQ(out.made->typed_item(i.typed), "") << i.typed;
        if (!i.unit.empty()) out.made->typed_unit(i.typed, i.unit);
        if (!i.code.empty()) out.made->chosen_code(i.typed, i.code);
        if (i.quantity != 0) out.made->typed_quantity(i.typed, i.quantity);
    }
    for (const unit_price& p : prices)
        if (p.amount)
            out.calculation->type_amount(p.item, p.price);
        else
            out.calculation->type_unit_price(p.item, p.price);
    EXPECT_TRUE(out.made->properties(2, edit, true)) << "the properties refused their OK";
    return out;
}

} // namespace tarnok
