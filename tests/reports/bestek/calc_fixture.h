#pragma once
// The bestek fixture with the calculation reports' driver: a window whose duplicate-item
// check can answer, build-up lines under items, and the amounts read back as printed.

#include "document/master_data.h"
#include "reports/bestek/calc_report.h"
#include "tests/reports/bestek/bestek_fixture.h"

#include <cstdlib>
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

    calc_host calc_window;
};

} // namespace tarnok
