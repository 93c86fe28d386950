// Every picture the menus name is one of the program's drawings in its icons folder.
#include "menus/file_menus.h"
#include "menus/help_menu.h"

#include "gui_app.h"

#include <QFileInfo>
#include <QImage>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <set>

namespace {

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
        ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(path))) << path;
        const QImage image(QString::fromStdString(path));
        ASSERT_FALSE(image.isNull()) << path;
        EXPECT_EQ(image.size(), QSize(16, 16)) << path;
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        EXPECT_GE(colours.size(), 3u) << path << ": a drawing, not a blank square";
    }
}

} // namespace
