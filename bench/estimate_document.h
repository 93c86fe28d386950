#pragma once
// The generated estimate of the benchmarks, in a client's bestek of catalogue 2010 read in: 5,000
// items (every third a sub-item), each with a work package and ten tariffs dropped on it, five of
// them in the package, percentage tail items, ten surcharge elements over item ranges and ten over
// tariff ranges, over 1,000 elements; the drops keep 990 tariffs in the document's list (numbers
// ending in 99 are free), 400 of them with a price of the document's own; with its engine. With
// `parts` also the bestek's parts 05 to 40 and two more text lines per item, about 25,000 text
// rows in all.

#include "../tests/calc/dropped_tariff.h"
#include "../tests/document/calculation_properties_ok.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/row_editor_text.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "master_rows.h"
#include "masterdata/data.h"
#include "new_document.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "typed_lines.h"
#include "window/editor/line_rows.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

inline std::string item_number(int i)
{
    char s[24]; // room for any int, though the bench keeps to six characters
    std::snprintf(s, sizeof s, "%05d%d", 10000 + i / 3, i % 3);
    return s;
}

struct estimate_document
{
    fs::path dir;
    xbase::session s;
    tarnok::fixed_document_host host;
    std::unique_ptr<tarnok::locals> l;
    std::unique_ptr<tarnok::data> lookup;
    std::unique_ptr<tarnok::calc> engine;
    long typed_line = 0;

    explicit estimate_document(tarnok::calc_window* window = nullptr, bool parts = false)
        : dir(fs::temp_directory_path() / ("calc_bench_" + std::to_string(::getpid()) +
                                           (window ? "_fixing" : "") + (parts ? "_parts" : "")))
    {
        fs::create_directories(dir);
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(BENCH_DATA_DIR) / f))
                fs::copy_file(fs::path(BENCH_DATA_DIR) / f, dir / f,
                              fs::copy_options::overwrite_existing);
        make_master_tables();
        host.alias = "_BENCH";
        host.temporary = (dir / "_bench").string();
        tarnok::document_settings settings;
        settings.data_folder = BENCH_DATA_DIR;
        l = open_received_2010_bestek(s, host, settings);
        xbase::table& t = s.get(host.alias);
        lookup = std::make_unique<tarnok::data>(s, dir);
        fill(t);
        if (parts) fill_parts(t);
        s.select(host.alias);
        tarnok::calc_settings c;
        c.data_folder = dir;
        engine = std::make_unique<tarnok::calc>(s, host.alias, *l, *lookup, c, window);
    }
    ~estimate_document()
    {
        engine.reset();
        s.close_all();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The element window's set 0, active, and its 1,000 elements entered through its stores.
    void make_master_tables()
    {
        master_rows::master_tables(s, dir);
        for (int n = 0; n < 1000; ++n)
            if (!master_rows::enter_element(s, 0, "00", "E" + std::to_string(n),
                                            {{"bedragex", master_rows::typed(1 + n * 0.37)},
                                             {"eenheid_c", "st"},
                                             {"type", std::to_string(n % 3 + 1)}}))
                throw std::runtime_error("element E" + std::to_string(n) + " refused");
        // The work package every item takes, a composite without a build-up of its own.
        if (!master_rows::enter_element(s, 0, "01", "P1",
                                        {{"opmerking", "Grondwerk"}, {"eenheid_c", "m3"}}))
            throw std::runtime_error("work package P1 refused");
        s.get("tari").set_order("tari_n");
    }

    // The document's calculation properties as OK leaves them: the tender prices adjusted
    // ("Inschrijfprijzen aanpassen") or not, and the percentages of items 92, 93 and 94
    // reckoned.
    void tender_prices_adjusted(tarnok::calc_interface& engine, bool adjusted)
    {
        calculation_properties_ok(s.get(host.alias), *l, engine, *lookup, host.original,
                                  [adjusted](tarnok::calculation_properties& p) {
                                      p.iscalcauto = adjusted ? 2 : 1;
                                      p.niet929394 = false;
                                  });
        s.select(host.alias);
    }

    // What the writing engine's window answers: the surcharge-element dialog.
    struct writing_window : tarnok::calc_window
    {
        tarnok::surcharge_element_values answer;
        std::optional<tarnok::surcharge_element_values>
        frmopslagelement(const std::string&, bool,
                         const tarnok::surcharge_element_values&) override
        {
            return answer;
        }
    };

    // An item typed into the item-number column, its quantity typed in its text row; the
    // document stands on that row after.
    void type_item(tarnok::calc& writer, xbase::table& t, const std::string& item, double quantity)
    {
        s.select(host.alias);
        t.set_order(tarnok::document::tag_zp1);
        tarnok::document::write_new_item(t, item, "");
        if (!tarnok::document::seek_row(t, "23" + item + "00"))
            throw std::runtime_error("item " + item + " not written");
        t.skip();
        if (quantity != 0) writer.sethoeveelheid(t, 0, quantity, {});
        s.select(host.alias);
    }

    // The estimate written as a calculator writes it: items typed, a work package and ten
    // tariffs dropped on each, the tail items' percentages typed, the surcharge elements
    // added through their dialog, and 400 tariffs given a price and a surcharge of their own
    // in a line's cells (the document's list keeps them).
    void fill(xbase::table& t)
    {
        writing_window answers;
        tarnok::calc_settings c;
        c.data_folder = dir;
        tarnok::calc writer(s, host.alias, *l, *lookup, c, &answers);
        // Written with the tender prices not adjusted, as a calculator enters a large
        // estimate; the benches take the prices over themselves.
        tender_prices_adjusted(writer, false);
        // Before the first surcharge element the engine's walk over them finds none; it is
        // deferred as fixing defers it, which spares a scan of the document on every drop.
        writer.geenrecalcopslagelementen = true;
        std::vector<long> priced(400, 0);
        for (int i = 0; i < 5000; ++i) {
            const std::string item = item_number(i);
            type_item(writer, t, item, 10.0 + i % 7);
            writer.addfromelement(0, "01", "P1", item, 1, {});
            const long package = appended_line(t, t.reccount() - 1);
            if (!package) throw std::runtime_error("no work package under " + item);
            t.go(package);
            const std::string code = text::rtrim(t.get("wpakket").as_string());
            writer.sethoeveelheid(t, 0, 5.0, {}, true);
            for (int k = 0; k < 10; ++k) {
                const int element = (i * 10 + k) % 1000;
                tarnok::calc::tariff_insertion d =
                    tariff_drop("E" + std::to_string(element), item, 1.0 + k);
                d.prod_norm = "2";
                d.aant_norm = 1.0;
                if (k < 5) d.wpakket = code;
                const long line = drop_tariff(writer, s, host.alias, d);
                if (!line) throw std::runtime_error("tariff not dropped on " + item);
                if (i == 2500 && k == 7) typed_line = line;
                if (element % 2 == 0 && element < 800) priced[std::size_t(element / 2)] = line;
            }
        }
        for (std::size_t n = 0; n < priced.size(); ++n) {
            t.go(priced[n]);
            writer.settariefbedrag(t, 2.0 + double(n), false);
            t.go(priced[n]);
            tarnok::document::store_line_surcharge(t, writer, "perc1", 5.0);
        }
        writer.geenrecalcopslagelementen = false;
        for (const auto& [item, perc] :
             {std::pair{"929990", 8.0}, {"939990", 6.0}, {"949990", 5.0}, {"960010", 2.0}}) {
            type_item(writer, t, item, 0);
            t.skip(-1);
            writer.storepercentage(t, perc);
        }
        for (int k = 0; k < 10; ++k) {
            const std::string holder = "7000" + std::to_string(k) + "0";
            type_item(writer, t, holder, 1.0);
            answers.answer = {"1", "Opslag over posten", item_number(k * 450),
                              item_number(k * 450 + 300), 2.5};
            writer.addopslagelement(true);
            if (!tarnok::document::seek_row(t, "23" + holder + "00"))
                throw std::runtime_error("holder " + holder + " lost");
            answers.answer = {"2", "Opslag over tarieven", "E" + std::to_string(k),
                              "E" + std::to_string(k) + "5", 1.5};
            writer.addopslagelement(true);
        }
        tender_prices_adjusted(writer, true);
        s.select(host.alias);
    }

    // Parts 05 to 40 around the items, each of 60 provisions added as the window adds a
    // paragraph (part 30: a chapter) and its title and nine text lines typed in the text
    // editor; and two more text lines per item, added by Enter and typed.
    void fill_parts(xbase::table& t)
    {
        free_number_window window;
        window.t = &t;
        tarnok::bestek_content content(s, host, *l, window);
        for (const std::string part : {"05", "10", "11", "21", "22", "30", "32", "38", "40"}) {
            window.next = 0;
            for (int c = 1; c <= 60; ++c) {
                s.select(host.alias);
                char chapter[12];
                std::snprintf(chapter, sizeof chapter, "%02d", c);
                window.answered.clear();
                if (part == "30")
                    content.insertbepaling(chapter, "");
                else
                    content.insertparagraaf(part);
                const std::string key = text::rtrim(t.get("indicatief").as_string());
                const std::string number = window.answered.empty() ? chapter : window.answered;
                if (t.get("bestekdeel").as_string() != part || !key.starts_with(number))
                    throw std::runtime_error("provision " + part + number + " not added");
                for (int r = 0; r < 10; ++r)
                    type_line(t, part + key, r,
                              "Tekst van de bepaling " + std::to_string(c) + " regel " +
                                  std::to_string(r) + " met woorden die een regel vullen.");
            }
        }
        for (int i = 0; i < 5000; ++i)
            for (int r : {2, 3})
                type_line(t, "23" + item_number(i) + "00", r,
                          "Nadere omschrijving van post " + item_number(i) + ", regel " +
                              std::to_string(r) + ".");
        s.select(host.alias);
    }
};

} // namespace bench
