#pragma once
// `admi`, the contract administration of one document window: the state of the
// administration, its report dates, the calendar of billing periods and its lock, the
// fixing of progress statements and of the final account, extra claims and discounts,
// budget lines and the remarks of items.
//
// It works on the window's document table (alias: the window's name), its settings
// object and its administration table ("admi.bwk" beside the working copy, alias: the
// name followed by "admi"); the print copies open as `zp` and `admi` serve where an
// operation says so. Whatever lies above it (dialogs, the grid, saving) it asks of its
// window through `admi_view`. Every operation leaves the document table selected.

#include "admin/period_records.h"
#include "admin/statement.h"
#include "document/admi.h"
#include "document/calc_interface.h"
#include "document/document_host.h"
#include "document/document_settings.h"
#include "document/locals.h"
#include "document/undo_interface.h"
#include "platform/text/date.h"
#include "platform/xbase/session.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// What the administration needs of its document window beyond its document.
class admi_view
{
public:
    virtual ~admi_view() = default;
    // `testforeditobject`: true while an in-place cell editor stays open.
    virtual bool testforeditobject() = 0;
    // Cell editing ended (`sheet.startedit` with "xx").
    virtual void end_edit() = 0;
    // The current screen line, or every screen line, drawn again.
    virtual void redraw_line() = 0;
    virtual void redraw_all() = 0;
    virtual void set_caption(const std::string& caption) = 0;
    // The status label on the ruler (`lbladmi`).
    virtual void set_status(const std::string& text) = 0;

    // The program's clock (the calculation engine's, which tests set).
    virtual text::date today() const { return text::date::today(); }
    // `frmtermijnvastleggen` with a period number, or 0 for the final account: 1
    // "Definitief", 0 "Concept".
    virtual int frmtermijnvastleggen(int /*period*/) { return 0; }
    // `frmMemoAdmi` on the current item: the general remark to keep (the week remarks it
    // stores itself); the text given when cancelled.
    virtual std::string frmMemoAdmi(const std::string& text, const std::string& /*caption*/)
    {
        return text;
    }
    // `frmInfoAdmi`, the administration's properties, over the window's document.
    virtual void frmInfoAdmi() {}
    // The other administration to take over (`merge`: the merge's open dialog, else the
    // file dialog's action 7); empty when cancelled.
    virtual std::string choose_administration(bool /*merge*/) { return {}; }
    // `frminvoerweekrapport` with the choice letter: true when confirmed.
    virtual bool frminvoerweekrapport(const std::string& /*keuze*/) { return false; }
    // `frmInvoegenKeet`: the last week to take over, 0 when cancelled.
    virtual int frmInvoegenKeet(int /*first*/, int /*last*/) { return 0; }
    // `frmmemo`: a log under a caption.
    virtual void frmmemo(const std::string& /*text*/, const std::string& /*caption*/) {}
    // The window's save (`frmbestek.savebestek(action, automatic)`) and save-as
    // (`savebestekas(action)`); true when the document was written.
    virtual bool savebestek(const std::string& /*action*/, bool /*automatic*/) { return false; }
    virtual bool savebestekas(const std::string& /*action*/) { return false; }
    // `calc.recalcall`, `scope(0)`, `mychangeview(view, repaint)`, `reindex`, the insert
    // command (`keypress(146, 2)`) and `bestek.addbestekspost`.
    virtual void recalcall() {}
    virtual void scope() {}
    virtual void mychangeview(const std::string& /*view*/, bool /*repaint*/) {}
    virtual void reindex() {}
    virtual void keypress(int /*code*/, int /*shift*/) {}
    virtual void addbestekspost() {}
    // `scrollbarv.zetpositie`; `sheet.postafdrukken` from the caret's line.
    virtual void zetpositie() {}
    virtual void postafdrukken() {}
    // After a new day or week report: the caret below the heading rows of part "23", the
    // view "weekrapport", and the grid's layout chosen afresh.
    virtual void caret_below_headings() {}
    // The grid's first column opened for typing on the current row.
    virtual void edit_first_column() {}
    // `goKelm.knopaanpassen(command, window)`.
    virtual void knopaanpassen(const std::string& /*command*/) {}
    // The window's undo journal; none records nothing.
    virtual undo_interface* undo() { return nullptr; }
    // The window's calculation engine (none: prices stay as the lines hold them) and
    // the user's name (`oapp.global.username`).
    virtual calc_interface* calc() { return nullptr; }
    virtual std::string username() const { return "common"; }
    // `rewrite` writes the document table anew, its deleted rows left out and the rows
    // after them renumbered: the window keeps its screen on the same rows across it.
    virtual void across_rewrite(const std::function<void()>& rewrite) { rewrite(); }
};

// A billing period to fix and its nine amounts, each of the period alone.
struct termijn_vastleggen
{
    int ntermijn = 0;
    text::date printdatum, startdatum, enddatum;
    std::string alias;      // the document window's name
    std::string alias_admi; // empty: alias followed by "admi"
    double subtotaal = 0, staart = 0, meerwerk = 0, wijziging = 0, extradeclaraties = 0,
           kortingen = 0, btwhoog = 0, btwlaag = 0, btwnul = 0;
    bool import = false;
};

// The running sums of extra claims and discounts of a statement: before the span (tot)
// and up to its end (tm). The caller sets them to 0.
struct claim_sums
{
    double totextradeclaraties = 0, tmextradeclaraties = 0, totkortingen = 0, tmkortingen = 0;
};

class admi_object : public admi
{
public:
    admi_object(xbase::session& s, document_host& host, locals& l, admi_view& view,
                document_settings settings = {});
    // The program's settings again, after the options changed them.
    void take_settings(const document_settings& settings) { settings_ = settings; }

    // The span, the billing periods and the period to fix live in `admi`.
    bool insavetermijn = false;
    // The claims' VAT parts of the last `initreportdeclaraties`.
    double tmdeclbtwhoog = 0, tmdeclbtwlaag = 0, tmdeclbtwnul = 0;

    // The administration as a whole.
    void createadmitable(bool tlvraagovernemen = false);
    void setadmidefinitief(bool tlgereed = true);
    void setadmiafgesloten(bool tlafgesloten = true);
    bool isbasicinfocompleet(bool tlshowmess) override;
    // False when stopped or cancelled; confirmed, the window shows the weekly report of
    // the report window's date.
    bool nieuwdagrapport(const std::string& tckeuze);
    void nieuwdagrapport() override { nieuwdagrapport("A"); }
    void invullendagweekrapport();
    void setgereed();
    void setnextday();
    void setprevday();
    void setwindowcaption();
    void infoadmi() override;
    // The weeks of a site-hut copy of this administration taken over, and the
    // administrations of other documents merged into this one; each shows its log.
    void invoegenkeetadministratie();
    void samenvoegenadministratie();
    void addbestekswijziging() override;
    // True when the document was saved; false when the save failed or save-as was
    // cancelled.
    bool savebestek();

    // `getweeknr`: the administration week of the date (the report date when empty),
    // counted from the Monday on or before the start of work; at least 1.
    int getweeknr(text::date d = {}) const override;
    // The status line and the caption as `setwindowcaption` shows them.
    std::string status_line() const;
    std::string caption() const;

    // Billing periods. The first three read the selected document table (the window's or
    // the print copy `zp`).
    bool setdatumaanvangwerk(bool tlshowmess = true) override;
    bool setwekenpertermijn() override;
    static text::date eerstemaandagvanaanvangwerk(text::date d);
    bool settermijnarray() override;
    // The last fixed period of the alias; without one the print copy `admi` when open,
    // else the window's administration table. 0 when none.
    int getlaatstetermijn(const std::string& tcalias = {}) override;
    text::date getstartdatumtermijn(int tntermijn, const std::string& tcalias = "admi") override;
    text::date geteinddatumtermijn(int tntermijn, const std::string& tcalias = "admi") override;
    // Whether the date (yyyymmdd; empty counts as locked, a text that is no date does not)
    // lies up to the end of the last fixed period of the window's administration; "talk"
    // shows the message.
    bool istermijnlocked(const std::string& date, std::string_view talk) override;
    // The same for the report date.
    bool istermijnlocked(std::string_view talk);

    // Fixing: 1 written, 0 fixed before (a copy), -1 not written (concept, refused).
    int savetermijn() override;
    int savetermijn(const termijn_vastleggen& period);
    int saveafrekenstaat() override;

    // Extra claims and discounts of the current row and their statement lines.
    void addextradeclaratie();
    void addkorting();
    void delextradeclaratie() override;
    void delkorting() override;
    // Copies the entries up to `enddatum` into the print line table `report` (when given)
    // and, unless `tlalles`, sums them into `sums`; works on the window's document table
    // when open, else on the print copy `zp`.
    void initreportdeclaraties(bool tlalles, claim_sums& sums, xbase::table* report);
    void initreportkortingen(bool tlalles, claim_sums& sums, xbase::table* report);
    // The same into the open print line table `_rawtemp`.
    void initreportdeclaraties(bool tlalles) override;
    void initreportkortingen(bool tlalles) override;
    void setafgerond();

    // Progress statements, on the print copies `zp` (order zp1) and `admi` (tags dp and
    // pd). The gathering makes the print line table `_rawtemp` (the caller deleted the
    // previous one) and leaves it selected; the pricing works on it and adds into
    // `totals`. `tcperiod` is "termijn", "week" or "afrekening"; the check of a "termijn"
    // compares the totals before the span with the fixed periods and warns of a
    // difference.
    void initreporttermijn(bool tlbudgetten = false) override;
    void initreporttermijn2(const std::string& tcperiod, statement_totals& totals,
                            bool tlsplitsen = false, bool tlcontrole = true) override;
    void percentagesuaw();
    // `admibedrag` of the current row of the selected table.
    double getbedrag() const;
    // The sums of the fixed periods 1 to `tntermijn` - 1; true when the record of period
    // `tntermijn` - 1 holds converted amounts.
    bool getbedragentottermijn(int tntermijn, fixed_period_sums& sums) override;
    // The amounts of fixed period `tntermijn`; false, all 0, without its record.
    bool getbedragenintermijn(int tntermijn, fixed_period_amounts& amounts) override;
    // High, low and zero VAT bases of the tender schedule of the window's own table.
    void getbtwinschrijfstaat(double& tnbtwhoog, double& tnbtwlaag, double& tnbtwnul);

    // The final account over the print copies: every executed quantity that deviates
    // from the contract, the claims and discounts up to `enddatum`, the amounts paid in
    // the fixed periods, the VAT bases and their explanation, into `figures` (made at
    // zero by the caller); the lines stay in `_rawtemp`. `tnverwachting` 1 computes the
    // forecast on the expected quantities.
    void initreportafrekenstaat(int tnverwachting, final_account_figures& figures,
                                const final_account_inputs& inputs) override;

    // The risk settlement of the fixed billing periods: all of them, or settlement period
    // `lnperiode` (billing periods 3n - 2 to 3n); `llraam` adds the shares of the
    // calculation lines of a framework contract. The rows stay in `_rawtemp`; answers
    // their total, 0 when a period of the range has no end date.
    double initreportrisicoregeling(bool llraam, bool llalles, int lnperiode) override;

    double percuitvoering = 0, percalgemenekosten = 0, percwinst = 0, perckorting = 0;
    double percverreken = 0, percverreken2 = 0, percuawtermijn = 0;

    // The post-calculation of the days from `start` to `end`: per tariff the estimate's
    // quantity for the administered part against the hours and costs registered for the
    // project, into the work table `ukraw` (made when none is open), left open on its
    // first row.
    void berekeningnacalculatiexcalc(text::date start, text::date end) override;

    // wrap.bwk of the window (see `admi`).
    void createwraptable() override;

    // Budget lines.
    void recalcbudget() override;
    void delbudget() override;

    // The remarks of the current item.
    void opmerking() override;

    std::string admi_alias() const { return host_.name() + "admi"; }

private:
    // The view settings and the row's part a new report compares with.
    struct report_view
    {
        std::string mode, part;
        int all = 0, romp = 0, calc = 0;
        bool definitive = false;
    };
    report_view current_view();
    void into_weekly_report_view(const report_view& before);
    void step_day(bool next);
    xbase::table& document();
    xbase::table* header_record();
    text::date today() const { return view_.today(); }
    bool add_entry(bool claim);
    void delete_entry(bool claim);
    // After blanking rows of the document: the blank rows removed, the caret on `before`
    // (the top when 0), the grid drawn again and the document changed.
    void rows_removed(xbase::table& t, long before);
    void report_entries(bool claim, bool tlalles, claim_sums& sums, xbase::table* report);
    // The administration table a lock or fixing works on: the alias or the window's.
    xbase::table* admi_table(const std::string& alias);
    void check_fixed_periods(statement_totals& totals);

    xbase::session& s_;
    document_host& host_;
    locals& l_;
    admi_view& view_;
    document_settings settings_;
    period_cache records_;
};

} // namespace tarnok
