// The choice of the files to send: the BW box names the next version and starts checked,
// the SAP box does not, and the boxes give the action; "Annuleren" and no box give 0.
#include "imports/erp/forms/frmkramelexport.h"

#include "../../menus/gui_app.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(frmkramelexport, the_boxes_give_the_action)
{
    // Qt needs its application object before the first widget is constructed.
    gui_application();
    {
        // The argument is the stored version, and the BW box names the one after it: 1 gives
        // "versie 2".
        tarnok::frmkramelexport form(1);
        EXPECT_EQ(form.windowTitle(), "Tavrik-exportbestand verzenden");
        auto* bw = form.findChild<QCheckBox*>("chkBW");
        auto* sap = form.findChild<QCheckBox*>("chkSAP");
        ASSERT_TRUE(bw && sap);
        EXPECT_EQ(bw->text(), "BW-export - versie 2");
        EXPECT_TRUE(bw->isChecked());
        EXPECT_EQ(sap->text(), "SAP-export");
        EXPECT_FALSE(sap->isChecked());
        EXPECT_TRUE(form.findChild<QPushButton*>("cmdDoorgaan")->isDefault());
        // The label is matched by its text among all labels, so its object name does not matter.
        bool asked = false;
        for (auto* l : form.findChildren<QLabel*>())
            asked = asked || l->text() == "Welke export moet verstuurd worden?";
        EXPECT_TRUE(asked);
    }
    struct row
    {
        bool bw, sap;
        const char* button;
        // BW counts 1 and SAP 2, so both boxes give 3; "cmdAnnuleren" gives 0 even with both
        // checked.
        int action;
    } rows[] = {{true, true, "cmdDoorgaan", 3},  {true, false, "cmdDoorgaan", 1},
                {false, true, "cmdDoorgaan", 2}, {false, false, "cmdDoorgaan", 0},
                {true, true, "cmdAnnuleren", 0}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.button + std::to_string(r.bw) + std::to_string(r.sap));
        // Queued before run() because that call blocks in the modal dialog's event loop, which
        // then fires the timer and lets the lambda find the open form.
        QTimer::singleShot(0, [r] {
            auto* form = qobject_cast<tarnok::frmkramelexport*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            // Both boxes are set explicitly, since BW starts checked and a row with bw false must
            // clear it.
            form->findChild<QCheckBox*>("chkBW")->setChecked(r.bw);
            form->findChild<QCheckBox*>("chkSAP")->setChecked(r.sap);
            form->findChild<QPushButton*>(r.button)->click();
        });
        EXPECT_EQ(tarnok::frmkramelexport::run(4), r.action);
    }
}

} // namespace
