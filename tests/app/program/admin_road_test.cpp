// The administration of the shipped program as a user meets it, judged from the X
// server's pixels and the document it saves: on an administered document with billing
// period 1 fixed and the report date in it, "Bewerken" › "Extra declaratie toevoegen..."
// draws a new claim, dated the day after period 1, whose cell takes the keys at once, and
// Ctrl+Delete on it asks "Extra declaratie verwijderen?"; a claim of period 1 draws in the
// locked colour and takes no typing; "Opmerking..." keeps the typed remark. Ctrl+Insert
// opens the daily and weekly report window on today; a date of period 1 shows read-only,
// a later date keeps what is typed, and OK with a save keeps the day's report. A supplier's
// post-calculation voucher and a print of the user's own after it leave the user's logo in
// the settings table. With the work administration on, a person's hours typed in week 6 of
// the report window's grid show again after week 7, the saved wrap.bwk holds them, and
// after a fresh start the weekly report prints them in its site hut.
// The sample made an administration through the program's own dialogs, a day's quantity
// typed in the weekly view: the second post-calculation offers period 1, the item book and
// the weekly report print the day's week and quantity.

#include "day_report_road.h"
#include "label_ink.h"
#include "made_administration.h"
#include "print_road.h"
#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "../../grid/exchange_document.h"

#include "../../platform/printsurface/pdf_tools.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "settings_store/settings_store.h"
#include "visi/loopback_service.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/admin-%2.png").arg(folder, name));
}

// The claims of a saved document on the date key (YYMMDD): "key sequence line".
std::vector<std::string> claims(const fs::path& document, const std::string& key)
{
    xbase::session s;
    xbase::table& t = s.open(table_of(document), "doc", {});
    std::vector<std::string> out;
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == "27" &&
            text::left(t.get("indicatief").as_string(), 6) == key)
            out.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                          text::rtrim(t.get("wpakket").as_string()) + " " +
                          std::to_string(int(t.get("regelnr").as_number())));
    return out;
}

// The program started on the administered sample document, its main window focused.
class admin_road : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensure_core_application();
        ASSERT_TRUE(dir_.isValid());
        const fs::path root = dir_.path().toStdString();
        const fs::path work = root / "work";
        document = document_in(work);
        administered();
        prepare(document);
        root_ = root;
        work_ = work;
        start();
    }
    // The program started on the document, its main window focused; the document shown
    // unless its opening tells something first.
    void start()
    {
        program_ = std::make_unique<real_program>(root_ / "run");
        ASSERT_TRUE(program_->start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
        if (!opening_tells()) {
            ASSERT_TRUE(program_->document_shown("voorbeeld"));
        }
        x_keyboard::focus(x_screen::window_of(program_->pid(), "Z&P Tarnok", 120000));
    }

    // "Bestand" › "Afdrukvoorbeeld" › its item `item` (0 the first), one key at a time.
    void from_the_preview_menu(int item) { print_preview_entry(item); }
    // "Termijnstaat...".
    void statement_from_the_preview_menu() { from_the_preview_menu(5); }

    // Esc closes the preview; the program runs on and ends cleanly.
    void close_preview_and_end()
    {
        x_keyboard::focus(x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 120000));
        x_screen::press({"Escape"});
        EXPECT_TRUE(eventually(
            [&] { return x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 0) == 0; },
            60000));
        EXPECT_TRUE(program_->running());
        EXPECT_EQ(program_->end(), 0);
    }

    // "PDF" of the preview shown in `shot` at `rect`, and the file dialog answered with `file`.
    void pdf_from_preview(const QImage& shot, const QRect& rect, const fs::path& file)
    {
        ASSERT_TRUE(click_preview_button(shot, rect, "PDF"));
        ASSERT_TRUE(program_->window_shown("Afdruk opslaan als pdf-bestand", 120000));
        program_->answer_file_dialog("Afdruk opslaan als pdf-bestand", file);
    }

    // The printer dialog of "Afdrukken", when it is open.
    unsigned long printer_dialog() const
    {
        for (const char* title : {"Print", "Afdrukken"})
            if (const unsigned long w = x_screen::window_of(program_->pid(), title, 0)) return w;
        return 0;
    }

    // Ctrl+Insert in the administration module: the report window once drawn, 0 when none
    // opened.
    unsigned long report_window()
    {
        const QImage before = x_screen::settled();
        x_screen::press({"ctrl+Insert"});
        const unsigned long w =
            x_screen::window_of(program_->pid(), "Dag- en weekrapport", 120000);
        if (w) x_screen::drawn_over(before, w);
        return w;
    }

    // OK of the report window at `g`: true when the window closed.
    bool report_ok(const QRect& g)
    {
        x_screen::click(g.right() - 137, g.bottom() - 21);
        return eventually(
            [&] { return x_screen::window_of(program_->pid(), "Dag- en weekrapport", 500) == 0; },
            60000);
    }

    // The sample document made an administration through the properties: work started on
    // 10 January 2024 in periods of four weeks; definitive, or still open to changes of its
    // basic data (and then without a report day). A definitive one has a claim of 15 January
    // added and its first `fixed_periods` periods of four weeks from 8 January fixed (period
    // 1: 8 January to 4 February), and is left in the weekly-report view on the report date,
    // each day reported through the report window.
    void administered()
    {
        made_administration m(document, SAMPLE_DATA_DIR);
        ASSERT_TRUE(m.properties(definitive() ? 2 : 1, [this](tarnok::admin_info& i) {
            i.aanvang = text::date::from_ymd(2024, 1, 10);
            i.weken = 4;
            more_properties(i);
        }));
        if (!definitive()) {
            m.administration_view();
            return;
        }
        m.report_date(text::date::from_ymd(2024, 1, 15));
        ASSERT_TRUE(m.add_claim("post", 1, 100, "Meerwerk januari"));
        const text::date first = text::date::from_ymd(2024, 1, 8);
        for (int n = 1; n <= fixed_periods(); ++n) {
            const text::date start = first + 28 * (n - 1);
            ASSERT_EQ(m.fix_period(n, start + 29, start, start + 27), 1) << "period " << n;
        }
        more_administration(m);
        m.report_date(report_day());
    }

    virtual bool definitive() const { return true; }
    virtual bool opening_tells() const { return false; }
    virtual int fixed_periods() const { return 1; }
    virtual text::date report_day() const { return text::date::from_ymd(2024, 2, 1); }
    // More of the properties, typed before their OK.
    virtual void more_properties(tarnok::admin_info& /*info*/) const {}
    // More of the administration through its writers.
    virtual void more_administration(made_administration& /*m*/) const {}
    // More of the document before the program starts.
    virtual void prepare(const fs::path& /*document*/) {}
    // The document the user keeps in `work`/docs as "voorbeeld.bst": the sample's.
    virtual fs::path document_in(const fs::path& work) { return sample_document_in(work); }

    QTemporaryDir dir_;
    fs::path document, root_, work_;
    std::unique_ptr<real_program> program_;
};

TEST_F(admin_road, a_new_claim_goes_after_the_fixed_period_and_is_saved)
{
    const QImage before = x_screen::settled();
    keep(before, "opened");

    // "Bewerken" › "Extra declaratie toevoegen..." (the last item but one).
    program_->menu_item(1, -2);
    const QRect lines(0, 120, before.width(), before.height() - 160);
    const QImage added = x_screen::changed_from(before, lines, 0.001);
    keep(added, "claim-added");
    EXPECT_GT(screen_judge::changed_share(before, added, lines), 0.001)
        << "the document shows no new claim";

    // The new claim's cell takes the keys at once; Escape puts its date back and closes it,
    // and the window's delete key then asks first.
    // The date column down the lines, where the new claim shows: the report left the
    // window in the bestek's items, so the claims come further down.
    const QRect dates(240, 110, 130, before.height() - 160);
    x_screen::type("0602");
    const QImage typed = x_screen::changed_from(added, dates, 0.005);
    keep(typed, "typed");
    EXPECT_GT(screen_judge::changed_share(added, typed, dates), 0.005)
        << "the new claim's cell took no keys";
    x_screen::press({"Escape"});
    keep(x_screen::settled(), "escaped");
    x_screen::press({"ctrl+Delete"});
    EXPECT_TRUE(program_->window_shown("Verwijderen", 120000)) << "Delete asked nothing";
    keep(x_screen::settled(), "delete-asked");
    EXPECT_TRUE(program_->keyboard_in("Verwijderen"));
    x_screen::press({"Escape"}); // "Nee": the claim stays
    EXPECT_TRUE(gone(program_->pid(), "Verwijderen")) << "the question stays";
    EXPECT_EQ(program_->end(), 0);
    EXPECT_EQ(claims(document, "240205"),
              (std::vector<std::string>{"24020500 001 0", "24020500 001 1"}))
        << "the claim is dated the day after period 1";
    EXPECT_EQ(claims(document, "240115"),
              (std::vector<std::string>{"24011500 001 0", "24011500 001 1"}))
        << "the claim of period 1 is kept";
}

// The share of the pixels of `r` near `colour` (antialiased text keeps some pure ones).
double ink_share(const QImage& shot, const QRect& r, QColor colour)
{
    long near = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++all) {
            const QColor c = shot.pixelColor(x, y);
            near += std::abs(c.red() - colour.red()) < 40 &&
                    std::abs(c.green() - colour.green()) < 40 &&
                    std::abs(c.blue() - colour.blue()) < 40;
        }
    return all ? double(near) / double(all) : 0;
}

// The companion table (`ending` after the document's name) of the document the program
// saved; empty when it has none.
fs::path companion_of(const fs::path& document, const std::string& ending)
{
    const fs::path table = table_of(document);
    for (const auto& f : fs::directory_iterator(table.parent_path()))
        if (text::upper(f.path().filename().string()) ==
            text::upper(table.stem().string() + ending))
            return f.path();
    return {};
}

fs::path admi_table_of(const fs::path& document)
{
    return companion_of(document, "admi.bwk");
}

// The general remark of `item` in the administration table the program saved.
std::string remark_of(const fs::path& document, const std::string& item)
{
    const fs::path admi = admi_table_of(document);
    if (admi.empty()) return "(no administration table)";
    xbase::session s;
    xbase::table& a = s.open(admi, "admi", {});
    for (a.go_top(); !a.eof(); a.skip())
        if (text::rtrim(a.get("post").as_string()) == item && a.get("datum").as_date().empty())
            return text::rtrim(a.get("opmerking").as_string());
    return "(no item record)";
}

TEST_F(admin_road, a_claim_of_a_fixed_period_is_locked_and_a_remark_comes_back)
{
    x_screen::settled();

    // "Extra declaraties" in the structure pane: the claim of 15 January heads the part.
    x_screen::click(121, 248);
    const QImage claims_shown = x_screen::settled();
    keep(claims_shown, "locked-claims");
    const QRect fixed_claim(240, 140, 760, 18), open_claim(240, 170, 760, 18);
    const QColor locked(128, 0, 0), editable(0, 128, 0);
    EXPECT_GT(ink_share(claims_shown, fixed_claim, locked), 0.01)
        << "the claim of the fixed period is not drawn in the locked colour";
    EXPECT_LT(ink_share(claims_shown, fixed_claim, editable), 0.001);
    EXPECT_GT(ink_share(claims_shown, open_claim, editable), 0.01)
        << "an open claim is not drawn in the editing colour";

    // Its quantity takes no typing.
    x_screen::click(780, 149);
    const QImage clicked = x_screen::settled();
    x_screen::type("5");
    const QImage typed = x_screen::settled();
    keep(typed, "locked-typed");
    // Only the caret may blink there.
    EXPECT_LT(screen_judge::changed_share(clicked, typed, QRect(700, 140, 120, 18)), 0.01)
        << "the locked quantity took a digit";
    x_screen::press({"Return"});

    // "Bewerken" › "Opmerking..." on item 010010 (fourth item from the end).
    x_screen::click(121, 230);
    x_screen::settled();
    x_screen::click(350, 178);
    program_->menu_item(1, -4);
    const QString caption = "Opmerkingen bij post 010010";
    unsigned long memo = x_screen::window_of(program_->pid(), caption, 120000);
    ASSERT_NE(memo, 0u) << "no remark window";
    QRect g = x_screen::geometry_of(memo);
    const QRect first_line(g.x() + 14, g.y() + 40, 360, 20);
    // Empty but for the caret.
    EXPECT_LT(ink_share(x_screen::settled(), first_line, QColor(0, 0, 0)), 0.005);
    x_screen::type("Graafwerk na regen");
    keep(x_screen::settled(), "remark-typed");
    x_screen::click(g.x() + 166, g.y() + 278); // OK
    EXPECT_TRUE(eventually([&] { return x_screen::window_of(program_->pid(), caption, 500) == 0; },
                           60000));

    // Opened again it shows the remark.
    program_->menu_item(1, -4);
    memo = x_screen::window_of(program_->pid(), caption, 120000);
    ASSERT_NE(memo, 0u) << "the remark window did not open again";
    g = x_screen::geometry_of(memo);
    const QImage reopened = x_screen::settled();
    keep(reopened, "remark-reopened");
    EXPECT_GT(ink_share(reopened, QRect(g.x() + 14, g.y() + 40, 360, 20), QColor(0, 0, 0)), 0.01)
        << "the reopened remark window is empty";
    x_screen::click(g.x() + 252, g.y() + 278); // Annuleren
    EXPECT_TRUE(gone(program_->pid(), caption)) << "Annuleren leaves the remark window open";
    EXPECT_EQ(program_->end(), 0);
    EXPECT_EQ(remark_of(document, "010010"), "Graafwerk na regen");
}

// The day report texts of the saved administration table: "yyyymmdd afspraken".
std::vector<std::string> day_reports(const fs::path& document)
{
    std::vector<std::string> out;
    const fs::path admi = admi_table_of(document);
    if (admi.empty()) return out;
    xbase::session s;
    xbase::table& a = s.open(admi, "admi", {});
    for (a.go_top(); !a.eof(); a.skip())
        if (!a.get("datum").as_date().empty() && text::rtrim(a.get("post").as_string()).empty())
            out.push_back(a.get("datum").as_date().dtos() + " " +
                          text::rtrim(a.get("afspraken").as_string()));
    return out;
}

TEST_F(admin_road, ctrl_insert_opens_the_report_window_and_ok_keeps_the_day)
{
    const unsigned long w = report_window();
    ASSERT_NE(w, 0u) << "Ctrl+Insert opened no report window";
    const QRect g = x_screen::geometry_of(w);
    keep(x_screen::settled(), "report-opened");

    // A date of period 1: the text takes no typing.
    x_screen::type_into(QPoint(g.x() + 90, g.y() + 22), "01022024");
    const QRect text_area(g.x() + 20, g.y() + 88, 400, 30); // the first lines
    x_screen::click(g.x() + 200, g.y() + 130);
    const QImage fixed = x_screen::settled();
    x_screen::type("te laat");
    const QImage fixed_typed = x_screen::settled();
    keep(fixed_typed, "report-fixed-typed");
    EXPECT_LT(screen_judge::changed_share(fixed, fixed_typed, text_area), 0.01)
        << "a date of the fixed period took text";

    // A later date takes it, and OK keeps it.
    x_screen::type_into(QPoint(g.x() + 90, g.y() + 22), "12022024");
    x_screen::click(g.x() + 200, g.y() + 130);
    const QImage open = x_screen::settled();
    x_screen::type("Kraan geleverd");
    const QImage open_typed = x_screen::changed_from(open, text_area, 0.005);
    keep(open_typed, "report-open-typed");
    EXPECT_GT(screen_judge::changed_share(open, open_typed, text_area), 0.005)
        << "the open date took no text";
    EXPECT_TRUE(report_ok(g)) << "OK left the window open";
    EXPECT_EQ(program_->end(), 0);
    const std::vector<std::string> days = day_reports(document);
    EXPECT_NE(std::find(days.begin(), days.end(), "20240212 Kraan geleverd"), days.end());
    for (const std::string& d : days)
        EXPECT_NE(d.substr(0, 8), "20240201") << "a date of period 1 was stored";
}

TEST_F(admin_road, a_right_click_in_a_report_text_shows_the_text_box_menu)
{
    const QString caption = "Dag- en weekrapport";
    const unsigned long w = report_window();
    ASSERT_NE(w, 0u) << "Ctrl+Insert opened no report window";
    const QRect g = x_screen::geometry_of(w);
    x_screen::type_into(QPoint(g.x() + 90, g.y() + 22), "12022024");
    const QPoint at(g.x() + 200, g.y() + 130);
    x_screen::click(at.x(), at.y());
    x_screen::type("Kraan geleverd");
    const QImage before = x_screen::settled();
    const QRect menu_area(at.x(), at.y() + 2, 120, 68);
    const QRect cut_copy(at.x(), at.y() + 2, 120, 44), paste(at.x(), at.y() + 48, 120, 22);

    x_screen::click(at.x(), at.y(), 3);
    const QImage plain = x_screen::changed_from(before, menu_area, 0.05);
    keep(plain, "report-text-menu");
    EXPECT_GT(screen_judge::changed_share(before, plain, menu_area), 0.05)
        << "the right click showed no menu";
    x_screen::press({"Escape"});
    EXPECT_LT(screen_judge::changed_share(before, x_screen::settled(), menu_area), 0.02)
        << "the menu stayed";

    // With the text selected, cut and copy are enabled; paste stays as the clipboard is.
    x_screen::press({"ctrl+a"});
    x_screen::click(at.x(), at.y(), 3);
    const QImage selected = x_screen::changed_from(plain, cut_copy, 0.01);
    keep(selected, "report-text-menu-selected");
    EXPECT_GT(screen_judge::changed_share(plain, selected, cut_copy), 0.01)
        << "cut and copy did not follow the selection";
    EXPECT_LT(screen_judge::changed_share(plain, selected, paste), 0.01);
    x_screen::press({"Escape"});
    x_screen::settled();
    ASSERT_NE(x_screen::window_of(program_->pid(), caption, 500), 0u)
        << "Escape closed the report window, not the menu";
    EXPECT_TRUE(report_ok(g));
    EXPECT_EQ(program_->end(), 0);
}

} // namespace

namespace {

const QString properties_title = "Eigenschappen van de administratie";

// The same document with an administration that is not definitive yet.
class admin_open_road : public admin_road
{
protected:
    bool definitive() const override { return false; }
};

// The page "Instellingen" of the properties opened from "Bestand" › "Eigenschappen...",
// with the tab bar holding the focus; its window's place.
QRect settings_page(real_program& p)
{
    p.menu_item(0, 7);
    const unsigned long dialog = x_screen::window_of(p.pid(), properties_title, 120000);
    if (!dialog) return {};
    const QRect g = x_screen::geometry_of(dialog);
    x_screen::click(g.x() + 135, g.y() + 24);
    return g;
}

// The controls of the page below its tab bar.
QRect page_controls(const QRect& dialog)
{
    return {dialog.x() + 12, dialog.y() + 45, dialog.width() - 24, 440};
}

// "Raambestek" needs "Risicoregeling" Ja; set both and "Korting" Handmatig afboeken, OK,
// and the program saves and closes: opened again, the page shows what was set.
TEST_F(admin_open_road, the_frame_and_discount_settings_come_back_after_a_reopen)
{
    x_screen::settled();
    QRect g = settings_page(*program_);
    ASSERT_FALSE(g.isEmpty()) << "File › Eigenschappen... opened no administration properties";
    const QImage untouched = x_screen::settled();
    keep(untouched, "settings-page");
    for (int combo_y : {164, 192}) // "Risicoregeling", then "Raambestek": "Ja"
        ASSERT_TRUE(x_screen::picked_from_list(
            [&] { x_screen::click(g.x() + 373, g.y() + combo_y); }, {"Up", "Return"}))
            << "the list at " << combo_y << " did not open and close";
    // The layout sizes the dialog: the rows keep their places from its top left, the
    // buttons theirs from its bottom right. "Korting": "Automatisch afboeken", then the
    // arrow key to "Handmatig afboeken" beside it; Tab takes the focus on to the buttons,
    // so that the page shows no focus frame, as it opens.
    x_screen::click(g.x() + 275, g.y() + 449);
    x_screen::press({"Right"});
    x_screen::press({"Tab"});
    const QImage set = x_screen::changed_from(untouched, page_controls(g), 0.002);
    keep(set, "settings-set");
    EXPECT_GT(screen_judge::changed_share(untouched, set, page_controls(g)), 0.002)
        << "the page shows nothing of what was set";
    x_screen::click(g.x() + g.width() - 138, g.y() + g.height() - 22); // OK
    EXPECT_TRUE(eventually(
        [&] { return x_screen::window_of(program_->pid(), properties_title, 200) == 0; }, 60000));
    EXPECT_EQ(program_->end(), 0);

    start();
    x_screen::settled();
    g = settings_page(*program_);
    ASSERT_FALSE(g.isEmpty()) << "the properties did not open again";
    const QImage reopened = x_screen::settled();
    keep(reopened, "settings-reopened");
    EXPECT_LT(screen_judge::changed_share(set, reopened, page_controls(g)), 0.001)
        << "the reopened page differs from what was set";
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(program_->pid(), properties_title)) << "Escape leaves the properties open";
    EXPECT_EQ(program_->end(), 0);
}

TEST_F(admin_road, the_properties_and_the_footer_open_from_their_menus)
{
    x_screen::settled();
    program_->menu_item(0, 7); // "Bestand" › "Eigenschappen..."
    const unsigned long dialog = x_screen::window_of(program_->pid(), properties_title, 120000);
    ASSERT_NE(dialog, 0u) << "File › Eigenschappen... opened no administration properties";
    keep(x_screen::settled(), "properties");
    x_screen::press({"Escape"});
    EXPECT_TRUE(eventually(
        [&] { return x_screen::window_of(program_->pid(), properties_title, 200) == 0; }, 60000));
    program_->menu_item(4, -2); // "Opmaak" › "Voettekst..."
    EXPECT_TRUE(program_->window_shown("Voettekst - Administratie", 120000))
        << "Format › Voettekst... opened nothing";
    keep(x_screen::settled(), "footer");
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(program_->pid(), "Voettekst - Administratie")) << "the footer stays";
    EXPECT_EQ(program_->end(), 0);
}

// "Termijnstaat" from the print menu's preview: the dialog opens on the first period not
// fixed (2); the next period (3) is refused while 2 is not printed ("Termijn"), and period 2
// itself goes to the preview without a warning, its period 1 fixed with what it holds.
TEST_F(admin_road, the_progress_statement_offers_the_first_open_period_and_refuses_a_skip)
{
    statement_from_the_preview_menu();
    ASSERT_TRUE(program_->keyboard_in("Afdrukinstellingen")) << "the dialog opens";
    keep(x_screen::settled(), "statement-dialog");
    x_screen::press({"Down"}); // period 3
    x_screen::press({"Return"});
    // The message must have the keyboard before the Return that closes it: shown is not yet
    // focused on a loaded machine.
    EXPECT_TRUE(program_->keyboard_in("Termijn"))
        << "\"U heeft een termijn nog niet afgedrukt.\" is asked";
    keep(x_screen::settled(), "statement-refused");
    x_screen::press({"Return"});
    // Without a window manager the dialog gets its keys back, not always the X focus.
    ASSERT_TRUE(gone(program_->pid(), "Termijn")) << "the refusal stays";
    x_screen::press({"Up"}); // period 2 again
    x_screen::press({"Return"});
    // Period 1 was fixed with the claim it holds: the document and the fixed amounts agree,
    // so the statement warns of no difference.
    EXPECT_TRUE(program_->window_shown("Afdrukvoorbeeld", 120000)) << "period 2 is previewed";
    EXPECT_EQ(x_screen::window_of(program_->pid(), "Termijnstaat", 0), 0u)
        << "a difference with the fixed period is shown";
    keep(x_screen::settled(), "statement-preview");
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(program_->pid(), "Afdrukvoorbeeld")) << "the preview stays";
    EXPECT_EQ(program_->end(), 0);
}

// Dark pixels of the page area of the preview, below its toolbar.
int page_ink(const QImage& img, const QRect& window)
{
    int dark = 0;
    for (int y = window.top() + 60; y < window.bottom() - 30 && y < img.height(); y += 2)
        for (int x = window.left(); x < window.right() && x < img.width(); x += 2)
            dark += qGray(img.pixel(x, y)) < 100;
    return dark;
}

// "Bestand" › "Afdrukvoorbeeld" › "Termijnstaat..." on period 2: the preview shows the statement's
// page drawn by the administration report frame, and Esc closes it.
TEST_F(admin_road, the_progress_statement_previews_its_drawn_page)
{
    x_screen::settled();
    statement_from_the_preview_menu();
    ASSERT_TRUE(program_->window_shown("Afdrukinstellingen", 120000)) << "the print dialog opens";
    keep(x_screen::settled(), "report-dialog");
    EXPECT_TRUE(program_->keyboard_in("Afdrukinstellingen"));
    x_screen::press({"Return"});
    ASSERT_TRUE(program_->window_shown("Afdrukvoorbeeld", 120000)) << "the preview opens";
    const unsigned long preview = x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 120000);
    const QRect rect = x_screen::geometry_of(preview);
    const QImage shown = x_screen::settled();
    keep(shown, "report-preview");
    EXPECT_GT(page_ink(shown, rect), 200) << "the preview shows a drawn page";

    close_preview_and_end();
}

// The weekly report's page, from the dialog's top left: the lists of weeks and days, and
// the place of a choice's or box's caption by its row (0 "Alle posten", 3 "Alleen
// achterblad", 4 the first box, 12 the last).
QRect week_box(const QRect& dialog)
{
    return {dialog.left() + 90, dialog.top() + 44, 85, 25};
}

QRect day_box(const QRect& dialog)
{
    return {dialog.left() + 75, dialog.top() + 72, 100, 25};
}

QRect option_row(const QRect& dialog, int row)
{
    const int y = 101 + 26 * row;
    return {dialog.left() + 35, dialog.top() + y, 330, 22};
}

// The caption in the lighter ink of a disabled control (grey 190 on the page's 239): no
// dark ink in `r`, and light ink enough for the caption's strokes.
bool greyed(const QImage& shot, const QRect& r, const QImage& caption)
{
    if (caption.isNull()) return false;
    long strokes = 0, dark = 0, light = 0;
    for (int y = 0; y < caption.height(); ++y)
        for (int x = 0; x < caption.width(); ++x)
            strokes += dark_ink(caption.pixel(x, y));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const int g = qGray(shot.pixel(x, y));
            dark += g < 150;
            light += g < 215;
        }
    return dark == 0 && light * 2 >= strokes;
}

// The captions of the choices and boxes that a sub-order disables, with their rows.
const std::vector<std::pair<int, QString>> sub_order_rule = {
    {1, "Alleen posten met verwerkte hoeveelheden"},
    {2, "Alleen posten met verwerkte hoeveelheden in week"},
    {3, "Alleen achterblad"},
    {4, "Overschrijdingen op aparte pagina tonen"},
    {12, "Overschrijdingen dik afdrukken"}};

// The week list's entry picked in its drop-down list with `key` ("End", "Home").
void pick_week(const QRect& dialog, const char* key)
{
    const QRect box = week_box(dialog);
    EXPECT_TRUE(x_screen::picked_from_list(
        [&] { x_screen::click(box.left() + 40, box.center().y()); }, {key, "Return"}))
        << "the week list did not open and close";
}

// "Bestand" › "Afdrukvoorbeeld" › "Weekrapport...": the dialog opens on its own page with
// the week list, from week 1 to the week of today counted from the Monday of the start of
// the work, and its choices all enabled; "Afdrukken" prepares the week through the
// administration and opens the preview.
TEST_F(admin_road, the_weekly_report_opens_on_its_week_and_goes_to_the_preview)
{
    x_screen::settled();
    from_the_preview_menu(4);
    ASSERT_TRUE(program_->window_shown("Afdrukinstellingen", 120000)) << "the dialog opens";
    const unsigned long dialog =
        x_screen::window_of(program_->pid(), "Afdrukinstellingen", 120000);
    const QImage shown = x_screen::settled();
    keep(shown, "weekly-dialog");
    const QRect at = x_screen::geometry_of(dialog);
    EXPECT_GT(page_ink(shown, at), 200) << "the page Weekrapport shows its choices";
    // The choices "Week:" and "Dag:"; the week of the report date, the work's fourth,
    // chosen in its list.
    const QRect choices(at.left() + 30, at.top() + 44, 270, 50);
    EXPECT_TRUE(shows(shown, choices, label_ink("Week:", root_)));
    EXPECT_TRUE(shows(shown, choices, label_ink("Dag:", root_)));
    const QRect week = week_box(at);
    EXPECT_TRUE(shows(shown, week, label_ink("4", root_))) << "week 4 chosen";
    EXPECT_FALSE(shows(shown, week, label_ink("3", root_)));
    // Not a sub-order: every choice in the dark ink of an enabled control.
    EXPECT_TRUE(shows(shown, option_row(at, 0), label_ink("Alle posten", root_)));
    for (const auto& [row, caption] : sub_order_rule)
        EXPECT_TRUE(shows(shown, option_row(at, row), label_ink(caption, root_)))
            << caption.toStdString() << " enabled";

    // The work began on Wednesday 10 January 2024: week 1 from Monday the 8th.
    const int today = int(QDate(2024, 1, 8).daysTo(QDate::currentDate()) / 7 + 1);
    pick_week(at, "End");
    const QImage last = x_screen::settled();
    keep(last, "weekly-last-week");
    EXPECT_TRUE(shows(last, week, label_ink(QString::number(today), root_)))
        << "the list ends on week " << today;
    EXPECT_FALSE(shows(last, week, label_ink(QString::number(today + 1), root_)));
    pick_week(at, "Home");
    const QImage first = x_screen::settled();
    keep(first, "weekly-first-week");
    EXPECT_TRUE(shows(first, week, label_ink("1", root_))) << "the list begins with week 1";
    EXPECT_FALSE(shows(first, week, label_ink(QString::number(today), root_)));

    x_screen::press({"Return"});
    ASSERT_TRUE(program_->window_shown("Afdrukvoorbeeld", 120000)) << "the preview opens";
    keep(x_screen::settled(), "weekly-preview");
    close_preview_and_end();
}

// A sub-order, administered: only a client's call-off order makes one, read in by the
// program's reader and kept as "voorbeeld.bst".
class sub_order_road : public admin_road
{
protected:
    fs::path document_in(const fs::path& work) override
    {
        const fs::path document = sample_document_in(work);
        QTemporaryDir read;
        copy_document(read_exchange_document(read, call_off_order_file(), "rsx"), document);
        return document;
    }
    bool opening_tells() const override { return true; }
};

// "Weekrapport..." of a sub-order: "Alle posten" chosen and enabled; the other three
// choices, "Overschrijdingen op aparte pagina tonen" and "Overschrijdingen dik afdrukken"
// greyed, the other boxes not.
TEST_F(sub_order_road, the_weekly_report_of_a_sub_order_shows_all_items_only)
{
    // The opening tells of the general parts a sub-order drops; OK.
    const unsigned long told = x_screen::window_of(program_->pid(), "Bestek openen", 120000);
    ASSERT_NE(told, 0u) << "the dropped parts are told";
    keep(x_screen::settled(), "sub-order-opened");
    x_keyboard::focus(told);
    x_screen::press({"Return"});
    EXPECT_TRUE(eventually(
        [&] { return x_screen::window_of(program_->pid(), "Bestek openen", 0) == 0; }, 60000));
    ASSERT_TRUE(program_->document_shown("voorbeeld"));
    x_keyboard::focus(x_screen::window_of(program_->pid(), "Z&P Tarnok", 120000));
    keep(x_screen::settled(), "sub-order-administration");
    from_the_preview_menu(4);
    ASSERT_TRUE(program_->window_shown("Afdrukinstellingen", 120000)) << "the dialog opens";
    const QRect at =
        x_screen::geometry_of(x_screen::window_of(program_->pid(), "Afdrukinstellingen", 120000));
    const QImage shown = x_screen::settled_when(
        [&](const QImage& s) {
            return shows(s, option_row(at, 0), label_ink("Alle posten", root_));
        },
        60000);
    keep(shown, "sub-order-weekly-dialog");
    EXPECT_TRUE(shows(shown, option_row(at, 0), label_ink("Alle posten", root_)));
    for (const auto& [row, caption] : sub_order_rule)
        EXPECT_TRUE(greyed(shown, option_row(at, row), label_ink(caption, root_)))
            << caption.toStdString() << " disabled";
    EXPECT_TRUE(shows(shown, option_row(at, 5), label_ink("Lege regel tussen de posten", root_)))
        << "another box stays enabled";
    x_screen::press({"Escape"});
    EXPECT_TRUE(eventually(
        [&] { return x_screen::window_of(program_->pid(), "Afdrukinstellingen", 0) == 0; },
        60000));
    EXPECT_EQ(program_->end(), 0);
}

// The preview's white sheet: the area around the middle of the page view up to where the
// background's colour begins on each side (four pixels of it in a row, so that no stroke
// of writing counts as the edge).
QRect preview_sheet(const QImage& img, const QRect& window)
{
    const QRect view(window.left(), window.top() + 45, window.width() - 20, window.height() - 50);
    const QRgb background = img.pixel(view.left() + 4, view.top() + 20);
    const QPoint middle = view.center();
    auto edge = [&](int dx, int dy) {
        QPoint at = middle;
        int run = 0;
        while (view.contains(at) && run < 4) {
            run = img.pixel(at) == background ? run + 1 : 0;
            at += QPoint(dx, dy);
        }
        return at - QPoint(dx, dy) * (run + 1);
    };
    // Inside the edge the sheet's white margin begins after its frame and drop shadow.
    auto margin = [&](QPoint at, int dx, int dy) {
        while (at != middle && qGray(img.pixel(at)) < 240)
            at -= QPoint(dx, dy);
        return at;
    };
    return QRect(QPoint(margin(edge(-1, 0), -1, 0).x(), margin(edge(0, -1), 0, -1).y()),
                 QPoint(margin(edge(1, 0), 1, 0).x(), margin(edge(0, 1), 0, 1).y()));
}

// Which cells of a grid of `rows` by `columns` over the sheet hold writing: the shape of a
// page, alike on the screen and in a rendering of its PDF page at about the same size.
std::vector<bool> written_cells(const QImage& img, const QRect& sheet, int rows, int columns)
{
    std::vector<bool> out(std::size_t(rows * columns), false);
    for (int y = sheet.top(); y <= sheet.bottom() && y < img.height(); ++y)
        for (int x = sheet.left(); x <= sheet.right() && x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160) {
                const int r = std::min(rows - 1, (y - sheet.top()) * rows / sheet.height());
                const int c = std::min(columns - 1, (x - sheet.left()) * columns / sheet.width());
                out[std::size_t(r * columns + c)] = true;
            }
    return out;
}

int cell_distance(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int d = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        d += a[i] != b[i];
    return d;
}

// Page `page` (from 1) of the PDF rendered in grey `height` pixels high.
QImage pdf_page(const fs::path& pdf, int page, int height, const fs::path& folder)
{
    const fs::path out = folder / ("page" + std::to_string(page));
    pdf_tools::run("pdftoppm -gray -singlefile -f " + std::to_string(page) + " -l " +
                   std::to_string(page) + " -scale-to-y " + std::to_string(height) +
                   " -scale-to-x -1 " + pdf_tools::quoted(pdf.string()) + " " +
                   pdf_tools::quoted(out.string()));
    return QImage(QString::fromStdString(out.string() + ".pgm"));
}

// The weekly report of week 3: the report date on 24 January, the administration's
// signature choice of the parties' blocks, and the weekly report's parties the supervisor
// and the contractor.
class weekly_road : public admin_road
{
protected:
    text::date report_day() const override { return text::date::from_ymd(2024, 1, 24); }
    void more_properties(tarnok::admin_info& i) const override
    {
        // the weekly report signed by the supervisor and the contractor (4), the
        // statements by the contractor and the client (6)
        i.signers = {4, 6, 6, 6};
    }
    // "Ondertekening" of the report foot: the standard blocks.
    void more_administration(made_administration& m) const override
    {
        m.signature({1, tarnok::standard_signature_text()});
    }
};

// "Weekrapport..." on week 3 (the report date's week), "Afdrukken": the preview shows the
// drawn report; its "PDF" writes the report, whose text holds the week's title, the back
// sheet's caption and the signature blocks.
TEST_F(weekly_road, the_weekly_report_of_week_3_previews_and_writes_its_signature_blocks)
{
    x_screen::settled();
    from_the_preview_menu(4);
    ASSERT_TRUE(program_->window_shown("Afdrukinstellingen", 120000)) << "the dialog opens";
    keep(x_screen::settled(), "week3-dialog");
    EXPECT_TRUE(program_->keyboard_in("Afdrukinstellingen"));
    x_screen::press({"Return"});
    ASSERT_TRUE(program_->window_shown("Afdrukvoorbeeld", 120000)) << "the preview opens";
    const QRect rect =
        x_screen::geometry_of(x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 120000));
    const QImage shown = x_screen::settled();
    keep(shown, "week3-preview");
    EXPECT_GT(page_ink(shown, rect), 200) << "the preview shows a drawn page";
    pdf_from_preview(shown, rect, work_ / "week3.pdf");
    if (HasFatalFailure()) return;
    const fs::path pdf = written_file(work_, "week3.pdf", 120000);
    ASSERT_FALSE(pdf.empty()) << "no PDF written";
    const std::string words = pdf_words(pdf);
    for (const char* t : {"Week 3 (2024-4)", "Weekbedrag", "VOOR AKKOORD NAMENS DE DIRECTIE:",
                          "VOOR AKKOORD NAMENS DE AANNEMER:", "Handtekening uitvoerder"})
        EXPECT_NE(words.find(t), std::string::npos) << t << " in " << words.substr(0, 3000);
    EXPECT_EQ(words.find("OPDRACHTGEVER:"), std::string::npos);

    // The page of "Weekbedrag" in the PDF, reached with the preview's "next" button (the
    // fifth, after the first and the previous page's): the shown sheet changes and has the
    // shape of that page of the PDF, unlike any other page's.
    std::vector<std::string> page_texts;
    for (std::size_t from = 0; from < words.size();) {
        const std::size_t feed = std::min(words.find('\f', from), words.size());
        page_texts.push_back(words.substr(from, feed - from));
        from = feed + 1;
    }
    while (!page_texts.empty() && text::alltrim(page_texts.back()).empty())
        page_texts.pop_back();
    int weekbedrag = 0;
    for (std::size_t p = 0; p < page_texts.size() && !weekbedrag; ++p)
        if (page_texts[p].find("Weekbedrag") != std::string::npos) weekbedrag = int(p) + 1;
    ASSERT_GT(weekbedrag, 1) << "Weekbedrag after the front sheet";
    const QRect sheet = preview_sheet(shown, rect);
    ASSERT_GT(sheet.height(), 200) << "the preview shows a whole sheet";
    const int rows = 48, columns = 12;
    const auto first_shown = written_cells(shown, sheet, rows, columns);
    x_keyboard::focus(x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 120000));
    const auto buttons = screen_judge::ink_runs(shown, rect.top() + 4, rect.top() + 26,
                                                rect.left(), rect.left() + 700, 6);
    ASSERT_GE(buttons.size(), 8u);
    QImage at_weekbedrag = shown;
    for (int p = 1; p < weekbedrag; ++p) {
        x_screen::click(buttons[4].first + 4, rect.top() + 15);
        at_weekbedrag = x_screen::changed_from(at_weekbedrag, sheet, 0.002, 60000);
    }
    keep(at_weekbedrag, "week3-weekbedrag");
    const auto on_screen =
        written_cells(at_weekbedrag, preview_sheet(at_weekbedrag, rect), rows, columns);
    EXPECT_NE(on_screen, first_shown) << "the preview went on from page 1";
    std::vector<int> distance;
    for (int p = 1; p <= int(page_texts.size()); ++p) {
        const QImage page = pdf_page(pdf, p, sheet.height(), work_);
        ASSERT_FALSE(page.isNull()) << "page " << p << " rendered";
        distance.push_back(
            cell_distance(on_screen, written_cells(page, page.rect(), rows, columns)));
    }
    RecordProperty("weekbedrag_cells_apart", ::testing::PrintToString(distance));
    const auto best = std::min_element(distance.begin(), distance.end());
    EXPECT_EQ(int(best - distance.begin()) + 1, weekbedrag)
        << "the shown sheet is the page of Weekbedrag; cells apart per page: "
        << ::testing::PrintToString(distance);
    for (std::size_t p = 0; p < distance.size(); ++p)
        if (int(p) + 1 != weekbedrag) {
            EXPECT_LT(*best, distance[p]) << "page " << p + 1 << " looks as much alike";
        }
    close_preview_and_end();
}

// The preview's sheet, the white area on the grey background, is wider than high.
bool landscape_sheet(const QImage& img, const QRect& window)
{
    const QRect sheet = preview_sheet(img, window);
    return sheet.width() > sheet.height();
}

// "Bestand" › "Afdrukvoorbeeld" › "Verschilanalyse inschrijfprijzen..." goes to the preview
// (printed landscape), and the stored orientation stays portrait: the weekly report after it
// previews an upright sheet.
TEST_F(admin_road, the_variance_analysis_previews_landscape_and_keeps_the_orientation)
{
    x_screen::settled();
    from_the_preview_menu(1);
    ASSERT_TRUE(program_->window_shown("Afdrukinstellingen", 120000)) << "the dialog opens";
    keep(x_screen::settled(), "variance-dialog");
    EXPECT_TRUE(program_->keyboard_in("Afdrukinstellingen"));
    x_screen::press({"Return"});
    ASSERT_TRUE(program_->window_shown("Afdrukvoorbeeld", 120000)) << "the preview opens";
    const unsigned long preview = x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 120000);
    const QImage variance = x_screen::settled();
    keep(variance, "variance-preview");
    EXPECT_TRUE(landscape_sheet(variance, x_screen::geometry_of(preview)))
        << "the variance analysis prints on a landscape sheet";
    EXPECT_GT(page_ink(variance, x_screen::geometry_of(preview)), 200) << "its page is drawn";
    x_keyboard::focus(preview);
    x_screen::press({"Escape"});
    ASSERT_TRUE(eventually(
        [&] { return x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 0) == 0; }, 60000));
    x_keyboard::focus(x_screen::window_of(program_->pid(), "Z&P Tarnok", 120000));
    from_the_preview_menu(4);
    ASSERT_TRUE(program_->window_shown("Afdrukinstellingen", 120000));
    EXPECT_TRUE(program_->keyboard_in("Afdrukinstellingen"));
    x_screen::press({"Return"});
    ASSERT_TRUE(program_->window_shown("Afdrukvoorbeeld", 120000));
    const QImage upright = x_screen::settled();
    keep(upright, "variance-next");
    EXPECT_FALSE(landscape_sheet(upright, x_screen::geometry_of(x_screen::window_of(
                                              program_->pid(), "Afdrukvoorbeeld", 120000))))
        << "the stored orientation is still portrait";
    close_preview_and_end();
}

// "PDF" in the preview of period 2, a period not yet fixed: the file is asked, then
// "Termijn definitief maken"; "Concept" writes the PDF with "(CONCEPT)" beside the heading
// and leaves the period open in the saved administration.
TEST_F(admin_road, a_concept_pdf_of_a_new_period_is_marked_and_fixes_nothing)
{
    x_screen::settled();
    statement_from_the_preview_menu();
    ASSERT_TRUE(program_->window_shown("Afdrukinstellingen", 120000));
    EXPECT_TRUE(program_->keyboard_in("Afdrukinstellingen"));
    x_screen::press({"Return"});
    ASSERT_TRUE(program_->window_shown("Afdrukvoorbeeld", 120000));
    const QRect rect =
        x_screen::geometry_of(x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 120000));
    const QImage shown = x_screen::settled();
    pdf_from_preview(shown, rect, work_ / "termijn.pdf");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(program_->window_shown("Termijn definitief maken", 120000));
    keep(x_screen::settled(), "fix-question");
    EXPECT_TRUE(program_->keyboard_in("Termijn definitief maken"));
    x_screen::press({"Tab"}); // from "Definitief" to "Concept"
    x_screen::press({"space"});

    const fs::path pdf = written_file(work_, "termijn.pdf", 120000);
    const QRect page_area(rect.left(), rect.top() + 45, rect.width(), rect.height() - 60);
    const QImage marked = x_screen::changed_from(shown, page_area, 0.0001);
    keep(marked, "concept-pdf");
    ASSERT_FALSE(pdf.empty()) << "no PDF written";
    EXPECT_GT(screen_judge::changed_share(shown, marked, page_area), 0.0001)
        << "the preview shows the mark too";
    const std::string words = pdf_words(pdf);
    EXPECT_NE(words.find("(CONCEPT)"), std::string::npos) << words.substr(0, 2000);

    x_keyboard::focus(x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 120000));
    x_screen::press({"Escape"});
    EXPECT_TRUE(eventually(
        [&] { return x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 0) == 0; }, 60000));
    EXPECT_EQ(program_->end(), 0);

    // Period 2 is not in the administration on disk.
    const fs::path admi = admi_table_of(document);
    ASSERT_FALSE(admi.empty());
    xbase::session s;
    xbase::table& a = s.open(admi, "admi", {});
    for (a.go_top(); !a.eof(); a.skip())
        EXPECT_NE(text::rtrim(a.get("post").as_string()), "0002");
}

// "Afdrukken" in the preview of period 2, a period not yet fixed: the printer dialog comes
// first, and cancelled it fixes nothing: no question "Termijn definitief maken", and the
// saved administration has no period 2.
TEST_F(admin_road, a_cancelled_printer_dialog_fixes_nothing)
{
    x_screen::settled();
    statement_from_the_preview_menu();
    ASSERT_TRUE(program_->window_shown("Afdrukinstellingen", 120000));
    EXPECT_TRUE(program_->keyboard_in("Afdrukinstellingen"));
    x_screen::press({"Return"});
    ASSERT_TRUE(program_->window_shown("Afdrukvoorbeeld", 120000));
    const QRect rect =
        x_screen::geometry_of(x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 120000));
    const QImage shown = x_screen::settled();
    ASSERT_TRUE(click_preview_button(shown, rect, "Afdrukken"));
    ASSERT_TRUE(eventually([&] { return printer_dialog() != 0; }, 60000))
        << "the printer is asked first";
    keep(x_screen::settled(), "printer-dialog");
    x_keyboard::focus(printer_dialog());
    x_screen::press({"Escape"});
    ASSERT_TRUE(eventually([&] { return printer_dialog() == 0; }, 60000));
    EXPECT_FALSE(program_->window_shown("Termijn definitief maken", 3000))
        << "a cancelled print asks nothing";
    keep(x_screen::settled(), "printer-cancelled");
    close_preview_and_end();

    const fs::path admi = admi_table_of(document);
    ASSERT_FALSE(admi.empty());
    xbase::session s;
    xbase::table& a = s.open(admi, "admi", {});
    for (a.go_top(); !a.eof(); a.skip())
        EXPECT_NE(text::rtrim(a.get("post").as_string()), "0002") << "period 2 was fixed";
}

// "Staat van afrekening..." with "Prognose-afrekenstaat afdrukken" ticked: the preview's
// "Afdrukken" prints it as any report, straight to the printer dialog, and never asks to
// fix it.
TEST_F(admin_road, a_prognosis_final_account_is_never_offered_to_fixing)
{
    x_screen::settled();
    from_the_preview_menu(6);
    ASSERT_TRUE(program_->window_shown("Afdrukinstellingen", 120000));
    const QRect d =
        x_screen::geometry_of(x_screen::window_of(program_->pid(), "Afdrukinstellingen", 120000));
    const QImage before = x_screen::settled();
    x_screen::click(d.left() + 29, d.top() + 240); // "Prognose-afrekenstaat afdrukken"
    const QImage ticked = x_screen::settled();
    keep(ticked, "prognosis-dialog");
    ASSERT_GT(
        screen_judge::changed_share(before, ticked, QRect(d.left() + 20, d.top() + 230, 20, 20)),
        0.01)
        << "the box is ticked (dialog at " << d.x() << "," << d.y() << ")";
    x_screen::press({"Return"});
    ASSERT_TRUE(program_->window_shown("Afdrukvoorbeeld", 120000)) << "the prognosis is previewed";
    const QRect rect =
        x_screen::geometry_of(x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 120000));
    const QImage shown = x_screen::settled();
    keep(shown, "prognosis-preview");
    ASSERT_TRUE(click_preview_button(shown, rect, "Afdrukken"));
    ASSERT_TRUE(eventually([&] { return printer_dialog() != 0; }, 60000));
    x_keyboard::focus(printer_dialog());
    x_screen::press({"Return"}); // printed to the dialog's file
    ASSERT_TRUE(eventually([&] { return printer_dialog() == 0; }, 60000));
    EXPECT_FALSE(program_->window_shown("Staat van afrekening definitief maken", 3000))
        << "a prognosis is never offered to fixing";
    keep(x_screen::settled(), "prognosis-printed");
    close_preview_and_end();
}

// With VISI exchange on in the INI and the clipboard service's address set, the preview of
// period 2 offers "Visi": the shared log-in asked, a password holding "|" logs in, the
// statement goes to the clipboard with its PDF; the second upload proposes the name that
// worked, sends the same PDF and the address the service answers is opened by the desktop
// (a recording "xdg-open"); a wrong password is refused with the Part's text.
TEST_F(admin_road, the_previewed_statement_goes_to_the_visi_clipboard_with_its_pdf)
{
    const std::string address = "https://visi.test/klembord?id=7";
    visi_test::statement_clipboard service("ge|heim", "OK, geplaatst\n" + address);
    EXPECT_EQ(program_->end(), 0);
    // The desktop's opener on the program's path records what it is asked to open.
    const recording_opener opener(root_);
    // VISI on, the service's address, and a settings folder of the test's own: the name
    // that worked is kept there, not in the program folder's table.
    const fs::path ini = root_ / "run" / "tarnok.ini", settings = root_ / "run" / "settings";
    new_settings_table(settings);
    std::string text;
    {
        std::ifstream in(ini);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    text.replace(text.find("[zoekpaden]\n"), 12,
                 "[zoekpaden]\ndefault=" + settings.string() + "\n");
    std::ofstream(ini) << text << "[admi]\nvisi=1\nvisiurl=" << service.url("/wsdl") << "\n";
    start();
    x_screen::settled();
    statement_from_the_preview_menu();
    ASSERT_TRUE(program_->window_shown("Afdrukinstellingen", 120000));
    EXPECT_TRUE(program_->keyboard_in("Afdrukinstellingen"));
    x_screen::press({"Return"});
    ASSERT_TRUE(program_->window_shown("Afdrukvoorbeeld", 120000));
    const unsigned long preview = x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 120000);
    const QRect rect = x_screen::geometry_of(preview);
    const QImage shown = x_screen::settled_when(
        [&](const QImage& s) { return bool(toolbar_button(s, rect, "kelm_visi.bmp")); }, 60000);
    keep(shown, "visi-preview");
    const std::optional<QPoint> visi_button = toolbar_button(shown, rect, "kelm_visi.bmp");
    ASSERT_TRUE(visi_button) << "\"Visi\" is shown";
    const QPoint visi = *visi_button;

    // One upload: "Visi", the log-in answered with `name` (typed when asked) and `password`.
    auto upload = [&](const char* name, const char* password) {
        x_screen::click(visi.x(), visi.y());
        ASSERT_TRUE(program_->window_shown("Inloggen Visi", 120000)) << "the log-in is asked";
        keep(x_screen::settled(), "visi-login");
        x_keyboard::focus(x_screen::window_of(program_->pid(), "Inloggen Visi", 120000));
        ASSERT_TRUE(program_->keyboard_in("Inloggen Visi")) << "the log-in has no keyboard";
        if (*name) {
            x_keyboard::type(name);
            x_screen::press({"Tab"});
            QThread::msleep(400); // the box selects its text once focused
        }
        // Key by key, the bar by its keysym.
        for (const QChar c : QString(password)) {
            x_screen::press({c == '|' ? QString("bar") : QString(c)});
            QThread::msleep(60);
        }
        keep(x_screen::settled(), "visi-typed");
        x_screen::press({"Return"});
    };
    upload("jan", "ge|heim");
    ASSERT_TRUE(x_keyboard::wait_until([&] { return service.posts().size() == 1; }, 60000))
        << service.log().substr(0, 400);
    ASSERT_TRUE(program_->window_shown("Termijnstaat", 120000)) << "the placed message is shown";
    keep(x_screen::settled(), "visi-placed");
    EXPECT_TRUE(program_->keyboard_in("Termijnstaat"));
    x_screen::press({"Return"});
    ASSERT_TRUE(gone(program_->pid(), "Termijnstaat")) << "the placed message stays";

    upload("", "ge|heim"); // the name that worked is proposed
    ASSERT_TRUE(x_keyboard::wait_until([&] { return service.posts().size() == 2; }, 60000))
        << service.log().substr(0, 400);
    EXPECT_TRUE(x_keyboard::wait_until([&] { return opener.first() == address; }, 120000))
        << "the answered address is opened by the desktop";
    EXPECT_FALSE(program_->window_shown("Termijnstaat", 1000)) << "an address shows no box";

    upload("", "fout");
    EXPECT_TRUE(program_->window_shown("Visi", 120000)) << "\"Het aanmelden is niet gelukt.\"";
    keep(x_screen::settled(), "visi-refused");
    EXPECT_TRUE(program_->keyboard_in("Visi"));
    x_screen::press({"Return"});
    EXPECT_TRUE(gone(program_->pid(), "Visi")) << "the refusal stays";

    const std::string log = service.log();
    EXPECT_NE(log.find("AuthenticateUser jan ok"), std::string::npos) << log.substr(0, 400);
    EXPECT_NE(log.find("AuthenticateUser jan refused"), std::string::npos)
        << "the second and third log-in proposed \"jan\"";
    const auto posts = service.posts();
    ASSERT_EQ(posts.size(), 2u) << "the refused log-in posts nothing";
    EXPECT_EQ(posts[0], posts[1]) << "both uploads send the same PDF";
    ASSERT_EQ(posts[0].rfind("jan raveRovoduda 1 ", 0), 0u) << posts[0].substr(0, 80);
    const QByteArray pdf = QByteArray::fromBase64(QByteArray::fromStdString(posts[0].substr(19)),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(pdf.startsWith("%PDF")) << pdf.left(40).toStdString();
    const fs::path file = work_ / "klembord.pdf";
    std::ofstream(file, std::ios::binary).write(pdf.constData(), pdf.size());
    const auto info = pdf_tools::info(file.string());
    EXPECT_GE(std::atoi(info.count("Pages") ? info.at("Pages").c_str() : "0"), 1);
    const std::string words =
        pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(file.string()) + " -");
    EXPECT_NE(words.find("Termijn 2"), std::string::npos) << words.substr(0, 1500);

    close_preview_and_end();
    // The name is kept as the user's setting; the password nowhere.
    std::vector<std::string> kept;
    xbase::session s;
    xbase::table& t = s.open(settings / "settings.dbf", "settings", {});
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string value = text::rtrim(t.get("waardekort").as_string()) +
                                  text::rtrim(t.get("waardelang").as_string());
        if (text::lower(text::rtrim(t.get("key").as_string())) == "visiinlognaam")
            kept.push_back(value);
        EXPECT_EQ(value.find("heim"), std::string::npos) << "a password in the settings";
    }
    EXPECT_EQ(kept, std::vector<std::string>{"jan"});
}

// The administration with an hours-registration project code offers the post-calculations:
// "Nacalculatie 2..." shows its page on the default period and goes to the preview.
// The properties' hours-registration project code.
class postcalc_road : public admin_road
{
protected:
    void more_properties(tarnok::admin_info& i) const override { i.project = "P26"; }
};

TEST_F(postcalc_road, the_second_post_calculation_opens_on_its_page_and_previews)
{
    x_screen::settled();
    from_the_preview_menu(15);
    ASSERT_TRUE(program_->window_shown("Afdrukinstellingen", 120000)) << "the dialog opens";
    const unsigned long dialog =
        x_screen::window_of(program_->pid(), "Afdrukinstellingen", 120000);
    const QImage shown = x_screen::settled();
    keep(shown, "postcalc-dialog");
    EXPECT_GT(page_ink(shown, x_screen::geometry_of(dialog)), 200)
        << "the page Nacalculatie shows its choices";
    x_screen::press({"Return"});
    ASSERT_TRUE(program_->window_shown("Afdrukvoorbeeld", 120000)) << "the preview opens";
    keep(x_screen::settled(), "postcalc-preview");
    close_preview_and_end();
    // The work table the dialog filled, in the user's temp folder: every tariff of the
    // estimate has its row.
    long rows = -1;
    for (const auto& e : fs::recursive_directory_iterator(root_))
        if (e.path().filename().string().starts_with("ukraw") && e.path().extension() == ".dbf") {
            xbase::session s;
            rows = s.open(e.path(), "ukraw", {}).reccount();
        }
    EXPECT_GT(rows, 0);
}

// "Nacalculatie 2..." offers the first period not yet fixed: the second after one, the
// fourth after three.
class postcalc_periods_road : public postcalc_road, public ::testing::WithParamInterface<int>
{
protected:
    int fixed_periods() const override { return GetParam(); }
};

TEST_P(postcalc_periods_road, the_second_post_calculation_offers_the_first_open_period)
{
    const QImage before = x_screen::settled();
    from_the_preview_menu(15);
    ASSERT_TRUE(program_->keyboard_in("Afdrukinstellingen")) << "the dialog opens";
    const unsigned long window =
        x_screen::window_of(program_->pid(), "Afdrukinstellingen", 120000);
    const QRect dialog = x_screen::geometry_of(window);
    const QImage shown = x_screen::drawn_over(before, window, 60000);
    keep(shown, "postcalc-periods");
    // The list "Termijn:" on the page "Nacalculatie": the period's number and its dates.
    const QRect list(dialog.left() + 120, dialog.top() + 40, 240, 35);
    auto start_of = [](int n) {
        return QDate(2024, 1, 8).addDays(28 * (n - 1)).toString("dd-MM-yyyy");
    };
    const int offered = GetParam() + 1;
    EXPECT_TRUE(shows(shown, list, label_ink(start_of(offered), root_))) << "period " << offered;
    EXPECT_FALSE(shows(shown, list, label_ink(start_of(1), root_)));
    x_screen::press({"Escape"});
    EXPECT_TRUE(eventually(
        [&] { return x_screen::window_of(program_->pid(), "Afdrukinstellingen", 0) == 0; },
        60000));
    EXPECT_EQ(program_->end(), 0);
}

INSTANTIATE_TEST_SUITE_P(fixed, postcalc_periods_road, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 1 ? std::string("one") : std::string("three");
                         });

// The stored page options of family "algemeen" in the settings table `table`: key to value
// (the short and the long part joined), of the user `user`.
std::map<std::string, std::string> stored_options(const fs::path& table, const std::string& user)
{
    std::map<std::string, std::string> out;
    xbase::session s;
    xbase::table& t = s.open(table, "settings", {});
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("username").as_string()) == user &&
            text::lower(text::rtrim(t.get("group").as_string())) == "algemeen")
            out[text::rtrim(t.get("key").as_string())] =
                text::rtrim(t.get("waardekort").as_string()) +
                text::rtrim(t.get("waardelang").as_string());
    return out;
}

// The customer mode of the firm Pelgrun: a user with a logo of their own, the document's
// hours-registration project that of the sample registration (supplier "LEV001"), and the
// program on a data folder and settings table of the test's own.
class voucher_road : public admin_road
{
protected:
    void more_properties(tarnok::admin_info& i) const override { i.project = "P2026001"; }
    void prepare(const fs::path& document) override
    {
        const fs::path root = document.parent_path().parent_path().parent_path();
        const fs::path run = root / "run", settings = root / "settings";
        fs::create_directories(run);
        copy_sample_folders(run / "data", settings);
        std::ofstream(run / "tarnok.ini")
            << "[zoekpaden]\ndata=" << (run / "data").string() << "\ndefault=" << settings.string()
            << "\n[module]\npelgrun=1\n";
        table = settings / "settings.dbf";
        own_logo = root / "logo" / "eigen logo.bmp";
        fs::create_directories(own_logo.parent_path());
        QImage logo(120, 40, QImage::Format_RGB32);
        logo.fill(QColor(0, 90, 160));
        ASSERT_TRUE(logo.save(QString::fromStdString(own_logo.string()), "BMP"));
        const char* login = std::getenv("USER");
        user = std::string("ZPT") + (login && *login ? login : "root");
        // Stored by the program's settings store, as the print options store them.
        xbase::session s;
        tarnok::default_store_options where;
        where.start_folder = run;
        where.zoekpaden_default = settings;
        tarnok::default_store store(s, where);
        for (const auto& [key, value] :
             {std::pair<std::string, std::string>{"LogoBestandnaam", own_logo.string()},
              {"PrintLogo", "1.0000"}})
            ASSERT_TRUE(store.setkey(user, "algemeen", key, xbase::value(value)))
                << store.errmessage();
    }
    fs::path table, own_logo;
    std::string user;
};

// "Nacalculatie 2..." with a supplier chosen prints the supplier's voucher under its
// letterhead; "Afdrukinstellingen" in its preview, the supplier let go and "Afdrukken"
// again: the user's logo is what the settings table keeps, the voucher's never.
TEST_F(voucher_road, the_voucher_leaves_the_users_logo_stored)
{
    ASSERT_EQ(stored_options(table, user)["LogoBestandnaam"], own_logo.string());
    x_screen::settled();
    from_the_preview_menu(15);
    ASSERT_TRUE(program_->window_shown("Afdrukinstellingen", 120000)) << "the dialog opens";
    const unsigned long dialog =
        x_screen::window_of(program_->pid(), "Afdrukinstellingen", 120000);
    const QRect at = x_screen::geometry_of(dialog);
    const QImage before_choice = x_screen::settled();
    keep(before_choice, "voucher-dialog");
    // The supplier list's first supplier, "LEV001", which ticks the choice beside it.
    const QPoint suppliers(at.x() + 435, at.y() + 269), only(at.x() + 31, at.y() + 269);
    EXPECT_TRUE(x_screen::picked_from_list([&] { x_screen::click(suppliers.x(), suppliers.y()); },
                                           {"Home", "Return"}))
        << "the supplier list did not open and close";
    const QImage chosen =
        x_screen::changed_from(before_choice, QRect(only.x() - 8, only.y() - 8, 16, 16), 0.05);
    keep(chosen, "voucher-chosen");
    EXPECT_GT(screen_judge::changed_share(before_choice, chosen,
                                          QRect(only.x() - 8, only.y() - 8, 16, 16)),
              0.05)
        << "choosing the supplier did not tick its box";
    x_screen::press({"Return"}); // "Afdrukken"
    ASSERT_TRUE(program_->window_shown("Afdrukvoorbeeld", 120000)) << "the preview opens";
    unsigned long preview = x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 120000);
    QRect shown_at = x_screen::geometry_of(preview);
    const QImage voucher = x_screen::settled();
    keep(voucher, "voucher-preview");
    // Saved as PDF: the voucher's letterhead with the supplier, and no page numbers.
    pdf_from_preview(voucher, shown_at, work_ / "bon.pdf");
    const fs::path bon = written_file(work_, "bon.pdf", 120000);
    ASSERT_FALSE(bon.empty()) << "no PDF written";
    const std::string bon_text =
        pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(bon.string()) + " -");
    EXPECT_NE(bon_text.find("Bon voor Facturering"), std::string::npos) << bon_text;
    EXPECT_EQ(bon_text.find("Bladnr."), std::string::npos) << bon_text;

    // Its second button, "Afdrukinstellingen", back to the dialog; the supplier let go.
    const auto buttons = ink_runs(voucher, shown_at.top() + 4, shown_at.top() + 26,
                                  shown_at.left(), shown_at.left() + 700, 6);
    ASSERT_GE(buttons.size(), 8u);
    x_screen::click(buttons[1].first + 4, shown_at.top() + 15);
    ASSERT_TRUE(eventually(
        [&] { return x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 0) == 0; }, 60000));
    ASSERT_TRUE(program_->window_shown("Afdrukinstellingen", 120000)) << "the dialog is back";
    keep(x_screen::settled(), "voucher-again");
    x_screen::click(only.x(), only.y());
    keep(x_screen::settled(), "voucher-let-go");
    x_screen::press({"Return"}); // "Afdrukken"
    ASSERT_TRUE(program_->window_shown("Afdrukvoorbeeld", 120000)) << "the second preview opens";
    const QImage own = x_screen::settled();
    keep(own, "voucher-own");
    // The user's logo, a block of its colour (about 57 by 19 pixels), heads the sheet of
    // the second print: below the toolbar, in the upper left of the window.
    preview = x_screen::window_of(program_->pid(), "Afdrukvoorbeeld", 120000);
    shown_at = x_screen::geometry_of(preview);
    const QRect upper_left(shown_at.left(), shown_at.top() + 45, shown_at.width() / 2, 120);
    EXPECT_GT(ink_share(own, upper_left, QColor(0, 90, 160)), 0.008)
        << "the second print does not show the user's logo";
    close_preview_and_end();
    const std::map<std::string, std::string> stored = stored_options(table, user);
    EXPECT_EQ(stored.at("LogoBestandnaam"), own_logo.string());
    EXPECT_EQ(text::val(stored.at("PrintLogo")), 1);
}

} // namespace

namespace {

// The same document with the work administration on: the report window shows the week's
// work report in its grid.
class work_report_road : public admin_road
{
protected:
    void more_properties(tarnok::admin_info& i) const override { i.werkadministratie = true; }
};

// The work-report rows of a saved document: "yyyymmdd type name quantity price".
std::vector<std::string> work_report_rows(const fs::path& document)
{
    std::vector<std::string> out;
    const fs::path wrap = companion_of(document, "wrap.bwk");
    if (wrap.empty()) return {"(no wrap.bwk)"};
    xbase::session s;
    xbase::table& w = s.open(wrap, "wrap", {});
    for (w.go_top(); !w.eof(); w.skip())
        out.push_back(w.get("datum").as_date().dtos() + " " +
                      text::rtrim(w.get("type").as_string()) + " " +
                      text::rtrim(w.get("naam").as_string()) + " " +
                      text::str(w.get("hoeveelhd").as_number(), 4, 1) + " " +
                      text::str(w.get("prijs").as_number(), 6, 2) + " " +
                      text::rtrim(w.get("omschrijf").as_string()));
    return out;
}

// The words of the first line of the PDF's `words` after `from` that begins with `first`,
// split at blanks; empty when there is none.
std::vector<std::string> line_words(const std::string& words, std::size_t from,
                                    const std::string& first)
{
    const std::size_t at = words.find("\n" + first, from);
    if (at == std::string::npos) return {};
    std::istringstream in(words.substr(at + 1, words.find('\n', at + 1) - at - 1));
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// In week 6 (12 February 2024) a person gets eight hours Monday to Friday in the grid, a
// price of 12,50, and Monday an explanation typed in two goes, the second at its start; the
// next week shows no one, back in week 6 the hours show again, and after OK and a save
// wrap.bwk holds the week's seven rows of the person and Monday's text as typed. Started
// again on the saved document, "Weekrapport..." of week 6 prints the person's hours and
// costs under "PERSONEEL" and the costs in the summary.
TEST_F(work_report_road, hours_typed_in_week_6_come_back_from_week_7_and_are_saved)
{
    const unsigned long w = report_window();
    ASSERT_NE(w, 0u) << "Ctrl+Insert opened no report window";
    // As wide as the screen allows, so that the whole grid shows.
    x_screen::run("xdotool", {"windowsize", QString::number(w), "1000", "560"});
    x_screen::run("xdotool", {"windowmove", QString::number(w), "10", "40"});
    x_screen::settled();
    const QRect g = x_screen::geometry_of(w);
    // It opens on today, the last week of the list.
    EXPECT_EQ(x_screen::box_text(QPoint(g.x() + 90, g.y() + 22)),
              QDate::currentDate().toString("dd-MM-yyyy").toStdString());
    x_screen::type_into(QPoint(g.x() + 90, g.y() + 22), "12022024");
    x_screen::settled();

    // The grid's rows are 18 high under the first title; column 1 holds the fold image,
    // the day columns Monday to Sunday are 60 wide.
    const int fold_x = g.x() + 27, first_title = g.y() + 78;
    const auto day_x = [&](int day) { return g.x() + 373 + 60 * day; };
    const int personnel = first_title + 18, person = personnel + 36;
    const QRect person_row(g.x() + 45, person - 8, day_x(4) + 28 - (g.x() + 45), 16);
    const QRect mondays(day_x(0) - 28, person - 8, 5 * 60, 16);
    const auto open_personnel = [&] {
        x_screen::click(fold_x, personnel);
        return x_screen::settled();
    };
    const QImage empty = open_personnel();
    keep(empty, "wrap-week6-personnel");
    x_screen::click(g.x() + 56, g.y() + 505); // Toevoegen
    x_screen::settled();
    x_screen::type("Pietersen");
    x_screen::click(day_x(0), person);
    x_screen::type("8\t8\t8\t8\t8");
    x_screen::press({"Return"});
    x_screen::settled();
    x_screen::click(day_x(7), person); // "Prijs"
    x_screen::type("12,5");
    x_screen::press({"Return"});
    x_screen::settled();
    // Folded and opened again, so that the fold image is the active cell as below.
    x_screen::click(fold_x, personnel);
    const QImage typed = open_personnel();
    keep(typed, "wrap-week6-typed");
    EXPECT_GT(screen_judge::changed_share(empty, typed, mondays), 0.02)
        << "the hours typed do not show";

    // Monday's explanation, typed in the grid, grows its row; typed again at its start it
    // grows once more, and the text lands where the caret was.
    x_screen::click(fold_x, first_title);
    const QImage days = x_screen::settled();
    const int monday = first_title + 36;
    const QRect later_days(g.x() + 45, monday + 12, 100, 5 * 18);
    x_screen::click(day_x(2), monday);
    std::string rain, wind;
    for (int i = 0; i < 18; ++i)
        rain += "regen ";
    for (int i = 0; i < 18; ++i)
        wind += "wind ";
    x_screen::type(QString::fromStdString(rain));
    x_screen::press({"Home"});
    x_screen::type(QString::fromStdString(wind));
    x_screen::press({"Return"});
    const QImage explained = x_screen::changed_from(days, later_days, 0.02);
    keep(explained, "wrap-week6-explained");
    EXPECT_GT(screen_judge::changed_share(days, explained, later_days), 0.02)
        << "Monday's row did not grow: the days after it stayed in place";

    x_screen::click(g.x() + 508, g.y() + 22); // the next week
    x_screen::settled();
    const QImage next = open_personnel();
    keep(next, "wrap-week7");
    EXPECT_GT(screen_judge::changed_share(typed, next, mondays), 0.02)
        << "week 7 shows the person of week 6";

    x_screen::click(g.x() + 402, g.y() + 22); // back to week 6
    x_screen::settled();
    const QImage back = open_personnel();
    keep(back, "wrap-week6-again");
    EXPECT_LT(screen_judge::changed_share(typed, back, person_row), 0.01)
        << "week 6 does not show the hours again";

    EXPECT_TRUE(report_ok(g)) << "OK left the window open";
    EXPECT_EQ(program_->end(), 0);
    EXPECT_EQ(work_report_rows(document),
              (std::vector<std::string>{
                  "20240212 WD   0.0   0.00 " + text::rtrim(wind + rain),
                  "20240212 PE Pietersen  8.0  12.50 ", "20240213 PE Pietersen  8.0  12.50 ",
                  "20240214 PE Pietersen  8.0  12.50 ", "20240215 PE Pietersen  8.0  12.50 ",
                  "20240216 PE Pietersen  8.0  12.50 ", "20240217 PE Pietersen  0.0  12.50 ",
                  "20240218 PE Pietersen  0.0  12.50 "}));

    // A fresh start has not opened the report window: the weekly report reads wrap.bwk
    // through the window's administration. It offers week 6, the report date's.
    start();
    if (HasFatalFailure()) return;
    const std::string words = preview_pdf_words(
        *program_, x_screen::window_of(program_->pid(), "Z&P Tarnok", 120000), 4, work_,
        "weekrapport.pdf", [](const QImage& shown, const std::string& what) {
            keep(shown, ("wrap-" + what).c_str());
        });
    const std::string shown = words.substr(0, 4000);
    for (const char* t : {"Week 6 (2024-7)", "Van 12-02-2024 t/m 18-02-2024"})
        EXPECT_NE(words.find(t), std::string::npos) << t << " in " << shown;
    using line = std::vector<std::string>;
    const std::size_t staff = words.find("PERSONEEL");
    ASSERT_NE(staff, std::string::npos) << shown;
    // Before the week, Monday to Friday, this week, up to it; the price and the costs.
    EXPECT_EQ(line_words(words, staff, "Pietersen"),
              (line{"Pietersen", "0,00", "8,00", "8,00", "8,00", "8,00", "8,00", "40,00", "40,00",
                    "12,500", "500,00", "500,00"}))
        << shown;
    EXPECT_EQ(line_words(words, staff, "Totaal"), (line{"Totaal", "500,00", "500,00"}));
    const std::size_t summary = words.find("RESUME", staff);
    ASSERT_NE(summary, std::string::npos) << shown;
    EXPECT_EQ(line_words(words, summary, "Kosten personeel"),
              (line{"Kosten", "personeel", "500,00", "500,00"}));
    EXPECT_EQ(line_words(words, summary, "Totaal"), (line{"Totaal", "500,00", "500,00"}));
    EXPECT_EQ(program_->end(), 0);
}

} // namespace

namespace {

// The sample made an administration as a new user makes it: "Beeld" › "Administratie"
// with the tender prices not taken over, the properties' start of the work and
// "definitief", OK; a day's report opened with Ctrl+Insert on 12 February 2024, the sixth
// week of the work, and 25 typed for the first item in the weekly view's "Verwerkt op dag".
TEST(admin_dialogs_road,
     a_day_booked_through_the_dialogs_prints_in_the_item_book_and_weekly_report)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work";
    sample_document_in(work);
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    p.menu_item(2, 2); // "Beeld" › "Administratie"
    ASSERT_TRUE(p.window_shown("Administratie", 120000)) << "no take-over question";
    EXPECT_TRUE(p.keyboard_in("Administratie"));
    x_screen::press({"Tab"});
    x_screen::press({"space"}); // "Nee"
    const unsigned long props = x_screen::window_of(p.pid(), properties_title, 120000);
    ASSERT_NE(props, 0u) << "no properties";
    const QRect g = x_screen::geometry_of(props);
    keep(x_screen::settled(), "dialogs-properties");
    // The fields from the dialog's top left: it shows at (164, 0) on the road's screen.
    const int dx = g.x() - 165, dy = g.y();
    x_screen::type_into(QPoint(dx + 560, dy + 140), "10012024"); // "Datum aanvang werk:"
    x_screen::type_into(QPoint(dx + 560, dy + 326), "P26");      // "Project:"
    keep(x_screen::settled(), "dialogs-typed");
    ASSERT_TRUE(
        x_screen::picked_from_list([&] { x_screen::click(dx + 360, dy + 196); }, // "Versie:"
                                   {"Down", "Return"}))
        << "the version list did not open and close";
    keep(x_screen::settled(), "dialogs-definitive");
    x_screen::click(dx + 702, dy + 558); // OK
    ASSERT_TRUE(
        eventually([&] { return !x_screen::window_of(p.pid(), properties_title, 0); }, 60000))
        << "OK left the properties open";
    ASSERT_TRUE(book_day_report(p, "12022024", [](const QImage& shown) {
        keep(shown, "dialogs-report-day");
    })) << "no day report through Ctrl+Insert";
    keep(x_screen::settled(), "dialogs-weekly");
    // The weekly view shows the first item, 010010, on its line at y 509; its day's cell is
    // the last column's, which a definitive administration lets the user type into.
    const QRect day_cell(900, 500, 120, 18);
    const QImage weekly = x_screen::settled();
    x_screen::click(985, 509);
    x_screen::type("25");
    x_screen::press({"Return"});
    keep(x_screen::changed_from(weekly, day_cell, 0.002, 60000), "dialogs-booked");

    const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
    // "Nacalculatie 2..." with no period fixed offers the first, from the start of the work.
    x_keyboard::focus(main);
    print_preview_entry(15);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen", 120000)) << "the post-calculation dialog";
    {
        const QRect d =
            x_screen::geometry_of(x_screen::window_of(p.pid(), "Afdrukinstellingen", 120000));
        const QRect list(d.left() + 120, d.top() + 40, 240, 35);
        const QImage shown = x_screen::settled_when(
            [&](const QImage& s) { return shows(s, list, label_ink("08-01-2024", root)); }, 60000);
        keep(shown, "dialogs-postcalc");
        // Period 1 runs from the Monday of the start's week; period 2 would be 05-02-2024.
        EXPECT_TRUE(shows(shown, list, label_ink("08-01-2024", root))) << "period 1 offered";
        EXPECT_FALSE(shows(shown, list, label_ink("05-02-2024", root)));
        x_screen::press({"Escape"});
        EXPECT_TRUE(eventually(
            [&] { return x_screen::window_of(p.pid(), "Afdrukinstellingen", 0) == 0; }, 60000));
    }
    // A report of the print menu's preview through its dialog to the preview's "PDF": its words.
    // `dialog` judges the dialog's screen and place first.
    const auto words_of =
        [&](int item, const std::string& name,
            const std::function<void(const QImage&, const QRect&)>& dialog = {}) {
            return preview_pdf_words(p, main, item, work, name + ".pdf",
                                     [&](const QImage& shown, const std::string& what) {
                                         keep(shown, ("dialogs-" + name + "-" + what).c_str());
                                         if (what == "dialog" && dialog)
                                             dialog(shown,
                                                    x_screen::geometry_of(x_screen::window_of(
                                                        p.pid(), "Afdrukinstellingen", 120000)));
                                     });
        };
    // The line of `words` whose first word is `number`.
    const auto line_of = [](const std::string& words, const std::string& number) {
        std::istringstream in(words);
        for (std::string line, first; std::getline(in, line);)
            if (std::istringstream(line) >> first && first == number) return line;
        return "(no line " + number + ")";
    };
    // The item book: the item with the week of its day and the quantity booked; the tail
    // items' heading by its title.
    const std::string book = words_of(10, "postenboek");
    for (const char* t : {"Postenboek", "010010 Ontgraven", "12-02-2024 - 6", "25,00"})
        EXPECT_NE(book.find(t), std::string::npos) << t << " in " << book.substr(0, 3000);
    EXPECT_NE(line_of(book, "9").find("STAARTPOSTEN"), std::string::npos) << line_of(book, "9");
    // The weekly report of the report date's week: the item's quantity in week 6 and to it.
    // Its dialog chose that week, and the day of the report date in the list of the days
    // with entries.
    const std::string week = words_of(4, "weekrapport", [&](const QImage& shown, const QRect& d) {
        EXPECT_TRUE(shows(shown, week_box(d), label_ink("6", root))) << "week 6 chosen";
        EXPECT_TRUE(shows(shown, day_box(d), label_ink("12-02-2024", root))) << "its day chosen";
    });
    EXPECT_NE(line_of(week, "9").find("STAARTPOSTEN"), std::string::npos) << line_of(week, "9");
    for (const char* t : {"Week 6 (2024-7)", "Van 12-02-2024 t/m 18-02-2024", "WEEK 6",
                          "Verwerkt van de besteksposten"})
        EXPECT_NE(week.find(t), std::string::npos) << t << " in " << week.substr(0, 4000);
    const std::size_t item = week.find("010010 Ontgraven");
    ASSERT_NE(item, std::string::npos) << week.substr(0, 4000);
    const std::string line = week.substr(item, week.find('\n', item) - item);
    EXPECT_NE(line.find("25,00"), std::string::npos) << line;
    EXPECT_EQ(p.end(), 0);
}

} // namespace
