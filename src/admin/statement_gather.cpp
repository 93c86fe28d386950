// Gathering the executed quantities of a progress statement into the print line table,
// the surcharge percentages, and the print line table's layout.

#include "admin/admi_object.h"

#include "admin/statement_p.h"
#include "app/datafolder/temp_tables.h"
#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace tarnok {

namespace detail {

std::string trimmed(const xbase::table& t, std::string_view field)
{
    return text::alltrim(t.get(field).as_string());
}

std::string item_of(const xbase::table& t)
{
    return text::left(t.get("indicatief").as_string(), 6);
}

bool is_variation(const xbase::table& t)
{
    return trimmed(t, "versie_rb") == "*";
}

// Searches within the unit and ignores case, so a unit with "eur" as part of a longer text counts
// as well.
bool is_money_unit(std::string_view unit)
{
    const std::string u = text::upper(unit);
    return u.find("GLD") != std::string::npos || u.find("EUR") != std::string::npos;
}

namespace {

// The list must hold at least one definition, since the first one is taken without a test.
xbase::field_def def(const char* list)
{
    return xbase::parse_field_list(list).front();
}

// A column the document table lacks is left out silently, so the work table has it only when the
// document has it.
void take(std::vector<xbase::field_def>& out, const xbase::table& zp, const char* name)
{
    const int i = zp.field_index(name);
    if (i >= 0) out.push_back(zp.field(i));
}

} // namespace

// Takes the document's own columns first, with their type and width, and then adds the
// statement's. The two kinds of statement differ: "admivorig" and "dategereed" exist for a
// progress statement only, "c10perc" for a final account only. Code serving both must test for
// these fields.
std::vector<xbase::field_def> rawtemp_fields(const xbase::table& zp, int prijs_decimals,
                                             bool final_account)
{
    // Five decimals of a price of a million still fit: never a cut or asterisks.
    const char* price = prijs_decimals > 2 ? "eh_prijs N(18,5)" : "eh_prijs N(12,2)";
    const char* amount = prijs_decimals > 2 ? "bedrag N(18,5)" : "bedrag N(12,2)";
    std::vector<xbase::field_def> out;
    const std::vector<const char*> progress = {
        "bestekdeel", "postext",  "indicatief", "regelnr",   "tekst", "tekstrtf",  "hoeveelhd",
        "eenheid",    "code_hvh", "opmaakcode", "versie_rb", "btw",   "insbedrag", "prijs",
        "admibedrag", "wpakket",  "werksoort",  "verwacht",  "inraam"};
    const std::vector<const char*> final = {
        "bestekdeel", "indicatief", "postext",  "regelnr",    "tekst",   "tekstrtf",
        "hoeveelhd",  "eenheid",    "code_hvh", "opmaakcode", "btw",     "insbedrag",
        "versie_rb",  "verwacht",   "prijs",    "admibedrag", "wpakket", "inraam"};
    for (const char* name : final_account ? final : progress)
        take(out, zp, name);
    out.push_back(def("post C(6)"));
    out.push_back(def("wijziging C(1)"));
    out.push_back(def("admihvh N(16,3)"));
    out.push_back(def("admitot N(16,3)"));
    if (!final_account) out.push_back(def("admivorig N(12,2)"));
    out.push_back(def("gereed L"));
    if (!final_account) out.push_back(def("dategereed D"));
    out.push_back(def(price));
    out.push_back(def(amount));
    out.push_back(def("decltekst C(100)"));
    if (final_account) out.push_back(def("c10perc C(1)"));
    return out;
}

// An earlier work table is removed first, because the new one uses the same path and alias. It
// stays open exclusively under "_rawtemp", the name by which other methods find it.
xbase::table& create_rawtemp(xbase::session& s, const std::vector<xbase::field_def>& fields)
{
    const std::filesystem::path file = std::filesystem::u8path(_rawtemp + ".dbf");
    delrawtemp(&s);
    xbase::table::create(file, fields, xbase::table_variant::older);
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    return s.open(file, "_rawtemp", o);
}

void order_rawtemp(xbase::table& raw)
{
    raw.add_tag({"zp1", "bestekdeel+indicatief+IIF(versie_rb=\"*\",\"1\",\"0\")+wpakket+"
                        "STR(regelnr,3)"});
    raw.set_order("zp1");
}

// Columns are matched by name, not by place, as the two tables have different layouts. Columns the
// document lacks keep their blank value until the caller fills them.
void append_line_from(xbase::table& raw, const xbase::table& zp)
{
    raw.append_blank();
    for (int i = 0; i < raw.field_count(); ++i) {
        const int from = zp.field_index(raw.field(i).name);
        if (from >= 0) raw.set(i, zp.get(from));
    }
}

// Collects the undated records, one per item. The key is the number padded to six characters plus
// "*" for a variation or a blank, so an item and its variation stay apart.
std::map<std::string, item_record> item_records(xbase::table& admi)
{
    std::map<std::string, item_record> out;
    const xbase::position_guard keep(admi);
    admi.clear_filter();
    admi.set_order("");
    for (admi.go_top(); !admi.eof(); admi.skip()) {
        if (!admi.get("datum").as_date().empty()) continue;
        const std::string post = text::rtrim(admi.get("post").as_string());
        if (post.empty()) continue;
        const std::string key =
            text::padr(post, 6) + (trimmed(admi, "wijziging") == "*" ? "*" : " ");
        item_record r;
        // In an undated record the quantity field holds the price.
        r.prijs = admi.get("hoeveelhd").as_number();
        r.afspraken = admi.get("afspraken").as_string();
        r.gereed = admi.get("gereed").as_logical();
        r.dategereed = admi.get("dategereed").as_date();
        // The first record of an item wins; later duplicates are ignored.
        out.try_emplace(key, r);
    }
    return out;
}

} // namespace detail

using namespace detail;

namespace {

struct executed
{
    // p is the quantity within the span, e the quantity from the beginning up to the end of the
    // span.
    double p = 0, e = 0;
    bool gereed = false;
    text::date dategereed;
};

// Sixth character of the line code; the item rows of a statement have "0" there.
char sixth(const xbase::table& t)
{
    // Padding makes sure that the sixth character exists, also for a short code.
    const std::string code = text::padr(t.get("indicatief").as_string(), 8);
    return code[5];
}

// A head row is a row of part "23" at position "00" with "0" as sixth character; with headings, a
// blank there is accepted too.
bool is_head_candidate(const xbase::table& t, bool headings)
{
    const char c = sixth(t);
    return trimmed(t, "bestekdeel") == "23" &&
           document::position_code(text::rtrim(t.get("indicatief").as_string())) == "00" &&
           (c == '0' || (headings && c == ' '));
}

// Leaves out the line number, so the rows of one head share a key and an item is listed once.
std::string line_key(const xbase::table& t)
{
    return text::padr(t.get("indicatief").as_string(), 8) + (is_variation(t) ? "1" : "0");
}

// Pads each part to its column width, so that comparing the texts gives the same order as the
// index on the work table.
std::string order_key(const xbase::table& t)
{
    return text::padr(t.get("bestekdeel").as_string(), 2) +
           text::padr(t.get("indicatief").as_string(), 8) + (is_variation(t) ? "1" : "0") +
           text::padr(t.get("wpakket").as_string(), 12) +
           text::str(t.get("regelnr").as_number(), 3);
}

} // namespace

namespace detail {

// Adds up the recorded quantities per item, chooses the document rows to show, writes them in
// document order to a new work table and finishes them there. Without an administration table
// there are no quantities, and rows appear only when list_all asks for them.
void gather(xbase::session& s, const locals& l, const gather_request& g)
{
    xbase::table& zp = s.get("zp");
    xbase::table* admi = s.find("admi");
    // Any setting other than 3 means two decimals.
    const int d = l.admi_hoevdecimalen == 3 ? 3 : 2;

    std::map<std::string, executed> keys;
    if (admi) {
        const xbase::position_guard keep(*admi);
        admi->clear_filter();
        admi->set_order("");
        for (admi->go_top(); !admi->eof(); admi->skip()) {
            const std::string post = admi->get("post").as_string();
            const std::string mark = trimmed(*admi, "wijziging");
            // Writes to the administration itself: outside records starting with "D", a mark other
            // than "*" is cleared.
            if (mark != "*" && text::left(post, 1) != "D" && !mark.empty())
                admi->set("wijziging", xbase::value(""));
            const text::date day = admi->get("datum").as_date();
            const std::string key = text::padr(text::rtrim(post), 6) + (mark == "*" ? "*" : " ");
            const bool gereed = admi->get("gereed").as_logical();
            if (!day.empty()) {
                const double q = admi->get("hoeveelhd").as_number();
                // A day with quantity zero matters only when it carries the completion mark; it
                // then gets the item listed.
                if (q == 0 && !gereed) continue;
                if (!g.whole && day > g.end) continue;
                executed& x = keys[key];
                const double rounded = text::round(q, d);
                // Each day is rounded before it is added, so the total equals the sum of the
                // printed days: three times 0.333 at two decimals gives 0.99, not 1.00.
                x.e += rounded;
                // With a span of March, 10 units in February and 5 in March give p = 5 and e = 15.
                if (g.whole || day >= g.start) x.p += rounded;
                const text::date done = admi->get("dategereed").as_date();
                if (!done.empty()) x.dategereed = done;
            }
        }
        // Completion marks of the item records, dated up to the span's end.
        for (admi->go_top(); !admi->eof(); admi->skip()) {
            if (!admi->get("datum").as_date().empty()) continue;
            const std::string post = text::rtrim(admi->get("post").as_string());
            if (post.empty() || !admi->get("gereed").as_logical()) continue;
            const text::date done = admi->get("dategereed").as_date();
            if (!g.whole && done > g.end) continue;
            const std::string key =
                text::padr(post, 6) + (trimmed(*admi, "wijziging") == "*" ? "*" : " ");
            // Makes an entry when there is none, so a finished item without any quantity is listed
            // too. This pass comes second, so the date of the item record replaces one found on a
            // day record.
            executed& x = keys[key];
            x.gereed = true;
            x.dategereed = done;
        }
    }

    struct pending
    {
        // Rows are remembered by record number and fetched later, after sorting, since they are
        // found in two passes.
        long recno;
        std::string order;
        executed x;
        // True for a row chosen because the administration has records for it, false for one added
        // to complete the list.
        bool keyed;
    };
    std::vector<pending> lines;
    std::set<std::string> listed;
    {
        const xbase::position_guard keep(zp);
        zp.clear_filter();
        zp.set_order(document::tag_zp1);
        for (zp.go_top(); !zp.eof(); zp.skip()) {
            const double regelnr = zp.get("regelnr").as_number();
            if ((regelnr != 0 && regelnr != 1) || !is_head_candidate(zp, false)) continue;
            const std::string key = item_of(zp) + (is_variation(zp) ? "*" : " ");
            const auto at = keys.find(key);
            if (at == keys.end()) continue;
            lines.push_back({zp.recno(), order_key(zp), at->second, true});
            listed.insert(line_key(zp));
        }
        if (g.list_all) {
            for (zp.go_top(); !zp.eof(); zp.skip()) {
                if (zp.get("regelnr").as_number() != 0 || !is_head_candidate(zp, g.headings))
                    continue;
                const std::string item = item_of(zp);
                if (item == item_som91) continue;
                if (!g.tail_items &&
                    (item == item_uitvoering || item == item_algemeen || item == item_winst))
                    continue;
                // A failed insert means the item was listed before, by the first pass or earlier
                // in this one.
                if (!listed.insert(line_key(zp)).second) continue;
                lines.push_back({zp.recno(), order_key(zp), {}, false});
                // Moves to the text line belonging to the head; the loop's own skip then goes on
                // behind it.
                zp.skip();
                if (zp.eof()) break;
                lines.push_back({zp.recno(), order_key(zp), {}, false});
            }
        }
    }
    // Merges the rows of both passes into document order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const pending& a, const pending& b) { return a.order < b.order; });

    xbase::table& raw = create_rawtemp(s, rawtemp_fields(zp, l.prijs_decimals, g.final_account));
    {
        const xbase::position_guard keep(zp);
        for (const pending& p : lines) {
            zp.go(p.recno);
            append_line_from(raw, zp);
            // A forecast shows the expected quantity in both columns instead of the recorded ones.
            const double e = g.forecast ? zp.get("verwacht").as_number() : p.x.e;
            raw.set("admihvh", xbase::value(g.forecast ? e : p.x.p));
            raw.set("admitot", xbase::value(e));
            raw.set("gereed", xbase::value(p.x.gereed));
            // The layout of a final account has no such column.
            if (raw.has_field("dategereed")) raw.set("dategereed", xbase::value(p.x.dategereed));
            if (p.keyed) {
                raw.set("post", xbase::value(item_of(zp)));
                raw.set("wijziging", xbase::value(is_variation(zp) ? "*" : ""));
            }
        }
    }
    // The steps below rely on this order: the text line of a head must come directly after it.
    order_rawtemp(raw);

    // Tail items: their code and the currency as unit; every head line the alternative
    // number of its text line; budget lines apart from the statement.
    std::vector<long> drop;
    for (raw.go_top(); !raw.eof(); raw.skip()) {
        const std::string item = item_of(raw);
        const bool part23 = trimmed(raw, "bestekdeel") == "23";
        // For the items from "9" up, the unit becomes the currency; an empty quantity code becomes
        // "N", except for those starting with "95".
        if (part23 && text::left(item, 1) == "9" && sixth(raw) != ' ') {
            if (trimmed(raw, "code_hvh").empty() && text::left(item, 2) != "95")
                raw.set("code_hvh", xbase::value("N"));
            raw.set("eenheid", xbase::value(l.valuta_short));
        }
        // Without budgets the "99" items go; with budgets the other items of part "23" go. Rows of
        // other parts stay in both cases. The rows are only noted here and removed after the next
        // loop, which walks from head to text line.
        if (part23 && (text::left(item, 2) == "99") != g.budgets) drop.push_back(raw.recno());
    }
    for (raw.go_top(); !raw.eof(); raw.skip()) {
        if (raw.get("regelnr").as_number() != 0) continue;
        const long head = raw.recno();
        raw.skip();
        if (raw.eof()) break;
        const xbase::value postext = raw.get("postext");
        // Returns to the head to write the number there; the loop then continues with the text
        // line, which it passes over.
        raw.go(head);
        raw.set("postext", postext);
    }
    for (long n : drop) {
        raw.go(n);
        raw.remove();
    }
    raw.go_top();
    // Makes the work table the current one, which is where getbedrag reads.
    s.select("_rawtemp");
}

} // namespace detail

void admi_object::initreporttermijn(bool tlbudgetten)
{
    // The caller's busy span would never end if this one did not.
    const ui::busy_pointer busy;
    gather_request g;
    g.start = startdatum;
    g.end = enddatum;
    g.budgets = tlbudgetten;
    // The user's choice to show all items, also those without recorded quantities.
    g.list_all = lntonen == 1;
    g.headings = true;
    // General items are listed without quantities only under this setting or for a partial
    // contract.
    g.tail_items = l_.admi_ukakwr == 1 || l_.s_deelopdracht;
    gather(s_, l_, g);
}

// The percentages are set to zero first, so that a total of zero, which would be a division by
// zero, leaves no values of an earlier call behind.
void admi_object::percentagesuaw()
{
    percuitvoering = percalgemenekosten = percwinst = perckorting = 0;
    percverreken = percverreken2 = percuawtermijn = 0;
    const double total = l_.s_totaaladmi;
    if (total == 0) return;
    xbase::table* zp = s_.find("zp");
    // Reads one field of an item's first row and leaves the document where it was; a missing table
    // or item gives 0.
    const auto head = [&](const char* item, const char* field) {
        if (!zp) return 0.0;
        const xbase::position_guard keep(*zp);
        zp->clear_filter();
        if (!document::seek_row(*zp, std::string("23") + item)) return 0.0;
        return zp->get(field).as_number();
    };
    // A partial contract takes the percentages as entered. The discount counts in percverreken but
    // not in the other two sums.
    if (l_.s_deelopdracht) {
        percuitvoering = head(item_uitvoering, "calcperc");
        percalgemenekosten = head(item_algemeen, "calcperc");
        percwinst = head(item_winst, "calcperc");
        perckorting = head(item_korting, "calcperc");
        percverreken = percuitvoering + percalgemenekosten + percwinst + perckorting;
        percverreken2 = percuawtermijn = percuitvoering + percalgemenekosten + percwinst;
    } else {
        const double k = head(item_korting, "admibedrag"), u = head(item_uitvoering, "admibedrag");
        const double a = head(item_algemeen, "admibedrag"), w = head(item_winst, "admibedrag");
        perckorting = text::round(k / total * 100, 2);
        percuitvoering = text::round(u / total * 100, 1);
        percalgemenekosten = text::round(a / total * 100, 1);
        percwinst = text::round(w / total * 100, 1);
        // Rounded after adding, not before: 2340 and 2340 on 100000 give 4.68, so 4.7, while the
        // separate percentages of 2.3 add up to 4.6.
        percverreken = text::round((a + w) / total * 100, 1);
        percuawtermijn = text::round((u + a + w) / total * 100, 1);
        percverreken2 = percverreken;
    }
    // A fixed surcharge replaces both settlement percentages; the separate percentages and
    // percuawtermijn keep their values.
    if (l_.admi_ophoog == 1) percverreken = percverreken2 = l_.admi_ophoogperc;
}

// Depends on which table is current at the moment of the call. Without a current table, without
// the field or past the last row the amount is 0.
double admi_object::getbedrag() const
{
    if (!s_.has_current()) return 0;
    const xbase::table& t = s_.current();
    return t.has_field("admibedrag") && !t.eof() ? t.get("admibedrag").as_number() : 0.0;
}

} // namespace tarnok
