/*
 * Runs the web service client against an https server on this machine and checks its answers, its
 * messages to the user and the requests it sends. The path in the address decides how the server
 * behaves: /tarnokservice answers normally, while /wrong, /ftp and /xx give the deviating answers.
 * Clock, connection check, proxy password, browser and help window are callbacks in the settings,
 * so a test decides what they return and sees when they are used. The server's log is emptied
 * before each test, so sent shows the requests of the running test alone.
 */
#include "app/procedures/tarnokservice.h"

#include "../../platform/net/loopback_server.h"
#include "platform/ui/scripted_prompter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

struct service_test : net_test::suite_loopback
{
    // Gives the whole request log as one text; an empty text means that the server was not called.
    static std::string sent()
    {
        std::ifstream in(server().log());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    tarnok::tarnokservice_settings settings(const std::string& path = "/tarnokservice")
    {
        tarnok::tarnokservice_settings s;
        s.url = server().url(path + "/service1.asmx?wsdl");
        // Makes the test server's certificate acceptable; without it the connection is refused, as
        // one of the tests shows.
        s.ca_file = server().ca_file();
        s.versie = "8.0.60";
        s.username = "ABCjan";
        s.company = "Aannemer BV";
        // A fixed clock, so the log lines can be compared literally.
        s.now = [] { return std::string("10:11:12"); };
        return s;
    }
    // Opening a file for writing empties it, which is all that is needed here.
    void SetUp() override { std::ofstream(server().log()).close(); }
};

TEST_F(service_test, every_operation_answers_through_the_service)
{
    tarnok::tarnokservice t(settings());
    // An empty text means success; otherwise soapinit returns the message for the user and sets
    // soaperror.
    EXPECT_EQ(t.soapinit(), "");
    EXPECT_FALSE(t.soaperror);
    EXPECT_EQ(t.checkservice(), "Z&P TarnokService 1.0");
    EXPECT_EQ(t.getversion(), "8.1.2");
    EXPECT_EQ(t.getreleasenotes(), "Nieuw~~Beter");
    // The server's port is known only at run time, so the expected address is put together here.
    EXPECT_EQ(t.gethttpserver(),
              "https://127.0.0.1:" + std::to_string(server().port()) + "/download/");
    EXPECT_EQ(t.getextra("urlwiki"), "https://wiki.test/pagina");
    EXPECT_EQ(t.getversiondata("vgabomav.txt"), "2027.1");
    EXPECT_EQ(t.getreleasenotesdata("vgabomav.not"), "Data~~notes");
}

TEST_F(service_test, soapinit_names_what_failed)
{
    tarnok::tarnokservice offline(settings());
    // Changed after construction and still effective, because soapinit reads the settings when it
    // is called.
    offline.settings.connected = [] { return false; };
    EXPECT_EQ(offline.soapinit(), "Er is geen internet-verbinding.");
    EXPECT_TRUE(offline.soaperror);

    tarnok::tarnokservice no_server(settings());
    // Nothing is expected to listen on port 1, so the connection itself fails.
    no_server.settings.url = "https://127.0.0.1:1/tarnokservice/service1.asmx?wsdl";
    EXPECT_EQ(no_server.soapinit(), "De Z&P Tarnok Webservice kan niet benaderd worden.");

    // This server can be reached, but what it answers is not the service; hence a different
    // message from the one for a connection that fails.
    tarnok::tarnokservice wrong(settings("/wrong"));
    EXPECT_EQ(wrong.soapinit(), "De Z&P Tarnok Webservice kan niet aangeroepen worden.");
    EXPECT_TRUE(wrong.soaperror);

    tarnok::tarnokservice untrusted(settings());
    untrusted.settings.ca_file.clear(); // the system store does not know the certificate
    EXPECT_EQ(untrusted.soapinit(), "De Z&P Tarnok Webservice kan niet benaderd worden.");
}

TEST_F(service_test, setlog_sends_nothing_without_consent)
{
    tarnok::tarnokservice t(settings());
    // The settings leave tarnoklog as it is by default, which is without consent. Not even the
    // lines for the summary are collected, so message stays empty too.
    t.setlog("Start");
    t.setlog("Sluiten");
    t.setlog("", false, true);
    EXPECT_EQ(t.message, "");
    EXPECT_EQ(sent(), "");
}

TEST_F(service_test, setlog_with_consent_sends_lines_and_the_summary)
{
    tarnok::tarnokservice_settings s = settings();
    s.tarnoklog = true;
    // These three flags give the B, C and AC in the first line of the summary.
    s.v_isbestek = s.iscalc = s.iskoppelingautocad = true;
    s.pdf = false;
    s.crowlicentienr = "1234";
    s.winversie = "Linux";
    tarnok::tarnokservice t(s);
    t.setlog("Start");
    // The second argument marks an error report: it is sent with fout set to true but not added to
    // message.
    t.setlog("Fout 12", true);
    t.setlog("Sluiten");
    EXPECT_EQ(t.message, "10:11:12 Start\n10:11:12 Sluiten\n") << "the error report is no line";
    // The third argument asks for the summary, which sends the lines collected so far; it
    // therefore comes last.
    t.setlog("", false, true);
    const std::string log = sent();
    EXPECT_NE(log.find("<tekst>Start</tekst>"), std::string::npos) << log;
    EXPECT_NE(log.find("<fout>true</fout>"), std::string::npos);
    EXPECT_NE(log.find("<bedrijf>Aannemer BV</bedrijf><gebruiker>ABCjan</gebruiker>"
                       "<versie>8.0.60</versie>"),
              std::string::npos);
    // The summary opens with the flags, the licence number, the PDF line and the Windows version,
    // then an empty line and the collected lines. Tags and line ends are compared exactly, so a
    // change in their order fails here.
    EXPECT_NE(log.find("<tekst>B C AC \nCrow=1234\nGeen PDF\nWindows Linux\n\n"
                       "10:11:12 Start\n10:11:12 Sluiten\n</tekst><extra></extra>"
                       "<samenvatting>true</samenvatting>"),
              std::string::npos)
        << log;
}

TEST_F(service_test, no_connection_at_the_start_sends_nothing_all_run)
{
    tarnok::tarnokservice_settings s = settings();
    s.tarnoklog = true;
    bool online = false;
    // Captures online by reference, so the connection can come back halfway through the test.
    s.connected = [&] { return online; };
    tarnok::tarnokservice t(s);
    t.setlog("Start");
    // The state found at the first line holds for this object: although the connection is back,
    // Mod C is neither kept nor sent, and the summary is not sent either.
    online = true;
    t.setlog("Mod C");
    t.setlog("", false, true);
    EXPECT_EQ(t.message, "10:11:12 Start\n") << "the first line is kept, later ones not";
    EXPECT_EQ(sent(), "");
}

TEST_F(service_test, a_failing_proxy_falls_back_to_the_desktop_settings)
{
    // This proxy wants a name and password. The first client gives the wrong password and must
    // find another way, the second gives the right one.
    net_test::loopback proxy("jan:geheim", true);
    tarnok::tarnokservice_settings s = settings();
    s.proxy = true;
    s.proxyserver = proxy.address();
    s.proxyname = "jan";
    int decrypted = 0;
    // Counts how often the password is asked for, which shows that the proxy was tried before the
    // fallback.
    s.proxypassword = [&] {
        ++decrypted;
        return std::string("fout");
    };
    bool stored = false;
    s.store_proxyauto = [&](bool on) { stored = on; };
    tarnok::tarnokservice t(s);
    // The refusal by the proxy does not reach the caller: the call succeeds by the other route,
    // and the choice is both set in the settings and passed to store_proxyauto.
    EXPECT_EQ(t.soapinit(), "");
    EXPECT_TRUE(t.settings.proxyauto);
    EXPECT_TRUE(stored) << "\"proxyauto\" is stored";
    EXPECT_GT(decrypted, 0) << "the configured proxy was tried first";

    tarnok::tarnokservice_settings good = settings();
    good.proxy = true;
    good.proxyserver = proxy.address();
    good.proxyname = "jan";
    good.proxypassword = [] { return std::string("geheim"); };
    // Being called at all is the failure here, since a working proxy gives no reason to change the
    // setting.
    good.store_proxyauto = [&](bool) { ADD_FAILURE() << "the proxy works"; };
    tarnok::tarnokservice through(good);
    EXPECT_EQ(through.soapinit(), "");
    EXPECT_EQ(through.getversion(), "8.1.2");
    std::ifstream in(proxy.log());
    std::stringstream lines;
    lines << in.rdbuf();
    // The right answers could also have come over a direct connection; the proxy's own log proves
    // that the request went through it, with the login.
    EXPECT_NE(lines.str().find("Basic amFuOmdlaGVpbQ=="), std::string::npos) << lines.str();
}

// What the address operations did: addresses opened by the desktop, the help window's.
struct opened
{
    std::vector<std::string> desktop, help;
    // The callbacks keep a pointer to this object, so it must stay in place for as long as a
    // service uses the settings.
    void attach(tarnok::tarnokservice_settings& s)
    {
        s.open_address = [this](const std::string& url) { desktop.push_back(url); };
        s.show_help = [this](const std::string& url) { help.push_back(url); };
        // On a different host from the addresses the test service gives, so a result shows which
        // of the two was used.
        s.wiki_default = "https://standaard.test/wiki/Tarnok_Main_Page";
        s.forum_default = "https://standaard.test/forum";
    }
};

TEST_F(service_test, checksoap_asks_nothing_of_the_service)
{
    tarnok::tarnokservice t(settings());
    // True straight after construction, without soapinit: the answer rests on the address in the
    // settings.
    EXPECT_TRUE(t.checksoap());
    EXPECT_FALSE(t.soaperror);
    tarnok::tarnokservice none(settings());
    none.settings.url.clear();
    EXPECT_FALSE(none.checksoap()) << "no service set up: no update and notes items";
    tarnok::tarnokservice plain(settings());
    plain.settings.url = "http://127.0.0.1/tarnokservice/service1.asmx?wsdl";
    EXPECT_FALSE(plain.checksoap()) << "only an https service is called";
}

TEST_F(service_test, the_three_addresses_open_where_the_service_says)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter scope{prompter};
    tarnok::tarnokservice_settings s = settings();
    opened o;
    o.attach(s);
    tarnok::tarnokservice t(s);
    t.updatenotes();
    t.wiki();
    t.forum();
    // Notes and forum go to the desktop in the order of the calls, the wiki to the help window.
    // The notes address ends in 8.1.2, the version the service reports, and not in the 8.0.60 of
    // the settings.
    EXPECT_EQ(o.desktop,
              (std::vector<std::string>{"https://notes.test/8.1.2", "https://forum.test/"}));
    EXPECT_EQ(o.help, std::vector<std::string>{"https://wiki.test/pagina"});
    EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(service_test, without_the_service_the_addresses_fall_back_or_say_why)
{
    struct outcome
    {
        std::vector<std::string> desktop, help, messages;
    };
    // Builds a new prompter, settings and service for each case, because a service remembers that
    // it could not be reached and would carry that into the next case.
    const auto run = [&](const std::string& path, bool online, const char* operation,
                         int questions) {
        ui::scripted_prompter prompter;
        ui::scoped_prompter scope{prompter};
        // The number of answers put ready equals the number of messages the case expects.
        for (int i = 0; i < questions; ++i)
            prompter.answer(ui::button::ok);
        tarnok::tarnokservice_settings s = settings(path);
        s.connected = [online] { return online; };
        opened o;
        o.attach(s);
        tarnok::tarnokservice t(s);
        // As a std::string the comparisons below look at the text, not at the pointer.
        const std::string op = operation;
        if (op == "updatenotes") t.updatenotes();
        if (op == "wiki") t.wiki();
        if (op == "wiki twice") {
            t.wiki();
            t.wiki();
        }
        if (op == "forum") t.forum();
        outcome r{o.desktop, o.help, {}};
        // Joins title, text and code with bars, so one string holds everything about a message.
        for (const auto& q : prompter.questions)
            r.messages.push_back(q.title + "|" + q.text + "|" + std::to_string(q.code));
        return r;
    };
    using v = std::vector<std::string>;
    // An empty list means that nothing may happen there. Without a connection wiki opens the
    // default once and gives a message the second time. An unusable address, such as ftp or xx,
    // gives a message for the notes and the wiki, while the forum quietly takes its default.
    const struct
    {
        const char* why;
        std::string path;
        bool online;
        const char* operation;
        v desktop, help, messages;
    } cases[] = {
        {"notes without connection",
         "/tarnokservice",
         false,
         "updatenotes",
         {},
         {},
         {"Update-notes|Er is geen internet-verbinding.\nDe update-notes kunnen nu niet "
          "opgeroepen worden.|64"}},
        {"notes at an ftp address",
         "/ftp",
         true,
         "updatenotes",
         {},
         {},
         {"Update-notes|De update-notes kunnen nu niet opgeroepen worden.|64"}},
        {"help without connection: the default, then the service is not asked again",
         "/tarnokservice",
         false,
         "wiki twice",
         {},
         {"https://standaard.test/wiki/Tarnok_Main_Page"},
         {"Wiki|De Wiki is nog niet beschikbaar. De Wiki is binnenkort online.|64"}},
        {"help the service calls xx",
         "/xx",
         true,
         "wiki",
         {},
         {},
         {"Wiki|De Wiki kan niet gestart worden.|64"}},
        {"help at an ftp address",
         "/ftp",
         true,
         "wiki",
         {},
         {},
         {"Wiki|De Wiki kan niet gestart worden.|64"}},
        {"forum without connection: the default",
         "/tarnokservice",
         false,
         "forum",
         {"https://standaard.test/forum"},
         {},
         {}},
        {"forum at an ftp address: the default",
         "/ftp",
         true,
         "forum",
         {"https://standaard.test/forum"},
         {},
         {}},
        {"a service that is not ours: the defaults",
         "/wrong",
         true,
         "forum",
         {"https://standaard.test/forum"},
         {},
         {}},
    };
    for (const auto& c : cases) {
        const outcome r = run(c.path, c.online, c.operation, static_cast<int>(c.messages.size()));
        // The three lists are compared separately, so an address opened in the wrong place fails
        // even when the address itself is right.
        EXPECT_EQ(r.desktop, c.desktop) << c.why;
        EXPECT_EQ(r.help, c.help) << c.why;
        EXPECT_EQ(r.messages, c.messages) << c.why;
    }
}

} // namespace
