// A bill in a workbook opened through "Bestand" › "Openen..." in the shipped program and
// judged from the X server: an .xlsx in the export's bill layout opens as a new document
// "NIEUW: <stem>" with its heading and items in the grid; hostile ones are refused.

#include "menu_open.h"
#include "refused_open.h"

#include "platform/office/xlsx_writer.h"
#include "tests/platform/office/named_workbook.h"

#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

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
    const QImage base = x_screen::settled();
    ASSERT_TRUE(open_through_menu(p, bill));
    EXPECT_TRUE(eventually(
        [&] { return p.main_title().contains("NIEUW: Wegvak", Qt::CaseInsensitive); }, 60000))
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

// The largest process memory so far (VmHWM), in megabytes; -1 when it cannot be read.
long peak_mb(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return -1;
}

// Workbooks of a few hundred kilobytes that a reader could grow to gigabytes: one cell at
// the sheet's last place, XFD1048576, which ended the program; 2.9 million cells all at A1,
// which took 2.27 GB. Each is refused with the message and the program goes on.
TEST_F(workbook_bills_road, a_hostile_workbook_is_refused_within_bounded_memory)
{
    struct hostile
    {
        const char* why;
        std::string stem;
        std::function<bool(const fs::path&)> make;
    };
    const hostile cases[] = {
        {"a far cell", "Ver",
         [](const fs::path& f) {
             office::xlsx_writer w;
             w.text(0, 0, "postnr");
             w.number(1048575, 16383, 1);
             return w.save(f);
         }},
        {"2.9 million cells at A1", "Dicht",
         [](const fs::path& f) {
             std::string row = "<row r=\"1\">";
             for (int i = 0; i < 2900000; ++i)
                 row += "<c r=\"A1\"><v>1</v></c>";
             office_test::workbook_parts w;
             w.sheets.push_back({"Blad1", row + "</row>", {}});
             return office_test::write_workbook(f, w);
         }},
    };
    // The sanitizers hold freed memory back (256 MB by default) for as long as the timing
    // of the threads decides, so the peak would measure that and not the open: held small.
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "quarantine_size_mb=16");
    const auto restore = qScopeGuard([&] { qputenv("ASAN_OPTIONS", asan); });
    for (const hostile& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path bill = work_ / (c.stem + ".xlsx");
        ASSERT_TRUE(c.make(bill));
        real_program p(root_ / "run");
        ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work_));
        // The start may still be growing after the first paint: measured once it has settled.
        long before = peak_mb(p.pid());
        for (int still = 0, tries = 0; still < 4 && tries < 60; ++tries) {
            QThread::msleep(250);
            const long now = peak_mb(p.pid());
            still = now == before ? still + 1 : 0;
            before = now;
        }
        ASSERT_TRUE(open_through_menu(p, bill));
        // Two million cells are read before the bound refuses them: slow in the sanitizers'
        // tree on a loaded machine.
        ASSERT_TRUE(p.window_shown("Openen", 120000)) << "no message";
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            x_screen::settled().save(QString(folder) + "/workbook-" +
                                     QString::fromStdString(c.stem) + ".png");
        // The sanitizers' tree starts far above a plain build: the open itself is bounded.
        const long peak = peak_mb(p.pid());
        EXPECT_GT(before, 0);
        EXPECT_LT(peak - before, 300)
            << "peak " << peak << " MB, " << before << " MB before the open";
        x_screen::press({"Return"});
        EXPECT_FALSE(eventually([&] { return p.main_title().contains("NIEUW"); }, 3000))
            << p.main_title().toStdString();
        p.menu_item(0, -1); // "Afsluiten", the program still going
        EXPECT_EQ(p.exit_code(), 0);
    }
}

} // namespace
