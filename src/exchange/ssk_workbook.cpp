#include "exchange/ssk_workbook.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;
using office::batch_answer;
using office::batch_failure;
using office::spreadsheet_batch;

namespace {

const char* const placeholder_text = "Post benoemde directe bouwkosten";
const char* const subtotal_text = "Benoemde directe bouwkosten";
const char* const direct_marker = "___BP___";
const char* const subtotal_marker = "___SUB___";
const char* const site_costs_text = "Algemene bouwplaatskosten";
constexpr std::size_t skipped_sheets = 5;

std::string text_of(const office::step_answer& a)
{
    if (const auto* s = std::get_if<std::string>(&a.value)) return *s;
    return {};
}

bool begins_with(const std::string& value, const std::string& text)
{
    return value.compare(0, text.size(), text) == 0;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A carriage return of the item text is a line break in the cell.
std::string cell_text(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool direct_cost_item(const ssk_item& item)
{
    return item.number.size() == 6 && item.number[0] < '9';
}

std::string unique_copy_name(const fs::path& temp_folder, const fs::path& workbook)
{
    std::error_code ec;
    for (int i = 1;; ++i) {
        fs::path p = temp_folder / ("ssk" + std::to_string(i) + workbook.extension().string());
        if (!fs::exists(p, ec)) return p.string();
    }
}

std::string not_installed_message()
{
    return "Voor het vullen van het SSK-model is LibreOffice Calc nodig; dat is op deze computer "
           "niet geïnstalleerd.";
}

// The batch's own failure as the user's message, empty when it ran.
std::string failure_of(const batch_answer& a)
{
    if (a.failure == batch_failure::none) return {};
    if (a.failure == batch_failure::not_installed) return not_installed_message();
    return a.error;
}

// The rows below `from` of columns C and IV, read until a row without `marker` in IV.
struct rows_below
{
    std::vector<std::string> c, iv; // [0] is row from + 1
};

std::string read_rows(office::spreadsheet_app& app, const fs::path& book, const std::string& sheet,
                      int from, const std::string& marker, rows_below& out)
{
    constexpr int chunk = 100;
    for (int first = from + 1;; first += chunk) {
        spreadsheet_batch read(book, true);
        read.select_sheet(sheet);
        std::vector<std::pair<std::size_t, std::size_t>> at;
        for (int r = first; r < first + chunk; ++r)
            at.emplace_back(read.value("C" + std::to_string(r)),
                            read.value("IV" + std::to_string(r)));
        const batch_answer a = app.run(read);
        if (std::string e = failure_of(a); !e.empty()) return e;
        bool more = true;
        for (const auto& [c, iv] : at) {
            out.c.push_back(text_of(a.steps[c]));
            out.iv.push_back(text_of(a.steps[iv]));
            if (!begins_with(out.iv.back(), marker)) more = false;
        }
        if (!more) return {};
    }
}

} // namespace

std::vector<std::string> ssk_sheets(const std::vector<office::sheet_entry>& sheets)
{
    std::vector<std::string> out;
    for (std::size_t i = skipped_sheets; i < sheets.size(); ++i)
        if (sheets[i].visible) out.push_back(sheets[i].name);
    return out;
}

ssk_fill_result fill_ssk_workbook(office::spreadsheet_app& app, const fs::path& workbook,
                                  const std::string& sheet, const ssk_estimate& estimate,
                                  const fs::path& temp_folder,
                                  const std::function<void(const std::string&)>& status)
{
    std::error_code ec;
    if (!fs::is_regular_file(workbook, ec))
        return {"Het SSK-model " + workbook.string() + " bestaat niet."};
    fs::create_directories(temp_folder, ec);
    const fs::path copy = unique_copy_name(temp_folder, workbook);
    if (!fs::copy_file(workbook, copy, ec))
        return {"Het SSK-model " + workbook.string() + " kan niet worden gelezen."};
    struct remove_copy
    {
        fs::path p;
        ~remove_copy()
        {
            std::error_code e;
            fs::remove(p, e);
        }
    } cleanup{copy};

    // Checks and anchors, nothing written.
    spreadsheet_batch look(copy, true);
    const auto chosen = look.select_sheet(sheet), guarded = look.is_protected(),
               open = look.unprotect(""), placeholder = look.find(placeholder_text),
               marked = look.find(direct_marker), sub_marked = look.find(subtotal_marker),
               sub_text = look.find(subtotal_text);
    // Execution costs, general costs, profit and risk: marker, else the model's text.
    const struct
    {
        const char *number, *marker, *text;
    } costs[] = {{"929990", "___UK___", "Uitvoeringskosten"},
                 {"939990", "___AK___", "Algemene kosten"},
                 {"949990", "___WR___", "Winst"}};
    std::size_t cost_marked[3], cost_text[3];
    for (int k = 0; k < 3; ++k) {
        cost_marked[k] = look.find(costs[k].marker);
        cost_text[k] = look.find(costs[k].text);
    }
    const batch_answer seen = app.run(look);
    if (std::string e = failure_of(seen); !e.empty()) return {e};
    if (seen.steps.size() != look.size())
        return {"LibreOffice gaf geen antwoord op het SSK-model " + workbook.string() + "."};
    if (!seen.steps[chosen].ok())
        return {"Het SSK-model " + workbook.string() + " heeft geen rekenblad " + sheet + "."};
    const double* p = std::get_if<double>(&seen.steps[guarded].value);
    const bool is_protected = p && *p != 0;
    if (is_protected && !seen.steps[open].ok())
        return {"Het rekenblad " + sheet +
                " is beveiligd met een wachtwoord; het SSK-model kan niet worden gevuld."};

    // Without an anchor the sheet's active cell is the start: its first row.
    int start = seen.steps[placeholder].row;
    if (start == 0) start = seen.steps[marked].row;
    if (start == 0) start = 1;

    std::vector<const ssk_item*> items;
    for (const ssk_item& item : estimate.items)
        if (direct_cost_item(item)) items.push_back(&item);
    const int n = static_cast<int>(items.size());

    // Rows from `start` as they are now: the old fill's markers and the subtotal's row.
    rows_below below;
    if (std::string e = read_rows(app, copy, sheet, start - 1, direct_marker, below); !e.empty())
        return {e};
    const auto iv_at = [&](int r) {
        return r - start < static_cast<int>(below.iv.size()) ? below.iv[r - start] : std::string();
    };
    const auto c_at = [&](int r) {
        return r - start < static_cast<int>(below.c.size()) ? below.c[r - start] : std::string();
    };

    spreadsheet_batch fill(copy);
    fill.select_sheet(sheet);
    if (is_protected) fill.unprotect("");
    fill.column_width("B:B", 9);
    int row = start;
    for (int i = 0; i < n; ++i) {
        const ssk_item& item = *items[i];
        if (status) status("Bestekspost " + item.number + " opnemen in SSK-model");
        const std::string r = std::to_string(row);
        if (i > 0) {
            fill.copy_row(row - 1);
            fill.insert_copied_row(row);
        }
        fill.set_value("B" + r, item.number);
        fill.set_value("C" + r, cell_text(item.text));
        fill.set_value("K" + r, item.unit);
        if (item.unit == "EUR") {
            fill.set_value("J" + r, item.amount);
            fill.set_value("L" + r, 1.0);
        } else {
            fill.set_value("J" + r, item.quantity);
            fill.set_value("L" + r, item.price);
        }
        fill.set_value("IV" + r, std::string(direct_marker));
        ++row;
    }
    // An earlier, longer fill's rows: those below the new ones go. Original rows after the
    // start now stand n - 1 lower (none moved without items).
    int removed = 0;
    for (int r = n > 0 ? start + 1 : start; begins_with(iv_at(r), direct_marker); ++r) {
        fill.delete_row(row);
        ++removed;
    }
    // The model's placeholder row, when no item took its place.
    if (n == 0)
        for (int r = start + removed; begins_with(c_at(r), placeholder_text); ++r) {
            fill.delete_row(row);
            ++removed;
        }
    const int shift = (n > 0 ? n - 1 : 0) - removed;

    // The subtotal below the items, found in the rows as they were.
    int sub = seen.steps[sub_marked].row;
    if (sub == 0) {
        sub = seen.steps[sub_text].row;
        if (sub == start) {
            sub = 0;
            for (std::size_t k = 1; k < below.c.size() && sub == 0; ++k)
                if (lower(below.c[k]).find(lower(subtotal_text)) != std::string::npos)
                    sub = start + static_cast<int>(k);
        }
    }
    if (sub != 0) {
        const int at = sub > start ? sub + shift : sub;
        const std::string r = std::to_string(at);
        fill.set_formula_r1c1("S" + r, "=SUM(R" + std::to_string(start) + "C:R[-1]C)");
        fill.set_value("IV" + r, std::string(subtotal_marker));
    }

    // Each cost row in place; the model's second execution-costs row goes.
    int cost_removed_at = 0;
    for (int k = 0; k < 3; ++k) {
        const ssk_item* item = nullptr;
        for (const ssk_item& i : estimate.items)
            if (i.number == costs[k].number && !item) item = &i;
        int at = seen.steps[cost_marked[k]].row;
        if (at == 0) at = seen.steps[cost_text[k]].row;
        if (!item || at == 0) continue;
        if (at > start) at += shift;
        if (cost_removed_at && at > cost_removed_at) --at;
        const std::string r = std::to_string(at);
        fill.set_value("B" + r, item->number);
        fill.set_value("C" + r, cell_text(item->text));
        fill.set_value("J" + r, item->amount);
        fill.set_number_format("J" + r, R"(_-* #,##0.00_-;_-* #,##0.00-;_-* "-"??_-;_-@_-)");
        fill.set_value("K" + r, std::string("EUR"));
        fill.set_value("L" + r, 1.0);
        fill.set_value("U" + r, 0.19);
        // W, the VAT formula over `CROW.BTW_meenemen`, is not written yet: LibreOffice reads
        // the dotted name as no formula.
        fill.set_value("IV" + r, std::string(costs[k].marker));
        if (k == 0) {
            spreadsheet_batch next(copy, true);
            next.select_sheet(sheet);
            const int original = seen.steps[cost_marked[k]].row ? seen.steps[cost_marked[k]].row
                                                                : seen.steps[cost_text[k]].row;
            const auto c = next.value("C" + std::to_string(original + 1));
            const batch_answer a = app.run(next);
            if (std::string e = failure_of(a); !e.empty()) return {e};
            if (a.steps.size() == next.size() && begins_with(text_of(a.steps[c]), costs[k].text)) {
                fill.delete_row(at + 1);
                cost_removed_at = at + 1;
            }
        }
    }

    std::string number = estimate.besteknummer;
    if (number.empty()) number = fs::path(estimate.original_filename).stem().string();
    fill.set_value("C5", number);
    // The model's general site costs go, every row of them: one found per run.
    std::size_t site = fill.find(site_costs_text);
    if (is_protected) fill.protect("");
    fill.save();
    spreadsheet_batch again(copy);
    for (spreadsheet_batch* run = &fill;;) {
        const batch_answer done = app.run(*run);
        if (std::string e = failure_of(done); !e.empty()) return {e};
        if (done.steps.size() != run->size())
            return {"Het SSK-model " + workbook.string() + " kon niet worden opgeslagen."};
        for (const auto& s : done.steps)
            if (!s.ok())
                return {"Het SSK-model " + workbook.string() +
                        " kon niet worden gevuld: " + s.error};
        const int found = done.steps[site].row;
        if (found == 0) break;
        again = spreadsheet_batch(copy);
        again.select_sheet(sheet);
        if (is_protected) again.unprotect("");
        again.delete_row(found);
        site = again.find(site_costs_text);
        if (is_protected) again.protect("");
        again.save();
        run = &again;
    }

    fs::path backup = workbook;
    backup += ".bak";
    if (!fs::copy_file(workbook, backup, fs::copy_options::overwrite_existing, ec) ||
        !fs::copy_file(copy, workbook, fs::copy_options::overwrite_existing, ec))
        return {"Het SSK-model " + workbook.string() + " kan niet worden vervangen."};
    return {};
}

} // namespace tarnok
