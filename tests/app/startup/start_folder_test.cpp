// The program's start as the build lays it out: the start folder beside the program and
// Qt's Dutch texts; the open dialog of a document, a real Qt dialog, starts in the
// document folder and speaks Dutch.
#include "../app_object_fixture.h"
#include "app/dialogs/frmcommondialog.h"
#include "app/settings/ini_file.h"
#include "app/startup/qt_translations.h"
#include "platform/widgets/qt_prompter.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace fs = std::filesystem;

class start_folder_test : public app_test::app_object_test
{
protected:
    void SetUp() override
    {
        app_object_test::SetUp();
        previous_folder_ = QDir::currentPath();
    }
    void TearDown() override
    {
        // Qt's English texts again for the other tests of this program.
        for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
            delete t;
        QDir::setCurrent(previous_folder_);
        tarnok::set_rawini_file({});
        app_object_test::TearDown();
    }

    // What the dialog showed when it opened: its folder and its buttons' texts.
    struct seen
    {
        std::string folder;
        QStringList buttons;
    };
    seen open_dialog(int code)
    {
        seen s;
        QTimer look;
        look.setSingleShot(true);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            s.folder = d->directory().absolutePath().toStdString();
            if (auto* box = d->findChild<QDialogButtonBox*>())
                for (QAbstractButton* b : box->buttons())
                    s.buttons << b->text();
            d->reject();
        });
        look.start(0);
        ui::qt_prompter qt;
        ui::scoped_prompter use{qt};
        EXPECT_EQ(tarnok::frmcommondialog(*app_, code), "") << "cancelled";
        return s;
    }

    QString previous_folder_;
};

TEST_F(start_folder_test, the_open_dialog_starts_in_the_document_folder_with_dutch_buttons)
{
    const fs::path program = root_ / "program", temp = root_ / "temp";
    fs::create_directories(temp);
    const std::string make = std::string(MKSTARTFOLDER) + " '" + program.string() + "' '" +
                             SAMPLE_DATA_DIR + "' > /dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    tarnok::set_rawini_file(program / "tarnok.ini");
    app_->global = std::make_unique<tarnok::rawglobals>(
        "ABCjan", tarnok::rawglobals_env{app_->default_.get(),
                                         [](std::string_view s, std::string_view k) {
                                             return tarnok::leesrawini(s, k);
                                         },
                                         program,
                                         {}});
    const fs::path documents = program / "rawdata" / "bestek";
    ASSERT_EQ(fs::path(app_->global->bestekdirectory), documents);
    // The program works in its temp folder, where Qt would open a dialog whose folder is
    // missing.
    QDir::setCurrent(QString::fromStdString(temp.string()));

    ASSERT_TRUE(tarnok::install_qt_translations(*qApp));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), "&Openen");

    const seen opened = open_dialog(1);
    EXPECT_EQ(fs::path(opened.folder), documents);
    EXPECT_TRUE(opened.buttons.contains("&Openen")) << opened.buttons.join("|").toStdString();
    EXPECT_TRUE(opened.buttons.contains("Annuleren")) << opened.buttons.join("|").toStdString();
}

} // namespace
