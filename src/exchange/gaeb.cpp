/*
 * Reads a D83 bill into the document table and writes the priced items back as a D84 offer. On
 * import `d83_reader` gathers the records of one section or item in `open_`, and `finish` writes
 * them as two table rows when the next group starts or the file ends. Numbers are given out by
 * `next_number`, while the bill's own ordinals and flags are kept in `postext` and `d831`. The
 * export takes these up again, adds up section totals on the way and writes the file only after
 * all values fitted their fields.
 */
#include "exchange/gaeb.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "document/backup.h"
#include "document/locals.h"
#include "platform/text/cp850.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

namespace tarnok::estimates {

namespace {

const char* const d83_title = "Importeren D83-begroting";
const char* const d84_title = "Exporteren D84";

// The columns `from` to `to` (1-based) of a record, blank where the line is shorter.
std::string cols(const std::string& line, long from, long to)
{
    return text::substr(line, from, to - from + 1);
}

// The next group number of the running number `run`; nothing beyond the numbering.
std::optional<std::string> next_number(const std::string& run, char kind)
{
    // Adds `by` and keeps the width of the digits: "010" plus 10 becomes "020". A result above
    // `limit` gives nothing, which ends the import.
    const auto bump = [](const std::string& digits, int by,
                         int limit) -> std::optional<std::string> {
        const int n = static_cast<int>(text::val(digits)) + by;
        if (n > limit) return std::nullopt;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", static_cast<int>(digits.size()), n);
        return std::string(buf);
    };
    switch (kind) {
    case '1':
        // Only the first two digits count for a first-level section, so after item "101030" comes
        // section "11".
        if (run.empty()) return "10";
        return bump(run.substr(0, 2), 1, 99);
    case '2':
        // A second-level section before any first-level one goes under section 10.
        if (run.empty()) return "101";
        if (run.size() == 2) return run + "1";
        // The second level is a single digit, so after "109" there is no further section; from
        // item "101030" the next one is "102".
        if (run[2] == '9') return std::nullopt;
        return run.substr(0, 2) + std::string(1, static_cast<char>(run[2] + 1));
    default:
        // An item number has two digits, one digit and three digits. Levels the bill does not have
        // are filled with 1, so an item right under section "10" becomes "101010". Items go up by
        // 10, from "010" to "990", which leaves room for 99 under one second-level section.
        if (run.empty()) return "101010";
        if (run.size() == 2) return run + "1010";
        if (run.size() == 3) return run + "010";
        if (const auto last = bump(run.substr(3, 3), 10, 990)) return run.substr(0, 3) + *last;
        return std::nullopt;
    }
}

struct group
{
    std::string number, ordinal, flags, unit, title, short_text, long_text;
    double quantity = 0;
    bool item = false;
};

class d83_reader
{
public:
    explicit d83_reader(xbase::table& t) : t_(t) {}

    // False when a group goes beyond the numbering.
    bool line(const std::string& l)
    {
        const std::string type = text::left(l, 2);
        if (type == "11" || type == "21") {
            // The group before must be written while `open_` still holds it, as the lines below
            // replace it.
            finish();
            const bool item = type == "21";
            // Blank columns 5 and 6 mean that the ordinal has only its first level, so the record
            // opens a first-level section.
            const char kind = item ? 'i' : (text::alltrim(cols(l, 5, 6)).empty() ? '1' : '2');
            const auto number = next_number(run_, kind);
            if (!number) return false;
            run_ = *number;
            open_ = group{};
            open_->number = run_;
            open_->item = item;
            open_->ordinal = cols(l, 3, 10);
            if (item) {
                open_->flags = cols(l, 12, 23);
                // The field holds thousandths without a decimal point: "00000012500" is read as
                // 12.5.
                open_->quantity = text::val(cols(l, 24, 34)) / 1000;
                open_->unit = cols(l, 35, 38);
            }
            ++groups_;
        } else if (open_ && (type == "12" || type == "25")) {
            std::string& to = type == "12" ? open_->title : open_->short_text;
            const std::string part = text::rtrim(cols(l, 3, 74));
            to += to.empty() ? part : " " + part;
        } else if (open_ && type == "26") {
            // `seen_long_` remembers that a long text has begun even if its first line was blank;
            // without it the break after that blank line would be lost.
            if (!open_->long_text.empty() || seen_long_) open_->long_text += "\r";
            open_->long_text += text::rtrim(cols(l, 6, 74));
            seen_long_ = true;
        }
        return true;
    }

    // Writes the open group, if there is one, as rows 0 and 1 with the same key, unit and
    // quantity; only number and text differ. Row 0 gets the short text or title, row 1 the long
    // text, which for a section is preceded by its title. It must also be called after the last
    // record, as no new group follows to trigger it.
    void finish()
    {
        seen_long_ = false;
        if (!open_) return;
        const group& g = *open_;
        const std::string head = g.item ? g.short_text : g.title;
        std::string body = g.long_text;
        if (!g.item) body = g.long_text.empty() ? g.title : g.title + "\r" + g.long_text;
        for (int regelnr : {0, 1}) {
            t_.append_blank();
            t_.set("bestekdeel", xbase::value(std::string("23")));
            t_.set("indicatief", xbase::value(text::padr(g.number, 6) + "00"));
            t_.set("regelnr", xbase::value(static_cast<double>(regelnr)));
            t_.set("tekstrtf", xbase::value(regelnr == 0 ? head : body));
            t_.set("hoofdcode", xbase::value(std::string(g.item ? "999999" : "")));
            t_.set("eenheid", xbase::value(g.unit));
            t_.set("hoeveelhd", xbase::value(g.quantity));
            t_.set("code_hvh", xbase::value(std::string(g.item ? "V" : "")));
            t_.set("d831", xbase::value(g.flags));
            t_.set("postext", xbase::value(g.ordinal));
        }
        open_.reset();
    }

    int groups() const { return groups_; }

private:
    xbase::table& t_;
    std::string run_;
    std::optional<group> open_;
    bool seen_long_ = false;
    int groups_ = 0;
};

std::optional<std::vector<std::string>> d83_lines(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) return std::nullopt;
    std::vector<std::string> lines;
    std::istringstream split(all.str());
    for (std::string l; std::getline(split, l);) {
        // The file is opened in binary mode, so the carriage return of a CR LF line end is still
        // there and is taken off by hand.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(text::left(text::from_cp850(l), 130));
    }
    return lines;
}

void prepare_table(xbase::table& t)
{
    // Walks the records without an index and removes the numbered rows of part 23 that came with
    // the template. Rows of that part with a blank `indicatief` stay.
    t.set_order("");
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
            !text::alltrim(t.get("indicatief").as_string()).empty())
            t.remove();
    t.pack();
    add_d83_fields(t);
}

// The third row of part 23 in index order: the first item, where the window opens.
void go_to_first_item(xbase::table& t)
{
    if (t.has_tag("zp1")) t.set_order("zp1");
    int n = 0;
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "23" && ++n == 3) return;
    t.go_top();
}

} // namespace

void add_d83_fields(xbase::table& t)
{
    const std::vector<xbase::tag_def> tags = t.tags();
    // Each field is added only when it is absent, so calling this for a document that already has
    // them leaves the columns as they are.
    if (!t.has_field("d831")) t.add_field({"d831", xbase::field_type::character, 12, 0});
    if (!t.has_field("postext")) t.add_field({"postext", xbase::field_type::character, 12, 0});
    t.replace_tags(tags);
}

bool imp_d83(backup_host& window, const estimate_settings& settings,
             const std::filesystem::path& file)
{
    const auto lines = d83_lines(file);
    const auto has_group = [&] {
        for (const std::string& l : *lines)
            if (text::left(l, 2) == "11" || text::left(l, 2) == "21") return true;
        return false;
    };
    // `has_group` looks into `lines` without a check of its own, so the test for an unreadable
    // file has to come first.
    if (!lines || !has_group()) {
        xakkoord("Dit is geen D83-bestand.", d83_title, 48);
        return false;
    }
    const undo_off undo(settings.isundo);
    xbase::table& t = window.session().select(window.name());
    // Read from the template first, so that the save below keeps its other settings (its
    // currency among them) rather than writing the defaults over them.
    locals& l = window.window_locals();
    l.Init();
    prepare_table(t);
    d83_reader reader(t);
    double done = 0;
    // Inside this loop `l` is a line of the bill and hides the settings of the same name, which
    // are meant again further down.
    for (const std::string& l : *lines) {
        progress(++done, static_cast<double>(lines->size()), d83_title);
        if (!reader.line(l)) {
            progress(1, 1);
            window.zetmessage({});
            xakkoord("De D83-hoeveelhedenstaat heeft meer onderdelen dan de nummering toelaat.",
                     d83_title, 48);
            return false;
        }
    }
    reader.finish();

    l.fold_mode = "CALC";
    l.fold_calc = 1;
    l.fold_all = 3;
    l.fold_romp = 1;
    l.tarieveninbestek = 2;
    l.s_projekt.clear();
    l.s_tari_aut = true;
    go_to_first_item(t);
    // The record number is kept over `save`, after which the document table is selected again and
    // put back on the first item. The range test skips the jump when the table holds no such
    // record.
    const long at = t.recno();
    l.save();
    window.session().select(window.name());
    if (at > 0 && at <= t.reccount()) t.go(at);
    window.zetmessage({});
    progress(1, 1);
    return true;
}

namespace {

// A value in whole units zero-padded to `width`; nothing when negative or too wide.
std::optional<std::string> field(double value, int width)
{
    const double n = text::round(value, 0);
    if (n < 0) return std::nullopt;
    char buf[64];
    // The width in the format is only a minimum, so a longer number comes out in full and has to
    // be refused by the length test.
    std::snprintf(buf, sizeof buf, "%0*.0f", width, n);
    if (static_cast<int>(std::string(buf).size()) > width) return std::nullopt;
    return std::string(buf);
}

class d84_records
{
public:
    void add(std::string body)
    {
        // The text is padded to 74 characters and followed by a counter of six digits that starts
        // at 000001, which makes 80.
        char counter[16];
        std::snprintf(counter, sizeof counter, "%06d", ++count_);
        lines_.push_back(text::padr(body, 74) + counter);
    }
    int count() const { return count_; }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    int count_ = 0;
};

// Carries the item number from deep inside the record building to the message in `exp_d84`.
struct too_wide
{
    std::string item;
};

std::string checked(double value, int width, const std::string& item)
{
    if (auto f = field(value, width)) return *f;
    throw too_wide{item};
}

} // namespace

bool exp_d84(backup_host& window, const std::filesystem::path& target)
{
    writer_frame frame(window, d84_title);
    const std::vector<estimate_row> items = frame.rows([](const estimate_row& r) {
        return r.in_part("23") && r.regelnr == 0 && !r.is_heading();
    });
    d84_records out;
    out.add("00" + text::space(8) + "84L" + text::space(49) + "1122PPPPI90");
    out.add("01");
    double second = 0, first = 0;
    const estimate_row* previous = nullptr;
    // The ordinal is brought to exactly 8 characters, because the section totals pick their parts
    // from it by position.
    const auto ordinal = [](const estimate_row& r) {
        return text::padr(text::left(r.postext, 8), 8);
    };
    // Runs before each item and once at the end with nullptr. It compares the item already written
    // with the coming one: a change in the first three digits ends a second-level section, a
    // change in the first two ends the first-level one as well. The inner total is written before
    // the outer one. Totals are in hundredths over 12 digits, so 1234.50 becomes "000000123450".
    const auto close_sections = [&](const estimate_row* next) {
        if (!previous) return;
        const std::string oz = ordinal(*previous);
        const std::string item = text::rtrim(previous->item);
        const bool other3 = !next || text::left(next->item, 3) != text::left(previous->item, 3);
        const bool other2 = !next || text::left(next->item, 2) != text::left(previous->item, 2);
        if (other3 && text::substr(oz, 4, 1) != " ") {
            out.add("32" + text::left(oz, 4) + text::space(6) + checked(second * 100, 12, item));
            second = 0;
        }
        if (other2) {
            out.add("32" + text::left(oz, 2) + text::space(8) + checked(first * 100, 12, item));
            first = 0;
        }
    };
    try {
        double done = 0;
        for (const estimate_row& r : items) {
            frame.progress(++done, static_cast<double>(items.size()));
            close_sections(&r);
            const std::string oz = ordinal(r);
            const std::string item = text::rtrim(r.item);
            // An amount of 250 for a quantity of 20 is a unit price of 12.50, written in
            // thousandths as "00000012500". A zero quantity gives price 0 and avoids the division.
            const double price = r.hoeveelhd == 0 ? 0 : r.calcbedrag / r.hoeveelhd * 1000;
            // Flags, quantity and unit land in columns 12, 24 and 35, the same places from which
            // `d83_reader` takes them.
            out.add("21" + oz + " " + text::padr(text::left(r.d831, 12), 12) +
                    checked(r.hoeveelhd * 1000, 11, item) +
                    text::padr(text::left(r.eenheid, 4), 4));
            out.add("23" + oz + "  " + checked(price, 11, item));
            second += r.calcbedrag;
            first += r.calcbedrag;
            // The pointer stays valid because `items` is constant and is not resized during the
            // loop.
            previous = &r;
        }
        // Without this last call the sections of the final item would get no total.
        close_sections(nullptr);
    } catch (const too_wide& e) {
        xakkoord("Post " + e.item +
                     " heeft een negatieve waarde of een waarde die te groot is voor het "
                     "D84-bestand. Het D84-bestand is niet aangemaakt.",
                 d84_title, 48);
        return false;
    }
    out.add("99" + text::space(67) + "00133");
    return write_file(target, text_file(out.lines()), d84_title);
}

} // namespace tarnok::estimates
