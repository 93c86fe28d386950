// Raising tariff surcharges: one percentage into a surcharge of the document's tariffs and
// into the own second surcharge of free-tariff lines, then every item re-priced.
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "document/row_plain_text.h"
#include "document/undo_interface.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

// The rows of a part in document order (physical order without the index).
std::vector<long> rows_of_part(table& t, const std::string& p)
{
    std::vector<long> rows;
    // The table is left in order zp1 with its position moved, so a caller that still needs its row
    // must note the record number first. Later writes do not upset a walk over the returned
    // numbers.
    if (t.has_tag("zp1")) {
        t.set_order("zp1");
        for (t.seek(value(p)); !t.eof() && part(t) == p; t.skip(1))
            rows.push_back(t.recno());
        return rows;
    }
    for (t.go_top(); !t.eof(); t.skip(1))
        if (part(t) == p) rows.push_back(t.recno());
    return rows;
}

bool free_tariff_line(const table& t)
{
    return is_build_up_line(t) && !is_package_head(t) && free_tariff(trimmed_text(t, "hoofdcode"));
}

} // namespace

// One "Aanpassen": the rows reached are recorded once each in the open undo step.
struct calc::raise_pass
{
    calc& c;
    table& t;
    const surcharge_raise& r;
    undo_interface* undo;
    std::set<std::pair<std::string, std::string>> recorded;

    void record()
    {
        const std::string p = part(t), key = text::left(t.get("indicatief").as_string(), 6);
        if (undo && recorded.emplace(p, key).second) undo->nieuweactie("DIVERSE", p, key);
    }
    void list_row(long recno)
    {
        t.go(recno);
        record();
        static const char* fields[] = {"perc1", "perc2", "perc3"};
        // The percentage replaces the stored one and is not added to it: 5 over 3 gives 5.
        // `plaats` is held to 1 to 3, so 0 writes perc1 and 7 writes perc3.
        t.set(fields[std::clamp(r.plaats, 1, 3) - 1], r.percentage);
    }
    void free_line(long recno)
    {
        t.go(recno);
        record();
        // A free line takes the percentage in perc2 whatever `plaats` says.
        t.set("perc2", r.percentage);
    }
    // A build-up line raises its own surcharge when its tariff is free, else its tariff.
    void line(long recno)
    {
        t.go(recno);
        if (!is_build_up_line(t) || is_package_head(t)) return;
        if (free_tariff_line(t)) {
            free_line(recno);
            return;
        }
        const long row = c.list_row_of_line(t);
        if (row > 0) list_row(row);
    }
};

// Finds the row of part 80 for the tariff of the current line, and stores the tariff in the list
// when it has none. The table ends on the row found, or back on the line after an addition; 0
// means there is still no row.
long calc::list_row_of_line(table& t)
{
    const long line = t.recno();
    const std::string number = trimmed_text(t, "hoofdcode");
    const tariff_key k = split_tariff(t, number);
    const std::string base = text::rtrim(k.base);
    const double set = numeric(t, "calcset");
    const std::vector<long> list = rows_of_part(t, "80");
    // Two rounds: the first asks for the line's own calcset, the second takes any set. With set 2
    // on the line and rows of set 1 and then 2, the row of set 2 wins although it stands later.
    for (const bool by_set : {true, false})
        for (const long recno : list) {
            t.go(recno);
            // An empty rest fits any `wpakket`, so a number no longer than `indicatief` is matched
            // by its base alone.
            if (indicatief(t) == base && trimmed_text(t, "wpakket").starts_with(k.rest) &&
                (!by_set || numeric(t, "calcset") == set))
                return recno;
        }
    // The search moved the table; text and unit have to come from the line itself.
    t.go(line);
    const double price = gettariefbedrag();
    const std::string tekst = text::left(document::row_plain_text(t), 35);
    const std::string unit = trimmed_text(t, "eenheid");
    bewaartariefinbestek(number, tekst, unit, price, set, "00", false, {});
    table& doc = s_.select(alias_);
    const long added = find_document_tariff(doc, number) ? doc.recno() : 0;
    doc.go(line);
    return added;
}

bool calc::indexerentarieven()
{
    if (!window_->close_cell_editor()) return false;
    window_->raise_dialog();
    return true;
}

// Derives from the current row and the selection which choices are open. The numbers in
// `preselected` are those `indexeren` tests as `selectie`: 1 the selected rows, 2 the current one,
// 3 all tariffs.
surcharge_raise_options calc::indexeren_opties()
{
    surcharge_raise_options o;
    table& t = document();
    if (t.eof() || t.bof()) return o;
    const std::string sel = window_->selection_start();
    if (part(t) == "80" && !indicatief(t).empty()) {
        o.current = true;
        o.current_caption = "Tarief " + list_number(t) + " indexeren";
        o.selected = !sel.empty();
    } else if (part(t) == "23") {
        if (is_build_up_line(t) && !is_package_head(t)) {
            o.current = true;
            o.current_caption = "Tarief " + trimmed_text(t, "hoofdcode") + " indexeren";
        }
        // A selection counts when it starts in part 23 and has a build-up code in it: 23210110CC
        // fits, 23210110OC does not.
        o.selected = sel.starts_with("23") && sel.find("CC") != std::string::npos;
    }
    o.preselected = o.selected ? 1 : o.current ? 2 : 3;
    return o;
}

bool calc::indexeren(const surcharge_raise& r)
{
    undo_interface* undo = window_->undo();
    if (undo) undo->nieuw("Tarieven indexeren");
    table& t = s_.select(alias_);
    xbase::position_guard keep(t);
    // Row and part are noted while the table still stands where the user left it, as
    // `rows_of_part` moves it below.
    const long current = t.recno();
    const bool at_end = t.eof() || t.bof();
    const std::string current_part = at_end ? std::string() : part(t);
    t.clear_filter();

    const bool any_criterion = r.calcset || r.prefix || r.tariefsoort || r.kostentype;
    if (r.selectie == 4 && !any_criterion) {
        window_->inform("Vul een criteria in.", "Tarieven indexeren", 64);
        if (undo) undo->nieuwwissen();
        return false;
    }

    raise_pass pass{*this, t, r, undo, {}};
    // Both lists are complete before the first write, so rows that `list_row_of_line` adds to part
    // 80 are not walked.
    const std::vector<long> lines = rows_of_part(t, "23");
    const std::vector<long> list = rows_of_part(t, "80");
    const auto tariffs = [&](auto&& keep_row) {
        for (const long recno : list) {
            t.go(recno);
            if (!indicatief(t).empty() && keep_row()) pass.list_row(recno);
        }
    };
    const auto free_lines = [&](auto&& keep_row) {
        for (const long recno : lines) {
            t.go(recno);
            if (free_tariff_line(t) && keep_row()) pass.free_line(recno);
        }
    };
    const auto selected = [&] { return logical_of(t, "selected"); };
    const auto all = [] { return true; };

    if (r.selectie == 1 && current_part == "23") {
        std::vector<long> chosen;
        for (const long recno : lines) {
            t.go(recno);
            if (selected()) chosen.push_back(recno);
        }
        for (const long recno : chosen)
            pass.line(recno);
    } else if (r.selectie == 1 && current_part == "80") {
        tariffs(selected);
    } else if (r.selectie == 2 && current_part == "23" && !at_end) {
        pass.line(current);
    } else if (r.selectie == 2 && current_part == "80" && !at_end) {
        t.go(current);
        if (!indicatief(t).empty()) pass.list_row(current);
    } else if (r.selectie == 3) {
        // Ordinary build-up lines are not visited, as their surcharge is that of the list tariff.
        // Free lines carry their own and need the second walk.
        tariffs(all);
        free_lines(all);
    } else if (r.selectie == 4) {
        const std::string prefix = r.prefix ? text::rtrim(*r.prefix) : std::string();
        const auto element_fits = [&] {
            if (!r.tariefsoort && !r.kostentype) return true;
            const double set = numeric(t, "calcset");
            const std::string level = level_of(t), number = list_number(t);
            const long row = t.recno();
            // The lookup may select another table or move the row, hence the values read before it
            // and the select and `go` after it. A tariff without an element fails once a type or
            // cost kind is asked.
            const bool found = data_.zoekelement(set, level, number, settings_.extelementnr);
            table* tari = found ? data_.master_table("tari") : nullptr;
            const double type = tari ? numeric(*tari, "type") : 0;
            const double cost = tari ? numeric(*tari, "kostentype") : 0;
            s_.select(alias_);
            t.go(row);
            if (!tari) return false;
            return (!r.tariefsoort || type == *r.tariefsoort) &&
                   (!r.kostentype || cost == *r.kostentype);
        };
        tariffs([&] {
            if (r.calcset && numeric(t, "calcset") != *r.calcset) return false;
            if (r.prefix &&
                text::left(t.get("indicatief").as_string() + trimmed_text(t, "wpakket"),
                           prefix.size()) != prefix)
                return false;
            return element_fits();
        });
        // Free lines are judged by their own `tsoort` and `kostentype`, without the lookup in the
        // master data.
        free_lines([&] {
            if (indicatief(t).empty()) return false;
            if (r.calcset && numeric(t, "calcset") != *r.calcset) return false;
            if (r.prefix && text::left(t.get("indicatief").as_string(), prefix.size()) != prefix)
                return false;
            if (r.tariefsoort && numeric(t, "tsoort") != *r.tariefsoort) return false;
            return !r.kostentype || numeric(t, "kostentype") == *r.kostentype;
        });
    }

    // The re-pricing records nothing itself: the items' amounts go into this step, so
    // that undoing the raise also puts back the prices it caused.
    if (undo) {
        std::string items;
        for (const long recno : lines) {
            t.go(recno);
            // Shorter heading numbers drop out. Two items give ",210110,210120", with the comma in
            // front. Items that were not raised are listed too, because the refresh below covers
            // 000000 to 999999.
            if (is_head_row(t) && item_of(t).size() == 6) items += "," + item_of(t);
        }
        if (!items.empty()) undo->nieuweactie("ALLESDOORREKENEN", "23", items);
    }
    // Options 3 and 4 from outside the tariff list end on its first row.
    long target = current;
    const bool moved = (r.selectie == 3 || r.selectie == 4) && current_part != "80";
    if (moved) {
        const std::vector<long> first = rows_of_part(t, "80");
        if (!first.empty()) target = first.front();
    }
    keep.restore();
    // Dismissed so that the guard does not move the table off the target when the function ends.
    keep.dismiss();
    if (!at_end || moved) t.go(target);

    inschrijfprijzenrefresh("000000", "999999", true, {}, false);
    berekenkramelopslagen();
    // The step closes after the re-pricing, which belongs to it.
    if (undo) undo->nieuwafsluiten();
    window_->repaint();
    window_->status({});
    return true;
}

} // namespace tarnok
