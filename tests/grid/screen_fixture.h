/*
 * Sets up a window whose drawing can be checked in two ways: as the list of laid-out screen lines
 * and as pixels of the image behind its device context. A constructor picks the document, and
 * SetUp then fixes the geometry and builds sheet, formatter and screen manager on top of the
 * window. Nothing is laid out or drawn there: a test adds its rows, moves with `go`, and calls the
 * screen manager itself before it reads lines or pixels.
 */
#pragma once
// A document window with sheet, formatter and screen manager over a small document:
// ten lines of 15 pixels from y = 30, rows added with `row`; over a document `make`
// writes into the fixture's folder; or over a new document of a template.

#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "recording_window.h"
#include "window/views/view_switch.h"

#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class screen_fixture : public ::testing::Test
{
protected:
    using document_maker = std::filesystem::path (*)(const QTemporaryDir&);
    // `make` runs inside the initializer, so its document is written before the window opens it.
    // Without `make`, `how` has no effect.
    explicit screen_fixture(document_maker make = nullptr,
                            document_start how = document_start::opened)
        : owned(make ? std::make_unique<recording_window>(make(folder), how)
                     : std::make_unique<recording_window>()),
          window(*owned)
    {
    }
    explicit screen_fixture(const new_document_of& templ)
        : owned(std::make_unique<recording_window>(templ)), window(*owned)
    {
    }
    void SetUp() override
    {
        window.width = 600;
        window.height = 300;
        window.bestektop = 30;
        window.bestekbottom = 30 + 10 * 15;
        tarnok::views::switch_module(window.getlocals(), "BSTK");
        window.getlocals().breedtetekstkolom = 9.119; // as the screen manager sets it
        // The order matters: the formatter takes the sheet, and the screen manager takes both.
        sh = std::make_unique<tarnok::sheet>(window);
        fe = std::make_unique<tarnok::rtfedit>(*sh);
        window.rtf = fe.get();
        scm = std::make_unique<tarnok::schermmanager>(window, *sh, *fe);
    }
    // The window holds a bare pointer to the formatter, which is destroyed before the window, so
    // the pointer is cleared first.
    void TearDown() override { window.rtf = nullptr; }

    // Appends a row; returns its record number.
    long row(const std::string& part, const std::string& indicatief, double regelnr,
             const std::string& text = {}, const std::string& extra_field = {},
             const std::string& extra_value = {})
    {
        // `tekst` gets at most the first 100 bytes, so a text of 130 is whole only in `tekstrtf`.
        std::vector<std::pair<std::string, xbase::value>> values = {
            {"bestekdeel", part},
            {"indicatief", indicatief},
            {"regelnr", regelnr},
            {"tekstrtf", text},
            {"tekst", text.substr(0, std::min<size_t>(text.size(), 100))}};
        if (!extra_field.empty()) values.emplace_back(extra_field, extra_value);
        window.add_row(values);
        return window.document_table().recno();
    }

public:
    // The screen lines as (record, display line, count, top).
    struct line
    {
        long recno;
        int regelnr, aantalregels, y;
        bool operator==(const line&) const = default;
    };

protected:
    std::vector<line> lines() const
    {
        std::vector<line> out;
        for (int i = 1; i <= scm->regelaantal(); ++i) {
            const auto& r = scm->regels[std::size_t(i)];
            out.push_back({r.recno, r.regelnr, r.aantalregels, r.y});
        }
        return out;
    }
    const QImage& image() { return window.control().hdc()->image(); }
    // The mask drops alpha, so colours compare as plain 0xRRGGBB values.
    QRgb at(int x, int y) { return image().pixel(x, y) & 0xFFFFFF; }
    // Non-background pixels of the band.
    int ink(const QRect& r)
    {
        int n = 0;
        // QRect's bottom and right are inclusive: top 31 with height 13 covers rows 31 to 43.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += at(x, y) != 0xFFFFFF;
        return n;
    }
    void go(long record) { window.document_table().go(record); }

    // Declared before `owned`, because the constructor passes it to `make`; it also outlives the
    // window.
    QTemporaryDir folder;
    std::unique_ptr<recording_window> owned;
    recording_window& window;
    std::unique_ptr<tarnok::sheet> sh;
    std::unique_ptr<tarnok::rtfedit> fe;
    std::unique_ptr<tarnok::schermmanager> scm;
};

inline std::ostream& operator<<(std::ostream& o, const screen_fixture::line& l)
{
    // Record 7, second of three display lines, at y 45 prints as {7,1/3 y45}.
    return o << "{" << l.recno << "," << l.regelnr << "/" << l.aantalregels << " y" << l.y << "}";
}
