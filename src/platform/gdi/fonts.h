#pragma once
// Fonts for all text drawing: the Windows face names of the stored texts mapped to
// metric-compatible families installed from Debian (fonts-liberation, fonts-dejavu-core),
// measured at 96 logical pixels per inch without hinting or kerning, so that widths and
// line breaks are the same on every machine. Needs a QGuiApplication.

#include <QFont>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

class QPaintDevice;

namespace gdi {

inline constexpr int logical_dpi = 96;
inline constexpr int twips_per_pixel = 1440 / logical_dpi; // 15

// The installed family used for a Windows face name (compared without regard to case):
// Arial, Helvetica, MS Sans Serif -> Liberation Sans; Arial Narrow -> Liberation Sans
// Narrow; Times New Roman, Times -> Liberation Serif; Courier New, Courier -> Liberation
// Mono; Tahoma, Verdana, Lucida Sans, Segoe UI -> DejaVu Sans. Another name is used as
// it is when such a family is installed, else Liberation Sans.
QString family_for(std::string_view windows_name);

// A font of that face at `points` for a device of 96 dpi (see reference_device); its
// pixel size is whole, as GDI makes it (10 pt: 13 px).
QFont font(std::string_view windows_name, double points, bool bold = false, bool italic = false,
           bool underline = false, bool strike = false);

// The same font laid out without OpenType shaping (one glyph per character at its own
// advance), which is several times faster. Only the Liberation families qualify: they have
// no ligatures, so for characters of which is_plain_latin holds, glyphs and widths are
// those of shaped text. Any other family comes back as it is.
QFont unshaped(const QFont& f);
// The printable characters of code page 1252 (but the soft hyphen, which shaping hides),
// tab and line separator.
bool is_plain_latin(char16_t c);

// A 96-dpi paint device to lay text out and measure against, whatever the screen.
QPaintDevice* reference_device();

// Width in pixels at 96 dpi.
double text_width(const QFont& f, const QString& text);

// Families of the mapping that are not installed (empty on a correct set-up).
std::vector<std::string> missing_families();

} // namespace gdi
