// Hostile .xlsx workbooks of a few kilobytes, made here with libzip: each is read in a child
// process under a memory bound and refused with the reader's message, the resident memory
// the read adds small.
#include "platform/office/workbook_reader.h"

#include "tests/bounded_child.h"
#include "tests/platform/office/named_workbook.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

constexpr long peak_limit_kb = 300 * 1024;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's unoptimised build reads some three times slower.
constexpr std::chrono::seconds time_limit{15};
#else
constexpr std::chrono::seconds time_limit{5};
#endif

std::string sheet_with(const std::string& reference)
{
    return "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"" +
           reference.substr(reference.find_first_of("0123456789")) + "\"><c r=\"" + reference +
           "\"><v>2</v></c></row>";
}

office_test::workbook_parts one_sheet(const std::string& rows)
{
    office_test::workbook_parts w;
    w.sheets.push_back({"Blad1", rows, {}});
    return w;
}

// A member made by libzip from a callback, so that 1.5 GiB of text never sits in memory.
bool write_with_huge_strings(const fs::path& file, zip_uint64_t size)
{
    auto members = office_test::members_of(one_sheet(sheet_with("B2")));
    int e = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    if (!za) return false;
    for (const auto& [name, data] : members)
        if (name != "xl/sharedStrings.xml")
            zip_file_add(za, name.c_str(), zip_source_buffer(za, data.data(), data.size(), 0), 0);
    struct state
    {
        zip_uint64_t size = 0, done = 0;
        zip_error_t error{};
    };
    static state s;
    s.size = size;
    s.done = 0;
    zip_error_init(&s.error);
    const auto produce = [](void*, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            s.done = 0;
            return zip_int64_t(0);
        case ZIP_SOURCE_READ: {
            const zip_uint64_t n = std::min(len, s.size - s.done);
            std::memset(data, 'a', n);
            if (s.done == 0 && n >= 12) std::memcpy(data, "<sst><si><t>", 12);
            s.done += n;
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_CLOSE:
            return zip_int64_t(0);
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            return zip_int64_t(sizeof(zip_stat_t));
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&s.error, data, len);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return zip_int64_t(0);
        }
    };
    zip_source_t* src = zip_source_function(za, produce, nullptr);
    const zip_int64_t i = zip_file_add(za, "xl/sharedStrings.xml", src, 0);
    if (i < 0) return zip_discard(za), false;
    zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_DEFLATE, 9);
    return zip_close(za) == 0;
}

// A workbook whose one member is replaced by `data`.
bool write_with_member(const fs::path& file, const office_test::workbook_parts& w,
                       const std::string& name, const std::string& data)
{
    auto members = office_test::members_of(w);
    for (auto& [n, d] : members)
        if (n == name) d = data;
    return office_test::write_members(file, members);
}

// `count` shared strings of one letter: a small file whose strings a tree of nodes would
// make gigabytes of.
bool write_with_many_strings(const fs::path& file, std::size_t count)
{
    std::string sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    sst.reserve(count * 17 + 100);
    for (std::size_t i = 0; i < count; ++i)
        sst += "<si><t>a</t></si>";
    sst += "</sst>";
    office_test::workbook_parts w =
        one_sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>");
    w.shared = {"a"};
    return write_with_member(file, w, "xl/sharedStrings.xml", sst);
}

// `rows` rows of `columns` numbers, every cell with its reference, as Excel writes them.
std::string numbers(std::size_t rows, std::size_t columns)
{
    std::string xml;
    xml.reserve(rows * columns * 28);
    for (std::size_t r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        xml += "<row r=\"" + n + "\">";
        for (std::size_t c = 0; c < columns; ++c) {
            std::string column;
            for (std::size_t k = c + 1; k > 0; k = (k - 1) / 26)
                column.insert(column.begin(), char('A' + (k - 1) % 26));
            xml += "<c r=\"" + column + n + "\"><v>" + std::to_string((r * 7 + c) % 1000) +
                   "</v></c>";
        }
        xml += "</row>";
    }
    return xml;
}

struct outcome
{
    std::string error; // the reader's message, "gelezen <rows>x<columns>", or what went wrong
    long peak_kb = 0;  // resident memory the read added at its peak
    std::chrono::milliseconds took{0};
};

// Reads `file` in a child bounded to 1 GiB and returns its message and the resident memory
// the read added at its peak (the child starts with what the test program holds).
outcome read_in_child(const fs::path& file)
{
    const bounded_child::outcome o = bounded_child::run([&] {
        std::string error;
        const auto sheet = office::read_first_sheet(file, &error);
        if (!sheet) return error;
        return "gelezen " + std::to_string(sheet->rows.size()) + "x" +
               std::to_string(sheet->rows.empty() ? 0 : sheet->rows[0].size());
    });
    return {o.answer, o.peak_kb, o.took};
}

} // namespace

TEST(xlsx_reader, hostile_workbooks_are_refused_within_bounded_memory)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    struct hostile
    {
        const char* why;
        std::function<bool(const fs::path&)> make;
        std::string read = {}; // "gelezen <rows>x<columns>" for one that reads; else refused
    };
    const hostile cases[] = {
        {"the sheet's last cell spans a sheet of 17 billion cells",
         [](const fs::path& f) {
             return office_test::write_workbook(f, one_sheet(sheet_with("XFD1048576")));
         }},
        {"a column past XFD",
         [](const fs::path& f) {
             return office_test::write_workbook(f, one_sheet(sheet_with("AAAAAA1")));
         }},
        {"a column whose number overflows",
         [](const fs::path& f) {
             return office_test::write_workbook(f, one_sheet(sheet_with("ZZZZZZZZZZ1")));
         }},
        {"a row past 1,048,576",
         [](const fs::path& f) {
             return office_test::write_workbook(f, one_sheet(sheet_with("A1048577")));
         }},
        {"a member declaring 0xF0000000 bytes",
         [](const fs::path& f) {
             return office_test::write_workbook(f, one_sheet(sheet_with("B2"))) &&
                    office_test::declare_member_size(f, "xl/worksheets/sheet1.xml", 0xF0000000u);
         }},
        {"shared strings inflating to 1.5 GiB",
         [](const fs::path& f) { return write_with_huge_strings(f, zip_uint64_t(3) << 29); }},
        {"2.2 million cells, every one at A1",
         [](const fs::path& f) {
             std::string row = "<row r=\"1\">";
             for (int i = 0; i < 2200000; ++i)
                 row += "<c r=\"A1\"><v>1</v></c>";
             return office_test::write_workbook(f, one_sheet(row + "</row>"));
         }},
        {"a megabyte's shared string shown in two hundred cells",
         [](const fs::path& f) {
             office_test::workbook_parts w;
             std::string row = "<row r=\"1\">";
             for (int i = 0; i < 200; ++i)
                 row += "<c t=\"s\"><v>0</v></c>";
             w.sheets.push_back({"Blad1", row + "</row>", {}});
             w.shared = {std::string(1 << 20, 'x')};
             return office_test::write_workbook(f, w);
         }},
        {"3.7 million shared strings and one cell",
         [](const fs::path& f) { return write_with_many_strings(f, 3700000); }, "gelezen 1x1"},
    };
    for (const hostile& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path file = root / "vijandig.xlsx";
        ASSERT_TRUE(c.make(file));
        EXPECT_LT(fs::file_size(file), 2u << 20);
        const outcome o = read_in_child(file);
        EXPECT_EQ(o.error, c.read.empty() ? "Het bestand " + file.string() +
                                                " is geen leesbaar Excel-bestand."
                                          : c.read);
        EXPECT_LT(o.peak_kb, peak_limit_kb);
        EXPECT_LT(o.took, time_limit);
    }

    // The bounds leave a sheet with its far cells within them as it was.
    const fs::path sound = root / "goed.xlsx";
    ASSERT_TRUE(office_test::write_workbook(
        sound, one_sheet("<row r=\"3\"><c r=\"XFD3\"><v>7</v></c></row>"
                         "<row r=\"100\"><c r=\"B100\" t=\"inlineStr\"><is><t>x</t></is></c>"
                         "</row>")));
    std::string error;
    const auto sheet = office::read_first_sheet(sound, &error);
    ASSERT_TRUE(sheet) << error;
    ASSERT_EQ(sheet->rows.size(), 100u);
    ASSERT_EQ(sheet->rows[0].size(), 16384u);
    EXPECT_EQ(sheet->rows[2][16383].number, 7);
    EXPECT_EQ(sheet->rows[99][1].text, "x");
}

// A row or a cell without its reference takes the place after the one before it; a later
// cell at a place taken goes over the earlier one.
TEST(xlsx_reader, rows_and_cells_without_a_reference_take_the_next_place)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path file = fs::path(dir.path().toStdString()) / "zonder-r.xlsx";
    ASSERT_TRUE(office_test::write_workbook(
        file, one_sheet("<row><c><v>1</v></c><c><v>2</v></c></row>"
                        "<row r=\"4\"><c r=\"C4\"><v>3</v></c><c><v>4</v></c></row>"
                        "<row><c t=\"inlineStr\"><is><t>vijf</t></is></c><c r=\"A5\"><v>6</v>"
                        "</c></row>")));
    std::string error;
    const auto sheet = office::read_first_sheet(file, &error);
    ASSERT_TRUE(sheet) << error;
    ASSERT_EQ(sheet->rows.size(), 5u);
    ASSERT_EQ(sheet->rows[0].size(), 4u);
    struct place
    {
        std::size_t row, column;
        double number;
    };
    for (const place& p :
         {place{0, 0, 1}, place{0, 1, 2}, place{3, 2, 3}, place{3, 3, 4}, place{4, 0, 6}}) {
        EXPECT_FALSE(sheet->rows[p.row][p.column].empty) << p.row << "," << p.column;
        EXPECT_EQ(sheet->rows[p.row][p.column].number, p.number) << p.row << "," << p.column;
    }
    EXPECT_TRUE(sheet->rows[1][0].empty);
    EXPECT_TRUE(sheet->rows[4][1].empty);
}

// Sheets of as many cells as a sheet may have, long as a price list or wide, read whole
// within the bounds.
TEST(xlsx_reader, sheets_of_the_most_cells_read_whole_within_bounded_memory)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path file = fs::path(dir.path().toStdString()) / "groot.xlsx";
    for (const auto& [rows, columns] : {std::pair<std::size_t, std::size_t>{100000, 20},
                                        std::pair<std::size_t, std::size_t>{2000, 1000}}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        ASSERT_TRUE(office_test::write_workbook(file, one_sheet(numbers(rows, columns))));
        const bounded_child::outcome o = bounded_child::run([&] {
            std::string error;
            const auto sheet = office::read_first_sheet(file, &error);
            if (!sheet) return error;
            return std::to_string(sheet->rows.size()) + "x" +
                   std::to_string(sheet->rows[0].size()) + " " +
                   std::to_string(int(sheet->rows[rows - 1][columns - 1].number));
        });
        EXPECT_EQ(o.answer, std::to_string(rows) + "x" + std::to_string(columns) + " " +
                                std::to_string((rows * 7 + columns - 1) % 1000));
        EXPECT_LT(o.peak_kb, peak_limit_kb);
        EXPECT_LT(o.took, time_limit);
    }
}
