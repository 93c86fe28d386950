/*
 * Drives the settings dialog through its widgets and public calls and checks what reaches the
 * settings store, the settings in memory and the page. A probe page supplies one check box and one
 * folder field and records the calls it gets, so the tests can see when the dialog loads and
 * stores. Stored values and the administrator flag are put in place before the dialog opens, since
 * they decide what it shows. Switching user also switches the settings in memory, which is why
 * several tests look at both the store and app_->global. The comparison of folder texts is checked
 * apart, without a dialog.
 */
#include "dialog_fixture.h"

#include "app/dialogs/setting_controls.h"
#include "platform/text/strings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include <fstream>

#include <gtest/gtest.h>

namespace {

using settingsdialog_test::dialog_test;
using tarnok::chkdefault;
using tarnok::frmdefault;
using tarnok::ok_step;
using tarnok::settings_page;
using xbase::value;

// A page with one setting check box and one folder field, recording what OK asks of it.
class probe_page : public settings_page
{
public:
    // `steps` is borrowed: the vector has to live until the last store() call. Left null, store()
    // records nothing.
    probe_page(QString name, bool present = true, std::vector<int>* steps = nullptr)
        : name_(std::move(name)), present_(present), steps_(steps)
    {
    }
    QString name() const override { return name_; }
    QString caption() const override { return "Pagina " + name_; }
    // A fixed answer that does not look at the application, so a test decides by itself whether
    // the page counts as present.
    bool present(const tarnok::application&) const override { return present_; }
    void make(QWidget& page, frmdefault&) override
    {
        auto* layout = new QVBoxLayout(&page);
        // Both widgets get `page` as their parent, so Qt deletes them together with it and the
        // probe keeps no pointers.
        layout->addWidget(new chkdefault("chkIsAutoOpslaan", &page));
        auto* field = new QLineEdit(&page);
        field->setObjectName("txtBestekDir");
        // The setting is named by the tag and not by the object name: txtBestekDir holds
        // BestekDirectory. The tests find the field by the one and read the store by the other.
        field->setProperty("tag", "BestekDirectory");
        layout->addWidget(field);
    }
    void load(frmdefault&, bool user_changed) override { loads.push_back(user_changed); }
    void store(ok_step step, frmdefault&) override
    {
        // Kept as a plain int so that a test can compare the steps with a range of numbers.
        if (steps_) steps_->push_back(static_cast<int>(step));
    }
    // One flag for each load() call, in call order: false when the dialog opens, true after
    // another user was chosen.
    std::vector<bool> loads;

private:
    QString name_;
    bool present_;
    std::vector<int>* steps_;
};

// `v` is a by-value parameter, so returning it moves the list; a vector of unique_ptr cannot be
// copied.
std::vector<std::unique_ptr<settings_page>> pages(std::vector<std::unique_ptr<settings_page>> v)
{
    return v;
}

// Makes a new page at each call, because the dialog takes over the pages it is given.
std::vector<std::unique_ptr<settings_page>> one_page(std::vector<int>* steps = nullptr)
{
    std::vector<std::unique_ptr<settings_page>> v;
    v.push_back(std::make_unique<probe_page>("diverse", true, steps));
    return v;
}

class frmdefault_test : public dialog_test
{
protected:
    // Looks the box up in the dialog now open. A dialog with a probe page must exist, otherwise a
    // null pointer is dereferenced.
    chkdefault& box() { return *dialog_->findChild<chkdefault*>("chkIsAutoOpslaan"); }
};

TEST_F(frmdefault_test, a_user_who_is_no_administrator_gets_no_chooser_delete_or_menu)
{
    auto& d = open(one_page());
    EXPECT_FALSE(d.user_chooser()->isVisible());
    EXPECT_FALSE(d.findChild<QWidget*>("cmdVerwijderen")->isVisible());
    auto* field = d.findChild<QLineEdit*>("txtBestekDir");
    // with_popup() is told to choose, so a menu that did appear would have its first entry carried
    // out, and the check on ABCpiet below would notice the stored value.
    EXPECT_FALSE(with_popup(true, [&] { d.RightClick("dir", *field, QPoint(10, 10)); }));
    EXPECT_FALSE(with_popup(true, [&] {
        // The event goes straight to the box; sendEvent() returns after it is handled, so the
        // event can live on the stack.
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(10, 10));
        QApplication::sendEvent(&box(), &e);
    }));
    EXPECT_FALSE(store().keyexist("ABCpiet", "algemeen", "IsAutoOpslaan"));

    box().setChecked(true);
    d.ok();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(stored("ABCjan", "IsAutoOpslaan", "L"), value(true));
    EXPECT_FALSE(store().keyexist("ABCpiet", "algemeen", "IsAutoOpslaan"));
}

TEST_F(frmdefault_test, an_administrator_stores_for_the_user_shown_and_gets_his_own_back)
{
    store().setkey("ABCjan", "algemeen", "IsAutoOpslaan", value(false));
    store().setkey("ABCjan", "algemeen", "BestekDirectory", value("/jan"));
    store().setkey("ABCpiet", "algemeen", "BestekDirectory", value("/piet"));
    // init comes after the keys are stored, so that it can read them for ABCjan.
    app_->global->init("ABCjan");
    app_->global->isbeheerder = true;
    auto& d = open(one_page());
    ASSERT_TRUE(d.user_chooser()->isVisible());
    EXPECT_EQ(d.user_chooser()->currentText(), "ABCjan");
    EXPECT_EQ(d.user_chooser()->count(), 2);

    // Not just the controls change: app_->global itself becomes ABCpiet's while he is shown.
    d.choose_user("ABCpiet");
    EXPECT_EQ(app_->global->username, "ABCpiet");
    EXPECT_EQ(app_->global->bestekdirectory, "/piet");
    box().setChecked(true);
    d.ok();
    EXPECT_TRUE(d.isVisible()) << "another user shown: the dialog stays";
    EXPECT_EQ(stored("ABCpiet", "IsAutoOpslaan", "L"), value(true));
    EXPECT_EQ(stored("ABCjan", "IsAutoOpslaan", "L"), value(false));

    // Closing has to undo the switch of user. The box was ticked for ABCpiet, so a false
    // isautoopslaan here shows that ABCjan's own values are back in memory.
    QTest::mouseClick(d.findChild<QWidget*>("cmdAnnuleren"), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(app_->global->username, "ABCjan");
    EXPECT_EQ(app_->global->bestekdirectory, "/jan");
    EXPECT_FALSE(app_->global->isautoopslaan);
}

TEST_F(frmdefault_test, choosing_a_user_reloads_the_controls_and_the_pages)
{
    store().setkey("ABCpiet", "algemeen", "IsAutoOpslaan", value(true));
    app_->global->isbeheerder = true;
    // A raw pointer is kept to read `loads` later. The dialog owns the page, so it is valid as
    // long as dialog_ is.
    auto* page = new probe_page("diverse");
    auto& d = open(pages([&] {
        std::vector<std::unique_ptr<settings_page>> v;
        v.emplace_back(page);
        return v;
    }()));
    EXPECT_FALSE(box().isChecked());
    d.user_chooser()->setCurrentIndex(d.user_chooser()->findText("ABCpiet"));
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // signal is emitted by hand.
    emit d.user_chooser()->activated(d.user_chooser()->currentIndex());
    EXPECT_TRUE(box().isChecked());
    EXPECT_EQ(page->loads, (std::vector<bool>{false, true}));
}

TEST_F(frmdefault_test, the_all_users_menu_gives_a_folder_or_a_box_to_every_user)
{
    app_->global->isbeheerder = true;
    auto& d = open(one_page());
    auto* field = d.findChild<QLineEdit*>("txtBestekDir");
    field->setText("/Proj/Bestek");
    // The first argument decides whether there is a menu: "dir" gives one, the empty text on the
    // next line gives none, even to an administrator.
    EXPECT_TRUE(with_popup(true, [&] { d.RightClick("dir", *field, QPoint(10, 10)); }));
    EXPECT_FALSE(with_popup(true, [&] { d.RightClick("", *field, QPoint(10, 10)); }));
    for (const char* u : {"ABCjan", "ABCpiet"})
        EXPECT_EQ(stored(u, "BestekDirectory", "C"), value("/Proj/Bestek")) << u;
    // ABCjan is logged in and his stored folder has just changed, yet the value in memory stays as
    // it was.
    EXPECT_NE(app_->global->bestekdirectory, "/Proj/Bestek") << "memory is not changed";

    box().setChecked(true);
    EXPECT_TRUE(with_popup(true, [&] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(10, 10));
        QApplication::sendEvent(&box(), &e);
    }));
    for (const char* u : {"ABCjan", "ABCpiet"})
        EXPECT_EQ(stored(u, "IsAutoOpslaan", "L"), value(true)) << u;
}

TEST_F(frmdefault_test, the_reference_list_for_all_users_keeps_existing_files_in_order)
{
    app_->global->isbeheerder = true;
    // Three old entries against a new list with two existing files: refs3 must be removed, or
    // ABCpiet would keep a stale "/old" behind the new ones.
    for (int n = 1; n <= 3; ++n)
        store().setkey("ABCpiet", "algemeen", "refs" + std::to_string(n), value("/old"));
    const auto a = (root_ / "a.bst").string(), b = (root_ / "b.bst").string();
    // The temporary stream closes at the end of the statement, so the file exists before the list
    // is stored.
    std::ofstream(a) << "x";
    std::ofstream(b) << "x";
    auto& d = open(one_page());
    // The missing file sits in the middle to show that the numbering closes up: b becomes refs1
    // and a becomes refs2, in list order and not by name.
    d.references = {b, (root_ / "missing.bst").string(), a};
    d.bewaarwaarde("GrdReferentie", d);
    for (const char* u : {"ABCjan", "ABCpiet"}) {
        EXPECT_EQ(stored(u, "refs1", "C"), value(b)) << u;
        EXPECT_EQ(stored(u, "refs2", "C"), value(a)) << u;
        EXPECT_FALSE(store().keyexist(u, "algemeen", "refs3")) << u;
    }
}

TEST_F(frmdefault_test, deleting_asks_only_for_another_user)
{
    app_->global->isbeheerder = true;
    auto& d = open(one_page());
    auto ctrl_delete = [&] {
        QTest::keyClick(d.user_chooser(), Qt::Key_Delete, Qt::ControlModifier);
    };

    ctrl_delete(); // the logged-in user: nothing, not even a question
    EXPECT_TRUE(prompter_.questions.empty());
    // An answer is queued before the action that asks, since the question comes up while the click
    // or key press is being handled.
    prompter_.answer(ui::button::ok);
    QTest::mouseClick(d.findChild<QWidget*>("cmdVerwijderen"), Qt::LeftButton);
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text, "U kunt alleen andere gebruikers verwijderen");
    EXPECT_EQ(store().getusers().size(), 2u);

    d.choose_user("ABCpiet");
    prompter_.answer(ui::button::cancel);
    ctrl_delete();
    ASSERT_EQ(prompter_.questions.size(), 2u);
    EXPECT_EQ(prompter_.questions[1].text, "Deze gebruiker verwijderen?");
    EXPECT_EQ(store().getusers().size(), 2u);

    prompter_.answer(ui::button::ok);
    ctrl_delete();
    EXPECT_EQ(store().getusers(), std::vector<std::string>{"ABCjan"});
    EXPECT_EQ(d.user_chooser()->count(), 1);
    EXPECT_EQ(app_->global->username, "ABCpiet") << "the deleted user's values stay shown";
}

TEST_F(frmdefault_test, a_shared_user_stores_only_beside_a_common_edit_file)
{
    store().setkey("ABCcommon", "algemeen", "Username", value("ABCcommon"));
    app_->global->init("ABCcommon");
    std::vector<int> steps;
    auto& d = open(one_page(&steps));
    box().setChecked(true);
    d.ok();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(store().keyexist("ABCcommon", "algemeen", "IsAutoOpslaan"));

    // An empty file is enough. The folder is set with the dialog already open, so the same dialog
    // that refused the first OK accepts the second.
    std::ofstream(root_ / "Common.Edit") << "";
    app_->global->datadirectory = root_.string();
    d.ok();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(stored("ABCcommon", "IsAutoOpslaan", "L"), value(true));
    std::vector<int> expected;
    // Expects 3 to 16 and then 18, fifteen steps, each once and in rising order.
    for (int s = 3; s <= 18; ++s)
        if (s != 17) expected.push_back(s);
    EXPECT_EQ(steps, expected);
}

TEST_F(frmdefault_test, the_page_shown_last_opens_next_time_and_a_lost_one_opens_the_first)
{
    auto three = [] {
        std::vector<std::unique_ptr<settings_page>> v;
        v.push_back(std::make_unique<probe_page>("diverse"));
        v.push_back(std::make_unique<probe_page>("absent", false));
        v.push_back(std::make_unique<probe_page>("pgInternet"));
        v.push_back(std::make_unique<probe_page>("pgIni"));
        return v;
    };
    auto& d = open(three());
    ASSERT_EQ(d.page_list()->count(), 3) << "a page not present has no entry";
    EXPECT_EQ(d.page("absent"), nullptr);
    // The rows are diverse, pgInternet and pgIni, so row 1 is pgInternet. It is kept as 2 in
    // eigenschappentab and leads back to row 1 in the next dialog.
    d.page_list()->setCurrentRow(1);
    EXPECT_EQ(d.findChild<QLabel*>("lblOnderdeel")->text(), "Pagina pgInternet");
    d.reject();
    EXPECT_EQ(app_->global->eigenschappentab, 2);

    // open() replaces the dialog held by the fixture, so `d` may not be used from here on.
    auto& again = open(three());
    EXPECT_EQ(again.page_list()->currentRow(), 1);
    again.reject();

    // No entry belongs to 9 in a list of three, so the first row is taken.
    app_->global->eigenschappentab = 9;
    EXPECT_EQ(open(three()).page_list()->currentRow(), 0);
}

TEST(folder_text_changed, letter_case_and_trailing_separators_do_not_count)
{
    // Blanks around the typed text go as well: " /data/raw/ " comes down to "/data/raw". An empty
    // text counts as a change, and "/data/raw2" shows that a common beginning is not enough.
    struct row
    {
        const char* typed;
        const char* in_use;
        bool changed;
    } rows[] = {
        {"/data/Raw", "/data/raw", false},
        {" /data/raw/ ", "/data/raw", false},
        {"/data/raw\\", "/data/raw", false},
        {"/data/raw2", "/data/raw", true},
        {"", "/data/raw", true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(tarnok::folder_text_changed(r.typed, r.in_use), r.changed) << r.typed;
}

} // namespace
