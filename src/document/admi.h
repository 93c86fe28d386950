#pragma once
// `admi`, the contract administration of a document window, as the grid, the window and
// the print path call it. The administration's own object (`admi_object`, src/admin/)
// implements it and the document window installs it; `neutral_admi` stands in where no
// window is, answering that nothing is locked.

#include "platform/text/date.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// The statement figures of src/admin/statement.h.
struct statement_totals;
struct final_account_figures;
struct final_account_inputs;

// One row of the billing-period table: number, first and last day, print date (empty
// without a billing-period record or when fixed without one).
struct termijn
{
    int nummer = 0;
    text::date start, eind, printdatum;
};

// The amounts of fixed billing periods as their records hold them; the high VAT base
// split at 1 October 2012 (before: `tnbtwhoog2000`, from then on: `tnbtwhoog2001`) with
// its VAT at 19 % and 21 % in `tnbtwhoogecht`.
struct fixed_period_sums
{
    double tnsubtotaal = 0, tnstaart = 0, tnmeerwerk = 0, tnwijziging = 0, tnextradeclaraties = 0,
           tnkortingen = 0, tnbtwhoog2000 = 0, tnbtwhoog2001 = 0, tnbtwlaag = 0, tnbtwnul = 0,
           tnbtwhoogecht = 0;
};

// The nine amounts of one fixed billing period.
struct fixed_period_amounts
{
    double tnsubtotaal = 0, tnstaart = 0, tnmeerwerk = 0, tnwijziging = 0, tnextradeclaraties = 0,
           tnkortingen = 0, tnbtwhoog = 0, tnbtwlaag = 0, tnbtwnul = 0;
};

class admi
{
public:
    virtual ~admi() = default;

    // The span of a report and what a later fixing of its statement takes: the period or
    // week, its days, which items a statement shows, the billing periods, and the
    // period's amounts for the no-argument `savetermijn`.
    text::date startdatum, enddatum;
    int ntermijn = 0;
    int lntonen = 1;
    std::vector<termijn> atermijn;
    text::date daanvangwerk;
    int nwekenpertermijn = 4;
    std::string talias;
    text::date tprintdatum;
    // An imported period: stored as it stands, without asking and without saving, into
    // the administration table `talias_admi` (empty: `talias` followed by "admi").
    bool timport = false;
    std::string talias_admi;
    double tsubtotaal = 0, tstaart = 0, tmeerwerk = 0, twijzigingen = 0, tdeclaraties = 0,
           tkortingen = 0, tbtwhoog = 0, tbtwlaag = 0, tbtwnul = 0;

    // The read-only period services on the selected document table and the print copy
    // `admi`; without an administration they find no start of work and no fixed period.
    virtual bool setdatumaanvangwerk(bool /*tlshowmess*/ = true) { return false; }
    virtual bool setwekenpertermijn() { return false; }
    virtual bool settermijnarray() { return false; }
    virtual int getlaatstetermijn(const std::string& /*tcalias*/ = {}) { return 0; }
    virtual text::date getstartdatumtermijn(int /*tntermijn*/, const std::string& /*tcalias*/ = "admi")
    {
        return {};
    }
    virtual text::date geteinddatumtermijn(int /*tntermijn*/, const std::string& /*tcalias*/ = "admi")
    {
        return {};
    }
    // The sums of the fixed periods before `tntermijn`; true when the last of them was
    // paid in another currency.
    virtual bool getbedragentottermijn(int /*tntermijn*/, fixed_period_sums& /*sums*/)
    {
        return false;
    }
    // The amounts of the fixed period `tntermijn` in the print copy `admi`; false when it
    // has no record of that period.
    virtual bool getbedragenintermijn(int /*tntermijn*/, fixed_period_amounts& /*amounts*/)
    {
        return false;
    }
    // The administration week of the date, the report date when empty.
    virtual int getweeknr(text::date /*d*/ = {}) const { return 1; }
    // Whether the date (yyyymmdd) lies in a closed billing period; with "notalk" no
    // message is shown.
    virtual bool istermijnlocked(const std::string& date, std::string_view talk) = 0;
    // `admi.recalcbudget`: the current item's or claim's amount spread over its cost-split
    // rows; nothing without the administration object.
    virtual void recalcbudget() {}

    // A contract variation is being added as a new item (`admi.bestekswijziging`).
    bool bestekswijziging = false;
    // What the window's keys and mouse reach: the basic data are complete (true without
    // the administration object), a new daily report, a contract variation, the item's
    // remark and the properties dialog (nothing without it).
    virtual bool isbasicinfocompleet(bool /*show_message*/) { return true; }
    virtual void nieuwdagrapport() {}
    virtual void addbestekswijziging() {}
    virtual void opmerking() {}
    // The delete command's rows of the administration: a budget cost-split line, an
    // extra claim, a discount; nothing without the administration object.
    virtual void delbudget() {}
    virtual void delextradeclaratie() {}
    virtual void delkorting() {}
    virtual void infoadmi() {}
    // Fixing the statement of the print: a billing period from the object's period, the
    // final account; 1 fixed now, 0 fixed before (a copy), -1 not fixed (a concept).
    virtual int savetermijn() { return -1; }
    virtual int saveafrekenstaat() { return -1; }
    // The post-calculation of the days from `start` to `end` into the work table `ukraw`;
    // nothing without the administration object.
    virtual void berekeningnacalculatiexcalc(text::date /*start*/, text::date /*end*/) {}
    // The statements on the print copies `zp` and `admi`, into `_rawtemp`: a progress
    // statement in two steps (gathering, pricing), the final account, the risk
    // settlement (its total); nothing, and 0, without the administration object.
    virtual void initreporttermijn(bool /*tlbudgetten*/ = false) {}
    virtual void initreporttermijn2(const std::string& /*tcperiod*/, statement_totals& /*totals*/,
                                    bool /*tlsplitsen*/ = false, bool /*tlcontrole*/ = true)
    {
    }
    virtual void initreportafrekenstaat(int /*tnverwachting*/, final_account_figures& /*figures*/,
                                        const final_account_inputs& /*inputs*/)
    {
    }
    virtual double initreportrisicoregeling(bool /*llraam*/, bool /*llalles*/, int /*lnperiode*/)
    {
        return 0;
    }
    // The extra claims and the discounts of the span added to `_rawtemp`, with `tlalles`
    // every one dated up to `enddatum`; nothing without the administration object.
    virtual void initreportdeclaraties(bool /*tlalles*/) {}
    virtual void initreportkortingen(bool /*tlalles*/) {}

    // The work report table wrap.bwk (`admi.createwraptable`), for the weekly report
    // print and the import of another package's administration: with the work
    // administration on, open exclusively and selected in order `wrap`, made when
    // missing; neutral: opens nothing.
    virtual void createwraptable() {}
};

class neutral_admi : public admi
{
public:
    bool istermijnlocked(const std::string&, std::string_view) override { return false; }
};

} // namespace tarnok
