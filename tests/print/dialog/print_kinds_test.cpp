// The kinds of the print dialog: which pages each shows, in which order, with which
// report name and layout family, and what the set-up refuses.

#include "platform/ui/scripted_prompter.h"
#include "print/dialog/print_dialog.h"
#include "tests/print/dialog/dialog_doubles.h"
#include "tests/print/dialog/written_bestek.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

using pages = std::vector<std::string>;

// One row of the kinds table. `shown` holds the whole page list in order and is compared as a
// whole, so a missing, extra or swapped page fails the row.
struct kind_case
{
    const char* why;
    const char* kind;
    pages shown;
    const char* report_name;
    int family;
    int action;
};

// The layout pages, then the cover page or the documents where the kind has them.
const pages layout{"Kop- en voettekst", "Pagina-instelling"};
// `front` is taken by value, so the caller's list stays as it was and the shared `layout` can be
// passed again and again. For example, with({"Budgetten"}, layout) gives Budgetten, Kop- en
// voettekst, Pagina-instelling.
pages with(pages front, const pages& back)
{
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

TEST(print_kinds, each_kind_gives_its_pages_in_order_with_its_report_name_and_family)
{
    // The cover page comes after the two layout pages, so termijnstaat is expected as
    // Termijnstaat, Kop- en voettekst, Pagina-instelling, Voorblad.
    const pages cover = with(layout, {"Voorblad"});
    const kind_case cases[] = {
        {"no kind: the bestek", "", with({"Bestek", "Bestek-layout"}, layout), "Bestek", 1,
         1},
        {"letter case does not count", "Inschrijfstaat", with({"Inschrijvingsstaat"}, layout),
         "Inschrijvingsstaat", 1, 1},
        {"same kind in lower case", "inschrijfstaat", with({"Inschrijvingsstaat"}, layout),
         "Inschrijvingsstaat", 1, 1},
        {"no report name, layout only", "foutrapport", layout, "", 1, 1},
        {"shared page of two plans", "KeuringsplanBestek", with({"Keuringsplan"}, layout),
         "Kwaliteits- en keuringsplan", 1, 1},
        {"plan of its own action", "vgplan", with({"Veiligheids- en gezondheidsplan"}, layout),
         "Veiligheids- en gezondheidsplan", 1, 5},
        {"forms in the administration family", "registratieformulieren",
         with({"Registratieformulieren"}, layout), "Registratieformulieren", 2, 6},
        {"estimate with its two pages", "CalculatieVorad",
         with({"Calculatie", "Calculatie-layout"}, layout), "Calculatie", 1, 1},
        {"calculation family, layout only", "vorda", layout, "", 3, 4},
        {"layout only with a report name", "kostenoverzichtvorad", layout, "Kostenoverzicht", 3,
         4},
        {"calculation report", "controlecalc", with({"Controle calculatie"}, layout),
         "Controle calculatie", 3, 4},
        {"statement with a cover page", "termijnstaat", with({"Termijnstaat"}, cover),
         "Termijnstaat", 2, 3},
        {"page caption differs from kind", "afrekenstaat", with({"Staat van afrekening"}, cover),
         "Afrekenstaat", 2, 3},
        {"payments overview", "overzichttermijnen", with({"Overzicht betalingen"}, cover),
         "Overzicht termijnen", 2, 3},
        {"post-calculation has no cover", "nacalculatie2", with({"Nacalculatie"}, layout),
         "Nacalculatie", 2, 3},
        {"risk settlement of a framework", "risicoregelingraam",
         with({"Verrekening risicoregeling"}, layout), "Risicoregeling", 2, 3},
        {"budgets without report name", "admibudget", with({"Budgetten"}, layout), "", 2, 3},
        {"cost split with cover", "kostenverdeling", with({"Kostenverdeling"}, cover),
         "Kostenverdeling", 2, 3},
    };
    for (const kind_case& c : cases) {
        SCOPED_TRACE(c.why);
        const print_kind* k = find_print_kind(c.kind);
        // A null here ends the whole test, since the lines below dereference `k`. The EXPECT lines
        // only mark their own row as failed and let the remaining rows run.
        ASSERT_NE(k, nullptr);
        // The default inputs carry no `has_documents` callback, so the bestek row expects no
        // Documenten page. The next test supplies the callback and gets that page.
        EXPECT_EQ(arrange_pages(*k, {}), c.shown);
        EXPECT_EQ(k->report_name, c.report_name);
        EXPECT_EQ(k->family, c.family);
        EXPECT_EQ(k->action, c.action);
    }
    // The lookup ignores letter case but not a trailing digit: termijnstaat is a kind and
    // termijnstaat2 is not, while nacalculatie2 is found under its full name.
    EXPECT_EQ(find_print_kind("termijnstaat2"), nullptr) << "the print procedure renames it";
}

TEST(print_kinds, the_element_kind_shows_only_its_level_page_and_documents_need_paper)
{
    // The kind text is split at the bars and its second part is the caption of the single page.
    // Family 0 goes with having no layout pages at all.
    const print_kind e = element_kind("basiselementen|Werkpakketten|1002|2|");
    EXPECT_EQ(arrange_pages(e, {}), pages{"Werkpakketten"});
    EXPECT_EQ(e.action, 7);
    EXPECT_EQ(e.family, 0);

    const print_kind& bestek = *find_print_kind("bestek");
    int asked = 0;
    arrangement_inputs in;
    // The callback counts its own calls, so the test can see when arrange_pages asks for documents
    // as well as what it does with the answer.
    in.has_documents = [&] {
        ++asked;
        return true;
    };
    // Documenten comes last, after both layout pages. That is why the checks below need only look
    // at back(): it is Pagina-instelling whenever the documents page is left out.
    const pages paper = with({"Bestek", "Bestek-layout"}, with(layout, {"Documenten"}));
    EXPECT_EQ(arrange_pages(bestek, in), paper);
    for (print_view v : {print_view::pdf, print_view::pdfsend}) {
        in.view = v;
        EXPECT_EQ(arrange_pages(bestek, in).back(), "Pagina-instelling");
    }
    // The view goes back to print first, so that the cleared `print_component` is the only thing
    // left that can hold the documents page back.
    in.view = print_view::print;
    in.print_component = false;
    EXPECT_EQ(arrange_pages(bestek, in).back(), "Pagina-instelling");
    // Of the four calls so far only the first may ask. The pdf, pdfsend and no-component calls
    // must decide from the view and the flag before they reach the callback.
    EXPECT_EQ(asked, 1) << "the document's links are read only where they could be offered";
    in.print_component = true;
    // This callback replaces the counting one, so the count has to be checked before this point.
    in.has_documents = [] { return false; };
    EXPECT_EQ(arrange_pages(bestek, in).back(), "Pagina-instelling");
}

TEST(print_kinds, views_and_titles)
{
    EXPECT_EQ(view_of("preview"), print_view::preview);
    EXPECT_EQ(view_of("PDF"), print_view::pdf);
    EXPECT_EQ(view_of("pdfsend"), print_view::pdfsend);
    // Any text that is not one of the three names falls back to print, the empty text included, so
    // view_of has no error result.
    for (const char* other : {"print", "", "visi", "voorbeeld"})
        EXPECT_EQ(view_of(other), print_view::print) << other << " prints at once";

    settings o;
    const print_kind& plan = *find_print_kind("keuringsplan");
    EXPECT_EQ(kind_title(plan, o), "Keuringsplan");
    // The title is worked out from the settings at each call: the same `plan` gives another title
    // once the option is on, without a new lookup.
    o.keur_toetsingsplan = 1;
    EXPECT_EQ(kind_title(plan, o), "Toetsingsplan");
    const print_kind& week = *find_print_kind("weekrapport");
    EXPECT_EQ(kind_title(week, o), "Weekrapport");
    o.a_weekrapportdag = true;
    EXPECT_EQ(kind_title(week, o), "Dagrapport");
}

// What a dialog needs from its surroundings, with the status text kept for checking. The callbacks
// of env() capture `this`, so the fixture must outlive the dialogs made from it. `position_text`
// starts with a marker, so that a text never set differs from one set to empty.
struct dialog_fixture
{
    memory_store store;
    std::string position_text = "(untouched)";
    print_dialog_document* document = nullptr;
    // `document` is copied into the result, so it must be set before the call. The store is passed
    // by address, which lets dialogs made from one fixture share their stored options.
    print_dialog_env env()
    {
        print_dialog_env e;
        e.document = document;
        e.store = &store;
        // A fixed clock, so that the print time in the settings can be compared with an exact
        // text.
        e.now = [] { return std::string("0905"); };
        e.statusbarzetplaatstekst = [this](const std::string& t) { position_text = t; };
        return e;
    }
};

TEST(print_dialog_setup, opens_with_the_kinds_options_and_names_the_report_in_the_status_bar)
{
    // A written bestek in a window of font Times New Roman, the user on its last row.
    written_bestek written;
    written.type_numbers({"01", "0101"});
    opened_bestek window(written, "Times New Roman");
    xbase::table& t = window.table();
    // The user's record is put at the bottom, away from the first row, so that a set-up which
    // walks the table and does not return shows up in recno().
    t.go_bottom();
    const long user_record = t.recno();
    dialog_fixture f;
    f.document = &window.view();
    print_dialog d(f.env(), "preview", "Inschrijfstaat");
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(f.position_text, "Rapport Inschrijvingsstaat");
    // The kind is kept in lower case whatever the caller wrote, while the status bar shows the
    // report name with its own capitals.
    EXPECT_EQ(d.SETTINGS1.afdruk, "inschrijfstaat");
    EXPECT_TRUE(d.SETTINGS1.preview);
    EXPECT_FALSE(d.SETTINGS1.pdf || d.SETTINGS1.pdfzenden);
    EXPECT_EQ(d.SETTINGS1.fontname, "Times New Roman") << "family 1 takes the window's font";
    EXPECT_EQ(d.SETTINGS1.printtijd, "0905");
    EXPECT_TRUE(window.caret_kept());
    // The bestek kind is opened as well because its set-up reads lists from the table, which is
    // where the record could move.
    print_dialog lists(f.env(), "preview", "bestek");
    ASSERT_TRUE(lists.setup());
    EXPECT_EQ(window.table().recno(), user_record) << "reading the lists leaves the user's record";

    // A fresh fixture is needed: the text in `f` was already written by the dialogs above, so it
    // could not show that this one writes nothing.
    dialog_fixture g;
    g.document = &window.view();
    print_dialog fout(g.env(), "nonsense", "foutrapport");
    ASSERT_TRUE(fout.setup());
    EXPECT_EQ(g.position_text, "(untouched)") << "no report name, no status text";
    EXPECT_FALSE(fout.SETTINGS1.preview) << "an unknown view prints at once";
    EXPECT_FALSE(fout.SETTINGS1.pdf);
}

TEST(print_dialog_setup, refuses_an_open_cell_editor_a_duplicate_item_and_an_unknown_kind)
{
    // A client's bestek, its numbers in the file's order.
    struct twice_case
    {
        const char* why;
        std::vector<std::string> numbers;
        std::string reported; // empty: nothing said
    };
    // The number reported is the one whose first row comes earliest, not the one whose repeat is
    // met first. In the last case 010110 repeats at the fourth row and 0101 only at the fifth, yet
    // 0101 is named because it first stands at the second row, before 010110 at the third.
    const twice_case cases[] = {
        {"nothing twice", {"01", "0101", "010110"}, ""},
        {"a heading twice", {"01", "0101", "0102", "0101"}, "0101"},
        {"an item twice", {"01", "0101", "010110", "010120", "010110"}, "010110"},
        {"the first in the document's order", {"01", "0101", "010110", "010110", "0101"}, "0101"},
    };
    for (const twice_case& c : cases) {
        SCOPED_TRACE(c.why);
        written_bestek written;
        written.read_client_bestek(c.numbers);
        opened_bestek window(written);
        xbase::table& t = window.table();
        t.go_bottom();
        const long user_record = t.recno();
        dialog_fixture f;
        f.document = &window.view();
        ui::scripted_prompter prompts;
        // Puts `prompts` in place for this round of the loop only. It is declared after `prompts`,
        // so it is destroyed first and never refers to a prompter that is gone.
        ui::scoped_prompter use(prompts);
        // The answer has to be queued before setup(), which asks the question while it runs. It is
        // queued only where a duplicate is expected.
        if (!c.reported.empty()) prompts.answer(ui::button::ok);
        print_dialog d(f.env(), "preview", "bestek");
        EXPECT_EQ(d.setup(), c.reported.empty());
        EXPECT_EQ(window.table().recno(), user_record) << "the check leaves the user's record";
        if (c.reported.empty()) {
            EXPECT_TRUE(prompts.questions.empty());
            EXPECT_EQ(f.position_text, "Rapport Bestek");
            continue;
        }
        EXPECT_EQ(f.position_text, "(untouched)");
        // An ASSERT, because the next lines index the first question and must not run on an empty
        // list.
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text, "Bestekspost " + c.reported +
                                                 " komt twee keer voor.\rDit moet eerst "
                                                 "gecorrigeerd worden.");
        EXPECT_EQ(prompts.questions[0].title, "Controle");
    }

    written_bestek written;
    written.type_numbers({"01", "0101"});
    opened_bestek window(written);
    dialog_fixture f;
    f.document = &window.view();
    window.hold_with_cell_editor(true);
    EXPECT_FALSE(print_dialog(f.env(), "preview", "bestek").setup());
    EXPECT_EQ(f.position_text, "(untouched)");
    // The editor is released before the unknown kind is tried, so that the refusal there can come
    // only from the kind. The last set-up then succeeds in the same window, which shows that a
    // refusal leaves nothing behind.
    window.hold_with_cell_editor(false);
    EXPECT_FALSE(print_dialog(f.env(), "preview", "geheimrapport").setup());
    EXPECT_TRUE(print_dialog(f.env(), "preview", "bestek").setup());

    // Without a document window there is nothing to check and nothing to remember.
    print_dialog_env none = f.env();
    none.document = nullptr;
    // The empty parts after the caption are accepted: an element kind needs no values there to
    // show its page.
    print_dialog lists(none, "preview", "basiselementen|Elementen|||");
    ASSERT_TRUE(lists.setup());
    EXPECT_EQ(lists.pages(), pages{"Elementen"});
}

} // namespace
} // namespace tarnok
