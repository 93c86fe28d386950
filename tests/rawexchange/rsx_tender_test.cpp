// Tender documents of the RAW XML writers: from the templates with their fill-ins, from
// the document's rows, and the cover of a stand-alone bid form; the bid-form dialog.

#include "rsx_writer_fixture.h"

#include "../calc/typed_item_figures.h"

#include "document/properties_ok.h"

namespace {

using namespace rawexchange_test;

class rsx_tender : public rsx_writer_test
{
protected:
    // The client's file of the kind `root` in the format `version` read in, with the tender
    // form the reader brings (the standard table of the version); paragraphs added, then
    // `user` run in the document's window. Its catalogue year (2015 for the 1.71 writer)
    // and the format give the tender form's version.
    xbase::table& bestek(bool v171, const std::string& version,
                         const std::string& root = "raw.bestek",
                         const std::function<void(document_at_work&)>& user = {})
    {
        // Only the 1.5 tender form has this line: the reader tells the format by it.
        const std::string phrase = version == "1.5"
                                       ? "<dlx.voor.compleet>(aanduiding van de opdracht volgens "
                                         "het bestek of het beschrijvend document)"
                                         "</dlx.voor.compleet>"
                                       : "";
        received(root, v171, {}, version, v171 ? "2015-01" : "2010-12",
                 phrase + client_part22(root));
        return worked_on(user);
    }

    // The document read in: paragraphs added, then `user` run in the document's window.
    xbase::table& worked_on(const std::function<void(document_at_work&)>& user = {})
    {
        {
            document_at_work w(closed_document(), data_);
            add_paragraphs(w, {"10", "11", "21"}, "TITEL", "Tekst");
            if (user) user(w);
        }
        return reopened_document();
    }

    // "Inschrijvingsbiljet invoegen" on the document: the calculation's command, which
    // adds the tender form and the cover of the document's version.
    void insert_tender_form()
    {
        struct answering_window : tarnok::calc_window
        {
            bool ask_yes_no(const std::string&, const std::string&) override { return true; }
        } window;
        tarnok::data master(session_, data_);
        tarnok::calc_settings settings;
        settings.data_folder = data_;
        tarnok::calc(session_, "doc", loc(), master, settings, &window)
            .invoegeninschrijvingsbiljet();
        session_.select("doc");
    }

    // The document properties changed by `change` and OK pressed, as the properties dialog
    // reads and writes them: the bestek number and description go into the fill-ins
    // "b" and "t", the tender rules into "r", the tenderers into theirs.
    void properties_ok(const std::function<void(tarnok::general_properties&)>& change)
    {
        struct quiet_window : tarnok::properties_window
        {
            void set_caption(const std::string&) override {}
            void scope(int) override {}
            std::string getcalcdirname(double) override { return {}; }
            std::string name() const override { return "doc"; }
            std::string originalfilename() const override { return "werk.bst"; }
            void normalise() override {}
            void zetpositie() override {}
            void mypaint() override {}
            void set_ischanged() override {}
        } frame;
        tarnok::data master(session_, data_);
        tarnok::calc_settings settings;
        settings.data_folder = data_;
        tarnok::calc engine(session_, "doc", loc(), master, settings);
        tarnok::document_properties p = read_document_properties(session_, frame, loc(), {}, {});
        change(p.general);
        apply_document_properties(session_, frame, loc(), p, {}, engine);
        session_.select("doc");
    }

    // The template's two number fields, of the form and of the cover, holding `number`.
    static std::string number_fields(const std::string& number)
    {
        const std::string field =
            "[<hoofdcode.invultekst lengte=\"37\" invultype=\"besteknummer\">" + number +
            "</hoofdcode.invultekst>]";
        return field + field;
    }

    // The template's field of the work holding `text`.
    static std::string work_field(const std::string& text)
    {
        return "[<hoofdcode.invultekst lengte=\"500\" invultype=\"omschrijving\">" + text +
               "</hoofdcode.invultekst>]";
    }

    std::string element_text(const xml::document& d, const std::string& type)
    {
        std::string out;
        std::function<void(const xml::node&)> walk = [&](const xml::node& n) {
            for (const auto& c : n.children()) {
                if (!c.is_element()) continue;
                if (c.attribute("invultype") == std::optional<std::string>(type))
                    out += "[" + c.markup() + "]";
                else
                    walk(c);
            }
        };
        walk(d.root());
        return out;
    }
};

TEST_F(rsx_tender, TemplateFillInsSetOnTheTreeWithMarkupCharacters)
{
    // The standard tender form's fill-ins typed in the rows' editor: the work over two
    // lines, the parcel, and the rules' line retyped without its field.
    bestek(true, "1.71", "raw.bestek", [](document_at_work& w) {
        EXPECT_TRUE(w.filled_in("4003", 1, "kade\rnoord"));
        EXPECT_TRUE(w.filled_in("4004", 1, "brug"));
        EXPECT_TRUE(w.typed("4005", 1, "met het reglement van de opdrachtgever"));
    });
    properties_ok([](tarnok::general_properties& p) {
        p.besteknummer = "B-7";
        p.omschrijving = "a < b & c</hoofdcode.invultekst>";
    });
    ASSERT_TRUE(write("werk.rsx", true));
    EXPECT_TRUE(xmllint_accepts("werk.rsx", "1.71"));
    const xml::document d = parsed("werk.rsx");
    // The form's number fills every empty field of its code, in form and cover.
    EXPECT_EQ(element_text(d, "besteknummer"), number_fields("B-7"));
    // Descriptions go in front of the template's text, a line break as a br.
    EXPECT_EQ(element_text(d, "omschrijving"),
              work_field("kade<br/>noordomschrijving van het werk"));
    EXPECT_EQ(element_text(d, "omschrijvingperceel"),
              "[<hoofdcode.invultekst lengte=\"500\" invultype=\"omschrijvingperceel\">brug"
              "omschrijving van het perceel</hoofdcode.invultekst>]");
    // The description, in the explanation's field, with markup characters stays text.
    EXPECT_EQ(element_text(d, "toelichting"),
              "[<hoofdcode.vrijetekst invultype=\"toelichting\">a &lt; b &amp; c"
              "&lt;/hoofdcode.invultekst&gt;</hoofdcode.vrijetekst>][<hoofdcode.vrijetekst "
              "invultype=\"toelichting\">a &lt; b &amp; c&lt;/hoofdcode.invultekst&gt;"
              "</hoofdcode.vrijetekst>]");
    // A row without a brace fills nothing.
    EXPECT_EQ(element_text(d, "reglement"),
              "[<hoofdcode.invultekst lengte=\"200\" invultype=\"reglement\"/>]");
}

TEST_F(rsx_tender, ClientTemplateFirstNumberWinsLaterDescriptionsGoInFront)
{
    // A client's own tender form, sent as a template (its name begins "sjabloon_"): the
    // reader rebuilds part 40 from the file's text, a row for each field. Only such a file
    // gives two rows of one code; the standard forms have one of each.
    struct client_field
    {
        std::string lead, length, type, value;
    };
    const std::vector<client_field> form = {
        {"Inschrijving op bestek nummer ", "37", "besteknummer", "B-7"},
        {"en op bestek nummer ", "37", "besteknummer", "B-8"},
        {"voor het werk ", "500", "omschrijving", "kade"},
        {"en het werk ", "500", "omschrijving", "brug"},
    };
    std::string lines;
    for (const auto& f : form)
        lines += xml_element(
            "alinea.inschrijvingsdocument",
            xml_element("hoofdcode.vastetekst", f.lead) +
                xml_element("hoofdcode.invultekst", f.value,
                            " lengte=\"" + f.length + "\" invultype=\"" + f.type + "\""));
    const std::string documents =
        xml_element("dlx.inschrijvingsbiljet",
                    xml_element("dlx.deel.naam", "Inschrijvingsbiljet") +
                        xml_element("inschrijvingsbiljet", lines)) +
        xml_element("dlx.voorblad.inschrijvingsstaat",
                    xml_element("dlx.deel.naam", "Inschrijvingsstaat") +
                        xml_element("inschrijvingsstaat",
                                    xml_element("alinea.inschrijvingsdocument",
                                                xml_element("hoofdcode.vastetekst", "Voorblad"))));
    xbase::table& t =
        received_file(client_file("raw.bestek", true, client_part22("raw.bestek") + documents), {},
                      "sjabloon_kade.xml");
    // The reader's rows of the form's fields: code and text.
    std::vector<std::pair<std::string, std::string>> fields;
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "40" &&
            !text::alltrim(t.get("code_hvh").as_string()).empty())
            fields.emplace_back(text::alltrim(t.get("code_hvh").as_string()),
                                text::rtrim(t.get("tekstrtf").as_string()));
    ASSERT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{
                          {"b", "Inschrijving op bestek nummer{B-7}"},
                          {"b", "en op bestek nummer{B-8}"},
                          {"o", "voor het werk{kade}"},
                          {"o", "en het werk{brug}"}}));
    worked_on();
    ASSERT_TRUE(write("werk.rsx", true));
    EXPECT_TRUE(xmllint_accepts("werk.rsx", "1.71"));
    const xml::document d = parsed("werk.rsx");
    // The first number fills the form's field and the cover's; the second finds them full.
    EXPECT_EQ(element_text(d, "besteknummer"), number_fields("B-7"));
    // Each description goes in front of what the field holds: the later one first.
    EXPECT_EQ(element_text(d, "omschrijving"), work_field("brugkadeomschrijving van het werk"));
}

TEST_F(rsx_tender, TemplateOrRowsByBidFormVersionAndKind)
{
    struct version_case
    {
        std::string why;
        bool v171;
        std::string version; // of the client's file; empty: a document with no tender version
        bool agreement;
        std::string title; // in the tender form; empty: written from the rows
    };
    const std::vector<version_case> cases = {
        {"1.71 takes its template for 1.6", true, "1.6", false, "(bestek, 2015)"},
        {"1.71 agreement", true, "1.5", true, "(raamovereenkomst, 2015)"},
        {"1.5 takes its template for 1.5", false, "1.5", false, "(bestek, 2010)"},
        {"1.5 writes the rows of a 1.6 document", false, "1.6", false, ""},
        {"no bid-form version: rows", true, "", false, ""},
        {"1.4: rows", true, "1.4", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The titles of the form and the cover retyped in the rows' editor.
        bestek(c.v171, c.version.empty() ? "1.71" : c.version,
               c.agreement ? "raw.raamovereenkomst" : "raw.bestek", [](document_at_work& w) {
                   EXPECT_TRUE(w.typed("4001", 1, "Eigen inschrijvingsbiljet"));
                   EXPECT_TRUE(w.typed("3901", 1, "Eigen voorblad"));
               });
        ASSERT_EQ(loc().biljetversie, c.version.empty() ? "1.71" : c.version);
        // Every template and the reader give the version; only a document without record
        // "0130" has none.
        if (c.version.empty()) loc().biljetversie.clear();
        ASSERT_TRUE(write("werk.rsx", c.v171));
        const std::string bytes = bytes_of(path("werk.rsx"));
        if (c.title.empty()) {
            EXPECT_NE(bytes.find("<inschrijvingsbiljet><alinea.inschrijvingsdocument>"
                                 "<hoofdcode.vastetekst>Eigen inschrijvingsbiljet"),
                      std::string::npos)
                << bytes;
            // The standard form's fields, not filled in, as long as their rows say; only a
            // length of 37, 200 or 500 names a field's type.
            EXPECT_NE(
                bytes.find("<hoofdcode.vastetekst>voor het werk </hoofdcode.vastetekst>"
                           "<hoofdcode.invultekst lengte=\"60\">.....</hoofdcode.invultekst>"),
                std::string::npos)
                << bytes;
            EXPECT_NE(bytes.find("<inschrijvingsstaat><alinea.inschrijvingsdocument>"
                                 "<hoofdcode.vastetekst>Eigen voorblad"),
                      std::string::npos);
        } else {
            EXPECT_NE(bytes.find(c.title), std::string::npos) << bytes;
            EXPECT_EQ(bytes.find("Eigen inschrijvingsbiljet"), std::string::npos);
        }
        session_.close("doc");
    }
}

TEST_F(rsx_tender, BidFormCoverFromTheBestekTemplateFilledPerTenderer)
{
    // The reader drops a bid form's tender documents; the user inserts them and names the
    // three tenderers in the properties.
    received("raw.inschrijvingsstaat.raamovereenkomst", true, {});
    insert_tender_form();
    properties_ok([](tarnok::general_properties& p) {
        p.inschrijvers[0].naam = "Aannemer A";
        p.inschrijvers[0].gevestigd = "Delft";
        p.inschrijvers[1].naam = "Aannemer B";
        p.inschrijvers[1].gevestigd = "Gouda";
        p.inschrijvers[2].naam = "Aannemer C";
        p.inschrijvers[2].gevestigd = "Breda";
    });
    ASSERT_TRUE(write("werk.zsx", true));
    EXPECT_TRUE(xmllint_accepts("werk.zsx", "1.71"));
    const xml::document d = parsed("werk.zsx");
    EXPECT_EQ(d.root().name(), "raw.inschrijvingsstaat.raamovereenkomst");
    const auto cover = d.root().select("ins.stt.voorblad/voorblad.inschrijvingsstaat");
    ASSERT_TRUE(cover);
    EXPECT_FALSE(d.root().select("ins.stt.voorblad/inschrijvingsstaat"));
    EXPECT_NE(cover->text().find("(bestek, 2015)"), std::string::npos);
    for (const auto& [type, v] :
         std::vector<std::pair<std::string, std::string>>{{"inschrijverbedrijfa", "Aannemer A"},
                                                          {"inschrijverplaatsa", "Delft"},
                                                          {"inschrijverbedrijfb", "Aannemer B"},
                                                          {"inschrijverplaatsb", "Gouda"},
                                                          {"inschrijverbedrijfc", "Aannemer C"},
                                                          {"inschrijverplaatsc", "Breda"}}) {
        SCOPED_TRACE(type);
        EXPECT_NE(element_text(d, type).find(">" + v + "<"), std::string::npos);
    }
}

TEST_F(rsx_tender, MissingTemplateIsAProblemOfTheList)
{
    bestek(true, "1.71");
    fs::remove(data_ / "sjabloon_bestek v2015.xml");
    prompter_.answer(ui::button::ok);
    EXPECT_FALSE(write("werk.rsx", true));
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_NE(prompter_.questions[0].text.find(
                  "- Sjabloon sjabloon_bestek v2015.xml ontbreekt of is onvolledig.\r"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(path("werk.rsx")));
}

TEST_F(rsx_tender, BidFormDialogAnswers)
{
    struct dialog_case
    {
        std::string why;
        int answer;
        bool v_isbestek, written, totals;
    };
    const std::vector<dialog_case> cases = {
        {"with amounts", 1, true, true, true},
        {"without amounts", 2, true, true, false},
        {"cancelled, or closed by its frame", 0, true, false, false},
        {"no dialog without the bestek module: amounts", 0, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The client's bid form with a euro item, its amount typed in the estimate.
        received("raw.inschrijvingsstaat", true, {}, {}, {},
                 client_bid_schedule("raw.inschrijvingsstaat", true, "EUR", "V", "V"));
        // The tender schedule's view, which the writer leaves for its own while it works.
        ASSERT_EQ(loc().fold_all, 3);
        tarnok::typed_item_figures(session_, "doc", loc(), data_).type_amount("010010", 12.5);
        zsx_answer = c.answer;
        writer_context().v_isbestek = c.v_isbestek;
        fs::remove(path("werk.zsx"));
        prompter_.statuses.clear();
        EXPECT_EQ(write("werk.zsx", true), c.written);
        EXPECT_TRUE(prompter_.questions.empty());
        EXPECT_EQ(loc().fold_all, 3);
        ASSERT_FALSE(prompter_.statuses.empty());
        EXPECT_EQ(prompter_.statuses.back(), "");
        EXPECT_EQ(fs::exists(path("werk.zsx")), c.written);
        if (c.written) {
            const std::string bytes = bytes_of(path("werk.zsx"));
            EXPECT_EQ(bytes.find("<ins.stt.totaal.bedrag>12.50</ins.stt.totaal.bedrag>") !=
                          std::string::npos,
                      c.totals);
            EXPECT_NE(bytes.find(c.totals ? ">12.50</ins.stt.hoev.res.verpl>"
                                          : ">0.00</ins.stt.hoev.res.verpl>"),
                      std::string::npos)
                << bytes;
        }
        session_.close("doc");
    }
}

} // namespace
