// Tariffs, elements and work packages inserted under an item: the rows written, the
// tariff list, the item amount and the undo steps.

#include "../document/adjusted_tender_prices.h"
#include "../grid/exchange_document.h"
#include "calc_fixture.h"
#include "recording_window.h"
#include "tests/masterdata/element_entry.h"

#include "document/locals.h"
#include "masterdata/build_up.h"
#include "rawexchange/ccb_import.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

namespace calc_test {
namespace {

// One build-up line of an item as read back from the document table. Strings are trimmed on the
// right only, so a norm that is padded on the left keeps its leading spaces and has to be compared
// with them.
struct line_state
{
    // `kind` is "W" on the head row of a work package, which has a package but no tariff code, and
    // empty on an ordinary tariff line.
    std::string code, package, norm, kind;
    // lines() fills these by position, so the order here and in its push_back must stay the same:
    // two swapped doubles would still compile and only show as wrong figures.
    double quantity, price, aant_norm, frame, reference;
};

// The tests drop something on a current row chosen with at(), then read the document back through
// the helpers below. Messages, undo steps and the explorer's selection go through `window`.
class insertions : public calc_fixture
{
public:
    // The base fixture comes first because it makes the session and document; the engine is then
    // made again so that it reports to the recording window.
    void SetUp() override
    {
        calc_fixture::SetUp();
        make_engine(&window);
    }
    using col = tarnok::onderbouwing_page::column;
    using cells = std::vector<std::pair<int, std::string>>;
    // Elements of set 0 entered through the element window while the session lets go of
    // the master tables; the engine is made again over them.
    void enter(const std::string& level, const std::vector<element_entry::element>& elements)
    {
        for (const char* alias : {"tari", "pm"})
            s_.close(alias);
        element_entry::enter_elements(data_, 0, level, elements);
        // Both tables come back under the aliases and orders they had for the engine. Without the
        // same alias a later lookup by "pm", as link_rows_by_production_type does, would not find
        // its table.
        s_.open(data_ / "_element.dbf", "tari").set_order("tari_n");
        s_.open(data_ / "_koppeling.dbf", "pm").set_order("pmn");
        // Opening the master tables concerns other work areas, so the document is selected again
        // before the new engine is made over it.
        s_.select(host_.alias);
        make_engine(&window);
    }
    // An element with a description made from its number. An empty `build_up` is allowed and gives
    // an element without lines, as the lump sum "5000" has.
    static element_entry::element composite(const std::string& number, const std::string& unit,
                                            std::vector<element_entry::component> build_up)
    {
        return {number, {{"opmerking", "element " + number}, {"eenheid_c", unit}}, build_up};
    }
    // A component of level 00 with its production typed.
    static element_entry::component produced(const std::string& number, const char* production)
    {
        // The production divides the item's quantity: under an item of 100, a production of "20"
        // gives a line of 100 / 20 = 5.
        return {0, "00", number, {{col::col_productie, production}}};
    }
    // Another package's CalcMatic estimate `estimate` of the client's RAW XML file `raw`,
    // opened as the window opens one: the RAW part read into the template of its root, the
    // estimate read by the window's engine before the opening's normalisation.
    void open_estimate(const std::string& raw, const std::string& estimate)
    {
        // `raw` must contain an XML declaration, as the text is cut just after its first "?>". The
        // new file writes a declaration of its own and puts the rest, followed by the estimate,
        // inside one root element.
        const fs::path ccb = data_.parent_path() / "begroting.ccb";
        // The stream is a temporary, so it is flushed and closed at the end of this statement. A
        // named stream would still hold the text in its buffer when the next statement reads the
        // file.
        std::ofstream(ccb, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CalcMatic>"
            << raw.substr(raw.find("?>") + 2) << "<Begroting>" << estimate
            << "</Begroting></CalcMatic>";
        const std::optional<tarnok::raw::ccb_raw_part> part =
            tarnok::raw::ccb_raw_part::save(ccb, data_.parent_path());
        // An ASSERT in a helper leaves only the helper, not the test that called it. A test using
        // this must therefore check for itself that the document it needs is there.
        ASSERT_TRUE(part);
        std::ifstream in(part->file(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as the
        // declaration of a function.
        const std::string saved((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // The flag is captured by reference and written while the callback runs, so it can be
        // judged only after open_document has returned.
        bool llsucces = true;
        open_document(read_exchange_document(dir_, saved, "ccb"), &window, [&] {
            tarnok::raw::exchange_context c{s_};
            c.data_folder = data_;
            rawexchange_test::xml_window w(s_, host_.alias, data_);
            tarnok::raw::imp_ccb(c, w, calc(), ccb, llsucces);
        });
        ASSERT_TRUE(llsucces);
    }
    // The build-up of an item in the order "zp1". Build-up rows carry the item number followed by
    // "CC", such as "220100CC"; head and text rows end in "00" and are passed over. A contract
    // variation shares the number, so its lines are included.
    std::vector<line_state> lines(const std::string& item)
    {
        std::vector<line_state> out;
        xbase::table& t = doc();
        // The guard puts the current row back, so a test can look at the lines between two
        // insertions without changing where the next one lands.
        xbase::position_guard keep(t);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip(1)) {
            if (text::rtrim(t.get("indicatief").as_string()) != item + "CC") continue;
            out.push_back({text::rtrim(t.get("hoofdcode").as_string()),
                           text::rtrim(t.get("wpakket").as_string()),
                           text::rtrim(t.get("prod_norm").as_string()),
                           text::rtrim(t.get("aard_regel").as_string()),
                           t.get("hoeveelhd").as_number(), t.get("prijs").as_number(),
                           t.get("aant_norm").as_number(), t.get("prod_kader").as_number(),
                           t.get("hvrtarief").as_number()});
        }
        return out;
    }
    // Counts rows, not items: one item has a head row and a text row that both end in "00", so a
    // single item gives 2 and an item inserted twice would give 4.
    long count_items(const std::string& item)
    {
        long n = 0;
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("indicatief").as_string()) == item + "00") ++n;
        return n;
    }
    // A field of the item's head row, which is the "00" row with regelnr 0; without that condition
    // the text row could answer instead. Where a number occurs twice, the first head row in the
    // table's current order counts.
    double head(const std::string& item, const char* field)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("indicatief").as_string()) == item + "00" &&
                t.get("regelnr").as_number() == 0)
                return t.get(field).as_number();
        // No such item. The tests expect amounts and quantities of 0 or more, so -1 cannot pass
        // for a real figure.
        return -1;
    }
    std::string head_text(const std::string& item, const char* field)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("indicatief").as_string()) == item + "00" &&
                t.get("regelnr").as_number() == 0)
                return text::rtrim(t.get(field).as_string());
        // A missing item differs from one whose field is empty, which answers "".
        return "?";
    }
    // How often a tariff stands in the document's own tariff list, part "80". A tariff used by
    // several lines should still be there once.
    long list_rows(const std::string& number)
    {
        long n = 0;
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("bestekdeel").as_string()) == "80" &&
                text::rtrim(t.get("indicatief").as_string()) == number)
                ++n;
        return n;
    }
    // The price in the tariff list, to be compared with the price on the line itself; -1 when the
    // tariff is not listed.
    double list_price(const std::string& number)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("bestekdeel").as_string()) == "80" &&
                text::rtrim(t.get("indicatief").as_string()) == number)
                return t.get("prijs").as_number();
        return -1;
    }
    // Drops a tariff of set 0, level "00", on the current row, so at() must come first. `line` is
    // left 0 for a drop on a head row and given as 1 for a drop on an existing line.
    void drop_tariff(const std::string& number, const std::string& item, double quantity = 0,
                     double line = 0, const std::string& norm = "")
    {
        // The last three arguments end up in aant_norm, prod_kader and hvrtarief, as the T300 line
        // in a_tariff_on_the_head_row_or_on_a_line shows with 2, 3 and 4. The values here are the
        // plain case of 1, 1 and 0.
        calc().addfromtarieven("0", "00", number, item, {}, quantity, line, "", norm, 1, 1, 0);
    }
    recording_window window;
};

// A package code may occur once within an item. A repeat keeps its length and has its last
// character replaced by the first free letter: 220101, then 22010a, then 22010b.
TEST_F(insertions, the_same_package_three_times_gets_letters)
{
    enter("01", {composite("220101", "m3", {produced("T100", "20")})});
    const long head_row = add_item("220100", 100);
    for (int i = 0; i < 3; ++i) {
        // Each drop starts from the head row again, wherever the one before left the table.
        at(head_row);
        calc().addfromelement(0, "01", "220101", "220100", 0, "");
    }
    const auto l = lines("220100");
    std::vector<std::string> heads, packages;
    for (const auto& x : l) {
        // The head row and the tariff line below it must carry the same new code, or the line
        // would belong to an earlier package. That is why the two lists are gathered apart and
        // compared with the same codes.
        if (x.kind == "W") heads.push_back(x.package);
        if (x.kind.empty()) packages.push_back(x.package);
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"220101", "22010a", "22010b"}));
    EXPECT_EQ(packages, (std::vector<std::string>{"220101", "22010a", "22010b"}));
    for (const auto& x : l)
        if (x.kind.empty()) {
            EXPECT_EQ(x.quantity, 5) << "100 / 20";
        }
    EXPECT_EQ(list_rows("T100"), 1);
    // The step's caption comes first and the actions follow it, so the first two entries are known
    // whatever the insertion records after them.
    EXPECT_EQ(window.journal.log.front(), "nieuw Element 220101 toevoegen");
    EXPECT_EQ(window.journal.log[1], "NIEUWTARIEF 23 220100");
}

// First a bare drop on a head row, then one with all its figures on a line that is already there.
TEST_F(insertions, a_tariff_on_the_head_row_or_on_a_line)
{
    const long head_row = add_item("220100", 100);
    at(head_row);
    drop_tariff("T100", "220100");
    auto l = lines("220100");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].quantity, 0);
    // A norm that is not given is stored as a number padded to eight characters, while a given
    // norm such as "20" below is kept as typed.
    EXPECT_EQ(l[0].norm, "   0.000");
    EXPECT_EQ(l[0].price, 45);
    EXPECT_EQ(list_rows("T100"), 1);
    // The whole log is compared: one step, opened by its caption and closed by "afsluiten". The
    // heading of the tariff list is recorded before the tariff placed under it.
    EXPECT_EQ(window.journal.log,
              (std::vector<std::string>{"nieuw Tarief T100 toevoegen", "NIEUWTARIEF 23 220100",
                                        "NIEUW80KOP 80 ", "NIEUW80TARIEF 80 T100", "afsluiten"}));

    // The line dropped on carries its own surcharge, which is none of the new line's.
    const long line = add_line("220100", "T200", 5, {{"prod_norm", "20"}, {"perc1", 10.0}});
    at(line);
    calc().addfromtarieven("0", "00", "T300", "220100", {}, 5, 1, "", "20", 2, 3, 4);
    l = lines("220100");
    // Looked up by code, since the item now holds T100, T200 and T300 and the place of the new
    // line is not what is tested.
    const auto t300 = std::find_if(l.begin(), l.end(), [](auto& x) { return x.code == "T300"; });
    ASSERT_NE(t300, l.end());
    // Had the 10 percent of the T200 line been taken along, 17.95 would have become 19.745.
    EXPECT_EQ(t300->price, 17.95) << "the master's price";
    EXPECT_EQ(list_price("T300"), 17.95);
    EXPECT_EQ(t300->quantity, 5);
    EXPECT_EQ(t300->norm, "20");
    EXPECT_EQ(t300->aant_norm, 2);
    EXPECT_EQ(t300->frame, 3);
    EXPECT_EQ(t300->reference, 4);
}

TEST_F(insertions, item_prices_follow_the_build_up_after_an_insertion)
{
    // This has to come before the insertion: the item amount is taken over from the build-up while
    // the lines are being added, not by a later refresh.
    adjust_tender_prices(doc(), locals(), calc(), master(), host_.original);
    enter("01", {composite("W9", "m3", {produced("T100", "20"), produced("T300", "10")})});
    const long head_row = add_item("220100", 100);
    at(head_row);
    calc().addfromelement(0, "01", "W9", "220100", 0, "");
    // 5 x 45 + 10 x 17.95 = 404.50, a unit price of 4.045 rounded to 4.05 for 100
    EXPECT_EQ(head("220100", "calcbedrag"), 405);
    calc().recalcall();
    // The total adds up the stored item amount of 405, not the 404.50 that the lines come to.
    EXPECT_EQ(locals().s_totaal, 405);
}

// Tariffs and a work package dropped on a contract variation, on its head row or on a line
// of its own, are the variation's lines: the item the variation varies keeps the price of
// its own build-up.
TEST_F(insertions, lines_dropped_on_a_variation_leave_the_varied_item_alone)
{
    enter("01", {composite("W9", "m3", {produced("T100", "20")})});
    const long original = add_item("220100", 100);
    // Both items have the number 220100; the "*" in versie_rb is the one thing here that tells the
    // variation and its lines from the original.
    const long variation = add_item("220100", 10, {{"versie_rb", "*"}});
    adjust_tender_prices(doc(), locals(), calc(), master(), host_.original);
    at(original);
    drop_tariff("T100", "220100", 5);
    // Kept as the amount that each of the three drops below must leave unchanged. It is read by
    // record number, because a search by item number could find the variation.
    const double priced = number(original, "calcbedrag");
    ASSERT_EQ(priced, 225) << "5 x 45";
    // The item's lines: tariff number or package, and the variation mark.
    const auto marked = [&] {
        // Written as code|package|mark. A package head has no tariff code, so it reads "|W9|*",
        // and the original's own line has no mark and reads "T100||".
        std::vector<std::string> out;
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("indicatief").as_string()) == "220100CC")
                out.push_back(text::rtrim(t.get("hoofdcode").as_string()) + "|" +
                              text::rtrim(t.get("wpakket").as_string()) + "|" +
                              text::rtrim(t.get("versie_rb").as_string()));
        return out;
    };
    // Makes the last line of the variation the current row. It takes no position guard, unlike
    // `marked`, because moving the table is its purpose.
    const auto variation_line = [&] {
        xbase::table& t = doc();
        t.set_order("zp1");
        for (t.go_bottom(); !t.bof(); t.skip(-1))
            if (text::rtrim(t.get("versie_rb").as_string()) == "*" &&
                text::rtrim(t.get("indicatief").as_string()) == "220100CC")
                return;
        ADD_FAILURE() << "no line of the variation";
    };
    at(variation);
    drop_tariff("T100", "220100", 2);
    EXPECT_EQ(number(original, "calcbedrag"), priced) << "on the head row";
    variation_line();
    drop_tariff("T300", "220100", 1, 1);
    EXPECT_EQ(number(original, "calcbedrag"), priced) << "on the variation's line";
    at(variation);
    calc().addfromelement(0, "01", "W9", "220100", 0, "");
    EXPECT_EQ(number(original, "calcbedrag"), priced) << "a work package";
    // One unmarked line from the first drop, then the variation's four in the order they were
    // added: two tariffs, the package head and the package's tariff.
    EXPECT_EQ(marked(),
              (std::vector<std::string>{"T100||", "T100||*", "T300||*", "|W9|*", "T100|W9|*"}));
}

// With this setting a dropped tariff becomes an item of its own. The engine is made again after
// the setting is changed, so that it starts with it.
TEST_F(insertions, copy_as_item_main_codes_and_numbering)
{
    settings_.iscopytariefaspost = true;
    make_engine(&window);
    add_element("220110", 10, 10);
    add_element("910010", 20, 20);
    add_element("123410", 30, 30);
    const long head_row = add_item("300100", 0);
    tarnok::explorer_selection sel;
    sel.tarievenselectie = true;
    // The numbers are each closed by "|". The drop below names just 220110, but the selection
    // makes it bring in all three.
    sel.tarievengeselecteerd = "220110|910010|123410|";
    window.set_selection(sel);
    at(head_row);
    drop_tariff("220110", "400100");
    // The main code is the first four digits followed by 99, so 220110 gives 220199. The items
    // themselves are numbered on from the dropped number in steps of ten: 400100, 400110, 400120.
    EXPECT_EQ(head_text("400100", "hoofdcode"), "220199");
    EXPECT_EQ(head_text("400110", "hoofdcode"), "999999") << "a 9 among the first four";
    EXPECT_EQ(head_text("400120", "hoofdcode"), "123499");
    EXPECT_EQ(head("400110", "hoeveelhd"), 1);
    EXPECT_EQ(head("400120", "calcbedrag"), 30);
    // A head row and a text row, so the last item was inserted once.
    EXPECT_EQ(count_items("400120"), 2);
    EXPECT_EQ(window.journal.log.front(), "nieuw Tarieven toevoegen");
    EXPECT_NE(
        std::find(window.journal.log.begin(), window.journal.log.end(), "NIEUWPOST 23 400110"),
        window.journal.log.end());
    calc().recalcall();
    // 10 + 20 + 30, each with a quantity of 1. Item 300100 has quantity 0 and adds nothing.
    EXPECT_EQ(locals().s_totaal, 60);
}

// A tariff that becomes an item of its own is titled with the text the drop hands on;
// without one, with the element's description.
TEST_F(insertions, a_tariff_copied_as_an_item_takes_the_dropped_text_as_its_title)
{
    settings_.iscopytariefaspost = true;
    make_engine(&window);
    add_element("220110", 10, 10);
    struct title_case
    {
        const char* given;
        const char* item;
        const char* title;
    };
    // Each case has an item number of its own, because head_text answers the first match and would
    // otherwise read the title left by the case before.
    const title_case cases[] = {{"Sleuf graven", "400100", "Sleuf graven"},
                                {"", "400200", "element 220110"}};
    for (const title_case& c : cases) {
        SCOPED_TRACE(c.item);
        at(add_item("300100", 0));
        calc().addfromtarieven("0", "00", "220110", c.item, c.given, 0, 0, "", "", 1, 1, 0);
        EXPECT_EQ(head_text(c.item, "tekstrtf"), c.title);
    }
}

// Whole elements turned into items. The unit decides the quantity, and for a lump sum in EUR the
// item number decides the code.
TEST_F(insertions, elements_copied_as_new_items)
{
    settings_.iscopytariefaspost = true;
    make_engine(&window);
    enter("01", {composite("5000", "EUR", {}), composite("5100", "m2", {produced("T100", "20")})});
    struct row_case
    {
        const char* why;
        std::string element, item;
        double quantity;
        std::string code;
    };
    // A lump sum gets quantity 0, with code "N" on an ordinary item and "V" on the provisional sum
    // 950010. The element in m2 starts with a quantity of 1 and code "V".
    const row_case cases[] = {{"a lump sum outside the tail", "5000", "220100", 0, "N"},
                              {"a lump sum as a provisional sum", "5000", "950010", 0, "V"},
                              {"an ordinary unit", "5100", "220200", 1, "V"}};
    add_item("100000", 0);
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.why);
        at(1);
        calc().addfromelement(0, "01", c.element, c.item, 0, "");
        EXPECT_EQ(head(c.item, "hoeveelhd"), c.quantity);
        EXPECT_EQ(head_text(c.item, "code_hvh"), c.code);
        EXPECT_EQ(head_text(c.item, "hoofdcode"),
                  text::left(c.element, 4) == "5000" ? "500099" : "510099");
    }
    const auto l = lines("220200");
    // The item takes the place of the package head, so no "W" row is written, yet the line still
    // names package 5100.
    ASSERT_EQ(l.size(), 1u) << "the build-up without a package head";
    EXPECT_EQ(l[0].package, "5100");
    EXPECT_NE(std::find(window.journal.log.begin(), window.journal.log.end(),
                        "nieuw Werkpakket 510099 toevoegen"),
              window.journal.log.end());
}

TEST_F(insertions, link_rows_by_production_type)
{
    // A length row, a count row, one without figures and one produced, its frame left 0.
    enter("01",
          {composite("P1", "m3",
                     {{0, "00", "T100", cells{{col::col_type, "L"}, {col::col_hoeveelheid, "3"}}},
                      {0, "00", "T200", cells{{col::col_type, "T"}, {col::col_hoeveelheid, "1"}}},
                      {0, "00", "T300"},
                      produced("T100", "8")})});
    // With a quantity of 40 the produced row comes to 40 / 8 = 5, while the L and T rows keep the
    // quantity typed in the element.
    const long head_row = add_item("220100", 40);
    at(head_row);
    calc().addfromelement(0, "01", "P1", "220100", 0, "");
    const auto l = lines("220100");
    ASSERT_EQ(l.size(), 4u) << "head and three lines; production and quantity 0: left out";
    // T100 occurs twice in this element, so its code cannot tell the lines apart; the norm can. It
    // holds the type letter for L and T rows and the padded production for the produced one.
    const auto by_norm = [&](const std::string& norm) {
        return *std::find_if(l.begin(), l.end(), [&](auto& x) { return x.norm == norm; });
    };
    const line_state produced = by_norm("   8.00000"), length = by_norm("L"), count = by_norm("T");
    EXPECT_EQ(produced.frame, 1) << "a frame of 0 reads as 1";
    EXPECT_EQ(produced.quantity, 5);
    EXPECT_EQ(length.quantity, 3);
    EXPECT_EQ(length.aant_norm, 1);
    EXPECT_EQ(length.reference, 0);
    EXPECT_EQ(count.code, "T200");
    EXPECT_EQ(count.quantity, 1);
    // The shared link table is not written by an insertion.
    xbase::table& pm = s_.get("pm");
    // Starts as false, so the test also fails when the link row is gone and not only when its
    // frame was overwritten with the 1 that the line got.
    bool zero_frame_kept = false;
    for (pm.go_top(); !pm.eof(); pm.skip(1))
        if (text::rtrim(pm.get("wpakket").as_string()) == "P1" &&
            pm.get("productie").as_number() == 8)
            zero_frame_kept = pm.get("prod_kader").as_number() == 0;
    EXPECT_TRUE(zero_frame_kept);
}

TEST_F(insertions, a_selection_of_the_explorer_limits_the_lines)
{
    // The tariffs X1 and X2 must exist at level "00" before the package that names them as
    // components is entered.
    enter("00", {{"X1", {{"eenheid_c", "uur"}, {"bedrag", "1"}}},
                 {"X2", {{"eenheid_c", "uur"}, {"bedrag", "1"}}}});
    std::vector<element_entry::component> build_up;
    for (const char* t : {"T100", "T200", "T300", "X1", "X2"})
        build_up.push_back(produced(t, "10"));
    enter("01", {composite("P5", "m3", build_up)});
    tarnok::explorer_selection sel;
    sel.tarievenselectie = true;
    sel.tarievengeselecteerd = "T200|X2|";
    window.set_selection(sel);
    const long head_row = add_item("220100", 10);
    at(head_row);
    calc().addfromelement(0, "01", "P5", "220100", 0, "");
    const auto l = lines("220100");
    // The package head and the two selected tariffs. The head is l[0], so the tariffs start at
    // l[1].
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1].code, "T200");
    EXPECT_EQ(l[2].code, "X2");
    // A selection left standing would also limit the next element that is dropped.
    EXPECT_FALSE(window.selection().tarievenselectie) << "cleared after use";
}

TEST_F(insertions, a_layered_document_ignores_the_selection)
{
    enter("01",
          {composite("P5", "m3",
                     {produced("T100", "10"), produced("T200", "10"), produced("T300", "10")})});
    tarnok::explorer_selection sel;
    sel.tarievenselectie = true;
    sel.tarievengeselecteerd = "T200|";
    window.set_selection(sel);
    add_item("220100", 10);
    // The conversion to layers is what sets this apart from the previous test: a selection of one
    // tariff out of three is given here too, but has no effect.
    calc().converteernaarlagen(false);
    at(1);
    calc().addfromelement(0, "01", "P5", "220100", 0, "");
    EXPECT_EQ(lines("220100").size(), 4u) << "the element and all three lines";
}

TEST_F(insertions, a_tail_item_of_a_framework_agreement_takes_no_further_line)
{
    // A line on a tail item reaches a 2015 framework agreement only in another package's
    // estimate of it: a CalcMatic estimate of the client's agreement, opened as the window
    // opens one, its tariff T300 linked to the budget 990010.
    const std::string k = ".ro";
    const std::string agreement = framework_agreement_with(agreement_parts(
        k, agreement_item(k, "110010", "ja"), agreement_tail_item(k, "990010", "Budget")));
    open_estimate(agreement,
                  "<Tarieven><Tarief Tariefcode=\"T300\"><TariefOmschrijving>Zand"
                  "</TariefOmschrijving><TariefEenheid>m3</TariefEenheid><Tariefprijs>17,95"
                  "</Tariefprijs></Tarief></Tarieven><RelatieElementen><Post nummer=\"990010\">"
                  "<Tariefcode>T300</Tariefcode><Type>vast</Type><Aantal>2</Aantal>"
                  "<Inzet>1</Inzet></Post></RelatieElementen>");
    // Stops here if the import failed inside open_estimate, whose own assertions cannot end this
    // test.
    ASSERT_TRUE(locals().s_overeenkomst);
    ASSERT_EQ(lines("990010").size(), 1u) << "the estimate's line";
    at(item_head("990010"));
    drop_tariff("T100", "990010");
    EXPECT_EQ(lines("990010").size(), 1u) << "the earlier line stays, nothing added";
    // The last message is the one that counts, because opening the estimate may have told
    // something before it.
    EXPECT_EQ(window.told.back(), "Tarief invoegen: In een raamovereenkomst of deelopdracht is "
                                  "het niet mogelijk deze post te onderbouwen");
}

// A tariff that cannot be found is still inserted, as a line with price 0. Q777 is not in the
// master data, and T100 is asked for from set "1" and not from set 0.
TEST_F(insertions, refusals_and_missing_master_data)
{
    const long head_row = add_item("220100", 10);
    at(head_row);
    drop_tariff("Q777", "220100");
    at(head_row);
    calc().addfromtarieven("1", "00", "T100", "220100", {}, 0, 0, "", "", 1, 1, 0);
    const auto l = lines("220100");
    ASSERT_EQ(l.size(), 2u);
    for (const auto& x : l)
        EXPECT_EQ(x.price, 0) << x.code << ": not found, or its set is inactive";
    xbase::table& t = doc();
    for (t.go_top(); !t.eof(); t.skip(1))
        if (text::rtrim(t.get("hoofdcode").as_string()) == "Q777") {
            // A tsoort of -1 and an empty text mark the row of an unknown tariff.
            EXPECT_EQ(t.get("tsoort").as_number(), -1);
            EXPECT_EQ(text::rtrim(t.get("tekst").as_string()), "");
        }
}

TEST_F(insertions, a_package_code_with_every_letter_taken_is_refused)
{
    enter("01", {composite("W5", "m3", {produced("T100", "20")})});
    const long head_row = add_item("220100", 10);
    // Takes W5 itself and then Wa to Wz, the 26 codes that a repeat could get by replacing the
    // last character. That leaves no free code for the drop below.
    add_line("220100", "", 0, {{"aard_regel", "W"}, {"wpakket", "W5"}});
    for (char c = 'a'; c <= 'z'; ++c)
        add_line("220100", "", 0, {{"aard_regel", "W"}, {"wpakket", std::string(1, 'W') + c}});
    const auto before = lines("220100").size();
    at(head_row);
    calc().addfromelement(0, "01", "W5", "220100", 0, "");
    EXPECT_EQ(lines("220100").size(), before);
    EXPECT_EQ(
        window.told.back(),
        "Element toevoegen: Alle werkpakketcodes van W5 zijn in bestekspost 220100 al gebruikt.");
}

TEST_F(insertions, a_layered_element_that_holds_itself_stops_there)
{
    // C2 is entered before C1, which names it as a component.
    enter("01", {composite("C2", "st", {produced("T100", "2")})});
    enter("02", {composite("C1", "st", {{0, "01", "C2", cells{{col::col_productie, "1"}}}})});
    // The element window refuses C2 holding C1, which holds C2: only an older version or
    // another party's file has the loop. The build-up's own row writer adds it here, without
    // the window's check.
    xbase::table& pm = s_.get("pm");
    // Adds C1 under C2 and so closes the loop C1, C2, C1. The next call gives that new row a
    // production of 1, since a row without figures would be left out and the loop never reached.
    tarnok::add_build_up_row(pm, {0, "01", "C2"}, {0, "02", "C1"}, "01");
    tarnok::edit_build_up(pm, 0, tarnok::build_up_cell::production, "1");
    add_item("220100", 10);
    calc().converteernaarlagen(false);
    // The loop can be followed only in a layered document, so the test has no meaning if the
    // conversion did not take place.
    ASSERT_TRUE(locals().level);
    at(1);
    calc().addfromelement(0, "02", "C1", "220100", 0, "");
    const auto l = lines("220100");
    std::vector<std::string> codes;
    for (const auto& x : l)
        codes.push_back(x.code);
    // Sorted because the set of lines is tested and not their order. C1 stands there twice: once
    // as the element dropped and once as the component of C2 at which the insertion stops.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"C1", "C1", "C2", "T100"}))
        << "the element, its component, the component's lines; the repeat not opened";
    // back() on an empty vector is undefined, so an absent message must end the test here.
    ASSERT_FALSE(window.told.empty());
    EXPECT_EQ(window.told.back(), "Element toevoegen: Element C1 bevat zichzelf; de onderbouwing "
                                  "daarvan is niet verder ingevoegd.");
}

} // namespace
} // namespace calc_test
