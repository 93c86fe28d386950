// The GCB reader on its own, before the engine: the rows it writes, what it leaves for the
// engine (tariffs, layers), and what it lists at the end.

#include "gbb_fixture.h"
#include "gbb_jet_fixture.h"

#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "exchange/gcb_reader.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <functional>

namespace {

using namespace gbb_fixture;

// Runs the import `imp_gwwcalc` on small KPD databases written to a temporary folder and checks
// the document rows, the returned engine steps, the report text and the currency. `SetUp` puts an
// empty document table WERK in place, `read` writes the given tables to a file and imports it, and
// `rows` reads the result back by key. Session, host, locals and `memo_` live as long as the test,
// so a test that compares two imports calls `fresh_document` and clears `memo_` between them.
class gcb_reader_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder must be known first, because `fresh_document` copies the template into it.
        root_ = dir_.path().toStdString();
        fresh_document();
    }

    // An empty document table from the estimate template.
    void fresh_document()
    {
        // On a second call WERK is still open exclusively, so it is closed before its files are
        // overwritten. Table, memo and index files are replaced together, since they belong to one
        // another.
        session_.close_all();
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dcalcraw") + ext),
                          root_ / (std::string("WERK") + ext), fs::copy_options::overwrite_existing);
        session_.open(root_ / "WERK.dbf", "WERK", {.mode = xbase::open_mode::exclusive});
        host_.alias = "WERK";
        host_.temporary = (root_ / "WERK").string();
    }

    // Through the SQLite stand-in over ODBC, or as a Jet 4 file through libmdb.
    std::optional<tarnok::kpd::gcb_engine_steps> read(const gbb_tables& tables,
                                                      tarnok::kpd::gcb_options o = {},
                                                      bool jet = false)
    {
        const fs::path file = root_ / "begroting.gcb";
        // Each import in a test uses the same file name, so the former database goes first;
        // removing a file that isn't there is no error here.
        fs::remove(file);
        if (jet) gbb_jet_fixture::write_gbb(file, tables);
        else write_gbb(file, tables);
        tarnok::kpd::kpd_context c{session_};
        c.temp_folder = root_;
        c.driver = jet ? std::string() : sqlite_driver;
        c.any_driver = true;
        // Assigns rather than appends, so `memo_` holds only the last report, with its caption on
        // the first line.
        c.frmmemo = [this](const std::string& caption, const std::string& text) {
            memo_ = caption + "\n" + text;
        };
        return tarnok::kpd::imp_gwwcalc(c, host_, locals_, file.string(), o);
    }

    struct row
    {
        double regelnr;
        std::string text, unit, code;
        double quantity;
    };
    // Gives the rows of bestekdeel 23 whose `indicatief` starts with `key`; `rfind(key, 0) == 0`
    // matches at position 0 only. Texts are trimmed at the right, so expected values carry no
    // field padding.
    std::vector<row> rows(const std::string& key)
    {
        std::vector<row> out;
        xbase::table& t = session_.get("WERK");
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
                t.get("indicatief").as_string().rfind(key, 0) == 0)
                out.push_back({t.get("regelnr").as_number(),
                               text::rtrim(t.get("tekstrtf").as_string()),
                               text::rtrim(t.get("eenheid").as_string()),
                               text::rtrim(t.get("code_hvh").as_string()),
                               t.get("hoeveelhd").as_number()});
        return out;
    }

    // The order of these members matters. `locals_` is built from `session_` and `host_`, and
    // `guard_` from `prompts_`, so those come earlier. Destruction runs backwards, so the session
    // is gone before `dir_` removes the folder with its tables.
    QTemporaryDir dir_;
    fs::path root_;
    xbase::session session_;
    tarnok::fixed_document_host host_;
    tarnok::locals locals_{session_, host_, tarnok::document_settings{}};
    ui::scripted_prompter prompts_;
    ui::scoped_prompter guard_{prompts_};
    std::string memo_;
};

TEST_F(gcb_reader_test, texts_tariffs_and_the_package_inside_itself)
{
    gbb_tables t = estimate();
    // A further line ending in a quantity in parentheses at position 50.
    const std::string quantity_line = "Extra" + std::string(34, ' ') + "(12,5 m3 V)";
    // "Extra" (5), 34 blanks and the 11 characters of "(12,5 m3 V)" make 50, which puts the
    // closing parenthesis on position 50.
    t["Bestekpost"].rows[0][5] = std::string(50, 'a') + "\r" + quantity_line;
    // This item has unit 3, made "%" below, and also gets a link to T1. The missing build-up
    // checked later is therefore due to the percentage, not to a missing link.
    t["Bestekpost"].rows.push_back({"01", "920010", "00000", "00000", "1", "Opslag", "3", "5",
                                    "N", "1", "", "", "2"});
    t["Eenheid"].rows.push_back({"3", "%"});
    t["Koppeling"].rows.push_back(
        {"01", "920010", "00000", "00000", "02", "T1", "00000", "1", "1", "4", "N"});
    const auto steps = read(t);
    ASSERT_TRUE(steps);
    const auto item = rows("22001000");
    ASSERT_EQ(item.size(), 3u);
    // `rows` trims the right end, so the padding itself doesn't show in this comparison.
    EXPECT_EQ(item[0].text, std::string(50, 'a')) << "the head row padded to 66";
    EXPECT_EQ(item[1].text, std::string(50, 'a'));
    EXPECT_EQ(item[2].text, "Extra");
    // The decimal comma of "12,5" is read as 12.5, and quantity, unit and code leave the text, of
    // which only "Extra" remains.
    EXPECT_EQ(item[2].quantity, 12.5);
    EXPECT_EQ(item[2].unit, "m3");
    EXPECT_EQ(item[2].code, "V");
    EXPECT_TRUE(rows("920010CC").empty()) << "a percentage item gets no build-up";
    // Every tariff met goes to the engine's list, in the links' order (the package, level
    // "01", first); the package inside itself once, logged.
    std::vector<std::string> codes;
    for (const auto& tariff : steps->tariffs) codes.push_back(tariff.code);
    // "T1 1" is expected twice: the list keeps repeats.
    EXPECT_EQ(codes, (std::vector<std::string>{"T1 1", "T1 1", "T2 1"}));
    EXPECT_EQ(rows("220010CC").size(), 4u);
    EXPECT_NE(memo_.find("Koppeling"), std::string::npos) << memo_;
    EXPECT_TRUE(steps->layers.empty());
    EXPECT_EQ(locals_.valuta_short, "EUR");
}

TEST_F(gcb_reader_test, currency_from_info_or_ini)
{
    struct currency_case
    {
        const char* why;
        std::function<void(gbb_tables&)> change;
        std::string currency;
    };
    const currency_case cases[] = {
        {"Basisvaluta 1: guilders", [](gbb_tables& t) { t["Ini"].rows[0][1] = "1"; }, "gld"},
        {"no Basisvaluta: euro", [](gbb_tables& t) { t["Ini"].rows.clear(); }, "EUR"},
        {"a currency column of Info wins",
         [](gbb_tables& t) {
             // Basisvaluta is set to 2, not to the 1 that gives guilders in the first case, so
             // that "gld" has to come from the NLG in `Info`.
             t["Ini"].rows[0][1] = "2";
             t["Info"] = {{"naam", "defaultvaluta"}, {{"B", "NLG"}}};
         },
         "gld"},
    };
    // The document isn't renewed between cases, as only the currency is compared. The expected
    // values alternate, so one left over from the case before would fail.
    for (const currency_case& c : cases) {
        SCOPED_TRACE(c.why);
        gbb_tables t = estimate();
        c.change(t);
        ASSERT_TRUE(read(t));
        EXPECT_EQ(locals_.valuta_short, c.currency);
    }
}

TEST_F(gcb_reader_test, layered_lines_get_levels_for_the_engine)
{
    const auto steps = read(estimate(), {.metlagen = true});
    ASSERT_TRUE(steps);
    EXPECT_TRUE(steps->layered);
    EXPECT_TRUE(locals_.level);
    std::vector<int> numbers, status;
    // Numbers and status go into separate lists, so a failure shows which of the two is wrong; the
    // order of the layers counts in both.
    for (const auto& l : steps->layers) {
        numbers.push_back(l.volgnr);
        status.push_back(l.status);
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(status, (std::vector<int>{1, 0, 0, 0})) << "the package has lines of its own";
}

TEST_F(gcb_reader_test, a_file_that_is_no_database_reads_nothing)
{
    const fs::path file = root_ / "tekst.gcb";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // import opens the file.
    std::ofstream(file) << "geen database\r\n";
    // The context is built by hand because `read` would write a real database.
    tarnok::kpd::kpd_context c{session_};
    c.temp_folder = root_;
    c.driver = sqlite_driver;
    c.any_driver = true;
    // The answer must be queued before the import, which asks its question while it runs.
    prompts_.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::kpd::imp_gwwcalc(c, host_, locals_, file.string(), {}));
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_NE(prompts_.questions[0].text.find("Dit bestand is geen leesbare KPD-database."),
              std::string::npos);
    // Collects files in the temporary folder whose names begin with an underscore; a failed import
    // must leave none.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(root_))
        if (e.path().filename().string().rfind('_', 0) == 0) left.push_back(e.path().string());
    // The message is evaluated only when the check fails, so `front()` is never called on an empty
    // list.
    EXPECT_TRUE(left.empty()) << left.front();
}

// The estimate as a Jet 4 file, the way a real KPD file is read without a writing driver:
// the same document rows, tariff list, layers and report as through the stand-in, though
// libmdb gives quantities and prices as numbers and descriptions as memos.
TEST_F(gcb_reader_test, a_jet_file_through_libmdb_reads_as_the_stand_in)
{
    struct variant
    {
        const char* why;
        tarnok::kpd::gcb_options options;
    };
    const variant cases[] = {
        {"flat", {}},
        {"layered", {.metlagen = true}},
        {"without the sequence suffix", {.geenvolgnummer = true}},
    };
    // Flattens the steps into one text for comparing: a layered result with tariff "T1 1" and a
    // layer 1 of status 1 gives "layered;T1 1;1/1;".
    auto shown = [](const tarnok::kpd::gcb_engine_steps& s) {
        std::string out = s.layered ? "layered;" : "flat;";
        for (const auto& t : s.tariffs)
            out += t.code + ";";
        for (const auto& l : s.layers)
            out += std::to_string(l.volgnr) + "/" + std::to_string(l.status) + ";";
        return out;
    };
    for (const variant& c : cases) {
        SCOPED_TRACE(c.why);
        fresh_document();
        memo_.clear();
        const auto stand_in = read(estimate(), c.options);
        ASSERT_TRUE(stand_in);
        // The rows are copied out now, because `fresh_document` replaces the table before the Jet
        // import.
        const auto stand_in_rows = gbb_jet_fixture::all_rows(session_.get("WERK"));
        const std::string stand_in_memo = memo_;
        fresh_document();
        memo_.clear();
        const auto jet = read(estimate(), c.options, true);
        ASSERT_TRUE(jet);
        // Keeps two empty tariff lists from passing as equal.
        EXPECT_FALSE(stand_in->tariffs.empty());
        EXPECT_EQ(shown(*jet), shown(*stand_in));
        EXPECT_EQ(gbb_jet_fixture::all_rows(session_.get("WERK")), stand_in_rows);
        EXPECT_EQ(memo_, stand_in_memo);
    }
    // WERK still holds the last Jet import here, the one without the sequence suffix.
    EXPECT_EQ(rows("220010CC").size(), 4u) << "the item's build-up from the Jet file";
}

} // namespace
