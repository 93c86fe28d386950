/*
 * Runs queries over small tables and compares each result with the expected rows, written as text
 * such as "A|000050|8". The fixture opens a tariff table and a units table in one session, each
 * with a deleted record, and from_tari starts a query on the first. A cursor is opened in that
 * same session under an alias, so a query could disturb its sources or the selected alias; several
 * tests check that it does not. Others check the definitions of the result's fields, the life of a
 * cursor's files and the error numbers of faulty queries.
 */
#include "table_fixture.h"

#include "platform/xbase/query.h"
#include "platform/xbase/session.h"

#include "platform/text/strings.h"

#include <sstream>

namespace {

using namespace xbase;
using xbase_test::temp_folder;
using rows = std::vector<std::string>;

std::string cell(const value& v)
{
    std::ostringstream out;
    switch (v.kind()) {
    case value_kind::null:
        return "null";
    case value_kind::character:
        return text::rtrim(v.as_string());
    case value_kind::number:
        out << v.as_number();
        return out.str();
    case value_kind::logical:
        return v.as_logical() ? ".T." : ".F.";
    case value_kind::date:
        return v.as_date().dtos();
    case value_kind::datetime:
        return v.as_datetime().ttos();
    }
    return "?";
}

// Every record of `t` from the top, its fields joined with '|'.
rows contents(table& t)
{
    rows r;
    // Follows the table's current order and filter, and leaves the pointer at eof. A test that
    // needs a position afterwards has to set it again.
    for (t.go_top(); !t.eof(); t.skip()) {
        std::string line;
        for (int i = 0; i < t.field_count(); ++i)
            line += (i ? "|" : "") + (t.is_null(i) ? std::string("null") : cell(t.get(i)));
        r.push_back(line);
    }
    return r;
}

// A tariff table whose groups are not in physical order and whose last row of group A
// is neither its first nor its smallest nor its largest description; row 6 is deleted.
// Units: code A twice, B deleted, C unused.
class queries : public temp_folder
{
protected:
    void SetUp() override
    {
        temp_folder::SetUp();
        // In omschr order the records run 2, 4, 6, 5, 1, 3, so a query that followed the tag
        // instead of the file would give visibly different rows. The equal prices in records 1 and
        // 4 serve the tests of stable sorting and of distinct. Changing a value here changes the
        // expected rows of many tests.
        auto tari =
            make("tari.dbf", "nummer C(6); omschr C(10); prijs N(8,2); calcset N(1); groep C(2)",
                 {{"000010", "zeta", 1.25, 1, "B"},
                  {"000020", "bravo", 3.0, 0, "A"},
                  {"000030", "zulu", 2.5, 1, "A"},
                  {"000040", "delta", 1.25, 1, "B"},
                  {"000050", "kilo", 4.0, 1, "A"},
                  {"000060", "gone", 9.99, 1, "A"}});
        auto eenh = make("eenh.dbf", "code C(2); naam C(10)",
                         {{"A", "Aardewerk"}, {"C", "Cement"}, {"A", "Asfalt"}, {"B", "Beton"}});
        // Record 4 is unit B, so the tariffs of group B have no visible unit to join with.
        s.open(eenh).go(4);
        s.current().remove();
        open_options o;
        o.tags = {tag_def("omschr", "omschr")};
        s.open(tari, {}, o).go(6);
        s.current().remove();
    }

    // Here temp_folder is a method of the query, not the base class: it puts the cursor's files in
    // the test's own folder.
    query from_tari() { return select(s, "tari").temp_folder(dir_); }

    session s;
};

TEST_F(queries, where_and_order_by_two_keys_ascending_and_descending)
{
    // The filter keeps records 1, 3, 4 and 5. Group A then sorts by doubled price from high to
    // low, 8 before 5. The second key names a column of the result, dubbel, which no source table
    // has.
    table& r = from_tari()
                   .column("groep")
                   .column("nummer")
                   .column("prijs * 2", "dubbel")
                   .where("calcset = 1")
                   .order_by("groep")
                   .order_by("dubbel", true)
                   .into_cursor("__tmp__");
    // Group B's equal prices keep their physical order (the sort is stable).
    EXPECT_EQ(contents(r), (rows{"A|000050|8", "A|000030|5", "B|000010|2.5", "B|000040|2.5"}));
    EXPECT_EQ(s.selected_alias(), "__tmp__");
    EXPECT_EQ(r.field(0), (field_def{.name = "groep", .type = field_type::character, .width = 2}));
    EXPECT_EQ(r.field(2).type, field_type::numeric);
    // 8, 5 and 2.5 need one decimal, so the column gets one although prijs itself has two.
    EXPECT_EQ(r.field(2).decimals, 1);
}

TEST_F(queries, rows_come_in_physical_order_and_deleted_ones_never_enter)
{
    // The source's own order (by omschr) is not the order of the rows.
    s.get("tari").set_order("omschr");
    table& r = from_tari().column("nummer").into_cursor();
    EXPECT_EQ(contents(r), (rows{"000010", "000020", "000030", "000040", "000050"}));
}

TEST_F(queries, without_columns_every_field_is_taken_with_its_definition)
{
    table& r = from_tari().into_cursor();
    EXPECT_EQ(r.fields(), s.get("tari").fields());
    // None of the fields is nullable, so the older variant will do.
    EXPECT_EQ(r.variant(), table_variant::older);
    EXPECT_EQ(r.reccount(), 5);
}

TEST_F(queries, distinct_keeps_the_first_of_equal_rows)
{
    table& r = from_tari().column("groep").column("prijs").distinct().into_cursor();
    // Record 4 repeats the B|1.25 of record 1 and drops out; the other rows stay in file order.
    EXPECT_EQ(contents(r), (rows{"B|1.25", "A|3", "A|2.5", "A|4"}));
}

TEST_F(queries, group_by_counts_sums_and_takes_other_columns_from_the_last_row)
{
    // In omschr order, A's last row would be zulu; in file order it is kilo.
    s.get("tari").set_order("omschr");
    // Group A is records 2, 3 and 5: 3 + 2.5 + 4 = 9.5, with omschr from record 5. Group B is
    // records 1 and 4: 1.25 + 1.25 = 2.5, with omschr from record 4. The groups come out in key
    // order, A first, although the file starts with B.
    table& r = from_tari()
                   .column("groep")
                   .count()
                   .sum("prijs")
                   .column("omschr")
                   .max("nummer")
                   .group_by("groep")
                   .into_cursor();
    EXPECT_EQ(contents(r), (rows{"A|3|9.5|kilo|000050", "B|2|2.5|delta|000040"}));
    // An aggregate given no name gets one made from its kind and its column.
    EXPECT_EQ(r.field(1).name, "cnt");
    EXPECT_EQ(r.field(2).name, "sum_prijs");
    EXPECT_EQ(r.field(2).decimals, 2); // at least the decimals of the field it adds up
    // A plain column keeps its source definition even in a grouped query.
    EXPECT_EQ(r.field(3), s.get("tari").field(1));
    EXPECT_EQ(r.field(4).name, "max_nummer");
}

TEST_F(queries, group_by_without_aggregates_gives_one_row_per_key_from_its_last_row)
{
    table& r = from_tari().column("groep").column("nummer").group_by("groep").into_cursor();
    // Group A ends at 000050 because 000060 is deleted and cannot be the last row.
    EXPECT_EQ(contents(r), (rows{"A|000050", "B|000040"}));
}

TEST_F(queries, aggregates_without_group_by_give_one_row_even_over_no_rows)
{
    table& all = from_tari().count().sum("prijs").min("omschr").into_cursor();
    // 1.25 + 3 + 2.5 + 1.25 + 4 = 12, and bravo is the first omschr in character order.
    EXPECT_EQ(contents(all), (rows{"5|12|bravo"}));

    table& none = from_tari().count().sum("prijs").where("calcset = 7").into_cursor();
    // Over no rows the count is 0 but the sum is null, not 0.
    EXPECT_EQ(contents(none), (rows{"0|null"}));
    EXPECT_EQ(none.variant(), table_variant::visual_foxpro); // the null needs it
}

TEST_F(queries, inner_join_pairs_each_left_row_with_its_matches_in_physical_order)
{
    // The second argument of join is evaluated on the tariff, the third on the unit. Three tariffs
    // of group A times two units of code A give six rows, the units of each tariff in file order.
    table& r = from_tari()
                   .column("nummer")
                   .column("naam") // only the joined table has it
                   .column("eenh.code")
                   .join("eenh", "groep", "code")
                   .into_cursor();
    // Unit B is deleted, so group B's rows find nothing.
    EXPECT_EQ(contents(r), (rows{"000020|Aardewerk|A", "000020|Asfalt|A", "000030|Aardewerk|A",
                                 "000030|Asfalt|A", "000050|Aardewerk|A", "000050|Asfalt|A"}));
    EXPECT_EQ(r.field(1), s.get("eenh").field(1));
}

TEST_F(queries, without_columns_a_join_takes_both_tables_fields_telling_shared_names_apart)
{
    s.open(make("grp.dbf", "groep C(2); omschr C(10)", {{"B", "Beton"}}));
    table& r = from_tari().join("grp", "groep", "groep").into_cursor();
    std::vector<std::string> names;
    for (const field_def& f : r.fields())
        names.push_back(text::lower(f.name));
    // A name that both tables have gets _a for the left table and _b for the joined one, while
    // nummer, prijs and calcset occur once and stay as they are. Names are lowered first, so their
    // case does not matter here.
    EXPECT_EQ(names, (std::vector<std::string>{"nummer", "omschr_a", "prijs", "calcset", "groep_a",
                                               "groep_b", "omschr_b"}));
    EXPECT_EQ(contents(r),
              (rows{"000010|zeta|1.25|1|B|B|Beton", "000040|delta|1.25|1|B|B|Beton"}));
}

TEST_F(queries, left_join_keeps_unmatched_rows_with_blank_fields)
{
    // alltrim shortens the key to "A" while code holds "A" and a space, and the two still match:
    // trailing blanks do not count. Records 1 and 4, of group B, find no unit and get a blank
    // naam, which is an empty text and not a null, or the rows would read "000010|null".
    table& r = from_tari()
                   .column("nummer")
                   .column("naam")
                   .join("eenh", "alltrim(groep)", "code", join_kind::left)
                   .where("calcset = 1")
                   .into_cursor();
    EXPECT_EQ(contents(r), (rows{"000010|", "000030|Aardewerk", "000030|Asfalt", "000040|",
                                 "000050|Aardewerk", "000050|Asfalt"}));
}

TEST_F(queries, computed_columns_get_the_field_their_values_need)
{
    struct expected
    {
        field_type type;
        int width, decimals;
        bool nullable;
    };
    // No column here comes with a definition, so each field has to be derived from the values. The
    // two lambdas read recno from the source table, which works because the query has its pointer
    // on the row being made when it calls them.
    table& r =
        from_tari()
            .column("alltrim(omschr) + '!'", "uitroep")
            .column("prijs * 2", "dubbel")
            .column("calcset = 1", "telt")
            .column("replicate('x', 300)", "lang")
            .column("datum",
                    [&] { return value(text::date::from_ymd(2024, 1, s.get("tari").recno())); })
            .column("soms", [&] { return s.get("tari").recno() % 2 ? value(1.5) : value(); })
            .into_cursor();
    // The memo's width is compared with itself, since only its type matters. soms is nullable
    // because it gives a null on even records.
    const expected want[] = {
        {field_type::character, 6, 0, false}, // "bravo!", "delta!"
        {field_type::numeric, 10, 1, false},  // 2.5 .. 8
        {field_type::logical, 1, 0, false},
        {field_type::memo, r.field(3).width, 0, false}, // past 254 characters
        {field_type::date, 8, 0, false},
        {field_type::numeric, 10, 1, true},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(r.field(i).name);
        EXPECT_EQ(r.field(i).type, want[i].type);
        EXPECT_EQ(r.field(i).width, want[i].width);
        EXPECT_EQ(r.field(i).decimals, want[i].decimals);
        EXPECT_EQ(r.field(i).nullable, want[i].nullable);
    }
    // The null values in soms call for the newer variant.
    EXPECT_EQ(r.variant(), table_variant::visual_foxpro);
    // Row 2 comes from record 2, which explains bravo, 2 January and the null of an even record
    // number.
    r.go(2);
    EXPECT_EQ(r.get("uitroep").as_string(), "bravo!");
    EXPECT_EQ(r.get("lang").as_string(), std::string(300, 'x'));
    EXPECT_EQ(r.get("datum").as_date(), text::date::from_ymd(2024, 1, 2));
    EXPECT_TRUE(r.is_null(5));
}

TEST_F(queries, a_given_field_definition_is_used_as_it_is)
{
    // Left to itself, dubbel would become 10 wide with one decimal, as in the test above; the
    // given 12 and 3 must win. Only the empty name is filled in, from the column's own name.
    table& r =
        from_tari()
            .column("prijs * 2", "dubbel",
                    field_def{.name = "", .type = field_type::numeric, .width = 12, .decimals = 3})
            .column(
                "wie", [] { return value("x"); },
                field_def{.name = "", .type = field_type::character, .width = 4})
            .into_cursor();
    EXPECT_EQ(
        r.field(0),
        (field_def{.name = "dubbel", .type = field_type::numeric, .width = 12, .decimals = 3}));
    EXPECT_EQ(r.field(1).width, 4);
}

TEST_F(queries, character_order_is_the_machine_collation)
{
    auto w = make("w.dbf", "naam C(5); n N(2)",
                  {{"zon", 1}, {"Appel", 2}, {"één", 3}, {"zon", 4}, {"Zee", 5}});
    s.open(w);
    table& up = select(s, "w").temp_folder(dir_).order_by("naam").into_cursor();
    // Capitals sort before small letters and é after z, as their byte values do in cp1252.
    EXPECT_EQ(contents(up), (rows{"Appel|2", "Zee|5", "zon|1", "zon|4", "één|3"}));
    // Descending is not the ascending list reversed: the two equal names still come as 1 and then
    // 4.
    table& down = select(s, "w").temp_folder(dir_).order_by("naam", true).into_cursor();
    EXPECT_EQ(contents(down), (rows{"één|3", "zon|1", "zon|4", "Zee|5", "Appel|2"}));
}

TEST_F(queries, the_sources_keep_their_position_order_and_filter)
{
    table& tari = s.get("tari");
    tari.set_order("omschr");
    // groep is two wide, so its value carries a trailing space and the comparison has to include
    // it.
    tari.set_filter([&] { return tari.get("groep").as_string() == "A "; });
    tari.go(3);
    // Another alias is selected, so that a query that selects its source to read it and does not
    // go back would be noticed.
    s.select("eenh");
    // The filter does not limit the rows either.
    EXPECT_EQ(from_tari().column("nummer").into_table(file("out.dbf")), 5);
    EXPECT_EQ(s.selected_alias(), "eenh");
    EXPECT_EQ(tari.recno(), 3);
    EXPECT_EQ(tari.order(), "omschr");
    tari.go_top();
    EXPECT_EQ(tari.recno(), 2); // bravo: the first of group A in omschr order
    auto out = open_exclusive(file("out.dbf"));
    EXPECT_EQ(out->reccount(), 5);
}

TEST_F(queries, a_cursor_replaces_the_one_under_its_alias_and_closing_deletes_its_files)
{
    table& first = from_tari().column("nummer").into_cursor("__tmp__");
    // The path is copied, because the next cursor under this alias closes the table and first may
    // not be used after that.
    const std::filesystem::path first_file = first.path();
    EXPECT_EQ(first.mode(), open_mode::exclusive);
    EXPECT_EQ(first_file.parent_path(), dir_);
    EXPECT_EQ(first.recno(), 1);

    // 300 characters do not fit a character field, so this cursor has a memo and with it an .fpt
    // file, which closing must delete as well.
    table& second =
        from_tari().column("omschr").column("replicate('y', 300)", "m").into_cursor("__tmp__");
    const std::filesystem::path second_file = second.path();
    EXPECT_FALSE(std::filesystem::exists(first_file));
    EXPECT_TRUE(std::filesystem::exists(second_file));
    EXPECT_EQ(s.get("__tmp__").field(0).name, "omschr");

    close_cursor(s, "__tmp__");
    EXPECT_FALSE(s.used("__tmp__"));
    EXPECT_FALSE(std::filesystem::exists(second_file));
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(second_file).replace_extension(".fpt")));

    // A table of the user's under the alias is closed, never deleted.
    from_tari().column("nummer").into_cursor("eenh");
    EXPECT_TRUE(std::filesystem::exists(file("eenh.dbf")));
    close_cursor(s, "eenh");
    EXPECT_TRUE(std::filesystem::exists(file("eenh.dbf")));
}

TEST_F(queries, a_cursor_can_be_refined_into_itself_and_defaults_to_the_temp_folder)
{
    from_tari().column("nummer").column("prijs").where("prijs > 2").into_cursor("__tmp__");
    // Source and target share one alias, so the rows have to be read before the old cursor is
    // closed. The first query keeps records 2, 3 and 5, the second drops 5 because its price is
    // exactly 4. This one names no folder, hence the default place checked below.
    table& r = select(s, "__tmp__").column("nummer").where("prijs < 4").into_cursor("__tmp__");
    EXPECT_EQ(contents(r), (rows{"000020", "000030"}));
    EXPECT_EQ(r.path().parent_path(), std::filesystem::temp_directory_path() / "tarnok");
    const std::filesystem::path made = r.path();
    close_cursor(s, "__tmp__");
    EXPECT_FALSE(std::filesystem::exists(made));
}

TEST_F(queries, mistakes_are_errors)
{
    // Each query is built and run inside its lambda, so it does not matter which of the two steps
    // throws. Order keys are looked up among the columns of the result, which is why groep is
    // unknown there, and names that differ only in case count as the same.
    struct mistake
    {
        const char* what;
        std::function<void()> run;
        int error;
    } mistakes[] = {
        {"unknown source", [&] { select(s, "none").into_cursor(); }, err_alias_not_found},
        {"unknown field", [&] { from_tari().column("prys").into_cursor(); }, err_field_not_found},
        {"order by no column",
         [&] { from_tari().column("nummer").order_by("groep").into_cursor(); },
         err_field_not_found},
        {"name used twice",
         [&] { from_tari().column("nummer").column("omschr", "NUMMER").into_cursor(); },
         err_invalid_structure},
        {"group by an aggregate", [&] { from_tari().count().group_by("cnt").into_cursor(); },
         err_syntax},
        {"sum of text", [&] { from_tari().sum("omschr").into_cursor(); }, err_type_mismatch},
        {"where not logical", [&] { from_tari().where("prijs").into_cursor(); },
         err_type_mismatch},
    };
    for (const mistake& m : mistakes)
        EXPECT_EQ(error_number(m.run), m.error) << m.what;
    // A query that fails may not leave a cursor behind under this alias.
    EXPECT_FALSE(s.used("__tmp__"));
}

} // namespace
