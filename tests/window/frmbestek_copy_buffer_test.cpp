// The copy buffer completed for a paste from a document window: the figures its build-up
// lines take from the source, its running number, catalogue year and item months, worked
// out by the window's own engine on the sample's master data: T100 45.00 an hour, T200
// 95.00 with 5 % (99.75), W100 a package of 0.05 hour of each.
#include "../grid/exchange_document.h"
#include "clipboard_window_fixture.h"
#include "tree_entry_drop.h"
#include "typed_cell.h"

#include "app/settings/rawglobals.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "window/selection/line_selection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace window_test;

std::string cents(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

class frmbestek_copy_buffer : public clipboard_window_test
{
protected:
    void SetUp() override
    {
        clipboard_window_test::SetUp();
        open_program_master_data();
        installed();
    }
    // The installation's ini: the document's tariff list keeps a tariff's price without its
    // surcharge and the surcharge beside it, with `calc` more of its section calc; `options`
    // the user's options. The window's engine takes them when it is made.
    void installed(const std::string& calc = {},
                   const std::vector<std::pair<std::string, xbase::value>>& options = {})
    {
        start_with_settings(
            {.options = options, .ini = "[calc]\ngeenkeuzeopslagpercentagemeenemen=1\n" + calc});
    }

    // The source: item 010001 of 8 cubic metres. The catalogue gives it its unit; the
    // quantity of a sub-item is typed in the estimate, the bestek locks it.
    tarnok::frmbestek& open_source()
    {
        return prepared(open({}, new_bestek_template, next_source()));
    }
    // The same item in the client's bestek of the 2010 catalogue read in, its unit from the
    // file, with the release information `version` (the elements of "versie.informatie",
    // none without): the reader keeps the month on the item's head row alone.
    tarnok::frmbestek& open_received_source(const std::string& version)
    {
        std::string item =
            "<dl22.bpost.6cijfer.0><dl22.bpost.nr6.0>010001</dl22.bpost.nr6.0><dl22.hoofdcode>"
            "<werkcategorie.nr>71</werkcategorie.nr><subwerkcategorie.nr>10"
            "</subwerkcategorie.nr><hoofdcode.volgnr>10</hoofdcode.volgnr></dl22.hoofdcode>"
            "<romptekst>Ontgraven van proefgrond</romptekst><dl22.eenheid.res.verpl "
            "eenheidwijzigbaar=\"nee\">m3</dl22.eenheid.res.verpl><dl22.hoev.res.verpl "
            "kenmerk=\"V\">0</dl22.hoev.res.verpl>";
        if (!version.empty()) item += "<versie.informatie>" + version + "</versie.informatie>";
        item += "<hoofdcode.hoofdtekst><alinea.hoofdcode>Ontgraven van grond in den droge"
                "</alinea.hoofdcode></hoofdcode.hoofdtekst></dl22.bpost.6cijfer.0>";
        const std::string body = "<dl2.compleet><dl22.compleet><dl22.vsub.compleet>"
                                 "<dl22.resultaatsverpl>" +
                                 item +
                                 "</dl22.resultaatsverpl></dl22.vsub.compleet></dl22.compleet>"
                                 "</dl2.compleet>";
        return prepared(open_received(next_source(), [&body](const fs::path& bst) {
            read_exchange_document_as(
                bst, exchange_file("raw.bestek", "raw.contractinfo", body, "2010-01", "1.5"),
                "rsx");
        }));
    }
    std::string next_source() { return "bron" + std::to_string(++opened_); }
    tarnok::frmbestek& prepared(tarnok::frmbestek& w)
    {
        const long item = recno_of(w, "23", "01000100", 1);
        into_estimate(w, "postnr;posttekst;posthoeveelheid;");
        // The next line lays its columns out afresh.
        w.grid_sheet()->bestekdeel = "xx";
        type_in_cell(w, app_->session(), item, "posthoeveelheid", "8");
        w.mychangefoldmode("BSTK");
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(item);
        EXPECT_EQ(text::alltrim(t.get("eenheid").as_string()), "m3");
        EXPECT_EQ(t.get("hoeveelhd").as_number(), 8);
        return w;
    }
    // An element (level "01") or a tariff (level "00") of the sample's set 0 dropped from
    // the explorer's tree on the item's text row.
    void drop_entry(tarnok::frmbestek& w, const std::string& number, const std::string& level)
    {
        go_row(w, "23", "01000100", 1);
        drop_tree_entry(w, app_->global.get(), number, level,
                        y_of(w, recno_of(w, "23", "01000100", 1)));
    }
    // The record of the item's build-up line of this main code and package; 0 without one.
    long line_of(tarnok::frmbestek& w, const std::string& main, const std::string& package)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "010001CC" &&
                text::alltrim(t.get("hoofdcode").as_string()) == main &&
                text::alltrim(t.get("wpakket").as_string()) == package)
                return t.recno();
        return 0;
    }
    // The group at the record selected as a user selects it: the build-up lines shown
    // (View > Onderbouwingen), the line clicked with Ctrl held.
    void select_at(tarnok::frmbestek& w, long rec)
    {
        ASSERT_GT(rec, 0);
        if (w.window_locals().fold_calc == 0) w.mychangeview("tarieven");
        ASSERT_EQ(w.window_locals().fold_calc, 1);
        show_row(w, rec);
        click_view(w, left_of(w, w.grid_sheet()->tekstkolom) + 10, y_of(w, rec),
                   Qt::ControlModifier);
        ASSERT_TRUE(table(w).get("selected").as_logical());
    }
    // The group at the record selected too, and the selection copied.
    void copy_at(tarnok::frmbestek& w, long rec)
    {
        select_at(w, rec);
        w.copy("C");
        ASSERT_TRUE(app_->session().used("_rawcopytemp"));
    }
    // The line's tariff quantity typed in the calculation sheet's column.
    void hourly_rate(tarnok::frmbestek& w, long rec, const std::string& typed)
    {
        ASSERT_GT(rec, 0);
        into_estimate(w, "postnr;posttekst;posthvrtarief;");
        // The next line lays its columns out afresh.
        w.grid_sheet()->bestekdeel = "xx";
        show_row(w, rec);
        enter(w, "posthvrtarief", typed);
        w.mychangefoldmode("BSTK");
    }
    double table_price(tarnok::frmbestek& w, long rec)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(rec);
        return t.get("prijs").as_number();
    }
    // Each buffer row as "main/package price quantity-from-the-source", keyed by its
    // `dummynr`; a work package's main code is its package. A tariff taken along, which
    // comes after the numbering, as "80 number price surcharge", keyed from 100 on.
    std::map<int, std::string> buffer_rows()
    {
        xbase::table& b = app_->session().select("_rawcopytemp");
        std::map<int, std::string> out;
        int along = 100;
        for (b.go_top(); !b.eof(); b.skip()) {
            if (text::alltrim(b.get("bestekdeel").as_string()) == "80") {
                out[along++] = "80 " + text::alltrim(b.get("indicatief").as_string()) + " " +
                               cents(b.get("prijs").as_number()) + " " +
                               cents(b.get("perc1").as_number());
                continue;
            }
            std::string row = text::alltrim(b.get("hoofdcode").as_string()) + "/" +
                              text::alltrim(b.get("wpakket").as_string()) + " " +
                              cents(b.get("prijs").as_number());
            if (b.has_field("hvrvp")) row += " " + cents(b.get("hvrvp").as_number());
            out[int(b.get("dummynr").as_number())] = row;
        }
        return out;
    }
};

// Item 010001 of 8 m3 built up from the explorer: package W100 (T100 and T200 at 0.05
// hour a cubic metre: 0.40 hour each), and T200 alone as an hourly-rate line (2 hours
// typed in the sheet). Copied, the package and its lines take the item's quantity, the
// hourly-rate line its quantity look-up; every line the source's price without the
// surcharge its tariff list keeps: T200 95.00, not the 99.75 of its lines.
TEST_F(frmbestek_copy_buffer,
       build_up_lines_take_bare_prices_and_parent_quantities_from_the_source)
{
    struct buffer_case
    {
        const char* name;
        bool hvrtariefvast;
        bool kopierenmetopslag;              // the tariffs come along with their surcharges
        std::map<int, std::string> expected; // in the buffer's order after its tags
    };
    const buffer_case cases[] = {
        {"hourly rates follow",
         false,
         false,
         {{1, "T200/ 95.00 8.00"},
          {2, "/W100 0.00 8.00"},
          {3, "T100/W100 45.00 8.00"},
          {4, "T200/W100 95.00 8.00"}}},
        // The hourly-rate line keeps no quantity of the source.
        {"hourly rates fixed",
         true,
         false,
         {{1, "T200/ 95.00 0.00"},
          {2, "/W100 0.00 8.00"},
          {3, "T100/W100 45.00 8.00"},
          {4, "T200/W100 95.00 8.00"}}},
        // The source's tariffs come along with their surcharge instead of setting the
        // lines' prices; the lines keep the price without it.
        {"tariffs along",
         false,
         true,
         {{1, "T200/ 95.00 8.00"},
          {2, "/W100 0.00 8.00"},
          {3, "T100/W100 45.00 8.00"},
          {4, "T200/W100 95.00 8.00"},
          {100, "80 T100 45.00 0.00"},
          {101, "80 T200 95.00 5.00"}}},
    };
    for (const buffer_case& c : cases) {
        SCOPED_TRACE(c.name);
        installed(c.hvrtariefvast ? "hvrtariefvast=1\n" : "",
                  {{"kopierenmetopslag", xbase::value(c.kopierenmetopslag)}});
        tarnok::frmbestek& w = open_source();
        drop_entry(w, "W100", "01");
        drop_entry(w, "T200", "00");
        hourly_rate(w, line_of(w, "T200", ""), "2");
        xbase::table& source = table(w);
        const long here = source.recno();
        select_at(w, line_of(w, "", "W100"));
        copy_at(w, line_of(w, "T200", ""));
        EXPECT_EQ(buffer_rows(), c.expected);
        xbase::table& b = app_->session().select("_rawcopytemp");
        for (b.go_top(); !b.eof(); b.skip()) {
            if (text::alltrim(b.get("bestekdeel").as_string()) == "23") {
                EXPECT_EQ(b.get("catversie").as_number(), 2015);
            }
        }
        EXPECT_EQ(source.recno(), here) << "the source's row stays";
        close_all();
    }
}

// A copied item keeps its rows; its head takes the catalogue's month when it has none of
// its own, and its build-up lines (not the package) the source's prices without
// surcharges.
TEST_F(frmbestek_copy_buffer, copied_items_keep_their_rows_and_take_the_catalogues_month)
{
    struct month_case
    {
        const char* name;
        std::string version; // the release information of the client's item
        const char* expected;
    };
    const month_case cases[] = {
        {"an empty month comes from the catalogue", "", "201007"},
        {"a month of its own stays",
         "<versie.datum>1999-01-01</versie.datum><versie.status>verplicht</versie.status>"
         "<versie.jaarversie>1999-01</versie.jaarversie><versie.laatste.mutatie>1999-01-01"
         "</versie.laatste.mutatie>",
         "199901"},
    };
    for (const month_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The months as an item of another party's exchange file carries them, on its head
        // row alone or nowhere: the catalogue insertion writes the catalogue's on every row.
        tarnok::frmbestek& w = open_received_source(c.version);
        drop_entry(w, "W100", "01");
        drop_entry(w, "T200", "00");
        copy_at(w, recno_of(w, "23", "01000100", 0));
        xbase::table& b = app_->session().select("_rawcopytemp");
        EXPECT_FALSE(b.has_field("hvrvp")) << "only a copy of build-up lines gets it";
        std::vector<std::string> rows;
        for (b.go_top(); !b.eof(); b.skip())
            rows.push_back(std::to_string(int(b.get("dummynr").as_number())) + " " +
                           text::alltrim(b.get("hoofdcode").as_string()) + "/" +
                           text::alltrim(b.get("wpakket").as_string()) + " " +
                           cents(b.get("prijs").as_number()) + " " +
                           std::to_string(int(b.get("catversie").as_number())));
        // Numbered in the order copied, the document's physical order, read in the key
        // order of the rebuilt tags. The first drop shows the build-up and so lays the
        // item's filler again after the package; the tariff dropped next lands after it.
        EXPECT_EQ(rows, (std::vector<std::string>{
                            "1 711010/ 0.00 2010", "2 711010/ 0.00 2010", "7 T200/ 95.00 2010",
                            "3 /W100 0.00 2010", "4 T100/W100 45.00 2010",
                            "5 T200/W100 95.00 2010", "6 ZZZZZZ/ 0.00 2010"}));
        b.go_top();
        EXPECT_EQ(text::alltrim(b.get("jaarmaand").as_string()), c.expected);
        b.skip();
        EXPECT_EQ(text::alltrim(b.get("jaarmaand").as_string()), "") << "only the item's head row";
        close_all();
    }
}

TEST_F(frmbestek_copy_buffer, without_a_buffer_nothing_changes)
{
    tarnok::frmbestek& w = open_source();
    drop_entry(w, "T200", "00");
    go_row(w, "21", "01000000", 1);
    const long here = table(w).recno();
    const std::string before = cents(table_price(w, line_of(w, "T200", "")));
    w.checkkopiebuffer(w.name(), 2010);
    EXPECT_FALSE(app_->session().used("_rawcopytemp"));
    EXPECT_EQ(table(w).recno(), here);
    EXPECT_EQ(cents(table_price(w, line_of(w, "T200", ""))), before);
}

// A lone tariff line copied takes its source's tariff price without the surcharges of the
// document's tariff list, whatever price the line itself carries.
TEST_F(frmbestek_copy_buffer, the_engine_gives_the_source_tariff_price_without_surcharges)
{
    tarnok::frmbestek& w = open_source();
    drop_entry(w, "T200", "00");
    EXPECT_EQ(cents(table_price(w, line_of(w, "T200", ""))), "99.75");
    copy_at(w, line_of(w, "T200", ""));
    const auto rows = buffer_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->second.rfind("T200/ 95.00 ", 0), 0u) << rows.begin()->second;
}

} // namespace
