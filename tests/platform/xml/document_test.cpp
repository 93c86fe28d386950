#include "platform/xml/document.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <limits>

#include <sys/stat.h>

namespace {

std::string kinds_of(const xml::node& n)
{
    std::string out;
    for (const auto& c : n.children()) {
        switch (c.kind()) {
        case xml::node_kind::element:
            out += "E(" + c.name() + ")";
            break;
        case xml::node_kind::text:
            out += "T(" + c.text() + ")";
            break;
        case xml::node_kind::comment:
            out += "C";
            break;
        case xml::node_kind::cdata:
            out += "D(" + c.text() + ")";
            break;
        case xml::node_kind::other:
            out += "O";
            break;
        }
    }
    return out;
}

TEST(XmlDocument, WalksChildrenInOrderWithCommentsAndMixedContent)
{
    auto doc = xml::document::parse_text(
        "<?xml version=\"1.0\"?><r a=\"1\"><p>een<br/>twee<!-- x --><em>drie</em>"
        "<![CDATA[<vier>]]></p></r>");
    auto root = doc.root();
    EXPECT_EQ(root.name(), "r");
    EXPECT_EQ(root.attribute("a"), "1");
    EXPECT_EQ(root.attribute("b"), std::nullopt);
    auto p = root.child("p");
    ASSERT_TRUE(p);
    EXPECT_EQ(kinds_of(*p), "T(een)E(br)T(twee)CE(em)D(<vier>)");
    EXPECT_EQ(p->text(), "eentweedrie<vier>");
    EXPECT_EQ(p->child("em")->markup(), "<em>drie</em>");
    EXPECT_FALSE(root.child("q"));
}

TEST(XmlDocument, ElementsByNameAndBlankText)
{
    const char* text = "<r>\n  <i n=\"1\"/>\n  <j/>\n  <i n=\"2\">é</i>\n</r>";
    auto kept = xml::document::parse_text(text);
    EXPECT_EQ(kept.root().children().size(), 7u);
    auto dropped = xml::document::parse_text(text, {.drop_blank_text = true});
    auto items = dropped.root().elements("i");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].attribute("n"), "2");
    EXPECT_EQ(items[1].text(), "é");
    EXPECT_EQ(items[1].line(), 4);
    EXPECT_EQ(dropped.root().children().size(), 3u);
    EXPECT_NE(dropped.serialise().find("<j/>"), std::string::npos);
}

TEST(XmlDocument, AttributesInTheirWrittenOrder)
{
    auto doc = xml::document::parse_text("<r><c z=\"o4\" a=\"x &amp; y\" m=\"\"/><d/>t</r>");
    const auto c = doc.root().child("c");
    ASSERT_TRUE(c);
    using pair = std::pair<std::string, std::string>;
    EXPECT_EQ(c->attributes(), (std::vector<pair>{{"z", "o4"}, {"a", "x & y"}, {"m", ""}}));
    EXPECT_TRUE(doc.root().child("d")->attributes().empty());
    EXPECT_TRUE(doc.root().children().back().attributes().empty());
}

// The reason is Dutch and names what is wrong; libxml2's English text is its detail.
TEST(XmlDocument, ErrorsCarryLineColumnAndDutchReason)
{
    struct
    {
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"<r>\n<a>\n</b></r>", 3, "Het element 'a' wordt afgesloten met 'b'"},
        {"<r>\n<a>", 2, "Het element 'a' is niet afgesloten"},
        {"<r/>\n<r/>", 2, "Er staat nog inhoud na het einde van het document"},
        {"<r>&x;</r>", 1, "De verwijzing 'x' is onbekend"},
        {"<r a=\"1\" a=\"2\"/>", 1, "Een attribuut is onjuist geschreven"},
        {"<r>\x01</r>", 1, "Het bestand bevat een ongeldig teken"},
        {"", 1, "Het bestand is leeg"},
        // Random bytes were told empty as well.
        {"\x8f\x12Zq\xe9\x04 k", 1, "Het bestand is geen XML-bestand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            xml::document::parse_text(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const xml::parse_error& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_FALSE(e.detail().empty());
            EXPECT_EQ(e.detail().find("Het "), std::string::npos) << e.detail();
            EXPECT_NE(std::string(e.what()).find("regel " + std::to_string(c.line)),
                      std::string::npos);
        }
    }
    try {
        xml::document::parse_text("<r>\n<a>\n</b></r>");
    } catch (const xml::parse_error& e) {
        EXPECT_GT(e.column(), 0);
    }
    EXPECT_THROW(xml::document::parse_file("/nonexistent/x.xml"), xml::parse_error);
}

// Each is refused, and none may read the secret file beside it.
TEST(XmlDocument, RefusesDoctypeAndEntities)
{
    QTemporaryDir dir;
    const std::string secret = dir.filePath("secret.txt").toStdString();
    std::ofstream(secret) << "GEHEIM";
    const std::vector<std::string> hostile = {
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r>&x;</r>",
        "<!DOCTYPE r SYSTEM \"file://" + secret + "\"><r/>",
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>",
        "<!DOCTYPE r PUBLIC \"-//x//y\" \"http://example.invalid/r.dtd\"><r/>",
    };
    for (const auto& text : hostile) {
        try {
            auto doc = xml::document::parse_text(text);
            ADD_FAILURE() << "accepted: " << text << " -> " << doc.serialise();
        } catch (const xml::parse_error& e) {
            EXPECT_EQ(e.reason(), "Een DOCTYPE is niet toegestaan") << text;
        }
    }
    // An undeclared entity is an error of its own, not an empty text.
    EXPECT_THROW(xml::document::parse_text("<r>&x;</r>"), xml::parse_error);
    // XInclude stays an ordinary element.
    auto doc = xml::document::parse_text(
        "<r xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"file://" + secret +
        "\" parse=\"text\"/></r>");
    EXPECT_EQ(doc.root().children().at(0).name(), "xi:include");
    EXPECT_EQ(doc.root().children().at(0).local_name(), "include");
    EXPECT_EQ(doc.root().local_name(), "r");
    EXPECT_EQ(doc.serialise().find("GEHEIM"), std::string::npos);
}

TEST(XmlDocument, AcceptedDoctypeLoadsNothingAndRefusesEntities)
{
    QTemporaryDir dir;
    const std::string secret = dir.filePath("secret.txt").toStdString();
    std::ofstream(secret) << "GEHEIM";
    const std::string dtd = dir.filePath("r.dtd").toStdString();
    std::ofstream(dtd) << "<!ENTITY x \"GEHEIM\"><!ATTLIST r a CDATA \"GEHEIM\">";
    xml::parse_options o;
    o.accept_doctype = true;
    for (const std::string& text :
         {"<!DOCTYPE r SYSTEM \"file://" + dtd + "\"><r>tekst</r>",
          std::string("<!DOCTYPE r PUBLIC \"-//x//y\" \"http://example.invalid/r.dtd\"><r>tekst</r>"),
          std::string("<!DOCTYPE r SYSTEM \"r.dtd\" [<!ELEMENT r (#PCDATA)>]><r>tekst</r>")}) {
        auto doc = xml::document::parse_text(text, o);
        EXPECT_EQ(doc.root().text(), "tekst") << text;
        EXPECT_FALSE(doc.root().attribute("a")) << text;
    }
    for (const std::string& text :
         {"<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r>&x;</r>",
          std::string("<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;\">]><r>&b;</r>"),
          std::string("<!DOCTYPE r [<!ENTITY % p \"x\">]><r/>"),
          std::string("<!DOCTYPE r [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u\" NDATA "
                      "n>]><r/>")}) {
        try {
            auto doc = xml::document::parse_text(text, o);
            ADD_FAILURE() << "accepted: " << text << " -> " << doc.serialise();
        } catch (const xml::parse_error& e) {
            EXPECT_EQ(e.reason(), "Een entiteit is niet toegestaan") << text;
        }
    }
    // The default still refuses every DOCTYPE.
    EXPECT_THROW(xml::document::parse_text("<!DOCTYPE r SYSTEM \"r.dtd\"><r/>"), xml::parse_error);
}

TEST(XmlDocument, ParsesFiles)
{
    QTemporaryDir dir;
    const auto path = dir.filePath("cat_71.xml").toStdString();
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xe9</r>";
    auto doc = xml::document::parse_file(path);
    EXPECT_EQ(doc.root().text(), "café");
}

} // namespace

namespace {

TEST(XmlDocument, RefusesATextAboveTheLimit)
{
    const std::string big = "<r>\n<t>" + std::string(20 * 1024 * 1024, 'x') + "</t></r>";
    try {
        xml::document::parse_text(big);
        ADD_FAILURE() << "accepted a 20 MB text";
    } catch (const xml::parse_error& e) {
        EXPECT_EQ(e.line(), 2);
    }
    EXPECT_NO_THROW(xml::document::parse_text("<r>" + std::string(1024 * 1024, 'x') + "</r>"));
}

} // namespace

namespace {

// What is no regular file, or larger than stated, is refused before a byte is read: a
// folder once ran out of memory, a pipe would wait for ever, and a size past an int was cut.
TEST(XmlDocument, RefusesWhatIsNoFileOrTooLargeBeforeReading)
{
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    std::filesystem::create_directory(root / "map.xml");
    ASSERT_EQ(::mkfifo((root / "pijp.xml").c_str(), 0600), 0);
    std::ofstream(root / "elf.xml") << "<r>123</r>\n"; // 11 bytes
    {
        std::ofstream(root / "groot.xml") << "<r/>";
        std::filesystem::resize_file(root / "groot.xml", (std::uintmax_t{4} << 30) + 5);
    }
    const std::uintmax_t unlimited = std::numeric_limits<std::uintmax_t>::max();
    struct refused_case
    {
        const char* name;
        std::uintmax_t limit;
        const char* reason;
    } cases[] = {
        {"map.xml", unlimited, "Dit is geen bestand"},
        {"pijp.xml", unlimited, "Dit is geen bestand"},
        {"elf.xml", 10, "Het bestand is groter dan de toegestane omvang"},
        {"groot.xml", unlimited, "Het bestand is groter dan de toegestane omvang"},
        {"groot.xml", xml::parse_options{}.max_file_bytes,
         "Het bestand is groter dan de toegestane omvang"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            xml::document::parse_file(root / c.name, {.max_file_bytes = c.limit});
            ADD_FAILURE() << "accepted";
        } catch (const xml::parse_error& e) {
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(e.line(), 0);
        }
    }
    EXPECT_EQ(xml::document::parse_file(root / "elf.xml", {.max_file_bytes = 11}).root().text(),
              "123");
}

} // namespace
