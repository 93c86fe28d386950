#pragma once
// `admi`, the contract administration of a document window, as the grid, the window and
// the print path call it. The administration's own object (`admi_object`, src/admin/)
// implements it and the document window installs it; `neutral_admi` stands in where no
// window is, answering that nothing is locked.

#include "platform/text/date.h"

#include <string>
#include <string_view>

namespace tarnok {

// The statement figures of src/admin/statement.h.
struct statement_totals;
struct final_account_figures;
struct final_account_inputs;

class admi
{
public:
    virtual ~admi() = default;
    // Whether the date (yyyymmdd) lies in a closed billing period; with "notalk" no
    // message is shown.
    virtual bool istermijnlocked(const std::string& date, std::string_view talk) = 0;
    // `admi.recalcbudget`: the current item's or claim's amount spread over its cost-split
    // rows; nothing until the administration exists.
    virtual void recalcbudget() {}

    // A contract variation is being added as a new item (`admi.bestekswijziging`).
    bool bestekswijziging = false;
    // What the window's keys and mouse reach: the basic data are complete (true until the
    // administration exists), a new daily report, a contract variation, the item's remark
    // and the properties dialog (nothing until then).
    virtual bool isbasicinfocompleet(bool /*show_message*/) { return true; }
    virtual void nieuwdagrapport() {}
    virtual void addbestekswijziging() {}
    virtual void opmerking() {}
    // The delete command's rows of the administration: a budget cost-split line, an
    // extra claim, a discount; nothing until the administration is there.
    virtual void delbudget() {}
    virtual void delextradeclaratie() {}
    virtual void delkorting() {}
    virtual void infoadmi() {}
    // Fixing the statement of the print: a billing period from the object's period, the
    // final account; 1 fixed now, 0 fixed before (a copy), -1 not fixed (a concept).
    virtual int savetermijn() { return -1; }
    virtual int saveafrekenstaat() { return -1; }
    // The post-calculation of the days from `start` to `end` into the work table `ukraw`;
    // nothing until the administration exists.
    virtual void berekeningnacalculatiexcalc(text::date /*start*/, text::date /*end*/) {}
    // The statements on the print copies `zp` and `admi`, into `_rawtemp`: a progress
    // statement in two steps (gathering, pricing), the final account, the risk
    // settlement (its total); nothing, and 0, until the administration exists.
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
