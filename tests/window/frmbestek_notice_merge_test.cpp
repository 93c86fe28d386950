// A notice of information merged into a real document window (offscreen), through the
// Insert command, the central file dialog and the RAW readers the window hands the
// notice to: an NSU for a document of catalogue 2005, an NSX for one of 2015.

#include "../grid/exchange_document.h"
#include "../rawexchange/raw_text_record.h"
#include "command_window_fixture.h"
#include "typed_cell.h"

#include "window/journal/undo.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace window_test;

std::string bytes_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One item record of the notice: key of nine characters (number, change flag, position),
// line, text, deficode content, unit, quantity and settlement digit.
struct notice_record
{
    const char *key, *line, *text, *content, *unit;
    double quantity;
    const char* digit;
};

// The NSU of catalogue 2005 as the client's package writes it (another party's file, so its
// records are written here): item 010001 as it was and as it becomes (another text, a
// quantity), item 010002 only as it was (withdrawn), item 010004 new, item 010010 with only
// its deficode 1 changed, item 010011 as the document has it, item 010020 with only the
// quantity of its head and text line changed; all of free main code 220101, each line with
// its paragraph end and the version mark "D".
void write_nsu(const fs::path& target)
{
    const notice_record records[] = {
        {"010001000", "00", "Grondwerk", "00", "m3", 0, "0"},
        {"010001000", "01", "Grondwerk", "00", "", 0, ""},
        {"010001100", "00", "Grondwerk", "00", "m3", 12, "0"},
        {"010001100", "01", "Grondwerk nieuw", "00", "m3", 12, "0"},
        {"010002000", "00", "Straatwerk", "00", "m3", 0, "0"},
        {"010004100", "00", "Nieuwe post", "00", "m3", 3, "0"},
        {"010004100", "01", "Nieuwe post", "00", "m3", 3, "0"},
        {"010010100", "00", "Zand", "00", "", 0, "0"},
        {"010010100", "01", "Zand", "00", "m3", 4, "1"},
        {"010010110", "01", "leem", "01", "m3", 0, "0"},
        {"010011100", "00", "Zand", "00", "m3", 4, "0"},
        {"010011100", "01", "Zand", "00", "m3", 4, "0"},
        {"010020100", "00", "Kade", "00", "", 0, "0"},
        {"010020100", "01", "Kade", "00", "m3", 8, "1"},
    };
    // The header by its columns: 7 format version, 14 catalogue release, 22 kind "N"
    // (notice), 62 release, 68 date, 76 licence, 80 currency.
    std::string text =
        raw_text_record({{1, "0010010313000200507"}, {22, "N"}, {62, "200507202601050077EUR"}}) +
        "\r\n";
    for (const notice_record& r : records) {
        const std::string quantity =
            r.quantity == 0 ? "" : std::to_string(static_cast<long>(r.quantity * 100));
        text += text::padr(raw_text_record({{1, std::string("23") + r.key + r.line + "00"},
                                            {16, r.text},
                                            {66, std::string(r.line) == "00" ? "0" : "1"},
                                            {67, std::string("220101") + r.content},
                                            {75, r.unit},
                                            {79, text::padl(quantity, 9)},
                                            {88, r.digit},
                                            {90, "D"}}),
                           96) +
                "\r\n";
    }
    std::ofstream(target, std::ios::binary) << text << "500000000000N\r\n";
}

// One item of an NSX notice of format 1.71, the version as it was marked as the change item.
// Its main code `code` (six digits).
std::string nsx_item(const std::string& number, bool was, const std::string& head,
                     const std::string& text, int quantity, const std::string& deficode = {},
                     const std::string& unit = "m3", const std::string& mark = "V",
                     const std::string& code = "220101")
{
    return std::string("<dl22.bpost.6cijfer.0 wijzigingspost=\"") + (was ? "ja" : "nee") +
           "\"><dl22.bpost.nr6.0>" + number +
           "</dl22.bpost.nr6.0><dl22.hoofdcode><werkcategorie.nr>" + code.substr(0, 2) +
           "</werkcategorie.nr><subwerkcategorie.nr>" + code.substr(2, 2) +
           "</subwerkcategorie.nr><hoofdcode.volgnr>" + code.substr(4, 2) +
           "</hoofdcode.volgnr></dl22.hoofdcode><romptekst>" + head +
           "</romptekst><dl22.eenheid.res.verpl>" + unit +
           "</dl22.eenheid.res.verpl><dl22.hoev.res.verpl kenmerk=\"" + mark + "\">" +
           std::to_string(quantity) +
           "</dl22.hoev.res.verpl><hoofdcode.hoofdtekst><alinea.hoofdcode>" + text +
           "</alinea.hoofdcode></hoofdcode.hoofdtekst>" +
           (deficode.empty()
                ? std::string()
                : "<deficode><positie.nr>1</positie.nr><inhoud.nr>1</inhoud.nr>"
                  "<deficode.inhoud.tekst><alinea.hoofdcode>" +
                      deficode + "</alinea.hoofdcode></deficode.inhoud.tekst></deficode>") +
           "</dl22.bpost.6cijfer.0>";
}

std::string nsx_of(const std::string& items)
{
    return "<raw.nvi><raw.contractinfo.orig tabposities=\"\"><versie.jaarversie>2015-01"
           "</versie.jaarversie><raw.xml.versie>1.71</raw.xml.versie><raw.bestek.nr>B-1"
           "</raw.bestek.nr><raw.bestek.omschrijving>Kade</raw.bestek.omschrijving>"
           "</raw.contractinfo.orig><dlx.koptekst>Kop</dlx.koptekst><dl2.compleet.nvi>"
           "<dl22.compleet><dl22.vsub.compleet><dl22.resultaatsverpl>" +
           items +
           "</dl22.resultaatsverpl></dl22.vsub.compleet></dl22.compleet></dl2.compleet.nvi>"
           "</raw.nvi>";
}

// The same changes as the NSU, to the 2015 document's items of main code 711010 with the
// catalogue's texts: 010001 given another main code, 010010 another content of its
// deficode, 010020 another quantity.
std::string nsx_text()
{
    const std::string head = "Ontgraven van proefgrond";
    const std::string line = "Ontgraven van grond in den droge, volgens tekening {.....}.";
    auto item = [&](const char* number, int quantity, const std::string& deficode = {}) {
        return nsx_item(number, false, head, line, quantity, deficode, "m3", "V", "711010");
    };
    return nsx_of(nsx_item("010001", true, "Grondwerk", "Grondwerk", 0) +
                  nsx_item("010001", false, "Grondwerk", "Grondwerk nieuw", 12) +
                  nsx_item("010002", true, "Straatwerk", "Straatwerk", 0) +
                  nsx_item("010004", false, "Nieuwe post", "Nieuwe post", 3) +
                  item("010010", 4, "leem") + item("010011", 4) + item("010020", 8));
}

class frmbestek_notice_merge : public command_window_test
{
protected:
    void SetUp() override
    {
        command_window_test::SetUp();
        fs::copy(RSX_SOURCE_DIR, root_ / "RSX", fs::copy_options::recursive);
    }

    // The rows of parts 05 and 21 and the item rows of chapter 01, as "part:key line text",
    // the text the screen shows.
    std::vector<std::string> rows(tarnok::frmbestek& w)
    {
        std::vector<std::string> out;
        xbase::table& t = table(w);
        xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string part = text::rtrim(t.get("bestekdeel").as_string());
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (key.empty() || (part != "05" && part != "21" && part != "23") ||
                (part == "23" && (!key.starts_with("01") || key.ends_with("ZZ"))))
                continue;
            out.push_back(part + ":" + key + " " +
                          std::to_string(int(t.get("regelnr").as_number())) + " " +
                          text::rtrim(t.get("tekstrtf").as_string()));
        }
        return out;
    }

    // The bestek of catalogue 2005 as the client's package sends it in an RSU and the
    // program opens it: an empty paragraph of parts 05 and 21, items 010001 (main code 711010)
    // and 010002 (721010), free item 010003, items 010010 (with a deficode), 010011 and 010020
    // (with a second line) of main code 220101.
    tarnok::frmbestek& older_document()
    {
        return open_received("werk2005", [](const fs::path& bst) {
            read_raw_text_document_as(bst, bestek_2005_records());
        });
    }
    // A document of the 2015 template: items 010003, 010010, 010011 and 010020 inserted
    // from the catalogue with main code 711010, the quantities of the last three typed
    // into their quantity cells (the sub-item's in the estimate, as the bestek locks it).
    tarnok::frmbestek& document_2015()
    {
        tarnok::frmbestek& w = open_document(
            {},
            [](tarnok::bestek_content& content, xbase::table&) {
                for (const char* item : {"010003", "010010", "010011", "010020"})
                    ASSERT_TRUE(content.insertbestekspost(item, "711010", {})) << item;
            },
            new_bestek_template, "werk2015");
        for (const auto& [item, quantity] :
             {std::pair{"01001000", 4.0}, {"01001100", 4.0}, {"01002000", 5.0}}) {
            const long rec = record_at(w, std::string("23") + item, 1);
            const std::string typed = text::alltrim(text::str(quantity, 4));
            if (std::string(item) == "01001100") {
                type_quantity_in_estimate(w, app_->session(), rec, typed);
            } else {
                go_row(w, "23", item, 1);
                enter(w, "posthoeveelheid", typed);
            }
            xbase::table& t = table(w);
            const xbase::position_guard keep(t);
            t.go(rec);
            EXPECT_EQ(t.get("hoeveelhd").as_number(), quantity) << item << " not stored";
        }
        return w;
    }

    // The notice `file` merged through the Insert command, save-as declined: the log's
    // memo window as "caption: text".
    std::string merge(const fs::path& file)
    {
        prompts_.answer(ui::button::ok); // the explanation
        ui::file_choice chosen;
        chosen.path = file.string();
        prompts_.answer_file(chosen);
        prompts_.answer(ui::button::ok);    // done: save under another name
        prompts_.answer_file(std::nullopt); // the save-as dialog cancelled
        std::string memo;
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [&] {
            auto* m = dynamic_cast<tarnok::frmmemo*>(QApplication::activeModalWidget());
            if (!m) return;
            memo = m->windowTitle().toStdString() + ": " + m->text();
            m->sluiten();
        });
        reader.start(20);
        run("gcStatehandler.execute2('bestek.invoegennota')");
        reader.stop();
        return memo;
    }
};

TEST_F(frmbestek_notice_merge, a_notice_is_read_by_the_raw_reader_of_the_catalogue_year)
{
    struct year_case
    {
        int year;
        const char* name;
        std::string filter; // the dialog's first filter
        // The rows afterwards of item 010003, which the notice leaves alone, and of the
        // items 010010 to 010020.
        std::vector<std::string> untouched, items;
    };
    const std::string head = "Ontgraven van proefgrond";
    const std::string line = "Ontgraven van grond in den droge, volgens tekening {.....}.";
    const std::string last = "Verrekening naar het profiel van ontgraving.";
    const std::string depot = "ontgraven grond in depot zetten binnen het werk";
    const year_case cases[] = {
        {2005,
         "nota.nsu",
         "*.BST;*.NSU",
         // The free item's head is copied to its first line, and its lines, all free
         // text, are joined there into one fill-in text.
         {"23:01000300 0 Kop C", "23:01000300 1 {Kop C Tekst C"},
         {"23:01001000 0 Zand", "23:01001000 1 Zand", "23:01001010 1 leem", "23:01001100 0 Zand",
          "23:01001100 1 Zand", "23:01002000 0 Kade", "23:01002000 1 Kade",
          "23:01002000 2 tweede regel"}},
        {2015,
         "nota.nsx",
         "*.BST;*.NSX",
         {"23:01000300 0 " + head, "23:01000300 1 " + line, "23:01000300 2 " + last,
          "23:01000310 1 grondsoort: klei", "23:01000320 1 " + depot},
         {"23:01001000 0 " + head, "23:01001000 1 " + line, "23:01001000 2 " + last,
          "23:01001010 1 leem", "23:01001020 1 " + depot, "23:01001100 0 " + head,
          "23:01001100 1 " + line, "23:01001100 2 " + last, "23:01001110 1 grondsoort: klei",
          "23:01001120 1 " + depot, "23:01002000 0 " + head, "23:01002000 1 " + line,
          "23:01002000 2 " + last, "23:01002010 1 grondsoort: klei", "23:01002020 1 " + depot}},
    };
    for (const year_case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = docs_ / c.name;
        if (c.year == 2005)
            write_nsu(file);
        else
            std::ofstream(file, std::ios::binary) << nsx_text();
        const std::string before = bytes_of(file);
        tarnok::frmbestek& w = c.year == 2005 ? older_document() : document_2015();
        ASSERT_EQ(w.window_locals().s_versie, c.year);
        ASSERT_TRUE(w.window_locals().s_isbstk);
        const auto files = temp_files();
        const long unchanged_head = record_at(w, "2301001100", 0);
        ASSERT_GT(unchanged_head, 0);

        prompts_.questions.clear();
        prompts_.file_requests.clear();
        const std::string memo = merge(file);
        EXPECT_EQ(prompts_.answers_left(), 0u);

        ASSERT_GE(prompts_.file_requests.size(), 1u);
        ASSERT_FALSE(prompts_.file_requests[0].filters.empty());
        EXPECT_EQ(prompts_.file_requests[0].filters[0].second, c.filter);

        std::vector<std::string> expected{"05:01 0 ",
                                          "05:01000000 0 ",
                                          "05:01000000 1 ",
                                          "21:01 0 ",
                                          "21:01000000 0 ",
                                          "21:01000000 1 ",
                                          "23:01000100 0 Grondwerk",
                                          "23:01000100 1 Grondwerk nieuw"};
        expected.insert(expected.end(), c.untouched.begin(), c.untouched.end());
        expected.insert(expected.end(),
                        {"23:01000400 0 Nieuwe post", "23:01000400 1 Nieuwe post"});
        expected.insert(expected.end(), c.items.begin(), c.items.end());
        EXPECT_EQ(rows(w), expected);
        // 010001 is of another main code in the notice: all its rows go for the notice's. 010010
        // keeps its head and text line, only its deficode is taken; of 010020 the head and
        // text line are replaced, its second line stays.
        EXPECT_TRUE(memo.starts_with("Invoegen Nota van inlichtingen: Alleen de ")) << memo;
        EXPECT_TRUE(memo.ends_with("origineel te houden!\r\n\r\nBestek: werk" +
                                   std::to_string(c.year) + ".bst\r\nNota: " + file.string() +
                                   "\r\n\r\n"
                                   "Aangepast: postnr  010001 andere romptekst, eenheid code "
                                   "hoveelheid of hoeveelheid\r\n"
                                   "Aangepast: postnr  010001 andere hoofdcode\r\n"
                                   "Verwijderd: postnr010002\r\n"
                                   "Aangepast: postnr  010010 deficode 1\r\n"
                                   "Aangepast: postnr  010020 andere romptekst, eenheid code "
                                   "hoveelheid of hoeveelheid\r\n"
                                   "\r\nBestek niet onder een andere naam bewaard!!\r\n"))
            << memo;
        // 010010's deficode row is the notice's content.
        ASSERT_GT(record_at(w, "2301001010", 1), 0);
        table(w).go(record_at(w, "2301001010", 1));
        EXPECT_EQ(table(w).get("defi_inh").as_string(), "01");
        // The unchanged 010011 is not logged and keeps its head.
        EXPECT_EQ(record_at(w, "2301001100", 0), unchanged_head);
        // The changed item is recalculated through the calculation from its text row.
        for (const auto& [key, quantity] : {std::pair{"2301000100", 12}, {"2301002000", 8}}) {
            ASSERT_GT(record_at(w, key, 1), 0) << key;
            table(w).go(record_at(w, key, 1));
            EXPECT_EQ(table(w).get("hoeveelhd").as_number(), quantity) << key;
        }
        EXPECT_TRUE(w.ischanged());
        EXPECT_EQ(w.journal()->undonummer, 0);
        EXPECT_EQ(bytes_of(file), before);
        EXPECT_EQ(temp_files(), files);
    }
}

// An NSX the merge refuses before anything is read: the document, the temp folder and the
// chosen file stay as they were, and the document's table stays selected. Entities are
// refused with the rest of a damaged file, so an outside file's text never comes in.
TEST_F(frmbestek_notice_merge, a_refused_nsx_opens_nothing)
{
    std::ofstream(docs_ / "geheim.txt") << "GEHEIM";
    struct refusal
    {
        const char* name;
        std::string content, message, title;
    };
    const refusal cases[] = {
        {"kapot.nsx", "<raw.nvi><niet dicht>", "\rNSX-bestand is niet correct.", "Openen"},
        {"leeg.nsx", "<raw.nvi/>", "\rNSX-bestand is leeg.", "Openen"},
        {"ander.nsx", "<raw.bestek><deel/></raw.bestek>", "Dit is geen nota van inlichtingen",
         "Inlezen nota van inlichtingen"},
        {"entiteit.nsx",
         "<!DOCTYPE raw.nvi [<!ENTITY x SYSTEM \"file://" + (docs_ / "geheim.txt").string() +
             "\">]><raw.nvi><dlx.koptekst>&x;</dlx.koptekst></raw.nvi>",
         "\rNSX-bestand is niet correct.", "Openen"},
    };
    tarnok::frmbestek& w = open({}, new_bestek_template);
    const auto before = rows(w);
    const auto files = temp_files();
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = docs_ / c.name;
        std::ofstream(file, std::ios::binary) << c.content;
        prompts_.questions.clear();
        prompts_.answer(ui::button::ok);
        ui::file_choice chosen;
        chosen.path = file.string();
        prompts_.answer_file(chosen);
        prompts_.answer(ui::button::ok);
        run("gcStatehandler.execute2('bestek.invoegennota')");
        EXPECT_EQ(prompts_.answers_left(), 0u);
        ASSERT_EQ(prompts_.questions.size(), 2u);
        EXPECT_TRUE(prompts_.questions[1].text.ends_with(c.message)) << prompts_.questions[1].text;
        EXPECT_EQ(prompts_.questions[1].title, c.title);
        EXPECT_EQ(rows(w), before);
        EXPECT_EQ(text::upper(app_->session().selected_alias()), text::upper(w.name()));
        EXPECT_EQ(temp_files(), files);
        EXPECT_EQ(bytes_of(file), c.content);
    }
}

} // namespace

// Amount items as the document holds them once opened and as a notice gives them: the
// notice's code and quantity count as the unit column would have stored them, so an item
// the notice leaves alone is no change.
TEST_F(frmbestek_notice_merge, an_unchanged_amount_item_is_no_change)
{
    struct amount_case
    {
        const char* number;
        const char* code; // in the document and in the notice's quantity mark
        const char* notice_head;
        bool changed;
    };
    const amount_case cases[] = {
        {"010030", "V", "Stelpost", false}, // another code becomes "N", the quantity 0
        {"010040", "A", "Stelpost", false}, // "A" stays
        {"010050", "N", "Stelpost", false},
        {"010061", "V", "Stelpost", false}, // a sub-item's code is "I"
        {"010070", "V", "Andere stelpost", true},
        {"950010", "V", "Stelpost", false}, // a provisional sum keeps both
    };
    std::string items;
    for (const amount_case& c : cases)
        items += nsx_item(c.number, false, c.notice_head, "Stelpost", 500, {}, "EUR", c.code);
    const fs::path file = docs_ / "bedragen.nsx";
    std::ofstream(file, std::ios::binary) << nsx_of(items);
    // A new bestek of the 2015 template. Laid by hand: amount items with the settlement
    // codes older versions stored beside a euro unit, which the open puts right.
    tarnok::frmbestek& w = open(
        [&](xbase::table& t) {
            for (const amount_case& c : cases)
                for (const double line : {0.0, 1.0}) {
                    add_text_row(t, "23", std::string(c.number) + "00", line, "Stelpost");
                    t.set("hoofdcode", xbase::value(std::string("220101")));
                    t.set("eenheid", xbase::value(std::string("EUR")));
                    t.set("code_hvh", xbase::value(std::string(c.code)));
                    t.set("hoeveelhd", xbase::value(500.0));
                }
        },
        new_bestek_template, "bedragen");
    ASSERT_EQ(w.window_locals().s_versie, 2015);
    const std::string memo = merge(file);
    ASSERT_FALSE(memo.empty());
    for (const amount_case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(memo.find(std::string("postnr  ") + c.number + " andere romptekst") !=
                      std::string::npos,
                  c.changed)
            << memo;
    }
}
