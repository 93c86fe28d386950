// The administration as a whole: its header record, the states not definitive,
// definitive and closed, the check of its basic information, the start of a report,
// contract variations and the save of the document.

#include "admin_fixture.h"

#include "document/settings_rows.h"

namespace admin_test {
namespace {

// Drives the administration object through its states and compares what it leaves in three places:
// the flags of the header record, the fields of locals and the settings rows of the document.
// Dialogs are replaced by doubles: prompts_ hands out answers queued beforehand and keeps the
// questions, view_ logs the window calls in order. A test therefore queues its answer before the
// call that asks, and clears the log when only the next calls count. The tests on reports go
// further than the state, to the view, the status line and what is drawn again afterwards.
class state : public admin_folder
{
protected:
    // The document's number as the window's save writes it; the state digit beside it
    // stays blank until the administration is made definitive.
    static settings_edit numbered()
    {
        return [](tarnok::locals& l) { l.besteknummer = "BESTEK 1"; };
    }
    // The document's one item, typed into an empty document.
    static std::vector<std::string> items() { return {"010010"}; }
    // The header record is the one with a blank date, eight spaces in the raw row, and an empty
    // post.
    long header_records()
    {
        long n = 0;
        for (const admi_row& r : admi_rows())
            n += r.datum == "        " && r.post.empty();
        return n;
    }
    // Gives "missing" when there is no such row, so a test can tell a row never written from one
    // holding blanks. Positions count from 1.
    std::string settings(const char* key, long start, long count)
    {
        xbase::table& t = doc();
        return tarnok::document::find_settings_row(t, key)
                   ? tarnok::document::settings_text(t, start, count)
                   : "missing";
    }
    // "gereed afgesloten s_admin isreadonly digit"
    std::string state_now()
    {
        // The header is expected as the first record in the order "dp". That order and position
        // stay set in the administration table afterwards.
        xbase::table& a = admi();
        a.set_order("dp");
        a.go_top();
        const auto flag = [](bool on) { return on ? "T" : "F"; };
        return std::string(flag(a.get("gereed").as_logical())) + " " +
               flag(a.get("afgesloten").as_logical()) + " " + flag(locals_->s_admin) + " " +
               flag(locals_->isreadonly) + " " + settings("03000002", 60, 1);
    }
};

TEST_F(state, the_settings_object_makes_one_header_record_and_only_one)
{
    // The last argument leaves out the administration table, so that it can be made here and seen
    // empty before an object exists.
    administered_items(items(), numbered(), false);
    tarnok::createadmitable(session_, host_, settings_);
    EXPECT_EQ(admi().reccount(), 0) << "a new table has no records";
    // Making the object is what adds the header record. The second one must find that record and
    // leave it alone.
    make_object();
    make_object();
    EXPECT_EQ(header_records(), 1);
    EXPECT_EQ(admi_rows().size(), 1u);
}

TEST_F(state, definitive_and_closed_follow_the_state_table)
{
    tarnok::admi_object& a = administered_items(items(), numbered());
    EXPECT_EQ(state_now(), "F F F F  ") << "not definitive";
    // The steps run on one object, each from the state the one before left, so their order
    // matters. Closing sets both flags and writes digit 3, and reopening writes 2. Setting or
    // clearing definitive leaves the digit as it was, which is why 2 remains after the fourth
    // step.
    const struct
    {
        const char* why;
        void (tarnok::admi_object::*op)(bool);
        bool value;
        const char* after;
    } steps[] = {
        {"made definitive: the digit stays", &tarnok::admi_object::setadmidefinitief, true,
         "T F T F  "},
        {"closed", &tarnok::admi_object::setadmiafgesloten, true, "T T T T 3"},
        {"reopened: definitive", &tarnok::admi_object::setadmiafgesloten, false, "T F T F 2"},
        {"back to not definitive", &tarnok::admi_object::setadmidefinitief, false, "F F F F 2"},
        {"closed from not definitive", &tarnok::admi_object::setadmiafgesloten, true, "T T T T 3"},
    };
    for (const auto& s : steps) {
        (a.*s.op)(s.value);
        EXPECT_EQ(state_now(), s.after) << s.why;
        // The change is written in the administration table, but the document must still be the
        // selected one afterwards.
        EXPECT_EQ(session_.selected_alias(), host_.alias) << s.why;
    }
    EXPECT_EQ(header_records(), 1);
}

TEST_F(state, the_basic_information_notes_come_in_order)
{
    const std::string start_note = "Datum aanvang werkzaamheden is niet ingevuld. Gebruik "
                                   "hiervoor menukeuze Bestand - Eigenschappen.";
    const std::string sum_note =
        "Aannemingssom zoals ingevoerd bij de eigenschappen van de administratie (menukeuze "
        "Bestand - Eigenschappen) is niet gelijk aan inschrijvingsstaat.\r\nIngevoerd bij de "
        "eigenschappen: 1000.00\r\nInschrijvingsstaat: 1250.50";
    const struct
    {
        const char* why;
        bool start, definitive;
        double entered;
        bool complete;
        std::string note;
    } cases[] = {
        {"both faults, the start of work first", false, false, 1000, false,
         start_note + "\r\n" + sum_note},
        {"the sums differ", true, false, 1000, false, sum_note},
        {"no start of work", false, false, 1250.5, false, start_note},
        {"complete", true, false, 1250.5, true, ""},
        {"definitive: whatever is missing", false, true, 1000, true, ""},
    };
    // Each case starts on a fresh document, so neither a start date nor a definitive state carries
    // over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        fresh();
        tarnok::admi_object& a = administered_items(items(), numbered());
        if (c.start) locals_->admi_startdatum = day(10, 1, 2024);
        a.setadmidefinitief(c.definitive);
        locals_->admi_aanneemsom = c.entered;
        // The two parts add up to the schedule's sum: 1200.25 + 50.25 = 1250.50. An entered sum of
        // 1000 differs from it, 1250.5 does not.
        locals_->s_totaaladmi = 1200.25;
        locals_->s_subtotadmi = 50.25;
        // With false the check only answers. With true it also shows its note, both faults in one
        // message, and the answer stays the same.
        EXPECT_EQ(a.isbasicinfocompleet(false), c.complete);
        EXPECT_TRUE(prompts_.questions.empty());
        if (!c.note.empty()) prompts_.answer(ui::button::ok);
        EXPECT_EQ(a.isbasicinfocompleet(true), c.complete);
        if (c.note.empty()) {
            EXPECT_TRUE(prompts_.questions.empty());
        } else {
            ASSERT_EQ(prompts_.questions.size(), 1u);
            EXPECT_EQ(prompts_.questions[0].text, c.note);
            EXPECT_EQ(prompts_.questions[0].title, "Administratie");
        }
    }
    fresh();
    tarnok::admi_object& bare = administered_items(items(), numbered(), false);
    // Without the table the answer is false and nothing is said, even though messages are asked
    // for.
    EXPECT_FALSE(bare.isbasicinfocompleet(true)) << "no administration table";
    EXPECT_TRUE(prompts_.questions.empty());
}

TEST_F(state, a_report_makes_the_administration_definitive_after_the_question)
{
    tarnok::admi_object& a = administered_items(items(), numbered());
    locals_->admi_startdatum = day(10, 1, 2024);
    view_.clock = day(12, 2, 2024);
    // Refusing the question stops the report and changes nothing: the flags stay off and the row
    // for the first report's date is not made.
    prompts_.answer(ui::button::no);
    EXPECT_FALSE(a.nieuwdagrapport("A"));
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].title, "BESTEK DEFINITIEF MAKEN!");
    EXPECT_EQ(prompts_.questions[0].code, 36);
    EXPECT_EQ(state_now(), "F F F F  ");
    EXPECT_EQ(settings("03020001", 1, 8), "missing");

    prompts_.answer(ui::button::yes);
    // The administration is made definitive before the report window opens, so cancelling that
    // window does not undo it. The date stored is the clock's day, 12 February.
    EXPECT_FALSE(a.nieuwdagrapport("A")) << "the report window cancelled";
    EXPECT_EQ(view_.calls.back(), "frminvoerweekrapport A");
    EXPECT_EQ(state_now(), "T F T F  ");
    EXPECT_EQ(settings("03020001", 1, 8), "20240212");
    EXPECT_EQ(doc().get("hoofdcode").as_string().substr(0, 6), "     1");

    // Definitive now: no question, the first report's date kept.
    view_.clock = day(19, 2, 2024);
    const std::size_t asked = prompts_.questions.size();
    a.nieuwdagrapport("A");
    EXPECT_EQ(prompts_.questions.size(), asked);
    EXPECT_EQ(settings("03020001", 1, 8), "20240212");
    // The log is not cleared in this test, so the count covers the three calls made so far, the
    // refused one included.
    EXPECT_EQ(std::count(view_.calls.begin(), view_.calls.end(), "recalcall"), 3);

    // Confirmed on a date typed in the report window: the administration's weekly-report
    // view drawn again, its status line on that date, the caret below the headings.
    view_.report_confirmed = true;
    view_.report_entered = day(19, 2, 2024);
    EXPECT_TRUE(a.nieuwdagrapport("B"));
    // Report "B" is asked for only once, so the first match starts the calls of this report, and
    // comparing up to the end shows that nothing else follows.
    const auto report =
        std::find(view_.calls.begin(), view_.calls.end(), "frminvoerweekrapport B");
    EXPECT_EQ(std::vector<std::string>(report, view_.calls.end()),
              (std::vector<std::string>{"frminvoerweekrapport B", "redraw_all",
                                        "caret_below_headings"}));
    EXPECT_EQ(locals_->fold_mode, "ADMI");
    EXPECT_EQ(std::vector<int>({locals_->fold_all, locals_->fold_romp, locals_->fold_calc}),
              std::vector<int>({3, 3, 0}));
    // The first number counts from the start of work, the last is the calendar week. Work starts
    // on 10 January, in calendar week 2, so 19 February in week 8 falls in the seventh week of
    // work.
    EXPECT_EQ(view_.status, "Weeknummer: 7  |  Datum: 19-02-2024  |  Week: 2024 8");
}

// A report dated in a fixed period leaves the view where it is, but the window shows the
// figures of the report's day as after any report, the period's message said.
TEST_F(state, a_report_in_a_fixed_period_draws_the_day_it_leaves)
{
    tarnok::admi_object& a = administered_items(items(), work_from("08-01-2024", 4));
    locals_->admi_startdatum = day(8, 1, 2024);
    // Answers the question savetermijn asks through the view. Without a fixed first period the
    // rest proves nothing, hence the ASSERT on its result.
    view_.fixing_answers = {1};
    tarnok::termijn_vastleggen first;
    first.ntermijn = 1;
    first.printdatum = day(6, 2, 2024);
    first.startdatum = day(8, 1, 2024);
    // Four weeks from 8 January, both days included. The report of 12 February falls after this
    // period, the one of 15 January inside it.
    first.enddatum = day(4, 2, 2024);
    first.alias = host_.alias;
    ASSERT_EQ(a.savetermijn(first), 1);
    view_.report_confirmed = true;
    view_.clock = day(12, 2, 2024);
    prompts_.answer(ui::button::yes);
    ASSERT_TRUE(a.nieuwdagrapport("A")) << "into the weekly-report view";
    EXPECT_EQ(locals_->fold_datum, day(12, 2, 2024)) << "the window opened on today";

    // In that view already, a report of 15 January: only the new day to draw.
    view_.report_entered = day(15, 1, 2024);
    // Report "A" was opened before, so the log is emptied to let the search below find the second
    // opening.
    view_.calls.clear();
    const std::size_t said = prompts_.questions.size();
    prompts_.answer(ui::button::ok);
    // The message on the fixed period does not make the report fail: the answer is still true.
    // Only the redraw follows, without the caret move of a report that changes the view.
    EXPECT_TRUE(a.nieuwdagrapport("A"));
    ASSERT_EQ(prompts_.questions.size(), said + 1);
    EXPECT_EQ(prompts_.questions.back().text.rfind("Deze termijn is afgesloten.", 0), 0u);
    const auto report =
        std::find(view_.calls.begin(), view_.calls.end(), "frminvoerweekrapport A");
    ASSERT_NE(report, view_.calls.end());
    EXPECT_EQ(std::vector<std::string>(report, view_.calls.end()),
              (std::vector<std::string>{"frminvoerweekrapport A", "redraw_all"}));
}

TEST_F(state, the_save_answers_what_the_save_did)
{
    tarnok::admi_object& a = administered_items(items(), numbered());
    // A name starting with "NIEUW:" goes to the save under another name, any other to the plain
    // save. Each way is tried with a save that succeeds and one that fails.
    const struct
    {
        const char* original;
        bool result;
        const char* call;
    } cases[] = {{"/tmp/voorbeeld.bst", true, "savebestek x auto"},
                 {"/tmp/voorbeeld.bst", false, "savebestek x auto"},
                 {"NIEUW: 2", true, "savebestekas t"},
                 {"NIEUW: 2", false, "savebestekas t"}};
    for (const auto& c : cases) {
        host_.original = c.original;
        host_.changed = false;
        view_.save_result = c.result;
        view_.calls.clear();
        EXPECT_EQ(a.savebestek(), c.result) << c.call;
        EXPECT_EQ(view_.calls, std::vector<std::string>{c.call});
        // The document is marked changed and order zp1 is active after a failed save too.
        EXPECT_TRUE(host_.changed);
        EXPECT_TRUE(text::same_nocase(doc().order(), "zp1", text::trimming::none));
    }
}

TEST_F(state, a_variation_is_added_only_in_the_tender_schedule)
{
    tarnok::admi_object& a = administered_items(items(), numbered());
    at("23", "01001000", 1);
    // Here fold_all 1 is refused and 3, further on, is accepted. The refusal must also leave the
    // bestekswijziging flag off.
    locals_->fold_all = 1;
    prompts_.answer(ui::button::ok);
    a.addbestekswijziging();
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "U kunt alleen bestekswijzigingen toevoegen in de inschrijvingsstaat.");
    EXPECT_EQ(prompts_.questions[0].title, "Toevoegen");
    EXPECT_FALSE(a.bestekswijziging);

    locals_->fold_all = 3;
    view_.calls.clear();
    a.addbestekswijziging();
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"end_edit", "mychangeview inschrijfprijzen",
                                                     "addbestekspost"}))
        << "zp1 holds the version field";
    EXPECT_TRUE(a.bestekswijziging);

    // With no order set, a reindex comes right after the end of editing. With zp1 active, as
    // above, there is none.
    doc().set_order("");
    view_.calls.clear();
    a.addbestekswijziging();
    EXPECT_EQ(view_.calls[1], "reindex");

    view_.calls.clear();
    a.invullendagweekrapport();
    EXPECT_EQ(view_.calls,
              (std::vector<std::string>{"mychangeview weekrapport", "keypress 146 2"}));
}

} // namespace
} // namespace admin_test
