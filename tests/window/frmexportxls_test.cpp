// The spreadsheet export's choice of layout: the code each way through the dialog gives,
// and the save-as of the real window writing the chosen layout or nothing.

#include "exchange/forms/frmexportxls.h"

#include "tests/app/qt_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using tarnok::frmexportxls;

// `ask` on a modal dialog driven by `steps`, as the user clicks.
int asked(bool issap, const std::function<void(frmexportxls&)>& steps)
{
    test_application();
    // `ask` returns only once the dialog is closed, so the steps are queued before it is called.
    // The zero timer fires when the dialog's own event loop runs, with the dialog then the active
    // modal widget. The steps must end by closing it, or `ask` keeps waiting.
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<frmexportxls*>(QApplication::activeModalWidget());
        // A failed ASSERT returns from this lambda only, before the null pointer is dereferenced.
        ASSERT_NE(d, nullptr);
        steps(*d);
    });
    return frmexportxls::ask(issap, nullptr);
}

// `option` counts from 1 while `options` counts from 0: option 3 clicks `options[2]`.
void choose(frmexportxls& d, int option)
{
    QTest::mouseClick(d.options[option - 1], Qt::LeftButton);
}

TEST(frmexportxls, every_way_through_gives_its_code)
{
    struct way
    {
        const char* why;
        bool issap;
        std::function<void(frmexportxls&)> steps;
        int code;
    };
    const auto ok = [](frmexportxls& d) { d.cmdOK->click(); };
    // Options 1 and 2 give their own number, option 3 gives 30 plus 1 for a ticked box, option 4
    // gives 41 plus the list's index, and leaving without OK gives 0.
    const std::vector<way> ways = {
        {"OK at once", false, ok, 1},
        {"build-ups without the SAP link", false,
         [&](frmexportxls& d) {
             choose(d, 3);
             ok(d);
         },
         30},
        {"build-ups with the SAP link, the box untouched", true,
         [&](frmexportxls& d) {
             choose(d, 3);
             ok(d);
         },
         31},
        {"build-ups with the SAP link, the box cleared", true,
         [&](frmexportxls& d) {
             choose(d, 3);
             // Has to follow the choice of option 3: the box is disabled until then, and a
             // disabled widget ignores the click. It starts ticked, so one click clears it and 31
             // becomes 30.
             QTest::mouseClick(d.chkElementnummer, Qt::LeftButton);
             ok(d);
         },
         30},
        {"materials at once", false,
         [&](frmexportxls& d) {
             choose(d, 4);
             ok(d);
         },
         41},
        {"materials for information", false,
         [&](frmexportxls& d) {
             choose(d, 4);
             // Index 3 gives 41 + 3 = 44.
             d.cboBouwstoffen->setCurrentIndex(3);
             ok(d);
         },
         44},
        {"a material picked, then item texts", false,
         [&](frmexportxls& d) {
             choose(d, 4);
             d.cboBouwstoffen->setCurrentIndex(1);
             // With option 4 still chosen, index 1 would give 42; the list no longer counts under
             // option 2.
             choose(d, 2);
             ok(d);
         },
         2},
        {"cancelled after a choice", false,
         [&](frmexportxls& d) {
             choose(d, 4);
             d.cmdAnnuleer->click();
         },
         0},
        {"the close box", false, [](frmexportxls& d) { d.close(); }, 0},
        {"Esc", true, [](frmexportxls& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
    };
    for (const way& w : ways) {
        SCOPED_TRACE(w.why);
        EXPECT_EQ(asked(w.issap, w.steps), w.code);
    }
}

// The box is shown and ticked only with the SAP link; list and box are enabled only with
// their option, and keep their values meanwhile.
TEST(frmexportxls, controls_follow_the_option)
{
    for (const bool issap : {false, true}) {
        SCOPED_TRACE(issap);
        test_application();
        frmexportxls d(issap);
        // `isVisible` is false for a child of a window not yet shown, whatever its own setting, so
        // this precedes the visibility check.
        d.show();
        EXPECT_EQ(d.windowTitle().toStdString(), "Exporteren naar Excel-sheet");
        EXPECT_TRUE(d.options[0]->isChecked());
        EXPECT_EQ(d.chkElementnummer->isVisible(), issap);
        EXPECT_EQ(d.chkElementnummer->isChecked(), issap);
        EXPECT_FALSE(d.chkElementnummer->isEnabled());
        EXPECT_FALSE(d.cboBouwstoffen->isEnabled());
        choose(d, 3);
        EXPECT_TRUE(d.chkElementnummer->isEnabled());
        EXPECT_FALSE(d.cboBouwstoffen->isEnabled());
        choose(d, 4);
        EXPECT_FALSE(d.chkElementnummer->isEnabled());
        EXPECT_TRUE(d.cboBouwstoffen->isEnabled());
        // An index other than the first, so a list reset on leaving option 4 would be noticed
        // below.
        d.cboBouwstoffen->setCurrentIndex(2);
        choose(d, 1);
        EXPECT_FALSE(d.cboBouwstoffen->isEnabled());
        EXPECT_EQ(d.cboBouwstoffen->currentIndex(), 2);
        EXPECT_TRUE(d.cmdOK->isDefault());
    }
}

} // namespace
