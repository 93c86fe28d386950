// The older Lorvik listing reader as a user would meet it: the listing and the new
// document's name asked, the document made from the empty calculation template, the listing
// read into it, and the document then opened by the program in the calculation module.

#include "../app/program/catalogue_items.h"
#include "estimate_open_fixture.h"

#include "document/settings_rows.h"
#include "exchange/forms/lorvik_listing_start.h"
#include "exchange/lorvik_listing.h"
#include "platform/text/date.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace estimate_test;

class lorvik_listing_test : public estimate_open_test
{
protected:
    // A listing as the older Lorvik package prints it: another party's file, so written
    // here line by line.
    fs::path listing()
    {
        return write_lines(
            docs_ / "lorvik" / "listing.txt",
            {
                "  Werk 12   ",
                "datum aanbesteding (dd/mm/jj)... 01/02/03",
                fixed_line({{1, "22"}, {8, "Grondwerk"}}),
                fixed_line({{1, "1"}, {6, "x"}, {8, "Ontgraven"}, {85, "1.500,5"}, {99, "m3"}}),
                fixed_line({{8, "100200"}, {14, "Pakket graven"}, {85, "12,5"}, {99, "m3"}}),
                fixed_line({{8, "12345"},
                            {14, "Kraan"},
                            {55, "2.000,25"},
                            {67, "u"},
                            {71, "45,5"},
                            {83, "x"}}),
            });
    }
    void choose(const fs::path& p) { prompts_.answer_file(ui::file_choice{p.string()}); }
    std::vector<std::string> asked() const
    {
        std::vector<std::string> out;
        for (const auto& q : prompts_.questions)
            out.push_back(q.text);
        return out;
    }
};

TEST_F(lorvik_listing_test, the_listing_becomes_a_new_document_that_opens_in_the_calculation)
{
    const fs::path file = listing();
    const auto before = checksums(file.parent_path());
    const fs::path made = docs_ / "uitlijst.bst";
    choose(file);
    choose(docs_ / "uitlijst");
    prompts_.answer(ui::button::ok);
    ASSERT_TRUE(tarnok::estimates::implorvikcalc());
    EXPECT_EQ(checksums(file.parent_path()), before) << "reading changed the listing";
    EXPECT_EQ(asked(), std::vector<std::string>{"Klaar met importeren calculatie"});

    ASSERT_EQ(prompts_.file_requests.size(), 2u);
    EXPECT_EQ(prompts_.file_requests[0].mode, ui::file_request::kind::open);
    const ui::file_request& save = prompts_.file_requests[1];
    EXPECT_EQ(save.mode, ui::file_request::kind::save);
    EXPECT_EQ(save.title, "Bewaar bestand als");
    EXPECT_EQ(save.folder, docs_.string()) << "asked in the document folder";
    ASSERT_EQ(save.filters.size(), 1u);
    EXPECT_EQ(save.filters[0].second, "*.BST");
    EXPECT_EQ(save.default_extension, ".bst") << "what the dialog adds is lower case";

    {
        // The document as the reader left it: a closed plain table with its tags and the
        // view record that opens the calculation module today.
        xbase::session s;
        xbase::open_options ro;
        ro.read_only = true;
        xbase::table& t = s.open(made, "_check", ro);
        EXPECT_TRUE(t.has_tag("zp1"));
        ASSERT_TRUE(tarnok::document::find_settings_row(t, "0120"));
        EXPECT_EQ(tarnok::document::settings_text(t, 17, 4), "CALC");
        EXPECT_EQ(tarnok::document::settings_text(t, 21, 10), text::date::today().dmy());
    }
    EXPECT_TRUE(fs::exists(docs_ / "uitlijst.fpt"));

    app_->doform("bestek1", {made.string()});
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->window_locals().fold_mode, "CALC");
    EXPECT_EQ(items(), (std::vector<std::string>{"22", "220010"}));
    const auto item = rows("22001000");
    ASSERT_EQ(item.size(), 2u);
    EXPECT_EQ(item[0].hoeveelhd, 1500.5);
    EXPECT_EQ(item[0].code_hvh, "V");
    const auto build = rows("220010CC");
    ASSERT_EQ(build.size(), 2u);
    EXPECT_EQ(build[0].aard_regel, "W");
    EXPECT_EQ(build[0].wpakket, "100200001");
    EXPECT_EQ(build[1].hoofdcode, "123145");
    EXPECT_EQ(build[1].hoeveelhd, 2000.25);
    std::vector<std::string> general;
    for (const doc_row& r : rows("01000000", "05"))
        general.push_back(r.tekst);
    EXPECT_EQ(general, (std::vector<std::string>{"Algemene gegevens", "\r", "Werk 12\r",
                                                 "datum aanbesteding (dd/mm/jj)... 01/02/03\r"}));
}

// Each way out before the document is made leaves no document behind, and an existing one
// as it was.
TEST_F(lorvik_listing_test, cancelled_or_refused_it_makes_no_document)
{
    const fs::path file = listing();
    const fs::path taken = write_lines(docs_ / "bestaat.bst", {"niet aanraken"});
    // A data folder of its own without the empty calculation template.
    const fs::path bare = root_ / "kaal";
    fs::create_directories(bare);
    struct way
    {
        const char* name;
        std::vector<std::optional<fs::path>> files;
        fs::path data;
        std::vector<std::string> said;
    };
    const std::vector<way> ways{
        {"no listing", {std::nullopt}, SAMPLE_DATA_DIR, {}},
        {"no name", {file, std::nullopt}, SAMPLE_DATA_DIR, {}},
        {"name taken", {file, taken}, SAMPLE_DATA_DIR, {"Bestek bestaat al..."}},
        {"no template",
         {file, docs_ / "nieuw.bst"},
         bare,
         {"Basisbestand bestek niet gevonden..."}},
    };
    for (const way& w : ways) {
        SCOPED_TRACE(w.name);
        prompts_.questions.clear();
        prompts_.file_requests.clear();
        for (const auto& f : w.files) {
            if (f)
                choose(*f);
            else
                prompts_.answer_file(std::nullopt);
        }
        for (std::size_t i = 0; i < w.said.size(); ++i)
            prompts_.answer(ui::button::ok);
        const auto docs_before = checksums(docs_);
        EXPECT_FALSE(tarnok::estimates::implorvikcalc(
            tarnok::estimates::listing_context{app_->session(), w.data, docs_}));
        EXPECT_EQ(prompts_.file_requests.size(), w.files.size()) << "asked no further";
        EXPECT_EQ(asked(), w.said);
        EXPECT_EQ(checksums(docs_), docs_before);
    }
}

// A template of the older layout without the package column gets one of nine characters.
TEST_F(lorvik_listing_test, the_package_column_is_added_where_the_template_lacks_it)
{
    const fs::path data = root_ / "oud";
    fs::create_directories(data);
    for (const char* f : {"dcalcraw.dbf", "dcalcraw.fpt", "dcalcraw.cdx", "index.dbf"})
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data / f);
    // And an item of its own, as the catalogue insertion makes it, which goes: only its
    // free rows of part 23 stay.
    ASSERT_TRUE(
        insert_from_catalogue(data / "dcalcraw.dbf", SAMPLE_DATA_DIR, {{"300010", "711010"}}));
    {
        xbase::session s;
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        s.open(data / "dcalcraw.dbf", "_t", ex).drop_field("wpakket");
    }
    choose(listing());
    choose(docs_ / "oud.bst");
    prompts_.answer(ui::button::ok);
    ASSERT_TRUE(tarnok::estimates::implorvikcalc(
        tarnok::estimates::listing_context{app_->session(), data, docs_}));
    xbase::session s;
    xbase::open_options ro;
    ro.read_only = true;
    xbase::table& t = s.open(docs_ / "oud.bst", "_check", ro);
    ASSERT_TRUE(t.has_field("wpakket"));
    EXPECT_EQ(t.field(t.require_field("wpakket")).width, 9);
    std::vector<std::string> packages, keys;
    long free_rows = 0;
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.deleted() || text::rtrim(t.get("bestekdeel").as_string()) != "23") continue;
        if (!text::rtrim(t.get("wpakket").as_string()).empty())
            packages.push_back(text::rtrim(t.get("wpakket").as_string()));
        const std::string key = text::rtrim(t.get("indicatief").as_string());
        if (key.empty())
            ++free_rows;
        else if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    EXPECT_EQ(packages, (std::vector<std::string>{"100200001", "100200001"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"22    00", "22001000", "220010CC"}));
    EXPECT_EQ(free_rows, 2) << "the template's title and text row of part 23";
}

} // namespace
