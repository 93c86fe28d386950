// An .xls LibreOffice made of a flat workbook the test writes (one conversion), its names
// saved with "_" for ".", mended in its workbook stream and read back: by our reader, by
// LibreOffice and record by record.
#include "../../needed_tool.h"
#include "platform/office/document_converter.h"
#include "platform/office/spreadsheet_app.h"
#include "platform/office/workbook_names.h"
#include "platform/office/xls_patch.h"
#include "tests/platform/office/xls_records.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using office_test::streams_of;
using office_test::view_of;
using office_test::view_state;

// Wraps cell elements in one table row, so a caller passes all the cells of that row in a single
// string. The text goes in as it stands: it must already be valid XML.
std::string cell(const std::string& inner)
{
    return "<table:table-row>" + inner + "</table:table-row>";
}

// The order of calls sets the order of the tabs, and the tests rely on it: Raming, written second,
// is the sheet at index 1.
std::string sheet(const std::string& name, const std::string& rows)
{
    return "<table:table table:name=\"" + name + "\">" + rows + "</table:table>";
}

// One absolute address such as $Raming.$C$3 serves as both base cell and range, so the name means
// the same cell wherever it is used.
std::string named(const std::string& name, const std::string& range)
{
    return "<table:named-range table:name=\"" + name + "\" table:base-cell-address=\"" + range +
           "\" table:cell-range-address=\"" + range + "\"/>";
}

// The names as LibreOffice saves a model's dotted names; "Ander_naam" was never dotted, and
// "Vast_Houden" is also a spelling of the model's own. `extra_rows` of text make the
// workbook stream large enough to lie in the file's own sectors rather than its mini stream.
std::string flat_workbook(int extra_rows)
{
    std::string more;
    // The number makes each text different; an .xls keeps equal strings once in a shared table, so
    // 300 equal rows would hardly enlarge the stream.
    for (int r = 0; r < extra_rows; ++r)
        more += cell("<table:table-cell office:value-type=\"string\"><text:p>regel " +
                     std::to_string(r) + " van de lange lijst</text:p></table:table-cell>");
    // Two of these rows and two repeated empty cells push the 42 to row 3, column C, the
    // $Raming.$C$3 that crow_Totaal and CROW_Łengte refer to. The extra rows come after the first
    // row of Derde, so no named cell moves.
    const std::string empty_row = "<table:table-row><table:table-cell/></table:table-row>";
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>)" +
           sheet("Blad1",
                 cell("<table:table-cell/><table:table-cell office:value-type=\"boolean\" "
                      "office:boolean-value=\"true\"><text:p>WAAR</text:p></table:table-cell>")) +
           sheet("Raming",
                 empty_row + empty_row +
                     cell("<table:table-cell table:number-columns-repeated=\"2\"/>"
                          "<table:table-cell office:value-type=\"float\" "
                          "office:value=\"42\"><text:p>42</text:p></table:table-cell>")) +
           sheet("Derde", cell("<table:table-cell office:value-type=\"string\"><text:p>derde"
                               "</text:p></table:table-cell>") +
                              more) +
           "<table:named-expressions>" + named("CROW_BTW_meenemen", "$Blad1.$B$1") +
           named("crow_Totaal", "$Raming.$C$3") + named("CROW_Łengte", "$Raming.$C$3") +
           named("Ander_naam", "$Derde.$A$1") + named("Vast_Houden", "$Derde.$A$1") +
           "</table:named-expressions></office:spreadsheet></office:body></office:document>\n";
}

// The model's own spellings.
const std::vector<std::string> model_names{"CROW.BTW_meenemen", "CROW.Totaal", "CROW.Łengte",
                                           "Vast.Houden",       "Vast_Houden", "Niet.Aanwezig"};

// Binary mode keeps line ends as they are, which the byte comparisons need. A file that cannot be
// opened gives an empty string.
std::string bytes_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_bytes(const fs::path& p, const std::string& b)
{
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the caller reads or patches the file. An existing file is replaced.
    std::ofstream(p, std::ios::binary) << b;
}

// Puts the low byte first: Ł, U+0141, becomes 41 01 and "." becomes 2E 00. The result holds zero
// bytes, so it must stay a std::string with its length.
std::string utf16le(const std::u16string& s)
{
    std::string out;
    for (const char16_t c : s) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out;
}

// Converts once for the whole suite and keeps the results as bytes in memory. The tests patch
// files in place, so each starts from its own copy and cannot disturb the next.
class xls_patch : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        // Leaves saved_ null, which SetUp takes as the sign that LibreOffice is absent.
        if (office::soffice_program().empty()) return;
        saved_ = new std::map<std::string, std::string>;
        for (const auto& [name, rows] :
             {std::pair<std::string, int>{"klein", 0}, {"groot", 300}}) {
            // The temporary stream is closed here, so the converter finds the complete file.
            std::ofstream(file(name + ".fods")) << flat_workbook(rows);
            std::string error;
            const auto xls = office::convert_document(file(name + ".fods"), "xls:MS Excel 97",
                                                      file("xls"), &error);
            ASSERT_TRUE(xls) << error;
            (*saved_)[name] = bytes_of(*xls);
        }
    }
    static void TearDownTestSuite()
    {
        // Both pointers may be deleted when null, as saved_ is without LibreOffice. Deleting dir_
        // also removes the directory with everything the tests wrote there.
        delete saved_;
        saved_ = nullptr;
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override
    {
        if (!saved_) {
            SKIP_WITHOUT("LibreOffice");
        }
    }
    // Only builds a path in the suite's directory; nothing is created. Tests share that directory,
    // hence a different file name in each.
    static fs::path file(const std::string& name)
    {
        return fs::path(dir_->path().toStdString()) / name;
    }
    // A fresh copy of a saved workbook.
    static fs::path copy(const std::string& name, const std::string& which = "klein")
    {
        // at throws for a workbook that was not saved, where operator[] would quietly add an empty
        // one.
        write_bytes(file(name), saved_->at(which));
        return file(name);
    }
    static QTemporaryDir* dir_;
    // Whole .xls files as bytes, under the keys "klein" and "groot".
    static std::map<std::string, std::string>* saved_; // the small and the large one
};

QTemporaryDir* xls_patch::dir_ = nullptr;
std::map<std::string, std::string>* xls_patch::saved_ = nullptr;

// The names get their dots back and nothing else of the stream changes: only bytes "_"
// become "."; a name already spelled as the model has it, or never dotted, stays. The rest of
// the compound file stays byte for byte, for a stream in the mini stream and one in sectors.
TEST_F(xls_patch, names_get_their_dots_back_in_place)
{
    for (const char* which : {"klein", "groot"}) {
        SCOPED_TRACE(which);
        const fs::path xls = copy(std::string(which) + ".xls", which);
        {
            // The scope drops this first reading before the file is patched.
            const auto unpatched = office::read_workbook_names(xls);
            ASSERT_TRUE(unpatched);
            const office::workbook_name* t = office::find_name(*unpatched, "crow_Totaal");
            ASSERT_TRUE(t);
            EXPECT_EQ(t->value, office::cell_value(42.0)) << "before";
        }
        const auto before = streams_of(xls);
        ASSERT_TRUE(before.count("Workbook"));
        ASSERT_NE(before.at("Workbook").find("CROW_BTW_meenemen"), std::string::npos);
        // A compound file usually keeps streams under 4096 bytes in its mini stream. This check
        // makes sure the two workbooks really cover both layouts.
        EXPECT_EQ(before.at("Workbook").size() < 4096, which == std::string("klein"));
        const std::string file_was = bytes_of(xls);
        // No sheet is given, so the names alone may change; an empty answer means success.
        ASSERT_EQ(office::patch_saved_xls(xls, model_names, {}), "");
        const auto after = streams_of(xls);
        const std::string file_is = bytes_of(xls);
        ASSERT_EQ(file_was.size(), file_is.size());
        int file_changes = 0;
        for (std::size_t i = 0; i < file_was.size(); ++i)
            file_changes += file_was[i] != file_is[i];
        // One byte each for CROW_BTW_meenemen, crow_Totaal and CROW_Łengte. The second "_" of the
        // first stays, as the model has it too; Vast_Houden is itself a model spelling, Ander_naam
        // has no dotted counterpart and Niet.Aanwezig matches nothing.
        EXPECT_EQ(file_changes, 3);

        const std::string &was = before.at("Workbook"), &is = after.at("Workbook");
        ASSERT_EQ(was.size(), is.size());
        int changed = 0;
        for (std::size_t i = 0; i < was.size(); ++i)
            if (was[i] != is[i]) {
                // This holds for the two-byte name as well: 5F 00 becomes 2E 00, so its high byte
                // does not differ.
                EXPECT_EQ(was[i], '_') << i;
                EXPECT_EQ(is[i], '.') << i;
                ++changed;
            }
        EXPECT_EQ(changed, 3);
        EXPECT_NE(is.find("CROW.BTW_meenemen"), std::string::npos);
        EXPECT_NE(is.find("crow.Totaal"), std::string::npos) << "the saved letters' case stays";
        EXPECT_NE(is.find(utf16le(u"CROW.Łengte")), std::string::npos)
            << "a name of two-byte characters";
        for (const auto& [name, data] : before) {
            if (name == "Workbook") continue;
            ASSERT_TRUE(after.count(name)) << name;
            EXPECT_EQ(after.at(name), data) << name;
        }
        // Every earlier stream was found again above, so an equal count means that none was added.
        EXPECT_EQ(after.size(), before.size());

        const auto read = office::read_workbook_names(xls);
        ASSERT_TRUE(read);
        std::vector<std::string> names;
        for (const auto& n : read->names)
            names.push_back(n.name);
        // Sorted by byte value, so capitals come before crow.Totaal and the order in the file does
        // not matter.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Ander_naam", "CROW.BTW_meenemen",
                                                   "CROW.Łengte", "Vast_Houden", "crow.Totaal"}));
        // Asked for in the model's capitals while the file has crow.Totaal: the lookup must ignore
        // case.
        const office::workbook_name* total = office::find_name(*read, "CROW.Totaal");
        ASSERT_TRUE(total);
        EXPECT_EQ(total->reference, "Raming!$C$3");
        EXPECT_EQ(total->value, office::cell_value(42.0));
    }
}

// The chosen sheet becomes the active and only selected tab, its selection the one cell C9;
// LibreOffice still opens the workbook and reaches a mended name's value.
TEST_F(xls_patch, a_sheet_becomes_active_with_its_cell_selected)
{
    const fs::path xls = copy("weergave.xls");
    const view_state was = view_of(streams_of(xls).at("Workbook"));
    ASSERT_EQ(was.sheets.size(), 3u);
    EXPECT_EQ(was.active_tab, 0);
    // Row and column count from zero: 8 and 2 are row 9 and column C.
    ASSERT_EQ(office::patch_saved_xls(xls, model_names, {"Raming", 8, 2}), "");
    const view_state is = view_of(streams_of(xls).at("Workbook"));
    EXPECT_EQ(is.active_tab, 1);
    EXPECT_EQ(is.selected_tabs, 1);
    ASSERT_EQ(is.sheets.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(is.sheets[k].selected, k == 1);
        EXPECT_EQ(is.sheets[k].active, k == 1);
        if (k != 1) {
            EXPECT_EQ(is.sheets[k].row, was.sheets[k].row) << "another sheet's selection stays";
            EXPECT_EQ(is.sheets[k].areas, was.sheets[k].areas);
        }
    }
    EXPECT_EQ(is.sheets[1].row, 8);
    EXPECT_EQ(is.sheets[1].column, 2);
    // A single area, rows 8 to 8 and columns 2 to 2, so no older area remains beside the new one.
    EXPECT_EQ(is.sheets[1].areas, (std::vector<std::string>{"8:8/2:2"}));

    const fs::path temp = file("office");
    fs::create_directories(temp);
    office::calc_options options = office::installed_calc({}, temp);
    options.script = SPREADSHEET_SCRIPT;
    office::spreadsheet_batch b(xls, true);
    // Each call queues a step and returns its index in the answer's steps; nothing is answered
    // until run. The names are asked for with "_" although the file now has dots.
    const auto sheets = b.sheets(), value = b.name_value("CROW_Totaal"),
               vat = b.name_value("CROW_BTW_meenemen");
    const office::batch_answer a = office::calc_spreadsheet_app(options).run(b);
    ASSERT_TRUE(a.ok()) << a.error;
    // Must hold before the steps are indexed below.
    ASSERT_EQ(a.steps.size(), b.size());
    EXPECT_EQ(a.steps[sheets].sheets.size(), 3u);
    EXPECT_EQ(a.steps[value].value, office::cell_value(42.0)) << a.steps[value].error;
    EXPECT_TRUE(a.steps[vat].ok()) << a.steps[vat].error;
}

// A file the patch cannot read or a sheet it lacks: the message, the file as it was, no
// copy left beside it.
TEST_F(xls_patch, a_damaged_file_or_a_missing_sheet_leaves_the_file_as_it_was)
{
    std::string other_version = saved_->at("klein");
    // The length is given because the bytes include zeros, at which a plain C string would end.
    const std::string globals_bof("\x09\x08\x10\x00\x00\x06\x05\x00", 8);
    const std::size_t bof = other_version.find(globals_bof);
    ASSERT_NE(bof, std::string::npos);
    // Changes the sixth byte of the match from 06 to 05; the rest of the workbook stays intact, so
    // this byte alone must cause the refusal.
    other_version[bof + 5] = 0x05;
    const std::string reason = "het is geen Excel-werkmap die dit programma kent";
    const struct
    {
        const char* name;
        std::string content;
        const char* sheet;
        std::string why;
    } cases[] = {
        {"half.xls", saved_->at("groot").substr(0, saved_->at("groot").size() / 2), "Raming",
         reason},
        {"tekst.xls", "Post;Omschrijving\r\n010010;Ontgraven\r\n", "Raming", reason},
        {"biff5.xls", other_version, "Raming", reason},
        {"geen blad.xls", saved_->at("klein"), "Weg", "het rekenblad Weg ontbreekt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(file(c.name), c.content);
        EXPECT_EQ(office::patch_saved_xls(file(c.name), model_names, {c.sheet, 8, 2}),
                  "De namen en de selectie van " + file(c.name).string() +
                      " konden niet worden hersteld: " + c.why + ".");
        // For the missing sheet this also shows that no names are mended: the patch is applied
        // whole or not at all.
        EXPECT_EQ(bytes_of(file(c.name)), c.content);
        EXPECT_FALSE(fs::exists(file(std::string(c.name) + ".herstel")));
    }
}

} // namespace
