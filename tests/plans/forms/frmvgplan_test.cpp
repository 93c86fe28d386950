// The safety-and-health risk library screen and the plan dialog, on the real forms
// offscreen: risks, phases, numbers, links, drops, the main-code tree, the read-only
// outside library; the dialog's answers. The own library is the sample's: the heading 1
// and the risks 1.1 (execution, on 711010), 1.2 (design, on 22 and 711099) and 1.3
// (execution, on 2200 and 711099); what a case needs beyond them it enters through the
// screen itself.
#include "../../free_table.h"
#include "../../masterdata/forms/master_window_fixture.h"

#include "app/datafolder/master_layouts.h"

#include "../../masterdata/dragged_explorer_node.h"
#include "../risk_entry.h"
#include "explorer/oletree2.h"
#include "plans/forms/frmvgplan.h"
#include "plans/forms/frmvgplaninvoegen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <map>

namespace masterdata_test {
namespace {

using tarnok::frmVGPlan;
using button = ui::button;
using strings = std::vector<std::string>;

// Risk codes come from the catalogue's list.
struct dragged : dragged_explorer_node
{
    // The last argument is the caption of the list dragged from. It defaults to a catalogue's, so
    // a case names a list only when the list itself has to cause the refusal. The alias says what
    // kind of node it is: "CAT" for codes, "VGPLAN" or "VGABOMA" for risks.
    dragged(std::string alias, std::string text, std::string list = "RAW-Catalogus 2015")
        : dragged_explorer_node(std::move(alias), std::move(text), std::move(list))
    {
    }
};

// Rows given to make_outside_library are positional, so their values must follow this order:
// number, five memo texts, phase letter, heading mark. {"5", "Aboma-risico", "", "", "", "", "U",
// 0.0} is risk 5 in phase U and no heading.
constexpr const char* risk_fields = "nummer C(16); knelpunt M; verantw M; maatregel M; "
                                    "overleggen M; opmerking M; fase C(1); kop N(1)";
// A link holds the number of its risk but no phase. All rows of one number therefore share their
// links, which the renumbering, deleting and tree cases below depend on.
constexpr const char* link_fields = "nummer C(16); hoofdcode C(22); tekst C(50)";

// The base supplies the data folder, the menus, the environment and the scripted answers. Several
// helpers use ASSERT, which ends the helper but not the case that called it, so a case may run on
// after a failed helper and report follow-up failures.
class risk_library : public master_window
{
protected:
    // The outside party's library as that party delivers it: this program has no writer
    // of its own for it.
    void make_outside_library(const std::vector<std::vector<xbase::value>>& risks,
                              const std::vector<std::vector<xbase::value>>& links)
    {
        make_free_table(data_ / "vgaboma31.dbf", risk_fields, risks);
        make_free_table(data_ / "vgaboma32.dbf", link_fields, links);
    }
    // The own library as the data-folder upgrade makes it when missing: empty.
    void empty_own_library()
    {
        // All three files of a table go, since a memo or index file left behind would belong to
        // the old table. fs::remove returns false for a file that does not exist, so a table
        // without a memo file is no problem. Call this while no form has the tables open.
        for (const char* stem : {"vgplan31", "vgplan32"})
            for (const char* ext : {".dbf", ".fpt", ".cdx"})
                fs::remove(data_ / (std::string(stem) + ext));
        tarnok::create_master_table(data_, "vgplan31");
        tarnok::create_master_table(data_, "vgplan32");
    }
    // A risk entered on the list: "Nieuw", its number typed in its cell and its phase
    // chosen in its box.
    static void add_risk(frmVGPlan& w, const std::string& number, const std::string& phase)
    {
        // The command acts on the page shown: on the links page the same "cmdnew" adds a link. The
        // list must therefore be in front first.
        w.PageFrame1->setCurrentWidget(w.pgRisicos);
        w.run("cmdnew");
        // The row is read once and used for both the number and the phase box, so it has to stay
        // in place while the number is typed. The check at the end searches by number and phase
        // instead, because the position may have changed by then.
        const int row = w.grdRisicos->currentRow();
        ASSERT_GE(row, 0);
        w.grdRisicos->item(row, 1)->setText(QString::fromStdString(number));
        auto* box = qobject_cast<QComboBox*>(w.grdRisicos->cellWidget(row, 2));
        ASSERT_NE(box, nullptr);
        // The position in "OUB" is the index in the box: O gives 0, U gives 1, B gives 2. An empty
        // phase would also give 0 and so choose O, which means this helper cannot enter a risk
        // without a phase.
        const int index = static_cast<int>(std::string("OUB").find(phase));
        box->setCurrentIndex(index);
        // Qt emits activated for a choice by the user and not for setCurrentIndex, so the signal
        // is sent by hand to make the form treat this as a choice.
        emit box->activated(index);
        ASSERT_GE(row_of(w, number, phase), 0) << number << " " << phase << " not entered";
    }
    // A catalogue code dropped on the links of a risk.
    static void link(frmVGPlan& w, const std::string& number, const std::string& phase,
                     const std::string& node)
    {
        // The links page works on the current risk, so the risk is entered on the list before the
        // page is changed. The list is put back in front at the end, where the next helper can
        // start.
        w.PageFrame1->setCurrentWidget(w.pgRisicos);
        enter(w, row_of(w, number, phase));
        w.PageFrame1->setCurrentWidget(w.pgKoppelingen);
        const dragged code("CAT", node);
        ASSERT_TRUE(w.drop_code(&code));
        w.PageFrame1->setCurrentWidget(w.pgRisicos);
    }
    // The outside flag goes in twice, in the environment and as the constructor's own argument,
    // and both must agree. The icon folder does not exist, so the form has to come up without
    // icons.
    std::unique_ptr<frmVGPlan> open(bool outside = false)
    {
        tarnok::vgplan_env extra;
        extra.icons_folder = "/nowhere/icons";
        extra.outside = outside;
        auto w = std::make_unique<frmVGPlan>(menus, env(), extra, outside);
        EXPECT_TRUE(w->Init());
        return w;
    }
    // The stored rows of a table as "field|field|…" of the fields given.
    strings stored_rows(const std::string& stem, const strings& fields)
    {
        // Reads through a table object of its own, opened read-only on the file, so a comparison
        // sees what has been stored and not what a form still holds. No order is set: rows come as
        // they lie in the file, and a risk added later stands last whatever its number.
        strings out;
        xbase::open_options ro;
        ro.read_only = true;
        auto t = xbase::table::open(data_ / (stem + ".dbf"), ro);
        for (t->go_top(); !t->eof(); t->skip()) {
            // A deleted row is passed over here because it can still lie in the file with its
            // mark.
            if (t->deleted()) continue;
            std::string row;
            // The bar is added only once the row has text, so an empty first field would lose its
            // separator. Put a field that is filled first. Later empty fields keep theirs:
            // "Aannemer", "" and "Dagelijks" give "Aannemer||Dagelijks".
            for (const std::string& f : fields)
                row += (row.empty() ? "" : "|") + text::rtrim(t->get(f).as_string());
            out.push_back(row);
        }
        return out;
    }
    strings links_stored() { return stored_rows("vgplan32", {"nummer", "hoofdcode", "tekst"}); }
    strings risks_stored() { return stored_rows("vgplan31", {"nummer", "fase"}); }
    // The list row showing a number and phase letter.
    static int row_of(frmVGPlan& w, const std::string& number, const std::string& phase)
    {
        // The number alone does not identify a row, since one number can occur once per phase. A
        // box without a choice has index -1 and counts as the phase "", which is how the heading
        // risk 1 is found. The result is -1 when nothing matches, and enter stops on that.
        for (int r = 0; r < w.grdRisicos->rowCount(); ++r) {
            auto* box = qobject_cast<QComboBox*>(w.grdRisicos->cellWidget(r, 2));
            const std::string shown =
                box && box->currentIndex() >= 0 ? std::string(1, "OUB"[box->currentIndex()]) : "";
            if (w.grdRisicos->item(r, 1)->text().toStdString() == number && shown == phase)
                return r;
        }
        return -1;
    }
    // Column 0 of the risk list is a tick box without text, so a risk reads as "|1.1" there. A
    // cell without an item counts as empty, which keeps the number of bars the same in every row.
    static strings list(QTableWidget* grid, int columns)
    {
        strings out;
        for (int r = 0; r < grid->rowCount(); ++r) {
            std::string row;
            for (int c = 0; c < columns; ++c)
                row += (c ? "|" : "") +
                       (grid->item(r, c) ? grid->item(r, c)->text().toStdString() : std::string());
            out.push_back(row);
        }
        return out;
    }
    static bool enabled(frmVGPlan& w, QWidget* page)
    {
        return w.PageFrame1->isTabEnabled(w.PageFrame1->indexOf(page));
    }
    static void enter(frmVGPlan& w, int row)
    {
        // A row that row_of did not find arrives here as -1. Without this check the current cell
        // would be cleared and the case would go on with no risk or a wrong one.
        ASSERT_GE(row, 0);
        w.grdRisicos->setCurrentCell(row, 1);
    }
};

TEST_F(risk_library, an_empty_library_keeps_details_and_links_off_until_a_risk_is_entered)
{
    empty_own_library();
    auto w = open();
    EXPECT_EQ(w->windowTitle().toStdString(), "Stamgegevens veiligheids- en gezondheidsplan");
    EXPECT_EQ(w->PageFrame1->count(), 4);
    EXPECT_EQ(w->PageFrame1->tabText(0).toStdString(), "Risico's");
    EXPECT_EQ(w->PageFrame1->tabText(3).toStdString(), "Hoofdcodes");
    EXPECT_EQ(w->grdRisicos->rowCount(), 0);
    EXPECT_FALSE(enabled(*w, w->pgDetails));
    EXPECT_FALSE(enabled(*w, w->pgKoppelingen));
    EXPECT_FALSE(w->btnzoeken->visible());

    // "Nieuw" appends "nieuw" without a phase and stands on its number.
    w->run("cmdnew");
    EXPECT_EQ(risks_stored(), (strings{"nieuw|"}));
    EXPECT_EQ(w->grdRisicos->currentColumn(), 1);
    EXPECT_TRUE(enabled(*w, w->pgDetails));
    // On an empty link table "Nieuw" adds the first link too.
    w->PageFrame1->setCurrentWidget(w->pgKoppelingen);
    w->run("cmdnew");
    // The first "nieuw" is the number of the risk just added, still unchanged, and the second is
    // the placeholder for the main code. The text is empty.
    EXPECT_EQ(links_stored(), (strings{"nieuw|nieuw|"}));
    // The tree page leaves the detail pages off again.
    w->PageFrame1->setCurrentWidget(w->pgHoofdcodes);
    EXPECT_FALSE(enabled(*w, w->pgDetails));
    EXPECT_FALSE(enabled(*w, w->pgKoppelingen));
}

TEST_F(risk_library, a_phase_another_row_of_the_number_has_is_refused_in_the_list_and_on_details)
{
    auto w = open();
    // The part before the bar is the tick column, which has no text. The heading tick itself is
    // checked separately through its check state.
    EXPECT_EQ(list(w->grdRisicos, 2), (strings{"|1", "|1.1", "|1.2", "|1.3"}));
    EXPECT_EQ(w->grdRisicos->item(0, 0)->checkState(), Qt::Checked) << "the heading risk";
    EXPECT_FALSE(w->grdRisicos->item(0, 0)->flags() & Qt::ItemIsEditable);
    // The design phase of the sample's 1.1 beside its execution phase.
    add_risk(*w, "1.1", "O");
    // Both rows are looked up after the new risk is in, because adding a row can move the others.
    // They stay usable until the next change to the list.
    const int design = row_of(*w, "1.1", "O"), execution = row_of(*w, "1.1", "U");
    ASSERT_GE(design, 0);
    ASSERT_GE(execution, 0);

    // Details: each row's choice disables the phase of the other.
    enter(*w, execution);
    w->PageFrame1->setCurrentWidget(w->pgDetails);
    EXPECT_EQ(w->lblKnelpunt->text().toStdString(),
              "Knelpunt:     1.1  Instorten van de ontgraving");
    EXPECT_TRUE(w->optUitvoering->isChecked());
    EXPECT_FALSE(w->optOntwerp->isEnabled());
    EXPECT_TRUE(w->optBeheer->isEnabled());
    // The boxes stand in the order knelpunt, maatregel, verantw, overleggen, opmerking, so index 1
    // is the measure. The table has verantw before maatregel, so an index here is not a column
    // position.
    EXPECT_EQ(w->edtTeksten[1]->toPlainText().toStdString(),
              "Talud onder veilige helling aanleggen");
    w->PageFrame1->setCurrentWidget(w->pgRisicos);
    enter(*w, row_of(*w, "1.1", "O"));
    w->PageFrame1->setCurrentWidget(w->pgDetails);
    EXPECT_TRUE(w->optOntwerp->isChecked());
    EXPECT_FALSE(w->optUitvoering->isEnabled());
    // A choice on details writes its letter.
    w->PageFrame1->setCurrentWidget(w->pgRisicos);
    enter(*w, row_of(*w, "1.1", "U"));
    w->PageFrame1->setCurrentWidget(w->pgDetails);
    // click() sends the same signals as the mouse, where setChecked would send no clicked. The
    // letter must be in the file at once, because the next check reads it before the page is left.
    w->optBeheer->click();
    EXPECT_EQ(risks_stored(), (strings{"1|", "1.1|B", "1.2|O", "1.3|U", "1.1|O"}));

    // The list: the design row cannot take "B" now; the old phase comes back.
    w->PageFrame1->setCurrentWidget(w->pgRisicos);
    // Answers are queued before the call that asks, since the call does not return until its
    // question is answered.
    prompts.answer(button::ok);
    // The execution row became B on the details page just above, so B is taken and U has come
    // free. That is why this change fails and the change to "U" further down succeeds. The row is
    // looked up again for each call.
    EXPECT_FALSE(w->change_phase(row_of(*w, "1.1", "O"), "B"));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Dit nummer met deze fase bestaat al.");
    EXPECT_EQ(prompts.questions[0].title, "Veiligheids- en gezondheidsplan");
    EXPECT_EQ(prompts.questions[0].code, 48);
    EXPECT_GE(row_of(*w, "1.1", "O"), 0) << "the old phase shown again";
    EXPECT_TRUE(w->change_phase(row_of(*w, "1.1", "O"), "U"));
    EXPECT_EQ(risks_stored(), (strings{"1|", "1.1|B", "1.2|O", "1.3|U", "1.1|U"}));
    // Texts typed on details are written when the list is shown again.
    enter(*w, row_of(*w, "1.3", "U"));
    w->PageFrame1->setCurrentWidget(w->pgDetails);
    w->edtTeksten[4]->setPlainText("Met hekken\nen borden");
    // setPlainText leaves the document marked as unmodified. Typing would mark it as changed, so
    // the mark is set by hand to stand for that.
    w->edtTeksten[4]->document()->setModified(true);
    w->PageFrame1->setCurrentWidget(w->pgRisicos);
    // Index 3 is risk 1.3, the fourth row in file order after 1, 1.1 and 1.2. The line break is
    // stored as CR LF and comes back in the box as a single LF.
    EXPECT_EQ(stored_rows("vgplan31", {"opmerking"})[3], "Met hekken\r\nen borden");
    w->PageFrame1->setCurrentWidget(w->pgDetails);
    EXPECT_EQ(w->edtTeksten[4]->toPlainText().toStdString(), "Met hekken\nen borden");
}

// What the plans bench enters through the library's stores, typed here on the screen.
TEST_F(risk_library, a_risk_typed_in_full_is_stored_as_the_library_stores_enter_it)
{
    // This text has 60 characters and the link text holds 50, so both ways of entering must store
    // it cut after "ten hoog".
    const std::string long_text = "Ontgraven in den droge tot een diepte van ten hoogste 1,25 m";
    // The texts stand in the order of the boxes on the details page, because the loop below uses
    // the same index for both. The empty one is not typed and must still be stored as empty.
    const risk_entry typed{"7.1",
                           "U",
                           {{"knelpunt", "Instorten\r\nvan de wand"},
                            {"maatregel", "Talud aanleggen"},
                            {"verantw", "Aannemer"},
                            {"overleggen", ""},
                            {"opmerking", "Dagelijks"}},
                           {{"2200", long_text}, {"22", ""}}};
    // This hides the structure string of the same name above. It fixes the order of the fields in
    // the expected row and is used for both ways of entering.
    const strings risk_fields{"nummer",  "fase",       "knelpunt", "maatregel",
                              "verantw", "overleggen", "opmerking"};
    const strings wanted_risks{
        "7.1|U|Instorten\r\nvan de wand|Talud aanleggen|Aannemer||Dagelijks"};
    const strings wanted_links{"7.1|2200|" + long_text.substr(0, 50), "7.1|22|"};

    empty_own_library();
    {
        // The form lives in this block only, so it is closed and destroyed before the library's
        // files are removed and made again further down.
        auto w = open();
        add_risk(*w, typed.number, typed.phase);
        w->PageFrame1->setCurrentWidget(w->pgDetails);
        for (std::size_t i = 0; i < typed.texts.size(); ++i) {
            const std::string& text = typed.texts[i].second;
            if (text.empty()) continue;
            QPlainTextEdit* box = w->edtTeksten[i];
            // Ties the index to the field by the box's object name. If the boxes were put in
            // another order, the case would stop here instead of typing a text into the wrong
            // field.
            ASSERT_EQ(box->objectName().toStdString(), "edt" + typed.texts[i].first);
            box->setPlainText(QString::fromStdString(text::strtran(text, "\r\n", "\n")));
            box->document()->setModified(true);
        }
        // Each link: "Nieuw" on the page, then its code and text typed in its row; a code
        // the risk has already is refused first.
        w->PageFrame1->setCurrentWidget(w->pgKoppelingen);
        // The new row is found by its placeholder text and not by position, since the grid decides
        // where it goes. This works as long as the previous "nieuw" has been given a code; with
        // two of them the upper one would be returned.
        auto new_link = [&w]() -> QTableWidgetItem* {
            w->run("cmdnew");
            for (int r = 0; r < w->grdKoppelingen->rowCount(); ++r)
                if (w->grdKoppelingen->item(r, 0)->text() == "nieuw")
                    return w->grdKoppelingen->item(r, 0);
            return nullptr;
        };
        QTableWidgetItem* first = new_link();
        ASSERT_NE(first, nullptr);
        // The row number is taken before the code is typed, and the text goes into the same row
        // afterwards, so typing a code must not move the row.
        const int row = first->row();
        first->setText("2200");
        w->grdKoppelingen->item(row, 1)->setText(QString::fromStdString(long_text));
        QTableWidgetItem* second = new_link();
        ASSERT_NE(second, nullptr);
        prompts.answer(button::ok);
        second->setText("2200");
        ASSERT_EQ(prompts.questions.size(), 1u) << "the refusal told";
        EXPECT_EQ(prompts.questions[0].text, "Deze hoofdcode is al geselecteerd.");
        EXPECT_EQ(second->text().toStdString(), "nieuw") << "the refused code taken back";
        second->setText("22");
        // Both comparisons are made while the form is still open, so the entries must have reached
        // the files by the time the list is shown and not only at closing.
        w->PageFrame1->setCurrentWidget(w->pgRisicos);
        EXPECT_EQ(stored_rows("vgplan31", risk_fields), wanted_risks);
        EXPECT_EQ(links_stored(), wanted_links);
        w->close();
    }

    // The same through the stores alone; the refused code is left out.
    empty_own_library();
    xbase::session s;
    xbase::table* risks = tarnok::document::open_risk_library(s, data_, false);
    xbase::table* links = tarnok::document::open_risk_links(s, data_, false);
    ASSERT_TRUE(risks && links);
    // Both tables are buffered before anything is entered. The checks read the files through a
    // separate table, so they also show that enter_risk wrote its rows out.
    risks->set_buffering(true);
    links->set_buffering(true);
    EXPECT_TRUE(enter_risk(*risks, *links, typed));
    EXPECT_EQ(stored_rows("vgplan31", risk_fields), wanted_risks);
    EXPECT_EQ(links_stored(), wanted_links);
    risk_entry twice = typed;
    twice.number = "7.2";
    // The first "72" is stored and the second is refused. The row already added for the second
    // keeps its placeholder, which is why the last stored link is "7.2|nieuw|".
    twice.links = {{"72", ""}, {"72", ""}};
    EXPECT_FALSE(enter_risk(*risks, *links, twice)) << "a code the risk has is refused";
    EXPECT_EQ(links_stored().back(), "7.2|nieuw|");
}

TEST_F(risk_library, deleting_a_row_takes_all_links_of_its_number_and_renumbering_moves_them)
{
    {
        // The form is closed within this block, so that the sample tables can be put back while
        // nothing holds them.
        auto w = open();
        // The design phase of 1.1, and a risk 1.10 on 72.
        add_risk(*w, "1.1", "O");
        // 1.10 begins with 1.1, so a search that compared only the start of the number would move
        // its link too. Its link on 72 must stay where it is.
        add_risk(*w, "1.10", "U");
        link(*w, "1.10", "U", "72  Voorbeeldwerken in verharding");
        // Renumbering the design row moves every link of "1.1", not those of "1.10";
        // the execution row keeps the old number.
        ASSERT_TRUE(w->change_number(row_of(*w, "1.1", "O"), "3"));
        EXPECT_EQ(risks_stored(), (strings{"1|", "1.1|U", "1.2|O", "1.3|U", "3|O", "1.10|U"}));
        // The link changes its number in place: it is still the first row, now under 3. The
        // execution row 1.1 keeps its number but has no link left, as links know no phase.
        EXPECT_EQ(links_stored(),
                  (strings{"3|711010|Ontgraven van voorbeeldgrond", "1.2|22|Grondwerk",
                           "1.2|711099|Grondwerk", "1.3|2200|Grondwerk", "1.3|711099|Grondwerk",
                           "1.10|72|Voorbeeldwerken in verharding"}));
        w->close();
    }
    restore_sample({"vgplan31", "vgplan32"});
    auto w = open();
    add_risk(*w, "1.1", "O");
    enter(*w, row_of(*w, "1.1", "O"));
    prompts.answer(button::no);
    w->run("cmddelete");
    EXPECT_EQ(prompts.questions.back().text, "Knelpunt 1.1 verwijderen?");
    EXPECT_EQ(prompts.questions.back().title, "Verwijderen");
    EXPECT_EQ(prompts.questions.back().code, 36);
    // Four risks of the sample and the one added here.
    EXPECT_EQ(risks_stored().size(), 5u) << "No keeps everything";
    prompts.answer(button::yes);
    w->run("cmddelete");
    EXPECT_EQ(risks_stored(), (strings{"1|", "1.1|U", "1.2|O", "1.3|U"}));
    EXPECT_EQ(links_stored(), (strings{"1.2|22|Grondwerk", "1.2|711099|Grondwerk",
                                       "1.3|2200|Grondwerk", "1.3|711099|Grondwerk"}))
        << "the execution row's links go too";
}

TEST_F(risk_library, catalogue_codes_dropped_on_the_links_are_refused_under_a_longer_code)
{
    auto w = open();
    struct drop_case
    {
        const char* reason;
        const char* risk;
        const char* risk_phase;
        dragged source;
        // Whether drop_code returns true. It is kept apart from the warning because a drop can
        // also be turned down silently, as in the last two cases.
        bool taken;
        bool refused; // the warning shown
    };
    // The cases share one form and one library and run in order, so links taken earlier are there
    // for later ones. A dropped code is refused when a code of the risk begins with it: 1.3 has
    // 2200, so 22 is refused. The other way round is allowed: 1.2 has 22 and takes 2200.
    const drop_case cases[] = {
        {"a four-character code beginning with the dropped one", "1.3", "U",
         dragged("CAT", "22  Grondwerk"), false, true},
        {"the same code", "1.3", "U", dragged("CAT", "2200  Grondwerk"), false, true},
        {"a longer code under the two-character one", "1.2", "O",
         dragged("CAT", "2200  Grondwerk"), true, false},
        {"a main code with its unit, the code taken out of its text", "1", "",
         dragged("CAT", "220010  Ontgraven 220010  (m3)"), true, false},
        {"another chapter", "1", "", dragged("CAT", "72  Voorbeeldwerken in verharding"), true,
         false},
        {"not a catalogue in the source list", "1", "",
         dragged("CAT", "721010  Bestraten", "Veiligheid- en gezondheidsplan"), false, false},
        {"another source", "1", "", dragged("PLANDIR", "7210  Bestraten"), false, false},
    };
    for (const drop_case& c : cases) {
        SCOPED_TRACE(c.reason);
        w->PageFrame1->setCurrentWidget(w->pgRisicos);
        enter(*w, row_of(*w, c.risk, c.risk_phase));
        w->PageFrame1->setCurrentWidget(w->pgKoppelingen);
        const strings before = links_stored();
        // The questions are cleared so that the count below belongs to this case alone. An answer
        // is queued only where a warning is expected, since an unused one would be left for a
        // later question.
        prompts.questions.clear();
        if (c.refused) prompts.answer(button::ok);
        EXPECT_EQ(w->drop_code(&c.source), c.taken);
        EXPECT_EQ(prompts.questions.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(prompts.questions[0].text, "Deze hoofdcode is al geselecteerd.");
        }
        if (!c.taken) {
            EXPECT_EQ(links_stored(), before);
        }
    }
    // The sample's five links come first, then the accepted drops in the order of the cases.
    // Taking 220010 out of "Ontgraven 220010  (m3)" leaves the one blank before it and the two
    // after it, hence three blanks in the stored text.
    EXPECT_EQ(links_stored(),
              (strings{"1.1|711010|Ontgraven van voorbeeldgrond", "1.2|22|Grondwerk",
                       "1.2|711099|Grondwerk", "1.3|2200|Grondwerk", "1.3|711099|Grondwerk",
                       "1.2|2200|Grondwerk", "1|220010|Ontgraven   (m3)",
                       "1|72|Voorbeeldwerken in verharding"}));
    // The page shows the current risk's links by main code.
    w->PageFrame1->setCurrentWidget(w->pgRisicos);
    enter(*w, row_of(*w, "1", ""));
    w->PageFrame1->setCurrentWidget(w->pgKoppelingen);
    EXPECT_EQ(list(w->grdKoppelingen, 1), (strings{"220010", "72"}));
    EXPECT_EQ(w->lblKoppelingKnelpunt->text().toStdString(), "1  Grondwerk");
    // A typed code the risk has already is refused; another is written.
    prompts.answer(button::ok);
    // Row 1 is the link on 72. The refused code leaves it as it was, and the next call changes the
    // same row to 7210. Only the code changes: the text of 72 stays, as the last comparison shows.
    EXPECT_FALSE(w->change_link_code(1, "220010"));
    EXPECT_EQ(list(w->grdKoppelingen, 1), (strings{"220010", "72"}));
    EXPECT_TRUE(w->change_link_code(1, "7210"));
    prompts.answer(button::yes);
    w->grdKoppelingen->setCurrentCell(0, 0);
    w->run("cmddelete");
    EXPECT_EQ(prompts.questions.back().text, "Hoofdcode 220010 verwijderen uit knelpunt 1?");
    w->PageFrame1->setCurrentWidget(w->pgRisicos);
    EXPECT_EQ(links_stored(),
              (strings{"1.1|711010|Ontgraven van voorbeeldgrond", "1.2|22|Grondwerk",
                       "1.2|711099|Grondwerk", "1.3|2200|Grondwerk", "1.3|711099|Grondwerk",
                       "1.2|2200|Grondwerk", "1|7210|Voorbeeldwerken in verharding"}));
}

TEST_F(risk_library, the_tree_page_lists_exact_links_only_and_takes_own_risks)
{
    auto w = open();
    // The design phase of 1.1 (on 711010) beside its execution phase, and a risk 1.4 on
    // 7110 (the sample's risks all have codes under it).
    add_risk(*w, "1.1", "O");
    // A risk linked to 7110 itself is needed to tell an exact match from one that merely begins
    // with the code.
    add_risk(*w, "1.4", "U");
    link(*w, "1.4", "U", "7110  Ontgraven");
    w->PageFrame1->setCurrentWidget(w->pgHoofdcodes);
    ASSERT_NE(w->oletree, nullptr);
    EXPECT_GT(w->oletree->topLevelItemCount(), 0) << "the catalogue's tree";
    // The key of a node is its main code followed by an underscore. The parent is opened before
    // its child 7110 is looked up.
    w->oletree->set_expanded(w->oletree->find("71_"), true);
    ASSERT_NE(w->oletree->find("7110_"), nullptr);
    EXPECT_FALSE(w->btnnieuw->enabled());
    EXPECT_FALSE(w->btnvorige->enabled());
    w->select_node("711010_");
    EXPECT_EQ(w->selected_code(), "711010");
    // One link row gives two lines here. The link on 711010 belongs to the number 1.1, so each
    // phase of that number is listed.
    EXPECT_EQ(list(w->grdBoom, 2), (strings{"1.1|U", "1.1|O"})) << "both phases";
    w->select_node("7110_");
    EXPECT_EQ(list(w->grdBoom, 2), (strings{"1.4|U"})) << "not the risks of its items";
    w->select_node("71_");
    EXPECT_EQ(w->grdBoom->rowCount(), 0);

    // A risk of the own library dropped on the list is linked to the selected code.
    w->select_node("7110_");
    dragged outside("VGABOMA", "1  Grondwerk");
    // An outside risk is turned down without a message, so no answer is queued for it. The same
    // risk dragged from the own library is taken next.
    EXPECT_FALSE(w->drop_risk(&outside));
    dragged own("VGPLAN", "1  Grondwerk");
    EXPECT_TRUE(w->drop_risk(&own));
    // The list is ordered by number and not by entry: risk 1 stands first although its link was
    // added last, as the next check shows. The link's text is that of the selected node and not
    // that of the risk.
    EXPECT_EQ(list(w->grdBoom, 1), (strings{"1", "1.4"}));
    EXPECT_EQ(links_stored().back(), "1|7110|Ontgraven");
    prompts.answer(button::ok);
    EXPECT_FALSE(w->drop_risk(&own));
    EXPECT_EQ(prompts.questions.back().text, "Deze hoofdcode is al geselecteerd.");
    // "Wissen" removes exactly that link.
    w->grdBoom->setCurrentCell(0, 0);
    prompts.answer(button::yes);
    w->run("cmddelete");
    EXPECT_EQ(prompts.questions.back().text, "Hoofdcode 7110 verwijderen uit knelpunt 1?");
    EXPECT_EQ(list(w->grdBoom, 1), (strings{"1.4"}));
    // The sample's five links and the one of risk 1.4.
    EXPECT_EQ(links_stored().size(), 6u);
    // The row entered there is the current risk for the list page.
    w->grdBoom->setCurrentCell(0, 0);
    w->PageFrame1->setCurrentWidget(w->pgRisicos);
    EXPECT_EQ(w->grdRisicos->currentRow(), row_of(*w, "1.4", "U"));
    // Without a selected code nothing is dropped.
    w->PageFrame1->setCurrentWidget(w->pgHoofdcodes);
    w->select_node("");
    EXPECT_FALSE(w->drop_risk(&own));
}

TEST_F(risk_library, next_and_previous_walk_the_risks_and_stay_at_the_ends)
{
    auto w = open();
    enter(*w, 0);
    w->PageFrame1->setCurrentWidget(w->pgDetails);
    w->run("cmdprev");
    EXPECT_NE(w->lblKnelpunt->text().toStdString().find("Grondwerk"), std::string::npos);
    // From the first risk, three steps reach 1.3, the last of the four. The fourth step must leave
    // it there and not wrap round to the first.
    for (int i = 0; i < 4; ++i) // one past the last
        w->run("cmdnext");
    EXPECT_NE(w->lblKnelpunt->text().toStdString().find("Instorten van de sleuf"),
              std::string::npos);
    w->PageFrame1->setCurrentWidget(w->pgKoppelingen);
    EXPECT_EQ(list(w->grdKoppelingen, 1), (strings{"2200", "711099"}));
    w->run("cmdprev");
    EXPECT_EQ(list(w->grdKoppelingen, 1), (strings{"22", "711099"}))
        << "the links follow the risk";
}

// Every file of the outside library, byte for byte.
std::map<std::string, std::string> library_files(const fs::path& folder)
{
    // The key is the file name, so a memo, index or other file newly made beside the tables counts
    // as a difference as well. The files are read in binary mode so that no line ends are
    // translated.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with("vgaboma")) {
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
        }
    return out;
}

TEST_F(risk_library, the_outside_library_is_shown_read_only_and_never_written)
{
    make_outside_library({{"5", "Aboma-risico", "", "", "", "", "U", 0.0},
                          {"6", "Tweede", "", "", "", "", "O", 0.0}},
                         {{"5", "71", "Grond"}});
    // Taken once the tables have been made and before the form opens them, so changes made by
    // merely opening are caught too.
    const auto before = library_files(data_);
    {
        auto w = open(true);
        EXPECT_EQ(w->windowTitle().toStdString(),
                  "Stamgegevens veiligheids- en gezondheidsplan Aboma");
        EXPECT_EQ(list(w->grdRisicos, 2), (strings{"|5", "|6"})) << "the outside risks";
        EXPECT_FALSE(w->btnnieuw->enabled());
        EXPECT_FALSE(w->btnwissen->enabled());
        EXPECT_FALSE(w->grdRisicos->item(0, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(w->grdRisicos->cellWidget(0, 2)->isEnabled());
        enter(*w, 0);
        w->PageFrame1->setCurrentWidget(w->pgDetails);
        EXPECT_FALSE(w->edtTeksten[0]->isEnabled());
        EXPECT_FALSE(w->optOntwerp->isEnabled());
        w->PageFrame1->setCurrentWidget(w->pgRisicos);
        // The methods are called directly, past the disabled cells and buttons, so each must
        // refuse by itself. No answer is queued, and the check after the block requires that no
        // question was asked.
        EXPECT_FALSE(w->change_phase(0, "B"));
        EXPECT_FALSE(w->change_number(0, "9"));
        w->cmdNew();
        w->cmdDelete();
        w->PageFrame1->setCurrentWidget(w->pgKoppelingen);
        EXPECT_FALSE(w->grdKoppelingen->item(0, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(w->change_link_code(0, "72"));
        dragged code("CAT", "72  Voorbeeldwerken in verharding");
        EXPECT_FALSE(w->drop_code(&code));
        w->cmdNew();
        w->cmdDelete();
        w->PageFrame1->setCurrentWidget(w->pgHoofdcodes);
        w->select_node("72_");
        // The alias is the one the own library's risks have and a code is selected, so neither of
        // those reasons for refusal seen on the tree page applies.
        dragged risk("VGPLAN", "5  Aboma-risico");
        EXPECT_FALSE(w->drop_risk(&risk));
        w->cmdDelete();
        w->run("cmdclose");
    }
    EXPECT_TRUE(prompts.questions.empty()) << "nothing even asked";
    // Compared after the form is gone, which includes anything it might write while closing.
    EXPECT_EQ(library_files(data_), before);
}

TEST(plan_dialog, each_tick_and_option_gives_its_answer_and_cancel_gives_blanks)
{
    // Qt needs its application object before the first widget is made, so this must stay ahead of
    // the dialogs.
    with_gui gui;
    struct dialog_case
    {
        bool outside, own;
        int option; // 0, 1, 2
        const char* answer;
        bool options_enabled;
    };
    // The first character adds up the ticks: 1 for the outside library, 2 for the own one, 3 for
    // both, a blank for none. The second is the option plus one. So own only with option 2 gives
    // "23", and no tick with option 1 gives " 2". The options are enabled only while both boxes
    // are ticked.
    const dialog_case cases[] = {
        {true, true, 0, "31", true},   {true, true, 1, "32", true},
        {true, true, 2, "33", true},   {true, false, 0, "11", false},
        {false, true, 2, "23", false}, {false, false, 1, " 2", false},
    };
    for (const dialog_case& c : cases) {
        SCOPED_TRACE(c.answer);
        tarnok::frmvgplaninvoegen d;
        EXPECT_TRUE(d.chkAboma->isChecked());
        EXPECT_TRUE(d.chkEigen->isChecked());
        EXPECT_TRUE(d.optBeide->isChecked());
        EXPECT_TRUE(d.cmdOK->isDefault());
        // The option first, then the ticks: a disabled option still counts.
        (c.option == 0 ? d.optBeide : c.option == 1 ? d.optAboma : d.optEigen)->setChecked(true);
        d.chkAboma->setChecked(c.outside);
        d.chkEigen->setChecked(c.own);
        EXPECT_EQ(d.optAboma->isEnabled(), c.options_enabled);
        EXPECT_EQ(d.optEigen->isEnabled(), c.options_enabled);
        d.cmdOK->click();
        EXPECT_EQ(d.result_text(), c.answer);
    }
    tarnok::frmvgplaninvoegen cancelled;
    cancelled.cmdAnnuleren->click();
    EXPECT_EQ(cancelled.result_text(), "  ");
    tarnok::frmvgplaninvoegen closed;
    // A tick is changed before closing so that the dialog differs from its opening state. Closing
    // must still give two blanks and not an answer made from the ticks.
    closed.chkEigen->setChecked(false);
    closed.show();
    closed.close();
    EXPECT_EQ(closed.result_text(), "  ");
    // Modally, OK as the user presses it.
    QTimer::singleShot(0, [] {
        // ask does not return until its dialog closes, so the click is queued beforehand and runs
        // inside the dialog's own event loop. With another window in front the cast gives null and
        // nothing is clicked. The untouched dialog answers "31".
        if (auto* d = qobject_cast<tarnok::frmvgplaninvoegen*>(QApplication::activeModalWidget()))
            d->cmdOK->click();
    });
    EXPECT_EQ(tarnok::frmvgplaninvoegen::ask(nullptr), "31");
}

} // namespace
} // namespace masterdata_test
