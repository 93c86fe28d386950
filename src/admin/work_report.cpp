/*
 * Keeps the weekly work report in one table and turns it into sections of text cells and back.
 * getwrap scans the table once, sums what lies before the Monday and builds a section for each
 * kind; setwrap replaces the stored rows of the week by what the sections hold. Both must agree on
 * which cell belongs to which field, and that depends on the group of the type: days, persons and
 * equipment, costs or remarks. The functions that scan move the record pointer and leave the table
 * at the top.
 */
#include "admin/work_report.h"

#include "admin/admi_object.h"
#include "app/datafolder/index_rebuild.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/dbf_format.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

// The index is the number of days after Monday. The names also serve as keys: getwrap writes them
// in cell 2 and setwrap finds the day back through wrap_day_of.
const char* const wrap_day_names[7] = {"Maandag", "Dinsdag",  "Woensdag", "Donderdag",
                                       "Vrijdag", "Zaterdag", "Zondag"};

namespace {

// The meaning of the two numbers depends on the type. For "PE" and "MA" they are the day's
// quantity and the price, for cost types `prijs` is the amount, and for "WD" they hold cells 3 and
// 4.
const char* const wrap_layout =
    "datum D; type C(2); naam C(50); omschrijf M; hoeveelhd N(15,3); prijs N(15,3)";

// A stored row as the week's build reads it.
struct stored
{
    long recno;
    text::date datum;
    std::string type, naam; // naam without trailing blanks
    double hoeveelhd, prijs;
};

std::string rtrimmed(const xbase::table& t, int field)
{
    return text::rtrim(t.get(field).as_string());
}

bool blank(std::string_view s)
{
    return text::alltrim(std::string(s)).empty();
}

wrap_cells day_row(int d)
{
    wrap_cells c;
    c[2] = wrap_day_names[d];
    return c;
}

// Field numbers are looked up once per call, as the scans below read them for each record.
struct fields_of
{
    explicit fields_of(const xbase::table& t)
        : datum(t.require_field("datum")), type(t.require_field("type")),
          naam(t.require_field("naam")), omschrijf(t.require_field("omschrijf")),
          hoeveelhd(t.require_field("hoeveelhd")), prijs(t.require_field("prijs"))
    {
    }
    int datum, type, naam, omschrijf, hoeveelhd, prijs;
};

} // namespace

const std::vector<wrap_kind>& wrap_kinds()
{
    // The order of this list is the order of the sections getwrap returns; the codes are the
    // values stored in `type`.
    static const std::vector<wrap_kind> kinds = {
        {"WD", "Werkbare- en onwerkbare dagen"},
        {"PE", "Personeel"},
        {"MA", "Materieel"},
        {"ST", "Stortkosten"},
        {"LE", "Kosten leveranties"},
        {"DI", "Kosten diversen"},
        {"AA", "Opmerkingen van de aannemer"},
        {"AF", "Vastlegging van gemaakte afspraken"},
        {"ME", "Mededelingen betreffende het werk"},
        {"OP", "Opmerkingen van de directie"},
        {"VG", "V&G-plan"},
    };
    return kinds;
}

// Cells of this group: 2 the name, 4 the total before the week, 5 to 11 Monday to Sunday, 12 the
// price.
bool wrap_is_person(std::string_view t)
{
    return t == "PE" || t == "MA";
}

// Cells of this group: 2 the name, 3 the description, 6 the total before the week, 8 the amount.
bool wrap_is_cost(std::string_view t)
{
    return t == "ST" || t == "LE" || t == "DI";
}

// Cells of this group: 2 the day name, 3 the text.
bool wrap_is_remark(std::string_view t)
{
    return t == "AA" || t == "AF" || t == "ME" || t == "OP" || t == "VG";
}

int wrap_day_of(std::string_view name)
{
    // Case and outer blanks do not count; a text that is no day name gives -1, and callers must
    // test for it before adding it to a date.
    const std::string n = text::lower(text::alltrim(std::string(name)));
    for (int d = 0; d < 7; ++d)
        if (n == text::lower(wrap_day_names[d])) return d;
    return -1;
}

std::string wrap_number(double x, int decimals, bool zero_empty)
{
    // Rounding comes before the zero test, so 0.004 with 2 decimals counts as zero. 7.5 with 2
    // decimals becomes "7,50".
    x = text::round(x, decimals);
    if (zero_empty && x == 0) return {};
    std::string s = text::alltrim(text::str(x, 24, decimals));
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

double wrap_value(std::string_view cell)
{
    // The way back from wrap_number: "7,50" is read as 7.5, and a blank cell as 0.
    std::string s = text::alltrim(std::string(cell));
    std::replace(s.begin(), s.end(), ',', '.');
    return text::val(s);
}

bool wrap_has_entry(std::string_view type, const wrap_cells& row)
{
    // Cell 2 of a day or remark row holds the day name even when nothing is entered, so it does
    // not count there.
    if (type == "WD") return !blank(row[3]) || !blank(row[4]) || !blank(row[5]);
    if (wrap_is_person(type) || wrap_is_cost(type)) return !blank(row[2]);
    return !blank(row[3]);
}

bool createwraptable(xbase::session& s, const std::string& alias, const std::string& working,
                     bool on, const fs::path& data_folder)
{
    // With the option off nothing is opened or created.
    if (!on) return false;
    const std::string wrap_alias = alias + "wrap";
    const fs::path file = fs::u8path(working + "wrap.bwk");
    std::error_code ec;
    // A table already open under this alias is reused; then just the selection and the order are
    // set.
    if (!s.used(wrap_alias)) {
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        if (!fs::exists(file, ec))
            xbase::table::create(file, xbase::parse_field_list(wrap_layout));
        xbase::table& t = s.open(file, wrap_alias, o);
        // A table just created has no "wrap" tag yet, and set_order below needs it.
        if (!t.has_tag("wrap")) indexrebuild(s, "wrap", false, index_folders{data_folder, {}});
    }
    s.select(wrap_alias).set_order("wrap");
    return true;
}

std::vector<wrap_section> getwrap(xbase::table& wrap, text::date monday)
{
    const text::date sunday = monday + 6;
    const fields_of f(wrap);
    std::vector<stored> week;
    // (type, name) -> what the rows before the Monday add up to.
    std::map<std::pair<std::string, std::string>, double> before;
    std::map<std::pair<text::date, std::string>, long> day_rows; // first row of date + kind
    // Five years of weeks are read for "Tot week": the record's own bytes, names converted
    // once per name.
    const std::string last = sunday.dtos(), first = monday.dtos();
    std::map<std::pair<std::string, std::string>, double> before_raw;
    const long count = wrap.reccount();
    for (long n = 1; n <= count; ++n) {
        wrap.go(n);
        if (wrap.deleted()) continue;
        const std::string_view d = wrap.raw(f.datum);
        // The stored date is yyyymmdd, so comparing the text compares the dates. A blank first
        // character means no date; rows after the Sunday are dropped as well.
        if (d.empty() || d[0] == ' ' || d > std::string_view(last)) continue;
        std::string_view type = wrap.raw(f.type);
        while (!type.empty() && type.back() == ' ')
            type.remove_suffix(1);
        if (wrap_is_person(type) || wrap_is_cost(type)) {
            // Rows before the Monday matter for their sum alone, quantity for persons and
            // equipment, amount for costs; rows of the week itself are kept one by one.
            if (d < std::string_view(first)) {
                std::string_view naam = wrap.raw(f.naam);
                while (!naam.empty() && naam.back() == ' ')
                    naam.remove_suffix(1);
                const std::string_view amount =
                    wrap.raw(wrap_is_person(type) ? f.hoeveelhd : f.prijs);
                before_raw[{std::string(type), std::string(naam)}] +=
                    std::strtod(std::string(amount).c_str(), nullptr);
                continue;
            }
            week.push_back({n, wrap.get(f.datum).as_date(), std::string(type),
                            rtrimmed(wrap, f.naam), wrap.get(f.hoeveelhd).as_number(),
                            wrap.get(f.prijs).as_number()});
        } else if (d >= std::string_view(first)) {
            // emplace keeps the first row found for a date and kind, so a later duplicate is not
            // shown. Day and remark rows from before the week are passed over.
            day_rows.emplace(std::make_pair(wrap.get(f.datum).as_date(), std::string(type)), n);
        }
    }
    // The names as the table's text: the stored bytes converted once each.
    for (const auto& [key, sum] : before_raw) {
        // Names in plain ASCII are the same in both encodings and skip the conversion. The others
        // must be converted, because the lookups below use names read as text.
        std::string name = key.second;
        if (!std::all_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 128; }))
            name = text::from_cp1252(name);
        before[{key.first, name}] += sum;
    }
    // In name order, then by date, as the selection of the section orders them.
    std::stable_sort(week.begin(), week.end(), [](const stored& a, const stored& b) {
        if (a.naam != b.naam) return a.naam < b.naam;
        return a.datum < b.datum;
    });

    std::vector<wrap_section> out;
    for (const wrap_kind& k : wrap_kinds()) {
        wrap_section sec{k.type, k.title, {}};
        const std::string type = k.type;
        if (type == "WD" || wrap_is_remark(type)) {
            for (int d = 0; d < 7; ++d) {
                // All seven days get a row, with just the day name where nothing is stored.
                wrap_cells c = day_row(d);
                const auto at = day_rows.find({monday + d, type});
                if (at != day_rows.end()) {
                    wrap.go(at->second);
                    const std::string text = rtrimmed(wrap, f.omschrijf);
                    if (type == "WD") {
                        c[3] = wrap_number(wrap.get(f.hoeveelhd).as_number(), 1, true);
                        c[4] = wrap_number(wrap.get(f.prijs).as_number(), 1, true);
                        c[5] = text;
                    } else {
                        c[3] = text;
                    }
                }
                sec.rows.push_back(c);
            }
        } else if (wrap_is_person(type)) {
            // The rows are sorted by name, so a change of name starts a new line. The pointer into
            // `week` stays valid because the vector no longer changes.
            const std::string* last = nullptr;
            for (const stored& r : week) {
                if (r.type != type) continue;
                if (!last || *last != r.naam) {
                    wrap_cells c;
                    c[2] = r.naam;
                    const auto b = before.find({type, r.naam});
                    c[4] = wrap_number(b == before.end() ? 0 : b->second, 2);
                    // The price shown is that of the earliest row of this name in the week.
                    c[12] = wrap_number(r.prijs, 3);
                    for (int d = 5; d <= 11; ++d)
                        c[std::size_t(d)].clear();
                    sec.rows.push_back(c);
                    last = &r.naam;
                }
                // Monday goes to cell 5 and Sunday to 11; a Wednesday row lands in 5 + 2 = 7. Two
                // rows of one name and date leave the later one in the cell. The scan let in dates
                // of this week only, so the index stays in range.
                sec.rows.back()[std::size_t(5 + (r.datum - monday))] = wrap_number(r.hoeveelhd, 2);
            }
        } else {
            // Each cost row keeps its own line, also when names repeat; each such line then shows
            // the same earlier total.
            for (const stored& r : week) {
                if (r.type != type) continue;
                wrap_cells c;
                c[2] = r.naam;
                const auto b = before.find({type, r.naam});
                c[6] = wrap_number(b == before.end() ? 0 : b->second, 2);
                // The scan kept the record number and not the description, so the row is visited
                // again for it.
                wrap.go(r.recno);
                c[3] = rtrimmed(wrap, f.omschrijf);
                c[8] = wrap_number(r.prijs, 2);
                sec.rows.push_back(c);
            }
        }
        out.push_back(std::move(sec));
    }
    wrap.go_top();
    return out;
}

void setwrap(xbase::table& wrap, text::date monday, const std::vector<wrap_section>& sections,
             const std::function<bool(text::date)>& locked)
{
    const fields_of f(wrap);
    const auto is_locked = [&](text::date d) { return locked && locked(d); };
    // The record numbers to replace are noted before a row is appended, so the new rows cannot be
    // among them. The old rows go last: if an append throws, they are still there.
    std::vector<long> old;
    for (long n = 1, count = wrap.reccount(); n <= count; ++n) {
        wrap.go(n);
        if (wrap.deleted()) continue;
        const text::date d = wrap.get(f.datum).as_date();
        // Rows of a locked day are not listed for removal, and the loops below write none for that
        // day, so they stay as stored.
        if (d.empty() || d < monday || d > monday + 6 || is_locked(d)) continue;
        old.push_back(n);
    }
    const auto append = [&](text::date d, const std::string& type) {
        wrap.append_blank();
        wrap.set(f.datum, xbase::value(d));
        wrap.set(f.type, xbase::value(type));
    };
    for (const wrap_section& sec : sections) {
        for (const wrap_cells& c : sec.rows) {
            if (sec.type == "WD" || wrap_is_remark(sec.type)) {
                const int d = wrap_day_of(c[2]);
                // Rows whose day cell holds no day name are skipped.
                if (d < 0 || is_locked(monday + d)) continue;
                if (sec.type == "WD") {
                    // An emptied row is not written, and as its old record is removed below,
                    // clearing the cells deletes the entry.
                    if (blank(c[3]) && blank(c[4]) && blank(c[5])) continue;
                    append(monday + d, sec.type);
                    wrap.set(f.hoeveelhd, xbase::value(wrap_value(c[3])));
                    wrap.set(f.prijs, xbase::value(wrap_value(c[4])));
                    wrap.set(f.omschrijf, xbase::value(c[5]));
                } else {
                    if (blank(c[3])) continue;
                    append(monday + d, sec.type);
                    wrap.set(f.omschrijf, xbase::value(c[3]));
                }
            } else if (wrap_is_person(sec.type)) {
                if (blank(c[2])) continue;
                // One record for each unlocked day, also where the quantity is 0, so a name
                // entered without quantities is kept together with its price.
                for (int d = 0; d < 7; ++d) {
                    if (is_locked(monday + d)) continue;
                    append(monday + d, sec.type);
                    wrap.set(f.hoeveelhd, xbase::value(wrap_value(c[std::size_t(5 + d)])));
                    wrap.set(f.prijs, xbase::value(wrap_value(c[12])));
                    wrap.set(f.naam, xbase::value(c[2]));
                }
            } else if (wrap_is_cost(sec.type)) {
                // Cost lines have no day of their own and are stored on the Monday, so the lock of
                // the Monday decides for them.
                if (blank(c[2]) || is_locked(monday)) continue;
                append(monday, sec.type);
                wrap.set(f.prijs, xbase::value(wrap_value(c[8])));
                wrap.set(f.naam, xbase::value(c[2]));
                wrap.set(f.omschrijf, xbase::value(c[3]));
            }
        }
    }
    // The new rows are flushed before the first old one is removed.
    wrap.flush();
    // The noted numbers still hold, as appending adds records at the end.
    for (long n : old) {
        wrap.go(n);
        wrap.remove();
    }
    wrap.flush();
    wrap.go_top();
}

wrap_totals wraptotalen(xbase::table& wrap, std::string_view type, std::string_view name,
                        text::date monday)
{
    const fields_of f(wrap);
    const std::string wanted = text::rtrim(std::string(name));
    const bool person = wrap_is_person(type);
    wrap_totals out;
    text::date latest;
    long latest_row = 0;
    for (long n = 1, count = wrap.reccount(); n <= count; ++n) {
        wrap.go(n);
        if (wrap.deleted() || text::rtrim(wrap.get(f.type).as_string()) != type ||
            rtrimmed(wrap, f.naam) != wanted)
            continue;
        const text::date d = wrap.get(f.datum).as_date();
        // The total stops before the Monday, while the last value below is taken from all dates,
        // the shown week and later ones included.
        if (d < monday) out.tot += wrap.get(person ? f.hoeveelhd : f.prijs).as_number();
        // The last row in date order; of equal dates the later one.
        if (latest_row == 0 || d >= latest) {
            latest = d;
            latest_row = n;
        }
    }
    // Without a matching row `known` is not set here and the total has had nothing added.
    // Otherwise `last` is the price with 3 decimals for persons and equipment, and the description
    // for other types.
    if (latest_row > 0) {
        wrap.go(latest_row);
        out.known = true;
        out.last =
            person ? wrap_number(wrap.get(f.prijs).as_number(), 3) : rtrimmed(wrap, f.omschrijf);
    }
    wrap.go_top();
    return out;
}

std::vector<std::string> wrap_choices(xbase::table& wrap, std::string_view type)
{
    // Written with a decimal comma, as wrap_value reads it.
    if (type == "WD") return {"0", "0,5", "1"};
    const fields_of f(wrap);
    // The set removes duplicates and gives the names in sorted order.
    std::set<std::string> names;
    for (long n = 1, count = wrap.reccount(); n <= count; ++n) {
        wrap.go(n);
        if (wrap.deleted() || text::rtrim(wrap.get(f.type).as_string()) != type) continue;
        names.insert(rtrimmed(wrap, f.naam));
    }
    wrap.go_top();
    return {names.begin(), names.end()};
}

void admi_object::createwraptable()
{
    // The qualifier is needed: inside the class the plain name finds this method and hides the
    // free function. The option `admi_nacalc3` decides whether the table is opened, and the result
    // is not passed on.
    tarnok::createwraptable(s_, host_.name(), host_.temporyfilename(), l_.admi_nacalc3,
                            data_folder_of(settings_));
}

} // namespace tarnok
