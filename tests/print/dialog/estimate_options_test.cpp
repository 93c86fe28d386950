// The estimate in the print dialog without its window: the option sets, the defaults of a
// user who never printed, the column list, the dependent controls, positions, and what
// "Afdrukken" hands the preview and stores per set.

#include "print/dialog/print_dialog.h"
#include "print/engine/settings.h"
#include "tests/platform/rtf/gui_app.h"
#include "tests/print/dialog/dialog_doubles.h"
#include "tests/print/dialog/written_bestek.h"
#include "tests/received_d83.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// A new document of the template; with `headings` two chapters and a paragraph typed in
// part 23, their texts typed in the editor.
struct estimate_fixture
{
    // Dialogs opened one after another on the same fixture share this store, so what one dialog
    // stores is what the next one reads. That is how a test closes the dialog and opens it again.
    memory_store store;
    // Declared before `opened`, which is built from this document or in its folder. Members are
    // destroyed in reverse order, so the opened document goes first.
    written_bestek written;
    std::unique_ptr<opened_bestek> opened;
    // `said` collects the messages the dialog shows. `names` works the other way round: it holds
    // the answers to the question for a set name, and each question takes one from the front.
    std::vector<std::string> said, names;
    std::vector<preview_record> seen;
    // The dialog asks for the day and time through callbacks that read these two members at the
    // moment of the call, so a test can move the clock between two dialogs.
    text::date day = text::date::from_ymd(2026, 12, 21);
    std::string time = "1115";

    // `d83`: the estimate the D83 import read from a bill opened instead; `older`: an empty
    // document of the layout before the alternative item number.
    explicit estimate_fixture(bool headings = false, bool d83 = false, bool older = false)
    {
        ensure_gui_app();
        if (headings) {
            written.type_numbers({"01", "02", "0201"});
            // Keys are padded with blanks to eight characters: chapter "01" of part 23 is "2301"
            // plus four blanks, and paragraph "0201" is "230201" plus two. The numbers are typed
            // first, so each text has a heading to land on.
            for (const auto& [key, typed] :
                 std::vector<std::pair<std::string, std::string>>{{"2301    ", "Grondwerk"},
                                                                  {"2302    ", "Bestrating"},
                                                                  {"230201  ", "Straatwerk"}})
                written.type_text(key, typed);
        }
        // The variants are made in the folder of the written document. `older` is tested first and
        // wins if both flags are given.
        const std::filesystem::path folder = written.file().parent_path();
        if (older)
            opened = std::make_unique<opened_bestek>(older_layout_without_postext(folder));
        else if (d83)
            opened =
                std::make_unique<opened_bestek>(d83_test::received_d83(folder, SAMPLE_DATA_DIR));
        else
            opened = std::make_unique<opened_bestek>(written);
    }
    // Asks the opened document at each call, so it shows what the last print wrote there.
    bestek_print_memory memory() const { return opened->view().print_memory(); }

    // The callbacks capture `this` and the pointers lead into the fixture, so the fixture has to
    // outlive each dialog made from this environment. The tests declare it first for that reason.
    print_dialog_env env()
    {
        print_dialog_env e;
        e.document = &opened->view();
        e.store = &store;
        e.now = [this] { return time; };
        e.today = [this] { return day; };
        e.inform = [this](const std::string& t) { said.push_back(t); };
        // An exhausted queue answers with an empty name, and `new_set` then adds no set and shows
        // no message.
        e.ask_set_name = [this] {
            std::string n = names.empty() ? "" : names.front();
            if (!names.empty()) names.erase(names.begin());
            return n;
        };
        e.viewpro = recording_viewpro(seen);
        return e;
    }
};

// `rows` holds indexes into `estimate_columns()` and `ticks` runs parallel to `rows`. The page can
// show fewer rows than there are columns, so a caption has to be looked up through `rows[r]` and
// never with `r` itself.
std::vector<std::string> ticked_columns(const estimate_page& p)
{
    std::vector<std::string> ticked;
    for (std::size_t r = 0; r < p.rows.size(); ++r)
        if (p.ticks[r]) ticked.push_back(estimate_columns()[p.rows[r]].caption);
    return ticked;
}

// Sets only the tick on the page, as a click would, and leaves `SETTINGS1` alone. The dialog
// carries ticks over to the options when it changes sets or prints. A caption that is not on the
// page changes nothing and raises no failure.
void tick(estimate_page& p, const std::string& caption, bool on)
{
    for (std::size_t r = 0; r < p.rows.size(); ++r)
        if (estimate_columns()[p.rows[r]].caption == caption) p.ticks[r] = on;
}

TEST(estimate_options, a_user_who_never_printed_starts_from_the_defaults)
{
    estimate_fixture f;
    // The kind has a capital here and small letters in the other tests; both spellings open the
    // estimate.
    print_dialog d(f.env(), "preview", "Calculatie");
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(d.pages(), (std::vector<std::string>{"Calculatie", "Calculatie-layout",
                                                   "Kop- en voettekst", "Pagina-instelling"}));
    EXPECT_EQ(d.estimate().sets, std::vector<std::string>{"algemeen"});
    EXPECT_EQ(ticked_columns(d.estimate()),
              (std::vector<std::string>{"Bestekspostnummer", "Verrekenmethode", "Werkpakketbedrag",
                                        "Tariefhoeveelheid", "Productie", "Tariefbedrag"}));
    const settings& o = d.SETTINGS1;
    EXPECT_EQ(o.c_teksttotaal, 1) << "Totaal";
    EXPECT_EQ(o.c_lagen, 2);
    EXPECT_EQ(o.c_nieuwepaginabijxcijfers, 0);
    EXPECT_EQ(o.c_btw, 0);
    // The fixture's day, 2026-12-21, written out in Dutch.
    EXPECT_EQ(o.inschr_de, "21 december 2026");
    EXPECT_EQ(o.printinschrijfstaat, 0);
    EXPECT_EQ(o.printrawlogo, 0);
    EXPECT_EQ(o.weduwewezen, 0);
    EXPECT_EQ(o.b_bijdrageformulier, 0);
    EXPECT_EQ(o.taal, 0);
    // An empty position is shown as words on the page, while the preview below still receives
    // empty strings for `vandeel` and `tmdeel`.
    EXPECT_EQ(d.estimate().van_text, "Begin bestek");

    d.afdrukken();
    ASSERT_EQ(f.seen.size(), 1u);
    EXPECT_EQ(f.seen[0].action, 1);
    EXPECT_EQ(f.seen[0].title, "Begroting");
    EXPECT_EQ(f.seen[0].options.vandeel, "");
    EXPECT_EQ(f.seen[0].options.tmdeel, "");
    EXPECT_EQ(f.store.at("c_instellingen"), "algemeen");
    // Numbers are stored as text with four decimals, so the 2 of `c_lagen` becomes "2.0000".
    EXPECT_EQ(f.store.at("c_lagen"), "2.0000");
    EXPECT_EQ(f.store.at("c_teksttotaal"), "1.0000");
    // Options that are off are written too. A key that had been skipped would read "(none)" here.
    EXPECT_EQ(f.store.at("c_kolomverrekenbaarniet"), "0.0000");
    EXPECT_EQ(f.store.at("PrintRAWlogo"), "0.0000");
    // The print moment is one string without a separator: the date "21-12-2026" followed directly
    // by the time "1115".
    EXPECT_EQ(f.memory().afdrukdatum_calc, "21-12-20261115");
    EXPECT_EQ(f.memory().b_deel0nietafdrukken, 0);
}

TEST(estimate_options, switching_sets_keeps_each_sets_own_changes)
{
    estimate_fixture f;
    // The names of the sets are one comma-separated value in the group "algemeen"; the values of
    // each set are in a group with the set's own name.
    f.store.set("c_instellingen", "algemeen", "algemeen,A,B");
    print_dialog d(f.env(), "preview", "calculatie");
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(d.estimate().sets, (std::vector<std::string>{"algemeen", "A", "B"}));
    EXPECT_EQ(d.estimate().chosen, 0) << "always opens on algemeen";
    d.choose_set(1);
    // Three kinds of change that have to survive a switch: an option, a margin, and a tick that so
    // far exists only on the page.
    d.SETTINGS1.c_btwverdelen = 1;
    d.SETTINGS1.margelinks = 2.5;
    tick(d.estimate(), "BTW", true);
    // Leaving A stores its values under A. Nothing is stored for B yet, so B shows 0 and a margin
    // of 1 instead of what was just set in A.
    d.choose_set(2);
    EXPECT_EQ(d.SETTINGS1.c_btwverdelen, 0) << "B starts from its own values";
    EXPECT_EQ(d.SETTINGS1.margelinks, 1);
    d.SETTINGS1.c_budgetten = 1;
    // Leaving B stores `c_budgetten` in group B, and A is read back with its margin of 2.5. The
    // tick on "BTW" returns as `c_btw` 1, which shows that ticks are turned into options before a
    // set is stored.
    d.choose_set(1);
    EXPECT_EQ(d.SETTINGS1.c_btwverdelen, 1);
    EXPECT_EQ(d.SETTINGS1.margelinks, 2.5);
    EXPECT_EQ(d.SETTINGS1.c_btw, 1);
    EXPECT_EQ(d.SETTINGS1.c_budgetten, 0);
    EXPECT_EQ(f.store.at("c_budgetten", "B"), "1.0000");

    // Choosing the current set again drops what was not stored.
    d.SETTINGS1.c_notities = 1;
    d.choose_set(1);
    EXPECT_EQ(d.SETTINGS1.c_notities, 0);
}

TEST(estimate_options, a_new_set_starts_from_the_defaults_and_is_forgotten_on_cancel)
{
    estimate_fixture f;
    // The one value given to "algemeen" beforehand, to tell an option that a new set takes from
    // there from those that start at their defaults.
    f.store.set("c_totaalinclbtw", "algemeen", "1.0000");
    f.store.set("c_instellingen", "algemeen", "algemeen,Offerte wegenbouw 2026 A");
    {
        // The scope ends without `afdrukken`, which is how the test cancels the dialog.
        print_dialog d(f.env(), "preview", "calculatie");
        ASSERT_TRUE(d.setup());
        // Both changes are still unsaved when the new set is made. `new_set` stores them under
        // "algemeen" first and then loads the starting values, so they are neither lost nor
        // copied.
        d.SETTINGS1.c_werkbeschrijvingen = 1;
        d.SETTINGS1.margeboven = 3;
        f.names = {"Nieuw"};
        d.new_set();
        EXPECT_EQ(d.estimate().chosen_set(), "Nieuw");
        EXPECT_EQ(d.SETTINGS1.c_werkbeschrijvingen, 0) << "not a copy of the current set";
        EXPECT_EQ(d.SETTINGS1.margeboven, 1.3);
        EXPECT_EQ(d.SETTINGS1.c_totaalinclbtw, 1) << "read from algemeen";
        EXPECT_EQ(f.store.at("c_werkbeschrijvingen"), "1.0000") << "the set left is stored";
        // Cancelled: nothing further is stored.
    }
    // The list of sets was not written because nothing was printed, so "Nieuw" is gone.
    print_dialog again(f.env(), "preview", "calculatie");
    ASSERT_TRUE(again.setup());
    EXPECT_EQ(again.estimate().sets,
              (std::vector<std::string>{"algemeen", "Offerte wegenbouw 2026 A"}));

    struct twin_case
    {
        std::string name;
        bool refused;
    };
    // Names are compared without regard to case and on their first 20 characters. "Offerte
    // wegenbouw 20 B" and the stored "Offerte wegenbouw 2026 A" both begin with the 20 characters
    // "Offerte wegenbouw 20", so the name is refused. "Offerte wegenbouw 1" differs at the 19th
    // character and is accepted.
    for (const twin_case& c : std::vector<twin_case>{{"ALGEMEEN", true},
                                                     {"offerte wegenbouw 2026 A", true},
                                                     // One group in the store: 20 characters.
                                                     {"Offerte wegenbouw 20 B", true},
                                                     {"Offerte wegenbouw 1", false},
                                                     {"", false}}) {
        SCOPED_TRACE(c.name);
        f.said.clear();
        print_dialog d(f.env(), "preview", "calculatie");
        ASSERT_TRUE(d.setup());
        f.names = {c.name};
        d.new_set();
        ASSERT_EQ(f.said.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(f.said[0], "Deze instelling bestaat al.");
        }
        // An accepted name makes three sets; a refused or empty one leaves two. No case prints, so
        // the stored list still has two names when the next case starts.
        EXPECT_EQ(d.estimate().sets.size(), !c.refused && !c.name.empty() ? 3u : 2u);
    }
}

TEST(estimate_options, wissen_refuses_algemeen_and_keeps_a_deleted_sets_values)
{
    estimate_fixture f;
    f.store.set("c_instellingen", "algemeen", "algemeen,Offerte,Raming");
    f.store.set("c_verschil", "Offerte", "1.0000");
    print_dialog d(f.env(), "preview", "calculatie");
    ASSERT_TRUE(d.setup());
    // The dialog opens on "algemeen", so this first attempt is aimed at the set that has to stay.
    d.delete_set();
    EXPECT_EQ(f.said, std::vector<std::string>{"Deze instelling kan niet gewist worden."});
    EXPECT_EQ(d.estimate().sets.size(), 3u);

    // With index 1 removed, "Raming" moves from 2 to 1 and the chosen index stays at 1. After the
    // next deletion index 1 lies past the end of the list, and the choice falls back to index 0.
    d.choose_set(1);
    d.delete_set();
    EXPECT_EQ(d.estimate().sets, (std::vector<std::string>{"algemeen", "Raming"}));
    EXPECT_EQ(d.estimate().chosen_set(), "Raming") << "the entry now at the same place";
    d.delete_set();
    EXPECT_EQ(d.estimate().chosen_set(), "algemeen") << "the last entry";
    // Printing writes the shortened list. The values in group "Offerte" stay in the store, so only
    // the name has been deleted.
    d.afdrukken();
    EXPECT_EQ(f.store.at("c_instellingen"), "algemeen");
    EXPECT_EQ(f.store.at("c_verschil", "Offerte"), "1.0000");

    estimate_fixture upper;
    upper.store.set("c_instellingen", "algemeen", "algemeen,ALGEMEEN2");
    print_dialog u(upper.env(), "preview", "calculatie");
    ASSERT_TRUE(u.setup());
    // The name is changed directly on the page, because the list from the store begins with
    // "algemeen" in small letters.
    u.estimate().sets[0] = "ALGEMEEN";
    u.delete_set();
    EXPECT_EQ(upper.said.size(), 1u) << "whatever the case of its letters";
}

TEST(estimate_options, dependent_controls_follow_their_options)
{
    estimate_fixture f;
    // This property of the document decides the caption "Elementen", shows the layers and hides
    // the work packages. The `flat` fixture below leaves it unset and gets the opposite.
    f.opened->calculation_ok([](calculation_properties& p) { p.meer_lagen = true; });
    print_dialog d(f.env(), "preview", "calculatie");
    ASSERT_TRUE(d.setup());
    settings& o = d.SETTINGS1;
    // `estimate_states` does more than report: it also sets the option of a disabled control to 0.
    // It has to be called again after each change, since `c` keeps the states of the earlier call.
    estimate_controls c = d.estimate_states();
    EXPECT_EQ(c.tarieven_caption, "Elementen");
    EXPECT_FALSE(c.werkpakketten_shown);
    EXPECT_TRUE(c.lagen_shown);
    EXPECT_TRUE(c.lagen_enabled);
    EXPECT_FALSE(c.metasom_enabled);
    EXPECT_FALSE(c.gedaante_enabled);
    o.c_tarieven = 0;
    EXPECT_FALSE(d.estimate_states().lagen_enabled);

    // `c_tarieven` is still 0 from the step above, so both options are switched on while their
    // controls are about to be disabled.
    o.c_verschil = 1;
    o.c_legeregelwp = 1;
    o.c_werkpakketten = 0;
    c = d.estimate_states();
    EXPECT_FALSE(c.verschil_enabled);
    EXPECT_EQ(o.c_verschil, 0) << "unticked when disabled";
    EXPECT_FALSE(c.legeregelwp_enabled);
    EXPECT_EQ(o.c_legeregelwp, 0);
    // The option has to be set again, since the previous call cleared it. With the control enabled
    // the value is now left alone.
    o.c_tarieven = 1;
    o.c_verschil = 1;
    EXPECT_TRUE(d.estimate_states().verschil_enabled);
    EXPECT_EQ(o.c_verschil, 1);

    o.c_blancostaartblad = 1;
    o.c_teksttotaal = 0;
    c = d.estimate_states();
    EXPECT_TRUE(c.metasom_enabled);
    EXPECT_TRUE(c.gedaante_enabled);

    estimate_fixture flat;
    print_dialog plain(flat.env(), "preview", "calculatie");
    ASSERT_TRUE(plain.setup());
    EXPECT_EQ(plain.estimate_states().tarieven_caption, "Tarieven");
    EXPECT_TRUE(plain.estimate_states().werkpakketten_shown);
}

TEST(estimate_options, per_business_unit_six_options_print_as_zero_and_stay_stored)
{
    estimate_fixture f;
    // Five of the six options are stored as on. The sixth, `c_nieuwepaginastaart`, is on by
    // default, as its stored value at the end shows.
    for (const char* key : {"c_btwverdelen", "c_staartverdelen", "c_blancostaartblad",
                            "c_tussenposttotaal", "c_verschil"})
        f.store.set(key, "algemeen", "1.0000");
    print_dialog d(f.env(), "preview", "calculatievorad");
    ASSERT_TRUE(d.setup());
    EXPECT_TRUE(d.estimate_states().vorad_hidden);
    // The dialog itself keeps the real value; the zeros appear only in the options handed to the
    // preview.
    EXPECT_EQ(d.SETTINGS1.c_btwverdelen, 1);
    d.afdrukken();
    ASSERT_EQ(f.seen.size(), 1u);
    const settings& o = f.seen[0].options;
    EXPECT_EQ(f.seen[0].title, "Begroting");
    // Pointers to members let one loop check six fields of the same type.
    for (int settings::*field :
         {&settings::c_btwverdelen, &settings::c_staartverdelen, &settings::c_blancostaartblad,
          &settings::c_tussenposttotaal, &settings::c_verschil, &settings::c_nieuwepaginastaart})
        EXPECT_EQ(o.*field, 0);
    EXPECT_EQ(f.store.at("c_btwverdelen"), "1.0000");
    EXPECT_EQ(f.store.at("c_nieuwepaginastaart"), "1.0000");
}

TEST(estimate_options, alternative_numbers_follow_the_document_unless_unticked)
{
    struct postext_case
    {
        bool d831, field;
        std::string stored;
        int expected;
        bool row;
    };
    // In order: a D83 document switches the option on although 0 was stored; a plain document
    // follows the stored 1; with nothing stored the option is off; a document without the field
    // ignores the stored 1 and has no row for it, which leaves 17 rows.
    for (const postext_case& c : std::vector<postext_case>{{true, true, "0.0000", 1, true},
                                                           {false, true, "1.0000", 1, true},
                                                           {false, true, "", 0, true},
                                                           {false, false, "1.0000", 0, false}}) {
        SCOPED_TRACE(std::to_string(c.d831) + std::to_string(c.field) + c.stored);
        estimate_fixture f(false, c.d831, !c.field);
        if (!c.stored.empty()) f.store.set("c_postext", "algemeen", c.stored);
        print_dialog d(f.env(), "preview", "calculatie");
        ASSERT_TRUE(d.setup());
        EXPECT_EQ(d.SETTINGS1.c_postext, c.expected);
        const auto& rows = d.estimate().rows;
        EXPECT_EQ(rows.size(), c.row ? 18u : 17u);
        d.afdrukken();
        EXPECT_EQ(f.seen[0].options.c_postext, c.expected);
    }
    estimate_fixture f(false, true);
    print_dialog d(f.env(), "preview", "calculatie");
    ASSERT_TRUE(d.setup());
    // The document's choice is applied in `setup` and not again when printing, so a tick removed
    // by the user stays removed.
    tick(d.estimate(), "Alternatief postnummer", false);
    d.afdrukken();
    EXPECT_EQ(f.seen[0].options.c_postext, 0);
}

TEST(estimate_options, positions_come_from_the_start_or_the_picker)
{
    estimate_fixture f(true);
    // Answers for three pickers in turn: a key, a cancel, and a key for which no heading was
    // typed. Dropping the last character turns "2302015" into "230201" and "2303007" into
    // "230300".
    f.opened->pick_positions({"2302015", "", "2303007"});
    // A start position fills both ends of the range, so the dialog opens on chapter 01 alone.
    print_dialog d(f.env(), "preview", "calculatie", "2301");
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(d.estimate().van_text, "01 Grondwerk");
    EXPECT_EQ(d.estimate().tm_text, "01 Grondwerk");
    // `true` picks the first position of the range and `false` the last.
    d.pick_position(true);
    EXPECT_EQ(d.estimate().vanpos, "230201") << "the key without its last character";
    EXPECT_EQ(d.estimate().van_text, "0201 Straatwerk");
    d.pick_position(false);
    EXPECT_EQ(d.estimate().tmpos, "2301") << "a cancelled picker changes nothing";
    d.pick_position(false);
    EXPECT_EQ(d.estimate().tm_text, "230300") << "no heading there: the position itself";
    EXPECT_EQ(f.opened->picker_modes(),
              (std::vector<std::string>{"printbegin", "printeinde", "printeinde"}));
    d.afdrukken();
    EXPECT_EQ(f.seen[0].options.vandeel, "230201");
    EXPECT_EQ(f.seen[0].options.tmdeel, "230300");
}

TEST(estimate_options, this_date_prints_the_previous_estimate_prints_date_again)
{
    estimate_fixture f;
    // The estimate printed before, on another day.
    f.day = text::date::from_ymd(2026, 11, 2);
    f.time = "0830";
    {
        // This earlier print leaves "02-11-20260830" in the document's print memory, from which
        // the second dialog's `setup` takes `printdatum2` and `printtijd2`.
        print_dialog before(f.env(), "preview", "calculatie");
        ASSERT_TRUE(before.setup());
        before.afdrukken();
    }
    f.day = text::date::from_ymd(2026, 12, 21);
    f.time = "1115";
    print_dialog d(f.env(), "preview", "calculatie");
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(d.SETTINGS1.printdatum2, text::date::from_ymd(2026, 11, 2));
    EXPECT_EQ(d.SETTINGS1.printtijd2, "0830");
    d.SETTINGS1.alternatievedatum_calc = 1;
    d.alternative_date(true);
    d.afdrukken();
    // `seen` still holds the job of the first dialog, so the last entry is the one to check.
    EXPECT_EQ(f.seen.back().options.printdatum, text::date::from_ymd(2026, 11, 2));
    EXPECT_EQ(f.memory().afdrukdatum_calc, "02-11-20260830") << "remembered again";
}

TEST(estimate_options, vorda_stores_landscape_for_the_calculation_reports)
{
    estimate_fixture f;
    print_dialog d(f.env(), "preview", "vorda");
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(d.pages(), (std::vector<std::string>{"Kop- en voettekst", "Pagina-instelling"}));
    d.afdrukken();
    ASSERT_EQ(f.seen.size(), 1u);
    EXPECT_EQ(f.seen[0].action, 4);
    EXPECT_EQ(f.seen[0].title, "");
    EXPECT_EQ(f.seen[0].options.landscape, 1);
    // No line of the test sets landscape. The dialog stores it in "algemeen", where the next
    // dialog, of another kind, finds it.
    EXPECT_EQ(f.store.at("c_landscape"), "1.0000");

    print_dialog next(f.env(), "preview", "samenvatting");
    ASSERT_TRUE(next.setup());
    EXPECT_EQ(next.SETTINGS1.landscape, 1);
}

} // namespace
} // namespace tarnok
