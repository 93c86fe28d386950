#pragma once
// Windows colour numbers (red + 256 * green + 65536 * blue), as the settings and the
// stored texts keep colours, to and from Qt colours.

#include <QColor>

namespace gdi {

inline QColor colour(long windows_colour)
{
    return QColor(static_cast<int>(windows_colour & 0xFF),
                  static_cast<int>((windows_colour >> 8) & 0xFF),
                  static_cast<int>((windows_colour >> 16) & 0xFF));
}

inline long windows_colour(const QColor& c)
{
    return c.red() + 256L * c.green() + 65536L * c.blue();
}

} // namespace gdi
