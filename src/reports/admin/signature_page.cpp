/*
 * Prints the rows of part 10 as a cover, turns the rich text of item rows into plain text and
 * prints the signature page. voorblad takes its rows out of the list once they are printed, so
 * later steps meet only the rest, and it ends on a fresh page without a heading, which the next
 * step has to add.
 */
#include "admin/report_foot.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "print/engine/print_rows.h"
#include "reports/admin/admi_builders.h"

#include <algorithm>

namespace tarnok {

namespace {

void down(vsview& s, double lines)
{
    s.currenty(s.currenty() + lines * s.textheight());
}

void at(vsview& s, double x, const std::string& t)
{
    s.currentx(x);
    s.text(t);
}

// One party's block: its caption, then its three lines, each three lines further down.
void block(vsview& s, double first_gap, const std::string& caption, const std::string& name,
           const std::string& signature)
{
    down(s, first_gap);
    at(s, 5, caption);
    for (const std::string& line : {std::string("Datum"), name, signature}) {
        down(s, 3);
        at(s, 5, line);
        at(s, 2500, ":");
    }
}

} // namespace

void voorblad(admi_report_run& run, int gap)
{
    print_job& job = run.job;
    print_rows& rows = job.rawtemp;
    if (!job.options.a_voorblad) return;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    r.kopregels("00");
    // The list's own current index is the loop counter, because paragraaf gets no argument and has
    // to find its row there.
    for (rows.current = 0; rows.current < rows.rows.size(); ++rows.current) {
        const print_row& row = rows.rows[rows.current];
        if (row.bestekdeel != "10") continue;
        if (row.regelnr == 0) {
            down(s, 1);
            if (s.currenty() >= r.paginalengte) {
                s.newpage();
                s.currenty(0);
                r.kopregels("00");
            }
            continue;
        }
        r.paragraaf();
        down(s, gap);
    }
    // The loop left the index past the end and the removal shifts the rows, hence the return to 0.
    // With a_voorblad off, the early return leaves the rows of part 10 in the list.
    std::erase_if(rows.rows, [](const print_row& row) { return row.bestekdeel == "10"; });
    rows.current = 0;
    s.newpage();
    s.currenty(0);
}

void converttekst(print_rows& rows)
{
    for (print_row& row : rows.rows) {
        if (row.bestekdeel < "23") continue;
        const std::string plain =
            text::left(text::strtran(rtf::rtf2tekst(row.tekstrtf), "\t", "   "), 50);
        // Text past the 50th character of tekst keeps its place: a plain text of 12 characters is
        // padded to 50 before the rest is joined on.
        const std::string rest = text::substr(row.tekst, 51);
        row.tekst = rest.empty() ? plain : text::padr(plain, 50) + rest;
    }
    rows.current = 0;
}

void ondertekening(admi_report_run& run, int lnondertekening, const std::string& lcafdruk)
{
    print_job& job = run.job;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    r.reportdeel = "Ondertekening";
    s.tabname = "Ondertekening";
    s.settabname();
    r.voetaantal = 0;
    r.voetparafen = false;
    s.newpage();
    s.currenty(0);
    if (!lcafdruk.empty()) job.options.afdruk = lcafdruk;
    r.kopregels("00");

    signature_block signature;
    if (run.session && run.session->used(run.lcaliasadmi))
        signature = read_signature(run.session->get(run.lcaliasadmi));
    // Set before the first down, since distances are counted in text heights.
    s.fontsize(8);
    if (signature.option != 1) {
        down(s, 4);
        s.currentx(0);
        s.textrtf(signature.text);
        return;
    }
    // 1, 2 and 3 each pick one party, 4 the first two, 5 the first and third, 6 the last two and 7
    // all three; other values print no block.
    const int c = lnondertekening;
    if (c == 1 || c == 4 || c == 5 || c == 7)
        block(s, 4, "VOOR AKKOORD NAMENS DE DIRECTIE:", "Naam directievoerder",
              "Handtekening directievoerder");
    if (c == 2 || c == 4 || c == 6 || c == 7)
        block(s, 6, "VOOR AKKOORD NAMENS DE AANNEMER:", "Naam uitvoerder",
              "Handtekening uitvoerder");
    if (c == 3 || c == 5 || c == 6 || c == 7)
        block(s, 6, "VOOR AKKOORD NAMENS DE OPDRACHTGEVER:", "Naam toezichthouder",
              "Handtekening toezichthouder");
}

} // namespace tarnok
