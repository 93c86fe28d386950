/*
 * Fills the print popups from fixed tables of reports, one table per module. Registration stores
 * the environment in the builder under a name and adds two build steps, which find the File menu's
 * popups and create hidden slots in those and in the toolbar's. Each refresh reads the window's
 * state into one record, tests every row's condition against it and writes the passing rows into
 * the slots in table order. A row turns into a command string according to its manner, its report
 * kind and the view code of the popup.
 */
#include "menus/print_menus.h"

#include "platform/text/strings.h"

#include <memory>
#include <vector>

namespace tarnok {

namespace {

const std::string env_key = "print";

// Null until add_print_menus has stored the environment. The cast from a void pointer is
// unchecked, so nothing but a print_menu_env may be stored under this key.
std::shared_ptr<print_menu_env> env_of(const kelm& k)
{
    return std::static_pointer_cast<print_menu_env>(k.part_state(env_key));
}

enum class manner { direct, window };

// One report as the tables list it. `administering_only` greys the item out when no administration
// is active, whereas the row's condition decides whether it appears at all.
struct print_item
{
    const char* caption;
    manner how;
    const char* kind; // empty: the bestek
    bool group;
    bool administering_only;
};

// The state an item's condition reads.
struct print_state
{
    menu_locals l;
    bool is_bestek = false, old_forms = false;
    bool iskeet = false, issap = false, isvorda = false;
};

using condition = bool (*)(const print_state&);

// A table entry: the item, and the test that must hold for it to take a slot.
struct print_row
{
    print_item item;
    condition shown;
};

bool always(const print_state&)
{
    return true;
}
bool not_nota(const print_state& s)
{
    return !s.l.s_nota;
}
bool nota(const print_state& s)
{
    return s.l.s_nota;
}
bool plan(const print_state& s)
{
    return !s.l.s_nota && s.l.isvgplan;
}
// Despite its name, this requires that the document is not a nota, besides the older forms.
bool nota_forms(const print_state& s)
{
    return !s.l.s_nota && s.old_forms;
}
bool forms(const print_state& s)
{
    return s.old_forms;
}
bool is_bestek(const print_state& s)
{
    return s.is_bestek;
}
bool sap(const print_state& s)
{
    return s.issap;
}
bool vorda(const print_state& s)
{
    return s.isvorda;
}
bool no_keet(const print_state& s)
{
    return !s.iskeet;
}
bool risk(const print_state& s)
{
    return !s.iskeet && s.l.admi_isrisico;
}
// Together with risk_plain this splits `risk` in two: at most one of them holds, so one of the two
// settlement reports is offered, never both.
bool risk_frame(const print_state& s)
{
    return risk(s) && s.l.admi_isrisicoraam;
}
bool risk_plain(const print_state& s)
{
    return risk(s) && !s.l.admi_isrisicoraam;
}
// A project code of blanks alone counts as none.
bool hours(const print_state& s)
{
    return !text::alltrim(s.l.ukrs_project).empty();
}

constexpr manner D = manner::direct, W = manner::window;

// The tables are static because callers get a reference, also to the empty one that an unknown
// module receives. Row order is menu order, and a row added here needs a free slot in the popup.
const std::vector<print_row>& items_of(const std::string& module)
{
    // With `s_nota` set, just the first row passes; all the others require it to be off.
    static const std::vector<print_row> bstk = {
        {{"Nota van inlichtingen...", D, "", false, false}, nota},
        {{"Bestek...", D, "", false, false}, not_nota},
        {{"Inschrijvingsstaat...", D, "Inschrijfstaat", false, false}, not_nota},
        {{"Veiligheids- en gezondheidsplan...", D, "vgplan", true, false}, plan},
        {{"Bouwstoffen...", D, "bouwstoffen", true, false}, not_nota},
        {{"Foutrapport...", D, "Foutrapport", false, false}, not_nota},
        {{"Registratieformulieren...", D, "registratieformulieren", true, false}, nota_forms},
    };
    static const std::vector<print_row> calc = {
        {{"Inschrijvingsstaat...", D, "Inschrijfstaat", false, false}, always},
        {{"Afdruk zelf samenstellen...", D, "Calculatie", false, false}, always},
        {{"Bestek...", D, "", false, false}, is_bestek},
        {{"Calculatie per bedrijfsonderdeel...", D, "CalculatieVorad", true, false}, sap},
        {{"Kostenoverzicht...", D, "KostenoverzichtVorad", false, false}, sap},
        {{"Tarieven in bestek...", D, "Tarieven", true, false}, always},
        {{"Samenvatting...", D, "samenvatting", false, false}, always},
        {{"Tarievensamenvatting...", D, "tarievensamenvatting", false, false}, always},
        {{"Dekkingsoverzicht...", D, "dekking", false, false}, always},
        {{"Begroting naar SAP...", D, "vorda", false, false}, vorda},
        {{"Bouwstoffen...", D, "Bouwstoffen", false, false}, is_bestek},
        {{"Budgetten...", D, "budget", false, false}, always},
        {{"Controle op correctheid calculatie...", D, "controlecalc", true, false}, always},
        {{"Registratieformulieren...", D, "registratieformulieren", true, false}, forms},
    };
    // There are 21 rows for 20 slots. They fit because the two risk settlement rows exclude each
    // other, so at most 20 show. One more row that can appear with the rest would push the last
    // one out.
    static const std::vector<print_row> admi = {
        {{"Inschrijfprijzen...", D, "Inschrijfprijzen", false, false}, always},
        {{"Verschilanalyse inschrijfprijzen...", D, "verschilanalyse", false, false}, always},
        {{"Invullijst...", W, "invullijst", false, false}, always},
        {{"Dagrapport...", W, "dagrapport", true, true}, always},
        {{"Weekrapport...", W, "weekrapport", false, true}, always},
        {{"Termijnstaat...", W, "termijnstaat2", false, true}, no_keet},
        {{"Staat van afrekening...", W, "afrekenstaat", false, true}, no_keet},
        {{"Eindafrekening...", W, "eindafrekening", false, true}, no_keet},
        {{"Extra declaraties...", W, "extradeclaraties", false, true}, no_keet},
        {{"Overzicht termijnen...", W, "ovtermijnen", true, true}, no_keet},
        {{"Postenboek...", W, "postenboek", false, true}, always},
        {{"Tarievensamenvatting...", W, "tarievensamenvatting", false, true}, no_keet},
        {{"Basisgegevens risicoregeling...", D, "risicobasis", true, true}, risk},
        {{"Verrekening risicoregeling raambestek...", W, "risicoverrekenraambestek", false, true},
         risk_frame},
        {{"Verrekening risicoregeling...", W, "risicoverreken", false, true}, risk_plain},
        {{"Kostenverdeling...", W, "kostenverdeling", false, false}, always},
        {{"Budgetten...", W, "admibudget", false, false}, always},
        {{"Nacalculatie...", W, "nacalculatie", true, true}, hours},
        {{"Nacalculatie 2...", W, "nacalculatie2", false, true}, hours},
        {{"Bestek...", D, "", true, false}, is_bestek},
        {{"Registratieformulieren...", D, "registratieformulieren", true, false}, forms},
    };
    static const std::vector<print_row> vgpl = {
        {{"Veiligheids- en gezondheidsplan...", D, "vgplan", false, false}, always}};
    static const std::vector<print_row> keur = {
        {{"Kwaliteits- en keuringsplan...", D, "Keuringsplan", false, false}, always},
        {{"Kwaliteits- en keuringsplan binnen het bestek...", D, "KeuringsplanBestek", false,
          false},
         always}};
    static const std::vector<print_row> none;
    if (module == "BSTK") return bstk;
    if (module == "CALC") return calc;
    if (module == "ADMI") return admi;
    if (module == "VGPL") return vgpl;
    if (module == "KEUR") return keur;
    return none;
}

// Null for a view outside 1-4 and for a popup that was not built, such as the toolbar's view 4.
// Callers skip those. Index 0 of the arrays stays unused.
commandbar::item* popup_of(const kelm& k, int view, bool button)
{
    if (view < 1 || view > 4) return nullptr;
    return button ? k.obuttonafdrukken[std::size_t(view)] : k.omenuafdrukken[std::size_t(view)];
}

// The argument order differs by manner: the window's operation takes kind before view, the dialog
// view before kind. In preview, "postenboek" gives the call printbestek('postenboek', 'preview'),
// and "Tarieven" gives frmafdrukraw('preview', 'Tarieven'). With an empty kind the dialog gets the
// view alone.
std::string command_of(const print_item& item, const std::string& view)
{
    if (item.how == manner::window)
        return window_command("printbestek(" + command_literal(item.kind) + ", " +
                              command_literal(view) + ")");
    if (!*item.kind) return "frmafdrukraw(" + command_literal(view) + ")";
    return "frmafdrukraw(" + command_literal(view) + ", " + command_literal(item.kind) + ")";
}

// Slot names repeat in every popup, so the refresh reaches slots by position within their popup,
// not by name. Popups must be in the builder's arrays before this runs, since missing ones are
// passed over.
void make_slots(kelm& k, bool button)
{
    for (int view = 1; view <= 4; ++view)
        if (commandbar::item* popup = popup_of(k, view, button))
            for (int n = 1; n <= print_slots; ++n)
                k.createmenubar(*popup, {.name = "mnuAfdr" + std::to_string(n), .visible = false});
}

commandbar::item* file_item(const kelm& k, const char* name)
{
    const commandbar::pad* file = k.omenupad(1);
    return file ? file->find(name) : nullptr;
}

} // namespace

std::string print_view_code(int view)
{
    static const char* const codes[] = {"", "print", "preview", "pdf", "pdfsend"};
    return view >= 1 && view <= 4 ? codes[view] : "";
}

void add_print_menus(kelm& k, print_menu_env env)
{
    k.set_part_state(env_key, std::make_shared<print_menu_env>(std::move(env)));
    // Must run after the File pad has its items, because the popups are looked up there by name.
    // An item that is not found leaves a null entry, and that view then gets no slots.
    k.add_bar_part(kelm::bar_step::print_menus, [](kelm& k) {
        k.omenuafdrukken[1] = file_item(k, "mnuAfdrukken");
        k.omenuafdrukken[2] = file_item(k, "mnuAfdrukvoorbeeld");
        commandbar::item* send = file_item(k, "mnuVerzenden");
        k.omenuafdrukken[4] = send ? send->find("mnuZendPDF") : nullptr;
        make_slots(k, false);
    });
    // A separate, later step: the toolbar's drop-downs have to exist before slots can be added to
    // them.
    k.add_bar_part(kelm::bar_step::print_buttons, [](kelm& k) { make_slots(k, true); });
}

// The popup should hold nothing but print slots, as every item in it is hidden and reused. Without
// a popup or a stored environment it returns before reading the window.
void menu_afdrukken(kelm& k, const menu_window& window, int view, bool button)
{
    commandbar::item* popup = popup_of(k, view, button);
    const auto env = env_of(k);
    if (!popup || !env) return;
    print_state s;
    s.l = window.menu_state();
    const menu_line line = window.current_line();
    // The width of this field tells a bestek (2) from a stand-alone estimate (3); 0, for a table
    // lacking it, counts as no bestek.
    s.is_bestek = line.defi_inh_width == 2;
    s.old_forms = s.l.isregistratie && !s.l.isregistratie2;
    s.iskeet = env->iskeet;
    s.issap = env->issap;
    s.isvorda = env->isvorda;
    // The window whose menus these are answers for itself as well: at its first
    // activation the program may not yet know it as the active form.
    const bool administering = (env->administering && env->administering()) ||
                               (s.l.fold_mode == "ADMI" && s.l.s_admin);
    const auto& entries = popup->items();
    // Clears what the last refresh left, so a change from ADMI to VGPL does not leave old reports
    // below the single new one.
    for (const auto& slot : entries) {
        slot->set_visible(false);
        slot->set_begin_group(false);
    }
    std::size_t n = 0;
    const std::string code = print_view_code(view);
    for (const print_row& row : items_of(s.l.fold_mode)) {
        // Skipped rows use no slot, so the visible items stay contiguous. The capacity test comes
        // after this one, so only rows that would show can end the loop.
        if (!row.shown(s)) continue;
        if (n == entries.size()) break;
        commandbar::item& slot = *entries[n++];
        slot.set_caption(k.vertaal(row.item.caption));
        slot.set_command(command_of(row.item, code));
        slot.set_begin_group(row.item.group);
        // Set for every filled slot, because the same slot may have held a disabled report before.
        // Without an active administration, "Dagrapport..." stays visible but greyed.
        slot.set_enabled(!row.item.administering_only || administering);
        slot.set_visible(true);
    }
}

// Each existing popup reads the window's state anew, so the cost of menu_state and current_line is
// paid once per popup.
void menu_afdrukken_all(kelm& k, const menu_window& window)
{
    for (bool button : {false, true})
        for (int view = 1; view <= 4; ++view)
            menu_afdrukken(k, window, view, button);
}

} // namespace tarnok
