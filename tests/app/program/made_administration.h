#pragma once
// An administration made on a document before the program opens it, through the writers
// the program's dialogs and grid columns call: OK of "Eigenschappen van de administratie"
// (which makes the administration table and its header), OK of the day report window,
// "Definitief" of a progress statement, "Extra declaratie toevoegen..." with the claim's
// cells typed, new items typed with their unit and quantity, and the view the window
// stores when it saves. Only an entry's text is set as such: its editor is the window's.
//
// The document table stays open exclusively until the object goes; then the settings
// rows are written as a save writes them and every table is closed.

#include "admin/admi_object.h"
#include "admin/day_report.h"
#include "admin/properties.h"
#include "admin/report_foot.h"
#include "document/calc_interface.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "platform/text/date.h"
#include "platform/ui/prompter.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class made_administration
{
public:
    // On the document `document` (a plain document table, its administration table to
    // lie beside it), with the index definitions of the data folder `data`.
    made_administration(const std::filesystem::path& document, const std::filesystem::path& data);
    ~made_administration();

    // The properties opened (the first time: the administration made, the tender prices
    // not taken over), `edit` typed into their controls, the version list set to `state`
    // (1 "voorlopig", 2 "definitief", 3 "afgesloten") and OK; false when OK refused.
    // With `take_over_prices`, "Calculatie overnemen" pressed after the typing.
    bool properties(int state, const std::function<void(tarnok::admin_info&)>& edit = {},
                    bool take_over_prices = false);
    // A number typed into the item-number column of a new row: checked as the column
    // checks it, the new item's rows written and the filler rows made again. The refusal's
    // text, or empty when the item was added.
    std::string typed_item(const std::string& typed);
    // `unit` typed (chosen, for a budget item) into the unit column of item `item`'s text
    // row, its settlement code (`code`: "O" an open item) chosen in the code column, and
    // `quantity` typed into its quantity column, as those columns store them.
    void typed_unit(const std::string& item, const std::string& unit);
    void chosen_code(const std::string& item, const std::string& code);
    void typed_quantity(const std::string& item, double quantity);
    // The calculation engine the window hands its dialogs from now on (none at first).
    void use_calculation(tarnok::calc_interface& engine) { calc_ = &engine; }
    // `quantity` of item `item` executed on `day`, as the day column writes it.
    void booked(const std::string& item, text::date day, double quantity);
    // The risk cells of item `item` typed: its price-index product and its risk amount.
    void risk_share(const std::string& item, const std::string& product, double amount);
    // "Gereed" on item `item` (six characters) with the report date `day`.
    void declare_complete(const std::string& item, text::date day);
    // A new day report from the administration, `day` typed in the report window's date
    // field and `remark` as its agreements, and OK; a provisional administration is made
    // definitive at the report's question, as the program asks. False when the report did
    // not end on `day` (basic information missing).
    bool day_report(text::date day, const std::string& remark);
    // Billing period `number`, running from `start` to `end`, printed on `printed` and
    // answered "Definitief"; its claims and discounts summed by the administration. The
    // documents made here have no quantities booked, so the other amounts are 0. The
    // answer of the fixing: 1 fixed, 0 fixed before, -1 refused.
    int fix_period(int number, text::date printed, text::date start, text::date end);
    // The answer of the fixing window from now on: 1 "Definitief" (the first answer), else
    // the statement stays a concept.
    void fixing_answer(int answer);
    // The administration's clock at `day` from now on (today when empty): the period
    // table runs up to the clock.
    void today_is(text::date day);
    // "Extra declaratie toevoegen..." on the report date, then the claim's cells typed.
    // `btw`: the VAT cell (1 high, 2 low, 3 none).
    bool add_claim(const std::string& unit, double quantity, double price,
                   const std::string& description, int btw = 1);
    // "Korting toevoegen..." on `day` (a discount takes the day it is added), then the
    // discount's cells typed.
    bool add_discount(text::date day, double amount, const std::string& description);
    // The cover text of period `number`'s progress statement, as its print stores it.
    void period_cover(int number, const std::string& text);
    // "Ondertekening" of the report foot set to `block`, OK.
    void signature(const tarnok::signature_block& block);
    // A new day report from the administration with `day` typed in the report window's
    // date field and OK: the report day, and the window in the weekly-report view, as the
    // report leaves them. Only on a definitive administration (a report makes it so);
    // throws std::logic_error when the report does not end on `day`.
    void report_date(text::date day);
    // The window switched into the administration and left in its weekly-report view
    // ("Beeld" › "Weekrapport"), or its cost-split view ("Beeld" › "Kostenverdeling"), by
    // the window's own switch rules, as its save stores it; no report day set.
    void administration_view();
    void cost_split_view();

    tarnok::locals& settings() { return *locals_; }
    // The session holding the document as "doc" and its administration table, and the
    // administration object a window opening it makes, for what runs on it in the test.
    xbase::session& session() { return s_; }
    tarnok::admi_object& administration() { return *admi_; }
    // One more administration object on the same document, as a print dialog makes its own;
    // or one of a test's own kind `T`, made as an administration object is.
    std::unique_ptr<tarnok::admi_object> new_administration();
    template <class T> std::unique_ptr<T> new_administration_as()
    {
        return std::make_unique<T>(s_, host_, *locals_, view(), settings_);
    }
    // The questions asked so far; a question the test expects is answered here first.
    ui::scripted_prompter& prompts() { return prompts_; }

private:
    class quiet_view;
    tarnok::admi_view& view();
    // The engine handed to the window, or else one of its own on the data folder's
    // master data, made the first time a cell needs it.
    tarnok::calc_interface& engine();
    void typed_text(xbase::table& t, const std::string& text);
    // The new report of `day` with `typed` in its pages, the questions on the way answered.
    bool reported(text::date day, const tarnok::dagrapport& typed);
    // The document on item `item`'s text row.
    xbase::table& text_row(const std::string& item);

    std::unique_ptr<quiet_view> view_;
    // A question nobody expected fails the test (std::logic_error).
    ui::scripted_prompter prompts_;
    ui::scoped_prompter scoped_{prompts_};
    xbase::session s_;
    tarnok::fixed_document_host host_;
    tarnok::document_settings settings_;
    std::unique_ptr<tarnok::locals> locals_;
    std::unique_ptr<tarnok::admi_object> admi_;
    tarnok::calc_interface* calc_ = nullptr;
    std::unique_ptr<tarnok::master_data> master_;
    std::unique_ptr<tarnok::calc_interface> own_engine_;
};
