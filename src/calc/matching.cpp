// Matching the document's items with reference documents and work packages: the command
// that opens the dialog over the window.
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "platform/xbase/session.h"

namespace tarnok {

using namespace calc_rows;

void calc::matchen()
{
    xbase::table& t = s_.select(alias_);
    if (t.eof() || part(t) != "23") {
        t.set_order("zp1");
        if (t.seek(xbase::value("23"))) {
            t.skip(3);
            if (t.eof()) t.go_bottom();
        }
        window_->zetpositie();
        window_->repaint();
    }
    window_->match_dialog();
    window_->repaint();
}

} // namespace tarnok
