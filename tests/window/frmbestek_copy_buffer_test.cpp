// The copy buffer completed for a paste from a document window: the figures its build-up
// lines take from the source, its running number, catalogue year and item months.
#include "open_window_fixture.h"

#include "app/settings/rawglobals.h"
#include "document/calc_interface.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace window_test;

// Prices say whether they were asked without surcharges (+100) or with them (+1000); the
// quantities which look-up gave them.
class recording_calc : public tarnok::no_calc
{
public:
    double gettariefbedrag(double, std::string_view, std::string_view, double price) override
    {
        return price + (geentoeslagen ? 100 : 1000);
    }
    double getpakkhvh(xbase::table& document) override
    {
        return 10 * document.get("hoeveelhd").as_number();
    }
    double gethoeveelhd(std::string_view, bool) override { return 6; }
    void controlekopiebuffer(bool seek, const std::string& source) override
    {
        checks.push_back((seek ? "seek " : "scan ") + source);
    }
    std::vector<std::string> checks;
};

struct copied_row
{
    const char* code;
    double regelnr;
    const char* hoofdcode;
    const char* wpakket = "P1";
    const char* aard = "E";
    double hvrtarief = 0;
    double prijs = 1;
    double hoeveelhd = 0;
};

// Appends the row to part 23 of `t`.
void append_row(xbase::table& t, const copied_row& r)
{
    t.append_blank();
    t.set("bestekdeel", xbase::value(std::string("23")));
    t.set("indicatief", xbase::value(std::string(r.code)));
    t.set("regelnr", xbase::value(r.regelnr));
    t.set("hoofdcode", xbase::value(std::string(r.hoofdcode)));
    t.set("wpakket", xbase::value(std::string(r.wpakket)));
    t.set("aard_regel", xbase::value(std::string(r.aard)));
    t.set("hvrtarief", xbase::value(r.hvrtarief));
    t.set("prijs", xbase::value(r.prijs));
    t.set("hoeveelhd", xbase::value(r.hoeveelhd));
}

// The source's build-up lines of item 010001 (whose head has quantity 8).
void add_build_up(xbase::table& t)
{
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("indicatief").as_string()) == "01000100" &&
            t.get("regelnr").as_number() == 0)
            t.set("hoeveelhd", xbase::value(8.0));
    const copied_row lines[] = {
        {"010001CC", 1, "A1", "P1", "W", 0, 10, 2}, {"010001CC", 1, "B2", "P1", "E", 0, 4, 3},
        {"010001CC", 1, "C99", "P1", "E", 0, 7, 4}, {"010001CC", 1, "H1", "P2", "E", 2, 6, 1},
        {"010001CC", 2, "A1", "P1", "W", 0, 10, 2},
    };
    for (const copied_row& r : lines)
        append_row(t, r);
}

class frmbestek_copy_buffer : public open_window_test
{
protected:
    // `_rawcopytemp` with the document table's fields and these rows, the first current.
    void make_buffer(tarnok::frmbestek& w, const std::vector<copied_row>& rows,
                     const char* jaarmaand = "")
    {
        xbase::session& s = app_->session();
        if (s.used("_rawcopytemp")) s.close("_rawcopytemp");
        const fs::path file = temp_ / "_rawcopytemp.dbf";
        xbase::table::create(file, table(w).fields());
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        xbase::table& b = s.open(file, "_rawcopytemp", ex);
        for (const copied_row& r : rows) {
            append_row(b, r);
            b.set("jaarmaand", xbase::value(std::string(jaarmaand)));
        }
        b.go_top();
        s.select(w.name());
    }
    // Each buffer row as "hoofdcode/regelnr price hvrvp", keyed by its `dummynr`.
    std::map<int, std::string> buffer_rows()
    {
        xbase::table& b = app_->session().select("_rawcopytemp");
        std::map<int, std::string> out;
        for (b.go_top(); !b.eof(); b.skip()) {
            std::string row = text::alltrim(b.get("hoofdcode").as_string()) + "/" +
                              std::to_string(int(b.get("regelnr").as_number())) + " " +
                              std::to_string(int(b.get("prijs").as_number()));
            if (b.has_field("hvrvp")) row += " " + std::to_string(int(b.get("hvrvp").as_number()));
            out[int(b.get("dummynr").as_number())] = row;
        }
        return out;
    }

    // The build-up lines the source's filter lets through; it hides them in this view.
    static int hidden_lines_shown(xbase::table& source)
    {
        const xbase::position_guard keep(source);
        int shown = 0;
        for (source.go_top(); !source.eof(); source.skip())
            shown += text::alltrim(source.get("indicatief").as_string()) == "010001CC";
        return shown;
    }

    recording_calc calc_;
};

TEST_F(frmbestek_copy_buffer,
       build_up_lines_take_bare_prices_and_parent_quantities_from_the_source)
{
    tarnok::frmbestek& w = open(add_build_up);
    w.set_calc(&calc_);
    // In the buffer's order after its tags. A1: a work package takes the item head's
    // quantity; B2 and C99 their package's; C99 keeps its own price; H1, an hourly-rate
    // line, its quantity look-up; X1 is not in the source.
    const std::map<int, std::string> plain = {{1, "A1/1 110 8"},  {2, "A1/2 1 0"},
                                              {3, "B2/1 104 30"}, {4, "C99/1 1 40"},
                                              {5, "X1/1 1 0"},    {6, "H1/1 106 6"}};
    struct buffer_case
    {
        const char* name;
        bool hvrtariefvast;
        bool levels;
        std::map<int, std::string> differs; // the rows that differ from `plain`
    };
    const buffer_case cases[] = {
        {"no levels", false, false, {}},
        {"hourly rates fixed", true, false, {{6, "H1/1 1 0"}}},
        {"layered estimate", false, true, {{1, "A1/1 110 20"}}},
    };
    xbase::table& source = table(w);
    for (const buffer_case& c : cases) {
        SCOPED_TRACE(c.name);
        app_->global->hvrtariefvast = c.hvrtariefvast;
        w.window_locals().level = c.levels;
        make_buffer(w, {{"010001CC", 1, "A1", "P1", "W"},
                        {"010001CC", 1, "B2"},
                        {"010001CC", 1, "C99"},
                        {"010001CC", 1, "H1", "P2", "E", 2},
                        {"010001CC", 1, "X1"},
                        {"010001CC", 2, "A1", "P1", "W"}});
        // The view without the calculation lines.
        w.window_locals().fold_calc = 0;
        w.scope(0);
        go_row(w, "21", "01", 1);
        ASSERT_EQ(hidden_lines_shown(source), 0);
        const long here = source.recno();
        calc_.checks.clear();

        w.checkkopiebuffer(w.name(), 2010);
        std::map<int, std::string> expected = plain;
        for (const auto& [n, row] : c.differs)
            expected[n] = row;
        EXPECT_EQ(buffer_rows(), expected);
        EXPECT_EQ(calc_.checks, std::vector<std::string>{"scan " + w.name()});
        EXPECT_EQ(app_->session().selected_alias(), "_rawcopytemp");
        xbase::table& b = app_->session().select("_rawcopytemp");
        for (b.go_top(); !b.eof(); b.skip())
            EXPECT_EQ(b.get("catversie").as_number(), 2010);
        EXPECT_EQ(source.recno(), here) << "the source's row stays";
        EXPECT_EQ(hidden_lines_shown(source), 0) << "its filter stays";
    }
    app_->global->hvrtariefvast = false;
    w.set_calc(nullptr);
}

TEST_F(frmbestek_copy_buffer, copied_items_keep_their_rows_and_take_the_catalogues_month)
{
    tarnok::frmbestek& w = open(add_build_up);
    w.set_calc(&calc_);
    struct month_case
    {
        const char* name;
        const char* jaarmaand; // the copied head's own month
        const char* expected;
    };
    const month_case cases[] = {
        {"an empty month comes from the catalogue", "", "201007"},
        {"a month of its own stays", "199901", "199901"},
    };
    for (const month_case& c : cases) {
        SCOPED_TRACE(c.name);
        make_buffer(w,
                    {{"01000100", 0, "711010"},
                     {"01000100", 1, "711010"},
                     {"010001CC", 1, "B2", "P1", "E", 0, 5},
                     {"010001CC", 1, "C99", "P1", "E", 0, 5},
                     {"010001CC", 1, "A1", "P1", "W", 0, 5}},
                    c.jaarmaand);
        w.checkkopiebuffer(w.name(), 2015);
        xbase::table& b = app_->session().select("_rawcopytemp");
        EXPECT_FALSE(b.has_field("hvrvp")) << "only a copy of build-up lines gets it";
        // Only the build-up line of its own price and no package: its bare tariff price.
        std::vector<std::string> rows;
        for (b.go_top(); !b.eof(); b.skip())
            rows.push_back(std::to_string(int(b.get("dummynr").as_number())) + " " +
                           text::alltrim(b.get("hoofdcode").as_string()) + " " +
                           std::to_string(int(b.get("prijs").as_number())) + " " +
                           std::to_string(int(b.get("catversie").as_number())));
        // Numbered in the order copied, read in the document order of the rebuilt tags.
        EXPECT_EQ(rows,
                  (std::vector<std::string>{"1 711010 1 2015", "2 711010 1 2015", "5 A1 5 2015",
                                            "3 B2 105 2015", "4 C99 5 2015"}));
        b.go_top();
        EXPECT_EQ(text::alltrim(b.get("jaarmaand").as_string()), c.expected);
        b.skip();
        EXPECT_EQ(text::alltrim(b.get("jaarmaand").as_string()), c.jaarmaand)
            << "only the item's head row";
    }
    w.set_calc(nullptr);
}

TEST_F(frmbestek_copy_buffer, without_a_buffer_nothing_changes)
{
    tarnok::frmbestek& w = open();
    w.set_calc(&calc_);
    go_row(w, "21", "01", 1);
    const long here = table(w).recno();
    w.checkkopiebuffer(w.name(), 2010);
    EXPECT_FALSE(app_->session().used("_rawcopytemp"));
    EXPECT_TRUE(calc_.checks.empty());
    EXPECT_EQ(table(w).recno(), here);
    w.set_calc(nullptr);
}

// With the window's own engine a copied line takes its source's document price without
// the list's surcharges, not its own price.
TEST_F(frmbestek_copy_buffer, the_engine_gives_the_source_tariff_price_without_surcharges)
{
    tarnok::frmbestek& w = open([](xbase::table& t) {
        add_build_up(t);
        t.append_blank();
        t.set("bestekdeel", xbase::value(std::string("80")));
        t.set("indicatief", xbase::value(std::string("B2")));
        t.set("versie_rb", xbase::value(std::string("0")));
        t.set("regelnr", xbase::value(1.0));
        t.set("prijs", xbase::value(12.0));
        t.set("hoeveelhd", xbase::value(12.0));
        t.set("perc1", xbase::value(10.0));
        t.set("code_aanw", xbase::value(std::string("1")));
    });
    make_buffer(w, {{"010001CC", 1, "B2", "P1", "E", 0, 4, 3}});
    w.checkkopiebuffer(w.name(), 2010);
    const auto rows = buffer_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->second.rfind("B2/1 12 ", 0), 0u) << rows.begin()->second;
}

} // namespace
