/*
 * Runs the XML exchange import from end to end: what survives an export and import, how prices and
 * links are derived, which parts are skipped, and which questions the user gets. Most tests write
 * an XML text to file_, queue the answers and call the importer, which returns an empty string or
 * an error text. An interactive run asks about each set and finally whether to delete the file; a
 * batch run asks nothing and deletes the file after a successful import. The failure tests compare
 * the bytes of the table files before and after, so a partly done import cannot pass unnoticed.
 */
#include "import_fixture.h"

#include "imports/master_hold.h"
#include "imports/zpcalculatie.h"
#include "masterdata/build_up.h"
#include "masterdata/element_details.h"
#include "masterdata/element_export.h"
#include "masterdata/element_key.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"

namespace imports_test {
namespace {

using tarnok::imp_zpcalculatie;
using tarnok::zpcalculatie_options;

// These element fields have to come back from an export and import with the same values, apart
// from line breaks in text.
const std::vector<std::string> kept_element_fields = {
    "nummer",   "nivo",   "elementsoo", "kop",        "opmerking", "eenheid_c",
    "bedragex", "opslag", "bedrag",     "prijsindex", "type",      "hoeveelhd"};
// Element fields that come back empty after the round trip. A name belongs either here or in the
// list above, depending on whether the exchange format carries it.
const std::vector<std::string> lost_element_fields = {"datum", "btw_code", "kostentype",
                                                      "leverancr"};
// The same division for the build-up links: these fields return unchanged, and those in the next
// list return empty or zero.
const std::vector<std::string> kept_link_fields = {"nivo",   "wpakket",   "tcalcset",  "tnivo",
                                                   "tarief", "hoeveelhd", "productie", "prodtype"};
const std::vector<std::string> lost_link_fields = {"hvrtarief", "prod_kader", "aant_norm",
                                                   "opmerking"};

// An interactive test must queue its answers in the order of the questions: one for each set that
// can be read, then the closing one about the file.
class zpcalculatie : public import_fixture
{
protected:
    // Overwrites file_ on each call, so a test can run several imports in a row even when the
    // previous one deleted the file. The return value is the importer's text, empty when there is
    // no error to report.
    std::string run(const std::string& xml, bool batch = false)
    {
        write_file(file_, xml);
        zpcalculatie_options o;
        o.file = file_;
        o.batch = batch;
        return imp_zpcalculatie(env_, o);
    }
    // The closing question of an interactive run, answered No.
    void keep_file() { prompter_.answer(ui::button::no); }
    std::string closing() const { return prompter_.questions.back().text; }

    // Wraps the body in a single set with number 5, so the expectations read the rows of set 5 and
    // the fixture's set 0 stays out of them.
    static std::string set_file(const std::string& body)
    {
        return "<tarnok-impex-v2.3 datum=\"2026-12-28\"><calcset id=\"5\" naam=\"import\">" +
               body + "</calcset></tarnok-impex-v2.3>";
    }
    // Relies on root_ being ready: a base class is constructed before the members of the derived
    // class.
    const fs::path file_ = root_ / "stam.xml";
};

TEST_F(zpcalculatie, an_exported_set_comes_back_with_the_fields_the_format_carries)
{
    // The level table is open for the edits and the export only, and is closed again before the
    // import.
    s_.open(data_ / "nivo.dbf", "nivo").set_order("nummer");
    tari().set_order("tari_n");
    // The key is the set number right-aligned in six places, then the two-character level, then
    // the element number.
    ASSERT_TRUE(tari().seek(xbase::value("     0" + std::string("00") + "T200")));
    // A cost type and a build-up row's type as the element window stores what is typed.
    ASSERT_TRUE(tarnok::store_detail(s_, tari(), "kostentype", "2").stored);
    // Starts from the first link and seeks the element that owns it, because store_build_up is
    // given the element table and has to find it on the link's owner.
    pm().go(1);
    ASSERT_TRUE(tari().seek(xbase::value(tarnok::element_key(pm().get("calcset").as_number(),
                                                             tarnok::trimmed(pm(), "nivo"),
                                                             tarnok::trimmed(pm(), "wpakket")))));
    ASSERT_TRUE(tarnok::store_build_up(s_, tari(), tarnok::build_up_field::figure, "t",
                                       tarnok::build_up_cell::type)
                    .stored);
    tarnok::settle_shown_element(s_, tari()); // the details shown again: the price follows
    // The snapshots are taken after the edits and before the export, so they hold exactly what
    // goes into the file.
    const auto elements = rows("tari", 0, kept_element_fields);
    const auto links = rows("pm", 0, kept_link_fields);
    ASSERT_EQ(tarnok::write_exchange_file(s_, 0, file_), "");
    s_.close("nivo");

    // Yes answers the question about the set; the No queued next is for deleting the file.
    prompter_.answer(ui::button::yes);
    keep_file();
    zpcalculatie_options o;
    o.file = file_;
    EXPECT_EQ(imp_zpcalculatie(env_, o), "");

    // The heading's line break became a blank.
    auto expected = elements;
    // The pair has to be replaced before the single line feed. The other way round, a CRLF would
    // leave its carriage return behind next to the blank.
    expected[0] = text::strtran(text::strtran(expected[0], "\r\n", " "), "\n", " ");
    EXPECT_EQ(rows("tari", 0, kept_element_fields), expected);
    EXPECT_EQ(rows("pm", 0, kept_link_fields), links);
    // The cost type stored above makes this check count: it was filled before the export and is 0
    // after the import. An empty date shows as eight blanks.
    for (const std::string& row : rows("tari", 0, lost_element_fields))
        EXPECT_EQ(row, "datum=        |btw_code=0|kostentype=0|leverancr=|");
    for (const std::string& row : rows("pm", 0, lost_link_fields))
        EXPECT_EQ(row, "hvrtarief=0|prod_kader=0|aant_norm=0|opmerking=|");
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
    EXPECT_EQ(pm().mode(), xbase::open_mode::shared);
    // The index orders must also be the ones from before the import, as the program goes on using
    // the same open tables.
    EXPECT_EQ(tari().order(), "TARI_N");
    EXPECT_EQ(pm().order(), "PMN");
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_EQ(closing(), "Het inlezen van het Z&P Tarnok Stamgegevens-bestand is gebeurd.\n\n"
                         "Moet het importbestand verwijderd worden?");
    EXPECT_TRUE(fs::is_empty(temp_)); // no copy of the tables left behind
    const auto& events = prompter_.progress_events;
    EXPECT_EQ(std::count(events.begin(), events.end(), "busy"), 1)
        << "the set is read under the busy pointer";
    // One "normal" for the one "busy": the pointer must not stay busy once the set has been read.
    EXPECT_EQ(std::count(events.begin(), events.end(), "normal"), 1);
}

TEST_F(zpcalculatie, figures_headings_levels_composites_and_free_fields)
{
    prompter_.answer(ui::button::yes);
    keep_file();
    // The levels "0" and "00" are the same level. An element may give its number as elementNummer
    // or as code, and an item may point to it with elementNummer or ident. H has no numeriek part,
    // which makes it a heading even though it has an item.
    EXPECT_EQ(run(set_file(R"(
<niveau id="0">
 <element><elementNummer>A</elementNummer><omschrijving>Alleen prijs</omschrijving>
  <numeriek><prijs>12.5</prijs></numeriek></element>
 <element><elementNummer>B</elementNummer><omschrijving>Bruto</omschrijving>
  <numeriek><brutoKostprijs>10</brutoKostprijs><kostprijsOpslag>15</kostprijsOpslag>
   <eenheid>stuks</eenheid></numeriek></element>
 <element><elementNummer>K4</elementNummer><numeriek><prijs>4</prijs></numeriek></element>
 <element><code>K10</code><omschrijving>Financiële post</omschrijving>
  <numeriek><prijs>10</prijs></numeriek>
  <vrijeVelden><tekst naam="ArtikelNummer">ART-1</tekst><tekst naam="geenkolom">x</tekst>
   <float naam="calcset">9</float></vrijeVelden></element>
</niveau>
<niveau id="1">
 <element><elementNummer>H</elementNummer><omschrijving>Kop</omschrijving>
  <onderbouwing><item calcset="5" level="0" elementNummer="K4"><productie>2</productie>
   <productieType>u</productieType><hoeveelheid>1</hoeveelheid></item></onderbouwing></element>
 <element><elementNummer>C</elementNummer><numeriek><hoeveelheid>2</hoeveelheid></numeriek>
  <onderbouwing><item calcset="5" level="00" elementNummer="K4"><hoeveelheid>3</hoeveelheid></item>
   <item calcset="5" level="00" ident="K10"><hoeveelheid>1</hoeveelheid></item></onderbouwing></element>
 <element><elementNummer>D</elementNummer><numeriek><hoeveelheid>2</hoeveelheid></numeriek>
  <onderbouwing><item calcset="5" level="00" elementNummer="K4"><hoeveelheid>3</hoeveelheid></item>
   <item calcset="5" level="01" elementNummer="LATER"><hoeveelheid>1</hoeveelheid></item></onderbouwing></element>
 <element><elementNummer>LATER</elementNummer><numeriek><prijs>10</prijs></numeriek></element>
</niveau>)")),
              "");
    // B costs 10 plus 15 percent, 11.5. C has no price of its own, so it is worked out from its
    // items: (3 x 4 + 1 x 10) / 2 = 11. D reaches only (3 x 4) / 2 = 6, because LATER is not in
    // the table yet when D is read. The unit stuks is kept as four characters.
    EXPECT_EQ(rows("tari", 5,
                   {"nummer", "nivo", "kop", "opmerking", "eenheid_c", "bedrag", "bedragex",
                    "opslag", "artikelnr"}),
              (std::vector<std::string>{
                  "nummer=A|nivo=00|kop=0|opmerking=Alleen prijs|eenheid_c=|bedrag=12.5|"
                  "bedragex=0|opslag=0|artikelnr=|",
                  "nummer=B|nivo=00|kop=0|opmerking=Bruto|eenheid_c=stuk|bedrag=11.5|"
                  "bedragex=10|opslag=15|artikelnr=|",
                  "nummer=K4|nivo=00|kop=0|opmerking=|eenheid_c=|bedrag=4|bedragex=0|opslag=0|"
                  "artikelnr=|",
                  "nummer=K10|nivo=00|kop=0|opmerking=Financiële post|eenheid_c=|bedrag=10|"
                  "bedragex=0|opslag=0|artikelnr=ART-1|",
                  "nummer=H|nivo=01|kop=1|opmerking=Kop|eenheid_c=|bedrag=0|bedragex=0|"
                  "opslag=0|artikelnr=|",
                  "nummer=C|nivo=01|kop=0|opmerking=|eenheid_c=|bedrag=11|bedragex=11|opslag=0|"
                  "artikelnr=|",
                  "nummer=D|nivo=01|kop=0|opmerking=|eenheid_c=|bedrag=6|bedragex=6|opslag=0|"
                  "artikelnr=|",
                  "nummer=LATER|nivo=01|kop=0|opmerking=|eenheid_c=|bedrag=10|bedragex=0|"
                  "opslag=0|artikelnr=|"}));
    // The link to LATER is stored although its element follows only afterwards, so links do not
    // depend on the order of the elements. The production type u is stored as a capital.
    EXPECT_EQ(rows("pm", 5,
                   {"nivo", "wpakket", "tnivo", "tarief", "hoeveelhd", "productie", "prodtype"}),
              (std::vector<std::string>{
                  "nivo=01|wpakket=H|tnivo=00|tarief=K4|hoeveelhd=1|productie=2|prodtype=U|",
                  "nivo=01|wpakket=C|tnivo=00|tarief=K4|hoeveelhd=3|productie=0|prodtype=|",
                  "nivo=01|wpakket=C|tnivo=00|tarief=K10|hoeveelhd=1|productie=0|prodtype=|",
                  "nivo=01|wpakket=D|tnivo=00|tarief=K4|hoeveelhd=3|productie=0|prodtype=|",
                  "nivo=01|wpakket=D|tnivo=01|tarief=LATER|hoeveelhd=1|productie=0|prodtype=|"}));
    // The set came into the set table, active; no free field moved an element elsewhere.
    EXPECT_EQ(rows("calcsets", 5, {"omschrijf", "actief"}),
              (std::vector<std::string>{"omschrijf=import|actief=T|"}));
    // Set 9 is the number in the free field named calcset. Had that field been written to the
    // element's column, K10 would have ended up there.
    EXPECT_TRUE(rows("tari", 9, {"nummer"}).empty());
}

TEST_F(zpcalculatie, an_export_without_prices_imports_zero_prices)
{
    // The exporter works with the level table open, as in the round trip above.
    s_.open(data_ / "nivo.dbf", "nivo").set_order("nummer");
    tarnok::exchange_options o;
    o.prices = false;
    o.erp = true;
    ASSERT_EQ(tarnok::write_exchange_file(s_, 0, file_, o), "");
    s_.close("nivo");
    // The options are the file, the batch switch and the folder for the file dialog, which stays
    // empty because a file is given.
    EXPECT_EQ(imp_zpcalculatie(env_, {file_, true, {}}), "");
    const auto prices = rows("tari", 0, {"kop", "bedrag", "bedragex"});
    EXPECT_EQ(prices.size(), 6u);
    // The heading flag differs from row to row, so only the price part of the text is searched.
    for (const std::string& p : prices)
        EXPECT_NE(p.find("bedrag=0|bedragex=0|"), std::string::npos) << p;
    EXPECT_FALSE(fs::exists(file_)); // batch deletes it, asking nothing
    EXPECT_TRUE(prompter_.questions.empty());
}

TEST_F(zpcalculatie, of_two_sets_only_the_accepted_one_is_replaced)
{
    // Taken before the run: set 0 is offered first and declined, and has to come out of the import
    // of set 1 untouched.
    const auto first = raw_rows("tari", 0);
    const auto first_links = raw_rows("pm", 0);
    prompter_.answer(ui::button::no);
    prompter_.answer(ui::button::yes);
    prompter_.answer(ui::button::yes); // delete the file
    run(R"(<r><calcset id="0" naam="standaard"><niveau id="00"><element><elementNummer>N</elementNummer>
<numeriek><prijs>1</prijs></numeriek></element></niveau></calcset>
<calcset id="1" naam="nieuw"><niveau id="00"><element><elementNummer>N</elementNummer>
<numeriek><prijs>2</prijs></numeriek></element></niveau></calcset></r>)");
    // One question for each set and one about the file. Declining the first set does not end the
    // import.
    ASSERT_EQ(prompter_.questions.size(), 3u);
    EXPECT_EQ(prompter_.questions[0].text,
              "Calculatieset 0 standaard\rDeze calculatieset inlezen?");
    EXPECT_EQ(prompter_.questions[0].title, "Z&P Tarnok Stamgegevens-bestand importeren");
    EXPECT_EQ(prompter_.questions[0].code, 36);
    EXPECT_EQ(raw_rows("tari", 0), first);
    EXPECT_EQ(raw_rows("pm", 0), first_links);
    // Exactly one row: the accepted set holds what the file gave and nothing from before.
    EXPECT_EQ(rows("tari", 1, {"nummer", "bedrag"}),
              (std::vector<std::string>{"nummer=N|bedrag=2|"}));
    EXPECT_EQ(rows("calcsets", 1, {"omschrijf", "actief"}),
              (std::vector<std::string>{"omschrijf=nieuw|actief=T|"}));
    EXPECT_EQ(prompter_.questions[2].title, "Z&P Tarnok Stamgegevens");
    EXPECT_NE(closing().find("is gebeurd."), std::string::npos);
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(zpcalculatie, suppliers_are_replaced_only_by_definitions_of_an_imported_file)
{
    s_.open(data_ / "reken.dbf", "reken").set_order("nummer");
    // The definitions stand outside the sets and are placed after them, so the importer has to
    // know whether a set was accepted before it uses them.
    const std::string definitions =
        "<afkortingenEnDefinities><leverancierDefinitie><code>L1</code><naam>Een</naam>"
        "</leverancierDefinitie><leverancierDefinitie><code>L2</code><naam>Twee</naam>"
        "</leverancierDefinitie></afkortingenEnDefinities>";
    // A set without levels still counts as imported, which keeps these runs free of elements.
    const std::string set = "<calcset id=\"5\" naam=\"n\"/>";
    auto suppliers = [&] {
        std::vector<std::string> out;
        xbase::table& r = s_.get("reken");
        // Walks the table in number order, as set when it was opened, so the result can be
        // compared as a list.
        for (r.go_top(); !r.eof(); r.skip(1))
            out.push_back(text_of(r.get("nummer").as_string()) + " " +
                          text_of(r.get("omschrijf").as_string()));
        return out;
    };
    const std::vector<std::string> before = suppliers();
    // Declined: nothing imported, the definitions stay unused.
    prompter_.answer(ui::button::no);
    // The question about the file also comes after a declined import, so it needs an answer here
    // too.
    keep_file();
    run("<r>" + set + definitions + "</r>");
    EXPECT_EQ(suppliers(), before);
    EXPECT_NE(closing().find("is afgebroken."), std::string::npos);
    // Imported without definitions: the suppliers stay.
    run("<r>" + set + "</r>", true);
    EXPECT_EQ(suppliers(), before);
    run("<r>" + set + definitions + "</r>", true);
    // Exactly these two are left: the definitions replace the whole list and are not added to it.
    EXPECT_EQ(suppliers(), (std::vector<std::string>{"L1 Een", "L2 Twee"}));
}

TEST_F(zpcalculatie, without_a_file_it_asks_for_one_in_the_calculator_folder)
{
    const auto before = table_files();
    prompter_.answer_file(std::nullopt);
    // Cancelling the dialog is no error: the result is empty and no message follows.
    EXPECT_EQ(imp_zpcalculatie(env_, {}), "");
    prompter_.answer_file(std::nullopt);
    EXPECT_EQ(imp_zpcalculatie(env_, {{}, false, root_}), "");
    ASSERT_EQ(prompter_.file_requests.size(), 2u);
    const ui::file_request& r = prompter_.file_requests[0];
    EXPECT_EQ(r.title, "Z&P Tarnok Stamgegevens-bestand importeren");
    EXPECT_EQ(r.filters, (std::vector<std::pair<std::string, std::string>>{
                             {"Z&P Tarnok Stamgegevens-bestand", "*.xml"}}));
    EXPECT_EQ(r.name_caption, "Bestands&naam:");
    EXPECT_EQ(r.accept_caption, "Importeren");
    // Without a folder in the options the dialog opens in the data folder; the second request
    // shows that a given folder takes precedence.
    EXPECT_EQ(fs::path(r.folder), data_);
    EXPECT_EQ(fs::path(prompter_.file_requests[1].folder), root_);
    EXPECT_TRUE(prompter_.questions.empty());
    EXPECT_EQ(table_files(), before);
}

// One rejected input: reason names the case when a check fails, content is what goes into the
// file, and result is the exact text the importer must return.
struct bad_file
{
    const char* reason;
    std::string content;
    std::string result;
};

TEST_F(zpcalculatie, files_that_are_no_exchange_file_change_nothing)
{
    // The root of the second case holds one blank, and blanks alone count as empty. The third is
    // well formed, but a file that declares an entity is rejected with the same text as broken
    // XML.
    const std::vector<bad_file> cases = {
        {"not XML", "\x89PNG\r\n\x1a\n", "XML-bestand is niet correct."},
        {"empty root", "<tarnok-impex-v2.3 datum=\"2026-12-28\"> </tarnok-impex-v2.3>",
         "Het XML is leeg."},
        {"an entity", "<!DOCTYPE r [<!ENTITY x \"y\">]><r><calcset id=\"5\"/></r>",
         "XML-bestand is niet correct."},
    };
    const auto before = table_files();
    for (const bad_file& c : cases) {
        EXPECT_EQ(run(c.content, true), c.result) << c.reason;
        EXPECT_EQ(table_files(), before) << c.reason;
        // Batch deletes the file only after an import that succeeded, so a rejected file must
        // still be there.
        EXPECT_TRUE(fs::exists(file_)) << c.reason;
    }
    EXPECT_TRUE(prompter_.questions.empty()); // batch: only the text
    // Interactive, the text is also shown.
    prompter_.answer(ui::button::ok);
    // In an interactive run this message is the only question: the set is not offered and deleting
    // the file is not proposed.
    run(cases[0].content);
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text, "XML-bestand is niet correct.");
    EXPECT_EQ(prompter_.questions[0].title, "Z&P Tarnok Stamgegevens-bestand importeren");
}

TEST_F(zpcalculatie, parts_the_format_requires_and_figures_that_do_not_fit_are_skipped)
{
    const auto set0 = raw_rows("tari", 0);
    // One Yes is enough for three calcset parts: the one without a number and the one numbered 1.5
    // are skipped without asking.
    prompter_.answer(ui::button::yes);
    keep_file();
    // The prefix t: and the root name r must make no difference: elements are recognised by their
    // local names. The item without a calcset is skipped while its neighbour is kept, and the
    // unreadable date costs only that field, not element W.
    run(R"(<t:r xmlns:t="http://elders/ns"><t:calcset naam="zonder nummer"/>
<t:calcset id="1.5"/>
<t:calcset id="5" naam="n"><t:niveau id="00">
 <t:element><t:elementNummer>P</t:elementNummer><t:numeriek><t:prijs>1</t:prijs></t:numeriek></t:element>
 <t:element><t:elementNummer>GROOT</t:elementNummer><t:numeriek><t:prijs>1e30</t:prijs></t:numeriek></t:element>
 <t:element><t:omschrijving>zonder nummer</t:omschrijving></t:element>
 <t:element><t:elementNummer>Q</t:elementNummer><t:numeriek><t:prijs>veel</t:prijs></t:numeriek></t:element>
 <t:element><t:elementNummer>W</t:elementNummer><t:onderbouwing><t:item level="00" elementNummer="P"/>
  <t:item calcset="5" level="00" elementNummer="P"/></t:onderbouwing>
  <t:extraData><t:datum>geen datum</t:datum><t:artikelnummer>A-9</t:artikelnummer></t:extraData></t:element>
</t:niveau></t:calcset></t:r>)");
    // GROOT and Q are missing because their price cannot be stored or read. They are left out as a
    // whole and do not appear with a price of 0.
    EXPECT_EQ(rows("tari", 5, {"nummer", "bedrag", "artikelnr", "datum"}),
              (std::vector<std::string>{"nummer=P|bedrag=1|artikelnr=|datum=        |",
                                        "nummer=W|bedrag=0|artikelnr=A-9|datum=        |"}));
    // W refers to P twice, but only the item with its set number becomes a link.
    EXPECT_EQ(rows("pm", 5, {"wpakket", "tarief"}),
              (std::vector<std::string>{"wpakket=W|tarief=P|"}));
    EXPECT_EQ(raw_rows("tari", 0), set0);
    // Two sets, two elements, a figure, an item and a free field.
    EXPECT_EQ(closing(), "Het inlezen van het Z&P Tarnok Stamgegevens-bestand is gebeurd.\n"
                         "Regels overgeslagen: 7\n\nMoet het importbestand verwijderd worden?");
}

TEST_F(zpcalculatie, master_tables_in_use_elsewhere_refuse_the_import)
{
    const auto before = table_files();
    {
        // The other holder is gone before the files are compared, and the refusal has to come
        // while it is there.
        held_elsewhere other(data_ / "_element.dbf");
        prompter_.answer(ui::button::ok);
        EXPECT_EQ(run(set_file("<niveau id=\"00\"/>")), "");
    }
    // Only the refusal is shown, so the tables are claimed before the user is asked about any set.
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text, tarnok::tables_in_use_message);
    EXPECT_EQ(table_files(), before);
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
    EXPECT_EQ(pm().mode(), xbase::open_mode::shared);
    EXPECT_EQ(tari().order(), "TARI_N");
}

// The backups cannot be made (the temp folder is a file): the import does not start, the
// tables stay shared as they were and no copy is left.
TEST_F(zpcalculatie, backups_that_cannot_be_made_refuse_the_import)
{
    const auto before = table_files();
    // An ordinary file under the name passed as the temporary folder: nothing can be created
    // inside it, so the backups fail on any machine.
    const fs::path not_a_folder = root_ / "tijdelijk";
    write_file(not_a_folder, "geen map");
    tarnok::import_env env{s_, lookup_, data_, not_a_folder};
    write_file(file_, set_file("<niveau id=\"00\"/>"));
    prompter_.answer(ui::button::ok);
    EXPECT_EQ(imp_zpcalculatie(env, {file_, false, {}}), "");
    // The question about the set does not appear, which shows that the backups are made before it.
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text,
              "De stamgegevens konden niet worden veiliggesteld. Het importeren is niet "
              "uitgevoerd.");
    EXPECT_EQ(table_files(), before);
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
    EXPECT_EQ(pm().mode(), xbase::open_mode::shared);
    EXPECT_EQ(tari().order(), "TARI_N");
}

// The step after the suppliers fails: the rebuild of their table passes it over (after a
// message of its own, which the stand-in leaves out) or throws. Every table comes back as
// it was, the elements' and links' already rebuilt too, shared and without a copy left;
// the file stays, and the one message after the set's question says nothing was imported.
TEST_F(zpcalculatie, a_failure_after_the_suppliers_puts_every_table_back)
{
    // Opened in number order beforehand, so that the test can check that the mode and the order
    // return as well.
    s_.open(data_ / "reken.dbf", "reken").set_order("nummer");
    // Adds the supplier table and its index to the fixture's files, as this import touches those
    // too. The map compares bytes, so a rebuilt but equivalent index would also be noticed.
    auto master_files = [this] {
        auto out = table_files();
        for (const char* f : {"reken.dbf", "reken.cdx"})
            out[f] = bytes_of(data_ / f);
        return out;
    };
    // Written once for both passes; the second pass works only because a failed import leaves the
    // file in place.
    write_file(file_, "<r><calcset id=\"5\" naam=\"n\"><niveau id=\"00\"><element>"
                      "<elementNummer>NIEUW</elementNummer><numeriek><prijs>3</prijs>"
                      "</numeriek></element></niveau></calcset><afkortingenEnDefinities>"
                      "<leverancierDefinitie><code>L1</code><naam>Een</naam>"
                      "</leverancierDefinitie></afkortingenEnDefinities></r>");
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "the rebuild throws" : "the rebuild passes the suppliers over");
        // Taken again in each pass, so the second one does not build on the state from before the
        // first.
        const auto before = master_files();
        std::vector<std::string> rebuilt;
        tarnok::import_env env = env_;
        // Replaces only the rebuild step. The lambda refers to rebuilt and throws by reference,
        // which is fine as env does not outlive the pass.
        env.rebuild = [&](xbase::session& s, std::string_view stem,
                          const tarnok::index_folders& folders) {
            rebuilt.emplace_back(stem);
            // The elements and links really are rebuilt, so their files have changed by the time
            // the suppliers fail and the restore has something to undo.
            if (stem != "reken") return tarnok::indexrebuild(s, stem, false, folders);
            if (throws) throw xbase::error(xbase::err_file_in_use, "reken");
            tarnok::index_report r;
            // A rebuild can fail without throwing: the report lists the tables it passed over, and
            // the importer has to treat such an entry as a failure.
            r.passed_over.emplace_back(stem);
            return r;
        };
        // Cleared for each pass, as the checks below count the questions from zero.
        prompter_.questions.clear();
        prompter_.answer(ui::button::yes); // the set
        prompter_.answer(ui::button::ok);
        // An error from the rebuild is caught and turned into a message, unlike one from the
        // lookup, which the next test expects to reach the caller.
        EXPECT_NO_THROW(imp_zpcalculatie(env, {file_, false, {}}));
        // The suppliers come last, which is what makes this the latest point of failure among the
        // rebuilds.
        EXPECT_EQ(rebuilt, (std::vector<std::string>{"_element", "_koppeling", "reken"}));
        ASSERT_EQ(prompter_.questions.size(), 2u);
        EXPECT_EQ(prompter_.questions[1].text,
                  "De stamgegevens konden niet worden bijgewerkt. Het importeren is niet "
                  "uitgevoerd.");
        EXPECT_EQ(master_files(), before);
        EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
        EXPECT_EQ(pm().mode(), xbase::open_mode::shared);
        EXPECT_EQ(s_.get("reken").mode(), xbase::open_mode::shared);
        EXPECT_EQ(tari().order(), "TARI_N");
        EXPECT_EQ(s_.get("reken").order(), "NUMMER");
        // The backups must be gone once they have been put back.
        EXPECT_TRUE(fs::is_empty(temp_));
        EXPECT_TRUE(fs::exists(file_));
    }
}

TEST_F(zpcalculatie, an_error_halfway_puts_the_tables_back)
{
    const auto before = table_files();
    // The element has two items, so the import is already under way when the lookup gives up.
    failing_lookup failing(lookup_, 2);
    tarnok::import_env env{s_, failing, data_, temp_};
    // The file is for set 0, the one with the fixture's own elements, so there are existing rows
    // that have to come back.
    write_file(file_, "<r><calcset id=\"0\" naam=\"x\"><niveau id=\"01\"><element>"
                      "<elementNummer>W</elementNummer><onderbouwing>"
                      "<item calcset=\"0\" level=\"00\" elementNummer=\"T100\"/>"
                      "<item calcset=\"0\" level=\"00\" elementNummer=\"T200\"/>"
                      "</onderbouwing></element></niveau></calcset></r>");
    // Batch, so no answers are queued. The error still leaves the importer as an exception and is
    // not returned as a text.
    EXPECT_THROW(imp_zpcalculatie(env, {file_, true, {}}), xbase::error);
    EXPECT_EQ(table_files(), before);
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
    EXPECT_EQ(pm().mode(), xbase::open_mode::shared);
    // Reading the six elements through the open table shows that it is usable again, beyond the
    // files being equal.
    EXPECT_EQ(rows("tari", 0, {"nummer"}).size(), 6u);
    EXPECT_TRUE(fs::is_empty(temp_));
}

} // namespace
} // namespace imports_test
