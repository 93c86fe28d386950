/*
 * Draws and edits single attributes of a row, such as supplier, price index, work kind, VAT code
 * and changed price. Each cell looks at the window's current record through `row`, and
 * `wijzigbaar` decides whether it can be edited; several columns use the same test to decide
 * whether to draw. Typed columns write in `opslaan` and then redraw, while columns that set
 * `editobject` hand the editing to a list control. Apart from the changed price, which goes to the
 * administration table, the values live in the document table.
 */
#include "grid/columns/attribute_columns.h"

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

#include <memory>

namespace tarnok {

using columns::row;

namespace {

// Tests `parent` first, so callers may use the window without a test of their own once this has
// returned true.
bool first_line_of_calculation_line(kolom& k)
{
    return k.parent && k.parent->scherm_eerste && row(k.parent->window()).calculation_line();
}

// Gives a number without decimals or padding: 7.0 becomes "7".
std::string whole(double value)
{
    return text::alltrim(text::str(value, 12, 0));
}

// The first text row of an item or heading.
bool text_row(const row& r)
{
    return r.part == "23" && r.position == "00" && r.regelnr == 1;
}

// Rule of the definitive administration: only a variation without production may still
// be changed on the rows that administration decides on; other rows of a blocked document
// are closed. Empty when the document is not blocked.
std::optional<bool> blocked_rule(document_window& w, const row& r)
{
    const locals& l = w.getlocals();
    // Three outcomes are possible: no value lets the caller go on with its own tests, while true
    // or false is final. Callers must therefore test for presence and then dereference, since a
    // present false also counts as set.
    if (!l.s_admin) return std::nullopt;
    if (columns::definitive_administration_row(l, r))
        return r.variation() && columns::without_production(w, r);
    return false;
}

// The report date as the administration asks about its billing period.
bool report_date_open(document_window& w)
{
    const locals& l = w.getlocals();
    return !l.fold_datum.empty() && !w.getadmi().istermijnlocked(l.fold_datum.dtos(), "notalk");
}

} // namespace

kolompostleverancier::kolompostleverancier()
{
    // Supplier numbers hold eight characters.
    editlengte = 8;
    uitlijnen = 1;
}

std::optional<bool> kolompostleverancier::wijzigbaar()
{
    return first_line_of_calculation_line(*this);
}

void kolompostleverancier::startedit(std::string_view word)
{
    kolom::startedit(word);
    zetmessage("Toets F3 voor het leveranciersoverzicht");
}

// The number is stored without surrounding blanks, the form in which the name column compares it
// with the master table.
void kolompostleverancier::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    w.document_table().set("levnr", xbase::value(text::alltrim(afdruk)));
    w.afdrukken_regel();
}

void kolompostleverancier::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!first_line_of_calculation_line(*this)) return;
    columns::draw(*this, y,
                  text::alltrim(record_view(parent->window().document_table()).raw("levnr")));
}

// Looks the supplier's name up by number, record by record, for each cell drawn. An unknown number
// gives an empty name.
void kolompostleveranciernaam::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!first_line_of_calculation_line(*this)) return;
    document_window& w = parent->window();
    const std::string supplier = text::alltrim(record_view(w.document_table()).raw("levnr"));
    xbase::table* suppliers = w.getdata().master_table("reken");
    std::string name;
    // A blank number is not searched for, because it would match a master record whose own number
    // is blank.
    if (suppliers && !supplier.empty()) {
        // Drawing must not move the master table for its other users, so its position is kept.
        const xbase::position_guard keep(*suppliers);
        for (suppliers->go_top(); !suppliers->eof(); suppliers->skip())
            if (text::alltrim(suppliers->get("nummer").as_string()) == supplier) {
                name = text::rtrim(suppliers->get("omschrijf").as_string());
                break;
            }
    }
    columns::draw(*this, y, name, parent->kleurtariefgeenedit);
}

// Also decides whether the value is drawn, so a change here changes what is shown as well as what
// can be edited.
std::optional<bool> kolompostcalcset::wijzigbaar()
{
    if (!parent || !parent->scherm_eerste) return false;
    const row r(parent->window());
    // A tariff row counts only when its `ind` is filled; a calculation line needs no such test.
    return r.calculation_line() || (r.tariff_row() && !text::alltrim(r.ind).empty());
}

void kolompostcalcset::startedit(std::string_view word)
{
    kolom::startedit(word);
    editobject = true;
    editobjectname = "cbocalcset";
}

void kolompostcalcset::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!wijzigbaar().value_or(false)) return;
    columns::draw(*this, y,
                  whole(record_view(parent->window().document_table()).number("calcset")));
}

std::optional<bool> kolompostprijsindex::wijzigbaar()
{
    return first_line_of_calculation_line(*this);
}

void kolompostprijsindex::startedit(std::string_view word)
{
    kolom::startedit(word);
    editobject = true;
    editobjectname = "cboprijsindex";
}

// One class serves three attributes; the column's `id` chooses the field, with `prijsindex` for
// any other id.
void kolompostprijsindex::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!first_line_of_calculation_line(*this)) return;
    const record_view v(parent->window().document_table());
    // A price index of 0 is one; a tariff kind or cost type of 0 is none.
    const char* field = id == "posttariefsoort"  ? "tsoort"
                        : id == "postkostentype" ? "kostentype"
                                                 : "prijsindex";
    const double value = v.number(field);
    // The lowest value shown depends on the id: 0 is drawn as "0" for `postprijsindex` but leaves
    // a tariff kind blank.
    if (value < (id == "postprijsindex" ? 0 : 1)) return;
    columns::draw(*this, y, whole(value));
}

kolompostwerksoort::kolompostwerksoort()
{
    editlengte = 6;
    // Only digits can be typed, so a work kind has no sign and no decimals.
    editkarakters = "0123456789";
    uitlijnen = 1;
}

std::optional<bool> kolompostwerksoort::wijzigbaar()
{
    if (!parent || !parent->scherm_eerste) return false;
    const row r(parent->window());
    return (r.calculation_line() || text_row(r)) && r.regelnr == 1;
}

void kolompostwerksoort::startedit(std::string_view word)
{
    kolom::startedit(word);
    zetmessage("Voer het werksoortnummer in; Toets <F3> voor het werksoortenoverzicht");
}

void kolompostwerksoort::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!wijzigbaar().value_or(false)) return;
    const double kind = record_view(parent->window().document_table()).number("werksoort");
    if (kind != 0) columns::draw(*this, y, whole(kind));
}

void kolompostwerksoort::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    // The result of the store decides how much is drawn again: the whole window when it returns
    // true, otherwise just this row. The cast to long drops any fraction.
    if (document::store_work_kind(w.document_table(), double(long(text::val(afdruk)))))
        columns::repaint_window(w);
    else
        w.afdrukken_regel();
}

// The order of the tests matters. Claim rows are settled first by their own rule and never reach
// the blocked rule. Next, item numbers under five characters, which are headings, are closed. A
// blocked document is then decided entirely by `blocked_rule`, so the budget and main item tests
// below hold only for a document that is not blocked.
std::optional<bool> kolompostbtw::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const row r(w);
    if (r.claim())
        return !text::alltrim(r.ind).empty() && r.position == "00" && r.regelnr == 1 &&
               !columns::date_locked(w, r);
    if (text::len(text::rtrim(r.item)) < 5) return false;
    if (const std::optional<bool> blocked = blocked_rule(w, r)) return *blocked;
    if (r.calculation_line()) return false;
    // A budget item takes a code only with the budget option, also as a main item.
    if (text_row(r) && r.item.starts_with("99")) return w.global.isbudget;
    if (r.item == "929990" || r.item == "939990" || r.item == "949990") return false;
    return r.item_row() && r.main_item() && parent->scherm_eerste;
}

void kolompostbtw::startedit(std::string_view word)
{
    kolom::startedit(word);
    editobject = true;
    editobjectname = "cboBTW";
}

void kolompostbtw::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!parent || !parent->scherm_eerste) return;
    document_window& w = parent->window();
    const row r(w);
    const bool claim = r.claim() && !text::alltrim(r.ind).empty() && r.regelnr == 1;
    if (!claim && !(r.item_row() && r.main_item())) return;
    const xbase::table& t = w.document_table();
    // The high rate follows from the table and today's date, not from a date in the document: a
    // table with field `d831` shows 16,0, any other shows 21,0 from 1 October 2012 and 19,0 before
    // it.
    const char* high = t.has_field("d831")                            ? "16,0"
                       : vandaag >= text::date::from_ymd(2012, 10, 1) ? "21,0"
                                                                      : "19,0";
    // A code of 0, as on a row where none was chosen, is raised to 1 and shows the high rate. Code
    // 2 shows 6,0 and higher codes 0,0.
    const int code = std::max(1, int(record_view(t).number("btw")));
    const std::string rate = code == 1 ? high : code == 2 ? "6,0" : "0,0";
    // -1 leaves the row's own colour. A claim shows by colour whether its date is locked; other
    // rows get the edit colour only for a variation without production in a blocked
    // administration.
    long colour = -1;
    const locals& l = w.getlocals();
    if (claim)
        colour = columns::date_locked(w, r) ? parent->kleurlocked : parent->kleuredit;
    else if (columns::administration_module(l) && l.s_admin && r.variation() &&
             columns::without_production(w, r))
        colour = parent->kleuredit;
    columns::draw(*this, y, rate, colour);
}

kolompostext::kolompostext()
{
    editlengte = 15;
    uitlijnen = 1;
}

std::optional<bool> kolompostext::wijzigbaar()
{
    if (!parent || !parent->scherm_eerste) return false;
    document_window& w = parent->window();
    const row r(w);
    // The blocked rule goes first and is final, so in a blocked document the `text_row` test is
    // not reached.
    if (const std::optional<bool> blocked = blocked_rule(w, r)) return *blocked;
    return text_row(r);
}

void kolompostext::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    document::store_alternative_number(w.document_table(), afdruk);
    w.afdrukken_regel();
}

void kolompostext::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!parent || !parent->scherm_eerste || !text_row(row(parent->window()))) return;
    columns::draw(*this, y,
                  text::rtrim(record_view(parent->window().document_table()).raw("postext")));
}

kolompostgewijzigdeprijs::kolompostgewijzigdeprijs()
{
    columns::make_numeric(*this, 12, 2);
}

std::optional<bool> kolompostgewijzigdeprijs::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const row r(w);
    // An open report date is required because `opslaan` files the price under that date.
    return r.part == "23" && r.position == "00" && r.regelnr <= 1 && report_date_open(w);
}

void kolompostgewijzigdeprijs::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!parent || !parent->scherm_eerste) return;
    document_window& w = parent->window();
    const row r(w);
    // The size test guards the read of the sixth character, and a price of 0 means no changed
    // price, so the cell stays blank.
    if (!r.item_row() || r.ind.size() < 6 || r.ind[5] == ' ' || parent->verwerktprijs == 0) return;
    columns::draw(*this, y, text::shown_number(parent->verwerktprijs, 2),
                  report_date_open(w) ? parent->kleuredit : -1);
}

// Files the price in the administration table under the item's key, the first six characters of
// `ind` with `versie_rb`, and the report date. Without an administration table nothing is stored
// or redrawn.
void kolompostgewijzigdeprijs::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    xbase::table* admi = w.admi_table();
    if (!admi) return;
    // The row is read while the document table is selected, before the store turns to the
    // administration table.
    const row r(w);
    document::store_changed_price(*admi, {text::left(r.ind, 6), r.versie_rb},
                                  w.getlocals().fold_datum, columns::buffer_value(afdruk));
    // The document table is selected again, since the redraw reads the row from it.
    w.select_table();
    w.afdrukken_regel();
}

// The names must match the class names the layouts ask for. `kolompostprijsindex` is registered
// once and serves its three attributes through the column's `id`.
void register_attribute_columns()
{
    register_kolom_class("kolompostleverancier",
                         [] { return std::make_unique<kolompostleverancier>(); });
    register_kolom_class("kolompostleveranciernaam",
                         [] { return std::make_unique<kolompostleveranciernaam>(); });
    register_kolom_class("kolompostcalcset", [] { return std::make_unique<kolompostcalcset>(); });
    register_kolom_class("kolompostprijsindex",
                         [] { return std::make_unique<kolompostprijsindex>(); });
    register_kolom_class("kolompostwerksoort",
                         [] { return std::make_unique<kolompostwerksoort>(); });
    register_kolom_class("kolompostbtw", [] { return std::make_unique<kolompostbtw>(); });
    register_kolom_class("kolompostext", [] { return std::make_unique<kolompostext>(); });
    register_kolom_class("kolompostgewijzigdeprijs",
                         [] { return std::make_unique<kolompostgewijzigdeprijs>(); });
}

} // namespace tarnok
