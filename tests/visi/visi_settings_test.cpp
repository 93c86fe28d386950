/*
 * Opens the VISI page of the settings dialog on a real client and a loopback store, and checks
 * what the page shows, asks and writes. A test first seeds the stored settings, then installs a
 * client that reads those same settings, and then opens the dialog; this order matters because
 * page and client start from what is stored. Edits are judged by the settings after the dialog's
 * ok() or after its button is clicked. Questions go to a scripted prompter and log-in requests to
 * a callback, so no test waits for a person.
 */
#include "../app/settingsdialog/dialog_fixture.h"
#include "app/settingsdialog/pages.h"
#include "loopback_service.h"
#include "platform/text/strings.h"
#include "visi/forms/visi_shell.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Both projects belong to jan and come back in this order, so index 1 of the project list is P2,
// "Riool Zuid".
const char* const store_xml = R"(<store>
  <user name="jan" password="geheim"/>
  <project id="P1" name="Wegen Noord" users="jan"/>
  <project id="P2" name="Riool Zuid" users="jan"/>
</store>)";

const char* const restart_text =
    "Het programma moet opnieuw opgestart worden om de wijzigingen door te voeren";

// The page "Z&P VISI" of the settings dialog with the client of `oapp.visi` on the stand-in
// store; the log-in and project stored for ABCjan.
class visi_settings_page : public settingsdialog_test::dialog_test
{
protected:
    // Builds a new client on the given address and puts it in the application, replacing the one
    // of an earlier round. Settings are read from and written to the application's own store, so a
    // change made by the client is visible to the page and to the checks.
    void install(const std::string& url)
    {
        tarnok::visi_env e;
        // The address is captured by value, because the callback lives longer than the argument.
        // Every other key is answered with "1".
        e.ini = [url](const std::string& key) { return key == "url" ? url : std::string("1"); };
        e.setting = [this](const std::string& key) { return app_->settings->text(key); };
        e.store_setting = [this](const std::string& key, const std::string& value) {
            app_->settings->setdefaultvalue(key, xbase::value(value));
        };
        e.temp_folder = temp_.path().toStdString();
        e.session = &app_->session();
        // Takes the place of the log-in window: it notes the caption and returns name and password
        // joined by a bar.
        e.log_in = [this](const std::string&, const std::string&, const std::string& caption) {
            asked.push_back(caption);
            return std::string("jan|geheim");
        };
        app_->visi = std::make_unique<tarnok::visi_shell>(std::move(e));
    }
    // Seeds the four settings the page starts from. The password is fixed, and any non-empty
    // project id gets the name "Wegen Noord", so only "P1" gives a matching pair; an empty id
    // stands for no project chosen.
    void stored_login(const std::string& name, const std::string& project)
    {
        // The first entry spells out std::pair so that the loop knows the element type; the braced
        // entries after it are converted to that type.
        for (const auto& [key, value] :
             {std::pair{"visiinlogname", name},
              {"visipassword", std::string("geheim")},
              {"visiprojectid", project},
              {"visiprojectnaam", project.empty() ? "" : "Wegen Noord"}})
            app_->settings->setdefaultvalue(key, xbase::value(value));
    }
    // Finds a widget by object name within the open dialog, so open() must have run. The reference
    // ends with that dialog.
    template <class T> T& child(const char* name)
    {
        T* w = dialog_->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    // Trailing blanks are cut before a comparison, leading ones are kept, so a name stored with a
    // blank in front would still show up as a difference.
    std::string setting(const char* key) { return text::rtrim(app_->settings->text(key)); }
    // Valid only after install(), which puts in the visi_shell this cast relies on. A later
    // install() replaces the client, so the reference should not be kept across rounds.
    tarnok::visi& client() { return static_cast<tarnok::visi_shell&>(*app_->visi).client(); }

    visi_test::visi_store store{store_xml};
    QTemporaryDir temp_;
    // The captions of the log-in requests in order; empty means that no log-in was asked.
    std::vector<std::string> asked;
};

// What counts is whether a name is present before and after, not whether something changed. From
// "jan" to "" and from "" to " piet " need a restart; a new password with the same name does not.
TEST_F(visi_settings_page, a_restart_is_asked_only_when_a_name_comes_or_goes)
{
    const struct
    {
        const char* why;
        std::string stored_name, typed_name, typed_password;
        bool restart;
    } cases[] = {
        {"untouched", "jan", "jan", "geheim", false},
        {"only the password", "jan", "jan", "nieuw", false},
        {"the name emptied", "jan", "", "geheim", true},
        {"a name added", "", " piet ", "p", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        stored_login(c.stored_name, "P1");
        install(store.url());
        prompter_.questions.clear();
        open(settingsdialog_test::only(tarnok::make_visi_page()));
        EXPECT_EQ(child<QLineEdit>("txtNaam").text().toStdString(), c.stored_name);
        EXPECT_EQ(child<QLineEdit>("txtWachtwoord").echoMode(), QLineEdit::Password);
        EXPECT_EQ(child<QLabel>("lblProject").text(), "Wegen Noord");
        EXPECT_EQ(child<QPushButton>("cmdInstellen").text(), "Ander Visi-project kiezen");
        child<QLineEdit>("txtNaam").setText(QString::fromStdString(c.typed_name));
        child<QLineEdit>("txtWachtwoord").setText(QString::fromStdString(c.typed_password));
        // Queued before ok(), because the question is asked while that call runs.
        if (c.restart) prompter_.answer(ui::button::ok);
        dialog_->ok();
        // The name is stored without surrounding blanks, so " piet " becomes "piet"; the password
        // is stored as typed.
        EXPECT_EQ(setting("visiinlogname"), text::alltrim(c.typed_name));
        EXPECT_EQ(setting("visipassword"), c.typed_password);
        EXPECT_EQ(setting("visiprojectid"), "P1");
        // The running client has the new name at once, also in the rounds that ask for a restart.
        EXPECT_EQ(client().inlogname, text::alltrim(c.typed_name));
        ASSERT_EQ(prompter_.questions.size(), c.restart ? 1u : 0u);
        if (c.restart) {
            EXPECT_EQ(prompter_.questions[0].text, restart_text);
            EXPECT_EQ(prompter_.questions[0].title, "Instellingen opslaan");
        }
        // The dialog goes before the next round's install() replaces the client it was opened on.
        dialog_.reset();
    }
}

// The first half picks another project and stores it; the second opens the list again and leaves
// it alone. Together they show that only an actual pick overwrites the stored project.
TEST_F(visi_settings_page, the_button_lists_the_projects_and_a_pick_is_stored)
{
    stored_login("jan", "P1");
    install(store.url());
    open(settingsdialog_test::only(tarnok::make_visi_page()));
    auto& list = child<QComboBox>("cboProject");
    // isVisibleTo() tells whether the widget would show along with the dialog, so the answer does
    // not depend on the dialog being on screen.
    EXPECT_FALSE(list.isVisibleTo(dialog_.get()));
    child<QPushButton>("cmdInstellen").click();
    ASSERT_TRUE(list.isVisibleTo(dialog_.get()));
    EXPECT_FALSE(child<QLabel>("lblProject").isVisibleTo(dialog_.get()));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemText(1), "Riool Zuid");
    EXPECT_EQ(list.currentIndex(), -1) << "a stored project leaves the list unpicked";
    EXPECT_TRUE(asked.empty()) << "the typed log-in is used";
    // The pick alone is not checked as stored; the id and the name are read after ok().
    list.setCurrentIndex(1);
    dialog_->ok();
    EXPECT_EQ(setting("visiprojectid"), "P2");
    EXPECT_EQ(setting("visiprojectnaam"), "Riool Zuid");
    dialog_.reset();

    // Opened anew, the page starts from P2. Index -1 must mean "keep", otherwise ok() would clear
    // the project or fall back to another one.
    open(settingsdialog_test::only(tarnok::make_visi_page()));
    child<QPushButton>("cmdInstellen").click();
    dialog_->ok();
    EXPECT_EQ(setting("visiprojectid"), "P2") << "an unpicked list keeps the project";
    // Changing the project in the first half asked nothing either: the restart question belongs to
    // the name alone.
    EXPECT_TRUE(prompter_.questions.empty());
}

// Each case fails one step further along: no address, no answer at the address, a refused
// password, and a log-in that works but a project list that does not. Each has its own message
// under the same title.
TEST_F(visi_settings_page, errors_are_told_and_change_nothing)
{
    const struct
    {
        const char* why;
        std::string url, password, error;
    } cases[] = {
        {"no server address", "", "geheim", "Visi-url is niet ingesteld."},
        {"no store there", "http://127.0.0.1:1/wsdl", "geheim",
         "De Visi-installatie is niet gevonden."},
        {"a refused log-in", store.url(), "fout", "Onbekende gebruiker of wachtwoord."},
        {"a broken project list", store.url("/wsdl-broken"), "geheim",
         "Aanroep projectenlijst mislukt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        stored_login("jan", "P1");
        install(c.url);
        prompter_.questions.clear();
        open(settingsdialog_test::only(tarnok::make_visi_page()));
        // Typed but not confirmed with ok(). The attempt uses the typed password, while the stored
        // one must still be "geheim" at the end of the round.
        child<QLineEdit>("txtWachtwoord").setText(QString::fromStdString(c.password));
        prompter_.answer(ui::button::ok);
        child<QPushButton>("cmdInstellen").click();
        // Exactly one message: a failure at one step must not lead to further errors from the
        // steps after it.
        ASSERT_EQ(prompter_.questions.size(), 1u);
        EXPECT_EQ(prompter_.questions[0].text, c.error);
        EXPECT_EQ(prompter_.questions[0].title, "Z&P Visi");
        EXPECT_FALSE(child<QComboBox>("cboProject").isVisibleTo(dialog_.get()));
        EXPECT_EQ(setting("visipassword"), "geheim") << "nothing stored";
        dialog_.reset();
    }
}

// Without a stored project the label and the button have other texts. With the password field
// empty the page cannot use the typed log-in, so it goes through the log_in callback and then
// fills the list.
TEST_F(visi_settings_page, an_empty_password_asks_the_log_in_and_stores_it)
{
    stored_login("jan", "");
    install(store.url());
    open(settingsdialog_test::only(tarnok::make_visi_page()));
    EXPECT_EQ(child<QLabel>("lblProject").text(), "<nog niet geselecteerd>");
    EXPECT_EQ(child<QPushButton>("cmdInstellen").text(), "Visi-project selecteren");
    child<QLineEdit>("txtWachtwoord").clear();
    child<QPushButton>("cmdInstellen").click();
    // Comparing the whole vector checks the caption and also that the log-in was asked just once.
    EXPECT_EQ(asked, (std::vector<std::string>{"Visi inloggen"}));
    EXPECT_EQ(setting("visipassword"), "geheim") << "a log-in made there is stored at once";
    // The projects follow from the same click; the user does not have to press the button again
    // after logging in.
    EXPECT_EQ(child<QComboBox>("cboProject").count(), 2);
}

} // namespace
