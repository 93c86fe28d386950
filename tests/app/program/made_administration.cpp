/*
 * Builds up an administration on a document table by calling the functions that store its cells,
 * with a quiet view that answers from preset fields where a user would be asked. The session's
 * selected table and its current row are shared by all of this: a method seeks or selects a row,
 * stores through it, and often selects the document alias again so that the next call starts
 * there. The report goes through `reported`, which fills the view, runs the administration's own
 * report and empties the view again. Dates and answers therefore have to be set on the view before
 * the call that reads them.
 */
#include "made_administration.h"
#include "../../quiet_content_window.h"

#include "calc/calc.h"
#include "content/bestek_content.h"

#include "admin/day_report.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/document_table.h"
#include "document/row_editor_text.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "masterdata/data.h"
#include "platform/text/strings.h"
#include "print/dialog/cover_pages.h"
#include "print/engine/print_rows.h"
#include "print/engine/settings.h"
#include "tests/admin/period_fixing.h"
#include "tests/admin/quiet_admi_view.h"
#include "tests/admin/report_window_answer.h"
#include "tests/admin/typed_claim.h"
#include "window/views/view_switch.h"

#include <stdexcept>

namespace fs = std::filesystem;

// The window as the administration sees it before the program runs: nothing to draw, no
// cell editor open, and "Definitief" the answer of a fixing.
class made_administration::quiet_view : public quiet_admi_view
{
public:
    int frmtermijnvastleggen(int) override { return answer; }
    // The tables here are the document's own files: what is written is saved.
    bool savebestek(const std::string&, bool) override { return true; }
    // The report window on the document: `entered` typed in its date field, `typed` in its
    // pages, and OK.
    bool frminvoerweekrapport(const std::string& keuze) override
    {
        // The date is set just for the duration of `reported`; a report window opened at another
        // moment gets false, as if it had been cancelled.
        if (!on || !entered) return false;
        return report_window_answer(*on->locals_, on->s_.get(on->admi_->admi_alias()), *on->admi_,
                                    on->host_, keuze, today(), entered, true, typed);
    }

    int answer = 1;
    // Not owned: the administration owns this view and sets the pointer to itself in its
    // constructor.
    made_administration* on = nullptr;
    std::optional<text::date> entered;
    tarnok::dagrapport typed;
};

// Each step needs the one before: `locals_` is made on the opened session and the filled `host_`
// and `settings_`, and `admi_` takes `*locals_` and `*view_`, so it comes last. For a document
// "work/job.bwk" `host_.temporary` becomes "work/job", and the table looked for beside it is
// "work/jobadmi.bwk".
made_administration::made_administration(const fs::path& document, const fs::path& data)
    : view_(std::make_unique<quiet_view>())
{
    view_->on = this;
    settings_.data_folder = data;
    host_.alias = "doc";
    host_.original = document.string();
    // The administration table lies beside the document as "<name>admi.bwk".
    host_.temporary = (document.parent_path() / document.stem()).string();
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    s_.open(document, host_.alias, o).set_order(tarnok::document::tag_zp1);
    locals_ = std::make_unique<tarnok::locals>(s_, host_, settings_);
    locals_->Init();
    // A window opening an administered document brings its administration table along.
    if (fs::exists(host_.temporary + "admi.bwk"))
        tarnok::testbestekadmi(s_, host_, *locals_, settings_);
    admi_ = std::make_unique<tarnok::admi_object>(s_, host_, *locals_, *view_, settings_);
}

// The settings rows are saved first, while the tables are still open. The objects working on the
// session go next, and the tables are closed after them.
made_administration::~made_administration()
{
    s_.select(host_.alias);
    locals_->save();
    admi_.reset();
    own_engine_.reset();
    s_.close_all();
}

// The header only declares `quiet_view`, so its template cannot turn one into a
// `tarnok::admi_view`. The conversion is made here, where the class is complete.
tarnok::admi_view& made_administration::view()
{
    return *view_;
}

std::unique_ptr<tarnok::admi_object> made_administration::new_administration()
{
    return new_administration_as<tarnok::admi_object>();
}

bool made_administration::properties(int state,
                                     const std::function<void(tarnok::admin_info&)>& edit,
                                     bool take_over_prices)
{
    // Without an administration table the opening asks a question, and its "no" has to be ready
    // beforehand, since an unexpected question throws.
    if (!fs::exists(host_.temporary + "admi.bwk")) prompts_.answer(ui::button::no);
    tarnok::admi_object own(s_, host_, *locals_, *view_, settings_);
    tarnok::properties_env env;
    env.calc = calc_;
    tarnok::admin_properties p(s_, host_, *locals_, settings_, own, env);
    if (!p.open(*view_)) return false;
    if (edit) edit(p.info);
    if (take_over_prices) p.take_over_tender_prices();
    // The version list steps as a user picks it: a closed administration was definitive.
    for (int step = p.info.state + 1; step <= state; ++step)
        if (!p.choose_state(step)) return false;
    // Upward the loop chooses every state in turn, from 1 to 3 first 2 and then 3. Downward the
    // loop does not run and the state is chosen in one go, from 3 straight to 1. A refused choice
    // returns before `save()`.
    if (state < p.info.state && !p.choose_state(state)) return false;
    return p.save();
}

std::string made_administration::typed_item(const std::string& typed)
{
    xbase::table& t = s_.select(host_.alias);
    std::string entry = tarnok::document::item_entry(typed);
    std::string refusal = tarnok::document::item_entry_refusal(t, *locals_, false, entry);
    if (!refusal.empty()) return refusal;
    // The width of this field decides the last argument of the write: "1" when it is nine wide,
    // empty at any other width.
    const int key = t.field_index("indicatief");
    tarnok::document::write_new_item(t, text::rtrim(entry), t.field(key).width == 9 ? "1" : "");
    quiet_content_window window;
    tarnok::bestek_content(s_, host_, *locals_, window).legeregelsinvoegen();
    s_.select(host_.alias);
    return {};
}

// The key is put together from fixed ends around the item: "100010" is sought as "2310001000".
// From there the skip runs to the first row whose `regelnr` is 1 or more, without comparing the
// item again, so the item must have such a row of its own.
xbase::table& made_administration::text_row(const std::string& item)
{
    xbase::table& t = s_.select(host_.alias);
    if (!tarnok::document::seek_row(t, "23" + item + "00"))
        throw std::logic_error("no item " + item);
    while (!t.eof() && t.get("regelnr").as_number() < 1)
        t.skip();
    return t;
}

// An item starting with "99" is a budget item and keeps the unit as given; for the others the unit
// first goes through `typed_unit` together with the row's `indicatief`.
void made_administration::typed_unit(const std::string& item, const std::string& unit)
{
    namespace doc = tarnok::document;
    xbase::table& t = text_row(item);
    if (item.starts_with("99"))
        doc::store_budget_unit(t, unit);
    else
        doc::store_unit(t, doc::typed_unit(unit, t.get("indicatief").as_string()));
    s_.select(host_.alias);
}

void made_administration::chosen_code(const std::string& item, const std::string& code)
{
    tarnok::document::store_settlement_code(text_row(item), code);
    s_.select(host_.alias);
}

void made_administration::typed_quantity(const std::string& item, double quantity)
{
    xbase::table& t = text_row(item);
    if (!tarnok::document::quantity_refusal(*locals_, quantity).empty())
        throw std::logic_error("quantity refused on " + item);
    const double old = t.get("hoeveelhd").as_number();
    // An unchanged quantity stores nothing, and then `engine()` is not called either, so no engine
    // is made for it.
    if (old != quantity) tarnok::document::store_row_quantity(t, engine(), old, quantity);
    s_.select(host_.alias);
}

bool made_administration::day_report(text::date day, const std::string& remark)
{
    tarnok::dagrapport typed;
    typed.afspraken = remark;
    return reported(day, typed);
}

void made_administration::booked(const std::string& item, text::date day, double quantity)
{
    tarnok::document::store_day_quantity(s_.get(admi_->admi_alias()), {item, ""}, day, quantity);
    s_.select(host_.alias);
}

void made_administration::risk_share(const std::string& item, const std::string& product,
                                     double amount)
{
    xbase::table& a = s_.get(admi_->admi_alias());
    tarnok::document::store_risk_product(a, {item, ""}, product);
    tarnok::document::store_risk_amount(a, {item, ""}, amount);
    s_.select(host_.alias);
}

// `setgereed()` takes no arguments: the report sets the day and the seek sets the item. The seek
// comes after the report because the report may leave another row current.
void made_administration::declare_complete(const std::string& item, text::date day)
{
    report_date(day);
    if (!tarnok::document::seek_row(s_.select(host_.alias), "23" + item + "00"))
        throw std::logic_error("no item " + item);
    admi_->setgereed();
    s_.select(host_.alias);
}

int made_administration::fix_period(int number, text::date printed, text::date start,
                                    text::date end)
{
    s_.select(host_.alias);
    // The two sums below are not given any dates, so the period has to be on `admi_` before they
    // run.
    admi_->startdatum = start;
    admi_->enddatum = end;
    tarnok::claim_sums sums;
    admi_->initreportdeclaraties(false, sums, nullptr);
    admi_->initreportkortingen(false, sums, nullptr);
    // The last two amounts are differences of the sums just filled: a `tmkortingen` of 500 with a
    // `totkortingen` of 300 gives 200 for this period.
    return admi_->savetermijn(
        period_fixing(number, printed, start, end, host_.alias,
                      {0, 0, 0, 0, 0, 0, 0, sums.tmextradeclaraties - sums.totextradeclaraties,
                       sums.tmkortingen - sums.totkortingen}));
}

void made_administration::fixing_answer(int answer)
{
    view_->answer = answer;
}

void made_administration::today_is(text::date day)
{
    view_->clock = day;
}

bool made_administration::add_claim(const std::string& unit, double quantity, double price,
                                    const std::string& description, int btw)
{
    s_.select(host_.alias);
    admi_->addextradeclaratie();
    // The new claim's text line is the current row, as the grid opens it for typing; each
    // cell is stored as its column stores it.
    xbase::table& t = s_.get(host_.alias);
    if (t.eof() || t.get("regelnr").as_number() != 1) return false;
    type_claim_cells(t, *admi_, engine(), unit, quantity, price, btw);
    typed_text(t, description);
    return true;
}

bool made_administration::add_discount(text::date day, double amount,
                                       const std::string& description)
{
    s_.select(host_.alias);
    // The discount takes its day from the view's clock, so the clock is moved for this one call
    // and then put back to what `today_is` had set.
    const text::date before = view_->clock;
    view_->clock = day;
    admi_->addkorting();
    view_->clock = before;
    xbase::table& t = s_.get(host_.alias);
    if (t.eof() || t.get("regelnr").as_number() != 1) return false;
    tarnok::document::store_discount_amount(t, amount);
    typed_text(t, description);
    return true;
}

void made_administration::typed_text(xbase::table& t, const std::string& text)
{
    // Stored as the text cell's editor stores it, as plain as the sample's own claims carry
    // theirs.
    tarnok::document::store_row_text(t, t.recno(), text);
}

// An engine handed over by `use_calculation` goes first, even when an own one was made earlier.
// The own one is made once and kept, after `master_`, which it is built on.
tarnok::calc_interface& made_administration::engine()
{
    if (calc_) return *calc_;
    if (!own_engine_) {
        master_ = std::make_unique<tarnok::data>(s_, settings_.data_folder);
        own_engine_ = std::make_unique<tarnok::calc>(s_, host_.alias, *locals_, *master_,
                                                     tarnok::calc_settings{});
    }
    return *own_engine_;
}

void made_administration::period_cover(int number, const std::string& text)
{
    tarnok::settings options;
    // The rows are collected because the call needs somewhere to put them; what counts here is the
    // text stored in the administration table.
    tarnok::print_rows rows;
    tarnok::schrijfvoorblad(&s_.get(admi_->admi_alias()), "VBTER", std::to_string(number), text,
                            options, rows);
    s_.select(host_.alias);
}

void made_administration::signature(const tarnok::signature_block& block)
{
    tarnok::write_signature(s_.get(admi_->admi_alias()), block);
    s_.select(host_.alias);
}

void made_administration::report_date(text::date day)
{
    // Checked beforehand, because `reported` would answer yes to the question and make the
    // administration definitive.
    if (!locals_->s_admin)
        throw std::logic_error("a report would make the administration definitive");
    if (!reported(day, {}))
        throw std::logic_error("the report window did not report on " + day.dmy());
}

bool made_administration::reported(text::date day, const tarnok::dagrapport& typed)
{
    // Questions the report asks on the way: whether a provisional bestek becomes definitive
    // (yes), and the message of a fixed period, acknowledged.
    ui::scripted_prompter asked;
    // Answers are queued in the order of the questions, so the yes goes in front of the ok, and
    // only when that question is going to come.
    if (!locals_->s_admin) asked.answer(ui::button::yes);
    asked.answer(ui::button::ok);
    const ui::scoped_prompter scoped(asked);
    view_->entered = day;
    view_->typed = typed;
    const bool reported = admi_->nieuwdagrapport("A");
    view_->entered.reset();
    view_->typed = {};
    s_.select(host_.alias);
    // A report that returns true but leaves `fold_datum` on another day still counts as failed.
    return reported && locals_->fold_datum == day;
}

// The switch is made in `*locals_`; the destructor's `save()` writes it to the document.
void made_administration::administration_view()
{
    tarnok::views::switch_module(*locals_, "ADMI");
    tarnok::views::set_view_flags(*locals_, "weekrapport");
}

void made_administration::cost_split_view()
{
    tarnok::views::switch_module(*locals_, "ADMI");
    tarnok::views::set_view_flags(*locals_, "budgetten administratie");
}
