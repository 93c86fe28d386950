#pragma once
// The "OK" (default) and "Annuleren" buttons of the window's small forms, under a strip
// of the layout that `setbuttons` places them over.

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnok::forms {

inline void ok_and_cancel(QDialog& form, QVBoxLayout& layout, QPushButton*& ok,
                          QPushButton*& cancel)
{
    auto* strip = new QWidget(&form);
    strip->setMinimumHeight(30);
    layout.addWidget(strip);
    ok = new QPushButton("OK", &form);
    cancel = new QPushButton("Annuleren", &form);
    ok->setDefault(true);
}

} // namespace tarnok::forms
