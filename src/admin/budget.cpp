// Budget lines: the amount of an item or extra claim shared out over its cost centres.

#include "admin/admi_object.h"

#include "app/datafolder/records.h"
#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "document/undo_interface.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace {

std::string code_of(const xbase::table& t)
{
    // Padded to eight so that positions 7 and 8 can be read even from a bare six-character item.
    return text::padr(t.get("indicatief").as_string(), 8);
}

} // namespace

// Shares the amount of the current item or claim over its lines with suffix "FF", whose price
// field holds a percentage. The result goes into their quantity field.
void admi_object::recalcbudget()
{
    xbase::table* found = s_.find(host_.name());
    if (!found || found->eof()) return;
    xbase::table& t = *found;
    {
        const xbase::position_guard keep(t);
        t.clear_filter();
        const std::string key = text::left(code_of(t), 6);
        const std::string part = text::alltrim(t.get("bestekdeel").as_string());
        // Several claims can stand under one item; in part 27 these three characters keep their
        // budget lines apart.
        const std::string sequence = text::left(t.get("wpakket").as_string(), 3);
        double amount = 0;
        if (part == "27") {
            amount = text::round(t.get("hoeveelhd").as_number() * t.get("prijs").as_number(), 2);
        } else {
            // On a row with line number 1 the amount is taken from the row above. Stepping off the
            // table gives 0, and the shares become 0 as well.
            if (t.get("regelnr").as_number() == 1) t.skip(-1);
            amount = t.eof() || t.bof() ? 0 : t.get("calcbedrag").as_number();
        }
        amount = text::round(amount, 2);
        t.set_order(document::tag_zp1);
        double total = 0;
        long last = 0;
        if (document::seek_row(t, part + key))
            for (; !t.eof() && text::alltrim(t.get("bestekdeel").as_string()) == part &&
                   text::left(code_of(t), 6) == key;
                 t.skip()) {
                if (text::substr(code_of(t), 7, 2) != "FF") continue;
                if (part == "27" && text::left(t.get("wpakket").as_string(), 3) != sequence)
                    continue;
                const double share = text::round(amount / 100 * t.get("prijs").as_number(), 2);
                t.set("hoeveelhd", xbase::value(share));
                total += share;
                last = t.recno();
            }
        // The lines add up to the amount to the cent, whatever their percentages.
        if (last > 0 && text::round(total, 2) != amount) {
            t.go(last);
            t.set("hoeveelhd",
                  xbase::value(text::round(t.get("hoeveelhd").as_number() + amount - total, 2)));
        }
    }
    // After the guard's block, because the printing starts from the caret's line.
    if (l_.fold_romp == 6) view_.postafdrukken();
}

void admi_object::delbudget()
{
    if (xakkoord("Budgetregel verwijderen?", "Verwijderen", 36) != "J") return;
    xbase::table& t = document();
    if (t.eof()) return;
    // The undo step is recorded while the row still holds its contents.
    if (undo_interface* undo = view_.undo()) {
        undo->nieuw("Budgetregel verwijderen");
        undo->nieuweactie("DIVERSE", "23", text::left(code_of(t), 6));
        undo->nieuwafsluiten();
    }
    const long current = t.recno();
    t.skip(-1);
    // The row above receives the caret after the removal; 0 means there is none. The step back to
    // the current row is needed because clearrec gets no row and works on the selected table.
    const long before = t.bof() ? 0 : t.recno();
    t.go(current);
    clearrec(s_);
    rows_removed(t, before);
}

} // namespace tarnok
