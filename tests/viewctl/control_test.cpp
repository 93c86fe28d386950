// Mouse, paint, Scroll, wheel, saved state and caret of both builds.
#include "control_fixture.h"
#include "viewctl/zpwindow.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

using view_control = control_test;

// `button` is the one that changes and `held` the set that is down after the change. `sendEvent`
// delivers at once, so the log is complete when this returns.
void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button,
           Qt::MouseButtons held, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, m);
    QCoreApplication::sendEvent(w, &e);
}

// A right press is logged as RightClick in place of MouseDown, while its release is an ordinary
// MouseUp. The numbers are left 1, right 2, middle 4, and Shift counts as 1 in the second
// argument. A move carries the sum of the held buttons: left and middle make 5.
TEST_P(view_control, right_press_is_a_right_click_and_positions_follow_moves_only)
{
    EXPECT_EQ(control->MouseX(), 0);
    EXPECT_EQ(control->MouseY(), 0);
    mouse(widget(), QEvent::MouseButtonPress, {30, 40}, Qt::RightButton, Qt::RightButton);
    mouse(widget(), QEvent::MouseButtonRelease, {30, 40}, Qt::RightButton, Qt::NoButton);
    mouse(widget(), QEvent::MouseButtonPress, {31, 41}, Qt::MiddleButton, Qt::MiddleButton,
          Qt::ShiftModifier);
    mouse(widget(), QEvent::MouseButtonPress, {32, 42}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(control->MouseX(), 0) << "presses and releases do not move the position";
    mouse(widget(), QEvent::MouseMove, {10.5, 11.5}, Qt::NoButton,
          Qt::LeftButton | Qt::MiddleButton);
    const std::vector<recorded> want = {
        {"RightClick", {}},
        {"MouseUp", {2, 0, 30, 40}},
        {"MouseDown", {4, 1, 31, 41}},
        {"MouseDown", {1, 0, 32, 42}},
        {"MouseMove", {5, 0, 10.5, 11.5}},
    };
    EXPECT_EQ(events.log, want);
    EXPECT_EQ(control->MouseX(), 10); // halves go to the even neighbour
    EXPECT_EQ(control->MouseY(), 12);
}

TEST_P(view_control, double_click_and_focus_raise_their_events)
{
    mouse(widget(), QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    // The focus events are sent straight to the widget, so the test does not depend on the window
    // system giving it the focus.
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(widget(), &in);
    QCoreApplication::sendEvent(widget(), &out);
    const std::vector<recorded> want = {{"DblClick", {}}, {"GotFocus", {}}, {"LostFocus", {}}};
    EXPECT_EQ(events.log, want);
}

TEST_P(view_control, paint_is_raised_for_what_the_image_lacks_and_not_for_an_expose)
{
    // The control's colours keep red in the low byte, a QRgb keeps it in the third: 0x0000FF set
    // here is read back as 0xFF0000.
    control->setBackColor(0x000000FF); // red
    int paints = 0;
    QRgb corner = 0;
    events.on_paint = [&] {
        ++paints;
        // The last pixel of the 600 by 400 control, read inside the handler: it shows that the
        // erase reached the far corner before Paint was raised.
        corner = control->hdc()->image().pixel(599, 399);
    };
    widget()->repaint();
    EXPECT_EQ(paints, 0) << "an expose is served from the image";
    control->RePaint();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(corner & 0xFFFFFF, 0xFF0000u) << "erased in BackColor before Paint";
    // The Paint of `RePaint` is dropped, so the next comparison sees only what the resize raises:
    // Resize first, then Paint.
    events.log.clear();
    widget()->resize(700, 450);
    EXPECT_EQ(events.log, (std::vector<recorded>{{"Resize", {}}, {"Paint", {}}}));
    EXPECT_EQ(control->hdc()->image().size(), QSize(700, 450));
}

TEST_P(view_control, drawing_into_hdc_shows_on_the_widget)
{
    control->hdc()->fill_rect(QRect(10, 10, 5, 5), QColor(0, 0, 255));
    const QImage shown = widget()->grab().toImage();
    EXPECT_EQ(shown.pixel(12, 12) & 0xFFFFFF, 0x0000FFu);
}

TEST_P(view_control, scroll_and_picedithdc_belong_to_the_edit_build)
{
    viewctl::zpwindow_edit* edit = control->edit();
    // The viewer has no edit interface, so a null pointer is the right answer there and the rest
    // does not apply.
    if (GetParam() == which::viewer) {
        EXPECT_EQ(edit, nullptr);
        return;
    }
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->picedithdc(), control->hdc());
    gdi::device_context& dc = *control->hdc();
    // Each row gets its own red value, so a shift by 15 rows can be told from no shift. The value
    // repeats only after 256 rows.
    for (int y = 0; y < 400; ++y)
        dc.fill_rect(QRect(0, y, 600, 1), QColor(y % 256, 100, 50));
    const QImage before = dc.image();
    // Set after the rows are drawn, so blue can appear only where the scroll itself erases.
    control->setBackColor(0x00FF0000); // blue
    events.log.clear();
    QImage at_paint;
    // Taken during Paint, as a handler must already find the picture moved and the uncovered band
    // erased.
    events.on_paint = [&] { at_paint = dc.image(); };
    std::int32_t hwnd = 12345, dx = 0, dy = -15, x1 = 20, y1 = 40, x2 = 500, y2 = 300;
    edit->Scroll(hwnd, dx, dy, x1, y1, x2, y2);
    EXPECT_EQ(events.log, (std::vector<recorded>{{"Paint", {}}}));
    ASSERT_FALSE(at_paint.isNull());
    // With dy -15 the content moves up: row 40 shows old row 55, and row 284 shows old row 299,
    // the last one inside the rectangle. Rows 285 to 299 have no source left and are filled with
    // BackColor.
    for (int y = 40; y < 285; ++y)
        ASSERT_EQ(at_paint.pixel(100, y), before.pixel(100, y + 15)) << y;
    for (int y = 285; y < 300; ++y)
        ASSERT_EQ(at_paint.pixel(100, y) & 0xFFFFFF, 0x0000FFu) << "uncovered band " << y;
    // These points lie just outside: x 10 is left of 20, row 39 is above the top, and row 300
    // shows that the bottom edge is not part of the rectangle.
    EXPECT_EQ(at_paint.pixel(10, 100), before.pixel(10, 100)) << "outside the rectangle";
    EXPECT_EQ(at_paint.pixel(100, 300), before.pixel(100, 300));
    EXPECT_EQ(at_paint.pixel(100, 39), before.pixel(100, 39));
}

// The parent logs the wheels it gets, and the sink logs MouseWheel into the same list.
class wheel_parent : public QWidget
{
public:
    std::vector<recorded>* log = nullptr;

protected:
    // Accepting the event ends its way here, so it is not passed on to a further parent.
    void wheelEvent(QWheelEvent* e) override
    {
        log->push_back({"parent wheel", {double(e->angleDelta().y())}});
        e->accept();
    }
};

TEST_P(view_control, the_viewer_raises_mouse_wheel_after_its_parent_had_the_wheel)
{
    wheel_parent p;
    p.log = &events.log;
    p.resize(640, 480);
    // Moves the control under the logging parent. Both write to one list, which is what makes the
    // order of the two visible.
    widget()->setParent(&p);
    auto wheel = [&](QPoint delta) {
        QWheelEvent e(QPointF(50, 50), widget()->mapToGlobal(QPointF(50, 50)), QPoint(), delta,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget(), &e);
    };
    wheel({0, 120});
    wheel({0, -240});
    wheel({120, 0}); // sideways only: no direction
    std::vector<recorded> want;
    // The viewer reports only the direction, so -240 gives -1, and its position arguments are 0
    // although the wheel was sent at 50, 50. The sideways wheel still reaches the parent, with 0,
    // but raises no MouseWheel. The edit build leaves the wheel to the parent alone.
    if (GetParam() == which::viewer)
        want = {{"parent wheel", {120}},
                {"MouseWheel", {1, 0, 0, 0}},
                {"parent wheel", {-240}},
                {"MouseWheel", {-1, 0, 0, 0}},
                {"parent wheel", {0}}};
    else
        want = {{"parent wheel", {120}}, {"parent wheel", {-240}}, {"parent wheel", {0}}};
    EXPECT_EQ(events.log, want);
    // `p` is destroyed at the end of the test and would delete its children, so the control has to
    // go back to the fixture's parent first.
    widget()->setParent(parent.get());
}

// Needs no control: the function is called directly. With 0 lines the result is +1 even for -240,
// and with -1 the sign is turned round, so 120 gives -1.
TEST(wheel_direction, the_lines_per_notch_setting_decides_it)
{
    struct lines_case
    {
        int delta, lines, direction;
        const char* why;
    };
    const lines_case cases[] = {
        {120, 3, 1, "away from the user"},           {-120, 3, -1, "towards the user"},
        {-240, 0, 1, "no lines: always +1"},         {120, -1, -1, "a page at a time: reversed"},
        {-120, -1, 1, "a page at a time: reversed"},
    };
    for (const lines_case& c : cases)
        EXPECT_EQ(viewctl::wheel_direction(c.delta, c.lines), c.direction) << c.why;
}

TEST_P(view_control, saved_state_has_ten_entries_in_order_and_a_load_keeps_what_is_missing)
{
    std::vector<std::string> notified;
    // The lambda captures nothing; the list reaches it through the context pointer given as the
    // second argument.
    control->set_property_changed(
        [](void* c, const char* name) {
            static_cast<std::vector<std::string>*>(c)->push_back(name);
        },
        &notified);
    control->setFontName("Arial");
    control->setFontSize(8.25f);
    control->setDrawMode(7);
    EXPECT_EQ(control->DrawMode(), 7);
    EXPECT_EQ(notified, (std::vector<std::string>{"FontName", "FontSize", "DrawMode"}));
    viewctl::property_bag bag;
    control->save_state(bag);
    std::vector<std::string> names;
    for (const auto& [n, v] : bag)
        names.push_back(n);
    EXPECT_EQ(names, (std::vector<std::string>{"BackColor", "ForeColor", "FontName", "FontSize",
                                               "FontBold", "FontItalic", "FontUnderline",
                                               "DrawMode", "DrawStyle", "DrawWidth"}));
    // Entry 3 is FontSize in the order checked above. The size is saved as a whole number of
    // ten-thousandths: 8.25 becomes 82500, and 120000 loads as 12.
    EXPECT_EQ(std::get<std::int64_t>(bag[3].second), 82500);

    control->setDrawWidth(3);
    control->load_state({{"DrawMode", std::int16_t(13)}, {"FontSize", std::int64_t(120000)}});
    EXPECT_EQ(control->DrawWidth(), 3) << "no DrawWidth in the state: kept";
    EXPECT_EQ(control->DrawMode(), 13);
    EXPECT_FLOAT_EQ(control->FontSize(), 12.0f);
    // One entry is good and one holds the wrong type. The good one must still be applied, and
    // BackColor keeps the white it had.
    control->load_state(
        {{"DrawWidth", std::int16_t(2)}, {"BackColor", std::string("wrong type")}});
    EXPECT_EQ(control->DrawWidth(), 2);
    EXPECT_EQ(control->BackColor(), 0x00FFFFFF) << "an entry that cannot be read is skipped";
}

TEST_P(view_control, text_is_measured_in_the_controls_own_font)
{
    control->setFontName("Arial");
    control->setFontSize(10);
    const float w = control->TextWidth("WWW");
    const float h = control->TextHeight("W");
    // A much larger font is selected into the drawing context; the width must not follow it, only
    // the control's own font properties.
    control->hdc()->select_font(gdi::make_font(QFont("Liberation Mono", 30)));
    EXPECT_FLOAT_EQ(control->TextWidth("WWW"), w);
    control->setFontSize(20);
    // Twice the size should give about twice the width; 1.8 leaves room for glyph widths that are
    // rounded.
    EXPECT_GT(control->TextWidth("WWW"), 1.8f * w);
    EXPECT_GT(h, 10);
    EXPECT_EQ(control->TextWidth(""), 0);
}

// A caret of 2 by 15 at 40, 20 covers x 40 to 41 and y 20 to 34. So 41, 34 is its last pixel and
// 42, 20 the first one beside it. The control's image must be the same before, during and after,
// since the caret appears only in what the widget shows.
TEST_P(view_control, the_caret_is_drawn_over_the_image_never_into_it)
{
    const QImage before = control->hdc()->image();
    control->create_caret(2, 15);
    control->set_caret_pos(40, 20);
    control->show_caret();
    QImage shown = widget()->grab().toImage();
    EXPECT_EQ(shown.pixel(40, 20) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(shown.pixel(41, 34) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(shown.pixel(42, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(control->hdc()->image(), before);
    control->hide_caret();
    shown = widget()->grab().toImage();
    EXPECT_EQ(shown.pixel(40, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(control->hdc()->image(), before);
}

INSTANTIATE_TEST_SUITE_P(builds, view_control, ::testing::Values(which::edit, which::viewer),
                         build_name);

} // namespace
