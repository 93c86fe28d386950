// A new build-up line completed from its surroundings, and the table of tariffs.

#include "calc_fixture.h"
#include "erp_articles.h"
#include "recording_window.h"

#include "document/locals.h"
#include "document/row_editor_text.h"
#include "document/schema_upgrade.h"
#include "document/typed_cells.h"
#include "platform/rtf/rich_edit.h"

namespace calc_test {
namespace {

class line_details : public calc_fixture
{
public:
    double werksoort_after(long line)
    {
        at(line);
        calc().setwerksoort(host_.alias);
        return number(line, "werksoort");
    }
    void type_work_kind(long row, double kind)
    {
        at(row);
        tarnok::document::store_work_kind(doc(), kind);
    }
};

TEST_F(line_details, the_work_kind_comes_from_package_item_or_heading)
{
    const long item = add_item("220100", 1);
    // Work kinds typed in the work-kind column: the heading's gives its items the kind,
    // which the item's own then clears; the package's head line gives its lines theirs.
    const long heading = add_heading("2201");
    type_work_kind(head_text(heading), 7);
    type_work_kind(head_text(item), 0);
    const long package = add_line("220100", "", 0, {{"aard_regel", "W"}, {"wpakket", "P1"}});
    type_work_kind(package, 12);
    const long in_package = add_line("220100", "T100", 1, {{"wpakket", "P1"}});
    const long loose = add_line("220100", "T200", 1);
    EXPECT_EQ(werksoort_after(in_package), 12) << "the package's head line";
    EXPECT_EQ(werksoort_after(loose), 7) << "the nearest heading with a work kind";
    EXPECT_EQ(doc().recno(), loose);

    type_work_kind(head_text(add_item("330100", 1)), 0);
    const long none = add_line("330100", "T100", 1);
    type_work_kind(none, 3);
    EXPECT_EQ(werksoort_after(none), 3) << "nothing found: the line keeps its own";
}

TEST_F(line_details, a_price_index_the_table_lacks_becomes_minus_one)
{
    // The sample's indexes 1 to 3, from the data folder's table.
    EXPECT_EQ(calc().bepaalprijsindex(3), 3);
    EXPECT_EQ(calc().bepaalprijsindex(4), -1);
    EXPECT_EQ(calc().bepaalprijsindex(4711), -1);
}

TEST_F(line_details, the_table_of_tariffs_normal_and_fixed)
{
    const fs::path folder = data_;
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic);
        TearDown();
        fs::remove_all(data_);
        SetUp();
        recording_window window;
        make_engine(&window);
        if (!automatic) {
            // The budget fixed ("Fixeren", yes) before its lines are typed.
            window.answers = {true};
            ASSERT_TRUE(calc().fixeren());
        }
        // An element whose description runs on past the table's fifty characters.
        add_element("T600", 45, 45);
        ASSERT_TRUE(details_entry::type_detail(s_, "opmerking",
                                               "element T600\r\n" + std::string(60, 'x')));
        const long item = add_item("220100", 1);
        // Its price typed at 40 against the master's 45, its own surcharge as the column
        // stores it.
        add_line("220100", "T600", 2, {{"prijs", 40.0}, {"perc1", 10.0}});
        add_surcharge_element(window, item, "2", "T600", "T600", 10);
        add_line("220100", "", 0, {{"aard_regel", "W"}, {"wpakket", "P"}});
        ASSERT_TRUE(calc().maaktabeltarievenuitbestek(folder, "tarieven"));
        xbase::table& out = s_.get("tarieven");
        std::vector<std::string> numbers;
        for (out.go_top(); !out.eof(); out.skip(1))
            numbers.push_back(text::rtrim(out.get("nummer").as_string()));
        EXPECT_EQ(numbers, (std::vector<std::string>{"T600", "999900199"}))
            << "surcharge elements in, package heads out";
        out.go_top();
        if (automatic) {
            EXPECT_EQ(text::rtrim(out.get("omschrijf").as_string()),
                      "element T600" + std::string(36, 'x'))
                << "the master's fifty characters, without the line break";
            EXPECT_EQ(out.get("bedrag").as_number(), 44) << "40 with the line's 10 %";
            EXPECT_NE(out.get("prijsindex").as_number(), -99);
        } else {
            EXPECT_EQ(text::rtrim(out.get("omschrijf").as_string()), "element T600")
                << "the line's own text";
            EXPECT_EQ(out.get("bedrag").as_number(), 40);
            EXPECT_EQ(out.get("prijsindex").as_number(), -99);
        }
        EXPECT_EQ(out.get("btw_code").as_number(), 4);
        EXPECT_EQ(out.get("type").as_number(), 7);
    }
    for (const char* bad : {"../tarieven", "sub/tarieven", "a\\b", ""})
        EXPECT_FALSE(calc().maaktabeltarievenuitbestek(folder, bad)) << bad;
    EXPECT_FALSE(fs::exists(data_.parent_path() / "tarieven.dbf"));
}

// A line's description retyped in the grid's text cell lives in the rich text only: the
// table of tariffs gives that, not the text the line came with.
TEST_F(line_details, the_table_of_tariffs_gives_a_retyped_line_text)
{
    recording_window window;
    make_engine(&window);
    add_element("T600", 45, 45);
    add_item("220100", 1);
    const long line = add_line("220100", "T600", 2);
    rtf::rich_edit edit;
    tarnok::document::load_row_text(edit, text::rtrim(at(line).get("tekstrtf").as_string()),
                                    "Arial", 10);
    edit.set_text("eigen omschrijving");
    tarnok::document::store_row_text(doc(), line, edit.rtf());
    window.answers = {true}; // "Fixeren", yes: its line keeps the text typed over
    ASSERT_TRUE(calc().fixeren());
    ASSERT_TRUE(calc().maaktabeltarievenuitbestek(data_, "tarieven"));
    xbase::table& out = s_.get("tarieven");
    out.go_top();
    ASSERT_FALSE(out.eof());
    EXPECT_EQ(text::rtrim(out.get("omschrijf").as_string()), "eigen omschrijving");
}

} // namespace
} // namespace calc_test

namespace calc_test {
namespace {

// With the ERP link's fields, a new line takes its activity from the first four digits of
// its item's head text, and the activity's text from the set's tariff that carries it.
TEST_F(line_details, the_erp_activity_comes_from_the_head_text_and_the_set_s_tariff)
{
    // The document opened with the ERP link on, which gives it the link's fields.
    tarnok::document_settings erp;
    erp.issap = true;
    tarnok::document::testbestek1(s_, host_, erp);
    // Activity 1234 on an article of each region: set 10 for the first, set 11 for the
    // second, whose tariff comes after the other set's in the element table; 9100 on
    // another article of set 11.
    fs::create_directories(data_.parent_path() / "temp");
    import_articles(
        s_, *data_lookup_, data_, data_.parent_path() / "temp",
        {"A;1001;Zand;R1;Regio een;CS1;1234;Grondwerk in een andere set;Grond;;;;1;m3;;",
         "A;2001;Grind;R2;Regio twee;CS1;1234;Grondwerk;Grond;;;;1;m3;;",
         "A;2002;Stelpost;R2;Regio twee;CS1;9100;Eigen werk;Grond;;;;1;m3;;"});
    s_.select(host_.alias);

    struct erp_case
    {
        const char* why;
        const char* head_text;
        const char* activity;
        const char* activity_text;
        // Where the head row keeps its text: `tekst` in older documents, the rich text
        // from 2010 on, as the catalogue and the text column store it.
        const char* field = "tekst";
    } cases[] = {
        {"four digits at the head", "1234 Ontgraven", "1234", "Grondwerk"},
        {"an activity no tariff of the set carries", "4321 Ontgraven", "4321", ""},
        // Unlike the activity column, where the user types the text from 9000 up.
        {"an activity from 9000 up takes the tariff's text as well", "9100 Stelpost", "9100",
         "Eigen werk"},
        {"a head text without digits leaves the line as it was", "Ontgraven", "", ""},
        {"four digits at the head of the rich text", "1234 Ontgraven", "1234", "Grondwerk",
         "tekstrtf"},
    };
    int n = 0;
    for (const erp_case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string item = std::to_string(220100 + 10 * n++);
        if (std::string(c.field) == "tekst") {
            // Hand-made: an older document's rows, their text in `tekst` without a rich
            // text beside it.
            add_item(item, 1, {{"tekst", std::string(c.head_text)}, {"tekstrtf", std::string()}});
        } else {
            // The head row's text typed over in the text column.
            const long head = add_item(item, 1);
            tarnok::document::store_row_text(doc(), head, c.head_text);
        }
        const long line = add_line(item, "T100", 1);
        at(line);
        calc().setsapactiv(host_.alias, 11);
        xbase::table& t = at(line);
        EXPECT_EQ(text::rtrim(t.get("sapactiv").as_string()), c.activity);
        EXPECT_EQ(text::rtrim(t.get("saptekst").as_string()), c.activity_text);
    }
}

} // namespace
} // namespace calc_test
