/*
 * Stores the extra-information and parameter lists of a document's properties, reads them back and
 * compares the resulting table rows. Each test first calls document(), which builds a fresh
 * document with its settings object and a calculation engine; list() and calc() depend on what it
 * sets up. The tests then pass entries through the tarnok read and write functions, look at the
 * stored rows through list(), and for parameters also check which formulas the engine was asked to
 * recompute.
 */
#include "document_fixture.h"
#include "properties_engine.h"
#include "tests/saved_settings.h"

#include "calc/calc.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/properties_lists.h"
#include "platform/text/strings.h"

#include <memory>

namespace document_test {
namespace {

// Leaves regelnr and indicatief at their defaults; the tests expect entries made this way to be
// stored in the order of the vector.
tarnok::keyed_entry entry(const std::string& name, const std::string& content, bool fixed = false)
{
    tarnok::keyed_entry e;
    e.kenmerk = name;
    e.inhoud = content;
    e.vast = fixed;
    return e;
}

// The engine, noting each formula recomputation and the document row it starts on before
// it recomputes.
class recording_formulas : public tarnok::calc
{
public:
    using tarnok::calc::calc;
    void berekenformule2(const std::string& name, bool no_repaint) override
    {
        // The row number is read before the base class runs, since the recomputation may move the
        // table. With no_repaint set a note reads "lengte @1", without it "lengte repaint @1".
        calls.push_back(name + (no_repaint ? "" : " repaint") + " @" +
                        std::to_string(document().recno()));
        tarnok::calc::berekenformule2(name, no_repaint);
    }
    std::vector<std::string> calls;
};

class lists_test : public document_folder
{
protected:
    void TearDown() override
    {
        // The engine was built on *l_, so it has to go before the settings object, and both before
        // the base fixture tears down.
        window_engine_.reset();
        l_.reset();
        document_folder::TearDown();
    }
    // A new document with the settings rows its settings object saves, the window's
    // settings object and engine on it.
    xbase::table& document()
    {
        // A test may call this repeatedly, so the engine and settings of the previous document are
        // dropped before a new one is made.
        window_engine_.reset();
        l_.reset();
        new_document();
        saved_settings::save_settings(
            session_, host_.alias, [](tarnok::locals&) {}, data_);
        xbase::table& t = session_.select(host_.alias);
        t.set_order("zp1");
        table_ = &t;
        l_ = std::make_unique<tarnok::locals>(session_, host_, settings_);
        l_->Init();
        window_engine_ = std::make_unique<properties_engine<recording_formulas>>(
            session_, host_.alias, *l_, settings_);
        // Building the settings object and the engine may select another table; the tests start
        // with the document selected.
        session_.select(host_.alias);
        return t;
    }
    // The live rows of the list: key, name, content, fixed mark.
    std::vector<std::string> list(std::string_view prefix)
    {
        // A long name runs on from hoofdcode into wpakket, so the two are joined before trimming;
        // trimming hoofdcode first would lose a space at the seam. The loop leaves the table in
        // zp1 order, past its last row.
        std::vector<std::string> out;
        xbase::table& t = *table_;
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("indicatief").as_string().starts_with(prefix))
                out.push_back(
                    text::rtrim(t.get("indicatief").as_string()) + "|" +
                    text::rtrim(t.get("hoofdcode").as_string() + t.get("wpakket").as_string()) +
                    "|" + text::rtrim(t.get("tekst").as_string()) + "|" +
                    t.get("opmaakcode").as_string());
        return out;
    }
    // Null until document() has run; list() dereferences it unchecked.
    xbase::table* table_ = nullptr;
    std::unique_ptr<tarnok::locals> l_;
    // The reference is valid until the next document() call, which replaces the engine.
    recording_formulas& calc() { return window_engine_->engine(); }
    std::unique_ptr<properties_engine<recording_formulas>> window_engine_;
};

TEST_F(lists_test, extra_information_is_shown_numbered_and_stored_in_the_new_order)
{
    // The content of the first typed over two lines.
    xbase::table& t = document();
    tarnok::write_extra_info(t, {entry("Opdrachtgever", "Gemeente\r\nUtrecht", true),
                                 entry("Een heel lange kenmerknaam x", "lang"),
                                 entry("Wordt leeg", "weg")});
    auto rows = tarnok::read_extra_info(t);
    ASSERT_EQ(rows.size(), 3u);
    // Line numbers count from 1 while the keys count from 0000, so the third row has key info0002.
    EXPECT_EQ(rows[0].regelnr, 1);
    // The line break is dropped without a space taking its place.
    EXPECT_EQ(rows[0].inhoud, "GemeenteUtrecht");
    EXPECT_TRUE(rows[0].vast);
    EXPECT_EQ(rows[1].kenmerk, "Een heel lange kenmerknaam x");
    EXPECT_EQ(rows[2].indicatief, "info0002");
    rows[0].regelnr = 5;  // to the end
    rows[2].kenmerk = ""; // removed by emptying its name
    rows.push_back({4, "", "Nieuw kenmerk", "iets", false});
    tarnok::write_extra_info(t, rows);
    // Sorted by regelnr the named rows are 2, 4 and 5, which become info0000 to info0002. The
    // fixed mark travels with its row.
    EXPECT_EQ(list("info"), (std::vector<std::string>{
                                "info0000|Een heel lange kenmerknaam x|lang|0",
                                "info0001|Nieuw kenmerk|iets|0",
                                "info0002|Opdrachtgever|GemeenteUtrecht|1",
                            }));
}

TEST_F(lists_test, without_extra_information_one_unnamed_row_offers_itself)
{
    xbase::table& t = document();
    // A stored parameter must not be mistaken for extra information.
    tarnok::write_parameters(t, {entry("breedte", "3,5")}, false, 1, calc());
    const auto rows = tarnok::read_extra_info(t);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kenmerk, "");
    EXPECT_EQ(rows[0].inhoud, "nieuw");
    tarnok::write_extra_info(t, rows);
    EXPECT_TRUE(list("info").empty()) << "an unnamed row is not stored";
}

TEST_F(lists_test, parameters_are_renumbered_and_their_formulas_recomputed)
{
    struct parameter_case
    {
        const char* why;
        bool edited;
        std::vector<std::string> recomputed;
    };
    const parameter_case cases[] = {
        {"without an edit only the names that went", false, {"lengte @1"}},
        {"after an edit every stored name, then those that went",
         true,
         {"breedte @1", "diepte @1", "lengte @1"}},
    };
    for (const parameter_case& c : cases) {
        session_.close(host_.alias);
        xbase::table& t = document();
        tarnok::write_parameters(t, {entry("breedte", "3,5"), entry("lengte", "10")}, false, 1,
                                 calc());
        // Storing the starting list may recompute formulas too; only the calls of the second write
        // count.
        calc().calls.clear();
        auto rows = tarnok::read_parameters(t);
        ASSERT_EQ(rows.size(), 2u);
        rows[1].kenmerk = "diepte";            // renamed: "lengte" went
        rows.push_back(entry("breedte", "4")); // a second row given the first one's name
        tarnok::write_parameters(t, rows, c.edited, 1, calc());
        // The extra "breedte" with content 4 is dropped, so 3,5 remains.
        EXPECT_EQ(list("para"),
                  (std::vector<std::string>{"para0000|breedte|3,5|0", "para0001|diepte|10|0"}))
            << "of two with one name the first stays";
        // The dropped duplicate causes no second "breedte" call, and each recomputation must start
        // with the table on record 1.
        EXPECT_EQ(calc().calls, c.recomputed) << c.why;
    }
}

TEST_F(lists_test, nieuw_twice_without_renaming_gives_one_parameter)
{
    xbase::table& t = document();
    std::vector<tarnok::keyed_entry> rows = tarnok::read_parameters(t);
    // Unlike the extra information, an empty parameter list offers no placeholder row.
    EXPECT_TRUE(rows.empty());
    rows.push_back({0, "", "nieuw", "", false});
    rows.push_back({0, "", "nieuw", "", false});
    tarnok::write_parameters(t, rows, true, 1, calc());
    EXPECT_EQ(list("para"), (std::vector<std::string>{"para0000|nieuw||0"}));
    // Two rows collapse into one name, which is recomputed once.
    EXPECT_EQ(calc().calls, (std::vector<std::string>{"nieuw @1"}));
}

} // namespace
} // namespace document_test
