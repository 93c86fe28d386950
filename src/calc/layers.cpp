/*
 * Keeps build-up lines as a tree stored in flat rows: volgnr gives the order within an item, level
 * the depth, and a line's children are the deeper rows directly after it. layer_rows reads that
 * order, and the calculations and merges here work from its list. A flat document is converted by
 * adding the layer fields and turning its packages into parent lines. Buffered lines are merged by
 * making room in the numbering, shifting the buffer to its new depth, and then copying it in or
 * only computing its quantities.
 */
#include "calc/calc.h"

#include "app/datafolder/index_rebuild.h"
#include "calc/rows_p.h"
#include "document/locals.h"
#include "document/table_rewrite.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

// The build-up rows of the item of a layered document in their tree order.
std::vector<calc::layer_row> calc::layer_rows(table& t, const std::string& item,
                                              bool first_lines_only)
{
    std::vector<layer_row> rows;
    xbase::position_guard keep(t);
    const int width = t.field(t.field_index("indicatief")).width;
    // zp1 is needed to seek the item, but its order need not be the tree's, hence the sort by
    // sequence number afterwards.
    t.set_order("zp1");
    for (t.seek(value("23" + text::padr(item + "CC", width)));
         !t.eof() && part(t) == "23" && item_of(t) == item; t.skip(1)) {
        if (position(t) != "CC" || is_tabs(t) || is_variation(t)) continue;
        // Continuation rows share the volgnr of their line. Leaving them out gives one entry per
        // line, as the amount calculation needs.
        if (first_lines_only && regelnr(t) != 1) continue;
        rows.push_back({t.recno(), static_cast<int>(numeric(t, "level")),
                        static_cast<long>(numeric(t, "volgnr")), regelnr(t)});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const layer_row& a, const layer_row& b) {
        return a.volgnr != b.volgnr ? a.volgnr < b.volgnr : a.regelnr < b.regelnr;
    });
    return rows;
}

// A line has lines below it exactly when the next first line in tree order is deeper. On a
// continuation row the answer is false, because such rows are not in the list.
bool calc::istariefonderbouwd()
{
    table& t = document();
    if (!l_.level || t.eof() || !is_build_up_line(t)) return false;
    const long here = t.recno();
    const int level = static_cast<int>(numeric(t, "level"));
    const auto rows = layer_rows(t, item_of(t), true);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].recno == here) return i + 1 < rows.size() && rows[i + 1].level > level;
    return false;
}

// Calculates from the current row of the selected table and puts the cursor back. It is not a pure
// query: both ways write prices, and the flat way also writes package amounts.
double calc::doorrekenen()
{
    table& t = s_.current();
    xbase::position_guard keep(t);
    if (l_.level) {
        const auto rows = layer_rows(t, item_of(t), true);
        return layered_amount(t, t.recno(), rows);
    }
    return single_layer_amount(t, item_of(t));
}

// Adds up the subtree recursively. rows must hold first lines only, in tree order. A line without
// children costs tariff times quantity, and a head without lines gives 0.
double calc::layered_amount(table& t, long recno, const std::vector<layer_row>& rows)
{
    t.go(recno);
    const bool line = is_build_up_line(t);
    const bool tail_head = !line && item_of(t).starts_with("9");
    const double q = !line && lump_sum(t) ? numeric(t, "calcbedrag") : numeric(t, "hoeveelhd");
    // Zero quantity ends the calculation early, except for tail items and lump sums, whose lines
    // count regardless.
    if (q == 0 && !tail_head && !lump_sum(t)) return 0;
    // A head row's children are the level 0 lines from the start of the list; a line's children
    // are one level deeper and start right after it.
    const int child = line ? static_cast<int>(numeric(t, "level")) + 1 : 0;
    std::size_t start = 0;
    if (line) {
        while (start < rows.size() && rows[start].recno != recno)
            ++start;
        ++start;
    }
    if (start >= rows.size() || rows[start].level != child) {
        if (!line) return 0;
        return gettariefbedrag() * numeric(t, "hoeveelhd");
    }
    double sum = 0;
    // Only direct children are added, since deeper rows are already in their parents' sums. The
    // first row above child level ends the subtree.
    for (std::size_t k = start; k < rows.size() && rows[k].level >= child; ++k)
        if (rows[k].level == child) sum += layered_amount(t, rows[k].recno, rows);
    // The recursion has moved the table, so it must return before the price is written. The sum is
    // for the full quantity: 250 over quantity 4 gives a price of 62.50.
    t.go(recno);
    if (!tail_head) t.set("prijs", q != 0 ? text::round(sum / q, price_decimals()) : 0.0);
    return sum;
}

double calc::single_layer_amount(table& t, const std::string& item)
{
    const int width = t.field(t.field_index("indicatief")).width;
    t.set_order("zp1");
    double sum = 0, package = 0;
    long head = 0;
    // Writes the total of the open package to its head row. The guard keeps the walk in place, and
    // without an open package nothing is written.
    const auto close = [&] {
        if (head == 0) return;
        xbase::position_guard keep(t);
        t.go(head);
        t.set("calcbedrag", package);
    };
    for (t.seek(value("23" + text::padr(item + "CC", width)));
         !t.eof() && part(t) == "23" && item_of(t) == item && position(t) == "CC"; t.skip(1)) {
        if (!is_build_up_line(t) || is_tabs(t) || is_variation(t)) continue;
        if (is_package_head(t)) {
            close();
            head = t.recno();
            package = 0;
            continue;
        }
        const double price = gettariefbedrag();
        t.set("prijs", price);
        sum += price * numeric(t, "hoeveelhd");
        package += price * numeric(t, "hoeveelhd");
    }
    // The last package has no following head to close it.
    close();
    return sum;
}

// Works on the paste buffer when scratch is set, otherwise on the document, and only for the
// document changes the layered flag. The selected table is remembered by alias because a rewrite
// can replace table objects.
void calc::converteernaarlagen(bool scratch)
{
    const std::string alias = scratch ? "_rawtemp" : alias_;
    const std::string selected = s_.selected_alias();
    table* found = s_.find(alias);
    if (!found) return;
    const auto filter = found->filter();
    bool rewritten = false;
    try {
        if (!found->has_field("level")) {
            rewritten = true;
            std::vector<xbase::field_def> fields = found->fields();
            // volgnr gets five digits and level two, while the two flags need one each.
            for (const char* name : {"level", "status", "verborgen", "volgnr"}) {
                const int width = std::string_view(name) == "level"    ? 2
                                  : std::string_view(name) == "volgnr" ? 5
                                                                       : 1;
                fields.push_back({name, xbase::field_type::numeric, width, 0});
            }
            if (!found->has_field("prijs"))
                fields.push_back({"prijs", xbase::field_type::numeric, 16, 6});
            document::rewrite_beside(s_, alias, fields, {}, found->mode());
        }
        s_.select(alias);
        indexbst(s_, index_folders{settings_.data_folder, {}});
    } catch (const std::exception& e) {
        // Without its layer fields or indexes the document has to be treated as flat; the earlier
        // selection is restored as well.
        if (!scratch) l_.level = false;
        window_->message("De calculatie kan niet in lagen worden gezet: " + std::string(e.what()));
        if (!selected.empty() && s_.find(selected)) s_.select(selected);
        return;
    }
    table& t = s_.select(alias);
    number_layers(t);
    t.set_order("zp1");
    // A rewritten table is another object: a filter bound to the old one must not come
    // back; the window builds its view filter anew.
    if (filter && !rewritten) t.set_filter(filter);
    if (!scratch) l_.level = true;
    if (filter && rewritten && !scratch) window_->scope();
    if (!selected.empty() && s_.find(selected)) s_.select(selected);
}

// Derives the tree from the packages. A package head, two members and a loose line get levels 0,
// 1, 1, 0 and numbers 1 to 4. Numbering restarts for each indicatief, and continuation rows repeat
// their line's number.
void calc::number_layers(table& t)
{
    // Record numbers are collected first, so that writing fields cannot disturb the walk.
    std::vector<long> lines;
    t.set_order(t.has_tag("zp3") ? "zp3" : "zp1");
    for (t.go_top(); !t.eof(); t.skip(1))
        if (part(t) == "23" && position(t) == "CC") lines.push_back(t.recno());
    std::string item;
    long counter = 0;
    for (long recno : lines) {
        t.go(recno);
        if (indicatief(t) != item) {
            item = indicatief(t);
            counter = 0;
        }
        const bool head = trimmed_text(t, "aard_regel") == "W";
        // The head is tested first because it carries a package code too and would otherwise land
        // on level 1.
        t.set("level", head ? 0 : !trimmed_text(t, "wpakket").empty() ? 1 : 0);
        t.set("status", head ? 1 : 0);
        if (regelnr(t) == 1) ++counter;
        t.set("volgnr", static_cast<double>(counter));
        t.set("verborgen", 0);
        if (head && regelnr(t) == 1) price_package_line(t);
    }
    for (long recno : lines) {
        t.go(recno);
        // The package code must move to hoofdcode before wpakket is cleared, and the kind is
        // tested before it is blanked. O lines keep their kind.
        if (trimmed_text(t, "aard_regel") == "W") t.set("hoofdcode", t.get("wpakket").as_string());
        t.set("wpakket", "");
        if (trimmed_text(t, "aard_regel") != "O") t.set("aard_regel", "");
    }
}

// A package head line becomes a composite line: its price from the package amount, its
// norm from the item quantity.
void calc::price_package_line(table& t)
{
    double item_quantity = 0;
    {
        xbase::position_guard keep(t);
        t.set_order("zp1");
        if (t.seek(value(head_key(t, item_of(t))))) item_quantity = numeric(t, "hoeveelhd");
    }
    const double amount = text::round(numeric(t, "calcbedrag"), 2);
    double q = numeric(t, "hoeveelhd");
    // An amount of 500 with quantity 4 gives price 125, and an item quantity of 10 makes the norm
    // 2.500. Without a quantity of its own the line takes the item's: price 50, quantity 10, norm
    // 1.000.
    if (q != 0) {
        t.set("prijs", text::round(amount / q, 2));
    } else {
        t.set("prijs", item_quantity != 0 ? text::round(amount / item_quantity, 2) : 0.0);
        q = item_quantity;
        t.set("hoeveelhd", q);
    }
    if (q != 0) t.set("prod_norm", text::str(item_quantity / q, 10, 3));
}

// Inserts the buffer below the current line, or after the item's last line when the cursor is not
// on one of its lines. With append false the document is only renumbered, and the buffer is kept
// with its quantities filled in.
void calc::tarieventussenvoegen(const std::string& item, bool append, double third)
{
    table* temp = s_.find("_rawtemp");
    if (!temp) return;
    table& t = document();
    long n = 0;
    for (temp->go_top(); !temp->eof(); temp->skip(1))
        ++n;
    int level = 0;
    long anchor = 0;
    const auto rows = layer_rows(t, item, false);
    if (!t.eof() && is_build_up_line(t) && item_of(t) == item) {
        const long v = static_cast<long>(numeric(t, "volgnr"));
        std::size_t i = 0;
        while (i < rows.size() && !(rows[i].volgnr == v && rows[i].regelnr == 1))
            ++i;
        if (i < rows.size()) {
            t.go(rows[i].recno);
            t.set("status", 1);
            level = rows[i].level + 1;
            const std::string code = trimmed_text(t, "hoofdcode");
            anchor = rows[i].volgnr;
            // Moves the anchor to the end of the line's subtree. A row no deeper than the line
            // ends it, unless it has the same hoofdcode.
            for (std::size_t k = i + 1; k < rows.size(); ++k) {
                t.go(rows[k].recno);
                if (trimmed_text(t, "hoofdcode") != code && rows[k].level < level) break;
                anchor = rows[k].volgnr;
            }
        }
    } else if (!rows.empty()) {
        anchor = rows.back().volgnr;
    }
    for (const layer_row& r : rows)
        if (r.volgnr > anchor) {
            t.go(r.recno);
            t.set("volgnr", static_cast<double>(r.volgnr + n));
        }
    const auto [first_volgnr, first_level] = prepare_merge(*temp, level, anchor);
    if (!append) {
        quantities_in_buffer(*temp, first_level, third);
        return;
    }
    std::vector<long> added;
    for (temp->go_top(); !temp->eof(); temp->skip(1)) {
        t.append_blank();
        // Fields are matched by name, so the two layouts may differ; buffer fields the document
        // lacks are dropped.
        for (int f = 0; f < temp->field_count(); ++f)
            if (const int g = t.field_index(temp->field(f).name); g >= 0) t.set(g, temp->get(f));
        added.push_back(t.recno());
    }
    {
        xbase::position_guard keep(s_, {alias_});
        s_.select(alias_);
        // Parents come before their children in this order. A calculated 0 leaves the existing
        // quantity as it is.
        for (const layer_row& r : layer_rows(t, item, true)) {
            t.go(r.recno);
            if (const double q = berekenhvhtarief(std::nullopt, {}, std::nullopt); q != 0)
                t.set("hoeveelhd", q);
        }
        inschrijfprijzenrefresh(item, item, true, "", false);
    }
    for (temp->go_top(); !temp->eof(); temp->skip(1))
        temp->remove();
    for (const layer_row& r : layer_rows(t, item, true))
        if (r.volgnr == first_volgnr) {
            t.go(r.recno);
            break;
        }
}

// Renumbers the buffer to follow anchor and moves it to depth level. Returns the sequence number
// and level of its first row, or zeros for an empty buffer.
std::pair<long, int> calc::prepare_merge(table& temp, int level, long anchor)
{
    std::vector<long> rows;
    for (temp.go_top(); !temp.eof(); temp.skip(1))
        if (part(temp) == "23") rows.push_back(temp.recno());
    long number = 0;
    int lowest = 99;
    std::vector<int> relative(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        temp.go(rows[i]);
        if (regelnr(temp) <= 1) ++number;
        temp.set("volgnr", static_cast<double>(number));
        // lowest is a running minimum, so a later, shallower line starts a new base: levels 2, 3,
        // 1, 2 become 0, 1, 0, 1.
        lowest = std::min(lowest, static_cast<int>(numeric(temp, "level")));
        relative[i] = static_cast<int>(numeric(temp, "level")) - lowest;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        temp.go(rows[i]);
        temp.set("level", relative[i] + level);
        if (regelnr(temp) > 1) continue;
        std::size_t next = i + 1;
        while (next < rows.size()) {
            temp.go(rows[next]);
            if (regelnr(temp) <= 1) break;
            ++next;
        }
        temp.go(rows[i]);
        // Status 1 marks a line with deeper lines below it, judged by the next first line.
        temp.set("status", next < rows.size() && relative[next] > relative[i] ? 1 : 0);
    }
    long first_volgnr = 0;
    int first_level = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        temp.go(rows[i]);
        temp.set("volgnr", numeric(temp, "volgnr") + anchor);
        if (i == 0) {
            first_volgnr = static_cast<long>(numeric(temp, "volgnr"));
            first_level = static_cast<int>(numeric(temp, "level"));
        }
        const int l = static_cast<int>(numeric(temp, "level"));
        // Only the first line's level and the one below it stay visible. With a first level of 1,
        // parents on level 2 get status 2 and rows from level 3 on are hidden.
        if (l > first_level && numeric(temp, "status") == 1) temp.set("status", 2);
        if (l > first_level + 1) temp.set("verborgen", 1);
    }
    return {first_volgnr, first_level};
}

// Computes each quantity against that of the nearest earlier line one level up. Lines on the first
// level, or without such a parent, use the quantity passed in.
void calc::quantities_in_buffer(table& temp, int first_level, double quantity)
{
    xbase::position_guard keep(s_, {"_rawtemp"});
    s_.select("_rawtemp");
    std::vector<std::pair<int, double>> above; // level and quantity of the lines passed
    for (temp.go_top(); !temp.eof(); temp.skip(1)) {
        if (part(temp) != "23") continue;
        const int l = static_cast<int>(numeric(temp, "level"));
        double reference = quantity;
        if (l > first_level)
            for (auto it = above.rbegin(); it != above.rend(); ++it)
                if (it->first == l - 1) {
                    reference = it->second;
                    break;
                }
        temp.set("hoeveelhd", berekenhvhtarief(std::nullopt, "_rawtemp", reference));
        // Read back after storing, so children are computed from the quantity as the field holds
        // it.
        above.push_back({l, numeric(temp, "hoeveelhd")});
    }
}

// Reprices one item, or, on a row with a shorter number, the main items whose numbers begin with
// it: 21 takes in 210100 and 210200.
void calc::prijsovernemenrvp(int row, bool repaint, bool no_undo, bool after_delete)
{
    table& t = document();
    if (t.eof() || part(t) != "23") return;
    xbase::position_guard keep(s_, {alias_});
    s_.select(alias_);
    const std::string item = item_of(t);
    if (text::len(item) == 6) {
        if (is_sub_item(item)) {
            const long start = t.recno();
            while (!t.bof() && part(t) == "23" && !indicatief(t).empty() &&
                   !(is_main_item(item_of(t)) && position(t) == "00" && regelnr(t) == 1))
                t.skip(-1);
            // No main head was found above the sub-item, so the cursor returns and nothing is
            // priced.
            if (t.bof() || part(t) != "23" || indicatief(t).empty()) {
                t.go(start);
                return;
            }
        }
        prijsovernemen(row, repaint, no_undo, after_delete);
        return;
    }
    // Collected before pricing, because prijsovernemen works from the current row and each call
    // needs the table placed on its own main item.
    std::vector<long> mains;
    for (t.seek(value("23" + item)); !t.eof() && part(t) == "23" && item_of(t).starts_with(item);
         t.skip(1))
        if (is_main_item(item_of(t)) && position(t) == "00" && regelnr(t) == 1)
            mains.push_back(t.recno());
    for (long m : mains) {
        t.go(m);
        prijsovernemen(row, repaint, no_undo, after_delete);
    }
}

} // namespace tarnok
