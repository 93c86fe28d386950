// What refuses a RAW XML file: each line of the problem list, items beginning with "90",
// a missing schema and a schema failure. The message stands under "Aanmaken …-bestand",
// no file is written, a former file stays byte for byte, the document table and
// `fold_all` are as they were.

#include "rsx_writer_fixture.h"

#include "../app/program/catalogue_items.h"

#include <functional>

namespace {

using namespace rawexchange_test;

class rsx_refusal : public rsx_writer_test
{
public:
    // The cases change the document through these.
    using exchange_test::write_bytes;
    using rsx_writer_test::as_user;
    using rsx_writer_test::client_part22;
    using rsx_writer_test::loc;
    using rsx_writer_test::program_;
    using rsx_writer_test::received;

    // A client's bestek read in (or the document `kind` makes), with what passes every check
    // added as the user adds it: a paragraph of each of `paragraphs` (parts 0, 1 and 2.1), a
    // heading and a catalogue item of 1 m3; in the format of its catalogue year.
    xbase::table& valid_bestek(bool v171, const std::function<xbase::table&()>& kind = {},
                               const std::vector<std::string>& paragraphs = {"10", "11", "21"})
    {
        if (kind)
            kind();
        else
            received("raw.bestek", v171, {}, {}, {}, client_part22("raw.bestek"));
        {
            document_at_work w(closed_document(), data_);
            add_paragraphs(w, paragraphs, "TITEL", "Tekst");
            EXPECT_TRUE(w.content().addtussenhoofd("01"));
            for (double line : {0.0, 1.0})
                EXPECT_TRUE(w.typed("2301    00", line, "Grondwerk"));
            EXPECT_TRUE(w.content().insertbestekspost("010010", "711010", {}));
            // Code V where the kind offers it: an agreement's items keep their own.
            EXPECT_TRUE(w.at("2301001000", 1));
            const auto offered = tarnok::document::settlement_choices(w.doc(), w.locals());
            const bool v = std::find(offered.begin(), offered.end(), "V") != offered.end();
            EXPECT_TRUE(w.item_cells("010010", "", v ? "V" : "", 1));
        }
        xbase::table& t = reopened_document();
        loc().fold_all = 0;
        return t;
    }

    // The client's agreement without open items of the 2005 catalogue, read from its RAW text
    // file as the program opens one.
    xbase::table& closed_agreement_2005()
    {
        QTemporaryDir read;
        copy_document(read_raw_text_document(read, closed_agreement_2005_records()),
                      root_ / "doc.bst");
        session_.open(root_ / "doc.bst", "doc", {.mode = xbase::open_mode::exclusive});
        window_ = std::make_unique<xml_window>(session_, "doc", data_);
        session_.select("doc").set_order("zp1");
        loc().Init();
        return session_.select("doc");
    }

    // The item's body text typed on its head and text row.
    static void body(document_at_work& w, const std::string& item, const std::string& text)
    {
        for (double line : {0.0, 1.0})
            EXPECT_TRUE(w.typed("23" + item + "00", line, text)) << item;
    }
    // The item's unit and quantity typed in their cells.
    static void cells(document_at_work& w, const std::string& item, const std::string& unit,
                      double quantity)
    {
        EXPECT_TRUE(w.item_cells(item, unit, "", quantity)) << item;
    }

    std::vector<std::vector<value>> table_image(xbase::table& t)
    {
        std::vector<std::vector<value>> out;
        for (t.go_top(); !t.eof(); t.skip()) {
            std::vector<value> r{value(double(t.recno()))};
            for (int i = 0; i < t.field_count(); ++i)
                r.push_back(t.get(i));
            out.push_back(std::move(r));
        }
        return out;
    }
};

struct refusal_case
{
    std::string why;
    bool v171;
    std::function<void(rsx_refusal&, xbase::table&)> change;
    std::string message{}; // the beginning of the message
    std::string line{};    // a line it holds; empty: none asked
    std::string file = "werk.rsx";
    // The document of another kind than a bestek: the client's file it is read from.
    std::function<xbase::table&(rsx_refusal&)> kind{};
    // The paragraph parts the user adds a paragraph to.
    std::vector<std::string> paragraphs{"10", "11", "21"};
};

// The document of the client's file of the kind `root`, read in.
std::function<xbase::table&(rsx_refusal&)> client(const std::string& root)
{
    return [root](rsx_refusal& f) -> xbase::table& {
        return f.received(root, true, {}, {}, {}, rsx_refusal::client_part22(root));
    };
}

const std::string problems = "De volgende problemen zijn geconstateerd:\r";

// A client's bestek whose deel 2.2 holds `schedule` (headings and items), read in.
std::function<xbase::table&(rsx_refusal&)> client_bestek(const std::string& schedule)
{
    return [schedule](rsx_refusal& f) -> xbase::table& {
        return f.received(
            "raw.bestek", true, {}, {}, {},
            rsx_refusal::client_part22("raw.bestek", xml_element("dl22.vsub.compleet", schedule)));
    };
}

// A heading of a client's schedule.
std::string client_heading(const std::string& number, const std::string& title)
{
    return xml_element("dl22.bpost.tussenhoofd", xml_element("dl22.bpost.tussenhoofdnr", number) +
                                                     xml_element("romptekst", title));
}

// A zero item of a client's schedule: 1 m3 of main code 711010 with the settlement code
// `code`, which the client's package writes as it likes.
std::string client_item(const std::string& number, const std::string& code)
{
    const std::string main_code = xml_element("werkcategorie.nr", "71") +
                                  xml_element("subwerkcategorie.nr", "10") +
                                  xml_element("hoofdcode.volgnr", "10");
    return xml_element(
        "dl22.resultaatsverpl",
        xml_element("dl22.bpost.6cijfer.0",
                    xml_element("dl22.bpost.nr6.0", number) +
                        xml_element("romptekst", "Ontgraven") +
                        xml_element("dl22.eenheid.res.verpl", "m3") +
                        xml_element("dl22.hoev.res.verpl", "1", " kenmerk=\"" + code + "\"") +
                        xml_element("dl22.hoofdcode", main_code) +
                        xml_element("hoofdcode.hoofdtekst",
                                    xml_element("alinea.hoofdcode", "Ontgraven van grond."))));
}

// The provisions of a client's bestek: chapter 02 with paragraph 08.
std::string client_paragraph_08()
{
    return xml_element(
        "dl3.compleet",
        xml_element("bpl.hoofdstuk0109",
                    xml_element("hoofdstuk.nr0109", "02") +
                        xml_element("hoofdstuk.naam", "Uitvoering") +
                        xml_element("bpl.paragraaf.hfd0109",
                                    xml_element("paragraaf.nr2", "08") +
                                        xml_element("paragraaf.naam", "Paragraaf"))));
}

std::vector<refusal_case> refusal_cases()
{
    using T = xbase::table;
    using F = rsx_refusal;
    return {
        // The item-number column takes a follow-up item 1 after the last follow-up item of
        // the family before it (020099, then 020101); a heading typed between them leaves
        // 020101 without a zero item since its heading.
        {"a follow-up item without a zero item since its heading", true,
         [](F& f, T&) {
             f.as_user({"02", "020090", "020099", "0201", "020101"}, [](document_at_work& w) {
                 for (const char* item : {"020090", "020099", "020101"}) {
                     F::body(w, item, "Aanvullen");
                     F::cells(w, item, "m3", 2);
                 }
             });
         },
         problems, "- Post 020101 heeft geen nulpost.\r"},
        {"a provisional sum without its heading", true,
         [](F& f, T&) {
             f.as_user({"950010"}, [](document_at_work& w) { F::body(w, "950010", "Stelpost"); });
         },
         problems, "- Post 95 ontbreekt.\r"},
        {"a heading 95 without provisional sums", false, [](F& f, T&) { f.as_user({"95"}); },
         problems, "- Post 95 bestaat, maar bevat geen stelposten.\r"},
        {"a heading 96 without contributions", true, [](F& f, T&) { f.as_user({"96"}); }, problems,
         "- Post 96 bestaat, maar bevat geen bijdragen.\r"},
        // A new item's rows have no text until it is typed.
        {"a blank body text and a blank first line", true,
         [](F& f, T&) {
             f.as_user({"010030"}, [](document_at_work& w) { F::cells(w, "010030", "m3", 1); });
         },
         problems, "- Romptekst van post 010030 is leeg.\r"},
        {"an empty main code", true,
         [](F& f, T&) {
             f.as_user({"010040"}, [](document_at_work& w) {
                 F::body(w, "010040", "Zonder code");
                 F::cells(w, "010040", "m3", 1);
             });
         },
         problems, "- Hoofdcode van post 010040 is leeg.\r"},
        {"a unit with a full stop", false,
         [](F& f, T&) {
             f.as_user({}, [](document_at_work& w) {
                 EXPECT_TRUE(w.content().insertbestekspost("010050", "721010", {}));
                 F::cells(w, "010050", "st.", 1);
             });
         },
         problems,
         "- Eenheid st. bij 010050 is niet correct (alleen letters en cijfers mogen).\r"},
        {"a euro item in an agreement", true,
         [](F& f, T&) {
             f.as_user({"010060"}, [](document_at_work& w) {
                 F::body(w, "010060", "Bedrag");
                 F::cells(w, "010060", "EUR", 1);
             });
         },
         problems,
         "- Post 010060 is een EUR-post (Euro-posten mogen niet in een raamovereenkomst of "
         "deelopdracht).\r",
         "werk.rsx", client("raw.raamovereenkomst")},
        // No settlement cell offers a code the bestek does not allow; the client's bestek
        // brings one.
        {"a settlement code the bestek does not allow", true, [](F&, T&) {}, problems,
         "- Code hoeveelheid 'X' mag niet bij post 020070.\r", "werk.rsx",
         client_bestek(client_heading("02", "Verharding") + client_item("020070", "X"))},
        // Every agreement the XML reader brings has open items, whose codes the writer makes
        // "O"; one without them comes from an older RAW text file, and its catalogue year
        // takes the 1.5 writer.
        {"an agreement in 1.5 wants code O", false, [](F&, T&) {}, problems,
         "- Code hoeveelheid 'V' mag niet bij post 010010.\r", "werk.rsx",
         [](F& f) -> T& { return f.closed_agreement_2005(); }},
        // The provisions' paragraph command and number column refuse paragraph 08 outside
        // chapter 01; the client's bestek brings it.
        {"paragraph 08 breaks the seven-division", true, [](F&, T&) {}, problems,
         "- Bepalingnummer 02 08 mag niet (zevendeling).\r", "werk.rsx",
         [](F& f) -> T& {
             return f.received("raw.bestek", true, {}, {}, {},
                               F::client_part22("raw.bestek") + client_paragraph_08());
         }},
        // Deel 1 as the client's bestek brings it, without a paragraph, and none added: the
        // delete keeps the standard paragraphs 01 to 06, so a deel 1 once written never
        // empties.
        {"an empty part 1",
         true,
         [](F&, T&) {},
         problems,
         "- Deel 1. Algemeen is leeg.\r",
         "werk.rsx",
         {},
         {"10", "21"}},
        {"an amount that does not fit the format", true,
         [](F& f, T&) {
             f.as_user({}, [](document_at_work& w) {
                 EXPECT_TRUE(w.content().insertbestekspost("010080", "711010", {}));
                 // The price cell refuses an amount above 9,999,999.99; a quantity typed
                 // after the price is not held to it.
                 F::cells(w, "010080", "", 1);
                 EXPECT_TRUE(w.item_price("010080", 200));
                 F::cells(w, "010080", "", 10000000);
             });
         },
         problems, "- Getal 2000000000.00 bij post 010080 past niet in het bestand.\r", "werk.dsx",
         client("raw.deelopdracht.raamovereenkomst")},
        {"a bid form without the heading of its contributions", true,
         [](F& f, T&) {
             f.as_user({"960010"}, [](document_at_work& w) { F::body(w, "960010", "Bijdrage"); });
         },
         problems, "- Post 96 ontbreekt.\r", "werk.zsx"},
        {"a euro item in a framework bid form", true,
         [](F& f, T&) {
             f.as_user({"010090"}, [](document_at_work& w) {
                 F::body(w, "010090", "Bedrag");
                 F::cells(w, "010090", "EUR", 1);
             });
         },
         problems, "- Post 010090 is een EUR-post.\r", "werk.zsx",
         client("raw.inschrijvingsstaat.raamovereenkomst")},
        // The item-number column refuses a number beginning with 90; the client's bestek
        // brings one.
        {"items beginning with 90", true, [](F&, T&) {},
         "Dit bestek bevat besteksposten beginnend met 90.\rDeze besteksposten zijn niet "
         "toegestaan.",
         "", "werk.rsx", client_bestek(client_item("900010", "V"))},
        {"the problem list comes before the 90 items", true,
         [](F& f, T&) {
             f.as_user({"010040"}, [](document_at_work& w) {
                 F::body(w, "010040", "Zonder code");
                 F::cells(w, "010040", "m3", 1);
             });
         },
         problems, "- Hoofdcode van post 010040 is leeg.\r", "werk.rsx",
         client_bestek(client_item("900010", "V"))},
        {"a missing schema", true,
         [](F& f, T&) { fs::remove(f.program_ / "RSX" / "1.71" / "RAWSX.xsd"); },
         "Het RSX-bestand kan niet gevalideerd worden en kan daarom niet worden opgeslagen.\r\r"
         "Het bestand ",
         "RSX\\1.71\\RAWSX.xsd bestaat niet."},
        {"a schema the file does not satisfy", false,
         [](F& f, T&) {
             f.write_bytes(f.program_ / "RSX" / "1.5" / "RAWSX.xsd",
                           "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                           "<xs:element name=\"raw.ander\"/></xs:schema>");
         },
         "Het RSX-bestand voldoet niet aan het schema.\r\rPositie ", "raw.bestek"},
    };
}

TEST_F(rsx_refusal, EachRefusalLeavesFileTableAndViewAsTheyWere)
{
    for (const auto& c : refusal_cases()) {
        SCOPED_TRACE(c.why);
        fs::remove_all(program_ / "RSX");
        fs::copy(RSX_SOURCE_DIR, program_ / "RSX", fs::copy_options::recursive);
        xbase::table& valid =
            c.kind ? valid_bestek(
                         c.v171, [&]() -> xbase::table& { return c.kind(*this); }, c.paragraphs)
                   : valid_bestek(c.v171, {}, c.paragraphs);
        ASSERT_EQ(loc().s_versie >= 2015, c.v171);
        c.change(*this, valid);
        // A case the user makes reopens the document, in the view the window had.
        xbase::table& t = session_.select("doc");
        loc().fold_all = 0;
        t.go_top();
        t.skip(2);
        const long recno = t.recno();
        const auto before = table_image(t);
        t.go(recno);
        write_bytes(path(c.file), "oude inhoud");
        prompter_.questions.clear();
        prompter_.answer(ui::button::ok);
        EXPECT_FALSE(write(c.file, c.v171));
        ASSERT_EQ(prompter_.questions.size(), 1u);
        const auto& q = prompter_.questions.front();
        std::string ext = fs::path(c.file).extension().string().substr(1);
        EXPECT_EQ(q.title, "Aanmaken " + text::upper_ascii(ext) + "-bestand");
        EXPECT_EQ(q.code, 64);
        EXPECT_EQ(q.text.rfind(c.message, 0), 0u) << q.text;
        if (!c.line.empty()) {
            EXPECT_NE(q.text.find(c.line), std::string::npos) << q.text;
        }
        EXPECT_EQ(bytes_of(path(c.file)), "oude inhoud");
        EXPECT_EQ(beside(path(c.file)),
                  std::vector<std::string>{fs::path(c.file).filename().string()});
        xbase::table& after = session_.select("doc");
        EXPECT_EQ(after.recno(), recno);
        EXPECT_EQ(table_image(after), before);
        EXPECT_EQ(loc().fold_all, 0);
        session_.close("doc");
    }
}

TEST_F(rsx_refusal, TheValidBestekIsWrittenInBothFormats)
{
    for (bool v171 : {true, false}) {
        SCOPED_TRACE(v171);
        valid_bestek(v171);
        write_bytes(path("werk.rsx"), "oude inhoud");
        EXPECT_TRUE(write("werk.rsx", v171));
        EXPECT_TRUE(prompter_.questions.empty());
        EXPECT_TRUE(xmllint_accepts("werk.rsx", v171 ? "1.71" : "1.5"));
        EXPECT_NE(bytes_of(path("werk.rsx")), "oude inhoud");
        session_.close("doc");
    }
}

} // namespace

namespace {

TEST_F(rsx_refusal, AWriteThatFailsLeavesTheTargetAndNoTemporaryFile)
{
    valid_bestek(true);
    // A folder in the target's place: the finished file cannot be renamed over it.
    fs::create_directories(path("werk.rsx") / "inhoud");
    prompter_.answer(ui::button::ok);
    EXPECT_FALSE(write("werk.rsx", true));
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].title, "Aanmaken RSX-bestand");
    EXPECT_TRUE(fs::is_directory(path("werk.rsx") / "inhoud"));
    EXPECT_EQ(beside(path("werk.rsx")), std::vector<std::string>{"werk.rsx"});

    // Written over a file of the group, the new one stays the group's.
    fs::remove_all(path("werk.rsx"));
    write_bytes(path("werk.rsx"), "oude inhoud");
    const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::group_write;
    fs::permissions(path("werk.rsx"), shared);
    EXPECT_TRUE(write("werk.rsx", true));
    EXPECT_NE(bytes_of(path("werk.rsx")), "oude inhoud");
    EXPECT_EQ(fs::status(path("werk.rsx")).permissions(), shared);
}

} // namespace
