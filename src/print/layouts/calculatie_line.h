#pragma once
// `calculatieregel`, the line printer of the estimate (report kinds "calculatie" and
// "calculatievorad"): an item's first text line with its unit, quantity, settlement and
// VAT code, cost, unit price and amount; its further text lines; and the build-up lines
// under it (work packages, tariff and element lines) with the build-up columns chosen.
// The engine's answers (production, prices, cost, item quantity) are asked of the
// document window's calculation engine on the table row the print row was made from.

namespace tarnok {

class print_job;

// Prints the current print row at y and returns its amount in the print currency: an
// item's first text line its amount, a work package its amount, a tariff line its
// quantity times its unit price, any other row 0. Columns stand at the y the row starts;
// the text moves y below its last line, over a new page where the page is full. With
// `llnietprinten` nothing is drawn and y stays; the amount is the same.
double calculatieregel(print_job& job, bool llnietprinten = false);

} // namespace tarnok
