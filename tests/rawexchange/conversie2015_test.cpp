// Pasted items converted to the main codes of the 2015 catalogue: classification of each
// item, the choice of a split code, the text rows and the log, and Cancel.

#include "../app/program/catalogue_items.h"
#include "../started_document.h"
#include "fixture.h"
#include "made_document.h"
#include "moved_catalogue_codes.h"

#include "../chosen_deficode.h"
#include "../grid/exchange_document.h"

#include "rawexchange/conversie2015.h"

#include "content/program_clipboard.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "window/selection/line_selection.h"

#include "platform/rtf/reader.h"

#include <functional>

namespace {

using namespace rawexchange_test;
using tarnok::raw::conversie2015;

// A result obligation of a client's 2010 bestek as another party's package writes it: item
// `number` of main code `code`, its head text "Kop <number>", one text line and, when given,
// the content `deficode` at position 1, both written as numbers ("1", "2"). An item of
// the catalogue carries the release it was written on (`release` "2010-07") and its date of
// last change (`changed`); a free item says its text is its own.
std::string client_item(const std::string& number, const std::string& code,
                        const std::string& release, const std::string& changed,
                        const std::string& deficode = "")
{
    const std::string main =
        xml_element("dl22.hoofdcode", xml_element("werkcategorie.nr", code.substr(0, 2)) +
                                          xml_element("subwerkcategorie.nr", code.substr(2, 2)) +
                                          xml_element("hoofdcode.volgnr", code.substr(4, 2)));
    const std::string version = code.ends_with("99")
                                    ? xml_element("versie.eigen.tekst", "")
                                    : xml_element("versie.datum", changed) +
                                          xml_element("versie.status", "verplicht") +
                                          xml_element("versie.jaarversie", release) +
                                          xml_element("versie.laatste.mutatie", changed);
    std::string item =
        xml_element("dl22.bpost.nr6.0", number) + main +
        xml_element("romptekst", "Kop " + number) +
        xml_element("dl22.eenheid.res.verpl", "m3", " eenheidwijzigbaar=\"ja\"") +
        xml_element("dl22.hoev.res.verpl", "1", " kenmerk=\"V\"") +
        xml_element("versie.informatie", version) +
        xml_element("hoofdcode.hoofdtekst", xml_element("alinea.hoofdcode", "Tekst"));
    if (!deficode.empty())
        item += xml_element(
            "deficode",
            xml_element("positie.nr", "1") +
                xml_element("inhoud.nr", std::to_string(std::stoi(deficode))) +
                xml_element("deficode.inhoud.tekst", xml_element("alinea.hoofdcode", "deficode")));
    return xml_element("dl22.resultaatsverpl", xml_element("dl22.bpost.6cijfer.0", item));
}

class conversion : public exchange_test
{
protected:
    void SetUp() override
    {
        exchange_test::SetUp();
        for (const char* stem : {"Conv2015", "Conv1015"})
            for (const char* ext : {".dbf", ".cdx"})
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string(stem) + ext),
                              data_ / (std::string(stem) + ext));
        // The templates the new-document dialog offers on its pages of 2010 and 2015.
        for (const char* stem : {"2010 deelopdracht", "2015 bestek"})
            for (const char* ext : {".zps", ".fpt", ".cdx"})
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string(stem) + ext),
                              data_ / (std::string(stem) + ext));
        session_.open(data_ / "cat2015.dbf", "cat");
        session_.open(data_ / "Conv2015.dbf", "conv2015");
        session_.open(data_ / "Conv1015.dbf", "conv1015");
        xbase::table& c = from_template("dbstk2010", "_rawcopytemp");
        for (c.go_top(); !c.eof(); c.skip())
            c.remove();
        c.pack();
    }

    xbase::table& clipboard() { return session_.select("_rawcopytemp"); }

    // Items of a new document of `year` (2010 or 2015) that "Nieuw bestek" makes of the
    // year's template (in 2010 a sub-order, the only one that page offers), inserted from the
    // catalogue (`fill` types into them), each item marked as a click in the margin marks it
    // and copied as the copy command writes its buffer, in place of the fixture's.
    void copied(const std::vector<std::string>& numbers, const std::vector<std::string>& codes,
                const std::function<void(document_at_work&)>& fill = {}, int year = 2010)
    {
        if (!moved_codes_laid) add_moved_catalogue_codes(data_ / "cat2010.dbf");
        moved_codes_laid = true;
        const std::string stem = "werk" + std::to_string(year);
        const std::string templ = year == 2010 ? "2010 deelopdracht.zps" : "2015 bestek.zps";
        const fs::path file = path(stem + ".bst");
        started_document::new_of_template(templ, data_, file);
        {
            document_at_work w(file, data_);
            for (std::size_t i = 0; i < numbers.size(); ++i)
                ASSERT_TRUE(w.content().insertbestekspost(numbers[i], codes[i], {})) << numbers[i];
            if (fill) fill(w);
        }
        copy_marked(file, stem, numbers, year);
    }

    // The client's bestek of the 2010 catalogue with the result obligations `items` (see
    // `client_item`) and the tail items `tail`, read in as the program opens the file, and
    // the rows of `numbers` marked and copied as `copied` does. The client's package stamps
    // each item with the release it was written on, so items of one main code may differ in
    // their stamps, where a document made on one catalogue stamps them alike.
    void received_copied(const std::string& items, const std::string& tail,
                         const std::vector<std::string>& numbers)
    {
        QTemporaryDir read;
        const fs::path file = path("klant.bst");
        const std::string part =
            xml_element("dl22.vsub.compleet", items) + xml_element("dl22.staart.compleet", tail);
        copy_document(read_client_bestek(
                          read, xml_element("dl2.compleet", xml_element("dl22.compleet", part))),
                      file);
        started_document::opened_from(file, SAMPLE_DATA_DIR, "aangeleverd.rsx");
        copy_marked(file, "klant", numbers, 2010);
    }

    // The rows of `numbers` of the document `file` of `year` marked as a click in the margin
    // marks them and copied as the copy command writes its buffer, in place of the fixture's.
    void copy_marked(const fs::path& file, const std::string& alias,
                     const std::vector<std::string>& numbers, int year)
    {
        session_.close("_rawcopytemp");
        tarnok::fixed_document_host host;
        host.alias = alias;
        host.original = file.string();
        host.temporary = path(alias).string();
        tarnok::document_settings settings;
        settings.data_folder = data_;
        xbase::table& doc = session_.open(file, host.alias, {.mode = xbase::open_mode::exclusive});
        doc.set_order(tarnok::document::tag_zp1);
        tarnok::locals l(session_, host, settings);
        l.Init();
        ASSERT_EQ(l.s_versie, year);
        tarnok::line_selection selection;
        for (const std::string& number : numbers) {
            ASSERT_TRUE(tarnok::document::seek_row(doc, "23" + number + "00")) << number;
            selection.myselect(doc, l, {}, false, false);
        }
        tarnok::write_copy_buffer(session_, doc, path("rawcopy.dbf"));
        session_.close(host.alias);
    }

    // Every field of every row, to tell a clipboard left alone.
    std::vector<std::vector<value>> image()
    {
        xbase::table& c = clipboard();
        std::vector<std::vector<value>> out;
        for (c.go_top(); !c.eof(); c.skip()) {
            std::vector<value> r;
            for (int i = 0; i < c.field_count(); ++i)
                r.push_back(c.get(i));
            out.push_back(r);
        }
        return out;
    }

    struct head_fields
    {
        std::string hoofdcode, jaarmaand, vmutatie, text;
        bool present = false;
    };
    // The item's head row and its first text row, the one the conversion rewrites.
    head_fields head_of(const std::string& number)
    {
        head_fields h;
        xbase::table& c = clipboard();
        for (c.go_top(); !c.eof(); c.skip()) {
            if (c.get("indicatief").as_string() != number + "00") continue;
            h.present = true;
            if (c.get("regelnr").as_number() == 0) {
                h.hoofdcode = text::rtrim(c.get("hoofdcode").as_string());
                h.jaarmaand = text::rtrim(c.get("jaarmaand").as_string());
                h.vmutatie = text::rtrim(c.get("vmutatie").as_string());
            } else if (c.get("regelnr").as_number() == 1) {
                h.text = rtf::rtf2tekst(c.get("tekstrtf").as_string());
            }
        }
        return h;
    }

    tarnok::raw::conversion_context ctx(int year = 2015)
    {
        return {.session = session_,
                .clipboard = clipboard(),
                .target_year = year,
                .frmmemo = [this](const std::string& caption, const std::string& t) {
                    memo_caption = caption;
                    memo = t;
                }};
    }

    std::string memo, memo_caption;
    bool moved_codes_laid = false;
};

TEST_F(conversion, EachItemClassified)
{
    struct item_case
    {
        std::string why, number, code, release, changed, deficode;
        int vlag;
        std::string nieuw, opmerking;
    };
    const std::vector<item_case> cases = {
        {"split code, both candidates pass", "010010", "712010", "2010-07", "2010-07-01", "01", 2,
         "", "Hoofdcode is verplaatst. Kies een hoofdcode."},
        {"split code, one candidate changed its content", "010020", "712010", "2010-07",
         "2010-07-01", "02", 0, "711010", "Hoofdcode is verplaatst."},
        {"code known by its first four digits only", "010030", "712030", "2010-07", "2010-07-01",
         "", 1, "712030", "Inhoud van de hoofdcode is gewijzigd. Kan niet overgenomen worden."},
        {"code no longer in the catalogue", "010040", "733010", "2010-07", "2010-07-01", "", 1,
         "733010", "Hoofdcode bestaat niet meer."},
        {"same mutation date as the catalogue", "010050", "711010", "2010-07", "2015-07-01", "", 0,
         "711010", ""},
        {"other date, content unchanged", "010060", "711010", "2010-07", "2010-07-01", "", 0,
         "711010", ""},
        {"other date, content changed", "010070", "711020", "2010-07", "2010-07-01", "02", 1,
         "711020", "Inhoud van de hoofdcode is gewijzigd. Kan niet overgenomen worden."},
        {"free code passes", "010080", "711099", "", "", "", 0, "711099", ""},
        {"a tail item, without a code, passes", "929990", "", "", "", "", 0, "000000", ""},
    };
    std::string items = "<dl22.bpost.tussenhoofd><dl22.bpost.tussenhoofdnr>0100"
                        "</dl22.bpost.tussenhoofdnr><romptekst>Grondwerk</romptekst>"
                        "</dl22.bpost.tussenhoofd>";
    for (const auto& c : cases)
        if (!c.code.empty())
            items += client_item(c.number, c.code, c.release, c.changed, c.deficode);
    const std::string tail = xml_element(
        "dl22.staart.6cijfer",
        xml_element("dl22.staart.6cijfer.0",
                    xml_element("dl22.staart.nr6", "929990") +
                        xml_element("romptekst", "Kop 929990") +
                        xml_element("dl22.staart.eenheid", "EUR") +
                        xml_element("dl22.staart.hoev.res.verpl", "0", " kenmerk=\"\"")));
    // The heading marked with the items under it (the margin's question answered yes), then
    // the tail item.
    prompter_.answer(ui::button::yes);
    received_copied(items, tail, {"0100  ", "929990"});
    conversie2015 d(ctx());
    EXPECT_TRUE(d.vullen());
    ASSERT_EQ(d.rows().size(), cases.size() + 1);
    EXPECT_TRUE(d.rows().front().heading());
    EXPECT_EQ(d.rows().front().origineel, "");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        const auto& r = d.rows()[i + 1];
        SCOPED_TRACE(c.why);
        EXPECT_EQ(r.post, c.number);
        EXPECT_EQ(r.vlag, c.vlag);
        EXPECT_EQ(r.nieuw, c.nieuw);
        EXPECT_EQ(r.opmerking, c.opmerking);
        EXPECT_EQ(r.omschr, "Kop " + c.number);
    }
    // The stamps each way gives.
    EXPECT_EQ(d.rows()[1].jaarmaand, "201501");
    EXPECT_EQ(d.rows()[2].jaarmaand, "201507");
    EXPECT_EQ(d.rows()[2].vmutatie, "2015-07-01");
    EXPECT_EQ(d.rows()[5].jaarmaand, "201501");
    EXPECT_EQ(d.rows()[5].vdatum, "2015-01-01");
    EXPECT_EQ(d.rows()[6].jaarmaand, "201007");
}

TEST_F(conversion, ChoosingASplitCodeAndTheLog)
{
    copied({"010010", "010030"}, {"712010", "712030"},
           [](document_at_work& w) { ASSERT_TRUE(w.filled_in("2301001000", 1, "klei")); });
    conversie2015 d(ctx());
    ASSERT_TRUE(d.vullen());
    const auto offered = d.candidates(d.rows()[0]);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0],
              std::make_pair(std::string("711010"), std::string("Ontgraven in den droge")));
    const auto untouched = image();
    // OK without a choice: the message, nothing applied.
    prompter_.answer(ui::button::ok);
    EXPECT_FALSE(d.verwerken());
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text, "Kies bij bestekspost 010010 een hoofdcode.");
    EXPECT_EQ(prompter_.questions[0].title, "Besteksposten plakken");
    EXPECT_EQ(image(), untouched);
    d.rows()[0].nieuw = "711010";
    EXPECT_TRUE(d.verwerken());
    const auto h = head_of("010010");
    EXPECT_EQ(h.hoofdcode, "711010");
    EXPECT_EQ(h.jaarmaand, "201501");
    EXPECT_EQ(h.vmutatie, "2015-01-01");
    // The catalogue's text up to its fill-in, then the user's filled-in part.
    EXPECT_EQ(h.text, "Ontgraven van grond in den droge, volgens tekening {klei}");
    EXPECT_FALSE(head_of("010030").present);
    EXPECT_EQ(memo_caption, "Besteksposten plakken");
    EXPECT_EQ(memo, "Bestekspost 010010: hoofdcodenummer is gewijzigd van 712010 in 711010.\r"
                    "Bestekspost 010030 met hoofdcode 712030 kan niet overgenomen worden.\r");
}

// The contents a user gives item 711020 in a 2010 document, read as the clipboard holds them:
// the deficode row of position 10 decides, whatever the item's own text row holds.
TEST_F(conversion, AChosenContentThatChangedRefusesTheItem)
{
    struct content_case
    {
        std::string why, content;
        int vlag;
        std::string opmerking;
    };
    const std::vector<content_case> cases = {
        {"the catalogue's first content, unchanged in 2015", "01", 0, ""},
        {"content 02 chosen, changed in 2015", "02", 1,
         "Inhoud van de hoofdcode is gewijzigd. Kan niet overgenomen worden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        copied({"010010"}, {"711020"}, [&c](document_at_work& w) {
            ASSERT_TRUE(chosen_deficode(w.content(), w.doc(), "010010", "10", c.content));
        });
        std::vector<std::string> contents;
        xbase::table& b = clipboard();
        for (b.go_top(); !b.eof(); b.skip())
            if (b.get("indicatief").as_string() == "01001010")
                contents.push_back(text::rtrim(b.get("defi_inh").as_string()));
        EXPECT_EQ(contents, std::vector<std::string>{c.content});
        conversie2015 d(ctx());
        EXPECT_EQ(d.vullen(), c.vlag != 0);
        ASSERT_EQ(d.rows().size(), 1u);
        EXPECT_EQ(d.rows()[0].vlag, c.vlag);
        EXPECT_EQ(d.rows()[0].opmerking, c.opmerking);
    }
}

TEST_F(conversion, DialogAnswersAndCancel)
{
    struct dialog_case
    {
        std::string why;
        int target_year;
        std::string code;
        int source_year; // of the document the item is copied from
        bool shown, answer;
        std::string hoofdcode_after, text_after;
    };
    const std::vector<dialog_case> cases = {
        {"one catalogue year keeps the user's text, no dialog", 2015, "711010", 2015, false, true,
         "711010", "Eigen tekst {zand}"},
        {"a 2015 item in a 2010 document is refused and gone", 2010, "711010", 2015, true, true,
         "", ""},
        {"cancel leaves the clipboard", 2015, "712010", 2010, true, false, "712010",
         "Eigen tekst {zand}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        copied(
            {"010010"}, {c.code},
            [](document_at_work& w) {
                ASSERT_TRUE(w.typed("2301001000", 1, "Eigen tekst {zand}"));
            },
            c.source_year);
        const auto before = image();
        bool shown = false;
        const bool answer =
            tarnok::raw::frmconversie2015(ctx(c.target_year), [&](conversie2015& d) {
                shown = true;
                // The script: OK for a refusal, Cancel for a choice.
                return d.rows()[0].vlag == 1 ? d.verwerken() : false;
            });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(answer, c.answer);
        const auto h = head_of("010010");
        EXPECT_EQ(h.hoofdcode, c.hoofdcode_after);
        EXPECT_EQ(h.text, c.text_after);
        if (!c.answer) {
            EXPECT_EQ(image(), before);
        }
    }
}

TEST_F(conversion, WithoutConv1015EveryCandidateCountsAsChanged)
{
    session_.close("conv1015");
    copied({"010010", "010020"}, {"712010", "711010"});
    conversie2015 d(ctx());
    EXPECT_TRUE(d.vullen());
    ASSERT_EQ(d.rows().size(), 2u);
    for (const auto& r : d.rows()) {
        SCOPED_TRACE(r.post);
        EXPECT_EQ(r.vlag, 1);
        EXPECT_EQ(r.opmerking,
                  "Inhoud van de hoofdcode is gewijzigd. Kan niet overgenomen worden.");
    }
}

// An item typed into the item-number column has no main code: nothing in the 2015
// catalogue can be asked about it, so it passes as it is, without the dialog.
TEST_F(conversion, AnItemWithoutAMainCodePassesUnchanged)
{
    const fs::path file = path("getypt.bst");
    started_document::new_of_template("dbstk2010", data_, file);
    ASSERT_EQ(typed_item_numbers(file, data_, {"010090"}), std::vector<std::string>{""});
    copy_marked(file, "getypt", {"010090"}, 2010);
    ASSERT_EQ(head_of("010090").hoofdcode, "");
    const auto before = image();
    conversie2015 d(ctx());
    EXPECT_FALSE(d.vullen());
    EXPECT_TRUE(d.answer);
    ASSERT_EQ(d.rows().size(), 1u);
    EXPECT_EQ(d.rows()[0].vlag, 0);
    EXPECT_EQ(d.rows()[0].opmerking, "");
    EXPECT_EQ(image(), before);
    EXPECT_EQ(memo, "");
}

TEST_F(conversion, WithoutConv2015NothingCountsAsMoved)
{
    session_.close("conv2015");
    copied({"010010"}, {"712010"});
    conversie2015 d(ctx());
    EXPECT_TRUE(d.vullen());
    EXPECT_EQ(d.rows()[0].opmerking, "Hoofdcode bestaat niet meer.");
}

} // namespace
