#pragma once
// A document file as its window holds it while the user works in it: the content object (with
// its plans) on the catalogue of the document's year, the calculation engine over the data
// folder's master data, and the cells' own stores for what is typed. Rows are saved when it goes.

#include "../calc/dropped_tariff.h"
#include "../masterdata/details_entry.h"
#include "../opened_document.h"
#include "../plans/retyped_row.h"
#include "../quiet_content_window.h"

#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/risk_library.h"
#include "document/typed_cells.h"
#include "masterdata/data.h"
#include "plans/plans.h"
#include "window/views/view_switch.h"

#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace rawexchange_test {

// The sample master data a calculation line's tariff comes from, copied into the data folder
// `data`.
inline void copy_master_data(const std::filesystem::path& data)
{
    for (const auto& entry : std::filesystem::directory_iterator(SAMPLE_DATA_DIR))
        for (const char* stem : {"_element", "_koppeling", "calcsets", "nivo"})
            if (entry.path().stem() == stem)
                std::filesystem::copy_file(entry.path(), data / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
}

class document_at_work
{
public:
    document_at_work(const std::filesystem::path& file, const std::filesystem::path& data)
        : opened_(file, data), tables_(open_tables(data)),
          content_(opened_.s, opened_.host, *opened_.l, shown_, plan_window_, opened_.settings),
          master_(opened_.s, data),
          engine_(opened_.s, opened_.host.alias, *opened_.l, master_, tarnok::calc_settings{})
    {
        opened_.s.select(opened_.host.alias);
    }

    tarnok::bestek_content& content() { return content_; }
    xbase::table& doc() { return opened_.doc(); }
    tarnok::locals& locals() { return *opened_.l; }

    // The row of `part_and_key` from line `line` on, current; false when there is none.
    bool at(const std::string& part_and_key, double line)
    {
        xbase::table& t = doc();
        t.set_order("zp1");
        if (!tarnok::document::seek_row(t, part_and_key)) return false;
        while (!t.eof() && t.get("regelnr").as_number() < line)
            t.skip(1);
        return !t.eof() && (t.get("bestekdeel").as_string() + t.get("indicatief").as_string())
                               .starts_with(part_and_key);
    }

    // Risk `number` of the data folder's own risk library dropped on `item`, as the explorer
    // drops one from the library's tree.
    void risk(const std::string& item, const std::string& number)
    {
        tarnok::document::open_risk_library(opened_.s, opened_.settings.data_folder, false);
        content_.addvgplanknelpunt(number, item, {}, {}, 500);
        opened_.s.select(opened_.host.alias);
    }
    // The note of the row's owner added in `module` ("BSTK", "CALC", "ADMI") by "Notitie
    // toevoegen", the window switched to that module for it.
    bool note(const std::string& part_and_key, double line, const std::string& module)
    {
        if (!at(part_and_key, line)) return false;
        const std::string was = locals().fold_mode;
        tarnok::views::switch_module(locals(), module);
        content_.aantekeninginvoegen();
        tarnok::views::switch_module(locals(), was);
        return true;
    }

    // The row's whole text typed over in the editor.
    bool typed(const std::string& part_and_key, double line, const std::string& text)
    {
        return retype_row(doc(), part_and_key, text, line);
    }
    // The dots of the row's first fill-in field typed over.
    bool filled_in(const std::string& part_and_key, double line, const std::string& text)
    {
        if (!at(part_and_key, line)) return false;
        xbase::table& t = doc();
        rtf::rich_edit edit;
        tarnok::document::load_row_text(edit, t.get("tekstrtf").as_string(), "Arial", 10);
        const long dots = text::at("{.....", edit.text());
        if (dots == 0) return false;
        edit.select(dots, 5);
        edit.replace_selection(text);
        tarnok::document::store_row_text(t, t.recno(), edit.rtf());
        return true;
    }
    // An item's unit, settlement code and quantity typed in their cells of its text row.
    bool item_cells(const std::string& item, const std::string& unit, const std::string& code,
                    double quantity)
    {
        xbase::table& t = doc();
        if (!at("23" + item, 1)) return false;
        if (!unit.empty())
            tarnok::document::store_unit(
                t, tarnok::document::typed_unit(unit, t.get("indicatief").as_string()));
        if (!code.empty()) {
            const auto offered = tarnok::document::settlement_choices(t, locals());
            if (std::find(offered.begin(), offered.end(), code) == offered.end()) return false;
            tarnok::document::store_settlement_code(t, code);
        }
        if (!tarnok::document::quantity_refusal(locals(), quantity).empty()) return false;
        tarnok::document::store_row_quantity(t, engine_, t.get("hoeveelhd").as_number(), quantity);
        return true;
    }

    // The price typed in the estimate's price column of the item's text row.
    bool item_price(const std::string& item, double price)
    {
        xbase::table& t = doc();
        if (!at("23" + item, 1)) return false;
        return tarnok::document::store_item_price(
            t, locals(), engine_, item, text::rtrim(t.get("eenheid").as_string()), price, false);
    }

    // A tariff of the master data (of calculation set `set`) dropped on the item from the
    // tariff list, with its quantity.
    bool calculation_line(const std::string& item, const std::string& tariff, double quantity,
                          double set = 0)
    {
        tarnok::calc::tariff_insertion d = tariff_drop(tariff, item, quantity);
        d.calcset = set;
        return drop_tariff(engine_, opened_.s, opened_.host.alias, d) != 0;
    }
    // A calculation set and an element of it entered as the master-data windows enter them.
    bool entered_element(int set, const details_entry::element& e)
    {
        details_entry::enter_set(opened_.s, set, "Eigen prijzen", true);
        const bool entered = details_entry::enter_element(opened_.s, e) != 0;
        opened_.s.select(opened_.host.alias);
        return entered;
    }

private:
    // The catalogue of the document's year and the master data the window works with.
    bool open_tables(const std::filesystem::path& data)
    {
        opened_.s.open(data / ("cat" + std::to_string(opened_.l->s_versie) + ".dbf"), "cat");
        if (std::filesystem::exists(data / "_element.dbf")) {
            opened_.s.open(data / "_element.dbf", "tari").set_order("tari_n");
            opened_.s.open(data / "_koppeling.dbf", "pm").set_order("pmn");
            opened_.s.open(data / "calcsets.dbf", "calcsets").set_order("nummer");
        }
        return true;
    }

    opened_document opened_;
    bool tables_;
    quiet_content_window shown_;
    tarnok::plan_window plan_window_;
    tarnok::plans content_;
    tarnok::data master_;
    tarnok::calc engine_;
};

} // namespace rawexchange_test
