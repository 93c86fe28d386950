// Surcharge elements: build-up lines whose amount is a percentage of a range of items or
// of the lines of a range of tariffs; added and edited through the dialog, kept up to
// date after changes in their ranges, marked when a renumbered item touched their range.
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/locals.h"
#include "document/row_plain_text.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

// Callers test this again after going to a listed row, because the row may have been deleted or
// changed since the list was made.
bool is_element_row(const table& t)
{
    return !t.deleted() && is_build_up_line(t) && trimmed_text(t, "aard_regel") == "O";
}

// Reads ten characters and keeps one decimal, as percentage_text writes it: 12.34 is used as 12.3.
double percentage_at(const std::string& range, long from)
{
    return text::round(text::val(text::substr(range, from, 10)), 1);
}

std::string percentage_text(double p)
{
    return text::alltrim(text::str(p, 12, 1));
}

// Both bounds belong to the range. Strings are compared, so callers pad all three to one width
// first.
bool between(const std::string& x, const std::string& lower, const std::string& upper)
{
    return x >= lower && x <= upper;
}

// Short fields compared without a call for each: eight bytes at a time.
bool same_bytes(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    std::size_t i = 0;
    // Copying into integers avoids any demand on alignment, and the equal sizes keep both reads
    // within bounds. Eleven bytes take one block of eight and three single steps.
    for (; i + 8 <= a.size(); i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) return false;
    }
    for (; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Counts the nesting of recomputations, so that one change visits each element once.
struct visit_scope
{
    int& depth;
    std::vector<long>& visited;
    visit_scope(int& d, std::vector<long>& v) : depth(d), visited(v)
    {
        // Only the outermost scope empties the list; a nested one adds to it, and the destructor
        // counts back on an exception too.
        if (depth++ == 0) visited.clear();
    }
    ~visit_scope() { --depth; }
};

} // namespace

// Finds the elements once and keeps their record numbers until the number of records changes. A
// deletion or a changed kind leaves that number alone, so the list can hold rows that are no
// longer elements. The result is the member itself: callers that may come back here while looping
// take a copy.
std::vector<long>& calc::element_rows(table& t)
{
    const long count = t.reccount();
    if (count != elements_count_) {
        elements_.clear();
        xbase::position_guard keep(t);
        // Filter and order are taken off so that elements hidden from the sheet are listed as
        // well.
        const auto filter = t.filter();
        t.clear_filter();
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip(1))
            if (is_element_row(t)) elements_.push_back(t.recno());
        t.set_filter(filter);
        elements_count_ = count;
    }
    return elements_;
}

// Unpacks postrange by position. For items it is six characters from 1, six from 8 and the
// percentage from 15, as in "110010 110090 5.0"; for tariffs it is 22 from 1, 22 from 23 and the
// percentage from 45. A question mark anywhere makes the element marked.
calc::surcharge_row calc::read_element(const table& t)
{
    surcharge_row r;
    r.recno = t.recno();
    const std::string range = t.get("postrange").as_string();
    r.tariffs = trimmed_text(t, "opslagtype") == "2";
    r.marked = range.find('?') != std::string::npos;
    if (r.tariffs) {
        r.lower = text::rtrim(text::substr(range, 1, 22));
        r.upper = text::rtrim(text::substr(range, 23, 22));
        r.percentage = percentage_at(range, 45);
    } else {
        r.lower = text::rtrim(text::substr(range, 1, 6));
        r.upper = text::rtrim(text::substr(range, 8, 6));
        r.percentage = percentage_at(range, 15);
    }
    return r;
}

double calc::items_amount(table& t, const std::string& lower_in, const std::string& upper_in,
                          double percentage)
{
    const std::string lower = text::padr(lower_in, 6), upper = text::padr(upper_in, 6);
    // Item 919990 counts only in a range that starts with it; a wider range that merely spans it
    // leaves it out.
    const bool one_off = text::rtrim(lower_in) == "919990";
    long long sum = 0;
    xbase::position_guard keep(t);
    walk_main_heads(t, "23" + lower, [&](bool head) {
        const std::string six = text::left(t.get("indicatief").as_string(), 6);
        // The heads come in rising order, so the first one past the upper bound ends the walk.
        if (six > upper) return false;
        if (!head || six < lower) return true;
        if (text::rtrim(six) == "919990" && !one_off) return true;
        // Each item's share is rounded before it is added, and the sum is kept in integers so that
        // no fractions drift. Two items of 100.10 at 3 % give 3.00 each, so 6.00 and not 6.01.
        sum += mills(text::round(numeric(t, "calcbedrag") / 100 * percentage, 2));
        return true;
    });
    return from_mills(sum);
}

// What one build-up line adds to a tariff range of 100 %: its priced amount.
double calc::line_share(table& t)
{
    // The price is asked without arguments, for the current row, so the cursor must be on the
    // line. The two surcharges compound before rounding: 100 with 10 % and 5 % is 115.50, and a
    // quantity of 3 makes 346.50.
    const double price = gettariefbedrag2();
    const double own =
        text::round(price * (1 + numeric(t, "perc1") / 100) * (1 + numeric(t, "perc2") / 100),
                    price_decimals());
    return own * numeric(t, "hoeveelhd");
}

// Asks for the range and percentage in the dialog, writes them to a new or the current element,
// then sums the range and stores the result as the row's quantity. Cancelling or leaving the
// description empty changes nothing.
void calc::addopslagelement(bool nieuw)
{
    if (l_.s_admin) {
        window_->inform("Administratie is actief. U kunt dit bestek niet wijzigen.",
                        "Opslagelement toevoegen", 64);
        return;
    }
    table& t = s_.select(alias_);
    if (t.eof() || part(t) != "23") return;
    const long here = t.recno();
    const std::string item = item_of(t);
    if (text::len(item) < 6) return;
    if (!nieuw && !is_element_row(t)) return;
    surcharge_element_values v;
    if (!nieuw) {
        const surcharge_row r = read_element(t);
        v.type = r.tariffs ? "2" : "1";
        v.description = document::row_plain_text(t);
        const std::string range = t.get("postrange").as_string();
        // All seven positions of each bound go to the dialog, one more than read_element takes, so
        // a mark at position 14 shows behind the upper bound as "110090?".
        v.lower = r.tariffs ? r.lower : text::rtrim(text::substr(range, 1, 7));
        v.upper = r.tariffs ? r.upper : text::rtrim(text::substr(range, 8, 7));
        v.percentage = r.percentage;
    }
    const auto answer = window_->frmopslagelement(item, nieuw, v);
    if (!answer) return;
    surcharge_element_values a = *answer;
    a.description = text::rtrim(a.description);
    a.lower = text::rtrim(a.lower);
    a.upper = text::rtrim(a.upper);
    if (a.description.empty()) return;
    const auto filter = t.filter();
    hide_tabs(t);
    t.go(here);
    // A reference on purpose: the new row is added to the kept list further down.
    std::vector<long>& rows = element_rows(t);
    if (nieuw) {
        // Elements are numbered within their item by the three digits after 9999. The starting
        // value stands for number 0, so the first element becomes 999900199; after 999901299 comes
        // 999901399.
        std::string greatest = "999900099";
        for (long r : rows) {
            t.go(r);
            if (item_of(t) == item && trimmed_text(t, "hoofdcode") > greatest)
                greatest = trimmed_text(t, "hoofdcode");
        }
        const int next = static_cast<int>(text::val(text::substr(greatest, 5, 3))) + 1;
        // A fourth digit would not fit in the code. The filter and the row are put back before the
        // message.
        if (next > 999) {
            t.set_filter(filter);
            t.go(here);
            window_->inform("Deze bestekspost heeft al 999 opslagelementen.",
                            "Opslagelement toevoegen", 64);
            return;
        }
        const std::string number = "9999" + text::padl(std::to_string(next), 3, U'0') + "99";
        long last_volgnr = 0;
        if (l_.level)
            for (t.go(here); !t.eof(); t.skip(1))
                if (part(t) == "23" && item_of(t) == item && position(t) == "CC")
                    last_volgnr = std::max(last_volgnr, static_cast<long>(numeric(t, "volgnr")));
        t.append_blank();
        t.set("bestekdeel", "23");
        t.set("indicatief", text::padr(item + "CC", t.field(t.field_index("indicatief")).width));
        t.set("regelnr", 1);
        t.set("aard_regel", "O");
        t.set("hoofdcode", number);
        t.set("wpakket", number);
        t.set("calcset", 0);
        t.set("nivo", "00");
        t.set("eenheid", "EUR");
        // At a price of 1 the quantity is itself the amount, so later updates only have to write
        // hoeveelhd.
        t.set("prijs", 1);
        t.set("hoeveelhd", 0);
        if (l_.level) {
            t.set("prod_norm", text::str(1, 10, 5));
            t.set("level", 0);
            t.set("status", 1);
            t.set("volgnr", static_cast<double>(last_volgnr));
        }
        rows.push_back(t.recno());
        // List and count are brought up to date together; otherwise the next call would walk the
        // whole table again.
        elements_count_ = t.reccount();
    } else {
        t.go(here);
    }
    const long row = t.recno();
    set_if(t, "tekstrtf", text::left(a.description, 50));
    if (a.type == "2")
        t.set("postrange",
              text::padr(a.lower, 22) + text::padr(a.upper, 22) + percentage_text(a.percentage));
    else
        t.set("postrange",
              text::padr(a.lower, 7) + text::padr(a.upper, 7) + percentage_text(a.percentage));
    t.set("opslagtype", a.type);
    double amount = 0;
    if (a.type == "2") {
        const std::string lower = text::padr(a.lower, 22), upper = text::padr(a.upper, 22);
        const bool one_off = a.lower == "919990";
        long long sum = 0;
        xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip(1)) {
            // Package heads have no amount of their own to add, and leaving out kind O keeps an
            // element from counting itself or another element.
            if (!is_build_up_line(t) || is_package_head(t) || trimmed_text(t, "aard_regel") == "O")
                continue;
            if (item_of(t) == "919990" && !one_off) continue;
            const std::string code = text::padr(t.get("hoofdcode").as_string(), 22);
            if (!between(code, lower, upper)) continue;
            // Rounded for each line before adding, as items_amount does for each item.
            sum += mills(text::round(line_share(t) / 100 * a.percentage, 2));
        }
        amount = from_mills(sum);
    } else {
        amount = items_amount(t, a.lower, a.upper, a.percentage);
    }
    // Summing has moved the cursor, and the quantity and the price step below both work on the
    // current row.
    t.go(row);
    t.set("hoeveelhd", amount);
    prijsovernemen(0, false, true, false);
    t.set_filter(filter);
    t.go(row);
    window_->zetpositie();
    window_->repaint();
    window_->start_text_edit();
    window_->set_changed();
}

// An empty item means the one of the current row; items shorter than six characters are ignored.
void calc::recalcopslagelementen(const std::string& item_in)
{
    std::string item = item_in;
    if (item.empty()) {
        table& t = document();
        if (t.eof()) return;
        item = item_of(t);
    }
    if (text::len(item) < 6) return;
    // While updates are deferred the item is only noted. It may be noted more than once, since
    // recalc_item_ranges removes duplicates.
    if (defer_elements_ > 0) {
        pending_items_.push_back(item);
        return;
    }
    recalc_item_ranges({item});
}

// Updates the item-range elements whose range holds at least one of the given items, each at most
// once per change, even when the new amount of one leads back here through its price.
void calc::recalc_item_ranges(std::vector<std::string> items)
{
    xbase::position_guard keep(s_, {alias_});
    table& t = s_.select(alias_);
    // A copy, because taking over a price can lead to a nested call that rebuilds the kept list
    // during this loop.
    std::vector<long> rows = element_rows(t);
    if (rows.empty()) return;
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    const auto any_between = [&](const std::string& lower, const std::string& upper) {
        // Needs the sorted items: the first one not below the lower bound decides. With 110010 and
        // 130020, the range 120000 to 125000 finds 130020, which is past its end, so there is no
        // hit.
        const auto it = std::lower_bound(items.begin(), items.end(), lower);
        return it != items.end() && *it <= upper;
    };
    visit_scope scope(visit_depth_, visiting_);
    const auto filter = t.filter();
    hide_tabs(t);
    for (long r : rows) {
        t.go(r);
        if (!is_element_row(t) || trimmed_text(t, "opslagtype") == "2") continue;
        const surcharge_row e = read_element(t);
        // A marked element keeps its old amount until its range is stored without the mark; one
        // with 0 % is left as it is too.
        if (e.marked || e.percentage == 0) continue;
        if (!any_between(text::padr(e.lower, 6), text::padr(e.upper, 6))) continue;
        // An element reached again within one change: its range holds its own chain.
        if (std::find(visiting_.begin(), visiting_.end(), r) != visiting_.end()) continue;
        // Noted before the amount is written, so that a nested call already finds it and passes it
        // by.
        visiting_.push_back(r);
        const double amount = items_amount(t, e.lower, e.upper, e.percentage);
        t.go(r);
        t.set("hoeveelhd", amount);
        const int automatic = l_.iscalcauto;
        // The price is taken over as in automatic mode whatever the user has set; the setting is
        // put back directly afterwards.
        l_.iscalcauto = 2;
        prijsovernemen(0, false, true, false);
        l_.iscalcauto = automatic;
    }
    t.set_filter(filter);
}

// The lines are found by a walk of the whole table; in exclusive use they are kept, sorted,
// until a field that chooses or orders them changes, so that a typed quantity sums only
// the lines of its ranges.
const calc::tariff_line_index& calc::tariff_lines(table& t)
{
    // The stamp follows only the fields that choose or order lines. Quantity, price and the
    // surcharges are not among them, so typing those leaves the list in use, and their values must
    // be read from the row each time.
    std::uint64_t stamp = t.field_stamp(-1);
    for (const char* name :
         {"bestekdeel", "indicatief", "regelnr", "aard_regel", "hoofdcode", "tekst"})
        if (const int f = t.field_index(name); f >= 0) stamp = std::max(stamp, t.field_stamp(f));
    if (stamp == tariff_lines_.stamp) return tariff_lines_;
    tariff_lines_ = {};
    xbase::position_guard keep(t);
    const auto filter = t.filter();
    t.set_order("");
    t.clear_filter();
    const int f_part = t.field_index("bestekdeel"), f_ind = t.field_index("indicatief");
    const int f_code = t.field_index("hoofdcode"), f_line = t.field_index("regelnr");
    const int f_kind = t.field_index("aard_regel"), f_text = t.field_index("tekst");
    const bool plain_text = f_text >= 0 && t.field(f_text).type == xbase::field_type::character;
    // Gives the stored bytes without trailing spaces, and an empty view for a field that the table
    // lacks. A view belongs to the current row and must not be kept past the next skip.
    const auto raw_trimmed = [&t](int f) {
        std::string_view v = f < 0 ? std::string_view() : t.raw(f);
        while (!v.empty() && v.back() == ' ')
            v.remove_suffix(1);
        return v;
    };
    std::string code;
    for (t.go_top(); !t.eof(); t.skip(1)) {
        if (raw_trimmed(f_part) != "23" || !raw_trimmed(f_ind).ends_with("CC")) continue;
        if (f_line < 0 || t.is_null(f_line) || t.get(f_line).as_number() != 1) continue;
        const std::string_view kind = raw_trimmed(f_kind);
        // Packages and surcharge elements are kept out, so an element can never be part of the sum
        // that it receives.
        if (kind == "W" || kind == "O" || raw_trimmed(f_ind).starts_with("919990")) continue;
        if (plain_text ? t.raw(f_text).starts_with("TABS") : is_tabs(t)) continue;
        const std::string_view raw_code = raw_trimmed(f_code);
        // In plain ASCII one byte is one character, so the stored bytes can be padded or cut to 22
        // directly; other codes go through as_string and are padded by character.
        if (std::all_of(raw_code.begin(), raw_code.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            code.assign(raw_code);
            code.resize(22, ' ');
        } else {
            code = text::padr(t.get(f_code).as_string(), 22);
        }
        tariff_lines_.lines.push_back({code, t.recno(), false});
    }
    t.set_filter(filter);
    // In shared use another user can change rows without moving the stamps seen here, so the list
    // then stays unsorted, gets no stamp and is made anew for the next call.
    if (t.mode() == xbase::open_mode::exclusive) {
        std::sort(tariff_lines_.lines.begin(), tariff_lines_.lines.end(),
                  [](const tariff_line& a, const tariff_line& b) {
                      return a.code != b.code ? a.code < b.code : a.recno < b.recno;
                  });
        // Starts at the second line: the first has no neighbour before it and keeps false.
        for (std::size_t i = 1; i < tariff_lines_.lines.size(); ++i)
            tariff_lines_.lines[i].same_code =
                tariff_lines_.lines[i].code == tariff_lines_.lines[i - 1].code;
        tariff_lines_.sorted = true;
        tariff_lines_.stamp = stamp;
    }
    return tariff_lines_;
}

// Updates the tariff-range elements that hold the given tariff, or all of them when it is empty.
// It first collects the ranges, then sums the lines of each, and writes only when every sum is
// ready, so that no write can influence a sum still to be made.
void calc::recalcopslagelemententarief(const std::string& tariff)
{
    // Set while the amounts are written below, so that those writes cannot start this method
    // again.
    if (geenrecalcopslagelementen) return;
    table& t = document();
    std::vector<long> rows = element_rows(t);
    if (rows.empty()) return;
    xbase::position_guard keep(s_, {alias_});
    s_.select(alias_);
    const auto filter = t.filter();
    hide_tabs(t);
    struct range
    {
        surcharge_row e;
        std::string lower, upper;
        long long sum = 0;
    };
    std::vector<range> ranges;
    const std::string sought = text::padr(tariff, 22);
    for (long r : rows) {
        t.go(r);
        if (!is_element_row(t) || trimmed_text(t, "opslagtype") != "2") continue;
        const surcharge_row e = read_element(t);
        if (e.marked || e.percentage == 0) continue;
        const std::string lower = text::padr(e.lower, 22), upper = text::padr(e.upper, 22);
        // Elements whose range does not hold the tariff are left out before any line is read.
        if (!tariff.empty() && !between(sought, lower, upper)) continue;
        ranges.push_back({e, lower, upper});
    }
    if (ranges.empty()) {
        t.set_filter(filter);
        return;
    }
    const tariff_line_index& index = tariff_lines(t);
    // Cleared so that every line in the index can be reached, hidden or not.
    t.clear_filter();
    // A tariff's price is asked once per pass for the lines that share its set, level,
    // supplier and own price.
    const int f_set = t.field_index("calcset"), f_level = t.field_index("nivo");
    const int f_supplier = t.field_index("levnr"), f_price = t.field_index("prijs");
    const int f_quantity = t.field_index("hoeveelhd");
    const int f_p1 = t.field_index("perc1"), f_p2 = t.field_index("perc2");
    // A missing or null field counts as 0, which for a surcharge means none.
    const auto num = [&t](int f) { return f < 0 || t.is_null(f) ? 0.0 : t.get(f).as_number(); };
    // A line's unit price with its own two surcharges, rounded, by tariff key and those two.
    // The lines come by tariff number, so that a key is mostly the one of the line before:
    // the bytes are compared as stored, and a key is only made for another one.
    std::unordered_map<std::string, double> prices, units;
    // The order matters: the first four decide the price, the last two only the surcharges on it,
    // and the tests on changed below rely on that split.
    const int key_fields[] = {f_set, f_level, f_supplier, f_price, f_p1, f_p2};
    std::array<std::string, 6> last_bytes;
    std::string last_code, key;
    double price = 0, unit = 0;
    const auto make_key = [&](const std::string& code, std::size_t fields) {
        key = code;
        // The separator keeps neighbouring values apart, so that 1 and 23 never make the same key
        // as 12 and 3.
        for (std::size_t i = 0; i < fields; ++i)
            if (key_fields[i] >= 0) key.append(last_bytes[i]).push_back('|');
    };
    const tariff_line* previous = nullptr;
    const auto add_line = [&](const tariff_line& line, range& r) {
        t.go(line.recno);
        // Neighbours in the sorted list are answered by their flag; only after a jump, as at the
        // start of another range, are the codes themselves compared.
        const bool same_code =
            previous && ((previous + 1 == &line && line.same_code) || line.code == last_code);
        previous = &line;
        // The first of the six fields that differs from the line before (6: none).
        std::size_t changed = same_code ? 6 : 0;
        for (std::size_t i = 0; i < 6; ++i) {
            if (key_fields[i] < 0) continue;
            const std::string_view bytes = t.raw(key_fields[i]);
            if (changed == 6 && !same_bytes(bytes, last_bytes[i])) changed = i;
            // From the first difference on, all remaining fields are copied; those before it are
            // equal already. If only perc1 differs, changed is 4: the price stays and just the
            // unit price is looked up again.
            if (changed <= i) last_bytes[i].assign(bytes);
        }
        if (changed == 0) last_code = line.code;
        if (changed < 4) {
            make_key(line.code, 4);
            auto known = prices.find(key);
            // Asked for the current row, which is why the cursor was moved to the line first.
            if (known == prices.end()) known = prices.emplace(key, gettariefbedrag2()).first;
            price = known->second;
        }
        if (changed < 6) {
            make_key(line.code, 6);
            auto known = units.find(key);
            if (known == units.end())
                known = units
                            .emplace(key, text::round(price * (1 + num(f_p1) / 100) *
                                                          (1 + num(f_p2) / 100),
                                                      price_decimals()))
                            .first;
            unit = known->second;
        }
        // The quantity is in neither key, so it is read for each line: a unit price of 12.50 times
        // 8 is 100.00, which at 5 % adds 5.00.
        const double share = unit * num(f_quantity);
        r.sum += mills(text::round(share / 100 * r.e.percentage, 2));
    };
    for (range& r : ranges) {
        // An unsorted list has to be tested line by line for each range.
        if (!index.sorted) {
            for (const tariff_line& line : index.lines)
                if (between(line.code, r.lower, r.upper)) add_line(line, r);
            continue;
        }
        const auto first = std::lower_bound(
            index.lines.begin(), index.lines.end(), r.lower,
            [](const tariff_line& l, const std::string& v) { return l.code < v; });
        // Ends behind the last line equal to the upper bound, so both bounds count. Searching from
        // first makes a range with its bounds reversed empty.
        const auto last = std::upper_bound(
            first, index.lines.end(), r.upper,
            [](const std::string& v, const tariff_line& l) { return v < l.code; });
        for (auto line = first; line != last; ++line)
            add_line(*line, r);
    }
    // The filter was cleared for summing; the TABS rows are hidden again before the quantities are
    // written.
    hide_tabs(t);
    geenrecalcopslagelementen = true;
    try {
        for (const range& r : ranges) {
            t.go(r.e.recno);
            const double amount = from_mills(r.sum);
            sethoeveelheid(t, amount - 1, amount, {}, true);
        }
    } catch (...) {
        // Left set, the flag would turn off every later update of tariff ranges.
        geenrecalcopslagelementen = false;
        throw;
    }
    geenrecalcopslagelementen = false;
    t.set_filter(filter);
}

// Puts a question mark in the item-range elements whose range holds the given item; tariff ranges
// are passed over. From then on recalc_item_ranges skips them.
void calc::opslagelementencheck(const std::string& item_in)
{
    table& t = document();
    const std::string item = text::rtrim(item_in);
    std::vector<long> rows = element_rows(t);
    xbase::position_guard keep(t);
    for (long r : rows) {
        t.go(r);
        if (!is_element_row(t) || trimmed_text(t, "opslagtype") == "2" || is_tabs(t)) continue;
        const surcharge_row e = read_element(t);
        if (!between(text::padr(item, 6), text::padr(e.lower, 6), text::padr(e.upper, 6)))
            continue;
        std::string range = text::rtrim(t.get("postrange").as_string());
        // Position 14 is the blank between the upper bound and the percentage: "110010 110090 5.0"
        // becomes "110010 110090?5.0" and the percentage can still be read from 15. Padding makes
        // sure that the position exists in a short range.
        if (text::len(range) < 14) range = text::padr(range, 14);
        t.set("postrange", text::stuff(range, 14, 1, "?"));
    }
}

void calc::zoekopslagelementen()
{
    window_->set_busy(true);
    // The structure pane is brought up first when it is off or its margin is below 45, so that it
    // is there before the search starts.
    if (!l_.bestektree || l_.kantlijn < 45) window_->show_structure_pane();
    window_->zoekopslagelementen();
    window_->set_busy(false);
}

} // namespace tarnok
