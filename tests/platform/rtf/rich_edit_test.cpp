/*
 * Drives rtf::rich_edit like an edit control: load a text, select a range, then change or query
 * it. The sel functions work on the current selection, so a test selects again before it looks at
 * another range. Format queries give no value where the selection is mixed. Indents and tabs go in
 * and out in pixels, while content() shows the underlying document in twips.
 */
#include "print_document.h"

#include "platform/rtf/reader.h"
#include "platform/rtf/rich_edit.h"

#include <gtest/gtest.h>

namespace {

TEST(rich_edit, a_paragraph_break_counts_as_two_characters)
{
    rtf::rich_edit e;
    e.set_rtf("{\\rtf1 ab\\par cd}");
    EXPECT_EQ(e.text(), "ab\r\ncd");
    // Two letters, CR, LF and two letters make 6; the break takes positions 2 and 3, so "cd"
    // starts at 4.
    EXPECT_EQ(e.length(), 6);
    e.select(2, 2);
    EXPECT_EQ(e.sel_text(), "\r\n");
    e.select(4, 2);
    EXPECT_EQ(e.sel_text(), "cd");
}

TEST(rich_edit, deleting_half_a_break_deletes_all_of_it)
{
    rtf::rich_edit e;
    e.set_text("ab\r\ncd");
    e.select(2, 1); // the CR alone
    e.replace_selection("");
    EXPECT_EQ(e.text(), "abcd");
    e.set_text("ab\r\ncd");
    e.select(3, 0); // between CR and LF: the caret stands before the break
    e.replace_selection("x");
    EXPECT_EQ(e.text(), "abx\r\ncd");
    // The caret asked for at 3 went back to 2, and the inserted character moved it on to 3.
    EXPECT_EQ(e.sel_start(), 3);
}

TEST(rich_edit, selection_is_clamped_and_a_negative_length_reversed)
{
    rtf::rich_edit e;
    e.set_text("abcdef");
    // The range runs backwards from 5 to 2, so it is stored as start 2 with length 3.
    e.select(5, -3);
    EXPECT_EQ(e.sel_start(), 2);
    EXPECT_EQ(e.sel_length(), 3);
    // Only two characters follow position 4, so the length is cut to 2.
    e.select(4, 100);
    EXPECT_EQ(e.sel_length(), 2);
    e.select(-5, 1);
    EXPECT_EQ(e.sel_start(), 0);
    e.select(99, 0);
    EXPECT_EQ(e.sel_start(), 6);
}

TEST(rich_edit, replace_selection_with_plain_text)
{
    rtf::rich_edit e;
    e.set_text("aaa bbb");
    e.select(0, 0);
    // With nothing selected, a paragraph format still applies to the paragraph that holds the
    // caret.
    e.set_sel_indent(20);
    e.select(4, 3);
    // A lone CR and a lone LF each make a full paragraph break, stored as CR LF.
    e.replace_selection("c\rd\ne");
    EXPECT_EQ(e.text(), "aaa c\r\nd\r\ne");
    EXPECT_EQ(e.sel_start(), e.length());
    // New paragraphs take the format of the paragraph they were typed in.
    e.select(0, e.length());
    EXPECT_EQ(e.sel_indent(), 20.0);
}

TEST(rich_edit, replace_selection_with_rtf_keeps_its_formats)
{
    rtf::rich_edit e;
    e.set_text("ab");
    e.select(1, 0);
    e.replace_selection_rtf("{\\rtf1 {\\b vet}}");
    EXPECT_EQ(e.text(), "avetb");
    e.select(1, 3);
    EXPECT_EQ(e.sel_format().bold, true);
    // The letter after the pasted word must not have picked up its bold.
    e.select(4, 1);
    EXPECT_EQ(e.sel_format().bold, false);
    // A text that is not RTF is pasted as plain text.
    e.select(0, 0);
    e.replace_selection_rtf("{x}");
    EXPECT_EQ(e.text(), "{x}avetb");
}

TEST(rich_edit, pasted_paragraphs_bring_their_format_the_rest_keeps_its_own)
{
    rtf::rich_edit e;
    e.set_text("voor na");
    e.select(0, 0);
    e.set_sel_indent(10);
    e.select(5, 0);
    e.replace_selection_rtf("{\\rtf1\\pard\\li600 een\\par\\pard\\li900 twee}");
    EXPECT_EQ(e.text(), "voor een\r\ntweena");
    ASSERT_EQ(e.content().paragraph_count(), 2);
    // The pasted break closes the first paragraph, which therefore gets the pasted 600. The last
    // piece has no break of its own and joins "na", so its \li900 is dropped in favour of 10
    // pixels, or 150 twips.
    EXPECT_EQ(e.content().paragraph(0).indent, 600);
    EXPECT_EQ(e.content().paragraph(1).indent, 150); // "twee" joined "na" and its format
    // Deleting a break joins the paragraphs under the first one's format.
    e.select(8, 2);
    // "voor een" is 8 characters long, so the selection covers exactly the CR LF.
    e.replace_selection("");
    EXPECT_EQ(e.text(), "voor eentweena");
    EXPECT_EQ(e.content().paragraph(0).indent, 600);
}

TEST(rich_edit, a_pasted_table_row_stays_a_row_where_it_ends_the_text)
{
    // row_last has an ordinary paragraph before its row, so the row begins on a new paragraph
    // wherever it is pasted. row_only has nothing before it, so its row lands in the paragraph of
    // the caret.
    const std::string row_last = "{\\rtf1\\pard\\tqr\\tx4200 Levering\\tab 1,00\\par"
                                 "\\trowd\\trgaph90\\cellx2400\\cellx4800\\pard\\intbl "
                                 "een\\cell twee\\cell \\row}";
    const std::string row_only = "{\\rtf1\\trowd\\cellx2400\\pard\\intbl een\\cell \\row}";
    struct paste_case
    {
        const char* reason;
        long start, length; // the selection in "oude tekst"
        std::string pasted;
        bool row; // the paragraph holding the pasted row is a row
    };
    // The row survives only where no old text shares its paragraph. In the fourth case "oude"
    // stands before it, and in the fifth " tekst" follows it.
    const paste_case cases[] = {
        {"over the whole text", 0, 10, row_last, true},
        {"at the end of the text", 10, 0, row_last, true},
        {"a row alone over the whole text", 0, 10, row_only, true},
        {"a row alone after text of the paragraph", 4, 6, row_only, false},
        {"text of the old paragraph after it", 0, 4, row_last, false},
    };
    for (const paste_case& c : cases) {
        SCOPED_TRACE(c.reason);
        rtf::rich_edit e;
        e.set_text("oude tekst");
        e.select(c.start, c.length);
        e.replace_selection_rtf(c.pasted);
        const rtf::para_format& last = e.content().paragraph(e.content().paragraph_count() - 1);
        EXPECT_EQ(last.row.has_value(), c.row);
        // EXPECT_EQ does not end the test, so last.row is checked again before it is dereferenced.
        if (c.row && last.row) {
            EXPECT_EQ(last.row->cell_edges.front(), 2400);
        }
    }
}

TEST(rich_edit, maximum_length_cuts_what_is_inserted)
{
    rtf::rich_edit e;
    e.set_text("abc");
    e.set_max_length(5);
    e.select(3, 0);
    // Three of the five places are taken, so only "de" fits.
    e.replace_selection("defg");
    EXPECT_EQ(e.text(), "abcde");
    e.select(1, 1);
    e.replace_selection("XY"); // one replaced, so one fits
    EXPECT_EQ(e.text(), "aXcde");
    e.select(5, 0);
    // The text is at its limit and nothing is replaced, so nothing goes in.
    e.replace_selection("z");
    EXPECT_EQ(e.text(), "aXcde");
    // A break that does not fit whole is left out.
    e.set_max_length(7);
    // Five characters leave room for two. The z takes one, the break needs two and is dropped, and
    // the q after it is left out too, although it would fit by itself.
    e.replace_selection("z\r\nq");
    EXPECT_EQ(e.text(), "aXcdez");
    // Loading text is not limited.
    e.set_text("longer than eight");
    EXPECT_EQ(e.length(), 17);
}

TEST(rich_edit, selection_formats_and_mixed)
{
    rtf::rich_edit e;
    e.set_rtf("{\\rtf1 a{\\b b}c}");
    e.select(0, 3);
    // Only the b is bold, so the selection has no single answer; italic is off throughout and does
    // have one.
    EXPECT_FALSE(e.sel_format().bold.has_value());
    EXPECT_EQ(e.sel_format().italic, false);
    e.set_sel_bold(true);
    EXPECT_EQ(e.sel_format().bold, true);
    e.set_sel_colour(rtf::rgb{255, 0, 0});
    e.select(1, 1);
    e.set_sel_colour(rtf::rgb{0, 0, 255});
    e.select(0, 3);
    EXPECT_FALSE(e.sel_format().colour.has_value());
    e.select(2, 1);
    EXPECT_EQ(e.sel_format().colour, (rtf::rgb{255, 0, 0}));
    e.set_sel_colour(std::nullopt);
    // An empty colour in the query already means mixed, so automatic has to be reported as a real
    // colour.
    EXPECT_EQ(e.sel_format().colour, (rtf::rgb{0, 0, 0})); // automatic reads as black
    e.select(0, 3);
    e.set_sel_font("Times New Roman");
    e.set_sel_points(11);
    EXPECT_EQ(e.sel_format().font, "Times New Roman");
    EXPECT_EQ(e.sel_format().points, 11.0);
}

TEST(rich_edit, sub_and_superscript_exclude_each_other)
{
    rtf::rich_edit e;
    e.set_text("m2");
    e.select(1, 1);
    e.set_sel_script(rtf::script::subscript);
    EXPECT_EQ(e.sel_format().vertical, rtf::script::subscript);
    // The script is one value, so setting it replaces the previous one and no separate switching
    // off is needed.
    e.set_sel_script(rtf::script::superscript);
    EXPECT_EQ(e.sel_format().vertical, rtf::script::superscript);
    e.set_sel_script(rtf::script::normal);
    EXPECT_EQ(e.sel_format().vertical, rtf::script::normal);
}

TEST(rich_edit, formats_at_the_insertion_point_apply_to_typed_text)
{
    rtf::rich_edit e;
    e.set_rtf("{\\rtf1 a{\\i b}}");
    e.select(2, 0);
    EXPECT_EQ(e.sel_format().italic, true); // the character before the caret
    // The caret now follows the a, which is not italic, although the b after it is.
    e.select(1, 0);
    EXPECT_EQ(e.sel_format().italic, false);
    // With an empty selection the format is held for the next insertion and the text's own formats
    // stay as they are.
    e.set_sel_bold(true);
    EXPECT_EQ(e.sel_format().bold, true);
    EXPECT_EQ(e.text(), "ab"); // nothing changed yet
    e.replace_selection("X");
    e.select(1, 1);
    EXPECT_EQ(e.sel_format().bold, true);
    // The X takes over the rest of its format from the a before the caret, adding only the bold
    // that was set.
    EXPECT_EQ(e.sel_format().italic, false);
    e.select(2, 1);
    EXPECT_EQ(e.sel_format().bold, false);
}

TEST(rich_edit, hidden_text_is_part_of_text_and_positions)
{
    rtf::rich_edit e;
    e.set_rtf("{\\rtf1 ab\\v XY\\v0 cd}");
    EXPECT_EQ(e.text(), "abXYcd");
    e.select(2, 2);
    EXPECT_EQ(e.sel_format().hidden, true);
    e.set_sel_hidden(false);
    // The needle includes the space that ends the word, so a \v0 would not match.
    EXPECT_EQ(e.rtf().find("\\v "), std::string::npos);
}

TEST(rich_edit, paragraph_formats_in_pixels)
{
    rtf::rich_edit e;
    e.set_text("een\r\ntwee\r\ndrie");
    // "een" and its break fill positions 0 to 4, so a length of 6 just reaches the t of "twee".
    e.select(0, 6); // touches the first two paragraphs
    e.set_sel_indent(20);
    e.set_sel_hanging_indent(30);
    e.set_sel_right_indent(10);
    e.set_sel_tabs({150, 50});
    EXPECT_EQ(e.sel_indent(), 20.0);
    EXPECT_EQ(e.sel_hanging_indent(), 30.0);
    EXPECT_EQ(e.sel_right_indent(), 10.0);
    // The stops were given as 150, 50 and come back in ascending order.
    EXPECT_EQ(e.sel_tabs(), (std::vector<double>{50, 150}));
    const rtf::document& d = e.content();
    EXPECT_EQ(d.paragraph(1).indent, 300); // 15 twips a pixel
    EXPECT_EQ(d.paragraph(2).indent, 0);
    e.select(0, e.length());
    EXPECT_FALSE(e.sel_indent().has_value());
    EXPECT_FALSE(e.sel_tabs().has_value());
    // A selection ending right after a break does not touch the next paragraph.
    e.select(5, 6);
    // Positions 5 to 10 are "twee" and its break, and the unindented third paragraph starts at 11.
    EXPECT_EQ(e.sel_indent(), 20.0);
    // In RTF \li is the indent of the following lines and \fi the first line's offset from it: 20
    // + 30 pixels give 750 twips, and -30 gives -450. The tabs are 50 and 150 times 15.
    EXPECT_NE(e.rtf().find("\\li750\\fi-450\\tx750\\tx2250"), std::string::npos) << e.rtf();
}

TEST(rich_edit, numbering)
{
    rtf::rich_edit e;
    e.set_text("a\r\nb\r\nc");
    // Four characters run up to and including the b, so the third paragraph stays without a
    // number.
    e.select(0, 4);
    e.set_sel_numbering(rtf::numbering::upper_roman);
    EXPECT_EQ(e.sel_numbering(), rtf::numbering::upper_roman);
    EXPECT_EQ(e.content().label_of(1), U"II.");
    // Numbering brings its own distance from number to text; the test sets none, and 300 twips are
    // 20 pixels.
    EXPECT_EQ(e.content().paragraph(0).number_tab, 300);
    e.select(0, e.length());
    EXPECT_FALSE(e.sel_numbering().has_value());
    e.set_sel_numbering(rtf::numbering::none);
    EXPECT_EQ(e.sel_numbering(), rtf::numbering::none);
    EXPECT_EQ(e.text(), "a\r\nb\r\nc"); // numbers are never text
}

TEST(rich_edit, selected_rtf_reads_back_as_the_selection)
{
    rtf::rich_edit e;
    e.set_rtf("{\\rtf1 aa {\\b bb\\par cc} dd}");
    // The text is "aa bb", a break and "cc dd", so 3 to 8 covers both bold words and the break
    // between them.
    e.select(3, 6);
    const std::string selected = e.sel_rtf();
    const rtf::document d = rtf::read(selected);
    EXPECT_EQ(d.plain_text(), "bb\r\ncc");
    EXPECT_TRUE(d.format_at(0).bold);
}

TEST(rich_edit, plain_text_takes_the_default_font)
{
    rtf::rich_edit e;
    // Set before loading, because text that is not RTF takes its format from this default.
    e.set_default_font("Verdana", 9);
    e.set_rtf("platte tekst");
    e.select(0, 1);
    EXPECT_EQ(e.sel_format().font, "Verdana");
    EXPECT_EQ(e.sel_format().points, 9.0);
    e.set_text("");
    // An empty text has no character to take a format from, so the query answers with the default
    // font.
    EXPECT_EQ(e.sel_format().font, "Verdana");
    EXPECT_NE(e.rtf().find("Verdana"), std::string::npos);
}

TEST(rich_edit, rtf_round_trip_through_the_object)
{
    rtf::rich_edit e;
    e.set_rtf(
        "{\\rtf1{\\colortbl ;\\red0\\green0\\blue255;}\\cf1 tekst \\{veld\\}\\v  verborgen\\v0"
        "\\par\\pard\\li300 tweede}");
    const std::string once = e.rtf();
    rtf::rich_edit f;
    f.set_rtf(once);
    // Equal content shows that nothing was lost in writing, and the equal string below that a
    // second writing changes nothing more.
    EXPECT_EQ(f.content(), e.content());
    EXPECT_EQ(f.rtf(), once);
}

} // namespace
