#pragma once
// `settings`: the options of one print job, a plain record without operations. A fresh
// record holds the start values below; the print dialog overwrites most of them before a
// job, report builders write some while they draw, and the print dialog reads
// `tooninstellingen` back. One record per job, held by reference and never copied.
// Switches are 0 and 1 (a test for on is a test for 1).

#include "masterdata/criteria/element_criteria.h"
#include "platform/text/date.h"

#include <optional>

#include <string>
#include <vector>

namespace tarnok {

struct settings
{
    // Job, output and document kind.
    std::string afdruk = "bestek";
    bool preview = false, pdf = false, pdfzenden = false;
    std::string pdfbestand;
    std::vector<std::string> documenten{std::string()};
    bool tooninstellingen = false;
    // The progress-statement exchange message (`termijnstaatinvisi`); empty when the job
    // made none.
    std::string domdocument;
    int isconcept = 0;

    // Page, font and layout.
    std::string fontname = "Arial";
    double fontgrootte = 9, fontgrootte23 = 9;
    int isfontgrootte23passen = 0, landscape = 0;
    int dubbelzijdig = 1, dubbelhorizontaal = 0;
    double margelinks = 1, margerechts = 1, margeboven = 1.3, margeonder = 1.3;
    int taal = 0; // 31 Dutch, 49 German, 44 English; 0 the built-in Dutch texts
    int tekstverkleinen = 0, weduwewezen = 1, nieuwepaginabijxcijfers = 1;
    int nota_achterelkaar = 1, streep = 0;

    // Page numbering, date and footer.
    int eerstepaginanr = 1, ispaginanr1van = 1, islaatstepagnr = 1;
    int laatstepagnrbestek = 1, laatstepagnrinschr = 1;
    double ypagnr = 0; // twips below the top margin
    int isdatumafdrukken = 0, istijdafdrukken = 0;
    text::date printdatum = text::date::today();
    std::string printtijd;
    text::date printdatum2 = text::date::today();
    std::string printtijd2;
    int alternatievedatum_bstk = 0, alternatievedatum_inschr = 0, alternatievedatum_calc = 0;
    int printbestandsnaam = 0, printbestandsnaamzondermap = 0;
    std::string voetregel;

    // Logo.
    int printlogo = 0;
    std::string logobestandnaam;
    double logox = 0, logobreedte = 0, logohoogte = 0; // cm
    int printrawlogo = 1;

    // Bestek and its range.
    int b_vrij1 = 1, b_deel0 = 1, b_deel1 = 1, b_deel21 = 1, b_verklaring = 1, b_deel22 = 1;
    int b_deel3 = 1, b_vrij2 = 1, b_vrij3 = 1, b_biljet = 1, b_inschrijfstaat = 1;
    int b_bijdrageformulier = 1, printinhoudsopgave = 1;
    int b_aanwijzingen = 0, b_rompteksten = 0, b_notities = 0;
    int b_bouwstoffen = 1;
    std::string vandeel, tmdeel, vanpost, tmpost, vanbepaling, tmbepaling;

    // Tender documents.
    int printinschrijfstaat = 1, printinschrijfbiljet = 0, printvoorbladinschrijfstaat = 1;
    int inschr_legeregel = 0;
    std::string inschr_gedaante, inschr_de;
    std::string inschr_a, inschr_b, inschr_c, inschr_ate, inschr_bte, inschr_cte;
    int c_blancostaartblad = 0, c_blancostaartmetasom = 0, c_duitselayout = 0, c_postext = 0;

    // Calculation.
    int c_inschrijfprijzen = 1, c_werkbeschrijvingen = 0, c_werkpakketten = 1, c_tarieven = 1;
    int c_budgetten = 0, c_notities = 0, c_subpostennietafdrukken = 1;
    int c_bedrag0nietafdrukken = 0, c_verschil = 0, c_btw = 1, c_btwverdelen = 0;
    int c_staartverdelen = 0, c_totaalinclbtw = 0, c_teksttotaal = 0, c_koponderbouwing = 0;
    int c_lagen = 1, c_legeregel = 0, c_legeregelwp = 0, c_tussenposttotaal = 0;
    int c_nieuwepaginabijxcijfers = 0, c_nieuwepaginastaart = 1, c_geenprijspereenheid = 0;
    // Calculation columns.
    int c_postnr = 1, c_kolomverrekenbaarniet = 0, c_bedragensubposten = 0, c_wpnummers = 0;
    int c_wpbedragen = 1, c_tvnummers = 0, c_tvhoeveelheden = 1, c_tvaantaltarief = 0;
    int c_tvproducties = 1, c_tvbedragen = 1, c_tvtariefhvr = 0, c_tvprodkader = 0;
    int c_tvdeelprijzen = 0, c_tvopslagpercentage = 0, c_tvkostprijs = 0, c_tvkosten = 0;
    // Summaries and tariff reports.
    bool samenvatting = true;
    int samenvattingcijfers = 1, samenvattingtussenhoofden = 1;
    std::string budgettitel = "Budget";
    std::string c_tariefuitdraai;
    int c_tariefeenheden = 1, c_tariefgeenopslagen = 0, c_groeperenopnummer = 0;
    int c_tariefcalcset = 9999, c_tariefhoofdstuk = 2, c_tarsamen1 = 1, c_tarsamen2 = 1;
    int c_controletotaal = 0;
    std::string c_kop;

    // Administration.
    int a_btw = 1, a_afrekenverklaringbtw = 0, a_legeregel = 0, a_opmerkingen = 0;
    int a_postext = 0, a_tonen = 1, a_overdik = 0, a_samenvatting = 0;
    int a_samenvattingcijfers = 1, a_termijnapartover = 1, a_termijnapartstaart = 1;
    int a_termijnapartwijziging = 1, a_weekapartover = 0, a_weekapartstaart = 0;
    int a_weekapartwijziging = 0, a_weekvoorblad = 1, a_weekvoorbladalleen = 0;
    int a_keetkosten = 1, a_dagvoorblad = 1, a_invulvoorblad = 1, a_invulapartstaart = 1;
    int a_inschralleenvoorblad = 0, a_afrekengeen10procent = 0, a_vapart = 0;
    int a_verwachting = 0, a_overzichtbetalingen = 0, a_overzichtafreken = 0;
    int a_risicouitdraai = 1, a_budgetuitdraai = 1, a_budgetbesteksposten = 0;
    int a_budgetapart = 0;
    bool a_weekrapportdag = false, a_voorblad = false;
    std::string a_kop, a_kop2;

    // Post-calculation.
    int nc_termijn = 1, nc_afdruk = 1, nc_resume = 1, nc_groeperenopnummer = 0;
    int nc_leverancierselectie = 0;
    std::string nc_leverancier;

    // Inspection plans.
    int keur_directie = 1, keur_opzichter = 1, keur_documenten = 1, keur_toetsingsplan = 0;
    std::string keur_kop;

    // Safety-and-health plan.
    int vg_kennis = 1, vg_plan = 1, vg_dossier = 1, vg_overig = 1, vg_inhoud = 1;
    int vg_fase = 1, vg_sortering = 1, vg_bundelen = 6, vg_datumselectie = 0;
    std::string vg_datumvan, vg_datumtm, vg_kop;

    // Registration forms.
    int rf_kopregels = 1;
    std::string rf_volgnummer, rf_onderdelen;
    std::vector<std::string> rf_kop{std::string()};

    // Master-data lists.
    int basis_onderbouwing = 1, basis_selectie = 1, basis_extrainfo = 0;
    std::string basis_filter, basis_nummer;
    // The element window's selection; none when the list was asked for by a kind text only.
    std::optional<element_criteria> basis_criteria;
};

} // namespace tarnok
