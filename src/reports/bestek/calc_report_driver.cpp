// `maakrapportcalc`, the driver of the calculation reports, and its page-number pass.

#include "document/locals.h"
#include "platform/ui/prompter.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "reports/bestek/calc_report.h"

#include <memory>
#include <string>

namespace tarnok {

namespace {

// The builder of a report code; a code without one draws nothing.
void run_builder(print_job& job, const std::string& code)
{
    if (code == "controlecalc") {
        calc_controle(job);
    } else if (code == "budget") {
        calc_budgetten(job);
    } else if (code == "samenvatting") {
        calc_samenvatting(job);
    } else if (code == "tarievensamenvatting") {
        calc_tarievensamenvatting(job);
    } else if (code == "dekking") {
        calc_dekking(job);
    } else if (code == "tarieven") {
        // Only these two choices are split per business unit; any other value gives one overview
        // without a unit number.
        const std::string& b = job.options.c_tariefuitdraai;
        if (b != "activiteit" && b != "materialen") {
            calc_tarieven(job);
            return;
        }
        // One overview per business unit, each after the page of a unit that printed.
        const locals* l = job.host ? job.host->print_locals() : nullptr;
        const auto units = l ? l->opslagen : job.document_values().opslagen;
        bool printed = false;
        // The unit number passed on is the place in the list counted from 1, blank names included:
        // with the second name blank, the third unit is still number 3.
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (text::rtrim(units[i][0]).empty()) continue;
            if (printed) job.printcontrol.newpage();
            // `printed` tells about the last unit tried only. If unit 2 prints nothing, unit 3
            // gets no further page break here and continues on the page opened for unit 2.
            printed = calc_tarieven(job, int(i) + 1);
        }
    } else if (code == "kostenoverzichtvorad") {
        calc_kostenoverzichtvorad(job);
    } else if (code == "vorda") {
        calc_vorda(job);
    }
}

} // namespace

void calc_report_builders::build(int action, print_job& job, const std::string& memo,
                                 const std::string& title)
{
    if (action == 4) {
        maakrapportcalc(job);
        return;
    }
    (next_ ? *next_ : neutral_).build(action, job, memo, title);
}

// Runs after the builder, since the number of pages is known only when everything has been drawn;
// each number is then laid over its finished page. With 12 pages and first number 5 the last is 12
// + 5 - 1 = 16, so page 1 reads "Bladnr. 5 van 16".
void number_calc_pages(print_job& job)
{
    vsview& s = job.printcontrol;
    rawprint& r = job.raw;
    const settings& o = job.options;
    const int pages = s.totalpages();
    s.enddoc();
    s.fontsize(9);
    const int e = o.eerstepaginanr;
    const std::string last =
        std::to_string(o.islaatstepagnr == 2 ? o.laatstepagnrbestek : pages + e - 1);
    for (int p = 1; p <= pages; ++p) {
        s.startoverlay(p);
        if (o.dubbelzijdig == 1) {
            // On double-sided paper the left and right margins change places on even pages, and
            // they must be set before the position below is worked out from them.
            const bool even = p % 2 == 0;
            s.marginleft((even ? o.margerechts : o.margelinks) * r.twipspercm);
            s.marginright((even ? o.margelinks : o.margerechts) * r.twipspercm);
        }
        const std::string t = "Bladnr. " + std::to_string(p + e - 1) +
                              (o.ispaginanr1van != 0 ? " van " + last : std::string());
        s.currenty(s.margintop() + o.ypagnr);
        // The width of the text is taken off, so its right end stays in place whether the number
        // has one digit or three.
        s.currentx(s.pagewidth() - s.marginleft() - s.marginright() - s.gettextw(t));
        s.text(t);
        r.logo(p);
        s.endoverlay();
    }
    s.duplex(o.dubbelzijdig == 1 ? (o.dubbelhorizontaal == 1 ? 2 : 3) : 1);
}

void maakrapportcalc(print_job& job)
{
    // A true answer ends the report before any setting is changed or page is started.
    if (job.host && job.host->checkdubbeleposten()) return;
    const ui::busy_pointer busy;
    settings& o = job.options;
    job.raw.settings_ = &o;
    // Declared at function level so that the guard outlives the builder and the page numbering; it
    // is made before the filter is cleared.
    std::unique_ptr<xbase::position_guard> keep;
    if (xbase::session* s = job.host ? job.host->document_session() : nullptr;
        s && s->used(job.host->document_alias())) {
        keep = std::make_unique<xbase::position_guard>(
            *s, std::initializer_list<std::string_view>{job.host->document_alias()});
        s->select(job.host->document_alias()).clear_filter();
    }
    vsview& pc = job.printcontrol;
    pc.tabname = "posten";
    pc.settabname();
    pc.orientation(o.landscape == 1 ? 1 : 0);
    pc.startdoc();
    job.raw.settabs();
    const int year = job.document_values().s_versie;
    // The document's year is mapped to one of three layouts: 1998 gives "1995", 2000 gives "2000"
    // and 2015 gives "2005".
    job.raw.jaarversie = year < 2000 ? "1995" : year == 2000 ? "2000" : "2005";
    pc.setcustomfontname(o.fontname);
    run_builder(job, o.afdruk);
    number_calc_pages(job);
}

} // namespace tarnok
