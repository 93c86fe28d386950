/*
 * Draws the head of a page for the different kinds of printout, and the foot that goes with it.
 * Both kopregels overloads end in draw_header, which reserves the logo's room, looks up the
 * document's header text and runs one layout chosen by o.afdruk. A header_state carries the
 * measures and the lowest y reached, so that a layout can place its next line under the last one
 * and tell where it ended. Below that point draw_header sets the rule, calls footer and leaves the
 * cursor for the body.
 */
#include "app/procedures/weeks.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "print/engine/document_rows_p.h"
#include "print/engine/print_job.h"
#include "print/engine/rawprint.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace tarnok {

namespace {

bool begins(const std::string& s, std::string_view start)
{
    return s.rfind(start, 0) == 0;
}

bool one_of(const std::string& s, std::initializer_list<std::string_view> kinds)
{
    return std::find(kinds.begin(), kinds.end(), s) != kinds.end();
}

// The header-text key of a part of the page.
std::string header_key(const std::string& part, bool tender_started)
{
    static const std::pair<std::string_view, std::string_view> keys[] = {
        {"05", "2011"}, {"10", "2021"}, {"11", "2026"}, {"21", "2031"}, {"22", "2041"},
        {"30", "2061"}, {"32", "2087"}, {"38", "2093"}, {"39", "2081"}, {"40", "2071"},
        {"42", "2101"}, {"44", "2111"}, {"46", "2121"}, {"60", "2131"}};
    // Part 23 is the one part with two keys; header_text also tries 2051 when 2081 has no row. A
    // part that is not listed gets 2001, the key that header_text falls back on as well.
    if (part == "23") return tender_started ? "2081" : "2051";
    for (const auto& [p, key] : keys)
        if (p == part) return std::string(key);
    return "2001";
}

std::string number_text(int n)
{
    return std::to_string(n);
}

// Everything one header call shares between its steps.
struct header_state
{
    // draw_header fills the first members by position, so a member added or moved here means
    // changing that call too.
    vsview& s;
    const settings& o;
    const report_context& c;
    std::string part, kind, date, header;
    // Measured by draw_header before the first text is placed: top margin, logo room, height of a
    // 9-point line, left x of the texts and printable width. Some layouts move L to the right
    // before they draw the header text.
    double top = 0, S = 0, th = 0, L = 0, width = 0;
    bool even = false;
    double Y = 0; // the lowest y a text of the family reached

    // Y keeps the top of the lowest text, not its bottom, so a caller adds line height to get
    // clear of it. It only grows, so texts may be drawn in any order.
    void at(double x, double y, const std::string& text)
    {
        s.currentx(x);
        s.currenty(y);
        s.text(text);
        Y = std::max(Y, y);
    }
    // The text is measured in the font set at this moment, so the font has to be chosen before the
    // call.
    void right(double y, const std::string& text, double inset = 0)
    {
        at(width - s.gettextw(text) - inset, y, text);
    }
    // Odd pages at L, even pages right-aligned.
    void sided(double y, const std::string& text)
    {
        if (even)
            right(y, text);
        else
            at(L, y, text);
    }
    void font(double points, bool bold)
    {
        s.fontsize(points);
        s.fontbold(bold);
    }
    // Leaves the font at 9 points plain, whatever it was before. What has to be measured in the
    // title's size must be measured before this call.
    void title(double y, const std::string& text, bool by_side = false)
    {
        font(11, true);
        by_side ? sided(y, text) : at(L, y, text);
        font(9, false);
    }
    void subheading(double y, const std::string& text)
    {
        font(10, true);
        at(L, y, text);
        font(9, false);
    }
    // The date of families A, D, E, F and H.
    void date_by_side(double inset = 0)
    {
        // Takes the side that a title drawn with by_side leaves free: left on even pages, right on
        // odd ones.
        if (o.isdatumafdrukken != 1) return;
        if (even)
            at(L, top + S + th, date);
        else
            right(top + S + th, date, inset);
    }
};

} // namespace

void rawprint::kopregels()
{
    // Without an open table or a current row the part is empty, which leads to the general key
    // 2001.
    draw_header(job_.rawtemp.open && job_.rawtemp.row() ? job_.rawtemp.row()->bestekdeel
                                                        : std::string(),
                false);
}

void rawprint::kopregels(const std::string& part)
{
    draw_header(part, true);
}

std::string rawprint::header_text(const std::string& part) const
{
    xbase::session* session = job_.host ? job_.host->document_session() : nullptr;
    const std::string alias = job_.host ? job_.host->document_alias() : std::string();
    // Without a host, a session or an open document table the text is empty; a layout that calls
    // header_block still keeps one line for it.
    if (!session || alias.empty() || !session->used(alias)) return {};
    const bool admi = fold_mode == "ADMI";
    const std::string header_part = admi ? "03" : "00";
    const std::string key = admi ? "2001" : header_key(part, inschrijfstaat);
    // The guard is taken before the select, the clearing of the filter and the seeks, since these
    // disturb the state in which the table was left.
    xbase::position_guard guard(*session, {alias});
    xbase::table& t = session->select(alias);
    t.clear_filter();
    auto found = [&](const std::string& p, const std::string& k) {
        return seek_document_row(t, p + k);
    };
    // The first hit ends the chain and leaves the table on the row whose text is returned. For
    // part 23 with key 2081 the order is 2081, 2051, 2001. Under ADMI it is 2001 in header part 03
    // and then 2001 in 00.
    const bool hit = found(header_part, key) ||
                     (part == "23" && key == "2081" && found(header_part, "2051")) ||
                     found(header_part, "2001") || (admi && found("00", "2001"));
    return hit ? t.get("tekstrtf").as_string() : std::string();
}

void rawprint::draw_header(const std::string& part, bool given)
{
    vsview& s = *printcontrol;
    settings& o = *settings_;
    const std::string& kind = o.afdruk;
    if (begins(kind, "nacalculatie") && o.nc_leverancierselectie == 1 &&
        !o.nc_leverancier.empty()) {
        job_.regelprinters->kopnacalculatiepelgrun();
        return;
    }
    // Only a part 60 passed in by a caller suppresses the header; the same part read from the row
    // does not. Both early returns come before a font or margin is touched here.
    if (given && part == "60") return;
    // Read before logo_room runs, because a text logo may change the size.
    const double size = s.fontsize();
    s.fontbold(false);
    s.fontunderline(false);
    s.fontitalic(false);
    // Stays set while the header and the footer are drawn and is cleared at the end. A return
    // added in between would leave it set for the body.
    report2xmlpersistenttype = "heading";

    header_state h{s, o, job_.context, part, kind, {}, {}};
    // On even pages of a double-sided print the two margins change places. The printable width is
    // taken only after this.
    h.even = o.dubbelzijdig == 1 && s.currentpage() % 2 == 0;
    if (o.dubbelzijdig == 1) {
        s.marginleft(calcx(h.even ? o.margerechts : o.margelinks));
        s.marginright(calcx(h.even ? o.margelinks : o.margerechts));
    }
    h.top = s.margintop();
    // This call also draws a text logo, while a bitmap is only measured.
    h.S = logo_room();
    // Kinds that begin with "basis" have no header text, so the table is not searched for them.
    if (!begins(kind, "basis")) h.header = header_text(part);

    // Set again because a text logo may have left its own font; th is right only when measured
    // after this.
    s.fontname(o.fontname);
    h.font(9, false);
    h.th = s.textheight();
    h.L = calcx(tabs10(1));
    h.width = printable_width();
    h.Y = h.top + h.S;
    h.date = o.printdatum.empty() ? std::string() : o.printdatum.dmy() + o.printtijd;

    // The document's header text, line under line one th apart from y0; an empty text
    // still takes its line.
    auto header_block = [&](double y0) {
        // rtfkop is separate from the rtfprint that holds the item text, so a header drawn in the
        // middle of an item leaves that item's lines alone.
        rtfprint& r = job_.rtfkop;
        r.zetrtf(h.header, "kop", "", 0);
        const int lines = std::max(1, r.aantalregels());
        for (int n = 0; n < lines; ++n) {
            const double y = y0 + n * h.th;
            s.currenty(y);
            if (n < r.aantalregels()) r.afdrukken(n, h.L + s.marginleft());
            h.Y = std::max(h.Y, y);
        }
    };
    // Most titles start 50 units above the end of the logo's room, while the lines below them
    // count from top + S itself.
    const double title_y = h.top + h.S - 50;
    // Each branch has to set this to the y where its own text ends; the rule and the body follow
    // one th lower.
    double end = 0;
    const report_context& c = job_.context;
    const std::string n = number_text(c.ntermijn);

    if (begins(kind, "keuringsplan")) {
        // Odd pages carry the title from the settings, even pages a fixed one.
        h.title(title_y,
                h.even ? (kind == "keuringsplanopzichter"
                              ? "Aandachts- en controlepunten opzichter"
                              : "Aandachts- en controlepunten directievoerder")
                       : o.keur_kop,
                true);
        h.date_by_side();
        header_block(h.top + h.S);
        end = h.Y + h.th / 2;
    } else if (begins(kind, "basiselementen") || begins(kind, "basiskeuringsplan")) {
        const std::string title = begins(kind, "basiselementen") ? "Overzicht elementen"
                                  : kind == "basiskeuringsplandirectie"
                                      ? "Stamgegevens keuringsplan directievoerder"
                                      : "Stamgegevens keuringsplan opzichter";
        // The date goes right below an 11-point title. That height is measured first, since
        // title() goes back to 9 points.
        h.font(11, true);
        const double below = title_y + s.textheight();
        h.font(9, false);
        h.title(title_y, title);
        h.right(below, h.date);
        end = h.Y + h.th / 2;
    } else if (one_of(kind, {"inschrijfprijzen", "risicobasis", "overzichttermijnen", "postenboek",
                             "kostenverdeling", "eindafrekening", "verschilanalyse"})) {
        // Even pages get the fixed title, unless a_inschralleenvoorblad is 1; then both sides show
        // a_kop.
        const bool tender_title =
            kind == "inschrijfprijzen" && h.even && o.a_inschralleenvoorblad != 1;
        h.title(title_y, tender_title ? "Inschrijfprijzen (termijnbegroting)" : o.a_kop, true);
        h.date_by_side();
        header_block(h.top + h.S + h.th);
        end = h.Y + h.th / 2;
        if (kind == "kostenverdeling" && (o.a_budgetuitdraai == 2 || o.a_budgetuitdraai == 3)) {
            const print_row* row = job_.rawtemp.open ? job_.rawtemp.row() : nullptr;
            std::string sub;
            if (part == "XX")
                sub = "Totalen";
            else if (part == "23")
                sub = row && row->versie_rb == "*" ? "Bestekswijzigingen" : "Besteksposten";
            else if (part == "27")
                sub = "Extra declaraties";
            else if (part == "29")
                sub = "Kortingen";
            // Fixed before the subheading is drawn, because drawing it moves Y. The space is kept
            // when sub is empty, so the body starts at the same height whatever the part.
            const double y = h.Y + 1.5 * h.th;
            if (!sub.empty()) h.subheading(y, sub);
            end = y + h.th / 2;
        }
    } else if (begins(kind, "afreken")) {
        h.title(
            title_y,
            (o.a_verwachting == 1 ? "Prognose staat van afrekening " : "Staat van afrekening ") +
                o.a_kop,
            true);
        h.date_by_side();
        header_block(h.top + h.S + h.th);
        // The kind is tested before the part, and a_kop2 is used only when neither gives a text.
        // afrekenondertekening has no subheading but keeps the space for it.
        std::string sub = kind == "afrekenbedrag"          ? "Eindbedrag"
                          : kind == "afrekenbetalingen"    ? "Overzicht betalingen"
                          : kind == "afrekenbtw"           ? "Verklaring BTW-berekening"
                          : kind == "afrekenondertekening" ? ""
                          : part == "24"                   ? "Verwerkt van de staartkosten"
                          : part == "25"                   ? "Overschrijdingen"
                          : part == "26"                   ? "Bestekswijzigingen"
                          : part == "27"                   ? "Extra declaraties"
                          : part == "29"                   ? "Kortingen"
                                                           : o.a_kop2;
        const double y = h.Y + 1.5 * h.th;
        if (!sub.empty()) h.subheading(y, sub);
        end = y + h.th / 2;
    } else if (begins(kind, "termijn") || begins(kind, "week") || begins(kind, "nacalculatie") ||
               begins(kind, "keet") ||
               one_of(kind, {"risicoregeling", "extradeclaraties", "admibudget"})) {
        const bool daily = o.a_weekrapportdag;
        // nc_termijn 1 numbers by period and 2 by week; other values give a title without a
        // number. With 2 and an ntermijn of 12 the title begins "Nacalculatie week 12 ". Even
        // pages drop a_kop.
        auto by_period = [&](const std::string& period, const std::string& week,
                             const std::string& whole) {
            const bool short_even = h.even;
            const std::string tail = short_even ? std::string() : o.a_kop;
            if (o.nc_termijn == 1) return period + n + " " + tail;
            if (o.nc_termijn == 2) return week + n + " " + tail;
            return whole + (short_even ? std::string() : o.a_kop);
        };
        std::string title;
        // nacalculatie2 has to be tested before the "nacalculatie" prefix, which would take it as
        // well.
        if (begins(kind, "termijn"))
            title = text::rtrim(o.a_kop2) + " " + n + " " + o.a_kop;
        else if (kind == "nacalculatie2")
            title = by_period("Nacalculatie termijn ", "Nacalculatie week ", "Nacalculatie ");
        else if (kind == "admibudget")
            title = by_period("Budgetten termijn ", "Budgetten week ", "Budgetten ");
        else if (kind == "extradeclaraties")
            title = by_period("Extra declaraties termijn ", "Extra declaraties week ",
                              "Extra declaraties ");
        else if (begins(kind, "nacalculatie"))
            title = "Nacalculatie termijn " + n + " " + o.a_kop;
        else if (kind == "risicoregeling")
            title = "Verrekening risicoregeling periode " + n + " ";
        else if (daily)
            title = "Dagrapport";
        else {
            const int week = woy(c.startdatum);
            // Week 1 can begin in the last days of December. Seven days on from 30 December is 6
            // January, so the title shows the new year and not that of the start date.
            const int year = week == 1 ? (c.startdatum + 7).year() : c.startdatum.year();
            title = "Week " + n + " (" + number_text(year) + "-" + number_text(week) + ")";
        }
        h.title(title_y, title, true);
        // With a print time in the date, the date on odd pages ends 50 units before the right
        // edge.
        h.date_by_side(o.printtijd.empty() ? 0 : 50);

        const std::string from = c.startdatum.empty() ? std::string() : c.startdatum.dmy();
        const std::string to = c.enddatum.empty() ? std::string() : c.enddatum.dmy();
        const std::string with_weeks =
            "Van " + from + " " + c.startweek + " t/m " + to + " " + c.endweek;
        // For risicoregeling one ntermijn covers three periods: 2 gives "Van termijn 4 t/m 6".
        std::string period;
        if (kind == "risicoregeling")
            period = "Van termijn " + number_text(3 * c.ntermijn - 2) + " t/m " +
                     number_text(3 * c.ntermijn);
        else if (kind == "extradeclaraties" && o.nc_termijn > 2)
            period.clear();
        else if (kind == "nacalculatie2" || kind == "admibudget")
            period = o.nc_termijn == 1   ? with_weeks
                     : o.nc_termijn == 2 ? "Van " + from + " t/m " + to
                                         : std::string();
        else if (daily)
            period = from;
        else
            period = with_weeks;
        // The period shares its line with the date and therefore takes the opposite side.
        if (!period.empty()) {
            if (h.even)
                h.right(h.top + h.S + h.th, period);
            else
                h.at(h.L, h.top + h.S + h.th, period);
        }
        // Starts two lines down even when there is no period, so that line stays reserved.
        header_block(h.top + h.S + 2 * h.th);

        const bool apart =
            begins(kind, "week") ? o.a_weekapartstaart == 1 : o.a_termijnapartstaart == 1;
        // Tells whether space for a subheading is kept. It stays true for part 00, which may have
        // no text but keeps the space; the kinds in the first test lose both.
        bool room = true;
        std::string sub;
        if (kind == "admibudget" || begins(kind, "nacalculatie") || kind == "risicoregeling" ||
            kind == "extradeclaraties")
            room = false;
        else if (kind == "termijnbedrag")
            sub = "Termijnbedrag";
        else if (kind == "termijnbetalingen")
            sub = "Overzicht betalingen";
        else if (kind == "weekbedrag")
            sub = daily ? "Dagbedrag" : "Weekbedrag";
        else if (begins(kind, "keet"))
            sub = "Weekrapport";
        else if (part == "24")
            sub = "Verwerkt van de staartkosten";
        else if (part == "25")
            sub = "Overschrijdingen";
        else if (part == "26")
            sub = "Bestekswijzigingen";
        else if (part == "27")
            sub = "Extra declaraties";
        else if (part == "29")
            sub = "Kortingen";
        else if (part != "00")
            sub = apart ? "Verwerkt van het subtotaal" : "Verwerkt van de besteksposten";
        if (room) {
            const double y = h.Y + 1.5 * h.th;
            if (!sub.empty()) h.subheading(y, sub);
            end = y + h.th / 2;
        } else {
            end = h.Y + h.th / 2;
        }
    } else if (kind == "invullijst") {
        h.font(11, true);
        const double step = 1.2 * s.textheight();
        // Measured in the bold 11 points of the labels, so that both rows of underscores start in
        // line behind the longer label.
        const double blank_x = h.L + s.gettextw("Weeknr.: ");
        h.at(h.L, title_y, "Invullijst");
        h.at(h.L, title_y + step, "Datum:");
        h.at(blank_x, title_y + step, std::string(12, '_'));
        h.at(h.L, title_y + 2 * step, "Weeknr.:");
        h.at(blank_x, title_y + 2 * step, std::string(6, '_'));
        h.font(9, false);
        // Moves the header text to the right of the labels. Only the width of this sample is used,
        // measured at 9 points after the font change.
        h.L += s.gettextw("Van 01-01-2001 (Week 53 (2001-53)    ");
        header_block(h.top + h.S);
        // Y already counts the labels, so end lies below the lower of labels and header text.
        end = h.Y + h.th / 2;
    } else if (kind == "dagrapport") {
        h.title(title_y, "Dagrapport " + (c.startdatum.empty() ? "" : c.startdatum.dmy()), true);
        h.date_by_side();
        header_block(h.top + h.S + h.th);
        end = h.Y + h.th / 2;
    } else if (one_of(kind, {"budget", "samenvatting", "tarieven", "controlecalc",
                             "kostenoverzichtvorad", "tarievensamenvatting", "dekking"})) {
        const bool budget = kind == "budget" || kind == "samenvatting";
        // This layout does not change sides: on even pages too the title stands at L and the date
        // at the right.
        h.title(h.top + h.S, budget ? o.budgettitel : o.c_kop);
        if (o.isdatumafdrukken == 1) h.right(h.top + h.S + h.th, h.date);
        header_block(h.top + h.S + 1.3 * h.th);
        end = h.Y + h.th / 2;
    } else if (kind == "registratieformulieren" && o.rf_kopregels == 0) {
        // Only the logo's room is kept; the rule and the footer below still apply.
        h.Y = h.top + h.S;
        end = h.Y;
    } else {
        double start = h.top + h.S;
        if (kind == "vgplan") {
            static const std::pair<std::string_view, std::string_view> titles[] = {
                {"42", "Kennisgevingsformulier"},
                {"44", "Veiligheids- en gezondheidsplan"},
                {"46", "Dossier"}};
            std::string title = part == "48" ? o.vg_kop : std::string();
            for (const auto& [p, t] : titles)
                if (p == part) title = t;
            // Part 42 keeps its bare title. Another part gets the phase behind it, such as
            // "Dossier (Uitvoeringsfase)" for vg_fase 2.
            if (part != "42")
                title += o.vg_fase == 1   ? " (Ontwerpfase)"
                         : o.vg_fase == 2 ? " (Uitvoeringsfase)"
                         : o.vg_fase == 3 ? " (Beheersfase)"
                                          : "";
            h.font(10, true);
            // Measured in the title's bold 10 points, before the font goes back to 9, so that the
            // header text starts clear of the title.
            const double tall = s.textheight();
            if (h.even)
                h.right(start, title);
            else
                h.at(0, start, title);
            h.font(9, false);
            start += tall;
        }
        // On odd pages CONCEPT moves up to the date's line when no date is printed; on even pages
        // it stays on the second line.
        const bool dated = o.isdatumafdrukken == 1, concept_mark = o.isconcept == 1;
        if (!h.even) {
            if (dated) h.right(h.top + h.S + h.th, h.date);
            if (concept_mark) h.right(h.top + h.S + (dated ? 2 : 1) * h.th, "CONCEPT");
        } else {
            if (dated) h.at(h.L, h.top + h.S + h.th, h.date);
            if (concept_mark) h.at(h.L, h.top + h.S + 2 * h.th, "CONCEPT");
            // On even pages the left side is kept free for the page number, the date and CONCEPT,
            // so the header text moves right by the widest of them plus four letters. L has to
            // change before header_block reads it.
            double widest = s.gettextw("Bladnr. 999 van 999");
            if (dated) widest = std::max(widest, s.gettextw(h.date));
            if (concept_mark) widest = std::max(widest, s.gettextw("CONCEPT"));
            h.L += widest + s.gettextw("XXXX");
        }
        header_block(start);
        if (kind == "bouwstoffen" || kind == "foutrapport") {
            std::string sub = "Foutrapport";
            if (kind == "bouwstoffen")
                sub = o.b_bouwstoffen == 4   ? "Bouwstoffen (ter inlichting)"
                      : o.b_bouwstoffen == 3 ? "Bouwstoffen (ter beschikking gesteld)"
                      : o.b_bouwstoffen == 2 ? "Bouwstoffen (leveren)"
                                             : "Bouwstoffen";
            s.fontbold(true);
            h.at(h.L, h.Y + h.th, sub);
            s.fontbold(false);
        }
        // Y includes a subheading drawn just above, so end needs no extra space for it.
        end = h.Y;
    }

    const double y = end + h.th;
    const bool unruled =
        begins(kind, "termijn") || begins(kind, "afreken") || begins(kind, "week") ||
        begins(kind, "keet") ||
        one_of(kind, {"dagrapport", "inschrijfprijzen", "invullijst", "budget", "risicobasis"});
    if (o.streep == 1 && !unruled) s.drawline2(0, y, h.width, y);
    // Comes before the size is put back, so the foot is printed in the header's 9 points. footer
    // returns the cursor to the y it found.
    if (voetaantal > 0) footer();
    s.fontname(o.fontname);
    s.fontbold(false);
    s.fontitalic(false);
    s.fontunderline(false);
    s.fontsize(size);
    // The body begins here, at the left edge and one line below the end of the header.
    s.currentx(0);
    s.currenty(y);
    report2xmlpersistenttype.clear();
}

void rawprint::footer()
{
    vsview& s = *printcontrol;
    const settings& o = *settings_;
    const double y = s.currenty(), bottom = s.marginbottom();
    // margeonder applies only while the foot is drawn; the margin found on entry is put back at
    // the end.
    s.marginbottom(calcx(o.margeonder));
    const double th = s.textheight();
    // The y of the last foot line, six line heights above the margin. Other lines are counted
    // upwards from it, so that one line and three lines end at the same height.
    const double B = s.pageheight() - calcx(o.margeonder) - 6 * th;
    auto at = [&](double x, double at_y, const std::string& text) {
        s.currentx(x);
        s.currenty(at_y);
        s.text(text);
    };
    if (voetparafen) {
        const print_document_values v = job_.document_values();
        const std::string& kind = o.afdruk;
        const int code = begins(kind, "week")      ? v.admi_ondertekeningweekrapport
                         : begins(kind, "termijn") ? v.admi_ondertekeningtermijnstaat
                                                   : v.admi_ondertekeningafrekenstaat;
        std::vector<std::string> parties;
        // Codes 1 to 3 name one party, 4 to 6 two and 7 all three: 5 gives Directie and
        // Opdrachtgever. Another code leaves the list empty and nothing is printed.
        if (code == 1 || code == 4 || code == 5 || code == 7) parties.push_back("Directie");
        if (code == 2 || code == 4 || code == 6 || code == 7) parties.push_back("Aannemer");
        if (code == 3 || code == 5 || code == 6 || code == 7) parties.push_back("Opdrachtgever");
        // One column for each possible party, filled from the left without gaps: with code 6
        // Aannemer stands at 0 and Opdrachtgever at a third of the page width.
        const double columns[] = {0, s.pagewidth() / 3, s.pagewidth() * 0.66};
        for (std::size_t k = 0; k < parties.size(); ++k) {
            at(columns[k], B - 2 * th, "Paraaf");
            at(columns[k], B - th, parties[k]);
        }
    } else if (voetaantal >= 3) {
        at(0, B - 2 * th, voet1);
        at(0, B - th, voet2);
        at(0, B, voet3);
    } else if (voetaantal == 2) {
        at(0, B - th, voet1);
        at(0, B, voet2);
    } else {
        at(0, B, voet1);
    }
    s.marginbottom(bottom);
    s.currenty(y);
}

} // namespace tarnok
