/*
 * Draws small paletted pictures in memory by plotting palette indices, and serialises them as
 * uncompressed Windows bitmaps. write_state_icons picks the missing files, gets each picture from
 * state_icon and passes it to write_bitmap. An icon with an empty key means there is no such
 * picture, and nothing is written for it.
 */
#include "viewctl/icons.h"

#include <QFile>

#include <cstdint>
#include <system_error>

namespace viewctl {

namespace {

// The sixteen colours of a 4-bit Windows bitmap.
const std::vector<QColor>& vga_palette()
{
    static const std::vector<QColor> p = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    return p;
}
// Indices into vga_palette, so the two must keep the same order: navy is 4, the entry {0, 0, 128}.
enum vga : unsigned char {
    black = 0,
    dark_red = 1,
    green = 2,
    navy = 4,
    silver = 7,
    grey = 8,
    white = 15
};

icon blank(std::string key, int w, int h, int depth, std::vector<QColor> palette,
           unsigned char fill)
{
    icon i{std::move(key), w, h, depth, std::move(palette), {}};
    i.pixels.assign(std::size_t(w) * h, fill);
    return i;
}

// Points outside the picture are dropped, so the drawing loops need no bounds checks of their own.
void set(icon& i, int x, int y, unsigned char index)
{
    if (x >= 0 && y >= 0 && x < i.width && y < i.height)
        i.pixels[std::size_t(y) * i.width + x] = index;
}

void frame(icon& i, unsigned char index)
{
    for (int x = 0; x < i.width; ++x) {
        set(i, x, 0, index);
        set(i, x, i.height - 1, index);
    }
    for (int y = 0; y < i.height; ++y) {
        set(i, 0, y, index);
        set(i, i.width - 1, y, index);
    }
}

icon check_box(std::string key, bool checked)
{
    // 8 bits: white, navy frame, dark teal mark.
    std::vector<QColor> palette = {QColor(255, 255, 255), QColor(0, 0, 128), QColor(0, 64, 64)};
    // The drawing uses indices 0 to 2; black fills the rest of the 256 entries an 8-bit picture
    // can address.
    palette.resize(256, QColor(0, 0, 0));
    icon i = blank(std::move(key), 11, 10, 8, std::move(palette), 0);
    frame(i, 1);
    if (checked) {
        // A tick two pixels thick: down from (2,4) to (4,6), up to (8,2).
        const int xs[] = {2, 3, 4, 5, 6, 7, 8};
        const int ys[] = {4, 5, 6, 5, 4, 3, 2};
        // Each step also sets the pixel below, which gives the thickness: n = 2 sets (4,6) and
        // (4,7).
        for (int n = 0; n < 7; ++n) {
            set(i, xs[n], ys[n], 2);
            set(i, xs[n], ys[n] + 1, 2);
        }
    }
    return i;
}

} // namespace

icon state_icon(const std::string& key)
{
    if (key == "checked2") return check_box(key, true);
    if (key == "unchecked2") return check_box(key, false);
    if (key == "formule") {
        icon i = blank(key, 10, 10, 4, vga_palette(), white);
        // Two bars six pixels long, on rows 3-4 and 6-7 with row 5 left clear, form an equals
        // sign.
        for (int x = 0; x < 6; ++x)
            for (int y : {3, 4, 6, 7})
                set(i, x, y, dark_red);
        return i;
    }
    if (key == "geenformule") {
        icon i = blank(key, 10, 10, 4, vga_palette(), white);
        // Two diagonals, each two pixels wide, cross within columns 0 to 6: row 3 gets x = 0, 1, 5
        // and 6, and so does row 8.
        for (int n = 0; n < 6; ++n) {
            set(i, n, 3 + n, dark_red);
            set(i, n + 1, 3 + n, dark_red);
            set(i, 6 - n, 3 + n, dark_red);
            set(i, 5 - n, 3 + n, dark_red);
        }
        return i;
    }
    if (key == "sheet") {
        icon i = blank(key, 10, 10, 4, vga_palette(), green);
        // A white square one pixel inside the edge, which leaves a green border around it.
        for (int n = 1; n <= 8; ++n) {
            set(i, n, 1, white);
            set(i, n, 8, white);
            set(i, 1, n, white);
            set(i, 8, n, white);
        }
        for (int n = 2; n <= 7; ++n)
            set(i, n, n, silver);
        return i;
    }
    if (key == "plus" || key == "min") {
        icon i = blank(key, 9, 9, 4, vga_palette(), white);
        frame(i, grey);
        // Row 4 is the middle of the nine; the plus adds the same stroke down column 4.
        for (int n = 2; n <= 6; ++n) {
            set(i, n, 4, black);
            if (key == "plus") set(i, 4, n, black);
        }
        return i;
    }
    return {};
}

// Expects a depth of 4 or 8 and width * height entries in `pixels`. The whole file is built in
// memory first, so the sizes in the header must be worked out before any data is appended.
bool write_bitmap(const std::filesystem::path& file, const icon& picture)
{
    const int colours = 1 << picture.depth;
    // Bitmap rows are padded to a multiple of four bytes: 10 pixels of 4 bits are 40 bits, which
    // take 8 bytes; 11 pixels of 8 bits take 12.
    const int row_bytes = ((picture.width * picture.depth + 31) / 32) * 4;
    // File header, info header and four bytes per colour: 14 + 40 + 64 = 118 for a 4-bit picture.
    const std::uint32_t offset = 14 + 40 + 4 * colours;
    const std::uint32_t size = offset + std::uint32_t(row_bytes) * picture.height;
    QByteArray out;
    // Low byte first, as the format requires, whatever the byte order of the machine.
    auto u16 = [&](std::uint32_t v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out.append("BM", 2);
    u32(size);
    u32(0);
    u32(offset);
    u32(40);
    u32(std::uint32_t(picture.width));
    u32(std::uint32_t(picture.height));
    u16(1);
    u16(std::uint32_t(picture.depth));
    u32(0); // no compression
    u32(std::uint32_t(row_bytes) * picture.height);
    u32(3780); // 96 dots per inch
    u32(3780);
    u32(std::uint32_t(colours));
    u32(0);
    // Writes exactly `colours` entries because the pixel offset counts on them; a shorter palette
    // is filled up with black. The byte order is blue, green, red, zero.
    for (int n = 0; n < colours; ++n) {
        const QColor c = n < int(picture.palette.size()) ? picture.palette[n] : QColor(0, 0, 0);
        out.append(char(c.blue()));
        out.append(char(c.green()));
        out.append(char(c.red()));
        out.append('\0');
    }
    // A positive height in the header means the bottom row comes first.
    for (int y = picture.height - 1; y >= 0; --y) {
        QByteArray row(row_bytes, '\0');
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char v = picture.pixels[std::size_t(y) * picture.width + x];
            // At 4 bits two pixels share a byte, the even x in the high half: indices 15 and 1
            // give 0xF1.
            if (picture.depth == 8)
                row[x] = char(v);
            else
                row[x / 2] = char(row[x / 2] | (x % 2 ? v : v << 4));
        }
        out.append(row);
    }
    QFile f(QString::fromStdString(file.string()));
    // NewOnly makes the open fail if the file has appeared since the caller looked, so it is not
    // overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    return f.write(out) == out.size() && f.flush();
}

std::vector<std::filesystem::path> write_state_icons(const std::filesystem::path& folder,
                                                     bool with_geenformule)
{
    std::vector<std::filesystem::path> written;
    auto present = [&](const std::string& name) {
        // With an error code the lookup does not throw; an error reads as missing.
        std::error_code ec;
        return std::filesystem::exists(folder / name, ec);
    };
    auto write = [&](const char* key) {
        const icon i = state_icon(key);
        const auto file = folder / (std::string(key) + ".bmp");
        if (!i.key.empty() && write_bitmap(file, i)) written.push_back(file);
    };
    // unchecked2.bmp stands for the set of six: while it exists the other five are not looked at.
    if (!present("unchecked2.bmp"))
        for (const char* key : {"unchecked2", "checked2", "formule", "sheet", "plus", "min"})
            if (!present(std::string(key) + ".bmp")) write(key);
    if (with_geenformule && !present("geenformule.bmp")) write("geenformule");
    return written;
}

} // namespace viewctl
