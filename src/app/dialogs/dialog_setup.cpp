#include "app/dialogs/dialog_setup.h"

#include "app/shell/application.h"
#include "platform/gdi/fonts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

namespace tarnok {

namespace {

QList<QWidget*> direct_controls(QWidget& w)
{
    return w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

bool is_option_group(QWidget& w)
{
    if (!qobject_cast<QGroupBox*>(&w)) return false;
    const QList<QWidget*> controls = direct_controls(w);
    bool radio = false;
    for (QWidget* c : controls) {
        if (!qobject_cast<QAbstractButton*>(c)) return false;
        radio = radio || qobject_cast<QRadioButton*>(c);
    }
    return radio;
}

QString translated(const QString& caption, const caption_translator& translate)
{
    if (caption.isEmpty()) return caption;
    return QString::fromStdString(translate(caption.toStdString()));
}

void translate_caption(QWidget& w, const caption_translator& translate)
{
    if (w.isWindow()) {
        w.setWindowTitle(translated(w.windowTitle(), translate));
    } else if (auto* b = qobject_cast<QAbstractButton*>(&w)) {
        b->setText(translated(b->text(), translate));
    } else if (auto* l = qobject_cast<QLabel*>(&w)) {
        l->setText(translated(l->text(), translate));
    } else if (auto* g = qobject_cast<QGroupBox*>(&w)) {
        g->setTitle(translated(g->title(), translate));
    }
}

void walk(QWidget& object, const caption_translator& translate, const QFont& font)
{
    if (is_option_group(object)) {
        for (QWidget* c : direct_controls(object))
            c->setFont(font);
        return;
    }
    if (auto* frame = qobject_cast<QTabWidget*>(&object)) {
        frame->setFont(font);
        for (int i = 0; i < frame->count(); ++i) {
            frame->setTabText(i, translated(frame->tabText(i), translate));
            if (QWidget* page = frame->widget(i)) walk(*page, translate, font);
        }
        return;
    }
    object.setFont(font);
    translate_caption(object, translate);
    for (QWidget* c : direct_controls(object)) {
        if (is_option_group(*c) || qobject_cast<QTabWidget*>(c)) {
            walk(*c, translate, font);
            continue;
        }
        c->setFont(font);
        translate_caption(*c, translate);
    }
}

} // namespace

QFont dialog_font()
{
    return gdi::font("Tahoma", 8);
}

void setformfont(QWidget& object)
{
    setformfont(object, [](const std::string& caption) {
        return oapp && oapp->vertaal ? oapp->vertaal->vertalen(caption) : caption;
    });
}

void setformfont(QWidget& object, const caption_translator& translate)
{
    try {
        walk(object, translate, dialog_font());
        // The document windows are painted from their copies while a dialog covers them.
        if (object.isWindow() && oapp) oapp->forms2bitmap(0);
    } catch (const std::exception&) {
        // A failing translation leaves the rest of the captions as they are.
    }
}

void setbuttons(QWidget& form, const std::vector<QWidget*>& buttons)
{
    if (buttons.empty() || !buttons.front()) return;
    const int top = form.height() - buttons.front()->height() - 5;
    int right = form.width() - 5;
    for (QWidget* b : buttons) {
        if (!b) continue;
        b->move(right - b->width(), top);
        right -= b->width() + 5;
    }
}

void centre_on_owner(QWidget& dialog)
{
    QRect over;
    if (QWidget* p = dialog.parentWidget(); p && p->isVisible())
        over = p->window()->frameGeometry();
    else if (QScreen* s = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen())
        over = s->availableGeometry();
    if (!over.isValid()) return;
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(over.center());
    dialog.move(frame.topLeft());
}

} // namespace tarnok
