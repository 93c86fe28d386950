// Storing another number on a tariff-list row: the tariff replaced in every calculation
// line that uses it. Each line goes only after its replacement has been added, and the
// change is one undo step holding the items and the tariff row as they were.
#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "document/calc_interface.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "grid/columns/column_rows.h"
#include "grid/columns/item_columns.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <set>
#include <vector>

namespace tarnok {

namespace {

struct tariff
{
    std::string number, nivo;
    double calcset = 0;
};

bool uses(const record_view& r, const tariff& tf)
{
    return r.part() == "23" && r.position() == "CC" && r.text("aard_regel") != "W" &&
           r.regelnr() == 1 && r.text("hoofdcode") == tf.number && r.text("nivo") == tf.nivo &&
           r.number("calcset") == tf.calcset;
}

std::vector<long> lines_using(xbase::table& t, const tariff& tf)
{
    std::vector<long> out;
    for (t.go_top(); !t.eof(); t.skip())
        if (uses(record_view(t), tf)) out.push_back(t.recno());
    return out;
}

// The calculation lines of the item with that main code.
int count_lines(xbase::table& t, const std::string& item, const std::string& code)
{
    xbase::position_guard keep(t);
    int n = 0;
    for (t.go_top(); !t.eof(); t.skip()) {
        const record_view r(t);
        if (r.part() == "23" && r.position() == "CC" && r.item() == item &&
            r.text("hoofdcode") == code)
            ++n;
    }
    return n;
}

bool calculation_line(const record_view& r, const std::string& item)
{
    return r.part() == "23" && r.position() == "CC" && r.item() == item;
}

// Walks back from the line over the item's calculation lines to the first that `stop`
// accepts; without one, the row where the walk left them.
template <class stop_fn> long insertion_point(xbase::table& t, long line, stop_fn stop)
{
    xbase::position_guard keep(t);
    t.go(line);
    const std::string item = record_view(t).item();
    long at = line;
    for (t.skip(-1); !t.bof(); t.skip(-1)) {
        const record_view r(t);
        at = t.recno();
        if (!calculation_line(r, item) || stop(r)) return at;
    }
    return at;
}

// The line and the rows that belong to it (same main code, deeper level or a later line
// number), in the order after it.
std::vector<long> line_rows(xbase::table& t, long line)
{
    xbase::position_guard keep(t);
    t.go(line);
    const record_view first(t);
    const std::string item = first.item(), code = first.text("hoofdcode");
    const double level = first.number("level");
    std::vector<long> out{line};
    for (t.skip(); !t.eof(); t.skip()) {
        const record_view r(t);
        if (!calculation_line(r, item)) break;
        if (r.text("hoofdcode") != code && r.number("level") <= level && r.regelnr() <= 1) break;
        out.push_back(t.recno());
    }
    return out;
}

} // namespace

bool kolompostnr::store_tariff()
{
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    xbase::table& t = w.document_table();
    calc_interface& calc = w.getcalc();
    undo_interface& journal = w.getundo();
    const std::string old = text::rtrim(bewaar), typed = text::rtrim(afdruk);
    // The typing step holds the tariff row only; the store records its own step.
    journal.disabled = false;
    journal.nieuwwissen();
    auto back = [&] {
        afdruk = bewaar;
        w.afdrukken_regel();
        return true;
    };
    if (old == typed) return back();
    if (xakkoord("Alle tarieven met nummer " + old + " omnummeren naar " + typed + "?",
                 "Omnummeren", 36) != "J")
        return back();
    const bool keep_built_up = l.level && xakkoord("Tarieven die onderbouwd zijn ook omnummeren?",
                                                   "Omnummeren", 36) != "J";

    w.set_busy(true);
    const long tariff_row = t.recno();
    const auto filter = t.filter();
    t.clear_filter();
    const record_view here(t);
    const tariff tf{old, here.text("nivo"), here.number("calcset")};
    const std::vector<long> lines = lines_using(t, tf);

    journal.nieuw("Tarief " + old + " omnummeren");
    std::set<std::string> imaged;
    for (long recno : lines) {
        t.go(recno);
        const std::string item = record_view(t).item();
        if (imaged.insert(item).second) journal.nieuweactie("DIVERSE", "23", item);
    }
    t.go(tariff_row);
    journal.nieuweactie("DIVERSE", "80", text::left(record_view(t).indicatief(), 6));
    journal.disabled = true;

    std::size_t done = 0;
    for (long recno : lines) {
        progress(double(done++), double(lines.size()), "Tarief omnummeren");
        t.go(recno);
        const record_view r(t);
        const std::string item = r.item();
        const double level = r.number("level");
        std::vector<long> rows{recno};
        long at = 0;
        if (l.level) {
            rows = line_rows(t, recno);
            bool built_up = false;
            for (long other : rows) {
                xbase::position_guard keep(t);
                t.go(other);
                built_up = built_up || record_view(t).number("level") > level;
            }
            if (keep_built_up && built_up) continue;
            at = insertion_point(t, recno,
                                 [&](const record_view& o) { return o.number("level") < level; });
        } else {
            at = insertion_point(t, recno, [](const record_view& o) {
                return o.text("aard_regel") == "W" && o.regelnr() == 1;
            });
        }
        const int before = count_lines(t, item, typed);
        double quantity = r.number("hoeveelhd"), aant_norm = r.number("aant_norm");
        double prod_kader = r.number("prod_kader"), hvrtarief = r.number("hvrtarief");
        std::string prod_norm = r.text("prod_norm");
        const bool variation = r.text("versie_rb") == "*";
        t.go(at);
        const record_view ins(t);
        const double regelnr = ins.number("regelnr");
        const std::string wpakket = ins.text("wpakket");
        if (!l.level && ins.text("aard_regel") == "W") {
            prod_norm = "1.00";
            quantity = calc.getpakkhvh(t);
        }
        // The engine marks a line as a variation's by the row it stands on: the replacement
        // keeps the mark of the line it replaces.
        if ((ins.text("versie_rb") == "*") != variation) t.go(recno);
        if (l.level) {
            calc.addfromelement(int(text::val(extrainfo4)), extrainfo5, typed, item, 0, "");
        } else {
            calc.addfromtarieven(extrainfo4, extrainfo5, typed, item, {}, quantity, regelnr,
                                 wpakket, prod_norm, aant_norm, prod_kader, hvrtarief);
        }
        // Without its replacement the line stays as it is.
        if (count_lines(t, item, typed) <= before) continue;
        for (long gone : rows) {
            t.go(gone);
            t.blank();
        }
    }
    progress(1, 1, "");
    journal.disabled = false;
    w.set_busy(false);

    bool remains = false;
    for (t.go_top(); !t.eof() && !remains; t.skip()) {
        const record_view r(t);
        remains = r.part() == "23" && r.position() == "CC" && r.text("aard_regel") != "W" &&
                  r.text("hoofdcode") == tf.number && r.text("nivo") == tf.nivo &&
                  r.number("calcset") == tf.calcset;
    }
    if (!remains) {
        t.go(tariff_row);
        t.blank();
    }
    const std::string first8 = text::padr(text::left(typed, 8), 8), rest = text::substr(typed, 9);
    auto find_new = [&] {
        for (t.go_top(); !t.eof(); t.skip()) {
            const record_view r(t);
            if (r.part() == "80" && r.indicatief() == first8 && r.text("wpakket") == rest &&
                r.number("calcset") == text::val(extrainfo4))
                return true;
        }
        return false;
    };
    bool found = find_new();
    if (!found && l.tarieveninbestek <= 2) {
        calc.bewaartariefinbestek2(typed, extrainfo4, extrainfo5);
        found = find_new();
    }
    if (filter) t.set_filter(filter);
    if (!found && !document::seek_row(t, "80")) t.go_top();
    journal.nieuwafsluiten();
    w.zetpositie();
    w.mypaint();
    huidigerecordgezet = true;
    parent->kolomnr = parent->invoerkolomnr = 1;
    return true;
}

} // namespace tarnok
