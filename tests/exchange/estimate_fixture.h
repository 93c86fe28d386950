#pragma once
// An estimate in a document window for the save-as and open roads: Weg.bst opened and
// started (or a new document of a shipped template), rows written by the program's
// writers, the estimate formats entered by the program's own registration over an
// application object holding the program's settings, and a window whose engine is the
// program's.

#include "app/settings/ini_file.h"
#include "app/settings/settings_access.h"
#include "app/shell/application.h"
#include "app/shell/mainwindow.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/calc_interface.h"
#include "document/file_formats.h"
#include "document/heading_look.h"
#include "document/open_document.h"
#include "document/properties_general.h"
#include "document/row_editor_text.h"
#include "document/save_document.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "exchange/estimate_formats.h"
#include "exchange/forms/application_estimates.h"
#include "masterdata/data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "tests/app/qt_app.h"
#include "tests/calc/dropped_tariff.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/chosen_settings.h"
#include "tests/content/received_bestek.h"
#include "tests/document/open_save_fixture.h"
#include "tests/plans/retyped_row.h"
#include "tests/quiet_content_window.h"
#include "tests/rich_text_calc_window.h"
#include "tests/shipped_tables.h"

#include "platform/rtf/rich_edit.h"

#include <fstream>
#include <map>
#include <memory>

namespace estimate_fixture {

namespace fs = std::filesystem;

// The window's real engine, noting each quantity it is handed before it carries it.
class recording_engine : public tarnok::calc
{
public:
    recording_engine(xbase::session& s, const std::string& alias, tarnok::locals& l,
                     tarnok::master_data& master, std::vector<std::string>& carried,
                     const tarnok::calc_settings& settings, tarnok::calc_window* window)
        : tarnok::calc(s, alias, l, master, settings, window), carried_(carried)
    {
    }
    using tarnok::calc::sethoeveelheid;
    void sethoeveelheid(xbase::table& t, double old, double quantity,
                        const std::string& typed) override
    {
        carried_.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                           tarnok::estimates::decimal(old, 2) + ">" +
                           tarnok::estimates::decimal(quantity, 2));
        tarnok::calc::sethoeveelheid(t, old, quantity, typed);
    }

private:
    std::vector<std::string>& carried_;
};

// A document window whose engine, once it has one, is the program's over its document
// and the data folder's master tables.
class priced_window : public doc_test::window_double
{
public:
    using window_double::window_double;
    tarnok::calc_interface* calc() override { return engine ? &pricing() : nullptr; }
    // The engine over the document under its present name.
    tarnok::calc& pricing()
    {
        if (!pricing_ || pricing_alias_ != alias) {
            if (!master_) master_ = std::make_unique<tarnok::data>(s, cfg.datadirectory);
            // As the window's: the data folder's tables looked up there.
            tarnok::calc_settings settings;
            settings.data_folder = cfg.datadirectory;
            pricing_ = std::make_unique<recording_engine>(s, alias, window_locals(), *master_,
                                                          carried, settings, &rich_text_);
            pricing_alias_ = alias;
        }
        return *pricing_;
    }
    // The master data the window hands its dialogs, its engine's.
    tarnok::master_data& master()
    {
        pricing();
        return *master_;
    }
    bool engine = false;
    // The quantities handed to the engine: "<line code> <old>><new>".
    std::vector<std::string> carried;

private:
    rich_text_calc_window rich_text_{s, *this,
                                     [this]() -> tarnok::locals& { return window_locals(); }};
    std::unique_ptr<tarnok::data> master_;
    std::unique_ptr<recording_engine> pricing_;
    std::string pricing_alias_;
};

// On the first build-up line of tariff `code`; false when there is none.
inline bool to_line(priced_window& w, const std::string& code)
{
    xbase::table& t = w.s.select(w.alias);
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
            text::rtrim(t.get("indicatief").as_string()).ends_with("CC") &&
            text::rtrim(t.get("hoofdcode").as_string()) == code)
            return true;
    return false;
}

// `price` typed in the price column of the line of tariff `code`: the price of the
// tariff in the document's list, which its lines take.
inline void type_price(priced_window& w, const std::string& code, double price)
{
    ASSERT_TRUE(to_line(w, code)) << "no line of " << code;
    w.pricing().settariefbedrag(w.s.get(w.alias), price, false);
    w.s.select(w.alias);
}

// `typed` in the production column of the line of tariff `code`: the norm stored, the
// line's quantity worked out again.
inline void type_production(priced_window& w, const std::string& code, const std::string& typed)
{
    ASSERT_TRUE(to_line(w, code)) << "no line of " << code;
    w.pricing().setproductie(typed);
    w.pricing().sethvhtarief();
    w.s.select(w.alias);
}

// The window's document rows as the program writes them: items from the catalogue of
// the document's year (a main code ending in "99" makes a free item with the text
// given; the window's start opened that catalogue), headings, new items and variations by the
// content object and the item-number column's writers, typed texts loaded and stored as the
// text editor does, units by the unit column's store, figures typed through the window's
// engine and build-up lines by the tariff drop.
class typed_document
{
public:
    explicit typed_document(priced_window& w)
        : typed_document(w.s, w, w.window_locals(), w.pricing())
    {
    }
    // Over a document open in `s` for `host` with its settings `l` and engine `engine`.
    typed_document(xbase::session& s, tarnok::document_host& host, tarnok::locals& l,
                   tarnok::calc& engine)
        : s_(s), host_(host), l_(l), engine_(engine), content_(s, host, l, window_),
          figures_(s, host.name(), l, engine)
    {
        EXPECT_TRUE(s.used("cat")) << "the start opens the catalogue of the document's year";
        s.select(host.name());
    }

    // The content object the rows are written through, for writers that call it.
    tarnok::bestek_content& content() { return content_; }

    void item(const std::string& number, const std::string& code, const std::string& text = {})
    {
        content_.insertbestekspost(number, code, text);
        EXPECT_TRUE(on(number + "00", 0)) << "no item " << number;
        s_.select(host_.name());
    }
    // An item of the user's own text (a free main code), its unit and, when given, its
    // quantity typed.
    void own_item(const std::string& number, const std::string& text,
                  const std::string& unit = {}, double q = 0)
    {
        item(number, "220199", text);
        if (!unit.empty()) this->unit(number, unit);
        if (q != 0) quantity(number, q);
    }
    // The heading `number` with `text` typed in its text row: the editor gives it the
    // heading's look after each key, and its store puts the first display line on the head
    // row.
    void heading(const std::string& number, const std::string& text)
    {
        ASSERT_TRUE(content_.addtussenhoofd(number)) << number;
        const std::string key = text::padr(number, 6) + "00";
        ASSERT_TRUE(on(key, 1)) << "no heading " << number;
        test_application(); // display lines are measured in fonts
        xbase::table& t = s_.get(host_.name());
        rtf::rich_edit edit;
        type_over_current_row(edit, t, text);
        tarnok::document::heading_look(edit, t.get("indicatief").as_string());
        tarnok::document::store_row_text(t, t.recno(), edit.rtf());
        tarnok::document::store_heading_title(t, edit);
        s_.select(host_.name());
    }
    // `text` typed as the item's title in the folded view, which edits the head row there.
    void folded_title(const std::string& item, const std::string& text)
    {
        ASSERT_TRUE(on(item + "00", 0)) << "no item " << item;
        retype_current_row(s_.get(host_.name()), text);
        s_.select(host_.name());
    }
    // `typed` typed over the dots of the first fill-in field of the item's row of
    // `position` and `content` (a deficode, or "00" of the item's own text line `line`):
    // the field's braces stay round what was typed, as the grid keeps them; a field
    // without a closing brace (an own text's) runs to the end.
    void fill_in(const std::string& item, const std::string& position, const std::string& content,
                 double line, const std::string& typed)
    {
        xbase::table& t = s_.select(host_.name());
        bool found = false;
        for (t.go_top(); !t.eof() && !found; t.skip())
            found = text::rtrim(t.get("indicatief").as_string()) == item + position &&
                    t.get("defi_inh").as_string().starts_with(content) &&
                    t.get("regelnr").as_number() == line;
        ASSERT_TRUE(found) << item << position << " " << content << " line " << line;
        t.skip(-1);
        rtf::rich_edit edit;
        tarnok::document::load_row_text(edit, t.get("tekstrtf").as_string(), "Arial", 10);
        const std::string shown = edit.text();
        const long open = text::at("{", shown);
        ASSERT_NE(open, 0) << "no fill-in field in " << shown;
        const std::string after = text::substr(shown, open + 1);
        const long close = text::at("}", after);
        edit.select(open, close ? close - 1 : long(text::len(after)));
        edit.replace_selection(typed);
        tarnok::document::store_row_text(t, t.recno(), edit.rtf());
        s_.select(host_.name());
    }
    // A new item (`variation`: a contract variation) of no catalogue code, its text
    // typed in its text row.
    void new_item(const std::string& number, const std::string& text, bool variation = false)
    {
        xbase::table& t = s_.get(host_.name());
        if (variation)
            tarnok::document::write_variation_item(t, number, {});
        else
            tarnok::document::write_new_item(t, number, {});
        if (!text.empty()) this->text(number, 1, text);
        s_.select(host_.name());
    }
    // `text` typed in line `line` of the item's own text.
    void text(const std::string& item, double line, const std::string& text)
    {
        ASSERT_TRUE(on(item + "00", line)) << "no line " << line << " of " << item;
        retype_current_row(s_.get(host_.name()), text);
        s_.select(host_.name());
    }
    // `unit` typed in the item's unit column: the column stores a euro unit, and any unit
    // of a tail item, as "EUR".
    void unit(const std::string& item, const std::string& unit)
    {
        ASSERT_TRUE(on(item + "00", 1)) << "no item " << item;
        xbase::table& t = s_.get(host_.name());
        tarnok::document::store_unit(
            t, tarnok::document::typed_unit(unit, t.get("indicatief").as_string()));
        s_.select(host_.name());
    }
    void quantity(const std::string& item, double q) { figures_.type_quantity(item, q); }
    // `number` typed in the item's alternative-number column, on its text row.
    void alternative_number(const std::string& item, const std::string& number)
    {
        ASSERT_TRUE(on(item + "00", 1)) << "no item " << item;
        tarnok::document::store_alternative_number(s_.get(host_.name()), number);
        s_.select(host_.name());
    }
    // `unit` typed in the unit column of the build-up line at record `line`.
    void line_unit(long line, const std::string& unit)
    {
        xbase::table& t = s_.select(host_.name());
        t.go(line);
        tarnok::document::store_unit(
            t, tarnok::document::typed_unit(unit, t.get("indicatief").as_string()));
        s_.select(host_.name());
    }
    // The VAT code chosen on the item's text row (1 high, 2 low, 3 none).
    void vat(const std::string& item, double code)
    {
        ASSERT_TRUE(on(item + "00", 1)) << "no item " << item;
        tarnok::document::store_vat_code(s_.get(host_.name()), code);
        s_.select(host_.name());
    }
    void price(const std::string& item, double p) { figures_.type_unit_price(item, p); }
    void amount(const std::string& item, double a) { figures_.type_amount(item, a); }
    // `p` typed in the item's percentage column.
    void percentage(const std::string& item, double p)
    {
        ASSERT_TRUE(on(item + "00", 0)) << "no item " << item;
        engine_.storepercentage(s_.get(host_.name()), p);
        s_.select(host_.name());
    }
    // Tariff `number` dropped on `item` with quantity `q`; the line current after.
    long line(const std::string& item, const std::string& number, double q)
    {
        return drop_tariff(engine_, s_, host_.name(), number, item, q);
    }
    long line(const tarnok::calc::tariff_insertion& d)
    {
        return drop_tariff(engine_, s_, host_.name(), d);
    }
    // `q` typed in the quantity column of the build-up line at record `line`.
    void line_quantity(long line, double q)
    {
        xbase::table& t = s_.select(host_.name());
        t.go(line);
        engine_.sethoeveelheid(t, t.get("hoeveelhd").as_number(), q, {});
        s_.select(host_.name());
    }
    // Element `element` of `set` at `level` dropped on `item` as a package.
    void package(const std::string& item, int set, const std::string& level,
                 const std::string& element, const std::string& text = {})
    {
        engine_.addfromelement(set, level, element, item, 1, text);
        s_.select(host_.name());
    }
    // The item's deficode choices shown, then content `content` of `position` chosen on
    // its row: the position's other contents stay as not chosen.
    void choose_deficode(const std::string& item, const std::string& position,
                         const std::string& content)
    {
        ASSERT_TRUE(on(item + "00", 0)) << "no item " << item;
        content_.adddeficodes(true);
        xbase::table& t = s_.select(host_.name());
        bool found = false;
        for (t.go_top(); !t.eof() && !found; t.skip())
            found = t.get("indicatief").as_string().starts_with(item + position) &&
                    t.get("defi_inh").as_string() == content;
        ASSERT_TRUE(found) << item << " " << position << content;
        t.skip(-1);
        content_.selecteerdeficode();
        s_.select(host_.name());
    }
    // The settlement code `code` chosen for the item's head and first text row.
    void settlement(const std::string& item, const std::string& code)
    {
        ASSERT_TRUE(content_.setcodehvh(item, code)) << item;
        s_.select(host_.name());
    }
    // The work's description and number as the properties dialog's OK stores them; a
    // network number or project code given, as it does in the modes that ask one.
    void work(const std::string& title, const std::string& number,
              const std::string& network = {})
    {
        xbase::table& t = s_.select(host_.name());
        tarnok::general_properties p =
            tarnok::read_general_properties(t, l_, false);
        p.omschrijving = title;
        p.besteknummer = number;
        p.netwerk = network;
        tarnok::write_general(t, l_, p, !network.empty());
        s_.select(host_.name());
    }

private:
    bool on(const std::string& key, double line)
    {
        xbase::table& t = s_.select(host_.name());
        t.set_order("zp1");
        if (!tarnok::document::seek_row(t, "23" + key)) return false;
        while (!t.eof() && t.get("indicatief").as_string().starts_with(key) &&
               t.get("regelnr").as_number() != line)
            t.skip(1);
        return !t.eof() && t.get("indicatief").as_string().starts_with(key);
    }

    xbase::session& s_;
    tarnok::document_host& host_;
    tarnok::locals& l_;
    tarnok::calc& engine_;
    quiet_content_window window_;
    tarnok::bestek_content content_;
    tarnok::typed_item_figures figures_;
};

// A field of `item_rows`: a number with that many decimals, or (-1) a text without
// trailing blanks.
struct shown_field
{
    const char* name;
    int decimals = -1;
};

// The item rows of part 23 (a number given) in order zp1, each as its fields joined by "|".
inline std::vector<std::string> item_rows(xbase::table& t, const std::vector<shown_field>& fields)
{
    std::vector<std::string> out;
    t.set_order("zp1");
    for (t.go_top(); !t.eof(); t.skip()) {
        if (text::rtrim(t.get("bestekdeel").as_string()) != "23" ||
            text::alltrim(t.get("indicatief").as_string()).empty())
            continue;
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const shown_field& f = fields[i];
            if (i) line += "|";
            line += f.decimals < 0
                        ? text::rtrim(t.get(f.name).as_string())
                        : tarnok::estimates::decimal(t.get(f.name).as_number(), f.decimals);
        }
        out.push_back(std::move(line));
    }
    return out;
}

inline std::string bytes_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class estimate_window : public doc_test::open_save
{
public:
    void SetUp() override
    {
        open_save::SetUp();
        // The data folder holds the catalogues of the years, as the sample's does.
        copy_shipped_tables(data, {"cat2015", "cat2010", "cat2005"});
        test_application();
        main_window_ = std::make_unique<tarnok::main_window>();
        app_ = std::make_unique<tarnok::application>(*main_window_, build);
        tarnok::default_store_options o;
        o.start_folder = build;
        app_->default_ = std::make_unique<tarnok::default_store>(app_->session(), o);
        previous_ini_ = tarnok::rawini_file();
        choose({});
        app_->settings = std::make_unique<tarnok::settings_access>(
            *app_->default_, [this] { return app_->global->username; });
        tarnok::register_estimate_formats_of(*app_, after_calc);
    }
    void TearDown() override
    {
        for (const char* name : {"exp_cuf", "imp_d83", "exp_d84", "imp_ravendul"})
            tarnok::unregister_format(name);
        tarnok::set_rawini_file(previous_ini_);
    }

    // The program as it starts with `chosen`: its settings read from its settings store and
    // the installer's tarnok.ini, which the start names as the INI file of the run.
    void choose(const chosen_settings& chosen)
    {
        const std::string user = "anna";
        app_->global = std::make_unique<tarnok::rawglobals>(
            user, written_settings(chosen, build, *app_->default_, user));
        tarnok::set_rawini_file(build / "tarnok.ini");
    }
    tarnok::application& app() { return *app_; }
    tarnok::rawglobals& global() { return *app_->global; }

    // The window makes its engine after the reader: here at once.
    static void after_calc(tarnok::backup_host& host,
                           std::function<bool(tarnok::calc_interface&)> step)
    {
        auto* w = dynamic_cast<priced_window*>(&host);
        ASSERT_NE(w, nullptr);
        w->engine = true;
        step(w->pricing());
    }

    priced_window window() { return priced_window(docs, data, temp, "pc1#anna"); }

    // An empty document of the sample data (table, memo and index) in the data folder.
    void copy_template(const std::string& stem)
    {
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (stem + ext), data / (stem + ext));
    }

    // Weg.bst: a client's 2010 bestek read in and saved by the user (the dialog offers no 2010
    // template), opened and started in `w`, without items.
    void opened(priced_window& w)
    {
        const std::string set = (build / "_SETWeg").string();
        received_2010_bestek(set + ".bst");
        tarnok::zipfll zip;
        ASSERT_TRUE(zip.inpakken(set, (docs / "Weg").string()));
        ASSERT_TRUE(tarnok::openbestek(w, "Weg"));
        start(w, w.pricing());
        without_items(w);
    }
    // A new document of the shipped standard template `file` as "Nieuw bestek" makes it,
    // started in `w`, without items.
    void opened_new(priced_window& w, const std::string& file)
    {
        ASSERT_TRUE(tarnok::newbestek(w, (fs::path(SAMPLE_DATA_DIR) / file).string()));
        start(w, w.pricing(), true);
        without_items(w);
    }
    // The items of deel 23 deleted; its title and the tail headings "9" and "91" stay, as
    // the start puts them back in every started document.
    static void without_items(priced_window& w)
    {
        auto& t = w.s.get(w.alias);
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string head = text::rtrim(text::left(t.get("indicatief").as_string(), 6));
            if (text::rtrim(t.get("bestekdeel").as_string()) == "23" && !head.empty() &&
                head != "9" && head != "91")
                t.remove();
        }
    }

    // The sample's element, build-up, set and price-index tables in the data folder, open
    // in the window's session under the program's aliases, and the program's master data
    // over them as the writers' look-up.
    void open_master_tables(priced_window& w)
    {
        copy_shipped_tables(data, {"_element", "_koppeling", "calcsets", "prijsidx"});
        reopen_master_tables(w);
    }
    // What `entry` enters in the data folder's master tables, with the window's session
    // letting go of them meanwhile, then open there again.
    template <class entry_fn> void enter_master_data(priced_window& w, entry_fn entry)
    {
        app_->data.reset();
        lookup.reset();
        for (const char* alias : {"tari", "pm", "calcsets", "prijsidx"})
            if (w.s.used(alias)) w.s.close(alias);
        entry();
        reopen_master_tables(w);
    }
    void reopen_master_tables(priced_window& w)
    {
        w.s.open(data / "_element.dbf", "tari").set_order("tari_n");
        w.s.open(data / "_koppeling.dbf", "pm").set_order("pmn");
        w.s.open(data / "calcsets.dbf", "calcsets").set_order("nummer");
        w.s.open(data / "prijsidx.dbf", "prijsidx");
        lookup = std::make_shared<tarnok::data>(w.s, data);
        app_->data = lookup;
        w.s.select(w.alias);
    }

    // Save-as to `name` in the document folder, as the user chose it.
    void save_as(priced_window& w, const std::string& name)
    {
        w.dialog_answers.push_back((docs / name).string());
        tarnok::savebestekas(w);
    }

    // The program's master data over the data folder's tables, once they are open.
    std::shared_ptr<tarnok::data> lookup;

private:
    std::unique_ptr<tarnok::main_window> main_window_;
    std::unique_ptr<tarnok::application> app_;
    std::filesystem::path previous_ini_;
};

} // namespace estimate_fixture
