/*
 * Places table cells and draws a table's closing lines at the column stops in tabs23. Both closing
 * methods draw the same lines from the given top down to the current y and differ only in which
 * part comes first.
 */
#include "print/engine/print_job.h"
#include "print/engine/rawprint.h"

namespace tarnok {

// Alignment 3 ends the text 0.15 cm before the next stop, 2 centres it over `span` columns, and
// other values start it at the stop.
void rawprint::lijnencel(const std::string& text, int column, int alignment, int span)
{
    vsview& s = *printcontrol;
    const double at = calcx(tabs23(column));
    double x = at;
    if (alignment == 3)
        x = (tabs23(column + 1) - 0.15) * twipspercm - s.gettextw(text);
    else if (alignment == 2)
        x = at + (calcx(tabs23(column + span)) - at - s.gettextw(text)) / 2;
    s.currentx(x);
    s.text(text);
}

void rawprint::closing_verticals(double top)
{
    vsview& s = *printcontrol;
    const double y = s.currenty();
    for (int n = 1; n <= iclose; ++n) {
        const double x = calcx(tabs23(n)) - (n == iclose ? 0 : 30);
        s.drawline2(x, top, x, y);
    }
}

void rawprint::lijnensluiten(double top)
{
    closing_verticals(top);
    const double y = printcontrol->currenty();
    printcontrol->drawline2(calcx(tabs23(1)) - 30, y, calcx(tabs23(iclose)), y);
}

void rawprint::sheetlijnen(double top)
{
    const double y = printcontrol->currenty();
    printcontrol->drawline2(calcx(tabs23(1)) - 30, y, calcx(tabs23(iclose)), y);
    closing_verticals(top);
}

} // namespace tarnok
