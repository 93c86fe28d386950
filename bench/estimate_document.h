#pragma once
// The generated estimate of the benchmarks: 5,000 items (every third a sub-item, work
// packages, ten build-up lines each, 400 document tariffs, percentage tail items, ten
// surcharge elements over item ranges and ten over tariff ranges) over 1,000 elements,
// with its engine; with `parts` also the bestek's parts 05 to 40 and two more
// text lines per item, about 25,000 text rows in all.

#include "app/datafolder/index_rebuild.h"
#include "calc/calc.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "master_rows.h"
#include "masterdata/data.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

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
        tarnok::document::create_document_table(dir / "_bench.bst");
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table& t = s.open(dir / "_bench.bst", host.alias, o);
        fill(t);
        if (parts) fill_parts(t);
        tarnok::indexbst(s, tarnok::index_folders{dir, {}});
        s.select(host.alias);
        l = std::make_unique<tarnok::locals>(s, host, tarnok::document_settings{});
        l->iscalcauto = 2;
        l->calc_nietdoorrekenen929394 = 0;
        lookup = std::make_unique<tarnok::data>(s, dir);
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
        s.get("tari").set_order("tari_n");
    }

    static void row(xbase::table& t, const std::string& ind, int regelnr)
    {
        t.append_blank();
        t.set("bestekdeel", "23");
        t.set("indicatief", ind);
        t.set("regelnr", regelnr);
    }

    void fill(xbase::table& t)
    {
        for (int i = 0; i < 5000; ++i) {
            const std::string item = item_number(i);
            for (int r : {0, 1}) {
                row(t, item + "00", r);
                t.set("hoeveelhd", 10.0 + i % 7);
            }
            row(t, item + "CC", 1);
            t.set("aard_regel", "W");
            t.set("wpakket", "P1");
            t.set("hoeveelhd", 5.0);
            for (int k = 0; k < 10; ++k) {
                row(t, item + "CC", 1);
                t.set("hoofdcode", "E" + std::to_string((i * 10 + k) % 1000));
                t.set("hoeveelhd", 1.0 + k);
                t.set("prod_norm", "2");
                t.set("aant_norm", 1.0);
                if (k < 5) t.set("wpakket", "P1");
                if (i == 2500 && k == 7) typed_line = t.recno();
            }
        }
        for (const auto& [item, perc] :
             {std::pair{"929990", 8.0}, {"939990", 6.0}, {"949990", 5.0}, {"960010", 2.0}}) {
            for (int r : {0, 1}) {
                row(t, std::string(item) + "00", r);
                t.set("calcperc", perc);
            }
        }
        for (int k = 0; k < 10; ++k) {
            const std::string holder = "7000" + std::to_string(k) + "0";
            for (int r : {0, 1}) {
                row(t, holder + "00", r);
                t.set("hoeveelhd", 1.0);
            }
            const auto element = [&](int n, const std::string& type, const std::string& range) {
                row(t, holder + "CC", 1);
                char number[10];
                std::snprintf(number, sizeof number, "9999%03d99", n);
                t.set("aard_regel", "O");
                t.set("hoofdcode", number);
                t.set("wpakket", number);
                t.set("eenheid", "EUR");
                t.set("prijs", 1.0);
                t.set("opslagtype", type);
                t.set("postrange", range);
            };
            char items[32];
            std::snprintf(items, sizeof items, "%-7s%-7s%s", item_number(k * 450).c_str(),
                          item_number(k * 450 + 300).c_str(), "2.5");
            element(1, "1", items);
            char tariffs[64];
            std::snprintf(tariffs, sizeof tariffs, "%-22s%-22s%s",
                          ("E" + std::to_string(k)).c_str(),
                          ("E" + std::to_string(k) + "5").c_str(), "1.5");
            element(2, "2", tariffs);
        }
        for (int n = 0; n < 400; ++n) {
            t.append_blank();
            t.set("bestekdeel", "80");
            t.set("indicatief", "E" + std::to_string(n * 2));
            t.set("regelnr", 1);
            t.set("prijs", 2.0 + n);
            t.set("perc1", 5.0);
            t.set("code_aanw", n % 2 ? "1" : "");
        }
    }

    // Parts 05 to 40 around the items, and two more text lines per item.
    static void fill_parts(xbase::table& t)
    {
        auto text_row = [&](const std::string& part, const std::string& ind, int regelnr,
                            const std::string& text) {
            t.append_blank();
            t.set("bestekdeel", part);
            t.set("indicatief", ind);
            t.set("regelnr", regelnr);
            t.set("tekst", text);
            t.set("tekstrtf", text);
        };
        for (const char* part : {"05", "10", "11", "21", "22", "30", "32", "38", "40"}) {
            text_row(part, "", 1, std::string("titel ") + part);
            for (int c = 1; c <= 60; ++c) {
                char key[9];
                std::snprintf(key, sizeof key, "%02d%02d  01", c / 10 + 1, c % 10);
                if (std::string(part) == "30")
                    std::snprintf(key, sizeof key, "%02d%02d0000", c / 10 + 1, c % 10);
                for (int r = 0; r < 10; ++r)
                    text_row(part, key, r,
                             "Tekst van de bepaling " + std::to_string(c) + " regel " +
                                 std::to_string(r) + " met woorden die een regel vullen.");
            }
        }
        for (int i = 0; i < 5000; ++i)
            for (int r : {2, 3}) {
                row(t, item_number(i) + "00", r);
                t.set("tekstrtf", "Nadere omschrijving van post " + item_number(i) + ", regel " +
                                      std::to_string(r) + ".");
            }
    }
};

} // namespace bench
