#pragma once
// The date and time boxes of the print dialog's pages: a date box shows dd-mm-yyyy, a time
// box shows hh:mm and holds the four digits hhmm.

#include "platform/text/date.h"

#include <QDate>
#include <QLineEdit>
#include <QString>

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

} // namespace tarnok
