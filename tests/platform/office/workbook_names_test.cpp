// A workbook's sheets and defined names with their values, read from an .xlsx the test
// writes and from the .xls LibreOffice makes of it (one conversion; where LibreOffice is
// not installed the .xls cases are left out and each test says so, and CI fails).

#include "../../needed_tool.h"
#include "platform/office/document_converter.h"
#include "platform/office/workbook_names.h"
#include "tests/bounded_child.h"
#include "tests/platform/office/named_workbook.h"
#include "tests/platform/office/xls_records.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using office::cell_value;

// Blad1: B2 a number, B3 a shared text, B4 empty, B5 a formula with its value, B6 a
// formula saved without one, B7 a formula whose value is an error; "Mijn blad" a block
// from B2; "Verborgen" hidden.
office_test::workbook_parts names_workbook()
{
    office_test::workbook_parts w;
    w.shared = {"vijf meter"};
    w.sheets = {{"Blad1", R"(<row r="2"><c r="B2"><v>12.5</v></c></row>)"
                          R"(<row r="3"><c r="B3" t="s"><v>0</v></c></row>)"
                          R"(<row r="5"><c r="B5"><f>B2*2</f><v>25</v></c></row>)"
                          R"(<row r="6"><c r="B6"><f>B2+1</f></c></row>)"
                          R"(<row r="7"><c r="B7" t="e"><f>1/0</f><v>#DIV/0!</v></c></row>)"},
                {"Mijn blad", R"(<row r="2"><c r="B2"><v>3</v></c><c r="C2"><v>4</v></c></row>)"
                              R"(<row r="3"><c r="B3"><v>5</v></c></row>)"},
                {"Verborgen", R"(<row r="1"><c r="A1"><v>7</v></c></row>)", "hidden"}};
    w.names = {{"Getal", "Blad1!$B$2"},
               {"Tekst", "Blad1!$B$3"},
               {"Leeg", "Blad1!$B$4"},
               {"Formule", "Blad1!$B$5"},
               {"ZonderWaarde", "Blad1!$B$6"},
               {"Fout", "Blad1!$B$7"},
               {"Blok", "'Mijn blad'!$B$2:$C$3"},
               {"Verstopt", "Verborgen!$A$1"},
               {"Kwijt", "Blad1!#REF!"},
               {"_xlnm.Print_Area", "Blad1!$B$2:$B$7", 0}};
    return w;
}

std::string bytes_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_bytes(const fs::path& p, const std::string& data)
{
    std::ofstream(p, std::ios::binary) << data;
}

using office_test::workbook_stream_of, office_test::write_compound;

// The stream's records as type and data.
std::vector<std::pair<std::uint16_t, std::string>> records_of(const std::string& stream)
{
    std::vector<std::pair<std::uint16_t, std::string>> out;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const auto u16 = [&](std::size_t i) {
            return std::uint16_t(std::uint8_t(stream[i]) | std::uint8_t(stream[i + 1]) << 8);
        };
        const std::size_t size = u16(at + 2);
        out.emplace_back(u16(at), stream.substr(at + 4, size));
        at += 4 + size;
    }
    return out;
}

std::string u16_bytes(std::size_t v)
{
    return {char(v & 0xFF), char(v >> 8 & 0xFF)};
}

// The stream with each record of the workbook's globals (up to their end record) as
// `rewrite` gives it back (type, length and data; empty to keep it), the sheets' places in
// the sheet records moved by what the globals grew.
std::string rewritten(const std::string& stream,
                      const std::function<std::string(std::uint16_t, const std::string&)>& rewrite)
{
    const auto records = records_of(stream);
    std::vector<std::string> parts;
    std::ptrdiff_t shift = 0;
    bool globals = true;
    for (const auto& [type, data] : records) {
        std::string part = u16_bytes(type) + u16_bytes(data.size()) + data;
        if (globals) {
            if (std::string changed = rewrite(type, data); !changed.empty()) {
                shift += std::ptrdiff_t(changed.size()) - std::ptrdiff_t(part.size());
                part = std::move(changed);
            }
            globals = type != 0x000A;
        }
        parts.push_back(std::move(part));
    }
    std::string out;
    for (std::string& part : parts) {
        if (part.size() >= 8 && part[0] == '\x85' && part[1] == '\0') {
            std::uint32_t at = 0;
            for (int i = 7; i >= 4; --i)
                at = at << 8 | std::uint8_t(part[std::size_t(i)]);
            at = std::uint32_t(std::ptrdiff_t(at) + shift);
            for (int i = 0; i < 4; ++i)
                part[std::size_t(4 + i)] = char(at >> (8 * i) & 0xFF);
        }
        out += part;
    }
    return out;
}

// Name records hold their flags to 14 bytes, then the name (a flags byte and here one
// byte a character), then the formula.
std::string name_in(const std::string& record)
{
    return record.substr(15, std::uint8_t(record[3]));
}

// LibreOffice writes a lost reference as a constant, so the name "Kwijt" gets the formula a
// spreadsheet program leaves when a name's cell is gone: a lost 3-D cell on the sheet of
// "Getal". After it comes the name "Weg" on $A$1 of a deleted sheet: an extern-sheet entry
// of this workbook whose sheets are -1.
std::string with_lost_references(const std::string& stream)
{
    std::string sheet_index, sheets_gone;
    for (const auto& [type, data] : records_of(stream)) {
        if (type == 0x0018 && name_in(data) == "Getal") sheet_index = data.substr(16 + 5, 2);
        if (type == 0x0017) sheets_gone = data.substr(0, 2); // the entry added below
    }
    const auto name_record = [](const std::string& like, const std::string& name,
                                const std::string& formula) {
        const std::string record = like.substr(0, 3) + char(name.size()) +
                                   u16_bytes(formula.size()) + like.substr(6, 9) + name + formula;
        return u16_bytes(0x0018) + u16_bytes(record.size()) + record;
    };
    return rewritten(stream, [&](std::uint16_t type, const std::string& data) -> std::string {
        if (type == 0x0017) { // one entry more: this workbook's book, sheets -1
            const std::size_t count = std::uint8_t(data[0]) | std::uint8_t(data[1]) << 8;
            const std::string record =
                u16_bytes(count + 1) + data.substr(2) + data.substr(2, 2) + "\xff\xff\xff\xff";
            return u16_bytes(type) + u16_bytes(record.size()) + record;
        }
        if (type != 0x0018 || name_in(data) != "Kwijt") return {};
        return name_record(data, "Kwijt", "\x3c" + sheet_index + std::string(4, '\0')) +
               name_record(data, "Weg", "\x3a" + sheets_gone + std::string(4, '\0'));
    });
}

class workbook_names : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(office_test::write_workbook(file("namen.xlsx"), names_workbook()));
        if (office::soffice_program().empty()) return;
        std::string error;
        const auto xls =
            office::convert_document(file("namen.xlsx"), "xls:MS Excel 97", file("xls"), &error);
        ASSERT_TRUE(xls) << error;
        const std::string stream = workbook_stream_of(*xls);
        ASSERT_FALSE(stream.empty());
        xls_ = new fs::path(file("namen.xls"));
        ASSERT_TRUE(write_compound(*xls_, {{"Workbook", with_lost_references(stream)}}));
    }
    // Without LibreOffice there is no .xls to read: said in the output, and a failure in CI.
    void SetUp() override
    {
        if (xls_) return;
        if (running_in_ci()) FAIL() << "LibreOffice is not installed, and CI installs it";
        std::cout << "LibreOffice is not installed: the .xls cases are left out\n";
    }
    static void TearDownTestSuite()
    {
        delete xls_;
        xls_ = nullptr;
        delete dir_;
        dir_ = nullptr;
    }
    static fs::path file(const std::string& name)
    {
        return fs::path(dir_->path().toStdString()) / name;
    }
    // The .xlsx and, with LibreOffice, its .xls.
    static std::vector<fs::path> workbooks()
    {
        std::vector<fs::path> out{file("namen.xlsx")};
        if (xls_) out.push_back(*xls_);
        return out;
    }
    static QTemporaryDir* dir_;
    static fs::path* xls_;
};

QTemporaryDir* workbook_names::dir_ = nullptr;
fs::path* workbook_names::xls_ = nullptr;

TEST_F(workbook_names, every_name_comes_with_its_reference_and_the_value_of_its_top_left_cell)
{
    struct expected
    {
        const char* name;
        const char* reference;
        cell_value value;
        bool not_valid;
    };
    const std::vector<expected> table = {
        {"Getal", "Blad1!$B$2", 12.5, false},
        {"Tekst", "Blad1!$B$3", std::string("vijf meter"), false},
        {"Leeg", "Blad1!$B$4", {}, false},
        {"Formule", "Blad1!$B$5", 25.0, false},
        {"ZonderWaarde", "Blad1!$B$6", std::string("niet geldig"), true},
        {"Fout", "Blad1!$B$7", std::string("niet geldig"), true},
        {"Blok", "'Mijn blad'!$B$2:$C$3", 3.0, false}, // a range by its top-left cell
        {"Verstopt", "Verborgen!$A$1", 7.0, false},    // on a hidden sheet
        {"Kwijt", "Blad1!#REF!", {}, false},
        {"_xlnm.Print_Area", "Blad1!$B$2:$B$7", 12.5, false}, // a built-in name of a sheet
    };
    const expected deleted_sheet = {"Weg", "#REF!", {}, false};
    for (const fs::path& wb : workbooks()) {
        SCOPED_TRACE(wb.filename().string());
        const bool xls = wb.extension() == ".xls";
        const std::string before = bytes_of(wb);
        std::string error;
        const auto read = office::read_workbook_names(wb, &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(bytes_of(wb), before); // only read
        std::vector<std::string> order;
        for (const auto& n : read->names)
            order.push_back(n.name);
        if (!xls) {
            std::vector<std::string> written;
            for (const auto& c : table)
                written.push_back(c.name);
            EXPECT_EQ(order, written); // the workbook's order
        }
        std::vector<expected> cases = table;
        if (xls) cases.push_back(deleted_sheet); // only the .xls has it
        for (const expected& c : cases) {
            SCOPED_TRACE(c.name);
            const office::workbook_name* n = office::find_name(*read, c.name);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->name, c.name);
            EXPECT_EQ(n->reference, c.reference);
            // LibreOffice calculates the formula saved without a value when it converts.
            if (xls && std::string(c.name) == "ZonderWaarde") {
                EXPECT_EQ(n->value, cell_value(13.5));
                EXPECT_FALSE(n->not_valid);
                continue;
            }
            EXPECT_EQ(n->value, c.value);
            EXPECT_EQ(n->not_valid, c.not_valid);
        }
    }
}

TEST_F(workbook_names, a_name_is_found_without_regard_to_case_and_a_missing_one_is_not)
{
    for (const fs::path& wb : workbooks()) {
        SCOPED_TRACE(wb.filename().string());
        const auto read = office::read_workbook_names(wb);
        ASSERT_TRUE(read);
        for (const char* asked : {"getal", "GETAL", "Getal"}) {
            const office::workbook_name* n = office::find_name(*read, asked);
            ASSERT_NE(n, nullptr) << asked;
            EXPECT_EQ(n->name, "Getal");
        }
        EXPECT_EQ(office::find_name(*read, "Geta"), nullptr);
        EXPECT_EQ(office::find_name(*read, "Getal2"), nullptr);
    }
}

TEST_F(workbook_names, the_sheets_come_in_order_with_their_visibility)
{
    for (const fs::path& wb : workbooks()) {
        SCOPED_TRACE(wb.filename().string());
        const auto read = office::read_workbook_names(wb);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->sheets.size(), 3u);
        const std::vector<std::pair<std::string, bool>> expected = {
            {"Blad1", true}, {"Mijn blad", true}, {"Verborgen", false}};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(read->sheets[i].name, expected[i].first);
            EXPECT_EQ(read->sheets[i].visible, expected[i].second);
        }
    }
}

TEST_F(workbook_names, a_file_that_is_no_readable_workbook_gives_the_message)
{
    const std::string xlsx = bytes_of(file("namen.xlsx"));
    struct unreadable
    {
        const char* file;
        std::string content; // empty: made below
    };
    std::vector<unreadable> table = {
        {"half.xlsx", xlsx.substr(0, xlsx.size() / 2)},
        {"tekst.xls", "Post;Omschrijving;Hoeveelheid\r\n010010;Ontgraven;12,5\r\n"},
        {"tekst.xlsx", "Post;Omschrijving;Hoeveelheid\r\n"},
        {"leeg.xls", ""},
    };
    for (const auto& c : table)
        write_bytes(file(c.file), c.content);
    std::vector<std::string> files;
    for (const auto& c : table)
        files.push_back(c.file);
    // A binary workbook: a package without workbook.xml.
    ASSERT_TRUE(
        office_test::write_members(file("binair.xlsb"), {{"[Content_Types].xml", "<Types/>"},
                                                         {"xl/workbook.bin", "\x83\x01"}}));
    files.push_back("binair.xlsb");
    // An encrypted workbook: a compound file without a workbook stream.
    ASSERT_TRUE(write_compound(file("versleuteld.xlsx"),
                               {{"EncryptionInfo", std::string("\x04\0\x04\0", 4)},
                                {"EncryptedPackage", std::string(64, '\x5a')}}));
    files.push_back("versleuteld.xlsx");
    if (xls_) {
        const std::string xls = bytes_of(*xls_);
        write_bytes(file("half.xls"), xls.substr(0, xls.size() / 2));
        files.push_back("half.xls");
        // The workbook stream with a password record after its first record, and cut short.
        const std::string stream = workbook_stream_of(*xls_);
        ASSERT_GT(stream.size(), 20u);
        const std::string filepass("\x2f\0\x06\0\x01\0\x01\0\x01\0", 10);
        const std::string with_password =
            rewritten(stream, [&](std::uint16_t type, const std::string& data) -> std::string {
                if (type != 0x0809) return {};
                return u16_bytes(type) + u16_bytes(data.size()) + data + filepass;
            });
        ASSERT_TRUE(write_compound(file("wachtwoord.xls"), {{"Workbook", with_password}}));
        files.push_back("wachtwoord.xls");
        // The stream whole is read (the other tests), so these fail for what they change.
        ASSERT_TRUE(write_compound(file("kort.xls"), {{"Workbook", stream.substr(0, 200)}}));
        files.push_back("kort.xls");
    }
    files.push_back("ontbreekt.xlsx");
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        const std::string before = fs::exists(file(f)) ? bytes_of(file(f)) : std::string();
        std::string error;
        EXPECT_FALSE(office::read_workbook_names(file(f), &error));
        EXPECT_EQ(error, "Dit rekenblad kan niet worden gelezen.");
        if (!before.empty()) {
            EXPECT_EQ(bytes_of(file(f)), before);
        }
    }
}

// A workbook stream whose directory entry claims two gigabytes is refused at the cost of
// the bytes the file holds (libgsf holds the claim to the file's sectors).
TEST_F(workbook_names, a_stream_claiming_more_than_the_file_holds_is_refused)
{
    if (!xls_) GTEST_SKIP() << "LibreOffice is not installed: no .xls to read";
    std::string bytes = bytes_of(*xls_);
    const std::string name("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
    const std::size_t entry = bytes.find(name);
    ASSERT_NE(entry, std::string::npos);
    // The stream's size: the low four bytes at 120 of its 128-byte directory entry.
    const std::uint32_t claimed = 0x7ffffff0u;
    std::memcpy(&bytes[entry + 120], &claimed, 4);
    write_bytes(file("groot.xls"), bytes);
    const bounded_child::outcome o = bounded_child::run([&] {
        std::string error;
        return office::read_workbook_names(file("groot.xls"), &error) ? std::string("gelezen")
                                                                      : error;
    });
    EXPECT_EQ(o.answer, "Dit rekenblad kan niet worden gelezen.");
    EXPECT_LT(o.peak_kb, 64 * 1024);
}

} // namespace
