#include "platform/navpane/navigation_pane.h"

#include <QIcon>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

namespace navpane {

namespace {

constexpr int small_header = 18;
constexpr int button_height = 24;

} // namespace

pane_item::pane_item(const QString& name, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    header_ = new QLabel(this);
    header_->setObjectName("header");
    header_->setContentsMargins(4, 0, 4, 0);
    QFont f = header_->font();
    f.setBold(true);
    header_->setFont(f);
    header_->setAutoFillBackground(true);
    header_->setBackgroundRole(QPalette::Mid);
    body_ = new QWidget(this);
    body_->setObjectName("body");
}

void pane_item::set_caption(const QString& caption)
{
    header_->setText(caption);
}

QString pane_item::caption() const
{
    return header_->text();
}

void pane_item::set_header(bool on)
{
    header_on_ = on;
    header_->setVisible(on);
    QResizeEvent e(size(), size());
    resizeEvent(&e);
}

int pane_item::header_height() const
{
    return header_on_ ? small_header : 0;
}

void pane_item::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const int h = header_height();
    header_->setGeometry(0, 0, width(), h);
    body_->setGeometry(0, h, width(), std::max(0, height() - h));
    relayout();
}

pane::pane(QWidget* parent) : QWidget(parent) {}

void pane::add_item(pane_item* item, int height)
{
    item->setParent(this);
    items_.emplace_back(item, height);
    relayout();
}

void pane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void pane::relayout()
{
    int y = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto [item, h] = items_[i];
        const bool last = i + 1 == items_.size();
        const int height = last || h < 0 ? std::max(0, this->height() - y) : h;
        item->setGeometry(0, y, width(), height);
        y += height;
    }
}

void loader::add(const std::string& class_name, factory make)
{
    classes_[class_name] = std::move(make);
}

pane* loader::make(const std::string& class_name, QWidget* parent) const
{
    const auto it = classes_.find(class_name);
    return it == classes_.end() ? nullptr : it->second(parent);
}

navigation_pane::navigation_pane(const loader& classes, QWidget* parent)
    : QFrame(parent), classes_(classes)
{
    setFrameShape(QFrame::StyledPanel);
    stack_ = new QStackedWidget(this);
    stack_->setObjectName("panes");
}

void navigation_pane::add_button(const std::string& name, const QString& caption,
                                 const QString& icon, const std::string& pane_class)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromStdString(name));
    b->setText(caption);
    b->setToolTip(caption);
    if (!icon.isEmpty()) b->setIcon(QIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, name] { select(name); });
    buttons_.push_back({name, pane_class, {}, b});
    relayout();
}

void navigation_pane::set_button_caption(const std::string& name, const QString& caption)
{
    if (entry* e = find(name)) {
        e->button->setText(caption);
        e->button->setToolTip(caption);
    }
}

void navigation_pane::select(const std::string& name)
{
    entry* e = find(name);
    if (!e) return;
    pane* p = pane_of(name);
    if (!p) {
        p = classes_.make(e->pane_class, stack_);
        if (!p) return;
        e->panename = e->pane_class + std::to_string(++made_);
        p->setObjectName(QString::fromStdString(e->panename));
        stack_->addWidget(p);
    }
    stack_->setCurrentWidget(p);
    selected_ = name;
    for (entry& other : buttons_)
        other.button->setChecked(&other == e);
    emit button_clicked(QString::fromStdString(name));
}

std::string navigation_pane::panename(const std::string& button) const
{
    const entry* e = find(button);
    return e ? e->panename : std::string();
}

pane* navigation_pane::pane_of(const std::string& button) const
{
    const std::string member = panename(button);
    if (member.empty()) return nullptr;
    return stack_->findChild<pane*>(QString::fromStdString(member), Qt::FindDirectChildrenOnly);
}

QToolButton* navigation_pane::button(const std::string& name) const
{
    const entry* e = find(name);
    return e ? e->button : nullptr;
}

void navigation_pane::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    relayout();
}

void navigation_pane::relayout()
{
    const QRect r = contentsRect();
    int y = r.top();
    for (entry& e : buttons_) {
        e.button->setGeometry(r.left(), y, r.width(), button_height);
        y += button_height;
    }
    stack_->setGeometry(r.left(), y, r.width(), std::max(0, r.bottom() + 1 - y));
}

navigation_pane::entry* navigation_pane::find(const std::string& name)
{
    for (entry& e : buttons_)
        if (e.name == name) return &e;
    return nullptr;
}

const navigation_pane::entry* navigation_pane::find(const std::string& name) const
{
    for (const entry& e : buttons_)
        if (e.name == name) return &e;
    return nullptr;
}

} // namespace navpane
