#pragma once
// A tab stop as Qt's text layout takes it, `shift` pixels to the left of where it stands
// (a layout counts from the start of its own lines). A decimal stop whose numbers have no
// comma ends them there, as a right stop does.

#include "platform/gdi/fonts.h"
#include "platform/rtf/document.h"

#include <QTextOption>

namespace rtf::detail {

// The decimal separator of the texts' amounts.
inline constexpr char16_t decimal_separator = u',';

inline QTextOption::Tab qt_tab(const tab_stop& t, double shift, bool has_separator = true)
{
    const double at = t.position / double(gdi::twips_per_pixel) - shift;
    switch (t.align) {
    case tab_stop::kind::right:
        return QTextOption::Tab(at, QTextOption::RightTab);
    case tab_stop::kind::centre:
        return QTextOption::Tab(at, QTextOption::CenterTab);
    case tab_stop::kind::decimal:
        if (!has_separator) return QTextOption::Tab(at, QTextOption::RightTab);
        return QTextOption::Tab(at, QTextOption::DelimiterTab, QChar(decimal_separator));
    default:
        return QTextOption::Tab(at, QTextOption::LeftTab);
    }
}

} // namespace rtf::detail
