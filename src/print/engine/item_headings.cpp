/*
 * Supplies the headings above the item, provision and paragraph columns as tables of cells, chosen
 * by document part. Each cell names a column index of rawprint instead of a position, so it
 * follows the numbering that choose_table gave that column. The tables are built without a
 * document at hand; whatever depends on one is stored as a test or text function that gets the
 * heading context later. item_headings joins each table to the condition under which it is used.
 */
#include "platform/text/strings.h"
#include "print/engine/heading_tables_p.h"
#include "print/engine/print_job.h"

namespace tarnok {

namespace {

using P = place;
using R = rawprint;

// A cell whose text goes through the printed-text translation.
heading_cell tr(int line, int R::*stop, const char* text, const char* key, int key_line,
                P at = P::L, heading_test when = {})
{
    // The given text is set beside the key; key_line picks one text of the entry, and 0 takes the
    // entry as a whole.
    heading_cell cell{line, stop, text, at};
    cell.key = key;
    cell.key_line = key_line;
    cell.when = std::move(when);
    return cell;
}

heading_cell with_currency(heading_cell cell)
{
    cell.currency = true;
    return cell;
}

heading_cell fixed(int line, stop_ref stop, const char* text, P at = P::L, heading_test when = {})
{
    heading_cell cell{line, stop, text, at};
    cell.when = std::move(when);
    return cell;
}

// With c_koponderbouwing other than 0 or 1 both this test and the next fail, and neither estimate
// heading is chosen.
bool build_up(const heading_context& c)
{
    return c.o.c_koponderbouwing == 1;
}
bool no_build_up(const heading_context& c)
{
    return c.o.c_koponderbouwing == 0;
}
// Above the plain estimate this always holds, since that table is used only with c_koponderbouwing
// at 0. Over the build-up lines it depends on c_inschrijfprijzen.
bool priced(const heading_context& c)
{
    return c.o.c_koponderbouwing == 0 || c.o.c_inschrijfprijzen == 1;
}
bool unit_price(const heading_context& c)
{
    return priced(c) && c.o.c_geenprijspereenheid != 1;
}

// The estimate's heading; over the build-up lines the figure columns end on their next stop.
heading_table estimate(bool over_build_up)
{
    const P figures = over_build_up ? P::E : P::L;
    // An offset of 1 with place E puts the end of the text on the column's right edge: for a
    // column numbered 6 that is stop 7. An absent column still resolves to 0, as the offset is
    // added only to a number other than 0. The cell's own alignment is overwritten in both
    // variants.
    auto fig = [&](heading_cell cell) {
        if (over_build_up) cell.stop.offset = 1;
        cell.at = figures;
        return cell;
    };
    heading_table t;
    t.style = over_build_up ? ruling::banded : ruling::framed;
    t.lines = 3;
    t.y0_after_entry = 1;
    t.first_line = 0;
    t.lower_after_last = 1;
    // The quantity-code column has no heading text of its own; only its vertical is set here,
    // starting lower than the others.
    t.rules = {{&R::icode_hvh, rule_start::lower}};
    t.cells = {
        tr(1, &R::ipostnr, "BESTEKS", "kolBestekspostnummer", 1),
        fixed(2, &R::ipostnr, "POST-"),
        tr(3, &R::ipostnr, "NUMMER", "kolBestekspostnummer", 3),
        tr(1, &R::ipostext, "BESTEKS", "kolBestekspostnummer", 1),
        fixed(2, &R::ipostext, "POST-"),
        tr(3, &R::ipostext, "NUMMER", "kolBestekspostnummer", 3),
        tr(2, &R::i23tekst, "OMSCHRIJVING", "kolOmschrijving", 0, P::C),
        tr(1, &R::ieenheid, "EEN-", "kolEenheid", 1),
        tr(2, &R::ieenheid, "HEID", "kolEenheid", 2),
        tr(3, &R::ieenheid, "", "kolEenheid", 3),
        tr(1, &R::ihvhtarief, "HOEV.RES.", "kolHvrPost", 1, P::L, no_build_up),
        tr(2, &R::ihvhtarief, "VERPL.", "kolHvrPost", 2, P::L, no_build_up),
        tr(3, &R::ihvhtarief, "TARIEF", "kolHvrPost", 3, P::L, no_build_up),
        tr(1, &R::iaantaltarief, "AANTAL", "kolAantalTariefPost", 1, P::L, no_build_up),
        tr(2, &R::iaantaltarief, "EENHEDEN", "kolAantalTariefPost", 2, P::L, no_build_up),
        tr(3, &R::iaantaltarief, "TARIEF", "kolAantalTariefPost", 3, P::L, no_build_up),
        tr(1, &R::iprodkader, "PRODUCTIE-", "kolProdKaderPost", 1, P::L, no_build_up),
        tr(2, &R::iprodkader, "KADER", "kolProdKaderPost", 2, P::L, no_build_up),
        tr(3, &R::iprodkader, "", "kolProdKaderPost", 3, P::L, no_build_up),
        tr(1, &R::iproductie, "PRODUCTIE", "kolProductiePost", 1, P::L, no_build_up),
        tr(2, &R::iproductie, "", "kolProductiePost", 2, P::L, no_build_up),
        tr(3, &R::iproductie, "", "kolProductiePost", 3, P::L, no_build_up),
        fig(tr(1, &R::ihoeveelhd, "HOEVEELHEID", "kolHoevres", 1)),
        fig(tr(2, &R::ihoeveelhd, "RESULTAATS", "kolHoevres", 2)),
        fig(tr(3, &R::ihoeveelhd, "VERPLICHTING", "kolHoevres", 3)),
        fixed(1, &R::iopslagpercentage, "OPSLAG", P::L, no_build_up),
        fixed(2, &R::iopslagpercentage, "PERC.", P::L, no_build_up),
        fig(tr(1, &R::ikostprijs, "KOSTPRIJS", "kolKostprijsPost", 1)),
        fig(tr(2, &R::ikostprijs, "PER EENH.", "kolKostprijsPost", 2)),
        fig(tr(3, &R::ikostprijs, "IN EURO", "kolDeelprijsPost", 2)),
        fig(tr(1, &R::ikosten, "KOSTEN", "kolKostenPost", 1)),
        fig(tr(2, &R::ikosten, "IN EURO", "kolDeelprijsPost", 2)),
        fig(tr(1, &R::iprijs, "PRIJS PER", "kolPrijsPost2", 1, P::L, unit_price)),
        fig(tr(2, &R::iprijs, "EENHEID", "kolPrijsPost2", 2, P::L, unit_price)),
        fig(with_currency(tr(3, &R::iprijs, "IN EURO", "kolPrijsPost2", 3, P::L, unit_price))),
        fig(tr(1, &R::ibedrag, "TOTAAL", "kolBedragPost2", 1, P::L, priced)),
        fig(tr(2, &R::ibedrag, "BEDRAG", "kolBedragPost2", 2, P::L, priced)),
        fig(with_currency(tr(3, &R::ibedrag, "IN EURO", "kolBedragPost2", 3, P::L, priced))),
        tr(1, &R::ideelprijs, "DEELPRIJS", "kolDeelprijsPost", 1, P::L, no_build_up),
        with_currency(tr(2, &R::ideelprijs, "IN EURO", "kolDeelprijsPost", 2, P::L, no_build_up)),
        tr(3, &R::ideelprijs, "", "kolDeelprijsPost", 3, P::L, no_build_up),
        fig(tr(1, &R::ibtw, "B", "kolBTWPost", 1)),
        fig(tr(2, &R::ibtw, "T", "kolBTWPost", 2)),
        fig(tr(3, &R::ibtw, "W", "kolBTWPost", 3)),
    };
    return t;
}

// A comparison of text, which follows the years as long as they have four digits. An empty year
// comes before "2000" and gives false.
bool from_2000(const heading_context& c)
{
    return c.r.jaarversie >= "2000";
}

// Heading for the layout with fold_all 1, whose columns choose_table numbers from 1 to 14.
heading_table bestek_headings()
{
    heading_table t;
    t.lines = 3;
    t.y0_after_entry = 1;
    t.first_line = 0;
    t.lower_after_last = 1;
    // The wording of this line depends on the year: from 2000 the column reads HOEVEELHEID, TER,
    // INLICHTING, before that HOEVEELHEID, BOUWSTOF. The third line is dropped by its own test.
    auto bouwstof = fixed(2, &R::ihvhbouwstof, "");
    bouwstof.text_of = [](const heading_context& c) {
        return std::string(from_2000(c) ? "TER" : "BOUWSTOF");
    };
    t.cells = {
        fixed(1, &R::ipostnr, "BESTEKS"),
        fixed(1, &R::ihoofdcode, "CATALOGUSNUMMER", P::C),
        fixed(1, &R::ieenheid, "EEN-"),
        fixed(1, &R::ihoeveelhd, "HOEVEELHEID"),
        fixed(1, &R::ihvhbouwstof, "HOEVEELHEID"),
        fixed(2, &R::ipostnr, "POST-"),
        fixed(2, &R::ihoofdcode, "HOOFD-"),
        fixed(2, &R::idefi1, "DEFICODE", P::C),
        fixed(2, &R::i23tekst, "OMSCHRIJVING", P::C),
        fixed(2, &R::ieenheid, "HEID"),
        fixed(2, &R::ihoeveelhd, "RESULTAATS"),
        bouwstof,
        fixed(3, &R::ipostnr, "NUMMER"),
        fixed(3, &R::ihoofdcode, "CODE"),
        fixed(3, &R::idefi1, "1", P::C),
        fixed(3, &R::idefi2, "2", P::C),
        fixed(3, &R::idefi3, "3", P::C),
        fixed(3, &R::idefi4, "4", P::C),
        fixed(3, &R::idefi5, "5", P::C),
        fixed(3, &R::idefi6, "6", P::C),
        fixed(3, &R::ihoeveelhd, "VERPLICHTING"),
        fixed(3, &R::ihvhbouwstof, "INLICHTING", P::L, from_2000),
    };
    // The spans are set by place in the list above, so adding or moving a cell before these two
    // means changing the numbers 1 and 7. With the main code in column 2, a span of 6 centres the
    // text between stops 2 and 8.
    t.cells[1].span = 6;
    t.cells[7].span = 5;
    t.rules = {{&R::idefi1, rule_start::below_first}, {&R::idefi2, rule_start::lower, true},
               {&R::idefi3, rule_start::lower, true}, {&R::idefi4, rule_start::lower, true},
               {&R::idefi5, rule_start::lower, true}, {&R::idefi6, rule_start::lower, true},
               {&R::icode_hvh, rule_start::lower},    {&R::icodebouwstof, rule_start::lower}};
    return t;
}

heading_table german()
{
    heading_table t;
    t.y0_after_entry = 1;
    t.cells = {fixed(1, &R::ipostnr, "POS."),       fixed(1, &R::i23tekst, "TEXT", P::C),
               fixed(1, &R::ieenheid, "EINHEIT"),   fixed(1, &R::ihoeveelhd, "MENGE"),
               fixed(1, &R::iprijs, "EINZELPREIS"), fixed(1, &R::ibedrag, "BETRAG")};
    return t;
}

// Holds for the years 2005 up to and including 2014; 2015 is out.
bool fictitious(const heading_context& c)
{
    return c.v.s_open && c.v.s_overeenkomst && c.v.s_versie >= 2005 && c.v.s_versie < 2015;
}
// The exact opposite of the test above, so that one set of quantity lines is printed and never
// both.
bool real(const heading_context& c)
{
    return !fictitious(c);
}
// Each character of `endings` is an ending by itself: "52" accepts a besteksoort ending in 5 or in
// 2. An empty besteksoort matches nothing.
heading_test kind_ends(std::string endings)
{
    return [endings](const heading_context& c) {
        return !c.r.besteksoort.empty() &&
               endings.find(c.r.besteksoort.back()) != std::string::npos;
    };
}

// Heading for fold_all 3 outside the German layout. For a besteksoort ending in 5 the amount
// appears twice, as MEERWERK and MINDERWERK, which agrees with tender_schedule_table giving
// ibedragminder a number only then. An ending of 2 has MEERWERK alone, and 3 has MINDERWERK in the
// ordinary amount column.
heading_table priced_items()
{
    heading_table t;
    // The first line and the lower edge are not set, so they keep the offsets of the ruling style,
    // unlike in the other two three-line headings.
    t.lines = 3;
    t.y0_after_entry = 1;
    t.rules = {{&R::icode_hvh, rule_start::lower}};
    t.cells = {
        tr(1, &R::ipostnr, "BESTEKS", "kolBestekspostnummer", 1),
        tr(1, &R::ieenheid, "EEN-", "kolEenheid", 1),
        tr(1, &R::ihoeveelhd, "FICTIEVE", "kolFictief", 1, P::L, fictitious),
        tr(1, &R::ihoeveelhd, "HOEVEELHEID", "kolHoevres", 1, P::L, real),
        tr(1, &R::iprijs, "PRIJS", "kolPrijsPost", 1),
        tr(1, &R::ibedrag, "TOTAAL BEDRAG", "kolBedragPost", 1),
        tr(1, &R::ibedragminder, "TOTAAL BEDRAG", "kolBedragPost", 1, P::L, kind_ends("5")),
        tr(2, &R::ipostnr, "POST-", "kolBestekspostnummer", 2),
        tr(2, &R::i23tekst, "OMSCHRIJVING", "kolOmschrijving", 0, P::C),
        tr(2, &R::ieenheid, "HEID", "kolEenheid", 2),
        tr(2, &R::ihoeveelhd, "HOEVEELHEID", "kolFictief", 2, P::L, fictitious),
        tr(2, &R::ihoeveelhd, "RESULTAATS", "kolHoevres", 2, P::L, real),
        tr(2, &R::iprijs, "PER EENHEID", "kolPrijsPost", 2),
        with_currency(tr(2, &R::ibedrag, "IN EURO", "kolBedragPost", 2)),
        with_currency(
            tr(2, &R::ibedragminder, "IN EURO", "kolBedragPost", 2, P::L, kind_ends("5"))),
        tr(3, &R::ipostnr, "NUMMER", "kolBestekspostnummer", 3),
        tr(3, &R::ihoeveelhd, "VERPLICHTING", "kolHoevres", 3, P::L, real),
        with_currency(tr(3, &R::iprijs, "IN EURO", "kolPrijsPost", 3)),
        tr(3, &R::ibedrag, "MEERWERK", "kolMeerwerkPost", 0, P::L, kind_ends("52")),
        tr(3, &R::ibedrag, "MINDERWERK", "kolMinderwerkPost", 0, P::L, kind_ends("3")),
        tr(3, &R::ibedragminder, "MINDERWERK", "kolMinderwerkPost", 0, P::L, kind_ends("5")),
    };
    return t;
}

heading_table numbering(std::vector<heading_cell> cells)
{
    heading_table t;
    t.style = ruling::numbering;
    t.cells = std::move(cells);
    return t;
}

// The provision and paragraph headings need a row with a code, or a notice printed on.
bool coded_row(const heading_context& c)
{
    // The row is null when rawtemp is closed, and may be null when it is open; then only the
    // second condition can still hold.
    const print_row* row = c.job.rawtemp.open ? c.job.rawtemp.row() : nullptr;
    return (row && !text::alltrim(row->indicatief).empty()) ||
           (c.job.rawtemp.indicatief_width == 9 && c.o.nota_achterelkaar == 1);
}

// An empty `also` leaves the decision to the part alone. Both arguments are captured by value, as
// the test outlives this call.
heading_test part_and(std::vector<std::string> parts, heading_test also)
{
    return [parts, also](const heading_context& c) {
        return std::find(parts.begin(), parts.end(), c.part) != parts.end() && (!also || also(c));
    };
}

} // namespace

// The first row that holds decides, so order counts. The estimate kinds come before the fold_all
// rows, just as in choose_table, which keeps the heading in step with the column numbers.
std::vector<dispatch_row> item_headings()
{
    const std::vector<std::string> estimate_kinds{"calculatie", "calculatievorad"};
    return {
        {36, estimate_kinds, part_and({"23"}, no_build_up), estimate(false)},
        {36, estimate_kinds, part_and({"23"}, build_up), estimate(true)},
        {36,
         {},
         part_and({"23"}, [](const heading_context& c) { return c.r.fold_all == 1; }),
         bestek_headings()},
        {36,
         {},
         part_and({"23"},
                  [](const heading_context& c) {
                      // Has to stand before the general fold_all 3 row, which would hold for the
                      // German layout too.
                      return c.r.fold_all == 3 && c.o.c_duitselayout == 1;
                  }),
         german()},
        {36,
         {},
         part_and({"23"}, [](const heading_context& c) { return c.r.fold_all == 3; }),
         priced_items()},
        {37,
         {},
         part_and({"30"}, coded_row),
         numbering({{1, 1, "HFD"}, {1, 2, "PAR"}, {1, 3, "ART"}, {1, 4, "LID"}})},
        {38, {}, part_and({"10", "11", "21", "22"}, coded_row), numbering({{1, 1, "PAR"}})},
    };
}

} // namespace tarnok
