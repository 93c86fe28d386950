// The KPD files the program writes from its own sample, with the shipped templates and no
// ODBC source set up: each read by MDB Tools and by the npm library mdb-reader, which must
// see the template's layout and every value libmdb sees, and the file carries what the
// writer meant: the sample's items and amounts. Each opens again through "Openen...". A
// template's database password goes into what is written from it.

#include "open_window_fixture.h"
#include "outside_jet_readers.h"

#include "kpd_writer_call.h"

#include "calc/calc.h"
#include "platform/access/jet4_writer.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace window_test;

// The sample's item numbers with the amount of each, as the window holds them.
using amounts = std::map<std::string, double>;

class kpd_outside_readers : public open_window_test
{
protected:
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        open_window_test::SetUp();
    }
    void TearDown() override
    {
        open_window_test::TearDown();
        ::unsetenv("XDG_CONFIG_HOME");
    }

    // The sample document as the data folder ships it, opened in a window.
    tarnok::frmbestek& sample()
    {
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / ("voorbeeld" + std::string(ext)),
                          docs_ / ("voorbeeld" + std::string(ext)),
                          fs::copy_options::overwrite_existing);
        return open_file(docs_ / "voorbeeld.bst");
    }

    // The item heads of document part "23" with a six-character number: number and amount
    // (`field`).
    amounts items(tarnok::frmbestek& w, const char* field)
    {
        amounts out;
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = t.get("indicatief").as_string();
            if (text::rtrim(t.get("bestekdeel").as_string()) != "23" ||
                t.get("regelnr").as_number() != 0 || text::right(key, 2) != "00")
                continue;
            const std::string n = text::rtrim(text::left(key, 6));
            // The one-off total the estimate reader makes for itself.
            if (text::len(n) == 6 && n != "919990")
                out[n] = text::round(t.get(field).as_number(), 2);
        }
        return out;
    }

    // The calculation module's tender amounts on every item, through its engine: 1 000 for
    // the first, 250 more for each next (the sample rounds amounts to whole euros).
    void price(tarnok::frmbestek& w)
    {
        into_module(w, "CALC");
        auto* engine = dynamic_cast<tarnok::calc*>(&w.calc_engine());
        ASSERT_NE(engine, nullptr);
        xbase::table& t = table(w);
        t.set_order("zp1");
        double amount = 1000;
        for (const auto& [n, _] : items(w, "calcbedrag")) {
            ASSERT_TRUE(t.seek(xbase::value("23" + n + "00")));
            engine->setinschrijfbedrag(t, amount);
            amount += 250;
        }
    }

    // Writes through the registered writer with the shipped data folder; the file as the
    // program's reader sees it, after both outside readers agreed with it and with the
    // shipped template's layout.
    std::vector<jet4::table> written(tarnok::frmbestek& w, const char* format, const char* templ,
                                     const fs::path& out)
    {
        EXPECT_TRUE(call_kpd_writer(*app_->global, w, format, SAMPLE_DATA_DIR, out));
        EXPECT_TRUE(prompts_.questions.empty())
            << (prompts_.questions.empty() ? "" : prompts_.questions.front().text);
        const auto own = accessdb::read_tables(out);
        const auto layout = accessdb::read_tables(fs::path(SAMPLE_DATA_DIR) / templ);
        if (!own || !layout) {
            ADD_FAILURE() << "unreadable: " << out;
            return {};
        }
        EXPECT_EQ(own->size(), layout->size());
        for (std::size_t t = 0; t < own->size() && t < layout->size(); ++t) {
            EXPECT_EQ((*own)[t].name, (*layout)[t].name);
            EXPECT_EQ((*own)[t].columns.size(), (*layout)[t].columns.size()) << (*own)[t].name;
            const std::size_t columns =
                std::min((*own)[t].columns.size(), (*layout)[t].columns.size());
            for (std::size_t c = 0; c < columns; ++c) {
                EXPECT_EQ((*own)[t].columns[c].name, (*layout)[t].columns[c].name);
                EXPECT_EQ((*own)[t].columns[c].type, (*layout)[t].columns[c].type);
                EXPECT_EQ((*own)[t].columns[c].length, (*layout)[t].columns[c].length);
            }
        }
        outside_readers::expect_readers_agree(out, *own);
        return *own;
    }

    static const jet4::table& named(const std::vector<jet4::table>& tables, const char* name)
    {
        for (const jet4::table& t : tables)
            if (t.name == name) return t;
        static const jet4::table none;
        ADD_FAILURE() << "no table " << name;
        return none;
    }
    static std::size_t column(const jet4::table& t, const char* name)
    {
        for (std::size_t i = 0; i < t.columns.size(); ++i)
            if (t.columns[i].name == name) return i;
        ADD_FAILURE() << "no column " << name << " in " << t.name;
        return 0;
    }
    static std::string value(const jet4::table& t, const std::vector<jet4::value>& row,
                             const char* name)
    {
        return row[column(t, name)].value_or(std::string());
    }
};

TEST_F(kpd_outside_readers, the_sample_priced_in_the_calculation_module_as_a_gcb)
{
    REQUIRE_OUTSIDE_READERS();
    tarnok::frmbestek& w = sample();
    price(w);
    if (HasFatalFailure()) return;
    const amounts priced = items(w, "calcbedrag");
    EXPECT_EQ(priced.begin()->second, 1000);
    ASSERT_GE(priced.size(), 3u);
    const fs::path out = docs_ / "uit.gcb";
    const auto file = written(w, "exp_gwwcalc", "export.gcb", out);
    if (HasFailure()) return;

    // Every item once, its quantity times its tender price its amount; the sample's two
    // tariff lines each a tariff of their own, linked under their item.
    const jet4::table& posts = named(file, "Bestekpost");
    amounts got;
    for (const auto& r : posts.rows)
        if (value(posts, r, "nivo") == "01" && value(posts, r, "volgnr") == "00000" &&
            text::len(value(posts, r, "code")) == 6)
            got[value(posts, r, "code")] =
                text::round(text::val(value(posts, r, "aantal")) *
                                text::val(value(posts, r, "inschrijfprijspeob")),
                            2);
    EXPECT_EQ(got, priced);
    EXPECT_EQ(named(file, "Tarief").rows.size(), 2u);
    EXPECT_EQ(named(file, "Koppeling").rows.size(), 2u);
    // The template's units stay, in front of any the estimate adds.
    const jet4::table& units = named(file, "Eenheid");
    ASSERT_GE(units.rows.size(), 6u);
    EXPECT_EQ(value(units, units.rows[0], "code"), "m");

    // "Openen...": a new estimate with the same items and amounts.
    ASSERT_TRUE(w.close());
    app_->doform("bestek1", {out.string()});
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: uit");
    EXPECT_EQ(items(*active(), "calcbedrag"), priced);
}

TEST_F(kpd_outside_readers, the_sample_bestek_as_a_gbb)
{
    REQUIRE_OUTSIDE_READERS();
    tarnok::frmbestek& w = sample();
    const amounts in_document = items(w, "hoeveelhd");
    ASSERT_GE(in_document.size(), 3u);
    const fs::path out = docs_ / "uit.gbb";
    const auto file = written(w, "exp_gwwbestek", "export.gbb", out);
    if (HasFailure()) return;

    // Each item with its quantity, as two-decimal text.
    const jet4::table& items_table = named(file, "22Inschr");
    amounts got;
    for (const auto& r : items_table.rows)
        if (text::len(value(items_table, r, "post")) == 6)
            got[value(items_table, r, "post")] = text::val(value(items_table, r, "hoeveelheid"));
    EXPECT_EQ(got, in_document);

    ASSERT_TRUE(w.close());
    prompts_.answer(ui::button::yes); // a catalogue before 2010 is asked about
    app_->doform("bestek1", {out.string()});
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: uit");
    EXPECT_EQ(items(*active(), "hoeveelhd"), in_document);
}

TEST_F(kpd_outside_readers, the_sample_administered_as_a_bab)
{
    REQUIRE_OUTSIDE_READERS();
    tarnok::frmbestek& w = sample();
    price(w);
    if (HasFatalFailure()) return;
    prompts_.answer(ui::button::yes); // the tender prices taken into the administration
    into_administration(w);
    prompts_.questions.clear();
    const amounts quantities = items(w, "hoeveelhd");
    ASSERT_GE(quantities.size(), 3u);
    const fs::path out = docs_ / "uit.bab";
    const auto file = written(w, "exp_gwwbesteksadministratie", "export.bab", out);
    if (HasFailure()) return;

    // Every item of the contract ("A") with its quantity; the statements' header rows of
    // the template kept.
    const jet4::table& posts = named(file, "Besteksposten");
    amounts got;
    for (const auto& r : posts.rows)
        if (value(posts, r, "type") == "A" && text::len(value(posts, r, "post")) == 6)
            got[value(posts, r, "post")] =
                text::round(text::val(value(posts, r, "hoeveelheid")), 2);
    EXPECT_EQ(got, quantities);
    EXPECT_EQ(named(file, "KopVoetTekst").rows.size(), 3u);

    ASSERT_TRUE(w.close());
    app_->doform("bestek1", {out.string()});
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: uit");
    EXPECT_EQ(items(*active(), "hoeveelhd"), quantities);
}

// Templates that carry a database password, as the other package's do, in a data folder
// of the user's: each file written from one carries it (as mdb-reader reads the header),
// and both outside readers still read every table of it.
TEST_F(kpd_outside_readers, the_templates_password_goes_into_the_written_file)
{
    REQUIRE_OUTSIDE_READERS();
    const std::string password = "Voorbeeld123";
    const fs::path data = root_ / "data";
    fs::create_directories(data);
    for (const char* templ : {"export.gbb", "export.gcb"}) {
        const auto tables = accessdb::read_tables(fs::path(SAMPLE_DATA_DIR) / templ);
        ASSERT_TRUE(tables);
        jet4::write(data / templ, *tables, {password, 45292.5});
        ASSERT_EQ(outside_readers::password_as_mdb_reader_sees(data / templ, password), "same");
    }
    tarnok::frmbestek& w = sample();
    const auto write_and_read = [&](const char* format, const fs::path& out) {
        SCOPED_TRACE(format);
        ASSERT_TRUE(call_kpd_writer(*app_->global, w, format, data, out));
        EXPECT_EQ(outside_readers::password_as_mdb_reader_sees(out, password), "same");
        const auto own = accessdb::read_tables(out);
        ASSERT_TRUE(own);
        outside_readers::expect_readers_agree(out, *own);
    };
    write_and_read("exp_gwwbestek", docs_ / "uit.gbb");
    price(w);
    if (HasFatalFailure()) return;
    write_and_read("exp_gwwcalc", docs_ / "uit.gcb");
    EXPECT_TRUE(prompts_.questions.empty())
        << (prompts_.questions.empty() ? "" : prompts_.questions.front().text);
}

// A tariff's sequence numbers go on from the highest its code has in the template's
// `Tarief`, not from the number of rows: after a row removed there, a count would give a
// number again that is in use.
TEST_F(kpd_outside_readers, tariff_numbers_go_on_from_the_highest_in_use)
{
    tarnok::frmbestek& w = sample();
    price(w);
    if (HasFatalFailure()) return;
    const fs::path first = docs_ / "eerst.gcb";
    ASSERT_TRUE(call_kpd_writer(*app_->global, w, "exp_gwwcalc", SAMPLE_DATA_DIR, first));
    const auto written_once = accessdb::read_tables(first);
    ASSERT_TRUE(written_once);
    const jet4::table& once = named(*written_once, "Tarief");
    ASSERT_FALSE(once.rows.empty());
    const std::string code = value(once, once.rows.front(), "code");

    // A data folder whose template holds that code's rows 00000 and 00007, written as the
    // shipped one is, by the program's own writer.
    const fs::path data = root_ / "data";
    fs::create_directories(data);
    auto templ = accessdb::read_tables(fs::path(SAMPLE_DATA_DIR) / "export.gcb");
    ASSERT_TRUE(templ);
    for (jet4::table& t : *templ)
        if (t.name == "Tarief")
            for (const char* n : {"00000", "00007"}) {
                std::vector<jet4::value> row(t.columns.size());
                row[column(t, "nivo")] = "00";
                row[column(t, "code")] = code;
                row[column(t, "altvolgnr")] = "000";
                row[column(t, "volgnr")] = n;
                row[column(t, "prijspereenheid")] = "1";
                row[column(t, "wf")] = "1";
                t.rows.push_back(row);
            }
    jet4::write(data / "export.gcb", *templ);
    const fs::path out = docs_ / "uit.gcb";
    ASSERT_TRUE(call_kpd_writer(*app_->global, w, "exp_gwwcalc", data, out));
    const auto file = accessdb::read_tables(out);
    ASSERT_TRUE(file);
    std::vector<std::string> numbers;
    const jet4::table& tariffs = named(*file, "Tarief");
    for (const auto& r : tariffs.rows)
        if (value(tariffs, r, "code") == code) numbers.push_back(value(tariffs, r, "volgnr"));
    std::vector<std::string> expected = {"00000", "00007"};
    for (std::size_t i = 0; i < once.rows.size(); ++i)
        if (value(once, once.rows[i], "code") == code)
            expected.push_back(text::padl(std::to_string(8 + expected.size() - 2), 5, U'0'));
    EXPECT_EQ(numbers, expected);
}

} // namespace
