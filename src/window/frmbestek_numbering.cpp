// The numbering of the document window: its operations on the window's document table,
// with the window's editor guard, caret, catalogue and repaint.

#include "app/procedures/paths.h"
#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "grid/kolom.h"
#include "grid/scrollbar.h"
#include "grid/sheet.h"
#include "window/forms/frmhernummeren.h"
#include "window/forms/frmomnummervraag.h"
#include "window/forms/frmpostnummer.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"
#include "window/numbering/numbering.h"
#include "window/numbering/renumbering_list.h"

namespace tarnok {

// Gathers what the numbering operations need. Each operation below builds a fresh context, because
// cursor_top and adding are values taken at this moment and would be stale in a kept one. The
// callbacks hold this, so a context must not outlive the window.
numbering_context frmbestek::numbering()
{
    numbering_context c{doc(), window_locals(), grid_->getundo(), grid_->getcalc()};
    c.editor_open = [this] { return testforeditobject(); };
    c.ispostnummervragen = app_.global && app_.global->ispostnummervragen;
    c.frmpostnummer = [this](const std::string& proposal, int width) {
        frmpostnummer form(doc(), window_locals(), proposal, width, "23",
                           grid_->getadmi().bestekswijziging, this);
        return form.vraag();
    };
    // An index of 0 or less, one past the end or an empty slot leaves adding at the context's own
    // default.
    if (sheet_ && sheet_->invoerkolomnr > 0 &&
        std::size_t(sheet_->invoerkolomnr) < sheet_->kolom.size())
        if (const kolom* k = sheet_->kolom[std::size_t(sheet_->invoerkolomnr)])
            c.adding = k->nieuw;
    c.cursor_top = grid_->cursor.top;
    c.cat = session().find("cat");
    c.createguid = [] { return createguid(); };
    c.mypaint = [this] { mypaint(); };
    return c;
}

std::string frmbestek::getnewpostnr(bool follow_on)
{
    numbering_context c = numbering();
    return tarnok::getnewpostnr(c, follow_on);
}

// count has no effect; only start and step reach the numbering.
bool frmbestek::insertpost(const std::string& start, int step, int /*count*/)
{
    numbering_context c = numbering();
    return tarnok::insertpost(c, start, step);
}

// row has no effect: grid_face::omnummer passes it along and it stops here.
int frmbestek::omnummer(bool no_paint, int /*row*/, const std::string& old_number,
                        const std::string& new_number, const std::string& nota_key, bool new_item)
{
    numbering_context c = numbering();
    return tarnok::omnummer(c, no_paint, old_number, new_number, nota_key, new_item);
}

std::string frmbestek::getnewbepalingnr()
{
    numbering_context c = numbering();
    return tarnok::getnewbepalingnr(c);
}

bool frmbestek::insertbepaling(const std::string& start, int step)
{
    numbering_context c = numbering();
    return tarnok::insertbepaling(c, start, step);
}

std::string frmbestek::getnewtussenbepalingnr(const std::string& pasted_key)
{
    numbering_context c = numbering();
    return tarnok::getnewtussenbepalingnr(c, pasted_key);
}

bool frmbestek::insertlid(const std::string& start, int step)
{
    numbering_context c = numbering();
    return tarnok::insertlid(c, start, step);
}

void frmbestek::frmhernummeren()
{
    if (!locals_ || !session().used(name_) || testforeditobject()) return;
    // A non-empty text is the reason not to renumber; it is shown and no list is built.
    if (const std::string refusal = renumbering_list::refusal(*locals_); !refusal.empty()) {
        xakkoord(refusal, "Hernummeren", 64);
        return;
    }
    renumbering_list list(doc(), *locals_);
    // The callback refers to list, which stays alive because exec returns before this method ends.
    tarnok::frmhernummeren form(
        list,
        [this, &list] {
            // Built when the list is applied, not when the form opens, so it holds the state of
            // that moment.
            numbering_context c = numbering();
            // False leaves the document unmarked and the scroll bar and search pane as they were.
            // After success the search pane is refreshed only with bestektree set.
            if (!list.apply(c)) return false;
            set_ischanged(true);
            if (vbar_) vbar_->zetpositie();
            if (locals_->bestektree) grid_->zoeken_bijwerken(0, {});
            return true;
        },
        this);
    form.exec();
}

int frmbestek::grid_face::omnummer(bool no_repaint, int row, const std::string& old_number,
                                   const std::string& new_number, const std::string& nota_key,
                                   bool new_item)
{
    return w_.omnummer(no_repaint, row, old_number, new_number, nota_key, new_item);
}

int frmbestek::grid_face::omnummervraag(const std::string& question)
{
    // The second argument is left empty here, whereas content_face passes nieuwepost.
    frmomnummervraag form(question, {}, &w_);
    return form.vraag();
}

} // namespace tarnok
