// An estimate saved as a KPD estimate database by the window's writer, as a user without an
// ODBC source saves it: the program's own Jet 4 writer filling the data folder's template,
// the file read through libmdb and read back by the window's GCB reader.

#include "command_window_fixture.h"

#include "../exchange/gbb_fixture.h"
#include "../exchange/gbb_jet_fixture.h"
#include "kpd_writer_call.h"
#include "properties_choice.h"
#include "typed_cell.h"

#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/forms/frminfobestek.h"
#include "platform/access/jet4_tables.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>

namespace {

using namespace window_test;
using namespace gbb_fixture;

std::vector<std::string> query(const fs::path& file, const std::string& sql)
{
    return jet_rows(file, sql);
}

// The shipped template with the rows a template of the other package may hold: an item
// the writer empties away, and tail costs of an empty number and of a leading number that
// it keeps and fills. Without `tariffs` its table Tarief is left out.
void write_template(const fs::path& file, bool tariffs = true)
{
    auto tables = accessdb::read_tables(fs::path(SAMPLE_DATA_DIR) / "export.gcb");
    ASSERT_TRUE(tables);
    std::vector<jet4::table> out;
    for (jet4::table& t : *tables) {
        if (t.name == "Bestekpost")
            t.rows.push_back({"01", "oud", "000", "00000", std::nullopt, "weg", "4", std::nullopt,
                              std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt, "0", "1"});
        if (t.name == "Staartkosten") {
            t.rows.push_back({std::nullopt, "leeg", "0", "0", "0"});
            t.rows.push_back({"9299", "Risico", "0", "0", "0"});
        }
        if (tariffs || t.name != "Tarief") out.push_back(std::move(t));
    }
    jet4::write(file, out);
}

class kpd_estimate_save_test : public window_fixture
{
protected:
    void SetUp() override
    {
        window_fixture::SetUp();
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        // The sample's tariffs, which the calculation's own lines take theirs from.
        kept_data_ = app_->data;
        app_->data = master_copies(app_->session(), temp_ / "stam",
                                   {{"_element", "tari"}, {"calcsets", "calcsets"}});
        data_ = root_ / "data";
        fs::create_directories(data_);
        write_template(data_ / "export.gcb");
    }
    void TearDown() override
    {
        app_->data = kept_data_;
        window_fixture::TearDown();
        ::unsetenv("XDG_CONFIG_HOME");
    }

    // The shipped sample bestek, opened and taken into the calculation module.
    void open_sample()
    {
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / ("voorbeeld" + std::string(ext))))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / ("voorbeeld" + std::string(ext)),
                              docs_ / ("voorbeeld" + std::string(ext)),
                              fs::copy_options::overwrite_existing);
        app_->doform("bestek1", {(docs_ / "voorbeeld.bst").string()});
        ASSERT_NE(active(), nullptr);
        active()->mychangefoldmode("CALC");
        ASSERT_EQ(active()->window_locals().fold_mode, "CALC");
    }

    // "Inschrijfprijzen wel aanpassen" chosen in the document's properties dialog.
    void follow_the_build_up() { ASSERT_TRUE(window_test::follow_the_build_up(*active())); }

    // The part "23" rows of the active window, the named fields joined by "|", sorted;
    // `keep` chooses the rows (by default the heads and the build-up lines), and a text
    // is compared as plain text.
    std::vector<std::string> lines(std::vector<const char*> fields,
                                   const std::function<bool(const std::string& key)>& keep,
                                   bool text_rows = false)
    {
        std::vector<std::string> out;
        xbase::table& t = app_->session().get(active()->name());
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            const double regelnr = t.get("regelnr").as_number();
            if (t.deleted() || text::rtrim(t.get("bestekdeel").as_string()) != "23" ||
                (text_rows ? key.ends_with("CC") || regelnr < 2
                           : regelnr != (key.ends_with("CC") ? 1 : 0)) ||
                !keep(key))
                continue;
            std::string line;
            for (const char* f : fields) {
                const xbase::value v = t.get(f);
                std::string shown = t.field(t.field_index(f)).type == xbase::field_type::numeric
                                        ? text::alltrim(text::str(v.as_number(), 14, 3))
                                        : v.as_string();
                if (shown.starts_with("{\\rtf")) shown = rtf::rtf2tekst(shown);
                while (!shown.empty() &&
                       (shown.back() == ' ' || shown.back() == '\r' || shown.back() == '\n'))
                    shown.pop_back();
                line += (line.empty() ? "" : "|") + shown;
            }
            out.push_back(line);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Item and heading heads: key, unit, quantity, price, amount; the tariff lines: code
    // and price.
    std::vector<std::string> heads()
    {
        return lines({"indicatief", "eenheid", "hoeveelhd", "prijs", "calcbedrag"},
                     [](const std::string& k) { return k.ends_with("00"); });
    }
    std::vector<std::string> tariff_lines()
    {
        return lines({"hoofdcode", "prijs"}, [this](const std::string& k) {
            return k.ends_with("CC") && !on_package_line();
        });
    }
    // Whether the window's current row is a work-package line.
    bool on_package_line()
    {
        xbase::table& t = app_->session().get(active()->name());
        return text::rtrim(t.get("aard_regel").as_string()) == "W";
    }

    // The build-up lines as the reader makes them: kind, text, main code, unit, quantity,
    // production, number per norm and price.
    std::vector<std::string> build_up()
    {
        return lines({"indicatief", "aard_regel", "tekstrtf", "hoofdcode", "eenheid", "hoeveelhd",
                      "prod_norm", "aant_norm", "prijs"},
                     [](const std::string& k) { return k.ends_with("CC"); });
    }
    // Each build-up line's text with the text of the package it belongs to.
    std::vector<std::string> package_of_lines()
    {
        xbase::table& t = app_->session().get(active()->name());
        std::map<std::string, std::string> package_text;
        std::vector<std::pair<std::string, std::string>> in;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || !text::rtrim(t.get("indicatief").as_string()).ends_with("CC"))
                continue;
            const std::string own = rtf::rtf2tekst(t.get("tekstrtf").as_string()),
                              package = text::rtrim(t.get("wpakket").as_string());
            if (on_package_line())
                package_text[package] = own;
            else
                in.emplace_back(text::rtrim(own), package);
        }
        std::vector<std::string> out;
        for (const auto& [own, package] : in)
            out.push_back(own + "|" + text::rtrim(package_text[package]));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The items' further text rows: line number, text, and the quantity a line carries.
    std::vector<std::string> text_rows()
    {
        return lines(
            {"indicatief", "regelnr", "tekstrtf", "eenheid", "hoeveelhd", "code_hvh"},
            [](const std::string& k) { return k.ends_with("00"); }, true);
    }

    // The item's first text row, current in the window's table.
    xbase::table& item_row(const std::string& number)
    {
        xbase::table& t = app_->session().get(active()->name());
        t.set_order("zp1");
        EXPECT_TRUE(t.seek(xbase::value("23" + number + "00"))) << number;
        while (!t.eof() && t.get("regelnr").as_number() < 1)
            t.skip();
        return t;
    }
    // `unit` typed in the unit column on the item's first text row.
    void type_unit(const std::string& number, const std::string& unit)
    {
        const long rec = item_row(number).recno();
        type_in_cell(*active(), app_->session(), rec, "posteenheid", unit);
    }

    // The first `n` fields of each line.
    static std::vector<std::string> lines_of_fields(const std::vector<std::string>& in,
                                                    std::size_t n)
    {
        std::vector<std::string> out;
        for (const std::string& l : in) {
            std::size_t at = 0;
            for (std::size_t i = 0; i < n && at != std::string::npos; ++i)
                at = l.find('|', at + (i > 0));
            out.push_back(at == std::string::npos ? l : l.substr(0, at));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path data_;
    std::shared_ptr<tarnok::master_data> kept_data_;
};

// "Opslaan als..." in the central dialog of the calculation module: the estimate's entry
// where the template is there and no ODBC source names a driver of another database, a
// typed ".gcb" written and the window left as it was; with such a driver no entry.
TEST_F(kpd_estimate_save_test, the_save_as_offers_and_writes_the_estimate)
{
    open_sample();
    if (HasFatalFailure()) return;
    app_->global->datadirectory = data_.string();
    const fs::path out = docs_ / "uit.gcb";
    save_as_offers_and_writes(
        *active(), app_->global->kpd_elkstuurprogramma, prompts_,
        "KPD GwwCalc-begroting (*.gcb)|*.gcb", out,
        [&] { return !query(out, "SELECT code FROM Bestekpost WHERE code = '010010'").empty(); });
}

// Written in the other package's layout: the item's main code left empty and its head text
// only; a package's link without production, number or type; every tariff use a rate "R"
// with its production and number 1, a fixed quantity too. Read back, the reader keeps what
// that layout carries and loses the rest, field by field below. On the shipped sample taken
// into the calculation module, its amounts following the build-up: its item 010010 with
// the sample's two lines, 40 hours each of the crane T200 (99,75) and the ground worker
// T100 (45) as the drop took them into its tariff list.
TEST_F(kpd_estimate_save_test, an_estimate_written_in_the_packages_layout_and_read_back)
{
    open_sample();
    if (HasFatalFailure()) return;
    follow_the_build_up();
    if (HasFatalFailure()) return;
    // Beside the sample's lines: a work package as the calculation adds it from the master
    // data, with 2 hours of the master data's tariff T100 (45) under it, and 7 hours of
    // T100 as a fixed quantity under the item.
    auto* engine = dynamic_cast<tarnok::calc*>(&active()->calc_engine());
    ASSERT_NE(engine, nullptr);
    engine->addfromelement(0, "01", "W100", "010010", 0, "");
    engine->addfromtarieven("0", "00", "T100", "010010", {}, 2, 1, "W100", "L", 1, 1, 0);
    engine->addfromtarieven("0", "00", "T100", "010010", {}, 7, 1, "", "L", 1, 1, 0);
    // A free item as the new-item command adds it, with two further text lines as the
    // explorer's deficode drop adds them from the catalogue, the second with the
    // catalogue's unit and so settled by line ("L").
    auto* content = dynamic_cast<tarnok::bestek_content*>(active()->content());
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(content->insertbestekspost("010040", "711099", "Vrije hoofdcode Eigen werk"));
    ASSERT_TRUE(content->addfromcatalogus("711010", "10", "01", "010040"));
    ASSERT_TRUE(content->addfromcatalogus("711020", "10", "01", "010040"));
    const auto items = heads(), tariffs = tariff_lines(), lines_in = build_up(),
               texts = text_rows();
    const auto packages_in = package_of_lines();
    ASSERT_EQ(lines_in.size(), 5u) << ::testing::PrintToString(lines_in);
    // The catalogue item's further line and the free item's two.
    ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts.front(), "01001000|2.000|Verrekening naar het profiel van ontgraving.||0.000|");
    // Numbered after the first, which the calculation's view hides.
    EXPECT_EQ(texts.back(), "01004000|3.000|zand 0/2 mm|m3|0.000|L");
    // The item: 40 hours of 99,75 and 40 + 7 + the package's 2 of 45 on 1250 m3, 4,956 a
    // unit, offered at 4,96.
    EXPECT_EQ(lines({"indicatief", "prijs", "calcbedrag"},
                    [](const std::string& k) { return k == "01001000"; }),
              (std::vector<std::string>{"01001000|4.960|6200.000"}));
    const fs::path out = docs_ / "uit.gcb";
    ASSERT_TRUE(call_kpd_writer(*app_->global, *active(), "exp_gwwcalc", data_, out));
    EXPECT_TRUE(prompts_.questions.empty()) << prompts_.questions.front().text;

    // The first package of an item 00001; a tariff used three times numbered 00000 to 00002 in
    // both tables; the template's item emptied away, its rows of other tables kept, the row
    // with an empty number untouched.
    EXPECT_EQ(query(out, "SELECT nivo, code, volgnr, hoofdcode, omschr, aantal, "
                         "inschrijfprijspeob, inschrijfprijspenp, kostprijspeob, kostprijspenp, "
                         "onderbouwd, status FROM Bestekpost WHERE code IN ('010010', 'T100', "
                         "'919990', 'oud') ORDER BY nivo, code, volgnr"),
              (std::vector<std::string>{
                  "00|T100|00000|null|Grondwerker|40.0|null|null|null|null|0|0",
                  "00|T100|00001|null|Grondwerker|7.0|null|null|null|null|0|0",
                  "00|T100|00002|null|Grondwerker|2.0|null|null|null|null|0|0",
                  "01|010010|00000|null|Ontgraven van proefgrond|1250.0|4.96|4.96|4.956|4.956|1|"
                  "1",
                  "01|010010|00001|null|Ontgraven en in depot zetten|1250.0|0.072|null|0.072|"
                  "null|1|null"}));
    // The package's link bears no production, number or type; each tariff use, the fixed 7
    // and the sample's fixed lines without a production too, a rate "R" of number 1 on its
    // production.
    EXPECT_EQ(query(out, "SELECT code, volgnr, lagernivo, lagercode, lagervolgnr, deelvolgnr, "
                         "produktieaantal, aantal, type FROM Koppeling ORDER BY volgnr, "
                         "lagercode, lagervolgnr"),
              (std::vector<std::string>{"010010|00000|01|010010|00001|00001|null|null|null",
                                        "010010|00000|00|T100|00000|00000|0.0|1.0|R",
                                        "010010|00000|00|T100|00001|00000|1.0|1.0|R",
                                        "010010|00000|00|T200|00000|00000|0.0|1.0|R",
                                        "010010|00001|00|T100|00002|00001|1.0|1.0|R"}));
    EXPECT_EQ(query(out, "SELECT code, volgnr, prijspereenheid, wf FROM Tarief ORDER BY code, "
                         "volgnr"),
              (std::vector<std::string>{"T100|00000|45.0|1", "T100|00001|45.0|1",
                                        "T100|00002|45.0|1", "T200|00000|99.75|1"}));
    EXPECT_EQ(query(out, "SELECT nummer, parameter, invoertype, waarde FROM Staartkosten ORDER "
                         "BY nummer"),
              (std::vector<std::string>{"null|leeg|0|0.0", "9299|Risico|0|0.0"}));
    prompts_.answer(ui::button::no); // the estimate, changed by its new lines, not saved
    EXPECT_TRUE(active()->close());
    // Read back, every tariff use is a line of kind "9".
    std::vector<std::string> lines_back = lines_of_fields(lines_in, 5);
    for (std::string& l : lines_back)
        if (l.rfind("010010CC|W|", 0) != 0) l.replace(9, l.find('|', 9) - 9, "9");
    std::sort(lines_back.begin(), lines_back.end());

    start_with_settings({.ini = "[calc]\ngcbgeenvolgnummer=1\n"});
    app_->doform("bestek1", {out.string()});
    ASSERT_NE(active(), nullptr);
    // Back as they were: the heads (quantity, unit, price, amount), with the total of the
    // one-off costs that the reader adds, the tariffs' prices and the lines' kinds, texts,
    // codes and units.
    auto items_back = items;
    items_back.push_back("91999000|EUR|0.000|1.000|0.000");
    std::sort(items_back.begin(), items_back.end());
    EXPECT_EQ(heads(), items_back);
    EXPECT_EQ(tariff_lines(), tariffs);
    EXPECT_EQ(lines({"indicatief", "aard_regel", "tekstrtf", "hoofdcode", "eenheid"},
                    [](const std::string& k) { return k.ends_with("CC"); }),
              lines_back);
    EXPECT_EQ(package_of_lines(), packages_in) << "the lines keep their package";
    // Not back, each for its reason:
    // - the item's main code: the row carries none, and the reader gives "999999";
    EXPECT_EQ(
        lines({"indicatief", "hoofdcode"}, [](const std::string& k) { return k == "01001000"; }),
        (std::vector<std::string>{"01001000|999999"}));
    // - the further text lines: the row's text is the head text only;
    EXPECT_TRUE(text_rows().empty()) << ::testing::PrintToString(text_rows());
    // - a package's quantity and amount, taken from its link, which has no number; so the
    //   tariff under it, counted on the package's quantity, comes back without one;
    // - a fixed quantity: the link is a rate of number 1, so the line comes back as a rate
    //   on its production, its quantity the item's quantity over that production: the
    //   fixed 7 on production 1, the sample's fixed 40 hours on none.
    EXPECT_EQ(build_up(),
              (std::vector<std::string>{
                  "010010CC|9|Grondwerker|T100|uur|0.000|     0.000|1.000|45.000",
                  "010010CC|9|Grondwerker|T100|uur|0.000|     1.000|1.000|45.000",
                  "010010CC|9|Grondwerker|T100|uur|1250.000|     1.000|1.000|45.000",
                  "010010CC|9|Hydraulische kraan 20 ton|T200|uur|0.000|     0.000|1.000|99.750",
                  "010010CC|W|Ontgraven en in depot zetten||m3|0.000|     0.000|1.000|0.000"}))
        << ::testing::PrintToString(lines_in);
}

// Units by their text, case counting; a currency unit in a guilder document; the tail item
// 929990 with and without its percentage, on the template's row of a leading number. On
// the shipped sample taken into the calculation module, its amounts set to follow the
// build-up in the properties dialog (the sample keeps them as typed).
TEST_F(kpd_estimate_save_test, units_and_tail_costs)
{
    for (const double percentage : {5.0, 0.0}) {
        SCOPED_TRACE(percentage);
        open_sample();
        if (HasFatalFailure()) return;
        follow_the_build_up();
        active()->window_locals().valuta_short = "gld";
        // The items as the new-item command adds them: 300010 from the catalogue, whose
        // unit it keeps, and free ones, whose units are typed in the unit column; then
        // quantities typed in the calculation, the tender amounts and the tail's
        // percentage given to it.
        auto* content = dynamic_cast<tarnok::bestek_content*>(active()->content());
        auto* engine = dynamic_cast<tarnok::calc*>(&active()->calc_engine());
        ASSERT_NE(content, nullptr);
        ASSERT_NE(engine, nullptr);
        ASSERT_TRUE(content->insertbestekspost("300010", "721010", ""));
        for (const char* n : {"300020", "300030"})
            ASSERT_TRUE(content->insertbestekspost(n, "721099", "Vrije hoofdcode Bestrating"));
        ASSERT_TRUE(content->insertbestekspost("929990", "711099", "Vrije hoofdcode Risico"));
        type_unit("300020", "M2");
        if (HasFatalFailure()) return;
        type_unit("300030", "eur");
        // Two work packages of one item, as the calculation adds them from the master data,
        // each with an hour of T100 (45): 00001 and 00002 after its own row, each priced on
        // the item's quantity.
        for (int i = 0; i < 2; ++i)
            engine->addfromelement(0, "01", "W100", "300010", 0, "");
        for (const char* package : {"W100", "W10a"})
            engine->addfromtarieven("0", "00", "T100", "300010", {}, 1, 1, package, "L", 1, 1, 0);
        for (const auto& [n, quantity, amount] :
             std::vector<std::tuple<const char*, double, double>>{
                 {"300010", 2, 20}, {"300020", 3, 30}, {"300030", 1, 40}, {"929990", 0, 12.5}}) {
            xbase::table& t = item_row(n);
            if (quantity != 0)
                engine->sethoeveelheid(t, t.get("hoeveelhd").as_number(), quantity, "");
            engine->setinschrijfbedrag(item_row(n), amount);
        }
        if (percentage != 0) engine->storepercentage(item_row("929990"), percentage);
        const fs::path out = docs_ / "uit.gcb";
        fs::remove(out);
        ASSERT_TRUE(call_kpd_writer(*app_->global, *active(), "exp_gwwcalc", data_, out));
        EXPECT_EQ(query(out, "SELECT b.code, e.code, b.aantal, b.inschrijfprijspeob FROM "
                             "Bestekpost b JOIN Eenheid e ON e.eenheid = b.eenheid WHERE "
                             "b.code LIKE '3000%' ORDER BY b.code, b.volgnr"),
                  (std::vector<std::string>{"300010|m2|2.0|10.0", "300010|m3|2.0|22.5",
                                            "300010|m3|2.0|22.5", "300020|M2|3.0|10.0",
                                            "300030|gld|40.0|1.0"}));
        EXPECT_EQ(query(out, "SELECT volgnr, omschr, aantal, inschrijfprijspeob FROM "
                             "Bestekpost WHERE code = '300010' ORDER BY volgnr"),
                  (std::vector<std::string>{"00000|Aanbrengen van proefbestrating|2.0|10.0",
                                            "00001|Ontgraven en in depot zetten|2.0|22.5",
                                            "00002|Ontgraven en in depot zetten|2.0|22.5"}))
            << "a package without quantity takes its item's";
        EXPECT_EQ(
            query(out, "SELECT nummer, invoertype, waarde, percentage_min FROM "
                       "Staartkosten WHERE nummer = '9299'"),
            (std::vector<std::string>{percentage != 0 ? "9299|1|5.0|5.0" : "9299|0|12.5|12.5"}));
        EXPECT_TRUE(query(out, "SELECT code FROM Bestekpost WHERE code = '929990'").empty());
        prompts_.answer(ui::button::no); // the estimate, changed, not saved
        EXPECT_TRUE(active()->close());
    }
}

// A template without its tariff table, or no template: the message says why, the earlier
// file stays as it was and no copy is left beside it.
TEST_F(kpd_estimate_save_test, a_failure_keeps_the_earlier_file)
{
    open_sample();
    if (HasFatalFailure()) return;
    const fs::path out = docs_ / "uit.gcb";
    std::ofstream(out, std::ios::binary) << "eerder bestand";
    const auto listing = [this] {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(docs_))
            files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<fs::path> before = listing();
    const std::vector<std::pair<bool, std::string>> cases = {
        {true, "de tabel Tarief kan niet worden geschreven"}, {false, "export.gcb ontbreekt"}};
    for (const auto& [with_template, message] : cases) {
        SCOPED_TRACE(message);
        fs::remove(data_ / "export.gcb");
        if (with_template) write_template(data_ / "export.gcb", false);
        prompts_.questions.clear();
        prompts_.answer(ui::button::ok);
        EXPECT_FALSE(call_kpd_writer(*app_->global, *active(), "exp_gwwcalc", data_, out));
        std::ifstream back(out, std::ios::binary);
        std::ostringstream bytes;
        bytes << back.rdbuf();
        EXPECT_EQ(bytes.str(), "eerder bestand");
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_NE(prompts_.questions[0].text.find(message), std::string::npos)
            << prompts_.questions[0].text;
        EXPECT_EQ(listing(), before) << "a copy left beside the file";
    }
}

} // namespace
