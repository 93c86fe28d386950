// The delete command of the document window: its guards and the dispatch of the row at
// the caret to the delete of its subsystem or to the delete procedure.

#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/deletion/tverw.h"
#include "window/frmbestek.h"
#include "window/frmbestek_input_p.h"
#include "window/frmbestek_p.h"
#include "window/journal/undo.h"
#include "window/selection/line_selection.h"

namespace tarnok {

namespace {

// The heading 91, 95 or 96 with an item under it in the view.
bool tail_heading_with_items(xbase::table& t)
{
    // Only the bare heading matches: "95" padded to six characters is trimmed to "95", while
    // "950010" stays as it is and returns false.
    const std::string number = text::rtrim(text::left(field_text(t, "indicatief"), 6));
    if (number != "91" && number != "95" && number != "96") return false;
    // The walk below starts at the top, and the caller still has to delete the row it was on.
    const xbase::position_guard keep(t);
    int heads = 0;
    for (t.go_top(); !t.eof() && heads < 2; t.skip())
        if (text::alltrim(field_text(t, "bestekdeel")) == "23" &&
            field_text(t, "indicatief").starts_with(number) && field_number(t, "regelnr") == 0)
            ++heads;
    return heads > 1;
}

// A variation item whose administration has booked production.
bool production_booked(xbase::table* admi, const std::string& item)
{
    // No administration table, or one without the tag, counts as nothing booked.
    if (!admi || !admi->has_tag("pd")) return false;
    const xbase::position_guard keep(*admi);
    admi->set_order("pd");
    // The key is the item followed by "1", so the item must keep its padding to six characters. A
    // total below zero counts as booked too.
    return admi->seek(xbase::value(item + "1")) && admi->has_field("totaal") &&
           admi->get("totaal").as_number() != 0;
}

} // namespace

// Deletes the selection if there is one, and otherwise the row at the caret, through the first
// branch that fits. The guards run before any question about a selection, and the order of the
// branches matters because a row can satisfy several of them.
void frmbestek::delete_command()
{
    if (!locals_ || !sheet_ || !session().used(name_)) return;
    undo_close();
    sheet_->startedit("xx");
    xbase::table& t = doc();
    tarnok::locals& l = *locals_;
    const std::string part = text::alltrim(field_text(t, "bestekdeel"));
    const std::string ind = field_text(t, "indicatief");
    const std::string kind = suffix_of(t);
    if (l.s_admin && part != "60" && part != "27" && part != "29" && kind != "FF") {
        // In administration mode, a row outside parts 60, 27 and 29 and without suffix FF can go
        // only when it carries the "*"; others are left without a message.
        if (field_text(t, "versie_rb") != "*") return;
        if (production_booked(grid_->admi_table(), text::left(ind, 6))) {
            xakkoord("Op deze bestekswijziging is productie geboekt.\rDeze bestekswijziging kan "
                     "niet verwijderd worden.",
                     "Verwijderen", 64);
            return;
        }
    }
    // Read-only stops every delete. Without s_tari_aut, parts 27 and 29 and the five suffixes
    // listed here can still be deleted.
    if (l.isreadonly || (!l.s_tari_aut && part != "27" && part != "29" && kind != "VG" &&
                         kind != "KP" && kind != "OA" && kind != "OB" && kind != "OC"))
        return;
    sheet_->kolomnr = sheet_->tekstkolom;
    sheet_->startedit("xx");
    // A selection takes precedence over the caret's row: whether the answer is "J" or not, the
    // command ends here and the row is not deleted by itself.
    if (!selection_->selstart.empty()) {
        if (xakkoord("Selectie verwijderen?", "Verwijderen", 36) == "J") copy("del");
        grid_->zetcursor();
        return;
    }
    calc_interface& calc = grid_->getcalc();
    const std::string aard = field_text(t, "aard_regel");
    const double line = field_number(t, "regelnr");
    // Looks for the code anywhere in indicatief, whereas kind holds the suffix only.
    auto has = [&ind](const char* code) { return ind.find(code) != std::string::npos; };
    if (has("VG")) {
        content()->delvgplanregel();
    } else if (has("KP") && text::alltrim(text::left(ind, 6)) != "0") {
        // Only the plan's heading row "0     KP" is no inspection point; item numbers
        // begin with 0 as well.
        content()->delkeuringspunt();
    } else if (has("CC") && aard == "O") {
        // Tested before the level, so an "O" row comes here even when l.level is set.
        calc.deltarief();
    } else if (has("CC") && l.level) {
        calc.delelement();
    } else if (has("FF")) {
        grid_->getadmi().delbudget();
    } else if (has("CC") && aard != "W") {
        // A "W" row is kept out, so that without a level it reaches delwerkpakket further down.
        calc.deltarief();
    } else if (kind == "OA" || kind == "OB" || kind == "OC") {
        content()->aantekeningwissen();
    } else if (aard == "W") {
        calc.delwerkpakket();
    } else if (part == "80") {
        calc.delstamregel();
    } else if (part == "27" || part == "29") {
        if (part == "27")
            grid_->getadmi().delextradeclaratie();
        else
            grid_->getadmi().delkorting();
        if (l.bestektree) grid_->zoeken_bijwerken(0, {});
    } else if (part == "60" && line >= 1 &&
               (ind.starts_with("10") || ind.starts_with("15") || ind.starts_with("20") ||
                ind.starts_with("70") || ind.starts_with("47") || ind.starts_with("62"))) {
        content()->delregistratieregel();
    } else if (line > 0 || (part != "23" && line == 0 && text::len(text::alltrim(ind)) > 2)) {
        if (!tail_heading_with_items(t)) {
            const rawglobals* g = app_.global.get();
            tverw_context c{t, l, grid_->getundo(), calc, !g || g->v_isbestek, g && g->issap};
            const bool done = tverw(c, "yes");
            scope(0);
            // The scope is renewed in either case, but only a delete that went through marks the
            // document changed and moves the caret to the first position.
            if (done) {
                set_ischanged(true);
                grid_->cursor.xpos = 1;
                scm_verversen();
            }
            if (l.bestektree) grid_->zoeken_bijwerken(0, {});
        }
    }
    grid_->zetcursor();
}

} // namespace tarnok
