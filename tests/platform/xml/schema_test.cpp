#include "platform/xml/schema.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

const char* const order_xsd = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="r">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="a" type="xs:string"/>
        <xs:element name="b" type="xs:integer" minOccurs="0"/>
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
        std::ofstream(xsd_) << order_xsd;
    }
    QTemporaryDir dir_;
    std::filesystem::path xsd_;
};

TEST_F(XmlSchema, FirstErrorWithLineAndReason)
{
    struct
    {
        const char* text;
        xml::validation::outcome result;
        int line;
        const char* reason_part;
    } cases[] = {
        {"<r><a>x</a><b>3</b></r>", xml::validation::outcome::valid, 0, ""},
        {"<r>\n<a>x</a>\n<b>drie</b></r>", xml::validation::outcome::invalid, 3, "integer"},
        {"<r>\n<c/></r>", xml::validation::outcome::invalid, 2, "c"},
        {"<q/>", xml::validation::outcome::invalid, 1, "q"},
    };
    for (const auto& c : cases) {
        auto doc = xml::document::parse_text(c.text);
        const auto v = xml::validate(doc, xsd_);
        EXPECT_EQ(v.result, c.result) << c.text;
        EXPECT_EQ(v.line, c.line) << c.text;
        EXPECT_NE(v.reason.find(c.reason_part), std::string::npos) << c.text << ": " << v.reason;
    }
}

TEST_F(XmlSchema, SchemaLocationOfTheDocumentIsNotFollowed)
{
    // The document names a schema that would accept it; only ours counts.
    const auto other = dir_.filePath("any.xsd").toStdString();
    std::ofstream(other) << R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="q"/></xs:schema>)";
    auto doc =
        xml::document::parse_text("<q xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                  "xsi:noNamespaceSchemaLocation=\"" +
                                  other + "\"/>");
    EXPECT_EQ(xml::validate(doc, xsd_).result, xml::validation::outcome::invalid);
}

TEST_F(XmlSchema, MissingOrBrokenSchemaIsUnusable)
{
    auto doc = xml::document::parse_text("<r><a/></r>");
    EXPECT_EQ(xml::validate(doc, dir_.filePath("none.xsd").toStdString()).result,
              xml::validation::outcome::schema_unusable);
    const auto broken = dir_.filePath("broken.xsd").toStdString();
    std::ofstream(broken) << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:bad/>";
    EXPECT_EQ(xml::validate(doc, broken).result, xml::validation::outcome::schema_unusable);
}

TEST(XmlNode, PathsRenameAndMarkup)
{
    auto doc = xml::document::parse_text(
        "<r><p><q>1</q><q>2</q></p><p><q>3</q></p><s a=\"x\">.ro t</s></r>");
    const auto root = doc.root();
    ASSERT_TRUE(root.select("p/q"));
    EXPECT_EQ(root.select("p/q")->text(), "1");
    std::string all;
    for (const auto& n : root.select_all("p/q"))
        all += n.text();
    EXPECT_EQ(all, "123");
    EXPECT_FALSE(root.select("p/x"));
    EXPECT_EQ(root.select("")->name(), "r");
    auto s = *root.child("s");
    s.rename("s.ro");
    EXPECT_EQ(s.markup(), "<s.ro a=\"x\">.ro t</s.ro>");
    EXPECT_TRUE(root.child("s.ro"));
}

} // namespace
