// A bill in a workbook opened through "Bestand" › "Openen..." in the shipped program and
// judged from the X server: an .xlsx in the export's bill layout opens as a new document
// "NIEUW: <stem>" with its heading and items in the grid.

#include "menu_open.h"
#include "refused_open.h"

#include "platform/office/xlsx_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class workbook_bills_road : public road_folders
{
};

TEST_F(workbook_bills_road, an_xlsx_bill_opens_as_a_new_document_with_its_items)
{
    office::xlsx_writer w;
    const char* heading[] = {"postnr", "romptekst", "eenheid", "hoeveelhd", "code_hvh", "prijs"};
    for (int c = 0; c < 6; ++c)
        w.text(0, c, heading[c]);
    w.text(1, 0, "1");
    w.text(1, 1, "Grondwerk");
    const struct
    {
        const char *item, *text, *unit;
        double quantity, price;
    } items[] = {{"100010", "Ontgraven", "m3", 120, 4.5},
                 {"100020", "Aanvullen", "m3", 80, 3.25},
                 {"100030", "Afvoeren", "m3", 40, 7}};
    int r = 2;
    for (const auto& i : items) {
        w.text(r, 0, i.item);
        w.text(r, 1, i.text);
        w.text(r, 2, i.unit);
        w.number(r, 3, i.quantity);
        w.text(r, 4, "v");
        w.number(r++, 5, i.price);
    }
    const fs::path bill = work_ / "Wegvak.xlsx";
    ASSERT_TRUE(w.save(bill));

    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work_));
    const QImage base = painted_screen();
    ASSERT_FALSE(base.isNull()) << "no painted window";
    ASSERT_TRUE(open_through_menu(p, bill));
    EXPECT_TRUE(eventually(
        [&] { return p.main_title().contains("NIEUW: Wegvak", Qt::CaseInsensitive); }, 30000))
        << p.main_title().toStdString();
    screen_judge::document_view v;
    EXPECT_TRUE(eventually([&] {
        v = screen_judge::judge(base, x_screen::settled());
        return v.header.height() >= 10 && v.text_lines >= 4 && v.vertical_rules >= 4;
    })) << "header "
        << v.header.height() << ", text lines " << v.text_lines << ", the items' grid rules "
        << v.vertical_rules;
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        x_screen::settled().save(QString(folder) + "/workbook-bill-open.png");
    p.menu_item(0, -1); // "Afsluiten"
    p.decline_save_question(5000);
    EXPECT_EQ(p.exit_code(), 0);
}

} // namespace
