#pragma once
// The amount pages of the settlement statement and the final account: captions with an
// amount in the middle (M) or right (R) column, each followed by its lines, and their VAT
// block.

#include "print/engine/print_job.h"
#include "print/layouts/statement_lines.h"

#include <string>

namespace tarnok::detail {

inline constexpr int M = 2, R = 3;

class amount_page
{
public:
    explicit amount_page(print_job& job) : job_(job) {}
    void down(double lines);
    void line(const std::string& caption, const bedrag_of_streep& amount, int column,
              double after = 1);
    void rule(int column) { line("", "-----", column); }
    // "Bestekswijzigingen" and "Extra declaraties" in M and a rule; for less work under the
    // 10 % rule the total (under `caption`), its 10 % and a rule; then "Totaal minderwerk"
    // or "Totaal meerwerk" in R. Answers the 10 % amount (0 where the rule does not apply).
    double more_and_less_work(const std::string& caption);
    // With `a_btw`: the high, low and (when its base is not 0) zero rate lines, the VAT of
    // the periods and the totals; `zero_amount` prints "0,00" on the zero-rate line.
    void vat(double exclusief, bool zero_amount);

private:
    print_job& job_;
};

} // namespace tarnok::detail
