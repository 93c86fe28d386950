#pragma once
// The document rows that the safety-and-health plan and the registration forms print:
// the print row and the plan fields that only these prints read.

#include "print/engine/print_rows.h"

#include <string>
#include <vector>

namespace tarnok {

class print_job;

struct plan_copy_row
{
    print_row p;
    std::string vgdatum;
    double vgduur = 0;
    bool vgselect = false;
    std::string jaarmaand, regdatum1, regdatum2, regtekst;
};

// The live rows of the job's document table in its main order `zp1`; record, order and
// filter of the table are as before afterwards. `besteksoort` gets the document kind of
// settings record "0010".
std::vector<plan_copy_row> read_plan_rows(const print_job& job,
                                          std::string* besteksoort = nullptr);
// Rows in the main order, stable for equal keys.
void sort_plan_rows(std::vector<plan_copy_row>& rows);
// The print line table of the job made of those rows, current on the first.
void load_plan_rows(print_job& job, const std::vector<plan_copy_row>& rows);

// A row's page-break mark: layout code "1" or one of odd character code.
bool page_break_mark(const print_row& r);

// The start of a plan print: the engine's state for the bestek's prints (its document kind
// from settings record "0010"), the orientation of the job, the document started in the
// job's font; the rows of the document as `read_plan_rows` gives them.
std::vector<plan_copy_row> start_plan_print(print_job& job);
// The end: the duplex of the job, the progress window closed, the print line table empty.
void end_plan_print(print_job& job);

} // namespace tarnok
