/*
 * Fills a font list and a font size list from the installed fonts, and sets up a date field with a
 * calendar.
 */
#include "app/windows/list_controls.h"

#include <QCalendarWidget>
#include <QFontDatabase>

#include <algorithm>

namespace tarnok {

cbofontname::cbofontname(QWidget* parent) : QComboBox(parent)
{
    addItems(QFontDatabase::families());
}

cbofontsize::cbofontsize(QWidget* parent) : QComboBox(parent) {}

// The bounds count only for scalable fonts: the defaults 6 and 24 give 8 to 18, and a smallest
// size of 12 gives 12 to 18. Bounds that exclude each other give an empty list.
std::vector<int> cbofontsize::sizes(bool scalable, const std::vector<int>& fixed,
                                    int nsmallestfont, int nlargestfont)
{
    std::vector<int> out;
    if (scalable) {
        for (int s = std::max(nsmallestfont, 8); s <= std::min(nlargestfont, 18); ++s)
            out.push_back(s);
        return out;
    }
    for (int s : fixed)
        if (s >= 8 && s <= 18) out.push_back(s);
    return out;
}

void cbofontsize::filllist(const QString& font_name)
{
    clear();
    const bool scalable = QFontDatabase::isScalable(font_name);
    std::vector<int> fixed;
    for (int s : QFontDatabase::pointSizes(font_name))
        fixed.push_back(s);
    for (int s : sizes(scalable, fixed, nsmallestfont, nlargestfont))
        addItem(QString::number(s));
}

datepicker::datepicker(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat("dd-MM-yyyy");
    setCalendarPopup(true);
    // calendarWidget() returns null until the calendar popup is switched on, so this must come
    // last.
    calendarWidget()->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
}

} // namespace tarnok
