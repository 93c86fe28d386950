/*
 * Follows a login from the question function through the installed prompter to the dialog and back
 * as one text, name and password joined by a bar. The tests of typing and cancelling use the real
 * dialog, operated from a queued timer because the question blocks until it is answered. Those on
 * icon and promotion use a scripted prompter instead and look at the request it recorded. An empty
 * answer means cancelled, whereas a confirmed login without any input still gives the bar.
 */
#include "../qt_app.h"
#include "app/dialogs/login_dialog.h"
#include "app/procedures/login_question.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/widgets/qt_prompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

namespace {

using tarnok::login_dialog;

// The question function returns only the answer text, so the dialog has to be found among the
// top-level windows. Hidden ones are skipped; null when none is visible.
login_dialog* shown_dialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<login_dialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Asks the question through the program's prompter, with `user` acting on the dialog once
// it shows; the answer text the callers get.
std::string ask(const std::string& name, const std::string& password,
                const std::function<void(login_dialog&)>& user)
{
    test_application();
    ui::qt_prompter prompter;
    // The Qt prompter gets its login dialog as a function, so this must be set before the question
    // is asked.
    prompter.set_login_dialog(&login_dialog::ask);
    ui::scoped_prompter installed(prompter);
    bool acted = false;
    // Must be queued before the question, which blocks. Capturing by reference works because the
    // locals stay alive while the dialog's event loop runs.
    QTimer::singleShot(0, [&] {
        login_dialog* d = shown_dialog();
        if (!d) return;
        acted = true;
        user(*d);
    });
    std::string answer = tarnok::frmdrawinloggen(name, password, "Visi inloggen", "");
    // Tells an answer given by the user's actions from one that came back without any dialog,
    // which could be the same empty text.
    EXPECT_TRUE(acted) << "the dialog did not show";
    return answer;
}

TEST(login_dialog, ok_joins_name_and_password_without_trailing_blanks)
{
    const struct
    {
        const char* reason;
        const char* name;
        const char* password;
        const char* typed_name;
        const char* typed_password;
        const char* answer;
    } cases[] = {
        {"nothing typed", "", "", "", "", "|"},
        {"typed in both", "", "", "piet", "geheim", "piet|geheim"},
        {"trailing blanks go, leading stay", "", "", "  jan  ", " pw  ", "  jan| pw"},
        {"given values kept", "visi", "wacht", "", "", "visi|wacht"},
        {"a bar in the name is refused", "", "", "a|b", "x|y", "ab|x|y"},
    };
    // Only trailing blanks go, per field: "  jan  " and " pw  " give "  jan| pw". The bar
    // separates the two fields, so it is kept out of the name, and "a|b" ends as "ab". The
    // password may hold one, because the answer is split at the first bar only.
    for (const auto& c : cases) {
        const std::string answer = ask(c.name, c.password, [&](login_dialog& d) {
            QTest::keyClicks(d.naam(), QString::fromUtf8(c.typed_name));
            QTest::keyClicks(d.wachtwoord(), QString::fromUtf8(c.typed_password));
            QTest::keyClick(d.wachtwoord(), Qt::Key_Return);
        });
        EXPECT_EQ(answer, c.answer) << c.reason;
    }
}

TEST(login_dialog, annuleren_escape_and_the_close_box_give_the_empty_text)
{
    const std::function<void(login_dialog&)> ways[] = {
        [](login_dialog& d) { QTest::mouseClick(d.annuleren_button(), Qt::LeftButton); },
        [](login_dialog& d) { QTest::keyClick(d.naam(), Qt::Key_Escape); },
        [](login_dialog& d) { d.close(); },
    };
    int way = 0;
    for (const auto& close : ways) {
        // Both fields are filled and the password is changed as well, so an empty answer shows
        // that neither the given nor the typed values leak out of a cancelled dialog.
        const std::string answer = ask("jan", "pw", [&](login_dialog& d) {
            QTest::keyClicks(d.wachtwoord(), "anders");
            close(d);
        });
        EXPECT_EQ(answer, "") << "way " << way++;
    }
}

TEST(login_dialog, the_focus_starts_in_the_password_when_a_name_is_given)
{
    test_application();
    for (const bool named : {true, false}) {
        // The request is built by hand without mentioning a promotion, which is why promotion() is
        // expected to be null below.
        login_dialog d({named ? "jan" : "", "pw", "Visi inloggen", {}});
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.focusWidget(), named ? d.wachtwoord() : d.naam()) << named;
        EXPECT_EQ(d.wachtwoord()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d.windowTitle(), QString("Visi inloggen"));
        EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(d.windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(d.promotion(), nullptr);
    }
}

TEST(login_dialog, only_a_caption_of_the_cost_data_product_takes_its_icon)
{
    QTemporaryDir icons;
    // The icon file is there for each case, so an empty icon_file in the request is decided by the
    // caption and not by a missing file.
    std::ofstream(icons.filePath("REED.ICO").toStdString()) << "icon";
    const std::string product = std::string(tarnok::cost_data_product);
    const struct
    {
        std::string caption;
        bool reed;
    } cases[] = {
        {product + " inloggen", true},
        {"Visi inloggen", false},
        {"Bouwkosten-online inloggen", false},
        {"Inloggen " + product, false},
    };
    // The product name has to open the caption: the last row contains it at the end and gets no
    // icon.
    for (const auto& c : cases) {
        ui::scripted_prompter p;
        ui::scoped_prompter installed(p);
        p.answer_login(std::nullopt);
        EXPECT_EQ(tarnok::frmdrawinloggen("n", "w", c.caption, icons.path().toStdString()), "");
        ASSERT_EQ(p.login_requests.size(), 1u);
        EXPECT_EQ(p.login_requests[0].caption, c.caption);
        EXPECT_EQ(p.login_requests[0].icon_file.empty(), !c.reed) << c.caption;
        EXPECT_FALSE(p.login_requests[0].promotion);
    }
}

TEST(login_dialog, the_promotion_passes_the_focus_on_to_the_name)
{
    test_application();
    ui::scripted_prompter p;
    {
        ui::scoped_prompter installed(p);
        // The scripted answer still has its trailing blanks, so it is the question function, not
        // the dialog, that turns it into "a|b".
        p.answer_login(ui::login_answer{"a ", "b "});
        EXPECT_EQ(tarnok::frmreedinloggen("", "", "x"), "a|b");
        ASSERT_EQ(p.login_requests.size(), 1u);
        EXPECT_TRUE(p.login_requests[0].promotion);
    }
    // The recorded request now feeds a real dialog, so what the question function asks for is also
    // what gets displayed.
    login_dialog d(p.login_requests[0]);
    d.show();
    ASSERT_NE(d.promotion(), nullptr);
    d.promotion()->setFocus();
    // Two rounds of events, so that a focus change posted during the first is carried out as well
    // before the focus is read.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(d.focusWidget(), d.naam());
}

TEST(login_dialog, the_answer_splits_at_the_first_bar)
{
    using tarnok::split_login;
    // Everything after the first bar belongs to the password, "pw|x" here. Without a bar the whole
    // text is the name and the password stays empty.
    EXPECT_EQ(split_login("jan|pw|x"), std::make_pair(std::string("jan"), std::string("pw|x")));
    EXPECT_EQ(split_login("|"), std::make_pair(std::string(), std::string()));
    EXPECT_EQ(split_login("jan"), std::make_pair(std::string("jan"), std::string()));
}

} // namespace
