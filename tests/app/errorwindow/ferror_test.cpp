// The error window on a real X server, over the real handler: what it shows, its buttons
// and keys, printing to a PDF-file printer and mailing to a loopback relay.

#include "../commands/test_forms.h"
#include "../qt_app.h"
#include "app/errorwindow/ferror.h"
#include "app/procedures/questions.h"
#include "app/shell/application.h"
#include "app/shell/mainwindow.h"
#include "platform/ui/scripted_prompter.h"

#include "../../platform/mail/fake_relay.h"
#include "../../platform/net/loopback_server.h"
#include "app/errorwindow/program_errors.h"
#include "platform/crypto/protect.h"
#include "platform/text/strings.h"

#include <QTemporaryDir>
#include <sstream>

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tarnok::_ferror;
using tarnok::runtime_error;

// Runs `act` on the error window as soon as it is shown modally.
void when_shown(std::function<void(_ferror&)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        auto* w = dynamic_cast<_ferror*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        act(*w);
    });
    poll->start();
}

// The bodies of the messages a relay took, decoded.
std::string bodies(const std::string& transcript)
{
    std::string out;
    const std::string marker = "Content-Transfer-Encoding: base64\n\n";
    for (std::size_t at = transcript.find(marker); at != std::string::npos;
         at = transcript.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        const std::size_t end = transcript.find("\n.\n", start);
        QByteArray coded = QByteArray::fromStdString(transcript.substr(start, end - start));
        coded.replace('\n', "");
        out += QByteArray::fromBase64(coded).toStdString() + "\n";
    }
    return out;
}

QPushButton* button(_ferror& w, const char* caption)
{
    return w.findChild<QPushButton*>(caption);
}

class error_window : public commands_test::tables
{
protected:
    void SetUp() override
    {
        test_application();
        tables::SetUp();
        installed_ = std::make_unique<ui::scoped_prompter>(prompter_);
        window_env_.support_address = "support@example.nl";
        window_env_.ini = [this](std::string_view section, std::string_view key) {
            return section == "meldingen" && key == "email" ? second_address_ : std::string();
        };
        window_env_.clear_error_flag = [this] { flag_ = false; };
        window_env_.save_folder = root_;
        window_env_.smtp.smtp_from = "tarnok@example.nl";
        window_env_.print_destination = "Printer";
        window_env_.clear_status = [this] { ++status_cleared_; };
    }
    void TearDown() override
    {
        installed_.reset();
        tables::TearDown();
    }

    tarnok::error_handler_env handler_env()
    {
        tarnok::error_handler_env e;
        e.message = [this](const std::string& t, const std::string&, int) {
            messages_.push_back(t);
        };
        e.open_window = [this](tarnok::_error& h) { _ferror::show_for(h, window_env_); };
        e.app_exists = [] { return true; };
        e.set_foutopgetreden = [this](bool on) { flag_ = on; };
        e.cleanup_after_error = [this] { ++cleanups_; };
        e.end_program = [this] { ++ended_; };
        e.now = [this] { return now_; };
        e.program_name = "TARNOKV8 versie 8.0.0";
        return e;
    }

    ui::scripted_prompter prompter_;
    std::unique_ptr<ui::scoped_prompter> installed_;
    tarnok::ferror_env window_env_;
    std::string second_address_;
    std::vector<std::string> messages_;
    bool flag_ = false;
    int cleanups_ = 0, ended_ = 0, status_cleared_ = 0;
    tarnok::error_clock::time_point now_ = tarnok::error_clock::time_point(5000000s);
};

TEST_F(error_window, shows_heading_details_and_the_notes_placeholder)
{
    tarnok::_error h(handler_env());
    h.icurrenterror = 1105;
    h.ccurrentmessage = std::string(160, 'x');
    h.ccurrenterrorparam = "doc.dbf";
    h.ccurrentmethod = "bestek.opslaan";
    h.icurrentline = 42;
    h.dtimeerror = now_;
    h.dtimelasterror = now_;
    _ferror w(h, window_env_);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    EXPECT_EQ(w.windowTitle(), "Systeemmelding");
    const QString heading = w.findChild<QLabel*>("heading")->text();
    EXPECT_EQ(heading.toStdString(), "Fout 1105 " + std::string(140, 'x') + "...");
    EXPECT_EQ(_ferror::heading_text(5, "kort"), "Fout 5 kort");
    const std::string& d = w.details();
    EXPECT_NE(d.find("\r\r" + std::string(160, 'x') +
                     "\rFout: 1105\rParameter: doc.dbf\r"
                     "In: bestek.opslaan Printer\rRegel: 42\r"),
              std::string::npos)
        << d;
    EXPECT_TRUE(w.findChild<QPlainTextEdit*>("details")->isReadOnly());
    EXPECT_EQ(button(w, "D"), nullptr) << "a release build";
    EXPECT_TRUE(button(w, "Mailen")->isEnabled());

    // Activating the notes page puts the focus in the box, which selects the placeholder.
    auto* notes = w.findChild<QPlainTextEdit*>("notes");
    w.findChild<QTabWidget*>("pages")->setCurrentIndex(1);
    QTRY_COMPARE(notes->textCursor().selectedText(), QString("Typ hier uw opmerkingen..."));
    QTest::keyClicks(notes, "Scherm bleef grijs");
    EXPECT_EQ(notes->toPlainText(), "Scherm bleef grijs");

    tarnok::ferror_env development = window_env_;
    development.development = true;
    _ferror dw(h, development);
    EXPECT_NE(button(dw, "D"), nullptr);
}

// A document whose command fails: the window's "Doorgaan" lets the program run on, with
// the table and record where they were and the window told.
TEST_F(error_window, doorgaan_clears_the_flag_and_the_program_runs_on)
{
    open("_abcd1234", "_ABCD1234");
    open("cat", "cat");
    commands_test::test_document doc("_ABCD1234");
    host_.forms = {&doc};
    host_.activebestek_ = "_ABCD1234";
    doc.table().bind("wijzig", [this](const std::vector<commandbar::argument>&) {
        host_.session_.get("_ABCD1234").go(3);
        host_.session_.select("_ABCD1234").set("weg", xbase::value("x"));
        return commandbar::argument(true);
    });
    tarnok::_error h(handler_env());
    tarnok::_state dispatcher(host_, [&h](const runtime_error& e) { h.handle(e); });
    host_.session_.get("_ABCD1234").go(1);
    host_.session_.select("cat");

    bool flag_while_open = false;
    when_shown([&](_ferror& w) {
        flag_while_open = flag_;
        button(w, "Doorgaan")->click();
    });
    dispatcher.execute2("wijzig");
    EXPECT_TRUE(flag_while_open);
    EXPECT_FALSE(flag_);
    EXPECT_EQ(h.licontinue, 0);
    EXPECT_EQ(host_.session_.selected_alias(), "cat");
    EXPECT_EQ(host_.session_.get("_ABCD1234").recno(), 1);
    EXPECT_EQ(doc.notices, std::vector<int>{12});
    EXPECT_EQ(ended_, 0);
    EXPECT_GE(status_cleared_, 1);
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    QTRY_VERIFY(ran);
}

TEST_F(error_window, close_box_and_escape_close_as_continue_but_keep_the_flag)
{
    tarnok::_error h(handler_env());
    for (const char* how : {"close box", "Esc", "Ctrl+W", "Ctrl+Q"}) {
        when_shown([how](_ferror& w) {
            auto* notes = w.findChild<QPlainTextEdit*>("notes");
            // Shift+Esc closes nothing.
            QTest::keyClick(notes, Qt::Key_Escape, Qt::ShiftModifier);
            if (std::string(how) == "close box")
                w.close();
            else if (std::string(how) == "Esc")
                QTest::keyClick(notes, Qt::Key_Escape);
            else
                QTest::keyClick(notes, how[5] == 'W' ? Qt::Key_W : Qt::Key_Q, Qt::ControlModifier);
        });
        h.handle(runtime_error(1105, "Error writing to file"));
        EXPECT_TRUE(flag_) << how;
        EXPECT_EQ(h.licontinue, 0) << how;
        EXPECT_EQ(ended_, 0) << how;
    }
}

TEST_F(error_window, afdrukken_prints_the_report_to_the_printer)
{
    const fs::path pdf = root_ / "systeemmelding.pdf";
    window_env_.printer = [pdf] {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QString::fromStdString(pdf.string()));
        return p;
    };
    tarnok::_error h(handler_env());
    std::string printed;
    when_shown([&](_ferror& w) {
        w.findChild<QPlainTextEdit*>("notes")->setPlainText("regel 1\nregel 2");
        button(w, "Afdrukken")->click();
        printed = w.print_text();
        EXPECT_TRUE(w.isVisible()) << "printing leaves the window open";
        button(w, "Doorgaan")->click();
    });
    h.handle(runtime_error(1105, "Error writing to file"));
    EXPECT_EQ(printed.rfind("Systeemmeldingen\r\n\r\n", 0), 0u);
    EXPECT_NE(printed.find("\r\n\r\nError writing to file\r\nFout: 1105\r\n"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("\r\n\r\n----------\r\n\r\nOpmerking\r\n\r\nregel 1\r\nregel 2"),
              std::string::npos);
    for (std::size_t i = 0; i < printed.size(); ++i) {
        if (printed[i] == '\r') {
            EXPECT_EQ(printed[i + 1], '\n') << i;
        }
    }
    std::ifstream in(pdf, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    EXPECT_GT(fs::file_size(pdf), 500u);
}

TEST_F(error_window, mailen_asks_for_notes_first_then_mails_the_support_desk)
{
    tarnok::_error h(handler_env());
    fake_relay relay(1);
    window_env_.smtp.smtp_relay = "127.0.0.1:" + std::to_string(relay.port);
    prompter_.answer(ui::button::yes);
    prompter_.answer(ui::button::no);
    bool notes_page = false, sent_after_yes = true;
    when_shown([&](_ferror& w) {
        button(w, "Mailen")->click();
        notes_page = w.findChild<QTabWidget*>("pages")->currentIndex() == 1;
        sent_after_yes = h.lmailsend;
        button(w, "Mailen")->click();
        button(w, "Doorgaan")->click();
    });
    tarnok::call_scope outer("tarnokv8");
    const int raised_at = __LINE__ + 1;
    h.handle(runtime_error(1105, "Error writing to file"));
    ASSERT_EQ(prompter_.questions.size(), 2u);
    EXPECT_EQ(prompter_.questions[0].text,
              "U heeft nog geen aantekeningen ingevoerd.\nWilt u dat eerst nog doen?");
    EXPECT_EQ(prompter_.questions[0].title, "Systeemmelding mailen");
    EXPECT_EQ(prompter_.questions[0].code, 36);
    EXPECT_TRUE(notes_page);
    EXPECT_FALSE(sent_after_yes);
    EXPECT_TRUE(h.lmailsend);
    const std::string said = relay.finish();
    EXPECT_NE(said.find("RCPT TO:<support@example.nl>"), std::string::npos) << said;
    EXPECT_NE(said.find("Subject: Systeemmelding TARNOKV8 versie 8.0.0"), std::string::npos);
    const std::string body = bodies(said);
    EXPECT_NE(body.find("\rFout: 1105\r"), std::string::npos) << body;
    // The call chain, then the notes as they stand after "No".
    EXPECT_NE(body.find("Regel: " + std::to_string(raised_at) +
                        "\r\r\rtarnokv8\r----------\r\rOpmerking:\rTyp hier uw opmerkingen..."),
              std::string::npos)
        << body;
}

// A password may stand in an error's message, parameter or call chain (a connection text,
// an address with its user part): none leaves the window, on screen, in the entry for the
// web service, in the print or in the mail.
TEST_F(error_window, no_password_reaches_the_entry_the_print_or_the_mail)
{
    tarnok::_error h(handler_env());
    fake_relay relay(1);
    window_env_.smtp.smtp_relay = "127.0.0.1:" + std::to_string(relay.port);
    window_env_.secrets = [] {
        return std::vector<std::string>{"", "Proxy-Geheim", "ftp$geheim"};
    };
    std::vector<std::string> entries;
    window_env_.setlog = [&](const std::string& entry) { entries.push_back(entry); };
    std::string heading, shown, printed;
    prompter_.answer(ui::button::no);
    when_shown([&](_ferror& w) {
        heading = w.findChild<QLabel*>("heading")->text().toStdString();
        shown = w.findChild<QPlainTextEdit*>("details")->toPlainText().toStdString();
        printed = w.print_text();
        button(w, "Mailen")->click();
        button(w, "Doorgaan")->click();
    });
    {
        tarnok::call_scope outer("verbinden met proxy als jan/Proxy-Geheim");
        h.handle(runtime_error(1105,
                               "Inloggen op ftp://jan:ftp$geheim@ftp.test/ mislukt, "
                               "proxy Proxy-Geheim; Driver=x;PWD=odbc-geheim;UID=jan",
                               "verbinden")
                     .with_parameter("password=param-geheim"));
    }
    const std::string mailed = bodies(relay.finish());
    ASSERT_EQ(entries.size(), 1u) << "the entry goes to the web service's log";
    const std::pair<const char*, std::string> texts[] = {{"heading", heading},
                                                         {"details shown", shown},
                                                         {"entry", entries[0]},
                                                         {"print", printed},
                                                         {"mail", mailed}};
    for (const auto& [what, t] : texts) {
        EXPECT_FALSE(t.empty()) << what;
        for (const char* secret : {"Proxy-Geheim", "proxy-geheim", "ftp$geheim", "odbc-geheim"})
            EXPECT_EQ(t.find(secret), std::string::npos)
                << what << " holds " << secret << ": " << t;
    }
    // What is not a password stays readable.
    EXPECT_NE(mailed.find("ftp://jan:********@ftp.test/"), std::string::npos) << mailed;
    EXPECT_NE(mailed.find("UID=jan"), std::string::npos);
    EXPECT_NE(mailed.find("jan/********"), std::string::npos);
    EXPECT_EQ(mailed.find("param-geheim"), std::string::npos);
}

TEST_F(error_window, a_second_address_in_meldingen_gets_the_second_message)
{
    tarnok::_error h(handler_env());
    fake_relay relay(2);
    window_env_.smtp.smtp_relay = "127.0.0.1:" + std::to_string(relay.port);
    second_address_ = "kantoor@example.nl";
    when_shown([&](_ferror& w) {
        w.findChild<QPlainTextEdit*>("notes")->setPlainText("Bij het opslaan.");
        button(w, "Mailen")->click();
        button(w, "Doorgaan")->click();
    });
    h.handle(runtime_error(1105, "Error writing to file"));
    const std::string said = relay.finish();
    EXPECT_NE(said.find("RCPT TO:<support@example.nl>"), std::string::npos) << said;
    EXPECT_NE(said.find("RCPT TO:<kantoor@example.nl>"), std::string::npos) << said;
    const std::string body = bodies(said);
    EXPECT_NE(body.find("Bij het opslaan."), body.rfind("Bij het opslaan."))
        << "the same report in both: " << body;
    EXPECT_TRUE(prompter_.questions.empty());
}

TEST_F(error_window, a_refused_mail_says_cancelled_and_other_errors_pass)
{
    tarnok::_error h(handler_env());
    fake_relay relay(1);
    relay.refuse_rcpt = "support@";
    window_env_.smtp.smtp_relay = "127.0.0.1:" + std::to_string(relay.port);
    window_env_.printer = [] { return std::unique_ptr<QPrinter>(); }; // no printer
    prompter_.answer(ui::button::ok);
    bool open_after = false;
    when_shown([&](_ferror& w) {
        w.findChild<QPlainTextEdit*>("notes")->setPlainText("x");
        button(w, "Mailen")->click();
        button(w, "Afdrukken")->click();
        open_after = w.isVisible();
        button(w, "Doorgaan")->click();
    });
    h.handle(runtime_error(1105, "Error writing to file"));
    relay.finish();
    ASSERT_EQ(prompter_.questions.size(), 1u) << "the failed print shows nothing";
    EXPECT_EQ(prompter_.questions[0].text, "Actie \"mailen\" geannuleerd");
    EXPECT_EQ(prompter_.questions[0].title, "systeem melding mailen");
    EXPECT_EQ(prompter_.questions[0].code, 64);
    EXPECT_FALSE(h.lmailsend);
    EXPECT_TRUE(open_after);
    EXPECT_TRUE(messages_.empty()) << "nothing reached the handler";
}

TEST_F(error_window, after_a_mail_mailen_waits_120_seconds)
{
    tarnok::_error h(handler_env());
    std::vector<bool> enabled;
    auto answer = [&] {
        when_shown([&](_ferror& w) {
            enabled.push_back(button(w, "Mailen")->isEnabled());
            button(w, "Doorgaan")->click();
        });
    };
    answer();
    h.handle(runtime_error(1105, "een"));
    h.lmailsend = true;
    now_ += 60s;
    answer();
    h.handle(runtime_error(1105, "twee"));
    now_ += 90s;
    answer();
    h.handle(runtime_error(1105, "drie"));
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true}));
}

// In a process of its own: quitting asks the changed document, ends even on Cancel and
// ends the process.
class changed_form : public QWidget
{
public:
    changed_form() { setObjectName("_ABCD1234"); }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        const std::string a =
            tarnok::xakkoord("Wilt u de wijzigingen in test opslaan?", "Opslaan", 3 + 32);
        std::cerr << "gevraagd: " << a << std::endl;
        if (a == " ") e->ignore();
    }
};

void quit_from_the_window()
{
    test_application();
    ui::scripted_prompter prompter;
    prompter.answer(ui::button::cancel);
    ui::scoped_prompter installed(prompter);
    tarnok::main_window main;
    tarnok::application app(main, fs::temp_directory_path());
    auto* form = new changed_form;
    form->show();
    app.forms.push_back({form, form->objectName().toStdString(), "bestek1", 0});
    tarnok::error_handler_env e;
    tarnok::ferror_env window_env;
    e.open_window = [&](tarnok::_error& h) { _ferror::show_for(h, window_env); };
    e.app_exists = [] { return true; };
    e.cleanup_after_error = [&] {
        app.cleanup(true);
        app.cleanup2();
        std::cerr << "opgeruimd" << std::endl;
    };
    tarnok::_error h(std::move(e));
    when_shown([](_ferror& w) { button(w, "Afsluiten")->click(); });
    h.handle(runtime_error(1105, "Error writing to file"));
    std::cerr << "niet afgesloten" << std::endl;
}

TEST(error_window_quit, afsluiten_asks_the_changed_document_and_ends_the_process)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(quit_from_the_window(), testing::ExitedWithCode(1),
                "gevraagd:  \n(.|\n)*opgeruimd");
}

} // namespace

namespace {

// The program's window environment: its entry reaches the web service of `oapp` with the
// error flag, and only with the user's consent; the global settings' passwords are masked.
TEST(error_window_program, the_entry_goes_to_the_web_service_only_with_consent)
{
    test_application();
    net_test::loopback server;
    tarnok::main_window main;
    QTemporaryDir dir;
    tarnok::application app(main, dir.path().toStdString());
    tarnok::default_store_options o;
    o.start_folder = dir.path().toStdString();
    app.default_ = std::make_unique<tarnok::default_store>(app.session(), o);
    app.global = std::make_unique<tarnok::rawglobals>(
        "ABCjan", tarnok::rawglobals_env{app.default_.get(), {}, o.start_folder, {}});
    app.global->proxypassword = "Proxy-Geheim";
    // The VISI client's stored password is kept out as well.
    struct stored_visi_login : tarnok::visi_service
    {
        bool tarnokproject() const override { return false; }
        bool vizodovazo() const override { return false; }
        bool visischermopen() const override { return false; }
        std::string initvisi() override { return {}; }
        std::string password() const override { return "Visi-Sleutel"; }
        void openen() override {}
        bool opslaan() override { return false; }
        bool opslaanals() override { return false; }
        void visischermopenen() override {}
        std::function<void()> instelling(QWidget&) override { return nullptr; }
    };
    app.visi = std::make_unique<stored_visi_login>();
    const tarnok::ferror_env env = tarnok::program_window_env();
    ASSERT_TRUE(env.setlog);
    for (const bool consent : {false, true}) {
        std::ofstream(server.log()).close();
        tarnok::tarnokservice_settings s;
        s.url = server.url("/tarnokservice/service1.asmx?wsdl");
        s.ca_file = server.ca_file();
        s.tarnoklog = consent;
        app.tarnokservice = std::make_unique<tarnok::tarnokservice>(s);
        // The window sends its entry as it opens.
        tarnok::_error h{tarnok::error_handler_env{}};
        h.icurrenterror = 1105;
        h.ccurrentmessage = "Fout via proxy Proxy-Geheim bij Visi-Sleutel";
        {
            tarnok::_ferror w(h, env);
        }
        std::ifstream in(server.log());
        std::stringstream sent;
        sent << in.rdbuf();
        if (!consent) {
            EXPECT_EQ(sent.str(), "") << "no consent, nothing sent";
            continue;
        }
        EXPECT_NE(sent.str().find("<fout>true</fout>"), std::string::npos) << sent.str();
        EXPECT_NE(sent.str().find("Fout via proxy ******** bij ********"), std::string::npos);
        EXPECT_EQ(sent.str().find("Geheim"), std::string::npos);
        EXPECT_EQ(sent.str().find("Sleutel"), std::string::npos);
        EXPECT_EQ(app.tarnokservice->message, "") << "an error report is no usage line";
    }
}

// The relay of the INI's [mail] section sends the error report: the mail arrives with the
// sender set there; a relay that asks the INI's log-in but offers no TLS gets no password.
TEST(error_window_program, the_report_goes_through_the_relay_of_the_ini)
{
    test_application();
    tarnok::main_window main;
    QTemporaryDir dir;
    QTemporaryDir config;
    const char* before = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = before ? before : "";
    ::setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
    tarnok::application app(main, dir.path().toStdString());
    tarnok::default_store_options o;
    o.start_folder = dir.path().toStdString();
    app.default_ = std::make_unique<tarnok::default_store>(app.session(), o);
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    for (const bool login : {false, true}) {
        SCOPED_TRACE(login ? "with a log-in, no TLS" : "no log-in");
        fake_relay relay(1);
        relay.offer_auth = login;
        std::map<std::string, std::string> ini = {
            {"mail/smtp_relay", "127.0.0.1:" + std::to_string(relay.port)},
            {"mail/smtp_afzender", "tarnok@example.nl"}};
        if (login) {
            ini["mail/smtp_gebruiker"] = "jan";
            ini["mail/smtp_wachtwoord"] = crypto::protect("relaygeheim");
        }
        tarnok::rawglobals_env genv{app.default_.get(), {}, o.start_folder, {}};
        genv.ini = [&ini](std::string_view section, std::string_view key) {
            const auto at = ini.find(std::string(section) + "/" + std::string(key));
            return at == ini.end() ? std::string() : at->second;
        };
        app.global = std::make_unique<tarnok::rawglobals>("ABCjan", genv);
        tarnok::ferror_env env = tarnok::program_window_env();
        env.support_address = "support@example.nl";
        env.ini = {};
        tarnok::_error h{tarnok::error_handler_env{}};
        h.icurrenterror = 1105;
        h.ccurrentmessage = "Error writing to file";
        h.dtimelasterror = h.dtimeerror; // the first error of the run: mailen is open
        prompter.questions.clear();
        if (login) prompter.answer(ui::button::ok);
        {
            tarnok::_ferror w(h, env);
            w.findChild<QPlainTextEdit*>("notes")->setPlainText("x");
            ASSERT_TRUE(button(w, "Mailen")->isEnabled());
            button(w, "Mailen")->click();
        }
        const std::string said = relay.finish();
        EXPECT_EQ(h.lmailsend, !login);
        EXPECT_EQ(said.find("relaygeheim"), std::string::npos) << said;
        EXPECT_EQ(said.find("AUTH"), std::string::npos) << said;
        if (!login) {
            EXPECT_NE(said.find("MAIL FROM:<tarnok@example.nl>"), std::string::npos) << said;
            EXPECT_NE(said.find("RCPT TO:<support@example.nl>"), std::string::npos) << said;
            EXPECT_NE(bodies(said).find("Fout: 1105"), std::string::npos) << said;
            EXPECT_TRUE(prompter.questions.empty());
        } else {
            EXPECT_EQ(said.find("MAIL FROM"), std::string::npos) << said;
            ASSERT_EQ(prompter.questions.size(), 1u);
            EXPECT_EQ(prompter.questions[0].text, "Actie \"mailen\" geannuleerd");
        }
    }
    if (before)
        ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
