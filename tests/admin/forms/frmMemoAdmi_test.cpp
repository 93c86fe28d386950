// The remarks dialog of an item: the week it opens on, the page it shows first, what
// leaving a week, the arrows, OK and Annuleren store and answer.
#include "admin/forms/frmMemoAdmi.h"

#include "admin/week_remarks.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include "../admin_fixture.h"
#include "forms_app.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using admin_test::day;

// Item 010010 of a document whose work starts on Wednesday 10 January 2024, administered.
class frmMemoAdmi_test : public admin_test::admin_folder
{
protected:
    void SetUp() override
    {
        forms_app();
        admin_folder::SetUp();
        administered_items({"010010"}, admin_test::work_from("10-01-2024"));
        admi_ = &admi();
    }
    // The remark of the week beginning on `monday`, as the dialog stores it on leaving
    // that week.
    void week_remark(text::date monday, const std::string& text)
    {
        tarnok::week_remarks w(*admi_, "010010", false, day(10, 1, 2024), monday,
                               day(15, 3, 2024));
        w.schrijfopmerking(text);
    }
    std::string remark_of(text::date monday)
    {
        for (long n = 1; n <= admi_->reccount(); ++n) {
            admi_->go(n);
            if (admi_->get("datum").as_date() == monday &&
                admi_->get("wijziging").as_string() == " ")
                return admi_->get("opmerking").as_string();
        }
        return "<none>";
    }
    tarnok::week_remarks weeks(text::date report)
    {
        return tarnok::week_remarks(*admi_, "010010", false, day(10, 1, 2024), report,
                                    day(15, 3, 2024));
    }

    xbase::table* admi_ = nullptr;
};

TEST_F(frmMemoAdmi_test, it_opens_on_the_report_week_and_on_its_remark_when_there_is_no_other)
{
    week_remark(day(5, 2, 2024), "vijfde week");
    tarnok::week_remarks w = weeks(day(8, 2, 2024));
    tarnok::frmMemoAdmi d(w, "", "Opmerkingen bij post 010010", QFont("Courier New", 11));
    EXPECT_EQ(d.windowTitle(), "Opmerkingen bij post 010010");
    EXPECT_EQ(d.cboweek->count(), 10);
    EXPECT_EQ(d.cboweek->currentText(), "5");
    EXPECT_EQ(d.lbldatum->text(), "05-02-2024");
    EXPECT_EQ(d.edtweek->toPlainText(), "vijfde week");
    EXPECT_EQ(d.pages->currentIndex(), 1) << "the general remark is empty";
    EXPECT_EQ(d.edtweek->font().family(), QFont("Courier New", 11).family());
    EXPECT_EQ(d.edtalgemeen->font().pointSize(), 11);
    EXPECT_EQ(d.minimumSize(), QSize(200, 150));

    tarnok::week_remarks none = weeks({});
    tarnok::frmMemoAdmi general(none, "algemeen", "", QFont());
    EXPECT_EQ(general.windowTitle(), "Opmerking");
    EXPECT_EQ(general.cboweek->currentText(), "1");
    EXPECT_EQ(general.lbldatum->text(), "08-01-2024");
    EXPECT_EQ(general.pages->currentIndex(), 0);
}

// Without a start of work the item's undated record, its general remark, was read and
// written as a week: what was typed on "Weken" went over the general remark's record.
TEST_F(frmMemoAdmi_test, without_a_start_of_work_there_are_no_weeks)
{
    // The general remark as the item's remark command stores it.
    at("23", "01001000", 0);
    view_.memo_answer = "algemeen";
    object_->opmerking();
    const long records = admi_->reccount();
    tarnok::week_remarks w(*admi_, "010010", false, {}, {}, day(15, 3, 2024));
    tarnok::frmMemoAdmi d(w, "algemeen", "", QFont());
    EXPECT_FALSE(d.pages->isTabEnabled(1));
    EXPECT_EQ(d.pages->currentIndex(), 0);
    EXPECT_EQ(d.edtweek->toPlainText(), "");
    d.edtweek->setPlainText("een week");
    d.cmdvolgende->click();
    d.edtalgemeen->setPlainText("nieuw");
    QTimer::singleShot(0, [&] { d.cmdok->click(); });
    EXPECT_EQ(d.vraag(), "nieuw");
    EXPECT_EQ(admi_->reccount(), records);
    admi_->go(records);
    EXPECT_EQ(admi_->get("opmerking").as_string(), "algemeen");
}

TEST_F(frmMemoAdmi_test, leaving_a_week_stores_it_and_ok_answers_the_general_remark)
{
    week_remark(day(15, 1, 2024), "tweede");
    week_remark(day(4, 3, 2024), "negende");
    tarnok::week_remarks w = weeks(day(8, 2, 2024));
    tarnok::frmMemoAdmi d(w, "oud", "", QFont());
    d.edtweek->setPlainText("vijfde");
    d.cboweek->setCurrentIndex(6);
    EXPECT_EQ(remark_of(day(5, 2, 2024)), "vijfde");
    EXPECT_EQ(d.lbldatum->text(), "19-02-2024");
    EXPECT_EQ(d.edtweek->toPlainText(), "");

    d.cmdvorige->click();
    EXPECT_EQ(remark_of(day(19, 2, 2024)), "") << "week 7 left empty, stored empty";
    EXPECT_EQ(d.cboweek->currentText(), "5");
    EXPECT_EQ(d.edtweek->toPlainText(), "vijfde");
    d.cmdvorige->click();
    EXPECT_EQ(d.cboweek->currentText(), "2");
    d.cmdvorige->click();
    EXPECT_EQ(d.cboweek->currentText(), "2") << "the earliest stays";
    d.cmdvolgende->click();
    d.cmdvolgende->click();
    EXPECT_EQ(d.cboweek->currentText(), "9");
    EXPECT_EQ(d.edtweek->toPlainText(), "negende");

    // Lines are stored as the files keep them, with carriage return and line feed.
    d.edtweek->setPlainText("negende,\naangevuld");
    d.edtalgemeen->setPlainText("nieuw\nen meer");
    QTimer::singleShot(0, [&] { d.cmdok->click(); });
    EXPECT_EQ(d.vraag(), "nieuw\r\nen meer");
    EXPECT_EQ(text::rtrim(remark_of(day(4, 3, 2024))), "negende,\r\naangevuld");
    tarnok::week_remarks again = weeks(day(4, 3, 2024));
    tarnok::frmMemoAdmi shown(again, "nieuw\r\nen meer", "", QFont());
    EXPECT_EQ(shown.edtalgemeen->toPlainText(), "nieuw\nen meer");
    EXPECT_EQ(shown.edtweek->toPlainText(), "negende,\naangevuld");
}

TEST_F(frmMemoAdmi_test, annuleren_keeps_the_general_remark_and_the_last_week_shown)
{
    tarnok::week_remarks w = weeks(day(8, 2, 2024));
    tarnok::frmMemoAdmi d(w, "oud", "", QFont());
    d.edtweek->setPlainText("vijfde");
    d.cboweek->setCurrentIndex(0);
    d.edtweek->setPlainText("eerste, niet bewaard");
    d.edtalgemeen->setPlainText("weg");
    QTimer::singleShot(0, [&] { d.cmdannuleren->click(); });
    EXPECT_EQ(d.vraag(), "oud");
    EXPECT_EQ(remark_of(day(5, 2, 2024)), "vijfde");
    EXPECT_EQ(remark_of(day(8, 1, 2024)), "<none>");
}

} // namespace
