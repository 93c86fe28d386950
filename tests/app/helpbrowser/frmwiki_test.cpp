#include "app/helpbrowser/frmwiki.h"
#include "app/procedures/questions.h"
#include "app/startup/web_service.h"
#include "platform/commandbar/command_bars.h"

#include "../app_object_fixture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include "../wait_for.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Two pages on a loopback web server: "een" links to "twee".
class pages
{
public:
    pages()
    {
        const fs::path root = dir_.path().toStdString();
        std::ofstream(root / "een.html")
            << "<html><head><title>Een</title></head><body style='margin:0'>"
               "<a id='naar' href='twee.html' style='display:block;width:300px;"
               "height:100px'>naar twee</a></body></html>";
        std::ofstream(root / "twee.html")
            << "<html><head><title>Twee</title></head><body>tweede pagina</body></html>";
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start("/usr/bin/python3", {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                           "--directory", dir_.path()});
        server_.waitForReadyRead(10000);
        const QString line = QString::fromUtf8(server_.readLine());
        port_ = line.section(" port ", 1).section(" ", 0, 0).toInt();
    }
    ~pages()
    {
        server_.kill();
        server_.waitForFinished();
    }
    std::string url(const char* page) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + page;
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
    int port_ = 0;
};

std::string title_of(const tarnok::frmwiki& w)
{
    return w.browser()->title().toStdString();
}

class frmwiki_test : public app_test::app_object_test
{
protected:
    tarnok::frmwiki* open_wiki(const std::string& url)
    {
        app_->doform("frmwiki", {url});
        return dynamic_cast<tarnok::frmwiki*>(app_->isformactive("frmwiki"));
    }
};

TEST_F(frmwiki_test, back_and_forward_follow_the_history_and_links_show_in_the_status_bar)
{
    pages site;
    tarnok::bind_service_commands(*app_);
    std::vector<std::string> status;
    tarnok::frmwiki_env env;
    env.status = [&](const std::string& t) { status.push_back(t); };
    env.icons_folder = ICONS_DIR;
    tarnok::frmwiki w(site.url("een.html"), env);
    w.show();
    ASSERT_TRUE(wait_for([&] { return title_of(w) == "Een"; })) << title_of(w);
    EXPECT_EQ(w.windowTitle().toStdString(), "Z&P Tarnok Help");
    EXPECT_TRUE(w.sluiten()->effective_enabled());
    EXPECT_FALSE(w.vorige()->effective_enabled()) << "one page: nothing to go back to";
    EXPECT_FALSE(w.volgende()->effective_enabled());
    EXPECT_TRUE(w.vorige()->begin_group());
    for (const auto* item : {w.sluiten(), w.vorige(), w.volgende()})
        EXPECT_FALSE(item->action()->icon().isNull()) << item->icon();

    // The pointer over the link: its address in the first panel.
    QWidget* surface = w.browser()->focusProxy();
    ASSERT_NE(surface, nullptr);
    // Moved again until the page, still settling, reports it.
    int step = 0;
    ASSERT_TRUE(wait_for([&] {
        QTest::mouseMove(surface, ++step % 2 ? QPoint(50, 40) : QPoint(52, 42));
        return !status.empty() && status.back() == site.url("twee.html");
    })) << (status.empty() ? "no status text" : status.back());

    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(50, 40));
    ASSERT_TRUE(wait_for([&] { return title_of(w) == "Twee"; }));
    ASSERT_TRUE(wait_for([&] { return w.vorige()->effective_enabled(); }))
        << "a second page: back is possible";
    EXPECT_FALSE(w.volgende()->effective_enabled());

    EXPECT_TRUE(w.vorige()->run());
    ASSERT_TRUE(wait_for([&] { return title_of(w) == "Een"; }));
    ASSERT_TRUE(wait_for([&] { return w.volgende()->effective_enabled(); }));
    EXPECT_FALSE(w.vorige()->effective_enabled());

    EXPECT_TRUE(w.volgende()->run());
    ASSERT_TRUE(wait_for([&] { return title_of(w) == "Twee"; }));

    const QSize before = w.browser()->size();
    w.resize(w.width() + 120, w.height() + 80);
    ASSERT_TRUE(wait_for([&] { return w.browser()->size() != before; }));
    EXPECT_EQ(w.browser()->width(), w.centralWidget()->width());

    EXPECT_TRUE(w.sluiten()->run());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(frmwiki_test, asked_again_the_open_window_comes_forward_on_its_own_page)
{
    pages site;
    tarnok::bind_service_commands(*app_);
    tarnok::frmwiki* w = open_wiki(site.url("een.html"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(wait_for([&] { return title_of(*w) == "Een"; }));
    w->browser()->setUrl(QUrl(QString::fromStdString(site.url("twee.html"))));
    ASSERT_TRUE(wait_for([&] { return title_of(*w) == "Twee"; }));

    EXPECT_EQ(open_wiki(site.url("een.html")), w) << "one help window";
    QTest::qWait(500);
    EXPECT_EQ(title_of(*w), "Twee") << "an open form gets no arguments";
    EXPECT_FALSE(w->isModal());
    w->close();
}

} // namespace

int main(int argc, char** argv)
{
    tarnok::frmwiki::prepare_application();
    test_application();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
