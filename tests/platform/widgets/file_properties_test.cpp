/*
 * Opens the properties window for a real file, reads its fields by their captions, and follows a
 * tick on the read-only box through to the file's attributes. A missing file gives no window.
 */
#include "platform/files/properties.h"
#include "platform/widgets/file_properties.h"
#include "widgets_application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTemporaryDir>

#include <fstream>

namespace {

TEST(file_properties, shows_the_file_and_sets_read_only)
{
    application();
    QTemporaryDir dir;
    const std::filesystem::path file = dir.path().toStdString() + "/Bestek 2024.bst";
    // The temporary stream closes at the end of this statement, so all 1234 bytes are in the file
    // before its size is read.
    std::ofstream(file) << std::string(1234, 'x');

    // A QPointer turns null when its object is deleted, which the end of the test relies on.
    QPointer<ui::file_properties> window = ui::show_file_properties(file);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->value_of("Naam"), "Bestek 2024.bst");
    EXPECT_EQ(window->value_of("Map"), dir.path());
    EXPECT_EQ(window->value_of("Grootte"), "1.234 bytes");
    EXPECT_FALSE(window->value_of("Gewijzigd").isEmpty());

    auto* read_only = window->findChild<QCheckBox*>();
    ASSERT_NE(read_only, nullptr);
    EXPECT_EQ(read_only->text(), "Alleen-lezen");
    EXPECT_FALSE(read_only->isChecked());
    read_only->setChecked(true);
    window->accept();
    EXPECT_TRUE(files::attributes_of(file)->read_only);
    // The window is deleted through a deferred event. No event loop runs here, so that event is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST(file_properties, nothing_for_a_missing_file)
{
    application();
    EXPECT_EQ(ui::show_file_properties("/bestaat/niet.bst"), nullptr);
}

} // namespace
