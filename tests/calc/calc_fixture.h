#pragma once
// The sample data folder in a temporary folder with its master tables open under their
// program aliases, a new bestek as the program makes and starts one, open and indexed under
// the window's name, the window's `locals`, the element lookup `data` and the engine over
// them; rows are added by kind.

#include "admin/admi_object.h"
#include "admin/properties.h"
#include "admin/windowless_admi_view.h"
#include "app/datafolder/index_rebuild.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/normalise.h"
#include "document/open_document.h"
#include "document/row_editor_text.h"
#include "document/typed_cells.h"
#include "masterdata/build_up.h"
#include "masterdata/data.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "window/views/view_switch.h"

#include "../masterdata/details_entry.h"
#include "../quiet_content_window.h"
#include "../started_document.h"
#include "appended_line.h"
#include "definitive_estimate.h"
#include "dropped_tariff.h"
#include "recording_window.h"
#include "typed_item_figures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace calc_test {

namespace fs = std::filesystem;
using xbase::value;
using fields = std::map<std::string, value>;

class calc_fixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        fs::copy(SAMPLE_DATA_DIR, data_, fs::copy_options::recursive);
        previous_data_ = files::data_folder();
        files::set_data_folder(data_);
        s_.open(data_ / "_element.dbf", "tari").set_order("tari_n");
        s_.open(data_ / "_koppeling.dbf", "pm").set_order("pmn");
        s_.open(data_ / "calcsets.dbf", "calcsets").set_order("nummer");
        s_.open(data_ / "levprijs.dbf", "levprijs").set_order("nummer");
        s_.open(data_ / "ptari.dbf", "ptari").set_order("ptari");
        host_.alias = "_TESTDOC1";
        host_.temporary = (data_ / "_testdoc1").string();
        const fs::path file = data_ / "_testdoc1.bst";
        new_document(file);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        s_.open(file, host_.alias, o);
        tarnok::indexbst(s_, tarnok::index_folders{data_, {}});
        s_.select(host_.alias);
        settings_.data_folder = data_;
        locals_ = std::make_unique<tarnok::locals>(s_, host_, tarnok::document_settings{});
        locals_->Init(); // as the window's opening reads the document's settings
        data_lookup_ = std::make_unique<tarnok::data>(s_, data_);
        make_engine();
    }
    void TearDown() override
    {
        engine_.reset();
        content_.reset();
        s_.close_all();
        files::set_data_folder(previous_data_);
    }

    // The engine in `window`, else in the fixture's own; the rich text of an item's rows
    // comes from the content object, as the document window's does.
    void make_engine(tarnok::calc_window* window = nullptr)
    {
        const auto rich_text = [this](const std::string& item) {
            content().postnaarrtf("23", item);
        };
        if (!window) window = &own_window_;
        if (auto* recording = dynamic_cast<recording_window*>(window)) {
            recording->rich_text = rich_text;
            // The document window's heading command: the content object's.
            recording->heading = [this](const std::string& number) {
                return content().addtussenhoofd(number);
            };
        }
        own_window_.rich_text = rich_text;
        engine_ = std::make_unique<tarnok::calc>(s_, host_.alias, *locals_, *data_lookup_,
                                                 settings_, window);
    }
    // The calculation's window where none is drawn.
    struct quiet_calc_window : tarnok::calc_window
    {
        void postnaarrtf(const std::string& item) override { rich_text(item); }
        std::function<void(const std::string&)> rich_text;
    };

    // Another document `file`, written by `write` through this fixture's writers while it
    // stands in for the fixture's own, then closed; the own document is current again.
    template <typename Write>
    void write_other_document(const fs::path& file, Write write)
    {
        new_document(file);
        const tarnok::fixed_document_host own_host = host_;
        auto own_locals = std::move(locals_);
        auto own_engine = std::move(engine_);
        auto own_content = std::move(content_);
        host_.alias = "_OTHERDOC";
        host_.temporary = (file.parent_path() / "_otherdoc").string();
        open_as_own(file);
        make_engine();
        write();
        content_.reset();
        engine_ = std::move(own_engine);
        locals_ = std::move(own_locals);
        s_.close(host_.alias);
        host_ = own_host;
        content_ = std::move(own_content);
        s_.select(host_.alias);
    }
    // A new document `file` (with its memo and index) that "Nieuw bestek" makes of the data
    // folder's template `name` (by default the dialog's first) and the window starts.
    void new_document(const fs::path& file, const std::string& name = "2015 bestek.zps")
    {
        started_document::new_of_template(name, data_, file);
    }
    // Document `file` opened alone under the host's alias, indexed, with its settings.
    void open_as_own(const fs::path& file)
    {
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        s_.open(file, host_.alias, o);
        tarnok::indexbst(s_, tarnok::index_folders{data_, {}});
        s_.select(host_.alias);
        locals_ = std::make_unique<tarnok::locals>(s_, host_, tarnok::document_settings{});
        locals_->Init(); // as the window's opening reads the document's settings
    }
    // The fixture's document closed as the window closes it: its tables, its administration
    // among them, and its working set gone.
    void close_document()
    {
        engine_.reset();
        content_.reset();
        s_.close(host_.alias);
        if (s_.used(host_.alias + "admi")) s_.close(host_.alias + "admi");
        tarnok::remove_working_set(host_.temporary);
    }
    // The fixture's document replaced by the new one `new_document` makes of the template
    // `name`; the engine made anew in `window` as `make_engine` makes it.
    void start_new_document(tarnok::calc_window* window = nullptr,
                            const std::string& name = "2015 bestek.zps")
    {
        close_document();
        const fs::path own = data_ / "_testdoc1.bst";
        new_document(own, name);
        open_as_own(own);
        if (s_.used("cat")) s_.close("cat");
        make_engine(window);
    }
    // The fixture's document replaced by a copy of the working copy `file` that an open of
    // another party's file left (its table, memo and index files), indexed and current, with
    // its own `locals` read from it; the engine is made anew in `window` as `make_engine`
    // makes it. Without `with_engine` the copy is started as the window starts it; with it,
    // `with_engine` runs on the engine first (the reading of an estimate, which the window
    // runs between making its engine and the start's normalisation), then the normalisation.
    void open_document(const fs::path& file, tarnok::calc_window* window = nullptr,
                       const std::function<void()>& with_engine = {})
    {
        ASSERT_FALSE(file.empty());
        close_document();
        const fs::path own = data_ / "_testdoc1.bst";
        fs::copy_file(file, own, fs::copy_options::overwrite_existing);
        for (const char* ext : {".fpt", ".cdx"}) {
            fs::path from = file, to = own;
            from.replace_extension(ext);
            to.replace_extension(ext);
            if (fs::exists(from)) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        }
        if (!with_engine) started_document::opened_from(own, data_, file.filename().string());
        open_as_own(own);
        // The window's opening takes the catalogue of the document's year.
        if (s_.used("cat")) s_.close("cat");
        make_engine(window);
        if (!with_engine) return;
        with_engine();
        tarnok::document_settings opened;
        opened.data_folder = data_;
        tarnok::testbestek(s_, host_, *locals_, opened, *engine_,
                           tarnok::normalise_context_of(nullptr, opened), false, true);
        s_.select(host_.alias);
    }
    xbase::table& doc() { return s_.get(host_.alias); }
    tarnok::calc& calc() { return *engine_; }
    // The master data the window hands its dialogs, the engine's own.
    tarnok::data& master() { return *data_lookup_; }
    // The estimate's figure columns typed through the fixture's engine.
    tarnok::typed_item_figures typing()
    {
        return {s_, host_.alias, *locals_, *engine_};
    }
    tarnok::locals& locals() { return *locals_; }

    // The document's content object, over the catalogue of the document's year, the
    // document selected.
    tarnok::bestek_content& content()
    {
        if (!content_) {
            if (!s_.used("cat"))
                s_.open(data_ / ("cat" + std::to_string(locals_->s_versie) + ".dbf"), "cat");
            s_.select(host_.alias);
            content_ =
                std::make_unique<tarnok::bestek_content>(s_, host_, *locals_, content_window_);
        }
        s_.select(host_.alias);
        return *content_;
    }
    // An item as the explorer's drop of a catalogue code inserts it (the content object's
    // writer, on the catalogue of the document's year), its quantity typed in its first text
    // row; with `versie_rb` "*" in `extra`, a contract variation as `add_variation` adds
    // it. Answers the head row.
    long add_item(const std::string& item, double quantity, fields extra = {})
    {
        content();
        xbase::table& t = s_.select(host_.alias);
        long head = 0;
        if (auto v = extra.find("versie_rb"); v != extra.end() && v->second.as_string() == "*") {
            extra.erase(v);
            head = add_variation(item, quantity);
        } else {
            content_->insertbestekspost(item, catalogue_code, {});
            s_.select(host_.alias);
            if (!tarnok::document::seek_row(t, "23" + item + "00")) {
                ADD_FAILURE() << "item " << item << " not inserted";
                return 0;
            }
            head = t.recno();
            t.skip(1);
            if (quantity != 0) calc().sethoeveelheid(t, 0, quantity, {});
        }
        // Hand-made: values of rows that only older versions or other parties' files
        // hold; each caller says whose.
        for (const long row : {head, head_text(head)})
            for (const auto& [k, v] : extra) {
                t.go(row);
                t.set(k, v);
            }
        return head;
    }
    // A contract variation `item` as a user adds one: the administration made definitive in
    // its properties (the tender prices taken over, "definitief" chosen, OK), the
    // administration module switched on and its command "Bestekswijziging toevoegen..." run
    // on a row of part 23, the number answered in the number dialog, and its quantity typed
    // in the administration, whose cell writes the variation's own rows. Then the version
    // list set back to its first state (the warning answered OK, OK) and the module before
    // switched on again, so that the estimate can be changed as before. Answers the head row.
    long add_variation(const std::string& item, double quantity)
    {
        content();
        if (!made_definitive(s_, host_, *locals_, calc(), data_)) {
            ADD_FAILURE() << "the administration is not definitive";
            return 0;
        }
        variation_view view(*this);
        tarnok::document_settings settings;
        settings.data_folder = data_;
        tarnok::admi_object administration(s_, host_, *locals_, view, settings);
        const std::string module = locals_->fold_mode;
        tarnok::views::switch_module(*locals_, "ADMI");
        xbase::table& t = s_.select(host_.alias);
        t.set_order("zp1");
        for (tarnok::document::seek_row(t, "23"); !t.eof(); t.skip(1))
            if (!text::alltrim(t.get("indicatief").as_string()).empty()) break;
        const long before = t.reccount();
        content_window_.number = item;
        content_window_.administration = &administration;
        administration.addbestekswijziging();
        content_window_.administration = nullptr;
        s_.select(host_.alias);
        if (t.reccount() != before + 2) {
            ADD_FAILURE() << "no variation " << item;
            return 0;
        }
        const long head = t.reccount() - 1;
        if (quantity != 0) {
            t.go(head);
            t.skip(1);
            calc().sethoeveelheid(t, t.get("hoeveelhd").as_number(), quantity, {});
            s_.select(host_.alias);
        }
        {
            ui::scripted_prompter asked;
            ui::scoped_prompter installed{asked};
            asked.answer(ui::button::ok); // "U moet deze versie eerst definitief verklaren..."
            tarnok::properties_env env;
            env.calc = &calc();
            tarnok::admin_properties p(s_, host_, *locals_, settings, administration, env);
            if (!(p.open(view) && p.choose_state(1) && p.save()) || locals_->s_admin)
                ADD_FAILURE() << "the administration is still definitive";
            s_.select(host_.alias);
        }
        tarnok::views::switch_module(*locals_, module);
        return head;
    }
    // The document window as the administration asks it: the view switched as the View menu
    // switches it, the indexes rebuilt, and the new-item command of the content object.
    struct variation_view : tarnok::quiet_admi_view
    {
        explicit variation_view(calc_fixture& f) : f(f) {}
        void mychangeview(const std::string& view, bool) override
        {
            tarnok::views::set_view_flags(*f.locals_, view);
        }
        void reindex() override
        {
            f.s_.select(f.host_.alias);
            tarnok::indexbst(f.s_, tarnok::index_folders{f.data_, {}});
        }
        void addbestekspost() override { f.content().addbestekspost(); }
        calc_fixture& f;
    };
    // A heading as the new-item command adds it, its number answered in the number dialog;
    // with `text` typed in its head row, stored as the text editor stores it. (The grid
    // then copies the first line into the text row, a rule of its own.) Answers the head
    // row.
    long add_heading(const std::string& number, const std::string& text = {})
    {
        content();
        xbase::table& t = s_.select(host_.alias);
        // The command starts from the window's row, which a document always has.
        if (t.eof()) t.go_bottom();
        content_window_.number = number;
        content_->addbestekspost();
        s_.select(host_.alias);
        if (!tarnok::document::seek_row(t, "23" + text::padr(number, 6) + "00")) {
            ADD_FAILURE() << "heading " << number << " not added";
            return 0;
        }
        const long head = t.recno();
        if (!text.empty()) tarnok::document::store_row_text(t, head, text);
        return head;
    }
    // A build-up line of a tariff of set 0, level "00", as the drop of a tariff on the item
    // inserts it with the quantity, norms and work package the drop hands over; with
    // `aard_regel` "W" in `extra`, a work package (its code `wpakket`, else `number`) as
    // the drop of a work-package element inserts it, its quantity and production
    // ("prod_norm") typed. Answers the line.
    long add_line(const std::string& item, const std::string& number, double quantity,
                  fields extra = {})
    {
        const auto take = [&](const char* name, auto& into) {
            const auto at = extra.find(name);
            if (at == extra.end()) return false;
            if constexpr (std::is_same_v<std::decay_t<decltype(into)>, std::string>)
                into = at->second.as_string();
            else
                into = at->second.as_number();
            extra.erase(at);
            return true;
        };
        tarnok::calc::tariff_insertion d = tariff_drop(number, item, quantity);
        take("calcset", d.calcset);
        take("nivo", d.level);
        take("wpakket", d.wpakket);
        std::string kind;
        take("aard_regel", kind);
        xbase::table& t = s_.select(host_.alias);
        const long before = t.reccount();
        if (kind == "W") {
            calc().addfromelement(int(d.calcset), d.level, d.wpakket.empty() ? number : d.wpakket,
                                  item, 1, {});
        } else {
            if (!kind.empty()) extra["aard_regel"] = kind;
            take("prod_norm", d.prod_norm);
            take("aant_norm", d.aant_norm);
            take("prod_kader", d.prod_kader);
            take("hvrtarief", d.hvrtarief);
            calc().addfromtarieven(d);
        }
        s_.select(host_.alias);
        const long line = appended_line(t, before);
        if (!line) {
            ADD_FAILURE() << "line " << number << " not inserted under " << item;
            return 0;
        }
        if (kind == "W" && quantity != 0) calc().sethoeveelheid(t, 0, quantity, {}, true);
        // A package's production as its production cell stores it.
        if (auto norm = extra.find("prod_norm"); norm != extra.end() && kind == "W") {
            t.go(line);
            tarnok::document::store_line_production(t, calc(), *locals_, norm->second.as_string(),
                                                    [this] { s_.select(host_.alias); });
            extra.erase(norm);
        }
        // A price as the price cell of a line stores it, in the document's tariff list too.
        if (auto price = extra.find("prijs"); price != extra.end() && kind != "W") {
            t.go(line);
            calc().settariefbedrag(t, price->second.as_number(), true);
            extra.erase(price);
        }
        // The line's own surcharges as its percentage cells store them, after the rest.
        std::map<std::string, double> surcharges;
        for (const char* name : {"perc1", "perc2"})
            if (auto at = extra.find(name); at != extra.end()) {
                surcharges[name] = at->second.as_number();
                extra.erase(at);
            }
        // Hand-made: values of lines that only older versions or other parties' files
        // hold; each caller says whose.
        t.go(line);
        for (const auto& [k, v] : extra)
            t.set(k, v);
        for (const auto& [name, percentage] : surcharges) {
            t.go(line);
            tarnok::document::store_line_surcharge(t, calc(), name, percentage);
        }
        s_.select(host_.alias);
        t.go(line);
        return line;
    }
    // A composite element of level 01 entered as the element window enters one, its
    // build-up rows as its build-up page adds them (the component checked), one of each.
    void add_composite(const std::string& number,
                       const std::vector<std::pair<std::string, std::string>>& components)
    {
        ASSERT_NE(details_entry::enter_element(
                      s_, {0, "01", number, {{"opmerking", "element " + number}, {"eenheid_c", "st"}}}),
                  0)
            << number;
        const tarnok::element_key_parts composite{0, "01", number};
        xbase::table& pm = s_.get("pm");
        for (const auto& [level, component] : components) {
            const tarnok::element_key_parts part{0, level, component};
            ASSERT_EQ(tarnok::component_refusal(s_, composite, part, true), "") << component;
            tarnok::add_build_up_row(pm, composite, part, "");
            ASSERT_TRUE(
                tarnok::edit_build_up(pm, 1, tarnok::build_up_cell::quantity, "1").accepted);
        }
        s_.select(host_.alias);
    }
    // A line of the element `number` (level 00) that the document's tariff list lacks, at
    // the element's price: the build-up of `composite`, which holds it, dropped on the item
    // while the document kept no tariffs of its own (tariff setting 0), the setting put
    // back after as the document's properties put it. Answers the line.
    long line_outside_list(const std::string& item, const std::string& composite,
                           const std::string& number)
    {
        add_composite(composite, {{"00", number}});
        xbase::table& t = s_.select(host_.alias);
        if (!tarnok::document::seek_row(t, "23" + item + "00")) {
            ADD_FAILURE() << "no item " << item;
            return 0;
        }
        const int was = locals_->tarieveninbestek;
        locals_->tarieveninbestek = 0;
        calc().addfromelement(0, "01", composite, item, 1, {});
        locals_->tarieveninbestek = was;
        s_.select(host_.alias);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("indicatief").as_string()) == item + "CC" &&
                text::rtrim(t.get("hoofdcode").as_string()) == number &&
                t.get("regelnr").as_number() == 1)
                return t.recno();
        ADD_FAILURE() << "no line " << number << " under " << item;
        return 0;
    }
    // A tariff of the document's list as the engine's store writes one that comes without
    // a line (an imported estimate's tariffs, a pasted line's): the text "tarief <number>",
    // unit "st", the price its own; of set `calcset` in `typed`, and the surcharges there
    // ("perc1", "perc2", "perc3") typed after in the list's cells. Answers the list row.
    long add_tariff(const std::string& number, double price, const fields& typed = {})
    {
        double set = 0;
        std::map<std::string, double> surcharges;
        for (const auto& [k, v] : typed) {
            if (k == "calcset")
                set = v.as_number();
            else if (k.starts_with("perc"))
                surcharges[k] = v.as_number();
            else
                ADD_FAILURE() << k << " is typed in no cell of the list";
        }
        calc().bewaartariefinbestek(number, "tarief " + number, "st", price, set, "00", false,
                                    {});
        const long row = tariff_row(number, set);
        if (row) type_list_surcharges(row, surcharges);
        return row;
    }
    // Surcharges ("perc1", "perc2", "perc3") typed in the list's cells of its row `row`.
    void type_list_surcharges(long row, const std::map<std::string, double>& surcharges)
    {
        for (const auto& [field, percentage] : surcharges) {
            doc().go(row);
            tarnok::document::store_list_surcharge(doc(), calc(), field, percentage,
                                                   locals_->iscalcauto == 2);
        }
        s_.select(host_.alias);
        doc().go(row);
    }
    // The row of the tariff of set `set` in the document's list; 0, a failure, when none.
    long tariff_row(const std::string& number, double set = 0)
    {
        xbase::table& t = doc();
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("bestekdeel").as_string()) == "80" &&
                t.get("regelnr").as_number() == 1 &&
                text::rtrim(t.get("indicatief").as_string() + t.get("wpakket").as_string()) ==
                    number &&
                t.get("calcset").as_number() == set)
                return t.recno();
        ADD_FAILURE() << number << " is not in the list";
        return 0;
    }
    // An element of level 00 entered as the element window enters one: its number, its
    // description as its box stores it, its unit, the gross and then the net price typed (the
    // surcharge follows from them).
    void add_element(const std::string& number, double price, double ex, double set = 0,
                     const std::string& unit = "uur")
    {
        using details_entry::typed;
        ASSERT_NE(details_entry::enter_element(
                      s_, {set,
                           "00",
                           number,
                           {{"opmerking", "element " + number + "\r\nmeer tekst"},
                            {"eenheid_c", unit},
                            {"bedragex", typed(ex)},
                            {"bedrag", typed(price)}}}),
                  0)
            << number;
    }
    // The net price typed on every element with the number, as the element window stores it.
    void set_element_price(const std::string& number, double price)
    {
        xbase::table& t = s_.get("tari");
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("nummer").as_string()) == number) {
                ASSERT_TRUE(details_entry::type_detail(s_, "bedrag", details_entry::typed(price)))
                    << number;
            }
    }
    // A number chosen in a box of the element window's details (the tariff kind "type", the
    // work kind "werksoort", the cost type "kostentype") on every element with the number,
    // as the box hands it to the details' store.
    void set_element_choice(const std::string& number, const std::string& field, double choice)
    {
        xbase::table& t = s_.get("tari");
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("nummer").as_string()) == number) {
                ASSERT_TRUE(
                    details_entry::type_detail(s_, field, details_entry::typed_set(choice)))
                    << number << " " << field;
            }
    }
    // The tariff list's master column clicked on each row of the tariff that holds its own
    // price (as a drop leaves it): its price follows the master data.
    void follow_master_price(const std::string& number)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.clear_filter();
        bool found = false;
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("bestekdeel").as_string()) == "80" &&
                text::rtrim(t.get("indicatief").as_string()) == number &&
                text::rtrim(t.get("code_aanw").as_string()) == "1") {
                const auto change = tarnok::document::own_price_switch_of(
                    t, *locals_, *data_lookup_, settings_.levprijzen);
                ASSERT_TRUE(change) << number << " cannot follow the master data";
                tarnok::document::store_own_price_switch(t, *locals_, calc(), *change);
                found = true;
            }
        EXPECT_TRUE(found) << number << " has no own price in the list";
        s_.select(host_.alias);
    }
    // Document order: the table in zp1, on the row.
    // A surcharge element added through its dialog on row `on_row`, `window` answering the
    // dialog with the type, tariff range and percentage; answers the element's row.
    long add_surcharge_element(recording_window& window, long on_row, const std::string& type,
                               const std::string& lower, const std::string& upper,
                               double percentage)
    {
        window.dialog_answer = tarnok::surcharge_element_values{type, "Opslag", lower, upper,
                                                                percentage};
        at(on_row);
        calc().addopslagelement(true);
        return doc().recno();
    }
    xbase::table& at(long recno)
    {
        xbase::table& t = s_.select(host_.alias);
        t.set_order("zp1");
        t.go(recno);
        return t;
    }
    double number(long recno, const std::string& field)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.go(recno);
        return t.get(field).as_number();
    }

    // The head row of item `item`; 0, a failure, when there is none.
    long item_head(const std::string& item)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        if (tarnok::document::seek_row(t, "23" + item + "00")) return t.recno();
        ADD_FAILURE() << "no item " << item;
        return 0;
    }
    // The first text row after an item's head row.
    long head_text(long head)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.go(head);
        t.skip(1);
        return t.recno();
    }

    // The catalogue code the next items are made of, and the deficodes chosen in the explorer
    // for the next one (position and content, four characters each; "XX" the catalogue's
    // first ones, empty none).
    std::string catalogue_code = "711010";
    std::string& deficodes() { return content_window_.deficodes; }
    // The new-item command's number dialog answered with `number`.
    struct numbering_window : quiet_content_window
    {
        // The document window's administration while its command runs.
        tarnok::admi& getadmi() override
        {
            return administration ? *administration : quiet_content_window::getadmi();
        }
        tarnok::admi* administration = nullptr;
        bool ispostnummervragen() const override { return true; }
        std::string frmpostnummer(const std::string&) override { return number; }
        std::string& deficodesgeselecteerd() override { return deficodes; }
        std::string number, deficodes = "XX";
    };
    numbering_window content_window_;
    quiet_calc_window own_window_;
    std::unique_ptr<tarnok::bestek_content> content_;
    QTemporaryDir dir_;
    const fs::path data_ = fs::path(dir_.path().toStdString()) / "data";
    fs::path previous_data_;
    xbase::session s_;
    tarnok::fixed_document_host host_;
    tarnok::calc_settings settings_;
    std::unique_ptr<tarnok::locals> locals_;
    std::unique_ptr<tarnok::data> data_lookup_;
    std::unique_ptr<tarnok::calc> engine_;
};

} // namespace calc_test
