// The take-off sheet of a real document window: the calculation command opens it on the
// current line, what it stores carries through the item, and the window is on the same
// line afterwards.

#include "command_window_fixture.h"
#include "typed_cell.h"

#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "calc/dialogs/frmmeetstaat.h"
#include "platform/ui/clipboard/clipboard.h"
#include "window/journal/undo.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_meetstaat : public command_window_test
{
protected:
    // A free item 010003 with its own text beside the fixture's catalogue items, whose
    // units the catalogue sets; `unit` typed into its unit cell.
    tarnok::frmbestek& open_with_unit(const std::string& unit)
    {
        start_with_settings({.ini = "[module]\nmeetstaat=1\n"});
        tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
            c.insertbestekspost("010003", "711099", "Sleuf graven");
        });
        type_in_cell(w, app_->session(), recno_of(w, "23", "01000300", 1), "posteenheid", unit);
        return w;
    }
    // Runs `act` on the sheet once it is open, from the event loop of its modal run.
    void when_open(const std::function<void(tarnok::frmmeetstaat&)>& act)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            auto* d = dynamic_cast<tarnok::frmmeetstaat*>(QApplication::activeModalWidget());
            if (!d) return;
            poll->stop();
            poll->deleteLater();
            act(*d);
        });
        poll->start(10);
    }
};

TEST_F(frmbestek_meetstaat, the_command_measures_the_current_line_and_stores_its_total)
{
    tarnok::frmbestek& w = open_with_unit("KM");
    go_row(w, "23", "01000300", 1);
    xbase::table& t = table(w);
    const long line = t.recno();
    ASSERT_TRUE(t.has_field("meetstaat")) << "the document carries the sheet's fields";

    const int steps = w.journal()->undonummer;
    std::string caption;
    int chosen = 0;
    when_open([&](tarnok::frmmeetstaat& d) {
        caption = d.windowTitle().toStdString();
        chosen = d.choice();
        // A measuring line from outside and one typed row.
        ui::clipboard::set_text("TARNOK#Noord#L12,5");
        d.tick();
        d.nieuweregel();
        d.grdMeetstaat->set_cell_text(d.grdMeetstaat->rows() - 1, 3, "7,25");
        d.bewaren();
    });
    run("gcStatehandler.execute2('calc.meetstaat')");

    EXPECT_EQ(caption, "Meetstaat 010003 Sleuf graven");
    EXPECT_EQ(chosen, 2) << "a length for KM";
    EXPECT_EQ(t.recno(), line) << "back on the measured line";
    EXPECT_DOUBLE_EQ(t.get("hoeveelhd").as_number(), 19.75);
    EXPECT_DOUBLE_EQ(t.get("meetkolom").as_number(), 2);
    EXPECT_FALSE(t.get("meetstaat").as_string().empty());
    EXPECT_EQ(ui::clipboard::plain_text(), "");
    EXPECT_EQ(w.journal()->undonummer, steps) << "storing records no undo step";

    // Opened again it shows both rows; closing unchanged stores nothing new.
    std::vector<std::string> descriptions;
    when_open([&](tarnok::frmmeetstaat& d) {
        for (int r = tarnok::frmmeetstaat::first_row; r < d.grdMeetstaat->rows(); ++r)
            descriptions.push_back(d.grdMeetstaat->cell_text(r, 1));
        d.sluiten();
    });
    run("gcStatehandler.execute2('calc.meetstaat')");
    EXPECT_EQ(descriptions, (std::vector<std::string>{"Noord", ""}));
    EXPECT_EQ(t.recno(), line);
}

// On an item the catalogue insertion wrote, the line's text stands in its rich text only:
// the caption still names it, braces gone, and the catalogue's unit chooses the total.
TEST_F(frmbestek_meetstaat, the_caption_names_the_text_of_an_item_inserted_from_the_catalogue)
{
    start_with_settings({.ini = "[module]\nmeetstaat=1\n"});
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 1);
    std::string caption;
    int chosen = 0;
    when_open([&](tarnok::frmmeetstaat& d) {
        caption = d.windowTitle().toStdString();
        chosen = d.choice();
        d.sluiten();
    });
    run("gcStatehandler.execute2('calc.meetstaat')");
    EXPECT_EQ(caption, "Meetstaat 010001 Ontgraven van grond in den droge, volgens tekening");
    EXPECT_EQ(chosen, 4) << "a volume for m3";
}

} // namespace
