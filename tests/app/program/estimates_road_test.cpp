// Other packages' estimates opened through "Bestand" › "Openen..." in the shipped program
// and judged from the X server: a Hesper table shows as a new estimate with its items and
// build-up, and saved it holds the source's items, quantities and amounts, each line under
// its own item; a GWB file, whose component this machine lacks, gets the message and opens
// nothing.

#include "menu_open.h"
#include "real_program.h"
#include "refused_open.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "platform/text/strings.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xbase::value;

const QRect document_area(10, 130, 1000, 440);

// A row of the table Hesper writes: level, the row it hangs under, its own number, code,
// main code ("X" a work package), description, unit, quantity, total and price.
struct hesper_row
{
    double level, parent, number;
    const char* code;
    const char* main;
    const char* text;
    const char* unit;
    double quantity, total, price;
};

// Three items of two build-up rows each, a work package among them: another package's file,
// so its rows are laid out here.
const std::vector<hesper_row> hesper_rows{
    {0, 0, 1, "1", "", "Ontgraven sleuf", "m3", 30, 900, 0},
    {1, 1, 2, "K1", "", "Graafmachine", "u", 10, 600, 60},
    {1, 1, 3, "A1", "", "Grondwerker", "u", 10, 300, 30},
    {0, 0, 4, "2", "", "Aanvullen sleuf", "m3", 30, 450, 0},
    {1, 4, 5, "WP", "X", "Pakket aanvullen", "m3", 30, 450, 0},
    {2, 5, 6, "Z1", "", "Zand", "m3", 30, 450, 15},
    {0, 0, 7, "3", "", "Bestrating herstellen", "m2", 20, 400, 0},
    {1, 7, 8, "S1", "", "Straatmaker", "u", 8, 320, 40},
    {1, 7, 9, "S2", "", "Stenen", "st", 20, 80, 4},
    {0, 0, 10, "", "", "Algemene kosten", "", 1, 100, 0},
};

void write_hesper(const fs::path& file)
{
    xbase::table::create(file, xbase::parse_field_list(
                                   "b_nivon N(2); b_vlgn1 N(6); b_vlgn2 N(6); b_bgkd2 C(20); "
                                   "b_hfdkd C(10); b_omsch C(60); b_eenhd C(6); b_hoeve N(12,3); "
                                   "b_totrg N(14,2); b_prijs N(12,3)"));
    xbase::session s;
    xbase::table& t = s.open(file, "dcr", {.mode = xbase::open_mode::exclusive});
    for (const hesper_row& r : hesper_rows) {
        t.append_blank();
        const std::vector<value> fields{r.level, r.parent, r.number,   r.code,  r.main,
                                        r.text,  r.unit,   r.quantity, r.total, r.price};
        for (std::size_t i = 0; i < fields.size(); ++i)
            t.set(static_cast<int>(i), fields[i]);
    }
}

// The item (level 0) that the source row `r` belongs to.
const hesper_row& item_of(const hesper_row& r)
{
    const hesper_row* at = &r;
    while (at->level > 0)
        at = &*std::find_if(hesper_rows.begin(), hesper_rows.end(),
                            [&](const hesper_row& p) { return p.number == at->parent; });
    return *at;
}

// A row of part "23" of a saved document: an item (its head row, with the text of its
// first text row) or a build-up line, with the number of the item it belongs to.
struct saved_row
{
    bool item = false;
    std::string number, text;
    double quantity = 0, price = 0, total = 0;
};

std::vector<saved_row> saved_rows(const fs::path& document)
{
    xbase::session s;
    xbase::table& t = s.open(table_of(document), "doc", {});
    std::vector<saved_row> out;
    std::size_t head = 0; // 1 + the index of the item whose text rows follow
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string key = text::rtrim(t.get("indicatief").as_string());
        if (t.deleted() || text::alltrim(t.get("bestekdeel").as_string()) != "23" ||
            key.size() != 8)
            continue;
        const std::string position = text::right(key, 2);
        const double line = t.get("regelnr").as_number();
        const std::string words = text::rtrim(t.get("tekst").as_string()) + " " +
                                  text::rtrim(t.get("tekstrtf").as_string());
        if (position == "00" && line == 0) {
            out.push_back({true, text::left(key, 6), words, t.get("hoeveelhd").as_number(),
                           t.get("prijs").as_number(), t.get("calcbedrag").as_number()});
            head = out.size();
        } else if (position == "00" && line == 1 && head) {
            out[head - 1].text += " " + words;
        } else if (position == "CC") {
            out.push_back({false, text::left(key, 6), words, t.get("hoeveelhd").as_number(),
                           t.get("prijs").as_number(), 0});
            head = 0;
        }
    }
    return out;
}

class estimates_road : public road_folders
{
};

TEST_F(estimates_road, a_hesper_estimate_shows_as_a_new_estimate)
{
    const fs::path dcr = work_ / "sleuf.dcr";
    write_hesper(dcr);
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work_));
    const QImage base = x_screen::settled();

    ASSERT_TRUE(open_through_menu(p, dcr));
    EXPECT_TRUE(eventually([&] { return p.main_title().contains("NIEUW: sleuf"); }, 60000))
        << p.main_title().toStdString();
    screen_judge::document_view v;
    EXPECT_TRUE(eventually([&] {
        v = screen_judge::judge(base, x_screen::settled());
        return v.header.height() >= 10 && v.text_lines >= 10;
    })) << "header "
        << v.header.height() << ", text lines " << v.text_lines;
    const QImage opened = x_screen::settled();
    // The calculation view, by its toolbar button (the green "C").
    x_screen::click(680, 38);
    QImage calc;
    EXPECT_TRUE(eventually([&] {
        calc = x_screen::settled();
        return screen_judge::changed_share(opened, calc, document_area) > 0.05;
    })) << "the calculation view did not show";
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS")) {
        opened.save(QString(folder) + "/hesper-open.png");
        calc.save(QString(folder) + "/hesper-calc.png");
    }
    // Four items and seven build-up lines in the view's lines.
    const screen_judge::document_view c = screen_judge::judge(base, calc);
    EXPECT_GE(c.text_lines, 11) << "items and build-up not shown";
    // With their descriptions: eleven rows of text where the items alone have four (close
    // rows may read as one band).
    EXPECT_GE(screen_judge::text_bands(calc, QRect(290, 150, 330, 235)).size(), 8u)
        << "descriptions missing";
    // Saved as a document of the program's own, the estimate holds the source's items with
    // their quantities and totals, and its build-up lines with their quantities and prices.
    p.menu_item(0, 4); // "Opslaan als..."
    ASSERT_TRUE(p.window_shown("Bestek opslaan als")) << "no save dialog";
    p.answer_file_dialog("Bestek opslaan als", work_ / "sleuf.bst");
    ASSERT_TRUE(eventually([&] { return fs::exists(work_ / "sleuf.bst"); })) << "not saved";
    p.menu_item(0, -1); // "Afsluiten"
    p.decline_save_question(3000);
    EXPECT_EQ(p.exit_code(), 0);

    // Each coded item of the source with its quantity and total, the uncoded cost row as the
    // general costs' tail item of its total; each priced line (a package writes none of its
    // own) with its quantity and price, under its own item.
    const std::vector<saved_row> saved = saved_rows(work_ / "sleuf.bst");
    const auto saved_item = [&](const hesper_row& r) {
        return std::find_if(saved.begin(), saved.end(), [&](const saved_row& s) {
            return s.item && s.text.find(r.text) != std::string::npos;
        });
    };
    for (const hesper_row& r : hesper_rows) {
        SCOPED_TRACE(r.text);
        if (!*r.code) {
            const auto found = saved_item(r);
            ASSERT_NE(found, saved.end()) << "not in the saved estimate";
            EXPECT_EQ(found->number, "939990");
            EXPECT_DOUBLE_EQ(found->total, r.total);
            // The reader keeps the source's quantity 1; the open's upgrade gives an item in
            // euro outside the provisional sums quantity 0 and price 1.
            EXPECT_DOUBLE_EQ(found->quantity, 0);
            EXPECT_DOUBLE_EQ(found->price, 1);
            continue;
        }
        if (std::string(r.main) == "X") continue;
        if (r.level == 0) {
            const auto found = saved_item(r);
            ASSERT_NE(found, saved.end()) << "not in the saved estimate";
            EXPECT_DOUBLE_EQ(found->quantity, r.quantity);
            EXPECT_DOUBLE_EQ(found->total, r.total);
            continue;
        }
        const auto item = saved_item(item_of(r));
        ASSERT_NE(item, saved.end()) << "its item is not in the saved estimate";
        const auto found = std::find_if(saved.begin(), saved.end(), [&](const saved_row& s) {
            return !s.item && s.number == item->number && s.text.find(r.text) != std::string::npos;
        });
        ASSERT_NE(found, saved.end()) << "not among the lines of " << item_of(r).text;
        EXPECT_DOUBLE_EQ(found->quantity, r.quantity);
        EXPECT_DOUBLE_EQ(found->price, r.price);
    }
}

TEST_F(estimates_road, a_gwb_file_gets_the_message_and_opens_nothing)
{
    const fs::path gwb = work_ / "boot.gwb";
    std::ofstream(gwb, std::ios::binary) << "GWB";
    expect_open_refused(gwb, root_, work_, "gwb-message.png");
}

} // namespace
