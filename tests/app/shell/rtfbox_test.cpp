/*
 * Tests rtf2tekst, which turns rich text into plain text, and the rich-text box behind it. The
 * function takes no box as argument but finds it through the application object: without one the
 * markup stays, and with the fixture's frmrtf in place it is stripped. The last test edits a
 * selection in the box directly.
 */
#include "../qt_app.h"
#include "app/shell/application.h"
#include "app/shell/mainwindow.h"
#include "app/shell/rtfbox.h"

#include <gtest/gtest.h>

namespace {

using tarnok::rtf2tekst;

TEST(rtf2tekst, without_the_box_the_text_comes_back_unchanged)
{
    ASSERT_EQ(tarnok::oapp, nullptr);
    EXPECT_EQ(rtf2tekst("{\\rtf1 Hallo}"), "{\\rtf1 Hallo}");
    // The check works without the box too: form feed and \x01 each become a blank, while the tab
    // stays.
    EXPECT_EQ(rtf2tekst("a\fb\tc\x01", true), "a b\tc ");
}

// Bases are constructed before members, so test_application() has run before the fixture builds
// window_, a widget.
struct with_app
{
    with_app() { test_application(); }
};

class with_box : public testing::Test, with_app
{
protected:
    with_box() : app_(window_, "/nonexistent")
    {
        app_.rtfbox = std::make_unique<tarnok::frmrtf>();
    }
    tarnok::rtfbox& box() { return app_.rtfbox->rtfbox; }

    tarnok::main_window window_;
    tarnok::application app_;
};

TEST_F(with_box, plain_text_of_rtf_and_the_check)
{
    struct
    {
        const char* name;
        const char* in;
        bool check;
        const char* out;
    } cases[] = {
        {"formatted", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hallo \\b wereld\\b0}", false,
         "Hallo wereld"},
        {"paragraphs", "{\\rtf1 een\\par twee}", false, "een\r\ntwee"},
        {"plain text stays", "geen rtf", false, "geen rtf"},
        {"form feed blanked, tab and breaks kept", "a\fb\tc\r\nd\x1f", true, "a b\tc\r\nd "},
        {"without check control characters stay", "a\fb", false, "a\fb"},
        {"cp1252 escape", "{\\rtf1\\ansi financi\\'eble}", false, "financiële"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtf2tekst(c.in, c.check), c.out);
    }
}

TEST_F(with_box, selection_attributes_come_back_in_the_rtf)
{
    box().set_font("Times New Roman", 12);
    box().set_text("een twee drie");
    EXPECT_EQ(box().font().name, "Times New Roman");
    EXPECT_EQ(box().font().size, 12);

    box().set_selstart(4);
    box().set_sellength(4);
    EXPECT_EQ(box().seltext(), "twee");
    box().set_selunderline(true);
    box().set_selprotected(true);
    // Red sits in the low byte, hence \red255\green0\blue0 in the text below.
    box().set_selcolor(0x0000FF); // red
    EXPECT_EQ(box().selunderline(), true);
    EXPECT_EQ(box().selprotected(), true);
    EXPECT_EQ(box().selcolor(), 0x0000FF);

    const std::string rtf = box().textrtf();
    EXPECT_NE(rtf.find("\\ul"), std::string::npos);
    EXPECT_NE(rtf.find("\\protect"), std::string::npos);
    EXPECT_NE(rtf.find("\\red255\\green0\\blue0"), std::string::npos);

    // A selection over differing characters has no single attribute.
    box().set_selstart(0);
    // Characters 0 to 7, "een twee", are partly underlined, so there is no value to return.
    box().set_sellength(8);
    EXPECT_FALSE(box().selunderline().has_value());

    box().set_seltext("vier");
    EXPECT_EQ(box().text(), "vier drie");
    EXPECT_EQ(box().selstart(), 4);
    EXPECT_EQ(box().sellength(), 0);

    tarnok::rtfbox other;
    // This text was taken before "vier" replaced the selection, so the old words come back.
    other.set_textrtf(rtf);
    EXPECT_EQ(other.text(), "een twee drie");
}

} // namespace
