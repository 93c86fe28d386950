#pragma once
// The price index values of a data folder (`stanpl51`) as the index import leaves them:
// the index publisher's delivery of the sample's codes with the given monthly values,
// imported by "Risicoregeling-indexcijfers..." into the data folder, whose working
// tables the import makes from the sample's delivered ones when missing. The tables stay
// open in the session under their aliases, as the import leaves them.

#include "admin/index_import.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include "../shipped_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

// (year, month, code, value as typed: decimal point or comma)
using price_index_value = std::tuple<int, int, std::string, std::string>;

inline void import_price_index(xbase::session& s, const std::filesystem::path& data,
                               const std::vector<price_index_value>& values)
{
    namespace fs = std::filesystem;
    const fs::path delivery = data.parent_path() / "indexlevering";
    const fs::path temp = data.parent_path() / "indextemp";
    fs::create_directories(delivery);
    fs::create_directories(temp);
    for (const char* stem : {"stanpl40", "stanpl41"})
        if (!fs::exists(data / (std::string(stem) + ".dbf"))) copy_shipped_tables(data, {stem});
    copy_shipped_tables(delivery, {"stanpl40", "stanpl41"});
    // The publisher's file of monthly values, laid down as the publisher writes it in the
    // layout of the delivery the sample ships.
    {
        const fs::path file = delivery / "stanpl41.dbf";
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        auto t = xbase::table::open(file, o);
        t->zap();
        for (const auto& [y, m, code, w] : values) {
            t->append_blank();
            t->set("indexcode", xbase::value(code));
            t->set("jaar", xbase::value(std::to_string(y)));
            t->set("maandnr", xbase::value(double(m)));
            t->set("waarde", xbase::value(w));
        }
    }
    ui::scripted_prompter told;
    ui::scoped_prompter use(told);
    told.answer(ui::button::ok);
    bool chosen = false;
    tarnok::index_import_context c{s, data, temp, [&] {
                                       if (chosen) return std::string();
                                       chosen = true;
                                       return (delivery / "stanpl40.dbf").string();
                                   }};
    EXPECT_TRUE(tarnok::impindexrisico(c));
    ASSERT_EQ(told.questions.size(), 1u);
    EXPECT_EQ(told.questions[0].text, "Indexcijfers van de risicoregeling zijn bijgewerkt.");
}
