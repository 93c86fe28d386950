#pragma once
// An item's figures typed into the estimate as a calculator types them: the quantity,
// price and amount columns' stores on the item's rows, carried out by the real
// calculation engine over the document's session and the data folder's master tables;
// and, once the tender prices are taken over, the administration's amount.

#include "calc/calc.h"
#include "document/calc_interface.h"
#include "document/document_host.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "masterdata/data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tarnok {

class typed_item_figures
{
public:
    typed_item_figures(xbase::session& s, const std::string& alias, locals& l,
                       const std::filesystem::path& folder)
        : s_(s), alias_(alias), l_(l), master_(std::make_unique<data>(s, folder)),
          own_engine_(std::make_unique<calc>(s, alias, l, *master_, calc_settings{})),
          engine_(*own_engine_)
    {
    }
    // With the settings a window opening the document `host` reads from it.
    typed_item_figures(xbase::session& s, document_host& host, const std::filesystem::path& folder)
        : own_(opened_settings(s, host, folder)), s_(s), alias_(host.name()), l_(*own_),
          master_(std::make_unique<data>(s, folder)),
          own_engine_(std::make_unique<calc>(s, alias_, l_, *master_, calc_settings{})),
          engine_(*own_engine_)
    {
    }
    // Through the engine `engine` of a window already open on the document.
    typed_item_figures(xbase::session& s, const std::string& alias, locals& l, calc& engine)
        : s_(s), alias_(alias), l_(l), engine_(engine)
    {
    }

    calc& engine() { return engine_; }

    // `q` typed into the quantity column of item `item` (six characters), on its text row.
    void type_quantity(const std::string& item, double q)
    {
        xbase::table* r = row(item, 1);
        if (!r) return;
        xbase::table& t = *r;
        engine_.sethoeveelheid(t, t.get("hoeveelhd").as_number(), q, {});
        s_.select(alias_);
    }
    // `price` typed into the price column on the item's row, stored as the column stores it.
    void type_unit_price(const std::string& item, double price)
    {
        xbase::table* r = row(item, 1);
        if (!r) return;
        const std::string unit = r->get("eenheid").as_string();
        EXPECT_TRUE(document::store_item_price(*r, l_, engine_, item, unit, price, false))
            << item << " refused " << price;
        if (item.size() == 6 && item[5] != '0') document::follow_typed_sub_item(engine_, l_, 0);
        s_.select(alias_);
    }
    // Item `number` typed into the item-number column of the document, `unit` into its
    // unit column, then `quantity` and `price` as above; none of them when empty or 0.
    void type_new_item(const std::string& number, const std::string& unit, double quantity,
                       double price)
    {
        xbase::table& t = s_.select(alias_);
        t.set_order(document::tag_zp1);
        document::write_new_item(t, number, "");
        if (!unit.empty()) type_unit(number, unit);
        if (quantity != 0) type_quantity(number, quantity);
        if (price != 0) type_unit_price(number, price);
        s_.select(alias_);
    }
    // `unit` typed into the unit column of item `item`.
    void type_unit(const std::string& item, const std::string& unit)
    {
        xbase::table* r = row(item, 1);
        if (!r) return;
        document::store_unit(*r, document::typed_unit(unit, r->get("indicatief").as_string()));
        s_.select(alias_);
    }
    // `amount` typed into the amount column (a tail item's, a sub-item's).
    void type_amount(const std::string& item, double amount)
    {
        xbase::table* r = row(item, 0);
        if (!r) return;
        document::store_item_amount(*r, engine_, amount, false);
        if (item.size() == 6 && item[5] != '0') document::follow_typed_sub_item(engine_, l_, 0);
        s_.select(alias_);
    }
    // `amount` typed into the administration's amount column.
    void type_admi_amount(const std::string& item, double amount)
    {
        xbase::table* r = row(item, 0);
        if (!r) return;
        document::store_item_amount(*r, engine_, amount, true);
        s_.select(alias_);
    }

private:
    static std::unique_ptr<locals> opened_settings(xbase::session& s, document_host& host,
                                                   const std::filesystem::path& folder)
    {
        document_settings ds;
        ds.data_folder = folder;
        auto l = std::make_unique<locals>(s, host, ds);
        l->Init();
        return l;
    }

    // The document on the item's head row (0) or first text row (1); none when missing.
    xbase::table* row(const std::string& item, double line)
    {
        xbase::table& t = s_.select(alias_);
        if (document::seek_row(t, "23" + item + "00"))
            while (!t.eof() && t.get("regelnr").as_number() != line)
                t.skip(1);
        if (t.eof() || text::rtrim(t.get("indicatief").as_string()) != item + "00") {
            ADD_FAILURE() << "no item " << item << " line " << line;
            return nullptr;
        }
        return &t;
    }

    std::unique_ptr<locals> own_;
    xbase::session& s_;
    std::string alias_;
    locals& l_;
    std::unique_ptr<data> master_;
    std::unique_ptr<calc> own_engine_;
    calc& engine_;
};

} // namespace tarnok
