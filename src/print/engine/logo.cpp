/*
 * Prints the logo of a page and works out the height it takes. A text logo (.GBL) is a small
 * script that text_logo draws while logo_room asks for its height; a bitmap (.BMP) is only
 * measured there and is drawn by logo. The room goes back to the caller and is also kept in
 * o.ypagnr.
 */
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/engine/rawprint.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace tarnok {

namespace {

bool ends_nocase(const std::string& file, std::string_view extension)
{
    // The extension has to be given in upper case, as only the file name is converted.
    return text::upper_ascii(text::right(file, long(extension.size()))) == extension;
}

bool exists(const std::string& file)
{
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

// The lines of a text logo, each read in pieces of at most 254 characters; false when the
// file cannot be read.
bool read_logo_lines(const std::string& file, std::vector<std::string>& lines)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) return false;
    std::size_t from = 0;
    while (from < bytes.size()) {
        std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos) end = bytes.size();
        std::string line = text::from_cp1252(bytes.substr(from, end - from));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The do-while keeps an empty line as an entry of its own. A line of 300 characters gives
        // pieces of 254 and 46.
        do {
            lines.push_back(text::left(line, 254));
            line = text::substr(line, 255);
        } while (!line.empty());
        from = end + 1;
    }
    return true;
}

} // namespace

double rawprint::text_logo(const std::string& file)
{
    std::vector<std::string> lines;
    if (!read_logo_lines(file, lines)) return 0;
    vsview& s = *printcontrol;
    double x = calcx(settings_->logox), room = 0;
    for (const std::string& line : lines) {
        const std::string key = text::upper(text::left(line, 8));
        if (key == "FONTNAME") {
            // The value starts one character after the key: at 10 behind the eight letters of
            // FONTNAME, at 7 behind TEKST.
            s.setcustomfontname(text::substr(line, 10));
        } else if (key == "FONTSIZE") {
            // A size that is no positive number keeps the size before.
            const double points = text::val(text::substr(line, 10));
            if (points > 0) s.fontsize(points);
            // Only FONTSIZE lines add to the room, so a logo without one returns 0.
            room = std::max(room, s.textheight());
        } else if (text::left(key, 5) == "TEKST") {
            const std::string value = text::substr(line, 7);
            s.currentx(x);
            s.currenty(0);
            s.text(value);
            x = s.currentx() + s.gettextw(value);
        }
    }
    return room;
}

double rawprint::logo_room()
{
    vsview& s = *printcontrol;
    settings& o = *settings_;
    const std::string& file = o.logobestandnaam;
    double room = 0;
    if (o.printlogo == 1 && o.afdruk.rfind("basiskeuringsplan", 0) != 0 && exists(file)) {
        if (ends_nocase(file, ".GBL")) {
            room = text_logo(file);
            // The logo is already drawn by now; a set height only replaces the room.
            if (o.logohoogte != 0) room = calcx(o.logohoogte);
        } else if (ends_nocase(file, ".BMP")) {
            room = o.logohoogte != 0 ? calcx(o.logohoogte) : s.pictureheight(file);
        }
    }
    // Measured in the font in force now, which a text logo may have changed.
    if (o.afdruk == "calculatievorad") room += 1.5 * s.textheight();
    o.ypagnr = room;
    return room;
}

void rawprint::logo(int page)
{
    const settings& o = *settings_;
    const auto& own = job_.joblogo;
    // A job's own logo supplies the file, the switch and x. Width and height still come from the
    // settings, where 0 means the picture's own size.
    const std::string& file = own ? own->logobestandnaam : o.logobestandnaam;
    const int printlogo = own ? own->printlogo : o.printlogo;
    const double logox = own ? own->logox : o.logox;
    if (printlogo != 1 || !ends_nocase(file, ".BMP") || !exists(file)) return;
    vsview& s = *printcontrol;
    const double width = o.logobreedte != 0 ? calcx(o.logobreedte) : s.picturewidth(file);
    const double height = o.logohoogte != 0 ? calcx(o.logohoogte) : s.pictureheight(file);
    const bool even = o.dubbelzijdig == 1 && page % 2 == 0;
    // Mirrored on even pages: with a printable width of 10000, a logox of 500 and a width of 2000,
    // x is 7500.
    const double x = even ? printable_width() - calcx(logox) - width : calcx(logox);
    s.drawpicture(file, x, 0, width, height);
}

} // namespace tarnok
