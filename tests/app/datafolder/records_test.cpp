// The record procedures, which work on whatever table is current: the tables of each
// variant are the engine's own, the document is the sample the program saved.
#include "../datafolder_fixture.h"
#include "app/datafolder/records.h"
#include "platform/text/strings.h"

#include "../sample_data_lock.h"

#include <algorithm>

namespace {

using namespace datafolder_test;
using xbase::table_variant;
using xbase::value_kind;

// Blank depends on the kind: spaces only, zero, false, or an empty date. A null value falls
// through to false, so a field that came back null fails the check. A character value of length
// zero passes, since all_of holds over an empty range.
bool is_blank(const value& v)
{
    switch (v.kind()) {
    case value_kind::character:
        return std::all_of(v.as_string().begin(), v.as_string().end(),
                           [](char c) { return c == ' '; });
    case value_kind::number:
        return v.as_number() == 0;
    case value_kind::logical:
        return !v.as_logical();
    case value_kind::date:
        return v.as_date().empty();
    case value_kind::datetime:
        return v.as_datetime().empty();
    case value_kind::null:
        break;
    }
    return false;
}

// row holds one value for each field in fields, in the same order, because the test compares
// get(f) with row[f] by index.
struct variant_case
{
    table_variant variant;
    std::string fields;
    std::vector<value> row;
};

class clearrec_variants : public datafolder, public ::testing::WithParamInterface<variant_case>
{
};

TEST_P(clearrec_variants, blanks_every_field_and_keeps_the_row)
{
    const variant_case& c = GetParam();
    // The same row is written twice and only record 1 is cleared; record 2 then shows whether
    // clearing spilled over to its neighbour.
    const fs::path file = make("doc", c.fields, {c.row, c.row}, c.variant);
    xbase::table& t = session_.open(file, "doc");
    t.go(1);

    EXPECT_TRUE(tarnok::clearrec(session_));

    // Closing first and reading through a newly opened table checks what reached the file, not
    // what the session still held in memory.
    session_.close("doc");
    auto reopened = xbase::table::open(file);
    ASSERT_EQ(reopened->reccount(), 2);
    reopened->go(1);
    EXPECT_FALSE(reopened->deleted());
    for (int f = 0; f < reopened->field_count(); ++f)
        EXPECT_TRUE(is_blank(reopened->get(f))) << reopened->field(f).name;
    reopened->go(2);
    for (int f = 0; f < reopened->field_count(); ++f)
        EXPECT_EQ(reopened->get(f), c.row[f]) << "other row, " << reopened->field(f).name;
}

// No value here is blank, so a field that clearrec skipped would show up. "23" fills C(2) exactly
// and comes back without padding.
const std::vector<value> older_row{"23", 12.5, true, text::date::from_ymd(2024, 3, 1),
                                   "memo tekst"};

INSTANTIATE_TEST_SUITE_P(
    kinds, clearrec_variants,
    ::testing::Values(
        variant_case{table_variant::older, "bestekdeel C(2); n N(8,2); l L; d D; m M", older_row},
        variant_case{table_variant::visual_foxpro,
                     "bestekdeel C(2); n N(8,2); l L; d D; m M; i I; y Y; b B; "
                     "t T; f F(10,3)",
                     {"23", 12.5, true, text::date::from_ymd(2024, 3, 1), "memo tekst", 7, 1.25,
                      2.5, text::datetime(text::date::from_ymd(2024, 3, 1), 3600), 1.5}}));

class clearready_test : public datafolder
{
protected:
    // The sample document as the program saved it, rows 20 and 40 blanked for reuse by
    // clearrec, as the administration does, and row 50's part alone blanked, which no
    // writer leaves: the part decides, not the rest of the row.
    xbase::table& open_document()
    {
        copy_sample_files("voorbeeld", data_, "doc");
        xbase::table& t = session_.open(data_ / "doc.bst", "doc");
        for (long n : {20L, 40L}) {
            // clearrec is given only the session, so the row to clear is chosen by moving the
            // current table first.
            t.go(n);
            tarnok::clearrec(session_);
        }
        t.go(50);
        t.set("bestekdeel", value(std::string("  ")));
        EXPECT_NE(trimmed(t.get("indicatief")), "");
        return t;
    }
    // Goes by record number, so an index order plays no part. It leaves the table on its last
    // record, so recno must be checked before calling this.
    static std::vector<long> deleted_rows(xbase::table& t)
    {
        std::vector<long> out;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted()) out.push_back(n);
        }
        return out;
    }
};

TEST_F(clearready_test, deletes_the_blank_rows_and_keeps_the_position)
{
    xbase::table& t = open_document();
    t.set_order("zp1");
    // Row 30 is not among the blanked ones, so the position is still a visible row after the
    // deletions.
    t.go(30);

    tarnok::clearready(session_);

    EXPECT_EQ(t.recno(), 30);
    EXPECT_EQ(text::lower(t.order()), "zp1");
    EXPECT_EQ(deleted_rows(t), (std::vector<long>{20, 40, 50}));
    long visible = 0;
    for (t.go_top(); !t.eof(); t.skip())
        ++visible;
    // reccount still includes the deleted records, while the walk passes over them: the three gone
    // are 20, 40 and 50.
    EXPECT_EQ(visible, t.reccount() - 3);
}

TEST_F(clearready_test, deletes_only_what_the_filter_shows)
{
    xbase::table& t = open_document();
    // Hides blank row 40, which must therefore stay undeleted. The filter reads the table's own
    // position each time it is evaluated.
    t.set_filter([&t] { return t.recno() != 40; });
    t.go_top();

    tarnok::clearready(session_);

    EXPECT_TRUE(t.has_filter());
    EXPECT_EQ(t.recno(), 1);
    t.clear_filter();
    EXPECT_EQ(deleted_rows(t), (std::vector<long>{20, 50}));
}

TEST_F(clearready_test, leaves_a_table_without_a_text_part_alone)
{
    // The first table has no bestekdeel, the second has it as a number. Both start with a wholly
    // blank row, which would be deleted if the field's presence and type were not looked at.
    const std::pair<std::string, std::vector<std::vector<value>>> tables[] = {
        {"groep C(1); tekst C(10)", {{"", ""}, {"", "x"}}},
        {"bestekdeel N(2); tekst C(10)", {{0, ""}, {0, "x"}}},
    };
    for (const auto& [fields, rows] : tables) {
        SCOPED_TRACE(fields);
        xbase::table& t = session_.open(make("other", fields, rows), "other");
        tarnok::clearready(session_);
        EXPECT_EQ(deleted_rows(t), std::vector<long>{});
        // Both rounds use the same name and alias, so the table is closed before the next one is
        // made.
        session_.close("other");
    }
}

} // namespace
