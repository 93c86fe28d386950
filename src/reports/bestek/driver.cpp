// `maakrapport`, the driver of the bestek family, and its page-number pass.

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "document/locals.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "reports/bestek/bestek_builder_p.h"

#include <cstdlib>
#include <memory>

namespace tarnok {

namespace {

// Searching backwards from position 0 can match only at the start, so the rest of s is not
// scanned.
bool begins(const std::string& s, std::string_view start)
{
    return s.rfind(start, 0) == 0;
}

// The calculation lines without a discipline, shown before an ERP estimate prints.
void discipline_log(print_job& job)
{
    // Works on a fresh copy of the document, so it can run before printing starts. Without a
    // sapdisp column every line would count as blank, hence the early return.
    const document_copy doc = read_document(job);
    if (!doc.has_sapdisp || !job.host) return;
    std::string log = "Tarieven zonder discipline\r\n\r\n";
    bool any = false;
    for (const bestek_copy_row& r : doc.rows) {
        const print_row& p = r.p;
        if (position(p) != "CC" || p.aard_regel == "W" || !text::alltrim(r.sapdisp).empty())
            continue;
        // The cut to 50 comes before the line breaks go, so a text with breaks in its first 50
        // characters comes out shorter. Removing them keeps each entry on one line of the log.
        std::string line = text::left(p.tekst, 50);
        std::erase(line, '\r');
        std::erase(line, '\n');
        log +=
            item_number(p) + " - " + text::rtrim(p.hoofdcode) + " " + text::rtrim(line) + "\r\n";
        any = true;
    }
    // The heading alone is not shown: a document with no such lines opens no window.
    if (any) job.host->memo_window(log, "Calculatie afdrukken", true);
}

void orientation(print_job& job)
{
    job.printcontrol.orientation(job.options.landscape == 1 ? 1 : 0);
}

// The estimate per business unit: the free part before, each unit, the free part after.
void per_business_unit(print_job& job, page_totals& totals, bestek_window_state& window)
{
    locals* l = job.host ? job.host->print_locals() : nullptr;
    // What each call returns goes to the next as llnewpage.
    bool printed = bstk_bestek(job, totals, window, false, "vrijvoor");
    // Marks the last page of the free part before the units; number_pages leaves the caption blank
    // up to here.
    totals.lntotaal0 = totals.lntotaal3;
    if (l)
        for (auto& unit : l->opslagen) {
            // Units without a code are skipped here and again in unit_of_page, so an old value in
            // their unit[6] does no harm.
            const std::string code = text::rtrim(unit[0]);
            if (code.empty()) continue;
            printed = bstk_bestek(job, totals, window, printed, code);
            // Stores the unit's last page in the host's own locals, for unit_of_page to read once
            // all pages exist. A unit that printed nothing gets an empty string.
            unit[6] = printed ? text::padl(std::to_string(totals.lntotaal3), 10) : std::string();
        }
    bstk_bestek(job, totals, window, printed, "vrijna");
    job.exceluitvoer = false;
}

// The caption of a page of the estimate per business unit: the first unit whose last page
// lies at or after it.
const std::array<std::string, 14>* unit_of_page(const print_job& job, int page)
{
    locals* l = job.host ? job.host->print_locals() : nullptr;
    if (!l) return nullptr;
    // With units ending on pages 5 and 9, page 6 passes over the first and gets the second. An
    // empty unit[6] reads as 0 and never matches, as pages count from 1. Pages after the last unit
    // find none and get no caption.
    for (const auto& unit : l->opslagen)
        if (!text::rtrim(unit[0]).empty() && std::atof(unit[6].c_str()) >= page) return &unit;
    return nullptr;
}

// The tender documents, the materials list, the error report and the inspection plans.
bool tender_and_plan_report(print_job& job, page_totals& totals)
{
    const std::string& code = job.options.afdruk;
    if (begins(code, "inschrijfstaat")) {
        bstk_inschrijfdocumenten(job, totals);
        return true;
    }
    if (begins(code, "bouwstoffen") || begins(code, "foutrapport")) {
        (begins(code, "bouwstoffen") ? bstk_bouwstoffen : bstk_foutrapport)(job, totals);
        return true;
    }
    if (begins(code, "keuringsplan")) {
        // One state serves both calls: the plan is printed first, and kp_documenten then receives
        // what that call left in it.
        plan_state state;
        (code == "keuringsplanbestek" ? kp_keuringsplanbestek : kp_keuringsplan)(job, totals,
                                                                                 state);
        kp_documenten(job, totals, state);
        return true;
    }
    return false;
}

} // namespace

// Makes a new builder for each call; what must carry over between calls travels in totals and
// window.
bool bstk_bestek(print_job& job, page_totals& totals, bestek_window_state& window, bool llnewpage,
                 const std::string& lcselectie)
{
    bestek_builder builder(job, totals, window, llnewpage, lcselectie);
    return builder.run();
}

// Draws page numbers, logos and captions over the finished pages. lntotaal1, lntotaal2 and
// lntotaal3 are the last pages of three consecutive parts, with 0 for a part that was not printed
// before them.
void number_pages(print_job& job, const page_totals& t, const bestek_window_state& window)
{
    vsview& s = job.printcontrol;
    rawprint& r = job.raw;
    const settings& o = job.options;
    // Closing the document first fixes the page count; the overlays are then drawn on the existing
    // pages.
    s.enddoc();
    s.fontsize(9);
    const std::string B = r.gettekst("Bladnr.", "tekstBladnr", o.taal) + " ";
    const std::string V = " " + r.gettekst("van", "tekstBladnrVan", o.taal) + " ";
    const int e = o.eerstepaginanr;
    const bool typed = o.islaatstepagnr == 2;
    const bool vorad = o.afdruk == "calculatievorad";
    const std::filesystem::path folder = files::program_folder();
    const std::string logo_a = (folder / "rawlogoA.bmp").string();
    const std::string logo_b = (folder / "rawlogoB.bmp").string();
    int n = 0;
    for (int p = 1; p <= s.totalpages(); ++p) {
        const int before = p - 1;
        // The count restarts on the page after a part's last page. With parts ending on 4 and 6,
        // pages 1 to 6 get n = 1, 2, 3, 4, 1, 2.
        n = p == 1 || (before != 0 &&
                       (before == t.lntotaal1 || before == t.lntotaal2 || before == t.lntotaal3))
                ? 1
                : n + 1;
        s.startoverlay(p);
        const bool even = o.dubbelzijdig == 1 && p % 2 == 0;
        // Even pages swap the left and right margin, so the binding edge keeps the same margin on
        // both sides of a sheet. This comes before width is taken, which depends on the margins.
        if (o.dubbelzijdig == 1) {
            s.marginleft((even ? o.margerechts : o.margelinks) * r.twipspercm);
            s.marginright((even ? o.margelinks : o.margerechts) * r.twipspercm);
        }
        std::string number, last;
        // The first printed part counts on from eerstepaginanr: with 3 there and lntotaal1 = 4,
        // page 1 shows 3 and the last number is 4 + 3 - 1 = 6. Later parts start at 1 and use
        // their own length as last number. A typed last number takes the place of the computed one
        // in the branches that test for it. Pages beyond lntotaal3 keep number empty and get none.
        if (p <= t.lntotaal1) {
            number = std::to_string(n + e - 1);
            last = std::to_string(typed ? o.laatstepagnrbestek : t.lntotaal1 + e - 1);
        } else if (p <= t.lntotaal2 && t.lntotaal1 == 0) {
            number = std::to_string(n + e - 1);
            last = std::to_string(typed ? o.laatstepagnrbestek : t.lntotaal2 + e - 1);
        } else if (p <= t.lntotaal2) {
            number = std::to_string(n);
            last = std::to_string(typed ? o.laatstepagnrinschr : t.lntotaal2 - t.lntotaal1);
        } else if (p <= t.lntotaal3 && t.lntotaal1 == 0 && t.lntotaal2 == 0) {
            number = std::to_string(n + e - 1);
            last = std::to_string(typed ? o.laatstepagnrbestek : t.lntotaal3 + e - 1);
        } else if (p <= t.lntotaal3) {
            number = std::to_string(n);
            last = std::to_string(t.lntotaal3 - t.lntotaal2);
        }
        const double width = s.pagewidth() - s.marginright() - s.marginleft();
        if (!number.empty()) {
            const std::string T = B + number + (o.ispaginanr1van != 0 ? V + last : std::string());
            s.currenty(s.margintop() + o.ypagnr);
            // Left on even pages, right on odd ones. The text is measured in the current font, so
            // the size must be back at 9 by now.
            s.currentx(even ? r.calcx(r.tabs23(1)) : width - s.gettextw(T));
            s.text(T);
        }
        r.logo(p);
        if (p == r.rawlogopagina) {
            const double ha = s.pictureheight(logo_a), hb = s.pictureheight(logo_b);
            // Leaves room for twice the height of both pictures together; the second is drawn ha
            // lower, directly under the first.
            const double y =
                s.pageheight() - s.marginbottom() - s.margintop() - 2 * (ha + hb) - r.calcx(1);
            s.drawpicture(logo_a, r.calcx(r.tabs10(1)), y);
            s.drawpicture(logo_b, r.calcx(r.tabs10(1)), y + ha);
        }
        if (vorad)
            if (const auto* unit = unit_of_page(job, p)) {
                // unit_of_page also returns the first unit for the pages of the free part before
                // it, so those are blanked here.
                const std::string caption =
                    p <= t.lntotaal0 ? std::string() : "Calculatie " + text::rtrim((*unit)[1]);
                s.fontsize(11);
                s.fontbold(true);
                s.currenty(0);
                // On the side opposite the page number. The font is set before this line because
                // gettextw has to measure the larger bold text.
                s.currentx(even ? width - s.gettextw(caption) : r.calcx(r.tabs23(1)));
                if (!caption.empty()) s.text(caption);
                s.fontbold(false);
                s.fontsize(9);
            }
        s.endoverlay();
    }
    // Moved only after numbering, since the totals and unit ends refer to the pages in the order
    // they were printed.
    if (window.inhoudeerste != 0) s.movepages(window.inhoudeerste, window.inhoudlaatste);
    s.duplex(o.dubbelzijdig == 1 ? (o.dubbelhorizontaal == 1 ? 2 : 3) : 1);
}

// Runs one report from its code: log if needed, orientation, start of the document, contents, then
// numbering. Orientation is set before startdoc so that the first page already has it.
void maakrapport(print_job& job, bestek_window_state& window)
{
    settings& o = job.options;
    job.raw.settings_ = &o;
    // A pointer, because the guard is made only when the document table is open; it lives through
    // the whole run.
    std::unique_ptr<xbase::position_guard> keep;
    if (xbase::session* s = job.host ? job.host->document_session() : nullptr;
        s && s->used(job.host->document_alias()))
        keep = std::make_unique<xbase::position_guard>(
            *s, std::initializer_list<std::string_view>{job.host->document_alias()});
    const int printrawlogo = o.printrawlogo;
    job.printcontrol.tabname = "posten";
    page_totals totals;
    const std::string code = o.afdruk;
    // Compared in full, so "calculatievorad" does not end up here but in the prefix test below.
    if (code == "bestek" || code == "calculatie") {
        if (code == "calculatie" && job.document_values().issap) discipline_log(job);
        orientation(job);
        job.printcontrol.startdoc();
        bstk_bestek(job, totals, window, false, {});
    } else if (begins(code, "calculatievorad")) {
        discipline_log(job);
        orientation(job);
        job.printcontrol.startdoc();
        // Fills the unit ends and lntotaal0 that number_pages needs for its captions.
        per_business_unit(job, totals, window);
    } else if (!tender_and_plan_report(job, totals)) {
        // An unknown code: one empty page, and the run cleaned up as any other.
        orientation(job);
        job.printcontrol.startdoc();
    }
    // Reached from every branch, so each of them must have a started document by now for enddoc to
    // close.
    number_pages(job, totals, window);
    progress(1, 1);
    zetmessage();
    // The print rows are emptied only after the numbering, and marked as not open for the next
    // run.
    job.rawtemp.rows.clear();
    job.rawtemp.current = 0;
    job.rawtemp.open = false;
    keep.reset();
    // Puts back the value saved at the start, so a change made during the run does not carry over
    // to the next.
    o.printrawlogo = printrawlogo;
}

} // namespace tarnok
