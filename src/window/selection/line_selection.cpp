/*
 * Turns the row the document table stands on into a group of rows within one part and flips the
 * group's `selected` flags. `myselect` drops the filter, sets the zp1 order and lets a `selector`
 * classify the row, ask what must be asked and build the group; `mark` then writes the flags, and
 * the bounds go to `selstart` and `selend`. The builders move the table freely because a position
 * guard in `myselect` puts it back. Classifying has to come before building, since it still reads
 * the starting row.
 */
#include "window/selection/line_selection.h"

#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/guard.h"

#include <optional>
#include <vector>

namespace tarnok {

namespace {

constexpr int yes_no_question = 4 + 32;

std::string field(const xbase::table& t, std::string_view name)
{
    return t.get(name).as_string();
}
double regelnr(const xbase::table& t)
{
    return t.get("regelnr").as_number();
}
std::string code_of(const xbase::table& t)
{
    return field(t, "indicatief");
}
std::string position_of(const xbase::table& t)
{
    return document::position_code(text::rtrim(code_of(t)));
}
bool one_of(const std::string& part, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        if (part == p) return true;
    return false;
}
// The members of `selection_view` may be empty, so the callbacks without arguments go through
// here; `busy` takes an argument and is tested where it is used.
void call(const std::function<void()>& f)
{
    if (f) f();
}

// The keys a group's bounds are written in.
std::string row_key(const xbase::table& t)
{
    return document::zp1_key(t);
}
std::string editor_key(const xbase::table& t)
{
    return row_key(t) + field(t, "hoofdcode");
}
// Without the line number the key is a prefix of the keys of all lines with that code, so it
// serves as a lower bound that includes every one of them.
std::string paragraph_key(const xbase::table& t, bool with_line)
{
    const std::string key = field(t, "bestekdeel") + code_of(t);
    return with_line ? key + text::str(regelnr(t), 3) : key;
}
std::string provision_key(const xbase::table& t)
{
    return field(t, "bestekdeel") + code_of(t) + text::str(regelnr(t), 2);
}

// Steps back while `same` holds for the row above; ends on the first row of the run.
template <class Pred> void walk_up(xbase::table& t, Pred same)
{
    // `first` trails the table by one step: when the step back fails or hits the top, the table
    // returns to the last row that still matched.
    long first = t.recno();
    for (t.skip(-1); !t.bof() && same(); t.skip(-1))
        first = t.recno();
    t.go(first);
}

// Steps up from a continuation row while `continuation` holds for the current row.
template <class Pred> void to_line_start(xbase::table& t, Pred continuation)
{
    while (continuation()) {
        t.skip(-1);
        // A run of continuation rows that reaches the top has no first line to find; the top row
        // then counts as the start.
        if (t.bof()) {
            t.go_top();
            return;
        }
    }
}

// The rows from the current one on while `same` holds (the current row always).
template <class Pred> std::vector<long> rows_from_here(xbase::table& t, Pred same)
{
    // The current row goes in untested, so the result is never empty and callers may use `front()`
    // and `back()`. The table is left behind the run.
    std::vector<long> rows{t.recno()};
    for (t.skip(); !t.eof() && same(); t.skip())
        rows.push_back(t.recno());
    return rows;
}

// A group: the rows it marks, either listed or as every row of the part whose key, in the
// given form, lies between the two bounds.
struct group
{
    std::vector<long> rows;
    // Empty for a listed group; `mark` decides by this between visiting `rows` and comparing keys.
    std::function<std::string(const xbase::table&)> range_key;
    std::string start, end;
    // Lets `myselect` redraw one screen line instead of all of them.
    bool single_line = false;
};

class selector
{
public:
    // Everything is read from the starting row before a builder moves the table. The new state is
    // the opposite of that row's flag, so the whole group follows it, even rows that differed. An
    // `indicatief` of nine characters makes item numbers seven long instead of six.
    selector(xbase::table& t, const locals& l, line_selection& sel, bool tlvraag,
             selecting_for purpose, std::function<void(bool)> busy)
        : t_(t), l_(l), sel_(sel), tlvraag_(tlvraag), purpose_(purpose), busy_(std::move(busy)),
          home_(t.recno()), part_(field(t, "bestekdeel")), code_(code_of(t)),
          position_(position_of(t)), new_state_(!t.get("selected").as_logical()),
          notice_(t.field(t.require_field("indicatief")).width == 9)
    {
    }

    enum class rule {
        none,
        paragraph,
        plan_paragraph,
        inspection_entry,
        element,
        work_package,
        calculation_line,
        heading,
        item,
        provision,
        tariff
    };

    // The order of the tests matters: a "CC" row is taken as a calculation line before the tests
    // on parts "23" and "30" can claim it. That holds only while there is no selection or its
    // start key contains "CC"; otherwise the row falls through to the rules of its part. It also
    // reads fields of the current row, so the table must still be on the starting row.
    rule rule_of() const
    {
        if (part_ == "22") return rule::none;
        if (part_ == "40" && l_.fold_mode == "CALC") return rule::none;
        if (one_of(part_, {"05", "06", "10", "11", "21", "32", "38"})) return rule::paragraph;
        if (one_of(part_, {"42", "44", "46", "48", "68"})) return rule::plan_paragraph;
        if (position_ == "KP") return rule::inspection_entry;
        const bool after_calculation =
            sel_.selstart.empty() || sel_.selstart.find("CC") != std::string::npos;
        if (position_ == "CC" && after_calculation) {
            if (l_.level && t_.has_field("level")) return rule::element;
            if (text::rtrim(field(t_, "aard_regel")) == "W") return rule::work_package;
            return rule::calculation_line;
        }
        if (part_ == "23") {
            if (code_.starts_with("99 ")) return rule::none;
            return is_heading() ? rule::heading : rule::item;
        }
        if (part_ == "30") return rule::provision;
        if (part_ == "80" && !text::alltrim(code_).empty()) return rule::tariff;
        return rule::none;
    }

    // The confirmation a cut asks before it takes the group; empty: none.
    std::string confirmation(rule r) const
    {
        const std::string main_code = text::alltrim(field(t_, "hoofdcode"));
        switch (r) {
        case rule::paragraph:
            return "Paragraaf " + code_.substr(0, 2) + " knippen?";
        case rule::plan_paragraph:
            return "Deze paragraaf knippen?";
        case rule::inspection_entry:
            return "Deze regel knippen?";
        case rule::element:
            return "Element " + main_code + " knippen?";
        case rule::work_package:
            return "Werkpakket " + text::alltrim(field(t_, "wpakket")) + " knippen?";
        case rule::calculation_line:
            return "Tarief " + main_code + " knippen?";
        case rule::heading:
            return "Tussenpost " + text::alltrim(code_.substr(0, 6)) + " knippen?";
        case rule::item:
            return "Bestekspost " + text::alltrim(code_.substr(0, notice_ ? 7 : 6)) + " knippen?";
        case rule::provision:
            return position_ == "00" ? "Deze Bepaling knippen?" : "Lid " + position_ + " knippen?";
        default:
            return {};
        }
    }

    group build(rule r)
    {
        switch (r) {
        case rule::paragraph:
            return paragraph(2);
        case rule::plan_paragraph:
            return paragraph(6);
        case rule::inspection_entry:
            return inspection_entry();
        case rule::element:
            return element();
        case rule::work_package:
            return work_package();
        case rule::calculation_line:
            return calculation_line();
        case rule::heading:
            return heading();
        case rule::item:
            return item();
        case rule::provision:
            return provision();
        // Only `tariff` gets here, as `myselect` returns on `none` before building.
        default:
            return tariff();
        }
    }

    bool new_state() const { return new_state_; }
    const std::string& part() const { return part_; }
    long home() const { return home_; }

    std::string verb() const
    {
        switch (purpose_) {
        case selecting_for::copy:
            return "kopiëren";
        case selecting_for::cut:
            return "knippen";
        default:
            return new_state_ ? "selecteren" : "deselecteren";
        }
    }

    // Rules of the item and heading groups on an old selection in the same part.
    bool clears_old_selection() const
    {
        const std::string& s = sel_.selstart;
        if (s.empty()) return false;
        // A selection never spans two parts: the first two characters of the start key are its
        // part, and another part there means the old rows go first.
        if (s.substr(0, 2) != part_) return true;
        const rule r = rule_of();
        if (r == rule::heading) return !s.ends_with("00");
        if (r != rule::item) return false;
        // The two characters after part and number: 2 + 6 = 8, or 2 + 7 = 9 with the longer
        // numbers. An old selection stays beside a new item only when "00" stands there; a key too
        // short to hold them counts as different.
        const std::size_t at = notice_ ? 9 : 8;
        return s.size() < at + 2 || s.substr(at, 2) != "00";
    }

private:
    bool is_heading() const { return code_.size() > 5 && code_[5] == ' '; }
    bool same_part() const { return field(t_, "bestekdeel") == part_; }
    bool begins(std::size_t n, const std::string& prefix) const
    {
        return same_part() && code_of(t_).substr(0, n) == prefix.substr(0, n);
    }
    void go_home() { t_.go(home_); }

    // With n = 2 a row coded "0312" takes in all adjoining rows of the part that begin with "03";
    // with n = 6 the first six characters must agree. The rows gathered serve only to find the
    // last one, since marking goes by key range.
    group paragraph(std::size_t n)
    {
        const std::string prefix = code_.substr(0, n);
        walk_up(t_, [&] { return begins(n, prefix); });
        group g;
        g.start = paragraph_key(t_, false);
        auto rows = rows_from_here(t_, [&] { return begins(n, prefix); });
        t_.go(rows.back());
        g.end = paragraph_key(t_, true);
        g.range_key = [](const xbase::table& t) { return paragraph_key(t, true); };
        return g;
    }

    // Needs at least one row, in table order. The bounds are not used for marking here, but are
    // kept for the readers of `selstart` and `selend`.
    group listed(std::vector<long> rows)
    {
        group g;
        t_.go(rows.front());
        g.start = row_key(t_);
        t_.go(rows.back());
        g.end = row_key(t_);
        g.rows = std::move(rows);
        return g;
    }

    group inspection_entry()
    {
        to_line_start(t_, [&] { return regelnr(t_) >= 2; });
        const std::string w = field(t_, "wpakket"), h = field(t_, "hoofdcode");
        auto rows = rows_from_here(t_, [&] {
            return same_part() && code_of(t_) == code_ && field(t_, "wpakket") == w &&
                   field(t_, "hoofdcode") == h;
        });
        return listed(std::move(rows));
    }

    group element()
    {
        to_line_start(t_, [&] { return regelnr(t_) > 1; });
        const double level = t_.get("level").as_number();
        // Continuation rows belong to the line above them whatever their level; a new line must
        // lie deeper. From level 1, lines of level 2, 3 and 2 are taken, and the next line of
        // level 1 ends the group.
        auto rows = rows_from_here(t_, [&] {
            return same_part() && code_of(t_) == code_ &&
                   (regelnr(t_) > 1 || t_.get("level").as_number() > level);
        });
        return listed(std::move(rows));
    }

    group work_package()
    {
        to_line_start(t_, [&] { return regelnr(t_) > 1; });
        const std::string w = field(t_, "wpakket");
        auto rows = rows_from_here(
            t_, [&] { return same_part() && code_of(t_) == code_ && field(t_, "wpakket") == w; });
        return listed(std::move(rows));
    }

    group calculation_line()
    {
        to_line_start(t_, [&] { return regelnr(t_) > 1; });
        const std::string w = field(t_, "wpakket"), h = field(t_, "hoofdcode");
        // Rows after the first must be continuation rows, so a second line with the same package
        // and code stays outside the group.
        auto rows = rows_from_here(t_, [&] {
            return same_part() && code_of(t_) == code_ && field(t_, "wpakket") == w &&
                   field(t_, "hoofdcode") == h && regelnr(t_) > 1;
        });
        return listed(std::move(rows));
    }

    bool ask_underlying(const std::string& what)
    {
        // The busy pointer is switched off before the dialog opens. Any answer but yes leaves the
        // underlying rows out.
        if (busy_) busy_(false);
        return ui::current().ask("Onderliggende " + what + " ook " + verb() + "?", "Selecteren",
                                 yes_no_question) == ui::button::yes;
    }

    group heading()
    {
        // The trimmed number finds the heading and all beneath it, the untrimmed one only the
        // heading's own rows: for "12    00", "12" also matches "123410", while "12    " does not.
        // The question is asked only if such other rows follow.
        const std::string number = text::rtrim(code_.substr(0, 6));
        const std::string own = code_.substr(0, 6);
        document::seek_row(t_, part_ + number);
        auto rows = rows_from_here(t_, [&] { return begins(number.size(), number); });
        std::size_t own_rows = 0;
        for (; own_rows < rows.size(); ++own_rows) {
            t_.go(rows[own_rows]);
            if (code_of(t_).substr(0, 6) != own) break;
        }
        if (own_rows < rows.size() && !ask_underlying("besteksposten")) rows.resize(own_rows);
        group g;
        t_.go(rows.front());
        g.start = editor_key(t_);
        t_.go(rows.back());
        g.end = editor_key(t_);
        g.range_key = editor_key;
        return g;
    }

    group item()
    {
        const std::size_t n = notice_ ? 7 : 6;
        const std::string number = code_.substr(0, n);
        document::seek_row(t_, part_ + number);
        auto rows = rows_from_here(t_, [&] { return begins(n, number); });
        // A number ending in 0 brings its sub-items along. After "123450" the rows "123451" to
        // "123459" join, and "123460" ends the run because its first five characters differ.
        if (number.ends_with('0')) {
            const std::string family = number.substr(0, 5);
            t_.go(rows.back());
            for (t_.skip(); !t_.eof() && same_part(); t_.skip()) {
                const std::string c = code_of(t_);
                if (c.substr(0, 5) != family || c.size() < 6 || c[5] < '1' || c[5] > '9') break;
                rows.push_back(t_.recno());
            }
        }
        return listed(std::move(rows));
    }

    static std::size_t provision_prefix(const std::string& code)
    {
        // Tests run from the longest ending to the shortest, as a code ending in six zeros also
        // ends in four and two. "01000000" and "01  0000" give 2, "012 0000" gives 3, "01020000"
        // gives 4, "01020300" gives 6, and "01020301" counts whole.
        const std::string c = text::padr(code, 8);
        if (c.ends_with("000000") || c.ends_with("  0000")) return 2;
        if (c.ends_with(" 0000")) return 3;
        if (c.ends_with("0000")) return 4;
        if (c.ends_with("00")) return 6;
        return c.size();
    }

    group provision()
    {
        const std::size_t n = provision_prefix(code_);
        const std::string prefix = code_.substr(0, n);
        const std::string article = code_.substr(0, 6);
        document::seek_row(t_, part_ + prefix);
        auto rows = rows_from_here(t_, [&] { return begins(n, prefix); });
        // From six characters on the prefix holds the whole article, so nothing can lie beneath
        // it. Below that, `through` ends after the last row of the own article: with rows
        // "01020000", "01020001" and "01020300", a no keeps the first two.
        if (n < 6 && tlvraag_) {
            std::size_t through = rows.size();
            bool other_article = false;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                t_.go(rows[i]);
                const bool in_article = code_of(t_).substr(0, 6) == article;
                if (!in_article) other_article = true;
                if (in_article) through = i + 1;
            }
            if (other_article && !ask_underlying("bepalingen")) rows.resize(through);
        }
        group g;
        // The bare prefix sorts before every row that begins with it, and the end key carries the
        // last row's line number, so the range covers the group from its first line to its last.
        g.start = part_ + prefix;
        t_.go(rows.back());
        g.end = provision_key(t_);
        g.range_key = provision_key;
        return g;
    }

    group tariff()
    {
        group g;
        g.rows = {home_};
        g.start = g.end = row_key(t_);
        g.single_line = true;
        return g;
    }

    xbase::table& t_;
    const locals& l_;
    // The same object `clear_all` empties, so what depends on the old `selstart` must be decided
    // before that call.
    line_selection& sel_;
    bool tlvraag_;
    selecting_for purpose_;
    std::function<void(bool)> busy_;
    long home_;
    std::string part_, code_, position_;
    bool new_state_;
    bool notice_;
};

void mark(xbase::table& t, const group& g, const std::string& part, bool state)
{
    const xbase::value v(state);
    if (!g.range_key) {
        for (long r : g.rows) {
            t.go(r);
            t.set("selected", v);
        }
        return;
    }
    // Relies on the zp1 order keeping a part's rows together, as the loop stops at the first row
    // of another part. Both bounds are included.
    for (document::seek_row(t, part); !t.eof() && field(t, "bestekdeel") == part; t.skip()) {
        const std::string key = g.range_key(t);
        if (xbase::compare_machine(key, g.start) >= 0 && xbase::compare_machine(key, g.end) <= 0)
            t.set("selected", v);
    }
}

void clear_all(xbase::table& t, line_selection& sel, const selection_view& view)
{
    if (sel.selstart.empty()) return;
    call(view.erase_caret);
    {
        xbase::position_guard back(t);
        t.clear_filter();
        const int selected = t.require_field("selected");
        // Goes by record number with the filter off, so hidden rows and rows of every part are
        // reached. Only flags that are set get written.
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (!t.deleted() && t.get(selected).as_logical()) t.set(selected, xbase::value(false));
        }
    }
    // The guard's block has ended by now, so the redraws below run with the table put back.
    sel.selstart.clear();
    sel.selend.clear();
    call(view.erase_grid);
    call(view.redraw_lines);
    call(view.place_caret);
}

} // namespace

void line_selection::myselect(xbase::table& t, const locals& l, const selection_view& view,
                              bool tlclear, bool tlvraag, selecting_for purpose)
{
    if (view.version_chooser_open && view.version_chooser_open()) return;
    call(view.drop_text_selection);
    if (tlclear) {
        clear_all(t, *this, view);
        call(view.refresh_edit_menu);
        return;
    }
    // Comes after the clearing branch, which needs no current row.
    if (t.eof() || t.bof()) return;

    bool single_line = false;
    {
        xbase::position_guard back(t);
        t.clear_filter();
        t.set_order(document::tag_zp1);
        selector choose(t, l, *this, tlvraag, purpose, view.busy);
        const auto r = choose.rule_of();
        if (r == selector::rule::none) return;
        const std::string question = choose.confirmation(r);
        // Asked before anything changes: a refusal leaves the old selection and its bounds as they
        // were.
        if (purpose == selecting_for::cut && !question.empty() &&
            ui::current().ask(question, "Knippen", yes_no_question) != ui::button::yes)
            return;
        if (choose.clears_old_selection()) {
            // Clearing calls the window's redraws, so the table first gets its own view back;
            // filter and order are then set again for the build. `r` and the new state were fixed
            // earlier and are not affected.
            back.restore();
            clear_all(t, *this, view);
            t.clear_filter();
            t.set_order(document::tag_zp1);
        }
        const group g = choose.build(r);
        if (view.busy) view.busy(true);
        mark(t, g, choose.part(), choose.new_state());
        if (view.busy) view.busy(false);
        // Set after deselecting too, so bounds that are not empty do not prove that rows are
        // marked.
        selstart = g.start;
        selend = g.end;
        single_line = g.single_line;
        if (purpose == selecting_for::user && !choose.new_state()) call(view.erase_grid);
    }
    if (purpose == selecting_for::user) call(single_line ? view.redraw_row : view.redraw_lines);
    call(view.refresh_edit_menu);
}

} // namespace tarnok
