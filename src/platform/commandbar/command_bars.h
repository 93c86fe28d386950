#pragma once
// The command bars of a main window, in place of a command-bar component pack: a menu
// bar of named pads, hidden popup pads shown at the pointer, toolbars that are docked
// and not movable, and items with name, caption, shortcut text, icon, command string,
// group flag, visibility, enabling and check mark. An item's skip-for condition
// disables it while true; conditions are evaluated when a menu is about to show and
// whenever the event loop goes idle.

#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QToolBar>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

namespace commandbar {

// Runs the command string of a clicked item.
using runner = std::function<void(const std::string& command)>;
// A skip-for condition: true disables the pad or item.
using condition = std::function<bool()>;

// Plain item; drop-down button (only shows its own items); split button (runs its
// command and has a popup).
enum class button_kind { plain, dropdown, split };

// The text a caption shows: its access-key marks '&' dropped, "&&" as one '&'.
std::string without_access_keys(std::string_view caption);

struct item_definition
{
    std::string name{};
    std::string caption{};       // '&' marks the access key, "&&" shows one '&' (as in Qt)
    std::string shortcut_text{}; // shown only, never bound as a key
    std::string icon{};          // image file; empty or missing: no picture
    std::string command{};
    bool begin_group = false;
    bool visible = true;
    bool caption_shown = true; // false: a button that shows its picture only
    button_kind kind = button_kind::plain;
    condition skip_for{};
    std::string tooltip{}; // plain text; empty: the caption without its access-key marks
};

class manager;

// One menu item or toolbar button; it may hold items of its own (a submenu or popup).
class item
{
public:
    item(manager& owner, item_definition def, QWidget* container);
    ~item();
    item(const item&) = delete;
    item& operator=(const item&) = delete;

    const std::string& name() const noexcept { return definition_.name; }
    const std::string& caption() const noexcept { return definition_.caption; }
    const std::string& shortcut_text() const noexcept { return definition_.shortcut_text; }
    const std::string& icon() const noexcept { return definition_.icon; }
    const std::string& command() const noexcept { return definition_.command; }
    const std::string& tooltip() const noexcept { return definition_.tooltip; }
    bool begin_group() const noexcept { return definition_.begin_group; }
    button_kind kind() const noexcept { return definition_.kind; }
    bool visible() const noexcept { return definition_.visible; }
    // The enabled flag as set; a true skip-for condition disables the item as well.
    bool enabled() const noexcept { return enabled_; }
    bool effective_enabled() const;
    bool checked() const noexcept { return checked_; }

    void set_caption(std::string caption);
    void set_shortcut_text(std::string text);
    void set_icon(std::string file);
    // A separator line before the item, or none.
    void set_begin_group(bool on);
    void set_command(std::string command);
    void set_tooltip(std::string tooltip);
    void set_visible(bool on);
    void set_enabled(bool on);
    void set_checked(bool on);
    void set_skip_for(condition skip_for);
    // The width in pixels of a toolbar button (0: as its contents need); an item of a
    // menu keeps the number only.
    void set_width(int pixels);
    int width() const noexcept { return width_; }

    item& add(item_definition def);
    const std::vector<std::unique_ptr<item>>& items() const noexcept { return items_; }
    item* find(std::string_view name) const;

    // Runs the command when the item is visible, enabled and has one; false otherwise.
    bool run();
    void evaluate();

    QAction* action() const noexcept { return action_; }
    QMenu* submenu() const noexcept { return submenu_.get(); }

private:
    void apply_text();

    manager& owner_;
    item_definition definition_;
    bool enabled_ = true;
    bool checked_ = false;
    int width_ = 0;
    QPointer<QWidget> container_;
    QAction* action_ = nullptr;
    QAction* separator_ = nullptr;
    std::unique_ptr<QMenu> submenu_;
    std::vector<std::unique_ptr<item>> items_;
};

// A pad of the menu bar; a hidden pad is never shown on the bar but pops up at the
// pointer as a context menu.
class pad
{
public:
    pad(manager& owner, std::string name, std::string caption, QMenuBar* bar);
    ~pad();

    const std::string& name() const noexcept { return name_; }
    const std::string& caption() const noexcept { return caption_; }
    bool visible() const noexcept { return visible_; }
    bool enabled() const noexcept { return enabled_; }
    bool effective_enabled() const;
    void set_caption(std::string caption);
    void set_visible(bool on);
    void set_enabled(bool on);
    void set_skip_for(condition skip_for);

    item& add(item_definition def);
    const std::vector<std::unique_ptr<item>>& items() const noexcept { return items_; }
    item* find(std::string_view name) const;

    // The command a pad without items runs when it is clicked.
    void set_command(std::string command);
    const std::string& command() const noexcept { return command_; }
    // Runs the command as a click does; false when there is none or the pad is disabled.
    bool run();

    void popup_at_pointer();
    void evaluate();
    QMenu* menu() const noexcept { return menu_.get(); }

private:
    manager& owner_;
    std::string name_;
    std::string caption_;
    bool visible_ = true;
    bool enabled_ = true;
    condition skip_for_;
    std::string command_;
    bool connected_ = false;
    std::unique_ptr<QMenu> menu_;
    std::vector<std::unique_ptr<item>> items_;
};

// A toolbar docked at the top of the main window, not movable and not floating.
class toolbar
{
public:
    toolbar(manager& owner, std::string name, std::string caption, QMainWindow& window);
    ~toolbar();

    const std::string& name() const noexcept { return name_; }
    bool visible() const noexcept { return visible_; }
    bool enabled() const noexcept { return enabled_; }
    void set_visible(bool on);
    void set_enabled(bool on);
    // Width in pixels as laid out (its size hint while hidden).
    int width() const;

    item& add(item_definition def);
    const std::vector<std::unique_ptr<item>>& items() const noexcept { return items_; }
    item* find(std::string_view name) const;

    void evaluate();
    QToolBar* widget() const noexcept { return bar_; }

private:
    manager& owner_;
    std::string name_;
    bool visible_ = true;
    bool enabled_ = true;
    QPointer<QToolBar> bar_;
    std::vector<std::unique_ptr<item>> items_;
};

// The command bars attached to one main window; they go when the manager goes.
class manager : public QObject
{
    Q_OBJECT
public:
    manager(QMainWindow& window, runner run);
    ~manager() override;

    pad& add_pad(std::string name, std::string caption);
    toolbar& add_toolbar(std::string name, std::string caption);
    pad* find_pad(std::string_view name) const;
    toolbar* find_toolbar(std::string_view name) const;
    const std::vector<std::unique_ptr<pad>>& pads() const noexcept { return pads_; }
    const std::vector<std::unique_ptr<toolbar>>& toolbars() const noexcept { return toolbars_; }

    // Enables or disables every pad and toolbar at once.
    void set_enabled(bool on);
    bool enabled() const noexcept { return enabled_; }

    // Evaluates every skip-for condition now (also done at idle).
    void evaluate();
    void run(const std::string& command);

    QMainWindow& window() const noexcept { return window_; }
    QMenuBar* menubar() const noexcept { return bar_; }

private:
    void on_idle();

    QMainWindow& window_;
    runner run_;
    QPointer<QMenuBar> bar_;
    bool enabled_ = true;
    bool evaluating_ = false;
    std::vector<std::unique_ptr<pad>> pads_;
    std::vector<std::unique_ptr<toolbar>> toolbars_;
};

} // namespace commandbar
