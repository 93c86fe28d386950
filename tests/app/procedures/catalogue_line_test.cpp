/*
 * Checks the lookup of one catalogue row by main code, position, content and line number. The
 * fixture opens a copy of the sample catalogue as cat in the order cat_d and then selects another
 * table, so that the tests can see whether getcatalogusregel puts selection and order back. A hit
 * fills three strings passed by reference; a miss leaves them as they were.
 */
#include "../datafolder_fixture.h"
#include "app/procedures/catalogue_line.h"
#include "platform/text/strings.h"

#include "../sample_data_lock.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using datafolder_test::value;

class catalogue_line : public datafolder_test::datafolder
{
protected:
    void SetUp() override
    {
        datafolder::SetUp();
        // The sample's catalogue with one row of 711010 added after it, as a publisher's
        // later release may: physically behind another main code. Hand-made row: the
        // catalogue is its publisher's, which the program only reads.
        copy_sample_files("cat2015", data_, "cat", {".dbf", ".fpt", ".cdx"});
        {
            // The extra row is added through a table handle of its own, whose scope ends before
            // session_ opens the same file.
            xbase::open_options o;
            o.mode = xbase::open_mode::exclusive;
            auto cat = xbase::table::open(data_ / "cat.dbf", o);
            cat->append_blank();
            const std::pair<const char*, value> late[] = {
                {"soortregel", "45"}, {"hoofdcode", "711010"},         {"defi_pos", "10"},
                {"defi_inh", "03"},   {"regelnr", 1.0},                {"tekst", "grondsoort: veen"},
                {"muteer", "0"}};
            for (const auto& [field, v] : late)
                cat->set(field, v);
        }
        session_.open(data_ / "cat.dbf", "cat").set_order("cat_d");
        // This table is opened last and so is the selected one when a test starts.
        make("other", "a C(2)", {{"x"}});
        session_.open(data_ / "other.dbf", "other");
    }
};

// hoofdcode, defi_pos, defi_inh and regelnr are the key looked up; the last three fields are
// compared for a hit only.
struct line_case
{
    const char* name;
    const char* hoofdcode;
    const char* defi_pos;
    const char* defi_inh;
    double regelnr;
    bool found;
    const char* tekst;
    const char* code_aanw;
    const char* muteer;
};

TEST_F(catalogue_line, hits_and_misses)
{
    const line_case cases[] = {
        {"main text", "711010", "00", "00", 1, true,
         "Ontgraven van grond in den droge, volgens tekening {.....}.", " ", "0"},
        {"instruction row", "711010", "00", "00", 2.01, true,
         "Noem het nummer van de tekening met de profielen.", "A", "1"},
        {"deficode content", "711010", "10", "02", 1, true, "grondsoort: zand", " ", "0"},
        {"second position character not compared", "711010", "1x", "02", 1, true,
         "grondsoort: zand", " ", "0"},
        {"other main code", "711020", "00", "00", 1, true,
         "Aanvullen van ontgravingen met zand, in lagen verdicht.", " ", "0"},
        {"line number missing", "711010", "10", "01", 2, false, "", "", ""},
        {"content missing", "711010", "10", "09", 1, false, "", "", ""},
        {"main code missing", "999999", "00", "00", 1, false, "", "", ""},
        {"position missing", "711010", "30", "01", 1, false, "", "", ""},
        // The walk is physical: the late row lies behind another main code.
        {"row out of physical order", "711010", "10", "03", 1, false, "", "", ""},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string tekst = "", code_aanw = "", muteer = "";
        // For a miss the strings start with a marker, so that a write to them would show.
        if (!c.found) tekst = code_aanw = muteer = "unchanged";
        const bool found = tarnok::getcatalogusregel(session_, c.hoofdcode, c.defi_pos, c.defi_inh,
                                                     c.regelnr, tekst, code_aanw, muteer);
        EXPECT_EQ(found, c.found);
        if (c.found) {
            EXPECT_EQ(tekst, c.tekst);
            EXPECT_EQ(code_aanw, c.code_aanw);
            EXPECT_EQ(muteer, c.muteer);
        } else {
            EXPECT_EQ(tekst, "unchanged");
            EXPECT_EQ(muteer, "unchanged");
        }
        // Holds after a miss as well as after a hit: the caller's table is selected again and cat
        // has its order back.
        EXPECT_EQ(session_.selected_alias(), "other");
        EXPECT_EQ(text::lower(session_.get("cat").order()), "cat_d");
    }
}

// A session without the alias cat gives false.
TEST_F(catalogue_line, without_a_catalogue_nothing_is_found)
{
    session_.close("cat");
    std::string t, a, m;
    EXPECT_FALSE(tarnok::getcatalogusregel(session_, "711010", "00", "00", 1, t, a, m));
}

TEST_F(catalogue_line, sample_catalogue)
{
    // The alias cat must be free before the sample catalogue can be opened under it. No order is
    // set this time, so the lookup has to manage without one chosen by the caller.
    session_.close("cat");
    copy_sample();
    session_.open(data_ / "cat2015.dbf", "cat");
    std::string tekst, code_aanw, muteer;
    ASSERT_TRUE(
        tarnok::getcatalogusregel(session_, "711010", "10", "02", 1, tekst, code_aanw, muteer));
    EXPECT_EQ(tekst, "grondsoort: zand");
    // The same position and content as above under another main code gives another text, and the
    // strings of the first hit are overwritten.
    EXPECT_TRUE(
        tarnok::getcatalogusregel(session_, "711020", "10", "02", 1, tekst, code_aanw, muteer));
    EXPECT_EQ(tekst, "zand volgens {.....}");
    // The fixture's added row has content 03 under 711010, in another table; here 711020 has none.
    EXPECT_FALSE(
        tarnok::getcatalogusregel(session_, "711020", "10", "03", 1, tekst, code_aanw, muteer));
}

} // namespace
