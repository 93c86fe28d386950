#include "imports/publisher/publisher_imports.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/login_question.h"
#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "imports/master_hold.h"
#include "imports/text_import.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>
#include <unordered_map>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

constexpr long lis_width = 254;
constexpr long tariff_digits = 12;

std::string field(const std::string& line, long from, long count = -1)
{
    return text::substr(line, from, count);
}

double number_at(const std::string& line, long from, long count)
{
    return text::val(text::ltrim(field(line, from, count)));
}

std::string no_blanks(const std::string& s)
{
    return text::strtran(s, " ", "");
}

// Lines by their key, the first line of a key winning.
class keyed_lines
{
public:
    keyed_lines(std::vector<std::string> lines, long key_width) : lines_(std::move(lines))
    {
        for (std::size_t i = 0; i < lines_.size(); ++i)
            first_.emplace(field(lines_[i], 1, key_width), i);
        width_ = key_width;
    }
    const std::string* find(const std::string& key) const
    {
        const auto it = first_.find(field(key, 1, width_));
        return it == first_.end() ? nullptr : &lines_[it->second];
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::unordered_map<std::string, std::size_t> first_;
    long width_;
};

struct lis_files
{
    std::vector<std::string> tab;
    keyed_lines kop, prg, uur;
    std::unordered_map<std::string, std::vector<std::string>> spc; // by composite, in order
};

// One of the five files, read whole; nothing after the message when it is missing or
// cannot be read.
std::optional<std::vector<std::string>> read_lis(const fs::path& folder, const std::string& name)
{
    const std::optional<fs::path> file = files::find_nocase(folder / name);
    std::ifstream probe;
    if (file) probe.open(*file, std::ios::binary);
    if (!file || !probe) {
        xakkoord("Het bestand " + name + " ontbreekt of kan niet gelezen worden.", "", 48);
        return std::nullopt;
    }
    return read_lines(*file, lis_width);
}

std::optional<lis_files> read_lis_files(const fs::path& folder)
{
    std::optional<std::vector<std::string>> f[5];
    const char* names[5] = {"gwwtab.lis", "gwwkop.lis", "gwwspc.lis", "gwwprg.lis", "gwwuur.lis"};
    for (int i = 0; i < 5; ++i)
        if (!(f[i] = read_lis(folder, names[i]))) return std::nullopt;
    lis_files out{std::move(*f[0]), keyed_lines(std::move(*f[1]), 18),
                  keyed_lines(std::move(*f[3]), 18), keyed_lines(std::move(*f[4]), 2), {}};
    for (std::string& line : *f[2])
        out.spc[field(line, 1, 18)].push_back(std::move(line));
    return out;
}

// The price lines with their working tariff numbers; composites turned into price lines
// join them.
class lis_converter
{
public:
    lis_converter(const lis_files& files, set_writer& w) : files_(files), w_(w) {}

    void line(const std::string& l)
    {
        if (field(l, 10, 1) != "4") {
            heading_ = no_blanks(field(l, 1, 9));
            running_ = 0;
            zetmessage("Converteren bestanden, bezig met: " + heading_);
            element_row e;
            e.level = "01";
            e.number = heading_;
            e.kop = 1;
            e.description = text::alltrim(field(l, 11));
            if (!exists(e.number)) w_.insert(e);
            return;
        }
        ++running_;
        const std::string key = field(l, 11, 18);
        const long width = 9 - text::len(heading_);
        element_row e;
        e.level = "01";
        e.number = width > 0 ? heading_ + text::padl(std::to_string(running_), width, U'0')
                             : heading_;
        bool direct = false;
        if (const std::string* head = files_.kop.find(key)) {
            last_ = {text::alltrim(field(*head, 31)), number_at(*head, 19, 9),
                     no_blanks(field(*head, 28, 3))};
        } else if (const std::string* price = files_.prg.find(key)) {
            last_ = {text::alltrim(field(*price, 33)), 1, no_blanks(field(*price, 30, 3))};
            direct = true;
        }
        if (exists(e.number)) return;
        e.description = last_.description;
        e.hoeveelhd = last_.quantity;
        e.unit = last_.unit;
        w_.insert(e);
        if (direct) {
            const std::string tariff = tariff_of(key);
            w_.link(link_of(e.number, tariff, 1, 1));
            if (!w_.exists("00", tariff)) add_tariff(key, tariff, std::nullopt);
            return;
        }
        const auto lines = files_.spc.find(field(key, 1, 18));
        if (lines == files_.spc.end()) return;
        for (const std::string& b : lines->second) {
            const std::string component = field(b, 19, 18);
            if (!price_line(component)) adset(component);
            if (!price_line(component)) continue; // in neither file: no link
            const double quantity = number_at(b, 38, 10);
            const std::string tariff = tariff_of(component);
            w_.link(link_of(e.number, tariff, quantity,
                            quantity == 0 ? 0 : text::round(e.hoeveelhd / quantity, 3)));
            if (!w_.exists("00", tariff)) add_tariff(component, tariff, std::nullopt);
        }
    }

private:
    struct entry_values
    {
        std::string description;
        double quantity = 0;
        std::string unit;
    };

    bool exists(const std::string& number) { return w_.exists("01", number) || w_.exists("00", number); }

    const std::string* price_line(const std::string& key) const
    {
        if (const auto it = made_.find(key); it != made_.end()) return &it->second;
        return files_.prg.find(key);
    }

    double price_of(const std::string& line) const
    {
        const std::string code = field(line, 28, 2);
        if (text::alltrim(code).empty()) return number_at(line, 19, 9);
        const std::string* wage = files_.uur.find(code);
        return wage ? number_at(*wage, 3, lis_width) : 0;
    }

    // The price line's tariff number, drawn now when it has none.
    std::string tariff_of(const std::string& key)
    {
        auto [it, fresh] = numbers_.try_emplace(field(key, 1, 18));
        if (fresh)
            it->second = text::padl(std::to_string(++counter_), tariff_digits, U'0');
        return it->second;
    }

    void add_tariff(const std::string& key, const std::string& number, std::optional<double> price)
    {
        const std::string& line = *price_line(key);
        element_row e;
        e.number = number;
        e.description = text::alltrim(field(line, 33));
        e.unit = no_blanks(field(line, 30, 3));
        e.bedrag = e.pr_intern = price.value_or(price_of(line));
        w_.insert(e);
    }

    void adset(const std::string& key)
    {
        const std::string* head = files_.kop.find(key);
        if (!head) return;
        double sum = 0;
        if (const auto lines = files_.spc.find(field(key, 1, 18)); lines != files_.spc.end())
            for (const std::string& b : lines->second) {
                const std::string component = field(b, 19, 18);
                const std::string* line = price_line(component);
                if (!line) continue;
                if (!numbers_.contains(field(component, 1, 18)))
                    add_tariff(component, tariff_of(component), std::nullopt);
                sum += price_of(*line) * number_at(b, 38, 10);
            }
        // The head with two blanks at 28 stands as a price line: unit and description at
        // the price-line positions.
        made_[field(key, 1, 18)] = text::stuff(*head, 28, 0, "  ");
        add_tariff(key, tariff_of(key), sum);
    }

    link_row link_of(const std::string& entry, const std::string& tariff, double quantity,
                     double production) const
    {
        link_row l;
        l.composite = entry;
        l.component = tariff;
        l.hoeveelhd = quantity;
        l.productie = production;
        l.omr_factor = 1;
        return l;
    }

    const lis_files& files_;
    set_writer& w_;
    std::string heading_;
    long running_ = 0;
    entry_values last_;
    long counter_ = 0;
    std::unordered_map<std::string, std::string> numbers_; // price-line key: tariff number
    std::unordered_map<std::string, std::string> made_;    // composites made price lines
};

// The table file copied to ba1 beside it, older copies moving up to ba9.
void kopie(const fs::path& dbf)
{
    auto generation = [&](int n) { return fs::path(dbf).replace_extension(".ba" + std::to_string(n)); };
    std::error_code ec;
    fs::remove(generation(9), ec);
    for (int n = 8; n >= 1; --n)
        if (fs::exists(generation(n), ec)) fs::rename(generation(n), generation(n + 1));
    fs::copy_file(dbf, generation(1), fs::copy_options::overwrite_existing);
}

} // namespace

bool imp_mis(const import_env& env, double set)
{
    const auto chosen =
        choose_source("Kies een Elsevier-bestand", "LIS-bestanden (*.lis)", "*.lis", {}, "Openen");
    if (!chosen) return false;
    const std::optional<lis_files> files = read_lis_files(chosen->parent_path());
    if (!files) return false;
    zetmessage("Aanmaken veiligheidskopieen");
    master_hold hold(env, {master_hold::element_table(), master_hold::link_table()},
                     [](int error, const std::string& stem) {
                         errIndexLock(error, stem, index_lock_stage::import);
                     });
    if (!hold.held()) {
        zetmessage();
        return false;
    }
    for (const char* alias : {"tari", "pm"}) {
        xbase::table& t = env.s.get(alias);
        t.flush();
        kopie(t.path());
    }
    zetmessage("Importeren " + std::string(cost_data_product) + "bestanden...");
    delete_set_rows(env.s, "tari", set);
    delete_set_rows(env.s, "pm", set);
    set_writer w(env, set);
    lis_converter convert(*files, w);
    const long total = static_cast<long>(files->tab.size());
    const long every = std::max(1L, total / 100);
    for (long i = 0; i < total; ++i) {
        if ((i + 1) % every == 0) progress(i + 1, total + 1, "Importeer Elsevier");
        convert.line(files->tab[i]);
    }
    progress(1, 1, "Importeer Misset");
    hold.finish();
    zetmessage();
    ui::current().notice("Klaar met importeren misset...", true);
    return true;
}

} // namespace tarnok
