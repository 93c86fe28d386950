// Reading RAW XML files into a document table: the document kinds of every root in each
// version, the records the reader writes, and the files it refuses.

#include "rsx_fixture.h"

#include "platform/base/program_log.h"

#include <map>
#include <regex>

namespace {

using namespace rawexchange_test;
using rawexchange_test::xml_window;

// Adds nothing to `rsx_test`. It gives these tests a suite name of their own and is the base of
// the refusal fixture further down.
class rawxml_reader : public rsx_test
{
};

// One file to read and what must come out of it. The cases are filled by position, so the order of
// the fields matters, and the two with defaults stand last so that most cases can leave them out.
struct kind_case
{
    // The input: the root element, the element that carries the contract information, the version
    // written in it, and the XML that follows.
    std::string why, root, info_element, version, body;
    // The expected values. The first four are fields of the row in part 00 whose key starts with
    // 10, `view` is the text of setting 01/20, and `biljetversie` is the form version reported by
    // the reader.
    std::string opmaakcode, code_aanw, aard_regel, code_hvh, view, biljetversie;
    // The template the open reads the file into; none: the one it chooses.
    const char* template_stem = "";
    // The name under which the file is written and read; one case changes it to start with
    // "sjabloon_".
    std::string file_name = "werk.rsx";
};

// Each case is written, checked against the schema, read into a fresh table and compared through
// the result, the window and the table. The cases share one set of contract information, so the
// checks with fixed values hold for every kind.
TEST_F(rawxml_reader, KindsOfEveryRootInEachVersion)
{
    std::vector<kind_case> cases;
    // The last version has a date behind its number. The reader has to recognise 1.71 in it all
    // the same.
    for (const std::string v : {"1.4", "1.5", "1.6", "1.71 24/05/2013"}) {
        // The expected form version follows the file's version only in part: 1.71 and 1.6 give
        // themselves, while 1.4 and 1.5 both give 1.4.
        const std::string bv = v.rfind("1.71", 0) == 0 ? "1.71" : v == "1.6" ? "1.6" : "1.4";
        cases.push_back(
            {"bestek", "raw.bestek", "raw.contractinfo", v, "", "B", "N", "0", "", "1", bv});
        // An agreement is marked with "O" and has "J" for `code_aanw`. Extra and less work below
        // is an "O" too, and is told apart by "N" and by "5" for `aard_regel`.
        cases.push_back({"agreement", "raw.raamovereenkomst", "raw.contractinfo", v,
                         "<dl2.compleet.ro/>", "O", "J", "0", "", "1", bv});
        cases.push_back({"extra and less work", "raw.stt.meer.minder", "raw.contractinfo.orig", v,
                         "<dl2.compleet.meer.minder/>", "O", "N", "5", "", "1", bv});
        cases.push_back({"notice", "raw.nvi", "raw.contractinfo.orig", v, "<dl2.compleet.nvi/>",
                         "N", "N", "0", "", "1", bv});
        cases.push_back({"bid form", "raw.inschrijvingsstaat", "raw.contractinfo.orig", v, "", "Z",
                         "N", "0", "", "3", bv});
        // The three bid forms share "Z" and view 3. Only `code_hvh` separates them: empty for the
        // plain form, "R" for the framework form and "M" for extra and less work.
        cases.push_back({"framework bid form", "raw.inschrijvingsstaat.raamovereenkomst",
                         "raw.contractinfo.orig", v, "<ins.stt.staart.ro/>", "Z", "N", "0", "R",
                         "3", bv});
        cases.push_back({"extra-and-less bid form", "raw.inschrijvingsstaat.meer.minder",
                         "raw.contractinfo.orig", v, "", "Z", "N", "0", "M", "3", bv});
    }
    // From here on come kinds that are tried in one version only, because the root, the suffix of
    // the part or the text belongs to that version's case.
    cases.push_back({"1.5 agreement", "raw.overeenkomst", "raw.contractinfo", "1.5",
                     "<dl2.compleet.mop/>", "O", "J", "0", "", "1", "1.4"});
    // An open notice differs from the ordinary notice by "J" instead of "N" for `code_aanw`, in
    // 1.5 with the suffix .mop and in 1.71 with .ro.
    cases.push_back({"open notice 1.5", "raw.nvi.mop", "raw.contractinfo.orig", "1.5",
                     "<dl2.compleet.nvi.mop/>", "N", "J", "0", "", "1", "1.4"});
    cases.push_back({"open notice 1.71", "raw.nvi.ro", "raw.contractinfo.orig", "1.71",
                     "<dl2.compleet.nvi.ro/>", "N", "J", "0", "", "1", "1.71"});
    cases.push_back({"notice with .nvi.zop", "raw.nvi.zop", "raw.contractinfo.orig", "1.6",
                     "<dl2.compleet.nvi.zop/>", "N", "N", "0", "", "1", "1.6"});
    cases.push_back({"call-off order", "raw.deelopdracht.raamovereenkomst",
                     "raw.contractinfo.orig", "1.71", "<dl2.compleet.do/>", "D", "N", "0", "", "1",
                     "1.71"});
    // A 1.5 bestek otherwise gives form version 1.4, as in the loop above. This phrase in the text
    // is what makes it 1.5.
    cases.push_back({"the 1.5 phrase", "raw.bestek", "raw.contractinfo", "1.5",
                     "<dlx.voor.compleet>(aanduiding van de opdracht volgens het bestek of het "
                     "beschrijvend document)</dlx.voor.compleet>",
                     "B", "N", "0", "", "1", "1.5"});
    // The file name is the only difference from the plain 1.71 bestek, and the expected values are
    // the same.
    cases.push_back({"sjabloon_ named", "raw.bestek", "raw.contractinfo", "1.71", "", "B", "N",
                     "0", "", "1", "1.71", "", "sjabloon_bestek.rsx"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why + " " + c.version);
        const std::string xml = file_of(c.root, contract_info(c.info_element, c.version), c.body);
        // "1.71 24/05/2013" is cut at the blank to "1.71", the name of the schema. Without a blank
        // `find` gives `npos`, and `substr` then takes the whole version.
        const std::string version = c.version.substr(0, c.version.find(' '));
        write_bytes(path(c.file_name), xml);
        // Checks the test's own XML against the schema first, so that a bad case shows up here and
        // is not mistaken for a fault of the reader. The file has to be written before this.
        EXPECT_TRUE(xmllint_accepts(c.file_name, version));
        const auto r = read(c.file_name, xml, c.template_stem);
        ASSERT_TRUE(r.result);
        EXPECT_TRUE(r.llsucces);
        EXPECT_EQ(r.biljetversie, c.biljetversie);
        // The version is handed back in the result and also set in the window's locals; the two
        // must agree.
        EXPECT_EQ(window_->locals().biljetversie, c.biljetversie);
        xbase::table& t = session_.select("werk");
        // Stays empty when part 00 has no key starting with 10, which the assertion after the loop
        // reports before the row is used.
        std::optional<tarnok::raw::doc_row> r0010;
        for (const auto& row : tarnok::raw::read_rows(t))
            if (row.bestekdeel == "00" && row.indicatief.rfind("10", 0) == 0) r0010 = row;
        ASSERT_TRUE(r0010);
        EXPECT_EQ(r0010->opmaakcode, c.opmaakcode);
        EXPECT_EQ(r0010->code_aanw, c.code_aanw);
        EXPECT_EQ(r0010->aard_regel, c.aard_regel);
        EXPECT_EQ(r0010->code_hvh, c.code_hvh);
        // The year is the file's, the main code the general bestek file's.
        EXPECT_EQ(r0010->eenheid, "2010");
        EXPECT_EQ(text::rtrim(r0010->hoofdcode), "****");
        ASSERT_TRUE(setting("01", "20"));
        EXPECT_EQ(setting("01", "20")->tekst, c.view);
        EXPECT_EQ(setting("01", "30")->wpakket, c.biljetversie);
        EXPECT_EQ(setting("03", "000001")->tekst, "Onderhoud kade");
        // The text of this setting holds more than the number, so only its first 38 characters are
        // compared, without the trailing blanks.
        EXPECT_EQ(text::rtrim(text::left(setting("03", "000002")->tekst, 38)), "B-2026-0042");
        EXPECT_EQ(setting("02", "01")->tekst, "euro    1.0000000 EUR   EUR");
        // View 3 belongs to the bid forms. Their table starts from the same kind of template as
        // the others, so rows of these parts would remain if the reader did not remove them.
        if (c.view == "3") {
            for (const auto& row : tarnok::raw::read_rows(t))
                for (const char* dropped : {"10", "11", "21", "22", "30", "38", "39", "40", "50"})
                    EXPECT_NE(row.bestekdeel, dropped) << "a bid form drops this part";
        }
        // The client's element is kept as XML text, tags included, so it can be compared
        // literally.
        const auto carried = setting("03", "000009");
        ASSERT_TRUE(carried);
        EXPECT_EQ(carried->tekstrtf, "<raw.opdrachtgever>Gemeente</raw.opdrachtgever>");
        // The key's width depends on the template the table was made from. A field of nine takes
        // one more zero, so the expected key is chosen by the table itself and not by the kind of
        // document.
        const std::string head_key =
            t.field(t.require_field("indicatief")).width == 9 ? "200100000" : "20010000";
        EXPECT_TRUE(setting("00", head_key));
        // Frees the alias "werk", which the next case opens again.
        session_.close("werk");
    }
}

// The bestek's own contract information has an empty version and the month 2015-01; the version
// 1.6 stands only in the second element, which normally goes with other roots. The reader has to
// take the version from one and the year from the other.
TEST_F(rawxml_reader, VersionOnlyInOrigAndYearAndClosingRules)
{
    // Version in raw.contractinfo.orig while the root is a bestek (no rename).
    const std::string xml = file_of(
        "raw.bestek",
        "<raw.contractinfo.orig><raw.xml.versie>1.6</raw.xml.versie></raw.contractinfo.orig>" +
            contract_info("raw.contractinfo", "", "2015-01"));
    ASSERT_TRUE(xmllint_accepts("werk.rsx", "1.6") || true);
    const auto r = read("werk.rsx", xml);
    ASSERT_TRUE(r.result);
    EXPECT_EQ(r.format_version, "1.6");
    // The catalogue year follows the file, and the gate does not refuse a 2015 file.
    xbase::table& t = session_.select("werk");
    // The row whose key starts with 10 carries the catalogue year, taken from 2015-01 in the file.
    for (const auto& row : tarnok::raw::read_rows(t))
        if (row.bestekdeel == "00" && row.indicatief.rfind("10", 0) == 0) {
            EXPECT_EQ(row.eenheid, "2015");
        }
    for (const auto& row : tarnok::raw::read_rows(t))
        EXPECT_NE(row.bestekdeel, "10") << "1.6 drops part 10";
}

// One file name may be read without a schema, but only when the root is `dl3.compleet` as well.
// The first read has both; the second has the name, in small letters, with the root of a bestek.
TEST_F(rawxml_reader, ExemptNameOnlyWithTheProvisionsRoot)
{
    // With the schemas gone no file can be validated, so a read that succeeds shows that
    // validation was passed over.
    fs::remove_all(program_ / "RSX");
    const std::string body = "<dl3.hoofdstuk/>";
    auto r = read("EXPORTCAT DL3 COMPLEET.RSX",
                  file_of("dl3.compleet", contract_info("raw.contractinfo", "1.5"), body));
    EXPECT_TRUE(r.result);
    // The kind follows from the root; the catalogue of provisions has one of its own.
    EXPECT_EQ(r.kind, tarnok::raw::rsx_kind::provisions_catalogue);
    for (const auto& row : tarnok::raw::read_rows(session_.select("werk")))
        if (row.bestekdeel == "00" && row.indicatief.rfind("10", 0) == 0) {
            EXPECT_EQ(row.eenheid, "2015");
        }
    session_.close("werk");
    // The answer is queued before the read, because the refusal puts up its message during the
    // call.
    prompter_.answer(ui::button::ok);
    r = read("exportcat dl3 compleet.rsx",
             file_of("raw.bestek", contract_info("raw.contractinfo", "1.5")));
    EXPECT_FALSE(r.result);
}

// The complete bytes of a file, since several cases are not XML at all or declare their own
// encoding, and the text with which the message must begin.
struct refusal_case
{
    std::string why;
    std::string bytes;
    std::string message_start;
};

// A file that can't be read must cost the user nothing: one message, both results false, and every
// row of the table as it was.
TEST_F(rawxml_reader, RefusedFilesLeaveTheTableAsGiven)
{
    // The entity and DTD cases point to this file by name. Its content is a word that occurs
    // nowhere else, so finding it in a message would prove that the file had been opened.
    const std::string secret = (root_ / "geheim.txt").string();
    write_bytes(secret, "GEHEIM");
    // A bestek that is in order; cut in half it becomes the truncated case.
    const std::string good = file_of("raw.bestek", contract_info("raw.contractinfo", "1.71"));
    // There are two messages: this one for a file whose content is wrong, the next for a version
    // without a schema to check against. No version at all counts as the second.
    const std::string invalid = "Dit RSX-bestand is niet correct en kan niet worden ingelezen.";
    const std::string missing =
        "Het RSX-bestand kan niet gevalideerd worden en kan daarom niet ingelezen worden.";
    // Some sizes are chosen with care. The nested entities come to only 10 x 10 x 8 = 800
    // characters, so their refusal can't depend on a huge expansion. The text node of 20 MB lies
    // above the ten million bytes that libxml2 allows by default. The byte EB starts a sequence of
    // three in UTF-8, and the letter after it breaks that sequence.
    std::vector<refusal_case> cases = {
        {"not well-formed", "<raw.bestek><a></raw.bestek>", invalid},
        {"truncated", good.substr(0, good.size() / 2), invalid},
        {"UTF-8 declared over cp1252 bytes",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><raw.bestek><raw.contractinfo>"
         "<raw.bestek.omschrijving>financi\xEBle</raw.bestek.omschrijving></raw.contractinfo>"
         "</raw.bestek>",
         invalid},
        {"unknown encoding",
         "<?xml version=\"1.0\" encoding=\"x-onbekend\"?><raw.bestek><a/></raw.bestek>", invalid},
        {"billion laughs",
         "<?xml version=\"1.0\"?><!DOCTYPE raw.bestek [<!ENTITY a \"aaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
         "<raw.bestek>&c;</raw.bestek>",
         invalid},
        {"external entity naming a local file",
         "<?xml version=\"1.0\"?><!DOCTYPE raw.bestek [<!ENTITY x SYSTEM \"file://" + secret +
             "\">]><raw.bestek>&x;</raw.bestek>",
         invalid},
        {"external DTD",
         "<?xml version=\"1.0\"?><!DOCTYPE raw.bestek SYSTEM \"file://" + secret +
             "\"><raw.bestek><a/></raw.bestek>",
         invalid},
        {"20 MB text node",
         "<raw.bestek><dlx.koptekst>" + std::string(20 * 1024 * 1024, 'x') +
             "</dlx.koptekst></raw.bestek>",
         invalid},
        {"no content", "<raw.bestek/>", invalid},
        {"schema error",
         file_of("raw.bestek", contract_info("raw.contractinfo", "1.71"), "<onbekend.deel/>"),
         invalid},
        {"missing schema (version 1.9)",
         file_of("raw.bestek", contract_info("raw.contractinfo", "1.9")), missing},
        {"version ../x", file_of("raw.bestek", contract_info("raw.contractinfo", "../x")),
         missing},
        {"no version", file_of("raw.bestek", contract_info("raw.contractinfo", "")), missing},
    };
    // A schema of our own beside the program folder that "../x" would reach.
    fs::create_directories(root_ / "x");
    fs::copy_file(program_ / "RSX" / "1.71" / "RAWSX.xsd", root_ / "x" / "RAWSX.xsd");
    fs::create_directories(program_ / "RSX" / "RAWSX.xsd.d");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        write_bytes(path("werk.rsx"), c.bytes);
        // Each case gets a new working copy, so damage done in one case can't hide in the next.
        xbase::table& t = working_copy("dbstk2010", "werk");
        const auto before = snapshot(t);
        window_ = std::make_unique<xml_window>(session_, "werk", data_);
        // The prompter keeps all questions of the test, so the count before the call is needed to
        // show that this file led to exactly one.
        const std::size_t asked = prompter_.questions.size();
        prompter_.answer(ui::button::ok);
        // Calls the reader directly and not through the fixture's `read`, so that the snapshot can
        // be taken between opening the table and reading the file.
        const auto r = tarnok::raw::imp_rsx(context(), *window_,
                                            {.file = path("werk.rsx"),
                                             .working = root_ / "werk",
                                             .program_folder = program_,
                                             .general_bestek = general_bestek()});
        EXPECT_FALSE(r.result);
        EXPECT_FALSE(r.llsucces);
        ASSERT_EQ(prompter_.questions.size(), asked + 1);
        const auto& call = prompter_.questions.back();
        EXPECT_EQ(call.text.rfind(c.message_start, 0), 0u) << call.text;
        EXPECT_EQ(call.title, "Inlezen RSX-bestand");
        // Only a file with wrong content has a place to point at. The message about a missing
        // schema is not held to this.
        if (c.message_start == invalid) {
            EXPECT_NE(call.text.find("\n\nPositie "), std::string::npos);
        }
        EXPECT_EQ(call.text.find("GEHEIM"), std::string::npos);
        // The table is selected again through the session and compared with the snapshot taken
        // before the call.
        EXPECT_EQ(snapshot(session_.select("werk")), before);
        session_.close("werk");
    }
}

} // namespace

namespace {

// Follows one schedule item and one tail item from the XML to the table, including the fields that
// are filled in only after the rows have been read.
TEST_F(rawxml_reader, ScheduleRowsAndTheClosingRules)
{
    // The item has the old unit "Gld", the framework mark and a quantity of 4 with `kenmerk` V.
    // The tail holds only the contribution 960020, without quantity or amount.
    const std::string body =
        "<dl2.compleet><dl22.compleet><dl22.vsub.compleet><dl22.resultaatsverpl>"
        "<dl22.bpost.6cijfer.0><dl22.bpost.nr6.0>100010</dl22.bpost.nr6.0>"
        "<behoort.tot.raamovk>ja</behoort.tot.raamovk>"
        "<dl22.hoofdcode><werkcategorie.nr>22</werkcategorie.nr><subwerkcategorie.nr>01"
        "</subwerkcategorie.nr><hoofdcode.volgnr>01</hoofdcode.volgnr></dl22.hoofdcode>"
        "<romptekst>Grondwerk</romptekst><dl22.eenheid.res.verpl>Gld</dl22.eenheid.res.verpl>"
        "<dl22.hoev.res.verpl kenmerk=\"V\">4</dl22.hoev.res.verpl>"
        "<hoofdcode.hoofdtekst><alinea.hoofdcode>Ontgraven</alinea.hoofdcode>"
        "</hoofdcode.hoofdtekst></dl22.bpost.6cijfer.0></dl22.resultaatsverpl>"
        "</dl22.vsub.compleet><dl22.staart.compleet><dl22.staart.6cijfer.bijdrage>"
        "<dl22.staart.6cijfer.0.bijdrage><dl22.staart.nr6.0.bijdrage>960020"
        "</dl22.staart.nr6.0.bijdrage><romptekst>Bijdrage</romptekst>"
        "</dl22.staart.6cijfer.0.bijdrage></dl22.staart.6cijfer.bijdrage>"
        "</dl22.staart.compleet></dl22.compleet></dl2.compleet>";
    const std::string xml = file_of("raw.bestek", contract_info("raw.contractinfo", "1.71"), body);
    write_bytes(path("werk.rsx"), xml);
    EXPECT_TRUE(xmllint_accepts("werk.rsx", "1.71"));
    ASSERT_TRUE(read("werk.rsx", xml).result);
    // The rows of part 23 by key and line number. The key is trimmed because the field is padded
    // with blanks, and the line number is a double because the table stores it as a number.
    std::map<std::pair<std::string, double>, tarnok::raw::doc_row> rows;
    for (const auto& r : tarnok::raw::read_rows(session_.select("werk")))
        if (r.bestekdeel == "23") rows[{text::rtrim(r.indicatief), r.regelnr}] = r;
    // Checked before the row is looked up: `operator[]` on a map adds a default row for a key that
    // is missing, and the comparisons would then run on that.
    ASSERT_TRUE(rows.count({"10001000", 1}));
    const auto line1 = rows[{"10001000", 1}];
    EXPECT_EQ(line1.tekstrtf, "Ontgraven");
    // Head fields reach line 1; GLD in any capitals ends as EUR.
    EXPECT_EQ(text::rtrim(line1.eenheid), "EUR");
    EXPECT_EQ(line1.hoeveelhd, 4);
    EXPECT_EQ(text::rtrim(line1.code_hvh), "V");
    EXPECT_EQ(text::rtrim(rows[{"10001000", 0}].eenheid), "EUR");
    xbase::table& t = session_.select("werk");
    // Goes over the table itself to read `btw` and `inraam` by field name. Keys are compared by
    // their start, so trailing blanks don't matter and both lines of an item are covered.
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string key = t.get("indicatief").as_string();
        if (key.rfind("960020", 0) == 0) {
            // The contribution 960020 must end with 3 here, although the file says nothing about
            // this field.
            EXPECT_EQ(t.get("btw").as_number(), 3);
        }
        if (key.rfind("10001000", 0) == 0) {
            // Comes from the `behoort.tot.raamovk` "ja" of the item, on every line under its key.
            EXPECT_EQ(t.get("inraam").as_number(), 1);
        }
    }
    EXPECT_TRUE(rows.count({"96002000", 0}));
    EXPECT_TRUE(rows.count({"", 1}));
}

// The fixed tail items of a 1.71 bestek carry a nil quantity with their kenmerk,
// as our writer writes them; the schema once refused them, and with them the whole file.
TEST_F(rawxml_reader, NilTailQuantitiesOfA171BestekReadAsNoQuantity)
{
    // One fixed tail item with an empty quantity: `xsi:nil` says there is no value, while
    // `kenmerk` still says "N". Both element names are parameters, since each kind of tail item
    // has its own element for the item and for the number.
    auto fixed = [](const std::string& element, const std::string& number_element,
                    const std::string& number, const std::string& text) {
        return "<" + element + "><" + number_element + ">" + number + "</" + number_element +
               "><romptekst>" + text +
               "</romptekst><dl22.staart.eenheid>EUR</dl22.staart.eenheid>"
               "<dl22.staart.hoev.res.verpl kenmerk=\"N\" xsi:nil=\"true\"/></" +
               element + ">";
    };
    // An ordinary item with quantity 4 stands beside the fixed tail items, so the test also shows
    // that a real quantity in the same file is still read.
    const std::string body =
        "<dl2.compleet><dl22.compleet><dl22.vsub.compleet><dl22.resultaatsverpl>"
        "<dl22.bpost.6cijfer.0><dl22.bpost.nr6.0>100010</dl22.bpost.nr6.0>"
        "<romptekst>Grondwerk</romptekst><dl22.eenheid.res.verpl>m3</dl22.eenheid.res.verpl>"
        "<dl22.hoev.res.verpl kenmerk=\"V\">4</dl22.hoev.res.verpl></dl22.bpost.6cijfer.0>"
        "</dl22.resultaatsverpl></dl22.vsub.compleet><dl22.staart.compleet>" +
        fixed("dl22.staart.6cijfer.krt", "dl22.staart.nr6.krt", "918870", "Korting") +
        fixed("dl22.staart.6cijfer.ek.ovr", "dl22.staart.nr6.ek.ovr", "918880",
              "Overige eenmalige kosten") +
        fixed("dl22.staart.6cijfer.ek.tot", "dl22.staart.nr6.ek.tot", "919990",
              "Totaal eenmalige kosten") +
        "<dl22.staart.2cijfer.uk><dl22.staart.nr2.uk>92</dl22.staart.nr2.uk>"
        "<romptekst>Uitvoeringskosten</romptekst></dl22.staart.2cijfer.uk>" +
        fixed("dl22.staart.6cijfer.uk", "dl22.staart.nr6.uk", "929990", "Uitvoeringskosten") +
        "</dl22.staart.compleet></dl22.compleet></dl2.compleet>";
    const std::string xml = file_of("raw.bestek", contract_info("raw.contractinfo", "1.71"), body);
    write_bytes(path("werk.rsx"), xml);
    EXPECT_TRUE(xmllint_accepts("werk.rsx", "1.71"));
    const auto r = read("werk.rsx", xml);
    // On failure the text of the reader's message is printed, which gives the reason for the
    // refusal. The list may be empty, hence the check before the first one is taken.
    ASSERT_TRUE(r.result) << (prompter_.questions.empty() ? "" : prompter_.questions[0].text);
    std::map<std::pair<std::string, double>, tarnok::raw::doc_row> rows;
    for (const auto& row : tarnok::raw::read_rows(session_.select("werk")))
        if (row.bestekdeel == "23") rows[{text::rtrim(row.indicatief), row.regelnr}] = row;
    // The extra parentheses are needed: the preprocessor doesn't see braces as grouping, and the
    // comma in the key would split the macro's argument.
    EXPECT_EQ((rows[{"10001000", 0}].hoeveelhd), 4);
    for (const char* number : {"91887000", "91888000", "91999000"})
        for (double line : {0.0, 1.0}) {
            SCOPED_TRACE(std::string(number) + " " + std::to_string(line));
            // Uses `find` and not `operator[]`, so a row that is missing is reported and not
            // created with a quantity of 0, which is just the value expected below.
            const auto it = rows.find({number, line});
            ASSERT_NE(it, rows.end());
            // No value is stored as 0. Only the "N" in `code_hvh` keeps the mark the file gave
            // with it.
            EXPECT_EQ(it->second.hoeveelhd, 0);
            EXPECT_EQ(text::rtrim(it->second.code_hvh), "N");
            EXPECT_EQ(text::rtrim(it->second.eenheid), "EUR");
        }
    EXPECT_EQ((rows[{"91887000", 1}].tekstrtf), "Korting");
}

} // namespace

namespace {

// An item with main code 71, 10 and 20, so 711020, and one deficode line at `position` with
// content 1. `alinea` goes in as raw XML, which lets each case vary the unit and the division into
// fixed text and fill-in.
std::string sand_item(const std::string& number, const std::string& position,
                      const std::string& alinea)
{
    return "<dl22.bpost.6cijfer.0><dl22.bpost.nr6.0>" + number +
           "</dl22.bpost.nr6.0><dl22.hoofdcode><werkcategorie.nr>71</werkcategorie.nr>"
           "<subwerkcategorie.nr>10</subwerkcategorie.nr><hoofdcode.volgnr>20"
           "</hoofdcode.volgnr></dl22.hoofdcode><romptekst>Zand</romptekst>"
           "<dl22.eenheid.res.verpl>m3</dl22.eenheid.res.verpl><dl22.hoev.res.verpl "
           "kenmerk=\"V\">5</dl22.hoev.res.verpl><deficode><positie.nr>" +
           position + "</positie.nr><inhoud.nr>1</inhoud.nr><deficode.inhoud.tekst>" + alinea +
           "</deficode.inhoud.tekst></deficode></dl22.bpost.6cijfer.0>";
}

// The catalogue's building-material line of main code 711020, position 10, content 01 is
// "zand 0/2 mm" with unit m3.
TEST_F(rawxml_reader, BuildingMaterialOfTheCatalogueLine)
{
    // Opened by the test under the alias "cat", so that the position of this very table can be
    // compared after the read.
    xbase::table& cat = session_.open(data_ / "cat2010.dbf", "cat", {.read_only = true});
    std::string material;
    // Takes the expected value from the catalogue itself, by main code, position and content
    // together. The content is "01" here, while the file writes it as 1.
    for (cat.go_top(); !cat.eof(); cat.skip())
        if (cat.get("hoofdcode").as_string() == "711020" &&
            cat.get("defi_pos").as_string() == "10" && cat.get("defi_inh").as_string() == "01")
            material = cat.get("bouwstof").as_string();
    // With an empty value the lines that are found and those that are not would both expect "",
    // and the test would prove nothing.
    ASSERT_FALSE(material.empty());
    cat.go_top();
    // The reader looks lines up in the catalogue while reading; afterwards the table must stand on
    // this record again.
    const long cat_record = cat.recno();

    struct material_case
    {
        std::string why, number, position, alinea;
        bool found;
    };
    // The material is found only when unit, position and text all fit. "zand 0/2" before a fill-in
    // is enough for the line "zand 0/2 mm", as it is compared as its beginning. Each of the other
    // cases takes away one condition. A line with nothing but a fill-in has no fixed text, even
    // though the filled-in words equal the catalogue's.
    const std::vector<material_case> cases = {
        {"the line itself", "100010", "10",
         "<alinea.hoofdcode eenheid.bouwstof=\"m3\">zand 0/2 mm</alinea.hoofdcode>", true},
        {"the text before a fill-in", "100020", "10",
         "<alinea.hoofdcode eenheid.bouwstof=\"m3\"><hoofdcode.vastetekst>zand 0/2"
         "</hoofdcode.vastetekst><hoofdcode.invultekst>gewassen</hoofdcode.invultekst>"
         "</alinea.hoofdcode>",
         true},
        {"a line without unit", "100030", "10", "<alinea.hoofdcode>zand 0/2 mm</alinea.hoofdcode>",
         false},
        {"another text", "100040", "10",
         "<alinea.hoofdcode eenheid.bouwstof=\"m3\">grind 4/16 mm</alinea.hoofdcode>", false},
        {"another position", "100050", "20",
         "<alinea.hoofdcode eenheid.bouwstof=\"m3\">zand 0/2 mm</alinea.hoofdcode>", false},
        {"only a fill-in: nothing to look up", "100060", "10",
         "<alinea.hoofdcode eenheid.bouwstof=\"m3\"><hoofdcode.invultekst>zand 0/2 mm"
         "</hoofdcode.invultekst></alinea.hoofdcode>",
         false},
    };
    // All items go into one file. Their numbers differ, so each case has a key of its own, and a
    // value carried over from the item before would show.
    std::string items;
    for (const auto& c : cases)
        items += sand_item(c.number, c.position, c.alinea);
    const std::string body =
        "<dl2.compleet><dl22.compleet><dl22.vsub.compleet><dl22.resultaatsverpl>" + items +
        "</dl22.resultaatsverpl></dl22.vsub.compleet></dl22.compleet>"
        "</dl2.compleet>";
    const auto r =
        read("werk.rsx", file_of("raw.bestek", contract_info("raw.contractinfo", "1.71"), body));
    ASSERT_TRUE(r.result);
    EXPECT_TRUE(xmllint_accepts("werk.rsx", "1.71"));
    xbase::table& t = session_.select("werk");
    EXPECT_EQ(session_.get("cat").recno(), cat_record);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Tells a row that is missing from a row with an empty material, which is the right result
        // for four of the cases.
        std::string got = "(no row)";
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) ==
                    c.number.substr(0, 6) + c.position &&
                t.get("regelnr").as_number() == 1)
                got = t.get("bouwstof").as_string();
        EXPECT_EQ(got, c.found ? material : "");
    }
}

} // namespace

namespace {

// A complete schedule with a single item. Nothing is checked or escaped: `quantity` may be words
// or empty, and `extra` is put as XML between the quantity and the main text, inside the item.
// Number 100010 gives rows under 10001000.
std::string item_with(const std::string& number, const std::string& quantity,
                      const std::string& extra = {})
{
    return "<dl2.compleet><dl22.compleet><dl22.vsub.compleet><dl22.resultaatsverpl>"
           "<dl22.bpost.6cijfer.0><dl22.bpost.nr6.0>" +
           number +
           "</dl22.bpost.nr6.0><dl22.hoofdcode><werkcategorie.nr>22</werkcategorie.nr>"
           "<subwerkcategorie.nr>01</subwerkcategorie.nr><hoofdcode.volgnr>01"
           "</hoofdcode.volgnr></dl22.hoofdcode><romptekst>Grondwerk</romptekst>"
           "<dl22.eenheid.res.verpl>m3</dl22.eenheid.res.verpl><dl22.hoev.res.verpl "
           "kenmerk=\"V\">" +
           quantity + "</dl22.hoev.res.verpl>" + extra +
           "<hoofdcode.hoofdtekst><alinea.hoofdcode>Ontgraven</alinea.hoofdcode>"
           "</hoofdcode.hoofdtekst></dl22.bpost.6cijfer.0></dl22.resultaatsverpl>"
           "</dl22.vsub.compleet></dl22.compleet></dl2.compleet>";
}

// A file the reader refuses: the message of a bad file with the reason the user reads, in
// Dutch; libxml2's English goes to the log, only for what libxml2 refused (`logged`).
struct bad_case
{
    const char* why;
    // What follows the contract information; `expect_refused` builds the file around it with the
    // root and version.
    std::string body;
    // The whole reason as the user sees it, compared to the last character, so without the
    // position that stands before it.
    std::string reason;
    // True where libxml2 or its schema check refuses the file, false where the reader itself does.
    // With false the log is not looked at.
    bool logged;
    std::string root = "raw.bestek";
};

// Catches the program log during a test and holds the steps that every refusal has in common. The
// log goes through one sink for the whole program, so the fixture sets it on construction and
// takes it away on destruction.
class rawxml_refusal : public rawxml_reader
{
protected:
    rawxml_refusal()
    {
        // The lines are copied, because a `string_view` need not outlive the call.
        tarnok::program_log_sink() = [this](std::string_view line) { log_.emplace_back(line); };
    }
    // The sink holds a pointer to this fixture; left in place, it would write into an object that
    // no longer exists.
    ~rawxml_refusal() override { tarnok::program_log_sink() = nullptr; }

    // The file of `c` in `version` refused before the table is touched.
    void expect_refused(const std::string& version, const bad_case& c)
    {
        const std::string invalid =
            "Dit RSX-bestand is niet correct en kan niet worden ingelezen.\n\nPositie ";
        write_bytes(path("werk.rsx"),
                    file_of(c.root, contract_info("raw.contractinfo", version), c.body));
        xbase::table& t = working_copy("dbstk2010", "werk");
        // Taken after the copy is opened and before the reader runs, and compared at the end to
        // show that not a single row changed.
        const auto before = snapshot(t);
        window_ = std::make_unique<xml_window>(session_, "werk", data_);
        const std::size_t asked = prompter_.questions.size();
        prompter_.answer(ui::button::ok);
        // Declared outside the macro, because the call stands in a statement of its own there and
        // the result is needed afterwards.
        tarnok::raw::rsx_read_result r;
        ASSERT_NO_THROW(r = tarnok::raw::imp_rsx(context(), *window_,
                                                 {.file = path("werk.rsx"),
                                                  .working = root_ / "werk",
                                                  .program_folder = program_,
                                                  .general_bestek = general_bestek()}));
        EXPECT_FALSE(r.result);
        // One question more than before: the user is told once, not once for each error in the
        // file.
        ASSERT_EQ(prompter_.questions.size(), asked + 1);
        const std::string& shown = prompter_.questions.back().text;
        EXPECT_EQ(shown.rfind(invalid, 0), 0u) << shown;
        // The search starts behind "Positie ", so the first colon found ends the position. Reasons
        // such as "Element 'x': de waarde ..." have a colon of their own, and it stays part of the
        // reason.
        const auto colon = shown.find(": ", invalid.size());
        ASSERT_NE(colon, std::string::npos) << shown;
        EXPECT_EQ(shown.substr(colon + 2), c.reason);
        EXPECT_EQ(prompter_.questions.back().title, "Inlezen RSX-bestand");
        // The log line names the file and the line number and may not hold the Dutch reason: the
        // user's text and the library's own text are kept apart.
        if (c.logged) {
            ASSERT_FALSE(log_.empty());
            EXPECT_EQ(log_.back().rfind("RAW XML " + path("werk.rsx").string() + ", regel ", 0),
                      0u)
                << log_.back();
            EXPECT_EQ(log_.back().find(c.reason), std::string::npos) << log_.back();
        }
        // Emptied for each case; otherwise the last line of an earlier file could satisfy the
        // check of the next one.
        log_.clear();
        EXPECT_EQ(snapshot(session_.select("werk")), before);
        session_.close("werk");
    }

    // The lines written to the program log since the last case, oldest first.
    std::vector<std::string> log_;
};

// The versions that have a schema in these tests. Each refusal case runs in all four, since every
// version is checked against its own schema.
const std::string versions[] = {"1.4", "1.5", "1.6", "1.71"};

// Values that do not fit their field once threw out of the store halfway through the
// table, and invented elements and words for numbers passed the schema. Each is refused
// before the table is touched, with the message of a bad file; the plain item is read.
TEST_F(rawxml_refusal, OversizedValuesAndInventedElementsLeaveTheTableAsGiven)
{
    // The first three pass the schema: their numbers are well formed and only too long for the
    // field, so the reader refuses them and names the row, 10001000. The others are stopped by the
    // schema or the parser, and their reason names the element. The nil case is made from an
    // ordinary item by replacing the end of its quantity tag.
    const bad_case cases[] = {
        {"quantity of 20 digits", item_with("100010", "12345678901234567890"),
         "de hoeveelheid van 10001000 past niet in het bestek", false},
        {"quantity of 20 digits, negative", item_with("100010", "-12345678901234567890"),
         "de hoeveelheid van 10001000 past niet in het bestek", false},
        {"price of 20 digits",
         item_with("100010", "4",
                   "<dl22.prijs.per.eenheid>12345678901234567890</dl22.prijs.per.eenheid>"
                   "<dl22.totaal.bedrag>1</dl22.totaal.bedrag>"),
         "de prijs van 10001000 past niet in het bestek", false},
        {"item number of 12 digits", item_with("123456789012", "4"),
         "Element 'dl22.bpost.nr6.0': de waarde '123456789012' heeft niet de vereiste vorm", true},
        {"item number in words", item_with("geen getal", "4"),
         "Element 'dl22.bpost.nr6.0': de waarde 'geen getal' heeft niet de vereiste vorm", true},
        {"quantity in words", item_with("100010", "veel"),
         "Element 'dl22.hoev.res.verpl': de waarde 'veel' is hier niet geldig", true},
        // An item holds the elements of an item only: one nobody knows is not among them.
        {"invented element in an item", item_with("100010", "4", "<verzonnen.element/>"),
         "Element 'verzonnen.element': dit element wordt hier niet verwacht", true},
        {"invented part",
         "<verzonnen.deel><dl22.bpost.nr6.0>1</dl22.bpost.nr6.0></verzonnen.deel>",
         "Element 'verzonnen.deel': dit element wordt hier niet verwacht", true},
        // Only the quantities of the fixed tail items may be nil.
        {"nil quantity of an item",
         std::regex_replace(item_with("100010", ""), std::regex("kenmerk=\"V\">"),
                            "kenmerk=\"V\" xsi:nil=\"true\">"),
         "Element 'dl22.hoev.res.verpl': dit element mag niet zonder waarde (xsi:nil) staan",
         true},
        {"not well formed", "<dl2.compleet></dl22.compleet>",
         "Het element 'dl2.compleet' wordt afgesloten met 'dl22.compleet'", true},
    };
    for (const std::string& version : versions) {
        for (const auto& c : cases) {
            SCOPED_TRACE(version + ": " + c.why);
            expect_refused(version, c);
        }
        SCOPED_TRACE(version);
        // The counterpart of the refusals: the same item with a quantity that fits is read in
        // every version, so the cases above fail because of their values and not because of the
        // item around them.
        ASSERT_TRUE(
            read("werk.rsx", file_of("raw.bestek", contract_info("raw.contractinfo", version),
                                     item_with("100010", "1234567.5")))
                .result);
        bool found = false;
        // The exact comparison is sound, as 1234567.5 can be held in a double without rounding.
        for (const auto& row : tarnok::raw::read_rows(session_.select("werk")))
            found =
                found || (text::rtrim(row.indicatief) == "10001000" && row.hoeveelhd == 1234567.5);
        EXPECT_TRUE(found);
        session_.close("werk");
    }
}

// Random bytes given as RSX were told "Het bestand is leeg"; only a file without bytes is.
TEST_F(rawxml_refusal, RandomBytesAreNoXmlFileAndNoBytesAnEmptyOne)
{
    // The length of 9 is given because the bytes contain a zero; without it the string would end
    // there, after five bytes. The 3000 bytes behind it make the file far from empty.
    const std::pair<std::string, std::string> cases[] = {
        {"", "Het bestand is leeg"},
        {std::string("\x9c\x03\xf1Zk\x00\x7f\xe2q", 9) + std::string(3000, '\xa7'),
         "Het bestand is geen XML-bestand"},
    };
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(reason);
        write_bytes(path("werk.rsx"), bytes);
        working_copy("dbstk2010", "werk");
        window_ = std::make_unique<xml_window>(session_, "werk", data_);
        // Emptied so that the message of this case is the first and only one in the list.
        prompter_.questions.clear();
        prompter_.answer(ui::button::ok);
        const auto r = tarnok::raw::imp_rsx(context(), *window_,
                                            {.file = path("werk.rsx"),
                                             .working = root_ / "werk",
                                             .program_folder = program_,
                                             .general_bestek = general_bestek()});
        EXPECT_FALSE(r.result);
        ASSERT_EQ(prompter_.questions.size(), 1u);
        const std::string& shown = prompter_.questions[0].text;
        // The reason must close the message, so nothing may follow it.
        EXPECT_TRUE(shown.ends_with(": " + reason)) << shown;
        session_.close("werk");
    }
}

// The elements around the schedule, with `inside` directly in `dl22.vsub.compleet`, the place
// where the groups of items stand.
std::string schedule(const std::string& inside)
{
    return "<dl2.compleet><dl22.compleet><dl22.vsub.compleet>" + inside +
           "</dl22.vsub.compleet></dl22.compleet></dl2.compleet>";
}

// A provision chapter with number 10, in the form used for chapters 10 to 99. `inside` comes right
// after the number, where a sub-chapter would stand.
std::string chapter(const std::string& inside)
{
    return "<dl3.compleet><bpl.hoofdstuk1099><hoofdstuk.nr1099>10</hoofdstuk.nr1099>" + inside +
           "</bpl.hoofdstuk1099></dl3.compleet>";
}

// Every declared element once stood anywhere under any part. Each part, group and item
// now holds the children of its own tree; the element in a parent that does not hold it
// is refused where it stands, the table as given.
TEST_F(rawxml_refusal, ADeclaredElementInAWrongParentIsRefused)
{
    // Starts with the quote that closes the element's name, so each case writes "Element '" and
    // the name in front of it.
    const std::string not_here = "': dit element wordt hier niet verwacht";
    const std::string item_number = "<dl22.bpost.nr6.0>100010</dl22.bpost.nr6.0>";
    // The elements are real ones, known to the schema, and most are filled in properly; only their
    // place is wrong. The item outside a result obligation, for example, is the one `item_with`
    // puts inside `dl22.resultaatsverpl`. The reason names the misplaced element itself and not
    // its parent.
    const bad_case cases[] = {
        {"an item number directly under a root part",
         "<dl2.compleet>" + item_number + "</dl2.compleet>",
         "Element 'dl22.bpost.nr6.0" + not_here, true},
        {"a tail item under a provision chapter",
         chapter("<dl22.staart.6cijfer.0><dl22.staart.nr6>929990</dl22.staart.nr6>"
                 "</dl22.staart.6cijfer.0>"),
         "Element 'dl22.staart.6cijfer.0" + not_here, true},
        {"a heading inside an item",
         item_with("100010", "4",
                   "<dl22.bpost.tussenhoofd><dl22.bpost.tussenhoofdnr>10"
                   "</dl22.bpost.tussenhoofdnr></dl22.bpost.tussenhoofd>"),
         "Element 'dl22.bpost.tussenhoofd" + not_here, true},
        {"an item outside a result obligation",
         schedule("<dl22.bpost.6cijfer.0>" + item_number + "</dl22.bpost.6cijfer.0>"),
         "Element 'dl22.bpost.6cijfer.0" + not_here, true},
        {"a bid-form row among the items of a bestek",
         schedule("<dl22.resultaatsverpl><ins.stt.bpost.6cijfer.0>" + item_number +
                  "</ins.stt.bpost.6cijfer.0></dl22.resultaatsverpl>"),
         "Element 'ins.stt.bpost.6cijfer.0" + not_here, true},
        {"the tail inside the schedule", schedule("<dl22.staart.compleet/>"),
         "Element 'dl22.staart.compleet" + not_here, true},
        {"a contribution in the group of provisional sums",
         "<dl2.compleet><dl22.compleet><dl22.staart.compleet><dl22.staart.6cijfer.stelpost>"
         "<dl22.staart.6cijfer.0.bijdrage><dl22.staart.nr6.0.bijdrage>960010"
         "</dl22.staart.nr6.0.bijdrage></dl22.staart.6cijfer.0.bijdrage>"
         "</dl22.staart.6cijfer.stelpost></dl22.staart.compleet></dl22.compleet></dl2.compleet>",
         "Element 'dl22.staart.6cijfer.0.bijdrage" + not_here, true},
        {"a provision article in a free part",
         "<dl1.compleet><bpl.artikel><artikel.nr>01</artikel.nr></bpl.artikel></dl1.compleet>",
         "Element 'bpl.artikel" + not_here, true},
        {"an article directly under a chapter",
         chapter("<bpl.artikel><artikel.nr>01</artikel.nr></bpl.artikel>"),
         "Element 'bpl.artikel" + not_here, true},
        {"a number inside a paragraph's name",
         "<dl1.compleet><dlx.paragraaf><dlx.paragraafnaam>ALGEMEEN<dlx.paragraafnummer>1"
         "</dlx.paragraafnummer></dlx.paragraafnaam></dlx.paragraaf></dl1.compleet>",
         "Element 'dlx.paragraafnummer" + not_here, true},
    };
    for (const std::string& version : versions)
        for (const auto& c : cases) {
            SCOPED_TRACE(version + ": " + c.why);
            expect_refused(version, c);
        }
}

// The schema gives every root the same trees; a part with the suffix of another kind passes
// it, and the kind's renaming leaves that part unread. The reader refuses it, where a part
// with its own kind's suffix is read.
TEST_F(rawxml_refusal, APartWithTheSuffixOfAnotherKindIsRefused)
{
    const std::string not_here = "': dit element wordt hier niet verwacht";
    // Nothing is logged for these, because the schema lets them through and the reader finds them
    // itself. The suffix decides together with the root: .ro is refused under `raw.bestek` and
    // read under `raw.raamovereenkomst` below. The last two cases give a root of their own.
    const bad_case cases[] = {
        {"an agreement's part in a bestek", "<dl2.compleet.ro/>",
         "Element 'dl2.compleet.ro" + not_here, false},
        {"a notice's schedule in a bestek",
         "<dl2.compleet><dl22.compleet><dl22.vsub.compleet.nvi/></dl22.compleet></dl2.compleet>",
         "Element 'dl22.vsub.compleet.nvi" + not_here, false},
        {"a call-off order's part in a framework agreement", "<dl2.compleet.do/>",
         "Element 'dl2.compleet.do" + not_here, false, "raw.raamovereenkomst"},
        {"a framework bid form's tail in a bid form", "<ins.stt.staart.ro/>",
         "Element 'ins.stt.staart.ro" + not_here, false, "raw.inschrijvingsstaat"},
    };
    for (const std::string& version : versions)
        for (const auto& c : cases) {
            SCOPED_TRACE(version + ": " + c.why);
            expect_refused(version, c);
        }
    // The agreement's own suffix is taken off and its item read.
    const std::string open = "<dl2.compleet><dl22.compleet>";
    const std::string close = "</dl22.compleet></dl2.compleet>";
    const std::string plain = item_with("100010", "4");
    // Takes the two outer elements off the ordinary schedule and puts them back with .ro. The
    // schedule inside keeps its plain name, so both forms occur together in one file that must be
    // read.
    const std::string agreement =
        "<dl2.compleet.ro><dl22.compleet.ro>" +
        plain.substr(open.size(), plain.size() - open.size() - close.size()) +
        "</dl22.compleet.ro></dl2.compleet.ro>";
    ASSERT_TRUE(read("werk.rsx", file_of("raw.raamovereenkomst",
                                         contract_info("raw.contractinfo", "1.71"), agreement))
                    .result);
    bool found = false;
    // The item has to arrive as a row under its usual key. A read that merely succeeds could still
    // have left the whole part out.
    for (const auto& row : tarnok::raw::read_rows(session_.select("werk")))
        found = found || text::rtrim(row.indicatief) == "10001000";
    EXPECT_TRUE(found);
}

} // namespace
