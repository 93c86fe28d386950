#pragma once
// The standard document of the column tests and the fixture that opens, types into and
// leaves its cells.

#include "../../admin/quiet_admi_view.h"
#include "../../calc/dropped_tariff.h"
#include "../../calc/typed_item_figures.h"
#include "../../masterdata/cost_kind_entry.h"
#include "../../quiet_content_window.h"
#include "../../shipped_tables.h"
#include "../chosen_settings.h"
#include "../sample_plans.h"
#include "admin/admi_object.h"
#include "column_window.h"
#include "content/bestek_content.h"
#include "document/cost_split_row.h"
#include "document/locals.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "grid/columns/text_columns.h"
#include "plans/plans.h"
#include "platform/text/number.h"
#include "window/mouse/mouse_routing.h"
#include "window/views/view_switch.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using tarnok::kolom;

struct line
{
    std::string part, ind;
    long regelnr = 1;
    // The cost centre "<number> <name>" dropped on the row `ind`/`regelnr` in the cost-split
    // view.
    std::string centre{};
    // The cost kind chosen in the split row's list, by its description.
    std::string kind{};
    // The amount typed in the split row's amount cell; 0: none typed.
    double share = 0;
};

// An item of part "23" as the user makes it: its number typed on a new entry, its unit
// chosen, or with a catalogue main code `code` the item inserted from the catalogue, its
// unit the catalogue's; then its quantity and unit price (or, for an item in money, its
// amount) typed, and the administration's amount; `fixed` marked by a click in its box.
struct typed_item
{
    std::string number, unit{};
    double quantity = 0, price = 0, amount = 0, admi_amount = 0;
    bool fixed = false;
    std::string code{};
};

// The items of the standard document: main items in m3, m2, st, m, euro, a fixed one,
// the tail items and budgets. 010010 is the sample catalogue's filling with sand, whose
// default deficode brings the material line of its sand.
inline std::vector<typed_item> standard_items()
{
    return {{"010010", "m3", 10, 10, 0, 1000, false, "711020"},
            {"010011", "m2", 2, 5},
            // A price typed before the quantity was taken back to nothing.
            {"010020", "st", 0, 10},
            {"010030", "m", 0.3},
            {"010040", "EUR", 0, 0, 4},
            {"010050", "m", 7, 1, 0, 0, true},
            {"920010"},
            {"929990"},
            {"950010", "EUR", 0, 0, 500},
            {"960010"},
            {"990010", "%"},
            {"990020", "st", 3}};
}

// On the item's first text row.
inline void to_text_row(xbase::table& t, const std::string& item)
{
    if (!tarnok::document::seek_row(t, "23" + item + "00")) throw std::logic_error("no " + item);
    t.skip(1);
}

// The item inserted from the sample's catalogue of the document's year, as a drop of its
// main code inserts it. The catalogue is closed again: the column tests run beside none.
inline void insert_from_catalogue(column_window& w, const typed_item& i)
{
    namespace fs = std::filesystem;
    const fs::path folder = w.dir.path().toStdString();
    const std::string stem = "cat" + std::to_string(w.getlocals().s_versie);
    if (!fs::exists(folder / (stem + ".dbf"))) copy_shipped_tables(folder, {stem.c_str()});
    w.take_catalogue(folder / (stem + ".dbf"));
    w.session().select(w.host.alias);
    {
        quiet_content_window view;
        tarnok::bestek_content content(w.session(), w.host, w.getlocals(), view);
        content.insertbestekspost(i.number, i.code, {});
    }
    w.session().close("cat");
    xbase::table& t = w.session().select(w.host.alias);
    if (!tarnok::document::seek_row(t, "23" + i.number + "00") ||
        text::rtrim(t.get("hoofdcode").as_string()) != i.code)
        throw std::logic_error("no " + i.number + " from the catalogue");
}

// The item's number typed on a new entry and its unit chosen, or the item inserted from the
// catalogue.
inline void enter_item(column_window& w, const typed_item& i)
{
    namespace doc = tarnok::document;
    if (!i.code.empty()) {
        insert_from_catalogue(w, i);
        return;
    }
    xbase::table& t = w.document_table();
    doc::write_new_item(t, i.number, "");
    if (!i.unit.empty()) {
        to_text_row(t, i.number);
        if (i.number.starts_with("99"))
            doc::store_budget_unit(t, i.unit);
        else
            doc::store_unit(t, doc::typed_unit(i.unit, t.get("indicatief").as_string()));
    }
}

// The item's figures typed and its fixed mark set.
inline void type_figures(column_window& w, const typed_item& i)
{
    xbase::table& t = w.document_table();
    tarnok::typed_item_figures typed(w.session(), w.host.alias, w.getlocals(), w.engine);
    if (i.price != 0) {
        typed.type_quantity(i.number, i.quantity != 0 ? i.quantity : 1);
        typed.type_unit_price(i.number, i.price);
        if (i.quantity == 0) typed.type_quantity(i.number, 0);
    } else if (i.quantity != 0) {
        typed.type_quantity(i.number, i.quantity);
    }
    if (i.amount != 0) typed.type_amount(i.number, i.amount);
    if (i.admi_amount != 0) typed.type_admi_amount(i.number, i.admi_amount);
    if (i.fixed) {
        to_text_row(t, i.number);
        tarnok::mouserouting::toggle_vast(t);
    }
}

// The cost kinds the split rows choose from: the sample's table with a kind for
// subcontracting entered in its window, in the document's folder.
inline void enter_cost_kinds(column_window& w)
{
    namespace fs = std::filesystem;
    const fs::path folder = w.dir.path().toStdString();
    if (!fs::exists(folder / "kostsoort.dbf")) copy_shipped_tables(folder, {"kostsoort"});
    cost_kind_entry::enter_cost_kind(folder, "O", "Onderaanneming");
}

// The number of the cost kind the list shows with `description`.
inline std::string cost_kind(column_window& w, const std::string& description)
{
    xbase::session s;
    xbase::table& kinds =
        s.open(std::filesystem::path(w.dir.path().toStdString()) / "kostsoort.dbf");
    for (kinds.go_top(); !kinds.eof(); kinds.skip())
        if (text::rtrim(kinds.get("omschrijf").as_string()) == description)
            return text::alltrim(kinds.get("nummer").as_string());
    throw std::logic_error("no cost kind " + description);
}

// The cost split of 010010 (an administration amount of 1000): one cost centre split by
// cost kind, a share typed in two of them.
inline std::vector<line> standard_rows()
{
    const std::string centre = "100 Uitvoering";
    return {{"23", "01001000", 0, centre, "Loon", 600},
            {"23", "01001000", 0, centre, "Materiaal", 300},
            {"23", "01001000", 0, centre, "Onderaanneming"}};
}

// The split row the program's cost-centre drop writes for `l`, its cost kind chosen and
// its share typed as the row's cells store them (outside the calculation module).
inline void split(column_window& w, const line& l)
{
    xbase::table& t = w.document_table();
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == l.part &&
            text::rtrim(t.get("indicatief").as_string()) == l.ind &&
            t.get("regelnr").as_number() == l.regelnr)
            break;
    const std::size_t blank = l.centre.find(' ');
    if (t.eof() || !tarnok::document::add_cost_split_row(t, l.centre.substr(0, blank),
                                                         l.centre.substr(blank + 1)))
        throw std::logic_error("no cost split on " + l.ind);
    if (!l.kind.empty()) {
        if (const std::string refused = tarnok::document::store_cost_kind(t, cost_kind(w, l.kind));
            !refused.empty())
            throw std::logic_error(refused);
    }
    if (l.share != 0) {
        if (const std::string refused = tarnok::document::store_cost_split_amount(
                t, l.share, w.getlocals().fold_mode == "CALC");
            !refused.empty())
            throw std::logic_error(refused);
    }
}

inline void add_cost_splits(column_window& w, const std::vector<line>& rows)
{
    for (const auto& l : rows)
        split(w, l);
}

// A claim in money on 5 January 2026, one of 10 m3 on the 6th and a discount on the 7th, as
// the administration's add commands make them on those days, their units and quantity
// typed.
inline void add_claims(column_window& w)
{
    namespace doc = tarnok::document;
    quiet_admi_view view;
    tarnok::admi_object administration(w.session(), w.host, w.getlocals(), view,
                                       tarnok::document_settings{});
    xbase::table& t = w.document_table();
    auto claim = [&](int day, const std::string& unit, double quantity) {
        view.clock = text::date::from_ymd(2026, 1, day);
        administration.addextradeclaratie();
        doc::store_unit(t, doc::typed_unit(unit, t.get("indicatief").as_string()));
        if (quantity != 0) w.engine.sethoeveelheid(t, 0, quantity, {});
    };
    claim(5, "EUR", 0);
    claim(6, "m3", 10);
    view.clock = text::date::from_ymd(2026, 1, 7);
    administration.addkorting();
}

// The section number dialog answered with the numbers given, one each time, as it hands
// them back: two digits for a chapter, six for a paragraph or sub-paragraph.
struct section_numbers : quiet_content_window
{
    std::vector<std::string> numbers;
    std::string frmpostnummer_deel(const std::string&, const std::string&) override
    {
        if (numbers.empty()) return {};
        std::string n = numbers.front();
        numbers.erase(numbers.begin());
        return n;
    }
};

// Heading 0100, paragraphs 01 to 09 of part 10, sections 3, 3.1, 3.1.1 and 4 of the
// safety plan (part 42) numbered in their dialog, and the
// provisions' chapter 01 with paragraphs 0101 and 0102, articles 010201 to 010203 and
// clause 01020301, each added by its insert command after the one before.
inline void add_headings_and_provisions(column_window& w)
{
    section_numbers view;
    view.numbers = {"03", "030100", "030101", "04"};
    tarnok::bestek_content content(w.session(), w.host, w.getlocals(), view);
    if (!content.addtussenhoofd("0100")) throw std::logic_error("no heading 0100");
    // In a document of a catalogue before 2005 the command for part 0 adds to part 10.
    for (int n = 1; n <= 9; ++n)
        content.insertparagraaf("11");
    for (int n = 0; n < 4; ++n)
        content.insertparagraaf("42");
    if (!view.numbers.empty()) throw std::logic_error("a section was not asked");
    bool added = content.insertbepaling("01", "");
    for (int level : {2, 2, 3, 3, 3, 4})
        added = content.insertbepaling(level) && added;
    if (!added) throw std::logic_error("a provision was refused");
}

// The sample's element and calculation-set tables opened in the window's session, as the
// program opens them beside a document.
inline void open_master_tables(column_window& w)
{
    namespace fs = std::filesystem;
    const fs::path folder = w.dir.path().toStdString();
    copy_shipped_tables(folder, {"_element", "calcsets"});
    w.session().open(folder / "_element.dbf", "tari").set_order("tari_n");
    w.session().open(folder / "calcsets.dbf", "calcsets").set_order("nummer");
    w.session().select(w.host.alias);
}

// The sample's tariff T100 dropped on an item with a quantity, which also puts T100 in the
// document's tariff list. The master elements are closed again: the column tests run
// beside none. Answers the line.
inline long drop_t100(column_window& w, const std::string& item, double quantity)
{
    namespace fs = std::filesystem;
    const fs::path folder = w.dir.path().toStdString();
    if (!fs::exists(folder / "_element.dbf")) copy_shipped_tables(folder, {"_element"});
    w.session().open(folder / "_element.dbf", "tari").set_order("tari_n");
    const long line = drop_tariff(w.engine, w.session(), w.host.alias, "T100", item, quantity);
    w.session().close("tari");
    xbase::table& t = w.session().select(w.host.alias);
    if (!line) throw std::logic_error("T100 not dropped on " + item);
    t.go(line);
    return line;
}

// The surcharge-element dialog answered with a surcharge on the item's own lines.
struct surcharge_dialog : tarnok::calc_window
{
    std::optional<tarnok::surcharge_element_values>
    frmopslagelement(const std::string&, bool, const tarnok::surcharge_element_values&) override
    {
        tarnok::surcharge_element_values v;
        v.description = "Opslag";
        return v;
    }
};

// The first surcharge element of an item gets this number.
inline const std::string first_surcharge = "999900199";

// The build-up of item 010010: T100 dropped on it with a quantity of 5, its price typed
// as 10, and a surcharge element added through its dialog.
inline void add_build_up(column_window& w)
{
    drop_t100(w, "010010", 5);
    w.engine.settariefbedrag(w.document_table(), 10, true);
    surcharge_dialog dialog;
    tarnok::calc with_dialog(w.session(), w.host.alias, w.getlocals(), w.master,
                             tarnok::calc_settings{}, &dialog);
    with_dialog.addopslagelement(true);
    w.session().select(w.host.alias);
}

// The plan operations of the window, on the sample data folder.
struct window_plans : window_plan_operations
{
    explicit window_plans(column_window& w)
        : window_plan_operations(w.session(), w.host, w.getlocals())
    {
    }
};

// The design phase's safety plan generated from the sample data folder's template, as
// "V&G-plan genereren" makes it, and the sample's registration forms inserted.
inline void insert_plan_and_forms(column_window& w)
{
    window_plans plans(w);
    if (!plans.plan.invoegenvgplan(1)) throw std::logic_error("no safety plan generated");
    if (!plans.plan.invoegenregistratieformulieren()) throw std::logic_error("no forms inserted");
}

// The standard document: its safety plan and registration forms, its heading, paragraphs and
// provisions, its items entered as the user enters them (the build-up before the figures, which
// then stand as typed), its claims added, then its cost splits.
inline void add_standard_document(column_window& w)
{
    insert_plan_and_forms(w);
    add_headings_and_provisions(w);
    for (const typed_item& i : standard_items())
        enter_item(w, i);
    add_build_up(w);
    for (const typed_item& i : standard_items())
        type_figures(w, i);
    add_claims(w);
    enter_cost_kinds(w);
    add_cost_splits(w, standard_rows());
}

// The standard document in a window of that type, its sheet and cell driver.
template <class window_type> class columns_fixture_of : public cell_fixture<window_type>
{
public:
    // The standard document typed into a new bestek, its figure columns chosen.
    columns_fixture_of()
    {
        build(true);
        choose_columns(true);
    }
    // On a document the program read or made, opened as the window opens it, whose kind and
    // catalogue year its settings records give: the standard document typed into it
    // (`standard`), or its own rows only.
    explicit columns_fixture_of(const std::filesystem::path& document, bool standard = true,
                                document_start how = document_start::opened)
        : cell_fixture<window_type>(document, how)
    {
        build(standard);
        choose_columns(standard);
    }
    tarnok::locals& l() { return this->w.getlocals(); }
    double number(const std::string& key, long line, const char* field,
                  const std::string& hoofdcode = {})
    {
        this->at(key, line, hoofdcode);
        return this->t().get(field).as_number();
    }

private:
    // Stands on the first row of `part` whose position code ends the key with `position`
    // (any when empty); false when the document has none.
    bool on_first_row(const std::string& part, const std::string& position)
    {
        xbase::table& t = this->t();
        for (t.go_top(); !t.eof(); t.skip()) {
            const tarnok::record_view r(t);
            if (r.part() == part && r.regelnr() == 1 &&
                (position.empty() || r.position() == position))
                return true;
        }
        return false;
    }
    void build(bool standard)
    {
        tarnok::register_grid_columns();
        tarnok::register_figure_columns();
        tarnok::register_text_columns();
        if (standard) add_standard_document(this->w);
    }
    void choose_columns(bool standard)
    {
        // The purchase columns switched on in the installation, which the column chooser
        // offers only then.
        take_chosen_settings(this->w.global,
                             {.ini = "[calc]\nkolominkooppercentage=1\nkolominkoopprijs=1\n"});
        this->make_sheet();
        // The user has chosen every figure column of the calculation module on a text row of
        // part 23, and the tariff list's on a tariff, then gone back to the document's module.
        const std::string module = l().fold_mode;
        tarnok::views::switch_module(l(), "CALC");
        if (on_first_row("23", "00")) {
            this->chooser_ok({"postnr", "posttekst", "posteenheid", "posthoeveelheid", "postprijs",
                              "postperc1", "postinkoopprijs", "postperc2", "postverkoopprijs",
                              "postbedrag"});
        }
        if (on_first_row("80", "")) {
            this->chooser_ok({"tariefcalcset", "tariefnr", "posttekst", "posteenheid",
                              "tariefprijs", "tariefperc", "tariefprijs2", "tariefperc2",
                              "tariefperc3", "tariefprijs3", "tariefhoeveelheid", "tarieftotaal"});
        }
        tarnok::views::switch_module(l(), module);
        if (standard) {
            // The variation forms' line takes its quantity as typed in an earlier session:
            // the document opened again starts with an empty journal.
            this->at("6010100010", 1);
            kolom& quantity = this->cells->column("regmeerminderwerk1", "posthoeveelheid");
            this->cells->open(quantity);
            if (!this->cells->type("2")) throw std::logic_error("no quantity on the forms");
            this->cells->leave();
        }
        this->w.journal->reset();
        this->w.calls.clear();
    }
};

using columns_fixture = columns_fixture_of<column_window>;
