/*
 * Puts the program's questions and messages to the user in Qt windows. ask, choose_colour and
 * choose_file block until the user has decided, while status, notice and the progress methods do
 * not wait for an answer. The progress window and the last notice are owned here and replaced by
 * the next one; an open progress window also changes how ask shows its box. Status texts and
 * log-in questions can be handed to functions set from outside.
 */
#include "platform/widgets/qt_prompter.h"

#include "platform/widgets/file_dialog.h"
#include "platform/widgets/progress_window.h"

#include "platform/gdi/colours.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace ui {

namespace {

// Takes the first one Qt lists; nullptr when there is none, which callers must test.
QMainWindow* main_window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w)) return m;
    return nullptr;
}

// Rounds to the nearest whole, so 2.5 becomes 3, and keeps the result between 0 and the largest
// int. The negated test also sends a NaN to 0, which v <= 0 would let through to the conversion.
int to_bar(double v)
{
    if (!(v > 0)) return 0;
    if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(std::lround(v));
}

struct caption
{
    const char* text;
    QMessageBox::ButtonRole role;
};

// The roles steer where Qt places the buttons and which one it takes for Escape when ask names
// none. They do not decide the answer, which ask finds by the button itself.
caption caption_of(button b)
{
    switch (b) {
    case button::ok:
        return {"OK", QMessageBox::AcceptRole};
    case button::cancel:
        return {"Annuleren", QMessageBox::RejectRole};
    case button::abort:
        return {"Afbreken", QMessageBox::RejectRole};
    case button::retry:
        return {"Opnieuw", QMessageBox::AcceptRole};
    case button::ignore:
        return {"Negeren", QMessageBox::AcceptRole};
    case button::yes:
        return {"Ja", QMessageBox::YesRole};
    case button::no:
        return {"Nee", QMessageBox::NoRole};
    }
    return {"OK", QMessageBox::AcceptRole};
}

QMessageBox::Icon qt_icon(icon i)
{
    switch (i) {
    case icon::stop:
        return QMessageBox::Critical;
    case icon::question:
        return QMessageBox::Question;
    case icon::exclamation:
        return QMessageBox::Warning;
    case icon::information:
        return QMessageBox::Information;
    case icon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

qt_prompter::qt_prompter() = default;
qt_prompter::~qt_prompter() = default;

button qt_prompter::ask(const std::string& text, const std::string& title, int code)
{
    QMessageBox box(qt_icon(icon_of(code)), QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // The texts are the program's and the web service's: never read as markup.
    box.setTextFormat(Qt::PlainText);
    // Above the progress window, which stays on top of everything else.
    if (window_) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const std::vector<button> set = buttons_of(button_set_of(code));
    std::vector<std::pair<QAbstractButton*, button>> made;
    for (button b : set) {
        const caption c = caption_of(b);
        QPushButton* qb = box.addButton(QString::fromUtf8(c.text), c.role);
        made.emplace_back(qb, b);
        // Escape and the window's close box answer with cancel, or with the sole button there is.
        // Other sets leave it to Qt, which looks for a single button with the reject or no role.
        if (b == button::cancel || set.size() == 1) box.setEscapeButton(qb);
    }
    const button chosen = default_button(code);
    for (const auto& [qb, b] : made)
        if (b == chosen) box.setDefaultButton(static_cast<QPushButton*>(qb));
    box.exec();
    // For custom buttons exec's return value is opaque, so the clicked one is looked up by its
    // pointer.
    for (const auto& [qb, b] : made)
        if (box.clickedButton() == qb) return b;
    // Closed without a button (possible only where Qt found no escape button).
    return set.back();
}

void qt_prompter::status(const std::string& text)
{
    if (status_sink_) {
        status_sink_(text);
        return;
    }
    if (QMainWindow* m = main_window()) {
        if (text.empty())
            m->statusBar()->clearMessage();
        else
            m->statusBar()->showMessage(QString::fromStdString(text));
    }
}

namespace {

// The transient message window; with `acknowledge` a key or a click closes it.
class notice_label : public QLabel
{
public:
    notice_label(const QString& text, bool acknowledge) : acknowledge_(acknowledge)
    {
        setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        setText(text);
        setMargin(6);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setAutoFillBackground(true);
        if (acknowledge) setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent*) override { gone(); }
    void mousePressEvent(QMouseEvent*) override { gone(); }

private:
    // Hides rather than deletes, as notice_ owns the label and would delete it a second time.
    void gone()
    {
        if (acknowledge_) hide();
    }
    bool acknowledge_;
};

} // namespace

void qt_prompter::notice(const std::string& text, bool acknowledge)
{
    // The previous notice goes first, so an empty text serves to take it away.
    notice_.reset();
    if (text.empty()) return;
    auto* label = new notice_label(QString::fromStdString(text), acknowledge);
    notice_.reset(label);
    label->adjustSize();
    if (QMainWindow* m = main_window()) {
        // The label's width must be settled by adjustSize before this. In a main window 800 wide,
        // a label of 200 starts 590 from the left, which leaves 10 free at the right.
        const QPoint corner = m->mapToGlobal(QPoint(m->width(), 0));
        label->move(corner.x() - label->width() - 10, corner.y() + 10);
    }
    label->show();
    if (acknowledge) label->setFocus();
}

QWidget* qt_prompter::notice_window() const
{
    // A notice closed by a key or a click is hidden but still held, so its existence alone is not
    // enough.
    return notice_ && notice_->isVisible() ? notice_.get() : nullptr;
}

bool qt_prompter::progress_showing() const
{
    return window_ != nullptr;
}

void qt_prompter::progress_open(const std::string& title, double maximum)
{
    window_ = std::make_unique<progress_window>(QString::fromStdString(title), to_bar(maximum));
    window_->show_centred();
    if (QMainWindow* m = main_window()) m->setCursor(Qt::WaitCursor);
}

double qt_prompter::progress_value() const
{
    return window_ ? window_->value() : 0;
}

void qt_prompter::progress_set(double value)
{
    // Without an open window the value is dropped.
    if (window_) window_->set_value(to_bar(value));
}

void qt_prompter::progress_close()
{
    if (window_) {
        window_->dismiss();
        window_.reset();
    }
}

std::optional<long> qt_prompter::choose_colour(long initial)
{
    const QColor c = QColorDialog::getColor(gdi::colour(initial), QApplication::activeWindow());
    // Cancelling the colour dialog gives an invalid colour.
    if (!c.isValid()) return std::nullopt;
    return gdi::windows_colour(c);
}

std::optional<file_choice> qt_prompter::choose_file(const file_request& request)
{
    return file_dialog(request, QApplication::activeWindow()).run();
}

void qt_prompter::set_busy(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::optional<login_answer> qt_prompter::log_in(const login_request& request)
{
    if (!login_dialog_) return std::nullopt;
    return login_dialog_(request);
}

void qt_prompter::set_login_dialog(
    std::function<std::optional<login_answer>(const login_request&)> d)
{
    login_dialog_ = std::move(d);
}

void qt_prompter::set_status_sink(std::function<void(const std::string&)> sink)
{
    status_sink_ = std::move(sink);
}

} // namespace ui
