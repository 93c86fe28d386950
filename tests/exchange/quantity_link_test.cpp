// The quantity link: the workbook's path kept in the document's rows, and the quantities
// read from a workbook's defined names.

#include "exchange/quantity_link.h"
#include "names_workbook.h"

#include "document/calc_interface.h"
#include "platform/office/spreadsheet_app.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class recording_calc : public tarnok::no_calc
{
public:
    void sethoeveelheid(xbase::table& t, double old, double quantity, const std::string&) override
    {
        carried.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                          std::to_string(old) + ">" + std::to_string(quantity));
        t.set("hoeveelhd", xbase::value(quantity));
    }
    void recalcall() override { ++recalculated; }
    std::vector<std::string> carried;
    int recalculated = 0;
};

class quantity_link : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const fs::path file = root_ / "doc.dbf";
        xbase::table::create(file, xbase::parse_field_list(
                                       "bestekdeel C(2); indicatief C(8); regelnr N(3); "
                                       "tekst C(100); excelname C(60); hoeveelhd N(15,4)"));
        t_ = &s_.open(file, "doc");
    }
    void row(const char* part, const char* key, double line, const char* name, double quantity)
    {
        t_->append_blank();
        t_->set("bestekdeel", xbase::value(std::string(part)));
        t_->set("indicatief", xbase::value(std::string(key)));
        t_->set("regelnr", xbase::value(line));
        t_->set("excelname", xbase::value(std::string(name)));
        t_->set("hoeveelhd", xbase::value(quantity));
    }
    std::string field(long record, const char* name)
    {
        t_->go(record);
        return text::alltrim(t_->get(name).as_string());
    }
    double quantity(long record)
    {
        t_->go(record);
        return t_->get("hoeveelhd").as_number();
    }
    QTemporaryDir dir_;
    const fs::path root_ = dir_.path().toStdString();
    xbase::session s_;
    xbase::table* t_ = nullptr;
};

TEST_F(quantity_link, a_long_path_goes_in_rows_of_65_and_an_empty_one_keeps_it)
{
    row("23", "10001000", 1, "", 1);
    const std::string path = "/" + std::string(148, 'p') + "x";
    ASSERT_EQ(path.size(), 150u);
    tarnok::store_linked_workbook(*t_, path);
    std::vector<std::size_t> pieces;
    for (t_->go_top(); !t_->eof(); t_->skip())
        if (text::rtrim(t_->get("indicatief").as_string()) == "excel")
            pieces.push_back(text::rtrim(t_->get("tekst").as_string()).size());
    EXPECT_EQ(pieces, (std::vector<std::size_t>{65, 65, 20}));
    t_->go(1);
    EXPECT_EQ(tarnok::linked_workbook(*t_), path);
    EXPECT_EQ(t_->recno(), 1) << "the record stays";

    tarnok::store_linked_workbook(*t_, "   ");
    EXPECT_EQ(tarnok::linked_workbook(*t_), path) << "an empty path keeps the stored one";
    tarnok::store_linked_workbook(*t_, "/kort.xlsx");
    EXPECT_EQ(tarnok::linked_workbook(*t_), "/kort.xlsx");
}

// The names "Grondwerk" (14), "tekst" (a text) and "leeg" (an empty cell).
bool write_staat(const fs::path& file)
{
    return write_names_workbook(file, {14.0, std::string("abc"), {}},
                                {{"Grondwerk", 1}, {"tekst", 2}, {"leeg", 3}});
}

TEST_F(quantity_link, all_links_updated_logged_and_a_bad_name_unlinked)
{
    const fs::path book = root_ / "staat.xlsx";
    ASSERT_TRUE(write_staat(book));

    row("23", "10001000", 0, "GRONDWERK", 0); // line 0: its quantity row is the next
    row("23", "10001000", 1, "", 12.5);
    row("23", "100010CC", 2, "grondwerk", 14); // the same: nothing logged, still carried
    row("23", "10002000", 1, "weg", 3);
    row("23", "10003000", 1, "tekst", 4);
    row("23", "10004000", 1, "leeg", 5);
    row("23", "10004100", 1, "Grondwerk", 6); // no item quantity row: not a link
    recording_calc calc;
    t_->go(2);
    const auto r = tarnok::update_linked_quantities(*t_, calc, book, true);
    EXPECT_TRUE(r.missing.empty());
    EXPECT_TRUE(r.failure.empty()) << r.failure;
    EXPECT_EQ(r.log, "Post 100010 Hoeveelheid is gewijzigd van 12,50 in 14,00.\r"
                     "Post 100020 Naam weg is ongeldig; koppeling is verwijderd.\r"
                     "Post 100030 Naam tekst Hoeveelheid is niet geldig.\r"
                     "Post 100040 Naam leeg Hoeveelheid is niet geldig.\r");
    EXPECT_EQ(calc.carried, (std::vector<std::string>{"10001000 12.500000>14.000000",
                                                      "100010CC 14.000000>14.000000"}));
    EXPECT_EQ(calc.recalculated, 1);
    EXPECT_EQ(t_->recno(), 2) << "the record stays";
    EXPECT_DOUBLE_EQ(quantity(2), 14);
    EXPECT_EQ(field(4, "excelname"), "") << "the link of a name the workbook lacks goes";
    EXPECT_EQ(field(5, "excelname"), "tekst");
    EXPECT_DOUBLE_EQ(quantity(7), 6);

    // One row, the same quantity again: nothing to tell.
    t_->go(3);
    recording_calc again;
    const auto single = tarnok::update_linked_quantities(*t_, again, book, false);
    EXPECT_EQ(single.log, "");
    EXPECT_EQ(again.carried, (std::vector<std::string>{"100010CC 14.000000>14.000000"}));
}

TEST_F(quantity_link, a_missing_workbook_changes_nothing)
{
    row("23", "10001000", 1, "Grondwerk", 12.5);
    recording_calc calc;
    const fs::path gone = root_ / "weg.xlsx";
    const auto r = tarnok::update_linked_quantities(*t_, calc, gone, true);
    EXPECT_EQ(r.missing, gone.string() + "\nDeze excel-sheet bestaat niet.");
    EXPECT_TRUE(calc.carried.empty());
    EXPECT_EQ(calc.recalculated, 0);
    EXPECT_EQ(field(1, "excelname"), "Grondwerk");
}

TEST_F(quantity_link, an_unreadable_workbook_or_a_broken_name_is_told)
{
    row("23", "10001000", 1, "Grondwerk", 12.5);
    recording_calc calc;
    const fs::path text = root_ / "tekst.xlsx";
    std::ofstream(text) << "geen rekenblad";
    const auto r = tarnok::update_linked_quantities(*t_, calc, text, true);
    EXPECT_EQ(r.failure, "Dit rekenblad kan niet worden gelezen.");
    EXPECT_TRUE(calc.carried.empty());
    EXPECT_EQ(calc.recalculated, 0);
    EXPECT_EQ(field(1, "excelname"), "Grondwerk");

    // A name whose cells were deleted in the workbook loses its link.
    office_test::workbook_parts w;
    w.sheets = {{"Staat", R"(<row r="1"><c r="A1"><v>3</v></c></row>)"}};
    w.names = {{"Grondwerk", "Staat!#REF!"}};
    const fs::path broken = root_ / "kwijt.xlsx";
    ASSERT_TRUE(office_test::write_workbook(broken, w));
    const auto lost = tarnok::update_linked_quantities(*t_, calc, broken, true);
    EXPECT_EQ(lost.log, "Post 100010 Naam Grondwerk is ongeldig; koppeling is verwijderd.\r");
    EXPECT_EQ(field(1, "excelname"), "");
}

} // namespace
