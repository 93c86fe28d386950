// The SSK model filled through LibreOffice Calc: a model the test writes as flat OpenDocument
// (seven sheets, one hidden, one protected with and one without a password) and LibreOffice
// turns into .xls, filled twice and read back. Skipped where LibreOffice is not installed.
#include "../needed_tool.h"
#include "exchange/ssk_workbook.h"
#include "platform/office/workbook_names.h"
#include "ssk_model_fixture.h"
#include "tests/platform/office/xls_records.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace office;
using namespace tarnok;

using ssk_model::text_cell;

// A row of cells by column number (1 = A), empty cells between.
std::string row(const std::map<int, std::string>& cells)
{
    std::string out = "<table:table-row>";
    int next = 1;
    for (const auto& [column, cell] : cells) {
        if (column > next)
            out += "<table:table-cell table:number-columns-repeated=\"" +
                   std::to_string(column - next) + "\"/>";
        out += cell;
        next = column + 1;
    }
    return out + "</table:table-row>";
}

std::string empty_rows(int n)
{
    return "<table:table-row table:number-rows-repeated=\"" + std::to_string(n) +
           "\"><table:table-cell/></table:table-row>";
}

// S of a row: its amount, J times L.
std::string amount_cell(int r)
{
    const std::string n = std::to_string(r);
    return "<table:table-cell table:formula=\"of:=[.J" + n + "]*[.L" + n +
           "]\" office:value-type=\"float\" office:value=\"0\"/>";
}

// The sheet to fill: C5 for the number, the placeholder row 10 with its own formula in S,
// the subtotal row 11, two general site-costs rows, a closing row, the execution-costs rows,
// general costs, profit, the one-off costs' two rows and their total, the provisional sums'
// two rows and their closing row.
std::string model_sheet(const std::string& name, const std::string& style = "ta1")
{
    constexpr int C = 3, S = 19, IV = 256;
    return "<table:table table:name=\"" + name + "\" table:style-name=\"" + style + "\">" +
           row({{1, text_cell("SSK-raming")}}) + empty_rows(3) +
           row({{2, text_cell("Project")}, {C, text_cell("nog in te vullen")}}) + empty_rows(4) +
           row({{C, text_cell("Post benoemde directe bouwkosten")}, {S, amount_cell(10)}}) +
           row({{C, text_cell("Benoemde directe bouwkosten")}}) +
           row({{C, text_cell("Algemene bouwplaatskosten")}}) +
           row({{C, text_cell("Algemene bouwplaatskosten (vervolg)")}}) +
           row({{C, text_cell("Einde")}, {IV, text_cell("slot")}}) +
           row({{C, text_cell("Uitvoeringskosten")}, {S, amount_cell(15)}}) +
           row({{C, text_cell("Uitvoeringskosten")}, {S, amount_cell(16)}}) +
           row({{C, text_cell("Algemene kosten")}, {S, amount_cell(17)}}) +
           row({{C, text_cell("Winst en risico")}, {S, amount_cell(18)}}) +
           row({{C, text_cell("Eenmalige kosten")}}) + row({{C, text_cell("Eenmalige kosten")}}) +
           row({{C, text_cell("Totaal eenmalige kosten")}}) + empty_rows(1) +
           row({{C, text_cell("Stelpost")}}) + row({{C, text_cell("Stelpost")}}) +
           row({{C, text_cell("Einde stelposten")}}) + "</table:table>";
}

// A model sheet with no place for one-off costs, execution costs, general costs, profit or
// provisional sums.
std::string bare_sheet(const std::string& name)
{
    constexpr int C = 3, S = 19;
    return "<table:table table:name=\"" + name + "\" table:style-name=\"ta1\">" + empty_rows(9) +
           row({{C, text_cell("Post benoemde directe bouwkosten")}, {S, amount_cell(10)}}) +
           row({{C, text_cell("Benoemde directe bouwkosten")}}) + row({{C, text_cell("Einde")}}) +
           "</table:table>";
}

// The model's switch for VAT, a workbook-level name on a TRUE/FALSE cell (Blad1.B1).
const char* const vat_switch_cell =
    "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\">"
    "<text:p>WAAR</text:p></table:table-cell>";

std::string flat_model()
{
    std::string sheets;
    for (int i = 1; i <= 5; ++i)
        sheets += "<table:table table:name=\"Blad" + std::to_string(i) +
                  "\" table:style-name=\"ta1\">" +
                  (i == 1 ? row({{1, text_cell("voorblad")}, {2, vat_switch_cell}})
                          : row({{1, text_cell("voorblad")}})) +
                  "</table:table>";
    sheets += model_sheet("Verborgen", "ta2") + model_sheet("Raming") + model_sheet("Open") +
              model_sheet("Beveiligd") + bare_sheet("Kaal");
    return ssk_model::document(
        sheets, "<table:named-expressions><table:named-range table:name=\"CROW.BTW_meenemen\" "
                "table:base-cell-address=\"$Blad1.$B$1\" "
                "table:cell-range-address=\"$Blad1.$B$1\"/></table:named-expressions>");
}

std::string bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string text(const step_answer& a)
{
    const std::string* s = std::get_if<std::string>(&a.value);
    return s ? *s : "<geen tekst>";
}
double number(const step_answer& a)
{
    const double* d = std::get_if<double>(&a.value);
    return d ? *d : -1;
}

class ssk_workbook_fill : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        options_ = installed_calc({}, temp_ / "office");
        options_.script = SPREADSHEET_SCRIPT;
        fs::create_directories(temp_ / "office");
        if (!calc_spreadsheet_app(options_).installed()) {
            SKIP_WITHOUT("LibreOffice Calc");
        }
        std::ofstream(root_ / "model.fods") << flat_model();
        spreadsheet_batch made(root_ / "model.fods", true);
        made.select_sheet("Open");
        made.protect("");
        made.select_sheet("Beveiligd");
        made.protect("geheim");
        made.save_as(model_, "MS Excel 97");
        const batch_answer a = calc_spreadsheet_app(options_).run(made);
        ASSERT_TRUE(a.ok()) << a.error;
        for (const auto& s : a.steps)
            ASSERT_TRUE(s.ok()) << s.error;
        ASSERT_NE(bytes(model_).find("CROW.BTW_meenemen"), std::string::npos)
            << "the model's name with its dot, as the SSK model has it";
    }

    // Rows 9 to 26 of a sheet: B, C, J, K, L, S (formula and value), U, W and IV, J's number
    // format; C5; W again with the VAT switch off.
    struct sheet_rows
    {
        std::map<int, std::map<std::string, step_answer>> at;
        step_answer c5;
        bool is_protected = false;
    };
    sheet_rows read(const std::string& sheet)
    {
        spreadsheet_batch b(model_, true);
        b.select_sheet(sheet);
        std::map<int, std::map<std::string, std::size_t>> index;
        for (int r = first_row; r <= last_row; ++r) {
            for (const char* c : {"B", "C", "J", "K", "L", "S", "U", "W", "IV"})
                index[r][c] = b.value(c + std::to_string(r));
            index[r]["S="] = b.formula("S" + std::to_string(r));
            index[r]["W="] = b.formula("W" + std::to_string(r));
            index[r]["J#"] = b.number_format("J" + std::to_string(r));
        }
        const auto c5 = b.value("C5"), guarded = b.is_protected();
        b.select_sheet("Blad1");
        b.set_value("B1", 0.0);
        b.select_sheet(sheet);
        for (int r = first_row; r <= last_row; ++r)
            index[r]["W off"] = b.value("W" + std::to_string(r));
        const batch_answer a = calc_spreadsheet_app(options_).run(b);
        EXPECT_TRUE(a.ok()) << a.error;
        sheet_rows out;
        if (!a.ok() || a.steps.size() != b.size()) return out;
        for (const auto& [r, cols] : index)
            for (const auto& [c, i] : cols)
                out.at[r][c] = a.steps[i];
        out.c5 = a.steps[c5];
        out.is_protected = number(a.steps[guarded]) == 1;
        return out;
    }
    static constexpr int first_row = 9, last_row = 26;

    ssk_fill_result fill(const std::string& sheet, const ssk_estimate& e)
    {
        calc_spreadsheet_app app(options_);
        return fill_ssk_workbook(app, model_, sheet, e, temp_ / "ssk",
                                 [this](const std::string& s) { status_.push_back(s); });
    }

    QTemporaryDir dir_;
    const fs::path root_ = dir_.path().toStdString();
    const fs::path temp_ = root_ / "temp";
    const fs::path model_ = root_ / "SSK model.xls";
    calc_options options_;
    std::vector<std::string> status_;
};

const ssk_estimate three_items{
    {{"010101", "Grond ontgraven\r\nen afvoeren", "m3", 120, 4.5, 540},
     {"020202", "Stelpost verkeersmaatregelen", "EUR", 0, 0, 2500}, // a direct cost
     {"910010", "Bouwplaats inrichten", "EUR", 0, 0, 400},
     {"919990", "Eenmalige kosten", "EUR", 0, 0, 900}, // the one-off costs' total
     {"030303", "Kolken plaatsen", "st", 4, 250, 1000},
     {"911000", "Keuringen", "post", 1, 250, 250},
     {"929990", "Uitvoeringskosten", "EUR", 0, 0, 321.5},
     {"949990", "Winst en risico", "EUR", 0, 0, 150},
     {"950010", "Stelpost kabels", "EUR", 0, 0, 5000},
     {"960020", "Stelpost onvoorzien", "EUR", 0, 0, 750}},
    "B-2026-17",
    "/data/werk/raming.gbb"};

// The amounts' number format; LibreOffice reads its quoted "-" back unquoted, the same
// literal.
const char* const amount_format = R"(_-* #,##0.00_-;_-* #,##0.00-;_-* "-"??_-;_-@_-)";
std::string unquoted(std::string f)
{
    std::erase(f, '"');
    return f;
}

// Rows of amounts as the one-off costs and provisional sums have them.
struct amount_row
{
    int row;
    const char *b, *c;
    double j;
    const char* marker;
};
void expect_amount_rows(std::map<int, std::map<std::string, step_answer>>& at,
                        std::initializer_list<amount_row> rows, bool formatted)
{
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(text(at[r.row]["B"]), r.b);
        EXPECT_EQ(text(at[r.row]["C"]), r.c);
        EXPECT_DOUBLE_EQ(number(at[r.row]["J"]), r.j);
        EXPECT_EQ(text(at[r.row]["K"]), "EUR");
        EXPECT_DOUBLE_EQ(number(at[r.row]["L"]), 1);
        EXPECT_EQ(text(at[r.row]["IV"]), r.marker);
        if (formatted) {
            EXPECT_EQ(unquoted(at[r.row]["J#"].text), unquoted(amount_format));
        }
    }
}

// A first fill puts every direct-cost item into its own row, EUR items as amount times 1,
// the subtotal over the new rows, the one-off costs and provisional sums in the model's
// places, the cost rows with their VAT, no general site costs; a second, shorter fill
// removes the surplus rows of every block and keeps the subtotal right; C5 holds the number,
// else the file name; the earlier model is kept.
TEST_F(ssk_workbook_fill, items_subtotal_and_number_then_a_shorter_second_fill)
{
    const std::string original = bytes(model_);
    const ssk_fill_result first = fill("Raming", three_items);
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_EQ(bytes(fs::path(model_.string() + ".bak")), original);
    std::vector<std::string> told;
    for (const char* n : {"010101", "020202", "030303", "910010", "911000", "950010", "960020"})
        told.push_back("Bestekspost " + std::string(n) + " opnemen in SSK-model");
    EXPECT_EQ(status_, told);

    sheet_rows s = read("Raming");
    const struct
    {
        int row;
        const char *b, *c, *k;
        double j, l;
    } rows[] = {{10, "010101", "Grond ontgraven\nen afvoeren", "m3", 120, 4.5},
                {11, "020202", "Stelpost verkeersmaatregelen", "EUR", 2500, 1},
                {12, "030303", "Kolken plaatsen", "st", 4, 250}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        auto& at = s.at[r.row];
        EXPECT_EQ(text(at["B"]), r.b);
        EXPECT_EQ(text(at["C"]), r.c);
        EXPECT_EQ(text(at["K"]), r.k);
        EXPECT_DOUBLE_EQ(number(at["J"]), r.j);
        EXPECT_DOUBLE_EQ(number(at["L"]), r.l);
        EXPECT_EQ(text(at["IV"]), "___BP___");
        EXPECT_DOUBLE_EQ(number(at["S"]), r.j * r.l)
            << "the model row's formula is copied: " << at["S="].text << " " << text(at["S"]);
    }
    EXPECT_EQ(text(s.at[13]["C"]), "Benoemde directe bouwkosten");
    EXPECT_EQ(s.at[13]["S="].text, "=SUM(S$10:S12)");
    EXPECT_DOUBLE_EQ(number(s.at[13]["S"]), 540 + 2500 + 1000);
    EXPECT_EQ(text(s.at[13]["IV"]), "___SUB___");
    EXPECT_EQ(text(s.at[14]["C"]), "Einde") << "the general site-costs rows are gone";
    // Execution costs in the model's first row, its second gone; no general costs item. VAT
    // is the amount times 0.19 while the model's switch is on, else 0.
    const struct
    {
        int row;
        const char *b, *marker;
        double j;
    } costs[] = {{15, "929990", "___UK___", 321.5}, {17, "949990", "___WR___", 150}};
    for (const auto& c : costs) {
        SCOPED_TRACE(c.row);
        auto& at = s.at[c.row];
        EXPECT_EQ(text(at["B"]), c.b);
        EXPECT_DOUBLE_EQ(number(at["J"]), c.j);
        EXPECT_EQ(unquoted(at["J#"].text), unquoted(amount_format));
        EXPECT_EQ(text(at["K"]), "EUR");
        EXPECT_DOUBLE_EQ(number(at["L"]), 1);
        EXPECT_DOUBLE_EQ(number(at["U"]), 0.19);
        EXPECT_NEAR(number(at["W"]), c.j * 0.19, 1e-9) << at["W="].text;
        EXPECT_DOUBLE_EQ(number(at["W off"]), 0) << at["W="].text;
        EXPECT_EQ(text(at["IV"]), c.marker);
    }
    EXPECT_EQ(text(s.at[16]["C"]), "Algemene kosten");
    EXPECT_EQ(text(s.at[16]["IV"]), "<geen tekst>");
    EXPECT_EQ(s.at[16]["W="].text, "");
    // The one-off costs without 919990, the model's second row gone, its total kept; the
    // provisional sums where the model has "Stelpost", not at the direct cost named so.
    expect_amount_rows(s.at,
                       {{18, "910010", "Bouwplaats inrichten", 400, "___EK___"},
                        {19, "911000", "Keuringen", 250, "___EK___"}},
                       false);
    EXPECT_EQ(text(s.at[20]["C"]), "Totaal eenmalige kosten");
    expect_amount_rows(s.at,
                       {{22, "950010", "Stelpost kabels", 5000, "___SP___"},
                        {23, "960020", "Stelpost onvoorzien", 750, "___SP___"}},
                       true);
    EXPECT_EQ(text(s.at[24]["C"]), "Einde stelposten") << "the model's second row is gone";
    EXPECT_EQ(text(s.c5), "B-2026-17");
    // The model's name keeps its dot, and the filled sheet (the seventh) is the active one
    // with C9 selected, though LibreOffice saved neither.
    const auto saved = read_workbook_names(model_);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(find_name(*saved, "CROW.BTW_meenemen"));
    EXPECT_FALSE(find_name(*saved, "CROW_BTW_meenemen"));
    const office_test::view_state view =
        office_test::view_of(office_test::streams_of(model_)["Workbook"]);
    EXPECT_EQ(view.active_tab, 6);
    ASSERT_EQ(view.sheets.size(), 10u);
    for (std::size_t k = 0; k < view.sheets.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(view.sheets[k].active, k == 6);
    }
    EXPECT_EQ(view.sheets[6].row, 8);
    EXPECT_EQ(view.sheets[6].column, 2);
    EXPECT_EQ(view.sheets[6].areas, (std::vector<std::string>{"8:8/2:2"}));

    const std::string after_first = bytes(model_);
    const ssk_estimate one_item{{{"040404", "Asfalt frezen", "m2", 300, 2, 600},
                                 {"910020", "Bouwweg", "EUR", 0, 0, 1200},
                                 {"960030", "Stelpost kunstwerk", "EUR", 0, 0, 800}},
                                "",
                                "C:/werk/Raming Dorpsstraat.gbb"};
    const ssk_fill_result second = fill("Raming", one_item);
    ASSERT_TRUE(second.ok()) << second.error;
    EXPECT_EQ(bytes(fs::path(model_.string() + ".bak")), after_first);
    s = read("Raming");
    EXPECT_EQ(text(s.at[10]["B"]), "040404");
    EXPECT_DOUBLE_EQ(number(s.at[10]["S"]), 600);
    EXPECT_EQ(text(s.at[11]["C"]), "Benoemde directe bouwkosten") << "the surplus rows are gone";
    EXPECT_EQ(s.at[11]["S="].text, "=SUM(S$10:S10)");
    EXPECT_DOUBLE_EQ(number(s.at[11]["S"]), 600);
    EXPECT_EQ(text(s.at[12]["C"]), "Einde");
    EXPECT_DOUBLE_EQ(number(s.at[13]["J"]), 321.5) << "no 929990: the execution-costs row stays";
    EXPECT_EQ(text(s.at[14]["C"]), "Algemene kosten");
    expect_amount_rows(s.at, {{16, "910020", "Bouwweg", 1200, "___EK___"}}, false);
    EXPECT_EQ(text(s.at[17]["C"]), "Totaal eenmalige kosten");
    expect_amount_rows(s.at, {{19, "960030", "Stelpost kunstwerk", 800, "___SP___"}}, true);
    EXPECT_EQ(text(s.at[20]["C"]), "Einde stelposten");
    EXPECT_EQ(text(s.c5), "Raming Dorpsstraat")
        << "no number: the file name without folder or extension";
}

// A sheet protected without a password is filled and protected again.
TEST_F(ssk_workbook_fill, a_sheet_protected_without_a_password_is_filled_and_protected_again)
{
    ASSERT_TRUE(read("Open").is_protected);
    const ssk_fill_result r = fill("Open", three_items);
    ASSERT_TRUE(r.ok()) << r.error;
    sheet_rows s = read("Open");
    EXPECT_TRUE(s.is_protected);
    EXPECT_EQ(text(s.at[12]["B"]), "030303");
    EXPECT_EQ(text(s.c5), "B-2026-17");
}

// Without their anchors the blocks after the subtotal are left out: nothing is written
// where the model has no place for it.
TEST_F(ssk_workbook_fill, a_model_without_the_blocks_places_gets_the_direct_costs_only)
{
    const ssk_fill_result r = fill("Kaal", three_items);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(status_, (std::vector<std::string>{"Bestekspost 010101 opnemen in SSK-model",
                                                 "Bestekspost 020202 opnemen in SSK-model",
                                                 "Bestekspost 030303 opnemen in SSK-model"}));
    sheet_rows s = read("Kaal");
    EXPECT_EQ(text(s.at[12]["B"]), "030303");
    EXPECT_EQ(s.at[13]["S="].text, "=SUM(S$10:S12)");
    EXPECT_EQ(text(s.at[14]["C"]), "Einde");
    for (int r = 14; r <= last_row; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(text(s.at[r]["B"]), "<geen tekst>");
        EXPECT_EQ(text(s.at[r]["IV"]), "<geen tekst>");
    }
}

// What keeps the fill from starting gives its message; the model stays as it was, no .bak.
TEST_F(ssk_workbook_fill, a_password_a_missing_sheet_no_office_or_no_file_change_nothing)
{
    const std::string original = bytes(model_);
    calc_options none = options_;
    none.soffice = root_ / "geen" / "soffice";

    const struct
    {
        fs::path book;
        const char* sheet;
        bool installed;
        std::string message;
    } cases[] = {
        {model_, "Beveiligd", true,
         "Het rekenblad Beveiligd is beveiligd met een wachtwoord; het SSK-model kan niet worden "
         "gevuld."},
        {model_, "Weg", true, "Het SSK-model " + model_.string() + " heeft geen rekenblad Weg."},
        {model_, "Raming", false,
         "Voor het vullen van het SSK-model is LibreOffice Calc nodig; dat is op deze computer "
         "niet "
         "geïnstalleerd."},
        {root_ / "weg.xls", "Raming", true,
         "Het SSK-model " + (root_ / "weg.xls").string() + " bestaat niet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        calc_spreadsheet_app app(c.installed ? options_ : none);
        const ssk_fill_result r =
            fill_ssk_workbook(app, c.book, c.sheet, three_items, temp_ / "ssk");
        EXPECT_EQ(r.error, c.message);
        EXPECT_EQ(bytes(model_), original);
        EXPECT_FALSE(fs::exists(model_.string() + ".bak"));
    }
    EXPECT_TRUE(fs::is_empty(temp_ / "ssk")) << "the copy is removed";
}

TEST(ssk_sheets, the_first_five_and_hidden_sheets_are_never_offered)
{
    std::vector<sheet_entry> sheets;
    for (const char* n : {"1", "2", "3", "4", "5", "zes", "verborgen", "acht"})
        sheets.push_back({n, std::string(n) != "verborgen"});
    EXPECT_EQ(ssk_sheets(sheets), (std::vector<std::string>{"zes", "acht"}));
    sheets.resize(5);
    EXPECT_TRUE(ssk_sheets(sheets).empty());
}

} // namespace
