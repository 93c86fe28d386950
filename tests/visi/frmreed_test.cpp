/*
 * Runs the log-in window and its web page against a local library_server, while a scripted
 * prompter answers the questions. The fixture's env() ties the window's callbacks to fields of the
 * fixture: a test sets `account` and `document` beforehand and reads `stored`, `handed` and
 * `statuses` afterwards. Answers have to be queued before the call that asks for them. Tests then
 * report a ready basket, either by loading a page or by calling navigated() directly, and compare
 * the server's log, which shows the requests in order.
 */
#include "visi/forms/frmreed.h"

#include "../app/qt_app.h"
#include "app/procedures/login_question.h"
#include "loopback_service.h"
#include "platform/ui/scripted_prompter.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "../app/wait_for.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tarnok::frmreed;

// A std::string, so that the expected titles and messages can be put together with +.
const std::string product{tarnok::cost_data_product};

class frmreed_test : public ::testing::Test
{
protected:
    void SetUp() override { test_application(); }

    // The callbacks hold `this`, so a window must not outlive the fixture; the tests keep it in a
    // local pointer. They read the fields when called, which lets a test change `document` after
    // the window has opened.
    tarnok::frmreed_env env(const std::string& wsdl = "/wsdl")
    {
        tarnok::frmreed_env e;
        e.account = [this] { return account; };
        e.store_account = [this](const std::string& n, const std::string& p) {
            stored.push_back(n + "/" + p);
        };
        e.url = server.url("/bibliotheek");
        e.webservice = server.url(wsdl);
        // The answer has three meanings: an empty string is success, other text is the reason for
        // a refusal, and no value means there is no document. The XML is noted before the answer
        // is given, so `handed` counts refused baskets as well.
        e.take_over = [this](const std::string& xml) -> std::optional<std::string> {
            handed.push_back(xml);
            return document;
        };
        e.status = [this](const std::string& t) { statuses.push_back(t); };
        return e;
    }
    // Opens the window after the log-in `name`, `password`; waits for the library page.
    std::unique_ptr<frmreed> open(const std::string& name, const std::string& password)
    {
        // Queued first, because frmreed::open asks for the log-in before it returns. The window it
        // returns belongs to the caller, and is null when it did not open.
        prompter.answer_login(ui::login_answer{name, password});
        std::unique_ptr<frmreed> w(frmreed::open(env()));
        if (!w) return w;
        w->show();
        // Loaded whole, as before a user clicks on it: a navigation started while the
        // first load is still running is not always reported by the browser engine.
        wait_for([&] {
            // Both halves are needed: the page may also count as not loading before its first
            // request has left, and the log alone doesn't show that loading has ended.
            return server.log().find("GET /bibliotheek") != std::string::npos &&
                   !w->browser()->page()->isLoading();
        });
        return w;
    }
    // The page at `path` shown; true once `done` holds.
    bool navigate(frmreed& w, const std::string& path, const std::function<bool()>& done)
    {
        w.browser()->setUrl(QUrl(QString::fromStdString(server.url(path))));
        return wait_for(done);
    }
    std::vector<std::string> told() const
    {
        std::vector<std::string> out;
        for (const auto& q : prompter.questions)
            out.push_back(q.title + ": " + q.text);
        return out;
    }

    visi_test::library_server server;
    ui::scripted_prompter prompter;
    // Declared after `prompter`, so it is destroyed first and the prompter is still there while it
    // is being uninstalled.
    ui::scoped_prompter installed{prompter};
    std::pair<std::string, std::string> account{"jan", ""};
    std::optional<std::string> document = std::string();
    std::vector<std::string> stored, handed, statuses;
};

TEST_F(frmreed_test, the_page_opens_for_the_typed_account_and_the_basket_is_emptied_first)
{
    // The name is typed with a space at its end, which must be gone in what is stored and sent.
    // The password has "&" and "#" because these would split or cut off the query if they went
    // into the address unencoded.
    auto w = open("jan ", "a&b#c");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(prompter.login_requests.size(), 1u);
    EXPECT_EQ(prompter.login_requests[0].name, "jan");
    EXPECT_EQ(prompter.login_requests[0].caption, product + " inloggen");
    EXPECT_EQ(stored, std::vector<std::string>{"jan/a&b#c"});
    // Comparing the whole log also fixes the order: the basket is cleared before the page is
    // requested, so nothing from an earlier visit is left in it.
    EXPECT_EQ(server.log(), "SOAP /soap clearbasket ZPRAW jan\n"
                            "GET /bibliotheek [('username', 'jan'), ('password', 'a&b#c'), "
                            "('swh_identifier', 'ZPRAW')]\n");
    EXPECT_EQ(w->windowTitle().toStdString(), product);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(statuses.front(), product + " openen");
    // "&" is %26 in an address, so "a%26b" in a status text would mean that the address, with its
    // password, was shown.
    for (const auto& s : statuses)
        EXPECT_EQ(s.find("a%26b"), std::string::npos) << "the address never shows: " << s;
}

TEST_F(frmreed_test, a_ready_basket_goes_to_the_document_and_the_window_hides)
{
    auto w = open("jan", "pw");
    ASSERT_NE(w, nullptr);
    // Goes through the browser, so the window's own link to page changes is tested too. The
    // capitals in BasketReady matter: other tests write basketready, and both must work.
    ASSERT_TRUE(navigate(*w, "/klaar?BasketReady=1", [&] { return !w->isVisible(); }))
        << server.log() << w->browser()->url().toString().toStdString();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_NE(handed[0].find("<Specificatie Code=\"WP7\""), std::string::npos) << handed[0];
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_NE(server.log().find("SOAP /soap getbasket ZPRAW jan\nSOAP /soap clearbasket ZPRAW "
                                "jan\n"),
              std::string::npos)
        << server.log();
    // Another page is no signal.
    w->show();
    ASSERT_TRUE(navigate(*w, "/anders?basketready=0",
                         [&] { return server.log().find("GET /anders") != std::string::npos; }));
    // There is no event to wait for when nothing should happen; the pause gives a wrong take-over
    // time to show up in `handed`.
    QTest::qWait(300);
    EXPECT_EQ(handed.size(), 1u);
}

TEST_F(frmreed_test, a_refused_take_over_is_told_and_without_a_document_the_basket_is_only_emptied)
{
    auto w = open("jan", "pw");
    ASSERT_NE(w, nullptr);
    document = "Het is niet mogelijk om elementen aan tussenposten toe te voegen.";
    prompter.answer(ui::button::ok);
    // Called directly, without loading a page, so the result can be checked on the next line.
    w->navigated(server.url("/klaar?basketready=1"));
    EXPECT_TRUE(w->isVisible()) << "the window stays";
    EXPECT_EQ(told(), std::vector<std::string>{product + ": " + *document});

    document.reset();
    // Marks the end of the log so far, so that only the requests of the second signal are
    // compared.
    const std::size_t before = server.log().size();
    w->navigated(server.url("/klaar?basketready=1"));
    EXPECT_EQ(server.log().substr(before),
              "SOAP /soap getbasket ZPRAW jan\nSOAP /soap clearbasket ZPRAW jan\n");
    EXPECT_EQ(handed.size(), 2u) << "asked once more, and nothing was inserted";
    EXPECT_EQ(told().size(), 1u);
}

// Clearing after a failed fetch would lose the user's choice, so the log must show two getbasket
// requests and no clearbasket.
TEST_F(frmreed_test, a_basket_that_is_no_list_is_asked_twice_and_stays_on_the_service)
{
    prompter.answer_login(ui::login_answer{"jan", "pw"});
    std::unique_ptr<frmreed> w(frmreed::open(env("/wsdl-text")));
    ASSERT_NE(w, nullptr);
    const std::size_t before = server.log().size();
    prompter.answer(ui::button::ok);
    w->navigated(server.url("/klaar?basketready=1"));
    EXPECT_EQ(server.log().substr(before),
              "SOAP /soap-text getbasket ZPRAW jan\nSOAP /soap-text getbasket ZPRAW jan\n")
        << "no clear";
    EXPECT_EQ(told(), std::vector<std::string>{product + ": Het ophalen van de gegevens is niet "
                                                         "gelukt."});
    EXPECT_TRUE(handed.empty());
}

TEST_F(frmreed_test, the_window_does_not_open_without_a_log_in_or_a_service)
{
    const struct
    {
        const char* why;
        std::optional<ui::login_answer> login;
        // An empty `url` leaves the address from env() in place.
        std::string wsdl, url;
        std::vector<std::string> told;
    } cases[] = {
        {"cancelled", std::nullopt, "/wsdl", "", {}},
        {"nothing typed",
         ui::login_answer{"", ""},
         "/wsdl",
         "",
         {product + ": Inloggegevens zijn niet ingevoerd."}},
        {"an unreadable WSDL",
         ui::login_answer{"jan", "pw"},
         "/wsdl-geen",
         "",
         {product + ": De " + product + "-webservice kan niet geopend worden."}},
        {"a page that is no web address",
         ui::login_answer{"jan", "pw"},
         "/wsdl",
         "file:///etc/passwd",
         {product + ": De " + product + "-webservice kan niet geopend worden."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // told() lists all questions since the last clear, so without this a case would also see
        // the messages of those before it.
        prompter.questions.clear();
        prompter.answer_login(c.login);
        // One OK for each message expected, queued before open() is called.
        for (std::size_t i = 0; i < c.told.size(); ++i)
            prompter.answer(ui::button::ok);
        tarnok::frmreed_env e = env(c.wsdl);
        if (!c.url.empty()) e.url = c.url;
        std::unique_ptr<frmreed> w(frmreed::open(e));
        EXPECT_EQ(w, nullptr);
        EXPECT_EQ(told(), c.told);
    }
    // Looks back over all the cases: the page address carries the name and password, so it may not
    // be requested when the window doesn't open.
    EXPECT_EQ(server.log().find("GET /bibliotheek"), std::string::npos);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt WebEngine needs this attribute before the application object is made, which is why these
    // tests have a main of their own.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    test_application();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
