/*
 * Changes the structure of small tables and copies records between tables, then checks that
 * values, deletion flags, tags and header follow. Most tests open a table exclusively, alter it
 * and read on through the same object, so that object has to stay usable after its file is
 * rewritten. Reading the header or opening the table again shows what reached the disk. The later
 * groups cover appending from a file already held, the move to the newer variant that a
 * null-allowed field brings about, and copies to the older variant.
 */
#include "table_fixture.h"

#include "platform/xbase/dbf_format.h"

namespace {

using namespace xbase;
using xbase_test::temp_folder;

class structure : public temp_folder
{
protected:
    // Filled and blank values are mixed on purpose: only record 1 has a date, and record 2 has an
    // empty memo and a negative number.
    std::filesystem::path sample()
    {
        return make(
            "s.dbf", "code C(6); n N(6,2); ok L; d D; m M",
            {{value("a1"), value(12.5), value(true), value(text::date::from_ymd(2020, 5, 6)),
              value("eerste")},
             {value("b2"), value(-3.0), value(false), value(text::date()), value("")},
             {value("c3"), value(42.0), value(true), value(text::date()), value("derde")}});
    }
};

TEST_F(structure, add_widen_rename_and_drop_keep_the_values)
{
    auto t = open_exclusive(sample(), {{"code", "code"}});
    t->go(2);
    // Deleted before the changes, so that the flag has to come through each of them.
    t->remove();
    t->add_field(field_def{"extra", field_type::numeric, 4});
    t->alter_field("code", field_def{"code", field_type::character, 10});
    t->rename_field("n", "bedrag");
    t->drop_field("ok");
    std::vector<std::string> names;
    for (const auto& f : t->fields())
        names.push_back(to_string(f));
    // Altering and renaming keep a field's place, while an added field goes to the end.
    EXPECT_EQ(names, (std::vector<std::string>{"code C(10)", "bedrag N(6,2)", "d D", "m M",
                                               "extra N(4)"}));
    EXPECT_EQ(t->reccount(), 3); // deleted records stay, with their flag
    t->go(2);
    EXPECT_TRUE(t->deleted());
    t->go(1);
    EXPECT_EQ(t->get("code").as_string(), "a1        ");
    EXPECT_DOUBLE_EQ(t->get("bedrag").as_number(), 12.5);
    EXPECT_EQ(t->get("m").as_string(), "eerste");
    EXPECT_DOUBLE_EQ(t->get("extra").as_number(), 0);
    t->set_order("code"); // the tag was rebuilt
    EXPECT_TRUE(t->seek(value("c3")));
    EXPECT_EQ(t->get("m").as_string(), "derde");
    // A tag whose key lost its field is dropped.
    t->drop_field("code");
    EXPECT_FALSE(t->has_tag("code"));
    t.reset();
    auto reopened = table::open(file("s.dbf"));
    // Five fields at first, one added, then ok and code dropped, leaves four.
    EXPECT_EQ(reopened->field_count(), 4);
}

TEST_F(structure, type_changes_convert_values)
{
    auto t = open_exclusive(sample());
    t->alter_field("n", field_def{"n", field_type::character, 8});
    t->alter_field("ok", field_def{"ok", field_type::character, 1});
    t->alter_field("d", field_def{"d", field_type::character, 8});
    t->alter_field("code", field_def{"code", field_type::memo});
    t->go(1);
    // The number keeps its N(6,2) layout, right-aligned as " 12.50", and two blanks then fill the
    // eight positions.
    EXPECT_EQ(t->get("n").as_string(), " 12.50  ");
    EXPECT_EQ(t->get("ok").as_string(), "T");
    EXPECT_EQ(t->get("d").as_string(), "20200506");
    // The padding of the C(6) field does not go into the memo.
    EXPECT_EQ(t->get("code").as_string(), "a1");
    t->alter_field("n", field_def{"n", field_type::numeric, 8, 1});
    t->alter_field("d", field_def{"d", field_type::date});
    t->alter_field("ok", field_def{"ok", field_type::logical});
    // Still record 1: altering a field leaves the pointer where it was.
    EXPECT_DOUBLE_EQ(t->get("n").as_number(), 12.5);
    EXPECT_EQ(t->get("d").as_date(), text::date::from_ymd(2020, 5, 6));
    EXPECT_TRUE(t->get("ok").as_logical());
    // Narrowing a number below its values stores asterisks, read back as 0.
    t->alter_field("n", field_def{"n", field_type::numeric, 2});
    t->go(3);
    EXPECT_EQ(t->raw(t->field_index("n")), "42");
    t->go(1);
    // 12.5 is rounded to fit two digits without decimals. The 13 is now the stored value, and it
    // is what the next narrowing starts from.
    EXPECT_EQ(t->raw(t->field_index("n")), "13");
    t->alter_field("n", field_def{"n", field_type::numeric, 1});
    EXPECT_EQ(t->raw(t->field_index("n")), "*");
}

TEST_F(structure, structure_changes_need_exclusive_use)
{
    auto p = sample();
    auto t = table::open(p);
    EXPECT_EQ(error_number([&] { t->add_field(field_def{"x", field_type::logical}); }), 110);
    // The table is open shared here too, yet the error is 12 and not 110: an unknown field is
    // reported before the lack of exclusive use.
    EXPECT_EQ(error_number([&] { t->drop_field("nope"); }), 12);
}

TEST_F(structure, rewriting_moves_between_the_variants)
{
    auto p = make(
        "v.dbf", "naam C(5) null; i I; y Y; t T; m M null; n N(4) null",
        {{value("x"), value(3), value(1.5),
          value(text::datetime(text::date::from_ymd(2021, 1, 2), 3600)), value("memo"), value()}},
        table_variant::visual_foxpro);
    auto t = open_exclusive(p);
    t->go(1);
    EXPECT_TRUE(t->get("n").is_null());
    // Types the older variant lacks become the nearest it has, listed below: the integer turns
    // into N(11), the currency into N(20,4) and the datetime into fourteen characters. The null
    // marks go as well.
    t->rewrite(table_variant::older);
    EXPECT_EQ(t->variant(), table_variant::older);
    EXPECT_EQ(read_header(p).version, 0xF5);
    std::vector<std::string> names;
    for (const auto& f : t->fields())
        names.push_back(to_string(f));
    EXPECT_EQ(names, (std::vector<std::string>{"naam C(5)", "i N(11)", "y N(20,4)", "t C(14)",
                                               "m M", "n N(4)"}));
    t->go(1);
    EXPECT_EQ(t->get("naam").as_string(), "x    ");
    EXPECT_DOUBLE_EQ(t->get("i").as_number(), 3);
    EXPECT_DOUBLE_EQ(t->get("y").as_number(), 1.5);
    // The time was given as 3600 seconds after midnight, hence 010000 after the date.
    EXPECT_EQ(t->get("t").as_string(), "20210102010000");
    EXPECT_EQ(t->get("m").as_string(), "memo");
    EXPECT_DOUBLE_EQ(t->get("n").as_number(), 0); // null has no place: blank
    t->rewrite(table_variant::visual_foxpro);
    EXPECT_EQ(read_header(p).version, 0x30);
    t->go(1);
    EXPECT_EQ(t->get("m").as_string(), "memo");
}

TEST_F(structure, copy_to_takes_visible_records_in_order_with_a_condition)
{
    auto src = open_exclusive(sample(), {{"code", "code", "", false, true}});
    src->go(2);
    src->remove();
    src->set_order("code");
    src->go(3);
    copy_options o;
    o.fields = {"m", "code"};
    // The condition gets no record passed in; it reads src itself, so it relies on copy_to moving
    // src's own pointer from record to record.
    o.condition = [&] { return src->get("n").as_number() > 0; };
    // Descending by code the records run c3, b2, a1. The deleted b2 is left out, so c3 and a1 are
    // copied, in that order.
    EXPECT_EQ(copy_to(*src, file("out.dbf"), o), 2);
    EXPECT_EQ(src->recno(), 3); // position kept
    auto out = table::open(file("out.dbf"));
    EXPECT_EQ(out->field_count(), 2);
    // The fields come out in the order asked for, not in that of the source.
    EXPECT_EQ(out->field(0).name, "m");
    out->go(1);
    EXPECT_EQ(out->get("code").as_string(), "c3    "); // descending order
    EXPECT_EQ(out->get("m").as_string(), "derde");
    out->go(2);
    EXPECT_EQ(out->get("m").as_string(), "eerste");

    // Without a condition the count is still 2, which shows that the deletion alone keeps b2 out;
    // above, its -3 would have failed the condition as well.
    o = {};
    o.variant = table_variant::visual_foxpro;
    EXPECT_EQ(copy_to(*src, file("all.dbf"), o), 2);
    EXPECT_EQ(read_header(file("all.dbf")).version, 0x30);
    copy_structure(*src, file("empty.dbf"), {"code"});
    auto e = table::open(file("empty.dbf"));
    EXPECT_EQ(e->reccount(), 0);
    EXPECT_EQ(e->field_count(), 1);
}

TEST_F(structure, append_from_matches_fields_by_name)
{
    // Only the first row should arrive: the second is deleted below and the third is refused by
    // the condition. Field N has to match n despite its case, and zz has no counterpart in the
    // target.
    auto other = make("o.dbf", "N C(8); code C(3); zz L; m M",
                      {{value("  7.25"), value("xyz"), value(true), value("tekst")},
                       {value("1"), value("del"), value(false), value("")},
                       {value("2"), value("skp"), value(false), value("")}});
    {
        auto o = open_exclusive(other);
        o->go(2);
        o->remove();
    }
    auto t = open_exclusive(sample(), {{"code", "code"}});
    long n =
        append_from(*t, other, [](const table& s) { return s.get("code").as_string() != "skp"; });
    EXPECT_EQ(n, 1);
    EXPECT_EQ(t->reccount(), 4);
    // The pointer ends on the appended record, so the checks that follow read it without a move.
    EXPECT_EQ(t->recno(), 4);
    EXPECT_EQ(t->get("code").as_string(), "xyz   ");
    EXPECT_DOUBLE_EQ(t->get("n").as_number(), 7.25); // converted from text
    EXPECT_EQ(t->get("m").as_string(), "tekst");
    // The source has no such field, so it stays blank and reads as false.
    EXPECT_FALSE(t->get("ok").as_logical());
    t->set_order("code");
    EXPECT_TRUE(t->seek(value("xyz")));
    EXPECT_EQ(error_number([&] { append_from(*t, file("nope.dbf")); }), 1);
}

} // namespace

namespace {

using namespace xbase;

class append_open : public xbase_test::temp_folder
{
};

TEST_F(append_open, append_from_reads_a_file_this_process_holds_exclusively)
{
    auto src = make("s.dbf", "c C(2)", {{value("x")}, {value("y")}});
    auto dst = make("d.dbf", "c C(2)");
    // Has to stay open until the append is done, since the source being held is the point of the
    // test.
    auto held = open_exclusive(src);
    auto t = open_exclusive(dst);
    EXPECT_EQ(append_from(*t, src), 2);
    EXPECT_EQ(t->reccount(), 2);
}

} // namespace

namespace {

using namespace xbase;

class promotion : public xbase_test::temp_folder
{
};

TEST_F(promotion, a_null_allowed_field_makes_an_older_table_visual_foxpro)
{
    auto p = make("m.dbf", "nummer C(4); opmerking C(10)", {{value("1"), value("x")}});
    auto t = open_exclusive(p);
    t->add_field(field_def{"bron", field_type::character, 100, 0, true});
    // A character field becomes a memo here, and its "x" is read back below without the padding to
    // ten.
    t->alter_field("opmerking", field_def{"opmerking", field_type::memo, 0, 0, true});
    EXPECT_EQ(read_header(p).version, 0x30);
    t->go(1);
    EXPECT_TRUE(t->get("bron").is_null()); // a new null-allowed field starts null
    t->set("bron", value("bron"));
    // Four letters and 96 blanks make up the width of 100.
    EXPECT_EQ(t->get("bron").as_string(), "bron" + std::string(96, ' '));
    EXPECT_EQ(t->get("opmerking").as_string(), "x");
    // Asked for explicitly, the older variant refuses what it cannot hold.
    EXPECT_EQ(error_number([&] {
                  // Each new definition is paired with the existing field that supplies its
                  // values. Field 2 is bron, still marked null-allowed, and that is refused here,
                  // whereas rewrite drops such marks by itself.
                  t->restructure(std::vector<restructure_field>{{t->field(0), "nummer"},
                                                                {t->field(2), "bron"}},
                                 table_variant::older);
              }),
              1112);
}

} // namespace

namespace {

using namespace xbase;

class older_copies : public xbase_test::temp_folder
{
};

TEST_F(older_copies, copy_to_the_older_variant_converts_what_it_cannot_hold)
{
    auto p =
        make("v.dbf", "n I; t T; c C(3) null; g G",
             {{value(12), value(text::datetime(text::date::from_ymd(2020, 1, 2), 59)), value()}},
             table_variant::visual_foxpro);
    auto t = open_exclusive(p);
    copy_options o;
    o.variant = table_variant::older;
    EXPECT_EQ(copy_to(*t, file("old.dbf"), o), 1);
    auto c = table::open(file("old.dbf"));
    EXPECT_EQ(c->variant(), table_variant::older);
    // The general field g is left out, so three of the four fields remain.
    EXPECT_EQ(c->field_count(), 3);
    c->go(1);
    EXPECT_DOUBLE_EQ(c->get("n").as_number(), 12);
    EXPECT_EQ(c->get("t").as_string(), "20200102000059");
    // The null becomes blanks over the full width of C(3).
    EXPECT_EQ(c->get("c").as_string(), "   ");
}

} // namespace
