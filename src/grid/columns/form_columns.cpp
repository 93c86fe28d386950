/*
 * Edits and draws the cells of registration form rows directly on the window's document table. The
 * column's `id` picks the field, so one class can serve several columns and one field can mean
 * different things per form. A store selects the table, writes the text in `afdruk` and repaints;
 * drawing then reads the record again, so the screen follows what was stored and not what was
 * typed. Changes of an entry's key, and of dates on the forms 10, 15 and 20, must be written
 * before the three variation forms are made equal, and the whole window is repainted after that.
 */
#include "grid/columns/form_columns.h"

#include "app/procedures/questions.h"
#include "document/typed_cells.h"
#include "grid/columns/column_rows.h"
#include "grid/document_window.h"
#include "grid/rtfedit_record.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tarnok {

namespace {

// Only line number 1 of an entry takes typing; a column without a sheet is refused here, before
// its parent is used.
bool entry_row(const kolom& k)
{
    return k.parent && record_view(k.parent->window().document_table()).regelnr() == 1;
}

// Wider than `entry_row`: each line above number 0 is drawn, also the lines on which the cell may
// not be edited.
bool drawn_row(const kolom& k)
{
    return k.parent && record_view(k.parent->window().document_table()).regelnr() > 0;
}

// A table without the field gives an empty text, so the cell stays blank. The parent is used
// untested: callers check it first, directly or through `drawn_row`.
std::string field_of(const kolom& k, const std::string& field)
{
    const xbase::table& t = k.parent->window().document_table();
    return t.has_field(field) ? text::rtrim(record_view(t).raw(field)) : std::string();
}

void set_field(xbase::table& t, const std::string& field, const std::string& value)
{
    if (t.has_field(field)) t.set(field, xbase::value(value));
}

bool sister_form(std::string_view form)
{
    return form == "10" || form == "15" || form == "20";
}

} // namespace

kolomregpostnr::kolomregpostnr()
{
    editlengte = 6;
}

std::optional<bool> kolomregpostnr::wijzigbaar()
{
    return entry_row(*this);
}

void kolomregpostnr::startedit(std::string_view word)
{
    kolom::startedit(word);
    if (!parent) return;
    document_window& w = parent->window();
    // A new entry returns early, because its preset buffer and caret are arranged by
    // `start_new_entry` and must not be changed by the caret rule below.
    if (word == "nieuwbestekspost") {
        columns::start_new_entry(*this, w);
        return;
    }
    if (text::rtrim(afdruk).empty()) w.cursor.xpos = 1;
}

void kolomregpostnr::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    xbase::table& t = w.document_table();
    if (id == "regtekeningnr") {
        set_field(t, "postext", text::rtrim(afdruk));
        columns::repaint_window(w);
        return;
    }
    // The key is copied before the store, which may change it; the comparison further down needs
    // the old one.
    const std::string old_key = text::rtrim(record_view(t).indicatief());
    const std::string refusal = document::store_entry_number(t, afdruk);
    if (!refusal.empty()) {
        xakkoord(refusal, "", 48);
        // The refused number is dropped from the buffer before the line is repainted.
        afdruk = bewaar;
        w.afdrukken_regel();
        return;
    }
    // Retyping the entry's own number leaves the key as it was, and the other forms are then not
    // rewritten.
    if (text::rtrim(record_view(t).indicatief()) != old_key) columns::make_forms_equal(w);
    columns::repaint_window(w);
}

void kolomregpostnr::afdrukken(int y)
{
    if (!parent) return;
    const record_view r(parent->window().document_table());
    if (r.regelnr() == 0) {
        kolom::afdrukken(y);
        columns::draw_part_title(*this, y);
        return;
    }
    kolom::afdrukken(y);
    if (r.regelnr() != 1) return;
    const std::string shown =
        id == "regtekeningnr" ? field_of(*this, "postext") : text::substr(r.indicatief(), 3, 6);
    columns::draw(*this, y, text::rtrim(shown), parent->kleuredit);
}

kolomregdatum::kolomregdatum()
{
    editlengte = 10;
    editdatum = true;
}

std::optional<bool> kolomregdatum::wijzigbaar()
{
    return entry_row(*this);
}

void kolomregdatum::startedit(std::string_view word)
{
    kolom::startedit(word);
    if (parent) parent->window().cursor.xpos = 1;
}

void kolomregdatum::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    xbase::table& t = w.document_table();
    document::store_registration_date(t, id, afdruk);
    // The form number only has this meaning in part 60, so the part is tested along with the first
    // two characters of the key.
    if (record_view(t).part() == "60" && sister_form(text::left(record_view(t).indicatief(), 2))) {
        columns::make_forms_equal(w);
        columns::repaint_window(w);
        return;
    }
    w.afdrukken_regel();
}

void kolomregdatum::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!drawn_row(*this)) return;
    const std::string period = field_of(*this, "jaarmaand");
    // `jaarmaand` holds the year and then the week: "202407" gives "2024" for `regjaar` and "07"
    // for `regweek`. An id not named here shows `regdatum1`.
    const std::string shown = id == "regjaar"     ? text::left(period, 4)
                              : id == "regweek"   ? text::substr(period, 5, 2)
                              : id == "regdatum2" ? field_of(*this, "regdatum2")
                                                  : field_of(*this, "regdatum1");
    columns::draw(*this, y, text::rtrim(shown));
}

std::optional<bool> kolomregletter::wijzigbaar()
{
    return entry_row(*this);
}

void kolomregletter::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    // The letter shares `jaarmaand` with the year and week of `kolomregdatum`; which of them it
    // holds depends on the form.
    set_field(w.document_table(), "jaarmaand", text::rtrim(afdruk));
    w.afdrukken_regel();
}

void kolomregletter::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (drawn_row(*this)) columns::draw(*this, y, field_of(*this, "jaarmaand"));
}

void kolomregwijzig::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    set_field(w.document_table(), "regtekst", text::rtrim(afdruk));
    w.afdrukken_regel();
}

void kolomregwijzig::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (drawn_row(*this)) columns::draw(*this, y, field_of(*this, "regtekst"));
}

kolomregwater::kolomregwater()
{
    columns::make_numeric(*this, 10, 2);
}

void kolomregwater::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    const double m3 = columns::buffer_value(afdruk);
    // The quantities are kept as text in the two date fields, with a decimal point: "12,5" is
    // stored as "12.50". An empty buffer counts as 0 and is stored as "0.00".
    set_field(w.document_table(), id == "reginfiltratie" ? "regdatum2" : "regdatum1",
              text::alltrim(text::str(m3, 12, 2)));
    w.afdrukken_regel();
}

void kolomregwater::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!drawn_row(*this)) return;
    std::string shown = field_of(*this, id == "reginfiltratie" ? "regdatum2" : "regdatum1");
    // Turns the stored point back into the comma that is typed, so "12.50" shows as "12,50".
    std::replace(shown.begin(), shown.end(), '.', ',');
    columns::draw(*this, y, text::alltrim(shown));
}

void register_form_columns()
{
    register_kolom_class("kolomregpostnr", [] { return std::make_unique<kolomregpostnr>(); });
    register_kolom_class("kolomregdatum", [] { return std::make_unique<kolomregdatum>(); });
    register_kolom_class("kolomregletter", [] { return std::make_unique<kolomregletter>(); });
    register_kolom_class("kolomregwijzig", [] { return std::make_unique<kolomregwijzig>(); });
    register_kolom_class("kolomregwater", [] { return std::make_unique<kolomregwater>(); });
}

} // namespace tarnok
