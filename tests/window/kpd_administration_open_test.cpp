// Other packages' administrations opened as a user opens them: through the opening by
// extension into the BAB reader (the file reached through the source "oaccess" whose
// driver here is the SQLite one) and the Lorvik DAT reader. What the read leaves is judged in the
// document table, the administration table and the work-report table the administration code
// reads.

#include "window_fixture.h"

#include "../exchange/gbb_fixture.h"
#include "../exchange/gbb_jet_fixture.h"
#include "kpd_writer_call.h"
#include "temp_paths_fixture.h"

#include "app/datafolder/temp_tables.h"
#include "menus/kelm.h"
#include "platform/access/jet4_tables.h"
#include "platform/registry/registry.h"
#include "platform/text/strings.h"
#include "window/journal/undo.h"
#include "window/memo/frmmemo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace {

using namespace window_test;
using namespace gbb_fixture;

// An administration database as the other package writes it: only that package makes the
// files this reader takes in, so its tables are laid out here as it lays them out.
gbb_tables administration()
{
    // Weeks, periods, claims and header texts are stored with the later one first. The expected
    // results come out in week order, so a reader that merely followed the row order would fail.
    gbb_tables t;
    // Two tests change these rows by position: rows[4] is the period length and rows[5] the number
    // of decimals. Insert new settings after those two, or adjust the indices there. The spaces
    // around " termijnperiode " and its lower case belong to the case; its "0" is expected back as
    // 4 weeks. The withholdings come with and without a text after the bar and once empty, and
    // 123,45 + 123,45 must give 246.90.
    t["Ini"] = ini({{"Titel", "Onderhoud dijk"},
                    {"Aanbesteding", "01-12-2025"},
                    {"Aanvang", "12-01-2026"},
                    {"Oplevering", "30-06-2026"},
                    {" termijnperiode ", "0"},
                    {"ProductieDecimalen", "3"},
                    {"Inhouding1", "123,45|Borg"},
                    {"Inhouding2", "123,45"},
                    {"Inhouding3", ""},
                    {"Opdrachtgever", "Waterschap"},
                    {"Aannemer", "Bouw BV"},
                    {"Aantekening", "Let op"}});
    // Amounts to keep in mind: 100 x 2.5 = 250 for the "A" item, 10 x 2.5 = 25 for the "B" item
    // and 1 x 500 for the tail item. The contract sum expected later is 250 + 500 = 750, so
    // neither the "B" item nor 919990 counts in it. "weekgereed" 0002 becomes the date 12-01-2026.
    // administration_to_write() replaces rows[0] and rows[4] by position.
    t["Besteksposten"] = {
        {"type", "post", "omschrijving", "eenheid", "hoeveelheid", "aard", "prijs", "percentage",
         "info", "weekgereed", "btw"},
        {{"A", "10", "Grondwerk", "", "0", "", "0", "0", "", "", ""},
         {"A", "100010", "Ontgraven\n grond", "m3", "100", "V", "2.5", "0", "Opm", "0002", "hoog"},
         {"B", "100010", "Ontgraven extra", "m3", "10", "V", "2.5", "0", "", "", "laag"},
         {"A", "919990", "Afronding", "EUR", "1", "", "3", "0", "", "", ""},
         {"A", "950010", "Stelpost", "eur", "1", "", "500", "0", "", "", "geen"}}};
    // Every other table names a week by its weekcode, and the date here is the Monday from which
    // day columns and day numbers are counted.
    t["Week"] = {{"weekcode", "weeknummer", "weekdatum", "status"},
                 {{"0002", "3", "12-01-2026", ""}, {"0001", "2", "05-01-2026", ""}}};
    // The quantity of a row is the sum of its days: 5 = 2 + 3. The last row leaves its other days
    // empty where the first two write "0"; both must give no day record.
    t["Hoeveelheden"] = {{"type", "post", "hoeveelheid", "weekcode", "correctieweek", "maandag",
                          "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag"},
                         {{"A", "100010", "5", "0001", "", "2", "3", "0", "0", "0", "0", "0"},
                          {"B", "100010", "1", "0002", "", "0", "0", "1", "0", "0", "0", "0"},
                          {"A", "100010", "4", "0002", "", "4", "", "", "", "", "", ""}}};
    // Both periods cover one week, so their amounts can be checked against the quantities and
    // claims of that week alone.
    t["Termijn"] = {{"termijnnummer", "vanweekcode", "tmweekcode", "handmatig", "termijnbedrag"},
                    {{"0002", "0002", "0002", " ", "0"}, {"0001", "0001", "0001", " ", "0"}}};
    // Both claims carry post "1", so the number cannot tell them apart and the reader has to
    // number them itself. An empty "btw" is expected as the high rate, and the quotes in 'pomp'
    // must pass unchanged through any SQL on the way.
    t["ExtraDeclaraties"] = {
        {"weekcode", "post", "omschrijving", "eenheid", "hoeveelheid", "btw", "info", "prijs"},
        {{"0002", "1", "Tweede 'pomp'", "st", "2", "", "", "50"},
         {"0001", "1", "Extra pomp", "st", "1", "laag", "", "100"}}};
    t["KopVoetTekst"] = {{"staat", "kop1", "kop2"},
                         {{"2", "Andere kop", ""}, {"1", "Kop een", "Kop twee"}}};
    // The day number counts from 1 for Monday: day 2 of week 0001 is 06-01-2026. Decimal comma and
    // decimal point both occur, and the text "geen" must read as 0.
    t["Werkbaar"] = {{"weekcode", "dag", "werkbaar", "onwerkbaar", "Info"},
                     {{"0001", "2", "7,5", "0.5", "Regen"}, {"0001", "3", "geen", "", ""}}};
    t["Personeel"] = {{"type", "code", "omschrijving", "prijs"},
                      {{"P", "P1", "Jansen", "45"}, {"M", "M1", "Kraan", "80"}}};
    // Code P9 has no row in "Personeel" and is expected to give no record. The price of the others
    // comes from that table: P1 at 45, M1 at 80.
    t["PersoneelUren"] = {{"weekcode", "type", "code", "omschrijving", "Maandag", "Dinsdag",
                           "Woensdag", "Donderdag", "Vrijdag", "Zaterdag", "Zondag"},
                          {{"0001", "P", "P1", "Jansen", "8", "0", "0", "0", "0", "0", "0"},
                           {"0001", "P", "P9", "Onbekend", "8", "0", "0", "0", "0", "0", "0"},
                           {"0002", "M", "M1", "Kraan", "0", "6", "0", "0", "0", "0", "0"}}};
    // Two agreements of type A on one day must end as one record with a line break between them;
    // the trailing break of "Eerste" must not add an empty line. Type X becomes a record of type
    // ME.
    t["Afspraken"] = {{"weekcode", "type", "dag", "omschrijving"},
                      {{"0001", "A", "MAANDAG", "Eerste\r\n"},
                       {"0001", "A", "MAANDAG", "Tweede"},
                       {"0001", "X", "DINSDAG", "Overig"}}};
    t["Kosten"] = {{"post", "type", "omschrijving"}, {{"K1", "S", "Stort"}}};
    // The weekly amount has no description of its own; "Stort" is looked up in "Kosten" by post
    // and type.
    t["KostenWeek"] = {{"post", "type", "weekcode", "bedrag"}, {{"K1", "S", "0002", "250"}}};
    // Where "tekst2" holds RTF its plain text wins over "tekst"; where it is empty "tekst" is
    // used. The row of type A is expected to leave nothing.
    t["Opmerkingen"] = {{"weekcode", "type", "tekst", "tekst2"},
                        {{"0001", "O", "vlak", "{\\rtf1\\ansi RTF tekst\\par}"},
                         {"0002", "O", "alleen tekst", ""},
                         {"0001", "A", "niet", ""}}};
    return t;
}

// Fixture for the tests that read another package's file. open() writes the tables and opens the
// result as a document; rows() and record() then read the open tables directly, and both move the
// record pointer of the table they read.
class kpd_administration_open_test : public window_fixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because root_ and temp_ are used below. The environment is
        // set before the registry store is made and before the program starts with its settings.
        window_fixture::SetUp();
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        // The statement's print lines in this test's own temp folder: a table of an earlier
        // test in this process may still be held where the paths pointed before; they point
        // there again afterwards.
        paths_.emplace(temp_.string());
        registry::store reg;
        reg.write_string(registry::hive::current_user, "Software\\ODBC\\ODBC.INI\\oaccess",
                         "Driver", sqlite_driver);
        start_with_settings({.ini = "[kpd]\nelkstuurprogramma=1\n"});
    }
    void TearDown() override
    {
        // The base fixture is taken down while the temp paths still point to this test's folder;
        // resetting them earlier would change the paths under tables that may still be open.
        window_fixture::TearDown();
        ::unsetenv("XDG_CONFIG_HOME");
        paths_.reset();
    }
    // Optional because the folder is known only after the base SetUp; reset() ends the scope at a
    // chosen moment instead of at the destruction of the fixture.
    std::optional<scoped_temp_table_paths> paths_;

    // Through the stand-in, or as a Jet 4 file read through libmdb (no writing driver).
    void open(const gbb_tables& tables, bool jet = false)
    {
        // The path is the same for every call, so the file of an earlier pass is removed before
        // the new one is written. A document still open on it has to be closed first.
        const fs::path p = docs_ / "werk.bab";
        fs::remove(p);
        registry::store reg;
        // The Driver entry selects the reading route, and it is rewritten on each call because one
        // test switches between the two. An empty string leaves the source without a driver, and
        // this value stays in force after the call: the save tests rely on that.
        reg.write_string(registry::hive::current_user, "Software\\ODBC\\ODBC.INI\\oaccess",
                         "Driver", jet ? std::string() : sqlite_driver);
        if (jet)
            gbb_jet_fixture::write_gbb(p, tables);
        else
            write_gbb(p, tables);
        app_->doform("bestek1", {p.string()});
    }

    // Every live row of the table as "field=value|..." of the named fields.
    std::vector<std::string> rows(const std::string& alias, std::vector<const char*> fields,
                                  const std::function<bool(xbase::table&)>& keep = {})
    {
        // Rows come in record order, not sorted, so the expected lists also fix the order in which
        // the reader appends.
        std::vector<std::string> out;
        // A reference to the program's own open table and not a copy: deleted rows and the record
        // position are those of the session.
        xbase::table& t = app_->session().get(alias);
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            // `keep` sees the table already positioned on the record. The default is an empty
            // function, which tests as false, so then all live rows pass.
            if (t.deleted() || (keep && !keep(t))) continue;
            std::string line;
            bool first = true;
            for (const char* f : fields) {
                // The field's type decides the text: an empty date gives nothing, a logical gives
                // T or F, a number gets three decimals without padding (2.5 becomes "2.500"). Text
                // loses only its trailing spaces, so leading spaces in fixed-width fields still
                // count in the comparison.
                const xbase::value v = t.get(f);
                std::string s;
                if (t.field(t.field_index(f)).type == xbase::field_type::date)
                    s = v.as_date().empty() ? "" : v.as_date().dmy();
                else if (t.field(t.field_index(f)).type == xbase::field_type::logical)
                    s = v.as_logical() ? "T" : "F";
                else if (t.field(t.field_index(f)).type == xbase::field_type::numeric)
                    s = text::alltrim(text::str(v.as_number(), 12, 3));
                else
                    s = text::rtrim(v.as_string());
                // The bar is written for an empty field too, so the position in the line still
                // tells which field it is.
                line += (first ? "" : "|") + s;
                first = false;
            }
            out.push_back(line);
        }
        return out;
    }
    // Trailing spaces are stripped because the field may be padded to its width; the two-digit
    // code can then be compared exactly.
    static bool part_is(xbase::table& t, const char* part)
    {
        return text::rtrim(t.get("bestekdeel").as_string()) == part;
    }
    // Gives the text of the first live settings record (part "03") with this key. The text is
    // returned untrimmed, because callers cut values from fixed positions in it.
    std::string record(const std::string& key)
    {
        xbase::table& t = app_->session().get(active()->name());
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && part_is(t, "03") &&
                text::rtrim(t.get("indicatief").as_string()) == key)
                return t.get("tekst").as_string();
        }
        // A missing record gives a visible text instead of an empty one, so a check for an empty
        // value cannot pass by accident.
        return "(none)";
    }
};

// The same through the stand-in and as a Jet 4 file.
TEST_F(kpd_administration_open_test, an_administration_opens_with_items_days_claims_and_work)
{
    // The expectations are written once for both routes; a difference between the drivers shows up
    // as a failure with the trace of that pass.
    for (const bool jet : {false, true}) {
        SCOPED_TRACE(jet ? "Jet 4 through libmdb" : "stand-in");
        open(administration(), jet);
        ASSERT_NE(active(), nullptr);
        EXPECT_EQ(active()->originalfilename(), "NIEUW: werk");
        // The work tables are found under this name with "admi" or "wrap" behind it.
        const std::string name = active()->name();

        // Items: the heading without amounts, an item as "A" and as "B", 919990 left out, a
        // 95 tail item keeping its quantity.
        const auto items =
            rows(name,
                 {"indicatief", "regelnr", "eenheid", "hoeveelhd", "code_hvh", "btw", "versie_rb",
                  "admibedrag"},
                 [](xbase::table& t) {
                     // The key is compared with its padding: the post filled up to six places and
                     // then "00". Heading 10 gives "10    00" and item 100010 gives "10001000".
                     const std::string key = t.get("indicatief").as_string();
                     return part_is(t, "23") &&
                            (key == "10    00" || key == "10001000" || key == "95001000");
                 });
        EXPECT_EQ(items, (std::vector<std::string>{"10    00|0.000||0.000||0.000||0.000",
                                                   "10    00|1.000||0.000||0.000||0.000",
                                                   "10001000|0.000|m3|100.000|V|1.000||250.000",
                                                   "10001000|1.000|m3|100.000|V|1.000||0.000",
                                                   "95001000|0.000|EUR|1.000|V|3.000||500.000",
                                                   "95001000|1.000|EUR|1.000|V|3.000||0.000",
                                                   "10001000|0.000|m3|10.000|V|2.000|*|25.000",
                                                   "10001000|1.000|m3|10.000|V|2.000|*|0.000"}));
        const auto texts = rows(name, {"tekstrtf"}, [](xbase::table& t) {
            return part_is(t, "23") && t.get("indicatief").as_string() == "10001000";
        });
        // Two records for the "A" item and two for the "B" item. The count is asserted first,
        // because the next line indexes into the vector.
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[1], "Ontgraven grond") << "the line feed removed";

        // Administration: header, item records with their own kind's total, day records of
        // the week's dates.
        const auto admi = rows(name + "admi", {"datum", "post", "wijziging", "totaal", "gereed",
                                               "dategereed", "afspraken", "bouwstof"});
        // The totals per kind stay apart: 5 + 4 = 9 for the "A" item and 1 for the "B" item with
        // "*". Day records follow the order of the quantity rows, hence the 14th before the 12th.
        // A period holds eight spaces and then its first and last day: week 05-01-2026 runs to
        // 11-01-2026, written 2026010520260111.
        EXPECT_EQ(
            admi,
            (std::vector<std::string>{
                "|100010||9.000|T|12-01-2026||", "|950010||0.000|F|||", "|100010|*|1.000|F|||",
                "05-01-2026|100010||0.000|F|||", "06-01-2026|100010||0.000|F|||",
                "14-01-2026|100010|*|0.000|F|||", "12-01-2026|100010||0.000|F|||",
                "|0001||0.000|F||        2026010520260111|",
                "|0002||0.000|F||        2026011220260118|", "|||750.000|T||Waterschap|Bouw BV"}))
            << "unfixed periods from their weeks' dates; the header last, with the contract sum";
        // Each period's own amounts, 15 wide: subtotal, tail, overruns, variations, VAT
        // high, low and zero, claims, discounts. Period 1: 5 of 2,50 and the claim of 100 at
        // the low rate; period 2: 4 of 2,50, the variation's 1 of 2,50 at the low rate and
        // the claim of 100 at the high rate.
        const auto periods = rows(name + "admi", {"post", "opmerking"}, [](xbase::table& t) {
            // Period records are recognised by a post of four characters; item numbers have six
            // and the header has none.
            return text::len(text::rtrim(t.get("post").as_string())) == 4;
        });
        // Builds the remark text as the period record holds it: each amount with two decimals,
        // right-aligned in 15 places, nothing between them.
        auto amounts = [](std::vector<double> v) {
            std::string out;
            for (double x : v)
                out += text::padl(text::alltrim(text::str(x, 40, 2)), 15);
            return out;
        };
        EXPECT_EQ(periods, (std::vector<std::string>{
                               "0001|" + amounts({12.5, 0, 0, 0, 12.5, 100, 0, 100, 0}),
                               "0002|" + amounts({10, 0, 0, 2.5, 110, 2.5, 0, 100, 0})}))
            << ::testing::PrintToString(periods);
        EXPECT_FALSE(app_->session().used("zp") || app_->session().used("admi"))
            << "the print-copy aliases closed again";
        // Records with a date are the day records. Four are expected from three quantity rows,
        // because days with zero or nothing get no record.
        const auto days = rows(name + "admi", {"hoeveelhd"},
                               [](xbase::table& t) { return !t.get("datum").as_date().empty(); });
        EXPECT_EQ(days, (std::vector<std::string>{"2.000", "3.000", "1.000", "4.000"}));

        // Claims numbered across the file, keyed by their week's date.
        const auto claims = rows(
            name, {"indicatief", "regelnr", "wpakket", "tekstrtf", "hoeveelhd", "prijs", "btw"},
            [](xbase::table& t) {
                return part_is(t, "27") && !text::rtrim(t.get("indicatief").as_string()).empty();
            });
        EXPECT_EQ(claims, (std::vector<std::string>{
                              "26010500|0.000|001||0.000|0.000|2.000",
                              "26010500|1.000|001|Extra pomp|1.000|100.000|2.000",
                              "26011200|0.000|002||0.000|0.000|1.000",
                              "26011200|1.000|002|Tweede 'pomp'|2.000|50.000|1.000"}))
            << ::testing::PrintToString(claims);

        // Work administration counted from the first week's date.
        const auto wrap =
            rows(name + "wrap", {"datum", "type", "naam", "omschrijf", "hoeveelhd", "prijs"});
        // Days are the week's Monday plus the day's offset: Tuesday of week 0002 is 12-01-2026 + 1
        // = 13-01-2026. For type WD the two number fields hold the workable and the unworkable
        // part, 7.5 and 0.5.
        EXPECT_EQ(
            wrap,
            (std::vector<std::string>{
                "06-01-2026|WD||Regen|7.500|0.500", "07-01-2026|WD|||0.000|0.000",
                "05-01-2026|PE|Jansen||8.000|45.000", "13-01-2026|MA|Kraan||6.000|80.000",
                "05-01-2026|AF||Eerste\r\nTweede|0.000|0.000", "06-01-2026|ME||Overig|0.000|0.000",
                "12-01-2026|ST|K1|Stort|0.000|250.000", "05-01-2026|OP||RTF tekst|0.000|0.000",
                "12-01-2026|OP||alleen tekst|0.000|0.000"}))
            << ::testing::PrintToString(wrap);

        // Settings: title, definitive, dates, 4 weeks per period, the withholding summed.
        EXPECT_EQ(text::rtrim(record("000001")), "Onderhoud dijk");
        EXPECT_EQ(text::substr(record("000002"), 60, 1), "2");
        // Three dates of ten characters each. The middle one, the start of work, is the Monday of
        // the first week and not the 12-01-2026 of "Aanvang".
        EXPECT_EQ(text::substr(record("020005"), 13, 30), "01-12-202505-01-202630-06-2026");
        // The 4 stands for the "0" in the file, and 246.90 is right-aligned behind it: two times
        // 123.45, with nothing added for the empty third withholding.
        EXPECT_EQ(text::substr(record("020007"), 27, 13), "4 0    246.90");
        EXPECT_EQ(text::substr(record("020016"), 1, 1), "2");
        EXPECT_EQ(text::substr(record("020016"), 3, 1), "3");
        EXPECT_EQ(text::rtrim(record("20010000")), "Kop een");
        EXPECT_EQ(text::rtrim(record("20020000")), "Kop twee");
        // The second header text in the file, "Andere kop", must not end up here.
        EXPECT_EQ(text::rtrim(record("20030000")), "");
        // The document must be closed before the next pass writes the same path again.
        EXPECT_TRUE(active()->close());
    }
}

// Without weeks the start of work is "Aanvang" and the work administration counts from it;
// "ProductieDecimalen" other than 3 gives 2.
TEST_F(kpd_administration_open_test, without_weeks_the_start_comes_from_aanvang)
{
    gbb_tables t = administration();
    // The other tables keep their weekcodes, which now point to nothing. That is the case to be
    // read here, not an empty administration.
    t["Week"].rows.clear();
    // Row 5 of the settings is "ProductieDecimalen".
    t["Ini"].rows[5][1] = "4";
    open(t);
    ASSERT_NE(active(), nullptr);
    const std::string name = active()->name();
    // The second of the three dates that start at position 13, so it begins at 13 + 10.
    EXPECT_EQ(text::substr(record("020005"), 23, 10), "12-01-2026");
    EXPECT_EQ(text::substr(record("020016"), 3, 1), "2");
    const auto wd = rows(name + "wrap", {"datum"}, [](xbase::table& w) {
        return text::rtrim(w.get("type").as_string()) == "WD";
    });
    // Week 0001 now begins on the date of "Aanvang", so day 2 is 12-01-2026 + 1 and day 3 is
    // 12-01-2026 + 2.
    EXPECT_EQ(wd, (std::vector<std::string>{"13-01-2026", "14-01-2026"}));
    // Periods whose weeks are not there are left out; the tables are back under the
    // window's names.
    const auto periods = rows(name + "admi", {"post"}, [](xbase::table& a) {
        return text::len(text::rtrim(a.get("post").as_string())) == 4;
    });
    // The text behind the check is evaluated only when it fails, so front() is not called on an
    // empty vector. The other checks that print front() depend on this as well.
    EXPECT_TRUE(periods.empty()) << periods.front();
    EXPECT_FALSE(app_->session().used("zp") || app_->session().used("admi"));
}

// More weeks to a period than the one digit holds: stored as 9, and the memo at the end of
// the read says so.
TEST_F(kpd_administration_open_test, more_than_nine_weeks_per_period_are_stored_as_nine)
{
    gbb_tables t = administration();
    // Row 4 of the settings is the period length, two digits where the settings record has one
    // position.
    t["Ini"].rows[4][1] = "12";
    tarnok::kelm_env env;
    env.run = [this](const std::string& c) { app_->commands().run(c); };
    tarnok::kelm menus(*window_, env);
    // The global points to a local object, so it has to be cleared again before the end of the
    // test.
    tarnok::goKelm = &menus;
    std::string memo;
    QTimer reader;
    // A modal dialog keeps open() from returning while it is on screen. The timer fires inside the
    // dialog's own event loop and closes it from there; without it the test would hang.
    QObject::connect(&reader, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // The memo is looked for before the general dialog case, so that its title and text are
        // copied before it goes away.
        if (auto* m = dynamic_cast<tarnok::frmmemo*>(w)) {
            memo = m->windowTitle().toStdString() + ": " + m->text();
            m->sluiten();
        } else if (auto* d = qobject_cast<QDialog*>(w)) {
            d->reject(); // the administration's properties, incomplete here
        }
    });
    reader.start(20);
    open(t);
    // The timer stops as soon as the read is over, so it cannot close a dialog that appears later
    // in the test.
    reader.stop();
    tarnok::goKelm = nullptr;
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(text::substr(record("020007"), 27, 1), "9");
    // The memo names the original 12 as well as the stored 9. Title and text were joined with ": "
    // in the timer above.
    EXPECT_EQ(memo, "Importeren KPD-bestand: Termijnperiode: 12 weken per termijn is opgeslagen "
                    "als 9\r\n");
    EXPECT_TRUE(active()->close());
}

// A damaged file: the message, no window, nothing of the opening left in the temp folder.
TEST_F(kpd_administration_open_test, a_damaged_file_shows_the_message_and_opens_nothing)
{
    // Each case pairs a way of damaging the file with the driver that has to notice it.
    struct damage
    {
        const char* why;
        std::string driver;
        bool jet; // a Jet 4 file of the maker cut after its first page, else a few bytes
    };
    for (const damage& c :
         {damage{"stand-in", sqlite_driver, false}, damage{"libmdb", std::string(), false},
          damage{"a cut Jet 4 file", std::string(), true}}) {
        SCOPED_TRACE(c.why);
        registry::store reg;
        reg.write_string(registry::hive::current_user, "Software\\ODBC\\ODBC.INI\\oaccess",
                         "Driver", c.driver);
        const fs::path p = docs_ / "kapot.bab";
        fs::remove(p);
        if (c.jet) {
            gbb_jet_fixture::write_gbb(p, administration());
            // Makes sure the resize below really cuts something off; resizing a file of one page
            // would leave it whole, or extend it.
            ASSERT_GT(fs::file_size(p), 4096u);
            fs::resize_file(p, 4096);
        } else {
            std::ofstream(p, std::ios::binary) << "Standard Jet DB\0 kapot";
        }
        // The answer is queued before the file is opened, because the message is shown during
        // doform().
        prompts_.answer(ui::button::ok);
        app_->doform("bestek1", {p.string()});
        EXPECT_EQ(active(), nullptr);
        // Exactly one message, asserted so that reading the first one below is valid.
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_NE(prompts_.questions[0].text.find("\rDit bestand is geen leesbare KPD-database."),
                  std::string::npos)
            << prompts_.questions[0].text;
        EXPECT_TRUE(temp_files().empty()) << temp_files().front();
        // The fixture collects questions over the whole test; without this the next case would
        // count two.
        prompts_.questions.clear();
    }
}

// A Lorvik file as lines of fields, joined by `sep`; with `quoted` every field in double
// quotes (amounts with their decimal comma inside them).
std::string lorvik_file(char sep, bool quoted, const std::string& contract_sum = "100000")
{
    // A line with only a number opens a section: 01 the contract, 02 the items, 03 the quantities,
    // 04 one the test expects nothing from. Contract C-100M holds the variations. The items of
    // C-100 add up to 1000 x 50 + 2500 + 1000 + 1000 = 54500, which one test uses as contract sum.
    // The last line of section 03 stops after its quantity, so missing trailing fields are part of
    // the case.
    const std::vector<std::vector<std::string>> lines = {
        {"01", ""},
        {"C-100",    "Dijkonderhoud", "",     "",           "", "", "", "01-12-97", "05-01-98",
         "30-06-98", "Bestek",        "B-7",  contract_sum, "", "", "", "",         "",
         "",         "yes",           "2,50", "no",         ""},
        {"02", ""},
        {"C-100", "10", "Grondwerk", "", "", "", ""},
        {"C-100", "100010", "Ontgraven", "M3", "1000", "yes", "50,00"},
        {"C-100", "200010", "Algemeen", "GL", "1", "yes", "2500,00"},
        {"C-100", "400010", "Forfait", "GL", "1", "no", "1000,00"},
        {"C-100", "950010", "Stelpost", "GLD", "1", "yes", "1000,00"},
        {"C-100M", "1000", "Kop", "", "", "", ""},
        {"C-100M", "100020", "Meerwerk \"A\"", "UU", "10", "yes", "5"},
        {"03", ""},
        {"C-100", "199801", "", "100010", "10", "", "", "", "", "", "", "", "", "", "", "1"},
        {"C-100", "199810", "", "100010", "5,5", "", "", "", "", "", "", "", "", "", "", "2"},
        {"C-100", "199810", "", "400010", "0,5", "", "", "", "", "", "", "", "", "", "", "2"},
        {"C-100M", "199810", "", "100020", "3"},
        {"04", ""},
        {"C-100", "niets"},
    };
    std::string out;
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i) out += sep;
            std::string v = line[i];
            // Without `quoted` a field still gets quotes when it holds the separator or a double
            // quote; otherwise the line would split in the wrong place.
            if (quoted || v.find(sep) != std::string::npos || v.find('"') != std::string::npos) {
                std::string q = "\"";
                // A double quote inside a field is doubled: Meerwerk "A" is written as "Meerwerk
                // ""A""".
                for (char ch : v)
                    q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                v = q + "\"";
            }
            out += v;
        }
        // The line end is written out in full, which is why the callers open their files in binary
        // mode.
        out += "\r\n";
    }
    return out;
}

TEST_F(kpd_administration_open_test,
       a_lorvik_file_opens_as_the_same_administration_in_every_layout)
{
    // The layouts differ in form only. All expectations below hold for each of them, so the reader
    // has to find separator and quoting from the file itself.
    struct layout
    {
        const char* why;
        char sep;
        bool quoted;
    };
    for (const layout& c : {layout{"semicolons", ';', false}, layout{"tabs", '\t', false},
                            layout{"quoted commas", ',', true}}) {
        SCOPED_TRACE(c.why);
        const fs::path p = docs_ / "lorvik.dat";
        // The three passes share one path; truncating removes what the previous layout wrote.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << lorvik_file(c.sep, c.quoted);
        app_->doform("bestek1", {p.string()});
        ASSERT_NE(active(), nullptr);
        const std::string name = active()->name();
        EXPECT_EQ(active()->window_locals().fold_mode, "ADMI");

        const auto items = rows(name,
                                {"indicatief", "regelnr", "eenheid", "hoeveelhd", "code_hvh",
                                 "versie_rb", "calcbedrag"},
                                [](xbase::table& t) {
                                    const std::string key = t.get("indicatief").as_string();
                                    return part_is(t, "23") && t.get("regelnr").as_number() == 0 &&
                                           text::right(key, 2) == "00" && key != "9     00" &&
                                           key != "91999000";
                                });
        // The lump sums of 2500 and 1000 turn into guilder items of kind N with quantity 0 and the
        // price as amount. 91887000 is the rounding item: 100000 - 54500 = 45500. The variation
        // with "*" counts 10 x 5 = 50 of its own and is not part of that difference.
        EXPECT_EQ(
            items,
            (std::vector<std::string>{
                "10    00|0.000||0.000|N||0.000", "10001000|0.000|M3|1000.000|V||50000.000",
                "20001000|0.000|gld|0.000|N||2500.000", "40001000|0.000|gld|0.000|N||1000.000",
                // The window's engine prices a guilder item by its quantity.
                "95001000|0.000|gld|1.000|V||1.000", "10002000|0.000|uur|10.000|V|*|50.000",
                "91887000|0.000||0.000|N||45500.000"}))
            << ::testing::PrintToString(items);

        const auto admi = rows(name + "admi", {"datum", "post", "wijziging", "totaal", "hoeveelhd",
                                               "gereed", "afspraken", "bouwstof"});
        // The code 199801 gives 01-01-1998, and 199810 lies nine weeks or 63 days later, on
        // 05-03-1998. Item 100010 totals 10 + 5.5 = 15.5. For the lump sum 400010 a quantity of
        // 0.5 is turned into money: 0.5 x 1000 = 500. In ris_00 the 2.50 percent of 100000 gives
        // 2500.
        EXPECT_EQ(admi, (std::vector<std::string>{
                            "|||100000.000|0.000|T||", "01-01-1998|100010||0.000|10.000|F||",
                            "|100010||15.500|0.000|F||", "05-03-1998|100010||0.000|5.500|F||",
                            "05-03-1998|400010||0.000|500.000|F||", "|400010||500.000|0.000|F||",
                            "05-03-1998|100020|*|0.000|3.000|F||", "|100020|*|3.000|0.000|F||",
                            "|ris_00||0.000|0.000|F|           2.50|        2500.00"}))
            << ::testing::PrintToString(admi);
        // The header is the record with neither a post nor a date; its remark collects what the
        // reader had to change.
        const auto remark = rows(name + "admi", {"opmerking"}, [](xbase::table& t) {
            return text::rtrim(t.get("post").as_string()).empty() &&
                   t.get("datum").as_date().empty();
        });
        ASSERT_EQ(remark.size(), 1u);
        // One line per conversion, parted by line breaks and without one at the end. Item 200010
        // gives two lines because it was marked as measurable and had a price other than 1.00;
        // 400010 gives only the second kind.
        EXPECT_EQ(remark[0], "Deze administratie is geimporteerd (van Lorvik)\r\nBestek.B-7\r\n"
                             "Postnr: 200010 was verrekenbaar\r\n"
                             "Postnr: 200010 eenheidsprijs was niet gelijk aan 1.00, eh.prijs was "
                             "2500,00\r\n"
                             "Postnr: 400010 eenheidsprijs was niet gelijk aan 1.00, eh.prijs was "
                             "1000,00");
        EXPECT_EQ(text::rtrim(record("000002")), "C-100");
        EXPECT_EQ(text::rtrim(record("000001")), "Dijkonderhoud");
        // Years of two digits are expected in the previous century: 97 becomes 1997.
        EXPECT_EQ(text::substr(record("020005"), 13, 30), "01-12-199705-01-199830-06-1998");
        EXPECT_EQ(text::substr(record("020007"), 27, 1), "4");
        EXPECT_TRUE(active()->close());
    }
}

// When the items add up to the contract sum no rounding item is made.
TEST_F(kpd_administration_open_test, a_lorvik_file_that_adds_up_gets_no_rounding_item)
{
    const fs::path p = docs_ / "sluitend.dat";
    // The sum of the items of C-100 exactly; the 50 of the variation must not count, or a
    // difference would remain.
    std::ofstream(p, std::ios::binary) << lorvik_file(';', false, "54500");
    app_->doform("bestek1", {p.string()});
    ASSERT_NE(active(), nullptr);
    // rfind with position 0 tests whether the key starts with 918870, whatever follows it.
    const auto rounding = rows(active()->name(), {"indicatief"}, [](xbase::table& t) {
        return part_is(t, "23") && t.get("indicatief").as_string().rfind("918870", 0) == 0;
    });
    EXPECT_TRUE(rounding.empty()) << rounding.front();
}

// The read records no undo step: after it the journal has nothing to undo, undo leaves the
// document and its administration as read, and the program's undo switch is back on.
TEST_F(kpd_administration_open_test, undo_after_a_lorvik_read_has_nothing_to_undo)
{
    const fs::path p = docs_ / "lorvik.dat";
    std::ofstream(p, std::ios::binary) << lorvik_file(';', false);
    // The switch has to be on beforehand, otherwise finding it on after the read would say nothing
    // about the reader restoring it.
    ASSERT_TRUE(app_->global->isundo);
    app_->doform("bestek1", {p.string()});
    ASSERT_NE(active(), nullptr);
    EXPECT_TRUE(app_->global->isundo);
    const std::string name = active()->name();
    // Takes the fields that an undone step would visibly change; the same selection is compared
    // before and after.
    const auto everything = [&](const std::string& alias) {
        return rows(alias, {"bestekdeel", "indicatief", "regelnr", "hoeveelhd", "calcbedrag"});
    };
    const auto document = everything(name);
    const auto admi = rows(name + "admi", {"datum", "post", "hoeveelhd", "totaal"});
    ASSERT_NE(active()->journal(), nullptr);
    EXPECT_EQ(active()->journal()->undonummer, 0);
    EXPECT_FALSE(active()->journal()->menu_items().undo_enabled);
    // Called directly although the menu item is disabled, so the method itself must also do
    // nothing on an empty journal.
    active()->journal()->maakongedaan(); // what Edit's undo runs
    EXPECT_EQ(everything(name), document);
    EXPECT_EQ(rows(name + "admi", {"datum", "post", "hoeveelhd", "totaal"}), admi);
    EXPECT_TRUE(active()->close());
}

// The shipped template with the rows a template of the other package may hold: settings
// the writer keeps or replaces and a row of its work-report table; the table named
// `short_of_column` without its last column.
void write_template(const fs::path& file, const std::string& short_of_column = {})
{
    // The shipped file supplies the table layouts; only the rows of two tables are replaced.
    // ASSERT_TRUE leaves this helper and not the calling test.
    auto tables = accessdb::read_tables(fs::path(SAMPLE_DATA_DIR) / "export.bab");
    ASSERT_TRUE(tables);
    for (jet4::table& t : *tables) {
        // The three rows each test another rule of the writer: the withholding is replaced when
        // there is an amount, an unknown setting stays, and "TITEL" is replaced in spite of its
        // capitals instead of getting a second row beside it.
        if (t.name == "Ini")
            t.rows = {{"Inhouding1", "5.00|Oud"}, {"Extra", "blijft"}, {"TITEL", "oud"}};
        if (t.name == "Werkbaar") t.rows = {{"0001", "1", "8", "0", "sjabloon"}};
        if (t.name == short_of_column) {
            // The column goes together with the last cell of every row, so the table stays
            // well-formed and only the writer misses something.
            t.columns.pop_back();
            for (auto& r : t.rows)
                r.pop_back();
        }
    }
    jet4::write(file, *tables);
}

std::vector<std::string> query(const fs::path& file, const std::string& sql)
{
    return jet_rows(file, sql);
}

// What of the open administration a written file keeps.
struct kept
{
    // The four lists are separate so that a difference is printed under its own part. `items`,
    // `claims` and `admi` are sorted before comparison; `settings` has the fixed order of its
    // keys.
    std::vector<std::string> items, claims, admi, settings;
    bool operator==(const kept&) const = default;
};

// Lets the test library print both sides of a failed comparison as text. It has to stand in the
// namespace of `kept` to be found.
std::ostream& operator<<(std::ostream& o, const kept& k)
{
    return o << ::testing::PrintToString(k.items) << ::testing::PrintToString(k.claims)
             << ::testing::PrintToString(k.admi) << ::testing::PrintToString(k.settings);
}

// Adds the writing side: a data folder with a template, a call to the writer and a snapshot that
// can be compared before and after a round trip.
class kpd_administration_save_test : public kpd_administration_open_test
{
protected:
    void SetUp() override
    {
        // The base class has named the SQLite driver in the registry. Starting again with empty
        // settings takes away the program's permission for any driver, and open() with `jet` true
        // later empties the entry itself.
        kpd_administration_open_test::SetUp();
        // No ODBC source: the program's own writer and libmdb.
        start_with_settings({});
        data_ = root_ / "data";
        fs::create_directories(data_);
        write_template(data_ / "export.bab");
    }

    // Calls the writer without the dialog and passes its result on; the template is taken from
    // data_, so a test can change or remove it beforehand.
    bool save_as(const fs::path& target)
    {
        return call_kpd_writer(*app_->global, *active(), "exp_gwwbesteksadministratie", data_,
                               target);
    }

    // Takes the snapshot from the active document, so the reopened file has to be active when it
    // is called a second time.
    kept what_is_kept()
    {
        const std::string name = active()->name();
        kept k;
        k.items = rows(name,
                       {"indicatief", "regelnr", "tekstrtf", "eenheid", "hoeveelhd", "code_hvh",
                        "btw", "versie_rb", "admibedrag"},
                       [](xbase::table& t) { return part_is(t, "23"); });
        k.claims = rows(name,
                        {"indicatief", "regelnr", "wpakket", "tekstrtf", "eenheid", "hoeveelhd",
                         "prijs", "btw"},
                        [](xbase::table& t) { return part_is(t, "27"); });
        k.admi = rows(name + "admi", {"datum", "post", "wijziging", "totaal", "gereed",
                                      "dategereed", "afspraken", "bouwstof", "hoeveelhd"});
        // The remark is added apart and only for period records, because that is where the
        // period's amounts are held. The remark of the header is not compared.
        for (const auto& p : rows(name + "admi", {"post", "opmerking"}, [](xbase::table& t) {
                 return text::len(text::rtrim(t.get("post").as_string())) == 4;
             }))
            k.admi.push_back(p);
        for (const char* key :
             {"000001", "000002", "020005", "020007", "020016", "20010000", "20020000"})
            k.settings.push_back(text::rtrim(record(key)));
        // The reader appends in the file's order, which the writer need not keep.
        for (auto* v : {&k.items, &k.claims, &k.admi})
            std::sort(v->begin(), v->end());
        return k;
    }

    fs::path data_;
};

// The other package's file with the writer's cases: Monday and Wednesday of week 3, a third period
// reaching to week 5 beyond the last day record, a 95 item holding its amount.
gbb_tables administration_to_write()
{
    // Changes a fresh copy of the tables, so the reading tests keep their own expectations.
    gbb_tables t = administration();
    t["Week"].rows.push_back({"0003", "4", "19-01-2026", ""});
    t["Week"].rows.push_back({"0004", "5", "26-01-2026", ""});
    t["Week"].rows.push_back({"0005", "6", "02-02-2026", ""});
    // A heading of fewer than four characters is written in capitals.
    t["Besteksposten"].rows[0][2] = "GRONDWERK";
    // Quantity 3 = 1 on Monday + 2 on Wednesday. The empty Tuesday between them makes the writer
    // bring two separate day records back into one row.
    t["Hoeveelheden"].rows.push_back(
        {"A", "100010", "3", "0003", "", "1", "0", "2", "0", "0", "0", "0"});
    // The last quantity is of 21-01-2026, but this period runs through week 0005. A writer that
    // stopped at the last day record would leave out the weeks 0004 and 0005.
    t["Termijn"].rows.push_back({"0003", "0003", "0005", " ", "0"});
    // Quantity 500 at price 1 instead of quantity 1 at price 500: the amount stays 500, but it now
    // sits in the quantity.
    t["Besteksposten"].rows[4] = {"A", "950010", "Stelpost", "eur", "500", "",
                                  "1", "0",      "",         "",    "geen"};
    return t;
}

TEST_F(kpd_administration_save_test, an_administration_written_reads_back_the_same)
{
    // Opening as a Jet 4 file also empties the Driver entry, so the save that follows has no ODBC
    // driver to go through.
    open(administration_to_write(), true);
    ASSERT_NE(active(), nullptr);
    // Taken before saving, so a change the writer makes in the open document would also show up in
    // the comparison at the end.
    const kept before = what_is_kept();
    const fs::path out = docs_ / "uit.bab";
    ASSERT_TRUE(save_as(out));
    EXPECT_TRUE(prompts_.questions.empty()) << prompts_.questions.front().text;

    // The writer's own cases, in the file.
    EXPECT_EQ(query(out, "SELECT weekcode, type, post, hoeveelheid, maandag, dinsdag, woensdag "
                         "FROM Hoeveelheden ORDER BY weekcode, type"),
              (std::vector<std::string>{
                  "0001|A|100010|5.0|2.0|3.0|0.0", "0002|A|100010|4.0|4.0|0.0|0.0",
                  "0002|B|100010|1.0|0.0|0.0|1.0", "0003|A|100010|3.0|1.0|0.0|2.0"}))
        << "Monday and Wednesday of week 3 in one row";
    EXPECT_EQ(query(out, "SELECT weekcode, weeknummer, weekdatum, status FROM Week "
                         "ORDER BY weekcode"),
              (std::vector<std::string>{"0001|2|05-01-2026|D", "0002|3|12-01-2026|D",
                                        "0003|4|19-01-2026|D", "0004|5|26-01-2026|D",
                                        "0005|6|02-02-2026|D"}))
        << "weeks up to the last period's end";
    EXPECT_EQ(
        query(out, "SELECT termijnnummer, vanweekcode, tmweekcode, handmatig FROM Termijn "
                   "ORDER BY termijnnummer"),
        (std::vector<std::string>{"0001|0001|0001| ", "0002|0002|0002| ", "0003|0003|0005| "}));
    // The claims had the same post "1" in the source; they are written with numbers of their own,
    // 100000 and 100010. The empty rate comes back as "hoog", the value it was read as.
    EXPECT_EQ(query(out, "SELECT weekcode, post, omschrijving, eenheid, hoeveelheid, btw, prijs "
                         "FROM ExtraDeclaraties ORDER BY post"),
              (std::vector<std::string>{"0001|100000|Extra pomp|st|1.0|laag|100.0",
                                        "0002|100010|Tweede 'pomp'|st|2.0|hoog|50.0"}));
    EXPECT_EQ(query(out, "SELECT type, post, eenheid, hoeveelheid, prijs, btw, weekgereed FROM "
                         "Besteksposten WHERE post IN ('10', '100010', '950010') ORDER BY type, "
                         "post"),
              (std::vector<std::string>{
                  "A|10|null|0.0|0.0|null|null", "A|100010|m3|100.0|2.5|hoog|0002",
                  "A|950010|EUR|500.0|1.0|geen|null", "B|100010|m3|10.0|2.5|laag|null"}));
    // The file gets what was read and not what the source said: "Aanvang" is the Monday of the
    // first week, the period length 4 instead of 0, and the three withholdings are one entry of
    // 246.90. "Extra" comes from the template.
    EXPECT_EQ(query(out, "SELECT keyword, setting FROM Ini ORDER BY keyword"),
              (std::vector<std::string>{"Aanbesteding|01-12-2025", "Aannemer|Bouw BV",
                                        "Aanvang|05-01-2026", "Extra|blijft",
                                        "Inhouding1|246.90|Inhouding", "Opdrachtgever|Waterschap",
                                        "Oplevering|30-06-2026", "Productiedecimalen|3",
                                        "Status|U", "Termijnperiode|4", "Titel|Onderhoud dijk"}));
    // The one pair of header lines is written for three kinds of report.
    EXPECT_EQ(
        query(out, "SELECT staat, kop1, kop2 FROM KopVoetTekst ORDER BY staat"),
        (std::vector<std::string>{"Eindafrekening|Kop een|Kop twee",
                                  "Termijnstaat|Kop een|Kop twee", "Weekstaat|Kop een|Kop twee"}));
    // The row was in the template and not in the administration, which shows that the writer
    // leaves this table alone.
    EXPECT_EQ(query(out, "SELECT Info FROM Werkbaar"), (std::vector<std::string>{"sjabloon"}));
    EXPECT_TRUE(active()->close());

    // Read back by the reader: the same administration.
    app_->doform("bestek1", {out.string()});
    ASSERT_NE(active(), nullptr);
    // Equality of the snapshots is the real check. It also requires the reader to accept the forms
    // the writer uses, such as report names where the source had numbers.
    EXPECT_EQ(what_is_kept(), before);
    EXPECT_TRUE(active()->close());
}

// "Opslaan als..." in the central dialog: the administration's entry where the template
// is there and no ODBC source names a driver of another database, a typed ".bab" written
// and the window left as it was; with such a driver no entry.
TEST_F(kpd_administration_save_test, the_save_as_offers_and_writes_the_administration)
{
    open(administration_to_write(), true);
    ASSERT_NE(active(), nullptr);
    // The dialog route looks for the template in the program's data folder, while save_as() passes
    // that folder itself.
    app_->global->datadirectory = data_.string();
    const fs::path out = docs_ / "uit.bab";
    save_as_offers_and_writes(*active(), app_->global->kpd_elkstuurprogramma, prompts_,
                              "KPD GwwBesteksAdministratie (*.bab)|*.bab", out, [&] {
                                  // The file counts as written when its items table can be queried
                                  // and has rows.
                                  return !query(out, "SELECT post FROM Besteksposten").empty();
                              });
}

// Without a withheld amount the template's "Inhouding1" stays.
TEST_F(kpd_administration_save_test, no_withholding_keeps_the_templates_entry)
{
    // Clears the value of all settings whose name begins with "Inhouding", so the sum is zero
    // while the rows themselves are still there.
    gbb_tables t = administration_to_write();
    for (auto& row : t["Ini"].rows)
        if (row[0].rfind("Inhouding", 0) == 0) row[1].clear();
    open(t, true);
    ASSERT_NE(active(), nullptr);
    const fs::path out = docs_ / "uit.bab";
    ASSERT_TRUE(save_as(out));
    // The template's own 5.00 must survive here, where the round trip above has 246.90 in the same
    // entry.
    EXPECT_EQ(query(out, "SELECT setting FROM Ini WHERE keyword = 'Inhouding1'"),
              (std::vector<std::string>{"5.00|Oud"}));
}

// A failure in the third table, the template missing, no writing driver: the earlier file
// byte-equal, the message, no copy beside it.
TEST_F(kpd_administration_save_test, a_failure_keeps_the_earlier_file)
{
    open(administration_to_write(), true);
    ASSERT_NE(active(), nullptr);
    const fs::path out = docs_ / "uit.bab";
    // The target exists already with known contents, so a writer that opened it before everything
    // had succeeded would be noticed.
    std::ofstream(out, std::ios::binary) << "eerder bestand";
    // Reads the file afresh on each call, in binary mode so that the comparison is byte for byte.
    auto bytes = [&out] {
        std::ifstream in(out, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    struct failing
    {
        const char* why;
        std::function<void()> arrange;
        std::string message;
    };
    // The order matters. The second case removes the template, so the third writes a complete one
    // again to leave the driver as the only cause. The driver entry is not taken back afterwards,
    // so that case stands last.
    const std::vector<failing> cases = {
        {"Hoeveelheden lacks a column",
         [&] { write_template(data_ / "export.bab", "Hoeveelheden"); },
         "de tabel Hoeveelheden kan niet worden geschreven"},
        {"no template", [&] { fs::remove(data_ / "export.bab"); }, "ontbreekt"},
        {"PostgreSQL's driver",
         [&] {
             write_template(data_ / "export.bab");
             registry::store().write_string(registry::hive::current_user,
                                            "Software\\ODBC\\ODBC.INI\\oaccess", "Driver",
                                            "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so");
         },
         "schrijft geen Access-bestanden"},
    };
    for (const failing& c : cases) {
        SCOPED_TRACE(c.why);
        c.arrange();
        // Questions of the previous case are dropped and the answer is queued before the save,
        // because the message waits for it.
        prompts_.questions.clear();
        prompts_.answer(ui::button::ok);
        EXPECT_FALSE(save_as(out));
        EXPECT_EQ(bytes(), "eerder bestand");
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_NE(prompts_.questions[0].text.find(c.message), std::string::npos)
            << prompts_.questions[0].text;
        // A working copy beside the target would have a name starting with "~"; none may remain
        // after a failure.
        for (const auto& e : fs::directory_iterator(docs_))
            EXPECT_FALSE(e.path().filename().string().starts_with("~")) << e.path();
    }
}

} // namespace
