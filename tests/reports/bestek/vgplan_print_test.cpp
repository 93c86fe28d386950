// The safety-and-health plan through the builders of action 5: its sections, their
// numbering and contents, and the risk table in both orders.

#include "tests/reports/bestek/plan_fixture.h"

#include "../../plans/risk_entry.h"
#include "document/risk_library.h"
#include "reports/bestek/vgplan_print.h"
#include "window/mouse/mouse_routing.h"

#include <QImage>

#include <set>

namespace tarnok {
namespace {

class vgplan_print : public plan_fixture
{
public:
    void SetUp() override
    {
        plan_fixture::SetUp();
        // The document's settings rows as saving writes them.
        locals_->save();
        // The RAW catalogue of the sample's data folder, open as the window opens it.
        s_.open(data_ / "cat2015.dbf", "cat");
        s_.select(host.alias);
    }
    // An item of a catalogue main code as the explorer's drop inserts it (without one: its
    // number typed in the item-number column), its text typed in its head and text row.
    // `start` and `days` typed in its schedule cells.
    void plan_item(const std::string& number, const std::string& typed, const std::string& main,
                   const std::string& start = {}, const std::string& days = {})
    {
        xbase::table& t = ordered();
        if (main.empty())
            document::write_new_item(t, number, "");
        else
            ASSERT_TRUE(content().insertbestekspost(number, main, {})) << number;
        const long head = record_of("23", number + "00", 0), text_row = record_of("23", number + "00", 1);
        ASSERT_TRUE(head && text_row) << number;
        type_text(head, typed);
        type_text(text_row, typed);
        if (!start.empty() || !days.empty()) {
            ordered().go(text_row);
            ASSERT_TRUE(document::store_schedule_start(ordered(), start)) << start;
            document::store_schedule_days(ordered(), days);
        }
    }
    // A risk of the own library as its screen enters it, its texts the risk and the
    // measure, responsible, consult and remark named after the number; `letter` its phase.
    void library_risk(const std::string& number, const std::string& risk_text,
                      const std::string& letter = "O")
    {
        xbase::table* risks = document::open_risk_library(s_, data_, false);
        xbase::table* links = document::open_risk_links(s_, data_, false);
        ASSERT_TRUE(risks && links);
        const risk_entry entry{number,
                               letter,
                               {{"knelpunt", risk_text},
                                {"maatregel", "maatregel " + number},
                                {"verantw", "verantwoordelijke " + number},
                                {"overleggen", "overleg " + number},
                                {"opmerking", "opmerking " + number}},
                               {}};
        ASSERT_TRUE(enter_risk(*risks, *links, entry)) << number;
        s_.select(host.alias);
    }
    // The library risk of that number and phase put on the item as the explorer's drop
    // puts it; `off` its check box in the plan column cleared.
    void risk(const std::string& item, const std::string& number, const std::string& letter = "O",
              bool off = false)
    {
        ASSERT_NE(document::open_risk_library(s_, data_, false), nullptr);
        content().addvgplanknelpunt(number, item, {}, {}, 500, letter);
        if (off) {
            xbase::table& t = ordered();
            t.go(risk_row(item, number, 1));
            mouserouting::toggle_vgselect(t);
        }
        s_.select(host.alias);
    }
    // The record of the row of kind `kind` (1 risk ... 5 remark) of an item's risk.
    long risk_row(const std::string& item, const std::string& number, int kind)
    {
        xbase::table& t = ordered();
        for (bool at = document::seek_row(t, "23" + item + "VG"); at && !t.eof(); t.skip()) {
            if (text::rtrim(t.get("indicatief").as_string()) != item + "VG") break;
            if (text::rtrim(t.get("wpakket").as_string()) == number &&
                text::alltrim(t.get("hoofdcode").as_string()) == std::to_string(kind))
                return t.recno();
        }
        ADD_FAILURE() << "no risk row " << item << " " << number << " " << kind;
        return 0;
    }

    // The names in the program's temp folder.
    static std::set<std::string> temp_names()
    {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(files::temp_folder()))
            out.insert(e.path().filename().string());
        return out;
    }
    // Every plan part with two paragraphs, and three chapters of the other documents.
    void four_parts()
    {
        for (const std::string part : {"42", "44", "46"}) {
            para(part, "01", "Hoofdstuk " + part, "tekst een van " + part);
            para(part, "0101", "Paragraaf " + part, "tekst twee van " + part);
        }
        for (const std::string ch : {"01", "02", "03"}) {
            para("48", ch, "Document" + ch, "Document" + ch);
            para("48", ch + "01", "Onderdeel" + ch, "tekst van document " + ch);
        }
    }
    // The horizontal rules of page 1 longer than half the page's width, as pdftoppm renders
    // it: the y of each, in pixels at 72 dpi.
    std::vector<int> long_rules()
    {
        const std::string out = (fs::path(dir_.path().toStdString()) / "rules").string();
        pdf_tools::run("pdftoppm -r 72 -f 1 -l 1 -aa no -aaVector no -singlefile -png " +
                       pdf_tools::quoted(pdf_) + " " + pdf_tools::quoted(out));
        const QImage page(QString::fromStdString(out + ".png"));
        std::vector<int> found;
        for (int y = 0; y < page.height(); ++y) {
            int run = 0, longest = 0;
            for (int x = 0; x < page.width(); ++x) {
                run = qGray(page.pixel(x, y)) < 128 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            // One rule may take two pixel rows.
            if (longest > page.width() / 2 && (found.empty() || found.back() < y - 1))
                found.push_back(y);
        }
        return found;
    }
    int page_with(const std::string& what) const
    {
        for (int p = 1; p <= pages(); ++p)
            if (has(what, p)) return p;
        return 0;
    }
};

TEST_F(vgplan_print, every_part_and_chapter_a_section_numbered_from_the_first_page_number)
{
    four_parts();
    options.vg_inhoud = 1;
    options.eerstepaginanr = 5;
    run(5, "vgplan");
    // Each section: one page, then its contents page without a number.
    ASSERT_EQ(pages(), 12) << text();
    const struct
    {
        std::string title, entry;
    } sections[] = {{"Kennisgevingsformulier", "Paragraaf 42"},
                    {"Veiligheids- en gezondheidsplan (Ontwerpfase)", "Paragraaf 44"},
                    {"Dossier (Ontwerpfase)", "Paragraaf 46"},
                    {"Document01 (Ontwerpfase)", "Onderdeel01"},
                    {"Document02 (Ontwerpfase)", "Onderdeel02"},
                    {"Document03 (Ontwerpfase)", "Onderdeel03"}};
    for (int s = 0; s < 6; ++s) {
        const int body = 2 * s + 1, contents = body + 1;
        EXPECT_TRUE(has(sections[s].title, body)) << s << ": " << text(body);
        EXPECT_TRUE(has("Bladnr. 5 van 5", body)) << s << ": " << text(body);
        EXPECT_TRUE(has(sections[s].entry, contents)) << s << ": " << text(contents);
        EXPECT_FALSE(has("Bladnr.", contents)) << s << ": " << text(contents);
    }
    // The entry's page is the page within its section.
    EXPECT_TRUE(has("1.1 Paragraaf 44 5", 4)) << text(4);
}

TEST_F(vgplan_print, double_sided_sections_end_on_an_even_page)
{
    four_parts();
    options.vg_inhoud = 0;
    options.vg_kennis = 0;
    options.vg_overig = 0;
    options.dubbelzijdig = 1;
    run(5, "vgplan");
    // Plan: page 1 and its extra page 2, numbered as the plan's last page under the header
    // of the file that follows; the file on 3.
    ASSERT_EQ(pages(), 3) << text();
    EXPECT_TRUE(has("Bladnr. 2 van 2", 2)) << text(2);
    EXPECT_TRUE(has("Dossier (Ontwerpfase)", 2)) << text(2);
    EXPECT_FALSE(has("tekst", 2)) << text(2);
    EXPECT_TRUE(has("Dossier", 3)) << text(3);
    EXPECT_TRUE(has("Bladnr. 1 van 1", 3)) << text(3);
    // Left on the even page, right on the odd one.
    const auto* even = word("Bladnr.");
    ASSERT_NE(even, nullptr);
    double left = 1e9, right = 0;
    for (const auto& w : words_)
        if (w.text == "Bladnr.") (w.page % 2 == 0 ? left : right) = w.x_min;
    EXPECT_LT(left, 150);
    EXPECT_GT(right, 300);
}

TEST_F(vgplan_print, a_new_part_on_a_full_page_opens_its_own_page_at_once)
{
    long last = 0;
    for (int n = 1; n <= 60; ++n) {
        const std::string k = (n < 10 ? "0" : "") + std::to_string(n);
        last = para("44", k, "Plan" + k, "planregel" + k);
    }
    para("46", "01", "Eerstedossier", "dossierregel");
    options.vg_inhoud = 1;
    // The plan grows by two lines a run, over a whole page, so that in one run its last row
    // fills the page.
    for (int extra = 1; extra <= 30; ++extra) {
        last = line_after(last, "aanvulling");
        run(5, "vgplan");
        const int file = page_with("dossierregel");
        ASSERT_GT(file, 0);
        EXPECT_FALSE(has("planregel", file) || has("aanvulling", file))
            << extra << ": " << text(file);
        EXPECT_TRUE(has("Dossier (Ontwerpfase)", file)) << text(file);
        EXPECT_TRUE(has("Bladnr. 1 van 1", file)) << extra << ": " << text(file);
        // Its title never enters the plan's contents list.
        for (int p = 1; p < file; ++p)
            EXPECT_FALSE(has("Eerstedossier", p)) << extra << " page " << p << ": " << text(p);
        EXPECT_TRUE(has("Eerstedossier", file + 1)) << text(file + 1);
    }
}

TEST_F(vgplan_print, other_documents_alone_split_into_chapters_without_a_blank_first_page)
{
    four_parts();
    options.vg_kennis = options.vg_plan = options.vg_dossier = 0;
    options.vg_inhoud = 0;
    run(5, "vgplan");
    ASSERT_EQ(pages(), 3) << text();
    for (int c = 1; c <= 3; ++c) {
        EXPECT_TRUE(has("Document0" + std::to_string(c) + " (Ontwerpfase)", c)) << text(c);
        EXPECT_TRUE(has("ONDERDEEL0" + std::to_string(c), c)) << text(c);
        EXPECT_TRUE(has("Bladnr. 1 van 1", c)) << text(c);
    }
    EXPECT_EQ(options.vg_kop, "Document03");
}

TEST_F(vgplan_print, h_rows_draw_their_rule_except_a_bare_head_row_at_the_top_of_a_page)
{
    // A chapter's number row (a head row without position) first on the page, with its
    // rule: nothing, no rule.
    rule_on(para("44", "01", "Eerste", "ruletekst"));
    rule_on(record_of("44", "01", 0));
    para("44", "0101", "Tweede", "zonderregel");
    // The same kind of head row lower on the page: still nothing, but its rule.
    para("44", "02", "Derde", "slottekst");
    rule_on(record_of("44", "02", 0));
    options.vg_kennis = options.vg_dossier = options.vg_overig = 0;
    options.vg_inhoud = 0;
    run(5, "vgplan");
    ASSERT_EQ(pages(), 1) << text();
    const std::vector<int> rules = long_rules();
    ASSERT_EQ(rules.size(), 2u) << text();
    // The text row's rule between its text and the next paragraph; the head row's between
    // the second and the third paragraph.
    const auto* text_row = word("ruletekst");
    const auto* second = word("zonderregel");
    const auto* second_title = word("TWEEDE");
    const auto* third = word("DERDE");
    ASSERT_TRUE(text_row && second && second_title && third) << text();
    EXPECT_GT(rules[0], text_row->y_min);
    EXPECT_LT(rules[0], second_title->y_min);
    EXPECT_GT(rules[1], second->y_min);
    EXPECT_LT(rules[1], third->y_max);
}

TEST_F(vgplan_print, more_than_twenty_sections_are_all_numbered)
{
    for (int c = 1; c <= 25; ++c) {
        const std::string ch = (c < 10 ? "0" : "") + std::to_string(c);
        para("48", ch, "Bijlage" + ch, "Bijlage" + ch);
        para("48", ch + "01", "Stuk" + ch, "tekst");
    }
    options.vg_inhoud = 0;
    run(5, "vgplan");
    ASSERT_EQ(pages(), 25);
    for (int p = 1; p <= 25; ++p)
        EXPECT_TRUE(has("Bladnr. 1 van 1", p)) << p << ": " << text(p);
    EXPECT_TRUE(has("Bijlage25", 25));
}

TEST_F(vgplan_print, other_phases_switched_off_risks_and_variations_never_print)
{
    para("44", "01", "Risicos", "<<risico-tabel>>");
    // Hand-made: a changed version ("*") of a plan paragraph, which no user has: no reader or
    // writer of the program marks a row of a plan deel so (only items of deel 23, as
    // contract variations). It holds the plan's selection, which passes over a changed row
    // of every deel it takes, on the deel whose paragraphs it prints.
    for (double line : {0.0, 1.0})
        row("44", "01010000", line, line == 0 ? "Gewijzigd" : "gewijzigdetekst",
            {{"versie_rb", "*"}});
    library_risk("R1", "Instorting");
    library_risk("R2", "Uitvoeringsrisico", "U");
    library_risk("R3", "Uitgezet");
    library_risk("R4", "Budgetrisico");
    plan_item("010010", "Grondwerk", "711010");
    risk("010010", "R1");
    risk("010010", "R2", "U");
    risk("010010", "R3", "O", true);
    plan_item("990010", "Budget", "");
    risk("990010", "R4");
    options.vg_kennis = options.vg_dossier = options.vg_overig = 0;
    options.vg_inhoud = 0;
    run(5, "vgplan");
    EXPECT_TRUE(has("Bestekspost 010010 Grondwerk")) << text();
    EXPECT_TRUE(has("Risico Instorting")) << text();
    EXPECT_TRUE(has("Maatregel maatregel R1")) << text();
    for (const char* never : {"Uitvoeringsrisico", "Uitgezet", "Budgetrisico", "gewijzigdetekst",
                              "Gewijzigd", "<<risico-tabel>>"})
        EXPECT_FALSE(has(never)) << never << ": " << text();
}

TEST_F(vgplan_print, risk_table_by_item_and_by_main_code)
{
    para("44", "01", "Risicos", "<<risico-tabel>>");
    library_risk("R1", "Instorting");
    library_risk("R5", "Losserisico");
    plan_item("010010", "Ontgraven", "711010");
    risk("010010", "R1");
    plan_item("010020", "Afvoeren", "711020");
    risk("010020", "R1");
    plan_item("010030", "Riool", "721010");
    risk("010030", "R1");
    // A risk text typed empty under a risk its group already holds: dropped with its rows.
    plan_item("010025", "Leeg", "711010");
    risk("010025", "R1");
    type_text(risk_row("010025", "R1", 1), "");
    // The same risk typed over with the same words in the window: still the risk it holds.
    plan_item("010027", "Herhaald", "711010");
    risk("010027", "R1");
    type_text(risk_row("010027", "R1", 1), "Instorting");
    plan_item("010040", "Zonder code", "");
    risk("010040", "R5");
    plan_item("010050", "Geen risico", "711010");
    options.vg_kennis = options.vg_dossier = options.vg_overig = 0;
    options.vg_inhoud = 0;

    const std::set<std::string> temp_before = temp_names();
    options.vg_sortering = 1;
    run(5, "vgplan");
    EXPECT_EQ(count("Risico Instorting"), 4) << text();
    EXPECT_EQ(count("Maatregel maatregel R1"), 5) << text();
    EXPECT_TRUE(has("Bestekspost 010020 Afvoeren")) << text();
    EXPECT_FALSE(has("Bestekspost 010050")) << "an item without risks has no heading";
    EXPECT_FALSE(has("Hoofdcode"));

    struct
    {
        int bundelen;
        std::vector<std::string> headings;
        int instorting;
    } cases[] = {{1, {"Hoofdcode 71 Voorbeeldwerken in grond", "Hoofdcode 72 Voorbeeldwerken in verharding"}, 2},
                 {2, {"Hoofdcode 7110 Ontgraven", "Hoofdcode 7210 Bestraten"}, 2},
                 {3,
                  {"Hoofdcode 711010 Ontgraven van proefgrond",
                   "Hoofdcode 711020 Aanvullen met zand",
                   "Hoofdcode 721010 Aanbrengen van proefbestrating"},
                  3}};
    for (const auto& c : cases) {
        options.vg_sortering = 2;
        options.vg_bundelen = c.bundelen;
        run(5, "vgplan");
        for (const std::string& h : c.headings)
            EXPECT_EQ(count(h), 1) << c.bundelen << " " << h << ": " << text();
        EXPECT_EQ(count("Risico Instorting"), c.instorting) << c.bundelen << ": " << text();
        EXPECT_EQ(count("Maatregel maatregel R1"), c.instorting) << c.bundelen << ": " << text();
        // The group without a main code: one short heading.
        EXPECT_EQ(count("Losserisico"), 1);
        int bare = 0;
        for (const std::string& l : lines())
            if (l == "Hoofdcode") ++bare;
        EXPECT_EQ(bare, 1) << c.bundelen << ": " << text();
        EXPECT_FALSE(has("Bestekspost"));
    }
    // The scratch table is gone: the temp folder holds what it held before the prints.
    EXPECT_EQ(temp_names(), temp_before);
}

TEST_F(vgplan_print, a_risk_shared_in_a_group_keeps_the_rows_of_the_first_item)
{
    para("44", "01", "Risicos", "<<risico-tabel>>");
    library_risk("R7", "Vallen");
    // Added out of order: the item number decides, not the record order. Each item's
    // measure typed over.
    for (const auto& [item, measure] : std::vector<std::pair<std::string, std::string>>{
             {"010070", "steigerlaat"}, {"010060", "steigervroeg"}}) {
        const std::string number = item, typed = measure;
        plan_item(number, "Post " + number, "711010");
        risk(number, "R7");
        type_text(risk_row(number, "R7", 2), typed);
    }
    options.vg_kennis = options.vg_dossier = options.vg_overig = 0;
    options.vg_inhoud = 0;
    options.vg_sortering = 2;
    options.vg_bundelen = 1;
    run(5, "vgplan");
    EXPECT_EQ(count("Risico Vallen"), 1) << text();
    EXPECT_TRUE(has("Maatregel steigervroeg")) << text();
    EXPECT_FALSE(has("steigerlaat")) << text();
}

TEST_F(vgplan_print, date_window_on_the_item)
{
    struct
    {
        std::string datum;
        double duur;
        std::string van, tm;
        bool in;
    } cases[] = {{"01-03-2024", 10, "05-03-2024", "31-03-2024", true},
                 {"01-03-2024", 10, "02-03-2024", "10-03-2024", false},
                 {"06-03-2024", 0, "05-03-2024", "31-03-2024", true},
                 {"", 0, "05-03-2024", "31-03-2024", false},
                 {"01-03-2024", 10, "05-03-2024", "", false},
                 {"3a-03-2024", 10, "05-03-2024", "31-03-2024", false}};
    for (const auto& c : cases)
        EXPECT_EQ(in_date_window(c.datum, c.duur, c.van, c.tm), c.in) << c.datum << " " << c.van;

    para("44", "01", "Risicos", "<<risico-tabel>>");
    library_risk("R1", "Geplandrisico");
    library_risk("R2", "Ongeplandrisico");
    plan_item("010010", "Gepland", "711010", "01 03 2024", "10");
    risk("010010", "R1");
    plan_item("010020", "Ongepland", "711020");
    risk("010020", "R2");
    options.vg_kennis = options.vg_dossier = options.vg_overig = 0;
    options.vg_datumselectie = 1;
    options.vg_datumvan = "05-03-2024";
    options.vg_datumtm = "31-03-2024";
    for (int order : {1, 2}) {
        options.vg_sortering = order;
        run(5, "vgplan");
        EXPECT_TRUE(has("Geplandrisico")) << order << text();
        EXPECT_FALSE(has("Ongeplandrisico")) << order << text();
    }
}

TEST_F(vgplan_print, item_heading_moves_to_a_new_page_with_fewer_than_four_lines_left)
{
    para("44", "01", "Risicos", "<<risico-tabel>>");
    for (int i = 1; i <= 40; ++i) {
        const std::string n = "01" + std::string(i < 10 ? "00" : "0") + std::to_string(i) + "0";
        library_risk("R" + std::to_string(i), "Gevaar" + std::to_string(i));
        plan_item(n, "Post" + std::to_string(i), "711010");
        risk(n, "R" + std::to_string(i));
    }
    options.vg_kennis = options.vg_dossier = options.vg_overig = 0;
    options.vg_inhoud = 0;
    run(5, "vgplan");
    ASSERT_GT(pages(), 1);
    for (int i = 1; i <= 40; ++i) {
        const auto* heading = word("Post" + std::to_string(i));
        const auto* first = word("Gevaar" + std::to_string(i));
        ASSERT_TRUE(heading && first) << i;
        EXPECT_EQ(heading->page, first->page) << i << ": a heading never stands alone at a foot";
    }
}

} // namespace
} // namespace tarnok
