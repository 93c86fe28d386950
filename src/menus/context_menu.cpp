/*
 * Builds the popup menu of a kelm once and adapts it to the current line at each showing.
 * add_context_menu keeps the environment with the kelm and registers the builder, which makes the
 * items of the table below. Before a showing, refresh_context_menu reads the window into one
 * popup_state, hides the items and lets apply_rule show those that fit, with their caption and
 * enabled state. The item names link the table to the rules, so a name has to be the same in both.
 */
#include "menus/context_menu.h"

#include "menus/edit_menu.h"
#include "platform/text/strings.h"

#include <memory>

namespace tarnok {

namespace {

// One number serves as the key of the stored environment, of the menu part and of the pad, so the
// three have to stay the same.
constexpr int popup_pad = 9;

// The cast does not check the type, so nothing but a context_menu_env may be stored under this
// number. Empty when nothing has been stored.
std::shared_ptr<context_menu_env> env_of(const kelm& k)
{
    return std::static_pointer_cast<context_menu_env>(k.part_state(popup_pad));
}

// Which of the five conditional items the build makes.
enum class presence { always, reed, bol, bestek, bewaren, meetstaat };

struct item_def
{
    // Compared as text in build and apply_rule; an item without a rule there stays hidden.
    const char* name;
    // The caption at the start; several rules replace it at each showing.
    const char* caption;
    const char* icon;
    const char* call; // on the active window through the dispatcher's execute2
    bool group;
    // Rows that leave this out are made in any environment.
    presence present = presence::always;
};

// In the order they are made and shown. An empty call marks the two items whose command
// is not a window call (select, renumber) or is set by the refresh (the reed caption).
const item_def items[] = {
    {"mnuToevoegen", "Aanvullen...", "kelm_toevoegen.bmp", "keypress(146, 2)", false},
    {"mnuToevoegenWerkpakket", "Werkpakket aanvullen...", "kelm_toevoegenwerkpakket.bmp",
     "keypress(23, 2)", false},
    {"mnuToevoegenTarief", "Tarief aanvullen...", "kelm_toevoegentarief.bmp", "keypress(20, 2)",
     false},
    {"mnuReed", "", "reed.bmp", "calc.reed", false, presence::reed},
    {"mnuBOL", "Bouwkosten-online...", "", "calc.bol", false, presence::bol},
    {"mnuToevoegenWijziging", "Wijzigingstekst invoegen...", "",
     "bestek.insertnotawijzigingstekst", false},
    {"mnuVerwijderen", "Verwijderen", "kelm_wissen.bmp", "keypress(147, 2)", false},
    {"mnuToevoegenOpslagelement", "Opslagelement aanvullen...", "", "calc.addopslagelement(.T.)",
     true},
    {"mnuWijzigOpslagelement", "Opslagelement wijzigen...", "", "calc.addopslagelement(.F.)",
     false},
    {"mnuZoekOpslagelementen", "Opslagelementen zoeken", "", "calc.zoekopslagelementen", false},
    {"mnuOpenElement", "Open element", "", "calc.openelement", true},
    {"mnuVerplaatsOmhoog", "Verplaats omhoog", "kelm_omhoog.bmp", "calc.verplaatselement(-1)",
     true},
    {"mnuVerplaatsOmlaag", "Verplaats omlaag", "kelm_omlaag.bmp", "calc.verplaatselement(1)",
     false},
    {"mnuSelecteren", "Selecteren", "", "", true},
    {"mnuKnippen", "Knippen", "kelm_editcut.bmp", "copy('X')", false},
    {"mnuKopieren", "Kopiëren", "kelm_editcopy.bmp", "copy('C')", false},
    {"mnuKopieren2", "Deficode kopiëren", "kelm_editcopy.bmp", "copydeficode", false},
    {"mnuPlakken", "Plakken", "kelm_editpaste.bmp", "paste", false},
    {"mnuDeficodes", "Deficodes van deze post tonen", "", "bestek.adddeficodes(.T.)", true,
     presence::bestek},
    {"mnuDeficodesWeg", "Niet geselecteerde deficodes van deze post verbergen", "",
     "bestek.removedeficodes(.T.)", false, presence::bestek},
    {"mnuHernummeren", "Besteksposten hernummeren...", "", "", true},
    {"mnuKopieKPRegel", "Kopie maken van deze regel", "", "bestek.kopiekpregel", true},
    {"mnuPrijsOvernemen", "Prijs overnemen", "kelm_overnemen.bmp", "keypress(4, 2)", false},
    {"mnuMatchen", "Posten matchen", "kelm_matchen.bmp", "calc.matchen", false},
    {"mnuIndexeren", "Tariefbedragen indexeren...", "", "calc.indexerentarieven", false},
    {"mnuTarievenlijstOpschonen", "Tarievenlijst opschonen...", "", "calc.tarievenlijstopschonen",
     false},
    {"mnuTariefStam", "Tariefprijs overnemen uit stamgegevens...", "", "calc.tariefuitstam",
     false},
    {"mnuFixeren", "Begroting fixeren...", "kelm_fixeren.bmp", "calc.fixeren", false},
    {"mnuPostenBijTarief", "Besteksposten met dit tarief zoeken", "", "calc.postenbijtarief",
     false},
    {"mnuBewaren", "Werkpakket bewaren...", "", "calc.bewaarwerkpakket", false, presence::bewaren},
    {"mnuWeekrapport", "Dag- en/of weekrapport invullen...", "kelm_week.bmp",
     "admi.invullendagweekrapport", false},
    {"mnuVolgende", "Volgende dag- of weekrapport", "kelm_navigatenext.bmp", "admi.setnextday",
     true},
    {"mnuVorige", "Vorige dag- of weekrapport", "kelm_navigateprevious.bmp", "admi.setprevday",
     false},
    {"mnuAfgerond", "Bestekspost voltooid", "voltooid.bmp", "admi.setafgerond", true},
    {"mnuGereed", "Gereed verklaren of opheffen", "kelm_akkoord.bmp", "admi.setgereed", false},
    {"mnuOpmerking", "Opmerking...", "", "admi.opmerking", false},
    {"mnuBestekswijziging", "Bestekswijziging toevoegen...", "", "admi.addbestekswijziging", true},
    {"mnuDeclaratie", "Extra declaratie toevoegen...", "", "admi.addextradeclaratie", false},
    {"mnuKorting", "Korting toevoegen...", "", "admi.addkorting", false},
    {"mnuVerwijderenAdmi", "Verwijderen", "kelm_wissen.bmp", "keypress(147, 2)", false},
    {"mnuFormule", "Formule...", "kelm_formule.bmp", "calc.openformule", true},
    {"mnuFormuleTarief", "Formule...", "kelm_formule.bmp", "calc.openformule", true},
    {"mnuMeetstaat", "Meetstaat", "kelm_meetstaat.bmp", "calc.meetstaat", false,
     presence::meetstaat},
    {"mnuLeden", "Leden opeenvolgend nummeren", "", "bestek.ledenopeenvolgendnummeren", true},
    {"mnuNotitie", "Notitie toevoegen", "kelm_toevoegennotitie.bmp", "bestek.aantekeninginvoegen",
     true},
};

// Read while building, not at a showing: an item left out here is not on the pad, so no later rule
// can bring it back. A changed flag has effect only after a new build.
bool made(presence p, const context_menu_env& env)
{
    switch (p) {
    case presence::always:
        return true;
    case presence::reed:
        return env.reed;
    case presence::bol:
        return env.bol;
    case presence::bestek:
        return env.v_isbestek;
    case presence::bewaren:
        return env.stamgegevenswijzigen;
    case presence::meetstaat:
        return env.meetstaat;
    }
    return false;
}

void build(kelm& k, const context_menu_env& env)
{
    for (const item_def& d : items) {
        if (!made(d.present, env)) continue;
        // The two items with an empty call get their real command just below, before the item is
        // created.
        std::string command = window_command(d.call);
        if (std::string(d.name) == "mnuSelecteren")
            command = "gcStatehandler.execute('myselect')";
        else if (std::string(d.name) == "mnuHernummeren")
            command = "frmhernummeren()";
        k.createmenubar(popup_pad,
                        {.name = d.name,
                         .caption = std::string(d.name) == "mnuReed" ? env.reed_name + "..."
                                                                     : std::string(d.caption),
                         .picture = d.icon,
                         .command = command,
                         .begin_group = d.group});
    }
}

bool one_of(const std::string& s, std::initializer_list<const char*> values)
{
    for (const char* v : values)
        if (s == v) return true;
    return false;
}

// What the rules read, worked out once per showing.
struct popup_state
{
    menu_locals l;
    menu_line line;
    std::string module, part, key, position, column;
    bool ro = false, active = false, fixed = false, admin_active = false, definitive = false;
    bool open = false, editable = false, admin_open = false;
    bool item_row = false, calc_line = false, first_text_line = false;
    bool calc = false, admi = false, bstk_or_calc = false;
    // The values for a window without these callbacks: sorted by tariff, which hides the two move
    // items, and not ready to report, which hides mnuGereed.
    bool tariefsort = true, gereed = false;
};

// The environment and its callbacks may each be missing; the window then counts as active. The
// callbacks run again at each showing, unlike the flags that the build reads.
popup_state state_of(const menu_window& w, const context_menu_env* env)
{
    popup_state s;
    s.l = w.menu_state();
    s.line = w.current_line();
    s.module = s.l.fold_mode;
    s.part = text::alltrim(s.line.bestekdeel.value_or(""));
    s.key = s.line.indicatief.value_or("");
    // The last two characters decide the kind of line, and trailing blanks do not count: a key
    // ending in "CC  " gives "CC".
    s.position = text::right(text::rtrim(s.key), 2);
    s.column = w.current_column_id();
    s.calc = s.module == "CALC";
    s.admi = s.module == "ADMI";
    s.bstk_or_calc = s.calc || s.module == "BSTK";
    s.ro = s.l.isreadonly;
    s.active = !env || !env->active || env->active();
    // A fixed budget matters in the modules CALC and BSTK; elsewhere the same flag blocks nothing.
    s.fixed = !s.l.s_tari_aut && s.bstk_or_calc;
    // The same window flag works in two ways: here it blocks the changes to an opslagelement, and
    // in the next line it opens the ADMI commands.
    s.definitive = s.l.s_admin;
    s.admin_active = s.active && s.admi && s.l.s_admin;
    // Three steps of permission: open needs a writable, active window, editable also a budget that
    // is not fixed, and admin_open the ADMI module with its flag set.
    s.open = !s.ro && s.active;
    s.editable = s.open && !s.fixed;
    s.admin_open = !s.ro && s.admin_active;
    // A key of five characters has no sixth, so its line is not an item row; neither is one with a
    // blank there.
    s.item_row = s.part == "23" && !text::alltrim(text::substr(s.key, 6, 1)).empty();
    s.calc_line = s.position == "CC";
    s.first_text_line = s.position == "00" && s.line.regelnr.value_or(0) == 1;
    s.tariefsort = !env || !env->tariefsort || env->tariefsort();
    s.gereed = env && env->gereedmelden && env->gereedmelden();
    return s;
}

bool key_filled(const popup_state& s)
{
    return !text::alltrim(s.key).empty();
}

bool quantity_column(const popup_state& s)
{
    return one_of(s.column, {"posthoeveelheid", "postinlichting", "postproductie"});
}

// Drops each zero wherever it stands, not just the leading ones: "0500" gives "5".
std::string without_zeros(const std::string& text)
{
    std::string out;
    for (char c : text::alltrim(text))
        if (c != '0') out += c;
    return out;
}

// Shows the item where its rule holds, with its enabled state and caption; the caller has
// hidden it first.
void apply_rule(kelm& k, commandbar::item& i, const popup_state& s, const menu_window& w)
{
    // The branches test the name and return, so one rule applies to an item. A rule that doesn't
    // hold hides the item, while a missing permission leaves it visible but greyed.
    const std::string& n = i.name();
    auto show = [&](bool visible, bool enabled) {
        i.set_visible(visible);
        i.set_enabled(enabled);
    };
    // With levels in use the captions speak of elements instead of tariffs; the commands stay the
    // same.
    const bool levels = s.l.level;
    const bool tariff_part = s.calc && s.part == "80" && key_filled(s);
    // The report items show from fold_romp 3 on, or at any value while the administration is
    // active. `weekly` below is exactly 3.
    const bool admi_reports = s.admi && (s.l.fold_romp >= 3 || s.admin_active);
    const bool weekly = s.l.fold_romp == 3;
    const std::string aard = s.line.aard_regel.value_or("");

    if (n == "mnuToevoegen") return show(!s.admi, s.editable);
    if (n == "mnuToevoegenWerkpakket") return show(s.calc && !levels && s.item_row, s.editable);
    if (n == "mnuToevoegenTarief") {
        i.set_caption(levels ? "Element aanvullen..." : "Tarief aanvullen...");
        return show(s.calc && s.item_row, s.editable);
    }
    if (n == "mnuReed" || n == "mnuBOL") return show(s.calc && s.item_row, s.editable);
    if (n == "mnuToevoegenWijziging")
        return show(s.part == "23" && s.line.indicatief_width == 9, s.open);
    // Outside ADMI this item deletes any line. Inside it the parts "27" and "29" are left to
    // mnuVerwijderenAdmi, so the two delete items never show together.
    if (n == "mnuVerwijderen") {
        if (!s.admi) {
            i.set_caption("Verwijderen");
            return show(true, s.editable);
        }
        const bool variation = text::alltrim(s.line.versie_rb.value_or("")) == "*";
        i.set_caption(variation ? "Bestekswijziging verwijderen..." : "Verwijderen...");
        return show(!one_of(s.part, {"27", "29"}) && (s.l.fold_romp == 6 || variation), s.open);
    }
    if (n == "mnuToevoegenOpslagelement")
        return show(s.calc && s.item_row, s.editable && !s.definitive);
    // Changing needs a calculation line of kind "O", whereas adding works from any item row in
    // CALC.
    if (n == "mnuWijzigOpslagelement")
        return show(s.calc && s.item_row && s.calc_line && aard == "O",
                    s.editable && !s.definitive);
    // Searching changes nothing, so it needs an active window but no write permission.
    if (n == "mnuZoekOpslagelementen") return show(s.calc && s.item_row, s.active);
    if (n == "mnuOpenElement") {
        i.set_caption("Open element...");
        return show(s.calc && s.calc_line, true);
    }
    // Moving makes sense only where the lines are not sorted by tariff, and lines of kind "W" or
    // with a level are left out.
    if (n == "mnuVerplaatsOmhoog" || n == "mnuVerplaatsOmlaag")
        return show(s.calc && s.calc_line && aard != "W" && !s.tariefsort && !s.line.has_level,
                    true);
    if (n == "mnuSelecteren") return show(!s.admi, true);
    if (n == "mnuKnippen") {
        i.set_caption(watkopieren(&w, "Knippen"));
        return show(!s.admi, !s.fixed);
    }
    if (n == "mnuKopieren") {
        i.set_caption(watkopieren(&w, "Kopiëren"));
        return show(!s.admi, true);
    }
    if (n == "mnuKopieren2") {
        i.set_caption("Kopiëren van de tekst van deficode " +
                      without_zeros(s.line.defi_inh.value_or("")));
        // The comparison is by text: "01" to "98" pass, while "CC" sorts after the digits and
        // drops out, as does an empty position.
        return show(!s.admi && s.part == "23" && s.position > "00" && s.position < "99", true);
    }
    if (n == "mnuPlakken") {
        i.set_caption(watplakken(&w, "Plakken"));
        return show(!s.admi, !s.fixed);
    }
    // These two exist only when the build found v_isbestek set; the rule narrows them further to
    // item rows with a code two wide.
    if (n == "mnuDeficodes" || n == "mnuDeficodesWeg")
        return show(!s.admi && s.l.fold_all == 1 && s.line.defi_inh_width == 2 && s.item_row,
                    true);
    // The caption follows the part: "23" and "30" have their own text, and "10", "11" and "21"
    // share the one for paragraphs.
    if (n == "mnuHernummeren") {
        if (s.part == "23")
            i.set_caption(k.tekstbestekspostenhernummeren);
        else if (s.part == "30")
            i.set_caption(k.tekstbepalingenhernummeren);
        else
            i.set_caption(k.tekstparagrafenhernummeren);
        return show(!s.admi && one_of(s.part, {"10", "11", "21", "23", "30"}),
                    !s.l.isreadonly && !s.fixed);
    }
    if (n == "mnuKopieKPRegel") return show(s.module == "KEUR" && s.position == "KP", s.open);
    if (n == "mnuPrijsOvernemen" || n == "mnuMatchen")
        return show(s.calc && s.item_row, s.editable);
    if (n == "mnuIndexeren") {
        i.set_caption(levels ? "Elementprijzen indexeren..." : "Tariefbedragen indexeren...");
        return show(tariff_part, s.editable);
    }
    if (n == "mnuTarievenlijstOpschonen") {
        i.set_caption(levels ? "Elementenlijst opschonen..." : "Tarievenlijst opschonen...");
        return show(tariff_part, s.editable);
    }
    if (n == "mnuTariefStam") return show(tariff_part, s.editable);
    // Uses open instead of editable: a fixed budget makes editable false, and that would grey out
    // the very command that lifts the fixing.
    if (n == "mnuFixeren") {
        i.set_caption(!s.l.s_tari_aut ? "Fixeren opheffen..." : "Begroting fixeren...");
        return show(s.calc, s.open);
    }
    // Works from a filled tariff line in part "80", or from a calculation line in part "23" that
    // is not of kind "W".
    if (n == "mnuPostenBijTarief")
        return show(s.calc && key_filled(s) &&
                        (s.part == "80" || (s.part == "23" && s.calc_line && aard != "W")),
                    true);
    if (n == "mnuBewaren") {
        i.set_caption(levels ? "Element bewaren" : "Werkpakket bewaren");
        return show(s.calc && s.item_row, s.editable);
    }
    if (n == "mnuWeekrapport") return show(s.admi, s.admin_open);
    if (n == "mnuVolgende" || n == "mnuVorige")
        return show(s.admi && (weekly || s.admin_active), s.admin_open);
    // The check mark is set at each showing, so it follows the current line; a line without the
    // value counts as not completed.
    if (n == "mnuAfgerond") {
        i.set_checked(s.line.afgerond.value_or(0) == 1);
        return show(s.admi && weekly, s.admin_open);
    }
    if (n == "mnuGereed")
        return show(s.admi && (weekly || s.admin_active) && s.gereed, s.admin_open);
    if (n == "mnuOpmerking") return show(admi_reports && s.part == "23", s.admin_open);
    if (n == "mnuBestekswijziging" || n == "mnuDeclaratie" || n == "mnuKorting")
        return show(admi_reports, s.admin_open);
    if (n == "mnuVerwijderenAdmi") {
        i.set_caption(s.part == "27" ? "Extra declaratie verwijderen..."
                                     : "Korting verwijderen...");
        return show(s.admi && one_of(s.part, {"27", "29"}) && key_filled(s), s.open);
    }
    // On the first text line the sixth character may be blank but not "0"; on other lines it may
    // be "0" but not blank. The position below "99" keeps out the "CC" lines, which have
    // mnuFormuleTarief, so the two formula items never show together.
    if (n == "mnuFormule") {
        const std::string sixth = text::substr(s.key, 6, 1);
        const bool line_ok = s.first_text_line ? sixth != "0" : !text::alltrim(sixth).empty();
        return show(s.bstk_or_calc && s.position < "99" &&
                        !text::alltrim(s.line.eenheid.value_or("")).empty() && line_ok &&
                        quantity_column(s),
                    s.editable && key_filled(s));
    }
    if (n == "mnuFormuleTarief")
        return show(s.bstk_or_calc && s.calc_line && quantity_column(s),
                    s.editable && key_filled(s));
    // Unlike mnuFormule this does not ask for a quantity column, and it accepts a first text line
    // whatever its sixth character is.
    if (n == "mnuMeetstaat")
        return show(s.bstk_or_calc && s.position < "99" &&
                        !text::alltrim(s.line.eenheid.value_or("")).empty() &&
                        (s.first_text_line || !text::alltrim(text::substr(s.key, 6, 1)).empty()),
                    s.editable && key_filled(s));
    if (n == "mnuLeden")
        return show(s.bstk_or_calc && s.part == "30" && text::substr(s.key, 5, 2) != "00",
                    s.editable && key_filled(s));
    if (n == "mnuNotitie") {
        const bool shown = one_of(s.module, {"BSTK", "CALC", "ADMI"}) &&
                           one_of(s.part, {"05", "10", "11", "21", "23", "30", "32", "39"}) &&
                           key_filled(s);
        if (shown) {
            // Each module has its own kind of note, so a note made in CALC does not make the item
            // offer deletion in BSTK.
            const std::string code = s.calc ? "OC" : s.admi ? "OA" : "OB";
            const bool has = w.has_note(code);
            // Caption and command change together, so the item does what it says for the line it
            // was shown on. Both are set again at each showing, because the previous line may have
            // left the other pair.
            i.set_caption(has ? "Notitie verwijderen" : "Notitie toevoegen");
            i.set_command(
                window_command(has ? "bestek.aantekeningwissen" : "bestek.aantekeninginvoegen"));
        }
        return show(shown, !s.ro);
    }
}

} // namespace

void add_context_menu(kelm& k, context_menu_env env)
{
    // The environment is stored before the part is added, so the builder finds it whenever it
    // runs. The builder captures nothing and takes the environment from the kelm it is given.
    k.set_part_state(popup_pad, std::make_shared<context_menu_env>(std::move(env)));
    k.add_menu_part(popup_pad, [](kelm& k) {
        if (auto env = env_of(k)) build(k, *env);
    });
}

void refresh_context_menu(kelm& k, const menu_window& window)
{
    commandbar::pad* pad = k.omenupad(popup_pad);
    // Without the pad there is nothing to adapt, for instance when the part has not been built.
    if (!pad) return;
    const auto env = env_of(k);
    // Read once before the loop, so that all items are judged by the same line and the callbacks
    // are not called per item.
    const popup_state s = state_of(window, env.get());
    for (const auto& i : pad->items()) {
        // Hiding comes first because apply_rule shows an item only through a matching rule;
        // otherwise one could stay visible from an earlier line.
        i->set_visible(false);
        apply_rule(k, *i, s, window);
    }
}

// The refresh has to come before the popup opens, or the menu would show the state of the previous
// line.
void menu_popup(kelm& k, const menu_window& window)
{
    refresh_context_menu(k, window);
    if (commandbar::pad* pad = k.omenupad(popup_pad)) pad->popup_at_pointer();
}

} // namespace tarnok
