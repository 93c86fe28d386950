/*
 * Checks the text form of message amounts and the XML message that prepare() of a progress
 * statement leaves in o.domdocument and on the clipboard. A period is booked through the fixture,
 * opened as "termijnstaat" and prepared for preview; the message is then read back in two ways.
 * figures_of() turns it into a map for checks by name, which loses the order, so schema() builds
 * an XSD that ties each figure's position to its name and format, and xmllint judges the text
 * against it. A last test prepares the same kind of statement with the message switched off.
 */
#include "../../needed_tool.h"
#include "statement_fixture.h"

#include "platform/xml/document.h"
#include "print/dialog/statement_message.h"

#include <QProcess>
#include <QStandardPaths>

#include <fstream>

namespace tarnok {

namespace {

// Indexes the figures by name, with the path taken from the root element. A name that occurs twice
// keeps its last value, so the size of the map counts distinct names, and the order of the figures
// is lost here; that order is left to the schema.
std::map<std::string, std::string> figures_of(const std::string& message)
{
    std::map<std::string, std::string> out;
    const xml::document d = xml::document::parse_text(message);
    for (const xml::node& a : d.root().select_all("message/attributes/attribute"))
        out[*a.attribute("name")] = *a.attribute("value");
    return out;
}

// A schema of our own for the order of the 32 figures and their formats.
std::string schema()
{
    const char* names[] = {"besteksnummer", "termijnnummer",  "van_weeknummer",
                           "van_weekdatum", "tot_weeknummer", "tot_weekdatum"};
    // The target namespace and the prefix r are both bound to exchange_namespace, so the generated
    // types can be referred to as r:a1 and the message's elements, which lie in its default
    // namespace, match. The amount pattern wants a comma and exactly two decimals: "1200,00"
    // passes, "1.200,00" and "1200,0" do not.
    std::string s = std::string(R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" elementFormDefault="qualified"
  targetNamespace=")") +
                    exchange_namespace + R"(" xmlns:r=")" + exchange_namespace + R"(">
<xs:simpleType name="amount"><xs:restriction base="xs:string"><xs:pattern value="-?[0-9]+,[0-9]{2}"/></xs:restriction></xs:simpleType>
<xs:simpleType name="digits"><xs:restriction base="xs:string"><xs:pattern value="[0-9]+"/></xs:restriction></xs:simpleType>
<xs:simpleType name="day"><xs:restriction base="xs:string"><xs:pattern value="[0-9]{4}-[0-9]{2}-[0-9]{2}"/></xs:restriction></xs:simpleType>
)";
    (void)names;
    // Returns a type for one figure only. Its name attribute is fixed, so an element at that
    // position with another name is invalid even when its value has the right format.
    auto attribute = [](const std::string& type_name, const std::string& name,
                        const std::string& value_type) {
        return "<xs:complexType name=\"" + type_name + "\"><xs:attribute name=\"name\" fixed=\"" +
               name + "\" use=\"required\"/><xs:attribute name=\"value\" type=\"" + value_type +
               "\" use=\"required\"/></xs:complexType>\n";
    };
    const std::vector<std::pair<std::string, std::string>> order = {
        {"besteksnummer", "xs:string"}, {"termijnnummer", "r:digits"},
        {"van_weeknummer", "r:digits"}, {"van_weekdatum", "r:day"},
        {"tot_weeknummer", "r:digits"}, {"tot_weekdatum", "r:day"}};
    std::vector<std::pair<std::string, std::string>> all = order;
    // These 26 amounts follow the six figures of the period, which makes the 32 the message must
    // have. Their order here is the order demanded of the message, so a figure that is added or
    // moved there has to be added or moved at the same place here.
    for (const char* n : {"verwerkt_van_subtotaal_tot_termijn",
                          "verwerkt_van_subtotaal_in_termijn",
                          "verwerkt_van_subtotaal_tm_termijn",
                          "verwerkt_van_staartposten_tot_termijn",
                          "verwerkt_van_staartposten_in_termijn",
                          "verwerkt_van_staartposten_tm_termijn",
                          "overschrijdingen_tot_termijn",
                          "overschrijdingen_in_termijn",
                          "overschrijdingen_tm_termijn",
                          "kosten_buiten_aannemingssom_tot_termijn",
                          "kosten_buiten_aannemingssom_in_termijn",
                          "kosten_buiten_aannemingssom_tm_termijn",
                          "totaal_verwerkt_tot_termijn",
                          "totaal_verwerkt_in_termijn",
                          "totaal_verwerkt_tm_termijn",
                          "totaal_extra_declaraties_excl_ophoogpercentage_tot_termijn",
                          "totaal_extra_declaraties_excl_ophoogpercentage_in_termijn",
                          "totaal_extra_declaraties_excl_ophoogpercentage_tm_termijn",
                          "totaal_tot_termijn",
                          "totaal_in_termijn",
                          "totaal_tm_termijn",
                          "btwhoog_over_bedrag",
                          "btwhoog_bedrag",
                          "btwlaag_over_bedrag",
                          "btwlaag_bedrag",
                          "btwgeen_over_bedrag"})
        all.emplace_back(n, "r:amount");
    std::string sequence;
    int i = 0;
    for (const auto& [name, type] : all) {
        // Types are numbered a1 to a32 in step with the sequence, because every element is called
        // "attribute" and only its type can tell the positions apart.
        const std::string t = "a" + std::to_string(++i);
        s += attribute(t, name, type);
        sequence += "<xs:element name=\"attribute\" type=\"r:" + t + "\"/>";
    }
    (void)0;
    s += R"(<xs:element name="raveRovoduda"><xs:complexType><xs:sequence>
<xs:element name="metaData"><xs:complexType><xs:sequence>
<xs:element name="date" type="xs:dateTime"/><xs:element name="author" type="xs:string"/>
<xs:element name="source" type="xs:string"/><xs:element name="type" type="xs:string"/>
</xs:sequence></xs:complexType></xs:element>
<xs:element name="project"><xs:complexType><xs:sequence><xs:element name="projectId" type="xs:string"/></xs:sequence></xs:complexType></xs:element>
<xs:element name="message"><xs:complexType><xs:sequence>
<xs:element name="inReplyTo" type="xs:string"/>
<xs:element name="attributes"><xs:complexType><xs:sequence>)" +
         sequence + R"(</xs:sequence></xs:complexType></xs:element>
</xs:sequence></xs:complexType></xs:element>
</xs:sequence></xs:complexType></xs:element>
</xs:schema>
)";
    return s;
}

using statement_message = statement_fixture;

} // namespace

TEST(statement_message_amounts, two_decimals_a_comma_and_whole_when_long)
{
    // Halves go away from zero on both sides: 1.005 gives 1,01 and -1.005 gives -1,01. A value
    // that rounds to nothing loses its minus sign, so -0.001 reads 0,00, and large amounts get no
    // separator for thousands.
    for (const auto& [value, text] : {std::pair{1234.5, "1234,50"},
                                      {-12.0, "-12,00"},
                                      {0.0, "0,00"},
                                      {-0.001, "0,00"},
                                      {0.005, "0,01"},
                                      {1234567890.12, "1234567890,12"},
                                      // half a cent stored a hair below its decimal value still
                                      // rounds up, as the estimate's amounts do
                                      {1.005, "1,01"},
                                      {-1.005, "-1,01"},
                                      {2.675, "2,68"},
                                      {0.285, "0,29"}})
        EXPECT_EQ(message_amount(value), text) << value;
}

TEST_F(statement_message, the_message_carries_the_period_and_its_figures)
{
    using text::date;
    ASSERT_TRUE(made->day_report(date::from_ymd(2012, 10, 3), "Aanvang werk"));
    // Period 1 (1-28 October): 100 m3 at 10.00, a claim of 100 at the low rate and one of
    // 100 at the high rate, a discount of 75.
    made->booked("010010", date::from_ymd(2012, 10, 10), 100);
    // The report date is set first because the claims added after it are booked on that day, which
    // puts them in period 1.
    made->report_date(date::from_ymd(2012, 10, 11));
    ASSERT_TRUE(made->add_claim("post", 1, 100, "Meerwerk laag", 2));
    ASSERT_TRUE(made->add_claim("post", 1, 100, "Meerwerk hoog"));
    ASSERT_TRUE(made->add_discount(date::from_ymd(2012, 10, 12), -75, "Korting"));
    // Retention of 100 and the number with its trailing blanks typed in the properties.
    change_properties([](admin_info& i) {
        i.inhouding = true;
        i.zekerbedrag = 100;
        i.besteknummer = "R&D 12/3" + std::string(30, ' ');
    });
    // The message is only built with this switch on, so it is set before the statement is opened
    // and prepared.
    env.visi = true;
    statement_print p = opened();
    ASSERT_TRUE(p.open("termijnstaat"));
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("termijnstaat", print_view::preview, run, rows));
    const std::string& message = o.domdocument;
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(clipboard, message) << "the clipboard holds the same text";
    EXPECT_EQ(message.find('\n'), std::string::npos) << "no line breaks";
    // A search backwards from position 0 can only match at the very start, so this says that the
    // text begins with the root element and nothing comes before it.
    EXPECT_EQ(message.rfind("<raveRovoduda xmlns=\"", 0), 0u) << "no declaration";
    EXPECT_NE(message.find("value=\"R&amp;D 12/3" + std::string(30, ' ') + "\""),
              std::string::npos)
        << "the number whole, its & escaped";
    EXPECT_NE(message.find("<date>2013-02-05T09:07:03</date><author>jansen</author>"
                           "<source>Z&amp;P Tarnok</source><type>Termijnstaat</type>"),
              std::string::npos);

    std::map<std::string, std::string> f = figures_of(message);
    EXPECT_EQ(f.size(), 32u);
    // Work began on Wednesday 3 October 2012, but the period counts from the Monday of that week:
    // 1 October is in week 40, and four weeks later Sunday 28 October closes week 43.
    EXPECT_EQ(f["termijnnummer"], "1");
    EXPECT_EQ(f["van_weeknummer"], "40");
    EXPECT_EQ(f["van_weekdatum"], "2012-10-01");
    EXPECT_EQ(f["tot_weeknummer"], "43");
    EXPECT_EQ(f["tot_weekdatum"], "2012-10-28");
    // Period 1 with retention: the high base less the retention, its VAT at 21 %.
    EXPECT_EQ(f["btwhoog_over_bedrag"], "925,00") << "1125 less 100 low, less 100 retention";
    // 21 % of 925,00 is 194,25. The low rate below is 6 % over the one claim of 100, on which the
    // retention has no influence.
    EXPECT_EQ(f["btwhoog_bedrag"], "194,25");
    EXPECT_EQ(f["btwlaag_bedrag"], "6,00");
    // Discounts are in no total; the period's amount on the statement holds them.
    EXPECT_EQ(f["totaal_in_termijn"], "1200,00");
    // 1000 of work and 200 of claims make the 1200,00 of the message; the discount of 75 brings
    // the statement's own amount to 1125.
    EXPECT_DOUBLE_EQ(run.pntotaal, 1125);

    // The order and formats against a schema of our own.
    const std::string xmllint = QStandardPaths::findExecutable("xmllint").toStdString();
    // Only the schema check depends on the tool, so it comes last and the checks by name have
    // already run when xmllint is not there.
    if (xmllint.empty()) {
        SKIP_WITHOUT("xmllint");
    }
    const auto xsd = folder() / "termijnstaat.xsd", xml = folder() / "termijnstaat.xml";
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete on disk before xmllint starts.
    std::ofstream(xsd) << schema();
    std::ofstream(xml) << message;
    QProcess lint;
    lint.start(QString::fromStdString(xmllint),
               {"--noout", "--schema", QString::fromStdString(xsd.string()),
                QString::fromStdString(xml.string())});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    // A figure out of order fails the same schema.
    std::string swapped = message;
    // The text replaced, name="van_weeknummer" with its quotes, is 21 characters, and so is the
    // new one. The value stays a week number in digits, so only the name at the third position is
    // wrong. The earlier run with exit code 0 shows that the schema itself loads, so a failure now
    // comes from the message.
    const auto first = swapped.find("name=\"van_weeknummer\"");
    swapped.replace(first, 21, "name=\"tot_weeknummer\"");
    std::ofstream(xml) << swapped;
    lint.start(QString::fromStdString(xmllint),
               {"--noout", "--schema", QString::fromStdString(xsd.string()),
                QString::fromStdString(xml.string())});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_NE(lint.exitCode(), 0) << "the schema tells the order";
}

TEST_F(statement_message, without_visi_no_message_is_built)
{
    // A text is put here beforehand so that the check below proves that prepare() empties the
    // field, and not merely that it leaves it alone.
    o.domdocument = "<raveRovoduda/>"; // of an earlier print
    ASSERT_TRUE(made->day_report(text::date::from_ymd(2012, 10, 3), "Aanvang werk"));
    copy_again();
    statement_print p = opened();
    ASSERT_TRUE(p.open("termijnstaat"));
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("termijnstaat", print_view::preview, run, rows));
    EXPECT_EQ(o.domdocument, "");
    EXPECT_EQ(clipboard, "");
}

} // namespace tarnok
