// Building documents: names made at run time, text made safe, the schema-instance
// attributes, copies from another document and the text written without declaration.

#include "platform/xml/document.h"

#include <gtest/gtest.h>

namespace {

TEST(xml_building, ElementsTextAndAttributesInOrder)
{
    xml::document d = xml::document::create("raw.bestek");
    xml::node root = d.root();
    root.set_xsi_attribute("noNamespaceSchemaLocation", "RAWSX.xsd");
    const std::string suffix = ".ro";
    xml::node info = root.append_element("dl2.compleet" + suffix);
    info.set_attribute("tabposities", "");
    info.append_text("a");
    info.append_element("br");
    info.append_text("");
    info.append_text("b");
    root.append_element("q").set_xsi_attribute("nil", "true");
    EXPECT_EQ(d.serialise_without_declaration(),
              "<raw.bestek xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:noNamespaceSchemaLocation=\"RAWSX.xsd\"><dl2.compleet.ro tabposities=\"\">a<br/>"
              "b</dl2.compleet.ro><q xsi:nil=\"true\"/></raw.bestek>\n");
    EXPECT_EQ(d.serialise().rfind("<?xml", 0), 0u);
}

TEST(xml_building, TextThatXmlForbidsBecomesBlanks)
{
    struct text_case
    {
        std::string why, in, out;
    };
    const std::vector<text_case> cases = {
        {"markup characters are text", "a < b & \"c\"", "a &lt; b &amp; \"c\""},
        {"controls other than tab, LF and CR", std::string("a\x01" "b\x1f" "c\td", 7),
         "a b c\td"},
        {"a broken sequence", "x\xC3y", "x y"},
        {"U+FFFE", "x\xEF\xBF\xBEy", "x y"},
        {"a replacement character as written stays", "x\xEF\xBF\xBDy", "x\xEF\xBF\xBDy"},
        {"accented letters stay", "financi\xC3\xABle", "financi\xC3\xABle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        xml::document d = xml::document::create("p");
        d.root().append_text(c.in);
        d.root().set_attribute("a", c.in);
        const std::string text = d.serialise_without_declaration();
        EXPECT_NE(text.find(">" + c.out + "</p>"), std::string::npos) << text;
        // What was written reads back.
        EXPECT_NO_THROW(xml::document::parse_text(text));
    }
}

TEST(xml_building, CopiesFromAnotherDocumentAndPrepends)
{
    const xml::document source =
        xml::document::parse_text("<t><a x=\"1\">tekst<b/></a><c/></t>");
    xml::document d = xml::document::create("root");
    xml::node copy = d.root().append_copy(*source.root().child("a"));
    copy.prepend_text("voor ");
    copy.prepend_element("kop");
    d.root().append_element("weg").remove();
    EXPECT_EQ(d.root().markup(), "<root><a x=\"1\"><kop/>voor tekst<b/></a></root>");
    // The source is untouched.
    EXPECT_EQ(source.root().markup(), "<t><a x=\"1\">tekst<b/></a><c/></t>");
}

} // namespace

namespace {

// Code page 1252 where it has the character, a character reference where not; the
// processing instruction between declaration and root; the text parses back as written.
TEST(xml_building, Cp1252WithAProcessingInstruction)
{
    xml::document d = xml::document::create("Workbook");
    d.add_processing_instruction("mso-application", "progid=\"Excel.Sheet\"");
    xml::node cell = d.root().append_element("Data");
    cell.set_attribute("ss:Name", "ë & \"<\"");
    cell.append_text("café € Ω <b>");
    const std::string out = d.serialise_cp1252();
    EXPECT_EQ(out.rfind("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                        "<?mso-application progid=\"Excel.Sheet\"?>\n<Workbook>",
                        0),
              0u)
        << out;
    EXPECT_NE(out.find("caf\xE9 \x80 &#937; &lt;b&gt;"), std::string::npos) << out;
    const xml::document back = xml::document::parse_text(out);
    const auto data = back.root().child("Data");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), "café € Ω <b>");
    EXPECT_EQ(data->attribute("ss:Name"), "ë & \"<\"");
}

} // namespace
