// The column rules of the master tables. Tables laid by hand are in the layouts older
// versions left, which the rules bring up to date; today's come from create_master_table.
#include "../datafolder_fixture.h"
#include "app/datafolder/master_layouts.h"

#include <functional>

namespace {

using namespace datafolder_test;
using tarnok::rule_outcome;

// Each helper opens the table for the length of one call. A test lays a table, applies rules and
// then reads the result through a separate open, so the checks look at what the rules stored and
// not at a handle they worked on.
class column_rules : public datafolder
{
protected:
    // The rules get a reference to a table that is held only until this call returns, so a rule
    // set must not keep it. The outcome comes back by value and can be checked afterwards. Unlike
    // the reading helper below, this one passes true to open.
    rule_outcome apply(const std::string& stem,
                       const std::function<rule_outcome(xbase::table&)>& rules)
    {
        auto t = open(stem, true);
        return rules(*t);
    }
    std::vector<std::string> layouts(const std::string& stem)
    {
        std::vector<std::string> out;
        auto t = open(stem);
        for (const auto& f : t->fields())
            out.push_back(xbase::to_string(f));
        return out;
    }
    // Expected layouts are parsed and then printed by the same to_string that layouts() uses. Both
    // sides of a comparison thus share one spelling, and the literals in the tests need not copy
    // the exact output format.
    static std::vector<std::string> layouts_of(const std::string& list)
    {
        std::vector<std::string> out;
        for (const auto& f : xbase::parse_field_list(list))
            out.push_back(xbase::to_string(f));
        return out;
    }
};

// The table comes from create_master_table, yet changed must be true: the created layout is not
// the final one, and the rules complete it. The whole list is compared, so the order of the fields
// counts as well as their declarations.
TEST_F(column_rules, fresh_calcsets_gets_its_full_layout_and_default_row)
{
    tarnok::create_master_table(data_, "calcsets");
    auto r = apply("calcsets", tarnok::rules_calcsets);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(layouts("calcsets"), layouts_of("nummer N(6); omschrijf C(50); soort N(2); actief L; "
                                          "prijspeil N(4) null; opmerking M null; datum D null"));
    auto t = open("calcsets");
    ASSERT_EQ(t->reccount(), 1);
    t->go(1);
    EXPECT_EQ(t->get("nummer").as_number(), 0);
    EXPECT_EQ(trimmed(t->get("omschrijf")), "standaard");
    EXPECT_TRUE(t->get("actief").as_logical());
}

// Both rows exist before the field does. A rule that merely added actief and left the rows blank
// would fail here; the value has to be filled in for each row.
TEST_F(column_rules, calcsets_without_actief_get_it_true)
{
    make("calcsets", "nummer N(2); omschrijf C(50)", {{1, "een"}, {2, "twee"}});
    apply("calcsets", tarnok::rules_calcsets);
    EXPECT_EQ(column("calcsets", "actief"), (std::vector<value>{true, true}));
}

// The last five fields of ukrb are compared as a block, so a field added after eenheid or a change
// in their order fails. For ukraw the last field is checked by position and calcset by declaration
// alone.
TEST_F(column_rules, fresh_ukrb_and_ukraw_end_with_their_new_fields)
{
    tarnok::create_master_table(data_, "ukrb");
    tarnok::create_master_table(data_, "ukraw");
    apply("ukrb", tarnok::rules_ukrb);
    apply("ukraw", tarnok::rules_ukraw);
    auto ukrb = layouts("ukrb");
    // Guards the iterator arithmetic below: end() - 5 is undefined on a shorter list, so the test
    // has to stop here rather than go on.
    ASSERT_GE(ukrb.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(ukrb.end() - 5, ukrb.end()),
              layouts_of("opmerking M; calcset N(6); jaar N(4); nc_ehpr N(10,2); eenheid C(4)"));
    auto ukraw = layouts("ukraw");
    EXPECT_EQ(ukraw.back(), layouts_of("nc_ehpr N(12,2)")[0]);
    EXPECT_EQ(field_decl("ukraw", "calcset"), layouts_of("calcset N(6)")[0]);
}

// One row is carried through every kind of change: post is renamed to postnr with its text, the
// numbers 42 and 7 sit in fields that become text, and the text "1" sits in a field that becomes
// numeric. Content is checked next to the declaration because a retyped field could otherwise lose
// its value unnoticed.
TEST_F(column_rules, old_ukrb_is_renamed_and_retyped)
{
    make("ukrb", "post C(6); medewerker N(6); reken N(4); calcset C(2); tarief C(12)",
         {{"001", 42, 7, "1", "t1"}});
    auto r = apply("ukrb", tarnok::rules_ukrb);
    EXPECT_TRUE(r.changed);
    // field_decl answers "missing" for a name the table lacks, which shows that post was renamed
    // and not copied.
    EXPECT_EQ(field_decl("ukrb", "post"), "missing");
    EXPECT_EQ(trimmed(column("ukrb", "postnr")[0]), "001");
    EXPECT_EQ(field_decl("ukrb", "medewerker"), layouts_of("medewerker C(8)")[0]);
    EXPECT_EQ(trimmed(column("ukrb", "medewerker")[0]), "42");
    EXPECT_EQ(field_decl("ukrb", "reken"), layouts_of("reken C(8)")[0]);
    EXPECT_EQ(field_decl("ukrb", "calcset"), layouts_of("calcset N(6)")[0]);
    EXPECT_EQ(column("ukrb", "calcset")[0].as_number(), 1);
    EXPECT_EQ(field_decl("ukrb", "tarief"), layouts_of("tarief C(22)")[0]);
}

// The value is compared untrimmed on purpose: 42 must start at the first position and be padded to
// eight characters. Text taken straight from the right-aligned N(5) would start with three blanks,
// and a trimmed comparison could hide that.
TEST_F(column_rules, numeric_medew_numbers_become_trimmed_texts)
{
    make("medew", "nummer N(5); omschrijf C(35)", {{42, "Jan"}});
    apply("medew", tarnok::rules_medew);
    EXPECT_EQ(column("medew", "nummer")[0], value(std::string("42      ")));
}

// The row holds its values in the order of the declarations in fields, so the two must be edited
// together. The three numbers are the contents expected after the rules ran.
struct korting_case
{
    const char* fields;
    std::vector<value> row;
    double opslag, korting, bedragex;
};

class element_korting : public column_rules, public ::testing::WithParamInterface<korting_case>
{
};

// Korting changes sign on its way to opslag and is cleared afterwards: 5 gives opslag -5 and
// korting 0. Clearing it keeps the same amount from counting in both fields.
TEST_P(element_korting, opslag_takes_minus_korting)
{
    const auto& c = GetParam();
    make("_element", c.fields, {c.row});
    // rules_element takes two flags besides the table. The lambda fixes them, so that the call
    // fits the one-argument function apply expects.
    apply("_element", [](xbase::table& t) { return tarnok::rules_element(t, false, false); });
    EXPECT_EQ(column("_element", "opslag")[0].as_number(), c.opslag);
    EXPECT_EQ(column("_element", "korting")[0].as_number(), c.korting);
    EXPECT_EQ(column("_element", "bedragex")[0].as_number(), c.bedragex);
}

// In the first two cases bedragex is added and takes over bedrag, 12.5 and 3. The second has no
// korting, so both percentages read 0. In the third bedragex exists with 4 and must keep it,
// although bedrag is 3.
INSTANTIATE_TEST_SUITE_P(
    cases, element_korting,
    ::testing::Values(
        korting_case{"nummer C(12); bedrag N(10,2); korting N(7,3)", {"e1", 12.5, 5}, -5, 0, 12.5},
        korting_case{"nummer C(12); bedrag N(10,2)", {"e1", 3}, 0, 0, 3},
        // With opslag there already nothing is moved.
        korting_case{"nummer C(12); bedrag N(10,2); bedragex N(16,6); "
                     "korting N(7,3); opslag N(7,3)",
                     {"e1", 3, 4, 2, 1},
                     1,
                     2,
                     4}));

// The first flag is true here, and sapartikel is expected as the last field; the next test passes
// false and expects it missing. The existing prijsindex grows from N(3) to N(5), and mutatiedat
// lives on as datum.
TEST_F(column_rules, element_layout_and_number_repair)
{
    make("_element", "calcset N(2); nummer C(12); mutatiedat D; prijsindex N(3)",
         {{0, "A1"}, {0, "B.2."}, {0, "C.3."}});
    auto r =
        apply("_element", [](xbase::table& t) { return tarnok::rules_element(t, true, false); });
    EXPECT_TRUE(r.tags);
    auto nummers = column("_element", "nummer");
    // Of the two dotted numbers the second row's B.2. loses both dots, while the last row's C.3.
    // is expected back as it was laid.
    EXPECT_EQ(trimmed(nummers[1]), "B2");
    EXPECT_EQ(trimmed(nummers[2]), "C.3.");
    EXPECT_EQ(field_decl("_element", "datum"), layouts_of("datum D")[0]);
    EXPECT_EQ(field_decl("_element", "mutatiedat"), "missing");
    EXPECT_EQ(field_decl("_element", "prijsindex"), layouts_of("prijsindex N(5)")[0]);
    EXPECT_EQ(field_decl("_element", "nummer"), layouts_of("nummer C(22)")[0]);
    EXPECT_EQ(field_decl("_element", "calcset"), layouts_of("calcset N(6)")[0]);
    EXPECT_EQ(field_decl("_element", "type"), layouts_of("type N(6)")[0]);
    EXPECT_EQ(field_names("_element").back(), "sapartikel");
}

// The declaration N(3) is the one the previous test sees widened to N(5). The difference is that
// the field was absent when this run began, so the widening had nothing to work on.
TEST_F(column_rules, an_added_prijsindex_is_not_widened)
{
    make("_element", "nummer C(22)", {{"a"}});
    apply("_element", [](xbase::table& t) { return tarnok::rules_element(t, false, false); });
    EXPECT_EQ(field_decl("_element", "prijsindex"), layouts_of("prijsindex N(3)")[0]);
    EXPECT_EQ(field_decl("_element", "sapartikel"), "missing");
}

struct imag_case
{
    const char* nummer;
    const char* after;
    value kop; // the added kop allows null and stays null where not set
};

class imag_rules : public column_rules, public ::testing::WithParamInterface<imag_case>
{
};

// The four cases fix the borders: 1234500 has seven characters ending in 00 and is cut to 12345,
// while 1234567 stays whole. Results of five or six characters get kop 1; those of seven or eight
// are left null.
TEST_P(imag_rules, cuts_and_marks_headings)
{
    const auto& c = GetParam();
    make("imag", "nummer C(10)", {{c.nummer}});
    apply("imag", tarnok::rules_imag);
    EXPECT_EQ(trimmed(column("imag", "nummer")[0]), c.after);
    // Compares whole values instead of numbers, so that a kop that was never set is checked as
    // null.
    EXPECT_EQ(column("imag", "kop")[0], c.kop);
}

// The test names are built from nummer, as in n1234500, so each case needs a different number.
INSTANTIATE_TEST_SUITE_P(cases, imag_rules,
                         ::testing::Values(imag_case{"1234500", "12345", 1},
                                           imag_case{"1234567", "1234567", {}},
                                           imag_case{"123456", "123456", 1},
                                           imag_case{"12345678", "12345678", {}}),
                         [](const auto& info) { return "n" + std::string(info.param.nummer); });

// N(10,5) counts the point in its width, which leaves four digits before it and 9999.99999 as the
// largest value. 123456.78 does not fit, so the field keeps N(11,2), the amount survives, and a
// note naming the field reports the skipped change.
TEST_F(column_rules, koppeling_narrowing_keeps_a_wider_field_holding_large_values)
{
    make("_koppeling", "calcset N(2); wpakket C(12); hoeveelhd N(11,2)", {{0, "w", 123456.78}});
    auto r = apply("_koppeling", tarnok::rules_koppeling);
    EXPECT_EQ(field_decl("_koppeling", "hoeveelhd"), layouts_of("hoeveelhd N(11,2)")[0]);
    EXPECT_EQ(column("_koppeling", "hoeveelhd")[0].as_number(), 123456.78);
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_NE(r.notes[0].find("hoeveelhd"), std::string::npos);
    EXPECT_TRUE(r.tags);
    EXPECT_EQ(field_decl("_koppeling", "calcset"), layouts_of("calcset N(6)")[0]);
    EXPECT_EQ(field_decl("_koppeling", "tcalcset"), layouts_of("tcalcset N(6) null")[0]);
}

// 12.5 takes eight characters as 12.50000 and fits the width of ten, so the field is narrowed
// without a note.
TEST_F(column_rules, koppeling_small_quantities_take_five_decimals)
{
    make("_koppeling", "hoeveelhd N(11,2)", {{12.5}});
    auto r = apply("_koppeling", tarnok::rules_koppeling);
    EXPECT_EQ(field_decl("_koppeling", "hoeveelhd"), layouts_of("hoeveelhd N(10,5)")[0]);
    EXPECT_EQ(column("_koppeling", "hoeveelhd")[0].as_number(), 12.5);
    EXPECT_TRUE(r.notes.empty());
}

// The bron rules run before the opmerking rules in both halves. A text of 4 characters fits
// C(100); one of 150 would be cut off, so the memo stays, with its full text and one note. Even
// then the field gains null.
TEST_F(column_rules, plandir_memo_becomes_text_unless_a_text_is_too_long)
{
    make("plandir", "volgnummer C(6); opmerking M", {{"1", "kort"}});
    apply("plandir", tarnok::rules_plandir_bron);
    EXPECT_EQ(field_decl("plandir", "bron"), layouts_of("bron C(100) null")[0]);
    auto r = apply("plandir", tarnok::rules_plandir_opmerking);
    EXPECT_EQ(field_decl("plandir", "opmerking"), layouts_of("opmerking C(100) null")[0]);
    EXPECT_TRUE(r.notes.empty());

    const std::string long_text(150, 'x');
    make("plandir", "volgnummer C(6); bron N(2); opmerking M", {{"1", 0, long_text}});
    apply("plandir", tarnok::rules_plandir_bron);
    r = apply("plandir", tarnok::rules_plandir_opmerking);
    EXPECT_EQ(field_decl("plandir", "opmerking"), layouts_of("opmerking M null")[0]);
    EXPECT_EQ(column("plandir", "opmerking")[0].as_string(), long_text);
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_NE(r.notes[0].find("opmerking"), std::string::npos);
}

// The outcome depends on the key expression of the tag ptari, which is set in the same open just
// before the rules look at it. A key containing calcset is left alone; projekt+tarief makes the
// rules ask for new tags. The layout is already complete, so changed stays false in the first run.
TEST_F(column_rules, ptari_asks_for_tags_without_a_calcset_key)
{
    make("ptari", "projekt C(10); tarief C(22); calcset N(6) null; opmerking M null");
    auto r = apply("ptari", [](xbase::table& t) {
        t.add_tag({"ptari", "projekt+STR(calcset,6)+tarief"});
        return tarnok::rules_ptari(t);
    });
    EXPECT_FALSE(r.changed);
    EXPECT_FALSE(r.tags);
    r = apply("ptari", [](xbase::table& t) {
        t.add_tag({"ptari", "projekt+tarief"});
        return tarnok::rules_ptari(t);
    });
    EXPECT_TRUE(r.tags);
}

// Every rule set, run again on what it made, changes nothing.
struct again_case
{
    // The stem also decides how the test lays the table, so a new case may need a place in the
    // branches of second_run_changes_nothing.
    const char* table;
    std::function<rule_outcome(xbase::table&)> rules;
};

class rules_again : public column_rules, public ::testing::WithParamInterface<again_case>
{
};

TEST_P(rules_again, second_run_changes_nothing)
{
    const auto& c = GetParam();
    // Held as a std::string so that the comparisons below look at the characters; with const char*
    // they would compare pointers.
    const std::string stem = c.table;
    // An existing prijsindex is widened; one the run adds is not (until the next run).
    if (stem == "_element")
        make(stem, "nummer C(12); opmerking M; prijsindex N(3)", {{"a.", "x", 1}});
    else if (stem == "_koppeling" || stem == "imag" || stem == "plandir" || stem == "planopz" ||
             stem == "default")
        make(stem, "nummer C(12); opmerking M", {{"a.", "x"}});
    else
        tarnok::create_master_table(data_, stem);
    // The outcome of the first run is dropped, because it only brings the table to the state that
    // serves as baseline.
    apply(stem, c.rules);
    auto layout = layouts(stem);
    auto r = apply(stem, c.rules);
    // Checks the report and the layout separately: a rule could alter a field without reporting
    // it, or report a change it did not make.
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(layouts(stem), layout);
}

INSTANTIATE_TEST_SUITE_P(
    tables, rules_again,
    ::testing::Values(
        again_case{"ukraw", tarnok::rules_ukraw}, again_case{"ukrb", tarnok::rules_ukrb},
        again_case{"medew", tarnok::rules_medew},
        again_case{"bedrijfson", tarnok::rules_bedrijfson},
        again_case{"levprijs", tarnok::rules_levprijs},
        again_case{"prijsidx", tarnok::rules_prijsidx},
        again_case{"calcsets", tarnok::rules_calcsets}, again_case{"imag", tarnok::rules_imag},
        again_case{"planopz", tarnok::rules_planopz}, again_case{"default", tarnok::rules_default},
        again_case{"plandir",
                   [](xbase::table& t) {
                       // Combines both rule sets into one outcome, bron first. Only changed is
                       // merged, as it is the only member of the outcome the test reads; notes and
                       // tags of the second set are dropped.
                       auto a = tarnok::rules_plandir_bron(t);
                       auto b = tarnok::rules_plandir_opmerking(t);
                       a.changed |= b.changed;
                       return a;
                   }},
        again_case{"_koppeling", tarnok::rules_koppeling},
        again_case{"_element",
                   [](xbase::table& t) { return tarnok::rules_element(t, false, true); }}),
    [](const auto& info) {
        // Drops a leading underscore from the test name, so _element runs as element. The stems
        // must stay distinct without it.
        std::string n = info.param.table;
        return n[0] == '_' ? n.substr(1) : n;
    });

// No rules run here, so the rows must come from create_master_table itself. Indexes count from 0:
// nivo[3] is the fourth row and tsoort[5] the sixth, whose nummer is 6. The size assertions come
// first to keep those indexes in range, and tarnokcom must start without rows.
TEST_F(column_rules, created_tables_have_their_default_rows)
{
    for (const char* stem : {"nivo", "tsoort", "version", "tarnokcom"})
        tarnok::create_master_table(data_, stem);
    auto nivo = column("nivo", "omschrijf");
    ASSERT_EQ(nivo.size(), 4u);
    EXPECT_EQ(trimmed(nivo[3]), "Profielen");
    auto tsoort = column("tsoort", "nummer");
    ASSERT_EQ(tsoort.size(), 6u);
    EXPECT_EQ(tsoort[5].as_number(), 6);
    EXPECT_EQ(trimmed(column("tsoort", "omschrijf")[4]), "diensten derden");
    EXPECT_EQ(column("version", "version").size(), 1u);
    EXPECT_TRUE(column("tarnokcom", "item").empty());
}

} // namespace
