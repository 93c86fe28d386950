// The print copy and the mail of a real document window: the rows a report reads under
// `zp` (and `admi`), the current row after the index rebuild, and for every kind of mail
// the attachments and subject the mail program gets, with no file left in the temp folder.

#include "../grid/exchange_document.h"
#include "command_window_fixture.h"
#include "contract_variation.h"
#include "fixed_period.h"
#include "mail_program.h"
#include "properties_choice.h"

#include "admin/forms/frmInfoAdmi.h"

#include "document/document_table.h"
#include "document/row_plain_text.h"
#include "menus/kelm.h"
#include "platform/ui/scripted_prompter.h"
#include "print/dialog/forms/frmafdrukraw.h"
#include "program/parts/print_dialog.h"
#include "rawexchange/forms/frmzsx.h"
#include "tests/platform/printsurface/pdf_tools.h"
#include "tests/when_shown.h"
#include "window/selection/line_selection.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

namespace {

using namespace window_test;

class frmbestek_send : public command_window_test
{
protected:
    std::set<std::string> temp_listing() const
    {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(temp_))
            if (e.path().extension() != ".bmp") out.insert(e.path().filename().string());
        return out;
    }
    static std::string row_of(const xbase::table& t)
    {
        return text::alltrim(t.get("bestekdeel").as_string()) + " " +
               text::alltrim(t.get("indicatief").as_string()) + " " +
               tarnok::document::row_plain_text(t);
    }
    // The live row of part 23 under that key; 0 without one.
    static long recno_of_live(xbase::table& t, const std::string& key)
    {
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
                text::rtrim(t.get("indicatief").as_string()) == key)
                return t.recno();
        return 0;
    }
    static std::vector<std::string> names(const std::vector<std::string>& paths)
    {
        std::vector<std::string> out;
        for (const auto& p : paths)
            out.push_back(fs::path(p).filename().string());
        return out;
    }
    // The window switched into the administration; the properties the switch opens get
    // `start` typed as the start of work and `weeks` chosen as a billing period's weeks, OK.
    void into_administration_from(tarnok::frmbestek& w, const char* start, int weeks)
    {
        answer_properties_ = [start, weeks](QDialog& d) {
            auto& f = dynamic_cast<tarnok::frmInfoAdmi&>(d);
            f.txtDaanvang->setText(start);
            f.cboNwktermijn->setCurrentIndex(weeks - 1);
            f.cmdOK->click();
            if (f.isVisible()) static_cast<QDialog&>(f).reject();
        };
        const bool asked = into_administration(w);
        answer_properties_ = {};
        ASSERT_TRUE(asked);
        ASSERT_EQ(w.window_locals().fold_mode, "ADMI");
        ASSERT_EQ(w.window_locals().admi_wekenpertermijn, weeks);
        ASSERT_EQ(w.window_locals().admi_startdatum, text::date::from_dmy(start));
    }
    // Main item 010020 inserted through the content: the administration's view shows
    // main items only, and the fixture's 010001 and 010002 are sub-items.
    static void main_item(tarnok::bestek_content& c, xbase::table&)
    {
        EXPECT_TRUE(c.insertbestekspost("010020", "711010", {}));
    }
};

TEST_F(frmbestek_send, the_print_copy_holds_the_printed_rows_and_the_row_comes_back_by_key)
{
    tarnok::frmbestek& w = open_document(
        [](xbase::table& t) {
            // Rows as a bestek of an older version holds them, their text in `tekst` alone
            // (laid by hand: today's writers fill `tekstrtf` in a bestek): a bare fill-in
            // mark, which no print shows, and a fill-in with its words.
            for (const auto& [line, words] :
                 std::vector<std::pair<double, const char*>>{{3, "{"}, {4, "{meer}"}}) {
                t.append_blank();
                t.set("bestekdeel", xbase::value(std::string("23")));
                t.set("indicatief", xbase::value(std::string("01000100")));
                t.set("regelnr", xbase::value(line));
                t.set("hoofdcode", xbase::value(std::string("711010")));
                t.set("tekst", xbase::value(std::string(words)));
            }
        },
        main_item, new_bestek_template, {});
    // The catalogue's instructions, which their view shows, are no part of a print.
    w.mychangeview("Aanwijzingen CROW");
    ASSERT_GT(recno_of(w, "23", "01000100", 2.01), 0) << "the item's instruction";
    // A contract variation, added in the administration, is no part of the bestek's print.
    tarnok::locals& l = w.window_locals();
    into_administration(w);
    go_row(w, "23", "01002000", 1);
    add_variation(w, *app_->global, "010010");
    ASSERT_GT(recno_of(w, "23", "01001000", 1), 0) << "the variation's rows";
    w.mychangefoldmode("BSTK");
    xbase::table& t = table(w);
    // Item 010002 deleted in the window.
    go_row(w, "23", "01000200", 0);
    w.selection().myselect(t, l, {}, false, false);
    w.copy("del");
    ASSERT_EQ(recno_of_live(t, "01000200"), 0) << "the item is deleted";
    const long count = t.reccount();
    go_row(w, "23", "01000100", 1);
    const std::string key = t.key_bytes(tarnok::document::tag_zp1);

    std::vector<std::string> printed;
    std::vector<std::string> dialogs;
    bool admi_copy = false;
    app_->frmafdrukraw = [&](const std::string& view, const std::string& kind) {
        dialogs.push_back(kind + "/" + view);
        xbase::table& zp = app_->session().select("zp");
        EXPECT_EQ(zp.order(), "zp1");
        for (zp.go_top(); !zp.eof(); zp.skip())
            if (text::alltrim(zp.get("bestekdeel").as_string()) == "23" &&
                text::substr(zp.get("indicatief").as_string(), 7, 2) == "00")
                printed.push_back(row_of(zp));
        admi_copy = app_->session().used("admi");
    };
    w.printbestek("postenboek", "");
    EXPECT_EQ(dialogs, std::vector<std::string>{"postenboek/preview"});
    EXPECT_EQ(printed,
              (std::vector<std::string>{
                  "23 01000100 Ontgraven van proefgrond",
                  "23 01000100 Ontgraven van grond in den droge, volgens tekening {.....}.",
                  "23 01000100 Verrekening naar het profiel van ontgraving.", "23 01000100 {meer}",
                  "23 01002000 Ontgraven van proefgrond",
                  "23 01002000 Ontgraven van grond in den droge, volgens tekening {.....}.",
                  "23 01002000 Verrekening naar het profiel van ontgraving.",
                  "23 9     00 STAARTPOSTEN", "23 9     00 STAARTPOSTEN",
                  "23 91    00 EENMALIGE KOSTEN", "23 91    00 EENMALIGE KOSTEN"}));
    EXPECT_FALSE(admi_copy) << "only in the administration module";
    EXPECT_FALSE(app_->session().used("zp"));
    EXPECT_LT(t.reccount(), count) << "the rebuild swept the deleted rows away";
    EXPECT_EQ(t.key_bytes(tarnok::document::tag_zp1), key);
    {
        const xbase::position_guard keep(t);
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            EXPECT_NE(text::rtrim(t.get("indicatief").as_string()), "01000200");
        }
    }
    for (const auto& f : temp_listing())
        EXPECT_EQ(f.find("tmp."), std::string::npos) << f;

    // A kind the print procedure does not know opens nothing; a settings row as the
    // current row gives way to the first row of part 05.
    dialogs.clear();
    ASSERT_TRUE(tarnok::document::seek_row(t, "0010"));
    w.printbestek("onbekend", "print");
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(text::alltrim(t.get("bestekdeel").as_string()), "05");
}

// A new document of a template the new-document dialog offers, in the calculation module:
// its tenderer typed in the properties, the tender form added by the Insert menu's command
// (replacing the template's, yes), and the print copy made as its print makes it. The
// form's lines of the tenderer and his place hold them as the copy prints them; the
// document keeps its dotted lines.
TEST_F(frmbestek_send, the_tenderer_goes_into_the_tender_form_from_our_templates)
{
    struct template_case
    {
        const char* why;
        const char* templ;
        const char* own_line; // the 40 08 line of the form the command chose
    };
    const template_case cases[] = {
        {"a bestek takes the bestek's form", "2015 bestek.zps", "Herhaald bestek nummer {.....}"},
        {"a schedule of extra and less work is no agreement: the bestek's form too",
         "2015 staat van meer- en minderwerk.zps", "Herhaald bestek nummer {.....}"},
    };
    // The texts of the form's lines by key: 40 12 holds the tenderer ("A)"), 40 13 his place.
    const auto form_lines = [](xbase::table& t, const char* field = "tekst") {
        std::map<std::string, std::string> out;
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "40")
                out[text::alltrim(t.get("indicatief").as_string())] =
                    text::rtrim(t.get(field).as_string());
        return out;
    };
    for (const template_case& c : cases) {
        SCOPED_TRACE(c.why);
        tarnok::frmbestek& w = open({}, c.templ, c.templ[5] == 'b' ? "bestek" : "staat");
        into_module(w, "CALC");
        bool typed = false;
        type_tenderers_in_properties({{"Bouwbedrijf De Vries", "Utrecht"}}, typed);
        w.eigenschappen();
        ASSERT_TRUE(typed);
        prompts_.answer(ui::button::yes);
        // What the Insert menu's "Inschrijvingsbiljet" runs.
        run(tarnok::window_command("calc.invoegeninschrijvingsbiljet").c_str());
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions.front().text, "Inschrijvingsbiljet overschrijven?");
        prompts_.questions.clear();
        xbase::table& t = table(w);
        ASSERT_EQ(form_lines(t, "tekstrtf")["08"], c.own_line);

        std::map<std::string, std::string> copy;
        app_->frmafdrukraw = [&](const std::string&, const std::string&) {
            copy = form_lines(app_->session().select("zp"));
        };
        prompts_.statuses.clear();
        w.printbestek("inschrijfprijzen", "preview");
        EXPECT_EQ(copy["12"], "A) " + text::padr("Bouwbedrijf De Vries", 59) + " 1)");
        EXPECT_EQ(copy["13"], "gevestigd te " + text::padr("Utrecht", 49) + " 2)");
        for (const std::string& s : prompts_.statuses)
            EXPECT_EQ(s.find("inschrijfgegevens"), std::string::npos) << s;
        const auto kept = form_lines(t);
        EXPECT_EQ(kept.at("12").rfind("A) ....", 0), 0u) << kept.at("12");
        EXPECT_EQ(kept.at("13").rfind("gevestigd te ....", 0), 0u) << kept.at("13");
        w.set_ischanged(false);
        EXPECT_TRUE(w.close());
    }
}

// Fill-in deficodes put in as the deficode chooser puts them in, then typed in their text
// cells: one left as inserted, one filled in, one filled in and emptied again, which
// leaves the bare mark that no print shows.
TEST_F(frmbestek_send, a_fill_in_emptied_in_its_cell_is_no_part_of_the_print_copy)
{
    tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
        for (const char* position : {"03", "04", "05"})
            EXPECT_TRUE(c.addfromcatalogus("711010", position, "09", "010001", "", "", 0));
    });
    struct fill_in
    {
        const char* key;
        std::vector<int> keys; // pressed in its text cell, behind the field's brace
        const char* stored;    // the text as the user reads it
        bool printed;
    };
    const std::vector<fill_in> cases = {
        {"01000103", {}, "{.....", true},
        {"01000104", {Qt::Key_Z, Qt::Key_A}, "{za", true},
        {"01000105", {Qt::Key_Z, Qt::Key_Backspace}, "{", false},
    };
    for (const fill_in& c : cases) {
        SCOPED_TRACE(c.key);
        go_row(w, "23", c.key, 1);
        if (!c.keys.empty()) {
            open_cell(w, w.grid_sheet()->tekstkolom);
            w.grid().cursor.xpos = 2;
            for (const int k : c.keys)
                press(w, k, Qt::NoModifier,
                      k == Qt::Key_Backspace ? QString("\b") : QString(QChar(k).toLower()));
            w.grid_rtfedit()->flush();
        }
        xbase::table& t = table(w);
        t.go(recno_of(w, "23", c.key, 1));
        ASSERT_EQ(tarnok::document::row_plain_text(t), c.stored);
    }
    std::vector<std::string> printed;
    app_->frmafdrukraw = [&](const std::string&, const std::string&) {
        xbase::table& zp = app_->session().select("zp");
        for (zp.go_top(); !zp.eof(); zp.skip())
            if (text::alltrim(zp.get("bestekdeel").as_string()) == "23")
                printed.push_back(text::rtrim(zp.get("indicatief").as_string()));
    };
    go_row(w, "23", "01000100", 1);
    w.printbestek("postenboek", "");
    for (const fill_in& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(std::count(printed.begin(), printed.end(), std::string(c.key)),
                  c.printed ? 1 : 0);
    }
}

TEST_F(frmbestek_send, in_the_administration_the_copy_carries_the_weeks_and_the_administration)
{
    tarnok::frmbestek& w = open_written(main_item);
    // Not the properties' default of 4 weeks.
    into_administration_from(w, "01-01-2024", 3);
    go_row(w, "23", "01002000", 1);
    add_variation(w, *app_->global, "010010");
    ASSERT_GT(recno_of(w, "23", "01001000", 1), 0) << "the variation's rows";
    go_row(w, "23", "01002000", 1);
    std::string weeks;
    bool admi_copy = false, changed_version = false, content = false;
    app_->frmafdrukraw = [&](const std::string&, const std::string&) {
        xbase::table& zp = app_->session().select("zp");
        for (zp.go_top(); !zp.eof(); zp.skip()) {
            const std::string part = text::alltrim(zp.get("bestekdeel").as_string());
            if (part == "05" || part == "21") content = true;
            if (zp.get("versie_rb").as_string() == "*") changed_version = true;
        }
        if (tarnok::document::seek_row(zp, "03020007"))
            weeks = text::substr(zp.get("tekst").as_string(), 27, 1);
        admi_copy = app_->session().used("admi");
    };
    w.printbestek("termijnstaat2", "preview");
    EXPECT_EQ(weeks, "3");
    EXPECT_TRUE(admi_copy);
    EXPECT_TRUE(changed_version) << "the administration prints changed versions";
    EXPECT_FALSE(content) << "only items and settings";
    EXPECT_FALSE(app_->session().used("admi"));
}

// A preparation makes the copies afresh while the print dialog is open: what was fixed in
// the window's administration since then is in the new copy, the document's rows too. The
// fixing saves the document, which writes the window's settings into it; among them the
// column layout of the administration, which the switch into it made.
TEST_F(frmbestek_send, copies_made_afresh_hold_what_was_fixed_meanwhile)
{
    tarnok::frmbestek& w = open();
    into_administration_from(w, "01-01-2024", 4);
    auto periods = [&](const std::string& alias) {
        int n = 0;
        xbase::table& a = app_->session().select(alias);
        for (a.go_top(); !a.eof(); a.skip())
            n += text::rtrim(a.get("post").as_string()) == "0001";
        return n;
    };
    struct copy_rows
    {
        std::vector<std::string> items;
        std::set<std::string> layouts; // whose column layout the settings hold
    };
    auto rows_of_copy = [this] {
        copy_rows out;
        xbase::table& zp = app_->session().select("zp");
        for (zp.go_top(); !zp.eof(); zp.skip()) {
            const std::string part = text::alltrim(zp.get("bestekdeel").as_string());
            if (part == "23")
                out.items.push_back(row_of(zp) + "/" +
                                    std::to_string(int(zp.get("regelnr").as_number())));
            if (part == "03" && text::rtrim(zp.get("indicatief").as_string()) == "000100")
                out.layouts.insert(text::alltrim(zp.get("hoofdcode").as_string()));
        }
        return out;
    };
    int before = -1, after = -1;
    copy_rows rows_before, rows_after;
    app_->frmafdrukraw = [&](const std::string&, const std::string&) {
        before = periods("admi");
        rows_before = rows_of_copy();
        EXPECT_EQ(fix_period(w, 1, text::date::from_ymd(2024, 2, 6),
                             text::date::from_ymd(2024, 1, 1), text::date::from_ymd(2024, 1, 28)),
                  1);
        w.make_print_copies();
        after = periods("admi");
        rows_after = rows_of_copy();
    };
    w.printbestek("termijnstaat2", "preview");
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1) << "the period fixed meanwhile is in the fresh copy";
    EXPECT_FALSE(rows_before.items.empty());
    EXPECT_EQ(rows_after.items, rows_before.items);
    EXPECT_TRUE(rows_before.layouts.empty()) << "the new document was never saved";
    EXPECT_EQ(rows_after.layouts, (std::set<std::string>{"ADMI3", "BSTK"}))
        << "the settings the fixing saved are in the fresh copy";
    EXPECT_FALSE(app_->session().used("admi")) << "the copies are gone after the print";
}

TEST_F(frmbestek_send, every_kind_of_mail_has_its_attachments_and_subject_and_leaves_no_file)
{
    tarnok::frmbestek& w = open();
    mail_program launcher;
    w.mail_launcher = &launcher;
    w.mail_save_folder = root_ / "mails";
    const std::set<std::string> before = temp_listing();
    ui::scripted_prompter script;
    const ui::scoped_prompter installed(script);

    struct mail_case
    {
        const char* action;
        std::vector<std::string> attached;
        const char* subject;
    };
    const mail_case cases[] = {
        {"mapizip", {"werk.bst"}, "Bestek werk.bst"},
        {"mapi",
         {"werk.bst", "werk.cdx", "werk.fpt", "werkadmi.bwk", "werkadmi.cdx", "werkadmi.fpt"},
         "Bestek werk.bst"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const int started = launcher.started;
        w.verzenden(c.action);
        ASSERT_EQ(launcher.started, started + 1);
        EXPECT_EQ(launcher.subject, c.subject);
        EXPECT_EQ(names(launcher.attached), c.attached);
        for (const auto& a : launcher.attached)
            EXPECT_GT(fs::file_size(a), 0u) << "the mail program can still read " << a;
        EXPECT_EQ(temp_listing(), before);
    }
    EXPECT_TRUE(w.mapifilename().empty());

    // The exchange writer refuses this document (its parts are empty): no mail copy, so
    // nothing is sent, and nothing stays behind.
    script.answer(ui::button::ok);
    const int before_refusal = launcher.started;
    w.verzenden("mapirsx");
    EXPECT_EQ(launcher.started, before_refusal);
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_NE(script.questions[0].text.find("De volgende problemen zijn geconstateerd"),
              std::string::npos);
    EXPECT_EQ(temp_listing(), before);

    // The preview's PDF goes under the document's name and its title, and is removed.
    const fs::path pdf = temp_ / "_pdfprint.pdf";
    std::ofstream(pdf) << "%PDF-1.4";
    w.verzenden("mapipdf", pdf.string(), "Termijnstaat 12   ");
    EXPECT_EQ(launcher.subject, "Termijnstaat 12");
    EXPECT_EQ(names(launcher.attached), std::vector<std::string>{"werk.pdf"});
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(temp_listing(), before);

    // Without a mail program the message is kept as a file, its attachment inside.
    launcher.present = false;
    w.verzenden("mapizip");
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(root_ / "mails"))
        kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0]);
    const std::string eml((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(eml.find("werk.bst"), std::string::npos);
    EXPECT_NE(eml.find("Bestek werk.bst"), std::string::npos);
    EXPECT_EQ(temp_listing(), before);
    EXPECT_FALSE(w.ischanged()) << "a mail copy is no save";
}

// A document of a catalogue before 2010 has no exchange file: said, nothing sent, no file
// left. Such documents come only from the client's older RAW text files.
TEST_F(frmbestek_send, an_older_catalogue_sends_no_exchange_file)
{
    const struct
    {
        const char* name;
        std::vector<std::string> records;
        int year;
    } cases[] = {{"an agreement of 2005", closed_agreement_2005_records(), 2005},
                 {"a bestek of 1995", bestek_1995_records(), 95}};
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tarnok::frmbestek& w =
            open_received("oud" + std::to_string(++made), [&c](const fs::path& bst) {
                read_raw_text_document_as(bst, c.records);
            });
        ASSERT_EQ(w.window_locals().s_versie, c.year);
        mail_program launcher;
        w.mail_launcher = &launcher;
        const std::set<std::string> before = temp_listing();
        prompts_.questions.clear();
        prompts_.answer(ui::button::ok);
        w.verzenden("mapirsx");
        EXPECT_EQ(launcher.started, 0);
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].text,
                  "Dit bestek is gemaakt met RAW-catalogus 2005 of eerder. Hiervan kan geen "
                  "RSX-bestand gemaakt worden.");
        EXPECT_EQ(prompts_.questions[0].title, "Verzenden");
        EXPECT_EQ(temp_listing(), before);
    }
}

TEST_F(frmbestek_send, a_text_width_starts_at_the_row_s_indentation_and_goes_by_tab_stops)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 2);
    xbase::table& t = table(w);
    tarnok::sheet& g = *w.grid_sheet();
    const double stop = 1.5 * 96 / 2.54; // a stop every 1.5 cm
    const int a = g.textwidth("a"), b = g.textwidth("b"), abc = g.textwidth("abc");
    ASSERT_GT(a, 0);
    // An indentation of two stops, as the readers of another package's GBB file (from its
    // tabs) or RSX file leave it on a line; the program's own editing sets none.
    t.set("inspring", xbase::value(2.0));
    EXPECT_NEAR(w.mytextwidth("abc"), abc + 2 * stop, 1);
    t.set("inspring", xbase::value(0.0));
    EXPECT_EQ(w.mytextwidth("abc"), abc);
    EXPECT_NEAR(w.mytextwidth("a\tb"), stop + b, 1) << "the first stop past a";
    const std::string wide(40, 'm');
    const int stops_past = int(std::ceil((g.textwidth(wide) + 1) / stop));
    EXPECT_NEAR(w.mytextwidth(wide + "\tb"), stops_past * stop + b, 1);
}

TEST_F(frmbestek_send, the_exchange_files_go_under_the_document_s_name)
{
    fs::copy(RSX_SOURCE_DIR, root_ / "RSX", fs::copy_options::recursive);
    for (const char* ext : {".bst", ".fpt", ".cdx"})
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("Voorbeeldbestek") + ext),
                      docs_ / (std::string("Werk") + ext));
    app_->doform("bestek1", {(docs_ / "Werk.bst").string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    mail_program launcher;
    w->mail_launcher = &launcher;
    const std::set<std::string> before = temp_listing();
    ui::scripted_prompter script;
    const ui::scoped_prompter installed(script);
    w->verzenden("mapirsx");
    ASSERT_EQ(launcher.started, 1) << (script.questions.empty() ? "" : script.questions[0].text);
    EXPECT_EQ(launcher.subject, "RSX-bestand Werk.RSX");
    EXPECT_EQ(names(launcher.attached), std::vector<std::string>{"Werk.RSX"});
    EXPECT_GT(fs::file_size(launcher.attached[0]), 0u);
    EXPECT_EQ(temp_listing(), before);

    // The schedule: its amounts question first; Cancel writes nothing and sends nothing.
    bool with_amounts = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&with_amounts] {
        auto* d = qobject_cast<tarnok::frmzsx*>(QApplication::activeModalWidget());
        if (!d) return;
        if (!with_amounts) {
            d->reject();
            return;
        }
        d->with_amounts()->setChecked(true);
        d->accept();
    });
    answer.start(10);
    w->verzenden("mapizsx");
    EXPECT_EQ(launcher.started, 1);
    EXPECT_EQ(temp_listing(), before);
    with_amounts = true;
    w->verzenden("mapizsx");
    answer.stop();
    ASSERT_EQ(launcher.started, 2);
    EXPECT_EQ(launcher.subject, "ZSX-bestand Werk.ZSX");
    EXPECT_EQ(names(launcher.attached), std::vector<std::string>{"Werk.ZSX"});
    EXPECT_EQ(temp_listing(), before);
}

// The print mailed as the program wires it: the print dialog opened on the window's
// document to send a PDF, OK, and the program's chain of report builders drawing with the
// window as the job's host.
TEST_F(frmbestek_send, a_mailed_print_reaches_the_mail_program_once_under_its_title_and_number)
{
    app_->global->vsview = true;
    app_->global->pdf = true;
    tarnok::register_print_dialog(*app_);
    tarnok::frmbestek& w = open();
    // What the mail program is handed, read while the attachment is there.
    struct reading_mail_program : mail_program
    {
        bool start(const std::string& program, const std::vector<std::string>& args) override
        {
            const bool started = mail_program::start(program, args);
            for (const std::string& a : attached) {
                pages.push_back(pdf_tools::info(a)["Pages"]);
                text = pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(a) + " -");
            }
            return started;
        }
        std::vector<std::string> pages;
        std::string text;
    } launcher;
    w.mail_launcher = &launcher;
    w.mail_save_folder = root_ / "mails";
    w.window_locals().besteknummer = "B-2026-07";
    const std::set<std::string> before = temp_listing();
    tarnok::when_shown<tarnok::frmafdrukraw>(
        [](tarnok::frmafdrukraw& d) { d.cmdAkkoord->click(); });
    run("frmafdrukraw('pdfsend','bestek')");
    EXPECT_EQ(launcher.started, 1);
    EXPECT_EQ(launcher.subject, "Bestek B-2026-07");
    EXPECT_EQ(names(launcher.attached), std::vector<std::string>{"werk.pdf"});
    ASSERT_EQ(launcher.pages.size(), 1u);
    EXPECT_GT(std::stoi(launcher.pages[0]), 0) << "the mailed print has no page";
    for (const char* printed : {"010001 711010", "Ontgraven van grond in den droge"})
        EXPECT_NE(launcher.text.find(printed), std::string::npos) << printed << " in\n"
                                                                  << launcher.text;
    EXPECT_EQ(temp_listing(), before) << "the mailed PDF is removed";
}

} // namespace
