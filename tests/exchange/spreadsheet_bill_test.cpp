// Bills read from workbooks: the rows a sheet gives in both layouts, the settings of a new
// document, the log of items that came twice, and the refusal of what is no workbook.

#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "exchange/spreadsheet_bill.h"
#include "masterdata/data.h"
#include "platform/office/xls_writer.h"
#include "platform/office/xlsx_writer.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "tests/masterdata/calcset_entry.h"
#include "tests/masterdata/element_entry.h"
#include "tests/shipped_tables.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <variant>

namespace {

namespace fs = std::filesystem;
using cell = std::variant<std::monostate, std::string, double>;
using grid = std::vector<std::vector<cell>>;

template <class Writer> void fill(Writer& w, const grid& g)
{
    for (std::size_t r = 0; r < g.size(); ++r)
        for (std::size_t c = 0; c < g[r].size(); ++c) {
            if (const auto* t = std::get_if<std::string>(&g[r][c]))
                w.text(int(r), int(c), *t);
            else if (const auto* n = std::get_if<double>(&g[r][c]))
                w.number(int(r), int(c), *n);
        }
}

class spreadsheet_bill_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root_ = dir_.path().toStdString();
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dcalcraw") + ext),
                          root_ / (std::string("WERK") + ext));
        session_.open(root_ / "WERK.dbf", "WERK", {.mode = xbase::open_mode::exclusive});
        host_.alias = "WERK";
        host_.temporary = (root_ / "WERK").string();
    }

    fs::path xlsx(const grid& g)
    {
        office::xlsx_writer w;
        fill(w, g);
        const fs::path file = root_ / "bestek.xlsx";
        EXPECT_TRUE(w.save(file));
        return file;
    }

    bool read(const fs::path& file, std::string code = "V")
    {
        tarnok::estimates::estimate_context c{session_};
        c.defaultcode_aanw = std::move(code);
        return tarnok::estimates::imp_excel(c, host_, locals_, file.string(),
                                            [this](const std::string& caption,
                                                   const std::string& text) {
                                                memo_ += caption + "\n" + text;
                                            });
    }

    // Part-23 rows in order zp1: key|regelnr|tekst|eenheid|hoeveelhd|code_hvh|btw, and for a
    // build-up line key|hoofdcode|tekst|eenheid|hoeveelhd|prijs|prod_norm.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        xbase::table& t = session_.get("WERK");
        t.set_order("zp1");
        const auto txt = [&t](const char* f) { return text::rtrim(t.get(f).as_string()); };
        const auto num = [&t](const char* f, int d) {
            return text::alltrim(text::str(t.get(f).as_number(), 20, d));
        };
        for (t.go_top(); !t.eof(); t.skip()) {
            if (txt("bestekdeel") != "23" || txt("indicatief").empty()) continue;
            const std::string key = t.get("indicatief").as_string();
            if (key.ends_with("CC"))
                out.push_back(key + "|" + txt("hoofdcode") + "|" + txt("tekst") + "|" +
                              txt("eenheid") + "|" + num("hoeveelhd", 3) + "|" +
                              num("prijs", 2) + "|" + txt("prod_norm"));
            else
                out.push_back(key + "|" + num("regelnr", 0) + "|" + txt("tekst") + "|" +
                              txt("eenheid") + "|" + num("hoeveelhd", 2) + "|" + txt("code_hvh") +
                              "|" + num("btw", 0));
        }
        return out;
    }

    // The master data of an installation that numbers elements externally (a five-character
    // prefix before the number the bill gives): element ABCDE4711 of set 3 at level "00"
    // entered through the element window, looked up by the program's own master data.
    tarnok::data& external_elements()
    {
        const fs::path data = root_ / "data";
        fs::create_directories(data);
        copy_shipped_tables(data, {"_element", "_koppeling", "calcsets", "prijsidx"});
        calcset_entry::enter_active_set(data, 3);
        element_entry::enter_elements(
            data, 3, "00", {{"ABCDE4711", {{"opmerking", "Kraan"}, {"eenheid_c", "uur"}}}});
        session_.open(data / "_element.dbf", "tari").set_order("tari_n");
        session_.open(data / "calcsets.dbf", "calcsets").set_order("nummer");
        session_.select("WERK");
        master_ = std::make_unique<tarnok::data>(session_, data, [] { return true; });
        return *master_;
    }

    QTemporaryDir dir_;
    fs::path root_;
    xbase::session session_;
    std::unique_ptr<tarnok::data> master_;
    tarnok::fixed_document_host host_;
    tarnok::locals locals_{session_, host_, tarnok::document_settings{}};
    ui::scripted_prompter prompts_;
    ui::scoped_prompter guard_{prompts_};
    std::string memo_;
};

const std::string pad50(const std::string& s)
{
    return text::padr(s, 50);
}

// The export's bill layout as an .xls: its header row skipped, headings and items taken,
// the amount worked out from quantity and price (not read), the codes settled.
TEST_F(spreadsheet_bill_test, an_xls_in_the_export_bill_layout_gives_items_and_headings)
{
    office::xls_writer w;
    fill(w, grid{
                {"postnr", "romptekst", "eenheid", "hoeveelhd", "code_hvh", "prijs", "bedrag"},
                {"1", "Grondwerk"},
                {"100010", "Ontgraven", "m3", 12.345, "v", 2.5, 999.0},
                {"100020", "Stelpost", "EUR", 1.0, {}, 1500.0},
                {"100030", "Afvoeren", "m3", 4.0, {}, "3,75 per m3"},
                {100040.0, "Typed as a number", "st", 2.0, "n", 10.0},
                {"0", "Zero is no number"},
                {"12345", "Five digits is neither"},
                {"1a", "Nor are letters"},
            });
    const fs::path file = root_ / "bestek.xls";
    ASSERT_TRUE(w.save(file));
    ASSERT_TRUE(read(file));
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "1     00|0|Grondwerk||0.00||0",
                          "1     00|1|Grondwerk||0.00||0",
                          "10001000|0|" + pad50("Ontgraven") + "     30.88|m3|12.35|V|1",
                          "10001000|1|Ontgraven|m3|12.35|V|1",
                          "10002000|0|" + pad50("Stelpost") + "   1500.00|EUR|1.00|N|1",
                          "10002000|1|Stelpost|EUR|1.00|N|1",
                          // A text price reads as the number its first characters form.
                          "10003000|0|" + pad50("Afvoeren") + "     12.00|m3|4.00|V|1",
                          "10003000|1|Afvoeren|m3|4.00|V|1",
                          "10004000|0|" + pad50("Typed as a number") + "     20.00|st|2.00|N|1",
                          "10004000|1|Typed as a number|st|2.00|N|1",
                      }));
    EXPECT_TRUE(memo_.empty());
    EXPECT_TRUE(prompts_.questions.empty());
    // The settings of an imported bill, euros when no unit says guilders.
    EXPECT_EQ(locals_.tarieveninbestek, 2);
    EXPECT_TRUE(locals_.s_tari_aut);
    EXPECT_EQ(locals_.valuta_short, "EUR");
    EXPECT_EQ(locals_.valuta_sign, "EUR");
}

// Item 010010 typed as a number loses its leading zero and is skipped; an item that comes
// twice keeps its later row, once in the log; a unit without code takes the setting's.
TEST_F(spreadsheet_bill_test, leading_zero_twice_read_items_and_currency)
{
    const fs::path file = xlsx({
        {10010.0, "Lost its zero", "m2", 1.0},
        {"100010", "First", "m2", 1.0, {}, 1.0},
        {"200010", "Other", "gld", 3.0, {}, 1.0},
        {"100010", "Second", "m3", 2.0, {}, 1.0},
    });
    ASSERT_TRUE(read(file, "N"));
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "10001000|0|" + pad50("Second") + "      2.00|m3|2.00|N|1",
                          "10001000|1|Second|m3|2.00|N|1",
                          "20001000|0|" + pad50("Other") + "      3.00|gld|3.00|N|1",
                          "20001000|1|Other|gld|3.00|N|1",
                      }));
    EXPECT_EQ(memo_, "Inlezen Excel-sheet\nPost 100010 komt meerdere keren voor. Slechts één "
                     "post is ingelezen.\r\n");
    EXPECT_EQ(locals_.valuta_short, "gld");
    EXPECT_EQ(locals_.valuta_long, "gulden");
}

// "nummer" in B1 switches to the build-up layout: lines under the last item, their
// production from the item's quantity; a line before any item is skipped.
TEST_F(spreadsheet_bill_test, a_nummer_header_reads_the_build_up)
{
    const fs::path file = xlsx({
        {"postnr", "nummer", "tekst", "eenheid", "hoeveelhd", "ehprijs", "bedrag"},
        {{}, "E1", "Before any item", "u", 1.0, 1.0},
        {"100010", {}, "Damwand", "m2", 100.0, 12.5},
        {{}, "E1  ", "Kraan", "uur", 4.0, 80.0},
        {{}, "E2", "Geen hoeveelheid", "st", {}, 3.0},
    });
    ASSERT_TRUE(read(file));
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "10001000|0|" + pad50("Damwand") + "   1250.00|m2|100.00|V|1",
                          "10001000|1|Damwand|m2|100.00|V|1",
                          "100010CC|E1|Kraan|uur|4.000|80.00|25.00000",
                          "100010CC|E2|Geen hoeveelheid|st|0.000|3.00|0.00000",
                      }));
}

// The reference budget's read: into a table by alias, elements found by their external
// number, no settings and no log.
TEST_F(spreadsheet_bill_test, the_reference_read_writes_no_settings)
{
    const fs::path file = xlsx({
        {"100010", "E1", "Damwand", "m2", 10.0, 1.0},
        {{}, "4711", "Kraan", "uur", 4.0, 80.0},
        {"100010", "E1", "Again", "m2", 10.0, 1.0},
    });
    xbase::table& t = session_.get("WERK");
    const auto others = [&t] {
        long n = 0;
        for (t.go_top(); !t.eof(); t.skip())
            n += text::rtrim(t.get("bestekdeel").as_string()) != "23";
        return n;
    };
    tarnok::data& data = external_elements();
    const long before = others();
    ASSERT_TRUE(tarnok::estimates::imp_excel(session_, "WERK", file.string(), 3, data));
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "10001000|0|" + pad50("Again") + "     10.00|m2|10.00|V|1",
                          "10001000|1|Again|m2|10.00|V|1",
                      }))
        << "the later row replaces the item with its build-up";
    EXPECT_LE(others(), before);
    EXPECT_EQ(locals_.tarieveninbestek, 1);
    EXPECT_TRUE(prompts_.questions.empty());
}

// An element found by its external number: the number stored, prefix and all, is the line's.
TEST_F(spreadsheet_bill_test, the_element_number_as_stored_is_used)
{
    const fs::path file = xlsx({
        {"100010", {}, "Damwand", "m2", 10.0, 1.0},
        {{}, "4711", "Kraan", "uur", 4.0, 80.0},
    });
    ASSERT_TRUE(
        tarnok::estimates::imp_excel(session_, "WERK", file.string(), 3, external_elements()));
    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2], "100010CC|ABCDE4711|Kraan|uur|4.000|80.00|2.50000");
}

// A text file under a workbook's name is refused and leaves the document as it was.
TEST_F(spreadsheet_bill_test, what_is_no_workbook_is_refused)
{
    for (const char* name : {"tekst.xls", "tekst.xlsx"}) {
        const fs::path file = root_ / name;
        std::ofstream(file) << "geen rekenblad\r\n";
        prompts_.answer(ui::button::ok);
        EXPECT_FALSE(read(file)) << name;
    }
    ASSERT_EQ(prompts_.questions.size(), 2u);
    EXPECT_NE(prompts_.questions[0].text.find("Dit rekenblad kan niet worden gelezen."),
              std::string::npos);
    EXPECT_EQ(locals_.tarieveninbestek, 1);
}

} // namespace
