// Fixing a budget: every build-up line's price frozen into the document's tariff list, so
// that the estimate no longer follows the master data; and releasing it again.
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/locals.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

namespace tarnok {

using namespace calc_rows;

namespace {

const char* const fix_question = "Wilt u de begroting fixeren?\r\rDe begroting kan daarna niet "
                                 "meer worden gewijzigd\rtotdat het fixeren weer wordt opgeheven.";
const char* const release_question =
    "Wilt u deze begroting niet langer fixeren?\r\rDe begroting kan weer worden gewijzigd\r"
    "nadat het fixeren is opgeheven.";

// Restores a flag of the engine on every way out.
struct flag_scope
{
    bool& flag;
    bool was;
    flag_scope(bool& f, bool value) : flag(f), was(f) { flag = value; }
    ~flag_scope() { flag = was; }
};

} // namespace

bool calc::fixeren()
{
    const bool fixing = l_.s_tari_aut;
    if (!window_->ask_yes_no(fixing ? fix_question : release_question, "Fixeren")) return false;
    window_->set_busy(true);
    struct busy_off
    {
        calc_window* w;
        ~busy_off() { w->set_busy(false); }
    } off{window_};
    if (fixing) freeze_prices();
    l_.s_tari_aut = !l_.s_tari_aut;
    window_->fixing_changed();
    window_->repaint();
    return true;
}

void calc::freeze_prices()
{
    xbase::position_guard keep(s_, {alias_});
    xbase::table& t = s_.select(alias_);
    // Hidden lines are frozen too.
    t.clear_filter();
    std::vector<long> lines;
    for (t.go_top(); !t.eof(); t.skip(1))
        if (part(t) == "23" && position(t) == "CC" && !is_package_head(t))
            lines.push_back(t.recno());
    {
        flag_scope plain(geentoeslagen, true);
        // Each stored price would recompute the tariff-range surcharges over the whole
        // document; once afterwards gives the same figures.
        flag_scope deferred(geenrecalcopslagelementen, true);
        const element_memo_scope master_prices(*this);
        for (const long recno : lines) {
            s_.select(alias_);
            t.go(recno);
            settariefbedrag(t, gettariefbedrag(), false);
        }
    }
    s_.select(alias_);
    recalcopslagelemententarief("");
}

} // namespace tarnok
