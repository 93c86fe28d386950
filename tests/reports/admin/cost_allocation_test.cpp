// The cost allocation through the frame: the cost-split rows of the live document grouped
// by cost centre and cost kind, the costs taken from the dialog's print lines in each
// view, the sections with their totals page, and the program's clipboard left alone.

#include "content/program_clipboard.h"
#include "document/cost_split_row.h"
#include "document/document_table.h"
#include "document/typed_item.h"
#include "platform/text/strings.h"
#include "tests/admin/typed_claim.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/reports/admin/dialog_prepared.h"
#include "window/selection/line_selection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

namespace tarnok {
namespace {

// A cost centre dropped on an item or claim in the cost-split view, then what was typed in
// its split row: the cost kind chosen, and the amount or (when `percentage` is set) the
// percentage.
struct split_t
{
    std::string part, number, centre, kind;
    double amount = 0, percentage = 0;
};

split_t split(const std::string& part, const std::string& number, const std::string& centre,
              const std::string& kind, double amount)
{
    return {part, number, centre, kind, amount, 0};
}

split_t split_percent(const std::string& part, const std::string& number,
                      const std::string& centre, double percentage)
{
    return {part, number, centre, "", 0, percentage};
}

// Work begun on Thursday 1 March 2012, the report printed from the dialog on 30 April.
struct allocation : dialog_prepared
{
    std::vector<split_t> splits;
    int kind_view;
    bool detail, apart;
    allocation(int v, bool d, bool a = false) : kind_view(v), detail(d), apart(a)
    {
        for (const char* f : {"kostplaats", "kostsoort"})
            for (const char* e : {".dbf", ".cdx"})
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string(f) + e),
                              data / (std::string(f) + e));
        item("11001000", "Ontgraven", 10000);
        splits.push_back(split("23", "110010", "100", "", 6000));
        splits.push_back(split("23", "110010", "200", "", 4000));
    }
    // An item as a number typed into the item-number column makes it ("*": a contract
    // variation, as the administration's new-item command adds one), its text and unit
    // typed, and 100 of it at a hundredth of its tender amount typed in the calculation.
    struct item_t
    {
        std::string key, text;
        double tender;
        bool variation;
    };
    std::vector<item_t> items;
    void item(const std::string& key, const std::string& text, double tender,
              const std::string& variation = "")
    {
        items.push_back({key, text, tender, variation == "*"});
    }
    // Written, then "Calculatie overnemen" in the properties: the tender amounts become
    // the administration amounts the split rows share.
    void write_items()
    {
        typed_item_figures typed(session, window, data);
        for (const item_t& i : items) {
            const std::string number = i.key.substr(0, 6);
            ASSERT_NE(written_item(number, i.text, "m3", "V", i.variation), 0) << i.key;
            typed.type_quantity(number, 100);
            typed.type_unit_price(number, i.tender / 100);
        }
        session.select(window.alias);
        prices_taken_over();
    }
    // An extra claim added on `day` ("Extra declaratie toevoegen..."), 1 st at `price`
    // typed in its cells and its text in the text cell's editor.
    struct claim_t
    {
        text::date day;
        std::string text;
        double price;
    };
    std::vector<claim_t> claims;
    void claim(text::date day, const std::string& text, double price)
    {
        claims.push_back({day, text, price});
    }
    void write_claims()
    {
        if (claims.empty()) return;
        typed_item_figures typed(session, window, data);
        administration([&](admi_object& a, locals&) {
            for (const claim_t& c : claims) {
                writer.clock = c.day;
                a.addextradeclaratie();
                xbase::table& t = session.get(window.alias);
                ASSERT_EQ(t.get("regelnr").as_number(), 1) << c.text;
                type_claim_cells(t, a, typed.engine(), "st", 1, c.price, 1);
                document::store_row_text(t, t.recno(), rtf(c.text));
            }
        });
    }
    // Item `number` processed in full on 10 March and `amount` of work beyond it (at its
    // unit price): the settlement's costs more than its budget.
    std::vector<std::pair<std::string, double>> work;
    void overrun(const std::string& number, double amount) { work.emplace_back(number, amount); }
    void write_work()
    {
        for (const auto& [number, amount] : work) {
            const auto i = std::find_if(items.begin(), items.end(), [&](const item_t& it) {
                return it.key.substr(0, 6) == number;
            });
            ASSERT_NE(i, items.end()) << number;
            processed(number, text::date::from_ymd(2012, 3, 10), 100 + amount / (i->tender / 100));
        }
    }
    // "Definitief" chosen in the administration's properties and OK.
    void made_definitive()
    {
        in_properties([&](admin_properties& p) {
            ASSERT_TRUE(p.open(writer));
            ASSERT_TRUE(p.choose_state(2));
            ASSERT_TRUE(p.save());
        });
    }
    // Runs once the document is written, before the report.
    std::function<void()> before_run;
    void go()
    {
        const text::date begun = text::date::from_ymd(2012, 3, 1);
        document();
        work_from(begun, 4);
        ds.data_folder = data;
        view.clock = text::date::from_ymd(2012, 4, 30);
        env.today = [this] { return view.clock; };
        write_items();
        write_claims();
        for (const split_t& c : splits)
            drop_centre(c);
        made_definitive();
        // The day report of 10 March, without which the dialog prints nothing.
        day(text::date::from_ymd(2012, 3, 10), {});
        write_work();
        if (before_run) before_run();
        // "Kostenverdeling..." from the print menu, the view and its choices made.
        print<admin_kinds_print>("kostenverdeling", [&](admin_kinds_print&) {
            options.a_budgetuitdraai = kind_view;
            options.a_budgetbesteksposten = detail ? 1 : 0;
            options.a_budgetapart = apart ? 1 : 0;
        });
    }
    // The centre dropped on the item's or claim's head row, then its split row's cells
    // typed as their columns store them.
    void drop_centre(const split_t& c)
    {
        const std::map<std::string, std::string> names{{"100", "Uitvoering"},
                                                       {"200", "Werkvoorbereiding"}};
        xbase::table& t = doc();
        ASSERT_TRUE(document::seek_row(t, c.part + c.number + "00")) << c.number;
        const auto name = names.find(c.centre);
        ASSERT_TRUE(
            document::add_cost_split_row(t, c.centre, name == names.end() ? "" : name->second))
            << c.number;
        if (!c.kind.empty()) {
            ASSERT_EQ(document::store_cost_kind(t, c.kind), "") << c.number;
        }
        const std::string refused = c.percentage != 0
                                        ? document::store_cost_split_percentage(t, c.percentage)
                                        : document::store_cost_split_amount(t, c.amount, false);
        ASSERT_EQ(refused, "") << c.number << " " << c.centre;
        session.select(window.alias);
    }
    std::vector<std::string> all()
    {
        std::vector<std::string> out;
        for (int p = 1; p <= pages(); ++p)
            for (std::string& l : lines_down(p))
                out.push_back(std::move(l));
        return out;
    }
    std::string joined()
    {
        std::string t;
        for (const std::string& l : all())
            t += l + "\n";
        return t;
    }
    bool has(const std::string& line)
    {
        const std::vector<std::string> a = all();
        return std::find(a.begin(), a.end(), line) != a.end();
    }
};

TEST(admi_cost_allocation, the_four_views_of_one_item_split_sixty_forty)
{
    const struct
    {
        int view;
        std::vector<std::string> lines;
    } cases[] = {
        {1,
         {"100 Uitvoering", "110010 Ontgraven 6.000,00 60,000 60,000",
          "Totaal kostenplaats Uitvoering 6.000,00", "200 Werkvoorbereiding",
          "110010 Ontgraven 4.000,00 40,000 40,000", "TOTAAL 10.000,00"}},
        {3,
         {"110010 Ontgraven 6.000,00 300,00", "Totaal kostenplaats Uitvoering 6.000,00 300,00",
          "110010 Ontgraven 4.000,00 200,00", "TOTAAL 10.000,00 500,00"}},
        {4,
         {"110010 Ontgraven 6.000,00 6.300,00 300,00 5,0",
          "110010 Ontgraven 4.000,00 4.200,00 200,00 5,0",
          "TOTAAL 10.000,00 10.500,00 500,00 5,0"}},
    };
    for (const auto& c : cases) {
        allocation f(c.view, true);
        f.overrun("110010", 500);
        f.go();
        for (const std::string& line : c.lines)
            EXPECT_TRUE(f.has(line)) << "view " << c.view << ": " << line << "\n" << f.joined();
        const auto& words = f.words();
        const auto w = std::find_if(words.begin(), words.end(),
                                    [](const auto& b) { return b.text == "6.000,00"; });
        ASSERT_NE(w, words.end());
        EXPECT_NEAR(w->x_max, f.before_stop(4), 1.0) << c.view;
    }
}

TEST(admi_cost_allocation, kinds_centres_and_a_summary)
{
    for (bool detail : {true, false}) {
        allocation f(1, detail);
        f.splits = {split("23", "110010", "1", "L", 100), split("23", "110010", "1", "M", 200),
                    split("23", "110010", "10", "", 250)};
        f.go();
        const std::string all = f.joined();
        EXPECT_TRUE(f.has("TOTAAL 550,00")) << all;
        if (detail) {
            EXPECT_TRUE(f.has("L Loon")) << all;
            EXPECT_TRUE(f.has("Totaal kostensoort Loon 100,00")) << all;
            EXPECT_TRUE(f.has("Totaal kostensoort Materiaal 200,00")) << all;
            EXPECT_EQ(all.find("niet nader"), std::string::npos) << "no kind lines without a kind";
        } else {
            EXPECT_TRUE(f.has("L Loon 100,00")) << all;
            EXPECT_TRUE(f.has("M Materiaal 200,00")) << all;
            EXPECT_EQ(all.find("Ontgraven"), std::string::npos) << "no detail lines";
        }
        // centres 1 and 10 are two groups, the second without a kind total
        EXPECT_TRUE(f.has("1")) << all;
        EXPECT_TRUE(f.has("10")) << all;
        const std::size_t first = all.find("Totaal kostenplaats 300,00"), ten = all.find("\n10\n"),
                          second = all.find("Totaal kostenplaats 250,00");
        ASSERT_NE(second, std::string::npos) << all;
        EXPECT_LT(first, ten) << all;
        EXPECT_LT(ten, second) << all;
    }
}

TEST(admi_cost_allocation, sections_of_items_variations_and_claims_with_a_totals_page)
{
    allocation f(3, true, true);
    f.item("12001000", "Extra laag", 2000, "*");
    f.splits.push_back(split_percent("23", "120010", "100", 100));
    f.claim(text::date::from_ymd(2012, 3, 5), "Extra werk", 700);
    f.claim(text::date::from_ymd(2012, 3, 6), "Nog meer werk", 50);
    f.splits.push_back(split("27", "120305", "100", "", 700));
    f.splits.push_back(split("27", "120306", "100", "", 50));
    f.overrun("110010", 500);
    f.go();
    const std::string all = f.joined();
    ASSERT_GE(f.pages(), 4) << all;
    EXPECT_TRUE(f.has_line_with("Besteksposten", 1)) << all;
    EXPECT_TRUE(f.has_line_with("Bestekswijzigingen", 2)) << all;
    EXPECT_TRUE(f.has_line_with("Extra declaraties", 3)) << all;
    EXPECT_TRUE(f.has_line_with("Totalen", f.pages())) << all;
    EXPECT_TRUE(f.has("120010* Extra laag 2.000,00")) << "budget 0, all costs more: " << all;
    EXPECT_TRUE(f.has("05-03-2012 Extra werk 700,00")) << all;
    EXPECT_TRUE(f.has("06-03-2012 Nog meer werk 50,00")) << all;
    std::size_t groups = 0;
    for (const std::string& l : f.lines_down(3))
        if (l == "100 Uitvoering") ++groups;
    EXPECT_EQ(groups, 1u) << "two claim keys on one centre are one group: " << all;
    EXPECT_TRUE(f.has("Totaal Besteksposten 10.000,00 500,00")) << all;
    EXPECT_TRUE(f.has("Totaal Bestekswijzigingen 2.000,00")) << all;
    EXPECT_TRUE(f.has("Totaal Extra declaraties 750,00")) << all;
    EXPECT_TRUE(f.has("TOTAAL 10.750,00 2.500,00")) << all;
}

// The comparison of budget and costs takes a claim's costs from the settlement's line of its
// key: 700 claimed and settled, all of it on centre 100.
TEST(admi_cost_allocation, a_claims_costs_are_its_settled_amount)
{
    allocation f(4, true);
    f.claim(text::date::from_ymd(2012, 3, 5), "Extra werk", 700);
    f.splits.push_back(split("27", "120305", "100", "", 700));
    f.go();
    EXPECT_TRUE(f.has_line_with("05-03-2012 Extra werk 700,00 700,00")) << f.joined();
}

TEST(admi_cost_allocation, the_clipboard_keeps_its_rows)
{
    allocation f(1, true);
    const fs::path clip = fs::path(f.folder.path().toStdString()) / "_rawcopytemp.dbf";
    auto bytes = [&] {
        std::ifstream in(clip, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string before;
    // Item 110010 copied as the window's copy does it: the item selected from its head row,
    // its rows written into the buffer, the selection cleared afterwards.
    const scoped_temp_table_paths paths(f.folder.path().toStdString());
    f.before_run = [&] {
        xbase::table& t = f.doc();
        document_settings ds;
        ds.data_folder = f.data;
        locals l(f.session, f.window, ds);
        l.Init();
        t.set_order(document::tag_zp1);
        ASSERT_TRUE(document::seek_row(t, "2311001000"));
        line_selection selection;
        selection.myselect(t, l, {}, false, false, selecting_for::copy);
        write_copy_buffer(f.session, t, _rawcopytemp + ".dbf");
        ASSERT_GE(f.session.get("_rawcopytemp").reccount(), 3) << "head, text and split rows";
        f.session.get("_rawcopytemp").flush();
        selection.myselect(t, l, {}, true);
        before = bytes();
        f.session.select(f.window.alias);
    };
    f.go();
    f.session.close("_rawcopytemp");
    EXPECT_TRUE(f.has("TOTAAL 10.000,00"));
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(bytes(), before);
}

} // namespace
} // namespace tarnok
