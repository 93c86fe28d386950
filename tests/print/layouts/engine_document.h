#pragma once
// An estimate as the user enters it, beside a print job: a stand-alone estimate read in and
// started as the program makes one, its items written by the item entry, their units and
// figures typed, tariffs dropped on them (with the sample's master tables open when asked),
// and the window's real calculation engine over it. The print table's rows of its records
// name them, so that the engine answers on them.

#include "calc/calc.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "masterdata/data.h"
#include "print/engine/print_rows.h"
#include "tests/calc/dropped_tariff.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/print/engine/record_print_row.h"
#include "tests/received_calculation.h"
#include "tests/shipped_tables.h"

#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <string>

namespace tarnok {

template <class engine_type = calc> struct engine_document
{
    // How the document at `file` came to be, started by a window opened with `as`.
    using made_document =
        std::function<void(const std::filesystem::path& file, const document_settings& as)>;

    // The document that `made` makes (none given: a stand-alone estimate read in from
    // another party's calculation), opened as its window opens it. `opened_with`: the
    // program's settings the window opens the document with.
    explicit engine_document(calc_settings engine_settings = {}, const made_document& made = {},
                             const document_settings& opened_with = {})
        : settings(opened_with), engine(s, host.alias, l, master, engine_settings)
    {
        const std::filesystem::path file = folder() / "_raming.bst";
        if (made)
            made(file, opened_with);
        else
            received_calculation(file, opened_with);
        s.open(file, host.alias).set_order("zp1");
        l.Init(); // the document's settings, as the window's start reads them
    }
    std::filesystem::path folder() const { return dir.path().toStdString(); }
    xbase::table& table() { return s.select(host.alias); }

    // Item `number` entered, its unit chosen, then its quantity and price typed.
    void item(const std::string& number, const std::string& unit, double quantity,
              double price = 0)
    {
        xbase::table& t = table();
        document::write_new_item(t, number, "");
        document::seek_row(t, "23" + number + "00");
        t.skip(1);
        document::store_unit(t, document::typed_unit(unit, t.get("indicatief").as_string()));
        typed_item_figures typed(s, host.alias, l, engine);
        if (quantity != 0) typed.type_quantity(number, quantity);
        if (price != 0) typed.type_unit_price(number, price);
        s.select(host.alias);
    }
    // The sample's element, build-up and set tables open beside the document.
    void open_master_tables()
    {
        copy_shipped_tables(folder(), {"_element", "_koppeling", "calcsets"});
        s.open(folder() / "_element.dbf", "tari").set_order("tari_n");
        s.open(folder() / "_koppeling.dbf", "pm").set_order("pmn");
        s.open(folder() / "calcsets.dbf", "calcsets").set_order("nummer");
        s.select(host.alias);
    }
    // Tariff `number` dropped on `item`, with the production norm and its number that
    // the drop hands over (none: the norm of 0); its line, current.
    long drop(const std::string& number, const std::string& item, double quantity,
              const std::string& norm = {}, double norm_count = 1)
    {
        calc::tariff_insertion d = tariff_drop(number, item, quantity);
        d.prod_norm = norm;
        d.aant_norm = norm_count;
        return drop_tariff(engine, s, host.alias, d);
    }
    // Work-package element `number` of level 01 dropped on `item`; its line, current.
    long drop_package(const std::string& number, const std::string& item)
    {
        xbase::table& t = table();
        const long before = t.reccount();
        engine.addfromelement(0, "01", number, item, 1, {});
        s.select(host.alias);
        for (long n = t.reccount(); n > before; --n) {
            t.go(n);
            if (text::rtrim(t.get("aard_regel").as_string()) == "W") return n;
        }
        return 0;
    }
    // A price typed in the line's price column: the tariff list's price, or (as a
    // surcharge) its surcharge over the list's price.
    void type_price(long line, double price, bool as_surcharge = false)
    {
        table().go(line);
        engine.settariefbedrag(table(), price, as_surcharge);
        s.select(host.alias);
    }

    // The print table's row of record `recno`, as the document holds it.
    print_row row(long recno)
    {
        table().go(recno);
        return print_row_of(table());
    }
    // The print table's rows of the item's head row, its first text row and its lines.
    std::vector<print_row> rows_of(const std::string& item)
    {
        std::vector<print_row> out;
        xbase::table& t = table();
        if (!document::seek_row(t, "23" + item)) return out;
        std::vector<long> records;
        for (; !t.eof() && text::left(t.get("indicatief").as_string(), 6) == item; t.skip())
            records.push_back(t.recno());
        for (long r : records)
            out.push_back(row(r));
        return out;
    }

    QTemporaryDir dir;
    xbase::session s;
    fixed_document_host host = [] {
        fixed_document_host h;
        h.alias = "_RAMING";
        return h;
    }();
    document_settings settings;
    locals l{s, host, settings};
    data master{s, folder()};
    engine_type engine;
};

} // namespace tarnok
