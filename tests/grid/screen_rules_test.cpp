// The rules run after the formatter writes a text back: a heading's or free item's head
// row follows its first text line, and an empty tariff takes its calculation line's text.
#include "document/locals.h"
#include "screen_fixture.h"

namespace {

class screen_rules : public screen_fixture
{
protected:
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
    long add(const std::string& ind, double regelnr, const std::string& text,
             const std::string& code = {}, const std::string& kind = {})
    {
        const long r = row("23", ind, regelnr, text);
        xbase::table& t = window.document_table();
        t.set("hoofdcode", code);
        t.set("aard_regel", kind);
        return r;
    }
};

TEST_F(screen_rules, a_heading_and_a_free_item_take_the_first_line_of_their_partner)
{
    row("00", "10", 0);
    const long head = add("010   00", 0, "oud");
    const long first = add("010   00", 1, "oud");
    write(first, "Grond{werk}\r\nen meer");
    // The formatter gives a heading its capitals; braces become blanks.
    EXPECT_EQ(text_of(head), "GROND WERK}");

    struct
    {
        const char* name;
        std::string head_text, head_kind;
        bool second_row, same_setting;
        bool copied;
    } cases[] = {
        {"empty head row of kind 9", "", "9", false, false, true},
        {"head row with text", "eigen", "9", false, false, false},
        {"head row of another kind", "", "1", false, false, false},
        {"the setting copies always", "eigen", "1", false, true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string item = "02" + std::to_string(10 + n++) + "0000";
        const long h = add(item, 0, c.head_text, "000000", c.head_kind);
        const long t = add(item, 1, "", "000000", "9");
        window.global.is00gelijkaan01 = c.same_setting;
        write(t, "Vrije post");
        EXPECT_EQ(text_of(h), c.copied ? "Vrije post" : c.head_text) << c.name;
    }
    // Writing the head row of a free item fills an empty first text row, unless the
    // item has a second text row.
    window.global.is00gelijkaan01 = false;
    const long h1 = add("03100000", 0, "", "000000", "9");
    const long t1 = add("03100000", 1, "", "000000", "9");
    write(h1, "Kop");
    EXPECT_EQ(text_of(t1), "Kop");
    const long h2 = add("03200000", 0, "", "000000", "9");
    const long t2 = add("03200000", 1, "", "000000", "9");
    add("03200000", 2, "tweede");
    write(h2, "Kop");
    EXPECT_EQ(text_of(t2), "");
    // An item from the catalogue is not free.
    const long h3 = add("03300000", 0, "", "220010", "9");
    const long t3 = add("03300000", 1, "", "220010", "0");
    write(t3, "Catalogus");
    EXPECT_EQ(text_of(h3), "");
}

TEST_F(screen_rules, an_empty_tariff_takes_the_text_of_its_calculation_line)
{
    row("00", "10", 0);
    const long calc = add("010010CC", 1, "", "00010000T01", "0");
    row("80", "00010000", 1, "");
    const long tariff = window.document_table().recno();
    window.document_table().set("wpakket", std::string("T01"));
    row("80", "00020000", 1, "");
    const long other = window.document_table().recno();
    window.document_table().set("wpakket", std::string("T02"));
    write(calc, "Graafmachine");
    EXPECT_EQ(text_of(tariff), "Graafmachine");
    EXPECT_EQ(text_of(other), "");
    // A tariff with a text keeps it.
    write(calc, "Shovel");
    EXPECT_EQ(text_of(tariff), "Graafmachine");
    // A work package is not a tariff's line.
    go(calc);
    window.document_table().set("aard_regel", std::string("W"));
    go(other);
    window.document_table().set("tekstrtf", std::string());
    go(calc);
    window.document_table().set("hoofdcode", std::string("00020000T02"));
    write(calc, "Pakket");
    EXPECT_EQ(text_of(other), "");
}

} // namespace
