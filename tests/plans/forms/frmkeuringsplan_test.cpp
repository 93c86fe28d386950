// The inspection-plan master-data windows: their lines, numbers and main codes, the
// catalogue drop and the site inspector's code lists, on the sample's plan tables: the
// supervisor's heading 1 and points 1.1 (no code), 1.2 (22, 71) and 1.3 (3130), the
// inspector's heading 2 and points 2.1 and 2.2 (both 2200 and 7110).
#include "../../masterdata/dragged_explorer_node.h"
#include "../../masterdata/forms/master_window_fixture.h"

#include "plans/forms/frmkeuringsplan.h"
#include "plans/forms/frmkeuringsplanverklaring.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace masterdata_test {
namespace {

using tarnok::frmkeuringsplan;
using tarnok::frmkeuringsplandirectie;
using tarnok::frmkeuringsplanopzichter;
using button = ui::button;
using strings = std::vector<std::string>;

using dragged_node = dragged_explorer_node;

// Compares what the window shows with what lies on disk: codes_shown reads the grid, while
// stored_links opens the table file afresh, apart from the window's own work areas, so a change
// the window has made but not yet written does not pass for a stored one. The tests reach a line
// by its number and then drive the window by its commands, its boxes or its grid cells.
class plan_master : public master_window
{
protected:
    // The stored link rows of a table as "number:code:text".
    strings stored_links(const std::string& stem)
    {
        strings out;
        xbase::open_options ro;
        ro.read_only = true;
        auto t = xbase::table::open(data_ / (stem + ".dbf"), ro);
        for (t->go_top(); !t->eof(); t->skip())
            out.push_back(text::rtrim(t->get("volgnummer").as_string()) + ":" +
                          text::rtrim(t->get("hoofdcode").as_string()) + ":" +
                          text::rtrim(t->get("tekst").as_string()));
        return out;
    }
    // The rows of the main-code grid as "code:text", without the line number that stored_links
    // puts in front, since the grid holds the codes of the current line.
    strings codes_shown(frmkeuringsplan& w)
    {
        strings out;
        for (int r = 0; r < w.grdHoofdcodes->rowCount(); ++r)
            out.push_back(w.grdHoofdcodes->item(r, 0)->text().toStdString() + ":" +
                          w.grdHoofdcodes->item(r, 1)->text().toStdString());
        return out;
    }
    static void go_to(frmkeuringsplan& w, const std::string& number)
    {
        // Moves the record pointer of the window's own line table, and refresh then brings the
        // controls into step with it. A number that is not found leaves the table at its end,
        // without failing the test here.
        xbase::table& t = w.lines();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("volgnummer").as_string()) == number) break;
        w.refresh();
    }
    static void show(QWidget& w)
    {
        w.show();
        w.activateWindow();
        // A widget has the keyboard focus only in the active window, so a test that checks
        // hasFocus has to come through here first; the events are processed so that the activation
        // has taken effect on return.
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
    // A list cell typed as the grid's editor would store it.
    static void type_cell(frmkeuringsplan& w, int row, int column, const std::string& text)
    {
        // Setting the text of the item raises the table's change signal, which is what the window
        // hears after a real edit as well. The cell must exist: item() gives null for a row
        // outside the grid.
        w.grid1->item(row, column)->setText(QString::fromStdString(text));
        QApplication::processEvents();
    }
    // The row is looked up by the number it shows at this moment, so it has to be asked again
    // after a renumbering; -1 when no row shows the number.
    static int list_row(frmkeuringsplan& w, const std::string& number)
    {
        for (int r = 0; r < w.grid1->rowCount(); ++r)
            if (w.grid1->item(r, 0)->text().toStdString() == number) return r;
        return -1;
    }
};

TEST_F(plan_master, headings_and_points_and_a_new_line_that_counts_as_a_heading)
{
    frmkeuringsplandirectie w(menus, env());
    ASSERT_TRUE(w.Init());
    EXPECT_EQ(w.windowTitle().toStdString(), "Stamgegevens keuringsplan directievoerder");
    EXPECT_EQ(w.PageFrame1->count(), 3);
    EXPECT_EQ(w.PageFrame1->tabText(2).toStdString(), "Hoofdcodes");
    EXPECT_EQ(w.cboActie->count(), 3);
    struct line_case
    {
        const char* number;
        bool heading;
    };
    for (const line_case c : {line_case{"1", true}, {"1.2", false}}) {
        SCOPED_TRACE(c.number);
        go_to(w, c.number);
        EXPECT_EQ(shown(w.txtNummer), c.number);
        EXPECT_EQ(w.heading(), c.heading);
        EXPECT_EQ(w.cboActie->isEnabled(), !c.heading);
        EXPECT_EQ(w.txtTijdstip->isEnabled(), !c.heading);
    }
    go_to(w, "1.2");
    EXPECT_EQ(w.cboActie->currentText().toStdString(), "D");

    // On the list the headings are bold and their action cannot be entered.
    w.PageFrame1->setCurrentWidget(w.PgLijst);
    // Looked up after the switch to the list page, so that the rows are those the page shows.
    const int heading = list_row(w, "1"), point = list_row(w, "1.1");
    ASSERT_GE(heading, 0);
    EXPECT_TRUE(w.grid1->item(heading, 0)->font().bold());
    EXPECT_TRUE(w.grid1->item(heading, 1)->font().bold());
    EXPECT_FALSE(w.grid1->item(point, 0)->font().bold());
    EXPECT_FALSE(w.grid1->item(heading, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(w.grid1->item(point, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(w.grid1->horizontalHeaderItem(0)->text().toStdString(), "Volgnr.");

    // "Nieuw" on Details writes an empty line at once: a heading until it is numbered.
    w.PageFrame1->setCurrentWidget(w.pgEdit);
    w.run("cmdnew");
    // The supervisor's sample has four lines (1, 1.1, 1.2 and 1.3), so the new one is record 5.
    // The record numbers given to stored() count from one: 1.2 is record 3.
    EXPECT_EQ(w.lines().reccount(), 5);
    EXPECT_EQ(stored("plandir", 5, "volgnummer"), "");
    EXPECT_TRUE(w.heading());
    EXPECT_FALSE(w.cboActie->isEnabled());
    // The number goes to the table at once and lifts the line out of the headings, which is why
    // the action box opens without a move to another line.
    type_into(w.txtNummer, "1.4");
    EXPECT_FALSE(w.heading());
    EXPECT_TRUE(w.cboActie->isEnabled());
    EXPECT_EQ(stored("plandir", 5, "volgnummer"), "1.4");
}

TEST_F(plan_master, a_number_is_refused_when_taken_and_moves_its_main_codes_when_free)
{
    struct renumber_case
    {
        const char* page;
        bool list;
    };
    for (const renumber_case c : {renumber_case{"Details", false}, {"Lijst", true}}) {
        SCOPED_TRACE(c.page);
        restore_sample({"plandir", "plandirh"});
        {
            frmkeuringsplandirectie w(menus, env());
            ASSERT_TRUE(w.Init());
            show(w);
            go_to(w, "1.2");
            // Renumbers by the page under test. The list branch looks for "1.2" on each call, so
            // the second call also relies on the refused 1.3 having been replaced by the old
            // number in its cell.
            auto renumber = [&](const std::string& number) {
                if (c.list) {
                    w.PageFrame1->setCurrentWidget(w.PgLijst);
                    type_cell(w, list_row(w, "1.2"), 0, number);
                } else {
                    w.txtNummer->setFocus();
                    type_into(w.txtNummer, number);
                }
            };
            // The answer is set beforehand because the message appears, and waits for it, within
            // the call that enters the number.
            prompts.answer(button::ok);
            renumber("1.3");
            ASSERT_EQ(prompts.questions.size(), 1u);
            EXPECT_EQ(prompts.questions[0].text,
                      "Dit nummer komt al een keer voor in het bestand.");
            EXPECT_EQ(prompts.questions[0].code, 48);
            if (!c.list) {
                EXPECT_TRUE(w.txtNummer->hasFocus());
            }
            // The refusal keeps the stored number. Links are tied to a line by its number alone,
            // so a second 1.3 would mix codes 22 and 71 with the 3130 of the existing 1.3.
            EXPECT_EQ(stored("plandir", 3, "volgnummer"), "1.2");
            renumber("1.5");
            EXPECT_EQ(stored("plandir", 3, "volgnummer"), "1.5");
            // Both links of 1.2 follow it to 1.5, in their old places in the file, and the link of
            // 1.3 is untouched.
            EXPECT_EQ(stored_links("plandirh"), (strings{"1.5:22:Grondwerk", "1.5:71:Grondwerk",
                                                         "1.3:3130:Asfaltverhardingen"}));
            w.close();
        }
        // The questions are counted from zero in the next round, which again expects exactly one.
        prompts.questions.clear();
    }
}

TEST_F(plan_master, catalogue_codes_dropped_on_the_main_codes_keep_their_text_without_a_unit)
{
    frmkeuringsplandirectie w(menus, env());
    ASSERT_TRUE(w.Init());
    go_to(w, "1.2");
    w.PageFrame1->setCurrentWidget(w.pgHoofdcodes);
    EXPECT_EQ(w.lblVolgnummer->text().toStdString(), "1.2");
    EXPECT_EQ(w.lblOmschrijving->text().toStdString(), "Keuring van het grondwerk");
    EXPECT_EQ(codes_shown(w), (strings{"22:Grondwerk", "71:Grondwerk"}));
    struct drop_case
    {
        const char* reason;
        const char* alias;
        const char* node;
        const char* added; // empty: nothing added
    };
    // Two blanks separate the parts of a node's text. "220101  Ontgraven van grond  (m3)" gives
    // code 220101 and loses the unit after the second pair; in "220102  Ontgraven (handmatig)" a
    // single blank precedes the bracket, so it belongs to the text and stays.
    const drop_case cases[] = {
        {"an item with a unit", "CAT", "220101  Ontgraven van grond  (m3)",
         "220101:Ontgraven van grond"},
        {"an item without one", "CAT", "220102  Ontgraven (handmatig)",
         "220102:Ontgraven (handmatig)"},
        {"a chapter", "CAT", "31  VERHARDINGEN", "31:VERHARDINGEN"},
        {"another source", "PLANDIR", "1.1  Ontgraven", ""},
    };
    strings expected = {"22:Grondwerk", "71:Grondwerk"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const dragged_node node(c.alias, c.node);
        EXPECT_EQ(w.drop_code(&node), *c.added != 0);
        // The list grows from case to case, so each drop is also checked to leave the earlier
        // codes alone and to come last.
        if (*c.added) expected.push_back(c.added);
        EXPECT_EQ(codes_shown(w), expected);
    }
    // A code the line has already: its earlier row becomes current, nothing is added.
    const dragged_node again("CAT", "22  GRONDWERK");
    // The match is on the code alone: the node says "GRONDWERK", yet the row keeps its
    // "Grondwerk". The drop still counts as accepted, unlike one from another source, which
    // answers false.
    EXPECT_TRUE(w.drop_code(&again));
    EXPECT_EQ(codes_shown(w), expected);
    EXPECT_EQ(w.grdHoofdcodes->currentRow(), 0);
}

TEST_F(plan_master, new_and_delete_on_the_main_codes_touch_only_the_current_lines_codes)
{
    frmkeuringsplandirectie w(menus, env());
    ASSERT_TRUE(w.Init());
    go_to(w, "1.2");
    w.PageFrame1->setCurrentWidget(w.pgHoofdcodes);
    EXPECT_EQ(codes_shown(w), (strings{"22:Grondwerk", "71:Grondwerk"}));
    w.run("cmdnew");
    EXPECT_EQ(codes_shown(w), (strings{"22:Grondwerk", "71:Grondwerk", "nieuw:"}));
    // With the main codes in front, the command adds a link instead of a line, so the line table
    // keeps its four records.
    EXPECT_EQ(w.lines().reccount(), 4);
    w.grdHoofdcodes->selectRow(0);
    w.run("cmddelete");
    EXPECT_EQ(codes_shown(w), (strings{"71:Grondwerk", "nieuw:"}));
    // The new link carries the number of the current line but stands at the end of the file, after
    // the link of 1.3.
    EXPECT_EQ(stored_links("plandirh"),
              (strings{"1.2:71:Grondwerk", "1.3:3130:Asfaltverhardingen", "1.2:nieuw:"}));
    EXPECT_EQ(w.lines().reccount(), 4);
    // Next shows the next line's codes on the same page.
    w.run("cmdnext");
    EXPECT_EQ(w.lblVolgnummer->text().toStdString(), "1.3");
    EXPECT_EQ(codes_shown(w), (strings{"3130:Asfaltverhardingen"}));
}

TEST_F(plan_master, closing_stores_an_edited_description_and_a_dropped_code)
{
    {
        frmkeuringsplandirectie w(menus, env());
        ASSERT_TRUE(w.Init());
        go_to(w, "1.2");
        type_into(w.txtOmschr, "Keuring van grondwerk en verdichting");
        EXPECT_EQ(stored("plandir", 3, "omschr"), "Keuring van het grondwerk"); // held
        // The long text, stored when its box loses the focus, with its lines as files keep
        // them.
        w.edtOpmerking->setPlainText("Proctor per vak\nvolgens tekening");
        // setPlainText leaves the document marked as unmodified, where typing would have marked
        // it; the flag is set by hand to make this count as the user's edit.
        w.edtOpmerking->document()->setModified(true);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // The window is not shown in this test and so has no real focus to lose; the event is sent
        // straight to the box.
        QApplication::sendEvent(w.edtOpmerking, &out);
        w.PageFrame1->setCurrentWidget(w.pgHoofdcodes);
        const dragged_node node("CAT", "220301  Verdichten  (m2)");
        ASSERT_TRUE(w.drop_code(&node));
        EXPECT_TRUE(w.cmdClose());
    }
    EXPECT_EQ(stored("plandir", 3, "omschr"), "Keuring van grondwerk en verdichting");
    EXPECT_EQ(stored("plandir", 3, "opmerking"), "Proctor per vak\r\nvolgens tekening");
    // A dropped code is appended, so it is the last link in the file.
    EXPECT_EQ(stored_links("plandirh").back(), "1.2:220301:Verdichten");
    frmkeuringsplandirectie again(menus, env());
    ASSERT_TRUE(again.Init());
    go_to(again, "1.2");
    EXPECT_EQ(again.edtOpmerking->toPlainText().toStdString(),
              "Proctor per vak\nvolgens tekening");
}

TEST_F(plan_master, the_site_inspectors_lists_and_a_free_frequency)
{
    frmkeuringsplanopzichter w(menus, env());
    ASSERT_TRUE(w.Init());
    EXPECT_EQ(w.windowTitle().toStdString(), "Stamgegevens keuringsplan opzichter");
    EXPECT_EQ(w.cboActie->count(), 4);
    ASSERT_EQ(w.cboFrequentie->count(), 4);
    // Row 1, column 1: the list's model holds the code in its first column and the meaning in its
    // second, while the box itself shows the code.
    EXPECT_EQ(w.cboFrequentie->model()->index(1, 1).data().toString().toStdString(), "Dagelijks");
    EXPECT_EQ(w.cmdVerklaringFrequentie->focusPolicy(), Qt::NoFocus);
    go_to(w, "2");
    EXPECT_FALSE(w.cboFrequentie->isEnabled());
    go_to(w, "2.1");
    EXPECT_EQ(w.cboFrequentie->currentText().toStdString(), "1");
    EXPECT_TRUE(w.cboFrequentie->isEnabled());
    const std::string free = "elke tweede week, bij rege"; // 26 characters
    w.cboFrequentie->setEditText(QString::fromStdString(free));
    // Setting the text from code does not raise this signal, which a user's Enter or leaving the
    // box would.
    emit w.cboFrequentie->lineEdit()->editingFinished();
    ASSERT_TRUE(w.cmdClose());
    // The field keeps 25 characters, so the 26th, the final "e", is cut off and the stored text
    // ends in "reg".
    EXPECT_EQ(stored("planopz", 2, "frequentie"), text::left(free, 25));

    // The code list changed in its form fills the list again.
    std::string asked;
    // Takes the place of showing the form to a user: it opens the form on the window's own
    // session, adds one entry and lets the form go before verklaring continues, so the box goes
    // from four entries to five.
    w.show_verklaring = [&](const std::string& list) {
        asked = list;
        tarnok::frmkeuringsplanverklaring f(w.workspace(), data_, list, &w);
        f.nieuw();
    };
    w.verklaring("Frequentie");
    EXPECT_EQ(asked, "Frequentie");
    EXPECT_EQ(w.cboFrequentie->count(), 5);

    // The main codes in code order: a chapter dropped after the line's item group shows
    // before it once the line is shown again.
    w.PageFrame1->setCurrentWidget(w.pgHoofdcodes);
    const dragged_node chapter("CAT", "22  GRONDWERK");
    ASSERT_TRUE(w.drop_code(&chapter));
    // The codes are put in order when a line is shown, so the test leaves 2.1 and returns to it.
    go_to(w, "2.2");
    go_to(w, "2.1");
    EXPECT_EQ(codes_shown(w), (strings{"22:GRONDWERK", "2200:Grondwerk", "7110:Grondwerk"}));
}

TEST_F(plan_master, the_code_list_form_writes_at_once_and_deletes_as_a_list_does)
{
    xbase::session s;
    {
        tarnok::frmkeuringsplanverklaring f(s, data_, "Verslaglegging");
        EXPECT_EQ(f.windowTitle().toStdString(), "Verklaring Verslaglegging");
        const strings shipped = {"M|Mondeling", "R|Rapport", "W|Weekrapport"};
        EXPECT_EQ(f.entries(), shipped);
        EXPECT_EQ(f.current(), 0);
        f.nieuw();
        EXPECT_EQ(f.entries(), (strings{"M|Mondeling", "R|Rapport", "W|Weekrapport", "Nieuw|"}));
        EXPECT_EQ(f.current(), 3);
        type_into(f.txtOmschr, "schriftelijk");
        // The list ships with three entries, so the new one is record 4, and its description is on
        // disk without the form being closed.
        EXPECT_EQ(stored("planvers", 4, "omschr"), "schriftelijk");
        f.verwijder(); // the last: the new last becomes current
        EXPECT_EQ(f.entries(), shipped);
        EXPECT_EQ(f.current(), 2);
        // Each deletion here takes the last entry, so the current place steps back from 2 to 1 to
        // 0.
        f.verwijder();
        f.verwijder();
        EXPECT_EQ(f.entries(), (strings{"M|Mondeling"}));
        EXPECT_EQ(f.current(), 0);
        f.verwijder(); // the only one: an empty list
        EXPECT_TRUE(f.entries().empty());
        EXPECT_EQ(f.current(), -1);
        EXPECT_EQ(shown(f.txtCode), "");
    }
    tarnok::frmkeuringsplanverklaring f(s, data_, "Frequentie");
    EXPECT_EQ(f.windowTitle().toStdString(), "Verklaring Frequentie");
    f.lstCodes->setCurrentCell(0, 0);
    f.verwijder(); // the first: the entry at its place becomes current
    // Of four entries three remain; "D" moves up from place 1 to place 0, and the code box follows
    // it.
    EXPECT_EQ(f.entries(), (strings{"D|Dagelijks", "W|Wekelijks", "P|Per partij"}));
    EXPECT_EQ(shown(f.txtCode), "D");
}

} // namespace
} // namespace masterdata_test
