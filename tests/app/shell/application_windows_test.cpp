/*
 * Tests the application object's window services: arranging document windows, keeping a hidden
 * print preview, the version in the caption, naming a calculation set, and the modal view on a
 * document table. Windows are added to the MDI area and registered in app_->forms, and
 * activebestek picks the active document among them. Services that use the open tables must leave
 * the selected table and its record as the tests expect, so many checks look at the session after
 * the call. The table view tests build a real document with deleted records and a companion table
 * first, because row numbers and record numbers differ there.
 */
#include "../../masterdata/calcset_entry.h"
#include "../../shipped_tables.h"
#include "../app_object_fixture.h"
#include "app/shell/main_window_services.h"
#include "app/windows/table_browse.h"
#include "calc/calc.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/undo_interface.h"
#include "masterdata/data.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "window/deletion/tverw.h"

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
        // The "locals" property marks a document window. Forms without it, such as the explorer,
        // must keep their place when the documents are arranged.
        form->setProperty("locals", document);
        QMdiSubWindow* sub = window_->mdi_area()->addSubWindow(form);
        sub->setGeometry(10, 10, 200, 150);
        sub->show();
        // The object name and the registered name are the same text, and the tests set
        // activebestek to that text to make a window the active one.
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
    // The size is read after showing the window, so that it is the real room inside the MDI area
    // and not the 900 by 600 of the frame.
    const QSize area = window_->mdi_area()->viewport()->size();
    const int w = area.width(), h = area.height();

    // Through the command of the Window menu.
    ASSERT_TRUE(app_->commands().run("oapp.schermindelen(0)"));
    // Whole-number division leaves a remainder, which goes to the last window. With w at 898 the
    // windows start at 0, 299 and 598 and are 299, 299 and 300 wide, so no strip stays uncovered.
    for (int i = 0; i < 3; ++i) {
        const int left = i * (w / 3);
        EXPECT_EQ(docs[i]->geometry(), QRect(left, 0, i == 2 ? w - left : w / 3, h)) << i;
    }
    // Hidden while arranging, not arranged, shown again.
    EXPECT_TRUE(explorer->isVisible());
    EXPECT_TRUE(master->isVisible());
    EXPECT_EQ(explorer->geometry(), explorer_at);

    ASSERT_TRUE(app_->commands().run("oapp.schermindelen(1)"));
    // The same division downwards: with h at 500 the heights are 166, 166 and 168.
    for (int i = 0; i < 3; ++i) {
        const int top = i * (h / 3);
        EXPECT_EQ(docs[i]->geometry(), QRect(0, top, w, i == 2 ? h - top : h / 3)) << i;
    }

    ASSERT_TRUE(app_->commands().run("oapp.schermindelen(2)"));
    // Cascaded: each document window down and to the right of another, one size that is
    // a good part of the area, the active one in front.
    std::vector<QMdiSubWindow*> cascaded(std::begin(docs), std::end(docs));
    // The place in the cascade need not follow the order of creation, because the active window
    // comes last. Sorting by height on the screen gives the steps in order.
    std::sort(cascaded.begin(), cascaded.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(cascaded[i]->x(), cascaded[i - 1]->x()) << i;
        EXPECT_GT(cascaded[i]->y(), cascaded[i - 1]->y()) << i;
        EXPECT_EQ(cascaded[i]->size(), cascaded[0]->size()) << i;
    }
    EXPECT_GE(cascaded[0]->width(), w * 2 / 3);
    EXPECT_GE(cascaded[0]->height(), h * 2 / 3);
    // All three have the same size and the last one lies furthest down and to the right, so
    // checking that one covers the right and bottom edges for the others.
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
    // With windows at least two thirds of the area in size, only a third is left for the steps.
    // Twenty of them do not fit in one run, so the cascade has to start over.
    for (int i = 0; i < 20; ++i)
        docs.push_back(add_form(QString("_DOC%1").arg(i), true));
    app_->activebestek = "_DOC0";
    std::vector<std::string> laid_out;
    tarnok::document_window_calls calls;
    // The callback only notes the names, which is enough to count afterwards that the number of
    // relayouts equals the number of windows.
    calls.relayout = [&](QWidget& w) { laid_out.push_back(w.objectName().toStdString()); };
    app_->set_document_window_calls(std::move(calls));
    app_->schermindelen(2);
    const QRect area = window_->mdi_area()->viewport()->rect();
    int at_top = 0;
    for (QMdiSubWindow* d : docs) {
        EXPECT_TRUE(area.contains(d->geometry())) << d->geometry().x();
        EXPECT_GE(d->width(), area.width() * 2 / 3);
        EXPECT_GE(d->height(), area.height() * 2 / 3);
        // The comparison adds 0 or 1, so the sum is the number of windows in the top left corner.
        // More than one means that the cascade did start again.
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
    // Two ways of having no active window are tried: here no name has been set, and below the name
    // belongs to no window. In both cases the geometry must stay as it was.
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
    // The factory counts its calls, so that two requests can be shown to make one form. Name,
    // position and visibility are not set here; they come from loadfrmafdrukken.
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
    // The preview is parked far to the left of the screen as well as being hidden.
    EXPECT_EQ(app_->frmafdrukken->x(), -2000);
    EXPECT_FALSE(app_->frmafdrukken->isVisible());

    // Released: the next call makes it again.
    delete app_->frmafdrukken.data();
    app_->loadfrmafdrukken();
    EXPECT_EQ(made, 2);

    // A preview open under that name elsewhere counts as the instance.
    delete app_->frmafdrukken.data();
    QWidget elsewhere;
    // The name differs in case from FRMAFDRUKKEN, so the search among open windows ignores case.
    // The window found is not adopted: the pointer stays null and the factory is not called.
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
        // The hooks are handed over when the application is made, so each case needs a new one.
        // The old one is released first, and the default store follows later because it works on
        // the new session.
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
    // The sample's sets 0 and 1, and set 2 made with "Nieuw" on the calculation-set window.
    copy_shipped_tables(root_, {"calcsets", "nivo"});
    {
        // The inner scope closes the calculation-set window and its tables before the application
        // opens the same file below.
        QMainWindow main;
        tarnok::kelm menus(main, master_menus_env());
        tarnok::frmcalcset w(menus, master_env(root_));
        ASSERT_TRUE(w.Init());
        w.cmdNew();
        ASSERT_EQ(w.txtNummer->text(), "2");
        type_line(w.findChild<QLineEdit*>("txtOmschrijf"), "  Riolering  ");
        ASSERT_TRUE(w.cmdClose());
    }
    const fs::path file = root_ / "calcsets.dbf";
    EXPECT_EQ(app_->getcalcdirname(1), ""); // no table open

    // Opening nivo afterwards selects it, and calcsets is put on record 1 without an order. This
    // is the state that must still hold after the lookups.
    xbase::table& calcsets = app_->session().open(file, "calcsets");
    app_->session().open(root_ / "nivo.dbf");
    calcsets.go(1);
    // The names in memory differ on purpose from those in the table: set 2 is "Riool" here and
    // "Riolering" there. The expected results show that the table's name is used.
    g.calcsets = {{false, 1, "Onderaanneming", "/x"}, {true, 2, "Riool", "/y"}};
    g.activecalcset = 2;
    g.iscalcsets = true;
    // A set of -1 stands for the active one, so it resolves to 2 and gives "2 Riolering" with the
    // typed blanks trimmed. Set 0 and the unknown set 5 give an empty text.
    const struct
    {
        double set;
        const char* name;
    } cases[] = {{1, "1 onderaanneming"}, {-1, "2 Riolering"}, {0, ""}, {5, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(app_->getcalcdirname(c.set), c.name) << c.set;
    // The table and the selection are left as they were.
    EXPECT_EQ(calcsets.recno(), 1);
    EXPECT_EQ(calcsets.order(), "");
    EXPECT_EQ(app_->session().selected_alias(), "nivo");

    g.activecalcset = 0;
    EXPECT_EQ(app_->getcalcdirname(), "");
    // With calculation sets switched off the answer is empty, even for set 1, which does exist in
    // the table.
    g.iscalcsets = false;
    EXPECT_EQ(app_->getcalcdirname(1), "");
}

// The shipped sample document open under the window's name with an item deleted by the
// delete procedure, and its companion as the administration makes it, under the name and
// "admi".
class onderwaterscherm_test : public application_windows_test
{
protected:
    void SetUp() override
    {
        application_windows_test::SetUp();
        // The table needs its index and memo file beside it under the same base name, so all three
        // are copied as "doc".
        for (const char* ext : {".bst", ".cdx", ".fpt"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("Voorbeeldbestek") + ext),
                          root_ / (std::string("doc") + ext));
        xbase::session& s = app_->session();
        xbase::table& doc = s.open(root_ / "doc.bst", "_DOC");
        // Taken before the delete. Deleted records still count in reccount, so the live number is
        // found by subtracting them further down.
        live_ = doc.reccount();
        ASSERT_TRUE(tarnok::document::seek_row(doc, "2310002000"));
        host_.alias = "_DOC";
        host_.temporary = (root_ / "doc").string();
        tarnok::document_settings settings;
        settings.data_folder = SAMPLE_DATA_DIR;
        tarnok::locals l(s, host_, settings);
        tarnok::no_undo journal;
        // The window's engine, which the delete has recalculate what the item counted in.
        tarnok::data master(s, SAMPLE_DATA_DIR);
        tarnok::calc engine(s, host_.alias, l, master, tarnok::calc_settings{});
        s.select(host_.alias);
        tarnok::tverw_context c{doc, l, journal, engine};
        ASSERT_TRUE(tarnok::tverw(c, "no"));
        // The filter and the order are taken off so that the walk goes over the plain record
        // numbers and meets the deleted records too.
        doc.clear_filter();
        doc.set_order("");
        for (long n = 1; n <= doc.reccount(); ++n) {
            doc.go(n);
            if (doc.deleted()) deleted_.push_back(n);
        }
        ASSERT_FALSE(deleted_.empty());
        live_ -= long(deleted_.size());
        // The first record after the deleted ones, and the model row that shows it.
        after_ = deleted_.back() + 1;
        // Model rows start at 0 and skip deleted records, which all lie before after_. If records
        // 5, 6 and 7 were deleted, after_ is 8 and its row is 8 - 1 - 3 = 4, behind records 1 to 4
        // in rows 0 to 3.
        after_row_ = int(after_ - 1 - long(deleted_.size()));

        tarnok::createadmitable(s, host_, settings);
        // This adds a record with a date to the companion, which the date edit below looks for.
        // The companion is counted after it, so that the count includes this record.
        tarnok::document::store_day_quantity(s.get("_DOCadmi"), {"100010", ""},
                                             text::date::from_ymd(2026, 3, 2), 5);
        companion_ = s.get("_DOCadmi").reccount();
        // A second alias on the same file gives the tests another table to have selected, so that
        // a change of selection by the view can be noticed.
        s.open(root_ / "doc.bst", "other", {}).go(1);
        doc.go(after_);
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
            // Without a view the text stays empty, which is what the cases with nothing to show
            // expect.
            if (!view) return;
            seen =
                view->windowTitle().toStdString() + ":" + std::to_string(view->model().rowCount());
            if (edit) edit(view->model());
            // onderwaterscherm waits until the view is closed, so this is what lets the call below
            // return.
            view->reject();
        });
        // The timer is started before the call because the view runs its own event loop, and the
        // zero delay lets it fire inside that loop once the view is open.
        look.start(0);
        app_->onderwaterscherm(action);
        return seen;
    }

    tarnok::fixed_document_host host_;
    std::vector<long> deleted_;
    long live_ = 0, after_ = 0, companion_ = 0;
    int after_row_ = 0;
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
        {"the document table, its live rows", true, true, 2, "_DOC:" + std::to_string(live_)},
        {"the companion", true, true, 1, "_DOCadmi:" + std::to_string(companion_)},
        {"no companion open: nothing shown", true, false, 1, ""},
        {"no active document window: nothing", false, true, 2, ""},
    };
    for (const auto& c : cases) {
        app_->activebestek = c.active ? "_DOC" : "";
        // The companion is closed for the third case and not opened again, so a case that shows it
        // has to come earlier in the table.
        if (!c.with_admi && app_->session().used("_DOCadmi")) app_->session().close("_DOCadmi");
        // Another table is selected and the document is put on a known record, so that the checks
        // after the call see what the view did to both.
        app_->session().select("other");
        app_->session().get("_DOC").go(after_);
        EXPECT_EQ(shown(c.action), c.shown) << c.why;
        // Without an active document window the call must not even change the selection, and
        // "other" stays selected.
        if (!c.active) {
            EXPECT_EQ(app_->session().selected_alias(), "other") << c.why;
            continue;
        }
        EXPECT_EQ(app_->session().selected_alias(), "_DOC") << c.why;
        EXPECT_EQ(app_->session().current().recno(), after_) << c.why;
    }
}

TEST_F(onderwaterscherm_test, an_edit_in_the_view_is_written_and_a_wrong_kind_refused)
{
    add_form("_DOC", true);
    app_->activebestek = "_DOC";
    xbase::table& doc = app_->session().get("_DOC");
    // The field numbers are used as column numbers of the model too, so the two must count alike;
    // the header check inside the view confirms it for one column.
    const int text = doc.require_field("tekst"), quantity = doc.require_field("hoeveelhd"),
              fixed = doc.require_field("vast");
    // Starts as true, so that false afterwards means the edit was really tried and refused.
    // wrong_date below works the same way.
    bool wrong_number = true;
    shown(2, [&](tarnok::table_model& m) {
        EXPECT_EQ(m.recno(after_row_), after_) << "the deleted rows are left out";
        EXPECT_EQ(m.headerData(quantity, Qt::Horizontal, Qt::DisplayRole).toString(), "hoeveelhd");
        EXPECT_TRUE(m.setData(m.index(after_row_, text), "Gewijzigd", Qt::EditRole));
        // Numbers are typed with a decimal comma: "12,5" becomes 12.5 in the table. "twaalf" is no
        // number, and it must leave the 12.5 standing.
        EXPECT_TRUE(m.setData(m.index(after_row_, quantity), "12,5", Qt::EditRole));
        EXPECT_TRUE(m.setData(m.index(after_row_, fixed), ".T.", Qt::EditRole));
        wrong_number = m.setData(m.index(after_row_, quantity), "twaalf", Qt::EditRole);
    });
    EXPECT_FALSE(wrong_number);
    // The record is read again from the table itself, which shows that the edits were written and
    // not just kept in the model.
    doc.go(after_);
    EXPECT_EQ(text::rtrim(doc.get("tekst").as_string()), "Gewijzigd");
    EXPECT_DOUBLE_EQ(doc.get("hoeveelhd").as_number(), 12.5) << "the refused text changed nothing";
    EXPECT_TRUE(doc.get("vast").as_logical());

    // A date, on the companion's day record.
    xbase::table& admi = app_->session().get("_DOCadmi");
    const int day = admi.require_field("datum");
    long day_record = 0;
    // Stops at the first record with a filled date. Record numbers start at 1, so 0 can mean that
    // none was found.
    for (long n = 1; n <= admi.reccount() && !day_record; ++n) {
        admi.go(n);
        if (!admi.get("datum").as_date().empty()) day_record = n;
    }
    ASSERT_NE(day_record, 0);
    bool wrong_date = true;
    shown(1, [&](tarnok::table_model& m) {
        // No records are deleted in the companion, so a row is simply the record number less one.
        // The assertion guards that before anything is edited.
        const int row = int(day_record - 1);
        ASSERT_EQ(m.recno(row), day_record);
        EXPECT_TRUE(m.setData(m.index(row, day), "28-12-2026", Qt::EditRole));
        // There is no 31 February, so the text is refused and the cell keeps showing the date
        // entered just before.
        wrong_date = m.setData(m.index(row, day), "31-02-2026", Qt::EditRole);
        EXPECT_EQ(m.data(m.index(row, day), Qt::DisplayRole).toString(), "28-12-2026");
    });
    EXPECT_FALSE(wrong_date);
    admi.go(day_record);
    EXPECT_EQ(admi.get("datum").as_date(), text::date::from_ymd(2026, 12, 28));
}

TEST(getscrollbarsize, answers_the_bars_of_the_style)
{
    // Qt needs its application object before any widget is made, and this test has no fixture to
    // provide it.
    test_application();
    QScrollBar vertical(Qt::Vertical), horizontal(Qt::Horizontal);
    // The expected sizes come from real scroll bars because they depend on the style. 1 asks for
    // the width of a vertical bar and 2 for the height of a horizontal one; for 0 only a lower
    // bound is checked.
    EXPECT_EQ(tarnok::getscrollbarsize(1), vertical.sizeHint().width());
    EXPECT_EQ(tarnok::getscrollbarsize(2), horizontal.sizeHint().height());
    EXPECT_GT(tarnok::getscrollbarsize(1), 5);
    EXPECT_GT(tarnok::getscrollbarsize(0), 5);
}

} // namespace
