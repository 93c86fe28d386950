// The tender documents ("inschrijfstaat"): the tender form blank and filled, its cover,
// the tender schedule and the contribution form, through the real driver.

#include "app/procedures/amounts.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "tests/grid/exchange_document.h"
#include "tests/reports/bestek/bestek_fixture.h"
#include "tests/reports/bestek/received_bestek.h"
#include "window/views/view_switch.h"

namespace tarnok {
namespace {

// Fixture for the tender form: each test makes its own document, then picks a module and options,
// prints "inschrijfstaat" and searches the resulting text. tender_schedule below builds on it.
class tender_documents : public bestek_fixture
{
public:
    // The base runs first, so the values set here stand whatever it sets itself. Of the four parts
    // only the form is switched on; a test that wants the cover, the schedule or the contribution
    // form turns it on itself.
    void SetUp() override
    {
        bestek_fixture::SetUp();
        // A fixed clock keeps the VAT amounts the same on whatever day the tests run. This date
        // falls under the 21 % rate; vat_rate_follows_the_clock moves it back.
        host.today = 20240115;
        options.printinschrijfbiljet = 1;
        options.printvoorbladinschrijfstaat = 0;
        options.printinschrijfstaat = 0;
        options.b_bijdrageformulier = 0;
        options.dubbelzijdig = 0;
    }
    void items()
    {
        // The last argument is the amount of the whole line, not the unit price. Together the two
        // items make 1.234,56, the sum the form must show in figures and in words.
        item("010010", "grondwerk", 10, 1000);
        // 4 x 58,64: the amount column keeps quantity times the unit price.
        item("010020", "verharding", 4, 234.56);
    }
};

// The calculation module fills the sums unless the blank tail sheet is asked for, and the option
// with sum brings them back. The bestek module leaves them blank even with both options off.
TEST_F(tender_documents, tender_form_blank_or_filled_by_module_and_options)
{
    struct a_case
    {
        const char* name;
        std::string module;
        int blanco, metasom;
        bool filled;
    } cases[] = {
        {"bestek module", "BSTK", 0, 0, false},
        {"calculation module", "CALC", 0, 0, true},
        {"blank tail sheet", "CALC", 1, 0, false},
        {"blank tail sheet with sum", "CALC", 1, 1, true},
    };
    // Braces also delimit the form's fill-in fields and the backslash is special in RTF, so a name
    // with both shows whether it gets through the field and the print undamaged.
    const std::string typed_name = "Bouw {Noord} \\ Zn";
    for (const a_case& c : cases) {
        // A new document for each case, so that nothing filled in for the previous one can satisfy
        // the checks of the next.
        make_from_template("2015 bestek.zps");
        tender_form();
        items();
        tenderers(typed_name, "Assen");
        views::switch_module(*host.l, c.module);
        options.c_blancostaartblad = c.blanco;
        options.c_blancostaartmetasom = c.metasom;
        print("inschrijfstaat");
        const std::string all = text();
        SCOPED_TRACE(std::string(c.name) + ": " + all);
        // A run of 48 dots is long enough to stand only for a line to write on; the filled form
        // must have none left.
        const std::string handwriting(48, '.');
        // The name as the form's fill-in field keeps it, a backslash as typed.
        const std::string stored_name = document::fill_in_value(typed_name);
        EXPECT_TRUE(has("Inschrijvingsbiljet (2015)"));
        EXPECT_TRUE(has("verklaart (verklaren) het werk uit te voeren voor de som van"))
            << "the row after the tenderer's place keeps its text";
        if (c.filled) {
            EXPECT_TRUE(has("Naam van de inschrijver: " + stored_name))
                << "the field's braces go, the name stays";
            EXPECT_FALSE(has("Naam van de inschrijver: {"));
            // 1000 + 234,56 = 1.234,56, and 21 % of that is 259,2576, which prints as 259,26. The
            // words must follow the same rounded figures.
            EXPECT_TRUE(has("EUR 1.234,56"));
            EXPECT_FALSE(has(handwriting)) << "no hand-writing lines under the sums in figures";
            EXPECT_TRUE(has("(eenduizend tweehonderdvierendertig euro zesenvijftig cent)"));
            // 21 % from October 2012 on.
            EXPECT_TRUE(has("EUR 259,26"));
            EXPECT_TRUE(has("(tweehonderdnegenenvijftig euro zesentwintig cent)"));
            EXPECT_TRUE(has("1.234,56 euro"));
        } else {
            EXPECT_TRUE(has("A)")) << "the name row becomes its letter";
            EXPECT_FALSE(has("Naam van de inschrijver:"));
            EXPECT_TRUE(has("gevestigde te:"));
            EXPECT_TRUE(has(handwriting)) << "the dotted lines stay";
            EXPECT_TRUE(has("Inschrijvingssom in cijfers: {}"))
                << "only the dots of the amount row go";
            EXPECT_FALSE(has("EUR 1.234,56"));
        }
        // The tenderer's name prints as the form keeps it, on the "1)" row and on the
        // signature row (in the calculation module whatever the blank-tail options).
        const bool calc = c.module == "CALC";
        // Compared with calc rather than c.filled, so both directions are checked: the name must
        // be absent in the bestek module, and in the calculation module it must be there even when
        // the blank tail sheet leaves the sums open.
        EXPECT_EQ(has("A) " + stored_name), calc);
        EXPECT_EQ(has("A " + stored_name + " (handtekening)"), calc);
        EXPECT_EQ(has("gevestigd te Assen"), calc);
    }
}

// Form 1.5 differs from the default form of the test above: its signature row keeps the line of 40
// underscores even in the calculation module with a tenderer entered.
TEST_F(tender_documents, signature_row_of_template_one_five_keeps_its_text)
{
    make_from_template("2015 bestek.zps");
    tender_form("1.5");
    items();
    tenderers("Bouw Noord");
    views::switch_module(*host.l, "CALC");
    print("inschrijfstaat");
    EXPECT_TRUE(has("A " + std::string(40, '_') + " (handtekening)")) << text();
    EXPECT_FALSE(has("Bouw Noord (handtekening)")) << text();
}

// With 1000 and -400 the kind of document decides the sum: leaving the negative out gives 1.000,00
// and 210,00 VAT, counting it gives 600,00 and 126,00. In the last case each amount is rounded
// before adding, 1,01 + 1,01 = 2,02; adding first would give 2,01. The VAT is 0,42 either way, so
// only the sum tells the two apart.
TEST_F(tender_documents, contract_sum_by_the_stored_kind_and_rounded_as_the_schedule)
{
    struct sum_case
    {
        std::string why, template_stem;
        std::vector<double> amounts;
        std::string sum, vat;
        // Zero means no variation and selects the template. The character '0' is not zero, so the
        // ordinary agreement is read in from the text file as well.
        char variation = 0; // of the older RAW text file read in, in place of a template
    };
    const std::vector<sum_case> cases = {
        {"a schedule of extra and less work leaves its negatives out, of the VAT too",
         "2015 staat van meer- en minderwerk",
         {1000, -400},
         "1.000,00 euro",
         "EUR 210,00"},
        {"a statement of extra work alike", "", {1000, -400}, "1.000,00 euro", "EUR 210,00", '2'},
        {"a statement of less work alike", "", {1000, -400}, "1.000,00 euro", "EUR 210,00", '3'},
        {"an ordinary document counts them",
         "2015 bestek",
         {1000, -400},
         "600,00 euro",
         "EUR 126,00"},
        {"an ordinary agreement read in too", "", {1000, -400}, "600,00 euro", "EUR 126,00", '0'},
        {"a half cent rounds away from zero",
         "2015 bestek",
         {1.005, 1.005},
         "2,02 euro",
         "EUR 0,42"},
    };
    for (const sum_case& c : cases) {
        if (c.variation) {
            // A statement of only extra or only less work comes in another party's older
            // RAW text file: the closed agreement's header with that variation (column 20).
            std::vector<std::string> records = closed_agreement_2005_records();
            // The index counts from zero, hence 19 for column 20; the header record must be at
            // least that long. The records are built anew in each pass, so a variation does not
            // carry over to the next case.
            records[0][19] = c.variation;
            // The directory is deleted at the end of this block, before the form and the items are
            // added, so from then on the document has to do without the file it was read from.
            QTemporaryDir read;
            make_from_read_copy(read_raw_text_document(read, records));
        } else {
            make_from_template(c.template_stem);
        }
        tender_form();
        // The numbers run 010010, 010020 and so on. This holds for up to nine amounts; a tenth
        // would make a number of seven digits.
        for (std::size_t i = 0; i < c.amounts.size(); ++i)
            item("0100" + std::to_string(i + 1) + "0", "post", 1, c.amounts[i]);
        // Needed for the sums to appear at all: in the bestek module the form stays blank.
        views::switch_module(*host.l, "CALC");
        print("inschrijfstaat");
        EXPECT_TRUE(has(c.sum)) << c.why << ": " << text();
        EXPECT_TRUE(has(c.vat)) << c.why << ": " << text();
    }
}

// The document is made with the clock in 2024 and printed with it on the last day before the 21 %
// rate, so the expected 19 % of 1000 shows that the date of printing counts. The item without an
// amount must leave the sum as it is.
TEST_F(tender_documents, vat_rate_follows_the_clock)
{
    make_from_template("2015 bestek.zps");
    tender_form();
    item("010010", "post", 1, 1000);
    item("010020", "post zonder bedrag", 1, 0);
    views::switch_module(*host.l, "CALC");
    host.today = 20120930;
    print("inschrijfstaat");
    EXPECT_TRUE(has("EUR 190,00")) << text();
}

// The form is on from SetUp, and the cover and the schedule are switched on here, so the German
// layout itself must suppress the first two. Its 19 % stands although the clock is in 2024, when
// the Dutch form uses 21 %.
TEST_F(tender_documents, german_layout_prints_neither_form_nor_cover)
{
    make_from_template("2015 bestek.zps");
    tender_form();
    items();
    views::switch_module(*host.l, "CALC");
    options.c_duitselayout = 1;
    options.printvoorbladinschrijfstaat = 1;
    options.printinschrijfstaat = 1;
    print("inschrijfstaat");
    EXPECT_FALSE(has("Inschrijvingsbiljet (2015)")) << text();
    EXPECT_FALSE(has("Voorblad van de inschrijvingsstaat"));
    EXPECT_TRUE(has("Totalsumme")) << text();
    EXPECT_TRUE(has("Mwst 19%"));
}

TEST_F(tender_documents, contribution_form_alone_starts_on_the_first_page)
{
    // The contribution form comes only with another party's file: a client's bestek read in.
    QTemporaryDir read;
    make_from_read_copy(read_client_bestek(
        read, "<raw.bijdrageformulier>BIJDRAGEFORMULIER tekst</raw.bijdrageformulier>"));
    items();
    // With the form off as well, nothing is printed before the contribution form. Page 1 of 1
    // shows that the parts left out do not leave an empty page behind.
    options.printinschrijfbiljet = 0;
    options.b_bijdrageformulier = 1;
    print("inschrijfstaat");
    EXPECT_EQ(page_of("BIJDRAGEFORMULIER"), 1) << text();
    EXPECT_EQ(pages(), 1);
}

TEST_F(tender_documents, form_and_the_rest_numbered_as_two_runs)
{
    make_from_template("2015 bestek.zps");
    tender_form();
    // Lines added after the form's last as the line editor adds them, to fill its pages.
    long last = record_of("40", "35", 1);
    // Each line goes behind the one just added, which keeps them in order. The loop stops at a
    // zero record; the form would then stay short and the check on the cover's page below would
    // fail.
    for (int i = 1; i <= 60 && last; ++i)
        last = line_after(last, "formulierregel " + std::to_string(i));
    // Numbers 010010 to 010700, enough items to carry the schedule past the cover's page.
    for (int i = 1; i <= 70; ++i)
        item("01" + ::text::padl(std::to_string(i * 10), 4, '0'), "post " + std::to_string(i), 1,
             10);
    options.printvoorbladinschrijfstaat = 1;
    options.printinschrijfstaat = 1;
    print("inschrijfstaat");
    // The cover opens the second run, so the pages before it are the form's. With the cover on
    // page 4 of 8, page 1 must say "1 van 3", page 4 "1 van 5" and page 5 "2 van".
    const int cover = page_of("Voorblad");
    // A cover on page 3 or later means a form of at least two pages; with a form of one page the
    // total in its numbering would prove little.
    ASSERT_GT(cover, 2) << text();
    const int form_pages = cover - 1;
    EXPECT_TRUE(has("Bladnr. 1 van " + std::to_string(form_pages), 1)) << text(1);
    EXPECT_TRUE(has("Bladnr. 1 van " + std::to_string(pages() - form_pages), cover))
        << text(cover);
    EXPECT_TRUE(has("Bladnr. 2 van", cover + 1)) << text(cover + 1);
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

// Same set-up as tender_documents, but with the schedule printed alone, so the form's amounts
// cannot satisfy a search meant for the schedule.
class tender_schedule : public tender_documents
{
public:
    void SetUp() override
    {
        // The base switches the form on and the schedule off, so the two options must be set after
        // it.
        tender_documents::SetUp();
        options.printinschrijfbiljet = 0;
        options.printinschrijfstaat = 1;
    }
    // The items of a new document the caller made.
    void body(bool ordinary, bool tail)
    {
        // Group 01 adds up to 1.234,66 and group 02 to 300,00, together the subtotal of 1.534,66.
        if (ordinary) {
            heading("01", "GRONDWERK");
            item("010010", "ontgraven", 10, 1000.10);
            item("010020", "aanvullen", 4, 234.56);
            heading("02", "VERHARDING");
            item("020010", "klinkers", 3, 300);
        }
        // Only the 50 counts in the contract sum: 1.534,66 + 50 = 1.584,66. The 999 of 990010 may
        // be neither printed nor added.
        if (tail) {
            item("920010", "uitvoeringskosten", 1, 50);
            item("990010", "stelpost", 1, 999);
        }
    }
    // Counts lines, not hits, so two hits on one line count once. It matches parts of amounts too:
    // "300,00" would also be found in "1.300,00".
    int count(const std::string& what) const
    {
        int n = 0;
        for (const std::string& l : lines())
            if (l.find(what) != std::string::npos) ++n;
        return n;
    }
};

// The amounts come from body(). In the German case the VAT is 19 % of 1.584,66 = 301,0854, rounded
// to 301,09, and the gross total 1.585 and a fraction plus that VAT is 1.885,75. The bestek module
// prints the same rows without amounts.
TEST_F(tender_schedule, amounts_subtotal_and_headings_by_module_year_and_layout)
{
    struct a_case
    {
        const char* name;
        std::string module;
        bool ordinary, tail;
        // The document of the catalogue year: "2015 bestek" as "Nieuw bestek" makes it, or
        // (empty) a client's 2010 bestek read in.
        std::string template_stem;
        int german;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"bestek module",
         "BSTK",
         true,
         true,
         "",
         0,
         {"SUBTOTAAL", "TRANSPORT SUBTOTAAL", "Aannemingssom"},
         {"1.000,10", "1.534,66", "50,00", "UITVOERINGSKOSTEN"}},
        // A new document keeps its tail heading without tail items: the subtotal stands
        // before it all the same.
        {"no tail items",
         "CALC",
         true,
         false,
         "",
         0,
         {"Aannemingssom, de omzetbelasting niet "
          "inbegrepen 1.534,66",
          "SUBTOTAAL 1.534,66", "STAARTPOSTEN"},
         {"50,00"}},
        {"with tail",
         "CALC",
         true,
         true,
         "",
         0,
         {"SUBTOTAAL 1.534,66", "TRANSPORT SUBTOTAAL 1.534,66", "inbegrepen 1.584,66"},
         {"stelpost", "999"}},
        {"2015 headings",
         "CALC",
         true,
         true,
         "2015 bestek",
         0,
         {"UITVOERINGSKOSTEN", "ALGEMENE KOSTEN", "WINST EN RISICO"},
         {}},
        {"german",
         "CALC",
         true,
         true,
         "",
         1,
         {"1.234,66", "Totalsumme (netto) 1.584,66", "Mwst 19% 301,09",
          "Totalsumme (brutto) 1.885,75"},
         {"SUBTOTAAL", "Aannemingssom"}},
    };
    for (const a_case& c : cases) {
        if (c.template_stem.empty())
            make_received_2010(*this);
        else
            make_from_template(c.template_stem);
        body(c.ordinary, c.tail);
        views::switch_module(*host.l, c.module);
        options.c_duitselayout = c.german;
        print("inschrijfstaat");
        SCOPED_TRACE(std::string(c.name) + ": " + text());
        for (const std::string& p : c.present)
            EXPECT_TRUE(has(p)) << p;
        for (const std::string& a : c.absent)
            EXPECT_FALSE(has(a)) << a;
    }
}

TEST_F(tender_schedule, german_subtotal_before_each_heading_with_a_total)
{
    make_received_2010(*this);
    // Headings 03 and 04 are added after the tail items, yet are expected before them in print:
    // the number decides the place, not the order of these calls.
    body(true, true);
    heading("03", "LEEG HOOFDSTUK");
    heading("04", "LAATSTE");
    item("040010", "laatste post", 1, 70);
    views::switch_module(*host.l, "CALC");
    options.c_duitselayout = 1;
    print("inschrijfstaat");
    // One subtotal before 02, one before 03 and one before the tail heading; none before
    // 04 (an empty group) and none behind the last group, the tail's.
    EXPECT_EQ(count("1.234,66"), 1) << text();
    // A group with a single item has a subtotal equal to that item, hence two lines. Group 01 has
    // two items, so its 1.234,66 occurs only as a subtotal.
    EXPECT_EQ(count("300,00"), 2) << "the item and the subtotal before 03: " << text();
    EXPECT_EQ(count("70,00"), 2) << "the item and the subtotal before the tail: " << text();
    EXPECT_EQ(count("50,00"), 1) << text();
    const std::vector<std::string> all = lines();
    // Compares whole lines, because a search for "0,00" within a line would also hit 300,00 and
    // 70,00.
    EXPECT_EQ(std::count(all.begin(), all.end(), "0,00"), 0) << "no subtotal of nothing";
}

TEST_F(tender_schedule, tail_only_leaves_room_above_the_subtotal)
{
    make_from_template("2015 bestek.zps");
    item("920010", "uitvoeringskosten", 1, 50);
    item("930010", "algemene kosten", 1, 60);
    views::switch_module(*host.l, "CALC");
    print("inschrijfstaat");
    const auto* head = word("NUMMER");
    const auto* sub = word("SUBTOTAAL");
    // Stops the test here if either word is missing, since both pointers are used below.
    ASSERT_TRUE(head && sub) << text();
    // 2.5 line heights and one more before an item, at 9 points.
    EXPECT_GT(sub->y_min - head->y_max, 3 * 9.0) << text();
    // The subtotal stays on the first page although no ordinary item precedes it, and the tail
    // items begin on the next.
    EXPECT_EQ(sub->page, 1);
    EXPECT_EQ(page_of("uitvoeringskosten"), 2);
}

// Positive and negative amounts are added in separate columns: 500 + 30 = 530 with the tail item,
// against -120. The balance is 530 - 120 = 410.
TEST_F(tender_schedule, variation_of_kind_five_in_two_columns_and_balance)
{
    make_from_template("2015 staat van meer- en minderwerk");
    item("010010", "meer", 1, 500);
    item("010020", "minder", 1, -120);
    item("920010", "uitvoeringskosten", 1, 30);
    views::switch_module(*host.l, "CALC");
    print("inschrijfstaat");
    EXPECT_TRUE(has("SUBTOTAAL 500,00 -120,00")) << text();
    EXPECT_TRUE(has("TOTAAL AAN MEER/MINDER WERK 530,00 -120,00")) << text();
    EXPECT_TRUE(has("SALDO AAN MEER/MINDER WERK")) << text();
    EXPECT_TRUE(has("410,00")) << text();
}

TEST_F(tender_schedule, empty_line_before_every_row_when_asked)
{
    for (int legeregel : {0, 1}) {
        make_from_template("2015 bestek.zps");
        body(true, false);
        options.inschr_legeregel = legeregel;
        print("inschrijfstaat");
        const auto* a = word("ontgraven");
        const auto* b = word("aanvullen");
        ASSERT_TRUE(a && b) << text();
        // Distance between the tops of two successive rows. The bound of 1.7 word heights lies
        // between a plain step and one with an empty line in between.
        const double step = b->y_min - a->y_min;
        if (legeregel == 1) {
            EXPECT_GT(step, 1.7 * (a->y_max - a->y_min)) << step;
        } else
            EXPECT_LT(step, 1.7 * (a->y_max - a->y_min)) << step;
    }
}

// One item is added per run until the block no longer fits under the last one, so the test need
// not know how many rows a page holds.
TEST_F(tender_schedule, contract_sum_block_moves_to_a_new_page_when_little_room_is_left)
{
    bool moved = false;
    for (int n = 40; n <= 70 && !moved; ++n) {
        make_received_2010(*this);
        for (int i = 1; i <= n; ++i)
            item("01" + ::text::padl(std::to_string(i * 10), 4, U'0'), "post " + std::to_string(i),
                 1, 10);
        views::switch_module(*host.l, "CALC");
        print("inschrijfstaat");
        const int sum = page_of("Aannemingssom,");
        const int last = page_of("01" + ::text::padl(std::to_string(n * 10), 4, U'0'));
        ASSERT_GT(sum, 0) << n;
        // The block has moved when it stands on a later page than the last item. The new page must
        // repeat the schedule's header and carry the whole sum, 450,00 for 45 items.
        if (sum > last) {
            moved = true;
            EXPECT_TRUE(has("OMSCHRIJVING", sum)) << "the schedule's header: " << text(sum);
            EXPECT_TRUE(has("inbegrepen " + maakgetal(10.0 * n, false, 2), sum)) << text(sum);
        }
    }
    // Without this the test would pass unnoticed if no run moved the block, as the checks above
    // would never be reached.
    EXPECT_TRUE(moved);
}

// Only 010010 counts within (100) and 010020 outside (40). The 7 of the item marked neither way
// and the 5 of 910010 belong to neither total.
TEST_F(tender_schedule, framework_totals_of_a_2015_agreement_from_any_start)
{
    // Another party's exchange file of a 2015 framework agreement, which no template of
    // ours makes, opened as the program opens it. The file brings an item marked neither
    // within nor outside the agreement, which its save never gives.
    QTemporaryDir read;
    make_from_read_copy(read_exchange_document(
        read,
        framework_agreement_with(
            "<dl2.compleet.ro><dl22.compleet.ro><dl22.vsub.compleet.ro><dl22.resultaatsverpl.ro>"
            "<dl22.bpost.6cijfer.0.ro><dl22.bpost.nr6.0>010030</dl22.bpost.nr6.0>"
            "<behoort.tot.raamovk>0</behoort.tot.raamovk><romptekst>geen van beide</romptekst>"
            "<dl22.eenheid.res.verpl>m2</dl22.eenheid.res.verpl>"
            "<dl22.hoev.res.verpl>1</dl22.hoev.res.verpl>"
            "<dl22.prijs.per.eenheid>7</dl22.prijs.per.eenheid>"
            "<dl22.totaal.bedrag>7</dl22.totaal.bedrag>"
            "<hoofdcode.hoofdtekst><alinea.hoofdcode>geen van beide</alinea.hoofdcode>"
            "</hoofdcode.hoofdtekst></dl22.bpost.6cijfer.0.ro></dl22.resultaatsverpl.ro>"
            "</dl22.vsub.compleet.ro></dl22.compleet.ro></dl2.compleet.ro>"),
        "rsx"));
    ASSERT_TRUE(host.l->s_overeenkomst);
    ASSERT_EQ(host.l->s_versie, 2015);
    // The marks the window's save gives: within while the agreement is provisional,
    // outside once it was made definitive.
    item("010010", "binnen", 1, 100);
    // The order matters: this call marks 010010 while the agreement is provisional. 010020 must be
    // added after the agreement is made definitive, and the second call must leave the earlier
    // mark alone, or the 100 would not stay within.
    content().zetraamovereenkomststatus();
    {
        const ui::scoped_prompter answer(prompts);
        ASSERT_TRUE(content().raamovereenkomststatus()) << "made definitive";
    }
    item("010020", "buiten", 1, 40);
    content().zetraamovereenkomststatus();
    item("910010", "eenmalig", 1, 5);
    views::switch_module(*host.l, "CALC");
    for (double start : {0.0, 12345.0}) {
        // Printing must compute both totals afresh. Were it to add to what is there, the second
        // pass would end at 12445 and -12305 instead of 100 and 40.
        host.l->s_totaalbinnen = start;
        host.l->s_totaalbuiten = -start;
        print("inschrijfstaat");
        EXPECT_DOUBLE_EQ(host.l->s_totaalbinnen, 100) << start;
        EXPECT_DOUBLE_EQ(host.l->s_totaalbuiten, 40) << start;
    }
}

} // namespace
} // namespace tarnok
