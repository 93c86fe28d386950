#pragma once
// A document file written as the program writes one: a client's 2010 bestek read in and
// started, items inserted from the sample catalogue (a free main code with its own text),
// then figures typed and tariffs dropped through the engine, and saved.

#include "../app/program/catalogue_items.h"
#include "../content/received_bestek.h"
#include "dropped_tariff.h"
#include "typed_item_figures.h"

#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "platform/xbase/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A figure typed into an item of a written document: quantity and price, or a tariff line
// of the build-up dropped with its quantity.
struct typed_figure
{
    std::string item;
    double quantity = 0, price = 0;
    std::string tariff = {};
};

// The document table `table` written so.
inline void write_document(const std::filesystem::path& table,
                           const std::vector<std::pair<catalogue_item, std::string>>& items,
                           const std::vector<typed_figure>& figures)
{
    const std::filesystem::path sample = SAMPLE_DATA_DIR;
    received_2010_bestek(table);
    write_through_content(table, sample, [&](tarnok::bestek_content& content, xbase::table&) {
        for (const auto& [item, own_text] : items)
            ASSERT_TRUE(content.insertbestekspost(item.number, item.code, own_text))
                << item.number;
    });
    xbase::session s;
    tarnok::fixed_document_host host;
    host.alias = "doc";
    host.temporary = std::filesystem::path(table).replace_extension().string();
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    s.open(table, host.alias, o).set_order(tarnok::document::tag_zp1);
    {
        tarnok::typed_item_figures typed(s, host, sample);
        for (const typed_figure& f : figures) {
            if (!f.tariff.empty())
                EXPECT_NE(drop_tariff(typed.engine(), s, host.alias, f.tariff, f.item, f.quantity),
                          0)
                    << f.item;
            else {
                typed.type_quantity(f.item, f.quantity);
                typed.type_unit_price(f.item, f.price);
            }
        }
    }
    s.close_all();
}
