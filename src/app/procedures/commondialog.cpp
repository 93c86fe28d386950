/*
 * Runs the file dialogs of the program, chosen by an action code. One table function describes the
 * open actions and another the save actions; a runner for each side turns the description into a
 * dialog request and checks the answer. An open returns the accepted path and may update the
 * remembered folder and the read-only flag in the context. A save repeats the dialog until the
 * name is acceptable or the user cancels, and for documents the extension it returns can also tell
 * which writer is meant. An empty result covers cancelling, a refused name and an unknown code
 * alike.
 */
#include "app/procedures/commondialog.h"

#include "app/procedures/questions.h"
#include "app/procedures/replace_question.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <vector>

namespace tarnok {

namespace {

using filter_list = std::vector<std::pair<std::string, std::string>>;

// Where an open dialog starts: the last used folder, the folder of the current document, no folder
// given at all (`own`), or the folder of the mother document. start_folder_of turns these into
// paths.
enum class start_folder { remembered, document, own, mother };

struct open_code
{
    std::string title;
    filter_list filters;
    std::string extension;
    start_folder folder;
    std::vector<std::string> accepted; // ends of the name in upper case; empty: any name
    // True for exactly those codes that start in the remembered folder, so that a choice made from
    // a document or mother folder does not move it.
    bool remembers = false;
};

const filter_list bestekken = {{"Bestekken (*.bst)", "*.BST"}};

std::string upper(std::string_view s)
{
    return text::upper(s);
}

// Compares ends of the name rather than extensions, so that code 3 can ask for a full file name.
// The name is raised to upper case first: "brug.Bst" ends with ".BST". The list itself must be in
// upper case already.
bool ends_with_any(const std::string& name, const std::vector<std::string>& ends)
{
    if (ends.empty()) return true;
    const std::string u = upper(name);
    return std::any_of(ends.begin(), ends.end(),
                       [&](const std::string& e) { return u.ends_with(e); });
}

// Puts the dot before each entry. With the dot, ".XLS" does not match a name that ends in ".XLSX",
// so a code that takes both must list both.
std::vector<std::string> extensions(std::initializer_list<const char*> list)
{
    std::vector<std::string> out;
    for (const char* e : list)
        out.push_back(std::string(".") + e);
    return out;
}

// The flags of the context decide only which kinds the dialog shows. The accepted extensions are
// the same for everyone, so a name typed by hand can pass without a filter entry of its own.
open_code document_open_code(const commondialog_context& c)
{
    std::string all = "*.BST;*.ZPD;*.RSX;*.DSX;*.NSX;*.ZSX;*.SVH;*.DAT;*.ZNP";
    if (c.iscalc) all += ";*.GCB;*.SMT;GBE*.DCR;*.ZSU;*.XLS";
    filter_list f = {{"Alle Z&P Tarnok bestanden", all},
                     {"Bestekken (*.bst)", "*.BST"},
                     {"Sjablonen (*.zpd)", "*.ZPD"},
                     {"RSX-bestanden (Bestek)", "*.RSX"},
                     {"DSX-bestanden (Deelopdracht)", "*.DSX"},
                     {"NSX-bestanden (Nota van Inlichtingen)", "*.NSX"},
                     {"ZSX-bestanden (Zelfstandige Inschrijvingsstaat)", "*.ZSX"},
                     {"ZSU-bestanden (Zelfstandige Inschrijvingsstaat)", "*.ZSU"}};
    if (c.iscalc) f.push_back({"KPD GwwCalc-begroting (*.gcb)", "*.GCB"});
    if (c.isadmin || c.iscalc) f.push_back({"Excel-sheet (*.xls, *.xlsx)", "*.XLS*"});
    if (c.iscalc) {
        f.push_back({"CalcMatic-bestand (*.ccb)", "*.CCB"});
        if (c.isbootinlezen) f.push_back({"Boot-calculatie (*.gwb)", "*.GWB"});
    }
    f.push_back({"D83-bestek (*.d83)", "*.D83"});
    f.push_back({"Hoeveelhedenstaat (*.csv, *.znp)", "*.ZNP;*.CSV"});
    return {
        "Kies een besteksbestand",
        f,
        ".BST",
        start_folder::remembered,
        extensions({"ZPD", "BST", "XML",  "RSU", "ZSU", "NSU", "SVH", "W01", "SMT", "MST", "GBB",
                    "GCB", "XLS", "XLSX", "RAW", "DCR", "DAT", "D83", "P01", "BGR", "BAB", "ZNP",
                    "TXT", "IBI", "GWB",  "RSX", "DSX", "ZSX", "NSX", "CSV", "CCB"}),
        true};
}

// Gives nothing for a code that is not an open action, which sends commondialog on to the save
// side. The open side is asked first, so a number used here hides the same number in save_code_of;
// the two sets must stay apart.
std::optional<open_code> open_code_of(int actie, const commondialog_context& c)
{
    using sf = start_folder;
    switch (actie) {
    case 1:
        return document_open_code(c);
    case 3:
        return open_code{"Kies het bestand stanpl40.dbf",
                         {{"Stanpl-bestand (stanpl40.dbf)", "STANPL40.DBF"}},
                         ".DBF",
                         sf::own,
                         {"STANPL40.DBF"},
                         false};
    case 4:
        return open_code{"Kies een besteksbestand (zelfstandige inschrijvingsstaat)",
                         {{"Inschrijvingsstaten (*.bst, *.zsx *.zsu)", "*.BST;*.ZSX;*.ZSU"},
                          {"Bestekken (*.bst)", "*.BST"},
                          {"ZSX-bestanden (Zelfstandige Inschrijvingsstaat)", "*.ZSX"},
                          {"ZSU-bestanden (Zelfstandige Inschrijvingsstaat)", "*.ZSU"},
                          {"Inschrijfprijzen (*.xml)", "*.XML"}},
                         ".BST",
                         sf::remembered,
                         extensions({"BST", "ZSU", "ZSX", "XML"}),
                         true};
    case 5:
        if (c.issap)
            return open_code{"Kies een referentiebestand",
                             {{"Alle referentiebestanden (*.bst,*.xls)", "*.BST;*.XLS"},
                              {"Begrotingen (*.bst)", "*.BST"},
                              {"Excel-sheets (*.xls)", "*.XLS"}},
                             ".BST",
                             sf::document,
                             extensions({"BST", "XLS"}),
                             false};
        return open_code{"Kies een besteksbestand (referentiebegroting)",
                         {{"Begrotingen (*.bst)", "*.BST"}},
                         ".BST",
                         sf::document,
                         extensions({"BST"}),
                         false};
    case 6: {
        // The catalogue year picks the kind that is shown, NSX from 2010 on and NSU before; both
        // are accepted whichever is shown.
        const bool nsx = c.document.s_versie >= 2010;
        filter_list f = {{"Bestekken (*.bst)", nsx ? "*.BST;*.NSX" : "*.BST;*.NSU"}};
        if (nsx)
            f.push_back({"NSX-bestanden (Nota van Inlichtingen)", "*.NSX"});
        else
            f.push_back({"NSU-bestanden (Nota van Inlichtingen)", "*.NSU"});
        return open_code{"Kies een besteksbestand (nota van inlichtingen)",
                         f,
                         ".BST",
                         sf::remembered,
                         extensions({"BST", "NSU", "NSX"}),
                         true};
    }
    case 7:
        return open_code{"Kies een besteksbestand (administratie)",
                         {{"Administraties (*.bst)", "*.BST"}},
                         ".BST",
                         sf::remembered,
                         extensions({"BST"}),
                         true};
    case 8:
        return open_code{"Kies een besteksbestand (v&g-plan)",
                         bestekken,
                         ".BST",
                         sf::document,
                         extensions({"BST"}),
                         false};
    case 9:
        return open_code{"Kies een besteksbestand (keuringsplan)",
                         bestekken,
                         ".BST",
                         sf::document,
                         extensions({"BST"}),
                         false};
    case 10:
        return open_code{"Kies een Tarnok Autocad-bestand",
                         {{"Tarnok Autocad (*.raw)", "*.RAW"}},
                         ".RAW",
                         sf::remembered,
                         extensions({"RAW"}),
                         true};
    case 11:
        return open_code{"Kies een hoeveelhedenstaat",
                         {{"Hoeveelhedenstaat (*.csv, *.znp)", "*.ZNP;*.CSV"}},
                         ".CSV",
                         sf::remembered,
                         extensions({"ZNP", "CSV"}),
                         true};
    // No default extension and an empty accepted list: any name the user gives is taken.
    case 13:
        return open_code{"Kies een document",
                         {{"Alle bestanden (*.*)", "*.*"},
                          {"Word-documenten (*.doc)", "*.DOC"},
                          {"Excel-bestanden (*.xls)", "*.XLS"},
                          {"PDF-bestanden (*.pdf)", "*.PDF"},
                          {"RAW-documenten (*.bst)", "*.BST"},
                          {"RSX-bestanden (*.rsx)", "*.RSX"},
                          {"RSU-, NSU-, ZSU-bestanden (*.rsu, *.nsu, *.zsu)", "*.?SU"}},
                         "",
                         sf::remembered,
                         {},
                         true};
    case 15:
        return open_code{"Kies het moederbestek",
                         {{"Hoeveelhedenstaat-moederbestek (*.bst)", "*.BST"}},
                         ".BST",
                         sf::mother,
                         extensions({"BST"}),
                         false};
    case 17:
        return open_code{"Kies het instellingen uitwisselingsbestand",
                         {{"Instellingen-uitwisselingsbestand (*.rbf)", "*.RBF"}},
                         "",
                         sf::document,
                         {},
                         false};
    case 19:
        return open_code{"Kies een materiaallijst",
                         {{"Materiaallijst (*.xml)", "*.XML"}},
                         ".XML",
                         sf::remembered,
                         extensions({"XML"}),
                         true};
    case 20:
        return open_code{"Kies het bijbehorende bestek",
                         bestekken,
                         ".BST",
                         sf::document,
                         extensions({"BST"}),
                         false};
    case 25:
        return open_code{"Kies een SSK-Model",
                         {{"SSK-Model (*.xls)", "*.XLS"}},
                         ".xls",
                         sf::remembered,
                         extensions({"XLS"}),
                         true};
    case 28:
        return open_code{"Kies een Excel-bestand",
                         {{"Excel-document (*.xls, *.xlsx)", "*.XLS?"}},
                         ".xls",
                         sf::remembered,
                         extensions({"XLS", "XLSX"}),
                         true};
    default:
        return std::nullopt;
    }
}

std::string folder_of(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

// A blank mother document name falls back to the document folder. `own` leaves the folder empty,
// so the request carries no starting place.
std::string start_folder_of(start_folder f, const commondialog_context& c)
{
    switch (f) {
    case start_folder::remembered:
        return c.lastuseddirectory;
    case start_folder::document:
        return c.bestekdirectory;
    case start_folder::mother:
        return text::alltrim(c.moederbestekravendul).empty() ? c.bestekdirectory
                                                             : folder_of(c.moederbestekravendul);
    case start_folder::own:
        break;
    }
    return {};
}

// Codes 26 and 28 keep their title as written. The test for a missing translator matters, since
// calling an empty std::function throws.
std::string title_of(int actie, const std::string& title, const commondialog_context& c)
{
    if (actie == 26 || actie == 28 || !c.translate) return title;
    return c.translate(title);
}

// Cancelling, a blank path and an end that is not accepted all return empty before the context is
// touched, so only a successful choice changes the remembered folder.
std::string run_open(int actie, open_code code, commondialog_context& c)
{
    ui::file_request r;
    r.mode = ui::file_request::kind::open;
    r.title = title_of(actie, code.title, c);
    r.filters = std::move(code.filters);
    r.default_extension = code.extension;
    r.folder = start_folder_of(code.folder, c);
    r.offer_read_only = actie == 1;
    const std::optional<ui::file_choice> choice = ui::current().choose_file(r);
    if (!choice) return {};
    const std::string path = text::alltrim(choice->path);
    if (path.empty() || !ends_with_any(path, code.accepted)) return {};
    if (code.remembers) c.lastuseddirectory = folder_of(path);
    // Only raised here, not lowered: an earlier true stays after a normal open.
    if (actie == 1 && choice->read_only) c.readonlygeopend = true;
    return path;
}

// The save side ------------------------------------------------------------------

struct save_code
{
    std::string title;
    filter_list filters;
    std::string extension;
    std::string folder;
    std::string name;
};

// The extension of the file part of `path`, with its dot; empty when it has none.
std::string extension_of(const std::string& path)
{
    return std::filesystem::path(path).extension().string();
}

// Replaces only the last extension, or adds one when there is none: "brug.v1" with ".bst" becomes
// "brug.bst".
std::string with_extension(const std::string& path, const std::string& ext)
{
    std::filesystem::path p(path);
    p.replace_extension(ext);
    return p.string();
}

// In any case: on this file system a typed "x.pdf" must stay as typed, not become "x.PDF".
bool in_filter_list(const filter_list& filters, const std::string& pattern)
{
    const std::string wanted = upper(pattern);
    // An entry may hold several patterns joined by semicolons; the search runs over the joined
    // text, so each of them counts.
    return std::any_of(filters.begin(), filters.end(), [&](const auto& f) {
        return upper(f.second).find(wanted) != std::string::npos;
    });
}

// The dot and three characters behind the entry's "*.", in lower case as every extension the
// program supplies; empty when it has none.
std::string entry_extension(const std::string& patterns)
{
    const auto at = patterns.find("*.");
    if (at == std::string::npos) return {};
    // "*.D84" gives ".d84". Of joined patterns only the first is used.
    return "." + text::lower(patterns.substr(at + 2, 3));
}

// Signs and dots count as part of a number; an empty text is no number.
bool is_number(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '+';
    });
}

bool is_unsaved(std::string_view filename)
{
    return upper(text::left(filename, 6)) == "NIEUW:";
}

// Starting folder and suggested name from a document's name (codes 2, 12, 14).
void place_from_name(std::string_view filename, const commondialog_context& c, save_code& s,
                     bool suggest)
{
    const std::string name = text::alltrim(filename);
    if (name.empty()) return;
    if (is_unsaved(name)) {
        s.folder = c.bestekdirectory;
        const std::string stem = text::alltrim(text::substr(name, 7));
        // "NIEUW:Kade" suggests "Kade", while "NIEUW:12" sets only the folder, because a bare
        // number is not offered as a name. `suggest` has no effect on unsaved documents.
        if (!is_number(stem)) s.name = stem;
        return;
    }
    const std::filesystem::path p(name);
    s.folder = p.parent_path().string();
    // The extension is dropped so that the filter entry chosen in the dialog can decide it:
    // "werk/brug.bst" suggests "werk/brug".
    if (suggest) s.name = (p.parent_path() / p.stem()).string();
}

// Builds the list in three branches: a notice, a document outside fold mode "BSTK", and one in it;
// the calculation and administration kinds are added behind them. run_save finds the chosen entry
// by its position in this list, and document_extension compares some labels letter by letter, so a
// changed label must be changed there too.
filter_list document_save_filters(const commondialog_context& c)
{
    const commondialog_document& d = c.document;
    const bool year2010 = d.s_versie >= 2010;
    const bool old_format = c.debug && !c.isnietgeziptopslaan && c.zip;
    filter_list f;
    auto own_kinds = [&] {
        f.push_back({"Bestek", "*.bst"});
        if (old_format) f.push_back({"Bestek (Oud formaat)", "*.bst"});
        f.push_back({"Sjabloon", "*.zpd"});
    };
    const std::pair<std::string, std::string> dsx = {"DSX-bestand (RAW Uitwisselformaat)",
                                                     "*.dsx"};
    const std::pair<std::string, std::string> zsx = {
        "ZSX-bestand (Zelfstandinge Inschrijvingsstaat)", "*.zsx"};
    const std::pair<std::string, std::string> zsu = {
        "ZSU-bestand (Zelfstandinge Inschrijvingsstaat)", "*.zsu"};
    const bool bstk = d.fold_mode == "BSTK";
    if (d.notice) {
        own_kinds();
        if (year2010 && bstk) f.push_back({"NSX-bestand (Nota van Inlichtingen)", "*.nsx"});
    } else if (!bstk) {
        if (!d.isreadonly) own_kinds();
        f.push_back(d.s_deelopdracht ? dsx : zsx);
        if (!year2010) f.push_back(zsu);
    } else {
        if (!d.isreadonly) own_kinds();
        // A RAW document of 2008 that is writable, no `s_inschr` and no `s_deelopdracht` gets its
        // own kinds, ZSX and ZSU; the same document of 2010 gets its own kinds, RSX and ZSX.
        if (d.raw && !d.s_inschr) {
            if (d.s_deelopdracht)
                f.push_back(dsx);
            else if (year2010)
                f.push_back({"RSX-bestand (RAW Uitwisselformaat)", "*.rsx"});
        }
        f.push_back(zsx);
        if (!year2010) f.push_back(zsu);
    }
    // Left out with `iscalc`, which adds its own Excel entry below; otherwise the list would show
    // two.
    if (c.isxlsinbestek && bstk && !c.iscalc) f.push_back({"Excel-sheet", "*.xls"});
    if (c.iscalc) {
        f.push_back({"Excel-sheet", "*.xls"});
        f.push_back({"D84-bestand", "*.D84"});
        // This entry and the other "*.TXT" ones differ only in their label, which
        // document_extension uses to tell them apart.
        f.push_back({"AccountView-bestand", "*.TXT"});
        f.push_back({"Bouwinfosys-bestand", "*.TXT"});
        f.push_back({"CUF-bestand", "*.xml"});
        if (c.isrvld) f.push_back({"Agresso-bestand", "*.TXT"});
        if (c.isqem) f.push_back({"QEM-bestand", "*.CSV"});
        // Entries of our own: the dialog's list has none for these writers, which the
        // save-as reaches by extension only, so without them no user could pick them.
        f.push_back({"CUF-bestand, gegroepeerd", "*.adm"});
        f.push_back({"4PS-bestand", "*.4ps"});
        f.push_back({"CS-Project-bestand", "*.csx"});
        if (d.kpd_gcb) f.push_back({"KPD GwwCalc-begroting (*.gcb)", "*.gcb"});
    }
    if (d.kpd_bab && d.fold_mode == "ADMI")
        f.push_back({"KPD GwwBesteksAdministratie (*.bab)", "*.bab"});
    // The text's list starts with "|" when a read-only document leaves the first kinds out;
    // as pairs there is nothing to remove.
    return f;
}

// All four conditions must hold. The answer has two effects: code 2 then suggests no name for a
// saved document, and run_save refuses the path of the original.
bool previous_version(const commondialog_context& c)
{
    const commondialog_document& d = c.document;
    return d.uitversie7 && d.s_versie < 2010 && d.raw && c.v_isbestek;
}

std::optional<save_code> save_code_of(int actie, std::string_view filename,
                                      const commondialog_context& c)
{
    save_code s;
    switch (actie) {
    case 2:
        s = {"Bestek opslaan als", document_save_filters(c), ".bst", {}, {}};
        // Has to follow the assignment above, which sets the whole structure and would wipe the
        // folder and name filled in here.
        place_from_name(filename, c, s, !previous_version(c));
        return s;
    case 12:
        s = {"Afdruk opslaan als pdf-bestand", {{"PDF-bestand", "*.PDF"}}, ".PDF", {}, {}};
        place_from_name(filename, c, s, true);
        return s;
    case 14:
        s = {"Afdruk opslaan als Excel-bestand", {{"XLS-bestand", "*.XLS"}}, ".XLS", {}, {}};
        place_from_name(filename, c, s, true);
        return s;
    case 16:
        return save_code{"Instellingen exporteren",
                         {{"Instellingen-uitwisselingsbestand", "*.RBF"}},
                         ".RBF",
                         {},
                         "Settings.rbf"};
    case 18:
        // Without a default extension the chosen entry decides between ".xls" and ".xml" when the
        // user types none.
        return save_code{
            "Elementen exporteren",
            {{"Excel-sheet (*.xls)", "*.xls"}, {"Z&P Tarnok Stamgegevens (*.xml)", "*.xml"}},
            {},
            {},
            {}};
    case 26:
        return save_code{
            "SSK-model opslaan als Excel-bestand", {{"XLS-bestand", "*.XLS"}}, ".XLS", {}, {}};
    default:
        return std::nullopt;
    }
}

// The extension rules of code 2 beyond the general one.
std::string document_extension(const std::string& path, const std::string& entry)
{
    const std::string ext = upper(extension_of(path));
    // These two labels win over whatever extension the path has by now.
    if (entry == "Bestek (Oud formaat)") return with_extension(path, ".oud");
    if (entry == "QEM-bestand") return with_extension(path, ".qem");
    // One extension serves several writers, so the label is turned into an extension of its own:
    // "kosten.txt" under "AccountView-bestand" becomes "kosten.vtx". A name typed as "kosten.xls"
    // under that entry stays an Excel file, because the test looks at the extension first.
    if (ext.find("TXT") != std::string::npos) {
        if (entry == "Agresso-bestand") return with_extension(path, ".atx");
        if (entry == "Bouwinfosys-bestand") return with_extension(path, ".btx");
        if (entry == "AccountView-bestand") return with_extension(path, ".vtx");
    }
    if (ext.find("XML") != std::string::npos && entry == "CUF-bestand")
        return with_extension(path, ".cuf");
    return path;
}

// The previous-version rule: the original document must be kept.
bool refused_as_original(const std::string& path, std::string_view filename,
                         const commondialog_context& c)
{
    // Only the ".bst" name of the original itself is refused, compared without case or outer
    // blanks; the same name with another extension passes.
    return previous_version(c) && upper(extension_of(path)) == ".BST" &&
           text::same_nocase(path, filename, text::trimming::both);
}

// Each round starts from the name the dialog returns and works out the final path in a fixed
// order: the extension from the chosen entry, the document rules, the check against the original,
// then the question about replacing. The request lives outside the loop, so that a changed
// suggestion carries over to the next round.
std::string run_save(int actie, std::string_view filename, save_code code, commondialog_context& c)
{
    ui::file_request r;
    r.mode = ui::file_request::kind::save;
    r.title = title_of(actie, code.title, c);
    r.filters = std::move(code.filters);
    r.default_extension = text::lower(code.extension);
    r.folder = code.folder;
    r.name = code.name;
    for (;;) {
        const std::optional<ui::file_choice> choice = ui::current().choose_file(r);
        if (!choice) return {};
        const std::string typed = text::alltrim(choice->path);
        if (typed.empty()) return {};
        std::string path = typed;
        // The dialog counts its entries from 1. A number outside the list leaves the entry empty,
        // and then no extension is added and no label rule applies.
        const bool chosen =
            choice->filter >= 1 && choice->filter <= static_cast<int>(r.filters.size());
        const std::pair<std::string, std::string> entry =
            chosen ? r.filters[choice->filter - 1] : std::pair<std::string, std::string>{};
        const std::string ext = extension_of(path);
        // An XCalc folder's SMT file is a target of every document, listed or not.
        const bool xcalc = actie == 2 && upper(ext) == ".SMT";
        // Under the entry "*.bst", "brug" and "brug.abc" both become "brug.bst", provided no entry
        // lists ".abc". An extension listed under another entry is kept as typed.
        if (ext.empty() || (!xcalc && !in_filter_list(r.filters, "*" + ext))) {
            const std::string replacement = entry_extension(entry.second);
            if (!replacement.empty()) path = with_extension(path, replacement);
        }
        // Comes after the step above, since the document rules look at the extension that was just
        // added.
        if (actie == 2) path = document_extension(path, entry.first);
        if (actie != 2 || !refused_as_original(path, filename, c)) {
            // The final path can differ from the typed name, as with "kosten.vtx" for
            // "kosten.txt", so the question gets both.
            if (may_replace(path, typed, r.title)) return path;
            // "Nee" goes back to the dialog, as the dialog's own question does.
            r.name = typed;
            continue;
        }
        // The answer is not used: the way on is another name or cancelling the dialog.
        xakkoord("Het originele bestek moet behouden worden. Het bestek moet onder een andere "
                 "naam weggeschreven worden.\nVoer een andere bestandsnaam in.",
                 "Bestek opslaan", 64);
        // Cleared so that the next round does not suggest the refused name again; the folder
        // stays.
        r.name.clear();
    }
}

} // namespace

// `filename` matters only to the save side.
std::string commondialog(int actie, std::string_view filename, commondialog_context& context)
{
    if (std::optional<open_code> code = open_code_of(actie, context))
        return run_open(actie, std::move(*code), context);
    if (std::optional<save_code> code = save_code_of(actie, filename, context))
        return run_save(actie, filename, std::move(*code), context);
    return {};
}

} // namespace tarnok
