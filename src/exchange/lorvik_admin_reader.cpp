/*
 * Turns the lines of a delimited file into rows of two tables: the window's document table `t` and
 * its administration table `a`. The separator found in the first line splits every line, and
 * `sections` groups the split lines by section number for `implorvik`. That function takes general
 * data from 01, items from 02 and weeks from 03, in this order, because the weeks and the rounding
 * item look things up in the `items` map. The header row of `a` is appended early but gets its
 * remark near the end, since the items add to that text on the way.
 */
#include "exchange/lorvik_admin_reader.h"

#include "exchange/estimate_frame.h"
#include "exchange/imported_estimate.h"
#include "exchange/kpd_read.h"

#include "app/procedures/questions.h"
#include "document/document_host.h"
#include "document/locals.h"
#include "document/settings_rows.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/dbf_format.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace tarnok::kpd {

namespace {

// Also the mark by which `implorvik` recognises a rounding item: an item 918870 whose text does
// not begin with exactly this is left alone.
const char* const rounding_text = "Afronding eenmalige kosten    f .......,..";
const char* const import_remark = "Deze administratie is geimporteerd (van Lorvik)";

// Takes a decimal comma as well as a point: "12,50" becomes "12.50" and so 12.5.
double number_of(std::string s)
{
    std::replace(s.begin(), s.end(), ',', '.');
    return text::val(text::alltrim(s));
}

bool is_yes(const std::string& s)
{
    return text::lower(text::alltrim(s)) == "yes";
}

// The mark is a capital M at the end: "12345M" is a variation, "12345m" is not. Callers cut the
// contract field to 14 characters first, so an M beyond that is not seen.
bool variation(const std::string& contract)
{
    const std::string c = text::alltrim(contract);
    return !c.empty() && c.back() == 'M';
}

// The lines of each section ("01", "02", "03", ...), header lines left out; lines before
// the first header belong to "01".
std::map<std::string, std::vector<std::vector<std::string>>>
sections(const std::vector<std::string>& lines)
{
    std::map<std::string, std::vector<std::vector<std::string>>> out;
    if (lines.empty()) return out;
    // Decided once, from the first line, and used for the whole file.
    const char sep = lorvik_separator(lines.front());
    std::string current = "01";
    for (const std::string& line : lines) {
        std::vector<std::string> f = lorvik_fields(line, sep);
        const std::string first = text::alltrim(f.empty() ? "" : f[0]);
        // A header begins with two digits and has nothing in its second field. "02;" opens section
        // 02, while "123456;Text" stays a data line because its second field is filled. The size
        // test comes first and guards the two index accesses.
        const bool header = first.size() >= 2 &&
                            std::isdigit(static_cast<unsigned char>(first[0])) &&
                            std::isdigit(static_cast<unsigned char>(first[1])) &&
                            (f.size() < 2 || text::alltrim(f[1]).empty());
        if (header) {
            current = first.substr(0, 2);
            continue;
        }
        // A blank line would otherwise become a row with one empty field, and in section 02 that
        // row would make an item.
        if (text::alltrim(line).empty()) continue;
        out[current].push_back(std::move(f));
    }
    return out;
}

// Field `n` (from 1) cut to `width`; empty when the line is short.
std::string field(const std::vector<std::string>& f, std::size_t n, long width = 0)
{
    if (n == 0 || n > f.size()) return {};
    // Width 0 returns the field uncut.
    return width > 0 ? text::left(f[n - 1], width) : f[n - 1];
}

// Reads and rewrites the date, so the settings get one notation; an empty date gives empty text.
std::string date_text(const std::string& dmy)
{
    const text::date d = text::date::from_dmy(text::alltrim(dmy));
    return d.empty() ? std::string() : d.dmy();
}

// Counts blocks of seven days from 1 January, not calendar weeks: "202403" gives 1 January 2024
// plus 14 days, so 15 January. Weeks 0 and 1 both give 1 January. An empty result means that the
// year made no date, and the caller then stores none.
text::date week_date(const std::string& yearweek)
{
    const std::string yw = text::alltrim(yearweek);
    const int year = static_cast<int>(text::val(text::left(yw, 4)));
    const int week = static_cast<int>(text::val(text::right(yw, 2)));
    const text::date first = text::date::from_ymd(year, 1, 1);
    if (first.empty()) return {};
    return first + 7L * std::max(week - 1, 0);
}

struct item_info
{
    std::string unit;
    double amount = 0;
    long recno = 0;
};

} // namespace

// A doubled quote flips the flag twice and so changes nothing. In "a,""b""";c the comma is inside
// quotes and the answer is the semicolon. Without a separator the answer is a tab.
char lorvik_separator(const std::string& first_line)
{
    bool quoted = false;
    for (char ch : first_line) {
        if (ch == '"')
            quoted = !quoted;
        else if (!quoted && (ch == '\t' || ch == ';' || ch == ','))
            return ch;
    }
    return '\t';
}

std::vector<std::string> lorvik_fields(const std::string& line, char separator)
{
    // Starts with one empty field, so the result is never empty and `out.back()` is valid from the
    // first character; "a;" gives two fields, the second empty.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted) {
            // Inside quotes separators are plain text. The `++i` steps over the second quote of a
            // pair, which would otherwise be read as the closing one. A quote that is never closed
            // runs to the end of the line.
            if (ch != '"')
                out.back() += ch;
            else if (i + 1 < line.size() && line[i + 1] == '"')
                out.back() += line[++i];
            else
                quoted = false;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == separator) {
            out.emplace_back();
        } else if (ch != '\r' && ch != '\n') {
            out.back() += ch;
        }
    }
    return out;
}

bool implorvik(xbase::session& s, document_host& window, tarnok::locals& l,
               const std::function<void()>& createadmitable, const std::string& file,
               text::date today, bool* isundo)
{
    namespace fs = std::filesystem;
    // Named, so that it lives until the function returns; an unnamed temporary would end on this
    // line.
    const estimates::undo_off no_undo(isundo);
    xbase::table& t = s.select(window.name());
    t.set_order("");
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
            !text::rtrim(t.get("indicatief").as_string()).empty())
            t.remove();
    // Packing renumbers the records, so it has to come before any `recno` is remembered in
    // `items`.
    t.pack();
    l.tarieveninbestek = 2;
    l.s_projekt.clear();
    l.s_tari_aut = true;
    l.fold_mode = "ADMI";
    zetmessage("Ogenblikje, bezig met importeren...");
    t.set_order("zp1");
    // The `put_settings_text` calls name no row themselves, so each group of them follows the
    // `ensure_settings_row` for its key.
    document::ensure_settings_row(t, "0120");
    document::put_settings_text(t, 1, 4, "3 02");
    document::put_settings_text(t, 17, 4, "ADMI");
    document::put_settings_text(t, 21, 10, today.dmy());
    std::error_code ec;
    // With `ec` a failed test does not throw but counts as "not there", and the import goes on.
    if (fs::exists(fs::u8path(window.temporyfilename() + "admi.bwk"), ec)) {
        zetmessage();
        xakkoord("Administratie bestaat al!", "Openen", 16);
        return false;
    }
    const auto lines = estimates::text_lines(file, 100000);
    if (!lines) {
        zetmessage();
        xakkoord(file + "\r" + "Dit bestand kan niet worden gelezen.", "Openen", 48);
        return false;
    }
    // Makes the table that the next line fetches. It stands after both refusals, so a refused
    // import creates no administration table.
    createadmitable();
    xbase::table& a = s.get(window.name() + "admi");
    s.select(window.name());

    xbase::field_def hc = t.field(t.require_field("hoofdcode"));
    if (hc.width < 12) {
        hc.width = 12;
        t.alter_field("hoofdcode", hc);
    }
    // Only `prod_norm` is tested; the two columns are added as a pair.
    if (!t.has_field("prod_norm")) {
        t.add_field(xbase::parse_field_list("prod_norm C(10)").front());
        t.add_field(xbase::parse_field_list("aant_norm N(8,3)").front());
    }
    // Item and general texts go to the column chosen here; the settings rows below write to
    // `tekst` by name.
    const char* const text_field = t.has_field("tekstrtf") ? "tekstrtf" : "tekst";
    // Leaves the new row current, so the puts that follow a call fill in the same row.
    const auto row = [&](const std::string& part, const std::string& key, int line,
                         const std::string& tekst) {
        t.append_blank();
        put_text(t, "bestekdeel", part);
        put_text(t, "indicatief", key);
        put_number(t, "regelnr", line);
        put_text(t, text_field, tekst);
    };
    row("05", "01", 0, "Algemene gegevens.");
    row("05", "01000000", 0, "Algemene gegevens");
    row("05", "01000000", 1, "\r");
    row("05", "01000000", 2, import_remark);

    // Not const: `parts["03"]` makes an empty list for a section the file lacks, and its loop then
    // does nothing. Such additions leave the reference `project` valid, as a `std::map` does not
    // move its elements.
    auto parts = sections(*lines);
    std::string remark = import_remark;
    const auto& project = parts["01"];
    // Stands in when section 01 has no line, so that `field` returns empty text for every number.
    // It must outlive the reference `p`.
    const std::vector<std::string> none;
    const std::vector<std::string>& p = project.empty() ? none : project.front();
    const double contract_sum = number_of(field(p, 13, 7));
    const auto setting = [&](const char* key, int at, int width, const std::string& value) {
        document::ensure_settings_row(t, key);
        document::put_settings_text(t, at, width, value);
    };
    document::ensure_settings_row(t, "03000002");
    put_text(t, "tekst", text::rtrim(field(p, 1, 14)));
    l.besteknummer = text::rtrim(field(p, 1, 14)); // the settings object writes it again
    document::ensure_settings_row(t, "03000001");
    put_text(t, "tekst", text::rtrim(field(p, 2, 30)));
    setting("03020007", 27, 1, "4");
    l.admi_wekenpertermijn = 4;
    setting("03020005", 13, 10, date_text(field(p, 8, 8)));
    document::put_settings_text(t, 23, 10, date_text(field(p, 9, 8)));
    document::put_settings_text(t, 33, 10, date_text(field(p, 10, 8)));
    l.admi_startdatum = text::date::from_dmy(text::alltrim(field(p, 9, 8)));
    if (!text::alltrim(field(p, 11, 19)).empty() || !text::alltrim(field(p, 12, 9)).empty())
        remark += "\r\n" + field(p, 11, 19) + "." + field(p, 12, 9);
    a.append_blank();
    put_number(a, "totaal", contract_sum);
    // Remembered because the weeks append more rows to `a`; the remark is written to this row
    // afterwards.
    const long header = a.recno();
    // The percentage counts only when the field before it says yes; 0 means that no risk row is
    // written below.
    const double wage = is_yes(field(p, 20, 3)) ? number_of(field(p, 21)) : 0;
    const double fuel = is_yes(field(p, 22, 3)) ? number_of(field(p, 23)) : 0;

    // Items, by number and variation mark.
    std::map<std::pair<std::string, bool>, item_info> items;
    for (const auto& f : parts["02"]) {
        const bool var = variation(field(f, 1, 14));
        const std::string number = text::alltrim(field(f, 2, 6));
        double quantity = number_of(field(f, 5, 15));
        const double price = number_of(field(f, 7, 12));
        // Taken before `quantity` can be set to 0 below, so a money item keeps its amount.
        const double amount = quantity * price;
        std::string unit = text::alltrim(field(f, 4, 4));
        std::string code = is_yes(field(f, 6, 3)) ? "V" : "N";
        const std::string u = text::upper(unit);
        const bool full = text::len(number) == 6;
        // The order of the tests decides. AR and KE are settled first; then a six-character number
        // becomes "gld" if its unit holds GL or _P_O or the number starts with 9. So 912340 with
        // unit UU becomes "gld", not "uur".
        if (u == "AR")
            unit = "are";
        else if (u == "KE")
            unit = "keer";
        else if ((u.find("GL") != std::string::npos || u.find("_P_O") != std::string::npos ||
                  number.rfind('9', 0) == 0) &&
                 full) {
            unit = "gld";
            // Among these money items the 95 numbers are always "V" and the others always "N"; an
            // "N" that replaces a "V" is noted in the remark.
            if (number.rfind("95", 0) == 0)
                code = "V";
            else {
                if (code == "V") remark += "\r\nPostnr: " + number + " was verrekenbaar";
                code = "N";
            }
        } else if (u == "UU")
            unit = "uur";
        else if (u == "TO")
            unit = "ton";
        else if (u == "DA")
            unit = "dag";
        // Tests the resulting unit, so a file unit GLD with a short number is caught too. With
        // quantity 2 and price 2500 the amount stays 5000, the quantity becomes 0 and the remark
        // records the price 2500,00.
        if (text::upper(unit).find("GLD") != std::string::npos && number.rfind("95", 0) != 0) {
            quantity = 0;
            if (text::round(price, 2) != 1.0)
                remark += "\r\nPostnr: " + number +
                          " eenheidsprijs was niet gelijk aan 1.00, eh.prijs was " +
                          text::strtran(text::alltrim(text::str(price, 15, 2)), ".", ",");
        }
        // A variation with a short number gets no rows and no entry in `items`, so its weeks find
        // no item.
        if (var && !full) continue;
        // Always pads to eight places: "1234" becomes "1234", two blanks and "00".
        const std::string key = text::padr(number, 6) + "00";
        for (int line = 0; line < 2; ++line) {
            row("23", key, line, field(f, 3, 50));
            put_text(t, "versie_rb", var ? "*" : "");
            put_text(t, "hoofdcode", full ? "100099" : "000000");
            put_text(t, "defi_inh", "00");
            put_number(t, "hoeveelhd", quantity);
            put_text(t, "eenheid", unit);
            put_text(t, "code_hvh", code);
            if (line == 0) {
                put_number(t, "calcbedrag", amount);
                items[{number, var}] = {unit, amount, t.recno()};
            }
        }
    }

    // Weeks.
    std::map<std::pair<std::string, bool>, long> totals;
    for (const auto& f : parts["03"]) {
        const bool var = variation(field(f, 1, 14));
        const std::string number = text::alltrim(field(f, 4, 6));
        double quantity = number_of(field(f, 5, 12));
        const auto item = items.find({number, var});
        // For a money item a quantity from -1 to 1 is a share of its amount: 0.25 of 8000 becomes
        // 2000. Anything outside that range, such as 1500, is taken as the money itself.
        if (quantity >= -1 && quantity <= 1 && item != items.end() &&
            text::upper(item->second.unit).find("GLD") != std::string::npos)
            quantity = item->second.amount * quantity;
        a.append_blank();
        const text::date d = week_date(field(f, 2, 6));
        if (!d.empty()) a.set("datum", xbase::value(d));
        put_text(a, "post", number);
        put_text(a, "wijziging", var ? "*" : "");
        put_number(a, "hoeveelhd", quantity);
        put_text(a, "jaarweek", text::alltrim(field(f, 2, 6)));
        put_number(a, "weekvolgnr", number_of(field(f, 16, 4)));
        const auto total = totals.find({number, var});
        // `a` holds one row per week line and one total row per number and mark. Going to the
        // total leaves the week row, so all week fields must have been written by now.
        if (total != totals.end()) {
            a.go(total->second);
            put_number(a, "totaal", a.get("totaal").as_number() + quantity);
        } else {
            a.append_blank();
            put_text(a, "post", number);
            put_text(a, "wijziging", var ? "*" : "");
            put_number(a, "totaal", quantity);
            totals[{number, var}] = a.recno();
        }
    }

    // The rounding item when the main items do not add up to the contract sum.
    double sum = 0;
    // Adds up items that are no variation and have six characters ending in 0, except 919990:
    // 123450 counts, 123451 does not.
    for (const auto& [key, info] : items)
        if (!key.second && text::len(key.first) == 6 && key.first[5] == '0' &&
            key.first != "919990")
            sum += info.amount;
    // Compared in cents, so that small floating-point differences make no rounding item.
    if (text::round(sum, 2) != text::round(contract_sum, 2)) {
        const auto used = items.find({"918870", false});
        bool write = true;
        if (used != items.end()) {
            t.go(used->second.recno);
            // A prefix test. With another text in place the user gets a message, the amount stays
            // as it is and the import still finishes with true.
            if (text::alltrim(t.get(text_field).as_string()).rfind(rounding_text, 0) != 0) {
                xakkoord(std::string("Bestekspost '918870' voor afrondingsbedragen is reeds in "
                                     "gebruik\r") +
                             "Corrigeer het eindbedrag in het bestek...",
                         "Openen", 16);
                write = false;
            }
        } else {
            for (int line = 0; line < 2; ++line) {
                row("23", "91887000", line, rounding_text);
                put_text(t, "hoofdcode", "000000");
                put_text(t, "defi_inh", "00");
                if (line == 0) items[{"918870", false}] = {"", 0, t.recno()};
            }
            t.go(items[{"918870", false}].recno);
        }
        if (write) put_number(t, "calcbedrag", text::round(contract_sum - sum, 2));
    }

    a.go(header);
    put_text(a, "opmerking", remark);
    a.set("gereed", xbase::value(true));
    // Each percentage is stored with its share of the contract sum: 1.5 of 200000 gives 3000.00.
    // Both are stored as text.
    for (const auto& [post, perc] :
         {std::pair<const char*, double>{"ris_00", wage}, {"ris_02", fuel}}) {
        if (perc == 0) continue;
        a.append_blank();
        put_text(a, "post", post);
        put_text(a, "afspraken", text::str(perc, 15, 2));
        put_text(a, "bouwstof", text::str(text::round(contract_sum / 100 * perc, 2), 15, 2));
    }
    s.select(window.name());
    t.set_order("zp1");
    l.save();
    zetmessage();
    return true;
}

} // namespace tarnok::kpd
