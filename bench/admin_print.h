#pragma once
// What the administration report benches share: a new document, each item's quantity and price
// typed in the estimate over fresh master tables, and the print dialog's start on a document
// window: the print copies `zp` and `admi` made as the window's print command makes them,
// and the dialog's environment, whose every refusal stops the bench.

#include "begun_administration.h"
#include "master_rows.h"
#include "new_document.h"

#include "admin/admi_object.h"
#include "admin/windowless_admi_view.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/print_copies.h"
#include "platform/text/date.h"
#include "platform/xbase/session.h"
#include "print/dialog/statement_print.h"
#include "print/engine/print_rows.h"
#include "tests/calc/typed_item_figures.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// A client's bestek of catalogue 2010 read in, the document of `window`.
inline void new_bestek_2010(xbase::session& s, tarnok::fixed_document_host& window)
{
    tarnok::document_settings sample;
    sample.data_folder = SAMPLE_DATA_DIR;
    open_received_2010_bestek(s, window, sample);
}

// `quantity` at `price` typed on each of `items`, already in the document of `window`.
inline void type_figures(xbase::session& s, tarnok::fixed_document_host& window,
                         const std::filesystem::path& data, const std::vector<std::string>& items,
                         double quantity, double price)
{
    master_rows::master_tables(s, data);
    s.select(window.alias);
    {
        tarnok::typed_item_figures figures(s, window, data);
        for (const std::string& item : items) {
            figures.type_quantity(item, quantity);
            figures.type_unit_price(item, price);
        }
    }
    s.select(window.alias).set_order("zp1");
}

// The print copies `zp` and `admi` made of the document of `window` as its print command
// makes them in the administration, with the index definitions of `ds`'s data folder.
inline void make_print_copies(xbase::session& s, tarnok::fixed_document_host& window,
                              const tarnok::document_settings& ds)
{
    s.select(window.alias);
    tarnok::locals l(s, window, ds);
    l.Init();
    tarnok::document::print_copy_source from;
    from.alias = window.alias;
    from.temporary = window.temporary;
    from.administration = true;
    from.weeks_per_period = l.admi_wekenpertermijn;
    tarnok::document::make_print_copies(s, from, tarnok::index_folders{ds.data_folder, {}});
    s.select(window.alias);
}

inline tarnok::statement_env refusing_env(text::date today)
{
    tarnok::statement_env env;
    env.xakkoord = [](const std::string& text, const std::string&, int) -> std::string {
        throw std::runtime_error("the print dialog refused: " + text);
    };
    env.today = [today] { return today; };
    return env;
}

// What the user does in the statement's dialog besides choosing the kind: the boxes ticked
// on its page, and "Afdrukken" in place of the preview, which fixes the period ("Definitief"
// answered, the document saved).
struct statement_choices
{
    std::function<void(tarnok::settings&)> ticked;
    bool print = false;
};

// "Termijnstaat" opened in the print dialog on the print copies of `window` with the user
// defaults `store`, printed on `today`, the period it offers, which must be `period`,
// prepared as `choices` say: the rows and run values it prepares.
inline void prepare_statement(xbase::session& s, tarnok::fixed_document_host& window,
                              const tarnok::document_settings& ds, tarnok::option_store& store,
                              tarnok::settings& options, text::date today, int period,
                              tarnok::report_context& run, tarnok::print_rows& rows,
                              const statement_choices& choices = {})
{
    struct printing_view : tarnok::quiet_admi_view
    {
        int frmtermijnvastleggen(int) override { return 1; }
        bool savebestek(const std::string&, bool) override { return true; }
    };
    make_print_copies(s, window, ds);
    tarnok::locals l(s, window, ds);
    l.Init();
    tarnok::quiet_admi_view previewing;
    printing_view printing;
    tarnok::admi_object a(s, window, l, choices.print ? printing : previewing, ds);
    const tarnok::statement_env env = refusing_env(today);
    options.printdatum = today;
    tarnok::statement_print dialog(s, a, store, options,
                                   tarnok::statement_document_of(l, window.alias), env);
    if (!dialog.open("termijnstaat")) throw std::runtime_error("the statement did not open");
    if (dialog.page.termijn != period)
        throw std::runtime_error("period " + std::to_string(dialog.page.termijn) +
                                 " offered, not " + std::to_string(period));
    if (choices.ticked) choices.ticked(options);
    const tarnok::print_view view =
        choices.print ? tarnok::print_view::print : tarnok::print_view::preview;
    if (!dialog.prepare("termijnstaat", view, run, rows))
        throw std::runtime_error("the statement was not prepared");
    if (choices.print && a.getlaatstetermijn(window.alias + "admi") != period)
        throw std::runtime_error("period " + std::to_string(period) + " was not fixed");
    s.select(window.alias);
}

// The prepared rows' earnings (processed quantity at the price on each item's head row)
// checked against `expected`; `what` says what each item should have earned.
inline void check_earned(const tarnok::print_rows& rows, double expected, const std::string& what)
{
    double earned = 0;
    for (const tarnok::print_row& r : rows.rows)
        if (r.bestekdeel == "23" && r.regelnr == 0) earned += r.admihvh * r.eh_prijs;
    if (earned != expected)
        throw std::runtime_error("earned " + std::to_string(earned) + ", not " + what);
}

} // namespace bench
