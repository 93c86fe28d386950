// The frame of a RAW XML file: root, contract info and which part elements each kind
// carries, by format; and the codes an open document gives its items.

#include "rsx_writer_fixture.h"

#include "content/header_lines.h"

namespace {

using namespace rawexchange_test;

// Each test reads a client's RAW XML file in, adds or edits rows, writes the document out again
// and checks the result as parsed XML, raw bytes or clipboard text. bare() does the reading and
// the paragraphs, and the fixture's session, prompter and clipboard carry state from one step to
// the next. Edits are made through a document_at_work in its own block, so it is gone before the
// document is written. The loops close "doc" at the end of each pass, because the next pass reads
// another file in.
class rsx_frame : public rsx_writer_test
{
protected:
    // The client's file of the kind `root` read in, its parts "05", "32" and "38" empty, with
    // what the checks need: the client's declaration, a paragraph of parts 0, 1 and 2.1.
    xbase::table& bare(const std::string& root, bool v171, const std::string& year = {})
    {
        // The version text follows the flag, "1.71" for true and "1.5" for false, while the year
        // goes through as given and is empty unless a case sets one.
        received(root, v171, {}, v171 ? "1.71" : "1.5", year, client_part22(root));
        return with_paragraphs({"10", "11", "21"});
    }

    // The document reopened, on the head row of item `item`.
    xbase::table& with_item(const std::string& item)
    {
        // The seek key is part "23", the six-digit item number and "00", so item "010010" is
        // looked up as "2301001000". A miss is only recorded, since the fatal gtest assertions
        // cannot be used in a function that returns a value; the table is returned either way.
        xbase::table& t = reopened_document();
        EXPECT_TRUE(tarnok::document::seek_row(t, "23" + item + "00")) << item;
        return t;
    }

    // Keeps document order and repeated names, so comparing the result with a list checks the
    // presence, number and order of the elements in one go.
    std::vector<std::string> children(const xml::node& n)
    {
        std::vector<std::string> out;
        // Text between the elements, such as line breaks, would otherwise add entries that no
        // expected list has.
        for (const auto& c : n.children())
            if (c.is_element()) out.push_back(c.name());
        return out;
    }
};

using names = std::vector<std::string>;

// The expected root depends on the client's root, the file extension and the format together:
// raw.stt.meer.minder written to werk.zsx in 1.71 becomes raw.inschrijvingsstaat.meer.minder, but
// written to werk.rsx in 1.5 it keeps its own root.
struct frame_case
{
    std::string why;
    bool v171;
    std::string client; // the root of the client's file read in
    std::string file, root;
    names parts;
    names info;
    std::string year{}; // of the client's file, when not the format's
};

TEST_F(rsx_frame, RootsInfoAndPartsPerKind)
{
    // The long list, for a bestek and an agreement. Only this one has raw.contr.gewijzigd and
    // raw.status.concept.
    const names bestek_info = {"versie.jaarversie",       "raw.xml.versie",
                               "raw.bestek.nr",           "raw.bestek.omschrijving",
                               "raw.contr.aangemaakt",    "raw.contr.gewijzigd",
                               "raw.code.licentiehouder", "raw.status.concept"};
    // Differs from orig_info by raw.bestek.nr.additioneel alone, which the statement, its bid form
    // and the notice carry.
    const names orig_info_additional = {"versie.jaarversie",       "raw.xml.versie",
                                        "raw.bestek.nr",           "raw.bestek.nr.additioneel",
                                        "raw.bestek.omschrijving", "raw.contr.aangemaakt",
                                        "raw.code.licentiehouder"};
    const names orig_info = {"versie.jaarversie",    "raw.xml.versie",
                             "raw.bestek.nr",        "raw.bestek.omschrijving",
                             "raw.contr.aangemaakt", "raw.code.licentiehouder"};
    // The lists are complete and in order, so a part that is wrongly written fails as surely as
    // one left out. The two bestek rows differ only in dl0.compleet.
    const std::vector<frame_case> cases = {
        {"bestek 1.71: no part 0, empty free parts left out",
         true,
         "raw.bestek",
         "werk.rsx",
         "raw.bestek",
         {"raw.contractinfo", "dlx.koptekst", "dl1.compleet", "dl2.compleet", "dl3.compleet",
          "dlx.inschrijvingsbiljet", "dlx.voorblad.inschrijvingsstaat"},
         bestek_info},
        {"bestek 1.5 has part 0",
         false,
         "raw.bestek",
         "werk.rsx",
         "raw.bestek",
         {"raw.contractinfo", "dlx.koptekst", "dl0.compleet", "dl1.compleet", "dl2.compleet",
          "dl3.compleet", "dlx.inschrijvingsbiljet", "dlx.voorblad.inschrijvingsstaat"},
         bestek_info},
        {"call-off order 1.71",
         true,
         "raw.deelopdracht.raamovereenkomst",
         "werk.dsx",
         "raw.deelopdracht.raamovereenkomst",
         {"raw.contractinfo.orig", "dlx.koptekst", "dl2.compleet.do"},
         orig_info},
        // Call-off orders exist from the 2015 catalogue on, in format 1.71 only; one of an
        // older year, which the 1.5 writer takes, comes only from a file that says so.
        {"a call-off order in 1.5 is a bestek",
         false,
         "raw.deelopdracht.raamovereenkomst",
         "werk.rsx",
         "raw.bestek",
         {"raw.contractinfo", "dlx.koptekst", "dl0.compleet", "dl1.compleet", "dl2.compleet",
          "dl3.compleet", "dlx.inschrijvingsbiljet", "dlx.voorblad.inschrijvingsstaat"},
         bestek_info,
         "2010-12"},
        {"statement 1.5: no part 0",
         false,
         "raw.stt.meer.minder",
         "werk.rsx",
         "raw.stt.meer.minder",
         {"raw.contractinfo.orig", "dlx.koptekst", "dl1.compleet", "dl2.compleet.meer.minder",
          "dl3.compleet", "dlx.inschrijvingsbiljet", "dlx.voorblad.inschrijvingsstaat"},
         orig_info_additional},
        {"an RSX path of a notice is a notice; parts 10 and 11 with rows",
         false,
         "raw.nvi",
         "werk.rsx",
         "raw.nvi",
         {"raw.contractinfo.orig", "dlx.koptekst", "dl0.compleet", "dl1.compleet",
          "dl2.compleet.nvi", "dl3.compleet"},
         orig_info_additional},
        {"agreement 1.5",
         false,
         "raw.overeenkomst",
         "werk.rsx",
         "raw.overeenkomst",
         {"raw.contractinfo", "dlx.koptekst", "dl0.compleet", "dl1.compleet", "dl2.compleet.mop",
          "dl3.compleet", "dlx.inschrijvingsbiljet", "dlx.voorblad.inschrijvingsstaat"},
         bestek_info},
        {"zsx in lower case is a bid form; statement's bid form carries the additional number",
         true,
         "raw.stt.meer.minder",
         "werk.zsx",
         "raw.inschrijvingsstaat.meer.minder",
         {"raw.contractinfo.orig", "dlx.koptekst", "ins.stt.voorblad",
          "ins.stt.voorsubtot.meer.minder", "ins.stt.staart.meer.minder"},
         orig_info_additional},
        {"every bid form of 1.5 has one root",
         false,
         "raw.inschrijvingsstaat.raamovereenkomst",
         "werk.zsx",
         "raw.inschrijvingsstaat",
         {"raw.contractinfo.orig", "dlx.koptekst", "ins.stt.voorblad", "ins.stt.voorsubtot",
          "ins.stt.staart"},
         orig_info},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A case with its own year is read from a 1.71 file even when it is written in 1.5. The
        // call-off order with year "2010-12" has v171 false, yet the flag passed here is true.
        bare(c.client, c.v171 || !c.year.empty(), c.year);
        // Checks that the year was taken from the file before anything is written: the call-off
        // order read from a 1.71 file must still give 2010, from its "2010-12".
        ASSERT_EQ(loc().s_versie, c.v171 ? 2015 : 2010);
        // The last question put to the user goes into the failure text, as it may tell why the
        // write was refused. The test for empty is needed because back() must not be called on an
        // empty list.
        ASSERT_TRUE(write(c.file, c.v171))
            << (prompter_.questions.empty() ? "" : prompter_.questions.back().text);
        // The schema is a second check, independent of the lists above, and comes from the RSX
        // folder of the same version.
        EXPECT_TRUE(xmllint_accepts(c.file, c.v171 ? "1.71" : "1.5"));
        const xml::document d = parsed(c.file);
        EXPECT_EQ(d.root().name(), c.root);
        EXPECT_EQ(children(d.root()), c.parts);
        const auto info = d.root().first_child();
        ASSERT_TRUE(info);
        EXPECT_EQ(children(*info), c.info);
        // Comparing with an optional that holds an empty text tells an attribute that is there but
        // empty from one that is missing.
        EXPECT_EQ(info->attribute("tabposities"), std::optional<std::string>(""));
        // The path starts with the name just found, because the info element is raw.contractinfo
        // in some kinds and raw.contractinfo.orig in others.
        EXPECT_EQ(d.root().select(info->name() + "/raw.contr.aangemaakt")->text(), "2026-12-27");
        EXPECT_EQ(d.root().select(info->name() + "/raw.xml.versie")->text(),
                  c.v171 ? "1.71 16/08/2016" : "1.5 24/05/2013");
        session_.close("doc");
    }
}

TEST_F(rsx_frame, CarriedHeaderFieldsAndEmptyDescriptionAndHead)
{
    // A client's bestek without a description, naming its principal.
    std::string xml = client_file("raw.bestek", true, client_part22("raw.bestek"));
    const std::string description =
        "<raw.bestek.omschrijving>Onderhoud kade</raw.bestek.omschrijving>";
    // Guards the replacement below: with npos as its position, replace() would throw instead of
    // giving a readable failure.
    ASSERT_NE(xml.find(description), std::string::npos);
    // The ampersand has to be escaped in the file, and the check at the end expects it back as a
    // plain "&" after reading, writing and parsing.
    xml.replace(xml.find(description), description.size(),
                "<raw.bestek.omschrijving/><raw.opdrachtgever>Gemeente &amp; Co"
                "</raw.opdrachtgever>");
    received_file(xml);
    // The key of the heading row is read while "doc" is still selected, before closed_document()
    // is called, and trimmed because write_header gets it as part of a longer key.
    const std::string header =
        text::rtrim(heading(session_.select("doc")).get("indicatief").as_string());
    {
        document_at_work w(closed_document(), data_);
        add_paragraphs(w, {"10", "11", "21"}, "TITEL", "Tekst");
        // The header emptied in the header-lines editor.
        tarnok::write_header(w.doc(), "00" + header, "");
    }
    reopened_document();
    ASSERT_TRUE(write("werk.rsx", true));
    const xml::document d = parsed("werk.rsx");
    const auto info = *d.root().child("raw.contractinfo");
    EXPECT_EQ(info.select("raw.opdrachtgever")->text(), "Gemeente & Co");
    // The bestek cases of the test above do expect this element; here it has to be absent.
    EXPECT_FALSE(info.child("raw.status.concept"));
    // The element itself must still be written, only without text, since the result of select() is
    // dereferenced.
    EXPECT_EQ(info.select("raw.bestek.omschrijving")->text(), "");
    EXPECT_EQ(d.root().select("dlx.koptekst")->markup(), "<dlx.koptekst/>");
}

TEST_F(rsx_frame, DebugSwitchLocalSchemaAndClipboardAlsoWhenRefused)
{
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        bare("raw.bestek", true);
        if (refused) {
            // Heading 96 typed without contributions.
            as_user({"96"});
            // The answer is set before the write, so that it is ready when the refusal is put to
            // the user.
            prompter_.answer(ui::button::ok);
        }
        writer_context().debug = true;
        // Without this the second pass could find the schema reference left by the first and pass
        // without anything being copied.
        clipboard.clear();
        // Not a fatal assertion, and false is the right result in the refused pass; the clipboard
        // must be checked after either outcome.
        EXPECT_EQ(write("werk.rsx", true), !refused);
        EXPECT_NE(clipboard.find("xsi:noNamespaceSchemaLocation=\"file:///" + program_.string() +
                                 "/RSX/1.71/RAWSX.xsd\""),
                  std::string::npos)
            << clipboard.substr(0, 300);
        session_.close("doc");
    }
}

} // namespace

namespace {

// Every agreement read in has open items: its items are written open, whatever code they
// hold; a bestek's keep theirs.
TEST_F(rsx_frame, ItemsOfAnOpenDocumentAreWrittenOpen)
{
    // The second value is the code expected in the written file, not the one stored: both
    // documents hold "V", and the agreement alone must come out as "O".
    for (const auto& [client, kenmerk] : std::vector<std::pair<std::string, std::string>>{
             {"raw.overeenkomst", "O"}, {"raw.bestek", "V"}}) {
        SCOPED_TRACE(client);
        // An agreement's items are the client's: no cell of the program gives one code V.
        const bool agreement = kenmerk == "O";
        // Holds the same item that the bestek gets by typing below: number 010010 under heading
        // 01, with main code 71, 10, 10, there given as "711010". Its quantity says kenmerk="V" on
        // purpose, so that a writer copying the code would be caught.
        const std::string items = xml_element(
            "dl22.vsub.compleet.mop",
            xml_element("dl22.bpost.tussenhoofd", xml_element("dl22.bpost.tussenhoofdnr", "01") +
                                                      xml_element("romptekst", "Grondwerk")) +
                xml_element(
                    "dl22.resultaatsverpl.mop",
                    xml_element("dl22.bpost.6cijfer.0.mop",
                                xml_element("dl22.bpost.nr6.0", "010010") +
                                    xml_element("romptekst", "Ontgraven") +
                                    xml_element("dl22.eenheid.res.verpl", "m3") +
                                    xml_element("dl22.hoev.res.verpl.mop", "1", " kenmerk=\"V\"") +
                                    xml_element("dl22.hoofdcode",
                                                xml_element("werkcategorie.nr", "71") +
                                                    xml_element("subwerkcategorie.nr", "10") +
                                                    xml_element("hoofdcode.volgnr", "10")) +
                                    xml_element("hoofdcode.hoofdtekst",
                                                xml_element("alinea.hoofdcode",
                                                            "Ontgraven van grond.")))));
        received(client, false, {}, "1.5", {},
                 client_part22(client, agreement ? items : std::string()));
        {
            document_at_work w(closed_document(), data_);
            add_paragraphs(w, {"10", "11", "21"}, "TITEL", "Tekst");
            if (!agreement) {
                // The heading comes first, as the item 010010 belongs under it. Its row key is
                // "23", then "01" filled with blanks to six places, then "00".
                EXPECT_TRUE(w.content().addtussenhoofd("01"));
                for (double line : {0.0, 1.0})
                    EXPECT_TRUE(w.typed("2301    00", line, "Grondwerk"));
                EXPECT_TRUE(w.content().insertbestekspost("010010", "711010", {}));
                EXPECT_TRUE(w.item_cells("010010", "", "V", 1));
            }
        }
        // Makes sure of the starting point for both kinds: without a stored "V" the agreement's
        // "O" would prove nothing.
        EXPECT_EQ(text::rtrim(with_item("010010").get("code_hvh").as_string()), "V");
        ASSERT_TRUE(write("werk.rsx", false))
            << (prompter_.questions.empty() ? "" : prompter_.questions.back().text);
        const std::string bytes = bytes_of(path("werk.rsx"));
        EXPECT_NE(bytes.find("kenmerk=\"" + kenmerk + "\""), std::string::npos) << bytes;
        // Looks for the opposite code too, so a file with both codes in it fails.
        EXPECT_EQ(bytes.find(kenmerk == "O" ? "kenmerk=\"V\"" : "kenmerk=\"O\""),
                  std::string::npos);
        session_.close("doc");
    }
}

} // namespace
