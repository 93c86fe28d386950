// The main-code column: codes refused, picked from the catalogue and the item rebuilt;
// and the inspection plan's sequence numbers.
#include "../exchange_document.h"
#include "figure_columns_fixture.h"
#include "grid/columns/item_columns.h"
#include "platform/xbase/guard.h"
#include "tests/shipped_tables.h"
#include "window/views/view_switch.h"

#include <gtest/gtest.h>

namespace {

// The content operations of the window, which build an item from a code through the
// content object over the sample catalogue, each build recorded.
class catalogue_bestek : public forms_bestek
{
public:
    explicit catalogue_bestek(column_window& w) : forms_bestek(w), w_(w) {}
    bool insertbestekspost(const std::string& item, const std::string& code,
                           const std::string& tekst) override
    {
        built.push_back(item + " " + code);
        quiet_content_window view;
        tarnok::bestek_content content(w_.session(), w_.host, w_.getlocals(), view);
        const bool done = content.insertbestekspost(item, code, tekst);
        w_.session().select(w_.host.alias);
        return done;
    }
    std::vector<std::string> built;

private:
    column_window& w_;
};

class catalogue_window : public column_window
{
public:
    using column_window::column_window;
    tarnok::bestek* getbestek() override { return &items; }
    std::string catalogusmodal(const std::string& source, const std::string& start,
                               const std::string&) override
    {
        picked_from.push_back(source == "cat" ? start : source + " " + start);
        return pick;
    }
    std::string pick;
    std::vector<std::string> picked_from;
    // The sample's catalogue of 2015 (main codes 711010, 711020 and 721010), a copy of its
    // own in place of the window's, open under the alias the window keeps it by.
    xbase::table* catalogue() override
    {
        const std::filesystem::path folder = dir.path().toStdString();
        if (!session().used("cat") || session().get("cat").path().parent_path() != folder) {
            if (!std::filesystem::exists(folder / "cat2015.dbf"))
                copy_shipped_tables(folder, {"cat2015"});
            xbase::table& cat = take_catalogue(folder / "cat2015.dbf");
            session().select(host.alias);
            // The provisional sum's code of the standards body's catalogue, which its
            // stand-in in the sample lacks: only the delivered catalogue has it.
            cat.append_blank();
            cat.set("hoofdcode", std::string("610501"));
        }
        return &session().get("cat");
    }

    catalogue_bestek items{*this};
};

class main_code_fixture : public cell_fixture<catalogue_window>
{
public:
    // The standard document typed into a new bestek.
    main_code_fixture() { build(); }
    // The standard document typed into a document the program read or made, whose kind and
    // catalogue year its settings records give.
    explicit main_code_fixture(const std::filesystem::path& document) : cell_fixture(document)
    {
        build();
    }
    void build()
    {
        tarnok::register_grid_columns();
        tarnok::register_figure_columns();
        tarnok::register_item_columns();
        add_standard_document(w);
        w.catalogue();
        make_sheet();
    }
    // Item 010020 given main code 711020 in this column, which builds it from the
    // catalogue; what that recorded is forgotten. Answers its rows.
    std::vector<std::string> with_main_code()
    {
        if (!store("deel22", "posthoofdcode", "2301002000", 1, "711020") ||
            w.items.built != std::vector<std::string>{"010020 711020"})
            throw std::logic_error("010020 not built from 711020");
        w.items.built.clear();
        w.picked_from.clear();
        w.journal->reset();
        prompts.questions.clear();
        return item_rows("010020");
    }
    // The item's live rows as key + line number + main code.
    std::vector<std::string> item_rows(const std::string& item)
    {
        std::vector<std::string> out;
        for (t().go_top(); !t().eof(); t().skip()) {
            const tarnok::record_view r(t());
            if (r.part() == "23" && r.item() == item)
                out.push_back(r.indicatief() + std::to_string(r.regelnr()) + " " +
                              r.text("hoofdcode"));
        }
        return out;
    }
};

TEST(main_code, refused_picked_and_rebuilt)
{
    struct code_case
    {
        const char* reason;
        std::function<void(main_code_fixture&)> setup;
        const char* typed;
        std::string message;
        std::vector<std::string> picked_from, built, rows_after, steps;
    };
    const std::vector<std::string> as_it_was{"010020000 ", "010020001 "};
    // The item as the catalogue insertion writes it: its head and text rows from the
    // catalogue, the rows of the code's first deficodes, and the filler row; a free code
    // has the head and a text row only.
    const std::vector<std::string> rebuilt{"010020000 711010", "010020001 711010",
                                           "010020002 711010", "010020101 711010",
                                           "010020201 711010", "010020ZZ99 ZZZZZZ"};
    const std::vector<std::string> free_code{"010020000 711099", "010020001 711099",
                                             "010020ZZ99 ZZZZZZ"};
    const std::vector<code_case> cases{
        {"too short for an existing item", {}, "7110", "", {}, {}, as_it_was, {}},
        {"not in the catalogue",
         {},
         "330101",
         "Deze hoofdcode bestaat niet",
         {},
         {},
         as_it_was,
         {}},
        {"a provisional sum outside the 95 items",
         {},
         "610501",
         "Het bestekspostnummer van een stelpost moet met \"95\" beginnen.",
         {},
         {},
         as_it_was,
         {}},
        {"a catalogue code",
         {},
         "711010",
         "",
         {},
         {"010020 711010"},
         rebuilt,
         {"Andere hoofdcode kiezen: DIVERSE"}},
        {"a free code",
         {},
         "711099",
         "",
         {},
         {"010020 711099"},
         free_code,
         {"Andere hoofdcode kiezen: DIVERSE"}},
        {"a new item picks from the code's paragraph",
         [](auto& f) { f.w.pick = "7110 Ontgraven"; },
         "7110",
         "",
         {"7110"},
         {"010020 711099"},
         free_code,
         {}},
        {"a new item's unknown code opens the picker on its known part",
         [](auto& f) { f.w.pick = "711020 Aanvullen met zand"; },
         "711077",
         "Deze hoofdcode bestaat niet",
         {"7110"},
         {"010020 711020"},
         {"010020000 711020", "010020001 711020", "010020101 ", "010020ZZ99 ZZZZZZ"},
         {}},
        {"a new item whose pick is cancelled", {}, "7110", "", {"7110"}, {}, as_it_was, {}},
    };
    for (const auto& c : cases) {
        main_code_fixture f;
        const bool new_item = std::string(c.reason).starts_with("a new item");
        // An existing item has a main code before it is changed.
        const std::vector<std::string> coded = new_item ? as_it_was : f.with_main_code();
        if (c.setup) c.setup(f);
        std::vector<std::string> expected_rows = c.rows_after;
        if (expected_rows == as_it_was) expected_rows = coded;
        f.at("2301002000", 1);
        tarnok::kolom& k = f.cells->column("deel22", "posthoofdcode");
        ASSERT_TRUE(f.cells->may_edit(k)) << c.reason;
        f.store("deel22", "posthoofdcode", "2301002000", 1, c.typed);
        EXPECT_EQ(f.asked(), c.message) << c.reason;
        EXPECT_EQ(f.w.picked_from, c.picked_from) << c.reason;
        EXPECT_EQ(f.w.items.built, c.built) << c.reason;
        EXPECT_EQ(f.item_rows("010020"), expected_rows) << c.reason;
        EXPECT_EQ(f.steps(), c.steps) << c.reason;
    }
}

// A catalogue code on a tail item makes it an item in money, which a framework contract of
// 2015 refuses: the content object says so and the item stays as it was.
TEST(main_code, a_refused_insert_keeps_the_item)
{
    const std::string euro_refusal =
        "Euro-posten zijn niet toegestaan in een raamovereenkomst of deelopdracht";
    const struct
    {
        const char* reason;
        bool agreement;
        bool coded; // the item had a free main code before, which takes no catalogue row
        const char* message;
    } cases[] = {
        {"a bestek takes it", false, false, ""},
        {"a framework contract refuses it", true, false, euro_refusal.c_str()},
        {"a framework contract refuses another code", true, true, euro_refusal.c_str()},
    };
    for (const auto& c : cases) {
        // A document of the 2015 catalogue: a bestek of the shipped template, or a framework
        // contract, which only another party's package writes, read from its exchange file.
        QTemporaryDir made;
        const std::filesystem::path document =
            c.agreement
                ? read_exchange_document(made,
                                         exchange_file("raw.raamovereenkomst", "raw.contractinfo",
                                                       "<dl2.compleet.ro/>"),
                                         "rsx")
                : document_from_template(made, "2015 bestek.zps");
        main_code_fixture f(document);
        f.choose_currency("Euro");
        if (c.coded) {
            f.store("deel22", "posthoofdcode", "2392001000", 1, "711099");
            ASSERT_EQ(f.item_rows("920010").at(0), "920010000 711099") << c.reason;
            f.w.items.built.clear();
            f.w.journal->reset();
        }
        const std::vector<std::string> before = f.item_rows("920010");
        f.store("deel22", "posthoofdcode", "2392001000", 1, "711010");
        EXPECT_EQ(f.asked(), c.message) << c.reason;
        EXPECT_EQ(f.w.items.built, std::vector<std::string>{"920010 711010"}) << c.reason;
        // A change of an item's main code is a step even when refused; an item without
        // one had nothing to undo.
        EXPECT_EQ(f.steps(), c.coded ? std::vector<std::string>{"Andere hoofdcode kiezen: DIVERSE"}
                                     : std::vector<std::string>{})
            << c.reason;
        if (c.agreement) {
            EXPECT_EQ(f.item_rows("920010"), before) << c.reason;
        } else {
            // Built from the catalogue, in money.
            EXPECT_EQ(f.item_rows("920010").at(1), "920010001 711010") << c.reason;
            f.at("2392001000", 1);
            EXPECT_EQ(tarnok::record_view(f.t()).text("eenheid"), "EUR") << c.reason;
        }
    }
}

// A main code typed into the column stamps the item with the catalogue's month as an insertion
// from the catalogue does: the paste into another 2015 document reads that month to tell a
// 2015 item from an older one that needs converting.
TEST(main_code, a_typed_code_carries_the_catalogues_month)
{
    for (const char* typed : {"711010", "711020"}) {
        main_code_fixture f;
        f.store("deel22", "posthoofdcode", "2301002000", 1, typed);
        ASSERT_EQ(f.w.items.built, std::vector<std::string>{std::string("010020 ") + typed});
        std::vector<std::string> months;
        for (f.t().go_top(); !f.t().eof(); f.t().skip()) {
            const tarnok::record_view r(f.t());
            if (r.part() == "23" && r.item() == "010020" && r.text("hoofdcode") == typed)
                months.push_back(std::to_string(r.regelnr()) + " " + r.text("jaarmaand"));
        }
        ASSERT_FALSE(months.empty()) << typed;
        EXPECT_EQ(months.front(), "0 201507") << typed;
    }
}

TEST(main_code, editable_on_the_text_rows_of_items_only)
{
    struct edit_case
    {
        const char* key;
        long line;
        bool editable;
    };
    const std::vector<edit_case> cases{
        {"2301001000", 1, true},  {"2301001100", 1, true},  {"2301001000", 0, false},
        {"230100  00", 1, false}, {"2392999000", 1, false}, {"2396001000", 1, false},
        {"2301001010", 1, false},
    };
    for (const auto& c : cases) {
        main_code_fixture f;
        f.at(c.key, c.line);
        EXPECT_EQ(f.cells->may_edit(f.cells->column("deel22", "posthoofdcode")), c.editable)
            << c.key << " " << c.line;
    }
    main_code_fixture admin;
    admin.definitive();
    admin.at("2301001000", 1);
    EXPECT_FALSE(admin.cells->may_edit(admin.cells->column("deel22", "posthoofdcode")));
}

TEST(main_code, inspection_sequence_numbers)
{
    struct sequence_case
    {
        const char* from;
        const char* typed;
        std::string message;
        const char* after;
    };
    // The general points of the sample's inspection plan: heading 1 with its points 1.1 to
    // 1.3.
    const std::string general = "23000000KP";
    const std::vector<sequence_case> cases{
        {"1.1", "1.4", "", "1.4"},
        {"1.1", "1", "Dit volgnummer mag niet in een tussenhoofd veranderd worden", "1.1"},
        {"1", "1.5", "Dit tussenhoofd mag niet in een volgnummer veranderen", "1"},
        {"1.2", "1.1", "Dit volgnummer bestaat al.", "1.2"},
    };
    for (const auto& c : cases) {
        main_code_fixture g;
        tarnok::views::switch_module(g.w.getlocals(), "KEUR");
        // Generated as "Keuringsplan genereren" makes it.
        window_plans plans(g.w);
        ASSERT_TRUE(plans.plan.invoegenkeuringsplan(1));
        g.store("deel22", "kpvolgnummer", general, 1, c.typed, c.from);
        EXPECT_EQ(g.asked(), c.message) << c.from << " " << c.typed;
        g.at(general, 1, c.after);
        const tarnok::record_view r(g.t());
        EXPECT_EQ(r.text("hoofdcode"), c.after) << c.from << " " << c.typed;
        EXPECT_EQ(r.text("wpakket"), c.after) << c.from << " " << c.typed;
    }
}

TEST(main_code, f3_and_a_short_enter_open_the_catalogue_picker)
{
    constexpr int f3 = -2, enter = 13;
    struct key_case
    {
        const char* reason;
        bool new_item;
        const char* typed;
        int key;
        std::string pick;
        std::vector<std::string> picked_from, built, steps;
    };
    const std::vector<key_case> cases{
        {"Enter on four digits",
         true,
         "7110",
         enter,
         "7110 Ontgraven",
         {"7110"},
         {"010020 711099"},
         {}},
        {"F3 on a chapter",
         true,
         "71",
         f3,
         "711020 Aanvullen met zand",
         {"71"},
         {"010020 711020"},
         {}},
        {"Enter on six digits goes on; the code is stored on leaving",
         true,
         "711010",
         enter,
         "",
         {},
         {"010020 711010"},
         {}},
        {"F3 on an existing item, cancelled", false, "", f3, "", {"711020"}, {}, {}},
        {"F3 on an existing item, chosen",
         false,
         "",
         f3,
         "711010 Ontgraven van proefgrond",
         {"711020"},
         {"010020 711010"},
         {"Andere hoofdcode kiezen: DIVERSE"}},
    };
    for (const auto& c : cases) {
        main_code_fixture f;
        const std::vector<std::string> coded =
            c.new_item ? std::vector<std::string>{"010020000 ", "010020001 "} : f.with_main_code();
        f.w.pick = c.pick;
        f.at("2301002000", 1);
        f.cells->open(f.cells->column("deel22", "posthoofdcode"));
        f.cells->type(c.typed);
        f.cells->key(c.key);
        f.cells->leave();
        f.w.journal->nieuwafsluiten();
        EXPECT_EQ(f.w.picked_from, c.picked_from) << c.reason;
        EXPECT_EQ(f.w.items.built, c.built) << c.reason;
        EXPECT_EQ(f.steps(), c.steps) << c.reason;
        if (c.built.empty()) {
            EXPECT_EQ(f.item_rows("010020"), coded) << c.reason;
        }
    }
}

} // namespace
