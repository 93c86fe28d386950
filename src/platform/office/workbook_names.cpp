/*
 * Lists the sheets and defined names of a workbook and looks up the stored value of a cell each
 * name refers to. read_workbook_names picks the format by the file's leading bytes and turns the
 * damage exceptions of both paths into one message. The .xlsx path takes its references from
 * defined_names. The .xls path first gathers sheet names, reference tables and name formulas from
 * the global records, and render then turns each formula into text and a cell. Both paths pass
 * that cell to a sheet_cache, which lives for one call.
 */
#include "platform/office/workbook_names.h"

#include "platform/office/biff_records_p.h"
#include "platform/office/named_cells.h"
#include "platform/office/workbook_reader.h"
#include "platform/office/zip_package_p.h"
#include "platform/xml/document.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

namespace office {

namespace fs = std::filesystem;

namespace {

constexpr const char* not_valid_text = "niet geldig";

void set_not_valid(workbook_name& n)
{
    n.not_valid = true;
    n.value = std::string(not_valid_text);
}

using unreadable = detail::biff_damaged;
using detail::bytes, detail::chars, detail::counted_string, detail::error_text, detail::record;

// The referred cell: its sheet and place from 0.
struct cell_place
{
    std::string sheet;
    int row = 0, column = 0;
};

// The values of the referred cells, each sheet read once.
class sheet_cache
{
public:
    explicit sheet_cache(fs::path file) : file_(std::move(file)) {}
    // Leaves n.value as it was when the sheet cannot be read, the place lies outside the stored
    // rows or the cell is blank; none of these marks the name as not valid.
    void fill(workbook_name& n, const cell_place& at)
    {
        auto found = sheets_.find(at.sheet);
        if (found == sheets_.end()) {
            std::string error;
            // A failed read is stored too, as an empty optional, so later names on that sheet do
            // not parse the file again. The reason in error is dropped here.
            found = sheets_.emplace(at.sheet, read_sheet(file_, at.sheet, &error)).first;
        }
        if (!found->second) return;
        const auto& rows = found->second->rows;
        if (at.row < 0 || std::size_t(at.row) >= rows.size()) return;
        const auto& cells = rows[std::size_t(at.row)];
        if (at.column < 0 || std::size_t(at.column) >= cells.size()) return;
        const sheet_cell& c = cells[std::size_t(at.column)];
        // An empty cell that has a formula was saved without a result and is treated like an error
        // value; an empty cell without a formula is simply blank.
        if (c.is_error || (c.empty && !c.formula.empty()))
            set_not_valid(n);
        else if (!c.empty) {
            n.value = c.is_text ? cell_value(c.text) : cell_value(c.number);
        }
    }

private:
    fs::path file_;
    std::map<std::string, std::optional<sheet>> sheets_;
};

// False for a file that cannot be opened or is shorter than size, because a short read puts the
// stream in its fail state.
bool starts_with_bytes(const fs::path& file, const char* magic, std::size_t size)
{
    std::ifstream in(file, std::ios::binary);
    std::string head(size, '\0');
    in.read(head.data(), std::streamsize(size));
    return in && std::memcmp(head.data(), magic, size) == 0;
}

workbook_names read_xlsx(const fs::path& file)
{
    workbook_names out;
    {
        // The package is gone at the closing brace, before the same path goes to defined_names and
        // the cache.
        const detail::zip_package p(file);
        if (!p.open()) throw unreadable{};
        try {
            // The state attribute may be absent, which means visible; "hidden" and "veryHidden"
            // both give false.
            for (const detail::listed_sheet& s : detail::listed_sheets(p))
                out.sheets.push_back({s.name, s.state.empty() || s.state == "visible"});
        } catch (const xml::parse_error&) {
            throw unreadable{};
        }
    }
    const auto names = defined_names(file);
    if (!names) throw unreadable{};
    sheet_cache cells(file);
    for (const defined_name& d : *names) {
        workbook_name n{d.name, d.reference, {}, false};
        // A name over several areas takes its value from the top-left cell of the first one. A
        // name without areas keeps its reference text and gets no value.
        if (!d.areas.empty())
            cells.fill(n, {d.areas.front().sheet, d.areas.front().first_row,
                           d.areas.front().first_column});
        out.names.push_back(std::move(n));
    }
    return out;
}

// --- .xls: the records of the workbook stream's globals ---

const char* builtin_name(std::uint8_t code)
{
    // Indexed by the code: 6 gives Print_Area and 13 gives _FilterDatabase. From 14 on the result
    // is null, and read_xls writes the number instead, as in "_xlnm.14".
    static const char* const names[] = {
        "Consolidate_Area", "Auto_Open",       "Auto_Close",   "Extract",        "Database",
        "Criteria",         "Print_Area",      "Print_Titles", "Recorder",       "Data_Form",
        "Auto_Activate",    "Auto_Deactivate", "Sheet_Title",  "_FilterDatabase"};
    return code < std::size(names) ? names[code] : nullptr;
}

std::string column_letters(int column)
{
    std::string out;
    // Letters count from 1 with no zero digit, hence the c - 1 in both steps. Column 25 gives "Z";
    // column 27 starts as c = 28, puts down "B", goes on with c = 1 and ends as "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        out.insert(out.begin(), char('A' + (c - 1) % 26));
    return out;
}

// A sheet's name as a reference writes it: quoted (quotes doubled) unless it is letters,
// digits, "_" and "." not starting with a digit.
std::string sheet_in_reference(const std::string& sheet)
{
    // An empty name is not plain either and comes out as two quotes.
    bool plain = !sheet.empty() && !(sheet[0] >= '0' && sheet[0] <= '9');
    for (const char ch : sheet)
        plain = plain && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.');
    if (plain) return sheet;
    std::string out = "'";
    for (const char ch : sheet) {
        out += ch;
        if (ch == '\'') out += '\'';
    }
    return out + "'";
}

// A row and a column field of a reference token ("$C$5", or "C5" for relative parts).
std::string cell_text(std::uint16_t row, std::uint16_t column_field)
{
    // The low 14 bits hold the column; bit 0x4000 makes the column relative and 0x8000 the row.
    // Row 4 with field 0x0002 gives "$C$5", with 0x4002 it gives "C$5".
    const int column = column_field & 0x3FFF;
    return std::string(column_field & 0x4000 ? "" : "$") + column_letters(column) +
           (column_field & 0x8000 ? "" : "$") + std::to_string(int(row) + 1);
}

// The tables a 3-D reference goes through: its number picks an entry of externs, whose book picks
// an entry of books, whose first and last pick sheets. Everything is found by position, so each
// record must add its entry, even one that nothing can be read from.
struct xls_workbook
{
    std::vector<std::string> sheet_names; // in BOUNDSHEET order
    struct supporting
    {
        // Set when the entry stands for this workbook itself; the sheets are then those in
        // sheet_names and the list below stays empty.
        bool self = false;
        std::vector<std::string> sheets; // another workbook's sheets
        int number = 0;                  // another workbook's number from 1
    };
    std::vector<supporting> books;
    struct xti
    {
        std::uint16_t book = 0, first = 0, last = 0;
    };
    std::vector<xti> externs;
};

// The sheet part of a 3-D reference ("Blad1!", "'Mijn blad'!", "[1]Blad1!"), and the
// sheet whose cell gives the value (empty when none: another workbook, a lost sheet).
struct sheet_part
{
    std::string text;
    std::string own_sheet;
    bool lost = false;
};

// Follows ixti through externs and books to the sheet names. An index outside its table gives a
// lost sheet rather than an exception, so one bad reference does not make the whole workbook
// unreadable.
sheet_part sheet_of(const xls_workbook& wb, std::uint16_t ixti)
{
    if (ixti >= wb.externs.size()) return {"#REF!", {}, true};
    const auto& x = wb.externs[ixti];
    if (x.book >= wb.books.size()) return {"#REF!", {}, true};
    const auto& book = wb.books[x.book];
    // These two markers have to be handled before first and last are used as indexes: 0xFFFF is a
    // sheet that no longer exists, 0xFFFE a reference to the workbook without a sheet.
    if (x.first == 0xFFFF || x.last == 0xFFFF) return {"#REF!", {}, true};
    if (x.first == 0xFFFE) return {book.self ? "" : "[" + std::to_string(book.number) + "]", {}};
    const auto& names = book.self ? wb.sheet_names : book.sheets;
    if (x.first >= names.size() || x.last >= names.size()) return {"#REF!", {}, true};
    std::string text = names[x.first];
    if (x.last != x.first) text += ":" + names[x.last];
    if (!book.self) text = "[" + std::to_string(book.number) + "]" + text;
    // Quoting runs over the finished text, so a span or a book number brings quotes: "Blad1:Blad3"
    // becomes "'Blad1:Blad3'!". A span has no single sheet to take a value from, so own_sheet
    // stays empty for it, as it does for another workbook.
    return {sheet_in_reference(text) + "!", book.self && x.first == x.last ? names[x.first] : ""};
}

// A name's formula as reference text, and its first referred cell when the formula is
// references only.
struct formula_text
{
    std::string reference;
    std::optional<cell_place> first;
};

// The formula is stored in postfix order, so operands are pushed as text and an operator joins the
// top two. The tokens for Blad1!$A$1, Blad1!$B$2 and union leave the one string
// "Blad1!$A$1,Blad1!$B$2". A token that is not known ends the work, since its length is not known
// either.
formula_text render(const xls_workbook& wb, const bytes& f)
{
    std::vector<std::string> stack;
    std::optional<cell_place> first;
    // references_only drops at the first constant or calculating operator, broken rises at the
    // first lost reference; either one withholds the cell, so no value is looked up.
    bool references_only = true, broken = false;
    const auto binary = [&](const char* op) {
        if (stack.size() < 2) throw unreadable{};
        std::string right = std::move(stack.back());
        stack.pop_back();
        // The top of the stack is the right operand, because it was pushed last; the left one
        // below it is extended in place.
        stack.back() += op + right;
    };
    std::size_t at = 0;
    while (at < f.size) {
        const std::uint8_t ptg = f.u8(at++);
        // Operand tokens come in three classes that differ only in the bits above 0x1F. Folding
        // them to one gives 0x3A for 0x3A, 0x5A and 0x7A alike; tokens below 0x20 have no class
        // and stay as they are.
        const std::uint8_t base = ptg >= 0x20 ? std::uint8_t(0x20 | (ptg & 0x1F)) : ptg;
        static const char* const operators[] = {"+", "-",  "*", "/",  "^", "&",
                                                "<", "<=", "=", ">=", ">", "<>"};
        if (base >= 0x03 && base <= 0x0E) {
            binary(operators[base - 0x03]);
            references_only = false;
        } else if (base == 0x0F || base == 0x10 || base == 0x11) { // intersection, union, range
            binary(base == 0x0F ? " " : base == 0x10 ? "," : ":");
            // Only a union still leaves a plain list of references whose first cell can be named;
            // an intersection or a range has to be worked out first.
            references_only = references_only && base == 0x10;
        } else if (base == 0x15) { // parentheses
            if (stack.empty()) throw unreadable{};
            stack.back() = "(" + stack.back() + ")";
        } else if (base == 0x17) { // text
            stack.push_back("\"" + counted_string(f, at, 1) + "\"");
            references_only = false;
        } else if (base == 0x1C) { // error
            const std::uint8_t code = f.u8(at++);
            stack.push_back(error_text(code));
            broken = broken || code == 0x17;
            references_only = false;
        } else if (base == 0x1D) {
            stack.push_back(f.u8(at++) ? "TRUE" : "FALSE");
            references_only = false;
        } else if (base == 0x1E) {
            stack.push_back(std::to_string(f.u16(at)));
            at += 2;
            references_only = false;
        } else if (base == 0x1F) {
            double v = 0;
            // memcpy reads straight from the buffer, so the eight bytes must be checked here.
            if (at + 8 > f.size) throw unreadable{};
            std::memcpy(&v, f.data + at, 8);
            at += 8;
            char text[32];
            std::snprintf(text, sizeof text, "%.15g", v);
            stack.push_back(text);
            references_only = false;
        } else if (base == 0x26 || base == 0x27 || base == 0x28) { // sub-expression heads
            // Only the head is skipped; the tokens of the sub-expression follow it and are handled
            // by the next rounds of the loop.
            at += 6;
        } else if (base == 0x29) {
            at += 2;
        } else if (base == 0x3A || base == 0x3B) { // 3-D cell and area
            const sheet_part s = sheet_of(wb, f.u16(at));
            std::string cells;
            cell_place top;
            if (base == 0x3A) {
                cells = cell_text(f.u16(at + 2), f.u16(at + 4));
                top = {s.own_sheet, f.u16(at + 2), f.u16(at + 4) & 0x3FFF};
                at += 6;
            } else {
                // An area stores both rows before both columns: first row at 2, last row at 4,
                // first column at 6, last column at 8.
                cells = cell_text(f.u16(at + 2), f.u16(at + 6)) + ":" +
                        cell_text(f.u16(at + 4), f.u16(at + 8));
                top = {s.own_sheet, f.u16(at + 2), f.u16(at + 6) & 0x3FFF};
                at += 10;
            }
            broken = broken || s.lost;
            stack.push_back(s.lost ? "#REF!" : s.text + cells);
            // Keeps the first reference that has a sheet of its own in this workbook. An empty
            // sheet name must not get through, because read_sheet takes it to mean the first
            // worksheet.
            if (!first && !s.own_sheet.empty()) first = top;
        } else if (base == 0x3C || base == 0x3D) { // 3-D references that were lost
            const sheet_part s = sheet_of(wb, f.u16(at));
            at += base == 0x3C ? 6 : 10;
            stack.push_back(s.lost ? "#REF!" : s.text + "#REF!");
            broken = true;
        } else if (base == 0x2A || base == 0x2B) { // lost references on the name's sheet
            at += base == 0x2A ? 4 : 8;
            stack.push_back("#REF!");
            broken = true;
        } else {
            // A function or another token this reader does not write out.
            return {broken ? "#REF!" : "", std::nullopt};
        }
    }
    // A complete formula leaves exactly one text. An empty formula leaves none and gives an empty
    // reference.
    if (stack.size() != 1) return {broken ? "#REF!" : "", std::nullopt};
    return {stack.front(), references_only && !broken ? first : std::nullopt};
}

workbook_names read_xls(const fs::path& file)
{
    const std::vector<std::uint8_t> stream = detail::workbook_stream(file);
    // Excel 95's names are formulas of another form: not read.
    const detail::workbook_records wb_records = detail::globals(stream);
    if (wb_records.version != detail::biff_version::biff8) throw unreadable{};
    const std::vector<record>& records = wb_records.records;
    xls_workbook wb;
    workbook_names out;
    struct pending
    {
        std::string name;
        std::vector<std::uint8_t> formula;
    };
    std::vector<pending> names;
    int external_books = 0;
    for (const record& r : records) {
        const bytes b = r.view();
        if (r.type == detail::biff::boundsheet) {
            // The first four bytes are the position of the sheet's substream, then come a state
            // byte and a type byte, then the name. Sheets of every type are added, because the
            // externs count them all.
            std::size_t at = 4;
            const std::uint8_t state = b.u8(at) & 0x03;
            at += 2;
            const std::string name = counted_string(b, at, 1);
            wb.sheet_names.push_back(name);
            out.sheets.push_back({name, state == 0});
        } else if (r.type == detail::biff::supbook) {
            xls_workbook::supporting book;
            const std::uint16_t count = b.u16(0), length = b.u16(2);
            // In place of a name length, 0x0401 marks this workbook and 0x3A01 a book without a
            // sheet list. Any other value is the length of the book's name, which is read only to
            // get past it to the sheet names.
            if (length == 0x0401) {
                book.self = true;
            } else if (length != 0x3A01) {
                std::size_t at = 2;
                counted_string(b, at, 2);
                for (std::uint16_t i = 0; i < count; ++i)
                    book.sheets.push_back(counted_string(b, at, 2));
                // Only real other workbooks are counted, so this number differs from the position
                // in books.
                book.number = ++external_books;
            }
            wb.books.push_back(std::move(book));
        } else if (r.type == detail::biff::externsheet) {
            const std::uint16_t count = b.u16(0);
            for (std::uint16_t i = 0; i < count; ++i)
                wb.externs.push_back({b.u16(2 + i * 6u), b.u16(4 + i * 6u), b.u16(6 + i * 6u)});
        } else if (r.type == detail::biff::name) {
            const std::uint16_t flags = b.u16(0);
            const std::size_t length = b.u8(3), formula_size = b.u16(4);
            std::size_t at = 14;
            const bool high = b.u8(at++) & 1;
            std::string name;
            // A built-in name stores a code in place of its first character.
            if (flags & 0x0020) {
                const std::uint8_t code = high ? std::uint8_t(b.u16(at)) : b.u8(at);
                at += high ? 2 : 1;
                const char* builtin = builtin_name(code);
                name = "_xlnm." + std::string(builtin ? builtin : std::to_string(code));
                // Skips what is left of the name, so that at stands at the formula whatever length
                // the record gives.
                if (length > 1) at += (length - 1) * (high ? 2 : 1);
            } else {
                name = chars(b, at, length, high);
            }
            // The formula is copied by pointer below, so its end is checked against the record
            // first.
            if (at + formula_size > b.size) throw unreadable{};
            names.push_back({std::move(name),
                             std::vector<std::uint8_t>(b.data + at, b.data + at + formula_size)});
        }
    }
    // Formulas are rendered only after all records are read, so the order of names, sheets and
    // reference tables in the stream does not matter.
    sheet_cache cells(file);
    for (const pending& p : names) {
        const formula_text f = render(wb, {p.formula.data(), p.formula.size()});
        workbook_name n{p.name, f.reference, {}, false};
        if (f.first) cells.fill(n, *f.first);
        out.names.push_back(std::move(n));
    }
    return out;
}

} // namespace

std::optional<workbook_names> read_workbook_names(const fs::path& workbook, std::string* error)
{
    try {
        // The content decides, not the extension. An .xlsb is a zip too and gets this far, but it
        // has no xl/workbook.xml, so listed_sheets throws and the message below follows.
        if (starts_with_bytes(workbook, "PK\x03\x04", 4)) return read_xlsx(workbook);
        if (starts_with_bytes(workbook, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
            return read_xls(workbook);
    } catch (const unreadable&) {
    } catch (const xml::parse_error&) {
    }
    // Reached by a file with neither signature and by both handlers above; other exceptions pass
    // on to the caller.
    if (error) *error = unreadable_workbook;
    return std::nullopt;
}

// The pointer leads into workbook.names and holds only as long as that vector is unchanged. When
// names are equal but for case, the first one is returned.
const workbook_name* find_name(const workbook_names& workbook, std::string_view name)
{
    const auto same = [&](const std::string& n) {
        return n.size() == name.size() &&
               std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                   // Compares byte by byte, so in the "C" locale only the letters A to Z match
                   // regardless of case. The cast is needed because tolower is undefined for a
                   // negative char.
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (const workbook_name& n : workbook.names)
        if (same(n.name)) return &n;
    return nullptr;
}

} // namespace office
