/*
 * Converts between the editor's formats and the box's simple types, and strips RTF by loading it
 * into the application's shared box and reading it back as plain text.
 */
#include "app/shell/rtfbox.h"

#include "app/shell/application.h"

namespace tarnok {

rtfbox::rtfbox() = default;

std::optional<long> rtfbox::selcolor() const
{
    const auto colour = edit_.sel_format().colour;
    if (!colour) return std::nullopt;
    return static_cast<long>(colour->colorref());
}

void rtfbox::set_selcolor(long colour)
{
    edit_.set_sel_colour(rtf::rgb::from_colorref(static_cast<std::uint32_t>(colour)));
}

rtfbox::font_info rtfbox::font() const
{
    const rtf::char_format& f = edit_.default_format();
    // 21 half points give 10.5 points.
    return {f.font, f.half_points / 2.0};
}

std::string rtf2tekst(std::string_view text, bool check)
{
    std::string plain(text);
    if (oapp && oapp->rtfbox) {
        // This replaces whatever the shared box held.
        oapp->rtfbox->rtfbox.set_textrtf(text);
        plain = oapp->rtfbox->rtfbox.text();
    }
    if (check)
        for (char& c : plain) {
            // Unsigned, so that bytes from 128 up do not count as below 32.
            const auto u = static_cast<unsigned char>(c);
            if (u < 32 && u != 9 && u != 10 && u != 13) c = ' ';
        }
    return plain;
}

} // namespace tarnok
