#pragma once
// The bestek fixture with the calculation reports' driver: a window whose duplicate-item
// check can answer, build-up lines under items, and the amounts read back as printed. The
// window's engine is the real `calc` over the document, made as the document window makes
// it, with the real element lookup `data` over the master tables of the data folder, which
// the tests enter elements in through the element window's writers. Lines come from the
// engine's drop of a tariff, their prices from the price cell, the tariff list's
// surcharges from the surcharge command.

#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/bestek.h"
#include "document/document_table.h"
#include "document/master_data.h"
#include "document/properties_calculation.h"
#include "document/row_editor_text.h"
#include "document/row_plain_text.h"
#include "document/typed_cells.h"
#include "masterdata/data.h"
#include "masterdata/element_key.h"
#include "masterdata/element_rules.h"
#include "masterdata/new_record.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "reports/bestek/calc_report.h"
#include "tests/calc/appended_line.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/imports/erp/article_server.h"
#include "tests/imports/price_list.h"
#include "tests/masterdata/details_entry.h"
#include "tests/quiet_content_window.h"
#include "tests/reports/bestek/bestek_fixture.h"

#include <cstdlib>
#include <functional>
#include <optional>

namespace tarnok {

struct calc_host : bestek_host
{
    mutable int duplicate_checks = 0;
    master_data* master = nullptr;
    // The window's content object, whose check answers when it is there.
    bestek* content = nullptr;
    master_data* print_master_data() const override { return master; }
    bool checkdubbeleposten() const override
    {
        ++duplicate_checks;
        return content && content->checkdubbeleposten();
    }
};

// The engine's window as far as the reports reach it: the fixture's today, and the item's
// rows given their rich text after a drop by the window's content object.
struct calc_report_window : calc_window
{
    const bestek_host* host = nullptr;
    bestek_content* content = nullptr;
    void postnaarrtf(const std::string& item) override
    {
        if (content) content->postnaarrtf("23", item);
    }
    int today_yyyymmdd() const override
    {
        return host ? host->today : calc_window::today_yyyymmdd();
    }
    // Questions answered with yes.
    bool ask_yes_no(const std::string&, const std::string&) override { return true; }
    // What the surcharge-element dialog is answered with.
    surcharge_element_values surcharge_element;
    std::optional<surcharge_element_values>
    frmopslagelement(const std::string&, bool, const surcharge_element_values&) override
    {
        return surcharge_element;
    }
};

class calc_fixture : public bestek_fixture
{
public:
    void SetUp() override
    {
        bestek_fixture::SetUp();
        options.dubbelzijdig = 0;
        // A new document of the data folder's standard template.
        make_from_template("2015 bestek.zps");
        fixed_estimate();
    }

    // The master tables opened under their aliases as the program opens them, the element
    // lookup over them and the engine over the document, installed in the window.
    void table_made() override
    {
        const std::pair<const char*, const char*> masters[] = {
            {"_element", "tari"},     {"calcsets", "calcsets"}, {"tsoort", "tsoort"},
            {"levprijs", "levprijs"}, {"ptari", "ptari"},       {"werksrt", "werksrt"},
            {"reken", "reken"},       {"prijsidx", "prijsidx"}, {"bedrijfson", "bedrijfson"},
            {"_koppeling", "pm"}};
        // An ERP document's open has its company units open already.
        for (const auto& [file, alias] : masters)
            if (!s_.used(alias) && fs::exists(data_ / (std::string(file) + ".dbf")))
                s_.open(data_ / (std::string(file) + ".dbf"), alias, xbase::open_options{});
        s_.get("tari").set_order("tari_n");
        s_.get("calcsets").set_order("nummer");
        s_.get("pm").set_order("pmn");
        s_.select(doc_host_.alias);
        lookup_ = std::make_unique<data>(s_, data_);
        content_ = std::make_unique<bestek_content>(s_, doc_host_, *locals_, content_window_);
        engine_window_.content = content_.get();
        calc_window.master = lookup_.get();
        engine_window_.host = &host;
        install_engine<calc>();
    }
    // The real engine again as `Engine`, a subclass for a case the document cannot make
    // (a lookup that fails).
    template <class Engine> Engine& install_engine()
    {
        calc_settings settings = engine_settings;
        settings.data_folder = data_;
        auto made = std::make_unique<Engine>(s_, doc_host_.alias, *locals_, *lookup_, settings,
                                             &engine_window_);
        Engine& e = *made;
        engine_ = std::move(made);
        host.engine = engine_.get();
        return e;
    }
    calc& engine() { return *engine_; }
    // The estimate fixed by the window's fixing command (its question answered Yes), so
    // that its prices no longer follow the master data; released again with false.
    void fixed_estimate(bool fixed = true)
    {
        if (locals_->s_tari_aut == fixed) {
            EXPECT_TRUE(engine().fixeren());
        }
        EXPECT_NE(locals_->s_tari_aut, fixed);
    }
    // The calculation properties changed by `change` and OK pressed; the window saves.
    template <class Change> void calculation_ok(Change change)
    {
        struct quiet_frame : calculation_window
        {
            void set_caption(const std::string&) override {}
            void scope(int) override {}
            std::string getcalcdirname(double) override { return {}; }
        } frame;
        xbase::table& t = doc();
        calculation_properties p = read_calculation_properties(*locals_, {});
        change(p);
        write_calculation(t, *locals_, p, *engine_, frame, host.originalfilename());
        s_.select(doc_host_.alias);
        locals_->save();
        s_.select(doc_host_.alias);
    }
    calc* typing_engine() override { return engine_.get(); }

    // The price the engine gives the build-up line of `code` under `item` in the sheet
    // (`gettariefbedrag` on that line), the window left on it.
    double sheet_price(const std::string& item, const std::string& code)
    {
        if (go_line(item, code)) return engine_->gettariefbedrag();
        ADD_FAILURE() << "no line " << code << " under " << item;
        return 0;
    }
    // The document on the first build-up line of `code` under `item`; false when none.
    bool go_line(const std::string& item, const std::string& code)
    {
        xbase::table& t = s_.select(doc_host_.alias);
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("indicatief").as_string()) == item + "CC" &&
                text::rtrim(t.get("hoofdcode").as_string()) == code)
                return true;
        return false;
    }

    // An element of level 00 entered as the element window enters one: "Nieuw" on set
    // `set`, its number, its description, its unit "uur", then the further fields `typed`
    // (a choice box's number, a date as dd-mm-yyyy), the gross price and the net price
    // `surcharge` % above it, each through the details' store.
    void element(const std::string& number, const std::string& description, double price,
                 std::vector<std::pair<std::string, std::string>> typed = {}, double set = 0,
                 double surcharge = 0)
    {
        std::vector<std::pair<std::string, std::string>> fields{{"opmerking", description},
                                                                {"eenheid_c", "uur"}};
        fields.insert(fields.end(), typed.begin(), typed.end());
        fields.emplace_back("bedragex", details_entry::typed(price));
        fields.emplace_back("bedrag", details_entry::typed(price * (1 + surcharge / 100)));
        EXPECT_NE(details_entry::enter_element(s_, {set, "00", number, fields}), 0) << number;
        s_.select(doc_host_.alias);
    }
    // The ERP link's article import of `lines` (the article file's data block) into the
    // data folder's master tables, which makes the sets from 10 up anew.
    void import_articles(const std::vector<std::string>& lines)
    {
        erp_test::import_articles({s_, *lookup_, data_, import_temp()}, lines);
        s_.select(doc_host_.alias);
    }
    // The supplier's price list of `lines` imported into set `set` of the master tables.
    void import_price_list(double set, const std::vector<std::string>& lines)
    {
        EXPECT_TRUE(
            imports_test::import_price_list({s_, *lookup_, data_, import_temp()}, set, lines));
        s_.select(doc_host_.alias);
    }
    // The number the import gave article `article` in set `set` (level 00), empty when none.
    std::string imported(const std::string& article, double set = 10)
    {
        xbase::table& tari = s_.get("tari");
        const xbase::position_guard keep(tari);
        std::string number;
        for (tari.go_top(); !tari.eof() && number.empty(); tari.skip(1))
            if (tari.get("calcset").as_number() == set &&
                text::rtrim(tari.get("nivo").as_string()) == "00" &&
                text::rtrim(tari.get("nummer").as_string()).ends_with(" " + article))
                number = text::rtrim(tari.get("nummer").as_string());
        s_.select(doc_host_.alias);
        EXPECT_FALSE(number.empty()) << "no imported " << article;
        return number;
    }
    // The surcharge command ("Tarieven indexeren") for the current tariff, on the line of
    // `code` under `item`: `percentage` into surcharge `place` of its row in the document's
    // tariff list, or into the line's own second surcharge for a free tariff.
    void raise(const std::string& item, const std::string& code, double percentage, int place = 1)
    {
        ASSERT_TRUE(go_line(item, code)) << "no line " << code << " under " << item;
        surcharge_raise r;
        r.percentage = percentage;
        r.selectie = 2;
        r.plaats = place;
        ASSERT_TRUE(engine_->indexeren(r)) << code;
        s_.select(doc_host_.alias);
    }

    // A tariff line under an item (its indicatief without the position), of set 0 and
    // level "00" unless `extra` names others, as the drop of the tariff on the item inserts
    // it, its text ("tekstrtf"), unit ("eenheid"), work kind ("werksoort"), discipline
    // ("sapdisp") and its own surcharges ("perc1" purchase, "perc2" sale) typed in their
    // cells, its price typed in the line's price cell (none: the price the drop gave);
    // `extra` beyond those as stored values, each with its reason at the caller. Kinds,
    // cost types and article numbers come from the element through the drop.
    void buildup(const std::string& item, const std::string& code, double quantity,
                 std::optional<double> price, fields extra = {})
    {
        calc::tariff_insertion d;
        d.number = code;
        d.item = item;
        d.quantity = quantity;
        d.regelnr = 1;
        d.no_paint = true;
        if (const auto at = extra.find("calcset"); at != extra.end()) {
            d.calcset = at->second.as_number();
            extra.erase(at);
        }
        if (const auto at = extra.find("nivo"); at != extra.end()) {
            d.level = at->second.as_string();
            extra.erase(at);
        }
        std::optional<std::string> discipline, typed_text, unit;
        for (auto [field, into] :
             {std::pair{"sapdisp", &discipline}, {"tekstrtf", &typed_text}, {"eenheid", &unit}})
            if (const auto at = extra.find(field); at != extra.end()) {
                *into = at->second.as_string();
                extra.erase(at);
            }
        std::optional<double> work_kind;
        if (const auto at = extra.find("werksoort"); at != extra.end()) {
            work_kind = at->second.as_number();
            extra.erase(at);
        }
        std::vector<std::pair<std::string, double>> surcharges;
        for (const char* field : {"perc1", "perc2"})
            if (const auto at = extra.find(field); at != extra.end()) {
                surcharges.emplace_back(field, at->second.as_number());
                extra.erase(at);
            }
        // Dropped on the item: the window stands on its head row.
        xbase::table& t = s_.select(doc_host_.alias);
        t.set_order("zp1");
        if (!document::seek_row(t, "23" + item)) {
            ADD_FAILURE() << "no item " << item;
            return;
        }
        const long before = t.reccount();
        engine_->addfromtarieven(d);
        const long line = appended_line(t, before);
        if (!line) {
            ADD_FAILURE() << "line " << code << " not inserted under " << item;
            return;
        }
        // A tariff the master data lacks comes without a text and a unit, which the line's
        // cells then get typed.
        if (!typed_text && text::alltrim(document::row_plain_text(t)).empty())
            typed_text = "tarief " + code;
        if (!unit && text::alltrim(t.get("eenheid").as_string()).empty()) unit = "uur";
        for (const auto& [k, v] : extra)
            t.set(k, v);
        if (typed_text) document::store_row_text(t, t.recno(), *typed_text);
        if (work_kind) document::store_work_kind(t, *work_kind);
        if (unit) {
            // The unit cell stores the line's price again after the unit.
            document::store_unit(t, *unit);
            engine_->settariefbedrag(t, engine_->gettariefbedrag2(), true);
        }
        if (discipline) {
            EXPECT_EQ(document::store_line_discipline(t, *discipline), "") << code;
        }
        for (const auto& [field, percentage] : surcharges)
            document::store_line_surcharge(t, *engine_, field, percentage);
        if (price) engine_->settariefbedrag(t, *price, true);
        s_.select(doc_host_.alias);
    }
    // The company unit chosen in the unit cell of item `item`'s head row.
    void choose_unit(const std::string& item, const std::string& unit)
    {
        xbase::table& t = ordered();
        if (!document::seek_row(t, "23" + item + "00")) {
            ADD_FAILURE() << "no item " << item;
            return;
        }
        document::store_company_unit(t, *engine_, unit);
        s_.select(doc_host_.alias);
    }

    // Element `code` (set 0, level 00) dropped on `item` as the explorer drops it, the
    // quantity of its first line then typed in the line's quantity cell.
    void drop_element(const std::string& item, const std::string& code, double quantity)
    {
        xbase::table& t = s_.select(doc_host_.alias);
        t.set_order("zp1");
        if (!document::seek_row(t, "23" + item)) {
            ADD_FAILURE() << "no item " << item;
            return;
        }
        engine_->addfromelement(0, "00", code, item, 1, {});
        s_.select(doc_host_.alias);
        if (!go_line(item, code)) {
            ADD_FAILURE() << "element " << code << " not inserted under " << item;
            return;
        }
        engine_->sethoeveelheid(t, t.get("hoeveelhd").as_number(), quantity, {});
        s_.select(doc_host_.alias);
    }

    // An item's amount typed into its column after its build-up (which priced it, when the
    // engine re-priced the items).
    void type_item_amount(const std::string& item, double amount)
    {
        typed_item_figures(s_, doc_host_.alias, *locals_, *engine_).type_amount(item, amount);
    }
    // A field of the details of element `number` (set 0, level 00) typed in the element
    // window, through the details' store.
    void type_element(const std::string& number, const std::string& field,
                      const std::string& typed)
    {
        ASSERT_TRUE(lookup_->zoekelement(0, "00", number)) << number;
        EXPECT_TRUE(details_entry::type_detail(s_, field, typed)) << number << " " << field;
        s_.select(doc_host_.alias);
    }
    // The supplier chosen in the explorer, whose prices the next drops take.
    void choose_supplier(const std::string& supplier)
    {
        explorer_selection sel = engine_window_.selection();
        sel.verkennerselect = supplier;
        engine_window_.set_selection(sel);
    }
    // The calculation set switched active, as the set window's "Actief" box stores it.
    void activate_set(double set)
    {
        xbase::table& sets = s_.get("calcsets");
        ASSERT_TRUE(sets.seek(xbase::value(set_key(set)))) << set;
        store_set_active(sets, true);
        s_.select(doc_host_.alias);
    }
    // `price` typed in the price cell of the line of `code` under `item`.
    void type_price(const std::string& item, const std::string& code, double price)
    {
        ASSERT_TRUE(go_line(item, code)) << "no line " << code << " under " << item;
        engine_->settariefbedrag(s_.get(doc_host_.alias), price, true);
        s_.select(doc_host_.alias);
    }
    // `unit` typed in the unit cell of the line of `code` under `item`: stored, then the
    // line's price stored again as the cell does.
    void type_unit(const std::string& item, const std::string& code, const std::string& unit)
    {
        ASSERT_TRUE(go_line(item, code)) << "no line " << code << " under " << item;
        xbase::table& t = s_.get(doc_host_.alias);
        document::store_unit(t, unit);
        engine_->settariefbedrag(t, engine_->gettariefbedrag2(), true);
        s_.select(doc_host_.alias);
    }
    // The build-up line of `code` under `item` deleted with the sheet's command; its tariff
    // stays in the document's tariff list.
    void delete_line(const std::string& item, const std::string& code)
    {
        ASSERT_TRUE(go_line(item, code)) << "no line " << code << " under " << item;
        engine_->deltarief();
        EXPECT_FALSE(go_line(item, code)) << code;
    }
    // A surcharge element added to `item` with the engine's command, its dialog answered
    // with `answer`.
    void surcharge_element(const std::string& item, const surcharge_element_values& answer)
    {
        xbase::table& t = s_.select(doc_host_.alias);
        t.set_order("zp1");
        ASSERT_TRUE(t.seek(xbase::value("23" + item))) << item;
        engine_window_.surcharge_element = answer;
        engine_->addopslagelement(true);
        s_.select(doc_host_.alias);
    }

    // The real driver on a fresh job, saved as PDF and read back.
    void run(const std::string& kind)
    {
        options.afdruk = kind;
        rows_ = print_rows{};
        cells_ = report_cells{};
        // The program has one ERP switch and one supplier-price switch, for the print and
        // for the engine.
        if (host.v.issap != engine_settings.issap ||
            host.v.levprijzen != engine_settings.levprijzen) {
            engine_settings.issap = host.v.issap;
            engine_settings.levprijzen = host.v.levprijzen;
            install_engine<calc>();
        }
        static_cast<bestek_host&>(calc_window) = host;
        job_ = std::make_unique<print_job>(options, &calc_window, cells_, rows_);
        const ui::scoped_prompter answer(prompts);
        maakrapportcalc(*job_);
        read_back("calc", "Calculatie");
    }

    // The amount that ends the first printed line beginning with `label`.
    std::optional<double> amount(const std::string& label, int page = 0) const
    {
        for (const std::string& l : lines(page))
            if (l.rfind(label, 0) == 0) {
                std::string last = l.substr(l.rfind(' ') + 1);
                std::erase(last, '.');
                std::replace(last.begin(), last.end(), ',', '.');
                return std::atof(last.c_str());
            }
        return std::nullopt;
    }
    // The lines of a page from top to bottom.
    std::vector<std::string> lines_down(int page) const
    {
        std::map<int, std::vector<const pdf_tools::word_box*>> rows;
        for (const auto& w : words_)
            if (w.page == page) rows[int(std::lround(w.y_min / 2))].push_back(&w);
        std::vector<std::string> out;
        for (auto& [y, l] : rows)
            out.push_back(joined(l));
        return out;
    }
    // Every printed line beginning with `label`.
    std::vector<std::string> lines_with(const std::string& label, int page = 0) const
    {
        std::vector<std::string> out;
        for (const std::string& l : lines(page))
            if (l.rfind(label, 0) == 0) out.push_back(l);
        return out;
    }

    calc_host calc_window;
    // The program-wide settings the engine is made with; they count from the next
    // `make_table` on (the ERP mode follows `host.v.issap` at each run).
    calc_settings engine_settings;

private:
    // The temp folder the imports keep their copies in.
    fs::path import_temp() const
    {
        const fs::path temp = data_.parent_path() / "temp";
        fs::create_directories(temp);
        return temp;
    }

    std::unique_ptr<data> lookup_;
    quiet_content_window content_window_;
    std::unique_ptr<bestek_content> content_;
    calc_report_window engine_window_;
    std::unique_ptr<calc> engine_;
};

} // namespace tarnok
