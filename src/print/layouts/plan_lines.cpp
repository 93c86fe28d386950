/*
 * Prints the lines of inspection plans and of a risk plan, the head and frame of a registration
 * form, and a report line that checks its own row for missing or wrong entries. The plan printers
 * write one line at the current y and leave moving down to their caller; the printers of blocks
 * and wrapped texts move y themselves. Texts and stops come from the job, whose current row
 * decides whether a line is the first of its item. Font styles are shared state on the job's
 * surface, so printers that change them set them back before they return.
 */
#include "print/layouts/plan_lines.h"

#include "app/procedures/amounts.h"
#include "app/settings/ini_file.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "print/engine/print_rows.h"
#include "print/layouts/line_helpers.h"

#include <cmath>

namespace tarnok {

namespace {

// The line ends are removed without a blank in their place: "ab", a line end and "cd" become
// "abcd".
std::string no_line_ends(const std::string& t)
{
    return text::chrtran(t, "\r\n", "");
}

// Counts without leading and trailing blanks, so a field filled with blanks has length 0 and is
// treated as empty by the tests on n, v and h below.
long length(const std::string& t)
{
    return long(text::len(text::alltrim(t)));
}

// Ends the lines that set a style, so that bold, underline or italic does not carry over into the
// next line.
void plain(vsview& s)
{
    s.fontbold(false);
    s.fontunderline(false);
    s.fontitalic(false);
}

// Gives 0 when there is no current row, which the comparison with 1 then treats as a continuation
// line.
double current_regelnr(const print_job& job)
{
    const print_row* row = job.rawtemp.row();
    return row ? row->regelnr : 0;
}

// Centred in column k: at stop k plus half of the column width less the text's width.
void centred(print_job& job, int k, const std::string& t)
{
    const rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const double from = r.calcx(r.tabs23(k)), to = r.calcx(r.tabs23(k + 1));
    // In a column from 1000 to 2000 a text 400 wide starts at 1300. A text wider than the column
    // gets a negative half and begins left of the stop, overlapping both neighbours equally.
    s.currentx(from + (to - from - s.gettextw(t)) / 2);
    s.text(t);
}

// Steps by the text height of the font set at that moment, so the order of font changes and steps
// matters to the layout.
void down(vsview& s, double lines = 1)
{
    s.currenty(s.currenty() + lines * s.textheight());
}

// Writes at x twips from the left margin; an empty text writes nothing.
void at_x(vsview& s, double x, const std::string& t)
{
    if (t.empty()) return;
    s.currentx(x);
    s.text(t);
}

// The initials and date columns of a plan line: the filled values, or dotted blanks.
void initials_and_date(print_job& job, int k, const std::string& paraaf, const std::string& datum)
{
    // The initials decide for both columns: when they are empty, a filled date is not printed and
    // dotted blanks take both places.
    if (paraaf.empty()) {
        text_at_stop(job, k, gestippeld(job, k));
        text_at_stop(job, k + 1, gestippeld(job, k + 1));
    } else {
        text_at_stop(job, k, paraaf);
        text_at_stop(job, k + 1, datum);
    }
}

// An item heading of a plan: the number (and the main code after it) bold below four
// characters and underlined at four, and the text, in capitals below four.
void item_heading(print_job& job, const std::string& postnr, const std::string* hoofdcode,
                  const std::string& tekst)
{
    vsview& s = job.printcontrol;
    // The length stands for the level of the item: "12" prints bold with its text in capitals,
    // "1234" underlined with the text as it is, "12345" plain. The styles are still on at the end;
    // the callers clear them through plain.
    const long n = length(postnr);
    s.fontbold(n < 4);
    s.fontunderline(n == 4);
    text_at_stop(job, 1, postnr);
    if (hoofdcode) text_at_stop(job, 2, *hoofdcode);
    // A plan with a main code gives it column 2, which moves the text one column to the right.
    text_at_stop(job, hoofdcode ? 3 : 2,
                 n < 4 ? text::upper(no_line_ends(tekst)) : no_line_ends(tekst));
}

} // namespace

// Fills column k with dots, measured in the current font, up to 0.1 cm before the next stop. With
// dots 50 wide and room for 480, ten dots are the first to reach the room and one is dropped,
// which leaves nine. Starting at seven keeps at least six dots in a column too narrow for them.
std::string gestippeld(print_job& job, int k)
{
    const rawprint& r = job.raw;
    const vsview& s = job.printcontrol;
    const double room = r.calcx(r.tabs23(k + 1) - r.tabs23(k) - 0.1);
    std::string dots(7, '.');
    while (s.gettextw(dots) < room)
        dots += '.';
    dots.pop_back();
    return dots.size() < 6 ? std::string(6, '.') : dots;
}

// The number appears on the first line of an item, and only a first line with a number of one or
// two characters is bold. A longer number marks a point to be signed off: its first line gets
// initials and date in columns 5 and 6, while other lines print just the initials given.
void keuringsplandirectie(print_job& job, const std::string& nummer, const std::string& tekst,
                          const std::string& actie, const std::string& tijdstip,
                          const std::string& opmerking, const std::string& bron,
                          const std::string& paraaf, const std::string& datum)
{
    vsview& s = job.printcontrol;
    const bool first = current_regelnr(job) == 1;
    const long n = length(nummer);
    s.fontbold(first && n > 0 && n <= 2);
    if (first) text_at_stop(job, 1, nummer);
    text_at_stop(job, 2, no_line_ends(tekst));
    s.fontbold(false);
    text_at_stop(job, 3, bron);
    centred(job, 4, actie);
    if (first && n > 2)
        initials_and_date(job, 5, paraaf, datum);
    else
        text_at_stop(job, 5, paraaf);
    text_at_stop(job, 7, tijdstip);
    text_at_stop(job, 8, opmerking);
}

// Prints one of three shapes. A filled postnr makes the line a heading and the other columns are
// left out; otherwise the review plan option decides between two column orders. The test on postnr
// comes first, so headings look the same in both plans.
void keuringsplanopzichter(print_job& job, const std::string& postnr, const std::string& tekst,
                           const std::string& punt, const std::string& actie,
                           const std::string& tijdstip, const std::string& frequentie,
                           const std::string& verslag,
                           const std::variant<std::string, bool>& volgnummer,
                           const std::string& bron, const std::string& paraaf,
                           const std::string& datum)
{
    vsview& s = job.printcontrol;
    const long n = length(postnr);
    if (n > 0) {
        item_heading(job, postnr, nullptr, tekst);
    } else if (job.options.keur_toetsingsplan == 1) {
        // The review plan's builder puts its own values into these positions.
        text_at_stop(job, 2, tekst);
        text_at_stop(job, 3, no_line_ends(punt));
        text_at_stop(job, 4, tijdstip);
        text_at_stop(job, 5, verslag);
        text_at_stop(job, 6, frequentie);
        // Column 7 is filled when the caller passed a bool; a string in the variant leaves it
        // empty.
        if (const bool* flag = std::get_if<bool>(&volgnummer))
            text_at_stop(job, 7, *flag ? "J" : "N");
        text_at_stop(job, 8, bron);
    } else {
        // A bool in the variant counts as an empty sequence number here, so the line is not bold
        // and gets no dotted blanks.
        const std::string* volg = std::get_if<std::string>(&volgnummer);
        const long v = volg ? length(*volg) : 0;
        // Stays on for every column of the line up to the call of plain, so the dots of
        // initials_and_date are measured in bold as well.
        s.fontbold(v > 0 && v <= 3);
        text_at_stop(job, 2, tekst);
        text_at_stop(job, 3, punt);
        text_at_stop(job, 4, bron);
        centred(job, 5, actie);
        if (v > 0)
            initials_and_date(job, 6, paraaf, datum);
        else
            text_at_stop(job, 6, paraaf);
        text_at_stop(job, 8, tijdstip);
        text_at_stop(job, 9, frequentie);
        text_at_stop(job, 10, verslag);
    }
    plain(s);
}

// A filled postnr makes a heading with the main code in column 2; the other columns are then left
// out. Without it the main code stands alone, bold at one or two characters, and the bold ends
// before the text.
void keuringsplanbestek(print_job& job, const std::string& postnr, const std::string& hoofdcode,
                        const std::string& tekst, const std::string& actie,
                        const std::string& tijdstip, const std::string& frequentie,
                        const std::string& verslag, const std::string& bron)
{
    vsview& s = job.printcontrol;
    const long n = length(postnr);
    if (n > 0) {
        item_heading(job, postnr, &hoofdcode, tekst);
    } else {
        const long h = length(hoofdcode);
        s.fontbold(h > 0 && h <= 2);
        text_at_stop(job, 2, hoofdcode);
        s.fontbold(false);
        const print_row* row = job.rawtemp.row();
        // A remark is recognised from the current row, not from the parameters: its indicatief
        // ends in "KP" and its plain text begins with "@". The text passed in is then printed in
        // italics from its second character on.
        const bool remark = row && text::right(text::rtrim(row->indicatief), 2) == "KP" &&
                            plain_of(*row).rfind('@', 0) == 0;
        if (remark) {
            s.fontitalic(true);
            text_at_stop(job, 3, no_line_ends(text::substr(tekst, 2)));
            s.fontitalic(false);
        } else {
            text_at_stop(job, 3, no_line_ends(tekst));
        }
        text_at_stop(job, 4, bron);
        centred(job, 5, text::alltrim(actie));
        text_at_stop(job, 6, tijdstip);
        text_at_stop(job, 7, frequentie);
        text_at_stop(job, 8, verslag);
    }
    plain(s);
}

// Reads two fields of every undeleted record, trimmed and in the order in which the table is
// walked. The caller cannot tell a missing table from an empty one: both give an empty list.
// Because a failure halfway clears what was read, a partial list is not returned.
std::vector<std::pair<std::string, std::string>>
plan_pairs(const std::filesystem::path& datafolder, const std::string& table,
           const std::string& first, const std::string& second)
{
    std::vector<std::pair<std::string, std::string>> out;
    const auto file = files::find_nocase(datafolder / (table + ".dbf"));
    if (!file) return out;
    try {
        // Opened read-only, since the table is just listed here.
        xbase::open_options shared;
        shared.read_only = true;
        auto t = xbase::table::open(*file, shared);
        for (t->go_top(); !t->eof(); t->skip())
            if (!t->deleted())
                out.emplace_back(text::alltrim(t->get(first).as_string()),
                                 text::alltrim(t->get(second).as_string()));
    } catch (const std::exception&) {
        // A table we cannot read lists nothing; the block still prints its captions.
        out.clear();
    }
    return out;
}

std::vector<std::pair<std::string, std::string>>
plan_codes(const std::filesystem::path& datafolder, const std::string& table)
{
    return plan_pairs(datafolder, table, "code", "omschr");
}

// Prints the legend below a plan and leaves y two lines under its longest column. For n equal to 2
// it has three action codes and the two code tables; for any other n just the first two actions.
// The review plan has no legend, and y then stays where it was.
void keuringsplanverklaring(print_job& job, int n, const std::filesystem::path& datafolder)
{
    if (job.options.keur_toetsingsplan == 1) return;
    vsview& s = job.printcontrol;
    rawprint& r = job.raw;
    const double stop1 = r.tabs23(1);
    auto at = [&](double cm, const std::string& t) { r.printtekst(cm, t); };
    at(stop1, "Verklaring onderstaande staat:");
    down(s);
    // The captions of all columns share this y, so each further column goes back to it before it
    // prints.
    const double top = s.currenty();
    at(stop1, "Kolom Actie");
    const std::pair<const char*, const char*> actions[] = {
        {"D:", "Directie verantwoordelijk voor info"},
        {"A:", "Aannemer verantwoordelijk voor info"},
        {"D/A:", "Directie en Aannemer verantwoordelijk voor info"}};
    for (int i = 0; i < (n == 2 ? 3 : 2); ++i) {
        down(s);
        at(stop1, actions[i].first);
        at(stop1 + 1, actions[i].second);
    }
    double bottom = s.currenty();
    if (n == 2) {
        // The offset is in centimetres from stop 1, with the descriptions 1.5 cm right of their
        // codes. The column raises bottom if it runs lower than those before it, so the text that
        // follows clears the longest one whatever the tables hold.
        auto column = [&](double cm, const char* caption, const std::string& table) {
            s.currenty(top);
            at(stop1 + cm, caption);
            for (const auto& [code, omschr] : plan_codes(datafolder, table)) {
                down(s);
                at(stop1 + cm, code + ":");
                at(stop1 + cm + 1.5, omschr);
            }
            bottom = std::max(bottom, s.currenty());
        };
        column(9, "Kolom Frequentie", "planfreq");
        column(18, "Kolom Verslaglegging", "planvers");
    }
    s.currenty(bottom);
    down(s, 2);
}

// Prints a label in column 1 and a wrapped rich text in column 2. The two use separate rich-text
// printers, because the label must stay laid out while the text is printed line by line. An
// unknown soort leaves the label empty and still prints the text.
void vgplanregel(print_job& job, const std::string& soort, const std::string& tekstrtf)
{
    static const std::pair<const char*, const char*> labels[] = {{"1", "Risico"},
                                                                 {"2", "Maatregel"},
                                                                 {"3", "Verantwoordelijke"},
                                                                 {"4", "Overleggen met"},
                                                                 {"5", "Opmerking"}};
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    std::string label;
    for (const auto& [code, name] : labels)
        if (soort == code) label = name;
    job.rtfprint2.zetrtf(label, "23", "VG", 0);
    rtfprint& text = job.rtfprint;
    text.zetrtf(tekstrtf, "23", "VG", 0);
    if (soort == "1") {
        text.control.select(0, text.control.length());
        text.control.set_sel_bold(true);
    }
    // The rich-text printer is given x from the edge of the page, so the left margin is added
    // here; the texts written at a stop count from the margin and go without it.
    const double x1 = r.calcx(r.tabs23(1)) + s.marginleft();
    const double x2 = r.calcx(r.tabs23(2)) + s.marginleft();
    double h = 0;
    for (int n = 0; n < text.aantalregels(); ++n) {
        h = r.regelhoogte();
        if (s.currenty() >= r.paginalengte) {
            // The page break draws the page header itself; a second one would overprint it.
            const print_row* row = job.rawtemp.row();
            r.newpage(row ? row->bestekdeel : std::string("23"));
        }
        if (n == 0 && job.rtfprint2.aantalregels() > 0) job.rtfprint2.afdrukken(0, x1);
        text.afdrukken(n, x2);
        s.currenty(s.currenty() + h);
    }
    // An empty text has no lines to carry the label, so the label is printed by itself and takes
    // one line.
    if (text.aantalregels() == 0 && job.rtfprint2.aantalregels() > 0) {
        job.rtfprint2.afdrukken(0, x1);
        s.currenty(s.currenty() + r.regelhoogte());
    }
    // The remark is the last kind in the list of labels; it gets 0.4 line of extra space below it.
    if (soort == "5") s.currenty(s.currenty() + 0.4 * h);
}

namespace {

// The value of a standard field: after the first "{" of the last part-60 row of the
// fields ("05") whose text begins with the label.
std::string standard_field(const print_rows& rows, const std::string& label)
{
    // The search runs on after a match, so a later row replaces an earlier one, even with an empty
    // value when it has no brace. Upper and lower case count as equal. "Besteknummer {123}" gives
    // "123}"; the closing brace becomes a blank in kopregistratieformulier.
    std::string value;
    bool found = false;
    for (const print_row& row : rows.rows) {
        if (row.bestekdeel != "60" || row.indicatief.rfind("05", 0) != 0) continue;
        const std::string plain = plain_of(row);
        if (text::upper(text::left(plain, long(text::len(label)))) == text::upper(label)) {
            const long brace = text::at("{", plain);
            value = brace > 0 ? text::substr(plain, brace + 1) : std::string();
            found = true;
        }
    }
    return found ? no_line_ends(value) : std::string();
}

// Unlike standard_field this stops at the first matching row, and it looks at rows whose
// indicatief begins with "12". A match without a brace ends the search with an empty text.
std::string registration_reference(const print_rows& rows)
{
    for (const print_row& row : rows.rows) {
        if (row.bestekdeel != "60" || row.indicatief.rfind("12", 0) != 0) continue;
        const std::string plain = plain_of(row);
        if (text::upper(text::alltrim(plain)).rfind("VERW. OP REG", 0) == 0) {
            const long brace = text::at("{", plain);
            return brace > 0 ? no_line_ends(text::substr(plain, brace + 1)) : std::string();
        }
    }
    return {};
}

// The field numbers of a list such as ",1,2,5,": numbers of 1 to 15 between commas;
// anything else is passed over.
std::vector<int> field_numbers(const std::string& list)
{
    std::vector<int> out;
    // A list without a comma gives no fields at all, so "5" selects nothing while "5," selects
    // field 5.
    if (list.find(',') == std::string::npos) return out;
    std::size_t from = 0;
    while (from <= list.size()) {
        std::size_t end = list.find(',', from);
        if (end == std::string::npos) end = list.size();
        const std::string piece = text::alltrim(list.substr(from, end - from));
        // At most two digits reach stoi, so it can neither fail nor overflow. From "3,16,x,07"
        // this keeps 3 and 7: 16 is out of range and x is no number.
        if (!piece.empty() && piece.size() <= 2 &&
            piece.find_first_not_of("0123456789") == std::string::npos) {
            const int n = std::stoi(piece);
            if (n >= 1 && n <= 15) out.push_back(n);
        }
        from = end + 1;
    }
    return out;
}

} // namespace

// Prints the head of the form and the chosen fields in two halves, then puts the caller's font
// size back. The height d is taken before the size is changed to 7, so without a logo it is five
// lines of the caller's font.
void kopregistratieformulier(print_job& job, const std::string& titel, const std::string& subtitel,
                             const std::string& formuliernr, const std::string& velden,
                             double volgnummer)
{
    vsview& s = job.printcontrol;
    const rawprint& r = job.raw;
    const settings& o = job.options;
    const double size = s.fontsize();
    double x0 = 0, d = 5 * s.textheight();
    // The option alone is not enough: without the file the head starts at the left margin, with no
    // space kept for a logo.
    if (o.printlogo == 1 && files::exists_nocase(o.logobestandnaam)) {
        x0 = r.calcx(o.logobreedte + 0.3);
        d = r.calcx(o.logohoogte + 0.3);
    }
    auto kop = [](const char* key, const char* standaard) {
        const std::string v = leesrawini("registratieformulier", key);
        return v.empty() ? std::string(standaard) : v;
    };
    const double half = s.pagewidth() / 2 + r.calcx(2);
    const double top = s.margintop();
    s.fontsize(7);
    s.fontbold(false);
    s.currenty(top);
    at_x(s, x0, kop("kop1", "Gemeente OSTERVLIED"));
    at_x(s, half, kop("kop2", "DIENST OPENBARE WERKEN"));
    down(s);
    if (!formuliernr.empty()) at_x(s, x0, "Formuliernr.: " + formuliernr);
    at_x(s, half, kop("kop3", "Sector REALISATIE"));
    down(s);
    const double title_y = s.currenty();
    // A title may hold one break: "form a|part b" prints "FORM A" with "PART B" below it. A title
    // without a bar takes one line.
    const long bar = text::at("|", titel);
    s.fontsize(9);
    s.fontbold(true);
    at_x(s, x0, text::upper(bar > 0 ? text::left(titel, bar - 1) : titel));
    if (bar > 0) {
        down(s);
        at_x(s, x0, text::upper(text::substr(titel, bar + 1)));
    }
    s.fontsize(7);
    s.fontbold(false);
    // Back to the height of the title, because the right half has its fourth line beside it and a
    // two-line title has moved y.
    s.currenty(title_y);
    at_x(s, half, kop("kop4", "Afdeling Directievoering"));

    if (!subtitel.empty()) {
        // Placed from the bottom of the head, 1.5 lines above it, so it does not depend on whether
        // the title took one line or two.
        s.currenty(top + d - 1.5 * s.textheight());
        at_x(s, x0, subtitel);
    }

    static const char* const labels[] = {"Projectomschrijving",
                                         "Besteknummer",
                                         "Aannemer",
                                         "Projectontwikkelaar",
                                         "Volgnummer",
                                         "Werkordernummer",
                                         "Projectnummer aannemer",
                                         "Datum",
                                         "Bedrijfsterrein",
                                         "Bouwplaats",
                                         "Directievoerder U.A.V.",
                                         "Opzichter CT",
                                         "Registr. form. aannemer"};
    const std::vector<int> chosen = field_numbers(velden);
    // Fields 14 and 15 have no label and are left out of this count, which decides where the
    // second half starts.
    int labelled = 0;
    for (int n : chosen)
        if (n <= 13) ++labelled;
    const double first_y = top + d;
    const double value_offset = s.gettextw("Projectnummer aannemer:  ");
    double x = x0;
    bool second = false;
    int printed = 0;
    s.currenty(first_y);
    // Walks the numbers and not the list, so the fields print in numeric order however the list is
    // ordered.
    for (int n = 1; n <= 15; ++n) {
        if (std::find(chosen.begin(), chosen.end(), n) == chosen.end()) continue;
        // With five labelled fields the limit is 3, so three go left and two right; with four it
        // is 2.5, which gives two and two. The flag makes the jump to the second half happen once.
        if (!second && printed + 1 > (labelled + 1) / 2.0) {
            second = true;
            x = s.pagewidth() / 2;
            s.currenty(first_y);
        }
        if (n <= 13) {
            std::string value;
            if (n == 5)
                value = maakgetal(std::round(volgnummer), true, 0);
            else if (n == 8)
                value = o.printdatum.empty() ? std::string() : o.printdatum.dmy();
            else if (n == 13)
                value = registration_reference(job.rawtemp);
            else
                value = standard_field(job.rawtemp, labels[n - 1]);
            at_x(s, x, labels[n - 1]);
            // Tabs and braces become blanks, which removes the closing brace left behind by the
            // search for the value once the end is trimmed.
            at_x(s, x + value_offset, text::rtrim(text::chrtran(value, "\t{}", "   ")));
            ++printed;
        }
        // Fields 14 and 15 reach this step too and so leave a blank line.
        down(s);
    }
    // With five fields y stands after the two lines of the right half; two more lines put it one
    // line below the three on the left.
    down(s, 2);
    s.fontsize(size);
}

// Draws the frame from top to three text heights above the bottom margin, 30 twips outside the
// side margins so that text at x 0 does not touch it. The version text goes one text height below
// the frame, and y stays on that line.
void lijnenregistratie(print_job& job, double top, const std::string& versie)
{
    vsview& s = job.printcontrol;
    const double left = -30;
    const double right = s.pagewidth() - s.marginleft() - s.marginright() + 30;
    const double bottom = s.pageheight() - s.margintop() - s.marginbottom() - 3 * s.textheight();
    s.penwidth(30);
    s.drawline2(left, top, right, top);
    s.drawline2(right, top, right, bottom);
    s.drawline2(right, bottom, left, bottom);
    s.drawline2(left, bottom, left, top);
    s.penwidth(15);
    s.currenty(bottom + s.textheight());
    at_x(s, 0, versie);
}

// Looked for only in a text with a blank directly before some "}". The delimiters are
// single bytes, so the walk over the UTF-8 text judges it as the characters the user sees.
bool empty_fill_in(const print_row& row)
{
    const std::string t = plain_of(row);
    if (t.find(" }") == std::string::npos) return false;
    for (std::size_t close = t.find('}'); close != std::string::npos;
         close = t.find('}', close + 1)) {
        // Walks back from the brace over blanks, tabs, line ends and stars. "{ ** }" ends at the
        // opening brace and counts as empty; "{abc }" stops at the c and does not. At the start of
        // the text i is 0 and nothing before it is read.
        std::size_t i = close;
        while (i > 0 && std::string_view(" \t\r\n*").find(t[i - 1]) != std::string_view::npos)
            --i;
        if (i > 0 && t[i - 1] == '{') return true;
    }
    return false;
}

void foutrapportregel(print_job& job)
{
    const print_row* current = job.rawtemp.row();
    if (!current) return;
    // A copy, so the row's values hold for the whole line, whatever happens to the job's rows
    // while it prints.
    const print_row R = *current;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const bool first = R.regelnr == 1;
    const std::string defi = text::rtrim(R.defi_inh);
    if (first) {
        text_at_stop(job, r.ipostnr, text::left(R.indicatief, 6));
        std::string code = text::left(R.hoofdcode, 6);
        if (job.rawtemp.defi_inh_width == 3 && !defi.empty()) code += "." + defi;
        text_at_stop(job, r.ihoofdcode, code);
        // A code that is empty or ends in "0" fills none of the deficode columns.
        const std::string last = text::right(defi, 1);
        if (!last.empty() && last > "0") {
            const std::string position = text::substr(R.indicatief, 7, 2);
            const std::string p1 = text::substr(position, 1, 1), p2 = text::substr(position, 2, 1);
            // Only the position digits 1 to 6 have a deficode column.
            auto place = [&](const std::string& p, const std::string& ch) {
                if (p.size() == 1 && p >= "1" && p <= "6")
                    text_at_stop(job, r.idefi1 + (p[0] - '1'), ch);
            };
            // With positions "24" and defi "103" the 1 goes to the second deficode column and the
            // 3 to the fourth. When the code begins with "0", as in "003", the first position gets
            // the last digit instead.
            const std::string head = text::left(defi, 1);
            place(p1, head == "0" ? last : head);
            if (p2 > "0") place(p2, last);
        }
    }

    // One remark is printed at most. The checks below overwrite this one, so an empty fill-in is
    // reported when none of them finds anything.
    std::string remark;
    if (empty_fill_in(R)) remark = "Invultekst ontbreekt";
    const std::string unit = text::upper(text::alltrim(R.eenheid));
    const std::string code = text::alltrim(R.code_hvh);
    const bool money = unit == "EUR" || unit == "GLD" || unit == "UR" || unit == "R" ||
                       unit == "LD" || unit == "D";
    // On a first line these units are checked for their quantity code alone, so a quantity of 0 is
    // accepted there. Items beginning with "95" need code V, the others N, A or O. Continuation
    // lines with such a unit go through the general checks.
    if (first && money) {
        const bool item95 = R.indicatief.rfind("95", 0) == 0;
        if ((item95 && code != "V") || (!item95 && code != "N" && code != "A" && code != "O"))
            remark = "Code hoeveelheid is niet correct";
    } else if (R.hoeveelhd == 0 && !unit.empty()) {
        remark = "Hoeveelheid is niet ingevuld";
    } else if (R.hoeveelhd != 0 && unit.empty()) {
        remark = "Eenheid is niet ingevuld";
    } else if (R.hoeveelhd != 0 && !unit.empty() && code.empty()) {
        remark = "Code hoeveelheid is niet ingevuld";
    }
    if (!remark.empty()) s.fontbold(true);
    text_at_stop(job, r.ieenheid, R.eenheid);
    const bool item_text_row = first && text::substr(R.indicatief, 6, 1) == "0" &&
                               text::substr(R.indicatief, 7, 2) == "00";
    // The quantity ends 0.15 cm left of this stop and its code starts on it, so the two move
    // together between the columns.
    const int stop = item_text_row ? r.icode_hvh : r.icodebouwstof;
    text_before_stop(job, stop, maakgetal(R.hoeveelhd));
    if (item_text_row || !unit.empty()) text_at_stop(job, stop, R.code_hvh);

    rtfprint& rich = job.rtfprint;
    rich.zetrtf();
    const double x = r.calcx(r.tabs23(r.i23tekst)) + s.marginleft();
    for (int n = 0; n < rich.aantalregels(); ++n) {
        const double h = r.regelhoogte();
        if (s.currenty() >= r.paginalengte) r.newpage();
        rich.afdrukken(n, x);
        s.currenty(s.currenty() + h);
    }
    // The remark follows the whole text on a line of its own, indented by four blanks, and y moves
    // past it so that the next row does not print over it.
    if (!remark.empty()) {
        s.fontitalic(true);
        text_at_stop(job, r.i23tekst, "    " + remark);
        down(s);
    }
    plain(s);
}

} // namespace tarnok
