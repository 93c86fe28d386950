#include "app/settings/rawglobals.h"

#include "app/procedures/delimited.h"
#include "platform/crypto/protect.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"

#include <span>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::value;

namespace {

struct logical_setting
{
    const char* key;
    bool rawglobals::*property;
    bool default_value;
};

struct number_setting
{
    const char* key;
    double rawglobals::*property;
    double default_value;
};

struct colour_setting
{
    const char* key;
    long rawglobals::*property;
};

using g = rawglobals;

const logical_setting logical_settings[] = {
    {"isCopyTariefAsPost", &g::iscopytariefaspost, false},
    {"VerkennerListview", &g::verkennerlistview, true},
    {"verkennerinfonaast", &g::verkennerinfonaast, false},
    {"IsOpenLaatsteBestek", &g::isopenlaatstebestek, false},
    {"IsCodePageActivated", &g::iscodepageactivated, false},
    {"IsCopyVastPostnr", &g::iscopyvastpostnr, false},
    {"IsCopyVastBepalingnr", &g::iscopyvastbepalingnr, true},
    {"IsEindNaToevoegen", &g::iseindnatoevoegen, true},
    {"Is00GelijkAan01", &g::is00gelijkaan01, false},
    {"IsAanwijzingenAan", &g::isaanwijzingenaan, false},
    {"IsPostnummerVragen", &g::ispostnummervragen, false},
    {"IsAutoOpslaan", &g::isautoopslaan, false},
    {"IsPrullenbak", &g::isprullenbak, true},
    {"Bestektree", &g::bestektree, true},
    {"IsEersteDeficodes", &g::iseerstedeficodes, true},
    {"romptekstenaan", &g::romptekstenaan, false},
    {"IsAltijdBewaren", &g::isaltijdbewaren, true},
    {"extraTabsWeekRapport", &g::extratabsweekrapport, false},
    {"openlaatsteweekpluseen", &g::openlaatsteweekpluseen, false},
    {"ismeldingoverschrijdingnv", &g::ismeldingoverschrijdingnv, false},
    {"ismeldingtermijnmaken", &g::ismeldingtermijnmaken, false},
    {"gereedmelden", &g::gereedmelden, false},
    {"IsAutoCalc", &g::isautocalc, true},
    {"IsBewerkTariefTekst", &g::isbewerktarieftekst, false},
    {"IsGeenBestekservice", &g::isgeenbestekservice, false},
    {"ishoeveelhedenonderbouwing3cijfers", &g::ishoeveelhedenonderbouwing3cijfers, false},
    {"IsTariefBedragNietAanpassen", &g::istariefbedragnietaanpassen, true},
    {"IsTariefTekstNietAanpassen", &g::istarieftekstnietaanpassen, true},
    {"iscalcvrijdeel", &g::iscalcvrijdeel, false},
    {"IsVolgpostAanpassen", &g::isvolgpostaanpassen, true},
    {"kopierenmetopslag", &g::kopierenmetopslag, false},
    {"vraagprijsgewijzigd", &g::vraagprijsgewijzigd, false},
    {"tariefovernemenmetopslag", &g::tariefovernemenmetopslag, false},
    {"AutoCorrectie", &g::autocorrectie, true},
};

const number_setting number_settings[] = {
    {"VerkennerFontSize", &g::verkennerfontsize, 8},
    {"VerkennerSplit", &g::verkennersplit, 65},
    {"AutoOpslaanTijd", &g::autoopslaantijd, 15},
    {"afwijkingnietverrekenbaar", &g::afwijkingnietverrekenbaar, 0},
    {"CalcControleBedrag", &g::calccontrolebedrag, 500},
    {"aantalrecentfiles", &g::recentfiles, 8},
};

// Bound by name like the settings above, but not read from the settings at start.
const logical_setting logical_properties_only[] = {
    {"Tabbalk", &g::tabbalk, false},
};
const number_setting number_properties_only[] = {
    {"proxy", &g::proxy, 0},
};

const colour_setting colour_settings[] = {
    {"fcBackGround", &g::fcbackground},
    {"fcLines", &g::fclines},
    {"fcEditTekst", &g::fcedittekst},
    {"fcLockedText", &g::fclockedtext},
    {"fcAanwijzing", &g::fcaanwijzing},
    {"fcWerkPakket", &g::fcwerkpakket},
    {"fcTarieven", &g::fctarieven},
    {"fcEditTarieven", &g::fcedittarieven},
    {"fcInschrijfPrijzen", &g::fcinschrijfprijzen},
    {"fcKeuringsplan", &g::fckeuringsplan},
};

bool is_folder(const fs::path& p)
{
    std::error_code ec;
    auto found = files::find_nocase(p);
    return found && fs::is_directory(*found, ec);
}

bool holds(const fs::path& folder, std::string_view file)
{
    return !folder.empty() && files::exists_nocase(folder / file);
}

// A password of the INI file, protected there or still in the clear.
std::string plain_password(const std::string& stored)
{
    if (!crypto::is_protected(stored)) return stored;
    try {
        return crypto::unprotect(stored).value_or(std::string());
    } catch (const std::exception&) {
        return {};
    }
}

// False for a protected password that does not unprotect here (another user's key).
bool readable_password(const std::string& stored)
{
    if (!crypto::is_protected(stored)) return true;
    try {
        return crypto::unprotect(stored).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

// The property of the first setting in `lists` named `name`.
template <class Setting, class Property>
Property* by_name(rawglobals& g, std::string_view name,
                  std::initializer_list<std::span<const Setting>> lists)
{
    for (const auto& list : lists)
        for (const auto& s : list)
            if (text::same_nocase(s.key, name, text::trimming::none)) return &(g.*s.property);
    return nullptr;
}

} // namespace

rawglobals::rawglobals(std::string name, rawglobals_env env) : env_(std::move(env))
{
    init(std::move(name));
}

bool* rawglobals::logical_property(std::string_view name)
{
    return by_name<logical_setting, bool>(*this, name,
                                          {logical_settings, logical_properties_only});
}

double* rawglobals::number_property(std::string_view name)
{
    return by_name<number_setting, double>(*this, name, {number_settings, number_properties_only});
}

long* rawglobals::colour_property(std::string_view name)
{
    return by_name<colour_setting, long>(*this, name, {colour_settings});
}

std::string rawglobals::setting_text(std::string_view key, std::string_view default_value)
{
    if (!env_.store) return std::string(default_value);
    return env_.store->getkey(username, "algemeen", key, value(std::string(default_value)), "C")
        .as_string();
}

double rawglobals::setting_number(std::string_view key, double default_value)
{
    if (!env_.store) return default_value;
    return env_.store->getkey(username, "algemeen", key, value(default_value), "N").as_number();
}

bool rawglobals::setting_logical(std::string_view key, bool default_value)
{
    if (!env_.store) return default_value;
    return env_.store->getkey(username, "algemeen", key, value(default_value), "L").as_logical();
}

bool rawglobals::ini_on(std::string_view section, std::string_view key)
{
    return env_.ini && env_.ini(section, key) == "1";
}

std::string rawglobals::ini_folder(std::string_view key)
{
    const std::string v = env_.ini ? env_.ini("zoekpaden", key) : std::string();
    if (v.empty()) return {};
    const fs::path p = files::from_windows(v, env_.program_folder);
    return is_folder(p) ? files::find_nocase(p)->string() : std::string();
}

void rawglobals::init(std::string name)
{
    username = std::move(name);
    read_folders();
    if (!accept_datadirectory()) datadirectory.clear();
    read_colours();
    read_behaviour();
    read_lists();
    read_ini_switches();
    read_service();
    tari = isarchidat ? 12 : 6;
}

void rawglobals::read_folders()
{
    // The default folders lie in the program folder's rawdata, or in the user's own copy
    // of it where the program folder may not be written.
    const fs::path home = env_.store && !env_.store->user_folder().empty()
                              ? env_.store->user_folder()
                              : env_.program_folder;
    auto folder = [&](std::string_view key, std::string_view ini_key) {
        std::string v = key.empty() ? std::string() : setting_text(key);
        if (!ini_key.empty())
            if (std::string over = ini_folder(ini_key); !over.empty()) v = over;
        return v;
    };

    bestekdirectory = folder("BestekDirectory", "bestek");
    if (bestekdirectory.empty()) bestekdirectory = (home / "rawdata" / "bestek").string();
    lastuseddirectory = bestekdirectory;

    datadirectory = setting_text("DataDirectory");
    if (std::string over = ini_folder("data"); !over.empty() && holds(over, "dbstk.dbf"))
        datadirectory = over;
    if (datadirectory.empty()) datadirectory = (home / "rawdata" / "data").string();

    besteksjablonen = folder("besteksjablonen", "sjabloon");
    if (iskoppelingbeheer) beheerdirectory = setting_text("BeheerDirectory");
    wordsjabloondirectory = folder("WordSjabloonDirectory", "word");
    excelsjabloondirectory = folder("ExcelSjabloonDirectory", "excel");
    bestekservicedirectory = setting_text("BestekserviceDirectory");
    tarievencvsdirectory = folder({}, "tarievencvs");
    calculatordirectory = folder("calculatordirectory", "calculatordirectory");
}

bool rawglobals::accept_datadirectory()
{
    auto acceptable = [](const fs::path& f) {
        return holds(f, "dbstk.dbf") || holds(f, "dcalcraw.dbf") || holds(f, "RAW Bestek.zpd") ||
               holds(f, "RAW Calculatie.zpd");
    };
    if (acceptable(datadirectory)) return true;
    while (env_.ask_file) {
        ui::current().status("Zoek het bestand 'Dbstk.dbf' in de datadirectory van RAW");
        const fs::path chosen =
            env_.ask_file({"Waar zijn de databestanden?", "Databestanden (*.dbf)", "dbf",
                           "Bestandsnaam:", "OK"});
        ui::current().status({});
        if (chosen.empty()) return false;
        if (acceptable(chosen.parent_path())) {
            datadirectory = chosen.parent_path().string();
            if (env_.store)
                env_.store->setkey(username, "algemeen", "DataDirectory", value(datadirectory));
            return true;
        }
    }
    return false;
}

void rawglobals::read_colours()
{
    for (const auto& s : colour_settings)
        this->*s.property = static_cast<long>(setting_number(s.key));

    if (fcaanwijzing == 0) fcaanwijzing = 16744576;
    if (fcwerkpakket == 0 || fcwerkpakket == fclockedtext) fcwerkpakket = 33023;
    if (fctarieven == fcedittarieven)
        fcedittarieven = fctarieven == 16733525 ? 10485760 : 16733525;
    if (fcedittekst == 0 && fclockedtext == 0 && fctarieven == 0) {
        // No colours stored: the whole table of defaults.
        fcbackground = 16777215;
        fclines = 12632256;
        fcedittekst = 32768;
        fclockedtext = 128;
        fcaanwijzing = 16744576;
        fcwerkpakket = 33023;
        fctarieven = 16711680;
        fcedittarieven = 16744448;
        fcinschrijfprijzen = 128;
        fckeuringsplan = 12615680;
    }
    fctarievenedit = fcedittarieven;
    if (fcinschrijfprijzen == 0) fcinschrijfprijzen = fclockedtext;
    if (fckeuringsplan == 0) fckeuringsplan = 12615680;
}

void rawglobals::read_behaviour()
{
    for (const auto& s : logical_settings)
        this->*s.property = setting_logical(s.key, s.default_value);
    for (const auto& s : number_settings)
        this->*s.property = setting_number(s.key, s.default_value);
    verkennerfontname = setting_text("VerkennerFontName", "Tahoma");
    defaultcode_aanw = setting_text("defaultcode_aanw", "V") == "N" ? "N" : "V";
    moederbestekravendul = setting_text("moederbestekravendul");
    visiinlognaam = setting_text("visiinlognaam");
}

void rawglobals::read_lists()
{
    calcsets.clear();
    activecalcset = 0;
    for (int n = 1; n <= 99; ++n) {
        const std::string v = setting_text("calcsets" + std::to_string(n));
        if (v.empty()) break;
        calcset_row row{text::alltrim(extract(",", v, 1)) == "1", text::val(extract(",", v, 2)),
                        text::alltrim(extract(",", v, 3)), text::alltrim(extract(",", v, 4))};
        if (!is_folder(row.folder)) continue;
        calcsets.push_back(std::move(row));
        if (calcsets.back().active) activecalcset = static_cast<int>(calcsets.size());
    }
    refs.clear();
    for (int n = 1; n <= 99; ++n) {
        const std::string v = setting_text("refs" + std::to_string(n));
        if (v.empty()) break;
        if (files::exists_nocase(v)) refs.push_back(v);
    }
}

void rawglobals::read_ini_switches()
{
    auto ini = [&](std::string_view section, std::string_view key) {
        return env_.ini ? env_.ini(section, key) : std::string();
    };
    // The online cost-data library's page and basket service, of the installation.
    reedurl = ini("calc", "reedurl");
    reedwebservice = ini("calc", "reedwebservice");
    if (const std::string nr = text::alltrim(ini("registratie", "crowlicentienr")); !nr.empty())
        crowlicentienr = nr;
    sap_ftpadres = ini("sap", "sap_ftpadres");
    sap_ftpgebruiker = ini("sap", "sap_ftpgebruiker");
    sap_ftpwachtwoord = plain_password(ini("sap", "sap_ftpwachtwoord"));
    sap_ftpwachtwoord_unreadable = !readable_password(ini("sap", "sap_ftpwachtwoord"));
    sap_ftpimport = ini("sap", "sap_ftpimport");
    sap_ftptls = text::alltrim(ini("sap", "sap_ftptls")) != "0";
    smtp.smtp_relay = text::alltrim(ini("mail", "smtp_relay"));
    smtp.smtp_user = text::alltrim(ini("mail", "smtp_gebruiker"));
    smtp.smtp_password = plain_password(ini("mail", "smtp_wachtwoord"));
    smtp.smtp_from = text::alltrim(ini("mail", "smtp_afzender"));
    kpd_wachtwoord = plain_password(ini("kpd", "wachtwoord"));
    kpd_elkstuurprogramma = text::alltrim(ini("kpd", "elkstuurprogramma")) == "1";
    sap_ftpdoel = ini("sap", "sap_ftpdoel");
    sap_ftpdir = ini("sap", "sap_ftpdir");
    zp_ftpdir = ini("sap", "bw_ftpdir");
    xml_ftpdir = ini("sap", "xml_ftpdir");

    if (ini_on("calc", "vraagprijsgewijzigd")) vraagprijsgewijzigd = vraagprijsgewijzigd2 = true;
    if (ini_on("calc", "geenkeuzeopslagpercentagemeenemen")) tariefovernemenmetopslag = true;
    if (ini_on("calc", "tarievennietsorteren")) tariefsort = false;
    if (ini_on("calc", "leveranciersprijzen")) levprijzen = true;
    if (const double d = text::val(ini("calc", "decimalenproductie")); d > 0)
        decimalenproductie = static_cast<int>(d);
    if (ini_on("calc", "gcbmetlagen")) gcwmetlagen = true;
    if (ini_on("calc", "gcbgeenvolgnummer")) gcbgeenvolgnummer = true;
    if (ini_on("calc", "hvrtariefvast")) hvrtariefvast = true;
    kolominkooppercentage = ini_on("calc", "kolominkooppercentage");
    kolominkoopprijs = ini_on("calc", "kolominkoopprijs");
    if (ini_on("admi", "visi")) visi = true;
    if (ini_on("diversen", "controledrive")) controledrive = true;
    if (ini_on("module", "meetstaat")) meetstaat = true;
    if (ini_on("formulieren", "beheerder")) isbeheerder = true;
    // The right to modify master data is the installation's to grant.
    if (ini_on("formulieren", "stamgegevens")) stamgegevenswijzigen = true;

    issap = ini_on("klant", "kramel");
    isrvld = ini_on("klant", "rvld");
    isqem = ini_on("klant", "qem");
    ispelgrun = ini_on("module", "pelgrun");
    isssk = ini_on("module", "ssk");
    isvaluta = ini_on("module", "valuta");
    isdirectaccess = ini_on("module", "directaccess");
    isxlsinbestek = ini_on("module", "xlsinbestek");
    isostervlied = ini_on("module", "ostervlied");
    iskorvel = ini_on("module", "korvel");
    isvorda = ini_on("module", "vorda");
    if (isvorda) levprijzen = true;
    extelementnr = ini_on("calc", "extelementnr");
    if (isrvld) {
        extelementnr = false;
        decimalenproductie = 7;
    }
    if (issap) extelementnr = true;
}

void rawglobals::read_service()
{
    auto ini = [&](std::string_view key) {
        return env_.ini ? env_.ini("registratie", key) : std::string();
    };
    tarnoklog = setting_logical("tarnoklog2");
    checkupdates = setting_logical("checkupdates", true);
    checkupdateperiode = setting_number("checkupdateperiode", 7);
    proxy = setting_number("proxy");
    proxyserver = setting_text("proxyserver", ini("proxyurl"));
    proxyname = setting_text("proxyname", ini("proxyuser"));
    if (env_.store && !env_.store->keyexist(username, "algemeen", "proxypassword")) {
        proxypassword = plain_password(ini("proxypassword"));
        // The installation's password becomes the user's, kept protected from now on.
        if (!proxypassword.empty())
            env_.store->setkey(username, "algemeen", "proxypassword", value(proxypassword));
    } else {
        proxypassword = setting_text("proxypassword");
    }
    proxyauto = setting_logical("proxyauto");
    bolname = text::rtrim(setting_text("bolname"));
    bolpassword = text::rtrim(setting_text("bolpassword"));
    reedname = text::rtrim(setting_text("reedname"));
    reedpassword = text::rtrim(setting_text("reedpassword"));

    if (proxy == -1) proxy = proxyserver.empty() ? 0 : 1;
    if (proxy == 0) proxyauto = true;
    if (ini_on("log", "geenlog")) {
        tarnoklog = false;
        tarnoklogblokkeren = true;
    }
    if (ini_on("diversen", "geenupdates")) checkupdates = false;
}

double calcset_number(const rawglobals& global, double set)
{
    if (set != -1) return set;
    if (global.activecalcset < 1 ||
        global.activecalcset > static_cast<int>(global.calcsets.size()))
        return 0;
    return global.calcsets[static_cast<std::size_t>(global.activecalcset - 1)].number;
}

std::string getcalcdir(const rawglobals& global, double set)
{
    set = calcset_number(global, set);
    if (!global.iscalcsets || set <= 0) return {};
    for (const auto& row : global.calcsets) {
        if (row.number != set || row.folder.empty()) continue;
        const fs::path folder = row.folder;
        if (!is_folder(folder)) return {};
        for (const char* file : {"pakk95.dbf", "tari.dbf", "pm95.dbf"})
            if (!holds(folder, file)) return {};
        return (folder / "").string();
    }
    return {};
}

} // namespace tarnok
