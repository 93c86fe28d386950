#pragma once
// A progress statement run as the print dialog runs it: the document's print copies `zp`
// and `admi`, the span, the gathering and the pricing, and the lines and totals read back.

#include "admin_fixture.h"
#include "period_fixing.h"

#include "../document/calculation_properties_ok.h"
#include "../quiet_content_window.h"
#include "../temp_table_paths.h"

#include "admin/day_report.h"
#include "app/datafolder/temp_tables.h"
#include "content/bestek_content.h"
#include "document/admi_item_records.h"
#include "document/print_copies.h"
#include "document/properties_calculation.h"
#include "masterdata/data.h"
#include "platform/xbase/guard.h"

#include <array>
#include <functional>
#include <optional>
#include <tuple>

namespace admin_test {

// One line of the print line table as the tests compare it.
struct line
{
    std::string part, indicatief;
    double regelnr, admihvh, admitot, eh_prijs, bedrag;
    bool operator==(const line&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const line& l)
{
    return o << l.part << " " << l.indicatief << " " << l.regelnr << " hvh " << l.admihvh
             << " tot " << l.admitot << " prijs " << l.eh_prijs << " bedrag " << l.bedrag;
}

// An item as a calculator types it into the estimate: its number in the item-number
// column (a contract variation's in the variation's number dialog), its unit, settlement
// code and VAT code in their cells on its text row, then its quantity and price. Without a
// quantity its amount is typed instead, or, with no amount either, its price on a quantity
// of 1 cleared again afterwards. A tail item's `price` is its percentage of the total.
struct typed_item
{
    std::string number, code = {};
    double quantity = 0;
    std::string unit = {};
    double price = 0, amount = 0;
    int btw = 1;
    bool variation = false;
    double werksoort = 0; // its work kind, typed on its text row
    // The item comes in the client's exchange file with this framework mark ("ja" within
    // the agreement, "0" an extra item); only its figures are typed. The window's save
    // gives the other items of an agreement its status and those of a call-off order 3.
    std::string mark_in_file = {};
};

// How the document of a statement is made besides its items.
struct making
{
    int decimals = 2; // the price decimals the prices are typed in
    // What is typed in the administration's properties besides the start of work.
    std::function<void(tarnok::admin_info&)> properties = {};
    // The document a 2015 framework agreement made definitive before the items are typed,
    // and saved after.
    bool definitive_agreement = false;
};

class statement_run : public admin_folder
{
protected:
    void SetUp() override
    {
        admin_folder::SetUp();
        temp_paths_.emplace(root_.string());
    }
    std::optional<scoped_temp_table_paths> temp_paths_;

    // The document whose items are typed as `items` says, in that order, made as `how`
    // says; then the administration's properties opened for the first time (the tender
    // prices taken over), the start of work and 4 weeks per period typed and what `how`
    // types, and OK. The window's engine works out the totals. Last the day report of the
    // first day of work as its window's OK writes it.
    tarnok::admi_object& document(const std::vector<typed_item>& items, const making& how = {})
    {
        administered_typed(
            [&](tarnok::locals& l) {
                if (how.decimals != l.prijs_decimals) price_decimals(l, how.decimals);
                quiet_content_window window;
                tarnok::bestek_content content(session_, host_, l, window);
                if (how.definitive_agreement) {
                    prompts_.answer(ui::button::yes);
                    EXPECT_TRUE(content.raamovereenkomststatus());
                }
                for (const typed_item& i : items)
                    type(l, i);
                content.zetraamovereenkomststatus();
                session_.select(host_.alias);
                l.save();
            },
            {}, false);
        prompts_.answer(ui::button::yes);
        properties_ok([&](tarnok::admin_info& info) {
            info.aanvang = day(8, 1, 2024);
            info.weken = 4;
            if (how.properties) how.properties(info);
        });
        // The tender prices' question is the making's, not the test's.
        prompts_.questions.clear();
        tarnok::typed_item_figures(session_, host_.alias, *locals_, data_)
            .engine()
            .recalcalladmi(false);
        return first_day_reported();
    }
    tarnok::admi_object& first_day_reported()
    {
        xbase::table& t = admi();
        t.set_order("dp");
        EXPECT_TRUE(tarnok::store_dagrapport(t, day(8, 1, 2024), {}, true));
        session_.select(host_.alias);
        return *object_;
    }
    // The price decimals chosen in the calculation's properties with the finest rounding
    // (0,1 cent), OK, and the window's save. The properties offer 5 decimals only to a
    // document that has them already (one of an earlier version), which nothing makes now:
    // that setting is put on the settings object first.
    void price_decimals(tarnok::locals& l, int decimals)
    {
        if (decimals == 5) l.prijs_decimals = 5;
        tarnok::typed_item_figures figures(session_, host_.alias, l, data_);
        tarnok::data master(session_, data_);
        calculation_properties_ok(doc(), l, figures.engine(), master, host_.original,
                                  [decimals](tarnok::calculation_properties& p) {
                                      p.decimals = decimals;
                                      p.afronding = tarnok::afronding_steps[0].second;
                                  });
        session_.select(host_.alias);
        l.save();
    }
    void type(tarnok::locals& l, const typed_item& i)
    {
        namespace dc = tarnok::document;
        tarnok::typed_item_figures figures(session_, host_.alias, l, data_);
        xbase::table& t = doc();
        t.set_order(dc::tag_zp1);
        if (i.mark_in_file.empty() && i.variation)
            dc::write_variation_item(t, i.number, "");
        else if (i.mark_in_file.empty())
            dc::write_new_item(t, i.number, "");
        ASSERT_TRUE(dc::seek_row(t, "23" + i.number + "00")) << i.number;
        t.skip();
        if (!i.unit.empty())
            dc::store_unit(t, dc::typed_unit(i.unit, t.get("indicatief").as_string()));
        if (!i.code.empty()) dc::store_settlement_code(t, i.code);
        dc::store_vat_code(t, i.btw);
        if (i.werksoort != 0) dc::store_work_kind(t, i.werksoort);
        // The price column's store, on the item's text row.
        const auto priced = [&] {
            ASSERT_TRUE(dc::seek_row(t, "23" + i.number + "00")) << i.number;
            t.skip();
            EXPECT_TRUE(dc::store_item_price(t, l, figures.engine(), i.number,
                                             t.get("eenheid").as_string(), i.price, false))
                << i.number;
        };
        if (i.number >= "92" && i.number < "95") {
            priced();
        } else if (i.quantity != 0) {
            figures.type_quantity(i.number, i.quantity);
            if (i.price != 0) priced();
        } else if (i.amount != 0) {
            figures.type_amount(i.number, i.amount);
        } else if (i.price != 0) {
            figures.type_quantity(i.number, 1);
            priced();
            figures.type_quantity(i.number, 0);
        }
        session_.select(host_.alias);
    }
    // A day quantity of an item ("*" for a variation), typed in the day column.
    void executed(const std::string& item, text::date d, double q, const char* mark = "")
    {
        tarnok::document::store_day_quantity(admi(), {item, mark}, d, q);
        session_.select(host_.alias);
    }
    // A day report on `d` with `typed` in its pages, as `reported` makes one. A first report
    // asks for the contract sum, typed in the properties as the schedule totals it.
    void report_day(text::date d, const tarnok::dagrapport& typed = {})
    {
        if (!object_->isbasicinfocompleet(false))
            properties_ok([&](tarnok::admin_info& info) {
                info.aanneemsom = locals_->s_totaaladmi + locals_->s_subtotadmi;
            });
        EXPECT_TRUE(reported(d, typed)) << "the day report of " << d.dmy();
    }
    // "Gereed verklaren" on the item's head row on the report day `d`.
    void completed(const std::string& item, text::date d)
    {
        report_day(d);
        at("23", item + "00", 0);
        object_->setgereed();
        session_.select(host_.alias);
    }
    // The expected figure of an item typed in the weekly-report view on its text row.
    void expected(const std::string& item, double q)
    {
        at("23", item + "00", 1);
        tarnok::document::store_expected(doc(), q, locals_->s_totaaladmi);
        session_.select(host_.alias);
    }
    // A changed unit price typed in the weekly-report view on `d`.
    void price_changed(const std::string& item, text::date d, double price, const char* mark = "")
    {
        tarnok::document::store_changed_price(admi(), {item, mark}, d, price);
        session_.select(host_.alias);
    }

    // Period n printed on `printed` and answered "Definitief", with the nine amounts the
    // print hands over.
    void fixed(int n, text::date printed, text::date start, text::date end,
               const std::array<double, 9>& amounts)
    {
        view_.fixing_answers.push_back(1);
        EXPECT_EQ(
            object_->savetermijn(period_fixing(n, printed, start, end, host_.alias, amounts)), 1)
            << "period " << n;
        session_.select(host_.alias);
    }

    // The print copies the print command makes in the administration: `zp` of the rows a
    // report prints, with its tags, `admi` with the administration table's.
    void print_copies()
    {
        tarnok::document::print_copy_source from;
        from.alias = host_.alias;
        from.temporary = host_.temporary;
        from.administration = true;
        from.weeks_per_period = locals_ ? locals_->admi_wekenpertermijn : 0;
        tarnok::document::make_print_copies(session_, from, tarnok::index_folders{data_, {}});
        session_.get("zp").set_order("zp1");
        session_.select(host_.alias);
    }

    // Both steps over the span, as the print dialog runs them.
    tarnok::statement_totals run(text::date from, text::date to, const std::string& period,
                                 bool split = false, bool check = false)
    {
        print_copies();
        object_->startdatum = from;
        object_->enddatum = to;
        tarnok::delrawtemp(&session_);
        object_->initreporttermijn();
        auto totals = tarnok::statement_totals::with_vat();
        object_->initreporttermijn2(period, totals, split, check);
        return totals;
    }

    // The lines of the print line table in its order; only those of `item` when given.
    std::vector<line> lines(const std::string& item = {})
    {
        xbase::table& raw = session_.get("_rawtemp");
        std::vector<line> out;
        for (raw.go_top(); !raw.eof(); raw.skip()) {
            const std::string code = text::rtrim(raw.get("indicatief").as_string());
            if (!item.empty() && text::left(code, 6) != item) continue;
            out.push_back({text::rtrim(raw.get("bestekdeel").as_string()), code,
                           raw.get("regelnr").as_number(), raw.get("admihvh").as_number(),
                           raw.get("admitot").as_number(), raw.get("eh_prijs").as_number(),
                           raw.get("bedrag").as_number()});
        }
        return out;
    }
};

} // namespace admin_test
