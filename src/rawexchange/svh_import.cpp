/*
 * Reads the fixed-width records of an SVH file into the rows of a working document table. imp_isis
 * checks the version line, selects the table and opens the catalogue, after which svh_reader
 * handles the records in file order. "H" and "B" records set the current item number, and the "C"
 * and "D" records after them go with that item, so the order of the file matters. "D" records
 * become rows of part "23", completed from the catalogue, while "C" records go to the calculation.
 * The settings rows and a rebuild of the index come last.
 */
#include "rawexchange/svh_import.h"

#include "rawexchange/document_rows.h"

#include "app/procedures/catalogue_line.h"
#include "app/datafolder/index_rebuild.h"
#include "app/procedures/progress.h"
#include "app/procedures/questions.h"

#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include "platform/xbase/guard.h"

#include <fstream>

namespace tarnok::raw {

namespace {

using text::left;
using text::padr;
using text::substr;

constexpr long record_width = 100;

// Positions count from 1, and the result is always width characters long, blank-filled where the
// record is shorter, so keys built from it keep their fixed layout.
std::string col(std::string_view line, long from, long width)
{
    return padr(substr(line, from, width), width);
}

// Gives every record exactly 100 characters, counted after the conversion from code page 1252. A
// file that cannot be opened yields no records, which imp_isis then turns down like a wrong
// version line.
std::vector<std::string> read_records(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(padr(left(text::from_cp1252(line), record_width), record_width));
    }
    return lines;
}

class svh_reader
{
public:
    svh_reader(exchange_context& ctx, xbase::table& doc, calc_interface& calc)
        : ctx_(ctx), doc_(doc), calc_(calc)
    {
    }
    void read(const std::vector<std::string>& records, bool& calculated);
    void finish();

private:
    void group_heading(const std::string& r);
    void element(const std::string& r, bool& calculated);
    void line(const std::string& r);
    bool item_exists(const std::string& item6);
    std::optional<long> first_row_beginning(const std::string& prefix);

    exchange_context& ctx_;
    xbase::table& doc_;
    calc_interface& calc_;
    std::string current_; // six or eight characters; empty before the first H or B
};

// Seeks on the start of the key in part "23". It leaves order "zp1" active and moves the record
// pointer: on success the table stands on the row found, which group_heading relies on.
std::optional<long> svh_reader::first_row_beginning(const std::string& prefix)
{
    doc_.set_order("zp1");
    if (!doc_.seek(xbase::value("23" + prefix))) return std::nullopt;
    return doc_.recno();
}

bool svh_reader::item_exists(const std::string& item6)
{
    return first_row_beginning(item6).has_value();
}

void svh_reader::group_heading(const std::string& r)
{
    const std::string g = text::rtrim(col(r, 3, 4));
    if (!first_row_beginning(g)) {
        for (int line : {0, 1}) {
            doc_.append_blank();
            doc_.set("bestekdeel", xbase::value("23"));
            doc_.set("indicatief", xbase::value(col(r, 3, 4) + "  00"));
            doc_.set("regelnr", xbase::value(line));
            doc_.set("aard_regel", xbase::value("9"));
            doc_.set("tekst", xbase::value(text::rtrim(col(r, 9, 50))));
            doc_.set("hoofdcode", xbase::value("000000"));
            doc_.set("defi_inh", xbase::value("00"));
        }
        // Lays the group over the front of "00001000": "2113" gives "21131000", so lines that
        // follow belong to item 211310.
        current_ = text::stuff("00001000", 1, static_cast<long>(text::len(g)), g);
        return;
    }
    // Reads the row that the search at the top of this method left current. Zeros replace the
    // blanks of a short group: "21  " becomes "2100", under which its items are then sought.
    const std::string k = padr(text::rtrim(left(doc_.get("indicatief").as_string(), 4)), 4, U'0');
    std::string last;
    if (first_row_beginning(k)) {
        for (; !doc_.eof(); doc_.skip()) {
            const std::string key = doc_.get("indicatief").as_string();
            if (text::rtrim(doc_.get("bestekdeel").as_string()) != "23" || left(key, 4) != k)
                break;
            // The rows come in key order, so after the loop this holds the highest item: with
            // 210030 the first candidate is 210040. When k has no rows at all, "2100" starts at
            // 210010.
            last = left(key, 6);
        }
    }
    // A group without rows of its own yet starts at its first item.
    long number = last.empty() ? static_cast<long>(text::val(k + "10"))
                               : static_cast<long>(text::val(last)) + 10;
    // Zeros in front keep six digits, so the number lines up with the keys that item_exists seeks.
    std::string item = text::padl(std::to_string(number), 6, U'0');
    if (item_exists(item)) {
        zetmessage("Geen vrij bestekspostnummer gevonden, zoeken naar een vrij nummer...");
        while (item_exists(item)) {
            number += 10;
            item = text::padl(std::to_string(number), 6, U'0');
        }
    }
    // The two zeros are placeholders; line replaces them with the position from its own record.
    current_ = item + "00";
}

void svh_reader::element(const std::string& r, bool& calculated)
{
    // After an "H" the current number is eight characters; the engine takes the item.
    calc_.addfromelement(0, "01", text::alltrim(col(r, 14, 10)), left(current_, 6), -99, "");
    // Set here and nowhere cleared, so the caller's own starting value remains when the file holds
    // no "C" record for an item.
    calculated = true;
}

void svh_reader::line(const std::string& r)
{
    doc_.append_blank();
    // Remembered because the catalogue lookup and the step to the previous row can leave the table
    // elsewhere; each is followed by a go back to this row.
    const long new_row = doc_.recno();
    std::string key = padr(current_, 8);
    // Positions 7 and 8 come from the record: current item "211310" with "01" makes "21131001",
    // and the zeros left by a heading are overwritten.
    key = text::stuff(key, 7, 2, col(r, 9, 2));
    const std::string hoofdcode = col(r, 3, 6);
    const std::string defi_inh = col(r, 11, 2);
    const double regelnr = text::val(col(r, 13, 2));
    const double quantity = text::val(col(r, 21, 14));
    std::string tekst = text::rtrim(col(r, 36, 50));
    doc_.set("bestekdeel", xbase::value("23"));
    doc_.set("indicatief", xbase::value(key));
    doc_.set("hoofdcode", xbase::value(hoofdcode));
    doc_.set("defi_inh", xbase::value(defi_inh));
    doc_.set("regelnr", xbase::value(regelnr));
    doc_.set("eenheid", xbase::value(text::rtrim(col(r, 16, 3))));
    doc_.set("hoeveelhd", xbase::value(quantity));

    std::string catalogue_text, code_aanw, muteer;
    if (!getcatalogusregel(ctx_.session, hoofdcode, substr(key, 7, 2), defi_inh, regelnr,
                           catalogue_text, code_aanw, muteer)) {
        // When the lookup fails the row is still kept, with empty catalogue fields and the text as
        // the file gives it.
        catalogue_text.clear();
        code_aanw.clear();
        muteer.clear();
    }
    ctx_.session.select(doc_.alias());
    doc_.go(new_row);
    // The fill-in fields of the catalogue line stand marked around the file's values.
    if (catalogue_text.find('{') != std::string::npos) {
        const long n = static_cast<long>(text::len(catalogue_text));
        // Copies each brace to the same position in the row's text. Catalogue "D {  } mm" over "D
        // 20  mm" gives "D {20} mm". A brace at position 1 is put in front instead, and a text
        // that is too short is padded up to the brace.
        for (long p = 1; p <= n; ++p) {
            const std::string c = substr(catalogue_text, p, 1);
            if (c != "{" && c != "}") continue;
            if (p == 1)
                tekst = c + tekst;
            else if (static_cast<long>(text::len(tekst)) < p)
                tekst = padr(tekst, p - 1) + c;
            else
                tekst = text::stuff(tekst, p, 1, c);
        }
    }
    doc_.set("tekst", xbase::value(text::rtrim(tekst)));
    doc_.set("code_aanw", xbase::value(code_aanw));
    doc_.set("aard_regel", xbase::value(muteer));

    std::string code;
    if (text::val(defi_inh) == 0 && regelnr == 0) {
        code.clear();
    } else if (text::val(defi_inh) == 0 && regelnr == 1) {
        code = text::rtrim(col(r, 87, 1));
        if (code.empty()) code = ctx_.defaultcode_aanw;
        // An item whose sixth digit is not 0, such as 211311, ignores both the file's code and the
        // default: it gets "I" with a quantity and nothing without one.
        if (substr(key, 6, 1) != "0") code = quantity == 0 ? "" : "I";
        doc_.set("code_hvh", xbase::value(code));
        // The item's row 0, the row before in the main order, gets the same code.
        doc_.set_order("zp1");
        // Sets the position anew after the change of order, so that the step back is taken from
        // this row's place in the key order.
        doc_.go(new_row);
        doc_.skip(-1);
        if (!doc_.bof()) doc_.set("code_hvh", xbase::value(code));
        doc_.go(new_row);
        return;
    } else {
        // All other lines take their code from column 89, or "L" when that is blank.
        code = text::rtrim(col(r, 89, 1));
        if (code.empty()) code = "L";
    }
    doc_.set("code_hvh", xbase::value(code));
}

void svh_reader::read(const std::vector<std::string>& records, bool& calculated)
{
    doc_.set_order("zp1");
    // Starts at 1 because record 0 is the version line, already checked by imp_isis.
    for (std::size_t i = 1; i < records.size(); ++i) {
        const std::string& r = records[i];
        const char kind = r.empty() ? ' ' : r[0];
        if (i % 100 == 0)
            progress(static_cast<double>(i), static_cast<double>(records.size()),
                     "SVH importeren");
        if (kind == 'H') {
            group_heading(r);
        } else if (kind == 'B') {
            // Six characters here, against eight after an "H"; element and line cut or pad the
            // number to what they need.
            current_ = col(r, 3, 6);
        } else if ((kind == 'C' || kind == 'D') && !current_.empty()) {
            // Records before the first "H" or "B" have no item to go with and are skipped.
            if (kind == 'C')
                element(r, calculated);
            else
                line(r);
        }
    }
}

void svh_reader::finish()
{
    doc_.set_order("zp1");
    // Becomes the record number of the row after the first one of part "23" in key order, or stays
    // 0 when there is none. It is looked up before the settings rows are appended.
    long cursor_row = 0;
    if (doc_.seek(xbase::value("23"))) {
        doc_.skip();
        if (!doc_.eof()) cursor_row = doc_.recno();
    }
    if (!find_setting(doc_, "01", "10")) {
        doc_.append_blank();
        doc_.set("bestekdeel", xbase::value("01"));
        doc_.set("indicatief", xbase::value("10"));
        doc_.set("hoeveelhd", xbase::value(1.0));
        // Stored as text in hoofdcode, right-aligned in six characters: record 12 becomes four
        // blanks and "12".
        doc_.set("hoofdcode", xbase::value(text::padl(std::to_string(cursor_row), 6)));
        doc_.append_blank();
        doc_.set("bestekdeel", xbase::value("01"));
        doc_.set("indicatief", xbase::value("20"));
    }
}

} // namespace

bool imp_isis(exchange_context& ctx, const std::filesystem::path& file,
              const std::filesystem::path& working_copy, calc_interface& calc, bool& llisgecalculeerd)
{
    zetmessage("Ogenblikje, SVH bestand wordt ingelezen...");
    const auto records = read_records(file);
    zetmessage();
    // Tests just the start of the line, so "#versie: 3.1" is accepted as well. The refusal comes
    // before the table is selected, so the document stays unchanged.
    if (records.empty() || text::rtrim(records[0]).rfind("#versie: 3", 0) != 0) {
        xakkoord("Dit SVH-bestand begint niet met \"#versie: 3\" en kan niet worden ingelezen.",
                 "Inlezen SVH-bestand", 64);
        return false;
    }
    xbase::session& s = ctx.session;
    // The file name without its extension doubles as the alias under which the table is selected.
    const std::string alias = working_copy.stem().string();
    xbase::table& doc = s.select(alias);
    {
        // Lives for this block, so the catalogue is at hand for every "D" record and is released
        // before the index is rebuilt.
        catalogue_alias cat(s, catalogue_file(ctx.data_folder, 95));
        if (cat.table()) cat.table()->set_order("cat_d");
        // Makes the document the selected table again after the catalogue was opened.
        s.select(alias);
        svh_reader reader(ctx, doc, calc);
        reader.read(records, llisgecalculeerd);
        reader.finish();
    }
    progress(1, 1);
    zetmessage("Ogenblikje... Bestek wordt gesorteerd...");
    // indexbst gets the session but no table, so the document has to be the selected one at this
    // point.
    s.select(alias);
    indexbst(s, {.data = ctx.data_folder, .current = {}});
    zetmessage();
    return true;
}

} // namespace tarnok::raw
