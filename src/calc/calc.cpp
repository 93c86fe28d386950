/*
 * Sets up the calculation engine: copies the program's settings into its own struct, binds it to
 * session, document and window, and gives it default access to the date, document table and
 * administration.
 */
#include "calc/calc.h"

#include "app/settings/rawglobals.h"
#include "document/admi.h"
#include "platform/xbase/session.h"

#include <chrono>

namespace tarnok {

int calc_window::today_yyyymmdd() const
{
    // The day is counted in UTC, not local time; 1 October 2012 gives 2012 * 10000 + 10 * 100 + 1
    // = 20121001.
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day d{today};
    return static_cast<int>(d.year()) * 10000 + static_cast<int>(unsigned(d.month())) * 100 +
           static_cast<int>(unsigned(d.day()));
}

calc_settings calc_settings_of(const rawglobals* g, const std::filesystem::path& data_folder)
{
    calc_settings c;
    c.data_folder = data_folder;
    // Without globals the struct's own defaults stand, but the data folder is already filled in.
    if (!g) return c;
    c.levprijzen = g->levprijzen;
    c.extelementnr = g->extelementnr;
    c.issap = g->issap;
    c.ishoeveelhedenonderbouwing3cijfers = g->ishoeveelhedenonderbouwing3cijfers;
    c.isvolgpostaanpassen = g->isvolgpostaanpassen;
    c.decimalenproductie = g->decimalenproductie;
    c.tariefovernemenmetopslag = g->tariefovernemenmetopslag;
    c.iscopytariefaspost = g->iscopytariefaspost;
    c.kopierenmetopslag = g->kopierenmetopslag;
    c.stamgegevenswijzigen = g->stamgegevenswijzigen;
    c.tariefsort = g->tariefsort;
    c.defaultcode_aanw = g->defaultcode_aanw;
    c.regelsoort = g->regelsoort;
    return c;
}

// Session, locals, master data and a given window are held by reference or pointer, so they must
// outlive the engine. A null window is replaced by the do-nothing member, so `window_` is never
// null.
calc::calc(xbase::session& s, std::string alias, locals& l, master_data& data,
           calc_settings settings, calc_window* window)
    : s_(s), alias_(std::move(alias)), l_(l), data_(data), settings_(std::move(settings)),
      window_(window ? window : &no_window_)
{
}

xbase::table& calc::document() const
{
    return s_.get(alias_);
}

void calc::recalcbudget()
{
    if (admi* a = window_->administration()) a->recalcbudget();
}

} // namespace tarnok
