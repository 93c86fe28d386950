#pragma once
// The site and claims reports as the print dialog leaves them for the frame: the report
// fixture's document and admi.bwk (items priced in the calculation and taken over by the
// properties, claims and discounts added by their commands, day records written as the day
// report window writes them, extra report tabs added as it adds them, week remarks as the
// remark window writes them),
// the window's real administration object on them, and the dialog's own preparation of the
// kind making the print rows and run values.

#include "admin/admi_object.h"
#include "admin/day_report.h"
#include "app/datafolder/temp_tables.h"
#include "document/locals.h"
#include "document/typed_cells.h"
#include "platform/text/strings.h"
#include "print/dialog/admin_kinds_print.h"
#include "print/dialog/site_report_print.h"
#include "print/dialog/statement_print.h"
#include "tests/admin/quiet_admi_view.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/print/dialog/dialog_doubles.h"
#include "tests/reports/admin/report_fixture.h"
#include "tests/temp_table_paths.h"

#include <memory>
#include <type_traits>

namespace tarnok {

// The window as the administration sees it while printing: nothing to redraw.
using printing_view = quiet_admi_view;

// An item of the document with its quantity and unit price, as typed in the calculation.
struct priced_item
{
    std::string item;
    double q, prijs;
    std::string text;
    std::string code = "V"; // the settlement code chosen in its cell
    bool variation = false;  // added by the administration's new-item command
    double amount = 0;       // typed into the amount column: an item in money takes no price
};

struct dialog_prepared : report_fixture
{
    document_settings ds;
    printing_view view;
    memory_store store;
    statement_env env;
    std::unique_ptr<admi_object> object;
    // The document a sub-order, made from the sub-order template.
    bool sub_order = false;

    scoped_temp_table_paths temp_paths{folder.path().toStdString()};

    ~dialog_prepared() { object.reset(); }

    // The document of `items` with work started on `start` and billing
    // periods of four weeks (written by the settings object's save, as the window saves
    // them); the items' quantities and prices typed in the calculation module, then taken
    // over by the administration's properties, which make the header record.
    // Under the heading `heading` (number and title) first when given; a quantity, price or
    // amount of 0 is not typed.
    void administered(const std::vector<priced_item>& items, text::date start,
                      const std::pair<std::string, std::string>& heading = {})
    {
        document(true, sub_order ? "2010 deelopdracht" : "dbstk2015");
        ASSERT_EQ(window_opened().s_deelopdracht, sub_order);
        opened_settings.reset();
        window_settings = nullptr;
        priced(items, start, heading);
    }
    // On the document the window has open: the heading and items written, the work begun
    // on `start` and the items' figures typed, prices taken over.
    void priced(const std::vector<priced_item>& items, text::date start,
                const std::pair<std::string, std::string>& heading = {})
    {
        if (!heading.first.empty()) {
            ASSERT_NE(written_heading(heading.first, heading.second), 0) << heading.first;
        }
            // Typed into the item-number column, with the text, unit "m3" and its settlement code.
        for (const priced_item& i : items)
            ASSERT_NE(written_item(i.item, i.text, "m3", i.code, i.variation), 0) << i.item;
        work_from(start, 4);
        ds.data_folder = data;
        view.clock = start + 60;
        env.today = [this] { return view.clock; };
        typed_item_figures typed(session, window, data);
        for (const priced_item& i : items) {
            if (i.q != 0) typed.type_quantity(i.item, i.q);
            if (i.prijs != 0) typed.type_unit_price(i.item, i.prijs);
            if (i.amount != 0) typed.type_amount(i.item, i.amount);
        }
        prices_taken_over();
    }
    // "Extra declaratie toevoegen..." (or "Korting toevoegen...") on `day`, then the new
    // entry's cells typed as its columns store them: unit, quantity and price of a claim;
    // a discount's amount (its quantity, at price 1).
    void entry(bool claim, text::date day, double q, double prijs, const std::string& text,
               const std::string& unit = "st")
    {
        writer.clock = day;
        typed_item_figures typed(session, window, data);
        administration([&](admi_object& a, locals&) {
            if (claim)
                a.addextradeclaratie();
            else
                a.addkorting();
            xbase::table& t = doc();
            ASSERT_FALSE(t.eof());
            ASSERT_EQ(t.get("regelnr").as_number(), 1) << "the new entry's line is current";
            if (claim) {
                document::store_unit(t, document::typed_unit(unit, t.get("indicatief").as_string()));
                typed.engine().sethoeveelheid(t, t.get("hoeveelhd").as_number(), q, {});
                document::store_claim_price(t, a, prijs);
            } else {
                document::store_discount_amount(t, q);
            }
            document::store_row_text(t, t.recno(), rtf(text));
        });
        writer.clock = {};
    }
    // "Werkadministratie" ticked in the administration's properties and OK.
    void work_administration_on()
    {
        properties_ok([](admin_info& i) { i.werkadministratie = true; });
    }
    // The day report of a date as its window stores it.
    void day(text::date d, const dagrapport& r)
    {
        dagrapport full = r;
        full.tabs.resize(std::size_t(tab_count(admi_table())));
        ASSERT_TRUE(store_dagrapport(admi_table(), d, full, true));
        session.select(window.alias);
    }
    // An extra report tab, its short and long name.
    void tab(const std::string& name)
    {
        ASSERT_GT(add_tab(session, window.alias + "admi", name, data), 0);
        session.select(window.alias);
    }
    // A contract begun on Monday 8 January 2024 with four items at 50, 20, 5 and 1 per m3,
    // a claim of 100 in week 1, one of 2 x 150 on 22 January and a discount of 20 on the 24th:
    // a day record in week 2 and, in week 3, Monday 22 January with the six sections,
    // the unworkable morning and the extra tab "V&G", Wednesday with the unworkable
    // afternoon. 110010 processed 5 in week 1 and 10 on the 22nd, 110020 2 on the 22nd,
    // 110030 1 on the 24th, 110040 never. 110010 has its own remark and a remark of week 3,
    // 110020 only a remark of week 3 under its flag: a week's remark lies on its Monday.
    // The `more` items come after the four.
    void site_records(const std::vector<priced_item>& more = {})
    {
        using text::date;
        std::vector<priced_item> items = {{"110010", 100, 50, "Post 110010"},
                                          {"110020", 10, 20, "Post 110020"},
                                          {"110030", 1, 5, "Post 110030"},
                                          {"110040", 1, 1, "Post 110040"}};
        items.insert(items.end(), more.begin(), more.end());
        administered(items, date::from_ymd(2024, 1, 8));
        entry(true, date::from_ymd(2024, 1, 10), 1, 100, "Eerdere declaratie");
        entry(true, date::from_ymd(2024, 1, 22), 2, 150, "Extra grondwerk");
        entry(false, date::from_ymd(2024, 1, 24), -20, 0, "Korting herstraten");
        tab("V&G\r\nVeiligheid en gezondheid");
        dagrapport earlier;
        earlier.afspraken = "Vorige week bespreking";
        day(date::from_ymd(2024, 1, 16), earlier);
        const date monday = date::from_ymd(2024, 1, 22);
        dagrapport first;
        first.afspraken = "Bespreking met de directie";
        first.materieel = "Kraan afgevoerd";
        first.bouwstof = "Zand geleverd";
        first.tekening = "Tekening 12 ontvangen";
        first.toezicht = "Stelpost verrekend";
        first.weer = "Regen";
        first.gereed1 = true;
        first.tabs = {"Toolbox gehouden"};
        day(monday, first);
        dagrapport wednesday;
        wednesday.gereed2 = true;
        day(date::from_ymd(2024, 1, 24), wednesday);
        processed("110010", date::from_ymd(2024, 1, 10), 5);
        processed("110010", monday, 10);
        processed("110020", monday, 2);
        processed("110030", date::from_ymd(2024, 1, 24), 1);
        item_remark("110010", "Let op kabels");
        week_remark("110010", monday, "Dagopmerking 110010");
        week_remark("110020", monday, "Dagopmerking 110020");
        // Its remark window closed with no general remark: only the week's marks it.
        item_remark("110020", "");
        session.select(window.alias);
        store.set("a_opmerkingen", "algemeen", "1");
    }

    // The dialog's kind page `Dialog` opened on `kind`, `choose` run on it, "Afdrukken"
    // preparing the rows and run values of the job; then the frame draws them.
    template <class Dialog = site_report_print, class Choose>
    void print(const std::string& kind, Choose choose,
               std::span<const admi_dispatch_row> table = admi_dispatch())
    {
        print_copies();
        window_opened();
        object = std::make_unique<admi_object>(session, window, *opened_settings, view, ds);
        left_on_report_day();
        auto dialog = [&] {
            if constexpr (std::is_same_v<Dialog, site_report_print>) {
                const site_report_document d =
                    site_report_document_of(*opened_settings, window.alias);
                return site_report_print(session, *object, store, options, d, env);
            } else {
                admin_kinds_document d;
                d.alias = window.alias;
                d.s_admin = opened_settings->s_admin;
                return admin_kinds_print(session, *object, store, options, d, env);
            }
        }();
        ASSERT_TRUE(dialog.open(kind)) << kind;
        choose(dialog);
        rows = print_rows{};
        options.afdruk = kind; // the dialog hands on the kind; the site reports set their own
        ASSERT_TRUE(dialog.prepare(kind, job.context, rows)) << kind;
        session.select(window.alias);
        run(table);
    }

    // The window left on the administration's clock as its report day: that day typed in
    // the report window and OK, the texts the window loaded for it stored back unchanged.
    void left_on_report_day() { report_confirmed(*opened_settings, *object, view.clock); }
    // The same on `d`, with the settings `l` and the administration object `o` of a window.
    void report_confirmed(locals& l, admi_object& o, text::date d)
    {
        xbase::table& a = session.get(window.alias + "admi");
        confirm_report(l, a, d, load_dagrapport(a, d),
                       [&o](text::date on) { return o.istermijnlocked(on.dtos(), "notalk"); });
        session.select(window.alias);
    }

    // The money statement `kind` opened in the dialog, `choose` run on its page, then the
    // preview (or "Afdrukken" answered "Definitief" when `shown` says so) preparing the rows
    // and run values.
    template <class Choose>
    void prepare_statement(const std::string& kind, Choose choose,
                         print_view shown = print_view::preview)
    {
        // Each print works on copies made afresh, as the window remakes them.
        object.reset();
        opened_settings.reset();
        for (const char* copy : {"zp", "admi"})
            if (session.used(copy)) session.close(copy);
        print_copies();
        window_opened();
        // A print answers "Definitief" when the statement is fixed.
        writer.clock = view.clock;
        admi_view& shows = shown == print_view::print ? static_cast<admi_view&>(writer) : view;
        object = std::make_unique<admi_object>(session, window, *opened_settings, shows, ds);
        options.printdatum = view.clock; // the dialog's print date: its today
        // What the program's print command hands on of the window's settings.
        statement_print dialog(session, *object, store, options,
                               statement_document_of(*opened_settings, window.alias), env);
        ASSERT_TRUE(dialog.open(kind)) << kind;
        choose(dialog);
        rows = print_rows{};
        ASSERT_TRUE(dialog.prepare(kind, shown, job.context, rows)) << kind;
        session.select(window.alias);
    }
    // The same, then the frame draws them.
    template <class Choose>
    void print_statement(const std::string& kind, Choose choose,
                         print_view shown = print_view::preview)
    {
        prepare_statement(kind, choose, shown);
        if (!::testing::Test::HasFatalFailure()) run();
    }

    int page_of(const std::string& t)
    {
        for (int p = 1; p <= pages(); ++p)
            if (has_line_with(t, p)) return p;
        return 0;
    }
};

} // namespace tarnok
