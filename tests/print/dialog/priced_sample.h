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
    // price, rounded; for a surcharge item (91 to 94) a percentage of the items' total.
    void type_unit_price(const std::string& item, double price)
    {
        xbase::table& t = made_.session().select("doc");
        ASSERT_TRUE(document::seek_row(t, "23" + item + "00")) << item;
        const double q = t.get("hoeveelhd").as_number();
        const bool surcharge = item >= "91" && item < "95";
        ASSERT_TRUE(q != 0 || surcharge) << item << " has a quantity";
        if (surcharge) {
            engine_.storepercentage(t, price);
            const typed_entry entered(engine_);
            engine_.setinschrijfbedrag(t, text::round(made_.settings().s_totaal / 100 * price, 2));
            return;
        }
        const double unit =
            text::round(text::round(price * q, 2) / q, made_.settings().prijs_decimals);
        engine_.storepercentage(t, 0.0);
        const typed_entry entered(engine_);
        engine_.setinschrijfbedrag(t, text::round(unit * q, 2));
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

// The sample administered from its calculation: the document and data folder as
// `sample_document` lays them out, the numbers `typed_items` typed into new rows' item
// number column, `prices` typed in the calculation, then the properties with `edit`
// typed, the prices taken over, "definitief".
struct priced_administration
{
    std::unique_ptr<made_administration> made;
    std::unique_ptr<sample_calculation> calculation;
};

inline priced_administration priced_sample(const std::filesystem::path& folder,
                                           const std::vector<unit_price>& prices,
                                           const std::function<void(admin_info&)>& edit,
                                           bool price_indices = false,
                                           const std::vector<std::string>& typed_items = {})
{
    priced_administration out;
    out.made = sample_document(folder, price_indices);
    for (const std::string& typed : typed_items)
        EXPECT_EQ(out.made->typed_item(typed), "") << typed;
    out.calculation = std::make_unique<sample_calculation>(*out.made, folder / "data");
    for (const unit_price& p : prices)
        out.calculation->type_unit_price(p.item, p.price);
    out.made->use_calculation(out.calculation->engine());
    EXPECT_TRUE(out.made->properties(2, edit, true)) << "the properties refused their OK";
    return out;
}

} // namespace tarnok
