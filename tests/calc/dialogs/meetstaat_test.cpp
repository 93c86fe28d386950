// The take-off sheet over a document the tests build, with the real engine: the total
// chosen on opening, sums and the formula, measuring lines taken from the clipboard by
// the sheet's own poll, what storing writes and carries on, the closing question, and a
// stored sheet that cannot be read.

#include "tests/app/qt_app.h"
#include "tests/calc/calc_fixture.h"

#include "calc/dialogs/frmformule.h"
#include "calc/dialogs/frmformuletarief2.h"
#include "calc/dialogs/frmmeetstaat.h"
#include "document/row_editor_text.h"
#include "document/schema_upgrade.h"
#include "platform/rtf/rich_edit.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/scripted_prompter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace calc_test;
using tarnok::frmmeetstaat;

// Runs the take-off sheet on quantity rows of a real document and checks both the grid and what
// ends up in the document. A test makes an item, opens the sheet on the row after its head, adds
// measurements by hand or through the clipboard, and ends with bewaren() or sluiten(). Grid row 0
// is hidden, row 1 is the header and measurements start at row 2. The clipboard and the cache
// variable belong to the whole process, so SetUp prepares both and TearDown clears the one and
// puts back the other.
class meetstaat : public calc_fixture
{
protected:
    void SetUp() override
    {
        test_application();
        previous_cache_ = qgetenv("XDG_CACHE_HOME");
        // Points the cache at a folder beside the test's data, where temporary_files() counts what
        // the sheet leaves behind.
        qputenv("XDG_CACHE_HOME",
                QByteArray::fromStdString((data_.parent_path() / "cache").string()));
        calc_fixture::SetUp();
        tarnok::document_settings with_sheets;
        with_sheets.meetstaat = true;
        tarnok::document::testbestek1(s_, host_, with_sheets);
        make_engine();
        ui::clipboard::empty();
    }
    void TearDown() override
    {
        ui::clipboard::empty();
        calc_fixture::TearDown();
        qputenv("XDG_CACHE_HOME", previous_cache_);
    }
    // An item whose quantity row has the unit typed in its unit cell; answers the quantity
    // row.
    long item_with_unit(const std::string& item, double quantity, const std::string& unit)
    {
        // add_item answers the head row's record number; the quantity row is the record after it.
        const long head = add_item(item, quantity);
        xbase::table& t = at(head + 1);
        tarnok::document::store_unit(
            t, tarnok::document::typed_unit(unit, t.get("indicatief").as_string()));
        return head + 1;
    }
    std::unique_ptr<frmmeetstaat> open(long recno)
    {
        // The sheet is given no record number and works on the current row, so the table must be
        // moved before it is built.
        at(recno);
        return std::make_unique<frmmeetstaat>(s_, host_.alias, calc());
    }
    // A measurement row added as "Nieuwe regel" adds it, cells by column from 1.
    static void add_measurement(frmmeetstaat& d, const std::vector<std::string>& cells)
    {
        // The new row comes last, so its index is rows() - 1. Cells go in from column 1 because
        // column 0 is hidden; a list shorter than five leaves the remaining columns as they are.
        d.nieuweregel();
        const int row = d.grdMeetstaat->rows() - 1;
        for (std::size_t c = 0; c < cells.size(); ++c)
            d.grdMeetstaat->set_cell_text(row, int(c) + 1, cells[c]);
    }
    std::string text_of(long recno, const char* field)
    {
        // Trailing blanks are cut off, so an empty field compares equal to "".
        return text::rtrim(at(recno).get(field).as_string());
    }
    static std::vector<std::string> row_of(const frmmeetstaat& d, int row)
    {
        std::vector<std::string> out;
        for (int c = 1; c <= 5; ++c)
            out.push_back(d.grdMeetstaat->cell_text(row, c));
        return out;
    }
    std::size_t temporary_files() const
    {
        std::size_t n = 0;
        const fs::path temp = data_.parent_path() / "cache" / "tarnok" / "temp";
        // A directory_iterator throws on a folder that does not exist, and a folder never made
        // simply means no files.
        if (!fs::exists(temp)) return 0;
        for (const auto& e : fs::directory_iterator(temp))
            if (e.path().filename().string().starts_with("meetstaat")) ++n;
        return n;
    }

    QByteArray previous_cache_;
    // Declared before the guard that refers to it: members are destroyed in reverse order, so the
    // guard lets go of the prompter while it still exists.
    ui::scripted_prompter prompts;
    const ui::scoped_prompter use{prompts};
};

TEST_F(meetstaat, a_new_sheet_chooses_its_total_by_the_unit_and_shows_only_the_header)
{
    const long km = item_with_unit("101010", 0, "KM");
    const long st = item_with_unit("102010", 0, "ST");
    {
        // The item's text typed in the window's text editor, as loaded and stored there.
        rtf::rich_edit edit;
        tarnok::document::load_row_text(edit, at(km).get("tekstrtf").as_string(), "Arial", 10);
        edit.select(0, edit.length());
        // The braces are RTF's own group characters and the text has a line break. The window
        // title expected below shows neither: "rood" and "leggen" run together.
        edit.replace_selection("Trottoir {rood}\r\nleggen");
        tarnok::document::store_row_text(doc(), km, edit.rtf());
    }
    auto d = open(km);
    EXPECT_EQ(d->windowTitle().toStdString(), "Meetstaat 101010 Trottoir roodleggen");
    // The options count from 0 and total_text() from 1, so the length is option 1 and total 2. The
    // stored meetkolom counts from 1 as well: 2 for the length, 5 for the formula.
    EXPECT_TRUE(d->optTotaal[1]->isChecked());
    EXPECT_EQ(d->optTotaal[1]->text().toStdString(), "Totaal lengte <l>:");
    EXPECT_EQ(d->grdMeetstaat->rows(), frmmeetstaat::first_row);
    EXPECT_EQ(row_of(*d, 1), (std::vector<std::string>{"Omschrijving", "Aantal", "Lengte",
                                                       "Oppervlakte", "Inhoud"}));
    EXPECT_TRUE(d->grdMeetstaat->locked(1, 1));
    EXPECT_EQ(d->grdMeetstaat->column_width(0), 0) << "the hidden first column";
    EXPECT_TRUE(d->grdMeetstaat->isRowHidden(0));
    EXPECT_FALSE(d->changed());
    EXPECT_TRUE(d->timer.isActive());
    EXPECT_EQ(d->total_text(1), "0");
    EXPECT_EQ(d->total_text(2), "0,00");
    EXPECT_TRUE(open(st)->optTotaal[0]->isChecked());
}

TEST_F(meetstaat, lengths_sum_store_the_quantity_and_the_sheet_reopens_as_stored)
{
    const long row = item_with_unit("101010", 3, "KM");
    {
        auto d = open(row);
        // The count is left blank, and the length still adds up: 12,5 + 7,25 = 19,75.
        add_measurement(*d, {"Noord", "", "12,5"});
        add_measurement(*d, {"Zuid", "", "7,25"});
        EXPECT_TRUE(d->changed());
        EXPECT_EQ(d->total_text(2), "19,75");
        d->bewaren();
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    EXPECT_DOUBLE_EQ(number(row, "hoeveelhd"), 19.75);
    EXPECT_DOUBLE_EQ(number(row - 1, "hoeveelhd"), 19.75) << "the head row follows";
    EXPECT_DOUBLE_EQ(number(row, "meetkolom"), 2);
    EXPECT_EQ(temporary_files(), 0u);

    auto again = open(row);
    EXPECT_FALSE(again->changed());
    ASSERT_EQ(again->grdMeetstaat->rows(), 4);
    // Blank cells come back blank and not as "0", unlike the cells of a line taken from the
    // clipboard.
    EXPECT_EQ(row_of(*again, 2), (std::vector<std::string>{"Noord", "", "12,5", "", ""}));
    EXPECT_EQ(row_of(*again, 3), (std::vector<std::string>{"Zuid", "", "7,25", "", ""}));
    EXPECT_TRUE(again->optTotaal[1]->isChecked());
    EXPECT_EQ(again->total_text(2), "19,75");
    // The stored choice wins over the unit.
    again->optTotaal[3]->setChecked(true);
    // Choosing another total is enough to make the sheet changed, without touching a cell.
    EXPECT_TRUE(again->changed());
}

TEST_F(meetstaat, the_formula_over_the_totals_becomes_the_quantity)
{
    const long row = item_with_unit("101010", 0, "ST");
    {
        auto d = open(row);
        add_measurement(*d, {"a", "2", "1,5"});
        add_measurement(*d, {"b", "3", "2"});
        EXPECT_EQ(d->total_text(1), "5");
        // The count totals 2 + 3 = 5 and the length 1,5 + 2 = 3,5, each column summed on its own
        // and not multiplied row by row, so the formula gives 17,5. The name is found in capitals
        // too, though the label shows it as <l>.
        QTest::keyClicks(d->txtFormule, "<a>*<L>");
        EXPECT_TRUE(d->optTotaal[4]->isChecked()) << "typing chooses the formula";
        EXPECT_EQ(d->total_text(5), "17,50");
        // An invalid formula gives 0 and the sheet stays usable.
        d->txtFormule->setText("<a>**2");
        // setText does not count as typing, so a space is typed after the text to have the sheet
        // handle the formula as user input.
        QTest::keyClick(d->txtFormule, Qt::Key_End);
        QTest::keyClicks(d->txtFormule, " ");
        EXPECT_EQ(d->total_text(5), "0,00");
        // Emptied first, since key clicks insert into the text that is already there.
        d->txtFormule->clear();
        QTest::keyClicks(d->txtFormule, "<a>*<L>");
        d->bewaren();
    }
    EXPECT_DOUBLE_EQ(number(row, "hoeveelhd"), 17.5);
    EXPECT_EQ(text_of(row, "meetform"), "<a>*<L>");
    EXPECT_DOUBLE_EQ(number(row, "meetkolom"), 5);
    auto again = open(row);
    EXPECT_EQ(again->txtFormule->text().toStdString(), "<a>*<L>");
    EXPECT_EQ(again->total_text(5), "17,50");
}

TEST_F(meetstaat, removing_takes_a_measurement_row_and_never_the_header)
{
    auto d = open(item_with_unit("101010", 0, "M"));
    add_measurement(*d, {"a", "", "4"});
    add_measurement(*d, {"b", "", "6"});
    // The active cell is in the header, so nothing is removed and the sheet keeps its four rows.
    d->grdMeetstaat->set_active(1, 1);
    d->verwijderen();
    EXPECT_EQ(d->grdMeetstaat->rows(), 4);
    // The column plays no part: with any cell of row 2 active the whole row goes, "b" moves up
    // into its place and the total drops from 10 to 6.
    d->grdMeetstaat->set_active(2, 3);
    d->verwijderen();
    ASSERT_EQ(d->grdMeetstaat->rows(), 3);
    EXPECT_EQ(d->grdMeetstaat->cell_text(2, 1), "b");
    EXPECT_EQ(d->total_text(2), "6,00");
}

TEST_F(meetstaat, the_poll_takes_measuring_lines_from_the_clipboard)
{
    auto d = open(item_with_unit("101010", 0, "M2"));
    d->show();
    ui::clipboard::set_text("TARNOK#Trottoir#A2L12,5O31,25I");
    // The sheet's own timer takes it.
    QTRY_COMPARE_WITH_TIMEOUT(d->grdMeetstaat->rows(), 3, 2000);
    EXPECT_EQ(row_of(*d, 2), (std::vector<std::string>{"Trottoir", "2", "12,5", "31,25", "0"}));
    EXPECT_EQ(ui::clipboard::plain_text(), "");
    EXPECT_TRUE(d->changed());
    EXPECT_EQ(d->total_text(3), "31,25");
    EXPECT_TRUE(d->timer.isActive());

    // Without a label "Nieuwe meting", selected to be overtyped; a second line while it is
    // still so named adds another row.
    ui::clipboard::set_text("TARNOKA1");
    // Calling tick() polls once right away, without waiting for the timer.
    d->tick();
    ui::clipboard::set_text("TARNOKL3L4");
    d->tick();
    ASSERT_EQ(d->grdMeetstaat->rows(), 5);
    EXPECT_EQ(row_of(*d, 3), (std::vector<std::string>{"Nieuwe meting", "1", "0", "0", "0"}));
    // L occurs twice in the line, and the last number, 4, is the one kept.
    EXPECT_EQ(row_of(*d, 4), (std::vector<std::string>{"Nieuwe meting", "0", "4", "0", "0"}));
    EXPECT_EQ(d->grdMeetstaat->active_row(), 4);
    // All 13 characters of "Nieuwe meting" are selected.
    EXPECT_EQ(d->grdMeetstaat->selection_length(), 13);

    // Other text stays where it is.
    for (const char* other : {"tarnokA1", "gewone tekst TARNOKA1"}) {
        // The prefix must be in capitals and at the very start of the text; neither of these meets
        // both conditions, so the poll leaves them alone.
        ui::clipboard::set_text(other);
        d->tick();
        EXPECT_EQ(ui::clipboard::plain_text(), other);
    }
    EXPECT_EQ(d->grdMeetstaat->rows(), 5);
}

TEST_F(meetstaat, the_closing_question_stores_drops_or_keeps_the_sheet)
{
    const long row = item_with_unit("101010", 1, "M");
    // Unchanged: no question.
    {
        auto d = open(row);
        // No answer is queued here, because an unchanged sheet closes without asking.
        d->sluiten();
        EXPECT_TRUE(prompts.questions.empty());
        EXPECT_EQ(d->result(), QDialog::Rejected);
    }
    // Cancel keeps it open with the poll running; only a measuring line leaves the
    // clipboard.
    auto d = open(row);
    d->show();
    add_measurement(*d, {"a", "", "5"});
    for (const auto& [clip, after] :
         {std::pair<std::string, std::string>{"TARNOKA1", ""}, {"eigen tekst", "eigen tekst"}}) {
        ui::clipboard::set_text(clip);
        // The answer has to be waiting before sluiten(), which asks its question during the call.
        prompts.answer(ui::button::cancel);
        d->sluiten();
        EXPECT_TRUE(d->isVisible()) << clip;
        EXPECT_TRUE(d->timer.isActive()) << clip;
        EXPECT_EQ(ui::clipboard::plain_text(), after) << clip;
    }
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[0].text,
              "Deze meetstaat is gewijzigd.\nMoet deze meetstaat bewaard worden?");
    EXPECT_EQ(prompts.questions[0].title, "Meetstaat");
    EXPECT_EQ(prompts.questions[0].code, 35);
    EXPECT_EQ(d->grdMeetstaat->rows(), 3) << "the poll ignored the line while asking";
    // The window's close box asks the same; No closes without storing.
    prompts.answer(ui::button::no);
    d->close();
    EXPECT_FALSE(d->isVisible());
    // The document still has its old quantity of 1 and no stored sheet.
    EXPECT_DOUBLE_EQ(number(row, "hoeveelhd"), 1);
    EXPECT_EQ(text_of(row, "meetstaat"), "");
    // Yes stores.
    auto e = open(row);
    add_measurement(*e, {"b", "", "8"});
    prompts.answer(ui::button::yes);
    e->sluiten();
    EXPECT_EQ(e->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(number(row, "hoeveelhd"), 8);
}

TEST_F(meetstaat, storing_into_a_sub_item_carries_on_and_into_a_deficode_row_unties_it)
{
    add_item("101010", 10);
    // The sub-item with the catalogue's first deficodes of positions 10 and 20.
    const long sub = item_with_unit("101011", 2, "M") - 1;
    add_item("102010", 1);
    const long line = add_line("102010", "T100", 0);
    // The line's quantity a formula of the sub-item's, through the formula dialog.
    {
        at(line);
        tarnok::frmformuletarief2 d(s_, host_.alias, calc(), locals(), false);
        d.add_variable("W101011");
        ASSERT_FALSE(d.keys().empty());
        ASSERT_EQ(d.keys().back(), "W101011");
        d.optFormule->setChecked(true);
        // The formula names a variable by its place in the list, counted from 1. The sub-item was
        // added last, so the number of keys is its place.
        d.txtFormule->setText(QString::fromStdString("<" + std::to_string(d.keys().size()) +
                                                     ">*2"));
        d.akkoord();
    }
    // Position 10 its unit typed and tied to the sub-item's quantity by half, rounded to a
    // whole number, through the tie's dialog.
    xbase::table& t = doc();
    // The key is "23", the item number and the two-digit position: item 101011, position 10.
    ASSERT_TRUE(tarnok::document::seek_row(t, "2310101110"));
    const long tied = t.recno();
    tarnok::document::store_unit(at(tied), tarnok::document::typed_unit("m", "10101110"));
    {
        at(tied);
        tarnok::frmformule d(s_, host_.alias, calc());
        d.optFormule->setChecked(true);
        d.txtFormule->setText("<hr>*0,5");
        d.cboAfronding->setCurrentIndex(0);
        d.akkoord();
    }
    // One field holds the whole tie: the formula, a bar, and a 1 with the first rounding entry
    // chosen.
    ASSERT_EQ(text_of(tied, "excelname"), "<hr>*0,5|1");
    // Position 20 its unit typed and its settlement code chosen in their cells: the sheet
    // keeps a code of the row's own.
    ASSERT_TRUE(tarnok::document::seek_row(t, "2310101120"));
    const long coded = t.recno();
    tarnok::document::store_unit(at(coded), tarnok::document::typed_unit("m", "10101120"));
    tarnok::document::store_settlement_code(at(coded), "V");
    {
        // Storing 12,5 on the sub-item reaches two other rows: the line becomes 12,5 x 2 = 25, and
        // the tied row 6,25, rounded to 6.
        auto d = open(sub + 1);
        add_measurement(*d, {"a", "", "12,5"});
        d->bewaren();
    }
    EXPECT_DOUBLE_EQ(number(sub + 1, "hoeveelhd"), 12.5);
    EXPECT_DOUBLE_EQ(number(line, "hoeveelhd"), 25) << "the formula naming the sub-item";
    EXPECT_DOUBLE_EQ(number(tied, "hoeveelhd"), 6) << "its tie: 12,5 x 0,5 as a whole number";

    // Both deficode rows get a sheet of their own. The tied row loses its formula and takes the
    // code "L", and its 4,5 is no longer rounded; the other row keeps the "V" chosen for it.
    for (const auto& [recno, code] : {std::pair{tied, "L"}, {coded, "V"}}) {
        auto d = open(recno);
        add_measurement(*d, {"a", "", "4,5"});
        d->bewaren();
        EXPECT_DOUBLE_EQ(number(recno, "hoeveelhd"), 4.5);
        EXPECT_EQ(text_of(recno, "code_hvh"), code);
        EXPECT_EQ(text_of(recno, "excelname"), "");
    }
    // Nothing flows back from a deficode row: the sub-item and the line that depends on it keep
    // their quantities.
    EXPECT_DOUBLE_EQ(number(sub + 1, "hoeveelhd"), 12.5) << "a deficode row changes itself only";
    EXPECT_DOUBLE_EQ(number(line, "hoeveelhd"), 25);
}

TEST_F(meetstaat, a_stored_sheet_that_cannot_be_read_opens_empty_and_stays_stored)
{
    const long row = item_with_unit("101010", 1, "M");
    // Hand-made: damaged stored sheets, which no version writes.
    for (const char* stored :
         {"<sheet rows=", "<!DOCTYPE sheet [<!ENTITY x 'y'>]><sheet rows='2' cols='6'/>",
          "<sheet rows='999999999' cols='6'/>", "kapot"}) {
        SCOPED_TRACE(stored);
        // Cleared on each round, so that the count of one below covers this stored text alone.
        prompts.questions.clear();
        // Written straight into the field, past the sheet. The four texts are a tag cut short, a
        // document type with an entity, a row count far too large, and a word that is no markup at
        // all.
        at(row).set("meetstaat", std::string(stored));
        // Queued before opening, because the message comes while the sheet is being built.
        prompts.answer(ui::button::ok);
        auto d = open(row);
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_NE(prompts.questions[0].text.find("kan niet gelezen worden"), std::string::npos);
        EXPECT_EQ(prompts.questions[0].code, 48);
        EXPECT_EQ(d->grdMeetstaat->rows(), frmmeetstaat::first_row);
        EXPECT_EQ(d->grdMeetstaat->cell_text(1, 2), "Aantal");
        // The empty sheet counts as unchanged, so closing asks nothing and the stored text stays
        // exactly as it was.
        d->sluiten();
        EXPECT_EQ(at(row).get("meetstaat").as_string(), stored);
    }
    EXPECT_EQ(temporary_files(), 0u);
}

} // namespace
