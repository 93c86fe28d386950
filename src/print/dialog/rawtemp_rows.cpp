/*
 * Turns the print lines that an `admi` report method leaves in `_rawtemp` into `print_row` copies,
 * and does the arithmetic on those copies instead of on the table. A report over a span runs
 * `priced_pass` for an earlier moment and for its end, keys the earlier rows with `row_key` and
 * lets `leave_span_only` take the difference. `put_rows` then hands the result to the preview.
 * Each pass makes the table anew, so its rows and totals have to be taken before the next one
 * starts.
 */
#include "print/dialog/rawtemp_rows.h"

#include "admin/statement.h"
#include "app/procedures/weeks.h"
#include "document/admi.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace tarnok {

// Nothing is trimmed here, so callers that compare a field with a fixed code trim it first. A
// missing column and an empty one look the same to them; `put_rows` asks the table itself where
// that difference matters.
std::string row_field(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_string() : std::string();
}

double row_number(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_number() : 0.0;
}

std::string item_of(const print_row& r)
{
    return text::left(r.indicatief, 6);
}

// Padding to eight makes positions 0 and 5 readable for short and empty codes too. "900010" is a
// tail item, while "9001" is not, because its sixth character is a blank from the padding.
bool tail_item(const print_row& r)
{
    const std::string code = text::padr(r.indicatief, 8);
    return code[0] == '9' && code[5] != ' ';
}

bool variation(const print_row& r)
{
    return text::alltrim(r.versie_rb) == "*";
}

// Part, item, variation flag, work package and line number in three characters.
std::string row_key(const print_row& r)
{
    char line[8];
    std::snprintf(line, sizeof line, "%3d", int(r.regelnr));
    return text::padr(r.bestekdeel, 2) + text::padr(item_of(r), 6) + (variation(r) ? "1" : "0") +
           text::padr(r.wpakket, 12) + line;
}

// The rows of the print line table the administration left, in its order.
std::vector<print_row> read_rawtemp(xbase::session& s)
{
    std::vector<print_row> out;
    xbase::table* t = s.find("_rawtemp");
    if (!t) return out;
    // The caller's place in the table comes back on return, although the loop below runs to the
    // end. The filter is cleared so that rows it would hide are read as well.
    const xbase::position_guard keep(*t);
    t->set_filter(nullptr);
    for (t->go_top(); !t->eof(); t->skip()) {
        if (t->deleted()) continue;
        print_row r;
        // The part is trimmed on reading because later steps compare it directly with codes such
        // as "25"; the item code keeps its blanks, since its character positions count.
        r.bestekdeel = text::alltrim(row_field(*t, "bestekdeel"));
        r.indicatief = row_field(*t, "indicatief");
        r.regelnr = row_number(*t, "regelnr");
        r.postext = row_field(*t, "postext");
        r.tekst = row_field(*t, "tekst");
        r.tekstrtf = row_field(*t, "tekstrtf");
        r.hoeveelhd = row_number(*t, "hoeveelhd");
        r.eenheid = row_field(*t, "eenheid");
        r.code_hvh = row_field(*t, "code_hvh");
        r.opmaakcode = row_field(*t, "opmaakcode");
        r.versie_rb = row_field(*t, "versie_rb");
        r.btw = int(row_number(*t, "btw"));
        r.insbedrag = row_number(*t, "insbedrag");
        r.prijs = row_number(*t, "prijs");
        r.admibedrag = row_number(*t, "admibedrag");
        r.wpakket = row_field(*t, "wpakket");
        r.werksoort = row_number(*t, "werksoort");
        r.verwacht = row_number(*t, "verwacht");
        r.inraam = int(row_number(*t, "inraam"));
        r.post = row_field(*t, "post");
        r.wijziging = row_field(*t, "wijziging");
        r.admihvh = row_number(*t, "admihvh");
        r.admitot = row_number(*t, "admitot");
        r.admivorig = row_number(*t, "admivorig");
        r.gereed = t->has_field("gereed") && t->get("gereed").as_logical();
        // Kept as yyyymmdd text, the form `in_span` expects; without the column the row's own
        // default stays.
        if (t->has_field("dategereed")) r.dategereed = t->get("dategereed").as_date().dtos();
        r.eh_prijs = row_number(*t, "eh_prijs");
        r.bedrag = row_number(*t, "bedrag");
        r.decltekst = row_field(*t, "decltekst");
        r.c10perc = row_field(*t, "c10perc");
        out.push_back(std::move(r));
    }
    return out;
}

void sort_by_part(std::vector<print_row>& rows)
{
    // The sort must be stable: within a part the rows keep the order the administration gave them.
    std::stable_sort(rows.begin(), rows.end(), [](const print_row& a, const print_row& b) {
        return a.bestekdeel < b.bestekdeel;
    });
}

void put_rows(print_rows& rows, std::vector<print_row> r, const xbase::session& s)
{
    rows.rows = std::move(r);
    rows.current = 0;
    rows.open = true;
    // The flags describe the table as it is open now, not the rows passed in. They tell a column
    // that is absent from one that is merely empty; without a table they keep their earlier
    // values.
    if (const xbase::table* t = s.find("_rawtemp")) {
        rows.has_insbedrag = t->has_field("insbedrag");
        rows.has_postext = t->has_field("postext");
        rows.has_decltekst = t->has_field("decltekst");
    }
}

double six_before(const report_context& r)
{
    return r.totsub + r.totstaart + r.totmeerwerk + r.totwijziging + r.totextradeclaraties +
           r.totkortingen;
}

// Adds the same six categories as `six_before`, so the two can be subtracted: 1200 before the span
// and 1500 up to its end leave 300 for the span itself.
double six_upto(const report_context& r)
{
    return r.tmsub + r.tmstaart + r.tmmeerwerk + r.tmwijziging + r.tmextradeclaraties +
           r.tmkortingen;
}

void take_totals(report_context& r, const statement_totals& t)
{
    r.totsub = t.totsub;
    r.tmsub = t.tmsub;
    r.totstaart = t.totstaart;
    r.tmstaart = t.tmstaart;
    r.totmeerwerk = t.totmeerwerk;
    r.tmmeerwerk = t.tmmeerwerk;
    r.totwijziging = t.totwijziging;
    r.tmwijziging = t.tmwijziging;
    r.totextradeclaraties = t.totextradeclaraties;
    r.tmextradeclaraties = t.tmextradeclaraties;
    r.totkortingen = t.totkortingen;
    r.tmkortingen = t.tmkortingen;
    r.percuitvoering = t.percuitvoering;
    // The VAT totals are optional in the statement. An absent one is written as 0, not skipped, so
    // that no amount of an earlier pass stays behind in that field.
    r.tmbtwlaag = t.tmbtwlaag.value_or(0);
    r.tmbtwnul = t.tmbtwnul.value_or(0);
    r.totbtwhoog = t.totbtwhoog.value_or(0);
    r.totbtwlaag = t.totbtwlaag.value_or(0);
    r.totbtwnul = t.totbtwnul.value_or(0);
    r.totbtwhoogecht = t.totbtwhoogecht.value_or(0);
}

// The print-run values of a statement made at zero.
void zero_statement(report_context& r)
{
    r.totsub = r.totstaart = r.totmeerwerk = r.totwijziging = r.totextradeclaraties = 0;
    r.totkortingen = r.tmsub = r.tmstaart = r.tmmeerwerk = r.tmwijziging = 0;
    r.tmextradeclaraties = r.tmkortingen = 0;
    r.totbtwhoog = r.totbtwlaag = r.totbtwnul = r.tmbtwhoog = r.tmbtwlaag = r.tmbtwnul = 0;
    r.totbtwhoogecht = r.inbtwhoogecht = r.tmbtwhoogecht = r.btwhoogperc = 0;
    r.pntotaal = r.pninhoudingbedrag = 0;
    r.naanneemsom = r.nwijzigingen = r.nvmeerwerk = r.nvminderwerk = r.nnmeerwerk = 0;
    r.nnminderwerk = r.nmmtotaal = r.nextradeclaraties = r.nkortingen = r.nopen = 0;
    r.noverige = r.nafrtermijnen = r.nbtwafrtermijnen = r.btwhoog = r.btwlaag = r.btwnul = 0;
    r.lclogtext.clear();
}

// The first character of the client-signature record "03020015", as a number.
int signature_choice(xbase::session& s)
{
    // The first matching row decides. A result of 0 also stands for a missing table or record, so
    // callers cannot tell these apart.
    xbase::table* zp = s.find("zp");
    if (!zp) return 0;
    const xbase::position_guard keep(*zp);
    zp->set_filter(nullptr);
    for (zp->go_top(); !zp->eof(); zp->skip())
        if (text::alltrim(row_field(*zp, "bestekdeel")) == "03" &&
            text::alltrim(row_field(*zp, "indicatief")) == "020015")
            return int(text::val(text::left(row_field(*zp, "tekst"), 1)));
    return 0;
}

// Both ends count as inside. An empty date is refused explicitly, whatever `start` holds.
bool in_span(const std::string& dtos, text::date start, text::date end)
{
    const text::date d = text::date::from_dtos(dtos);
    return !d.empty() && d >= start && d <= end;
}

std::vector<print_row> priced_pass(admi& a, xbase::session& s, const std::string& period,
                                   bool split, bool check, report_context* run)
{
    // The order matters: the report is initialised, then made and priced with `t`, and only then
    // are totals and rows taken. The returned rows are copies, so a following pass can remake the
    // table without touching them.
    statement_totals t = statement_totals::with_vat();
    a.initreporttermijn();
    a.initreporttermijn2(period, t, split, check);
    if (run) take_totals(*run, t);
    return read_rawtemp(s);
}

void leave_span_only(std::vector<print_row>& rows, const std::map<std::string, print_row>& before,
                     const std::vector<std::string>& never_added)
{
    // The keys are collected before any row is added, so the test below sees just what this pass
    // delivered.
    std::set<std::string> present;
    for (const print_row& each : rows)
        present.insert(row_key(each));
    for (const auto& [key, old] : before)
        if (!present.count(key) && std::find(never_added.begin(), never_added.end(),
                                             old.bestekdeel) == never_added.end()) {
            print_row added = old;
            // The zero amount lets the general subtraction below handle added rows too: a row that
            // earned 250 earlier and is gone now ends at -250.
            added.bedrag = 0;
            rows.push_back(std::move(added));
        }
    for (print_row& each : rows) {
        const auto at = before.find(row_key(each));
        // Earned up to the end minus earned before: 1000 now and 400 earlier leave 600. A row
        // without an earlier counterpart keeps its full amount.
        if (at != before.end()) each.bedrag = text::round(each.bedrag - at->second.bedrag, 2);
        // Comes after the subtraction because it replaces that result: quantity 12 at unit price
        // 3.50 gives 42.00, whatever the earlier pass held.
        if (each.bestekdeel == "25") each.bedrag = text::round(each.admihvh * each.eh_prijs, 2);
    }
    // Added rows were appended at the end; sorting puts them among their neighbours.
    std::stable_sort(rows.begin(), rows.end(), [](const print_row& x, const print_row& y) {
        return row_key(x) < row_key(y);
    });
}

std::string week_text(text::date d, text::date start)
{
    if (d.empty()) return {};
    return " (Week " + std::to_string(woyadmi(d, tdstart(start))) + " " +
           std::to_string(d.year()) + "-" + std::to_string(woy(d)) + ")";
}

int first_open_period(admi& a)
{
    // Periods count from 1 and `atermijn` from 0. With period 3 fixed, a table of five periods
    // gives 4 and a table of three gives 3.
    const int last = a.getlaatstetermijn("admi");
    int chosen = last + (int(a.atermijn.size()) > last ? 1 : 0);
    // The range tests come first and guard the indexing after them. With nothing fixed and an
    // empty table the result is still 1, a period without a row, so a caller must check the size
    // before using it as an index.
    if (chosen < 1 || chosen > int(a.atermijn.size()) ||
        a.atermijn[std::size_t(chosen - 1)].start.empty() ||
        a.atermijn[std::size_t(chosen - 1)].eind.empty())
        chosen = 1;
    return chosen;
}

} // namespace tarnok
