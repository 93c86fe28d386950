/*
 * Fills two pads of the menu bar, master data on pad 5 and program settings, maintenance and
 * imports on pad 10, with items that carry their action as a command string. The two registering
 * functions move the caller's env into shared storage and hand the builder callbacks, so no item
 * exists until the builder runs them. The master-data pad has a build step only. The Extra pad
 * also has a refresh, which enters the same function with init false and changes existing items,
 * found by the names the build gave them.
 */
#include "menus/extra_menus.h"

#include "platform/files/lookup.h"
#include "platform/text/strings.h"

#include <filesystem>

namespace tarnok {

namespace {

constexpr int stamgegevens_pad = 5;
constexpr int extra_pad = 10;

// Builds the command text that opens a form. An empty argument counts as no argument, so the comma
// is left out and the form gets its name alone; an empty string therefore can't be passed on as a
// second parameter.
std::string open_form(const std::string& form, const std::string& argument = {})
{
    std::string c = "oapp.doform(" + command_literal(form);
    if (!argument.empty()) c += ", " + command_literal(argument);
    return c + ")";
}

// An empty folder answers false before any path is made. Without that test the joined path would
// be just the file name, and the lookup would run against the current working directory.
bool in_folder(const std::string& folder, const char* file)
{
    return !folder.empty() && files::exists_nocase(std::filesystem::path(folder) / file);
}

} // namespace

void add_stamgegevens_menu(kelm& k, stamgegevens_menu_env env)
{
    // The env is stored under the pad number and fetched again by the callback. The static cast
    // there checks nothing, so the state under this key must stay a stamgegevens_menu_env.
    k.set_part_state(stamgegevens_pad, std::make_shared<stamgegevens_menu_env>(std::move(env)));
    k.add_menu_part(stamgegevens_pad, [](kelm& k) {
        if (auto e =
                std::static_pointer_cast<stamgegevens_menu_env>(k.part_state(stamgegevens_pad)))
            menu_stamgegevens(k, *e);
    });
}

void add_extra_menu(kelm& k, extra_menu_env env)
{
    // One shared env serves the build and the refresh. Both callbacks hold a shared pointer to it,
    // so it lives as long as either of them does, whatever happens to the caller's own copy.
    auto state = std::make_shared<extra_menu_env>(std::move(env));
    k.set_part_state(extra_pad, state);
    k.add_menu_part(extra_pad, [state](kelm& k) { menu_extra(k, true, *state); });
    // The flag the builder passes is ignored: the refresh asks document_active itself, because the
    // state it shows depends on the active form and not just on the pads being shown.
    k.add_refresh([state](kelm& k, bool) { menu_extra(k, false, *state); });
}

// Items appear in the order of the calls, so moving a call moves the item. The conditions choose
// between items or leave them out; nothing here hides an item for later use.
void menu_stamgegevens(kelm& k, const stamgegevens_menu_env& env)
{
    auto add = [&](menubar_args a) { return k.createmenubar(stamgegevens_pad, std::move(a)); };
    add({.name = "mnuElementen", .caption = "Elementen", .command = open_form("frmelementen2")});
    add({.name = "mnuCalcsets", .caption = "Calculatie-sets", .command = open_form("frmcalcset")});
    add({.name = "mnuNivos", .caption = "Niveaus", .command = open_form("frmnivo")});
    add({.name = "mnuPrijsIndexen",
         .caption = "Prijsindexen",
         .command = open_form("frmprijsindex")});
    add({.name = "mnuWerksoorten",
         .caption = "Werksoorten",
         .command = open_form("frmwerksoort")});
    add({.name = "mnuTariefsoorten",
         .caption = "Tariefsoorten",
         .command = open_form("frmtariefsoort")});
    // Kept as a value because it has two possible places: here among the price items when
    // levprijzen is set, or in the post-calculation group when it isn't and reken.dbf exists. The
    // two tests exclude each other, so the name is never made twice.
    const menubar_args suppliers{.name = "mnuLeveranciers",
                                 .caption = "Leveranciers",
                                 .command = open_form("frmleverancier")};
    if (env.levprijzen) add(suppliers);
    add({.name = "mnuRR",
         .caption = "Indexcijfers risicoregeling",
         .command = open_form("frmstanpl"),
         .begin_group = true});
    // With the table present, mnuVG is a parent without a command and the choice lies in two
    // children, .f. for the own data and .t. for the Aboma data. Without it, or with an empty data
    // folder, the same name is a plain item that runs the .f. command directly.
    if (in_folder(env.data_folder, "vgaboma31.dbf")) {
        if (commandbar::item* vg = add({.name = "mnuVG",
                                        .caption = "Veiligheids- en gezondheidsplan",
                                        .begin_group = true})) {
            k.createmenubar(*vg, {.name = "mnuVGEigen",
                                  .caption = "Eigen stamgegevens",
                                  .command = "oapp.startstamvgplan(.f.)"});
            k.createmenubar(*vg, {.name = "mnuVGAboma",
                                  .caption = "Aboma-stamgegevens",
                                  .command = "oapp.startstamvgplan(.t.)"});
        }
    } else {
        add({.name = "mnuVG",
             .caption = "Veiligheids- en gezondheidsplan",
             .command = "oapp.startstamvgplan(.f.)",
             .begin_group = true});
    }
    add({.name = "mnuKD",
         .caption = "Kwaliteits- en keuringsplan directievoerder",
         .command = open_form("frmkeuringsplandirectie")});
    add({.name = "mnuKO",
         .caption = "Kwaliteits- en keuringsplan opzichter",
         .command = open_form("frmkeuringsplanopzichter")});

    // The post-calculation group: the first item made begins it.
    bool first = true;
    // Sets the separator on whichever item comes first, since any of the four may be absent. If
    // project.dbf is missing but medew.dbf and machine.dbf exist, mnuMedewerkers gets begin_group
    // true and mnuMachines gets false.
    auto group_item = [&](menubar_args a) {
        a.begin_group = first;
        first = false;
        add(std::move(a));
    };
    if (in_folder(env.data_folder, "project.dbf"))
        group_item(
            {.name = "mnuProjecten", .caption = "Projecten", .command = open_form("frmproject")});
    if (in_folder(env.data_folder, "medew.dbf"))
        group_item({.name = "mnuMedewerkers",
                    .caption = "Medewerkers",
                    .command = open_form("frmmedewerker")});
    if (in_folder(env.data_folder, "machine.dbf"))
        group_item(
            {.name = "mnuMachines", .caption = "Machines", .command = open_form("frmmachine")});
    if (!env.levprijzen && in_folder(env.data_folder, "reken.dbf")) group_item(suppliers);

    if (env.isbeheerder && env.isregistratie) {
        // The path is resolved now and becomes part of the command text, so the item keeps opening
        // this path even if the folder's contents change later.
        const auto forms = std::filesystem::path(env.data_folder) / "registratieformulieren.dbf";
        add({.name = "mnuReg",
             .caption = "Basis registratieformulieren",
             .command = open_form("bestek1", files::resolve_nocase(forms).string()),
             .begin_group = true});
    }
    if (env.issap)
        add({.name = "mnuBO",
             .caption = "Bedrijfsonderdelen",
             .command = open_form("frmbedrijfsonderdelen"),
             .begin_group = true});
    add({.name = "mnuKostenplaatsen",
         .caption = "Kostenplaatsen",
         .command = open_form("frmkostenplaatsen"),
         .begin_group = true});
    add({.name = "mnuKostensoorten",
         .caption = "Kostensoorten",
         .command = open_form("frmkostensoorten")});
}

void menu_extra(kelm& k, bool init, const extra_menu_env& env)
{
    // The refresh path must return before the adds below, or every refresh would make the items
    // again.
    if (!init) {
        commandbar::pad* pad = k.omenupad(extra_pad);
        if (!pad) return;
        // Calling an empty std::function throws, so an env without the callback counts as having
        // no active document.
        const bool document = env.document_active && env.document_active();
        // Maintenance and import are blocked while a document is active, whereas the item that
        // adapts the document's calculation set is shown only then. An item that isn't found is
        // skipped.
        for (const char* name : {"mnuImporteren", "mnuSysteem"})
            if (commandbar::item* i = pad->find(name)) i->set_enabled(!document);
        if (commandbar::item* i = pad->find("mnuCsVeranderen")) i->set_visible(document);
        return;
    }
    auto add = [&](menubar_args a) { return k.createmenubar(extra_pad, std::move(a)); };
    add({.name = "mnuProgramma",
         .caption = "Eigenschappen van het programma",
         .picture = "icons\\kelm_opties.bmp",
         .command = open_form("frmdefault"),
         .begin_group = true});
    add({.name = "mnuInstellingenExp",
         .caption = "Instellingen exporteren...",
         .command = "exp_settings()"});
    add({.name = "mnuInstellingenImp",
         .caption = "Instellingen importeren...",
         .command = "imp_settings()"});
    // The children need the parent item, so they are made only when add returned one; the import
    // submenu follows the same pattern.
    if (commandbar::item* system =
            add({.name = "mnuSysteem", .caption = "Onderhoud", .begin_group = true})) {
        k.createmenubar(*system, {.name = "mnuReorg",
                                  .caption = "Stamgegevens reorganiseren",
                                  .command = "index('all', .t.)",
                                  .begin_group = true});
        k.createmenubar(*system, {.name = "mnuWpControleren",
                                  .caption = "Werkpakketten controleren/repareren...",
                                  .command = "oapp.data.repareren()",
                                  .begin_group = true});
        k.createmenubar(*system, {.name = "mnuCsKopieren",
                                  .caption = "Calculatieset in stamgegevens kopiëren...",
                                  .command = open_form("frmkopiecalcset")});
    }
    if (commandbar::item* imports = add({.name = "mnuImporteren",
                                         .caption = "Importeren",
                                         .picture = "icons\\kelm_import.bmp"})) {
        auto entry = [&](menubar_args a) { k.createmenubar(*imports, std::move(a)); };
        // One form handles several sources and is told which by its second argument. These strings
        // are keys for that form, not captions, so they can't be reworded or translated here
        // alone.
        auto chooser = [](const char* kind) { return open_form("frmimporteermisset", kind); };
        entry({.name = "mnuImpZPCalculatie",
               .caption = "Z&&P Tarnok Stamgegevens...",
               .command = "imp_zpcalculatie()",
               .begin_group = true});
        entry({.name = "mnuImpLorvik",
               .caption = "van Lorvik-tarieven...",
               .command = chooser("LorvikTarieven")});
        entry({.name = "mnuImpXCalcTar",
               .caption = "XCalc-tarieven...",
               .command = chooser("XCalc")});
        entry({.name = "mnuImpXCalcWp",
               .caption = "XCalc-werkpakketten...",
               .command = chooser("XCalc wp")});
        entry({.name = "mnuImpHesper",
               .caption = "Hesper-tarieven...",
               .command = chooser("Hesper")});
        entry({.name = "mnuImpNRE", .caption = "NRE-tarieven...", .command = chooser("NRE")});
        entry(
            {.name = "mnuImpWavin", .caption = "Wavin-tarieven...", .command = chooser("Wavin")});
        if (env.isrvld) {
            entry({.name = "mnuImpRvldTar",
                   .caption = "Waterbedrijf Hessendam-tarieven...",
                   .command = chooser("RVLDTarieven")});
            entry({.name = "mnuImpRvldWp",
                   .caption = "Waterbedrijf Hessendam-werkpakketten...",
                   .command = chooser("RVLDWerkpakketten")});
        }
        entry({.name = "mnuImpElsevierWeb",
               .caption = "Elsevier Bouwkosten Online...",
               .command = chooser("ElsevierI")});
        entry({.name = "mnuImpArchidat",
               .caption = "Archidat Bouwkosten...",
               .command = chooser("Archidat")});
        // Needs issap in both cases, then either an administrator or a start argument longer than
        // two: length 3 passes, length 2 doesn't.
        if (env.issap && (env.isbeheerder || text::len(env.progparameter) > 2))
            entry({.name = "mnuImpKramel",
                   .caption = "Tavrik-SAP-artikelenbestand...",
                   .command = "imp_kramel()"});
        entry({.name = "mnuImpIBIS",
               .caption = "IBIS-werkpakketten...",
               .command = chooser("Ibis")});
        // This item and the next both begin a group, so the risk index item keeps its separator
        // when debug is off.
        if (env.debug)
            entry({.name = "mnuImpRaw2010",
                   .caption = "RAW-catalogus 2010...",
                   .command = "imp_raw2010()",
                   .begin_group = true});
        entry({.name = "mnuImpIndexRisico",
               .caption = "Risicoregeling-indexcijfers...",
               .command = "impindexrisico()",
               .begin_group = true});
    }
    // Made unconditionally, because the refresh can only show or hide an item that already exists.
    add({.name = "mnuCsVeranderen",
         .caption = "Calculatieset van tarieven aanpassen...",
         .command = open_form("frmaanpassencalcset"),
         .begin_group = true});
}

} // namespace tarnok
