/*
 * Reads an exchange text of fixed-column records, from a file or the clipboard, into the rows of a
 * document table. The text is split into lines, the layout version is taken from the first line,
 * and the lines are checked before the table is touched. A reader object then walks them in order,
 * carrying indent level, pending tab stops and a fill-in countdown from line to line, and collects
 * rows in memory. These are stored while the table has no tags, a file's settings are filled in,
 * and the index is rebuilt.
 */
#include "rawexchange/reader.h"

#include "rawexchange/records.h"
#include "rawexchange/rsuinspring.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "document/conversion.h"
#include "document/document_settings.h"

#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include "platform/xbase/guard.h"

#include <fstream>
#include <iterator>
#include <unordered_map>

namespace tarnok::raw {

namespace {

using text::left;
using text::padr;
using text::substr;

// Columns from..from+width-1, blank-padded to the width.
std::string col(std::string_view line, long from, long width)
{
    // Most records are plain ASCII up to the field: then columns are bytes.
    const std::size_t start = static_cast<std::size_t>(from - 1);
    // The end is clamped to the line, so a field that runs past it yields what is there, and a
    // field that starts past it yields blanks.
    const std::size_t end = std::min(line.size(), start + static_cast<std::size_t>(width));
    // Byte offsets equal columns only while everything before the field's end is ASCII. One wider
    // character earlier in the line would shift the cut, so such lines go through the slower
    // character-based functions.
    if (text::ascii_prefix(line.substr(0, end)) < end)
        return padr(substr(line, from, width), width);
    std::string out = start < line.size() ? std::string(line.substr(start, end - start)) : "";
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

bool has(std::string_view s, std::string_view needle)
{
    return s.find(needle) != std::string_view::npos;
}

bool is_blank(std::string_view s)
{
    return text::alltrim(s).empty();
}

// Takes off one pair of enclosing double quotes; a quote on one side only is left in place. The
// size test keeps a single quote character from counting as both ends.
std::string unquoted(std::string s)
{
    s = text::alltrim(s);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// One row of the document table before it is written. The members bear the names of the table's
// fields, and empty text or zero means the field is left as a blank append made it.
struct new_row
{
    std::string bestekdeel, indicatief, tekst, hoofdcode, defi_inh, eenheid, code_hvh, code_aanw,
        aard_regel, opmaakcode, versie_rb, jaarmaand, wpakket;
    double regelnr = 0, hoeveelhd = 0, calcset = 0, prijs = 0;
    int inspring = 0, btw = 0;
    // A row marked here stays in the vector, so the positions held in the key index remain right;
    // lookup and storing pass over it.
    bool deleted = false;
};

// Splits at CR LF, a lone LF or a lone CR. Lines longer than max_line characters are cut off when
// `wrap` is false and broken into several lines when it is true. A last line without a line end
// counts as well, but a final line end adds no empty line.
std::vector<std::string> split_lines(std::string_view text, bool wrap)
{
    std::vector<std::string> lines;
    std::string current;
    auto finish = [&] {
        if (!wrap || static_cast<long>(text::len(current)) <= max_line) {
            lines.push_back(left(current, max_line));
        } else {
            std::string rest = current;
            while (static_cast<long>(text::len(rest)) > max_line) {
                const long blank = text::rat(" ", left(rest, max_line));
                // The blank stays at the end of the piece before the break, so joining the pieces
                // gives back the same text. Without a blank past the first column the cut falls at
                // the full width, which also guarantees that the loop moves on.
                const long cut = blank > 1 ? blank : max_line;
                lines.push_back(left(rest, cut));
                rest = substr(rest, cut + 1);
            }
            lines.push_back(rest);
        }
        current.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The CR of a CR LF pair is dropped and the LF closes the line; otherwise each pair would
        // produce an extra empty line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r')
            finish();
        else
            current += c;
    }
    if (!current.empty()) finish();
    return lines;
}

// Turns checked lines into rows. set_version must come before check and read, since both choose
// their columns by the version, and finish_file comes after read, when the currency and the
// complete set of rows are known.
class rsu_reader
{
public:
    rsu_reader(exchange_context& ctx, rsu_kind kind, bool clipboard)
        : ctx_(ctx), kind_(kind), clipboard_(clipboard), e_(kind == rsu_kind::nsu ? 1 : 0)
    {
    }

    void set_version(std::string_view first_line);
    // The number of the first line that the records do not allow, 0 when all are sound.
    std::size_t check(const std::vector<std::string>& lines) const;
    // The last column that the layout of the record always fills; a shorter line of a file
    // was cut. Fields that may be blank after it are not asked for: a writer may trim them.
    long filled_to(const std::string& line) const;
    void read(std::vector<std::string> lines);
    void finish_file();
    std::vector<new_row>& rows() { return rows_; }
    const registration& reg() const { return reg_; }
    const std::string& bestek_number() const { return bestek_number_; }
    std::string regulation() const;
    bool euro() const { return euro_; }

private:
    // Version 310 occurs here only when the first line held no readable number, because a written
    // 310 is turned into 312 by set_version. Such a text is therefore read with the older columns.
    bool old() const { return version_ < 311; }
    std::string key_of(std::string_view line) const { return col(line, 3, 8 + e_); }
    // Release columns lie one position further left in a text that announces itself as version
    // 310: column 80 is then read at 79.
    long release_col(long current) const { return current - release_shift_; }
    std::string handled(std::string t, long width, std::string_view end) const;
    new_row& add(new_row r);
    new_row* find(std::string_view part, std::string_view key, double line);
    void read_line(std::size_t index, const std::vector<std::string>& lines);
    bool tab_record(std::string_view line);
    void new_row_of(const std::string& line, const std::string* next);
    void header(const std::string& line, new_row& r);
    void text_part(const std::string& line, new_row& r);
    void item(const std::string& line, new_row& r);
    void bid_form(const std::string& line, new_row& r);
    void free_and_head_rules(new_row& r);
    void tender(const std::string& line, new_row& r);
    void heading_rows(const new_row& r);

    exchange_context& ctx_;
    rsu_kind kind_;
    bool clipboard_;
    // One for an NSU and zero otherwise. The key of an NSU record is nine columns wide instead of
    // eight, so the fields behind it shift by this amount.
    int e_;
    int version_ = 313;
    int release_shift_ = 0;
    int year_ = 2005;
    bool euro_ = false;
    registration reg_;
    // Tab stops from a TABS record whose row did not exist yet. They live until the next non-empty
    // line has been read, unless that line is a TABS record that leaves its own.
    std::string pending_tabs_;
    bool keep_pending_ = false;
    // Indent level for the next line of running text. A row gets the level as it stood before its
    // own text was weighed.
    int level_ = 0;
    // The last countdown digit seen on an item line, or -1 when no countdown is running. Lines
    // that continue it are recognised by being one lower.
    int fill_in_ = -1;
    std::string last_paragraph_;
    std::string last_provision_;
    std::string previous_head_;
    // Once set it stays set for the rest of the text, raising the number of the tender lines that
    // follow by one.
    bool behoort_bij_zero_ = false;
    double last_tender_line_ = -1;
    // The statement of the tender regulation being read.
    bool regulation_open_ = false;
    int regulation_lines_ = 0;
    std::string regulation_name_;
    std::string regulation_;
    std::string bestek_number_;
    double regulation_line_ = 0;
    int regulation_sub_ = 1;
    rsuinspring inspring_;
    std::vector<new_row> rows_;
    // Positions in rows_ by part and key as they were when the row was added. Changing either of
    // them in a stored row would not move its entry, so both must be final before add is called.
    std::unordered_map<std::string, std::vector<std::size_t>> by_key_;
};

// Takes the version from columns 7 to 10 of the first line. For example, "0311" gives 311, while
// "0310" gives 312 with the release columns moved one to the left.
void rsu_reader::set_version(std::string_view first_line)
{
    const std::string v = col(first_line, 7, 4);
    if (!only_of(v, "0123456789") || is_blank(v)) {
        version_ = 310;
    } else {
        version_ = static_cast<int>(text::val(v));
        if (version_ == 310) {
            version_ = 312;
            release_shift_ = 1;
        }
    }
}

// Checks in order and stops at the first bad line, giving its number counted from 1. A file must
// open with a 001001 record and have lines long enough for their layout; for clipboard text
// neither is asked, since a pasted selection may start anywhere.
std::size_t rsu_reader::check(const std::vector<std::string>& lines) const
{
    if (!clipboard_ && (lines.empty() || left(lines[0], 6) != "001001")) return 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.empty()) continue;
        const std::string part = col(l, 1, 2);
        if (!only_of(part, "0123456789")) return i + 1;
        if (!clipboard_ && static_cast<long>(text::len(l)) < filled_to(l)) return i + 1;
        // TABS records, the header and registration records and the closing 9900000 record carry
        // other data in the numeric columns, so the tests below would refuse them wrongly.
        const bool tabs = has(l, "TABS;") && is_blank(col(l, 11 + e_, 2));
        if (tabs || left(l, 6) == "001001" || left(l, 6) == "001002" || left(l, 7) == "9900000")
            continue;
        auto numeric = [&](long from, long width, std::string_view allowed) {
            return only_of(col(l, from, width), allowed);
        };
        bool sound = true;
        // The branches run from special to general: the ZSU form and the CC line share part 23
        // with ordinary items but have other columns, so they must be tested before the plain "23"
        // case.
        if (part == "23" && kind_ == rsu_kind::zsu) {
            sound = version_ >= 310
                        ? numeric(65, 9, "0123456789-*") && numeric(91, 15, "0123456789-")
                        : numeric(63, 9, "0123456789-*") && numeric(89, 15, "0123456789-");
        } else if (part == "23" && col(l, 9, 2) == "CC") {
            sound = numeric(11, 2, "0123456789*") && numeric(96, 9, "0123456789-*") &&
                    numeric(105, 2, "0123456789*");
        } else if (part == "23") {
            const long q = old() ? 77 : 78;
            sound = numeric(11 + e_, 2, "0123456789*") && numeric(q + e_, 9, "0123456789-*");
        } else if (part == "30" || part == "40") {
            sound = numeric(11 + e_, 2, "0123456789*");
        } else if (part == "05" || part == "32" || part == "38" || part == "10" || part == "11" ||
                   part == "21" || part == "22") {
            // Newer layouts have three digits for the line number in these parts, older ones two.
            // The same choice is made again when the row number is read.
            sound = numeric(11 + e_, old() ? 2 : 3, "0123456789*");
        }
        if (!sound) return i + 1;
    }
    return 0;
}

// A result of 0 means no minimum length. For example, an item line of a newer RSU must reach
// column 73 and one of a newer NSU column 74, while an older RSU item must reach 72.
long rsu_reader::filled_to(const std::string& l) const
{
    const bool zsu = kind_ == rsu_kind::zsu;
    if (left(l, 6) == "001001") {
        if (old()) return kind_ == rsu_kind::rsu ? 17 : 18;
        return zsu ? 81 : 79;
    }
    // The registration fields are filled on the right with blanks, which may be trimmed.
    if (left(l, 6) == "001002") return 10;
    if (has(l, "TABS;") && is_blank(col(l, 11 + e_, 2))) return 0;
    const std::string part = col(l, 1, 2);
    if (part == "50") return 13;
    // What a notice skips unread.
    if (kind_ == rsu_kind::nsu && (part == "38" || part == "40")) return 0;
    if (part == "00") {
        if (col(l, 3, 6) == "FILTER") return 12;
        const std::string key = col(l, 3, 2);
        if (key != "20" && key != "21") return 0;
        return old() ? 13 : zsu ? 76 : 78 + e_;
    }
    if (part == "20") return old() ? 10 : zsu ? 76 : 79;
    if (part == "23" && zsu) return version_ >= 310 ? 73 : 71;
    if (old()) return part == "23" ? 72 + e_ : 13;
    if (part == "05" || part == "32" || part == "38") return 81 + e_;
    if (part == "10" || part == "11" || part == "21" || part == "22") return 80 + e_;
    // The two-digit form of the tender form; the three-digit one is a column longer.
    if (part == "40") return 79 + e_;
    if (part == "30") return 73 + e_;
    if (part == "23") return 73 + e_;
    return 0;
}

// Makes the stored form of a text field: tab marks become tabs, trailing blanks and tabs go, and a
// line end is added. In newer layouts a text of `width` characters or more gets none, which leaves
// it running on into the next line; a shorter one gets "\r" when `end` is "1" and "\n" otherwise.
// In older layouts each line ends with "\r".
std::string rsu_reader::handled(std::string t, long width, std::string_view end) const
{
    t = text::strtran(t, "~", "\t");
    t = text::strtran(t, "¥", "\t");
    t = text::rtrim(t);
    while (!t.empty() && t.back() == '\t')
        t.pop_back();
    if (old()) return t + "\r";
    if (static_cast<long>(text::len(t)) < width) t += end == "1" ? "\r" : "\n";
    return t;
}

// Must be used for every new row, since it also files the row under its key. The returned
// reference points into the vector and is invalid after the next call that makes it grow.
new_row& rsu_reader::add(new_row r)
{
    by_key_[r.bestekdeel + r.indicatief].push_back(rows_.size());
    rows_.push_back(std::move(r));
    return rows_.back();
}

// Gives the first row, in order of adding, that has this part, key and line number and is not
// deleted, or null. The key must match exactly, padding blanks included, and the pointer does not
// survive a later add.
new_row* rsu_reader::find(std::string_view part, std::string_view key, double line)
{
    std::string k;
    k.reserve(part.size() + key.size());
    k.append(part).append(key);
    const auto it = by_key_.find(k);
    if (it == by_key_.end()) return nullptr;
    // The line number is compared with the row itself rather than being part of the index key, so
    // several lines under one key share a single entry.
    for (const std::size_t at : it->second)
        if (rows_[at].regelnr == line && !rows_[at].deleted) return &rows_[at];
    return nullptr;
}

// Takes its own copy of the lines because the tender lines may be rewritten. State carried between
// lines is reset here, before read_line sees the next one.
void rsu_reader::read(std::vector<std::string> lines)
{
    // A tender form with a three-digit line number is turned into the two-digit form.
    if (version_ >= 312) {
        for (const auto& l : lines) {
            if (left(l, 2) == "40" && has(l, "Behoort bij")) {
                // In the two-digit form this text starts at column 14, so finding it at 15 shows a
                // third digit (both one further for an NSU). Taking out column 3 of each tender
                // line moves the rest one place left, onto the columns that tender reads. The
                // first line with this text decides for the whole file.
                if (text::at("Behoort bij", l) == 15 + e_)
                    for (auto& m : lines)
                        if (left(m, 2) == "40") m = text::stuff(m, 3, 1, "");
                break;
            }
        }
    }
    const std::string title = kind_name(kind_) + " importeren";
    // Progress is reported about a hundred times: 250 lines give a step of 2. The minimum of 1
    // keeps the modulo below from dividing by zero on short texts.
    const std::size_t step = std::max<std::size_t>(1, lines.size() / 100);
    std::string previous_head;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!clipboard_ && i % step == 0)
            progress(static_cast<double>(i), static_cast<double>(lines.size()) + 1, title);
        const std::string& l = lines[i];
        if (l.empty()) continue;
        const std::string head = left(l, 10);
        // Indent and countdown belong to a run of lines with the same first ten columns; a new
        // head starts both afresh.
        if (head != previous_head) {
            level_ = 0;
            fill_in_ = -1;
        }
        previous_head = head;
        if (left(l, 2) == "23" && col(l, 14 + e_, 1) != "9") level_ = 0;
        if (left(l, 2) == "20" && text::at("Behoort bij", l) == 14) {
            ++i; // the line after it goes with it
            continue;
        }
        // tab_record sets the flag again when it leaves stops for the following line. On other
        // lines it stays false, so stops that were not picked up are dropped instead of landing on
        // some later row.
        keep_pending_ = false;
        read_line(i, lines);
        if (!keep_pending_) pending_tabs_.clear();
    }
}

// Returns true when the line was a TABS record, whether its stops were placed at once or kept for
// the next line. Such a record is told apart from ordinary text containing "TABS;" by its blank
// line number.
bool rsu_reader::tab_record(std::string_view line)
{
    if (!has(line, "TABS;") || !is_blank(col(line, 11 + e_, 2))) return false;
    std::string list;
    const std::string l(line);
    // Gathers the number behind each ";L" and multiplies it by a hundred: ";L12;L25" becomes
    // "1200;2500".
    for (long at = text::at(";L", l); at > 0;) {
        const std::string rest = substr(l, at + 2);
        std::string number;
        for (char c : rest) {
            if (c < '0' || c > '9') break;
            number += c;
        }
        // A stop of more digits than any page has hundredths is no position: left out.
        if (!number.empty() && number.size() <= 9)
            list += (list.empty() ? "" : ";") +
                    std::to_string(static_cast<long>(text::val(number)) * 100);
        const long next = text::at(";L", rest);
        // `next` counts from the start of `rest`, two characters past the current mark. In
        // ";L12;L25" the first mark is at 1 and `next` is 3, giving 1 + 1 + 3 = 5, the place of
        // the second mark.
        at = next > 0 ? at + 1 + next : 0;
    }
    const std::string part = col(line, 1, 2);
    new_row* target = nullptr;
    if (part == "05" || part == "10" || part == "11" || part == "21" || part == "32" ||
        part == "38")
        target = find(part, col(line, 3, 2) + std::string(6 + e_, ' '), 0);
    else if (part == "30")
        target = find(part, padr(col(line, 3, 6), 8 + e_), 0);
    if (part == "23") {
        const std::string key = col(line, 3, 6 + e_) + "00";
        // On an item the stops share the text field with the text itself: the first 50 positions
        // hold the text and the list starts at position 51.
        if (new_row* r = find(part, key, 1))
            r->tekst = padr(left(r->tekst, 50), 50) + list;
        else {
            pending_tabs_ = list;
            keep_pending_ = true;
        }
        return true;
    }
    if (target) {
        target->tekst = list;
    } else {
        pending_tabs_ = list;
        keep_pending_ = true;
    }
    return true;
}

// Handles or drops the records that give no row of their own and passes the others to new_row_of.
// The order counts: a TABS record of a part that is skipped further down is still taken as tab
// stops.
void rsu_reader::read_line(std::size_t index, const std::vector<std::string>& lines)
{
    const std::string& l = lines[index];
    const std::string part = col(l, 1, 2);
    if (left(l, 6) == "001002") {
        reg_ = {col(l, 7, 4), col(l, 11, 5), col(l, 16, 32)};
        return;
    }
    if (tab_record(l)) return;
    if (left(l, 7) == "9900000") return;
    // Drops the empty lines that fill up an item's countdown. After an item with digit 3, blank
    // lines of kind 9 with the digits 2, 1 and 0 give no rows; each lowers fill_in_ so that the
    // next one matches again.
    if (part == "23" && kind_ != rsu_kind::zsu && fill_in_ >= 0 && col(l, 9 + e_, 2) != "CC") {
        const std::string t = old() ? col(l, 15, 50) : col(l, 15 + e_, 50);
        const std::string digit = old() ? col(l, 87, 1) : col(l, 88 + e_, 1);
        const std::string kind = col(l, 14 + e_, 1);
        if (is_blank(t) && kind == "9" &&
            (digit == "0" || is_blank(digit) || text::val(digit) == fill_in_ - 1)) {
            const std::string main = old() ? col(l, 65 + e_, 6) : col(l, 66 + e_, 6);
            // In clipboard text a line whose code ends in 99 is kept as a row even though it has
            // no text.
            if (!clipboard_ || substr(main, 5, 2) != "99") {
                fill_in_ = static_cast<int>(text::val(digit));
                level_ = 0;
                return;
            }
        }
    }
    if (!old() && (part == "10" || part == "11" || part == "21") && col(l, 11 + e_, 2) == "**")
        return;
    if (part == "50") return;
    if (kind_ == rsu_kind::nsu && (part == "38" || part == "40")) return;
    new_row_of(l, index + 1 < lines.size() ? &lines[index + 1] : nullptr);
}

// Fills the part, key and line number that all rows share, then lets the part decide how the other
// columns are read. Parts without a branch of their own are stored with just these three.
void rsu_reader::new_row_of(const std::string& l, const std::string* next)
{
    new_row r;
    r.bestekdeel = col(l, 1, 2);
    r.indicatief = key_of(l);
    // This is a reference to the row's own member, so assigning r.bestekdeel further down changes
    // `part` too. The branch that does so returns before `part` is tested again.
    const std::string& part = r.bestekdeel;
    const bool is_text_part = part == "05" || part == "10" || part == "11" || part == "21" ||
                              part == "22" || part == "32" || part == "38";
    if (!old() && is_text_part)
        r.regelnr = text::val(col(l, 11 + e_, 3));
    else if (part == "20")
        r.regelnr = text::val(kind_ == rsu_kind::zsu ? col(l, 3, 2) : col(l, 11, 2));
    else
        r.regelnr = text::val(col(l, 11 + e_, 2));

    if (part == "00") {
        if (text::rtrim(r.indicatief) == "FILTER") {
            r.indicatief = padr("FILTER", 8 + e_);
            r.regelnr = 0;
            r.tekst = text::rtrim(col(l, 13, 65));
        } else if (left(r.indicatief, 2) == "10") {
            header(l, r);
        } else if (left(r.indicatief, 2) == "20" || left(r.indicatief, 2) == "21") {
            r.regelnr = 0;
            const long from = kind_ == rsu_kind::zsu ? 11 : 13 + e_;
            r.tekst = text::rtrim(col(l, from, old() ? 50 : 65));
        }
        add(std::move(r));
        return;
    }
    // These records are stored under another part: 04 from an older layout, 39 from a newer one,
    // where the release is read as well.
    if (part == "20") {
        const bool zsu = kind_ == rsu_kind::zsu;
        r.tekst = text::rtrim(col(l, zsu ? 11 : 14, 65));
        r.hoofdcode = "000000";
        if (old()) {
            r.bestekdeel = "04";
        } else {
            r.bestekdeel = "39";
            r.jaarmaand = text::alltrim(col(l, release_col(zsu ? 77 : 80), 6));
        }
        add(std::move(r));
        return;
    }
    if (is_text_part) {
        text_part(l, r);
        return;
    }
    if (part == "23" && kind_ == rsu_kind::zsu) {
        bid_form(l, r);
        return;
    }
    if (part == "23" && col(l, 9, 2) == "CC") {
        r.opmaakcode = text::rtrim(col(l, 13, 1));
        r.aard_regel = text::rtrim(col(l, 14, 1));
        r.tekst = text::rtrim(col(l, 15, 65));
        r.hoofdcode = text::alltrim(col(l, 80, 12));
        r.eenheid = text::rtrim(col(l, 92, 4));
        r.hoeveelhd = read_quantity(col(l, 96, 9));
        r.calcset = text::val(col(l, 105, 2));
        r.wpakket = text::rtrim(col(l, 107, 12));
        add(std::move(r));
        return;
    }
    if (part == "23") {
        item(l, r);
        return;
    }
    if (part == "30") {
        // A "0" is put in as the seventh character and the ninth is left off, so the key keeps its
        // width of nine.
        if (e_) {
            const std::string k = r.indicatief;
            r.indicatief = left(k, 6) + "0" + substr(k, 7, 2);
        }
        r.opmaakcode = text::rtrim(col(l, 13 + e_, 1));
        r.tekst = handled(col(l, 14 + e_, 59), 59, col(l, 73 + e_, 1));
        r.aard_regel = text::rtrim(col(l, 74 + e_, 1));
        if (!old()) r.jaarmaand = text::alltrim(col(l, release_col(75 + e_), 6));
        // The level is stored before it is recomputed, because the text of this line sets the
        // indent of the next one. A "\r" closes the paragraph and brings the level back to zero.
        r.inspring = level_;
        level_ = has(r.tekst, "\r") ? 0 : inspring_.bepaalinspring(r.tekst, level_);
        // The first line of each new provision gets an extra row in front of it, marked "L". It
        // takes line number 0 unless the key ends in "00"; in that case it keeps the line's number
        // and can take the waiting tab stops as its text.
        if (r.indicatief != last_provision_) {
            last_provision_ = r.indicatief;
            new_row heading = r;
            heading.opmaakcode = "L";
            if (text::right(text::rtrim(r.indicatief), 2) != "00") {
                heading.regelnr = 0;
            } else if (!pending_tabs_.empty()) {
                heading.tekst = pending_tabs_;
            }
            add(std::move(heading));
        }
        add(std::move(r));
        return;
    }
    if (part == "40") {
        tender(l, r);
        return;
    }
    (void)next;
    add(std::move(r));
}

// Reads the catalogue year, codes, document number and currency from the 0010 record. Later lines
// depend on year_ and finish_file on euro_, so this record has to precede the lines it governs.
void rsu_reader::header(const std::string& l, new_row& r)
{
    if (kind_ == rsu_kind::rsu) {
        if (old()) {
            // An older RSU with "90" in columns 48 and 49 has its three codes in columns 50 to 52
            // instead of 15 to 17.
            const bool ninety = col(l, 48, 2) == "90";
            r.eenheid = ninety ? "90" : col(l, 13, 2);
            r.opmaakcode = text::rtrim(col(l, ninety ? 50 : 15, 1));
            r.aard_regel = text::rtrim(col(l, ninety ? 51 : 16, 1));
            r.code_aanw = text::rtrim(col(l, ninety ? 52 : 17, 1));
            year_ = ninety ? 90 : 95;
        } else {
            r.opmaakcode = text::rtrim(col(l, 19, 1));
            r.aard_regel = text::rtrim(col(l, 20, 1));
            r.code_aanw = text::rtrim(col(l, 21, 1));
            const int year = static_cast<int>(text::val(col(l, 13, 4)));
            // Years are brought down to the catalogue they belong to: 2012 becomes 2005 and 2003
            // becomes 2000. Anything earlier keeps its two digits in the row and counts as 95 in
            // year_.
            if (year >= 2005) {
                r.eenheid = "2005";
                year_ = 2005;
            } else if (year >= 2000) {
                r.eenheid = "2000";
                year_ = 2000;
            } else {
                r.eenheid = col(l, 15, 2);
                year_ = 95;
            }
        }
        r.hoofdcode = text::rtrim(col(l, 76, 4));
        const std::string number = text::rtrim(old() ? col(l, 19, 8) : col(l, 23, 37));
        // A blank number does not wipe an earlier one, which matters when several parts are read
        // one after another and a later header has none.
        if (!is_blank(number)) bestek_number_ = number;
    } else if (kind_ == rsu_kind::nsu) {
        r.eenheid = text::rtrim(col(l, 14, 4));
        r.opmaakcode = text::rtrim(col(l, old() ? 18 : 20, 1));
        year_ = static_cast<int>(text::val(col(l, 14, 4)));
        r.hoofdcode = text::rtrim(col(l, 76, 4));
    } else {
        r.eenheid = text::rtrim(old() ? col(l, 9, 2) : col(l, 11, 4));
        r.opmaakcode = text::rtrim(col(l, old() ? 18 : 24, 1));
        year_ = static_cast<int>(text::val(r.eenheid));
        r.hoofdcode = text::rtrim(col(l, 78, 4));
    }
    if (year_ > 2005) year_ = 2005;
    if (kind_ != rsu_kind::rsu && text::val(r.eenheid) > 2005) r.eenheid = "2005";
    const long currency = kind_ == rsu_kind::zsu ? 82 : 80;
    euro_ = col(l, currency, 3) == "EUR";
}

// Adds a heading row, line number 0 and a key of two characters plus blanks, whenever the part or
// those two characters differ from the previous text line. It is a copy of the first line, with
// waiting tab stops in place of the text. It must be called before that line is added, so that the
// heading comes first.
void rsu_reader::heading_rows(const new_row& r)
{
    const std::string paragraph = r.bestekdeel + left(r.indicatief, 2);
    if (paragraph == last_paragraph_) return;
    last_paragraph_ = paragraph;
    new_row heading = r;
    heading.opmaakcode.clear();
    heading.regelnr = 0;
    heading.indicatief = left(r.indicatief, 2) + std::string(6 + e_, ' ');
    if (!pending_tabs_.empty()) heading.tekst = pending_tabs_;
    add(std::move(heading));
}

void rsu_reader::text_part(const std::string& l, new_row& r)
{
    // A reference on purpose: turning part 11 into 10 below changes the row itself, and
    // heading_rows then makes its heading under the new part.
    std::string& part = r.bestekdeel;
    const bool free_part = part == "05" || part == "32" || part == "38";
    std::string end;
    if (free_part) {
        if (old()) {
            r.opmaakcode = col(l, 14 + e_, 1) == "1" ? "V" : text::rtrim(col(l, 13 + e_, 1));
            r.tekst = handled(col(l, 15 + e_, 64), 64, "1");
        } else {
            r.aard_regel = text::rtrim(col(l, 14 + e_, 1));
            r.opmaakcode = col(l, 15 + e_, 1) == "1" ? "V" : "";
            end = col(l, 81 + e_, 1);
            r.tekst = handled(col(l, 16 + e_, 65), 65, end);
        }
    } else {
        if (version_ == 313 && year_ < 2005 && part == "11") part = "10";
        r.opmaakcode = text::rtrim(col(l, old() ? 13 : 14 + e_, 1));
        if (old()) {
            r.tekst = handled(text::alltrim(col(l, 14, 65)), 65, "1");
        } else {
            end = col(l, 80 + e_, 1);
            r.tekst = handled(text::alltrim(col(l, 15 + e_, 65)), 65, end);
            r.jaarmaand = text::alltrim(col(l, release_col(81 + e_), 6));
            r.aard_regel = r.jaarmaand.empty() ? "1" : "0";
        }
        // The third key character is set to "0" before the row is filed, so headings and later
        // lookups see the final key.
        r.indicatief = text::stuff(r.indicatief, 3, 1, "0");
    }
    r.inspring = level_;
    level_ = has(r.tekst, "\r") ? 0 : inspring_.bepaalinspring(r.tekst, level_);
    heading_rows(r);
    add(std::move(r));
}

// Reads a line of the tender form and meanwhile collects the tender regulation from a sentence
// that may run over several lines. Here "~" becomes a blank, whereas the other text parts turn it
// into a tab.
void rsu_reader::tender(const std::string& l, new_row& r)
{
    r.opmaakcode = text::rtrim(col(l, 13 + e_, 1));
    std::string t = col(l, 14 + e_, 65);
    const std::string raw_text = text::rtrim(t);
    if (!old()) {
        t = text::strtran(text::strtran(text::rtrim(t), "~", " "), "¥", "\t");
        if (static_cast<long>(text::len(t)) < 65) t += col(l, 79 + e_, 1) == "1" ? "\r" : "\n";
    } else {
        t = raw_text;
    }
    r.tekst = t;
    // A form whose "Behoort bij" line is numbered 0 counts from zero; from here on its lines are
    // raised by one so that the count starts at 1.
    if (left(text::ltrim(raw_text), 11) == "Behoort bij" && text::val(col(l, 11 + e_, 3)) == 0)
        behoort_bij_zero_ = true;
    double number = text::val(col(l, 11 + e_, 2)) + (behoort_bij_zero_ ? 1 : 0);
    // Two digits cannot count past 99, so from there the number follows from the previous line:
    // after 98, two lines both numbered 99 become 99 and 100.
    if (number >= 99) number = last_tender_line_ + 1;
    r.regelnr = number;
    last_tender_line_ = number;
    // The statement of the tender regulation (catalogue years up to 2005).
    const std::string opening = "doen overeenkomstig de bepalingen";
    if (year_ <= 2005) {
        if (left(text::ltrim(raw_text), static_cast<long>(opening.size())) == opening) {
            regulation_open_ = true;
            regulation_lines_ = 0;
            regulation_name_ = text::alltrim(text::strtran(raw_text, opening + " van", ""));
            regulation_line_ = r.regelnr;
            regulation_sub_ = 1;
        } else if (regulation_open_) {
            // The sentence may have at most five lines between its opening and its closing words.
            // A sixth one ends the search and leaves the regulation empty, so no setting is
            // written for it.
            ++regulation_lines_;
            if (has(raw_text, "en met inachtneming")) {
                regulation_open_ = false;
                regulation_name_ += " " + left(raw_text, text::at("en met", raw_text) - 1);
                regulation_ = regulation_name_;
            } else if (regulation_lines_ > 5) {
                regulation_open_ = false;
                regulation_ = "";
            } else {
                regulation_name_ += raw_text + " ";
                r.regelnr = regulation_line_;
                r.defi_inh = std::to_string(++regulation_sub_);
            }
        }
    }
    add(std::move(r));
}

// Reads an ordinary item line. The text is repaired and closed first, then the coded columns
// follow, and free_and_head_rules finally numbers and stores the row.
void rsu_reader::item(const std::string& l, new_row& r)
{
    const long o = old() ? -1 : 0; // the older columns lie one further left
    r.opmaakcode = text::rtrim(col(l, 13 + e_, 1));
    r.aard_regel = text::rtrim(col(l, 14 + e_, 1));
    std::string t = col(l, 15 + e_, 50);
    const long close = text::at("}", t);
    const long hash = text::at("#", t);
    // A "#" that comes before the first "}", or stands without one, is read as an opening brace.
    // Within the first three positions it gets a second brace in front: "#12}" becomes "{{12}".
    if (hash > 0 && (close == 0 || hash < close)) {
        t = text::stuff(t, hash, 1, "{");
        if (hash <= 3) t = "{" + t;
    }
    t = handled(t, 50, old() ? "1" : col(l, 65 + e_, 1));
    // One closing brace too many means that the opening one is absent, so it is put at the front:
    // "ab}" becomes "{ab}".
    if (text::occurs("}", t) == text::occurs("{", t) + 1) t = "{" + t;
    r.tekst = t;
    r.hoofdcode = text::rtrim(col(l, 66 + o + e_, 6));
    r.defi_inh = text::rtrim(col(l, 72 + o + e_, 2));
    r.eenheid = text::rtrim(col(l, 74 + o + e_, 4));
    const std::string key = padr(r.indicatief, 8 + e_);
    const bool head = r.regelnr <= 1 && text::right(key, 2) == "00" && substr(key, 6, 1) == "0";
    r.code_hvh = text::rtrim(settlement_code(col(l, 87 + o + e_, 1), head));
    r.hoeveelhd = read_quantity(col(l, 78 + o + e_, 9));
    // Lines other than the head of an item keep a settlement code only when they also have a
    // quantity or a unit.
    if (!head && r.hoeveelhd == 0 && r.eenheid.empty()) r.code_hvh.clear();
    r.code_aanw = text::rtrim(col(l, 88 + o + e_, 1));
    r.versie_rb = text::rtrim(col(l, 89 + o + e_, 1));
    const std::string digit = col(l, 88 + o + e_, 1);
    if (!is_blank(digit)) {
        const int d = static_cast<int>(text::val(digit));
        // A digit one lower than the last one continues a countdown and is no code of this row.
        // The digit is remembered in either case, so the next line is measured against it.
        if (fill_in_ >= 0 && d == fill_in_ - 1) r.code_aanw.clear();
        fill_in_ = d;
    }
    if (!old())
        r.jaarmaand = text::alltrim(col(l, release_col(90 + e_), 6));
    else
        r.jaarmaand = text::alltrim(col(l, 89 + e_, 6));
    if (clipboard_ && r.regelnr == 0 && !is_blank(col(l, 96, 15))) {
        const double amount = text::val(col(l, 96, 15));
        // Line ends are removed before padding, so that the amount starts exactly at position 51
        // of the text, in ten positions with two decimals.
        r.tekst = padr(text::strtran(text::strtran(r.tekst, "\r", ""), "\n", ""), 50) +
                  text::str(amount, 10, 2);
    }
    r.inspring = level_;
    if (!old()) level_ = has(r.tekst, "\r") ? 0 : inspring_.bepaalinspring(r.tekst, level_);
    free_and_head_rules(r);
}

// Reads a bid-form line of a ZSU. Its columns change at version 310 and not at 311 like the
// others, so a text with an unreadable version, taken as 310, uses the newer bid-form columns.
// Without a position in the key, "00" is filled in.
void rsu_reader::bid_form(const std::string& l, new_row& r)
{
    const bool older = version_ < 310;
    const std::string item = col(l, 3, 6);
    const std::string position = older ? std::string("00") : col(l, 9, 2);
    r.indicatief = item + (is_blank(position) ? std::string("00") : position);
    r.regelnr = 0;
    const std::string t = older ? col(l, 9, 50) : col(l, 11, 50);
    r.tekst = text::rtrim(left(t, has(t, "\r") ? text::at("\r", t) - 1 : 50));
    r.hoofdcode = "000000";
    r.defi_inh = "00";
    r.eenheid = text::rtrim(col(l, older ? 59 : 61, 4));
    r.hoeveelhd = read_quantity(col(l, older ? 63 : 65, 9));
    r.code_hvh = text::rtrim(settlement_code(col(l, older ? 72 : 74, 1), true));
    if (!older) r.jaarmaand = text::alltrim(col(l, release_col(106), 6));
    const double price = text::val(col(l, older ? 73 : 75, older ? 9 : 8)) / 100;
    double amount = text::val(col(l, older ? 89 : 91, 15)) / 100;
    // Prices and amounts are written in hundredths. A price of 00001250 is 12.50, and with a
    // quantity of 4 and no amount the amount becomes 50.00.
    if (price != 0 && amount == 0) amount = text::round(price * r.hoeveelhd, 2);
    r.tekst += "\r";
    if (amount != 0)
        r.tekst =
            padr(text::rtrim(text::strtran(r.tekst, "\r", "")), 50) + text::str(amount, 10, 2);
    r.prijs = price;
    const std::string unit = text::upper(r.eenheid);
    // Lines in money, and items starting with 9 other than those under 95, are stored without a
    // quantity. This has to come after the amount has been worked out from it.
    if ((has(unit, "GLD") || has(unit, "EUR") || left(item, 1) == "9") && left(item, 2) != "95")
        r.hoeveelhd = 0;
    free_and_head_rules(r);
}

// Steps shared by item and bid-form lines: tail items, free items and headings, the
// head rows' quantity and unit, tab stops.
void rsu_reader::free_and_head_rules(new_row& r)
{
    const std::string key = padr(r.indicatief, 8 + e_);
    const std::string number = left(key, 6);
    if (number == "960020") r.btw = 3;
    if (substr(r.hoofdcode, 5, 2) == "99") r.aard_regel = "9";
    const bool heading = substr(key, 6, 1) == " ";
    const bool free = r.hoofdcode == "000000" || heading;
    // Items the writer numbered one lower come back numbered as in the document.
    const bool lowered = heading || r.hoofdcode == "000000" || left(number, 2) == "96";
    if (free) {
        static const char* tails[] = {"918880", "919990", "929990", "939990", "949990"};
        bool tail = left(number, 2) == "96";
        for (const char* t : tails)
            tail = tail || number == t;
        const bool opens = !find("23", key, 0) && !find("23", key, 1);
        if (r.hoofdcode == "000000" && tail && r.regelnr == 1 && opens && previous_head_ != key)
            r.regelnr = 0;
        r.hoofdcode = "000000";
        r.aard_regel = "9";
    }
    const bool position_00 = text::right(key, 2) == "00";
    if (lowered && r.regelnr > 0 && kind_ != rsu_kind::zsu) r.regelnr += 1;
    previous_head_ = key;
    new_row& added = add(std::move(r));
    // The position is kept because adding the copy may move the vector's storage. After that
    // `added` must not be used any more, and the row is fetched again by its position.
    const std::size_t at = rows_.size() - 1;
    if (free && added.regelnr == 0 && !find("23", key, 1)) {
        new_row copy = rows_[at];
        copy.regelnr = 1;
        copy.opmaakcode.clear();
        add(std::move(copy));
    }
    new_row& current = rows_[at];
    if (position_00 && current.regelnr == 1) {
        if (new_row* zero = find("23", key, 0); zero && zero != &current) {
            zero->hoeveelhd = current.hoeveelhd;
            zero->eenheid = current.eenheid;
            if (substr(key, 6, 1) == "0")
                current.code_hvh = zero->code_hvh;
            else
                zero->code_hvh = current.code_hvh;
        }
    }
    if (position_00 && !pending_tabs_.empty()) {
        new_row* target = find("23", key, 1);
        if (!target) target = find("23", key, 0);
        if (target) target->tekst = padr(left(target->tekst, 50), 50) + pending_tabs_;
    }
}

std::string regulation_name(std::string name);

// Empty when no complete statement was found, which the caller takes as a reason to leave the
// setting as it is.
std::string rsu_reader::regulation() const
{
    return regulation_.empty() ? std::string() : regulation_name(regulation_);
}

// Final pass over rows that needs the whole text read: money units get the currency of the header,
// empty item lines of kind 1 are marked deleted, and indent is reduced to 0 or 1. It must precede
// storing, which reads these marks.
void rsu_reader::finish_file()
{
    for (auto& r : rows_) {
        const std::string unit = text::upper(text::alltrim(r.eenheid));
        if (unit == "GLD" || unit == "EUR") r.eenheid = euro_ ? "EUR" : "gld";
        if (r.bestekdeel == "23" && r.aard_regel == "1" && is_blank(r.tekst)) r.deleted = true;
        if (r.inspring > 0) r.inspring = 1;
    }
    // Registration fields made up of zeros, or entirely blank, count as not filled in. Without the
    // second field the first is dropped as well.
    if (text::alltrim(reg_.field1).find_first_not_of('0') == std::string::npos)
        reg_.field1.clear();
    if (text::alltrim(reg_.field2).find_first_not_of('0') == std::string::npos)
        reg_.field2.clear();
    if (text::alltrim(reg_.field3).find_first_not_of('0') == std::string::npos)
        reg_.field3.clear();
    if (reg_.field2.empty()) reg_.field1.clear();
}

struct regulation_rule
{
    const char* year;
    const char* name;
};

// Brings the collected sentence down to a fixed name by the year found in it. The rules are tried
// in the order listed, so with two years in the text the earlier rule wins, and a text without a
// listed year gives "ARW 2005".
std::string regulation_name(std::string name)
{
    name = text::strtran(text::strtran(name, "\r", ""), "\n", "");
    static const regulation_rule rules[] = {{"1991", "UAR EG 1991"},
                                            {"2001", "UAR 2001"},
                                            {"1986", "UAR 1986"},
                                            {"2004", "ARW 2004"},
                                            {"2005", "ARW 2005"}};
    for (const auto& rule : rules)
        if (has(name, rule.year)) return rule.name;
    return "ARW 2005";
}

// Appends the rows in reading order, leaving out the deleted ones. The table must have
// `indicatief`, which is padded to its real width; other fields are written only if they are
// present.
void store_rows(xbase::table& t, const std::vector<new_row>& rows)
{
    const int width = t.field(t.require_field("indicatief")).width;
    // Fields by index, and a blank appended row left alone where the value is blank too.
    auto field = [&t](std::string_view name) { return t.field_index(name); };
    const int bestekdeel = field("bestekdeel"), indicatief = field("indicatief"),
              regelnr = field("regelnr"), tekst = field("tekst"), hoofdcode = field("hoofdcode"),
              defi_inh = field("defi_inh"), eenheid = field("eenheid"),
              hoeveelhd = field("hoeveelhd"), code_hvh = field("code_hvh"),
              code_aanw = field("code_aanw"), aard_regel = field("aard_regel"),
              opmaakcode = field("opmaakcode"), versie_rb = field("versie_rb"),
              wpakket = field("wpakket"), calcset = field("calcset"), inspring = field("inspring"),
              jaarmaand = field("jaarmaand"), prijs = field("prijs"), btw = field("btw");
    auto put_text = [&t](int f, const std::string& v) {
        if (f >= 0 && !v.empty()) t.set(f, xbase::value(v));
    };
    auto put_number = [&t](int f, double v) {
        if (f >= 0 && v != 0) t.set(f, xbase::value(v));
    };
    for (const auto& r : rows) {
        if (r.deleted) continue;
        t.append_blank();
        put_text(bestekdeel, r.bestekdeel);
        put_text(indicatief, padr(r.indicatief, width));
        put_number(regelnr, r.regelnr);
        put_text(tekst, r.tekst);
        put_text(hoofdcode, r.hoofdcode);
        put_text(defi_inh, r.defi_inh);
        put_text(eenheid, r.eenheid);
        put_number(hoeveelhd, r.hoeveelhd);
        put_text(code_hvh, r.code_hvh);
        put_text(code_aanw, r.code_aanw);
        put_text(aard_regel, r.aard_regel);
        put_text(opmaakcode, r.opmaakcode);
        put_text(versie_rb, r.versie_rb);
        put_text(wpakket, r.wpakket);
        // A number above 999999 is passed on as zero, which put_number does not write, so the
        // field stays blank.
        put_number(calcset, r.calcset > 999999 ? 0.0 : r.calcset);
        // The field is one digit wide when it is added by imp_rsu, and clipboard rows have not
        // been through finish_file, so the level is limited to 9 here.
        put_number(inspring, std::min(r.inspring, 9));
        put_text(jaarmaand, r.jaarmaand);
        put_number(prijs, r.prijs);
        put_number(btw, r.btw);
    }
}

// Sets `tekst` (and `eenheid`, `hoeveelhd`) of the first row of part and key, adding it
// when `add` and there is none.
void set_setting(xbase::table& t, std::string_view part, std::string_view key, bool add,
                 const std::function<void(xbase::table&)>& change)
{
    const std::string order = t.order();
    // The search runs without an index order, through the records as they lie in the table; the
    // caller's order is put back at the end. `change` is called with the table standing on the row
    // found or added.
    t.set_order("");
    bool found = false;
    for (t.go_top(); !t.eof(); t.skip()) {
        if (text::rtrim(t.get("bestekdeel").as_string()) == part &&
            text::rtrim(t.get("indicatief").as_string()) == key) {
            found = true;
            break;
        }
    }
    if (!found && add) {
        t.append_blank();
        t.set("bestekdeel", xbase::value(std::string(part)));
        t.set("indicatief", xbase::value(std::string(key)));
        found = true;
    }
    if (found) change(t);
    t.set_order(order);
}

} // namespace

// Reads a file, or the clipboard when the name is "_cliptext" in any case, into the table that is
// in use under the stem of tctmppathfile. Unsuitable text ends in a message and an early return,
// before this function has touched the table.
rsu_read_result imp_rsu(exchange_context& ctx, const rsu_read_args& args)
{
    rsu_read_result result;
    const bool clipboard = text::lower(text::alltrim(args.tcrsufile)) == "_cliptext";
    const std::filesystem::path file = unquoted(args.tcrsufile);
    const rsu_kind kind = clipboard ? rsu_kind::rsu : kind_of_extension(file.extension().string());
    const std::string title = "Inlezen " + kind_name(kind) + "-bestand";
    const std::string refused =
        "Dit " + kind_name(kind) + "-bestand is niet correct en kan niet worden ingelezen.";
    std::vector<std::string> lines;

    auto read_file = [&](const std::filesystem::path& p) -> bool {
        std::ifstream in(p, std::ios::binary);
        if (!in) return false;
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // Lines are added to those already there, so several parts form one text. A file that
        // cannot be opened adds nothing, and the test on the first line then refuses it.
        for (auto& l : split_lines(text::from_cp1252(bytes), false))
            lines.push_back(std::move(l));
        return true;
    };

    if (clipboard) {
        lines = split_lines(ctx.get_clipboard ? ctx.get_clipboard() : std::string(), true);
        if (args.tnjaarversie != 0 && !args.tlcalc && !lines.empty() &&
            left(lines[0], 4) == "0010") {
            const int y = static_cast<int>(text::val(col(lines[0], 13, 4)));
            // Both years are reduced to a catalogue before they are compared, so text from 2012
            // fits a document of 2005. The test is skipped for a calculation, without a given
            // year, or when the text does not start with a header.
            const int year = y >= 2005 ? 2005 : y >= 2000 ? 2000 : 95;
            const int wanted = args.tnjaarversie >= 2005 ? 2005 : args.tnjaarversie;
            if (year != wanted) {
                zetmessage("De tekst op het klembord hoort bij catalogus " + std::to_string(year) +
                           " en is niet geplakt.");
                return result;
            }
        }
    } else {
        read_file(file);
        // A file that is no RAW text at all is refused before any question.
        if (lines.empty() || left(lines[0], 6) != "001001") {
            xakkoord(refused + "\nRegel 1", title, 64);
            result.result = result.llsucces = false;
            return result;
        }
        if (kind == rsu_kind::rsu) {
            // An RSU is taken as complete when its last line is of part 40 or 50. Until then the
            // user may add parts: a blank answer cancels the whole reading, while another answer
            // than "J", or no file chosen, goes on with what has been read.
            while (!lines.empty() && left(lines.back(), 2) != "40" &&
                   left(lines.back(), 2) != "50") {
                const std::string answer = xakkoord("Dit RSU bestand bestaat mogelijk uit "
                                                    "meerdere delen, wilt u nog een deel inlezen",
                                                    "Tarnok", 35);
                if (answer == " ") {
                    result.result = result.llsucces = false;
                    return result;
                }
                if (answer != "J") break;
                zetmessage("Kies een RSU, NSU of ZSU bestek ...");
                const auto folder = std::filesystem::is_directory(ctx.bestekdirectory)
                                        ? ctx.bestekdirectory
                                        : std::filesystem::path();
                const auto more = ctx.pick_rsu_part ? ctx.pick_rsu_part(folder) : std::nullopt;
                if (!more || !std::filesystem::exists(*more)) break;
                read_file(*more);
            }
        }
        zetmessage(" Totaal aantal te beoordelen regels : " + std::to_string(lines.size()));
    }

    rsu_reader reader(ctx, kind, clipboard);
    // The version has to be set before check, which picks both line lengths and numeric columns by
    // it.
    if (!lines.empty()) reader.set_version(lines[0]);
    if (const std::size_t bad = reader.check(lines)) {
        zetmessage();
        xakkoord(refused + "\nRegel " + std::to_string(bad), title, 64);
        result.result = result.llsucces = false;
        return result;
    }

    xbase::session& s = ctx.session;
    const std::string alias = std::filesystem::path(args.tctmppathfile).stem().string();
    xbase::table& target = s.select(alias);
    // A table without the indent field gets it now, before store_rows looks up the field
    // positions.
    if (!target.has_field("inspring"))
        target.add_field({"inspring", xbase::field_type::numeric, 1, 0});
    if (target.has_tag("zp1")) target.set_order("zp1");

    // The lines are handed over to the reader here; `lines` must not be used after this.
    reader.read(std::move(lines));
    if (!clipboard) reader.finish_file();
    // The tags are built anew at the end; kept up row by row they would cost more than
    // the reading itself.
    target.drop_all_tags();
    store_rows(target, reader.rows());
    if (!clipboard) {
        if (!reader.bestek_number().empty())
            set_setting(target, "03", "000002", true, [&](xbase::table& t) {
                t.set("tekst", xbase::value(reader.bestek_number()));
            });
        // The regulation is filled in only where its row already exists. Its name replaces the
        // first 20 positions of the text, and what stands from position 21 on is kept.
        if (const std::string name = reader.regulation(); !name.empty())
            set_setting(target, "03", "000003", false, [&](xbase::table& t) {
                t.set("tekst",
                      xbase::value(padr(name, 20) + text::substr(t.get("tekst").as_string(), 21)));
                t.set("hoeveelhd", xbase::value(2000.0));
            });
        if (reader.euro())
            set_setting(target, "02", "01", true, [](xbase::table& t) {
                t.set("tekst", xbase::value("euro    1.0000000 EUR   EUR"));
                t.set("eenheid", xbase::value("EUR"));
            });
        result.reg = reader.reg();
        progress(1, 1);
        zetmessage("Bestek wordt gesorteerd...");
        indexbst(s, {.data = ctx.data_folder, .current = {}});
    } else {
        indexbst(s, {.data = ctx.data_folder, .current = {}});
    }
    // The working table is selected again, so the caller finds it current after the index has been
    // rebuilt.
    s.select(alias);
    zetmessage();
    return result;
}

} // namespace tarnok::raw

namespace tarnok::raw {

// Makes a fresh working table from the template for this kind and leaves it open for exclusive use
// under the file name of `working_stem`. Files already there under that name are overwritten.
// imp_rsu finds the table by the stem of the same path, so the name should contain no dot.
void prepare_working_copy(exchange_context& ctx, rsu_kind kind,
                          const std::filesystem::path& working_stem)
{
    const std::string templ = kind == rsu_kind::nsu   ? "dnota"
                              : kind == rsu_kind::zsu ? "dinschr"
                                                      : "dbstk";
    // A template whose name starts with an underscore takes precedence over the standard one, and
    // its companion files are then taken from the same set.
    const bool own = std::filesystem::exists(ctx.data_folder / ("_" + templ + ".dbf"));
    const std::string stem = own ? "_" + templ : templ;
    // The memo and index files are copied when they exist. The table itself is required: copy_file
    // throws when it is absent.
    for (const char* ext : {".fpt", ".cdx"}) {
        const auto from = ctx.data_folder / (stem + ext);
        if (std::filesystem::exists(from)) {
            auto to = working_stem;
            to += ext;
            std::filesystem::copy_file(from, to,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    auto table_file = working_stem;
    table_file += ".bst";
    std::filesystem::copy_file(ctx.data_folder / (stem + ".dbf"), table_file,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string alias = working_stem.filename().string();
    xbase::open_options exclusive;
    exclusive.mode = xbase::open_mode::exclusive;
    xbase::table& t = ctx.session.open(table_file, alias, exclusive);
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string part = text::rtrim(t.get("bestekdeel").as_string());
        // Of the template's content, parts 01 to 04 stay, and so do rows without a key. The rest
        // is removed so that the rows read from the exchange text do not end up among template
        // rows.
        const bool keep = part == "01" || part == "02" || part == "03" || part == "04" ||
                          text::alltrim(t.get("indicatief").as_string()).empty();
        if (!keep) t.remove();
    }
}

// Prepares the working copy and reads the file into it. For printed lines that is all; for the
// other layout the rich-text fields are dropped before the reading and the lines converted after
// it, and only if the reading succeeded.
rsu_read_result open_rsu(exchange_context& ctx, const std::filesystem::path& file,
                         const std::filesystem::path& working_stem, rsu_layout layout)
{
    prepare_working_copy(ctx, kind_of_extension(file.extension().string()), working_stem);
    if (layout == rsu_layout::printed_lines)
        return imp_rsu(ctx, {.tcrsufile = "\"" + file.string() + "\"",
                             .tctmppathfile = working_stem.string()});
    // The copy loses the rich-text fields for the read and its lines are joined into them
    // afterwards (a table that has them is never converted).
    const std::string alias = working_stem.filename().string();
    // The fields must be gone before imp_rsu runs, since a table that still has them would be left
    // unconverted at the end.
    if (ctx.session.used(alias)) {
        xbase::table& t = ctx.session.get(alias);
        for (const char* field : {"tekstrtf", "niet", "maxvrij"})
            if (t.has_field(field)) t.drop_field(field);
    }
    rsu_read_result r = imp_rsu(
        ctx, {.tcrsufile = "\"" + file.string() + "\"", .tctmppathfile = working_stem.string()});
    if (r.result && ctx.session.used(alias)) {
        document_settings settings;
        settings.data_folder = ctx.data_folder;
        document::converteernaarrtf(ctx.session, alias, settings);
    }
    return r;
}

} // namespace tarnok::raw
