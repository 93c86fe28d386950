#pragma once
// `kelm`, the menu builder held as `goKelm`: the main window's menu bar with its numbered
// pads, the hidden popup pads, the six toolbars and the status bar; item making with
// translated captions, command strings and skip-for expressions; shortcut keys of a
// document window; the visual theme; the placing and enabling of the toolbars. The
// contents of the menus are added by menu parts registered per pad.

#include "menus/statusbar.h"
#include "platform/commandbar/command_bars.h"

#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMainWindow;

namespace tarnok {

// The switches of the global settings the builder reads.
struct kelm_switches
{
    bool iskeet = false;
    bool stamgegevenswijzigen = false;
    bool visi_plugin = false; // the VISI plug-in is configured
    bool iscalc = false, isadmin = false;
    bool iskoppelingexcel = false, iskoppelingword = false;
};

// What the builder needs of the application around it.
struct kelm_env
{
    std::function<std::string(const std::string&)> vertaal;
    // A setting of group "algemeen" for the current user, as a number.
    std::function<double(const std::string& key)> setting_number;
    std::function<kelm_switches()> switches;
    // The active document window's module ("BESTEK", "CALC", "ADMI", …); none: no window.
    std::function<std::optional<std::string>()> active_module;
    std::function<bool()> visi_screen_active;
    std::function<bool()> visi_screen_open;
    // Runs a command string (the bound-command table).
    commandbar::runner run;
    // The bound condition of a skip-for expression; empty when it is not known.
    std::function<commandbar::condition(const std::string& expression)> skip_for;
    std::string icons_folder;
};

// The arguments of createmenubar after its parent.
struct menubar_args
{
    std::string name;
    std::string caption{};
    std::string shortcut{};
    std::string picture{}; // a file of the icons folder
    std::string skipfor{};
    std::string command{};
    bool begin_group = false;
    bool visible = true;
    bool popup = false;        // a drop-down button that shows its picture only
    bool picture_only = false; // any other button that shows its picture only
    commandbar::button_kind kind = commandbar::button_kind::plain;
};

// Theme of the command bars: a visual theme 0-5 or a colour scheme 0-7.
struct bar_theme
{
    bool colour_scheme = true;
    int number = 7;
};

// The theme that a "VisualTheme" value selects (0: by the system, here always the newer).
bar_theme theme_of(int visualtheme);

// A text as a literal argument of a command string: in single quotes, or in double
// quotes when it holds a single quote, or as quoted pieces joined by "+" when it holds
// both; the dispatcher reads it back whole.
std::string command_literal(const std::string& text);
// The command that runs a call on the active document window ("savebestek",
// "bestek.herbouwen", "copy('X')") through the dispatcher's `execute2`.
std::string window_command(const std::string& call);
// Refreshes act only on controls whose name begins with "mnu".
bool is_menu_control(std::string_view name);

class kelm
{
public:
    // A menu part adds the items of one pad when the menus are built.
    using menu_part = std::function<void(kelm&)>;

    kelm(QMainWindow& window, kelm_env env);
    ~kelm();
    kelm(const kelm&) = delete;
    kelm& operator=(const kelm&) = delete;

    // Registers the builder of a pad's items (by pad number), before initmenu runs it.
    void add_menu_part(int pad, menu_part part);
    // Runs after every `menusvisible`, with its argument: a part's refresh of its items.
    void add_refresh(std::function<void(kelm&, bool visible)> refresh);
    // What a menu part keeps for its refreshes, by pad number; nullptr when none.
    void set_part_state(int pad, std::shared_ptr<void> state);
    std::shared_ptr<void> part_state(int pad) const;
    // The same for parts that are no pad (the toolbars), by name.
    void set_part_state(const std::string& key, std::shared_ptr<void> state);
    std::shared_ptr<void> part_state(const std::string& key) const;

    // The steps of the build after the popup pads, in this order.
    enum class bar_step { print_menus, standard_toolbar, print_buttons, toolbars };
    void add_bar_part(bar_step step, menu_part part);

    commandbar::pad& createmenupad(int number, std::string name, std::string caption,
                                   std::string skipfor = {});
    // Parent: a pad number, or a toolbar, or an item (which becomes a submenu).
    commandbar::item* createmenubar(int pad, menubar_args args);
    commandbar::item& createmenubar(commandbar::toolbar& parent, menubar_args args);
    commandbar::item& createmenubar(commandbar::item& parent, menubar_args args);
    // A plain item with name and caption as given: no translation, no tooltip.
    commandbar::item& createbutton(commandbar::toolbar& parent, menubar_args args);

    void initmenu();
    void initcbm();
    void menusvisible(bool visible);
    void toolbarenable(bool enabled);
    bool isshortcut(int keycode, int shift);
    // Runs the command of the first visible, enabled item of the menu bar's pads whose
    // shortcut text is `text` ("Ctrl+Z", any case); false when none ran.
    bool runshortcut(std::string_view text);
    void plaatstoolbars();

    // The pad of a number; nullptr when never made.
    commandbar::pad* omenupad(int number) const;
    commandbar::manager& bars() noexcept { return *bars_; }
    statusbar* status() const { return statusbar_.data(); }

    commandbar::toolbar* otoolbarstandard = nullptr;
    commandbar::toolbar* otoolbarcalculatie = nullptr;
    commandbar::toolbar* otoolbaradministratie = nullptr;
    commandbar::toolbar* otoolbarfont = nullptr;
    commandbar::toolbar* otoolbaropmaak = nullptr;
    commandbar::toolbar* otoolbarvisi = nullptr;
    // Buttons of the standard toolbar and the format toolbar's font list, once built.
    commandbar::item* obuttonopslaan = nullptr;
    commandbar::item* obuttondeel = nullptr;
    commandbar::item* obuttonverkenner = nullptr;
    commandbar::item* ofontnaam = nullptr;
    // The print drop-downs by print view 1-3 (none for view 4), and the File menu's print
    // popups by view 1, 2 and 4 (none for view 3).
    std::array<commandbar::item*, 5> obuttonafdrukken{};
    std::array<commandbar::item*, 5> omenuafdrukken{};

    int customtheme = 0;
    bar_theme theme;
    // A colour of the bars' scheme as a Windows colour number (0x00BBGGRR): 1, 2, 3 and
    // 111 the header background, 4 and 114 its lines, 6 the highlight, 219 the tip.
    long scheme_colour(int number) const;
    bool ribbon = false;
    bool toolbarenabled = true;

    std::string tekstongedaan, tekstopnieuw;
    std::string tekstparagrafenhernummeren, tekstbestekspostenhernummeren;
    std::string tekstbepalingenhernummeren, tekstelementaanvullen, teksttariefaanvullen;
    std::string tekstfixeren, tekstfixerenopheffen, tekstelementenindezxeren;
    std::string teksttarievenindexeren, tekstprijzenvolgenselementen;
    std::string tekstprijzenvolgenstarieven, tekstelementbewaren, tekstwerkpakketbewaren;

    // A caption through the translator.
    std::string vertaal(const std::string& text) const;

private:
    commandbar::item_definition definition_of(menubar_args args, bool translate) const;
    commandbar::condition condition_of(const std::string& expression) const;
    void menu_bestand_build();
    void run_parts(int pad);
    void run_bar_parts(bar_step step);
    kelm_switches switches() const;

    QMainWindow& window_;
    kelm_env env_;
    std::unique_ptr<commandbar::manager> bars_;
    std::vector<commandbar::pad*> omenupad_;
    QPointer<statusbar> statusbar_;
    std::map<int, std::vector<menu_part>> parts_;
    std::vector<std::function<void(kelm&, bool)>> refreshes_;
    std::map<int, std::shared_ptr<void>> part_states_;
    std::map<std::string, std::shared_ptr<void>> named_states_;
    std::map<bar_step, std::vector<menu_part>> bar_parts_;
};

// The one menu builder of the run, while it exists (`goKelm`).
extern kelm* goKelm;

} // namespace tarnok
