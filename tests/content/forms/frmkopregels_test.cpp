// The header-lines editor and its copier (offscreen) on a document table: which text each
// part shows, what storing writes and removes, copying to parts, pasting, and closing.
#include "../received_content.h"
#include "content/forms/frmkopregels.h"
#include "content/header_lines.h"
#include "plans/plans.h"
#include "platform/rtf/reader.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/scripted_prompter.h"
#include "window/views/view_switch.h"

#include "forms_app.h"

#include <QAction>
#include <QMenu>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class kopregels : public ::testing::Test
{
protected:
    kopregels()
    {
        forms_app();
        // The parts' titles as the program writes them: the opening of a new document titles
        // its standard parts, the safety-plan insertion its parts 42 to 48.
        tarnok::plan_window plan_face;
        tarnok::plans plans(f.session, f.host, *f.loc, f.window_face, plan_face, f.settings);
        EXPECT_TRUE(plans.invoegenvgplan(1));
        // The insertion rewrites the table with the plan's columns.
        f.doc = &f.session.get(f.host.alias);
        // Laid by hand: part 39's title, which only the RAW XML reader writes, opening a
        // template file (sjabloon_...) as a whole document; and titles with a dash or with
        // "Zelfstandig", which no writer or template of ours writes. A part the document
        // titles already (the reader titles part 50 the contribution form) takes the new
        // title in place of its own, as the lists read a part's first title.
        for (const auto& [part, title] : std::vector<std::pair<const char*, const char*>>{
                 {"39", "Voorblad inschrijvingsstaat"},
                 {"06", "Vrije gedeelte - begroting"},
                 {"50", "Zelfstandige inschrijvingsstaat"}}) {
            if (!retitled(part, title))
                f.add({{"bestekdeel", part},
                       {"indicatief", ""},
                       {"regelnr", 1.0},
                       {"tekstrtf", title}});
        }
        header("00", "20010000", "Kop van het bestek");
    }

    // A header as the editor stores it.
    void header(const char* part, const char* key, const char* text)
    {
        tarnok::write_header(*f.doc, std::string(part) + key, text);
    }

    // The header rows present: "part key plain text".
    std::vector<std::string> headers()
    {
        std::vector<std::string> out;
        xbase::table& t = *f.doc;
        const xbase::position_guard keep(t);
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string part = t.get("bestekdeel").as_string();
            const std::string key = text::alltrim(t.get("indicatief").as_string());
            if ((part != "00" && part != "03") ||
                (!key.starts_with("20") && !key.starts_with("21")))
                continue;
            out.push_back(t.get("bestekdeel").as_string() + " " + key + " " +
                          text::alltrim(rtf::rtf2tekst(t.get("tekstrtf").as_string())));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    static std::string shown(const tarnok::frmkopregels& e)
    {
        return e.rtfkopregels->toPlainText().toStdString();
    }

    static QAction* part_entry(tarnok::frmkopregels& e, const std::string& name)
    {
        for (QAction* a : e.besteksdeel->menu()->actions())
            if (a->text().toStdString() == name) return a;
        return nullptr;
    }

    static std::vector<std::string> entries(tarnok::frmkopregels& e)
    {
        std::vector<std::string> out;
        for (QAction* a : e.besteksdeel->menu()->actions())
            out.push_back(a->isSeparator() ? "-"
                                           : a->data().toString().toStdString() + " " +
                                                 a->text().toStdString());
        return out;
    }

    content_fixture f{received_2010_bestek};
    // The title row of `part` given `title`; false when the part has none.
    bool retitled(const std::string& part, const std::string& title)
    {
        xbase::table& t = *f.doc;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()).empty() &&
                t.get("regelnr").as_number() == 1) {
                t.set("tekstrtf", xbase::value(title));
                return true;
            }
        return false;
    }

    ui::scripted_prompter prompts;
    ui::scoped_prompter use{prompts};
};

TEST_F(kopregels, the_part_list_of_the_editor_and_of_the_copier)
{
    tarnok::frmkopregels e(f.session, f.host, *f.loc, *f.bestek);
    EXPECT_EQ(
        entries(e),
        (std::vector<std::string>{
            "00 Gehele bestek", "-", "05 Vrije gedeelte voor bestek",
            "06 Vrije gedeelte begroting", "10 Deel 0. Totstandkoming overeenkomst",
            "11 Deel 1. Algemeen", "21 Deel 2.1. Algemene gegevens", "22 Verklaring Deel 2.2",
            "23 Deel 2.2. Nadere beschrijving", "30 Deel 3. Bepalingen",
            "32 Vrije gedeelte na bestek", "38 Vrije gedeelte voor inschrijvingsdocumenten",
            "40 Inschrijvingsbiljet", "39 Inschrijvingsstaat", "-", "42 Kennisgevingsformulier",
            "44 Veiligheids- en gezondheidsplan", "46 Veiligheids- en gezondheidsdossier"}));
    EXPECT_EQ(e.windowTitle().toStdString(), "Koptekst - Gehele bestek");
    EXPECT_EQ(e.huidigekey(), "0020010000");
    EXPECT_NE(e.kopierennaar_item, nullptr);

    // The copier offers 39 only with its title row.
    std::vector<std::string> copier;
    for (const tarnok::header_part& p : tarnok::header_parts(*f.doc, true))
        copier.push_back(p.code + " " + p.name);
    EXPECT_EQ(copier,
              (std::vector<std::string>{
                  "05 Vrije gedeelte voor bestek", "06 Vrije gedeelte begroting",
                  "10 Deel 0. Totstandkoming overeenkomst", "11 Deel 1. Algemeen",
                  "21 Deel 2.1. Algemene gegevens", "22 Verklaring Deel 2.2",
                  "23 Deel 2.2. Nadere beschrijving", "30 Deel 3. Bepalingen",
                  "32 Vrije gedeelte na bestek", "38 Vrije gedeelte voor inschrijvingsdocumenten",
                  "39 Inschrijvingsstaat", "40 Inschrijvingsbiljet"}));
    tarnok::frmkopregelskopieren d(tarnok::header_parts(*f.doc, true));
    d.olelist->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(d.answer(), "05,10,11,21,22,23,30,32,38,39,40,");
}

TEST_F(kopregels, a_part_without_its_own_header_shows_and_then_gets_one)
{
    tarnok::frmkopregels e(f.session, f.host, *f.loc, *f.bestek);
    EXPECT_EQ(shown(e), "Kop van het bestek");
    part_entry(e, "Deel 2.2. Nadere beschrijving")->trigger();
    EXPECT_EQ(e.huidigekey(), "0020510000");
    EXPECT_EQ(shown(e), "Kop van het bestek");
    EXPECT_FALSE(e.gewijzigd());
    e.rtfkopregels->setPlainText("Kop van deel 2.2");
    EXPECT_TRUE(e.gewijzigd());
    // Switching stores without asking.
    part_entry(e, "Deel 3. Bepalingen")->trigger();
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(headers(), (std::vector<std::string>{"00 20010000 Kop van het bestek",
                                                   "00 20510000 Kop van deel 2.2"}));
    part_entry(e, "Deel 2.2. Nadere beschrijving")->trigger();
    EXPECT_EQ(shown(e), "Kop van deel 2.2");
}

TEST_F(kopregels, storing_the_whole_document_header_asks_to_overwrite_the_parts)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        header("00", "20510000", "Eigen 23");
        header("00", "20610000", "Eigen 30");
        header("00", "21010000", "Eigen 42");
        header("00", "21410000", "Eigen 50");
        tarnok::frmkopregels e(f.session, f.host, *f.loc, *f.bestek);
        e.rtfkopregels->setPlainText("Nieuwe kop");
        prompts.answer(yes ? ui::button::yes : ui::button::no);
        e.schrijven();
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(
            prompts.questions[0].text,
            "Wilt u kopregels die zijn ingevoerd bij\rde aparte besteksdelen overschrijven?");
        EXPECT_EQ(prompts.questions[0].title, "Kopregels");
        std::vector<std::string> expected = {"00 20010000 Nieuwe kop", "00 21010000 Eigen 42",
                                             "00 21410000 Eigen 50"};
        if (!yes) {
            expected.insert(expected.begin() + 1, "00 20510000 Eigen 23");
            expected.insert(expected.begin() + 2, "00 20610000 Eigen 30");
        }
        EXPECT_EQ(headers(), expected);
        EXPECT_FALSE(e.gewijzigd());
        prompts.questions.clear();
        // Back to one header of the whole document for the next case.
        tarnok::remove_part_headers(*f.doc);
        for (const auto& k : {"21010000", "21410000"})
            for (f.doc->go_top(); !f.doc->eof(); f.doc->skip())
                if (text::alltrim(f.doc->get("indicatief").as_string()) == k) f.doc->remove();
        tarnok::write_header(*f.doc, "0020010000", "Kop van het bestek");
    }
}

TEST_F(kopregels, the_administration_has_its_own_header)
{
    tarnok::views::switch_module(*f.loc, "ADMI");
    tarnok::frmkopregels e(f.session, f.host, *f.loc, *f.bestek);
    EXPECT_EQ(entries(e), (std::vector<std::string>{"03 Administratie"}));
    EXPECT_EQ(e.kopierennaar_item, nullptr);
    EXPECT_EQ(e.huidigekey(), "0320010000");
    EXPECT_EQ(shown(e), "Kop van het bestek");
    e.rtfkopregels->setPlainText("Kop administratie");
    e.schrijven();
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(headers(), (std::vector<std::string>{"00 20010000 Kop van het bestek",
                                                   "03 20010000 Kop administratie"}));
}

TEST_F(kopregels, copying_to_parts_keeps_the_shown_change_asked_on_close)
{
    tarnok::frmkopregels e(f.session, f.host, *f.loc, *f.bestek);
    part_entry(e, "Deel 3. Bepalingen")->trigger();
    e.rtfkopregels->setPlainText("Gedeelde kop");
    e.choose_parts = [] { return std::string("10,23,"); };
    e.kopierennaar();
    EXPECT_EQ(headers(),
              (std::vector<std::string>{"00 20010000 Kop van het bestek",
                                        "00 20210000 Gedeelde kop", "00 20510000 Gedeelde kop"}));
    EXPECT_TRUE(e.gewijzigd());
    EXPECT_TRUE(f.host.ischanged());
    // Cancelled, it copies nothing.
    e.choose_parts = [] { return std::string(); };
    e.kopierennaar();
    EXPECT_EQ(headers().size(), 3u);

    prompts.answer(ui::button::yes);
    e.sluiten();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "De kopregels zijn gewijzigd.\rWilt u de wijzigingen bewaren?");
    EXPECT_EQ(headers().size(), 4u);
    EXPECT_EQ(headers()[3], "00 20610000 Gedeelde kop");
}

TEST_F(kopregels, copy_and_paste_go_through_the_clipboard)
{
    tarnok::frmkopregels e(f.session, f.host, *f.loc, *f.bestek);
    e.kopieren();
    const std::string copied = ui::clipboard::plain_text();
    EXPECT_TRUE(rtf::is_rtf(copied)) << copied;
    EXPECT_EQ(text::alltrim(rtf::rtf2tekst(copied)), "Kop van het bestek");

    // Plain text of another program shows plain and is stored as rich text.
    ui::clipboard::set_text("Kop uit een ander programma");
    e.plakken();
    EXPECT_EQ(shown(e), "Kop uit een ander programma");
    EXPECT_TRUE(e.gewijzigd());
    e.schrijven("0020210000");
    EXPECT_TRUE(e.gewijzigd()); // another key than the shown one
    const std::string stored = tarnok::header_text(*f.doc, "0020210000");
    EXPECT_TRUE(rtf::is_rtf(stored));
    EXPECT_EQ(text::alltrim(rtf::rtf2tekst(stored)), "Kop uit een ander programma");
}

} // namespace

// A header pasted as rich text with a table: the editor shows the row as a table and keeps
// its measures, its cells' borders and shading and a Central European font when stored.
TEST_F(kopregels, a_pasted_table_shows_as_a_table_and_is_stored_as_it_came)
{
    tarnok::frmkopregels e(f.session, f.host, *f.loc, *f.bestek);
    const std::string pasted =
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset238 Arial CE;}}"
        "{\\colortbl;\\red192\\green192\\blue192;}\\f0\\fs20\\trowd\\trgaph108\\trleft-108"
        "\\cellx2000\\clbrdrt\\brdrs\\brdrw30\\clcbpat1\\cellx4500\\pard\\intbl Gy\\'f5r\\cell "
        "12,50\\cell\\row\\pard na\\par}";
    ui::clipboard::set_text(pasted);
    e.plakken();
    const QList<QTextFrame*> frames = e.rtfkopregels->document()->rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 1);
    const auto* table = qobject_cast<QTextTable*>(frames[0]);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(rtf::read(e.rich_text()), rtf::read(pasted));
}
