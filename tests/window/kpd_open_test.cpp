// KPD bestek and estimate databases opened as a user opens them: through the
// opening by extension into the GBB and GCB readers, the file reached through the source
// "oaccess" whose driver here is the SQLite one, standing in for an Access driver that
// writes.

#include "window_fixture.h"

#include "../exchange/gbb_fixture.h"

#include "calc/calc.h"
#include "platform/odbc/connection.h"
#include "platform/registry/registry.h"
#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <tuple>

namespace {

using namespace window_test;
using namespace gbb_fixture;

class kpd_open_test : public window_fixture
{
protected:
    void SetUp() override
    {
        window_fixture::SetUp();
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        set_driver(sqlite_driver);
        installed();
    }
    // The installation reads the estimate through its own ODBC driver; `calc` the lines of
    // its ini's section calc.
    void installed(const std::string& calc = {})
    {
        start_with_settings({.ini = "[kpd]\nelkstuurprogramma=1\n[calc]\n" + calc});
    }
    void TearDown() override
    {
        window_fixture::TearDown();
        ::unsetenv("XDG_CONFIG_HOME");
    }
    static void set_driver(const std::string& driver)
    {
        registry::store reg;
        reg.write_string(registry::hive::current_user, "Software\\ODBC\\ODBC.INI\\oaccess",
                         "Driver", driver);
    }

    fs::path open(const std::string& stem, const gbb_tables& tables)
    {
        const fs::path p = docs_ / (stem + ".gbb");
        fs::remove(p);
        write_gbb(p, tables);
        // The window's own question on a document of a catalogue before 2010.
        prompts_.answer(ui::button::yes);
        app_->doform("bestek1", {p.string()});
        return p;
    }

    struct doc_row
    {
        std::string part, key, tekst, eenheid, code_hvh, excelname, aard;
        double regelnr = 0, hoeveelhd = 0, calcbedrag = 0, calcperc = 0;
    };
    // The rows of the active window's table of `part` whose key begins with `key`.
    std::vector<doc_row> rows(const std::string& part, const std::string& key = {})
    {
        std::vector<doc_row> out;
        xbase::table& t = app_->session().select(active()->name());
        auto field = [&t](const char* f) {
            return t.has_field(f) ? text::rtrim(t.get(f).as_string()) : std::string();
        };
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || text::rtrim(t.get("bestekdeel").as_string()) != part ||
                t.get("indicatief").as_string().rfind(key, 0) != 0)
                continue;
            std::string tekst = field("tekst");
            if (t.has_field("tekstrtf")) tekst += t.get("tekstrtf").as_string();
            out.push_back({part, text::rtrim(t.get("indicatief").as_string()), tekst,
                           field("eenheid"), field("code_hvh"), field("excelname"),
                           field("aard_regel"), t.get("regelnr").as_number(),
                           t.get("hoeveelhd").as_number(),
                           t.has_field("calcbedrag") ? t.get("calcbedrag").as_number() : 0,
                           t.has_field("calcperc") ? t.get("calcperc").as_number() : 0});
        }
        return out;
    }
    std::vector<std::string> keys(const std::string& part)
    {
        std::vector<std::string> out;
        for (const doc_row& r : rows(part))
            out.push_back(r.key);
        return out;
    }
};

// A 2005 file read through the real open: settings, parts 0 and 1 in "10" and "11",
// items with their options, formulas, renumbered line runs and sub-item units.
TEST_F(kpd_open_test, a_bestek_opens_as_a_new_document)
{
    open("werk", bestek_2005());
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: werk");
    const tarnok::locals& l = active()->window_locals();
    EXPECT_EQ(l.valuta_short, "EUR");
    EXPECT_EQ(l.besteknummer, "B-7");

    const auto type = rows("00", "10");
    ASSERT_FALSE(type.empty());
    EXPECT_EQ(type[0].eenheid, "2005");

    // Deel 0 goes to "10", part 1 to "11" in the 2005 layout.
    std::string all10, all11;
    for (const doc_row& r : rows("10", "01000000"))
        all10 += r.tekst + "|";
    for (const doc_row& r : rows("11", "01000000"))
        all11 += r.tekst + "|";
    EXPECT_NE(all10.find("Deel nul tekst"), std::string::npos) << all10;
    EXPECT_NE(all11.find("Het werk"), std::string::npos) << all11;

    // The item's head keeps its quantity; a formula <hr>*2 at one decimal makes 80.
    const auto head = rows("23", "22001000");
    ASSERT_FALSE(head.empty());
    EXPECT_EQ(head[0].hoeveelhd, 40);
    EXPECT_EQ(head[0].eenheid, "m3");
    EXPECT_EQ(head[0].code_hvh, "V");
    const auto formula = rows("23", "22001002");
    ASSERT_FALSE(formula.empty());
    EXPECT_EQ(formula[0].hoeveelhd, 80);
    EXPECT_EQ(formula[0].excelname, "<hr>*2|2");

    // regelnr 030 gives line 3, a following 020 goes on at 4; an overflow reads as
    // 9999999.99; an alternative not chosen is left out.
    std::vector<double> numbers;
    for (const doc_row& r : rows("23", "22001001"))
        numbers.push_back(r.regelnr);
    EXPECT_EQ(numbers, (std::vector<double>{3, 4}));
    EXPECT_DOUBLE_EQ(rows("23", "22001001")[0].hoeveelhd, 9999999.99);

    // A sub-item's option on its own first line is its head's too.
    const auto sub = rows("23", "22001100");
    ASSERT_FALSE(sub.empty());
    EXPECT_EQ(sub[0].eenheid, "m2");
    EXPECT_EQ(sub[0].hoeveelhd, 12.5);

    // An amount item of 95 keeps its quantity, any other has none.
    EXPECT_EQ(rows("23", "95001000")[0].hoeveelhd, 500);
    EXPECT_EQ(rows("23", "91001000")[0].hoeveelhd, 0);

    // Tender regulations from the tender form, header lines under both codes of "03".
    const auto rules = rows("03", "000003");
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(text::rtrim(rules[0].tekst), "UAR 2001");
    EXPECT_EQ(rules[0].hoeveelhd, 2000);
    EXPECT_EQ(rows("00", "20410000").size(), 1u);
    EXPECT_EQ(rows("00", "20510000").size(), 1u);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_NE(prompts_.questions[0].text.find("catalogus 2008"), std::string::npos);
}

// Variants of the file, each with the one thing it shows.
TEST_F(kpd_open_test, variants_of_the_file_read_by_their_rules)
{
    struct variant
    {
        const char* why;
        std::function<void(gbb_tables&)> change;
        std::function<void()> check;
    };
    const variant cases[] = {
        {"no Eurobestek: guilders",
         [](gbb_tables& t) { t["Ini"].rows.erase(t["Ini"].rows.begin() + 2); },
         [this] { EXPECT_EQ(active()->window_locals().valuta_short, "gld"); }},
        {"an older catalogue year: part 1 in 10, part 0 not read",
         [](gbb_tables& t) { t["Ini"].rows[0][1] = "199510"; },
         [this] {
             EXPECT_EQ(rows("00", "10")[0].eenheid, "95");
             EXPECT_TRUE(rows("11", "01").empty());
             std::string all;
             for (const doc_row& r : rows("10", "01"))
                 all += r.tekst;
             EXPECT_NE(all.find("Het werk"), std::string::npos);
             EXPECT_EQ(all.find("Deel nul"), std::string::npos);
         }},
        {"the older layout: free parts from vrijegedeeltes, another deel skipped",
         [](gbb_tables& t) {
             t.erase("Vrij1Titel");
             t["vrijegedeeltes"] = {{"deel", "tab", "tekst"},
                                    {{"0", "", "Vrije tekst vooraf"}, {"9", "", "Nergens"}}};
         },
         [this] {
             std::string all;
             for (const doc_row& r : rows("05", "01000000"))
                 all += r.tekst;
             EXPECT_NE(all.find("Vrije tekst vooraf"), std::string::npos) << all;
             for (const char* part : {"05", "32", "38"})
                 for (const doc_row& r : rows(part))
                     EXPECT_EQ(r.tekst.find("Nergens"), std::string::npos);
         }},
        {"a notice of information: nine-character keys, no declaration or tender parts",
         [](gbb_tables& t) {
             t["Ini"].rows[1][1] = "Nota van Inlichtingen";
             t["Verklaring"] = {{"par", "titel", "tekst"}, {{"01", "VERKLARING", "Tekst"}}};
         },
         [this] {
             EXPECT_FALSE(rows("23", "2200101").empty());
             EXPECT_EQ(rows("23", "2200101")[0].key.size(), 9u);
             EXPECT_TRUE(rows("22").empty());
             EXPECT_TRUE(rows("39").empty());
             EXPECT_TRUE(rows("40").empty());
         }},
        {"other tender regulations: Ander with the name in 21-60 and the rest after",
         [](gbb_tables& t) {
             t["Inschrijvingsbiljet"].rows.push_back(
                 {"030", "overeenkomstig de bepalingen van " + std::string(45, 'R') + "STAART",
                  "1465", ""});
         },
         [this] {
             const std::string rules = rows("03", "000003")[0].tekst;
             EXPECT_EQ(rules.rfind("Ander", 0), 0u) << rules;
             EXPECT_EQ(text::substr(rules, 21, 40), std::string(40, 'R'));
             EXPECT_FALSE(rows("03", "000004").empty());
         }},
    };
    for (const variant& c : cases) {
        SCOPED_TRACE(c.why);
        gbb_tables t = bestek_2005();
        c.change(t);
        open("variant", t);
        ASSERT_NE(active(), nullptr);
        c.check();
        EXPECT_TRUE(active()->close());
        prompts_.questions.clear();
    }
}

// A file that is no database gets the message; no window and nothing left in the temp
// folder. So does every file when the source has no writing driver and libmdb cannot
// read it.
TEST_F(kpd_open_test, a_file_that_is_no_database_opens_nothing)
{
    const fs::path valid = docs_ / "geldig.gbb";
    write_gbb(valid, bestek_2005());
    std::string whole;
    {
        std::ifstream in(valid, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct refused
    {
        const char* why;
        std::string content;
        std::string driver = sqlite_driver;
    };
    const refused cases[] = {
        {"a text file renamed", "Dit is gewoon tekst.\r\n"},
        {"an empty file", ""},
        {"a truncated database", whole.substr(0, whole.size() / 3)},
        {"MDB Tools' driver counts as none: libmdb reads, and this is no Jet file",
         "Dit is gewoon tekst.\r\n", ODBC_DRIVER_DIR "/libmdbodbc.so"},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(c.why);
        set_driver(c.driver);
        const fs::path p = docs_ / "fout.gbb";
        std::ofstream(p, std::ios::binary) << c.content;
        prompts_.answer(ui::button::ok);
        app_->doform("bestek1", {p.string()});
        EXPECT_EQ(active(), nullptr);
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_NE(prompts_.questions[0].text.find("\rDit bestand is geen leesbare KPD-database."),
                  std::string::npos)
            << prompts_.questions[0].text;
        EXPECT_TRUE(temp_files().empty()) << temp_files().front();
        prompts_.questions.clear();
    }
}

// An estimate read through the real open: items, build-up lines with their production
// norms, the engine's tariff list after the open, renumbered items outside the contract
// sum, the one-off total, heading 96, tail items; flat and layered, with and without the
// sequence suffix; a package inside itself finishes.
TEST_F(kpd_open_test, an_estimate_opens_with_its_build_up)
{
    struct layout
    {
        const char* why;
        bool layered, no_suffix;
    };
    for (const layout& c : {layout{"flat", false, false}, layout{"layered", true, false},
                            layout{"without sequence numbers", false, true}}) {
        SCOPED_TRACE(c.why);
        installed(std::string(c.layered ? "gcbmetlagen=1\n" : "") +
                  (c.no_suffix ? "gcbgeenvolgnummer=1\n" : ""));
        const fs::path p = docs_ / "begroting.gcb";
        fs::remove(p);
        write_gbb(p, estimate());
        app_->doform("bestek1", {p.string()});
        ASSERT_NE(active(), nullptr);
        EXPECT_EQ(active()->originalfilename(), "NIEUW: begroting");
        EXPECT_EQ(active()->window_locals().valuta_short, "EUR");
        EXPECT_EQ(active()->window_locals().besteknummer, "Begroting 12");

        const auto head = rows("23", "22001000");
        ASSERT_GE(head.size(), 3u);
        EXPECT_EQ(head[0].eenheid, "m3");
        EXPECT_EQ(head[0].hoeveelhd, 100);
        EXPECT_NE(head[2].tekst.find("tweede regel"), std::string::npos) << head[2].tekst;

        // N 4 -> production 0.25: 400; V: its own 4 with "T"; the package 2, its R line 1;
        // the package inside itself is built once. Layered, the package line has lines of
        // its own.
        xbase::table& t = app_->session().select(active()->name());
        struct line
        {
            std::string code;
            double quantity;
            std::string norm;
            double status;
            bool operator<(const line& o) const
            {
                return std::tie(code, quantity) < std::tie(o.code, o.quantity);
            }
            bool operator==(const line&) const = default;
        };
        auto show = [](const std::vector<line>& ls) {
            std::string out;
            for (const line& l : ls)
                out += l.code + "/" + std::to_string(l.quantity) + "/" + l.norm + "/" +
                       std::to_string(l.status) + " ";
            return out;
        };
        std::vector<line> lines;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || t.get("indicatief").as_string().rfind("220010CC", 0) != 0) continue;
            // A package line's code and norm are the engine's once it layers the build-up.
            const std::string code = text::rtrim(t.get("hoofdcode").as_string());
            const bool package = code.empty() || code.rfind("P1", 0) == 0;
            lines.push_back({package ? "W" : code, t.get("hoeveelhd").as_number(),
                             package ? "" : text::alltrim(t.get("prod_norm").as_string()),
                             t.has_field("status") ? t.get("status").as_number() : -1});
        }
        std::sort(lines.begin(), lines.end());
        const std::string t1 = c.no_suffix ? "T1" : "T1 1", t2 = c.no_suffix ? "T2" : "T2 1";
        const double none = c.layered ? 0 : -1, own = c.layered ? 1 : -1;
        EXPECT_EQ(lines, (std::vector<line>{{t1, 1, "2.000", none},
                                            {t1, 400, "0.250", none},
                                            {t2, 4, "T", none},
                                            {"W", 2, "", own}}))
            << show(lines);

        // The tariffs in the document's list, from the engine.
        EXPECT_FALSE(rows("80", "T1").empty());

        // 97, 9701, 970100, 970101, 98, 9801, 980100.
        const auto heads = keys("23");
        for (const char* k : {"99    00", "9900  00", "99001000", "99001100", "9901  00",
                              "99011000", "91999000", "96    00"})
            EXPECT_NE(std::find(heads.begin(), heads.end(), k), heads.end()) << k;
        const auto one_off = rows("23", "91999000");
        ASSERT_FALSE(one_off.empty());
        EXPECT_EQ(one_off[0].calcbedrag, 300);
        // A percentage tail item: 10 % of the main items not beginning with 9.
        const auto tail = rows("23", "95002000");
        ASSERT_FALSE(tail.empty());
        EXPECT_EQ(tail[0].calcperc, 10);
        EXPECT_EQ(tail[0].calcbedrag, 125);
        EXPECT_TRUE(rows("23", "950030").empty()) << "a text of dots is no tail item";
        EXPECT_TRUE(active()->close());
        prompts_.questions.clear();
    }
}

// A norm and a rate with a number of 2 and 3 per unit: the lines read keep their quantity
// when the engine counts them again, and follow a changed item quantity.
TEST_F(kpd_open_test, tariff_lines_read_follow_the_item_quantity)
{
    gbb_tables t = estimate();
    auto& links = t["Koppeling"].rows;
    links.erase(std::remove_if(links.begin(), links.end(),
                               [](const std::vector<std::string>& r) { return r[1] == "220010"; }),
                links.end());
    links.push_back({"01", "220010", "00000", "00000", "02", "T1", "00000", "1", "2", "4", "N"});
    links.push_back({"01", "220010", "00000", "00000", "02", "T2", "00000", "1", "3", "2", "R"});
    const fs::path p = docs_ / "begroting.gcb";
    write_gbb(p, t);
    installed("gcbgeenvolgnummer=1\n");
    app_->doform("bestek1", {p.string()});
    ASSERT_NE(active(), nullptr);
    xbase::table& d = app_->session().select(active()->name());
    // The item's build-up lines, each made the current row in turn.
    auto each_line = [&d](const std::function<void()>& f) {
        for (long n = 1; n <= d.reccount(); ++n) {
            d.go(n);
            if (!d.deleted() && d.get("indicatief").as_string().rfind("220010CC", 0) == 0) f();
        }
    };
    using counts = std::map<std::string, double>;
    auto quantities = [&] {
        counts out;
        each_line([&] {
            out[text::rtrim(d.get("hoofdcode").as_string())] = d.get("hoeveelhd").as_number();
        });
        return out;
    };
    ASSERT_EQ(quantities(), (counts{{"T1", 800}, {"T2", 150}}));

    auto* engine = dynamic_cast<tarnok::calc*>(&active()->calc_engine());
    ASSERT_NE(engine, nullptr);
    each_line([&] {
        EXPECT_DOUBLE_EQ(engine->berekenhvhtarief(d), d.get("hoeveelhd").as_number())
            << d.get("hoofdcode").as_string();
    });
    d.set_order("zp1");
    ASSERT_TRUE(d.seek(xbase::value(std::string("2322001000"))));
    d.skip();
    ASSERT_EQ(d.get("regelnr").as_number(), 1);
    engine->sethoeveelheid(d, 100, 200, "200");
    EXPECT_EQ(quantities(), (counts{{"T1", 1600}, {"T2", 300}}));
}

} // namespace
