#include "app/dialogs/setting_controls.h"

#include "app/shell/application.h"
#include "platform/gdi/colours.h"
#include "platform/ui/prompter.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace tarnok {

namespace {

constexpr long white = 16777215;
constexpr long light_grey = 200 + 256L * 200 + 65536L * 200;

rawglobals* global()
{
    return oapp ? oapp->global.get() : nullptr;
}

// The name without its three-letter prefix.
std::string setting_key(const QObject& control)
{
    return control.objectName().mid(3).toStdString();
}

void write_setting(const std::string& key, const xbase::value& v, bool for_all_users)
{
    if (key.empty() || !oapp || !oapp->default_ || !oapp->global) return;
    if (for_all_users)
        oapp->default_->setkeyall("algemeen", key, v);
    else
        oapp->default_->setkey(oapp->global->username, "algemeen", key, v);
}

void offer_all_users(QWidget& control, const QPoint& at, const std::function<void()>& store)
{
    const std::unique_ptr<QMenu> menu = all_users_menu(control);
    if (menu && menu->exec(at) && store) store();
}

// Hidden on purpose, not merely on a page or in a dialog that is not shown (yet).
bool hidden_itself(const QWidget& w)
{
    return w.testAttribute(Qt::WA_WState_ExplicitShowHide) &&
           w.testAttribute(Qt::WA_WState_Hidden);
}

} // namespace

std::unique_ptr<QMenu> all_users_menu(QWidget& control)
{
    const rawglobals* g = global();
    if (!g || !g->isbeheerder) return nullptr;
    auto menu = std::make_unique<QMenu>(&control);
    QAction* entry = menu->addAction(QString::fromUtf8("Waarde toekennen aan alle gebruikers"));
    entry->setStatusTip(QString::fromUtf8("Kopieer deze informatie naar alle gebruikers"));
    return menu;
}

chkdefault::chkdefault(const QString& name, QWidget* parent) : QCheckBox(parent)
{
    setObjectName(name);
    bewaarwaarde = [this] { save(true); };
    load();
}

void chkdefault::load()
{
    rawglobals* g = global();
    if (!g) return;
    const std::string key = setting_key(*this);
    if (const bool* p = g->logical_property(key))
        setChecked(*p);
    else if (const double* n = g->number_property(key))
        setChecked(*n != 0);
}

void chkdefault::save(bool for_all_users)
{
    if (hidden_itself(*this)) return;
    const std::string key = setting_key(*this);
    const bool on = isChecked();
    xbase::value v(on);
    if (rawglobals* g = global()) {
        if (bool* p = g->logical_property(key)) {
            *p = on;
        } else if (double* n = g->number_property(key)) {
            // A switch kept as a number stays a number.
            *n = on ? 1 : 0;
            v = xbase::value(*n);
        }
    }
    write_setting(key, v, for_all_users);
}

void chkdefault::contextMenuEvent(QContextMenuEvent* event)
{
    offer_all_users(*this, event->globalPos(), bewaarwaarde);
}

shpdefault::shpdefault(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    bewaarwaarde = [this] { save(true); };
    load();
}

void shpdefault::load()
{
    rawglobals* g = global();
    const long* p = g ? g->colour_property(setting_key(*this)) : nullptr;
    setcolour(p ? *p : 0);
}

void shpdefault::setcolour(long colour)
{
    fillcolor_ = colour;
    bordercolor_ = colour == white ? light_grey : colour;
    update();
}

void shpdefault::save(bool for_all_users)
{
    const std::string key = setting_key(*this);
    if (rawglobals* g = global())
        if (long* p = g->colour_property(key)) *p = fillcolor_;
    write_setting(key, xbase::value(static_cast<double>(fillcolor_)), for_all_users);
}

void shpdefault::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), gdi::colour(fillcolor_));
    painter.setPen(gdi::colour(bordercolor_));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void shpdefault::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    if (const auto chosen = ui::current().choose_colour(fillcolor_)) setcolour(*chosen);
}

void shpdefault::contextMenuEvent(QContextMenuEvent* event)
{
    offer_all_users(*this, event->globalPos(), bewaarwaarde);
}

} // namespace tarnok
