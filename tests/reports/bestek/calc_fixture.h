#pragma once
// The bestek fixture with the calculation reports' driver: a window whose duplicate-item
// check can answer, build-up lines under items, and the amounts read back as printed. The
// window's engine is the real `calc` over the document, made as the document window makes
// it, with the real element lookup `data` over the master tables of the data folder, which
// the tests write into.

#include "calc/calc.h"
#include "document/bestek.h"
#include "document/master_data.h"
#include "masterdata/data.h"
#include "platform/text/strings.h"
#include "reports/bestek/calc_report.h"
#include "tests/calc/appended_line.h"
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

// The engine's window as far as the reports reach it: the fixture's today.
struct calc_report_window : calc_window
{
    const bestek_host* host = nullptr;
    int today_yyyymmdd() const override
    {
        return host ? host->today : calc_window::today_yyyymmdd();
    }
};

class calc_fixture : public bestek_fixture
{
public:
    void SetUp() override
    {
        bestek_fixture::SetUp();
        options.dubbelzijdig = 0;
        locals_->s_tari_aut = false;
        title("23");
    }

    // The master tables opened under their aliases as the program opens them, the element
    // lookup over them and the engine over the document, installed in the window.
    void table_made() override
    {
        const std::pair<const char*, const char*> masters[] = {
            {"_element", "tari"},     {"calcsets", "calcsets"}, {"tsoort", "tsoort"},
            {"levprijs", "levprijs"}, {"ptari", "ptari"},       {"werksrt", "werksrt"},
            {"reken", "reken"},       {"prijsidx", "prijsidx"}, {"bedrijfson", "bedrijfson"}};
        for (const auto& [file, alias] : masters)
            if (fs::exists(data_ / (std::string(file) + ".dbf")))
                s_.open(data_ / (std::string(file) + ".dbf"), alias, xbase::open_options{});
        s_.get("tari").set_order("tari_n");
        s_.get("calcsets").set_order("nummer");
        s_.select(doc_host_.alias);
        lookup_ = std::make_unique<data>(s_, data_);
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

    // The price the engine gives the build-up line of `code` under `item` in the sheet
    // (`gettariefbedrag` on that line), the window left on it.
    double sheet_price(const std::string& item, const std::string& code)
    {
        xbase::table& t = s_.select(doc_host_.alias);
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("indicatief").as_string()) == item + "CC" &&
                text::rtrim(t.get("hoofdcode").as_string()) == code)
                return engine_->gettariefbedrag();
        ADD_FAILURE() << "no line " << code << " under " << item;
        return 0;
    }

    // An element of the master data, set 0 and level "00" unless `extra` says otherwise.
    void element(const std::string& number, const std::string& opmerking, double bedrag,
                 fields extra = {})
    {
        xbase::table& t = s_.get("tari");
        t.append_blank();
        fields f{{"calcset", 0},     {"nivo", "00"},           {"elementsoo", "00"},
                 {"nummer", number}, {"opmerking", opmerking}, {"eenheid_c", "uur"},
                 {"bedrag", bedrag}, {"bedragex", bedrag}};
        for (const auto& [k, v] : extra)
            f[k] = v;
        for (const auto& [k, v] : f)
            t.set(k, v);
        s_.select(doc_host_.alias);
    }
    // A tariff of the document's tariff list (part "80") with its price and surcharges.
    void list_tariff(const std::string& number, double price, fields extra = {})
    {
        fields f{{"calcset", 0},
                 {"nivo", "00"},
                 {"prijs", price},
                 {"versie_rb", "0"},
                 {"eenheid", "uur"}};
        for (const auto& [k, v] : extra)
            f[k] = v;
        row("80", number, 1, "tarief " + number, f);
    }

    // A tariff line under an item (its indicatief without the position), of set 0 and
    // level "00", as the drop of the tariff on the item inserts it, its price typed in the
    // line's price cell; `extra` beyond set and level as stored values.
    void buildup(const std::string& item, const std::string& code, double quantity, double price,
                 fields extra = {})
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
        xbase::table& t = s_.select(doc_host_.alias);
        const long before = t.reccount();
        engine_->addfromtarieven(d);
        const long line = appended_line(t, before);
        if (!line) {
            ADD_FAILURE() << "line " << code << " not inserted under " << item;
            return;
        }
        fields f{{"eenheid", "uur"}, {"tekst", "tarief " + code}, {"tekstrtf", "tarief " + code}};
        for (const auto& [k, v] : extra)
            f[k] = v;
        for (const auto& [k, v] : f)
            t.set(k, v);
        engine_->settariefbedrag(t, price, true);
        s_.select(doc_host_.alias);
    }

    // Hand-made: a tariff line with `price` as its stored price, for the cases whose lines
    // and tariff list the drop and the price cell do not make: a list row without the
    // document's own price or with a surcharge (the drop's list writer marks each row as
    // the document's own price, without a surcharge), or one tariff at two prices in one
    // document (a typed price becomes the list's price of every line of the tariff).
    void stored_buildup(const std::string& item, const std::string& code, double quantity,
                        double price, fields extra = {})
    {
        fields f{{"hoofdcode", code}, {"hoeveelhd", quantity}, {"prijs", price},
                 {"eenheid", "uur"},  {"calcset", 0},          {"nivo", "00"}};
        for (const auto& [k, v] : extra)
            f[k] = v;
        row("23", item + "CC", 1, "tarief " + code, f);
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
    std::unique_ptr<data> lookup_;
    calc_report_window engine_window_;
    std::unique_ptr<calc> engine_;
};

} // namespace tarnok
