/*
 * Writes small and very large workbooks to a temporary folder and reads them back through FreeXL,
 * so the writer is judged by an independent reader. Cells are collected in memory first and reach
 * the disk in save, whose result tells whether the file was written.
 */
#include "platform/office/xls_writer.h"
#include "tests/platform/office/read_xls.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class xls_writer : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    fs::path file(const char* name) const { return fs::path(dir.path().toStdString()) / name; }
    QTemporaryDir dir;
};

TEST_F(xls_writer, texts_and_numbers_read_back)
{
    office::xls_writer w("Inschrijvingstaat");
    const char* texts[] = {"postnr", "Weg 'Noord'", "financiële € 🚧", ""};
    // The last text is empty and must still read back as a fourth column.
    for (int c = 0; c < 4; ++c)
        w.text(0, c, texts[c]);
    w.number(1, 0, 12.5);
    w.number(1, 1, -0.01);
    w.number(1, 2, 1e9);
    w.text(1, 3, "postnr"); // the same text again: one shared string
    w.number(3, 1, 7);
    w.text(3, 1, "laatste"); // a cell set twice keeps its last value
    ASSERT_TRUE(w.save(file("a.xls")));

    const auto s = office_test::read_xls(file("a.xls"));
    ASSERT_EQ(s.error, FREEXL_OK);
    EXPECT_EQ(s.name, "Inschrijvingstaat");
    ASSERT_EQ(s.rows.size(), 4u);
    EXPECT_EQ(s.rows[0],
              (std::vector<std::string>{"postnr", "Weg 'Noord'", "financiële € 🚧", ""}));
    EXPECT_EQ(s.rows[1], (std::vector<std::string>{"12.5", "-0.01", "1000000000", "postnr"}));
    EXPECT_EQ(s.kinds[1][0], FREEXL_CELL_DOUBLE);
    // Row 2 is never set, yet it must be present and empty, so that row 3 keeps its index and the
    // sheet counts four rows.
    EXPECT_EQ(s.kinds[2][0], FREEXL_CELL_NULL);
    EXPECT_EQ(s.rows[3][1], "laatste");
}

TEST_F(xls_writer, a_large_sheet_spans_many_records_and_sectors)
{
    // 60,000 rows: strings beyond one record, a file beyond 109 allocation sectors.
    office::xls_writer w;
    const int rows = 60000;
    for (int r = 0; r < rows; ++r) {
        w.text(r, 0, "post " + std::to_string(r) + " met een omschrijving van enige lengte");
        w.number(r, 1, r * 0.5);
        w.number(r, 2, r);
    }
    ASSERT_TRUE(w.save(file("big.xls")));
    // 109 allocation sectors of 128 entries, each entry standing for a 512-byte sector, cover
    // 7,143,424 bytes. Only a larger file needs allocation sectors beyond those listed in the
    // header.
    EXPECT_GT(fs::file_size(file("big.xls")), 109u * 128 * 512);
    const auto s = office_test::read_xls(file("big.xls"));
    ASSERT_EQ(s.error, FREEXL_OK);
    ASSERT_EQ(s.rows.size(), static_cast<std::size_t>(rows));
    for (int r : {0, 1, 8000, rows - 1}) {
        EXPECT_EQ(s.rows[r][0],
                  "post " + std::to_string(r) + " met een omschrijving van enige lengte");
        EXPECT_EQ(s.rows[r][1], office_test::number_text(r * 0.5));
    }
}

TEST_F(xls_writer, a_sheet_that_cannot_be_written_leaves_the_file)
{
    std::ofstream(file("keep.xls")) << "oud";
    office::xls_writer w;
    // An .xls sheet ends at 65,536 rows, so row 70000 has no place in it and save must report
    // that.
    w.text(70000, 0, "te ver");
    EXPECT_FALSE(w.save(file("keep.xls")));
    // Here the folder itself does not exist.
    EXPECT_FALSE(office::xls_writer().save(file("geen/map/a.xls")));
    std::ifstream in(file("keep.xls"));
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "oud");
}

} // namespace
