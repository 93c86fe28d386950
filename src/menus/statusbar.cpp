#include "menus/statusbar.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>

namespace tarnok {

namespace {

struct panel_def
{
    int width; // 0: the spring panel that takes what the others leave
    int minimum;
    Qt::Alignment align;
};

const panel_def panel_defs[] = {
    {0, 0, Qt::AlignLeft | Qt::AlignVCenter},
    {28, 28, Qt::AlignLeft | Qt::AlignVCenter},
    {270, 270, Qt::AlignLeft | Qt::AlignVCenter},
    {36, 36, Qt::AlignCenter},
    {36, 36, Qt::AlignCenter},
    {36, 36, Qt::AlignCenter},
    {80, 70, Qt::AlignCenter},
};

constexpr int num_panel = 5;
constexpr int caps_panel = 6;

} // namespace

statusbar::statusbar(QString icons_folder, QWidget* parent)
    : QStatusBar(parent), icons_folder_(std::move(icons_folder))
{
    setObjectName("statusbar");
    setSizeGripEnabled(true);
}

statusbar::~statusbar()
{
    if (qApp) qApp->removeEventFilter(this);
}

void statusbar::initpanels()
{
    setUpdatesEnabled(false);
    for (QLabel* l : panels_)
        delete l;
    panels_.clear();
    for (const auto& d : panel_defs) {
        auto* l = new QLabel(this);
        l->setAlignment(d.align);
        l->setFrameShape(QFrame::NoFrame);
        if (d.width > 0) {
            l->setMinimumWidth(d.minimum);
            l->setFixedWidth(d.width);
            addPermanentWidget(l, 0);
        } else {
            addWidget(l, 1);
        }
        panels_.push_back(l);
    }
    panelafdrukken = 2;
    panelplaats = 3;
    panelins = 4;
    set_panel_text(7, QDate::currentDate().toString("dd-MM-yyyy"));
    set_lock_state(num_, caps_);
    qApp->installEventFilter(this);
    setUpdatesEnabled(true);
}

QLabel* statusbar::panel(int number) const
{
    if (number < 1 || number > panel_count()) return nullptr;
    return panels_[static_cast<std::size_t>(number - 1)];
}

QString statusbar::panel_text(int number) const
{
    QLabel* l = panel(number);
    return l ? l->text() : QString();
}

void statusbar::set_panel_text(int number, const QString& text)
{
    if (QLabel* l = panel(number)) l->setText(text);
}

void statusbar::zeticon(int which)
{
    QLabel* l = panel(panelafdrukken);
    if (!l) return;
    const QString file = which == 2 ? "opslaan.ico" : which == 1 ? "afdrukken.ico" : QString();
    icon_ = file.isEmpty() ? 0 : which;
    const QString path = icons_folder_ + "/" + file;
    if (file.isEmpty() || !QFileInfo::exists(path))
        l->clear();
    else
        l->setPixmap(QIcon(path).pixmap(16, 16));
}

void statusbar::set_lock_state(bool num_lock, bool caps_lock)
{
    num_ = num_lock;
    caps_ = caps_lock;
    set_panel_text(num_panel, num_ ? "NUM" : QString());
    set_panel_text(caps_panel, caps_ ? "CAPS" : QString());
}

bool statusbar::eventFilter(QObject* watched, QEvent* event)
{
    // Qt does not report the lock state itself; the lock keys typed here toggle it.
    // A key passed on to parents comes by again: count it at its first receiver. Only a key
    // press looks at the receiver: other events also reach objects being destroyed.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QStatusBar::eventFilter(watched, event);
    const QWidget* first = QApplication::focusWidget();
    const bool first_receiver =
        first ? watched == first : static_cast<QWidget*>(watched)->isWindow();
    if (first_receiver) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            if (key->key() == Qt::Key_NumLock) set_lock_state(!num_, caps_);
            if (key->key() == Qt::Key_CapsLock) set_lock_state(num_, !caps_);
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

} // namespace tarnok
