#pragma once
// The blocks that complete the estimate print around its item lines: the subtotal before
// the tail items, the total or contract sum with its VAT, cost and difference lines and
// its place, date and tenderers (or, per business unit, the unit's surcharges), the VAT
// lines, the header above an item's build-up, an item's cost and difference, a business
// unit's surcharges under an intermediate item; and two small printers of other lists:
// a materials-list row and the header of an element's build-up. The subtotal records its
// texts as cells of type "subtotaal" and the total block as "totaal", each cleared at its
// end. Amounts print nothing for zero unless a block says otherwise.

#include <string>

namespace tarnok {

class print_job;

// The running total, a new page of the current part and the carried-over total (in ERP
// mode with a materials surcharge: without it, and the surcharge with its percentage);
// y ends two lines below it.
void calculatiesubtotaal(print_job& job, double totaal, double materiaaltoeslagen,
                         double materialeninclusief);

struct vat_bases
{
    double code1 = 0, code2 = 0, code3 = 0; // the item amounts per VAT code
    double hoog = 21, laag = 6, nul = 0;    // the rates in percent
};

// The total block; `geenplaatsdatum` leaves out the place, date and tenderers, `eenheid`
// names the business unit of a print per unit. y ends below the block.
void calculatieaanneemsom(print_job& job, double totaal, double totalekosten, const vat_bases& btw,
                          bool geenplaatsdatum = false, const std::string& eenheid = {});
// The VAT lines (or the single spread line) and the total including VAT; y stays on the
// last line written.
void calculatiebtw(print_job& job, const vat_bases& btw, double totaal);
// The column heads above an item's build-up lines, in 7 points between two rules.
void calculatiekoponderbouwing(print_job& job);
// Cost price, and for a main item followed by a main item or heading also tender price
// and difference.
void calculatieverschil(print_job& job, double kostprijs, double inschrijfprijs,
                        const std::string& post, const std::string& volgendepost);
// In a print per business unit: the surcharges of the unit under an intermediate item.
void calculatiekramelopslagen(print_job& job, const std::string& post, const std::string& eenheid);
// One row of the materials list (the current print row); y moves below its text.
void bouwstofregel(print_job& job);
// The column heads above a composite element's build-up in the element list.
void kopbasiselementen(print_job& job);

} // namespace tarnok
