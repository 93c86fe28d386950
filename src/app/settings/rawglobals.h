#pragma once
// `rawglobals`, the class of `oapp.global`: the program-wide settings of a run (folders,
// colours, behaviour switches, INI switches, module, customer and component switches,
// roles) and the run-time state that several subsystems share.

#include "platform/mail/sender.h"
#include "settings_store/file_question.h"
#include "settings_store/settings_store.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// What the reading needs of the application around it.
struct rawglobals_env
{
    default_store* store = nullptr;
    // leesrawini (section, key).
    std::function<std::string(std::string_view, std::string_view)> ini;
    std::filesystem::path program_folder;
    // The file question for the data folder; the caller closes the splash first.
    ask_file_function ask_file;
};

struct calcset_row
{
    bool active = false;
    double number = 0;
    std::string name;
    std::string folder;
};

class rawglobals
{
public:
    rawglobals(std::string username, rawglobals_env env);
    // Reads every setting again (a re-initialisation); other properties keep their values.
    void init(std::string username);

    // The property of a setting-bound control, by its name without prefix (any case);
    // nullptr when there is none. number_property serves the switches kept as 0 or 1.
    bool* logical_property(std::string_view name);
    double* number_property(std::string_view name);
    long* colour_property(std::string_view name);

    std::string username = "common";

    // Folders.
    std::string bestekdirectory, lastuseddirectory, datadirectory, besteksjablonen;
    std::string beheerdirectory, wordsjabloondirectory, excelsjabloondirectory;
    std::string bestekservicedirectory, tarievencvsdirectory, calculatordirectory;

    // Screen colours (Windows colour integers).
    long fcbackground = 16777215, fclines = 12632256, fcedittekst = 32768, fclockedtext = 128;
    long fcaanwijzing = 16744576, fcwerkpakket = 33023, fctarieven = 16711680;
    long fcedittarieven = 16744448, fctarievenedit = 16744448, fcinschrijfprijzen = 128;
    long fckeuringsplan = 12615680;

    // Behaviour settings of the user.
    bool iscopytariefaspost = false, verkennerlistview = true, verkennerinfonaast = false;
    bool isopenlaatstebestek = false, iscodepageactivated = false, iscopyvastpostnr = false;
    bool iscopyvastbepalingnr = true, iseindnatoevoegen = true, is00gelijkaan01 = false;
    bool isaanwijzingenaan = false, ispostnummervragen = false, isautoopslaan = false;
    bool isprullenbak = true, bestektree = true, iseerstedeficodes = true;
    bool romptekstenaan = false, isaltijdbewaren = true, extratabsweekrapport = false;
    bool openlaatsteweekpluseen = false, ismeldingoverschrijdingnv = false;
    bool ismeldingtermijnmaken = false, gereedmelden = false, isautocalc = true;
    bool isbewerktarieftekst = false, isgeenbestekservice = false;
    bool ishoeveelhedenonderbouwing3cijfers = false, istariefbedragnietaanpassen = true;
    bool istarieftekstnietaanpassen = true, iscalcvrijdeel = false, isvolgpostaanpassen = true;
    bool kopierenmetopslag = false, vraagprijsgewijzigd = false, vraagprijsgewijzigd2 = false;
    bool tariefovernemenmetopslag = false, autocorrectie = true;
    std::string verkennerfontname = "Tahoma", defaultcode_aanw = "V";
    std::string moederbestekravendul, visiinlognaam;
    double verkennerfontsize = 8, verkennersplit = 65, autoopslaantijd = 15;
    double afwijkingnietverrekenbaar = 0, calccontrolebedrag = 500, recentfiles = 8;

    // Service, update and proxy settings. Passwords are plain only here, in memory.
    bool tarnoklog = false, tarnoklogblokkeren = false, checkupdates = true;
    double checkupdateperiode = 7, proxy = 0;
    std::string proxyserver, proxyname, proxypassword;
    bool proxyauto = false;
    std::string bolname, bolpassword, reedname, reedpassword;

    // Numbered lists.
    std::vector<calcset_row> calcsets;
    int activecalcset = 0;
    std::vector<std::string> refs;

    // INI switches.
    bool tariefsort = true, levprijzen = false, gcwmetlagen = false, hvrtariefvast = false;
    // INI calc: the column chooser offers the purchase percentage and purchase price.
    bool kolominkooppercentage = false, kolominkoopprijs = false;
    // INI calc `gcbgeenvolgnummer`: tariff codes read from a KPD estimate get no suffix.
    bool gcbgeenvolgnummer = false;
    bool extelementnr = false, visi = false, controledrive = false, meetstaat = false;
    int decimalenproductie = 5;
    std::string sap_ftpadres, sap_ftpgebruiker, sap_ftpwachtwoord, sap_ftpimport;
    // The password of the KPD family's databases (GBB, GCB, BAB).
    std::string kpd_wachtwoord;
    // `[kpd] elkstuurprogramma=1`: any driver of "oaccess" writes KPD files (a stand-in).
    bool kpd_elkstuurprogramma = false;
    std::string sap_ftpdoel, sap_ftpdir, zp_ftpdir, xml_ftpdir;
    // The stored FTP password is protected but does not unprotect under this user's key.
    bool sap_ftpwachtwoord_unreadable = false;
    // INI sap `sap_ftptls`: the FTP log-in only over TLS; "0" for a server without it.
    bool sap_ftptls = true;
    // INI section `mail`: the SMTP relay for mail sent without a dialog (the error report),
    // its log-in (the password protected as the FTP password is) and the sender.
    mail::settings smtp;

    // Values fixed at start.
    bool tabbalk = false, verkennerontop = true, verkennerbuitenmain = false;
    bool isnietgeziptopslaan = false, isundo = true, autoredraw = true, defisel = true;
    bool bol = true, excelexport = true, updateviahttp = true;
    bool geenkeuzenieuwtariefkoppelen = true, isadmibudget = true;
    std::vector<std::string> verkenner_treecat{""}, verkenner_treeabb{""};
    std::string regelsoort = "CC,VG,KP,QQ,ZZ,OA,OB,OC,FF";
    std::string regelsoort2 = "VG,KP,QQ,ZZ,OA,OB,OC,FF";
    double twipspercm = 566.9291338583;
    std::string reedurl, reedwebservice, crowlicentienr = "****";
    int isadmisafetylevel = 10;

    // Module switches (settled by the application object).
    bool v_isbestek = true, iscalc = true, isadmin = true, isbudget = true;
    bool iskeuringsplan = true, isvgplan = true, isnacalculatie = true, isnacalculatie2 = true;
    // The site-hut variant takes the Insert menu and the risk settlement away; with every
    // module on it would leave them unreachable, so it stays off.
    bool isrisico = true, isrisicoraam = true, iskeet = false, isimag = true;
    bool iskoppelingword = true, iskoppelingexcel = true, iskoppelingautocad = true;
    bool isarchidat = true, isimpgww = true, iscalcsets = true, iskoppelingbeheer = false;
    int tari = 12;

    // Customer and installation switches, each on by its INI key at 1 (`[klant] kramel`,
    // `[module] ssk`, `[module] valuta`, `[module] directaccess`, `[module] xlsinbestek`, ...).
    bool issap = false, isrvld = false, isqem = false, ispelgrun = false;
    bool isostervlied = false, iskorvel = false, isvorda = false;
    bool isdirectaccess = false, isvaluta = false, isxlsinbestek = false, isssk = false;

    // Roles.
    bool isbeheerder = false, stamgegevenswijzigen = false;

    // Component flags (set by the application object).
    bool comdlg32 = false, wspell = false, vsview = false, pdf = false, zip = false;
    bool flexcell = false, zpedit = false, isbootinlezen = false, isadmi3 = true;
    double pagewidth = 11904;

    // Run-time state shared between subsystems.
    std::string versie, progparameter;
    bool isregistratie = false, isregistratie2 = false, readonlygeopend = false;
    bool geenprogress = false, tarievenselectie = false, iswerksrt = true, localdata = false;
    std::string dragdata, cataloguscombovalue, verkennerselect, tarievengeselecteerd;
    std::string tarievennietgeselecteerd, deficodesgeselecteerd, zoek_zoek, zoek_vervang;
    int cataloguscombolistindex = 1, eigenschappentab = 1;
    std::vector<std::string> verkenner_zoeken;

private:
    void read_folders();
    bool accept_datadirectory();
    void read_colours();
    void read_behaviour();
    void read_lists();
    void read_ini_switches();
    void read_service();

    std::string setting_text(std::string_view key, std::string_view default_value = {});
    double setting_number(std::string_view key, double default_value = 0);
    bool setting_logical(std::string_view key, bool default_value = false);
    bool ini_on(std::string_view section, std::string_view key);
    std::string ini_folder(std::string_view key);

    rawglobals_env env_;
};

// The number of a calculation set: `set` itself, or for -1 the number of the active row
// (0 when no row is active).
double calcset_number(const rawglobals& global, double set);

// The folder of a calculation set (-1: the active one) with a trailing separator, when
// calculation sets are on and it holds pakk95.dbf, tari.dbf and pm95.dbf; else empty.
std::string getcalcdir(const rawglobals& global, double set = -1);

} // namespace tarnok
