#include "masterdata/data.h"

#include "platform/text/strings.h"

#include "details_entry.h"
#include "sample_tables.h"

namespace masterdata_test {
namespace {

class repair : public sample_tables
{
protected:
    // A composite entered as the element window enters it: its quantity typed, then the
    // heading switch.
    long composite(double set, const char* level, const char* number, double quantity,
                   bool heading = false)
    {
        details_entry::element e{set, level, number};
        if (quantity != 0) e.typed.emplace_back("hoeveelhd", details_entry::typed(quantity));
        if (heading) e.typed.emplace_back("kop", "1");
        return details_entry::enter_element(s_, e);
    }
    // A build-up row of the composite with its quantity typed; answers its record.
    long uses(double set, const char* level, const char* number, const char* component,
              double quantity)
    {
        return details_entry::enter_build_up(
            s_, {set, level, number},
            {{0,
              "00",
              component,
              {{tarnok::build_up_cell::quantity, details_entry::typed(quantity)}}}});
    }
    // The composite's field typed over on its details.
    void type(double set, const char* level, const char* number, const char* field,
              const std::string& typed)
    {
        ASSERT_TRUE(tarnok::seek_element(tari(), {set, level, number})) << number;
        ASSERT_TRUE(details_entry::type_detail(s_, field, typed)) << number << " " << field;
    }
    tarnok::data lookup_data{s_, data_};
};

std::string padded(const std::string& number)
{
    return text::padr(number, 22);
}

TEST_F(repair, computes_missing_productions_and_logs_each_repaired_row)
{
    // Build-up typed while the composites had no quantity leaves the productions 0; W200's
    // quantity typed afterwards.
    composite(0, "01", "W200", 0);
    const long repaired = uses(0, "01", "W200", "T100", 4);
    const long zero_quantity = uses(0, "01", "W200", "T200", 0);
    composite(0, "01", "W20", 0); // another package, still without quantity
    const long other = uses(0, "01", "W20", "T300", 2);
    type(0, "01", "W200", "hoeveelhd", "100");
    for (long n : {repaired, zero_quantity, other}) {
        pm().go(n);
        ASSERT_EQ(pm().get("productie").as_number(), 0) << n;
    }

    const std::string log = lookup_data.repareren();

    EXPECT_EQ(log, "\r\nCALCULATIESET: 0\r\ntarief: " + padded("W20") + " hoeveelheid = 0\r\n" +
                       "werkpakket: " + padded("W200") + "tarief: " + padded("T100") + "\r\n");
    pm().go(repaired);
    EXPECT_DOUBLE_EQ(pm().get("productie").as_number(), 25);
    pm().go(zero_quantity);
    EXPECT_DOUBLE_EQ(pm().get("productie").as_number(), 0);
    pm().go(other);
    EXPECT_DOUBLE_EQ(pm().get("productie").as_number(), 0);
    pm().go(1);
    EXPECT_DOUBLE_EQ(pm().get("productie").as_number(), 20); // the sample's own rows stay
}

TEST_F(repair, logs_a_composite_without_quantity_and_a_header_per_set)
{
    composite(3, "01", "W300", 0);
    const long row = uses(3, "01", "W300", "T100", 2);
    type(3, "01", "W300", "kop", "1"); // the heading switch after its build-up

    const std::string log = lookup_data.repareren();

    EXPECT_EQ(log, "\r\nCALCULATIESET: 0\r\n\r\nCALCULATIESET: 3\r\ntarief: " + padded("W300") +
                       " hoeveelheid = 0\r\n");
    pm().go(row);
    EXPECT_DOUBLE_EQ(pm().get("productie").as_number(), 0);
}

TEST_F(repair, clears_heading_flags_of_composites_and_of_headings_that_head_nothing)
{
    struct
    {
        const char* reason;
        const char* level;
        const char* number;
        int kop;
        double quantity;
        int kop_after;
    } rows[] = {
        {"a heading followed by another heading", "02", "X", 1, 0, 0},
        {"the next heading, with an element under it", "02", "Y", 1, 0, 1},
        {"under Y", "02", "Y1", 0, 0, 0},
        {"a composite marked as heading", "02", "Y2", 1, 5, 0},
    };
    std::vector<long> recnos;
    for (const auto& r : rows) {
        recnos.push_back(composite(0, r.level, r.number, r.quantity));
        // The build-up before the heading switch, which then closes the page.
        if (std::string(r.number) == "Y2") uses(0, "02", "Y2", "T100", 1);
        if (r.kop != 0) type(0, r.level, r.number, "kop", "1");
    }

    lookup_data.repareren();

    for (std::size_t i = 0; i < recnos.size(); ++i) {
        SCOPED_TRACE(rows[i].reason);
        tari().go(recnos[i]);
        EXPECT_EQ(tari().get("kop").as_number(), rows[i].kop_after);
    }
    tari().go(1);
    EXPECT_EQ(tari().get("kop").as_number(), 1); // the sample's heading T heads T100
}

} // namespace
} // namespace masterdata_test
