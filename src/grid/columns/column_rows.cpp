/*
 * Answers the questions the grid columns share about the current document row and carries out
 * their common painting and storing steps. A `row` copies the fields it needs once, and the
 * predicates then judge that copy together with the document's `locals`. Helpers that look
 * elsewhere, in the administration table or the head record, hold a position guard so the caller's
 * row is kept. Form amounts are stored first, then the forms are made equal, and only then is the
 * window repainted.
 */
#include "grid/columns/column_rows.h"

#include "app/procedures/questions.h"
#include "document/bestek.h"
#include "document/head_record.h"
#include "document/locals.h"
#include "document/typed_cells.h"
#include "grid/document_window.h"
#include "grid/rtfedit.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <array>
#include <utility>

namespace tarnok::columns {

double buffer_value(std::string_view buffer)
{
    return text::typed_number(buffer);
}

row::row(document_window& win) : w(win)
{
    // The fields are read here once. After the table moves or a field is stored, this object still
    // describes the old state, so build a new one when fresh values are needed.
    const record_view r(w.document_table());
    part = r.part();
    ind = r.indicatief();
    item = text::left(ind, 6);
    position = document::position_code(ind);
    unit = r.text("eenheid");
    code_hvh = r.text("code_hvh");
    versie_rb = r.text("versie_rb");
    aard_regel = r.text("aard_regel");
    regelnr = r.regelnr();
    vast = r.logical("vast");
}

bool row::six_characters() const
{
    // Trailing blanks do not count, so a heading code padded to six places fails.
    return text::len(text::rtrim(item)) == 6;
}

bool row::special_tail() const
{
    static constexpr std::array<std::string_view, 5> items{"918880", "919990", "929990", "939990",
                                                           "949990"};
    for (auto i : items)
        if (item == i) return true;
    return false;
}

bool row::currency_unit() const
{
    const std::string u = text::upper(text::alltrim(unit));
    return u == "EUR" || u == "GLD";
}

bool row::unit_in(std::string_view list) const
{
    // The list must be in capitals with "#" after each unit: "m2" becomes "M2#" and is found in
    // "M1#M2#". An empty unit becomes "#" and is found in any such list.
    return text::at(text::upper(text::alltrim(unit)) + "#", list) > 0;
}

bool row::item_starts(std::string_view prefixes) const
{
    // Walks the comma-separated prefixes. For "91,92" and item 929990 the first piece fails,
    // `from` moves to 3 and "92" matches. Empty pieces are skipped, so an empty list matches
    // nothing; blanks around a prefix are not trimmed.
    std::size_t from = 0;
    while (from <= prefixes.size()) {
        const std::size_t comma = prefixes.find(',', from);
        const auto p = prefixes.substr(
            from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        if (!p.empty() && item.starts_with(p)) return true;
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    return false;
}

bool notice_row(const row& r)
{
    // Nine characters with a '0' in the seventh place, such as "211100012".
    return text::len(r.ind) == 9 && r.ind.size() >= 7 && r.ind[6] == '0';
}

bool agreement_2015(const locals& l)
{
    return (l.s_overeenkomst || l.s_deelopdracht) && l.jaarversie >= 2015;
}

bool framework_risk_view(const locals& l)
{
    return l.fold_romp == 5 && l.fold_risico == 2;
}

bool administration_module(const locals& l)
{
    return l.fold_mode == "ADMI";
}

bool definitive_administration_row(const locals& l, const row& r)
{
    // Item rows qualify in any view, build-up lines only in the framework risk view and only
    // outside a package.
    return administration_module(l) && l.s_admin &&
           ((r.item_row() && (r.main_item() || r.variation())) ||
            (r.calculation_line() && !r.work_package() && framework_risk_view(l)));
}

bool claim_editable(document_window& w, const row& r, bool first)
{
    return !r.currency_unit() && r.position == "00" && r.regelnr == 1 && first &&
           !date_locked(w, r);
}

bool priced_item_row(const locals& l, const row& r, bool first)
{
    // A sub-item has a price of its own only in a layered document or when `subpostafprijzen` is
    // on; a main item needs neither.
    return r.item_row() && (r.main_item() || (r.sub_item() && (l.level || l.subpostafprijzen))) &&
           !r.variation() && r.item != "919990" && first;
}

void make_numeric(kolom& k, int length, int decimals)
{
    k.editnumeriek = true;
    k.editlengte = length;
    k.editdecimalen = decimals;
    k.uitlijnen = 3;
}

void make_forms_equal(document_window& w)
{
    bestek* b = w.getbestek();
    if (!b) return;
    undo_interface& journal = w.getundo();
    // The journal is switched on for `gelijk60` even if the caller had it off, so these form
    // changes are recorded; the caller's setting returns afterwards.
    const bool disabled = std::exchange(journal.disabled, false);
    b->gelijk60();
    journal.disabled = disabled;
}

void store_form_amount(document_window& w, kolom& k, double amount)
{
    // A refused amount leaves the forms alone: the cell gets its earlier text back and only its
    // line is redrawn. An accepted one can change other rows, hence the full repaint.
    if (!document::store_form_amount(w.document_table(), amount)) {
        xakkoord("Het bedrag past niet in de regel van het formulier: het moet kleiner zijn "
                 "dan 10.000.000,00 en niet kleiner dan -999.999,99.",
                 "", 48);
        k.afdruk = k.bewaar;
        w.afdrukken_regel();
        return;
    }
    make_forms_equal(w);
    repaint_window(w);
}

bool date_locked(document_window& w, const row& r)
{
    // The lock is asked for under "20" plus the six-character item, so item 211100 gives
    // "20211100".
    return w.getadmi().istermijnlocked("20" + text::left(r.ind, 6), "notalk");
}

bool without_production(document_window& w, const row& r)
{
    xbase::table* admi = w.admi_table();
    if (!admi || !admi->has_field("post")) return true;
    xbase::position_guard keep(*admi);
    for (admi->go_top(); !admi->eof(); admi->skip()) {
        // Dated records are passed over; the item's first record without a date decides. A
        // `totaal` of 0 there gives true, 125 gives false. A missing table, field or record also
        // counts as no production.
        if (text::rtrim(admi->get("post").as_string()) != text::rtrim(r.item)) continue;
        const xbase::value d = admi->get("datum");
        if (d.kind() == xbase::value_kind::date && !d.as_date().empty()) continue;
        return admi->get("totaal").as_number() == 0;
    }
    return true;
}

bool admin_remark(document_window& w, const row& r)
{
    xbase::table* admi = w.admi_table();
    if (!admi || !admi->has_tag("pd")) return false;
    const xbase::position_guard keep(*admi);
    admi->set_order("pd");
    // The variation's records are keyed apart: its remark is not the item's.
    if (!admi->seek(xbase::value(text::padr(r.item, 6) + (r.variation() ? "1" : "0"))))
        return false;
    const record_view found(*admi);
    // The mark is read both as a logical and as a number, so either kind of field can set it.
    const bool check = found.logical("chverr") || found.number("chverr") != 0;
    return check || !text::alltrim(found.text("opmerking")).empty();
}

double head_number(document_window& w, std::string_view field)
{
    xbase::table& t = w.document_table();
    xbase::position_guard keep(t);
    go_head_record(t);
    // A document whose head record lacks the field gives 0, the same as a stored 0.
    return t.has_field(field) ? t.get(field).as_number() : 0;
}

bool part_title_row(const xbase::table& t)
{
    const record_view r(t);
    return text::alltrim(r.indicatief()).empty() && r.regelnr() == 1;
}

void draw_part_title(kolom& k, int y)
{
    if (!k.parent) return;
    sheet& sh = *k.parent;
    k.afdruk.clear();
    k.afdrukx = int(k.x - sh.margelinks);
    sh.afdrukkentitel(y);
}

void start_new_entry(kolom& k, document_window& w)
{
    // Needs `k.parent`. Clearing `bewaar` makes the cell start with no earlier text to fall back
    // on, and the position is taken from the cursor because the row may not have been drawn yet.
    k.nieuw = k.geenundo = k.gewijzigd = true;
    k.bewaar.clear();
    k.afdrukx = int(k.parent->kantlijn + k.x - k.parent->margelinks);
    k.afdruky = w.cursor.top;
}

void repaint_cell_line(document_window& w, const kolom& k)
{
    w.mypaint_lines(k.afdruky, k.afdruky, false);
}

void repaint_window(document_window& w)
{
    w.mypaint_lines(0, 0, true);
}

void draw(kolom& k, int y, const std::string& text, long colour)
{
    if (!k.parent) return;
    // The colour has to be sent before the text it applies to; a negative value sends none and
    // leaves the current colour in force.
    if (colour >= 0) k.parent->printex(26, static_cast<long long>(colour));
    k.parent->afdrukkenitem(text, y, k);
}

} // namespace tarnok::columns
