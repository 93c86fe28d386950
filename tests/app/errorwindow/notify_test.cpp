// The program's QApplication hands an error raised in any event handler to the installed
// error handler: the user sees the handler's message and the program goes on with the
// next event. The executable's one QApplication is the program's own.
#include "app/errorwindow/program_errors.h"
#include "platform/base/runtime_error.h"
#include "platform/ui/scripted_prompter.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A control whose key handler fails as a table that another user holds would.
class failing_control : public QWidget
{
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        if (event->key() == Qt::Key_F) throw tarnok::runtime_error(3, "doc.dbf", "toets");
    }
};

TEST(notify, an_error_in_an_event_handler_reaches_the_handler_and_the_program_goes_on)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    tarnok::program_errors errors("/opt/tarnok/tarnokv8", "8.0.1");
    prompter.answer(ui::button::ok);
    prompter.answer(ui::button::ok);

    failing_control control;
    control.show();
    QTest::keyClick(&control, Qt::Key_F);
    ASSERT_EQ(prompter.questions.size(), 1u) << "the lock message, shown by the handler";
    EXPECT_EQ(prompter.questions[0].text,
              "Een bestand is niet beschikbaar:\n\ndoc.dbf\n\nProbeer het nog een keer");
    EXPECT_EQ(prompter.questions[0].code, 48);
    QTest::keyClick(&control, Qt::Key_A);
    EXPECT_EQ(control.keys, 2) << "the next event is handled";
    EXPECT_EQ(prompter.questions.size(), 1u);

    // A timer's slot is an event handler too.
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        throw tarnok::runtime_error(109, "klant.dbf", "timer");
    });
    QTest::qWait(50);
    EXPECT_TRUE(ran);
    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_NE(prompter.questions[1].text.find("klant.dbf"), std::string::npos);
}

} // namespace

int main(int argc, char** argv)
{
    tarnok::tarnok_application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
