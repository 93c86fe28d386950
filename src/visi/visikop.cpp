/*
 * Builds a table of named text values from a document, one row per figure with a name, up to nine
 * values and a group. koppeltabel drives the run: it recalculates the document, writes the single
 * totals, prices the build-up lines per kind, then adds the administration's figures and the
 * closing rows. Amounts and dates become text through visi_bedrag and visi_datum. The steps share
 * the session's current table and record positions, which is why guards and repeated selects
 * surround calls that may move them. elementtoevoegen fills a second, separate table one row at a
 * time.
 */
#include "visi/visikop.h"

#include "admin/statement.h"
#include "document/admi.h"
#include "document/calc_interface.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::table;
using xbase::value;

namespace {

xbase::open_options exclusive_open()
{
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    return o;
}

const char* const default_date = "01-01-2000";

double number(const table& t, std::string_view field)
{
    return t.has_field(field) ? t.get(field).as_number() : 0;
}

// Character fields are padded to their width, so the trailing blanks go before any comparison. A
// missing field gives an empty text, as it gives 0 in number.
std::string trimmed(const table& t, std::string_view field)
{
    return t.has_field(field) ? text::rtrim(t.get(field).as_string()) : std::string();
}

// Drops a free table of the temp folder: closed when open, its file deleted.
void drop(xbase::session& s, const std::string& alias, const fs::path& file)
{
    // The table is closed first because Windows does not delete a file that is open this way; the
    // error code keeps a failed delete from throwing.
    if (s.used(alias)) s.close(alias);
    std::error_code ec;
    fs::remove(file, ec);
}

// The columns are naam, waarde, waarde2 and so on, then soort: 9 value columns make eleven fields,
// 1 makes three. The first value column has no number, and add_visikop_row follows the same
// naming.
table& make_free_table(xbase::session& s, const std::string& alias, const fs::path& file,
                       int columns)
{
    drop(s, alias, file);
    std::vector<xbase::field_def> fields{{"naam", xbase::field_type::character, 250}};
    for (int i = 1; i <= columns; ++i)
        fields.push_back({i == 1 ? std::string("waarde") : "waarde" + std::to_string(i),
                          xbase::field_type::character, 250});
    fields.push_back({"soort", xbase::field_type::character, 250});
    table::create(file, fields);
    return s.open(file, alias, exclusive_open());
}

// A kind of the tariff-kind or work-kind table with its running total.
struct kind
{
    double nummer = 0;
    std::string omschrijving;
    double total = 0;
};

// A table the session already has open is used as it stands; otherwise it is opened from the data
// folder and stays open. A missing file gives an empty list, so no totals of that sort are
// written.
std::vector<kind> read_kinds(visikop_document& w, const std::string& alias)
{
    std::vector<kind> kinds;
    table* t = w.session.find(alias);
    if (!t) {
        const fs::path file = w.data_folder / (alias + ".dbf");
        std::error_code ec;
        if (!fs::exists(file, ec)) return kinds;
        t = &w.session.open(file, alias);
        // This order becomes the order of the total rows.
        if (t->has_tag(alias)) t->set_order(alias);
    }
    xbase::position_guard keep(*t);
    for (t->go_top(); !t->eof(); t->skip(1))
        kinds.push_back({number(*t, "nummer"), trimmed(*t, "omschrijf"), 0});
    return kinds;
}

// Step 5 for one kind field of the current build-up line: reprice it for each kind row of
// that number and add its amount to that kind's total.
void price_and_count(visikop_document& w, std::vector<kind>& kinds, double kind_number)
{
    table& t = w.table;
    for (kind& k : kinds) {
        if (k.nummer != kind_number) continue;
        const double before = number(t, "prijs");
        double prijs = before;
        const double calcset = number(t, "calcset");
        const std::string nivo = trimmed(t, "nivo");
        const std::string hoofdcode = text::alltrim(t.get("hoofdcode").as_string());
        {
            // The lookup may move other tables, so the block puts the positions back before the
            // price is worked out. Without a found element or an open tari the line's own price is
            // passed on.
            xbase::position_guard keep(w.session);
            if (w.data.zoekelement(calcset, nivo, hoofdcode))
                if (table* tari = w.session.find("tari")) prijs = number(*tari, "bedrag");
        }
        w.session.select(t.alias());
        prijs = w.calc.gettariefbedrag(calcset, hoofdcode, nivo, prijs);
        // Writing only a price that differs keeps an unchanged document from being marked as
        // changed.
        if (prijs != before) {
            t.set("prijs", value(prijs));
            if (w.mark_changed) w.mark_changed();
        }
        // Each line is rounded before it is added: two lines of 0.333 give 0.33 + 0.33 = 0.66,
        // while rounding their sum would give 0.67.
        k.total += text::round(prijs * number(t, "hoeveelhd"), 2);
    }
}

void add_kind_rows(table& out, const std::vector<kind>& kinds, const std::string& group)
{
    for (const kind& k : kinds)
        if (k.total != 0) add_visikop_row(out, k.omschrijving, {visi_bedrag(k.total)}, group);
}

// The Korvel sums of the item head lines by work kind and unit.
struct korvel_sum
{
    double werksoort = 0;
    std::string eenheid;
    double hoeveelhd = 0, calcbedrag = 0;
};

// Gathers all sums first and writes afterwards, because the rows come out sorted by kind number
// and then unit.
void add_korvel_rows(visikop_document& w, table& out, const std::vector<kind>& werksoorten)
{
    std::vector<korvel_sum> sums;
    table& t = w.table;
    if (document::seek_row(t, "23"))
        for (; !t.eof() && document::field_text(t, "bestekdeel") == "23"; t.skip(1)) {
            if (document::position_code(text::rtrim(t.get("indicatief").as_string())) != "00" ||
                number(t, "regelnr") != 0)
                continue;
            const double ws = number(t, "werksoort");
            const std::string unit = trimmed(t, "eenheid");
            auto it = std::find_if(sums.begin(), sums.end(), [&](const korvel_sum& s) {
                // Units match in any letter case and the first spelling met is kept: "m2" followed
                // by "M2" makes one row labelled "m2".
                return s.werksoort == ws && text::upper(s.eenheid) == text::upper(unit);
            });
            if (it == sums.end()) it = sums.insert(sums.end(), {ws, unit, 0, 0});
            it->hoeveelhd += number(t, "hoeveelhd");
            it->calcbedrag += number(t, "calcbedrag");
        }
    std::sort(sums.begin(), sums.end(), [](const korvel_sum& a, const korvel_sum& b) {
        return a.werksoort != b.werksoort ? a.werksoort < b.werksoort : a.eenheid < b.eenheid;
    });
    for (const korvel_sum& s : sums) {
        // Lines without a work kind, or with a number the kind table does not hold, were summed
        // but get no row, so the rows may add up to less than the document.
        if (s.werksoort <= 0) continue;
        const auto k = std::find_if(werksoorten.begin(), werksoorten.end(),
                                    [&](const kind& k) { return k.nummer == s.werksoort; });
        if (k == werksoorten.end()) continue;
        add_visikop_row(out, k->omschrijving,
                        {s.eenheid, visi_bedrag(s.hoeveelhd), visi_bedrag(s.calcbedrag)},
                        "Totalen per werksoort");
    }
}

// One sum of a week's progress lines by work kind and unit.
struct week_sum
{
    double werksoort = 0;
    std::string eenheid;
    // week_pass fills all four sums; the pass at the expected quantities uses bedrag alone.
    double hoeveelhd = 0, admibedrag = 0, admitot = 0, bedrag = 0;
};

// A pass over the week of the administration's span: the progress lines gathered (at the
// expected quantities when `expected`), priced, each overrun line's amount folded into the
// item's head line two rows above it, and the head lines summed by work kind and unit.
std::vector<week_sum> week_pass(visikop_document& w, bool expected)
{
    admi& a = *w.administration;
    w.session.select("zp");
    a.initreporttermijn();
    std::vector<week_sum> sums;
    table* raw = w.session.find("_rawtemp");
    if (!raw) return sums;
    if (expected)
        for (raw->go_top(); !raw->eof(); raw->skip(1)) {
            // The expected quantity goes in before initreporttermijn2 runs, so the amounts are
            // worked out from it.
            const value verwacht = raw->get("verwacht");
            raw->set("admihvh", verwacht);
            raw->set("admitot", verwacht);
        }
    auto totals = statement_totals::with_vat();
    a.initreporttermijn2("week", totals, false);
    // Looked up again by name, as the pointer from before the call need not be valid after it.
    raw = w.session.find("_rawtemp");
    if (!raw) return sums;
    // Holding the record numbers in table order makes "two rows above" a matter of position in
    // this list, also where the numbers themselves have gaps.
    std::vector<long> order;
    for (raw->go_top(); !raw->eof(); raw->skip(1))
        order.push_back(raw->recno());
    // With records 10, 11, 12, where 12 has regelnr 2 and amount 25 and 10 has amount 100, record
    // 10 becomes 125. Starting at 2 keeps the index i - 2 valid.
    for (std::size_t i = 2; i < order.size(); ++i) {
        raw->go(order[i]);
        if (number(*raw, "regelnr") != 2) continue;
        const double overrun = number(*raw, "bedrag");
        raw->go(order[i - 2]);
        raw->set("bedrag", value(number(*raw, "bedrag") + overrun));
    }
    // This needs a loop of its own, since a head line holds its full amount only after the folding
    // above.
    for (long n : order) {
        raw->go(n);
        if (document::field_text(*raw, "bestekdeel") != "23" ||
            document::position_code(text::rtrim(raw->get("indicatief").as_string())) != "00" ||
            number(*raw, "regelnr") != 0)
            continue;
        const double ws = number(*raw, "werksoort");
        const std::string unit = trimmed(*raw, "eenheid");
        auto it = std::find_if(sums.begin(), sums.end(), [&](const week_sum& s) {
            return s.werksoort == ws && text::upper(s.eenheid) == text::upper(unit);
        });
        if (it == sums.end()) it = sums.insert(sums.end(), {ws, unit});
        it->hoeveelhd += number(*raw, "hoeveelhd");
        it->admibedrag += number(*raw, "admibedrag");
        it->admitot += number(*raw, "admitot");
        it->bedrag += number(*raw, "bedrag");
    }
    std::sort(sums.begin(), sums.end(), [](const week_sum& a, const week_sum& b) {
        return a.werksoort != b.werksoort ? a.werksoort < b.werksoort : a.eenheid < b.eenheid;
    });
    return sums;
}

// The Korvel week figures: the administration's current week per work kind and unit as
// registered, and the same week at the expected quantities in `waarde6` of every row named
// after the work kind. The sums are held in memory: the program's clipboard table stays as
// the user left it.
void korvel_week_rows(visikop_document& w, table& out, const std::vector<kind>& werksoorten)
{
    admi& a = *w.administration;
    const int week = a.getweeknr();
    a.ntermijn = week;
    if (week <= 0) return;
    // Weeks run seven days from the start of work: week 3 starts 14 days after daanvangwerk and
    // ends 6 days later.
    a.startdatum = a.daanvangwerk + 7 * (week - 1);
    a.enddatum = a.startdatum + 6;
    // The result points into werksoorten, so that list must not change while expected holds such
    // pointers. Null covers both a missing kind number and an unknown one.
    const auto described = [&](double werksoort) -> const kind* {
        if (werksoort <= 0) return nullptr;
        const auto k = std::find_if(werksoorten.begin(), werksoorten.end(),
                                    [&](const kind& k) { return k.nummer == werksoort; });
        return k == werksoorten.end() ? nullptr : &*k;
    };
    for (const week_sum& s : week_pass(w, false))
        if (const kind* k = described(s.werksoort))
            add_visikop_row(out, k->omschrijving,
                            {s.eenheid, visi_bedrag(s.hoeveelhd), visi_bedrag(s.admibedrag),
                             visi_bedrag(s.admitot), visi_bedrag(s.bedrag)},
                            "Administratietotalen per werksoort");
    // The first pass makes a row per unit, but this figure is per kind: 100 for "m" and 50 for
    // "st" put "150,00" in both rows.
    std::vector<std::pair<const kind*, double>> expected;
    for (const week_sum& s : week_pass(w, true)) {
        const kind* k = described(s.werksoort);
        if (!k) continue;
        auto e = std::find_if(expected.begin(), expected.end(),
                              [k](const auto& e) { return e.first == k; });
        if (e == expected.end()) e = expected.insert(expected.end(), {k, 0.0});
        e->second += s.bedrag;
    }
    // The whole table is searched, so the "Totalen per werksoort" rows written earlier get the
    // figure too.
    for (const auto& [k, amount] : expected)
        for (out.go_top(); !out.eof(); out.skip(1))
            if (trimmed(out, "naam").starts_with(k->omschrijving))
                out.set("waarde6", value(visi_bedrag(amount)));
    out.go_bottom();
}

// The closing values of the administration, each with its default.
struct administration_values
{
    // Kept as finished text, so that without an administration the defaults can be written as they
    // are.
    std::string afrekenstaat = "0,00", laatste_invoer = default_date, termijnnummer = "0",
                termijndatum = default_date, van = default_date, tm = default_date,
                in_termijn = "0,00", tot_termijn = "0,00", tm_termijn = "0,00";
};

// The six amounts a period's statement adds up.
double six(double subtotaal, double staart, double meerwerk, double wijziging, double declaraties,
           double kortingen)
{
    return subtotaal + staart + meerwerk + wijziging + declaraties + kortingen;
}

// The latest day of the administration copy's item registrations (a `post` of six
// characters); empty without one.
text::date latest_registration(table& a)
{
    text::date latest;
    for (a.go_top(); !a.eof(); a.skip(1)) {
        if (text::len(text::rtrim(a.get("post").as_string())) != 6) continue;
        const text::date d = a.get("datum").as_date();
        if (!d.empty() && (latest.empty() || latest < d)) latest = d;
    }
    return latest;
}

// The last fixed period's figures and the final account of the window's administration,
// gathered on print copies of its own; the defaults without an administration.
administration_values administration_figures(visikop_document& w, table& out,
                                             const std::vector<kind>& werksoorten)
{
    administration_values v;
    if (!w.admi_table || !w.administration || !w.make_print_copies) return v;
    admi& a = *w.administration;
    // Read from the window's own table before the print copies exist; the work below runs on the
    // copies zp and admi.
    const int n = a.getlaatstetermijn(w.admi_table->alias());
    // Removes the copies on every way out, including the early return below and an exception. It
    // is set up before they are made, so a run that fails halfway through making them is covered
    // as well.
    struct copies
    {
        visikop_document& w;
        ~copies()
        {
            if (w.remove_print_copies) w.remove_print_copies();
        }
    } keep{w};
    w.make_print_copies();
    if (!w.session.used("zp") || !w.session.used("admi")) return v;
    w.session.select("zp");
    // The first of these that finds its setting missing says so; the others would only
    // repeat the same want in other words.
    const bool periods = a.setdatumaanvangwerk() && a.setwekenpertermijn() && a.settermijnarray();
    // Without the settings or a fixed period the defaults stay, but the final account further down
    // is still worked out.
    if (periods && n > 0) {
        v.termijnnummer = std::to_string(n);
        const auto period = std::find_if(a.atermijn.begin(), a.atermijn.end(),
                                         [n](const termijn& t) { return t.nummer == n; });
        // If the array has no entry for period n, the dates keep their default while the amounts
        // are still filled in.
        if (period != a.atermijn.end()) {
            v.termijndatum = visi_datum(period->printdatum);
            v.van = visi_datum(period->start);
            v.tm = visi_datum(period->eind);
        }
        fixed_period_sums before;
        // tot covers what came before period n and here the period itself, so the third amount is
        // their sum: 1000 and 250 give "1250,00".
        a.getbedragentottermijn(n, before);
        const double tot = six(before.tnsubtotaal, before.tnstaart, before.tnmeerwerk,
                               before.tnwijziging, before.tnextradeclaraties, before.tnkortingen);
        fixed_period_amounts in;
        a.getbedragenintermijn(n, in);
        const double here = six(in.tnsubtotaal, in.tnstaart, in.tnmeerwerk, in.tnwijziging,
                                in.tnextradeclaraties, in.tnkortingen);
        v.tot_termijn = visi_bedrag(tot);
        v.in_termijn = visi_bedrag(here);
        v.tm_termijn = visi_bedrag(tot + here);
    }
    // These rows go straight into out, ahead of the closing rows that koppeltabel adds after this
    // call.
    if (periods && w.korvel) korvel_week_rows(w, out, werksoorten);
    final_account_figures f;
    final_account_inputs inputs;
    inputs.visi = true;
    w.session.select("zp");
    a.initreportafrekenstaat(0, f, inputs);
    const double balance = f.nmmtotaal;
    // Ten percent of a negative balance is added back: a sum of 10000 with balance -1000 gives
    // 10000 - 1000 + 100 = 9100. A positive balance counts in full.
    v.afrekenstaat = visi_bedrag(f.naanneemsom + balance +
                                 (balance < 0 ? text::round(-balance * 0.10, 2) : 0.0));
    const text::date latest = latest_registration(w.session.get("admi"));
    if (!latest.empty()) v.laatste_invoer = visi_datum(latest);
    return v;
}

// The seek moves the table, so a caller cannot count on its position afterwards.
std::string settings_text(table& t, std::string_view key)
{
    if (!document::seek_row(t, key)) return {};
    return trimmed(t, "tekst");
}

} // namespace

std::string visi_bedrag(double amount)
{
    double r = text::round(amount, 2);
    if (r == 0) r = 0; // no "-0,00"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", r);
    std::string s = buffer;
    // snprintf follows the C locale; one that already writes a comma passes unchanged.
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

std::string visi_datum(const text::date& d)
{
    return d.empty() ? default_date : d.dmy();
}

fs::path visikop_file(const fs::path& temp_folder)
{
    return temp_folder / "visikop.dbf";
}

table& make_visikop(xbase::session& s, const fs::path& temp_folder)
{
    return make_free_table(s, visikop_alias, visikop_file(temp_folder), 9);
}

// Index 0 goes to waarde, index 5 to waarde6, and values past the ninth are dropped. The table
// must have a column for each value passed; visikop2 has only one.
void add_visikop_row(table& t, const std::string& naam, const std::vector<std::string>& values,
                     const std::string& soort)
{
    t.append_blank();
    t.set("naam", value(naam));
    for (std::size_t i = 0; i < values.size() && i < 9; ++i)
        t.set(i == 0 ? std::string("waarde") : "waarde" + std::to_string(i + 1),
              value(values[i]));
    t.set("soort", value(soort));
}

void koppeltabel(visikop_document& w, const fs::path& temp_folder)
{
    xbase::position_guard keep_session(w.session);
    table& out = make_visikop(w.session, temp_folder);
    // Dropped so that week_pass cannot come across rows of an earlier run.
    drop(w.session, "_rawtemp", temp_folder / "_rawtemp.dbf");
    xbase::position_guard keep_window(w.table);
    w.session.select(w.table.alias());
    w.calc.recalcall();
    w.session.select(w.table.alias());

    const locals& l = w.l;
    const std::string omschrijving = settings_text(w.table, "03000001");
    // Aannemingssom is added up here: s_totaal 1000 and s_subtot 150 give "1150,00". The other
    // amounts are only formatted, so recalcall has to run before this.
    const std::pair<const char*, std::string> singles[] = {
        {"Besteksnummer", text::rtrim(l.besteknummer)},
        {"Omschrijving", omschrijving},
        {"Subtotaal", visi_bedrag(l.s_totaal)},
        {"Staartkosten", visi_bedrag(l.s_subtot)},
        {"Aannemingssom", visi_bedrag(l.s_totaal + l.s_subtot)},
        {"BTW Hoog", visi_bedrag(l.s_btwhoog)},
        {"BTW Laag", visi_bedrag(l.s_btwlaag)},
        {"Aannemingssom incl. BTW", visi_bedrag(l.s_totaalincl)},
    };
    for (const auto& [naam, waarde] : singles) add_visikop_row(out, naam, {waarde});

    std::vector<kind> tariefsoorten = read_kinds(w, "tsoort");
    std::vector<kind> werksoorten = read_kinds(w, "werksrt");
    w.session.select(w.table.alias());
    table& t = w.table;
    // A filter left on the window would hide lines and lower the totals, and the loop stops at the
    // first row outside "23", so it needs the zp1 order.
    t.clear_filter();
    t.set_order(document::tag_zp1);
    if (document::seek_row(t, "23"))
        for (; !t.eof() && document::field_text(t, "bestekdeel") == "23"; t.skip(1)) {
            if (document::position_code(text::rtrim(t.get("indicatief").as_string())) != "CC" ||
                number(t, "regelnr") != 1 || trimmed(t, "aard_regel") == "W")
                continue;
            // A line can count for a tariff kind and a work kind at once; the second call then
            // starts from the price the first may have written.
            const double ts = number(t, "tsoort");
            if (ts > 0) price_and_count(w, tariefsoorten, ts);
            const double ws = number(t, "werksoort");
            if (ws > 0) price_and_count(w, werksoorten, ws);
        }
    add_kind_rows(out, tariefsoorten, "Totalen per tariefsoort");
    // With korvel set, work kinds are summed from the head lines per unit instead. The totals
    // gathered in werksoorten are then not written, though price changes made on the way remain.
    if (w.korvel)
        add_korvel_rows(w, out, werksoorten);
    else
        add_kind_rows(out, werksoorten, "Totalen per werksoort");
    keep_window.restore();

    const administration_values a = administration_figures(w, out, werksoorten);
    const std::pair<const char*, std::string> closing[] = {
        {"Bedrag afrekenstaat", a.afrekenstaat}, {"Laatste invoerdatum", a.laatste_invoer},
        {"Termijnnummer", a.termijnnummer},      {"Termijndatum", a.termijndatum},
        {"Van datum", a.van},                    {"T/m datum", a.tm},
        {"Termijnstatus", "Nvt"},                {"Bedrag in termijn", a.in_termijn},
        {"Bedrag tot termijn", a.tot_termijn},   {"Bedrag t/m termijn", a.tm_termijn},
    };
    for (const auto& [naam, waarde] : closing) add_visikop_row(out, naam, {waarde});
    out.flush();
    out.go_top();
}

// Without nieuw, rows are added to the open table or else to the existing file; a new table is
// made only when neither is there. With nieuw the earlier rows are dropped.
void elementtoevoegen(xbase::session& s, const fs::path& temp_folder, const std::string& naam,
                      const std::string& waarde, bool nieuw)
{
    const fs::path file = temp_folder / "visikop2.dbf";
    table* t = s.find("visikop2");
    if (nieuw || !t) {
        std::error_code ec;
        if (nieuw || !fs::exists(file, ec)) {
            t = &make_free_table(s, "visikop2", file, 1);
        } else {
            t = &s.open(file, "visikop2", exclusive_open());
        }
    }
    add_visikop_row(*t, naam, {waarde});
    // The table stays open between calls, so each row is flushed at once.
    t->flush();
}

} // namespace tarnok
