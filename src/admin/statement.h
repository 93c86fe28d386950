#pragma once
// The named values a statement computation fills for its caller: the progress-statement
// totals and the final-account figures. The caller makes them at zero before the call and
// reads them afterwards; the computation only adds to them, except where its step says it
// replaces a value.

#include <optional>
#include <string>

namespace tarnok {

// Totals before the span (tot) and up to its end (tm). The VAT accumulators are optional:
// one the caller leaves empty is kept by the computation for the call and stays empty.
struct statement_totals
{
    double totsub = 0, tmsub = 0, totstaart = 0, tmstaart = 0, totmeerwerk = 0, tmmeerwerk = 0;
    double totwijziging = 0, tmwijziging = 0, totextradeclaraties = 0, tmextradeclaraties = 0;
    double totkortingen = 0, tmkortingen = 0;
    // The site-cost percentage the pass priced with.
    double percuitvoering = 0;
    std::optional<double> tmbtwlaag, tmbtwnul, tmwijzbtwlaag, tmwijzbtwnul, tmdeclbtwlaag,
        tmdeclbtwnul;
    // Set by the check of a billing period only.
    std::optional<double> totbtwhoog, totbtwlaag, totbtwnul, totbtwhoogecht;

    // Every VAT accumulator made at zero.
    static statement_totals with_vat()
    {
        statement_totals t;
        t.tmbtwlaag = t.tmbtwnul = t.tmwijzbtwlaag = t.tmwijzbtwnul = 0.0;
        t.tmdeclbtwlaag = t.tmdeclbtwnul = 0.0;
        t.totbtwhoog = t.totbtwlaag = t.totbtwnul = t.totbtwhoogecht = 0.0;
        return t;
    }
};

// The final account's figures and its VAT explanation.
struct final_account_figures
{
    double naanneemsom = 0, nvmeerwerk = 0, nvminderwerk = 0, nnmeerwerk = 0, nnminderwerk = 0;
    double nopen = 0, nwijzigingen = 0, nextradeclaraties = 0, nkortingen = 0, nmmtotaal = 0;
    double noverige = 0, nafrtermijnen = 0, nbtwafrtermijnen = 0, pninhoudingbedrag = 0;
    double tmbtwhoog = 0, tmbtwlaag = 0, tmbtwnul = 0, btwhoog = 0, btwlaag = 0, btwnul = 0;
    std::string lclogtext;
};

// What the print dialog gives the final account: the document kind, the option "Geen
// 10%-regeling meer- en minderwerk" and the amount fields of its pages (empty counts as
// 0); the VISI link fills `visi` and nothing else.
struct final_account_inputs
{
    std::string afdruk;
    int a_afrekengeen10procent = 0;
    // "Afgerekend in termijnen:" and "Bedrag overige:" of the page the kind shows
    // ("Staat van afrekening" or "Eindafrekening"), and "Bedrag overige:" of "Overzicht
    // betalingen".
    std::string afgerekendintermijnen, bedragoverige, bedragoverigebetalingen;
    bool visi = false;
};

} // namespace tarnok
