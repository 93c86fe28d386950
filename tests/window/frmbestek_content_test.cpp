// The window's `bestek` member: its deficode and filler-row commands work on the open
// document and the catalogue of its year, undoably where they change a choice.
#include "open_window_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_content : public open_window_test
{
protected:
    tarnok::frmbestek& open_with_item()
    {
        return open([](xbase::table& t) {
            auto row = [&t](const char* ind, double line, const char* content, const char* text) {
                t.append_blank();
                t.set("bestekdeel", xbase::value(std::string("23")));
                t.set("indicatief", xbase::value(std::string(ind)));
                t.set("regelnr", xbase::value(line));
                t.set("hoofdcode", xbase::value(std::string("711010")));
                t.set("defi_inh", xbase::value(std::string(content)));
                t.set("tekstrtf", xbase::value(std::string(text)));
                t.set("aard_regel", xbase::value(std::string("0")));
            };
            row("22001000", 0, "", "Ontgraven");
            row("22001000", 1, "", "Ontgraven van grond");
            row("22001010", 1, "02", "grondsoort: zand");
        });
    }
    // Part-23 rows of item 220010 as "key content defisel".
    std::vector<std::string> item_rows(tarnok::frmbestek& w)
    {
        std::vector<std::string> out;
        xbase::table& t = table(w);
        xbase::position_guard keep(t);
        t.clear_filter(); // the view hides the filler rows
        t.set_order(tarnok::document::tag_zp1);
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("indicatief").as_string().starts_with("220010"))
                out.push_back(text::alltrim(t.get("indicatief").as_string()) + " " +
                              text::alltrim(t.get("defi_inh").as_string()) + " " +
                              std::to_string(int(t.get("defisel").as_number())));
        return out;
    }
};

TEST_F(frmbestek_content, the_deficode_commands_show_and_hide_the_current_items_choices)
{
    tarnok::frmbestek& w = open_with_item();
    go_row(w, "23", "22001000", 1);
    w.member("bestek")->run("adddeficodes('x')");
    EXPECT_EQ(item_rows(w),
              (std::vector<std::string>{"22001000  1", "22001000  1", "22001010 01 2",
                                        "22001010 02 1", "22001010 09 2", "22001020 01 2",
                                        "22001020 02 2", "22001020 09 2", "220010ZZ  0"}));
    w.member("bestek")->run("postklappen");
    EXPECT_EQ(item_rows(w), (std::vector<std::string>{"22001000  0", "22001000  0",
                                                      "22001010 02 0", "220010ZZ  0"}));
}

TEST_F(frmbestek_content, the_filler_rows_are_made_once_per_head_row)
{
    tarnok::frmbestek& w = open_with_item();
    w.member("bestek")->run("legeregelsinvoegen");
    w.member("bestek")->run("legeregelsinvoegen");
    EXPECT_EQ(item_rows(w), (std::vector<std::string>{"22001000  0", "22001000  0",
                                                      "22001010 02 0", "220010ZZ  0"}));
}

} // namespace
