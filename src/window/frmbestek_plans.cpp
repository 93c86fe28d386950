// The document window under its plans: the `bestek` object made with the plan
// operations, the face they call, and the commands of the plan menus.

#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "document/document_table.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "plans/plans.h"
#include "platform/text/strings.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"
#include "window/frmbestek_plans_p.h"

namespace tarnok {

void frmbestek::make_bestek()
{
    if (!plan_face_) plan_face_ = std::make_unique<plan_face>(*this);
    document_settings s = settings_;
    if (s.data_folder.empty()) s.data_folder = files_.datadirectory;
    s.isdirectaccess = files_.isdirectaccess;
    bestek_ = std::make_unique<plans>(session(), *this, *locals_, *content_face_, *plan_face_, s);
}

void frmbestek::bind_plan_methods()
{
    using commandbar::argument;
    bestek_methods_.bind("invoegenkeuringsplan", [this](const std::vector<argument>& a) {
        auto* p = dynamic_cast<plans*>(bestek_.get());
        if (!p || !locals_ || locals_->isreadonly) return argument(false);
        const double action = commandbar::number_argument(a, 0);
        const bool done = p->invoegenkeuringsplan(action == 0 ? 1 : static_cast<int>(action));
        // A table opened again has lost the view's filter: the view puts it back.
        scope(0);
        scm_verversen();
        return argument(done);
    });
    bestek_methods_.bind("invoegenvgplan", [this](const std::vector<argument>& a) {
        auto* p = dynamic_cast<plans*>(bestek_.get());
        if (!p || !locals_ || locals_->isreadonly) return argument(false);
        const double action = commandbar::number_argument(a, 0);
        const bool done = p->invoegenvgplan(action == 0 ? 1 : static_cast<int>(action));
        // A table opened again has lost the view's filter: the view puts it back.
        scope(0);
        scm_verversen();
        return argument(done);
    });
}

// Below the current plan line, or the item's text line, room is made for a new line and
// the number column is opened on it.
void frmbestek::nieuwe_kpregel()
{
    if (!sheet_ || !scm_ || !session().used(name_)) return;
    sheet& sh = *sheet_;
    xbase::table& t = doc();
    const int h = sh.ypixeltorow > 0 ? sh.ypixeltorow : 15;
    std::vector<schermregel>& lines = scm_->regels;
    int line = scm_->regelnummer();
    int top = grid_->cursor.top;
    if (t.get("regelnr").as_number() == 0 && line > 1) {
        --line;
        top -= h;
    }
    if (line < 1 || line >= static_cast<int>(lines.size()) || lines[line].recno <= 0) return;
    t.go(lines[line].recno);
    const long start = t.recno();
    const std::string package = t.get("wpakket").as_string();
    const std::string item = text::left(t.get("indicatief").as_string(), 6);
    for (int n = line; n <= scm_->regelaantal() && n < static_cast<int>(lines.size()); ++n) {
        if (lines[n].recno <= 0) break;
        t.go(lines[n].recno);
        const std::string ind = t.get("indicatief").as_string();
        const bool text_or_plan =
            t.get("regelnr").as_number() != 0 || document::position_code(text::rtrim(ind)) == "KP";
        if (!text_or_plan || text::left(ind, 6) != item || t.get("wpakket").as_string() > package)
            break;
        top += h;
    }
    t.go(start);
    if (top >= grid_->bestekbottom) {
        top = grid_->bestekbottom - 5 * h;
        mypaint();
    }
    grid_->cursor.top = top;
    sh.scrollen(top, grid_->height, -1);
    sh.printex(3, std::string(), sh.kantlijn, top, grid_->width, top + h);
    sh.afdrukkenlijnen(0, 0, 2);
    sh.kolomnr = 3;
    if (sh.kolomnr < static_cast<int>(sh.kolom.size()) && sh.kolom[sh.kolomnr]) {
        sh.kolom[sh.kolomnr]->afdruk.clear();
        sh.kolom[sh.kolomnr]->afdrukx = 1;
    }
    sh.startedit("nieuwkpregel");
}

} // namespace tarnok
