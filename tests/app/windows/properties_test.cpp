#include "../qt_app.h"
#include "app/windows/properties.h"
#include "platform/widgets/file_properties.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

int open_property_windows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::file_properties*>(w) && w->isVisible()) ++n;
    return n;
}

TEST(documenteigenschappen, opens_a_window_for_an_existing_file_only)
{
    test_application();
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/werk.bst";
    std::ofstream(file) << "x";
    const int before = open_property_windows();
    tarnok::documenteigenschappen(dir.path().toStdString() + "/ontbreekt.bst");
    EXPECT_EQ(open_property_windows(), before);
    tarnok::documenteigenschappen(file);
    EXPECT_EQ(open_property_windows(), before + 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::file_properties*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
