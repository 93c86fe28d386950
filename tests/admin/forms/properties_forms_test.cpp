// The properties, footer-lines, signature and site-hut dialogs offscreen, on a document
// of the administration fixture: what they show, what their buttons store.

#include "../../content/received_bestek.h"
#include "../admin_fixture.h"

#include "admin/forms/frmInfoAdmi.h"
#include "admin/forms/frmInvoegenKeet.h"
#include "admin/forms/report_foot_forms.h"
#include "app/datafolder/index_rebuild.h"
#include "calc/calc.h"
#include "document/settings_rows.h"
#include "document/table_rewrite.h"
#include "masterdata/data.h"
#include "platform/rtf/reader.h"

#include "forms_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace admin_test {
namespace {

// Keys typed into a control as the user types them.
void type(QWidget* w, const QString& keys)
{
    for (const QChar c : keys) {
        // The key code is 0 and only the text is filled in, so this reaches code that reads the
        // event's text, not code that looks for a particular key. sendEvent delivers at once, so
        // the effect can be checked as soon as type() returns.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

class forms : public admin_folder
{
protected:
    void SetUp() override
    {
        forms_app();
        admin_folder::SetUp();
    }
    // Item 010010 typed as 5 m2 at 250,00.
    std::function<void(tarnok::locals&)> typed()
    {
        // The function captures the fixture and must not outlive it. Its 5 x 250 is where the
        // 1.250,00 in the tests below comes from.
        return [this](tarnok::locals& l) { type_item(l, "010010", "m2", 5, 250); };
    }
    // Each call replaces calc_ and model_, so a reference or a dialog from an earlier call must be
    // finished with first. Tests that call it twice therefore keep the first dialog in a block or
    // loop body of its own.
    tarnok::admin_properties& model()
    {
        // The window's engine on the settings object the window holds now.
        if (!master_) master_ = std::make_unique<tarnok::data>(session_, data_);
        calc_ = std::make_unique<tarnok::calc>(session_, host_.alias, *locals_, *master_,
                                               tarnok::calc_settings{});
        tarnok::properties_env env;
        env.calc = calc_.get();
        model_ = std::make_unique<tarnok::admin_properties>(session_, host_, *locals_, settings_,
                                                            *object_, env);
        return *model_;
    }
    // Reads count characters from position start of the settings row with this key. An absent row
    // gives the word "missing", which lets a test tell it from a row that is there but blank.
    std::string settings(const char* key, long start, long count)
    {
        xbase::table& t = doc();
        // A filter left on the table could hide the row and make it look absent.
        t.clear_filter();
        return tarnok::document::find_settings_row(t, key)
                   ? tarnok::document::settings_text(t, start, count)
                   : "missing";
    }

    // The order of these three matters: members are destroyed last to first, so the model goes
    // before the engine it points to, and the engine before the master data it was given.
    std::unique_ptr<tarnok::data> master_;
    std::unique_ptr<tarnok::calc> calc_;
    std::unique_ptr<tarnok::admin_properties> model_;
};

TEST_F(forms, the_properties_dialog_shows_its_pages_as_the_document_asks)
{
    // Price decimals 2 and 3 are offered in every case and 5 only where the document already uses
    // it. The Euro page goes with the guilder case alone.
    const struct
    {
        const char* why;
        bool with_admi;
        const char* currency;
        bool sub_order; // the client's call-off order read in
        int price_decimals;
        int totaal_width;
        QStringList decimals;
        bool euro_page;
    } cases[] = {
        {"without admi.bwk, guilders", false, "gld", false, 2, 16, {"2", "3"}, true},
        {"with admi.bwk, euros", true, "EUR", false, 2, 16, {"2", "3"}, false},
        {"a sub-order", true, "EUR", true, 3, 16, {"2", "3"}, false},
        {"price decimals 5, totaal N(18,5)", true, "EUR", false, 5, 18, {"2", "3", "5"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one fixture, so each starts over here; the temporary folder below lasts
        // for one round and is deleted at its end.
        fresh();
        QTemporaryDir read;
        if (c.sub_order) {
            // A client's call-off order read in and started, as its open leaves it.
            const fs::path bst = fs::path(read.path().toStdString()) / "ontvangen.bst";
            received_as(bst, call_off_order_file(), "rsx");
            // replace_extension changes the path it is called on, so it works on a copy and bst
            // still names the existing file for the rename. received_ is set before
            // administered_typed, and the assertion after that call confirms that the document
            // became a sub-order.
            received_ = fs::path(bst).replace_extension(".dbf");
            fs::rename(bst, received_);
        }
        administered_typed(typed(), {}, c.with_admi);
        ASSERT_EQ(locals_->s_deelopdracht, c.sub_order);
        if (c.with_admi && c.totaal_width != 16) {
            // Only the last case comes here. It takes the table's own field list, changes totaal
            // to 18 wide with 5 decimals and rewrites the table with it. The index is rebuilt
            // afterwards, as the end of the case reads the table through its dp order.
            auto fields = admi().fields();
            for (auto& f : fields)
                if (text::lower(f.name) == "totaal") {
                    f.width = c.totaal_width;
                    f.decimals = 5;
                }
            tarnok::document::rewrite_beside(session_, host_.alias + "admi", fields, {},
                                             xbase::open_mode::exclusive);
            session_.select(host_.alias + "admi");
            tarnok::indexrebuild(session_, "admi", false, tarnok::index_folders{data_, {}});
        }
        // Currency and decimals are set before the model is opened and the dialog built, because
        // the tabs and the list of decimals are filled from them.
        locals_->valuta_short = c.currency;
        locals_->prijs_decimals = c.price_decimals;
        // The answer has to be waiting before the question comes, since the calls below do not
        // hand control back to the test in between.
        if (!c.with_admi) prompts_.answer(ui::button::yes);
        tarnok::admin_properties& m = model();
        ASSERT_TRUE(m.open(view_));
        tarnok::frmInfoAdmi d(m, {});
        EXPECT_EQ(d.windowTitle(), "Eigenschappen van de administratie");
        QStringList tabs;
        for (int n = 0; n < d.tabs->count(); ++n)
            tabs << d.tabs->tabText(n);
        QStringList want{"Algemeen",      "Instellingen", "Risicoregeling",
                         "Ondertekening", "Opmerkingen",  "Termijnen"};
        if (c.euro_page) want << "Euro";
        EXPECT_EQ(tabs, want);
        QStringList decimals;
        for (int n = 0; n < d.cboPrijsDecimalen->count(); ++n)
            decimals << d.cboPrijsDecimalen->itemText(n);
        EXPECT_EQ(decimals, c.decimals);
        EXPECT_EQ(d.cboNwktermijn->currentText(), "4");
        // For a sub-order the automatic discount must be both chosen and locked. In the other
        // cases it may be chosen, as long as it can still be changed.
        EXPECT_EQ(d.optKortingAuto->isChecked() && !d.optKortingAuto->isEnabled(), c.sub_order);
        EXPECT_EQ(d.lblAanneemsom->text(), "(berekend: 1.250,00)");
        EXPECT_EQ(d.txtAanneemsom->text(), "1.250,00");
        EXPECT_FALSE(d.lstTermijnen->isEnabled()) << "voorlopig";

        d.txtOmschrijf->setText("Wegen");
        d.cmdOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // One character is enough here, since only the presence of each row after OK is tested.
        for (const char* key :
             {"03000001", "03000002", "03020005", "03020007", "03020009", "03020015", "03020016"})
            EXPECT_NE(settings(key, 1, 1), "missing") << key;
        EXPECT_EQ(text::rtrim(settings("03000001", 1, 50)), "Wegen");
        if (c.sub_order) {
            EXPECT_EQ(locals_->admi_korting, 1);
        }
        // Starting at 0 makes the check fail if the totaal field is not found at all.
        int totaal = 0;
        for (const auto& f : admi().fields())
            if (text::lower(f.name) == "totaal") totaal = f.width;
        EXPECT_EQ(totaal, c.totaal_width) << "wide enough: left alone";
        xbase::table& a = admi();
        a.set_order("dp");
        a.go_top();
        EXPECT_EQ(a.get("totaal").as_number(), 1250);
    }
}

TEST_F(forms, framework_yes_and_manual_discount_are_shown_as_set_after_a_reopen)
{
    administered_typed(typed(), work_from("08-01-2024", 4));
    {
        tarnok::admin_properties& m = model();
        ASSERT_TRUE(m.open(view_));
        tarnok::frmInfoAdmi d(m, {});
        // Setting the index from code does not emit activated, so the test calls evaluate() itself
        // before it looks at what the choice has enabled.
        d.cboRisico->setCurrentIndex(0);
        d.evaluate();
        EXPECT_TRUE(d.cboRisicoRaam->isEnabled());
        d.cboRisicoRaam->setCurrentIndex(0);
        d.optKortingHand->setChecked(true);
        d.cmdOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // The reopen: the document's work area is selected, the settings are saved, and make_object()
    // and model() build on what was stored. The first dialog and its model reference ended with
    // the block above, so nothing still uses the objects being replaced.
    session_.select(host_.alias);
    locals_->save();
    make_object();
    tarnok::admin_properties& m = model();
    ASSERT_TRUE(m.open(view_));
    tarnok::frmInfoAdmi d(m, {});
    EXPECT_EQ(d.cboRisicoRaam->currentText(), "Ja");
    EXPECT_TRUE(d.optKortingHand->isChecked());
    EXPECT_TRUE(doc().has_field("rrdatum"));
}

TEST_F(forms, the_parties_typed_in_lines_are_stored_with_carriage_returns)
{
    administered_typed(typed(), work_from("08-01-2024", 4));
    {
        tarnok::admin_properties& m = model();
        ASSERT_TRUE(m.open(view_));
        tarnok::frmInfoAdmi d(m, {});
        d.edtCopdrachtgever->setPlainText("Gemeente Dijkum\nPostbus 1");
        d.edtCopmerking->setPlainText("Eerste regel\ntweede regel");
        d.cmdOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // The edit box separates lines with a bare line feed, while the model keeps carriage
        // return and line feed. OK converts one way and the dialog opened after the reload
        // converts back.
        EXPECT_EQ(m.info.opdrachtgever, "Gemeente Dijkum\r\nPostbus 1");
        EXPECT_EQ(m.info.opmerking, "Eerste regel\r\ntweede regel");
    }
    session_.select(host_.alias);
    locals_->save();
    make_object();
    tarnok::admin_properties& m = model();
    ASSERT_TRUE(m.open(view_));
    EXPECT_EQ(text::rtrim(m.info.opdrachtgever), "Gemeente Dijkum\r\nPostbus 1");
    tarnok::frmInfoAdmi d(m, {});
    EXPECT_EQ(d.edtCopdrachtgever->toPlainText(), "Gemeente Dijkum\nPostbus 1");
}

TEST_F(forms, the_version_list_and_a_number_too_wide_for_its_field)
{
    administered_typed(typed());
    // The records the dialog's OK writes, as the document holds them before.
    const auto records = [this] {
        // An absent row adds "missing" to the string, so a row created by the dialog shows up as a
        // difference just as a changed one does.
        std::string all;
        for (const char* key : {"03000001", "03000002", "03020005", "03020007"})
            all += settings(key, 1, 100) + "|";
        return all;
    };
    const std::string before = records();
    tarnok::admin_properties& m = model();
    ASSERT_TRUE(m.open(view_));
    tarnok::frmInfoAdmi d(m, {});
    // 1.000,00 is not the calculated 1.250,00, so the step to definitief is refused and the box
    // goes back to voorlopig. The prompt that comes with the refusal is answered in advance.
    d.txtAanneemsom->setText("1.000,00");
    prompts_.answer(ui::button::ok);
    d.cboVersie->setCurrentIndex(1);
    // A user's choice emits activated but setCurrentIndex does not, so the signal is sent by hand.
    emit d.cboVersie->activated(1);
    EXPECT_EQ(d.cboVersie->currentText(), "voorlopig") << "the sum differs";
    d.txtAanneemsom->setText("1.250,00");
    // The box stands at voorlopig again and its index is not set here; the handler itself moves it
    // to definitief now that the amounts agree.
    emit d.cboVersie->activated(1);
    EXPECT_EQ(d.cboVersie->currentText(), "definitief");
    EXPECT_EQ(d.txtVersie_n20->text(), "Versie nummer: 1");
    EXPECT_FALSE(d.txtOmschrijf->isEnabled());
    EXPECT_TRUE(d.lstTermijnen->isEnabled());

    // The amount is stored in ten positions, as the settings test below reads it, and 123456789.00
    // takes twelve. setText does not emit editingFinished, so that signal is also sent by hand.
    d.txtBedragZekerheidstelling->setText("123.456.789,00");
    prompts_.answer(ui::button::ok);
    emit d.txtBedragZekerheidstelling->editingFinished();
    EXPECT_EQ(prompts_.questions.back().text, "Dit getal past niet in het veld.");

    // Annuleren writes nothing.
    d.cmdAnnuleren->click();
    EXPECT_EQ(records(), before);
}

TEST_F(forms, the_settings_page_shows_whole_labels_and_dutch_numbers)
{
    administered_typed(typed());
    tarnok::admin_properties& m = model();
    ASSERT_TRUE(m.open(view_));
    tarnok::frmInfoAdmi d(m, {});
    d.tabs->setCurrentIndex(1);
    d.show();
    // The smallest size the user can drag the dialog to.
    d.resize(1, 1);
    QApplication::processEvents();
    QWidget* page = d.tabs->widget(1);
    for (QLabel* l : page->findChildren<QLabel*>()) {
        // "&&" shows as one "&".
        const QString shown = QString(l->text()).replace("&&", "&");
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(shown))
            << shown.toStdString();
    }
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();

    EXPECT_EQ(d.txtBedragZekerheidstelling->text(), "0,00");
    EXPECT_EQ(d.txtOphoogpercentage->text(), "0,00");
    d.optInhouding->setChecked(true);
    d.txtBedragZekerheidstelling->setText("1.234,50");
    d.optOphoogHand->setChecked(true);
    d.txtOphoogpercentage->setText("2,5");
    d.cmdOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // 1.234,50 on the screen is stored with a decimal point and without the thousands separator,
    // right-aligned: three blanks and seven characters fill the ten positions from 30.
    EXPECT_EQ(settings("03020007", 30, 10), "   1234.50");
    EXPECT_EQ(locals_->admi_ophoogperc, 2.5);
}

// A percentage typed in the screens' notation or, without a comma, with a point as the
// grid's cells take it.
TEST_F(forms, a_typed_percentage_reads_its_point_as_the_grid_does)
{
    struct typed_case
    {
        const char* typed;
        double stored;
    };
    // With no comma present the point is the decimal sign, so "1.5" is one and a half and not 15.
    // All five values are exact in binary, which is why plain equality on doubles holds.
    const typed_case cases[] = {
        {"2,5", 2.5}, {"1.5", 1.5}, {"0.25", 0.25}, {"1,25", 1.25}, {"12", 12},
    };
    administered_typed(typed());
    for (const typed_case& c : cases) {
        SCOPED_TRACE(c.typed);
        tarnok::admin_properties& m = model();
        ASSERT_TRUE(m.open(view_));
        tarnok::frmInfoAdmi d(m, {});
        d.optOphoogHand->setChecked(true);
        d.txtOphoogpercentage->setText(c.typed);
        d.cmdOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(locals_->admi_ophoogperc, c.stored);
    }
}

TEST_F(forms, the_footer_dialog_loads_marks_changes_and_saves_six_records)
{
    administered();
    {
        tarnok::frmvoetregelsadmi d(&doc());
        EXPECT_EQ(d.windowTitle(), "Voettekst - Administratie");
        EXPECT_TRUE(d.opt2->isChecked());
        EXPECT_TRUE(d.txtRegel[0]->isEnabled());
        EXPECT_FALSE(d.gewijzigd);
        d.txtRegel[0]->setFocus();
        type(d.txtRegel[0], "eerste");
        EXPECT_TRUE(d.gewijzigd);
        // Saving clears the changed mark. The click on opt1 after it is a new, unsaved change, so
        // closing asks the question, and answering no leaves option 2 and the typed line in the
        // table.
        d.mnuOpslaan->trigger();
        EXPECT_FALSE(d.gewijzigd);
        d.opt1->click();
        EXPECT_FALSE(d.txtRegel[0]->isEnabled());
        prompts_.answer(ui::button::no);
        d.mnuSluiten->trigger();
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].text,
                  "De voettekst is gewijzigd.\r\nWilt u de wijzigingen bewaren?");
    }
    const tarnok::footer_lines f = tarnok::read_footer_lines(doc());
    EXPECT_EQ(f.option, 2) << "the option was not saved";
    EXPECT_EQ(f.lines[0], "eerste");

    // Without a table the dialog can still be built, but it has no toolbar.
    tarnok::frmvoetregelsadmi none(nullptr);
    EXPECT_EQ(none.toolbar, nullptr);
}

TEST_F(forms, the_signature_dialog_starts_standard_and_keeps_one_record)
{
    administered();
    tarnok::frmondertekeningadmi d(&admi());
    EXPECT_EQ(d.windowTitle(), "Ondertekening - Administratie");
    EXPECT_TRUE(d.opt1->isChecked());
    EXPECT_FALSE(d.gewijzigd);
    EXPECT_TRUE(d.txtOndertekening->toPlainText().startsWith(
        "V O O R   A K K O O R D   N A M E N S   D E   O P D R A C H T G E V E R:"));
    // Saved without any change, the standard block is still written, as option 1. Its text is
    // stored as RTF and has to be turned into plain text before it can be searched.
    d.mnuOpslaan->trigger();
    tarnok::signature_block b = tarnok::read_signature(admi());
    EXPECT_EQ(b.option, 1);
    EXPECT_NE(rtf::rtf2tekst(b.text).find("Naam toezichthouder"), std::string::npos);

    d.txtOndertekening->moveCursor(QTextCursor::End);
    // The key goes to the viewport, the child widget that has the text area; a key event it does
    // not accept passes up to the text edit.
    type(d.txtOndertekening->viewport(), "x");
    EXPECT_TRUE(d.opt2->isChecked()) << "typing chooses the own lines";
    EXPECT_TRUE(d.gewijzigd);
    d.mnuOpslaan->trigger();
    // Two saves have been made by now, so a count of one shows that the second replaced the first
    // record instead of adding another.
    long records = 0;
    for (const auto& r : admi_rows())
        records += r.post == "OPM";
    EXPECT_EQ(records, 1);
    EXPECT_EQ(tarnok::read_signature(admi()).option, 2);

    QApplication::clipboard()->setText("Alleen tekst");
    // Pasting replaces the whole block and does not insert at the cursor: neither the standard
    // text nor the typed x remains.
    d.mnuPlakken->trigger();
    EXPECT_EQ(d.txtOndertekening->toPlainText(), "Alleen tekst");
}

TEST_F(forms, the_site_hut_week_dialog_offers_the_new_weeks)
{
    forms_app();
    // Weeks 6 to 8 give the three entries 6, 7 and 8, with the last one preselected. Index 1 is
    // therefore week 7, which vraag() returns after Akkoord; Annuleren gives 0.
    tarnok::frmInvoegenKeet d(6, 8);
    EXPECT_EQ(d.windowTitle(), "Invoegen administratie");
    EXPECT_EQ(d.lblVan->text(), "Van weeknr 6 tot en met weeknr: ");
    ASSERT_EQ(d.cboWeek->count(), 3);
    EXPECT_EQ(d.cboWeek->currentText(), "8");
    QTimer::singleShot(0, [&] {
        d.cboWeek->setCurrentIndex(1);
        d.cmdAkkoord->click();
    });
    EXPECT_EQ(d.vraag(), 7);
    QTimer::singleShot(0, [&] { d.cmdAnnuleren->click(); });
    EXPECT_EQ(d.vraag(), 0);
}

} // namespace
} // namespace admin_test
