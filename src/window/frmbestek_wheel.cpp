// The wheel of the document window, its resize-end layout and the context menu's copy of
// one deficode's text.

#include "content/deficode_text.h"
#include "grid/kolom.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"
#include "window/editor/editor.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"

#include "app/shell/application.h"
#include "platform/rtf/reader.h"

#include <algorithm>

namespace tarnok {

namespace {

std::string part_of(const xbase::table& t)
{
    return text::alltrim(t.get("bestekdeel").as_string());
}

// The screen lines laid out; those past the end of the document may not be.
int lines_laid_out(const schermmanager& m)
{
    return std::min(m.regelaantal(), static_cast<int>(m.regels.size()) - 1);
}

// The screen line, or an empty one (record 0) past the end of the document.
schermregel line_at(const schermmanager& m, int n)
{
    return n >= 1 && n <= lines_laid_out(m) ? m.regels[std::size_t(n)] : schermregel{};
}

// The last visible line that shows a row.
int last_line_with_row(const schermmanager& m)
{
    for (int i = lines_laid_out(m); i >= 1; --i)
        if (m.regels[std::size_t(i)].recno > 0) return i;
    return 0;
}

// Caret drawing and scroll-bar updates suspended for a wheel step; both resume when it
// ends, however it ends.
class wheel_quiet
{
public:
    wheel_quiet(tekstcursor& c, schermmanager& m) : c_(c), m_(m)
    {
        c_.wiscursor();
        c_.geencursor = true;
        m_.zetgeenscrollbar = true;
    }
    ~wheel_quiet() { end(); }
    void end()
    {
        c_.geencursor = false;
        m_.zetgeenscrollbar = false;
    }

private:
    tekstcursor& c_;
    schermmanager& m_;
};

} // namespace

void frmbestek::MouseWheel(int direction)
{
    if (!sheet_ || !scm_ || !locals_ || !session().used(name_) || direction == 0) return;
    sheet& g = *sheet_;
    schermmanager& m = *scm_;
    tekstcursor& caret = grid_->cursor;
    if (g.invoerkolomnr > 0 && g.invoerkolomnr < static_cast<int>(g.kolom.size()) &&
        g.kolom[std::size_t(g.invoerkolomnr)]) {
        const kolom& input = *g.kolom[std::size_t(g.invoerkolomnr)];
        if (input.nieuw) return;
        // A changed figure is stored as Enter stores it, and the view stays. The input
        // column here is the caret's column whether or not a cell is open, so a figure
        // column alone does not stop the wheel.
        if (!input.istekst && input.gewijzigd) {
            KeyPress(13, 0);
            return;
        }
    }
    const int at = m.regelnummer();
    if (at < 1 || at > m.regelaantal()) return;
    const schermregel kept = line_at(m, at);
    xbase::table& t = doc();
    const std::string part = part_of(t);
    const bool down = direction < 0;
    if (down && kept.recno == 0) return;

    wheel_quiet quiet(caret, m);
    if (down) {
        const int last = last_line_with_row(m);
        if (last < 1) return;
        m.set_regelnummer(last);
        const schermregel before = line_at(m, last);
        for (int i = 0; i < 5; ++i)
            m.cursoromlaag();
        const int now_last = last_line_with_row(m);
        const schermregel after = line_at(m, now_last);
        if (after.recno == before.recno && after.regelnr == before.regelnr) {
            // The end of the document: the caret steps down one line instead.
            m.set_regelnummer(at);
            quiet.end();
            m.cursoromlaag();
            return;
        }
    } else {
        if (line_at(m, 1).recno < 1) return;
        t.go(line_at(m, 1).recno);
        t.skip(-1);
        if (t.bof() || part_of(t) < "05") {
            m.set_regelnummer(at);
            quiet.end();
            m.cursoromhoog();
            return;
        }
        m.set_regelnummer(1);
        for (int i = 0; i < 5; ++i)
            m.cursoromhoog();
    }
    m.zetgeenscrollbar = false;
    if (part_of(doc()) != part) g.bestekdeel = "xx";
    int line = 0;
    for (int i = 1; i <= lines_laid_out(m) && !line; ++i)
        if (line_at(m, i).recno == kept.recno && line_at(m, i).regelnr == kept.regelnr) line = i;
    if (!line) line = down ? 1 : last_line_with_row(m);
    quiet.end();
    if (line > 0) m.set_regelnummer(line);
    caret.zetcursor();
    g.invoerkolomnr = g.kolomnr;
}

int frmbestek::onresize()
{
    return sheet_ ? formresize() : 0;
}

void frmbestek::copydeficode()
{
    if (!locals_ || !session().used(name_)) return;
    xbase::table& t = doc();
    std::string text;
    {
        xbase::position_guard keep(t);
        text = deficode_text(t, t.get("indicatief").as_string(), t.get("defi_inh").as_string(),
                             [](const std::string& rtf) { return rtf::rtf2tekst(rtf); });
    }
    editor::setclipboardempty();
    ui::clipboard::set_text(text);
    editor::setclipboard(text, false);
    editor::setclipboard(text, true);
    app_.cliptext = text;
    grid_->global.cliptext = text;
    grid_->cursor.zetcursor();
}

} // namespace tarnok
