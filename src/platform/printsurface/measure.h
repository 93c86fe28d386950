#pragma once
// Text measured for print: the mapped family at the font's exact point size on a device of
// 1440 dots per inch (one dot a twip), without hinting, so that widths and heights are the
// same on every machine whatever screen or printer is present. Needs a QGuiApplication.

#include "platform/printsurface/pages.h"

#include <QFont>

#include <string_view>

namespace printsurface {

// The font whose pixel size is its size in twips; `plain` lays out a text of plain Latin
// characters without shaping (gdi::unshaped), which gives the same glyphs and widths
// several times faster.
QFont print_font(const font_style& f, bool plain = false);
// The same for a family already mapped from the font's name: touches no cache, so any
// thread may call it.
QFont print_font(const QString& family, const font_style& f, bool plain = false);
// Every character of the text is one for which gdi::is_plain_latin holds.
bool is_plain_text(std::string_view text);

double text_width(const font_style& f, std::string_view text);
// The first count of characters from the start of the text whose `text_width` reaches
// `width`, 0 when the whole text stays below it; -1 when the text is not measured as the
// sum of its characters' widths (then only measuring each prefix tells).
long reaching_count(const font_style& f, std::string_view text, double width);
// The height of a line of text: ascent plus descent.
double text_height(const font_style& f);
double text_ascent(const font_style& f);

} // namespace printsurface
