/*
 * Produces one administrative report from start to end: the document table is put in a neutral
 * state, the page is prepared, a builder picked by report code writes the body, and page numbers
 * and logos are laid over the finished pages. Control enters through build, which handles action 3
 * here and passes other actions on. The run object carries the job, session, table aliases and
 * window settings from step to step. A table_state made first and destroyed last puts the table
 * back, also when a builder throws.
 */
#include "reports/admin/admi_report.h"

#include "app/datafolder/temp_tables.h"
#include "document/locals.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "reports/admin/admi_builders.h"

#include <optional>

namespace tarnok {

namespace {

// A prefix longer than the text gives false, because substr stops at the end of the text; an empty
// prefix matches any text.
bool begins(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// The builders by report code; a code without one leaves the document empty.
const admi_dispatch_row dispatch_rows[] = {
    {"afreken", admi_afrekenstaat},
    {"eindafrekening", admi_eindafrekening},
    {"termijn", admi_termijnstaat},
    {"inschrijfprijzen", admi_inschrijfprijzen},
    {"verschilanalyse", admi_verschilanalyse},
    {"postenboek", admi_postenboek},
    {"admibudget", admi_budgetten},
    {"kostenverdeling", admi_kostenverdeling},
    {"week", admi_weekrapport},
    {"dagrapport", admi_dagrapport},
    {"invullijst", admi_invullijst},
    {"risicobasis", admi_basisgegevensrisicoregeling},
    {"overzichttermijnen", [](admi_report_run& run) { admi_overzichttermijnen(run); }},
    {"nacalculatie", admi_nacalculatie},
    {"risicoregeling", admi_risicoregeling},
    {"extradeclaraties", admi_declaraties},
};

// Steps 3 and 13: the document table selected without its filter while the builder runs;
// afterwards the print line table gone, the index rebuilt where the window holds the
// table alone, and selection, record, filter and order as they were.
class table_state
{
public:
    // Without a session or an open document table keep_ stays empty, and the destructor then has
    // no position to restore. The guard is taken before select and clear_filter, because it has to
    // record the state those calls change.
    explicit table_state(admi_report_run& run) : run_(run)
    {
        xbase::session* s = run.session;
        if (!s || run.lcalias.empty() || !s->used(run.lcalias)) return;
        keep_.emplace(*s, std::initializer_list<std::string_view>{run.lcalias});
        xbase::table& t = s->select(run.lcalias);
        // At either end of the table there is no current record; record_ then stays 0, for which
        // packed_number gives number 0.
        if (!t.eof() && !t.bof()) record_ = t.recno();
        t.clear_filter();
    }
    table_state(const table_state&) = delete;
    table_state& operator=(const table_state&) = delete;
    ~table_state()
    {
        run_.job.rawtemp.rows.clear();
        run_.job.rawtemp.current = 0;
        xbase::session* s = run_.session;
        delrawtemp(s);
        if (!keep_) return;
        // The rebuild packs the deleted rows away, renumbering the window's record.
        long moved_to = 0;
        try {
            if (s->used(run_.lcalias)) {
                xbase::table& t = s->select(run_.lcalias);
                // Under shared use another user holds the file: the rebuild would only end
                // in a lock message.
                if (t.mode() == xbase::open_mode::exclusive) {
                    // The new number has to be worked out before the rebuild, since the deleted
                    // rows it counts are gone afterwards.
                    const packed_record packed = packed_number(t, record_);
                    indexbst(*s, run_.folders);
                    // The forecast is used when the rebuilt table has the predicted number of
                    // rows; otherwise moved_to stays 0 and the position put back by restore
                    // stands.
                    if (t.reccount() == packed.reccount) moved_to = packed.number;
                }
            }
        } catch (const std::exception&) {
            // the old tags stand; the table's state is still put back
        }
        keep_->restore();
        // Done: the guard's own end would put the old number back.
        keep_->dismiss();
        try {
            if (moved_to > 0 && moved_to != record_) s->get(run_.lcalias).go(moved_to);
        } catch (const std::exception&) {
        }
    }

private:
    struct packed_record
    {
        long number = 0;   // the record's number once packed; 0 when it is deleted or none
        long reccount = 0; // the table's rows once packed
    };
    // Counts the deleted rows in front of the record. With 10 rows, rows 2 and 5 deleted and
    // record 7, reccount becomes 8 and number 5; with record 5 the row itself goes and number
    // stays 0. The walk moves the table's record, so the caller must hold a guard.
    static packed_record packed_number(xbase::table& t, long record)
    {
        packed_record out;
        out.reccount = t.reccount();
        long deleted_before = 0;
        bool gone = false;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted()) continue;
            --out.reccount;
            if (n < record) ++deleted_before;
            if (n == record) gone = true;
        }
        if (record > 0 && !gone) out.number = record - deleted_before;
        return out;
    }

    admi_report_run& run_;
    std::optional<xbase::position_guard> keep_;
    long record_ = 0;
};

void prepare_page(admi_report_run& run)
{
    print_job& job = run.job;
    settings& o = job.options;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    r.leesvoetregels();
    r.fold_mode = "ADMI";
    r.fold_all = 3;
    r.besteksoort = "1";
    r.settabs();
    // A document version of 1999 gives "1995", one of 2000 or later gives "2000".
    r.jaarversie = job.document_values().s_versie < 2000 ? "1995" : "2000";
    r.reportdeel.clear();
    s.tabname = "posten";
    s.settabname();
    s.orientation(o.landscape == 1 ? 1 : 0);
    s.startdoc();
    r.settabs();
    // Font and height are set after startdoc, so the body starts at height 0 in the chosen font;
    // the settlement report measures its columns in that font.
    s.fontname(o.fontname);
    s.fontsize(o.fontgrootte);
    s.currenty(0);
}

// With eerstepaginanr 5 and 10 pages, page 3 reads "Bladnr. 7 van 14": 3 + 5 - 1 and 10 + 5 - 1.
// With islaatstepagnr 2 the last number comes from the settings instead. Supplier vouchers get an
// empty text, which the caller takes as no number.
std::string page_number_text(const settings& o, int page, int pages, bool supplier_voucher)
{
    if (supplier_voucher) return {};
    std::string t = "Bladnr. " + std::to_string(page + o.eerstepaginanr - 1);
    if (o.ispaginanr1van != 0) {
        const int last =
            o.islaatstepagnr == 2 ? o.laatstepagnrbestek : pages + o.eerstepaginanr - 1;
        t += " van " + std::to_string(last);
    }
    return t;
}

// Step 11: page number and logo on every page of the report proper.
void decorate_pages(admi_report_run& run, int pages)
{
    print_job& job = run.job;
    const settings& o = job.options;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const bool supplier_voucher = begins(o.afdruk, "nacalculatie") &&
                                  o.nc_leverancierselectie == 1 &&
                                  !text::alltrim(o.nc_leverancier).empty();
    s.fontsize(9);
    s.fontbold(false);
    for (int i = 1; i <= pages; ++i) {
        s.startoverlay(i);
        // Under double-sided printing the margins trade places on even pages, so that the binding
        // side stays the same on both sides of the sheet.
        const bool even = o.dubbelzijdig == 1 && i % 2 == 0;
        s.marginleft(r.calcx(even ? o.margerechts : o.margelinks));
        s.marginright(r.calcx(even ? o.margelinks : o.margerechts));
        const std::string number = page_number_text(o, i, pages, supplier_voucher);
        if (!number.empty()) {
            const double width = s.pagewidth() - s.marginleft() - s.marginright();
            // An odd page ends the number at the right edge of the space between the margins; an
            // even page starts it at the first tab.
            s.currentx(even ? r.calcx(r.tabs10(1)) : width - s.gettextw(number));
            s.currenty(s.margintop() + o.ypagnr);
            s.text(number);
        }
        r.logo(i);
        s.endoverlay();
    }
}

} // namespace

admi_report_run::admi_report_run(print_job& j) : job(j)
{
    if (!j.host) return;
    session = j.host->document_session();
    lcalias = j.host->document_alias();
}

// Copies the values once, so a later change in the window does not reach a run already prepared.
// The risk reports use s_totaaladmi and s_subtotadmi as the base for percentages and surcharges.
void take_window_settings(admi_report_run& run, const locals& l)
{
    run.admi_inhouding = l.admi_inhouding;
    run.admi_inhoudingbedrag = l.admi_inhoudingbedrag;
    run.s_totaaladmi = l.s_totaaladmi;
    run.s_subtotadmi = l.s_subtotadmi;
    run.admi_ophoog = l.admi_ophoog;
    run.admi_ophoogperc = l.admi_ophoogperc;
    run.admi_wekenpertermijn = l.admi_wekenpertermijn;
    run.s_admin = l.s_admin;
    // the site hut's week in the weekly report
    run.admi_nacalc3 = l.admi_nacalc3;
}

std::span<const admi_dispatch_row> admi_dispatch()
{
    return dispatch_rows;
}

// The first row whose code starts the report code wins, so a longer code that begins with another
// row's code must stand above that row. Without a match the result is an empty builder, which the
// caller tests before calling.
admi_builder admi_builder_for(std::string_view afdruk, std::span<const admi_dispatch_row> table)
{
    for (const admi_dispatch_row& row : table)
        if (begins(afdruk, row.code)) return row.builder;
    return {};
}

void maakrapportadmi(admi_report_run& run, std::span<const admi_dispatch_row> table)
{
    print_job& job = run.job;
    settings& o = job.options;
    vsview& s = job.printcontrol;
    // Declared before anything else so that its destructor runs last, after the pages are
    // decorated or when a step throws.
    const table_state state(run);
    prepare_page(run);
    if (run.lcaliasadmi.empty()) run.lcaliasadmi = run.lcalias + "ADMI";
    // -1 means the builder set no page count; a count set by the prepare step is overwritten here.
    run.lntotalpages = -1;

    // A copy, so the test after the builder still sees the starting code if the builder changes
    // the options.
    const std::string code = o.afdruk;
    if (begins(code, "inschrijfprijzen")) job.exceluitvoer = run.flexcell;
    if (const admi_builder builder = admi_builder_for(code, table)) builder(run);
    if (begins(code, "risicobasis")) job.exceluitvoer = false;

    const int pages = run.lntotalpages == -1 ? s.pagecount() : run.lntotalpages;
    s.enddoc();
    decorate_pages(run, pages);
    s.duplex(o.dubbelzijdig == 1 ? (o.dubbelhorizontaal == 1 ? 2 : 3) : 1);
}

admi_report_builders::admi_report_builders(report_builders& others,
                                           std::function<void(admi_report_run&)> prepare)
    : others_(others), prepare_(std::move(prepare))
{
}

void admi_report_builders::build(int action, print_job& job, const std::string& memo,
                                 const std::string& title)
{
    if (action != 3) {
        others_.build(action, job, memo, title);
        return;
    }
    admi_report_run run(job);
    // Runs before table_state exists, so the table state restored at the end is the one this step
    // leaves behind. An lcaliasadmi filled in here is kept.
    if (prepare_) prepare_(run);
    maakrapportadmi(run);
}

} // namespace tarnok
