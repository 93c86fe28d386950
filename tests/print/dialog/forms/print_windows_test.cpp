// Runs under Xvfb with the xcb platform: the print dialog and the preview as real windows,
// driven as a user drives them, drawn by the report builders the program chains, over a
// bestek the program wrote and, for the progress statement, over the sample's own
// administration.

#include "menus/kelm.h"
#include "platform/printsurface/preview.h"
#include "platform/ui/scripted_prompter.h"
#include "print/dialog/forms/bestek_pages.h"
#include "print/dialog/forms/estimate_pages.h"
#include "print/dialog/forms/frmafdrukraw.h"
#include "print/dialog/forms/plan_pages.h"
#include "print/dialog/forms/report_pages.h"
#include "print/dialog/forms/statement_pages.h"
#include "print/dialog/forms/viewpro.h"
#include "reports/bestek/report_chain.h"
#include "tests/platform/printsurface/pdf_tools.h"
#include "tests/print/dialog/dialog_doubles.h"
#include "tests/print/dialog/linked_documents.h"
#include "tests/print/dialog/written_bestek.h"
#include "tests/print/engine/host_double.h"
#include "tests/when_shown.h"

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

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tarnok {
namespace {

namespace fs = std::filesystem;

// The static pointer is filled on the first call, so the tests of one process share a single
// QApplication, which Qt requires. It stays allocated until the process ends, and argc and argv
// are static because QApplication keeps referring to them after its constructor returns.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "print_dialog_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::string contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// As a base class it is constructed before the members of the fixture that inherits it. A
// QMainWindow held as a member therefore finds the QApplication already running; created without
// one, Qt aborts the process.
struct with_application
{
    with_application() { application(); }
};

// The translation hands each text back unchanged, so tests can compare captions with the literal
// source texts.
kelm_env menus_env()
{
    kelm_env e;
    e.vertaal = [](const std::string& t) { return t; };
    e.icons_folder = ICONS_DIR;
    return e;
}

// Member order matters here: `main` comes before `menus`, which is constructed with it, `dir`
// before `folder`, which takes its path, and `written` before `opened`, which is built from it.
// The environments handed out below capture `this`, so what the windows report lands in these
// members and can be checked after the window has closed.
class print_windows : public ::testing::Test, with_application
{
protected:
    print_windows() : menus(main, menus_env())
    {
        main.resize(1200, 900);
        main.show();
    }
    // Builds the preview's surroundings afresh for each preview. It calls window(), so the bestek
    // is opened here at the latest, even for a preview that draws nothing from it.
    viewpro_env preview_env()
    {
        viewpro_env e;
        e.builders = &builders.bestek;
        e.host = &window().print_window();
        e.temp_folder = folder;
        // Records the text alone, without title or buttons, and answers each message with "J", so
        // no message box can hold up a test.
        e.message = [this](const std::string& t, const std::string&, int) {
            messages.push_back(t);
            return std::string("J");
        };
        e.zetmessage = [this](const std::string& t) { status = t; };
        // Takes the file names from `choices` in order, one for each question. With the list used
        // up it answers an empty name.
        e.ask_pdf_file = [this] {
            std::string a = choices.empty() ? "" : choices.front();
            if (!choices.empty()) choices.erase(choices.begin());
            return a;
        };
        e.documenten = [this](const std::vector<std::string>& d) { attached = d; };
        return e;
    }
    // A bestek of some pages, typed as a user types it: two headings of eight items, each
    // item with a text of a few sentences, and its number in the general properties.
    void write_pages()
    {
        std::vector<std::string> numbers;
        // Yields eighteen numbers, each heading ahead of its own items: 01, 0101 to 0108, 02, 0201
        // to 0208. The items stay below ten because a fixed "0" is put before the digit; a tenth
        // would become the five-character 01010.
        for (const char* heading : {"01", "02"}) {
            numbers.push_back(heading);
            for (int item = 1; item <= 8; ++item)
                numbers.push_back(heading + std::string("0") + std::to_string(item));
        }
        written.type_numbers(numbers);
        for (const std::string& n : numbers) {
            // The key is the part, 23, followed by the number and padded with blanks to eight
            // places: heading 01 becomes "2301" and four blanks, item 0103 becomes "230103" and
            // two. A size of two tells a heading from an item on the next lines.
            const std::string key = text::padr("23" + n, 8);
            written.type_text(key,
                              n.size() == 2 ? "Hoofdstuk " + n : "Post " + n + ". " + sentences);
        }
        // This comes after the typing because the first window() call opens the document from what
        // has been written by then. The number set here is what the PDF test later finds as the
        // file's subject.
        window().properties_ok(
            [](document_properties& p) { p.general.besteknummer = "B-2026-07"; });
    }
    static inline const std::string sentences =
        "De aannemer levert en verwerkt het materiaal volgens de tekening en de bepalingen "
        "van dit bestek. Het werk wordt uitgevoerd in overleg met de directie, op de plaats "
        "en in de volgorde die zij aangeeft, en het terrein wordt na afloop schoon "
        "opgeleverd. Schade aan kabels en leidingen meldt de aannemer direct.";
    // The bestek's preview as the user opens it: its print dialog, OK, and then `step` on
    // the preview.
    void preview_of(const std::string& kind, const std::function<void(viewpro&)>& step)
    {
        bool shown = false;
        // Both callbacks are armed before the action that brings up their window: this one before
        // open(), the inner one before the click on OK. Those calls return only after the window
        // has been dealt with, so nothing placed after them could still drive it. For the same
        // reason `step` has to close the preview itself.
        when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
            when_shown<viewpro>([&](viewpro& v) {
                shown = true;
                step(v);
            });
            d.cmdAkkoord->click();
        });
        frmafdrukraw::open(dialog_env(), "preview", kind, {}, &main);
        // Without this check a preview that did not appear would pass unnoticed, since the
        // expectations inside `step` would simply not run.
        EXPECT_TRUE(shown) << kind;
    }
    // The dialog's document: the written bestek opened as its window opens it.
    opened_bestek& window()
    {
        // The document is opened on first use and kept for the rest of the test. Text has to be
        // typed before that first call, and choices the window remembers from one print can be
        // read back later through the same object.
        if (!opened) opened = std::make_unique<opened_bestek>(written);
        return *opened;
    }
    print_dialog_env dialog_env()
    {
        print_dialog_env e;
        e.document = &window().view();
        e.store = &store;
        e.statusbarzetplaatstekst = [this](const std::string& t) { position = t; };
        // Stands in for the program's way of opening the preview, but opens the real window. The
        // lambda reads `workbook` and `printer` at the moment the preview opens, so a test may
        // change them between two prints with the same fixture.
        e.viewpro = [this](int action, settings& o, const std::string& title, report_cells& c,
                           print_rows& r) {
            ++previews;
            viewpro_env p = preview_env();
            // Left unset, the preview gets no workbook function at all, which is the case in which
            // the Excel button must stay hidden.
            if (workbook) p.report2excelxml = workbook;
            preview_returned = viewpro::open(menus, p, o, action, title, c, r, printer);
            // Read after open() has returned, because the preview sets this flag in the options
            // while it is running. It tells the dialog whether to come back instead of finishing.
            settings_asked = o.tooninstellingen;
            return preview_returned;
        };
        return e;
    }

    QMainWindow main;
    kelm menus;
    QTemporaryDir dir;
    fs::path folder = dir.path().toStdString();
    bestek_report_chain builders;
    memory_store store;
    written_bestek written;
    std::unique_ptr<opened_bestek> opened;
    // Shared by the previews of a test. A test that really prints sets `dialog` to false and names
    // an output file first, so the pages go to a PDF without a printer dialog.
    printsurface::print_request printer;
    std::vector<std::string> messages, choices, attached;
    std::string status, position;
    int previews = 0;
    // Reports open as workbooks through this, when set.
    std::function<void(const report_cells&)> workbook;
    // What the last preview answered the dialog, and whether it asked for the dialog again.
    bool preview_returned = false, settings_asked = false;
};

TEST_F(print_windows, the_dialog_shows_the_kinds_pages_and_the_preview_pages_and_closes_on_esc)
{
    std::ofstream(folder / "tekening.pdf") << "x";
    std::ofstream(folder / "brief.doc") << "x";
    // The documents are linked before write_pages(), which opens the bestek, so the dialog finds
    // both of them in its list.
    link_documents(written.file(), {folder / "tekening.pdf", folder / "brief.doc"});
    write_pages();
    bool checked = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        EXPECT_EQ(d.windowTitle(), "Afdrukinstellingen");
        std::vector<std::string> tabs;
        for (int k = 0; k < d.PageFrame1->count(); ++k)
            tabs.push_back(d.PageFrame1->tabText(k).toStdString());
        EXPECT_EQ(tabs, (std::vector<std::string>{"Bestek", "Bestek-layout", "Kop- en voettekst",
                                                  "Pagina-instelling", "Documenten"}));
        // The next step dereferences the second entry, which would be null in a shorter list. The
        // test reports the failure and rejects the dialog, so that open() returns and the test run
        // does not hang.
        if (d.tvDocumenten->topLevelItemCount() != 2) {
            ADD_FAILURE() << d.tvDocumenten->topLevelItemCount() << " documents offered";
            d.reject();
            return;
        }
        // Only the second entry is ticked. The preview's options must then name brief.doc alone,
        // which shows that the list keeps the order of linking and that unticked documents are
        // left out.
        d.tvDocumenten->topLevelItem(1)->setCheckState(0, Qt::Checked);
        when_shown<viewpro>([&](viewpro& v) {
            EXPECT_FALSE(d.isVisible()) << "the dialog waits hidden";
            EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
            EXPECT_EQ(v.windowTitle(), "Afdrukvoorbeeld");
            // The number of pages is read from the drawing itself and then compared with the
            // toolbar, the status text and the page control. The test thus holds whatever number
            // of pages the text fills, as long as there are three or more.
            const int drawn = int(v.run().job().printcontrol.vsprint.pages().pages().size());
            EXPECT_GE(drawn, 3) << "the bestek's pages";
            EXPECT_EQ(v.toolbarpagina->caption(), "1/" + std::to_string(drawn));
            EXPECT_EQ(status, "Pagina 1 van " + std::to_string(drawn));
            EXPECT_EQ(v.printcontrol->page_count(), drawn);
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
    // Looks through the windows Qt still knows, because the dialog was hidden while the preview
    // was up and must not reappear after Esc.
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
            // The command only asks for the settings; the dialog reappears once this callback has
            // returned and the preview has closed. That is why the callback for the dialog can
            // still be armed on the next line.
            v.run_command("instellingen");
            when_shown<frmafdrukraw>([&](frmafdrukraw& again) {
                // The same dialog object must come back, not a new one with equal values, so
                // choices on its other pages survive as well. The margin is checked both in its
                // field and in the settings behind it.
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
    // The margin is stored as text with a decimal point and four decimals, so 2.5 is kept as
    // 2.5000, even though the dialog was left through Command1 the second time.
    EXPECT_EQ(store.at("MargeLinks"), "2.5000");
}

TEST_F(print_windows, the_toolbar_pages_and_zooms)
{
    write_pages();
    preview_of("bestek", [&](viewpro& v) {
        // A reference to the running job, so the checks further down see the page and zoom as each
        // command leaves them.
        const print_job& job = v.run().job();
        const int last = int(job.printcontrol.vsprint.pages().pages().size());
        if (last < 3) {
            ADD_FAILURE() << last << " pages drawn";
            v.run_command("sluiten");
            return;
        }
        struct step
        {
            const char* command;
            int page;
        };
        // The steps build on each other, starting at page 1. With five pages they lead to 2, 3, 5,
        // 5, 1, 1, 5 and 4: "volgende" on the last page and "vorige" on the first stay where they
        // are. At least three pages are needed, or the second step would have no page 3 to reach.
        for (const step& s : {step{"volgende", 2}, step{"volgende", 3}, step{"laatste", last},
                              step{"volgende", last}, step{"eerste", 1}, step{"vorige", 1},
                              step{"laatste", last}, step{"vorige", last - 1}}) {
            v.run_command(s.command);
            EXPECT_EQ(v.printcontrol->current_page(), s.page) << s.command;
            EXPECT_EQ(v.toolbarpagina->caption(),
                      std::to_string(s.page) + "/" + std::to_string(last));
            EXPECT_EQ(status, "Pagina " + std::to_string(s.page) + " van " + std::to_string(last));
        }
        for (const char* z : {"Heel", "Breedte", "Twee", "150", "120", "100", "90", "75", "50"}) {
            v.run_command(std::string("zoom:") + z);
            // Lets the window lay out and paint at each zoom before the next one is set, so that
            // every mode is really drawn and not just recorded.
            QApplication::processEvents();
        }
        // These two values belong to the loop's last entry, "50": a percentage leaves zoom mode 0
        // and sets the zoom itself.
        EXPECT_EQ(job.printcontrol.zoommode(), 0);
        EXPECT_EQ(job.printcontrol.zoom(), 50);
        // Going to the last page first gives the next checks their meaning. The thumbnails must
        // bring the preview back to page 1, which could not be seen had it been there already.
        v.run_command("laatste");
        v.run_command("zoom:Miniatuur");
        EXPECT_EQ(job.printcontrol.zoommode(), 1);
        EXPECT_EQ(job.printcontrol.currentpage(), 1);
        EXPECT_EQ(status, "Pagina 1 van " + std::to_string(last));
        v.run_command("sluiten");
    });
    EXPECT_TRUE(preview_returned);
    EXPECT_FALSE(settings_asked);
}

// "Excel" shows only where reports open as workbooks and the report left `exceluitvoer` (the
// bestek does, the plan does not), and hands over the cells the report recorded; shown again
// when the window is activated.
TEST_F(print_windows, excel_hands_the_recorded_cells_over)
{
    write_pages();
    // Each condition is tested apart from the other: the bestek without workbooks, the bestek with
    // them, and the plan with them. Only the case in which both conditions hold shows the button.
    const struct
    {
        bool workbooks;
        const char* kind;
        bool shown;
    } cases[] = {{false, "bestek", false}, {true, "bestek", true}, {true, "vgplan", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.workbooks << c.kind);
        std::vector<std::string> handed;
        // The fixture keeps this function from one case to the next, while the lambda below refers
        // to `handed`, which lives for a single case. Clearing it first keeps the previous case's
        // function, and its dead list, from being used.
        workbook = nullptr;
        if (c.workbooks)
            workbook = [&](const report_cells& r) {
                for (const report_cell& cell : r.rows)
                    handed.push_back(cell.value);
            };
        preview_of(c.kind, [&](viewpro& v) {
            EXPECT_EQ(v.buttonexcel->visible(), c.shown);
            // Back from another window: activation shows it as `exceluitvoer` says. The
            // platform activates a shown window later, under load only after this step.
            v.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
            // The button is first put in the wrong state on purpose. If activation did nothing,
            // the check after the event would find that state and fail.
            v.buttonexcel->set_visible(!c.shown);
            QEvent activated(QEvent::ActivationChange);
            // sendEvent() delivers the event before it returns, so the outcome can be checked on
            // the next line without waiting.
            QApplication::sendEvent(&v, &activated);
            EXPECT_TRUE(v.isActiveWindow());
            EXPECT_EQ(v.buttonexcel->visible(), c.shown) << "after activation";
            if (c.shown) v.run_command("excel");
            v.run_command("sluiten");
        });
        if (c.shown) {
            // Searches for a part of the text, since the cell holds the whole item text that
            // write_pages() typed. Item 0102 is an ordinary item in the middle of the list.
            EXPECT_NE(std::find_if(handed.begin(), handed.end(),
                                   [](const std::string& v) {
                                       return v.find("Post 0102.") != std::string::npos;
                                   }),
                      handed.end())
                << "an item's text among " << handed.size() << " cells";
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

// Scans the part row by row and joins neighbouring rows with ink into bands, which for text
// amounts to its lines. Ink on rows 10, 11, 12 and 14 gives the bands 10-12 and 14-14, because one
// empty row is enough to split them. Positions count from the corner of `r`, so a page on a screen
// shot compares directly with an image that holds nothing but the page. Without ink, `rows` is
// empty and left and right stay -1.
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
        // `second` is the last inked row of the current band. A difference of 1 means the very
        // next row, so the band grows; anything more starts a new one.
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
    // Two limits are in use: 250 for the plain white of the margin, where the page's sides are
    // sought, and 200 for counting a row as page, so that light rules and the edges of letters do
    // not interrupt it.
    auto white = [&](int x, int y) { return qGray(shot.pixel(x, y)) >= 250; };
    const int cx = shot.width() / 2, cy = shot.height() / 2;
    std::vector<bool> page_row(std::size_t(shot.height()));
    for (int y = 0; y < shot.height(); ++y) {
        int count = 0;
        // A table's light rules are the page's too.
        for (int x = 0; x < shot.width(); ++x)
            count += qGray(shot.pixel(x, y)) >= 200;
        // A row belongs to the page when more than 100 of its pixels are light. Some light pixels
        // in the surroundings are thus not enough, while a line of text still leaves plenty of
        // paper.
        page_row[std::size_t(y)] = count > 100;
    }
    // Both edges are found by walking outward from the middle row until a row no longer counts as
    // page. This relies on the page covering the middle of the shot, which the zoom "Heel" gives
    // the tests that use it.
    int top = cy, bottom = cy;
    while (top > 0 && page_row[std::size_t(top - 1)])
        --top;
    while (bottom + 1 < shot.height() && page_row[std::size_t(bottom + 1)])
        ++bottom;
    // Across the page's top margin, where no rule of a table stands.
    const int margin = std::min(bottom, top + 2);
    int left = cx, right = cx;
    while (left > 0 && white(left - 1, margin))
        --left;
    while (right + 1 < shot.width() && white(right + 1, margin))
        ++right;
    // QRect counts both corner points as inside, so the width is right - left + 1. ink_of() and
    // ink_in() run their loops up to and including the last pixel to match.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST_F(print_windows, pdf_of_the_preview_refuses_a_locked_file_and_matches_the_screen)
{
    write_pages();
    // An existing file the owner may only read stands for one that cannot be replaced. It is the
    // first answer to the question for a file name, so the preview has to report it and ask again
    // before it gets the second name.
    const fs::path locked = folder / "vast.pdf";
    std::ofstream(locked) << "oude inhoud";
    fs::permissions(locked, fs::perms::owner_read);
    const fs::path fresh = folder / "nieuw.pdf";
    choices = {locked.string(), fresh.string()};
    QImage screen;
    int drawn = 0;
    preview_of("bestek", [&](viewpro& v) {
        drawn = v.printcontrol->page_count();
        v.run_command("pdf");
        v.run_command("zoom:Heel");
        // The part's first paragraph, after the contents and the part's title page. (On the
        // items' table pdftoppm draws the light rules darker than the screen does.)
        for (int k = 1; k < 3; ++k)
            v.run_command("volgende");
        for (int k = 0; k < 10; ++k) {
            // Ten rounds of 50 ms give the window about half a second to finish layout and
            // painting. A grab made straight after the commands could still hold the previous page
            // or zoom.
            QApplication::processEvents();
            QTest::qWait(50);
        }
        screen = v.printcontrol->grab().toImage();
        screen.save(QString(ARTEFACT_DIR) + "/preview_page3.png");
        v.run_command("sluiten");
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Dit bestand kan niet vervangen worden."), std::string::npos);
    // The refused file must be left as it was: the test compares its whole content, so a file
    // emptied before the refusal would be noticed too.
    EXPECT_EQ(contents(locked), "oude inhoud");
    auto info = pdf_tools::info(fresh.string());
    EXPECT_GE(drawn, 3);
    EXPECT_EQ(info["Pages"], std::to_string(drawn));
    EXPECT_EQ(info["Title"], "Bestek");
    EXPECT_EQ(info["Subject"], "B-2026-07");

    ASSERT_FALSE(screen.isNull());
    const QRect page = page_in(screen);
    // Guards the comparison below. If page_in() found no real page, its small rectangle would be
    // used as the size for pdftoppm and the failures after it would mislead.
    ASSERT_GT(page.width(), 200);
    const fs::path png = folder / "pagina3";
    // Page 3 of the PDF is drawn at exactly the pixel size the page has on the screen, so that
    // rows and columns can be compared without conversion. With -singlefile the tool adds no page
    // number to the name, only .png.
    pdf_tools::run("pdftoppm -png -f 3 -l 3 -singlefile -scale-to-x " +
                   std::to_string(page.width()) + " -scale-to-y " + std::to_string(page.height()) +
                   " " + pdf_tools::quoted(fresh.string()) + " " +
                   pdf_tools::quoted(png.string()));
    const QImage printed(QString::fromStdString(png.string() + ".png"));
    ASSERT_FALSE(printed.isNull());
    const ink on_screen = ink_of(screen, page), on_paper = ink_of(printed, printed.rect());
    // The number of bands has to agree before the loop, which uses one index for both lists. The
    // positions may then differ by two pixels, room for the two renderers to round differently.
    ASSERT_EQ(on_screen.rows.size(), on_paper.rows.size());
    ASSERT_EQ(on_screen.rows.size(), 4u) << "page number, mark, the paragraph's title and text";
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
    // Printing goes straight to a PDF, so the result can be read back with the PDF tools and no
    // printer or printer dialog is involved.
    printer.dialog = false;
    printer.output_file = file.string();
    const std::vector<fs::path> linked = {folder / "a.pdf", folder / "b.doc"};
    for (const fs::path& d : linked)
        std::ofstream(d) << "x";
    link_documents(written.file(), linked);
    write_pages();
    int drawn = 0;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        // Ticks whatever the list offers. The final check then compares names and order with
        // `linked`, so a missing, extra or swapped document fails the test.
        for (int k = 0; k < d.tvDocumenten->topLevelItemCount(); ++k)
            d.tvDocumenten->topLevelItem(k)->setCheckState(0, Qt::Checked);
        when_shown<viewpro>([&](viewpro& v) {
            drawn = v.printcontrol->page_count();
            v.run_command("afdrukken");
            v.run_command("sluiten");
        });
        d.cmdAkkoord->click();
    });
    frmafdrukraw::open(dialog_env(), "preview", "bestek", {}, &main);
    EXPECT_GE(drawn, 3);
    EXPECT_EQ(pdf_tools::info(file.string())["Pages"], std::to_string(drawn));
    EXPECT_EQ(attached, (std::vector<std::string>{linked[0].string(), linked[1].string()}));
}

TEST_F(print_windows, a_memo_ends_in_the_preview_with_neutral_builders)
{
    no_report_builders neutral;
    // The usual surroundings with only the builders replaced. `neutral` is a local object and may
    // be one, because open() does not return until the preview has been closed.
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
    // The preview is opened directly, without the dialog. It has to answer true even though its
    // document has no pages, so an empty print counts as done and does not bring the settings
    // back.
    EXPECT_TRUE(viewpro::open(menus, e, o, 8, "Log", cells, rows, printer, "tekst"));
    EXPECT_TRUE(shown);
}

TEST_F(print_windows, a_start_on_an_item_heading_shows_the_heading_and_its_last_item)
{
    written.type_numbers({"01", "0101", "0102", "02", "0201"});
    // The texts are keyed by part 23 and the item number, padded to eight places, so they belong
    // to the numbers typed just before. Keys and numbers have to stay in step when an item is
    // added.
    for (const auto& [key, typed] : std::vector<std::pair<std::string, std::string>>{
             {"2301    ", "Grondwerk"},
             {"230101  ", "Ontgraven"},
             {"230102  ", "Aanvullen"},
             {"2302    ", "Bestrating"},
             {"230201  ", "Straatwerk"}})
        written.type_text(key, typed);
    bool checked = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        page_bestek& p = *d.pgBestek;
        // The start 2301 names a heading, so the range runs from that heading up to its last item,
        // 0102, and stops before heading 02. The list shows the number padded to eight places and
        // a heading's text in capitals, although it was typed as "Grondwerk".
        EXPECT_EQ(p.cboVanPost->currentText().toStdString(), "01      GRONDWERK");
        EXPECT_EQ(p.cboTmPost->currentText().toStdString(), "0102    Aanvullen");
        EXPECT_TRUE(p.boxes[box_deel22]->isChecked());
        EXPECT_FALSE(p.boxes[box_vrij1]->isChecked());
        EXPECT_FALSE(p.boxes[box_deel0]->isEnabled());
        p.cmdDeselect->click();
        EXPECT_FALSE(p.boxes[box_deel22]->isChecked());
        // The last entry: the new document's tail heading 91.
        p.cboTmPost->setCurrentIndex(6);
        // Changing the index from code does not make a combo box emit activated(); only a user's
        // pick does. The signal is emitted by hand so that the page reacts as it would to a click.
        // The other tests do the same.
        emit p.cboTmPost->activated(6);
        EXPECT_TRUE(p.boxes[box_deel22]->isChecked()) << "picking an item ticks its part";
        p.boxes[box_deel21]->click();
        when_shown<viewpro>([&](viewpro& v) {
            const settings& o = v.run().job().options;
            // The chosen place is split over two options: the part "23" and the number without it,
            // padded to six places. The number of heading 91 keeps four blanks after it in the
            // same way.
            EXPECT_EQ(o.vandeel, "23");
            EXPECT_EQ(o.vanpost, "01    ");
            EXPECT_EQ(o.tmpost, "91    ");
            EXPECT_EQ(o.b_deel21, 1);
            EXPECT_EQ(o.b_vrij1, 0);
            QTest::keyClick(v.printcontrol, Qt::Key_Escape);
            checked = true;
        });
        d.cmdAkkoord->click();
    });
    frmafdrukraw::open(dialog_env(), "preview", "Bestek", "2301", &main);
    EXPECT_TRUE(checked);
    // The window remembers the choices for its next print: it opened with every part.
    EXPECT_EQ(window().settings().print_deel21, 1);
    EXPECT_EQ(window().settings().print_vrij1, 0) << "unticked";
    // The end of the range was "91" in the job but is remembered as an empty text, so that the
    // last entry is stored as "up to the end" and not as a fixed number.
    EXPECT_EQ(window().settings().print_tmpost, "") << "the last entry chosen";
}

TEST_F(print_windows, the_plan_phase_and_the_forms_follow_the_users_clicks)
{
    bool checked = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        page_vgplan& p = *d.pgVgplan;
        p.chkKennis->click();
        EXPECT_FALSE(p.chkKennis->isChecked());
        // The execution phase disables the box that was just unticked. Going back to the design
        // phase must enable it and tick it too, so the phase's own default wins over the user's
        // earlier click.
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
        // Until a form is picked there is no list of versions. The click on a form fills it, here
        // with the single entry 1.
        EXPECT_EQ(p.cboVolgnummer->count(), 0);
        p.opgFormulier[1]->click();
        EXPECT_EQ(p.cboVolgnummer->count(), 1) << "a form never fixed starts at version 1";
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
        // The caption comes from the second field of the kind passed to open(), written there in
        // capitals and shown here with only its first letter large.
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
    // Answers the question for a name that cmdNieuw raises, so the new set is called "Offerte"
    // without a further window to drive.
    env.ask_set_name = [] { return std::string("Offerte"); };
    bool checked = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        page_calculatie& p = *d.pgCalculatie;
        ASSERT_NE(d.pgCalculatieLayout, nullptr);
        int ticked = 0;
        // Each comparison adds 1 for a ticked column and 0 for any other, so `ticked` is the
        // number of columns chosen by default.
        for (int r = 0; r < d.pgCalculatieLayout->lstKolommen->count(); ++r)
            ticked += d.pgCalculatieLayout->lstKolommen->item(r)->checkState() == Qt::Checked;
        EXPECT_EQ(ticked, 6);
        // This tick is taken away before the new set is made. Finding it back after cmdNieuw shows
        // that the set starts from the defaults and does not copy what was on the page.
        p.boxes["c_werkpakketten"]->click();
        p.boxes["c_tarieven"]->click();
        EXPECT_FALSE(p.boxes["c_verschil"]->isEnabled());
        p.boxes["c_tarieven"]->click();
        p.cmdNieuw->click();
        EXPECT_EQ(p.cboInstelling->currentText().toStdString(), "Offerte");
        EXPECT_TRUE(p.boxes["c_werkpakketten"]->isChecked()) << "a new set starts from defaults";
        // The margin is changed after the new set has become current, so it must be saved under
        // "Offerte" and leave "algemeen" alone. The second dialog checks both sides: 1.0 for the
        // one and 2.4 for the other.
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
    // A second dialog over the same store. It opens on "algemeen" although "Offerte" was printed
    // last, and picking the second entry has to load that set's margin from the store.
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
        // Entry 3 of the list brings up the choice of digits, starting at 2, and entry 0 hides it
        // again. The test checks the label on the way in and the list itself on the way out.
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
        // The two VAT boxes exclude each other. Ticking the second clears the first and ticking
        // the first again clears the second, so both directions of the rule are covered.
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

// The sample's own administration, keeping what the final account is prepared with.
struct account_inputs_admi : admi_object
{
    using admi_object::admi_object;
    final_account_inputs* seen = nullptr; // outlives the dialog's object
    // Keeps a copy of the inputs and then lets the real administration do its work, so the
    // statement is prepared as usual. `seen` is written without a check and has to be set before
    // the dialog uses the object; the test's make_admi does so.
    void initreportafrekenstaat(int forecast, final_account_figures& figures,
                                const final_account_inputs& inputs) override
    {
        *seen = inputs;
        admi_object::initreportafrekenstaat(forecast, figures, inputs);
    }
};

// Adds the running application to the statement fixture, which is all a test needs that opens the
// dialog but replaces the preview by a function.
struct statement_window : statement_fixture, with_application
{
};

} // namespace

// The final account's amount boxes show the settled amount with a decimal comma, take a
// typed comma and refuse a point, and the statement is prepared with the amounts typed.
TEST_F(statement_window, the_amount_boxes_show_and_take_a_decimal_comma)
{
    using text::date;
    ASSERT_TRUE(made->day_report(date::from_ymd(2012, 10, 3), "Aanvang werk"));
    // Period 1 earns 100 of 1250 m3 at 10.00 and 93.8 of 300 m3 at 2.50: 1234.50 paid
    // once it is fixed.
    made->booked("010010", date::from_ymd(2012, 10, 10), 100);
    made->booked("010020", date::from_ymd(2012, 10, 10), 93.8);
    // The order counts: the quantities are booked first, then the period is fixed, and only then
    // is the administration copied again for the dialog. The settled amount is 100 x 10.00 + 93.8
    // x 2.50 = 1000.00 + 234.50.
    print_and_fix(1);
    copy_again();
    doc.admi_korting = made->settings().admi_korting;
    print_dialog_env e;
    e.store = &store;
    e.session = &s;
    e.statement_doc = doc;
    e.statement = env;
    int previews = 0;
    final_account_inputs seen;
    // No preview opens here. The function counts how often the dialog gets that far and answers
    // false, because this test is about the amounts and not the drawing.
    e.viewpro = [&](int, settings&, const std::string&, report_cells&, print_rows&) {
        ++previews;
        return false;
    };
    e.make_admi = [this, &seen]() -> std::unique_ptr<admi> {
        auto made_here = made->new_administration_as<account_inputs_admi>();
        made_here->seen = &seen;
        return made_here;
    };
    QMainWindow main;
    main.show();
    // The texts are collected while the dialog is open and compared after open() has returned,
    // when its boxes may no longer exist.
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
        // Focus is announced by an event sent by hand, as if the user had come in with Tab. The
        // short wait runs the event loop, so work the box puts off until after the event is done
        // before the selection is read.
        QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(settled, &entered);
        QTest::qWait(50);
        selected = settled->selectedText().toStdString();
        // Both boxes are emptied first, since keyClicks() would otherwise add to the amount
        // already shown or replace it, depending on what is selected.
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
    // The amounts travel on with a decimal point and the digits as typed: "12345,6" becomes
    // "12345.6" without an added zero, and "-10,50" keeps both of its decimals.
    EXPECT_EQ(seen.afgerekendintermijnen, "12345.6");
    EXPECT_EQ(seen.bedragoverige, "-10.50");
}

} // namespace tarnok

// A progress statement of the sample's own administration through the real dialog, the real
// progress-statement builder and the real preview window: a concept and then the definitive print
// in one preview, and a copy on a double-sided job, judged from the window's pixels and the
// printed pages.
#include "reports/admin/admi_report.h"

#include <cmath>
#include <deque>

namespace tarnok {
namespace {

// The sample's own administration, the fixing window answering each fixing in turn (1
// "Definitief", else the statement stays a concept); each fixing recorded.
struct fixing_in_turn : admi_object
{
    using admi_object::admi_object;
    made_administration* made = nullptr;
    std::deque<int> answers;
    std::vector<std::string>* fixings = nullptr; // outlives the dialog's object
    int savetermijn() override
    {
        // Recorded before the real method runs, so the list holds each attempt, also one that
        // leaves the statement a concept. The text carries the number of the period, which the
        // tests compare.
        fixings->push_back("savetermijn " + std::to_string(ntermijn));
        // The answer has to be in place before the base method runs, because that is what asks for
        // it. With the queue empty the answer is -1, which leaves a concept.
        made->fixing_answer(answers.empty() ? -1 : answers.front());
        if (!answers.empty()) answers.pop_front();
        return admi_object::savetermijn();
    }
};

// A shot of a page and where the page stands on it.
struct shown_page
{
    QImage shot;
    QRect page;
};

// stod() stops at the first character that is not part of a number, so a size such as "595 x 842
// pts" gives the width, 595. A file without a page size gives 0, which must not reach ink_in() as
// a divisor.
double page_width_points(const std::string& pdf)
{
    const auto info = pdf_tools::info(pdf);
    const auto size = info.find("Page size");
    return size == info.end() ? 0 : std::stod(size->second);
}

// The dark pixels inside a word's box (points from the page's top left) on an image of
// the page, the page `width_points` wide.
int ink_in(const QImage& img, const QRect& page, double width_points, const pdf_tools::word_box& w)
{
    // `k` is the number of pixels in a point. For a page 300 pixels wide and 600 points broad it
    // is 0.5, and a word from 100 to 151 points covers columns 50 to 76. The start is rounded down
    // and the end up, so no edge of a letter falls outside the box.
    const double k = page.width() / width_points;
    int n = 0;
    for (int y = page.top() + int(w.y_min * k); y <= page.top() + int(std::ceil(w.y_max * k)); ++y)
        for (int x = page.left() + int(w.x_min * k);
             x <= page.left() + int(std::ceil(w.x_max * k)); ++x)
            if (img.valid(x, y) && qGray(img.pixel(x, y)) < 160) ++n;
    return n;
}

// Joins the real dialog to the real preview over one administration. `share` links the two: the
// dialog works with it, and the preview takes its running statement and its administration from
// it. Member order matters again, `main` before `menus` and `others` before `builders`, which is
// chained to it.
struct statement_preview : statement_fixture, with_application
{
    QMainWindow main;
    kelm menus{main, menus_env()};
    // The window's print copies in the fixture's session, with a fixed bestek number (what
    // the window answers besides: host_double.h).
    host_double host;
    // Chained before the bestek family, as the program chains them.
    bestek_report_chain others;
    admi_report_builders builders{others.bestek};
    printsurface::print_request printer;
    std::shared_ptr<statement_share> share = std::make_shared<statement_share>();
    std::deque<int> answers;
    std::vector<std::string> fixings;
    // Each print goes to this one path. A test that prints twice has to take the first result away
    // with keep_print() before the second.
    fs::path printed = folder() / "printer.pdf";

    void SetUp() override
    {
        // The base fixture goes first, since it provides the administration, session and document
        // used below. The bookings follow, and then the copy the dialog works on, so that it
        // contains them.
        statement_fixture::SetUp();
        // Period 1 (1-28 October 2012) works all three items.
        ASSERT_TRUE(made->day_report(text::date::from_ymd(2012, 10, 3), "Aanvang werk"));
        for (const char* item : {"010010", "010020", "010030"})
            made->booked(item, text::date::from_ymd(2012, 10, 10), 2);
        copy_again();
        host.v.besteknummer = "B-2026-07";
        host.session = &s;
        host.alias = doc.alias;
        main.resize(1200, 900);
        main.show();
        printer.dialog = false;
        printer.output_file = printed.string();
    }
    print_dialog_env dialog_env()
    {
        print_dialog_env e;
        e.store = &store;
        e.session = &s;
        e.statement_doc = doc;
        e.statement = env;
        e.share = share;
        e.make_admi = [this]() -> std::unique_ptr<admi> {
            auto in_turn = made->new_administration_as<fixing_in_turn>();
            in_turn->made = made.get();
            // The answers are copied when the dialog makes its administration, so a test has to
            // fill `answers` before it opens the dialog. The fixings go through a pointer instead
            // and can be read after that object is gone.
            in_turn->answers = answers;
            in_turn->fixings = &fixings;
            return in_turn;
        };
        // As the program opens the preview of a statement.
        e.viewpro = [this](int action, settings& o, const std::string& title, report_cells& c,
                           print_rows& r) {
            viewpro_env v;
            v.builders = &builders;
            v.host = &host;
            v.temp_folder = folder();
            // Taken from the share when the preview opens, not when this environment is made,
            // because the dialog fills the share in between. The administration goes in as a
            // function for the same reason and is looked up when it is asked for.
            v.context = share->run;
            v.statement_admi = [this] { return share->administration; };
            return viewpro::open(menus, v, o, action, title, c, r, printer);
        };
        return e;
    }
    // The preview's current page as the window shows it.
    static shown_page shot(viewpro& v)
    {
        // About half a second of event handling before the grab, so that the page or print ordered
        // just before is on the screen and not its predecessor.
        for (int k = 0; k < 10; ++k) {
            QApplication::processEvents();
            QTest::qWait(50);
        }
        shown_page p{v.printcontrol->grab().toImage(), {}};
        p.page = page_in(p.shot);
        return p;
    }
    // A page of a printed PDF as pdftoppm renders it, the size of the shown page.
    shown_page rendered(const fs::path& pdf, int page, const QRect& like)
    {
        const fs::path png = folder() / ("pagina" + std::to_string(page));
        // The page is drawn in the pixel size of the page on the screen, which gives ink_in() the
        // same scale for both. One limit for the count of dark pixels then serves screen and paper
        // alike.
        pdf_tools::run("pdftoppm -png -f " + std::to_string(page) + " -l " + std::to_string(page) +
                       " -singlefile -scale-to-x " + std::to_string(like.width()) +
                       " -scale-to-y " + std::to_string(like.height()) + " " +
                       pdf_tools::quoted(pdf.string()) + " " + pdf_tools::quoted(png.string()));
        const QImage img(QString::fromStdString(png.string() + ".png"));
        return {img, img.rect()};
    }
    static std::vector<pdf_tools::word_box> on_page(const std::vector<pdf_tools::word_box>& all,
                                                    int page, const std::string& text)
    {
        std::vector<pdf_tools::word_box> out;
        // The text has to match as a whole, so "Termijn" finds the heading's word and not a longer
        // word that contains it. The number behind it is a box of its own.
        for (const auto& w : all)
            if (w.page == page && w.text == text) out.push_back(w);
        return out;
    }
    // The word right of `w` on its line.
    static pdf_tools::word_box next_on_line(const std::vector<pdf_tools::word_box>& all,
                                            const pdf_tools::word_box& w)
    {
        pdf_tools::word_box next;
        // Starts beyond any page, so the first word that fits is nearer. Words count as on one
        // line when their tops differ by less than a point, and of those to the right the nearest
        // wins. With none there, x_min keeps this value and the text stays empty.
        next.x_min = 1e9;
        for (const auto& b : all)
            if (b.page == w.page && std::abs(b.y_min - w.y_min) < 1 && b.x_min > w.x_max &&
                b.x_min < next.x_min)
                next = b;
        return next;
    }
    fs::path keep_print(const std::string& name)
    {
        const fs::path copy = folder() / name;
        fs::copy_file(printed, copy, fs::copy_options::overwrite_existing);
        // The original is removed so that the next print has to write its own file. If it wrote
        // none, the next copy_file() would throw instead of quietly handing out the old pages.
        fs::remove(printed);
        return copy;
    }
};

} // namespace

// The real builder draws the item page, the amount page and the signature page.
TEST_F(statement_preview,
       a_concept_then_the_definitive_print_leave_a_white_box_where_the_mark_stood)
{
    // The first print gets -1 and stays a concept, the second gets 1 and becomes definitive. The
    // queue is set before open(), because the administration takes its copy when it is made.
    answers = {-1, 1};
    std::vector<shown_page> as_concept, as_fixed;
    fs::path concept_pdf, definitive_pdf;
    int pages = 0, white_boxes = 0;
    bool fixed = false;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        when_shown<viewpro>([&](viewpro& v) {
            pages = v.printcontrol->page_count();
            v.run_command("zoom:Heel");
            // Goes back to the first page at the start, since an earlier round leaves the preview
            // on the last one. The final "volgende" has no page to go to and does no harm.
            auto every_page = [&](std::vector<shown_page>& into) {
                v.run_command("eerste");
                for (int k = 1; k <= pages; ++k) {
                    into.push_back(shot(v));
                    v.run_command("volgende");
                }
            };
            // Shots and files are taken after each print in turn. Marks and boxes are drawn into
            // the same preview, so the concept's pages can no longer be seen once the second print
            // has been made.
            v.run_command("afdrukken");
            every_page(as_concept);
            concept_pdf = keep_print("concept.pdf");
            v.run_command("afdrukken");
            every_page(as_fixed);
            definitive_pdf = keep_print("definitief.pdf");
            fixed = v.run().termijndefinitief && v.run().fixed_answer == 1;
            // Goes through the drawing itself and counts filled rectangles in white. Together with
            // the pixel checks below this shows that the mark vanished under a box and that no
            // page got two.
            for (const auto& p : v.run().job().printcontrol.vsprint.pages().pages())
                for (const auto& op : p.operations)
                    if (const auto* r = std::get_if<printsurface::rectangle>(&op))
                        white_boxes += r->filled && r->fill == 0xFFFFFF;
            v.run_command("sluiten");
        });
        d.cmdAkkoord->click();
    });
    frmafdrukraw::open(dialog_env(), "preview", "termijnstaat", {}, &main);
    ASSERT_EQ(pages, 4) << "items, tail costs, amounts, signature";
    // Period 1 appears twice, because a concept does not use up its number: the second print is
    // offered the same period and fixes it.
    EXPECT_EQ(fixings, (std::vector<std::string>{"savetermijn 1", "savetermijn 1"}))
        << "each print fixes through the dialog's administration";
    EXPECT_TRUE(fixed);
    EXPECT_EQ(made->administration().getlaatstetermijn("docadmi"), 1)
        << "fixed in the administration";
    EXPECT_EQ(white_boxes, pages) << "one box on each page";
    ASSERT_EQ(as_concept.size(), std::size_t(pages));
    ASSERT_EQ(as_fixed.size(), std::size_t(pages));

    const auto concept_words = pdf_tools::words(concept_pdf.string());
    const double width = page_width_points(concept_pdf.string());
    // Stops the test when the page size could not be read, before the width is used to turn points
    // into pixels.
    ASSERT_GT(width, 500);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const auto marks = on_page(concept_words, page, "(CONCEPT)");
        const auto heading = on_page(concept_words, page, "Termijn");
        ASSERT_EQ(marks.size(), 1u);
        ASSERT_EQ(heading.size(), 1u);
        EXPECT_NEAR(marks[0].y_min, heading[0].y_min, 1) << "on the heading's line";
        // The heading is the word "Termijn" followed by its number, so the mark must begin to the
        // right of that number and not merely of the word.
        EXPECT_GT(marks[0].x_min, next_on_line(concept_words, heading[0]).x_max)
            << "beside the heading";
        const shown_page& before = as_concept[std::size_t(page - 1)];
        const shown_page& after = as_fixed[std::size_t(page - 1)];
        const QString name = QString(ARTEFACT_DIR) + "/statement_page" + QString::number(page);
        before.shot.save(name + "_concept.png");
        after.shot.save(name + "_definitive.png");
        ASSERT_GT(before.page.width(), 200);
        EXPECT_GT(ink_in(before.shot, before.page, width, marks[0]), 20)
            << "the concept mark on the screen";
        // The place is taken from the concept's PDF and looked up on the definitive page. This
        // works because both have the same layout, and the heading's ink, checked next, shows that
        // the page itself was not blank.
        EXPECT_EQ(ink_in(after.shot, after.page, width, marks[0]), 0)
            << "white where the mark stood on the screen";
        EXPECT_GT(ink_in(after.shot, after.page, width, heading[0]), 20)
            << "the heading stays on the screen";
        const shown_page paper = rendered(definitive_pdf, page, after.page);
        ASSERT_FALSE(paper.shot.isNull());
        EXPECT_EQ(ink_in(paper.shot, paper.page, width, marks[0]), 0)
            << "white where the mark stood on the definitive print";
        EXPECT_GT(ink_in(paper.shot, paper.page, width, heading[0]), 20);
    }
}

// The room beside the heading is measured as if the period had two digits, so the mark stands in
// the same place for period 1 as for period 99. On a double-sided job, the margins and the side of
// the mark change over on even pages, so the loop checks odd and even pages differently.
TEST_F(statement_preview, a_copy_stands_beside_the_heading_at_the_width_of_period_99)
{
    // Period 1 fixed before; printed again from the dialog, it is a copy.
    print_and_fix(1);
    copy_again();
    int pages = 0;
    double wide = 0, digit = 0;
    when_shown<frmafdrukraw>([&](frmafdrukraw& d) {
        QComboBox* periods = d.pgStatement ? d.pgStatement->cmbTermijn : nullptr;
        if (!periods || periods->count() < 1) {
            ADD_FAILURE() << "no period list";
            d.reject();
            return;
        }
        periods->setCurrentIndex(0);
        emit periods->activated(0);
        // The margins are made clearly unequal, 2.5 and 1.0 cm, so that a page on which they were
        // not swapped would miss its expected place by far more than the tolerance.
        d.chkDubbelzijdig->setChecked(true);
        d.Text1->setValue(2.5);
        d.Text2->setValue(1.0);
        when_shown<viewpro>([&](viewpro& v) {
            pages = v.printcontrol->page_count();
            v.run_command("afdrukken");
            vsview& s = v.run().job().printcontrol;
            // The widths are measured in the preview's own view with the heading's font, bold 11.
            // This is done after the print, so the change of font cannot touch the printed pages.
            s.fontbold(true);
            s.fontsize(11);
            // gettextw() answers in twips, twenty to a point, while the word boxes of the PDF are
            // in points.
            wide = s.gettextw("Termijn 99 ") / 20.0; // points
            // The width of one digit is taken as the difference between "99" and "9", so any fixed
            // space around a text drops out.
            digit = (s.gettextw("99") - s.gettextw("9")) / 20.0;
            v.run_command("sluiten");
        });
        d.cmdAkkoord->click();
    });
    frmafdrukraw::open(dialog_env(), "preview", "termijnstaat", {}, &main);
    ASSERT_EQ(pages, 4) << pdf_tools::run("pdftotext -layout " +
                                          pdf_tools::quoted(printed.string()) + " -");
    // Printing a copy also passes through savetermijn(), but the last fixed period stays 1, so the
    // statement has not been fixed a second time.
    EXPECT_EQ(fixings, std::vector<std::string>{"savetermijn 1"});
    EXPECT_EQ(made->administration().getlaatstetermijn("docadmi"), 1) << "nothing more fixed";
    const auto words = pdf_tools::words(printed.string());
    const double width = page_width_points(printed.string());
    // There are 72 points to an inch of 2.54 cm, so a centimetre is about 28.35 points and the
    // margin of 2.5 cm about 70.9.
    const double cm = 72 / 2.54;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const auto marks = on_page(words, page, "(KOPIE)");
        const auto heading = on_page(words, page, "Termijn");
        ASSERT_EQ(marks.size(), 1u);
        ASSERT_EQ(heading.size(), 1u);
        const auto number = next_on_line(words, heading[0]);
        EXPECT_EQ(number.text, "1");
        EXPECT_NEAR(marks[0].y_min, heading[0].y_min, 1) << "on the heading's line";
        if (page % 2 == 1) {
            // At the left margin of 2.5 cm; the mark where "Termijn 99 " would end.
            EXPECT_NEAR(heading[0].x_min, 2.5 * cm, 4);
            // The distance runs from the start of the heading to the start of the mark and must
            // equal "Termijn 99 " with its closing blank, although the page only says "Termijn 1".
            EXPECT_NEAR(marks[0].x_min - heading[0].x_min, wide, 1);
            EXPECT_GT(marks[0].x_min, number.x_max + digit * 0.5) << "room for a second digit";
        } else {
            // Right-aligned at the swapped margin; the mark ends where "Termijn 99 " would
            // begin.
            EXPECT_NEAR(width - number.x_max, 2.5 * cm, 4);
            EXPECT_LT(marks[0].x_max, heading[0].x_min) << "before the heading";
            // Here the number ends at the right margin, so the shorter "Termijn 1" starts one
            // digit further right than "Termijn 99" would. The mark stays where the longer heading
            // needs it, which leaves a gap of that one digit.
            EXPECT_NEAR(heading[0].x_min - marks[0].x_max, digit, 2)
                << "the room of a second digit";
        }
    }
}

} // namespace tarnok
