/*
 * Shows and edits the price-risk, claim-date, ERP, article and contract cells. Row tests at the
 * top sort the current row into item, text, calculation or total line, and the columns use them to
 * open and to paint their cells. Price-risk values have two sources: the line's own fields in the
 * framework view, otherwise the item's agreement in the admi table. Saving redraws just the edited
 * line, except for a new claim date, which moves a whole claim to another key and repaints the
 * window.
 */
#include "grid/columns/risk_columns.h"

#include "app/procedures/questions.h"
#include "document/admi.h"
#include "document/admi_item_records.h"
#include "document/claim_rows.h"
#include "document/erp_line.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "document/typed_cells.h"
#include "grid/columns/column_rows.h"
#include "grid/columns/plan_columns.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tarnok {

using columns::row;

namespace {

// These four total items of part 23 take no risk product, amount or date.
bool tail_total(const row& r)
{
    return r.part == "23" &&
           (r.item == "919990" || r.item == "929990" || r.item == "939990" || r.item == "949990");
}

bool text_line(const row& r)
{
    return r.position == "00" && r.regelnr == 1;
}

bool calculation_line(const row& r)
{
    return r.calculation_line() && r.regelnr == 1;
}

// Lines with aard_regel W are left out, so their activity, activity text and discipline cells stay
// closed and unpainted.
bool priced_line(const row& r)
{
    return calculation_line(r) && r.aard_regel != "W";
}

bool numbered_item(const row& r)
{
    // The sixth key position must be filled: 101010 passes, 1010 does not. The size test comes
    // first because ind[5] would lie outside a shorter key.
    return r.item_row() && r.ind.size() >= 6 && r.ind[5] != ' ';
}

std::string field_of(document_window& w, const std::string& field)
{
    const xbase::table& t = w.document_table();
    return t.has_field(field) ? text::rtrim(record_view(t).raw(field)) : std::string();
}

// The short name of an index code of the price-risk scheme; nullopt when the scheme is not
// open or does not hold the code.
std::optional<std::string> index_name(document_window& w, const std::string& code)
{
    xbase::table* scheme = w.getdata().master_table("stanpl");
    // A blank code is turned away here, as it would otherwise match a scheme record with a blank
    // indexcode.
    if (!scheme || text::alltrim(code).empty()) return std::nullopt;
    // The search walks from the top to the first match, so the guard has to put the record pointer
    // back on both returns.
    const xbase::position_guard keep(*scheme);
    for (scheme->go_top(); !scheme->eof(); scheme->skip())
        if (text::alltrim(scheme->get("indexcode").as_string()) == text::alltrim(code))
            return text::lower(text::alltrim(scheme->get("kort").as_string()));
    return std::nullopt;
}

document::admi_item item_of(const row& r)
{
    return {text::left(r.ind, 6), r.versie_rb};
}

// The agreement is not trimmed here because its positions count: 1 to 4 hold the index code, 5 to
// 19 the amount. The result is empty without an admi table or a record for the item.
std::string item_agreement(document_window& w, const row& r)
{
    xbase::table* admi = w.admi_table();
    if (!admi) return {};
    const xbase::position_guard keep(*admi);
    return document::go_item_record(*admi, item_of(r), false) ? admi->get("afspraken").as_string()
                                                              : std::string();
}

bool risk_cell_editable(kolom& k)
{
    if (!k.parent) return false;
    document_window& w = k.parent->window();
    const row r(w);
    if (tail_total(r)) return false;
    // With this setting on, risk is kept per priced calculation line, otherwise per numbered item.
    if (w.getlocals().admi_isrisicoraam) return priced_line(r);
    return numbered_item(r);
}

// The key holds year, month and day in two digits each, so 240315 gives 15-03-2024; the century is
// fixed at 20.
std::string claim_date(const std::string& ind)
{
    return text::substr(ind, 5, 2) + "-" + text::substr(ind, 3, 2) + "-20" + text::left(ind, 2);
}

bool claim_text_line(const kolom& k, const row& r)
{
    return (r.claim() || r.discount()) && text_line(r) && k.parent->scherm_eerste &&
           !text::alltrim(r.ind).empty();
}

} // namespace

std::optional<bool> kolomrrproduct::wijzigbaar()
{
    return risk_cell_editable(*this);
}

void kolomrrproduct::startedit(std::string_view word)
{
    kolom::startedit(word);
    editobject = true;
    editobjectname = "cboproductrisico";
}

void kolomrrproduct::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    const row r(w);
    if (columns::framework_risk_view(w.getlocals())) {
        if (!priced_line(r)) return;
        const std::string code = field_of(w, "rrproduct");
        if (code.empty()) return;
        // An unknown code leaves the cell unpainted here, whereas the item branch below paints the
        // cell first and then leaves it empty.
        if (const auto name = index_name(w, code)) {
            kolom::afdrukken(y);
            columns::draw(*this, y, *name, parent->kleuredit);
        }
        return;
    }
    if (!numbered_item(r)) return;
    kolom::afdrukken(y);
    if (const auto name = index_name(w, text::left(item_agreement(w, r), 4)))
        columns::draw(*this, y, *name, parent->kleuredit);
}

kolomrrproductbedrag::kolomrrproductbedrag()
{
    columns::make_numeric(*this, 12, 2);
}

std::optional<bool> kolomrrproductbedrag::wijzigbaar()
{
    return risk_cell_editable(*this);
}

void kolomrrproductbedrag::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    // Both tables are handed over, since painting reads the amount from the line in one view and
    // from the item's agreement in the other.
    document::store_row_risk_amount(w.document_table(), w.admi_table(),
                                    columns::buffer_value(afdruk));
    w.select_table();
    w.afdrukken_regel();
}

void kolomrrproductbedrag::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    const row r(w);
    if (columns::framework_risk_view(w.getlocals())) {
        if (!priced_line(r) || field_of(w, "rrproduct").empty()) return;
        kolom::afdrukken(y);
        if (index_name(w, field_of(w, "rrproduct")))
            columns::draw(
                *this, y,
                text::shown_number(record_view(w.document_table()).number("rrbedrag"), 2),
                parent->kleuredit);
        return;
    }
    if (!numbered_item(r)) return;
    kolom::afdrukken(y);
    const std::string agreed = item_agreement(w, r);
    // Fifteen positions from the fifth on are the amount: 1250 after a four-character code shows
    // with two decimals. Here the index code is not looked up, while the framework branch shows an
    // amount only when the scheme holds its code.
    if (!text::alltrim(agreed).empty())
        columns::draw(*this, y, text::shown_number(text::val(text::substr(agreed, 5, 15)), 2),
                      parent->kleuredit);
}

kolomrrdatum::kolomrrdatum()
{
    editlengte = 10;
    editdatum = true;
}

std::optional<bool> kolomrrdatum::wijzigbaar()
{
    if (!parent) return false;
    const row r(parent->window());
    // Rows other than first calculation lines and totals can take a date, though painting shows it
    // only on a first row with a key.
    return !calculation_line(r) && !tail_total(r);
}

void kolomrrdatum::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    document::store_risk_date(w.document_table(), afdruk);
    w.afdrukken_regel();
}

void kolomrrdatum::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    const row r(w);
    if (text::alltrim(r.ind).empty() || r.regelnr != 1) return;
    kolom::afdrukken(y);
    columns::draw(*this, y, field_of(w, "rrdatum"), parent->kleuredit);
}

kolomdecldatum::kolomdecldatum()
{
    editlengte = 10;
    editdatum = true;
}

std::optional<bool> kolomdecldatum::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const row r(w);
    return claim_text_line(*this, r) && !columns::date_locked(w, r);
}

// Moves the whole claim, not just this row, to the key of the typed date. Both refusals come
// before the first write, so a rejected date leaves the claim as it was. The rows are collected
// before they are rewritten, because the old key that identifies them disappears along the way.
void kolomdecldatum::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    xbase::table& t = w.document_table();
    const std::string typed = document::whole_typed_date(afdruk);
    if (typed.empty()) {
        xakkoord("Deze datum bestaat niet", "", 48);
        w.afdrukken_regel();
        return;
    }
    const text::date day = text::date::from_dmy(typed);
    if (w.getadmi().istermijnlocked(day.dtos(), "notalk")) {
        xakkoord("Deze datum valt in een afgesloten termijn. U kunt binnen deze termijn\r\n"
                 "geen gegevens meer wijzigen of toevoegen. \r\n"
                 "Bij [Bestand: Eigenschappen] kunt u termijnen verwijderen",
                 "", 48);
        w.afdrukken_regel();
        return;
    }
    const long edited = t.recno();
    const record_view here(t);
    const std::string part = here.part();
    const std::string old_key = text::left(here.indicatief(), 6);
    // Part and date key alone do not identify a claim: the first three positions of wpakket
    // separate claims of the same date.
    const std::string old_sequence = text::left(here.raw("wpakket"), 3);
    const std::string new_key = document::claim_key(day);
    std::vector<long> claim_rows;
    {
        const xbase::position_guard keep(t);
        // Rows hidden by the filter have to move as well; one left behind would be cut off from
        // its claim.
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip()) {
            const record_view r(t);
            if (r.part() != part) continue;
            const std::string key = text::rtrim(r.indicatief());
            if (text::left(key, 6) == old_key && text::left(r.raw("wpakket"), 3) == old_sequence)
                claim_rows.push_back(t.recno());
        }
    }
    // Asked for once, before a row gets the new key, so the rows being moved cannot influence it
    // and all share one number.
    const int sequence = document::next_claim_sequence(t, part, new_key);
    const std::string number = document::claim_sequence_text(sequence);
    const bool numbered = t.has_field("volgnr");
    for (long rec : claim_rows) {
        t.go(rec);
        const std::string key = t.get("indicatief").as_string();
        const std::string package = t.get("wpakket").as_string();
        // Only the front of each field changes: with new key 240315, 24031000 becomes 24031500,
        // and with number 002, package 001A becomes 002A. The tails keep the rows of the claim
        // apart.
        t.set("indicatief", xbase::value(new_key + text::substr(key, 7, text::len(key))));
        t.set("wpakket", xbase::value(number + text::substr(package, 4, text::len(package))));
        if (numbered) t.set("volgnr", xbase::value(double(sequence)));
    }
    // Returns to the edited row; since keys of several rows may have changed, the position is set
    // anew and the whole window repainted.
    t.go(edited);
    huidigerecordgezet = true;
    w.zetpositie();
    columns::repaint_window(w);
}

void kolomdecldatum::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    const row r(w);
    if (r.regelnr != 1) return;
    if (columns::part_title_row(w.document_table())) {
        kolom::afdrukken(y);
        columns::draw_part_title(*this, y);
        return;
    }
    if (!claim_text_line(*this, r)) return;
    kolom::afdrukken(y);
    columns::draw(*this, y, claim_date(r.ind),
                  columns::date_locked(w, r) ? parent->kleurlocked : parent->kleuredit);
}

std::optional<bool> kolompostsapbo::wijzigbaar()
{
    if (!parent) return false;
    const row r(parent->window());
    // Open for items starting with 0 to 8 and, among the nines, only with 95: 101010 and 951000
    // pass, 919990 does not. The test for an empty item protects item[0].
    return r.item_row() && !r.item.empty() &&
           ((r.item[0] >= '0' && r.item[0] < '9') || r.item.starts_with("95"));
}

void kolompostsapbo::startedit(std::string_view word)
{
    kolom::startedit(word);
    editobject = true;
    editobjectname = "cbobedrijfsonderdelen";
}

void kolompostsapbo::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    if (!text_line(row(w))) return;
    kolom::afdrukken(y);
    columns::draw(*this, y, field_of(w, "sapbo"));
}

kolompostsapactiv::kolompostsapactiv()
{
    editlengte = 4;
    editkarakters = "0123456789";
}

std::optional<bool> kolompostsapactiv::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    return !w.getlocals().s_admin && priced_line(row(w));
}

void kolompostsapactiv::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    xbase::table& t = w.document_table();
    const std::string code = text::rtrim(afdruk);
    // Stays empty from 9000 up or without an element table, and is stored all the same, so an old
    // description does not outlive its code.
    std::string description;
    // From 9000 up the user types the description himself.
    if (xbase::table* elements = w.getdata().master_table("tari"); elements && code < "9000")
        description = document::activity_description(*elements, w.getlocals().calcset, code);
    w.select_table();
    if (t.has_field("sapactiv")) t.set("sapactiv", xbase::value(code));
    if (t.has_field("saptekst")) t.set("saptekst", xbase::value(description));
    w.afdrukken_regel();
}

void kolompostsapactiv::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    if (!priced_line(row(w))) return;
    kolom::afdrukken(y);
    columns::draw(*this, y, field_of(w, "sapactiv"));
}

std::optional<bool> kolompostsaptekst::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    // The text can be typed only for codes that kolompostsapactiv does not look up; both compare
    // with 9000 as text, so the two limits must stay equal.
    return !columns::administration_module(w.getlocals()) && priced_line(row(w)) &&
           field_of(w, "sapactiv") >= "9000";
}

void kolompostsaptekst::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    xbase::table& t = w.document_table();
    if (t.has_field("saptekst")) t.set("saptekst", xbase::value(text::rtrim(afdruk)));
    w.afdrukken_regel();
}

void kolompostsaptekst::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    if (!priced_line(row(w))) return;
    kolom::afdrukken(y);
    columns::draw(*this, y, field_of(w, "saptekst"));
}

std::optional<bool> kolompostsapdisp::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    return !columns::administration_module(w.getlocals()) && priced_line(row(w));
}

void kolompostsapdisp::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    // An empty result means there is nothing to report; otherwise it is the message to show. The
    // line is redrawn from the table in both cases.
    if (const std::string refusal = document::store_line_discipline(w.document_table(), afdruk);
        !refusal.empty())
        xakkoord(refusal, "", 48);
    w.afdrukken_regel();
}

void kolompostsapdisp::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    if (!priced_line(row(w))) return;
    kolom::afdrukken(y);
    columns::draw(*this, y, field_of(w, "sapdisp"));
}

void kolompostartikelnr::afdrukken(int y)
{
    if (!parent || !parent->scherm_eerste) return;
    document_window& w = parent->window();
    const row r(w);
    const bool line = calculation_line(r);
    if (!line && !(r.item_row())) return;
    kolom::afdrukken(y);
    // The work package is tested first because it can also be a calculation line and would then
    // get the tariff colour.
    const long colour = r.work_package() ? -1
                        : line           ? parent->kleurtariefgeenedit
                                         : parent->kleurlocked;
    columns::draw(*this, y, field_of(w, field_), colour);
}

void register_risk_columns()
{
    register_kolom_class("kolomrrproduct", [] { return std::make_unique<kolomrrproduct>(); });
    register_kolom_class("kolomrrproductbedrag",
                         [] { return std::make_unique<kolomrrproductbedrag>(); });
    register_kolom_class("kolomrrdatum", [] { return std::make_unique<kolomrrdatum>(); });
    register_kolom_class("kolomdecldatum", [] { return std::make_unique<kolomdecldatum>(); });
    register_kolom_class("kolompostsapbo", [] { return std::make_unique<kolompostsapbo>(); });
    register_kolom_class("kolompostsapactiv",
                         [] { return std::make_unique<kolompostsapactiv>(); });
    register_kolom_class("kolompostsaptekst",
                         [] { return std::make_unique<kolompostsaptekst>(); });
    register_kolom_class("kolompostsapdisp", [] { return std::make_unique<kolompostsapdisp>(); });
    // One class serves both columns; they differ only in the field they read.
    register_kolom_class("kolompostartikelnr",
                         [] { return std::make_unique<kolompostartikelnr>("artikelnr"); });
    register_kolom_class("kolompostcontractnr",
                         [] { return std::make_unique<kolompostartikelnr>("contractnr"); });
}

} // namespace tarnok
