#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/layouts/admi_report_lines.h"
#include "reports/admin/admi_builders.h"

namespace tarnok {

namespace {

std::string field_text(const xbase::table& t, std::string_view name)
{
    return t.has_field(name) ? t.get(name).as_string() : std::string();
}

double field_number(const xbase::table& t, std::string_view name)
{
    return t.has_field(name) ? t.get(name).as_number() : 0;
}

// Item and heading rows of part "23" with their first text line, without contract
// variations and sub-items, in document order.
void fill_rows(admi_report_run& run)
{
    print_rows& rows = run.job.rawtemp;
    rows.rows.clear();
    rows.current = 0;
    rows.open = true;
    rows.has_postext = true;
    if (!run.session || !run.session->used(run.lcalias)) return;
    xbase::table& t = run.session->get(run.lcalias);
    const xbase::position_guard keep(t);
    t.clear_filter();
    if (t.has_tag("zp1")) t.set_order("zp1");
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string ind = field_text(t, "indicatief");
        const double regelnr = field_number(t, "regelnr");
        const std::string sixth = text::substr(ind, 6, 1);
        if (field_text(t, "bestekdeel") != "23" || (regelnr != 0 && regelnr != 1) ||
            text::right(text::rtrim(ind), 2) != "00" ||
            field_text(t, "versie_rb").find('*') != std::string::npos ||
            !(sixth == " " || sixth.empty() || sixth == "0"))
            continue;
        print_row r;
        r.bestekdeel = "23";
        r.indicatief = ind;
        r.regelnr = regelnr;
        r.tekstrtf = field_text(t, "tekstrtf");
        r.postext = field_text(t, "postext");
        r.opmaakcode = field_text(t, "opmaakcode");
        r.admibedrag = field_number(t, "admibedrag");
        r.calcbedrag = field_number(t, "calcbedrag");
        r.hoeveelhd = field_number(t, "hoeveelhd");
        r.eenheid = field_text(t, "eenheid");
        r.code_hvh = field_text(t, "code_hvh");
        r.recno = t.recno();
        rows.rows.push_back(std::move(r));
    }
}

bool is_heading(const print_row& r)
{
    const std::string sixth = text::substr(r.indicatief, 6, 1);
    return sixth.empty() || sixth == " ";
}

} // namespace

void admi_verschilanalyse(admi_report_run& run)
{
    print_job& job = run.job;
    const settings& o = job.options;
    print_rows& rows = job.rawtemp;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;

    voorblad(run, 1);
    fill_rows(run);
    r.del_empty(rows);
    std::erase_if(rows.rows,
                  [](const print_row& row) { return text::left(row.indicatief, 2) == "99"; });
    for (std::size_t i = 1; i < rows.rows.size(); ++i) {
        print_row& row = rows.rows[i];
        print_row& head = rows.rows[i - 1];
        if (row.regelnr != 1) continue;
        head.postext = row.postext;
        if (is_heading(head)) row.tekstrtf = head.tekstrtf;
    }
    converttekst(rows);

    s.currenty(0);
    r.kopregels("23");
    r.lijnen("23");
    bool first = true;
    double admitotaal = 0, calctotaal = 0;
    for (rows.current = 0; rows.current < rows.rows.size(); ++rows.current) {
        const print_row& row = rows.rows[rows.current];
        if (row.regelnr != 1 || rows.current == 0) continue;
        const std::string number = text::left(row.indicatief, 2);
        if (!first && (o.a_legeregel == 1 || is_heading(row) || number == "92" || number == "93" ||
                       number == "94"))
            s.currenty(s.currenty() + s.textheight());
        if (s.currenty() >= r.paginalengte && text::alltrim(row.opmaakcode) != "1") {
            r.newpage("23");
            first = true;
        }
        verschilanalyseregel(job, 1, admitotaal, calctotaal);
        s.currenty(s.currenty() + s.textheight());
        first = false;
    }
    s.currenty(s.currenty() + 0.7 * s.textheight());
    verschilanalyseregel(job, 2, admitotaal, calctotaal);
}

} // namespace tarnok
