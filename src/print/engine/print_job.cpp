/*
 * Builds one print job and ties its parts together: the constructor links the three text renderers
 * and the page-layout object to the job's one surface and gives that surface its start state. The
 * parts reach one another through the job from then on.
 */
#include "print/engine/print_job.h"

#include <chrono>

namespace tarnok {

int print_host::today_yyyymmdd() const
{
    const auto today = std::chrono::year_month_day(
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    // Packs the date into one number that sorts by day: 7 March 2024 gives 20240000 + 300 + 7 =
    // 20240307.
    return int(today.year()) * 10000 + int(unsigned(today.month())) * 100 +
           int(unsigned(today.day()));
}

print_job::print_job(settings& options, const print_host* host, report_cells& cells,
                     print_rows& rawtemp, double twipspercm)
    : options(options), host(host), rawreport(cells), rawtemp(rawtemp), printcontrol(this),
      raw(*this), rtfprint(*this), rtfprint2(*this), rtfkop(*this)
{
    for (tarnok::rtfprint* r : {&rtfprint, &rtfprint2, &rtfkop})
        r->viewpro = &printcontrol;
    // The surface's start state.
    printcontrol.fontname("Arial");
    printcontrol.fontsize(9);
    printcontrol.fontbold(false);
    printcontrol.fontitalic(false);
    printcontrol.fontunderline(false);
    printcontrol.fillcolor(0xFFFFFF);
    printcontrol.penstyle(0);
    printcontrol.duplex(1);
    printcontrol.orientation(0);
    printcontrol.vsprint.brush_style = 1;

    // The first pointer leads into this very object, the second to the caller's options, which
    // must outlive the job.
    raw.printcontrol = &printcontrol;
    raw.settings_ = &options;
    raw.inschrijfstaat = false;
    raw.twipspercm = twipspercm;
}

void print_job::zetpaginanummer()
{
    const int page = printcontrol.currentpage(), count = printcontrol.totalpages();
    toolbarpagina = std::to_string(page) + "/" + std::to_string(count);
    statusbar = "Pagina " + std::to_string(page) + " van " + std::to_string(count);
}

} // namespace tarnok
