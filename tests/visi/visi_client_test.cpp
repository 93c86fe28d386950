/*
 * Runs the VISI client against a loopback project store, with the program around it replaced by
 * recorders. A fixture builds the environment through which the client reads settings, asks for a
 * log-in and opens documents, and Init must come before the other calls. The first tests cover
 * start, log-in, project list and fetching a document; results are read from the client's `fout`,
 * `waarschuwing` and `bestandsnaam`. The later ones store a document, with a double for the
 * message editor that reports back through the client's `annuleren` and `transnr`.
 */
#include "visi/visi.h"

#include "loopback_service.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tarnok::visi;

// Base64 of "een", "drie" and so on, as the store keeps the files.
const char* const store_xml = R"(<store>
  <user name="jan" password="geheim"/>
  <user name="piet" password="p"/>
  <project id="P1" name="Wegen Noord" users="jan">
    <transaction id="T1" name="Bestek Noord" type="trBestand">
      <message messnr="1" name="Eerste"><file name="oud.BST" base64="ZWVu"/></message>
      <message messnr="2" name="Tekening"><file name="tekening.pdf" base64="cGRm"/></message>
      <message messnr="10" name="Derde"><file name="nieuw.rsx" base64="ZHJpZQ=="/></message>
    </transaction>
    <transaction id="T2" name="Alleen tekening" type="trBestand">
      <message messnr="3"><file name="tekening.pdf" base64="cGRm"/></message>
    </transaction>
    <transaction id="T3" name="Mappen" type="trBestand">
      <message messnr="4"><file name="../x.bst" base64="eA=="/></message>
      <message messnr="5"><file name="a\b.bst" base64="Yg=="/></message>
      <message messnr="6"><file name="kapot.bst" base64="!!!"/></message>
      <message messnr="7"><file name="map/.." base64="eA=="/></message>
    </transaction>
    <transaction id="T4" name="Soorten" type="trBestand">
      <message messnr="21"><file name="a.Bst" base64="YQ=="/></message>
      <message messnr="22"><file name="a.RSU" base64="YQ=="/></message>
      <message messnr="23"><file name="a.zsu" base64="YQ=="/></message>
      <message messnr="24"><file name="a.NSU" base64="YQ=="/></message>
      <message messnr="25"><file name="a.Rsx" base64="YQ=="/></message>
      <message messnr="26"><file name="a.nsx" base64="YQ=="/></message>
      <message messnr="27"><file name="a.ZSX" base64="YQ=="/></message>
      <message messnr="28"><file name="a.xls" base64="YQ=="/></message>
    </transaction>
  </project>
  <project id="P2" name="Riool &amp; Zuid" users="jan"/>
  <project id="P3" name="Niet van jan" users="piet"/>
</store>)";

// Each test has its own server, folder, session and settings, so logs and stored values never mix
// between tests. The callbacks made by env() point into the fixture, so a client must not outlive
// it.
class visi_client : public ::testing::Test
{
protected:
    tarnok::visi_env env(const std::string& url)
    {
        tarnok::visi_env e;
        // The address comes from the argument, so one test can make clients for different
        // addresses. A key that is not in `ini` reads as empty.
        e.ini = [this, url](const std::string& key) -> std::string {
            if (key == "url") return url;
            return ini.count(key) ? ini.at(key) : std::string();
        };
        e.setting = [this](const std::string& key) {
            return settings.count(key) ? settings.at(key) : std::string();
        };
        // The value is put back into `settings`, so a later read finds it, and also noted in
        // `stored`, which keeps the order and number of writes.
        e.store_setting = [this](const std::string& key, const std::string& value) {
            settings[key] = value;
            stored.push_back(key + "=" + value);
        };
        // The dialog's double answers with `login_answer`: empty for a cancelled dialog, otherwise
        // name and password with a | between them.
        e.log_in = [this](const std::string& n, const std::string& p, const std::string& c) {
            logins.push_back(n + "/" + p + "/" + c);
            return login_answer;
        };
        e.temp_folder = temp.path().toStdString();
        e.session = &session;
        // The client gets the window's own settings and marks them, so tests read the outcome from
        // `window_locals`.
        e.open_document = [this](const std::string& path) -> tarnok::bestekinstellingen* {
            opened.push_back(path);
            return &window_locals;
        };
        return e;
    }
    std::string content(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A client logged in to project P1.
    visi ready()
    {
        // A complete stored log-in, so initproject opens P1 without a dialog. Tests that start
        // here replace whatever settings they had.
        settings = {{"visiinlogname", "jan"}, {"visipassword", "geheim"}, {"visiprojectid", "P1"}};
        visi v(env(store.url()));
        v.Init();
        v.initproject();
        EXPECT_EQ(v.fout, "");
        return v;
    }

    visi_test::visi_store store{store_xml};
    QTemporaryDir temp;
    xbase::session session;
    std::map<std::string, std::string> ini{{"tarnokproject", "1"}, {"visiplugin", "1"}};
    std::map<std::string, std::string> settings;
    std::vector<std::string> stored, logins, opened;
    std::string login_answer;
    tarnok::bestekinstellingen window_locals;
};

TEST_F(visi_client, the_start_decides_the_state)
{
    // Only the last case has an address that answers, a log-in name and a project, and only there
    // do both flags go up. "no log-in" and "no project" reach the service, so initvisi has no
    // complaint while the flags stay down.
    const struct
    {
        const char* state;
        std::string url;
        std::map<std::string, std::string> settings;
        bool flags;
        std::string initvisi;
    } cases[] = {
        {"off", "", {}, false, "Visi-url is niet ingesteld."},
        {"component missing",
         "http://127.0.0.1:1/wsdl",
         {},
         false,
         "De Visi-installatie is niet gevonden."},
        {"no log-in", store.url(), {{"visiprojectid", "P1"}}, false, ""},
        {"no project", store.url(), {{"visiinlogname", "jan"}}, false, ""},
        {"ready", store.url(), {{"visiinlogname", "jan  "}, {"visiprojectid", "P1"}}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        settings = c.settings;
        visi v(env(c.url));
        v.Init();
        EXPECT_EQ(v.tarnokproject, c.flags);
        EXPECT_EQ(v.vizodovazo, c.flags);
        EXPECT_EQ(v.initvisi(), c.initvisi);
        // An address that is not set is no error of this kind; only a component that cannot be
        // reached raises `visierror`.
        EXPECT_EQ(v.visierror, c.initvisi == "De Visi-installatie is niet gevonden.");
        if (c.flags) {
            EXPECT_EQ(v.inlogname, "jan") << "trailing blanks removed";
        }
    }
}

TEST_F(visi_client, the_programs_request_options_carry_the_connection)
{
    // Through a proxy that refuses every connection the store cannot be reached; the same
    // client without it reaches the store.
    settings = {{"visiinlogname", "jan"}, {"visiprojectid", "P1"}};
    int asked = 0;
    // Captured by reference, so changing it later changes what the callback returns for every
    // client made from `e`.
    bool through_proxy = true;
    tarnok::visi_env e = env(store.url());
    e.request_options = [&] {
        ++asked;
        net::options o;
        // Nothing is expected to accept connections on this port, so a request that goes through
        // the proxy fails even though the store itself is up.
        if (through_proxy) o.via = net::proxy{"127.0.0.1:1", "", ""};
        return o;
    };
    {
        visi v(e);
        v.Init();
        EXPECT_EQ(v.initvisi(), "De Visi-installatie is niet gevonden.");
    }
    // Shows that the failure came with the options being asked for. The second client, which
    // differs only in having no proxy, then has to succeed.
    EXPECT_GT(asked, 0);
    through_proxy = false;
    visi v(e);
    v.Init();
    EXPECT_EQ(v.initvisi(), "");
}

TEST_F(visi_client, a_stored_log_in_is_used_and_a_missing_one_is_asked_and_stored)
{
    // The name is known to the store but the password is wrong, so the refusal has to come from
    // the server.
    settings = {{"visiinlogname", "jan"}, {"visipassword", "fout"}, {"visiprojectid", "P1"}};
    visi v(env(store.url()));
    v.Init();
    v.initnoproject();
    EXPECT_EQ(v.fout, "Onbekende gebruiker of wachtwoord.") << "the server's text";
    EXPECT_TRUE(logins.empty()) << "no dialog for a stored log-in";
    EXPECT_TRUE(stored.empty());

    // With the password gone the stored log-in is incomplete and the dialog comes into play. The
    // name stays, which is why the dialog is later given "jan" and an empty password.
    v.password.clear();
    login_answer = "";
    v.initnoproject();
    EXPECT_EQ(v.fout, "Inloggegevens zijn niet ingevoerd.") << "cancelled";
    // Only the separator: the dialog was confirmed with both fields empty, which ends like a
    // cancelled one.
    login_answer = "|";
    v.initnoproject();
    EXPECT_EQ(v.fout, "Inloggegevens zijn niet ingevoerd.") << "nothing typed";
    login_answer = "jan|geheim";
    v.initproject();
    EXPECT_EQ(v.fout, "");
    EXPECT_EQ(logins.back(), "jan//Visi inloggen");
    // Exactly four writes in total, so the refused, cancelled and empty attempts before this one
    // stored nothing.
    EXPECT_EQ(stored, (std::vector<std::string>{"visiinlogname=jan", "visipassword=geheim",
                                                "visiprojectid=P1", "visiprojectnaam="}));
    EXPECT_EQ(store.log().find("wachtwoord"), std::string::npos) << "no password in the log";
}

TEST_F(visi_client, the_project_list_fills_visiproj)
{
    visi v = ready();
    v.projectenlijst();
    ASSERT_EQ(v.fout, "");
    // The list arrives as a table in the session. P3 belongs to another user and is left out, and
    // "&amp;" of the store's XML has become a plain &.
    xbase::table& t = session.get("visiproj");
    std::vector<std::string> rows;
    for (t.go_top(); !t.eof(); t.skip())
        rows.push_back(text::rtrim(t.get("id").as_string()) + " " +
                       text::rtrim(t.get("naam").as_string()));
    EXPECT_EQ(rows, (std::vector<std::string>{"P1 Wegen Noord", "P2 Riool & Zuid"}));
    EXPECT_EQ(t.field(0).width, 250);

    // P3 does exist in the store, but not for jan, and the client reports it as if there were no
    // such project.
    v.projectopenen("P3");
    EXPECT_EQ(v.fout, "Dit project bestaat niet.");

    settings = {{"visiinlogname", "jan"}, {"visipassword", "geheim"}, {"visiprojectid", "P1"}};
    // At this address logging in and opening the project still work and only the call for the list
    // fails, so the error below is about that call alone.
    visi broken(env(store.url("/wsdl-broken")));
    broken.Init();
    broken.initproject();
    ASSERT_EQ(broken.fout, "");
    broken.projectenlijst();
    EXPECT_EQ(broken.fout, "Aanroep projectenlijst mislukt.");
    // The two rows of the first list are gone, so a failed call does not leave old projects to
    // choose from.
    EXPECT_EQ(session.get("visiproj").reccount(), 0) << "made again, empty";
}

TEST_F(visi_client, the_document_file_of_a_transaction_is_fetched_by_its_name_part)
{
    visi v = ready();
    const std::string older =
        "Waarschuwing: Dit bestand is niet de meest recente versie van dit bestek.";
    // An empty message number asks for the newest document file. In T1 that is message 10, while
    // message 2 holds only a drawing and does not count. A number that is given fetches that
    // message's file, with the warning when a later message has a document file too: message 4 of
    // T3 is followed by message 5, for example.
    const struct
    {
        const char* why;
        const char* transaction;
        const char* message;
        std::string fout, name, content, warning;
    } cases[] = {
        {"the newest document file", "T1", "", "", "nieuw.rsx", "drie", ""},
        {"an older one is fetched with a warning", "T1", "1", "", "oud.BST", "een", older},
        {"a message without a document file", "T1", "2", "Er is geen bestek aangetroffen.", "", "",
         ""},
        {"no document file at all", "T2", "", "Er is geen bestek aangetroffen.", "", "", ""},
        {"an unknown transaction", "T9", "", "Er is geen bestek aangetroffen.", "", "", ""},
        {"a folder part going up", "T3", "4", "", "x.bst", "x", older},
        {"a Windows folder part", "T3", "5", "", "b.bst", "b", older},
        {"bad Base64", "T3", "6", "Aanroep bijlageophalen mislukt.", "", "", ""},
        {"a name that is no file", "T3", "7", "Er is geen bestek aangetroffen.", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // One client serves all cases, so each also shows that the name, warning and error of the
        // previous one are gone.
        v.transnr = c.transaction;
        v.messnr = c.message;
        v.bestandophalen();
        EXPECT_EQ(v.fout, c.fout);
        EXPECT_EQ(v.waarschuwing, c.warning);
        if (c.name.empty()) {
            EXPECT_EQ(v.bestandsnaam, "");
            continue;
        }
        // Only the last part of the stored name is used: "../x.bst" becomes "x.bst" in the
        // temporary folder. In "a\b.bst" the backslash has to count as a separator too, though on
        // Linux it is an ordinary character in a file name.
        EXPECT_EQ(v.bestandsnaam, (fs::path(temp.path().toStdString()) / c.name).string());
        EXPECT_EQ(content(v.bestandsnaam), c.content);
    }
    // This is where "../x.bst" would have landed if the name had been joined to the folder as it
    // stands.
    EXPECT_FALSE(fs::exists(fs::path(temp.path().toStdString()).parent_path() / "x.bst"));
    EXPECT_FALSE(fs::exists(fs::path(temp.path().toStdString()) / "kapot.bst"))
        << "nothing written for bad Base64";

    v.transnr = "T4";
    // Messages 21 to 27 carry the seven extensions that count as a document, in mixed case.
    // Message 28 is an .xls file and must be turned down.
    for (int m = 21; m <= 28; ++m) {
        v.messnr = std::to_string(m);
        v.bestandophalen();
        EXPECT_EQ(v.fout, m == 28 ? "Er is geen bestek aangetroffen." : "") << m;
    }
}

TEST_F(visi_client, an_opened_file_marks_its_window_with_the_transaction)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    visi v = ready();
    // No message number is set, so the newest file is opened and no question is asked.
    v.transnr = "T1";
    v.openbestand();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(fs::path(opened[0]).filename(), "nieuw.rsx");
    EXPECT_EQ(window_locals.transnr, "T1");
    EXPECT_FALSE(window_locals.oudeversie);

    v.messnr = "1";
    // Message 1 is older than message 10, so the client asks first. After "no" the file is not
    // handed to open_document and the count stays at one.
    prompter.answer(ui::button::no);
    v.openbestand();
    EXPECT_EQ(opened.size(), 1u) << "the older file refused";
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].title, "Bestand openen");
    EXPECT_EQ(prompter.questions[0].text,
              "Waarschuwing: Dit bestand is niet de meest recente versie van dit bestek.\r\nMoet "
              "dit bestand toch geopend worden?");
    prompter.answer(ui::button::yes);
    v.openbestand();
    ASSERT_EQ(opened.size(), 2u);
    // The mark on the window lets a later save warn that this is not the newest version.
    EXPECT_TRUE(window_locals.oudeversie);

    v.transnr = "T2";
    v.messnr.clear();
    // Here the prompter only has to confirm a message: T2 has no document file, so there is
    // nothing to decide.
    prompter.answer(ui::button::ok);
    v.openbestand();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(prompter.questions.back().text, "Er is geen bestek aangetroffen.");
    EXPECT_EQ(prompter.questions.back().code, 64);
}

} // namespace

namespace {

// The later parts as a recording double: the editor "sends" into transaction `sent_to`
// unless it is told to cancel.
struct recording_parts : tarnok::visi_parts
{
    void koppeltabel(visi&, tarnok::visi_document&) override { calls.push_back("koppeltabel"); }
    // Stands in for the editor. It reports back through the client: `annuleren` says whether the
    // user cancelled, and `transnr` names the transaction the message went into. After a cancel
    // `transnr` is left alone.
    void berichtmaken(visi& client, tarnok::visi_document&, const tarnok::visi_message& m) override
    {
        messages.push_back(m);
        client.annuleren = cancel;
        if (!cancel) client.transnr = sent_to;
    }
    void openen(visi&) override { calls.push_back("openen"); }
    // Save-as reports a cancel in the same way, and the caption is noted so a test can tell which
    // command led here.
    void opslaanals(visi& client, const std::string& caption) override
    {
        calls.push_back("opslaanals " + caption);
        client.annuleren = cancel;
    }
    void projectkiezen(visi&) override {}
    bool visischermopen() const override { return false; }
    void visischermopenen(visi&) override {}

    bool cancel = false;
    std::string sent_to = "T7";
    std::vector<std::string> calls;
    std::vector<tarnok::visi_message> messages;
};

// Adds an active document and the recording parts to the client's fixture. Tests set
// `originalfilename` and `window_locals` before they call a command.
class visi_store_command : public visi_client
{
protected:
    visi client(const std::string& url)
    {
        tarnok::visi_env e = env(url);
        // The parts are shared with the client, so the test can read the recorded messages and
        // change `cancel` while the client lives.
        e.parts = parts;
        // Evaluated at each call, so the document follows the current `originalfilename`. Its last
        // member keeps the view and returns the function that restores it, and the two counters
        // show whether each keep was followed by a restore.
        e.active_document = [this]() -> std::optional<tarnok::visi_document> {
            return tarnok::visi_document{&window_locals, originalfilename, [this] {
                                             ++kept;
                                             return [this] { ++restored; };
                                         }};
        };
        visi v(std::move(e));
        v.Init();
        return v;
    }
    std::shared_ptr<recording_parts> parts = std::make_shared<recording_parts>();
    std::string originalfilename;
    int kept = 0, restored = 0;
};

TEST_F(visi_store_command, the_attachment_is_named_after_the_document)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    settings = {{"visiinlogname", "jan"}, {"visipassword", "geheim"}, {"visiprojectid", "P1"}};
    // After "NIEUW: " a bare number such as "3" says nothing about the contents and becomes "Nieuw
    // bestek", while "werk12" is used as the name. Both count as new. For a path the last part is
    // the name, and a transaction number on the window makes the message a reply.
    const struct
    {
        const char* why;
        std::string originalfilename, transnr, attachment;
        bool reply, nieuw;
    } cases[] = {
        {"a new document's running number", "NIEUW: 3", "", "Nieuw bestek", false, true},
        {"read from another package's file", "NIEUW: werk12", "", "werk12", false, true},
        {"a file of the file system", "/data/wegen.bst", "", "wegen.bst", false, false},
        {"a document from the store answers", "/tmp/nieuw.rsx", "T1", "nieuw.rsx", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        visi v = client(store.url());
        originalfilename = c.originalfilename;
        // Set again for each case, because the save before it left "T7" on the window and the next
        // message would then carry that number.
        window_locals = {c.transnr, false};
        EXPECT_TRUE(v.opslaan());
        ASSERT_FALSE(parts->messages.empty());
        const tarnok::visi_message& m = parts->messages.back();
        EXPECT_EQ(m.attachment, c.attachment);
        EXPECT_EQ(m.nieuw, c.nieuw);
        EXPECT_EQ(m.reply, c.reply);
        EXPECT_EQ(m.transnr, c.transnr);
        // The same extension in all four cases, also for the document called nieuw.rsx.
        EXPECT_EQ(m.extension, ".bst");
        EXPECT_EQ(m.caption, "Bestek opslaan");
        EXPECT_EQ(window_locals.transnr, "T7") << "the transaction it was stored in";
    }
    // One for each of the four cases.
    EXPECT_EQ(kept, 4);
    EXPECT_EQ(restored, 4) << "the view comes back after every editor";
    EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(visi_store_command, an_older_version_asks_and_a_cancel_or_refusal_changes_nothing)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    settings = {{"visiinlogname", "jan"}, {"visipassword", "geheim"}, {"visiprojectid", "P1"}};
    visi v = client(store.url());
    originalfilename = "/tmp/oud.BST";
    // A window that holds an older version from the store, which is what makes opslaan ask first.
    window_locals = {"T1", true};

    prompter.answer(ui::button::no);
    // True although nothing was stored: declining the question is not reported as a cancel. Only
    // the cancel in the editor, further down, gives false.
    EXPECT_TRUE(v.opslaan());
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].title, "Bestek opslaan");
    EXPECT_NE(prompter.questions[0].text.find("Bestek toch opslaan?"), std::string::npos);
    EXPECT_TRUE(parts->messages.empty()) << "refused: no editor";

    parts->cancel = true;
    prompter.answer(ui::button::yes);
    EXPECT_FALSE(v.opslaan()) << "cancelled in the editor";
    EXPECT_EQ(parts->messages.size(), 1u);
    // The number and the older-version mark are written only after a message was really sent, so a
    // cancel leaves both as they were.
    EXPECT_EQ(window_locals.transnr, "T1");
    EXPECT_TRUE(window_locals.oudeversie);

    // Emptied so the list below holds only what save-as itself called.
    parts->calls.clear();
    EXPECT_FALSE(v.opslaanals());
    EXPECT_EQ(parts->calls, (std::vector<std::string>{"opslaanals Bestek opslaan als"}));
    EXPECT_EQ(prompter.questions.size(), 2u) << "save-as asks no older-version question";

    settings["visipassword"] = "fout";
    // A new client, so the wrong password just set is the one it logs in with.
    visi refused = client(store.url());
    prompter.answer(ui::button::ok);
    // A refused log-in is shown to the user and also returns true; the count of messages below
    // proves the editor never opened.
    EXPECT_TRUE(refused.opslaan());
    EXPECT_EQ(prompter.questions.back().text, "Onbekende gebruiker of wachtwoord.");
    EXPECT_EQ(prompter.questions.back().title, "Z&P Visi");
    EXPECT_EQ(parts->messages.size(), 1u) << "no editor after a refused log-in";
    EXPECT_EQ(window_locals.transnr, "T1");
}

// Built without the fixture, because here `parts` stays as visi_env itself sets it.
TEST(visi_neutral_parts, store_and_save_as_count_as_cancelled_and_open_nothing)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    visi_test::visi_store store(store_xml);
    QTemporaryDir temp;
    xbase::session session;
    tarnok::bestekinstellingen locals{"T1", false};
    tarnok::visi_env e;
    const std::map<std::string, std::string> settings{
        {"visiinlogname", "jan"}, {"visipassword", "geheim"}, {"visiprojectid", "P1"}};
    // Every key except the address reads as "1", which covers the flags that switch the client on.
    e.ini = [&store](const std::string& key) {
        return key == "url" ? store.url() : std::string("1");
    };
    e.setting = [&settings](const std::string& key) {
        return settings.count(key) ? settings.at(key) : std::string();
    };
    e.temp_folder = temp.path().toStdString();
    e.session = &session;
    e.active_document = [&locals]() -> std::optional<tarnok::visi_document> {
        // No function to keep the view is given, so storing has to manage without one.
        return tarnok::visi_document{&locals, "/tmp/wegen.bst", nullptr};
    };
    visi v(std::move(e));
    v.Init();
    EXPECT_TRUE(v.tarnokproject);
    // The log-in and project are complete, so this false comes from the parts and not from a
    // failed start. `annuleren` confirms that it counts as a cancel.
    EXPECT_FALSE(v.opslaan());
    EXPECT_TRUE(v.annuleren);
    EXPECT_FALSE(v.opslaanals());
    v.openen();
    v.visischermopenen();
    EXPECT_FALSE(v.visischermopen());
    EXPECT_EQ(locals.transnr, "T1");
    EXPECT_TRUE(prompter.questions.empty());
    // The server's log settles it: no request to send a message ever left the client.
    EXPECT_EQ(store.log().find("berichtverzenden"), std::string::npos) << "nothing stored";
}

} // namespace
