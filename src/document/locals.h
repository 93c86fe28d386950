#pragma once
// `locals`: the settings object of one open document. `Init` reads the settings records
// (parts "00" to "03") of the window's document table into the properties below and
// derives the document's kind, module and view; `save` writes them back before every
// save and backup, creating missing rows. Other subsystems read and assign the
// properties directly; an assignment reaches the file at the next `save`.
//
// Both work on the selected table in its main order zp1 and put its filter back;
// `save` also returns to the current record. Missing or malformed rows are no error:
// the reading rules supply values.

#include "document/document_host.h"
#include "document/document_settings.h"
#include "platform/text/date.h"
#include "platform/xbase/session.h"

#include <array>
#include <string>
#include <vector>

namespace tarnok {

class locals
{
public:
    locals(xbase::session& s, document_host& host, const document_settings& settings);
    // The program's settings again, after the options changed them.
    void take_settings(const document_settings& settings) { settings_ = settings; }

    void Init();
    void save();

    // Module and view.
    std::string fold_mode = "BSTK";
    int fold_all = 1, fold_one = 0, fold_calc = 1, fold_calc2 = 1, fold_romp = 1;
    int fold_risico = 1, fold_vgplan = 0;
    text::date fold_datum;
    std::string fold_scope;
    bool toonrompteksten = false, showaanwijzing = false, showaanwijzing2 = false;
    bool showemptylines = false, toon13 = false, aanwijzingenoverig = false;
    bool bestektree = false;
    int kantlijn = 220;
    long s_recnr = 1;

    // Document kind and identity.
    int s_versie = 95, jaarversie = 1995;
    bool s_nota = false, s_inschr = false, s_inschr_raamovereenkomst = false;
    bool s_inschr_staatmeerminder = false, s_open = false, s_minder = false, s_isbstk = false;
    bool s_calc = false, s_deelopdracht = false, s_overeenkomst = false, s_stmeer = false;
    bool s_stminder = false, s_stmeerminder = false;
    std::string s_vno, crownrvanbestek;
    bool iskeuringsplan = false, isvgplan = false;
    int statusraam = 1;
    std::string besteknummer, biljetversie, s_projekt, visiprojectid, regformid;
    bool isreadonly = false, readonlygeopend = false, isbasis = false;
    bool isregistratie = false, isregistratie2 = false;

    // Fonts.
    double fontsizeoverig = 9, fontsize23 = 9;

    // Calculation.
    int iscalcauto = 1, iscalcback = 1;
    bool s_tari_aut = true;
    double calcset = 0;
    int tarieveninbestek = 1, calc_nietdoorrekenen929394 = 1;
    double calc_opslag = 0;
    bool calc_controle = false, level = false, calc_tarievenkoppelen = false;
    bool subpostafprijzen = false, prijsconversie = false;
    int calcineuro = 0, prijs_decimals = 2;
    double calc_afronding = 0.01;
    bool calc_afrondingboven = false;
    // Per company unit: number, name, surcharges 1-3 (5 positions, 2 decimals), six
    // empty columns, the fixed amount (6 positions, 2 decimals), two empty columns.
    std::vector<std::array<std::string, 14>> opslagen;
    double s_totaal = 0, s_subtot = 0, s_totaalincl = 0, s_btwhoog = 0, s_btwlaag = 0;
    double s_totaalbinnen = 0, s_totaalbuiten = 0;

    // Currency.
    std::string valuta_short = "gld", valuta_long = "gulden", valuta_sign = "f";
    double valuta_koers = 1.0;
    int valuta_decimals = 2;

    // Administration.
    text::date admi_startdatum;
    bool admi_isrisico = false, admi_isrisicoraam = false;
    int admi_ukakwr = 0, admi_korting = 0, admi_wekenpertermijn = 0;
    bool admi_inhouding = false;
    double admi_inhoudingbedrag = 0;
    bool admi_overschrijdingennv = false;
    int admi_ophoog = 0;
    double admi_ophoogperc = 0;
    std::string ukrs_project;
    int admi_hoevdecimalen = 2;
    bool admi_nacalc3 = false;
    int admi_ondertekeningweekrapport = 6, admi_ondertekeningtermijnstaat = 6;
    int admi_ondertekeningafrekenstaat = 6, admi_ondertekeningeindafrekening = 6;
    std::string a_afrekenstaat;
    int nc_bonnummer = 0;
    double admi_aanneemsom = 0;
    bool s_admin = false;
    double s_totaaladmi = 0, s_totaalincladmi = 0, s_subtotadmi = 0;

    // Column layouts: ids each followed by ";", widths as "|" + id + "=" + pixels.
    std::string kolommencalc, kolommencalcbreedte, kolommenbstk, kolommenbstkbreedte;
    std::string kolommenadmi3, kolommenadmi2, kolommenadmi4, kolommenadmibreedte;
    std::string kolommenkeur, kolommenkeurbreedte, kolommenvgpl, kolommenvgplbreedte;
    std::string kolommen80, kolommen80breedte, kolommenadmi;
    double breedtetekstkolom = 0;
    bool neembreedtetekstkolom = false;

    // Print options; only the print dates and b_deel0nietafdrukken are stored.
    int print_vrij1 = 1, print_deel0 = 1, print_deel1 = 1, print_deel21 = 1;
    int print_verklaring = 1, print_deel22 = 1, print_deel3 = 1, print_vrij2 = 1;
    int print_vrij3 = 1, print_biljet = 1, print_inschrijfstaat = 1;
    std::string print_vanpost, print_tmpost, print_vanbepaling, print_tmbepaling;
    int print_vg1 = 1, print_vg2 = 1, print_vg3 = 1, print_vg4 = 1;
    std::string print_vgvan, print_vgtm;
    int print_vgdatum = 0, print_vgfase = 1, print_vgconcept = 0;
    int b_deel0nietafdrukken = 0;
    // Dates with hours and minutes: "dd-mm-yyyyhhmm".
    std::string afdrukdatum_inschr, afdrukdatum_bstk, afdrukdatum_calc;

    // Links to other files.
    std::string invoegbestandautocad, invoegbestandravendul;
    bool rawacadingelezen = false;

private:
    void read_type_row(xbase::table& t);
    void read_font_and_calculation(xbase::table& t);
    void read_view(xbase::table& t);
    void read_currency(xbase::table& t);
    void read_position(xbase::table& t);
    void convert_tail_items(xbase::table& t);
    void read_document_rows(xbase::table& t);
    void read_administration(xbase::table& t);
    void read_surcharges(xbase::table& t);
    void read_decimals(xbase::table& t);
    void read_column_layouts(xbase::table& t);
    void read_print_dates(xbase::table& t);
    void read_companion_header();
    void read_pane(xbase::table& t);

    void write_type_row(xbase::table& t);
    void write_view_rows(xbase::table& t, long recno, const std::string& position);
    void write_calculation(xbase::table& t);
    void write_document_rows(xbase::table& t);
    void write_administration(xbase::table& t);
    void write_surcharges(xbase::table& t);
    void write_column_layouts(xbase::table& t);

    xbase::session& s_;
    document_host& host_;
    document_settings settings_;
};

// The window's open: a new document, or one without a file of its own yet, has its
// calculation checked when the calculation check prints, whatever its settings held.
void check_calculation_when_new(locals& l, bool nieuw, const std::string& originalfilename);

} // namespace tarnok
