#include "../qt_app.h"
#include "app/procedures/catalogue_codes.h"
#include "app/shell/application.h"
#include "app/shell/mainwindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct with_app
{
    with_app() { test_application(); }
};

// An application object whose document windows carry a catalogue year.
class catalogue_codes : public testing::Test, with_app
{
protected:
    catalogue_codes() : app_(window_, "/nonexistent")
    {
        app_.register_form("bestek1", [this](const std::vector<tarnok::form_argument>&) {
            auto* w = new QWidget;
            w->setObjectName("_DOC");
            w->setProperty("locals", with_locals_);
            w->setProperty("s_versie", year_);
            return w;
        });
    }

    void open_document(int year, bool with_locals = true)
    {
        year_ = year;
        with_locals_ = with_locals;
        app_.doform("bestek1");
        app_.activebestek = "_DOC";
    }
    // As the command bindings ask it: the active document window, else the one by name.
    std::string last_paragraaf_10()
    {
        return tarnok::last_paragraaf_10(app_.getactivebestek(), app_.getactivebestek(1));
    }

    tarnok::main_window window_;
    tarnok::application app_;
    int year_ = 0;
    bool with_locals_ = true;
};

TEST_F(catalogue_codes, last_paragraaf_10_by_catalogue_year)
{
    EXPECT_EQ(last_paragraaf_10(), "  ") << "no document window";
    struct
    {
        int year;
        const char* expected;
    } cases[] = {{2000, "11"}, {2004, "11"}, {2005, "07"}, {2010, "07"}, {2015, "07"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        open_document(c.year);
        EXPECT_EQ(last_paragraaf_10(), c.expected);
        delete app_.getactivebestek();
    }
}

TEST_F(catalogue_codes, last_paragraaf_10_asks_again_by_current_name)
{
    open_document(2010);
    QWidget* doc = app_.getactivebestek();
    ASSERT_NE(doc, nullptr);
    // Renamed since it was registered: only the forcing form finds it.
    doc->setObjectName("_RENAMED");
    app_.activebestek = "_RENAMED";
    EXPECT_EQ(last_paragraaf_10(), "07");
    // A window without settings object is no document window here.
    doc->setProperty("locals", false);
    EXPECT_EQ(last_paragraaf_10(), "  ");
    delete doc;
}

} // namespace
