#pragma once
// The sample document priced as a calculator prices it before it is administered: the
// calculation engine of its window, made over the sample's master tables, stores the
// unit prices typed into the price column of its items; the properties then take the
// calculation's prices over ("Calculatie overnemen") and declare the version definitive.

#include "administered_sample.h"

#include "calc/calc.h"
#include "document/calc_interface.h"
#include "document/document_table.h"
#include "masterdata/data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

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
        : made_(made), master_(made.session(), data),
          engine_(made.session(), "doc", made.settings(), master_, calc_settings{})
    {
    }

    calc& engine() { return engine_; }

    // `price` typed into the price column of item `item` (six characters), stored as the
    // column stores it: for an item with a quantity the amount of that quantity at that
    // price, rounded; for a surcharge item (91 to 94) a percentage of the items' total. An
    // item in money has no price: `price` is typed into its amount column.
    void type_unit_price(const std::string& item, double price)
    {
        xbase::table& t = made_.session().select("doc");
        ASSERT_TRUE(document::seek_row(t, "23" + item + "00")) << item;
        const double q = t.get("hoeveelhd").as_number();
        const bool surcharge = item >= "91" && item < "95";
        const std::string unit = text::upper(text::rtrim(t.get("eenheid").as_string()));
        ASSERT_TRUE(q != 0 || surcharge || unit == "EUR") << item << " has a quantity";
        if (surcharge || q == 0) {
            engine_.storepercentage(t, surcharge ? price : 0.0);
            const typed_entry entered(engine_);
            engine_.setinschrijfbedrag(
                t, surcharge ? text::round(made_.settings().s_totaal / 100 * price, 2) : price);
            return;
        }
        const double unit_price =
            text::round(text::round(price * q, 2) / q, made_.settings().prijs_decimals);
        engine_.storepercentage(t, 0.0);
        const typed_entry entered(engine_);
        engine_.setinschrijfbedrag(t, text::round(unit_price * q, 2));
    }

private:
    made_administration& made_;
    data master_;
    calc engine_;
};

struct unit_price
{
    std::string item;
    double price;
};

// An item a calculator adds: its number typed into a new row's item-number column, then
// the unit (none: the one the new row got) and the quantity (0: none) typed into their
// columns on the item as numbered.
struct typed_new_item
{
    std::string typed;
    std::string unit = {};
    double quantity = 0;
};

// The sample administered from its calculation: the document and data folder as
// `sample_document` lays them out, the items `typed_items` added, `prices` typed in the
// calculation, then the properties with `edit` typed, the prices taken over, "definitief".
struct priced_administration
{
    std::unique_ptr<made_administration> made;
    std::unique_ptr<sample_calculation> calculation;
};

inline priced_administration priced_sample(const std::filesystem::path& folder,
                                           const std::vector<unit_price>& prices,
                                           const std::function<void(admin_info&)>& edit,
                                           bool price_indices = false,
                                           const std::vector<typed_new_item>& typed_items = {})
{
    priced_administration out;
    out.made = sample_document(folder, price_indices);
    out.calculation = std::make_unique<sample_calculation>(*out.made, folder / "data");
    out.made->use_calculation(out.calculation->engine());
    for (const typed_new_item& i : typed_items) {
        EXPECT_EQ(out.made->typed_item(i.typed), "") << i.typed;
        if (!i.unit.empty()) out.made->typed_unit(i.typed, i.unit);
        if (i.quantity != 0) out.made->typed_quantity(i.typed, i.quantity);
    }
    for (const unit_price& p : prices)
        out.calculation->type_unit_price(p.item, p.price);
    EXPECT_TRUE(out.made->properties(2, edit, true)) << "the properties refused their OK";
    return out;
}

} // namespace tarnok
