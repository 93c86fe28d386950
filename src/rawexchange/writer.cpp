/*
 * Turns the rows of the current document table into fixed-width records, for a file or for the
 * clipboard. `exp_rsu` calls `build_rsu_text`, which settles the file kind, filters the rows,
 * breaks rich text into lines and hands the list to an `rsu_writer`; a file result is then
 * converted to cp1252 and written in one go. The writer walks the rows in order and looks at their
 * neighbours, so rows of one key must stand together. It also keeps state between records, which
 * is why each call makes a writer of its own.
 */
#include "rawexchange/writer.h"

#include "rawexchange/document_rows.h"
#include "rawexchange/line_breaking.h"

#include "app/procedures/amounts.h"
#include "app/procedures/progress.h"
#include "app/procedures/questions.h"

#include "platform/files/replace.h"
#include "platform/rtf/reader.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include "platform/xbase/guard.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace tarnok::raw {

namespace {

using text::left;
using text::padl;
using text::padr;
using text::substr;

std::string ch(std::string_view s, long pos)
{
    return substr(s, pos, 1);
}

bool has(std::string_view s, std::string_view needle)
{
    return s.find(needle) != std::string_view::npos;
}

bool is_blank(std::string_view s)
{
    return text::alltrim(s).empty();
}

// CR and LF each become one blank, so the length and all column positions stay as they were;
// "a\r\nb" comes out with two blanks.
std::string one_line(std::string s)
{
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

std::string tabs_as_marks(std::string_view s)
{
    return text::strtran(s, "\t", "~");
}

// The prepared text of a row: line ends as blanks, tabs as marks, one mark in front per
// indentation level while the trimmed text is shorter than the field.
std::string prepared_text(const doc_row& r, long width)
{
    std::string t = tabs_as_marks(one_line(r.tekst));
    // Each mark added counts towards the length, so the loop can stop before the indentation is
    // used up: at width 65, a text of 64 characters with `inspring` 3 gets one mark.
    for (int i = 0; i < r.inspring && static_cast<long>(text::len(text::alltrim(t))) < width; ++i)
        t = "~" + t;
    return t;
}

// The raw row text is searched for the carriage return because the prepared text has already lost
// it. A mark in the prepared text, from a tab or from indentation, ends the paragraph too.
std::string paragraph_end(const doc_row& r, std::string_view prepared)
{
    return has(r.tekst, "\r") || has(prepared, "~") ? "1" : "0";
}

// Letter codes and an empty code become "0", so the column always holds exactly one digit.
std::string layout_digit(std::string_view opmaakcode)
{
    const std::string c = left(opmaakcode, 1);
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9' ? c : "0";
}

// "2000;5000" (thousandths of a centimetre) as ";L020;L050".
std::string tab_stops(std::string_view list)
{
    std::string out;
    std::size_t start = 0;
    const std::string s(list);
    while (start <= s.size()) {
        const auto end = s.find(';', start);
        const std::string item =
            s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Integer division drops the remainder: 2000 gives 20 and is written as 020. Values below
        // 100 give 0 and are left out, as are values from 100000 up, which would not fit the three
        // digits.
        const long mm = static_cast<long>(text::val(item)) / 100;
        if (mm > 0 && mm < 1000) out += ";L" + digits(mm, 3);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Without a catalogue the texts stay empty and `year` stays 0, so every later test for year 2000
// or newer fails and the version and release columns are padded with blanks.
struct catalogue_info
{
    std::string version; // six characters
    std::string release;
    int year = 0;
};

// The version comes from the first record with no order set. The table's order is put back
// afterwards, its record position is not.
catalogue_info version_of(xbase::table* cat)
{
    catalogue_info info;
    if (!cat) return info;
    const std::string order = cat->order();
    cat->set_order("");
    cat->go_top();
    if (!cat->eof()) {
        std::string t;
        cat->get_text(cat->require_field("tekst"), t);
        info.version = left(text::strtran(t, "- ", ""), 6);
        if (cat->has_field("jaarmaand"))
            info.release = text::rtrim(cat->get("jaarmaand").as_string());
    }
    cat->set_order(order);
    // Short and long spellings are brought to one form: "95" and "1995" both give 199510 with
    // release 199811. 2000 and 2002 share version 200009 but keep the release read from the
    // record. The year is taken last, from the first four characters of the settled version.
    const std::string v = info.version;
    if (left(v, 2) == "95" || left(v, 4) == "1995") {
        info.version = "199510";
        info.release = "199811";
    } else if (left(v, 2) == "90" || left(v, 4) == "1990") {
        info.version = "199000";
        info.release = "199000";
    } else if (left(v, 4) == "2000" || left(v, 4) == "2002") {
        info.version = "200009";
    }
    info.year = static_cast<int>(text::val(left(info.version, 4)));
    return info;
}

// The text of one writing call: the state the walk keeps.
class rsu_writer
{
public:
    rsu_writer(exchange_context& ctx, const rsu_write_target& target, const rsu_write_args& args,
               rsu_kind kind, bool amounts, xbase::table& doc, xbase::table* cat)
        : ctx_(ctx), target_(target), args_(args), kind_(kind), amounts_(amounts), doc_(doc),
          cat_(cat), e_(kind == rsu_kind::nsu ? 1 : 0)
    {
        info_ = version_of(cat);
        year_ = args.tnversie == 0 ? 2010 : args.tnversie;
        // A `defi_inh` field three characters wide sends every item group down the free-item path
        // and keeps the rows' own main code there.
        calc_only_ =
            doc.has_field("defi_inh") && doc.field(doc.field_index("defi_inh")).width == 3;
        // The number in the arguments goes before the one in the context. It is cut to four
        // characters and filled with zeros on the left, so "12" becomes "0012".
        crownr_ = padl(
            left(text::alltrim(args.tccrownr.empty() ? ctx.crowlicentienr : args.tccrownr), 4), 4,
            U'0');
        euro_ = text::upper(text::alltrim(target.pcvaluta_short)) == "EUR";
    }

    std::string build(const std::vector<doc_row>& rows);
    bool item_written() const { return item_written_; }

private:
    void line(std::string s) { out_ += s + "\r\n"; }
    void header(const std::vector<doc_row>& rows);
    void header_data(const std::vector<doc_row>& rows, std::size_t i);
    void cover_lines();
    void text_part(const std::vector<doc_row>& rows, std::size_t i);
    void provision(const std::vector<doc_row>& rows, std::size_t i);
    void tender_form(const doc_row& r);
    void calculation_line(const doc_row& r);
    void bid_form_item(const doc_row& r);
    std::size_t item_group(const std::vector<doc_row>& rows, std::size_t i);
    void free_item_row(const doc_row& r, const doc_row* previous);
    void catalogue_item_row(const doc_row& r, const doc_row* previous, const std::string& main,
                            const std::string& mark);
    void blank_fill_in_lines();
    void tab_record(const doc_row& next, std::string_view list);
    // Eight characters, or nine for an NSU, where `e_` is 1. A shorter key comes back short, so
    // callers pad it before it goes into a record.
    std::string key_of(const doc_row& r) const { return left(r.indicatief, 8 + e_); }
    std::string item_text(const doc_row& r) const;
    std::string release_of_catalogue_line(const doc_row& r, const std::string& main) const;
    bool skipped(const doc_row& r) const;

    exchange_context& ctx_;
    const rsu_write_target& target_;
    const rsu_write_args& args_;
    rsu_kind kind_;
    bool amounts_;
    xbase::table& doc_;
    xbase::table* cat_;
    int e_;
    catalogue_info info_;
    int year_ = 2010;
    bool calc_only_ = false;
    std::string crownr_;
    bool euro_ = true;
    std::string out_;
    bool covers_written_ = false;
    bool header_written_ = false;
    bool item_written_ = false;
    bool currency_done_ = false;
    // The open block of a catalogue group.
    struct block
    {
        bool open = false;
        std::string position, content, main, key;
        long last_line = 0;
        // `declared` is the number of lines announced by the row that opened the block, `counted`
        // the number of rows that followed it; the shortfall is written as blank lines when the
        // block closes.
        int declared = 0, counted = 0;
    } block_;
};

// Decides which rows leave no record of their own. A skipped row stays in the list, so its
// neighbours can still read a tab list from it or compare numbers with it.
bool rsu_writer::skipped(const doc_row& r) const
{
    const std::string part = r.bestekdeel;
    const std::string key = r.indicatief;
    const std::string trimmed_key = text::rtrim(key);
    // Padding to eight first makes a short key count as ending in blanks: "100100" becomes "100100
    // " and is skipped.
    if (text::right(padr(key, 8), 2) == "  " || r.versie_rb == "*" || r.opmaakcode == "L")
        return true;
    if (kind_ != rsu_kind::zsu && part == "23" && r.regelnr == 0 &&
        (has(left(key, 8), "  ") || left(r.hoofdcode, 6) == "000000" || is_blank(r.hoofdcode) ||
         left(key, 2) == "96"))
        return true;
    if (part == "01" || part == "02" || part == "03") return true;
    // Of the "20" keys those whose fourth character is 0, 4 or 5 are dropped, so 84 goes and 83
    // stays. 94 and 95 are kept because they belong to the run 93 to 95 that `header_data`
    // completes.
    if (part == "00" && left(key, 2) == "20" && has("045", ch(key, 4)) &&
        !(substr(key, 3, 2) == "94" || substr(key, 3, 2) == "95"))
        return true;
    if (part == "39") return true;
    if (part == "23" && left(key, 2) == "99") return true;
    if (kind_ == rsu_kind::zsu && part == "00" && left(key, 2) != "10") {
        const int nn = static_cast<int>(text::val(substr(key, 3, 2)));
        if (nn < 81 || nn > 86) return true;
    }
    // Texts starting with "@" are held back from a file but kept on the clipboard. Parts 05, 32
    // and 38 and the numbered lines of part 23 are exempt.
    if (!args_.iscopy && left(text::ltrim(r.tekst), 1) == "@" && part != "05" && part != "32" &&
        part != "38" && !(part == "23" && r.regelnr > 0))
        return true;
    return false;
}

// The loop has no increment of its own because an item group consumes several rows at once; every
// other branch must move `i` on itself.
std::string rsu_writer::build(const std::vector<doc_row>& rows)
{
    if (args_.iscopy && !args_.tcfilter.empty()) line("00FILTER  00" + args_.tcfilter);
    const std::string title = kind_name(kind_) + "-bestand maken";
    const std::size_t step = std::max<std::size_t>(1, rows.size() / 100);
    for (std::size_t i = 0; i < rows.size();) {
        if (!args_.iscopy && i % step == 0)
            progress(static_cast<double>(i), static_cast<double>(rows.size()) + 1, title);
        const doc_row& r = rows[i];
        // The document-kind record carries the header, whatever its key's blanks say.
        if (r.bestekdeel == "00" && left(r.indicatief, 2) == "10") {
            // The header is written at the first record with key "10", and later ones are passed
            // over without output. A clipboard copy gets no header at all.
            if (!args_.iscopy && !header_written_) header(rows);
            header_written_ = true;
            ++i;
            continue;
        }
        if (skipped(r)) {
            ++i;
            continue;
        }
        const std::string& part = r.bestekdeel;
        // "CC" rows must not go to `item_group`: it stops in front of such a row and would hand
        // back the same index, so this loop would never end.
        if (part == "23" && kind_ != rsu_kind::zsu && !has(r.indicatief, "CC")) {
            i = item_group(rows, i);
            continue;
        }
        if (part == "00" && left(r.indicatief, 2) == "10") {
            if (!args_.iscopy) header(rows);
        } else if (part == "00") {
            header_data(rows, i);
        } else if (part == "05" || part == "32" || part == "38" || part == "10" || part == "11" ||
                   part == "21" || part == "22") {
            text_part(rows, i);
        } else if (part == "30") {
            provision(rows, i);
        } else if (part == "40") {
            // A ZSU has its cover lines from `header`; the other kinds get them just before their
            // first tender-form record, and the flag keeps them from being repeated.
            if (kind_ != rsu_kind::zsu && !covers_written_) cover_lines();
            tender_form(r);
        } else if (part == "23" && kind_ == rsu_kind::zsu) {
            bid_form_item(r);
        } else if (part == "23") {
            calculation_line(r);
        }
        ++i;
    }
    if (!args_.iscopy) {
        line(std::string("50") + "00000000" + "00" + kind_letter(kind_));
        progress(1, 1);
    } else {
        // The clipboard's leading record is put in front after the walk because its flag tells
        // whether an item group was met, which is known only then.
        out_ = std::string("99") + "0000" + std::string(format_version) + "0" +
               (item_written_ ? "1" : "0") + "00000000\r\n" + out_;
    }
    return out_;
}

void rsu_writer::header(const std::vector<doc_row>& rows)
{
    std::string number;
    if (auto setting = find_setting(doc_, "03", "000002"))
        number = text::strtran(one_line(setting->tekst), "{", "");
    // Without a number in the settings, the tender form is searched for the line that names the
    // document.
    if (is_blank(number)) {
        for (const auto& r : rows) {
            if (r.bestekdeel != "40") continue;
            if (has(r.tekst, "Behoort bij")) {
                // "Behoort bij" fills the first eleven places, so the text is taken from position
                // 13. "Behoort bij: 12" leaves " 12", while "Behoort bij : 12" leaves ": 12",
                // whose colon is removed below.
                number = text::strtran(one_line(substr(r.tekst, 13)), "{", "");
                number = text::ltrim(number);
                if (left(number, 1) == ":") number = substr(number, 2);
                break;
            }
            // Tested after the phrase, so the first tender-form row numbered 10 or higher is still
            // looked at before the search gives up.
            if (r.regelnr >= 10) break;
        }
    }
    number = text_field(number, 37);
    std::string kind_cols, doc_kind = " ", variation = " ", open_items = " ";
    // The kind record's key is "10" in a template and the header's "1001" and format version
    // in a document read from a RAW text file.
    const auto kind_row = std::find_if(rows.begin(), rows.end(), [](const doc_row& r) {
        return r.bestekdeel == "00" && left(r.indicatief, 2) == "10";
    });
    if (kind_row != rows.end()) {
        doc_kind = padr(kind_row->opmaakcode, 1);
        variation = padr(kind_row->aard_regel, 1);
        open_items = padr(kind_row->code_aanw, 1);
    }
    const std::string version = padr(info_.version, 6);
    const std::string release = padr(info_.release, 6);
    const std::string date = (ctx_.today.empty() ? text::date::today() : ctx_.today).dtos();
    const std::string currency = euro_ ? "EUR" : "NLG";
    const std::string head = std::string("001001") + std::string(format_version);
    const std::string tail = number + "  " + release + date + crownr_ + currency;
    if (kind_ == rsu_kind::rsu) {
        line(head + "00" + version + doc_kind + variation + open_items + "B" + tail);
        const registration& g = args_.reg;
        // A blank `field2` turns `field1` into zeros as well, whatever it holds; `field3` is
        // judged on its own.
        const bool no_field2 = is_blank(g.field2);
        line("001002" +
             (no_field2 ? std::string("0000") : padl(left(text::alltrim(g.field1), 4), 4, U'0')) +
             (no_field2 ? std::string("00000") : padr(g.field2, 5)) +
             (is_blank(g.field3) ? std::string(32, '0') : padr(g.field3, 32)));
    } else if (kind_ == rsu_kind::nsu) {
        line(head + "0" + "00" + version + "  " + "N" + tail);
    } else {
        line(head + version + std::string(7, ' ') + "Z" + tail);
        cover_lines();
    }
}

void rsu_writer::cover_lines()
{
    covers_written_ = true;
    const std::string release = padr(info_.release, 6);
    auto text_of_line = [&](int n) -> std::string {
        switch (n) {
        case 9:
            return "Inschrijvingsstaat als bedoeld in artikel 01.01.03 van de";
        case 10:
            return "Standaard RAW bepalingen (Standaard " + left(info_.version, 4) +
                   ") behorende bij het";
        case 11:
            return "inschrijvingsbiljet van de ondergetekende(n):";
        case 13:
            return std::string(61, ' ') + "1)";
        case 15:
            return "Gevestigd te" + std::string(49, ' ') + "2)";
        case 23:
            return "1) Bij een natuurlijke persoon naam en voornamen voluit, bij";
        case 24:
            return "   een rechtspersoon de statutaire naam.";
        case 26:
            return "2) Bij een natuurlijke persoon de woonplaats, bij een";
        case 27:
            return "   rechtspersoon de vestigingsplaats, met volledig adres en";
        case 28:
            return "   zonodig vermelding van de provincie en het land.";
        default:
            return {};
        }
    };
    for (int n = 1; n <= 28; ++n) {
        const std::string t = text_field(text_of_line(n), 65);
        if (kind_ == rsu_kind::zsu)
            line("20" + digits(n, 2) + "000000" + t + "1" + release);
        else
            line(std::string("20") + "00000000" + digits(n, 2) + "0" + t + "1" + release);
    }
}

void rsu_writer::header_data(const std::vector<doc_row>& rows, std::size_t i)
{
    const doc_row& r = rows[i];
    std::string key = left(r.indicatief, 8);
    auto write = [&](const std::string& k, const std::string& t) {
        const std::string tx = text_field(t, 65);
        if (kind_ == rsu_kind::zsu)
            line("00" + padr(k, 8) + tx + "1");
        else
            line("00" + padr(k, 8) + (e_ ? "0" : "") + "00" + tx + "1");
    };
    write(key, prepared_text(r, 65));
    // Complete the group of three: the next number must follow.
    const doc_row* next = i + 1 < rows.size() ? &rows[i + 1] : nullptr;
    // Writes empty records for numbers missing from the group. If 81 is followed directly by 83,
    // the pass for 81 adds an empty 82, then finds 83 next and stops. If nothing follows, both 82
    // and 83 are added and the loop ends on the final 3. `next` stays the same row throughout;
    // only the wanted number moves.
    for (;;) {
        const std::string nn = substr(key, 3, 2);
        const char last = nn.size() == 2 ? nn[1] : ' ';
        // These numbers belong to runs that do not fit the pattern of the last digit, so they are
        // compared with both digits of the next key instead of the last one alone.
        const bool pair = nn == "87" || nn == "88" || nn == "93" || nn == "94";
        if (!(last == '1' || last == '2' || last == '6' || last == '7' || pair)) break;
        const std::string want = digits(static_cast<long>(text::val(nn)) + 1, 2);
        const bool follows = next && next->bestekdeel == "00" &&
                             (pair ? substr(next->indicatief, 3, 2) == want
                                   : ch(next->indicatief, 4) == want.substr(1));
        if (follows) break;
        key = left(key, 2) + want + substr(key, 5);
        write(key, "");
    }
}

void rsu_writer::tab_record(const doc_row& next, std::string_view list)
{
    const std::string stops = tab_stops(list);
    if (stops.empty()) return;
    const std::string& part = next.bestekdeel;
    // The blanks stand in for the columns between key and text, so that "TABS" starts in the text
    // column: number 3 plus two flags makes 5, number 3 plus layout makes 4, and number 2 plus
    // layout makes 3 in part 30. The longer NSU key adds one outside part 23.
    int blanks = 4;
    if (part == "05" || part == "32" || part == "38")
        blanks = 5;
    else if (part == "30")
        blanks = 3;
    if (e_ && part != "23") ++blanks;
    line(part + padr(left(next.indicatief, 8), 8) +
         std::string(static_cast<std::size_t>(blanks), ' ') + "TABS" + stops);
}

void rsu_writer::text_part(const std::vector<doc_row>& rows, std::size_t i)
{
    const doc_row& r = rows[i];
    std::string part = r.bestekdeel;
    const bool free_part = part == "05" || part == "32" || part == "38";
    if (r.regelnr == 0 && i > 0 && part != "22") tab_record(r, rows[i - 1].tekst);
    std::string t = prepared_text(r, 65);
    // Taken before the title is cut at its colon, so a mark behind the colon still counts as a
    // paragraph end.
    const std::string end = paragraph_end(r, t);
    const std::string key = key_of(r);
    const std::string number = digits(static_cast<long>(r.regelnr), 3);
    if (free_part) {
        line(part + padr(key, 8 + e_) + number + (r.aard_regel == "1" ? "1" : "0") +
             (text::upper(r.opmaakcode) == "V" ? "1" : "0") + text_field(t, 65) + end);
        return;
    }
    if (r.regelnr == 0) {
        // A title in part 10 loses everything from the colon on: "Algemeen: deel 1" goes out as
        // "ALGEMEEN".
        if (part == "10" && has(t, ":")) t = left(t, text::at(":", t) - 1);
        t = text::upper(t);
    }
    // For years before 2005 part 10 goes out under number 11. This has to follow the colon test,
    // which still needs the row's own part. A `tnversie` of 0 counts as 2010 and leaves the part
    // alone.
    if (part == "10" && year_ < 2005) part = "11";
    const std::string release = r.aard_regel == "1" ? std::string(6, ' ') : padr(info_.release, 6);
    line(part + padr(key, 8 + e_) + number + layout_digit(r.opmaakcode) + text_field(t, 65) + end +
         release);
}

void rsu_writer::provision(const std::vector<doc_row>& rows, std::size_t i)
{
    const doc_row& r = rows[i];
    if (r.regelnr == 0 && i > 0) tab_record(r, rows[i - 1].tekst);
    std::string t = prepared_text(r, 59);
    const std::string end = paragraph_end(r, t);
    if (r.regelnr == 0) t = text::upper(t);
    std::string key = left(r.indicatief, 8);
    // The NSU key leaves out the seventh character and closes with a zero: "123456789" becomes
    // "123456890", still nine places.
    if (e_) key = left(padr(r.indicatief, 9), 6) + substr(padr(r.indicatief, 9), 8, 2) + "0";
    const std::string release = r.aard_regel == "1" ? std::string(6, ' ') : padr(info_.release, 6);
    line("30" + padr(key, 8 + e_) + digits(static_cast<long>(r.regelnr), 2) +
         layout_digit(r.opmaakcode) + text_field(t, 59) + end + (r.aard_regel == "1" ? "1" : "0") +
         release);
}

void rsu_writer::tender_form(const doc_row& r)
{
    std::string t = text::strtran(prepared_text(r, 65), "{", " ");
    const std::string end = paragraph_end(r, t);
    // One currency mention is replaced per document: the first line that matches sets the flag,
    // and later lines keep their text.
    if (!currency_done_) {
        const std::string up = text::upper(t);
        if (euro_) {
            if (long at = text::at("GULDEN", up)) {
                // Each replacement is as long as the stretch it covers, seven places here and four
                // for the short sign, so the columns behind it do not shift.
                t = text::stuff(t, at, 7, "euro)  ");
                currency_done_ = true;
            } else if (long f = text::at(" F ", up)) {
                t = text::stuff(t, f, 4, " " + padr(text::alltrim(target_.pcvaluta_short), 3));
                currency_done_ = true;
            }
        } else {
            if (long at = text::at("EURO", up)) {
                t = text::stuff(t, at, 7, "gulden)");
                currency_done_ = true;
            } else if (long f = text::at(" EUR ", up)) {
                t = text::stuff(t, f, 4, " f  ");
                currency_done_ = true;
            }
        }
    }
    line("40" + padr(key_of(r), 8 + e_) + digits(static_cast<long>(r.regelnr), 3) +
         layout_digit(r.opmaakcode) + text_field(t, 65) + end + padr(info_.release, 6));
}

// Reached only for clipboard copies, because `passes_filter` removes keys with a "C" from files.
// Tabs are not turned into marks here and the record has no paragraph-end column. A quantity of 0
// leaves nine blanks, and a set number above 99 shows as "**" to keep the two places.
void rsu_writer::calculation_line(const doc_row& r)
{
    const std::string t = one_line(r.tekst);
    const long set = static_cast<long>(r.calcset);
    line("23" + padr(left(r.indicatief, 8), 8) + digits(static_cast<long>(r.regelnr), 2) +
         layout_digit(r.opmaakcode) + padr(r.aard_regel, 1) + text_field(t, 65) +
         text_field(text::alltrim(r.hoofdcode), 12) + padr(r.eenheid, 4) +
         (r.hoeveelhd == 0 ? std::string(9, ' ') : quantity_field(r.hoeveelhd)) +
         (set > 99 ? std::string("**") : padl(std::to_string(set), 2)) +
         text_field(r.wpakket, 12));
}

std::string rsu_writer::item_text(const doc_row& r) const
{
    // Line ends are removed here, not turned into blanks as in `prepared_text`, so they take none
    // of the fifty places.
    std::string t = tabs_as_marks(text::strtran(text::strtran(r.tekst, "\r", ""), "\n", ""));
    for (int i = 0; i < r.inspring && static_cast<long>(text::len(text::alltrim(t))) < 50; ++i)
        t = "~" + t;
    t = text_field(t, 50);
    if (left(r.indicatief, 2) == "91" && r.regelnr <= 1 &&
        text::upper(text::alltrim(target_.pcvaluta_short)) != "GLD") {
        const long at = text::at("F ...", text::upper(t));
        if (at > 0) t = text::stuff(t, at, 5, "EUR .");
    }
    return t;
}

amount_row amount_of(const doc_row& r)
{
    return {r.regelnr, r.indicatief, r.eenheid, r.hoeveelhd, r.code_hvh, r.hoofdcode};
}

// Unit, quantity and code of a row through the unit rule.
struct unit_values
{
    std::string unit;
    double quantity = 0;
    std::string code;
};

// `previous` may be null, and the rule then gets no row to compare with. Whatever unit comes back
// is cut or padded to exactly four characters, the width of its column.
unit_values unit_rule(const doc_row& r, const doc_row* previous, const std::string& currency)
{
    unit_values v{r.eenheid, r.hoeveelhd, r.code_hvh};
    const amount_row row = amount_of(r);
    amount_row before;
    if (previous) before = amount_of(*previous);
    getfixexehc(row, previous ? &before : nullptr, v.unit, currency, v.quantity, v.code);
    v.unit = padr(left(v.unit, 4), 4);
    return v;
}

// Looks up the release of one catalogue line by main code, position, content and line number. Six
// blanks come back when there is no catalogue, its year is before 2000, it has no `jaarmaand`
// field or no record matches.
std::string rsu_writer::release_of_catalogue_line(const doc_row& r, const std::string& main) const
{
    if (!cat_ || info_.year < 2000 || !cat_->has_field("jaarmaand")) return std::string(6, ' ');
    const std::string position = text::right(text::rtrim(r.indicatief), 2);
    std::string content = padr(left(r.defi_inh, 2), 2);
    // A row with blank content is matched against catalogue content "00".
    if (content == "  ") content = "00";
    xbase::position_guard keep(*cat_);
    cat_->set_order("cat_d");
    if (!cat_->seek(xbase::value(main + position))) return std::string(6, ' ');
    // The seek only reaches the first record of the position, so content and line number are
    // compared one by one until the main code or position changes.
    for (; !cat_->eof(); cat_->skip()) {
        if (text::rtrim(cat_->get("hoofdcode").as_string()) != main ||
            cat_->get("defi_pos").as_string() != position)
            break;
        if (padr(cat_->get("defi_inh").as_string(), 2) == content &&
            cat_->get("regelnr").as_number() == r.regelnr)
            return padr(text::rtrim(cat_->get("jaarmaand").as_string()), 6);
    }
    return std::string(6, ' ');
}

void rsu_writer::free_item_row(const doc_row& r, const doc_row* previous)
{
    const std::string key = padr(r.indicatief, 8 + e_);
    const std::string sixth = ch(key, 6);
    const std::string own_main = left(r.hoofdcode, 6);
    const bool main_blank = is_blank(own_main);
    const bool lowered =
        has(left(key, 8), "  ") || own_main == "000000" || main_blank || left(key, 2) == "96";
    const long number = static_cast<long>(r.regelnr) - (lowered ? 1 : 0);
    std::string t = item_text(r);
    if (r.regelnr == 1 && ch(key, 4) == " ") t = text::upper(t);
    // The order of these three steps matters: an empty kind becomes "9", a key starting with 9
    // without a main code becomes "0", and a blank sixth character overrules both with "9".
    std::string kind = r.aard_regel.empty() ? "9" : r.aard_regel;
    if ((main_blank || own_main == "000000") && left(key, 1) == "9") kind = "0";
    if (sixth == " ") kind = "9";
    std::string main = left(padr(r.hoofdcode, 6), 6);
    if ((main_blank || left(key, 2) == "96" || sixth == " ") && !calc_only_) main = "000000";
    const std::string content =
        left(padr(r.defi_inh, 2), 2) == "  " ? std::string("00") : left(padr(r.defi_inh, 2), 2);
    const bool head = r.regelnr <= 1 && text::right(text::rtrim(key), 2) == "00";
    const unit_values v = unit_rule(r, previous, target_.pcvaluta_short);
    std::string unit_cols;
    const bool not_stated = v.quantity == quantity_not_stated;
    // A quantity that is not stated shows as nine asterisks. One with code "O" is left blank
    // unless `llomop` is set, and zero is blank as well.
    const std::string q = not_stated ? std::string(9, '*')
                          : (v.quantity != 0 && (text::alltrim(v.code) != "O" || args_.llomop))
                              ? quantity_field(v.quantity)
                              : std::string(9, ' ');
    const bool main_item = sixth == "0";
    if (head && r.regelnr == 1 && !main_item && r.hoeveelhd == 0) {
        unit_cols = std::string(14, ' ');
    } else if (head && r.regelnr == 1 && main_item) {
        unit_cols = v.unit + q + (substr(own_main, 5, 2) == "99" ? " " : "1");
    } else if (head && r.regelnr == 0 && main_item) {
        unit_cols = std::string(13, ' ') + settlement_digit(v.code, true);
    } else {
        unit_cols = v.unit + q + settlement_digit(v.code, head);
    }
    std::string mark = " ";
    if (sixth != " ") mark = substr(own_main, 5, 2) == "99" ? (r.regelnr == 0 ? "E" : " ") : "D";
    const std::string release = sixth != " " && info_.year >= 2000 && doc_.has_field("jaarmaand")
                                    ? padr(r.jaarmaand, 6)
                                    : std::string(6, ' ');
    std::string rec = "23" + key + digits(number, 2) + layout_digit(r.opmaakcode) + padr(kind, 1) +
                      t + paragraph_end(r, t) + main + content + unit_cols + " " + mark + release;
    // The item text ends at fifty characters, so a copy carries the next fifteen, places 51 to 65,
    // at the end of the record.
    if (args_.iscopy) rec += " " + text_field(substr(r.tekst, 51), 15);
    line(rec);
}

// Closes the open block and supplies the lines it announced but did not get. With `declared` 3,
// `counted` 1 and `last_line` 4, two blank lines numbered 05 and 06 are written. A second call
// does nothing, because the block is no longer open.
void rsu_writer::blank_fill_in_lines()
{
    if (!block_.open) return;
    for (int k = block_.counted + 1; k <= block_.declared; ++k) {
        ++block_.last_line;
        line("23" + block_.key + digits(block_.last_line, 2) + "0" + "9" + std::string(50, ' ') +
             "1" + block_.main + block_.content + std::string(4 + 9 + 1 + 1 + 1 + 6, ' '));
    }
    block_.open = false;
}

void rsu_writer::catalogue_item_row(const doc_row& r, const doc_row* previous,
                                    const std::string& main, const std::string& mark)
{
    const std::string key = padr(r.indicatief, 8 + e_);
    const std::string position = text::right(text::rtrim(key), 2);
    const std::string content = left(padr(r.defi_inh, 2), 2);
    const std::string kind = r.aard_regel.empty() ? "9" : r.aard_regel;
    const bool head = r.regelnr <= 1 && position == "00";
    const bool main_item = ch(key, 6) == "0";
    const long number = static_cast<long>(r.regelnr);
    // Content with a 9 in it lies outside the fill-in blocks: it closes the open one and is
    // written with the row's own main code and no release.
    if (has(content, "9")) {
        blank_fill_in_lines();
        const std::string q = r.hoeveelhd == quantity_not_stated ? std::string(9, '*')
                              : (r.hoeveelhd != 0 && (r.code_hvh != "O" || args_.llomop))
                                  ? quantity_field(r.hoeveelhd)
                                  : std::string(9, ' ');
        const std::string code = r.code_hvh.empty() ? " " : settlement_digit(r.code_hvh, head);
        const std::string t = item_text(r);
        line("23" + key + digits(number, 2) + layout_digit(r.opmaakcode) + kind + t +
             paragraph_end(r, t) + left(padr(r.hoofdcode, 6), 6) + content + padr(r.eenheid, 4) +
             q + code + "   " + std::string(6, ' '));
        return;
    }
    // Blocks of fill-in lines.
    const bool opens = !r.code_aanw.empty() || kind != "9" || !block_.open ||
                       block_.position != position || block_.content != content;
    if (opens) {
        // The old block must be completed before it is overwritten, because its blank lines use
        // its own key, content and last number.
        blank_fill_in_lines();
        block_ = {
            true, position, content, main, key, number, static_cast<int>(text::val(r.code_aanw)),
            0};
    } else {
        ++block_.counted;
        block_.last_line = number;
    }
    std::string t = item_text(r);
    // The text is changed while it is scanned, so a replaced brace no longer starts a pair:
    // "{a{b{" becomes "{a#b{", with the third brace kept.
    for (long p = 1; p <= static_cast<long>(text::len(t)); ++p)
        if (ch(t, p) == "{" && ch(t, p + 2) == "{") t = text::stuff(t, p + 2, 1, "#");
    // Only a file loses its bracket marks; a clipboard copy keeps them. The "[" cut comes first,
    // so "a[b]c" is reduced to "a", while a line with only a "]" is blanked completely.
    if (!args_.iscopy) {
        const std::string trimmed = text::rtrim(t);
        if (left(trimmed, 1) == "{" && !has(trimmed, "}"))
            t = text_field(substr(trimmed, 2) + " ", 50);
        if (has(t, "[")) t = text_field(left(t, text::at("[", t) - 1), 50);
        if (has(t, "]")) t = std::string(50, ' ');
    }
    std::string end = paragraph_end(r, t);
    // Kinds "0" and "1" always end the paragraph, and so do kinds "4" and "5" when the row
    // announces zero fill-in lines.
    if (kind == "0" || kind == "1")
        end = "1";
    else if ((kind == "4" || kind == "5") && r.code_aanw == "0")
        end = "1";
    const unit_values v = unit_rule(r, previous, target_.pcvaluta_short);
    const std::string q = v.quantity == quantity_not_stated ? std::string(9, '*')
                          : (v.quantity != 0 && (text::alltrim(v.code) != "O" || args_.llomop))
                              ? quantity_field(v.quantity)
                              : std::string(9, ' ');
    std::string unit_cols;
    if (r.regelnr == 0 && main_item && position == "00")
        unit_cols = std::string(13, ' ') + (v.code.empty() ? " " : settlement_digit(v.code, true));
    else if (head && r.regelnr == 1 && !main_item && r.hoeveelhd == 0)
        unit_cols = v.unit + std::string(10, ' ');
    else if (r.regelnr == 0)
        unit_cols = std::string(14, ' ');
    else
        unit_cols = v.unit + q +
                    ((head && main_item) || is_blank(v.code) ? std::string(" ")
                                                             : settlement_digit(v.code, false));
    // Lines that merely continue a block go out without a release, and the catalogue is not
    // searched for them.
    const bool with_release =
        !r.code_aanw.empty() || kind != "9" || (r.regelnr == 0 && position == "00");
    const std::string release =
        with_release ? release_of_catalogue_line(r, main) : std::string(6, ' ');
    std::string rec = "23" + key + digits(number, 2) + layout_digit(r.opmaakcode) + kind + t +
                      end + main + content + unit_cols + padr(r.code_aanw, 1) +
                      (r.regelnr == 0 ? mark : std::string(" ")) + release;
    if (args_.iscopy && r.regelnr == 0) rec += " " + text_field(substr(r.tekst, 51), 15);
    line(rec);
}

// Handles the run of part 23 rows that share the first six key characters, seven for an NSU, and
// returns the index of the first row after it. "CC" rows end the run.
std::size_t rsu_writer::item_group(const std::vector<doc_row>& rows, std::size_t i)
{
    const long width = 6 + e_;
    const std::string group = left(padr(rows[i].indicatief, 8 + e_), width);
    std::size_t end = i;
    while (end < rows.size() && rows[end].bestekdeel == "23" &&
           left(padr(rows[end].indicatief, 8 + e_), width) == group &&
           !has(rows[end].indicatief, "CC"))
        ++end;
    item_written_ = true;
    const std::string main = left(padr(rows[i].hoofdcode, 6), 6);
    // The choice between free and catalogue rows is made once, from the first row's main code, and
    // holds for the whole group. A main code the catalogue does not know makes the group free too.
    bool free = calc_only_ || is_blank(main) || !cat_;
    std::string mark = "D";
    if (!free) {
        xbase::position_guard keep(*cat_);
        cat_->set_order("cat_h");
        if (!cat_->seek(xbase::value(main)))
            free = true;
        else if (cat_->has_field("versie") && text::rtrim(cat_->get("versie").as_string()) == "V")
            mark = "V";
    }
    block_.open = false;
    for (std::size_t k = i; k < end; ++k) {
        const doc_row& r = rows[k];
        const doc_row* previous = k > 0 ? &rows[k - 1] : nullptr;
        if (r.regelnr == 0 && text::right(text::rtrim(r.indicatief), 2) == "00" && k + 1 < end)
            tab_record(r, substr(rows[k + 1].tekst, 51));
        if (skipped(r)) continue;
        if (free)
            free_item_row(r, previous);
        else
            catalogue_item_row(r, previous, main, mark);
    }
    // The last block has no following row to close it, so its missing lines are written here.
    blank_fill_in_lines();
    return end;
}

void rsu_writer::bid_form_item(const doc_row& r)
{
    const std::string key = padr(r.indicatief, 8);
    const std::string sixth = ch(key, 6);
    // Only keys with a blank or "0" in the sixth place get a bill line; sub-items are left out.
    if (sixth != " " && sixth != "0") return;
    const std::string source = r.tekstrtf.empty() ? r.tekst : rtf::rtf2tekst(r.tekstrtf);
    const std::string t = text_field(tabs_as_marks(one_line(left(source, 50))), 50);
    const unit_values v = unit_rule(r, nullptr, target_.pcvaluta_short);
    // The quantity is judged after rounding to hundredths, so 0.004 gives 0 and leaves the column
    // blank.
    const long hundredths = static_cast<long>(text::round(v.quantity * 100, 0));
    const std::string q = hundredths == 0 ? std::string(9, ' ') : quantity_field(v.quantity);
    const std::string code = is_blank(v.code) ? " " : settlement_digit(v.code, true);
    const std::string amount = amounts_ ? amount_field(r.calcbedrag) : std::string(15, ' ');
    std::string release(6, ' ');
    // A row with main code "000000" takes the catalogue's release, any other its own `jaarmaand`.
    // Headings, older catalogues and documents without that field leave six blanks.
    if (sixth != " " && info_.year >= 2000 && doc_.has_field("jaarmaand"))
        release = left(r.hoofdcode, 6) == "000000" ? padr(info_.release, 6) : padr(r.jaarmaand, 6);
    line("23" + left(key, 6) + "00" + t + v.unit + q + code + std::string(16, ' ') + amount +
         release);
}

// A clipboard copy is always an RSU. NSU is tested before ZSU, so a document made from "dinschr"
// but saved with extension NSU becomes an NSU.
rsu_kind kind_for(xbase::table& doc, const rsu_write_target& target, const rsu_write_args& args)
{
    if (args.iscopy) return rsu_kind::rsu;
    std::string made_from;
    if (auto r = find_setting(doc, "01", "30")) made_from = text::lower(text::alltrim(r->tekst));
    const std::string ext = text::upper(text::alltrim(target.pcextensie));
    if (made_from.rfind("dnota", 0) == 0 || ext == "NSU") return rsu_kind::nsu;
    if (made_from.rfind("dinschr", 0) == 0 || ext == "ZSU") return rsu_kind::zsu;
    return rsu_kind::rsu;
}

bool passes_filter(const doc_row& r, rsu_kind kind, bool iscopy)
{
    const std::string key = text::rtrim(r.indicatief);
    if (!iscopy) {
        if (kind == rsu_kind::zsu) {
            const bool bill = (r.bestekdeel == "00" || r.bestekdeel == "23") && r.regelnr == 0 &&
                              !has(r.indicatief, "C");
            if (!bill && r.bestekdeel != "39") return false;
        } else if (has(r.indicatief, "C")) {
            return false;
        }
    }
    if (r.code_aanw == "A" || r.bestekdeel == "06" || r.defisel == 2) return false;
    const std::string end = text::right(key, 2);
    // Special line kinds stay home, except calculation lines on the clipboard; "QA" of
    // the list is read as the note code "OA" it stands beside.
    for (const char* code : {"KP", "VG", "QQ", "QA", "OA", "OB", "OC", "ZZ", "FF"})
        if (r.bestekdeel == "23" && key.size() >= 8 && end == code) return false;
    if (r.bestekdeel == "23" && end == "CC" && !iscopy) return false;
    return true;
}

// A header text of the rich-text layout holds its group's three lines in one text (the
// opening joins them): each line under the next number of the group.
bool header_lines(const doc_row& r, std::vector<doc_row>& out)
{
    if (r.bestekdeel != "00" || left(r.indicatief, 2) != "20" || !is_blank(r.tekst) ||
        r.tekstrtf.empty())
        return false;
    const auto lines = break_into_lines(rtf::rtf2tekst(r.tekstrtf), 65);
    const long number = static_cast<long>(text::val(substr(r.indicatief, 3, 2)));
    // The lines go out under successive numbers, so a text at 81 fills 81, 82 and 83, and anything
    // past the third line is dropped. If there are fewer lines, `header_data` adds the missing
    // records.
    for (std::size_t k = 0; k < lines.size() && k < 3; ++k) {
        doc_row copy = r;
        copy.indicatief =
            "20" + digits(number + static_cast<long>(k), 2) + substr(r.indicatief, 5);
        copy.tekst = lines[k];
        out.push_back(std::move(copy));
    }
    // An empty result makes the caller treat the row like any other, so it is not lost.
    return !lines.empty();
}

// Rows of rich-text layout carry their text in `tekstrtf` only: broken into lines of the
// part's width, each line a row of the line form, later rows of the key numbered on.
std::vector<doc_row> as_line_rows(std::vector<doc_row> rows)
{
    std::vector<doc_row> out;
    out.reserve(rows.size());
    std::string last_key;
    long shift = 0;
    for (auto& r : rows) {
        if (header_lines(r, out)) continue;
        const std::string key = r.bestekdeel + r.indicatief;
        // The shift applies within one part and key. If row 1 breaks into three lines they become
        // 1, 2 and 3, the shift grows to 2 and the next row moves from 2 to 4, so no number occurs
        // twice.
        if (key != last_key) {
            last_key = key;
            shift = 0;
        }
        r.regelnr += static_cast<double>(shift);
        const long width = part_width(r.bestekdeel);
        // These rows pass unbroken: parts without a width, rows that already have plain text or
        // have no rich text, parts 00 and 40, and calculation lines. They still carry the shifted
        // number.
        if (width == 0 || !is_blank(r.tekst) || r.tekstrtf.empty() || r.bestekdeel == "40" ||
            r.bestekdeel == "00" || (r.bestekdeel == "23" && has(r.indicatief, "CC"))) {
            out.push_back(std::move(r));
            continue;
        }
        // One place short of the field, so that every line keeps its paragraph-end code.
        const auto lines = break_into_lines(rtf::rtf2tekst(r.tekstrtf), width - 1);
        if (lines.empty()) {
            out.push_back(std::move(r));
            continue;
        }
        for (std::size_t k = 0; k < lines.size(); ++k) {
            doc_row copy = r;
            copy.tekst = lines[k];
            copy.regelnr = r.regelnr + static_cast<double>(k);
            out.push_back(std::move(copy));
        }
        shift += static_cast<long>(lines.size()) - 1;
    }
    return out;
}

} // namespace

std::optional<std::string> build_rsu_text(exchange_context& ctx, const rsu_write_target& target,
                                          const rsu_write_args& args, rsu_kind* kind_out)
{
    xbase::session& s = ctx.session;
    xbase::position_guard keep(s);
    xbase::table& doc = s.current();
    const rsu_kind kind = kind_for(doc, target, args);
    // Set before the question below, so the caller knows the kind even when the user cancels.
    if (kind_out) *kind_out = kind;
    bool amounts = true;
    if (kind == rsu_kind::zsu) {
        // Answer 0 cancels the export, 1 writes the amounts and any other value leaves them blank.
        // Without a dialog in the context the amounts are written.
        const int answer = ctx.frmzsu ? ctx.frmzsu() : 1;
        if (answer == 0) return std::nullopt;
        amounts = answer == 1;
    }
    std::vector<doc_row> rows =
        read_rows(doc, [&](const doc_row& r) { return passes_filter(r, kind, args.iscopy); });
    rows = as_line_rows(std::move(rows));
    const int year = args.tnversie == 0 && !args.iscopy ? 2010 : args.tnversie;
    // Must outlive the writer, which keeps a plain pointer to this table and searches it while
    // building.
    catalogue_alias cat(s, catalogue_file(ctx.data_folder, year));
    rsu_writer writer(ctx, target, args, kind, amounts, doc, cat.table());
    std::string result = writer.build(rows);
    zetmessage();
    return result;
}

namespace {

bool write_beside(exchange_context& ctx, const std::filesystem::path& target,
                  const std::string& bytes, rsu_kind kind)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ec;
    std::uintmax_t free =
        ctx.free_space ? ctx.free_space(folder) : std::filesystem::space(folder, ec).available;
    // When `space` fails it reports the largest possible number as available, so the error code
    // has to be tested too. The hundred bytes on top are a margin.
    if (ec || bytes.size() + 100 >= free) {
        std::string drive = text::upper(target.root_name().string());
        // A relative path has no root name, so the message then shows the folder instead.
        if (drive.empty()) drive = text::upper(folder.string());
        xakkoord("Er is niet voldoende ruimte op schijf " + drive + " om het " + kind_name(kind) +
                     "-bestand op te slaan\nKies een andere schijf.",
                 "Aanmaken " + kind_name(kind) + "-bestand", 48);
        return false;
    }
    if (!files::replace_file(target, bytes)) {
        xakkoord("Het " + kind_name(kind) +
                     "-bestand kan niet worden geschreven: " + target.string(),
                 "Aanmaken " + kind_name(kind) + "-bestand", 48);
        return false;
    }
    return true;
}

} // namespace

// False means either that the user cancelled or that the file could not be written; in the second
// case a message has been shown. The clipboard gets the text unconverted, only the file goes
// through cp1252.
bool exp_rsu(exchange_context& ctx, const rsu_write_target& target, const rsu_write_args& args)
{
    rsu_kind kind = rsu_kind::rsu;
    const auto result = build_rsu_text(ctx, target, args, &kind);
    if (!result) return false;
    if (args.iscopy) {
        if (ctx.set_clipboard) ctx.set_clipboard(*result);
        return true;
    }
    return write_beside(ctx, target.path, text::to_cp1252(*result), kind);
}

std::optional<std::filesystem::path> save_as_rsu(exchange_context& ctx, exchange_window& window,
                                                 std::filesystem::path target)
{
    const tarnok::locals& l = window.locals();
    const std::string ext = target.extension().string();
    std::string stem = target.stem().string();
    // The stem has to end in "0": "werk1.rsu" is written as "werk10.rsu", while "werk0.rsu" keeps
    // its name. The caller gets the changed path back and must use that one.
    if (stem.empty() || stem.back() != '0') stem += "0";
    target.replace_filename(stem + ext);
    rsu_write_target t;
    t.path = target;
    t.pcextensie = ext.empty() ? std::string() : ext.substr(1);
    t.pcvaluta_short = l.valuta_short;
    t.pcvaluta_long = l.valuta_long;
    rsu_write_args a;
    a.tnversie = l.s_versie;
    a.tccrownr = l.crownrvanbestek;
    a.reg = window.registration_values();
    // Quantities with code "O" are written only when both settings are on and the version is 2005
    // or later.
    a.llomop = l.s_open && l.s_overeenkomst && l.s_versie >= 2005;
    xbase::session& s = ctx.session;
    s.select(window.alias());
    xbase::position_guard keep(s);
    // Set before the export reads the table, because the writer compares neighbouring rows and
    // depends on their order.
    s.current().set_order("zp1");
    if (!exp_rsu(ctx, t, a)) return std::nullopt;
    return target;
}

} // namespace tarnok::raw
