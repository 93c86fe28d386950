#include "../app_object_fixture.h"
#include "app/shell/main_window_services.h"
#include "app/windows/table_browse.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QScrollBar>
#include <QTimer>

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tarnok::application;
using xbase::value;

class application_windows_test : public app_test::app_object_test
{
protected:
    // A window of the document area, registered as a form under `name`.
    QMdiSubWindow* add_form(const QString& name, bool document)
    {
        auto* form = new QWidget;
        form->setObjectName(name);
        form->setProperty("locals", document);
        QMdiSubWindow* sub = window_->mdi_area()->addSubWindow(form);
        sub->setGeometry(10, 10, 200, 150);
        sub->show();
        app_->forms.push_back({form, name.toStdString(), document ? "bestek1" : "x", 0});
        return sub;
    }
};

TEST_F(application_windows_test, schermindelen_arranges_the_document_windows_by_mode)
{
    window_->resize(900, 600);
    window_->show();
    QMdiSubWindow* docs[] = {add_form("_DOC1", true), add_form("_DOC2", true),
                             add_form("_DOC3", true)};
    QMdiSubWindow* explorer = add_form("_catalogus", false);
    QMdiSubWindow* master = add_form("frmstamelementen", false);
    const QRect explorer_at = explorer->geometry();
    app_->activebestek = "_DOC2";
    const QSize area = window_->mdi_area()->viewport()->size();
    const int w = area.width(), h = area.height();

    // Through the command of the Window menu.
    ASSERT_TRUE(app_->commands().run("oapp.schermindelen(0)"));
    for (int i = 0; i < 3; ++i) {
        const int left = i * (w / 3);
        EXPECT_EQ(docs[i]->geometry(), QRect(left, 0, i == 2 ? w - left : w / 3, h)) << i;
    }
    // Hidden while arranging, not arranged, shown again.
    EXPECT_TRUE(explorer->isVisible());
    EXPECT_TRUE(master->isVisible());
    EXPECT_EQ(explorer->geometry(), explorer_at);

    ASSERT_TRUE(app_->commands().run("oapp.schermindelen(1)"));
    for (int i = 0; i < 3; ++i) {
        const int top = i * (h / 3);
        EXPECT_EQ(docs[i]->geometry(), QRect(0, top, w, i == 2 ? h - top : h / 3)) << i;
    }

    ASSERT_TRUE(app_->commands().run("oapp.schermindelen(2)"));
    // Cascaded: each document window down and to the right of another, one size that is
    // a good part of the area, the active one in front.
    std::vector<QMdiSubWindow*> cascaded(std::begin(docs), std::end(docs));
    std::sort(cascaded.begin(), cascaded.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(cascaded[i]->x(), cascaded[i - 1]->x()) << i;
        EXPECT_GT(cascaded[i]->y(), cascaded[i - 1]->y()) << i;
        EXPECT_EQ(cascaded[i]->size(), cascaded[0]->size()) << i;
    }
    EXPECT_GE(cascaded[0]->width(), w * 2 / 3);
    EXPECT_GE(cascaded[0]->height(), h * 2 / 3);
    EXPECT_TRUE(QRect(0, 0, w, h).contains(cascaded[2]->geometry()));
    EXPECT_EQ(cascaded[2], docs[1]) << "the active window in front";
    EXPECT_EQ(explorer->geometry(), explorer_at);
    EXPECT_TRUE(explorer->isVisible());
}

TEST_F(application_windows_test, a_cascade_of_many_windows_starts_again_at_the_top)
{
    window_->resize(900, 600);
    window_->show();
    std::vector<QMdiSubWindow*> docs;
    for (int i = 0; i < 20; ++i)
        docs.push_back(add_form(QString("_DOC%1").arg(i), true));
    app_->activebestek = "_DOC0";
    std::vector<std::string> laid_out;
    tarnok::document_window_calls calls;
    calls.relayout = [&](QWidget& w) { laid_out.push_back(w.objectName().toStdString()); };
    app_->set_document_window_calls(std::move(calls));
    app_->schermindelen(2);
    const QRect area = window_->mdi_area()->viewport()->rect();
    int at_top = 0;
    for (QMdiSubWindow* d : docs) {
        EXPECT_TRUE(area.contains(d->geometry())) << d->geometry().x();
        EXPECT_GE(d->width(), area.width() * 2 / 3);
        EXPECT_GE(d->height(), area.height() * 2 / 3);
        at_top += d->pos() == QPoint(0, 0);
    }
    EXPECT_GT(at_top, 1);
    // Every document window lays itself out in its new frame.
    EXPECT_EQ(laid_out.size(), docs.size());
}

TEST_F(application_windows_test, schermindelen_does_nothing_without_an_active_document_window)
{
    window_->resize(900, 600);
    window_->show();
    QMdiSubWindow* doc = add_form("_DOC1", true);
    const QRect before = doc->geometry();
    app_->schermindelen(0);
    EXPECT_EQ(doc->geometry(), before);
    app_->activebestek = "_GONE";
    app_->schermindelen(1);
    EXPECT_EQ(doc->geometry(), before);
}

TEST_F(application_windows_test, loadfrmafdrukken_keeps_one_hidden_preview)
{
    app_->loadfrmafdrukken(); // no preview form registered yet
    EXPECT_EQ(app_->frmafdrukken, nullptr);

    int made = 0;
    app_->register_form("viewpro", [&made](const std::vector<tarnok::form_argument>& args) {
        EXPECT_TRUE(args.empty());
        ++made;
        return new QWidget; // stands in for the preview
    });
    app_->loadfrmafdrukken();
    app_->loadfrmafdrukken();
    EXPECT_EQ(made, 1);
    ASSERT_NE(app_->frmafdrukken, nullptr);
    EXPECT_EQ(app_->frmafdrukken->objectName(), "FRMAFDRUKKEN");
    EXPECT_EQ(app_->frmafdrukken->x(), -2000);
    EXPECT_FALSE(app_->frmafdrukken->isVisible());

    // Released: the next call makes it again.
    delete app_->frmafdrukken.data();
    app_->loadfrmafdrukken();
    EXPECT_EQ(made, 2);

    // A preview open under that name elsewhere counts as the instance.
    delete app_->frmafdrukken.data();
    QWidget elsewhere;
    elsewhere.setObjectName("frmAfdrukken");
    app_->loadfrmafdrukken();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(app_->frmafdrukken, nullptr);
}

TEST_F(application_windows_test, setprogramversion_appends_the_first_three_characters)
{
    const struct
    {
        std::function<std::string()> version;
        const char* caption;
        const char* versie;
    } cases[] = {
        {[] { return std::string("8.1.0.5"); }, "Z&P Tarnok 8.1", "8.1.0.5"},
        {[] { return std::string(); }, "Z&P Tarnok", "old"},
        {nullptr, "Z&P Tarnok", "old"},
    };
    for (const auto& c : cases) {
        app_.reset();
        tarnok::application_hooks hooks;
        hooks.program_version = c.version;
        window_->setWindowTitle("Z&P Tarnok");
        app_ = std::make_unique<application>(*window_, root_, hooks);
        tarnok::default_store_options o;
        o.start_folder = root_;
        app_->default_ = std::make_unique<tarnok::default_store>(app_->session(), o);
        make_globals().versie = "old";
        app_->setprogramversion();
        EXPECT_EQ(window_->windowTitle().toStdString(), c.caption);
        EXPECT_EQ(app_->global->versie, c.versie);
    }
}

TEST_F(application_windows_test, getcalcdirname_names_a_set_of_the_calcsets_table)
{
    auto& g = make_globals();
    const fs::path file = root_ / "calcsets.dbf";
    xbase::table::create(file, xbase::parse_field_list("nummer N(6); omschrijf C(50)"));
    {
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        auto t = xbase::table::open(file, o);
        for (const auto& [n, name] : std::vector<std::pair<double, std::string>>{
                 {0, "standaard"}, {3, "  Wegenbouw  "}, {12, "Riolering"}}) {
            t->append_blank();
            t->set("nummer", value(n));
            t->set("omschrijf", value(name));
        }
    }
    {
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table::open(file, o)->add_tag({"nummer", "nummer"});
    }
    EXPECT_EQ(app_->getcalcdirname(3), ""); // no table open

    xbase::table& calcsets = app_->session().open(file, "calcsets");
    xbase::table::create(root_ / "ander.dbf", xbase::parse_field_list("naam C(10)"));
    app_->session().open(root_ / "ander.dbf");
    calcsets.go(1);
    g.calcsets = {{false, 3, "Wegen", "/x"}, {true, 12, "Riool", "/y"}};
    g.activecalcset = 2;
    g.iscalcsets = true;
    const struct
    {
        double set;
        const char* name;
    } cases[] = {{3, "3 Wegenbouw"}, {-1, "12 Riolering"}, {0, ""}, {5, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(app_->getcalcdirname(c.set), c.name) << c.set;
    // The table and the selection are left as they were.
    EXPECT_EQ(calcsets.recno(), 1);
    EXPECT_EQ(calcsets.order(), "");
    EXPECT_EQ(app_->session().selected_alias(), "ander");

    g.activecalcset = 0;
    EXPECT_EQ(app_->getcalcdirname(), "");
    g.iscalcsets = false;
    EXPECT_EQ(app_->getcalcdirname(3), "");
}

// A document table of three rows (the second deleted) open under the window's name, and
// its companion under the name and "admi".
class onderwaterscherm_test : public application_windows_test
{
protected:
    void SetUp() override
    {
        application_windows_test::SetUp();
        const auto fields = xbase::parse_field_list("code C(8); bedrag N(10,2); klaar L; dag D");
        xbase::table::create(root_ / "doc.dbf", fields);
        xbase::table& doc = app_->session().open(root_ / "doc.dbf", "_DOC");
        for (const char* code : {"A", "B", "C"}) {
            doc.append_blank();
            doc.set("code", value(code));
        }
        doc.go(2);
        doc.remove();
        xbase::table::create(root_ / "admi.dbf", xbase::parse_field_list("termijn N(3)"));
        app_->session().open(root_ / "admi.dbf", "_DOCadmi").append_blank();
        app_->session().open(root_ / "doc.dbf", "other", {}).go(1);
        doc.go(3);
    }
    // Opens the view with `action` and gives what it showed: title and row count, or
    // nothing. `edit` acts on the model while the view is open.
    std::string shown(int action, std::function<void(tarnok::table_model&)> edit = {})
    {
        std::string seen;
        // Gone with this call when no view opened.
        QTimer look;
        look.setSingleShot(true);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* view = dynamic_cast<tarnok::table_browse*>(QApplication::activeModalWidget());
            if (!view) return;
            seen =
                view->windowTitle().toStdString() + ":" + std::to_string(view->model().rowCount());
            if (edit) edit(view->model());
            view->reject();
        });
        look.start(0);
        app_->onderwaterscherm(action);
        return seen;
    }
};

TEST_F(onderwaterscherm_test, shows_the_document_or_its_companion_and_puts_the_record_back)
{
    add_form("_DOC", true);
    const struct
    {
        const char* why;
        bool active;
        bool with_admi;
        int action;
        std::string shown;
    } cases[] = {
        {"the document table, its live rows", true, true, 2, "_DOC:2"},
        {"the companion", true, true, 1, "_DOCadmi:1"},
        {"no companion open: nothing shown", true, false, 1, ""},
        {"no active document window: nothing", false, true, 2, ""},
    };
    for (const auto& c : cases) {
        app_->activebestek = c.active ? "_DOC" : "";
        if (!c.with_admi && app_->session().used("_DOCadmi")) app_->session().close("_DOCadmi");
        app_->session().select("other");
        app_->session().get("_DOC").go(3);
        EXPECT_EQ(shown(c.action), c.shown) << c.why;
        if (!c.active) {
            EXPECT_EQ(app_->session().selected_alias(), "other") << c.why;
            continue;
        }
        EXPECT_EQ(app_->session().selected_alias(), "_DOC") << c.why;
        EXPECT_EQ(app_->session().current().recno(), 3) << c.why;
    }
}

TEST_F(onderwaterscherm_test, an_edit_in_the_view_is_written_and_a_wrong_kind_refused)
{
    add_form("_DOC", true);
    app_->activebestek = "_DOC";
    bool wrong_number = true, wrong_date = true;
    shown(2, [&](tarnok::table_model& m) {
        EXPECT_EQ(m.recno(1), 3) << "the deleted row is left out";
        EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "bedrag");
        EXPECT_TRUE(m.setData(m.index(1, 0), "C2", Qt::EditRole));
        EXPECT_TRUE(m.setData(m.index(1, 1), "12,5", Qt::EditRole));
        EXPECT_TRUE(m.setData(m.index(1, 2), ".T.", Qt::EditRole));
        EXPECT_TRUE(m.setData(m.index(1, 3), "28-12-2026", Qt::EditRole));
        wrong_number = m.setData(m.index(0, 1), "twaalf", Qt::EditRole);
        wrong_date = m.setData(m.index(0, 3), "31-02-2026", Qt::EditRole);
        EXPECT_EQ(m.data(m.index(1, 3), Qt::DisplayRole).toString(), "28-12-2026");
    });
    EXPECT_FALSE(wrong_number);
    EXPECT_FALSE(wrong_date);
    xbase::table& doc = app_->session().get("_DOC");
    doc.go(3);
    EXPECT_EQ(doc.get("code").as_string(), "C2      ");
    EXPECT_DOUBLE_EQ(doc.get("bedrag").as_number(), 12.5);
    EXPECT_TRUE(doc.get("klaar").as_logical());
    EXPECT_EQ(doc.get("dag").as_date(), text::date::from_ymd(2026, 12, 28));
    doc.go(1);
    EXPECT_DOUBLE_EQ(doc.get("bedrag").as_number(), 0.0) << "the refused text changed nothing";
    EXPECT_TRUE(doc.get("dag").as_date().empty());
}

TEST(getscrollbarsize, answers_the_bars_of_the_style)
{
    test_application();
    QScrollBar vertical(Qt::Vertical), horizontal(Qt::Horizontal);
    EXPECT_EQ(tarnok::getscrollbarsize(1), vertical.sizeHint().width());
    EXPECT_EQ(tarnok::getscrollbarsize(2), horizontal.sizeHint().height());
    EXPECT_GT(tarnok::getscrollbarsize(1), 5);
    EXPECT_GT(tarnok::getscrollbarsize(0), 5);
}

} // namespace
