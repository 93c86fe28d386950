#pragma once
// The bestek fixture with the calculation reports' driver: a window whose duplicate-item
// check can answer, build-up lines under items, and the amounts read back as printed.

#include "document/master_data.h"
#include "reports/bestek/calc_report.h"
#include "tests/reports/bestek/bestek_fixture.h"

#include <cstdlib>
#include <functional>
#include <optional>

namespace tarnok {

struct calc_host : bestek_host
{
    bool duplicate = false;
    mutable int duplicate_checks = 0;
    master_data* master = nullptr;
    master_data* print_master_data() const override { return master; }
    bool checkdubbeleposten() const override
    {
        ++duplicate_checks;
        return duplicate;
    }
};

// Master data that finds the elements `finds` accepts, with master tables by alias.
struct calc_master : neutral_master_data
{
    std::function<bool(double set, std::string_view level, std::string_view number)> finds;
    std::map<std::string, xbase::table*, std::less<>> tables;
    bool zoekelement(calcset_argument set, std::string_view level, std::string_view number,
                     std::optional<bool>) override
    {
        return finds && finds(set.number(), level, number);
    }
    xbase::table* master_table(std::string_view alias) override
    {
        const auto t = tables.find(alias);
        return t == tables.end() ? nullptr : t->second;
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

    // A tariff line under an item (its indicatief without the position).
    void buildup(const std::string& item, const std::string& code, double quantity, double price,
                 fields extra = {})
    {
        fields f{
            {"hoofdcode", code}, {"hoeveelhd", quantity}, {"prijs", price}, {"eenheid", "uur"}};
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

    // A master table of the data folder with one row, known to `master` under its name.
    xbase::table& master_row(const std::string& name, const std::vector<xbase::field_def>& f,
                             const fields& values)
    {
        const fs::path file = data_ / (name + ".dbf");
        xbase::table::create(file, f);
        xbase::table& t = s_.open(file, name, xbase::open_options{});
        t.append_blank();
        for (const auto& [k, v] : values)
            t.set(k, v);
        master.tables[name] = &t;
        calc_window.master = &master;
        return t;
    }
    // The element table with one element's description and price.
    void element(const std::string& opmerking, double bedrag)
    {
        master_row("tari",
                   {{"opmerking", xbase::field_type::character, 60, 0},
                    {"bedrag", xbase::field_type::numeric, 12, 2}},
                   {{"opmerking", opmerking}, {"bedrag", bedrag}});
    }

    calc_host calc_window;
    calc_master master;
};

} // namespace tarnok
