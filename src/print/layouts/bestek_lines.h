#pragma once
// The line printers of the bestek family that are not item lines: the page
// subtotal and contract sum of the tender form with its signature lines, the lines of a
// table of contents and of a summary of amounts, the title line of a paragraph, a
// paragraph of the safety-and-health plan and a note. Each prints at the job's current y
// in the column table `settabs` prepared; the tender-form blocks and the texts of several
// lines move y as their comments say, the others leave it. Amounts of the tender form
// print 0,00 for zero in the estimate module ("CALC") and nothing elsewhere.

#include <string>

namespace tarnok {

class print_job;
struct print_rows;

// The subtotal at the page foot, a new page of the current row's part and the carried-over
// subtotal at its head ("SUBTOTAAL", "TRANSPORT SUBTOTAAL"; in the German layout only the
// sum, no page break). A variation kind 5 prints the extra and the less work apart. Its
// texts are recorded as cells of type "subtotaal"; y ends two text heights lower.
void inschrijfstaatsubtotaal(print_job& job, double bedrag, double bedragminder);
// The totals or the contract sum of the tender form and the signature lines, with the
// tenderers in the estimate module; y ends below the last line.
void inschrijfstaataanneemsom(print_job& job, double bedrag, double bedragminder);
// One line of a table of contents: "title<TAB>page". A safety-and-health title of over 80
// characters goes on on the next line, where y then stands.
void inhoud(print_job& job, const std::string& entry);
// Drops the empty continuation lines of items (part "23", line number above 1) from the
// print rows; line 1 of an item always stays. Takes the print line table, never a
// document's own rows.
void removeemtylines(print_rows& rows);
// One line of a summary of amounts (number, text, amount), and the rule above its total.
void samenvatting(print_job& job, const std::string& nummer, const std::string& tekst,
                  double bedrag, bool vet);
void samenvattingstreep(print_job& job);
// The number and the first text line of the current row; y moves below that line.
void paragraaftitel(print_job& job);
// The current row's rich text without its table placeholder lines ("<<risico-tabel>>",
// "<<tabel>>"); y moves below it, over a new page where the page is full.
void paragraafvg(print_job& job);
// The current row's note text, its empty lines taking no room; y moves below it.
void notitie(print_job& job);

} // namespace tarnok
