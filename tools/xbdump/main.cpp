// xbdump: prints what a table file holds, for people and tests that inspect data
// folders: header facts, fields, one line per record (deleted ones marked), and the
// tags given on the command line, optionally listing the records in a tag's order.
//
//   xbdump [--tag name=key[;filter]]... [--order name] [--no-records] file

#include "platform/xbase/dbf_format.h"
#include "platform/xbase/error.h"
#include "platform/xbase/table.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Pads to at least two digits, so 3 gives "0x03". The eight bytes hold the prefix, up to five
// digits and the terminator; snprintf would cut anything longer.
std::string hex(unsigned v)
{
    char b[8];
    std::snprintf(b, sizeof b, "0x%02X", v);
    return b;
}

// Only a label for the printout: an unlisted version gives "unknown" and the dump goes on, with
// the hex value printed beside it.
std::string variant_name(unsigned version)
{
    switch (version) {
    case 0x03:
        return "FoxBASE+/dBASE III";
    case 0x83:
        return "dBASE III with memo";
    case 0xF5:
        return "FoxPro 2.x with memo";
    case 0x30:
        return "Visual FoxPro";
    case 0x31:
        return "Visual FoxPro with autoincrement";
    case 0x32:
        return "Visual FoxPro with varchar";
    default:
        return "unknown";
    }
}

// A value on one line: line ends and tabs shown as escapes.
std::string shown(const xbase::table& t, int f)
{
    // Null is tested before the value is fetched, so a null field prints as .NULL. and can't be
    // confused with a blank one, which prints as nothing.
    if (t.is_null(f)) return ".NULL.";
    const auto& def = t.field(f);
    const xbase::value v = t.get(f);
    std::string s;
    switch (v.kind()) {
    case xbase::value_kind::character:
        s = v.as_string();
        break;
    case xbase::value_kind::logical:
        s = v.as_logical() ? "T" : "F";
        break;
    case xbase::value_kind::date:
        s = v.as_date().dtos();
        break;
    case xbase::value_kind::datetime:
        s = v.as_datetime().ttos();
        break;
    default:
        s = std::string(t.raw(f));
        break; // numbers as stored
    }
    // For these types the raw bytes taken in the default case are binary, not digits, so the text
    // is replaced by the decoded number. With 15 significant digits a double of 0.1 prints as 0.1,
    // without binary rounding noise.
    if (def.type == xbase::field_type::integer || def.type == xbase::field_type::currency ||
        def.type == xbase::field_type::double_) {
        char b[40];
        std::snprintf(b, sizeof b, "%.15g", v.as_number());
        s = b;
    }
    // Trailing padding goes for every type, but leading spaces stay in character fields, where
    // they are data. A numeric "  12.50" becomes "12.50", while a character " ab  " becomes " ab".
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    while (!s.empty() && s.front() == ' ' && def.type != xbase::field_type::character)
        s.erase(0, 1);
    std::string out;
    for (char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// Returns the exit status as well as printing, so main can leave with "return usage()". Status 2
// means a bad command line, 1 an xbase error, 0 success.
int usage()
{
    std::cerr << "usage: xbdump [--tag name=key[;filter]]... [--order name] [--no-records] file\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<xbase::tag_def> tags;
    std::string order, path;
    bool records = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // When --tag or --order is the last argument, its test fails for want of a value and the
        // argument falls through to the usage branch.
        if (a == "--tag" && i + 1 < argc) {
            std::string d = argv[++i];
            // Splits at the first '=', so the key and filter may contain more of them: "A=B=C;D"
            // gives name A, key "B=C" and filter D.
            auto eq = d.find('=');
            if (eq == std::string::npos) return usage();
            xbase::tag_def t;
            t.name = d.substr(0, eq);
            t.key = d.substr(eq + 1);
            if (auto semi = t.key.find(';'); semi != std::string::npos) {
                // The filter must be copied out before the key is shortened, since it is still
                // part of the key string here.
                t.filter = t.key.substr(semi + 1);
                t.key.resize(semi);
            }
            tags.push_back(t);
        } else if (a == "--order" && i + 1 < argc) {
            order = argv[++i];
        } else if (a == "--no-records") {
            // The file name may stand before or after the options, but a second one is refused
            // because path is already set.
            records = false;
        } else if (!a.empty() && a[0] != '-' && path.empty()) {
            path = a;
        } else {
            return usage();
        }
    }
    if (path.empty()) return usage();
    try {
        // The header is read and printed before the table is opened, so these facts still appear
        // when opening throws.
        const auto h = xbase::read_header(path);
        std::cout << "file: " << path << "\n"
                  << "version: " << hex(h.version) << " " << variant_name(h.version) << "\n"
                  << "code page: " << hex(h.code_page)
                  << (h.code_page == xbase::code_page_1252 ? " (1252)" : "") << "\n"
                  << "last update: " << h.last_update_year << "-" << h.last_update_month << "-"
                  << h.last_update_day << "\n"
                  << "header length: " << h.header_length << "\n"
                  << "record length: " << h.record_length << "\n"
                  << "record count: " << h.record_count << "\n"
                  << "file size: " << h.file_size << "\n";
        xbase::open_options o;
        o.read_only = true;
        o.tags = tags;
        auto t = xbase::table::open(path, o);
        // Printed only when the opened table's count differs from the one in the header.
        if (t->reccount() != h.record_count)
            std::cout << "readable records: " << t->reccount() << "\n";
        std::cout << "fields:\n";
        for (int f = 0; f < t->field_count(); ++f)
            std::cout << "  " << f + 1 << " " << xbase::to_string(t->field(f)) << "\n";
        if (!tags.empty()) {
            std::cout << "tags:\n";
            for (const auto& d : t->tags())
                std::cout << "  " << d.name << " key " << d.key
                          << (d.filter.empty() ? "" : " for " + d.filter)
                          << (d.unique ? " unique" : "") << (d.descending ? " descending" : "")
                          << "\n";
        }
        if (records) {
            std::cout << "records:\n";
            // Prints whichever record the table is positioned on, so both loops below must move
            // first and then call it.
            auto line = [&] {
                std::cout << "  " << t->recno() << (t->deleted() ? " *" : "  ");
                for (int f = 0; f < t->field_count(); ++f)
                    std::cout << "|" << shown(*t, f);
                std::cout << "|\n";
            };
            if (!order.empty()) {
                // The order is set before go_top, so that the walk starts at the first record in
                // that order. With --no-records this is never reached, and the order name goes
                // unused.
                t->set_order(order);
                for (t->go_top(); !t->eof(); t->skip())
                    line();
            } else {
                // Every record, deleted ones included, as the file holds them.
                for (long n = 1; n <= t->reccount(); ++n) {
                    // Record numbers start at 1 and run up to the opened table's count, not the
                    // header's.
                    t->go(n);
                    line();
                }
            }
        }
    } catch (const xbase::error& e) {
        std::cerr << "xbdump: error " << e.number() << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
