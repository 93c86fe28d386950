#pragma once
// Windows colour numbers (red + 256 * green + 65536 * blue), as the settings and the
// stored texts keep colours, to and from Qt colours.

#include <QColor>

#include <cstdint>
#include <iterator>
#include <optional>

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

// An OLE colour (0x00BBGGRR, or 0x80000000 plus a system colour index) as a Windows
// colour; the system colours are the classic Windows scheme, the same on every
// machine. Nothing for an unknown index or any other high byte.
inline std::optional<long> ole_translate_color(std::uint32_t ole)
{
    static constexpr long system_colours[] = {
        0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};
    const std::uint32_t high = ole >> 24;
    if (high == 0) return long(ole & 0xFFFFFF);
    if (high == 0x80) {
        const std::uint32_t index = ole & 0xFFFFFF;
        if (index < std::size(system_colours)) return system_colours[index];
    }
    return std::nullopt;
}

} // namespace gdi
