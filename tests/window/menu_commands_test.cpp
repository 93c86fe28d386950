// Every command the menus store, run through the dispatcher as a click runs it: with a
// document window open, and again without one.

#include "mail_program.h"
#include "window_fixture.h"

#include "app/commands/command_text.h"
#include "app/commands/state.h"
#include "app/settings/ini_file.h"
#include "app/settingsdialog/register.h"
#include "app/shell/qt_form_host.h"
#include "menus/kelm.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "program/parts/imports.h"
#include "program/parts/plans.h"
#include "program/parts/visi.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <utility>

namespace {

using namespace window_test;

class menu_commands_test : public window_fixture
{
protected:
    void SetUp() override
    {
        window_fixture::SetUp();
        gcStatehandler_ = std::make_unique<tarnok::_state>(
            host_, [this](const tarnok::runtime_error& e) {
                errors_.push_back(std::to_string(e.number()) + " " + e.what());
            });
        tarnok::gcStatehandler = gcStatehandler_.get();
        gcStatehandler_->bind(app_->commands());
        tarnok::kelm_env env;
        env.run = [this](const std::string& c) { app_->commands().run(c); };
        // Without the site-hut switch, so that the Insert menu is there.
        app_->global->iskeet = false;
        env.switches = [] {
            tarnok::kelm_switches s;
            s.stamgegevenswijzigen = true;
            return s;
        };
        menus_ = std::make_unique<tarnok::kelm>(*window_, env);
        tarnok::goKelm = menus_.get();
        tarnok::register_settings_dialog(*app_);
        tarnok::register_imports(*app_);
        tarnok::register_plans(*app_);
        tarnok::register_visi(*app_);
        tarnok::add_document_menus(*app_, *menus_);
        menus_->initmenu();
    }
    void TearDown() override
    {
        window_fixture::TearDown();
        menus_.reset();
        tarnok::gcStatehandler = nullptr;
    }

    // Every item of every pad and toolbar, submenus and popups included, that has a
    // command.
    std::vector<const commandbar::item*> items() const
    {
        std::vector<const commandbar::item*> out;
        std::function<void(const commandbar::item&)> walk = [&](const commandbar::item& i) {
            if (!i.command().empty()) out.push_back(&i);
            for (const auto& sub : i.items())
                walk(*sub);
        };
        for (const auto& p : menus_->bars().pads())
            for (const auto& i : p->items())
                walk(*i);
        for (const auto& t : menus_->bars().toolbars())
            for (const auto& i : t->items())
                walk(*i);
        return out;
    }

    // The method a command reaches: its own name, or the window method of an execute2.
    std::string target_of(const std::string& command) const
    {
        const auto call = commandbar::parse_call(command);
        if (!call) return "unparsed: " + command;
        if (call->name != "gcstatehandler.execute2") return call->name;
        const auto inner = tarnok::parse_command(commandbar::text_argument(call->arguments, 0));
        if (!inner) return "unparsed: " + command;
        return "window." + (inner->member.empty() ? "" : inner->member + ".") + inner->method;
    }

    bool reaches(const std::string& target, const tarnok::frmbestek& w) const
    {
        if (target.rfind("window.", 0) != 0) return app_->commands().bound(target);
        const std::string method = target.substr(7);
        const std::size_t point = method.find('.');
        if (point == std::string::npos) return w.methods().bound(method);
        const tarnok::command_table* member = w.member(method.substr(0, point));
        return member && member->bound(method.substr(point + 1));
    }

    tarnok::qt_form_host host_;
    std::unique_ptr<tarnok::_state> gcStatehandler_;
    std::unique_ptr<tarnok::kelm> menus_;
    std::vector<std::string> errors_;
};

TEST_F(menu_commands_test, every_stored_command_parses_and_reaches_a_method_or_waits_for_one)
{
    const fs::path doc = make_document("menu");
    app_->doform("bestek1", {doc.string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    // The mail items hand their mail to a mail program of the test's own.
    mail_program mails;
    w->mail_launcher = &mails;
    w->mail_save_folder = root_ / "mails";

    // What is not bound yet is exactly what later subsystems bring.
    std::set<std::string> waiting;
    for (const commandbar::item* i : items()) {
        const std::string target = target_of(i->command());
        EXPECT_EQ(target.rfind("unparsed", 0), std::string::npos) << i->name() << ": " << target;
        if (!reaches(target, *w)) waiting.insert(target);
    }
    EXPECT_EQ(waiting, (std::set<std::string>{
                           "index", "oapp.data.repareren",
                           "window.bestek.insertnotawijzigingstekst", "window.calc.invoegenbudget",
                           "window.edit.selectieplakken", "window.scm.kieslettertype"}));

    // Each runs as a click would, the ending and the closing last. The dialogs are
    // cancelled; what waits does nothing.
    std::vector<const commandbar::item*> last, plan_items;
    for (const commandbar::item* i : items()) {
        const std::string target = target_of(i->command());
        if (target == "oapp.destroy" || target == "oapp.releasebestek") {
            last.push_back(i);
            continue;
        }
        // The safety-and-health plan switches the window to its module: after the others.
        if (target == "window.bestek.invoegenvgplan") {
            plan_items.push_back(i);
            continue;
        }
        if (i->command() == "oapp.doform('bestek1', 'new')") continue; // a modal template choice
        if (i->name() == "mnuProgramma") continue;                     // the modal settings dialog
        SCOPED_TRACE(i->name() + ": " + i->command());
        prompts_.questions.clear();
        if (i->name() == "mnuOpenen" || i->name() == "mnuOpslaanAls" ||
            i->name() == "mnuInstellingenExp" || i->name() == "mnuInstellingenImp" ||
            target == "imp_zpcalculatie" || target == "impindexrisico" ||
            target == "window.bestek.insertdocument")
            prompts_.answer_file(std::nullopt);
        // A recent file of the File menu or of the tab bar.
        const bool recent =
            i->name().rfind("mnuRecent", 0) == 0 || i->name().rfind("mnuTabRecent", 0) == 0;
        if (recent) prompts_.answer(ui::button::ok);
        // The plan's generation misses its master tables; fetching the plan documents
        // asks for a document first.
        // The inspection-plan windows miss their master tables.
        if (i->command().find("frmkeuringsplan") != std::string::npos)
            prompts_.answer(ui::button::ok);
        if (target == "window.bestek.invoegenkeuringsplan") {
            if (i->command().find("(3)") != std::string::npos)
                prompts_.answer_file(std::nullopt);
            else
                prompts_.answer(ui::button::ok);
        }
        // The notice's merge explains first: cancelled; the bill of quantities and the
        // drawing ask their file: none.
        if (target == "window.bestek.invoegennota") prompts_.answer(ui::button::cancel);
        if (target == "window.bestek.invoegenravendul" ||
            target == "window.bestek.invoegenrawautocad")
            prompts_.answer_file(std::nullopt);
        // The drawing's write-back asks its link file: none.
        if (target == "exp_rawacad") prompts_.answer_file(std::nullopt);
        // The site-hut take-over asks for the copy: none; its log is closed.
        if (target == "window.admi.invoegenkeetadministratie") prompts_.answer_file(std::nullopt);
        // The framework status asks whether to change it.
        if (target == "window.bestek.raamovereenkomststatus") prompts_.answer(ui::button::no);
        // The tariff list's clean-up asks first: no.
        if (target == "window.calc.tarievenlijstopschonen") prompts_.answer(ui::button::no);
        // Re-pricing every item asks first: no.
        if (target == "window.calc.inschrijfprijzenRefresh") prompts_.answer(ui::button::no);
        // A variation is added on an item of the tender schedule only; on another row the
        // earlier commands left current, its message.
        if (target == "window.admi.addbestekswijziging") {
            xbase::table& t = app_->session().get(w->name());
            if (w->window_locals().fold_all != 3 ||
                text::alltrim(t.get("bestekdeel").as_string()) != "23" ||
                text::alltrim(t.get("indicatief").as_string()).empty())
                prompts_.answer(ui::button::ok);
        }
        // The offer letter's form: no template folder is set, so its message instead.
        if (i->name() == "mnuWord") prompts_.answer(ui::button::ok);
        w->set_ischanged(true);
        // The repair's options, the properties, the renumbering, the header-lines, the
        // tariff-raise, the indexing, the final-total, the calculation-set and the
        // item-number dialogs and the contract-sum overview are cancelled as they open.
        QTimer cancel;
        QObject::connect(&cancel, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        if (target == "window.eigenschappen" || target == "window.bestek.herbouwen" ||
            target == "frmhernummeren" || target == "frmkopregels" || target == "frmlettertype" ||
            target == "window.calc.addopslagelement" || target == "window.calc.openformule" ||
            target == "window.calc.indexerentarieven" ||
            target == "window.calc.IndexerenInschrijfprijzen" ||
            target == "window.calc.bewerkeindprijs" || target == "frmaannemingssom" ||
            target == "window.bestek.addbestekspost" || target == "window.bestek.addbepaling" ||
            target == "window.admi.addbestekswijziging" || target == "frmvoetregelsadmi" ||
            target == "window.admi.invoegenkeetadministratie" ||
            target == "frmondertekeningadmi" || target.rfind("window.admi.invullen", 0) == 0 ||
            i->command().find("keypress(146") != std::string::npos ||
            // The administration module opens its properties while they are incomplete.
            i->command().find("mychangefoldmode('ADMI')") != std::string::npos ||
            i->command().find("frmaanpassencalcset") != std::string::npos ||
            i->command().find("frmimporteermisset") != std::string::npos ||
            i->command().find("mapizsx") != std::string::npos)
            cancel.start(10);
        // Without the spelling control the check says so; the empty document's exchange
        // file is refused with the writer's list of problems.
        if (target == "window.spelling" || i->command().find("mapirsx") != std::string::npos)
            prompts_.answer(ui::button::ok);
        // Fixing and replacing the tender form ask first, the tender prices and the
        // reference budget ask for their file: no, and none.
        const bool asks_first = target == "window.calc.fixeren" ||
                                target == "window.calc.invoegeninschrijvingsbiljet" ||
                                target == "window.calc.invoegeninschrijfstaat" ||
                                target == "window.calc.invoegenreferentiebegroting";
        if (i->name() == "mnuToevoegen" || i->name() == "mnuVerwijderen" ||
            i->name() == "mnuVerwijderenAdmi" ||
            i->command().find("copy('X')") != std::string::npos || asks_first) {
            // Adding, deleting and cutting may ask first: no.
            ui::scripted_prompter refuse;
            for (int n = 0; n < 3; ++n)
                refuse.answer(ui::button::no);
            refuse.answer_file(std::nullopt);
            const ui::scoped_prompter use(refuse);
            // The inserted tender form leaves the caret on it: the later commands find it
            // where it was.
            const xbase::position_guard keep(app_->session().get(w->name()));
            app_->commands().run(i->command());
            continue;
        }
        app_->commands().run(i->command());
        cancel.stop();
        if (recent) {
            // The document is open already: said, and no second window.
            ASSERT_EQ(prompts_.questions.size(), 1u);
            EXPECT_NE(prompts_.questions[0].text.find("Dit bestand is al geopend."),
                      std::string::npos);
        } else if (i->name() == "mnuOpslaan") {
            EXPECT_FALSE(w->ischanged());
        } else if (target == "window.admi.invoegenkeetadministratie") {
            ASSERT_FALSE(prompts_.file_requests.empty());
            EXPECT_EQ(prompts_.file_requests.back().title,
                      "Kies een besteksbestand (administratie)");
        } else if (target == "window.bestek.raamovereenkomststatus") {
            ASSERT_EQ(prompts_.questions.size(), 1u);
            EXPECT_EQ(prompts_.questions[0].text,
                      "Moet deze raamovereemkomst definitief gemaakt worden?");
        } else if (!reaches(target, *w)) {
            EXPECT_TRUE(w->ischanged());
            EXPECT_TRUE(prompts_.questions.empty());
        }
        EXPECT_EQ(active(), w);
    }
    // The first generates the plan; once it is there, renewing it or fetching its
    // documents asks first: No.
    for (const commandbar::item* i : plan_items) {
        SCOPED_TRACE(i->name() + ": " + i->command());
        prompts_.questions.clear();
        if (w->window_locals().isvgplan) prompts_.answer(ui::button::no);
        app_->commands().run(i->command());
        EXPECT_TRUE(w->window_locals().isvgplan);
        EXPECT_EQ(w->window_locals().fold_mode, "VGPL");
    }
    EXPECT_TRUE(errors_.empty()) << testing::PrintToString(errors_);
    w->set_ischanged(false);
    for (const commandbar::item* i : last) {
        if (i->name() != "mnuSluiten") continue;
        app_->commands().run(i->command());
        EXPECT_EQ(active(), nullptr);
    }

    // Without a document window the window commands do nothing and ask nothing.
    prompts_.questions.clear();
    for (const commandbar::item* i : items()) {
        if (target_of(i->command()).rfind("window.", 0) == 0) {
            EXPECT_TRUE(app_->commands().run(i->command()).has_value()) << i->name();
        }
    }
    EXPECT_TRUE(prompts_.questions.empty());
    EXPECT_TRUE(errors_.empty()) << testing::PrintToString(errors_);
}

TEST_F(menu_commands_test, the_raw_2010_import_is_an_item_only_with_debug)
{
    const fs::path ini = root_ / "tarnok.ini";
    for (bool debug : {false, true}) {
        std::ofstream(ini) << "[diversen]\ndebug=" << (debug ? 1 : 0) << "\n";
        tarnok::set_rawini_file(ini);
        app_->global->iscalc = false; // the calculation module plays no part
        tarnok::kelm_env env;
        tarnok::kelm k(*window_, env);
        tarnok::add_document_menus(*app_, k);
        k.initmenu();
        const commandbar::item* imports = k.omenupad(10)->find("mnuImporteren");
        ASSERT_NE(imports, nullptr);
        const commandbar::item* raw = imports->find("mnuImpRaw2010");
        ASSERT_EQ(raw != nullptr, debug);
        if (!raw) continue;
        EXPECT_EQ(raw->caption(), "RAW-catalogus 2010...");
        EXPECT_TRUE(raw->begin_group());
        EXPECT_TRUE(app_->commands().bound(target_of(raw->command())));
    }
    tarnok::set_rawini_file({});
}

// The menus are built before the data folder's tables are opened; a folder without a
// catalogue offers no bestek functions, one with the sample's catalogue does.
TEST_F(menu_commands_test, the_bestek_functions_follow_the_catalogue_of_the_data_folder)
{
    const fs::path bare = root_ / "zonder catalogus";
    fs::create_directories(bare);
    for (const bool catalogue : {false, true}) {
        files::set_data_folder(catalogue ? fs::path(SAMPLE_DATA_DIR) : bare);
        tarnok::kelm_env env;
        tarnok::kelm k(*window_, env);
        tarnok::add_document_menus(*app_, k);
        k.initmenu();
        // "Invoegen" and "Beeld".
        for (const auto& [pad, name] : {std::pair{4, "mnu10"}, std::pair{4, "mnu21"},
                                        std::pair{3, "mnuB"}, std::pair{3, "mnuDeficodes"}})
            EXPECT_EQ(k.omenupad(pad)->find(name) != nullptr, catalogue) << name;
    }
}

TEST_F(menu_commands_test, the_raw_2010_import_asks_its_folder_through_the_program_s_dialog)
{
    const std::string command = "imp_raw2010";
    const fs::path catalogue = root_ / "RAW 2010";
    fs::create_directories(catalogue);
    std::ofstream(catalogue / "cat_71.xml") << "geen xml";
    struct row
    {
        const char* why;
        std::optional<ui::file_choice> answer;
        bool converted;
    };
    const row rows[] = {
        {"cancelled: nothing converted", std::nullopt, false},
        {"a folder chosen: its catalogue converted", ui::file_choice{catalogue.string()}, true},
    };
    for (auto& r : rows) {
        prompts_.file_requests.clear();
        prompts_.questions.clear();
        fs::remove(temp_ / "tempcat.dbf");
        prompts_.answer_file(r.answer);
        if (r.converted) prompts_.answer(ui::button::ok); // the file that does not parse
        app_->commands().run(command);
        ASSERT_EQ(prompts_.file_requests.size(), 1u) << r.why;
        const ui::file_request& asked = prompts_.file_requests.front();
        EXPECT_EQ(asked.mode, ui::file_request::kind::folder) << r.why;
        EXPECT_EQ(asked.title, "RAW-catalogus") << r.why;
        EXPECT_EQ(asked.text, "Selecteer de map met de RAW-catalogus 2010") << r.why;
        EXPECT_EQ(fs::path(asked.folder), fs::current_path()) << r.why;
        EXPECT_EQ(fs::exists(temp_ / "tempcat.dbf"), r.converted) << r.why;
        ASSERT_EQ(prompts_.questions.size(), r.converted ? 1u : 0u) << r.why;
        if (r.converted) {
            EXPECT_NE(prompts_.questions.front().text.find("cat_71.xml"), std::string::npos);
        }
    }
}

} // namespace
