/*
 * Drives the file dialog both directly, through ui::file_dialog, and as a modal question, through
 * ui::qt_prompter. A ui::file_request goes in and sets up a QFileDialog; the tests act on Qt's
 * child widgets as a user would, accept the dialog and compare the resulting ui::file_choice. The
 * modal calls block, so the steps for the user are queued on a zero timer before the call and run
 * inside its event loop. Files are made in a temporary folder of the test's own, and saving only
 * yields a path, so nothing is written there by a dialog.
 */
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/qt_prompter.h"
#include "widgets_application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <set>

namespace {

struct file_dialog_test : ::testing::Test
{
    // Each test gets a fresh folder, which is removed with the fixture.
    QTemporaryDir folder;

    file_dialog_test()
    {
        application();
        // The first two names differ in letter case alone, so the folder must be on a file system
        // that tells cases apart. Brug.Bst.txt has the other extension in the middle and must
        // count as a text file. Opening for writing is enough to create each file, empty.
        for (const char* name : {"BRUG.BST", "brug.bst", "Brug.Bst.txt", "notitie.txt"}) {
            QFile f(folder.filePath(name));
            f.open(QIODevice::WriteOnly);
        }
    }

    ui::file_request open_request() const
    {
        ui::file_request r;
        r.title = "Kies een besteksbestand";
        // A filter pairs a label with its patterns, several of them parted by semicolons. Patterns
        // and default extension are in upper case on purpose, while files and expected suffix are
        // also in lower case.
        r.filters = {{"Bestekken (*.bst)", "*.BST"}, {"Teksten", "*.TXT;*.DOC"}};
        r.default_extension = ".BST";
        r.folder = folder.path().toStdString();
        r.offer_read_only = true;
        return r;
    }

    // The names the dialog lists in its folder once the model has read it.
    static std::set<std::string> listed(QFileDialog& d, const QString& path)
    {
        // The names come from the model behind the dialog's list, so they are the entries left
        // after filtering. QFileSystemModel reads folders on another thread, hence the waiting
        // below.
        auto* model = d.findChild<QFileSystemModel*>();
        if (!model) return {};
        const QModelIndex root = model->index(path);
        // A folder that never fills is judged by the names below.
        (void)QTest::qWaitFor(
            [&] { return model->rowCount(root) > 0 && !model->canFetchMore(root); }, 5000);
        // Rows can still come or go just after the first ones arrive, for instance when a name
        // filter has changed, so the model gets a little more time to settle.
        QTest::qWait(100);
        std::set<std::string> names;
        for (int row = 0; row < model->rowCount(root); ++row)
            names.insert(model->index(row, 0, root).data().toString().toStdString());
        return names;
    }
};

TEST_F(file_dialog_test, lists_both_letter_cases_for_an_upper_case_pattern)
{
    ui::file_dialog fd(open_request());
    QFileDialog& d = fd.dialog();
    d.show();
    EXPECT_EQ(d.windowTitle(), "Kies een besteksbestand");
    EXPECT_EQ(listed(d, folder.path()), (std::set<std::string>{"BRUG.BST", "brug.bst"}));

    // The text must equal the dialog's own entry: the label followed by the patterns in brackets,
    // with a space where the request has a semicolon.
    d.selectNameFilter("Teksten (*.TXT *.DOC)");
    EXPECT_EQ(listed(d, folder.path()), (std::set<std::string>{"Brug.Bst.txt", "notitie.txt"}));
    ASSERT_NE(fd.read_only_box(), nullptr);
    EXPECT_TRUE(fd.read_only_box()->isVisible());
    // Typed, as the user does: with the name box focused selectFile leaves it alone.
    auto* name_box = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name_box, nullptr);
    name_box->setText("notitie.txt");
    // QFileDialog::accept is protected, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(&d, "accept");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const ui::file_choice c = fd.choice();
    EXPECT_EQ(c.path, folder.filePath("notitie.txt").toStdString());
    // Filters are numbered from 1, so the second entry answers 2.
    EXPECT_EQ(c.filter, 2);
    EXPECT_FALSE(c.read_only);
}

TEST_F(file_dialog_test, open_and_save_options)
{
    ui::file_dialog open(open_request());
    EXPECT_EQ(open.dialog().fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open.dialog().acceptMode(), QFileDialog::AcceptOpen);
    // The request says ".BST"; the dot and the upper case are both gone in the suffix the dialog
    // holds.
    EXPECT_EQ(open.dialog().defaultSuffix(), "bst") << "a supplied extension is lower case";

    ui::file_request r = open_request();
    r.mode = ui::file_request::kind::save;
    r.offer_read_only = true; // only open dialogs have it
    r.name = "Settings.rbf";
    ui::file_dialog save(r);
    EXPECT_EQ(save.read_only_box(), nullptr);
    EXPECT_EQ(save.dialog().acceptMode(), QFileDialog::AcceptSave);
    // With this option off, Qt asks before an existing file is replaced.
    EXPECT_FALSE(save.dialog().testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(save.dialog().directory().absolutePath(), QDir(folder.path()).absolutePath());

    // Captions of the name field and the button, where a question gives its own.
    EXPECT_NE(open.dialog().labelText(QFileDialog::Accept), "Importeren");
    r = open_request();
    r.name_caption = "Bestands&naam:";
    r.accept_caption = "Importeren";
    ui::file_dialog captioned(r);
    EXPECT_EQ(captioned.dialog().labelText(QFileDialog::FileName), "Bestands&naam:");
    EXPECT_EQ(captioned.dialog().labelText(QFileDialog::Accept), "Importeren");
}

// A bare name saved takes the extension of the type chosen in the dialog, for each entry,
// in lower case; an entry without a pattern of its own keeps the request's.
TEST_F(file_dialog_test, a_bare_name_saved_takes_the_extension_of_the_type_chosen)
{
    ui::file_request r;
    r.mode = ui::file_request::kind::save;
    r.title = "Bestek opslaan als";
    // The patterns cover the three cases: a plain lower case extension, "*.*", which names none,
    // so that "nieuw" becomes nieuw.bst from the default, and "*.PDF", which gives nieuw.pdf.
    r.filters = {{"Bestek", "*.bst"},
                 {"Sjabloon", "*.zpd"},
                 {"RSX-bestand (RAW Uitwisselformaat)", "*.rsx"},
                 {"Excel-sheet", "*.xls"},
                 {"Alles", "*.*"},
                 {"PDF-bestand", "*.PDF"}};
    r.default_extension = ".bst";
    r.folder = folder.path().toStdString();
    const char* expected[] = {"nieuw.bst", "nieuw.zpd", "nieuw.rsx",
                              "nieuw.xls", "nieuw.bst", "nieuw.pdf"};
    for (int entry = 0; entry < 6; ++entry) {
        SCOPED_TRACE(r.filters[std::size_t(entry)].first);
        ui::file_dialog fd(r);
        QFileDialog& d = fd.dialog();
        d.show();
        // Chosen as a user does, in the type box.
        auto* types = d.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        // setCurrentIndex does not send activated or textActivated, which QComboBox keeps for a
        // choice by the user. They are emitted by hand so that the dialog reacts to the new type.
        types->setCurrentIndex(entry);
        emit types->activated(entry);
        emit types->textActivated(types->itemText(entry));
        auto* name_box = d.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name_box, nullptr);
        name_box->setText("nieuw");
        // No file called nieuw exists in the folder, so no question about overwriting can hold up
        // the accept.
        QMetaObject::invokeMethod(&d, "accept");
        ASSERT_EQ(d.result(), QDialog::Accepted);
        const ui::file_choice c = fd.choice();
        EXPECT_EQ(c.path, folder.filePath(expected[entry]).toStdString());
        EXPECT_EQ(c.filter, entry + 1);
    }
}

// The save dialogs of their own, each with the request its caller asks with: a name typed
// with an extension of the entry in any case stays as typed, a bare name gets the entry's
// extension in lower case.
TEST_F(file_dialog_test, the_own_save_dialogs_keep_a_typed_extension_and_supply_lower_case)
{
    struct row
    {
        // Only names the row in a failure message; the dialog is built from the other fields.
        const char* dialog;
        std::vector<std::pair<std::string, std::string>> filters;
        const char* default_extension;
        const char* typed;
        const char* result;
    };
    const std::vector<std::pair<std::string, std::string>> profiles = {{"Excel-bestand", "*.xls"}};
    // The pattern is in upper case and the default extension in lower case, so the bare name
    // "lorvik" shows which of the two cases is supplied, and "lorvik.Bst" shows that a typed
    // extension is compared without regard to case.
    const std::vector<std::pair<std::string, std::string>> lorvik = {
        {"Bestekken (*.bst)", "*.BST"}};
    const row rows[] = {
        {"profielprijzen", profiles, ".xls", "profielen z&p", "profielen z&p.xls"},
        {"profielprijzen", profiles, ".xls", "profielen.XLS", "profielen.XLS"},
        {"profielprijzen", profiles, ".xls", "profielen.xls", "profielen.xls"},
        {"implorvikcalc", lorvik, ".bst", "lorvik", "lorvik.bst"},
        {"implorvikcalc", lorvik, ".bst", "lorvik.BST", "lorvik.BST"},
        {"implorvikcalc", lorvik, ".bst", "lorvik.Bst", "lorvik.Bst"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.dialog) + " " + r.typed);
        ui::file_request request;
        request.mode = ui::file_request::kind::save;
        request.filters = r.filters;
        request.default_extension = r.default_extension;
        request.folder = folder.path().toStdString();
        ui::file_dialog fd(request);
        QFileDialog& d = fd.dialog();
        d.show();
        auto* name_box = d.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name_box, nullptr);
        name_box->setText(r.typed);
        QMetaObject::invokeMethod(&d, "accept");
        ASSERT_EQ(d.result(), QDialog::Accepted);
        // The whole path is compared, so a doubled extension such as lorvik.BST.bst would fail
        // here.
        EXPECT_EQ(fd.choice().path, folder.filePath(r.result).toStdString());
    }
}

TEST_F(file_dialog_test, a_folder_question_lists_folders_and_answers_the_one_chosen)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("RAW 2010"));
    ui::file_request r;
    r.mode = ui::file_request::kind::folder;
    r.title = "RAW-catalogus";
    r.text = "Selecteer de map met de RAW-catalogus 2010";
    r.folder = folder.path().toStdString();
    r.filters = {{"Bestekken", "*.BST"}}; // no part of a folder question
    {
        // This dialog lives in a block of its own and is gone before the prompter opens the next
        // one.
        ui::file_dialog fd(r);
        QFileDialog& d = fd.dialog();
        EXPECT_EQ(d.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(d.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(d.directory().absolutePath(), QDir(folder.path()).absolutePath());
        d.show();
        EXPECT_EQ(d.windowTitle(), "RAW-catalogus");
        ASSERT_NE(fd.text_label(), nullptr);
        EXPECT_TRUE(fd.text_label()->isVisible());
        EXPECT_EQ(fd.text_label()->text(), "Selecteer de map met de RAW-catalogus 2010");
        EXPECT_EQ(fd.read_only_box(), nullptr);
        EXPECT_EQ(listed(d, folder.path()), (std::set<std::string>{"RAW 2010"}))
            << "files are not offered";
    }

    const QString before = QDir::currentPath();
    ui::qt_prompter prompter;
    const QString chosen = folder.filePath("RAW 2010");
    // choose_file does not return until its dialog is closed. The timer fires once that dialog's
    // event loop runs, when the dialog is the active modal widget. The captured locals stay valid
    // because the call is still in progress.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Nothing is selected in the list: the dialog is moved into the folder and accepted there,
        // and that folder is the answer.
        d->setDirectory(chosen);
        QMetaObject::invokeMethod(d, "accept");
    });
    const std::optional<ui::file_choice> c = prompter.choose_file(r);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(QDir(QString::fromStdString(c->path)).absolutePath(), QDir(chosen).absolutePath());
    // Closing a dialog rejects it, which choose_file reports as an empty optional.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(prompter.choose_file(r).has_value()) << "cancelled";
    EXPECT_EQ(QDir::currentPath(), before) << "the current folder stays";
}

TEST_F(file_dialog_test, the_qt_prompter_returns_the_chosen_file_or_nothing)
{
    const QString before = QDir::currentPath();
    ui::qt_prompter prompter;
    const QString chosen = folder.filePath("BRUG.BST");
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Ticked before accepting, because the answer is formed from the state of the dialog as it
        // closes.
        d->findChild<QCheckBox*>()->setChecked(true);
        d->selectFile(chosen);
        QMetaObject::invokeMethod(d, "accept");
    });
    const std::optional<ui::file_choice> c = prompter.choose_file(open_request());
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->path, chosen.toStdString());
    // The type was left alone, so the first entry is reported.
    EXPECT_EQ(c->filter, 1);
    EXPECT_TRUE(c->read_only);

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(prompter.choose_file(open_request()).has_value()) << "cancelled";
    EXPECT_EQ(QDir::currentPath(), before) << "the current folder stays";
}

} // namespace
