// The plans, the registration forms and the element list in the print dialog without its
// window: what each page starts from, the phase rule, the version register and what
// "Afdrukken" hands the preview and keeps.

#include "platform/text/strings.h"
#include "print/dialog/print_dialog.h"
#include "tests/platform/rtf/gui_app.h"
#include "tests/print/dialog/dialog_doubles.h"
#include "tests/print/dialog/registered_forms.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarnok {
namespace {

// A new document of the template, opened as its window opens it with its plans.
struct plan_fixture
{
    memory_store store;
    written_bestek written;
    // The document is built from `written`, and members are initialised in the order they are
    // declared, so `written` must stay above it.
    registered_bestek doc{written};
    std::vector<std::string> said;
    // One record for each run of the preview, with the action, title and options it was handed.
    // Tests that print while preparing clear it before they count.
    std::vector<preview_record> seen;
    // The selection for the element list. It is passed on when env() runs, so a test has to set it
    // before it builds its dialog.
    std::optional<element_criteria> elements;

    plan_fixture() { ensure_gui_app(); }

    // The environment points at this fixture's store and document, and its callbacks capture the
    // fixture, so the fixture must outlive every dialog made from it. Dialogs of one fixture share
    // these, which is how a second dialog sees what the first one kept.
    print_dialog_env env()
    {
        print_dialog_env e;
        e.document = &doc.view();
        e.store = &store;
        e.elements = elements;
        e.now = [] { return std::string("1000"); };
        e.inform = [this](const std::string& t) { said.push_back(t); };
        e.viewpro = recording_viewpro(seen);
        return e;
    }
    bestek_print_memory memory() { return doc.view().print_memory(); }
    // The register of printed form versions, its blanks cut; none without forms.
    std::optional<std::string> version_register()
    {
        std::optional<std::string> r = doc.view().version_register();
        if (r) *r = text::rtrim(*r);
        return r;
    }
    // Form `form` printed from the dialog at its newest version, as the user prints it.
    void print_form(const std::string& form)
    {
        print_dialog d(env(), "preview", "registratieformulieren");
        // A failed ASSERT leaves only this helper and the calling test runs on, so callers check
        // the register afterwards before they rely on the print.
        ASSERT_TRUE(d.setup());
        d.choose_form(form);
        d.afdrukken();
        // The dialog only hands the form to the recording preview; this call tells the document
        // that the form was printed, which fixes its version.
        doc.printed(form);
    }
};

TEST(inspection_plan_options, a_review_plan_leaves_out_the_managements_points)
{
    // `stored` is what the dialog opens with and `review` is what the user then chooses. The last
    // two cases switch the choice over, once in each direction.
    struct review_case
    {
        std::string stored;
        bool review;
        int directie;
        const char* title;
    };
    for (const review_case& c : std::vector<review_case>{{"", false, 1, "Keuringsplan"},
                                                         {"0.0000", true, 0, "Toetsingsplan"},
                                                         {"1.0000", false, 1, "Keuringsplan"}}) {
        SCOPED_TRACE(c.stored + (c.review ? " review" : ""));
        plan_fixture f;
        if (!c.stored.empty()) f.store.set("keur_toetsingsplan", "algemeen", c.stored);
        print_dialog d(f.env(), "preview", "KeuringsplanBestek");
        ASSERT_TRUE(d.setup());
        EXPECT_EQ(d.pages(), (std::vector<std::string>{"Keuringsplan", "Kop- en voettekst",
                                                       "Pagina-instelling"}));
        EXPECT_EQ(d.SETTINGS1.keur_toetsingsplan, c.stored == "1.0000" ? 1 : 0);
        // Opening never clears this flag, not even with a stored review plan. Only "Afdrukken"
        // does: in the second case the tick is set by hand, and the preview then gets
        // keur_directie 0 and the title "Toetsingsplan".
        EXPECT_EQ(d.SETTINGS1.keur_directie, 1);
        EXPECT_EQ(d.SETTINGS1.keur_opzichter, 1);
        EXPECT_EQ(d.SETTINGS1.keur_documenten, 1);
        d.SETTINGS1.keur_toetsingsplan = c.review ? 1 : 0;
        d.afdrukken();
        ASSERT_EQ(f.seen.size(), 1u);
        EXPECT_EQ(f.seen[0].action, 1);
        EXPECT_EQ(f.seen[0].title, c.title);
        EXPECT_EQ(f.seen[0].options.keur_directie, c.directie);
        EXPECT_EQ(f.store.at("keur_toetsingsplan"), c.review ? "1.0000" : "0.0000");
        // The short kind name opens the same options as "KeuringsplanBestek", and in another case
        // of letters.
        print_dialog again(f.env(), "preview", "keuringsplan");
        ASSERT_TRUE(again.setup());
        EXPECT_EQ(again.SETTINGS1.keur_toetsingsplan, c.review ? 1 : 0) << "offered again";
    }
}

TEST(safety_plan_options, the_phase_rules_the_notification_form_and_the_file)
{
    plan_fixture f;
    {
        // Printed before in the design phase, the notification form, the file and the rest
        // unticked.
        print_dialog before(f.env(), "preview", "vgplan");
        ASSERT_TRUE(before.setup());
        before.SETTINGS1.vg_kennis = 0;
        before.SETTINGS1.vg_dossier = 0;
        before.SETTINGS1.vg_overig = 0;
        before.afdrukken();
        // Without these two facts the test would prove nothing: the memory must hold phase 1 with
        // the flags off, so that the ticks found by the next dialog come from the phase rule and
        // not from the memory.
        ASSERT_EQ(f.memory().print_vg1, 0);
        ASSERT_EQ(f.memory().print_vgfase, 1);
    }
    print_dialog d(f.env(), "preview", "vgplan");
    ASSERT_TRUE(d.setup());
    // A reference into the dialog, so assigning through it stands for the user's choice. An
    // assignment alone triggers nothing; phase_changed() has to follow each change of vg_fase.
    settings& o = d.SETTINGS1;
    EXPECT_EQ(o.vg_kennis, 1) << "the design phase ticks them whatever was printed last";
    EXPECT_EQ(o.vg_dossier, 1);
    EXPECT_EQ(o.vg_overig, 0) << "the other flags come from the memory";
    EXPECT_TRUE(d.vgplan().kennis.enabled);

    o.vg_fase = 2;
    d.phase_changed();
    // Leaving the design phase clears the two values and also unticks and disables their boxes, so
    // page and settings stay in step.
    EXPECT_EQ(o.vg_kennis, 0);
    EXPECT_EQ(o.vg_dossier, 0);
    EXPECT_FALSE(d.vgplan().kennis.enabled);
    EXPECT_FALSE(d.vgplan().dossier.enabled);
    EXPECT_FALSE(d.vgplan().kennis.checked);

    // Going back sets both flags to 1 again, although they were 0 just before: the rule assigns
    // the value of the phase and does not restore an earlier choice.
    o.vg_fase = 1;
    d.phase_changed();
    EXPECT_EQ(o.vg_kennis, 1);
    EXPECT_EQ(o.vg_dossier, 1);
    EXPECT_TRUE(d.vgplan().dossier.enabled);
    EXPECT_TRUE(d.vgplan().dossier.checked);
}

TEST(safety_plan_options, afdrukken_keeps_the_plans_choices_for_the_next_print)
{
    plan_fixture f;
    print_dialog d(f.env(), "preview", "VGplan");
    ASSERT_TRUE(d.setup());
    settings& o = d.SETTINGS1;
    EXPECT_EQ(o.vg_inhoud, 1);
    EXPECT_EQ(o.vg_sortering, 1);
    EXPECT_EQ(o.vg_bundelen, 3);
    EXPECT_EQ(o.isconcept, 0);
    // The phase is changed first, with its rule run at once. That clears vg_kennis, which is why
    // the dialog opened at the end still finds it 0.
    o.vg_fase = 2;
    d.phase_changed();
    o.vg_plan = 0;
    o.vg_datumselectie = 1;
    o.vg_datumvan = "01-03-2011";
    o.vg_datumtm = "31-03-2011";
    o.vg_sortering = 2;
    o.vg_bundelen = 1;
    o.vg_inhoud = 0;
    o.isconcept = 1;
    d.afdrukken();
    ASSERT_EQ(f.seen.size(), 1u);
    EXPECT_EQ(f.seen[0].action, 5);
    EXPECT_EQ(f.seen[0].title, "Veiligheids- en gezondheidsplan");
    EXPECT_EQ(f.seen[0].options.isconcept, 1);
    // The choices are kept in two places: the phase, the dates, the concept mark and the parts go
    // into the document's own memory, while sorting, bundling and the contents option go into the
    // store.
    const bestek_print_memory m = f.memory();
    EXPECT_EQ(m.print_vg1, 0);
    EXPECT_EQ(m.print_vg2, 0);
    EXPECT_EQ(m.print_vg3, 0);
    EXPECT_EQ(m.print_vgfase, 2);
    EXPECT_EQ(m.print_vgdatum, 1);
    EXPECT_EQ(m.print_vgvan, "01-03-2011");
    EXPECT_EQ(m.print_vgtm, "31-03-2011");
    EXPECT_EQ(m.print_vgconcept, 1);
    EXPECT_EQ(f.store.at("vg_sortering"), "2.0000");
    EXPECT_EQ(f.store.at("vg_bundelen"), "1.0000");
    EXPECT_EQ(f.store.at("vg_inhoud"), "0.0000");

    // A second dialog on the same fixture has to combine both places again: the phase and dates
    // from the document, the bundling from the store.
    print_dialog again(f.env(), "preview", "vgplan");
    ASSERT_TRUE(again.setup());
    EXPECT_EQ(again.SETTINGS1.vg_fase, 2);
    EXPECT_EQ(again.SETTINGS1.vg_kennis, 0);
    EXPECT_EQ(again.SETTINGS1.vg_datumvan, "01-03-2011");
    EXPECT_EQ(again.SETTINGS1.isconcept, 1);
    EXPECT_EQ(again.SETTINGS1.vg_bundelen, 1);
}

TEST(safety_plan_options, a_date_box_takes_only_a_date_that_reads_back_unchanged)
{
    struct date_case
    {
        const char* entry;
        bool taken;
    };
    // The first three entries are a box left blank, with or without its dashes. 29-02-2024 exists
    // because 2024 is a leap year; 29-02-2023 and 31-04-2020 name days that do not exist, and
    // 01-01-20 is refused for its short year.
    for (const date_case& c : std::vector<date_case>{{"", true},
                                                     {"--", true},
                                                     {"  -  -    ", true},
                                                     {"29-02-2024", true},
                                                     {"29-02-2023", false},
                                                     {"31-04-2020", false},
                                                     {"32-01-2020", false},
                                                     {"01-13-2020", false},
                                                     {"01-01-20", false},
                                                     {"01-01-2020", true}})
        EXPECT_EQ(valid_date_entry(c.entry), c.taken) << c.entry;
}

TEST(registration_form_options, a_form_fills_the_versions_and_the_register_moves_its_entry)
{
    plan_fixture f;
    // Versions fixed by prints, the forms put in again in between: two of form 05 and three
    // of the group of forms 10, 15 and 20.
    f.doc.put_in_forms();
    // Putting the forms in again after a print raises the version by one. Form 05 is printed in
    // the first two rounds and goes 1, 2, 3. The group is printed in all three, each time through
    // another of its forms, and goes 1, 2, 3, 4.
    for (const std::vector<std::string>& printed :
         std::vector<std::vector<std::string>>{{"05", "10"}, {"05", "15"}, {"20"}}) {
        for (const std::string& form : printed)
            f.doc.printed(form);
        f.doc.put_in_forms();
    }
    f.print_form("05");
    f.print_form("10");
    // An entry is the form, "=" and the version in two digits, and entries follow each other
    // without a separator: "05=03" and then "10=04".
    ASSERT_EQ(f.version_register(), "05=0310=04");
    // The two prints above went through the same recorder and the same document, so the records
    // are cleared and the questions asked so far are counted before the dialog under test opens.
    f.seen.clear();
    const std::size_t asked_before = f.doc.asked().size();

    print_dialog d(f.env(), "preview", "registratieformulieren");
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(d.pages(), (std::vector<std::string>{"Registratieformulieren", "Kop- en voettekst",
                                                   "Pagina-instelling"}));
    EXPECT_TRUE(d.registration().form.empty());
    EXPECT_TRUE(d.registration().versions.empty());

    d.choose_form("10");
    // The newest version comes first in the list.
    EXPECT_EQ(d.registration().versions, (std::vector<std::string>{"4", "3", "2", "1"}));
    d.choose_form("20");
    EXPECT_EQ(d.registration().versions, (std::vector<std::string>{"4", "3", "2", "1"}))
        << "forms 10 and 20 share one sequence";
    // Choosing a form asks the document about that form once, and opening the dialog asks nothing.
    EXPECT_EQ(
        std::vector<std::string>(f.doc.asked().begin() + long(asked_before), f.doc.asked().end()),
        (std::vector<std::string>{"10", "20"}));
    d.choose_form("05");
    // Choosing a form also fills in its newest version, so printing needs no further choice.
    EXPECT_EQ(d.SETTINGS1.rf_volgnummer, "3");
    d.SETTINGS1.margelinks = 2;
    d.afdrukken();
    ASSERT_EQ(f.seen.size(), 1u);
    EXPECT_EQ(f.seen[0].action, 6);
    EXPECT_EQ(f.seen[0].title, "Registratieformulier");
    EXPECT_EQ(f.seen[0].options.rf_onderdelen, "05");
    EXPECT_EQ(f.seen[0].options.rf_volgnummer, "3");
    EXPECT_EQ(f.seen[0].options.rf_kopregels, 0);
    // The entry of form 05 was in front. It is taken out and added at the end even though its
    // version is still 3, so the form printed last stands last.
    EXPECT_EQ(f.version_register(), "10=0405=03");
    EXPECT_EQ(f.store.at("a_IsDatumAfdrukken"), "1.0000") << "layout family 2";
    EXPECT_EQ(f.store.at("MargeLinks"), "2.0000");
}

TEST(registration_form_options, no_form_or_an_oversized_version_leaves_the_register_alone)
{
    plan_fixture f;
    // Form 05 printed 99 times, the forms put in again after each print.
    f.doc.put_in_forms();
    // n runs from 1 to 99, which makes 99 prints and leaves form 05 at version 100, the first that
    // needs three digits.
    for (int n = 1; n < 100; ++n) {
        f.doc.printed("05");
        f.doc.put_in_forms();
    }
    f.print_form("10");
    // Form 05 is missing here because the loop marked it as printed in the document without going
    // through the dialog, and it is the dialog's "Afdrukken" that writes the register.
    ASSERT_EQ(f.version_register(), "10=01");
    f.seen.clear();
    print_dialog none(f.env(), "preview", "registratieformulieren");
    ASSERT_TRUE(none.setup());
    // Without a form the dialog gives its message and stays open, before anything reaches the
    // preview or the register.
    EXPECT_EQ(none.afdrukken(), print_dialog::outcome::stays_open);
    EXPECT_TRUE(f.seen.empty());
    EXPECT_EQ(f.said, (std::vector<std::string>{"Kies eerst een registratieformulier."}));
    EXPECT_EQ(f.version_register(), "10=01");

    print_dialog big(f.env(), "preview", "registratieformulieren");
    ASSERT_TRUE(big.setup());
    big.choose_form("05");
    big.afdrukken();
    // The last message is the one to look at, since the dialog without a form left its own in the
    // same list.
    EXPECT_EQ(f.said.back(), "Het volgnummer past niet in het versieregister.");
    EXPECT_EQ(f.version_register(), "10=01");
    ASSERT_EQ(f.seen.size(), 1u) << "the form still prints";
    EXPECT_EQ(f.seen[0].options.rf_volgnummer, "100");

    // The forms were never put into this document, so it has no register. Printing does not create
    // one, and the form still reaches the preview.
    plan_fixture no_forms;
    ASSERT_FALSE(no_forms.version_register().has_value());
    print_dialog no_part_60(no_forms.env(), "preview", "registratieformulieren");
    ASSERT_TRUE(no_part_60.setup());
    no_part_60.choose_form("10");
    no_part_60.afdrukken();
    EXPECT_FALSE(no_forms.version_register().has_value());
    EXPECT_EQ(no_forms.seen.size(), 1u);
}

TEST(registration_form_options, the_register_keeps_one_entry_per_form_at_the_end)
{
    struct register_case
    {
        std::string before, form;
        int version;
        std::optional<std::string> after;
    };
    // In the fourth case "10=02" is cut from the middle, the entries around it close up and
    // "10=03" goes to the end: "05=0120=0110=03". Version 99 is the last that fits in two digits;
    // 100 gives no register at all, so the caller can keep the old one.
    const std::vector<register_case> cases = {
        {"", "05", 1, "05=01"},
        {"05=0110=02", "05", 3, "10=0205=03"},
        {"05=0110=02", "10", 12, "05=0110=12"},
        {"05=0110=0220=01", "10", 3, "05=0120=0110=03"},
        {"05=01", "60", 99, "05=0160=99"},
        {"05=01", "60", 100, std::nullopt},
    };
    for (const register_case& c : cases)
        EXPECT_EQ(updated_register(c.before, c.form, c.version), c.after) << c.before;
}

TEST(element_list_options, the_kind_text_and_the_selection_reach_the_list)
{
    plan_fixture f;
    element_criteria selection;
    selection.calcset = 3;
    selection.nivo = "02";
    selection.van_nummer = "1000";
    selection.tot_nummer = "1999";
    selection.trefwoord = "band";
    f.elements = selection;
    // A stored margin that the list must ignore: it prints with its own 1.2 on both sides and
    // leaves this value as it was.
    f.store.set("MargeLinks", "algemeen", "2.5000");
    f.store.set("basis_extrainfo", "algemeen", "1.0000");
    // The bars separate the level name, the number, the level code and a filter. The filter
    // contains a bar of its own, which must not split it.
    const std::string kind = "basiselementen|BESTRATING|A1002|02|nivo = '02' | x = 1";
    print_dialog d(f.env(), "preview", kind);
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(d.pages(), std::vector<std::string>{"Bestrating"});
    EXPECT_EQ(d.SETTINGS1.basis_extrainfo, 1);
    d.SETTINGS1.basis_extrainfo = 0;
    // Shown, the dialog takes the clock's digits.
    d.activate();
    EXPECT_EQ(d.SETTINGS1.printtijd, "1000");
    d.afdrukken();
    ASSERT_EQ(f.seen.size(), 1u);
    // This refers to a record inside f.seen, so nothing more may be printed through this fixture
    // while o is in use; a new record could move the old ones.
    const settings& o = f.seen[0].options;
    EXPECT_EQ(f.seen[0].action, 7);
    EXPECT_EQ(f.seen[0].title, "");
    EXPECT_EQ(o.margelinks, 1.2);
    EXPECT_EQ(o.margerechts, 1.2);
    EXPECT_EQ(o.basis_nummer, "A1002");
    EXPECT_EQ(o.basis_filter, "nivo = '02' | x = 1") << "arrives whole, never evaluated";
    // The kind is kept in lower case here, while basis_nummer above still reads "A1002": the parts
    // are taken from the text as it was given.
    EXPECT_EQ(o.afdruk, "basiselementen|bestrating|a1002|02|nivo = '02' | x = 1");
    EXPECT_EQ(o.basis_onderbouwing, 1);
    EXPECT_EQ(o.basis_selectie, 1);
    ASSERT_TRUE(o.basis_criteria.has_value());
    EXPECT_EQ(o.basis_criteria->van_nummer, "1000");
    EXPECT_EQ(o.basis_criteria->tot_nummer, "1999");
    EXPECT_EQ(o.basis_criteria->trefwoord, "band");
    EXPECT_EQ(o.basis_criteria->calcset, 3);
    EXPECT_EQ(f.store.at("basis_extrainfo"), "0.0000");
    EXPECT_EQ(f.store.at("MargeLinks"), "2.5000") << "the list stores no layout options";
    // The dialog's own clock digits never reach the header beside the date.
    EXPECT_EQ(o.printtijd, "");

    // A second fixture without a selection: the list then has only the kind text to go by, and
    // with no fourth bar the filter stays empty.
    plan_fixture text_only;
    print_dialog from_text(text_only.env(), "preview", "basiselementen|Wegen|7|01");
    ASSERT_TRUE(from_text.setup());
    EXPECT_FALSE(from_text.SETTINGS1.basis_criteria.has_value());
    EXPECT_EQ(from_text.SETTINGS1.basis_filter, "");
    EXPECT_EQ(from_text.SETTINGS1.basis_nummer, "7");
}

TEST(element_list_options, a_kind_text_splits_at_its_first_four_bars_only)
{
    const element_kind_text k = split_element_kind("basiselementen|Niveau|12|03|a|b||c");
    EXPECT_EQ(k.level_name, "Niveau");
    EXPECT_EQ(k.nummer, "12");
    EXPECT_EQ(k.level_code, "03");
    // After the fourth bar everything is kept as it stands, including the two bars in a row.
    EXPECT_EQ(k.rest, "a|b||c");
    EXPECT_EQ(split_element_kind("basiselementen").level_name, "");
    // The caption gets one capital and small letters after it, whichever way the name was written;
    // an empty name stays empty.
    for (const auto& [given, shown] : std::vector<std::pair<std::string, std::string>>{
             {"BESTRATING", "Bestrating"}, {"riolering", "Riolering"}, {"", ""}})
        EXPECT_EQ(level_caption(given), shown);
}

} // namespace
} // namespace tarnok
