/*
 * Drives the import dialog through real button clicks and key events, with recording functions in
 * place of the import procedures. The fixture opens a copy of the set table, and the dialog runs
 * modally while a queued action operates it. What the chosen module received ends up in a list
 * that the tests compare. Captions and warnings are checked on dialogs that are built but not
 * shown, and a last test compares the import types with the real procedure table.
 */
#include "imports/forms/frmimporteermisset.h"
#include "imports/forms/import_procedures.h"
#include "imports/import_types.h"
#include "platform/base/runtime_error.h"
#include "platform/xbase/session.h"

#include "../../menus/gui_app.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using tarnok::frmimporteermisset;

class import_dialog : public ::testing::Test, with_gui
{
protected:
    void SetUp() override
    {
        fs::copy(SAMPLE_DATA_DIR, data_, fs::copy_options::recursive);
        sets_ = &s_.open(data_ / "calcsets.dbf", "calcsets");
        // Ordered by number and placed on the top row, the table offers set 0 first. Tests that do
        // not move it or choose otherwise expect 0.
        sets_->set_order("nummer");
        sets_->go_top();
    }
    // The modules of the test, each recording the set it got and whether a dialog
    // showed meanwhile.
    tarnok::import_modules modules()
    {
        tarnok::import_modules m;
        for (const char* name : {"imp_nre", "impxcalcstam", "imp_ibis"})
            m[name] = [this, name](double set) {
                // The number is recorded as an integer, giving texts like "imp_nre 1". A dialog
                // still on screen adds a suffix, so the plain comparisons in the tests also prove
                // that it was hidden while the module ran.
                started.push_back(std::string(name) + " " + std::to_string(int(set)));
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (dynamic_cast<frmimporteermisset*>(w) && w->isVisible())
                        started.back() += " (dialog visible)";
                // The throw comes after the recording, so a test can still see that the module was
                // started.
                if (throws) throw tarnok::runtime_error(1105, "schijf vol");
            };
        return m;
    }
    // Runs the dialog; `act` is done on it once it shows.
    void run(const std::string& key, std::function<void(frmimporteermisset&)> act)
    {
        // The dialog's run() does not return until the dialog closes, so the action has to be
        // queued beforehand. The timer fires inside the modal event loop, where the active modal
        // widget is the dialog. An action that leaves it open would hang the test.
        QTimer::singleShot(0, [act] {
            auto* d = dynamic_cast<frmimporteermisset*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            act(*d);
        });
        frmimporteermisset::run(*sets_, key, modules());
    }
    static int open_dialogs()
    {
        // Hidden dialogs count too, so a result of 0 means that the dialog is gone and not merely
        // out of sight.
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<frmimporteermisset*>(w)) ++n;
        return n;
    }

    QTemporaryDir dir_;
    // Members are built in the order of declaration: the temporary folder must exist before its
    // path is taken here.
    const fs::path data_ = fs::path(dir_.path().toStdString()) / "data";
    xbase::session s_;
    xbase::table* sets_ = nullptr;
    std::vector<std::string> started;
    bool throws = false;
};

struct shown
{
    const char* key;
    std::string caption, prompt, warning; // empty warning: hidden
};

TEST_F(import_dialog, each_key_names_its_source_and_its_warning)
{
    const std::string standard = "Let op! Alle werkpakketten en tarieven in de calculatieset "
                                 "worden overschreven maak eerst een backup van de bestanden "
                                 "voordat u importeert !";
    const std::string headings = "Het importprogramma genereert zelf tussenkopjes voor de "
                                 "tarieven. U kunt deze aanpassen bij [Stamgegevens tarieven]";
    // The space at the end belongs to the expected text. With the second warning added, the label
    // has "programma. " followed by a line break and "Let op 2!".
    const std::string xcalc1 = "Let op 1! Maak eerst een backup van uw XCalc bestanden voor u "
                               "ze importeert in het RAW programma. ";
    const std::vector<shown> cases = {
        {"XCalc", "Importeren XCalc tarieven",
         "XCalc tarieven importeren in calculatieset:", xcalc1 + "\nLet op 2! " + headings},
        {"XCalc wp", "Importeren XCalc werkpakketten",
         "XCalc werkpakketten importeren in calculatieset:", xcalc1},
        {"NRE", "Importeren NRE tarieven", "NRE tarieven importeren in calculatieset:", headings},
        {"Ibis", "Importeren IBIS werkpakketten",
         "IBIS werkpakketten importeren in calculatieset:", standard},
        {"LorvikTarieven", "Importeren van Lorvik tarieven",
         "van Lorvik tarieven importeren in calculatieset:", headings},
        {"Archidat", "Importeren Archidat GWW-kosten",
         "Archidat GWW-kosten importeren in calculatieset:", ""},
    };
    for (const shown& c : cases) {
        // An empty module table will do, since OK is not pressed here.
        frmimporteermisset d(*sets_, c.key, {});
        EXPECT_EQ(d.windowTitle().toStdString(), c.caption) << c.key;
        EXPECT_EQ(d.lblPrompt->text().toStdString(), c.prompt) << c.key;
        // The dialog itself is not shown, so isVisible() would be false for every label.
        // isVisibleTo() tells whether the label would show along with its parent.
        EXPECT_EQ(d.lblWarning->isVisibleTo(&d), !c.warning.empty()) << c.key;
        if (!c.warning.empty()) {
            EXPECT_EQ(d.lblWarning->text().toStdString(), c.warning) << c.key;
        }
        EXPECT_EQ(d.lblMultiUser->text().toStdString(),
                  "In een multi-user omgeving kunnen er geen andere gebruikers met het "
                  "programma werken tijdens het importeren van de kostenbestanden !");
        EXPECT_EQ(d.importtype, c.key);
        EXPECT_TRUE(d.cmdOk->isDefault());
        EXPECT_EQ(d.cmdCancel->text().toStdString(), "Annuleren");
    }
}

TEST_F(import_dialog, ok_runs_the_module_with_the_chosen_set_and_the_dialog_hidden)
{
    sets_->skip(1); // the list starts on the table's current row
    run("NRE", [](frmimporteermisset& d) {
        EXPECT_EQ(d.cboCalcset->count(), 2);
        EXPECT_EQ(d.cboCalcset->currentText().toStdString(), "onderaanneming");
        EXPECT_FALSE(d.cboCalcset->isEditable());
        d.cmdOk->click();
    });
    EXPECT_EQ(started, (std::vector<std::string>{"imp_nre 1"}));
    EXPECT_EQ(open_dialogs(), 0);
    // The second run picks row 0 by hand, which shows that the set comes from the list and not
    // from the row the table stands on.
    run("Ibis", [](frmimporteermisset& d) {
        d.cboCalcset->setCurrentIndex(0);
        d.cmdOk->click();
    });
    EXPECT_EQ(started.back(), "imp_ibis 0");
}

TEST_F(import_dialog, escape_cancel_and_unknown_keys_start_nothing)
{
    run("NRE", [](frmimporteermisset& d) {
        // The event goes straight to the dialog, so the outcome does not depend on which widget
        // has the keyboard focus.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &escape);
    });
    run("NRE", [](frmimporteermisset& d) { d.cmdCancel->click(); });
    // Outside the table, and a key whose module is not there yet: OK only closes.
    run("Onbekend", [](frmimporteermisset& d) { d.cmdOk->click(); });
    // modules() holds three names and the one for this key is not among them.
    run("Wavin", [](frmimporteermisset& d) { d.cmdOk->click(); });
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(open_dialogs(), 0);
}

TEST_F(import_dialog, an_error_of_the_module_comes_out_after_the_dialog_went)
{
    throws = true;
    // The exception has to leave the modal loop and reach the caller of run(). The count of 0
    // below shows that the dialog was destroyed on the way.
    EXPECT_THROW(run("XCalc", [](frmimporteermisset& d) { d.cmdOk->click(); }),
                 tarnok::runtime_error);
    EXPECT_EQ(started, (std::vector<std::string>{"impxcalcstam 0"}));
    EXPECT_EQ(open_dialogs(), 0);
}

TEST(import_procedures, every_type_of_the_submenu_starts_a_procedure)
{
    // Every type's module is there, except the publisher's web import, which takes the
    // account and proxy settings: the program adds it to the dialog's modules.
    for (const char* key : {"Archidat", "Elsevier", "XCalc", "XCalc wp", "Hesper", "NRE", "Wavin",
                            "LorvikTarieven", "RVLDTarieven", "RVLDWerkpakketten", "Ibis"}) {
        // The lookup comes first and must succeed, because its result is dereferenced to get the
        // module name.
        const tarnok::import_type* t = tarnok::find_import_type(key);
        ASSERT_NE(t, nullptr) << key;
        EXPECT_TRUE(tarnok::import_procedures().contains(t->module)) << key;
    }
    EXPECT_FALSE(tarnok::import_procedures().contains("imp_elsevierweb"));
}

} // namespace
