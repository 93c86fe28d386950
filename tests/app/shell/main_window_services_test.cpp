/*
 * Exercises the services that act on the main window through the application object: its stored
 * placement, activating and closing document windows, the catalogue explorer, a marker file and
 * the status bar. An observer appends doform requests to doforms, so a test can check which form
 * was asked for and with which arguments. Windows that must already be open are put into
 * app_->forms by hand, mostly through add_form, and the services look them up there. The status
 * bar test works through the global goKelm instead, which TearDown clears again.
 */
#include "../app_object_fixture.h"
#include "app/shell/main_window_services.h"
#include "menus/kelm.h"
#include "platform/files/folders.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tarnok::form_argument;

class services_test : public app_test::app_object_test
{
protected:
    void SetUp() override
    {
        app_object_test::SetUp();
        app_->set_doform_observer(
            [this](const std::string& form, const std::vector<form_argument>& a) {
                doforms.push_back({form, a});
            });
    }
    void TearDown() override
    {
        // The status bar test points this global at a kelm on its own stack; left set, it would
        // lead the next test to a destroyed object.
        tarnok::goKelm = nullptr;
        app_object_test::TearDown();
    }

    // The document flag sets the locals property, by which the services tell a document from
    // another form; with it false, activatewindow passes the window over.
    QWidget* add_form(const QString& name, bool document, QString module = "BSTK")
    {
        auto* form = new QWidget;
        form->setObjectName(name);
        form->setProperty("locals", document);
        form->setProperty("module", module);
        form->setProperty("originalfilename", "/docs/" + name + ".bst");
        QMdiSubWindow* sub = window_->mdi_area()->addSubWindow(form);
        // A subwindow that Qt wraps around a plain widget deletes itself on close. Switched off,
        // so a test can still ask a closed form whether it is visible.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->show();
        // The row is written directly, without doform, so adding a window leaves the doforms count
        // alone.
        app_->forms.push_back({form, name.toStdString(), document ? "bestek1" : "x", 0});
        return form;
    }
    // Reads under the user ABCjan, so a test must give app_->username that same value before it
    // stores anything.
    double stored_number(const char* key) { return stored("ABCjan", key, "N").as_number(); }

    std::vector<std::pair<std::string, std::vector<form_argument>>> doforms;
};

TEST_F(services_test, the_placement_is_stored_for_a_normal_or_maximised_window_only)
{
    app_->username = "ABCjan";
    window_->setGeometry(40, 50, 700, 500);
    window_->showNormal();
    // Lets pending window events take effect first; the expected values then come from the
    // geometry the window really got, not from the one requested.
    QCoreApplication::processEvents();
    const QRect at = window_->geometry();
    tarnok::setscreenposition(*app_);
    EXPECT_EQ(stored_number("screenwindowstate"), 0);
    EXPECT_EQ(stored_number("screentop"), at.top());
    EXPECT_EQ(stored_number("screenleft"), at.left());
    EXPECT_EQ(stored_number("screenheight"), at.height());
    EXPECT_EQ(stored_number("screenwidth"), at.width());

    // The stored state is 0, a normal window, and yet reading the position back maximises it.
    tarnok::readscreenposition(*app_);
    EXPECT_TRUE(window_->isMaximized()) << "the start maximises";
    // Width 1 is planted as a value the real window would not have: finding it again shows that a
    // maximised window writes its state, 2, but not its size.
    store().setkey("ABCjan", "algemeen", "screenwidth", xbase::value(1.0));
    tarnok::setscreenposition(*app_);
    EXPECT_EQ(stored_number("screenwindowstate"), 2);
    EXPECT_EQ(stored_number("screenwidth"), 1) << "a maximised window keeps its size";

    window_->showMinimized();
    QCoreApplication::processEvents();
    // 7 is neither of the states stored above, 0 and 2, so finding it afterwards proves that
    // nothing was written.
    store().setkey("ABCjan", "algemeen", "screenwindowstate", xbase::value(7.0));
    tarnok::setscreenposition(*app_);
    EXPECT_EQ(stored_number("screenwindowstate"), 7) << "a minimised window stores nothing";
}

TEST_F(services_test, activatewindow_finds_the_document_by_name)
{
    window_->show();
    QWidget* one = add_form("_DOC1", true);
    QWidget* two = add_form("_DOC2", true);
    add_form("frmnotadoc", false);
    // The area wrapped the form in a subwindow, which is now its parent; minimising and activating
    // happen on that wrapper.
    auto* sub = qobject_cast<QMdiSubWindow*>(two->parentWidget());
    sub->showMinimized();
    // Lower case on purpose: the name _DOC2 is found whatever its case, and the minimised window
    // is restored as well as activated.
    tarnok::activatewindow(*app_, "_doc2");
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(window_->mdi_area()->activeSubWindow(), sub);
    tarnok::activatewindow(*app_, "frmnotadoc"); // not a document: nothing
    EXPECT_EQ(window_->mdi_area()->activeSubWindow(), sub);
    tarnok::activatewindow(*app_, "_DOC1");
    EXPECT_EQ(window_->mdi_area()->activeSubWindow()->widget(), one);
}

// A document window whose close query refuses until told otherwise.
class refusing : public QWidget
{
public:
    bool agree = false;

protected:
    // An ignored close event leaves the widget shown, so isVisible tells whether the close was
    // refused.
    void closeEvent(QCloseEvent* e) override { agree ? e->accept() : e->ignore(); }
};

TEST_F(services_test, releasebestek_closes_the_active_document_when_it_agrees)
{
    window_->show();
    tarnok::releasebestek(*app_); // none active: nothing
    auto* doc = new refusing;
    doc->setProperty("locals", true);
    doc->show();
    app_->forms.push_back({doc, "_DOC1", "bestek1", 0});
    app_->activebestek = "_DOC1";
    tarnok::releasebestek(*app_);
    EXPECT_TRUE(doc->isVisible()) << "the close query refused";
    doc->agree = true;
    tarnok::releasebestek(*app_);
    EXPECT_FALSE(doc->isVisible());
    // Closing merely hid this widget, as it has no delete-on-close attribute, so the test still
    // owns it.
    delete doc;
}

TEST_F(services_test, tooncatalogus_opens_closes_and_reopens_the_explorer)
{
    make_globals();
    window_->show();
    tarnok::tooncatalogus(*app_);
    ASSERT_EQ(doforms.size(), 1u);
    EXPECT_EQ(doforms[0].first, "catalogus");
    EXPECT_TRUE(doforms[0].second.empty()) << "no document: no arguments";

    // A registered window of this name counts as the open explorer, so the next call closes it and
    // asks for no form.
    QWidget* explorer = add_form("_catalogus", false);
    tarnok::tooncatalogus(*app_);
    EXPECT_FALSE(explorer->isVisible()) << "open explorer, no document: closed";
    EXPECT_EQ(doforms.size(), 1u);

    explorer->show();
    QWidget* doc = add_form("_DOC1", true, "CALC");
    app_->activebestek = "_DOC1";
    // With a document active the open explorer is closed and requested anew, now with the
    // document's file name and the wanted source.
    tarnok::tooncatalogus(*app_, "tarievenlijst");
    ASSERT_EQ(doforms.size(), 2u);
    EXPECT_FALSE(explorer->isVisible());
    EXPECT_EQ(doforms[1].second, (std::vector<form_argument>{std::string("/docs/_DOC1.bst"),
                                                             std::string("tarievenlijst")}));

    doc->setProperty("module", "BSTK");
    // Without its row the explorer counts as not open, so the next call goes straight to opening
    // it.
    std::erase_if(app_->forms, [](const auto& row) { return row.window_name == "_catalogus"; });
    tarnok::tooncatalogus(*app_, "tarievenlijst");
    // The request before this one had two arguments, so an empty list here also proves that a new
    // request was made.
    EXPECT_TRUE(doforms.back().second.empty()) << "not the calculation module: no tariff list";
    tarnok::tooncatalogus(*app_, "elementen");
    EXPECT_EQ(app_->global->cataloguscombovalue, "elementen") << "the source to show";
}

TEST_F(services_test, startstamvgplan_writes_or_removes_the_marker)
{
    const fs::path marker = files::temp_folder() / "Aboma.raw";
    // The flag does two things: it creates or removes the marker file, and it is passed on as the
    // form's single argument.
    tarnok::startstamvgplan(*app_, true);
    EXPECT_TRUE(fs::exists(marker));
    ASSERT_EQ(doforms.size(), 1u);
    EXPECT_EQ(doforms[0].first, "frmvgplan3");
    EXPECT_EQ(doforms[0].second, (std::vector<form_argument>{true}));
    tarnok::startstamvgplan(*app_, false);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(doforms[1].second, (std::vector<form_argument>{false}));
}

TEST_F(services_test, the_status_bar_shows_the_text_and_the_drawn_icons)
{
    tarnok::statusbarzeticon(2); // no status bar yet: nothing
    tarnok::statusbarzetplaatstekst("x");
    tarnok::kelm_env env;
    env.icons_folder = ICONS_DIR;
    tarnok::kelm k(*window_, env);
    k.initmenu();
    tarnok::goKelm = &k;
    window_->show();
    tarnok::statusbar& bar = *k.status();

    tarnok::statusbarzetplaatstekst("Regel 12");
    EXPECT_EQ(bar.panel_text(3), "Regel 12");
    EXPECT_EQ(bar.panel(2)->frameShape(), QFrame::NoFrame);
    tarnok::statusbarzetplaatstekst("");
    EXPECT_EQ(bar.panel_text(3), "");

    for (const auto& [number, drawing] : {std::pair{2, "opslaan.xpm"}, {1, "afdrukken.xpm"}}) {
        tarnok::statusbarzeticon(number);
        // Both images are brought to one pixel format, so that the comparison is about pixels and
        // not about how each was loaded.
        const QImage shown =
            bar.panel(2)->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage drawn =
            QImage(QString(ICON_DRAWINGS) + "/" + drawing).convertToFormat(QImage::Format_ARGB32);
        // A drawing that cannot be loaded gives a null image; stopping here keeps an empty panel
        // from matching it.
        ASSERT_FALSE(drawn.isNull()) << drawing;
        ASSERT_EQ(shown.size(), drawn.size()) << drawing;
        EXPECT_EQ(shown, drawn) << drawing;
        // The diskette's blue edge, the printer's dark outline; the corner is transparent.
        if (number == 2) {
            EXPECT_EQ(shown.pixelColor(1, 1), QColor("#1F3F9F"));
        }
        if (number == 1) {
            EXPECT_EQ(shown.pixelColor(4, 1), QColor("#202020"));
        }
        EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0);
    }
    tarnok::statusbarzeticon(0);
    EXPECT_TRUE(bar.panel(2)->pixmap().isNull());
}

} // namespace
