// The code, deficode and information-quantity columns: where they may be edited, what
// they show, and how an information quantity is stored.
#include "../../delivered_catalogue_2010.h"
#include "../../plans/retyped_row.h"
#include "../exchange_document.h"
#include "document/typed_cells.h"
#include "figure_columns_fixture.h"
#include "grid/columns/descriptive_columns.h"

#include <gtest/gtest.h>

namespace {

struct descriptive_fixture : columns_fixture
{
    descriptive_fixture() { add_own_rows(); }
    explicit descriptive_fixture(const std::filesystem::path& document) : columns_fixture(document)
    {
        add_own_rows();
    }
    kolom& column(const char* id) { return cells->column("deel22", id); }

private:
    void add_own_rows()
    {
        tarnok::register_descriptive_columns();
        // A risk added to 010010 by Ctrl+Insert in the safety-plan module.
        window_plans plans(w);
        at("2301001000", 1);
        plans.plan.addvgplanregel();
        // Sub-item 010012 inserted from the catalogue, its default deficode bringing the
        // material line of its sand; its quantity typed, then the line's, and T100 dropped
        // on it with a quantity of 3.
        insert_from_catalogue(w, {"010012", "", 0, 0, 0, 0, false, "711020"});
        make_sheet();
        if (!store("deel22", "postinlichting", "2301001200", 1, "2") ||
            !store("deel22", "postinlichting", "2301001210", 1, "10"))
            throw std::logic_error("the sub-item's quantities were not taken");
        drop_t100(w, "010012", 3);
        // What the cases type starts a journal of its own.
        w.journal->reset();
        make_sheet();
    }
};

// Main code 711020 of the 2010 catalogue as the standards body delivers it, with a place of
// its own for each of positions 1, 3 and 4, and position 12 over two places.
delivered_catalogue_2010::catalogue_file delivered_711020()
{
    return delivered_catalogue_2010::category_file(
        "711020", "Grondwerk", "Ontgraven", "Aanvullen met zand", "m3",
        "<hoofdcode.hoofdtekst>Aanvullen van ontgravingen met zand, in lagen "
        "verdicht.</hoofdcode.hoofdtekst><hoofdcode.tekstblok/>"
        R"(<deficode.positie positienr="1"><deficode.inhoud inhoudnr="1"><bouwstof>)"
        "<eenheid>m3</eenheid><bouwstof.omschr>zand 0/2 mm</bouwstof.omschr></bouwstof>"
        "</deficode.inhoud></deficode.positie>"
        R"(<deficode.positie positienr="12"><deficode.inhoud inhoudnr="34">)"
        "zand en grind, gemengd in de verhouding 3 op 4</deficode.inhoud></deficode.positie>"
        R"(<deficode.positie positienr="3"><deficode.inhoud inhoudnr="5">)"
        "verdichten tot 95 % proctor</deficode.inhoud></deficode.positie>"
        R"(<deficode.positie positienr="4"><deficode.inhoud inhoudnr="3"><bouwstof>)"
        "<eenheid>kg</eenheid><bouwstof.omschr>kalk</bouwstof.omschr></bouwstof>"
        "</deficode.inhoud></deficode.positie>");
}

// The bestek on that catalogue, converted and installed in its data folder: deficodes 40/03
// and 12/34 added to 010010 by the catalogue writer the explorer's deficode drop calls, and
// item 010080 inserted from 711020 with its choices shown (Ctrl+K), so that its 30/05 is
// offered, not chosen.
struct delivered_deficodes : descriptive_fixture
{
    delivered_deficodes()
    {
        const std::filesystem::path folder = w.dir.path().toStdString();
        delivered_catalogue_2010::install(folder, {delivered_711020()});
        insert_from_catalogue(w, {"010080", "", 0, 0, 0, 0, false, "711020"});
        w.take_catalogue(folder / "cat2010.dbf");
        w.session().select(w.host.alias);
        for (const char* deficode : {"4003", "1234"})
            if (!w.content.addfromcatalogus("711020", std::string(deficode, 2),
                                            std::string(deficode + 2), "010010"))
                throw std::logic_error(std::string("deficode ") + deficode + " not added");
        at("2301008000", 1);
        w.content.postklappen();
        w.session().close("cat");
        w.session().select(w.host.alias);
        w.journal->reset();
        make_sheet();
    }
};

// The caret in the text being edited, at the start of its second display line.
struct caret_in_text : quiet_content_window
{
    long at = 0;
    long caret_line_start() override { return at; }
};

// Free item 010070 of main code 711099 as a drop of the explorer's free code inserts it,
// its text typed over two display lines and split at the second, as a unit typed on that
// line splits it: the second line a text row of its own under the free code.
void split_free_item(descriptive_fixture& f)
{
    insert_from_catalogue(f.w, {"010070", "", 0, 0, 0, 0, false, "711099"});
    ASSERT_TRUE(retype_row(f.t(), "23010070", "Regel 1Regel 2", 1));
    caret_in_text view;
    view.at = 7;
    tarnok::bestek_content content(f.w.session(), f.w.host, f.w.getlocals(), view);
    ASSERT_TRUE(content.splitsvrijepost());
    f.make_sheet();
}

TEST(code_column, editable_and_shown_by_row_and_document)
{
    struct code_case
    {
        const char* reason;
        std::function<void(descriptive_fixture&)> setup;
        const char* id;
        const char* key;
        bool editable;
        const char* shown;
        // The client's exchange file of the document the standard document is typed into;
        // none: a new bestek of the 2010 template.
        std::function<std::string()> received{};
    };
    const std::vector<code_case> cases{
        {"a main item, coded V by its insertion",
         {},
         "postcodehoeveelheid",
         "2301001000",
         true,
         "V"},
        {"a main item of a 2015 agreement",
         {},
         "postcodehoeveelheid",
         "2301001000",
         false,
         "F",
         framework_agreement_file},
        {"the execution costs", {}, "postcodehoeveelheid", "2392999000", false, "N"},
        {"a tail item of a 2015 agreement",
         {},
         "postcodehoeveelheid",
         "2392999000",
         false,
         "",
         framework_agreement_file},
        {"a variation item",
         [](auto& f) {
             tarnok::document::write_variation_item(f.t(), "010060", "");
             f.make_sheet();
         },
         "postcodehoeveelheid", "2301006000", true, ""},
        {"a definitive administration", [](auto& f) { f.definitive(); }, "postcodehoeveelheid",
         "2301001000", false, "V"},
        {"a material line with a quantity",
         [](auto& f) {
             // Its quantity typed in the information column, its code chosen in the code
             // list.
             ASSERT_TRUE(f.store("deel22", "postinlichting", "2301001010", 1, "5"));
             f.at("2301001010", 1);
             ASSERT_EQ(tarnok::record_view(f.t()).number("hoeveelhd"), 5);
             tarnok::document::store_settlement_code(f.t(), "T");
         },
         "postcodebouwstof", "2301001010", true, "T"},
        {"a material line without a quantity", {}, "postcodebouwstof", "2301001010", true, ""},
        {"an item row has no material code", {}, "postcodebouwstof", "2301001000", false, ""},
        {"a calculation line", {}, "postcodebouwstof", "23010010CC", false, ""},
        {"a safety-plan risk, added in the design phase", {}, "vgfase", "23010010VG", true, "O"},
        {"the completed mark", {}, "postcodegereed", "2301001000", false, ""},
    };
    for (const auto& c : cases) {
        QTemporaryDir read;
        const std::unique_ptr<descriptive_fixture> made =
            fixture_on<descriptive_fixture>(read, c.received);
        descriptive_fixture& f = *made;
        if (c.setup) c.setup(f);
        // The calculation line of T100; the risk's own row of the five a risk is made of.
        const std::string key = c.key;
        f.at(c.key, 1, key.ends_with("CC") ? "T100" : key.ends_with("VG") ? "1" : "");
        EXPECT_EQ(f.cells->may_edit(f.column(c.id)), c.editable) << c.reason;
        EXPECT_EQ(f.cells->shown(f.column(c.id)), c.shown) << c.reason;
    }
    descriptive_fixture f;
    f.at("23010010VG", 1, "1");
    f.column("vgfase").startedit("vgfase");
    EXPECT_EQ(f.column("vgfase").editobjectname, "cbovgplan");
    f.column("postcodehoeveelheid").startedit("postcodehoeveelheid");
    EXPECT_TRUE(f.column("postcodehoeveelheid").editobject);
    EXPECT_EQ(f.column("postcodehoeveelheid").editobjectname, "cbocodehvh");
}

// An agreement with open items of the 2010 catalogue read from the client's file refuses the
// standard document's cost split of 010010: its items are open (code O), which leaves no
// amount to split. Its tail items are entered in it as the standard document enters them.
TEST(code_column, tail_items_of_an_open_2010_agreement)
{
    QTemporaryDir read;
    columns_fixture f(read_exchange_document(read, open_agreement_2010_file(), "rsx"), false);
    tarnok::register_descriptive_columns();
    enter_item(f.w, {"929990"});
    enter_item(f.w, {"950010", "EUR"});
    f.make_sheet();
    struct tail_case
    {
        const char* reason;
        const char* key;
        bool editable;
        const char* shown;
    };
    const std::vector<tail_case> cases{
        {"the execution costs", "2392999000", false, "O"},
        {"a provisional sum", "2395001000", true, "V"},
    };
    for (const auto& c : cases) {
        f.at(c.key, 1);
        kolom& k = f.cells->column("deel22", "postcodehoeveelheid");
        EXPECT_EQ(f.cells->may_edit(k), c.editable) << c.reason;
        EXPECT_EQ(f.cells->shown(k), c.shown) << c.reason;
    }
}

TEST(deficode_column, digits_in_their_places)
{
    struct deficode_case
    {
        const char* key;
        bool editable;
        const char* shown;
    };
    const std::vector<deficode_case> cases{
        {"2301001040", true, "   3  "},  // one place: the fourth
        {"2301001012", true, "34    "},  // two places: first and second
        {"2301008030", false, "  5   "}, // a catalogue choice not chosen
        {"2301001000", false, ""},       // an item row has no deficode
    };
    for (const auto& c : cases) {
        delivered_deficodes f;
        f.at(c.key, 1);
        EXPECT_EQ(f.cells->may_edit(f.column("postdeficode")), c.editable) << c.key;
        EXPECT_EQ(f.cells->shown(f.column("postdeficode")), c.shown) << c.key;
    }
    // A text line of a free item stands where a deficode row would, yet has no deficode.
    descriptive_fixture free_item;
    split_free_item(free_item);
    free_item.at("2301007000", 2);
    ASSERT_EQ(text::rtrim(free_item.t().get("hoofdcode").as_string()), "711099");
    EXPECT_FALSE(free_item.cells->may_edit(free_item.column("postdeficode")));
}

TEST(information_column, stores_the_quantity_and_carries_a_sub_item)
{
    struct store_case
    {
        const char* reason;
        std::function<void(descriptive_fixture&)> setup;
        const char* key;
        const char* typed;
        double quantity;
        const char* code;
        double head_quantity; // of the item's head row
        // The sub-item's deficode row and calculation line after: both follow its quantity.
        double line, calculation;
        // The client's exchange file of the document the standard document is typed into;
        // none: a new bestek of the 2010 template.
        std::function<std::string()> received{};
    };
    const std::vector<store_case> cases{
        {"a sub-item's quantity", {}, "2301001200", "20", 20, "I", 20, 100, 30},
        {"a sub-item's quantity cleared", {}, "2301001200", "0", 0, "", 2, 0, 0},
        // A framework agreement: the standard document's cost split cannot be made in an
        // older agreement with open items (see the tail items' test).
        {"an unknown quantity of a document with open items",
         {},
         "2301001200",
         "*",
         9999999.99,
         "I",
         0,
         10,
         3,
         framework_agreement_file},
        {"a material line", {}, "2301001010", "5", 5, "L", 10, 10, 3},
    };
    for (const auto& c : cases) {
        QTemporaryDir read;
        const std::unique_ptr<descriptive_fixture> made =
            fixture_on<descriptive_fixture>(read, c.received);
        descriptive_fixture& f = *made;
        if (c.setup) c.setup(f);
        ASSERT_TRUE(f.store("deel22", "postinlichting", c.key, 1, c.typed)) << c.reason;
        EXPECT_EQ(f.asked(), "") << c.reason;
        EXPECT_DOUBLE_EQ(f.number(c.key, 1, "hoeveelhd"), c.quantity) << c.reason;
        EXPECT_EQ(tarnok::record_view(f.t()).text("code_hvh"), c.code) << c.reason;
        EXPECT_DOUBLE_EQ(f.number(std::string(c.key).substr(0, 8) + "00", 0, "hoeveelhd"),
                         c.head_quantity)
            << c.reason;
        EXPECT_DOUBLE_EQ(f.number("2301001210", 1, "hoeveelhd"), c.line) << c.reason;
        EXPECT_DOUBLE_EQ(f.number("23010012CC", 1, "hoeveelhd"), c.calculation) << c.reason;
        EXPECT_EQ(f.steps(), std::vector<std::string>{"Intypen: DIVERSE"}) << c.reason;
    }
}

TEST(information_column, the_unknown_quantity_and_the_spreadsheet_link)
{
    // "*" typed in a document with open items is stored as the unknown quantity and shown
    // masked; in a bestek the same figure typed in full is a figure like any other, and "*"
    // is no key.
    QTemporaryDir read;
    descriptive_fixture open(read_exchange_document(read, framework_agreement_file(), "rsx"));
    ASSERT_TRUE(open.store("deel22", "postinlichting", "2301001210", 1, "*"));
    open.at("2301001210", 1);
    EXPECT_DOUBLE_EQ(open.t().get("hoeveelhd").as_number(), 9999999.99);
    EXPECT_EQ(open.cells->shown(open.column("postinlichting")), "******,**");
    descriptive_fixture bestek;
    ASSERT_TRUE(bestek.store("deel22", "postinlichting", "2301001210", 1, "9999999,99"));
    bestek.at("2301001210", 1);
    EXPECT_DOUBLE_EQ(bestek.t().get("hoeveelhd").as_number(), 9999999.99);
    EXPECT_EQ(bestek.cells->shown(bestek.column("postinlichting")), "9999999,99");
    EXPECT_FALSE(bestek.store("deel22", "postinlichting", "2301001210", 1, "*"));

    struct link_case
    {
        const char* link;
        const char* after;
    };
    for (const link_case& c : std::vector<link_case>{{"Blad1!A1", ""}, {"N", "N"}}) {
        descriptive_fixture g;
        // The name chosen in F3's names list of the workbook link.
        g.at("2301001210", 1);
        tarnok::document::store_link_name(g.t(), c.link);
        g.store("deel22", "postinlichting", "2301001210", 1, "12");
        g.at("2301001210", 1);
        EXPECT_EQ(tarnok::record_view(g.t()).text("excelname"), c.after) << c.link;
    }
    descriptive_fixture head;
    head.at("2301001200", 0);
    EXPECT_FALSE(head.cells->may_edit(head.column("postinlichting")));
}

TEST(deficode_column, a_deficode_click_opens_the_deficode_choice_and_no_cell)
{
    delivered_deficodes f;
    f.at("2301001040", 1);
    ASSERT_TRUE(f.cells->may_edit(f.cells->column("deel22", "postdeficode")));
    // The window makes the text column current and opens the cell by its id.
    f.sh->bestekdeel = "xx";
    f.sh->zethuidigeindeling();
    f.sh->kolomnr = f.sh->tekstkolom;
    f.sh->startedit("postdeficode");
    EXPECT_EQ(f.w.content.deficode_choices, 1);
    EXPECT_EQ(f.sh->invoerkolomnr, 0);
    EXPECT_FALSE(f.sh->invoer('1')) << "no cell takes keys";
}

} // namespace
