#pragma once
// The helpers every line printer shares: a text, amount or rule in a column of the job's
// column table (`algemeneregel`), the splitting of a text that does not fit its column
// (`splitsregel`) and the placements of right-aligned values. They draw on the job's
// surface at its current y and leave y where it was. Numbers print through `maakgetal`
// (app/procedures/amounts.h), column heads through `rawprint::lijnencel`.

#include <optional>
#include <string>

namespace tarnok {

class print_job;

// Column k of `tabs23`: a text beginning with five dashes is a rule over the column half
// a text height below y; alignment 3 ends the text 0.15 cm left of stop k (the right
// edge of the column before it), 2 centres it between stop k and k+1, 1 starts it,
// right-trimmed, at stop k.
void algemeneregel(print_job& job, const std::string& text, int k, int alignment = 1);

// Leaves in `text` what fits the width and in `rest` what follows, the text cut at a
// blank, "/", ";", "-" or carriage return where it can (a blank dropped, any other break
// character kept at the end), hard otherwise, and always at the first carriage return.
// Without a width: column k less 0.1 cm; a negative width -m: stop k to stop m less
// 0.1 cm; a positive one is twips. Each piece holds at least one character, so a caller
// that prints and splits again until `rest` is empty always ends.
void splitsregel(print_job& job, std::string& text, std::string& rest, int k,
                 std::optional<double> width = std::nullopt);

// The tenderers A, B and C of the options that have a name, each wrapped in the text
// column one line under the other, two lines after each, a new page of part "23" first
// where the page is full. A place follows its name on a line of its own (for B and C,
// unless `places_apart`, after a comma on the same line).
void tenderers(print_job& job, bool places_apart);

// Writes a text so that it ends at x (twips from the left margin) on the current line.
void text_ending_at(print_job& job, double x, const std::string& text);
// Writes a text ending `gap` cm left of stop k of `tabs23`.
void text_before_stop(print_job& job, int k, const std::string& text, double gap = 0.15);
// Writes a text, right-trimmed, starting at stop k of `tabs23`.
void text_at_stop(print_job& job, int k, const std::string& text);
// A horizontal line between two x (twips from the left margin) at y.
void rule(print_job& job, double x1, double x2, double y);
// A rule from stop k + 0.1 cm to stop k+1 - `gap` cm, `above` text heights above y.
void rule_over_column(print_job& job, int k, double above, double gap = 0.1);

} // namespace tarnok
