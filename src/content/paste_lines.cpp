// Pasted build-up lines and inspection-plan rows taken into the item at the cursor, and
// pasted tariffs of the document's own tariff list kept without doubling them.

#include "app/datafolder/temp_tables.h"
#include "app/procedures/questions.h"
#include "content/paste_p.h"
#include "document/document_table.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <cmath>

namespace tarnok {

namespace paste {

namespace {

std::string doc_field(const xbase::table& d, const char* name)
{
    return d.has_field(name) ? document::field_text(d, name) : std::string();
}

bool numbered(const std::string& package)
{
    return text::len(package) == 9 && package.starts_with("000000");
}

std::string nine(long n)
{
    return plus("0", int(n), 9);
}

// The cursor's item (six digits), or a refusal without a message.
std::string cursor_item(context& c)
{
    xbase::table& d = c.doc;
    if (c.target <= d.reccount()) d.go(c.target);
    const std::string number = text::left(doc_field(d, "indicatief"), 6);
    if (doc_field(d, "bestekdeel") != "23" || text::len(text::rtrim(number)) != 6) throw refused{};
    return number;
}

double round_to(double x, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(x * f) / f;
}

// Where a pasted numbered package goes in a single-layer item: the next number and the top.
void package_place(context& c, const std::string& item, long& next, long& top)
{
    xbase::table& d = c.doc;
    const std::string w = doc_field(d, "wpakket");
    next = 1;
    top = 0;
    if (w.empty()) return;
    if (numbered(w)) {
        top = std::atol(w.c_str());
        next = top + 1;
        return;
    }
    const xbase::position_guard keep(d);
    for (d.skip(-1); !d.bof() && doc_field(d, "indicatief").starts_with(item); d.skip(-1))
        if (numbered(doc_field(d, "wpakket"))) {
            top = std::atol(doc_field(d, "wpakket").c_str());
            next = top + 1;
            return;
        }
}

// The document's numbered packages of the item at or above `top` move up by one.
void shift_packages(context& c, const std::string& item, long top)
{
    xbase::table& d = c.doc;
    const xbase::position_guard keep(d);
    d.clear_filter();
    std::vector<long> rows;
    for (document::seek_row(d, "23" + item); !d.eof(); d.skip()) {
        if (!doc_field(d, "indicatief").starts_with(item)) break;
        const std::string w = doc_field(d, "wpakket");
        if (numbered(w) && std::atol(w.c_str()) >= top) rows.push_back(d.recno());
    }
    for (long r : rows) {
        d.go(r);
        d.set("wpakket", xbase::value(nine(std::atol(doc_field(d, "wpakket").c_str()) + 1)));
    }
}

// The group written into the work table `_rawtemp`, the document selected after; false
// before the start-up set the temp tables' paths.
bool to_work_table(context& c, const row_set& g)
{
    xbase::session& s = c.w.session();
    delrawtemp(&s);
    if (_rawtemp.empty()) return false;
    xbase::table::create(_rawtemp + ".dbf", g.fields);
    {
        xbase::table& t = s.open(_rawtemp + ".dbf", "_rawtemp");
        for (const auto& row : g.rows) {
            t.append_blank();
            for (int i = 0; i < t.field_count(); ++i)
                if (!row[std::size_t(i)].is_null()) t.set(i, row[std::size_t(i)]);
        }
        t.flush();
    }
    s.select(c.w.alias());
    return true;
}

// Lines of a layered estimate going into a single-layer one: the calculation engine keeps
// their first two levels, the first as work packages, through the work table.
void flatten_layers(context& c, row_set& g)
{
    xbase::session& s = c.w.session();
    if (!to_work_table(c, g)) return;
    c.w.getcalc().converteernaareenlaag();
    if (s.find("_rawtemp")) g = read_rows(s.get("_rawtemp"));
    delrawtemp(&s);
    s.select(c.w.alias());
}

// The group fitted into the layered build-up by the calculation engine, through the work
// table `_rawtemp` (put into layers first when it has none): read back with the levels,
// fold state, sequence numbers and quantities the engine gave it.
void fit_layers(context& c, row_set& g, const std::string& item, double reference)
{
    xbase::session& s = c.w.session();
    if (!to_work_table(c, g)) return;
    // Lines from a single-layer build-up are put into layers first.
    if (!g.has("level")) c.w.getcalc().converteernaarlagen(true);
    s.select(c.w.alias());
    const xbase::table* work = s.find("_rawtemp");
    if (work && work->has_field("volgnr")) {
        c.w.getcalc().tarieventussenvoegen(item, false, reference);
        g = read_rows(s.get("_rawtemp"));
    }
    delrawtemp(&s);
    s.select(c.w.alias());
}

// The quantity the fitted lines hang under: on a build-up line that of its first row,
// elsewhere that of the enclosing item or work package.
double reference_quantity(context& c)
{
    xbase::table& d = c.doc;
    if (document::position_code(doc_field(d, "indicatief")) != "CC")
        return c.w.getcalc().getpakkhvh(d);
    const xbase::position_guard keep(d);
    while (d.get("regelnr").as_number() > 1 && !d.bof())
        d.skip(-1);
    return d.bof() ? 0 : d.get("hoeveelhd").as_number();
}

} // namespace

void number_lines(context& c, row_set& g)
{
    const std::string item = c.args.type == "U" ? text::left(key(g, 0), 6) : cursor_item(c);
    c.w.getundo().nieuweactie("NIEUWTARIEF", "23", item);
    xbase::table& d = c.doc;
    auto take_item = [&] {
        if (c.args.type == "U") return;
        for (std::size_t r = 0; r < g.rows.size(); ++r)
            if (part(g, r) == "23")
                g.set(r, "indicatief", xbase::value(item + text::substr(key(g, r), 7)));
    };
    if (c.l.level) {
        const auto filter = d.filter();
        d.clear_filter();
        if (c.args.type != "U") fit_layers(c, g, item, reference_quantity(c));
        take_item();
        d.set_filter(filter);
        c.landing = "23" + item;
        return;
    }
    if (g.has("level") && c.args.type != "U") flatten_layers(c, g);
    const std::string cursor_package = doc_field(d, "wpakket");
    long next = 1, top = 0;
    package_place(c, item, next, top);
    // Local package numbers: 0 none, p for the p-th pasted numbered package.
    std::vector<long> local(g.rows.size(), 0);
    long p = 0;
    bool numbering = true, any_package_line = false;
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        if (part(g, r) != "23") continue;
        const bool package_line = g.str(r, "aard_regel") == "W";
        any_package_line = any_package_line || package_line;
        if (package_line && numbered(g.str(r, "wpakket")) && numbering) {
            ++p;
            ++top;
            shift_packages(c, item, top);
        } else if (package_line) {
            numbering = false;
        }
        if (numbering && p > 0) local[r] = p;
    }
    take_item();
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        if (part(g, r) != "23") continue;
        if (p > 0) {
            if (local[r] > 0) g.set(r, "wpakket", xbase::value(nine(next + local[r] - 1)));
        } else if (!any_package_line || numbered(g.str(r, "wpakket"))) {
            g.set(r, "wpakket", xbase::value(cursor_package));
        }
    }
    // Quantities scaled from the item they were copied from to this one.
    const double quantity = c.w.getcalc().gethoeveelhd("hoeveelhd", false);
    const std::string unit = text::upper(doc_field(d, "eenheid"));
    const bool currency = unit == "EUR" || unit == "GLD";
    if ((quantity != 0 || currency) && g.has("hvrvp")) {
        const double package_quantity = c.w.getcalc().getpakkhvh(d);
        const int decimals = 2;
        for (std::size_t r = 0; r < g.rows.size(); ++r) {
            const double ref = g.num(r, "hvrvp");
            if (part(g, r) != "23" || ref == 0) continue;
            if (g.num(r, "hvrtarief") != 0)
                g.set(r, "hvrtarief",
                      xbase::value(round_to(g.num(r, "hvrtarief") / ref * quantity, 2)));
            if (g.str(r, "aard_regel") == "W" && g.num(r, "hoeveelhd") != 0)
                g.set(r, "hoeveelhd",
                      xbase::value(
                          round_to(g.num(r, "hoeveelhd") / ref * package_quantity, decimals)));
        }
    }
    c.landing = "23" + item;
    c.set_package = "23" + item + "CC";
}

void number_plan_rows(context& c, row_set& g)
{
    xbase::table& d = c.doc;
    if (c.target <= d.reccount()) d.go(c.target);
    const std::string here = doc_field(d, "indicatief");
    if (doc_field(d, "bestekdeel") != "23" || text::substr(here, 6, 1) == " " ||
        text::len(here) < 6)
        throw refused{};
    const std::string item = text::left(here, 6);
    // The item's rows as they were, so that undo takes the pasted plan rows away.
    c.w.getundo().nieuweactie("DIVERSE", "23", item);
    for (std::size_t r = 0; r < g.rows.size(); ++r)
        g.set(r, "indicatief", xbase::value(item + text::substr(key(g, r), 7)));
    // In the order of key, main code and line number.
    const auto ki = std::size_t(g.index.at("indicatief")),
               mi = std::size_t(g.index.at("hoofdcode")), li = std::size_t(g.index.at("regelnr"));
    std::stable_sort(g.rows.begin(), g.rows.end(), [&](const auto& a, const auto& b) {
        if (a[ki].as_string() != b[ki].as_string()) return a[ki].as_string() < b[ki].as_string();
        if (a[mi].as_string() != b[mi].as_string()) return a[mi].as_string() < b[mi].as_string();
        return a[li].as_number() < b[li].as_number();
    });
    std::string previous;
    long n = 0;
    std::string package;
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        if (line(g, r) == 1) {
            const std::string code = g.str(r, "hoofdcode");
            if (code != previous) {
                n = -1;
                const xbase::position_guard keep(d);
                d.clear_filter();
                const std::string six = text::left(code, 6);
                for (document::seek_row(d, "23" + item); !d.eof(); d.skip()) {
                    if (!doc_field(d, "indicatief").starts_with(item)) break;
                    if (document::position_code(doc_field(d, "indicatief")) != "KP" ||
                        d.get("regelnr").as_number() != 1 || doc_field(d, "hoofdcode") != code)
                        continue;
                    n = std::atol(text::substr(doc_field(d, "wpakket"), 7).c_str());
                }
                previous = code;
            }
            ++n;
            // The number fills its six characters, so the counter is read back from the
            // seventh.
            package = text::padr(text::left(code, 6), 6) + (n > 0 ? std::to_string(n) : std::string());
        }
        if (!package.empty()) g.set(r, "wpakket", xbase::value(package));
    }
    c.landing = "23" + item;
    c.set_package = "23" + item + position(g, 0);
}

void settle_tariffs(context& c, row_set& g)
{
    xbase::table& d = c.doc;
    calc_interface& calc = c.w.getcalc();
    std::vector<bool> drop(g.rows.size(), false);
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        if (part(g, r) != "80" || key(g, r).empty()) continue;
        const std::string k = key(g, r), package = g.str(r, "wpakket");
        const xbase::position_guard keep(d);
        d.clear_filter();
        long found = 0;
        for (document::seek_row(d, "80" + k); !d.eof(); d.skip()) {
            if (doc_field(d, "bestekdeel") != "80" || doc_field(d, "indicatief") != k) break;
            if (doc_field(d, "wpakket") == package &&
                (!d.has_field("calcset") || d.get("calcset").as_number() == g.num(r, "calcset"))) {
                found = d.recno();
                break;
            }
        }
        if (found == 0) continue;
        d.go(found);
        const bool differs =
            d.get("hoeveelhd").as_number() != g.num(r, "hoeveelhd") ||
            (d.has_field("perc1") && d.get("perc1").as_number() != g.num(r, "perc1")) ||
            doc_field(d, "code_aanw") != g.str(r, "code_aanw");
        const bool overwrite =
            differs &&
            (c.args.type == "U" ||
             xakkoord("Tarief " + k + text::alltrim(package) +
                          " staat al in het bestek.\rMoet dit tarief overschreven worden?",
                      "Kopiëren", 36) == "J");
        if (overwrite) {
            c.w.getundo().nieuweactie("DIVERSE", "80", k);
            d.remove();
            c.pasted_tariffs.insert(text::left(k + package, 20));
        } else {
            drop[r] = true;
        }
    }
    // Tariffs of pasted build-up lines into the tariff list, unless they came along.
    if (c.l.tarieveninbestek <= 2)
        for (std::size_t r = 0; r < g.rows.size(); ++r) {
            if (part(g, r) != "23" || position(g, r) != "CC" || line(g, r) != 1 ||
                g.str(r, "aard_regel") == "W")
                continue;
            const std::string main = g.str(r, "hoofdcode");
            bool with_group = false;
            for (std::size_t t = 0; t < g.rows.size() && c.w.kopierenmetopslag(); ++t)
                with_group =
                    with_group || (part(g, t) == "80" && key(g, t) == text::left(main, 8) &&
                                   g.str(t, "wpakket") == text::substr(main, 9));
            if (with_group) continue;
            const double price = g.has("prijs")
                                     ? g.num(r, "prijs")
                                     : document::number_at(g.str(r, "tekst"), 36, 43) / 100;
            calc.bewaartariefinbestek(main, g.str(r, "tekstrtf"), g.str(r, "eenheid"), price);
        }
    std::size_t i = 0;
    drop_rows(g, [&](std::size_t) { return drop[i++]; });
    for (std::size_t r = 0; r < g.rows.size(); ++r)
        if (part(g, r) == "80" && !key(g, r).empty())
            c.came_tariffs.push_back({g.num(r, "calcset"), key(g, r) + g.str(r, "wpakket"),
                                      g.has("nivo") ? g.str(r, "nivo") : "00",
                                      g.num(r, "hoeveelhd")});
}

} // namespace paste

} // namespace tarnok
