// Adjusting a whole estimate at once: the unit prices after the rounding step changed, and
// the calculation set of every build-up line and of the tariff list.
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

namespace tarnok {

using namespace calc_rows;
using xbase::table;

bool calc::frmafronding()
{
    switch (window_->rounding_dialog()) {
    case 1:
        eenheidsprijzenafronden();
        return true;
    case 2:
        // The upper bound leaves out the items from 9 on, as `eenheidsprijzenafronden` does.
        inschrijfprijzenrefresh("000000", "8999999", false, {}, false);
        return true;
    default:
        return false;
    }
}

double calc::step_rounded(double unit_price) const
{
    const double step = rounding_step();
    // With step 0.05, 12.31 is 246.2 steps and gives 12.30; rounding up adds 0.49999999, so 246.7
    // becomes 247 and gives 12.35. An exact multiple stays, as the addition is just under a half.
    // The step must not be 0.
    const double up = l_.calc_afrondingboven ? 0.49999999 : 0;
    return text::round(text::round(unit_price / step + up, 0) * step, price_decimals());
}

void calc::eenheidsprijzenafronden()
{
    {
        table& t = s_.select(alias_);
        xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip(1)) {
            if (!is_head_row(t)) continue;
            const std::string item = item_of(t);
            if (item.size() < 6 || item[0] >= '9') continue;
            const double q = numeric(t, "hoeveelhd");
            // Without a quantity there is no unit price to derive, and the next line divides by
            // it.
            if (q == 0) continue;
            const double p = step_rounded(numeric(t, "calcbedrag") / q);
            t.set("prijs", p);
            // The amount follows the rounded price: 10.00 for a quantity of 3 gives 3.35 at step
            // 0.05, so 10.05.
            t.set("calcbedrag", text::round(q * p, 2));
        }
    }
    recalcall();
}

void calc::aanpassencalcset(double set)
{
    {
        table& t = s_.select(alias_);
        xbase::position_guard keep(t);
        t.clear_filter();
        // Package heads are taken in as well, since the code alone is tested.
        for (t.go_top(); !t.eof(); t.skip(1))
            if (part(t) == "80" || text::rtrim(t.get("indicatief").as_string()).ends_with("CC"))
                t.set("calcset", set);
    }
    window_->repaint();
}

} // namespace tarnok
