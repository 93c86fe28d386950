#include "platform/commandbar/command_bars.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace commandbar {

namespace {

// Captions are written as the command-bar component takes them, which is Qt's way too.
QString shown(const std::string& text)
{
    return QString::fromStdString(text);
}

QIcon icon_of(const std::string& file)
{
    if (file.empty() || !QFileInfo::exists(QString::fromStdString(file))) return {};
    return QIcon(QString::fromStdString(file));
}

template <class List> item* find_in(const List& items, std::string_view name)
{
    for (const auto& i : items)
        if (i->name() == name) return i.get();
    return nullptr;
}

} // namespace

std::string without_access_keys(std::string_view caption)
{
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

// ---- item

item::item(manager& owner, item_definition def, QWidget* container)
    : owner_(owner), definition_(std::move(def)), container_(container)
{
    action_ = new QAction();
    action_->setObjectName(QString::fromStdString(definition_.name));
    if (definition_.begin_group) {
        separator_ = new QAction();
        separator_->setSeparator(true);
        container->addAction(separator_);
    }
    container->addAction(action_);
    QObject::connect(action_, &QAction::triggered, action_, [this] { run(); });
    action_->setIcon(icon_of(definition_.icon));
    apply_text();
    set_visible(definition_.visible);
}

item::~item()
{
    items_.clear();
    delete action_;
    delete separator_;
}

bool item::effective_enabled() const
{
    return enabled_ && !(definition_.skip_for && definition_.skip_for());
}

void item::apply_text()
{
    QString text = definition_.caption_shown ? shown(definition_.caption) : QString();
    if (!definition_.shortcut_text.empty()) text += '\t' + QString::fromStdString(definition_.shortcut_text);
    action_->setText(text);
    action_->setIconText(definition_.caption_shown ? shown(definition_.caption) : QString());
    action_->setToolTip(QString::fromStdString(
        definition_.tooltip.empty() ? without_access_keys(definition_.caption) : definition_.tooltip));
}

void item::set_caption(std::string caption)
{
    definition_.caption = std::move(caption);
    apply_text();
}

void item::set_shortcut_text(std::string text)
{
    definition_.shortcut_text = std::move(text);
    apply_text();
}

void item::set_icon(std::string file)
{
    definition_.icon = std::move(file);
    action_->setIcon(icon_of(definition_.icon));
}

void item::set_command(std::string command)
{
    definition_.command = std::move(command);
}

void item::set_tooltip(std::string tooltip)
{
    definition_.tooltip = std::move(tooltip);
    apply_text();
}

void item::set_visible(bool on)
{
    definition_.visible = on;
    action_->setVisible(on);
    if (separator_) separator_->setVisible(on && definition_.begin_group);
}

void item::set_begin_group(bool on)
{
    definition_.begin_group = on;
    if (on && !separator_ && container_) {
        separator_ = new QAction();
        separator_->setSeparator(true);
        container_->insertAction(action_, separator_);
    }
    if (separator_) separator_->setVisible(on && definition_.visible);
}

void item::set_enabled(bool on)
{
    enabled_ = on;
    action_->setEnabled(effective_enabled());
}

void item::set_checked(bool on)
{
    checked_ = on;
    action_->setCheckable(on || action_->isCheckable());
    action_->setChecked(on);
}

void item::set_skip_for(condition skip_for)
{
    definition_.skip_for = std::move(skip_for);
    evaluate();
}

void item::set_width(int pixels)
{
    width_ = pixels;
    auto* bar = qobject_cast<QToolBar*>(container_.data());
    QWidget* button = bar ? bar->widgetForAction(action_) : nullptr;
    if (!button) return;
    if (pixels > 0)
        button->setFixedWidth(pixels);
    else {
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

item& item::add(item_definition def)
{
    if (!submenu_) {
        submenu_ = std::make_unique<QMenu>();
        QObject::connect(submenu_.get(), &QMenu::aboutToShow, submenu_.get(), [this] {
            for (auto& i : items_)
                i->evaluate();
        });
        action_->setMenu(submenu_.get());
        if (auto* bar = qobject_cast<QToolBar*>(container_.data()))
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action_)))
                button->setPopupMode(definition_.kind == button_kind::split
                                         ? QToolButton::MenuButtonPopup
                                         : QToolButton::InstantPopup);
    }
    items_.push_back(std::make_unique<item>(owner_, std::move(def), submenu_.get()));
    return *items_.back();
}

item* item::find(std::string_view name) const
{
    return find_in(items_, name);
}

bool item::run()
{
    // A drop-down button only opens its popup.
    if (definition_.kind == button_kind::dropdown && submenu_) return false;
    if (!definition_.visible || !effective_enabled() || definition_.command.empty()) return false;
    // The command may remove the bars; keep a copy of what is run.
    const std::string command = definition_.command;
    owner_.run(command);
    return true;
}

void item::evaluate()
{
    const bool on = effective_enabled();
    if (action_->isEnabled() != on) action_->setEnabled(on);
    for (auto& i : items_)
        i->evaluate();
}

// ---- pad

pad::pad(manager& owner, std::string name, std::string caption, QMenuBar* bar)
    : owner_(owner), name_(std::move(name)), caption_(std::move(caption)),
      menu_(std::make_unique<QMenu>(shown(caption_)))
{
    menu_->setObjectName(QString::fromStdString(name_));
    menu_->menuAction()->setObjectName(QString::fromStdString(name_));
    QObject::connect(menu_.get(), &QMenu::aboutToShow, menu_.get(), [this] {
        for (auto& i : items_)
            i->evaluate();
    });
    if (bar) bar->addMenu(menu_.get());
}

pad::~pad()
{
    items_.clear();
}

void pad::set_command(std::string command)
{
    command_ = std::move(command);
    if (connected_) return;
    connected_ = true;
    // A pad without items runs its command when it is opened, and shows nothing. The
    // command runs once the empty menu has closed: run while it shows, the focus it gives
    // goes back to the menu bar, whose keyboard mode then takes the next Alt.
    QObject::connect(menu_.get(), &QMenu::aboutToShow, menu_.get(), [this] {
        if (!items_.empty() || command_.empty() || !effective_enabled()) return;
        QTimer::singleShot(0, menu_.get(), [this, m = menu_.get(), command = command_] {
            m->close();
            owner_.run(command);
        });
    });
}

bool pad::run()
{
    if (command_.empty() || !effective_enabled()) return false;
    const std::string command = command_;
    owner_.run(command);
    return true;
}

bool pad::effective_enabled() const
{
    return enabled_ && !(skip_for_ && skip_for_());
}

void pad::set_caption(std::string caption)
{
    caption_ = std::move(caption);
    menu_->setTitle(shown(caption_));
}

void pad::set_visible(bool on)
{
    visible_ = on;
    menu_->menuAction()->setVisible(on);
}

void pad::set_enabled(bool on)
{
    enabled_ = on;
    menu_->menuAction()->setEnabled(effective_enabled());
}

void pad::set_skip_for(condition skip_for)
{
    skip_for_ = std::move(skip_for);
    evaluate();
}

item& pad::add(item_definition def)
{
    items_.push_back(std::make_unique<item>(owner_, std::move(def), menu_.get()));
    return *items_.back();
}

item* pad::find(std::string_view name) const
{
    return find_in(items_, name);
}

void pad::popup_at_pointer()
{
    menu_->popup(QCursor::pos());
}

void pad::evaluate()
{
    const bool on = effective_enabled();
    if (menu_->menuAction()->isEnabled() != on) menu_->menuAction()->setEnabled(on);
    for (auto& i : items_)
        i->evaluate();
}

// ---- toolbar

toolbar::toolbar(manager& owner, std::string name, std::string caption, QMainWindow& window)
    : owner_(owner), name_(std::move(name)), bar_(new QToolBar(QString::fromStdString(caption)))
{
    bar_->setObjectName(QString::fromStdString(name_));
    bar_->setMovable(false);
    bar_->setFloatable(false);
    bar_->setAllowedAreas(Qt::TopToolBarArea);
    window.addToolBar(Qt::TopToolBarArea, bar_);
}

toolbar::~toolbar()
{
    items_.clear();
    delete bar_.data();
}

void toolbar::set_visible(bool on)
{
    visible_ = on;
    if (bar_) bar_->setVisible(on);
}

void toolbar::set_enabled(bool on)
{
    enabled_ = on;
    if (bar_) bar_->setEnabled(on && owner_.enabled());
}

int toolbar::width() const
{
    if (!bar_) return 0;
    return bar_->isVisible() ? bar_->width() : bar_->sizeHint().width();
}

item& toolbar::add(item_definition def)
{
    items_.push_back(std::make_unique<item>(owner_, std::move(def), bar_.data()));
    return *items_.back();
}

item* toolbar::find(std::string_view name) const
{
    return find_in(items_, name);
}

void toolbar::evaluate()
{
    for (auto& i : items_)
        i->evaluate();
}

// ---- manager

manager::manager(QMainWindow& window, runner run)
    : window_(window), run_(std::move(run)), bar_(new QMenuBar())
{
    bar_->setObjectName("MainMenu");
    bar_->setNativeMenuBar(false);
    window_.setMenuBar(bar_);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &manager::on_idle);
}

manager::~manager()
{
    pads_.clear();
    toolbars_.clear();
    delete bar_.data();
}

pad& manager::add_pad(std::string name, std::string caption)
{
    pads_.push_back(std::make_unique<pad>(*this, std::move(name), std::move(caption), bar_));
    return *pads_.back();
}

toolbar& manager::add_toolbar(std::string name, std::string caption)
{
    toolbars_.push_back(
        std::make_unique<toolbar>(*this, std::move(name), std::move(caption), window_));
    return *toolbars_.back();
}

pad* manager::find_pad(std::string_view name) const
{
    for (const auto& p : pads_)
        if (p->name() == name) return p.get();
    return nullptr;
}

toolbar* manager::find_toolbar(std::string_view name) const
{
    for (const auto& t : toolbars_)
        if (t->name() == name) return t.get();
    return nullptr;
}

void manager::set_enabled(bool on)
{
    enabled_ = on;
    if (bar_) bar_->setEnabled(on);
    for (auto& t : toolbars_)
        t->set_enabled(t->enabled());
}

void manager::evaluate()
{
    if (evaluating_) return;
    evaluating_ = true;
    for (auto& p : pads_)
        p->evaluate();
    for (auto& t : toolbars_)
        t->evaluate();
    evaluating_ = false;
}

void manager::run(const std::string& command)
{
    if (run_) run_(command);
}

void manager::on_idle()
{
    evaluate();
}

} // namespace commandbar
