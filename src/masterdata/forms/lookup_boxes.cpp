/*
 * Edit boxes that turn gaining and losing focus into calls of their owner's hooks. The look-up box
 * searches a table of the owner's workspace by moving its record pointer, so each search runs
 * under a position guard. A choice from the picker is presented as typed input, which lets the
 * form store it along the usual path. Derived boxes change only how a value becomes a key and how
 * a picker's answer becomes a value.
 */
#include "masterdata/forms/lookup_boxes.h"

#include "app/procedures/questions.h"
#include "masterdata/forms/catalogusmodaltree.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <QKeyEvent>
#include <QLabel>

#include <cmath>

namespace tarnok {

using xbase::table;
using xbase::value;

txt::txt(QWidget* parent) : QLineEdit(parent) {}

// The value is remembered even when `userwhen` refuses, because leave() compares with it.
bool txt::enter()
{
    currvalue = text().toStdString();
    return !userwhen || userwhen();
}

// An unchanged text counts as valid without asking `uservalid`.
bool txt::leave()
{
    if (text().toStdString() == currvalue) return true;
    return !uservalid || uservalid();
}

void txt::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    enter();
}

// The focus has already moved, so the answer of leave() is dropped; it matters only to direct
// callers.
void txt::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    leave();
}

zplookuptxt::zplookuptxt(xbase::session& workspace, QWidget* parent)
    : QLineEdit(parent), workspace_(workspace)
{
    // textChanged also follows setText, so the description keeps up when the form shows another
    // record.
    connect(this, &QLineEdit::textChanged, this, [this] { update_description(); });
}

table* zplookuptxt::lookup_table() const
{
    return clookupfile.empty() ? nullptr : workspace_.find(clookupfile);
}

// To be called after the look-up names are set. Without an order of its own the box uses the tag
// named after the look-up field.
bool zplookuptxt::init()
{
    if (userinit && !userinit()) return false;
    table* t = lookup_table();
    if (!t) return true;
    if (const int f = t->field_index(clookupfield); f >= 0) setMaxLength(t->field(f).width);
    setToolTip("Toets F3 voor zoeklijst, F8 voor stamgegevens");
    if (corder.empty()) corder = clookupfield;
    update_description();
    return true;
}

// Leaves the table on the row found and in the order `corder`, so callers guard the position. A
// table without that tag counts as not holding the value.
bool zplookuptxt::found(table& t) const
{
    const std::string typed = text::rtrim(text().toStdString());
    const std::string key = key_of(typed);
    const value sought = numeric ? value(text::val(typed)) : value(key);
    return t.has_tag(corder) && (t.set_order(corder), t.seek(sought));
}

void zplookuptxt::update_description()
{
    table* t = lookup_table();
    if (!t || corder.empty() || text::alltrim(text().toStdString()).empty()) return;
    setmessage("");
    xbase::position_guard keep(*t);
    if (!found(*t)) return;
    std::string description;
    // When the table has both fields, `omschrijf` wins because it is read last.
    if (t->has_field("opmerking")) description = text::alltrim(t->get("opmerking").as_string());
    if (t->has_field("omschrijf")) description = text::alltrim(t->get("omschrijf").as_string());
    setmessage(description);
}

void zplookuptxt::setmessage(const std::string& caption)
{
    if (cobjectomschrijving.empty() || !parentWidget()) return;
    if (auto* label =
            parentWidget()->findChild<QLabel*>(QString::fromStdString(cobjectomschrijving)))
        label->setText(QString::fromStdString(caption));
}

bool zplookuptxt::enter()
{
    oldvalue = text().toStdString();
    update_description();
    return !userwhen || userwhen();
}

// An unknown value only changes the message; the answer comes from `uservalid` alone, which is
// asked even when the text has not changed.
bool zplookuptxt::leave()
{
    table* t = lookup_table();
    if (t && !corder.empty()) {
        xbase::position_guard keep(*t);
        if (!found(*t)) setmessage("Waarde niet gevonden");
    }
    return !uservalid || uservalid(text().toStdString());
}

int zplookuptxt::number_width() const
{
    table* t = lookup_table();
    const int f = t ? t->field_index("nummer") : -1;
    return f >= 0 ? t->field(f).width : 0;
}

bool zplookuptxt::pick()
{
    if (isReadOnly() || !lookup_table()) return true;
    zetmessage("Zoeken...");
    const std::string answer = catalogusmodaltree(text().toStdString(), clookupfile);
    if (!answer.empty()) {
        // The answer is first reduced to the number and cut to the width of `nummer`. A numeric
        // box then rewrites it as a whole number, so "0012" becomes "12".
        std::string chosen = text::alltrim(text::left(from_picker(answer), number_width()));
        if (numeric) chosen = text::alltrim(text::str(std::round(text::val(chosen)), 20));
        // The choice is the user's input, as a typed value: the form stores it.
        if (QString::fromStdString(chosen) != text()) {
            // setText clears the modified mark, so the mark has to be set after it and before
            // editingFinished.
            setText(QString::fromStdString(chosen));
            setModified(true);
            emit editingFinished();
        }
    }
    return leave();
}

void zplookuptxt::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    enter();
}

void zplookuptxt::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    leave();
}

// Plain F3 is consumed here. Other keys, F3 with a modifier included, reach `userkeypress` first
// and then the edit box, whatever the hook does.
void zplookuptxt::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        pick();
        return;
    }
    if (userkeypress) userkeypress(event->key(), static_cast<int>(event->modifiers()));
    QLineEdit::keyPressEvent(event);
}

zplookuptaritxt::zplookuptaritxt(xbase::session& workspace, QWidget* parent)
    : zplookuptxt(workspace, parent)
{
    clookupfile = "tari";
    clookupfield = "nummer";
    corder = "tari_c";
}

// The key starts with set 0 written six wide, so number 123 is sought as five blanks, "0" and
// "123".
std::string zplookuptaritxt::key_of(const std::string& value) const
{
    return text::str(0, 6) + value;
}

// The counterpart of key_of(): drops the set part in front, so that the box holds the number
// alone.
std::string zplookuptaritxt::from_picker(const std::string& answer) const
{
    return text::substr(answer, 7);
}

} // namespace tarnok
