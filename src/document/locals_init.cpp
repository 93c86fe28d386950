/*
 * Reads the settings rows of an open document into the properties of `locals`. `Init` drops the
 * table's filter, runs the readers in turn, and then moves to the record found by `read_position`
 * and restores the filter. The order counts: `read_view` needs the year from `read_type_row`. Most
 * readers look up one row by its key and keep or set defaults when it is missing. Some also write:
 * `convert_tail_items` updates units and codes, `read_companion_header` can append a row, and
 * `read_pane` clears a flag.
 */
#include "document/locals.h"

#include "app/procedures/catalogue_codes.h"
#include "document/backup.h"
#include "document/conversion.h"
#include "document/document_table.h"
#include "document/settings_rows_p.h"
#include "platform/files/folders.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <filesystem>

namespace tarnok {

using namespace document::detail;
using document::seek_row;

namespace {

const char* const module_codes[] = {"BSTK", "CALC", "ADMI", "BUDG", "KEUR", "VGPL", "PROJ"};

bool known_module(const std::string& m)
{
    for (const char* code : module_codes)
        if (m == code) return true;
    return false;
}

// Goes by record number and so needs no index. The test reads the current record of the same
// table, and the table is left wherever the search stopped, so callers cannot count on their old
// position.
bool any_row(xbase::table& t, const std::function<bool()>& test)
{
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (!t.deleted() && test()) return true;
    }
    return false;
}

// Hours and minutes are padded to two digits, so five past nine adds 0905 to the date. The fixed
// length of 14 characters is what `read_print_dates` counts on when it cuts the stored text.
std::string now_stamp()
{
    const text::datetime now = text::datetime::now();
    return now.day().dmy() + text::padl(std::to_string(now.hour()), 2, U'0') +
           text::padl(std::to_string(now.minute()), 2, U'0');
}

} // namespace

locals::locals(xbase::session& s, document_host& host, const document_settings& settings)
    : s_(s), host_(host), settings_(settings)
{
}

void locals::Init()
{
    xbase::table& t = s_.current();
    const auto filter = t.filter();
    t.clear_filter();
    // A table without this tag is read in record order, whatever order was active before.
    if (!t.has_tag(document::tag_zp1)) t.set_order("");

    read_type_row(t);
    read_font_and_calculation(t);
    read_view(t);
    read_currency(t);
    read_position(t);
    convert_tail_items(t);
    read_document_rows(t);
    read_administration(t);
    read_surcharges(t);
    // zp1 begins with the part: a seek answers for the whole table.
    isregistratie = t.has_tag(document::tag_zp1)
                        ? find_row(t, "60")
                        : any_row(t, [&] { return t.get("bestekdeel").as_string() == "60"; });
    if (isregistratie) isregistratie2 = settings_.isregistratie2 && !find_row(t, "6010");
    const std::string file = text::upper(t.path().filename().string());
    const abb_names abb_files = newest_abb_names(search_of(settings_));
    // The document counts as read-only when its file name contains one of these names, compared in
    // capitals. The value **** is not treated as a name.
    for (const std::string& abb : {abb_files.titel, abb_files.bestek})
        if (abb != "****" && text::at(text::upper(abb), file) > 0) isreadonly = true;
    read_decimals(t);
    read_column_layouts(t);
    read_print_dates(t);
    if (find_row(t, "03REGFORM")) regformid = text::alltrim(t.get("tekst").as_string());
    read_companion_header();
    read_pane(t);

    t.set_order(document::tag_zp1);
    // The readers leave the table on whichever row they looked at last, so this move comes after
    // all of them. The range check keeps it from going to a record that does not exist.
    if (s_recnr >= 1 && s_recnr <= t.reccount()) t.go(s_recnr);
    if (filter) t.set_filter(filter);
}

void locals::read_type_row(xbase::table& t)
{
    // These two come from field widths, not from a stored row, so they are known before row 0010
    // is looked up and help decide what its absence means.
    s_nota = t.field(t.require_field("indicatief")).width == 9;
    s_calc = t.field(t.require_field("defi_inh")).width == 3;
    s_versie = document::catalogue_year(t);
    jaarversie = s_versie;
    std::string kind, aard, hvh, open;
    if (find_row(t, "0010")) {
        kind = text_of(t, "opmaakcode");
        aard = text_of(t, "aard_regel");
        hvh = text_of(t, "code_hvh");
        open = text_of(t, "code_aanw");
        crownrvanbestek = text::alltrim(t.get("hoofdcode").as_string());
    } else if (!s_nota) {
        // Without row 0010 the kind is worked out from the items: a single undeleted row of part
        // "23" with `O` in `code_hvh` gives kind O and open J, none gives B and N. For a nota the
        // four strings stay empty, which leaves all the kind flags below false.
        const bool open_items = any_row(t, [&] {
            return t.get("bestekdeel").as_string() == "23" && t.get("code_hvh").as_string() == "O";
        });
        kind = open_items ? "O" : "B";
        open = open_items ? "J" : "N";
        aard = "0";
    }
    // The document's own value comes first; the program's setting only fills in for an empty one
    // or ****.
    if (crownrvanbestek.empty() || crownrvanbestek == "****")
        crownrvanbestek = settings_.crowlicentienr;
    s_inschr = kind == "Z";
    s_inschr_raamovereenkomst = s_inschr && hvh == "R";
    s_inschr_staatmeerminder = s_inschr && hvh == "M";
    // Kind Z counts as open whatever `code_aanw` holds.
    s_open = open == "J" || s_inschr;
    s_minder = aard == "3" || aard == "5";
    s_isbstk = kind == "B";
    s_deelopdracht = kind == "D";
    // Kinds B, Z and D are shut out of the first test, but a Z document with R in `code_hvh` still
    // gets the flag through the second.
    s_overeenkomst =
        (aard == "0" && !s_nota && kind != "B" && kind != "Z" && kind != "D" && !s_calc) ||
        s_inschr_raamovereenkomst;
    const bool schedule = !s_nota && kind != "B";
    s_stmeer = schedule && aard == "2";
    s_stminder = schedule && aard == "3";
    s_stmeerminder = schedule && aard == "5";
    // A document that is both `s_minder` and `s_open` gets V,N,A,M,O; one that is neither gets
    // V,N,A.
    s_vno = std::string("V,N,A") + (s_minder ? ",M" : "") + (s_open ? ",O" : "");
}

void locals::read_font_and_calculation(xbase::table& t)
{
    if (find_row(t, "0121")) {
        const std::string font = text_of(t, "tekst");
        // A font that is not installed here is passed over together with its sizes, so the
        // defaults stay in use for both.
        if (!font.empty() && host_.font_installed(font)) {
            host_.set_fontname(font);
            const double size = t.get("hoeveelhd").as_number();
            if (size > 6) fontsizeoverig = fontsize23 = size;
            const double size23 = text::val(text::alltrim(t.get("defi_inh").as_string()));
            if (size23 > 6) fontsize23 = size23;
            // The larger size goes to both properties: 9 in the quantity and 11 in `defi_inh` give
            // 11 twice. Sizes of 6 or less were left out above.
            fontsizeoverig = std::max(fontsizeoverig, fontsize23);
            fontsize23 = fontsizeoverig;
            host_.set_fontsize(fontsizeoverig);
        }
    }
    if (find_row(t, "0130")) biljetversie = text::alltrim(t.get("wpakket").as_string());

    s_projekt = find_row(t, "03000004") ? tekst_at(t, 1, 10) : std::string();
    // No test follows: the reads below rely on `ensure_row` leaving the table on row 0200.
    ensure_row(t, "0200");
    iscalcauto = digit(t.get("opmaakcode").as_string());
    iscalcback = digit(t.get("aard_regel").as_string());
    // Only a stored 0 switches this off, so an empty field means true.
    s_tari_aut = t.get("versie_rb").as_string() != "0";
    calcset = text::val(t.get("eenheid").as_string());
    calcineuro = 0;
    tarieveninbestek = digit(t.get("code_aanw").as_string());
    // A 0 means that no choice is stored: 3 is then taken where `s_projekt` has text and 2 where
    // it is blank. `s_projekt` must therefore be read before this line.
    if (tarieveninbestek == 0) tarieveninbestek = text::alltrim(s_projekt).empty() ? 2 : 3;
    calc_nietdoorrekenen929394 = digit(t.get("defi_inh").as_string());
    calc_opslag = t.get("perc2").as_number();
    calc_controle = t.get("code_hvh").as_string() == "C";
    level = t.get("btw").as_number() == 1;
    subpostafprijzen = t.get("prod_kader").as_number() == 1;
    prijsconversie = t.get("prijs").as_number() == 1;
    calc_tarievenkoppelen = false;
}

void locals::read_view(xbase::table& t)
{
    // The view is one text with a fixed place for each setting. When row 0120 is missing, 50
    // blanks go through the same steps, so the limits and fallbacks below serve for that case too.
    std::string view(50, ' ');
    if (find_row(t, "0120")) view = tekst_at(t, 1, 50);
    fold_all = std::max(1, digit(text::substr(view, 1, 1)));
    fold_calc = digit(text::substr(view, 3, 1));
    fold_romp = digit(text::substr(view, 4, 1));
    fold_mode = text::substr(view, 17, 4);
    fold_datum = text::date::from_dmy(text::substr(view, 21, 10));
    fold_risico = digit(text::substr(view, 31, 1));
    // A digit beyond the known range is treated as 0, here and for `fold_vgplan`.
    if (fold_risico > 2) fold_risico = 0;
    fold_vgplan = digit(text::substr(view, 41, 1));
    if (fold_vgplan > 1) fold_vgplan = 0;
    toonrompteksten = fold_romp == 5;
    if (settings_.romptekstenaan) {
        toonrompteksten = true;
        if (fold_mode == "BSTK") fold_romp = 5;
    }
    fold_one = 0;
    fold_calc2 = 1;

    if (!known_module(fold_mode)) fold_mode = "BSTK";
    // Documents with a catalogue year before 2010 do not open in BSTK but in CALC, with settings
    // to match. The test comes after the fallback above, so an old document with an unknown mode
    // ends in CALC as well.
    if (fold_mode == "BSTK" && s_versie < 2010) {
        fold_mode = "CALC";
        fold_all = 3;
        fold_romp = 1;
        fold_risico = 0;
    }
}

void locals::read_currency(xbase::table& t)
{
    if (find_row(t, "0201 ")) {
        valuta_short = text::alltrim(t.get("eenheid").as_string());
        valuta_long = text::alltrim(tekst_at(t, 1, 8));
        // The eight characters can include the start of a rate: "gulden1." is cut back to
        // "gulden".
        if (text::right(valuta_long, 2) == "1.") valuta_long = text::left(valuta_long, 6);
        valuta_sign = text::alltrim(tekst_at(t, 25, 5));
        if (valuta_sign.empty()) valuta_sign = text::upper(valuta_short) == "EUR" ? "EUR" : "f";
        valuta_decimals = digit(t.get("opmaakcode").as_string());
    }
    // A rate other than 1 lives only while the document is open.
    valuta_koers = 1;
}

void locals::read_position(xbase::table& t)
{
    s_recnr = 1;
    if (!find_row(t, "0110")) return;
    s_recnr = std::max(1L, static_cast<long>(text::val(t.get("hoofdcode").as_string())));
    const std::string key = text::alltrim(t.get("wpakket").as_string());
    // The row key in `wpakket`, when found, goes before the record number in `hoofdcode`: the
    // position becomes the row after the one with that key. At the end of the table, or when the
    // key is not found, the number stands.
    if (!key.empty() && seek_row(t, key)) {
        t.skip(1);
        if (!t.eof()) s_recnr = t.recno();
    }
    // A number beyond the last record, as after rows were removed, falls back to the first row of
    // part "05", or to record 1 without one.
    if (s_recnr > t.reccount()) s_recnr = seek_row(t, "05") ? t.recno() : 1;
}

// Once per document: tail items get the unit and code of the current catalogues.
void locals::convert_tail_items(xbase::table& t)
{
    // A 2 in `code_hvh` of row 0110 says that the conversion was done, and it is set only at the
    // end. A document without that row is converted at every `Init`, which gives the same values
    // each time.
    if (find_row(t, "0110") && t.get("code_hvh").as_string() == "2") return;
    if (seek_row(t, "2391")) {
        for (; !t.eof() && t.get("bestekdeel").as_string() == "23"; t.skip(1)) {
            const std::string ind = t.get("indicatief").as_string();
            if (t.get("regelnr").as_number() > 1 || document::position_code(ind) != "00" ||
                text::substr(ind, 6, 1) != "0")
                continue;
            const std::string item = document::item_number(ind);
            // The first three characters are compared as text: 918 gets an empty unit and code,
            // 921 gets EUR with N, and 951 gets EUR with V.
            if (text::left(item, 3) <= "918") {
                t.set("eenheid", "");
                t.set("code_hvh", "");
            } else {
                t.set("eenheid", "EUR ");
                t.set("code_hvh", text::left(item, 2) == "95" ? "V" : "N");
            }
        }
    }
    if (find_row(t, "0110")) t.set("code_hvh", "2");
}

void locals::read_document_rows(xbase::table& t)
{
    if (find_row(t, "03000002")) {
        iskeuringsplan = t.get("versie_rb").as_string() == "K";
        isvgplan = t.get("opmaakcode").as_string() == "V";
        // Carriage returns go first, so that blanks standing before one at the end are trimmed
        // too.
        besteknummer = text::rtrim(text::strtran(tekst_at(t, 1, 38), "\r", ""));
        b_deel0nietafdrukken = t.get("code_aanw").as_string() == "1" ? 1 : 0;
        statusraam = t.get("code_hvh").as_string() == "D" ? 2 : 1;
    }
    a_afrekenstaat = find_row(t, "03000010") ? text::alltrim(tekst_at(t, 1, 10)) : "";
    visiprojectid = find_row(t, "03000011") ? text::alltrim(t.get("tekst").as_string()) : "";
    nc_bonnummer = 0;
    if (find_row(t, "03000030")) {
        nc_bonnummer = digit(t.get("opmaakcode").as_string());
        // Counts from 10 on live in the row's quantity.
        if (t.get("hoeveelhd").as_number() > 9)
            nc_bonnummer = static_cast<int>(t.get("hoeveelhd").as_number());
    }
    // A missing row and a stored 0 both give 1.
    if (nc_bonnummer == 0) nc_bonnummer = 1;
}

void locals::read_administration(xbase::table& t)
{
    if (find_row(t, "03020005")) {
        const std::string start = tekst_at(t, 23, 10);
        // The date has to fill all ten characters. With a blank in it the whole block is skipped,
        // so the flags below keep their earlier values too.
        if (text::len(text::strtran(start, " ", "")) == 10) {
            admi_startdatum = text::date::from_dmy(start);
            admi_isrisico = t.get("code_aanw").as_string() == "1";
            admi_ukakwr = t.get("versie_rb").as_string() == "1" ? 1 : 0;
            admi_korting = t.get("aard_regel").as_string() == "1" ? 1 : 0;
            // Older documents kept the framework flag with the discount flag.
            const std::string raam = tekst_at(t, 43, 1);
            // Character 43 decides when it is 0 or 1; anything else, such as a blank, means that
            // the discount flag, read just above, is used.
            admi_isrisicoraam = raam == "0" || raam == "1" ? raam == "1" : admi_korting == 1;
        }
    }
    admi_ophoog = 0;
    admi_ophoogperc = 0;
    // The number of weeks at character 27 must be above 0 for the row to count. Otherwise
    // `admi_ophoog` and `admi_ophoogperc` stay at the 0 just given to them.
    if (find_row(t, "03020007") && digit(tekst_at(t, 27, 1)) > 0) {
        admi_wekenpertermijn = digit(tekst_at(t, 27, 1));
        // This flag is stored the other way round: a 0 means true.
        admi_inhouding = tekst_at(t, 29, 1) == "0";
        admi_inhoudingbedrag = text::val(tekst_at(t, 30, 10));
        admi_overschrijdingennv = t.get("code_aanw").as_string() == "1";
        admi_ophoog = t.get("aard_regel").as_string() == "1" ? 1 : 0;
        admi_ophoogperc = text::round(t.get("prijs").as_number(), 1);
    }
    if (find_row(t, "03020015")) ukrs_project = tekst_at(t, 11, 10);
    if (find_row(t, "03000016")) {
        invoegbestandautocad = text_of(t, "tekst");
        rawacadingelezen = t.get("versie_rb").as_string() == "1";
    }
    if (find_row(t, "03000017")) invoegbestandravendul = text_of(t, "tekst");
}

// Makes one row per unit in `bedrijfson`, with the document's own percentages where it has them.
// The list is emptied first, so a second `Init` does not double it.
void locals::read_surcharges(xbase::table& t)
{
    opslagen.clear();
    if (!settings_.issap) return;
    // The document's table has to remain the selected one for the rest of the program. Its alias
    // is kept here and selected again after the open, whether that succeeds or fails.
    const std::string doc_alias = s_.selected_alias();
    if (!s_.used("bedrijfson")) {
        // The program's data folder where the settings name none, as a user starts it.
        auto dir = data_folder_of(settings_);
        if (dir.empty()) dir = ".";
        try {
            // A units table that cannot be opened is no error: the list stays empty and `Init`
            // goes on.
            s_.open(dir / "bedrijfson.dbf", "bedrijfson");
        } catch (const std::exception&) {
            s_.select(doc_alias);
            return;
        }
    }
    xbase::table& units = s_.get("bedrijfson");
    s_.select(doc_alias);
    if (units.has_tag("nummer")) units.set_order("nummer");
    auto num = [](double v, int width) { return text::str(v, width, 2); };
    for (units.go_top(); !units.eof(); units.skip(1)) {
        std::array<std::string, 14> row{};
        row[0] = text::alltrim(units.get("nummer").as_string());
        row[1] = text::alltrim(units.get("omschrijf").as_string());
        double p1 = units.get("opslag1").as_number(), p2 = units.get("opslag2").as_number();
        double p3 = units.get("opslag3").as_number(), vast = units.get("vast1").as_number();
        // The document's row for unit 12 is found under 03500012. Its four values replace those of
        // the units table together, zeros included.
        if (find_row(t, "035000" + row[0])) {
            p1 = t.get("perc1").as_number();
            p2 = t.get("perc2").as_number();
            p3 = t.get("prijs").as_number();
            vast = t.get("hvrtarief").as_number();
        }
        row[2] = num(p1, 5);
        row[3] = num(p2, 5);
        row[4] = num(p3, 5);
        row[11] = num(vast, 6);
        opslagen.push_back(row);
    }
}

void locals::read_decimals(xbase::table& t)
{
    // The defaults are set again each time, so values from an earlier `Init` do not survive when
    // the row is missing.
    prijs_decimals = 2;
    admi_hoevdecimalen = 2;
    calc_afrondingboven = false;
    calc_afronding = 0.01;
    if (find_row(t, "03020016")) {
        prijs_decimals = digit(tekst_at(t, 1, 1));
        // Prices know 2, 3 or 5 decimals and quantities 2 or 3; any other digit, a blank's
        // included, becomes 2.
        if (prijs_decimals != 2 && prijs_decimals != 3 && prijs_decimals != 5) prijs_decimals = 2;
        admi_hoevdecimalen = digit(tekst_at(t, 3, 1));
        if (admi_hoevdecimalen != 2 && admi_hoevdecimalen != 3) admi_hoevdecimalen = 2;
        const std::string counts = text::alltrim(t.get("hoofdcode").as_string());
        admi_ondertekeningweekrapport = digit(text::substr(counts, 1, 1));
        admi_ondertekeningtermijnstaat = digit(text::substr(counts, 2, 1));
        admi_ondertekeningafrekenstaat = digit(text::substr(counts, 3, 1));
        // The fourth count is read only when all four characters are there; a shorter text leaves
        // that property as it was.
        if (text::len(counts) == 4)
            admi_ondertekeningeindafrekening = digit(text::substr(counts, 4, 1));
        admi_nacalc3 = t.get("code_aanw").as_string() == "1" && settings_.isadmi3;
        calc_afronding = t.get("hoeveelhd").as_number();
        // A step of 0 cannot be used for rounding, so one is derived from the price decimals,
        // which must be settled by now: 0.001 for three, else 0.01.
        if (calc_afronding == 0) calc_afronding = prijs_decimals == 3 ? 0.001 : 0.01;
        calc_afrondingboven = t.get("code_hvh").as_string() == "1";
    }
    // A 0 read from the row becomes 4 here, while a missing row leaves the starting value of 6
    // from the class.
    for (int* count : {&admi_ondertekeningweekrapport, &admi_ondertekeningtermijnstaat,
                       &admi_ondertekeningafrekenstaat})
        if (*count == 0) *count = 4;
}

void locals::read_column_layouts(xbase::table& t)
{
    // Links a layout name in the table to the strings that collect its column ids and widths. A
    // null pointer means that the layout has no such string and that part of the row is ignored.
    struct target
    {
        const char* name;
        std::string* ids;
        std::string* widths;
    };
    const target layouts[] = {
        {"CALC", &kolommencalc, &kolommencalcbreedte},
        {"BSTK", nullptr, &kolommenbstkbreedte},
        {"ADMI3", &kolommenadmi3, &kolommenadmibreedte},
        {"VGPL", nullptr, &kolommenvgplbreedte},
        {"KEUR", &kolommenkeur, &kolommenkeurbreedte},
        {"ADMI2", &kolommenadmi2, nullptr},
        {"ADMI4", &kolommenadmi4, nullptr},
        {"80", &kolommen80, &kolommen80breedte},
    };
    if (seek_row(t, "03000100")) {
        // Each column has a row of its own under the same key, so the walk goes on until the first
        // eight characters of part and code differ.
        for (; !t.eof() && text::left(text::alltrim(t.get("bestekdeel").as_string()) +
                                          t.get("indicatief").as_string(),
                                      8) == "03000100";
             t.skip(1)) {
            const std::string layout = text::alltrim(t.get("hoofdcode").as_string());
            const std::string id = text::alltrim(t.get("tekst").as_string());
            const long width = static_cast<long>(t.get("hoeveelhd").as_number());
            for (const target& l : layouts) {
                if (layout != l.name) continue;
                if (l.ids) *l.ids += id + ";";
                // A row with id `kolompostprodkader` and width 80 adds "|kolompostprodkader=80".
                // Below 10 pixels the width is ignored, but the id has still been added above.
                if (l.widths && width >= 10) *l.widths += "|" + id + "=" + std::to_string(width);
            }
        }
    }
    breedtetekstkolom = 9.1;

    // A calculation column must be shown when the document has values for it, even if the stored
    // layout lacks it. The three flags record whether such values occur in the CC rows, and the
    // scan ends early once all are set.
    bool tariff = false, count = false, factor = false;
    // Part and line code compared as stored: "23" and "CC" are the same bytes in any
    // single-byte code page, and this walk reads every row.
    const int part = t.require_field("bestekdeel"), code = t.require_field("indicatief");
    // The amounts' fields are numbered on first use: a table without one fails where it
    // is read, as by name.
    int numbers[3] = {-1, -1, -1};
    const auto amount = [&](int i, const char* name) {
        if (numbers[i] < 0) numbers[i] = t.require_field(name);
        return t.get(numbers[i]).as_number();
    };
    for (long n = 1; n <= t.reccount() && !(tariff && count && factor); ++n) {
        t.go(n);
        if (t.deleted() || t.raw(part) != "23") continue;
        std::string_view c = t.raw(code);
        // The raw field is padded with blanks to its width, so these are dropped before the ending
        // is compared.
        while (!c.empty() && c.back() == ' ')
            c.remove_suffix(1);
        if (!c.ends_with("CC")) continue;
        tariff = tariff || amount(0, "hvrtarief") != 0;
        const double a = amount(1, "aant_norm"), p = amount(2, "prod_kader");
        // A count or factor of 0 or 1 does not call for its column; 2.5 does.
        count = count || (a != 0 && a != 1);
        factor = factor || (p != 0 && p != 1);
    }
    auto add = [&](bool on, const std::string& id) {
        // The ";" is part of the search, so an id is not mistaken for the beginning of a longer
        // one, and a column already in the list is not added twice.
        if (on && text::at(id + ";", kolommencalc) == 0) kolommencalc += id + ";";
    };
    add(tariff, "kolomposthvrtarief");
    add(count, "kolompostaantaltarief");
    add(factor, "kolompostprodkader");
}

void locals::read_print_dates(xbase::table& t)
{
    afdrukdatum_inschr = afdrukdatum_bstk = afdrukdatum_calc = now_stamp();
    if (!find_row(t, "03000075")) return;
    std::string* dates[] = {&afdrukdatum_inschr, &afdrukdatum_bstk, &afdrukdatum_calc};
    for (int i = 0; i < 3; ++i) {
        // The three stamps stand one after another from characters 1, 15 and 29. A blank one
        // leaves the current time set above.
        const std::string part = tekst_at(t, 1 + 14 * i, 14);
        if (!text::alltrim(part).empty()) *dates[i] = part;
    }
}

void locals::read_companion_header()
{
    const std::string companion = host_.name() + "admi";
    if (!s_.used(companion)) return;
    xbase::table& admi = s_.get(companion);
    if (admi.has_tag("dp")) admi.set_order("dp");
    admi.go_top();
    // The header is a row without a date and without `post`, and it is looked for only at the top.
    // If another row stands there, or the table is empty, a blank row is appended and read
    // instead, giving a sum of 0 and a false flag.
    if (admi.eof() || !admi.get("datum").as_date().empty() ||
        !text::alltrim(admi.get("post").as_string()).empty()) {
        admi.append_blank();
    }
    admi_aanneemsom = admi.get("totaal").as_number();
    s_admin = admi.get("gereed").as_logical();
}

void locals::read_pane(xbase::table& t)
{
    showaanwijzing = showaanwijzing2 = settings_.isaanwijzingenaan;
    // The test uses the name under which the document was opened, since the table itself may be a
    // working file with another name.
    isbasis = text::upper(std::filesystem::path(host_.originalfilename()).filename().string()) ==
              "REGISTRATIEFORMULIEREN.DBF";
    bestektree = settings_.bestektree;
    kantlijn = 220;
    // Without this row the program's settings and the margin of 220 set above remain.
    if (!find_row(t, "03000081")) return;
    kantlijn = static_cast<int>(t.get("hoeveelhd").as_number());
    if (kantlijn == 0)
        kantlijn = 100;
    else if (kantlijn == 44)
        kantlijn = 42;
    // The row can only narrow the program's setting: when that is off, nothing here turns the tree
    // on. `selected` is used before it is cleared below.
    if (bestektree)
        bestektree = t.get("selected").as_logical() || t.get("aard_regel").as_string() == "1";
    // A write locks the row: one that changes nothing must not fail while another user
    // opening or saving the document holds it.
    if (t.get("selected").as_logical()) t.set("selected", false);
}

void check_calculation_when_new(locals& l, bool nieuw, const std::string& originalfilename)
{
    // This only ever switches the check on. It has to come after `Init`, which sets
    // `calc_controle` from row 0200 and would undo it.
    if (nieuw || is_new_document(originalfilename)) l.calc_controle = true;
}

} // namespace tarnok
