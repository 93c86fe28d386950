/*
 * Feeds command strings to tarnok::_state and checks which form runs them, which table is selected
 * meanwhile and what is restored afterwards. The fixture binds lambdas into the command tables of
 * a fake document and a fake explorer; they note their arguments and the selected alias, and the
 * tests compare those notes with the result and with the fields of test_host. execute works on the
 * active form, execute2 first activates the document named by activebestek_, and execute3 reaches
 * that document without activating it. Later tests cover failing commands, the yes/no questions,
 * the toolbar switch and the binding for menu commands.
 */
#include "test_forms.h"

#include "platform/xbase/table.h"

namespace {

using namespace commands_test;
using tarnok::_state;

// A document window "_ABCD1234" with its table open under its name, the table `cat`
// selected, and methods that record what they saw.
class dispatcher : public tables
{
protected:
    void SetUp() override
    {
        // The base creates the two .dbf files in the temporary folder, so it has to run before
        // they can be opened.
        tables::SetUp();
        // The alias equals the document's name(), which is how the dispatcher finds the table that
        // goes with a window; the file stem differs only in case.
        open("_abcd1234", "_ABCD1234");
        // Opened last so that cat is the selected table when a test starts; a switch to the
        // document's table then shows up as a change of alias.
        open("cat", "cat");
        host_.forms = {&explorer_, &doc_};
        host_.activebestek_ = "_ABCD1234";
        doc_.table().bind("keypress", [this](const std::vector<argument>& a) {
            seen_alias_ = host_.session_.selected_alias();
            seen_ = a;
            return argument(std::string("gedaan"));
        });
        doc_.table().bind("copy", [this](const std::vector<argument>& a) {
            seen_ = a;
            return argument(true);
        });
        doc_.member_table("calc").bind("verplaatselement", [this](const std::vector<argument>& a) {
            seen_alias_ = host_.session_.selected_alias();
            seen_ = a;
            return argument(true);
        });
        // Bound in mixed case and called below as bestek.insertrisico, so the lookup of method
        // names has to ignore case.
        doc_.member_table("bestek").bind("insertRisico", [this](const std::vector<argument>& a) {
            seen_ = a;
            return argument(true);
        });
        explorer_.members_["lvInfo"].bind("selecteeralles",
                                          [this](const std::vector<argument>& a) {
                                              seen_alias_ = host_.session_.selected_alias();
                                              seen_ = a;
                                              return argument(true);
                                          });
    }

    test_document doc_{"_ABCD1234"};
    test_form explorer_{"_CATALOGUS"};
    // Arguments of the last recorded call. It stays empty until a bound method runs, which is how
    // the tests prove that nothing was called.
    std::vector<argument> seen_;
    // Alias selected while the method ran, as opposed to the one selected after the dispatcher has
    // returned.
    std::string seen_alias_;
};

TEST_F(dispatcher, runs_commands_on_the_active_document_with_its_table_selected)
{
    _state s(host_);
    // Starting from the explorer makes the activation visible: execute2 must move the focus to the
    // document named by activebestek_.
    host_.active = &explorer_;
    EXPECT_EQ(std::get<std::string>(s.execute2("KeyPress(147, 2)")), "gedaan");
    // Numbers in a command arrive as doubles, so 147 is compared with 147.0.
    EXPECT_EQ(seen_, (std::vector<argument>{147.0, 2.0}));
    EXPECT_EQ(seen_alias_, "_ABCD1234");
    EXPECT_EQ(host_.session_.selected_alias(), "cat");
    // Activated without its activation work, then the flag is down again.
    EXPECT_EQ(host_.activated_quietly, std::vector<bool>{true});
    EXPECT_FALSE(doc_.noactivate);
    EXPECT_EQ(host_.active, &doc_);

    EXPECT_TRUE(std::get<bool>(s.execute3("CALC.verplaatselement(-1)")));
    EXPECT_EQ(seen_, std::vector<argument>{-1.0});
    EXPECT_EQ(seen_alias_, "_ABCD1234");
    // The list still holds the single entry left by execute2 above; a second entry would mean that
    // execute3 had activated the window too.
    EXPECT_EQ(host_.activated_quietly.size(), 1u) << "execute3 does not activate";

    // Arguments are evaluated as expressions before the call: the literal joined with chr(13)
    // reaches the method as one string ending in a carriage return.
    s.execute2("bestek.insertrisico('<<risico-tabel>>' + chr(13))");
    EXPECT_EQ(seen_, std::vector<argument>{std::string("<<risico-tabel>>\r")});
}

TEST_F(dispatcher, execute_runs_on_whatever_form_is_active)
{
    _state s(host_);
    host_.active = &explorer_;
    EXPECT_TRUE(std::get<bool>(s.execute("lvInfo.selecteeralles(.t.)")));
    EXPECT_EQ(seen_, std::vector<argument>{true});
    // No table is open under the explorer's name: the selection stays.
    EXPECT_EQ(seen_alias_, "cat");
    // The explorer already has the focus, and execute takes the active form as it is, so the host
    // is not asked to activate anything.
    EXPECT_TRUE(host_.activated_quietly.empty());
}

TEST_F(dispatcher, the_previous_table_comes_back_whatever_the_method_selected)
{
    // This method changes the selection itself, so the dispatcher must return to the alias it
    // remembered before the call and not merely undo its own switch.
    doc_.table().bind("wissel", [this](const std::vector<argument>&) {
        host_.session_.select("cat");
        return argument(true);
    });
    host_.session_.select("cat");
    host_.session_.get("_ABCD1234").go(2);
    _state s(host_);
    host_.active = &doc_;
    s.execute("wissel");
    EXPECT_EQ(host_.session_.selected_alias(), "cat");

    // Moves the record pointer of the document's table from 2 to 3. After success only the
    // selection is restored; the record pointer is put back only when a command fails.
    doc_.table().bind("naar_doc", [this](const std::vector<argument>&) {
        host_.session_.get("_ABCD1234").go(3);
        return argument(true);
    });
    s.execute("naar_doc");
    EXPECT_EQ(host_.session_.selected_alias(), "cat");
    EXPECT_EQ(host_.session_.get("_ABCD1234").recno(), 3) << "a command that works moves on";
}

TEST_F(dispatcher, missing_window_member_or_method_does_nothing)
{
    _state s(host_);
    host_.active = &doc_;
    struct missing
    {
        const char* why;
        const char* command;
    };
    // A command that cannot be resolved or parsed counts as done: it returns true, calls no method
    // and raises no error. False is kept for a command that started and failed.
    for (const missing& m :
         {missing{"method the member lacks", "bestek.kopvoorwaarden"},
          missing{"no such member", "scm.invoeropmaak(16, 3)"}, missing{"no such method", "paste"},
          missing{"malformed", "a(x)"}, missing{"not one member level", "a.b.c"}}) {
        seen_.clear();
        EXPECT_TRUE(std::get<bool>(s.execute2(m.command))) << m.why;
        EXPECT_TRUE(seen_.empty()) << m.why;
    }
    // The document is still the active form and has a copy method, so falling back on the active
    // form instead of activebestek would fill seen_ and fail the check.
    host_.activebestek_.clear();
    EXPECT_TRUE(std::get<bool>(s.execute2("copy('X')")));
    EXPECT_TRUE(std::get<bool>(s.execute3("copy('X')")));
    EXPECT_TRUE(seen_.empty()) << "no document open";
    host_.active = nullptr;
    EXPECT_TRUE(std::get<bool>(s.execute("copy('X')")));
    EXPECT_TRUE(seen_.empty()) << "no active form";
}

TEST_F(dispatcher, a_failing_command_is_abandoned_and_reported_once)
{
    std::vector<int> reported;
    // Alias and record are captured inside the handler, because checking them after execute
    // returns could not show whether the restore came before or after the report.
    std::string alias_when_reported;
    long recno_when_reported = 0;
    _state s(host_, [&](const tarnok::runtime_error& e) {
        reported.push_back(e.number());
        alias_when_reported = host_.session_.selected_alias();
        recno_when_reported = host_.session_.get("_ABCD1234").recno();
    });
    // Leaves two traces before it fails, record 3 and a changed selection, and then sets a field
    // the table lacks. The handler has to see record 1 and alias cat again.
    doc_.table().bind("half", [this](const std::vector<argument>&) -> argument {
        host_.session_.get("_ABCD1234").go(3);
        host_.session_.select("_ABCD1234").set("nietbestaand", xbase::value("x"));
        return true;
    });
    host_.session_.get("_ABCD1234").go(1);
    host_.session_.select("cat");
    host_.active = &doc_;
    EXPECT_FALSE(std::get<bool>(s.execute("half")));
    EXPECT_EQ(reported, std::vector<int>{12}) << "field not found";
    // Put back before the handler runs, and the window told.
    EXPECT_EQ(alias_when_reported, "cat");
    EXPECT_EQ(recno_when_reported, 1);
    EXPECT_EQ(doc_.notices, std::vector<int>{12});

    // Exceptions that are no runtime_error are translated to a number before they are reported:
    // bad_alloc becomes 43 and the logic_error below becomes 1429.
    doc_.table().bind("geheugen",
                      [](const std::vector<argument>&) -> argument { throw std::bad_alloc(); });
    doc_.table().bind("component", [](const std::vector<argument>&) -> argument {
        throw std::logic_error("outside");
    });
    s.execute("geheugen");
    s.execute("component");
    EXPECT_EQ(reported, (std::vector<int>{12, 43, 1429}));
}

TEST_F(dispatcher, an_error_keeps_its_call_chain_and_the_alias_selected_when_raised)
{
    // The probe is shared by all runtime_error objects and asks the session for the alias at the
    // moment an error is made, before the dispatcher restores the selection.
    tarnok::runtime_error::selected_alias_probe() = [this] {
        return host_.session_.selected_alias();
    };
    std::optional<tarnok::runtime_error> kept;
    _state s(host_, [&](const tarnok::runtime_error& e) { kept = e; });
    doc_.member_table("calc").bind("fout", [this](const std::vector<argument>&) -> argument {
        // Adds a level to the call chain as a nested call would; the chain lists the outermost
        // call first, so calc.fout comes before calc.herberekenen.
        tarnok::call_scope inner("calc.herberekenen");
        // No table is open under this alias, so the selection fails with error 13 while the
        // document's table is still the selected one.
        host_.session_.select("nergens");
        return true;
    });
    host_.session_.select("cat");
    s.execute2("calc.fout");
    // Cleared before the ASSERT, which leaves the test when it fails: the probe captures this
    // fixture and would otherwise outlive it.
    tarnok::runtime_error::selected_alias_probe() = nullptr;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->number(), 13);
    EXPECT_EQ(kept->selected_alias(), "_ABCD1234");
    EXPECT_EQ(kept->call_chain(), (std::vector<std::string>{"calc.fout", "calc.herberekenen"}));
    EXPECT_GT(kept->line(), 0);
    EXPECT_EQ(host_.session_.selected_alias(), "cat");
}

TEST_F(dispatcher, questions_about_the_active_form_and_the_active_document)
{
    test_form modal_dialog{"FRMINSTELLINGEN"};
    test_form preview{"frmafdrukken1"};
    struct question_case
    {
        const char* why;
        tarnok::dispatch_form* active;
        bool modal_open;
        // The expected answers, in the order in which the loop below asks the questions.
        bool bestek, administratie, nacalculatie, readonly, fixeerd, modalform;
    };
    // The facts a document window hands the dispatcher; no window is at this layer.
    doc_.locals_.fold_mode = "ADMI";
    doc_.locals_.s_admin = true;
    doc_.locals_.isreadonly = true;
    // Read-only holds in every row because it is asked of the document, wherever the focus is. An
    // open modal form makes the document count as not active even when it has the focus, and the
    // preview counts as modal although the host has no modal entry for it.
    const question_case cases[] = {
        {"document focused", &doc_, false, true, true, false, true, false, false},
        // The document still answers through oapp.activebestek.
        {"explorer focused", &explorer_, false, false, false, false, true, false, false},
        {"modal dialog open over the document", &doc_, true, false, false, false, true, false,
         false},
        {"modal dialog focused", &modal_dialog, true, false, false, false, true, false, true},
        {"preview focused", &preview, false, false, false, false, true, false, true},
    };
    for (const auto& c : cases) {
        host_.active = c.active;
        // Each row rebuilds the window list and the modal map, so that the dialog of one row does
        // not leak into the next.
        host_.modal.clear();
        host_.forms = {&explorer_, &doc_};
        if (c.modal_open) {
            host_.forms.push_back(&modal_dialog);
            host_.modal[&modal_dialog] = true;
        }
        _state s(host_);
        EXPECT_EQ(s.isactiveformbestek(), c.bestek) << c.why;
        EXPECT_EQ(s.isactiveformadministratie(), c.administratie) << c.why;
        EXPECT_EQ(s.isactiveformnacalculatie(), c.nacalculatie) << c.why;
        EXPECT_EQ(s.isreadonly(), c.readonly) << c.why;
        EXPECT_EQ(s.isfixeerd(), c.fixeerd) << c.why;
        EXPECT_EQ(s.ismodalformactive(), c.modalform) << c.why;
        EXPECT_TRUE(s.isopenbestek()) << c.why;
    }

    _state s(host_);
    host_.active = &doc_;
    host_.forms = {&doc_};
    host_.modal.clear();
    doc_.locals_ = {};
    // With the other locals at their defaults, this alone makes the document fixed; switching
    // fold_mode to PROJ below turns the same answer to false.
    doc_.locals_.s_tari_aut = false;
    doc_.locals_.iskeuringsplan = true;
    doc_.locals_.isbasis = true;
    EXPECT_TRUE(s.isfixeerd());
    EXPECT_TRUE(s.iskeuringsplan());
    EXPECT_TRUE(s.isbasis());
    doc_.locals_.fold_mode = "PROJ";
    EXPECT_FALSE(s.isfixeerd()) << "post-calculation is never fixed";
    EXPECT_TRUE(s.isactiveformnacalculatie());
    // A name is enabled when the active form has a method or a member called that, whatever its
    // case; plakken is neither.
    EXPECT_TRUE(s.isenabled("KEYPRESS"));
    EXPECT_TRUE(s.isenabled("calc"));
    EXPECT_FALSE(s.isenabled("plakken"));

    // The document window is still active here, but without a name in activebestek the questions
    // about the document answer false and the lookup gives null.
    host_.activebestek_.clear();
    EXPECT_FALSE(s.isopenbestek());
    EXPECT_FALSE(s.isreadonly());
    EXPECT_FALSE(s.iskeuringsplan());
    EXPECT_EQ(s.getactivebestek(), nullptr);
}

TEST_F(dispatcher, command_bars_follow_modal_forms_and_the_print_dialog)
{
    _state s(host_);
    host_.forms = {&doc_};
    EXPECT_FALSE(s.isbestekactive());
    EXPECT_EQ(host_.switches, 0) << "nothing to change";

    // The middle value 0 marks a form that is not modal: this dialog switches the bars off by its
    // name alone, while frmZoek below does so by being modal.
    host_.others = {{"FRMAFDRUKRAW", 0, nullptr}};
    EXPECT_TRUE(s.isbestekactive());
    EXPECT_FALSE(host_.toolbars);
    EXPECT_TRUE(s.isbestekactive());
    EXPECT_EQ(host_.switches, 1) << "switched only when the state changes";

    host_.others = {{"frmZoek", 1, nullptr}};
    EXPECT_TRUE(s.isbestekactive());
    host_.others.clear();
    EXPECT_FALSE(s.isbestekactive());
    EXPECT_TRUE(host_.toolbars);
    // One switch off and one on over the whole sequence; going from the print dialog to a modal
    // form causes none, since the bars are already off.
    EXPECT_EQ(host_.switches, 2);

    // The loaded preview, even hidden with a modal form: true, bars untouched.
    host_.others = {{"frmZoek", 1, nullptr}, {"FRMAFDRUKKEN", 0, nullptr}};
    host_.others = {{"FRMAFDRUKKEN", 0, nullptr}, {"frmZoek", 1, nullptr}};
    EXPECT_TRUE(s.isbestekactive());
    EXPECT_TRUE(host_.toolbars);
    EXPECT_EQ(host_.switches, 2);
}

TEST_F(dispatcher, bound_as_gcstatehandler_commands_of_the_menus)
{
    _state s(host_);
    commandbar::bound_commands commands;
    s.bind(commands);
    host_.active = &explorer_;
    // The menu command as goKelm stores it, through the outer table.
    const auto r = commands.run("gcStatehandler.execute2('keypress(147, 2)')");
    // run gives an empty result when it cannot handle a command, so this is checked before the
    // value is taken out.
    ASSERT_TRUE(r);
    EXPECT_EQ(std::get<std::string>(*r), "gedaan");
    EXPECT_EQ(seen_, (std::vector<argument>{147.0, 2.0}));
    EXPECT_EQ(std::get<bool>(*commands.run("gcStatehandler.isReadOnly()")), false);
    // Object and method names ignore case, and the parentheses may be left out when there are no
    // arguments.
    EXPECT_EQ(std::get<bool>(*commands.run("gcstatehandler.isopenbestek")), true);
    // execute2 made the document the active form.
    EXPECT_EQ(std::get<bool>(*commands.run("gcStatehandler.isenabled('calc')")), true);
}

} // namespace
