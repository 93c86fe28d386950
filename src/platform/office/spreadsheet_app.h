#pragma once
// The spreadsheet application: a batch of operations on one workbook, changed in place (an
// .xls too, which no library here edits). LibreOffice Calc does them, headless, started by
// a script of ours in a child process with a profile of its own and a time limit; macros
// are never run. The program links no office library and works without LibreOffice: a
// batch then answers "not installed".

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace office {

// A cell's value: empty, a number or a text.
using cell_value = std::variant<std::monostate, double, std::string>;

struct sheet_entry
{
    std::string name;
    bool visible = true;
};

struct name_entry
{
    std::string name;
    std::string reference; // as "$Blad1.$B$2"; a broken one holds "#REF!"
};

// One operation's answer. A failed operation holds its `error`; the steps after it still run.
struct step_answer
{
    std::string error;
    cell_value value;                // `value`
    std::string text;                // `formula` (A1), `number_format`, `find`'s cell address
    int row = 0;                     // `find`: the found cell's row, 1 and up; 0 when absent
    std::vector<sheet_entry> sheets; // `sheets`, in order
    std::vector<name_entry> names;   // `names`
    std::vector<std::vector<std::string>> texts; // `used_texts`: [row][column] from A1
    bool ok() const { return error.empty(); }
};

enum class batch_failure
{
    none,
    not_installed, // no LibreOffice Calc or no UNO bridge for the script
    timed_out,     // the time limit passed; the child processes were ended
    not_opened,    // the file is missing or is no workbook
    failed         // LibreOffice could not be started or gave no answer
};

struct batch_answer
{
    batch_failure failure = batch_failure::none;
    std::string error; // the failure in Dutch, for the user
    std::vector<step_answer> steps;
    bool ok() const { return failure == batch_failure::none; }
};

// The operations, in order; each adding function answers the index of its step's answer.
// Addresses as "B12", rows from 1, the active sheet the first until `select_sheet`.
class spreadsheet_batch
{
public:
    explicit spreadsheet_batch(std::filesystem::path workbook, bool read_only = false);

    std::size_t sheets();
    std::size_t select_sheet(const std::string& name);
    std::size_t names();
    // The value of the top-left cell a defined name refers to, the name without regard to
    // case; an error when the workbook has no such name or its reference is broken.
    std::size_t name_value(const std::string& name);
    // The first cell of the active sheet whose shown text holds `text`, case ignored, by
    // rows from the top left.
    std::size_t find(const std::string& text);
    std::size_t value(const std::string& address);
    // The texts of the active sheet's used area, by rows from A1; numbers and empty cells
    // as "", a formula as its text result.
    std::size_t used_texts();
    std::size_t set_value(const std::string& address, const cell_value& v);
    std::size_t formula(const std::string& address);
    std::size_t set_formula(const std::string& address, const std::string& a1);
    // A formula in R1C1 notation, written in A1 notation relative to `address`.
    std::size_t set_formula_r1c1(const std::string& address, const std::string& r1c1);
    std::size_t number_format(const std::string& address);
    std::size_t set_number_format(const std::string& address, const std::string& format);
    std::size_t copy_row(int row);
    // The copied row inserted at `row`, the rows from there down moving one down.
    std::size_t insert_copied_row(int row);
    std::size_t delete_row(int row);
    // The width of the columns ("B:B", "B:D") in characters of the standard font.
    std::size_t column_width(const std::string& columns, double characters);
    std::size_t protect(const std::string& password);
    // Whether the active sheet is protected: `value` 1 or 0.
    std::size_t is_protected();
    std::size_t unprotect(const std::string& password);
    // In the workbook's own format, over itself.
    std::size_t save();
    // Under another name; `filter` LibreOffice's filter name ("MS Excel 97", "Calc Office
    // Open XML"), empty: the workbook's own format.
    std::size_t save_as(const std::filesystem::path& file, const std::string& filter = {});

    const std::filesystem::path& workbook() const { return workbook_; }
    bool read_only() const { return read_only_; }
    std::size_t size() const { return steps_.size(); }
    // The batch as the script reads it (JSON).
    std::string text() const;

private:
    std::size_t add(std::string object);
    std::filesystem::path workbook_;
    bool read_only_;
    std::vector<std::string> steps_; // each a JSON object
};

// "B12" as row 12, column 2; false when it is no cell address.
bool parse_address(std::string_view address, int& row, int& column);
// Column 1 as "A", 28 as "AB".
std::string column_letters(int column);
// A formula in R1C1 notation in A1 notation for the cell at `row`, `column`: "R[-1]C" in
// B3 is "B2", "R2C3" is "$C$2"; texts in quotes stay as they are.
std::string r1c1_to_a1(std::string_view formula, int row, int column);

class spreadsheet_app
{
public:
    virtual ~spreadsheet_app() = default;
    virtual batch_answer run(const spreadsheet_batch& batch) = 0;
};

struct calc_options
{
    std::filesystem::path soffice; // LibreOffice's program; empty: not installed
    std::filesystem::path python;  // the Python with the UNO bridge
    std::filesystem::path script;  // spreadsheet_batch.py
    std::filesystem::path temp_folder;
    std::chrono::milliseconds limit{std::chrono::minutes(2)}; // per batch
};

// What this computer has: soffice on the path, Debian's /usr/bin/python3 (the one with
// python3-uno), the script in "office" of `program_folder`.
calc_options installed_calc(const std::filesystem::path& program_folder,
                            const std::filesystem::path& temp_folder);

class calc_spreadsheet_app : public spreadsheet_app
{
public:
    explicit calc_spreadsheet_app(calc_options options);
    bool installed() const;
    batch_answer run(const spreadsheet_batch& batch) override;

private:
    calc_options options_;
};

} // namespace office
