/*
 * Prints the lines of a report that sets calculated amounts against realised ones, and of the
 * voucher that can take its place. The row printer and the total printer pick their layout from
 * the job's options in the same order, voucher first, and have to agree on the stops, since a
 * total must end where the amounts above it end. Both draw at the job's current y. The letterhead
 * printer moves y down as it goes and leaves it where the body of the voucher can start.
 */
#include "print/layouts/nacalculatie_lines.h"

#include "app/procedures/amounts.h"
#include "app/settings/ini_file.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "print/layouts/line_helpers.h"

namespace tarnok {

namespace {

// Both line printers ask this before they look at the action or at nc_afdruk. A selection of 1
// with an empty supplier still gives the ordinary layouts.
bool voucher_mode(const settings& o)
{
    return o.nc_leverancierselectie == 1 && !o.nc_leverancier.empty();
}

// A missing field or a table past its end gives an empty text, so callers print without a check of
// their own. A character value loses its trailing blanks; any other kind is formatted as a number.
std::string field_text(const xbase::table& t, const char* name)
{
    if (!t.has_field(name) || t.eof()) return {};
    const xbase::value v = t.get(name);
    return v.kind() == xbase::value_kind::character ? text::rtrim(v.as_string())
                                                    : maakgetal(v.as_number(), true, 0);
}

// A missing field counts as 0 and still takes part in the sums: without vc_bedrag and with
// nc_bedrag 40 the difference becomes -40.
double field_number(const xbase::table& t, const char* name)
{
    if (!t.has_field(name) || t.eof()) return 0;
    return t.get(name).as_number();
}

// The amount ends exactly on stop k, without the 0.15 cm that text_before_stop keeps free by
// default. It therefore fills the column that ends at k, not the one that starts there.
void flush(print_job& job, int k, double amount)
{
    text_ending_at(job, job.raw.calcx(job.raw.tabs23(k)), maakgetal(amount));
}

// A rule from stop k + 0.1 cm to stop k+1 - 0.1 cm, 0.2 text heights above y.
void total_rule(print_job& job, int k)
{
    rule_over_column(job, k, 0.2, 0.1);
}

// The work kind without leading blanks.
std::string work_kind(const xbase::table& t)
{
    return text::ltrim(maakgetal(field_number(t, "werksoort"), true, 0));
}

} // namespace

void nacalculatieregel(print_job& job, const xbase::table& ukraw, int actie,
                       const std::string& tekst)
{
    const settings& o = job.options;
    const double vc_bedrag = field_number(ukraw, "vc_bedrag");
    const double nc_bedrag = field_number(ukraw, "nc_bedrag");
    // Puts the amounts on consecutive stops, so their order in the list decides their column.
    // Inserting one moves all that follow and the stops in nacalculatieregeltotaal must move
    // along.
    auto flush_from = [&](int first, std::initializer_list<double> amounts) {
        int k = first;
        for (double a : amounts)
            flush(job, k++, a);
    };
    // Tested before the action, so a heading row in voucher mode prints as a normal voucher line
    // and tekst is not used.
    if (voucher_mode(o)) {
        text_at_stop(job, 1, work_kind(ukraw));
        text_at_stop(job, 2, field_text(ukraw, "omschrijf"));
        flush(job, 4, field_number(ukraw, "nc_ehpr"));
        flush(job, 5, field_number(ukraw, "nc_aantal"));
        text_at_stop(job, 6, field_text(ukraw, "eenheid"));
        flush(job, 8, nc_bedrag);
    } else if (actie == 1) {
        text_at_stop(job, 1, work_kind(ukraw) + "   " + tekst);
    } else if (o.nc_afdruk == 3) {
        text_at_stop(job, 2, field_text(ukraw, "nummer"));
        text_at_stop(job, 3, field_text(ukraw, "omschrijf"));
        text_at_stop(job, 4, field_text(ukraw, "eenheid"));
        // Seven amounts from stop 6 end on stops 6 to 12: vc_bedrag lands on 8, nc_bedrag on 11
        // and the difference on 12, the stops the totals of this layout use.
        flush_from(6, {field_number(ukraw, "bedrag"), field_number(ukraw, "vc_aantal"), vc_bedrag,
                       field_number(ukraw, "nc_ehpr"), field_number(ukraw, "nc_aantal"),
                       nc_bedrag, vc_bedrag - nc_bedrag});
    } else {
        text_at_stop(job, 1, field_text(ukraw, "nummer"));
        text_at_stop(job, 2, field_text(ukraw, "omschrijf"));
        text_at_stop(job, 3, field_text(ukraw, "eenheid"));
        // Six amounts from stop 5 put vc_bedrag on 8, nc_bedrag on 9 and the difference on 10. The
        // seven of the other layout put them on 7, 10 and 11.
        if (o.nc_afdruk == 2)
            flush_from(5, {field_number(ukraw, "hoeveelhd"), field_number(ukraw, "bedrag"),
                           field_number(ukraw, "vc_aantal"), vc_bedrag, nc_bedrag,
                           vc_bedrag - nc_bedrag});
        else
            flush_from(5, {field_number(ukraw, "bedrag"), field_number(ukraw, "vc_aantal"),
                           vc_bedrag, field_number(ukraw, "nc_ehpr"),
                           field_number(ukraw, "nc_aantal"), nc_bedrag, vc_bedrag - nc_bedrag});
    }
}

// Each total stands on the stop of its column in nacalculatieregel. A rule over column k runs up
// to stop k+1, so total_rule(7) belongs to the amount that ends on stop 8.
void nacalculatieregeltotaal(print_job& job, double begroot, double werkelijk, int actie,
                             const std::string& tekst)
{
    vsview& s = job.printcontrol;
    const rawprint& r = job.raw;
    const settings& o = job.options;
    s.fontbold(true);
    if (voucher_mode(o)) {
        text_at_stop(job, 2, "Totaal bon");
        text_at_stop(job, 6, "EUR");
        flush(job, 8, werkelijk);
        const double th = s.textheight();
        const double x1 = r.calcx(r.tabs23(1)), x3 = r.calcx(r.tabs23(3));
        // The box is placed from the foot of the page, 2000 twips above the bottom margin, however
        // many lines came before it. It spans columns 1 and 2 and runs from 0.2 text heights above
        // y to 4 below.
        const double y = s.pageheight() - s.margintop() - s.marginbottom() - 2000;
        s.currenty(y);
        rule(job, x1, x3, y - 0.2 * th);
        s.currentx(x1 + 100);
        s.text("Handtekening");
        for (double x : {x1, x3})
            s.drawline2(x, y - 0.2 * th, x, y + 4 * th);
        s.currenty(y + 4 * th);
        rule(job, x1, x3, s.currenty());
    } else if (o.nc_afdruk == 3) {
        text_at_stop(job, actie == 1 ? 2 : 1, tekst);
        total_rule(job, 7);
        flush(job, 8, begroot);
        total_rule(job, 10);
        flush(job, 11, werkelijk);
        total_rule(job, 11);
        flush(job, 12, begroot - werkelijk);
    } else if (o.nc_afdruk == 2) {
        for (int k : {7, 8, 9})
            total_rule(job, k);
        flush(job, 8, begroot);
        flush(job, 9, werkelijk);
        flush(job, 10, begroot - werkelijk);
    } else {
        for (int k : {6, 9, 10})
            total_rule(job, k);
        flush(job, 7, begroot);
        flush(job, 10, werkelijk);
        flush(job, 11, begroot - werkelijk);
    }
    s.fontbold(false);
}

// The job is held by reference, so it must outlive this object. An empty ini function is allowed
// and makes the letterhead read its lines through leesrawini.
nacalculatie_printers::nacalculatie_printers(
    print_job& job, std::filesystem::path program_folder,
    std::function<std::string(const std::string&, const std::string&)> ini)
    : job_(job), program_folder_(std::move(program_folder)), ini_(std::move(ini))
{
}

void nacalculatie_printers::kopnacalculatiepelgrun()
{
    vsview& s = job_.printcontrol;
    const settings& o = job_.options;
    const print_document_values v = job_.document_values();
    s.fontbold(false);
    s.fontunderline(false);
    s.fontitalic(false);

    // The customer's logo for this job only: the options object is the dialog's.
    const auto logo = files::find_nocase(program_folder_ / "pelgrun.bmp");
    job_.joblogo = print_job::job_logo{1, logo ? logo->string() : std::string(), 1};

    // The x positions here count from the left margin, so the right edge is the page width less
    // both margins.
    const double right = s.pagewidth() - s.marginleft() - s.marginright();
    auto at = [&](double x, const std::string& t) {
        if (t.empty()) return;
        s.currentx(x);
        s.text(t);
    };
    auto line_across = [&] { s.drawline2(0, s.currenty(), right, s.currenty()); };

    s.currenty(s.margintop() + 50);
    s.fontsize(26);
    s.fontbold(true);
    text_ending_at(job_, right, "Bon voor Facturering");

    s.fontsize(9);
    s.fontbold(false);
    // A fixed height, not one that follows from the title, so the rule stays in place when the
    // title's font size changes. The text height added is that of the 9 point font set just
    // before.
    s.currenty(1500 + s.textheight());
    line_across();

    auto klant = [&](const char* key) {
        return ini_ ? ini_("klant", key) : leesrawini("klant", key);
    };
    s.fontname("Century Gothic");
    s.fontsize(10);
    s.fontbold(true);
    at(500, klant("bonfirma"));
    s.fontbold(false);
    at(5500, klant("bonadres"));
    at(8300, "Telefoon");
    at(9300, ": " + klant("bontelefoon"));
    s.currenty(s.currenty() + s.textheight());
    at(5500, klant("bonpostcodeplaats"));
    at(8300, "Telefax");
    at(9300, ": " + klant("bonfax"));
    s.currenty(s.currenty() + 1.2 * s.textheight());
    line_across();

    s.fontsize(11);
    s.currenty(s.currenty() + s.textheight());
    const double block_top = s.currenty();
    const std::string left_block[] = {
        bon.nc_levnaam,   "t.a.v. " + bon.nc_levpersoon,
        bon.nc_levadres,  bon.nc_levpostcode + "  " + bon.nc_levplaats,
        std::string(),    "Telefax: " + bon.nc_levfax,
        "BTW-nr.: " + bon.nc_levbtw};
    // y moves before the text is written, so the empty fifth entry leaves a blank line and y ends
    // on the last line, not below it.
    for (std::size_t i = 0; i < std::size(left_block); ++i) {
        if (i > 0) s.currenty(s.currenty() + s.textheight());
        at(1000, left_block[i]);
    }
    const double block_bottom = s.currenty();

    s.fontsize(10);
    s.currenty(block_top);
    const std::string period =
        o.nc_termijn == 1 || o.nc_termijn == 2 ? std::to_string(bon.termijn) : std::string();
    // The number joins the trimmed besteknummer and the voucher number: "1234  " and "7" give
    // "1234-7". Without a term or week choice the second pair is empty but still takes its line,
    // so the date keeps its place.
    const std::pair<std::string, std::string> right_block[] = {
        {"Bonnummer:", text::rtrim(v.besteknummer) + "-" + bon.nc_bonnummer},
        {o.nc_termijn == 1 ? "Termijnnummer:" : o.nc_termijn == 2 ? "Weeknummer:" : "", period},
        {"Datum:", o.printdatum.empty() ? std::string() : o.printdatum.dmy()},
        {"Contactpersoon:", text::rtrim(bon.nc_contactpersoon)}};
    for (const auto& [label, value] : right_block) {
        at(7000, label);
        at(8700, value);
        s.currenty(s.currenty() + s.textheight());
    }

    // The right block has four lines and the left one seven in a larger font, so the left block's
    // last line decides where the rule comes.
    s.currenty(block_bottom + 2 * s.textheight());
    line_across();
    s.currenty(s.currenty() + 0.7 * s.textheight());
    const std::pair<std::string, std::string> project[] = {
        {"Projectnaam:", bon.nc_projectnaam},
        {"Projectplaats:", bon.nc_projectplaats},
        {"Projectnummer:", v.besteknummer}};
    for (std::size_t i = 0; i < std::size(project); ++i) {
        if (i > 0) s.currenty(s.currenty() + s.textheight());
        at(0, project[i].first);
        at(1700, project[i].second);
    }
    s.currenty(s.currenty() + 1.5 * s.textheight());
}

} // namespace tarnok
