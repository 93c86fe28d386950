// The settlement of overruns on non-settleable items, an option of the program: an open
// document window's progress statement follows the options dialog's OK without reopening.

#include "command_window_fixture.h"
#include "day_report_window.h"
#include "definitive_administration.h"
#include "options_dialog.h"

#include "tests/print/dialog/dialog_doubles.h"

#include "document/admi_item_records.h"
#include "grid/document_window.h"
#include "print/dialog/statement_print.h"
#include "print/engine/print_rows.h"
#include "print/engine/settings.h"
#include "program/parts/visi.h"
#include "visi/visi.h"
#include "visi/visikop.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

text::date day(int d, int m, int y)
{
    return text::date::from_ymd(y, m, d);
}

class settlement_option_window : public command_window_test
{
protected:
    // Item 010010, non-settleable ("N"), 100 at 10.00 in the calculation; administered from
    // 10 January 2024 with overruns beyond 110 % settled and prices raised by 10 % by hand;
    // 120 executed on 15 January.
    tarnok::frmbestek& overrun_document()
    {
        open_program_master_data();
        tarnok::frmbestek& w = open();
        auto& content = dynamic_cast<tarnok::bestek_content&>(*w.content());
        EXPECT_TRUE(content.insertbestekspost("010010", "711010", {}));
        into_estimate(w, "postnr;posttekst;posthoeveelheid;postbedrag;");
        go_row(w, "23", "01001000", 1);
        const long item = table(w).recno();
        for (const auto& [id, typed] :
             {std::pair{"posthoeveelheid", "100"}, {"postbedrag", "1000"}}) {
            w.grid_sheet()->bestekdeel = "xx";
            show_row(w, item);
            enter(w, id, typed);
        }
        EXPECT_TRUE(w.content()->setcodehvh("010010", "N"));
        EXPECT_TRUE(into_definitive_administration(w, answer_properties_, true,
                                                   [](tarnok::frmInfoAdmi& f) {
                                                       f.txtDaanvang->setText("10-01-2024");
                                                       f.chkOverschrijdingenNV->setChecked(true);
                                                       f.optOphoogHand->setChecked(true);
                                                       f.txtOphoogpercentage->setText("10");
                                                   }));
        w.set_today(20240301);
        EXPECT_TRUE(reported_in_window(w, day(15, 1, 2024)));
        prompts_.questions.clear();
        tarnok::document::store_day_quantity(w.session().get(w.name() + "admi"), {"010010", ""},
                                             day(15, 1, 2024), 120);
        w.session().select(w.name());
        return w;
    }

    // The overruns of period 1's progress statement as the window's print computes them:
    // the print dialog's own administration object from the window, over the print copies
    // the window's print command makes.
    double overruns_printed(tarnok::frmbestek& w)
    {
        double overruns = -1;
        app_->frmafdrukraw = [&w, &overruns](const std::string&, const std::string&) {
            std::unique_ptr<tarnok::admi> a = w.new_admi();
            ASSERT_NE(a, nullptr);
            tarnok::memory_store store;
            tarnok::settings o;
            tarnok::statement_env env;
            env.xakkoord = [](const std::string&, const std::string&, int) {
                return std::string("N");
            };
            env.xmess = env.zetmessage = env.clipboard = [](const std::string&) {};
            env.today = [] { return day(1, 3, 2024); };
            env.now = [] { return text::datetime(day(1, 3, 2024), 9 * 3600); };
            env.weekrapport_ini = [](const std::string&) { return std::string(); };
            tarnok::statement_print p(w.session(), *a, store, o,
                                      tarnok::statement_document_of(w.window_locals(), w.name()),
                                      env);
            ASSERT_TRUE(p.open("termijnstaat"));
            p.choose_period(1);
            tarnok::report_context run;
            tarnok::print_rows rows;
            ASSERT_TRUE(p.prepare("termijnstaat", tarnok::print_view::preview, run, rows));
            overruns = run.tmmeerwerk;
        };
        w.printbestek("termijnstaat", "preview");
        app_->frmafdrukraw = {};
        return overruns;
    }

    // The final account's amount in the VISI link table of the window, which the window's
    // own administration object works out.
    std::string final_account_linked(tarnok::frmbestek& w)
    {
        tarnok::visi_document_of(*app_, w).koppeltabel(temp_);
        xbase::table& t = app_->session().get(tarnok::visikop_alias);
        std::string amount;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("naam").as_string()) == "Bedrag afrekenstaat")
                amount = text::rtrim(t.get("waarde").as_string());
        app_->session().close(tarnok::visikop_alias);
        return amount;
    }
};

// 10 over the 110 %: at the settlement price (10.00 raised by 10 %) until the options say
// the changed tender price. Then the progress statement takes the contract unit price
// (10.00) and the final account the changed price recorded on the item, none until one is
// typed. The print makes its own administration object from the window's settings; the
// VISI link table uses the window's.
TEST_F(settlement_option_window, the_open_window_settles_overruns_as_the_options_now_say)
{
    tarnok::frmbestek& w = overrun_document();
    ASSERT_EQ(app_->global->afwijkingnietverrekenbaar, 0);
    ASSERT_EQ(overruns_printed(w), 110);
    // The final account: the contract sum and 10 over the 110 % at 11.00.
    const std::string linked = final_account_linked(w);
    ASSERT_EQ(linked, "1110,00");

    options_dialog options(*app_);
    auto& changed = options.on_page<QRadioButton>("administratie", "optGewijzigdeInschrijfprijs");
    changed.click();
    ASSERT_TRUE(changed.isChecked());
    ASSERT_TRUE(options.ok());
    ASSERT_EQ(app_->global->afwijkingnietverrekenbaar, 1);

    EXPECT_EQ(overruns_printed(w), 100);
    // No changed price recorded: the overrun earns nothing in the final account.
    EXPECT_EQ(final_account_linked(w), "1000,00");

    // 12.00 typed as the item's changed tender price.
    w.mychangeview("gewijzigde inschrijfprijzen"); // "Beeld" › "Gewijzigde verrekenprijzen"
    choose_columns_on(w, "postnr;posttekst;postgewijzigdeprijs;");
    go_row(w, "23", "01001000", 1);
    enter(w, "postgewijzigdeprijs", "12");
    EXPECT_EQ(final_account_linked(w), "1120,00");
    EXPECT_EQ(overruns_printed(w), 100);
}

} // namespace
