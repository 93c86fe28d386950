// The tender form's subtotals and contract sums, contents and summary lines, paragraph
// titles, safety-and-health paragraphs and notes, drawn through a real job and read back
// from its PDF.

#include "print/layouts/bestek_lines.h"
#include "document/typed_item.h"
#include "tests/print/layouts/agreement_document.h"
#include "tests/print/layouts/content_document.h"
#include "tests/print/layouts/layout_fixture.h"
#include "tests/print/layouts/template_document.h"
#include "window/editor/line_rows.h"
#include "window/views/view_switch.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// The tender form standing on item 010200 of a new bestek. `soort` is the document's kind
// as the bestek run takes it from the type row (layout and variation codes); given here,
// as the extra-only and less-only kinds come only in others' exchange files.
struct tender_form : layout_fixture
{
    // The document whose item the job stands on. Kind and row are set before `start`, so that the
    // columns and the first page header are made for them; a test that changes an option
    // afterwards has to call `settabs` itself.
    template_document written;
    explicit tender_form(const std::string& mode = "BSTK", const std::string& soort = "00")
    {
        r.besteksoort = soort;
        row(written.item("010200"));
        start("inschrijfstaat", 3, mode);
    }
    // The words of a page from the first of `from` on, joined by blanks.
    std::string line_at(double y_pt, int page = 1)
    {
        // Gathers the words whose top lies within 2 points of `y_pt`, in the order in which the
        // page gives them. The result is one printed line as plain text, or an empty string when
        // nothing stands at that height.
        std::string out;
        for (const auto& w : words())
            if (w.page == page && std::abs(w.y_min - y_pt) < 2)
                out += (out.empty() ? "" : " ") + w.text;
        return out;
    }
};

TEST(tender_form, extra_and_less_work_print_their_balance_under_the_column_of_its_sign)
{
    struct c
    {
        double meer, minder;
        std::string total_meer, total_minder, saldo;
        bool under_extra;
    };
    // The less work comes in as a negative amount, so the balance is a plain sum: 1000 - 400 = 600
    // goes under extra work, 400 - 1000 = -600 under less work.
    for (const c& k : {c{1000, -400, "1.000,00", "-400,00", "600,00", true},
                       c{400, -1000, "400,00", "-1.000,00", "-600,00", false}}) {
        tender_form f("BSTK", "25");
        ASSERT_EQ(f.r.ibedragminder, 8);
        // The heights below are counted from here in lines: the totals at 1, the balance at 3, the
        // signature line at 7 and the second "de" at 9.
        const double y = f.s.currenty();
        inschrijfstaataanneemsom(f.job, k.meer, k.minder);
        const double th = f.th();
        const auto* meer = f.word(k.total_meer);
        const auto* minder = f.word(k.total_minder);
        ASSERT_NE(meer, nullptr) << f.page_text(1);
        ASSERT_NE(minder, nullptr);
        // The right edge of a column is found from the stop that follows it. Extra work therefore
        // ends just before `ibedragminder`, and less work, being the last column, before `iclose`.
        EXPECT_NEAR(meer->x_max, f.before_stop(f.r.ibedragminder), 1);
        EXPECT_NEAR(minder->x_max, f.before_stop(f.r.iclose), 1);
        EXPECT_NEAR(meer->y_min, f.pt_y(y + th), 2);
        const auto* saldo = f.word(k.saldo);
        ASSERT_NE(saldo, nullptr) << f.page_text(1);
        EXPECT_NEAR(saldo->x_max, f.before_stop(k.under_extra ? f.r.ibedragminder : f.r.iclose),
                    1);
        EXPECT_NEAR(saldo->y_min, f.pt_y(y + 3 * th), 2);
        const auto* werk = f.word("WERK", 2);
        ASSERT_NE(werk, nullptr);
        EXPECT_NEAR(werk->x_max, f.at_stop(f.r.ieenheid), 1)
            << "the balance label ends at the unit";
        EXPECT_EQ(f.line_at(f.pt_y(y + 7 * th)), "De aannemer, Namens de opdrachtgever,");
        const auto* namens = f.word("Namens");
        // The first "de" belongs to "Namens de opdrachtgever,", so the second is the one that
        // stands alone under it.
        const auto* de = f.word("de", 2);
        ASSERT_NE(de, nullptr);
        EXPECT_NEAR(de->x_min, namens->x_min, 0.5) << "\"de\" under \"Namens\"";
        EXPECT_NEAR(de->y_min, f.pt_y(y + 9 * th), 2);
        EXPECT_TRUE(f.has_rule(1, f.r.calcx(f.r.tabs23(f.r.ibedrag) + 0.1),
                               f.r.calcx(f.r.tabs23(f.r.ibedragminder) - 0.1), y + 0.5 * th));
    }
}

TEST(tender_form, extra_work_alone_totals_in_the_last_column)
{
    for (const char* soort : {"02", "03"}) {
        tender_form f("BSTK", soort);
        // For these kinds both amounts go into a single total, 700 + 50 = 750, and the kind
        // decides only the wording of its label.
        inschrijfstaataanneemsom(f.job, 700, 50);
        const std::string label =
            *soort == '0' && soort[1] == '2' ? "TOTAAL AAN MEER WERK" : "TOTAAL AAN MINDER WERK";
        EXPECT_NE(f.page_text(1).find(label), std::string::npos) << f.page_text(1);
        const auto* sum = f.word("750,00");
        ASSERT_NE(sum, nullptr);
        EXPECT_NEAR(sum->x_max, f.before_stop(f.r.iclose), 1);
    }
}

TEST(tender_form, the_contract_sum_label_follows_kind_year_agreement_and_order)
{
    // Where the document of a case comes from, and the label expected on it. A template name comes
    // first; without one the flags pick a client's file, and with no flag set the open framework
    // agreement of `year` is read.
    struct c
    {
        const char* why;
        std::string made_from; // the sample's template; none: read from `year`'s file
        std::string year;      // of the client's agreement file
        std::string afdruk, label;
        // The client's older RSU file of an agreement without open items, in place of the XML.
        bool closed = false;
        // The client's 2010 bestek, in place of the agreement.
        bool bestek = false;
        // The client's 2010 tender form, in place of the agreement.
        bool tender = false;
    };
    // The pairs show what decides the label. The agreements of 2010 and 2015 differ in year only,
    // the tender of 2010 has open items like them but no agreement, and the last case differs from
    // the third in the printed form, which then overrules the rest.
    const c cases[] = {
        {"a plain bestek", "", "", "inschrijfstaat",
         "Aannemingssom, de omzetbelasting niet inbegrepen", false, true},
        {"an agreement of 2005 without open items", "", "", "inschrijfstaat",
         "Aannemingssom, de omzetbelasting niet inbegrepen", true},
        {"an open agreement of 2015", "", "2015-01", "inschrijfstaat",
         "Inschrijvingssom, de omzetbelasting niet inbegrepen", false},
        {"an open agreement of 2010", "", "2010-01", "inschrijfstaat",
         "Fictieve som, de omzetbelasting niet inbegrepen", false},
        {"open items outside an agreement: a tender of 2010", "", "", "inschrijfstaat",
         "Aannemingssom, de omzetbelasting niet inbegrepen", false, false, true},
        {"a sub-order", "2010 deelopdracht.zps", "", "inschrijfstaat",
         "Bedrag deelopdracht, de omzetbelasting niet inbegrepen", false},
        {"a bestek of 2015", "2015 bestek.zps", "", "inschrijfstaat",
         "Inschrijvingssom, de omzetbelasting niet inbegrepen", false},
        {"the tender prices of the administration", "", "2015-01", "inschrijfprijzen",
         "Aannemingssom exclusief omzetbelasting", false},
    };
    for (const c& k : cases) {
        layout_fixture f;
        // Declared before the document so that it is destroyed after it: the file that the
        // document has open lies in this folder.
        QTemporaryDir read;
        const auto made = [&]() -> std::string {
            if (!k.made_from.empty()) return k.made_from;
            if (k.bestek) return read_client_bestek(read, "").string();
            if (k.tender) return read_tender_form_2010(read).string();
            if (k.closed) return read_closed_agreement(read).string();
            return read_agreement(read, framework_agreement, k.year).string();
        };
        template_document d(made());
        f.host.v = d.values(f.host.v);
        // Checks that the document really is of the intended sort before its label is judged.
        // Without this a wrongly read file could still give the expected label, as several cases
        // share one.
        ASSERT_EQ(f.host.v.s_overeenkomst, k.made_from.empty() && !k.bestek && !k.tender) << k.why;
        if (k.tender) {
            ASSERT_TRUE(f.host.v.s_open) << k.why;
            ASSERT_EQ(f.host.v.s_versie, 2010) << k.why;
        }
        f.row(d.item("010200"));
        f.start(k.afdruk, 3, "BSTK");
        inschrijfstaataanneemsom(f.job, 1500, -500);
        const std::string page = f.page_text(1);
        EXPECT_NE(page.find(k.label), std::string::npos) << k.why << ": " << page;
        const auto* sum = f.word("1.000,00");
        ASSERT_NE(sum, nullptr) << k.why;
        EXPECT_NEAR(sum->x_max, f.before_stop(f.r.ibedrag + 1), 1) << k.why;
        // The signature lines and the open date "20.." go with the tender form itself. A sub-order
        // and the administration's tender prices end at the sum.
        const bool sub_order = k.made_from == "2010 deelopdracht.zps";
        const bool signed_by_hand = k.afdruk != "inschrijfprijzen" && !sub_order;
        EXPECT_EQ(page.find("De inschrijver(s),") != std::string::npos, signed_by_hand) << k.why;
        EXPECT_EQ(page.find("20..") != std::string::npos, signed_by_hand) << k.why;
    }
}

TEST(tender_form, a_zero_sum_prints_in_the_estimate_module_only)
{
    for (const char* mode : {"CALC", "BSTK"}) {
        tender_form f(mode);
        inschrijfstaatsubtotaal(f.job, 0, 0);
        inschrijfstaataanneemsom(f.job, 0, 0);
        const bool calc = std::string(mode) == "CALC";
        // Occurrences of 0,00 are counted through the document: the subtotal at the foot of page
        // 1, the same amount carried over to page 2, and then the contract sum as the third.
        const auto* sub = f.word("0,00", 1);
        EXPECT_EQ(sub != nullptr, calc) << mode;
        if (calc) {
            // The two amounts do not line up exactly: a subtotal ends 0.1 cm before the stop, a
            // contract sum the default 0.15 cm.
            EXPECT_NEAR(sub->x_max, f.before_stop(f.r.ibedrag + 1, 0.1), 1)
                << "subtotal at 0.1 cm";
            const auto* sum = f.word("0,00", 3);
            ASSERT_NE(sum, nullptr) << f.page_text(2);
            EXPECT_NEAR(sum->x_max, f.before_stop(f.r.ibedrag + 1), 1) << "contract sum at 0.15";
        }
    }
}

// One call does the whole page change. It prints 12.500 - 250,50 = 12.249,50 at the foot, starts a
// new page with its header, repeats the amount beside TRANSPORT and leaves y below it, ready for
// the next item.
TEST(tender_form, the_subtotal_closes_the_page_and_carries_over_under_the_next_header)
{
    tender_form f("CALC");
    f.cells.open = true;
    const double y = f.s.currenty();
    inschrijfstaatsubtotaal(f.job, 12500, -250.5);
    EXPECT_EQ(f.s.pagecount(), 2);
    const double th = f.th();
    // The page change moves the surface's own position as well, so the two must agree again before
    // anything else is drawn.
    EXPECT_NEAR(f.s.currenty(), f.s.vsprint.current_y, 1e-9);
    const auto* sub = f.word("SUBTOTAAL");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->page, 1);
    EXPECT_NEAR(sub->x_min, f.at_stop(f.r.i23tekst), 0.5);
    EXPECT_NEAR(sub->y_min, f.pt_y(y), 2);
    const auto* amount = f.word("12.249,50");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->page, 1);
    EXPECT_NEAR(amount->x_max, f.before_stop(f.r.ibedrag + 1, 0.1), 1);
    const auto* transport = f.word("TRANSPORT");
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(transport->page, 2);
    const auto* carried = f.word("12.249,50", 2);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->page, 2);
    EXPECT_NEAR(carried->y_min, transport->y_min, 0.5);
    EXPECT_GT(transport->y_min, f.pt_y(f.s.margintop())) << "below the page header";
    // The column heads of the new page depend on the part of the current row, so a row must be set
    // before a subtotal is drawn.
    EXPECT_TRUE(f.has_line_with("POST- OMSCHRIJVING", 2))
        << "the next page heads the columns of the current row's part: " << f.all_lines(2);
    EXPECT_TRUE(f.has_rule(1, f.r.calcx(f.r.tabs23(f.r.ibedrag) + 0.1),
                           f.r.calcx(f.r.tabs23(f.r.ibedrag + 1) - 0.1), y - 0.5 * th));
    int subtotals = 0;
    for (const report_cell& c : f.cells.rows)
        if (c.type == "subtotaal") ++subtotals;
    EXPECT_EQ(subtotals, 4) << "label and amount on both pages";
    // The cell type is kept in a shared field while the subtotal is drawn. If it were not emptied,
    // later cells would be recorded as subtotals too.
    EXPECT_TRUE(f.r.report2xmlpersistenttype.empty());
    // Word positions are in points and the surface counts in twips, 20 to a point. The next item
    // starts two lines below the carried amount, within 40 twips.
    EXPECT_NEAR(f.s.currenty(), f.pt_y(0) + transport->y_min * 20 + 2 * th, 40);
}

TEST(tender_form, kind_5_subtotals_keep_extra_and_less_work_apart)
{
    tender_form f("BSTK", "05");
    inschrijfstaatsubtotaal(f.job, 800, 0);
    const auto* extra = f.word("800,00");
    ASSERT_NE(extra, nullptr);
    EXPECT_NEAR(extra->x_max, f.before_stop(f.r.ibedragminder, 0.1), 1);
    // No 0,00 may appear anywhere, in the column of less work or carried over to the next page.
    EXPECT_EQ(f.word("0,00"), nullptr) << "zero less work prints empty";
}

TEST(tender_form, the_german_layout_sums_without_a_break_and_adds_19_percent)
{
    tender_form f("CALC");
    f.options.c_duitselayout = 1;
    // The option is changed after the job has started, so the stops have to be laid out again for
    // the German columns.
    f.r.settabs();
    // In this layout the subtotal neither prints its label nor starts a page, so the contract sum
    // can follow on page 1. The tax is 19 % of 1000, 190,00, and the gross sum 1.190,00.
    inschrijfstaatsubtotaal(f.job, 1000, 0);
    EXPECT_EQ(f.s.pagecount(), 1) << "no page break";
    f.down(2);
    inschrijfstaataanneemsom(f.job, 1000, 0);
    EXPECT_EQ(f.word("SUBTOTAAL"), nullptr);
    const std::string page = f.page_text(1);
    for (const char* t :
         {"Totalsumme (netto)", "Mwst 19%", "Totalsumme (brutto)", "190,00", "1.190,00"})
        EXPECT_NE(page.find(t), std::string::npos) << t << " in " << page;
    EXPECT_EQ(page.find("Gedaan"), std::string::npos) << "no signature lines";
    const auto* vat = f.word("190,00");
    EXPECT_NEAR(vat->x_max, f.before_stop(f.r.ibedrag + 1), 1);
}

TEST(tender_form, tenderers_print_under_the_signature_one_wrapping_in_the_text_column)
{
    tender_form f("CALC");
    f.options.inschr_gedaante = "Dijkstad";
    f.options.inschr_de = "3 maart 2025";
    f.options.inschr_a = "Bouwbedrijf Jansen";
    f.options.inschr_ate = "Dijkstad";
    f.options.inschr_b =
        "Combinatie van de aannemingsbedrijven Pieterse, De Vries en Zonen en Van der Berg "
        "Infrastructuur";
    f.options.inschr_c = "Wegenbouw Klaassen";
    const double y = f.s.currenty();
    inschrijfstaataanneemsom(f.job, 100, 0);
    const double th = f.th();
    // The sum takes its line at y + 1 and the signature block starts two lines further on. The
    // heights that follow are counted from that start.
    const double first = y + th + 2 * th; // the sum line, then the signature lines
    EXPECT_EQ(f.line_at(f.pt_y(first)), "Gedaan te Dijkstad");
    EXPECT_EQ(f.line_at(f.pt_y(first + 2 * th)), "De 3 maart 2025");
    EXPECT_EQ(f.line_at(f.pt_y(first + 4 * th)), "De inschrijver(s),");
    EXPECT_EQ(f.line_at(f.pt_y(first + 6 * th)), "Bouwbedrijf Jansen");
    EXPECT_EQ(f.line_at(f.pt_y(first + 7 * th)), "Dijkstad") << "the place on a line of its own";
    const auto* combinatie = f.word("Combinatie");
    ASSERT_NE(combinatie, nullptr);
    EXPECT_NEAR(combinatie->y_min, f.pt_y(first + 9 * th), 2);
    const auto* last = f.word("Infrastructuur");
    ASSERT_NE(last, nullptr);
    EXPECT_GT(last->y_min, combinatie->y_min + 5) << "the long name wraps";
    // From the signature lines down, no word may pass the end of the text column; that is what
    // forces the long name to wrap.
    for (const auto& w : f.words())
        if (w.y_min > f.pt_y(first) - 2) {
            EXPECT_LE(w.x_max, f.at_stop(f.r.i23tekst + 1)) << w.text;
        }
    const auto* klaassen = f.word("Klaassen");
    ASSERT_NE(klaassen, nullptr);
    // The distance to the next tenderer is counted from the last piece of the wrapped name.
    // Counting from its first line would print the next name over the wrapped text.
    EXPECT_NEAR(klaassen->y_min, last->y_min + 2 * th / 20, 2) << "two lines after the last piece";
}

TEST(contents, a_line_prints_number_title_and_page_and_wraps_long_plan_titles)
{
    layout_fixture f;
    f.start("vgplan", 1, "BSTK");
    const std::string eighty(80, 'x');
    // 59 letters, a blank and 21 letters make 81 characters, one more than fits, so the break
    // falls at the blank and leaves pieces of 59 and 21.
    std::string eighty_one = std::string(59, 'a') + " " + std::string(21, 'b');
    // A contents line is one string: number and title, then a tab, then the page. A line that
    // starts with "Deel" has no number to set apart and begins at the left margin.
    inhoud(f.job, "Deel 2 Beschrijving\t7");
    f.down();
    inhoud(f.job, "2.1  algemene gegevens\t12");
    f.options.afdruk = "vgplan";
    f.down();
    inhoud(f.job, "3.4  " + eighty + "\t14");
    f.down();
    inhoud(f.job, "3.5  " + eighty_one + "\t15");
    f.down();
    inhoud(f.job, "3.6  " + std::string(85, 'c') + "\t16");

    // Page numbers end at a fixed edge 500 twips inside the text width, whatever their number of
    // digits.
    const double right = f.s.pagewidth() - f.s.marginleft() - f.s.marginright() - 500;
    const auto* deel = f.word("Deel");
    ASSERT_NE(deel, nullptr);
    EXPECT_NEAR(deel->x_min, f.pt(0), 0.5);
    for (const char* page : {"7", "12", "14", "15", "16"}) {
        const auto* p = f.word(page);
        ASSERT_NE(p, nullptr) << page;
        EXPECT_NEAR(p->x_max, f.pt(right), 1) << page;
    }
    const auto* title = f.word(eighty);
    ASSERT_NE(title, nullptr) << "80 characters stay on one line";
    EXPECT_NEAR(title->x_min, f.pt(f.r.calcx(1.5)), 0.5);
    const auto* first = f.word(std::string(59, 'a'));
    const auto* rest = f.word(std::string(21, 'b'));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(rest, nullptr);
    EXPECT_NEAR(rest->x_min, first->x_min, 0.5);
    EXPECT_NEAR(rest->y_min - first->y_min, f.th() / 20, 1) << "the rest on the next line";
    // Without a blank there is nowhere to break, so the 85 letters are cut hard into 80 and 5.
    EXPECT_NE(f.word(std::string(80, 'c')), nullptr) << "no blank: cut after 80";
    EXPECT_NE(f.word(std::string(5, 'c')), nullptr);
}

// Outside the safety-and-health plan the same title comes out in capitals, while the number keeps
// its place at the margin.
TEST(contents, other_reports_print_titles_in_capitals)
{
    layout_fixture f;
    f.start("bestek", 1, "BSTK");
    inhoud(f.job, "2.1  algemene gegevens\t12");
    EXPECT_NE(f.word("ALGEMENE"), nullptr) << f.page_text(1);
    const auto* number = f.word("2.1");
    ASSERT_NE(number, nullptr);
    EXPECT_NEAR(number->x_min, f.pt(0), 0.5);
}

TEST(removeemtylines, only_empty_continuation_lines_of_items_go)
{
    // Item 010200's text lines as the line editor inserts them and the text editor types
    // them; a chapter of the provisions added by the content object and an empty line
    // inserted in it: the print table's rows of the document.
    content_document d;
    xbase::table& t = d.doc();
    document::write_new_item(t, "010200", "");
    const char* typed[] = {"", "{.....", "{ .....", "{.....}", "  \r\n", ".....", "Grondwerk", "{"};
    for (int line = 1; line <= 8; ++line) {
        if (line > 1) {
            t.go(d.record_of("23", "01020000", line - 1));
            line_rows::regelinvoegen(t, line - 1, false);
        }
        const long record = d.record_of("23", "01020000", line);
        ASSERT_NE(record, 0) << line;
        d.type_text(record, typed[line - 1]);
    }
    t.go_top();
    ASSERT_TRUE(d.content->insertbepaling("10", "Algemeen"));
    long last = 0;
    // Runs through the whole document and keeps the last match, which is the last row of the
    // chapter just added.
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "30") last = t.recno();
    ASSERT_NE(last, 0) << "the chapter's rows";
    t.go(last);
    const std::string chapter = text::rtrim(t.get("indicatief").as_string());
    // Past its first line, whose emptiness is never looked at.
    for (double line = t.get("regelnr").as_number(); line < 2; ++line) {
        t.go(d.record_of("30", chapter, line));
        line_rows::regelinvoegen(t, line, false);
    }
    const long provision = d.record_of("30", chapter, 2);
    ASSERT_NE(provision, 0) << "lines inserted in the chapter";
    d.type_text(provision, "");
    print_rows rows;
    // Collects the item's rows and the one provision line in document order; the other rows of the
    // document would only blur the comparison.
    for (t.go_top(); !t.eof(); t.skip())
        if (t.recno() == provision || text::rtrim(t.get("indicatief").as_string()) == "01020000")
            rows.rows.push_back(print_row_of(t));
    const print_row provision_row = d.row(provision);
    removeemtylines(rows);
    std::vector<std::string> kept;
    for (const auto& r : rows.rows)
        kept.push_back(r.bestekdeel + ":" + std::to_string(int(r.regelnr)));
    const std::vector<std::string> expected = {
        "23:0", "23:1", "23:3", "23:4", "23:7",
        "30:" + std::to_string(int(provision_row.regelnr))};
    EXPECT_EQ(kept, expected) << "the head, the first line, lines with words and other parts";

    // The same empty provision line without any item beside it: the list must come back unchanged.
    print_rows no_items;
    no_items.rows = {provision_row};
    removeemtylines(no_items);
    EXPECT_EQ(no_items.rows.size(), 1u);
}

TEST(summary, lines_place_number_text_and_amount_and_the_rule_runs_over_the_amount)
{
    layout_fixture f;
    template_document d;
    f.host.v = d.values(f.host.v);
    f.row(d.item("910000"));
    f.start("samenvatting", 1, "CALC");
    // The text ends in a return, as typed texts may, and holds the placeholder, which becomes "EUR
    // ." because the job stands on an item 91.
    samenvatting(f.job, "910000", "Eenmalige kosten in F ...\r\n", 1234.5, false);
    f.down();
    // The rule does not move y, so the total is drawn on the same line, with the rule half a line
    // above it.
    samenvattingstreep(f.job);
    samenvatting(f.job, "", "Totaal", 0, true);
    const auto* number = f.word("910000");
    ASSERT_NE(number, nullptr);
    EXPECT_NEAR(number->x_min, f.at_stop(1), 0.5);
    const auto* text = f.word("Eenmalige");
    EXPECT_NEAR(text->x_min, f.at_stop(2), 0.5);
    EXPECT_NE(f.page_text(1).find("kosten in EUR ."), std::string::npos) << f.page_text(1);
    const auto* amount = f.word("1.234,50");
    ASSERT_NE(amount, nullptr);
    EXPECT_NEAR(amount->x_max, f.before_stop(f.r.iclose), 1);
    // Even in the estimate module, where a contract sum of zero does print, a zero on the summary
    // stays empty.
    EXPECT_EQ(f.word("0,00"), nullptr) << "a zero total prints empty";
    // The fixture starts drawing at y 2000; one `down` brought the total to a line below that.
    const double y = 2000 + f.th();
    EXPECT_TRUE(f.has_rule(1, f.r.calcx(f.r.tabs23(f.r.ibedrag) + 0.1),
                           f.r.calcx(f.r.tabs23(f.r.iclose) - 0.15), y - 0.5 * f.th()));
}

TEST(paragraphs, a_plan_paragraph_skips_its_table_placeholders_without_room)
{
    // The execution phase's safety-and-health plan inserted from the sample data folder:
    // its first paragraph's risk table on a line of its own.
    content_document d;
    ASSERT_TRUE(d.content->invoegenvgplan(2));
    const long marker = d.record_of("44", "01000000", 2);
    ASSERT_NE(marker, 0);
    layout_fixture f;
    f.start("vgplan", 1, "BSTK");
    f.row(d.row(marker));
    paragraafvg(f.job);
    EXPECT_EQ(f.s.currenty(), 2000) << "a placeholder alone takes no room";
    // The line typed over with a table between two lines.
    d.type_text(marker, "Eerste regel\r\n<<TABEL>>\r\nTweede regel");
    // The row in the list is a copy made earlier, so it is read again after the text was typed
    // over. The y is still 2000, as the first call took no room.
    f.rows.rows[0] = d.row(marker);
    paragraafvg(f.job);
    const double h = f.r.regelhoogte();
    // Three lines were typed but two are printed, so y moves down two line heights.
    EXPECT_NEAR(f.s.currenty(), 2000 + 2 * h, 1);
    const auto* eerste = f.word("Eerste");
    const auto* tweede = f.word("Tweede");
    ASSERT_NE(eerste, nullptr) << f.page_text(1);
    ASSERT_NE(tweede, nullptr) << f.page_text(1);
    EXPECT_NEAR(eerste->x_min, f.pt(f.r.calcx(f.r.tabs10(2))), 0.5);
    EXPECT_NEAR(tweede->y_min - eerste->y_min, h / 20, 1) << "the placeholder takes no line";
    EXPECT_EQ(f.page_text(1).find("TABEL"), std::string::npos);
}

// A note added to the current row's owner through the insert menu in the bestek module,
// its text typed in the note's editor; its record.
long typed_note(content_document& d, const std::string& typed)
{
    // The module is switched before the note is inserted, so that the note is made in the bestek
    // module.
    tarnok::views::switch_module(d.l, "BSTK");
    d.content->aantekeninginvoegen();
    xbase::table& t = d.doc();
    // After the insertion the table stands on the new note, so its record number is taken at once,
    // before anything else moves the table.
    const long note = t.recno();
    EXPECT_EQ(document::position_code(text::rtrim(t.get("indicatief").as_string())), "OB");
    d.type_text(note, typed);
    return note;
}

TEST(paragraphs, notes_print_their_lines_at_the_text_of_their_part)
{
    for (const char* part : {"30", "23", "21"}) {
        SCOPED_TRACE(part);
        // The note's owner: a chapter of the provisions, an item, a paragraph.
        content_document d;
        xbase::table& t = d.doc();
        // A note belongs to the row the table stands on when it is inserted, so each branch below
        // must end on the intended owner. The assertion on the part afterwards confirms that it
        // did.
        t.go_top(); // the window stands on a row
        if (std::string(part) == "30") {
            ASSERT_TRUE(d.content->insertbepaling("10", "Algemeen"));
        } else if (std::string(part) == "23") {
            document::write_new_item(t, "010200", "");
            ASSERT_TRUE(document::seek_row(t, "2301020000"));
        } else {
            d.content->insertparagraaf("21");
        }
        ASSERT_EQ(text::rtrim(d.doc().get("bestekdeel").as_string()), part);
        const long note = typed_note(d, "Notitie van de directie\r\n\r\nTweede notitie");
        layout_fixture f;
        f.start("bestek", 1, "BSTK");
        // The stops of part 30 are given by hand after the start, all different, so that a note
        // placed at the wrong stop shows up.
        f.r.tabs30 = stops{0, 0.6, 1.2, 1.8, 2.5};
        f.row(d.row(note));
        notitie(f.job);
        // The text of a note lines up with the text of its owner: stop 5 for provisions, here 2.5
        // cm, the description column for items and stop 2 for paragraphs.
        const double stop = std::string(part) == "30"   ? f.r.tabs30(5)
                            : std::string(part) == "23" ? f.r.tabs23(f.r.i23tekst)
                                                        : f.r.tabs10(2);
        const auto* first = f.word("Notitie");
        const auto* second = f.word("Tweede");
        ASSERT_NE(first, nullptr) << part << ": " << f.page_text(1);
        ASSERT_NE(second, nullptr) << part;
        EXPECT_NEAR(first->x_min, f.pt(f.r.calcx(stop)), 0.5) << part;
        // Three lines were typed with an empty one between them, yet the two printed lines are one
        // line height apart.
        EXPECT_NEAR(second->y_min - first->y_min, f.r.regelhoogte() / 20, 1)
            << part << ": the empty line takes no room";
    }
}

TEST(paragraphs, a_title_prints_the_number_and_the_first_line_only)
{
    // Paragraph 3.2 of the plan part 44 added through the insert menu, its number given in
    // the number dialog, its title typed over two lines.
    content_document d;
    // The answer the number dialog will give, so it must be set before the paragraph is inserted.
    // "0302" is stored as position 03020000 and printed as 3.2, without the leading zeros.
    d.window.number = "0302";
    ASSERT_TRUE(document::seek_row(d.doc(), "00"));
    d.content->insertparagraaf("44");
    const long title_row = d.record_of("44", "03020000", 0);
    ASSERT_NE(title_row, 0);
    d.type_text(title_row, "Uitvoering\r\nniet op de titelregel");
    layout_fixture f;
    f.start("vgplan", 1, "BSTK");
    f.row(d.row(title_row));
    paragraaftitel(f.job);
    EXPECT_NEAR(f.s.currenty(), 2000 + f.r.regelhoogte(), 1) << "one line down";
    // The surface's own record: one laid-out line at stop 2, holding the first line only.
    const auto lines = f.rich_lines(1);
    // The second typed line must be absent from the surface's record as well as from the page; a
    // single laid-out line shows that it was dropped before drawing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].x - f.s.marginleft(), f.r.calcx(f.r.tabs10(2)), 0.5);
    QString drawn;
    for (const auto& fragment : lines[0].fragments)
        drawn += fragment.text;
    EXPECT_EQ(drawn.trimmed().toStdString(), "UITVOERING") << "a title in capitals";
    const auto* number = f.word("3.2");
    const auto* title = f.word("UITVOERING");
    ASSERT_NE(number, nullptr) << f.page_text(1);
    ASSERT_NE(title, nullptr) << f.page_text(1);
    EXPECT_NEAR(number->x_min, f.pt(0), 0.5);
    EXPECT_NEAR(title->x_min, f.pt(f.r.calcx(f.r.tabs10(2))), 0.5);
    // Number and title are drawn in different ways, plain and rich. Equal heights show that the
    // font size set for the one also holds for the other.
    EXPECT_NEAR(title->y_max - title->y_min, number->y_max - number->y_min, 1)
        << "the rich line keeps its size after the number's text";
}

} // namespace
} // namespace tarnok
