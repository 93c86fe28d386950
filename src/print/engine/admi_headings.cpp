/*
 * Builds the rows from which the column heading of a site-hut report, post-calculation, budget,
 * price list or statement is chosen. A row holds a number, the print kinds it serves, an optional
 * test and the table to draw. `heading_dispatch` builds the list once and keeps it, so whatever
 * depends on the print run has to sit in a cell's or row's lambda, which gets the context at
 * drawing time. `lijnen` draws the first row that matches, so among rows with one number the
 * narrow ones stand before the open one.
 */
#include "print/engine/heading_tables_p.h"
#include "print/engine/print_job.h"

namespace tarnok {

namespace {

using P = place;
using context = heading_context;
using text_fn = std::function<std::string(const context&)>;

// The test runs each time the cell is about to be drawn. A cell whose test fails is skipped, but
// the column's vertical line is not affected; that takes a rule in the table's `rules`.
heading_cell when(heading_cell cell, heading_test test)
{
    cell.when = std::move(test);
    return cell;
}

// The fixed text stays empty because `text_of` takes its place when the cell is drawn. If the
// function returns an empty text, the cell is skipped.
heading_cell computed(int line, int stop, text_fn text, P at = P::L)
{
    heading_cell cell{line, stop, "", at};
    cell.text_of = std::move(text);
    return cell;
}

// The currency word: "IN EURO", or "IN GULDEN" for a document in another currency.
heading_cell money(int line, int stop, P at = P::L)
{
    heading_cell cell{line, stop, "IN EURO", at};
    // The text stays "IN EURO" here; the flag lets `draw_heading` exchange it once the document's
    // currency is known.
    cell.currency = true;
    return cell;
}

// An empty start date gives an empty text instead of a formatted empty date. A cell with this
// alone is then not drawn, while one that puts "T/M " in front still prints that prefix.
std::string date_of(const context& c)
{
    return c.job.context.startdatum.empty() ? std::string() : c.job.context.startdatum.dmy();
}

std::string number_of(const context& c)
{
    return std::to_string(c.job.context.ntermijn);
}

bool on_part(const context& c, const char* part)
{
    return c.part == part;
}

// `lines` must be the highest line number among the cells, since the lower rule is placed from it;
// a cell on a higher line would run into that rule. Each stop in `open` gets its vertical from the
// lower rule downward, so the heading text can run on across that stop.
heading_table table(ruling style, int lines, std::vector<heading_cell> cells,
                    std::vector<int> open = {})
{
    heading_table t;
    t.style = style;
    t.lines = lines;
    t.cells = std::move(cells);
    for (int stop : open)
        t.rules.push_back({stop, rule_start::lower});
    return t;
}

// The completion column and the VAT column of the statements that have them.
void add_g(heading_table& t)
{
    // Stop 6 lies between the quantity at 4 and the columns from 7 on, so a table may take this
    // column only when it leaves stop 6 free.
    t.cells.push_back(when({2, 6, "G"}, [](const context& c) { return c.job.gereedmelden; }));
}
void add_btw(heading_table& t, int stop)
{
    const heading_test on = [](const context& c) { return c.o.a_btw == 1; };
    t.cells.push_back(when({1, stop, "B"}, on));
    t.cells.push_back(when({2, stop, "T"}, on));
    t.cells.push_back(when({3, stop, "W"}, on));
}

// The standard first columns of an item statement: number, description, unit, quantity.
std::vector<heading_cell> item_columns()
{
    // Nothing is put at stop 5. The statements here open that stop, so "HOEVEELHEID" and the words
    // below it have the room of both stops, and the line at 5 starts under the heading.
    return {{1, 1, "BESTEKS"},
            {1, 3, "EEN-"},
            {1, 4, "HOEVEELHEID"},
            {2, 1, "POST-"},
            {2, 2, "OMSCHRIJVING", P::C},
            {2, 3, "HEID"},
            {2, 4, "RESULTAATS"},
            {3, 1, "NUMMER"},
            {3, 4, "VERPLICHTING"}};
}

heading_table statement(int lines, std::vector<heading_cell> more, std::vector<int> open)
{
    std::vector<heading_cell> cells = item_columns();
    cells.insert(cells.end(), more.begin(), more.end());
    return table(ruling::framed, lines, std::move(cells), std::move(open));
}

std::vector<dispatch_row> site_hut()
{
    // One table serves both staff and equipment; the first heading word is computed because the
    // table is built before the print kind is known.
    heading_table staff =
        table(ruling::boxed, 3,
              {computed(1, 1,
                        [](const context& c) {
                            return std::string(c.o.afdruk == "keetpe" ? "PERSONEEL" : "MATERIEEL");
                        }),
               {1, 2, "TOTAAL"},
               {1, 3, "MA"},
               {1, 4, "DI"},
               {1, 5, "WO"},
               {1, 6, "DO"},
               {1, 7, "VR"},
               {1, 8, "ZA"},
               {1, 9, "ZO"},
               {1, 10, "TOTAAL"},
               {1, 11, "TOTAAL"},
               {2, 2, "TOT"},
               {2, 10, "DEZE"},
               {2, 11, "T/M"},
               {3, 2, "WEEK"},
               {3, 10, "WEEK"},
               {3, 11, "WEEK"}});
    // The price columns 12 to 14 are always in the table and carry this test on each cell, so
    // without site costs their nine texts are left out together.
    const heading_test costs = [](const context& c) { return c.o.a_keetkosten == 1; };
    for (heading_cell cell : std::vector<heading_cell>{{1, 12, "PRIJS"},
                                                       {1, 13, "TOTAAL"},
                                                       {1, 14, "TOTAAL"},
                                                       {2, 12, "PRIJS"},
                                                       {2, 13, "DEZE"},
                                                       {2, 14, "T/M"},
                                                       {3, 12, "EENHEID"},
                                                       {3, 13, "WEEK"},
                                                       {3, 14, "WEEK"}})
        staff.cells.push_back(when(cell, costs));
    heading_table resume =
        table(ruling::underlined, 1,
              {{1, 1, "RESUME"}, {1, 2, "DEZE WEEK", P::R}, {1, 3, "T/M DEZE WEEK", P::R}});
    // Zero is a real value here: a negative one would mean the style's default, which puts the
    // first line half a text height lower.
    resume.first_line = 0;
    return {
        {6,
         {"keetwd"},
         {},
         table(ruling::boxed, 2,
               {{1, 1, "WERKBARE EN"},
                {1, 2, "WERKBARE"},
                {1, 3, "ONWERKBARE"},
                {1, 4, "TOELICHTING"},
                {2, 1, "ONWERKBARE DAGEN"},
                {2, 2, "DAGEN"},
                {2, 3, "DAGEN"}})},
        {7, {"keetpe", "keetma"}, {}, staff},
        {8,
         {"keetst", "keetle", "keetdi"},
         {},
         table(ruling::boxed, 1,
               {computed(1, 1,
                         [](const context& c) {
                             return std::string(c.o.afdruk == "keetst"   ? "STORTKOSTEN"
                                                : c.o.afdruk == "keetle" ? "KOSTEN LEVERANTIES"
                                                                         : "KOSTEN DIVERSEN");
                         }),
                {1, 2, "OMSCHRIJVING"},
                {1, 3, "TOTAAL DEZE WEEK"},
                {1, 4, "TOTAAL T/M WEEK"}})},
        {9,
         {"keetaa", "keetaf", "keetme", "keetop", "keetvg"},
         {},
         table(ruling::boxed, 1,
               {{1, 1, "DAG"},
                computed(1, 2,
                         [](const context& c) {
                             const std::string& k = c.o.afdruk;
                             return std::string(
                                 k == "keetaa"   ? "OPMERKINGEN VAN DE AANNEMER"
                                 : k == "keetaf" ? "VASTLEGGING VAN GEMAAKTE AFSPRAKEN"
                                 : k == "keetme" ? "MEDEDELINGEN BETREFFENDE HET WERK"
                                 : k == "keetop" ? "OPMERKINGEN VAN DE DIRECTIE"
                                                 : "V&G-PLAN");
                         })})},
        {10, {"keetres"}, {}, resume},
    };
}

std::vector<dispatch_row> post_calculation()
{
    // The star makes this a prefix, so "nacalculatie" itself and longer kinds that begin with it
    // match. The rows below are then told apart by their tests alone.
    const std::vector<std::string> kind{"nacalculatie*"};
    heading_cell raised3{2, 3, "OMSCHRIJVING", P::C, 1, true};
    heading_cell raised2{2, 2, "OMSCHRIJVING", P::C, 1, true};
    return {
        {13, kind,
         [](const context& c) {
             return c.o.nc_leverancierselectie == 1 && !c.o.nc_leverancier.empty();
         },
         table(ruling::banded, 1,
               {{1, 1, "Kostencode"},
                {1, 2, "Omschrijving"},
                {1, 4, "Prijs per eenheid", P::E},
                {1, 5, "Hoeveelheid", P::E},
                {1, 6, "Eenheid"},
                {1, 8, "Totaalbedrag", P::E}})},
        {13, kind, [](const context& c) { return c.o.nc_afdruk == 3; },
         table(ruling::banded, 2,
               {{1, 1, "WERK-"},
                {1, 2, "TARIEF-"},
                {1, 4, "EEN-"},
                {1, 6, "PRIJS", P::E},
                {1, 7, "AANTAL", P::E},
                {1, 8, "KOSTEN", P::E},
                {1, 9, "PRIJS", P::E},
                {1, 10, "AANTAL", P::E},
                {1, 11, "KOSTEN", P::E},
                {1, 12, "VERSCHIL", P::E},
                {2, 1, "SOORT"},
                {2, 2, "NUMMER"},
                raised3,
                {2, 4, "HEID"},
                {2, 6, "BEGROOT", P::E},
                {2, 7, "BEGROOT *", P::E},
                {2, 8, "BEGROOT", P::E},
                {2, 9, "WERKELIJK", P::E},
                {2, 10, "WERKELIJK", P::E},
                {2, 11, "WERKELIJK", P::E}})},
        {13, kind, [](const context& c) { return c.o.nc_afdruk == 2; },
         table(ruling::banded, 3,
               {{1, 1, "BESTEKS"},
                {1, 3, "EEN-"},
                {1, 5, "HOEVEELHEID", P::E},
                {1, 6, "PRIJS", P::E},
                {1, 7, "HOEVEELHEID", P::E},
                {1, 8, "KOSTEN", P::E},
                {1, 9, "KOSTEN", P::E},
                {1, 10, "VERSCHIL", P::E},
                {2, 1, "POST-"},
                {2, 2, "OMSCHRIJVING", P::C},
                {2, 3, "HEID"},
                {2, 5, "RESULTAATS", P::E},
                {2, 6, "PER EENHEID", P::E},
                {2, 7, "VERWERKT", P::E},
                {2, 8, "BEGROOT", P::E},
                {2, 9, "WERKELIJK", P::E},
                {3, 1, "NUMMER"},
                {3, 5, "VERPLICHTING", P::E},
                money(3, 6, P::E),
                {3, 7, "IN TERMIJN", P::E}})},
        {13,
         kind,
         {},
         table(ruling::banded, 2,
               {{1, 1, "TARIEF-"},
                {1, 3, "EEN-"},
                {1, 5, "PRIJS", P::E},
                {1, 6, "AANTAL", P::E},
                {1, 7, "KOSTEN", P::E},
                {1, 8, "PRIJS", P::E},
                {1, 9, "AANTAL", P::E},
                {1, 10, "KOSTEN", P::E},
                {1, 11, "VERSCHIL", P::E},
                {2, 1, "NUMMER"},
                raised2,
                {2, 3, "HEID"},
                {2, 5, "BEGROOT", P::E},
                {2, 6, "BEGROOT *", P::E},
                {2, 7, "BEGROOT", P::E},
                {2, 8, "WERKELIJK", P::E},
                {2, 9, "WERKELIJK", P::E},
                {2, 10, "WERKELIJK", P::E}})},
    };
}

std::vector<dispatch_row> budgets_and_prices()
{
    heading_table prices = statement(3,
                                     {{1, 6, "PRIJS"},
                                      {1, 7, "TOTAAL BEDRAG"},
                                      {1, 8, "VERREKEN-"},
                                      {2, 6, "PER EENHEID"},
                                      money(2, 7),
                                      {2, 8, "PRIJS"},
                                      money(3, 6),
                                      money(3, 8)},
                                     {5});
    // Added after the other columns at the next free stop; the cells show only when VAT is
    // switched on for the print.
    add_btw(prices, 9);
    heading_table variance = statement(3,
                                       {{0, 6, std::string(20, ' ') + "ADMINISTRATIE"},
                                        {0, 8, std::string(21, ' ') + "CALCULATIE"},
                                        {0, 10, std::string(17, ' ') + "AFWIJKING"},
                                        {1, 6, "PRIJS"},
                                        {1, 7, "TOTAAL BEDRAG"},
                                        {1, 8, "PRIJS"},
                                        {1, 9, "TOTAAL BEDRAG"},
                                        {1, 10, "EURO"},
                                        {1, 11, "PERC."},
                                        {2, 6, "PER EENHEID"},
                                        {2, 7, "IN EURO"},
                                        {2, 8, "PER EENHEID"},
                                        {2, 9, "IN EURO"},
                                        {3, 6, "IN EURO"},
                                        {3, 8, "IN EURO"}},
                                       {5});
    variance.y0_after_entry = 1;
    // Fixes the lower rule at three text heights whatever the number of lines, so that the layouts
    // are equally high. One line starting at 1 would otherwise get its rule at 1 + 1.5 = 2.5,
    // while two lines starting at 0.5 come to 0.5 + 1 + 1.5 = 3.
    auto allocation = [](int lines, double first, std::vector<heading_cell> cells) {
        heading_table t = table(ruling::framed, lines, std::move(cells));
        t.first_line = first;
        t.lower_at = 3;
        return t;
    };
    // The row below serves values 1 and 2, but the percentage columns need value 1 together with
    // the budget items. With value 2 the heading keeps its first three texts.
    const heading_test share = [](const context& c) {
        return c.o.a_budgetuitdraai == 1 && c.o.a_budgetbesteksposten == 1;
    };
    // The list is copied into the returned function, because the parameter is gone by the time the
    // test runs. The three rows cover values 3, 1 and 2, and 4; with another value none of them
    // applies.
    auto breakdown = [](std::vector<int> values) {
        return [values](const context& c) {
            return std::find(values.begin(), values.end(), c.o.a_budgetuitdraai) != values.end();
        };
    };
    // For "admibudget" the first row, with an extra column for the quantity up to and including
    // the period, is taken when `nc_termijn` is 1. The second has no test and catches the rest, so
    // exchanging the two would hide the first.
    return {
        {14,
         {"admibudget"},
         [](const context& c) { return c.o.nc_termijn == 1; },
         table(ruling::framed, 3,
               {{1, 2, "BUDGET-"},
                {1, 3, "VERWERKTE"},
                {1, 4, "VERWERKTE"},
                {1, 5, "PRIJS PER"},
                {1, 6, "BEDRAG"},
                {2, 1, "OMSCHRIJVING", P::C},
                {2, 2, "BEDRAG"},
                {2, 3, "HOEVEELHEID"},
                {2, 4, "HOEVEELHEID"},
                {2, 5, "EENHEID"},
                {2, 6, "T/M TERMIJN"},
                {3, 3, "IN TERMIJN"},
                {3, 4, "T/M TERMIJN"},
                {3, 5, "IN EURO"},
                {3, 6, "IN EURO"}})},
        {14,
         {"admibudget"},
         {},
         table(ruling::framed, 3,
               {{1, 2, "BUDGET-"},
                {1, 3, "VERWERKTE"},
                {1, 4, "PRIJS PER"},
                {1, 5, "BEDRAG"},
                {2, 1, "OMSCHRIJVING", P::C},
                {2, 2, "BEDRAG"},
                {2, 3, "HOEVEELHEID"},
                {2, 4, "EENHEID"},
                {2, 5, "IN EURO"},
                {3, 4, "IN EURO"}})},
        {15, {"inschrijfprijzen"}, {}, prices},
        {16, {"verschilanalyse"}, {}, variance},
        {17,
         {"kostenverdeling"},
         breakdown({3}),
         allocation(1, 1,
                    {{1, 1, "NUMMER"},
                     {1, 2, "OMSCHRIJVING", P::C},
                     {1, 3, "TOTAAL BEDRAG"},
                     {1, 4, "BEDRAG MINDER"},
                     {1, 5, "BEDRAG MEER"}})},
        {17,
         {"kostenverdeling"},
         breakdown({1, 2}),
         allocation(1, 1,
                    {{1, 1, "NUMMER"},
                     {1, 2, "OMSCHRIJVING", P::C},
                     {1, 3, "TOTAAL BEDRAG"},
                     when({1, 4, "PERCENTAGE"}, share),
                     when({1, 5, "PERC. OVERSCHR."}, share)})},
        {17,
         {"kostenverdeling"},
         breakdown({4}),
         allocation(2, 0.5,
                    {{1, 1, "NUMMER"},
                     {1, 2, "OMSCHRIJVING", P::C},
                     {1, 3, "BUDGET"},
                     {1, 4, "KOSTEN"},
                     {1, 5, "VERSCHIL"},
                     {1, 6, "% VERSCHIL"},
                     {2, 5, "ABSOLUUT"},
                     {2, 6, "RELATIEF"}})},
    };
}

// Row 26: the period word, the amount label and the period of line 3.
std::string period_word(const context& c)
{
    if (c.o.afdruk == "termijn") return "TERMIJN";
    // For kinds other than "termijn" a daily report puts the date in place of the word "WEEK", and
    // an empty start date then leaves the word empty.
    return c.o.a_weekrapportdag ? date_of(c) : "WEEK";
}

std::string amount_label(const context& c)
{
    // With `a_tonen` 3 the amount covers the period alone, as in "IN TERMIJN"; with other values
    // it runs up to and including it, as in "T/M TERMIJN".
    return (c.o.a_tonen == 3 ? "IN " : "T/M ") + period_word(c);
}

std::vector<dispatch_row> statements()
{
    // Part "26" of the final account has a plain quantity and a price per unit; the other parts
    // have more or less quantities and a settlement price. The same table carries both, so a
    // change to one of these columns has to be made in both branches.
    const heading_test not26 = [](const context& c) { return !on_part(c, "26"); };
    heading_table final_account =
        statement(3,
                  {{1, 7, "HOEVEELHEID"},
                   computed(1, 8,
                            [](const context& c) {
                                return std::string(on_part(c, "26") ? "PRIJS PER" : "VERREKEN-");
                            }),
                   {1, 9, "BEDRAG"},
                   {1, 10, "BEDRAG"},
                   {1, 11, ">"},
                   when({2, 7, "MEER /"}, not26),
                   computed(2, 8,
                            [](const context& c) {
                                return std::string(on_part(c, "26") ? "EENHEID" : "PRIJS");
                            }),
                   {2, 9, "MEER"},
                   {2, 10, "MINDER"},
                   {2, 11, "10"},
                   when({3, 7, "MINDER"}, not26),
                   money(3, 8),
                   money(3, 9),
                   money(3, 10),
                   {3, 11, "%"}},
                  {5});
    add_g(final_account);
    add_btw(final_account, 12);

    heading_table daily =
        statement(3,
                  {{1, 7, "VERWERKTE"},
                   {1, 8, "VERWERKTE"},
                   {1, 9, "OVER-"},
                   {2, 7, "HOEVEELHEID"},
                   {2, 8, "HOEVEELHEID"},
                   {2, 9, "SCHRIJDING"},
                   computed(3, 7, date_of),
                   computed(3, 8, [](const context& c) { return "T/M " + date_of(c); })},
                  {5});
    add_g(daily);

    heading_table fill_in = statement(
        3,
        {{1, 6, "VERWERKTE"},
         {1, 7, "VERWERKTE"},
         {2, 6, "HOEVEELHEID"},
         {2, 7, "HOEVEELHEID"},
         {2, 8, "OPMERKING", P::C},
         computed(3, 6,
                  [](const context& c) {
                      return "T/M WEEK " + (c.o.a_tonen == 2 ? number_of(c) : std::string());
                  }),
         {3, 7, "DEZE WEEK "}},
        {5});

    heading_table summary = table(ruling::framed, 3,
                                  {{1, 1, "BESTEKS"},
                                   {1, 3, "BEDRAG"},
                                   {2, 1, "POST-"},
                                   {2, 2, "OMSCHRIJVING", P::C},
                                   computed(2, 3, amount_label),
                                   {3, 1, "NUMMER"},
                                   money(3, 3)},
                                  {5});
    // The two words are kept as pointers, which holds because the callers pass string literals
    // that live as long as the program. Note the order of the arguments: first the text for the
    // other parts, then the one for part "25".
    auto overrun = [](const char* other, const char* on25) {
        return [other, on25](const context& c) {
            return std::string(on_part(c, "25") ? on25 : other);
        };
    };
    heading_table progress = statement(
        3,
        {computed(1, 7, overrun("VERWERKTE", "OVER-")),
         computed(1, 8, overrun("VERWERKTE", "OVER-")),
         computed(1, 9, overrun("PRIJS PER", "VERREKEN-")),
         {1, 10, "BEDRAG"},
         computed(2, 7, overrun("HOEVEELHEID", "SCHRIJDING")),
         computed(2, 8, overrun("HOEVEELHEID", "SCHRIJDING")),
         computed(2, 9,
                  [](const context& c) {
                      const int apart =
                          c.o.afdruk == "termijn" ? c.o.a_termijnapartover : c.o.a_weekapartover;
                      return std::string(on_part(c, "25") || apart == 0 ? "PRIJS" : "EENHEID");
                  }),
         computed(2, 10, amount_label),
         computed(3, 7,
                  [](const context& c) {
                      return c.o.a_weekrapportdag ? date_of(c)
                                                  : period_word(c) + " " + number_of(c);
                  }),
         computed(3, 8, [](const context& c) { return "T/M " + period_word(c); }),
         money(3, 9),
         money(3, 10)},
        {5});
    add_g(progress);
    add_btw(progress, 11);

    // The own texts use two lines; the third is there for the last letter of the VAT column.
    heading_table claims = table(ruling::framed, 3,
                                 {{1, 1, "DATUM"},
                                  {1, 3, "EEN-"},
                                  {1, 4, "HOEVEELHEID"},
                                  {1, 5, "VERREKENPRIJS"},
                                  {1, 6, "BEDRAG"},
                                  {2, 2, "OMSCHRIJVING", P::C},
                                  {2, 3, "HEID"}});
    add_btw(claims, 7);

    heading_table book = statement(
        3, {{1, 7, "WEEK"}, {1, 8, "VERWERKTE"}, {2, 8, "HOEVEELHEID"}, {3, 8, "IN WEEK"}}, {5});
    add_g(book);

    // Gives the shared ending of the three column titles: for period 4 of "termijnbedrag" they
    // read "Tot termijn 4", "In termijn 4" and "T/m termijn 4". The lambdas below hold a copy of
    // it, since they outlive this function.
    auto title = [](const context& c) {
        if (c.o.afdruk == "termijnbedrag") return "termijn " + number_of(c);
        return c.o.a_weekrapportdag ? date_of(c) : "week " + number_of(c);
    };
    heading_table amounts =
        table(ruling::underlined, 1,
              {computed(
                   1, 2, [title](const context& c) { return "Tot " + title(c); }, P::R),
               computed(
                   1, 3, [title](const context& c) { return "In " + title(c); }, P::R),
               computed(
                   1, 4, [title](const context& c) { return "T/m " + title(c); }, P::R)});
    // At 9 points, the text stands 3 + 0.5 = 3.5 text heights below the entry position and the
    // rule 1.5 heights under that, at 5. The heights are those of the 9-point font, because the
    // font is set before they are measured.
    amounts.points = 9;
    amounts.y0_after_entry = 3;
    amounts.lower_after_last = 1.5;

    heading_table periods = table(ruling::underlined, 2,
                                  {{1, 2, "SUBTOTAAL", P::R},
                                   {1, 3, "STAARTKOSTEN", P::R},
                                   {1, 4, "MEERWERK", P::R},
                                   {1, 5, "BESTEKS-", P::R},
                                   {1, 6, "EXTRA", P::R},
                                   {1, 7, "KORTINGEN", P::R},
                                   {1, 8, "TOTAAL", P::R},
                                   {2, 5, "WIJZIGINGEN", P::R},
                                   {2, 6, "DECLARATIES", P::R}});

    const heading_test framework = [](const context& c) { return c.v.admi_isrisicoraam; };
    heading_table risk = table(ruling::framed, 2,
                               {{1, 1, "BESTEKSPOST"},
                                when({1, 2, "DATUM"}, framework),
                                {1, 3, "INSCHRIJFBEDRAG"},
                                {1, 4, "PRODUCTBEDRAG"},
                                {1, 5, "PERC. VAN"},
                                {2, 5, "DE INSCHR."}});
    // Without the framework setting the date text is left out, and this rule takes away the line
    // at stop 2 as well, so that the item column has the width of both. With the setting on, the
    // rule does not apply and the line is drawn from the top as usual.
    rule_rule date_rule{2, rule_start::none};
    date_rule.when = [](const context& c) { return !c.v.admi_isrisicoraam; };
    risk.rules.push_back(date_rule);

    // "termijn" occurs in two rows with number 26. The summary stands first and needs
    // `a_samenvatting` 1; "week" is not among its kinds and so always gets the progress table.
    return {
        {22, {"afreken"}, {}, final_account},
        {24, {"dagrapport"}, {}, daily},
        {25, {"invullijst"}, {}, fill_in},
        {26, {"termijn"}, [](const context& c) { return c.o.a_samenvatting == 1; }, summary},
        {26, {"termijn", "week"}, {}, progress},
        {27,
         {"termijndeclaraties", "weekdeclaraties", "afrekendeclaraties", "extradeclaraties"},
         {},
         claims},
        {28,
         {"termijnkortingen", "weekkortingen", "afrekenkortingen"},
         {},
         table(ruling::framed, 3,
               {{1, 1, "DATUM"}, {1, 3, "BEDRAG"}, {2, 2, "OMSCHRIJVING", P::C}})},
        {29, {"postenboek"}, {}, book},
        {30, {"termijnbedrag", "weekbedrag"}, {}, amounts},
        {31, {"overzichttermijnen"}, {}, periods},
        {32, {"risicobasis"}, {}, risk},
    };
}

} // namespace

std::vector<dispatch_row> admi_headings()
{
    std::vector<dispatch_row> rows;
    // The groups are joined in this order, and the later sort by number is stable, so rows with
    // one number keep the order they have here.
    for (auto* group : {&site_hut, &post_calculation, &budgets_and_prices, &statements}) {
        std::vector<dispatch_row> more = (*group)();
        rows.insert(rows.end(), more.begin(), more.end());
    }
    return rows;
}

} // namespace tarnok
