// The inspection plans ("keuringsplan", "keuringsplanbestek") and the plan's documents
// chapter through the real driver, on a document with the plan rows a plan insertion
// leaves and the sample folder's master tables.

#include "platform/text/strings.h"
#include "tests/reports/bestek/bestek_fixture.h"
#include "window/keys/key_routing.h"

namespace tarnok {
namespace {

using xbase::field_type;

// Each test types rows into a table, sets options, prints a plan through the driver and then
// checks the words, lines and page numbers of the result. The rows must be in the table and the
// options set before print, because has, line_of, page_of and y_of look at the last printed
// output. SetUp gives every test an empty starting point with the plan columns, single-sided and
// without the documents chapter. plan() fills in the sample most tests share: general points, an
// item with points, an item without points and a budget item.
class inspection_plans : public bestek_fixture
{
public:
    void SetUp() override
    {
        bestek_fixture::SetUp();
        // The masters' sources come from the sample folder's plandir and planopz.
        make_table(plan_fields());
        options.dubbelzijdig = 0;
        options.keur_documenten = 0;
    }
    // Each entry gives name, type, width and decimals. The widths bound what a test may type:
    // kpdatum holds 10 characters, just enough for "01-02-2024", and it is a character field, so
    // the date is plain text.
    static std::vector<xbase::field_def> plan_fields()
    {
        return with_fields({{"kpactie", field_type::character, 5, 0},
                            {"kptijdstip", field_type::character, 50, 0},
                            {"kpfreq", field_type::character, 25, 0},
                            {"kpverslag", field_type::character, 25, 0},
                            {"kpuser", field_type::character, 25, 0},
                            {"kpdatum", field_type::character, 10, 0},
                            {"kpopmerk", field_type::character, 50, 0},
                            {"kpartikel", field_type::character, 30, 0},
                            {"kpafwijk", field_type::character, 10, 0},
                            {"kpcontrole", field_type::logical, 1, 0},
                            {"kphandel", field_type::character, 30, 0}});
    }
    // Rows with the same ind and number form one point, and regelnr orders them: 1 is the point's
    // text, 2 its remark. The number is written to both hoofdcode and wpakket after the caller's
    // fields are taken, so values passed for those two in extra are overwritten.
    void point(const std::string& ind, const std::string& number, double regelnr,
               const std::string& text, fields extra = {})
    {
        extra["hoofdcode"] = number;
        extra["wpakket"] = number;
        row("23", ind, regelnr, text, extra);
    }
    // The start of ind decides where a point belongs. "000000KP" holds the general points, which
    // the tests expect in the supervisor's section, and "220110KP" ties its points to item 220110
    // in the inspector's section.
    void plan()
    {
        title("23");
        point("0     KP", "0", 1, "ALGEMENE AANDACHTSPUNTEN");
        point("000000KP", "1", 1, "ALGEMEEN");
        // No kpuser or kpdatum is given here, unlike at point 1.2, so this is the point whose line
        // must show dots.
        point("000000KP", "1.1", 1, "Uitzetting controleren",
              {{"kpactie", "D"}, {"kptijdstip", "Voor aanvang"}, {"kpopmerk", "weekrapport 2"}});
        // The leading "@" marks a remark row. The tests expect the sign never to print, and the
        // text to land in the remark column, on a line of its own or nowhere, depending on the
        // plan and section.
        point("000000KP", "1.1", 2, "@Zie bijlage 3");
        point("000000KP", "1.2", 1, "Materialen keuren",
              {{"kpactie", "A"}, {"kpuser", "Jansen"}, {"kpdatum", "01-02-2024"}});
        heading("22", "GRONDWERK", "grondwerk");
        heading("2201", "Ontgraven");
        item("220110", "Zandbed aanbrengen", 1, 0, {{"hoofdcode", "221001"}});
        // kpcontrole is set here and left unset on 2.2, which gives the assessment form one "J"
        // and one "N" to show.
        point("220110KP", "2.1", 1, "Verdichting controleren",
              {{"kpactie", "A"}, {"kpfreq", "wekelijks"}, {"kpverslag", "rapport"},
               {"kptijdstip", "Tijdens uitvoering"}, {"kpcontrole", true},
               {"kpafwijk", "5 mm"}});
        point("220110KP", "2.1", 2, "@opzichtersnotitie");
        point("220110KP", "2.2", 1, "Hoogte meten", {{"kpactie", "D/A"}});
        // This item has no points on purpose: it follows point 2.2 directly, so the empty line
        // between the two can be measured.
        item("220120", "Puinverharding", 1, 0, {{"hoofdcode", "221002"}});
        item("990010", "Stelpost", 1, 0);
        point("990010KP", "9.1", 1, "Stelpostpunt");
    }
    // A missing word gives -1. The checks use y as growing down the page, so two values can only
    // be compared for words on the same page.
    double y_of(const std::string& what) const
    {
        const auto* w = word(what);
        return w ? w->y_min : -1;
    }
    // The line that holds the word.
    std::string line_of(const std::string& what, int page = 0) const
    {
        // The first match wins and the search is case-sensitive. With no match the result is an
        // empty string, in which every later find also fails, so a check that something is absent
        // from the line proves something only when the line itself exists.
        for (const std::string& l : lines(page))
            if (l.find(what) != std::string::npos) return l;
        return {};
    }
};

TEST_F(inspection_plans, supervisor_section_dotted_until_accorded_remarks_in_their_column)
{
    plan();
    options.keur_opzichter = 0;
    print("keuringsplan");
    SCOPED_TRACE(text());
    EXPECT_TRUE(has("Aandachts- en controlepunten directievoerder"));
    EXPECT_TRUE(has("Verklaring onderstaande staat:"));
    const std::string open = line_of("Uitzetting");
    EXPECT_NE(open.find("......"), std::string::npos) << open;
    // The text of the remark row comes first and the kpopmerk of the point's first row follows it,
    // joined by one space.
    EXPECT_NE(open.find("Zie bijlage 3 weekrapport 2"), std::string::npos) << open;
    EXPECT_NE(open.find("Voor aanvang"), std::string::npos) << open;
    EXPECT_FALSE(has("@Zie")) << "the remark row is no line of its own";
    const std::string done = line_of("Materialen");
    EXPECT_NE(done.find("Jansen"), std::string::npos) << done;
    EXPECT_NE(done.find("01-02-2024"), std::string::npos) << done;
    EXPECT_EQ(done.find("......"), std::string::npos) << done;
    EXPECT_NE(done.find("Bestek, deel 2.2"), std::string::npos) << "the master's source";
    // "ALGEMEEN" does not match the title "ALGEMENE AANDACHTSPUNTEN", so this finds point 1, which
    // has no kpactie.
    EXPECT_EQ(line_of("ALGEMEEN").find("......"), std::string::npos) << "a heading point";
    EXPECT_FALSE(has("Zandbed")) << "no site inspector's section";
    EXPECT_TRUE(has("Bladnr. 1 van 1"));
}

TEST_F(inspection_plans, inspector_section_items_with_their_points)
{
    plan();
    options.keur_directie = 0;
    print("keuringsplan");
    SCOPED_TRACE(text());
    EXPECT_TRUE(has("Aandachts- en controlepunten opzichter"));
    EXPECT_FALSE(has("Uitzetting")) << "no supervisor's points";
    // The item's number and text on the line of its first point.
    const std::string first = line_of("Verdichting");
    EXPECT_NE(first.find("220110"), std::string::npos) << first;
    EXPECT_NE(first.find("Zandbed aanbrengen"), std::string::npos) << first;
    EXPECT_NE(first.find("wekelijks"), std::string::npos) << first;
    const std::string second = line_of("Hoogte");
    EXPECT_EQ(second.find("Zandbed"), std::string::npos) << second;
    EXPECT_NE(second.find("Bestek, deel 2.2"), std::string::npos) << second;
    EXPECT_FALSE(has("opzichtersnotitie")) << "remark rows are left out here";
    EXPECT_FALSE(has("Stelpost")) << "budget items and their points are left out";
    // An empty line after the item's last point, and after an item without points.
    const double step = y_of("Hoogte") - y_of("Verdichting");
    // The step is the distance between two successive points. With a step of 10, an empty line
    // puts the next item about 20 lower, which passes the limit of 17, while an item directly
    // below at 10 fails.
    EXPECT_GT(y_of("Puinverharding") - y_of("Hoogte"), 1.7 * step);
    EXPECT_TRUE(has("GRONDWERK"));
    EXPECT_TRUE(has("Ontgraven"));
}

TEST_F(inspection_plans, assessment_form_shows_the_review_columns)
{
    plan();
    options.keur_directie = 0;
    options.keur_toetsingsplan = 1;
    print("keuringsplan");
    SCOPED_TRACE(text());
    EXPECT_TRUE(has("Toetsingsplan"));
    EXPECT_FALSE(has("Verklaring onderstaande staat:"));
    // keur_directie is 0 here too, yet the general points must print, unlike in the inspector's
    // section of the ordinary plan.
    EXPECT_TRUE(has("Uitzetting")) << "the general points as points before the first item";
    const std::string line = line_of("Verdichting");
    EXPECT_NE(line.find("5 mm"), std::string::npos) << line;
    // The space before the letter keeps a J inside a word from counting as the review mark.
    EXPECT_NE(line.find(" J"), std::string::npos) << line;
    EXPECT_NE(line_of("Hoogte").find(" N"), std::string::npos) << line_of("Hoogte");
}

TEST_F(inspection_plans, double_sided_inspector_starts_on_an_odd_page)
{
    plan();
    // Adds 69 points, numbered 2.02 to 2.70, so that the supervisor's section runs past one page.
    // The padding to two digits keeps the numbers in order as text as well.
    for (int i = 2; i <= 70; ++i)
        point("000000KP", "2." + ::text::padl(std::to_string(i), 2, U'0'), 1,
              "Directiepunt " + std::to_string(i), {{"kpactie", "D"}});
    options.dubbelzijdig = 1;
    print("keuringsplan");
    const int inspector = page_of("Verdichting");
    ASSERT_GT(inspector, 1) << text();
    const int last_supervisor = page_of("2.70") ;
    EXPECT_EQ(inspector % 2, 1) << text();
    // If the supervisor's section ends on page 3, page 4 carries only its header and the inspector
    // starts on 5. If it ends on page 2, the inspector starts on 3 with no page between.
    if (last_supervisor % 2 == 1) {
        EXPECT_EQ(inspector, last_supervisor + 2);
        EXPECT_FALSE(has("Directiepunt", last_supervisor + 1)) << "a page with its header only";
    } else {
        EXPECT_EQ(inspector, last_supervisor + 1);
    }
    // The printed page number must equal the physical one, so a page with only a header counts
    // too.
    EXPECT_TRUE(has("Bladnr. " + std::to_string(inspector) + " van " + std::to_string(pages()),
                    inspector))
        << text(inspector);
}

TEST_F(inspection_plans, a_long_remark_wraps_without_losing_letters)
{
    title("23");
    heading("22", "GRONDWERK", "grondwerk");
    item("220110", "Zandbed aanbrengen", 1, 0, {{"hoofdcode", "221001"}});
    point("220110KP", "2.1", 1, "Verdichting controleren", {{"kpactie", "A"}});
    std::string remark = "@";
    // Forty words, each with a two-digit number, so no word is the beginning of another and a lost
    // or broken word cannot be hidden by its neighbour.
    for (int n = 10; n < 50; ++n)
        remark += "woord" + std::to_string(n) + " ";
    point("220110KP", "2.1", 2, remark);
    print("keuringsplanbestek");
    SCOPED_TRACE(text());
    EXPECT_FALSE(has("@"));
    for (int n = 10; n < 50; ++n)
        EXPECT_TRUE(has("woord" + std::to_string(n))) << n;
}

// What the text cell's editor stores is rich text only: a remark row of a point and an
// item's further text line typed there still print in the plan within the bestek.
TEST_F(inspection_plans, rows_typed_in_the_editor_print_within_the_bestek)
{
    title("23");
    heading("22", "GRONDWERK", "grondwerk");
    item("220110", "Zandbed aanbrengen", 1, 0, {{"hoofdcode", "221001"}});
    point("220110KP", "2.1", 1, "Verdichting controleren", {{"kpactie", "A"}});
    // A line added under the point's first row and under the item's text row as the line
    // editor adds one, each typed in the text cell.
    line_after(record_of("23", "220110KP", 1), "@Getypte opmerking");
    // An item's own rows lie under its number with "00" added, so item 220110 is looked up as
    // "22011000", while its points use "220110KP".
    line_after(record_of("23", "22011000", 1), "Tweede getypte regel");
    print("keuringsplanbestek");
    SCOPED_TRACE(text());
    EXPECT_TRUE(has("Verdichting controleren"));
    for (const char* typed : {"Getypte opmerking", "Tweede getypte regel"})
        EXPECT_TRUE(has(typed)) << typed;
    EXPECT_FALSE(has("@"));
}

TEST_F(inspection_plans, plan_within_the_bestek)
{
    plan();
    print("keuringsplanbestek");
    SCOPED_TRACE(text());
    const std::vector<std::string> all = lines();
    EXPECT_TRUE(has("Aandachts- en controlepunten"));
    EXPECT_TRUE(has("0 ALGEMENE AANDACHTSPUNTEN"));
    EXPECT_LT(y_of("ALGEMENE"), y_of("Uitzetting"));
    EXPECT_EQ(page_of("Uitzetting"), 1);
    EXPECT_NE(line_of("Uitzetting").find("1.1"), std::string::npos);
    EXPECT_NE(line_of("Uitzetting").find("Voor aanvang"), std::string::npos);
    // The remark row in its own line without the at sign.
    EXPECT_TRUE(has("Zie bijlage 3"));
    EXPECT_FALSE(has("@Zie"));
    EXPECT_TRUE(has("opzichtersnotitie"));
    EXPECT_FALSE(has("@opzichtersnotitie"));
    // A heading item in capitals without a main code; a full item with its main code.
    EXPECT_TRUE(has("22 GRONDWERK")) << "bold capitals of the heading";
    EXPECT_TRUE(has("220110 221001 Zandbed aanbrengen"));
    EXPECT_NE(line_of("Hoogte").find("Bestek, deel 2.2"), std::string::npos)
        << "the site inspector's master source";
    EXPECT_FALSE(has("Stelpost"));
    // plan() only adds rows, so each round starts from a new table. With off at 0 only the item
    // part may print, and with off at 1 only the general points.
    for (int off : {0, 1}) {
        make_table(plan_fields());
        plan();
        options.keur_directie = off;
        options.keur_opzichter = 1 - off;
        print("keuringsplanbestek");
        EXPECT_EQ(has("Uitzetting"), off == 1) << text();
        EXPECT_EQ(has("Zandbed"), off == 0) << text();
    }
}

TEST_F(inspection_plans, documents_chapter_after_the_plan)
{
    plan();
    for (int i = 2; i <= 70; ++i)
        point("000000KP", "2." + ::text::padl(std::to_string(i), 2, U'0'), 1,
              "Directiepunt " + std::to_string(i), {{"kpactie", "D"}});
    row("68", "", 0, "");
    row("68", "", 1, "Keuringsplandocumenten");
    // The documents as the insert menu adds their paragraphs; a paragraph's rule and a
    // further line's page break as their keys set them.
    para("68", "01", "Werkinstructie", "Werkinstructie");
    para("68", "0102", "Paragraaf twee", "");
    // The record number is kept because the further line with the page break is added below this
    // text row.
    const long text_row = para("68", "010203", "Paragraaf twee punt drie", "Tekst onder de paragraaf.");
    rule_on(record_of("68", "01020300", 0));
    {
        const long added = line_after(text_row, "Nieuwe pagina tekst.");
        ASSERT_NE(added, 0);
        xbase::table& t = ordered();
        t.go(added);
        bool skipped = false;
        // The page break applies to the row the table stands on, hence the go to the added line
        // first. An empty string means there was no message.
        ASSERT_EQ(keyrouting::page_break(t, *locals_, skipped), "");
    }
    para("68", "02", "Tweede document", "Tweede document");
    para("68", "0201", "Onderdeel", "Tekst van het tweede.");
    options.keur_documenten = 1;
    options.dubbelzijdig = 1;
    print("keuringsplan");
    SCOPED_TRACE(text());
    const int plan_end = page_of("Verdichting");
    const int chapter = page_of("Werkinstructie");
    ASSERT_GT(chapter, plan_end);
    EXPECT_EQ(chapter % 2, 1) << "a chapter begins on an odd page";
    // At most one page lies between: a plan ending on page 3 gives a chapter on 5, and one ending
    // on 4 also gives 5.
    EXPECT_LE(chapter - plan_end, 2);
    // The first pair of digits is the chapter and is not printed in the paragraph number: "0102"
    // becomes 2 and "010203" becomes 2.3.
    EXPECT_TRUE(has("2 PARAGRAAF TWEE", chapter)) << text(chapter);
    EXPECT_TRUE(has("2.3 PARAGRAAF TWEE PUNT DRIE", chapter)) << text(chapter);
    // A page break inside a chapter goes to the very next page, even when double-sided; only a new
    // chapter waits for an odd one.
    EXPECT_EQ(page_of("Nieuwe"), chapter + 1) << "opmaakcode 1 begins a page";
    EXPECT_EQ(page_of("Tweede") % 2, 1);
    EXPECT_TRUE(has("Tweede document", page_of("Tweede")));
    EXPECT_FALSE(has("Keuringsplandocumenten")) << "the part's own title rows";
    EXPECT_TRUE(has("Bladnr. " + std::to_string(pages()) + " van " + std::to_string(pages()),
                    pages()));
    // Switched off: the plan ends the document.
    options.keur_documenten = 0;
    print("keuringsplan");
    // plan_end still comes from the print with documents. The counts agree only if no filler page
    // is left behind the plan, although dubbelzijdig is still on.
    EXPECT_EQ(pages(), plan_end);
}

TEST_F(inspection_plans, only_documents_start_on_the_first_page)
{
    para("68", "01", "Werkinstructie", "Werkinstructie");
    para("68", "0101", "Eerste paragraaf", "Eerste tekst.");
    options.keur_documenten = 1;
    print("keuringsplan");
    EXPECT_EQ(page_of("Eerste"), 1) << text();
    EXPECT_EQ(pages(), 1);
    // The page's title names the chapter as typed: a line of its own beside the chapter's
    // text row.
    const std::vector<std::string> all = lines(1);
    // std::count compares whole lines, so a line that merely contains the word is not counted.
    EXPECT_EQ(std::count(all.begin(), all.end(), "Werkinstructie"), 2) << text();
}

} // namespace
} // namespace tarnok
