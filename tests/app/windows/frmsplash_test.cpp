#include "../qt_app.h"
#include "app/windows/frmsplash.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {

void delete_closed_windows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(frmsplash, startup_steps_end_in_ok)
{
    test_application();
    auto* splash = new tarnok::frmsplash(2);
    EXPECT_EQ(splash->startmode(), 2);
    splash->bezig("Initialiseren...");
    splash->bezig("Libraries openen...");
    EXPECT_EQ(splash->steps().toStdString(),
              "Applicatie starten... ok\nInitialiseren... ok\nLibraries openen...\n   ");
    delete splash;
}

TEST(frmsplash, three_steps_in_information_mode)
{
    test_application();
    auto* splash = new tarnok::frmsplash(1);
    splash->bezig("Een");
    splash->bezig("Twee");
    splash->bezig("Drie");
    EXPECT_EQ(splash->steps().toStdString(), "Een ok\nTwee ok\nDrie\n   ");
    delete splash;
}

TEST(frmsplash, without_application_object_hides_the_version)
{
    test_application();
    auto* splash = new tarnok::frmsplash();
    EXPECT_EQ(splash->startmode(), 0);
    EXPECT_TRUE(splash->version_line().isEmpty());
    EXPECT_TRUE(splash->modules().isEmpty());
    delete splash;
}

TEST(frmsplash, vullen_lists_version_modules_and_marks)
{
    test_application();
    tarnok::splash_facts facts;
    facts.versie = "8.0.1";
    facts.v_isbestek = true;
    facts.isadmin = true;
    facts.isvgplan = true;
    facts.zpedit = true;
    facts.visi = true;
    tarnok::frmsplash::set_translator(
        [](const std::string& s) { return s == "Versie" ? std::string("Version") : s; });
    auto* splash = new tarnok::frmsplash(2, &facts);
    tarnok::frmsplash::set_translator({});
    EXPECT_EQ(splash->version_line().toStdString(), "Version 8.0.1");
    EXPECT_EQ(splash->modules().toStdString(),
              "\u00b7 DOR-Ediriv\n\u00b7 ZID-Udozazevodeva\n\u00b7 V&G-plan\n");
    EXPECT_TRUE(splash->mark_visible(0));
    EXPECT_FALSE(splash->mark_visible(1));
    EXPECT_TRUE(splash->mark_visible(2));
    delete splash;
}

TEST(frmsplash, key_or_click_closes_it)
{
    test_application();
    QPointer<tarnok::frmsplash> by_key = new tarnok::frmsplash(2);
    by_key->show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(by_key, &key);
    QPointer<tarnok::frmsplash> by_click = new tarnok::frmsplash(1);
    by_click->show();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(by_click, &click);
    delete_closed_windows();
    EXPECT_TRUE(by_key.isNull());
    EXPECT_TRUE(by_click.isNull());
}

} // namespace
