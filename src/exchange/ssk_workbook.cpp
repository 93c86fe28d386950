#include "exchange/ssk_workbook.h"

#include "platform/office/workbook_names.h"
#include "platform/office/xls_patch.h"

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

constexpr int col_b = 2, col_c = 3, col_j = 10, col_k = 11, col_l = 12, col_s = 19, col_u = 21,
              col_w = 23, col_iv = 256;

std::string address(int column, int row)
{
    return office::column_letters(column) + std::to_string(row);
}

// The chosen sheet's texts as the fill leaves them, kept in step with the batch, so that a
// later anchor is found where the earlier steps moved it.
class filled_sheet
{
public:
    filled_sheet(spreadsheet_batch& batch, std::vector<std::vector<std::string>> texts)
        : batch_(batch), rows_(std::move(texts)), written_(rows_.size(), false)
    {
    }

    std::string at(int row, int column) const
    {
        if (row < 1 || row > static_cast<int>(rows_.size())) return {};
        const auto& r = rows_[row - 1];
        return column <= static_cast<int>(r.size()) ? r[column - 1] : std::string();
    }

    // The row of the first cell holding `text`, case ignored, by rows; 0 when none. A text of
    // the model is looked for in the model's rows only: an item's text the fill wrote (a
    // direct cost "Stelpost ...") is no anchor.
    int find(const std::string& text, bool model_rows_only) const
    {
        const std::string wanted = lower(text);
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            if (model_rows_only && written_[r]) continue;
            for (const std::string& cell : rows_[r])
                if (!cell.empty() && lower(cell).find(wanted) != std::string::npos)
                    return static_cast<int>(r) + 1;
        }
        return 0;
    }

    void set(int column, int row, const office::cell_value& v)
    {
        batch_.set_value(address(column, row), v);
        grow(row);
        auto& r = rows_[row - 1];
        if (static_cast<int>(r.size()) < column) r.resize(column);
        const std::string* text = std::get_if<std::string>(&v);
        r[column - 1] = text ? *text : std::string();
        written_[row - 1] = true;
    }

    // A copy of the row above inserted at `row`, the rows from there moving down.
    void insert_copy(int row)
    {
        batch_.copy_row(row - 1);
        batch_.insert_copied_row(row);
        grow(row - 1);
        rows_.insert(rows_.begin() + (row - 1), rows_[row - 2]);
        written_.insert(written_.begin() + (row - 1), written_[row - 2]);
    }

    void remove(int row)
    {
        batch_.delete_row(row);
        if (row <= static_cast<int>(rows_.size())) {
            rows_.erase(rows_.begin() + (row - 1));
            written_.erase(written_.begin() + (row - 1));
        }
    }

    spreadsheet_batch& batch() { return batch_; }

private:
    void grow(int row)
    {
        if (static_cast<int>(rows_.size()) < row) {
            rows_.resize(row);
            written_.resize(row, false);
        }
    }

    spreadsheet_batch& batch_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<bool> written_;
};

// Rows of an earlier, longer fill: from the first marked row down while marked, those at or
// below `next` (the row after the new ones) go.
void remove_left_over(filled_sheet& sheet, const std::string& marker, int next)
{
    for (int r = sheet.find(marker, false); r != 0 && begins_with(sheet.at(r, col_iv), marker);)
        if (r >= next)
            sheet.remove(r);
        else
            ++r;
}

bool item_of(const ssk_item& item, std::initializer_list<const char*> prefixes)
{
    if (item.number.size() != 6) return false;
    for (const char* p : prefixes)
        if (begins_with(item.number, p)) return true;
    return false;
}

const char* const amount_format = R"(_-* #,##0.00_-;_-* #,##0.00-;_-* "-"??_-;_-@_-)";

// A block's items from `start` down, a copied row from the second on, each with B, C, J, K, L
// and the block's marker; the row after them answered. The one-off costs and provisional sums
// are amounts (`as_amount`); a direct cost is one only with the unit EUR.
int write_items(filled_sheet& sheet, int start, const std::vector<const ssk_item*>& items,
                const std::string& marker, bool as_amount, bool formatted,
                const std::function<void(const std::string&)>& status)
{
    int row = start;
    for (std::size_t i = 0; i < items.size(); ++i, ++row) {
        const ssk_item& item = *items[i];
        if (status) status("Bestekspost " + item.number + " opnemen in SSK-model");
        if (i > 0) sheet.insert_copy(row);
        sheet.set(col_b, row, item.number);
        sheet.set(col_c, row, cell_text(item.text));
        const bool amount = as_amount || item.unit == "EUR";
        sheet.set(col_j, row, amount ? item.amount : item.quantity);
        if (formatted) sheet.batch().set_number_format(address(col_j, row), amount_format);
        sheet.set(col_k, row, as_amount ? std::string("EUR") : item.unit);
        sheet.set(col_l, row, amount ? 1.0 : item.price);
        sheet.set(col_iv, row, marker);
    }
    return row;
}

// The workbook's own name for the VAT switch: LibreOffice allows no dot in a name and holds
// the model's "CROW.BTW_meenemen" as "CROW_BTW_meenemen".
std::string vat_switch_name(const std::vector<office::name_entry>& names)
{
    const auto plain = [](std::string s) {
        std::replace(s.begin(), s.end(), '.', '_');
        return lower(s);
    };
    for (const auto& n : names)
        if (plain(n.name) == plain("CROW.BTW_meenemen")) return n.name;
    return "CROW_BTW_meenemen";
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

    // The names as the model spells them: LibreOffice saves a dotted one with "_".
    std::vector<std::string> model_names;
    if (const auto read = office::read_workbook_names(copy))
        for (const office::workbook_name& n : read->names)
            model_names.push_back(n.name);

    // Checks and the sheet as it is, nothing written.
    spreadsheet_batch look(copy, true);
    const auto chosen = look.select_sheet(sheet), guarded = look.is_protected(),
               open = look.unprotect(""), names = look.names(), texts = look.used_texts();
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
    if (!seen.steps[texts].ok())
        return {"Het SSK-model " + workbook.string() + " kan niet worden gelezen."};

    spreadsheet_batch fill(copy);
    fill.select_sheet(sheet);
    if (is_protected) fill.unprotect("");
    fill.column_width("B:B", 9);
    filled_sheet at(fill, seen.steps[texts].texts);
    const auto chosen_items = [&](const std::function<bool(const ssk_item&)>& which) {
        std::vector<const ssk_item*> out;
        for (const ssk_item& item : estimate.items)
            if (which(item)) out.push_back(&item);
        return out;
    };

    // Direct construction costs; without an anchor the sheet's active cell, its first row.
    int start = at.find(placeholder_text, false);
    if (start == 0) start = at.find(direct_marker, false);
    if (start == 0) start = 1;
    const int row = write_items(at, start, chosen_items(direct_cost_item), direct_marker, false,
                                false, status);
    remove_left_over(at, direct_marker, row);
    // The model's placeholder row, when no item took its place.
    for (int r = at.find(placeholder_text, true);
         r != 0 && begins_with(at.at(r, col_c), placeholder_text);)
        at.remove(r);

    // The subtotal over the new rows.
    int sub = at.find(subtotal_marker, false);
    if (sub == 0) sub = at.find(subtotal_text, true);
    if (sub != 0) {
        fill.set_formula_r1c1(address(col_s, sub), "=SUM(R" + std::to_string(start) + "C:R[-1]C)");
        at.set(col_iv, sub, std::string(subtotal_marker));
    }

    // One-off costs, only where the model has their place.
    const std::string one_off_text = "Eenmalige kosten", one_off_marker = "___EK___";
    int one_off = at.find(one_off_marker, false);
    if (one_off == 0) one_off = at.find(one_off_text, true);
    if (one_off != 0) {
        const int next = write_items(at, one_off, chosen_items([](const ssk_item& i) {
                                         return item_of(i, {"91"}) && i.number != "919990";
                                     }),
                                     one_off_marker, true, false, status);
        remove_left_over(at, one_off_marker, next);
        for (int r = at.find(one_off_text, true); r != 0 && !at.at(r, col_c).empty();)
            if (begins_with(at.at(r, col_c), one_off_text))
                at.remove(r);
            else
                ++r;
    }

    // Execution costs, general costs, profit and risk: marker, else the model's text.
    const struct
    {
        const char *number, *marker, *text;
    } costs[] = {{"929990", "___UK___", "Uitvoeringskosten"},
                 {"939990", "___AK___", "Algemene kosten"},
                 {"949990", "___WR___", "Winst"}};
    const std::string vat_switch = vat_switch_name(seen.steps[names].names);
    for (int k = 0; k < 3; ++k) {
        const ssk_item* item = nullptr;
        for (const ssk_item& i : estimate.items)
            if (i.number == costs[k].number && !item) item = &i;
        int r = at.find(costs[k].marker, false);
        if (r == 0) r = at.find(costs[k].text, true);
        if (!item || r == 0) continue;
        at.set(col_b, r, item->number);
        at.set(col_c, r, cell_text(item->text));
        at.set(col_j, r, item->amount);
        fill.set_number_format(address(col_j, r), amount_format);
        at.set(col_k, r, std::string("EUR"));
        at.set(col_l, r, 1.0);
        at.set(col_u, r, 0.19);
        // Calc's own notation: arguments apart by ";", FALSE as a call.
        fill.set_formula_r1c1(address(col_w, r),
                              "=IF(" + vat_switch + "=FALSE();0;RC[-4]*RC[-2])");
        at.set(col_iv, r, std::string(costs[k].marker));
        if (k == 0 && begins_with(at.at(r + 1, col_c), costs[k].text)) at.remove(r + 1);
    }

    // Provisional sums, only where the model has their place (the sheet's active cell would
    // be any row the earlier steps left it on).
    const std::string provisional_text = "Stelpost", provisional_marker = "___SP___";
    int provisional = at.find(provisional_marker, false);
    if (provisional == 0) provisional = at.find(provisional_text, true);
    if (provisional != 0) {
        const int next = write_items(at, provisional, chosen_items([](const ssk_item& i) {
                                         return item_of(i, {"95", "96"});
                                     }),
                                     provisional_marker, true, true, status);
        remove_left_over(at, provisional_marker, next);
        if (begins_with(at.at(next, col_c), provisional_text)) at.remove(next);
    }

    // The model's general site costs go, every row of them.
    for (int r = at.find(site_costs_text, true); r != 0; r = at.find(site_costs_text, true))
        at.remove(r);

    std::string number = estimate.besteknummer;
    if (number.empty()) number = fs::path(estimate.original_filename).stem().string();
    at.set(col_c, 5, number);
    if (is_protected) fill.protect("");
    fill.save();
    const batch_answer done = app.run(fill);
    if (std::string e = failure_of(done); !e.empty()) return {e};
    if (done.steps.size() != fill.size())
        return {"Het SSK-model " + workbook.string() + " kon niet worden opgeslagen."};
    for (const auto& s : done.steps)
        if (!s.ok())
            return {"Het SSK-model " + workbook.string() + " kon niet worden gevuld: " + s.error};
    // The names' spelling and the view LibreOffice cannot keep; when that fails the filled
    // model is still whole, only as LibreOffice saved it.
    if (lower(fs::path(copy).extension().string()) == ".xls")
        office::patch_saved_xls(copy, model_names, {sheet, 8, 2});

    fs::path backup = workbook;
    backup += ".bak";
    if (!fs::copy_file(workbook, backup, fs::copy_options::overwrite_existing, ec) ||
        !fs::copy_file(copy, workbook, fs::copy_options::overwrite_existing, ec))
        return {"Het SSK-model " + workbook.string() + " kan niet worden vervangen."};
    return {};
}

} // namespace tarnok
