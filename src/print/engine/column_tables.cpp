/*
 * Works out where the columns of a report stand, as numbered stops in centimetres, and which
 * number each named column has. settabs first sets the page margins, then lets choose_table pick
 * the widths by report kind, and fits the result to the printable width. Fixed layouts come from
 * one static table whose rows are tested from top to bottom; the estimate and the two fold_all
 * layouts are built in code after it. The stops land in tabs23 and iclose and the column numbers
 * in the index members, which the headings read as well.
 */
#include "app/procedures/questions.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/engine/rawprint.h"

#include <functional>
#include <sstream>
#include <string_view>

namespace tarnok {

namespace {

using fitted = column_fit;

// One row of the kind table: which kinds, when, the widths in thousandths of a cm (N, C
// and G stand for the item-number, quantity-code and completion columns), the closing stop
// and where the table starts.
struct kind_row
{
    std::vector<const char*> kinds; // exact codes; a code ending in '*' matches a start
    // Asked only once the kind has matched; false passes the search on to the next row.
    std::function<bool(const settings&, const std::string& form)> when;
    // Null means that the stops already in tabs23 stay in force, without any fitting.
    const char* widths;
    // The number of the last stop, one more than the number of columns shown. It is a function
    // because some tables leave out their last column by a setting.
    std::function<int(const settings&)> iclose;
    // In whole centimetres, unlike the widths; it becomes stop 1.
    double first = 0;
    // Only `no` is told apart in settabs. The other two run the same test there, in which a start
    // of 0 always fits the table and any other start fits it only when it is too wide.
    fitted fit = fitted::yes;
};

auto always = [](const settings&, const std::string&) { return true; };

// The tariff report's breakdowns are told apart by their beginning, as their headings are:
// a variant ending in 2 gets its base value's table.
bool begins(const std::string& breakdown, std::string_view start)
{
    return breakdown.starts_with(start);
}
auto fixed(int n)
{
    return [n](const settings&) { return n; };
}
// Tables using this always list the optional last width. Closing one stop earlier leaves it out:
// the twelve widths of "afreken" close at 13 with the column and at 12 without it.
auto with_btw(int on, int off)
{
    return [on, off](const settings& s) { return s.a_btw == 1 ? on : off; };
}
// The list is captured by value, since the test lives on in the static table after this call has
// ended.
auto form_is(std::vector<std::string> codes)
{
    return [codes](const settings&, const std::string& form) {
        return std::find(codes.begin(), codes.end(), form) != codes.end();
    };
}

// The order of the rows matters, because the first whose kind and condition both hold is used. A
// row with a condition must stand above the general row of its kind, and an exact code above a
// pattern that covers it: "basiselemententarieven" would otherwise be taken by "basiselementen*".
// A kind need not have a general row: "kostenverdeling" with a_budgetuitdraai outside 1 to 4
// matches nothing here and goes on to the tests after the loop in choose_table.
const std::vector<kind_row>& kind_table()
{
    static const std::vector<kind_row> rows = {
        {{"vorda"}, always, "1200;6000;900;1500;1500;1500;1500", fixed(8)},
        {{"vorda2"},
         always,
         "600;500;900;900;3000;600;700;700;700;700;500;1400;500;600;600;600",
         fixed(18)},
        {{"dekking"},
         always,
         "1500;7900;700;2000;2000;2000;1600;1600;1600;1600;1600;2000;2000;2000;2000",
         fixed(16)},
        {{"tarievensamenvatting"}, always, "1500;8000;2300;2300", fixed(5), 0, fitted::no},
        {{"keetwd"}, always, "1500;1000;1000;5000", fixed(5)},
        {{"keetpe", "keetma"},
         [](const settings& s, const std::string&) { return s.a_keetkosten == 1; },
         "1500;600;400;400;400;400;400;400;400;600;600;800;900;900",
         fixed(15)},
        {{"keetpe", "keetma"}, always, "1500;600;400;400;400;400;400;400;400;600;600", fixed(12)},
        {{"keetst", "keetle", "keetdi"}, always, "1500;3000;1500;1500", fixed(5)},
        {{"keetaa", "keetaf", "keetme", "keetop", "keetvg"}, always, "2000;8000", fixed(3)},
        {{"keetres"}, always, "5000;3000;3000", fixed(4), 0, fitted::no},
        {{"registratieformulieren"}, form_is({"10"}), "2000;1500;10000;1500;1000;2500", fixed(7)},
        {{"registratieformulieren"},
         form_is({"15", "20"}),
         "1500;10000;1000;2000;2000;2000",
         fixed(7)},
        {{"registratieformulieren"},
         form_is({"47"}),
         "6000;3000;3000;3000",
         fixed(5),
         2,
         fitted::when_too_wide},
        {{"registratieformulieren"}, form_is({"62"}), "9900;3300;3300;1000;1000", fixed(6)},
        {{"registratieformulieren"},
         form_is({"70"}),
         "1800;1800;5600;100;1800;1800;5600",
         fixed(8)},
        {{"registratieformulieren"}, always, nullptr, fixed(0)},
        {{"basiselemententarieven"},
         always,
         "1400;700;700;1800;4500;700;700;1200;1200;1200;600;1200;1200;1200",
         fixed(15)},
        {{"basiselementen*"},
         [](const settings& s, const std::string&) { return s.basis_onderbouwing == 1; },
         "800;600;2200;6100;2500;1000;1700;700;1400;1400;1500",
         fixed(12)},
        {{"basiselementen*"}, always, "800;600;2200;6100;800;2000;2000;1500;2500;1000", fixed(11)},
        {{"kostenoverzichtvorad"}, always, "9000;3000;3000;3000", fixed(5), 0, fitted::no},
        {{"inschrijfprijzen"}, always, "N;7900;700;1900;C;1800;2400;1800;400", with_btw(10, 9)},
        {{"verschilanalyse"},
         always,
         "N;8500;700;2000;400;2000;2500;2000;2500;1700;1700",
         fixed(12),
         0,
         fitted::no},
        {{"kostenverdeling"},
         [](const settings& s, const std::string&) {
             // Must come before the next row, which accepts a_budgetuitdraai 1 without looking at
             // the second setting.
             return s.a_budgetuitdraai == 1 && s.a_budgetbesteksposten == 1;
         },
         "2000;8000;2500;2000;2000",
         fixed(6),
         0,
         fitted::no},
        {{"kostenverdeling"},
         [](const settings& s, const std::string&) {
             return s.a_budgetuitdraai == 1 || s.a_budgetuitdraai == 2;
         },
         "2000;8000;2500",
         fixed(4),
         0,
         fitted::no},
        {{"kostenverdeling"},
         [](const settings& s, const std::string&) { return s.a_budgetuitdraai == 3; },
         "2000;8000;2500;2500;2500",
         fixed(6),
         0,
         fitted::no},
        {{"kostenverdeling"},
         [](const settings& s, const std::string&) { return s.a_budgetuitdraai == 4; },
         "2000;8000;2000;2000;2000;2000",
         fixed(7),
         0,
         fitted::no},
        {{"afreken"}, always, "N;6850;700;1600;C;G;1900;1700;2000;2000;400;400", with_btw(13, 12)},
        {{"afrekenbedrag", "eindafrekening"},
         always,
         "9900;2600;2600",
         fixed(4),
         1.5,
         fitted::when_too_wide},
        {{"afrekenbtw"}, always, nullptr, fixed(0)},
        {{"invullijst"}, always, "N;6600;700;1800;400;2000;2000;3800", fixed(9)},
        {{"dagrapport"}, always, "N;7700;800;1800;400;G;2000;2000;2000", fixed(10)},
        {{"admibudget"},
         [](const settings& s, const std::string&) { return s.nc_termijn == 1; },
         "6850;1800;1800;1800;1800;1800",
         fixed(7)},
        {{"admibudget"}, always, "6850;1800;1800;1800;1800", fixed(6)},
        {{"termijn"},
         [](const settings& s, const std::string&) { return s.a_samenvatting == 1; },
         "1100;10000;2000",
         fixed(4),
         0,
         fitted::no},
        {{"termijn", "week"},
         always,
         "N;6850;750;1800;C;G;1800;1800;1800;1900;400",
         with_btw(12, 11)},
        {{"termijndeclaraties", "weekdeclaraties", "afrekendeclaraties", "extradeclaraties"},
         always,
         "1600;6700;750;1800;1800;1800;400",
         with_btw(8, 7)},
        {{"termijnkortingen", "weekkortingen", "afrekenkortingen"},
         always,
         "1600;7200;2000",
         fixed(4),
         0,
         fitted::no},
        {{"postenboek"}, always, "1200;8500;750;1800;400;400;3000;2000", fixed(9)},
        {{"termijnbedrag", "weekbedrag"},
         always,
         "7200;2700;2700;2700",
         fixed(5),
         1.5,
         fitted::when_too_wide},
        {{"overzichttermijnen", "termijnbetalingen"},
         always,
         "5500;2200;2200;2200;2200;2200;2200;2200",
         fixed(9)},
        {{"nacalculatie*"},
         [](const settings& s, const std::string&) {
             // A selection with a blank name does not count; the report then gets its table by
             // nc_afdruk.
             return s.nc_leverancierselectie == 1 && !text::alltrim(s.nc_leverancier).empty();
         },
         "1200;5500;1700;1700;50;700;2000",
         fixed(8)},
        {{"nacalculatie*"},
         [](const settings& s, const std::string&) { return s.nc_afdruk == 3; },
         "1600;1600;5550;700;1400;1400;1700;1400;1400;1700;1500",
         fixed(12)},
        {{"nacalculatie*"},
         [](const settings& s, const std::string&) { return s.nc_afdruk == 2; },
         "1200;5500;700;1700;1700;1900;1900;1900;1900",
         fixed(10)},
        {{"nacalculatie*"}, always, "1600;5550;700;1400;1400;1700;1400;1400;1700;1500", fixed(11)},
        {{"risicobasis"}, always, "10400;2200;2200;2200;1400", fixed(6)},
        {{"budget", "samenvatting"},
         always,
         "1296;10446;2963",
         fixed(4),
         0.1,
         fitted::when_too_wide},
        {{"tarieven"},
         [](const settings& s, const std::string&) {
             // Tested before "totalen", which is also the beginning of this value and would catch
             // it.
             return begins(s.c_tariefuitdraai, "totalenuitgebreid");
         },
         "700;2000;5000;800;1500;800;1000;1500;1000;1000;1500;1500;1800;800",
         fixed(15)},
        {{"tarieven"},
         [](const settings& s, const std::string&) {
             return begins(s.c_tariefuitdraai, "totalen") ||
                    begins(s.c_tariefuitdraai, "bestekspost");
         },
         "3800;8000;800;2100;2100;2100",
         fixed(7)},
        {{"tarieven"},
         [](const settings& s, const std::string&) {
             return begins(s.c_tariefuitdraai, "werksoortmet");
         },
         "1300;1300;9000;600;1900;1900;1900",
         fixed(8)},
        {{"tarieven"},
         [](const settings& s, const std::string&) {
             return begins(s.c_tariefuitdraai, "werksoortuitgebreid");
         },
         "1300;1300;9000;600;1900;1900;1900;1900;1900",
         fixed(10)},
        {{"tarieven", "controlecalc"}, always, "1300;3100;6800;600;1900;1900;1900", fixed(8)},
        {{"keuringsplanbestek"}, always, "1200;1200;9000;4100;1000;6100;2300;2300", fixed(9)},
        {{"keuringsplandirectie"}, always, "1200;7000;4000;1000;2900;1700;4700;4700", fixed(9)},
        {{"keuringsplanopzichter"},
         [](const settings& s, const std::string&) { return s.keur_toetsingsplan == 1; },
         "1400;7500;5500;4000;3000;3000;2500;5000",
         fixed(9)},
        {{"keuringsplanopzichter"},
         always,
         "1200;7500;5500;2800;1000;1800;1700;3200;1250;1250",
         fixed(11)},
        {{"basiskeuringsplanopzichter"},
         always,
         "1100;4000;800;3000;1200;1200;8000;5000;3000",
         fixed(10)},
        {{"basiskeuringsplandirectie"}, always, "1000;6000;800;5000;6000;5000;3000", fixed(8)},
        {{"vgplan"}, always, "2800", fixed(2), 0, fitted::no},
    };
    return rows;
}

// A pattern also matches when nothing follows its start, so "nacalculatie*" takes plain
// "nacalculatie" too.
bool matches(const kind_row& row, const std::string& kind)
{
    for (const char* code : row.kinds) {
        const std::string_view c(code);
        // back() needs at least one character, so a code in the table may not be empty. Searching
        // backwards from position 0 can find the text only at the very start.
        if (c.back() == '*' ? kind.rfind(c.substr(0, c.size() - 1), 0) == 0 : kind == c)
            return true;
    }
    return false;
}

// Turns a width list into numbers, putting the caller's values in for the three letters.
// "N;7900;C" with n = 1100 and c = 400 gives 1100, 7900, 400. The result is still in thousandths;
// build_tabs23 divides it.
std::vector<double> widths_of(const std::string& text, double n, double c, double g)
{
    std::vector<double> widths;
    std::stringstream in(text);
    for (std::string w; std::getline(in, w, ';');)
        widths.push_back(w == "N" ? n : w == "C" ? c : w == "G" ? g : std::atof(w.c_str()));
    return widths;
}

} // namespace

// Adds the widths up to stops: column k runs from stop k to stop k + 1. The widths of "vorda" with
// close 8 give 0, 1.2, 7.2, 8.1, 9.6, 11.1, 12.6 and 14.1. Widths beyond the closing stop are
// ignored.
void rawprint::build_tabs23(const std::vector<double>& widths, int close, double first)
{
    // Starting afresh keeps stops of an earlier, wider table from staying behind.
    tabs23 = stops{};
    iclose = close;
    tabs23.set(1, first);
    for (int k = 2; k <= close; ++k) {
        // Stop k uses width k - 2 of the zero-based list. Where the list has run out the width is
        // 0 and the stop falls on the one before it.
        const double w = k - 2 < int(widths.size()) ? widths[k - 2] : 0;
        tabs23.set(k, tabs23(k - 1) + w / 1000);
    }
}

// Sets the column numbers to 0, which stands for a column that is absent. A new index member has
// to be listed here too, or it keeps its number from the previous layout and its heading is placed
// in a column that is not there.
void rawprint::clear_indexes()
{
    for (int* i : {&ipostnr,
                   &ipostext,
                   &ihoofdcode,
                   &idefi1,
                   &idefi2,
                   &idefi3,
                   &idefi4,
                   &idefi5,
                   &idefi6,
                   &i23tekst,
                   &ieenheid,
                   &ihoeveelhd,
                   &icode_hvh,
                   &ihvhbouwstof,
                   &icodebouwstof,
                   &iprijs,
                   &ibedrag,
                   &ibedragminder,
                   &ihvhtarief,
                   &iaantaltarief,
                   &iprodkader,
                   &iproductie,
                   &iopslagpercentage,
                   &ikostprijs,
                   &ikosten,
                   &ideelprijs,
                   &ibtw})
        *i = 0;
}

// A s_deelopdracht counts whatever its year; a s_overeenkomst only from 2015 on. The result widens
// the quantity-code column.
bool rawprint::layout_2015() const
{
    const print_document_values v = job_.document_values();
    return v.s_deelopdracht || (v.s_overeenkomst && v.s_versie >= 2015);
}

// Call it after leesvoetregels, whose line count goes into the bottom margin. When choose_table
// finds no layout, the margins are new but the column stops are those of before.
void rawprint::settabs(const std::string& form)
{
    vsview& s = *printcontrol;
    const settings& o = *settings_;
    tabs10 = stops{0, 1.5};
    // Without a host tabs30 keeps its former stops.
    if (job_.host) tabs30 = stops{0, 0.6, 1.2, 1.8, 2.5};

    s.marginleft(calcx(o.margelinks));
    s.marginright(calcx(o.margerechts));
    s.margintop(calcx(o.margeboven));
    // Room for the footer is added to the user's margin, one text height for each line.
    s.marginbottom(calcx(o.margeonder) + voetaantal * s.textheight());
    // Reads the margins back from the control, so they have to be set above this line.
    paginalengte = s.pageheight() - s.margintop() - s.marginbottom() - 600;
    // The flag limits the message to one; nothing in this function clears it.
    if (paginalengte <= s.margintop() && !marges_ontoereikend) {
        marges_ontoereikend = true;
        xakkoord("De marges laten geen ruimte voor tekst op de pagina.", "Afdrukken", 48);
    }

    double first = 0;
    fitted fit = fitted::yes;
    if (!choose_table(form, first, fit)) return;

    const double printable = s.pagewidth() - s.marginleft() - s.marginright();
    // Stop 1 at 0 means the table is made to fill the printable width exactly, by stretching as
    // well as shrinking. A table that starts further in keeps its size unless its closing stop
    // lies beyond that width.
    if (fit != fitted::no && (tabs23(1) == 0 || calcx(tabs23(iclose)) > printable)) {
        // A table closing at 14.1 on a page with room for 18.8 gets a factor of 4/3, which moves a
        // stop at 1.2 to 1.6. Stop 1 is not scaled, so an indented table keeps its start.
        const double f = printable / calcx(tabs23(iclose));
        for (int k = 2; k <= iclose; ++k)
            tabs23.set(k, tabs23(k) * f);
    }
}

// Returns true when new stops were built, false when the old ones are to stay. The kind table goes
// first, then the two estimate kinds, then fold_all, so fold_all has no say for a kind that found
// a row. Most rows leave the index members alone; the layouts with named columns clear them and
// number them anew.
bool rawprint::choose_table(const std::string& form, double& first, column_fit& fit)
{
    const settings& o = *settings_;
    const std::string& kind = o.afdruk;
    const bool l2015 = layout_2015();
    const double c = l2015 ? 500 : 400;
    // The completion column gets width 0 rather than being dropped, so the numbers of the columns
    // after it do not shift. With the 2015 layout c is 500 and the column is 400 wide even when
    // gereedmelden is off.
    const double g = !job_.gereedmelden && c == 400 ? 0 : 400;
    double n = 1100;
    if (kind == "invullijst") n = 1200;
    if (kind == "dagrapport") n = 1300;
    // Comes last because it overrides the widths set for the two kinds above.
    if (o.a_postext == 1) n = 2000;

    for (const kind_row& row : kind_table()) {
        if (!matches(row, kind) || !row.when(o, form)) continue;
        if (!row.widths) return false; // table unchanged
        build_tabs23(widths_of(row.widths, n, c, g), row.iclose(o), row.first);
        first = row.first;
        fit = row.fit;
        // These numbers follow the order of the widths in the row; change both together.
        if (kind == "inschrijfprijzen") {
            clear_indexes();
            ipostnr = 1, i23tekst = 2, ieenheid = 3, ihoeveelhd = 4, icode_hvh = 5, iprijs = 6;
            ibedrag = 7;
        } else if (kind == "budget" || kind == "samenvatting") {
            clear_indexes();
            ipostnr = 1, i23tekst = 2, ibedrag = 3;
        }
        return true;
    }
    first = 0;
    fit = column_fit::yes;
    if (kind == "calculatie" || kind == "calculatievorad") {
        calculation_table(l2015);
        return true;
    }
    // Six narrow columns of 320 stand between the main code and the text: idefi1 starts at 2.8 and
    // the text at 2.8 + 6 x 0.32 = 4.72, before fitting. The list holds no N or G, hence the
    // zeros.
    if (fold_all == 1) {
        clear_indexes();
        build_tabs23(widths_of("1400;1400;320;320;320;320;320;320;10000;926;2223;C;2223;370", 0,
                               l2015 ? 500 : 370, 0),
                     15, 0);
        ipostnr = 1, ihoofdcode = 2, idefi1 = 3, idefi2 = 4, idefi3 = 5, idefi4 = 6, idefi5 = 7;
        idefi6 = 8, i23tekst = 9, ieenheid = 10, ihoeveelhd = 11, icode_hvh = 12;
        ihvhbouwstof = 13, icodebouwstof = 14;
        return true;
    }
    if (fold_all == 3) {
        tender_schedule_table();
        return true;
    }
    return false;
}

// The German layout has no quantity-code column, so its price is column 5 instead of 6 and
// icode_hvh stays 0. The other layouts share one numbering, and a besteksoort ending in 5 adds a
// second amount as column 8.
void rawprint::tender_schedule_table()
{
    const settings& o = *settings_;
    const bool kind5 = !besteksoort.empty() && besteksoort.back() == '5';
    clear_indexes();
    ipostnr = 1, i23tekst = 2, ieenheid = 3, ihoeveelhd = 4;
    if (o.c_duitselayout == 1) {
        const double p = o.c_postext == 1 ? 1700 : 1296;
        build_tabs23({p, 9816, 1000, 2408, 2963, 2963}, 7, 0);
        iprijs = 5, ibedrag = 6;
        return;
    }
    icode_hvh = 5, iprijs = 6, ibedrag = 7;
    if (o.c_postext == 1) {
        // Eight widths serve both cases: closing at 8 leaves the last one out, closing at 9 shows
        // it.
        build_tabs23({1700, 9816, 926, 2408, 370, 2963, 2963, 2963}, kind5 ? 9 : 8, 0);
    } else if (kind5) {
        build_tabs23({1500, 9500, 900, 2400, 350, 2400, 2400, 2400}, 9, 0);
    } else {
        build_tabs23({1440, 9840, 926, 2408, 370, 2963, 2963}, 8, 0);
    }
    if (kind5) ibedragminder = 8;
}

// Numbers the columns by counting those switched on, so an index is always the column's place in
// this print. With only c_postnr on besides the fixed columns, and c_kolomverrekenbaarniet off,
// the widths are 1300, 7600, 700, 1700, 300, 1600 and 1800: ibedrag becomes 7 and the table closes
// at stop 8, at 15 cm before fitting.
void rawprint::calculation_table(bool l2015)
{
    const settings& o = *settings_;
    const bool tarieven = o.c_tarieven == 1;
    struct candidate
    {
        int* index;
        bool included;
        double width;
    };
    // The order here is the order on paper. The columns that also ask for `tarieven` stay away
    // when c_tarieven is off, whatever their own switch says.
    const candidate columns[] = {
        {&ipostnr, o.c_postnr == 1, 1300},
        {&ipostext, o.c_postext == 1, 1600},
        {&i23tekst, true, o.c_postext == 1 ? 7300.0 : 7600.0},
        {&ieenheid, true, 700},
        {&ihvhtarief, o.c_tvtariefhvr == 1 && tarieven, 1600},
        {&iaantaltarief, o.c_tvaantaltarief == 1 && tarieven, 1600},
        {&iprodkader, o.c_tvprodkader == 1 && tarieven, 1600},
        {&iproductie, o.c_tvproducties == 1 && tarieven, 1600},
        {&ihoeveelhd, true, 1700},
        {&icode_hvh, o.c_kolomverrekenbaarniet != 1, l2015 ? 400.0 : 300.0},
        {&iopslagpercentage, o.c_tvopslagpercentage == 1, 1400},
        {&ikostprijs, o.c_tvkostprijs == 1, 1600},
        {&ikosten, o.c_tvkosten == 1, 1800},
        {&iprijs, true, 1600},
        {&ibedrag, true, 1800},
        {&ideelprijs, o.c_tvdeelprijzen == 1 && tarieven, 1600},
        {&ibtw, o.c_btw == 1, 300},
    };
    // Must precede the loop, which writes only the columns that are included.
    clear_indexes();
    std::vector<double> widths;
    for (const candidate& c : columns) {
        if (!c.included) continue;
        widths.push_back(c.width);
        *c.index = int(widths.size());
    }
    build_tabs23(widths, int(widths.size()) + 1, 0);
}

} // namespace tarnok
