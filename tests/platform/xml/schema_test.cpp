/*
 * Checks XML validation against a schema file on disk, and lookups in a parsed tree. The fixture
 * writes one small schema to a temporary folder; its tests parse a text, hand the document and a
 * schema path to the validator and look at the outcome. For invalid input the table of cases also
 * fixes the line, the Dutch reason and a fragment of the library's own message. The last test
 * needs no schema: it selects, renames and prints nodes of a parsed document.
 */
#include "platform/xml/schema.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

// The rules here feed the table of cases below: 'a' is required and comes first, 'b' must be an
// integer, 'n' takes one to six digits, and 'k' needs 'soort' with V or P. A change here shifts
// the reasons expected there.
const char* const order_xsd = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="r">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="a" type="xs:string"/>
        <xs:element name="b" type="xs:integer" minOccurs="0"/>
        <xs:element name="n" minOccurs="0">
          <xs:simpleType>
            <xs:restriction base="xs:string"><xs:pattern value="[0-9]{1,6}"/></xs:restriction>
          </xs:simpleType>
        </xs:element>
        <xs:element name="k" minOccurs="0">
          <xs:complexType>
            <xs:attribute name="soort" use="required">
              <xs:simpleType>
                <xs:restriction base="xs:string">
                  <xs:enumeration value="V"/><xs:enumeration value="P"/>
                </xs:restriction>
              </xs:simpleType>
            </xs:attribute>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
</xs:schema>
)";

class XmlSchema : public ::testing::Test
{
protected:
    void SetUp() override
    {
        xsd_ = dir_.filePath("r.xsd").toStdString();
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(xsd_) << order_xsd;
    }
    QTemporaryDir dir_;
    std::filesystem::path xsd_;
};

// A user reads the first error in Dutch, naming the element and the value; libxml2's own
// text is kept beside it for the log.
TEST_F(XmlSchema, FirstErrorWithLineAndDutchReason)
{
    using outcome = xml::validation::outcome;
    struct
    {
        const char* text;
        outcome result;
        int line;
        const char* reason;
        // A fragment is enough, because the full wording belongs to libxml2.
        const char* detail_part;
    } cases[] = {
        {"<r><a>x</a><b>3</b><n>12</n><k soort=\"V\"/></r>", outcome::valid, 0, "", ""},
        {"<r>\n<a>x</a>\n<b>drie</b></r>", outcome::invalid, 3,
         "Element 'b': de waarde 'drie' is hier niet geldig", "integer"},
        {"<r><a>x</a>\n<n>1234567</n></r>", outcome::invalid, 2,
         "Element 'n': de waarde '1234567' heeft niet de vereiste vorm", "pattern"},
        {"<r><a>x</a>\n<k soort=\"Q\"/></r>", outcome::invalid, 2,
         "Element 'k': de waarde 'Q' is niet een van de toegestane waarden", "soort"},
        {"<r><a>x</a>\n<k soort=\"V\" extra=\"1\"/></r>", outcome::invalid, 2,
         "Element 'k': het attribuut 'extra' is hier niet toegestaan", "extra"},
        {"<r><a>x</a>\n<k/></r>", outcome::invalid, 2,
         "Element 'k': het verplichte attribuut 'soort' ontbreekt", "soort"},
        {"<r>\n<c/></r>", outcome::invalid, 2, "Element 'c': dit element wordt hier niet verwacht",
         "not expected"},
        {"<r>\n</r>", outcome::invalid, 1, "Element 'r': een verplicht onderdeel ontbreekt",
         "Missing child"},
        {"<q/>", outcome::invalid, 1, "Element 'q': dit element is onbekend", "q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto doc = xml::document::parse_text(c.text);
        const auto v = xml::validate(doc, xsd_);
        EXPECT_EQ(v.result, c.result);
        EXPECT_EQ(v.line, c.line);
        EXPECT_EQ(v.reason, c.reason);
        EXPECT_NE(v.detail.find(c.detail_part), std::string::npos) << v.detail;
    }
}

TEST_F(XmlSchema, SchemaLocationOfTheDocumentIsNotFollowed)
{
    // The document names a schema that would accept it; only ours counts.
    const auto other = dir_.filePath("any.xsd").toStdString();
    std::ofstream(other) << R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="q"/></xs:schema>)";
    // The attribute points at a file that exists, so a validator that followed it would find a
    // schema declaring 'q' and answer valid.
    auto doc =
        xml::document::parse_text("<q xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                  "xsi:noNamespaceSchemaLocation=\"" +
                                  other + "\"/>");
    EXPECT_EQ(xml::validate(doc, xsd_).result, xml::validation::outcome::invalid);
}

TEST_F(XmlSchema, MissingOrBrokenSchemaIsUnusable)
{
    // The fixture's own schema would accept this document, since an empty 'a' is still an
    // xs:string. The outcomes below thus depend on the schema file alone.
    auto doc = xml::document::parse_text("<r><a/></r>");
    EXPECT_EQ(xml::validate(doc, dir_.filePath("none.xsd").toStdString()).result,
              xml::validation::outcome::schema_unusable);
    const auto broken = dir_.filePath("broken.xsd").toStdString();
    // Wrong in two ways: the root element is left open, and xs:bad is no element of the schema
    // language.
    std::ofstream(broken) << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:bad/>";
    EXPECT_EQ(xml::validate(doc, broken).result, xml::validation::outcome::schema_unusable);
}

TEST(XmlNode, PathsRenameAndMarkup)
{
    auto doc = xml::document::parse_text(
        "<r><p><q>1</q><q>2</q></p><p><q>3</q></p><s a=\"x\">.ro t</s></r>");
    const auto root = doc.root();
    // Asserted, since the next line dereferences the result.
    ASSERT_TRUE(root.select("p/q"));
    EXPECT_EQ(root.select("p/q")->text(), "1");
    std::string all;
    // The path fans out over both 'p' elements and keeps document order: 1 and 2 from the first, 3
    // from the second.
    for (const auto& n : root.select_all("p/q"))
        all += n.text();
    EXPECT_EQ(all, "123");
    EXPECT_FALSE(root.select("p/x"));
    EXPECT_EQ(root.select("")->name(), "r");
    auto s = *root.child("s");
    // The handle is a copy, yet the rename acts on the shared tree: the last check finds the new
    // name through root.
    s.rename("s.ro");
    EXPECT_EQ(s.markup(), "<s.ro a=\"x\">.ro t</s.ro>");
    EXPECT_TRUE(root.child("s.ro"));
}

} // namespace
