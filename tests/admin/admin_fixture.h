#pragma once
// An administered document outside a window: a working folder with the sample data
// folder's index definitions, a new document as "Nieuw bestek" makes it and the window
// starts it, typed in through the program's writers, its administration table made by
// the document opener's `createadmitable`, the settings object, and a window double that
// records what the administration asked of it and answers its dialogs and saves from a
// script.

#include "admin/admi_object.h"
#include "admin/day_report.h"
#include "admin/properties.h"
#include "calc/calc.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "masterdata/data.h"
#include "platform/files/folders.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include "../app/sample_data_lock.h"
#include "../calc/typed_item_figures.h"
#include "../started_document.h"
#include "report_window_answer.h"
#include "window_properties.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace admin_test {

namespace fs = std::filesystem;
using xbase::value;
using row_t = std::map<std::string, value>;

inline text::date day(int d, int m, int y)
{
    return text::date::from_ymd(y, m, d);
}

// What a test sets on the window's settings object before its save writes them.
using settings_edit = std::function<void(tarnok::locals&)>;

// Work begun on `start` (dd-mm-yyyy; none when empty) in billing periods of `weeks`
// weeks (none when 0), as the properties leave them in the settings object.
inline settings_edit work_from(const std::string& start, int weeks = 0)
{
    return [=](tarnok::locals& l) {
        if (!start.empty()) l.admi_startdatum = text::date::from_dmy(start);
        l.admi_wekenpertermijn = weeks;
    };
}

// The window as the administration sees it.
class recording_view : public tarnok::admi_view
{
public:
    bool testforeditobject() override { return editing; }
    void end_edit() override { calls.push_back("end_edit"); }
    void redraw_line() override { calls.push_back("redraw_line"); }
    void redraw_all() override { calls.push_back("redraw_all"); }
    void set_caption(const std::string& c) override { caption = c; }
    void set_status(const std::string& t) override { status = t; }
    text::date today() const override { return clock; }
    int frmtermijnvastleggen(int period) override
    {
        calls.push_back("frmtermijnvastleggen " + std::to_string(period));
        if (fixing_answers.empty()) throw std::logic_error("unexpected frmtermijnvastleggen");
        const int a = fixing_answers.front();
        fixing_answers.pop_front();
        return a;
    }
    std::string frmMemoAdmi(const std::string& text, const std::string& caption) override
    {
        calls.push_back("frmMemoAdmi " + caption + " [" + text + "]");
        return memo_answer ? *memo_answer : text;
    }
    bool savebestek(const std::string& action, bool automatic) override
    {
        calls.push_back("savebestek " + action + (automatic ? " auto" : ""));
        return save_result;
    }
    bool savebestekas(const std::string& action) override
    {
        calls.push_back("savebestekas " + action);
        return save_result;
    }
    void recalcall() override { calls.push_back("recalcall"); }
    void mychangeview(const std::string& view, bool) override
    {
        calls.push_back("mychangeview " + view);
    }
    void reindex() override { calls.push_back("reindex"); }
    void keypress(int code, int shift) override
    {
        calls.push_back("keypress " + std::to_string(code) + " " + std::to_string(shift));
    }
    void addbestekspost() override { calls.push_back("addbestekspost"); }
    void zetpositie() override { calls.push_back("zetpositie"); }
    void postafdrukken() override { calls.push_back("postafdrukken"); }
    void caret_below_headings() override { calls.push_back("caret_below_headings"); }
    void edit_first_column() override { calls.push_back("edit_first_column"); }
    void knopaanpassen(const std::string& c) override { calls.push_back("knopaanpassen " + c); }
    // The report window on the document of `report_on`: `report_entered` typed in its date
    // field when set, `report_typed` in its pages, and closed with OK when
    // `report_confirmed`, else cancelled.
    bool frminvoerweekrapport(const std::string& keuze) override
    {
        calls.push_back("frminvoerweekrapport " + keuze);
        if (!report_on.l) throw std::logic_error("a report window without its document");
        return report_window_answer(*report_on.l, report_on.session->get(report_on.alias + "admi"),
                                    *report_on.object, *report_on.host, keuze, clock,
                                    report_entered, report_confirmed, report_typed);
    }

    bool editing = false;
    text::date clock = day(15, 3, 2024);
    std::deque<int> fixing_answers;
    std::optional<std::string> memo_answer;
    bool save_result = true;
    bool report_confirmed = false;
    std::optional<text::date> report_entered;
    tarnok::dagrapport report_typed;
    // The document the report window works on, as the document window hands it over.
    struct report_document
    {
        xbase::session* session = nullptr;
        std::string alias;
        tarnok::locals* l = nullptr;
        tarnok::admi_object* object = nullptr;
        tarnok::document_host* host = nullptr;
    } report_on;
    std::vector<std::string> calls;
    std::string caption, status;
};

class admin_folder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        data_ = root_ / "data";
        fs::create_directories(data_);
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data_ / f);
        settings_.data_folder = data_;
        previous_data_ = files::data_folder();
        files::set_data_folder(data_);
        host_.alias = "_TESTDOC1";
        host_.original = (root_ / "voorbeeld.bst").string();
        host_.temporary = (root_ / "_testdoc1").string();
        previous_prompter_ = ui::set_current(&prompts_);
    }
    void TearDown() override
    {
        object_.reset();
        locals_.reset();
        session_.close_all();
        ui::set_current(previous_prompter_);
        files::set_data_folder(previous_data_);
    }

    // Starts again on a new document of its own (tables closed, objects dropped, the
    // script and the record of the window emptied).
    void fresh()
    {
        object_.reset();
        locals_.reset();
        session_.close_all();
        view_ = recording_view();
        prompts_ = ui::scripted_prompter();
        ++documents_;
        host_.alias = "_TESTDOC" + std::to_string(documents_);
        host_.temporary = (root_ / ("_testdoc" + std::to_string(documents_))).string();
        host_.changed = false;
    }

    // A new document that "Nieuw bestek" makes of the sample's "2015 bestek.zps" and the
    // window starts (or the one read from another party's file, which its open already
    // started as opened), open exclusively (or shared), its administration table made and
    // the settings object read. The settings `edit` sets are written by the settings
    // object's save, as a window writes them before it saves, ahead of the administration.
    tarnok::admi_object& administered(const settings_edit& edit = {}, bool with_admi = true)
    {
        const fs::path file = host_.temporary + ".bst";
        if (received_.empty()) {
            const sample_data_lock copying;
            started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR, file,
                                              &settings_);
        } else {
            for (const char* ext : {".dbf", ".fpt", ".cdx"})
                fs::copy_file(fs::path(received_).replace_extension(ext),
                              ext == std::string(".dbf") ? file
                                                         : fs::path(file).replace_extension(ext),
                              fs::copy_options::overwrite_existing);
            received_.clear();
        }
        xbase::open_options o;
        o.mode = settings_.isdirectaccess ? xbase::open_mode::shared : xbase::open_mode::exclusive;
        session_.open(file, host_.alias, o).set_order(tarnok::document::tag_zp1);
        for (const std::string& n : typed_items_)
            tarnok::document::write_new_item(doc(), n, "");
        for (const std::string& n : typed_variations_)
            tarnok::document::write_variation_item(doc(), n, "");
        if (typing_) {
            tarnok::locals typing(session_, host_, settings_);
            typing.Init();
            typing_(typing);
            session_.select(host_.alias);
        }
        typed_items_.clear();
        typed_variations_.clear();
        typing_ = {};
        if (edit) {
            tarnok::locals written(session_, host_, settings_);
            written.Init();
            edit(written);
            written.save();
        }
        if (with_admi) tarnok::createadmitable(session_, host_, settings_);
        make_object();
        return *object_;
    }

    // The same on a document whose items `numbers` were typed into the item-number column
    // of an empty document, before the settings and the administration.
    tarnok::admi_object& administered_items(const std::vector<std::string>& numbers,
                                            const settings_edit& edit = {}, bool with_admi = true)
    {
        typed_items_ = numbers;
        return administered(edit, with_admi);
    }

    // The same on an empty document into which `type` typed, with the settings object a
    // window reads from it, before the settings and the administration.
    tarnok::admi_object& administered_typed(const std::function<void(tarnok::locals&)>& type,
                                            const settings_edit& edit = {}, bool with_admi = true)
    {
        typing_ = type;
        return administered(edit, with_admi);
    }

    // Item `number` typed into the estimate whose settings are `l`: its number, its unit
    // and its quantity, then `price` in its price column, through the engine over the data
    // folder; an item without a quantity (a tail item) takes `price` in its amount column.
    void type_item(tarnok::locals& l, const std::string& number, const std::string& unit,
                   double quantity, double price)
    {
        namespace dc = tarnok::document;
        tarnok::typed_item_figures figures(session_, host_.alias, l, data_);
        xbase::table& t = doc();
        dc::write_new_item(t, number, "");
        if (!unit.empty()) {
            ASSERT_TRUE(dc::seek_row(t, "23" + number + "00"));
            t.skip();
            dc::store_unit(t, dc::typed_unit(unit, t.get("indicatief").as_string()));
        }
        if (quantity == 0) {
            figures.type_amount(number, price);
            return;
        }
        figures.type_quantity(number, quantity);
        figures.type_unit_price(number, price);
    }

    // The settings object read again and an administration object made on it.
    void make_object()
    {
        session_.select(host_.alias);
        locals_ = std::make_unique<tarnok::locals>(session_, host_, settings_);
        locals_->Init();
        object_ =
            std::make_unique<tarnok::admi_object>(session_, host_, *locals_, view_, settings_);
        view_.report_on = {&session_, host_.alias, locals_.get(), object_.get(), &host_};
    }

    xbase::table& doc() { return session_.get(host_.alias); }
    xbase::table& admi() { return session_.get(host_.alias + "admi"); }

    // Appends a record to the administration table field by field: only for layouts that
    // no writer of the program makes (those of older documents and other packages).
    void admi_record(const row_t& r)
    {
        xbase::table& a = admi();
        a.append_blank();
        for (const auto& [name, v] : r)
            a.set(name, v);
        session_.select(host_.alias);
    }

    // The administration's properties as the dialog leaves them after `edit` and OK.
    void properties_ok(const std::function<void(tarnok::admin_info&)>& edit)
    {
        in_properties([&](tarnok::admin_properties& p) {
            ASSERT_TRUE(p.open(view_));
            edit(p.info);
            ASSERT_TRUE(p.save());
        });
        session_.select(host_.alias);
    }
    // `run` on the administration's properties as the window makes them: with the window's
    // engine over the data folder, with which they compute the contract sum.
    void in_properties(const std::function<void(tarnok::admin_properties&)>& run)
    {
        in_window_properties(session_, host_, *locals_, settings_, *object_, data_, run);
    }

    // A new day report opened from the administration as a user opens it, the bestek made
    // definitive when asked: `d` typed in the report window's date field, `typed` in its
    // pages, and OK, a fixed period's message acknowledged; without `d` the window
    // cancelled. The result is the administration's. What the report asked of the window
    // and the user is left out of their records.
    bool reported(std::optional<text::date> d, const tarnok::dagrapport& typed = {})
    {
        const std::size_t calls = view_.calls.size();
        ui::scripted_prompter asked;
        for (ui::button b : {ui::button::yes, ui::button::ok})
            asked.answer(b);
        ui::prompter* const before = ui::set_current(&asked);
        const auto entered = view_.report_entered;
        const bool confirmed = view_.report_confirmed;
        view_.report_entered = d;
        view_.report_confirmed = d.has_value();
        view_.report_typed = typed;
        const bool result = object_->nieuwdagrapport("A");
        view_.report_entered = entered;
        view_.report_confirmed = confirmed;
        view_.report_typed = {};
        ui::set_current(before);
        view_.calls.resize(calls);
        session_.select(host_.alias);
        return result;
    }
    // The quantity of an item typed in its day column on `d` ("*": of its variation).
    void booked(const std::string& item, text::date d, double q, const std::string& mark = "")
    {
        tarnok::document::store_day_quantity(admi(), {item, mark}, d, q);
        session_.select(host_.alias);
    }
    // Billing period `p.ntermijn` fixed as the print of its progress statement fixes it:
    // "Definitief" answered, or no question when printed without a print date, and the
    // document saved. What the fixing asked of the window is left out of its record.
    void fix_period(tarnok::termijn_vastleggen p)
    {
        p.alias = host_.alias;
        const std::size_t calls = view_.calls.size();
        if (!p.printdatum.empty()) view_.fixing_answers.push_back(1);
        EXPECT_EQ(object_->savetermijn(p), 1) << "period " << p.ntermijn;
        view_.calls.resize(calls);
        host_.changed = false;
        session_.select(host_.alias);
    }
    void fix_period(int n, text::date printed, text::date start, text::date end)
    {
        fix_period(period_of(n, printed, start, end));
    }
    // Billing period `n` with its print date, start and end, its amounts 0.
    static tarnok::termijn_vastleggen period_of(int n, text::date printed, text::date start,
                                                text::date end)
    {
        tarnok::termijn_vastleggen p;
        p.ntermijn = n;
        p.printdatum = printed;
        p.startdatum = start;
        p.enddatum = end;
        return p;
    }

    // The live records of the administration table, each as its fields' texts.
    struct admi_row
    {
        std::string datum, post, wijziging, opmerking, afspraken;
        long recno;
    };
    std::vector<admi_row> admi_rows()
    {
        xbase::table& a = admi();
        std::vector<admi_row> out;
        for (long n = 1; n <= a.reccount(); ++n) {
            a.go(n);
            if (a.deleted()) continue;
            out.push_back({a.get("datum").as_date().dtos(), text::rtrim(a.get("post").as_string()),
                           a.get("wijziging").as_string(), a.get("opmerking").as_string(),
                           a.get("afspraken").as_string(), n});
        }
        return out;
    }

    // Positions the document on the live row of part, line code and line number.
    void at(const std::string& part, const std::string& code, double line)
    {
        xbase::table& t = session_.select(host_.alias);
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && text::alltrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == code &&
                t.get("regelnr").as_number() == line)
                return;
        }
        ADD_FAILURE() << "no row " << part << " " << code << " " << line;
    }

    QTemporaryDir dir_;
    fs::path root_, data_, previous_data_;
    tarnok::document_settings settings_;
    tarnok::fixed_document_host host_;
    xbase::session session_;
    recording_view view_;
    ui::scripted_prompter prompts_;
    ui::prompter* previous_prompter_ = nullptr;
    std::unique_ptr<tarnok::locals> locals_;
    std::unique_ptr<tarnok::admi_object> object_;
    int documents_ = 1;
    // Typed into the item-number column before the administration: items, and the
    // contract variations of items (in a variation's number dialog).
    std::vector<std::string> typed_items_, typed_variations_;
    std::function<void(tarnok::locals&)> typing_;
    // The table a document was read into from another party's file, to start the next
    // document from instead of a new one of the template.
    fs::path received_;
};

} // namespace admin_test
