/*
 * Draws and stores the administration's figures for the row that is the window's current record.
 * Each cell builds a `row` from that record to decide whether it may be edited or drawn. The
 * processed figures come ready summed from the sheet (`verwerktdag`, `verwerkttotaal`,
 * `verwerkttotaaltot`) and are set against a basis, an amount or a quantity, from the head or text
 * row. Typed progress goes through `opslaan` and `store_day` into the administration table, while
 * the expected figure and the cost share go into the document table itself.
 */
#include "grid/columns/admin_columns.h"

#include "app/procedures/questions.h"
#include "document/admi.h"
#include "document/admi_item_records.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "document/typed_cells.h"
#include "grid/columns/column_rows.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <memory>

namespace tarnok {

using columns::row;

namespace {

bool one_of(const std::string& item, std::initializer_list<const char*> items)
{
    return std::any_of(items.begin(), items.end(), [&](const char* i) { return item == i; });
}

bool computed_tail(const std::string& item)
{
    return one_of(item, {"929990", "939990", "949990"});
}

// An item row the administration columns draw on: the text row of an item whose sixth
// character is not blank.
bool admin_item_row(const row& r)
{
    // The size is tested before the sixth character is read, since `ind` may be shorter.
    return r.item_row() && r.ind.size() >= 6 && r.ind[5] != ' ';
}

// Tells whether progress is measured in money instead of in a quantity: the unit is blank, EUR or
// GLD in any case, or the item number starts with 9. A unit " eur " counts, while "M2" on item
// "411010" does not.
bool amount_item(const std::string& unit, const std::string& item)
{
    const std::string u = text::upper(text::alltrim(unit));
    return u.empty() || u == "EUR" || u == "GLD" || item.starts_with("9");
}

// The item's head row, the record before its text row.
struct head_values
{
    std::string unit;
    double hoeveelhd = 0, admibedrag = 0;
};

// Reads the head row without losing the caller's place: the guard notes the position before the
// step back. The filter is cleared first, because it could hide the head row and make the step
// land on another record. When there is no record before this one, the result is a blank unit and
// zeros.
head_values head_of(document_window& w)
{
    xbase::table& t = w.document_table();
    const xbase::position_guard keep(t);
    t.clear_filter();
    t.skip(-1);
    if (t.bof()) return {};
    const record_view v(t);
    return {v.raw("eenheid"), v.number("hoeveelhd"), v.number("admibedrag")};
}

int quantity_decimals(document_window& w)
{
    return w.getlocals().admi_hoevdecimalen;
}

bool day_open(document_window& w)
{
    // Without a report date there is no period to ask about, so the empty date is tested first and
    // closes the cell.
    const locals& l = w.getlocals();
    return !l.fold_datum.empty() && !w.getadmi().istermijnlocked(l.fold_datum.dtos(), "notalk");
}

// The rows that take the day's progress.
bool day_row(document_window& w, const row& r)
{
    const locals& l = w.getlocals();
    if (!day_open(w) || !columns::administration_module(l) || !l.s_admin) return false;
    // A completed item takes no more progress, whatever its kind.
    if (record_view(w.document_table()).number("afgerond") != 0) return false;
    if (!r.item_row() || !(r.main_item() || r.variation())) return false;
    if (r.item == "919990") return false;
    // The computed tail items take progress only when `admi_ukakwr` is 1; 919990 has already been
    // turned away above.
    return !computed_tail(r.item) || l.admi_ukakwr == 1;
}

// Bold is switched on the sheet, which other cells share, so it is switched off again straight
// after this text.
void draw_in(kolom& k, int y, const std::string& s, long colour, bool bold = false)
{
    sheet& sh = *k.parent;
    if (bold) sh.printex(23, true);
    columns::draw(k, y, s, colour);
    if (bold) sh.printex(23, false);
}

// The colour of a day cell: editable, grey for a completed item, else the row's.
long day_colour(kolom& k)
{
    document_window& w = k.parent->window();
    // Completion goes before the open period: a completed item stays grey even when the day could
    // still take progress.
    if (record_view(w.document_table()).number("afgerond") == 1) return columns::grey;
    return day_open(w) ? k.parent->kleuredit : -1;
}

long completed_colour(document_window& w)
{
    return record_view(w.document_table()).number("afgerond") == 1 ? columns::grey : -1;
}

// The basis of the processed totals: the head row's amount or quantity (the text row's
// quantity when the head row has none).
double total_basis(document_window& w, const row& r)
{
    const head_values h = head_of(w);
    if (amount_item(r.unit, r.item)) return h.admibedrag;
    return h.hoeveelhd != 0 ? h.hoeveelhd : record_view(w.document_table()).number("hoeveelhd");
}

// The basis of the remaining quantity and the day percentage.
double remaining_basis(document_window& w, const row& r)
{
    // Unlike `total_basis`, this does not look at the head row's quantity: a text row with
    // quantity 0 gives basis 0.
    if (amount_item(r.unit, r.item)) return head_of(w).admibedrag;
    return record_view(w.document_table()).number("hoeveelhd");
}

// Asks only when this entry carries the total past the tenth. Here q is the basis, t the total so
// far with the day's old figure p in it, and n the new figure. With q 100, t 105, p 5 and n 20 the
// total goes from 105 to 120, past 110, and the question comes; had t been 115 already, it would
// not. Any answer but "J" refuses the entry.
bool overrun_refused(document_window& w, const row& r, double q, double t, double p, double n)
{
    if (r.code_hvh != "N" || !w.global.ismeldingoverschrijdingnv) return false;
    if (!(t <= q || t - q <= q / 10) || !(t - p + n - q > q / 10)) return false;
    return xakkoord("Er ontstaat een overschrijding van meer dan 10% op deze niet-verrekenbare "
                    "post.\r\nDeze overschrijding wordt op de afrekenstaat verrekend.\r\nMoet "
                    "deze verwerkte hoeveelheid geaccepteerd worden?",
                    "Verwerkte hoeveelheid invoeren", 4 + 32) != "J";
}

// Writes the day's quantity into the day record and the item's summary record.
void store_day(document_window& w, const row& r, double q, double previous, double now)
{
    xbase::table* admi = w.admi_table();
    if (!admi) return;
    const text::date day = w.getlocals().fold_datum;
    const document::admi_item item = document::admi_item_of(w.document_table());
    const document::admi_progress progress = document::progress_until(*admi, item, day);
    // The question comes before the write, so a refused entry leaves both administration records
    // as they were.
    if (overrun_refused(w, r, q, progress.total, previous, now)) return;
    document::store_day_quantity(*admi, item, day, now, progress);
}

} // namespace

kolompostverwerkt::kolompostverwerkt()
{
    columns::make_numeric(*this, 10, 2);
}

std::optional<bool> kolompostverwerkt::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const row r(w);
    if (!day_row(w, r)) return false;
    // With `s_deelopdracht` set, 918870 and all the tail items are closed; otherwise 918870 is
    // closed only when `admi_korting` is 1, and the tail items follow `day_row`.
    const locals& l = w.getlocals();
    if (l.s_deelopdracht)
        return !one_of(r.item, {"918870", "919990", "929990", "939990", "949990"});
    return !(r.item == "918870" && l.admi_korting == 1);
}

// The number of decimals is a setting of the document, so it replaces the constructor's 2 each
// time editing starts, after the base class has set up the buffer.
void kolompostverwerkt::startedit(std::string_view word)
{
    kolom::startedit(word);
    if (parent) editdecimalen = quantity_decimals(parent->window());
}

std::pair<double, double> kolompostverwerkt::quantities(double) const
{
    // The buffers already hold quantities here, so the basis is not needed; the percentage column
    // overrides this to convert with it.
    return {columns::buffer_value(bewaar), columns::buffer_value(afdruk)};
}

// Serves the percentage column too: the virtual `quantities` turns the old and new buffer into
// quantities, and the rest is the same for both. The basis q is the head row's amount or quantity
// and is used for the conversion and for the overrun question. The row is redrawn after a refusal
// as well, which puts the stored figure back in place of the typed one.
void kolompostverwerkt::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    const row r(w);
    const head_values h = head_of(w);
    const double q = amount_item(h.unit, r.item) ? h.admibedrag : h.hoeveelhd;
    const auto [previous, now] = quantities(q);
    store_day(w, r, q, previous, now);
    // `store_day` works on the administration table, so the document table is selected again
    // before the row is drawn from it.
    w.select_table();
    w.afdrukken_regel();
}

void kolompostverwerkt::afdrukken(int y)
{
    if (!parent) return;
    kolom::afdrukken(y);
    document_window& w = parent->window();
    const row r(w);
    if (!percentage_ && !text::alltrim(r.ind).empty() && !parent->noprint)
        parent->afdrukkeninvoerveld(*this, 0, int(width) - 5, y);
    // An item can take several screen lines; the figure stands only on the first. A day total of 0
    // leaves the cell blank.
    if (percentage_ || !parent->scherm_eerste || !admin_item_row(r)) return;
    const double day = parent->verwerktdag;
    if (day != 0)
        draw_in(*this, y, text::shown_number(day, quantity_decimals(w)), day_colour(*this));
}

kolompostpercdagverwerkt::kolompostpercdagverwerkt()
{
    columns::make_numeric(*this, 7, 3);
    percentage_ = true;
}

std::optional<bool> kolompostpercdagverwerkt::wijzigbaar()
{
    return parent && day_row(parent->window(), row(parent->window()));
}

// Calls the base class directly, passing over the quantity column's version, so the three decimals
// of a percentage stay in force. `bewaar` is set to the starting buffer because `quantities` needs
// the old percentage to work out the day's previous quantity.
void kolompostpercdagverwerkt::startedit(std::string_view word)
{
    kolom::startedit(word);
    bewaar = afdruk;
    gewijzigd = false;
}

// Converts both percentages to quantities rounded to two decimals. With basis 250, going from 10
// to 12.5 percent gives the pair 25 and 31.25.
std::pair<double, double> kolompostpercdagverwerkt::quantities(double basis) const
{
    return {text::round(basis / 100 * columns::buffer_value(bewaar), 2),
            text::round(basis / 100 * columns::buffer_value(afdruk), 2)};
}

void kolompostpercdagverwerkt::afdrukken(int y)
{
    if (!parent) return;
    kolom::afdrukken(y);
    document_window& w = parent->window();
    const row r(w);
    if (!parent->scherm_eerste || !admin_item_row(r)) return;
    const double basis = remaining_basis(w, r), day = parent->verwerktdag;
    // A zero basis has no percentage, and the test also keeps the division below from dividing by
    // zero.
    if (day == 0 || basis == 0) return;
    draw_in(*this, y, text::shown_number(text::round(day / basis * 100, 3), 3), day_colour(*this));
}

void kolompostpercverwerkt::afdrukken(int y)
{
    if (!parent) return;
    kolom::afdrukken(y);
    document_window& w = parent->window();
    const row r(w);
    if (!parent->scherm_eerste || !admin_item_row(r)) return;
    const double basis = total_basis(w, r), total = parent->verwerkttotaal;
    if (basis == 0) return;
    // Bold marks an overrun and is judged on the unrounded figures: a total of 100.04 on a basis
    // of 100 shows as 100,0 and is still bold. A total of 0 is drawn here as 0,0.
    draw_in(*this, y, text::shown_number(text::round(total / basis * 100, 1), 1),
            completed_colour(w), total > basis);
}

// The column's `id` chooses the figure. The remaining quantity stops at 0, so basis 80 with total
// 100 shows 0, and that zero is drawn; the two processed totals leave the cell blank at 0. Only
// `posttotaalverwerkt` turns bold on an overrun.
void kolomposttotaalverwerkt::afdrukken(int y)
{
    if (!parent) return;
    kolom::afdrukken(y);
    document_window& w = parent->window();
    const row r(w);
    if (!parent->scherm_eerste || !admin_item_row(r)) return;
    const int decimals = quantity_decimals(w);
    const double total = parent->verwerkttotaal;
    if (id == "posttotaalteverwerken") {
        const double rest = std::max(0.0, remaining_basis(w, r) - total);
        draw_in(*this, y, text::shown_number(rest, decimals), completed_colour(w));
        return;
    }
    const double shown = id == "posttotaalverwerkttot" ? parent->verwerkttotaaltot : total;
    if (shown == 0) return;
    const bool bold = id == "posttotaalverwerkt" && total > total_basis(w, r);
    draw_in(*this, y, text::shown_number(shown, decimals), completed_colour(w), bold);
}

kolompostverwachting::kolompostverwachting()
{
    columns::make_numeric(*this, 12, 2);
}

std::optional<bool> kolompostverwachting::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const row r(w);
    // The tail items are closed because their expected figures are computed from the others; they
    // are still drawn, in the locked colour.
    return columns::administration_module(w.getlocals()) && r.item_row() &&
           (r.main_item() || r.variation()) && r.item != "919990" && !computed_tail(r.item);
}

void kolompostverwachting::startedit(std::string_view word)
{
    kolom::startedit(word);
    if (parent) editdecimalen = quantity_decimals(parent->window());
}

void kolompostverwachting::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    // Storing one figure can change the computed tail items, which is why `s_totaaladmi` goes
    // along.
    document::store_expected(w.document_table(), columns::buffer_value(afdruk),
                             w.getlocals().s_totaaladmi);
    // The expected figure is a field of the document table, so the document has to be marked as
    // changed.
    w.set_ischanged(true);
    parent->postafdrukken(afdruky);
}

void kolompostverwachting::afdrukken(int y)
{
    if (!parent) return;
    kolom::afdrukken(y);
    document_window& w = parent->window();
    const row r(w);
    if (!admin_item_row(r) || r.item == "919990") return;
    const double expected = record_view(w.document_table()).number("verwacht");
    columns::draw(*this, y, text::shown_number(expected, quantity_decimals(w)),
                  computed_tail(r.item) ? parent->kleurlocked : parent->kleuredit);
}

std::optional<bool> kolompostadmikostensoort::wijzigbaar()
{
    return parent && row(parent->window()).cost_split();
}

// Editing is handed to the list control named here instead of the typed buffer, so this class has
// no `opslaan` of its own.
void kolompostadmikostensoort::startedit(std::string_view word)
{
    kolom::startedit(word);
    editobject = true;
    editobjectname = "cboadmikostensoort";
}

// Shows the description of the cost kind whose number the row holds. If the master table is absent
// or has no such number, the number itself is shown.
void kolompostadmikostensoort::afdrukken(int y)
{
    if (!parent) return;
    kolom::afdrukken(y);
    document_window& w = parent->window();
    if (!row(w).cost_split()) return;
    const std::string number = text::alltrim(record_view(w.document_table()).raw("hoofdcode"));
    if (number.empty()) return;
    std::string shown = number;
    if (xbase::table* kinds = w.getdata().master_table("kostsoort")) {
        const xbase::position_guard keep(*kinds);
        // The number is compared both as a formatted whole number and as raw text, so a numeric 7
        // and a text "7" both match; the first match wins. The guard keeps the master table's own
        // position through the search.
        for (kinds->go_top(); !kinds->eof(); kinds->skip())
            if (text::alltrim(text::str(record_view(*kinds).number("nummer"), 12, 0)) == number ||
                text::alltrim(record_view(*kinds).raw("nummer")) == number) {
                shown = text::rtrim(record_view(*kinds).raw("omschrijf"));
                break;
            }
    }
    columns::draw(*this, y, shown);
}

kolompostadmikostenperc::kolompostadmikostenperc()
{
    columns::make_numeric(*this, 12, 3);
}

std::optional<bool> kolompostadmikostenperc::wijzigbaar()
{
    return parent && row(parent->window()).cost_split();
}

void kolompostadmikostenperc::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    // The share is written straight to the row's `perc1`, with 0 stored like any other value.
    w.document_table().set("perc1", xbase::value(columns::buffer_value(afdruk)));
    w.afdrukken_regel();
}

void kolompostadmikostenperc::afdrukken(int y)
{
    if (!parent) return;
    kolom::afdrukken(y);
    document_window& w = parent->window();
    if (!row(w).cost_split()) return;
    columns::draw(*this, y,
                  text::shown_number(record_view(w.document_table()).number("perc1"), 3));
}

// Ties each class name to a function that makes a new column object. A class added to this group
// can be built by name only once it has an entry here.
void register_admin_columns()
{
    register_kolom_class("kolompostverwerkt",
                         [] { return std::make_unique<kolompostverwerkt>(); });
    register_kolom_class("kolompostpercdagverwerkt",
                         [] { return std::make_unique<kolompostpercdagverwerkt>(); });
    register_kolom_class("kolompostpercverwerkt",
                         [] { return std::make_unique<kolompostpercverwerkt>(); });
    register_kolom_class("kolomposttotaalverwerkt",
                         [] { return std::make_unique<kolomposttotaalverwerkt>(); });
    register_kolom_class("kolompostverwachting",
                         [] { return std::make_unique<kolompostverwachting>(); });
    register_kolom_class("kolompostadmikostensoort",
                         [] { return std::make_unique<kolompostadmikostensoort>(); });
    register_kolom_class("kolompostadmikostenperc",
                         [] { return std::make_unique<kolompostadmikostenperc>(); });
}

} // namespace tarnok
