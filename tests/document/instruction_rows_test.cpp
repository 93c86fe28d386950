#include "document_fixture.h"

#include "../chosen_deficode.h"

#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/records.h"
#include "content/bestek_content.h"
#include "document/bestek.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "tests/app/program/catalogue_items.h"

#include <tuple>

namespace document_test {
namespace {

// (line code, line number, content, text) of an instruction row.
using instruction = std::tuple<std::string, double, std::string, std::string>;

class instruction_test : public document_folder
{
protected:
    void SetUp() override
    {
        document_folder::SetUp();
        for (const char* f : {"cat2010.dbf", "cat2010.fpt", "cat2010.cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data_ / f);
    }
    std::vector<instruction> instructions()
    {
        std::vector<instruction> out;
        xbase::table& t = session_.get(host_.alias);
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || t.get("code_aanw").as_string() != "A") continue;
            out.emplace_back(
                text::rtrim(t.get("indicatief").as_string()), t.get("regelnr").as_number(),
                text::rtrim(t.get("defi_inh").as_string()), t.get("tekstrtf").as_string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Items inserted in a client's 2010 bestek read in, as the explorer inserts them from the
    // catalogue: 711010 with its first contents, 711030 of main code 711020 likewise, and
    // 711020 whose position 10 then got the free content 09 chosen among the shown
    // deficodes, the others removed.
    xbase::table& written()
    {
        received_2010_document();
        session_.close_all();
        write_through_content(
            working_copy(), data_, [](tarnok::bestek_content& content, xbase::table& t) {
                for (const auto& [number, code] :
                     {std::pair{"711010", "711010"}, {"711030", "711020"}, {"711020", "711020"}})
                    ASSERT_TRUE(content.insertbestekspost(number, code, {})) << number;
                ASSERT_TRUE(chosen_deficode(content, t, "711020", "10", "09"));
            });
        return opened_with_catalogue();
    }
    // The working copy opened as the window opens it, its index rebuilt, beside the 2010
    // catalogue; selected.
    xbase::table& opened_with_catalogue()
    {
        open_document();
        tarnok::indexbst(session_, tarnok::index_folders{data_, {}});
        session_.open(data_ / "cat2010.dbf", "cat");
        return session_.select(host_.alias);
    }
    // A client's notice of information read in, item 711010 inserted from the catalogue as
    // the explorer inserts it, open as the window opens it.
    xbase::table& notice_with_item()
    {
        session_.close(host_.alias);
        received_as(working_copy(), closed_notice_file(), "nsx");
        sample_catalogue("2015");
        write_through_content(working_copy(), data_,
                              [](tarnok::bestek_content& content, xbase::table&) {
                                  ASSERT_TRUE(content.insertbestekspost("711010", "711010", {}));
                              });
        open_document().set_order(tarnok::document::tag_zp1);
        session_.open(data_ / "cat2010.dbf", "cat");
        return session_.select(host_.alias);
    }
    long free_rows()
    {
        xbase::table& t = session_.get(host_.alias);
        long free = 0;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (tarnok::document::is_free_row(t)) ++free;
        }
        return free;
    }
};

TEST_F(instruction_test, adding_twice_gives_the_rows_of_adding_once)
{
    const long written_rows = written().reccount();
    tarnok::instruction_rows rows(session_, host_, "cat");
    rows.addaanwijzingen();
    // Item 711020's position 10 holds only its free content, which gets none.
    const std::vector<instruction> expected{
        {"71101000", 2.01, "00", "Noem het nummer van de tekening met de profielen."},
        {"71101010", 100.01, "01", "Kies de grondsoort volgens het grondonderzoek."},
        {"71103010", 101, "01", "Vermeld de herkomst van het zand."},
    };
    EXPECT_EQ(instructions(), expected);
    const long count = session_.current().reccount();
    EXPECT_EQ(count, written_rows + 3);

    rows.addaanwijzingen();
    EXPECT_EQ(instructions(), expected);
    EXPECT_EQ(session_.current().reccount(), count);
    EXPECT_EQ(host_.calls.front(), "startedit xx");

    // The rows a removal frees are taken first.
    rows.removeaanwijzingen();
    ASSERT_EQ(free_rows(), 3);
    rows.addaanwijzingen();
    EXPECT_EQ(instructions(), expected);
    EXPECT_EQ(session_.current().reccount(), count);
    EXPECT_EQ(free_rows(), 0);
}

// A fill-in row (aard_regel 9) numbers the instruction after it from the nearest earlier
// `code_aanw`; after a text line (kind 0 or 1) the text stands alone. The rows of a client's
// bestek of 2005 read in from its RAW text file: the catalogue insertion puts no fill-in
// row before an instruction, nor numbers one.
TEST_F(instruction_test, after_a_fill_in_row_the_number_follows_the_nearest_code)
{
    struct numbering_case
    {
        const char* why;
        const char* code_aanw;
        const char* text;
    };
    const numbering_case cases[] = {
        // The reading joins a fill-in line without a code into the text line above.
        {"after the text line", "", "Noem het nummer van de tekening met de profielen."},
        {"its own code 2", "2", "(3) Noem het nummer van de tekening met de profielen."},
    };
    // Item 711010's line `number` of the kind `kind` with the code `code`.
    const auto line = [](const char* number, const char* kind, const char* text,
                         const char* code) {
        return raw_text_record({{1, std::string("2371101000") + number + "0" + kind},
                                {15, text},
                                {65, "1"},
                                {66, "71101000"},
                                {74, "m3"},
                                {87, "1"},
                                {88, code},
                                {89, "D"},
                                {90, "200507"}});
    };
    for (const numbering_case& c : cases) {
        SCOPED_TRACE(c.why);
        session_.close_all();
        read_raw_text_document_as(working_copy(),
                                  {bestek_2005_header(), line("01", "0", "Ontgraven", ""),
                                   line("02", "9", "tekening 17", c.code_aanw), "500000000000B"});
        started_document::opened_from(working_copy(), SAMPLE_DATA_DIR, "aangeleverd.rsu");
        opened_with_catalogue();
        tarnok::instruction_rows(session_, host_, "cat").addaanwijzingen();
        ASSERT_EQ(instructions().size(), 1u);
        EXPECT_EQ(std::get<3>(instructions()[0]), c.text);
    }
}

// Without any code before the fill-in row the text stands alone. Laid by hand: in every
// document of the program the settings rows before the items carry codes (the type row's
// open-items mark among them), so only a bare table has none.
TEST_F(instruction_test, without_any_code_before_the_text_stands_alone)
{
    const auto f = tarnok::document::document_fields();
    const auto line = [&f](double number, const char* kind) {
        return row_values(f, {{"bestekdeel", "23"},
                              {"indicatief", "71101000"},
                              {"regelnr", number},
                              {"hoofdcode", "711010"},
                              {"defi_inh", "00"},
                              {"aard_regel", kind}});
    };
    fill_table(working_copy(), f, {line(1, "0"), line(2, "9")});
    opened_with_catalogue();
    tarnok::instruction_rows(session_, host_, "cat").addaanwijzingen();
    ASSERT_EQ(instructions().size(), 1u);
    EXPECT_EQ(std::get<3>(instructions()[0]), "Noem het nummer van de tekening met de profielen.");
}

TEST_F(instruction_test, removing_leaves_free_rows_that_a_purge_takes_away)
{
    xbase::table& t = written();
    const long written_rows = t.reccount();
    tarnok::instruction_rows rows(session_, host_, "cat");
    rows.addaanwijzingen();
    // Standing on an instruction row, removal moves up to the row it belongs to.
    tarnok::document::seek_row(t, "23711010100");
    t.skip(1);
    ASSERT_EQ(t.get("code_aanw").as_string(), "A");
    rows.removeaanwijzingen();
    EXPECT_EQ(text::rtrim(t.get("indicatief").as_string()), "71101010");
    EXPECT_EQ(t.get("regelnr").as_number(), 1.0);
    EXPECT_TRUE(instructions().empty());

    EXPECT_EQ(free_rows(), 3);
    tarnok::clearready(session_);
    t.pack();
    EXPECT_EQ(t.reccount(), written_rows);
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        EXPECT_NE(t.get("code_aanw").as_string(), "A");
    }
}

TEST_F(instruction_test, the_change_post_of_a_notice_is_added_once)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter use(prompter);
    xbase::table& t = notice_with_item();
    ASSERT_TRUE(tarnok::document::seek_row(t, "23711010100"));
    tarnok::instruction_rows rows(session_, host_, "cat");
    rows.insertnotawijzigingstekst();

    ASSERT_TRUE(tarnok::document::seek_row(t, "237110100"));
    EXPECT_EQ(t.get("regelnr").as_number(), 0.0);
    EXPECT_EQ(text::rtrim(t.get("tekst").as_string()), "WIJZIGINGSTEKST");
    EXPECT_EQ(text::rtrim(t.get("hoofdcode").as_string()), "000099");
    t.skip(1);
    EXPECT_EQ(text::rtrim(t.get("indicatief").as_string()), "711010000");
    EXPECT_EQ(t.get("regelnr").as_number(), 1.0);
    EXPECT_TRUE(host_.changed);
    EXPECT_EQ(host_.calls,
              (std::vector<std::string>{"startedit xx", "verversen", "startedit kolomposttekst"}));
    const long on = session_.current().recno();
    EXPECT_EQ(on, t.recno());

    // A second time the item has its change post.
    host_.calls.clear();
    const long rows_before = t.reccount();
    prompter.answer(ui::button::ok);
    rows.insertnotawijzigingstekst();
    EXPECT_EQ(t.reccount(), rows_before);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text, "Geen vrij bestekspostnummer gevonden.");
    EXPECT_EQ(prompter.questions[0].title, "Toevoegen");
    EXPECT_EQ(prompter.questions[0].code, 64);
    EXPECT_EQ(t.recno(), on);
}

TEST_F(instruction_test, an_editor_that_does_not_validate_stops_the_change_post)
{
    xbase::table& t = notice_with_item();
    ASSERT_TRUE(tarnok::document::seek_row(t, "23711010100"));
    const long rows = t.reccount();
    host_.blocks = true;
    tarnok::instruction_rows(session_, host_, "cat").insertnotawijzigingstekst();
    EXPECT_EQ(t.reccount(), rows);
}

} // namespace
} // namespace document_test
