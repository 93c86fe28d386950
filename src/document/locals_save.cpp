/*
 * Writes the settings held in locals into coded rows of the current document table. save() lifts
 * the filter, notes the current record, runs the writers one after another and then puts filter,
 * order and record back. The writers share one pattern: ensure_row goes to the row for a key, and
 * the set and put_tekst calls after it fill that row, so each call belongs to the latest
 * ensure_row. The type row is mostly filled only when it is missing, while the column layouts are
 * deleted and appended anew.
 */
#include "document/locals.h"

#include "app/procedures/catalogue_codes.h"
#include "app/procedures/search_path.h"
#include "document/document_table.h"
#include "document/settings_rows_p.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <cmath>

namespace tarnok {

using namespace document::detail;
using document::seek_row;

namespace {

// Clamping keeps the result at exactly one character, so 12 gives "9" and -3 gives "0"; the fixed
// positions and joined codes below depend on that width.
std::string digit_text(int d)
{
    return std::to_string(std::clamp(d, 0, 9));
}

// The type record of the newest general bestek file (or its template companion).
bool copy_type_row_from(const std::string& name, const search_folders& folders, xbase::table& t)
{
    const auto file = find_on_search_path(name, folders);
    if (!file) return false;
    try {
        xbase::open_options o;
        o.read_only = true;
        o.ignore_index = true;
        auto abb = xbase::table::open(*file, o);
        // Records are visited by number, so no index is needed. The first undeleted one with
        // bestekdeel "00", an indicatief starting with "10" and regelnr 0 is taken.
        for (long n = 1; n <= abb->reccount(); ++n) {
            abb->go(n);
            if (abb->deleted() || abb->get("bestekdeel").as_string() != "00" ||
                text::left(abb->get("indicatief").as_string(), 2) != "10" ||
                abb->get("regelnr").as_number() != 0)
                continue;
            // The append waits until a match is found, so a file without such a record adds
            // nothing to the document.
            t.append_blank();
            t.set("bestekdeel", "00");
            for (const char* f :
                 {"indicatief", "hoofdcode", "eenheid", "code_aanw", "aard_regel", "opmaakcode"})
                t.set(f, abb->get(f));
            return true;
        }
    } catch (const std::exception&) {
        // An unreadable file counts as absent.
    }
    return false;
}

} // namespace

// The writers move the record pointer, so record number and position text are taken before they
// run. The filter is cleared first so that it cannot hide rows from them.
void locals::save()
{
    xbase::table& t = s_.current();
    const auto filter = t.filter();
    t.clear_filter();
    // Zero stands for "at end of file"; position then stays empty too.
    const long recno = t.eof() ? 0 : t.recno();
    std::string position;
    if (recno > 0) {
        const std::string part = t.get("bestekdeel").as_string();
        const std::string ind = t.get("indicatief").as_string();
        // Parts "23" and "30" keep six characters of indicatief, others two: "23" with "123456"
        // gives "23123456", while "00" with "10" gives "0010".
        position = part + text::left(ind, part == "23" || part == "30" ? 6 : 2);
    }

    write_type_row(t);
    write_view_rows(t, recno, position);
    write_calculation(t);
    write_document_rows(t);
    write_administration(t);
    write_surcharges(t);
    write_column_layouts(t);
    if (settings_.isregistratie) {
        ensure_row(t, "03REGFORM");
        t.set("tekst", regformid);
    }

    if (filter) t.set_filter(filter);
    t.set_order(document::tag_zp1);
    // A record number that is still valid is restored; otherwise the table ends up past its last
    // record, as it was when recno is 0.
    if (recno > 0 && recno <= t.reccount())
        t.go(recno);
    else
        t.go_bottom(), t.skip(1);
}

// An existing type row keeps its codes; for such a row only hoofdcode is renewed, and only when
// the host reports a change.
void locals::write_type_row(xbase::table& t)
{
    if (!find_row(t, "0010")) {
        // The companion file is tried only when the first yields no row; if both fail, a blank row
        // gets just its key.
        if (!copy_type_row_from(abb_bestek(search_of(settings_)), search_of(settings_), t) &&
            !copy_type_row_from(abb_bestek_d(search_of(settings_)), search_of(settings_), t)) {
            t.append_blank();
            t.set("bestekdeel", "00");
            t.set("indicatief", "10");
        }
        // These four values replace what was copied, so indicatief and hoofdcode are what remains
        // of the copied row.
        t.set("eenheid", std::to_string(s_versie));
        t.set("code_aanw", s_open ? "J" : "N");
        // The first true flag decides, so s_inschr wins over s_overeenkomst, and "B" is left for
        // none of the three.
        t.set("opmaakcode", s_inschr ? "Z" : s_overeenkomst ? "O" : s_deelopdracht ? "D" : "B");
        t.set("aard_regel", s_stmeer ? "2" : s_stminder ? "3" : s_stmeerminder ? "5" : "0");
    }
    if (host_.ischanged()) {
        crownrvanbestek = settings_.crowlicentienr;
        t.set("hoofdcode", crownrvanbestek);
    }
}

void locals::write_view_rows(xbase::table& t, long recno, const std::string& position)
{
    ensure_row(t, "0110");
    // A recno of 0 is stored as 1.
    t.set("hoofdcode", text::str(static_cast<double>(std::max(recno, 1L)), 6));
    t.set("wpakket", position);

    ensure_row(t, "0120");
    put_tekst(t, 1, 1, digit_text(fold_all));
    put_tekst(t, 2, 1, digit_text(fold_one));
    put_tekst(t, 3, 1, digit_text(fold_calc));
    put_tekst(t, 4, 1, digit_text(fold_romp));
    // The numbers are start and width: 17 with width 4 ends at 20, the date fills 21 to 30, and
    // the next digit stands at 31. Shifting one start would break the match with rows saved
    // earlier.
    put_tekst(t, 17, 4, fold_mode);
    put_tekst(t, 21, 10, fold_datum.dmy());
    put_tekst(t, 31, 1, digit_text(fold_risico));
    put_tekst(t, 41, 1, digit_text(fold_vgplan));

    ensure_row(t, "0121");
    t.set("tekst", host_.fontname());
    t.set("hoeveelhd", fontsizeoverig);
    t.set("defi_inh", text::alltrim(text::str(fontsize23, 2)));
}

void locals::write_calculation(xbase::table& t)
{
    ensure_row(t, "0200");
    // A total of 1e10 or more, or one that is not a number, fails this test; total and subtotal
    // then both keep their stored values.
    if (std::fabs(std::trunc(s_totaal)) < 1e10) {
        t.set("hoeveelhd", text::round(s_totaal, 2));
        put_tekst(t, 1, 10, text::str(s_subtot, 10, 2));
    }
    t.set("versie_rb", s_tari_aut ? "1" : "0");
    t.set("opmaakcode", digit_text(iscalcauto));
    t.set("aard_regel", digit_text(iscalcback));
    t.set("eenheid", text::str(calcset, 4));
    t.set("code_aanw", digit_text(tarieveninbestek));
    t.set("defi_inh", digit_text(calc_nietdoorrekenen929394));
    t.set("wpakket", "");
    t.set("perc2", calc_opslag);
    t.set("code_hvh", calc_controle ? "C" : " ");
    t.set("btw", level ? 1.0 : 0.0);
    // Stored inverted, unlike the flags around it: linked tariffs give 0.
    t.set("calcset", calc_tarievenkoppelen ? 0.0 : 1.0);
    t.set("prod_kader", subpostafprijzen ? 1.0 : 0.0);
    t.set("prijs", prijsconversie ? 1.0 : 0.0);

    ensure_row(t, "03000004");
    put_tekst(t, 1, 10, s_projekt);

    ensure_row(t, "0201 ");
    t.set("eenheid", valuta_short);
    put_tekst(t, 1, 8, valuta_long);
    // The rate fills positions 9 to 18, directly after the eight of the long name.
    put_tekst(t, 9, 10, text::str(valuta_koers, 10, 5));
    put_tekst(t, 25, 5, valuta_sign);
    t.set("opmaakcode", digit_text(valuta_decimals));
}

void locals::write_document_rows(xbase::table& t)
{
    ensure_row(t, "03000002");
    put_tekst(t, 1, 38, besteknummer);
    t.set("versie_rb", iskeuringsplan ? "K" : " ");
    t.set("opmaakcode", isvgplan ? "V" : " ");
    t.set("code_aanw", b_deel0nietafdrukken ? "1" : " ");
    t.set("code_hvh", statusraam == 2 ? "D" : "V");
    ensure_row(t, "03000010");
    t.set("tekst", a_afrekenstaat);
    ensure_row(t, "03000011");
    t.set("tekst", visiprojectid);
    // One character holds counts up to 9; larger counts go to the row's quantity.
    ensure_row(t, "03000030");
    // A count of 7 gives "7" with quantity 0; a count of 25 gives "9" with quantity 25.
    t.set("opmaakcode", digit_text(std::min(nc_bonnummer, 9)));
    t.set("hoeveelhd", nc_bonnummer > 9 ? static_cast<double>(nc_bonnummer) : 0.0);
}

void locals::write_administration(xbase::table& t)
{
    // Without a start date the row is neither created nor changed, so the flags sharing it are not
    // written either.
    if (!admi_startdatum.empty()) {
        ensure_row(t, "03020005");
        put_tekst(t, 23, 10, admi_startdatum.dmy());
        put_tekst(t, 43, 1, admi_isrisicoraam ? "1" : "0");
        t.set("code_aanw", admi_isrisico ? "1" : "0");
        t.set("versie_rb", admi_ukakwr ? "1" : "0");
        t.set("aard_regel", admi_korting ? "1" : "0");
    }
    if (admi_wekenpertermijn > 0 || admi_inhoudingbedrag != 0) {
        ensure_row(t, "03020007");
        put_tekst(t, 27, 1, digit_text(admi_wekenpertermijn));
        // Inverted as well: "0" means that admi_inhouding is set.
        put_tekst(t, 29, 1, admi_inhouding ? "0" : "1");
        put_tekst(t, 30, 10, text::str(admi_inhoudingbedrag, 10, 2));
        t.set("code_aanw", admi_overschrijdingennv ? "1" : "0");
        t.set("aard_regel", admi_ophoog ? "1" : "0");
        t.set("prijs", admi_ophoogperc);
    }
    ensure_row(t, "03000016");
    t.set("tekst", invoegbestandautocad);
    t.set("versie_rb", rawacadingelezen ? "1" : " ");
    ensure_row(t, "03000017");
    t.set("tekst", invoegbestandravendul);

    ensure_row(t, "03020016");
    put_tekst(t, 1, 1, digit_text(prijs_decimals));
    put_tekst(t, 3, 1, digit_text(admi_hoevdecimalen));
    // Four single digits in a fixed order, so 1, 0, 2, 1 becomes "1021"; the place of a digit
    // tells which signature setting it is.
    t.set("hoofdcode", digit_text(admi_ondertekeningweekrapport) +
                           digit_text(admi_ondertekeningtermijnstaat) +
                           digit_text(admi_ondertekeningafrekenstaat) +
                           digit_text(admi_ondertekeningeindafrekening));
    t.set("code_aanw", flag_text(admi_nacalc3));
    t.set("hoeveelhd", calc_afronding);
    t.set("code_hvh", flag_text(calc_afrondingboven));

    ensure_row(t, "03000075");
    put_tekst(t, 1, 42, afdrukdatum_inschr + afdrukdatum_bstk + afdrukdatum_calc);
    ensure_row(t, "03000081");
    t.set("hoeveelhd", static_cast<double>(kantlijn));
    t.set("aard_regel", flag_text(bestektree));
}

void locals::write_surcharges(xbase::table& t)
{
    if (!settings_.issap) return;
    for (const auto& unit : opslagen) {
        // The first element completes the row key, so "1" gives "0350001". Each unit must hold at
        // least twelve elements, as index 11 is read below.
        ensure_row(t, "035000" + unit[0]);
        t.set("perc1", text::val(unit[2]));
        t.set("perc2", text::val(unit[3]));
        t.set("prijs", text::val(unit[4]));
        t.set("hvrtarief", text::val(unit[11]));
    }
}

void locals::write_column_layouts(xbase::table& t)
{
    // All old layout rows go first, since a layout may now have fewer columns. The loop ends
    // because a removed row is no longer found.
    while (seek_row(t, "03000100"))
        t.remove();
    // The three ADMI layouts share one width list.
    const std::pair<const char*, std::pair<const std::string*, const std::string*>> layouts[] = {
        {"CALC", {&kolommencalc, &kolommencalcbreedte}},
        {"BSTK", {&kolommenbstk, &kolommenbstkbreedte}},
        {"ADMI3", {&kolommenadmi3, &kolommenadmibreedte}},
        {"VGPL", {&kolommenvgpl, &kolommenvgplbreedte}},
        {"KEUR", {&kolommenkeur, &kolommenkeurbreedte}},
        {"ADMI2", {&kolommenadmi2, &kolommenadmibreedte}},
        {"ADMI4", {&kolommenadmi4, &kolommenadmibreedte}},
        {"80", {&kolommen80, &kolommen80breedte}},
    };
    for (const auto& [name, lists] : layouts) {
        const std::string& ids = *lists.first;
        // The added bar closes the last entry, so the search for the end of a width always finds
        // one.
        const std::string widths = text::upper(*lists.second) + "|";
        long line = 0, start = 1;
        while (start <= static_cast<long>(text::len(ids))) {
            // Positions count from 1, and end is relative to start. For "AB;CD" the first pass has
            // end 3, takes "AB" and moves start to 4; the second finds no separator, takes "CD"
            // and sets start to 6, which ends the loop.
            long end = text::at(";", text::substr(ids, start));
            const std::string id = text::alltrim(end == 0 ? text::substr(ids, start)
                                                          : text::substr(ids, start, end - 1));
            start = end == 0 ? static_cast<long>(text::len(ids)) + 1 : start + end;
            // Empty entries are skipped before the line number is raised, so numbering stays
            // unbroken.
            if (id.empty()) continue;
            double width = 0;
            // The bar and equals sign prevent a match inside a longer id. With "|AB=120|", "AB" is
            // found at 1, the rest starts at 5 and the width is 120. The first entry needs its
            // leading bar to be found.
            if (long at = text::at("|" + text::upper(id) + "=", widths); at > 0) {
                const std::string rest = text::substr(widths, at + text::len(id) + 2);
                width = text::val(text::left(rest, text::at("|", rest) - 1));
            }
            // Missing widths and those below 10 are both stored as 0.
            if (width < 10) width = 0;
            t.append_blank();
            t.set("bestekdeel", "03");
            t.set("indicatief", "000100");
            // Numbering restarts at 1 for each layout; hoofdcode keeps the layouts apart.
            t.set("regelnr", static_cast<double>(++line));
            t.set("hoofdcode", name);
            t.set("tekst", id);
            t.set("hoeveelhd", width);
        }
    }
}

} // namespace tarnok
