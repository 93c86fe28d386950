// The lines of the inspection plans, the explanation block, the risk table, the
// registration-form heading and frame and the error report, drawn through a real job on
// rows the program writes (a generated plan, the registration forms, typed items; a few
// rows only older documents or others' form masters hold built here) and read back from
// the saved PDF.

#include "print/layouts/plan_lines.h"

#include "app/settings/ini_file.h"
#include "document/row_editor_text.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "tests/grid/exchange_document.h"
#include "tests/print/layouts/content_document.h"
#include "tests/print/layouts/engine_document.h"
#include "tests/print/layouts/layout_fixture.h"
#include "tests/print/layouts/template_document.h"
#include "../../grid/sample_plans.h"
#include "../../plans/retyped_row.h"
#include "../engine/record_print_row.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "tests/shipped_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

namespace tarnok {
namespace {

// A row's text as the text editor stores it: typed into the editor, kept as its rich text.
std::string typed_text(const std::string& typed)
{
    rtf::rich_edit edit;
    document::load_row_text(edit, "", "Arial", 10);
    edit.replace_selection(typed);
    return edit.rtf();
}

// A new document on the sample data folder beside the plan operations of its window.
using plan_document = content_document;

// A document made from the sample's 2015 bestek template, its year read from its own rows,
// beside the plan operations of its window on the sample data folder.
struct plans_2015 : template_document
{
    numbered_window window;
    plan_window plan_view;
    std::unique_ptr<plans> content;

    plans_2015()
    {
        settings = window_plan_operations::sample_folder();
        content = std::make_unique<plans>(s, host, *l, window, plan_view, settings);
    }
};

// The document of an item of main code 711099 (the sample's earthwork group) with its
// inspection plan generated from the sample data folder: the first row of its item's plan
// lines as the print table holds it, its text typed over by `typed` when given.
print_row written_plan_row(const std::string& typed)
{
    plans_2015 p;
    EXPECT_EQ(p.l->s_versie, 2015);
    p.s.open(std::filesystem::path(SAMPLE_DATA_DIR) / "cat2015.dbf", "cat");
    EXPECT_TRUE(p.content->insertbestekspost("010010", "711099", "Ontgraven"));
    EXPECT_TRUE(p.content->invoegenkeuringsplan(1));
    xbase::table& d = p.doc();
    if (typed.empty() ? !document::seek_row(d, "23010010KP")
                      : !retype_row(d, "23010010KP", typed, 1)) {
        ADD_FAILURE() << "no plan line under 010010";
        return {};
    }
    return print_row_of(d);
}

struct plan : layout_fixture
{
    explicit plan(const std::string& kind, int toetsingsplan = 0)
    {
        // The inspection plans are landscape reports.
        if (kind.rfind("keuringsplan", 0) == 0) s.orientation(1);
        options.keur_toetsingsplan = toetsingsplan;
        cells.open = true;
        start(kind, 1, "BSTK");
    }
    // The font of the first text drawn that reads so; the default font when none was.
    printsurface::font_style font_of(const std::string& t)
    {
        for (const auto& r : texts(1))
            if (r.text == t) return r.font;
        ADD_FAILURE() << "no text " << t << " among " << all_texts();
        return {};
    }
    bool drawn(const std::string& t) const
    {
        for (const auto& r : texts(1))
            if (r.text == t) return true;
        return false;
    }
    std::string all_texts() const
    {
        std::string out;
        for (const auto& r : texts(1))
            out += "[" + r.text + "]";
        return out;
    }
    // The plan row the printers read their line number and position code from: the first
    // row of a plan line the program generated, its text typed over by `tekst`.
    void plan_row(const std::string& tekst = {}) { row(written_plan_row(tekst)); }
    // Hand-made: a continuation row of a plan line, which only documents of the layout
    // before rich text hold (the program joins a line's rows into its first one's text).
    void older_continuation_row()
    {
        print_row r{"23", "230010KP"};
        r.regelnr = 2;
        r.tekst = "vervolg";
        row(r);
    }
    // Whether a dotted blank of the right length starts at stop k.
    void dotted_at(int k, const std::string& why)
    {
        const std::string dots = gestippeld(job, k);
        ASSERT_GE(dots.size(), 6u);
        const double room = r.calcx(r.tabs23(k + 1) - r.tabs23(k) - 0.1);
        EXPECT_LT(s.gettextw(dots), room) << why;
        if (dots.size() > 6) {
            EXPECT_GE(s.gettextw(dots + "."), room) << why << ": the longest run";
        }
        expect_at(dots, k, why);
    }
};

TEST(plan_lines, the_supervising_authoritys_plan_headings_dotted_blanks_and_continuations)
{
    plan h("keuringsplandirectie");
    h.plan_row();
    keuringsplandirectie(h.job, "01", "Grondwerk", "D", "", "", "", "", "");
    EXPECT_TRUE(h.font_of("01").bold);
    EXPECT_TRUE(h.font_of("Grondwerk").bold);
    EXPECT_FALSE(h.font_of("D").bold) << "the bold covers columns 1 and 2 only";
    EXPECT_FALSE(h.has_line_with("......")) << "a heading has no dotted blanks";

    plan f("keuringsplandirectie");
    f.plan_row();
    keuringsplandirectie(f.job, "0101", "Verdichting", "A", "Voor", "Zie bijlage", "RAW 22",
                         "", "");
    EXPECT_FALSE(f.font_of("Verdichting").bold);
    f.expect_at("0101", 1, "number");
    f.expect_at("RAW", 3, "source");
    f.expect_at("Voor", 7, "moment");
    f.expect_at("Zie", 8, "remark");
    f.dotted_at(5, "initials");
    f.dotted_at(6, "date");
    const auto* action = f.word("A");
    ASSERT_NE(action, nullptr);
    const double mid = (f.at_stop(4) + f.at_stop(5)) / 2;
    EXPECT_NEAR((action->x_min + action->x_max) / 2, mid, 0.6) << "the action centred";

    plan g("keuringsplandirectie");
    g.plan_row();
    keuringsplandirectie(g.job, "0101", "Verdichting", "A", "", "", "", "JJ", "15-03-2024");
    g.expect_at("JJ", 5, "initials");
    g.expect_at("15-03-2024", 6, "date");
    EXPECT_FALSE(g.has_line_with("......"));

    plan c("keuringsplandirectie");
    c.older_continuation_row();
    keuringsplandirectie(c.job, "0101", "vervolg", "", "", "", "", "J", "");
    EXPECT_EQ(c.word("0101"), nullptr) << "a continuation line has no number";
    EXPECT_FALSE(c.has_line_with("......")) << "nor dotted blanks";
    c.expect_at("J", 5, "split initials go on");
}

TEST(plan_lines, the_site_inspectors_plan_and_its_review_plan)
{
    for (bool flag : {true, false}) {
        plan f("keuringsplanopzichter", 1);
        keuringsplanopzichter(f.job, "", "Controle", "Vlakheid", "", "RAW 31.12", "", "5 mm",
                              flag, "Steekproef");
        f.expect_at(flag ? "J" : "N", 7, "verifiable afterwards");
        f.expect_at("Vlakheid", 3, "control action");
        f.expect_at("RAW", 4, "the RAW article in the moment position");
        f.expect_at("5", 5, "the deviation in the reporting position");
        f.expect_at("Steekproef", 8, "the supervision plan's action in the source position");
        EXPECT_FALSE(f.font_of("Controle").bold) << "never bold";
    }
    plan o("keuringsplanopzichter");
    keuringsplanopzichter(o.job, "", "Controle", "Vlakheid", "A", "Voor", "W", "R",
                          std::string("012"), "RAW", "", "");
    EXPECT_EQ(o.word("J"), nullptr);
    EXPECT_EQ(o.word("N"), nullptr) << "an ordinary plan never prints J or N";
    EXPECT_TRUE(o.font_of("Controle").bold) << "a sequence number of three characters";
    o.dotted_at(6, "initials");
    o.expect_at("Voor", 8, "moment");
    o.expect_at("W", 9, "frequency");
    o.expect_at("R", 10, "reporting");

    plan h("keuringsplanopzichter");
    keuringsplanopzichter(h.job, "230", "grondwerk", "", "", "", "", "", std::string(), "");
    EXPECT_TRUE(h.font_of("230").bold);
    EXPECT_TRUE(h.drawn("GRONDWERK")) << "in capitals below four characters";
    plan u("keuringsplanopzichter");
    keuringsplanopzichter(u.job, "2301", "Grondwerk", "", "", "", "", "", std::string(), "");
    EXPECT_TRUE(u.font_of("2301").underline);
    EXPECT_FALSE(u.font_of("Grondwerk").bold);
    EXPECT_FALSE(u.s.fontunderline());
}

TEST(plan_lines, the_bestek_plan_prints_a_remark_in_italics_without_its_sign)
{
    plan f("keuringsplanbestek");
    f.plan_row("@Let op de fundering");
    keuringsplanbestek(f.job, "", "", "@Let op de fundering", "", "", "", "", "");
    ASSERT_TRUE(f.drawn("Let op de fundering")) << f.all_lines(1);
    EXPECT_TRUE(f.font_of("Let op de fundering").italic);
    EXPECT_FALSE(f.has_line_with("@"));
    EXPECT_FALSE(f.s.fontitalic());

    plan g("keuringsplanbestek");
    g.plan_row("Gewone regel");
    keuringsplanbestek(g.job, "", "01", "Gewone regel", " D ", "", "", "", "");
    EXPECT_TRUE(g.font_of("01").bold) << "a plan line number of two characters";
    EXPECT_FALSE(g.font_of("Gewone regel").italic);
    const auto* action = g.word("D");
    ASSERT_NE(action, nullptr);
    EXPECT_NEAR((action->x_min + action->x_max) / 2, (g.at_stop(5) + g.at_stop(6)) / 2, 0.6)
        << "the trimmed action centred";
}

// The sample data folder's code tables copied into a data folder of the test's own, the
// frequencies under the capitals a folder copied from Windows may give them.
struct code_tables
{
    QTemporaryDir dir;
    std::filesystem::path folder = dir.path().toStdString();
    code_tables()
    {
        copy_shipped_tables(folder, {"planfreq", "planvers"});
        std::filesystem::rename(folder / "planfreq.dbf", folder / "PLANFREQ.DBF");
    }
};

TEST(plan_lines, explanation_blocks_with_the_code_lists)
{
    code_tables data;
    plan one("keuringsplandirectie");
    const double y = one.s.currenty();
    keuringsplanverklaring(one.job, 1, data.folder);
    EXPECT_TRUE(one.has_line_with("Verklaring onderstaande staat:"));
    EXPECT_TRUE(one.has_line_with("A: Aannemer verantwoordelijk voor info"));
    EXPECT_FALSE(one.has_line_with("Kolom Frequentie")) << "the authority's block has no codes";
    EXPECT_FALSE(one.has_line_with("D/A:"));
    EXPECT_NEAR(one.s.currenty(), y + 5 * one.th(), 1e-6) << "4 lines and one more";

    plan two("keuringsplanopzichter");
    const double y2 = two.s.currenty();
    keuringsplanverklaring(two.job, 2, data.folder);
    const auto lines = two.line_texts(1);
    ASSERT_GE(lines.size(), 6u) << two.all_lines(1);
    EXPECT_EQ(lines[1], "Kolom Actie Kolom Frequentie Kolom Verslaglegging");
    EXPECT_EQ(lines[2], "D: Directie verantwoordelijk voor info 1: Eenmalig, bij de eerste post "
                        "M: Mondeling");
    EXPECT_EQ(lines[4], "D/A: Directie en Aannemer verantwoordelijk voor info W: Wekelijks "
                        "W: Weekrapport");
    EXPECT_EQ(lines[5], "P: Per partij") << "the frequencies run on below the actions";
    const auto* code = two.word("1:");
    ASSERT_NE(code, nullptr);
    EXPECT_NEAR(code->x_min, two.pt(two.r.calcx(two.r.tabs23(1) + 9)), 0.6);
    const auto* text = two.word("Eenmalig,");
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->x_min, two.pt(two.r.calcx(two.r.tabs23(1) + 10.5)), 0.6);
    EXPECT_NEAR(two.s.currenty(), y2 + 7 * two.th(), 1e-6) << "below the longest column";

    plan review("keuringsplanopzichter", 1);
    keuringsplanverklaring(review.job, 2, data.folder);
    EXPECT_TRUE(review.words().empty()) << "no block for a review plan";

    plan missing("keuringsplanopzichter");
    keuringsplanverklaring(missing.job, 2, data.folder / "nergens");
    EXPECT_TRUE(missing.has_line_with("Kolom Frequentie")) << "without tables: the captions";
}

TEST(plan_lines, the_sample_data_folder_holds_the_code_lists)
{
    const auto freq = plan_codes(SAMPLE_DATA_DIR, "planfreq");
    const auto vers = plan_codes(SAMPLE_DATA_DIR, "planvers");
    ASSERT_FALSE(freq.empty());
    ASSERT_FALSE(vers.empty());
    plan f("keuringsplanbestek");
    keuringsplanverklaring(f.job, 2, SAMPLE_DATA_DIR);
    EXPECT_TRUE(f.has_line_with(freq[0].first + ": " + freq[0].second)) << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with(vers.back().first + ": " + vers.back().second)) << f.all_lines(1);
}

TEST(plan_lines, risk_entries_bold_risk_and_the_gap_after_a_remark)
{
    plan f("vgplan");
    const double y = f.s.currenty();
    vgplanregel(f.job, "1", "Vallen van hoogte");
    const double h = f.s.currenty() - y;
    EXPECT_GT(h, 0);
    vgplanregel(f.job, "5", "Dagelijks controleren");
    const double after = f.s.currenty() - y;
    EXPECT_NEAR(after, 2 * h + 0.4 * h, 1) << "0.4 line heights more after a remark";
    const auto* risk = f.word("Risico");
    ASSERT_NE(risk, nullptr) << f.all_lines(1);
    EXPECT_NEAR(risk->x_min, f.at_stop(1), 0.6);
    const auto* text = f.word("Vallen");
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->x_min, f.at_stop(2), 0.6);
    EXPECT_NEAR(text->y_min, risk->y_min, 1) << "label and text on one line";
    EXPECT_TRUE(f.has_line_with("Opmerking Dagelijks controleren"));
    bool bold_risk = false, bold_remark = true;
    for (const auto& line : f.rich_lines(1))
        for (const auto& frag : line.fragments) {
            if (frag.text.contains("Vallen")) bold_risk = frag.font.bold();
            if (frag.text.contains("Dagelijks")) bold_remark = frag.font.bold();
        }
    EXPECT_TRUE(bold_risk) << "the risk itself is bold";
    EXPECT_FALSE(bold_remark);
}

TEST(plan_lines, a_risk_entry_at_the_page_foot_goes_on_on_a_new_page)
{
    plan f("vgplan");
    f.s.currenty(f.r.paginalengte);
    vgplanregel(f.job, "2", "Afzetten met hekken");
    ASSERT_EQ(f.s.pagecount(), 2);
    EXPECT_TRUE(f.has_line_with("Maatregel Afzetten met hekken", 2)) << f.all_lines(2);
    EXPECT_FALSE(f.has_line_with("Afzetten", 1));
}

// The registration forms as the program puts them into a document from the sample's
// master, their fields (and the contractor's own form reference in the text of form 10)
// filled in through the text editor, as the print table holds them.
print_rows written_forms()
{
    plan_document p(SAMPLE_DATA_DIR);
    EXPECT_TRUE(p.content->invoegenregistratieformulieren());
    xbase::table& d = p.doc();
    for (const auto& [key, typed] : {std::pair{"6005000010", "Projectomschrijving\t: {Dijk}"},
                                     {"6005000020", "BESTEKNUMMER\t: {B-1}"},
                                     {"6005000030", "Aannemer\t: {Oud}"},
                                     {"6005000040", "Aannemer\t: {Zand\tBV}"},
                                     {"6012000020", "verw. op registratieformulier {RF-3}"}})
        EXPECT_TRUE(retype_row(d, key, typed, 1)) << key;
    print_rows rows;
    d.set_order("zp1");
    for (d.go_top(); !d.eof(); d.skip())
        if (text::rtrim(d.get("bestekdeel").as_string()) == "60") rows.rows.push_back(print_row_of(d));
    return rows;
}

struct form : plan
{
    QTemporaryDir dir;
    form() : plan("registratieformulieren")
    {
        const std::filesystem::path ini = (dir.path() + "/tarnok.ini").toStdString();
        std::ofstream(ini) << "[registratieformulier]\nkop1=Gemeente Zandvoorde\n";
        set_rawini_file(ini);
        rows = written_forms();
        rows.open = true;
        rows.current = 2;
        options.printdatum = text::date::from_ymd(2024, 3, 15);
    }
    ~form() { set_rawini_file({}); }
};

TEST(plan_lines, registration_headings_split_their_fields_over_two_columns)
{
    struct c
    {
        const char* list;
        int left, right;
    };
    for (const c& k : {c{",1,2,3,5,6,7,", 3, 3}, c{",5,6,8,9,10,11,12,", 4, 3},
                       c{",1,x,99,0,2,", 1, 1}, c{",14,1,", 1, 0}, c{"1 2 3", 0, 0}}) {
        form f;
        const double size = f.s.fontsize();
        kopregistratieformulier(f.job, "Melding", "", "12", k.list, 4);
        const double half = f.pt(f.s.pagewidth() / 2);
        int left = 0, right = 0;
        for (const char* label :
             {"Projectomschrijving", "Besteknummer", "Aannemer", "Volgnummer", "Werkordernummer",
              "Projectnummer", "Datum", "Bedrijfsterrein", "Bouwplaats", "Directievoerder",
              "Opzichter", "Registr."}) {
            const auto* w = f.word(label);
            if (!w) continue;
            if (std::abs(w->x_min - f.pt(0)) < 0.6) ++left;
            if (std::abs(w->x_min - half) < 0.6) ++right;
        }
        EXPECT_EQ(left, k.left) << k.list << ": " << f.all_lines(1);
        EXPECT_EQ(right, k.right) << k.list;
        EXPECT_EQ(f.s.fontsize(), size) << "the size of the call restored";
        EXPECT_EQ(f.rows.current, 2u) << "the current row stays";
    }
    form f;
    kopregistratieformulier(f.job, "Melding", "", "12", ",1,2,3,5,7,8,13,", 4);
    EXPECT_TRUE(f.has_line_with("Projectomschrijving Dijk"));
    EXPECT_TRUE(f.has_line_with("Besteknummer B-1")) << "the label in any case";
    EXPECT_TRUE(f.has_line_with("Aannemer Zand BV")) << "the last row, tab and braces as blanks";
    EXPECT_TRUE(f.has_line_with("Volgnummer 4"));
    EXPECT_TRUE(f.has_line_with("Datum 15-03-2024"));
    EXPECT_TRUE(f.has_line_with("Registr. form. aannemer RF-3"));
    const auto* value = f.word("Dijk");
    ASSERT_NE(value, nullptr);
    f.s.fontsize(7);
    EXPECT_NEAR(value->x_min, f.pt(f.s.gettextw("Projectnummer aannemer:  ")), 0.6)
        << "values after the widest label (in 7 points)";
    EXPECT_TRUE(f.has_line_with("Projectnummer aannemer")) << "a field without a row: label only";
}

TEST(plan_lines, registration_letterhead_title_and_frame)
{
    form f;
    kopregistratieformulier(f.job, "Kennisgeving van het voorgenomen tot|stand brengen van een bouwwerk",
                            "Onderdeel A", "12", ",1,", 1);
    const auto lines = f.line_texts(1);
    ASSERT_GE(lines.size(), 4u) << f.all_lines(1);
    EXPECT_EQ(lines[0], "Gemeente Zandvoorde DIENST OPENBARE WERKEN") << "kop1 from the INI file";
    EXPECT_EQ(lines[1], "Formuliernr.: 12 Sector REALISATIE");
    EXPECT_EQ(lines[2], "KENNISGEVING VAN HET VOORGENOMEN TOT Afdeling Directievoering");
    EXPECT_EQ(lines[3], "STAND BRENGEN VAN EEN BOUWWERK");
    ASSERT_TRUE(f.drawn("STAND BRENGEN VAN EEN BOUWWERK"));
    EXPECT_TRUE(f.font_of("STAND BRENGEN VAN EEN BOUWWERK").bold);
    EXPECT_EQ(f.font_of("STAND BRENGEN VAN EEN BOUWWERK").points, 9);
    EXPECT_EQ(f.font_of("Afdeling Directievoering").points, 7);
    const auto* kop2 = f.word("DIENST");
    EXPECT_NEAR(kop2->x_min, f.pt(f.s.pagewidth() / 2 + f.r.calcx(2)), 0.6);
    EXPECT_TRUE(f.has_line_with("Onderdeel A"));

    form g;
    const double top = 3000;
    g.s.currenty(top);
    g.s.fontsize(9);
    lijnenregistratie(g.job, top, "Versie 2024-1");
    const double th = g.th();
    const double left = g.s.marginleft() - 30;
    const double right = g.s.pagewidth() - g.s.marginright() + 30;
    const double bottom = g.s.pageheight() - g.s.margintop() - g.s.marginbottom() - 3 * th;
    int sides = 0;
    for (const auto& l : g.lines(1)) {
        EXPECT_EQ(l.width, 30) << "a pen of 30 twips";
        const bool h = std::abs(l.y1 - l.y2) < 0.1, v = std::abs(l.x1 - l.x2) < 0.1;
        if (h && (std::abs(l.y1 - top) < 0.5 || std::abs(l.y1 - bottom) < 0.5) &&
            std::abs(std::min(l.x1, l.x2) - left) < 0.5 && std::abs(std::max(l.x1, l.x2) - right) < 0.5)
            ++sides;
        if (v && (std::abs(l.x1 - left) < 0.5 || std::abs(l.x1 - right) < 0.5) &&
            std::abs(std::min(l.y1, l.y2) - top) < 0.5 && std::abs(std::max(l.y1, l.y2) - bottom) < 0.5)
            ++sides;
    }
    EXPECT_EQ(sides, 4) << "a frame 30 twips outside the margins";
    EXPECT_EQ(g.s.penwidth(), 15);
    const auto* version = g.word("Versie");
    ASSERT_NE(version, nullptr);
    EXPECT_NEAR(version->x_min, g.pt(0), 0.6);
    EXPECT_NEAR(version->y_min, g.pt_y(bottom + th), 2);
}

struct error_report : plan
{
    error_report() : plan("bestek") { rows.open = true; }
    void line(print_row r)
    {
        row(std::move(r));
        foutrapportregel(job);
    }
};

print_row error_row(const std::string& indicatief, double regelnr, const std::string& eenheid,
                    double hoeveelhd, const std::string& code, const std::string& tekst = "Tekst")
{
    print_row r{"23", indicatief};
    r.regelnr = regelnr;
    r.eenheid = eenheid;
    r.hoeveelhd = hoeveelhd;
    r.code_hvh = code;
    r.tekstrtf = typed_text(tekst);
    r.hoofdcode = "220101";
    return r;
}

// A row of an older version's document: its text in the plain text column only.
print_row older_error_row(const std::string& tekst)
{
    print_row r = error_row("23001000", 1, "m2", 5, "V");
    r.tekstrtf.clear();
    r.tekst = tekst;
    return r;
}

// The text row of item `item` as the user enters it: the number, the unit chosen, the
// quantity typed (in money, the amount), the settlement code chosen and the text typed.
print_row typed_error_row(const std::string& item, const std::string& unit, double quantity,
                          const std::string& code, const std::string& tekst = "Tekst")
{
    engine_document<> d;
    const bool money = document::typed_unit(unit, item + "00") == "EUR";
    d.item(item, unit, money ? 0 : quantity);
    if (money && quantity != 0)
        typed_item_figures(d.s, d.host.alias, d.l, d.engine).type_amount(item, quantity);
    xbase::table& t = d.table();
    t.set_order("zp1");
    if (!retype_row(t, "23" + item + "00", tekst, 1)) {
        ADD_FAILURE() << "no text row of " << item;
        return {};
    }
    document::store_settlement_code(t, code);
    return print_row_of(t);
}

// Hand-made: a money unit in small letters and padded, which the unit cell and the RAW text
// reader write as "EUR" and only an older version's document holds.
print_row older_money_row()
{
    return error_row("91001000", 1, "eur ", 100, "V");
}

TEST(plan_lines, error_report_remarks)
{
    struct c
    {
        const char* why;
        print_row row;
        const char* remark; // nullptr: none
    };
    const c cases[] = {
        {"EUR with V on an item 95", typed_error_row("950010", "EUR", 100, "V"), nullptr},
        {"EUR with V on another item", typed_error_row("910010", "EUR", 100, "V"),
         "Code hoeveelheid is niet correct"},
        {"EUR with N on another item", typed_error_row("910010", "EUR", 100, "N"), nullptr},
        {"an older document's eur with V on another item", older_money_row(),
         "Code hoeveelheid is niet correct"},
        {"EUR with N on an item 95", typed_error_row("950010", "EUR", 100, "N"),
         "Code hoeveelheid is niet correct"},
        {"a fill-in field with a blank", typed_error_row("230010", "m2", 5, "V", "Dikte { } mm"),
         "Invultekst ontbreekt"},
        {"blanks and asterisks in the field",
         typed_error_row("230010", "m2", 5, "V", "A {* *} en { x }"), "Invultekst ontbreekt"},
        {"an older document's fill-in field with a blank", older_error_row("Dikte { } mm"),
         "Invultekst ontbreekt"},
        {"an older document's filled-in field", older_error_row("Dikte {12} mm"), nullptr},
        {"braces side by side", typed_error_row("230010", "m2", 5, "V", "Dikte {} mm {x}"),
         nullptr},
        {"a quantity without unit", typed_error_row("230010", "", 5, "V"),
         "Eenheid is niet ingevuld"},
        {"a unit without quantity", typed_error_row("230010", "m2", 0, "V"),
         "Hoeveelheid is niet ingevuld"},
        {"a unit and quantity without code", typed_error_row("230010", "m2", 5, ""),
         "Code hoeveelheid is niet ingevuld"},
        {"nothing at all", typed_error_row("230010", "", 0, ""), nullptr},
        {"a later remark replaces the fill-in one",
         typed_error_row("230010", "", 5, "V", "Dikte { } mm"), "Eenheid is niet ingevuld"},
    };
    for (const c& k : cases) {
        error_report f;
        f.line(k.row);
        // The unit as the document pads it to its width.
        const std::string unit = text::rtrim(k.row.eenheid);
        const bool bold_unit = !unit.empty() && f.font_of(unit).bold;
        if (!k.remark) {
            EXPECT_FALSE(f.has_line_with("niet")) << k.why << ": " << f.all_lines(1);
            EXPECT_FALSE(f.has_line_with("ontbreekt")) << k.why;
            EXPECT_FALSE(bold_unit) << k.why;
            continue;
        }
        ASSERT_TRUE(f.drawn("    " + std::string(k.remark))) << k.why << ": " << f.all_lines(1);
        EXPECT_TRUE(f.font_of("    " + std::string(k.remark)).italic) << k.why;
        EXPECT_TRUE(f.font_of("    " + std::string(k.remark)).bold) << k.why;
        if (!unit.empty()) {
            EXPECT_TRUE(bold_unit) << k.why << ": bold from the unit on";
        }
        EXPECT_FALSE(f.s.fontbold());
        EXPECT_FALSE(f.s.fontitalic());
    }
}

// Item 230010 of catalogue code `main` put into a document from the sample data folder
// with the deficodes the settings choose, as the new-item command builds it.
struct catalogue_item : plans_2015
{
    const std::string main;
    explicit catalogue_item(const std::string& code) : main(code)
    {
        EXPECT_EQ(l->s_versie, 2015);
        s.open(std::filesystem::path(SAMPLE_DATA_DIR) / "cat2015.dbf", "cat");
        EXPECT_TRUE(content->insertbestekspost("230010", main, "")) << main;
    }
    // A deficode of the item chosen in the explorer.
    void deficode(const std::string& position, const std::string& chosen)
    {
        EXPECT_TRUE(content->addfromcatalogus(main, position, chosen, "230010"))
            << main << " " << position << " " << chosen;
    }
    // The print row of the first row of item 230010 at `position` from line 1 on (of
    // deficode content `chosen` when given), its text typed over by `typed` when given.
    print_row line(const std::string& position, const std::string& typed = {},
                   const std::string& chosen = {})
    {
        xbase::table& d = doc();
        const std::string key = "23230010" + position;
        if (document::seek_row(d, key))
            while (!d.eof() && (d.get("regelnr").as_number() < 1 ||
                                (!chosen.empty() && d.get("defi_inh").as_string() != chosen)))
                d.skip(1);
        if (d.eof() || !(d.get("bestekdeel").as_string() + d.get("indicatief").as_string())
                            .starts_with(key)) {
            ADD_FAILURE() << "no row " << key << " " << chosen;
            return {};
        }
        const long record = d.recno();
        if (!typed.empty()) {
            rtf::rich_edit edit;
            document::load_row_text(edit, d.get("tekstrtf").as_string(), "Arial", 10);
            edit.select(0, edit.length());
            edit.replace_selection(typed);
            document::store_row_text(d, record, edit.rtf());
        }
        return row(record);
    }
};

TEST(plan_lines, error_report_columns_and_deficode_digits)
{
    error_report f;
    ASSERT_GT(f.r.idefi1, 0);
    catalogue_item item("711010");
    typed_item_figures(item.s, item.host.alias, *item.l, SAMPLE_DATA_DIR)
        .type_quantity("230010", 12.5);
    f.line(item.line("00", "Tekst"));
    f.expect_at("230010", f.r.ipostnr, "item number");
    f.expect_at("711010", f.r.ihoofdcode, "main code");
    const auto* q = f.word("12,50");
    ASSERT_NE(q, nullptr) << f.all_lines(1);
    EXPECT_NEAR(q->x_max, f.before_stop(f.r.icode_hvh), 0.6) << "an item row: the quantity column";
    f.expect_at("V", f.r.icode_hvh, "code");
    f.expect_at("m3", f.r.ieenheid, "unit");
    f.expect_at("Tekst", f.r.i23tekst, "the rich text");

    // A fill-in deficode of two position digits and a content of two digits.
    error_report d;
    catalogue_item paving("721010");
    paving.deficode("12", "19");
    d.line(paving.line("12", "Positie", "19"));
    d.expect_at("1", d.r.idefi1, "first position digit 1: first character");
    d.expect_at("9", d.r.idefi1 + 1, "second position digit 2: last character");

    // A deficode whose catalogue row has a unit, its quantity typed in the quantity column.
    error_report m;
    catalogue_item filling("711020");
    xbase::table& t = filling.doc();
    ASSERT_TRUE(document::seek_row(t, "2323001010"));
    ASSERT_EQ(text::rtrim(t.get("eenheid").as_string()), "m3");
    typed_item_figures(filling.s, filling.host.alias, *filling.l, SAMPLE_DATA_DIR)
        .engine()
        .sethoeveelheid(t, 0, 3, {});
    m.line(filling.line("10"));
    const auto* quantity = m.word("3,00");
    ASSERT_NE(quantity, nullptr) << m.all_lines(1);
    EXPECT_NEAR(quantity->x_max, m.before_stop(m.r.icodebouwstof), 0.6)
        << "other rows: the material column";
    m.expect_at("L", m.r.icodebouwstof, "the code after it");
    EXPECT_FALSE(m.has_line_with("niet")) << m.all_lines(1);

    // A position digit beyond 6, or a letter, places nothing.
    error_report beyond;
    catalogue_item distant("721010");
    distant.deficode("79", "49");
    beyond.line(distant.line("79", "Rij", "49"));
    // A position of letters, which only another party's file carries: a client's RAW text
    // bestek read in keeps a deficode's position as the file writes it.
    QTemporaryDir read;
    template_document client(
        read_raw_text_document(read, bestek_2005_records_of({
                                         {"23001000", "00", "Rij", "220101", "00", "", 0, "0"},
                                         {"23001000", "01", "Rij", "220101", "00", "m2", 1, "1"},
                                         {"230010AB", "01", "Rij", "220101", "49", "", 0, ""},
                                     }))
            .string());
    ASSERT_TRUE(document::seek_row(client.doc(), "23230010AB"));
    const print_row letters = client.row(client.doc().recno());
    ASSERT_EQ(letters.indicatief + letters.defi_inh, "230010AB49");
    error_report lettered;
    lettered.line(letters);
    for (error_report* e : {&beyond, &lettered}) {
        EXPECT_EQ(e->word("4"), nullptr) << e->all_lines(1);
        EXPECT_EQ(e->word("9"), nullptr) << e->all_lines(1);
    }

    // A zero quantity prints empty; a deficode row without unit, quantity or code no remark.
    error_report z;
    catalogue_item excavation("711010");
    z.line(excavation.line("10"));
    EXPECT_EQ(z.word("0,00"), nullptr);
    EXPECT_FALSE(z.has_line_with("niet"));
    z.expect_at("1", z.r.idefi1, "a first character 0 places the last");
}

} // namespace
} // namespace tarnok
