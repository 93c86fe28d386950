#pragma once
// An estimate in a document window for the save-as and open roads: Weg.bst opened and
// started, rows added by field, the estimate formats registered, and a window whose
// engine prices build-up lines from a table of its own.

#include "document/calc_interface.h"
#include "document/file_formats.h"
#include "document/open_document.h"
#include "document/save_document.h"
#include "exchange/estimate_formats.h"
#include "masterdata/data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "tests/document/open_save_fixture.h"
#include "tests/shipped_tables.h"

#include <fstream>
#include <map>

namespace estimate_fixture {

namespace fs = std::filesystem;

// The engine's tariff price of a build-up line by its code; 0 for others.
class pricing_calc : public tarnok::no_calc
{
public:
    using tarnok::no_calc::gettariefbedrag;
    double gettariefbedrag(const tarnok::tariff_query*, tarnok::tariff_results*) override
    {
        const std::string code = text::rtrim(s->get(alias).get("hoofdcode").as_string());
        const auto found = prices.find(code);
        return found == prices.end() ? 0 : found->second;
    }
    double getproductie() override { return production; }
    // Writes the new quantity on the current row, as the engine does on an item's rows.
    void sethoeveelheid(xbase::table& t, double old, double quantity, const std::string&) override
    {
        carried.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                          tarnok::estimates::decimal(old, 2) + ">" +
                          tarnok::estimates::decimal(quantity, 2));
        t.set("hoeveelhd", xbase::value(quantity));
    }
    std::vector<std::string> carried;

    xbase::session* s = nullptr;
    std::string alias;
    std::map<std::string, double> prices;
    double production = 0;
};

class priced_window : public doc_test::window_double
{
public:
    using window_double::window_double;
    tarnok::calc_interface* calc() override { return engine ? &pricing : nullptr; }
    pricing_calc pricing;
    bool engine = false;
};

struct row
{
    std::string part = "23", indicatief{};
    double regelnr = 0;
    std::string tekstrtf{}, eenheid{}, hoofdcode{}, code_hvh{}, code_aanw{}, aard_regel{},
        wpakket{}, nivo{}, tekst{};
    double hoeveelhd = 0, prijs = 0, calcbedrag = 0, btw = 0, calcset = 0, aant_norm = 0,
           kostentype = 0, werksoort = 0, tsoort = 0, defisel = 0;
    std::string postext = {};
};

inline void add(xbase::table& t, const row& r)
{
    const auto text_field = [&](const char* name, const std::string& v) {
        if (!v.empty() && t.has_field(name)) t.set(name, xbase::value(v));
    };
    const auto number = [&](const char* name, double v) {
        if (v != 0) t.set(name, xbase::value(v));
    };
    t.append_blank();
    text_field("bestekdeel", r.part);
    text_field("indicatief", r.indicatief);
    number("regelnr", r.regelnr);
    text_field("tekstrtf", r.tekstrtf);
    text_field("tekst", r.tekst);
    text_field("eenheid", r.eenheid);
    text_field("hoofdcode", r.hoofdcode);
    text_field("code_hvh", r.code_hvh);
    text_field("code_aanw", r.code_aanw);
    text_field("aard_regel", r.aard_regel);
    text_field("wpakket", r.wpakket);
    text_field("nivo", r.nivo);
    text_field("postext", r.postext);
    number("hoeveelhd", r.hoeveelhd);
    number("prijs", r.prijs);
    number("calcbedrag", r.calcbedrag);
    number("btw", r.btw);
    number("calcset", r.calcset);
    number("aant_norm", r.aant_norm);
    number("kostentype", r.kostentype);
    number("werksoort", r.werksoort);
    number("tsoort", r.tsoort);
    number("defisel", r.defisel);
}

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
        tarnok::estimates::estimate_formats_setup setup;
        setup.settings = [this] { return settings; };
        setup.bills = [this](tarnok::backup_host& w) {
            tarnok::estimates::bill_context c = bills;
            c.choose_mother = [&w] { return w.frmcommondialog(15, {}); };
            return c;
        };
        // The window makes its engine after the reader: here at once.
        setup.after_calc = [this](tarnok::backup_host&,
                                  std::function<bool(tarnok::calc_interface&)> step) {
            step(*engine_after_open);
        };
        tarnok::estimates::register_estimate_formats(std::move(setup));
    }
    void TearDown() override
    {
        for (const char* name : {"exp_cuf", "imp_d83", "exp_d84", "imp_ravendul"})
            tarnok::unregister_format(name);
    }

    priced_window window() { return priced_window(docs, data, temp, "pc1#anna"); }

    // An empty document of the sample data (table, memo and index) in the data folder.
    void copy_template(const std::string& stem)
    {
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (stem + ext), data / (stem + ext));
    }

    // Weg.bst opened and started in `w`, without rows of part 23.
    void opened(priced_window& w)
    {
        make_document("Weg");
        ASSERT_TRUE(tarnok::openbestek(w, "Weg"));
        start(w);
        auto& t = w.s.get(w.alias);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "23") t.remove();
        w.pricing.s = &w.s;
        w.pricing.alias = w.alias;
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
        settings.data = nullptr;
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
        lookup = std::make_unique<tarnok::data>(w.s, data);
        settings.data = lookup.get();
        w.s.select(w.alias);
    }

    // Save-as to `name` in the document folder, as the user chose it.
    void save_as(priced_window& w, const std::string& name)
    {
        w.dialog_answers.push_back((docs / name).string());
        tarnok::savebestekas(w);
    }

    tarnok::estimates::estimate_settings settings;
    tarnok::estimates::bill_context bills;
    // The engine the window makes after an open.
    pricing_calc* engine_after_open = nullptr;
    std::unique_ptr<tarnok::data> lookup;
};

} // namespace estimate_fixture
