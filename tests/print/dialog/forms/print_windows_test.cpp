// Runs under Xvfb with the xcb platform: the print dialog and the preview as real windows,
// driven as a user drives them, with a test builder of three pages.

#include "menus/kelm.h"
#include "platform/printsurface/preview.h"
#include "platform/ui/scripted_prompter.h"
#include "print/dialog/forms/bestek_pages.h"
#include "print/dialog/forms/estimate_pages.h"
#include "print/dialog/forms/frmafdrukraw.h"
#include "print/dialog/forms/plan_pages.h"
#include "print/dialog/forms/report_pages.h"
#include "print/dialog/forms/viewpro.h"
#include "tests/platform/printsurface/pdf_tools.h"
#include "tests/print/dialog/dialog_doubles.h"
#include "tests/print/dialog/page_builder.h"
#include "tests/print/engine/host_double.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>
#include <sstream>

namespace tarnok {
namespace {

namespace fs = std::filesystem;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "print_dialog_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Runs `step` once a visible window of that type is there (up to 20 s), on the event loop.
template <class W> void when_shown(std::function<void(W&)> step)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, step] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = dynamic_cast<W*>(w); found && found->isVisible()) {
                timer->stop();
                timer->deleteLater();
                step(*found);
                return;
            }
        if (++*tries > 400) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the window did not show";
        }
    });
    timer->start(50);
}

std::string contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct with_application
{
    with_application() { application(); }
};

class print_windows : public ::testing::Test, with_application
{
protected:
    print_windows() : menus(main, menus_env())
    {
        host.v.besteknummer = "B-2026-07";
        main.resize(1200, 900);
        main.show();
    }
    static kelm_env menus_env()
    {
        kelm_env e;
        e.vertaal = [](const std::string& t) { return t; };
        e.icons_folder = ICONS_DIR;
        return e;
    }
    viewpro_env preview_env()
    {
        viewpro_env e;
        e.builders = &builder;
        e.host = &host;
        e.temp_folder = folder;
        e.message = [this](const std::string& t, const std::string&, int) {
            messages.push_back(t);
            return std::string("J");
        };
        e.zetmessage = [this](const std::string& t) { status = t; };
        e.ask_pdf_file = [this] {
            std::string a = choices.empty() ? "" : choices.front();
            if (!choices.empty()) choices.erase(choices.begin());
            return a;
        };
        e.documenten = [this](const std::vector<std::string>& d) { attached = d; };
        return e;
    }
    print_dialog_env dialog_env()
    {
        print_dialog_env e;
        e.document = &doc;
        e.store = &store;
        e.statusbarzetplaatstekst = [this](const std::string& t) { position = t; };
        e.viewpro = [this](int action, settings& o, const std::string& title, report_cells& c,
                           print_rows& r) {
            ++previews;
            return viewpro::open(menus, preview_env(), o, action, title, c, r, printer);
        };
        return e;
    }

    QMainWindow main;
    kelm menus;
    QTemporaryDir dir;
    fs::path folder = dir.path().toStdString();
    page_builder builder;
    host_double host;
    memory_store store;
    document_double doc;
    printsurface::print_request printer;
    std::vector<std::string> messages, choices, attached;
    std::string status, position;
    int previews = 0;
};

TEST_F(print_windows, the_dialog_shows_the_kinds_pages_and_the_preview_pages_and_closes_on_esc)
{
    std::ofstream(folder / "tekening.pdf") << "x";
    std::ofstream(folder / "brief.doc") << "x";
    doc.links = {{"1", 1, (folder / "tekening.pdf").string(), ""},
                 {"2", 1, (folder / "brief.doc").string(), ""}};
    bool checked = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        EXPECT_EQ(d.windowTitle(), "Afdrukinstellingen");
        std::vector<std::string> tabs;
        for (int k = 0; k < d.PageFrame1->count(); ++k)
            tabs.push_back(d.PageFrame1->tabText(k).toStdString());
        EXPECT_EQ(tabs, (std::vector<std::string>{"Bestek", "Bestek-layout", "Kop- en voettekst",
                                                  "Pagina-instelling", "Documenten"}));
        ASSERT_EQ(d.tvDocumenten->topLevelItemCount(), 2);
        d.tvDocumenten->topLevelItem(1)->setCheckState(0, Qt::Checked);
        when_shown<viewpro>([&](viewpro& v) {
            EXPECT_FALSE(d.isVisible()) << "the dialog waits hidden";
            EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
            EXPECT_EQ(v.windowTitle(), "Afdrukvoorbeeld");
            EXPECT_EQ(v.toolbarpagina->caption(), "1/3");
            EXPECT_EQ(status, "Pagina 1 van 3");
            EXPECT_EQ(v.printcontrol->page_count(), 3);
            EXPECT_EQ(v.run().job().options.documenten,
                      std::vector<std::string>{(folder / "brief.doc").string()});
            QTest::keyClick(v.printcontrol, Qt::Key_Escape);
            checked = true;
        });
        d.cmdAkkoord->click();
    });
    frmafdrukraw::open(dialog_env(), "preview", "bestek", {}, &main);
    EXPECT_TRUE(checked);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(position, "") << "cleared once the print is done";
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(dynamic_cast<frmafdrukraw*>(w) && w->isVisible());
}

TEST_F(print_windows, afdrukinstellingen_brings_the_dialog_back_with_the_jobs_options)
{
    int rounds = 0;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        d.PageFrame1->setCurrentIndex(2);
        d.Text1->setValue(2.5);
        when_shown<viewpro>([&](viewpro& v) {
            ++rounds;
            v.run_command("instellingen");
            when_shown<frmafdrukraw>([&](frmafdrukraw& again) {
                EXPECT_EQ(&again, &d);
                EXPECT_DOUBLE_EQ(again.Text1->value(), 2.5);
                EXPECT_EQ(again.dialog().SETTINGS1.margelinks, 2.5);
                again.Command1->click();
            });
        });
        d.cmdAkkoord->click();
    });
    frmafdrukraw::open(dialog_env(), "preview", "termijnstaat", {}, &main);
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(store.at("MargeLinks"), "2.5000");
}

TEST_F(print_windows, the_toolbar_pages_and_zooms)
{
    settings o;
    o.preview = true;
    report_cells cells;
    print_rows rows;
    when_shown<viewpro>([&](viewpro& v) {
        const print_job& job = v.run().job();
        struct step
        {
            const char* command;
            int page;
        };
        for (const step& s :
             {step{"volgende", 2}, step{"volgende", 3}, step{"volgende", 3}, step{"eerste", 1},
              step{"vorige", 1}, step{"laatste", 3}, step{"vorige", 2}}) {
            v.run_command(s.command);
            EXPECT_EQ(v.printcontrol->current_page(), s.page) << s.command;
            EXPECT_EQ(v.toolbarpagina->caption(), std::to_string(s.page) + "/3");
            EXPECT_EQ(status, "Pagina " + std::to_string(s.page) + " van 3");
        }
        for (const char* z : {"Heel", "Breedte", "Twee", "150", "120", "100", "90", "75", "50"}) {
            v.run_command(std::string("zoom:") + z);
            QApplication::processEvents();
        }
        EXPECT_EQ(job.printcontrol.zoommode(), 0);
        EXPECT_EQ(job.printcontrol.zoom(), 50);
        v.run_command("laatste");
        v.run_command("zoom:Miniatuur");
        EXPECT_EQ(job.printcontrol.zoommode(), 1);
        EXPECT_EQ(job.printcontrol.currentpage(), 1);
        EXPECT_EQ(status, "Pagina 1 van 3");
        v.run_command("sluiten");
    });
    EXPECT_TRUE(viewpro::open(menus, preview_env(), o, 1, "Bestek", cells, rows, printer));
    EXPECT_FALSE(o.tooninstellingen);
}

// A report that offers no spreadsheet output: its builder clears `exceluitvoer`.
struct no_workbook_builder : page_builder
{
    void build(int action, print_job& job, const std::string& memo,
               const std::string& title) override
    {
        page_builder::build(action, job, memo, title);
        job.exceluitvoer = false;
    }
};

// "Excel" shows only where reports open as workbooks and the builder left `exceluitvoer`,
// and hands over the job's recorded cells; shown again when the window is activated.
TEST_F(print_windows, excel_hands_the_recorded_cells_over)
{
    no_workbook_builder no_workbook;
    const struct
    {
        bool workbooks, builder_keeps;
    } cases[] = {{false, true}, {true, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.workbooks << c.builder_keeps);
        const bool shown = c.workbooks && c.builder_keeps;
        settings o;
        o.preview = true;
        report_cells cells;
        cells.rows.push_back({.tab_name = "Bestek", .xkolom = 1, .value = "tekst"});
        print_rows rows;
        std::vector<const report_cell*> handed;
        viewpro_env e = preview_env();
        if (!c.builder_keeps) e.builders = &no_workbook;
        if (c.workbooks)
            e.report2excelxml = [&](const report_cells& r) {
                for (const report_cell& cell : r.rows)
                    handed.push_back(&cell);
            };
        when_shown<viewpro>([&](viewpro& v) {
            EXPECT_EQ(v.buttonexcel->visible(), shown);
            // Back from another window: activation shows it as `exceluitvoer` says.
            v.buttonexcel->set_visible(!shown);
            QEvent activated(QEvent::ActivationChange);
            QApplication::sendEvent(&v, &activated);
            EXPECT_TRUE(v.isActiveWindow());
            EXPECT_EQ(v.buttonexcel->visible(), shown) << "after activation";
            if (shown) v.run_command("excel");
            v.run_command("sluiten");
        });
        EXPECT_TRUE(viewpro::open(menus, e, o, 1, "Bestek", cells, rows, printer));
        if (shown) {
            ASSERT_FALSE(handed.empty());
            EXPECT_EQ(handed.front()->value, "tekst");
        } else {
            EXPECT_TRUE(handed.empty());
        }
    }
}

// The rows and columns of ink (gray below 160) of an image part.
struct ink
{
    std::vector<std::pair<int, int>> rows;
    int left = -1, right = -1;
};

ink ink_of(const QImage& img, const QRect& r)
{
    ink found;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        bool any = false;
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 160) {
                any = true;
                const int col = x - r.left();
                if (found.left < 0 || col < found.left) found.left = col;
                found.right = std::max(found.right, col);
            }
        if (!any) continue;
        const int row = y - r.top();
        if (!found.rows.empty() && row - found.rows.back().second <= 1)
            found.rows.back().second = row;
        else
            found.rows.push_back({row, row});
    }
    return found;
}

// The white page around the middle of a preview shot.
QRect page_in(const QImage& shot)
{
    auto white = [&](int x, int y) { return qGray(shot.pixel(x, y)) >= 250; };
    const int cx = shot.width() / 2, cy = shot.height() / 2;
    std::vector<bool> page_row(std::size_t(shot.height()));
    for (int y = 0; y < shot.height(); ++y) {
        int count = 0;
        for (int x = 0; x < shot.width(); ++x)
            count += white(x, y);
        page_row[std::size_t(y)] = count > 100;
    }
    int top = cy, bottom = cy;
    while (top > 0 && page_row[std::size_t(top - 1)])
        --top;
    while (bottom + 1 < shot.height() && page_row[std::size_t(bottom + 1)])
        ++bottom;
    auto page_col = [&](int x) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            count += white(x, y);
        return count > (bottom - top) / 2;
    };
    int left = cx, right = cx;
    while (left > 0 && page_col(left - 1))
        --left;
    while (right + 1 < shot.width() && page_col(right + 1))
        ++right;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST_F(print_windows, pdf_of_the_preview_refuses_a_locked_file_and_matches_the_screen)
{
    const fs::path locked = folder / "vast.pdf";
    std::ofstream(locked) << "oude inhoud";
    fs::permissions(locked, fs::perms::owner_read);
    const fs::path fresh = folder / "nieuw.pdf";
    choices = {locked.string(), fresh.string()};
    settings o;
    o.preview = true;
    report_cells cells;
    print_rows rows;
    QImage screen;
    when_shown<viewpro>([&](viewpro& v) {
        v.run_command("pdf");
        v.run_command("zoom:50");
        v.run_command("volgende");
        for (int k = 0; k < 10; ++k) {
            QApplication::processEvents();
            QTest::qWait(50);
        }
        screen = v.printcontrol->grab().toImage();
        screen.save(QString(ARTEFACT_DIR) + "/preview_page2.png");
        v.run_command("sluiten");
    });
    viewpro::open(menus, preview_env(), o, 1, "Bestek", cells, rows, printer);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Dit bestand kan niet vervangen worden."), std::string::npos);
    EXPECT_EQ(contents(locked), "oude inhoud");
    auto info = pdf_tools::info(fresh.string());
    EXPECT_EQ(info["Pages"], "3");
    EXPECT_EQ(info["Title"], "Bestek");
    EXPECT_EQ(info["Subject"], "B-2026-07");

    ASSERT_FALSE(screen.isNull());
    const QRect page = page_in(screen);
    ASSERT_GT(page.width(), 200);
    const fs::path png = folder / "pagina2";
    pdf_tools::run("pdftoppm -png -f 2 -l 2 -singlefile -scale-to-x " +
                   std::to_string(page.width()) + " -scale-to-y " + std::to_string(page.height()) +
                   " " + pdf_tools::quoted(fresh.string()) + " " +
                   pdf_tools::quoted(png.string()));
    const QImage printed(QString::fromStdString(png.string() + ".png"));
    ASSERT_FALSE(printed.isNull());
    const ink on_screen = ink_of(screen, page), on_paper = ink_of(printed, printed.rect());
    ASSERT_EQ(on_screen.rows.size(), on_paper.rows.size());
    ASSERT_EQ(on_screen.rows.size(), 6u) << "the heading and the five lines of page 2";
    for (std::size_t k = 0; k < on_paper.rows.size(); ++k) {
        EXPECT_NEAR(on_screen.rows[k].first, on_paper.rows[k].first, 2) << k;
        EXPECT_NEAR(on_screen.rows[k].second, on_paper.rows[k].second, 2) << k;
    }
    EXPECT_NEAR(on_screen.left, on_paper.left, 2);
    EXPECT_NEAR(on_screen.right, on_paper.right, 2);
}

TEST_F(print_windows, afdrukken_sends_every_page_to_the_printer_and_then_the_documents)
{
    const fs::path file = folder / "printer.pdf";
    printer.dialog = false;
    printer.output_file = file.string();
    settings o;
    o.preview = true;
    o.documenten = {"/docs/a.pdf", "/docs/b.doc"};
    report_cells cells;
    print_rows rows;
    when_shown<viewpro>([&](viewpro& v) {
        v.run_command("afdrukken");
        v.run_command("sluiten");
    });
    viewpro::open(menus, preview_env(), o, 1, "Bestek", cells, rows, printer);
    EXPECT_EQ(pdf_tools::info(file.string())["Pages"], "3");
    EXPECT_EQ(attached, o.documenten);
}

TEST_F(print_windows, a_memo_ends_in_the_preview_with_neutral_builders)
{
    no_report_builders neutral;
    viewpro_env e = preview_env();
    e.builders = &neutral;
    settings o;
    report_cells cells;
    print_rows rows;
    bool shown = false;
    when_shown<viewpro>([&](viewpro& v) {
        shown = true;
        EXPECT_EQ(v.printcontrol->page_count(), 0) << "an empty document";
        QTest::keyClick(v.printcontrol, Qt::Key_Escape);
    });
    EXPECT_TRUE(viewpro::open(menus, e, o, 8, "Log", cells, rows, printer, "tekst"));
    EXPECT_TRUE(shown);
}

bestek_row tree_row(const std::string& part, const std::string& code, const std::string& text)
{
    bestek_row r;
    r.bestekdeel = part;
    r.indicatief = code + std::string(6 - code.size(), ' ') + "00";
    r.plain_text = text;
    return r;
}

TEST_F(print_windows, a_start_on_an_item_heading_shows_the_heading_and_its_last_item)
{
    doc.info.catalogue_year = 2016;
    doc.rows = {tree_row("23", "01", "Grondwerk"), tree_row("23", "0101", "Ontgraven"),
                tree_row("23", "0102", "Aanvullen"), tree_row("23", "02", "Bestrating"),
                tree_row("23", "0201", "Straatwerk")};
    bool checked = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        page_bestek& p = *d.pgBestek;
        EXPECT_EQ(p.cboVanPost->currentText().toStdString(), "01      GRONDWERK");
        EXPECT_EQ(p.cboTmPost->currentText().toStdString(), "0102    Aanvullen");
        EXPECT_TRUE(p.boxes[box_deel22]->isChecked());
        EXPECT_FALSE(p.boxes[box_vrij1]->isChecked());
        EXPECT_FALSE(p.boxes[box_deel0]->isEnabled());
        p.cmdDeselect->click();
        EXPECT_FALSE(p.boxes[box_deel22]->isChecked());
        p.cboTmPost->setCurrentIndex(4);
        emit p.cboTmPost->activated(4);
        EXPECT_TRUE(p.boxes[box_deel22]->isChecked()) << "picking an item ticks its part";
        p.boxes[box_deel21]->click();
        when_shown<viewpro>([&](viewpro& v) {
            const settings& o = v.run().job().options;
            EXPECT_EQ(o.vandeel, "23");
            EXPECT_EQ(o.vanpost, "01    ");
            EXPECT_EQ(o.tmpost, "0201  ");
            EXPECT_EQ(o.b_deel21, 1);
            EXPECT_EQ(o.b_vrij1, 0);
            QTest::keyClick(v.printcontrol, Qt::Key_Escape);
            checked = true;
        });
        d.cmdAkkoord->click();
    });
    frmafdrukraw::open(dialog_env(), "preview", "Bestek", "2301", &main);
    EXPECT_TRUE(checked);
    EXPECT_EQ(doc.memory.print_deel21, 1);
    EXPECT_EQ(doc.memory.print_tmpost, "") << "the last entry chosen";
}

TEST_F(print_windows, the_plan_phase_and_the_forms_follow_the_users_clicks)
{
    bool checked = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        page_vgplan& p = *d.pgVgplan;
        p.chkKennis->click();
        EXPECT_FALSE(p.chkKennis->isChecked());
        p.optUitvoering->click();
        EXPECT_FALSE(p.chkKennis->isEnabled());
        EXPECT_FALSE(p.chkDossier->isChecked());
        p.optOntwerp->click();
        EXPECT_TRUE(p.chkKennis->isEnabled());
        EXPECT_TRUE(p.chkKennis->isChecked()) << "the design phase ticks it again";
        EXPECT_FALSE(p.txtDatumVan->isEnabled());
        p.chkDatumSelectie->click();
        EXPECT_TRUE(p.txtDatumVan->isEnabled());
        checked = true;
        d.reject();
    });
    frmafdrukraw::open(dialog_env(), "preview", "vgplan", {}, &main);
    EXPECT_TRUE(checked);

    checked = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        page_registratie& p = *d.pgRegistratie;
        EXPECT_EQ(p.cboVolgnummer->count(), 0);
        p.opgFormulier[1]->click();
        EXPECT_EQ(p.cboVolgnummer->count(), 1) << "the stand-in document has version 1";
        EXPECT_EQ(p.cboVolgnummer->currentText().toStdString(), "1");
        checked = true;
        d.reject();
    });
    frmafdrukraw::open(dialog_env(), "preview", "registratieformulieren", {}, &main);
    EXPECT_TRUE(checked);
}

TEST_F(print_windows, the_element_list_opens_on_one_page_captioned_with_its_level)
{
    bool checked = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        ASSERT_EQ(d.PageFrame1->count(), 1);
        EXPECT_EQ(d.PageFrame1->tabText(0).toStdString(), "Bestrating");
        ASSERT_NE(d.pgElementen, nullptr);
        EXPECT_TRUE(d.pgElementen->chkOnderbouwing->isChecked());
        EXPECT_TRUE(d.pgElementen->optSelectie[0]->isChecked());
        checked = true;
        d.reject();
    });
    frmafdrukraw::open(dialog_env(), "preview", "basiselementen|BESTRATING|1002|02|", {}, &main);
    EXPECT_TRUE(checked);
}

TEST_F(print_windows, a_new_estimate_set_printed_once_keeps_its_own_margins)
{
    print_dialog_env env = dialog_env();
    env.ask_set_name = [] { return std::string("Offerte"); };
    bool checked = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        page_calculatie& p = *d.pgCalculatie;
        ASSERT_NE(d.pgCalculatieLayout, nullptr);
        int ticked = 0;
        for (int r = 0; r < d.pgCalculatieLayout->lstKolommen->count(); ++r)
            ticked += d.pgCalculatieLayout->lstKolommen->item(r)->checkState() == Qt::Checked;
        EXPECT_EQ(ticked, 6);
        p.boxes["c_werkpakketten"]->click();
        p.boxes["c_tarieven"]->click();
        EXPECT_FALSE(p.boxes["c_verschil"]->isEnabled());
        p.boxes["c_tarieven"]->click();
        p.cmdNieuw->click();
        EXPECT_EQ(p.cboInstelling->currentText().toStdString(), "Offerte");
        EXPECT_TRUE(p.boxes["c_werkpakketten"]->isChecked()) << "a new set starts from defaults";
        d.Text1->setValue(2.4);
        when_shown<viewpro>([&](viewpro& v) {
            QTest::keyClick(v.printcontrol, Qt::Key_Escape);
            checked = true;
        });
        d.cmdAkkoord->click();
    });
    frmafdrukraw::open(env, "preview", "calculatie", {}, &main);
    ASSERT_TRUE(checked);
    EXPECT_EQ(store.at("MargeLinks", "Offerte"), "2.4000");
    EXPECT_EQ(store.at("c_instellingen"), "algemeen,Offerte");

    checked = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        page_calculatie& p = *d.pgCalculatie;
        EXPECT_EQ(p.cboInstelling->currentText().toStdString(), "algemeen");
        EXPECT_DOUBLE_EQ(d.Text1->value(), 1.0);
        p.cboInstelling->setCurrentIndex(1);
        emit p.cboInstelling->activated(1);
        EXPECT_DOUBLE_EQ(d.Text1->value(), 2.4);
        checked = true;
        d.reject();
    });
    frmafdrukraw::open(dialog_env(), "preview", "calculatie", {}, &main);
    EXPECT_TRUE(checked);
}

TEST_F(print_windows, the_tariff_digits_and_the_summarys_vat_boxes_follow_the_clicks)
{
    bool checked = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        page_report& p = *d.pgReport;
        EXPECT_FALSE(p.lblCijfers->isVisible());
        p.cboUitdraai->setCurrentIndex(3);
        emit p.cboUitdraai->activated(3);
        EXPECT_TRUE(p.lblCijfers->isVisible());
        EXPECT_EQ(p.cboCijfers->currentText().toStdString(), "2");
        p.cboUitdraai->setCurrentIndex(0);
        emit p.cboUitdraai->activated(0);
        EXPECT_FALSE(p.cboCijfers->isVisible());
        checked = true;
        d.reject();
    });
    frmafdrukraw::open(dialog_env(), "preview", "tarieven", {}, &main);
    EXPECT_TRUE(checked);

    checked = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        page_report& p = *d.pgReport;
        p.boxes["c_btw"]->click();
        p.boxes["c_btwverdelen"]->click();
        EXPECT_FALSE(p.boxes["c_btw"]->isChecked());
        EXPECT_TRUE(p.boxes["c_btwverdelen"]->isChecked());
        p.boxes["c_btw"]->click();
        EXPECT_FALSE(p.boxes["c_btwverdelen"]->isChecked());
        checked = true;
        d.reject();
    });
    frmafdrukraw::open(dialog_env(), "preview", "samenvatting", {}, &main);
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace tarnok

#include "tests/print/dialog/statement_fixture.h"

namespace tarnok {
namespace {

// The periods fixed so far paid 1.234,50 in all.
struct paid_admi : recording_admi
{
    using recording_admi::recording_admi;
    bool getbedragentottermijn(int, fixed_period_sums& sums) override
    {
        sums.tnsubtotaal = 1000;
        sums.tnmeerwerk = 234.5;
        return true;
    }
};

struct statement_window : statement_fixture, with_application
{
};

} // namespace

// The final account's amount boxes show the settled amount with a decimal comma, take a
// typed comma and refuse a point, and the statement is prepared with the amounts typed.
TEST_F(statement_window, the_amount_boxes_show_and_take_a_decimal_comma)
{
    print_dialog_env e;
    e.store = &store;
    e.session = &s;
    e.statement_doc = doc;
    e.statement = env;
    int previews = 0;
    recording_admi* prepared = nullptr;
    final_account_inputs seen;
    e.viewpro = [&](int, settings&, const std::string&, report_cells&, print_rows&) {
        ++previews;
        if (prepared) seen = prepared->seen_inputs; // the object goes with the dialog
        return false;
    };
    e.make_admi = [this, &prepared]() -> std::unique_ptr<admi> {
        auto made = std::make_unique<paid_admi>(s, folder());
        prepared = made.get();
        return made;
    };
    QMainWindow main;
    main.show();
    std::string shown_settled, shown_other, typed_settled, typed_other, selected;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        auto* settled = d.findChild<QLineEdit*>("txtAfgerekend");
        auto* other = d.findChild<QLineEdit*>("txtOverig");
        if (!settled || !other) {
            ADD_FAILURE() << "no amount boxes";
            d.reject();
            return;
        }
        shown_settled = settled->text().toStdString();
        shown_other = other->text().toStdString();
        QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(settled, &entered);
        QTest::qWait(50);
        selected = settled->selectedText().toStdString();
        for (QLineEdit* box : {settled, other})
            box->clear();
        QTest::keyClicks(settled, "12.345,6"); // the point is refused
        QTest::keyClicks(other, "-10,50");
        typed_settled = settled->text().toStdString();
        typed_other = other->text().toStdString();
        d.cmdAkkoord->click();
    });
    frmafdrukraw::open(e, "preview", "afrekenstaat", {}, &main);
    EXPECT_EQ(shown_settled, "1234,50");
    EXPECT_EQ(shown_other, "0,00");
    EXPECT_EQ(selected, "1234,50") << "entered, the box selects its whole content";
    EXPECT_EQ(typed_settled, "12345,6");
    EXPECT_EQ(typed_other, "-10,50");
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(seen.afgerekendintermijnen, "12345.6");
    EXPECT_EQ(seen.bedragoverige, "-10.50");
}

} // namespace tarnok
