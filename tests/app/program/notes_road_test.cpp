// Notes, provisions and the notice of information in the shipped program as a user meets
// them: the context menu's "Notitie toevoegen" on an item opens the note row "Notitie:" for
// typing; a double click on a provision row asks the number of a new one; Insert › "Nota
// van inlichtingen..." merges a notice (a document, an NSX or an NSU file), offers save-as
// and shows the log. Judged from the X server's windows and pixels and the files written
// afterwards.

#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "rawexchange/exchange_context.h"
#include "rawexchange/writer.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A notice of the client's, as the principal's program sends it in RAW XML: item 010020
// withdrawn, item 010030 with another quantity and text.
void write_notice_nsx(const fs::path& file)
{
    auto item = [](const char* number, bool was, int quantity, const char* text) {
        return std::string("<dl22.bpost.6cijfer.0 wijzigingspost=\"") + (was ? "ja" : "nee") +
               "\"><dl22.bpost.nr6.0>" + number +
               "</dl22.bpost.nr6.0><dl22.hoofdcode><werkcategorie.nr>22</werkcategorie.nr>"
               "<subwerkcategorie.nr>00</subwerkcategorie.nr><hoofdcode.volgnr>30"
               "</hoofdcode.volgnr></dl22.hoofdcode><romptekst>Straatwerk</romptekst>"
               "<dl22.eenheid.res.verpl>m2</dl22.eenheid.res.verpl><dl22.hoev.res.verpl "
               "kenmerk=\"V\">" +
               std::to_string(quantity) +
               "</dl22.hoev.res.verpl><hoofdcode.hoofdtekst><alinea.hoofdcode>" + text +
               "</alinea.hoofdcode></hoofdcode.hoofdtekst></dl22.bpost.6cijfer.0>";
    };
    std::ofstream(file, std::ios::binary)
        << "<raw.nvi><raw.contractinfo.orig tabposities=\"\"><versie.jaarversie>2015-01"
           "</versie.jaarversie><raw.xml.versie>1.71</raw.xml.versie><raw.bestek.nr>B-1"
           "</raw.bestek.nr><raw.bestek.omschrijving>Kade</raw.bestek.omschrijving>"
           "</raw.contractinfo.orig><dlx.koptekst>Kop</dlx.koptekst><dl2.compleet.nvi>"
           "<dl22.compleet><dl22.vsub.compleet><dl22.resultaatsverpl>" +
               item("010020", true, 300, "Straatwerk") + item("010030", true, 80, "Straatwerk") +
               item("010030", false, 95, "Straatwerk herstraten") +
               "</dl22.resultaatsverpl></dl22.vsub.compleet></dl22.compleet></dl2.compleet.nvi>"
               "</raw.nvi>";
}

class notes_road : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensure_core_application(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        copy_sample_folders(data, settings);
        std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                           << "\ndefault=" << settings.string() << "\n";
        fs::create_directories(work);
        document = sample_document_in(work);
    }

    bool start()
    {
        return p.start(TARNOK_PROGRAM,
                       {"docs/voorbeeld.bst", QString::fromStdString("INI=" + ini.string())},
                       work);
    }
    void keep_shot(const QImage& img, const char* name)
    {
        if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
            img.save(QString("%1/%2.png").arg(keep, name));
    }
    // Deel 3 from the structure pane, then a double click on its article "TOEGANG", which
    // asks the new provision's number.
    void ask_new_provision()
    {
        const QImage part_2 = x_screen::settled();
        x_screen::click(127, 248);
        x_screen::changed_from(part_2, QRect(240, 100, 760, 500), 0.02, 60000);
        x_screen::click(370, 208);
        QThread::msleep(300);
        x_screen::double_click(370, 208);
    }
    // The number typed over the one offered and OK pressed; whether the question went.
    bool answer_new_provision(const char* number)
    {
        x_screen::press({"ctrl+a"});
        x_screen::type(number);
        x_screen::press({"Return"});
        return eventually([&] { return !p.window_shown("Nieuwe bepaling", 0); }, 60000);
    }
    unsigned long opened()
    {
        EXPECT_TRUE(p.document_shown("voorbeeld"));
        const unsigned long main_window = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
        x_keyboard::focus(main_window);
        return main_window;
    }

    // The client's NSX file opened in a program of its own and saved through "Opslaan
    // als..." as the notice document `notice`: the notice as the program keeps it.
    void save_notice_document(const fs::path& notice)
    {
        const fs::path nsx = root / "van_opdrachtgever.nsx";
        write_notice_nsx(nsx);
        real_program maker(root / "make");
        ASSERT_TRUE(maker.start(
            TARNOK_PROGRAM,
            {QString::fromStdString(nsx.string()), QString::fromStdString("INI=" + ini.string())},
            work));
        // The open tells which filled-in rows of the empty notice it left out.
        ASSERT_TRUE(maker.dialog_keyboard()) << "no message on the rows left out";
        x_screen::press({"Return"});
        ASSERT_TRUE(eventually([&] { return maker.main_title().contains("NIEUW:"); }, 120000))
            << maker.main_title().toStdString();
        keep_shot(x_screen::settled(), "notice_opened");
        x_keyboard::focus(x_screen::window_of(maker.pid(), "Z&P Tarnok", 120000));
        maker.menu_item(0, 4); // "Opslaan als..."
        ASSERT_TRUE(maker.keyboard_in("Bestek opslaan als")) << "no save-as dialog";
        x_screen::type(QString::fromStdString(notice.string()));
        x_screen::settled();
        x_screen::press({"Return"});
        ASSERT_TRUE(eventually([&] { return fs::exists(notice); }, 120000)) << "not saved";
        ASSERT_TRUE(file_settled(notice));
        EXPECT_EQ(maker.end(), 0);
    }

    // The rows of the saved document as "part:key line".
    std::vector<std::string> saved_rows()
    {
        xbase::session s;
        xbase::open_options ro;
        ro.read_only = true;
        xbase::table& t = s.open(table_of(document), "doc", ro);
        std::vector<std::string> out;
        for (t.go_top(); !t.eof(); t.skip())
            out.push_back(text::rtrim(t.get("bestekdeel").as_string()) + ":" +
                          text::rtrim(t.get("indicatief").as_string()) + " " +
                          std::to_string(static_cast<int>(t.get("regelnr").as_number())) + " " +
                          text::rtrim(t.get("tekstrtf").as_string()));
        return out;
    }

    // Insert › "Nota van inlichtingen..." on the notice file, the explanation and the
    // message accepted, save-as declined, the log closed; the program ended and the saved
    // document judged: item 010020 withdrawn, item 010030 taken with its new text.
    void merge_on_screen(const fs::path& notice, const std::string& shots)
    {
        std::string before;
        {
            std::ifstream in(notice, std::ios::binary);
            before.assign(std::istreambuf_iterator<char>(in), {});
        }
        ASSERT_TRUE(start());
        opened();
        p.menu_item(3, 9); // "Nota van inlichtingen..."
        ASSERT_TRUE(p.window_shown("Inlezen Nota van Inlichtingen", 120000)) << "no explanation";
        keep_shot(x_screen::settled(), (shots + "_explained").c_str());
        EXPECT_TRUE(p.keyboard_in("Inlezen Nota van Inlichtingen"));
        x_screen::press({"Return"});
        p.answer_file_dialog("Kies een besteksbestand", notice);
        ASSERT_TRUE(p.keyboard_in("Inlezen Nota van Inlichtingen")) << "not merged";
        keep_shot(x_screen::settled(), (shots + "_merged").c_str());
        x_screen::press({"Return"});
        // The save-as dialog follows the message: the Escape meant for it must not reach
        // the message.
        EXPECT_TRUE(
            eventually([&] { return !p.window_shown("Inlezen Nota van Inlichtingen", 0); }, 60000))
            << "the message stays";
        EXPECT_TRUE(p.dialog_keyboard()) << "no save-as dialog";
        keep_shot(x_screen::settled(), (shots + "_save_as").c_str());
        x_screen::press({"Escape"});
        ASSERT_TRUE(p.window_shown("Invoegen Nota van inlichtingen", 120000)) << "no log shown";
        keep_shot(x_screen::settled(), (shots + "_log").c_str());
        x_screen::close_box(x_screen::window_of(p.pid(), "Invoegen Nota van inlichtingen", 2000));
        EXPECT_TRUE(eventually(
            [&] { return !p.window_shown("Invoegen Nota van inlichtingen", 0); }, 60000))
            << "the log stays";
        EXPECT_EQ(p.end(), 0);

        std::ifstream in(notice, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before)
            << "the notice file was changed";
        const auto rows = saved_rows();
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [](const std::string& r) { return r.starts_with("23:010020"); }),
                  0)
            << "the withdrawn item stays";
        EXPECT_NE(std::find(rows.begin(), rows.end(), "23:01003000 1 Straatwerk herstraten"),
                  rows.end())
            << "the changed item was not taken";
    }

    QTemporaryDir dir_;
    const fs::path root = dir_.path().toStdString();
    const fs::path data = root / "data";
    const fs::path settings = root / "settings";
    const fs::path work = root / "work";
    const fs::path ini = root / "tarnok.ini";
    fs::path document;
    real_program p{root / "run"};
};

// The screen positions are those of the sample in the bestek module on a 1024 by
// 640 screen.
TEST_F(notes_road, the_context_menu_adds_a_note_and_opens_it_for_typing)
{
    ASSERT_TRUE(start());
    opened();
    const QImage before = x_screen::settled();
    // The context menu on the text of item 010010; its last item.
    ASSERT_TRUE(x_screen::popup_after([] { x_screen::click(550, 524, 3); })) << "no context menu";
    keep_shot(x_screen::settled(), "note_popup");
    x_screen::press({"Up"});
    x_screen::press({"Return"});
    const QImage added = x_screen::changed_from(before, QRect(240, 450, 760, 140), 0.002);
    keep_shot(added, "note_added");
    EXPECT_GT(screen_judge::changed_share(before, added, QRect(240, 450, 760, 140)), 0.002)
        << "no note row shows";
    // The note row shows under the item's last text line, its text cell open with the
    // caret drawn after "Notitie:" (the caret's column of dark pixels).
    const QRect caret(505, 561, 20, 16);
    int dark = 0;
    for (int y = caret.top(); y <= caret.bottom(); ++y)
        for (int x = caret.left(); x <= caret.right(); ++x)
            if (qGray(added.pixel(x, y)) < 80) ++dark;
    EXPECT_GE(dark, 8) << "no caret after the note's text";
    EXPECT_EQ(p.end(), 0);
    const auto rows = saved_rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "23:010010OB 10 Notitie:"), rows.end())
        << "the note was not saved";
}

TEST_F(notes_road, a_double_click_on_a_provision_asks_the_new_provisions_number)
{
    ASSERT_TRUE(start());
    opened();
    ask_new_provision();
    ASSERT_TRUE(p.keyboard_in("Nieuwe bepaling")) << "no number was asked";
    keep_shot(x_screen::settled(), "provision_asked");
    EXPECT_TRUE(answer_new_provision("0104")) << "the number's question stays";
    keep_shot(x_screen::settled(), "provision_added");
    EXPECT_EQ(p.end(), 0);
    const auto rows = saved_rows();
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& r) { return r.starts_with("30:01040000 0"); }),
              2)
        << "the paragraph was not added";
}

// The number's dialog leaves a copy of the window behind it; whatever scrolls first after it,
// the wheel or a scroll bar's arrow (a bar takes no focus), draws the whole work area anew,
// not only the line that comes in.
TEST_F(notes_road, after_a_new_provision_a_scroll_moves_the_whole_work_area)
{
    struct scroll
    {
        const char* name;
        std::function<void()> act;
        QRect judged;
        double share;
    };
    const QRect below_top_line(290, 140, 700, 440);
    // The vertical bar's column and arrows; the horizontal bar's row and right arrow.
    const int v_x = 1015, up_arrow = 88, down_arrow = 594;
    const int h_y = 609, right_arrow = 998;
    const std::vector<scroll> scrolls = {
        // A notch up: the rows above part 3 come in at the top, everything below moves down.
        {"wheel", [] { x_screen::click(550, 400, 4); }, below_top_line, 0.01},
        {"up_arrow", [&] { x_screen::click(v_x, up_arrow); }, below_top_line, 0.01},
        {"down_arrow", [&] { x_screen::click(v_x, down_arrow); }, below_top_line, 0.01},
        // The column headings shift with the rows; they are a small part of their band.
        {"right_arrow", [&] { x_screen::click(right_arrow, h_y); }, QRect(270, 84, 730, 24),
         0.005},
    };
    for (const scroll& s : scrolls) {
        SCOPED_TRACE(s.name);
        // Each scroll on the sample as it is shipped.
        fs::remove_all(work / "docs");
        document = sample_document_in(work);
        ASSERT_TRUE(start());
        opened();
        ask_new_provision();
        ASSERT_TRUE(p.keyboard_in("Nieuwe bepaling")) << "no number was asked";
        ASSERT_TRUE(answer_new_provision("0104")) << "the number's question stays";
        const QImage added = x_screen::settled();
        s.act();
        const QImage scrolled = x_screen::changed_from(added, s.judged, s.share);
        keep_shot(scrolled, (std::string("provision_") + s.name).c_str());
        EXPECT_GT(screen_judge::changed_share(added, scrolled, s.judged), s.share)
            << "only the line that came in was drawn";
        EXPECT_EQ(p.end(), 0);
    }
}

TEST_F(notes_road, a_notice_is_merged_save_as_offered_and_the_log_shown)
{
    // The client's notice as the program saved it from the client's NSX file.
    const fs::path notice = work / "docs" / "nota.bst";
    save_notice_document(notice);
    if (HasFatalFailure()) return;
    merge_on_screen(notice, "notice");
}

// The same notice as an NSX file of our own, read by the RAW XML reader with the program's
// schemas.
TEST_F(notes_road, a_notice_in_an_nsx_file_is_merged_the_same_way)
{
    const fs::path notice = work / "docs" / "nota.nsx";
    write_notice_nsx(notice);
    merge_on_screen(notice, "notice_nsx");
}

// The same notice as an NSU file, written by our RAW text writer from the notice document
// and read by the RAW text reader; its text rows come into the document as rich text.
TEST_F(notes_road, a_notice_in_an_nsu_file_is_merged_the_same_way)
{
    const fs::path notice = work / "docs" / "nota.nsu";
    const fs::path kept = root / "bron" / "nota.bst";
    fs::create_directories(kept.parent_path());
    save_notice_document(kept);
    if (HasFatalFailure()) return;
    {
        // The notice document written as NSU, as its save-as to that type writes it.
        xbase::session s;
        xbase::table& t = s.open(table_of(kept), "bron", {.mode = xbase::open_mode::exclusive});
        t.set_order("zp1");
        tarnok::raw::exchange_context c{s};
        c.data_folder = data;
        c.crowlicentienr = "77";
        ASSERT_TRUE(tarnok::raw::exp_rsu(c, {.path = notice, .pcextensie = "nsu"},
                                         {.tnversie = 2005, .reg = {"7", "AB", "sleutel"}}));
    }
    merge_on_screen(notice, "notice_nsu");
}

} // namespace
