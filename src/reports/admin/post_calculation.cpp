/*
 * Prints the post-calculation from the work table `ukraw`: a line per record with the estimated
 * and actual amounts, optionally grouped by work kind, then the totals and, for "nacalculatie2", a
 * result summary. `work_table` finds or opens the table and owns its clean-up, so it has to
 * outlive the printing loop. The voucher's letterhead data is filled in before the first heading
 * is printed.
 */
#include "app/procedures/amounts.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/layouts/line_helpers.h"
#include "print/layouts/nacalculatie_lines.h"
#include "reports/admin/admi_builders.h"

#include <filesystem>
#include <map>
#include <memory>

namespace tarnok {

namespace {

namespace fs = std::filesystem;

// The work-kind names of the session's `werksrt`, read once; none without the table.
std::map<long, std::string> work_kind_names(xbase::session* s)
{
    std::map<long, std::string> names;
    if (!s || !s->used("werksrt")) return names;
    xbase::table& t = s->get("werksrt");
    // Puts the table back where it was after the walk to its end.
    const xbase::position_guard keep(*s, {"werksrt"});
    for (t.go_top(); !t.eof(); t.skip())
        names.emplace(static_cast<long>(t.get("nummer").as_number()),
                      text::rtrim(t.get("omschrijf").as_string()));
    return names;
}

// A number of the work table; 0 for a field its layout lacks.
double number_of(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_number() : 0;
}

// The supplier and project of the voucher's letterhead from what the dialog left.
void fill_voucher(print_job& job)
{
    auto* printers = dynamic_cast<nacalculatie_printers*>(job.regelprinters);
    // Other line printers have no voucher to fill, and the report goes on without it.
    if (!printers) return;
    const report_context& c = job.context;
    pelgrun_bon& b = printers->bon;
    b.nc_levnaam = c.nc_levnaam;
    b.nc_levpersoon = c.nc_levpersoon;
    b.nc_levadres = c.nc_levadres;
    b.nc_levpostcode = c.nc_levpostcode;
    b.nc_levplaats = c.nc_levplaats;
    b.nc_levfax = c.nc_levfax;
    b.nc_levbtw = c.nc_levbtw;
    b.nc_projectnaam = c.nc_projectnaam;
    b.nc_projectplaats = c.nc_projectplaats;
    b.nc_contactpersoon = c.nc_contactpersoon;
    b.termijn = c.ntermijn;
}

// The work table as the dialog left it open, or else its file; closed and its three files
// deleted on every path. Only the path the dialog gave is deleted: no name is built here.
class work_table
{
public:
    // A table already open in the session goes first; otherwise the file is opened in a private
    // session. With neither, `table()` is null and the report prints its headings and zero totals.
    work_table(xbase::session* s, std::string file) : s_(s), file_(std::move(file))
    {
        if (s_ && s_->used("ukraw")) {
            t_ = &s_->get("ukraw");
        } else if (!file_.empty() && fs::exists(file_)) {
            own_ = std::make_unique<xbase::session>();
            t_ = &own_->open(file_, "ukraw");
        }
    }
    // A copy would close the table and delete the files a second time, while the first object
    // still points into them.
    work_table(const work_table&) = delete;
    work_table& operator=(const work_table&) = delete;
    ~work_table()
    {
        // The table is closed before its files are removed, as an open file may refuse deletion.
        // An exception must not leave a destructor, so a failed close is swallowed.
        try {
            if (own_)
                own_->close_all();
            else if (s_ && s_->used("ukraw"))
                s_->close("ukraw");
        } catch (const std::exception&) {
            // the files are removed all the same
        }
        if (file_.empty()) return;
        // The form with an error code does not throw, so a missing index or memo file does not
        // stop the other removals. From "work.dbf" the names "work.dbf", "work.cdx" and "work.fpt"
        // are made.
        std::error_code ec;
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            fs::remove(fs::path(file_).replace_extension(ext), ec);
    }
    xbase::table* table() const { return t_; }

private:
    // Borrowed from the run and possibly null; `own_` is set only when the file was opened here,
    // and `t_` points into one of the two.
    xbase::session* s_;
    std::string file_;
    std::unique_ptr<xbase::session> own_;
    xbase::table* t_ = nullptr;
};

} // namespace

void admi_nacalculatie(admi_report_run& run)
{
    print_job& job = run.job;
    const settings& o = job.options;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    // Stays in scope to the end of the function, so that every return, the early ones below too,
    // closes the table and deletes its files.
    const work_table work(run.session, job.context.ukraw);
    fill_voucher(job);

    r.reportdeel = "nacalculatie";
    r.settabs();
    r.kopregels("23");
    r.lijnen("23");
    auto down = [&](double lines) { s.currenty(s.currenty() + lines * s.textheight()); };

    const bool by_kind = o.nc_afdruk == 3;
    const bool second = o.afdruk == "nacalculatie2";
    const std::map<long, std::string> names =
        by_kind ? work_kind_names(run.session) : std::map<long, std::string>{};
    double begroot = 0, werkelijk = 0, derden = 0;
    // The current work kind: its number, its name and its totals.
    bool have_kind = false;
    long kind = 0;
    std::string kind_text;
    double kind_begroot = 0, kind_werkelijk = 0;
    // Prints the totals gathered so far; the caller resets them when it opens the next kind.
    auto close_kind = [&] {
        down(0.5);
        nacalculatieregeltotaal(job, kind_begroot, kind_werkelijk, 1,
                                "Totaal werksoort " + kind_text);
        down(1);
    };

    if (xbase::table* t = work.table()) {
        for (t->go_top(); !t->eof(); t->skip()) {
            if (s.currenty() >= r.paginalengte) r.newpage("23");
            if (by_kind) {
                const long k = static_cast<long>(number_of(*t, "werksoort"));
                // A group opens whenever the kind differs from the record before, so the table
                // must be ordered by kind: 1, 1, 2, 1 would give three groups. `have_kind` is
                // separate because 0 is a possible kind, also the one used when the field is
                // absent.
                if (!have_kind || k != kind) {
                    if (have_kind) close_kind();
                    have_kind = true;
                    kind = k;
                    kind_begroot = kind_werkelijk = 0;
                    const auto name = names.find(k);
                    kind_text = std::to_string(k) + "   " +
                                (name == names.end() ? std::string() : name->second);
                    nacalculatieregel(job, *t, 1,
                                      name == names.end() ? std::string() : name->second);
                    down(1);
                }
            }
            nacalculatieregel(job, *t);
            const double vc = number_of(*t, "vc_bedrag");
            const double nc = number_of(*t, "nc_bedrag");
            begroot += vc;
            werkelijk += nc;
            kind_begroot += vc;
            kind_werkelijk += nc;
            // Actual costs go to `derden` when the type is 5 or the number starts with neither
            // "01" nor "02". So "030100" counts, "010100" does not, and "010100" of type 5 does.
            if (second && o.nc_afdruk != 2) {
                const std::string number = text::alltrim(t->get("nummer").as_string());
                const bool own = number.rfind("01", 0) == 0 || number.rfind("02", 0) == 0;
                if (number_of(*t, "type") == 5 || !own) derden += nc;
            }
            down(1);
        }
    }
    // The loop closes a kind when the next one begins, so the last one is closed here.
    if (have_kind) close_kind();
    down(0.5);
    nacalculatieregeltotaal(job, begroot, werkelijk, 0, "Totaal");

    if (o.nc_resume != 1 || !second) return;
    // Starts a new page unless there is room for ten more lines, to keep the summary together.
    if (s.currenty() + 10 * s.textheight() >= r.paginalengte) r.newpage("23");
    const double opbrengst = job.context.afrekenstaat;
    // Caption and amount share one line; the caller moves down afterwards.
    auto line = [&](const std::string& caption, double amount) {
        algemeneregel(job, caption, 2);
        algemeneregel(job, maakgetal(amount, true, 2), 5, 3);
    };
    down(3);
    s.fontbold(true);
    algemeneregel(job, "Resumé", 2);
    s.fontbold(false);
    down(2);
    line("Opbrengst", opbrengst);
    down(1);
    line("Kosten", werkelijk);
    down(0.7);
    algemeneregel(job, "-----", 4);
    down(0.7);
    // With revenue 1000, costs 800 and `derden` 300 this gives 200, and the last line, which
    // leaves out the own costs, 700.
    line("Resultaat", opbrengst - werkelijk);
    down(1.2);
    if (o.nc_afdruk == 2) return;
    line("Kosten derden", derden);
    down(1);
    line("Dekking", opbrengst - derden);
    down(1);
}

} // namespace tarnok
