// The rows the GBB writer makes of a bestek the program made: the shipped samples (and a
// notice of information made from the shipped template) opened in the document window, header
// lines stored through the header-lines editor, items taken from the catalogue by the
// new-item command with their fill-in fields and chosen deficodes, quantities and units typed
// in the sheet, then saved as a KPD bestek database by the window's writer into the data
// folder's shipped template; a broken or missing template leaves the earlier file.

#include "kpd_save_fixture.h"
#include "typed_cell.h"

#include "../exchange/gbb_written_rows.h"
#include "../grid/exchange_document.h"

#include "calc/dialogs/frmformule.h"
#include "content/bestek_content.h"
#include "content/forms/frmkopregels.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "exchange/gbb_reader.h"
#include "exchange/gbb_writer.h"
#include "platform/access/jet4_tables.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

#include <fstream>
#include <sstream>

namespace {

using namespace window_test;
using gbb_written::rows_of;
using gbb_written::setting;

class gbb_writer_rows_test : public kpd_save_fixture
{
protected:
    void SetUp() override
    {
        kpd_save_fixture::SetUp();
        // The shipped template with settings of the other package's own: one the writer
        // keeps, one it replaces whatever the case of its keyword.
        auto tables = accessdb::read_tables(data_ / "export.gbb");
        ASSERT_TRUE(tables);
        for (jet4::table& t : *tables)
            if (t.name == "Ini") t.rows = {{"Extra", "blijft"}, {"eurobestek", "0"}};
        jet4::write(data_ / "export.gbb", *tables);
    }

    // A shipped sample opened in the document window.
    void open_sample(const std::string& stem)
    {
        open(sample(stem));
        ASSERT_NE(active(), nullptr);
    }

    // The header-lines editor on the active window: `text` typed for each part named.
    void headers(const std::vector<std::pair<std::string, std::string>>& texts)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* e = dynamic_cast<tarnok::frmkopregels*>(QApplication::activeModalWidget());
            ASSERT_NE(e, nullptr);
            seen = true;
            for (const auto& [part, typed] : texts) {
                e->zetdeel(part, part);
                e->rtfkopregels->setPlainText(QString::fromStdString(typed));
                if (part == "00") prompts_.answer(ui::button::no); // the parts' own stay
                e->schrijven();
            }
            e->sluiten();
        });
        active()->koptekst();
        ASSERT_TRUE(seen);
    }

    // The record of the active window's row of `key` and line `regelnr`.
    long row_of(const std::string& key, double regelnr)
    {
        xbase::table& t = app_->session().get(active()->name());
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
                text::rtrim(t.get("indicatief").as_string()) == key &&
                t.get("regelnr").as_number() == regelnr)
                return n;
        }
        ADD_FAILURE() << key << " " << regelnr;
        return 0;
    }
    void type(const std::string& key, double regelnr, const char* column, const std::string& typed)
    {
        type_in_cell(*active(), app_->session(), row_of(key, regelnr), column, typed);
    }
    // The quantity of a content row or sub-item, which the bestek locks, typed in the
    // estimate; the window goes back to the bestek.
    void type_in_estimate(const std::string& key, double regelnr, const std::string& typed)
    {
        type_quantity_in_estimate(*active(), app_->session(), row_of(key, regelnr), typed);
    }

    // The 2015 sample with the catalogue's item 711020 of 12,5 m3 and its content "01",
    // added by the new-item command.
    tarnok::bestek_content* sample_with_catalogue_item()
    {
        open_sample("voorbeeld");
        if (HasFatalFailure()) return nullptr;
        auto* content = dynamic_cast<tarnok::bestek_content*>(active()->content());
        EXPECT_NE(content, nullptr);
        if (!content) return nullptr;
        EXPECT_TRUE(content->insertbestekspost("010050", "711020", ""));
        EXPECT_TRUE(content->addfromcatalogus("711020", "10", "01", "010050"));
        type("01005000", 1, "posthoeveelheid", "12,5");
        return content;
    }

    // `file` read by the reader into a document table of its own, outside the window, in the
    // line layout the reader makes, and written again by the writer into `target`; the
    // catalogue year from the type record, as the window takes it.
    bool written_in_line_layout(const fs::path& file, const fs::path& target)
    {
        xbase::session& s = app_->session();
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dbstk") + ext),
                          docs_ / (std::string("lijn") + ext));
        xbase::table& t =
            s.open(docs_ / "lijn.dbf", "LIJN", {.mode = xbase::open_mode::exclusive});
        tarnok::fixed_document_host host;
        host.alias = "LIJN";
        host.temporary = (docs_ / "lijn").string();
        tarnok::locals l{s, host, tarnok::document_settings{}};
        tarnok::kpd::kpd_context c{s};
        c.temp_folder = temp_;
        c.data_folder = data_;
        if (!tarnok::kpd::imp_gwwbestek(c, host, l, file.string())) return false;
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "00" &&
                text::rtrim(t.get("indicatief").as_string()) == "10")
                l.s_versie = static_cast<int>(text::val(t.get("eenheid").as_string()));
        const bool written = tarnok::kpd::exp_gwwbestek(c, host, l, target.string());
        s.close("LIJN");
        return written;
    }

    static std::string bytes(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The shipped 2015 sample with its declaration, part 3 of a chapter, paragraph, article and
// member, and the free and general parts; header lines of the whole document and of the
// declaration typed in the editor; an item taken from the catalogue, whose own text has a
// fill-in field, with a chosen content of its first position.
TEST_F(gbb_writer_rows_test, the_rows_of_the_writers_cases)
{
    open_sample("voorbeeld");
    if (HasFatalFailure()) return;
    headers({{"00", "Werk\nPlaats"}, {"22", "Kop a"}});
    if (HasFatalFailure()) return;
    prompts_.questions.clear();
    auto* content = dynamic_cast<tarnok::bestek_content*>(active()->content());
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(content->insertbestekspost("010040", "711010", ""));
    ASSERT_TRUE(content->addfromcatalogus("711010", "10", "02", "010040"));
    const fs::path target = docs_ / "uit.gbb";
    ASSERT_TRUE(save_as(target));
    for (const auto& q : prompts_.questions)
        ADD_FAILURE() << "unexpected message: " << q.text;

    // Settings replaced one keyword at a time, in any case; others kept.
    gbb_written::expect_sample_settings(target);

    // Title parts: the chapter's title in capitals, its lines one text.
    EXPECT_EQ(rows_of(target, "Vrij1Titel", {"post", "titel", "tab"}),
              (std::vector<std::string>{"01|INLEIDING|"}));
    EXPECT_EQ(rows_of(target, "1Paragraaf", {"post", "regelnr", "type", "tekst"}),
              (std::vector<std::string>{
                  "01|010|S|De dorpskern is het gebied binnen de bebouwde kom van Voorbeeld."}));
    EXPECT_EQ(rows_of(target, "21Titel", {"post", "titel"}),
              (std::vector<std::string>{"01|OMSCHRIJVING VAN HET WERK"}));
    EXPECT_TRUE(rows_of(target, "0Titel", {"post"}).empty()) << "the sample has no part 0";
    EXPECT_EQ(rows_of(target, "Verklaring", {"par", "titel", "tekst"}),
              (std::vector<std::string>{"01|VERKLARING|De posten van deel 2.2 beschrijven het "
                                        "werk in de volgorde van uitvoering."}));

    // Items: headings without codes; the catalogue's items with their release, the unit of
    // an item of a free code flagged (each character 128 up).
    EXPECT_EQ(
        rows_of(target, "22Inschr",
                {"post", "hoofdcode", "romptekst", "eenheid", "hoeveelheid", "aard", "release",
                 "type", "status"}),
        (std::vector<std::string>{"010||GRONDWERK||||||",
                                  "010010|711010|Ontgraven van proefgrond|m3|1250.00|V|201507||D",
                                  "010020|711099|Aanvullen|í³|300.00|V|||D",
                                  "010030|711099|Proefsleuven|í²|80.00|V|||D",
                                  "010040|711010|Ontgraven van proefgrond|m3|0.00|V|201507||D",
                                  "9||STAARTPOSTEN||||||"}));
    // Item texts: a heading's own line not repeated; a catalogue item's alternatives, each
    // position behind its free-text one, without the instruction of a content ending in "-";
    // its fill-in field as a code of its positions in the line of 50 that holds it, which
    // starts a row of its own, typed (RI-01) or open; the chosen content replacing the
    // catalogue's row of it; the free items' texts free text.
    EXPECT_EQ(
        rows_of(target, "22Result",
                {"post", "deficode", "regelnr", "tekst", "selekt", "type", "aanwijzing", "release",
                 "vrij"}),
        (std::vector<std::string>{
            "010|0000|010|||S|98||0150",
            "010010|1009|010|.....||S|98||0150",
            "010010|1001|010|grondsoort: klei||S||201507|0000",
            "010010|2009|010|.....||S|98||0150",
            "010010|2002|010|ontgraven grond afvoeren; de grond wordt eigendom van de "
            "aannemer||S||201507|0000",
            "010010|0000|010|Ontgraven van grond in den droge, volgens||S||201507|0000",
            "010010|0000|020|tekening  RI-01 .||S||201507|1115",
            "010010|0000|030|Verrekening naar het profiel van ontgraving.||S||201507|0000",
            "010010|1002|010|grondsoort: zand|T|S||201507|0000",
            "010010|2001|010|ontgraven grond in depot zetten binnen het werk|T|S||201507|0000",
            "010020|0000|010|Aanvullen van de sleuf met de in depot gezette grond, in lagen "
            "van ten hoogste dertig centimeter, elke laag verdicht tot de dichtheid die de "
            "directie voorschrijft.||S|98||0150",
            "010030|0000|010|Proefsleuven graven||S|98||0150",
            "010040|1009|010|.....||S|98||0150",
            "010040|1001|010|grondsoort: klei||S||201507|0000",
            "010040|2009|010|.....||S|98||0150",
            "010040|2001|010|ontgraven grond in depot zetten binnen het werk||S||201507|0000",
            "010040|2002|010|ontgraven grond afvoeren; de grond wordt eigendom van de "
            "aannemer||S||201507|0000",
            "010040|0000|010|Ontgraven van grond in den droge, volgens||S||201507|0000",
            "010040|0000|020|tekening  ..... .||S||201507|1115",
            "010040|0000|030|Verrekening naar het profiel van ontgraving.||S||201507|0000",
            "010040|1002|010|grondsoort: zand|T|S||201507|0000",
            "9|0000|010|||S|98||0150",
        }));
    // Deel 3: chapter, paragraph and article by their numbers, a chapter's blank paragraph
    // number left out as "00" is; the article's member.
    EXPECT_EQ(rows_of(target, "3Artikel", {"post", "tekst", "tab"}),
              (std::vector<std::string>{"01|ALGEMEEN|", "0101|WERKTERREIN|", "010101|TOEGANG|"}));
    EXPECT_EQ(rows_of(target, "3Leden", {"post", "lid", "regelnr", "type", "tekst"}),
              (std::vector<std::string>{
                  "010101|01|010|S|Het werkterrein is toegankelijk van maandag tot en met "
                  "vrijdag van zeven tot negentien uur; buiten die tijden alleen na toestemming "
                  "van de directie."}));
    // Header lines by part: the editor keeps a part's lines in one row, its line ends
    // dropped.
    EXPECT_EQ(rows_of(target, "Kopregels", {"deel", "regel1", "regel2", "regel3"}),
              (std::vector<std::string>{"99|WerkPlaats||", "03|Kop a||"}));
}

// Quantities and units typed in the sheet: an item of 12,5 m3 with a catalogue content of
// 25 m3 writes for that line an option of 25.00 and the formula of the item's quantity
// times 2; amount items in the document's currency, the quantity only of a 95 item (a
// free item typed "eur" has none; the 95 item's currency the new-item command gives, its
// quantity typed); an information item without status and quantity.
TEST_F(gbb_writer_rows_test, quantities_units_and_amount_items)
{
    tarnok::bestek_content* content = sample_with_catalogue_item();
    if (HasFatalFailure() || !content) return;
    type_in_estimate("01005010", 1, "25");
    for (const auto& [n, text] :
         std::vector<std::pair<std::string, std::string>>{{"010060", "Stortkosten"},
                                                          {"950010", "Stelpost"},
                                                          {"910010", "Eenmalig"},
                                                          {"918880", "Informatie"}})
        ASSERT_TRUE(content->insertbestekspost(n, "711099", "Vrije hoofdcode " + text));
    type("01006000", 1, "posteenheid", "eur");
    type("95001000", 1, "posthoeveelheid", "500");
    if (HasFatalFailure()) return;
    const fs::path target = docs_ / "uit.gbb";
    ASSERT_TRUE(save_as(target));
    for (const auto& q : prompts_.questions)
        ADD_FAILURE() << "unexpected message: " << q.text;
    // The free items' text is the catalogue's free text, which the item's own line starts
    // with a blank; an amount unit as the document's currency, flagged (each character
    // raised by 128) on the item outside the tail whose line leaves the unit open.
    const std::string open_eur = "\xC3\x85\xC3\x95\xC3\x92";
    EXPECT_EQ(
        rows_of(target, "22Inschr",
                {"post", "hoofdcode", "romptekst", "eenheid", "hoeveelheid", "aard", "type",
                 "status"}),
        (std::vector<std::string>{
            "010||GRONDWERK|||||", "010010|711010|Ontgraven van proefgrond|m3|1250.00|V||D",
            "010020|711099|Aanvullen|í³|300.00|V||D", "010030|711099|Proefsleuven|í²|80.00|V||D",
            "010050|711020|Aanvullen met zand|m3|12.50|V||D",
            "010060|711099| Stortkosten|" + open_eur + "||N||D", "9||STAARTPOSTEN|||||",
            "910010|711099| Eenmalig||0.00|N||D", "918880|711099| Informatie|||N|I|",
            "950010|711099| Stelpost|EUR|500.00|V||D"}));
    std::vector<std::string> texts;
    for (const std::string& r :
         rows_of(target, "22Result", {"post", "deficode", "regelnr", "tekst", "vrij", "bouwstof"}))
        if (r.starts_with("010050") || r.starts_with("9")) texts.push_back(r);
    // A free item's line is free text.
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "010050|1009|010|.....|0150|",
                  "010050|1002|010|zand volgens  ..... |1519|",
                  "010050|0000|010|Aanvullen van ontgravingen met zand, in lagen verdicht.|0000|",
                  "010050|1001|010|zand 0/2 mm|0000|[|r=1|e=m3|h=25.00|a=L|]|f=<hr> * "
                  "2.00000000|fa=2",
                  "9|0000|010||0150|",
                  "910010|0000|010| Eenmalig|0150|",
                  "918880|0000|010| Informatie|0150|",
                  "950010|0000|010| Stelpost|0150|",
              }));
}

// The 2010 sample: part 0 from catalogue 2005 on; the tender form its template gives has
// no "Behoort bij" line, before which nothing is written. (Opened again it is a 2010 bestek:
// kpd_save_box_test.)
TEST_F(gbb_writer_rows_test, part_0_and_a_tender_form_of_the_template)
{
    open_sample("Voorbeeldbestek");
    if (HasFatalFailure()) return;
    const fs::path target = docs_ / "uit.gbb";
    ASSERT_TRUE(save_as(target));
    EXPECT_EQ(rows_of(target, "0Titel", {"post", "titel"}),
              (std::vector<std::string>{"01|AANBESTEDING"}));
    EXPECT_EQ(rows_of(target, "0Paragraaf", {"post", "tekst"}),
              (std::vector<std::string>{"01|Het werk wordt onderhands aanbesteed."}));
    EXPECT_EQ(rows_of(target, "1Titel", {"post", "titel"}),
              (std::vector<std::string>{"01|BEGRIPPEN"}));
    EXPECT_TRUE(rows_of(target, "Inschrijvingsbiljet", {"regelnr"}).empty());
    // The file says catalogue 2005, as far as the format's years go, with the release of
    // the 2010 catalogue.
    EXPECT_EQ(setting(target, "Jaarversie"), "200510");
    EXPECT_EQ(setting(target, "Releaseversie"), "201007");
}

// A client's notice of information read in, an item added from the catalogue: its
// nine-character keys give the item its `postdeel`, the kind goes back as the notice's.
TEST_F(gbb_writer_rows_test, a_notice_of_information_keeps_its_item_parts)
{
    const fs::path notice =
        make_document("nota", {}, received_notice_table, [](const fs::path& bst) {
            read_exchange_document_as(bst, closed_notice_file(), "nsx");
        });
    prompts_.answer(ui::button::ok); // the rows a notice may not hold, removed
    open(notice);
    ASSERT_NE(active(), nullptr);
    prompts_.questions.clear();
    auto* content = dynamic_cast<tarnok::bestek_content*>(active()->content());
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(content->insertbestekspost("0100032", "711010", ""));
    const fs::path target = docs_ / "uit.gbb";
    ASSERT_TRUE(save_as(target));
    for (const auto& q : prompts_.questions)
        ADD_FAILURE() << "unexpected message: " << q.text;
    EXPECT_EQ(setting(target, "Besteksvorm"), "nota van inlichtingen");
    EXPECT_EQ(rows_of(target, "22Inschr", {"post", "postdeel", "hoofdcode", "romptekst"}),
              (std::vector<std::string>{"010003|2|711010|Ontgraven van proefgrond"}));
    EXPECT_EQ(rows_of(target, "22Result", {"post", "postdeel", "deficode", "regelnr", "vrij"}),
              (std::vector<std::string>{
                  "010003|2|1009|010|0150", "010003|2|1001|010|0000", "010003|2|1002|010|0000",
                  "010003|2|2009|010|0150", "010003|2|2001|010|0000", "010003|2|2002|010|0000",
                  "010003|2|0000|010|0000", "010003|2|0000|020|1115", "010003|2|0000|030|0000"}));
    EXPECT_TRUE(rows_of(target, "Verklaring", {"par"}).empty());
    EXPECT_TRUE(rows_of(target, "Inschrijvingsbiljet", {"regelnr"}).empty());
}

// A template whose item text table lacks a column fails after the title parts were
// filled: the earlier file stays byte for byte, the message names the table, no copy is
// left.
TEST_F(gbb_writer_rows_test, a_failure_halfway_keeps_the_earlier_file)
{
    auto broken = accessdb::read_tables(data_ / "export.gbb");
    ASSERT_TRUE(broken);
    for (jet4::table& t : *broken)
        if (t.name == "22Result") {
            t.columns.pop_back();
            for (auto& r : t.rows)
                r.pop_back();
        }
    jet4::write(data_ / "export.gbb", *broken);
    const fs::path target = docs_ / "uit.gbb";
    {
        std::ofstream(target) << "het eerdere bestand";
    }
    const std::string earlier = bytes(target);

    open_sample("voorbeeld");
    if (HasFatalFailure()) return;
    prompts_.answer(ui::button::ok);
    EXPECT_FALSE(save_as(target));
    EXPECT_EQ(bytes(target), earlier);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_NE(prompts_.questions[0].text.find("de tabel 22Result"), std::string::npos)
        << prompts_.questions[0].text;
    // The window's own working copy "~voorbeeld.tmp" aside.
    for (const auto& e : fs::directory_iterator(docs_))
        EXPECT_FALSE(e.path().filename().string().starts_with("~uit")) << e.path();
}

// No template in the data folder: the message names it and nothing is written.
TEST_F(gbb_writer_rows_test, without_the_template_nothing_is_written)
{
    open_sample("voorbeeld");
    if (HasFatalFailure()) return;
    fs::remove(data_ / "export.gbb");
    const fs::path target = docs_ / "uit.gbb";
    prompts_.answer(ui::button::ok);
    EXPECT_FALSE(save_as(target));
    EXPECT_FALSE(fs::exists(target));
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_NE(prompts_.questions[0].text.find("export.gbb ontbreekt"), std::string::npos)
        << prompts_.questions[0].text;
}

// A file the writer made, opened in the window and written again: the item texts, their line
// numbers and fill-in fields come back as they went, the blank where a line was cut among
// them ("volgens tekening", whose field lies past the first 50 characters; "volgorde van
// uitvoering" of the declaration, whose lines the window keeps as rows of their own).
TEST_F(gbb_writer_rows_test, a_written_file_opened_and_written_again_is_the_same)
{
    open_sample("voorbeeld");
    if (HasFatalFailure()) return;
    auto* content = dynamic_cast<tarnok::bestek_content*>(active()->content());
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(content->insertbestekspost("010040", "711010", ""));
    ASSERT_TRUE(content->addfromcatalogus("711010", "10", "02", "010040"));
    const fs::path first = docs_ / "uit.gbb";
    ASSERT_TRUE(save_as(first));
    open(first);
    ASSERT_NE(active(), nullptr);
    prompts_.questions.clear();
    const fs::path again = docs_ / "weer.gbb";
    ASSERT_TRUE(save_as(again));
    for (const char* column : {"tekst", "vrij"}) {
        const std::vector<std::string> key = {"post", "postdeel", "deficode", "regelnr", column};
        EXPECT_EQ(rows_of(again, "22Result", key), rows_of(first, "22Result", key)) << column;
    }
    EXPECT_EQ(rows_of(again, "Verklaring", {"par", "titel", "tekst"}),
              rows_of(first, "Verklaring", {"par", "titel", "tekst"}));
}

// The sample with an item from the catalogue (its fill-in field, alternatives and chosen
// content), the content's quantity tied to the item's by a formula of the tie's dialog, a
// sub-item of its own quantity, and amount items, written; that file read into the line layout the
// reader makes (texts cut into lines of 50, the formula in `excelname`) and written again: the
// items and texts as the first file has them, the option's formula and rounding written from
// `excelname`.
TEST_F(gbb_writer_rows_test, a_file_in_the_readers_line_layout_writes_the_same_items)
{
    tarnok::bestek_content* content = sample_with_catalogue_item();
    if (HasFatalFailure() || !content) return;
    // The content's quantity tied to the item's by a formula of the tie's dialog, rounded
    // to one decimal.
    app_->session().get(active()->name()).go(row_of("01005010", 1));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* f = dynamic_cast<tarnok::frmformule*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        seen = true;
        f->optFormule->setChecked(true);
        f->txtFormule->setText("<hr>*2");
        f->cboAfronding->setCurrentIndex(1);
        f->cmdOK->click();
    });
    active()->grid().getcalc().frmformule();
    ASSERT_TRUE(seen);
    ASSERT_TRUE(content->insertbestekspost("010051", "711020", ""));
    type_in_estimate("01005100", 1, "4");
    for (const auto& [n, text] : std::vector<std::pair<std::string, std::string>>{
             {"950010", "Stelpost"}, {"918880", "Informatie"}})
        ASSERT_TRUE(content->insertbestekspost(n, "711099", "Vrije hoofdcode " + text));
    type("95001000", 1, "posthoeveelheid", "500");
    if (HasFatalFailure()) return;
    const fs::path first = docs_ / "uit.gbb";
    ASSERT_TRUE(save_as(first));
    const fs::path again = docs_ / "weer.gbb";
    ASSERT_TRUE(written_in_line_layout(first, again));
    for (const auto& q : prompts_.questions)
        ADD_FAILURE() << "unexpected message: " << q.text;

    // The items as they went, their settlement codes too.
    const std::vector<std::string> items = {"post",    "postdeel",    "hoofdcode", "romptekst",
                                            "eenheid", "hoeveelheid", "aard",      "release",
                                            "type",    "status",      "tab"};
    EXPECT_EQ(rows_of(again, "22Inschr", items), rows_of(first, "22Inschr", items));
    // Texts with their deficodes, line numbers, fill-in fields and alternatives, the
    // catalogue's alternatives the catalogue's own.
    std::vector<std::string> texts = gbb_written::sample_texts_again;
    // The tail heading comes after the items added here.
    ASSERT_EQ(texts.back(), "9|0000|010||0150|");
    texts.pop_back();
    for (const char* r :
         {"010050|1009|010||0150|.....", "010050|1002|010||1519|zand volgens  ..... ",
          "010050|0000|010||0000|Aanvullen van ontgravingen met zand, in lagen "
          "verdicht. ",
          "010050|1001|010|T|0000|zand 0/2 mm ", "010051|1009|010||0150|.....",
          "010051|1002|010||1519|zand volgens  ..... ",
          "010051|0000|010||0000|Aanvullen van ontgravingen met zand, in lagen verdicht. ",
          "010051|1001|010|T|0000|zand 0/2 mm ", "9|0000|010||0150|",
          "918880|0000|010||0150| Informatie", "950010|0000|010||0150| Stelpost "})
        texts.push_back(r);
    EXPECT_EQ(rows_of(again, "22Result", gbb_written::text_columns), texts);
    // The option of the tie, its formula and rounding written from `excelname`; the
    // sub-item's own line an option of its quantity as a part of its main item's.
    std::vector<std::string> options;
    for (const std::string& r :
         rows_of(again, "22Result", {"post", "deficode", "release", "bouwstof"}))
        if (r.starts_with("01005")) options.push_back(r);
    EXPECT_EQ(options, (std::vector<std::string>{
                           "010050|1009||", "010050|1002|201507|", "010050|0000|201507|",
                           "010050|1001|201507|[|r=1|e=m3|h=25.00|a=L|]|f=<hr>*2|fa=1",
                           "010051|1009||", "010051|1002|201507|",
                           "010051|0000|201507|[|r=1|e=m3|h=4.00|a=I|]|f=<hr> * 0.32000000|fa=2",
                           "010051|1001|201507|[|r=1|e=m3|h=0.00|a=L|]"}));
}

} // namespace
