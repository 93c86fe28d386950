#pragma once
// What the road tests of printing share: the sample document in a fresh work folder,
// waiting for a window to go, and the buttons of a toolbar found by their ink.

#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "saved_document.h"

#include "../../platform/printsurface/pdf_tools.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

inline bool gone(qint64 pid, const QString& title)
{
    return eventually([&] { return x_screen::window_of(pid, title, 0) == 0; }, 120000);
}

using screen_judge::ink_runs;

// The PDF whose name starts with `name` in `folder` once it is written to its end (it has a
// page count); empty when it was not within `max_ms`.
inline std::filesystem::path written_pdf(const std::filesystem::path& folder,
                                         const std::string& name, int max_ms = 60000)
{
    const std::filesystem::path pdf = written_file(folder, name, max_ms);
    if (pdf.empty() ||
        !eventually([&] { return !pdf_tools::info(pdf.string())["Pages"].empty(); }, max_ms))
        return {};
    return pdf;
}

// "Bewerken" › "Ga naar..." (Ctrl+G) from the main window `main`: its page "Ga naar" with
// "Bestekspost:" chosen, the item `number` typed into its list and its button "Ga naar";
// the screen once the item heads the grid, a null image when the dialog did not come or
// go.
inline QImage gone_to_item(real_program& p, unsigned long main, const char* number)
{
    x_keyboard::focus(main);
    x_screen::press({"ctrl+g"});
    const unsigned long go = x_screen::window_of(p.pid(), "Zoeken en vervangen", 120000);
    if (!go) return {};
    const QRect g = x_screen::geometry_of(go);
    x_screen::click(g.x() + 29, g.y() + 54);
    x_screen::click(g.x() + 200, g.y() + 56);
    x_screen::press({"ctrl+a"});
    x_screen::type(number);
    x_screen::click(g.x() + 62, g.y() + 139);
    if (!gone(p.pid(), "Zoeken en vervangen")) return {};
    x_keyboard::focus(main);
    return x_screen::settled();
}

// The middle of the toolbar button in the top bar of the window at `at` whose picture is
// the program's drawing `icon` ("pdf.bmp", "kelm_fileprint.bmp", "kelm_excel.bmp",
// "kelm_visi.bmp"), found by its pixels wherever the shown buttons put it; none when it is
// not shown.
inline std::optional<QPoint> toolbar_button(const QImage& shot, const QRect& at,
                                            const std::string& icon)
{
    const QImage picture =
        QImage(QString::fromStdString(std::string(ICON_DRAWINGS "/") + icon + ".xpm"))
            .convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) return std::nullopt;
    const QImage bar = shot.convertToFormat(QImage::Format_RGB32);
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
               std::abs(qBlue(a) - qBlue(b)) < 40;
    };
    const int w = picture.width(), h = picture.height();
    const int bottom = std::min(at.top() + 34, bar.height()) - h;
    const int right = std::min(at.right(), bar.width() - 1) - w;
    for (int y = std::max(at.top(), 0); y <= bottom; ++y)
        for (int x = std::max(at.left(), 0); x <= right; ++x) {
            bool same = true;
            for (int j = 0; j < h && same; ++j)
                for (int i = 0; i < w && same; ++i) {
                    const QRgb p = picture.pixel(i, j);
                    if (qAlpha(p) < 128) continue;
                    same = near(p, bar.pixel(x + i, y + j));
                }
            if (same) return QPoint(x + w / 2, y + h / 2);
        }
    return std::nullopt;
}

// The preview's "PDF", "Afdrukken", "Excel" or "Visi" clicked, found by its picture; false
// when the preview in `shot` at `at` does not show it.
inline bool click_preview_button(const QImage& shot, const QRect& at, const std::string& caption)
{
    const char* icon = caption == "PDF"         ? "pdf.bmp"
                       : caption == "Afdrukken" ? "kelm_fileprint.bmp"
                       : caption == "Excel"     ? "kelm_excel.bmp"
                       : caption == "Visi"      ? "kelm_visi.bmp"
                                                : nullptr;
    if (!icon) return false;
    const std::optional<QPoint> button = toolbar_button(shot, at, icon);
    if (!button) return false;
    x_screen::click(button->x(), button->y());
    return true;
}

// The text of the PDF `pdf` (`pdftotext -layout` with `options`) once it holds some: a file
// just come may not be written to its end yet; empty when it held none within `max_ms`.
inline std::string pdf_words(const std::filesystem::path& pdf, const std::string& options = {},
                             int max_ms = 60000)
{
    std::string words;
    eventually(
        [&] {
            words = pdf_tools::run("pdftotext -layout " + options + " " +
                                   pdf_tools::quoted(pdf.string()) + " -");
            return words.find_first_not_of(" \n\f") != std::string::npos;
        },
        max_ms);
    return words;
}

// The settled screen once the preview at `at` shows its toolbar (its "PDF" found by its
// picture); the last shot when it did not within `max_ms`.
inline QImage preview_drawn(const QRect& at, int max_ms = 60000)
{
    return x_screen::settled_when(
        [&](const QImage& now) { return toolbar_button(now, at, "pdf.bmp").has_value(); }, max_ms);
}

// "Bestand" › the print menu `downs` items from the first (5 "Afdrukvoorbeeld", 6
// "Afdrukken") › its n-th entry from the first (from 0); a negative n counts up from the
// first, wrapping to the last (-1 the last).
inline bool file_print_menu_entry(int downs, int n)
{
    QStringList keys{"alt", ">Down"};
    for (int i = 0; i < downs; ++i)
        keys << "Down";
    keys << ">Right";
    for (int i = 0; i < (n < 0 ? -n : n); ++i)
        keys << (n < 0 ? "Up" : "Down");
    keys << "Return";
    return walk_menu(keys);
}

// "Bestand" › "Afdrukvoorbeeld" › the n-th entry, as file_print_menu_entry counts.
inline bool print_preview_entry(int n)
{
    return file_print_menu_entry(5, n);
}

// "Bestand" › "Afdrukken" › the n-th entry, as file_print_menu_entry counts.
inline bool print_entry(int n)
{
    return file_print_menu_entry(6, n);
}

// "Bestand" › "Afdrukvoorbeeld" › its entry `item` from the main window `main`, the print
// dialog's "Afdrukken" (past a statement's difference message) and the preview's "PDF"
// saved in `folder` as `name`, then the preview closed: the PDF's words (`pdftotext
// -layout`), or in brackets what did not come. `shot` is shown the dialog ("dialog") and
// the preview ("preview"); `after_saving` answers what the save asks next, false when it
// was not asked.
inline std::string
preview_pdf_words(real_program& p, unsigned long main, int item,
                  const std::filesystem::path& folder, const std::string& name,
                  const std::function<void(const QImage&, const std::string&)>& shot = {},
                  const std::function<bool()>& after_saving = {})
{
    const auto keep = [&](const char* what) {
        const QImage shown = x_screen::settled();
        if (shot) shot(shown, what);
        return shown;
    };
    x_keyboard::focus(main);
    print_preview_entry(item);
    if (!p.keyboard_in("Afdrukinstellingen")) return "(no dialog)";
    keep("dialog");
    x_screen::press({"Return"});
    // A difference between the document and a fixed period is told before the preview.
    if (!eventually(
            [&] {
                if (x_screen::window_of(p.pid(), "Termijnstaat", 0)) x_screen::press({"Return"});
                return x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 0) != 0;
            },
            120000)) {
        keep("no-preview");
        return "(no preview)";
    }
    const QRect at =
        x_screen::geometry_of(x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000));
    preview_drawn(at);
    const QImage shown = keep("preview");
    if (!click_preview_button(shown, at, "PDF") ||
        !p.window_shown("Afdruk opslaan als pdf-bestand", 120000))
        return "(no PDF button)";
    p.answer_file_dialog("Afdruk opslaan als pdf-bestand", folder / name);
    if (after_saving && !after_saving()) return "(not asked after saving)";
    const std::filesystem::path pdf = written_file(folder, name, 120000);
    x_keyboard::focus(x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000));
    x_screen::press({"Escape"});
    gone(p.pid(), "Afdrukvoorbeeld");
    if (pdf.empty()) return "(no PDF written)";
    return pdf_words(pdf);
}

// The white page through the middle of the preview's `area`, found by its runs of white
// pixels.
inline QRect preview_page(const QImage& img, const QRect& area)
{
    auto white = [&](int x, int y) { return qGray(img.pixel(x, y)) > 245; };
    const int cy = area.center().y(), cx = area.center().x();
    int left = cx, right = cx, top = cy, bottom = cy;
    while (left > area.left() && white(left - 1, cy))
        --left;
    while (right < area.right() && white(right + 1, cy))
        ++right;
    while (top > area.top() && white(cx, top - 1))
        --top;
    while (bottom < area.bottom() && white(cx, bottom + 1))
        ++bottom;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The desktop's opener on the program's path while this lives: a recording "xdg-open" in
// `folder`/bin writing each request as a line of `folder`/opened.txt.
// The first line of `file`; empty while it is not there.
inline std::string first_line(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

class recording_opener
{
public:
    explicit recording_opener(const std::filesystem::path& folder)
        : opened_(folder / "opened.txt"), path_(qgetenv("PATH"))
    {
        const std::filesystem::path bin = folder / "bin";
        std::filesystem::create_directories(bin);
        std::ofstream(bin / "xdg-open")
            << "#!/bin/sh\necho \"$@\" >> '" << opened_.string() << "'\n";
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + path_);
    }
    recording_opener(const recording_opener&) = delete;
    recording_opener& operator=(const recording_opener&) = delete;
    ~recording_opener() { qputenv("PATH", path_); }
    // The first request; empty until one came.
    std::string first() const { return first_line(opened_); }

private:
    std::filesystem::path opened_;
    QByteArray path_;
};

// A spreadsheet program of the test home: the default application of
// `application/vnd.ms-excel` (a desktop entry and the home's mimeapps.list) that records
// its arguments. `home` is the root given to real_program.
class recording_spreadsheet
{
public:
    explicit recording_spreadsheet(const std::filesystem::path& home)
        : opened_(home / "rekenblad.txt")
    {
        namespace fs = std::filesystem;
        const fs::path program = home / "bin" / "rekenblad";
        fs::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\necho \"$@\" >> '" << opened_.string() << "'\n";
        fs::permissions(program, fs::perms::owner_all);
        const fs::path apps = home / "home" / ".local" / "share" / "applications";
        fs::create_directories(apps);
        std::ofstream(apps / "rekenblad.desktop")
            << "[Desktop Entry]\nType=Application\nName=Rekenblad\nExec=" << program.string()
            << " %f\nMimeType=application/vnd.ms-excel;\n";
        fs::create_directories(home / "config");
        std::ofstream(home / "config" / "mimeapps.list")
            << "[Default Applications]\napplication/vnd.ms-excel=rekenblad.desktop\n";
    }
    std::string first() const { return first_line(opened_); }

private:
    std::filesystem::path opened_;
};

// The program's path without LibreOffice: every program of the path linked into one
// folder but "soffice" and "libreoffice"; the path restored at the end.
class path_without_office
{
public:
    explicit path_without_office(const std::filesystem::path& folder) : path_(qgetenv("PATH"))
    {
        namespace fs = std::filesystem;
        const fs::path bin = folder / "bin-zonder-office";
        fs::create_directories(bin);
        std::string rest = path_.toStdString();
        for (std::size_t at = 0; at <= rest.size();) {
            const std::size_t end = std::min(rest.find(':', at), rest.size());
            const fs::path dir = rest.substr(at, end - at);
            at = end + 1;
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(dir, ec)) {
                const std::string name = e.path().filename().string();
                if (name == "soffice" || name == "libreoffice") continue;
                fs::create_symlink(e.path(), bin / name, ec);
            }
        }
        qputenv("PATH", QByteArray::fromStdString(bin.string()));
    }
    path_without_office(const path_without_office&) = delete;
    path_without_office& operator=(const path_without_office&) = delete;
    ~path_without_office() { qputenv("PATH", path_); }

private:
    QByteArray path_;
};

// The sample document copied into a work folder of its own.
class sample_document_road : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensure_core_application();
        ASSERT_TRUE(dir_.isValid());
        document_ = sample_document_in(work_);
    }
    QTemporaryDir dir_;
    const std::filesystem::path root_ = dir_.path().toStdString();
    const std::filesystem::path work_ = root_ / "work";
    std::filesystem::path document_;
};
