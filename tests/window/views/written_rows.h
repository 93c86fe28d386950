#pragma once
// A new 2015 bestek with rows the document window's writers make: the program's start of
// a new document, items inserted from the sample catalogue and paragraphs as the content
// object inserts them, provisions, notes, risks and plans as the plan commands add them,
// build-up lines, work packages and surcharge elements as the calculation engine inserts
// them, claims as the administration adds them; its rows found by code and line number.
// The executable links the content, plans, calculation, administration and window views
// libraries and tests/app/program/catalogue_items.cpp.

#include "views_fixture.h"

#include "../../admin/quiet_admi_view.h"
#include "../../app/program/catalogue_items.h"
#include "../../calc/dropped_tariff.h"
#include "../../masterdata/details_entry.h"
#include "../../quiet_content_window.h"
#include "../../received_estimate.h"
#include "../../started_document.h"
#include "../../titling_plan_window.h"
#include "admin/admi_object.h"
#include "app/settings/rawglobals.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/normalise.h"
#include "document/open_document.h"
#include "document/typed_item.h"
#include "masterdata/data.h"
#include "plans/plan_window.h"
#include "plans/plans.h"
#include "platform/files/folders.h"
#include "platform/text/date.h"
#include "window/views/view_switch.h"

#include <functional>
#include <optional>
#include <set>

namespace views_test {

// The dialogs of the plan commands answered as the user answers them, the titles above a
// new provision completed as the window completes them.
struct answering_plan_window : titling_plan_window
{
    using titling_plan_window::titling_plan_window;
    std::string frmnieuwebepaling() override { return provision; }
    std::string provision; // the number typed in the new-provision dialog
};

// The window around the content object, its number dialog answered with `number` and the
// explorer's deficode choice `deficodes` ("XX" the catalogue's first ones, empty none).
struct writing_content_window : quiet_content_window
{
    bool ispostnummervragen() const override { return !number.empty(); }
    std::string frmpostnummer(const std::string&) override { return number; }
    std::string& deficodesgeselecteerd() override { return deficodes; }
    std::string number, deficodes = "XX";
};

// The calculation's window where none is drawn: its surcharge-element dialog answered with
// `surcharge` (cancelled without).
struct answering_calc_window : tarnok::calc_window
{
    std::optional<tarnok::surcharge_element_values>
    frmopslagelement(const std::string&, bool, const tarnok::surcharge_element_values&) override
    {
        return surcharge;
    }
    std::optional<tarnok::surcharge_element_values> surcharge;
};

// The document window's writers on the document being written: the content object with the
// plan commands, and the calculation engine over the sample's master tables.
struct document_writers
{
    tarnok::plans& content;
    tarnok::calc& engine;
    tarnok::locals& locals;
    xbase::session& session;
    tarnok::document_host& host;
    writing_content_window& window;
    answering_plan_window& plan_window;
    answering_calc_window& calc_window;
    std::set<std::string>& entered;

    xbase::table& document() { return session.select("_BESTEK1"); }
    // A tariff dropped on `item` from the tariff list with the quantity and work package
    // given; answers the line.
    // With `description`, the tariff's element (set 0, level 00) entered once first as the
    // element window enters it, its description lines joined by CR LF as its box stores them.
    long drop_tariff(const std::string& item, const std::string& number, double quantity,
                     const std::string& wpakket = {}, const std::string& description = {})
    {
        if (!description.empty() && entered.insert(number).second) {
            EXPECT_NE(details_entry::enter_element(
                          session, {0, "00", number, {{"opmerking", description}}}),
                      0)
                << number;
        }
        tarnok::calc::tariff_insertion d = tariff_drop(number, item, quantity);
        d.wpakket = wpakket;
        const long line = ::drop_tariff(engine, session, "_BESTEK1", d);
        EXPECT_NE(line, 0) << number << " on " << item;
        return line;
    }
    // A composite element (set 0, level 01) entered once as the element window enters it,
    // with its build-up of the elements `parts` ({level, number}; each level 00 one entered
    // once, a level 01 one entered before), and dropped on `item` from the element list:
    // a work package, or in a layered calculation a line with its sub-lines.
    void drop_package(const std::string& item, const std::string& number,
                      const std::vector<std::pair<std::string, std::string>>& parts = {})
    {
        enter_composite(number, parts);
        xbase::table& t = document();
        const long before = t.reccount();
        engine.addfromelement(0, "01", number, item, 1, {});
        EXPECT_GT(document().reccount(), before) << number << " on " << item;
    }
    void enter_composite(const std::string& number,
                         const std::vector<std::pair<std::string, std::string>>& parts)
    {
        if (!entered.insert(number).second) return;
        ASSERT_NE(details_entry::enter_element(
                      session, {0, "01", number, {{"opmerking", "Werkpakket " + number}}}),
                  0)
            << number;
        for (const auto& [level, p] : parts) {
            if (level == "00" && entered.insert(p).second) {
                ASSERT_NE(details_entry::enter_element(
                              session, {0, "00", p, {{"opmerking", "element " + p}}}),
                          0)
                    << p;
            }
            const tarnok::element_key_parts composite{0, "01", number}, part{0, level, p};
            xbase::table& pm = session.get("pm");
            ASSERT_EQ(tarnok::component_refusal(session, composite, part, true), "") << p;
            tarnok::add_build_up_row(pm, composite, part, "");
            ASSERT_TRUE(
                tarnok::edit_build_up(pm, 1, tarnok::build_up_cell::quantity, "1").accepted);
        }
    }
    // A contract variation of item `number` as the administration's new-item command adds
    // it, the number answered in its dialog.
    void add_variation(const std::string& number)
    {
        window.number = number;
        window.getadmi().bestekswijziging = true;
        const long before = document().reccount();
        content.addbestekspost();
        window.getadmi().bestekswijziging = false;
        window.number.clear();
        EXPECT_GT(document().reccount(), before) << number;
    }
    // An extra claim (part 27) or a discount (part 29) added on `day` as "Extra declaratie
    // toevoegen..." and "Korting toevoegen..." add one.
    void add_claim(bool claim, text::date day)
    {
        quiet_admi_view view;
        view.clock = day;
        tarnok::admi_object admin(session, host, locals, view);
        const long before = document().reccount();
        claim ? admin.addextradeclaratie() : admin.addkorting();
        EXPECT_GT(document().reccount(), before) << (claim ? "claim" : "discount");
    }
    // An empty risk of the safety plan added to the item of row `recno` as Ctrl+Insert in
    // the safety plan adds one.
    void add_risk(long recno)
    {
        in_module("VGPL", [&] {
            document().go(recno);
            content.addvgplanregel();
        });
    }
    // The deficodes the catalogue offers the item of row `recno` shown, as the explorer
    // shows them on the item.
    void show_deficodes(long recno)
    {
        document().go(recno);
        content.adddeficodes(true);
    }
    // A surcharge element added on row `recno` through its dialog, answered with the type,
    // tariff range and percentage; answers the element's row.
    long add_surcharge_element(long recno, const tarnok::surcharge_element_values& values)
    {
        calc_window.surcharge = values;
        document().go(recno);
        const long before = document().reccount();
        engine.addopslagelement(true);
        calc_window.surcharge.reset();
        EXPECT_GT(document().reccount(), before);
        return document().recno();
    }
    // Tariff `number` of calculation set `set` and level `level` dropped on `item`.
    long drop_tariff_of(const std::string& item, double set, const std::string& level,
                        const std::string& number)
    {
        tarnok::calc::tariff_insertion d = tariff_drop(number, item, 1);
        d.calcset = set;
        d.level = level;
        const long line = ::drop_tariff(engine, session, "_BESTEK1", d);
        EXPECT_NE(line, 0) << number << " on " << item;
        return line;
    }
    // Item `number` typed into the item-number column of a new row, its filler rows made
    // again after it as the column has them made.
    void type_item_number(const std::string& number)
    {
        tarnok::document::write_new_item(document(), tarnok::document::item_entry(number), "");
        content.legeregelsinvoegen();
    }
    // The provision `number` added through the new-provision dialog.
    void add_provision(const std::string& number)
    {
        plan_window.provision = number;
        const long before = document().reccount();
        content.addbepaling();
        EXPECT_GT(document().reccount(), before) << number;
    }
    // The note of the owner of row `recno` added in module `module`.
    void add_note(long recno, const std::string& module)
    {
        in_module(module, [&] {
            document().go(recno);
            content.aantekeninginvoegen();
        });
    }
    // `command` given in module `module`, switched to and back as the window switches.
    void in_module(const std::string& module, const std::function<void()>& command)
    {
        const std::string was = locals.fold_mode;
        tarnok::views::switch_module(locals, module);
        command();
        tarnok::views::switch_module(locals, was);
    }
};

class written_rows : public document_rows
{
protected:
    // The document with `items` inserted, open in main order; `more` writes further rows
    // on the open table.
    xbase::table& written(const std::vector<catalogue_item>& items,
                          const std::function<void(xbase::table&)>& more = {})
    {
        return written(
            [&](tarnok::bestek_content& content) {
                for (const catalogue_item& i : items)
                    ASSERT_TRUE(content.insertbestekspost(i.number, i.code, {})) << i.number;
            },
            more);
    }
    // The document with rows made through the content object (paragraphs, items).
    xbase::table& written(const std::function<void(tarnok::bestek_content&)>& write,
                          const std::function<void(xbase::table&)>& more = {})
    {
        return written_by([&](document_writers& w) { write(w.content); }, more);
    }
    // The document with rows made through the window's writers, open in main order on
    // the session; the master tables they used are closed again. The document is the new
    // one of the template `templ` of the data folder (the 2015 bestek unless named) that
    // "Nieuw bestek" makes and the window starts, with the program's options as they come.
    xbase::table& written_by(const std::function<void(document_writers&)>& write,
                             const std::function<void(xbase::table&)>& more = {},
                             const std::string& templ = "2015 bestek.zps")
    {
        const bool free_part = tarnok::rawglobals("gebruiker", {}).iscalcvrijdeel;
        return written_on(
            write, more,
            [&](const std::filesystem::path& data, const std::filesystem::path& file) {
                new_started(data, templ, free_part, file);
            });
    }
    // As `written_by`, on a stand-alone estimate as a user gets one: another party's bill read
    // in and started (see `received_estimate`).
    xbase::table& estimate_written_by(const std::function<void(document_writers&)>& write,
                                      const std::function<void(xbase::table&)>& more = {})
    {
        return written_on(write, more,
                          [](const std::filesystem::path&, const std::filesystem::path& file) {
                              received_estimate(file);
                          });
    }
    // As `written_by`, with the free part before the estimate set in the program's options
    // or not.
    xbase::table& started_by(bool free_part, const std::function<void(document_writers&)>& write,
                             const std::function<void(xbase::table&)>& more = {})
    {
        return written_on(
            write, more,
            [free_part](const std::filesystem::path& data, const std::filesystem::path& file) {
                new_started(data, "2015 bestek.zps", free_part, file);
            });
    }
    // "code.line" of the current row.
    static std::string code_line(const xbase::table& t)
    {
        return text::rtrim(t.get("indicatief").as_string()) + "." +
               std::to_string(int(t.get("regelnr").as_number()));
    }
    // Positions on line `regelnr` of code `code` in part `part`, whatever the filter.
    // With `which`, the first such row it accepts.
    static void go_to_line(xbase::table& t, const std::string& code, double regelnr,
                           const std::string& part = "23",
                           const std::function<bool(const xbase::table&)>& which = {})
    {
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (text::rtrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == code &&
                t.get("regelnr").as_number() == regelnr && (!which || which(t)))
                return;
        }
        FAIL() << "no line " << regelnr << " of " << code;
    }
    // The rows of code `code` named by the line number they have now.
    void name_lines(xbase::table& t, const std::string& code)
    {
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (text::rtrim(t.get("indicatief").as_string()) == code)
                labels_[r] = "r" + std::to_string(int(t.get("regelnr").as_number()));
        }
        t.go_top();
    }
    std::string label(const xbase::table& t) const
    {
        const auto at = labels_.find(t.recno());
        return at == labels_.end() ? std::string() : at->second;
    }

    std::map<long, std::string> labels_;

private:
    // The document `make` puts at the file of its second argument, over the data folder of its
    // first, then written as `written_by` writes.
    using made_at =
        std::function<void(const std::filesystem::path&, const std::filesystem::path&)>;
    xbase::table& written_on(const std::function<void(document_writers&)>& write,
                             const std::function<void(xbase::table&)>& more, const made_at& make)
    {
        namespace fs = std::filesystem;
        session_.close_all();
        labels_.clear();
        const auto folder = fs::path(dir_.path().toStdString());
        // A data folder of the fixture's own: entering elements writes the master tables.
        const fs::path data = folder / "data";
        if (!fs::exists(data)) fs::copy(SAMPLE_DATA_DIR, data, fs::copy_options::recursive);
        const std::string stem = "doc" + std::to_string(++made_);
        const fs::path file = folder / (stem + ".bst");
        const fs::path previous = files::data_folder();
        files::set_data_folder(data);
        make(data, file);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        session_.open(file, "_BESTEK1", o).set_order(tarnok::document::tag_zp1);
        {
            tarnok::fixed_document_host host;
            host.alias = "_BESTEK1";
            host.original = file.string();
            host.temporary = (folder / stem).string();
            tarnok::document_settings settings;
            settings.data_folder = data;
            tarnok::locals l(session_, host, settings);
            l.Init();
            // The catalogue of the document's year and the master tables a window opens.
            session_.open(data / ("cat" + std::to_string(l.s_versie) + ".dbf"), "cat");
            session_.open(data / "_element.dbf", "tari").set_order("tari_n");
            session_.open(data / "_koppeling.dbf", "pm").set_order("pmn");
            session_.open(data / "calcsets.dbf", "calcsets").set_order("nummer");
            session_.open(data / "levprijs.dbf", "levprijs").set_order("nummer");
            session_.open(data / "ptari.dbf", "ptari").set_order("ptari");
            session_.select(host.alias);
            writing_content_window window;
            answering_plan_window plan_window(session_, host, window);
            answering_calc_window calc_window;
            tarnok::plans content(session_, host, l, window, plan_window, settings);
            tarnok::data lookup(session_, data);
            tarnok::calc_settings calc_settings;
            calc_settings.data_folder = data;
            tarnok::calc engine(session_, host.alias, l, lookup, calc_settings, &calc_window);
            document_writers w{content, engine,      l,           session_, host,
                               window,  plan_window, calc_window, entered_};
            write(w);
        }
        files::set_data_folder(previous);
        for (const std::string& alias : session_.aliases())
            if (alias != "_BESTEK1") session_.close(alias);
        // A writer that adds columns puts a new table under the alias.
        xbase::table& t = session_.select("_BESTEK1");
        t.clear_filter();
        t.set_order(tarnok::document::tag_zp1);
        if (more) more(t);
        return t;
    }
    // The new document of the data folder's template `stem_of` that "Nieuw bestek" makes,
    // started as the window starts it, the program's options giving the free part or not;
    // put at `file`.
    static void new_started(const std::filesystem::path& data, const std::string& stem_of,
                            bool free_part, const std::filesystem::path& file)
    {
        QTemporaryDir temp;
        doc_test::window_double w(temp.path().toStdString(), data, temp.path().toStdString(),
                                  "pc#gebruiker");
        ASSERT_TRUE(tarnok::newbestek(w, (data / stem_of).string())) << stem_of;
        {
            tarnok::rawglobals options("gebruiker", {});
            options.iscalcvrijdeel = free_part;
            tarnok::normalise_context context = tarnok::normalise_context_of(&options, w.settings);
            context.sjabloongebruikt = w.sjabloon;
            tarnok::data master(w.s, data);
            tarnok::calc_settings settings;
            settings.data_folder = data;
            tarnok::calc engine(w.s, w.alias, w.window_locals(), master, settings);
            tarnok::start_working_copy(w, w.settings, engine, context, true);
        }
        w.s.close_all();
        started_document::take_working_set(w, file);
    }
    int made_ = 0;
    std::set<std::string> entered_; // the elements entered in the fixture's data folder
};

} // namespace views_test
