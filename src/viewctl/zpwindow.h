#pragma once
// `zpWindow`, the view control: a child widget whose device context (`hdc`) draws into
// the widget's own image. paintEvent only copies that image to the screen (and draws
// the caret over it); `Paint` is raised for what the image does not hold: a resize, the
// band a `Scroll` uncovers, `RePaint`. Keys and input-method text become the program's
// key codes (keys.h), mouse and focus changes become events. One class serves both
// builds; the build decides `Scroll`, `picedithdc`, the wheel hook and the seventh icon.

#include "viewctl/zpwindow_api.h"

#include <QFont>
#include <QWidget>

namespace viewctl {

enum class build { edit, viewer };

// The viewer's wheel direction: the sign of delta times lines per notch, +1 for 0 or more.
short wheel_direction(int vertical_delta, int lines_per_notch);

class zp_window final : public QWidget, public zpwindow, public zpwindow_edit
{
    Q_OBJECT
public:
    zp_window(build b, QWidget* parent);
    ~zp_window() override;

    QWidget* widget() override { return this; }
    void set_events(zpwindow_events* sink) override { events_ = sink ? sink : &no_events_; }
    void set_property_changed(void (*notify)(void*, const char*), void* context) override;
    std::uintptr_t hWnd() const override { return reinterpret_cast<std::uintptr_t>(this); }
    gdi::device_context* hdc() override { return &dc_; }
    zpwindow_edit* edit() override { return build_ == build::edit ? this : nullptr; }

    void InitIcons() override;
    void SetPicture(const QImage& picture, float x, float y) override;
    void RePaint() override;
    void OleDrag() override;
    void StartDrag() override { OleDrag(); }
    float TextWidth(const std::string& text) override;
    float TextHeight(const std::string& text) override;

    std::int32_t BackColor() const override { return back_colour_; }
    void setBackColor(std::int32_t colour) override;
    std::int32_t ForeColor() const override { return fore_colour_; }
    void setForeColor(std::int32_t colour) override;
    short DrawMode() const override { return draw_mode_; }
    void setDrawMode(short mode) override;
    short DrawStyle() const override { return draw_style_; }
    void setDrawStyle(short style) override;
    short DrawWidth() const override { return draw_width_; }
    void setDrawWidth(short width) override;
    std::string FontName() const override { return font_name_; }
    void setFontName(const std::string& name) override;
    float FontSize() const override { return font_size_; }
    void setFontSize(float points) override;
    bool FontBold() const override { return bold_; }
    void setFontBold(bool on) override;
    bool FontItalic() const override { return italic_; }
    void setFontItalic(bool on) override;
    bool FontUnderline() const override { return underline_; }
    void setFontUnderline(bool on) override;
    bool AutoRedraw() const override { return auto_redraw_; }
    void setAutoRedraw(bool on) override { auto_redraw_ = on; }
    short BackStyle() const override { return back_style_; }
    void setBackStyle(short style) override { back_style_ = style; }
    short MouseX() const override { return mouse_x_; }
    short MouseY() const override { return mouse_y_; }

    void save_state(property_bag& bag) const override;
    void load_state(const property_bag& bag) override;

    void create_caret(int w, int h) override;
    void set_caret_pos(int x, int y) override;
    void show_caret() override;
    void hide_caret() override;
    void destroy_caret() override;
    // Where the caret stands and whether it shows (what a user would see).
    QRect caret_geometry() const { return caret_rect(); }
    bool caret_visible() const { return caret_shown_; }

    void Scroll(std::int32_t& hWnd, std::int32_t& XAmount, std::int32_t& YAmount, std::int32_t& X1,
                std::int32_t& Y1, std::int32_t& X2, std::int32_t& Y2) override;
    gdi::device_context* picedithdc() override { return &dc_; }

    // The default handling of a wheel: it goes on to the parent window.
    void pass_wheel_to_parent(QWheelEvent& e);
    // The viewer's wheel hook, after the default handling: MouseWheel +1 or -1; nothing
    // for a wheel without vertical delta.
    void raise_mouse_wheel(int vertical_delta);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void changed(const char* name);
    void apply_font();
    void erase(const QRect& r);
    QRect caret_rect() const;

    build build_;
    zpwindow_events no_events_;
    zpwindow_events* events_ = &no_events_;
    void (*notify_)(void*, const char*) = nullptr;
    void* notify_context_ = nullptr;
    QObject* wheel_hook_ = nullptr;

    gdi::device_context dc_;
    std::int32_t back_colour_ = 0x00FFFFFF, fore_colour_ = 0;
    short draw_mode_ = 13, draw_style_ = 0, draw_width_ = 1, back_style_ = 1;
    bool auto_redraw_ = false;
    std::string font_name_ = "MS Sans Serif";
    float font_size_ = 8.25f;
    bool bold_ = false, italic_ = false, underline_ = false;
    QFont font_;
    short mouse_x_ = 0, mouse_y_ = 0;

    QSize caret_size_;
    QPoint caret_pos_;
    bool caret_shown_ = false;
};

} // namespace viewctl
