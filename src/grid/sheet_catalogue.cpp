// The catalogue of layouts and their base columns, as data.
#include "document/locals.h"
#include "grid/sheet.h"

#include <algorithm>
#include <vector>

namespace tarnok {

namespace {

// One base column: id, class, width in centimetres, header lines (second nullptr: a
// one-line header), centred first line, text column.
struct column_row
{
    // The raw pointers in a row refer to string literals, so rows can be copied freely. The id is
    // what `further_settings` and the width rules in `zetbasiskolommen` test, so renaming one here
    // without changing those tests silently drops its special treatment.
    const char* id;
    // Passed to `make_kolom`, whose result is dereferenced at once, so it must be a name for which
    // that function returns an object. Columns may share a class: `postprijs` and
    // `postinkoopprijs` are both `kolompostprijs` and differ only by id and settings.
    const char* classname;
    double cm;
    const char* caption;
    // Header lines are stored as given. A second line of " " or "" is still assigned to the
    // column, whereas nullptr leaves the column's own `caption2` as its class made it.
    const char* caption2 = nullptr;
    bool centred = false;
    // Being last, it can only be given in a row that also spells out `caption2` and `centred`,
    // hence entries ending in `nullptr, false, T`.
    bool text = false;
};

// One layout. The order of the rows in `catalogue` fixes each layout's number and the order of
// `columns` fixes each column's position, both counted from 1, so inserting an entry renumbers
// everything after it.
struct layout_row
{
    const char* id;
    bool lijnen;
    // Position, from 1, of the text column in `columns`. Nothing checks it against the `text`
    // flags, so it must be raised by hand when a column is inserted before the text column. In
    // `deel22` six columns precede `posttekst`, which gives 7.
    int tekstkolom;
    std::vector<column_row> columns;
};

constexpr bool C = true; // centred
constexpr bool T = true; // text

// Shared by eleven layouts. Each layout row copies the list and `zetbasiskolommen` makes separate
// column objects from each copy, so changing the width of a column in one layout leaves the others
// alone, while an edit here changes them all.
const std::vector<column_row> paragraph_columns = {
    {"parnr", "kolomparnr", 1.5, "Par."},
    {"partekst", "kolompartekst", 21, "Omschrijving", nullptr, false, T},
};

// Here the text column comes first, so the two layouts using this list, `insvbl` and `insbiljet`,
// give 1 as their text column.
const std::vector<column_row> tender_columns = {
    {"instekst", "kolomtekst", 19, "Omschrijving", nullptr, false, T},
    {"insnummers", "kolominsnummers", 1, " "},
};

// Width 0 marks the two columns whose width depends on the document and the settings.
const std::vector<column_row> item_columns = {
    {"postnr", "kolompostnr", 1.4, "Besteks-", "postnr."},
    {"postext", "kolompostext", 2.5, "Alternatief", "postnr."},
    {"posthoofdcode", "kolomposthoofdcode", 1.3, "Hoofd-", "code"},
    {"postcalcset", "kolompostcalcset", 1, "Calc", "set"},
    {"postwerkpakket", "kolompostwerkpakket", 2, "Element", " "},
    {"postdeficode", "kolompostdeficode", 2.1, "Deficode", "123456", C},
    {"posttekst", "kolomposttekst", 0, "Omschrijving", nullptr, C, T},
    {"posteenheid", "kolomposteenheid", 0.9, "Een-", "heid"},
    {"posthoeveelheid", "kolomposthoeveelheid", 2.2, "Hoeveelheid", "resultaatsverpl."},
    {"postcodehoeveelheid", "kolompostcode", 0.4, "V", nullptr, C},
    {"postinlichting", "kolompostinlichting", 2.2, "Hoeveelheid", "ter inlichting"},
    {"postcodebouwstof", "kolompostcode", 0.4, "L", nullptr, C},
    {"postaantaltarief", "kolompostaantaltarief", 1.6, "Aantal eenh.", "tarief"},
    {"posteenheidtari", "kolomposteenheidtari", 0.9, "Eenheid", "tarief"},
    {"posthvrtarief", "kolomposthvrtarief", 1.8, "Hoeveelheid", "tarief"},
    {"postproductie", "kolompostproductie", 0, "Productie", " "},
    {"postprodkader", "kolompostprodkader", 1.6, "Productie-", "kader"},
    {"postprijs", "kolompostprijs", 1.9, "Prijs per", "eenheid"},
    {"postperc1", "kolompostpercentage", 1.6, "Inkoop-", "percentage"},
    {"postinkoopprijs", "kolompostprijs", 1.9, "Inkoop-", "prijs"},
    {"postperc2", "kolompostpercentage", 1.6, "Opslag-", "percentage"},
    {"postverkoopprijs", "kolompostprijs", 1.9, "Verkoop-", "prijs"},
    {"postbedrag", "kolompostbedrag", 2.1, "Bedrag", " "},
    {"postkostprijs", "kolompostkostprijs", 2.1, "Kosten", "(met opslagen)"},
    {"postkaleprijs", "kolompostprijs2", 2.1, "Kostprijs per", "eenheid"},
    {"postkalekostprijs", "kolompostkostprijs2", 2.1, "Kosten", " "},
    {"postdeelprijs", "kolompostdeelprijs", 1.9, "Deelprijs", " "},
    {"postdeelprijs2", "kolompostdeelprijs2", 1.9, "Tarief-", "deelprijs"},
    {"postwerksoort", "kolompostwerksoort", 1.4, "Werksoort", " "},
    {"postprijsindex", "kolompostprijsindex", 1.4, "Prijs-", "index"},
    {"posttariefsoort", "kolompostprijsindex", 1, "Tarief-", "soort"},
    {"postkostentype", "kolompostprijsindex", 1, "Kosten-", "type"},
    {"postleverancier", "kolompostleverancier", 1.4, "Leveran-", "cier"},
    {"postnaamleverancier", "kolompostleveranciernaam", 3.2, "leveranciersnaam", ""},
    {"postvast", "kolompostvast", 0.4, "Fixeren"},
    {"postcodegereed", "kolompostcode", 0.4, "G", nullptr, C},
    {"posttotaalverwerkt", "kolomposttotaalverwerkt", 2.4, "Totaal", "verwerkt"},
    {"postpercverwerkt", "kolompostpercverwerkt", 1.5, "Perc.", "verwerkt"},
    {"posttotaalteverwerken", "kolomposttotaalverwerkt", 2.4, "Totaal te", "verwerken"},
    {"posttotaalverwerkttot", "kolomposttotaalverwerkt", 2.4, "Totaal verwerkt", "tot week"},
    {"postverwerkt", "kolompostverwerkt", 2.4, "Verwerkt", "op dag"},
    {"postpercdagverwerkt", "kolompostpercdagverwerkt", 2.1, "Perc. verwerkt", "op dag"},
    {"postgewijzigdeprijs", "kolompostgewijzigdeprijs", 2.4, "Gewijzigde", "prijs per eenheid"},
    {"postbtw", "kolompostbtw", 0.8, "BTW", "%"},
    {"postverwachting", "kolompostverwachting", 2.4, "Prognose", ""},
    {"postadmikostensoort", "kolompostadmikostensoort", 3.5, "Kostensoort", ""},
    {"postadmikostenperc", "kolompostadmikostenperc", 1.9, "% voor", "overschrijding"},
    {"postadmiprijs", "kolompostprijs", 1.9, "Administratie", "Prijs / eenheid"},
    {"postadmibedrag", "kolompostbedrag", 2.1, "Administratie", "Bedrag"},
    {"postuitraam", "kolompostuitraam", 2, "In overeen-", "komst"},
    {"kpklaar", "kolomvgselect", 0.4, ""},
    {"kpvolgnummer", "kolomposthoofdcode", 1.3, "Volg-", "nummer"},
    {"kpactie", "kolomkpactie", 0.8, "Actie", " "},
    {"kptijdstip", "kolomkptijdstip", 7.5, "Tijdstip", " "},
    {"kpfrequentie", "kolomkpfrequentie", 1.3, "Freq.", " "},
    {"kpverslaglegging", "kolomkpverslaglegging", 1.3, "Verslag-", "legging"},
    {"kpopmerking", "kolomkpopmerking", 5, "Opmerking", " "},
    {"kpartikel", "kolomkpartikel", 4, "RAW artikel, meet-", "en verrekenmethode"},
    {"kpafwijking", "kolomkpafwijking", 2, "Toegestane", "afwijking"},
    {"kpcontroleerbaar", "kolomvgselect", 2, "Achteraf", "controleerbaar"},
    {"kpcontrolehandeling", "kolomkpcontrolehandeling", 4, "Controlehandeling", ""},
    {"vgselect", "kolomvgselect", 0.4, ""},
    {"vgfase", "kolompostcode", 0.4, "Fa", "se"},
    {"vgtype", "kolomvgtype", 3, "Type", ""},
    {"vgtekst", "kolomposttekst", 12, "Omschrijving", " ", C, T},
    {"vgdatum", "kolomvgdatum", 2, "Startdatum", " "},
    {"vgduur", "kolomvgduur", 1.2, "Dagen", " "},
    {"rrdatum", "kolomrrdatum", 2, "Datum", " "},
    {"rrproduct", "kolomrrproduct", 2.5, "Product", " "},
    {"rrproductbedrag", "kolomrrproductbedrag", 2.2, "Productbedrag", " "},
    {"postsapbo", "kolompostsapbo", 1.1, "Bedrijfs-", "onderdeel"},
    {"postsapactiv", "kolompostsapactiv", 1.1, "Activi-", "teit"},
    {"postsaptekst", "kolompostsaptekst", 3, "Activiteitomschrijving", ""},
    {"postsapdisp", "kolompostsapdisp", 1.1, "Discipline", ""},
    {"postartikelnr", "kolompostartikelnr", 2, "Artikel-", "nummer"},
    {"postcontractnr", "kolompostcontractnr", 2, "Contract-", "nummer"},
};

// Used by `regmeerminderwerk2` and `regmeerminderwerk3`. `regmeerminderwerk1` has a list of its
// own, with a date column and without price and amount, which moves its text column from 2 to 3.
const std::vector<column_row> extra_work_columns = {
    {"postnr", "kolomregpostnr", 1.5, "Post"},
    {"posttekst", "kolomposttekst", 9.4, "Omschrijving", nullptr, C, T},
    {"posteenheid", "kolomposteenheid", 0.9, "Een-", "heid"},
    {"posthoeveelheid", "kolomposthoeveelheid", 2.4, "Hoeveelheid", "resultaatsverpl."},
    {"postprijs", "kolompostprijs", 2.0, "Prijs per", "eenheid"},
    {"postbedrag", "kolompostbedrag", 2.4, "Bedrag"},
};

// Returns the layouts in numbering order, the same object on every call. The rows are constant and
// hold centimetres only; whatever depends on a window or its settings is worked out in
// `zetbasiskolommen`.
const std::vector<layout_row>& catalogue()
{
    // Built on the first call by copying the shared lists above, which are themselves filled
    // during start-up. A call from a static initialiser in another source file could come before
    // that and copy empty lists, so the first call belongs after start-up.
    static const std::vector<layout_row> rows = {
        {"vrij1", false, 2, paragraph_columns},
        {"deel1", false, 2, paragraph_columns},
        {"deel21", false, 2, paragraph_columns},
        {"verkl", false, 2, paragraph_columns},
        {"deel22", true, 7, item_columns},
        {"deel3",
         false,
         2,
         {{"bepalingnr", "kolombepalingnr", 2.5, "Hfd  Par  Art  Lid"},
          {"bepalingtekst", "kolombepalingtekst", 17.5, "Omschrijving", nullptr, false, T}}},
        {"vrij2", false, 2, paragraph_columns},
        {"vrij3", false, 2, paragraph_columns},
        {"insvbl", false, 1, tender_columns},
        {"insbiljet", false, 1, tender_columns},
        {"bijdrage",
         false,
         1,
         {{"bijdrage", "kolomtekst", 19, "Omschrijving", nullptr, false, T}}},
        {"vg1", false, 2, paragraph_columns},
        {"vg2", false, 2, paragraph_columns},
        {"vg3", false, 2, paragraph_columns},
        {"vg4", false, 2, paragraph_columns},
        {"kp", false, 2, paragraph_columns},
        {"tarief",
         true,
         3,
         {{"tariefcalcset", "kolompostcalcset", 1, "Calc", "set"},
          {"tariefnr", "kolompostnr", 2.2, "Tarief-", "nummer"},
          {"posttekst", "kolomposttekst", 9.4, "Omschrijving", nullptr, C, T},
          {"posteenheid", "kolomposteenheid", 0.9, "Een-", "heid"},
          {"tariefprijs", "kolompostprijs", 2.0, "Basisprijs per", "eenheid"},
          {"tariefstam", "kolomtariefstam", 2.0, "Basisprijs uit", "stamgegevens"},
          {"tariefperc", "kolompostpercentage", 1.6, "Opslag-", "percentage"},
          {"tariefprijs2", "kolompostprijs", 1.9, "Prijs per", "eenheid"},
          {"tariefperc2", "kolompostpercentage", 1.6, "Opslag-", "perc. 2"},
          {"tariefperc3", "kolompostpercentage", 1.6, "Opslag-", "perc. 3"},
          {"tariefprijs3", "kolompostprijs", 1.9, "Prijs per", "eenheid"},
          {"tariefhoeveelheid", "kolomtariefhoeveelheid", 1.9, "Hoeveelheid", "in calculatie"},
          {"tarieftotaal", "kolomtarieftotaal", 3.5, "Totaalbedrag", "in calculatie"},
          {"tariefdatum", "kolomtariefdatum", 2.5, "Einddatum", ""}}},
        {"regkop", false, 1, {{"regtekst", "kolomtekst", 21.5, "", nullptr, false, T}}},
        {"regtekst",
         false,
         1,
         {{"regtekst", "kolomtekst", 100, "Omschrijving", nullptr, false, T}}},
        {"regmeerminderwerk1",
         true,
         3,
         {{"postnr", "kolomregpostnr", 1.5, "Post"},
          {"regdatum", "kolomregdatum", 2, "Datum"},
          {"posttekst", "kolomposttekst", 9.4, "Omschrijving", nullptr, C, T},
          {"posteenheid", "kolomposteenheid", 0.9, "Een-", "heid"},
          {"posthoeveelheid", "kolomposthoeveelheid", 2.4, "Hoeveelheid", "resultaatsverpl."}}},
        {"regmeerminderwerk2", true, 2, extra_work_columns},
        {"regmeerminderwerk3", true, 2, extra_work_columns},
        {"regtekeningen",
         true,
         3,
         {{"regtekeningnr", "kolomregpostnr", 2, "Nummer"},
          {"regdatum", "kolomregdatum", 2, "Invoer-", "datum"},
          {"posttekst", "kolomposttekst", 8, "Omschrijving", nullptr, C, T},
          {"regletter", "kolomregletter", 2, "Wijzigings-", "letter"},
          {"regdatum2", "kolomregdatum", 2, "Wijzigings-", "datum"},
          {"regwijzig", "kolomregwijzig", 8, "Omschrijving wijziging"}}},
        {"regoverdracht",
         true,
         1,
         {{"regoplevering", "kolomposttekst", 7, "Omschrijving gebrek/activiteit", nullptr, false,
           T},
          {"regdatum", "kolomregdatum", 2, "Datum", "Realisatie"},
          {"regdatum2", "kolomregdatum", 2, "Datum", "Beheer"},
          {"reggfsnummer", "kolomregletter", 2, "GFS-nummer"}}},
        {"reggrondwater",
         true,
         1,
         {{"reggrondwater", "kolomposttekst", 7, "Omschrijving", nullptr, false, T},
          {"regonttrekking", "kolomregwater", 2.4, "Onttrekking (m3)"},
          {"reginfiltratie", "kolomregwater", 2.4, "Infiltratie (m3)"},
          {"regjaar", "kolomregdatum", 1, "Jaar", ""},
          {"regweek", "kolomregdatum", 1, "Week", ""}}},
        {"deel27",
         true,
         2,
         {{"decldatum", "kolomdecldatum", 2, "Datum"},
          {"decltekst", "kolomposttekst", 10, "Omschrijving", nullptr, false, T},
          {"decleenheid", "kolomposteenheid", 0.9, "Een-", "heid"},
          {"declhoeveelheid", "kolomposthoeveelheid", 2.2, "Hoeveelheid"},
          {"declprijs", "kolompostprijs", 1.9, "Verreken-", "prijs"},
          {"declbedrag", "kolompostbedrag", 2.1, "Bedrag", " "},
          {"declbtw", "kolompostbtw", 0.8, "BTW", "%"},
          {"decladmikostensoort", "kolompostadmikostensoort", 3.5, "Kostensoort", ""}}},
        {"deel29",
         true,
         2,
         {{"kortdatum", "kolomdecldatum", 2, "Datum"},
          {"korttekst", "kolomposttekst", 10, "Omschrijving", nullptr, false, T},
          {"kortbedrag", "kolompostbedrag", 2.1, "Bedrag", " "}}},
    };
    return rows;
}

// The settings the table does not hold, by layout and column id.
void further_settings(const std::string& layout, tarnok::kolom& k, const locals& l,
                      int decimalenproductie)
{
    // A reference into the column itself, so `k.id` must be set before this function is called and
    // must not be changed within it.
    const std::string& id = k.id;
    if (layout == "deel3" && id == "bepalingnr") {
        k.editlengte = 10;
        k.editbepaling = true;
    } else if (layout == "deel22") {
        // The same colour value that `afdrukkeninvoerveld` takes as its default.
        if (id == "postverwerkt") k.achtergrondkleur = 12320767;
        // This column has the same class as `posthoofdcode`, so the restriction to digits and the
        // point is tied to the id and leaves the other column unaffected.
        if (id == "kpvolgnummer") k.editkarakters = ".0123456789";
        // A second pair of header texts, kept next to `caption` and `caption2`, which still hold
        // "Prijs per" and "eenheid". Other columns of class `kolompostprijs` get no such pair.
        if (id == "postprijs") {
            k.captionadmi = "Prijs per eenh.";
            k.caption2admi = "calculatie";
        }
        if (id == "postbedrag") {
            k.captionadmi = "Bedrag";
            k.caption2admi = "calculatie";
        }
        // `s_open` is read while the columns are being built; a later change of it does not by
        // itself reach the columns already made.
        if ((id == "posthoeveelheid" || id == "postinlichting") && l.s_open) k.editextra = "*";
        // The same setting that decides the width of this column in `zetbasiskolommen`, so the two
        // should be kept in step.
        if (id == "postproductie") k.editdecimalen = decimalenproductie;
    } else if (layout.starts_with("regmeerminderwerk") && id == "posttekst") {
        k.opslaanmoet = true;
    } else if (layout == "regtekeningen" && id == "regtekeningnr") {
        k.editlengte = 15;
    } else if (layout == "reggrondwater" && (id == "regjaar" || id == "regweek")) {
        // Year and week use the class of the date columns, `kolomregdatum`, so date editing is
        // switched off and replaced by plain digits: at most four for `regjaar`, two for
        // `regweek`.
        k.editdatum = false;
        k.editlengte = id == "regjaar" ? 4 : 2;
        k.editkarakters = "0123456789";
    }
}

} // namespace

// Turns the catalogue into this window's own column objects. `pixelspercm` must have been measured
// first, since a value of 0 would make every width 0. The old columns are destroyed on entry,
// while `kolom` and `bestekdeelkolommen` hold plain pointers to them; a call after a layout has
// been applied would leave those pointers dangling.
void sheet::zetbasiskolommen()
{
    const locals& l = window_.getlocals();
    const int decimalen = window_.global.decimalenproductie;
    // Entry 0 is a placeholder in both arrays, so that a layout number indexes `indelingen` and
    // `basiskolommen` alike.
    indelingen.assign(1, {});
    // Cleared and resized rather than assigned like `indelingen`, because a vector of `unique_ptr`
    // cannot be copied.
    basiskolommen.clear();
    basiskolommen.resize(1);
    for (const layout_row& row : catalogue()) {
        // The count leaves out the empty position 0 and is therefore also the last valid position:
        // a paragraph layout stores 2 while its column vector has three elements.
        indelingen.push_back({row.id, row.lijnen, row.tekstkolom, int(row.columns.size())});
        // The reference holds only for this pass, as the next `emplace_back` may move the vectors.
        auto& columns = basiskolommen.emplace_back();
        columns.push_back(nullptr);
        for (const column_row& c : row.columns) {
            std::unique_ptr<tarnok::kolom> k = make_kolom(c.classname);
            // A plain back pointer. The sheet owns the columns and can be neither copied nor
            // assigned, so its address stays good for them.
            k->parent = this;
            k->id = c.id;
            // A local copy, because the catalogue row is constant and shared by all sheets while
            // the width may differ per window.
            double cm = c.cm;
            // Both tests are needed: `posttekst` also occurs in layouts such as `tarief`, where
            // the table's 9.4 cm must stand. The `string_view` makes this a comparison of text
            // instead of pointers.
            if (k->id == "posttekst" && std::string_view(row.id) == "deel22")
                cm = l.breedtetekstkolom;
            // Replaces the table's 0 and needs no layout test, as only the item columns contain
            // this id. Five decimals give 1.8 cm, six give 2.2 cm.
            if (k->id == "postproductie") cm = decimalen > 5 ? 2.2 : 1.8;
            // Centimetres become pixels here, without rounding: at 40 pixels per centimetre a 1.4
            // cm column is 56 wide.
            k->breedte = cm * pixelspercm;
            k->caption = c.caption;
            if (c.caption2) k->caption2 = c.caption2;
            if (c.centred) k->captionalignment = 3;
            // Not unique within a layout: in `deel22` both `posttekst` and `vgtekst` are marked,
            // and the layout's `tekstkolom` of 7 singles out the first.
            k->istekst = c.text;
            // Comes after the general values, so that a setting for one particular column has the
            // last word.
            further_settings(row.id, *k, l, decimalen);
            columns.push_back(std::move(k));
        }
    }
}

// Compares from entry 1 onwards, since 0 is both the placeholder and the answer for no match.
// "deel22" gives 5; an unknown or empty id gives 0. Test for 0 before indexing `basiskolommen`
// with the result, because its entry 0 has no columns.
int sheet::indeling_index(std::string_view id) const
{
    for (std::size_t i = 1; i < indelingen.size(); ++i)
        if (indelingen[i].id == id) return int(i);
    return 0;
}

} // namespace tarnok
