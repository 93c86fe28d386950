#pragma once
// A tab stop as Qt's text layout takes it, `shift` pixels to the left of where it stands
// (a layout counts from the start of its own lines). A decimal stop aligns the decimal
// separator the paragraph's numbers use; numbers without one end there, as at a right stop.

#include "platform/gdi/fonts.h"
#include "platform/rtf/document.h"

#include <QString>
#include <QTextOption>

namespace rtf::detail {

// The decimal separator of a paragraph's amounts, in the first text after a tab that has
// one: its last comma or point, a point before which a comma stands ("1.234,50" a comma,
// "1,234.50" a point), a point alone unless three digits end the number behind it, as a
// Dutch thousands point does ("12.5" a point, "1.234" none); none without either.
inline QChar decimal_separator_of(const QString& text)
{
    for (qsizetype i = text.indexOf(u'\t'); i >= 0; i = text.indexOf(u'\t', i + 1)) {
        qsizetype end = i + 1;
        while (end < text.size() && text[end] != u'\t' && text[end] != QChar::LineSeparator)
            ++end;
        const QStringView part = QStringView(text).mid(i + 1, end - i - 1);
        const qsizetype comma = part.lastIndexOf(u','), point = part.lastIndexOf(u'.');
        if (comma > point) return u',';
        if (point < 0) continue;
        if (comma >= 0) return u'.';
        qsizetype digits = point + 1;
        while (digits < part.size() && part[digits].isDigit())
            ++digits;
        if (digits - point - 1 != 3) return u'.';
    }
    return {};
}

inline QTextOption::Tab qt_tab(const tab_stop& t, double shift, QChar separator)
{
    const double at = t.position / double(gdi::twips_per_pixel) - shift;
    switch (t.align) {
    case tab_stop::kind::right:
        return QTextOption::Tab(at, QTextOption::RightTab);
    case tab_stop::kind::centre:
        return QTextOption::Tab(at, QTextOption::CenterTab);
    case tab_stop::kind::decimal:
        if (separator.isNull()) return QTextOption::Tab(at, QTextOption::RightTab);
        return QTextOption::Tab(at, QTextOption::DelimiterTab, separator);
    default:
        return QTextOption::Tab(at, QTextOption::LeftTab);
    }
}

} // namespace rtf::detail
