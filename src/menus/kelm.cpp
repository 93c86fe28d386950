/*
 * Builds the main window's menus, toolbars and status bar, and later shows, hides and enables
 * them. Parts, their state and refreshes are registered first; initmenu then creates the pads,
 * runs the parts of each one directly after it, then the toolbar parts, and near its end runs the
 * refreshes through menusvisible. Items made here pass through definition_of, which turns
 * menubar_args into a commandbar definition. Pads are reached by number through omenupad, which
 * gives null for a pad the switches left out. Actions are command texts, quoted by
 * command_literal.
 */
#include "menus/kelm.h"

#include "menus/statusbar.h"
#include "platform/text/strings.h"

#include <QColor>
#include <QFileInfo>
#include <QMainWindow>
#include <QPalette>

#include <algorithm>
#include <cctype>

namespace tarnok {

kelm* goKelm = nullptr;

namespace {

bool starts_with(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// Captions that are data (file names, chapter titles) are shown as given.
bool data_caption(std::string_view name)
{
    return starts_with(name, "mnuRecent") || starts_with(name, "mnu30Hoofdstuk");
}

// Null means there is no fixed text; definition_of then takes the caption as the tooltip.
const char* fixed_tooltip(std::string_view name)
{
    if (name == "mnuB") return "Module DOR-Ediriv";
    if (name == "mnuC") return "Module Calculatie";
    if (name == "mnuA") return "Module ZID-Udozazevodeva";
    if (name == "mnuV") return "Module Veiligheids- en gezondheidsplan";
    if (name == "mnuK") return "Module Kwaliteits- en keuringsplan";
    return nullptr;
}

// The first theme colour of each theme, for the main window's background.
QColor first_theme_colour(const bar_theme& t)
{
    static const QColor schemes[] = {"#bfdbff", "#535353", "#c4cbd6", "#d0d4dd",
                                     "#cfdded", "#e9edf1", "#6d6d6d", "#dce6f4"};
    static const QColor themes[] = {"#d4d0c8", "#d4d0c8", "#c3daf9",
                                    "#ece9d8", "#ece9d8", "#e9ecee"};
    // Numbers outside the tables are clamped to the nearest end: scheme 9 takes the eighth colour,
    // theme 9 the sixth.
    const int n = std::max(0, t.number);
    return t.colour_scheme ? schemes[std::min(n, 7)] : themes[std::min(n, 5)];
}

struct shortcut_key
{
    int code;
    const char* text;
};

// The codes are positions in the alphabet, O being 15, except for Ctrl+H, which is listed under
// 127.
const shortcut_key ctrl_keys[] = {
    {15, "Ctrl+O"}, {14, "Ctrl+N"}, {19, "Ctrl+S"}, {25, "Ctrl+Y"},  {1, "Ctrl+A"}, {24, "Ctrl+X"},
    {3, "Ctrl+C"},  {22, "Ctrl+V"}, {6, "Ctrl+F"},  {127, "Ctrl+H"}, {7, "Ctrl+G"}, {11, "Ctrl+K"},
};

const shortcut_key other_keys[] = {{-3, "F4"}, {-6, "F7"}, {-7, "F8"}, {-8, "F9"}};

std::string shortcut_text(int keycode, int shift)
{
    // Shift 2 selects the Ctrl table, any other value the function keys: (15, 2) gives Ctrl+O and
    // (-6, 0) gives F7. An unlisted key gives empty text, which runshortcut rejects.
    const auto& table = shift == 2 ? std::begin(ctrl_keys) : std::begin(other_keys);
    const auto& end = shift == 2 ? std::end(ctrl_keys) : std::end(other_keys);
    for (auto k = table; k != end; ++k)
        if (k->code == keycode) return k->text;
    return {};
}

} // namespace

std::string command_literal(const std::string& text)
{
    // Single quotes come first, and double quotes serve a text that holds a single one. Nothing is
    // escaped, hence the joining below when both occur.
    if (text.find('\'') == std::string::npos) return "'" + text + "'";
    if (text.find('"') == std::string::npos) return "\"" + text + "\"";
    // Both quotes: pieces joined by "+", each quoted by the quote it does not hold.
    std::string out, piece;
    // Starting with a quote that differs from the first character avoids an empty first piece. The
    // text a'b"c becomes 'a' + "'b" + '"c': each time the current quote turns up, the piece is
    // closed and the other quote takes over.
    char quote = text.front() == '\'' ? '"' : '\'';
    auto close = [&] {
        out += (out.empty() ? "" : " + ") + (quote + piece + quote);
        piece.clear();
    };
    for (char c : text) {
        if (c == quote) {
            close();
            quote = quote == '\'' ? '"' : '\'';
        }
        piece += c;
    }
    close();
    return out;
}

std::string window_command(const std::string& call)
{
    // The call is quoted as a whole, so literals inside it end up nested:
    // bestek.insertparagraaf('05') gives gcStatehandler.execute2("bestek.insertparagraaf('05')").
    return "gcStatehandler.execute2(" + command_literal(call) + ")";
}

bool is_menu_control(std::string_view name)
{
    return starts_with(name, "mnu");
}

long kelm::scheme_colour(int number) const
{
    const QColor bar = first_theme_colour(theme);
    QColor c;
    switch (number) {
    case 4:
    case 114:
        // In Qt a factor of 150 divides the brightness by 1.5.
        c = bar.darker(150);
        break;
    case 6:
        c = QColor(0x99, 0xc9, 0xef);
        break;
    case 219:
        c = QColor(255, 255, 224);
        break;
    default:
        c = bar;
    }
    // Red sits in the lowest byte and blue in the third, the reverse of the usual hex notation:
    // number 219 is 255, 255, 224 and gives 0xE0FFFF, or 14745599.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

bar_theme theme_of(int visualtheme)
{
    // Values from 7 up are colour schemes and 1 to 6 are themes, both counted from zero
    // afterwards: 9 gives scheme 2, 3 gives theme 2. Zero and negative values fall through to
    // scheme 7.
    if (visualtheme >= 7) return {true, visualtheme - 7};
    if (visualtheme >= 1) return {false, visualtheme - 1};
    // "By the Windows version": this system counts as a newer one.
    return {true, 7};
}

void kelm::add_menu_part(int pad, menu_part part)
{
    // Parts of a pad run in the order of registration, and only when that pad is built, so they
    // must be registered before initmenu gets there.
    parts_[pad].push_back(std::move(part));
}

void kelm::add_refresh(std::function<void(kelm&, bool visible)> refresh)
{
    refreshes_.push_back(std::move(refresh));
}

void kelm::set_part_state(int pad, std::shared_ptr<void> state)
{
    // There is one state per pad: a second call replaces the first. The type is erased, so the
    // reader must cast back to exactly the type that was stored.
    part_states_[pad] = std::move(state);
}

std::shared_ptr<void> kelm::part_state(int pad) const
{
    const auto found = part_states_.find(pad);
    return found == part_states_.end() ? nullptr : found->second;
}

void kelm::set_part_state(const std::string& key, std::shared_ptr<void> state)
{
    // This map is separate from the one by pad number, so text keys and numbers cannot collide.
    named_states_[key] = std::move(state);
}

std::shared_ptr<void> kelm::part_state(const std::string& key) const
{
    const auto found = named_states_.find(key);
    return found == named_states_.end() ? nullptr : found->second;
}

void kelm::add_bar_part(bar_step step, menu_part part)
{
    bar_parts_[step].push_back(std::move(part));
}

void kelm::run_bar_parts(bar_step step)
{
    const auto found = bar_parts_.find(step);
    if (found == bar_parts_.end()) return;
    for (const auto& part : found->second)
        if (part) part(*this);
}

kelm::kelm(QMainWindow& window, kelm_env env) : window_(window), env_(std::move(env))
{
    // env_ must be in place by now: the manager gets its run callback, and vertaal reads the
    // translator from it.
    bars_ = std::make_unique<commandbar::manager>(window_, env_.run);
    bars_->menubar()->setObjectName("MainMenu");
    auto toolbar = [&](const char* name, const char* caption) {
        return &bars_->add_toolbar(name, vertaal(caption));
    };
    otoolbarstandard = toolbar("ToolbarStandard", "Standaard");
    otoolbarcalculatie = toolbar("ToolbarCalculatie", "Calculatie");
    otoolbaradministratie = toolbar("ToolbarAdministratie", "Administratie");
    otoolbarfont = toolbar("ToolbarFont", "Beeld");
    otoolbaropmaak = toolbar("ToolbarOpmaak", "Opmaak");
    otoolbarvisi = toolbar("ToolbarVisi", "Visi");
    for (auto& t : bars_->toolbars())
        t->set_visible(false);

    // These texts are translated once and kept, so the translator must already work when the
    // builder is made.
    tekstongedaan = vertaal("Ongedaan maken");
    tekstopnieuw = vertaal("Opnieuw");
    tekstparagrafenhernummeren = vertaal("Paragrafen hernummeren...");
    tekstbestekspostenhernummeren = vertaal("Besteksposten hernummeren...");
    tekstbepalingenhernummeren = vertaal("Bepalingen hernummeren...");
    tekstelementaanvullen = vertaal("Element aanvullen...");
    teksttariefaanvullen = vertaal("Tarief aanvullen...");
    tekstfixeren = vertaal("Begroting fixeren...");
    tekstfixerenopheffen = vertaal("Fixeren opheffen...");
    tekstelementenindezxeren = vertaal("Elementprijzen indexeren...");
    teksttarievenindexeren = vertaal("Tariefbedragen indexeren...");
    tekstprijzenvolgenselementen = vertaal("Inschrijfprijzen volgens elementen...");
    tekstprijzenvolgenstarieven = vertaal("Inschrijfprijzen volgens tarieven...");
    tekstelementbewaren = vertaal("Element bewaren");
    tekstwerkpakketbewaren = vertaal("Werkpakket bewaren");
}

kelm::~kelm()
{
    // Cleared only if it points here, so destroying another builder leaves the current one
    // reachable.
    if (goKelm == this) goKelm = nullptr;
    // The status bar stays with the main window for the rest of the run.
    bars_.reset();
}

std::string kelm::vertaal(const std::string& text) const
{
    return env_.vertaal ? env_.vertaal(text) : text;
}

kelm_switches kelm::switches() const
{
    return env_.switches ? env_.switches() : kelm_switches{};
}

commandbar::condition kelm::condition_of(const std::string& expression) const
{
    if (expression.empty() || !env_.skip_for) return {};
    return env_.skip_for(expression);
}

// With translate off, as createbutton asks, the caption stays as given and no tooltip is set.
commandbar::item_definition kelm::definition_of(menubar_args a, bool translate) const
{
    commandbar::item_definition s;
    s.name = a.name;
    const bool data = data_caption(a.name);
    s.caption = translate && !data ? vertaal(a.caption) : a.caption;
    s.caption_shown = !a.popup && !a.picture_only;
    s.shortcut_text = a.shortcut;
    if (!a.picture.empty()) {
        // Stored pictures are named "icons\x.bmp" relative to the program folder.
        std::string file = a.picture;
        // icons\kelm_help2.bmp becomes icons/kelm_help2.bmp, loses its six-character prefix in any
        // letter case, and is joined to icons_folder.
        std::replace(file.begin(), file.end(), '\\', '/');
        if (starts_with(text::upper_ascii(file), "ICONS/")) file = file.substr(6);
        s.icon = env_.icons_folder + "/" + file;
    }
    s.command = a.command;
    s.begin_group = a.begin_group;
    s.visible = a.visible;
    s.kind = a.popup ? commandbar::button_kind::dropdown : a.kind;
    s.skip_for = condition_of(a.skipfor);
    if (translate) {
        const char* fixed = fixed_tooltip(a.name);
        // A fixed module text wins over the caption. Access-key marks are taken out afterwards, so
        // the translator still sees the text with them.
        const std::string tip = fixed ? fixed : a.caption;
        s.tooltip = commandbar::without_access_keys(data ? tip : vertaal(tip));
    }
    return s;
}

commandbar::pad& kelm::createmenupad(int number, std::string name, std::string caption,
                                     std::string skipfor)
{
    // Pads are indexed by number, so the list grows to the highest one and the gaps hold null:
    // creating pad 20 first makes 21 slots. The pointers are borrowed from bars_.
    if (static_cast<int>(omenupad_.size()) <= number)
        omenupad_.resize(static_cast<std::size_t>(number) + 1, nullptr);
    auto& p = bars_->add_pad(std::move(name), vertaal(caption));
    p.set_skip_for(condition_of(skipfor));
    p.set_visible(true);
    omenupad_[static_cast<std::size_t>(number)] = &p;
    return p;
}

commandbar::pad* kelm::omenupad(int number) const
{
    if (number < 0 || number >= static_cast<int>(omenupad_.size())) return nullptr;
    return omenupad_[static_cast<std::size_t>(number)];
}

commandbar::item* kelm::createmenubar(int pad, menubar_args args)
{
    commandbar::pad* p = omenupad(pad);
    // A part may thus add to a pad that was never created: nothing happens and the caller gets
    // null.
    if (!p) return nullptr;
    return &p->add(definition_of(std::move(args), true));
}

commandbar::item& kelm::createmenubar(commandbar::toolbar& parent, menubar_args args)
{
    return parent.add(definition_of(std::move(args), true));
}

commandbar::item& kelm::createmenubar(commandbar::item& parent, menubar_args args)
{
    return parent.add(definition_of(std::move(args), true));
}

commandbar::item& kelm::createbutton(commandbar::toolbar& parent, menubar_args args)
{
    // Without popup the given kind stands, and the caption shows unless picture_only is set.
    args.popup = false;
    return parent.add(definition_of(std::move(args), false));
}

void kelm::run_parts(int pad)
{
    const auto found = parts_.find(pad);
    if (found == parts_.end()) return;
    for (const auto& part : found->second)
        if (part) part(*this);
}

void kelm::menu_bestand_build()
{
    // The hidden pad whose skip-for is the modal-window guard, asked at every idle moment.
    createmenupad(20, "mnuDummy", "", "gcStatehandler.isbestekactive()").set_visible(false);
    createmenupad(1, "mnuBestand", "Bestand");
    run_parts(1);
}

void kelm::initmenu()
{
    // The switches are read once for the whole build. Pads left out because of them stay null in
    // omenupad, which menusvisible and runshortcut allow for.
    const kelm_switches sw = switches();
    menu_bestand_build();
    // Each pad must exist before its parts run, as createmenubar by number drops items for a
    // missing pad.
    createmenupad(2, "mnuBewerken", "Bewerken");
    run_parts(2);
    createmenupad(3, "mnuBeeld", "Beeld");
    run_parts(3);
    if (!sw.iskeet) {
        createmenupad(4, "mnuInvoegen", "Invoegen");
        run_parts(4);
    }
    createmenupad(11, "mnuOpmaak", "Opmaak");
    run_parts(11);
    if (sw.visi_plugin) {
        createmenupad(12, "mnuVisi", "Z&&P VISI");
        run_parts(12);
    }
    if (sw.stamgegevenswijzigen) {
        createmenupad(5, "mnuStamgegevens", "Stamgegevens");
        run_parts(5);
    }
    createmenupad(10, "mnuExtra", "Extra");
    run_parts(10);
    createmenupad(6, "mnuVenster", "Venster");
    run_parts(6);
    createmenupad(7, "mnuHelp", "Help");
    run_parts(7);
    // These pads are filled like the others but start hidden, and menusvisible does not show them.
    for (const auto& [number, name] : {std::pair{9, "mnuPopup"}, std::pair{19, "mnuPopupTree"},
                                       std::pair{29, "mnuPopupWeekrapport"}}) {
        createmenupad(number, name, "").set_visible(false);
        run_parts(number);
    }
    // The steps run in this fixed order, whatever the order of registration; only the parts within
    // one step keep theirs.
    for (bar_step step : {bar_step::print_menus, bar_step::standard_toolbar,
                          bar_step::print_buttons, bar_step::toolbars})
        run_bar_parts(step);

    auto* bar = new statusbar(QString::fromStdString(env_.icons_folder));
    bar->hide();
    // QMainWindow takes ownership of the status bar, so statusbar_ is a borrowed pointer and the
    // destructor leaves it alone.
    window_.setStatusBar(bar);
    statusbar_ = bar;
    bar->initpanels();

    for (auto* t : {otoolbarstandard, otoolbarcalculatie, otoolbaradministratie, otoolbarfont,
                    otoolbaropmaak})
        t->set_visible(false);
    if (theme.colour_scheme) initcbm();
    // This comes after all parts, because the refreshes it runs work on the items those parts
    // made. With false they put the menus in the state for no document.
    menusvisible(false);
    if (auto* save = otoolbarstandard->find("mnuOpslaan"))
        save->set_icon(env_.icons_folder + "/kelm_filesave.bmp");
    bar->show();
    otoolbarstandard->set_visible(true);
}

void kelm::initcbm()
{
    // customtheme stays 0 when the setting picks a theme outside the colour schemes. Without a
    // settings callback VisualTheme counts as 0, which theme_of turns into scheme 7.
    customtheme = 0;
    const double value = env_.setting_number ? env_.setting_number("VisualTheme") : 0;
    theme = theme_of(static_cast<int>(value));
    if (theme.colour_scheme) customtheme = theme.number;
    ribbon = false;
    QPalette palette = window_.palette();
    palette.setColor(QPalette::Window, first_theme_colour(theme));
    window_.setPalette(palette);
}

void kelm::menusvisible(bool visible)
{
    // Pads not named in this method, such as 1, 7 and 10, keep their visibility when no document
    // is open.
    for (int n : {2, 3, 11, 4})
        if (auto* p = omenupad(n)) p->set_visible(visible);
    const bool visi_open = env_.visi_screen_open && env_.visi_screen_open();
    if (auto* p = omenupad(6)) p->set_visible(visible || visi_open);
    // The refreshes of the menus' contents belong to their menu parts.
    for (const auto& refresh : refreshes_)
        refresh(*this, visible);
}

void kelm::toolbarenable(bool enabled)
{
    bars_->set_enabled(enabled);
}

bool kelm::isshortcut(int keycode, int shift)
{
    return runshortcut(shortcut_text(keycode, shift));
}

bool kelm::runshortcut(std::string_view text)
{
    const std::string wanted = text::upper_ascii(text);
    // Without this test an empty request would match items that have no shortcut text.
    if (wanted.empty()) return false;
    // Only direct items of pads 1 to 11 are searched, not those inside submenus. A hidden,
    // disabled or commandless match is passed over and the search goes on, so of two items with
    // the same shortcut the first usable one runs. The result tells the caller whether an item was
    // run.
    for (int n = 1; n <= 11; ++n) {
        commandbar::pad* p = omenupad(n);
        if (!p) continue;
        for (const auto& i : p->items()) {
            if (text::upper_ascii(i->shortcut_text()) != wanted) continue;
            if (!i->visible() || !i->effective_enabled() || i->command().empty()) continue;
            i->run();
            return true;
        }
    }
    return false;
}

void kelm::plaatstoolbars()
{
    const kelm_switches sw = switches();
    const auto module = env_.active_module ? env_.active_module() : std::nullopt;
    const bool visi_active = env_.visi_screen_active && env_.visi_screen_active();
    // With a module active the docking stays as it is; only enabled states and the visibility of
    // otoolbarvisi change. The four other bars go off first, so the early return for visi_active
    // leaves them disabled.
    if (module) {
        for (auto* t : {otoolbarcalculatie, otoolbaradministratie, otoolbarfont, otoolbaropmaak})
            t->set_enabled(false);
        otoolbarvisi->set_visible(false);
        if (visi_active) {
            otoolbarvisi->set_visible(true);
            return;
        }
        otoolbarcalculatie->set_enabled(sw.iscalc || sw.isadmin || sw.iskoppelingexcel);
        otoolbaradministratie->set_enabled(*module == "ADMI");
        otoolbarfont->set_enabled(true);
        otoolbaropmaak->set_enabled(true);
        return;
    }
    for (auto* t : {otoolbarcalculatie, otoolbaradministratie, otoolbarfont, otoolbaropmaak})
        t->set_enabled(false);
    otoolbarvisi->set_visible(false);
    // Docked in one row after the standard toolbar, left to right.
    window_.addToolBar(Qt::TopToolBarArea, otoolbarstandard->widget());
    const std::pair<commandbar::toolbar*, bool> row[] = {
        {otoolbarfont, true},
        {otoolbaropmaak, true},
        {otoolbarcalculatie, sw.iscalc || sw.isadmin || sw.iskoppelingexcel || sw.iskoppelingword},
        {otoolbaradministratie, sw.isadmin},
        {otoolbarvisi, visi_active},
    };
    for (const auto& [t, shown] : row) {
        // Qt moves a toolbar the window already holds, so repeated calls restore this order rather
        // than adding copies. The bars are shown by their switches, but the first four remain
        // disabled from the loop above until a module is active.
        window_.addToolBar(Qt::TopToolBarArea, t->widget());
        t->set_visible(shown);
    }
}

} // namespace tarnok
