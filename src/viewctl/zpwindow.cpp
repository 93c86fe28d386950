/*
 * Keeps the picture the host draws in `dc_`, shows it on screen and turns Qt's input into calls on
 * the sink `events_`. Drawing into `dc_` reports the touched rectangle through `on_touched`, which
 * schedules an update; `paintEvent` then copies that part of the image and inverts the caret over
 * it. Where the picture must be made anew, the image is filled or resized first and Paint raised
 * afterwards, so the host draws on a prepared surface. The controls share one list of written icon
 * files, counted by constructor and destructor.
 */
#include "viewctl/zpwindow.h"

#include "platform/files/folders.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/fonts.h"
#include "viewctl/icons.h"
#include "viewctl/keys.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>
#include <limits>

namespace viewctl {

namespace {

QColor colour_of(std::int32_t ole)
{
    return gdi::colour(gdi::ole_translate_color(std::uint32_t(ole)).value_or(0xFFFFFF));
}

// Buttons other than these three give 0, and the press and release handlers still raise their
// events with it.
short button_code(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// One bit per held button, so left and middle together give 1 + 4 = 5.
short buttons_held(Qt::MouseButtons b)
{
    return short((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
                 (b & Qt::MiddleButton ? 4 : 0));
}

short shift_of(Qt::KeyboardModifiers m)
{
    return short((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                 (m & Qt::AltModifier ? 4 : 0));
}

// Rounds to the nearest 16-bit integer, halves to the even neighbour; nothing when
// the value lies outside the range.
bool to_short(double v, short& out)
{
    // 2.5 becomes 2 and 3.5 becomes 4. Rounding precedes the range test: 32767.4 fits as 32767,
    // while 32767.5 becomes 32768 and is refused, leaving `out` untouched.
    const double r = std::nearbyint(v); // the default rounding mode: to nearest even
    if (r < std::numeric_limits<short>::min() || r > std::numeric_limits<short>::max())
        return false;
    out = static_cast<short>(r);
    return true;
}

// The viewer build's wheel hook: the default handling runs first, so the wheel
// reaches the parent, and then MouseWheel is raised. The wheel is consumed here so
// that Qt does not hand it to the parent a second time.
class wheel_hook : public QObject
{
public:
    explicit wheel_hook(zp_window& w) : QObject(&w), window_(w) { w.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != &window_ || e->type() != QEvent::Wheel) return false;
        auto* wheel = static_cast<QWheelEvent*>(e);
        // The parent's handler may delete this window; the guard is then null and no event is
        // raised on a dead object.
        QPointer<zp_window> alive(&window_);
        window_.pass_wheel_to_parent(*wheel);
        if (alive) window_.raise_mouse_wheel(wheel->angleDelta().y());
        return true;
    }

private:
    zp_window& window_;
};

} // namespace

namespace {

// The icons this library wrote and the controls alive: the files go with the last control,
// as the temp folder is the user's and the next window writes them again.
struct written_icons
{
    std::vector<std::filesystem::path> files;
    int controls = 0;
};

written_icons& library_icons()
{
    static written_icons icons;
    return icons;
}

} // namespace

zp_window::zp_window(build b, QWidget* parent) : QWidget(parent), build_(b)
{
    ++library_icons().controls;
    setFocusPolicy(Qt::StrongFocus);
    // Qt need not clear the background, since `paintEvent` covers the exposed area from the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    // Without tracking, moves would arrive only while a button is down and MouseX and MouseY would
    // go stale.
    setMouseTracking(true);
    // Dead keys compose only for a widget that takes input-method text.
    setAttribute(Qt::WA_InputMethodEnabled);
    apply_font();
    dc_.resize(size(), colour_of(back_colour_));
    dc_.on_touched = [this](const QRect& r) { update(r); };
    if (build_ == build::viewer) wheel_hook_ = new wheel_hook(*this);
}

zp_window::~zp_window()
{
    // `dc_` is a member and outlives this body, so its callback is cut first: it must not call
    // `update` on a window being torn down.
    dc_.on_touched = nullptr;
    written_icons& icons = library_icons();
    // With two controls alive, the first to go lowers the count to 1 and leaves; the second
    // reaches 0 and removes the files.
    if (--icons.controls > 0) return;
    for (const auto& f : icons.files) {
        // The error_code form does not throw on a file that cannot be removed, so the loop goes on
        // to the next one.
        std::error_code ec;
        std::filesystem::remove(f, ec);
    }
    icons.files.clear();
}

void zp_window::set_property_changed(void (*notify)(void*, const char*), void* context)
{
    notify_ = notify;
    notify_context_ = context;
}

void zp_window::changed(const char* name)
{
    if (notify_) notify_(notify_context_, name);
}

// Rebuilds `font_` from the five font fields. Whoever changes one must call this, or TextWidth and
// TextHeight go on measuring with the old font.
void zp_window::apply_font()
{
    font_ = gdi::font(font_name_, font_size_, bold_, italic_, underline_);
}

// Appends to the shared list, since several controls may call this before the last destructor
// deletes from it.
void zp_window::InitIcons()
{
    auto written = write_state_icons(files::temp_folder(), build_ == build::edit);
    auto& files = library_icons().files;
    files.insert(files.end(), written.begin(), written.end());
}

void zp_window::SetPicture(const QImage& picture, float x, float y)
{
    if (picture.isNull()) return;
    gdi::device_context source;
    source.select_bitmap(picture);
    dc_.bit_blt(qRound(x), qRound(y), picture.width(), picture.height(), source, 0, 0);
}

void zp_window::erase(const QRect& r)
{
    dc_.fill_rect(r, colour_of(back_colour_));
}

// The order matters: the image is cleared, the host redraws it inside Paint, and only then does
// `repaint` copy it to the screen, at once.
void zp_window::RePaint()
{
    erase(rect());
    events_->Paint();
    repaint();
}

// The handler fills the data object, may swap it for another, or sets it to null to call the drag
// off.
void zp_window::OleDrag()
{
    auto* data = new QMimeData;
    QMimeData* offered = data;
    long effect = 1 | 2; // copy and move
    events_->OLEStartDrag(offered, effect);
    // A swapped-in object leaves ours without an owner, so it is deleted here; the one in use
    // belongs to the QDrag from `setMimeData` on.
    if (offered != data) delete data;
    if (!offered) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(offered);
    Qt::DropActions actions;
    if (effect & 1) actions |= Qt::CopyAction;
    if (effect & 2) actions |= Qt::MoveAction;
    if (effect & 4) actions |= Qt::LinkAction;
    // Blocks until the drop or cancel. An effect with none of the three bits falls back to copy.
    drag->exec(actions ? actions : Qt::CopyAction);
}

float zp_window::TextWidth(const std::string& text)
{
    return float(QFontMetricsF(font_, gdi::reference_device())
                     .horizontalAdvance(QString::fromStdString(text)));
}

float zp_window::TextHeight(const std::string& text)
{
    const QFontMetricsF m(font_, gdi::reference_device());
    // Two line feeds make three lines: one height plus two line spacings. Empty text counts as one
    // line.
    const auto lines = QString::fromStdString(text).count(u'\n') + 1;
    return float(m.height() + (lines - 1) * m.lineSpacing());
}

void zp_window::setBackColor(std::int32_t colour)
{
    back_colour_ = colour;
    changed("BackColor");
}

void zp_window::setForeColor(std::int32_t colour)
{
    fore_colour_ = colour;
    changed("ForeColor");
}

// A mode outside 1 to 16 leaves the present one in place; the notice goes out in either case.
void zp_window::setDrawMode(short mode)
{
    if (mode >= 1 && mode <= 16) draw_mode_ = mode;
    changed("DrawMode");
}

void zp_window::setDrawStyle(short style)
{
    draw_style_ = style;
    changed("DrawStyle");
}

void zp_window::setDrawWidth(short width)
{
    if (width >= 1) draw_width_ = width;
    changed("DrawWidth");
}

void zp_window::setFontName(const std::string& name)
{
    font_name_ = name;
    apply_font();
    changed("FontName");
}

void zp_window::setFontSize(float points)
{
    if (points > 0) font_size_ = points;
    apply_font();
    changed("FontSize");
}

void zp_window::setFontBold(bool on)
{
    bold_ = on;
    apply_font();
    changed("FontBold");
}

void zp_window::setFontItalic(bool on)
{
    italic_ = on;
    apply_font();
    changed("FontItalic");
}

void zp_window::setFontUnderline(bool on)
{
    underline_ = on;
    apply_font();
    changed("FontUnderline");
}

void zp_window::save_state(property_bag& bag) const
{
    bag.emplace_back("BackColor", back_colour_);
    bag.emplace_back("ForeColor", fore_colour_);
    bag.emplace_back("FontName", font_name_);
    // Stored in ten-thousandths: 8.25 points become 82500. The 64-bit type also selects the
    // variant alternative that `load_state` asks for.
    bag.emplace_back("FontSize", std::int64_t(std::llround(double(font_size_) * 10000)));
    bag.emplace_back("FontBold", bold_);
    bag.emplace_back("FontItalic", italic_);
    bag.emplace_back("FontUnderline", underline_);
    bag.emplace_back("DrawMode", draw_mode_);
    bag.emplace_back("DrawStyle", draw_style_);
    bag.emplace_back("DrawWidth", draw_width_);
}

void zp_window::load_state(const property_bag& bag)
{
    auto find = [&](std::string_view name) -> const property_value* {
        // The first entry wins if a name occurs twice.
        for (const auto& [n, v] : bag)
            if (n == name) return &v;
        return nullptr;
    };
    // An entry that is missing or of another type keeps the current value.
    auto read = [&]<class T>(std::string_view name, T& target) {
        if (const property_value* v = find(name))
            if (const T* t = std::get_if<T>(v)) target = *t;
    };
    read("BackColor", back_colour_);
    read("ForeColor", fore_colour_);
    read("FontName", font_name_);
    // Starts from the current size, so a missing entry changes nothing; a stored size of zero or
    // less is dropped below.
    std::int64_t size = std::llround(double(font_size_) * 10000);
    read("FontSize", size);
    if (size > 0) font_size_ = float(double(size) / 10000);
    read("FontBold", bold_);
    read("FontItalic", italic_);
    read("FontUnderline", underline_);
    read("DrawMode", draw_mode_);
    read("DrawStyle", draw_style_);
    read("DrawWidth", draw_width_);
    // One rebuild after all font fields are read. The fields are set directly, so a load sends no
    // property notices.
    apply_font();
}

QRect zp_window::caret_rect() const
{
    return QRect(caret_pos_, caret_size_);
}

// The old rectangle is invalidated while `caret_size_` still describes it. A new caret starts
// hidden, so `show_caret` must follow.
void zp_window::create_caret(int w, int h)
{
    update(caret_rect());
    caret_size_ = QSize(w, h);
    caret_shown_ = false;
}

// Both places need repainting: the old one to remove the caret, the new one to draw it.
void zp_window::set_caret_pos(int x, int y)
{
    update(caret_rect());
    caret_pos_ = QPoint(x, y);
    update(caret_rect());
}

void zp_window::show_caret()
{
    // With no caret created the size is empty, and the caret stays hidden.
    caret_shown_ = !caret_size_.isEmpty();
    update(caret_rect());
}

void zp_window::hide_caret()
{
    caret_shown_ = false;
    update(caret_rect());
}

void zp_window::destroy_caret()
{
    // Hiding comes first: once the size is cleared the rectangle is empty, and the caret's pixels
    // would not be repainted.
    hide_caret();
    caret_size_ = QSize();
}

void zp_window::Scroll(std::int32_t&, std::int32_t& XAmount, std::int32_t& YAmount,
                       std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2, std::int32_t& Y2)
{
    // X2 and Y2 are exclusive: X1 = 10 and X2 = 50 cover columns 10 to 49.
    const QRect area = QRect(QPoint(X1, Y1), QPoint(X2 - 1, Y2 - 1)).normalized();
    const QRect band = dc_.scroll(area, XAmount, YAmount);
    if (band.isEmpty()) return;
    // Filled before Paint, so the host draws the band over plain background.
    erase(band);
    events_->Paint();
}

void zp_window::pass_wheel_to_parent(QWheelEvent& e)
{
    // Accepted up front, so the wheel ends here even without a parent. The copy below carries the
    // position in the parent's coordinates.
    e.accept();
    QWidget* parent = parentWidget();
    if (!parent) return;
    // Sent on explicitly, since Qt hands only wheels from the system up to the parent.
    QWheelEvent to_parent(mapToParent(e.position()), e.globalPosition(), e.pixelDelta(),
                          e.angleDelta(), e.buttons(), e.modifiers(), e.phase(), e.inverted(),
                          e.source());
    QCoreApplication::sendEvent(parent, &to_parent);
}

// Serves the edit build; in the viewer the hook consumes the wheel before it gets here.
void zp_window::wheelEvent(QWheelEvent* e)
{
    pass_wheel_to_parent(*e);
}

short wheel_direction(int vertical_delta, int lines_per_notch)
{
    // Delta -120 with 3 lines gives -3, hence -1. With 0 lines the product is 0 and the result +1,
    // whichever way the wheel turned.
    return (vertical_delta > 0 ? 1 : -1) * lines_per_notch >= 0 ? 1 : -1;
}

void zp_window::raise_mouse_wheel(int vertical_delta)
{
    // A wheel turned sideways only has no direction.
    if (vertical_delta == 0) return;
    short direction = wheel_direction(vertical_delta, QApplication::wheelScrollLines());
    short shift = 0;
    float x = 0, y = 0;
    events_->MouseWheel(direction, shift, x, y);
}

bool zp_window::event(QEvent* e)
{
    // Tab and Shift+Tab are keys of the grid, not focus moves.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // Taken before `QWidget::event`, which would use the key to move the focus.
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

void zp_window::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.drawImage(e->rect(), dc_.image(), e->rect());
    if (caret_shown_) {
        // XOR with white inverts the pixels beneath, so the caret shows on black as white and on
        // white as black.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(caret_rect(), Qt::white);
    }
}

void zp_window::resizeEvent(QResizeEvent*)
{
    // Read before the resize replaces it. Going from 200 x 100 to 150 x 120 raises Paint because
    // the height grew; a resize that only shrinks raises Resize alone.
    const QSize old = dc_.image().size();
    dc_.resize(size(), colour_of(back_colour_));
    events_->Resize();
    if (width() > old.width() || height() > old.height()) events_->Paint();
}

void zp_window::keyPressEvent(QKeyEvent* e)
{
    // One press can raise several KeyPress events: first the key itself if it has a code, then
    // each character it produced. The characters come from the Qt event, so a handler's change to
    // `down` does not affect them.
    key_code down = key_down(*e);
    if (down.code != 0) events_->KeyPress(down.code, down.shift);
    for (key_code c : characters(*e))
        events_->KeyPress(c.code, c.shift);
    e->accept();
}

void zp_window::inputMethodEvent(QInputMethodEvent* e)
{
    // Only committed text is reported; text still being composed raises nothing.
    for (key_code c : committed(e->commitString()))
        events_->KeyPress(c.code, c.shift);
    e->accept();
}

QVariant zp_window::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    // Lets the input method place its own window by the caret.
    case Qt::ImCursorRectangle:
        return caret_rect();
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void zp_window::mousePressEvent(QMouseEvent* e)
{
    short button = button_code(e->button());
    // A right press raises RightClick in place of MouseDown, yet its release still comes as
    // MouseUp with button 2.
    if (button == 2) {
        events_->RightClick();
        return;
    }
    short shift = shift_of(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    events_->MouseDown(button, shift, x, y);
}

void zp_window::mouseReleaseEvent(QMouseEvent* e)
{
    short button = button_code(e->button());
    short shift = shift_of(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    events_->MouseUp(button, shift, x, y);
}

void zp_window::mouseMoveEvent(QMouseEvent* e)
{
    // A coordinate outside the 16-bit range leaves the previous one standing; the event below
    // carries the unrounded position.
    to_short(e->position().x(), mouse_x_);
    to_short(e->position().y(), mouse_y_);
    short button = buttons_held(e->buttons());
    short shift = shift_of(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    events_->MouseMove(button, shift, x, y);
}

// Qt delivers this in place of the second press, so a left double click reads MouseDown, MouseUp,
// DblClick, MouseUp.
void zp_window::mouseDoubleClickEvent(QMouseEvent*)
{
    events_->DblClick();
}

void zp_window::focusInEvent(QFocusEvent*)
{
    events_->GotFocus();
}

void zp_window::focusOutEvent(QFocusEvent*)
{
    events_->LostFocus();
}

void zp_window::dragEnterEvent(QDragEnterEvent* e)
{
    // Qt sends moves and the drop only after an accepted enter, so everything is let in here and
    // judged in `dragMoveEvent`.
    e->acceptProposedAction();
}

void zp_window::dragMoveEvent(QDragMoveEvent* e)
{
    auto* data = const_cast<QMimeData*>(e->mimeData());
    // A proposed move goes in as 2, anything else, a link included, as 1.
    long effect = long(e->dropAction() == Qt::MoveAction ? 2 : 1);
    short button = buttons_held(e->buttons()), shift = shift_of(e->modifiers()), state = 2;
    float x = float(e->position().x()), y = float(e->position().y());
    events_->OLEDragOver2(data, effect, button, shift, x, y, state);
    // The handler refuses the spot by setting the effect to 0; any other value accepts the action
    // Qt proposed.
    if (effect == 0)
        e->ignore();
    else
        e->acceptProposedAction();
}

void zp_window::dropEvent(QDropEvent* e)
{
    // The data belongs to the drag, not to the handler, which must copy what it wants to keep.
    auto* data = const_cast<QMimeData*>(e->mimeData());
    long effect = long(e->dropAction() == Qt::MoveAction ? 2 : 1);
    short button = buttons_held(e->buttons()), shift = shift_of(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    events_->OLEDragDrop2(data, effect, button, shift, x, y);
    e->acceptProposedAction();
}

} // namespace viewctl
