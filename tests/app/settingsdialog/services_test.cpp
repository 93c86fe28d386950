/*
 * Checks the settings that end up in files or hold secrets: the auto-correct list, the proxy
 * settings and the ini text. The auto-correct tests follow a pair from the entry fields through
 * the list and ok() to the exact bytes on disk, and then back through the reader. The password
 * tests check that a secret is masked on screen, comes back when its mask is left alone, and is
 * kept protected in the store. The dialog tests share the fixture's folders under root_, and
 * failures are expected as messages on prompter_.
 */
#include "dialog_fixture.h"

#include "app/procedures/autocorrect.h"
#include "app/settings/ini_file.h"
#include "app/settingsdialog/ini_text.h"
#include "app/settingsdialog/pages.h"
#include "platform/crypto/protect.h"
#include "platform/files/folders.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using settingsdialog_test::dialog_test;
using settingsdialog_test::only;
using xbase::value;

std::string bytes(const fs::path& p)
{
    // Binary mode keeps CR LF and code page bytes as they are in the file. A file that cannot be
    // opened gives an empty string, just as an empty file does.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class services_test : public dialog_test
{
protected:
    void SetUp() override
    {
        // The base setup comes first because the paths below are built on root_. The
        // user-dirs.dirs file then makes docs_ the documents folder, where the tests look for
        // ZPTarnok/Tarnok.acl.
        dialog_test::SetUp();
        docs_ = root_ / "Documenten";
        fs::create_directories(docs_);
        fs::create_directories(root_ / "config");
        std::ofstream(root_ / "config" / "user-dirs.dirs")
            << "XDG_DOCUMENTS_DIR=\"" << docs_.string() << "\"\n";
    }
    template <class W> W& child(const char* name)
    {
        W* w = dialog_->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    // Types a pair and presses the button.
    void enter(const char* from, const char* to)
    {
        // setText does not emit textEdited, so the signal is sent for both fields; without it the
        // page would not learn of any typing.
        child<QLineEdit>("txtVervangen").setText(from);
        emit child<QLineEdit>("txtVervangen").textEdited(from);
        child<QLineEdit>("txtDoor").setText(to);
        emit child<QLineEdit>("txtDoor").textEdited(to);
        child<QPushButton>("cmdNieuw").click();
    }
    std::vector<std::string> shown()
    {
        // Gives the rows from top to bottom as "from=to", so a comparison checks the sorting as
        // well as the contents.
        std::vector<std::string> out;
        auto& list = child<QTreeWidget>("lstACL");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out.push_back((list.topLevelItem(i)->text(0) + "=" + list.topLevelItem(i)->text(1))
                              .toStdString());
        return out;
    }
    fs::path docs_;
};

TEST_F(services_test, the_auto_correct_file_is_one_cp1252_line_per_pair)
{
    const fs::path file = root_ / "Tarnok.acl";
    // The é must come out as the single byte E9; in UTF-8 it would take two bytes. Lines end in CR
    // LF and carry the "#V#" mark in front.
    ASSERT_TRUE(tarnok::write_autocorrect_file(file, {{"vb", "bijvoorbeeld"}, {"cafe", "café"}}));
    EXPECT_EQ(bytes(file), "#V#vb\tbijvoorbeeld\r\n#V#cafe\tcaf\xe9\r\n");
    EXPECT_EQ(tarnok::read_autocorrect_file(file),
              (tarnok::autocorrect_pairs{{"vb", "bijvoorbeeld"}, {"cafe", "café"}}));

    struct row
    {
        std::string from, to;
        bool refused;
    } rows[] = {
        {"vb", "bijvoorbeeld", false},
        {"a\tb", "c", true},
        {"a", "regel\neen", true},
        {"euro", "€", false},              // in the code page
        {"pijl", "→", true},               // outside it
        {"x", std::string(96, 'y'), true}, // "#V#" + 1 + tab + 96 = 101
        {"x", std::string(95, 'y'), false},
    };
    // A refusal is a message text, and an empty one means the pair is accepted. The longest line
    // that passes is 100 characters: "#V#" is 3, "x" is 1, the tab is 1 and the replacement is 95.
    for (const auto& r : rows)
        EXPECT_EQ(!tarnok::autocorrect_refusal(r.from, r.to).empty(), r.refused) << r.to;

    // A folder that cannot take the file (a file stands in its place).
    std::ofstream(root_ / "geen_map") << "";
    // A plain file used as parent folder makes the write fail whatever rights the user running the
    // test has.
    EXPECT_FALSE(tarnok::write_autocorrect_file(root_ / "geen_map" / "Tarnok.acl", {{"a", "b"}}));
}

TEST_F(services_test, a_lone_act_file_gives_the_list_and_ok_writes_the_acl_read_from_then_on)
{
    std::ofstream(root_ / "Tarnok.act", std::ios::binary)
        << "#V#vb\tbijvoorbeeld\r\n#V#ca\tcirca\r\n";
    // Only the .act file exists at this point, so the pairs must come from there. The list shows
    // them sorted, "ca" before "vb", although the file has them the other way round.
    app_->acl = tarnok::autocorrectie(root_, files::documents_folder());
    open(only(tarnok::make_autocorrectie_page()));
    EXPECT_EQ(shown(), (std::vector<std::string>{"ca=circa", "vb=bijvoorbeeld"}));

    prompter_.answer(ui::button::ok);
    // The trailing blank does not make it a new entry: "vb " is taken as "vb" and refused. "VB" is
    // accepted next, so letter case does count. Capitals sort first, which puts VB above ca.
    enter("vb ", "iets");
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text, "Deze karakterreeks bestaat al.");
    enter("VB", "Voor Beeld");
    // The tab would break the line format of the file, so the pair is refused when entered and not
    // at OK. This answer is for that message.
    prompter_.answer(ui::button::ok);
    enter("tab", "a\tb");
    EXPECT_EQ(prompter_.questions.size(), 2u) << "refused at entry";
    EXPECT_EQ(shown(), (std::vector<std::string>{"VB=Voor Beeld", "ca=circa", "vb=bijvoorbeeld"}));

    auto& list = child<QTreeWidget>("lstACL");
    list.setCurrentItem(list.topLevelItem(1));
    // setCurrentItem does not emit itemClicked. The click is what loads the pair, here "ca", and
    // turns the button from adding into replacing.
    emit list.itemClicked(list.topLevelItem(1), 0);
    EXPECT_EQ(child<QPushButton>("cmdNieuw").text(), "Vervangen");
    child<QLineEdit>("txtDoor").setText("ongeveer");
    emit child<QLineEdit>("txtDoor").textEdited("ongeveer");
    child<QPushButton>("cmdNieuw").click();
    dialog_->ok();

    const fs::path acl = docs_ / "ZPTarnok" / "Tarnok.acl";
    EXPECT_EQ(bytes(acl), "#V#VB\tVoor Beeld\r\n#V#ca\tongeveer\r\n#V#vb\tbijvoorbeeld\r\n");
    // The .act file is still in root_, so reading the same pairs as the running ones shows that
    // the .acl file is now preferred.
    EXPECT_EQ(tarnok::autocorrectie(root_, files::documents_folder()), app_->acl);
    EXPECT_EQ(app_->acl.size(), 3u);

    // Every pair removed: an empty file and no replacement active.
    open(only(tarnok::make_autocorrectie_page()));
    auto& again = child<QTreeWidget>("lstACL");
    // The top row is taken each time, and the loop ends because each press removes one pair.
    while (again.topLevelItemCount() > 0) {
        again.setCurrentItem(again.topLevelItem(0));
        child<QPushButton>("cmdWissen").click();
    }
    dialog_->ok();
    EXPECT_EQ(bytes(acl), "");
    // In memory the emptied list is one blank pair and not a list without pairs, although the file
    // has no bytes at all.
    EXPECT_EQ(app_->acl, (tarnok::autocorrect_pairs{{}}));
}

TEST_F(services_test, a_write_that_fails_is_reported)
{
    app_->acl = {{"vb", "bijvoorbeeld"}};
    std::ofstream(docs_ / "ZPTarnok") << ""; // a file where the folder should be
    open(only(tarnok::make_autocorrectie_page()));
    enter("ca", "circa");
    // The queued answer is for the message at ok(), since entering "ca" asks nothing. One pair was
    // there and one is added, so two remain in use after the failed write.
    prompter_.answer(ui::button::ok);
    dialog_->ok();
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_NE(prompter_.questions[0].text.find("kon niet geschreven worden"), std::string::npos);
    EXPECT_EQ(app_->acl.size(), 2u) << "the new pairs hold for the run all the same";
}

TEST_F(services_test, the_proxy_fields_follow_their_boxes_and_the_password_is_kept_protected)
{
    app_->global->proxy = 0;
    open(only(tarnok::make_internet_page()));
    auto& proxy = child<QCheckBox>("chkProxy");
    auto& automatic = child<QCheckBox>("chkAuto");
    auto& password = child<QLineEdit>("txtproxypassword");
    EXPECT_EQ(password.echoMode(), QLineEdit::Password);
    // The automatic box depends on the proxy box alone. The fields need the proxy box on and the
    // automatic box off, so only the middle row enables them.
    struct row
    {
        bool proxy, automatic, auto_enabled, fields_enabled;
    } rows[] = {
        {false, false, false, false}, {true, false, true, true}, {true, true, true, false}};
    for (const auto& r : rows) {
        proxy.setChecked(r.proxy);
        automatic.setChecked(r.automatic);
        EXPECT_EQ(automatic.isEnabled(), r.auto_enabled);
        EXPECT_EQ(password.isEnabled(), r.fields_enabled);
        EXPECT_EQ(child<QLineEdit>("txtproxyserver").isEnabled(), r.fields_enabled);
    }
    automatic.setChecked(false);
    // The blanks around the address are dropped before it is stored.
    child<QLineEdit>("txtproxyserver").setText(" proxy.example:8080 ");
    password.setText("geheim");
    dialog_->ok();
    EXPECT_EQ(stored("ABCjan", "proxy", "N"), value(1.0));
    EXPECT_EQ(stored("ABCjan", "proxyserver", "C"), value("proxy.example:8080"));
    EXPECT_EQ(stored("ABCjan", "proxypassword", "C"), value("geheim"));
    EXPECT_EQ(stored("ABCjan", "updateviahttp", "L"), value(true));
    // The stored() check above gives the password back in readable form, so the table's own rows
    // are read here to see what is really kept.
    for (const auto& r : raw_rows(store().cdefaulttable())) {
        if (r.key.starts_with("proxypassword")) {
            EXPECT_EQ(r.waardekort.find("geheim"), std::string::npos) << "never stored clear";
        }
    }
}

TEST(ini_password, it_is_masked_in_its_section_only_and_comes_back_unless_edited)
{
    const std::string ini = "[Registratie]\r\nproxyuser=jan\r\nProxyPassword=s3cret\r\n"
                            "[andere]\r\nproxypassword=zichtbaar\r\n";
    // Section and key are matched without regard to case: ProxyPassword under [Registratie] is
    // masked, while the same key under [andere] stays readable.
    const std::string masked = tarnok::mask_ini_password(ini);
    EXPECT_EQ(masked, "[Registratie]\r\nproxyuser=jan\r\nProxyPassword=********\r\n"
                      "[andere]\r\nproxypassword=zichtbaar\r\n");
    // A value that is still the mask gets the old password back, even when lines were added above
    // it or the section is written differently. The third row therefore ends with s3cret and not
    // "anders". A password that was really typed is kept as typed.
    struct row
    {
        std::string edited, written;
    } rows[] = {
        {masked, ini},
        {"; nieuw\r\n" + masked, "; nieuw\r\n" + ini},
        {tarnok::mask_ini_password("[registratie]\nproxypassword=anders\n"),
         "[registratie]\nproxypassword=s3cret\n"},
        {"[registratie]\nproxypassword=nieuw\n", "[registratie]\nproxypassword=nieuw\n"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(tarnok::unmask_ini_password(r.edited, ini), r.written) << r.edited;
    EXPECT_EQ(tarnok::mask_ini_password("[diversen]\ndebug=1\n"), "[diversen]\ndebug=1\n");
}

TEST(ini_password, the_ftp_and_relay_passwords_are_masked_too_and_a_typed_one_is_written_protected)
{
    QTemporaryDir config;
    const char* before = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    // Afterwards that pointer only tells whether the variable existed.
    const std::string kept = before ? before : "";
    ::setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
    const std::string ini =
        "[registratie]\nproxypassword=s3cret\n[sap]\nsap_ftpadres=ftp.example\n"
        "sap_ftpwachtwoord=enc1:oud\n[Mail]\nsmtp_relay=relay.example\n"
        "SMTP_wachtwoord=enc1:ook oud\n";
    const std::string masked = tarnok::mask_ini_password(ini);
    EXPECT_EQ(masked, "[registratie]\nproxypassword=********\n[sap]\nsap_ftpadres=ftp.example\n"
                      "sap_ftpwachtwoord=********\n[Mail]\nsmtp_relay=relay.example\n"
                      "SMTP_wachtwoord=********\n");
    EXPECT_EQ(tarnok::unmask_ini_password(masked, ini), ini);

    // These two passwords are not written as typed, unlike the proxy password in the test above.
    // The written text must hide the new password, and unprotect must give it back.
    for (const char* typed : {"[sap]\nsap_ftpwachtwoord=nieuw wachtwoord\n",
                              "[mail]\nsmtp_wachtwoord=nieuw wachtwoord\n"}) {
        SCOPED_TRACE(typed);
        const std::string written = tarnok::unmask_ini_password(typed, ini);
        EXPECT_EQ(written.find("nieuw wachtwoord"), std::string::npos) << written;
        // Takes the text between the first '=' and the final line break. The first '=' belongs to
        // the key, so one inside the protected value does no harm.
        const std::string value =
            written.substr(written.find('=') + 1, written.rfind('\n') - written.find('=') - 1);
        EXPECT_EQ(crypto::unprotect(value).value_or(""), "nieuw wachtwoord");
    }
    // The environment belongs to the whole process, so the variable is put back for later tests,
    // or removed if it was not set before.
    if (before)
        ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(services_test, the_ini_page_writes_the_file_back_with_its_password_and_tells_so)
{
    const fs::path ini = root_ / "tarnok.ini";
    std::ofstream(ini, std::ios::binary) << "[diversen]\r\ninibewerken=1\r\n[registratie]\r\n"
                                            "proxypassword=s3cret\r\n";
    // The path is set before the page is made, and cleared after ok() because it is kept outside
    // the dialog and would carry over into later tests.
    tarnok::set_rawini_file(ini);
    open(only(tarnok::make_ini_page()));
    ASSERT_NE(dialog_->page("pgIni"), nullptr);
    auto& edit = child<QPlainTextEdit>("edtIni");
    EXPECT_EQ(edit.toPlainText().toStdString().find("s3cret"), std::string::npos);
    edit.setPlainText(edit.toPlainText() + "[log]\ngeenlog=1\n");
    prompter_.answer(ui::button::ok);
    dialog_->ok();
    tarnok::set_rawini_file({});
    // The file started with CR LF but is written with plain line feeds, which is how the text
    // comes out of the editor. The password is back in place of its mask.
    EXPECT_EQ(bytes(ini), "[diversen]\ninibewerken=1\n[registratie]\nproxypassword=s3cret\n"
                          "[log]\ngeenlog=1\n");
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].title, "Ini-instellingen");
}

} // namespace
