// The rules run after the formatter writes a text back: a heading's or free item's head
// row follows its first text line, and an empty tariff takes its calculation line's text.
#include "chosen_settings.h"
#include "document/locals.h"
#include "screen_fixture.h"
#include "written_part_rows.h"

namespace {

// A new bestek, its rows written by the program.
class screen_rules : public screen_fixture
{
protected:
    screen_rules() : screen_fixture(new_document_of{}) {}
    // Writes the text into the row through the formatter, as an edit does.
    void write(long record, const std::string& text)
    {
        fe->changerecno = record;
        fe->editrtf = text;
        fe->flush();
    }
    std::string text_of(long record)
    {
        go(record);
        return window.document_table().get("tekstrtf").as_string();
    }
    // The head row (line 0) of item or heading `number`.
    long head_of(const std::string& number)
    {
        xbase::table& t = window.document_table();
        if (!tarnok::document::seek_row(t, "23" + text::padr(number, 6) + "00"))
            throw std::logic_error("no head row of " + number);
        return t.recno();
    }
    long current() { return window.document_table().recno(); }
};

TEST_F(screen_rules, a_heading_and_a_free_item_take_the_first_line_of_their_partner)
{
    write_heading(window, "010");
    const long first = current();
    const long head = head_of("010");
    write(first, "Grond{werk}\r\nen meer");
    // The formatter gives a heading its capitals; braces become blanks.
    EXPECT_EQ(text_of(head), "GROND WERK}");

    // Typed items (their rows of kind 9), with a head text typed or not; a variation item
    // (main code 000000) has a head row of no kind.
    struct
    {
        const char* name;
        std::string head_text;
        bool variation, same_setting;
        bool copied;
    } cases[] = {
        {"empty head row of kind 9", "", false, false, true},
        {"head row with text", "eigen", false, false, false},
        {"head row of another kind", "", true, false, false},
        {"the setting copies always", "eigen", false, true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string item = "02" + std::to_string(10 + n++) + "00";
        if (c.variation) {
            tarnok::document::write_variation_item(window.document_table(), item, "");
        } else {
            write_item_row(window, item);
        }
        const long h = head_of(item);
        window.document_table().go(h);
        window.document_table().skip(1);
        const long t = current();
        if (!c.head_text.empty()) write(h, c.head_text);
        take_chosen_settings(window, {{{"Is00GelijkAan01", c.same_setting}}});
        write(t, "Vrije post");
        EXPECT_EQ(text_of(h), c.copied ? "Vrije post" : c.head_text) << c.name;
    }
    // Writing the head row of a free item (a contribution item, main code 000000) fills an
    // empty first text row, unless the item has a second text row.
    take_chosen_settings(window, {{{"Is00GelijkAan01", false}}});
    write_item_row(window, "960010");
    const long t1 = current();
    write(head_of("960010"), "Kop");
    EXPECT_EQ(text_of(t1), "Kop");
    write_item_row(window, "960020", 2);
    write(current(), "tweede");
    const long h2 = head_of("960020");
    window.document_table().go(h2);
    window.document_table().skip(1);
    const long t2 = current();
    write(h2, "Kop");
    EXPECT_EQ(text_of(t2), "");
    // An item from the catalogue is not free, even where the setting copies always.
    take_chosen_settings(window, {{{"Is00GelijkAan01", true}}});
    insert_catalogue_item(window, folder, "033000", "711020");
    const long h3 = current();
    const std::string title = text_of(h3);
    window.document_table().skip(1);
    write(current(), "Catalogus");
    EXPECT_EQ(text_of(h3), title);
}

TEST_F(screen_rules, an_empty_tariff_takes_the_text_of_its_calculation_line)
{
    // T100 dropped on a typed item (the tariff taken into the list), then T100 as a work
    // package, and a second tariff taken into the list; both tariffs' texts typed empty.
    write_item_row(window);
    const long calc = write_calculation_line(window, folder);
    const long package = write_calculation_line(window, folder, "010010", 1, true);
    {
        tarnok::data master{window.session(), SAMPLE_DATA_DIR};
        tarnok::calc engine{window.session(), window.host().name(), window.getlocals(), master,
                            tarnok::calc_settings{}};
        engine.bewaartariefinbestek2("T200", "Shovel", "uur", 50, 50, 0, 0, "00", false);
        window.session().select(window.host().name());
    }
    auto tariff_row = [&](const std::string& number) {
        go_to_row(window, [&](const xbase::table& t) {
            return t.get("bestekdeel").as_string() == "80" &&
                   t.get("indicatief").as_string().starts_with(number);
        });
        return current();
    };
    const long tariff = tariff_row("T100"), other = tariff_row("T200");
    write(tariff, "");
    write(other, "");
    // A work package is not a tariff's line.
    write(package, "Pakket");
    EXPECT_EQ(text_of(tariff), "");
    write(calc, "Graafmachine");
    EXPECT_EQ(text_of(tariff), "Graafmachine");
    EXPECT_EQ(text_of(other), "");
    // A tariff with a text keeps it.
    write(calc, "Shovel");
    EXPECT_EQ(text_of(tariff), "Graafmachine");
}

} // namespace
