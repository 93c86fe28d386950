#pragma once
// The date and time boxes of the print dialog's pages: a date box shows dd-mm-yyyy, a time
// box shows hh:mm and holds the four digits hhmm.

#include "platform/text/date.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QString>

#include <functional>
#include <string>

namespace tarnok {

inline QDate to_qdate(const text::date& d)
{
    return d.empty() ? QDate::currentDate() : QDate(d.year(), d.month(), d.day());
}

inline text::date from_qdate(const QDate& d)
{
    return text::date::from_ymd(d.year(), d.month(), d.day());
}

inline std::string digits_of(const QLineEdit* box)
{
    std::string digits;
    for (QChar c : box->text())
        if (c.isDigit()) digits += char(c.unicode());
    return digits;
}

inline QString with_colon(const std::string& hhmm)
{
    return hhmm.size() == 4 ? QString::fromStdString(hhmm.substr(0, 2) + ":" + hhmm.substr(2))
                            : QString();
}

inline QLineEdit* time_box(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setInputMask("99:99");
    box->setMaximumWidth(60);
    return box;
}

// "Deze (afdruk)datum gebruiken:" with its date and time on one row of `grid`. `changed`
// hears the box's new state and, while it is ticked, every change of the date or the time;
// nothing is heard while `quiet` says the page is being filled.
struct alternative_date_boxes
{
    QCheckBox* check;
    QDateEdit* date;
    QLineEdit* time;
};

inline alternative_date_boxes alternative_date_row(QWidget* parent, QGridLayout* grid, int row,
                                                   const char* caption,
                                                   std::function<bool()> quiet,
                                                   std::function<void(bool)> changed)
{
    alternative_date_boxes b{new QCheckBox(QString::fromUtf8(caption), parent),
                             new QDateEdit(parent), time_box(parent)};
    b.date->setDisplayFormat("dd-MM-yyyy");
    grid->addWidget(b.check, row, 0);
    grid->addWidget(b.date, row, 1);
    grid->addWidget(b.time, row, 2);
    QObject::connect(b.check, &QCheckBox::toggled, parent, [quiet, changed](bool on) {
        if (!quiet() && changed) changed(on);
    });
    auto again = [quiet, changed, check = b.check] {
        if (!quiet() && check->isChecked() && changed) changed(true);
    };
    QObject::connect(b.date, &QDateEdit::dateChanged, parent, again);
    QObject::connect(b.time, &QLineEdit::textChanged, parent, again);
    return b;
}

} // namespace tarnok
