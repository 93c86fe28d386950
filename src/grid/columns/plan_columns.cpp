/*
 * Shows and edits the cells of inspection points, risk rows and item schedules. For the editable
 * columns one row test decides both whether a cell can be edited and whether its value is painted,
 * so the two cannot drift apart. Storing selects the document table, hands the typed text to a
 * document::store function and redraws the line. The inspection columns receive their field name
 * at registration, which lets one class serve several columns.
 */
#include "grid/columns/plan_columns.h"

#include "app/procedures/questions.h"
#include "document/typed_cells.h"
#include "grid/columns/column_rows.h"
#include "grid/document_window.h"
#include "grid/rtfedit_record.h"
#include "grid/sheet.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <memory>

namespace tarnok {

namespace {

// The first row of an inspection point, on its first screen line.
bool point_row(const kolom& k)
{
    // A missing parent also answers no, so callers may use the sheet right after a yes.
    if (!k.parent || !k.parent->scherm_eerste) return false;
    const record_view r(k.parent->window().document_table());
    return r.position() == "KP" && r.regelnr() == 1;
}

// An item's or heading's first text row in part 23, which holds the schedule.
bool schedule_row(const kolom& k)
{
    // Unlike point_row this does not look at scherm_eerste, so the answer is the same on each
    // screen line of the row.
    if (!k.parent) return false;
    const record_view r(k.parent->window().document_table());
    return r.part() == "23" && r.position() == "00" && r.regelnr() == 1;
}

// Uses parent unchecked, so call it only after point_row or schedule_row said yes. A table without
// the field gives an empty text.
std::string field_of(const kolom& k, const std::string& field)
{
    const xbase::table& t = k.parent->window().document_table();
    return t.has_field(field) ? text::rtrim(record_view(t).raw(field)) : std::string();
}

} // namespace

kolomkptekst::kolomkptekst(std::string field, int length) : field_(std::move(field))
{
    editlengte = length;
}

std::optional<bool> kolomkptekst::wijzigbaar()
{
    return point_row(*this);
}

void kolomkptekst::opslaan()
{
    // The row is not tested again here; wijzigbaar has to keep the editor off other rows.
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    document::store_plan_text(w.document_table(), field_, afdruk);
    w.afdrukken_regel();
}

void kolomkptekst::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (point_row(*this)) columns::draw(*this, y, field_of(*this, field_));
}

kolomkplijst::kolomkplijst(std::string field) : field_(std::move(field)) {}

std::optional<bool> kolomkplijst::wijzigbaar()
{
    return point_row(*this);
}

void kolomkplijst::startedit(std::string_view word)
{
    kolom::startedit(word);
    editobject = true;
    editobjectname = "cbokeuringsplan";
}

void kolomkplijst::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (point_row(*this)) columns::draw(*this, y, field_of(*this, field_));
}

void kolomvgtype::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!parent || !parent->scherm_eerste) return;
    const record_view r(parent->window().document_table());
    if (r.position() != "VG") return;
    static const char* const kinds[] = {"Risico", "Maatregel", "Verantwoordelijke",
                                        "Overleggen met", "Opmerking"};
    const std::string code = text::alltrim(r.raw("hoofdcode"));
    // The digit indexes the names from zero: 3 gives kinds[2], Verantwoordelijke. The test keeps
    // other codes from reading outside the array and leaves their cell empty.
    if (code.size() == 1 && code[0] >= '1' && code[0] <= '5')
        columns::draw(*this, y, kinds[code[0] - '1'], parent->kleurlocked);
}

kolomvgdatum::kolomvgdatum()
{
    editlengte = 10;
    editdatum = true;
}

std::optional<bool> kolomvgdatum::wijzigbaar()
{
    return schedule_row(*this);
}

void kolomvgdatum::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    // A refused date puts the saved value back in the buffer; the redraw below runs either way.
    if (!document::store_schedule_start(w.document_table(), text::rtrim(afdruk))) {
        xakkoord("Deze datum bestaat niet.", "", 64);
        afdruk = bewaar;
    }
    w.afdrukken_regel();
}

void kolomvgdatum::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (schedule_row(*this)) columns::draw(*this, y, field_of(*this, "vgdatum"));
}

kolomvgduur::kolomvgduur()
{
    editlengte = 3;
    // Digits only, at most three, limit a typed duration to 0 through 999, which fits the width
    // used when painting.
    editkarakters = "0123456789";
}

std::optional<bool> kolomvgduur::wijzigbaar()
{
    return schedule_row(*this);
}

void kolomvgduur::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    document::store_schedule_days(w.document_table(), afdruk);
    w.afdrukken_regel();
}

void kolomvgduur::afdrukken(int y)
{
    kolom::afdrukken(y);
    if (!schedule_row(*this)) return;
    const double days = record_view(parent->window().document_table()).number("vgduur");
    // Zero shows as an empty cell; 12 is formatted to three characters and trimmed back to 12.
    if (days != 0) columns::draw(*this, y, text::alltrim(text::str(days, 3, 0)));
}

void register_plan_columns()
{
    const struct
    {
        const char* classname;
        const char* field;
        int length;
    } texts[] = {{"kolomkptijdstip", "kptijdstip", 50},
                 {"kolomkpartikel", "kpartikel", 30},
                 {"kolomkpafwijking", "kpafwijk", 10},
                 {"kolomkpcontrolehandeling", "kphandel", 30},
                 {"kolomkpopmerking", "kpopmerk", 50}};
    for (const auto& c : texts) {
        // The lambda captures copies because it can be called after this function has returned,
        // when c and the array no longer exist.
        const std::string field = c.field;
        const int length = c.length;
        register_kolom_class(c.classname, [field, length] {
            return std::make_unique<kolomkptekst>(field, length);
        });
    }
    const struct
    {
        const char* classname;
        const char* field;
    } lists[] = {{"kolomkpactie", "kpactie"},
                 {"kolomkpfrequentie", "kpfreq"},
                 {"kolomkpverslaglegging", "kpverslag"}};
    for (const auto& c : lists) {
        const std::string field = c.field;
        register_kolom_class(c.classname,
                             [field] { return std::make_unique<kolomkplijst>(field); });
    }
    register_kolom_class("kolomvgtype", [] { return std::make_unique<kolomvgtype>(); });
    register_kolom_class("kolomvgdatum", [] { return std::make_unique<kolomvgdatum>(); });
    register_kolom_class("kolomvgduur", [] { return std::make_unique<kolomvgduur>(); });
}

} // namespace tarnok
