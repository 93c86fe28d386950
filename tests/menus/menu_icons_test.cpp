// Every picture the menus name is one of the program's drawings in its icons folder, and
// every drawing is there as the picture file the program names.
#include "menus/extra_menus.h"
#include "menus/file_menus.h"
#include "menus/help_menu.h"
#include "menus/popup_menus.h"
#include "menus/visi_menu.h"

#include "gui_app.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <set>

namespace {

// The drawing a picture file of the icons folder is made from: "x.bmp" from "x.bmp.xpm",
// "x.ico" from "x.xpm".
QString drawing_of(const QString& picture)
{
    const QFileInfo f(picture);
    const bool named = f.suffix().compare("bmp", Qt::CaseInsensitive) == 0 ||
                       f.suffix().compare("cur", Qt::CaseInsensitive) == 0;
    const QString name = named ? f.fileName() : f.completeBaseName();
    return QString(ICON_DRAWINGS) + "/" + name + ".xpm";
}

// The picture shows the drawing: its size, and every pixel the drawing paints.
void expect_drawn(const QString& picture)
{
    const QImage shown = QImage(picture).convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = QImage(drawing_of(picture)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(shown.isNull()) << picture.toStdString();
    ASSERT_FALSE(drawn.isNull()) << drawing_of(picture).toStdString();
    ASSERT_EQ(shown.size(), QSize(16, 16)) << picture.toStdString();
    ASSERT_EQ(shown.size(), drawn.size()) << picture.toStdString();
    std::set<QRgb> colours;
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            colours.insert(shown.pixel(x, y));
            const QRgb painted = drawn.pixel(x, y);
            if (qAlpha(painted) == 255 && (shown.pixel(x, y) & RGB_MASK) != (painted & RGB_MASK))
                ++differing;
        }
    EXPECT_EQ(differing, 0) << picture.toStdString();
    EXPECT_GE(colours.size(), 2u) << picture.toStdString() << ": a drawing, not a blank square";
}

void collect(const commandbar::item& i, std::set<std::string>& icons)
{
    if (!i.icon().empty()) icons.insert(i.icon());
    for (const auto& sub : i.items())
        collect(*sub, icons);
}

TEST(menu_icons, every_picture_of_the_menus_is_drawn)
{
    with_gui gui;
    // Every switch on, and every switch off: each item with a picture is made in one.
    tarnok::file_menu_env every;
    every.tarnokproject = every.isssk = every.issap = every.zip = every.pdf = true;
    std::set<std::string> icons;
    for (const tarnok::file_menu_env& files : {every, tarnok::file_menu_env{}}) {
        QMainWindow window;
        tarnok::kelm_env e;
        e.icons_folder = ICONS_DIR;
        tarnok::kelm k(window, e);
        tarnok::add_file_and_window_menus(k, files);
        tarnok::help_menu_env help;
        help.isbeheerder = help.tabellen = help.debug = true;
        help.checksoap = [] { return true; };
        tarnok::add_help_menu(k, help);
        tarnok::add_extra_menu(k, {});
        tarnok::add_popup_menus(k);
        tarnok::add_visi_menu(k);
        k.initmenu();
        for (const auto& pad : k.bars().pads())
            for (const auto& i : pad->items())
                collect(*i, icons);
        for (const auto& bar : k.bars().toolbars())
            for (const auto& i : bar->items())
                collect(*i, icons);
    }
    EXPECT_GE(icons.size(), 18u) << "the File, Window and Help menus name their pictures";
    for (const std::string& path : icons) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
        expect_drawn(QString::fromStdString(path));
    }
}

TEST(menu_icons, every_drawing_is_in_the_icons_folder_as_the_file_the_program_names)
{
    const QFileInfoList drawings = QDir(ICON_DRAWINGS).entryInfoList({"*.xpm"}, QDir::Files);
    ASSERT_FALSE(drawings.isEmpty());
    for (const QFileInfo& d : drawings) {
        const QString stem = d.completeBaseName();
        // A bitmap or a cursor keeps its own extension; the rest are icons.
        const bool named = stem.endsWith(".bmp") || stem.endsWith(".cur");
        const QString picture = QString(ICONS_DIR) + "/" + (named ? stem : stem + ".ico");
        SCOPED_TRACE(picture.toStdString());
        ASSERT_TRUE(QFileInfo::exists(picture));
        expect_drawn(picture);
    }
}

} // namespace
