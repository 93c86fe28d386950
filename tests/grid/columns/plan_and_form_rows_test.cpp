// The columns on the rows of the standard document outside the items: paragraphs of part
// 10, provisions, sections of the safety plan (part 42) and the registration forms (part
// 60). What each column of the row's own layout allows and shows there, and what typing
// into it stores, through the sheet's editing.
#include "../exchange_document.h"
#include "figure_columns_fixture.h"
#include "grid/columns/form_columns.h"

#include <gtest/gtest.h>

namespace {

// Whether the sheet, laying out the current row, shows that column on it.
bool shown_on_row(columns_fixture& f, const kolom& k)
{
    f.sh->bestekdeel = "xx";
    f.sh->zethuidigeindeling();
    for (int i = 1; i <= f.sh->kolomaantal; ++i)
        if (f.sh->kolom[std::size_t(i)] == &k) return true;
    return false;
}

// Paragraphs 01 to `last` of part 10 as "Paragraaf toevoegen" adds them, one after another.
void add_paragraphs_10(columns_fixture& f, int last)
{
    quiet_content_window view;
    tarnok::bestek_content content(f.w.session(), f.w.host, f.l(), view);
    for (int n = 1; n <= last; ++n)
        content.insertparagraaf("10");
}

TEST(plan_and_form_rows, each_column_allows_and_shows_what_its_row_holds)
{
    struct row_case
    {
        const char* reason;
        const char* layout;
        const char* id;
        const char* key;
        long line;
        bool editable;
        const char* shown;
    };
    const std::vector<row_case> cases{
        {"a fixed paragraph of part 10", "deel1", "parnr", "1005000000", 0, false, "05"},
        {"a free paragraph of part 10", "deel1", "parnr", "1009000000", 0, true, "09"},
        {"a text row of part 10 has no number", "deel1", "parnr", "1009000000", 1, false, ""},
        {"a provision's title line has no number", "deel3", "bepalingnr", "3001020000", 0, false,
         ""},
        {"a clause edits all four groups", "deel3", "bepalingnr", "3001020301", 1, true,
         "01  02  03  01"},
        {"the plan's title row", "vg1", "parnr", "42", 1, false, ""},
        {"the plan's title row as text", "vg1", "partekst", "42", 1, true, ""},
        {"a section's marker row", "vg1", "parnr", "4203", 0, false, ""},
        {"a section", "vg1", "parnr", "4203000000", 0, true, "3"},
        {"a sub-section", "vg1", "parnr", "4203010000", 0, true, "3.1"},
        {"a sub-sub-section", "vg1", "parnr", "4203010100", 0, true, "3.1.1"},
        {"a section's text row has no number", "vg1", "parnr", "4203010000", 1, false, ""},
        {"a section's text", "vg1", "partekst", "4203010000", 1, true, ""},
        {"the forms' title row", "regkop", "regtekst", "60", 0, true, ""},
        {"a form's title line", "regtekst", "regtekst", "6005", 0, true, ""},
        {"a form's text line", "regtekst", "regtekst", "6005000010", 1, true, ""},
        {"a variation form line's quantity", "regmeerminderwerk2", "posthoeveelheid", "6015100010",
         1, true, "2,00"},
        {"a variation form line's price", "regmeerminderwerk2", "postprijs", "6015100010", 1, true,
         "0,00"},
        {"a variation form line's amount", "regmeerminderwerk2", "postbedrag", "6015100010", 1,
         true, "0,00"},
        {"a variation form line's unit", "regmeerminderwerk1", "posteenheid", "6010100010", 1,
         true, ""},
        {"a variation form's head row takes no quantity", "regmeerminderwerk2", "posthoeveelheid",
         "6015", 0, false, ""},
        {"a variation form's head row takes no price", "regmeerminderwerk3", "postprijs", "6020",
         0, false, ""},
    };
    for (const auto& c : cases) {
        // The standard document typed into a client's bestek of the 2010 catalogue read in,
        // whose year fixes the paragraphs of part 10 up to 07, and paragraphs 01 to 09 of
        // part 10 added by "Paragraaf toevoegen".
        QTemporaryDir dir;
        columns_fixture f(read_exchange_document(dir, bestek_2010_file(), "rsx"));
        ASSERT_EQ(f.l().jaarversie, 2010) << c.reason;
        add_paragraphs_10(f, 9);
        f.at(c.key, c.line);
        kolom& k = f.cells->column(c.layout, c.id);
        EXPECT_TRUE(shown_on_row(f, k)) << c.reason;
        EXPECT_EQ(f.cells->may_edit(k), c.editable) << c.reason;
        EXPECT_EQ(f.cells->shown(k), c.shown) << c.reason;
    }
}

// A provision's number is edited and shown on its row after its title line.
TEST(plan_and_form_rows, a_provisions_number_follows_its_title_line)
{
    columns_fixture f;
    f.at("3001020000", 0);
    ASSERT_EQ(text::rtrim(f.t().get("opmaakcode").as_string()), "L");
    f.t().skip(1);
    kolom& k = f.cells->column("deel3", "bepalingnr");
    EXPECT_TRUE(shown_on_row(f, k));
    EXPECT_TRUE(f.cells->may_edit(k));
    EXPECT_EQ(f.cells->shown(k), "01  02");
}

TEST(plan_and_form_rows, a_section_number_typed_renumbers_that_section_alone)
{
    struct section_case
    {
        const char* reason;
        const char* key;
        const char* typed;
        bool taken; // the keys went into the cell
        std::string message;
        std::vector<std::string> sections; // the rows of part 42 after
        std::vector<std::string> steps;
    };
    // The generated plan's head and its section 1, then each section as its insertion
    // leaves it: its marker row, title row and first line.
    const std::vector<std::string> generated{"/0", "/1", "01000000/0", "01000000/1"};
    auto after_generated = [&](std::vector<std::string> rows) {
        rows.insert(rows.begin(), generated.begin(), generated.end());
        return rows;
    };
    const std::vector<std::string> before = after_generated(
        {"03/0", "03000000/0", "03000000/1", "030100/0", "03010000/0", "03010000/1", "030101/0",
         "03010100/0", "03010100/1", "04/0", "04000000/0", "04000000/1"});
    const std::vector<section_case> cases{
        {"3.1 becomes 3.2 with its text, without a question",
         "4203010000",
         "3.2",
         true,
         "",
         after_generated({"03/0", "03000000/0", "03000000/1", "030101/0", "03010100/0",
                          "03010100/1", "030200/0", "03020000/0", "03020000/1", "04/0",
                          "04000000/0", "04000000/1"}),
         {"Paragraaf 3.1 omnummeren: OMNUMMERPOST"}},
        {"3.1.1 becomes section 5",
         "4203010100",
         "5",
         true,
         "",
         after_generated({"03/0", "03000000/0", "03000000/1", "030100/0", "03010000/0",
                          "03010000/1", "04/0", "04000000/0", "04000000/1", "050000/0",
                          "05000000/0", "05000000/1"}),
         {"Paragraaf 3.1.1 omnummeren: OMNUMMERPOST"}},
        {"a taken number", "4203010000", "4", true, "Paragraaf bestaat al", before, {}},
        {"below the lowest number",
         "4203010000",
         "0",
         true,
         "Het laagste toegestane paragraafnummer is '01'",
         before,
         {}},
        {"the number shown stores nothing", "4203010000", "3.1", true, "", before, {}},
        {"a letter is no key of the cell", "4203010000", "x", false, "", before, {}},
    };
    for (const auto& c : cases) {
        columns_fixture f;
        ASSERT_EQ(f.keys("42"), before);
        EXPECT_EQ(f.store("vg1", "parnr", c.key, 0, c.typed), c.taken) << c.reason;
        EXPECT_EQ(f.asked(), c.message) << c.reason;
        EXPECT_EQ(f.keys("42"), c.sections) << c.reason;
        EXPECT_EQ(f.steps(), c.steps) << c.reason;
    }
    // The step's action holds the part and the old and new numbers, six characters each.
    columns_fixture f;
    f.store("vg1", "parnr", "4203010000", 0, "3.2");
    xbase::table& actions = f.w.journal->actions();
    actions.go_top();
    EXPECT_EQ(actions.get("inhoud").as_string(), "42030100030200");
}

TEST(plan_and_form_rows, a_price_typed_on_a_form_line_fills_the_amount_of_all_three_forms)
{
    columns_fixture f;
    ASSERT_TRUE(f.store("regmeerminderwerk2", "postprijs", "6015100010", 1, "3"));
    EXPECT_EQ(f.asked(), "");
    // The amount, price times the line's quantity 2, in positions 51 to 60.
    for (const char* line : {"6010100010", "6015100010", "6020100010"}) {
        f.at(line, 1);
        const std::string tekst = f.t().get("tekst").as_string();
        EXPECT_EQ(text::substr(tekst, 51, 10), "      6.00") << line;
        // The inserted line keeps its text in the memo; the amount's field holds nothing else.
        EXPECT_EQ(text::rtrim(text::left(tekst, 50)), "") << line;
    }
    f.at("6020100010", 1);
    EXPECT_EQ(f.cells->shown(f.cells->column("regmeerminderwerk3", "postprijs")), "3,00");
    EXPECT_EQ(f.cells->shown(f.cells->column("regmeerminderwerk3", "postbedrag")), "6,00");
    EXPECT_EQ(f.steps(), (std::vector<std::string>{"Intypen: DIVERSE DIVERSE DIVERSE"}));
}

// A date stored on form 10, 15 or 20 reaches the sister forms and repaints the window; on
// the drawings and handover forms it stays on its entry and only the line is redrawn.
TEST(plan_and_form_rows, a_form_date_reaches_the_sister_forms_only_from_their_own)
{
    const struct
    {
        const char* reason;
        const char* layout;
        const char* id;
        const char* key;
        const char* field;
        bool sisters;
    } cases[] = {
        {"a variation form's entry", "regmeerminderwerk1", "regdatum", "6010100010", "regdatum1",
         true},
        {"a drawing's change date", "regtekeningen", "regdatum2", "6070 001", "regdatum2", false},
        {"a handover entry's date", "regoverdracht", "regdatum", "6047000001", "regdatum1", false},
    };
    for (const auto& c : cases) {
        tarnok::register_form_columns();
        columns_fixture f;
        // An entry in the drawings list and one in the handover list, each added by its
        // command on its form's head row.
        window_plans plans(f.w);
        f.at("6070", 0);
        plans.plan.addregistratietekening();
        f.at("6047", 0);
        plans.plan.addregistratieoverdracht();
        f.w.calls.clear();
        ASSERT_TRUE(f.store(c.layout, c.id, c.key, 1, "15-03-12")) << c.reason;
        f.at(c.key, 1);
        EXPECT_EQ(text::rtrim(f.t().get(c.field).as_string()), "15-03-2012") << c.reason;
        for (const char* sister : {"6015100010", "6020100010"}) {
            f.at(sister, 1);
            EXPECT_EQ(text::rtrim(f.t().get(c.field).as_string()), c.sisters ? "15-03-2012" : "")
                << c.reason << ": " << sister;
        }
        const auto called = [&f](const std::string& call) {
            return std::find(f.w.calls.begin(), f.w.calls.end(), call) != f.w.calls.end();
        };
        EXPECT_EQ(called("mypaint 0 0 tekst"), c.sisters) << c.reason;
        EXPECT_EQ(called("afdrukken_regel"), !c.sisters) << c.reason;
    }
}

} // namespace
